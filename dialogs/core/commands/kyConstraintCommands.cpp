/*
 * Registers the commands that tie nodes together and those that turn the local axes of shells and
 * members. The ones that need a point share the document's m_ptBasePoint: the form opens on it, a
 * request to pick starts the view's pick under the same command id and returns, and the later run
 * finds the picked point there. It is cleared once the edit has been made. New constraints go
 * through GiveConstraints, which adds them and then notifies. A locked model disables each of
 * these commands.
 */
#include "dialogs/core/commands/kyConstraintCommands.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "app/commands/kyMultiDofConstraints.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyEditCommands.h"
#include "dialogs/core/forms/kyConstraintForms.h"
#include "dialogs/core/forms/kyElementOptionForms.h"
#include "dialogs/core/forms/kyGeometryEditForms.h"
#include "dialogs/core/forms/kyViewForms.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kyException.h"

using namespace kvsCmd;

namespace {

// Multi-DOF constraints and nodes.
constexpr int kConstraintHint = 0x8001;

kyPoint PickedPoint(const CMainDoc& doc)
{
    return kyPoint(doc.m_ptBasePoint[0], doc.m_ptBasePoint[1], doc.m_ptBasePoint[2]);
}

void GiveConstraints(CMainDoc& doc, const std::vector<kyMultiDofConstraint>& added)
{
    // The constraints are added first, so whatever reacts to the notification already finds them
    // in the model.
    AddMultiDofConstraints(doc, added);
    doc.NotifyModelEdited(kConstraintHint);
}

void RunInclinedRollers(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyInclinedSupportForm form;
    form.m_pUnit = &doc.m_Unit;
    const kyPoint picked = PickedPoint(doc);
    form.m_dX = picked.x, form.m_dY = picked.y, form.m_dZ = picked.z;
    const int answer = host.ShowForm(form);
    // The form has three outcomes, so Cancel and the pick request are tested separately, and
    // whatever is left counts as OK.
    if (answer == kyIDCANCEL)
        return;
    // Nothing has been changed at this stage. The command ends here and is started again under the
    // same id once a point has been picked.
    if (answer == kyInclinedSupportForm::kPickPoint) {
        StartCommandPointPick(doc, ID_inclinedroller, host);
        return;
    }
    // Reads the form's coordinates and not the remembered point, since the user may have typed
    // over them.
    const kyInclinedRollers rollers =
        InclinedRollersOfSelectedNodes(doc, kyPoint(form.m_dX, form.m_dY, form.m_dZ), form.m_nPlane);
    // Neither message stops the command: the rollers that could be formed are still added below.
    if (!rollers.zeroDistanceMessage.empty())
        host.Message(rollers.zeroDistanceMessage);
    if (!rollers.skipMessage.empty())
        host.Message(rollers.skipMessage);
    GiveConstraints(doc, rollers.constraints);
    // Without this, the next command that takes a point would open on the one already used.
    doc.m_ptBasePoint = {};
}

// A two-node dialog opened on the selection's nodes; true on OK.
template <typename Form> bool ShowNodesForm(CMainDoc& doc, kySelectionCommandHost& host, Form& form)
{
    form.m_pNodes = &doc.m_Nodes;
    // Must precede ShowForm: the two node numbers are passed in to be preset from the selection,
    // and the user can then change them.
    PresetConstraintNodes(doc.m_Nodes, form.m_nNode1, form.m_nNode2);
    return host.ShowForm(form) == kyIDOK;
}

void RunEqualConstraints(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyEqualDisplacementConstraintForm form;
    if (!ShowNodesForm(doc, host, form))
        return;
    // The order is the three translations, then the three rotations; EqualConstraints receives a
    // bare array, so position is all that tells them apart.
    const int dofs[6] = {form.m_bDofX, form.m_bDofY, form.m_bDofZ, form.m_bDofOX, form.m_bDofOY, form.m_bDofOZ};
    GiveConstraints(doc, EqualConstraints(static_cast<int>(form.m_nNode1), static_cast<int>(form.m_nNode2), dofs));
}

void RunGenericConstraint(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyGenericDisplacementConstraintForm form;
    if (!ShowNodesForm(doc, host, form))
        return;
    kyMultiDofConstraint c(1);
    c.node1 = static_cast<int>(form.m_nNode1);
    c.node2 = static_cast<int>(form.m_nNode2);
    c.dof1 = form.m_nDof1;
    c.dof2 = form.m_nDof2;
    c.factor1 = form.m_dFactor1;
    c.factor2 = form.m_dFactor2;
    GiveConstraints(doc, {c});
}

// The source shell of the match commands; none (and the user told) when the number names no shell.
bool FindSourceShell(const CMainDoc& doc, kySelectionCommandHost& host, kyMatchShellAxesForm& form, kyShell4& out)
{
    // Cancel gives false without a message, while an unknown shell gives false after one. Callers
    // just skip the edit in both cases.
    if (host.ShowForm(form) != kyIDOK)
        return false;
    // The range test must stay ahead of the lookup. The form's number is unsigned, and 4294967295
    // would become -1 in the cast; such a number is reported as not found instead.
    if (form.m_nSourceShell > static_cast<unsigned>(INT32_MAX) ||
        !FindRecordById(out, doc.m_Shell4s, static_cast<int>(form.m_nSourceShell), false)) {
        host.Message("Source shell is not found.  No change is made.");
        return false;
    }
    return true;
}

// A point of a form of the document's remembered point: cancelled, sent to the view's pick (the command runs
// again), or taken; the remembered point is cleared once it has served.
template <typename Form>
void WithPoint(CMainDoc& doc, kySelectionCommandHost& host, int id, Form& form, double& x, double& y, double& z,
               const std::function<void(kyPoint)>& apply)
{
    form.m_pUnit = &doc.m_Unit;
    const kyPoint picked = PickedPoint(doc);
    // x, y and z refer to the form's own fields, which are named differently from form to form.
    // Writing them fills the dialog, and reading them after ShowForm gives what the user left
    // there.
    x = picked.x, y = picked.y, z = picked.z;
    const int answer = host.ShowForm(form);
    if (answer == kyIDCANCEL)
        return;
    if (answer == Form::kPickPoint) {
        StartCommandPointPick(doc, id, host);
        return;
    }
    apply(kyPoint(x, y, z));
    // Reached only if apply returns normally. When it throws, the remembered point is kept and the
    // command opens on it again.
    doc.m_ptBasePoint = {};
}

void RunLocalAxes(CMainDoc& doc, int id, kySelectionCommandHost& host)
{
    switch (id) {
    case ID_matchx: {
        kyMatchShellAxesForm form(false);
        if (kyShell4 source; FindSourceShell(doc, host, form, source))
            doc.MatchShellXAxes(source);
        break;
    }
    case ID_matchz: {
        kyMatchShellAxesForm form(true);
        if (kyShell4 source; FindSourceShell(doc, host, form, source))
            doc.MatchShellZAxes(source, true);
        break;
    }
    case ID_alignz:
    case ID_aligny: {
        // Both alignments share this case, so the actual id is handed to WithPoint; a pick then
        // restarts the right one.
        kyAlignShellLocalForm form(id == ID_alignz ? 'z' : 'y');
        WithPoint(doc, host, id, form, form.m_dBaseX, form.m_dBaseY, form.m_dBaseZ, [&](kyPoint p) {
            id == ID_alignz ? doc.AlignShellZAxesWithPoint(p) : doc.AlignShellYAxesWithPoint(p);
        });
        break;
    }
    case ID_threepointorientation: {
        kyThreePointMemberOrientationForm form;
        WithPoint(doc, host, id, form, form.m_dX, form.m_dY, form.m_dZ,
                  [&](kyPoint p) { doc.OrientSelectedMembers(p); });
        break;
    }
    default:
        break;
    }
}

// Each id here needs a case in RunLocalAxes, whose default does nothing at all.
constexpr int kLocalAxesIds[] = {ID_matchx, ID_matchz, ID_alignz, ID_aligny, ID_threepointorientation};

// Most of these ids are missing from the common list of edits that a lock disables, yet each one edits the model.
kyCommandUI UnlockedOnly(const CMainDoc& doc)
{
    kyCommandUI ui;
    ui.enabled = !doc.IsLocked();
    return ui;
}

} // namespace

void AddConstraintCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host)
{
    const std::pair<int, void (*)(CMainDoc&, kySelectionCommandHost&)> entries[] = {
        {ID_inclinedroller, RunInclinedRollers},
        {ID_equalconstraint, RunEqualConstraints},
        {ID_genericconstraint, RunGenericConstraint},
    };
    // The run = run capture makes a plain copy, because a structured binding cannot be captured
    // directly by a lambda before C++20.
    for (const auto& [id, run] : entries)
        commands.Add(id, {[host, run = run](CMainDoc& doc) {
                              const std::unique_ptr<kySelectionCommandHost> h = host();
                              run(doc, *h);
                          },
                          UnlockedOnly});
}

void AddLocalAxesCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host)
{
    for (int id : kLocalAxesIds)
        commands.Add(id, {[id, host](CMainDoc& doc) {
                              // Made outside the try block so that the handler can still show its
                              // message through it.
                              const std::unique_ptr<kySelectionCommandHost> h = host();
                              // A shell or member naming a missing node: said, and nothing was changed.
                              try {
                                  RunLocalAxes(doc, id, *h);
                              } catch (const kyException& e) {
                                  h->Message(e.message);
                              }
                          },
                          UnlockedOnly});
}
