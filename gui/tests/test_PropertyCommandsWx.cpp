// The property commands from the program's menus: each opens its own dialog, whose rules run there (a support
// preset, torsion held at one end), and OK writes into the selection of the model.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CElementOptionDialogs.h"
#include "dialogs/wx/CEntryDialogs.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// Runs three property commands on a small model built in place: a support, member releases and a
// local angle. Each step marks its target through `status`, opens the dialog by its command, works
// the controls with Click and presses OK, then reads the records back from the same CMainDoc. The
// steps share that model, so selections and records left by one are there for the next.
struct PropertyCommandsWx : kyWxProgramTest {
    CMainDoc& model()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        throw std::runtime_error("no model");
    }
};

// Setting a control's value from code sends no event in wxWidgets, so the matching event is built
// and sent here for the dialog's handlers to run. A check box is toggled and ignores `selection`;
// a radio box needs a valid index there.
void Click(wxWindow* window, int selection = -1)
{
    if (auto* box = dynamic_cast<wxCheckBox*>(window)) {
        box->SetValue(!box->GetValue());
        wxCommandEvent e(wxEVT_CHECKBOX, box->GetId());
        e.SetEventObject(box);
        e.SetInt(box->GetValue() ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(e);
    } else if (auto* radio = dynamic_cast<wxRadioBox*>(window)) {
        radio->SetSelection(selection);
        wxCommandEvent e(wxEVT_RADIOBOX, radio->GetId());
        e.SetEventObject(radio);
        e.SetInt(selection);
        radio->GetEventHandler()->ProcessEvent(e);
    } else {
        ADD_FAILURE() << "no such control";
    }
}

} // namespace

TEST_F(PropertyCommandsWx, MenusOpenTheirDialogsAndOkWritesTheSelection)
{
    ASSERT_TRUE(app.StartUp({}, false));
    CMainDoc& m = model();
    m.m_Nodes = {node(1, 0), node(2, 10), node(3, 20)};
    m.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    m.m_Supports.clear();
    // Only node 1 is selected, so one support numbered 1 is expected out of three nodes.
    m.m_Nodes[0].status = 1;

    EXPECT_TRUE(RunCommand<CSuptDlg>(kvsCmd::ID_support, [](CSuptDlg& dlg) {
        Click(dlg.Control(kyIDC_FIXITIES), 0); // Pinned
        EXPECT_TRUE(dlg.PressOK());
    }));
    ASSERT_EQ(m.m_Supports.size(), 1u);
    EXPECT_EQ(m.m_Supports[0].number, 1);
    EXPECT_EQ(m.m_Supports[0].dofFlags, "111000");

    m.m_Members[1].status = 1;
    EXPECT_TRUE(RunCommand<CMomentReleasesDlg>(kvsCmd::ID_release, [](CMomentReleasesDlg& dlg) {
        Click(dlg.Control(kyIDC_MAJOR_END));
        Click(dlg.Control(kyIDC_TORSION_END));
        // Releasing torsion at the end disables the same box at the start, so both ends can't be
        // released together.
        EXPECT_FALSE(dlg.Control(kyIDC_TORSION_START)->IsEnabled());
        EXPECT_TRUE(dlg.PressOK());
    }));
    ASSERT_EQ(m.m_Releases.size(), 1u);
    EXPECT_EQ(m.m_Releases[0].number, 2);
    EXPECT_EQ(m.m_Releases[0].end1_Flag, "000000");
    EXPECT_EQ(m.m_Releases[0].end2_Flag, "000101");

    m.m_Members[0].status = 1;
    EXPECT_TRUE(RunCommand<CLocalAngleDlg>(kvsCmd::ID_elementangle, [](CLocalAngleDlg& dlg) {
        dynamic_cast<wxTextCtrl*>(dlg.Control(kyIDC_LOCAL_ANGLE))->SetValue("90");
        EXPECT_TRUE(dlg.PressOK());
    }));
    // 90 degrees in radians as 90 * 3.14159274 / 180; the comparison allows only 4 units in the
    // last place, so 1.57079633 would fail.
    EXPECT_DOUBLE_EQ(m.m_Members[0].angle, 1.57079637);
    // Member 2 was selected for the releases, so this also needs that selection to be gone by now.
    EXPECT_EQ(m.m_Members[1].angle, 0.0);
    EXPECT_TRUE(m.IsModified());
}
