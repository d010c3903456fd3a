/*
 * Checks the records that carry analysis results: the stress recovery of shells, the start values
 * of envelopes, and the ordering, copying and moving of numbered results. The shell tests fill
 * membrane and plate resultants through setPoint, call GetStresses with a thickness and read
 * stress[face][point][component], where face 0 is the top and 1 the bottom. The remaining tests
 * build records directly and use them as the standard containers and algorithms would.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "tools/kyResultRecords.h"

namespace {

// Forces and moments per unit width at one point of a shell.
struct PointLoad {
    double Fxx, Fyy, Fxy, Mxx, Myy, Mxy, Vxx, Vyy;
};

// Lays the load out in the order GetStresses reads: three in-plane forces in membrane, then three
// moments and two transverse shears in plate.
void setPoint(kyShellStress& s, int p, const PointLoad& f)
{
    s.membrane[p][0] = f.Fxx;
    s.membrane[p][1] = f.Fyy;
    s.membrane[p][2] = f.Fxy;
    s.plate[p][0] = f.Mxx;
    s.plate[p][1] = f.Myy;
    s.plate[p][2] = f.Mxy;
    s.plate[p][3] = f.Vxx;
    s.plate[p][4] = f.Vyy;
}

} // namespace

TEST(ShellStressResult, FaceStressesAgainstBeamTheory)
{
    // sigma = N/t -/+ 6 M / t^2 at the top / bottom face; transverse shear averaged over t.
    struct Case {
        const char* name;
        double t;
        PointLoad f;
        double top[6];
        double bottom[6];
    };
    // In the first case N/t = 10/0.5 = 20 and 6M/t^2 = 6/0.25 = 24, which gives 20 - 24 = -4 on
    // top and 20 + 24 = 44 at the bottom. In the shear case Vxx lands in the last component,
    // 30/0.75 = 40, and Vyy in the one before it, -12/0.75 = -16.
    const Case cases[] = {
        {"worked example", 0.5, {10, 0, 0, 1, 0, 0, 0, 0}, {-4, 0, 0, 0, 0, 0}, {44, 0, 0, 0, 0, 0}},
        {"pure membrane", 2.0, {500, -300, 80, 0, 0, 0, 0, 0}, {250, -150, 0, 40, 0, 0}, {250, -150, 0, 40, 0, 0}},
        {"pure bending",
         2.0,
         {0, 0, 0, 1200, -600, 200, 0, 0},
         {-1800, 900, 0, -300, 0, 0},
         {1800, -900, 0, 300, 0, 0}},
        {"transverse shear", 0.75, {0, 0, 0, 0, 0, 0, 30, -12}, {0, 0, 0, 0, -16, 40}, {0, 0, 0, 0, -16, 40}},
        {"combined, thin", 0.1, {5, 0, 0, 0.02, 0, 0, 0, 0}, {50 - 12, 0, 0, 0, 0, 0}, {50 + 12, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kyShellStress s(12);
        for (int p = 0; p < 5; ++p)
            setPoint(s, p, c.f);
        s.GetStresses(c.t);
        for (int p = 0; p < 5; ++p) {
            for (int k = 0; k < 6; ++k) {
                // The added 1 keeps a tolerance of 1e-12 where the expected stress is zero; for
                // large values it grows with the value.
                EXPECT_NEAR(s.stress[0][p][k], c.top[k], 1e-12 * (1 + std::abs(c.top[k])))
                    << "point " << p << " k " << k;
                EXPECT_NEAR(s.stress[1][p][k], c.bottom[k], 1e-12 * (1 + std::abs(c.bottom[k])))
                    << "point " << p << " k " << k;
            }
        }
    }
}

TEST(ShellStressResult, PointsStayApartAndFacesRecoverTheResultants)
{
    // Different loads at each of the five points: each point's linear stress profile must integrate back to
    // its own N = t (top + bottom) / 2 and M = t^2 (bottom - top) / 12, and nothing but `stress` changes.
    const double t = 0.375;
    kyShellStress s(3);
    for (int p = 0; p < 5; ++p)
        setPoint(s, p, {10.0 + p, -4.0 * p, 2.5 - p, 1.5 * p - 2, 0.3 + p, -0.7 * p, 6.0 - p, 1.0 + 2 * p});
    for (int n = 0; n < 4; ++n) {
        s.membraneNodal[n][0] = 100 + n;
        s.plateNodal[n][2] = -7 - n;
    }
    // Taken after the nodal values are set, so the memcmp checks at the end also cover the nodal
    // arrays.
    kyShellStress before = s;
    s.GetStresses(t);

    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        const double* top = s.stress[0][p];
        const double* bot = s.stress[1][p];
        // Sxy is component 3 but resultant 2, because component 2 is the normal stress through the
        // thickness, which stays zero.
        const int axes[3][2] = {{0, 0}, {1, 1}, {3, 2}}; // stress component, resultant index
        for (const auto& a : axes) {
            // The bending parts have opposite signs on the two faces and cancel in the sum; in the
            // difference below the membrane part cancels and 12 M / t^2 remains.
            EXPECT_NEAR(t * (top[a[0]] + bot[a[0]]) / 2, s.membrane[p][a[1]], 1e-12);
            EXPECT_NEAR(t * t * (bot[a[0]] - top[a[0]]) / 12, s.plate[p][a[1]], 1e-12);
        }
        EXPECT_EQ(top[2], 0.0);
        EXPECT_EQ(bot[2], 0.0);
        EXPECT_NEAR(top[4] * t, s.plate[p][4], 1e-12); // Syz from Vyy
        EXPECT_NEAR(top[5] * t, s.plate[p][3], 1e-12); // Sxz from Vxx
        EXPECT_EQ(top[4], bot[4]);
        EXPECT_EQ(top[5], bot[5]);
    }
    EXPECT_EQ(s.number, 3);
    EXPECT_EQ(0, std::memcmp(s.membrane, before.membrane, sizeof s.membrane));
    EXPECT_EQ(0, std::memcmp(s.plate, before.plate, sizeof s.plate));
    EXPECT_EQ(0, std::memcmp(s.membraneNodal, before.membraneNodal, sizeof s.membraneNodal));
    EXPECT_EQ(0, std::memcmp(s.plateNodal, before.plateNodal, sizeof s.plateNodal));
}

TEST(ShellStressResult, ThicknessWithoutSizeGivesZeroNotInfinity)
{
    // NaN belongs in this list because every ordered comparison with it is false: a guard written
    // as t <= 0 would let it through to the division.
    for (double t : {0.0, -0.5, std::nan("")}) {
        SCOPED_TRACE(t);
        kyShellStress s(1);
        setPoint(s, 2, {10, 20, 30, 1, 2, 3, 4, 5});
        s.stress[0][2][0] = 99.0; // a stale value from an earlier call must not survive
        s.GetStresses(t);
        for (const auto& face : s.stress)
            for (const auto& point : face)
                for (double v : point)
                    EXPECT_EQ(v, 0.0);
    }
}

TEST(ResultRecords, EnvelopeStartValues)
{
    // A true envelope starts outside every value; the design envelope starts at zero.
    const kyEnvelopeValue6 nodal(5);
    const kyEnvelopeVMD member;
    const kyMaxVMD design;
    EXPECT_EQ(nodal.number, 5);
    EXPECT_EQ(kyEnvelopeValue6().number, -1);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        // The lowest double is -DBL_MAX; DBL_MIN is a tiny positive number and would hide a
        // maximum that is negative.
        EXPECT_EQ(nodal.max[k], -DBL_MAX);
        EXPECT_EQ(nodal.min[k], DBL_MAX);
        EXPECT_EQ(member.max[k], -DBL_MAX);
        EXPECT_EQ(member.min[k], DBL_MAX);
        EXPECT_EQ(design.max[k], 0.0);
        EXPECT_EQ(design.min[k], 0.0);
        // The bitwise or is zero only if each of the four combination numbers is zero.
        EXPECT_EQ(nodal.maxComb[k] | nodal.minComb[k] | member.maxComb[k] | member.minComb[k], 0);
        EXPECT_EQ(design.maxComb[k] | design.minComb[k], 0);
    }
    EXPECT_EQ(member.position, 0.0);
    EXPECT_EQ(design.position, 0.0);
}

TEST(ResultRecords, ConstructionFromNumber)
{
    const kyResult6Val none;
    EXPECT_EQ(none.number, -1);
    for (double v : none.values)
        EXPECT_EQ(v, 0.0);

    const kyMultiDofConstraintForce f(4);
    EXPECT_EQ(f.number, 4);
    EXPECT_EQ(f.node1, -1);
    EXPECT_EQ(f.node2, -1);
    EXPECT_EQ(f.dof1 + f.dof2, 0);

    const kyBmEndVMD ends(9);
    EXPECT_EQ(ends.number, 9);
    EXPECT_EQ(ends.startForces.Mz, 0.0);
    EXPECT_EQ(ends.endForces.position, 0.0);
}

TEST(ResultRecords, MemberWorkingRecordDefaults)
{
    // Without a member behind it the working record carries the model's default records.
    const kyBmEx ex;
    EXPECT_EQ(ex.nodes[0].number, -1);
    EXPECT_EQ(ex.nodes[1].number, -1);
    EXPECT_EQ(ex.material.number, -1);
    EXPECT_EQ(ex.material.label, "Default");
    EXPECT_EQ(ex.material.E, 2.9e7);
    EXPECT_EQ(ex.section.number, -1);
    EXPECT_EQ(ex.section.A, 1.0);
    EXPECT_EQ(ex.section.Cw, 0.0);
    EXPECT_EQ(ex.releases.end1_Flag, "000000");
    EXPECT_EQ(ex.releases.end2_Flag, "000000");
    // A sum of squares is zero only if all three components are, so no axis direction is set by
    // default.
    for (const auto& axis : ex.localAxes)
        EXPECT_EQ(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z, 0.0);
}

TEST(ResultRecords, OrderingAndBisection)
{
    // Numbered results order by number alone; stations by position.
    kyResult6Val a(3), b(3);
    a.values[0] = 1.0;
    b.values[0] = -1.0;
    // Equality has to agree with the ordering: two records of which neither is less also compare
    // equal, although their values differ.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b || b < a);

    std::vector<kyResult6Val> results;
    for (int n : {7, -2, 4, 0, 11})
        results.emplace_back(n);
    std::sort(results.begin(), results.end());
    std::vector<int> numbers;
    for (const auto& r : results)
        numbers.push_back(r.number);
    EXPECT_EQ(numbers, (std::vector<int>{-2, 0, 4, 7, 11}));
    // The search key is a record built from the number alone, which works because the values take
    // no part in the ordering. The range must already be sorted by number; here 7 is found as the
    // fourth of five.
    auto it = std::lower_bound(results.begin(), results.end(), kyResult6Val(7));
    ASSERT_NE(it, results.end());
    EXPECT_EQ(it->number, 7);

    std::vector<kyFEM> fems{kyFEM(5), kyFEM(1), kyFEM(3)};
    std::sort(fems.begin(), fems.end());
    EXPECT_EQ(fems.front().number, 1);
    // After sorting the numbers are 1, 3, 5, so index 1 holds number 3.
    EXPECT_TRUE(kyFEM(3) == fems[1]);

    std::vector<kyVMD> stations{{0.5}, {0.25}, {1.0}, {0.0}};
    std::sort(stations.begin(), stations.end());
    EXPECT_EQ(stations[0].position, 0.0);
    EXPECT_EQ(stations[1].position, 0.25);
    EXPECT_EQ(stations[2].position, 0.5);
    // A NaN position is neither before nor after any station, which breaks the strict ordering
    // std::sort requires; positions must be real numbers before a list is sorted.
    const kyVMD nan{std::nan("")};
    EXPECT_FALSE(nan < stations[0]);
    EXPECT_FALSE(stations[0] < nan);
}

TEST(ResultRecords, CopiesAreIndependentAndMovesTakeTheStations)
{
    kyBmVMD diagram(2);
    // The first value in the braces is the position and the second is Fx, so station 1 lies at 0.5
    // with Fx = 2.
    diagram.stations = {{0.0, 1.0}, {0.5, 2.0}, {1.0, 3.0}};
    kyBmVMD copy = diagram;
    copy.stations[1].Fx = -8.0;
    EXPECT_EQ(diagram.stations[1].Fx, 2.0);

    kyBmVMD moved = std::move(diagram);
    // The move hands over the station vector and leaves the source's empty, while the number
    // arrives with the target.
    EXPECT_EQ(moved.number, 2);
    EXPECT_EQ(moved.stations.size(), 3u);
    EXPECT_TRUE(diagram.stations.empty());

    kyMaxBmVMD envelope(6);
    envelope.stations.resize(4);
    kyMaxBmVMD target;
    target = std::move(envelope);
    EXPECT_EQ(target.stations.size(), 4u);
    EXPECT_TRUE(envelope.stations.empty());

    kyResponseSpectrumResult mode;
    // Each array element is a vector of its own, so a copy of the result has to duplicate the
    // vectors at every index; changing one value in the copy shows that nothing is shared.
    mode.modalDisplacements[2].emplace_back(8);
    mode.inertialForces[1].emplace_back(9);
    kyResponseSpectrumResult modeCopy = mode;
    modeCopy.modalDisplacements[2][0].values[1] = 4.0;
    EXPECT_EQ(mode.modalDisplacements[2][0].values[1], 0.0);
    EXPECT_EQ(modeCopy.inertialForces[1][0].number, 9);
}
