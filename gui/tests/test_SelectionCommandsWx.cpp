// The selection commands from the View menu of the program: their dialogs answer, the selection reaches the
// model, a locked model still selects, and Cancel on the named selections keeps them as they were.
#include <gtest/gtest.h>

#include <functional>

#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CSelectionDialogs.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// Runs selection commands on a model filled by hand and reads back what they left in it. A test
// prepares nodes or named selections, works the dialog inside the lambda given to RunCommand, and
// checks the model once the dialog has ended. A node counts as selected when the lowest bit of its
// status is set; selectedNodes() collects those numbers in model order.
struct SelectionCommandsWx : kyWxProgramTest {
    CMainDoc& model()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        throw std::runtime_error("no model");
    }
    std::vector<int> selectedNodes()
    {
        std::vector<int> out;
        for (const kyNd& n : model().m_Nodes)
            if (n.status & 1)
                out.push_back(n.number);
        return out;
    }
};

} // namespace

TEST_F(SelectionCommandsWx, SelectNodesByIdsFromTheMenuAlsoOnALockedModel)
{
    ASSERT_TRUE(app.StartUp({}, false));
    for (int k = 1; k <= 12; ++k)
        model().m_Nodes.push_back(node(k, k));
    wxCommandEvent lock(wxEVT_MENU, WxIdOf(kvsCmd::ID_lock));
    app.Frame()->ProcessWindowEvent(lock);
    ASSERT_TRUE(model().IsLocked());
    // Adding nodes and locking are done by now, so the modified flag checked at the end comes from
    // the selection.
    model().SetModifiedFlag(false);
    EXPECT_TRUE(RunCommand<CkvsFormDialog>(kvsCmd::ID_selectnode, [](CkvsFormDialog& dlg) {
        EXPECT_EQ(dlg.GetTitle(), "Select Nodes by IDs");
        // From 1 to 10 in steps of 4 gives 1, 5 and 9; the next, 13, is past the end. The end
        // itself is selected too, and 11 and 12 stay out.
        dlg.WriteControls({{3114, "1"}, {3116, "10"}, {3113, "4"}});
        EXPECT_TRUE(dlg.PressOK());
    }));
    EXPECT_EQ(selectedNodes(), (std::vector<int>{1, 5, 9, 10}));
    EXPECT_TRUE(model().IsModified());
}

TEST_F(SelectionCommandsWx, CancelledNamedSelectionsStayAsTheyWere)
{
    ASSERT_TRUE(app.StartUp({}, false));
    model().m_Nodes = {node(1, 0)};
    model().m_Nodes[0].status = 1;
    model().m_NamedSelections = {kyNamedSelection("Kept")};
    EXPECT_TRUE(RunCommand<CNamedSelectionDlg>(kvsCmd::ID_namedselection, [](CNamedSelectionDlg& dlg) {
        dlg.Name()->SetValue("Added");
        dlg.PressAdd();
        // The new entry is already in the dialog's list here, so the single one left in the model
        // is the work of Cancel.
        EXPECT_EQ(dlg.m_pNamedSelections->size(), 2u);
        dlg.EndModal(wxID_CANCEL);
    }));
    ASSERT_EQ(model().m_NamedSelections.size(), 1u);
    EXPECT_EQ(model().m_NamedSelections[0].label, "Kept");
    EXPECT_TRUE(messages.empty());
}
