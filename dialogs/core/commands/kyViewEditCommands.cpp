/*
 * Edits the model from the load, mass, delete, self weight and origin dialogs. A load command
 * fills a form from the document, shows it through the host and, on OK, hands the edit to Apply,
 * which runs it, deals with errors and sends the notice with the layers to refresh. Deletion goes
 * through RunDeletion instead, while self weight and the new origin change the document and notify
 * it directly. RunViewEditCommand dispatches the view's ids and RunDocumentEditCommand the three
 * document ids, which the registry handlers call.
 */
#include "dialogs/core/commands/kyViewEditCommands.h"

#include <exception>

#include "app/commands/kyDeleteSelected.h"
#include "app/commands/kyLoadsOnSelection.h"
#include "app/commands/kyModelOrigin.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/forms/kyCaseLoadForms.h"
#include "dialogs/core/forms/kyGeometryEditForms.h"
#include "dialogs/core/forms/kyLoadEntryForms.h"

using namespace kvsCmd;

// The three load dialogs fall back to the general form dialog, so a host overrides only those it
// has a special window for, and one that scripts ShowForm receives these forms as well.
int kyViewEditHost::ShowNodalLoad(kyNodalLoadForm& form)
{
    return ShowForm(form);
}
int kyViewEditHost::ShowPointLoad(kyPointLoadForm& form)
{
    return ShowForm(form);
}
int kyViewEditHost::ShowLineLoad(kyLineLoadForm& form)
{
    return ShowForm(form);
}

namespace {

// Layers of the loads each command changes.
constexpr int kNodalHint = 0x21, kPointHint = 0x42, kLineHint = 0x82, kThermalHint = 0x41A, kSurfaceHint = 0x108;

// Works for any form that has these three members. Units and load cases are lent by pointer, so
// the document must outlive the form. The current case is only the starting choice: the edits use
// the case the form holds after OK.
template <typename Form> void Prepare(CMainDoc& doc, Form& form)
{
    form.m_pUnit = &doc.m_Unit;
    form.m_pLoadCases = &doc.m_LoadCases;
    form.m_nLoadCase = doc.m_nCurrentLoadCase;
}

// The edit, then the notice; a model error part way is shown, the model repaired, and the edit still recorded.
void Apply(CMainDoc& doc, kySelectionCommandHost& host, int hint, void (CMainDoc::*notify)(int),
           const std::function<void()>& edit)
{
    // Nothing is rolled back: what the edit changed before it threw stays in the model. That is
    // why the notice follows the handler and is sent on both paths. An exception not derived from
    // std::exception passes through, and then no notice is sent.
    try {
        edit();
    } catch (const std::exception& e) {
        host.Message(e.what());
        doc.RepairAfterTableError();
    }
    (doc.*notify)(hint);
}

void NodalLoads(CMainDoc& doc, kyViewEditHost& host)
{
    kyNodalLoadForm form;
    Prepare(doc, form);
    if (host.ShowNodalLoad(form) != kyIDOK)
        return;
    // The lambda may capture the form by reference because Apply runs it before returning, while
    // the form is still on the stack. The other commands here rely on the same order.
    Apply(doc, host, kNodalHint, &CMainDoc::NotifyModelEdited,
          [&] { ApplyNodalLoad(doc, form.m_nLoadCase, form.m_nDirection, form.m_dValue); });
}

void AdditionalMasses(CMainDoc& doc, kyViewEditHost& host)
{
    kyNodalMassForm form;
    // Prepare is not used because the mass edit takes no load case; the form needs only the units.
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    // Masses are announced as frequency input, not as a general model edit. This difference is why
    // Apply takes the notify method as a parameter.
    Apply(doc, host, kNodalHint, &CMainDoc::NotifyFrequencyInputEdited, [&] {
        // The flags are passed by position as X, Y, Z, OX, OY, OZ; a changed order would still
        // compile but put the values on other directions.
        ApplyNodalMasses(doc, {form.m_bX, form.m_bY, form.m_bZ, form.m_bOX, form.m_bOY, form.m_bOZ}, form.m_dMass,
                         form.m_dInertia);
    });
}

void PointLoads(CMainDoc& doc, kyViewEditHost& host)
{
    kyPointLoadForm form;
    Prepare(doc, form);
    if (host.ShowPointLoad(form) != kyIDOK)
        return;
    Apply(doc, host, kPointHint, &CMainDoc::NotifyModelEdited, [&] {
        ApplyPointLoads(doc, form.m_nLoadCase, form.m_nDirection, form.m_nSystem, form.m_dValue, form.m_vPositions);
    });
}

void LineLoads(CMainDoc& doc, kyViewEditHost& host)
{
    kyLineLoadForm form;
    Prepare(doc, form);
    if (host.ShowLineLoad(form) != kyIDOK)
        return;
    Apply(doc, host, kLineHint, &CMainDoc::NotifyModelEdited, [&] {
        // Both values come first, then both distances. A mixed-up order would be easy to miss, so
        // check it against the function when changing this call.
        ApplyLineLoad(doc, form.m_nLoadCase, form.m_nDirection, form.m_nSystem, form.m_dStartValue, form.m_dEndValue,
                      form.m_dStartDistance, form.m_dEndDistance);
    });
}

void ThermalLoads(CMainDoc& doc, kyViewEditHost& host)
{
    kyThermalLoadForm form;
    Prepare(doc, form);
    if (host.ShowForm(form) != kyIDOK)
        return;
    Apply(doc, host, kThermalHint, &CMainDoc::NotifyModelEdited, [&] {
        // The form keeps its check boxes as numbers, so each is compared with 0 to give a bool.
        // The refresh hint is the same whichever boxes are ticked.
        ApplyThermalLoad(doc, form.m_nLoadCase, form.m_dTemperature, form.m_bMembers != 0, form.m_bShells != 0,
                         form.m_bBricks != 0);
    });
}

void SurfaceLoads(CMainDoc& doc, kyViewEditHost& host)
{
    kySurfaceLoadForm form;
    Prepare(doc, form);
    if (host.ShowForm(form) != kyIDOK)
        return;
    Apply(doc, host, kSurfaceHint, &CMainDoc::NotifyModelEdited,
          [&] { ApplySurfaceLoad(doc, form.m_nLoadCase, form.m_nSystem, form.m_nDirection, form.m_dValue); });
}

void FluidLoads(CMainDoc& doc, kyViewEditHost& host)
{
    kyFluidLoadForm form;
    Prepare(doc, form);
    if (host.ShowForm(form) != kyIDOK)
        return;
    // Fluid loads refresh the same layers as surface loads. The load is described by a value and a
    // coordinate at each end.
    Apply(doc, host, kSurfaceHint, &CMainDoc::NotifyModelEdited, [&] {
        ApplyFluidLoad(doc, form.m_nLoadCase, form.m_nDirection, form.m_dStartValue, form.m_dEndValue,
                       form.m_dStartCoordinate, form.m_dEndCoordinate);
    });
}

// With ask set, the user picks the kinds to delete and can cancel; without it every kind is marked
// and no dialog appears. The edit goes to RunDeletion rather than Apply, so this function sends no
// notice of its own.
void Delete(CMainDoc& doc, const CViewSetting& view, kyViewEditHost& host, bool ask)
{
    kyDeleteListModel list;
    if (ask) {
        if (host.ShowDeleteList(list) != kyIDOK)
            return;
    } else {
        list.m_bDelete.fill(1);
    }
    const kyDeleteItems items = list.m_bDelete;
    RunDeletion(doc, [&] { DeleteSelectedItems(doc, items, view); });
}

void CaseCopy(CMainDoc& doc, kySelectionCommandHost& host)
{
    // A copy needs a source and a different target, so with fewer than two cases the dialog is not
    // opened.
    if (doc.m_LoadCases.size() < 2) {
        host.Message("You must have at least two load cases to run this command.");
        return;
    }
    kyCopyCaseLoadForm form;
    form.m_pLoadCases = &doc.m_LoadCases;
    if (host.ShowForm(form) != kyIDOK)
        return;
    // 0x7E0 is bits 5 to 10. It takes in 0x20, 0x40, 0x80, 0x100 and 0x400, the highest bit of
    // each single-load hint above, because a copy can involve several kinds of load.
    Apply(doc, host, 0x7E0, &CMainDoc::NotifyModelEdited,
          [&] { CopyCaseLoads(doc, form.m_nFrom, form.m_nTo, form.m_dFactor, form.m_bDeleteExisting != 0); });
}

void SelfWeight(CMainDoc& doc, kySelectionCommandHost& host)
{
    // The stored index can fall outside the list: with two cases only 0 and 1 are valid, so 2 is
    // reset to case 0 with factor 0.0. An empty list takes this path too. The gravity axis is
    // kept, and the dialog still opens with the reset values.
    if (doc.m_nSelfWeightCase < 0 || doc.m_nSelfWeightCase >= static_cast<int>(doc.m_LoadCases.size())) {
        doc.m_nSelfWeightCase = 0;
        doc.m_dSelfWeightFactor = 0.0;
        host.Message("Load case for self weight is invalid.\nDefault values are reset.");
    }
    kyGravityLoadForm form;
    form.m_pLoadCases = &doc.m_LoadCases;
    form.m_nLoadCase = doc.m_nSelfWeightCase;
    form.m_nDirection = doc.m_nGravityAxis;
    form.m_dMultiplier = doc.m_dSelfWeightFactor;
    if (host.ShowForm(form) != kyIDOK)
        return;
    doc.m_nSelfWeightCase = form.m_nLoadCase;
    doc.m_nGravityAxis = form.m_nDirection;
    doc.m_dSelfWeightFactor = form.m_dMultiplier;
    doc.NotifyModelEdited(0x3F80000);
}

void NewOrigin(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyOriginForm form;
    form.m_pUnit = &doc.m_Unit;
    form.m_pNodes = &doc.m_Nodes;
    if (host.ShowForm(form) != kyIDOK)
        return;
    MoveModelOrigin(doc, kyPoint(form.m_dX, form.m_dY, form.m_dZ));
    // Moving the origin affects positions throughout the model, so the hint is -1, which has all
    // bits set.
    doc.NotifyModelEdited(-1);
}

// Must list the same ids as the switch in RunViewEditCommand; an id added to only one of them
// would be reported and not run, or run and not reported.
constexpr int kViewEditIds[] = {ID_nodalload,   ID_mass,      ID_pointload, ID_lineload,          ID_thermal,
                                ID_surfaceload, ID_fluidload, ID_delete,    ID_DeleteAllSelected, ID_selectorphan};

} // namespace

bool IsViewEditCommand(int id)
{
    for (int known : kViewEditIds)
        if (known == id)
            return true;
    return false;
}

bool RunViewEditCommand(CMainDoc& doc, const CViewSetting& view, int id, kyViewEditHost& host)
{
    // True means the id was recognised, not that the model changed: a cancelled dialog also
    // returns true.
    switch (id) {
    case ID_nodalload:
        NodalLoads(doc, host);
        return true;
    case ID_mass:
        AdditionalMasses(doc, host);
        return true;
    case ID_pointload:
        PointLoads(doc, host);
        return true;
    case ID_lineload:
        LineLoads(doc, host);
        return true;
    case ID_thermal:
        ThermalLoads(doc, host);
        return true;
    case ID_surfaceload:
        SurfaceLoads(doc, host);
        return true;
    case ID_fluidload:
        FluidLoads(doc, host);
        return true;
    case ID_delete:
    case ID_DeleteAllSelected:
        // Both ids share one function; only ID_delete asks which kinds to delete.
        Delete(doc, view, host, id == ID_delete);
        return true;
    case ID_selectorphan:
        SelectOrphanedNodes(doc);
        return true;
    default:
        return false;
    }
}

void AddDocumentEditCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host)
{
    // Each handler keeps its own copy of the id and the factory, since the loop variable is gone
    // by the time it runs. The host is made per run and held until the command returns.
    for (int id : {ID_casecopy, ID_selfweight, ID_neworigin})
        commands.Add(id, {[id, host](CMainDoc& doc) {
                              const std::unique_ptr<kySelectionCommandHost> h = host();
                              RunDocumentEditCommand(doc, id, *h);
                          },
                          {}});
}

bool RunDocumentEditCommand(CMainDoc& doc, int id, kySelectionCommandHost& host)
{
    if (id == ID_casecopy)
        CaseCopy(doc, host);
    else if (id == ID_selfweight)
        SelfWeight(doc, host);
    else if (id == ID_neworigin)
        NewOrigin(doc, host);
    else
        return false;
    return true;
}
