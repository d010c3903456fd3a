/*
 * Gives one property value to the selected entities of a model and returns how many were changed.
 * The setters share one path: ForSelected finds entities with bit 0 of status set, runs the edit
 * and clears that bit, so a second call without a new selection changes nothing and returns 0.
 * SetSelectedMembersSection has its own loop because it must pass over frozen members and leave
 * the selection standing. ReleaseTemplate touches no model; it only builds a record.
 */
#include "app/commands/kyAssignToSelected.h"

#include "fem/model/CkyStruct.h"

namespace {

bool Selected(int status)
{
    return (status & 1) != 0;
}

template <typename Entity, typename Edit> int ForSelected(std::vector<Entity>& entities, Edit edit)
{
    int count = 0;
    for (Entity& e : entities)
        if (Selected(e.status)) {
            edit(e);
            // Only the selection bit is cleared; the other status bits, such as the frozen one,
            // survive. The edit runs first, so it still sees the entity as selected.
            e.status &= ~1;
            ++count;
        }
    return count;
}

template <typename Flag>
int SetSelectedFlag(CkyStruct& m, Flag kyBm::*bm, Flag kyShell4::*sh, Flag kyBrick::*br, Flag value, bool members,
                    bool shells, bool bricks)
{
    int count = 0;
    if (members)
        count += ForSelected(m.m_Members, [&](kyBm& e) { e.*bm = value; });
    if (shells)
        count += ForSelected(m.m_Shell4s, [&](kyShell4& e) { e.*sh = value; });
    if (bricks)
        count += ForSelected(m.m_Bricks, [&](kyBrick& e) { e.*br = value; });
    return count;
}

} // namespace

kyRels ReleaseTemplate(bool majorStart, bool majorEnd, bool minorStart, bool minorEnd, bool torsionStart,
                       bool torsionEnd)
{
    // In each six-character string index 3 is torsion, 4 minor and 5 major bending. Major start
    // with both torsion boxes gives "000101" at end 1 and "000000" at end 2.
    kyRels r(-1);
    r.end1_Flag = r.end2_Flag = "000000";
    if (majorStart)
        r.end1_Flag[5] = '1';
    if (majorEnd)
        r.end2_Flag[5] = '1';
    if (minorStart)
        r.end1_Flag[4] = '1';
    if (minorEnd)
        r.end2_Flag[4] = '1';
    if (torsionStart)
        r.end1_Flag[3] = '1';
    else if (torsionEnd)
        r.end2_Flag[3] = '1';
    return r;
}

int SetSelectedElementAngles(CkyStruct& m, double radians, bool members, bool shells)
{
    int count = 0;
    if (members)
        count += ForSelected(m.m_Members, [radians](kyBm& e) { e.angle = radians; });
    if (shells) {
        count += ForSelected(m.m_Shell3s, [radians](kyShell3& e) { e.angle = radians; });
        count += ForSelected(m.m_Shell4s, [radians](kyShell4& e) { e.angle = radians; });
    }
    return count;
}

int SetSelectedMemberNonlinearity(CkyStruct& m, int nonlinearity)
{
    return ForSelected(m.m_Members, [nonlinearity](kyBm& e) { e.nonlinear = nonlinearity; });
}

int SetSelectedInactive(CkyStruct& m, int inactive, bool members, bool shells, bool bricks)
{
    return SetSelectedFlag(m, &kyBm::inactive, &kyShell4::inactive, &kyBrick::inactive, inactive, members, shells,
                           bricks);
}

int SetSelectedSelfWeightExcluded(CkyStruct& m, int excluded, bool members, bool shells, bool bricks)
{
    return SetSelectedFlag(m, &kyBm::selfWeightExcluded, &kyShell4::selfWeightExcluded, &kyBrick::selfWeightExcluded,
                           excluded, members, shells, bricks);
}

int MarkSelectedDriftNodes(CkyStruct& m)
{
    return ForSelected(m.m_Nodes, [](kyNd& n) { n.nodeTag |= 1; });
}

int SetSelectedMembersSection(CkyStruct& m, int section)
{
    int count = 0;
    for (kyBm& b : m.m_Members)
        if (Selected(b.status) && !(b.status & 2)) {
            b.sect = section;
            ++count;
        }
    return count;
}

kyMasterSlave EqualConstraintOfSelectedNodes(CkyStruct& m, const std::string& dofs)
{
    kyMasterSlave ms;
    ms.dofs = dofs;
    ForSelected(m.m_Nodes, [&ms](kyNd& n) { ms.nodes.push_back(n.number); });
    return ms;
}
