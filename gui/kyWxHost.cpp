#include "kyWxHost.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "kvsStartup.h"

namespace {

wxString key_path(const std::string& section, const std::string& key)
{
    return "/" + wxString::FromUTF8(section) + "/" + wxString::FromUTF8(key);
}

} // namespace

int kyWxHost::MessageBox(const std::string& text, const std::string& caption, int buttons, int icon, int)
{
    long style = 0;
    switch (buttons) {
    case kyMB_OKCANCEL:
        style = wxOK | wxCANCEL;
        break;
    case kyMB_YESNOCANCEL:
        style = wxYES_NO | wxCANCEL;
        break;
    case kyMB_YESNO:
        style = wxYES_NO;
        break;
    default:
        style = wxOK;
        break;
    }
    switch (MessageBoxIcon(buttons, icon) & 0xF0) {
    case kyMB_ICONERROR:
        style |= wxICON_ERROR;
        break;
    case kyMB_ICONQUESTION:
        style |= wxICON_QUESTION;
        break;
    case kyMB_ICONWARNING:
        style |= wxICON_WARNING;
        break;
    case kyMB_ICONINFORMATION:
        style |= wxICON_INFORMATION;
        break;
    default:
        break;
    }
    (void)caption; // every box of the program bears its name
    wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    wxMessageDialog box(owner, wxString::FromUTF8(text), "Ostrel", style);
    switch (box.ShowModal()) {
    case wxID_OK:
        return kyIDOK;
    case wxID_YES:
        return kyIDYES;
    case wxID_NO:
        return kyIDNO;
    default:
        return kyIDCANCEL;
    }
}

bool kyWxHost::PollEscape()
{
    // Repaint now and then; user input waits, so no command reaches the document in the middle of a run.
    if ((++m_nPolls & 0x3F) == 0 && wxTheApp)
        wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_UI);
    return wxGetKeyState(WXK_ESCAPE);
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
