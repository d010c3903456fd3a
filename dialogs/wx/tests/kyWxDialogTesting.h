// Steps the wx dialog tests share: answering message boxes, letting the toolkit settle, running a modal dialog
// with a body and a guard, pressing a button, and pictures when OSTREL_SCREENSHOTS names a folder.
#pragma once

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "dialogs/wx/kyWxDialogPort.h"

extern char** environ;

namespace kyWxDialogTesting {

// Records every message and answers Yes to questions, OK to the rest.
struct Answers {
    std::vector<std::string> texts;
    Answers()
    {
        kyWxDialogPort::s_TestMessages = [this](const std::string& text, int buttons) {
            texts.push_back(text);
            return buttons == kyMB_YESNO ? int(kyIDYES) : int(kyIDOK);
        };
    }
    ~Answers() { kyWxDialogPort::s_TestMessages = nullptr; }
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;
};

inline void Settle()
{
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
}

// The folder comes from the environment, so the picture is taken without a shell.
inline void Screenshot(const char* name)
{
    const char* folder = std::getenv("OSTREL_SCREENSHOTS");
    if (!folder)
        return;
    Settle();
    std::string file = std::string(folder) + "/" + name + ".png";
    std::string program = "import", window = "-window", root = "root";
    char* argv[] = {program.data(), window.data(), root.data(), file.data(), nullptr};
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, "import", nullptr, nullptr, argv, environ) == 0)
        waitpid(pid, &status, 0);
    EXPECT_EQ(status, 0) << "import did not take " << file;
}

template <typename Dialog> int RunModal(Dialog& dialog, std::function<void()> body)
{
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ADD_FAILURE() << "the dialog did not end: " << dialog.GetTitle().utf8_string();
        dialog.EndModal(-1);
    });
    guard.StartOnce(10000);
    dialog.CallAfter([body] {
        Settle();
        body();
    });
    return dialog.DoModal();
}

inline void Click(wxWindow* button)
{
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

} // namespace kyWxDialogTesting
