// The static run on the sparse solver: plates and bricks give the skyline's results, a mechanism is named by
// node and freedom, the thread count stays within the machine, the factorisation shows its progress and the
// run writes nothing into the current folder. Out of core it gives the in-core results, its factor written into
// a private folder of the cache folder within the memory bound, and that folder gone however the run ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/system/kySolverThreads.h"
#include "fem/system/kySparseSolver.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/fem/kyResultAgreement.h"
#include "testsupport/fem/kyRunHarness.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

using Model = std::unique_ptr<CkyStruct>;
enum { UX, UY, UZ, RX, RY, RZ };

Model bare()
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_bInteractive = false;
    kyMat mat(1);
    mat.E = 3.0e6;
    mat.Poisson = 0.2;
    mat.Density = 0.0;
    m->m_Materials = {mat};
    kyThick th(1);
    th.fThick = 2.0;
    m->m_Thicknesses = {th};
    m->m_Sections = {FrameSection(1, 10.0, 8.0, 100.0, 200.0)};
    SetOneCase(*m);
    return m;
}

// n x n shells of a 60 x 60 plate in X-Y clamped along x = 0, under a corner load out of its plane and one
// in it, so that bending and membrane both work.
Model plate(int n)
{
    Model m = bare();
    auto id = [n](int i, int j) { return j * (n + 1) + i + 1; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            m->m_Nodes.push_back(node(id(i, j), 60.0 * i / n, 60.0 * j / n, 0.0));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            m->m_Shell4s.push_back(shell4(j * n + i + 1, id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)));
    for (int j = 0; j <= n; ++j)
        m->m_Supports.push_back(support(id(0, j), "111111"));
    m->m_CaseLoads[0].ndLoads = {nodal(id(n, n), UZ, -100.0), nodal(id(n, n), UX, 250.0)};
    return m;
}

// Two bricks stacked into a 10 x 10 x 20 column on a fixed base, pushed sideways and down at the top.
Model brickColumn()
{
    Model m = bare();
    int number = 0;
    for (int k = 0; k <= 2; ++k)
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 1; ++i)
                m->m_Nodes.push_back(node(++number, 10.0 * i, 10.0 * j, 10.0 * k));
    auto id = [](int i, int j, int k) { return 1 + i + 2 * j + 4 * k; };
    for (int k = 0; k < 2; ++k) {
        const int c[8] = {id(0, 0, k),     id(1, 0, k),     id(1, 1, k),     id(0, 1, k),
                          id(0, 0, k + 1), id(1, 0, k + 1), id(1, 1, k + 1), id(0, 1, k + 1)};
        m->m_Bricks.push_back(brick(k + 1, c));
    }
    for (int n = 1; n <= 12; ++n)
        m->m_Supports.push_back(support(n, n <= 4 ? "111111" : "000111"));
    for (int n = 9; n <= 12; ++n)
        m->m_CaseLoads[0].ndLoads.insert(m->m_CaseLoads[0].ndLoads.end(), {nodal(n, UX, 500.0), nodal(n, UZ, -1000.0)});
    return m;
}

// A cantilever column of two members along X, pushed sideways and along its axis in a P-delta combination.
Model pDeltaColumn(double P)
{
    Model m = bare();
    m->m_Nodes = {node(1, 0), node(2, 60.0), node(3, 120.0)};
    m->m_Members = {member(1, 1, 2), member(2, 2, 3)};
    m->m_Supports = {support(1, "111111")};
    m->m_CaseLoads[0].ndLoads = {nodal(3, UX, P), nodal(3, UY, 100.0)};
    m->m_LoadCombs[0].pDelta = 1;
    return m;
}

// A beam free to slide along its axis: every diagonal term is positive, the matrix is singular.
Model slidingBeam()
{
    Model m = bare();
    m->m_Nodes = {node(1, 0), node(2, 120.0)};
    m->m_Members = {member(1, 1, 2)};
    m->m_Supports = {support(1, "011100"), support(2, "011100")};
    m->m_CaseLoads[0].lnLoads = {uniform(1, -10.0)};
    return m;
}

class ExecuteStaticSparse : public kyRunTest {};

TEST_F(ExecuteStaticSparse, PlatesAndBricksGiveTheSkylineResults)
{
    const std::pair<const char*, std::function<Model()>> cases[] = {
        {"one-element plate", [] { return plate(1); }},
        {"plate of 4 x 4 shells", [] { return plate(4); }},
        {"brick column", [] { return brickColumn(); }},
    };
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        Model skyline = build(), sparse = build();
        sparse->m_nSolver = 2;
        ASSERT_EQ(runStatic(*skyline), 1);
        ASSERT_EQ(runStatic(*sparse), 1);
        EXPECT_EQ(kyResultAgreement::Disagreements(sparse->m_CombResults.at(0), skyline->m_CombResults.at(0), 1e-8), 0);
        EXPECT_TRUE(hasRow("RUNNING 64-BIT FLOATING POINT SPARSE SOLVER ******************************** ", ""));
        EXPECT_TRUE(hasRow("FACTORIZATION", "OK"));
    }
}

// Shared among threads (the factorisation's products, the solution's, the residual's rows) the run gives what
// it gives on one thread, and the skyline's results.
TEST_F(ExecuteStaticSparse, ResultsDoNotDependOnTheThreadCount)
{
    Model skyline = plate(30);
    ASSERT_EQ(runStatic(*skyline), 1);
    std::vector<Model> sparse;
    for (int threads : {1, 4}) {
        m_Host.WriteProfileInt("Preferences", "SolverCPUs", threads);
        sparse.push_back(plate(30));
        sparse.back()->m_nSolver = 2;
        ASSERT_EQ(runStatic(*sparse.back()), 1) << threads;
        EXPECT_TRUE(hasRow("CPUs available for parallel computing",
                           kyFormat("%d (out of %d)", threads, CkyStruct::GetNumberOfCPUs())))
            << threads;
        EXPECT_EQ(
            kyResultAgreement::Disagreements(sparse.back()->m_CombResults.at(0), skyline->m_CombResults.at(0), 1e-8), 0)
            << threads;
    }
    EXPECT_EQ(kyResultAgreement::Disagreements(sparse[1]->m_CombResults.at(0), sparse[0]->m_CombResults.at(0), 1e-13),
              0);
}

// The linear combinations are solved in shared passes over the factor, each as if alone: twice and minus four
// times the loads move the plate exactly twice and minus four times as far as once, which is the bits of the
// combination solved alone, on one thread and on four; a combination whose solution overflows is given up by its
// number while the others keep their solutions.
TEST_F(ExecuteStaticSparse, CombinationsSolvedTogetherEachGetTheSolutionOfTheirOwn)
{
    auto combination = [](const char* label, double factor) {
        kyLoadComb c(label);
        c.items = {kyLoadCombItem("L1", factor)};
        return c;
    };
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        m_Host.WriteProfileInt("Preferences", "SolverCPUs", threads);
        Model alone = plate(30), together = plate(30);
        for (CkyStruct* m : {alone.get(), together.get()}) {
            m->m_nSolver = 2;
            // So soft that 1e100 times the loads moves the plate beyond any double.
            m->m_Materials[0].E = 1e-215;
        }
        together->m_LoadCombs = {combination("C1", 1.0), combination("TWICE", 2.0), combination("HUGE", 1.0e100),
                                 combination("MINUS4", -4.0)};
        together->m_CombResults.clear();
        together->OnAddMoreLoadCombination();
        ASSERT_EQ(runStatic(*alone), 1);
        std::string log;
        EXPECT_EQ(runStatic(*together, &log), 1) << log.substr(log.size() > 1500 ? log.size() - 1500 : 0);
        EXPECT_NE(log.find("Error in solving load combination 3"), std::string::npos);
        EXPECT_TRUE(together->m_CombResults.at(2).unsolved);
        const std::vector<kyResult6Val>& once = alone->m_CombResults.at(0).displacements;
        ASSERT_FALSE(once.empty());
        const struct {
            std::size_t comb;
            double factor;
        } scaled[] = {{0, 1.0}, {1, 2.0}, {3, -4.0}};
        for (const auto& c : scaled) {
            SCOPED_TRACE(c.comb + 1);
            const kyCombResult& r = together->m_CombResults.at(c.comb);
            EXPECT_FALSE(r.unsolved);
            ASSERT_EQ(r.displacements.size(), once.size());
            int differing = 0;
            for (std::size_t i = 0; i < once.size(); ++i)
                for (int k = 0; k < 6; ++k)
                    differing += r.displacements[i].values[k] != c.factor * once[i].values[k];
            EXPECT_EQ(differing, 0);
        }
    }
}

// Puts back the program's way of ordering and factorising when it ends.
struct kyMethodScope {
    explicit kyMethodScope(kySparseMethod method) { SparseMethod() = method; }
    ~kyMethodScope() { SparseMethod() = kySparseMethod{}; }
};

// The nodes' graph ordered and the factor's subtrees on the threads change the order of the sums only: the
// displacements and reactions stay within 1e-13 of the equations' graph and one supernode at a time,
// on every thread count, and the reactions balance the loads. The P-delta column factorises again in every
// iteration on the first analysis.
TEST_F(ExecuteStaticSparse, NodeOrderingAndSubtreesGiveTheResultsOfTheEquationsOrdering)
{
    const std::pair<const char*, std::function<Model()>> cases[] = {
        {"plate of 24 x 24 shells", [] { return plate(24); }},
        {"brick column", [] { return brickColumn(); }},
        {"p-delta column", [] { return pDeltaColumn(-2000.0); }},
    };
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        Model before = build();
        before->m_nSolver = 2;
        {
            const kyMethodScope older({false, false});
            ASSERT_EQ(runStatic(*before), 1);
        }
        EXPECT_TRUE(hasRow("Ordering", "METIS on the equations"));
        for (const int threads : {1, 3, 8}) {
            SCOPED_TRACE(threads);
            m_Host.WriteProfileInt("Preferences", "SolverCPUs", threads);
            Model now = build();
            now->m_nSolver = 2;
            ASSERT_EQ(runStatic(*now), 1);
            EXPECT_TRUE(hasRow("Ordering", "METIS on the nodes") || hasRow("Ordering", "AMD on the nodes"));
            const kyCombResult& r = now->m_CombResults.at(0);
            int apart = 0;
            kyResultAgreement::compare6("displacement", r.displacements, before->m_CombResults.at(0).displacements,
                                        1e-13, apart);
            kyResultAgreement::compare6("reaction", r.reactions, before->m_CombResults.at(0).reactions, 1e-13, apart);
            EXPECT_EQ(apart, 0);
            // Stresses differentiate the displacements: near a clamped edge their rounding shows more.
            EXPECT_EQ(kyResultAgreement::Disagreements(r, before->m_CombResults.at(0), 1e-9), 0);
            double load[6] = {}, reaction[6] = {};
            for (const kyNdLoad& l : now->m_CaseLoads[0].ndLoads)
                load[l.direction] += l.value;
            for (const kyResult6Val& v : r.reactions)
                for (int k = 0; k < 3; ++k)
                    reaction[k] += v.values[k];
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(reaction[k], -load[k], 1e-9 * 2000.0) << k;
        }
    }
}

// A mechanism far from the first equations, in a model large enough to be factorised in independent parts, is
// named by the same node and freedom on every thread count.
TEST_F(ExecuteStaticSparse, MechanismIsNamedAlikeOnEveryThreadCount)
{
    auto build = [] {
        Model m = plate(16);
        // A beam beside the plate, free to slide along its axis.
        m->m_Nodes.push_back(node(1001, 0.0, 100.0, 0.0));
        m->m_Nodes.push_back(node(1002, 120.0, 100.0, 0.0));
        m->m_Members.push_back(member(1, 1001, 1002));
        m->m_Supports.push_back(support(1001, "011100"));
        m->m_Supports.push_back(support(1002, "011100"));
        m->m_nSolver = 2;
        return m;
    };
    std::string first;
    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        m_Host.WriteProfileInt("Preferences", "SolverCPUs", threads);
        Model m = build();
        const std::string error = thrown_by([&] { runStatic(*m); });
        EXPECT_TRUE(std::regex_search(error, std::regex("at Node 100[12], freedom X\\.\n"))) << error;
        if (first.empty())
            first = error;
        EXPECT_EQ(error, first);
    }
}

TEST_F(ExecuteStaticSparse, MechanismIsNamedByNodeAndFreedom)
{
    Model m = slidingBeam();
    m->m_nSolver = 2;
    std::string log;
    const std::string error = thrown_by([&] { runStatic(*m, &log); });
    EXPECT_TRUE(std::regex_match(error, std::regex("Error was encountered during sparse matrix numerical "
                                                   "factorization\\.\nThe structure may not be stable: the stiffness "
                                                   "is not positive definite at Node [12], freedom X\\.\nTry to run "
                                                   "skyline solver and check the log file for more details\\.")))
        << error;
    EXPECT_TRUE(std::regex_search(log, std::regex("\nInstability X at Node [12] during solution"))) << log;
    EXPECT_TRUE(hasRow("FACTORIZATION", "NOT OK"));
    EXPECT_FALSE(m->m_bInternalUnits);
}

TEST_F(ExecuteStaticSparse, ThreadCountStaysWithinTheMachine)
{
    const int cpus = CkyStruct::GetNumberOfCPUs();
    const struct {
        int requested, threads;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {cpus, cpus}, {cpus + 7, cpus}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        m_Host.WriteProfileInt("Preferences", "SolverCPUs", c.requested);
        Model m = plate(1);
        m->m_nSolver = 2;
        ASSERT_EQ(runStatic(*m), 1);
        EXPECT_TRUE(hasRow("CPUs available for parallel computing", kyFormat("%d (out of %d)", c.threads, cpus)));
    }
    EXPECT_EQ(SolverThreadCount(5, 4), 4);
    EXPECT_EQ(SolverThreadCount(0, 4), 1);
}

// Each factorisation opens with "start" and shows only growing percentages up to 100; the window itself is the
// command's to open and close.
TEST_F(ExecuteStaticSparse, FactorisationShowsGrowingProgressUpTo100)
{
    const std::pair<const char*, std::function<Model()>> cases[] = {
        {"plate of 4 x 4 shells", [] { return plate(4); }},
        {"p-delta column", [] { return pDeltaColumn(-2000.0); }},
    };
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        m_Host.progressWindow.clear();
        Model m = build();
        m->m_nSolver = 2;
        ASSERT_EQ(runStatic(*m), 1);
        std::vector<std::vector<int>> factorisations;
        for (const std::string& e : m_Host.progressWindow) {
            if (e == "start") {
                factorisations.emplace_back();
                continue;
            }
            ASSERT_FALSE(factorisations.empty()) << e;
            factorisations.back().push_back(std::stoi(e));
        }
        ASSERT_FALSE(factorisations.empty());
        for (const std::vector<int>& shown : factorisations) {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), 100);
            for (std::size_t i = 0; i < shown.size(); ++i) {
                EXPECT_GT(shown[i], 0);
                EXPECT_TRUE(i == 0 || shown[i] > shown[i - 1]) << shown[i];
            }
        }
        // A P-delta combination factorises in each of its iterations.
        if (m->m_LoadCombs[0].pDelta) {
            EXPECT_GE(factorisations.size(), 2u);
        } else {
            EXPECT_EQ(factorisations.size(), 1u);
        }
    }
}

// The run keeps no solver settings or scratch files: the folder it runs in stays empty.
TEST_F(ExecuteStaticSparse, WritesNothingIntoTheCurrentFolder)
{
    const std::filesystem::path work = m_Folder.path() / "work";
    std::filesystem::create_directories(work);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(work);
    // Out of core the factor goes to the cache folder, and from there too when the run ends.
    m_Host.userCache = m_Folder.path() / "cache";
    Model m = plate(2);
    m->m_nSolver = 2;
    m->m_bOutOfCore = 1;
    const int result = runStatic(*m);
    std::filesystem::current_path(before);
    ASSERT_EQ(result, 1);
    EXPECT_TRUE(std::filesystem::is_empty(work));
    EXPECT_TRUE(std::filesystem::is_empty(m_Host.userCache));
}

namespace fs = std::filesystem;

Model sparse(Model m)
{
    m->m_nSolver = 2;
    return m;
}

int plateNode(int n, int i, int j)
{
    return j * (n + 1) + i + 1;
}

// n x n shells of a 100 x 100 plate in X-Y, pinned along its four edges, a load down at its centre and one in
// its plane at a corner.
Model pinnedPlate(int n)
{
    Model m = sparse(bare());
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            m->m_Nodes.push_back(node(plateNode(n, i, j), 100.0 * i / n, 100.0 * j / n, 0.0));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            m->m_Shell4s.push_back(shell4(j * n + i + 1, plateNode(n, i, j), plateNode(n, i + 1, j),
                                          plateNode(n, i + 1, j + 1), plateNode(n, i, j + 1)));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            if (i == 0 || j == 0 || i == n || j == n)
                m->m_Supports.push_back(support(plateNode(n, i, j), i == 0 && j == 0 ? "111000" : "011000"));
    m->m_CaseLoads[0].ndLoads = {nodal(plateNode(n, n / 2, n / 2), UZ, -1000.0), nodal(plateNode(n, n, n), UX, 50.0)};
    return m;
}

std::uintmax_t bytesUnder(const fs::path& folder)
{
    std::uintmax_t bytes = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            bytes += it->file_size(ec);
    return bytes;
}

bool emptyOrMissing(const fs::path& folder)
{
    std::error_code ec;
    return !fs::exists(folder, ec) || fs::is_empty(folder, ec);
}

// Looks into the cache folder when the factorisation has ended, while the factor is on disk, and presses
// Escape once the factorisation has started when asked to.
class kyOutOfCoreHost : public kyRecordingHost {
public:
    bool escapeInFactorisation = false;
    std::uintmax_t factorBytes = 0;
    int privateFolders = 0;

    void FactorizationStarted() override
    {
        kyRecordingHost::FactorizationStarted();
        m_bFactorising = true;
    }
    void FactorizationProgress(int percent) override
    {
        kyRecordingHost::FactorizationProgress(percent);
        if (percent != 100)
            return;
        factorBytes = bytesUnder(userCache);
        privateFolders = 0;
        std::error_code ec;
        for (fs::directory_iterator it(userCache, ec), end; !ec && it != end; it.increment(ec))
            privateFolders +=
                it->is_directory() && (it->status().permissions() & fs::perms::others_all) == fs::perms::none;
    }
    bool PollEscape() override
    {
        if (escapeInFactorisation && m_bFactorising) {
            escapeInFactorisation = false;
            return true;
        }
        return kyRecordingHost::PollEscape();
    }

private:
    bool m_bFactorising = false;
};

class OutOfCoreSparse : public kyRunTest {
protected:
    kyOutOfCoreHost m_Ooc;
    kyScopedHost m_OocScope{m_Ooc};
    fs::path m_Cache = m_Folder.path() / "cache";

    void SetUp() override { m_Ooc.userCache = m_Cache; }

    bool oocRow(const std::string& message, const std::string& status) const
    {
        return HasRow(m_Ooc.rows, message, status);
    }
    int run(CkyStruct& m, std::string* log = nullptr) { return runStatic(m, log); }
};

double centre(const CkyStruct& m, int n)
{
    for (const kyResult6Val& d : m.m_CombResults.at(0).displacements)
        if (d.number == plateNode(n, n / 2, n / 2))
            return d.values[UZ];
    ADD_FAILURE() << "no centre displacement";
    return 0.0;
}

// The plate's factor takes several times the memory bound: the solver works within it, writes the factor into
// a folder of the user's alone, and gives the in-core solver's numbers.
TEST_F(OutOfCoreSparse, PlateBeyondTheMemoryBoundGivesTheInCoreResults)
{
    const int n = 120;
    m_Ooc.WriteProfileInt("Preferences", "OocMaxCore", 70);
    Model inCore = pinnedPlate(n), outOfCore = pinnedPlate(n);
    ASSERT_EQ(run(*inCore), 1);
    outOfCore->m_bOutOfCore = 1;
    m_Ooc.rows.clear();
    m_Ooc.progressWindow.clear();
    std::string log;
    ASSERT_EQ(run(*outOfCore, &log), 1);

    EXPECT_EQ(kyResultAgreement::Disagreements(outOfCore->m_CombResults.at(0), inCore->m_CombResults.at(0), 1e-10), 0);
    const double w = centre(*outOfCore, n);
    EXPECT_LT(w, 0.0);
    EXPECT_NEAR(w, centre(*inCore, n), 1e-10 * std::fabs(w));
    // The reactions carry the loads.
    double fz = 0.0, fx = 0.0;
    for (const kyResult6Val& r : outOfCore->m_CombResults.at(0).reactions) {
        fx += r.values[UX];
        fz += r.values[UZ];
    }
    EXPECT_NEAR(fz, 1000.0, 1e-8 * 1000.0);
    EXPECT_NEAR(fx, -50.0, 1e-8 * 1000.0);

    EXPECT_EQ(m_Ooc.privateFolders, 1);
    EXPECT_GT(m_Ooc.factorBytes, 2u * 70u * 1000u * 1000u) << "the factor is on disk";
    EXPECT_TRUE(emptyOrMissing(m_Cache)) << "the folder is removed after the run";
    EXPECT_TRUE(std::regex_search(log, std::regex("Solver: 64-bit sparse out of core within 70 MB")));
    std::smatch peak;
    bool listed = false;
    for (const auto& r : m_Ooc.rows)
        if (r.message == "Peak memory usage" &&
            std::regex_match(r.status, peak, std::regex("(\\d+) KB \\[Out-Of-Core\\]"))) {
            listed = true;
            EXPECT_GT(std::stoll(peak[1]), 0);
            EXPECT_LE(std::stoll(peak[1]), 70LL * 1000 * 1000 / 1024 + 1) << "within the bound";
        }
    EXPECT_TRUE(listed);
    // The factorisation's own percentages show between the ordering's 5 and the end's 100.
    int between = 0;
    for (const std::string& e : m_Ooc.progressWindow)
        between += e != "start" && std::stoi(e) > 5 && std::stoi(e) < 100;
    EXPECT_GT(between, 0);
    // The pivots are not read back from disk: no count of lost digits is claimed.
    for (const auto& r : m_Ooc.rows)
        EXPECT_EQ(r.message.find("DIGITS ARE LOST"), std::string::npos) << r.message;
}

// A P-delta combination factorises anew in every iteration, each time on disk.
TEST_F(OutOfCoreSparse, PDeltaIterationsGiveTheInCoreResults)
{
    Model inCore = sparse(pDeltaColumn(-2000.0)), outOfCore = sparse(pDeltaColumn(-2000.0));
    ASSERT_EQ(run(*inCore), 1);
    outOfCore->m_bOutOfCore = 1;
    m_Ooc.progressWindow.clear();
    ASSERT_EQ(run(*outOfCore), 1);
    EXPECT_EQ(kyResultAgreement::Disagreements(outOfCore->m_CombResults.at(0), inCore->m_CombResults.at(0), 1e-10), 0);
    std::vector<int> shown;
    int starts = 0;
    for (const std::string& e : m_Ooc.progressWindow) {
        if (e == "start") {
            ++starts;
            shown.clear();
        } else {
            shown.push_back(std::stoi(e));
            EXPECT_TRUE(shown.size() == 1 || shown.back() > shown[shown.size() - 2]) << e;
        }
    }
    EXPECT_GE(starts, 2);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 100);
    EXPECT_TRUE(emptyOrMissing(m_Cache));
}

// However the run ends, nothing stays in the cache folder and the model is as it was.
TEST_F(OutOfCoreSparse, FolderIsRemovedAfterAnAbortAndAfterAFailure)
{
    struct Case {
        const char* name;
        std::function<Model()> build;
        std::function<void()> arrange;
        std::string error; // a regular expression
    };
    const Case cases[] = {
        {"Escape during the factorisation", [] { return pinnedPlate(30); },
         [this] {
             m_Ooc.escapeInFactorisation = true;
             m_Ooc.answers = {kyIDYES};
         },
         "SOLUTION ABORTED!"},
        {"Escape before the factorisation", [] { return pinnedPlate(4); },
         [this] {
             m_Ooc.escapePresses = 1;
             m_Ooc.answers = {kyIDYES};
         },
         "SOLUTION ABORTED!"},
        {"mechanism", [] { return sparse(slidingBeam()); }, [] {},
         "Error was encountered during sparse matrix numerical factorization\\.\nThe structure may not be stable: the "
         "stiffness is not positive definite at Node [12], freedom X\\.\nTry to run skyline solver and check the log "
         "file for more details\\."},
        {"memory bound too small for the front", [] { return pinnedPlate(80); },
         [this] { m_Ooc.WriteProfileInt("Preferences", "OocMaxCore", 5); },
         "Not enough memory for Out-Of-Core \\(OOC\\)\\.  Please adjust the setting from Settings->Preferences "
         "menu\\."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Ooc.WriteProfileInt("Preferences", "OocMaxCore", 2000);
        c.arrange();
        Model m = c.build();
        m->m_bOutOfCore = 1;
        const double x = m->m_Nodes.back().x;
        const std::string error = thrown_by([&] { run(*m); });
        EXPECT_TRUE(std::regex_match(error, std::regex(c.error))) << error;
        EXPECT_TRUE(emptyOrMissing(m_Cache));
        EXPECT_FALSE(m->m_bInternalUnits);
        EXPECT_EQ(m->m_Nodes.back().x, x);
    }
}

// A cache folder that cannot be made ends the run before anything is assembled, with the temporary-file text.
TEST_F(OutOfCoreSparse, UnwritableCacheFolderEndsTheRunAtOnce)
{
    // Under a file, so that no folder can be made there even by root.
    const fs::path file = m_Folder.path() / "not-a-folder";
    std::ofstream(file) << "x";
    m_Ooc.userCache = file / "ostrel";
    Model m = pinnedPlate(2);
    m->m_bOutOfCore = 1;
    EXPECT_EQ(thrown_by([&] { run(*m); }), "problems with opening OOC temporary files.");
    EXPECT_TRUE(oocRow("problems with opening OOC temporary files.", "NOT OK"));
    EXPECT_FALSE(HasRowStarting(m_Ooc.rows, "preparing for sparse solver", "..."));
    EXPECT_FALSE(fs::exists(file / "ostrel"));
    EXPECT_FALSE(m->m_bInternalUnits);
}

// A folder left by a run on this machine that was killed is removed by the next one; another live run's
// folder stays, and so do those of other machines sharing the cache folder, whose process ids mean nothing here.
TEST_F(OutOfCoreSparse, FoldersOfKilledRunsAreRemoved)
{
    char buffer[256] = {};
    ASSERT_EQ(gethostname(buffer, sizeof buffer - 1), 0);
    std::string host = buffer;
    for (char& c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            c = '-';
    const std::string dead = "999999999";
    const fs::path killed = m_Cache / ("ooc-" + host + "-" + dead + "-abcdef");
    const fs::path kept[] = {
        m_Cache / ("ooc-" + host + "-" + std::to_string(getppid()) + "-abcdef"), // live, here
        m_Cache / ("ooc-elsewhere-" + dead + "-abcdef"),                         // another machine's
        m_Cache / ("ooc-" + host + "-2-" + dead + "-abcdef"),                    // a machine named <host>-2
    };
    fs::create_directories(killed);
    std::ofstream(killed / "factor1") << "old";
    for (const fs::path& p : kept)
        fs::create_directories(p);
    Model m = pinnedPlate(2);
    m->m_bOutOfCore = 1;
    ASSERT_EQ(run(*m), 1);
    EXPECT_FALSE(fs::exists(killed));
    for (const fs::path& p : kept)
        EXPECT_TRUE(fs::exists(p)) << p;
}

} // namespace
