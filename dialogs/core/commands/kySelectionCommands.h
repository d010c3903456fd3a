// The View menu's selection commands (by ids, coordinates, property lists, flags, unity check ratios and
// connection to the selected nodes), the named selections and the two freeze commands. Each opens its dialog through
// the host, changes only the selected and frozen flags of the records on OK, and refreshes the views with the layers
// that changed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/shell/kyCommandRegistry.h"

class CMainDoc;
class kyFormModel;
class kySelectByPropertiesModel;
class kyNamedSelectionModel;

// What the commands need of the program: the wx program shows its dialogs, tests script the models.
class kySelectionCommandHost {
public:
    virtual ~kySelectionCommandHost() = default;
    // Modal: kyIDOK or kyIDCANCEL.
    virtual int ShowForm(kyFormModel& form) = 0;
    virtual int ShowProperties(kySelectByPropertiesModel& model) = 0;
    // The dialog edits the named selections in place; the command puts them back on cancel.
    virtual int ShowNamedSelections(kyNamedSelectionModel& model) = 0;
    // An OK box; the program's host by default.
    virtual void Message(const std::string& text);
    virtual void Beep() {}
    // The active view waits for a picked point (its mouse mode and the status prompt); false without one.
    virtual bool StartPointPick() { return false; }
};

void AddSelectionCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host);
// Runs the command on the document; false when the id is none of these.
bool RunSelectionCommand(CMainDoc& doc, int commandId, kySelectionCommandHost& host);
