// The document's table commands: each builds its table over the model's vectors and settings, shows it and,
// on OK, tells the document what changed (results cleared or not, an undo checkpoint, the display layers to
// rebuild). A locked model or a model that shows only selected entities opens every table read-only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <vector>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/kyGridModel.h"
#include "tools/kyLoadRecords.h"

class CMainDoc;
class kyTableBinding;

// What the commands need of the program. The wx program makes its dialog classes, which are the bindings
// themselves, and shows them; tests make the plain bindings and script them.
class kyTableCommandHost {
public:
    virtual ~kyTableCommandHost() = default;
    // The table of a command (the plain binding unless overridden); null for an id that is no table here.
    virtual std::unique_ptr<kyTableBinding> MakeTable(int commandId);
    // Shows the table modally: kyIDOK or kyIDCANCEL.
    virtual int ShowTable(kyTableBinding& table) = 0;
    // The load-combination dialog over the model's combinations, which it edits in place: kyIDOK or
    // kyIDCANCEL (the command then puts the combinations back). Cancel when the program has none.
    virtual int ShowLoadCombinations(std::vector<kyLoadComb>& combs, const std::vector<kyLoadCase>& cases,
                                     kyColor altRowColor);
    // An OK box (the deletion notices, a conversion's error); the program's host by default.
    virtual void Message(const std::string& text);
};

// What every table gets from the document: its unit system, the alternate row colour and the two read-only
// flags (show-only-selected left off when `showSelected` is false).
void SetTableCommon(kyTableBinding& table, const CMainDoc& doc, bool showSelected = true);
kyColor TableAltRowColor(const CMainDoc& doc);

// The plain binding of a table command; null when the id is none.
std::unique_ptr<kyTableBinding> MakePlainTable(int commandId);

bool IsDataTableCommand(int commandId);
// Adds every table command to the document's commands; each run shows its table through a host of `host`.
void AddTableCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kyTableCommandHost>()> host);
// Runs the command on the document; false when the id is no table command.
bool RunDataTableCommand(CMainDoc& doc, int commandId, kyTableCommandHost& host);

// Change masks of the display layers, as the commands send them.
namespace kyTableHint {
inline constexpr int kAll = -1;
inline constexpr int kMembers = 0x4434C2;
inline constexpr int kShells = 0x4250C;
inline constexpr int kBricks = 0x40410;
inline constexpr int kSupports = 0x800;
inline constexpr int kNodalLoads = 0x20;
inline constexpr int kPointLoads = 0x40;
inline constexpr int kLineLoads = 0x80;
inline constexpr int kSurfaceLoads = 0x100;
inline constexpr int kAreaLoads = 0x200;
inline constexpr int kAreaLoadsConverted = 0x280;
inline constexpr int kThermalLoads = 0x400;
inline constexpr int kReleases = 0x1000;
inline constexpr int kSprings = 0x2000;
inline constexpr int kDiaphragms = 0x4000;
inline constexpr int kConstraints = 0x8000;
inline constexpr int kDriftNodes = 0x1;
inline constexpr int kComments = 0x40000;
inline constexpr int kMaterials = 0x4001E;
inline constexpr int kSections = 0x40002;
inline constexpr int kThicknesses = 0x4000C;
inline constexpr int kLoadCases = 0x7E0;
inline constexpr int kResults = 0x3F80000;
} // namespace kyTableHint
