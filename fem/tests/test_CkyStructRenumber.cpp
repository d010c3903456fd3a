// Renumbering nodes and elements: every reference follows, and an analysis cannot tell the difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/fem/kyRunHarness.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// Unscoped on purpose: the names convert to int, so they serve both as load and constraint
// directions and as indexes into a spring's K. K[UY] is K[1].
enum { UX, UY, UZ, RX, RY, RZ };

template <typename T> bool sorted_by_number(const std::vector<T>& v)
{
    return std::is_sorted(v.begin(), v.end(), [](const T& a, const T& b) { return a.number < b.number; });
}

// Marks the wish without carrying it out: number keeps its old value until the model's Renumber
// call reads newNumber. The map must list each record, even one that keeps its number ({3, 3}),
// because at() throws for a missing key.
template <typename T> void set_new_numbers(std::vector<T>& records, const std::map<int, int>& wanted)
{
    for (T& r : records)
        r.newNumber = wanted.at(r.number);
}

// The map is a ring, so each new number is also an old one. References must be translated from the
// old numbers in one step. Replacing them one after the other would turn member 1-3 into 3-3 (1 to
// 3) and then 2-2 (3 to 2), instead of 3-2.
TEST(Renumber, NodesSwapRoundAndMembersFollow)
{
    CkyStruct s{kyNoFileInput};
    s.m_Nodes = {node(1, 10), node(2, 20), node(3, 30)};
    s.m_Members = {member(1, 1, 3)};
    set_new_numbers(s.m_Nodes, {{1, 3}, {2, 1}, {3, 2}});
    s.RenumberNodes();

    EXPECT_EQ(numbers(s.m_Nodes), (std::vector<int>{1, 2, 3}));
    // Node 1 now holds the former node 2, and so on round.
    EXPECT_EQ(s.m_Nodes[0].x, 20);
    EXPECT_EQ(s.m_Nodes[1].x, 30);
    EXPECT_EQ(s.m_Nodes[2].x, 10);
    // The ends stay in their places: start 1 becomes 3 and end 3 becomes 2, although the start
    // number is now the larger.
    EXPECT_EQ(s.m_Members[0].node1, 3);
    EXPECT_EQ(s.m_Members[0].node2, 2);

    // A second call without new values changes nothing.
    s.RenumberNodes();
    // If the ring were applied again, this 3 would become 2.
    EXPECT_EQ(s.m_Members[0].node1, 3);
    EXPECT_EQ(s.m_Nodes[0].x, 20);
}

// One record of every kind that refers to nodes 1 and 2 or to element 1; renumbered to 20, 10 and 7.
struct EveryReference {
    // The tests take a reference to this member, so the EveryReference object must outlive it.
    CkyStruct s{kyNoFileInput};

    EveryReference()
    {
        ClearLinksAndElements(s);
        SetOneCase(s);
        s.m_Nodes = {node(1, 0), node(2, 1), node(3, 2)};
        s.m_Members = {member(1, 1, 2), member(2, 2, 3)};
        s.m_Shell3s = {shell3(1, 1, 2, 3)};
        // The fourth corner repeats node 1, so the last slot holds a number that changes: 1
        // becomes 20. The brick below ends on node 2 for the same reason, and its node8 becomes
        // 10.
        s.m_Shell4s = {shell4(1, 1, 2, 3, 1)};
        s.m_Bricks = {brick(1, {1, 2, 3, 1, 1, 2, 3, 2})};
        s.m_Supports = {support(1, "111111"), support(2, "111111")};
        // These two records go into lists that read the number differently. In m_NodalSprings it
        // is a node, in m_LineSprings a member, in the shell spring lists a shell. Renumbering one
        // kind must therefore leave the other lists alone.
        kySpring spring(1), spring2(2);
        s.m_NodalSprings = {spring, spring2};
        s.m_LineSprings = {spring, spring2};
        s.m_Shell3Springs = {spring};
        s.m_Shell4Springs = {spring};
        s.m_CoupledSprings = {kyCoupledSpring(1), kyCoupledSpring(2)};
        // The flags sit at opposite ends, which tells the two releases apart once their numbers
        // have been swapped.
        s.m_Releases = {release(1, "000001", "000000"), release(2, "000000", "000001")};
        // The value repeats the node number, so a record that received the right number but the
        // wrong content shows up after sorting.
        s.m_Masses = {nodal(1, UX, 1.0), nodal(2, UX, 2.0)};
        // The diaphragm's own number is not a node number; its references are the four node
        // fields. The same holds for the constraint below.
        kyDiaphragm d(1);
        d.node1 = 1;
        d.node2 = 2;
        d.node3 = 3;
        d.node4 = 1;
        s.m_Diaphragms = {d};
        kyMultiDofConstraint c(1);
        c.node1 = 1;
        c.node2 = 2;
        s.m_MultiDofConstraints = {c};
        // Here the references are a plain list of node numbers inside the record. The selection
        // below has one such list for each kind.
        s.m_MasterSlaves = {kyMasterSlave{"100000", {1, 2}}};
        kyNamedSelection sel("Sel");
        sel.nodes = {1, 2};
        sel.members = {1, 2};
        sel.shell3s = {1};
        sel.shell4s = {1};
        sel.bricks = {1};
        s.m_NamedSelections = {sel};

        // A reference into m_CaseLoads: the case must exist by now, and the vector must not be
        // resized while c0 is in use.
        kyCaseLoad& c0 = s.m_CaseLoads[0];
        c0.ndLoads = {nodal(1, UY, 1.0), nodal(2, UY, 2.0)};
        c0.ptLoads = {kyPtLoad(1), kyPtLoad(2)};
        c0.lnLoads = {kyLnLoad(1), kyLnLoad(2)};
        c0.memberThermalLoads = {kyThermalLoad(1), kyThermalLoad(2)};
        c0.shell3Loads = {kyShellLoad(1)};
        c0.shell4Loads = {kyShellLoad(1)};
        c0.shell4ThermalLoads = {kyThermalLoad(1)};
        c0.brickThermalLoads = {kyThermalLoad(1)};
        kyAreaload a(1);
        a.node1 = 1;
        a.node2 = 2;
        a.node3 = 3;
        a.node4 = 99; // names no node: stays
        c0.areaLoads = {a};
    }
};

// Nodes 1 and 2 change their relative order (20 and 10) while node 3 stays. Lists keyed by node
// number therefore have to be sorted again, whereas references held in fields or plain lists are
// rewritten where they stand.
TEST(Renumber, EveryNodeReferenceFollowsAndListsStaySorted)
{
    EveryReference m;
    CkyStruct& s = m.s;
    set_new_numbers(s.m_Nodes, {{1, 20}, {2, 10}, {3, 3}});
    s.RenumberNodes();

    EXPECT_EQ(numbers(s.m_Nodes), (std::vector<int>{3, 10, 20}));
    EXPECT_EQ(s.m_Members[0].node1, 20);
    EXPECT_EQ(s.m_Members[0].node2, 10);
    EXPECT_EQ(s.m_Shell3s[0].node1, 20);
    EXPECT_EQ(s.m_Shell4s[0].node4, 20);
    EXPECT_EQ(s.m_Bricks[0].node8, 10);
    // Keyed records: re-keyed and back in order, each keeping its own content.
    EXPECT_EQ(numbers(s.m_Supports), (std::vector<int>{10, 20}));
    EXPECT_EQ(numbers(s.m_NodalSprings), (std::vector<int>{10, 20}));
    EXPECT_EQ(numbers(s.m_CoupledSprings), (std::vector<int>{10, 20}));
    EXPECT_EQ(numbers(s.m_Masses), (std::vector<int>{10, 20}));
    // The mass of former node 2 comes first now, since 10 sorts before 20, and it still has its
    // value 2.0.
    EXPECT_EQ(s.m_Masses[0].value, 2.0);
    const kyCaseLoad& c0 = s.m_CaseLoads[0];
    EXPECT_EQ(numbers(c0.ndLoads), (std::vector<int>{10, 20}));
    EXPECT_EQ(c0.ndLoads[0].value, 2.0);
    EXPECT_EQ(c0.areaLoads[0].node1, 20);
    EXPECT_EQ(c0.areaLoads[0].node2, 10);
    EXPECT_EQ(c0.areaLoads[0].node4, 99);
    EXPECT_EQ(s.m_Diaphragms[0].node1, 20);
    EXPECT_EQ(s.m_Diaphragms[0].node2, 10);
    EXPECT_EQ(s.m_MultiDofConstraints[0].node1, 20);
    EXPECT_EQ(s.m_MultiDofConstraints[0].node2, 10);
    // Translated item by item and not sorted: {1, 2} gives {20, 10}. The selection's node list
    // below behaves the same way.
    EXPECT_EQ(s.m_MasterSlaves[0].nodes, (std::vector<int>{20, 10}));
    EXPECT_EQ(s.m_NamedSelections[0].nodes, (std::vector<int>{20, 10}));
    // Element numbers are another kind's.
    EXPECT_EQ(numbers(s.m_LineSprings), (std::vector<int>{1, 2}));
}

// All four kinds start with a number 1, and each gets a different new one: member 2, shell3 7,
// shell4 8, brick 9. A reference translated with another kind's map would show the wrong number.
TEST(Renumber, EveryElementReferenceFollows)
{
    EveryReference m;
    CkyStruct& s = m.s;
    // A swap again, so records keyed by member have to be translated from their old numbers and
    // then re-sorted.
    set_new_numbers(s.m_Members, {{1, 2}, {2, 1}});
    set_new_numbers(s.m_Shell3s, {{1, 7}});
    set_new_numbers(s.m_Shell4s, {{1, 8}});
    set_new_numbers(s.m_Bricks, {{1, 9}});
    s.m_CaseLoads[0].ptLoads.push_back(kyPtLoad(99)); // names no member: stays
    s.RenumberBeams();
    // One call handles both shell kinds, each with its own numbering: three-node shell 1 becomes 7
    // and four-node shell 1 becomes 8.
    s.RenumberShells();
    s.RenumberBricks();

    EXPECT_EQ(s.m_Members[0].number, 1);
    EXPECT_EQ(s.m_Members[0].node1, 2); // the former member 2
    const kyCaseLoad& c0 = s.m_CaseLoads[0];
    // After a swap of 1 and 2 the sorted numbers read as before. That the content moved along is
    // shown by the release flags below.
    EXPECT_EQ(numbers(c0.ptLoads), (std::vector<int>{1, 2, 99}));
    EXPECT_EQ(numbers(c0.lnLoads), (std::vector<int>{1, 2}));
    EXPECT_EQ(numbers(c0.memberThermalLoads), (std::vector<int>{1, 2}));
    EXPECT_EQ(s.m_Releases[0].number, 1);
    EXPECT_EQ(s.m_Releases[0].end2_Flag, "000001"); // the release of the former member 2 went with it
    // The release of former member 1 now has number 2 and sits second, with its flag still at end
    // 1.
    EXPECT_EQ(s.m_Releases[1].end1_Flag, "000001");
    EXPECT_EQ(numbers(s.m_LineSprings), (std::vector<int>{1, 2}));
    EXPECT_EQ(numbers(s.m_Shell3s), (std::vector<int>{7}));
    EXPECT_EQ(numbers(s.m_Shell4s), (std::vector<int>{8}));
    EXPECT_EQ(numbers(s.m_Bricks), (std::vector<int>{9}));
    EXPECT_EQ(c0.shell3Loads[0].number, 7);
    EXPECT_EQ(c0.shell4Loads[0].number, 8);
    EXPECT_EQ(c0.shell4ThermalLoads[0].number, 8);
    EXPECT_EQ(c0.brickThermalLoads[0].number, 9);
    EXPECT_EQ(s.m_Shell3Springs[0].number, 7);
    EXPECT_EQ(s.m_Shell4Springs[0].number, 8);
    const kyNamedSelection& sel = s.m_NamedSelections[0];
    // A selection keeps its own order, so the swap is visible as {2, 1}.
    EXPECT_EQ(sel.members, (std::vector<int>{2, 1}));
    EXPECT_EQ(sel.shell3s, (std::vector<int>{7}));
    EXPECT_EQ(sel.shell4s, (std::vector<int>{8}));
    EXPECT_EQ(sel.bricks, (std::vector<int>{9}));
}

// The clash has to be found before anything is written. Nodes 1 and 2 both ask for 5, the call
// throws, and node numbers and member ends still read as they did.
TEST(Renumber, TwoRecordsGivenOneNumberAreRefusedAndNothingChanges)
{
    EveryReference m;
    CkyStruct& s = m.s;
    set_new_numbers(s.m_Nodes, {{1, 5}, {2, 5}, {3, 3}});
    EXPECT_EQ(thrown_by([&] { s.RenumberNodes(); }), "two nodes would be numbered 5");
    EXPECT_EQ(numbers(s.m_Nodes), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.m_Members[0].node1, 1);

    // Emptied explicitly, so the case does not depend on what a new model contains. Renumbering
    // empty lists must neither throw nor add records.
    CkyStruct empty{kyNoFileInput};
    empty.m_Nodes.clear();
    empty.m_Members.clear();
    empty.RenumberNodes();
    empty.RenumberBeams();
    EXPECT_TRUE(empty.m_Nodes.empty());
}

// A fixed portal carrying a slab, with a load, spring, release and constraint of every kind a static run
// reads; numbers chosen so that new numbers meet old ones.
std::unique_ptr<CkyStruct> loadedPortal()
{
    // Each call builds a separate, equal model. The comparison needs this: one copy is renumbered
    // and the other stays as the reference.
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    CkyStruct& s = *m;
    s.m_bInteractive = false;
    // 128-bit factorisation: the slab's weak drilling stiffness costs the 64-bit one digits that would hide
    // what is compared.
    s.m_nSolver = 1;
    ClearLinksAndElements(s);
    SetOneCase(s);
    s.m_Sections = {FrameSection(1, 10.0, 8.0, 100.0, 200.0)};
    s.m_Materials = {kyMat(1)};
    kyThick slab(1);
    slab.fThick = 6.0;
    s.m_Thicknesses = {slab};
    // Members 1 and 3 are the columns, from y = 0 to 120, and member 2 is the beam across their
    // tops. Members 4 and 5 run 60 out along z to nodes 6 and 5, and the slab 2-3-5-6 fills the
    // rectangle between them.
    s.m_Nodes = {node(1, 0, 0, 0),   node(2, 0, 120, 0),    node(3, 120, 120, 0),
                 node(4, 120, 0, 0), node(5, 120, 120, 60), node(6, 0, 120, 60)};
    s.m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 4, 3), member(4, 2, 6), member(5, 3, 5)};
    s.m_Shell4s = {shell4(1, 2, 3, 5, 6)};
    s.m_Supports = {support(1, "111111"), support(4, "111111")};
    s.m_Releases = {release(4, "000000", "000011")};
    kySpring nodalSpring(5), lineSpring(3), surfaceSpring(1);
    nodalSpring.K[UY] = 1.0e4;
    lineSpring.K[UX] = 50.0;
    surfaceSpring.K[UY] = 2.0;
    s.m_NodalSprings = {nodalSpring};
    s.m_LineSprings = {lineSpring};
    s.m_Shell4Springs = {surfaceSpring};
    // K holds the symmetric matrix as an upper triangle, row by row: the first row takes 0 to 5,
    // so Y Y is at 6. The block stays positive definite, as 1.0e4 * 1.0e4 exceeds 2.0e3 * 2.0e3.
    kyCoupledSpring coupled(6);
    coupled.K[0] = 1.0e4;  // X X
    coupled.K[1] = -2.0e3; // X Y
    coupled.K[6] = 1.0e4;  // Y Y
    s.m_CoupledSprings = {coupled};
    kyMultiDofConstraint c(1);
    c.node1 = 5;
    c.node2 = 6;
    c.dof1 = c.dof2 = UX;
    s.m_MultiDofConstraints = {c};

    kyCaseLoad& loads = s.m_CaseLoads[0];
    loads.ndLoads = {nodal(3, UX, 1000.0), nodal(6, UZ, -300.0)};
    kyPtLoad p(2);
    p.direction = UY;
    p.distance = 0.25;
    p.value = -500.0;
    loads.ptLoads = {p};
    loads.lnLoads = {uniform(1, 5.0)};
    kyThermalLoad t(5);
    t.temperature = 30.0;
    loads.memberThermalLoads = {t};
    kyShellLoad q(1);
    q.coordinate_type = 1;
    q.direction = UY;
    q.value = -0.5;
    loads.shell4Loads = {q};
    return m;
}

// Pairs records by translated number, not by position, because renumbering reorders the lists. The
// tolerance is 1e-9 of the largest magnitude in the whole set, so with a peak of 5 values may
// differ by 5e-9. Components that are merely rounding noise are thus not judged against
// themselves. If all values are zero the tolerance is zero too.
template <typename R, typename Values>
void expect_same_records(const std::vector<R>& before, const std::vector<R>& after, const std::map<int, int>& map,
                         Values values, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(before.size(), after.size());
    double scale = 0.0;
    for (const R& r : before)
        for (double v : values(r))
            scale = std::max(scale, std::fabs(v));
    for (const R& r : before) {
        // A number absent from the map is expected unchanged.
        const int to = map.count(r.number) ? map.at(r.number) : r.number;
        const auto it = std::find_if(after.begin(), after.end(), [&](const R& x) { return x.number == to; });
        ASSERT_NE(it, after.end()) << "record " << r.number << " as " << to;
        const std::vector<double> a = values(r), b = values(*it);
        for (std::size_t k = 0; k < a.size(); ++k)
            EXPECT_NEAR(a[k], b[k], 1e-9 * scale) << "record " << r.number << " value " << k;
    }
}

std::vector<double> six(const kyResult6Val& r)
{
    return {r.values, r.values + 6};
}

class RenumberedAnalysis : public kyRunTest {};

TEST_F(RenumberedAnalysis, GivesTheSameResultsRecordForRecord)
{
    auto before = loadedPortal();
    auto after = loadedPortal();
    // Nodes 2 and 3 trade places, 5 takes the number node 1 gives up, and 16, 11 and 40 are new.
    // The members run in reverse, so member 3 alone keeps its number.
    const std::map<int, int> nodes = {{1, 16}, {2, 3}, {3, 2}, {4, 11}, {5, 1}, {6, 40}};
    const std::map<int, int> members = {{1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 1}};
    const std::map<int, int> shells = {{1, 7}};
    set_new_numbers(after->m_Nodes, nodes);
    set_new_numbers(after->m_Members, members);
    set_new_numbers(after->m_Shell4s, shells);
    after->RenumberNodes();
    after->RenumberBeams();
    after->RenumberShells();

    // Results may be read only after both runs have reported 1.
    ASSERT_EQ(runStatic(*before), 1);
    ASSERT_EQ(runStatic(*after), 1);
    const kyCombResult& a = before->m_CombResults[0];
    const kyCombResult& b = after->m_CombResults[0];
    // Two empty lists would compare as equal, so this makes sure there is something to compare.
    ASSERT_FALSE(a.displacements.empty());
    expect_same_records(a.displacements, b.displacements, nodes, six, "displacements");
    expect_same_records(a.reactions, b.reactions, nodes, six, "reactions");
    expect_same_records(a.nodalSpringReactions, b.nodalSpringReactions, nodes, six, "nodal springs");
    expect_same_records(a.coupledSpringReactions, b.coupledSpringReactions, nodes, six, "coupled springs");
    expect_same_records(a.lineSpringReactions, b.lineSpringReactions, members, six, "line springs");
    expect_same_records(a.shell4SpringReactions, b.shell4SpringReactions, shells, six, "surface springs");
    // Forces and moments of both ends go into one list of twelve and therefore share one scale,
    // the largest magnitude among them.
    auto ends = [](const kyBmEndVMD& f) {
        const kyVMD& s = f.startForces;
        const kyVMD& e = f.endForces;
        return std::vector<double>{s.Fx, s.Fy, s.Fz, s.Mx, s.My, s.Mz, e.Fx, e.Fy, e.Fz, e.Mx, e.My, e.Mz};
    };
    expect_same_records(a.memberEndForces, b.memberEndForces, members, ends, "member end forces");
    // Flattens the rows, five plate values and three membrane values each, in a fixed order, so
    // that index k means the same value in both runs.
    auto plate = [](const kyShellStress& st) {
        std::vector<double> v;
        for (const auto& row : st.plate)
            v.insert(v.end(), row, row + 5);
        for (const auto& row : st.membrane)
            v.insert(v.end(), row, row + 3);
        return v;
    };
    expect_same_records(a.shell4Stresses, b.shell4Stresses, shells, plate, "shell stresses");
    // The constraint keeps its number; its nodes follow.
    ASSERT_EQ(b.constraintForces.size(), 1u);
    // The fixed 1e-12 keeps the tolerance above zero when the force itself is close to zero.
    EXPECT_NEAR(a.constraintForces[0].value1, b.constraintForces[0].value1,
                1e-9 * std::fabs(a.constraintForces[0].value1) + 1e-12);
}

} // namespace
