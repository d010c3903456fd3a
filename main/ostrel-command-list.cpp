// Developer tool: writes the command table out as the typed-command list of the user's manual (between its
// marker lines), each word beside the menu items that carry its command, and as the alias file beside the
// program, so that neither is kept by hand. It starts the interactive program's main frame to read its
// menus, so it needs a display:
//   xvfb-run -a ostrel-command-list docs/manual/09-keyboard-and-commands.md data/cmds.txt
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/menu.h>

#include "app/shell/kvsCommandTable.h"
#include "gui/CMainApp.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"

namespace {

constexpr const char* kBegin = "<!-- command list: made from the command table by ostrel-command-list -->";
constexpr const char* kEnd = "<!-- end of command list -->";
constexpr const char* kNoMenu = "Other: the view's right-button menu, toolbar buttons, typed only";

int Fail(const std::string& message)
{
    std::cerr << "ostrel-command-list: " << message << '\n';
    return 1;
}

struct MenuPlace {
    std::string top;  // the menu bar's menu
    std::string path; // "File > Save As...", with the key when the item shows one
};

std::string Plain(const wxString& label)
{
    // Mnemonics go; a doubled ampersand is a real one.
    std::string text = wxMenuItem::GetLabelText(label).utf8_string();
    const wxString accel = label.AfterFirst('\t');
    if (!accel.empty())
        text += " (" + accel.utf8_string() + ")";
    return text;
}

void Walk(wxMenu* menu, const std::string& top, const std::string& path, std::map<int, std::vector<MenuPlace>>& places)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        const std::string here = path + " > " + Plain(item->GetItemLabel());
        if (item->GetSubMenu()) {
            Walk(item->GetSubMenu(), top, here, places);
            continue;
        }
        if (const int id = CommandIdOf(item->GetId()))
            places[id].push_back({top, here});
    }
}

std::string Cell(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '|' || c == '*' || c == '_' || c == '\\' || c == '`')
            out += '\\';
        out += c;
    }
    return out;
}

// One table a menu of the menu bar, in the bar's order; each row under the first menu that carries it.
std::string ManualList(const std::vector<std::string>& menus, const std::map<int, std::vector<MenuPlace>>& places)
{
    std::map<std::string, std::vector<std::string>> rows;
    for (const CommandEntry& entry : g_CommandTable) {
        std::string top = kNoMenu, where;
        if (const auto it = places.find(entry.m_nID); it != places.end()) {
            top = it->second.front().top;
            for (const MenuPlace& place : it->second)
                where += (where.empty() ? "" : "; ") + place.path;
        }
        const std::string alias = entry.m_strAlias == entry.m_strName ? "" : "`" + entry.m_strAlias + "`";
        rows[top].push_back("| `" + entry.m_strName + "` | " + alias + " | " + Cell(where) + " |");
    }
    std::ostringstream out;
    std::vector<std::string> order = menus;
    order.push_back(kNoMenu);
    for (const std::string& menu : order) {
        const auto it = rows.find(menu);
        if (it == rows.end())
            continue;
        out << "### " << menu << "\n\n| word | short form | menu item |\n|---|---|---|\n";
        for (const std::string& row : it->second)
            out << row << '\n';
        out << '\n';
    }
    return out.str();
}

std::string AliasFile()
{
    // No line but the aliases may hold a per cent sign: the command pane reads every such line as an alias.
    std::ostringstream out;
    out << "Ostrel typed commands: the short form, the sign of per cent, the command word.\n"
           "The Command Window takes either. Change a short form here to give the command another one;\n"
           "a short form that another command already has is ignored. Lines without the sign are notes.\n\n";
    for (const CommandEntry& entry : g_CommandTable)
        out << entry.m_strAlias << " % " << entry.m_strName << '\n';
    return out.str();
}

bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: ostrel-command-list chapter.md cmds.txt");
    // The program's start-up moves into its data folder.
    const std::string chapterPath = std::filesystem::absolute(argv[1]).string();
    const std::string aliasPath = std::filesystem::absolute(argv[2]).string();
    std::string chapter;
    if (!ReadFile(chapterPath, chapter))
        return Fail("cannot read " + chapterPath);
    const std::size_t begin = chapter.find(kBegin), end = chapter.find(kEnd);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return Fail(chapterPath + " has no marker lines " + kBegin + " and " + kEnd);

    wxApp::SetInstance(new CMainApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
        return Fail("no display (run it under xvfb-run -a)");
    std::vector<std::string> menus;
    std::map<int, std::vector<MenuPlace>> places;
    {
        CMainApp& app = wxGetApp();
        if (!app.StartUp({}, false))
            return Fail("the main frame did not start");
        wxMenuBar* bar = app.Frame()->GetMenuBar();
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
            const std::string top = wxMenuItem::GetLabelText(bar->GetMenuLabel(i)).utf8_string();
            menus.push_back(top);
            Walk(bar->GetMenu(i), top, top, places);
        }
        app.ShutDown();
    }
    wxEntryCleanup();

    const std::size_t from = begin + std::string(kBegin).size();
    chapter.replace(from, end - from, "\n\n" + ManualList(menus, places));
    if (!WriteFile(chapterPath, chapter))
        return Fail("cannot write " + chapterPath);
    if (!WriteFile(aliasPath, AliasFile()))
        return Fail("cannot write " + aliasPath);
    return 0;
}
