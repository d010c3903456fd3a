#include "gui/kyWxHost.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "app/shell/kvsStartup.h"
#include "dialogs/wx/kyWxDialogPort.h"

namespace {

wxString key_path(const std::string& section, const std::string& key)
{
    return "/" + wxString::FromUTF8(section) + "/" + wxString::FromUTF8(key);
}

} // namespace

std::function<int(const std::string& text, int buttons)> kyWxHost::s_TestMessages;
std::function<void()> kyWxHost::s_TestPoll;

int kyWxHost::MessageBox(const std::string& text, const std::string& caption, int buttons, int icon, int)
{
    if (s_TestMessages)
        return s_TestMessages(text, buttons);
    (void)caption; // every box of the program bears its name
    wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    return WxMessageBox(owner, text, buttons, MessageBoxIcon(buttons, icon));
}

bool kyWxHost::PollEscape()
{
    // Repaint at the first poll of a run and now and then after; user input waits, so no command reaches
    // the document in the middle of a run, and no window needs disabling for it (a disabled window paints
    // grey). Escape is read from the keyboard, or from the solver window.
    if ((m_nPolls++ & 0x3F) == 0) {
        if (m_pSolver)
            m_pSolver->SetRunning(true);
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_UI);
        if (m_pSolver)
            m_pSolver->SetRunning(false);
    }
    if (s_TestPoll)
        s_TestPoll();
    const bool window = m_pSolver && m_pSolver->TakeEscape();
    return window || wxGetKeyState(WXK_ESCAPE);
}

void kyWxHost::ClearSolverWindow()
{
    if (!m_pSolver) {
        wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        m_pSolver = new CSolverDlg(owner);
    }
    m_Rows.Clear();
    m_nPolls = 0;
    m_pSolver->TakeEscape(); // an Escape of the last run is not this one's
    m_pSolver->ShowModel(m_Rows);
    m_pSolver->CentreOnScreen();
    m_pSolver->Show();
    m_pSolver->Raise();
    m_pSolver->Update();
}

void kyWxHost::HideSolverWindow()
{
    if (m_pSolver)
        m_pSolver->Hide();
}

void kyWxHost::EndSolverRun()
{
    m_Rows.EndRun();
    ShowRows();
}

void kyWxHost::ShowRows()
{
    if (m_pSolver)
        m_pSolver->ShowModel(m_Rows);
}

void kyWxHost::ListMessage(const std::string& message, const std::string& status)
{
    m_Rows.Append(message, status);
    ShowRows();
}

void kyWxHost::ListMessage0(const std::string& message, const std::string& status)
{
    m_Rows.ReplaceLast(message, status);
    ShowRows();
}

void kyWxHost::StatusMessage(const std::string& text)
{
    m_Rows.SetStatus(text);
    ShowRows();
}

void kyWxHost::OpenProgressWindow()
{
    if (m_pProgress)
        m_pProgress->Destroy();
    wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    m_pProgress = new CProgressDlg(owner);
    m_pProgress->CentreOnScreen();
    m_Filter.Reset();
}

void kyWxHost::CloseProgressWindow()
{
    if (m_pProgress)
        m_pProgress->Destroy();
    m_pProgress = nullptr;
    if (m_pSolver && m_pSolver->IsShown())
        m_pSolver->Raise();
}

void kyWxHost::ShowPercent(int percent)
{
    // A call queued before the window closed finds none.
    if (m_pProgress)
        m_pProgress->ShowPercent(percent);
}

void kyWxHost::FactorizationStarted()
{
    m_Filter.Reset();
    if (wxThread::IsMain())
        ShowPercent(0);
    else if (wxTheApp)
        wxTheApp->CallAfter([this] { ShowPercent(0); });
}

void kyWxHost::FactorizationProgress(int percent)
{
    const int shown = m_Filter.Accept(percent);
    if (shown < 0)
        return;
    if (wxThread::IsMain())
        ShowPercent(shown);
    else if (wxTheApp)
        wxTheApp->CallAfter([this, shown] { ShowPercent(shown); });
}

std::string kyWxHost::GetProfileString(const std::string& section, const std::string& key, const std::string& def)
{
    if (!m_pConfig)
        return def;
    wxString value;
    if (!m_pConfig->Read(key_path(section, key), &value))
        return def;
    return value.utf8_string();
}

int kyWxHost::GetProfileInt(const std::string& section, const std::string& key, int def)
{
    if (!m_pConfig)
        return def;
    long value = def;
    if (!m_pConfig->Read(key_path(section, key), &value))
        return def;
    return static_cast<int>(value);
}

void kyWxHost::WriteProfileString(const std::string& section, const std::string& key, const std::string& value)
{
    if (m_pConfig) {
        m_pConfig->Write(key_path(section, key), wxString::FromUTF8(value));
        m_pConfig->Flush();
    }
}

void kyWxHost::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    if (m_pConfig) {
        m_pConfig->Write(key_path(section, key), static_cast<long>(value));
        m_pConfig->Flush();
    }
}

bool kyWxHost::StartProgram(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv[0].empty())
        return false;
    // One element, one argument: no shell sees the path.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    // The program lives on its own; its end is collected so that it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool kyWxHost::OpenWithDefaultApplication(const std::string& path)
{
    return wxLaunchDefaultApplication(wxString::FromUTF8(path));
}
