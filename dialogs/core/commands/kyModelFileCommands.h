// File > Append File, Import from DXF and Export to DXF. Append and import show their dialog, read the whole
// file, then make their edit on a copy of the model that takes its place only once complete, so a file that
// fails part way leaves the model exactly as it was.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kySelectionCommands.h"
#include "dialogs/core/kyDialogPort.h"

// The forms, the messages and the system's file chooser.
class kyFileCommandHost : public kySelectionCommandHost {
public:
    int ShowProperties(kySelectByPropertiesModel&) override { return kyIDCANCEL; }
    int ShowNamedSelections(kyNamedSelectionModel&) override { return kyIDCANCEL; }
    // Nothing when cancelled.
    virtual std::optional<std::string> ChooseFile(const kyFileRequest& request) = 0;
};

void AddModelFileCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kyFileCommandHost>()> host);
