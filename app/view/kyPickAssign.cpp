/*
 * Turns a press or drag in an assignment mode into selected bits, and those bits into model
 * records. PickAssignMask chooses the kinds that a mode may pick, and PickForAssign sets the
 * selected bit on whatever of those kinds was hit. An Assign function then gives a copy of one
 * template record to each entity whose bit is set. The status flags are the sole link between
 * picking and assigning, so the order is pick first, then assign.
 */
#include "app/view/kyPickAssign.h"

#include <algorithm>
#include <cstdlib>

#include "app/view/kyPicking.h"
#include "fem/model/CkyStruct.h"

namespace M = ViewMouseMode;

// springKind matters for AssignSprings alone; a value other than 1 or 2 falls back to nodes.
int PickAssignMask(int mode, int springKind)
{
    switch (mode) {
    case M::AssignSupports:
    case M::AssignNodalLoads:
    case M::AssignNodalMasses:
        return PickMask::Nodes;
    case M::AssignSprings:
        return springKind == 1 ? PickMask::Members : springKind == 2 ? PickMask::Shell4s : PickMask::Nodes;
    case M::AssignMemberProperties:
    case M::AssignPointLoads:
    case M::AssignLineLoads:
    case M::AssignSteelDesign:
    case M::AssignConcreteBeam:
    case M::AssignConcreteColumn:
        return PickMask::Members;
    case M::AssignShellProperties:
    case M::AssignSurfaceLoads:
    case M::AssignConcretePlate:
        return PickMask::Shell4s;
    case M::AssignDeletion:
        return PickMask::Nodes | PickMask::Members | PickMask::Shell4s | PickMask::Bricks;
    default:
        return 0;
    }
}

int PickForAssign(CkyStruct& m, const std::vector<kyNd>& projected, bool dragged, const kyPickRect& rect, int mask)
{
    // Strictly more than 10 in one direction is enough: 11 by 0 pixels is an area, while 10 by 10
    // still counts as a click.
    const bool area = dragged && (std::abs(rect.right - rect.left) > 10 || std::abs(rect.bottom - rect.top) > 10);
    if (!area)
        return PickAtPoint(m, projected, rect.left, rect.top, SelectOp::Select, mask);
    int hint = 0;
    // Select rather than Toggle, so hitting an entity that is already selected leaves it selected.
    const SelectOp op = SelectOp::Select;
    if ((mask & PickMask::Nodes) && SelectNodesInRect(projected, m.m_Nodes, rect, op))
        hint |= PickHint::Nodes;
    if ((mask & PickMask::Members) && SelectMembersInRect(projected, m.m_Members, rect, op))
        hint |= PickHint::Members;
    if ((mask & PickMask::Shell3s) && SelectShell3sInRect(projected, m.m_Shell3s, rect, op))
        hint |= PickHint::Shell3s;
    if ((mask & PickMask::Shell4s) && SelectShell4sInRect(projected, m.m_Shell4s, rect, op))
        hint |= PickHint::Shell4s;
    if ((mask & PickMask::Bricks) && SelectBricksInRect(projected, m.m_Bricks, rect, op))
        hint |= PickHint::Bricks;
    return hint;
}

namespace {

template <typename Record, typename Entity>
void merge_template(std::vector<Record>& target, const std::vector<Entity>& entities, const Record& templ)
{
    // The new copies go in ahead of the old records, and the steps below rely on that. With old
    // records 3 and 5 and nodes 5 and 2 selected, the list is new 5, new 2, old 3, old 5; sorting
    // gives 2, 3, new 5, old 5, and the old 5 is dropped.
    std::vector<Record> merged;
    for (const Entity& e : entities)
        if (e.status & 1) {
            Record r = templ;
            r.number = e.number;
            // The copy starts with no flag bits, whatever status the template carried.
            r.status = 0;
            merged.push_back(r);
        }
    merged.insert(merged.end(), target.begin(), target.end());
    // The sort must be stable to keep a new record before the old one of the same number, and must
    // come before unique, which compares neighbours alone.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const Record& a, const Record& b) { return a.number < b.number; });
    merged.erase(std::unique(merged.begin(), merged.end(),
                             [](const Record& a, const Record& b) { return a.number == b.number; }),
                 merged.end());
    target = std::move(merged);
}

template <typename Record, typename Entity>
void merge_and_clear(std::vector<Record>& target, std::vector<Entity>& entities, const Record& templ)
{
    merge_template(target, entities, templ);
    // Just bit 0 is cleared; the other status bits of the entity survive.
    for (Entity& e : entities)
        e.status &= ~1;
}

} // namespace

void AssignSupportToSelectedNodes(std::vector<kySupt>& supports, std::vector<kyNd>& nodes, const kySupt& support)
{
    merge_and_clear(supports, nodes, support);
}

void AssignSpringToSelectedNodes(std::vector<kySpring>& springs, std::vector<kyNd>& nodes, const kySpring& spring)
{
    merge_and_clear(springs, nodes, spring);
}

void AssignSpringToSelectedMembers(std::vector<kySpring>& springs, std::vector<kyBm>& members, const kySpring& spring)
{
    merge_and_clear(springs, members, spring);
}

void AssignSpringToSelectedShell3s(std::vector<kySpring>& springs, std::vector<kyShell3>& shells,
                                   const kySpring& spring)
{
    merge_and_clear(springs, shells, spring);
}

void AssignSpringToSelectedShell4s(std::vector<kySpring>& springs, std::vector<kyShell4>& shells,
                                   const kySpring& spring)
{
    merge_and_clear(springs, shells, spring);
}

void AssignCoupledSpringToSelectedNodes(std::vector<kyCoupledSpring>& springs, std::vector<kyNd>& nodes,
                                        const kyCoupledSpring& spring)
{
    merge_and_clear(springs, nodes, spring);
}

void AssignReleaseToSelectedMembers(std::vector<kyRels>& releases, const std::vector<kyBm>& members,
                                    const kyRels& release)
{
    merge_template(releases, members, release);
}

void RemoveEmptyReleases(std::vector<kyRels>& releases)
{
    // The end flags are strings with '1' for a released component; a release goes when neither end
    // holds one, so two empty strings count as releasing nothing.
    std::erase_if(releases, [](const kyRels& r) {
        return r.end1_Flag.find('1') == std::string::npos && r.end2_Flag.find('1') == std::string::npos;
    });
    std::stable_sort(releases.begin(), releases.end(),
                     [](const kyRels& a, const kyRels& b) { return a.number < b.number; });
}
