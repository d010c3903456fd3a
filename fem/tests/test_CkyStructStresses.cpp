#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/kyModelFixtures.h"

namespace {

class kyStressModel : public CkyStruct {
public:
    kyStressModel() : CkyStruct(kyNoFileInput) {}
    using CkyStruct::AverageBrickStresses;
    using CkyStruct::AverageShellStresses;
    using CkyStruct::BrickStressesAtNodes;
    using CkyStruct::CalcRcWoodArmerMoment;
    using CkyStruct::ShellStressesAtNodes;
};

// Local axes turned about global Z by the shell's angle: shells of different angles have different axes, as
// two shells meeting at a fold do.
void turned_axes(kyPoint (&axes)[3], const kyShell4& shell, const kyNd (&)[4])
{
    const double c = std::cos(shell.angle), s = std::sin(shell.angle);
    axes[0] = kyPoint(c, s, 0.0);
    axes[1] = kyPoint(-s, c, 0.0);
    axes[2] = kyPoint(0.0, 0.0, 1.0);
}

constexpr double kThickness = 0.5;

// Every one of a point's eight values is base times 1..8, so one number per point tells the whole point.
kyShellStress shell_record(int number, const std::array<double, 5>& base)
{
    kyShellStress s(number);
    for (int p = 0; p < 5; ++p) {
        for (int i = 0; i < 3; ++i)
            s.membrane[p][i] = base[p] * (i + 1);
        for (int i = 0; i < 5; ++i)
            s.plate[p][i] = base[p] * (i + 4);
    }
    s.membraneNodal[1][0] = 7.0 * number;
    s.plateNodal[3][2] = -3.0 * number;
    return s;
}

// Two unit squares side by side: shell 1 on nodes 1 2 5 4, shell 2 on 2 3 6 5; nodes 2 and 5 are shared,
// as corners 2 and 3 of shell 1 and corners 1 and 4 of shell 2.
void strip(kyStressModel& m, double angle2)
{
    m.m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 2, 0), node(4, 0, 1), node(5, 1, 1), node(6, 2, 1)};
    m.m_Shell4s = {shell4(1, 1, 2, 5, 4), shell4(2, 2, 3, 6, 5)};
    m.m_Shell4s[1].angle = angle2;
    kyThick t(1);
    t.fThick = kThickness;
    m.m_Thicknesses = {t};
    m.m_CombResults.resize(1);
    m.m_CombResults[0].shell4Stresses = {shell_record(1, {99, 1, 2, 3, 4}), shell_record(2, {99, 10, 20, 30, 40})};
}

void expect_points(const kyShellStress& s, const std::array<double, 5>& base)
{
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        EXPECT_DOUBLE_EQ(s.membrane[p][0], base[p]);
        EXPECT_DOUBLE_EQ(s.membrane[p][2], base[p] * 3);
        EXPECT_DOUBLE_EQ(s.plate[p][0], base[p] * 4);
        EXPECT_DOUBLE_EQ(s.plate[p][4], base[p] * 8);
    }
}

TEST(ShellStressesAtNodes, AveragingModesOnATwoShellStrip)
{
    struct Case {
        const char* name;
        int mode;
        double angle2;
        std::array<double, 5> shell1, shell2; // centre, corners 1 to 4
    };
    // Shared node 2: (2 + 10) / 2 = 6; node 5: (3 + 40) / 2 = 21.5. Centres are the means of the corners.
    const Case cases[] = {
        {"mode 0 keeps each shell's own values", 0, 0.0, {99, 1, 2, 3, 4}, {99, 10, 20, 30, 40}},
        {"mode 1 averages at shared nodes", 1, 0.0, {8.125, 1, 6, 21.5, 4}, {19.375, 6, 20, 30, 21.5}},
        {"mode 1 averages across differing axes", 1, 0.5, {8.125, 1, 6, 21.5, 4}, {19.375, 6, 20, 30, 21.5}},
        {"mode 2 averages shells with equal axes", 2, 0.0, {8.125, 1, 6, 21.5, 4}, {19.375, 6, 20, 30, 21.5}},
        {"mode 2 keeps a fold apart", 2, 0.5, {2.5, 1, 2, 3, 4}, {25, 10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyStressModel m;
        strip(m, c.angle2);
        m.m_nStressAveraging = c.mode;
        m.ShellStressesAtNodes(0, turned_axes);
        const std::vector<kyShellStress>& out = m.m_CombResults[0].shell4Stresses;
        ASSERT_EQ(numbers(out), (std::vector<int>{1, 2}));
        expect_points(out[0], c.shell1);
        expect_points(out[1], c.shell2);
        // The nodal forces stay the element's own.
        EXPECT_EQ(out[1].membraneNodal[1][0], 14.0);
        EXPECT_EQ(out[1].plateNodal[3][2], -6.0);
    }
}

TEST(AverageShellStresses, SurfaceStressesFollowTheAveragedResultants)
{
    kyStressModel m;
    strip(m, 0.0);
    m.AverageShellStresses(0, turned_axes);
    // Corner 2 of shell 1: Nx = 6, Mx = 24, Nxy = 18, Mxy = 36, Qx = 42, Qy = 48; one face N/t - 6 M/t^2,
    // the other N/t + 6 M/t^2, transverse shears Q/t on both.
    const kyShellStress& s = m.m_CombResults[0].shell4Stresses[0];
    const double t = kThickness;
    EXPECT_DOUBLE_EQ(s.stress[0][2][0], 6 / t - 6 * 24 / (t * t));
    EXPECT_DOUBLE_EQ(s.stress[1][2][0], 6 / t + 6 * 24 / (t * t));
    EXPECT_DOUBLE_EQ(s.stress[0][2][3], 18 / t - 6 * 36 / (t * t));
    EXPECT_DOUBLE_EQ(s.stress[1][2][4], 48 / t);
    EXPECT_DOUBLE_EQ(s.stress[1][2][5], 42 / t);
}

TEST(ShellStressesAtNodes, AnInactiveShellIsZeroAndLeavesItsNeighbourAlone)
{
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        kyStressModel m;
        strip(m, 0.0);
        m.m_Shell4s[1].inactive = 1;
        m.m_nStressAveraging = mode;
        m.ShellStressesAtNodes(0, turned_axes);
        const std::vector<kyShellStress>& out = m.m_CombResults[0].shell4Stresses;
        ASSERT_EQ(out.size(), 2u);
        expect_points(out[0], {mode == 0 ? 99 : 2.5, 1, 2, 3, 4});
        expect_points(out[1], {0, 0, 0, 0, 0});
        EXPECT_EQ(out[1].number, 2);
        EXPECT_EQ(out[1].membraneNodal[1][0], 0.0);
        EXPECT_EQ(out[1].stress[0][1][0], 0.0);
    }
}

TEST(AverageShellStresses, MissingRecordsAndNodesAreReported)
{
    kyStressModel m;
    strip(m, 0.0);
    m.m_CombResults[0].shell4Stresses.pop_back();
    EXPECT_EQ(thrown_by([&] { m.AverageShellStresses(0, turned_axes); }), "error finding kyShellStress 2");

    strip(m, 0.0);
    m.m_Nodes.pop_back();
    EXPECT_EQ(thrown_by([&] { m.AverageShellStresses(0, turned_axes); }), "error finding node 6");

    strip(m, 0.0);
    m.m_Thicknesses.clear();
    EXPECT_EQ(thrown_by([&] { m.AverageShellStresses(0, turned_axes); }), "error finding thickness 1");
}

// Two unit cubes sharing a face: brick 1 on nodes 1..8, brick 2 on 2 9 10 3 6 11 12 7. Each point's six
// stresses are base times 1..6; brick 1 has base j at node j, brick 2 has 10 j.
void brick_pair(kyStressModel& m)
{
    m.m_Bricks = {brick(1, {1, 2, 3, 4, 5, 6, 7, 8}), brick(2, {2, 9, 10, 3, 6, 11, 12, 7})};
    m.m_CombResults.resize(1);
    std::vector<kyBrickStress>& list = m.m_CombResults[0].brickStresses;
    list = {kyBrickStress(1), kyBrickStress(2)};
    for (int b = 0; b < 2; ++b)
        for (int p = 0; p < 9; ++p)
            for (int c = 0; c < 6; ++c)
                list[b].stress[p][c] = (p == 0 ? 99 : p * (b == 0 ? 1 : 10)) * (c + 1);
}

TEST(BrickStressesAtNodes, AveragingModesOnABrickPair)
{
    struct Case {
        const char* name;
        int mode;
        std::array<double, 9> brick1, brick2; // centre, nodes 1 to 8
    };
    // Shared nodes 2: (2 + 10) / 2, 3: (3 + 40) / 2, 6: (6 + 50) / 2, 7: (7 + 80) / 2.
    const std::array<double, 9> averaged1 = {117.0 / 8, 1, 6, 21.5, 4, 5, 28, 43.5, 8};
    const std::array<double, 9> averaged2 = {279.0 / 8, 6, 20, 30, 21.5, 28, 60, 70, 43.5};
    const Case cases[] = {
        {"mode 0", 0, {99, 1, 2, 3, 4, 5, 6, 7, 8}, {99, 10, 20, 30, 40, 50, 60, 70, 80}},
        {"mode 1", 1, averaged1, averaged2},
        {"mode 2 ignores orientation", 2, averaged1, averaged2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyStressModel m;
        brick_pair(m);
        m.m_nStressAveraging = c.mode;
        m.BrickStressesAtNodes(0);
        const std::vector<kyBrickStress>& out = m.m_CombResults[0].brickStresses;
        ASSERT_EQ(numbers(out), (std::vector<int>{1, 2}));
        for (int p = 0; p < 9; ++p) {
            SCOPED_TRACE(p);
            for (int k : {0, 5}) {
                EXPECT_DOUBLE_EQ(out[0].stress[p][k], c.brick1[p] * (k + 1));
                EXPECT_DOUBLE_EQ(out[1].stress[p][k], c.brick2[p] * (k + 1));
            }
        }
    }
}

TEST(AverageBrickStresses, AnInactiveBrickIsZeroAndLeavesItsNeighbourAlone)
{
    kyStressModel m;
    brick_pair(m);
    m.m_Bricks[0].inactive = 1;
    m.AverageBrickStresses(0);
    const std::vector<kyBrickStress>& out = m.m_CombResults[0].brickStresses;
    ASSERT_EQ(numbers(out), (std::vector<int>{1, 2}));
    for (int p = 0; p < 9; ++p)
        EXPECT_EQ(out[0].stress[p][0], 0.0);
    EXPECT_DOUBLE_EQ(out[1].stress[1][0], 10.0);
    EXPECT_DOUBLE_EQ(out[1].stress[0][0], 45.0); // mean of 10..80
}

void set_moments(kyShellStress& s, int point, double Mx, double My, double Mxy)
{
    s.plate[point][0] = Mx;
    s.plate[point][1] = My;
    s.plate[point][2] = Mxy;
}

// One shell under three combinations; the middle one is not for concrete design and would govern if it were.
void wood_armer_model(kyStressModel& m)
{
    m.m_Shell4s = {shell4(4, 1, 2, 3, 4)};
    m.m_LoadCombs = {kyLoadComb("A"), kyLoadComb("B"), kyLoadComb("C")};
    m.m_LoadCombs[0].concreteDesign = 1;
    m.m_LoadCombs[2].concreteDesign = 1;
    m.m_CombResults.resize(3);
    for (kyCombResult& r : m.m_CombResults)
        r.shell4Stresses = {kyShellStress(4)};
    kyShellStress& a = m.m_CombResults[0].shell4Stresses[0];
    kyShellStress& b = m.m_CombResults[1].shell4Stresses[0];
    kyShellStress& c = m.m_CombResults[2].shell4Stresses[0];
    // Centre: A sags both ways, C hogs both ways.
    set_moments(a, 0, 10, 4, 2);
    set_moments(b, 0, 100, 100, 0);
    set_moments(c, 0, -10, -4, 2);
    // Corner 1: pure twist under A; under C, Mx sags and My hogs.
    set_moments(a, 1, 0, 0, 3);
    set_moments(c, 1, 10, -4, 2);
    // Corner 2: equal twist under A and C.
    set_moments(a, 2, 0, 0, -3);
    set_moments(c, 2, 0, 0, 3);
}

TEST(CalcRcWoodArmerMoment, EnvelopeOfTheConcreteDesignCombinations)
{
    kyStressModel m;
    wood_armer_model(m);
    m.CalcRcWoodArmerMoment();
    ASSERT_EQ(numbers(m.m_WoodArmerMoments), (std::vector<int>{4}));
    const kyWoodArmerMoment& w = m.m_WoodArmerMoments[0];
    struct Expect {
        std::array<double, 4> moment; // bottom x, bottom y, top x, top y
        std::array<int, 4> comb;
    };
    // Wood-Armer: bottom Mx + |Mxy|, My + |Mxy|; where one turns negative it is 0 and the other takes
    // Mxy^2 / |M| of the negative one (10 + 4 / 4 = 11; -4 - 4 / 10 = -4.4). Top mirrors it.
    const Expect expected[5] = {
        {{12, 6, -12, -6}, {0, 0, 2, 2}}, {{11, 3, -3, -4.4}, {2, 0, 0, 2}},
        {{3, 3, -3, -3}, {0, 0, 0, 0}}, // ties keep the earlier combination
        {{0, 0, 0, 0}, {0, 0, 0, 0}},     {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(w.moment[k][c], expected[k].moment[c], 1e-12);
            EXPECT_EQ(w.comb[k][c], expected[k].comb[c]);
        }
    }
}

TEST(CalcRcWoodArmerMoment, EmptyOrZeroWhereNothingGoverns)
{
    kyStressModel m;
    wood_armer_model(m);
    m.m_LoadCombs[0].concreteDesign = m.m_LoadCombs[2].concreteDesign = 0;
    m.CalcRcWoodArmerMoment();
    EXPECT_TRUE(m.m_WoodArmerMoments.empty());

    // An inactive shell keeps a record of zeros.
    wood_armer_model(m);
    m.m_Shell4s[0].inactive = 1;
    m.CalcRcWoodArmerMoment();
    ASSERT_EQ(m.m_WoodArmerMoments.size(), 1u);
    EXPECT_EQ(m.m_WoodArmerMoments[0].moment[0][0], 0.0);
    EXPECT_EQ(m.m_WoodArmerMoments[0].moment[1][3], 0.0);

    // No shell results at all: nothing to envelope.
    wood_armer_model(m);
    for (kyCombResult& r : m.m_CombResults)
        r.shell4Stresses.clear();
    m.CalcRcWoodArmerMoment();
    EXPECT_TRUE(m.m_WoodArmerMoments.empty());
}

TEST(CalcRcWoodArmerMoment, ADesignCombinationTheRunGaveUpOnIsLeftOut)
{
    // Combination 0 cleared and marked: the envelope is combination 2's alone, as its centre shows.
    kyStressModel m;
    wood_armer_model(m);
    m.m_CombResults[0].clear();
    m.m_CombResults[0].unsolved = true;
    m.CalcRcWoodArmerMoment();
    ASSERT_EQ(m.m_WoodArmerMoments.size(), 1u);
    const kyWoodArmerMoment& w = m.m_WoodArmerMoments[0];
    // Centre of C (-10, -4, 2): hogging -12 and -6; nothing sags, so the bottom keeps its starting zeros.
    const double centre[4] = {0, 0, -12, -6};
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(w.moment[0][c], centre[c], 1e-12) << c;
        EXPECT_EQ(w.comb[0][c], c < 2 ? 0 : 2) << c;
    }
}

TEST(CalcRcWoodArmerMoment, ADesignCombinationWithoutShellResultsIsReported)
{
    kyStressModel m;
    wood_armer_model(m);
    m.m_CombResults[2].clear();
    EXPECT_EQ(thrown_by([&] { m.CalcRcWoodArmerMoment(); }), "error finding kyShellStress 4");
}

} // namespace
