// Pick-assign in the running program: Assign > Supports with its box clear puts the view in the pick mode,
// and each click on a node gives it the dialog's support, once however often it is clicked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <wx/utils.h>

#include "app/shell/kvsCommandIds.h"
#include "app/view/kyPickAssign.h"
#include "dialogs/core/forms/kyAssignForms.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainView.h"
#include "gui/tests/kyWxProgramTest.h"

namespace {

struct ViewAssignWx : kyWxProgramTest {
    static void settle()
    {
        for (int i = 0; i < 30; ++i) {
            wxYield();
            wxTheApp->ProcessIdle();
            wxMilliSleep(10);
        }
    }
    CMainView* view()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            for (wxView* v : d->GetViewsVector())
                if (auto* mv = dynamic_cast<CMainView*>(v))
                    return mv;
        return nullptr;
    }
    wxPoint at(CMainView& v, int node)
    {
        const kyNd& n = v.Core()->Doc().m_Nodes[static_cast<std::size_t>(node - 1)];
        const kyWinPoint w = v.Core()->Project(kyPoint(n.x, n.y, n.z));
        return wxPoint(static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y)));
    }
    static void click(CMainView& v, wxPoint p)
    {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(p);
        down.SetLeftDown(true);
        v.OnMouse(down);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(p);
        v.OnMouse(up);
    }
};

TEST_F(ViewAssignWx, ClickedNodesTakeTheDialogsSupport)
{
    const std::filesystem::path model = folder.path() / "portal-frame.kxm";
    const char* source = std::getenv("OSTREL_SOURCE_DIR");
    std::filesystem::copy_file(std::filesystem::path(source ? source : ".") / "examples" / "portal-frame.kxm", model);
    ASSERT_TRUE(app.StartUp({model.string()}, false));
    settle();
    CMainView* v = view();
    ASSERT_NE(v, nullptr);
    CMainDoc& doc = v->Core()->Doc();
    auto supportOf = [&](int node) -> const kySupt* {
        for (const kySupt& s : doc.m_Supports)
            if (s.number == node)
                return &s;
        return nullptr;
    };
    ASSERT_EQ(supportOf(2), nullptr);
    const std::size_t supports = doc.m_Supports.size();

    bool found = false;
    wxTheApp->CallAfter([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dlg = dynamic_cast<CkvsFormDialog*>(w); dlg && dlg->IsModal()) {
                found = true;
                dlg->WriteControls({{kyIDC_FIX_X, "1"}, {kyIDC_FIX_Y, "1"}, {kyIDC_ASSIGN_SELECTED, "0"}});
                if (!dlg->PressOK()) {
                    ADD_FAILURE() << "the support was refused";
                    dlg->EndModal(wxID_CANCEL);
                }
                return;
            }
    });
    v->SendCommand(kvsCmd::ID_asupport);
    ASSERT_TRUE(found);
    EXPECT_EQ(v->m_MouseMode, ViewMouseMode::AssignSupports);

    click(*v, at(*v, 2));
    click(*v, at(*v, 2));
    ASSERT_NE(supportOf(2), nullptr);
    EXPECT_EQ(supportOf(2)->dofFlags, "110000");
    EXPECT_EQ(doc.m_Supports.size(), supports + 1);
    EXPECT_EQ(doc.m_Nodes[1].status & 1, 0);

    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    v->OnKey(escape);
    EXPECT_EQ(v->m_MouseMode, 5);
    click(*v, at(*v, 3));
    EXPECT_EQ(supportOf(3), nullptr);
    EXPECT_TRUE(messages.empty());
}

} // namespace
