// results_dump on a solved example: the stored tables of the column model, and their numbers against the
// closed forms of a cantilever column with its weight at the top.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "testsupport/app/kyBatchModels.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsText.h"

namespace bm = batch_models;
namespace fs = std::filesystem;

namespace {

// Cantilever column of height L along Y (a plane frame), fixed at node 1, its weight W at the top node 2
// and a sideways load P there; both nodes are drift nodes. The weight gives the mass of the modes; the
// spectrum is flat at Sa g along X.
constexpr double L = 120.0, W = 5000.0, P = 1000.0, Sa = 0.5;
constexpr double k = 3.0 * bm::E * bm::I / (L * L * L); // lateral stiffness at the top
constexpr double mass = W / bm::g;

bm::Doc column()
{
    bm::Doc d = bm::bare("Column for the result tables");
    d->m_nModelType = 1;
    d->m_Nodes = {node(1, 0, 0), node(2, 0, L)};
    for (kyNd& nd : d->m_Nodes)
        nd.nodeTag = 1;
    d->m_Members = {member(1, 1, 2)};
    d->m_Supports = {support(1, "111111")};
    d->m_CaseLoads[0].ndLoads = {nodal(2, bm::UX, P), nodal(2, bm::UY, -W)};
    d->m_bLoadsToMasses = 1;
    d->m_nModes = 2;
    const kySpectrum flat{"Flat half g", 0, {{0.0, Sa}, {10.0, Sa}}};
    d->m_Spectra = {flat, flat, flat};
    d->m_dDirectionFactor = {1.0, 0.0, 0.0};
    d->m_nModalCombination = 1;
    return d;
}

fs::path source(const std::string& relative)
{
    return fs::path(OSTREL_SOURCE_DIR) / relative;
}

std::string read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tool's standard output; the run's exit status in status.
std::string dump(const std::vector<std::string>& args, const fs::path& dataHome, int& status)
{
    int pipefd[2];
    if (::pipe(pipefd) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipefd[1], 1);
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(RESULTS_DUMP)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(RESULTS_DUMP, argv.data());
        ::_exit(127);
    }
    ::close(pipefd[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipefd[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipefd[0]);
    ::waitpid(pid, &status, 0);
    return out;
}

std::vector<std::vector<std::string>> cells(const std::string& tsv)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(tsv);
    for (std::string line; std::getline(in, line);) {
        rows.emplace_back();
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, '\t');)
            rows.back().push_back(f);
        if (!line.empty() && line.back() == '\t')
            rows.back().push_back("");
    }
    return rows;
}

double num(const std::vector<std::vector<std::string>>& t, std::size_t row, std::size_t col)
{
    if (row >= t.size() || col >= t[row].size() || t[row][col].empty()) {
        ADD_FAILURE() << "no value at row " << row << " column " << col;
        return NAN;
    }
    return std::stod(t[row][col]);
}

} // namespace

// With OSTREL_WRITE_TEST_MODELS set to a folder the model is written there first (how tests/models/ gets
// it); either way the stored model is the one built here.
TEST(ResultsDump, StoredColumnIsTheOneBuiltHere)
{
    kyTestFolder folder;
    bm::Doc d = column();
    if (const char* out = std::getenv("OSTREL_WRITE_TEST_MODELS"); out && *out) {
        ASSERT_TRUE(bm::writeModel(*d, fs::path(out) / "results_column.kxm"));
    }
    ASSERT_TRUE(bm::writeModel(*d, folder.path() / "built.kxm"));
    EXPECT_EQ(read(folder.path() / "built.kxm"), read(source("tests/models/results_column.kxm")));
}

// Each table as stored under dialogs/core/tests/golden/ (OSTREL_WRITE_GOLDEN=1 rewrites them), and its
// numbers against the hand answers.
TEST(ResultsDump, GoldenTablesOfTheColumnAgreeWithTheClosedForms)
{
    kyTestFolder folder;
    const fs::path model = folder.path() / "column.kxm";
    fs::copy_file(source("tests/models/results_column.kxm"), model);
    const bool rewrite = std::getenv("OSTREL_WRITE_GOLDEN") != nullptr;
    std::map<int, std::vector<std::vector<std::string>>> tables;
    for (int code : {0, 1, 6, 7, 20, 28, 33, 41}) {
        SCOPED_TRACE(code);
        int status = -1;
        const std::string out = dump({std::to_string(code), "0", model.string()}, folder.path(), status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const fs::path golden = source("dialogs/core/tests/golden/results_column_" + std::to_string(code) + ".tsv");
        if (rewrite)
            std::ofstream(golden, std::ios::binary) << out;
        EXPECT_EQ(out, read(golden));
        tables[code] = cells(out);
    }

    // Nodal displacements: the top sways P/k, shortens W L / (E A) and turns P L^2 / (2 E I).
    const auto& d = tables[0];
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0][1], "Dx [in]");
    EXPECT_NEAR(num(d, 2, 1), P / k, 1e-3 * P / k);
    EXPECT_NEAR(num(d, 2, 2), -W * L / (bm::E * bm::A), 1e-3 * W * L / (bm::E * bm::A));
    EXPECT_NEAR(-num(d, 2, 6), P * L * L / (2 * bm::E * bm::I), 1e-3 * P * L * L / (2 * bm::E * bm::I));

    // Reactions balance the loads; the red row sums the one support.
    const auto& r = tables[1];
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2][0], "Sum");
    EXPECT_NEAR(num(r, 1, 1), -P, 1e-6 * P);
    EXPECT_NEAR(num(r, 1, 2), W, 1e-6 * W);
    EXPECT_NEAR(std::fabs(num(r, 1, 6)), P * L, 1e-6 * P * L);
    for (std::size_t c = 1; c <= 6; ++c)
        EXPECT_EQ(r[2][c], r[1][c]);

    // Member ends: axial W, shear P, moment P L at the foot and 0 at the top; a blank row closes the member.
    const auto& e = tables[6];
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(num(e, 1, 1), 0.0);
    EXPECT_EQ(num(e, 2, 1), 1.0);
    EXPECT_NEAR(std::fabs(num(e, 1, 2)), W, 1e-6 * W);
    EXPECT_NEAR(std::fabs(num(e, 1, 3)), P, 1e-6 * P);
    EXPECT_NEAR(std::fabs(num(e, 1, 7)), P * L, 1e-6 * P * L);
    EXPECT_NEAR(num(e, 2, 7), 0.0, 1e-6 * P * L);
    EXPECT_EQ(e[0].size(), 8u);
    // Segmental results: every station with the deflections from the chord, P L^3 / (16 E I) at mid-height.
    const auto& s = tables[7];
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[0].size(), 10u);
    bool middle = false;
    for (std::size_t row = 1; row < s.size(); ++row)
        if (s[row].size() > 8 && s[row][1] == "0.500") {
            middle = true;
            const double chord = P * L * L * L / (16 * bm::E * bm::I);
            EXPECT_NEAR(std::fabs(num(s, row, 8)), chord, 1e-3 * chord);
        }
    EXPECT_TRUE(middle);

    // Modes: sway k/m and axial (E A / L) / m.
    const auto& ev = tables[20];
    ASSERT_EQ(ev.size(), 3u);
    const double w1 = std::sqrt(k / mass), w2 = std::sqrt(bm::E * bm::A / L / mass);
    EXPECT_NEAR(num(ev, 1, 1), 6.283185308 / w1, 1e-4);
    EXPECT_NEAR(num(ev, 1, 3), w1, 1e-4 * w1);
    EXPECT_NEAR(num(ev, 2, 3), w2, 1e-3 * w2);

    // Statistics: one node pair, one member, one support, one case with two nodal loads.
    const auto& st = tables[28];
    EXPECT_EQ(st[9][0], "Nodes");
    EXPECT_EQ(st[9][1], "2");
    EXPECT_EQ(st[10][1], "1");
    EXPECT_EQ(st[14][1], "1");

    // Drift: the top moves P/k over the height L.
    const auto& dr = tables[33];
    ASSERT_EQ(dr.size(), 3u);
    EXPECT_TRUE(dr[1].size() < 2 || dr[1][1].empty());
    EXPECT_NEAR(num(dr, 2, 1), L, 1e-9);
    EXPECT_EQ(dr[2][4], kyFormat("%.3f %%", P / k / L * 100.0));

    // The spectrum's top sway: Sa g / w1^2 of the one mode along X.
    const auto& sp = tables[41];
    ASSERT_EQ(sp.size(), 3u);
    EXPECT_NEAR(std::fabs(num(sp, 2, 1)), Sa * bm::g / (w1 * w1), 1e-3 * Sa * bm::g / (w1 * w1));
}

TEST(ResultsDump, RefusesBadArgumentsAndUnreadableModels)
{
    kyTestFolder folder;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"0", "0"},
                                                 {"58", "0", "x.kxm"},
                                                 {"a", "0", "x.kxm"},
                                                 {"0", "0", (folder.path() / "missing.kxm").string()}}) {
        int status = -1;
        EXPECT_EQ(dump(args, folder.path(), status), "");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    }
}
