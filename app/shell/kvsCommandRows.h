// Every command of the program, declared once: its identifier, typed word and short form, the class that
// echoes it, its menu place and text, key, toolbar picture, and what enables or runs it. The menu bar, the
// toolbars, the typed-command table, the identifiers' header, the alias file and the manual's command list
// are all made from these rows; nothing else spells a command's text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/shell/kvsCommandTable.h"

class CMainViewCore;

enum class kyMenuItem {
    Normal,
    Check,
    Radio,
    Separator,   // a line in `menu` (no command)
    Again,       // a further place of a command declared by an earlier row: menu, text and key only
    RecentFiles, // the submenu `menu` that lists the recently opened models (no command)
};

// When a command's menu item, button and typed word are enabled.
enum class kyEnable {
    Model,    // while a model is open
    Unlocked, // while a model is open and not locked
    Always,   // with or without a model
    Own,      // while a model is open, and when its handler says so (undo history, results, a mesh, ...)
};

// A view command that the rows themselves carry: run on the view in front (`control`: the Control key is
// held), and its check mark.
using kyViewCommandRun = bool (*)(CMainViewCore& view, int id, bool control);
using kyViewCommandChecked = bool (*)(const CMainViewCore& view, int id);
// The view's floor, above the rows, gives the functions that run its commands (the annotation menus) and say
// their check marks: each view gives them when it is made, and the rows' `run` and `checked` call them. Before
// any view exists they run and check nothing, and nothing can call them without a view.
void RegisterViewCommands(kyViewCommandRun run, kyViewCommandChecked checked);

struct kyCommandRow {
    int id = 0;
    const char* word = nullptr;  // typed keyword, lower case; none: not typed
    const char* alias = nullptr; // short form; none: the word
    const char* name = nullptr;  // the identifier's name where there is no word
    const char* owner = nullptr; // the class that echoes it (kOwnerApp, ...); typed rows only
    CommandKind kind = CommandKind::Ordinary;
    bool reset = false;         // the echo returns the prompt to "Command: " and ends interactive modes
    const char* menu = nullptr; // "&File > &Batch Run"; none: no menu item
    const char* text = nullptr; // the item's text with its mnemonic
    const char* key = nullptr;  // accelerator as the toolkit spells it ("Ctrl+Shift+S", "F10")
    kyMenuItem item = kyMenuItem::Normal;
    const char* picture = nullptr; // toolbar picture: an icon of the desktop's theme, else data/toolbar/<name>.svg
    const char* tip = nullptr;     // toolbar tooltip where the button has no menu item
    kyEnable enable = kyEnable::Model;
    kyViewCommandRun run = nullptr;         // none: the owner's handler, reached by routing
    kyViewCommandChecked checked = nullptr; // none: the handler's own update
};

// A line of the menus that names no command.
inline kyCommandRow Separator(const char* menu)
{
    return {.menu = menu, .item = kyMenuItem::Separator};
}
inline kyCommandRow Again(int id, const char* menu, const char* text, const char* key = nullptr)
{
    return {.id = id, .menu = menu, .text = text, .key = key, .item = kyMenuItem::Again};
}
inline kyCommandRow RecentFiles(const char* menu)
{
    return {.menu = menu, .item = kyMenuItem::RecentFiles};
}

// All rows: the commands without a menu item first, then the menu bar's in its order, each menu's items in
// theirs. Built on first use and never changed.
const std::vector<kyCommandRow>& CommandRows();
// The row that declares the command (not a further place); null when there is none.
const kyCommandRow* FindCommandDeclaration(int id);

// Whether the row is a command's declaration (not a separator, a further place or the recent files).
bool DeclaresCommand(const kyCommandRow& row);
// The top menu of a menu path ("&File" of "&File > &Batch Run").
std::string_view TopMenuOf(std::string_view menu);
// Menu text without its mnemonics ("Save &As..." -> "Save As..."; "&&" is a real ampersand).
std::string PlainMenuText(std::string_view text);

// The toolbars, each a list of buttons in order; id 0 is a separator.
struct kyToolbarButton {
    int id = 0;
    const char* dropDown = nullptr; // the menu (rows' `menu`) the button drops down
};
struct kyToolbarLayout {
    const char* name; // "Standard", "View", "Edit and Run"
    int toggleId;     // the View > Toolbars item that shows and hides it
    bool vertical;
    std::vector<kyToolbarButton> buttons;
};
const std::vector<kyToolbarLayout>& ToolbarLayouts();
// The menus that toolbar buttons drop down: not on the menu bar.
bool IsDropDownMenu(std::string_view menu);
// The menu that the button drops down; null for any other id.
const char* DropDownMenuOf(int buttonId);

// The load-combination box ends the Standard toolbar in place of its placeholder button.
inline constexpr int kLoadCombinationPlaceholderId = 33462;
inline constexpr int kLoadCombinationBoxId = 33464;
// The View toolbar's three view buttons: with the Control key held they turn to the opposite side.
int PresetViewCommand(int buttonId, bool control);
