// The model's tables from the Input Data, Geometry and Loads menus and from typed words, on an example model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "app/shell/CkvsCommandPane.h"
#include "app/shell/kvsCommandIds.h"
#include "app/shell/kvsCommandTable.h"
#include "dialogs/wx/CLoadDialogs.h"
#include "dialogs/wx/CLoadTableDialogs.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainDocWxTables.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyTestFolder.h"

namespace {

using namespace kvsCmd;

// Opens the model's tables on a copy of an example model, by menu command or typed word, and
// checks that they open, follow the lock and the current load case, and change the model only when
// they should. The run method queues a callback, sends the command, and lets the callback work in
// the dialog's modal loop before the event returns. Tests compare the modified flag, the written
// model text or single fields before and after. A test calls open() first, since the rest needs
// the frame and the document.
struct TableCommandsWx : kyWxProgramTest {
    // Works on a copy in the test's folder, so the example itself stays as it is. copy_file throws
    // when the target exists, so one test can open a given example only once.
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
    // The whole model as it would be saved, so two states can be compared in one step, including
    // changes that never set the modified flag.
    std::string text(CMainDoc& doc)
    {
        std::ostringstream os;
        doc.WriteModelFile(os);
        return os.str();
    }
    // Sends the command; `drive` gets the table dialog it opened, inside its modal loop. False when none opened.
    bool run(int id, std::function<void(CkvsGridDialog&)> drive, bool typed = false)
    {
        bool reached = false;
        // The drive callback has to end the dialog itself. If it does not, or a failed ASSERT
        // leaves it early, this cancels every modal dialog after 10 seconds.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                    d->EndModal(wxID_CANCEL);
        });
        guard.StartOnce(10000);
        app.Frame()->CallAfter([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<CkvsGridDialog*>(w); d && d->IsModal()) {
                    reached = true;
                    drive(*d);
                }
        });
        if (typed) {
            // As the command window sends a typed word.
            CkvsCommandPane pane;
            pane.BuildCommandMap();
            // Looks the command's alias up behind the prompt text, and the event below then
            // carries the id that was found, so the word itself decides which table opens.
            const int found = TypedTableCommand(pane, "Command: " + FindCommandRowById(id)->m_strAlias);
            EXPECT_EQ(found, id);
            id = found;
        }
        wxCommandEvent e(wxEVT_MENU, WxIdOf(id));
        app.Frame()->ProcessWindowEvent(e);
        return reached;
    }
};

// A new table is covered by adding its id here, provided it opens a CkvsGridDialog and has a menu
// item. Load combinations and calculated masses have tests of their own.
const int kTableCommands[] = {
    ID_nodedata,        ID_memberdata,     ID_shelldata,         ID_brickdata,       ID_supportdata,
    ID_nodalspringdata, ID_linespringdata, ID_surfacespringdata, ID_cspringdata,     ID_releasedata,
    ID_material,        ID_section,        ID_thickness,         ID_levels,          ID_loadcase,
    ID_nodalloaddata,   ID_pointloaddata,  ID_lineloaddata,      ID_surfaceloaddata, ID_arealoaddata,
    ID_mthermaldata,    ID_sthermaldata,   ID_bthermaldata,      ID_massdata,        ID_commentdata};

} // namespace

TEST_F(TableCommandsWx, EveryTableOpensAndCancelLeavesTheModel)
{
    CMainDoc& doc = open("three-storey-frame.kxm");
    doc.SetModifiedFlag(false);
    const std::string before = text(doc);
    for (int id : kTableCommands) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(run(id, [](CkvsGridDialog& dlg) { dlg.EndModal(wxID_CANCEL); }));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(text(doc), before);
    }
    // Every command has its menu item.
    for (int id : kTableCommands)
        EXPECT_NE(app.Frame()->GetMenuBar()->FindItem(WxIdOf(id)), nullptr) << id;
    // The streamed front() is evaluated only when the check fails, that is, when there is a
    // message to show.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(TableCommandsWx, TypedWordsOpenTheTables)
{
    CMainDoc& doc = open("portal-frame.kxm");
    for (int id : {ID_nodalloaddata, ID_material, ID_commentdata}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(run(
            id, [](CkvsGridDialog& dlg) { dlg.EndModal(wxID_CANCEL); }, true));
    }
    // The flag is not cleared beforehand, so opening the file must leave it unset too.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(TableCommandsWx, NodalLoadsOpenOnTheCurrentCaseAndKeepTheCaseChosen)
{
    CMainDoc& doc = open("three-storey-frame.kxm");
    ASSERT_GE(doc.m_LoadCases.size(), 2u);
    doc.m_nCurrentLoadCase = 1;
    EXPECT_TRUE(run(ID_nodalloaddata, [&](CkvsGridDialog& dlg) {
        ASSERT_NE(dlg.Selector(), nullptr);
        EXPECT_EQ(dlg.Selector()->GetSelection(), 1);
        dlg.ChooseSelector(0);
        dlg.PressOK();
    }));
    EXPECT_EQ(doc.m_nCurrentLoadCase, 0);
    // Choosing another case counts as a change, though no load was edited.
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(TableCommandsWx, LockedModelOpensEveryTableReadOnly)
{
    CMainDoc& doc = open("three-storey-frame.kxm");
    wxCommandEvent lock(wxEVT_MENU, WxIdOf(ID_lock));
    app.Frame()->ProcessWindowEvent(lock);
    ASSERT_TRUE(doc.IsLocked());
    for (int id : kTableCommands) {
        if (id == ID_commentdata)
            continue; // comments are annotations, not the model
        SCOPED_TRACE(id);
        EXPECT_TRUE(run(id, [](CkvsGridDialog& dlg) {
            EXPECT_FALSE(dlg.FindWindow(wxID_OK)->IsEnabled());
            // The last cell of the first row stands for the grid. An empty table has no cell to
            // ask about, so the row count is tested first.
            EXPECT_TRUE(dlg.Grid()->GetNumberRows() == 0 || dlg.Grid()->IsReadOnly(0, dlg.Grid()->GetNumberCols() - 1));
            dlg.EndModal(wxID_CANCEL);
        }));
    }
    EXPECT_FALSE(messages.empty());
}

TEST_F(TableCommandsWx, LoadCombinationsOpenTheirListAndCancelPutsThemBack)
{
    CMainDoc& doc = open("three-storey-frame.kxm");
    // A copy, so it keeps the old list while the dialog works on the document.
    const std::vector<kyLoadComb> before = doc.m_LoadCombs;
    bool reached = false;
    // Queued here rather than through run(), which looks for a CkvsGridDialog; this callback must
    // therefore end the dialog itself.
    app.Frame()->CallAfter([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<CLoadComboDlg*>(w); d && d->IsModal()) {
                reached = true;
                // Adds combinations to the list, so that Cancel has something to undo.
                d->OnUnitCases();
                EXPECT_GT(d->List()->GetItemCount(), static_cast<int>(before.size()));
                d->EndModal(wxID_CANCEL);
            }
    });
    wxCommandEvent e(wxEVT_MENU, WxIdOf(ID_loadcomb));
    app.Frame()->ProcessWindowEvent(e);
    EXPECT_TRUE(reached);
    ASSERT_EQ(doc.m_LoadCombs.size(), before.size());
    EXPECT_EQ(doc.m_LoadCombs[0].label, before[0].label);
    EXPECT_FALSE(doc.IsModified());

    // A locked model disables the edit.
    wxCommandEvent lock(wxEVT_MENU, WxIdOf(ID_lock));
    app.Frame()->ProcessWindowEvent(lock);
    wxUpdateUIEvent ui(WxIdOf(ID_loadcomb));
    app.Frame()->ProcessWindowEvent(ui);
    EXPECT_FALSE(ui.GetEnabled());
    // A new update event reports disabled until a handler enables it, so the true result below
    // shows that the frame answered for this command.
    wxUpdateUIEvent nodes(WxIdOf(ID_nodedata));
    app.Frame()->ProcessWindowEvent(nodes);
    EXPECT_TRUE(nodes.GetEnabled()); // a table opens read-only
}

TEST_F(TableCommandsWx, CalculatedMassesNameTheirCombinationAndCloseChangesNothing)
{
    CMainDoc& doc = open("three-storey-frame.kxm");
    ASSERT_FALSE(doc.m_LoadCombs.empty());
    // An index into m_LoadCombs; the dialog's title must name that combination.
    doc.m_nFrequencyComb = 0;
    const std::vector<kyNdLoad> masses = doc.m_Masses;
    EXPECT_TRUE(run(ID_calcmassdata, [&](CkvsGridDialog& dlg) {
        EXPECT_EQ(dlg.GetTitle().utf8_string(), "Calculated Masses [Load Comb: " + doc.m_LoadCombs[0].label + "]");
        // The two buttons keep the standard ids under other labels, so ending with wxID_CANCEL is
        // the same as Close and converts nothing.
        EXPECT_EQ(dlg.FindWindow(wxID_OK)->GetLabel(), "Convert to Additional Masses");
        EXPECT_EQ(dlg.FindWindow(wxID_CANCEL)->GetLabel(), "Close");
        EXPECT_GT(dlg.Grid()->GetNumberRows(), 0);
        EXPECT_TRUE(dlg.Grid()->IsReadOnly(0, 2));
        dlg.EndModal(wxID_CANCEL);
    }));
    EXPECT_EQ(doc.m_Masses.size(), masses.size());
}
