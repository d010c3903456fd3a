// The model view's commands that edit the model on the selection: loads, masses and fluid pressure from the
// Loads menu, Delete and Delete All Selected, and the orphaned-node selection; and the document's Case-Copy
// Loads and Self Weights and Settings > New Origin. The view's commands read what the view displays (its CViewSetting).
#pragma once

#include <functional>
#include <memory>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kySelectionCommands.h"

struct CViewSetting;
class kyDeleteListModel;
class kyNodalLoadForm;
class kyPointLoadForm;
class kyLineLoadForm;

// Edit > Delete All Selected has no keyword.
inline constexpr int ID_DeleteAllSelected = 33547;

// The load dialogs whose controls follow one another have windows of their own; each returns kyIDOK or
// kyIDCANCEL.
class kyViewEditHost : public kySelectionCommandHost {
public:
    virtual int ShowNodalLoad(kyNodalLoadForm& form);
    virtual int ShowPointLoad(kyPointLoadForm& form);
    virtual int ShowLineLoad(kyLineLoadForm& form);
    virtual int ShowDeleteList(kyDeleteListModel& model) = 0;
};

// Whether the id is one of the view's editing commands.
bool IsViewEditCommand(int id);
// Runs it on the document for the view; false when the id is none of them.
bool RunViewEditCommand(CMainDoc& doc, const CViewSetting& view, int id, kyViewEditHost& host);

// Case-Copy Loads, Self Weights and New Origin.
void AddDocumentEditCommands(kyCommandRegistry& commands,
                             std::function<std::unique_ptr<kySelectionCommandHost>()> host);
bool RunDocumentEditCommand(CMainDoc& doc, int id, kySelectionCommandHost& host);
