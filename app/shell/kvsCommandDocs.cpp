/*
 * Turns the command rows and the typed-command table into three texts, each returned as a string;
 * no file is read or written here. The identifiers' header walks CommandRows(), so it also covers
 * commands that cannot be typed, while the alias file and the manual walk g_CommandTable. The
 * manual joins the two by identifier to find each word's menu places. Output order comes from the
 * rows and the table, so the same rows give the same bytes, which a comparison with the kept
 * copies needs.
 */
#include "app/shell/kvsCommandDocs.h"

#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/shell/kvsCommandRows.h"

namespace {

// Both markers are searched for byte for byte, so a chapter must carry exactly this wording.
constexpr std::string_view kBegin = "<!-- command list: made from the command rows by ostrel-command-list -->";
constexpr std::string_view kEnd = "<!-- end of command list -->";
constexpr const char* kNoMenu = "Other: the view's right-button menu, toolbar buttons, typed only";

// "z.5x" -> "z_point_5x", "+x" -> "plus_x", "qm&v" -> "qm_and_v", "pmx-" -> "pmx_minus".
std::string IdentifierName(std::string_view word)
{
    // There is at least one part from the start, so back() is valid even on the first character.
    // For "z.5x" the parts grow from "z" to "z", "point", "" and end as "z", "point", "5x".
    std::vector<std::string> parts(1);
    for (char c : word) {
        const char* spelled = c == '.' ? "point" : c == '+' ? "plus" : c == '-' ? "minus" : c == '&' ? "and" : nullptr;
        if (!spelled) {
            parts.back() += c;
            continue;
        }
        // An empty last part means the word starts with a sign or two signs are adjacent; the
        // spelling fills it. "+x" thus becomes "plus", "x".
        if (parts.back().empty())
            parts.back() = spelled;
        else
            parts.push_back(spelled);
        parts.emplace_back();
    }
    std::string name;
    // A closing sign leaves an empty part behind, as in "pmx-"; skipping it avoids a trailing
    // underscore.
    for (const std::string& part : parts)
        if (!part.empty())
            name += (name.empty() ? "" : "_") + part;
    return "ID_" + name;
}

std::string GroupOf(const kyCommandRow& row)
{
    // Only the top menu counts, so the items of a submenu share the group of the menu above it.
    return row.menu ? PlainMenuText(TopMenuOf(row.menu)) : "No menu item";
}

std::string Cell(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // These characters have a meaning in Markdown; an unescaped '|' would end the table cell
        // early.
        if (c == '|' || c == '*' || c == '_' || c == '\\' || c == '`')
            out += '\\';
        out += c;
    }
    return out;
}

// "File > Save As... (Ctrl+S)".
std::string Place(const kyCommandRow& row)
{
    std::string place;
    std::string_view menu = row.menu;
    // Each turn strips the mnemonics from one level and drops it with its three-character
    // separator: "&File > &Batch Run" gives "File > " and leaves "&Batch Run" for the line after
    // the loop. The row must have both menu and text, which ManualCommandList checks before it
    // stores one.
    for (std::size_t at; (at = menu.find(" > ")) != std::string_view::npos; menu.remove_prefix(at + 3))
        place += PlainMenuText(menu.substr(0, at)) + " > ";
    place += PlainMenuText(menu) + " > " + PlainMenuText(row.text);
    if (row.key)
        place += std::string(" (") + row.key + ")";
    return place;
}

} // namespace

std::string CommandIdsHeader()
{
    std::ostringstream out;
    out << "// Made from the command rows (kvsCommandRows.cpp) by ostrel-command-list: edit the rows, not this file.\n"
           "// Each command's identifier, named after its typed word (characters that cannot stand in a name are\n"
           "// spelled out: \"z.5x\" is ID_z_point_5x, \"+x\" ID_plus_x, \"qm&v\" ID_qm_and_v) or, without one, after\n"
           "// its name.\n"
           "#pragma once\n\nnamespace kvsCmd {\n";
    std::string group;
    for (const kyCommandRow& row : CommandRows()) {
        if (!DeclaresCommand(row))
            continue;
        // A heading is written only when the group differs from the row before, so rows of one
        // group must stand together to share a single heading.
        if (const std::string here = GroupOf(row); here != group) {
            out << "\n// " << here << '\n';
            group = here;
        }
        // A declaring row needs a word or a name, because a string_view cannot be made from a null
        // pointer.
        out << "inline constexpr int " << IdentifierName(row.word ? row.word : row.name) << " = " << row.id << ";\n";
    }
    out << "\n} // namespace kvsCmd\n";
    return out.str();
}

std::string CommandAliasFile()
{
    // No line but the aliases may hold a per cent sign: the command pane reads every such line as an alias.
    std::ostringstream out;
    out << "Ostrel typed commands: the short form, the sign of per cent, the command word.\n"
           "The Command Window takes either. Change a short form here to give the command another one;\n"
           "a short form that another command already has is ignored. Lines without the sign are notes.\n\n";
    // A command without a short form still gets a line, with its word on both sides, which the
    // user can then edit.
    for (const CommandEntry& entry : g_CommandTable)
        out << entry.m_strAlias << " % " << entry.m_strName << '\n';
    return out.str();
}

std::string ManualCommandList()
{
    // Further places of a command are collected under the same identifier, in row order, so the
    // declaring row's place comes first when it has one.
    std::map<int, std::vector<const kyCommandRow*>> places;
    std::vector<std::string> menus;
    for (const kyCommandRow& row : CommandRows()) {
        if (!row.id || !row.menu || !row.text)
            continue;
        places[row.id].push_back(&row);
        const std::string top = PlainMenuText(TopMenuOf(row.menu));
        bool known = false;
        // The linear search keeps the menus in order of first appearance, which a sorted set would
        // lose.
        for (const std::string& m : menus)
            known = known || m == top;
        if (!known)
            menus.push_back(top);
    }
    // The menu bar's menus first, then the toolbar's drop-down menus.
    std::vector<std::string> order;
    // Two passes over the same list split it without disturbing the order inside either half.
    for (int dropDowns = 0; dropDowns < 2; ++dropDowns)
        for (const std::string& m : menus)
            if (IsDropDownMenu(m) == (dropDowns == 1))
                order.push_back(m);
    order.push_back(kNoMenu);

    std::map<std::string, std::vector<std::string>> tables;
    for (const CommandEntry& entry : g_CommandTable) {
        std::string top = kNoMenu, where;
        // The first place decides which table the word goes into, while the cell lists them all,
        // joined by "; ". A word with no place keeps kNoMenu and an empty cell.
        if (const auto it = places.find(entry.m_nID); it != places.end()) {
            top = PlainMenuText(TopMenuOf(it->second.front()->menu));
            for (const kyCommandRow* place : it->second)
                where += (where.empty() ? "" : "; ") + Place(*place);
        }
        const std::string alias = entry.m_strAlias == entry.m_strName ? "" : "`" + entry.m_strAlias + "`";
        // Word and alias stand in backticks, where a Markdown backslash would show as text, so
        // only the menu place goes through Cell.
        tables[top].push_back("| `" + entry.m_strName + "` | " + alias + " | " + Cell(where) + " |");
    }
    std::ostringstream out;
    for (const std::string& menu : order) {
        const auto it = tables.find(menu);
        // A menu whose commands are all untyped gets no heading.
        if (it == tables.end())
            continue;
        out << "### " << menu << (IsDropDownMenu(menu) ? " (View toolbar)" : "")
            << "\n\n| word | short form | menu item |\n|---|---|---|\n";
        for (const std::string& row : it->second)
            out << row << '\n';
        out << '\n';
    }
    return out.str();
}

bool ReplaceManualCommandList(std::string& chapter)
{
    // A missing marker, or an end marker before the begin marker, leaves the chapter untouched.
    const std::size_t begin = chapter.find(kBegin), end = chapter.find(kEnd);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return false;
    // Only the text between the markers is replaced; both survive, so the next run finds them
    // again and gives the same chapter.
    const std::size_t from = begin + kBegin.size();
    chapter.replace(from, end - from, "\n\n" + ManualCommandList());
    return true;
}
