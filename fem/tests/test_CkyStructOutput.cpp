// Member loads and diagrams of the result recovery, with the member's end forces given by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/system/kySolutionData.h"
#include "testsupport/kyModelFixtures.h"

namespace {

using double128 = kvsDouble128NS::double128;

// The load acts against global Y. With these values the end shears are 500 and the end moments
// 8333.33 in size.
const double L = 100.0, w = -10.0;

// Member 1 along global X under a uniform load w along global Y, with the end forces of a fixed-fixed beam.
std::unique_ptr<CkyStruct> fixedBeam(double factor)
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    // Without shear deformation the deflection is pure bending, which the closed formula wL^4 /
    // (384 EI) assumes.
    m->m_bShearDeformation = 0;
    // Four segments put stations at 0.25, 0.5 and 0.75, where the diagram is compared.
    m->m_nMemberSegments = 4;
    m->m_Nodes = {node(1, 0.0), node(2, L)};
    m->m_Members = {member(1, 1, 2)};
    m->m_Materials = {kyMat(1)};
    m->m_Sections = {kySect(1)};
    m->m_LoadCases = {kyLoadCase(1)};
    m->m_nSelfWeightCase = 5; // no self-weight here
    m->m_CaseLoads.resize(1);
    kyLnLoad q(1);
    q.coordinate_type = 1;
    q.direction = 1;
    q.distance1 = 0.0;
    q.distance2 = 1.0;
    // Divided here and multiplied again by the load combination, so that the factored load is w
    // for any factor and fits the end forces below: with factor 2, -5 * 2 = -10.
    q.value1 = q.value2 = w / factor;
    m->m_CaseLoads[0].lnLoads = {q};
    kyLoadComb c("C1");
    c.items = {kyLoadCombItem("Default", factor)};
    m->m_LoadCombs = {c};
    kySolutionData data;
    // Numbering comes before the load vector, whose length is taken from m_nEquations.
    m->AutoRenumberNodesAndElements();
    m->ProcessElementConnectivity(data);
    m->m_LoadVectors = {std::vector<double128>(m->m_nEquations + 1)};
    m->m_CombResults.resize(1);
    kyBmEndVMD f(1);
    // In balance with the load: the two shears of 500 together carry 10 * 100 = 1000. The moments
    // are equal in size and opposite in sign.
    f.startForces.Fy = f.endForces.Fy = -w * L / 2;
    f.startForces.Mz = -w * L * L / 12;
    f.endForces.Mz = w * L * L / 12;
    m->m_CombResults[0].memberEndForces = {f};
    return m;
}

const kyVMD* at(const kyBmVMD& d, double x)
{
    // Positions are fractions of the length and are compared with a tolerance, as they may be
    // computed. A null result means there is no station at x.
    for (const kyVMD& s : d.stations)
        if (std::fabs(s.position - x) < 1e-12)
            return &s;
    return nullptr;
}

} // namespace

TEST(GetBeamLoads, FactoredLoadsAndEndForcesAsEndLoads)
{
    auto m = fixedBeam(2.0);
    m->m_CombResults[0].memberEndForces[0].endForces.Fx = 1e-101; // too small to be a load
    m->m_CombResults[0].memberEndForces[0].endForces.Mx = 3.0;
    std::vector<kyPtLoad> points;
    std::vector<kyLnLoad> lines;
    m->GetBeamLoads(points, lines, 1, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].value1, w);
    struct End {
        int direction;
        double distance, value;
    };
    // Directions 3 and 5 are the moments about local x and z, at the start (0.0) and the end
    // (1.0). The size check below also proves that the tiny Fx is left out and that the end shears
    // Fy are not returned as point loads.
    const End expected[] = {{5, 0.0, -w * L * L / 12}, {3, 1.0, 3.0}, {5, 1.0, w * L * L / 12}};
    ASSERT_EQ(points.size(), std::size(expected));
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].coordinate_type, 0);
        EXPECT_EQ(points[i].distance_type, 0);
        EXPECT_EQ(points[i].direction, expected[i].direction);
        EXPECT_EQ(points[i].distance, expected[i].distance);
        EXPECT_EQ(points[i].value, expected[i].value);
    }
}

TEST(GetBeamLoads, RefusesADirectionOutOfRange)
{
    auto m = fixedBeam(1.0);
    // One past the last direction, as 0 to 5 are the three forces and three moments.
    m->m_CaseLoads[0].lnLoads[0].direction = 6;
    std::vector<kyPtLoad> points;
    std::vector<kyLnLoad> lines;
    EXPECT_EQ(thrown_by([&] { m->GetBeamLoads(points, lines, 1, 0); }),
              "Invalid direction 6 of a line load on member 1 in load case \"Default\"");
    // Removed so that the wrong line load cannot raise its own message before the point load is
    // reached.
    m->m_CaseLoads[0].lnLoads.clear();
    kyPtLoad p(1);
    p.direction = -2;
    m->m_CaseLoads[0].ptLoads = {p};
    EXPECT_EQ(thrown_by([&] { m->GetBeamLoads(points, lines, 1, 0); }),
              "Invalid direction -2 of a point load on member 1 in load case \"Default\"");
}

TEST(AllBeamSegmental, FixedBeamDiagramFromEndForcesAndLoads)
{
    auto m = fixedBeam(1.0);
    m->AllBeamSegmental(0);
    const kyBmVMD& d = m->m_CombResults[0].memberDiagrams.at(0);
    EXPECT_EQ(d.stations.front().position, 0.0);
    EXPECT_EQ(d.stations.back().position, 1.0);
    for (double x : {0.25, 0.5, 0.75})
        ASSERT_NE(at(d, x), nullptr) << x;
    // Along a fixed-fixed span M(x) = w (6Lx - 6x^2 - L^2) / 12: wL^2 / 24 and no shear at mid-span.
    const kyVMD& mid = *at(d, 0.5);
    // Absolute values, so the test does not depend on the sign convention for moments; here
    // 4166.67.
    EXPECT_NEAR(std::fabs(mid.Mz), std::fabs(w) * L * L / 24, 1e-9 * L * L);
    EXPECT_NEAR(mid.Fy, 0.0, 1e-9 * L);
    // At x = 25 the formula gives 10 * (15000 - 3750 - 10000) / 12 = 1041.67.
    const double x = 0.25 * L;
    EXPECT_NEAR(std::fabs(at(d, 0.25)->Mz), std::fabs(w * (6 * L * x - 6 * x * x - L * L) / 12), 1e-9 * L * L);
    // Mid-span deflection wL^4 / (384 EI); it follows 1/(E Iz cf).
    const double EI = 2.9e7 * 1.0;
    const double delta = std::fabs(w) * std::pow(L, 4) / (384 * EI);
    EXPECT_NEAR(std::fabs(mid.Dy), delta, 1e-6 * delta);
    // Copied before the next run, which fills the diagrams again and may leave d and mid referring
    // to replaced data.
    const double dy = mid.Dy;
    m->m_bCrackedSections = 1;
    // Half the stiffness doubles the deflection. The end forces are given by hand and stay the
    // same, so nothing else changes.
    m->m_Members[0].cracking = 0.5;
    m->AllBeamSegmental(0);
    EXPECT_NEAR(at(m->m_CombResults[0].memberDiagrams.at(0), 0.5)->Dy, 2.0 * dy, 1e-12 * delta);

    // An inactive member keeps a diagram of two zero stations.
    m->m_Members[0].inactive = 1;
    m->AllBeamSegmental(0);
    const kyBmVMD& z = m->m_CombResults[0].memberDiagrams.at(0);
    ASSERT_EQ(z.stations.size(), 2u);
    EXPECT_EQ(z.stations[1].position, 1.0);
    EXPECT_EQ(z.stations[0].Mz, 0.0);
}
