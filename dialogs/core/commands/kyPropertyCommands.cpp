/*
 * Carries out the commands that write a property into the selected nodes, members, shells or
 * bricks. AddPropertyCommands registers the ids of kPropertyIds; a command that runs makes a host
 * and hands it with the document to RunPropertyCommand, whose switch picks the handler. A handler
 * with a dialog returns early unless the host answers kyIDOK, then turns the entries into a
 * template or plain arguments for the assign functions, and notifies the document last, once the
 * model holds the new values. The two rigid commands share one section that the document makes on
 * demand.
 */
#include "dialogs/core/commands/kyPropertyCommands.h"

#include <algorithm>

#include "app/commands/kyAssignToSelected.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/kyPickAssign.h"
#include "dialogs/core/forms/kyBoundaryEntryForms.h"
#include "dialogs/core/forms/kyElementOptionForms.h"
#include "dialogs/core/forms/kyGeometryEditForms.h"
#include "tools/kvsText.h"

using namespace kvsCmd;

namespace {

// The angle dialogs' degree: models were made with it, not with pi / 180.
constexpr double kDegree = 0.017453293;

// Hints handed to NotifyModelEdited. Both spring commands share kSpringHint, and equal constraints
// reuse kSupportHint, so changing either value affects two commands.
constexpr int kSupportHint = 0x801;
constexpr int kSpringHint = 0x200F;
constexpr int kReleaseHint = 0x1003;
constexpr int kMemberHint = 0x2;
constexpr int kRigidLinkHint = 0x4434C2;
constexpr int kRigidOffsetHint = 0x4434C3;

// Turns six ticks into a string of '0' and '1' by position, any nonzero tick counting as set: {1,
// 1, 1, 0, 0, 0} gives "111000".
std::string DofFlags(const int (&ticked)[6])
{
    std::string flags(6, '0');
    for (int k = 0; k < 6; ++k)
        if (ticked[k])
            flags[k] = '1';
    return flags;
}

std::string DofFlags(const kySupportForm& f)
{
    // The position in the list is all that ties a tick to its direction, so the order X, Y, Z, OX,
    // OY, OZ must stay.
    return DofFlags({f.m_bX, f.m_bY, f.m_bZ, f.m_bOX, f.m_bOY, f.m_bOZ});
}

void Supports(CMainDoc& doc, kySelectionCommandHost& host)
{
    kySupportForm form;
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    kySupt templ(-1);
    templ.dofFlags = DofFlags(form);
    // Same order as the flags, so that entry k of both arrays means the same direction. The
    // displacements of unticked directions are copied too.
    const double disp[6] = {form.m_dDispX,  form.m_dDispY,  form.m_dDispZ,
                            form.m_dDispOX, form.m_dDispOY, form.m_dDispOZ};
    std::copy(std::begin(disp), std::end(disp), templ.displacement);
    AssignSupportToSelectedNodes(doc.m_Supports, doc.m_Nodes, templ);
    doc.NotifyModelEdited(kSupportHint);
}

void Springs(CMainDoc& doc, kySelectionCommandHost& host)
{
    kySpringForm form;
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    kySpring templ(-1);
    // The stiffnesses and types are gathered in the same direction order, so one index serves both
    // in the loop below.
    const double k[6] = {form.m_dKX, form.m_dKY, form.m_dKZ, form.m_dKOX, form.m_dKOY, form.m_dKOZ};
    const int types[6] = {form.m_nTypeX, form.m_nTypeY, form.m_nTypeZ, form.m_nTypeOX, form.m_nTypeOY, form.m_nTypeOZ};
    for (int i = 0; i < 6; ++i) {
        templ.K[i] = k[i];
        // The type becomes one digit, held to the range 0 to 2: a type of 1 gives '1', 3 gives '2'
        // and -1 gives '0'. The character is written by index, so dofFlags must already have room
        // for six.
        templ.dofFlags[i] = static_cast<char>('0' + std::clamp(types[i], 0, 2));
    }
    // One template serves every kind, but each kind has its own spring table. Shells need two
    // calls, because three-node and four-node shells are kept in separate lists.
    switch (form.m_nSpringKind) {
    case kySPRING_KIND_NODES:
        AssignSpringToSelectedNodes(doc.m_NodalSprings, doc.m_Nodes, templ);
        break;
    case kySPRING_KIND_MEMBERS:
        AssignSpringToSelectedMembers(doc.m_LineSprings, doc.m_Members, templ);
        break;
    case kySPRING_KIND_SHELLS:
        AssignSpringToSelectedShell3s(doc.m_Shell3Springs, doc.m_Shell3s, templ);
        AssignSpringToSelectedShell4s(doc.m_Shell4Springs, doc.m_Shell4s, templ);
        break;
    default:
        break;
    }
    doc.NotifyModelEdited(kSpringHint);
}

void CoupledSprings(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyCoupledSpringForm form;
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    kyCoupledSpring templ(-1);
    // Copies the whole array in the form's own order, so templ.K must be at least as long as m_dK
    // and laid out the same way.
    std::copy(std::begin(form.m_dK), std::end(form.m_dK), templ.K);
    AssignCoupledSpringToSelectedNodes(doc.m_CoupledSprings, doc.m_Nodes, templ);
    doc.NotifyModelEdited(kSpringHint);
}

void Releases(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyMomentReleasesForm form;
    if (host.ShowForm(form) != kyIDOK)
        return;
    // The six ticks go by position: major, minor, then torsion, each with its start before its
    // end. Swapping two of them would compile and release the wrong end.
    AssignReleaseToSelectedMembers(doc.m_Releases, doc.m_Members,
                                   ReleaseTemplate(form.m_bMajorStart, form.m_bMajorEnd, form.m_bMinorStart,
                                                   form.m_bMinorEnd, form.m_bTorsionStart, form.m_bTorsionEnd));
    // Clears the lowest status bit of every member in the model, not only of those released, and
    // keeps the other bits: 5 becomes 4. It follows the assignment, which works on the selected
    // members.
    for (kyBm& m : doc.m_Members)
        m.status &= ~1;
    doc.NotifyModelEdited(kReleaseHint);
}

// A constraint changes the equations like any other edit: modified, a checkpoint, results cleared.
void EqualConstraints(CMainDoc& doc, kySelectionCommandHost& host)
{
    // The support dialog is reused here for its six ticks; its displacement entries are not read.
    kySupportForm form;
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    // The constraint is built from the selected nodes, so this has to come before SelectAll
    // changes the selection.
    doc.m_MasterSlaves.push_back(EqualConstraintOfSelectedNodes(doc, DofFlags(form)));
    doc.SelectAll(0, 0);
    doc.NotifyModelEdited(kSupportHint);
}

void LocalAngles(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyLocalAngleForm form;
    if (host.ShowForm(form) != kyIDOK)
        return;
    // The entry is in degrees and the model takes radians: 90 becomes 90 * 0.017453293 =
    // 1.57079637. The ticks decide whether members, shells or both are turned.
    SetSelectedElementAngles(doc, form.m_dAngle * kDegree, form.m_bMembers != 0, form.m_bShells != 0);
    doc.NotifyModelEdited(-1);
}

void TensionCompressionOnly(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyTensionCompressionOnlyForm form;
    if (host.ShowForm(form) != kyIDOK)
        return;
    // The dialog's number is passed on unconverted, so the form and SetSelectedMemberNonlinearity
    // must agree on its meaning.
    SetSelectedMemberNonlinearity(doc, form.m_nNonlinearity);
    doc.NotifyModelEdited(kMemberHint);
}

void SelfWeightExclusion(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyElementSelfWeightForm form;
    if (host.ShowForm(form) != kyIDOK)
        return;
    // The form's ticks are ints; comparing with 0 makes any nonzero value count as ticked.
    SetSelectedSelfWeightExcluded(doc, form.m_nSelfWeight, form.m_bMembers != 0, form.m_bShells != 0,
                                  form.m_bBricks != 0);
    doc.NotifyModelEdited(-1);
}

void Activation(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyElementActivationForm form;
    if (host.ShowForm(form) != kyIDOK)
        return;
    SetSelectedInactive(doc, form.m_nActivation, form.m_bMembers != 0, form.m_bShells != 0, form.m_bBricks != 0);
    doc.NotifyModelEdited(-1);
}

// Drift nodes only name where the drift is reported: no result changes.
void DriftNodes(CMainDoc& doc, kySelectionCommandHost& host)
{
    const int count = MarkSelectedDriftNodes(doc);
    // There is no dialog to cancel here, so the message is the command's only feedback. It appears
    // for a count of 0 as well.
    host.Message(kyFormat("%d nodes are assigned as drift nodes.\nYou may view all the drift nodes from Input Data -> "
                          "Drift Nodes.",
                          count));
    // With no node marked, the document is not notified.
    if (count > 0)
        doc.NotifyEditKeepingResults(0x1);
}

void RigidLinks(CMainDoc& doc, kySelectionCommandHost& host)
{
    // The message depends on the call's result: it is shown only when the call returns true.
    if (doc.SafeCreateRigidLinkSection())
        host.Message("A new section called 'RIGID_LINK' will be created.\nYou should not modify its properties.\nThis "
                     "section will then be assigned to the selected members.");
    // The number is read after the call above, so that the section exists by the time it is looked
    // up.
    SetSelectedMembersSection(doc, doc.GetRigidLinkSection().number);
    doc.NotifyModelEdited(kRigidLinkHint);
}

// The rigid end zones of the selected members become members of the rigid-link section.
void RigidOffsets(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyRigidOffsetForm form;
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    if (doc.SafeCreateRigidLinkSection())
        host.Message("A new section called 'RIGID_LINK' will be created.\nYou should not modify its properties.\nThis "
                     "section will then be assigned to the rigid offset members.");
    // The offsets, the optional merge, the selection change and the notification form one unit: an
    // exception in any of them skips the rest and goes to the repair.
    try {
        doc.CreateBeamRigidOffset(form.m_dStartOffset, form.m_dEndOffset, doc.GetRigidLinkSection().number);
        // Merging comes after the offsets are made, so that it also sees what they added to the
        // model.
        if (form.m_bMerge)
            doc.Merge(1);
        doc.SelectAll(0, 0);
        doc.NotifyModelEdited(kRigidOffsetHint);
    } catch (...) {
        // The exception ends here and is not passed on, so the caller still gets true from
        // RunPropertyCommand.
        doc.RepairAfterTableError();
    }
}

// The ids to register. Each needs a case in RunPropertyCommand as well: the registered command
// ignores the returned false, so an id listed only here would do nothing when chosen.
constexpr int kPropertyIds[] = {ID_support,
                                ID_spring,
                                ID_cspring,
                                ID_release,
                                ID_equalconstraints,
                                ID_elementangle,
                                ID_tensioncompressiononly,
                                ID_selfweightexclude,
                                ID_elementactivate,
                                ID_driftnodes,
                                ID_rigidlink,
                                ID_rigidoffset};

} // namespace

// Registers one command per id. Each keeps its own copy of the host factory and calls it on every
// run, so a host lives only as long as the command that uses it.
void AddPropertyCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host)
{
    for (int id : kPropertyIds) {
        kyDocCommand command{[id, host](CMainDoc& doc) {
                                 const std::unique_ptr<kySelectionCommandHost> h = host();
                                 RunPropertyCommand(doc, id, *h);
                             },
                             {}};
        // Coupled springs change the stiffness like the other springs, so a locked model refuses them too.
        if (id == ID_cspring)
            command.ui = [](const CMainDoc& doc) {
                kyCommandUI ui;
                ui.enabled = !doc.IsLocked();
                return ui;
            };
        commands.Add(id, std::move(command));
    }
}

// True means that the id belongs here, not that the model changed: a cancelled dialog returns true
// as well.
bool RunPropertyCommand(CMainDoc& doc, int id, kySelectionCommandHost& host)
{
    switch (id) {
    case ID_support:
        Supports(doc, host);
        return true;
    case ID_spring:
        Springs(doc, host);
        return true;
    case ID_cspring:
        CoupledSprings(doc, host);
        return true;
    case ID_release:
        Releases(doc, host);
        return true;
    case ID_equalconstraints:
        EqualConstraints(doc, host);
        return true;
    case ID_elementangle:
        LocalAngles(doc, host);
        return true;
    case ID_tensioncompressiononly:
        TensionCompressionOnly(doc, host);
        return true;
    case ID_selfweightexclude:
        SelfWeightExclusion(doc, host);
        return true;
    case ID_elementactivate:
        Activation(doc, host);
        return true;
    case ID_driftnodes:
        DriftNodes(doc, host);
        return true;
    case ID_rigidlink:
        RigidLinks(doc, host);
        return true;
    case ID_rigidoffset:
        RigidOffsets(doc, host);
        return true;
    default:
        return false;
    }
}
