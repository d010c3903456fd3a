// The Concrete Design commands that edit the model's concrete design input: materials, model options, the
// beam, column and plate criteria, exclusion, cracking factors and the member and plate input. Each shows its
// dialog and, on OK, writes the result into the model and sends the concrete notification (the general one
// when a cracking factor changed, since that changes the stiffness).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/shell/kyCommandRegistry.h"

class CMainDoc;
class kyFormModel;
class kyTableBinding;

// What the commands need of the program. The wx program shows its dialog classes, which are the bindings and
// forms themselves; tests script the plain ones.
class kyConcreteCommandHost {
public:
    virtual ~kyConcreteCommandHost() = default;
    // The table or form of a command (the plain one unless overridden); null for an id that is none here.
    virtual std::unique_ptr<kyTableBinding> MakeTable(int commandId);
    virtual std::unique_ptr<kyFormModel> MakeForm(int commandId);
    // Shown modally: kyIDOK or kyIDCANCEL.
    virtual int ShowTable(kyTableBinding& table) = 0;
    virtual int ShowForm(kyFormModel& form) = 0;
    // An OK box (the refusals and deletion notices); the program's host by default.
    virtual void Message(const std::string& text);
};

bool IsConcreteInputCommand(int commandId);
// Runs the command on the document; false when the id is none of these.
bool RunConcreteCommand(CMainDoc& doc, int commandId, kyConcreteCommandHost& host);
// Adds the commands to the document's; each run shows its dialog through a host of `host`.
void AddConcreteCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kyConcreteCommandHost>()> host);

// Change masks of the display layers, as the commands send them.
namespace kyConcreteHint {
inline constexpr int kMaterials = 0x24435CE;
inline constexpr int kOptions = 0x3F80000;
inline constexpr int kBeamColumnCriteria = 0x2040002;
inline constexpr int kPlateCriteria = 0x204000C;
inline constexpr int kExclusion = 0x204001E;
inline constexpr int kMemberInput = 0x24434C2;
inline constexpr int kMemberStiffness = 0x4434C2;
inline constexpr int kPlateInput = 0x204250C;
inline constexpr int kPlateStiffness = 0x4250C;
} // namespace kyConcreteHint
