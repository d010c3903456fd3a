/*
 * Builds records that tie two degrees of freedom together and merges them into the model's list.
 * The two builders number their records from 1 within their own result and leave the model's
 * constraints alone; AddMultiDofConstraints then merges and renumbers the whole list. Identity
 * strings of nodes and DOFs decide which old record gives way to a new one.
 */
#include "app/commands/kyMultiDofConstraints.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "fem/model/CkyStruct.h"
#include "tools/kvsText.h"

namespace {

// Components at or below this are taken as zero, which would make the ratio of the two run off.
constexpr double kParallel = 5e-7;

// The axis indices, 0 to 2, serve both as the coordinates to read and as the DOFs to constrain.
struct PlaneDofs {
    int dof1, dof2;
    const char* skipped;
};

const PlaneDofs kPlanes[3] = {
    {0, 1, "Inclined support at node %d skipped due to inclined direction being parallel to global X or Y axis."},
    {1, 2, "Inclined support at node %d skipped due to inclined direction being parallel to global Y or Z axis."},
    {0, 2, "Inclined support at node %d skipped due to inclined direction being parallel to global X or Z axis."},
};

double Component(const kyPoint& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

} // namespace

const char* ConstraintDofName(int dof)
{
    static const char* const kNames[6] = {"X", "Y", "Z", "OX", "OY", "OZ"};
    return dof >= 0 && dof < 6 ? kNames[dof] : "?";
}

std::string ConstraintIdentity(const kyMultiDofConstraint& c)
{
    return kyFormat("Node-%d_DOF-%s___Node-%d_DOF-%s", c.node1, ConstraintDofName(c.dof1), c.node2,
                    ConstraintDofName(c.dof2));
}

// Only the model's old records are tested against the identities, so two new ones with the same
// identity both stay.
void AddMultiDofConstraints(CkyStruct& model, const std::vector<kyMultiDofConstraint>& added)
{
    std::set<std::string> replaced;
    for (const kyMultiDofConstraint& c : added)
        replaced.insert(ConstraintIdentity(c));
    std::vector<kyMultiDofConstraint> merged;
    merged.reserve(model.m_MultiDofConstraints.size() + added.size());
    for (const kyMultiDofConstraint& c : model.m_MultiDofConstraints)
        if (!replaced.count(ConstraintIdentity(c)))
            merged.push_back(c);
    merged.insert(merged.end(), added.begin(), added.end());
    int number = 0;
    for (kyMultiDofConstraint& c : merged)
        c.number = c.newNumber = ++number;
    model.m_MultiDofConstraints = std::move(merged);
}

kyInclinedRollers InclinedRollersOfSelectedNodes(CkyStruct& model, kyPoint reference, int plane)
{
    // A plane outside 0 to 2 falls back to XY.
    const PlaneDofs& p = kPlanes[plane >= 0 && plane < 3 ? plane : 0];
    kyInclinedRollers out;
    for (kyNd& n : model.m_Nodes) {
        if (!(n.status & 1))
            continue;
        const kyPoint at(n.x, n.y, n.z);
        // A node exactly on the reference point has no direction to normalize.
        if (calc_distance(reference, at) == 0.0) {
            out.zeroDistanceMessage = "Zero distance is encountered between reference point and support location";
            continue;
        }
        kyPoint d = at - reference;
        normalize(d);
        const double a = Component(d, p.dof1), b = Component(d, p.dof2);
        if (std::fabs(a) <= kParallel || std::fabs(b) <= kParallel) {
            out.skipMessage = kyFormat(p.skipped, n.number);
            continue;
        }
        kyMultiDofConstraint c(static_cast<int>(out.constraints.size()) + 1);
        c.node1 = c.node2 = n.number;
        c.dof1 = p.dof1;
        c.dof2 = p.dof2;
        c.factor1 = 1.0;
        // With the reference at 0, 0, 0 and a node at 3, 4, 0 in plane XY, a is 0.6 and b is 0.8,
        // so factor2 is 0.75: moving 4 along Y goes with 3 along X.
        c.factor2 = a / b;
        out.constraints.push_back(c);
        // Skipped nodes stay selected, which leaves exactly those without a roller in the
        // selection.
        n.status &= ~1;
    }
    return out;
}

std::vector<kyMultiDofConstraint> EqualConstraints(int node1, int node2, const int (&dofs)[6])
{
    std::vector<kyMultiDofConstraint> out;
    for (int k = 0; k < 6; ++k) {
        if (!dofs[k])
            continue;
        kyMultiDofConstraint c(static_cast<int>(out.size()) + 1);
        c.node1 = node1;
        c.node2 = node2;
        c.dof1 = c.dof2 = k;
        out.push_back(c);
    }
    return out;
}

void PresetConstraintNodes(const std::vector<kyNd>& nodes, unsigned& node1, unsigned& node2)
{
    std::vector<int> selected;
    for (const kyNd& n : nodes)
        if (n.status & 1)
            selected.push_back(n.number);
    node1 = node2 = 0;
    if (selected.size() != 2)
        return;
    // std::minmax returns references into selected, so the vector must stay unchanged while lo and
    // hi are in use.
    const auto [lo, hi] = std::minmax(selected[0], selected[1]);
    node1 = lo > 0 ? static_cast<unsigned>(lo) : 0;
    node2 = hi > 0 ? static_cast<unsigned>(hi) : 0;
}
