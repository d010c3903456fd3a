// The concrete design input commands from the Concrete Design menu, on the example portal frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/tables/kyConcreteInputTables.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "dialogs/wx/CkvsGridDialog.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"

namespace {

using namespace kvsCmd;

// Sends the concrete design commands to the running program and works their dialogs from inside
// the modal loop. A test first calls open, which starts the program on a copy of an example, then
// run for each command; the model is compared afterwards by its file text or by its members. The
// copy keeps the source tree's example untouched.
struct ConcreteCommandsWx : kyWxProgramTest {
    // Call it once per example in a test: copy_file throws when the copy is already there.
    CMainDoc& open(const char* example)
    {
        const std::filesystem::path copy = folder.path() / example;
        std::filesystem::copy_file(kyExampleModel(example), copy);
        EXPECT_TRUE(app.StartUp({copy.string()}, false));
        app.ProcessIdle();
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        throw std::runtime_error("no model opened");
    }
    // The model as it would be saved, so a stored change is seen even if the modified flag was not
    // set.
    std::string text(CMainDoc& doc)
    {
        std::ostringstream os;
        doc.WriteModelFile(os);
        return os.str();
    }
    // Sends the menu command; `drive` gets the dialog it opened, inside its modal loop. False when none opened.
    bool run(int id, std::function<void(wxDialog&)> drive)
    {
        bool reached = false;
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                    d->EndModal(wxID_CANCEL);
        });
        guard.StartOnce(10000);
        // Queued before the event is sent, because ProcessWindowEvent comes back only after the
        // dialog has closed. Either a grid or a form dialog is accepted, so one function serves
        // all the commands.
        app.Frame()->CallAfter([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w);
                    d && d->IsModal() && (dynamic_cast<CkvsGridDialog*>(d) || dynamic_cast<CkvsFormDialog*>(d))) {
                    reached = true;
                    drive(*d);
                    // Stops at the first match, as drive may have ended the dialog and the window
                    // list may no longer be the same.
                    return;
                }
        });
        wxCommandEvent e(wxEVT_MENU, WxIdOf(id));
        app.Frame()->ProcessWindowEvent(e);
        return reached;
    }
};

} // namespace

TEST_F(ConcreteCommandsWx, EveryCommandOpensFromItsMenuAndCancelLeavesTheModel)
{
    CMainDoc& doc = open("portal-frame.kxm");
    // Starts from a clear flag, so that one set later can only come from a command.
    doc.SetModifiedFlag(false);
    const std::string before = text(doc);
    for (int id : {ID_rcmaterial, ID_rcmodel, ID_rcbeam, ID_rccolumn, ID_rcplate, ID_rcexclude, ID_crackingfactor,
                   ID_rcmemberdata, ID_rcplatedata}) {
        SCOPED_TRACE(id);
        EXPECT_NE(app.Frame()->GetMenuBar()->FindItem(WxIdOf(id)), nullptr);
        EXPECT_TRUE(run(id, [](wxDialog& dlg) { dlg.EndModal(wxID_CANCEL); }));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(text(doc), before);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ConcreteCommandsWx, MemberInputTakesTheListsCriteriaAndAnEditedCell)
{
    CMainDoc& doc = open("portal-frame.kxm");
    // A second set of column criteria gives the list a row 1, which carries the number 2 that the
    // cell must show below.
    doc.m_ColRcCrits.push_back(kyColRcCrit(2));
    ASSERT_EQ(doc.m_Members.size(), 3u);
    EXPECT_TRUE(run(ID_rcmemberdata, [](wxDialog& d) {
        auto& dlg = dynamic_cast<CkvsGridDialog&>(d);
        wxGrid* grid = dlg.Grid();
        grid->SetGridCursor(2, 2); // member 3's criteria
        auto* list = dynamic_cast<wxChoice*>(dlg.Port().Control(kyIDC_RC_COLUMN_CRITERIA));
        ASSERT_NE(list, nullptr);
        list->SetSelection(1);
        wxWindow* apply = dlg.Port().Control(kyIDC_RC_APPLY_COLUMN);
        // The click is sent to the button by hand with the button as its source, as a real press
        // would do.
        wxCommandEvent click(wxEVT_BUTTON, apply->GetId());
        click.SetEventObject(apply);
        apply->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(grid->GetCellValue(2, 2), "2");
        // Changes row 0 only in the grid; the value reaches the first member's cracking factor
        // when OK is pressed.
        grid->SetCellValue(0, 3, "0.35");
        dlg.PressOK();
    }));
    EXPECT_EQ(doc.m_Members[2].rcCriteria, 2);
    EXPECT_EQ(doc.m_Members[2].rcClass, "C");
    EXPECT_DOUBLE_EQ(doc.m_Members[0].cracking, 0.35);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(messages.empty()) << messages.front();
}
