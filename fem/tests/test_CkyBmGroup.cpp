#include <gtest/gtest.h>

#include <numbers>

#include "CkyBmGroup.h"

namespace {

constexpr double kTol = 1e-12;

void expect_axes(const kyPoint axes[3], const kyPoint (&expected)[3])
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(axes[i].x, expected[i].x, kTol) << "axis " << i;
        EXPECT_NEAR(axes[i].y, expected[i].y, kTol) << "axis " << i;
        EXPECT_NEAR(axes[i].z, expected[i].z, kTol) << "axis " << i;
    }
}

TEST(CkyBmGroup, MemberAlongXHasZAlongGlobalZ)
{
    // z = x cross global Y = X cross Y = Z; y = z cross x = Y.
    kyPoint axes[3];
    CkyBmGroup::GetLocalAxis(axes, kyPoint(1.0, 2.0, 3.0), kyPoint(6.0, 2.0, 3.0), 0.0);
    expect_axes(axes, {kyPoint(1.0, 0.0, 0.0), kyPoint(0.0, 1.0, 0.0), kyPoint(0.0, 0.0, 1.0)});
}

TEST(CkyBmGroup, VerticalMemberTakesGlobalZ)
{
    // Along Y the cross product vanishes, so z is global Z and y = Z cross Y = -X.
    kyPoint axes[3];
    CkyBmGroup::GetLocalAxis(axes, kyPoint(0.0, 0.0, 0.0), kyPoint(0.0, 4.0, 0.0), 0.0);
    expect_axes(axes, {kyPoint(0.0, 1.0, 0.0), kyPoint(-1.0, 0.0, 0.0), kyPoint(0.0, 0.0, 1.0)});
}

TEST(CkyBmGroup, NinetyDegreeAngleTurnsYOntoZ)
{
    // Turning about X by +90 degrees takes Y to Z and Z to -Y.
    kyPoint axes[3];
    CkyBmGroup::GetLocalAxis(axes, kyPoint(0.0, 0.0, 0.0), kyPoint(3.0, 0.0, 0.0), std::numbers::pi / 2.0);
    expect_axes(axes, {kyPoint(1.0, 0.0, 0.0), kyPoint(0.0, 0.0, 1.0), kyPoint(0.0, -1.0, 0.0)});
}

}  // namespace
