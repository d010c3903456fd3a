#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

// A footprint drawn in plan coordinates (u, v); node i + 1 is points[i], member j + 1 joins bars[j].
struct Layout {
    std::vector<std::pair<double, double>> points;
    std::vector<std::pair<int, int>> bars;
    std::array<int, 4> corners{1, 2, 3, 4};
    double area = 0.0;
};

// Where the plan sits in space: node = origin + u e1 + v e2, the load plane's normal along e1 x e2.
struct Placement {
    kyPoint origin, e1, e2;
};

const Placement kFloorXZ{{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, -1.0}}; // a floor with Y up

// Turned in its own plane and tilted, so that no side lies along a global axis and the coordinates in the load
// plane carry rounding.
Placement skewed(double yaw = std::numbers::pi / 6.0, double tilt = std::numbers::pi / 9.0)
{
    kyPoint e1(std::cos(yaw), 0.0, -std::sin(yaw)), e2(-std::sin(yaw), 0.0, -std::cos(yaw));
    e1 = arbitrary_rotate(e1, tilt, kyPoint(1.0, 0.0, 0.0));
    e2 = arbitrary_rotate(e2, tilt, kyPoint(1.0, 0.0, 0.0));
    return {{12.5, 3.0, -7.25}, e1, e2};
}

Layout rectangle(double ab, double bc)
{
    return {{{0, 0}, {ab, 0}, {ab, bc}, {0, bc}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, {1, 2, 3, 4}, ab * bc};
}

// Two 3 x 5 bays side by side: corners 1, 3, 4, 6; member 7 is the beam between the bays.
Layout two_bays()
{
    return {{{0, 0}, {3, 0}, {6, 0}, {6, 5}, {3, 5}, {0, 5}},
            {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {2, 5}},
            {1, 3, 4, 6},
            30.0};
}

kyAreaload area_load(const Layout& l, int code, int coordinateType, int direction, double value)
{
    kyAreaload a(1);
    a.node1 = l.corners[0];
    a.node2 = l.corners[1];
    a.node3 = l.corners[2];
    a.node4 = l.corners[3];
    a.distribution = code;
    a.coordinate_type = coordinateType;
    a.direction = direction;
    a.value = value;
    return a;
}

class AreaLoads : public testing::Test {
protected:
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    CkyStruct m_Model{kyNoFileInput};

    void build(const Layout& l, const Placement& at = kFloorXZ)
    {
        m_Model.m_Nodes.clear();
        m_Model.m_Members.clear();
        for (size_t i = 0; i < l.points.size(); ++i) {
            const kyPoint p = at.origin + l.points[i].first * at.e1 + l.points[i].second * at.e2;
            kyNd n(static_cast<int>(i) + 1);
            n.x = p.x;
            n.y = p.y;
            n.z = p.z;
            m_Model.m_Nodes.push_back(n);
        }
        for (size_t j = 0; j < l.bars.size(); ++j) {
            kyBm b(static_cast<int>(j) + 1);
            b.node1 = l.bars[j].first;
            b.node2 = l.bars[j].second;
            m_Model.m_Members.push_back(b);
        }
        kyLoadCase dl(1);
        dl.label = "DL";
        m_Model.m_LoadCases = {dl};
        m_Model.m_CaseLoads.assign(1, kyCaseLoad());
        m_Model.set_solver_wnds();
        m_Host.rows.clear();
    }

    void load(const kyAreaload& a) { m_Model.m_CaseLoads[0].areaLoads.push_back(a); }
    const std::vector<kyLnLoad>& lines() const { return m_Model.m_CaseLoads[0].lnLoads; }

    double length(int member) const
    {
        const kyBm& b = m_Model.m_Members[member - 1];
        const kyNd &a = m_Model.m_Nodes[b.node1 - 1], &c = m_Model.m_Nodes[b.node2 - 1];
        return calc_distance(kyPoint(a.x, a.y, a.z), kyPoint(c.x, c.y, c.z));
    }

    // The force the line loads put on the structure, in global components.
    kyPoint resultant(int onlyMember = 0) const
    {
        double f[3] = {0.0, 0.0, 0.0};
        for (const kyLnLoad& r : lines()) {
            if (onlyMember != 0 && r.number != onlyMember)
                continue;
            EXPECT_EQ(r.coordinate_type, 1);
            EXPECT_EQ(r.distance_type, 0);
            f[r.direction] += (r.distance2 - r.distance1) * length(r.number) * (r.value1 + r.value2) / 2.0;
        }
        return kyPoint(f[0], f[1], f[2]);
    }

    std::vector<kyLnLoad> records_of(int member) const
    {
        std::vector<kyLnLoad> v;
        for (const kyLnLoad& r : lines())
            if (r.number == member)
                v.push_back(r);
        std::sort(v.begin(), v.end(), [](const kyLnLoad& a, const kyLnLoad& b) { return a.distance1 < b.distance1; });
        return v;
    }

    std::set<int> directions() const
    {
        std::set<int> d;
        for (const kyLnLoad& r : lines())
            d.insert(r.direction);
        return d;
    }

    std::vector<std::string> rows() const
    {
        std::vector<std::string> v;
        for (const auto& r : m_Host.rows)
            v.push_back(r.message + " | " + r.status);
        return v;
    }
};

void expect_relative(double actual, double expected, double tol = 1e-9)
{
    EXPECT_NEAR(actual, expected, tol * std::fabs(expected));
}

// Piece of a member load: positions as fractions, values in multiples of the load's q.
struct Piece {
    double d1, d2, w1, w2;
};

void expect_pieces(const std::vector<kyLnLoad>& records, const std::vector<Piece>& expected, double q)
{
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(records[i].distance1, expected[i].d1, 1e-12);
        EXPECT_NEAR(records[i].distance2, expected[i].d2, 1e-12);
        EXPECT_NEAR(records[i].value1, expected[i].w1 * q, 1e-12);
        EXPECT_NEAR(records[i].value2, expected[i].w2 * q, 1e-12);
    }
}

TEST_F(AreaLoads, EveryRuleHandsOnTheWholePressure)
{
    struct Case {
        const char* name;
        Layout layout;
    };
    const Case cases[] = {
        {"rectangle", rectangle(3.0, 5.0)},
        {"square", rectangle(4.0, 4.0)},
        {"rectangle cut into two triangles",
         {{{0, 0}, {3, 0}, {3, 5}, {0, 5}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}}, {1, 2, 3, 4}, 15.0}},
        {"general quadrilateral",
         {{{0, 0}, {4, 0}, {3.5, 2}, {1, 3}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, {1, 2, 3, 4}, 8.25}},
        {"two bays", two_bays()},
        // A notch framed into the top side leaves a U-shaped face with re-entrant corners at nodes 7 and 8.
        {"U-shaped face",
         {{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {1, 2}, {0, 2}, {2, 1}, {1, 1}},
          {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {4, 7}, {7, 8}, {8, 5}},
          {1, 2, 3, 6},
          6.0}},
    };
    const double value = -2.0;
    for (const Case& c : cases) {
        for (int code = 0; code <= 6; ++code) {
            SCOPED_TRACE(std::string(c.name) + " code " + std::to_string(code));
            build(c.layout, skewed());
            load(area_load(c.layout, code, 1, 1, value));
            EXPECT_TRUE(m_Model.ConvertAreaLoads(0, false, false));
            const kyPoint f = resultant();
            expect_relative(f.y, value * c.layout.area);
            EXPECT_EQ(directions(), std::set<int>{1});
        }
    }
}

TEST_F(AreaLoads, TwoWayRectangleSplitsAlongTheFortyFiveDegreeLines)
{
    struct Case {
        const char* name;
        double ab, bc;
    };
    // The first two differ in which side the walk meets first.
    const Case cases[] = {{"short A-B", 3.0, 5.0}, {"long A-B", 5.0, 3.0}, {"square", 4.0, 4.0}};
    const double q = -2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(rectangle(c.ab, c.bc));
        load(area_load(rectangle(c.ab, c.bc), 0, 1, 1, q));
        EXPECT_TRUE(m_Model.ConvertAreaLoads(0, false, false));
        const double a = std::min(c.ab, c.bc), b = std::max(c.ab, c.bc);
        for (int member = 1; member <= 4; ++member) {
            SCOPED_TRACE(member);
            const double len = length(member);
            if (a == b || len == a) {
                // Triangle peaking at q a / 2 at mid-span (the square: its own side).
                expect_pieces(records_of(member), {{0, 0.5, 0, len / 2}, {0.5, 1, len / 2, 0}}, q);
            } else {
                const double e = a / 2 / b;
                expect_pieces(records_of(member), {{0, e, 0, a / 2}, {e, 1 - e, a / 2, a / 2}, {1 - e, 1, a / 2, 0}},
                              q);
            }
        }
        expect_relative(resultant().y, q * c.ab * c.bc);
    }
}

TEST_F(AreaLoads, OneWayRulesLoadTheMatchingPairOfSides)
{
    struct Case {
        const char* name;
        double ab, bc;
        int code;
        std::set<int> loaded; // members 1 A-B, 2 B-C, 3 C-D, 4 D-A
        double w;             // line load per unit pressure
    };
    const Case cases[] = {
        {"short sides", 3, 5, 1, {1, 3}, 2.5},     {"long sides", 3, 5, 2, {2, 4}, 1.5},
        {"parallel to A-B", 3, 5, 3, {1, 3}, 2.5}, {"parallel to B-C", 3, 5, 4, {2, 4}, 1.5},
        {"short sides", 5, 3, 1, {2, 4}, 2.5},     {"long sides", 5, 3, 2, {1, 3}, 1.5},
        {"parallel to A-B", 5, 3, 3, {1, 3}, 1.5}, {"parallel to B-C", 5, 3, 4, {2, 4}, 2.5},
    };
    const double q = -2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.ab < c.bc ? ", short A-B" : ", long A-B"));
        const Layout l = rectangle(c.ab, c.bc);
        build(l, skewed());
        load(area_load(l, c.code, 1, 1, q));
        EXPECT_TRUE(m_Model.ConvertAreaLoads(0, false, false));
        for (int member = 1; member <= 4; ++member) {
            SCOPED_TRACE(member);
            if (c.loaded.count(member))
                expect_pieces(records_of(member), {{0, 1, c.w, c.w}}, q);
            else
                EXPECT_TRUE(records_of(member).empty());
        }
    }
}

TEST_F(AreaLoads, CentroidRulePeaksAtTheFootOfThePerpendicular)
{
    // Right triangle 0-3-(0,3) closed by the diagonal of a 3 x 3 square: centroid (1, 1), so each leg takes a
    // triangle peaking at 1 over the point a third of the way from the right angle.
    const Layout l{{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, 2}, {2, 4}, {4, 1}, {2, 3}, {3, 4}}, {1, 2, 3, 4}, 9.0};
    build(l);
    load(area_load(l, 5, 1, 1, 1.0));
    EXPECT_TRUE(m_Model.ConvertAreaLoads(0, false, false));
    expect_pieces(records_of(1), {{0, 1.0 / 3, 0, 1}, {1.0 / 3, 1, 1, 0}}, 1.0);
    expect_pieces(records_of(3), {{0, 2.0 / 3, 0, 1}, {2.0 / 3, 1, 1, 0}}, 1.0); // member 3 runs from node 4 down
    expect_relative(resultant(1).y, 1.5);
    expect_relative(resultant().y, 9.0);

    // A node halfway along A-B makes a five-sided face, still convex, so even the two-way code takes the centroid
    // rule. The foot on each half of A-B falls on that node: one ramp each, and no piece of no length. The
    // placements are ones where rounding bends the straight run at that node one way or the other.
    const Layout five{
        {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1.5, 0}}, {{1, 5}, {5, 2}, {2, 3}, {3, 4}, {4, 1}}, {1, 2, 3, 4}, 9.0};
    const std::pair<double, double> placements[] = {{0.0, 0.0}, {0.1, 0.92}, {0.47, 0.05}, {0.47, 0.63}, {2.0, 1.3}};
    for (const auto& [yaw, tilt] : placements) {
        SCOPED_TRACE(yaw);
        SCOPED_TRACE(tilt);
        build(five, skewed(yaw, tilt));
        load(area_load(five, 0, 1, 1, 1.0));
        EXPECT_TRUE(m_Model.ConvertAreaLoads(0, false, false));
        expect_pieces(records_of(1), {{0, 1, 0, 1.5}}, 1.0);
        expect_pieces(records_of(2), {{0, 1, 1.5, 0}}, 1.0);
        expect_pieces(records_of(3), {{0, 0.5, 0, 1.5}, {0.5, 1, 1.5, 0}}, 1.0);
        expect_relative(resultant().y, 9.0);
    }
}

TEST_F(AreaLoads, OpenFootprintWarnsAndLoadsOnlyClosedFaces)
{
    Layout open = rectangle(3.0, 5.0);
    open.bars.pop_back(); // no member D-A
    build(open);
    load(area_load(open, 0, 1, 1, -2.0));
    EXPECT_FALSE(m_Model.ConvertAreaLoads(0, false, false));
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "CONVERTING AREA LOAD (1, 2, 3, 4) in load case DL | ...",
                          "  area load footprint: 15 in^2, actual loaded area: 0 in^2 | WARNING",
                          "  0 enclosed subarea(s) generated | ",
                          "  open sub-area(s) detected within the footprint of area load | WARNING",
                      }));

    Layout half = two_bays();
    half.bars.erase(half.bars.begin() + 2); // the far side of the second bay
    build(half);
    load(area_load(half, 0, 1, 1, -2.0));
    EXPECT_FALSE(m_Model.ConvertAreaLoads(0, false, false));
    expect_relative(resultant().y, -2.0 * 15.0);
    EXPECT_EQ(rows().at(1), "  area load footprint: 30 in^2, actual loaded area: 15 in^2 | WARNING");
}

TEST_F(AreaLoads, LogListsEachAreaLoadAndItsSubAreas)
{
    kyTestFolder folder;
    const Layout l = two_bays();
    build(l);
    load(area_load(l, 0, 1, 1, -2.0));
    m_Model.m_Log.open(folder.path() / "model.log");
    EXPECT_TRUE(m_Model.ConvertAreaLoads(0, false, false));
    m_Model.m_Log.close();
    EXPECT_EQ(kyTestFolder::read(folder.path() / "model.log"),
              "CONVERTING AREA LOAD (1, 3, 4, 6) in load case DL;  ...\n"
              "  area load footprint: 30 in^2, actual loaded area: 30 in^2;  OK\n"
              "  2 enclosed subarea(s) generated;  \n");
    // The beam between the bays carries a trapezoid from each: 2 x q a/2 (b - a/2) with a = 3, b = 5.
    expect_relative(resultant(7).y, 2 * -2.0 * 1.5 * (5.0 - 1.5));
}

TEST_F(AreaLoads, LoadDirectionFollowsTheCoordinateType)
{
    const double s = std::sin(std::numbers::pi / 6), c = std::cos(std::numbers::pi / 6);
    // Rectangle 3 x 5 tilted 30 degrees about global X: local x = X, local z = (0, -s, c), local y = (0, c, s).
    const Placement tilted{{0, 0, 0}, {1, 0, 0}, {0, c, s}};
    struct Case {
        const char* name;
        Placement at;
        int coordinateType, direction;
        kyPoint unit; // direction of the total force
    };
    const Case cases[] = {
        {"global X on a floor", kFloorXZ, 1, 0, {1, 0, 0}},
        {"global Z on a tilted plane", tilted, 1, 2, {0, 0, 1}},
        {"local x on a tilted plane", tilted, 0, 0, {1, 0, 0}},
        {"local y on a tilted plane", tilted, 0, 1, {0, c, s}},
        {"local z on a tilted plane", tilted, 0, 2, {0, -s, c}},
        {"local z on a floor", kFloorXZ, 0, 2, {0, 1, 0}},
    };
    const double value = 2.0, area = 15.0;
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        build(rectangle(3, 5), t.at);
        load(area_load(rectangle(3, 5), 0, t.coordinateType, t.direction, value));
        EXPECT_TRUE(m_Model.ConvertAreaLoads(0, false, false));
        const kyPoint f = resultant();
        const double expected[3] = {t.unit.x, t.unit.y, t.unit.z}, actual[3] = {f.x, f.y, f.z};
        std::set<int> nonzero;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(actual[i], value * area * expected[i], 1e-9 * value * area);
            if (expected[i] != 0.0)
                nonzero.insert(i);
        }
        EXPECT_EQ(directions(), nonzero);
    }
}

TEST_F(AreaLoads, UnitFactorTurnsPressureTimesLengthIntoLineLoad)
{
    // Feet, pounds per square foot and kips per foot: 100 psf on 10 ft x 20 ft is 20 kips.
    const Layout l = rectangle(10.0, 20.0);
    build(l);
    m_Model.m_Unit.unitIndex[UC_LENGTH] = 1;            // ft
    m_Model.m_Unit.unitIndex[UC_SURFACE_PRESSURE] = 70; // lb/ft^2
    m_Model.m_Unit.unitIndex[UC_LINEAR_FORCE] = 40;     // kip/ft
    load(area_load(l, 0, 1, 1, -100.0));
    EXPECT_TRUE(m_Model.ConvertAreaLoads(0, false, false));
    expect_relative(resultant().y, -20.0);
    EXPECT_EQ(rows().at(1), "  area load footprint: 200 ft^2, actual loaded area: 200 ft^2 | OK");
}

TEST_F(AreaLoads, FootprintTakesNodesInItsPlaneOnly)
{
    // Two storeys of the same 3 x 5 bay; the upper one is over the footprint but not in its plane. A node halfway
    // along A-B sits 0.004 above the floor, inside the model's tolerance of 0.01.
    Layout l{{{0, 0}, {3, 0}, {3, 5}, {0, 5}, {0, 0}, {3, 0}, {3, 5}, {0, 5}, {1.5, 0}},
             {{1, 9}, {9, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 5}},
             {1, 2, 3, 4},
             15.0};
    build(l);
    for (int n = 5; n <= 8; ++n)
        m_Model.m_Nodes[n - 1].y = 3.0;
    m_Model.m_Nodes[8].y = 0.004;
    load(area_load(l, 0, 1, 1, -2.0));
    EXPECT_TRUE(m_Model.ConvertAreaLoads(0, false, false));
    for (const kyLnLoad& r : lines())
        EXPECT_LE(r.number, 5) << "upper storey member " << r.number;
    expect_relative(resultant().y, -30.0, 1e-5);
}

TEST_F(AreaLoads, InvalidAreaLoadLeavesTheCaseAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(CkyStruct&, kyAreaload&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"A on the line B-C",
         [](CkyStruct& s, kyAreaload&) {
             s.m_Nodes[0].x = 5.0;
             s.m_Nodes[0].z = -2.5;
         },
         "Invalid area load defined by node (1, 2, 3, 4): first three nodes are colinear"},
        {"D off the plane", [](CkyStruct& s, kyAreaload&) { s.m_Nodes[3].y = 0.5; },
         "Invalid area load defined by node (1, 2, 3, 4): load area not coplanar"},
        {"crossed corners", [](CkyStruct&, kyAreaload& a) { std::swap(a.node3, a.node4); },
         "Invalid area load defined by node (1, 2, 4, 3): zero load area"},
        {"missing node", [](CkyStruct&, kyAreaload& a) { a.node4 = 99; }, "error finding node 99"},
        {"direction out of range", [](CkyStruct&, kyAreaload& a) { a.direction = 3; },
         "Invalid area load defined by node (1, 2, 3, 4): unknown load direction 3"},
        {"distribution code out of range", [](CkyStruct&, kyAreaload& a) { a.distribution = 7; },
         "Invalid area load defined by node (1, 2, 3, 4): unknown distribution code 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A square, so that swapping C and D crosses it into two triangles of opposite sense.
        const Layout l = rectangle(5.0, 5.0);
        build(l);
        kyLnLoad existing(2);
        existing.value1 = existing.value2 = 7.0;
        m_Model.m_CaseLoads[0].lnLoads = {existing};
        load(area_load(l, 0, 1, 1, -2.0)); // converts, but must not reach the case
        kyAreaload bad = area_load(l, 0, 1, 1, -2.0);
        c.spoil(m_Model, bad);
        load(bad);
        try {
            m_Model.ConvertAreaLoads(0, true, false);
            ADD_FAILURE() << "no exception";
        } catch (const kyException& e) {
            EXPECT_EQ(e.message, std::string("Error converting area loads in load case DL.\n") + c.message);
        }
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_EQ(lines()[0].value1, 7.0);
        EXPECT_EQ(m_Model.m_CaseLoads[0].areaLoads.size(), 2u);
    }
}

TEST_F(AreaLoads, ConvertedLoadsJoinTheCaseSortedByMember)
{
    const Layout l = rectangle(3.0, 5.0);
    build(l);
    kyLnLoad existing(3);
    existing.value1 = existing.value2 = 7.0;
    m_Model.m_CaseLoads[0].lnLoads = {existing};
    load(area_load(l, 1, 1, 1, -2.0));
    EXPECT_TRUE(m_Model.ConvertAreaLoads(0, true, false));
    EXPECT_TRUE(m_Model.m_CaseLoads[0].areaLoads.empty());
    std::vector<int> order;
    for (const kyLnLoad& r : lines())
        order.push_back(r.number);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 3}));
    EXPECT_EQ(std::count_if(lines().begin(), lines().end(), [](const kyLnLoad& r) { return r.value1 == 7.0; }), 1);
}

TEST_F(AreaLoads, ZeroPressureAndCaseOutOfRange)
{
    const Layout l = rectangle(3.0, 5.0);
    build(l);
    load(area_load(l, 0, 1, 1, 0.0));
    EXPECT_FALSE(m_Model.ConvertAreaLoads(0, false, false));
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(rows().at(1), "  area load footprint: 15 in^2, actual loaded area: 0 in^2 | WARNING");

    m_Host.rows.clear();
    EXPECT_FALSE(m_Model.ConvertAreaLoads(1, false, false));
    EXPECT_FALSE(m_Model.ConvertAreaLoads(-1, false, false));
    EXPECT_TRUE(m_Host.rows.empty());
}

TEST_F(AreaLoads, MergingFirstClosesAFootprintWithADoubledCorner)
{
    // Node 5 lies on node 4, so the rectangle is open at that corner until the two are merged.
    Layout l{{{0, 0}, {3, 0}, {3, 5}, {0, 5}, {0, 5}}, {{1, 2}, {2, 3}, {3, 4}, {5, 1}}, {1, 2, 3, 4}, 15.0};
    build(l);
    load(area_load(l, 0, 1, 1, -2.0));
    EXPECT_FALSE(m_Model.ConvertAreaLoads(0, false, false));
    EXPECT_TRUE(lines().empty());

    m_Model.m_bInteractive = false;
    EXPECT_TRUE(m_Model.ConvertAreaLoads(0, false, true));
    expect_relative(resultant().y, -30.0);
}

} // namespace
