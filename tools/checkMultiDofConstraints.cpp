/*
 * Walks the constraints once and returns the text of the first failed check. Repeats are found
 * through a text key made from both node and freedom pairs. The range check has to stay ahead of
 * the key, because dof_name indexes an array of six without a check of its own.
 */
#include "tools/checkMultiDofConstraints.h"

#include <map>

#include "tools/kvsText.h"

namespace {
// Only called once the freedom is known to be 0 to 5.
const char* dof_name(int dof)
{
    static constexpr const char* kNames[6] = {"X", "Y", "Z", "OX", "OY", "OZ"};
    return kNames[dof];
}
} // namespace

std::string checkMultiDofConstraints(const std::vector<kyMultiDofConstraint>& constraints)
{
    std::map<std::string, int> seen;
    for (const kyMultiDofConstraint& c : constraints) {
        if (c.factor1 == 0.0 || c.factor2 == 0.0)
            return kyFormat("Constraint %d: Constraint factors must be non-zero.", c.number);
        if (c.node1 == c.node2 && c.dof1 == c.dof2)
            return kyFormat("Constraint %d: Invalid constraint DOF on the same node.", c.number);
        // Unsigned, so a negative freedom fails as well.
        if (static_cast<unsigned>(c.dof1) > 5u || static_cast<unsigned>(c.dof2) > 5u)
            return kyFormat("Constraint %d: Invalid constraint DOF.", c.number);
        // The factors are not part of the key, so the same two freedoms with other factors still
        // count as a repeat.
        const std::string key =
            kyFormat("Node-%d_DOF-%s___Node-%d_DOF-%s", c.node1, dof_name(c.dof1), c.node2, dof_name(c.dof2));
        if (++seen[key] > 1)
            return kyFormat("Constraint %d: Duplicate constraint found (%s).", c.number, key.c_str());
    }
    return {};
}
