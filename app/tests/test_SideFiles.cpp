// The binary result side files: every value back as written, the byte layout, the count checks against
// the model, the layout gates of older versions, and damaged files refused without harm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

// Lies above each version gate tested below (1117, 1208, 1305 and 1530), so this value selects the
// newest layout these tests know.
constexpr double kVersion = 1800.0;

// Distinct values, so that two fields swapped or one skipped cannot go unnoticed.
struct Counter {
    // One running value serves both kinds of number. Steps of 1.25 and 1.0 are exact in binary, so
    // the values can be compared with == after the round trip.
    double k = 0.0;
    double operator()() { return k += 1.25; }
    // Truncated after the step: from 2.5 it goes to 3.5 and returns 3. Since k grows by at least 1
    // between two calls, no two ints from one counter are equal.
    int i() { return static_cast<int>(k += 1.0); }
};

// Fills built-in arrays of any depth, element by element. A std::array is not a built-in array and
// would end in the last branch, so such members are filled by a loop of their own.
template <class A> void fill(A& a, Counter& v)
{
    if constexpr (std::is_array_v<A>) {
        for (auto& e : a)
            fill(e, v);
    } else if constexpr (std::is_same_v<A, int>) {
        a = v.i();
    } else {
        a = v();
    }
}

// Descends into arrays and adds the index to the label, so a failure in a matrix is reported as,
// for example, "stress[1][0]". Plain == is enough here, as the counter gives neither NaN nor -0.0.
template <class A> void expect_same(const A& a, const A& b, const std::string& what)
{
    if constexpr (std::is_array_v<A>) {
        for (std::size_t i = 0; i < std::extent_v<A>; ++i)
            expect_same(a[i], b[i], what + "[" + std::to_string(i) + "]");
    } else {
        EXPECT_EQ(a, b) << what;
    }
}
// Expects a, b and what as the parameter names of the function around it. It expands to one
// expression without a semicolon, which lets the lines below join several with commas.
#define SAME(field) expect_same(a.field, b.field, std::string(what) + "." #field)

void same(const kyResult6Val& a, const kyResult6Val& b, const std::string& what)
{
    SAME(number), SAME(values);
}
void same(const kyMultiDofConstraintForce& a, const kyMultiDofConstraintForce& b, const std::string& what)
{
    SAME(number), SAME(dof1), SAME(dof2), SAME(node1), SAME(node2), SAME(value1), SAME(value2);
}
void same(const kyShellStress& a, const kyShellStress& b, const std::string& what)
{
    SAME(number), SAME(membrane), SAME(plate), SAME(stress), SAME(membraneNodal), SAME(plateNodal);
}
void same(const kyBrickStress& a, const kyBrickStress& b, const std::string& what)
{
    SAME(number), SAME(stress);
}
void same(const kyFEM& a, const kyFEM& b, const std::string& what)
{
    SAME(number), SAME(fixedEndForces);
}
void same(const kyVMD& a, const kyVMD& b, const std::string& what)
{
    SAME(position), SAME(Fx), SAME(Fy), SAME(Fz), SAME(Mx), SAME(My), SAME(Mz), SAME(Dy), SAME(Dz);
}
void same(const kyBmEndVMD& a, const kyBmEndVMD& b, const std::string& what)
{
    SAME(number);
    // The two ends are records themselves, so they go through the kyVMD overload, with the end
    // named in the label.
    same(a.startForces, b.startForces, what + ".start");
    same(a.endForces, b.endForces, what + ".end");
}
void same(const kyBmReinf& a, const kyBmReinf& b, const std::string& what)
{
    SAME(position), SAME(topMoment), SAME(bottomMoment), SAME(topAs), SAME(bottomAs);
}
void same(const kyShearReinf& a, const kyShearReinf& b, const std::string& what)
{
    // Here combination is a double, unlike the int of the column and steel results;
    // OlderLayoutsOfTheOtherFiles relies on its place in the station.
    SAME(position), SAME(spacing), SAME(phiVc), SAME(shear), SAME(axial), SAME(combination), SAME(reserved);
}
void same(const P_M& a, const P_M& b, const std::string& what)
{
    SAME(c), SAME(et), SAME(phi), SAME(P), SAME(Mx), SAME(My);
}
void same(const kyRcPoint& a, const kyRcPoint& b, const std::string& what)
{
    SAME(x), SAME(y);
}
void same(const kyLineBar& a, const kyLineBar& b, const std::string& what)
{
    SAME(x1), SAME(y1), SAME(x2), SAME(y2), SAME(barSize), SAME(count);
}
void same(const kyColRcResult& a, const kyColRcResult& b, const std::string& what)
{
    SAME(number), SAME(status), SAME(combination), SAME(position), SAME(P), SAME(Mz), SAME(My), SAME(MzFactor);
    SAME(MyFactor), SAME(BetaD), SAME(Cmx), SAME(Cmy), SAME(section), SAME(unityCheck);
}
void same(const kyPlateRcResult& a, const kyPlateRcResult& b, const std::string& what)
{
    SAME(number), SAME(status), SAME(extraThickness), SAME(As);
}
void same(const kySteelSectionResult& a, const kySteelSectionResult& b, const std::string& what)
{
    SAME(reserved0), SAME(section), SAME(reserved1), SAME(combination), SAME(position), SAME(Pu), SAME(Mux);
    SAME(Muy), SAME(Vux), SAME(Vuy), SAME(totalDy), SAME(liveDy), SAME(phiPn), SAME(phiMnx), SAME(phiMny);
    SAME(phiVnx), SAME(phiVny), SAME(totalDeflectionLimit), SAME(liveDeflectionLimit), SAME(Cmx), SAME(Cmy);
    SAME(Cb), SAME(criticalRatio), SAME(reserved2), SAME(reserved3), SAME(axialBendingRatio), SAME(shearXRatio);
    SAME(shearYRatio), SAME(totalDeflectionRatio), SAME(liveDeflectionRatio);
}

// The overloads for single records have to stand above this template. Its inner call finds them by
// ordinary lookup from here, as argument-dependent lookup does not see into this unnamed
// namespace.
template <class T> void same(const std::vector<T>& a, const std::vector<T>& b, const std::string& what)
{
    // Stops before unequal lists are indexed. It leaves this function only, so the caller goes on
    // with its next list.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i)
        same(a[i], b[i], what + "[" + std::to_string(i) + "]");
}

// ---------------------------------------------------------------------------------------------------------
// A model with one of everything that has results (two of nodes) and two combinations.

struct Counts {
    // Tests set these by position, so the order matters: Counts{3} means three nodes and the
    // defaults for the rest, and in a full list of thirteen the last two are members and
    // combinations.
    int nodes = 2, supports = 1, constraints = 1, nodalSprings = 1, coupledSprings = 1, lineSprings = 1;
    int shell3Springs = 1, shell4Springs = 1, shell3s = 1, shell4s = 1, bricks = 1, members = 1, combs = 2;
};

// Has to come before the fill functions, which take the length of their lists from the model made
// here. Copies made with assign share one number.
void build_model(CMainDoc& d, const Counts& c = {})
{
    d.m_bInteractive = false;
    d.m_Nodes.clear();
    for (int i = 1; i <= c.nodes; ++i)
        d.m_Nodes.push_back(node(i, 100.0 * i));
    d.m_Supports.assign(c.supports, kySupt(1));
    d.m_MultiDofConstraints.assign(c.constraints, kyMultiDofConstraint(1));
    // Built with 2, and fill_static numbers the results of the nodal and coupled springs from 2 to
    // match.
    d.m_NodalSprings.assign(c.nodalSprings, kySpring(2));
    d.m_CoupledSprings.assign(c.coupledSprings, kyCoupledSpring(2));
    d.m_LineSprings.assign(c.lineSprings, kySpring(1));
    d.m_Shell3Springs.assign(c.shell3Springs, kySpring(1));
    d.m_Shell4Springs.assign(c.shell4Springs, kySpring(1));
    d.m_Shell3s.assign(c.shell3s, kyShell3(1));
    d.m_Shell4s.clear();
    for (int i = 1; i <= c.shell4s; ++i)
        d.m_Shell4s.push_back(shell4(i, 1, 2, 2, 1));
    d.m_Bricks.assign(c.bricks, kyBrick(1));
    d.m_Members.clear();
    for (int i = 1; i <= c.members; ++i)
        d.m_Members.push_back(member(i, 1, 2));
    d.m_LoadCombs.clear();
    for (int i = 1; i <= c.combs; ++i) {
        kyLoadComb comb("C" + std::to_string(i));
        // Marks each combination for concrete design, which the envelope test needs: it expects
        // both to take part.
        comb.concreteDesign = 1;
        d.m_LoadCombs.push_back(comb);
    }
    // One result entry for each combination, still empty. fill_static loops over these entries and
    // does not add any.
    d.m_CombResults.assign(d.m_LoadCombs.size(), kyCombResult{});
}

// Makes n records numbered from firstNumber and fills the arrays of the four types named below.
// For another type the values would stay at their defaults, which is why constraint forces and
// diagrams are built by hand in fill_static.
template <class T> std::vector<T> records(std::size_t n, Counter& v, int firstNumber = 1)
{
    std::vector<T> list(n);
    for (std::size_t i = 0; i < n; ++i) {
        T& r = list[i];
        if constexpr (requires { r.number; })
            r.number = firstNumber + static_cast<int>(i);
        if constexpr (std::is_same_v<T, kyResult6Val>)
            fill(r.values, v);
        if constexpr (std::is_same_v<T, kyShellStress>) {
            fill(r.membrane, v), fill(r.plate, v), fill(r.stress, v), fill(r.membraneNodal, v);
            fill(r.plateNodal, v);
        }
        if constexpr (std::is_same_v<T, kyBrickStress>)
            fill(r.stress, v);
        if constexpr (std::is_same_v<T, kyFEM>)
            fill(r.fixedEndForces, v);
    }
    return list;
}

// The caller gives the position because the stations of a diagram must run from 0 to 1, while the
// other eight values only have to differ.
kyVMD vmd(double position, Counter& v)
{
    kyVMD s;
    s.position = position;
    s.Fx = v(), s.Fy = v(), s.Fz = v(), s.Mx = v(), s.My = v(), s.Mz = v(), s.Dy = v(), s.Dz = v();
    return s;
}

// Takes the list lengths from the model, since the reader checks them against it. The counter runs
// on from one combination to the next, so results stored under the wrong combination would show.
void fill_static(CMainDoc& d, Counter& v)
{
    for (kyCombResult& r : d.m_CombResults) {
        r.displacements = records<kyResult6Val>(d.m_Nodes.size(), v);
        r.reactions = records<kyResult6Val>(d.m_Supports.size(), v);
        r.constraintForces.assign(d.m_MultiDofConstraints.size(), kyMultiDofConstraintForce(1));
        // Each value has its own member here instead of an array, so that a swap of dof1 with dof2
        // or node1 with node2 is caught by same.
        for (kyMultiDofConstraintForce& f : r.constraintForces)
            f.dof1 = v.i(), f.dof2 = v.i(), f.node1 = v.i(), f.node2 = v.i(), f.value1 = v(), f.value2 = v();
        r.nodalSpringReactions = records<kyResult6Val>(d.m_NodalSprings.size(), v, 2);
        r.coupledSpringReactions = records<kyResult6Val>(d.m_CoupledSprings.size(), v, 2);
        r.lineSpringReactions = records<kyResult6Val>(d.m_LineSprings.size(), v);
        r.shell3SpringReactions = records<kyResult6Val>(d.m_Shell3Springs.size(), v);
        r.shell4SpringReactions = records<kyResult6Val>(d.m_Shell4Springs.size(), v);
        r.shell3Stresses = records<kyShellStress>(d.m_Shell3s.size(), v);
        r.shell4Stresses = records<kyShellStress>(d.m_Shell4s.size(), v);
        r.brickStresses = records<kyBrickStress>(d.m_Bricks.size(), v);
        r.fixedEndForces = records<kyFEM>(d.m_Members.size(), v);
        r.memberEndForces.clear();
        r.memberDiagrams.clear();
        for (const kyBm& m : d.m_Members) {
            kyBmEndVMD e(m.number);
            // The positions of the end forces are mere counter values and are still read back; the
            // check on positions concerns the diagrams.
            e.startForces = vmd(v(), v);
            e.endForces = vmd(v(), v);
            r.memberEndForces.push_back(e);
            kyBmVMD diagram(m.number);
            // Three stations at the start, the middle and the end of the member. The reader
            // refuses a diagram that does not span its member in order.
            diagram.stations = {vmd(0.0, v), vmd(0.5, v), vmd(1.0, v)};
            r.memberDiagrams.push_back(diagram);
        }
    }
}

// Two modes and one spectrum result, each shape with one record for each node. The expected ".dyn"
// size in OlderLayoutsOfTheOtherFiles is worked out from these numbers.
void fill_frequency(CMainDoc& d, Counter& v)
{
    d.m_EigenResults.resize(2);
    for (kyEigenResult& e : d.m_EigenResults) {
        e.eigenvalue = v();
        e.errorMeasure = v();
        e.shape = records<kyResult6Val>(d.m_Nodes.size(), v);
    }
    d.m_SpectrumResults.resize(1);
    for (kyResponseSpectrumResult& s : d.m_SpectrumResults) {
        s.eigenvalue = v();
        fill(s.participation, v);
        // Three sets of modal displacements and inertial forces, both as long as the node list.
        for (int k = 0; k < 3; ++k) {
            s.modalDisplacements[k] = records<kyResult6Val>(d.m_Nodes.size(), v);
            s.inertialForces[k] = records<kyResult6Val>(d.m_Nodes.size(), v);
        }
    }
}

P_M pm(Counter& v)
{
    P_M p;
    p.c = v(), p.et = v(), p.phi = v(), p.P = v(), p.Mx = v(), p.My = v();
    return p;
}

// Puts one record into each list of the concrete file. The list lengths chosen here are counted
// again in DesignFileSizesFollowTheLayout and in the offsets of the damaged-count test, so a
// changed length must be carried over there.
void fill_concrete(CMainDoc& d, Counter& v)
{
    kyBmRcResult b(1);
    b.status = v.i(), b.supportFaceStart = v(), b.supportFaceEnd = v();
    // Two stations of five doubles, the 2 * 40 bytes in the sizes and offsets further down.
    for (int i = 0; i < 2; ++i) {
        kyBmReinf s;
        s.position = v(), s.topMoment = v(), s.bottomMoment = v(), s.topAs = v(), s.bottomAs = v();
        b.stations.push_back(s);
    }
    d.m_BmRcResults = {b};

    kyConcreteSection s(4);
    s.name = "C12x12-4#8";
    s.shape = kRcGeneric;
    s.width = v(), s.height = v(), s.webWidth = v(), s.flangeHeight = v();
    for (double& r : s.reserved)
        r = v();
    s.cover = v(), s.barAngle = v(), s.fc = v(), s.fy = v();
    s.barSize = v.i();
    for (int& n : s.barCount)
        n = v.i();
    // Three points. Braced lists are evaluated from left to right, so x gets the smaller counter
    // value and a swap with y would be seen.
    s.outline = {{v(), v()}, {v(), v()}, {v(), v()}};
    // The opening between this one and the next filled one stays empty on purpose: its list must
    // still cost a count of 4 bytes, or the points of the last opening would land in the wrong
    // list.
    s.openings[0] = {{v(), v()}};
    s.openings[2] = {{v(), v()}, {v(), v()}};
    s.lineBars = {{v(), v(), v(), v(), v.i(), v.i()}};
    s.reservedInt = v.i();
    s.steelArea = v(), s.grossArea = v(), s.centroid = {v(), v()}, s.inertia = {v(), v(), v()};
    s.clearSpacing = v(), s.ratio = v(), s.governingLoad = v.i(), s.steelInertia = {v(), v()};
    d.m_ColumnSections = {s};

    P_M_Sect sect;
    // Gives each surface one curve of its own, with the key points and two further points; the
    // counter makes the curves differ.
    for (auto& curves : sect.surfaces) {
        P_M_Int c;
        c.angle = 0.25; // not kept by the file
        for (P_M& p : c.keyPoints)
            p = pm(v);
        c.points = {pm(v), pm(v)};
        curves = {c};
    }
    sect.surfaces[1].clear(); // an empty curve list still keeps its count
    d.m_PMSections = {sect};

    kyColRcResult col(1);
    col.status = v.i(), col.combination = v.i();
    col.position = v(), col.P = v(), col.Mz = v(), col.My = v(), col.MzFactor = v(), col.MyFactor = v();
    col.BetaD = v(), col.Cmx = v(), col.Cmy = v(), col.section = "C12x12-4#8", col.unityCheck = v();
    d.m_ColRcResults = {col};

    kyRcShearResult sh(1);
    // Needs more than 16 bits: kept in a shorter field, it would come back as 0.
    sh.status = 0x10000;
    for (int i = 0; i < 2; ++i) {
        kyShearReinf e;
        e.position = v(), e.spacing = v(), e.phiVc = v(), e.shear = v(), e.axial = v(), e.combination = v();
        e.reserved[0] = v(), e.reserved[1] = v();
        sh.stations.push_back(e);
    }
    d.m_RcShearResults = {sh};

    kyPlateRcResult p(1);
    // fill takes whatever shape the status and As arrays have, so their sizes are not repeated
    // here.
    fill(p.status, v);
    p.extraThickness = v();
    fill(p.As, v);
    d.m_PlateRcResults = {p};
}

// One steel result with two candidate sections, the 2 * 488 bytes of the size test.
void fill_steel(CMainDoc& d, Counter& v)
{
    kySteelResult s(1);
    s.length = v(), s.node1 = v.i(), s.node2 = v.i(), s.Fy = v();
    // The two flags differ, so an exchange of them would show, both in the values read back and in
    // the two bytes checked by the size test.
    s.directDesign = true, s.considerB1 = false;
    s.Kx = v(), s.Ky = v(), s.Kz = v(), s.Lux = v(), s.Luy = v(), s.Luz = v(), s.connectorDistance = v();
    s.Lb = v(), s.totalDeflectionDenominator = v(), s.liveDeflectionDenominator = v();
    for (int i = 0; i < 2; ++i) {
        kySteelSectionResult c;
        c.reserved0 = v.i(), c.section = "W14X90", c.reserved1 = v.i(), c.combination = v.i();
        // Pointers to the double members, filled in one loop below. The order decides merely which
        // value a member gets; a double missing here would be compared at its default and tell
        // nothing.
        double* f[] = {&c.position,
                       &c.Pu,
                       &c.Mux,
                       &c.Muy,
                       &c.Vux,
                       &c.Vuy,
                       &c.totalDy,
                       &c.liveDy,
                       &c.phiPn,
                       &c.phiMnx,
                       &c.phiMny,
                       &c.phiVnx,
                       &c.phiVny,
                       &c.totalDeflectionLimit,
                       &c.liveDeflectionLimit,
                       &c.Cmx,
                       &c.Cmy,
                       &c.Cb,
                       &c.criticalRatio,
                       &c.reserved3[0],
                       &c.reserved3[1],
                       &c.axialBendingRatio,
                       &c.shearXRatio,
                       &c.shearYRatio,
                       &c.totalDeflectionRatio,
                       &c.liveDeflectionRatio};
        for (double* p : f)
            *p = v();
        // An int, so it cannot be in the list of pointers to double.
        c.reserved2 = v.i();
        s.sections.push_back(c);
    }
    d.m_SteelResults = {s};
}

// Compares each list of each combination and then the unsolved flag. Envelopes and Wood-Armer
// moments are left out, because the reader works them out and the filled document has none to
// compare.
void same_static(const CMainDoc& a, const CMainDoc& b)
{
    ASSERT_EQ(a.m_CombResults.size(), b.m_CombResults.size());
    for (std::size_t c = 0; c < a.m_CombResults.size(); ++c) {
        const kyCombResult &x = a.m_CombResults[c], &y = b.m_CombResults[c];
        const std::string w = "comb " + std::to_string(c);
        same(x.displacements, y.displacements, w + " displacements");
        same(x.reactions, y.reactions, w + " reactions");
        same(x.constraintForces, y.constraintForces, w + " constraintForces");
        same(x.nodalSpringReactions, y.nodalSpringReactions, w + " nodalSprings");
        same(x.coupledSpringReactions, y.coupledSpringReactions, w + " coupledSprings");
        same(x.lineSpringReactions, y.lineSpringReactions, w + " lineSprings");
        same(x.shell3SpringReactions, y.shell3SpringReactions, w + " shell3Springs");
        same(x.shell4SpringReactions, y.shell4SpringReactions, w + " shell4Springs");
        same(x.shell3Stresses, y.shell3Stresses, w + " shell3Stresses");
        same(x.shell4Stresses, y.shell4Stresses, w + " shell4Stresses");
        same(x.brickStresses, y.brickStresses, w + " brickStresses");
        same(x.fixedEndForces, y.fixedEndForces, w + " fixedEndForces");
        same(x.memberEndForces, y.memberEndForces, w + " memberEndForces");
        // A diagram holds a list of its own and has no same overload, so its number and stations
        // are compared here, after the lengths.
        ASSERT_EQ(x.memberDiagrams.size(), y.memberDiagrams.size());
        for (std::size_t m = 0; m < x.memberDiagrams.size(); ++m) {
            EXPECT_EQ(x.memberDiagrams[m].number, y.memberDiagrams[m].number);
            same(x.memberDiagrams[m].stations, y.memberDiagrams[m].stations, w + " diagram");
        }
        EXPECT_EQ(x.unsolved, y.unsolved) << w;
    }
}

// Each test gets a new fixture object and with it its own m_Folder. The helpers build the path of
// a side file named "model" plus its extension, and read, overwrite and measure files as raw
// bytes.
class SideFiles : public testing::Test {
protected:
    kyTestFolder m_Folder;
    std::string file(const char* ext) const { return (m_Folder.path() / (std::string("model") + ext)).string(); }
    static std::string bytes(const std::string& path) { return kyTestFolder::read(path); }
    void put(const std::string& path, const std::string& data) const
    {
        // Binary mode keeps bytes such as 0x0A as they are, and trunc drops the old contents. The
        // stream is a temporary, so the file is closed before the next statement reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
    }
    static std::uintmax_t size(const std::string& path) { return std::filesystem::file_size(path); }
};

// The bytes expected in the file, lowest first, made by shifts so that the byte order of the
// machine plays no part: 7 gives 07 00 00 00 and -1 gives FF FF FF FF.
std::string le32(std::int32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// The same for a double through its bit pattern: 1.5 is 0x3FF8000000000000, which gives six zero
// bytes, then F8 and 3F.
std::string le64(double d)
{
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i)
        s[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return s;
}

// ---------------------------------------------------------------------------------------------------------

TEST_F(SideFiles, EveryResultComesBackAsWritten)
{
    // Two documents with the same model: a is filled and written, while b has nothing but the
    // model the reader checks the counts against. What b holds afterwards therefore came from the
    // files.
    CMainDoc a, b;
    build_model(a);
    build_model(b);
    // One counter for the four fill functions, so values differ between the files too, not just
    // within one.
    Counter v;
    fill_static(a, v);
    fill_frequency(a, v);
    fill_concrete(a, v);
    fill_steel(a, v);

    ASSERT_TRUE(a.WriteStaticResultFile(file(".rst"), kVersion));
    ASSERT_TRUE(a.WriteFrequencyResultFile(file(".dyn"), kVersion));
    ASSERT_TRUE(a.WriteConcreteResultFile(file(".rcd"), kVersion));
    ASSERT_TRUE(a.WriteSteelResultFile(file(".rsd"), kVersion));
    ASSERT_TRUE(b.ReadStaticResultFile(file(".rst"), kVersion));
    ASSERT_TRUE(b.ReadFrequencyResultFile(file(".dyn"), kVersion));
    ASSERT_TRUE(b.ReadConcreteResultFile(file(".rcd"), kVersion));
    ASSERT_TRUE(b.ReadSteelResultFile(file(".rsd"), kVersion));

    same_static(a, b);

    // The sizes are asserted before the elements are indexed; the blocks below do the same for
    // their lists.
    ASSERT_EQ(b.m_EigenResults.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(b.m_EigenResults[i].eigenvalue, a.m_EigenResults[i].eigenvalue);
        EXPECT_EQ(b.m_EigenResults[i].errorMeasure, a.m_EigenResults[i].errorMeasure);
        same(a.m_EigenResults[i].shape, b.m_EigenResults[i].shape, "mode shape");
    }
    ASSERT_EQ(b.m_SpectrumResults.size(), 1u);
    const kyResponseSpectrumResult &sa = a.m_SpectrumResults[0], &sb = b.m_SpectrumResults[0];
    EXPECT_EQ(sb.eigenvalue, sa.eigenvalue);
    expect_same(sa.participation, sb.participation, "participation");
    for (int k = 0; k < 3; ++k) {
        same(sa.modalDisplacements[k], sb.modalDisplacements[k], "modal displacements");
        same(sa.inertialForces[k], sb.inertialForces[k], "inertial forces");
    }

    ASSERT_EQ(b.m_BmRcResults.size(), 1u);
    {
        const kyBmRcResult &x = a.m_BmRcResults[0], &y = b.m_BmRcResults[0];
        EXPECT_EQ(y.number, x.number);
        EXPECT_EQ(y.status, x.status);
        EXPECT_EQ(y.supportFaceStart, x.supportFaceStart);
        EXPECT_EQ(y.supportFaceEnd, x.supportFaceEnd);
        same(x.stations, y.stations, "beam stations");
    }
    ASSERT_EQ(b.m_ColumnSections.size(), 1u);
    {
        const kyConcreteSection &x = a.m_ColumnSections[0], &y = b.m_ColumnSections[0];
        EXPECT_EQ(y.id, x.id);
        EXPECT_EQ(y.name, x.name);
        EXPECT_EQ(y.shape, x.shape);
        EXPECT_EQ(y.width, x.width);
        EXPECT_EQ(y.height, x.height);
        EXPECT_EQ(y.webWidth, x.webWidth);
        EXPECT_EQ(y.flangeHeight, x.flangeHeight);
        EXPECT_EQ(y.reserved, x.reserved);
        EXPECT_EQ(y.cover, x.cover);
        EXPECT_EQ(y.barAngle, x.barAngle);
        EXPECT_EQ(y.fc, x.fc);
        EXPECT_EQ(y.fy, x.fy);
        EXPECT_EQ(y.barSize, x.barSize);
        EXPECT_EQ(y.barCount, x.barCount);
        same(x.outline, y.outline, "outline");
        // Includes the empty opening, for which same checks that the length is still 0.
        for (int k = 0; k < kRcOpeningCount; ++k)
            same(x.openings[k], y.openings[k], "opening");
        same(x.lineBars, y.lineBars, "line bars");
        EXPECT_EQ(y.reservedInt, x.reservedInt);
        EXPECT_EQ(y.steelArea, x.steelArea);
        EXPECT_EQ(y.grossArea, x.grossArea);
        EXPECT_EQ(y.centroid, x.centroid);
        EXPECT_EQ(y.inertia, x.inertia);
        EXPECT_EQ(y.clearSpacing, x.clearSpacing);
        EXPECT_EQ(y.ratio, x.ratio);
        EXPECT_EQ(y.governingLoad, x.governingLoad);
        EXPECT_EQ(y.steelInertia, x.steelInertia);
    }
    ASSERT_EQ(b.m_PMSections.size(), 1u);
    // Goes over the surface that fill_concrete emptied as well; there the size check is the whole
    // test. The angle of a curve is not compared, since the file does not keep it.
    for (int s = 0; s < kPM_SurfaceCount; ++s) {
        const auto &x = a.m_PMSections[0].surfaces[s], &y = b.m_PMSections[0].surfaces[s];
        ASSERT_EQ(x.size(), y.size()) << "surface " << s;
        for (std::size_t c = 0; c < x.size(); ++c) {
            for (int k = 0; k < kPM_KeyCount; ++k)
                same(x[c].keyPoints[k], y[c].keyPoints[k], "key point");
            same(x[c].points, y[c].points, "curve");
        }
    }
    same(a.m_ColRcResults, b.m_ColRcResults, "column results");
    ASSERT_EQ(b.m_RcShearResults.size(), 1u);
    EXPECT_EQ(b.m_RcShearResults[0].number, 1);
    EXPECT_EQ(b.m_RcShearResults[0].status, 0x10000);
    same(a.m_RcShearResults[0].stations, b.m_RcShearResults[0].stations, "shear stations");
    same(a.m_PlateRcResults, b.m_PlateRcResults, "plate results");

    ASSERT_EQ(b.m_SteelResults.size(), 1u);
    {
        const kySteelResult &x = a.m_SteelResults[0], &y = b.m_SteelResults[0];
        EXPECT_EQ(y.number, x.number);
        EXPECT_EQ(y.length, x.length);
        EXPECT_EQ(y.node1, x.node1);
        EXPECT_EQ(y.node2, x.node2);
        EXPECT_EQ(y.Fy, x.Fy);
        // Checked against the literal values set in fill_steel, true and then false.
        EXPECT_TRUE(y.directDesign);
        EXPECT_FALSE(y.considerB1);
        EXPECT_EQ(y.Kx, x.Kx);
        EXPECT_EQ(y.Ky, x.Ky);
        EXPECT_EQ(y.Kz, x.Kz);
        EXPECT_EQ(y.Lux, x.Lux);
        EXPECT_EQ(y.Luy, x.Luy);
        EXPECT_EQ(y.Luz, x.Luz);
        EXPECT_EQ(y.connectorDistance, x.connectorDistance);
        EXPECT_EQ(y.Lb, x.Lb);
        EXPECT_EQ(y.totalDeflectionDenominator, x.totalDeflectionDenominator);
        EXPECT_EQ(y.liveDeflectionDenominator, x.liveDeflectionDenominator);
        same(x.sections, y.sections, "steel sections");
    }
}

TEST_F(SideFiles, StaticResultsBringTheirDesignEnvelopesBack)
{
    CMainDoc a, b;
    build_model(a);
    build_model(b);
    Counter v;
    fill_static(a, v);
    ASSERT_TRUE(a.WriteStaticResultFile(file(".rst"), kVersion));
    ASSERT_TRUE(b.ReadStaticResultFile(file(".rst"), kVersion));

    // Both combinations are marked for concrete design: at each station the envelope holds the larger and
    // the smaller of the two major moments.
    ASSERT_EQ(b.m_RcEnvelopes.size(), 1u);
    const auto& stations = b.m_RcEnvelopes[0].stations;
    ASSERT_EQ(stations.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const double m0 = a.m_CombResults[0].memberDiagrams[0].stations[k].Mz;
        const double m1 = a.m_CombResults[1].memberDiagrams[0].stations[k].Mz;
        // Index 5 is Mz in the order Fx, Fy, Fz, Mx, My, Mz. Zero takes part in the envelope: the
        // counter gives 0 < m0 < m1, so the maximum expected is m1 and the minimum is 0.
        EXPECT_EQ(stations[k].max[5], std::max({m0, m1, 0.0}));
        EXPECT_EQ(stations[k].min[5], std::min({m0, m1, 0.0}));
    }
    ASSERT_EQ(b.m_WoodArmerMoments.size(), 1u);
    EXPECT_EQ(b.m_WoodArmerMoments[0].number, 1);
}

// A diagram whose stations do not run from the start of its member to its end cannot be read between them by
// the design envelopes: the file is refused, naming the file and the diagram, and no result is kept.
TEST_F(SideFiles, ADiagramThatDoesNotSpanItsMemberIsRefusedByItsRecord)
{
    struct Case {
        const char* name;
        // Counted from 0, while the message counts from 1: comb 1 is reported as load combination
        // 2.
        std::size_t comb;
        std::vector<double> positions; // of the damaged diagram
    };
    // The station at 1e300 is followed by a proper end at 1.0, so looking at the first and last
    // station would not find it. NaN compares false with everything, so a test for "smaller than
    // the one before" would pass it by.
    const Case cases[] = {
        {"stops half way", 1, {0.0, 0.5}},
        {"a station beyond the end", 0, {0.0, 1e300, 1.0}},
        {"no station", 1, {}},
        {"a station at no number", 0, {0.0, std::numeric_limits<double>::quiet_NaN(), 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMainDoc a, b;
        build_model(a);
        build_model(b);
        Counter v;
        fill_static(a, v);
        std::vector<kyVMD>& stations = a.m_CombResults[c.comb].memberDiagrams[0].stations;
        stations.clear();
        for (double x : c.positions)
            stations.push_back(vmd(x, v));
        // The writer takes these positions as they are; the check is made on reading.
        ASSERT_TRUE(a.WriteStaticResultFile(file(".rst"), kVersion));
        // A new recorder for each case, so the single message expected below belongs to this read.
        kyRecordingHost host;
        kyScopedHost scoped(host);
        EXPECT_FALSE(b.ReadStaticResultFile(file(".rst"), kVersion));
        // The whole read is given up, even where the damaged diagram is in the second combination
        // and the first one was in order.
        EXPECT_FALSE(b.HasStaticSolution());
        EXPECT_TRUE(b.m_RcEnvelopes.empty());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text,
                  "The results in " + file(".rst") + " were not read: they do not fit this model (load combination " +
                      std::to_string(c.comb + 1) +
                      ", member 1: the stations of its diagram do not run in order from the start of the member to "
                      "its end).");
    }
}

// A combination the run gave up on is saved with every list empty; it comes back as unsolved and the other
// combination keeps its results.
TEST_F(SideFiles, UnsolvedCombinationDoesNotCostTheOthersTheirResults)
{
    CMainDoc a, b;
    build_model(a);
    build_model(b);
    Counter v;
    fill_static(a, v);
    // same_static compares the unsolved flag as well, so it is set here to what the reader has to
    // conclude from the empty lists.
    a.m_CombResults[1].clear();
    a.m_CombResults[1].unsolved = true;
    ASSERT_TRUE(a.WriteStaticResultFile(file(".rst"), kVersion));
    ASSERT_TRUE(b.ReadStaticResultFile(file(".rst"), kVersion));
    same_static(a, b);
    EXPECT_TRUE(b.m_CombResults[1].unsolved);
    EXPECT_FALSE(b.m_CombResults[0].unsolved);
    EXPECT_EQ(b.m_RcEnvelopes.size(), 1u); // from the solved one

    // The same with the first combination the one given up on.
    CMainDoc c, d;
    build_model(c);
    build_model(d);
    fill_static(c, v);
    c.m_CombResults[0].clear();
    c.m_CombResults[0].unsolved = true;
    ASSERT_TRUE(c.WriteStaticResultFile(file(".rst"), kVersion));
    ASSERT_TRUE(d.ReadStaticResultFile(file(".rst"), kVersion));
    same_static(c, d);
    EXPECT_TRUE(d.m_CombResults[0].unsolved);

    // Only all lists empty means unsolved: a combination with displacements but short of reactions is not.
    a.m_CombResults[1] = a.m_CombResults[0];
    // The file now has 0 reactions for a model with one support. As other lists of the combination
    // are filled, this is a wrong count and not an unsolved combination.
    a.m_CombResults[1].reactions.clear();
    ASSERT_TRUE(a.WriteStaticResultFile(file(".rst"), kVersion));
    EXPECT_FALSE(b.ReadStaticResultFile(file(".rst"), kVersion));
}

// Sizes from the layout: the count C, fourteen counts per combination (twelve before 1305, thirteen before
// 1530) and 56 bytes per nodal result: int32 number, 4 bytes padding, six doubles.
TEST_F(SideFiles, StaticFileLayoutAndItsVersionGates)
{
    {
        CMainDoc d;
        build_model(d, Counts{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        // Without combinations the file is still written and consists of the count alone.
        // Combinations that have no results are another matter: there the file is removed, as
        // EmptyResultsDeleteTheirFile shows.
        ASSERT_TRUE(d.WriteStaticResultFile(file(".rst"), kVersion));
        EXPECT_EQ(bytes(file(".rst")), le32(0));
        EXPECT_TRUE(d.ReadStaticResultFile(file(".rst"), kVersion));
    }
    // Versions on both sides of each gate. The sizes come to 116 bytes from 1530 on, 112 from 1305
    // to 1529 and 108 before that.
    struct Case {
        double version;
        std::size_t bytes;
    } cases[] = {{1800.0, 4 + 14 * 4 + 56},
                 {1530.0, 4 + 14 * 4 + 56},
                 {1529.0, 4 + 13 * 4 + 56},
                 {1305.0, 4 + 13 * 4 + 56},
                 {1304.0, 4 + 12 * 4 + 56}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CMainDoc a, b;
        // One node and one combination, nothing else, so the displacement is the one record in the
        // file and the other lists are bare counts.
        const Counts one{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        build_model(a, one);
        build_model(b, one);
        // The number 7 is not that of the model's node, yet the file is accepted below: for this
        // list the reader checks how many records there are, not their numbers.
        kyResult6Val r(7);
        r.values[0] = 1.5;
        r.values[5] = -2.0;
        a.m_CombResults[0].displacements = {r};
        ASSERT_TRUE(a.WriteStaticResultFile(file(".rst"), c.version));
        const std::string data = bytes(file(".rst"));
        ASSERT_EQ(data.size(), c.bytes);
        // Offsets: combination count at 0, displacement count at 4, record number at 8, padding at
        // 12, doubles from 16. The sixth double is at 16 + 5 * 8 = 56 and the record ends at 64.
        EXPECT_EQ(data.substr(0, 4), le32(1));
        EXPECT_EQ(data.substr(4, 4), le32(1));
        EXPECT_EQ(data.substr(8, 4), le32(7));
        // The padding is written as zeros, so the same results give the same bytes.
        EXPECT_EQ(data.substr(12, 4), std::string(4, '\0'));
        EXPECT_EQ(data.substr(16, 8), le64(1.5));
        EXPECT_EQ(data.substr(56, 8), le64(-2.0));
        EXPECT_EQ(data.substr(64), std::string(c.bytes - 64, '\0')); // the empty lists' counts

        ASSERT_TRUE(b.ReadStaticResultFile(file(".rst"), c.version));
        EXPECT_EQ(b.m_CombResults[0].displacements[0].values[5], -2.0);
        // The same bytes read with another version's layout do not fit.
        const double other = c.version >= 1530.0 ? 1304.0 : 1800.0;
        // Written at 1800 and read as 1304, two counts or 8 bytes are left over; written at 1529
        // and read as 1800, one count is wanting. Both must be refused.
        EXPECT_FALSE(b.ReadStaticResultFile(file(".rst"), other));
    }
}

TEST_F(SideFiles, FileOfAnotherModelIsRefusedAndLeavesNoResults)
{
    CMainDoc a;
    build_model(a);
    Counter v;
    fill_static(a, v);
    ASSERT_TRUE(a.WriteStaticResultFile(file(".rst"), kVersion));

    struct Case {
        const char* name;
        // Changes one count of the default model, so each refusal comes from that one difference.
        std::function<void(Counts&)> change;
    } cases[] = {
        {"one combination more", [](Counts& c) { c.combs = 3; }},
        {"one combination less", [](Counts& c) { c.combs = 1; }},
        {"one node more", [](Counts& c) { c.nodes = 3; }},
        {"no support", [](Counts& c) { c.supports = 0; }},
        {"one constraint more", [](Counts& c) { c.constraints = 2; }},
        {"one coupled spring more", [](Counts& c) { c.coupledSprings = 2; }},
        {"one shell more", [](Counts& c) { c.shell4s = 2; }},
        {"no brick", [](Counts& c) { c.bricks = 0; }},
        {"one member more", [](Counts& c) { c.members = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counts counts;
        c.change(counts);
        CMainDoc b;
        build_model(b, counts);
        kyRecordingHost host;
        kyScopedHost scoped(host);
        EXPECT_FALSE(b.ReadStaticResultFile(file(".rst"), kVersion));
        EXPECT_FALSE(b.HasStaticSolution());
        // After a refusal there is still one result entry for each combination, so code that
        // indexes the results by combination stays within the list.
        EXPECT_EQ(b.m_CombResults.size(), b.m_LoadCombs.size());
        // The refusal is said, naming the file.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].text.find("The results in " + file(".rst") + " were not read"), std::string::npos);
    }

    // Modes of another node list.
    fill_frequency(a, v);
    ASSERT_TRUE(a.WriteFrequencyResultFile(file(".dyn"), kVersion));
    CMainDoc b;
    // Three nodes and the defaults for the rest: the mode shapes in the file have two records and
    // no longer fit.
    build_model(b, Counts{3});
    EXPECT_FALSE(b.ReadFrequencyResultFile(file(".dyn"), kVersion));
    EXPECT_TRUE(b.m_EigenResults.empty());
    EXPECT_TRUE(b.m_SpectrumResults.empty());
}

// Every strict prefix of each file is refused, whatever record it cuts.
TEST_F(SideFiles, TruncatedFilesAreRefused)
{
    CMainDoc a;
    build_model(a);
    Counter v;
    fill_static(a, v);
    fill_frequency(a, v);
    fill_concrete(a, v);
    fill_steel(a, v);
    ASSERT_TRUE(a.WriteStaticResultFile(file(".rst"), kVersion));
    ASSERT_TRUE(a.WriteFrequencyResultFile(file(".dyn"), kVersion));
    ASSERT_TRUE(a.WriteConcreteResultFile(file(".rcd"), kVersion));
    ASSERT_TRUE(a.WriteSteelResultFile(file(".rsd"), kVersion));

    using Reader = bool (CMainDoc::*)(const std::string&, double);
    // The four readers share one signature, so pointers to them let a single loop treat the files
    // alike.
    const struct {
        const char* ext;
        Reader read;
    } files[] = {{".rst", &CMainDoc::ReadStaticResultFile},
                 {".dyn", &CMainDoc::ReadFrequencyResultFile},
                 {".rcd", &CMainDoc::ReadConcreteResultFile},
                 {".rsd", &CMainDoc::ReadSteelResultFile}};
    CMainDoc b;
    build_model(b);
    const std::string cut = (m_Folder.path() / "cut.bin").string();
    for (const auto& f : files) {
        const std::string data = bytes(file(f.ext));
        // The whole file is read first. That shows it is intact, and it gives b results which the
        // refused reads must then take away again, as checked after the loop.
        ASSERT_TRUE((b.*f.read)(file(f.ext), kVersion)) << f.ext;
        // Every cut in the first records, then a spread over the rest, and the last byte missing.
        std::vector<std::size_t> cuts;
        // Starts with the empty file and goes byte by byte up to 64, then on to 93, 122 and so
        // forth. The step of 29 is odd, so the cuts fall at changing places within the 4 and 8
        // byte fields.
        for (std::size_t n = 0; n < data.size(); n += (n < 64 ? 1 : 29))
            cuts.push_back(n);
        // One byte short, the cut a reader would miss if it did not check its last field.
        cuts.push_back(data.size() - 1);
        for (std::size_t n : cuts) {
            put(cut, data.substr(0, n));
            EXPECT_FALSE((b.*f.read)(cut, kVersion)) << f.ext << " cut at " << n;
        }
    }
    EXPECT_FALSE(b.HasStaticSolution());
    EXPECT_TRUE(b.m_EigenResults.empty());
    EXPECT_TRUE(b.m_ColumnSections.empty());
    EXPECT_TRUE(b.m_SteelResults.empty());
    // A model saved without results has no side file: nothing to say.
    kyRecordingHost host;
    kyScopedHost scoped(host);
    EXPECT_FALSE(b.ReadStaticResultFile((m_Folder.path() / "missing.rst").string(), kVersion));
    EXPECT_TRUE(host.messages.empty());
}

// Counts that are negative, that the rest of the file cannot hold, or that the layout does not allow.
TEST_F(SideFiles, AbsurdCountsAreRefusedWithoutSizingAnything)
{
    CMainDoc a;
    // One node, one member and one combination, the rest zero: small enough to give the offsets
    // below as plain sums.
    const Counts one{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    build_model(a, one);
    Counter v;
    fill_static(a, v);
    fill_frequency(a, v);
    fill_concrete(a, v);
    // With outline, openings and bars empty, the five lists of the section shrink to their counts,
    // the 5 * 4 in rcdKeyCount.
    a.m_ColumnSections[0].outline.clear();
    for (auto& o : a.m_ColumnSections[0].openings)
        o.clear();
    a.m_ColumnSections[0].lineBars.clear();
    // The model has no shells, and a plate result would make the reader refuse even the undamaged
    // file.
    a.m_PlateRcResults.clear(); // no shell here
    fill_steel(a, v);
    ASSERT_TRUE(a.WriteStaticResultFile(file(".rst"), kVersion));
    ASSERT_TRUE(a.WriteFrequencyResultFile(file(".dyn"), kVersion));
    ASSERT_TRUE(a.WriteConcreteResultFile(file(".rcd"), kVersion));
    ASSERT_TRUE(a.WriteSteelResultFile(file(".rsd"), kVersion));

    // Offsets from the layouts of this model: one node, one member, one combination.
    constexpr std::size_t rstDiagrams = 4 + 4 + 56 + 11 * 4 + 104 + 4 + 152; // list 14's count
    // The beam count, then 28 bytes for number, status, two doubles and the station count, then
    // two stations of 40: 112 in all. The station count itself is thus at 4 + 24.
    constexpr std::size_t rcdSections = 4 + 28 + 2 * 40;                     // after the beam result
    // From 112 on: section count, the fixed 348 bytes, five empty lists, the P_M_Sect count and
    // the curve count of the first surface, which gives 492. Going back 4 or 8 bytes reaches the
    // last two counts.
    constexpr std::size_t rcdKeyCount = rcdSections + 4 + 348 + 5 * 4 + 4 + 4;
    using Reader = bool (CMainDoc::*)(const std::string&, double);
    const struct Case {
        const char* ext;
        Reader read;
        std::size_t offset;
        // Some values are large enough to overflow a size in 32 bits: 0x40000000 mode shape
        // records of 56 bytes make 14 * 2^32, which would wrap to 0 and seem to fit in the file.
        std::int32_t value;
    } cases[] = {
        {".rst", &CMainDoc::ReadStaticResultFile, 0, 0x7FFFFFFF},               // combinations
        {".rst", &CMainDoc::ReadStaticResultFile, 4, 0x7FFFFFFF},               // nodes
        {".rst", &CMainDoc::ReadStaticResultFile, 4, 0},                        // no nodes: not unsolved either
        {".rst", &CMainDoc::ReadStaticResultFile, rstDiagrams, -1},             // diagrams
        {".rst", &CMainDoc::ReadStaticResultFile, rstDiagrams + 8, 0x7FFFFFFF}, // stations
        {".rst", &CMainDoc::ReadStaticResultFile, rstDiagrams + 8, -5},
        {".rst", &CMainDoc::ReadStaticResultFile, 4 + 4 + 56 + 10 * 4, 2}, // fixed-end forces > members
        {".dyn", &CMainDoc::ReadFrequencyResultFile, 0, 0x7FFFFFFF},       // modes
        {".dyn", &CMainDoc::ReadFrequencyResultFile, 0, -1},
        {".dyn", &CMainDoc::ReadFrequencyResultFile, 16 + 4, 0x40000000},         // mode shape
        {".rcd", &CMainDoc::ReadConcreteResultFile, 0, 0x7FFFFFFF},               // beam results
        {".rcd", &CMainDoc::ReadConcreteResultFile, 0, 2},                        // more than members
        {".rcd", &CMainDoc::ReadConcreteResultFile, 4 + 24, 0x10000000},          // beam stations
        {".rcd", &CMainDoc::ReadConcreteResultFile, rcdSections, 0x7FFFFFFF},     // sections
        {".rcd", &CMainDoc::ReadConcreteResultFile, rcdSections + 4 + 348, -1},   // outline points
        {".rcd", &CMainDoc::ReadConcreteResultFile, rcdKeyCount - 8, 2},          // P_M_Sect count != sections
        {".rcd", &CMainDoc::ReadConcreteResultFile, rcdKeyCount - 4, 0x7FFFFFFF}, // curves
        {".rcd", &CMainDoc::ReadConcreteResultFile, rcdKeyCount, 9},              // key points of a curve
        {".rsd", &CMainDoc::ReadSteelResultFile, 0, 0x7FFFFFFF},
        {".rsd", &CMainDoc::ReadSteelResultFile, 4 + 110, 0x7FFFFFFF}, // candidate sections
        {".rsd", &CMainDoc::ReadSteelResultFile, 4 + 110, -2},
    };
    const std::string bad = (m_Folder.path() / "bad.bin").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ext) + " at " + std::to_string(c.offset) + " = " + std::to_string(c.value));
        CMainDoc b;
        build_model(b, one);
        std::string data = bytes(file(c.ext));
        // The undamaged file must be accepted first, so that the refusal below can only come from
        // the four bytes replaced.
        ASSERT_TRUE((b.*c.read)(file(c.ext), kVersion));
        // The offset must lie within the file; otherwise the replacement would lengthen the data
        // or throw instead of damaging a count.
        ASSERT_LE(c.offset + 4, data.size());
        data.replace(c.offset, 4, le32(c.value));
        put(bad, data);
        EXPECT_FALSE((b.*c.read)(bad, kVersion));
    }
}

TEST_F(SideFiles, TextFieldsAreCutToTheirUnits)
{
    CMainDoc a, b;
    build_model(a);
    build_model(b);
    Counter v;
    fill_concrete(a, v);
    fill_steel(a, v);
    // Six units too many for a name of 64; the expected result is the first 64.
    const std::string seventy(70, 'S');
    // U+1F600 takes two code units: put where the 64th and 65th fall, it must go whole.
    const std::string pairAtCut = std::string(63, 'p') + "\xF0\x9F\x98\x80" + "tail";
    // The é takes two bytes and the euro sign three, but each is one unit. The cut after 127 units
    // therefore comes after 127 characters, not 127 bytes.
    std::string longName;
    for (int i = 0; i < 100; ++i)
        longName += "\xC3\xA9\xE2\x82\xAC"; // é€: 200 characters, one unit each
    a.m_ColumnSections = {a.m_ColumnSections[0], a.m_ColumnSections[0]};
    a.m_ColumnSections[0].name = seventy;
    a.m_ColumnSections[1].name = pairAtCut;
    // Doubled together with the sections, because the reader refuses a file whose two counts
    // differ.
    a.m_PMSections = {a.m_PMSections[0], a.m_PMSections[0]};
    a.m_ColRcResults[0].section = longName;
    a.m_SteelResults[0].sections[0].section = "\xCE\xA3-W14"; // Σ
    ASSERT_TRUE(a.WriteConcreteResultFile(file(".rcd"), kVersion));
    ASSERT_TRUE(a.WriteSteelResultFile(file(".rsd"), kVersion));
    ASSERT_TRUE(b.ReadConcreteResultFile(file(".rcd"), kVersion));
    ASSERT_TRUE(b.ReadSteelResultFile(file(".rsd"), kVersion));
    EXPECT_EQ(b.m_ColumnSections[0].name, std::string(64, 'S'));
    // The pair would need units 64 and 65, so it is dropped and "tail" with it. One unit of the
    // field stays unused.
    EXPECT_EQ(b.m_ColumnSections[1].name, std::string(63, 'p'));
    EXPECT_EQ(b.m_ColRcResults[0].section, cut_text(longName, 127));
    EXPECT_EQ(b.m_SteelResults[0].sections[0].section, "\xCE\xA3-W14");

    // UTF-16LE at the name's offset: after the int32 number of the section.
    const std::string rsd = bytes(file(".rsd"));
    // Skips the result count, the 110 bytes before the candidates, their count and reserved0. Σ is
    // U+03A3, stored as A3 03, and "-" as 2D 00. The length of 4 is given because the literal
    // holds a zero byte.
    EXPECT_EQ(rsd.substr(4 + 110 + 4 + 4, 4), std::string("\xA3\x03-\0", 4));

    // A name of 64 units has no terminator in the file and still ends there; lone surrogates and
    // garbage never reach the text as anything but replacement characters.
    std::string rcd = bytes(file(".rcd"));
    // The beam part of 112 bytes, then the section count and the id: the first name starts at 120.
    const std::size_t name = 4 + 28 + 2 * 40 + 4 + 4;
    // Overwrites the first two of the 64 units: D800 stands alone, as the "A" after it is no low
    // surrogate. The other 62 units remain "S".
    rcd.replace(name, 4, std::string("\x00\xD8\x41\x00", 4)); // a high surrogate before 'A'
    put(file(".rcd"), rcd);
    ASSERT_TRUE(b.ReadConcreteResultFile(file(".rcd"), kVersion));
    // The literal is split before "A" because a hex escape takes in every hex digit that follows,
    // and A is one.
    EXPECT_EQ(b.m_ColumnSections[0].name, "\xEF\xBF\xBD"
                                          "A" +
                                              std::string(62, 'S'));
    EXPECT_TRUE(is_valid_utf8(b.m_ColumnSections[0].name));
}

TEST_F(SideFiles, OlderLayoutsOfTheOtherFiles)
{
    CMainDoc a;
    build_model(a);
    Counter v;
    fill_frequency(a, v);
    fill_concrete(a, v);
    fill_steel(a, v);

    // Before 1117 the ".dyn" has its modes only.
    ASSERT_TRUE(a.WriteFrequencyResultFile(file(".dyn"), 1116.0));
    // The mode count, then for each of the two modes two doubles, the shape count and two nodal
    // records of 56 bytes: 4 + 2 * 132 = 268.
    EXPECT_EQ(size(file(".dyn")), 4u + 2 * (16 + 4 + 2 * 56));
    {
        CMainDoc b;
        build_model(b);
        ASSERT_TRUE(b.ReadFrequencyResultFile(file(".dyn"), 1116.0));
        EXPECT_EQ(b.m_EigenResults.size(), 2u);
        EXPECT_TRUE(b.m_SpectrumResults.empty());
        // The newer layout expects spectrum results after the modes, and this file ends there.
        EXPECT_FALSE(b.ReadFrequencyResultFile(file(".dyn"), kVersion));
    }

    // Before 1208 the sixth double of a shear station is no combination.
    ASSERT_TRUE(a.WriteConcreteResultFile(file(".rcd"), kVersion));
    // The same file is read under both versions. The stations have the same size in both, so the
    // version changes the meaning of one double and not the place of the others.
    for (double version : {1207.0, 1208.0}) {
        CMainDoc b;
        build_model(b);
        ASSERT_TRUE(b.ReadConcreteResultFile(file(".rcd"), version));
        ASSERT_EQ(b.m_RcShearResults[0].stations.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            const kyShearReinf &x = a.m_RcShearResults[0].stations[k], &y = b.m_RcShearResults[0].stations[k];
            // Under the older version the stored value is ignored and -1 stands for no
            // combination.
            EXPECT_EQ(y.combination, version < 1208.0 ? -1.0 : x.combination);
            EXPECT_EQ(y.phiVc, x.phiVc);
            EXPECT_EQ(y.reserved[0], x.reserved[0]);
        }
    }

    // Files older than the results they hold are accepted without being read.
    put(file(".bad"), "garbage");
    // The last version before each kind of result came in. One version later the same garbage has
    // to be read and refused, as the end of the loop checks.
    const struct {
        bool (CMainDoc::*read)(const std::string&, double);
        double version;
    } old[] = {{&CMainDoc::ReadFrequencyResultFile, 325.0},
               {&CMainDoc::ReadConcreteResultFile, 374.0},
               {&CMainDoc::ReadSteelResultFile, 949.0}};
    for (const auto& o : old) {
        CMainDoc b;
        build_model(b);
        Counter w;
        fill_frequency(b, w);
        fill_concrete(b, w);
        fill_steel(b, w);
        EXPECT_TRUE((b.*o.read)(file(".bad"), o.version)) << o.version;
        // Accepted without being read also means left alone: results already in the document stay
        // as they were.
        EXPECT_EQ(b.m_EigenResults.size(), 2u);
        EXPECT_EQ(b.m_ColumnSections.size(), 1u);
        EXPECT_EQ(b.m_SteelResults.size(), 1u);
        // Comes last because a refused read may take away the results counted just above.
        EXPECT_FALSE((b.*o.read)(file(".bad"), o.version + 1.0)) << o.version;
    }
}

// Sizes of the field-by-field records: a concrete section keeps 348 bytes before its five lists, a steel
// result 110 before its candidates of 488 bytes.
TEST_F(SideFiles, DesignFileSizesFollowTheLayout)
{
    CMainDoc a;
    build_model(a);
    Counter v;
    fill_concrete(a, v);
    fill_steel(a, v);
    ASSERT_TRUE(a.WriteConcreteResultFile(file(".rcd"), kVersion));
    ASSERT_TRUE(a.WriteSteelResultFile(file(".rsd"), kVersion));
    // The parts follow the order in the file, with the list lengths of fill_concrete; each leading
    // 4 is a count. This one comes to 112.
    const std::size_t beam = 4 + 28 + 2 * 40;
    // After the fixed part: an outline of three points, openings of one, none and two points, and
    // one line bar of 40 bytes. In all 508.
    const std::size_t section = 4 + 348 + (4 + 3 * 16) + (4 + 16) + 4 + (4 + 2 * 16) + (4 + 40);
    // Eight key points and two curve points of six doubles each, both with a count in front: 488
    // bytes.
    const std::size_t curve = 4 + 8 * 48 + 4 + 2 * 48;
    // The section count, then three surfaces. The middle one is empty and costs its count alone,
    // which gives 992.
    const std::size_t pm = 4 + (4 + curve) + 4 + (4 + curve);
    const std::size_t col = 4 + 352, shear = 4 + 12 + 2 * 64, plate = 4 + 256;
    // The parts add up to 112 + 508 + 992 + 356 + 144 + 260 = 2372 bytes. The steel file below has
    // 1094.
    EXPECT_EQ(size(file(".rcd")), beam + section + pm + col + shear + plate);
    EXPECT_EQ(size(file(".rsd")), 4u + 110 + 4 + 2 * 488);
    // The two flags sit at 32 and 33 of the record, which keeps no padding between its fields.
    const std::string rsd = bytes(file(".rsd"));
    // File offset 32: the result count, then number, length, the two node numbers and Fy. The
    // bytes are directDesign = true and considerB1 = false.
    EXPECT_EQ(rsd.substr(4 + 4 + 8 + 8 + 8, 2), std::string("\x01\x00", 2));
}

TEST_F(SideFiles, EmptyResultsDeleteTheirFile)
{
    using Writer = bool (CMainDoc::*)(const std::string&, double);
    const struct {
        const char* ext;
        Writer write;
    } files[] = {{".rst", &CMainDoc::WriteStaticResultFile},
                 {".dyn", &CMainDoc::WriteFrequencyResultFile},
                 {".rcd", &CMainDoc::WriteConcreteResultFile},
                 {".rsd", &CMainDoc::WriteSteelResultFile}};
    CMainDoc d;
    build_model(d); // combinations without static results
    for (const auto& f : files) {
        // An old file that stayed would be read as the results of a model that has none.
        put(file(f.ext), "stale results");
        EXPECT_TRUE((d.*f.write)(file(f.ext), kVersion)) << f.ext;
        EXPECT_FALSE(std::filesystem::exists(file(f.ext))) << f.ext;
    }
    // Nothing is left behind beside the model either.
    EXPECT_TRUE(std::filesystem::is_empty(m_Folder.path()));

    // A folder that does not exist: nothing written, reported.
    Counter v;
    // Gives the writer something to write; with an empty list it would take the deleting path
    // tested above and not need the folder.
    fill_steel(d, v);
    EXPECT_FALSE(d.WriteSteelResultFile((m_Folder.path() / "no" / "model.rsd").string(), kVersion));
}

// What the static run leaves is what the reader accepts: a cantilever with a tip load under two
// combinations, saved and read into the same model, against the beam formula P L^3 / (3 E I).
TEST_F(SideFiles, SolvedCantileverReadsBackIntoItsModel)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    // With these numbers the tip moves by 1000 * 120^3 / (3 * 2.9e7 * 100), about 0.1986.
    constexpr double E = 2.9e7, I = 100.0, L = 120.0, P = 1000.0;
    auto build = [&](CMainDoc& d) {
        d.m_bInteractive = false;
        d.m_Unit = kyUnit(); // pound-inch, the units of the numbers above
        // The formula covers bending alone, so shear deformation is off; the zero density below
        // keeps self weight out in the same way.
        d.m_bShearDeformation = 0;
        kyMat mat(1);
        mat.E = E;
        mat.Density = 0.0;
        kySect sect(1);
        sect.A = 10.0, sect.Ay = sect.Az = 8.0, sect.Iz = sect.Iy = I, sect.J = 200.0;
        d.m_Materials = {mat};
        d.m_Sections = {sect};
        // A node at mid-length splits the beam into two members, which is why two envelopes are
        // expected. The tip is the third node, index 2 in the displacements.
        d.m_Nodes = {node(1, 0.0), node(2, L / 2), node(3, L)};
        d.m_Members = {member(1, 1, 2), member(2, 2, 3)};
        kySupt fixed(1);
        fixed.dofFlags = "111111";
        d.m_Supports = {fixed};
        kyLoadCase lc(1);
        lc.label = "L1";
        d.m_LoadCases = {lc};
        // Called once m_LoadCases holds the case and before m_CaseLoads[0] is used, since that
        // index needs an entry for it.
        d.OnAddMoreLoadCase();
        kyNdLoad tip(3);
        tip.direction = 1;
        tip.value = P;
        d.m_CaseLoads[0].ndLoads = {tip};
        kyLoadComb c1("C1"), c2("C2");
        c1.items = {kyLoadCombItem("L1", 1.0)};
        c2.items = {kyLoadCombItem("L1", 2.0)};
        // Only this combination sets the design flag. Its factor of 2 tells its results from those
        // of C1.
        c2.concreteDesign = 1;
        d.m_LoadCombs = {c1, c2};
        d.OnAddMoreLoadCombination();
    };
    CMainDoc a, b;
    build(a);
    build(b);
    ASSERT_EQ(a.ExecuteStatic(), 1);
    const double tip = P * L * L * L / (3.0 * E * I);
    ASSERT_NEAR(a.m_CombResults[0].displacements[2].values[1], tip, 1e-5 * tip);

    ASSERT_TRUE(a.WriteStaticResultFile(file(".rst"), kVersion));
    ASSERT_TRUE(b.ReadStaticResultFile(file(".rst"), kVersion));
    // Solved values are compared with == as well: the file keeps them unrounded. The tolerances
    // around this line are for the solver.
    same_static(a, b);
    EXPECT_NEAR(b.m_CombResults[1].displacements[2].values[1], 2.0 * tip, 2e-5 * tip);
    // The envelope of the design combination: the fixed end carries -2 P L.
    ASSERT_EQ(b.m_RcEnvelopes.size(), 2u);
    // The first station of the first member, at the fixed end.
    const kyMaxVMD& root = b.m_RcEnvelopes[0].stations.front();
    // The envelope includes zero, so one of the two is 0 and the other has the size of 2 P L =
    // 240000. Adding the absolute values makes the check independent of the sign of the moment.
    EXPECT_NEAR(std::fabs(root.max[5]) + std::fabs(root.min[5]), 2.0 * P * L, 1e-6 * P * L);
}

} // namespace
