// The view's annotation commands: the items of the "Annotate Nodes", "Annotate Members" and "Annotate
// Shell4s" menus (the View toolbar's drop-down buttons) and the Annotate Mesh Model toggles. Each row says
// which annotation switches of the view's settings its command sets, so that the menus, the typed words and
// the check marks all read the same table.
#pragma once

#include <span>

class CMainViewCore;

enum class kyAnnotateMenu {
    Nodes,     // "Annotate Nodes"
    Members,   // "Annotate Members"
    Shells,    // "Annotate Shell4s"
    MeshModel, // Geometry > Auto-Mesh Shell4s > "Annotate Mesh Model"
};

enum class kyAnnotateAction {
    None,   // every switch of the menu's group off
    All,    // every switch of the group on
    Item,   // the group off (kept with Control held), then the item on; never switches the item off
    Toggle, // the item flipped
};

struct kyAnnotateCommand {
    int id;
    const char* word;     // the typed command
    const char* menuText; // the menu item's text
    kyAnnotateMenu menu;
    kyAnnotateAction action;
    int item; // the switch (index of CViewSetting::m_nAnnotate) of Item and Toggle; -1 for None and All
};

// Every row, in menu order: the node, member and shell menus, then the mesh model toggles.
std::span<const kyAnnotateCommand> AnnotateCommands();
// The rows of one menu, in its order.
std::span<const kyAnnotateCommand> AnnotateCommands(kyAnnotateMenu menu);
const kyAnnotateCommand* FindAnnotateCommand(int id);
bool IsAnnotateCommand(int id);

// The menu's title: "Annotate Nodes", "Annotate Members", "Annotate Shell4s", "Annotate Mesh Model".
const char* AnnotateMenuTitle(kyAnnotateMenu menu);
// The switches that None and All of the menu set; empty for the mesh model.
std::span<const int> AnnotateGroupItems(kyAnnotateMenu menu);
// Items and toggles show a check mark; None and All do not.
bool AnnotateCommandCheckable(int id);

// Runs the command on the view: sets its switches, marks the document modified, rebuilds the annotation
// lists and repaints. bControl: the Control key is held, so that an item is added to those shown instead
// of replacing them. False, with nothing changed, when id is none of these commands.
bool RunAnnotateCommand(CMainViewCore& view, int id, bool bControl);
// The check mark of the command's menu item: its switch is on in the view's settings (false for None, All
// and ids that are none of these).
bool AnnotateCommandChecked(const CMainViewCore& view, int id);
