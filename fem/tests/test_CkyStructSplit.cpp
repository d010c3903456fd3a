// Splitting members by lengths or at nodes, with their loads, releases and line springs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/fem/kyRunHarness.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"

namespace {

enum { UX, UY, UZ, RX, RY, RZ };
constexpr int kSelected = 1, kFrozen = 2;

kyBm selected(kyBm m)
{
    m.status = kSelected;
    return m;
}

// distanceType 0 gives d as a fraction of the member's length and 1 gives it as a length from the
// first end: on a 4 m member, 0.75 with type 0 and 3.0 with type 1 are the same point.
kyPtLoad point(int m, int distanceType, double d, double value)
{
    kyPtLoad p(m);
    p.direction = UY;
    p.distance_type = distanceType;
    p.distance = d;
    p.value = value;
    return p;
}

kyLnLoad line(int m, int distanceType, double d1, double d2, double v1, double v2)
{
    kyLnLoad l(m);
    l.direction = UY;
    l.distance_type = distanceType;
    l.distance1 = d1;
    l.distance2 = d2;
    l.value1 = v1;
    l.value2 = v2;
    return l;
}

// Member 1 of `length` along X from node 1 to node 2, selected; member 2 beside it, not selected.
struct OneMember {
    CkyStruct s{kyNoFileInput};
    kyRecordingHost host;
    // Declared after host because it is initialised with it; members are built in declaration
    // order and destroyed in reverse, so host outlives it.
    kyScopedHost scoped{host};

    explicit OneMember(double length)
    {
        ClearLinksAndElements(s);
        SetOneCase(s);
        // The highest numbers are node 3 and member 2, so the first split creates node 4 and
        // member 3. Member 2 runs along Y from node 1 and shows whether unselected members are
        // left alone.
        s.m_Nodes = {node(1, 0), node(2, length), node(3, 0, 5)};
        s.m_Members = {selected(member(1, 1, 2)), member(2, 1, 3)};
    }
    kyCaseLoad& loads() { return s.m_CaseLoads[0]; }
    const kyNd& nodeOf(int number) const
    {
        return *std::find_if(s.m_Nodes.begin(), s.m_Nodes.end(), [&](const kyNd& n) { return n.number == number; });
    }
    // Follows the order of m_Members and skips member 2. A difference in x is a length because
    // member 1 lies along X, and a piece with its ends swapped would come out negative.
    std::vector<double> pieceLengths() const
    {
        std::vector<double> v;
        for (const kyBm& m : s.m_Members)
            if (m.number != 2)
                v.push_back(nodeOf(m.node2).x - nodeOf(m.node1).x);
        return v;
    }
};

struct LengthCase {
    const char* name;
    double length;
    std::vector<double> lengths;
    int count;
    std::vector<double> pieces;
};

TEST(ExplodeBeam, PiecesByCountOrByListFittedToEachMember)
{
    // An empty list means count equal pieces. A list is laid off from the first end until the
    // member runs out: on 5 m, 2 + 2 leaves 1, so the third piece is cut to 1; on 7 m, three
    // pieces use 6 and a fourth takes the last 1.
    const LengthCase cases[] = {
        {"10 m into 4 equal pieces", 10.0, {}, 4, {2.5, 2.5, 2.5, 2.5}},
        {"list 2, 2, 2 on 4 m stops at the end", 4.0, {2, 2, 2}, 0, {2, 2}},
        {"list 2, 2, 2 on 7 m gets one more piece", 7.0, {2, 2, 2}, 0, {2, 2, 2, 1}},
        {"list 2, 2, 2 on 5 m shortens the last", 5.0, {2, 2, 2}, 0, {2, 2, 1}},
        {"list that fits", 6.0, {1, 2, 3}, 0, {1, 2, 3}},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        OneMember m(c.length);
        std::vector<double> lengths = c.lengths;
        m.s.ExplodeBeam(lengths, c.count);
        const std::vector<double> got = m.pieceLengths();
        ASSERT_EQ(got.size(), c.pieces.size());
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], c.pieces[k], 1e-12);
        // Piece 1 keeps the number; the others, and the new nodes, are numbered above the highest.
        std::vector<int> expected = {1, 2};
        // Piece k, counted from 0, gets number k + 2, because number 2 is taken: four pieces give
        // 1, 2, 3, 4, 5 in the member list.
        for (std::size_t k = 1; k < c.pieces.size(); ++k)
            expected.push_back(static_cast<int>(k) + 2);
        EXPECT_EQ(numbers(m.s.m_Members), expected);
        EXPECT_EQ(m.s.m_Members[0].node1, 1);
        EXPECT_EQ(m.s.m_Members[0].node2, 4);
        EXPECT_EQ(m.s.m_Members.back().node2, 2);
        EXPECT_EQ(m.s.m_Nodes.size(), 3 + c.pieces.size() - 1);
        ASSERT_EQ(m.host.messages.size(), 1u);
        EXPECT_EQ(m.host.messages[0].text, kyFormat("%d new members are generated from splitting the selected members",
                                                    static_cast<int>(c.pieces.size()) - 1));
    }
}

TEST(ExplodeBeam, UnselectedFrozenAndOrphanMembersStay)
{
    OneMember m(4.0);
    m.s.m_Members[0].status = kSelected | kFrozen;
    m.s.m_Members.push_back(selected(member(3, 1, 77))); // node 77 does not exist
    std::vector<double> none;
    m.s.ExplodeBeam(none, 2);
    EXPECT_EQ(numbers(m.s.m_Members), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m.s.m_Nodes.size(), 3u);
    EXPECT_TRUE(m.host.messages.empty());
}

TEST(ExplodeBeam, LoadsFollowTheirPieces)
{
    // 4 m cut into two 2 m pieces 1 and 3 (member 2 is taken).
    OneMember m(4.0);
    kyThermalLoad warm(1), none(1);
    warm.temperature = 30.0;
    // The first two are the same point, 3 m along, so both land 1 m into piece 3, as fraction 0.5
    // and as length 1.0. The load at 0.25 is 1 m along, fraction 0.5 of piece 1. The zero load
    // keeps its number and its 0.9.
    m.loads().ptLoads = {point(1, 0, 0.75, 10), point(1, 1, 3.0, 10), point(1, 0, 0.9, 0), point(1, 0, 0.25, 7),
                         point(2, 0, 0.5, 1)};
    // The load rising from 0 at 1 m to 4 at 3 m has the value 2 at the cut, so it becomes 0 to 2
    // on piece 1 and 2 to 4 on piece 3. The zero load on member 1 disappears, while the one on
    // member 2 stays.
    m.loads().lnLoads = {line(1, 1, 1.0, 3.0, 0.0, 4.0), line(1, 0, 0.0, 1.0, 5.0, 5.0), line(1, 0, 0, 1, 0, 0),
                         line(2, 0, 0, 1, 0, 0)};
    m.loads().memberThermalLoads = {warm, none};
    std::vector<double> lengths;
    m.s.ExplodeBeam(lengths, 2);

    struct PointExpect {
        int member, distanceType;
        double distance, value;
    };
    const PointExpect points[] = {
        {1, 0, 0.9, 0}, {1, 0, 0.5, 7}, {2, 0, 0.5, 1}, {3, 0, 0.5, 10}, {3, 1, 1.0, 10},
    };
    // Point loads are searched for in any order, with the size check ruling out extras; line loads
    // below are compared by index, so their order counts.
    const auto& pts = m.loads().ptLoads;
    ASSERT_EQ(pts.size(), std::size(points));
    for (const PointExpect& e : points) {
        SCOPED_TRACE(testing::Message() << "member " << e.member << " value " << e.value << " at " << e.distance);
        EXPECT_TRUE(std::any_of(pts.begin(), pts.end(), [&](const kyPtLoad& p) {
            return p.number == e.member && p.distance_type == e.distanceType &&
                   std::fabs(p.distance - e.distance) < 1e-12 && p.value == e.value;
        }));
    }

    struct LineExpect {
        int member, distanceType;
        double d1, d2, v1, v2;
    };
    const LineExpect lines[] = {
        {1, 1, 1.0, 2.0, 0.0, 2.0}, // the rising load, first half
        {1, 0, 0.0, 1.0, 5.0, 5.0}, // the uniform load, whole first piece
        {2, 0, 0.0, 1.0, 0.0, 0.0}, // a member not split keeps even its empty load
        {3, 1, 0.0, 1.0, 2.0, 4.0}, {3, 0, 0.0, 1.0, 5.0, 5.0},
    };
    const auto& lns = m.loads().lnLoads;
    ASSERT_EQ(lns.size(), std::size(lines));
    for (std::size_t k = 0; k < lns.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(lns[k].number, lines[k].member);
        EXPECT_EQ(lns[k].distance_type, lines[k].distanceType);
        EXPECT_NEAR(lns[k].distance1, lines[k].d1, 1e-12);
        EXPECT_NEAR(lns[k].distance2, lines[k].d2, 1e-12);
        EXPECT_NEAR(lns[k].value1, lines[k].v1, 1e-12);
        EXPECT_NEAR(lns[k].value2, lines[k].v2, 1e-12);
    }
    EXPECT_EQ(numbers(m.loads().memberThermalLoads), (std::vector<int>{1, 3}));
}

TEST(ExplodeBeam, ReleasesGoToTheEndPiecesAndLineSpringsToEveryPiece)
{
    OneMember m(6.0);
    m.s.m_Releases = {release(1, "000011", "000011")};
    kySpring spring(1);
    spring.K[UY] = 20.0;
    m.s.m_LineSprings = {spring};
    std::vector<double> lengths;
    m.s.ExplodeBeam(lengths, 3);
    // Pieces 1, 3, 4.
    ASSERT_EQ(m.s.m_Releases.size(), 2u);
    // The original ends keep their flags: the first end's go to piece 1, the second end's to piece
    // 4. The joints made by the cuts are not released, hence the zero flags, and middle piece 3
    // gets no record.
    EXPECT_EQ(m.s.m_Releases[0].number, 1);
    EXPECT_EQ(m.s.m_Releases[0].end1_Flag, "000011");
    EXPECT_EQ(m.s.m_Releases[0].end2_Flag, "000000");
    EXPECT_EQ(m.s.m_Releases[1].number, 4);
    EXPECT_EQ(m.s.m_Releases[1].end1_Flag, "000000");
    EXPECT_EQ(m.s.m_Releases[1].end2_Flag, "000011");
    EXPECT_EQ(numbers(m.s.m_LineSprings), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(m.s.m_LineSprings[2].K[UY], 20.0);

    // A release of the first end only leaves no record on the last piece.
    OneMember first(6.0);
    first.s.m_Releases = {release(1, "000001", "000000")};
    first.s.ExplodeBeam(lengths, 2);
    EXPECT_EQ(numbers(first.s.m_Releases), (std::vector<int>{1}));
}

TEST(ExplodeBeamAtNodes, SplitsAtNodesWithinToleranceOfTheMember)
{
    OneMember m(10.0);
    m.s.m_dTolerance = 0.01;
    m.s.m_Nodes.push_back(node(4, 3.0, 0.005)); // 0.005 off the member: a split node
    m.s.m_Nodes.push_back(node(5, 6.0, 0.02));  // too far
    m.s.m_Nodes.push_back(node(6, 11.0, 0.0));  // beyond the end
    m.s.m_Nodes.push_back(node(7, 8.0, 0.0, -0.001));
    m.s.m_Releases = {release(1, "000000", "000011")};
    kySpring spring(1);
    m.s.m_LineSprings = {spring};
    m.s.ExplodeBeamAtNodes();

    ASSERT_EQ(numbers(m.s.m_Members), (std::vector<int>{1, 2, 3, 4}));
    // The cuts follow position along the member: 1 to 4 at x = 3, 4 to 7 at x = 8, then 7 to 2.
    // Index 1 is the untouched member 2, so the pieces sit at 0, 2 and 3.
    EXPECT_EQ(m.s.m_Members[0].node2, 4);
    EXPECT_EQ(m.s.m_Members[2].node1, 4);
    EXPECT_EQ(m.s.m_Members[2].node2, 7);
    EXPECT_EQ(m.s.m_Members[3].node1, 7);
    EXPECT_EQ(m.s.m_Members[3].node2, 2);
    EXPECT_EQ(m.s.m_Nodes.size(), 7u); // no node made
    EXPECT_EQ(numbers(m.s.m_Releases), (std::vector<int>{4}));
    EXPECT_EQ(numbers(m.s.m_LineSprings), (std::vector<int>{1, 3, 4}));
    ASSERT_EQ(m.host.messages.size(), 1u);
    EXPECT_EQ(m.host.messages[0].text, "2 new members are generated from exploding the selected members");
}

constexpr double E = 2.9e7, I = 100.0, L = 120.0;

// A beam along X pinned at node 1 and held up at node 2, its second end's moments released; a point load and a
// partial rising line load.
std::unique_ptr<CkyStruct> proppedBeam()
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_bInteractive = false;
    // The closed forms in the tests count bending alone; shear deformation would add deflection
    // they leave out.
    m->m_bShearDeformation = 0;
    ClearLinksAndElements(*m);
    SetOneCase(*m);
    m->m_Materials = {kyMat(1)};
    m->m_Materials[0].E = E;
    m->m_Sections = {FrameSection(1, 10.0, 8.0, I, 200.0)};
    m->m_Nodes = {node(1, 0), node(2, L)};
    m->m_Members = {selected(member(1, 1, 2))};
    // Both supports hold all six freedoms. The release at the member's second end takes the moment
    // away there, so node 1 is clamped and node 2 acts as a prop.
    m->m_Supports = {support(1, "111111"), support(2, "111111")};
    m->m_Releases = {release(1, "000000", "000011")};
    m->m_CaseLoads[0].ptLoads = {point(1, 0, 0.75, -1000.0)};
    // On the 120 long beam the point load sits at 90, exactly on a joint when the member is cut
    // into four, and this load from 20 to 80 crosses the cuts at 30 and 60.
    m->m_CaseLoads[0].lnLoads = {line(1, 1, 20.0, 80.0, 0.0, -4.0)};
    return m;
}

class SplitAnalysis : public kyRunTest {};

TEST_F(SplitAnalysis, GivesTheDeflectionsAndMomentsOfTheUnsplitMember)
{
    auto whole = proppedBeam();
    auto split = proppedBeam();
    std::vector<double> lengths;
    split->ExplodeBeam(lengths, 4);
    ASSERT_EQ(split->m_Members.size(), 4u);
    ASSERT_EQ(runStatic(*whole), 1);
    ASSERT_EQ(runStatic(*split), 1);
    const kyCombResult& a = whole->m_CombResults[0];
    const kyCombResult& b = split->m_CombResults[0];

    // The prop's reaction from the closed form of a point load, summed over the line load by Simpson's rule
    // (exact for this cubic integrand). Supports are penalties: agreement to 1e-4 is what they allow.
    const double P = -1000.0;
    // Prop reaction of a beam clamped at x = 0, for a load at distance at; the minus sign makes a
    // downward load give an upward reaction. For P at 90: 1000 * 8100 * 270 / 3456000 = 632.8.
    auto propForce = [&](double load, double at) { return -load * at * at * (3 * L - at) / (2 * L * L * L); };
    double R2 = propForce(P, 0.75 * L);
    // Simpson's rule needs an even number of intervals; 60 of them over a length of 60 give steps
    // of 1, weighted 1, 4, 2, 4 and so on to 1.
    const int steps = 60;
    for (int k = 0; k <= steps; ++k) {
        const double x = 20.0 + 60.0 * k / steps, w = -4.0 * (x - 20.0) / 60.0;
        const double weight = (k == 0 || k == steps) ? 1.0 : (k % 2 ? 4.0 : 2.0);
        R2 += weight * (60.0 / steps) / 3.0 * propForce(w, x);
    }
    const double tol = 1e-4;
    ASSERT_EQ(b.reactions.size(), 2u);
    EXPECT_NEAR(a.reactions[1].values[UY], R2, tol * std::fabs(R2));
    EXPECT_NEAR(b.reactions[1].values[UY], R2, tol * std::fabs(R2));
    EXPECT_NEAR(b.reactions[0].values[RZ], a.reactions[0].values[RZ], tol * std::fabs(a.reactions[0].values[RZ]));

    // At every joint the split model's node moves as the unsplit member's diagram says, and the pieces' end
    // moments are the unsplit member's moments there.
    const std::vector<kyVMD>& stations = a.memberDiagrams.at(0).stations;
    // Positions are fractions of the length. A station must exist at the one asked for, since the
    // search result is dereferenced directly; the joints need 0.25, 0.5 and 0.75.
    auto at = [&](double position) -> const kyVMD& {
        return *std::find_if(stations.begin(), stations.end(),
                             [&](const kyVMD& s) { return std::fabs(s.position - position) < 1e-9; });
    };
    // Peak values set the tolerances, because a bound relative to the local value would shrink to
    // nothing where a diagram crosses zero.
    double scaleD = 0.0, scaleM = 0.0;
    for (const kyVMD& s : stations) {
        scaleD = std::max(scaleD, std::fabs(s.Dy));
        scaleM = std::max(scaleM, std::fabs(s.Mz));
    }
    ASSERT_GT(scaleD, 0.0);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const double position = 0.25 * k;
        const int joint = 2 + k; // new nodes 3, 4, 5
        const auto d = std::find_if(b.displacements.begin(), b.displacements.end(),
                                    [&](const kyResult6Val& r) { return r.number == joint; });
        ASSERT_NE(d, b.displacements.end());
        EXPECT_NEAR(d->values[UY], at(position).Dy, tol * scaleD);
        // Piece k ends at the joint: its diagram's last station.
        const kyVMD& end = b.memberDiagrams.at(static_cast<std::size_t>(k - 1)).stations.back();
        EXPECT_NEAR(end.Mz, at(position).Mz, tol * scaleM);
    }
}

TEST(CreateBeamRigidOffset, CutsRigidEndsOffSelectedMembers)
{
    struct OffsetCase {
        const char* name;
        double length, start, end;
        std::vector<double> pieces;
        std::vector<int> sections;
        std::vector<std::string> messages;
    };
    // Section 9 is the one passed in for the rigid ends and 1 is the member's own. Offsets of 3 +
    // 3 use up all 6 m and leave no flexible piece, so the member stays whole and is counted in
    // the message.
    const OffsetCase cases[] = {
        {"both ends",
         6.0,
         0.5,
         0.5,
         {0.5, 5.0, 0.5},
         {9, 1, 9},
         {"2 new members are generated from splitting the selected members"}},
        {"start only",
         6.0,
         0.5,
         0.0,
         {0.5, 5.5},
         {9, 1},
         {"1 new members are generated from splitting the selected members"}},
        {"end only",
         6.0,
         0.0,
         1.0,
         {5.0, 1.0},
         {1, 9},
         {"1 new members are generated from splitting the selected members"}},
        {"offsets as long as the member",
         6.0,
         3.0,
         3.0,
         {6.0},
         {1},
         {"1 selected members are not split due to incompatible length"}},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        OneMember m(c.length);
        m.loads().ptLoads = {point(1, 1, 3.0, 10.0)};
        m.s.CreateBeamRigidOffset(c.start, c.end, 9);
        // Exact comparison works since these lengths are multiples of 0.5, which binary floating
        // point holds without rounding.
        EXPECT_EQ(m.pieceLengths(), c.pieces);
        std::vector<int> sections;
        for (const kyBm& b : m.s.m_Members)
            if (b.number != 2)
                sections.push_back(b.sect);
        EXPECT_EQ(sections, c.sections);
        std::vector<std::string> texts;
        for (const auto& msg : m.host.messages)
            texts.push_back(msg.text);
        EXPECT_EQ(texts, c.messages);
    }
    // A point load at mid-span moves to the middle piece, 2.5 m along it.
    OneMember m(6.0);
    // Both loads sit 3 m along, one given as a length and one as a fraction. Behind the 0.5 m
    // offset that is 2.5 m on the 5 m middle piece, so the fraction comes out as 0.5 again.
    m.loads().ptLoads = {point(1, 1, 3.0, 10.0), point(1, 0, 0.5, 10.0)};
    m.s.CreateBeamRigidOffset(0.5, 0.5, 9);
    const auto& pts = m.loads().ptLoads;
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].number, 3);
    EXPECT_NEAR(pts[0].distance, 2.5, 1e-12);
    EXPECT_EQ(pts[1].number, 3);
    EXPECT_NEAR(pts[1].distance, 0.5, 1e-12);
}

TEST_F(SplitAnalysis, CantileverWithRootOffsetDeflectsAsItsFlexibleLength)
{
    const double P = -1000.0, a = 30.0;
    auto m = proppedBeam();
    m->m_Supports = {support(1, "111111")};
    // Node 2 has no support now, so a moment release there would leave its rotation with no
    // stiffness.
    m->m_Releases.clear();
    m->m_CaseLoads[0].ptLoads.clear();
    m->m_CaseLoads[0].lnLoads.clear();
    m->m_CaseLoads[0].ndLoads = {nodal(2, UY, P)};
    ASSERT_TRUE(m->SafeCreateRigidLinkSection());
    m->CreateBeamRigidOffset(a, 0.0, m->GetRigidLinkSection().number);
    ASSERT_EQ(m->m_Members.size(), 2u);
    ASSERT_EQ(runStatic(*m), 1);
    const auto& d = m->m_CombResults[0].displacements;
    const auto tip = std::find_if(d.begin(), d.end(), [](const kyResult6Val& r) { return r.number == 2; });
    ASSERT_NE(tip, d.end());
    // The rigid root adds no bending, so the tip moves as a cantilever of 90: 1000 * 90^3 / (3EI)
    // is about 0.084, against 0.199 for the full 120.
    const double flexible = L - a;
    EXPECT_NEAR(tip->values[UY], P * flexible * flexible * flexible / (3 * E * I),
                1e-4 * std::fabs(P * L * L * L / (3 * E * I)));
}

TEST(NonPrismaticBeam, PiecesTakeTheirSectionsAndShortfallsGoToTheLastPiece)
{
    std::vector<kySect> sections = {kySect(11), kySect(12), kySect(13)};
    struct TaperCase {
        const char* name;
        double length;
        std::vector<double> pieces;
        std::vector<std::string> messages;
    };
    // The lengths add up to 3. A remainder of 0.2 is below half the shortest piece, 0.5, and goes
    // to the last piece; 0.6 is above it, and the member is left whole. A successful split sends
    // no message here, unlike ExplodeBeam.
    const TaperCase cases[] = {
        {"exact", 3.0, {1, 1, 1}, {}},
        {"short fall below half the shortest", 3.2, {1, 1, 1.2}, {}},
        {"short fall too large", 3.6, {3.6}, {"1 selected members are not split due to incompatible length"}},
    };
    for (const TaperCase& c : cases) {
        SCOPED_TRACE(c.name);
        OneMember m(c.length);
        m.s.m_Releases = {release(1, "000000", "000011")};
        std::vector<double> lengths = {1, 1, 1};
        m.s.NonPrismaticBeam(lengths, sections);
        const std::vector<double> got = m.pieceLengths();
        ASSERT_EQ(got.size(), c.pieces.size());
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], c.pieces[k], 1e-12);
        std::vector<std::string> texts;
        for (const auto& msg : m.host.messages)
            texts.push_back(msg.text);
        EXPECT_EQ(texts, c.messages);
        if (c.pieces.size() == 3) {
            EXPECT_EQ(m.s.m_Members[0].sect, 11);
            EXPECT_EQ(m.s.m_Members[2].sect, 12);
            EXPECT_EQ(m.s.m_Members[3].sect, 13);
            // The second end's release goes with the second end.
            EXPECT_EQ(numbers(m.s.m_Releases), (std::vector<int>{4}));
        }
    }
}

} // namespace
