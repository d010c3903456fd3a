/*
 * Runs the model's data table commands from one static list of records, each holding a command id,
 * a factory for its table binding, a bind step and a run step. RunDataTableCommand looks up the
 * id, lets the host make the table, fills in the common settings, binds the model's vectors and
 * then runs the command, which shows the table and reports the change on OK. The bind step comes
 * after the common settings so that it can override them. Tables hold pointers into the document,
 * so the document must outlive them. The load combinations have no table binding and are handled
 * beside the list.
 */
#include "dialogs/core/commands/kyDataTableCommands.h"

#include <algorithm>
#include <functional>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/shell/kvsLabelTables.h"
#include "dialogs/core/loads/kyLoadCaseTable.h"
#include "dialogs/core/loads/kyLoadCombos.h"
#include "dialogs/core/tables/kyBoundaryTables.h"
#include "dialogs/core/tables/kyCommentTable.h"
#include "dialogs/core/tables/kyConstraintTables.h"
#include "dialogs/core/tables/kyElementTables.h"
#include "dialogs/core/tables/kyLoadTables.h"
#include "dialogs/core/tables/kyMassTables.h"
#include "dialogs/core/tables/kyMaterialTables.h"
#include "dialogs/core/tables/kyNodeTable.h"
#include "dialogs/core/tables/kySectionTable.h"
#include "dialogs/core/tables/kyThicknessTables.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

using namespace kvsCmd;
namespace hint = kyTableHint;

// The reference form of dynamic_cast throws std::bad_cast on a mismatch instead of giving null. A
// host that overrides MakeTable must therefore return an object derived from the binding class the
// command was registered with.
template <typename T> T& As(kyTableBinding& table)
{
    return dynamic_cast<T&>(table);
}

// The per-case tables open on the model's current case and leave it on the case the user ended on.
void RunLoadTable(CMainDoc& doc, kyTableCommandHost& host, kyCaseLoadTable& t, int changed)
{
    // The case pointers are set here and not in the bind step, so the CaseLoads entries and the
    // point loads bind only the nodes or elements their loads act on.
    t.m_pLoadCases = &doc.m_LoadCases;
    t.m_pCaseLoads = &doc.m_CaseLoads;
    t.m_nLoadCase = doc.m_nCurrentLoadCase;
    if (host.ShowTable(t) != kyIDOK)
        return;
    // The case is written back only after OK; a cancelled table leaves the document on the case it
    // had, even if the user paged through others.
    doc.m_nCurrentLoadCase = t.m_nLoadCase;
    doc.NotifyModelEdited(changed);
}

void RunAreaLoads(CMainDoc& doc, kyTableCommandHost& host, kyAreaLoadTable& t)
{
    t.m_pLoadCases = &doc.m_LoadCases;
    t.m_pCaseLoads = &doc.m_CaseLoads;
    t.m_nLoadCase = doc.m_nCurrentLoadCase;
    if (host.ShowTable(t) != kyIDOK)
        return;
    // This must come before the conversion below, which converts the document's current case and
    // so has to see the one the user ended on.
    doc.m_nCurrentLoadCase = t.m_nLoadCase;
    int changed = hint::kAreaLoads;
    // Each case is converted in its own try block, so a kyException from one case is shown to the
    // user and the loop over all cases still goes on with the next.
    auto convert = [&](int index, bool mergeFirst) {
        try {
            doc.ConvertAreaLoads(index, true, mergeFirst);
        } catch (const kyException& e) {
            host.Message(e.what());
        }
    };
    // The current-case option wins when both flags are set. Converting widens the mask from 0x200
    // to 0x280, which adds the line load bit 0x80, and it does so even if a conversion ended in a
    // message.
    if (t.m_bConvertCurrentCase) {
        convert(doc.m_nCurrentLoadCase, true);
        changed = hint::kAreaLoadsConverted;
    } else if (t.m_bConvertAllCases) {
        // Only the first case is converted with mergeFirst set. With three load cases the calls
        // are (0, true), (1, false) and (2, false); with no cases the loop does nothing.
        for (int i = 0; i < static_cast<int>(doc.m_LoadCases.size()); ++i)
            convert(i, i == 0);
        changed = hint::kAreaLoadsConverted;
    }
    doc.NotifyModelEdited(changed);
}

// Elements whose property number no longer names a record fall back to the first.
template <typename E> void FallBack(std::vector<E>& elements, int E::*field, std::size_t count)
{
    // Property numbers count from 1, so the valid range is 1 to count. With 3 records left, 0 and
    // 5 both become 1 while 3 stays. The test for zero and below comes first because the
    // comparison with count is unsigned.
    for (E& e : elements)
        if (e.*field <= 0 || static_cast<std::size_t>(e.*field) > count)
            e.*field = 1;
}

template <typename E> void AssignSelected(std::vector<E>& elements, int E::*field, int number)
{
    // Bit 0 of status marks a selected element. It is cleared once the number is written, so
    // assigning a property also deselects the elements, while the other status bits are kept.
    for (E& e : elements)
        if (e.status & 1) {
            e.*field = number;
            e.status &= ~1;
        }
}

// Materials, sections and thicknesses: after OK, elements of deleted records fall back to the first record,
// the selected elements get the active record when asked, and the active record becomes current.
template <typename Table, typename Record>
void RunPropertyTable(CMainDoc& doc, kyTableCommandHost& host, Table& t, std::vector<Record>& records, int& current,
                      const char* deleted, void (*fallBack)(CMainDoc&, std::size_t), void (*assign)(CMainDoc&, int),
                      int changed)
{
    // The table works on this same vector, so the count has to be taken before it is shown;
    // afterwards the old size can no longer be read from the model.
    const std::size_t before = records.size();
    // The document keeps a zero-based index and the table a one-based row, the same numbering the
    // elements use. Current index 2 opens on row 3, and row 3 goes back as index 2 below.
    t.m_nActiveRow = current + 1;
    // The test is compiled only for the section table, since the other property tables need not
    // have an m_bTablesChanged field.
    if (host.ShowTable(t) != kyIDOK) {
        // An imported shape table changes the sections' properties even when the dialog is cancelled.
        if constexpr (std::is_same_v<Table, kySectionTable>)
            if (t.m_bTablesChanged)
                doc.NotifyModelEdited(changed);
        return;
    }
    // A smaller count than before is what triggers the notice and the fallback. Numbers above the
    // new count, or below 1, are then reset to the first record.
    if (records.size() < before) {
        host.Message(deleted);
        fallBack(doc, records.size());
    }
    // Row 0 means that no record is active, so nothing is assigned even when the user asked for
    // it.
    if (t.m_bAssign && t.m_nActiveRow > 0)
        assign(doc, t.m_nActiveRow);
    // With no active row this gives -1, which the range check turns into 0. An index past the end
    // is treated the same way, and an empty record list also leaves 0.
    current = t.m_nActiveRow - 1;
    if (current < 0 || current >= static_cast<int>(records.size()))
        current = 0;
    doc.NotifyModelEdited(changed);
}

// Members, both shell kinds and bricks carry a material number, so all four vectors have to be
// swept. A new element type with a material needs a line here and in MaterialAssign.
void MaterialFallBack(CMainDoc& doc, std::size_t n)
{
    FallBack(doc.m_Members, &kyBm::mat, n);
    FallBack(doc.m_Shell3s, &kyShell3::mat, n);
    FallBack(doc.m_Shell4s, &kyShell4::mat, n);
    FallBack(doc.m_Bricks, &kyBrick::mat, n);
}
void MaterialAssign(CMainDoc& doc, int number)
{
    AssignSelected(doc.m_Members, &kyBm::mat, number);
    AssignSelected(doc.m_Shell3s, &kyShell3::mat, number);
    AssignSelected(doc.m_Shell4s, &kyShell4::mat, number);
    AssignSelected(doc.m_Bricks, &kyBrick::mat, number);
}
// Only members are swept for sections. The signature has to match the function pointer that
// RunPropertyTable takes, as for the other fallback functions.
void SectionFallBack(CMainDoc& doc, std::size_t n)
{
    FallBack(doc.m_Members, &kyBm::sect, n);
}
void SectionAssign(CMainDoc& doc, int number)
{
    AssignSelected(doc.m_Members, &kyBm::sect, number);
}
// Thickness numbers are held by the 3-node and 4-node shell vectors alone, so members and bricks
// are not touched.
void ThicknessFallBack(CMainDoc& doc, std::size_t n)
{
    FallBack(doc.m_Shell3s, &kyShell3::thickness, n);
    FallBack(doc.m_Shell4s, &kyShell4::thickness, n);
}
void ThicknessAssign(CMainDoc& doc, int number)
{
    AssignSelected(doc.m_Shell3s, &kyShell3::thickness, number);
    AssignSelected(doc.m_Shell4s, &kyShell4::thickness, number);
}

} // namespace

// An override that returns its own dialog for some ids can call this for the rest. It gives null
// for an unknown id, and RunDataTableCommand then returns false.
std::unique_ptr<kyTableBinding> kyTableCommandHost::MakeTable(int commandId)
{
    return MakePlainTable(commandId);
}

// Answering cancel makes RunLoadCombinations put the saved list back, so a host without this
// dialog leaves the model unchanged.
int kyTableCommandHost::ShowLoadCombinations(std::vector<kyLoadComb>&, const std::vector<kyLoadCase>&, kyColor)
{
    return kyIDCANCEL;
}

// The colour is found by its label, not by a fixed index, so the label list may be reordered
// together with the colours. The loop stops at the shorter of the two lists, and white is the
// answer when the label is not reached.
kyColor TableAltRowColor(const CMainDoc& doc)
{
    for (std::size_t i = 0; i < ColorItemNames.size() && i < doc.m_Colors.size(); ++i)
        if (std::string(ColorItemNames[i]) == "Spreadsheet Alternate BackColor")
            return doc.m_Colors[i];
    return 0xFFFFFF;
}

// Binding steps call this a second time with showSelected false when their table has to list every
// record; the second call simply overwrites what the first one set.
void SetTableCommon(kyTableBinding& table, const CMainDoc& doc, bool showSelected)
{
    table.m_pUnit = &doc.m_Unit;
    table.m_crAltRowColor = TableAltRowColor(doc);
    table.m_bShowSelectedOnly = showSelected ? doc.m_bShowSelected : 0;
    table.m_bModelLocked = doc.IsLocked() ? 1 : 0;
}

void kyTableCommandHost::Message(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

namespace {

// The change notification a table sends on OK, with its mask.
using kyTableNotice = void (CMainDoc::*)(int);

// One table command: the binding it shows, the model data it edits and what it does with the answer.
struct kyTableCommand {
    int id;
    // A plain function pointer is enough here because the factory captures nothing; Plain<T>
    // supplies it for each binding class.
    std::unique_ptr<kyTableBinding> (*make)();
    // Runs after SetTableCommon and before the table is shown, so whatever it writes to the unit
    // or flag fields is what the table opens with.
    std::function<void(kyTableBinding&, CMainDoc&)> bind;
    // Shows the table itself and decides what follows; the caller does not learn whether the user
    // pressed OK.
    std::function<void(CMainDoc&, kyTableCommandHost&, kyTableBinding&)> run;
};

template <typename T> std::unique_ptr<kyTableBinding> Plain()
{
    return std::make_unique<T>();
}

// Shows the table and, on OK, sends `notice` with the mask.
auto Notify(kyTableNotice notice, int changed)
{
    // Both values are captured by copy because the lambda is stored in the static command list and
    // outlives this call. A cancelled table sends no notice.
    return [notice, changed](CMainDoc& doc, kyTableCommandHost& host, kyTableBinding& t) {
        if (host.ShowTable(t) == kyIDOK)
            (doc.*notice)(changed);
    };
}

template <typename T> kyTableCommand Table(int id, void (*bind)(T&, CMainDoc&), kyTableNotice notice, int changed)
{
    // The typed bind function is wrapped so that commands over different table classes fit into
    // one list. T is always named by the caller, which lets a captureless lambda convert to the
    // function pointer parameter.
    return {id, Plain<T>, [bind](kyTableBinding& b, CMainDoc& doc) { bind(As<T>(b), doc); }, Notify(notice, changed)};
}

template <typename T> kyTableCommand Edits(int id, void (*bind)(T&, CMainDoc&), int changed)
{
    return Table<T>(id, bind, &CMainDoc::NotifyModelEdited, changed);
}

// A per-case load table over the model's cases.
template <typename T> kyTableCommand CaseLoads(int id, void (*bind)(T&, CMainDoc&), int changed)
{
    return {id, Plain<T>, [bind](kyTableBinding& b, CMainDoc& doc) { bind(As<T>(b), doc); },
            [changed](CMainDoc& doc, kyTableCommandHost& host, kyTableBinding& b) {
                RunLoadTable(doc, host, As<T>(b), changed);
            }};
}

// The property tables show every record, selected or not. Model: CkyStruct, or its base CkyModelData for the
// tables the elements use.
template <typename T, typename Record, typename Model>
kyTableCommand Property(int id, std::vector<Record> Model::*records, std::vector<Record>* T::*field,
                        int CkyStruct::*current, const char* deleted, void (*fallBack)(CMainDoc&, std::size_t),
                        void (*assign)(CMainDoc&, int), int changed)
{
    return {id, Plain<T>,
            [records, field](kyTableBinding& b, CMainDoc& doc) {
                // Repeats the common setup with show-selected off, undoing the filter
                // RunDataTableCommand has just applied. Records are not selectable entities, and
                // their row numbers must match the numbers stored in the elements.
                SetTableCommon(b, doc, false);
                As<T>(b).*field = &(doc.*records);
            },
            [=](CMainDoc& doc, kyTableCommandHost& host, kyTableBinding& b) {
                // doc.*records and doc.*current are passed by reference, so RunPropertyTable sees
                // the table's edits and writes the new current index straight into the document.
                RunPropertyTable(doc, host, As<T>(b), doc.*records, doc.*current, deleted, fallBack, assign, changed);
            }};
}

// The combination dialog edits the model's list in place; anything but OK puts the old list back.
void RunLoadCombinations(CMainDoc& doc, kyTableCommandHost& host)
{
    if (doc.IsLocked())
        return; // an edit the lock disables
    // A full copy is needed because the dialog edits the model's own list; it is made before the
    // dialog opens and is the only way back on cancel.
    const std::vector<kyLoadComb> kept = doc.m_LoadCombs;
    if (host.ShowLoadCombinations(doc.m_LoadCombs, doc.m_LoadCases, TableAltRowColor(doc)) != kyIDOK) {
        doc.m_LoadCombs = kept;
        return;
    }
    // The document's own follow-up on the changed list runs before the notice goes out, the same
    // order the load case command uses.
    doc.OnAddMoreLoadCombination();
    doc.NotifyModelEdited(hint::kResults);
}

const std::vector<kyTableCommand>& TableCommands()
{
    // The list is built on the first call and never changes afterwards, so the pointers
    // FindTableCommand hands out stay valid for the rest of the program.
    static const std::vector<kyTableCommand> commands = {
        Edits<kyNodeTable>(
            ID_nodedata,
            [](kyNodeTable& t, CMainDoc& d) {
                t.m_pNodes = &d.m_Nodes;
                // The table takes its tolerance from the model's round-off setting when it opens.
                t.m_dEpsilon = d.m_dRoundOff;
            },
            hint::kAll),
        Edits<kyMemberTable>(
            ID_memberdata,
            [](kyMemberTable& t, CMainDoc& d) {
                t.m_pNodes = &d.m_Nodes;
                t.m_pMembers = &d.m_Members;
                t.m_pSections = &d.m_Sections;
                t.m_pMaterials = &d.m_Materials;
            },
            hint::kMembers),
        Edits<kyShellTable>(
            ID_shelldata,
            [](kyShellTable& t, CMainDoc& d) {
                t.m_pNodes = &d.m_Nodes;
                t.m_pShells = &d.m_Shell4s;
                t.m_pThicknesses = &d.m_Thicknesses;
                t.m_pMaterials = &d.m_Materials;
            },
            hint::kShells),
        Edits<kyBrickTable>(
            ID_brickdata,
            [](kyBrickTable& t, CMainDoc& d) {
                t.m_pNodes = &d.m_Nodes;
                t.m_pBricks = &d.m_Bricks;
                t.m_pMaterials = &d.m_Materials;
            },
            hint::kBricks),
        Edits<kySupportTable>(
            ID_supportdata,
            [](kySupportTable& t, CMainDoc& d) {
                t.m_pNodes = &d.m_Nodes;
                t.m_pSupports = &d.m_Supports;
            },
            hint::kSupports),
        Edits<kySpringTable>(
            ID_nodalspringdata,
            [](kySpringTable& t, CMainDoc& d) {
                // The nodal, line and surface spring commands share one table class, so the type
                // has to be set here. Each of them binds only the vector its springs sit on, nodes
                // in this case, and its own spring list.
                t.m_nSpringType = kySPRING_NODAL;
                t.m_pNodes = &d.m_Nodes;
                t.m_pSprings = &d.m_NodalSprings;
            },
            hint::kSprings),
        Edits<kySpringTable>(
            ID_linespringdata,
            [](kySpringTable& t, CMainDoc& d) {
                t.m_nSpringType = kySPRING_LINE;
                t.m_pMembers = &d.m_Members;
                t.m_pSprings = &d.m_LineSprings;
            },
            hint::kSprings),
        Edits<kySpringTable>(
            ID_surfacespringdata,
            [](kySpringTable& t, CMainDoc& d) {
                t.m_nSpringType = kySPRING_SURFACE;
                t.m_pShells = &d.m_Shell4s;
                t.m_pSprings = &d.m_Shell4Springs;
            },
            hint::kSprings),
        Edits<kyCoupledSpringTable>(
            ID_cspringdata,
            [](kyCoupledSpringTable& t, CMainDoc& d) {
                t.m_pNodes = &d.m_Nodes;
                t.m_pCoupledSprings = &d.m_CoupledSprings;
            },
            hint::kSprings),
        Edits<kyReleaseTable>(
            ID_releasedata,
            [](kyReleaseTable& t, CMainDoc& d) {
                t.m_pMembers = &d.m_Members;
                t.m_pReleases = &d.m_Releases;
            },
            hint::kReleases),
        Edits<kyDiaphragmTable>(
            ID_diaphragmdata,
            [](kyDiaphragmTable& t, CMainDoc& d) {
                // Clears the unit system that SetTableCommon has set, so this table opens without
                // one; the multi-DOF constraint table does the same.
                t.m_pUnit = nullptr;
                t.m_pNodes = &d.m_Nodes;
                t.m_pDiaphragms = &d.m_Diaphragms;
            },
            hint::kDiaphragms),
        Edits<kyMultiDofConstraintTable>(
            ID_multidofdata,
            [](kyMultiDofConstraintTable& t, CMainDoc& d) {
                t.m_pUnit = nullptr;
                t.m_pNodes = &d.m_Nodes;
                t.m_pConstraints = &d.m_MultiDofConstraints;
            },
            hint::kConstraints),
        // The drift nodes are only reported: no result depends on them.
        Table<kyDriftNodeTable>(
            ID_driftnodesdata, [](kyDriftNodeTable& t, CMainDoc& d) { t.m_pNodes = &d.m_Nodes; },
            &CMainDoc::NotifyEditKeepingResults, hint::kDriftNodes),
        Property<kyMaterialTable>(
            ID_material, &CMainDoc::m_Materials, &kyMaterialTable::m_pMaterials, &CMainDoc::m_nCurrentMaterial,
            "Some materials have been deleted.\nInvalid materials in elements are assigned to defaults.",
            MaterialFallBack, MaterialAssign, hint::kMaterials),
        Property<kySectionTable>(
            ID_section, &CMainDoc::m_Sections, &kySectionTable::m_pSections, &CMainDoc::m_nCurrentSection,
            "Some sections have been deleted.\nInvalid sections in elements are assigned to defaults.", SectionFallBack,
            SectionAssign, hint::kSections),
        Property<kyThicknessTable>(
            ID_thickness, &CMainDoc::m_Thicknesses, &kyThicknessTable::m_pThicknesses, &CMainDoc::m_nCurrentThickness,
            "Some thicknesses have been deleted.\nInvalid thicknesses in elements are assigned to defaults.",
            ThicknessFallBack, ThicknessAssign, hint::kThicknesses),
        Table<kyLevelTable>(
            ID_levels,
            [](kyLevelTable& t, CMainDoc& d) {
                // Called again with false so that every level is listed even while the model shows
                // only selected entities. The lock flag stays as the document has it.
                SetTableCommon(t, d, false);
                t.m_pLevels = &d.m_Levels;
            },
            &CMainDoc::NotifyEditKeepingResults, hint::kAll),
        {ID_loadcase, Plain<kyLoadCaseTable>,
         [](kyTableBinding& b, CMainDoc& d) {
             SetTableCommon(b, d, false);
             As<kyLoadCaseTable>(b).m_pLoadCases = &d.m_LoadCases;
         },
         [](CMainDoc& doc, kyTableCommandHost& host, kyTableBinding& b) {
             auto& t = As<kyLoadCaseTable>(b);
             // The table edits the case list in place, so the old list is copied first.
             // ApplyLoadCaseEdit needs both lists, along with the row origins, to move loads and
             // combinations to their new cases.
             const std::vector<kyLoadCase> oldCases = doc.m_LoadCases;
             if (host.ShowTable(t) != kyIDOK)
                 return;
             // The loads follow their row, so a renamed or moved case keeps them.
             ApplyLoadCaseEdit(oldCases, doc.m_LoadCases, t.RowOrigins(), doc.m_CaseLoads, doc.m_LoadCombs,
                               doc.m_nCurrentLoadCase);
             doc.OnAddMoreLoadCase();
             doc.NotifyModelEdited(hint::kLoadCases);
         }},
        CaseLoads<kyNodalLoadTable>(
            ID_nodalloaddata, [](kyNodalLoadTable& t, CMainDoc& d) { t.m_pNodes = &d.m_Nodes; }, hint::kNodalLoads),
        {ID_pointloaddata, Plain<kyPointLoadTable>,
         [](kyTableBinding& b, CMainDoc& d) { As<kyPointLoadTable>(b).m_pMembers = &d.m_Members; },
         [](CMainDoc& doc, kyTableCommandHost& host, kyTableBinding& b) {
             // A kyException raised while the table runs ends here, and the document is asked to
             // repair itself instead of the exception leaving the command.
             try {
                 RunLoadTable(doc, host, As<kyPointLoadTable>(b), hint::kPointLoads);
             } catch (const kyException&) {
                 doc.RepairAfterTableError();
             }
         }},
        CaseLoads<kyLineLoadTable>(
            ID_lineloaddata, [](kyLineLoadTable& t, CMainDoc& d) { t.m_pMembers = &d.m_Members; }, hint::kLineLoads),
        CaseLoads<kyShellLoadTable>(
            ID_surfaceloaddata, [](kyShellLoadTable& t, CMainDoc& d) { t.m_pShells = &d.m_Shell4s; },
            hint::kSurfaceLoads),
        {ID_arealoaddata, Plain<kyAreaLoadTable>,
         [](kyTableBinding& b, CMainDoc& d) { As<kyAreaLoadTable>(b).m_pNodes = &d.m_Nodes; },
         [](CMainDoc& doc, kyTableCommandHost& host, kyTableBinding& b) {
             RunAreaLoads(doc, host, As<kyAreaLoadTable>(b));
         }},
        CaseLoads<kyMemberThermalLoadTable>(
            ID_mthermaldata, [](kyMemberThermalLoadTable& t, CMainDoc& d) { t.m_pMembers = &d.m_Members; },
            hint::kThermalLoads),
        CaseLoads<kyShell4ThermalLoadTable>(
            ID_sthermaldata, [](kyShell4ThermalLoadTable& t, CMainDoc& d) { t.m_pShells = &d.m_Shell4s; },
            hint::kThermalLoads),
        CaseLoads<kyBrickThermalLoadTable>(
            ID_bthermaldata, [](kyBrickThermalLoadTable& t, CMainDoc& d) { t.m_pBricks = &d.m_Bricks; },
            hint::kThermalLoads),
        Table<kyNodalMassTable>(
            ID_massdata,
            [](kyNodalMassTable& t, CMainDoc& d) {
                // Masses go out through the frequency notice instead of the general edit notice,
                // with the nodal load layer as the one to rebuild.
                t.m_pNodes = &d.m_Nodes;
                t.m_pMasses = &d.m_Masses;
            },
            &CMainDoc::NotifyFrequencyInputEdited, hint::kNodalLoads),
        // Comments are annotations, never locked and not part of the analysis.
        {ID_commentdata, Plain<kyCommentTable>,
         [](kyTableBinding& b, CMainDoc& d) {
             auto& t = As<kyCommentTable>(b);
             // These two lines override what SetTableCommon set, so comments are all listed and
             // stay editable in a locked model.
             t.m_bShowSelectedOnly = 0;
             t.m_bModelLocked = 0;
             t.m_pComments = &d.m_Comments;
         },
         [](CMainDoc& doc, kyTableCommandHost& host, kyTableBinding& t) {
             if (host.ShowTable(t) != kyIDOK)
                 return;
             // None of the edit notices is sent; the document is only marked as modified and its
             // views redraw the comment layer.
             doc.SetModifiedFlag(true);
             doc.UpdateAllViews(hint::kComments);
         }},
    };
    return commands;
}

// Null stands for an unknown id. ID_loadcomb is not in the list either, so callers that accept it
// must test for it first.
const kyTableCommand* FindTableCommand(int id)
{
    const auto& commands = TableCommands();
    const auto it =
        std::find_if(commands.begin(), commands.end(), [id](const kyTableCommand& c) { return c.id == id; });
    return it == commands.end() ? nullptr : &*it;
}

} // namespace

std::unique_ptr<kyTableBinding> MakePlainTable(int id)
{
    const kyTableCommand* command = FindTableCommand(id);
    return command ? command->make() : nullptr;
}

bool IsDataTableCommand(int id)
{
    return id == ID_loadcomb || FindTableCommand(id) != nullptr;
}

void AddTableCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kyTableCommandHost>()> host)
{
    const auto add = [&](int id) {
        // The id and the host factory are copied into the handler because it runs long after this
        // function has returned. Each run makes a fresh host and destroys it when the command
        // ends.
        commands.Add(id, {[id, host](CMainDoc& doc) {
                              const std::unique_ptr<kyTableCommandHost> h = host();
                              RunDataTableCommand(doc, id, *h);
                          },
                          {}});
    };
    add(ID_loadcomb);
    for (const kyTableCommand& c : TableCommands())
        add(c.id);
}

// True means that the command was recognised and shown, not that the user pressed OK. False comes
// back for an unknown id and also when the host makes no table, in which case the document is
// untouched.
bool RunDataTableCommand(CMainDoc& doc, int id, kyTableCommandHost& host)
{
    if (id == ID_loadcomb) {
        RunLoadCombinations(doc, host);
        return true;
    }
    const kyTableCommand* command = FindTableCommand(id);
    if (!command)
        return false;
    std::unique_ptr<kyTableBinding> table = host.MakeTable(id);
    if (!table)
        return false;
    // The order matters: the common settings go first, bind may then override them, and run shows
    // the table with the result.
    SetTableCommon(*table, doc);
    command->bind(*table, doc);
    command->run(doc, host, *table);
    return true;
}
