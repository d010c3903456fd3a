// The model's tables and option dialogs from the menus, on a display of their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CFormDialogs.h"
#include "dialogs/wx/CTableDialogs.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"

namespace {

// Opens table and option dialogs through their menu commands, acts on them inside a lambda while
// they are up, and then checks what reached the model. Each test starts the program first, since
// model() looks the document up afresh on every call and throws when there is none.
struct DocumentDialogsWx : kyWxProgramTest {
    CMainDoc& model()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        throw std::runtime_error("no model");
    }
};

} // namespace

TEST_F(DocumentDialogsWx, NodeTableEditsTheModelAndMarksItModified)
{
    ASSERT_TRUE(app.StartUp({}, false));
    model().m_Nodes = {node(1, 0), node(2, 10)};
    // Clears the flag after the nodes are put in by hand, so that the check below can only be met
    // by the dialog's edit.
    model().SetModifiedFlag(false);
    EXPECT_TRUE(RunCommand<CNodeDataDlg>(kvsCmd::ID_nodedata, [](CNodeDataDlg& dlg) {
        // Rows and columns count from zero: row 1 is the second node and column 1 its x, 10 before
        // the edit.
        dlg.Grid()->GetTable()->SetValue(1, 1, "12.5");
        dlg.PressOK();
    }));
    EXPECT_EQ(model().m_Nodes[1].x, 12.5);
    EXPECT_TRUE(model().IsModified());
    EXPECT_TRUE(messages.empty());
}

TEST_F(DocumentDialogsWx, LockedModelOpensTheTableReadOnly)
{
    ASSERT_TRUE(app.StartUp({}, false));
    model().m_Nodes = {node(1, 0)};
    wxCommandEvent lock(wxEVT_MENU, WxIdOf(kvsCmd::ID_lock));
    app.Frame()->ProcessWindowEvent(lock);
    ASSERT_TRUE(model().IsLocked());
    EXPECT_TRUE(RunCommand<CNodeDataDlg>(kvsCmd::ID_nodedata, [](CNodeDataDlg& dlg) {
        EXPECT_FALSE(dlg.FindWindow(wxID_OK)->IsEnabled());
        // With OK disabled the dialog is closed by Cancel, which ends its modal loop.
        dlg.EndModal(wxID_CANCEL);
    }));
    ASSERT_FALSE(messages.empty());
    // Searching backwards from position 0 matches only at the start, so the text after this
    // sentence is free to vary.
    EXPECT_EQ(messages[0].rfind("The Model is locked.", 0), 0u);
}

TEST_F(DocumentDialogsWx, DataOptionsStoreTheSettingsAndTheUndoDepth)
{
    ASSERT_TRUE(app.StartUp({}, false));
    EXPECT_TRUE(RunCommand<CDataSettingsDlg>(kvsCmd::ID_dataoption, [](CDataSettingsDlg& dlg) {
        dlg.WriteControls({{3378, "75"}, {3377, "0.5"}});
        EXPECT_TRUE(dlg.PressOK());
    }));
    EXPECT_EQ(model().m_nUndoLevels, 75);
    // The depth is checked twice, as the stored setting and as the value the undo code reports.
    EXPECT_EQ(model().GetUndoLevels(), 75);
    EXPECT_EQ(model().m_dTolerance, 0.5);
    EXPECT_TRUE(model().IsModified());
}

TEST_F(DocumentDialogsWx, GeneralInformationKeepsTheNotes)
{
    ASSERT_TRUE(app.StartUp({}, false));
    EXPECT_TRUE(RunCommand<CGeneralInfo>(kvsCmd::ID_generalinfo, [](CGeneralInfo& dlg) {
        dlg.WriteControls({{3302, "Portal"}});
        EXPECT_TRUE(dlg.PressOK());
    }));
    EXPECT_EQ(model().m_strModelName, "Portal");
    // Only the name was written, so the notes must come through OK with their initial text.
    EXPECT_EQ(model().m_strNotes, "Write your notes here");
}
