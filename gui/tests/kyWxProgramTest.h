// A test of the whole program on a display of its own: its messages, the dialogs' and the host's, answered
// OK and kept, its settings and data in the test's own folder, and every model closed unsaved at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "dialogs/wx/kyWxDialogPort.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/kyWxHost.h"
#include "testsupport/kyTestFolder.h"

// A model of the source tree's examples/: under the folder ctest names, or run by hand without it, under the
// tree the tests were built from.
inline std::filesystem::path kyExampleModel(const char* name)
{
    const char* source = std::getenv("OSTREL_SOURCE_DIR");
    return std::filesystem::path(source && *source ? source : OSTREL_SOURCE_DIR) / "examples" / name;
}

struct kyWxProgramTest : testing::Test {
    kyTestFolder folder;
    CMainApp& app = wxGetApp();
    std::vector<std::string> messages;

    void SetUp() override
    {
        const auto answer = [this](const std::string& text, int) {
            messages.push_back(text);
            return int(kyIDOK);
        };
        kyWxDialogPort::s_TestMessages = answer;
        kyWxHost::s_TestMessages = answer;
        // The desktop's colour chooser runs a loop of its own that no test could end: it is cancelled.
        kyWxDialogPort::s_TestColors = [](std::uint32_t) { return std::optional<std::uint32_t>(); };
        setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    }
    void TearDown() override
    {
        kyWxDialogPort::s_TestMessages = nullptr;
        kyWxHost::s_TestMessages = nullptr;
        kyWxDialogPort::s_TestColors = nullptr;
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                m->Model().SetModifiedFlag(false);
        app.ShutDown();
    }
    // The menu command through the frame; `drive` gets the dialog it opened, inside its modal loop. A dialog
    // still open after ten seconds is cancelled, so that no test waits for a hand.
    template <typename Dialog> bool RunCommand(int id, std::function<void(Dialog&)> drive)
    {
        bool reached = false;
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
                    reached = true;
                    drive(*d);
                }
        });
        wxCommandEvent e(wxEVT_MENU, WxIdOf(id));
        app.Frame()->ProcessWindowEvent(e);
        return reached;
    }
};

// Once the command's modal dialog of type Dialog is up, presses its button `id`.
template <typename Dialog> void PressInDialog(int id, bool& found)
{
    wxTheApp->CallAfter([id, &found] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dlg = dynamic_cast<Dialog*>(w); dlg && dlg->IsModal()) {
                found = true;
                wxWindow* button = dlg->Control(id);
                wxCommandEvent click(wxEVT_BUTTON, button->GetId());
                click.SetEventObject(button);
                button->GetEventHandler()->ProcessEvent(click);
                return;
            }
        ADD_FAILURE() << "no dialog open";
    });
}
