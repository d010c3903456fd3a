#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/checkMultiDofConstraints.h"

namespace {

enum { X, Y, Z, OX, OY, OZ };

kyMultiDofConstraint tie(int number, int node1, int dof1, int node2, int dof2, double f1 = 1.0, double f2 = 1.0)
{
    kyMultiDofConstraint c(number);
    c.node1 = node1;
    c.dof1 = dof1;
    c.node2 = node2;
    c.dof2 = dof2;
    c.factor1 = f1;
    c.factor2 = f2;
    return c;
}

TEST(checkMultiDofConstraints, ReportsTheFirstFailingConstraint)
{
    struct Case {
        const char* name;
        std::vector<kyMultiDofConstraint> constraints;
        std::string expected;
    };
    const Case cases[] = {
        {"empty list", {}, ""},
        {"sound list", {tie(1, 3, X, 8, OZ, 2.0, -0.5), tie(2, 7, Y, 7, OX)}, ""},
        {"zero second factor", {tie(4, 1, X, 2, X, 1.0, 0.0)}, "Constraint 4: Constraint factors must be non-zero."},
        {"zero first factor", {tie(4, 1, X, 2, X, 0.0, 1.0)}, "Constraint 4: Constraint factors must be non-zero."},
        {"factor check comes before the freedom check",
         {tie(4, 1, 9, 2, -3, 1.0, 0.0)},
         "Constraint 4: Constraint factors must be non-zero."},
        {"same node and freedom", {tie(2, 7, Y, 7, Y)}, "Constraint 2: Invalid constraint DOF on the same node."},
        {"freedom 6", {tie(3, 1, 6, 2, X)}, "Constraint 3: Invalid constraint DOF."},
        {"freedom -1", {tie(3, 1, X, 2, -1)}, "Constraint 3: Invalid constraint DOF."},
        {"duplicate names the later one",
         {tie(1, 3, X, 8, OZ), tie(2, 4, Y, 5, Y), tie(5, 3, X, 8, OZ, 3.0, 1.0)},
         "Constraint 5: Duplicate constraint found (Node-3_DOF-X___Node-8_DOF-OZ)."},
        {"swapped ends are not a duplicate", {tie(1, 3, X, 8, OZ), tie(2, 8, OZ, 3, X)}, ""},
        {"a sound constraint does not hide a later fault",
         {tie(1, 3, X, 8, OZ), tie(9, 2, Z, 2, Z)},
         "Constraint 9: Invalid constraint DOF on the same node."},
        {"only the first fault is reported",
         {tie(6, 1, 7, 2, X), tie(7, 1, X, 2, X, 0.0, 1.0)},
         "Constraint 6: Invalid constraint DOF."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkMultiDofConstraints(c.constraints), c.expected);
    }
}

} // namespace
