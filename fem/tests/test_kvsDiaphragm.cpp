#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsDiaphragm.h"
#include "fem/system/kySolutionData.h"
#include "testsupport/fem/kySkylineTesting.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kyException.h"

namespace {

using double128 = kvsDouble128NS::double128;

enum { UX, UY, UZ, RX, RY, RZ };

kyDiaphragm diaphragm(int number, int type, int n1, int n2 = -1, int n3 = -1, int n4 = -1)
{
    kyDiaphragm d(number);
    d.type = type;
    d.node1 = n1;
    d.node2 = n2;
    d.node3 = n3;
    d.node4 = n4;
    return d;
}

std::vector<std::pair<int, int>> link_pairs(const CkyStruct& s)
{
    std::vector<std::pair<int, int>> out;
    for (const kyLink& l : s.m_DiaphragmLinks)
        out.emplace_back(l.node1, l.node2);
    return out;
}

// Equation numbers node by node in node order, six per node, none for the suppressed freedoms; the link
// location vectors from them, as the connectivity step makes them.
struct Numbering {
    std::map<std::pair<int, int>, int> equation; // (node, dof) -> equation
    int count = 0;
};

Numbering number_equations(const CkyStruct& s, const std::vector<int>& suppressed = {})
{
    Numbering out;
    for (const kyNd& n : s.m_Nodes)
        for (int d = 0; d < 6; ++d) {
            bool off = false;
            for (int x : suppressed)
                off = off || x == d;
            out.equation[{n.number, d}] = off ? 0 : ++out.count;
        }
    return out;
}

void fill_link_locations(kySolutionData& data, const CkyStruct& s, const Numbering& eq)
{
    data.linkLM = kyIntTable(static_cast<int>(s.m_DiaphragmLinks.size()), 12, 1);
    for (std::size_t k = 0; k < s.m_DiaphragmLinks.size(); ++k) {
        const kyLink& l = s.m_DiaphragmLinks[k];
        for (int d = 0; d < 6; ++d) {
            data.linkLM[static_cast<int>(k) + 1][d + 1] = eq.equation.at({l.node1, d});
            data.linkLM[static_cast<int>(k) + 1][d + 7] = eq.equation.at({l.node2, d});
        }
    }
}

// The global matrix that ProcessDiaphragmStiffness builds for the model's solver setting, as dense terms.
std::vector<double> global_matrix(CkyStruct& s, const Numbering& eq, bool skylineRequired = false)
{
    kySolutionData data;
    data.bSkylineRequired = skylineRequired;
    MakeFullSkyline(data, eq.count);
    fill_link_locations(data, s, eq);
    s.ProcessDiaphragmStiffness(data);
    if (s.m_nSolver == 2 && !skylineRequired)
        return DenseFromSystem(GlobalSystem(s, data), eq.count);
    if (s.m_nSolver == 0)
        return DenseFromSkyline(data.stiffness, data.maxa, eq.count);
    return DenseFromSkyline(data.stiffness128, data.maxa, eq.count);
}

// One material and one section with round numbers, so that the link terms are easy to write down.
constexpr double E = 1000.0;
constexpr double Area = 2.0;
constexpr double Inertia = 3.0;
constexpr double f = 10.0;

void set_properties(CkyStruct& s)
{
    kyMat m(1);
    m.E = E;
    s.m_Materials = {m};
    kySect sect(1);
    sect.A = Area;
    sect.Iz = Inertia;
    sect.Iy = 0.5;
    s.m_Sections = {sect};
    s.m_dDiaphragmFactor = f;
}

TEST(CreateDiaphragmLinks, TenNodeFloorTiesEveryNodeToTheFirstThree)
{
    CkyStruct s(kyNoFileInput);
    // Ten nodes on the floor at z = 120 (one of them within the distance tolerance), one below, one above.
    s.m_Nodes.push_back(node(1, 0, 0, 0));
    for (int i = 0; i < 10; ++i)
        s.m_Nodes.push_back(node(10 + i, 12.0 * (i % 4), 10.0 * (i / 4), i == 7 ? 120.004 : 120.0));
    s.m_Nodes.push_back(node(30, 0, 0, 240));
    s.m_Diaphragms = {diaphragm(1, 3, 12)};
    s.CreateDiaphragmLinks();

    ASSERT_EQ(s.m_DiaphragmLinks.size(), 24u); // 3 x 10 - 6
    std::vector<std::pair<int, int>> expected;
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 10; ++b)
            expected.emplace_back(10 + a, 10 + b);
    EXPECT_EQ(link_pairs(s), expected);
    for (std::size_t k = 0; k < s.m_DiaphragmLinks.size(); ++k) {
        const kyLink& l = s.m_DiaphragmLinks[k];
        EXPECT_EQ(l.number, static_cast<int>(k) + 1);
        EXPECT_EQ(l.linkPoint.x, 0.0);
        EXPECT_EQ(l.linkPoint.y, 0.0);
        EXPECT_EQ(l.linkPoint.z, 1.0);
    }

    // Rebuilt, not appended to, on the next call; nothing when diaphragms are off.
    s.CreateDiaphragmLinks();
    EXPECT_EQ(s.m_DiaphragmLinks.size(), 24u);
    s.m_bRigidDiaphragms = 0;
    s.CreateDiaphragmLinks();
    EXPECT_TRUE(s.m_DiaphragmLinks.empty());
}

TEST(CreateDiaphragmLinks, CountsAndNumberingOverSeveralDiaphragms)
{
    CkyStruct s(kyNoFileInput);
    // Floor A (y = 0): nodes 1-4. Floor B (y = 10): nodes 5-7. Floor C (y = 20): node 8 alone.
    // Floor D (y = 30): nodes 9, 10.
    const double floors[] = {0, 0, 0, 0, 10, 10, 10, 20, 30, 30};
    for (int i = 0; i < 10; ++i)
        s.m_Nodes.push_back(node(i + 1, 3.0 * i, floors[i], 0));
    s.m_Diaphragms = {diaphragm(1, 1, 1), diaphragm(2, 1, 5), diaphragm(3, 1, 8), diaphragm(4, 1, 9)};
    s.CreateDiaphragmLinks();
    const std::vector<std::pair<int, int>> expected = {
        {1, 2},  {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}, // four nodes: 3 x 4 - 6 = 6
        {5, 6},  {5, 7}, {6, 7},                         // three nodes: 3
        {9, 10},                                         // one node gives none, two nodes one
    };
    EXPECT_EQ(link_pairs(s), expected);
    EXPECT_EQ(s.m_DiaphragmLinks.back().number, 10); // numbering runs on over the diaphragms
    EXPECT_EQ(s.m_DiaphragmLinks[6].linkPoint.y, 1.0);
}

TEST(GetRegularDiaphragmNodes, EachPlaneTypeTakesItsAxisWithinAnAbsoluteTolerance)
{
    CkyStruct s(kyNoFileInput);
    // Metric-sized model, floors 3 apart at the top of a tall building; distance tolerance 0.01.
    s.m_Nodes = {node(1, 0, 0, 150), node(2, 4, 0, 153),   node(3, 0, 5, 153), node(4, 4, 5, 153.009),
                 node(5, 4, 5, 150), node(6, 0.004, 9, 0), node(7, 0, 9, 0)};
    struct Case {
        const char* name;
        int type;
        int node1;
        int axis;
        std::vector<int> nodes;
    };
    const Case cases[] = {
        // A tolerance relative to the elevation (0.01 x 303 > 3) would pull the floor below into this one.
        {"XY plane high up", 3, 2, 2, {2, 3, 4}},
        {"XY plane at zero", 3, 6, 2, {6, 7}},
        {"XZ plane", 1, 1, 1, {1, 2}},
        {"YZ plane, near zero", 2, 7, 0, {1, 3, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kyNd> nodes;
        kyNd reference;
        int axis = -1;
        s.GetRegularDiaphragmNodes(nodes, reference, axis, diaphragm(1, c.type, c.node1));
        EXPECT_EQ(axis, c.axis);
        EXPECT_EQ(reference.number, c.node1);
        std::vector<int> numbers;
        for (const kyNd& n : nodes)
            numbers.push_back(n.number);
        EXPECT_EQ(numbers, c.nodes);
    }
}

TEST(kvsDiaphragm, GeneralDiaphragmTakesTheNodesInAndOnItsQuadrilateral)
{
    CkyStruct s(kyNoFileInput);
    // A square in an inclined plane through the X axis; normal (0, -1, 1) / sqrt 2 by the node order.
    s.m_Nodes = {node(1, 0, 0, 0),  node(2, 10, 0, 0), node(3, 10, 10, 10), node(4, 0, 10, 10),  node(5, 5, 5, 5),
                 node(6, 10, 5, 5), node(7, 15, 5, 5), node(8, 5, 5, 6),    node(9, 5, 5, 5.005)};
    kvsDiaphragm general(&s);
    ASSERT_TRUE(general.Setup(diaphragm(1, 0, 1, 2, 3, 4)));
    std::vector<int> numbers;
    for (const kyNd& n : general.nodes) {
        numbers.push_back(n.number);
        EXPECT_EQ(n.z, 0.0);
    }
    // Interior (5), edge (6) and just off the plane (9) are in; beyond the edge (7) and well off (8) are out.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 9}));
    EXPECT_NEAR(general.area, 100.0 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(general.axes[2].x, 0.0, 1e-15);
    EXPECT_NEAR(general.axes[2].y, -std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(general.axes[2].z, std::sqrt(0.5), 1e-15);
    // Local coordinates keep the distances: node 3 lies 10 along x and 10 sqrt 2 along y from node 1.
    EXPECT_NEAR(general.nodes[2].x, 10.0, 1e-12);
    EXPECT_NEAR(general.nodes[2].y - general.nodes[0].y, 10.0 * std::sqrt(2.0), 1e-12);

    s.m_Diaphragms = {diaphragm(1, 0, 1, 2, 3, 4)};
    s.CreateDiaphragmLinks();
    ASSERT_EQ(s.m_DiaphragmLinks.size(), 15u); // 3 x 7 - 6
    EXPECT_NEAR(s.m_DiaphragmLinks[0].linkPoint.z, std::sqrt(0.5), 1e-15);
}

TEST(CreateDiaphragmLinks, InvalidDiaphragmsAreReportedAndLeaveNoLinks)
{
    CkyStruct s(kyNoFileInput);
    s.m_Nodes = {node(1, 0, 0, 0),   node(2, 10, 0, 0),  node(3, 20, 0, 0),   node(4, 0, 10, 0),
                 node(5, 10, 10, 3), node(6, 10, 10, 0), node(7, 0.004, 0, 0)};
    struct Case {
        const char* name;
        kyDiaphragm d;
        std::string message;
    };
    const Case cases[] = {
        {"colinear corners", diaphragm(1, 0, 1, 2, 3, 4),
         "Invalid diaphragm defined by node (1, 2, 3, 4): first three nodes are colinear"},
        {"fourth corner off the plane", diaphragm(2, 0, 1, 2, 6, 5),
         "Invalid diaphragm defined by node (1, 2, 6, 5): diaphragm area not coplanar"},
        {"missing corner", diaphragm(3, 0, 1, 2, 6, 99), "error finding node 99"},
        {"missing node 1", diaphragm(4, 3, 98), "error finding node 98"},
        // Nodes 1 and 7 are closer than the distance tolerance: their link would have no length.
        {"coincident nodes", diaphragm(5, 3, 1), "Invalid diaphragm 5: nodes 1 and 7 are coincident"},
        {"unknown type", diaphragm(6, 7, 1), "Invalid diaphragm 6: type 7 is not a plane diaphragm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A sound diaphragm first, so that a failure midway must also clear its links.
        s.m_Diaphragms = {diaphragm(9, 1, 5), c.d};
        s.m_DiaphragmLinks.assign(3, kyLink(1));
        EXPECT_EQ(thrown_by([&] { s.CreateDiaphragmLinks(); }), c.message);
        EXPECT_TRUE(s.m_DiaphragmLinks.empty());
    }
}

// Link terms in the link's own axes, from the beam formulas for bending in the local x-z plane.
std::map<std::pair<int, int>, double> closed_form_link_terms(double L)
{
    const double a = E * Area * f / L;
    const double b = E * Inertia * f;
    std::map<std::pair<int, int>, double> t;
    auto set = [&](int i, int j, double v) {
        t[{i, j}] = v;
        t[{j, i}] = v;
    };
    set(UX, UX, a);
    set(6 + UX, 6 + UX, a);
    set(UX, 6 + UX, -a);
    set(UZ, UZ, 12 * b / (L * L * L));
    set(6 + UZ, 6 + UZ, 12 * b / (L * L * L));
    set(UZ, 6 + UZ, -12 * b / (L * L * L));
    set(UZ, RY, -6 * b / (L * L));
    set(UZ, 6 + RY, -6 * b / (L * L));
    set(RY, 6 + UZ, 6 * b / (L * L));
    set(6 + UZ, 6 + RY, 6 * b / (L * L));
    set(RY, RY, 4 * b / L);
    set(6 + RY, 6 + RY, 4 * b / L);
    set(RY, 6 + RY, 2 * b / L);
    return t;
}

TEST(kvsDiaphragm, LinkStiffnessIsTheInPlaneBeamInBothPrecisions)
{
    CkyStruct s(kyNoFileInput);
    set_properties(s);
    const kyNd a = node(1, 1, 2, 3);
    const kyNd b = node(2, 4, 6, 3); // L = 5
    kyLink link(1);
    kvsDiaphragm dia(&s);
    dia.material = s.m_Materials[0];
    dia.section = s.m_Sections[0]; // I = max(Iz, Iy)
    double k[144];
    double128 k128[144];
    dia.LinkStiffness(k, link, a, b);
    dia.LinkStiffness(k128, link, a, b);
    const auto terms = closed_form_link_terms(5.0);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            SCOPED_TRACE(testing::Message() << i << ", " << j);
            const auto it = terms.find({i, j});
            const double expected = it == terms.end() ? 0.0 : it->second;
            EXPECT_NEAR(k[i * 12 + j], expected, 1e-12 * std::fabs(expected));
            EXPECT_NEAR(double(k128[i * 12 + j]), expected, 1e-15 * std::fabs(expected));
        }
    // Ends at one point give no matrix at all.
    EXPECT_EQ(thrown_by([&] { dia.LinkStiffness(k, link, a, node(2, 1, 2, 3)); }),
              "Invalid rigid link 1: nodes 1 and 2 are coincident");
    EXPECT_EQ(thrown_by([&] { dia.LinkStiffness(k128, link, a, node(2, 1, 2, 3)); }),
              "Invalid rigid link 1: nodes 1 and 2 are coincident");
}

// Two nodes A at the origin and B along X, one diaphragm of the given plane type.
CkyStruct* two_node_model(CkyStruct& s, int type, const kyNd& b)
{
    set_properties(s);
    s.m_Nodes = {node(1, 0, 0, 0), b};
    s.m_Diaphragms = {diaphragm(1, type, 1)};
    s.CreateDiaphragmLinks();
    return &s;
}

TEST(ProcessDiaphragmStiffness, LinkAlongXLandsOnTheDegreesOfFreedomOfItsPlane)
{
    const double L = 5.0;
    const auto terms = closed_form_link_terms(L);
    const double k12 = terms.at({UZ, UZ});
    const double k6 = terms.at({RY, 6 + UZ});

    // XZ diaphragm: the link's axes are the global ones, so its terms stand at ux, uz and ry as they are.
    CkyStruct xz(kyNoFileInput);
    two_node_model(xz, 1, node(2, L, 0, 0));
    const Numbering eq = number_equations(xz);
    std::vector<double> K = global_matrix(xz, eq);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            const auto it = terms.find({i, j});
            EXPECT_NEAR(K[i * 12 + j], it == terms.end() ? 0.0 : it->second, 1e-9);
        }

    // XY diaphragm: local z is -Y and local y is Z, so bending moves to uy and rz as in a plane frame.
    CkyStruct xy(kyNoFileInput);
    two_node_model(xy, 3, node(2, L, 0, 0));
    K = global_matrix(xy, eq);
    EXPECT_NEAR(K[UY * 12 + UY], k12, 1e-9 * k12);
    EXPECT_NEAR(K[UY * 12 + RZ], k6, 1e-9 * k6); // 6 EI / L^2 of a plane frame, EI = b
    EXPECT_NEAR(K[RZ * 12 + (6 + UY)], -k6, 1e-9 * k6);
    EXPECT_NEAR(K[UX * 12 + UX], terms.at({UX, UX}), 1e-9);
    for (int d : {UZ, RX, RY})
        for (int j = 0; j < 12; ++j)
            EXPECT_EQ(K[d * 12 + j], 0.0);
}

// Forces K u of the rigid motion u = t + theta x r of the two link ends.
std::vector<double> rigid_motion_forces(const std::vector<double>& K, const kyNd& a, const kyNd& b, const kyPoint& t,
                                        const kyPoint& theta)
{
    std::vector<double> u(12);
    const kyNd ends[2] = {a, b};
    for (int e = 0; e < 2; ++e) {
        kyPoint spin;
        cross(spin, theta, kyPoint(ends[e].x, ends[e].y, ends[e].z));
        const kyPoint d = t + spin;
        const double values[6] = {d.x, d.y, d.z, theta.x, theta.y, theta.z};
        for (int i = 0; i < 6; ++i)
            u[6 * e + i] = values[i];
    }
    std::vector<double> F(12, 0.0);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            F[i] += K[i * 12 + j] * u[j];
    return F;
}

TEST(ProcessDiaphragmStiffness, RigidMotionsOfAnInclinedLinkMeetNoResistance)
{
    CkyStruct s(kyNoFileInput);
    const kyNd b = node(2, 3, 4, 0);
    two_node_model(s, 3, b);
    const std::vector<double> K = global_matrix(s, number_equations(s));
    const double scale = E * Area * f / 5.0;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            EXPECT_NEAR(K[i * 12 + j], K[j * 12 + i], 1e-12 * scale);

    struct Case {
        const char* name;
        kyPoint t;
        kyPoint theta;
    };
    const Case cases[] = {
        {"translation X", {1, 0, 0}, {}},       {"translation Y", {0, 1, 0}, {}},
        {"translation Z", {0, 0, 1}, {}},       {"in-plane rotation", {}, {0, 0, 0.01}},
        {"rotation about X", {}, {0.01, 0, 0}}, {"general rigid motion", {0.3, -0.2, 0.7}, {0.02, -0.01, 0.03}},
    };
    const kyNd a = s.m_Nodes[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (double F : rigid_motion_forces(K, a, b, c.t, c.theta))
            EXPECT_NEAR(F, 0.0, 1e-10 * scale);
    }
    // Stretching B by 1 along the link pulls with E A f / L.
    std::vector<double> F(12, 0.0);
    for (int i = 0; i < 12; ++i)
        F[i] = K[i * 12 + 6 + UX] * 0.6 + K[i * 12 + 6 + UY] * 0.8;
    EXPECT_NEAR(F[6 + UX], 0.6 * scale, 1e-9 * scale);
    EXPECT_NEAR(F[6 + UY], 0.8 * scale, 1e-9 * scale);
    EXPECT_NEAR(F[UX], -0.6 * scale, 1e-9 * scale);
}

TEST(ProcessDiaphragmStiffness, EverySolverSettingAssemblesTheSameMatrix)
{
    CkyStruct s(kyNoFileInput);
    set_properties(s);
    s.m_Nodes = {node(1, 0, 0, 7), node(2, 4, 1, 7), node(3, 1, 5, 7)};
    s.m_Diaphragms = {diaphragm(1, 3, 1)};
    s.CreateDiaphragmLinks();
    ASSERT_EQ(s.m_DiaphragmLinks.size(), 3u);
    const Numbering eq = number_equations(s, {RX, RY}); // freedoms without equations are skipped
    ASSERT_EQ(eq.count, 12);

    s.m_nSolver = 0;
    const std::vector<double> skyline64 = global_matrix(s, eq);
    // Reference: the three transformed link matrices added by hand through the same numbering.
    std::vector<double> reference(12 * 12, 0.0);
    for (const kyLink& l : s.m_DiaphragmLinks) {
        CkyStruct one(kyNoFileInput);
        set_properties(one);
        one.m_Nodes = s.m_Nodes;
        one.m_DiaphragmLinks = {l};
        const Numbering full = number_equations(one);
        const std::vector<double> K = global_matrix(one, full);
        const int ends[2] = {l.node1, l.node2};
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j) {
                const int p = eq.equation.at({ends[i / 6], i % 6});
                const int q = eq.equation.at({ends[j / 6], j % 6});
                const int pf = full.equation.at({ends[i / 6], i % 6});
                const int qf = full.equation.at({ends[j / 6], j % 6});
                if (p && q)
                    reference[(p - 1) * 12 + (q - 1)] += K[(pf - 1) * 18 + (qf - 1)];
            }
    }
    const double scale = E * Area * f;
    for (int i = 0; i < 144; ++i)
        EXPECT_NEAR(skyline64[i], reference[i], 1e-12 * scale);

    struct Case {
        const char* name;
        int solver;
        bool skylineRequired;
    };
    const Case cases[] = {
        {"128-bit skyline", 1, false},
        {"sparse store", 2, false},
        {"sparse setting in the frequency run: 128-bit skyline", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.m_nSolver = c.solver;
        const std::vector<double> K = global_matrix(s, eq, c.skylineRequired);
        for (int i = 0; i < 144; ++i)
            EXPECT_NEAR(K[i], skyline64[i], 1e-12 * scale);
    }
}

TEST(ProcessDiaphragmStiffness, StiffestMaterialAndSectionAreUsedAndOffAddsNothing)
{
    CkyStruct s(kyNoFileInput);
    s.m_Nodes = {node(1, 0, 0, 0), node(2, 2, 0, 0)};
    s.m_Diaphragms = {diaphragm(1, 1, 1)};
    s.m_dDiaphragmFactor = 1.0;
    kyMat soft(1), stiff(2), alsoStiff(3);
    soft.E = 1000.0;
    stiff.E = 3000.0;
    alsoStiff.E = 3000.0;
    alsoStiff.Poisson = 0.1;
    s.m_Materials = {soft, stiff, alsoStiff};
    kySect deep(1), wide(2);
    deep.A = 5.0;
    deep.Iz = 10.0;
    deep.Iy = 40.0; // the largest inertia, though not the largest area
    wide.A = 7.0;
    wide.Iz = 30.0;
    wide.Iy = 20.0;
    s.m_Sections = {deep, wide};
    s.CreateDiaphragmLinks();
    const Numbering eq = number_equations(s);

    std::vector<double> K = global_matrix(s, eq);
    EXPECT_NEAR(K[UX * 12 + UX], 3000.0 * 5.0 / 2.0, 1e-9);
    EXPECT_NEAR(K[UZ * 12 + UZ], 12.0 * 3000.0 * 40.0 / 8.0, 1e-9);

    // No records at all: the defaults of a new material and section.
    s.m_Materials.clear();
    s.m_Sections.clear();
    K = global_matrix(s, eq);
    EXPECT_NEAR(K[UX * 12 + UX], kyMat().E * kySect().A / 2.0, 1e-6);

    s.m_bRigidDiaphragms = 0;
    K = global_matrix(s, eq);
    EXPECT_EQ(K, std::vector<double>(144, 0.0));
}

} // namespace
