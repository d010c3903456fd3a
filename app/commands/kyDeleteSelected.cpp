#include "app/commands/kyDeleteSelected.h"

#include <exception>
#include <string>
#include <vector>

#include "app/commands/kyDependentRecords.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/CViewSetting.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsHost.h"

namespace {

enum LoadType { NodalLoads = 0, PointLoads, LineLoads, SurfaceLoads, Masses, AreaLoads, ThermalLoads };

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
    for (std::size_t c = 0; c < m.m_CaseLoads.size(); ++c)
        if (everyCase || (CaseShown(v, c) && TypeShown(v, t)))
            each(m.m_CaseLoads[c]);
}

template <typename R> void UnselectShown(std::vector<R>& records)
{
    for (R& r : records)
        if (!(r.status & 2))
            r.status &= ~1;
}

// Every element on a selected node goes, with all it carries and all the nodes carry, in every case.
void DeleteNodesWithDependents(CkyStruct& m)
{
    SelectMembersOfSelectedNodes(m.m_Members, m.m_Nodes);
    SelectShell3sOfSelectedNodes(m.m_Shell3s, m.m_Nodes);
    SelectShell4sOfSelectedNodes(m.m_Shell4s, m.m_Nodes);
    SelectBricksOfSelectedNodes(m.m_Bricks, m.m_Nodes);
    for (kyCaseLoad& c : m.m_CaseLoads) {
        SelectPointLoadsOfSelectedMembers(c.ptLoads, m.m_Members);
        RemoveSelectedPointLoads(c.ptLoads);
        SelectLineLoadsOfSelectedMembers(c.lnLoads, m.m_Members);
        RemoveSelectedLineLoads(c.lnLoads);
        SelectMemberThermalLoadsOfSelectedMembers(c.memberThermalLoads, m.m_Members);
        RemoveSelectedThermalLoads(c.memberThermalLoads);
    }
    SelectReleasesOfSelectedMembers(m.m_Releases, m.m_Members);
    RemoveSelectedReleases(m.m_Releases);
    SelectLineSpringsOfSelectedMembers(m.m_LineSprings, m.m_Members);
    RemoveSelectedSprings(m.m_LineSprings);
    for (kyCaseLoad& c : m.m_CaseLoads) {
        SelectShell3LoadsOfSelectedShell3s(c.shell3Loads, m.m_Shell3s);
        RemoveSelectedNodalLoads(c.shell3Loads);
        SelectShell4LoadsOfSelectedShell4s(c.shell4Loads, m.m_Shell4s);
        RemoveSelectedNodalLoads(c.shell4Loads);
        SelectShell4ThermalLoadsOfSelectedShell4s(c.shell4ThermalLoads, m.m_Shell4s);
        RemoveSelectedThermalLoads(c.shell4ThermalLoads);
    }
    SelectShell3SpringsOfSelectedShell3s(m.m_Shell3Springs, m.m_Shell3s);
    RemoveSelectedSprings(m.m_Shell3Springs);
    SelectShell4SpringsOfSelectedShell4s(m.m_Shell4Springs, m.m_Shell4s);
    RemoveSelectedSprings(m.m_Shell4Springs);
    for (kyCaseLoad& c : m.m_CaseLoads) {
        SelectBrickThermalLoadsOfSelectedBricks(c.brickThermalLoads, m.m_Bricks);
        RemoveSelectedThermalLoads(c.brickThermalLoads);
    }
    SelectSupportsOfSelectedNodes(m.m_Supports, m.m_Nodes);
    RemoveSelectedSupports(m.m_Supports);
    SelectNodalSpringsOfSelectedNodes(m.m_NodalSprings, m.m_Nodes);
    RemoveSelectedSprings(m.m_NodalSprings);
    SelectCoupledSpringsOfSelectedNodes(m.m_CoupledSprings, m.m_Nodes);
    RemoveSelectedCoupledSprings(m.m_CoupledSprings);
    for (kyCaseLoad& c : m.m_CaseLoads) {
        SelectNodalLoadsOfSelectedNodes(c.ndLoads, m.m_Nodes);
        RemoveSelectedNodalLoads(c.ndLoads);
        SelectAreaLoadsTouchingSelectedNodes(c.areaLoads, m.m_Nodes);
        RemoveSelectedAreaLoads(c.areaLoads);
    }
    SelectNodalLoadsOfSelectedNodes(m.m_Masses, m.m_Nodes);
    RemoveSelectedNodalLoads(m.m_Masses);
    SelectDiaphragmsTouchingSelectedNodes(m.m_Diaphragms, m.m_Nodes);
    RemoveSelectedDiaphragms(m.m_Diaphragms);
    SelectConstraintsTouchingSelectedNodes(m.m_MultiDofConstraints, m.m_Nodes);
    RemoveSelectedConstraints(m.m_MultiDofConstraints);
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

    if (on(kyDelSupports)) {
        SelectSupportsOfSelectedNodes(m.m_Supports, m.m_Nodes);
        RemoveSelectedSupports(m.m_Supports);
    }
    if (on(kyDelDiaphragms)) {
        if (nodes)
            SelectDiaphragmsTouchingSelectedNodes(m.m_Diaphragms, m.m_Nodes);
        if (v.m_bDiaphragmRender)
            SelectDiaphragmsWithinSelectedNodes(m.m_Diaphragms, m.m_Nodes);
        RemoveSelectedDiaphragms(m.m_Diaphragms);
    }
    if (on(kyDelConstraints)) {
        if (nodes)
            SelectConstraintsTouchingSelectedNodes(m.m_MultiDofConstraints, m.m_Nodes);
        SelectConstraintsWithinSelectedNodes(m.m_MultiDofConstraints, m.m_Nodes);
        RemoveSelectedConstraints(m.m_MultiDofConstraints);
    }
    if (on(kyDelNodalSprings)) {
        SelectNodalSpringsOfSelectedNodes(m.m_NodalSprings, m.m_Nodes);
        RemoveSelectedSprings(m.m_NodalSprings);
    }
    if (on(kyDelCoupledSprings)) {
        SelectCoupledSpringsOfSelectedNodes(m.m_CoupledSprings, m.m_Nodes);
        RemoveSelectedCoupledSprings(m.m_CoupledSprings);
    }
    if (on(kyDelNodalLoads))
        InCases(m, v, nodes, NodalLoads, [&](kyCaseLoad& c) {
            SelectNodalLoadsOfSelectedNodes(c.ndLoads, m.m_Nodes);
            RemoveSelectedNodalLoads(c.ndLoads);
        });
    if (on(kyDelAreaLoads))
        for (std::size_t c = 0; c < m.m_CaseLoads.size(); ++c) {
            std::vector<kyAreaload>& loads = m.m_CaseLoads[c].areaLoads;
            if (nodes)
                SelectAreaLoadsTouchingSelectedNodes(loads, m.m_Nodes);
            if (CaseShown(v, c) && TypeShown(v, AreaLoads))
                SelectAreaLoadsWithinSelectedNodes(loads, m.m_Nodes);
            RemoveSelectedAreaLoads(loads);
        }
    if (on(kyDelMasses)) {
        SelectNodalLoadsOfSelectedNodes(m.m_Masses, m.m_Nodes);
        RemoveSelectedNodalLoads(m.m_Masses);
    }
    if (on(kyDelPointLoads))
        InCases(m, v, members, PointLoads, [&](kyCaseLoad& c) {
            SelectPointLoadsOfSelectedMembers(c.ptLoads, m.m_Members);
            RemoveSelectedPointLoads(c.ptLoads);
        });
    if (on(kyDelLineLoads))
        InCases(m, v, members, LineLoads, [&](kyCaseLoad& c) {
            SelectLineLoadsOfSelectedMembers(c.lnLoads, m.m_Members);
            RemoveSelectedLineLoads(c.lnLoads);
        });
    if (on(kyDelMemberThermalLoads))
        InCases(m, v, members, ThermalLoads, [&](kyCaseLoad& c) {
            SelectMemberThermalLoadsOfSelectedMembers(c.memberThermalLoads, m.m_Members);
            RemoveSelectedThermalLoads(c.memberThermalLoads);
        });
    if (on(kyDelReleases)) {
        SelectReleasesOfSelectedMembers(m.m_Releases, m.m_Members);
        RemoveSelectedReleases(m.m_Releases);
    }
    if (on(kyDelLineSprings)) {
        SelectLineSpringsOfSelectedMembers(m.m_LineSprings, m.m_Members);
        RemoveSelectedSprings(m.m_LineSprings);
    }
    if (on(kyDelSurfaceLoads))
        InCases(m, v, shells, SurfaceLoads, [&](kyCaseLoad& c) {
            SelectShell3LoadsOfSelectedShell3s(c.shell3Loads, m.m_Shell3s);
            RemoveSelectedNodalLoads(c.shell3Loads);
            SelectShell4LoadsOfSelectedShell4s(c.shell4Loads, m.m_Shell4s);
            RemoveSelectedNodalLoads(c.shell4Loads);
        });
    if (on(kyDelShell4ThermalLoads))
        InCases(m, v, shells, ThermalLoads, [&](kyCaseLoad& c) {
            SelectShell4ThermalLoadsOfSelectedShell4s(c.shell4ThermalLoads, m.m_Shell4s);
            RemoveSelectedThermalLoads(c.shell4ThermalLoads);
        });
    if (on(kyDelSurfaceSprings)) {
        SelectShell3SpringsOfSelectedShell3s(m.m_Shell3Springs, m.m_Shell3s);
        RemoveSelectedSprings(m.m_Shell3Springs);
        SelectShell4SpringsOfSelectedShell4s(m.m_Shell4Springs, m.m_Shell4s);
        RemoveSelectedSprings(m.m_Shell4Springs);
    }
    if (on(kyDelBrickThermalLoads))
        InCases(m, v, bricks, ThermalLoads, [&](kyCaseLoad& c) {
            SelectBrickThermalLoadsOfSelectedBricks(c.brickThermalLoads, m.m_Bricks);
            RemoveSelectedThermalLoads(c.brickThermalLoads);
        });
    if (members)
        RemoveSelectedMembers(m.m_Members);
    if (shells) {
        RemoveSelectedShell3s(m.m_Shell3s);
        RemoveSelectedShell4s(m.m_Shell4s);
    }
    if (bricks)
        RemoveSelectedBricks(m.m_Bricks);

    // What is left selected and shown is not the nodes' to take along; a hidden element stays marked and goes
    // with the nodes only when it uses one of them or was selected itself.
    UnselectShown(m.m_Members);
    UnselectShown(m.m_Shell3s);
    UnselectShown(m.m_Shell4s);
    UnselectShown(m.m_Bricks);

    if (nodes)
        DeleteNodesWithDependents(m);
}

void RunDeletion(CMainDoc& doc, const std::function<void()>& deletion)
{
    std::string failure;
    try {
        deletion();
        doc.SelectAll(0, 0);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        doc.RepairAfterTableError();
        GetHost().MessageBox(failure, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
    }
    doc.NotifyModelEdited(-1);
}

int SelectOrphanedNodes(CMainDoc& doc)
{
    doc.SelectAll(0, 0);
    for (kyNd& n : doc.m_Nodes)
        n.newNumber = 0;
    CountNodeReferences(doc.m_Nodes, doc.m_Members);
    CountNodeReferences(doc.m_Nodes, doc.m_Shell3s);
    CountNodeReferences(doc.m_Nodes, doc.m_Shell4s);
    CountNodeReferences(doc.m_Nodes, doc.m_Bricks);
    int selected = 0;
    for (kyNd& n : doc.m_Nodes)
        if (n.newNumber == 0) {
            n.status |= 1;
            ++selected;
        }
    doc.UpdateAllViews(-1);
    return selected;
}
