// The wx dialogs on a display of their own: each is shown modally and driven from inside its own modal loop,
// so that what runs is what the user gets. OSTREL_SCREENSHOTS=<folder> also takes a picture of each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/xml/xml.h>

#include "app/shell/kvsStartup.h"
#include "app/shell/kvsVersion.h"
#include "dialogs/wx/CFormDialogs.h"
#include "dialogs/wx/CTableDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kyUnit.h"

// Runs the table, preference and information dialogs against a real toolkit that is started once
// for the whole program. A global environment brings the toolkit up before the first test and
// takes it down after the last, and the fixture gives each test fresh nodes, units, a folder and
// message recording. Bodies run inside the modal loop, press buttons through events and check the
// data after the loop returns. The function here is called by LeakSanitizer under exactly this C
// name, and its patterns keep leaks reported from the desktop libraries from failing the run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgtk-3\nleak:libgdk-3\nleak:libglib-2.0\nleak:libgobject-2.0\nleak:libgio-2.0\n"
           "leak:libfontconfig\nleak:libpango\nleak:libcairo\nleak:libharfbuzz\nleak:libX11\n"
           "leak:libxkbcommon\nleak:libatk\nleak:libdbus-1\n";
}

namespace {

using kyWxDialogTesting::Screenshot;
using kyWxDialogTesting::Settle;

class WxEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // Set before wxEntryStart, which then uses this application object instead of creating
        // one. The toolkit owns it from here, and wxEntryCleanup deletes it.
        wxApp::SetInstance(new wxApp);
        // Static, because the application object keeps the argument pointers after SetUp has
        // returned.
        static char name[] = "kvsOstrelDlgs_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        // Keeps GTK from loading its accessibility bridge. It has to be in the environment before
        // the toolkit starts.
        setenv("NO_AT_BRIDGE", "1", 1);
        // Turns a failed toolkit check into a test failure. The default handler could open a
        // window that nobody answers. It is installed before the start so that checks during the
        // start are covered too.
        wxSetAssertHandler(
            [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
                ADD_FAILURE() << "wx assertion " << cond.utf8_string() << " in " << func.utf8_string() << " at "
                              << file.utf8_string() << ":" << line << ": " << msg.utf8_string();
            });
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run the tests under xvfb-run";
    }
    void TearDown() override { wxEntryCleanup(); }
};
// Registered while statics are initialised, before the tests run. The test framework takes
// ownership of the environment and deletes it, so nothing here may.
const testing::Environment* const kWx = testing::AddGlobalTestEnvironment(new WxEnvironment);

// Message boxes answered and recorded instead of shown.
struct Messages {
    std::vector<std::string> texts;
    std::deque<int> answers;
    Messages()
    {
        // The lambda keeps a pointer to this object, which must therefore live until its
        // destructor clears the hook. The fixture holds it for the length of one test.
        kyWxDialogPort::s_TestMessages = [this](const std::string& text, int buttons) {
            texts.push_back(text);
            // Queued answers go first, in order. Once the queue is empty a Yes/No box gets Yes and
            // other boxes get OK.
            if (!answers.empty()) {
                const int a = answers.front();
                answers.pop_front();
                return a;
            }
            return buttons == kyMB_YESNO ? int(kyIDYES) : int(kyIDOK);
        };
    }
    // Clears the file hook as well, though the constructor does not set it: a test may install one
    // and leave it, and the next test must not inherit it.
    ~Messages()
    {
        kyWxDialogPort::s_TestMessages = nullptr;
        kyWxDialogPort::s_TestFiles = nullptr;
    }
};

// Runs `body` inside the dialog's modal loop; a dialog still open after 10 s ends with -1.
template <typename Dialog> int RunModal(Dialog& dialog, std::function<void()> body)
{
    // Lives on this stack frame and stops when it is destroyed on return, so it cannot fire for a
    // dialog that has already ended. The reference captures hold because DoModal blocks until
    // then.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ADD_FAILURE() << "the dialog did not end: " << dialog.GetTitle().utf8_string();
        dialog.EndModal(-1);
    });
    guard.StartOnce(10000);
    // Queued before DoModal and delivered once its event loop runs, which is how the body gets
    // inside the loop. Settle first lets the window be shown and laid out.
    dialog.CallAfter([&dialog, body] {
        Settle();
        body();
        (void)dialog;
    });
    return dialog.DoModal();
}

void Press(wxWindow& dialog, int id)
{
    // From the button itself, so that handlers bound to it and to the dialog both see it.
    wxWindow* button = dialog.FindWindow(id);
    // Returns from this function only; the calling body goes on after the failure.
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Built anew for each test, so edits to the nodes do not carry over. The z of node 3 has nine
// decimals on purpose: it shows whether a value was kept or read back from its rounded text.
struct DialogsWx : testing::Test {
    kyTestFolder folder;
    Messages messages;
    kyUnit unit;
    std::vector<kyNd> nodes = {node(1, 0, 0, 0), node(2, 12, 0, 0), node(3, 12, 10, 0.123456789)};
};

} // namespace

TEST_F(DialogsWx, NodeTableEditsACellAndRebuildsTheNodes)
{
    CNodeDataDlg dlg;
    dlg.m_pNodes = &nodes;
    dlg.m_pUnit = &unit;
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Node Data");
        EXPECT_EQ(dlg.Grid()->GetNumberRows(), 3);
        EXPECT_EQ(dlg.Grid()->GetColLabelValue(1), "X [in]");
        EXPECT_TRUE(dlg.Grid()->IsReadOnly(0, 0));
        Screenshot("node-table");
        // Written straight into the grid's table, so no cell editor has to be opened and closed.
        // Row 1, column 2 is Y of node 2, and it shows up as 4.5 in the rebuilt nodes.
        dlg.Grid()->GetTable()->SetValue(1, 2, "4.5"); // as the grid's editor writes it
        Press(dlg, wxID_OK);
    });
    EXPECT_EQ(result, kyIDOK);
    std::ostringstream rebuilt;
    for (const kyNd& n : nodes)
        rebuilt << n.number << ' ' << n.x << ' ' << n.y << ' ' << n.z << ';';
    std::cout << "rebuilt nodes: " << rebuilt.str() << "\n";
    // The stream prints six significant digits, so z of node 3 appears as 0.123457 here whether or
    // not it was rounded. The next check compares the stored number itself: a cell nobody edited
    // must keep its full precision through OK.
    EXPECT_EQ(rebuilt.str(), "1 0 0 0;2 12 4.5 0;3 12 10 0.123457;");
    EXPECT_EQ(nodes[2].z, 0.123456789);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(DialogsWx, NodeTableRefusesABadRowAndStaysOpen)
{
    CNodeDataDlg dlg;
    // No unit is given in this test, so the refusal names the column as plain "X". With a unit
    // set, as in the next test, it reads "X [in]".
    dlg.m_pNodes = &nodes;
    const int result = RunModal(dlg, [&] {
        dlg.Grid()->GetTable()->SetValue(1, 1, "");
        Press(dlg, wxID_OK);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "Invalid empty input for Node 2, X");
        EXPECT_TRUE(dlg.IsModal());
        EXPECT_EQ(dlg.Grid()->GetGridCursorRow(), 1);
        // For an empty cell the cursor goes to the first column of the bad row. For a word that is
        // no number, in the next test, it goes to the cell itself, column 1.
        EXPECT_EQ(dlg.Grid()->GetGridCursorCol(), 0);
        // New Rows with a count out of range is refused in the field.
        static_cast<wxTextCtrl*>(dlg.FindWindow(kyIDC_ROW_COUNT))->ChangeValue("0");
        Press(dlg, kyIDC_NEW_ROWS);
        EXPECT_EQ(messages.texts.back(), "Please enter an integer between 1 and 100000.");
        static_cast<wxTextCtrl*>(dlg.FindWindow(kyIDC_ROW_COUNT))->ChangeValue("2");
        Press(dlg, kyIDC_NEW_ROWS);
        EXPECT_EQ(dlg.Grid()->GetNumberRows(), 5);
        // The refused count added nothing, so 3 rows plus 2 make 5. The last one, at index 4,
        // carries the next free number, 5.
        EXPECT_EQ(dlg.Grid()->GetCellValue(4, 0), "5");
        Press(dlg, wxID_CANCEL);
    });
    EXPECT_EQ(result, kyIDCANCEL);
    // The cell was emptied in the grid, but cancelling leaves the caller's node at 12.
    EXPECT_EQ(nodes[1].x, 12.0);
}

// A coordinate typed as a word is refused with its row and column and the node stays; mended, OK takes it.
TEST_F(DialogsWx, NodeTableRefusesATypedWordThenTakesTheMendedNumber)
{
    CNodeDataDlg dlg;
    dlg.m_pNodes = &nodes;
    dlg.m_pUnit = &unit;
    const int result = RunModal(dlg, [&] {
        dlg.Grid()->GetTable()->SetValue(1, 1, "abc");
        Press(dlg, wxID_OK);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "Invalid input for Node 2, X [in]: \"abc\" is not a number.");
        EXPECT_TRUE(dlg.IsModal());
        EXPECT_EQ(dlg.Grid()->GetGridCursorRow(), 1);
        EXPECT_EQ(dlg.Grid()->GetGridCursorCol(), 1);
        // The refusal comes before anything is written back, so the node still has its old x while
        // the dialog is open.
        EXPECT_EQ(nodes[1].x, 12.0);
        // Spaces around a number are accepted: " 0.5 " becomes 0.5.
        dlg.Grid()->GetTable()->SetValue(1, 1, " 0.5 ");
        Press(dlg, wxID_OK);
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(nodes[1].x, 0.5);
}

TEST_F(DialogsWx, LockedTableShowsWhyAndCannotBeChanged)
{
    CNodeDataDlg dlg;
    dlg.m_pNodes = &nodes;
    dlg.m_bModelLocked = 1;
    const int result = RunModal(dlg, [&] {
        // The message is shown while the dialog opens, so it is already recorded when the body
        // starts.
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "The Model is locked.\nYou can not modify data in the spreadsheet.\nTo enable "
                                     "editting, unlock the model from Edit->Unlock Model");
        EXPECT_FALSE(dlg.FindWindow(wxID_OK)->IsEnabled());
        EXPECT_FALSE(dlg.FindWindow(kyIDC_NEW_ROWS)->IsEnabled());
        EXPECT_FALSE(dlg.FindWindow(kyIDC_ROW_COUNT)->IsEnabled());
        // Rounding off stays available on a locked model, unlike the controls that add rows or
        // accept changes.
        EXPECT_TRUE(dlg.FindWindow(kyIDC_ROUND_OFF)->IsEnabled());
        EXPECT_EQ(dlg.FindWindow(wxID_CANCEL)->GetLabel(), "Close");
        EXPECT_TRUE(dlg.Grid()->IsReadOnly(0, 1));
        Screenshot("node-table-locked");
        Press(dlg, wxID_CANCEL);
    });
    EXPECT_EQ(result, kyIDCANCEL);
}

TEST_F(DialogsWx, SaveWritesTheChosenFormat)
{
    CNodeDataDlg dlg;
    dlg.m_pNodes = &nodes;
    dlg.m_pUnit = &unit;
    const auto txt = folder.path() / "nodes.txt";
    const auto xls = folder.path() / "nodes.xls";
    const auto csv = folder.path() / "nodes.csv";
    RunModal(dlg, [&] {
        for (const auto& p : {txt, xls, csv}) {
            // The path is captured by value, because the hook stays installed after this pass of
            // the loop. It stands in for the file dialog and names the target, whose extension
            // picks the format.
            kyWxDialogPort::s_TestFiles = [p](const kyFileRequest&) { return std::optional<std::string>(p.string()); };
            Press(dlg, kyIDC_SAVE);
        }
        Press(dlg, wxID_CANCEL);
    });
    const std::string text = ReadAll(txt);
    // Takes the first line with its line end, which must be CR LF. Without one, find gives npos,
    // the sum wraps to 1 and the comparison fails on a single character.
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2), "Node Id\tX [in]\tY [in]\tZ [in]\tStatus\r\n");
    EXPECT_NE(text.find("3\t12\t10\t0.123457\tNormal\r\n"), std::string::npos);
    // The .xls output is XML text, so it is checked by parsing it and looking at its root element.
    wxXmlDocument workbook;
    EXPECT_TRUE(workbook.Load(wxString(xls.string())));
    ASSERT_TRUE(workbook.IsOk());
    EXPECT_EQ(workbook.GetRoot()->GetName(), "Workbook");
    // An unknown extension must leave no file behind, not even an empty one, and must end in the
    // message checked below.
    EXPECT_FALSE(std::filesystem::exists(csv));
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.texts.back(), "Invalid file format specified");
}

TEST_F(DialogsWx, MemberShellAndBrickTablesOpen)
{
    std::vector<kyMat> materials = {kyMat(1)};
    std::vector<kySect> sections = {kySect(1)};
    std::vector<kyThick> thicks = {kyThick(1)};
    std::vector<kyBm> members = {member(1, 1, 2), member(2, 2, 3)};
    // Node 1 is both the first and the last corner. OK must refuse this shell, so the body has to
    // close the dialog with Cancel.
    std::vector<kyShell4> shells = {shell4(1, 1, 2, 3, 1)};
    std::vector<kyBrick> bricks;
    {
        CBeamDataDlg dlg;
        dlg.m_pNodes = &nodes, dlg.m_pMembers = &members, dlg.m_pMaterials = &materials;
        dlg.m_pSections = &sections;
        RunModal(dlg, [&] {
            EXPECT_EQ(dlg.GetTitle(), "Member Data");
            EXPECT_EQ(dlg.Grid()->GetCellValue(0, 3), "1: Default");
            Screenshot("member-table");
            Press(dlg, wxID_OK);
        });
        EXPECT_TRUE(messages.texts.empty());
    }
    {
        CShell4DataDlg dlg;
        dlg.m_pNodes = &nodes, dlg.m_pShells = &shells, dlg.m_pMaterials = &materials;
        dlg.m_pThicknesses = &thicks;
        RunModal(dlg, [&] {
            Screenshot("shell-table");
            Press(dlg, wxID_OK);
            EXPECT_TRUE(dlg.IsModal());
            Press(dlg, wxID_CANCEL);
        });
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "shell4 1 has duplicate nodal IDs.");
        messages.texts.clear();
    }
    {
        CBrickDataDlg dlg;
        dlg.m_pNodes = &nodes, dlg.m_pBricks = &bricks, dlg.m_pMaterials = &materials;
        RunModal(dlg, [&] {
            EXPECT_EQ(dlg.Grid()->GetNumberCols(), 13);
            Screenshot("brick-table");
            Press(dlg, wxID_CANCEL);
        });
    }
}

// Escape cancels and Enter on a button presses OK, typed at the keyboard of the display.
TEST_F(DialogsWx, EscapeAndEnterReachTheDialog)
{
    {
        CNodeDataDlg dlg;
        dlg.m_pNodes = &nodes;
        EXPECT_EQ(RunModal(dlg,
                           [&] {
                               // The focus is put on a button of the dialog first, because the
                               // simulated key goes to the focused window of the display.
                               dlg.FindWindow(kyIDC_PRINT)->SetFocus();
                               wxUIActionSimulator().Char(WXK_ESCAPE);
                           }),
                  kyIDCANCEL);
    }
    {
        CGeneralInfo dlg;
        dlg.m_strModelName = "Frame";
        EXPECT_EQ(RunModal(dlg,
                           [&] {
                               dlg.Control(3301)->SetFocus();
                               wxUIActionSimulator().Char(WXK_RETURN);
                           }),
                  kyIDOK);
        EXPECT_EQ(dlg.m_strModelName, "Frame");
    }
}

TEST_F(DialogsWx, PreferencesRefuseOutOfRangeValues)
{
    CPreferencesDlg dlg;
    dlg.Load(kyPreferences());
    const int result = RunModal(dlg, [&] {
        Screenshot("preferences");
        struct Case {
            int id;
            const char* text;
            const char* message;
        };
        // Each value lies one step outside its range: 201 against a top of 200, and 2 against a
        // bottom of 3.
        const Case cases[] = {{3380, "201", "Please enter an integer between 0 and 200."},
                              {3381, "2", "Please enter an integer between 3 and 100."}};
        for (const Case& c : cases) {
            // The valid texts are kept and written back after the refusal, so the next case has
            // one bad field and its message can come from no other.
            const kyFormTexts good = dlg.ReadControls();
            dlg.WriteControls({{c.id, c.text}});
            EXPECT_FALSE(dlg.PressOK());
            EXPECT_EQ(messages.texts.back(), c.message);
            EXPECT_TRUE(dlg.IsModal());
            // After a refusal the focus must be on the field that caused it.
            EXPECT_EQ(wxWindow::FindFocus(), dlg.Control(c.id));
            dlg.WriteControls(good);
        }
        dlg.WriteControls({{3380, "15"}});
        EXPECT_TRUE(dlg.PressOK());
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(dlg.m_nBackupMinutes, 15u);
}

TEST_F(DialogsWx, DataOptionsRefuseFortyNineUndoLevels)
{
    CDataSettingsDlg dlg;
    dlg.m_pUnit = &unit;
    dlg.m_nUndoLevels = 200;
    RunModal(dlg, [&] {
        Screenshot("data-options");
        // 49 and 50 stand on either side of the lower limit, so the limit itself is shown to be
        // accepted.
        dlg.WriteControls({{3378, "49"}});
        EXPECT_FALSE(dlg.PressOK());
        EXPECT_EQ(messages.texts.back(), "Please enter an integer between 50 and 1000.");
        dlg.WriteControls({{3378, "50"}});
        EXPECT_TRUE(dlg.PressOK());
    });
    EXPECT_EQ(dlg.m_nUndoLevels, 50u);
}

TEST_F(DialogsWx, PreferencesRoundTripThroughTheProfileFile)
{
    // The program's own profile path, under a HOME of the test's.
    const char* oldHome = std::getenv("HOME");
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", (folder.path() / "home").c_str(), 1);
    // By the desktop convention this variable takes the place of HOME/.config, and the path
    // expected below is built from HOME.
    unsetenv("XDG_CONFIG_HOME");
    const auto file = ProfileFilePath();
    // HOME is changed only while the path is worked out. It is back before a dialog opens, so the
    // toolkit does not look for its own files in the test folder.
    setenv("HOME", savedHome.c_str(), 1);
    EXPECT_EQ(file, folder.path() / "home" / ".config" / "ostrel" / "ostrel.conf");
    std::filesystem::create_directories(file.parent_path());
    kyPreferences chosen;
    {
        wxFileConfig config(wxEmptyString, wxEmptyString, wxString(file.string()), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        // Sends the profile calls to the config file by joining section and key into one path:
        // "Preferences" and "AutoSave" become "/Preferences/AutoSave", which the checks below read
        // directly.
        struct ConfigHost : kyHeadlessHost {
            wxConfigBase& c;
            explicit ConfigHost(wxConfigBase& cfg) : c(cfg) {}
            std::string GetProfileString(const std::string& s, const std::string& k, const std::string& d) override
            {
                return c.Read("/" + s + "/" + k, wxString(d)).utf8_string();
            }
            int GetProfileInt(const std::string& s, const std::string& k, int d) override
            {
                return c.ReadLong("/" + s + "/" + k, d);
            }
            void WriteProfileString(const std::string& s, const std::string& k, const std::string& v) override
            {
                c.Write("/" + s + "/" + k, wxString::FromUTF8(v));
            }
            void WriteProfileInt(const std::string& s, const std::string& k, int v) override
            {
                c.Write("/" + s + "/" + k, v);
            }
        } host(config);
        CPreferencesDlg dlg;
        dlg.Load(ReadPreferences(host));
        RunModal(dlg, [&] {
            dlg.WriteControls({{3380, "25"}, {3382, "0.35"}, {1014, "1"}});
            EXPECT_TRUE(dlg.PressOK());
        });
        // Order matters: the profile is read in full, the dialog's values are laid over it, and
        // the result is written. Reading after Store would overwrite what was chosen.
        chosen = ReadPreferences(host);
        dlg.Store(chosen);
        WritePreferences(host, chosen);
        // Forces the values to disk; the second config object below reads the file and shares
        // nothing with this one.
        config.Flush();
    }
    wxFileConfig again(wxEmptyString, wxEmptyString, wxString(file.string()), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(again.ReadLong("/Preferences/AutoSave", 0), 25);
    EXPECT_EQ(again.Read("/Preferences/AnimationDuration", ""), "0.35");
    EXPECT_EQ(again.ReadLong("/Preferences/SpreadsheetAppendSave", 0), 1);
    EXPECT_EQ(chosen.autoSave, 25);
}

TEST_F(DialogsWx, InformationDialogs)
{
    {
        CAboutDlg dlg;
        dlg.m_strProduct = "Ostrel";
        dlg.m_strDisplay = "Display: test";
        RunModal(dlg, [&] {
            EXPECT_EQ(dlg.GetTitle(), "About Ostrel");
            EXPECT_EQ(dlg.Control(3401)->GetLabel().utf8_string(), "Ostrel  " + OstrelVersionText());
            EXPECT_EQ(dlg.FindWindow(wxID_OK)->GetLabel(), "Close");
            Screenshot("about");
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
    }
    {
        CGenerateCalcyonSourceCodeDlg dlg;
        dlg.m_strNamespace = "kvsCalcyonTestCSharp";
        // The blanks are there on purpose: after OK the name must be "frame", so the ends are
        // trimmed.
        dlg.m_strClassName = " frame ";
        RunModal(dlg, [&] {
            Screenshot("code-generation");
            // The button is found by its label among the direct children of the dialog. If the
            // label changes, nothing is pressed and the check box test below fails.
            for (wxWindow* w : dlg.GetChildren())
                if (w->GetLabel() == "Select All")
                    Press(dlg, w->GetId());
            EXPECT_TRUE(static_cast<wxCheckBox*>(dlg.Control(3201))->GetValue());
            EXPECT_TRUE(dlg.PressOK());
        });
        EXPECT_EQ(dlg.m_strClassName, "frame");
        EXPECT_EQ(dlg.m_bIncludeReport, 1);
    }
    {
        CAppendFileDlg dlg;
        dlg.m_pUnit = &unit;
        dlg.m_nStartNodeId = dlg.m_nMinNodeId = 4;
        dlg.m_nStartMemberId = dlg.m_nStartShellId = dlg.m_nStartBrickId = 1;
        RunModal(dlg, [&] {
            Screenshot("append-file");
            // No file has been named yet, so OK must refuse and keep the dialog open.
            EXPECT_FALSE(dlg.PressOK());
            EXPECT_EQ(messages.texts.back(), "Invalid file name specified");
            Press(dlg, wxID_CANCEL);
        });
    }
    {
        CImportDXFDlg dlg;
        dlg.m_pUnit = &unit;
        dlg.m_nLengthUnit = 3;
        RunModal(dlg, [&] {
            Screenshot("import-dxf");
            EXPECT_TRUE(dlg.PressOK());
        });
        EXPECT_EQ(dlg.m_nLengthUnit, 3) << "opens on the unit its caller names";
    }
    {
        CGeneralInfo dlg;
        // Empty notes are replaced by the prompt text, which comes back even though the user typed
        // nothing.
        dlg.m_strNotes.clear();
        RunModal(dlg, [&] {
            Screenshot("general-information");
            EXPECT_TRUE(dlg.PressOK());
        });
        EXPECT_EQ(dlg.m_strNotes, "Write your notes here");
    }
}

// The grid's moving keys on a table of no rows and of one row: no check of the toolkit fails (the test
// program fails on one), the cursor stays on a real cell, and a table of one row keeps it in that row.
TEST_F(DialogsWx, MovingKeysOnAnEmptyAndAOneRowTable)
{
    struct Key {
        const char* name;
        int code;
        int modifiers;
    };
    const Key keys[] = {
        {"Ctrl+Down", WXK_DOWN, wxMOD_CONTROL},
        {"Ctrl+Up", WXK_UP, wxMOD_CONTROL},
        {"Ctrl+Right", WXK_RIGHT, wxMOD_CONTROL},
        {"Ctrl+Left", WXK_LEFT, wxMOD_CONTROL},
        {"Home", WXK_HOME, 0},
        {"End", WXK_END, 0},
        {"Ctrl+Home", WXK_HOME, wxMOD_CONTROL},
        {"Ctrl+End", WXK_END, wxMOD_CONTROL},
        {"Page Down", WXK_PAGEDOWN, 0},
        {"Page Up", WXK_PAGEUP, 0},
        {"Down", WXK_DOWN, 0},
        {"Up", WXK_UP, 0},
        {"Shift+Ctrl+Down", WXK_DOWN, wxMOD_CONTROL | wxMOD_SHIFT},
        {"Shift+End", WXK_END, wxMOD_SHIFT},
        {"Shift+Page Down", WXK_PAGEDOWN, wxMOD_SHIFT},
        {"Tab", WXK_TAB, 0},
    };
    // Sends the key to the inner window that holds the cells, where the grid handles its keys. The
    // event is processed before the call returns and needs no keyboard focus, unlike the simulated
    // keys used elsewhere.
    auto press = [](wxGrid& grid, const Key& key) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = key.code;
        down.SetControlDown((key.modifiers & wxMOD_CONTROL) != 0);
        down.SetShiftDown((key.modifiers & wxMOD_SHIFT) != 0);
        down.SetEventObject(grid.GetGridWindow());
        grid.GetGridWindow()->GetEventHandler()->ProcessEvent(down);
    };
    // A count of 0 copies no node and gives a grid without rows; a count of 1 gives the smallest
    // grid that has a cell.
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(count);
        std::vector<kyNd> shown(nodes.begin(), nodes.begin() + count);
        CNodeDataDlg dlg;
        dlg.m_pNodes = &shown;
        dlg.m_pUnit = &unit;
        const int result = RunModal(dlg, [&] {
            wxGrid& grid = *dlg.Grid();
            grid.SetFocus();
            // The keys share one grid, so each starts from the cell where the one before left the
            // cursor. Reordering the list changes what is tested.
            for (const Key& key : keys) {
                SCOPED_TRACE(key.name);
                press(grid, key);
                // Lets events that the key has queued run now, so that a failure is reported under
                // the name of this key.
                Settle();
                EXPECT_EQ(grid.GetNumberRows(), static_cast<int>(count));
                // With no rows there is no row 0 to stand on, so only the one-row table is checked
                // for its cursor.
                if (count == 1) {
                    EXPECT_EQ(grid.GetGridCursorRow(), 0);
                }
            }
            Press(dlg, wxID_CANCEL);
        });
        EXPECT_EQ(result, kyIDCANCEL);
    }
    EXPECT_TRUE(messages.texts.empty());
}

// Delete and Backspace on a number cell that is not being edited empty it: the toolkit's own start of editing
// took one character away, so that a -0.6 became 0.6 or -0. with no word.
TEST_F(DialogsWx, DeleteAndBackspaceEmptyANumberCell)
{
    for (const int code : {WXK_DELETE, WXK_BACK}) {
        SCOPED_TRACE(code);
        std::vector<kyNd> shown(nodes.begin(), nodes.begin() + 1);
        CNodeDataDlg dlg;
        dlg.m_pNodes = &shown;
        dlg.m_pUnit = &unit;
        RunModal(dlg, [&] {
            wxGrid& grid = *dlg.Grid();
            grid.SetFocus();
            grid.SetCellValue(0, 2, "-0.6");
            // The key acts on the cell under the cursor, so the cursor must be on the cell that
            // was just filled.
            grid.SetGridCursor(0, 2);
            wxKeyEvent down(wxEVT_KEY_DOWN);
            down.m_keyCode = code;
            down.SetEventObject(grid.GetGridWindow());
            grid.GetGridWindow()->GetEventHandler()->ProcessEvent(down);
            Settle();
            // Both checks are needed: an open editor could still change the cell later, and an
            // empty text shows that all of "-0.6" went, not one character of it.
            EXPECT_FALSE(grid.IsCellEditControlEnabled());
            EXPECT_EQ(grid.GetCellValue(0, 2), "");
            Press(dlg, wxID_CANCEL);
        });
    }
}
