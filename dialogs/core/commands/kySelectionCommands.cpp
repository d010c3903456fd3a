/*
 * Carries out the commands that change which entities are selected or frozen, and the editing of
 * named selections. AddSelectionCommands registers the ids of kSelectionIds, and
 * RunSelectionCommand maps an id to a handler or runs the selection at once when no entries are
 * needed. Handlers read a form, call a selection operation on the document and pass a hint to
 * Changed, which redraws the views and marks the document modified if told to. Named selections go
 * another way: their dialog edits the document's list in place, so the handler keeps a copy to
 * restore on Cancel.
 */
#include "dialogs/core/commands/kySelectionCommands.h"

#include "app/commands/kySelectionOps.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/forms/kyEditForms.h"
#include "dialogs/core/forms/kyNamedLists.h"
#include "dialogs/core/forms/kySelectionForms.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

using namespace kvsCmd;
using namespace kySelectHint;

// Shows a warning box with an OK button; its answer is dropped, since the text asks nothing.
void kySelectionCommandHost::Message(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

namespace {

// Tells the views what to redraw, after setting the modified flag where asked. Passing false
// leaves the flag as it was; it does not clear it.
void Changed(CMainDoc& doc, int hint, bool modified)
{
    if (modified)
        doc.SetModifiedFlag(true);
    doc.UpdateAllViews(hint);
}

void SelectByIdsCommand(CMainDoc& doc, kySelectionCommandHost& host, kySelectKind kind, int hint)
{
    kySelectByIDsForm form;
    // Tells the form which kind it is for. The value is not read back: the selection below uses
    // kind itself.
    form.m_nType = static_cast<int>(kind);
    if (host.ShowForm(form) != kyIDOK)
        return;
    const std::vector<int> ids = SelectionIdList(form.m_nFrom, form.m_nTo, form.m_nDelta);
    // A result of zero means that nothing changed, so the views are not redrawn and the document
    // is not marked modified.
    if (SelectByIds(doc, kind, ids, form.m_nSelectMode))
        Changed(doc, hint, true);
}

void SelectByCoordinates(CMainDoc& doc, kySelectionCommandHost& host)
{
    kySelect3dForm form;
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    // The two corners bound the box, and the ticks choose which kinds of entity are tested against
    // it.
    kySelectBox box;
    box.lo = kyPoint(form.m_dMinX, form.m_dMinY, form.m_dMinZ);
    box.hi = kyPoint(form.m_dMaxX, form.m_dMaxY, form.m_dMaxZ);
    box.nodes = form.m_bApplyToNodes != 0;
    box.members = form.m_bApplyToMembers != 0;
    box.shells = form.m_bApplyToShells != 0;
    box.bricks = form.m_bApplyToBricks != 0;
    int changed = 0;
    try {
        changed = SelectByBox(doc, box, form.m_nSelectMode);
    } catch (const kyException& e) {
        // A failed selection is reported and ends the command here, before any redraw or beep.
        host.Message(e.message + "\nNothing was selected.");
        return;
    }
    // The result holds the layers that changed as bits, so it can be joined with kSelection to
    // redraw just those.
    if (changed)
        Changed(doc, kSelection | changed, true);
    // The beep marks the end of the command even when nothing changed, unlike the unity ratio
    // command, which beeps only after a change.
    host.Beep();
}

// The property commands: which list, which layers they name in their hint.
void SelectByPropertyCommand(CMainDoc& doc, kySelectionCommandHost& host, kyPropertyKind kind)
{
    // The model gets pointers to all the lists whatever the kind, so one setup serves every
    // property command and m_nType tells them apart. The pointers refer to the document's own
    // lists, not to copies.
    kySelectByPropertiesModel model;
    model.m_nType = static_cast<int>(kind);
    model.m_pSections = &doc.m_Sections;
    model.m_pThicknesses = &doc.m_Thicknesses;
    model.m_pMaterials = &doc.m_Materials;
    model.m_pNamedSelections = &doc.m_NamedSelections;
    model.m_pBeamRcCrit = &doc.m_BmRcCrits;
    model.m_pColumnRcCrit = &doc.m_ColRcCrits;
    model.m_pPlateRcCrit = &doc.m_PlateRcCrits;
    model.m_pSteelCrit = &doc.m_SteelCrits;
    if (host.ShowProperties(model) != kyIDOK)
        return;
    const int changed = SelectByProperty(doc, kind, model.m_arrChecked, model.m_nSelectMode);
    // Orientations redraw the members whatever the result; the other kinds redraw only the layers
    // reported as changed. Neither path marks the document modified.
    if (kind == kyPropertyKind::Orientations)
        Changed(doc, kSelection | kMembers, false);
    else if (changed)
        Changed(doc, kSelection | changed, false);
}

void SelectConnected(CMainDoc& doc, kySelectionCommandHost& host)
{
    kySelectElementsByNodesForm form;
    // The dialog runs first, so the ticks are read as the user left them. Confirming with no
    // element kind ticked ends the command just as Cancel does.
    if (host.ShowForm(form) != kyIDOK || !(form.m_bMembers || form.m_bShells || form.m_bBricks))
        return;
    SelectElementsOfSelectedNodes(doc, form.m_bMembers != 0, form.m_bShells != 0, form.m_bBricks != 0);
    Changed(doc, kSelection | kElements, true);
}

void SelectByUnityRatios(CMainDoc& doc, kySelectionCommandHost& host)
{
    kySelectByUnityRatiosForm form;
    // The document remembers the last confirmed range, and the dialog opens with it.
    form.m_dMinRatio = doc.m_dUnityRange[0];
    form.m_dMaxRatio = doc.m_dUnityRange[1];
    if (host.ShowForm(form) != kyIDOK)
        return;
    // Stored before the selection is made, so a range that selects nothing is still offered the
    // next time.
    doc.m_dUnityRange = {form.m_dMinRatio, form.m_dMaxRatio};
    if (SelectByUnityRatio(doc, form.m_dMinRatio, form.m_dMaxRatio, form.m_nSelectMode)) {
        Changed(doc, kSelection | kMembers, true);
        host.Beep();
    }
}

void NamedSelections(CMainDoc& doc, kySelectionCommandHost& host)
{
    // The dialog works on the document's list through a pointer, so its edits are already in the
    // model when it closes. This copy is what lets Cancel undo them, and it must be taken before
    // the dialog is shown.
    const std::vector<kyNamedSelection> before = doc.m_NamedSelections;
    kyNamedSelectionModel model;
    model.m_pNodes = &doc.m_Nodes;
    model.m_pMembers = &doc.m_Members;
    model.m_pShells = &doc.m_Shell4s;
    model.m_pBricks = &doc.m_Bricks;
    model.m_pNamedSelections = &doc.m_NamedSelections;
    if (host.ShowNamedSelections(model) != kyIDOK) {
        doc.m_NamedSelections = before;
        return;
    }
    // Names change no result: the analysis stays.
    doc.NotifyEditKeepingResults(kResults);
}

void FreezeExceptPlane(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyFreezeAllExceptPlaneForm form;
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    // The slab is built from the plane, its coordinate and the model's tolerance, because computed
    // coordinates seldom equal an entered one to the last digit. What lies outside it is frozen.
    FreezeAllExcept(doc, PlaneSlab(form.m_nPlane, form.m_dCoordinate, doc.m_dTolerance));
    Changed(doc, kAll, true);
}

void FreezeExceptLevel(CMainDoc& doc, kySelectionCommandHost& host)
{
    // Checked before the dialog, which would have no level to offer.
    if (doc.m_Levels.empty()) {
        host.Message("You must define levels first.\nYou can do so from the menu Geometry->Levels.");
        return;
    }
    kyFreezeAllExceptLevelForm form;
    form.m_pUnit = &doc.m_Unit;
    form.m_pLevels = &doc.m_Levels;
    // The level is used as an index below, so one outside the list ends the command: with three
    // levels, 0 to 2 pass, while -1 and 3 do not.
    if (host.ShowForm(form) != kyIDOK || form.m_nLevel < 0 || form.m_nLevel >= static_cast<int>(doc.m_Levels.size()))
        return;
    FreezeAllExcept(doc, LevelSlab(doc, doc.m_Levels[form.m_nLevel].fElevation));
    Changed(doc, kAll, true);
}

// The ids to register. A new one also needs a case in RunSelectionCommand, since the false
// returned for an unknown id is ignored by the registered command.
constexpr int kSelectionIds[] = {
    ID_selectnode,
    ID_selectmember,
    ID_selectshell,
    ID_selectbrick,
    ID_selectcoordinate,
    ID_selectsection,
    ID_selectmaterial,
    ID_selectthickness,
    ID_selectorient,
    ID_selectrcbeam,
    ID_selectrccolumn,
    ID_selectrcplate,
    ID_selectsteelcriteria,
    ID_selectname,
    ID_selecttension,
    ID_selectcompression,
    ID_selectexcludeself,
    ID_selectinactive,
    ID_selectbyunitcheckratios,
    ID_selectconnectedelements,
    ID_namedselection,
    ID_freezeexcept,
    ID_freezeexceptlevel,
};

} // namespace

// Registers the ids with one shared enabling rule. The host factory is copied into each command
// and called per run, so no host outlives its command.
void AddSelectionCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host)
{
    // A locked model keeps its selection commands: they change no input.
    const auto enabled = [](const CMainDoc&) {
        kyCommandUI ui;
        ui.enabled = true;
        return ui;
    };
    for (int id : kSelectionIds)
        commands.Add(id, {[id, host](CMainDoc& doc) {
                              const std::unique_ptr<kySelectionCommandHost> h = host();
                              RunSelectionCommand(doc, id, *h);
                          },
                          enabled});
}

// Returns true for any id it knows, even if the dialog was cancelled or nothing was selected;
// false leaves the id to the caller.
bool RunSelectionCommand(CMainDoc& doc, int id, kySelectionCommandHost& host)
{
    switch (id) {
    case ID_selectnode:
        SelectByIdsCommand(doc, host, kySelectKind::Nodes, kSelection | kNodes);
        return true;
    case ID_selectmember:
        SelectByIdsCommand(doc, host, kySelectKind::Members, kSelection | kMembers);
        return true;
    case ID_selectshell:
        SelectByIdsCommand(doc, host, kySelectKind::Shell4s, kSelection | kShell4s);
        return true;
    case ID_selectbrick:
        SelectByIdsCommand(doc, host, kySelectKind::Bricks, kSelection | kBricks);
        return true;
    case ID_selectcoordinate:
        SelectByCoordinates(doc, host);
        return true;
    case ID_selectsection:
        SelectByPropertyCommand(doc, host, kyPropertyKind::Sections);
        return true;
    case ID_selectthickness:
        SelectByPropertyCommand(doc, host, kyPropertyKind::Thicknesses);
        return true;
    case ID_selectmaterial:
        SelectByPropertyCommand(doc, host, kyPropertyKind::Materials);
        return true;
    case ID_selectorient:
        SelectByPropertyCommand(doc, host, kyPropertyKind::Orientations);
        return true;
    case ID_selectname:
        SelectByPropertyCommand(doc, host, kyPropertyKind::NamedSelections);
        return true;
    case ID_selectrcbeam:
        SelectByPropertyCommand(doc, host, kyPropertyKind::BeamCriteria);
        return true;
    case ID_selectrccolumn:
        SelectByPropertyCommand(doc, host, kyPropertyKind::ColumnCriteria);
        return true;
    case ID_selectrcplate:
        SelectByPropertyCommand(doc, host, kyPropertyKind::PlateCriteria);
        return true;
    case ID_selectsteelcriteria:
        SelectByPropertyCommand(doc, host, kyPropertyKind::SteelCriteria);
        return true;
    case ID_selecttension:
    case ID_selectcompression:
        // Both ids share this case, and the number tells them apart: 1 for tension, 2 for
        // compression.
        SelectNonlinearMembers(doc, id == ID_selecttension ? 1 : 2);
        Changed(doc, kSelection | kMembers, false);
        return true;
    case ID_selectexcludeself:
        // No dialog and no result to test, so the views are redrawn every time; the same goes for
        // the inactive elements below.
        SelectSelfWeightExcluded(doc);
        Changed(doc, kSelection | kElements, true);
        return true;
    case ID_selectinactive:
        SelectInactive(doc);
        Changed(doc, kSelection | kElements, true);
        return true;
    case ID_selectbyunitcheckratios:
        SelectByUnityRatios(doc, host);
        return true;
    case ID_selectconnectedelements:
        SelectConnected(doc, host);
        return true;
    case ID_namedselection:
        NamedSelections(doc, host);
        return true;
    case ID_freezeexcept:
        FreezeExceptPlane(doc, host);
        return true;
    case ID_freezeexceptlevel:
        FreezeExceptLevel(doc, host);
        return true;
    default:
        break;
    }
    return false;
}
