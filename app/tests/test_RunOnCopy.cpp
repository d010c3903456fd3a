// The analysis and design runs work on a copy of the document: a model in units other than the engine's, with
// gaps in its numbers, keeps every input and result bit and gets its results by its own numbers; a run that
// throws, wherever it throws, leaves the saved text and the earlier results exactly as they were.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/fem/kyDesignModels.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

// Allocations left before one fails with std::bad_alloc; below zero, none fails.
std::atomic<long> g_AllocationsLeft{-1};

} // namespace

// Replaced for this test program so that a run can be made to run out of memory at any allocation. GCC
// takes the free of a replaced delete, inlined, for one of a pointer from new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n)
{
    if (g_AllocationsLeft.load(std::memory_order_relaxed) >= 0 && g_AllocationsLeft.fetch_sub(1) == 0)
        throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
// The rest of the family too: an address sanitizer's own new or delete meeting one of these is a mismatch.
void* operator new[](std::size_t n)
{
    return ::operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept
{
    return ::operator new(n, tag);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

enum { UX, UY, UZ, RX, RY, RZ };

// Every input value that a conversion there and back could change, at full precision, with the numbers a
// run gives its records for itself and the states a nonlinear iteration writes.
std::string input_bits(const CkyStruct& m)
{
    std::ostringstream os;
    os.precision(17);
    auto put = [&os](const auto& records) {
        for (const auto& r : records)
            os << r << '\n';
    };
    put(m.m_Materials);
    put(m.m_Sections);
    put(m.m_Supports);
    put(m.m_NodalSprings);
    put(m.m_Releases);
    for (const kyNd& n : m.m_Nodes)
        os << n << n.newNumber << '\n';
    for (const kyBm& b : m.m_Members)
        os << b << b.newNumber << ' ' << b.axialForce << ' ' << b.memberFlag << '\n';
    for (const kySpring& s : m.m_NodalSprings)
        for (int state : s.dofState)
            os << state << ' ';
    for (const kyCaseLoad& c : m.m_CaseLoads) {
        put(c.ndLoads);
        put(c.ptLoads);
        put(c.lnLoads);
    }
    put(m.m_Masses);
    os << m.m_nModes << ' ' << m.m_nMaxIterations << ' ' << m.m_bInternalUnits << '\n';
    for (int k = 0; k < kUnitCategoryCount; ++k)
        os << m.m_Unit.unitIndex[k] << ',' << m.m_Unit.convert[k] << ' ';
    return os.str();
}

std::string read_bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RunOnCopy : public testing::Test {
protected:
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    kyFakeFrame m_Frame;
    std::unique_ptr<CMainDoc> m_Doc;

    // A batch-mode document in the test's folder, on one thread.
    void OpenDocument(const char* name)
    {
        m_Host.userData = m_Folder.path();
        m_Host.WriteProfileInt("Preferences", "SolverCPUs", 1);
        m_Doc = std::make_unique<CMainDoc>();
        m_Doc->SetFrame(&m_Frame);
        m_Doc->m_bInteractive = false;
        m_Doc->m_strPath = (m_Folder.path() / name).string();
    }

    // An L-frame in newtons and metres: column 7 from node 10 up to node 25, beam 3 from node 25 across to
    // node 40, fixed at node 10. A tip load P at node 40 and a load Q on the beam at a = 1.5 m from node 25,
    // both down, and a mass at the tip for the frequency run.
    static constexpr double L = 3.0, P = 12000.0, Q = 5000.0, a = 1.5;

    void SetUp() override
    {
        OpenDocument("frame");
        CMainDoc& d = *m_Doc;
        d.m_Unit = kyUnit();
        d.m_Unit.SetConsistentMetric();
        d.m_nModelType = 1; // 2-D frame
        kyMat mat(1);
        mat.E = 2.0e11;
        mat.Poisson = 0.3;
        mat.Density = 0.0;
        kySect s(1);
        s.A = 6.0e-3;
        s.Ay = s.Az = 4.0e-3;
        s.Iz = s.Iy = 4.0e-5;
        s.J = 8.0e-5;
        d.m_Materials = {mat};
        d.m_Sections = {s};
        d.m_Nodes = {node(10, 0.0, 0.0), node(25, 0.0, L), node(40, L, L)};
        d.m_Members = {member(3, 25, 40), member(7, 10, 25)};
        d.m_Supports = {support(10, "111111")};
        kyLoadCase lc(1);
        lc.label = "L1";
        d.m_LoadCases = {lc};
        d.m_CaseLoads.clear();
        d.OnAddMoreLoadCase();
        kyPtLoad q(3);
        q.coordinate_type = 1;
        q.distance_type = 1;
        q.direction = UY;
        q.value = -Q;
        q.distance = a;
        d.m_CaseLoads[0].ndLoads = {nodal(40, UY, -P)};
        d.m_CaseLoads[0].ptLoads = {q};
        kyLoadComb c("C1");
        c.items = {kyLoadCombItem("L1", 1.0)};
        d.m_LoadCombs = {c};
        d.m_CombResults.clear();
        d.OnAddMoreLoadCombination();
        d.m_nFrequencyComb = 0;
        d.m_bLoadsToMasses = 0;
        kyNdLoad mass(40);
        mass.direction = UX;
        mass.value = 1000.0;
        d.m_Masses = {mass};
        d.m_nModes = 1;
    }

    std::string saved_text() const
    {
        std::ostringstream os;
        EXPECT_EQ(m_Doc->WriteModelFile(os), 1);
        return os.str();
    }
    // The results as the side files keep them, bit for bit.
    std::string static_results() const
    {
        const std::filesystem::path p = m_Folder.path() / "image.rst";
        std::filesystem::remove(p);
        if (!m_Doc->WriteStaticResultFile(p.string(), kModelFileVersion))
            return "none";
        return read_bytes(p);
    }
    std::string frequency_results() const
    {
        const std::filesystem::path p = m_Folder.path() / "image.dyn";
        std::filesystem::remove(p);
        if (!m_Doc->WriteFrequencyResultFile(p.string(), kModelFileVersion))
            return "none";
        return read_bytes(p);
    }
};

TEST_F(RunOnCopy, MetricModelWithNumberGapsKeepsEveryInputBitAndGetsResultsByItsNumbers)
{
    const std::string before = input_bits(*m_Doc);
    const std::string text = saved_text();
    ASSERT_EQ(m_Doc->ExecuteStatic(), 1);
    EXPECT_EQ(input_bits(*m_Doc), before);
    EXPECT_EQ(saved_text(), text);

    const kyCombResult& r = m_Doc->m_CombResults.at(0);
    ASSERT_EQ(r.displacements.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(r.displacements[i].number, m_Doc->m_Nodes[i].number);
    ASSERT_EQ(r.reactions.size(), 1u);
    EXPECT_EQ(r.reactions[0].number, 10);
    // Statics alone: the base carries both loads and their moments about it, in N and N m.
    EXPECT_NEAR(r.reactions[0].values[UY], P + Q, 1e-9 * (P + Q));
    EXPECT_NEAR(r.reactions[0].values[RZ], P * L + Q * a, 1e-9 * (P * L + Q * a));
    EXPECT_NEAR(r.reactions[0].values[UX], 0.0, 1e-9 * P);
    // Members in the document's order and numbers: the beam's end at node 40 carries the tip load as shear.
    ASSERT_EQ(r.memberEndForces.size(), 2u);
    EXPECT_EQ(r.memberEndForces[0].number, 3);
    EXPECT_EQ(r.memberEndForces[1].number, 7);
    EXPECT_NEAR(std::fabs(r.memberEndForces[0].endForces.Fy), P, 1e-9 * P);
    // The column's axial force is both loads.
    EXPECT_NEAR(std::fabs(r.memberEndForces[1].startForces.Fx), P + Q, 1e-9 * (P + Q));

    ASSERT_EQ(m_Doc->ExecuteFrequency(false), 1);
    EXPECT_EQ(input_bits(*m_Doc), before);
    ASSERT_EQ(m_Doc->m_EigenResults.size(), 1u);
    ASSERT_EQ(m_Doc->m_EigenResults[0].shape.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_Doc->m_EigenResults[0].shape[i].number, m_Doc->m_Nodes[i].number);
}

// Where a run is made to throw, and how.
struct ThrowPoint {
    const char* name;
    std::function<void(CMainDoc&, kyRecordingHost&)> arm;
    bool refused = false; // the run says why and returns 0 instead of throwing
};

const ThrowPoint kThrowPoints[] = {
    {"a bad unit in the document's system", [](CMainDoc& d, kyRecordingHost&) { d.m_Unit.unitIndex[UC_FORCE] = 0; }},
    {"a singular structure (the base free to turn)",
     [](CMainDoc& d, kyRecordingHost&) { d.m_Supports[0].dofFlags = "111110"; }},
    {"the user cancelling",
     [](CMainDoc&, kyRecordingHost& h) {
         h.escapePresses = 1;
         h.answers = {kyIDYES};
     }},
};

// With earlier results in the document, makes `run` throw at every point of the table and at every allocation
// of the run in turn: each throw leaves the saved text, the input and both kinds of results as they were.
void expect_throws_leave_the_document(CMainDoc& d, kyRecordingHost& host, const std::function<int()>& run,
                                      const std::function<std::string()>& text,
                                      const std::function<std::string()>& results,
                                      std::span<const ThrowPoint> points = kThrowPoints)
{
    const std::unique_ptr<CkyStruct> pristine = std::make_unique<CkyStruct>(kyNoFileInput);
    pristine->copy_input(d);
    for (const ThrowPoint& p : points) {
        SCOPED_TRACE(p.name);
        d.copy_input(*pristine);
        p.arm(d, host);
        const std::string savedBefore = text(), inputBefore = input_bits(d), resultsBefore = results();
        if (p.refused)
            EXPECT_EQ(run(), 0);
        else
            EXPECT_THROW(run(), kyException);
        EXPECT_EQ(text(), savedBefore);
        EXPECT_EQ(input_bits(d), inputBefore);
        EXPECT_TRUE(results() == resultsBefore) << "the results changed";
        host.escapePresses = 0;
        host.answers.clear();
    }

    // Memory running out at the k-th allocation of the run, for every k until the run gets through. A failure
    // that the run meets and deals with lets it complete, with results of its own.
    d.copy_input(*pristine);
    int thrown = 0;
    // What a throw left was found equal to what it started from: the next failure starts from that again.
    std::string savedBefore, inputBefore, resultsBefore;
    bool stale = true;
    for (long k = 0;; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        if (stale) {
            savedBefore = text();
            inputBefore = input_bits(d);
            resultsBefore = results();
        }
        stale = true;
        bool threw = false;
        g_AllocationsLeft = k;
        try {
            run();
        } catch (const std::bad_alloc&) {
            threw = true;
        } catch (const kyException&) {
            threw = true;
        }
        if (g_AllocationsLeft.exchange(-1) >= 0)
            break; // fewer than k allocations: the run has been failed at every one of them
        if (!threw)
            continue;
        ++thrown;
        ASSERT_EQ(text(), savedBefore);
        ASSERT_EQ(input_bits(d), inputBefore);
        ASSERT_TRUE(results() == resultsBefore) << "the results changed";
        stale = false;
    }
    EXPECT_GT(thrown, 10);
}

TEST_F(RunOnCopy, AStaticRunThatThrowsLeavesTheDocumentAndItsEarlierResultsAsTheyWere)
{
    ASSERT_EQ(m_Doc->ExecuteStatic(), 1);
    ASSERT_EQ(m_Doc->ExecuteFrequency(false), 1);
    expect_throws_leave_the_document(
        *m_Doc, m_Host, [this] { return m_Doc->ExecuteStatic(); }, [this] { return saved_text(); },
        [this] { return static_results() + frequency_results(); });
}

TEST_F(RunOnCopy, AFrequencyRunThatThrowsLeavesTheDocumentAndItsEarlierResultsAsTheyWere)
{
    ASSERT_EQ(m_Doc->ExecuteStatic(), 1);
    ASSERT_EQ(m_Doc->ExecuteFrequency(false), 1);
    ASSERT_TRUE(frequency_results() != "none");
    expect_throws_leave_the_document(
        *m_Doc, m_Host, [this] { return m_Doc->ExecuteFrequency(false); }, [this] { return saved_text(); },
        [this] { return static_results() + frequency_results(); });
}

// The concrete portal with its slab beside a steel beam on two pins, a W12X26 of members 4 and 5 over
// nodes 7, 8 and 9, continuously braced, both under w downwards and designed in one combination; made in
// pounds and inches, converted to newtons and metres and renumbered with gaps.
class DesignOnCopy : public RunOnCopy {
protected:
    static constexpr double kInch = 0.0254, kSpan = 240.0 * kInch;

    static int node_number(int n) { return 5 * n + 3; }
    static int member_number(int n) { return 4 * n + 1; }
    static int shell_number(int n) { return 7 * n + 2; }

    void SetUp() override
    {
        OpenDocument("portal");
        CMainDoc& d = *m_Doc;
        const auto portal = ConcretePortal();
        d.copy_input(*portal);
        d.m_BarDatabases = portal->m_BarDatabases;

        kyMat steel(2);
        steel.label = "A992";
        steel.E = 2.9e7;
        steel.Density = 0.0;
        steel.fy = steel.fys = 50000.0;
        d.m_Materials.push_back(steel);
        kySect w12(3);
        w12.label = "W12X26";
        w12.A = 7.65;
        w12.Ay = w12.Az = 2.5;
        w12.Iz = 204.0;
        w12.Iy = 17.3;
        w12.J = 0.3;
        d.m_Sections.push_back(w12);
        for (int k = 0; k < 3; ++k)
            d.m_Nodes.push_back(node(7 + k, 120.0 * k, 0.0, -240.0));
        for (int k = 0; k < 2; ++k) {
            kyBm b = member(4 + k, 7 + k, 8 + k);
            b.mat = 2;
            b.sect = 3;
            d.m_Members.push_back(b);
            d.m_CaseLoads[0].lnLoads.push_back(uniform(4 + k, -50.0));
        }
        d.m_Supports.push_back(support(7, "111100"));
        d.m_Supports.push_back(support(9, "011000"));
        d.m_LoadCombs[0].steelDesign = 1;
        kySteelCrit crit(1);
        crit.sway[0] = crit.sway[1] = 0;
        crit.continuouslyBraced = 1;
        d.m_SteelCrits = {crit};
        kyNdLoad mass(8);
        mass.direction = UY;
        mass.value = 1.0;
        d.m_Masses = {mass};
        d.m_bLoadsToMasses = 0;
        d.m_nModes = 1;

        kyUnit inches = d.m_Unit;
        std::fill(std::begin(inches.convert), std::end(inches.convert), 1);
        kyUnit metric;
        metric.SetConsistentMetric();
        d.ConvertUnits(inches, metric);
        d.m_Unit = metric;
        for (kyNd& n : d.m_Nodes)
            n.newNumber = node_number(n.number);
        for (kyBm& b : d.m_Members)
            b.newNumber = member_number(b.number);
        for (kyShell4& sh : d.m_Shell4s)
            sh.newNumber = shell_number(sh.number);
        d.RenumberNodes();
        d.RenumberBeams();
        d.RenumberShells();
        d.m_CombResults.clear();
        d.OnAddMoreLoadCombination();
        ASSERT_EQ(d.ExecuteStatic(), 1);
        ASSERT_EQ(d.ExecuteFrequency(false), 1);
    }

    std::string design_results() const
    {
        std::string out;
        for (const char* ext : {"stl", "rcd"}) {
            const std::filesystem::path p = m_Folder.path() / (std::string("image.") + ext);
            std::filesystem::remove(p);
            const bool written = ext[0] == 's' ? m_Doc->WriteSteelResultFile(p.string(), kModelFileVersion)
                                               : m_Doc->WriteConcreteResultFile(p.string(), kModelFileVersion);
            out += written ? read_bytes(p) : std::string("none");
        }
        return out;
    }
};

TEST_F(DesignOnCopy, MetricModelWithNumberGapsKeepsEveryInputAndResultBitAndGetsItsDesignByItsNumbers)
{
    CMainDoc& d = *m_Doc;
    const std::string before = input_bits(d), text = saved_text();
    const std::string analysis = static_results() + frequency_results();
    ASSERT_EQ(d.ExecuteSteelDesign(), 1);
    ASSERT_EQ(d.ExecuteConcreteDesign(), 1);
    EXPECT_EQ(input_bits(d), before);
    EXPECT_EQ(saved_text(), text);
    EXPECT_TRUE(static_results() + frequency_results() == analysis) << "an analysis result changed";

    // Steel, by the document's numbers: each half of the simple span carries wL^2/8 at the middle node, and
    // the continuously braced compact shape has 0.9 Fy Zx, Zx = 37.2 in^3 (AISC Manual, Table 1-1).
    const double w = std::fabs(d.m_CaseLoads[0].lnLoads.back().value1), Fy = d.m_Materials.back().fy;
    const double Mu = w * kSpan * kSpan / 8.0, phiMn = 0.9 * Fy * 37.2 * kInch * kInch * kInch;
    ASSERT_EQ(d.m_SteelResults.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const kySteelResult& r = d.m_SteelResults[static_cast<std::size_t>(k)];
        EXPECT_EQ(r.number, member_number(4 + k));
        EXPECT_EQ(r.node1, node_number(7 + k));
        EXPECT_EQ(r.node2, node_number(8 + k));
        EXPECT_NEAR(r.length, kSpan / 2.0, 1e-12);
        ASSERT_FALSE(r.sections.empty());
        EXPECT_EQ(r.sections.front().section, "W12X26");
        EXPECT_NEAR(std::fabs(r.sections.front().Mux), Mu, 1e-9 * Mu);
        EXPECT_NEAR(r.sections.front().phiMnx, phiMn, 5e-3 * phiMn);
    }

    // Concrete, by the document's numbers: the beam's faces lie half a 12 in column from its ends, found
    // through the members meeting at its renumbered nodes.
    ASSERT_EQ(d.m_BmRcResults.size(), 1u);
    EXPECT_EQ(d.m_BmRcResults[0].number, member_number(3));
    EXPECT_NEAR(d.m_BmRcResults[0].supportFaceStart, 6.0 * kInch, 1e-12);
    EXPECT_NEAR(d.m_BmRcResults[0].supportFaceEnd, 6.0 * kInch, 1e-12);
    ASSERT_EQ(d.m_ColRcResults.size(), 2u);
    EXPECT_EQ(d.m_ColRcResults[0].number, member_number(1));
    EXPECT_EQ(d.m_ColRcResults[1].number, member_number(2));
    ASSERT_EQ(d.m_RcShearResults.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(d.m_RcShearResults[static_cast<std::size_t>(k)].number, member_number(1 + k));
    ASSERT_EQ(d.m_PlateRcResults.size(), 1u);
    EXPECT_EQ(d.m_PlateRcResults[0].number, shell_number(1));
}

const ThrowPoint kDesignThrowPoints[] = {
    {"a bad unit in the document's system", [](CMainDoc& d, kyRecordingHost&) { d.m_Unit.unitIndex[UC_FORCE] = 0; }},
    {"the user cancelling",
     [](CMainDoc&, kyRecordingHost& h) {
         h.escapePresses = 1;
         h.answers = {kyIDYES};
     }},
    {"invalid design input (no steel code, no rebar set)",
     [](CMainDoc& d, kyRecordingHost&) {
         d.m_nSteelCode = 1;
         d.m_nBarDatabase = 5;
     },
     true},
};

TEST_F(DesignOnCopy, ADesignRunThatThrowsLeavesTheDocumentAndItsEarlierResultsAsTheyWere)
{
    // Fewer checks in the design loops, for fewer allocations to fail one by one.
    m_Doc->m_bSteelColumnEndsOnly = m_Doc->m_bRcColumnEndsOnly = 1;
    m_Doc->m_nBiaxialSteps = 4;
    m_Doc->m_nNeutralAxisSteps = 20;
    m_Doc->m_nAxialSteps = 5;
    ASSERT_EQ(m_Doc->ExecuteSteelDesign(), 1);
    ASSERT_EQ(m_Doc->ExecuteConcreteDesign(), 1);
    ASSERT_TRUE(design_results().find("none") == std::string::npos);
    const struct {
        const char* name;
        std::function<int()> run;
    } runs[] = {{"steel", [this] { return m_Doc->ExecuteSteelDesign(); }},
                {"concrete", [this] { return m_Doc->ExecuteConcreteDesign(); }}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        expect_throws_leave_the_document(
            *m_Doc, m_Host, r.run, [this] { return saved_text(); },
            [this] { return static_results() + frequency_results() + design_results(); }, kDesignThrowPoints);
    }
}

} // namespace
