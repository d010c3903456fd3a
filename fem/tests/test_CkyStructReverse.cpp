/*
 * Checks how CkyStruct::ReverseNodeOrder turns selected elements round while the model goes on
 * meaning the same thing physically. Most member tests build a model twice, or build a second one
 * later, reverse one and compare it with the untouched one. The comparison is made through helpers
 * that work out global positions, intensities and axes from the node order as it stands, so the
 * same helper serves before and after. Member reversal clears the selection, so a test that
 * reverses a member twice must set status again in between. Shells and bricks are checked by their
 * node lists alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// For results of arithmetic, such as a mirrored distance. Values that are merely moved from one
// field to another are compared exactly.
constexpr double kTol = 1e-12;

// A status of 1 selects the member for reversal and 0 leaves it out. Fields not set here, such as
// the angle, keep what the constructor gives them.
kyBm member(int n, int i, int j, int status)
{
    kyBm r(n);
    r.node1 = i;
    r.node2 = j;
    r.status = status;
    return r;
}

// With distance_type 0 the distance is a fraction of the member's length, with 1 it is a length.
// Both are measured from the first node, which is why reversal has to mirror them.
kyPtLoad point_load(int m, int distance_type, double d, double value)
{
    kyPtLoad p(m);
    p.distance_type = distance_type;
    p.distance = d;
    p.value = value;
    p.direction = 1;
    return p;
}

// Both distances run from the first node, and value1 belongs to distance1, value2 to distance2.
// Callers pass d1 below d2, an order the reversal is expected to keep.
kyLnLoad line_load(int m, int distance_type, double d1, double d2, double v1, double v2)
{
    kyLnLoad l(m);
    l.distance_type = distance_type;
    l.distance1 = d1;
    l.distance2 = d2;
    l.value1 = v1;
    l.value2 = v2;
    l.direction = 1;
    return l;
}

// Member 1 runs 10 along X from node 1 to node 2, selected; member 2 from node 2 to node 3, not selected.
struct ReverseModel {
    CkyStruct s{kyNoFileInput};

    ReverseModel()
    {
        // Node numbers run from 1 in the order of the vector, because the helpers find a node at
        // index number - 1.
        s.m_Nodes = {node(1, 0, 0), node(2, 10, 0), node(3, 10, 5)};
        s.m_Members = {member(1, 1, 2, 1), member(2, 2, 3, 0)};
        kyRels r1(1);
        // Characters 4 and 5 of the flag are set, counting from 0, and the coefficients at the
        // same two places get different values, so that a swap within the end would show as well
        // as one between ends.
        r1.end1_Flag = "000011";
        r1.end1_coef[4] = 0.25;
        r1.end1_coef[5] = 0.5;
        kyRels r2(2);
        r2.end1_Flag = "000001";
        s.m_Releases = {r1, r2};
        s.m_LoadCases = {kyLoadCase(1), kyLoadCase(2)};
        s.m_CaseLoads.resize(2);
        // Case 0 holds loads placed by fraction and case 1 loads placed by length, so both kinds
        // of mirroring are exercised. Each case also has a load on member 2, which must stay
        // untouched beside the loads that move.
        s.m_CaseLoads[0].ptLoads = {point_load(1, 0, 0.25, -7.0), point_load(2, 0, 0.25, -1.0)};
        s.m_CaseLoads[0].lnLoads = {line_load(1, 0, 0.1, 0.4, 2.0, 4.0)};
        s.m_CaseLoads[1].ptLoads = {point_load(1, 1, 3.0, -9.0)};
        s.m_CaseLoads[1].lnLoads = {line_load(1, 1, 2.0, 5.0, 1.0, 3.0), line_load(2, 1, 1.0, 2.0, 1.0, 2.0)};
    }

    // The global X of a position along member 1, measured from its first node as it is now.
    double global_x(int distance_type, double d) const
    {
        const kyBm& m = s.m_Members[0];
        const double x1 = s.m_Nodes[m.node1 - 1].x;
        const double x2 = s.m_Nodes[m.node2 - 1].x;
        // The 10 is the length of member 1, so this holds for that member alone. After reversal x1
        // is 10 and x2 is 0, and a fraction of 0.75 gives 10 - 7.5 = 2.5, the same point as 0.25
        // gave before.
        const double t = distance_type == 0 ? d : d / 10.0;
        return x1 + t * (x2 - x1);
    }
    // The intensity of a line load of member 1 at global X.
    double intensity_at(const kyLnLoad& l, double x) const
    {
        const double xa = global_x(l.distance_type, l.distance1);
        const double xb = global_x(l.distance_type, l.distance2);
        // Linear between the two ends, in either direction. Before reversal the load from 2 to 5
        // with values 1 and 3 gives 1 + 0.5 * 2 = 2 at x = 3.5; afterwards xa is 5 and xb is 2,
        // and 3 + 0.5 * (-2) gives 2 again. The ends must differ, or this divides by zero.
        return l.value1 + (x - xa) / (xb - xa) * (l.value2 - l.value1);
    }
};

TEST(ReverseNodeOrder, MemberTurnsWithItsReleasesAndLoadsWherePhysicallyTheyWere)
{
    ReverseModel m;
    // A second model from the same constructor, never reversed, gives the reference positions and
    // intensities.
    const ReverseModel before;
    m.s.ReverseNodeOrder();

    const kyBm& b = m.s.m_Members[0];
    EXPECT_EQ(b.node1, 2);
    EXPECT_EQ(b.node2, 1);
    // Reversal deselects the member, so calling it again at once would not turn it back.
    EXPECT_EQ(b.status, 0);

    // The released end was at node 1, which is now the second end.
    const kyRels& r = m.s.m_Releases[0];
    // End 1 takes over what end 2 held, which the model never set: no released directions and zero
    // coefficients.
    EXPECT_EQ(r.end1_Flag, "000000");
    EXPECT_EQ(r.end2_Flag, "000011");
    EXPECT_EQ(r.end2_coef[4], 0.25);
    EXPECT_EQ(r.end2_coef[5], 0.5);
    EXPECT_EQ(r.end1_coef[5], 0.0);

    const kyPtLoad& rel = m.s.m_CaseLoads[0].ptLoads[0];
    // Mirrored as 1 - 0.25. The value keeps its sign because direction 1 is y, and for a member
    // along X local y points along global Y with either node order.
    EXPECT_NEAR(rel.distance, 0.75, kTol);
    EXPECT_EQ(rel.value, -7.0);
    const kyPtLoad& abs = m.s.m_CaseLoads[1].ptLoads[0];
    // A distance given as a length is mirrored in the member's length: 10 - 3 = 7.
    EXPECT_NEAR(abs.distance, 7.0, kTol);

    const kyLnLoad& ln = m.s.m_CaseLoads[1].lnLoads[0];
    // The far end becomes the near one: 10 - 5 = 5 comes first and 10 - 2 = 8 second. The values
    // trade places with the distances, or the load would slope the wrong way.
    EXPECT_NEAR(ln.distance1, 5.0, kTol);
    EXPECT_NEAR(ln.distance2, 8.0, kTol);
    EXPECT_EQ(ln.value1, 3.0);
    EXPECT_EQ(ln.value2, 1.0);
    const kyLnLoad& lr = m.s.m_CaseLoads[0].lnLoads[0];
    // The same by fraction: 1 - 0.4 = 0.6 and 1 - 0.1 = 0.9.
    EXPECT_NEAR(lr.distance1, 0.6, kTol);
    EXPECT_NEAR(lr.distance2, 0.9, kTol);

    // Measured in the global frame, every load of member 1 sits where it sat, with the same intensity there.
    EXPECT_NEAR(m.global_x(0, rel.distance), before.global_x(0, 0.25), kTol);
    EXPECT_NEAR(m.global_x(1, abs.distance), before.global_x(1, 3.0), kTol);
    for (const auto& [after, orig] :
         {std::pair{&ln, &before.s.m_CaseLoads[1].lnLoads[0]}, std::pair{&lr, &before.s.m_CaseLoads[0].lnLoads[0]}}) {
        EXPECT_LE(after->distance1, after->distance2);
        // The load placed by length covers X from 2 to 5, the one placed by fraction from 1 to 4.
        // At x = 5 the latter is extended along its straight line, which still has to agree before
        // and after.
        for (const double x : {2.0, 3.5, 5.0})
            EXPECT_NEAR(m.intensity_at(*after, x), before.intensity_at(*orig, x), 1e-9) << "at x = " << x;
    }

    // Member 2 was not selected: nothing of it moved.
    EXPECT_EQ(m.s.m_Members[1].node1, 2);
    EXPECT_EQ(m.s.m_Releases[1].end1_Flag, "000001");
    EXPECT_EQ(m.s.m_CaseLoads[0].ptLoads[1].distance, 0.25);
    EXPECT_EQ(m.s.m_CaseLoads[1].lnLoads[1].distance1, 1.0);
    EXPECT_EQ(m.s.m_CaseLoads[1].lnLoads[1].value2, 2.0);
}

using Vec = std::array<double, 3>;

Vec cross_of(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The vector must not be zero, since its length is the divisor.
Vec unit(const Vec& a)
{
    const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return {a[0] / l, a[1] / l, a[2] / l};
}

// Local x, y, z of a member: x from the first node to the second, z = x cross global Y (global Z for a member
// along Y), y = z cross x, then y and z turned about x by the angle.
std::array<Vec, 3> local_axes(const kyNd& a, const kyNd& b, double angle)
{
    const Vec d = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const Vec x = unit(d);
    // The limit is relative to the length, so it doesn't depend on the units. A member that leans
    // 1e-6 over a height of 10 has a ratio of 1e-7 and counts as vertical.
    const bool vertical = std::fabs(d[0]) <= 5e-7 * l && std::fabs(d[2]) <= 5e-7 * l;
    // For a vertical member x cross global Y vanishes and could not be scaled to unit length,
    // hence the fixed global Z.
    const Vec z0 = vertical ? Vec{0, 0, 1} : unit(cross_of(x, {0, 1, 0}));
    const Vec y0 = cross_of(z0, x);
    const double c = std::cos(angle), s = std::sin(angle);
    Vec y, z;
    for (int i = 0; i < 3; ++i) {
        // At an angle of 90 degrees y arrives at z0 and z at -y0.
        y[i] = c * y0[i] + s * z0[i];
        z[i] = c * z0[i] - s * y0[i];
    }
    return {x, y, z};
}

// What a load does in the global frame: its value along (or about) the global axis or local axis of its direction.
Vec global_action(const CkyStruct& s, int coordinate_type, int direction, double value)
{
    // The axes come from the member's current node order and angle, so a reversed model yields its
    // own reversed axes.
    const kyBm& m = s.m_Members[0];
    const std::array<Vec, 3> axes = local_axes(s.m_Nodes[m.node1 - 1], s.m_Nodes[m.node2 - 1], m.angle);
    Vec axis{};
    // Directions 0 to 2 are forces along x, y, z and 3 to 5 moments about the same axes, so the
    // remainder picks the axis: direction 4 gives 1, which is y.
    if (coordinate_type == 0)
        axis = axes[direction % 3];
    else
        axis[direction % 3] = 1.0; // global and projected loads are along a global axis
    return {value * axis[0], value * axis[1], value * axis[2]};
}

void expect_same_vector(const Vec& a, const Vec& b, const std::string& what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-12) << what << ", component " << i;
}

// Runs six member directions with three angles each. What must survive reversal is the global
// effect of each load and the direction of the section's y axis, not the stored numbers.
TEST(ReverseNodeOrder, LoadsKeepTheirGlobalActionAndTheSectionItsOrientation)
{
    struct Member {
        const char* name;
        kyNd end; // the first node is at (1, 2, 3)
    };
    auto at = [](double x, double y, double z) {
        kyNd n(2);
        n.x = 1 + x, n.y = 2 + y, n.z = 3 + z;
        return n;
    };
    // Upright and inclined members take different branches in local_axes, and the nearly vertical
    // one lies just inside the vertical branch.
    const Member members[] = {{"along X", at(10, 0, 0)},     {"along Z", at(0, 0, 10)},
                              {"vertical up", at(0, 10, 0)}, {"vertical down", at(0, -10, 0)},
                              {"skew", at(3, 4, -5)},        {"nearly vertical", at(1e-6, 10, 0)}};
    const double degree = std::numbers::pi / 180.0;
    for (const Member& mb : members) {
        for (const double angle : {0.0, 30.0 * degree, -150.0 * degree}) {
            SCOPED_TRACE(std::string(mb.name) + ", angle " + std::to_string(angle / degree));
            // Fills a model from the current member and angle. It is called for two models, so
            // that they are equal until one is reversed.
            auto build = [&](CkyStruct& s) {
                kyNd start(1);
                start.x = 1, start.y = 2, start.z = 3;
                s.m_Nodes = {start, mb.end};
                kyBm m = member(1, 1, 2, 1);
                m.angle = angle;
                s.m_Members = {m};
                s.m_LoadCases = {kyLoadCase(1), kyLoadCase(2)};
                s.m_CaseLoads.resize(2);
                // One load per direction, with values 1 to 6, so that a load mistaken for its
                // neighbour is noticed.
                for (int d = 0; d < 6; ++d) {
                    kyPtLoad p = point_load(1, 0, 0.3, 1.0 + d);
                    p.direction = d;
                    s.m_CaseLoads[0].ptLoads.push_back(p);
                }
                // The two ends differ in size and sign, so a forgotten swap of the values can't
                // pass.
                for (int d = 0; d < 3; ++d) {
                    kyLnLoad l = line_load(1, 0, 0.2, 0.7, 1.0 + d, -2.0 - d);
                    l.direction = d;
                    s.m_CaseLoads[1].lnLoads.push_back(l);
                }
                for (const int type : {1, 2}) {
                    kyPtLoad p = point_load(1, 0, 0.5, 4.0);
                    p.coordinate_type = type;
                    s.m_CaseLoads[1].ptLoads.push_back(p);
                }
            };
            CkyStruct s(kyNoFileInput), before(kyNoFileInput);
            build(s);
            build(before);
            const Vec yBefore = local_axes(s.m_Nodes[0], s.m_Nodes[1], angle)[1];

            s.ReverseNodeOrder();

            // Without this the comparisons below would also hold for a member that had not been
            // turned at all.
            ASSERT_EQ(s.m_Members[0].node1, 2);
            const kyBm& r = s.m_Members[0];
            // The angle has to make up for the turned axes. Along X, z0 flips while y0 stays, so
            // 30 degrees must become -30. For a vertical member z0 stays and y0 flips, so 30 must
            // become 150.
            expect_same_vector(local_axes(s.m_Nodes[r.node1 - 1], s.m_Nodes[r.node2 - 1], r.angle)[1], yBefore,
                               "section y");
            for (int c = 0; c < 2; ++c) {
                for (std::size_t i = 0; i < before.m_CaseLoads[c].ptLoads.size(); ++i) {
                    const kyPtLoad& o = before.m_CaseLoads[c].ptLoads[i];
                    const kyPtLoad& a = s.m_CaseLoads[c].ptLoads[i];
                    // Local x and z turn round with the member while y stays. A local load along
                    // or about x or z must therefore change sign, and one along or about y must
                    // not.
                    expect_same_vector(global_action(s, a.coordinate_type, a.direction, a.value),
                                       global_action(before, o.coordinate_type, o.direction, o.value),
                                       "point load " + std::to_string(i));
                }
                for (std::size_t i = 0; i < before.m_CaseLoads[c].lnLoads.size(); ++i) {
                    // The end that was first is now second.
                    const kyLnLoad& o = before.m_CaseLoads[c].lnLoads[i];
                    const kyLnLoad& a = s.m_CaseLoads[c].lnLoads[i];
                    expect_same_vector(global_action(s, a.coordinate_type, a.direction, a.value2),
                                       global_action(before, o.coordinate_type, o.direction, o.value1),
                                       "line load start " + std::to_string(i));
                    expect_same_vector(global_action(s, a.coordinate_type, a.direction, a.value1),
                                       global_action(before, o.coordinate_type, o.direction, o.value2),
                                       "line load end " + std::to_string(i));
                }
            }
            // Global axes don't turn with the member, so these values must not be negated.
            for (const kyPtLoad& p : s.m_CaseLoads[1].ptLoads)
                EXPECT_EQ(p.value, 4.0) << "global or projected";

            s.m_Members[0].status = 1;
            s.ReverseNodeOrder();
            // The angle itself has to come back, not merely one that differs by a full turn.
            EXPECT_NEAR(s.m_Members[0].angle, angle, 1e-12);
            for (std::size_t i = 0; i < 6; ++i)
                EXPECT_NEAR(s.m_CaseLoads[0].ptLoads[i].value, before.m_CaseLoads[0].ptLoads[i].value, 1e-12);
        }
    }
}

TEST(ReverseNodeOrder, ReversingTwiceRestoresTheMember)
{
    ReverseModel m;
    m.s.ReverseNodeOrder();
    // The first call cleared the selection, and without this the second would do nothing.
    m.s.m_Members[0].status = 1;
    m.s.ReverseNodeOrder();

    const ReverseModel orig;
    EXPECT_EQ(m.s.m_Members[0].node1, 1);
    EXPECT_EQ(m.s.m_Releases[0].end1_Flag, orig.s.m_Releases[0].end1_Flag);
    EXPECT_EQ(m.s.m_Releases[0].end1_coef[5], 0.5);
    for (int c = 0; c < 2; ++c) {
        for (std::size_t i = 0; i < orig.s.m_CaseLoads[c].ptLoads.size(); ++i)
            EXPECT_NEAR(m.s.m_CaseLoads[c].ptLoads[i].distance, orig.s.m_CaseLoads[c].ptLoads[i].distance, kTol);
        for (std::size_t i = 0; i < orig.s.m_CaseLoads[c].lnLoads.size(); ++i) {
            const kyLnLoad& a = m.s.m_CaseLoads[c].lnLoads[i];
            const kyLnLoad& o = orig.s.m_CaseLoads[c].lnLoads[i];
            // Mirroring twice can leave a rounding error, as 1 - (1 - 0.1) does, so distances get
            // a tolerance while the swapped values must match exactly.
            EXPECT_NEAR(a.distance1, o.distance1, kTol);
            EXPECT_NEAR(a.distance2, o.distance2, kTol);
            EXPECT_EQ(a.value1, o.value1);
            EXPECT_EQ(a.value2, o.value2);
        }
    }
}

TEST(ReverseNodeOrder, MemberWithoutBothEndNodesIsLeftAsItIs)
{
    // Its length is unknown, so its absolute load positions could not be mirrored.
    ReverseModel m;
    // No node 99 exists in the model.
    m.s.m_Members[0].node2 = 99;
    m.s.ReverseNodeOrder();
    EXPECT_EQ(m.s.m_Members[0].node1, 1);
    EXPECT_EQ(m.s.m_Members[0].node2, 99);
    EXPECT_EQ(m.s.m_Releases[0].end1_Flag, "000011");
    EXPECT_EQ(m.s.m_CaseLoads[1].ptLoads[0].distance, 3.0);
    // The selection is cleared even though the member was not reversed.
    EXPECT_EQ(m.s.m_Members[0].status, 0);
}

TEST(ReverseNodeOrder, ShellsAndBricksTurnTheirOrientation)
{
    // No nodes are set up here: the expected results for shells and bricks follow from the order
    // of their node numbers alone.
    CkyStruct s(kyNoFileInput);
    kyShell3 t(1);
    t.node1 = 1, t.node2 = 2, t.node3 = 3, t.status = 1;
    kyShell4 q(1);
    q.node1 = 10, q.node2 = 11, q.node3 = 12, q.node4 = 13, q.status = 3; // frozen is not consulted
    // Shares its nodes with q but is not selected, so it must keep its order.
    kyShell4 idle(2);
    idle.node1 = 10, idle.node2 = 11, idle.node3 = 12, idle.node4 = 13;
    kyBrick b(1);
    b.node1 = 1, b.node2 = 2, b.node3 = 3, b.node4 = 4, b.node5 = 5, b.node6 = 6, b.node7 = 7, b.node8 = 8;
    b.status = 1;
    s.m_Shell3s = {t};
    s.m_Shell4s = {q, idle};
    s.m_Bricks = {b};

    s.ReverseNodeOrder();

    const kyShell3& t2 = s.m_Shell3s[0];
    // Swapping the first two corners makes the triangle run the other way round.
    EXPECT_EQ((std::vector<int>{t2.node1, t2.node2, t2.node3}), (std::vector<int>{2, 1, 3}));
    const kyShell4& q2 = s.m_Shell4s[0];
    // Swapping within each pair gives 11, 10, 13, 12, which is the same outline followed
    // backwards.
    EXPECT_EQ((std::vector<int>{q2.node1, q2.node2, q2.node3, q2.node4}), (std::vector<int>{11, 10, 13, 12}));
    const kyShell4& i2 = s.m_Shell4s[1];
    EXPECT_EQ((std::vector<int>{i2.node1, i2.node2, i2.node3, i2.node4}), (std::vector<int>{10, 11, 12, 13}));
    const kyBrick& b2 = s.m_Bricks[0];
    // The two faces of four nodes trade places, and the order within each face stays.
    EXPECT_EQ((std::vector<int>{b2.node1, b2.node2, b2.node3, b2.node4, b2.node5, b2.node6, b2.node7, b2.node8}),
              (std::vector<int>{5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_EQ(s.m_Shell3s[0].status, 0);
    EXPECT_EQ(s.m_Bricks[0].status, 0);
    EXPECT_EQ(s.m_Shell4s[0].status, 3); // frozen keeps its selection

    // Still selected, so a second call turns it back.
    s.ReverseNodeOrder();
    // q2 still refers to the element in the vector, so this also relies on reversal changing
    // elements in place.
    EXPECT_EQ((std::vector<int>{q2.node1, q2.node2, q2.node3, q2.node4}), (std::vector<int>{10, 11, 12, 13}));
}

TEST(ReverseNodeOrder, NothingSelectedChangesNothing)
{
    ReverseModel m;
    // Member 2 is unselected from the start, so now nothing is selected.
    m.s.m_Members[0].status = 0;
    m.s.ReverseNodeOrder();
    EXPECT_EQ(m.s.m_Members[0].node1, 1);
    EXPECT_EQ(m.s.m_Releases[0].end1_Flag, "000011");
    EXPECT_EQ(m.s.m_CaseLoads[0].ptLoads[0].distance, 0.25);
    EXPECT_EQ(m.s.m_CaseLoads[1].lnLoads[0].distance1, 2.0);
}

} // namespace
