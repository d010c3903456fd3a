/*
 * Finds and starts the user's calculator or text editor. A path in the profile wins; otherwise the
 * desktop's entries are searched, for text first through the default application lists and then,
 * as for the calculator, by category. The chosen entry's Exec line is split into an argument
 * vector, which goes to the host. Throughout the search an empty vector means "nothing usable
 * here", and the caller goes on to the next candidate.
 */
#include "app/commands/kyToolPrograms.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/shell/kvsCommandIds.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

namespace fs = std::filesystem;

// The same key is read for the path and named in the failure messages, so the user is told the
// setting that is looked up.
const char* profile_key(kyToolProgram tool)
{
    return tool == kyToolProgram::Calculator ? "CalculatorPath" : "TextEditorPath";
}

// An unset variable and an empty one look the same to the callers, which then take their default.
std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Empty parts are skipped: "/a::/b" gives two folders.
std::vector<fs::path> split_dirs(const std::string& list)
{
    std::vector<fs::path> dirs;
    std::stringstream ss(list);
    std::string d;
    while (std::getline(ss, d, ':'))
        if (!d.empty())
            dirs.emplace_back(d);
    return dirs;
}

// The variable's value is taken as it stands; underHome is joined only to HOME. With neither set
// the path is empty, and callers must leave it out rather than append to it, which would give a
// relative path.
fs::path home_or(const char* variable, const char* underHome)
{
    const std::string v = env(variable);
    if (!v.empty())
        return v;
    const std::string home = env("HOME");
    return home.empty() ? fs::path() : fs::path(home) / underHome;
}

// The folders of desktop entries, the user's first.
std::vector<fs::path> application_dirs()
{
    std::vector<fs::path> dirs;
    if (const fs::path user = home_or("XDG_DATA_HOME", ".local/share"); !user.empty())
        dirs.push_back(user / "applications");
    std::string system = env("XDG_DATA_DIRS");
    if (system.empty())
        system = "/usr/local/share:/usr/share";
    for (const fs::path& d : split_dirs(system))
        dirs.push_back(d / "applications");
    return dirs;
}

// The keys of one group of an ini-style file.
std::vector<std::pair<std::string, std::string>> read_group(const fs::path& file, const std::string& group)
{
    // A file that cannot be opened gives no keys, the same as one without the group. Blanks around
    // the equals sign go: "Type = Application" gives "Type" and "Application".
    std::vector<std::pair<std::string, std::string>> keys;
    std::ifstream in(file);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // Any other header closes the group, so the Exec of a further group such as "[Desktop
            // Action new]" is not taken for the entry's own.
            inGroup = line == "[" + group + "]";
            continue;
        }
        const std::size_t eq = line.find('=');
        if (inGroup && eq != std::string::npos) {
            std::string key = line.substr(0, eq);
            while (!key.empty() && key.back() == ' ')
                key.pop_back();
            std::size_t start = eq + 1;
            while (start < line.size() && line[start] == ' ')
                ++start;
            keys.emplace_back(key, line.substr(start));
        }
    }
    return keys;
}

// The first of repeated keys wins; a missing key reads as empty.
std::string value_of(const std::vector<std::pair<std::string, std::string>>& keys, const std::string& key)
{
    for (const auto& [k, v] : keys)
        if (k == key)
            return v;
    return {};
}

// Whole items are compared, so "TextEditor" is found in "Utility;TextEditor;" but not in
// "Utility;MyTextEditor;".
bool list_has(const std::string& list, const std::string& item)
{
    std::stringstream ss(list);
    std::string word;
    while (std::getline(ss, word, ';'))
        if (word == item)
            return true;
    return false;
}

// The argument vector of a desktop entry; empty when it is hidden or runs nothing.
std::vector<std::string> entry_argv(const fs::path& file, bool shownOnly)
{
    // shownOnly is set for the category search, which should not pick an entry kept out of the
    // menus; an entry named as the default may be such a one.
    const auto keys = read_group(file, "Desktop Entry");
    if (value_of(keys, "Hidden") == "true" || (shownOnly && value_of(keys, "NoDisplay") == "true"))
        return {};
    // A terminal program started from a window has no terminal to show it in.
    if (value_of(keys, "Terminal") == "true")
        return {};
    const std::string type = value_of(keys, "Type");
    if (!type.empty() && type != "Application")
        return {};
    return SplitDesktopExec(value_of(keys, "Exec"));
}

std::vector<std::string> entry_named(const std::string& id)
{
    // An id is a plain file name; one with a slash could lead out of the applications folders.
    if (id.empty() || id.find('/') != std::string::npos)
        return {};
    // The first folder that holds the id decides, even if its entry turns out unusable. A user's
    // copy marked Hidden therefore masks the system's entry of that name.
    for (const fs::path& dir : application_dirs()) {
        std::error_code ec;
        if (fs::is_regular_file(dir / id, ec))
            return entry_argv(dir / id, false);
    }
    return {};
}

// The default application for plain text from the mimeapps.list files, in the order the desktop reads them.
std::vector<std::string> text_default()
{
    std::vector<fs::path> lists;
    if (const fs::path user = home_or("XDG_CONFIG_HOME", ".config"); !user.empty())
        lists.push_back(user / "mimeapps.list");
    std::string configDirs = env("XDG_CONFIG_DIRS");
    if (configDirs.empty())
        configDirs = "/etc/xdg";
    for (const fs::path& d : split_dirs(configDirs))
        lists.push_back(d / "mimeapps.list");
    for (const fs::path& d : application_dirs())
        lists.push_back(d / "mimeapps.list");
    // An id without a usable entry is passed over for the next id in the list, and after the last
    // one for the next list.
    for (const fs::path& list : lists) {
        std::stringstream ids(value_of(read_group(list, "Default Applications"), "text/plain"));
        std::string id;
        while (std::getline(ids, id, ';'))
            if (auto argv = entry_named(id); !argv.empty())
                return argv;
    }
    return {};
}

std::vector<std::string> first_of_category(const std::string& category)
{
    for (const fs::path& dir : application_dirs()) {
        std::error_code ec;
        std::vector<fs::path> entries;
        // The error_code forms keep a missing or unreadable folder from throwing; the loop just
        // ends, and entries gathered so far are still tried.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".desktop")
                entries.push_back(it->path());
        // Directory order is unspecified; sorting makes the same program come up each time.
        std::sort(entries.begin(), entries.end());
        for (const fs::path& e : entries)
            if (list_has(value_of(read_group(e, "Desktop Entry"), "Categories"), category))
                if (auto argv = entry_argv(e, true); !argv.empty())
                    return argv;
    }
    return {};
}

} // namespace

// Splits at blanks outside double quotes. For example, "/opt/my app/run" in quotes followed by
// --x=%f 50%% %U gives three words: /opt/my app/run, --x= and 50%.
std::vector<std::string> SplitDesktopExec(const std::string& exec)
{
    std::vector<std::string> words;
    std::string word;
    // inWord tells an empty quoted word, which is kept as an argument, from a mere run of blanks;
    // dropped marks that a field code was removed from the word.
    bool inWord = false, quoted = false, dropped = false;
    auto finish = [&] {
        // A word that was only a field code stands for files the tool is not given.
        if (inWord && !(dropped && word.empty()))
            words.push_back(word);
        word.clear();
        inWord = quoted = dropped = false;
    };
    // The quoted state is tested first, so blanks and percent signs inside quotes are ordinary
    // characters. A backslash escapes only there.
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < exec.size())
                word += exec[++i];
            else
                word += c;
        } else if (c == ' ' || c == '\t') {
            finish();
        } else if (c == '"') {
            inWord = quoted = true;
        } else if (c == '%' && i + 1 < exec.size()) {
            inWord = true;
            // The index moves past the code letter, so it does not end up in the word. A lone
            // percent sign at the end of the line has no letter and is kept as text.
            if (exec[++i] == '%')
                word += '%';
            else
                dropped = true;
        } else {
            inWord = true;
            word += c;
        }
    }
    // The last word has no blank after it to end it.
    finish();
    return words;
}

std::vector<std::string> DesktopToolArgv(kyToolProgram tool)
{
    if (tool == kyToolProgram::TextEditor) {
        if (auto argv = text_default(); !argv.empty())
            return argv;
        return first_of_category("TextEditor");
    }
    return first_of_category("Calculator");
}

std::vector<std::string> ToolProgramArgv(kyToolProgram tool, kyHost& host)
{
    // A path of nothing but blanks or tabs counts as not set.
    const std::string path = host.GetProfileString("Preferences", profile_key(tool), "");
    // The configured path is one program, whatever blanks or shell characters it holds.
    if (path.find_first_not_of(" \t") != std::string::npos)
        return {path};
    return DesktopToolArgv(tool);
}

bool StartToolProgram(kyToolProgram tool, kyHost& host)
{
    const std::vector<std::string> argv = ToolProgramArgv(tool, host);
    // The host is asked only when there is a program to start. The message below again depends on
    // argv being empty, and argv[0] is read only when it is not.
    if (!argv.empty() && host.StartProgram(argv))
        return true;
    const char* what = tool == kyToolProgram::Calculator ? "calculator" : "text editor";
    const std::string text =
        argv.empty() ? kyFormat("No %s was found on this desktop.\nName one under \"Preferences\"/\"%s\" in the "
                                "program's settings.",
                                what, profile_key(tool))
                     : kyFormat("The %s %s could not be started.\nCheck \"Preferences\"/\"%s\" in the program's "
                                "settings.",
                                what, argv[0].c_str(), profile_key(tool));
    host.MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
    return false;
}

// The commands ignore the returned result because StartToolProgram has already told the user of a
// failure. GetHost() is called when a command runs, not when it is registered.
void AddToolProgramCommands(kyCommandRegistry& commands)
{
    commands.Add(kvsCmd::ID_calculator,
                 {[](CMainDoc&) { StartToolProgram(kyToolProgram::Calculator, GetHost()); }, {}});
    commands.Add(kvsCmd::ID_texteditor,
                 {[](CMainDoc&) { StartToolProgram(kyToolProgram::TextEditor, GetHost()); }, {}});
}
