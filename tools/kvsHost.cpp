#include "tools/kvsHost.h"

#include <cstdlib>
#include <iostream>
#include <system_error>

bool kyHost::AskYesNo(const std::string& question, bool nonInteractiveYes)
{
    // Goes through the virtual MessageBox, so a host that overrides that one call also decides
    // these questions. Any answer but kyIDYES counts as no.
    return MessageBox(question, "", kyMB_YESNO, kyMB_ICONQUESTION, nonInteractiveYes ? kyIDYES : kyIDNO) == kyIDYES;
}

bool kyHost::StartProgram(const std::vector<std::string>&)
{
    return false;
}

bool kyHost::OpenWithDefaultApplication(const std::string&)
{
    return false;
}

int kyHeadlessHost::MessageBox(const std::string& text, const std::string& caption, int, int, int nonInteractive)
{
    if (!caption.empty())
        std::cerr << caption << ": ";
    std::cerr << text << std::endl;
    return nonInteractive;
}

std::string kyHeadlessHost::GetProfileString(const std::string& section, const std::string& key, const std::string& def)
{
    const auto it = m_Profile.find(section + "/" + key);
    return it == m_Profile.end() ? def : it->second;
}

int kyHeadlessHost::GetProfileInt(const std::string& section, const std::string& key, int def)
{
    const auto it = m_Profile.find(section + "/" + key);
    if (it == m_Profile.end())
        return def;
    char* end = nullptr;
    // Takes the leading number, so "12px" gives 12. Text without one leaves end at the start, and
    // the default is returned instead of 0.
    const long v = std::strtol(it->second.c_str(), &end, 10);
    return end == it->second.c_str() ? def : static_cast<int>(v);
}

void kyHeadlessHost::WriteProfileString(const std::string& section, const std::string& key, const std::string& value)
{
    m_Profile[section + "/" + key] = value;
}

void kyHeadlessHost::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    // Stored as text in the same map, so GetProfileString can read the number back and
    // GetProfileInt parses it again.
    m_Profile[section + "/" + key] = std::to_string(value);
}

std::filesystem::path kyHeadlessHost::ProgramDataFolder()
{
    // Installed layout: bin/ostrel and share/ostrel/; build tree: the data files are copied beside the program.
    const std::filesystem::path exe = GetProgramFolder();
    std::error_code ec;
    // exe is already the folder of the program, so its parent is the level above bin: /usr/bin
    // leads to /usr/share/ostrel.
    const std::filesystem::path installed = exe.parent_path() / "share" / "ostrel";
    // With the error code a missing or unreadable folder reads as false instead of throwing, and
    // the program's own folder is used.
    if (std::filesystem::is_directory(installed, ec))
        return installed;
    return exe;
}

std::filesystem::path kyHeadlessHost::UserDataFolder()
{
    // Only an absolute path counts; an empty or relative value falls through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "ostrel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "ostrel";
    return std::filesystem::temp_directory_path() / "ostrel";
}

std::filesystem::path kyHost::UserCacheFolder()
{
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "ostrel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "ostrel";
    // The different name keeps scratch files apart from the data folder, which may fall back to
    // the same temporary directory.
    return std::filesystem::temp_directory_path() / "ostrel-cache";
}

int kyRecordingHost::MessageBox(const std::string& text, const std::string& caption, int buttons, int icon,
                                int nonInteractive)
{
    int answer = nonInteractive;
    if (!answers.empty()) {
        // Scripted answers are used up in order, one for each box, AskYesNo included. They are not
        // compared with the buttons offered.
        answer = answers.front();
        answers.pop_front();
    }
    messages.push_back({text, caption, buttons, icon, answer});
    return answer;
}

void kyRecordingHost::ListMessage(const std::string& message, const std::string& status)
{
    if (solverWindow)
        rows.push_back({message, status});
}

void kyRecordingHost::ListMessage0(const std::string& message, const std::string& status)
{
    // Without a row there is nothing to overwrite, and back() on an empty vector is undefined, so
    // the message is dropped.
    if (solverWindow && !rows.empty())
        rows.back() = {message, status};
}

void kyRecordingHost::StatusMessage(const std::string& text)
{
    if (solverWindow)
        statuses.push_back(text);
}

bool kyRecordingHost::PollEscape()
{
    if (escapePresses <= 0)
        return false;
    // Each true uses up one press: escapePresses = 2 gives true, true, then false.
    --escapePresses;
    return true;
}

bool kyRecordingHost::StartProgram(const std::vector<std::string>& argv)
{
    programs.push_back(argv);
    return launchSucceeds;
}

bool kyRecordingHost::OpenWithDefaultApplication(const std::string& path)
{
    defaultOpens.push_back(path);
    return launchSucceeds;
}

std::filesystem::path kyRecordingHost::ProgramDataFolder()
{
    // The qualified name bypasses virtual dispatch; a plain call would come back here without end.
    return programData.empty() ? kyHeadlessHost::ProgramDataFolder() : programData;
}

std::filesystem::path kyRecordingHost::UserDataFolder()
{
    return userData.empty() ? kyHeadlessHost::UserDataFolder() : userData;
}

std::filesystem::path kyRecordingHost::UserCacheFolder()
{
    return userCache.empty() ? kyHost::UserCacheFolder() : userCache;
}

namespace {

// Returns the pointer by reference, so that SetHost and kyScopedHost can assign through it.
kyHost*& installed_host()
{
    static kyHost* host = nullptr;
    return host;
}

kyHeadlessHost& headless_host()
{
    static kyHeadlessHost host;
    return host;
}

} // namespace

kyHost& GetHost()
{
    kyHost* h = installed_host();
    return h ? *h : headless_host();
}

void SetHost(kyHost* host)
{
    installed_host() = host;
}

// Saves the raw pointer, not GetHost(), so a null comes back as null. The initializer runs before
// the body replaces the pointer.
kyScopedHost::kyScopedHost(kyHost& host) : m_pPrevious(installed_host())
{
    installed_host() = &host;
}

kyScopedHost::~kyScopedHost()
{
    // Nested objects must end in reverse order of creation, as locals do; otherwise an earlier
    // host is put back too soon.
    installed_host() = m_pPrevious;
}

std::filesystem::path GetProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the working directory stands in; should that fail too, the path
    // is empty.
    if (ec)
        return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path FindDataFile(const std::string& fileName)
{
    kyHost& host = GetHost();
    std::error_code ec;
    const std::filesystem::path user = host.UserDataFolder() / fileName;
    if (std::filesystem::exists(user, ec))
        return user;
    // Returned without a check that it exists, so the caller must expect opening it to fail.
    return host.ProgramDataFolder() / fileName;
}
