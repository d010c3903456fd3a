// Pick-assign in the running program: Assign > Supports with its box clear puts the view in the pick mode,
// and each click on a node gives it the dialog's support, once however often it is clicked.
#include <gtest/gtest.h>

#include "app/shell/kvsCommandIds.h"
#include "app/view/kyPickAssign.h"
#include "dialogs/core/forms/kyAssignForms.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "gui/CMainView.h"
#include "gui/tests/kyModelWindowTest.h"

namespace {

using ViewAssignWx = kyModelWindowTest;

TEST_F(ViewAssignWx, ClickedNodesTakeTheDialogsSupport)
{
    CMainView* v = OpenExample("portal-frame.kxm");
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

    // Locked (as after a run with the lock on): a click assigns nothing.
    doc.m_bLocked = 1;
    click(*v, at(*v, 3));
    EXPECT_EQ(supportOf(3), nullptr);
    doc.m_bLocked = 0;

    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    v->OnKey(escape);
    EXPECT_EQ(v->m_MouseMode, 5);
    click(*v, at(*v, 3));
    EXPECT_EQ(supportOf(3), nullptr);
    EXPECT_TRUE(messages.empty());
}

} // namespace
