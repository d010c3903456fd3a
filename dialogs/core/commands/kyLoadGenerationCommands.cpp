/*
 * Runs two load-generating tables and two whole-model load conversions on the open document.
 * AddLoadGenerationCommands registers one handler per command id; each handler makes a fresh host
 * and goes through RunLoadGenerationCommand, which picks the runner. The generators give a table
 * pointers to the document's own lists, show it, and refresh the document only after OK. The
 * conversions ask first and then have the document rewrite its loads. The runners share no state
 * beyond the document, and a completed run ends with NotifyModelEdited.
 */
#include "dialogs/core/commands/kyLoadGenerationCommands.h"

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/loads/kyMovingLoadTable.h"
#include "dialogs/core/loads/kyPatternLoadTable.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

using namespace kvsCmd;

namespace {

// Display layers of the loads each command rewrites.
constexpr int kGeneratedLoads = 0x7E0, kLocalToGlobal = 0x4435CE, kAreaToLine = 0x4436C2;

bool Ask(const std::string& question)
{
    return GetHost().AskYesNo(question, false);
}

// Expects one of the two table ids: for those the fallback MakeLoadGeneratorTable is never null,
// and the table is dereferenced right after it.
void RunGenerator(CMainDoc& doc, kyTableCommandHost& host, int id)
{
    if (doc.IsLocked())
        return;
    std::unique_ptr<kyTableBinding> table = host.MakeTable(id);
    if (!table)
        table = MakeLoadGeneratorTable(id);
    SetTableCommon(*table, doc, false);
    std::string modelError;
    // The table gets pointers, not copies, so it works on the document's own lists. Moving loads
    // need the nodes as well as the members.
    if (auto* pattern = dynamic_cast<kyPatternLoadTable*>(table.get())) {
        pattern->m_pMembers = &doc.m_Members;
        pattern->m_pLoadCases = &doc.m_LoadCases;
        pattern->m_pCaseLoads = &doc.m_CaseLoads;
        pattern->m_pLoadCombs = &doc.m_LoadCombs;
    } else if (auto* moving = dynamic_cast<kyMovingLoadTable*>(table.get())) {
        moving->m_pNodes = &doc.m_Nodes;
        moving->m_pMembers = &doc.m_Members;
        moving->m_pLoadCases = &doc.m_LoadCases;
        moving->m_pCaseLoads = &doc.m_CaseLoads;
        moving->m_pLoadCombs = &doc.m_LoadCombs;
    } else {
        return;
    }
    if (host.ShowTable(*table) != kyIDOK)
        return;
    // Only the moving load table hands over an error text; for pattern loads modelError stays
    // empty and the run ends with the ordinary notice.
    if (auto* moving = dynamic_cast<kyMovingLoadTable*>(table.get()))
        modelError = moving->m_strModelError;
    // Both calls come before the error is looked at, because the table has already had the lists
    // in hand and may have added to them even when it reports an error.
    doc.OnAddMoreLoadCase();
    doc.OnAddMoreLoadCombination();
    if (!modelError.empty()) {
        // Said rather than repaired in silence: the user learns why nothing (or less) was generated.
        host.Message(modelError);
        doc.RepairAfterTableError();
        doc.NotifyModelEdited(-1);
        return;
    }
    doc.NotifyModelEdited(kGeneratedLoads);
}

void LocalToGlobal(CMainDoc& doc, kyTableCommandHost& host)
{
    if (doc.IsLocked() || !Ask("You are about to convert all loads (point, line and surface loads) in local "
                               "coordinate systems to global coordinate system.  Do you want to continue?"))
        return;
    // One case with area loads is enough to refuse, and the check comes before anything is
    // changed.
    for (const kyCaseLoad& c : doc.m_CaseLoads)
        if (!c.areaLoads.empty()) {
            host.Message("The model contains area loads.  You must first convert the area loads to line loads "
                         "before converting local loads to global loads.");
            return;
        }
    // A member that cannot be converted stops the whole conversion: no case is left half in local axes.
    const std::vector<kyCaseLoad> kept = doc.m_CaseLoads;
    // Cases converted before the throw are undone by putting the whole list back, so this path
    // leaves without a notice.
    try {
        doc.ConvertAllLocalLoadsToGlobalLoads();
    } catch (const kyException& e) {
        doc.m_CaseLoads = kept;
        host.Message(e.what());
        return;
    }
    doc.NotifyModelEdited(kLocalToGlobal);
}

void AreaToLine(CMainDoc& doc, kyTableCommandHost& host)
{
    if (doc.IsLocked() ||
        !Ask("You are about to convert all area loads to line loads in every load case.  Do you want to continue?"))
        return;
    // Each case has its own try: one that throws is reported and the loop goes on to the next. The
    // last argument is true for the first case only, so three cases pass true, false, false.
    for (int i = 0; i < static_cast<int>(doc.m_LoadCases.size()); ++i) {
        try {
            doc.ConvertAreaLoads(i, true, i == 0);
        } catch (const kyException& e) {
            host.Message(e.what());
        }
    }
    doc.NotifyModelEdited(kAreaToLine);
}

} // namespace

bool IsLoadGenerationCommand(int id)
{
    return id == ID_patternload || id == ID_movingload || id == ID_local2globalload || id == ID_area2lineload;
}

std::unique_ptr<kyTableBinding> MakeLoadGeneratorTable(int id)
{
    if (id == ID_patternload)
        return std::make_unique<kyPatternLoadTable>();
    if (id == ID_movingload)
        return std::make_unique<kyMovingLoadTable>();
    return nullptr;
}

void AddLoadGenerationCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kyTableCommandHost>()> host)
{
    // The id and the host factory are captured by value, because the handler runs after this loop
    // and its arguments are gone.
    for (int id : {ID_patternload, ID_movingload, ID_local2globalload, ID_area2lineload})
        commands.Add(id, {[id, host](CMainDoc& doc) {
                              const std::unique_ptr<kyTableCommandHost> h = host();
                              RunLoadGenerationCommand(doc, id, *h);
                          },
                          {}});
}

bool RunLoadGenerationCommand(CMainDoc& doc, int id, kyTableCommandHost& host)
{
    if (id == ID_patternload || id == ID_movingload)
        RunGenerator(doc, host, id);
    else if (id == ID_local2globalload)
        LocalToGlobal(doc, host);
    else if (id == ID_area2lineload)
        AreaToLine(doc, host);
    else
        return false;
    return true;
}
