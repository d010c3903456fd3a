// The Concrete Design tools: the column interaction tables and sections list, the rebar databases, and the K
// and beam steel calculators, which work on the inputs the document keeps. The rebar database's choice is the
// only one that changes the model; it sends the concrete notification.
#pragma once

#include <functional>
#include <memory>

#include "app/shell/kyCalculatorInputs.h"
#include "app/shell/kyCommandRegistry.h"

class CMainDoc;
class kyComputeKForm;
class kyComputeRectAsForm;
class kyComputeTeeAsForm;
class kyFormModel;
class kyRcColumnResultView;
class kyRcSectionsView;
class kyRebarDatabaseTable;
class kyTableBinding;

// What the commands need of the program: its dialogs (the plain logic unless overridden) and their showing.
class kyConcreteToolHost {
public:
    virtual ~kyConcreteToolHost() = default;
    virtual std::unique_ptr<kyRcColumnResultView> MakeInteraction();
    virtual std::unique_ptr<kyRcSectionsView> MakeSections();
    virtual std::unique_ptr<kyRebarDatabaseTable> MakeRebarDatabase();
    virtual std::unique_ptr<kyComputeKForm> MakeComputeK(kyComputeKInput& input);
    virtual std::unique_ptr<kyComputeRectAsForm> MakeComputeRectAs(kyComputeRectAsInput& input);
    virtual std::unique_ptr<kyComputeTeeAsForm> MakeComputeTeeAs(kyComputeTeeAsInput& input);
    // Shown modally: kyIDOK or kyIDCANCEL.
    virtual int ShowTable(kyTableBinding& table) = 0;
    virtual int ShowForm(kyFormModel& form) = 0;
    virtual int ShowSections(kyRcSectionsView& sections) = 0;
};

bool IsConcreteToolCommand(int commandId);
// Runs the command on the document; false when the id is none of these.
bool RunConcreteToolCommand(CMainDoc& doc, int commandId, kyConcreteToolHost& host);
void AddConcreteToolCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kyConcreteToolHost>()> host);
