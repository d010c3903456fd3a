/*
 * Removes selected nodes and elements together with the supports, springs, loads and other records
 * that hang on them. Each kind of record goes in two steps: a Select call marks the records that
 * belong to selected nodes or elements, then a RemoveSelected call drops the marked ones. The
 * owners must therefore still be listed and marked while their records are dropped, so
 * DeleteSelectedItems handles the dependent items first, then the elements, and the nodes last.
 * RunDeletion wraps such a deletion for the document and compares record counts before and after
 * to decide whether the model was edited.
 */
#include "app/commands/kyDeleteSelected.h"

#include <exception>
#include <string>
#include <vector>

#include "app/commands/kyDependentRecords.h"
#include "app/commands/kySelectionOps.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/CViewSetting.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsHost.h"

namespace {

// The values 0 to 6 index m_bLoadTypeShown of the view, so their order is tied to that array,
// which needs at least seven entries.
enum LoadType { NodalLoads = 0, PointLoads, LineLoads, SurfaceLoads, Masses, AreaLoads, ThermalLoads };

// A case beyond the end of the view's list counts as hidden, so its loads stay unless the item's
// head is ticked.
bool CaseShown(const CViewSetting& v, std::size_t c)
{
    return c < v.m_vLoadCaseShown.size() && v.m_vLoadCaseShown[c] != 0;
}

bool TypeShown(const CViewSetting& v, LoadType t)
{
    return v.m_bLoadTypeShown[static_cast<std::size_t>(t)] != 0;
}

// `each` on the cases an item reaches: all of them when its head is ticked, else those shown while the load
// kind is shown.
template <typename Each> void InCases(CkyStruct& m, const CViewSetting& v, bool everyCase, LoadType t, Each each)
{
    // With three cases, shown flags {1, 0}, the load kind shown and everyCase false, only case 0
    // is reached: case 1 is hidden and case 2 has no flag. With everyCase true all three are
    // reached, whatever the view shows.
    for (std::size_t c = 0; c < m.m_CaseLoads.size(); ++c)
        if (everyCase || (CaseShown(v, c) && TypeShown(v, t)))
            each(m.m_CaseLoads[c]);
}

// Clears bit 0 only where bit 1, the hidden flag, is clear: status 1 becomes 0, while 3 stays 3.
// Other bits are kept.
template <typename R> void UnselectShown(std::vector<R>& records)
{
    for (R& r : records)
        if (!(r.status & 2))
            r.status &= ~1;
}

// Each drops the records of one kind that hang on the selected nodes or elements.
void DropSupports(CkyStruct& m)
{
    SelectSupportsOfSelectedNodes(m.m_Supports, m.m_Nodes);
    RemoveSelectedSupports(m.m_Supports);
}
void DropNodalSprings(CkyStruct& m)
{
    SelectNodalSpringsOfSelectedNodes(m.m_NodalSprings, m.m_Nodes);
    RemoveSelectedSprings(m.m_NodalSprings);
}
void DropCoupledSprings(CkyStruct& m)
{
    SelectCoupledSpringsOfSelectedNodes(m.m_CoupledSprings, m.m_Nodes);
    RemoveSelectedCoupledSprings(m.m_CoupledSprings);
}
void DropMasses(CkyStruct& m)
{
    SelectNodalLoadsOfSelectedNodes(m.m_Masses, m.m_Nodes);
    RemoveSelectedNodalLoads(m.m_Masses);
}
void DropReleases(CkyStruct& m)
{
    SelectReleasesOfSelectedMembers(m.m_Releases, m.m_Members);
    RemoveSelectedReleases(m.m_Releases);
}
void DropLineSprings(CkyStruct& m)
{
    SelectLineSpringsOfSelectedMembers(m.m_LineSprings, m.m_Members);
    RemoveSelectedSprings(m.m_LineSprings);
}
void DropShellSprings(CkyStruct& m)
{
    SelectShell3SpringsOfSelectedShell3s(m.m_Shell3Springs, m.m_Shell3s);
    RemoveSelectedSprings(m.m_Shell3Springs);
    SelectShell4SpringsOfSelectedShell4s(m.m_Shell4Springs, m.m_Shell4s);
    RemoveSelectedSprings(m.m_Shell4Springs);
}
// The load droppers that take a case share this signature so that DeleteSelectedItems can pass
// them as plain function pointers; one with other parameters would not fit there.
void DropNodalLoads(kyCaseLoad& c, const CkyStruct& m)
{
    SelectNodalLoadsOfSelectedNodes(c.ndLoads, m.m_Nodes);
    RemoveSelectedNodalLoads(c.ndLoads);
}
void DropPointLoads(kyCaseLoad& c, const CkyStruct& m)
{
    SelectPointLoadsOfSelectedMembers(c.ptLoads, m.m_Members);
    RemoveSelectedPointLoads(c.ptLoads);
}
void DropLineLoads(kyCaseLoad& c, const CkyStruct& m)
{
    SelectLineLoadsOfSelectedMembers(c.lnLoads, m.m_Members);
    RemoveSelectedLineLoads(c.lnLoads);
}
void DropMemberThermalLoads(kyCaseLoad& c, const CkyStruct& m)
{
    SelectMemberThermalLoadsOfSelectedMembers(c.memberThermalLoads, m.m_Members);
    RemoveSelectedThermalLoads(c.memberThermalLoads);
}
void DropSurfaceLoads(kyCaseLoad& c, const CkyStruct& m)
{
    SelectShell3LoadsOfSelectedShell3s(c.shell3Loads, m.m_Shell3s);
    RemoveSelectedNodalLoads(c.shell3Loads);
    SelectShell4LoadsOfSelectedShell4s(c.shell4Loads, m.m_Shell4s);
    RemoveSelectedNodalLoads(c.shell4Loads);
}
void DropShell4ThermalLoads(kyCaseLoad& c, const CkyStruct& m)
{
    SelectShell4ThermalLoadsOfSelectedShell4s(c.shell4ThermalLoads, m.m_Shell4s);
    RemoveSelectedThermalLoads(c.shell4ThermalLoads);
}
void DropBrickThermalLoads(kyCaseLoad& c, const CkyStruct& m)
{
    SelectBrickThermalLoadsOfSelectedBricks(c.brickThermalLoads, m.m_Bricks);
    RemoveSelectedThermalLoads(c.brickThermalLoads);
}

// Everything the selected elements carry, in every case: what stayed on a removed element's number would go
// to the next element given it.
void DropMemberDependents(CkyStruct& m)
{
    // The lookups read the selection from m_Members, so the caller removes the members only after
    // this returns.
    for (kyCaseLoad& c : m.m_CaseLoads) {
        DropPointLoads(c, m);
        DropLineLoads(c, m);
        DropMemberThermalLoads(c, m);
    }
    DropReleases(m);
    DropLineSprings(m);
}
void DropShellDependents(CkyStruct& m)
{
    // Covers shell3s and shell4s together, because callers remove both kinds right after it.
    for (kyCaseLoad& c : m.m_CaseLoads) {
        DropSurfaceLoads(c, m);
        DropShell4ThermalLoads(c, m);
    }
    DropShellSprings(m);
}
void DropBrickDependents(CkyStruct& m)
{
    for (kyCaseLoad& c : m.m_CaseLoads)
        DropBrickThermalLoads(c, m);
}

// Every element on a selected node goes, with all it carries and all the nodes carry, in every case.
void DeleteNodesWithDependents(CkyStruct& m)
{
    // Marking the elements on the selected nodes comes first, so that the three dependent sweeps
    // below also take what those elements carry and not only what hangs on elements selected
    // before.
    SelectMembersOfSelectedNodes(m.m_Members, m.m_Nodes);
    SelectShell3sOfSelectedNodes(m.m_Shell3s, m.m_Nodes);
    SelectShell4sOfSelectedNodes(m.m_Shell4s, m.m_Nodes);
    SelectBricksOfSelectedNodes(m.m_Bricks, m.m_Nodes);
    DropMemberDependents(m);
    DropShellDependents(m);
    DropBrickDependents(m);
    DropSupports(m);
    DropNodalSprings(m);
    DropCoupledSprings(m);
    for (kyCaseLoad& c : m.m_CaseLoads) {
        DropNodalLoads(c, m);
        // Touching one selected node is enough here, as for the diaphragms and constraints below:
        // a record left behind would still name a node that is about to go.
        SelectAreaLoadsTouchingSelectedNodes(c.areaLoads, m.m_Nodes);
        RemoveSelectedAreaLoads(c.areaLoads);
    }
    DropMasses(m);
    SelectDiaphragmsTouchingSelectedNodes(m.m_Diaphragms, m.m_Nodes);
    RemoveSelectedDiaphragms(m.m_Diaphragms);
    SelectConstraintsTouchingSelectedNodes(m.m_MultiDofConstraints, m.m_Nodes);
    RemoveSelectedConstraints(m.m_MultiDofConstraints);
    // Elements go only now that their records are dropped, and the nodes last of all, since the
    // lookups above read the marks in m_Nodes.
    RemoveSelectedMembers(m.m_Members);
    RemoveSelectedShell3s(m.m_Shell3s);
    RemoveSelectedShell4s(m.m_Shell4s);
    RemoveSelectedBricks(m.m_Bricks);
    RemoveSelectedNodes(m.m_Nodes);
}

} // namespace

void DeleteSelectedItems(CkyStruct& m, const kyDeleteItems& items, const CViewSetting& v)
{
    const auto on = [&items](kyDeleteItem i) { return items[static_cast<std::size_t>(i)] != 0; };
    const bool nodes = on(kyDelNodes), members = on(kyDelMembers), shells = on(kyDelShells), bricks = on(kyDelBricks);
    // Binds the model and the view, so that each load item below states only its head, its load
    // kind and its dropper.
    const auto inCases = [&](bool everyCase, LoadType t, void (*drop)(kyCaseLoad&, const CkyStruct&)) {
        InCases(m, v, everyCase, t, [&](kyCaseLoad& c) { drop(c, m); });
    };

    if (on(kyDelSupports))
        DropSupports(m);
    if (on(kyDelDiaphragms)) {
        // With the nodes ticked, a diaphragm goes as soon as it touches a selected node, drawn or
        // not; without them it must lie within the selection and diaphragms must be drawn.
        if (nodes)
            SelectDiaphragmsTouchingSelectedNodes(m.m_Diaphragms, m.m_Nodes);
        if (v.m_bDiaphragmRender)
            SelectDiaphragmsWithinSelectedNodes(m.m_Diaphragms, m.m_Nodes);
        RemoveSelectedDiaphragms(m.m_Diaphragms);
    }
    if (on(kyDelConstraints)) {
        if (nodes)
            SelectConstraintsTouchingSelectedNodes(m.m_MultiDofConstraints, m.m_Nodes);
        // Unlike the diaphragms, constraints within the selection go whatever the view shows.
        SelectConstraintsWithinSelectedNodes(m.m_MultiDofConstraints, m.m_Nodes);
        RemoveSelectedConstraints(m.m_MultiDofConstraints);
    }
    if (on(kyDelNodalSprings))
        DropNodalSprings(m);
    if (on(kyDelCoupledSprings))
        DropCoupledSprings(m);
    if (on(kyDelNodalLoads))
        inCases(nodes, NodalLoads, DropNodalLoads);
    // Has its own loop because the two rules differ in reach as well as in test: touching loads go
    // in every case when the nodes are ticked, loads within the selection only in shown cases.
    if (on(kyDelAreaLoads))
        for (std::size_t c = 0; c < m.m_CaseLoads.size(); ++c) {
            std::vector<kyAreaload>& loads = m.m_CaseLoads[c].areaLoads;
            if (nodes)
                SelectAreaLoadsTouchingSelectedNodes(loads, m.m_Nodes);
            if (CaseShown(v, c) && TypeShown(v, AreaLoads))
                SelectAreaLoadsWithinSelectedNodes(loads, m.m_Nodes);
            RemoveSelectedAreaLoads(loads);
        }
    if (on(kyDelMasses))
        DropMasses(m);
    if (on(kyDelPointLoads))
        inCases(members, PointLoads, DropPointLoads);
    if (on(kyDelLineLoads))
        inCases(members, LineLoads, DropLineLoads);
    if (on(kyDelMemberThermalLoads))
        inCases(members, ThermalLoads, DropMemberThermalLoads);
    if (on(kyDelReleases))
        DropReleases(m);
    if (on(kyDelLineSprings))
        DropLineSprings(m);
    if (on(kyDelSurfaceLoads))
        inCases(shells, SurfaceLoads, DropSurfaceLoads);
    if (on(kyDelShell4ThermalLoads))
        inCases(shells, ThermalLoads, DropShell4ThermalLoads);
    if (on(kyDelSurfaceSprings))
        DropShellSprings(m);
    if (on(kyDelBrickThermalLoads))
        inCases(bricks, ThermalLoads, DropBrickThermalLoads);
    // Follows the member items above, whose lookups need the members still listed. It then takes
    // what those items left, such as the loads of hidden cases or the records of unticked items.
    if (members) {
        DropMemberDependents(m);
        RemoveSelectedMembers(m.m_Members);
    }
    if (shells) {
        DropShellDependents(m);
        RemoveSelectedShell3s(m.m_Shell3s);
        RemoveSelectedShell4s(m.m_Shell4s);
    }
    if (bricks) {
        DropBrickDependents(m);
        RemoveSelectedBricks(m.m_Bricks);
    }

    // What is left selected and shown is not the nodes' to take along; a hidden element stays marked and goes
    // with the nodes only when it uses one of them or was selected itself.
    UnselectShown(m.m_Members);
    UnselectShown(m.m_Shell3s);
    UnselectShown(m.m_Shell4s);
    UnselectShown(m.m_Bricks);

    if (nodes)
        DeleteNodesWithDependents(m);
}

namespace {

// How many records each list of the model holds, the loads of every case included: a deletion only removes,
// so equal counts mean that it removed nothing.
std::vector<std::size_t> RecordCounts(const CkyStruct& m)
{
    std::vector<std::size_t> counts;
    CkyStruct::ForEachInputField([&](const char*, auto member, auto) {
        const auto& field = m.*member;
        // Fields without a size(), such as plain numbers, are discarded at compile time, so the
        // visitor compiles for every field type.
        if constexpr (requires { field.size(); })
            counts.push_back(field.size());
    });
    // The field sweep sees the case list only as its number of cases: deleting one line load from
    // a model with three cases leaves that at 3. A load list added to kyCaseLoad must be counted
    // here too, or a deletion touching only that list would pass for no change.
    for (const kyCaseLoad& c : m.m_CaseLoads)
        counts.insert(counts.end(), {c.ndLoads.size(), c.ptLoads.size(), c.lnLoads.size(), c.memberThermalLoads.size(),
                                     c.shell3Loads.size(), c.shell4Loads.size(), c.shell4ThermalLoads.size(),
                                     c.brickThermalLoads.size(), c.areaLoads.size()});
    return counts;
}

} // namespace

void RunDeletion(CMainDoc& doc, const std::function<void()>& deletion)
{
    const std::vector<std::size_t> before = RecordCounts(doc);
    std::string failure;
    try {
        deletion();
        doc.SelectAll(0, 0);
    } catch (const std::exception& e) {
        // Only the text is kept, so the repair and the message run after the handler has ended.
        failure = e.what();
    }
    // After a failure the counts are not compared: the edit is recorded even if nothing had been
    // removed yet.
    if (!failure.empty()) {
        doc.RepairAfterTableError();
        GetHost().MessageBox(failure, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
    } else if (RecordCounts(doc) == before) {
        // Nothing went: the model, its results and its undo steps are as they were; only the selection is gone.
        doc.UpdateAllViews(kySelectHint::kWholeSelection);
        return;
    }
    // Reached both after a failure and after a deletion that removed something.
    doc.NotifyModelEdited(-1);
}

int SelectOrphanedNodes(CMainDoc& doc)
{
    // Clears earlier marks first, so that a selected node which is in use does not stay among the
    // orphans.
    doc.SelectAll(0, 0);
    // newNumber serves as a scratch counter here, and whatever it held is lost. It must be zero
    // before the four counts, which add up over all element lists; a node still at 0 afterwards is
    // used by none. Supports, springs and loads are not counted, so a node carrying only those is
    // selected too.
    for (kyNd& n : doc.m_Nodes)
        n.newNumber = 0;
    CountNodeReferences(doc.m_Nodes, doc.m_Members);
    CountNodeReferences(doc.m_Nodes, doc.m_Shell3s);
    CountNodeReferences(doc.m_Nodes, doc.m_Shell4s);
    CountNodeReferences(doc.m_Nodes, doc.m_Bricks);
    int selected = 0;
    for (kyNd& n : doc.m_Nodes)
        if (n.newNumber == 0) {
            // Sets bit 0 and keeps the rest, so a hidden orphan goes from status 2 to 3 and is
            // included in the returned number.
            n.status |= 1;
            ++selected;
        }
    doc.UpdateAllViews(kySelectHint::kWholeSelection);
    return selected;
}
