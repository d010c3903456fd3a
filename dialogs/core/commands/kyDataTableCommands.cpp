#include "kyDataTableCommands.h"

#include <algorithm>

#include "CMainDoc.h"
#include "kvsCommandIds.h"
#include "kvsHost.h"
#include "kvsLabelTables.h"
#include "kyBoundaryTables.h"
#include "kyCommentTable.h"
#include "kyConstraintTables.h"
#include "kyElementTables.h"
#include "kyException.h"
#include "kyLoadCaseTable.h"
#include "kyLoadCombos.h"
#include "kyLoadTables.h"
#include "kyMassTables.h"
#include "kyMaterialTables.h"
#include "kyNodeTable.h"
#include "kySectionTable.h"
#include "kyThicknessTables.h"

namespace {

using namespace kvsCmd;
namespace hint = kyTableHint;

template <typename T> T& As(kyTableBinding& table)
{
    return dynamic_cast<T&>(table);
}

// The per-case tables open on the model's current case and leave it on the case the user ended on.
void RunLoadTable(CMainDoc& doc, kyTableCommandHost& host, kyCaseLoadTable& t, int changed)
{
    t.m_pLoadCases = &doc.m_LoadCases;
    t.m_pCaseLoads = &doc.m_CaseLoads;
    t.m_nLoadCase = doc.m_nCurrentLoadCase;
    if (host.ShowTable(t) != kyIDOK)
        return;
    doc.m_nCurrentLoadCase = t.m_nLoadCase;
    doc.NotifyModelEdited(changed);
}

void RunAreaLoads(CMainDoc& doc, kyTableCommandHost& host, kyAreaLoadTable& t)
{
    t.m_pNodes = &doc.m_Nodes;
    t.m_pLoadCases = &doc.m_LoadCases;
    t.m_pCaseLoads = &doc.m_CaseLoads;
    t.m_nLoadCase = doc.m_nCurrentLoadCase;
    if (host.ShowTable(t) != kyIDOK)
        return;
    doc.m_nCurrentLoadCase = t.m_nLoadCase;
    int changed = hint::kAreaLoads;
    auto convert = [&](int index, bool mergeFirst) {
        try {
            doc.ConvertAreaLoads(index, true, mergeFirst);
        } catch (const kyException& e) {
            host.Message(e.what());
        }
    };
    if (t.m_bConvertCurrentCase) {
        convert(doc.m_nCurrentLoadCase, true);
        changed = hint::kAreaLoadsConverted;
    } else if (t.m_bConvertAllCases) {
        for (int i = 0; i < static_cast<int>(doc.m_LoadCases.size()); ++i)
            convert(i, i == 0);
        changed = hint::kAreaLoadsConverted;
    }
    doc.NotifyModelEdited(changed);
}

// Elements whose property number no longer names a record fall back to the first.
template <typename E> void FallBack(std::vector<E>& elements, int E::*field, std::size_t count)
{
    for (E& e : elements)
        if (e.*field <= 0 || static_cast<std::size_t>(e.*field) > count)
            e.*field = 1;
}

template <typename E> void AssignSelected(std::vector<E>& elements, int E::*field, int number)
{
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
    const std::size_t before = records.size();
    t.m_nActiveRow = current + 1;
    if (host.ShowTable(t) != kyIDOK) {
        // An imported shape table changes the sections' properties even when the dialog is cancelled.
        if constexpr (std::is_same_v<Table, kySectionTable>)
            if (t.m_bTablesChanged)
                doc.NotifyModelEdited(changed);
        return;
    }
    if (records.size() < before) {
        host.Message(deleted);
        fallBack(doc, records.size());
    }
    if (t.m_bAssign && t.m_nActiveRow > 0)
        assign(doc, t.m_nActiveRow);
    current = t.m_nActiveRow - 1;
    if (current < 0 || current >= static_cast<int>(records.size()))
        current = 0;
    doc.NotifyModelEdited(changed);
}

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
void SectionFallBack(CMainDoc& doc, std::size_t n)
{
    FallBack(doc.m_Members, &kyBm::sect, n);
}
void SectionAssign(CMainDoc& doc, int number)
{
    AssignSelected(doc.m_Members, &kyBm::sect, number);
}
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

std::unique_ptr<kyTableBinding> kyTableCommandHost::MakeTable(int commandId)
{
    return MakePlainTable(commandId);
}

int kyTableCommandHost::ShowLoadCombinations(std::vector<kyLoadComb>&, const std::vector<kyLoadCase>&, kyColor)
{
    return kyIDCANCEL;
}

kyColor TableAltRowColor(const CMainDoc& doc)
{
    for (std::size_t i = 0; i < ColorItemNames.size() && i < doc.m_Colors.size(); ++i)
        if (std::string(ColorItemNames[i]) == "Spreadsheet Alternate BackColor")
            return doc.m_Colors[i];
    return 0xFFFFFF;
}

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

std::unique_ptr<kyTableBinding> MakePlainTable(int id)
{
    switch (id) {
    case ID_nodedata:
        return std::make_unique<kyNodeTable>();
    case ID_memberdata:
        return std::make_unique<kyMemberTable>();
    case ID_shelldata:
        return std::make_unique<kyShellTable>();
    case ID_brickdata:
        return std::make_unique<kyBrickTable>();
    case ID_supportdata:
        return std::make_unique<kySupportTable>();
    case ID_nodalspringdata:
    case ID_linespringdata:
    case ID_surfacespringdata:
        return std::make_unique<kySpringTable>();
    case ID_cspringdata:
        return std::make_unique<kyCoupledSpringTable>();
    case ID_releasedata:
        return std::make_unique<kyReleaseTable>();
    case ID_diaphragmdata:
        return std::make_unique<kyDiaphragmTable>();
    case ID_multidofdata:
        return std::make_unique<kyMultiDofConstraintTable>();
    case ID_driftnodesdata:
        return std::make_unique<kyDriftNodeTable>();
    case ID_material:
        return std::make_unique<kyMaterialTable>();
    case ID_section:
        return std::make_unique<kySectionTable>();
    case ID_thickness:
        return std::make_unique<kyThicknessTable>();
    case ID_levels:
        return std::make_unique<kyLevelTable>();
    case ID_loadcase:
        return std::make_unique<kyLoadCaseTable>();
    case ID_nodalloaddata:
        return std::make_unique<kyNodalLoadTable>();
    case ID_pointloaddata:
        return std::make_unique<kyPointLoadTable>();
    case ID_lineloaddata:
        return std::make_unique<kyLineLoadTable>();
    case ID_surfaceloaddata:
        return std::make_unique<kyShellLoadTable>();
    case ID_arealoaddata:
        return std::make_unique<kyAreaLoadTable>();
    case ID_mthermaldata:
        return std::make_unique<kyMemberThermalLoadTable>();
    case ID_sthermaldata:
        return std::make_unique<kyShell4ThermalLoadTable>();
    case ID_bthermaldata:
        return std::make_unique<kyBrickThermalLoadTable>();
    case ID_massdata:
        return std::make_unique<kyNodalMassTable>();
    case ID_commentdata:
        return std::make_unique<kyCommentTable>();
    default:
        return nullptr;
    }
}

bool IsDataTableCommand(int id)
{
    return id == ID_loadcomb || MakePlainTable(id) != nullptr;
}

namespace {

// The combination dialog edits the model's list in place; anything but OK puts the old list back.
void RunLoadCombinations(CMainDoc& doc, kyTableCommandHost& host)
{
    if (doc.IsLocked())
        return; // an edit the lock disables
    const std::vector<kyLoadComb> kept = doc.m_LoadCombs;
    if (host.ShowLoadCombinations(doc.m_LoadCombs, doc.m_LoadCases, TableAltRowColor(doc)) != kyIDOK) {
        doc.m_LoadCombs = kept;
        return;
    }
    doc.OnAddMoreLoadCombination();
    doc.NotifyModelEdited(hint::kResults);
}

} // namespace

bool RunDataTableCommand(CMainDoc& doc, int id, kyTableCommandHost& host)
{
    if (id == ID_loadcomb) {
        RunLoadCombinations(doc, host);
        return true;
    }
    std::unique_ptr<kyTableBinding> table = host.MakeTable(id);
    if (!table)
        return false;
    kyTableBinding& b = *table;
    SetTableCommon(b, doc);
    auto general = [&](int changed) {
        if (host.ShowTable(b) == kyIDOK)
            doc.NotifyModelEdited(changed);
    };
    switch (id) {
    case ID_nodedata: {
        auto& t = As<kyNodeTable>(b);
        t.m_pNodes = &doc.m_Nodes;
        t.m_dEpsilon = doc.m_dRoundOff;
        general(hint::kAll);
        break;
    }
    case ID_memberdata: {
        auto& t = As<kyMemberTable>(b);
        t.m_pNodes = &doc.m_Nodes;
        t.m_pMembers = &doc.m_Members;
        t.m_pSections = &doc.m_Sections;
        t.m_pMaterials = &doc.m_Materials;
        general(hint::kMembers);
        break;
    }
    case ID_shelldata: {
        auto& t = As<kyShellTable>(b);
        t.m_pNodes = &doc.m_Nodes;
        t.m_pShells = &doc.m_Shell4s;
        t.m_pThicknesses = &doc.m_Thicknesses;
        t.m_pMaterials = &doc.m_Materials;
        general(hint::kShells);
        break;
    }
    case ID_brickdata: {
        auto& t = As<kyBrickTable>(b);
        t.m_pNodes = &doc.m_Nodes;
        t.m_pBricks = &doc.m_Bricks;
        t.m_pMaterials = &doc.m_Materials;
        general(hint::kBricks);
        break;
    }
    case ID_supportdata: {
        auto& t = As<kySupportTable>(b);
        t.m_pNodes = &doc.m_Nodes;
        t.m_pSupports = &doc.m_Supports;
        general(hint::kSupports);
        break;
    }
    case ID_nodalspringdata:
    case ID_linespringdata:
    case ID_surfacespringdata: {
        auto& t = As<kySpringTable>(b);
        if (id == ID_nodalspringdata) {
            t.m_nSpringType = kySPRING_NODAL;
            t.m_pNodes = &doc.m_Nodes;
            t.m_pSprings = &doc.m_NodalSprings;
        } else if (id == ID_linespringdata) {
            t.m_nSpringType = kySPRING_LINE;
            t.m_pMembers = &doc.m_Members;
            t.m_pSprings = &doc.m_LineSprings;
        } else {
            t.m_nSpringType = kySPRING_SURFACE;
            t.m_pShells = &doc.m_Shell4s;
            t.m_pSprings = &doc.m_Shell4Springs;
        }
        general(hint::kSprings);
        break;
    }
    case ID_cspringdata: {
        auto& t = As<kyCoupledSpringTable>(b);
        t.m_pNodes = &doc.m_Nodes;
        t.m_pCoupledSprings = &doc.m_CoupledSprings;
        general(hint::kSprings);
        break;
    }
    case ID_releasedata: {
        auto& t = As<kyReleaseTable>(b);
        t.m_pMembers = &doc.m_Members;
        t.m_pReleases = &doc.m_Releases;
        general(hint::kReleases);
        break;
    }
    case ID_diaphragmdata: {
        auto& t = As<kyDiaphragmTable>(b);
        t.m_pUnit = nullptr;
        t.m_pNodes = &doc.m_Nodes;
        t.m_pDiaphragms = &doc.m_Diaphragms;
        general(hint::kDiaphragms);
        break;
    }
    case ID_multidofdata: {
        auto& t = As<kyMultiDofConstraintTable>(b);
        t.m_pUnit = nullptr;
        t.m_pNodes = &doc.m_Nodes;
        t.m_pConstraints = &doc.m_MultiDofConstraints;
        general(hint::kConstraints);
        break;
    }
    case ID_driftnodesdata: {
        // The drift nodes are only reported: no result depends on them.
        auto& t = As<kyDriftNodeTable>(b);
        t.m_pNodes = &doc.m_Nodes;
        if (host.ShowTable(t) == kyIDOK)
            doc.NotifyEditKeepingResults(hint::kDriftNodes);
        break;
    }
    case ID_material: {
        auto& t = As<kyMaterialTable>(b);
        SetTableCommon(t, doc, false);
        t.m_pMaterials = &doc.m_Materials;
        RunPropertyTable(doc, host, t, doc.m_Materials, doc.m_nCurrentMaterial,
                         "Some materials have been deleted.\nInvalid materials in elements are assigned to defaults.",
                         MaterialFallBack, MaterialAssign, hint::kMaterials);
        break;
    }
    case ID_section: {
        auto& t = As<kySectionTable>(b);
        SetTableCommon(t, doc, false);
        t.m_pSections = &doc.m_Sections;
        RunPropertyTable(doc, host, t, doc.m_Sections, doc.m_nCurrentSection,
                         "Some sections have been deleted.\nInvalid sections in elements are assigned to defaults.",
                         SectionFallBack, SectionAssign, hint::kSections);
        break;
    }
    case ID_thickness: {
        auto& t = As<kyThicknessTable>(b);
        SetTableCommon(t, doc, false);
        t.m_pThicknesses = &doc.m_Thicknesses;
        RunPropertyTable(
            doc, host, t, doc.m_Thicknesses, doc.m_nCurrentThickness,
            "Some thicknesses have been deleted.\nInvalid thicknesses in elements are assigned to defaults.",
            ThicknessFallBack, ThicknessAssign, hint::kThicknesses);
        break;
    }
    case ID_levels: {
        auto& t = As<kyLevelTable>(b);
        SetTableCommon(t, doc, false);
        t.m_pLevels = &doc.m_Levels;
        if (host.ShowTable(t) == kyIDOK)
            doc.NotifyEditKeepingResults(hint::kAll);
        break;
    }
    case ID_loadcase: {
        auto& t = As<kyLoadCaseTable>(b);
        SetTableCommon(t, doc, false);
        t.m_pLoadCases = &doc.m_LoadCases;
        const std::vector<kyLoadCase> oldCases = doc.m_LoadCases;
        if (host.ShowTable(t) != kyIDOK)
            break;
        // The loads follow their row, so a renamed or moved case keeps them.
        ApplyLoadCaseEdit(oldCases, doc.m_LoadCases, t.RowOrigins(), doc.m_CaseLoads, doc.m_LoadCombs,
                          doc.m_nCurrentLoadCase);
        doc.OnAddMoreLoadCase();
        doc.NotifyModelEdited(hint::kLoadCases);
        break;
    }
    case ID_nodalloaddata: {
        auto& t = As<kyNodalLoadTable>(b);
        t.m_pNodes = &doc.m_Nodes;
        RunLoadTable(doc, host, t, hint::kNodalLoads);
        break;
    }
    case ID_pointloaddata: {
        auto& t = As<kyPointLoadTable>(b);
        t.m_pMembers = &doc.m_Members;
        try {
            RunLoadTable(doc, host, t, hint::kPointLoads);
        } catch (const kyException&) {
            doc.RepairAfterTableError();
        }
        break;
    }
    case ID_lineloaddata: {
        auto& t = As<kyLineLoadTable>(b);
        t.m_pMembers = &doc.m_Members;
        RunLoadTable(doc, host, t, hint::kLineLoads);
        break;
    }
    case ID_surfaceloaddata: {
        auto& t = As<kyShellLoadTable>(b);
        t.m_pShells = &doc.m_Shell4s;
        RunLoadTable(doc, host, t, hint::kSurfaceLoads);
        break;
    }
    case ID_arealoaddata:
        RunAreaLoads(doc, host, As<kyAreaLoadTable>(b));
        break;
    case ID_mthermaldata: {
        auto& t = As<kyMemberThermalLoadTable>(b);
        t.m_pMembers = &doc.m_Members;
        RunLoadTable(doc, host, t, hint::kThermalLoads);
        break;
    }
    case ID_sthermaldata: {
        auto& t = As<kyShell4ThermalLoadTable>(b);
        t.m_pShells = &doc.m_Shell4s;
        RunLoadTable(doc, host, t, hint::kThermalLoads);
        break;
    }
    case ID_bthermaldata: {
        auto& t = As<kyBrickThermalLoadTable>(b);
        t.m_pBricks = &doc.m_Bricks;
        RunLoadTable(doc, host, t, hint::kThermalLoads);
        break;
    }
    case ID_massdata: {
        auto& t = As<kyNodalMassTable>(b);
        t.m_pNodes = &doc.m_Nodes;
        t.m_pMasses = &doc.m_Masses;
        if (host.ShowTable(t) == kyIDOK)
            doc.NotifyFrequencyInputEdited(hint::kNodalLoads);
        break;
    }
    case ID_commentdata: {
        // Comments are annotations, never locked and not part of the analysis.
        auto& t = As<kyCommentTable>(b);
        t.m_bShowSelectedOnly = 0;
        t.m_bModelLocked = 0;
        t.m_pComments = &doc.m_Comments;
        if (host.ShowTable(t) == kyIDOK) {
            doc.SetModifiedFlag(true);
            doc.UpdateAllViews(hint::kComments);
        }
        break;
    }
    default:
        return false;
    }
    return true;
}
