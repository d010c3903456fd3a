// The document's commands, one entry each: what the command runs and what its menu item, toolbar button or
// typed word shows. Each concern's file adds its own commands; the routing only looks them up.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

class CMainDoc;
class kySteelDesignDialogs;
class kySteelToolDialogs;

// What a menu item, toolbar button or typed word of a document command shows. `handled` is false for ids
// the document leaves to others; `checked` is -1 when the command has no check mark, and an empty `text`
// keeps the item's own.
struct kyCommandUI {
    bool handled = false;
    bool enabled = true;
    int checked = -1;
    std::string text;
};

struct kyDocCommand {
    std::function<void(CMainDoc&)> run;
    // Empty: enabled but where a locked model disables the command (kLockedCommandIds).
    std::function<kyCommandUI(const CMainDoc&)> ui;
};

// A command that calls a handler of the document.
template <typename Doc>
kyDocCommand DocCommand(void (Doc::*handler)(), std::function<kyCommandUI(const CMainDoc&)> ui = {})
{
    return {[handler](CMainDoc& doc) { (doc.*handler)(); }, std::move(ui)};
}

class kyCommandRegistry {
public:
    // A second entry of an id replaces the first.
    void Add(int id, kyDocCommand command) { m_Commands[id] = std::move(command); }
    const kyDocCommand* Find(int id) const
    {
        const auto it = m_Commands.find(id);
        return it == m_Commands.end() ? nullptr : &it->second;
    }

private:
    std::map<int, kyDocCommand> m_Commands;
};

// The document's own commands, by the file that runs them.
void AddDocumentCommands(kyCommandRegistry& commands);
void AddLockUndoCommands(kyCommandRegistry& commands);
void AddFileCommands(kyCommandRegistry& commands);
void AddImportCommands(kyCommandRegistry& commands);
void AddResultCommands(kyCommandRegistry& commands);
void AddRunCommands(kyCommandRegistry& commands);
void AddDesignRunCommands(kyCommandRegistry& commands);
// Whole-model selection and freezing, which any view's menu, keys and typed words reach.
void AddSelectionToggleCommands(kyCommandRegistry& commands);
// The Steel Design menu's input commands, their dialogs shown through `dialogs` (none: each one cancelled).
void AddSteelDesignCommands(kyCommandRegistry& commands, std::shared_ptr<kySteelDesignDialogs> dialogs = nullptr);
// Design Result and the Steel Tools calculators, shown through `dialogs` (none: each one cancelled).
void AddSteelToolCommands(kyCommandRegistry& commands, std::shared_ptr<kySteelToolDialogs> dialogs = nullptr);
