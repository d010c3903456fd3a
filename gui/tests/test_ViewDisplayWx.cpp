// The view's display dialogs in the running program: Apply shows the shear and moment diagrams at once, Cancel
// gives the view back what it showed before, OK keeps what was last entered, and the load diagram keeps one
// flag per load case.
#include <gtest/gtest.h>

#include <functional>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/forms/kyDisplayForms.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "gui/CMainView.h"
#include "gui/tests/kyModelWindowTest.h"

namespace {

struct ViewDisplayWx : kyModelWindowTest {
    // Runs the command; `steps` drive its dialog from inside its modal loop and must end it.
    static void Drive(CMainView& v, int command, std::function<void(CkvsFormDialog&)> steps)
    {
        bool found = false;
        wxTheApp->CallAfter([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* dlg = dynamic_cast<CkvsFormDialog*>(w); dlg && dlg->IsModal()) {
                    found = true;
                    steps(*dlg);
                    if (dlg->IsModal()) {
                        ADD_FAILURE() << "the dialog was left open";
                        dlg->EndModal(wxID_CANCEL);
                    }
                    return;
                }
        });
        v.SendCommand(command);
        EXPECT_TRUE(found);
    }
    static void Type(CkvsFormDialog& dlg, int id, const char* text) { dlg.WriteControls({{id, text}}); }
    static void Press(CkvsFormDialog& dlg, int id)
    {
        wxWindow* button = dlg.Control(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
};

TEST_F(ViewDisplayWx, ShearMomentApplyThenCancelGivesTheViewBackApplyThenOkKeepsTheLast)
{
    CMainView* v = OpenExample("portal-frame.kxm");
    ASSERT_NE(v, nullptr);
    CViewSetting& s = v->Core()->m_ViewSetting;
    CMainDoc& doc = v->Core()->Doc();
    doc.SetModifiedFlag(false);
    const CViewSetting before = s;
    ASSERT_EQ(before.m_nDiagramMode, 2);

    Drive(*v, kvsCmd::ID_momentshear, [&](CkvsFormDialog& dlg) {
        Type(dlg, kyIDC_SM_MODE, "0");
        Type(dlg, kyIDC_SM_COMPONENT, "1");
        Press(dlg, kyIDC_DISPLAY_APPLY);
        EXPECT_EQ(s.m_nDiagramMode, 0); // shown while the dialog is open
        EXPECT_EQ(s.m_nDiagramItem, 1);
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(s == before);
    EXPECT_FALSE(doc.IsModified());

    Drive(*v, kvsCmd::ID_momentshear, [&](CkvsFormDialog& dlg) {
        Type(dlg, kyIDC_SM_MODE, "0");
        Type(dlg, kyIDC_PLOT_SCALE, "70");
        Press(dlg, kyIDC_DISPLAY_APPLY);
        EXPECT_EQ(s.m_nDiagramScale, 70);
        Type(dlg, kyIDC_PLOT_SCALE, "80");
        EXPECT_TRUE(dlg.PressOK());
    });
    EXPECT_EQ(s.m_nDiagramMode, 0);
    EXPECT_EQ(s.m_nDiagramScale, 80);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewDisplayWx, LoadDiagramDropsTheFlagsOfCasesThatAreGone)
{
    CMainView* v = OpenExample("portal-frame.kxm");
    ASSERT_NE(v, nullptr);
    CViewSetting& s = v->Core()->m_ViewSetting;
    const std::size_t cases = v->Core()->Doc().m_LoadCases.size();
    ASSERT_GT(cases, 0u);
    s.m_vLoadCaseShown.assign(cases + 2, 1);
    Drive(*v, kvsCmd::ID_loaddiagram, [&](CkvsFormDialog& dlg) {
        Type(dlg, kyIDC_LD_AREA_RENDERING, "50");
        EXPECT_TRUE(dlg.PressOK());
    });
    EXPECT_EQ(s.m_vLoadCaseShown, std::vector<int>(cases, 1));
    EXPECT_DOUBLE_EQ(s.m_dAreaLoadSize, 0.5);
}

} // namespace
