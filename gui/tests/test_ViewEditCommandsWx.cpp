// The view's editing commands from the program's menus: Delete answers through its list and takes a node with
// what hangs on it, the point-load dialog puts loads on the selected member, and a locked model greys and
// refuses them.
#include <gtest/gtest.h>

#include <functional>

#include <wx/checklst.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyViewEditCommands.h"
#include "dialogs/wx/CEntryDialogs.h"
#include "dialogs/wx/CGeometryEditDialogs.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// Sends the editing commands through the frame as menu events and checks the document they leave
// behind. Each test starts the program, fills the model with TwoMembers and selects objects by
// setting status directly, then runs a command. RunCommand reports whether a dialog of the wanted
// type was reached, so false stands for a refused command. Start-up has to come before model(),
// which throws when no document is open.
struct ViewEditCommandsWx : kyWxProgramTest {
    CMainDoc& model()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        throw std::runtime_error("no model");
    }
    // The menu command; `drive` gets the dialog it opened, inside its modal loop.
    template <typename Dialog> bool RunCommand(int id, std::function<void(Dialog&)> drive)
    {
        bool reached = false;
        wxTimer guard;
        // A modal dialog that drive leaves open would block ProcessWindowEvent for good, so after
        // ten seconds it is cancelled and the test can go on to its checks.
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                    d->EndModal(wxID_CANCEL);
        });
        guard.StartOnce(10000);
        // Queued before the event is sent, because ProcessWindowEvent does not return while the
        // command's dialog is modal; that dialog's own event loop runs the call.
        app.Frame()->CallAfter([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<Dialog*>(w); d && d->IsModal()) {
                    reached = true;
                    drive(*d);
                }
        });
        wxCommandEvent e(wxEVT_MENU, WxIdOf(id));
        app.Frame()->ProcessWindowEvent(e);
        return reached;
    }
    // Node 2 joins both members and carries the nodal load, while the supports stand on nodes 1
    // and 3. Deleting node 2 must therefore empty the members and the loads but spare both
    // supports.
    void TwoMembers()
    {
        CMainDoc& m = model();
        m.m_Nodes = {node(1, 0), node(2, 10), node(3, 20)};
        m.m_Members = {member(1, 1, 2), member(2, 2, 3)};
        m.m_Supports = {support(1, "111111"), support(3, "111111")};
        m.m_CaseLoads[0].ndLoads = {nodal(2, 1, -5.0)};
        m.UpdateAllViews(-1);
    }
};

} // namespace

TEST_F(ViewEditCommandsWx, DeleteFromTheMenuTakesTheNodeWithItsMembersAndLoads)
{
    ASSERT_TRUE(app.StartUp({}, false));
    TwoMembers();
    model().m_Nodes[1].status = 1;
    EXPECT_TRUE(RunCommand<CDeleteDlg>(kvsCmd::ID_delete, [](CDeleteDlg& dlg) {
        EXPECT_EQ(dlg.List()->GetCount(), 21u);
        dlg.SelectAll(true);
        dlg.PressOK();
    }));
    // The remaining nodes keep their numbers: 3 does not become 2.
    EXPECT_EQ(numbers(model().m_Nodes), (std::vector<int>{1, 3}));
    // The test selected neither member; they go because node 2 is an end of each.
    EXPECT_TRUE(model().m_Members.empty());
    EXPECT_TRUE(model().m_CaseLoads[0].ndLoads.empty());
    EXPECT_EQ(model().m_Supports.size(), 2u);
    EXPECT_TRUE(model().IsModified());
}

TEST_F(ViewEditCommandsWx, PointLoadsFromTheMenuAndALockedModelRefusesThem)
{
    ASSERT_TRUE(app.StartUp({}, false));
    TwoMembers();
    model().m_Members[0].status = 1;
    EXPECT_TRUE(RunCommand<CPtLoadDlg>(kvsCmd::ID_pointload, [](CPtLoadDlg& dlg) {
        dlg.WriteControls({{kyIDC_LOAD_VALUE, "-2"}, {kyIDC_POINT_DISTANCE, "0.5"}});
        EXPECT_TRUE(dlg.PressOK());
    }));
    ASSERT_EQ(model().m_CaseLoads[0].ptLoads.size(), 1u);
    EXPECT_EQ(model().m_CaseLoads[0].ptLoads[0].number, 1);

    wxCommandEvent lock(wxEVT_MENU, WxIdOf(kvsCmd::ID_lock));
    app.Frame()->ProcessWindowEvent(lock);
    // Without the lock in force the refusals below would prove nothing, so the test stops here.
    ASSERT_TRUE(model().IsLocked());
    model().m_Nodes[1].status = 1;
    EXPECT_FALSE(RunCommand<CDeleteDlg>(kvsCmd::ID_delete, [](CDeleteDlg& dlg) { dlg.EndModal(wxID_CANCEL); }));
    EXPECT_EQ(model().m_Nodes.size(), 3u);
    EXPECT_TRUE(messages.empty());
}

// Thermal Loads and Delete All Selected have no row of the lock list, yet they edit like the loads and Delete.
TEST_F(ViewEditCommandsWx, ALockedModelRefusesThermalLoadsAndDeleteAllSelected)
{
    ASSERT_TRUE(app.StartUp({}, false));
    TwoMembers();
    wxCommandEvent lock(wxEVT_MENU, WxIdOf(kvsCmd::ID_lock));
    app.Frame()->ProcessWindowEvent(lock);
    ASSERT_TRUE(model().IsLocked());
    // With a member and a node selected, an empty selection cannot be the reason for the refusal.
    model().m_Members[0].status = 1;
    model().m_Nodes[1].status = 1;
    // wxDialog as the type makes any modal dialog count as reached, whichever class the command
    // would open.
    EXPECT_FALSE(RunCommand<wxDialog>(kvsCmd::ID_thermal, [](wxDialog& d) { d.EndModal(wxID_OK); }));
    EXPECT_FALSE(RunCommand<wxDialog>(ID_DeleteAllSelected, [](wxDialog& d) { d.EndModal(wxID_CANCEL); }));
    EXPECT_TRUE(model().m_CaseLoads[0].memberThermalLoads.empty());
    EXPECT_EQ(model().m_Nodes.size(), 3u);
    EXPECT_EQ(model().m_Members.size(), 2u);
}
