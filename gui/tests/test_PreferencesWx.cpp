// Settings > Preferences and Help > About from the main frame, on a display of their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "app/shell/kvsCommandIds.h"
#include "app/shell/kvsVersion.h"
#include "dialogs/wx/CFormDialogs.h"
#include "gui/CMainApp.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

// Sends menu commands to the main frame, works the dialogs they open, and then checks the profile,
// the working folder and the backup timer. RunCommand queues its callback before it sends the
// command, because a modal dialog holds the call until it ends; the queued call then runs in the
// dialog's own event loop. The callback therefore has to end the dialog itself, with PressOK or
// EndModal.
struct PreferencesWx : kyWxProgramTest {
    // Runs the menu command; `drive` gets the dialog it opened, inside the dialog's modal loop.
    template <typename Dialog> void RunCommand(int wxId, std::function<void(Dialog&)> drive)
    {
        bool reached = false;
        // If the callback leaves a modal dialog open, this timer cancels it after 10000 ms, so the
        // run goes on instead of hanging.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                    d->EndModal(wxID_CANCEL);
        });
        guard.StartOnce(10000);
        app.Frame()->CallAfter([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<Dialog*>(w); d && d->IsModal()) {
                    // Set before `drive`, since a failed ASSERT there only leaves the callback and
                    // must not also count as a dialog that never opened.
                    reached = true;
                    drive(*d);
                }
        });
        wxCommandEvent e(wxEVT_MENU, wxId);
        app.Frame()->ProcessWindowEvent(e);
        EXPECT_TRUE(reached) << "the dialog did not open";
    }
};

} // namespace

TEST_F(PreferencesWx, OkStoresTheProfileAndRestartsTheBackupTimer)
{
    ASSERT_TRUE(app.StartUp({}, false));
    const auto models = folder.path() / "models";
    std::filesystem::create_directories(models);
    RunCommand<CPreferencesDlg>(WxIdOf(kvsCmd::ID_preference), [&](CPreferencesDlg& dlg) {
        dlg.WriteControls({{3380, "25"}, {1339, models.string()}, {3381, "2"}});
        // A refused OK leaves the dialog open with its entries, so the second WriteControls
        // corrects only 3381.
        EXPECT_FALSE(dlg.PressOK()) << "two frames are refused";
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Please enter an integer between 3 and 100.");
        dlg.WriteControls({{3381, "12"}});
        EXPECT_TRUE(dlg.PressOK());
    });
    kyHost& host = GetHost();
    EXPECT_EQ(host.GetProfileInt("Preferences", "AutoSave", 0), 25);
    EXPECT_EQ(host.GetProfileInt("Preferences", "AnimationFrames", 0), 12);
    EXPECT_EQ(host.GetProfileString("Preferences", "Data Folder", ""), models.string());
    EXPECT_EQ(std::filesystem::current_path(), models);
    EXPECT_EQ(app.FileDialogFolder(), models.string()) << "the file dialogs of the unnamed model start there";
    EXPECT_TRUE(app.Frame()->AutoSaveTimer().IsRunning());
    // The profile holds minutes and the timer takes milliseconds: 25 * 60000 = 1500000.
    EXPECT_EQ(app.Frame()->AutoSaveTimer().GetInterval(), 25 * 60000);
}

TEST_F(PreferencesWx, CancelChangesNothing)
{
    ASSERT_TRUE(app.StartUp({}, false));
    RunCommand<CPreferencesDlg>(WxIdOf(kvsCmd::ID_preference), [&](CPreferencesDlg& dlg) {
        dlg.WriteControls({{3380, "30"}});
        dlg.EndModal(wxID_CANCEL);
    });
    // The default of -1 comes back only if nothing was stored, neither the 30 typed nor another
    // value.
    EXPECT_EQ(GetHost().GetProfileInt("Preferences", "AutoSave", -1), -1);
    EXPECT_FALSE(app.Frame()->AutoSaveTimer().IsRunning());
}

TEST_F(PreferencesWx, AboutNamesTheVersion)
{
    ASSERT_TRUE(app.StartUp({}, false));
    RunCommand<CAboutDlg>(wxID_ABOUT, [&](CAboutDlg& dlg) {
        EXPECT_EQ(dlg.m_strVersion, "Ostrel  " + OstrelVersionText());
        EXPECT_NE(dlg.m_strDisplay.find("Display: "), std::string::npos);
        EXPECT_TRUE(dlg.PressOK());
    });
}
