// File > Append File's edit: the unfrozen part of another model, already in the open model's units, copied into
// the open model with new numbers after its own, moved by an insertion point, with what hangs on it and, when
// asked, its loads. Properties, criteria, load cases and combinations are matched by label, ignoring case.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/kyLoadRecords.h"
#include "tools/kyPoint.h"

class CkyStruct;
class CMainDoc;
struct kyUnit;

struct kyAppendOptions {
    kyPoint insertion;
    // The numbers of the lowest copied node, member, shell4 and brick; each at least the model's last + 1.
    int startNode = 1, startMember = 1, startShell = 1, startBrick = 1;
    bool copyLoads = true;
    bool mergeNodes = true;
};

// Appends to `target` what `source` holds and says what it could not take, in message boxes through the host.
// Works on `source` (its selection and marks). Throws kyException before target is changed when a start number
// would not come after the target's last number, or when a copied element names a node, material, section or
// thickness the source lacks; anything may be half added when it throws later, so callers work on a copy.
void AppendModel(CkyStruct& target, CkyStruct& source, const kyAppendOptions& options);

// Index of each source case in target's list, appending the cases whose label target lacks (ignoring case);
// an added case takes the number after the highest in the list, so no two cases share one.
void MatchLoadCasesByLabel(std::map<int, int>& caseMap, const std::vector<kyLoadCase>& source,
                           std::vector<kyLoadCase>& target);

// The file read for an append, in `to`'s units whatever the units of its own; null when it could not be
// opened or read (said to the user).
std::unique_ptr<CMainDoc> ReadAppendSource(const std::string& path, const kyUnit& to);
