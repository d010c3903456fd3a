// The static run end to end on tiny models with closed-form answers, in the default pound-inch units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/fem/kyResultAgreement.h"
#include "testsupport/fem/kyRunHarness.h"
#include "testsupport/kyManualClock.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

// Shear modulus of an isotropic material: 2.9e7 / (2 * 1.3) is about 1.115e7. The closed forms
// below pair it with AS, the shear area, and not with A, so a tip load of 1000 on the cantilever
// adds P L / (G AS), about 0.0013 in, to the bending deflection.
constexpr double E = 2.9e7, NU = 0.3, G = E / (2.0 * (1.0 + NU));
constexpr double A = 10.0, AS = 8.0, I = 100.0, J = 200.0, ALPHA = 6.5e-6;
constexpr double L = 120.0;
// The order is a contract: these values index the six-value result rows, set load directions, and
// match the character positions in the support and release strings. The first three are
// translations, which expectEquilibrium relies on when it keeps only values below 3.
enum { UX, UY, UZ, RX, RY, RZ };

using Model = std::unique_ptr<CkyStruct>;

kyRels pinnedEnds(int memberNumber)
{
    // Releasing the last two positions frees both bending rotations at each end, so the bar works
    // as a truss member. Torsion stays connected on purpose: freed at both ends as well, the bar
    // could spin about its own axis and its condensation would fail, which a later test provokes.
    return release(memberNumber, "000011", "000011");
}

// One material and section, one load case "L1" and one combination "C1" of it; nodes and members added by
// the caller. Shear deformation off unless a case asks for it, so that the beam formulas are Euler's.
Model base(std::vector<kyNd> nodes, std::vector<kyBm> members, std::vector<kySupt> supports)
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_bInteractive = false;
    // With shear deformation on, each deflection would exceed the Euler formulas by the shear
    // term. The cases that need it switch it back on after calling this builder.
    m->m_bShearDeformation = 0;
    kyMat mat(1);
    mat.E = E;
    mat.Poisson = NU;
    // Zero density keeps self-weight out of the reactions. expectEquilibrium adds up nodal and
    // member loads but no weight, so a model with density needs its own check, as the
    // inactive-member test has.
    mat.Density = 0.0;
    mat.Alpha = ALPHA;
    m->m_Materials = {mat};
    m->m_Sections = {FrameSection(1, A, AS, I, J)};
    m->m_Nodes = std::move(nodes);
    m->m_Members = std::move(members);
    m->m_Supports = std::move(supports);
    // The load case has to exist before a builder calls loads(), which takes the first entry of
    // m_CaseLoads without checking for one.
    SetOneCase(*m);
    return m;
}

// Precondition: the model has at least one load case. The reference points into the vector, so
// adding or removing cases invalidates it.
kyCaseLoad& loads(CkyStruct& m)
{
    return m.m_CaseLoads[0];
}

// The tip is node 2 and free in all six directions. With P = -1000 the bending part of its
// deflection is P L^3 / (3 E I) = -1.728e9 / 8.7e9, about -0.199 in.
Model cantilever(double P, bool shear)
{
    Model m = base({node(1, 0), node(2, L)}, {member(1, 1, 2)}, {support(1, "111111")});
    m->m_bShearDeformation = shear;
    loads(*m).ndLoads = {nodal(2, UY, P)};
    return m;
}

// The flags hold a freedom where the character is 1. "111100" is a pin that also stops torsion,
// "011100" is the same pin free to slide along X, and "010000" is a bare prop in Y. At least one
// end must hold X and torsion, or the beam is a mechanism.
Model beamUnderUniformLoad(const char* flags1, const char* flags2, double w)
{
    Model m = base({node(1, 0), node(2, L)}, {member(1, 1, 2)}, {support(1, flags1), support(2, flags2)});
    loads(*m).lnLoads = {uniform(1, w)};
    return m;
}

// The same span in two members, so that node 2 lies at mid-span; the far support is on node 3.
Model beamWithMidNode(const char* flags1, const char* flags3, double w)
{
    // A node at mid-span lets the deflection there be read as a solved displacement, whereas the
    // one-member span gets it from the member diagram. Both halves need the line load to make up
    // the same uniform load.
    Model m = base({node(1, 0), node(2, L / 2), node(3, L)}, {member(1, 1, 2), member(2, 2, 3)},
                   {support(1, flags1), support(3, flags3)});
    loads(*m).lnLoads = {uniform(1, w), uniform(2, w)};
    return m;
}

Model axialBar(double P)
{
    Model m = base({node(1, 0), node(2, L)}, {member(1, 1, 2)}, {support(1, "111111")});
    loads(*m).ndLoads = {nodal(2, UX, P)};
    return m;
}

// Both ends are fully held, so the bar cannot lengthen and the whole thermal strain becomes
// compression: E A ALPHA dT = 2.9e8 * 6.5e-6 * 50 = 94250 for a rise of 50 degrees.
Model thermalBar(double dT)
{
    Model m = base({node(1, 0), node(2, L)}, {member(1, 1, 2)}, {support(1, "111111"), support(2, "111111")});
    kyThermalLoad t(1);
    t.temperature = dT;
    loads(*m).memberThermalLoads = {t};
    return m;
}

// Spring and bar both resist the movement of node 2 and so share the load by stiffness. With k =
// 1e6 and E A / L about 2.417e6, a load of 5000 puts about 3537 in the bar and the rest in the
// spring.
Model barWithSpring(double P, double k)
{
    Model m = axialBar(P);
    kySpring s(2);
    s.K[UX] = k;
    m->m_NodalSprings = {s};
    return m;
}

// The model carries no load; the movement d of the held node 2 is what strains the bar.
// Equilibrium is then between the two support reactions alone, about 24167 each way for d = 0.01.
Model imposedDisplacement(double d)
{
    return base({node(1, 0), node(2, L)}, {member(1, 1, 2)}, {support(1, "111111"), support(2, "111111", UX, d)});
}

// Two parallel cantilever bars whose tips are tied by u2 = 2 u4; the load acts on node 2.
Model constrainedBars(double P)
{
    // Since u4 is half of u2, the second bar adds a quarter of its stiffness to the first: P = (1
    // + 1/4) (E A / L) u2. That gives u2 = 0.8 P L / (E A) and u4 = 0.4 P L / (E A), the values
    // the case table expects.
    Model m = base({node(1, 0), node(2, L), node(3, 0, 60), node(4, L, 60)}, {member(1, 1, 2), member(2, 3, 4)},
                   {support(1, "111111"), support(3, "111111")});
    kyMultiDofConstraint c(1);
    c.node1 = 2;
    c.dof1 = UX;
    c.node2 = 4;
    c.dof2 = UX;
    c.factor1 = 1.0;
    c.factor2 = 2.0;
    m->m_MultiDofConstraints = {c};
    loads(*m).ndLoads = {nodal(2, UX, P)};
    return m;
}

// Two pin-ended bars at 45 degrees meeting at node 3, which carries P downwards.
Model releasedTruss(double P)
{
    // Node 3 may move in X and Y only. Its rotations must be held by a support because the pinned
    // bar ends give it no bending stiffness, and without that the solver would meet a free
    // rotation.
    Model m = base({node(1, 0), node(2, 2 * L), node(3, L, L)}, {member(1, 1, 3), member(2, 2, 3)},
                   {support(1, "111111"), support(2, "111111"), support(3, "001111")});
    m->m_Releases = {pinnedEnds(1), pinnedEnds(2)};
    loads(*m).ndLoads = {nodal(3, UY, P)};
    return m;
}

// A fixed-base portal 120 by 120 with two tension-only diagonals, pushed sideways at its top left node.
Model xBracedPortal(double H)
{
    // Member 4 runs from the lower left to the upper right corner and member 5 from the lower
    // right to the upper left. A push to the right therefore stretches 4 and shortens 5, and a
    // push to the left does the reverse. The tests refer to both numbers, so the member order
    // matters.
    Model m = base({node(1, 0, 0), node(2, L, 0), node(3, L, L), node(4, 0, L)},
                   {member(1, 1, 4), member(2, 2, 3), member(3, 4, 3), member(4, 1, 3), member(5, 2, 4)},
                   {support(1, "111111"), support(2, "111111")});
    // Indices 3 and 4 are members 4 and 5. The flag makes the run iterate even though the
    // combination itself has no P-delta flag.
    m->m_Members[3].nonlinear = 1;
    m->m_Members[4].nonlinear = 1;
    m->m_Releases = {pinnedEnds(4), pinnedEnds(5)};
    loads(*m).ndLoads = {nodal(4, UX, H)};
    return m;
}

// A cantilever column of `segments` members along X under axial P (negative: compression) and lateral H.
Model pDeltaColumn(int segments, double length, double P, double H)
{
    // Node numbers run from 1 at the fixed base to segments + 1 at the tip, so ten segments put
    // the tip at node 11, the number the tests read. Finer division brings the P-delta result
    // closer to the closed form for a continuous column.
    std::vector<kyNd> nodes;
    std::vector<kyBm> members;
    for (int k = 0; k <= segments; ++k)
        nodes.push_back(node(k + 1, length * k / segments));
    for (int k = 1; k <= segments; ++k)
        members.push_back(member(k, k, k + 1));
    Model m = base(nodes, members, {support(1, "111111")});
    loads(*m).ndLoads = {nodal(segments + 1, UX, P), nodal(segments + 1, UY, H)};
    // The flag is on the combination and not on the members, so a second combination of the same
    // load case can still be solved linearly in the same run.
    m->m_LoadCombs[0].pDelta = 1;
    return m;
}

// Looks rows up by node number, not by position, since a result list need not hold a row for every
// node. The pointer is into the caller's vector and ends with it.
const kyResult6Val* find(const std::vector<kyResult6Val>& v, int number)
{
    auto it = std::find_if(v.begin(), v.end(), [number](const kyResult6Val& r) { return r.number == number; });
    return it == v.end() ? nullptr : &*it;
}

double displacement(const CkyStruct& m, int nodeNumber, int dof, int comb = 0)
{
    const kyResult6Val* r = find(m.m_CombResults.at(comb).displacements, nodeNumber);
    // A missing row gives NAN, not zero. NAN fails every EXPECT_NEAR, so a result that was never
    // written cannot pass as an expected zero.
    return r ? r->values[dof] : NAN;
}

double reaction(const CkyStruct& m, int nodeNumber, int dof, int comb = 0)
{
    const kyResult6Val* r = find(m.m_CombResults.at(comb).reactions, nodeNumber);
    return r ? r->values[dof] : NAN;
}

// Axial force, positive in tension, from the forces the member's ends exert on the nodes.
double tension(const CkyStruct& m, int memberIndex, int comb = 0)
{
    // memberIndex is a position in the result list, one less than the member number in these
    // models. Fx is along the member's own axis, so inclined bars need no projection; a start
    // value of -5000 and an end value of 5000 give a tension of 5000.
    const kyBmEndVMD& f = m.m_CombResults.at(comb).memberEndForces.at(memberIndex);
    return (f.endForces.Fx - f.startForces.Fx) / 2.0;
}

const kyVMD* station(const CkyStruct& m, int memberIndex, double x)
{
    // Station positions are fractions of the member length, so 0.5 is mid-span whatever the
    // length. The small tolerance allows for rounding in the stored position, and a null result
    // means that the diagram has no station there.
    for (const kyVMD& s : m.m_CombResults.at(0).memberDiagrams.at(memberIndex).stations)
        if (std::fabs(s.position - x) < 1e-9)
            return &s;
    return nullptr;
}

// Sum of the applied nodal and member loads plus every reaction, constraint and spring force, per global
// translation; zero when the solution is in equilibrium. Members lie in the X-Y plane with local y in it.
void expectEquilibrium(const CkyStruct& m, int comb = 0)
{
    // scale keeps the largest single force met, so that the final tolerance is relative to the
    // size of the problem. Without it one fixed limit would have to suit both a load of 100 and a
    // thermal force near 94250.
    double sum[3] = {}, scale = 0.0;
    auto add = [&](int dof, double v) {
        // Rotational freedoms are dropped: moments would need lever arms about a common point, and
        // this check covers force balance only.
        if (dof < 3) {
            sum[dof] += v;
            scale = std::max(scale, std::fabs(v));
        }
    };
    const kyLoadComb& c = m.m_LoadCombs[comb];
    for (const kyLoadCombItem& item : c.items) {
        // The case's position in m_LoadCases also selects its entry in m_CaseLoads, so the two
        // lists must stay parallel. The label must exist, as must the member and node numbers
        // looked up below, because the found iterators are used directly.
        const auto lc = std::find_if(m.m_LoadCases.begin(), m.m_LoadCases.end(),
                                     [&](const kyLoadCase& x) { return x.label == item.caseLabel; });
        const kyCaseLoad& cl = m.m_CaseLoads[lc - m.m_LoadCases.begin()];
        for (const kyNdLoad& l : cl.ndLoads)
            add(l.direction, item.factor * l.value);
        for (const kyLnLoad& l : cl.lnLoads) {
            const kyBm& b = *std::find_if(m.m_Members.begin(), m.m_Members.end(),
                                          [&](const kyBm& x) { return x.number == l.number; });
            const kyNd& n1 =
                *std::find_if(m.m_Nodes.begin(), m.m_Nodes.end(), [&](const kyNd& x) { return x.number == b.node1; });
            const kyNd& n2 =
                *std::find_if(m.m_Nodes.begin(), m.m_Nodes.end(), [&](const kyNd& x) { return x.number == b.node2; });
            const double dx = n2.x - n1.x, dy = n2.y - n1.y, len = std::hypot(dx, dy);
            // The load acts along local y, which is the member's direction turned by 90 degrees:
            // (-dy, dx) / len. For a member along X with w = -10 and length 120 this adds -1200 in
            // Y; a member going up along Y would get its load in X instead.
            const double total = item.factor * l.value1 * len; // uniform over the member
            add(UX, -total * dy / len);
            add(UY, total * dx / len);
        }
    }
    const kyCombResult& r = m.m_CombResults[comb];
    for (const auto* v : {&r.reactions, &r.nodalSpringReactions})
        for (const kyResult6Val& x : *v)
            for (int k = 0; k < 3; ++k)
                add(k, x.values[k]);
    // Constraint forces act on the nodes and do not cancel when the factors differ. In the tied
    // bars with P = 5000 they are -1000 on node 2 and 2000 on node 4, and with reactions totalling
    // -6000 the sum is zero.
    for (const kyMultiDofConstraintForce& f : r.constraintForces) {
        add(f.dof1, f.value1);
        add(f.dof2, f.value2);
    }
    // If no force was found, zero sums would satisfy a zero tolerance and the check would prove
    // nothing. The assertion makes that a failure.
    ASSERT_GT(scale, 0.0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(sum[k], 0.0, 1e-9 * scale) << "direction " << k;
}

class ExecuteStatic : public kyRunTest {
protected:
    // Runs the model with the solver window attached and its log open; the log text in `log`.
    int run(CkyStruct& m, std::string* log = nullptr) { return runStatic(m, log); }
};

// Names where the loop in the test reads the computed value. Disp and Reaction use a node number
// and a freedom; the others use a member index and ignore the freedom.
enum class What { Disp, Reaction, Tension, MidMoment, MidDeflection };
struct Expect {
    What what;
    int number; // node, or member index for Tension and the diagrams
    int dof;
    double value;
    double tol = 1e-4; // relative
};
struct ClosedFormCase {
    const char* name;
    // The model is built inside the loop, once for its own case, because a run writes its results
    // into the model.
    std::function<Model()> build;
    std::vector<Expect> expects;
};

TEST_F(ExecuteStatic, ClosedFormCasesAndEquilibrium)
{
    const double P = -1000.0, w = -10.0, Pax = 5000.0, dT = 50.0, k = 1.0e6, d = 0.01;
    const double EI = E * I, EA = E * A, kBar = EA / L;
    // Reactions oppose the loads, hence the leading minus signs. For example, w = -10 on the
    // propped cantilever gives 450 at the prop and 750 at the fixed end, together the 1200
    // applied. The moments 3 w L^2 / 24 and w L^2 / 24 of the pinned and the fixed beam are 18000
    // and 6000 in size.
    const ClosedFormCase cases[] = {
        {"cantilever tip load with shear deformation",
         [&] { return cantilever(P, true); },
         {{What::Disp, 2, UY, P * L * L * L / (3 * EI) + P * L / (G * AS)},
          {What::Disp, 2, RZ, P * L * L / (2 * EI)},
          {What::Reaction, 1, UY, -P},
          {What::Reaction, 1, RZ, -P * L}}},
        {"propped cantilever under uniform load",
         [&] { return beamUnderUniformLoad("111111", "010000", w); },
         {{What::Reaction, 2, UY, -3 * w * L / 8},
          {What::Reaction, 1, UY, -5 * w * L / 8},
          {What::Reaction, 1, RZ, -w * L * L / 8}}},
        {"fixed-fixed beam under uniform load",
         [&] { return beamUnderUniformLoad("111111", "111111", w); },
         {{What::Reaction, 1, RZ, -w * L * L / 12},
          {What::Reaction, 2, RZ, w * L * L / 12},
          {What::Reaction, 2, UY, -w * L / 2},
          {What::MidMoment, 0, 0, w * L * L / 24}}},
        {"fixed-fixed beam, node at mid-span",
         [&] { return beamWithMidNode("111111", "111111", w); },
         {{What::Disp, 2, UY, w * std::pow(L, 4) / (384 * EI)}, {What::Disp, 2, RZ, 0.0}}},
        {"simply supported beam under uniform load",
         [&] { return beamUnderUniformLoad("111100", "011100", w); },
         {{What::MidMoment, 0, 0, w * L * L / 8},
          {What::MidDeflection, 0, 0, 5 * w * std::pow(L, 4) / (384 * EI), 1e-6},
          {What::Reaction, 1, UY, -w * L / 2},
          {What::Disp, 1, RZ, w * L * L * L / (24 * EI)}}},
        {"simply supported beam, node at mid-span",
         [&] { return beamWithMidNode("111100", "011100", w); },
         {{What::Disp, 2, UY, 5 * w * std::pow(L, 4) / (384 * EI)}, {What::Reaction, 3, UY, -w * L / 2}}},
        {"axial bar", [&] { return axialBar(Pax); }, {{What::Disp, 2, UX, Pax * L / EA}, {What::Tension, 0, 0, Pax}}},
        {"restrained thermal bar",
         [&] { return thermalBar(dT); },
         {{What::Tension, 0, 0, -EA * ALPHA * dT}, {What::Reaction, 1, UX, EA * ALPHA * dT}}},
        {"nodal spring beside a bar",
         [&] { return barWithSpring(Pax, k); },
         {{What::Disp, 2, UX, Pax / (k + kBar)}, {What::Tension, 0, 0, Pax * kBar / (k + kBar)}}},
        {"imposed displacement",
         [&] { return imposedDisplacement(d); },
         {{What::Disp, 2, UX, d}, {What::Tension, 0, 0, EA * d / L}, {What::Reaction, 1, UX, -EA * d / L}}},
        {"constraint u2 = 2 u4",
         [&] { return constrainedBars(Pax); },
         {{What::Disp, 2, UX, 0.8 * Pax / kBar}, {What::Disp, 4, UX, 0.4 * Pax / kBar}}},
        {"released truss",
         [&] { return releasedTruss(P); },
         {{What::Tension, 0, 0, P / std::sqrt(2.0)},
          {What::Tension, 1, 0, P / std::sqrt(2.0)},
          {What::Reaction, 1, UX, -P / 2},
          {What::Reaction, 1, UY, -P / 2},
          {What::Reaction, 2, UX, P / 2}}},
    };
    for (const ClosedFormCase& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = c.build();
        ASSERT_EQ(run(*m), 1);
        EXPECT_EQ(lastRow().status, "Completed");
        for (const Expect& e : c.expects) {
            double got = NAN;
            switch (e.what) {
            case What::Disp:
                got = displacement(*m, e.number, e.dof);
                break;
            case What::Reaction:
                got = reaction(*m, e.number, e.dof);
                break;
            case What::Tension:
                got = tension(*m, e.number);
                break;
            case What::MidMoment: {
                const kyVMD* s = station(*m, e.number, 0.5);
                ASSERT_NE(s, nullptr);
                got = s->Mz;
                // The diagram's sign convention is its own; the size is what the formula fixes.
                EXPECT_NEAR(std::fabs(got), std::fabs(e.value), 1e-4 * std::fabs(e.value));
                // Leaves the switch and moves on to the next expectation, so the signed comparison
                // after the switch is not applied to moments.
                continue;
            }
            case What::MidDeflection: {
                const kyVMD* s = station(*m, e.number, 0.5);
                ASSERT_NE(s, nullptr);
                got = s->Dy;
                break;
            }
            }
            // A purely relative tolerance is zero when the expected value is zero, as for the
            // mid-span rotation of the symmetric beam. The floor of 1e-12 leaves room for rounding
            // there.
            const double tol = std::max(e.tol * std::fabs(e.value), 1e-12);
            EXPECT_NEAR(got, e.value, tol) << "check " << &e - c.expects.data();
        }
        // The closed forms check chosen values; this adds the balance of the whole model, so a
        // wrong reaction that no expectation names is still caught.
        expectEquilibrium(*m);
    }
}

TEST_F(ExecuteStatic, LinearCombinationsShareOneFactorizationAndReportTheProtocol)
{
    Model m = cantilever(-1000.0, false);
    kyLoadComb twice("C2");
    twice.items = {kyLoadCombItem("L1", 2.0)};
    m->m_LoadCombs.push_back(twice);
    // The combination list has just been extended directly, so the model has to be notified before
    // the run. The other tests that add combinations keep to the same order.
    m->OnAddMoreLoadCombination();
    // The host makes time pass at these rows, so the durations are exact. One factorization of 3
    // seconds and two substitutions of 2.5 make the 8 seconds expected below; a second
    // factorization would make it 11.
    m_Host.secondsAt = {{"FACTORIZATION", 3.0}, {"REDUCTION AND BACK-SUBSTITUTION", 2.5}};
    std::string log;
    ASSERT_EQ(run(*m, &log), 1);

    EXPECT_NEAR(displacement(*m, 2, UY, 1), 2.0 * displacement(*m, 2, UY, 0), 1e-12);
    expectEquilibrium(*m, 1);
    // Both combinations have the same stiffness and differ only in their load vector, so a single
    // factorization must serve them.
    EXPECT_EQ(std::count_if(m_Host.rows.begin(), m_Host.rows.end(),
                            [](const kyRecordingHost::Row& r) { return r.message == "FACTORIZATION"; }),
              1);
    // The rows of the protocol, in their order.
    const std::vector<kyRecordingHost::Row> order = {
        {"FINISHED CHECKING INPUT", "OK"}, {"PROCESS LINEAR LOAD COMBINATIONS", ""},
        {std::string(128, '-'), ""},       {"FACTORIZATION", "OK"},
        {"LOAD COMBINATION 1: C1", "..."}, {"REDUCTION AND BACK-SUBSTITUTION", "OK"},
        {"LOAD COMBINATION 2: C2", "..."}, {"REDUCTION AND BACK-SUBSTITUTION", "OK"},
    };
    // Each search starts from the row found before it, which is what enforces the order while
    // allowing other rows in between. The matched row is not skipped, so two equal entries next to
    // each other in the list would match the same row.
    auto it = m_Host.rows.begin();
    for (const auto& want : order) {
        it = std::find_if(it, m_Host.rows.end(), [&](const kyRecordingHost::Row& r) {
            return r.message == want.message && r.status == want.status;
        });
        ASSERT_NE(it, m_Host.rows.end()) << want.message;
    }
    EXPECT_EQ(lastRow().message, "total time spent on analysis 8 seconds");
    EXPECT_EQ(lastRow().status, "Completed");
    EXPECT_NE(log.find("\nSolving...\n"), std::string::npos);
    EXPECT_NE(log.find("PROCESS LINEAR LOAD COMBINATIONS;  \n"), std::string::npos);
    EXPECT_NE(log.find("time spent on FACTORIZATION = 3 seconds"), std::string::npos);
    // A step of 2.5 seconds is logged as the whole number 2, while the total above is taken from
    // the unrounded times.
    EXPECT_NE(log.find("time spent on reduction and back-substitution = 2 seconds"), std::string::npos);
    EXPECT_EQ(log.find("NONLINEAR"), std::string::npos);
}

TEST_F(ExecuteStatic, PDeltaCantileverColumnMatchesTheAmplifiedClosedForm)
{
    const double length = 240.0, P = 30000.0, H = 100.0; // P about a quarter of the buckling load
    Model m = pDeltaColumn(10, length, -P, H);
    std::string log;
    ASSERT_EQ(run(*m, &log), 1);

    const double kk = std::sqrt(P / (E * I));
    // Tip deflection of a fixed-free column under axial P and lateral H. Here kk * length is about
    // 0.772 and the result about 0.209 in, against 0.159 without the axial force, an amplification
    // of about 1.31.
    const double exact = H * (std::tan(kk * length) - kk * length) / (P * kk);
    EXPECT_GT(exact, 1.2 * H * std::pow(length, 3) / (3 * E * I)); // the effect is not small
    EXPECT_NEAR(displacement(*m, 11, UY), exact, 0.005 * exact);
    expectEquilibrium(*m);

    // Only P-delta combinations and no nonlinear members: no linear section and no empty row before it.
    EXPECT_FALSE(hasRow("PROCESS LINEAR LOAD COMBINATIONS", ""));
    const auto nl = std::find_if(m_Host.rows.begin(), m_Host.rows.end(), [](const kyRecordingHost::Row& r) {
        return r.message == "PROCESS NONLINEAR LOAD COMBINATIONS";
    });
    ASSERT_NE(nl, m_Host.rows.end());
    EXPECT_NE((nl - 1)->message, "");
    EXPECT_TRUE(hasRow("************ Iteration 2 ************", "..."));
    EXPECT_TRUE(hasRowStarting("Final P-Delta axial force tolerance between iterations = ", "OK"));
    EXPECT_EQ(lastRow().status, "Completed");
    EXPECT_NE(log.find("PROCESS NONLINEAR LOAD COMBINATIONS;  \n"), std::string::npos);
    EXPECT_NE(log.find("LOAD COMBINATION 1: C1;  ...\n"), std::string::npos);
}

TEST_F(ExecuteStatic, LinearAndPDeltaCombinationsInOneRun)
{
    const double length = 240.0, P = 30000.0, H = 100.0;
    Model m = pDeltaColumn(10, length, -P, H);
    kyLoadComb linear("LIN");
    linear.items = {kyLoadCombItem("L1", 1.0)};
    // Inserting at the front makes the linear combination index 0 and moves C1 to index 1, which
    // the log counts as combination 2. The nonlinear work must still leave the results of the
    // linear combination at the first-order value.
    m->m_LoadCombs.insert(m->m_LoadCombs.begin(), linear);
    m->OnAddMoreLoadCombination();
    ASSERT_EQ(run(*m), 1);

    const double firstOrder = H * std::pow(length, 3) / (3 * E * I);
    EXPECT_NEAR(displacement(*m, 11, UY, 0), firstOrder, 1e-4 * firstOrder);
    EXPECT_GT(displacement(*m, 11, UY, 1), 1.2 * firstOrder);
    const auto nl = std::find_if(m_Host.rows.begin(), m_Host.rows.end(), [](const kyRecordingHost::Row& r) {
        return r.message == "PROCESS NONLINEAR LOAD COMBINATIONS";
    });
    ASSERT_NE(nl, m_Host.rows.end());
    // With a linear section before it, the nonlinear section is set off by an empty row. The
    // P-delta-only run above expects no such row.
    EXPECT_EQ((nl - 1)->message, "");
    EXPECT_TRUE(hasRow("LOAD COMBINATION 2: C1", "..."));
    EXPECT_EQ(lastRow().status, "Completed");
}

TEST_F(ExecuteStatic, NonlinearCombinationWithoutLoadStopsAfterOneSolution)
{
    Model m = pDeltaColumn(10, 240.0, -30000.0, 100.0);
    // Both the axial and the lateral load go, while the combination keeps its P-delta flag. With
    // nothing to amplify, the run must stop after the first iteration and still count as
    // completed.
    loads(*m).ndLoads.clear();
    ASSERT_EQ(run(*m), 1);
    EXPECT_TRUE(hasRow("Zero load vector", "WARNING"));
    EXPECT_TRUE(hasRow("************ Iteration 1 ************", "..."));
    EXPECT_FALSE(hasRow("************ Iteration 2 ************", "..."));
    EXPECT_EQ(displacement(*m, 11, UY), 0.0);
    EXPECT_EQ(lastRow().status, "Completed");
}

TEST_F(ExecuteStatic, TensionOnlyBraceDropsTheCompressedDiagonal)
{
    struct Case {
        const char* name;
        double H;
        int dropped; // member number
    };
    for (const Case& c : {Case{"pushed right", 1000.0, 5}, Case{"pushed left", -1000.0, 4}}) {
        SCOPED_TRACE(c.name);
        // The recording host lives as long as the test, so rows of the previous case would
        // otherwise satisfy the checks of this one.
        m_Host.rows.clear();
        Model m = xBracedPortal(c.H);
        std::string log;
        ASSERT_EQ(run(*m, &log), 1);
        // The stiffness step's "OK" overwrites the row in the window; the log keeps it.
        EXPECT_NE(log.find(kyFormat("Member %d is ignored due to tension or compression only characteristics;  ...\n",
                                    c.dropped)),
                  std::string::npos);
        const int kept = c.dropped == 5 ? 4 : 5;
        // Exact zero is right here: a member that was left out must have no force, not merely a
        // small one.
        EXPECT_EQ(tension(*m, c.dropped - 1), 0.0);
        EXPECT_GT(tension(*m, kept - 1), 0.0);
        EXPECT_EQ(lastRow().status, "Completed");
        expectEquilibrium(*m);

        // The same portal without the dropped diagonal, solved linearly, is the answer.
        Model ref = xBracedPortal(c.H);
        // After the erase the remaining diagonal sits at index 3 in either case: removing member 5
        // leaves 4 in place, and removing member 4 moves 5 down into its slot. The next line
        // depends on this.
        ref->m_Members.erase(ref->m_Members.begin() + (c.dropped - 1));
        ref->m_Members[3].nonlinear = 0;
        // The release list is replaced so that it names only the diagonal that is still in the
        // model.
        ref->m_Releases = {pinnedEnds(kept)};
        ASSERT_EQ(run(*ref), 1);
        for (int n = 3; n <= 4; ++n)
            EXPECT_NEAR(displacement(*m, n, UX), displacement(*ref, n, UX),
                        1e-4 * std::fabs(displacement(*ref, n, UX)));
    }
}

TEST_F(ExecuteStatic, NonlinearCombinationThatDoesNotSettleIsNeverReportedCompleted)
{
    struct Case {
        const char* name;
        std::function<Model()> build;
        unsigned limit; // as the user set it
    };
    const Case cases[] = {
        {"P-delta with one iteration allowed",
         [] {
             Model m = pDeltaColumn(10, 240.0, -30000.0, 100.0);
             m->m_nMaxIterations = 1;
             return m;
         },
         1},
        {"brace still changing at the limit",
         [] {
             Model m = xBracedPortal(1000.0);
             m->m_nMaxIterations = 2;
             return m;
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Host.rows.clear();
        Model m = c.build();
        std::string log;
        // Reaching the iteration limit is not a failure of the run: it returns 1 and keeps the
        // last results. The doubt is carried by the rows and by the last status, so a caller that
        // looks at the return value alone would miss it.
        ASSERT_EQ(run(*m, &log), 1);
        EXPECT_TRUE(hasRow("Nonlinear analysis stopped at maximum iterations", "NOT SURE"));
        EXPECT_TRUE(hasRow("LOAD COMBINATION 1: C1 did not converge", "NOT SURE"));
        EXPECT_NE(lastRow().status, "Completed");
        EXPECT_NE(log.find("Nonlinear analysis stopped at maximum iterations"), std::string::npos);
        EXPECT_NE(log.find("LOAD COMBINATION 1: C1 did not converge"), std::string::npos);
        EXPECT_FALSE(m->m_CombResults[0].displacements.empty()); // kept, but flagged
        EXPECT_EQ(m->m_nMaxIterations, c.limit);                 // the user's setting comes back
    }
}

TEST_F(ExecuteStatic, PDeltaBeyondBucklingIsWarnedOnceAndNotReportedCompleted)
{
    // Buckling load of a fixed-free column, about 124000 here. One and a half times that puts the
    // column clearly past it, so the result does not hang on the small error of the ten-member
    // model.
    const double length = 240.0, Pcr = M_PI * M_PI * E * I / (4 * length * length);
    Model m = pDeltaColumn(10, length, -1.5 * Pcr, 100.0);
    ASSERT_EQ(run(*m), 1);
    const char* warning = "structure buckled or excessive p-delta effect, check the results with caution.";
    // The count covers the rows of the whole run, so a warning repeated in a later iteration or
    // step would fail the test.
    EXPECT_EQ(std::count_if(m_Host.rows.begin(), m_Host.rows.end(),
                            [&](const kyRecordingHost::Row& r) { return r.message == warning; }),
              1);
    EXPECT_TRUE(hasRow("FACTORIZATION", "WARNING"));
    EXPECT_NE(lastRow().status, "Completed");
}

TEST_F(ExecuteStatic, NonlinearCombinationWithAnElementErrorIsClearedAndReported)
{
    // Torsion released at both ends leaves the diagonal free to spin: the member's condensation fails.
    Model m = xBracedPortal(1000.0);
    // Entry 0 is the release of member 4, the diagonal that a push to the right stretches and that
    // therefore stays in the model. Both ends need the torsion release, since one connected end is
    // enough to stop the spin.
    m->m_Releases[0].end1_Flag = "000111";
    m->m_Releases[0].end2_Flag = "000111";
    std::string log;
    // An element error in one nonlinear combination does not end the run, which still returns 1.
    // The combination's results are emptied so that partial values cannot be taken for a solution,
    // and the last row carries the failure.
    ASSERT_EQ(run(*m, &log), 1);
    EXPECT_TRUE(hasRowStarting("Error in solving load combination 1\n", "..."));
    EXPECT_TRUE(hasRow("LOAD COMBINATION 1: C1 was not solved", "NOT OK"));
    EXPECT_EQ(lastRow().status, "NOT OK");
    EXPECT_TRUE(m->m_CombResults[0].displacements.empty());
    EXPECT_NE(log.find("Error in solving load combination 1"), std::string::npos);
    EXPECT_NE(log.find("LOAD COMBINATION 1: C1 was not solved"), std::string::npos);
}

TEST_F(ExecuteStatic, FailedDesignCombinationIsLeftOutOfTheDesignEnvelope)
{
    // A cantilever whose tip rests on a tension-only bar with next to no shear area. Without axial force the
    // bar is a truss; pulled, it is condensed as a beam at the second iteration, and its released end rotations
    // are then a mechanism, so that combination fails. Pushed, it drops out and the cantilever alone is solved.
    const double P = -1000.0;
    auto build = [&](bool failedFirst) {
        Model m = base({node(1, 0), node(2, L), node(3, L, -L)}, {member(1, 1, 2), member(2, 2, 3)},
                       {support(1, "111111"), support(3, "111111")});
        m->m_bShearDeformation = 1;
        kySect bar = m->m_Sections[0];
        bar.number = 2;
        bar.Ay = bar.Az = 1e-12;
        m->m_Sections.push_back(bar);
        m->m_Members[1].sect = 2;
        m->m_Members[1].nonlinear = 1;
        kyRels r(2);
        // Torsion is released at the second end only, so the bar cannot spin. This keeps the
        // failure to the bending mechanism described above.
        r.end1_Flag = "000011";
        r.end2_Flag = "000111";
        m->m_Releases = {r};
        loads(*m).ndLoads = {nodal(2, UY, P)};
        kyLoadComb pull = m->m_LoadCombs[0];
        pull.label = "PULL";
        // The factor -1 turns the downward tip load into an upward one, which stretches the bar
        // below the tip. The unchanged combination pushes down, compresses the bar and so loses
        // it.
        pull.items = {kyLoadCombItem("L1", -1.0)};
        m->m_LoadCombs[0].label = "PUSH";
        // Both positions are tried because the envelope must not depend on whether the unsolved
        // combination comes before or after the solved one, for instance by taking its starting
        // values from the first.
        m->m_LoadCombs.insert(failedFirst ? m->m_LoadCombs.begin() : m->m_LoadCombs.end(), pull);
        m->OnAddMoreLoadCombination();
        // Both combinations are flagged, so the failed one is left out because it has no solution
        // and not because it was not selected.
        for (kyLoadComb& c : m->m_LoadCombs)
            c.concreteDesign = 1;
        return m;
    };
    for (const bool failedFirst : {true, false}) {
        SCOPED_TRACE(failedFirst ? "failed combination first" : "failed combination last");
        m_Host.rows.clear();
        Model m = build(failedFirst);
        const int failed = failedFirst ? 0 : 1, solved = 1 - failed;
        std::string log;
        ASSERT_EQ(run(*m, &log), 1);
        const std::string title = kyFormat("LOAD COMBINATION %d: PULL", failed + 1);
        EXPECT_TRUE(hasRow(title + " was not solved", "NOT OK"));
        const std::string skipped = title + " has no solution and is left out of the design envelopes";
        EXPECT_TRUE(hasRow(skipped, "WARNING"));
        const auto leftOut = [](const kyRecordingHost::Row& r) {
            return r.message.find("left out") != std::string::npos;
        };
        EXPECT_EQ(std::count_if(m_Host.rows.begin(), m_Host.rows.end(), leftOut), 1);
        EXPECT_NE(log.find(skipped), std::string::npos);

        // The cantilever alone; the nonlinear run's supports are penalties only 1e4 times the stiffest term.
        const double tip = P * (L * L * L / (3 * E * I) + L / (G * AS));
        EXPECT_NEAR(displacement(*m, 2, UY, solved), tip, 2e-4 * std::fabs(tip));
        EXPECT_TRUE(m->m_CombResults[failed].displacements.empty());

        // Over the one solved combination the envelope is its own diagram, capped at zero from either side.
        const std::vector<kyBmVMD>& diagrams = m->m_CombResults[solved].memberDiagrams;
        ASSERT_EQ(m->m_RcEnvelopes.size(), diagrams.size());
        ASSERT_EQ(diagrams.size(), 2u);
        // Guards the comparison below: if the diagrams were zero throughout, an envelope of zeros
        // would match them and prove nothing.
        EXPECT_NE(diagrams[0].stations.at(0).Mz, 0.0);
        for (std::size_t i = 0; i < diagrams.size(); ++i) {
            const std::vector<kyMaxVMD>& env = m->m_RcEnvelopes[i].stations;
            ASSERT_EQ(env.size(), diagrams[i].stations.size());
            for (std::size_t k = 0; k < env.size(); ++k) {
                const kyVMD& v = diagrams[i].stations[k];
                // The order has to match the six envelope slots, where index 5 is the moment Mz.
                const double f[6] = {v.Fx, v.Fy, v.Fz, v.Mx, v.My, v.Mz};
                EXPECT_EQ(env[k].position, v.position);
                for (int c = 0; c < 6; ++c) {
                    // Zero always takes part in the envelope. A station with a moment of -120000
                    // from its only combination has a minimum of -120000 and a maximum of 0, not
                    // -120000 for both.
                    EXPECT_EQ(env[k].max[c], std::max(f[c], 0.0)) << i << " " << k << " " << c;
                    EXPECT_EQ(env[k].min[c], std::min(f[c], 0.0)) << i << " " << k << " " << c;
                    // The governing combination is compared only where it supplied the value.
                    // Where zero wins, no combination governs, and the stored index is left
                    // unchecked. The index counts from 0, unlike the number in the log.
                    if (f[c] > 0.0) {
                        EXPECT_EQ(env[k].maxComb[c], solved);
                    }
                    if (f[c] < 0.0) {
                        EXPECT_EQ(env[k].minComb[c], solved);
                    }
                }
            }
        }
    }
}

TEST_F(ExecuteStatic, MechanismIsRefusedWithTheNodeAndFreedomInTheLog)
{
    struct Case {
        const char* name;
        std::function<Model()> build;
        std::string logLine;
    };
    // In the first case neither support holds X. In the second the only member at node 2 lets go
    // of the bending rotation, so that rotation has no stiffness although the beam itself is
    // sound.
    const Case cases[] = {
        {"beam free to slide along its axis", [] { return beamUnderUniformLoad("011100", "011100", -10.0); },
         "\nInstability X at Node 2 during solution"},
        {"tip rotation held by nothing",
         [] {
             Model m = cantilever(-1000.0, false);
             kyRels r(1);
             r.end2_Flag = "000001";
             m->m_Releases = {r};
             return m;
         },
         "\nInstability OZ at Node 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = c.build();
        const double e = m->m_Materials[0].E;
        std::string log;
        // An unstable structure ends the run with an exception, unlike a failing nonlinear
        // combination. The log text must still arrive, since the message sends the user there for
        // the node and the direction.
        const std::string error = thrown_by([&] { run(*m, &log); });
        EXPECT_EQ(error, "Structure is unstable, See log file for details.\nIf you believe the model is correct, "
                         "try the 128-bit floating point solver in Run | Analysis Options...");
        EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
        // The run works in internal units, so leaving by an exception must still convert the model
        // back. The unchanged modulus confirms that the values were restored along with the flag.
        EXPECT_FALSE(m->m_bInternalUnits);
        EXPECT_EQ(m->m_Materials[0].E, e);
    }
}

TEST_F(ExecuteStatic, SixtyFourAndOneHundredTwentyEightBitResultsAgree)
{
    Model a = releasedTruss(-1000.0), b = releasedTruss(-1000.0);
    // Solver 0 is the 64-bit one and 1 the 128-bit one; the rows checked after the runs prove that
    // the setting was followed and that the same solver did not run twice.
    a->m_nSolver = 0;
    b->m_nSolver = 1;
    ASSERT_EQ(run(*a), 1);
    EXPECT_TRUE(hasRowStarting("RUNNING  64-BIT", ""));
    ASSERT_EQ(run(*b), 1);
    EXPECT_TRUE(hasRowStarting("RUNNING 128-BIT", ""));
    for (int n = 1; n <= 3; ++n)
        for (int k = 0; k < 6; ++k) {
            const double x = displacement(*a, n, k), y = displacement(*b, n, k);
            // The tolerance is relative down to a displacement of 1e-3 and then stays at 1e-12, so
            // freedoms that are zero in one solution and rounding noise in the other still agree.
            EXPECT_NEAR(x, y, 1e-9 * std::max(std::fabs(y), 1e-3)) << n << " " << k;
        }
    EXPECT_NEAR(tension(*a, 0), tension(*b, 0), 1e-9 * std::fabs(tension(*b, 0)));
}

TEST_F(ExecuteStatic, RunsInTheUsersUnitsAndGivesTheInputBack)
{
    // Consistent metric: N and m. A 3 m cantilever of E = 200 GPa, I = 8e-6 m^4 under 10 kN.
    Model m = cantilever(-10000.0, false);
    // This changes only the units the numbers are read in. The values set by the builder are
    // pound-inch figures, so those that matter are replaced one by one below; the load of -10000
    // is already meant in newtons.
    m->m_Unit.SetConsistentMetric();
    m->m_Nodes[1].x = 3.0;
    m->m_Materials[0].E = 2.0e11;
    m->m_Sections[0].A = 0.01;
    m->m_Sections[0].Ay = m->m_Sections[0].Az = 0.008;
    m->m_Sections[0].Iz = m->m_Sections[0].Iy = 8e-6;
    m->m_Sections[0].J = 1.6e-5;
    ASSERT_EQ(run(*m), 1);
    // P L^3 / (3 E I) = -270000 / 4.8e6 = -0.05625 m, and the fixed-end moment is 10000 * 3 =
    // 30000 N m. The results must come back in the user's units as well as the input.
    const double exact = -10000.0 * 27.0 / (3 * 2.0e11 * 8e-6);
    EXPECT_NEAR(displacement(*m, 2, UY), exact, 1e-4 * std::fabs(exact));
    EXPECT_NEAR(reaction(*m, 1, RZ), 30000.0, 1e-4 * 30000.0);
    EXPECT_FALSE(m->m_bInternalUnits);
    // Compared exactly on purpose. Converting the input to internal units and back could change
    // the last bits, and repeated runs would then slowly alter the user's model.
    EXPECT_EQ(m->m_Nodes[1].x, 3.0);
    EXPECT_EQ(m->m_Materials[0].E, 2.0e11);
    EXPECT_EQ(m->m_CaseLoads[0].ndLoads[0].value, -10000.0);

    // Escape during the factorization, confirmed: the run ends, the model is as before it.
    m_Host.escapePresses = 1;
    m_Host.answers = {kyIDYES};
    m_Host.rows.clear();
    EXPECT_EQ(thrown_by([&] { run(*m); }), "SOLUTION ABORTED!");
    // The abort is said once, by the step that was asked.
    EXPECT_EQ(std::count_if(m_Host.rows.begin(), m_Host.rows.end(),
                            [](const kyRecordingHost::Row& r) { return r.message == "SOLUTION ABORTED!"; }),
              1);
    EXPECT_FALSE(m->m_bInternalUnits);
    EXPECT_EQ(m->m_Nodes[1].x, 3.0);
    EXPECT_EQ(m->m_Materials[0].E, 2.0e11);
    EXPECT_EQ(m->m_Sections[0].Iz, 8e-6);
    EXPECT_EQ(m->m_CaseLoads[0].ndLoads[0].value, -10000.0);
}

TEST_F(ExecuteStatic, RefusesWhatThisVersionCannotSolveWithoutTouchingTheModel)
{
    struct Case {
        const char* name;
        std::function<void(CkyStruct&)> edit;
        std::string message;
    };
    const Case cases[] = {
        {"three-node shell",
         [](CkyStruct& m) {
             m.m_Nodes.push_back(node(3, 0, 0, 10));
             kyShell3 s(1);
             s.node1 = 1;
             s.node2 = 2;
             s.node3 = 3;
             m.m_Shell3s = {s};
             // The thickness gives the shell a complete definition, so the refusal is for the
             // element type and not for missing input.
             m.m_Thicknesses = {kyThick(1)};
         },
         "Shell and brick elements are not supported by this version yet."},
        {"response spectrum factor", [](CkyStruct& m) { m.m_LoadCombs[0].responseSpectrumFactor = 1.0; },
         "The model contains load combinations that have non-zero Response Spectrum Load Factor and require "
         "Response Spectrum Analysis. You must run Response Spectrum Analysis which will run Static Analysis "
         "automatically as well."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Host.rows.clear();
        Model m = cantilever(-1000.0, false);
        c.edit(*m);
        // Node 7 does not exist in this model, so finding it afterwards proves that the refusal
        // came before any result was cleared or written.
        m->m_CombResults[0].displacements = {kyResult6Val(7)}; // an earlier run's result stays
        EXPECT_EQ(thrown_by([&] { run(*m); }), c.message);
        EXPECT_TRUE(hasRow(c.message, "NOT OK"));
        // The refusal must come before the input check begins, which also means before the model
        // is converted to internal units.
        EXPECT_FALSE(hasRow("START CHECKING INPUT", "..."));
        ASSERT_EQ(m->m_CombResults[0].displacements.size(), 1u);
        EXPECT_EQ(m->m_CombResults[0].displacements[0].number, 7);
        EXPECT_FALSE(m->m_bInternalUnits);
    }
}

TEST_F(ExecuteStatic, InvalidInputReturnsZeroAndLockModelPreferenceLocks)
{
    Model bad = cantilever(-1000.0, false);
    bad->m_LoadCases.clear();
    bad->m_CaseLoads.clear();
    // Invalid input is reported by the return value 0 and a row, not by an exception as for a
    // refused or unstable model. A caller has to handle both ways.
    EXPECT_EQ(run(*bad), 0);
    EXPECT_TRUE(hasRow("Invalid input, please check log file for details.", "..."));
    EXPECT_FALSE(bad->m_bInternalUnits);

    Model m = cantilever(-1000.0, false);
    // The first run is made before the preference is written, to show that a successful run does
    // not lock the model by itself.
    EXPECT_EQ(run(*m), 1);
    EXPECT_EQ(m->m_bLocked, 0);
    m_Host.WriteProfileInt("Preferences", "LockModel", 1);
    EXPECT_EQ(run(*m), 1);
    EXPECT_EQ(m->m_bLocked, 1);
}

// An L-frame whose beam is inactive: its weight, line load and temperature must reach no node, so the
// supports carry the column's weight alone and the beam's far support nothing.
TEST_F(ExecuteStatic, InactiveMemberCarriesNeitherItsWeightNorItsLoads)
{
    // The column weighs 0.283 * 10 * 120 = 339.6. The beam has the same section, material and
    // length, so counting it by mistake would double the total weight and could not be overlooked.
    const double gamma = 0.283, weight = gamma * A * L;
    Model m = base({node(1, 0, 0), node(2, 0, L), node(3, L, L)}, {member(1, 1, 2), member(2, 2, 3)},
                   {support(1, "111111"), support(3, "111111")});
    m->m_Materials[0].Density = gamma;
    m->m_nSelfWeightCase = 0;
    // The negative factor points the weight against the positive gravity axis, that is downwards
    // along Y, so the column base answers with a positive reaction.
    m->m_dSelfWeightFactor = -1.0;
    m->m_nGravityAxis = UY;
    m->m_Members[1].inactive = 1;
    kyThermalLoad t(2);
    t.temperature = 50.0;
    loads(*m).lnLoads = {uniform(2, -10.0)};
    loads(*m).memberThermalLoads = {t};
    std::string log;
    ASSERT_EQ(run(*m, &log), 1);

    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(reaction(*m, 1, k), k == UY ? weight : 0.0, 1e-9 * weight) << k;
        EXPECT_NEAR(reaction(*m, 3, k), 0.0, 1e-9 * weight) << k;
    }
    // The inactive member keeps its place in the results, with zeros. Later members would
    // otherwise move up and no longer match their index.
    const kyBmEndVMD& f = m->m_CombResults[0].memberEndForces.at(1);
    for (const kyVMD& v : {f.startForces, f.endForces})
        for (double x : {v.Fx, v.Fy, v.Fz, v.Mx, v.My, v.Mz})
            EXPECT_EQ(x, 0.0);
    const std::string line = "Loads on inactive member 2 in load case L1 are ignored";
    const auto at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    // Member 2 has both a line load and a temperature in the case, yet one message must cover
    // them.
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "logged once";
    EXPECT_TRUE(hasRowStarting("Loads on inactive elements are ignored", "WARNING"));
}

} // namespace

// The sparse solver solves the same models as the skyline: every model of the table above, linear and
// nonlinear, gives the 64-bit skyline's results to 1e-8.
TEST_F(ExecuteStatic, SparseSolverGivesTheSkylineResults)
{
    struct Case {
        const char* name;
        std::function<Model()> build;
    };
    const Case cases[] = {
        {"cantilever", [] { return cantilever(-1000.0, true); }},
        {"beam under a uniform load", [] { return beamUnderUniformLoad("111100", "011100", -10.0); }},
        {"beam with a mid node", [] { return beamWithMidNode("111111", "111111", -10.0); }},
        {"thermal bar", [] { return thermalBar(50.0); }},
        {"bar on a spring", [] { return barWithSpring(1000.0, 5000.0); }},
        {"imposed displacement", [] { return imposedDisplacement(0.1); }},
        {"constrained bars", [] { return constrainedBars(1000.0); }},
        {"released truss", [] { return releasedTruss(-1000.0); }},
        {"tension-only bracing", [] { return xBracedPortal(1000.0); }},
        {"p-delta column", [] { return pDeltaColumn(4, L, -20000.0, 100.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two separate models are needed because each run writes into its own. The nonlinear cases
        // matter most here, since the sparse solver must also repeat the dropping of braces and
        // the P-delta iterations.
        Model skyline = c.build(), sparse = c.build();
        sparse->m_nSolver = 2;
        ASSERT_EQ(run(*skyline), 1);
        ASSERT_EQ(run(*sparse), 1);
        // The loop below indexes both lists by the length of the first, so they must agree in size
        // before it starts.
        ASSERT_EQ(sparse->m_CombResults.size(), skyline->m_CombResults.size());
        for (std::size_t i = 0; i < skyline->m_CombResults.size(); ++i)
            EXPECT_EQ(kyResultAgreement::Disagreements(sparse->m_CombResults[i], skyline->m_CombResults[i], 1e-8), 0);
    }
}

// The members' stiffness is found on the threads of "SolverCPUs": a braced space frame whose braces carry
// tension only, under P-delta, solves to the same bits on any count, drops the same braces with the same rows
// in the same order, and a member that cannot be built is reported as on one thread, the first one in order.
TEST_F(ExecuteStatic, MemberStiffnessOnThreadsGivesTheBitsOfOneThread)
{
    // 1,248 members, two runs of them on 8 threads; 93 in 128 bits.
    auto make = [](int solver) {
        // With n = 5 a storey has 36 columns, 30 beams each way and 60 braces, 156 members, and
        // eight storeys make 1248. The smaller frame keeps the 128-bit runs short.
        const int n = solver == 1 ? 2 : 5, storeys = solver == 1 ? 3 : 8;
        // Numbers nodes from 1 along i, then j, then storey k. With n = 5, i = 1, j = 2 and k = 3
        // give (18 + 2) * 6 + 1 + 1 = 122. The loops below visit nodes in the same order, so the
        // list is sorted by number.
        auto id = [n](int i, int j, int k) { return (k * (n + 1) + j) * (n + 1) + i + 1; };
        std::vector<kyNd> nodes;
        std::vector<kySupt> supports;
        for (int k = 0; k <= storeys; ++k)
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) {
                    // The storeys rise along Y. The small offsets 3 j and 2 i skew the plan, so
                    // the beams are not parallel to the global axes and their stiffness needs a
                    // full rotation.
                    nodes.push_back(node(id(i, j, k), 240.0 * i + 3.0 * j, 144.0 * k, 240.0 * j + 2.0 * i));
                    if (k == 0)
                        supports.push_back(support(id(i, j, k), "111111"));
                }
        std::vector<kyBm> members;
        std::vector<kyRels> releases;
        auto add = [&](int a, int b, double angle, int nonlinear) {
            // Numbers follow the order of adding, so member number n is always at index n - 1. The
            // broken members further down are chosen by index and rely on this.
            kyBm m = member(static_cast<int>(members.size()) + 1, a, b);
            m.angle = angle;
            m.nonlinear = nonlinear;
            if (nonlinear)
                releases.push_back(pinnedEnds(m.number));
            members.push_back(m);
        };
        for (int k = 0; k < storeys; ++k)
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) {
                    // The order within a cell fixes the numbers: at the first corner the column is
                    // 1, the beam 2 and the two tension-only braces 3 and 4. The later check for
                    // the dropped member 3 depends on it.
                    add(id(i, j, k), id(i, j, k + 1), 15.0 * ((i + j) % 6), 0);
                    if (i < n) {
                        add(id(i, j, k + 1), id(i + 1, j, k + 1), 0.0, 0);
                        add(id(i, j, k), id(i + 1, j, k + 1), 0.0, 1);
                        add(id(i + 1, j, k), id(i, j, k + 1), 0.0, 1);
                    }
                    if (j < n)
                        add(id(i, j, k + 1), id(i, j + 1, k + 1), 30.0, 0);
                }
        Model m = base(nodes, members, supports);
        m->m_Releases = releases;
        m->m_nSolver = solver;
        m->m_LoadCombs[0].pDelta = 1;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                // The loads differ from node to node, so members in matching positions carry
                // different forces, and results stored under the wrong member would show up.
                loads(*m).ndLoads.push_back(nodal(id(i, j, storeys), UY, -2000.0 - 10.0 * i));
                loads(*m).ndLoads.push_back(nodal(id(i, j, storeys), UX, 100.0 + j));
            }
        return m;
    };
    // What the window said of the members and the iterations, in order.
    auto said = [](const std::vector<kyRecordingHost::Row>& rows) {
        std::string text;
        for (const kyRecordingHost::Row& r : rows)
            for (const char* word : {"Member", "Iteration", "tolerance", "Error"})
                if (r.message.find(word) != std::string::npos) {
                    text += r.message + " | " + r.status + "\n";
                    // Stops at the first matching word, so a row containing two of them is still
                    // listed once.
                    break;
                }
        return text;
    };
    auto solve = [&](Model m, int threads) {
        m_Host.rows.clear();
        // The thread count is read from the host's preferences, so it must be written before the
        // run. It stays set afterwards, which is why every call sets it anew.
        m_Host.WriteProfileInt("Preferences", "SolverCPUs", threads);
        EXPECT_EQ(run(*m), 1);
        const std::string rows = said(m_Host.rows);
        // Ownership of the model goes in and comes back out, so the results stay alive for
        // comparison with later runs.
        return std::pair(std::move(m), rows);
    };
    for (int solver : {0, 1, 2}) {
        SCOPED_TRACE(solver);
        const auto [one, rows] = solve(make(solver), 1);
        ASSERT_EQ(one->m_CombResults.size(), 1u);
        // Two empty results would agree with each other, so the reference run must have
        // displacements before anything is compared with it.
        ASSERT_FALSE(one->m_CombResults[0].displacements.empty());
        EXPECT_NE(rows.find("Member 3 is ignored"), std::string::npos);
        for (int threads : {2, 3, 8}) {
            SCOPED_TRACE(threads);
            const auto [many, manyRows] = solve(make(solver), threads);
            // The tolerance is zero: the order in which threads finish must not influence a sum,
            // because even a last-bit change could make a brace near zero force drop in one run
            // and stay in another.
            EXPECT_EQ(kyResultAgreement::Disagreements(one->m_CombResults[0], many->m_CombResults[0], 0.0), 0);
            EXPECT_TRUE(manyRows == rows);
        }
    }

    for (int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        Model m = make(0);
        // These are members 301 and 1201, far enough apart for different threads to meet them.
        // Whichever thread fails first, the error reported has to be that of the lower one, so 7
        // must appear and 8 must not.
        m->m_Members[300].sect = 7; // no such section; neither has a later member
        m->m_Members[1200].sect = 8;
        const auto [failed, rows] = solve(std::move(m), threads);
        EXPECT_NE(rows.find("Error in solving load combination 1\nerror finding"), std::string::npos) << rows;
        EXPECT_NE(rows.find(" 7"), std::string::npos) << rows;
        EXPECT_EQ(rows.find(" 8"), std::string::npos) << rows;
    }
}
