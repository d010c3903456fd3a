/*
 * Checks the section used for rigid links and the conversion of local and projected loads to
 * global ones in CkyStruct. The section tests cover how its properties are derived from the other
 * sections and how it is added with a free number. The conversion tests share one small frame from
 * make_frame, put loads on it case by case, convert the whole model and compare the resulting
 * list, including its order. The last test shows that a failing load case is kept whole while
 * cases converted before it stay converted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kyException.h"

namespace {

// The shear areas and J are derived so that they differ from A, Iz and Iy, which lets a test tell
// which property a result was taken from.
kySect section(int number, const char* label, double A, double Iz, double Iy)
{
    kySect s(number);
    s.label = label;
    s.A = A;
    s.Ay = A / 2;
    s.Az = A / 3;
    s.Iz = Iz;
    s.Iy = Iy;
    s.J = Iz + Iy;
    return s;
}

// The areas all become 100000 times the largest area, and the inertias, J included, 100000 times
// the largest bending inertia: 20 gives 2000000 and 300 gives 30000000. J of W1 is 400 and plainly
// takes no part, or the result would be 40000000.
TEST(GetRigidLinkSection, PropertiesFollowTheLargestOtherSection)
{
    struct Case {
        const char* name;
        std::vector<kySect> sections;
        // The number of the rigid section found, or -1 when the model has none.
        int number;
        double area;
        double inertia;
    };
    kySect stored = section(3, "Rigid_Link", 1.0, 1.0, 1.0);
    stored.Cw = 5.0; // left as stored
    // The label is matched without regard to case. The lower-case section alone yields 0 rather
    // than a multiple of its own 9, so the rigid section is left out of the search for the
    // largest.
    const Case cases[] = {
        {"two sections", {section(1, "W1", 10, 100, 300), section(2, "W2", 20, 200, 50)}, -1, 2000000, 30000000},
        {"with the rigid section itself",
         {section(1, "W1", 10, 100, 300), section(2, "W2", 20, 200, 50), stored},
         3,
         2000000,
         30000000},
        {"only a lower-case rigid section", {section(1, "rigid_link", 9, 9, 9)}, 1, 0, 0},
        {"no sections", {}, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CkyStruct s(kyNoFileInput);
        s.m_Sections = c.sections;
        const kySect r = s.GetRigidLinkSection();
        EXPECT_EQ(r.number, c.number);
        const double expected[6] = {c.area, c.area, c.area, c.inertia, c.inertia, c.inertia};
        const double got[6] = {r.A, r.Ay, r.Az, r.Iz, r.Iy, r.J};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(got[i], expected[i]) << i;
        }
        // Cw is not among the properties worked out, so it comes back as stored.
        if (c.number == 3) {
            EXPECT_EQ(r.Cw, 5.0);
        }
    }
}

TEST(SafeCreateRigidLinkSection, NumbersAboveTheHighestAndKeepsTheOrder)
{
    struct Case {
        const char* name;
        std::vector<int> numbers;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"no sections", {}, {1}},
        // Count + 1 would repeat section 3.
        {"numbers with a gap", {2, 3}, {2, 3, 4}},
        {"high numbers", {1, 50}, {1, 50, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CkyStruct s(kyNoFileInput);
        // Emptied so that the numbers of the case are the sole ones, whatever the constructor sets
        // up.
        s.m_Sections.clear();
        for (int n : c.numbers)
            s.m_Sections.push_back(section(n, "W", 1, 1, 1));
        // True means that a section was added. The new number is one above the highest, not the
        // first free one: 1 and 50 give 51.
        EXPECT_TRUE(s.SafeCreateRigidLinkSection());
        std::vector<int> after;
        for (const kySect& sect : s.m_Sections)
            after.push_back(sect.number);
        EXPECT_EQ(after, c.after);
        // The new section goes to the end, with its properties zero.
        const kySect& rigid = s.m_Sections.back();
        EXPECT_EQ(rigid.label, "RIGID_LINK");
        const double props[11] = {rigid.A,  rigid.Ay, rigid.Az, rigid.Iz, rigid.Iy, rigid.J,
                                  rigid.Cw, rigid.b,  rigid.d,  rigid.tf, rigid.tw};
        for (double p : props)
            EXPECT_EQ(p, 0.0);
    }
    CkyStruct s(kyNoFileInput);
    s.m_Sections = {section(1, "rigid_LINK", 1, 1, 1)};
    // A label differing only in case counts as present, so nothing is added and the result is
    // false.
    EXPECT_FALSE(s.SafeCreateRigidLinkSection());
    EXPECT_EQ(s.m_Sections.size(), 1u);
}

// Members: 1 along +X, 2 along -X, 3 from the origin to (3, 4, 0) (L = 5), 4 along +Y (vertical), 6 of no
// length. Shells: 1 a rectangle in the XY plane, 2 one in the XZ plane.
void make_frame(CkyStruct& s)
{
    auto nd = [](int n, double x, double y, double z) {
        kyNd r(n);
        r.x = x;
        r.y = y;
        r.z = z;
        return r;
    };
    // Node 3 gives the inclined member its 3-4-5 proportions, and nodes 5 to 8 complete the two
    // rectangles.
    s.m_Nodes = {nd(1, 0, 0, 0),  nd(2, 10, 0, 0), nd(3, 3, 4, 0),  nd(4, 0, 5, 0),
                 nd(5, 10, 4, 0), nd(6, 0, 4, 0),  nd(7, 10, 0, 4), nd(8, 0, 0, 4)};
    auto bm = [](int n, int i, int j) {
        kyBm r(n);
        r.node1 = i;
        r.node2 = j;
        return r;
    };
    // Number 5 is skipped, so member 6 sits at index 4 and has to be found by its number rather
    // than its position.
    s.m_Members = {bm(1, 1, 2), bm(2, 2, 1), bm(3, 1, 3), bm(4, 1, 4), bm(6, 1, 1)};
    auto sh = [](int n, int a, int b, int c, int d) {
        kyShell4 r(n);
        r.node1 = a;
        r.node2 = b;
        r.node3 = c;
        r.node4 = d;
        return r;
    };
    s.m_Shell4s = {sh(1, 1, 2, 5, 6), sh(2, 1, 2, 7, 8)};
    // Conversion looks up the member's material and throws if it is absent, so the frame needs one
    // even though these tests compare loads only.
    s.m_Materials = {kyMat(1)};
    s.m_Sections = {kySect(1)};
}

// The type is 0 for local, 1 for global and 2 for projected loads. The load covers the middle half
// of the member, and the fixed distances let a test see that conversion keeps them.
kyLnLoad line(int member, int type, int direction, double w1, double w2)
{
    kyLnLoad l(member);
    l.coordinate_type = type;
    l.direction = direction;
    l.distance1 = 0.25;
    l.distance2 = 0.75;
    l.value1 = w1;
    l.value2 = w2;
    return l;
}

// Directions 0 to 2 are forces and 3 to 5 moments, as for the line loads the axis being local or
// global by type.
kyPtLoad point(int member, int type, int direction, double value)
{
    kyPtLoad p(member);
    p.coordinate_type = type;
    p.direction = direction;
    p.value = value;
    p.distance = 0.4;
    return p;
}

kyShellLoad surface(int shell, int type, int direction, double value)
{
    kyShellLoad l(shell);
    l.coordinate_type = type;
    l.direction = direction;
    l.value = value;
    return l;
}

// Each load becomes one global load per axis on which it has a component, X before Y, and zero
// components produce none. For the member along -X local z is -Z, so 4 and 5 become -4 and -5. For
// the horizontal projected load the inclined member shows 4 of its 5, so 10 becomes 8.
TEST(ConvertAllLocalLoadsToGlobalLoads, LineLoadsFollowTheMemberAxes)
{
    struct Expected {
        int member;
        int direction;
        double w1;
        double w2;
    };
    struct Case {
        const char* name;
        kyLnLoad load;
        std::vector<Expected> out;
    };
    const Case cases[] = {
        {"local y of a member along X", line(1, 0, 1, -2, -3), {{1, 1, -2, -3}}},
        {"local z of a member along -X", line(2, 0, 2, 4, 5), {{2, 2, -4, -5}}},
        // Local y of the inclined member is (-0.8, 0.6, 0).
        {"local y of an inclined member", line(3, 0, 1, 10, 20), {{3, 0, -8, -16}, {3, 1, 6, 12}}},
        {"local x of a vertical member", line(4, 0, 0, 1, 2), {{4, 1, 1, 2}}},
        {"global load", line(3, 1, 1, 10, 20), {{3, 1, 10, 20}}},
        // Per length of the horizontal projection (3 of 5): 0.6 of it per length of the member, so that the
        // member carries 3 x 10 in all.
        {"projected gravity on an inclined member", line(3, 2, 1, 10, 20), {{3, 1, 6, 12}}},
        {"projected horizontal load on an inclined member", line(3, 2, 0, 10, 20), {{3, 0, 8, 16}}},
        // A member along the load has no projected length and takes nothing.
        {"projected load along a vertical member", line(4, 2, 1, 10, 20), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CkyStruct s(kyNoFileInput);
        make_frame(s);
        s.m_CaseLoads.assign(1, kyCaseLoad());
        s.m_CaseLoads[0].lnLoads = {c.load};
        s.ConvertAllLocalLoadsToGlobalLoads();
        const std::vector<kyLnLoad>& out = s.m_CaseLoads[0].lnLoads;
        // The loop below indexes both lists by the same i, so their sizes must agree first.
        ASSERT_EQ(out.size(), c.out.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].number, c.out[i].member);
            EXPECT_EQ(out[i].coordinate_type, 1);
            EXPECT_EQ(out[i].direction, c.out[i].direction);
            EXPECT_NEAR(out[i].value1, c.out[i].w1, 1e-12);
            EXPECT_NEAR(out[i].value2, c.out[i].w2, 1e-12);
            // Every part of a split load covers the same stretch as the original.
            EXPECT_EQ(out[i].distance1, 0.25);
            EXPECT_EQ(out[i].distance2, 0.75);
        }
    }
}

TEST(ConvertAllLocalLoadsToGlobalLoads, PointAndShellLoadsAndTheirOrder)
{
    CkyStruct s(kyNoFileInput);
    make_frame(s);
    s.m_CaseLoads.assign(2, kyCaseLoad());
    // Case 0 keeps case 1 company, to show that every case is converted.
    s.m_CaseLoads[0].ptLoads = {point(3, 0, 3, 10), point(1, 1, 2, -4), point(3, 2, 1, 7), point(1, 0, 2, 9)};
    // Given out of order on purpose, shell 2 before and after shell 1, so that the sorting by
    // shell shows.
    s.m_CaseLoads[0].shell4Loads = {surface(2, 0, 2, 3), surface(1, 0, 2, -2), surface(2, 0, 1, 5)};
    s.m_CaseLoads[1].ptLoads = {point(2, 0, 1, 1)};
    s.ConvertAllLocalLoadsToGlobalLoads();

    struct Expected {
        int number;
        int direction;
        double value;
    };
    // Generic because point loads and shell loads share the fields compared here.
    auto check = [](const auto& loads, const std::vector<Expected>& expected) {
        ASSERT_EQ(loads.size(), expected.size());
        for (std::size_t i = 0; i < loads.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(loads[i].number, expected[i].number);
            EXPECT_EQ(loads[i].coordinate_type, 1);
            EXPECT_EQ(loads[i].direction, expected[i].direction);
            EXPECT_NEAR(loads[i].value, expected[i].value, 1e-12);
        }
    };
    // By member, the order of making kept within a member. The moment about the inclined member's axis splits
    // 0.6 / 0.8 into moments about X and Y; the projected force is a global force as it stands; local z of a
    // member along X is global Z.
    check(s.m_CaseLoads[0].ptLoads, {{1, 2, -4}, {1, 2, 9}, {3, 3, 6}, {3, 4, 8}, {3, 1, 7}});
    // Splitting, reordering and the change of type must all leave the position alone.
    for (const kyPtLoad& p : s.m_CaseLoads[0].ptLoads)
        EXPECT_EQ(p.distance, 0.4);
    // Shell 1 (XY plane): local z is Z. Shell 2 (XZ plane): local z is -Y, local y is Z.
    check(s.m_CaseLoads[0].shell4Loads, {{1, 2, -2}, {2, 1, -3}, {2, 2, 5}});
    // The member along -X still has its local y along global Y, so the value keeps its sign.
    check(s.m_CaseLoads[1].ptLoads, {{2, 1, 1}});
}

TEST(ConvertAllLocalLoadsToGlobalLoads, BadLoadsAreReportedAndTheirCaseKept)
{
    struct Case {
        const char* name;
        kyPtLoad bad;
        std::string message;
    };
    // The three failures are a number not in the frame, a direction beyond 5, and member 6, whose
    // two ends are the same node and so give no axis.
    const Case cases[] = {
        {"missing member", point(9, 0, 1, 1), "error finding member 9"},
        {"direction out of range", point(1, 0, 7, 1), "Invalid direction 7 of a point load on member 1"},
        {"member of no length", point(6, 0, 1, 1), "Invalid member 6: zero length, its local loads have no direction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CkyStruct s(kyNoFileInput);
        make_frame(s);
        s.m_CaseLoads.assign(2, kyCaseLoad());
        s.m_CaseLoads[0].lnLoads = {line(3, 0, 1, 10, 20)};
        // The bad load comes after a good one, so a conversion that wrote each load back as it
        // went would leave the case half changed.
        s.m_CaseLoads[1].ptLoads = {point(3, 0, 2, 5), c.bad};
        EXPECT_EQ(thrown_by([&] { s.ConvertAllLocalLoadsToGlobalLoads(); }), c.message);
        // The inclined member's load has become an X and a Y part, and the later failure does not
        // undo that.
        EXPECT_EQ(s.m_CaseLoads[0].lnLoads.size(), 2u); // converted before the failure
        ASSERT_EQ(s.m_CaseLoads[1].ptLoads.size(), 2u); // the failing case as it was
        EXPECT_EQ(s.m_CaseLoads[1].ptLoads[0].coordinate_type, 0);
    }
    CkyStruct s(kyNoFileInput);
    make_frame(s);
    // The load on member 1 is valid in itself. It is the missing material of the member that stops
    // the conversion.
    s.m_Members[0].mat = 5;
    s.m_CaseLoads.assign(1, kyCaseLoad());
    s.m_CaseLoads[0].lnLoads = {line(1, 0, 1, 1, 1)};
    EXPECT_EQ(thrown_by([&] { s.ConvertAllLocalLoadsToGlobalLoads(); }), "error finding material 5");
}

} // namespace
