// Copies of the selection and sweeps of it: the numbers copies and new elements take, which dependent records
// follow, mirrored shells and bricks, a mirrored plate solved beside its source, and failures that add nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/commands/kyCopyRecords.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

using Model = std::unique_ptr<CkyStruct>;

Model Empty()
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_bInteractive = false;
    SetOneCase(*m);
    ClearLinksAndElements(*m);
    m->m_Supports.clear();
    // What the sweeps' new elements take.
    m->m_Materials = {kyMat(1)};
    m->m_Sections = {kySect(1)};
    m->m_Thicknesses = {kyThick(1)};
    return m;
}

// Nodes 1..n at x = 1..n.
Model Row(int n)
{
    Model m = Empty();
    for (int i = 1; i <= n; ++i)
        m->m_Nodes.push_back(node(i, i));
    return m;
}

template <typename R> void Select(std::vector<R>& records, std::initializer_list<int> which)
{
    for (R& r : records)
        for (int n : which)
            if (r.number == n)
                r.status |= 1;
}

kyPoint At(const CkyStruct& m, int number)
{
    for (const kyNd& n : m.m_Nodes)
        if (n.number == number)
            return kyPoint(n.x, n.y, n.z);
    ADD_FAILURE() << "no node " << number;
    return {};
}

kyPoint Minus(kyPoint a, kyPoint b)
{
    return kyPoint(a.x - b.x, a.y - b.y, a.z - b.z);
}

kyPoint Cross(kyPoint a, kyPoint b)
{
    return kyPoint(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double Dot(kyPoint a, kyPoint b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The normal of a flat shell by its diagonals, positive when the corners run anticlockwise about it.
kyPoint Normal(const CkyStruct& m, const kyShell4& s)
{
    return Cross(Minus(At(m, s.node3), At(m, s.node1)), Minus(At(m, s.node4), At(m, s.node2)));
}

// Six times the volume of the corner tetrahedron at node 1 of a box-shaped brick: positive when the
// corners 2, 4 and 5 form a right-handed triad.
double CornerVolume(const CkyStruct& m, const kyBrick& b)
{
    const kyPoint o = At(m, b.node1);
    return Dot(Cross(Minus(At(m, b.node2), o), Minus(At(m, b.node4), o)), Minus(At(m, b.node5), o));
}

} // namespace

TEST(CopyRecords, CopiesStartAfterTheLastNumberAndKeepTheGaps)
{
    Model m = Row(10);
    Select(m->m_Nodes, {3, 4, 7});
    CopySelectedEntities(*m, kyPoint(0, 0, 5), true);
    EXPECT_EQ(numbers(m->m_Nodes), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15}));
    const kyPoint at15 = At(*m, 15);
    EXPECT_EQ(at15.x, 7.0);
    EXPECT_EQ(at15.z, 5.0);
    EXPECT_EQ(At(*m, 7).z, 0.0) << "the source stays where it was";
    EXPECT_EQ(m->m_Nodes.back().newNumber, 15);
}

// Records hanging on a node follow only nodes the user selected, not the nodes a selected member brings.
TEST(CopyRecords, DependentsFollowWhatWasSelectedDirectly)
{
    struct Case {
        const char* name;
        bool selectNode1, copyLoads;
        std::size_t supports, nodalLoads, lineLoads, masses;
    };
    const Case cases[] = {
        {"member only, no loads", false, false, 1, 1, 1, 1},
        {"member only, loads", false, true, 1, 1, 2, 1},
        {"member and its node 1, no loads", true, false, 2, 1, 1, 1},
        {"member and its node 1, loads", true, true, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = Row(3);
        m->m_Members = {member(1, 1, 2), member(2, 2, 3)};
        m->m_Supports = {support(1, "111111")};
        m->m_Releases = {release(1, "000001", "000000")};
        m->m_CaseLoads[0].ndLoads = {nodal(1, 1, -10.0)};
        m->m_CaseLoads[0].lnLoads = {uniform(1, -2.0)};
        m->m_Masses = {nodal(1, 0, 3.0)};
        Select(m->m_Members, {1});
        if (c.selectNode1)
            Select(m->m_Nodes, {1});
        CopySelectedEntities(*m, kyPoint(0, 4, 0), c.copyLoads);

        EXPECT_EQ(numbers(m->m_Nodes), (std::vector<int>{1, 2, 3, 4, 5})) << "both ends of member 1 are copied";
        ASSERT_EQ(m->m_Members.size(), 3u);
        EXPECT_EQ(m->m_Members[2].number, 3);
        EXPECT_EQ(m->m_Members[2].node1, 4);
        EXPECT_EQ(m->m_Members[2].node2, 5);
        EXPECT_EQ(At(*m, 5).y, 4.0);
        ASSERT_EQ(m->m_Releases.size(), 2u) << "a release follows its member, loads or not";
        EXPECT_EQ(m->m_Releases[1].number, 3);
        EXPECT_EQ(m->m_Releases[1].end1_Flag, "000001");
        EXPECT_EQ(m->m_Supports.size(), c.supports);
        EXPECT_EQ(m->m_CaseLoads[0].ndLoads.size(), c.nodalLoads);
        EXPECT_EQ(m->m_CaseLoads[0].lnLoads.size(), c.lineLoads);
        EXPECT_EQ(m->m_Masses.size(), c.masses);
        if (c.supports == 2) {
            EXPECT_EQ(m->m_Supports[1].number, 4);
        }
        if (c.lineLoads == 2) {
            EXPECT_EQ(m->m_CaseLoads[0].lnLoads[1].number, 3);
            EXPECT_EQ(m->m_CaseLoads[0].lnLoads[1].value1, -2.0);
        }
    }
}

// A diaphragm, a constraint and an area load are copied only when every node they name was selected, and keep
// their own numbers.
TEST(CopyRecords, RecordsOnSeveralNodesNeedThemAll)
{
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "four nodes selected" : "three nodes selected");
        Model m = Row(4);
        kyDiaphragm d(7);
        d.node1 = 1, d.node2 = 2, d.node3 = 3, d.node4 = 4;
        m->m_Diaphragms = {d};
        kyMultiDofConstraint k(2);
        k.node1 = 1, k.node2 = 4;
        m->m_MultiDofConstraints = {k};
        kyAreaload a(5);
        a.node1 = 1, a.node2 = 2, a.node3 = 3, a.node4 = 4;
        m->m_CaseLoads[0].areaLoads = {a};
        if (all)
            Select(m->m_Nodes, {1, 2, 3, 4});
        else
            Select(m->m_Nodes, {1, 2, 3});
        CopySelectedEntities(*m, kyPoint(0, 0, 3), true);
        ASSERT_EQ(m->m_Diaphragms.size(), all ? 2u : 1u);
        ASSERT_EQ(m->m_MultiDofConstraints.size(), all ? 2u : 1u);
        ASSERT_EQ(m->m_CaseLoads[0].areaLoads.size(), all ? 2u : 1u);
        if (!all)
            continue;
        const kyDiaphragm& copy = m->m_Diaphragms[1];
        EXPECT_EQ(copy.number, 7);
        EXPECT_EQ((std::vector<int>{copy.node1, copy.node2, copy.node3, copy.node4}), (std::vector<int>{5, 6, 7, 8}));
        EXPECT_EQ(m->m_MultiDofConstraints[1].node2, 8);
        EXPECT_EQ(m->m_CaseLoads[0].areaLoads[1].node3, 7);
    }
}

TEST(CopyRecords, MirrorReflectsInThePlaneAndTurnsShellsAndBricksOver)
{
    struct Case {
        const char* name;
        int plane;
        kyPoint from, to;
    };
    const Case cases[] = {
        {"XY at Z = 5", 0, kyPoint(1, 2, 3), kyPoint(1, 2, 7)},
        {"YZ at X = 5", 1, kyPoint(2, 1, 1), kyPoint(8, 1, 1)},
        {"XZ at Y = 5", 2, kyPoint(1, 9, 1), kyPoint(1, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = Empty();
        m->m_Nodes = {node(1, c.from.x, c.from.y, c.from.z)};
        Select(m->m_Nodes, {1});
        MirrorSelectedEntities(*m, c.plane, 5.0, false);
        const kyPoint p = At(*m, 2);
        EXPECT_EQ(p.x, c.to.x);
        EXPECT_EQ(p.y, c.to.y);
        EXPECT_EQ(p.z, c.to.z);
    }

    // A unit cube brick on a shell4 face, corners anticlockwise seen from +Z.
    Model m = Empty();
    const double xyz[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int i = 0; i < 8; ++i)
        m->m_Nodes.push_back(node(i + 1, xyz[i][0], xyz[i][1], xyz[i][2]));
    m->m_Shell4s = {shell4(1, 1, 2, 3, 4)};
    m->m_Bricks = {brick(1, {1, 2, 3, 4, 5, 6, 7, 8})};
    m->m_Shell3s = {shell3(1, 1, 2, 3)};
    Select(m->m_Shell4s, {1});
    Select(m->m_Bricks, {1});
    Select(m->m_Shell3s, {1});
    MirrorSelectedEntities(*m, 1, 5.0, false);
    ASSERT_EQ(m->m_Shell4s.size(), 2u);
    ASSERT_EQ(m->m_Bricks.size(), 2u);
    const kyPoint source = Normal(*m, m->m_Shell4s[0]), copy = Normal(*m, m->m_Shell4s[1]);
    EXPECT_GT(source.z, 0.0);
    EXPECT_GT(copy.z, 0.0) << "the normal of a shell mirrored in a vertical plane still points up";
    EXPECT_GT(CornerVolume(*m, m->m_Bricks[0]), 0.0);
    EXPECT_GT(CornerVolume(*m, m->m_Bricks[1]), 0.0) << "the mirrored brick keeps a positive volume";
    ASSERT_EQ(m->m_Shell3s.size(), 2u);
    const kyShell3& t = m->m_Shell3s[1];
    EXPECT_GT(Cross(Minus(At(*m, t.node2), At(*m, t.node1)), Minus(At(*m, t.node3), At(*m, t.node1))).z, 0.0);
}

// A plate under a local-z pressure and its copy mirrored in X = 5: the copy's reactions are the mirror image of
// the source's, so the vertical ones add up to twice the source's, which carries the pressure times the area.
TEST(CopyRecords, MirroredPlateCarriesTheMirrorImageOfItsLoad)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    Model m = Empty();
    kyMat mat(1);
    mat.E = 1.0e7;
    mat.Poisson = 0.3;
    mat.Density = 0.0;
    m->m_Materials = {mat};
    kyThick th(1);
    th.fThick = 0.2;
    m->m_Thicknesses = {th};
    // A trapezoid, corners anticlockwise from +Z: area 6 by the shoelace formula.
    const double xy[4][2] = {{1, 0}, {4, 0}, {3, 2}, {1, 3}};
    for (int i = 0; i < 4; ++i) {
        m->m_Nodes.push_back(node(i + 1, xy[i][0], xy[i][1], 0.0));
        m->m_Supports.push_back(support(i + 1, "111111"));
    }
    m->m_Shell4s = {shell4(1, 1, 2, 3, 4)};
    const double q = -3.0, area = 6.0;
    kyShellLoad load(1);
    load.coordinate_type = 0;
    load.direction = 2;
    load.value = q;
    m->m_CaseLoads[0].shell4Loads = {load};
    Select(m->m_Nodes, {1, 2, 3, 4});
    Select(m->m_Shell4s, {1});
    MirrorSelectedEntities(*m, 1, 5.0, true);
    m->SelectAll(0, 0);
    ASSERT_EQ(m->m_Supports.size(), 8u);
    ASSERT_EQ(m->m_CaseLoads[0].shell4Loads.size(), 2u);

    ASSERT_EQ(m->ExecuteStatic(), 1);
    const std::vector<kyResult6Val>& r = m->m_CombResults[0].reactions;
    ASSERT_EQ(r.size(), 8u);
    double source = 0.0, total = 0.0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_EQ(r[i].number, i + 1);
        ASSERT_EQ(r[i + 4].number, i + 5);
        // Forces turn like vectors under the reflection x -> -x, moments like axial vectors.
        const double sign[6] = {-1, 1, 1, 1, -1, -1};
        const double scale = std::fabs(q) * area;
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(r[i + 4].values[k], sign[k] * r[i].values[k], 1e-9 * scale) << "component " << k;
        source += r[i].values[2];
        total += r[i].values[2] + r[i + 4].values[2];
    }
    EXPECT_NEAR(source, -q * area, 1e-9 * area);
    EXPECT_NEAR(total, 2.0 * source, 1e-9 * area);
}

// Each step copies the selection as it was, numbered after all that exists by then; shell3s stay out.
TEST(CopyRecords, ArrayCopiesTheSameSelectionStepByStep)
{
    Model m = Empty();
    m->m_Nodes = {node(1, 0), node(2, 10), node(3, 0, 5)};
    m->m_Members = {member(1, 1, 2)};
    m->m_Shell3s = {shell3(1, 1, 2, 3)};
    Select(m->m_Members, {1});
    Select(m->m_Shell3s, {1});
    ArraySelectedEntities(*m, 3, kyPoint(10, 0, 0), false);
    ASSERT_EQ(m->m_Members.size(), 4u);
    EXPECT_EQ(m->m_Shell3s.size(), 1u);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const kyBm& b = m->m_Members[static_cast<std::size_t>(k)];
        EXPECT_EQ(b.number, k + 1);
        EXPECT_EQ(At(*m, b.node1).x, 10.0 * k);
        EXPECT_EQ(At(*m, b.node2).x, 10.0 * (k + 1));
    }
    for (const kyNd& n : m->m_Nodes)
        EXPECT_EQ(n.status & 1, 0) << "the selection is cleared";
}

// An element naming a node the model lacks would leave a copy on a node that is never added.
TEST(CopyRecords, ElementOnAMissingNodeStopsTheCopyBeforeAnythingIsAdded)
{
    Model m = Row(2);
    m->m_Members = {member(1, 1, 2), member(2, 2, 9)};
    Select(m->m_Members, {1, 2});
    EXPECT_EQ(thrown_by([&] { CopySelectedEntities(*m, kyPoint(1, 0, 0), true); }), "member 2: error finding node 9");
    EXPECT_EQ(m->m_Nodes.size(), 2u);
    EXPECT_EQ(m->m_Members.size(), 2u);

    EXPECT_EQ(thrown_by([&] { ExtrudeSelected(*m, 1, {1.0}, kyPoint(0, 1, 0), true); }), "error finding node 9");
    EXPECT_EQ(m->m_Nodes.size(), 2u);
    EXPECT_EQ(m->m_Members.size(), 2u);
    EXPECT_TRUE(m->m_Shell4s.empty());
}

TEST(CopyRecords, ExtrudedNodesBecomeMembersLevelByLevel)
{
    Model m = Row(10);
    m->m_Members = {member(1, 1, 2), member(2, 2, 3)};
    Select(m->m_Nodes, {4, 6});
    EXPECT_TRUE(ExtrudeSelected(*m, 0, {5, 5}, kyPoint(0, 0, 1), false));
    EXPECT_EQ(numbers(m->m_Nodes), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 18, 20}));
    EXPECT_EQ(At(*m, 13).z, 5.0);
    EXPECT_EQ(At(*m, 20).z, 10.0);
    EXPECT_EQ(At(*m, 20).x, 6.0);
    ASSERT_EQ(m->m_Members.size(), 6u);
    const int ends[4][3] = {{3, 4, 11}, {4, 6, 13}, {5, 11, 18}, {6, 13, 20}};
    for (int k = 0; k < 4; ++k) {
        const kyBm& b = m->m_Members[static_cast<std::size_t>(k + 2)];
        EXPECT_EQ(b.number, ends[k][0]);
        EXPECT_EQ(b.node1, ends[k][1]);
        EXPECT_EQ(b.node2, ends[k][2]);
    }
}

TEST(CopyRecords, ExtrudedMemberBecomesAShellAndMayGoWithItsLoads)
{
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "deleted" : "kept");
        Model m = Row(2);
        m->m_Members = {member(1, 1, 2)};
        m->m_Releases = {release(1, "000001", "000000")};
        m->m_CaseLoads[0].lnLoads = {uniform(1, -2.0)};
        Select(m->m_Members, {1});
        m->m_Nodes.push_back(node(3, 7));
        Select(m->m_Nodes, {3}); // not an end of a selected member: not swept
        EXPECT_TRUE(ExtrudeSelected(*m, 1, {3}, kyPoint(0, 1, 0), remove));
        ASSERT_EQ(m->m_Shell4s.size(), 1u);
        const kyShell4& s = m->m_Shell4s[0];
        // Node offset: last node 3 - smallest swept node 1 + 1.
        EXPECT_EQ((std::vector<int>{s.node1, s.node2, s.node3, s.node4}), (std::vector<int>{1, 2, 5, 4}));
        EXPECT_EQ(At(*m, 5).y, 3.0);
        EXPECT_EQ(At(*m, 5).x, 2.0);
        EXPECT_EQ(m->m_Nodes.size(), 5u) << "node 3 was not swept";
        EXPECT_EQ(m->m_Members.size(), remove ? 0u : 1u);
        EXPECT_EQ(m->m_Releases.size(), remove ? 0u : 1u);
        EXPECT_EQ(m->m_CaseLoads[0].lnLoads.size(), remove ? 0u : 1u);
    }
}

TEST(CopyRecords, RevolvedMemberClosesItsRingOnMerging)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    Model m = Empty();
    m->m_Nodes = {node(1, 1, 0, 0), node(2, 1, 5, 0)};
    m->m_Members = {member(1, 1, 2)};
    Select(m->m_Members, {1});
    EXPECT_TRUE(RevolveSelected(*m, 0, 0.0, 360.0, 4, true));
    // The dialogs' degree factor: the cosine of 90 degrees is not quite 0, the sine not quite 1.
    const kyPoint p = At(*m, 3);
    EXPECT_NEAR(p.x, -4.32e-8, 1e-10);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_NEAR(p.z, -1.0, 1e-15);
    m->SelectAll(0, 0);
    m->Merge(2);
    EXPECT_EQ(m->m_Shell4s.size(), 4u);
    EXPECT_EQ(m->m_Nodes.size(), 8u);
    EXPECT_TRUE(m->m_Members.empty());
    for (const kyShell4& s : m->m_Shell4s)
        for (int n : {s.node1, s.node2, s.node3, s.node4})
            EXPECT_TRUE(std::any_of(m->m_Nodes.begin(), m->m_Nodes.end(), [n](const kyNd& d) { return d.number == n; }))
                << "shell " << s.number << " on a merged node " << n;

    Model none = Empty();
    none->m_Nodes = {node(1, 1)};
    Select(none->m_Nodes, {1});
    EXPECT_FALSE(RevolveSelected(*none, 0, 0.0, 90.0, 1, true)) << "nodes alone are not revolved";
    EXPECT_EQ(none->m_Nodes.size(), 1u);
}

// A floor's area load in local z, on four beams, mirrored in a vertical plane with them: turned into beam loads,
// the copy must carry its pressure the same way up as the source, the whole of it, and not upwards.
TEST(CopyRecords, MirroredAreaLoadPressesTheSameWayAsItsSource)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    Model m = Empty();
    const double xy[4][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        m->m_Nodes.push_back(node(i + 1, xy[i][0], xy[i][1], 0.0));
    m->m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4), member(4, 4, 1)};
    kyAreaload a(1);
    a.node1 = 1, a.node2 = 2, a.node3 = 3, a.node4 = 4;
    a.coordinate_type = 0;
    a.direction = 2;
    a.value = -1.0;
    m->m_CaseLoads[0].areaLoads = {a};
    Select(m->m_Nodes, {1, 2, 3, 4});
    Select(m->m_Members, {1, 2, 3, 4});
    MirrorSelectedEntities(*m, 1, 5.0, true);
    m->SelectAll(0, 0);
    ASSERT_EQ(m->m_CaseLoads[0].areaLoads.size(), 2u);
    ASSERT_TRUE(m->ConvertAreaLoads(0, true, false));

    // The global Z force on the source's beams (1-4) and on the copy's (5-8).
    double z[2] = {0.0, 0.0};
    for (const kyLnLoad& l : m->m_CaseLoads[0].lnLoads) {
        ASSERT_EQ(l.coordinate_type, 1);
        if (l.direction != 2)
            continue;
        const kyBm& b = m->m_Members[static_cast<std::size_t>(l.number - 1)];
        const kyPoint d = Minus(At(*m, b.node2), At(*m, b.node1));
        const double length = std::sqrt(Dot(d, d));
        z[l.number > 4 ? 1 : 0] += 0.5 * (l.value1 + l.value2) * (l.distance2 - l.distance1) * length;
    }
    EXPECT_NEAR(z[0], 2.0 * a.value, 1e-12) << "the pressure times the floor's area, downwards";
    EXPECT_NEAR(z[1], z[0], 1e-12 * std::fabs(z[0]));
}

// A constraint ties components of the displacement, which the mirror turns like a vector (translations) and an
// axial vector (rotations): the copy must hold exactly for the mirror image of what the source allows. An
// inclined roller (X tied to Y on one node) copied unchanged would lean the wrong way.
TEST(CopyRecords, MirroredConstraintHoldsForTheMirrorImageOfTheMotion)
{
    struct Case {
        const char* name;
        int plane, dof1, dof2;
    };
    const Case cases[] = {
        {"roller in XY, mirrored in YZ", 1, 0, 1}, {"roller in XY, mirrored in XZ", 2, 0, 1},
        {"roller in XY, mirrored in XY", 0, 0, 1}, {"rotations OX and OY, mirrored in YZ", 1, 3, 4},
        {"roller in XZ, mirrored in XY", 0, 0, 2},
    };
    // A motion the source allows, and its mirror image in each plane (normal Z, X, Y).
    const double u[6] = {0.6, 0.8, 0.3, 0.2, -0.5, 0.7};
    const int normal[3] = {2, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = Empty();
        m->m_Nodes = {node(1, 1, 2, 3)};
        kyMultiDofConstraint k(1);
        k.node1 = k.node2 = 1;
        k.dof1 = c.dof1;
        k.dof2 = c.dof2;
        k.factor1 = 1.0;
        k.factor2 = u[c.dof1] / u[c.dof2];
        m->m_MultiDofConstraints = {k};
        Select(m->m_Nodes, {1});
        MirrorSelectedEntities(*m, c.plane, 5.0, false);
        ASSERT_EQ(m->m_MultiDofConstraints.size(), 2u);
        const kyMultiDofConstraint& copy = m->m_MultiDofConstraints[1];
        EXPECT_EQ(copy.node1, 2);
        double image[6];
        for (int d = 0; d < 6; ++d) {
            const bool flips = d < 3 ? d == normal[c.plane] : d - 3 != normal[c.plane];
            image[d] = flips ? -u[d] : u[d];
        }
        EXPECT_NEAR(copy.factor1 * image[copy.dof1], copy.factor2 * image[copy.dof2], 1e-15);
    }
}
