// The batch text results, from results filled in by hand and compared with the whole expected text.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

// The expected number text, made with printf rather than the stream the writer uses.
std::string sci(double v)
{
    // The format yields at most 14 characters for a finite number, so 64 is ample. For example,
    // 1234.5678 becomes 1.234568e+03.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6e", v);
    return buf;
}

// Commas go between values only. An empty s marks the first value, which works because sci() never
// returns an empty text.
std::string join(std::initializer_list<double> values)
{
    std::string s;
    for (double v : values)
        s += (s.empty() ? "" : ",") + sci(v);
    return s;
}

std::string six(int number, std::initializer_list<double> values)
{
    return std::to_string(number) + "," + join(values);
}

// At most six values may be given, as k is not checked. With fewer, the remaining entries stay as
// the constructor left them.
kyResult6Val result(int number, std::initializer_list<double> values)
{
    kyResult6Val r(number);
    int k = 0;
    for (double v : values)
        r.values[k++] = v;
    return r;
}

// Value k of the record (after its number) is k, so the text shows which value went where.
kyShellStress numberedShell(int number)
{
    // The blocks follow one another without gaps: membrane takes 1 to 15, plate 16 to 40, stress
    // 41 to 100, membraneNodal 101 to 108 and plateNodal 109 to 120. For example, stress[1][2][3]
    // is 41 + 30 + 12 + 3 = 86.
    kyShellStress s(number);
    for (int p = 0; p < 5; ++p) {
        for (int i = 0; i < 3; ++i)
            s.membrane[p][i] = 1 + 3 * p + i;
        for (int i = 0; i < 5; ++i)
            s.plate[p][i] = 16 + 5 * p + i;
        for (int f = 0; f < 2; ++f)
            for (int i = 0; i < 6; ++i)
                s.stress[f][p][i] = 41 + 30 * f + 6 * p + i;
    }
    for (int n = 0; n < 4; ++n) {
        for (int i = 0; i < 2; ++i)
            s.membraneNodal[n][i] = 101 + 2 * n + i;
        for (int i = 0; i < 3; ++i)
            s.plateNodal[n][i] = 109 + 3 * n + i;
    }
    return s;
}

// This one is for lines whose values come from separate blocks of the record, whereas
// numberedRange() makes lines of consecutive values, such as 16 to 20 for (16, 5).
std::string numberedLine(std::initializer_list<int> ks)
{
    std::string s;
    for (int k : ks)
        s += (s.empty() ? "" : ",") + sci(k);
    return s + "\n";
}

std::string numberedRange(int first, int count)
{
    std::string s;
    for (int k = first; k < first + count; ++k)
        s += (k == first ? "" : ",") + sci(k);
    return s + "\n";
}

struct TextResults : testing::Test {
    kyRecordingHost host;
    kyScopedHost scope{host};
    kyTestFolder folder;
    CMainDoc doc;
    std::string file = (folder.path() / "frame.kxm.txt").string();

    void SetUp() override
    {
        // The two nodes matter to the eigen file, which writes no more entries per mode than the
        // model has nodes.
        doc.m_Nodes = {node(1, 0), node(2, 10)};
        doc.m_CombResults.clear();
        doc.m_EigenResults.clear();
    }
    // The file is read anew on each call, so the text is that of the latest write.
    std::string text() const { return kyTestFolder::read(file); }
};

TEST_F(TextResults, StaticFileHoldsEveryListInItsOrderAndFormat)
{
    doc.m_CombResults.resize(2); // the second combination has nothing: its counts are 0
    kyCombResult& r = doc.m_CombResults[0];
    // The model has no node 3, yet the line is expected: the number is printed as stored in the
    // result and not looked up in the model.
    r.displacements = {result(3, {0.0, 1.5, -2.25e-3, 1234.5678, -0.5, 1e-10})};
    r.reactions = {result(1, {-100.0, 2.0, 0.0, 0.0, 0.0, 7.0})};
    kyMultiDofConstraintForce f(4);
    // The two degrees of freedom, nodes and values all differ, so any mix-up in the order of the
    // seven columns would show.
    f.dof1 = 1;
    f.dof2 = 5;
    f.node1 = 11;
    f.node2 = 12;
    f.value1 = 3.5;
    f.value2 = -4.5;
    r.constraintForces = {f};
    r.nodalSpringReactions = {result(5, {1, 0, 0, 0, 0, 0})};
    r.coupledSpringReactions = {result(6, {0, 2, 0, 0, 0, 0})};
    r.lineSpringReactions = {result(7, {0, 0, 3, 0, 0, 0})};
    r.shell3SpringReactions = {result(99, {9, 9, 9, 9, 9, 9})}; // never written
    r.shell4SpringReactions = {result(8, {0, 0, 0, 4, 0, 0})};
    r.shell3Stresses = {numberedShell(98)}; // never written
    r.shell4Stresses = {numberedShell(9)};
    kyBrickStress b(10);
    for (int p = 0; p < 9; ++p)
        for (int i = 0; i < 6; ++i)
            b.stress[p][i] = 1 + 6 * p + i;
    r.brickStresses = {b};
    kyBmVMD diagram(2);
    // A station is its position followed by eight values. In the text the position is set off by a
    // comma and a blank, the values by commas alone.
    diagram.stations = {{0.0, 1, 2, 3, 4, 5, 6, 7, 8}, {1.0, -1, -2, -3, -4, -5, -6, -7, -8}};
    r.memberDiagrams = {diagram, kyBmVMD(3)}; // member 3 has no points: its header line alone

    ASSERT_TRUE(doc.WriteStaticResultsText(file));

    // A shell takes 25 lines after its header: five of three membrane values, five of five plate
    // values, ten of six stresses with the first face before the second, and one for each of the
    // four nodes.
    std::string shell = "9,[shell id]\n";
    for (int line = 0; line < 5; ++line)
        shell += numberedRange(1 + 3 * line, 3);
    for (int line = 0; line < 5; ++line)
        shell += numberedRange(16 + 5 * line, 5);
    for (int line = 0; line < 10; ++line)
        shell += numberedRange(41 + 6 * line, 6);
    // Each nodal line joins two blocks of the record: node 0 has 101 and 102 from membraneNodal,
    // then 109 to 111 from plateNodal.
    shell += numberedLine({101, 102, 109, 110, 111}) + numberedLine({103, 104, 112, 113, 114}) +
             numberedLine({105, 106, 115, 116, 117}) + numberedLine({107, 108, 118, 119, 120});
    std::string brick = "10,[brick id]\n";
    for (int line = 0; line < 9; ++line)
        brick += numberedRange(1 + 6 * line, 6);

    // These headers have a blank after the count's comma, and the member diagram header below has
    // none. The combination index counts from 0.
    auto header = [](int n, const std::string& what, int i) {
        return std::to_string(n) + ", [" + what + " under load combination " + std::to_string(i) + "]\n";
    };
    auto diagrams = [](int n, int i) {
        return std::to_string(n) +
               ",[number of members for member segmental forces, moments and local deflection under load "
               "combination " +
               std::to_string(i) + "]\n";
    };

    std::string want = "2, [Number of load combinations]\n\n";
    want += header(1, "number of nodes for nodal displacements", 0) +
            six(3, {0.0, 1.5, -2.25e-3, 1234.5678, -0.5, 1e-10}) + "\n";
    want += header(1, "number of nodes for support reactions", 0) + six(1, {-100.0, 2.0, 0.0, 0.0, 0.0, 7.0}) + "\n";
    // number, node1, dof1, value1, node2, dof2, value2
    want += header(1, "number of multi-dof constraint forces", 0) + "4,11,1," + sci(3.5) + ",12,5," + sci(-4.5) + "\n";
    want += header(1, "number of nodes for nodal spring reactions", 0) + six(5, {1, 0, 0, 0, 0, 0}) + "\n";
    want += header(1, "number of nodes for nodal coupled spring reactions", 0) + six(6, {0, 2, 0, 0, 0, 0}) + "\n";
    want += header(1, "number of members for member spring reactions", 0) + six(7, {0, 0, 3, 0, 0, 0}) + "\n";
    want += header(1, "number of shells for shell spring reactions", 0) + six(8, {0, 0, 0, 4, 0, 0}) + "\n";
    want += header(1, "number of shells for shell stress", 0) + shell;
    want += header(1, "number of bricks for brick stress", 0) + brick;
    want += diagrams(2, 0) + "2,2, [member id, number of segmental points]\n" + sci(0.0) + ", " +
            join({1, 2, 3, 4, 5, 6, 7, 8}) + "\n" + sci(1.0) + ", " + join({-1, -2, -3, -4, -5, -6, -7, -8}) + "\n" +
            "3,0, [member id, number of segmental points]\n";
    // An empty line closes each combination, as it does the count line at the top.
    want += "\n";
    // Empty lists are not left out: the second combination still writes all its headers, each with
    // a count of 0.
    for (const char* what :
         {"number of nodes for nodal displacements", "number of nodes for support reactions",
          "number of multi-dof constraint forces", "number of nodes for nodal spring reactions",
          "number of nodes for nodal coupled spring reactions", "number of members for member spring reactions",
          "number of shells for shell spring reactions", "number of shells for shell stress",
          "number of bricks for brick stress"})
        want += header(0, what, 1);
    want += diagrams(0, 1) + "\n";

    EXPECT_EQ(text(), want);
    // This literal does not pass through sci(), so it also pins down the number format itself,
    // with its two-digit exponent.
    EXPECT_NE(text().find("0.000000e+00"), std::string::npos);
}

// Lists long enough to be written in many pieces on several threads: every record once, in its order, each
// list under its own count, the combinations one after the other.
TEST_F(TextResults, LongListsKeepEveryRecordInOrderOnAnyThreadCount)
{
    const int nodes = 20001, shells = 1100, members = 1030;
    doc.m_CombResults.resize(2);
    for (kyCombResult& r : doc.m_CombResults) {
        // The first and last values depend on k, so each line is unique beyond its number and a
        // repeated, lost or swapped record changes the text.
        for (int k = 1; k <= nodes; ++k)
            r.displacements.push_back(result(k, {k * 1e-3, 0, 0, 0, 0, -k * 1.0}));
        for (int k = 1; k <= shells; ++k)
            r.shell4Stresses.push_back(numberedShell(k));
        for (int k = 1; k <= members; ++k) {
            kyBmVMD d(k);
            d.stations = {{0.0, 1.0 * k, 0, 0, 0, 0, 0, 0, 0}};
            r.memberDiagrams.push_back(d);
        }
    }
    // The expected text is built once, one record after another, and then serves for every thread
    // count. The output may therefore not depend on how the work was split.
    std::string want = "2, [Number of load combinations]\n\n";
    for (int i = 0; i < 2; ++i) {
        const std::string comb = " under load combination " + std::to_string(i) + "]\n";
        want += std::to_string(nodes) + ", [number of nodes for nodal displacements" + comb;
        for (int k = 1; k <= nodes; ++k)
            want += six(k, {k * 1e-3, 0, 0, 0, 0, -k * 1.0}) + "\n";
        for (const char* what :
             {"number of nodes for support reactions", "number of multi-dof constraint forces",
              "number of nodes for nodal spring reactions", "number of nodes for nodal coupled spring reactions",
              "number of members for member spring reactions", "number of shells for shell spring reactions"})
            want += "0, [" + std::string(what) + comb;
        want += std::to_string(shells) + ", [number of shells for shell stress" + comb;
        for (int k = 1; k <= shells; ++k) {
            want += std::to_string(k) + ",[shell id]\n";
            for (int line = 0; line < 5; ++line)
                want += numberedRange(1 + 3 * line, 3);
            for (int line = 0; line < 5; ++line)
                want += numberedRange(16 + 5 * line, 5);
            for (int line = 0; line < 10; ++line)
                want += numberedRange(41 + 6 * line, 6);
            want += numberedLine({101, 102, 109, 110, 111}) + numberedLine({103, 104, 112, 113, 114}) +
                    numberedLine({105, 106, 115, 116, 117}) + numberedLine({107, 108, 118, 119, 120});
        }
        want += "0, [number of bricks for brick stress" + comb;
        want += std::to_string(members) +
                ",[number of members for member segmental forces, moments and local deflection under load "
                "combination " +
                std::to_string(i) + "]\n";
        for (int k = 1; k <= members; ++k)
            want += std::to_string(k) + ",1, [member id, number of segmental points]\n" + sci(0.0) + ", " +
                    join({1.0 * k, 0, 0, 0, 0, 0, 0, 0}) + "\n";
        want += "\n";
    }
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        // The thread count comes from this preference. Setting it between the calls works only
        // because the writer asks for it at each write.
        host.WriteProfileInt("Preferences", "SolverCPUs", threads);
        ASSERT_TRUE(doc.WriteStaticResultsText(file));
        EXPECT_TRUE(text() == want); // not printed: megabytes
    }
}

TEST_F(TextResults, StaticFileWithoutSolutionOrCombinations)
{
    // No combination at all: the count line and an empty line.
    ASSERT_TRUE(doc.WriteStaticResultsText(file));
    EXPECT_EQ(text(), "0, [Number of load combinations]\n\n");

    // Combinations without a static solution: no file, not even the one that was there.
    doc.m_CombResults.resize(2);
    // Only the second combination has displacements here, and the call is still refused: a
    // solution in a later one does not make up for an empty first.
    doc.m_CombResults[1].displacements = {result(1, {})};
    EXPECT_FALSE(doc.WriteStaticResultsText(file));
    // The file written at the start of this test lay at the same path, so its absence shows that
    // old results are removed and not left to pass for current ones.
    EXPECT_FALSE(std::filesystem::exists(file));

    // A file that cannot be created: the message says why.
    const std::string nowhere = (folder.path() / "missing" / "a.kxm.txt").string();
    // With this the first combination counts as solved, so the call gets as far as creating the
    // file and fails there.
    doc.m_CombResults[0].displacements = {result(1, {})};
    EXPECT_FALSE(doc.WriteStaticResultsText(nowhere));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    // Exactly one message also means that the refusal above, for lack of a solution, was silent.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Error writing file " + nowhere + ": No such file or directory");
}

// A file cut short (here by a file size limit in a child process) is not passed off as the results.
TEST_F(TextResults, FileCutShortIsRemovedAndReported)
{
    doc.m_CombResults.resize(1);
    // Each line is 80 bytes long, so the 2000 records need about 160000 bytes, far more than the
    // 4096 allowed below.
    doc.m_CombResults[0].displacements.assign(2000, result(1, {1, 2, 3, 4, 5, 6}));
    // The size limit holds for a whole process and its hard part cannot normally be raised again,
    // so it is set in a child that ends with the test.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // By default this signal kills the process when the limit is passed. Once ignored, the
        // write fails with an error instead, which is what the writer has to notice.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = doc.WriteStaticResultsText(file);
        // _exit skips destructors and exit handlers, so the child neither deletes the test folder
        // that the parent still uses nor prints test results of its own. The outcome travels in
        // the exit code.
        _exit(written ? 1 : std::filesystem::exists(file) ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this must hold before WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported as written, 2: partial file left";
}

TEST_F(TextResults, EigenFileWritesTheEntriesEachModeHas)
{
    // Two nodes: a full shape, a shape one entry short, and one entry too many (cut at the node count).
    kyEigenResult full{1234.5, 1e-9, {result(1, {1, 0, 0, 0, 0, 0.25}), result(2, {0, -1, 0, 0, 0, 0})}};
    kyEigenResult shortShape{5e4, 2e-7, {result(1, {0.5, 0, 0, 0, 0, 0})}};
    // The count in the text is the smaller of the shape's length and the number of nodes: 2 for
    // the full shape, 1 for the short one, and 2 for this one, whose third entry is dropped.
    kyEigenResult longShape{
        7e5, 0.0, {result(1, {1, 1, 1, 1, 1, 1}), result(2, {2, 2, 2, 2, 2, 2}), result(3, {3, 3, 3, 3, 3, 3})}};
    doc.m_EigenResults = {full, shortShape, longShape};

    ASSERT_TRUE(doc.WriteEigenResultsText(file));
    // n is given by hand and not derived from the shape, so the cut at the node count is really
    // tested. The eigenvalue appears twice, in the value line and again in the header of its
    // vector.
    auto mode = [](double ev, double err, int n) {
        return sci(ev) + "," + sci(err) + ", [eigen value, error measure]\n" + std::to_string(n) +
               ",[number of nodes in eigen vector for eigen value " + sci(ev) + "]\n";
    };
    const std::string want = "3, [number of eigen values]\n\n" + mode(1234.5, 1e-9, 2) + six(1, {1, 0, 0, 0, 0, 0.25}) +
                             "\n" + six(2, {0, -1, 0, 0, 0, 0}) + "\n\n" + mode(5e4, 2e-7, 1) +
                             six(1, {0.5, 0, 0, 0, 0, 0}) + "\n\n" + mode(7e5, 0.0, 2) + six(1, {1, 1, 1, 1, 1, 1}) +
                             "\n" + six(2, {2, 2, 2, 2, 2, 2}) + "\n\n";
    EXPECT_EQ(text(), want);

    // No modes: no file and false, whatever was there before.
    doc.m_EigenResults.clear();
    EXPECT_FALSE(doc.WriteEigenResultsText(file));
    // The file from the successful write above is gone, just as with the static results.
    EXPECT_FALSE(std::filesystem::exists(file));
    // The mode is put back so that the last call fails because of the missing folder and not for
    // want of modes.
    doc.m_EigenResults = {full};
    EXPECT_FALSE(doc.WriteEigenResultsText((folder.path() / "missing" / "a.txt").string()));
}

} // namespace
