// The model window answering the mouse: members drawn by clicks on the portal frame's nodes, a crossing
// rectangle that selects the brace it cuts and says so in the history, Escape that ends the drawing, and the
// area loads, diaphragms and comments that the menus start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "app/shell/kvsCommandIds.h"
#include "app/view/kyViewInput.h"
#include "dialogs/wx/CEntryDialogs.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"

namespace {

// Feeds mouse and key events straight to the model window's handlers and checks the document, the
// mouse mode and the command history afterwards. Positions come from at(), which uses the view's
// current projection, so clicks follow the nodes wherever the view has placed them. The example
// must be opened and settle() run before view() and at() are used. Commands that ask for values go
// through RunCommand; for the area load the dialog only sets up the drawing, and the clicks finish
// it.
struct ViewPickingWx : kyWxProgramTest {
    // Thirty rounds with a 10 ms sleep, about 0.3 s or more, give queued events and idle work time
    // to run.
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
    // Here node is a position counted from 1, so 3 reads m_Nodes[2]. It matches the node's number
    // only while the nodes are stored as 1, 2, 3 and so on without gaps.
    wxPoint at(CMainView& v, int node)
    {
        const kyNd& n = v.Core()->Doc().m_Nodes[static_cast<std::size_t>(node - 1)];
        const kyWinPoint w = v.Core()->Project(kyPoint(n.x, n.y, n.z));
        return wxPoint(static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y)));
    }
    static void mouse(CMainView& v, wxEventType type, wxPoint p, bool left = false)
    {
        wxMouseEvent e(type);
        e.SetPosition(p);
        e.SetLeftDown(left);
        v.OnMouse(e);
    }
    void click(CMainView& v, int node) { mouse(v, wxEVT_LEFT_DOWN, at(v, node), true); }
    // Opens a copy in the test's own folder, so the shared example stays as it is. copy_file
    // throws when the target exists, so this can run once per folder.
    CMainView* open_portal()
    {
        const std::filesystem::path model = folder.path() / "portal-frame.kxm";
        std::filesystem::copy_file(kyExampleModel("portal-frame.kxm"), model);
        if (!app.StartUp({model.string()}, false))
            return nullptr;
        settle();
        return view();
    }
    std::string last_history_line()
    {
        const auto& lines = app.Frame()->CommandBar()->Model().GetHistoryList();
        return lines.empty() ? std::string() : lines.back();
    }
};

TEST_F(ViewPickingWx, ClicksDrawAMemberAndACrossingRectangleSelectsIt)
{
    const std::filesystem::path model = folder.path() / "portal-frame.kxm";
    std::filesystem::copy_file(kyExampleModel("portal-frame.kxm"), model);
    ASSERT_TRUE(app.StartUp({model.string()}, false));
    settle();
    CMainView* v = view();
    ASSERT_NE(v, nullptr);
    CMainDoc& doc = v->Core()->Doc();
    const std::size_t members = doc.m_Members.size();

    v->SendCommand(kvsCmd::ID_member);
    EXPECT_EQ(v->m_MouseMode, ViewMouseMode::DrawMember);
    mouse(*v, wxEVT_LEFT_DOWN, at(*v, 1), true);
    // A move with no button held, halfway between the two clicks, must not add a member of its
    // own.
    mouse(*v, wxEVT_MOTION, (at(*v, 1) + at(*v, 3)) / 2);
    mouse(*v, wxEVT_LEFT_DOWN, at(*v, 3), true);
    ASSERT_EQ(doc.m_Members.size(), members + 1);
    const kyBm brace = doc.m_Members.back();
    EXPECT_EQ(brace.node1, 1);
    EXPECT_EQ(brace.node2, 3);

    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    v->OnKey(escape);
    EXPECT_EQ(v->m_MouseMode, ViewMouseMode::Select);
    EXPECT_TRUE(doc.m_EnteredNodes.empty());

    // Right to left over the middle of the brace, away from every node and the other members.
    const wxPoint mid = (at(*v, 1) + at(*v, 3)) / 2;
    // The rectangle is 40 pixels wide and 30 high: with mid at (200, 150) it runs from (220, 135)
    // to (180, 165). It cuts the brace without enclosing it, so only a crossing selection can pick
    // it.
    mouse(*v, wxEVT_LEFT_DOWN, mid + wxPoint(20, -15), true);
    mouse(*v, wxEVT_MOTION, mid + wxPoint(0, 0), true);
    mouse(*v, wxEVT_LEFT_UP, mid + wxPoint(-20, 15));
    // Only bit 0 of status is tested for selection; the other bits are masked out.
    EXPECT_EQ(doc.m_Members.back().status & 1, 1);
    // The brace is the last member, so the loop stops one short of the end.
    for (std::size_t i = 0; i + 1 < doc.m_Members.size(); ++i)
        EXPECT_EQ(doc.m_Members[i].status & 1, 0) << "member " << doc.m_Members[i].number;
    for (const kyNd& n : doc.m_Nodes)
        EXPECT_EQ(n.status & 1, 0) << "node " << n.number;
    EXPECT_EQ(last_history_line(), "1 beam selected");

    // One undo must remove the brace, so the Escape and the selection made since then must not
    // count as steps of their own.
    doc.OnUndo();
    EXPECT_EQ(doc.m_Members.size(), members);
}

TEST_F(ViewPickingWx, AreaLoadsDiaphragmsAndCommentsFromTheMenus)
{
    CMainView* v = open_portal();
    ASSERT_NE(v, nullptr);
    CMainDoc& doc = v->Core()->Doc();
    const std::size_t areas = doc.m_CaseLoads.at(0).areaLoads.size();

    EXPECT_TRUE(RunCommand<CAreaLoadDlg>(kvsCmd::ID_areaload, [](CAreaLoadDlg& dlg) {
        dlg.WriteControls({{kyIDC_LOAD_VALUE, "-0.05"}});
        EXPECT_TRUE(dlg.PressOK());
    }));
    // Accepting the dialog only switches the mode; the load is added once four nodes have been
    // clicked, and the click order becomes node1 to node4.
    EXPECT_EQ(v->m_MouseMode, ViewMouseMode::DrawAreaLoad);
    for (int n : {1, 2, 3, 4})
        click(*v, n);
    ASSERT_EQ(doc.m_CaseLoads[0].areaLoads.size(), areas + 1);
    const kyAreaload& a = doc.m_CaseLoads[0].areaLoads.back();
    EXPECT_EQ((std::array<int, 4>{a.node1, a.node2, a.node3, a.node4}), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(a.value, -0.05);
    EXPECT_EQ(a.direction, 2); // a local area load acts normal to its area

    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    v->OnKey(escape);
    const std::size_t diaphragms = doc.m_Diaphragms.size();
    // Index 1 is node 2, the number expected in the diaphragm's node1 below.
    doc.m_Nodes[1].status = 1;
    EXPECT_TRUE(
        RunCommand<CDiaphragmDlg>(kvsCmd::ID_diaphragm, [](CDiaphragmDlg& dlg) { EXPECT_TRUE(dlg.PressOK()); }));
    ASSERT_EQ(doc.m_Diaphragms.size(), diaphragms + 1);
    EXPECT_EQ(doc.m_Diaphragms.back().type, 1);
    EXPECT_EQ(doc.m_Diaphragms.back().node1, 2);
    // Accepting the dialog must also clear the selection that named the node.
    EXPECT_EQ(doc.m_Nodes[1].status & 1, 0);

    const std::size_t comments = doc.m_Comments.size();
    EXPECT_TRUE(RunCommand<CkvsFormDialog>(kvsCmd::ID_comment, [](CkvsFormDialog& dlg) {
        // The checks below show where the fields go: 3236 is the comment's text and 3233 its y.
        dlg.WriteControls({{3236, "Roof"}, {3233, "15"}});
        EXPECT_TRUE(dlg.PressOK());
    }));
    ASSERT_EQ(doc.m_Comments.size(), comments + 1);
    EXPECT_EQ(doc.m_Comments.back().text, "Roof");
    EXPECT_EQ(doc.m_Comments.back().y, 15.0);
    // The streamed part is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace
