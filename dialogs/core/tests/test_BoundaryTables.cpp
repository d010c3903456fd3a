/*
 * Exercises the grid tables for supports, springs, coupled springs and member releases, checking
 * which rows they accept and which records they leave behind. Each test points a table at vectors
 * it owns, opens it on a scripted port, writes cells as text and calls OK. The pointers are set
 * before Open, because Open fills the grid from those vectors. A refusal shows as OK returning
 * false with an exact message on the port. A dropped duplicate also leaves a message, but there OK
 * returns true, so a message alone does not mean refusal.
 */
#include <gtest/gtest.h>

#include <functional>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kyBoundaryTables.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// The ids decide what can be refused: nodes run from 1 to 10, members are only 1, 4 and 7, and the
// one shell is 1. So 5 is a node but not a member, and 9 is a node but not a shell. Renumbering
// the members or the shell would change the expected messages below.
struct Model {
    std::vector<kyNd> nodes;
    std::vector<kyBm> members = {member(1, 1, 2), member(4, 2, 3), member(7, 3, 4)};
    std::vector<kyShell4> shells = {shell4(1, 1, 2, 3, 4)};
    Model()
    {
        for (int n = 1; n <= 10; ++n)
            nodes.push_back(node(n, n, 0, 0));
    }
};

// Writes one row's cells, columns from 1.
void Row(kyTableBinding& t, int row, const std::vector<std::string>& cells)
{
    // The grid is only ever grown here, so rewriting an earlier row does not cut off the later
    // ones.
    if (t.m_Grid.Rows() < row)
        t.m_Grid.SetRowCount(row);
    for (std::size_t c = 0; c < cells.size(); ++c)
        t.m_Grid.SetText(row, static_cast<int>(c) + 1, cells[c]);
}

} // namespace

TEST(BoundaryTables, SupportRows)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        std::string message; // of a refusal; empty: accepted
    };
    const std::vector<std::string> zeros(6, "0");
    // Builds a complete row of eight cells, the node, the flags and six zero displacements, so
    // that only the node or the flags can be the cause of a refusal.
    auto row = [&](const char* node, const char* flags) {
        std::vector<std::string> r = {node, flags};
        r.insert(r.end(), zeros.begin(), zeros.end());
        return r;
    };
    // Accepted flags are exactly six characters, each 0, 1 or 2; "012012" uses all three. In the
    // empty displacement case the blank is the fourth cell, and since node and flags take columns
    // 1 and 2, the message names Dy.
    const Case cases[] = {
        {"five characters", {row("5", "11111")}, "Invalid flag setting for support 5."},
        {"seven characters", {row("5", "1111111")}, "Invalid flag setting for support 5."},
        {"a letter", {row("5", "11a111")}, "Invalid flag setting for support 5."},
        {"a 3", {row("5", "111113")}, "Invalid flag setting for support 5."},
        {"missing node", {row("99", "111111")}, "Invalid support id 99.\nerror finding node 99"},
        {"empty displacement", {{"5", "111111", "0", "", "0", "0", "0", "0"}}, "Invalid empty input for support 5, Dy"},
        {"free, fixed and unavailable", {row("5", "012012")}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        std::vector<kySupt> supports = {kySupt(1)};
        kySupportTable t;
        t.m_pNodes = &m.nodes, t.m_pSupports = &supports;
        kyScriptedDialogPort port;
        t.Open(port);
        // Support 1 already fills grid row 1 after Open, so the typed rows start at r + 2 = 2,
        // which is also the row expected to be active after a refusal.
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            Row(t, static_cast<int>(r) + 2, c.rows[r]);
        EXPECT_EQ(t.OK(port), c.message.empty()) << port.LastMessage();
        if (!c.message.empty()) {
            EXPECT_EQ(port.LastMessage(), c.message);
            EXPECT_EQ(t.m_Grid.ActiveRow(), 2);
            // A refused OK must not commit part of the grid: the support from before is still the
            // only one.
            EXPECT_EQ(supports.size(), 1u);
        }
    }
}

// Rows in any order: sorted by owner, the first row of an owner wins with a message, and "000000" means no
// support (but still a spring).
TEST(BoundaryTables, KeyedRowsAreSortedAndTheFirstOfAnOwnerWins)
{
    Model m;
    std::vector<kySupt> supports;
    kySupportTable t;
    t.m_pNodes = &m.nodes, t.m_pSupports = &supports;
    kyScriptedDialogPort port;
    t.Open(port);
    t.NewRows(port);
    EXPECT_EQ(t.m_Grid.Text(1, 1), ""); // ids are typed
    // The owners are typed as 8, 5, 3, 5. Node 8 drops out because its flags are all zero, the
    // second 5 loses to the first, and sorting leaves 3 and 5. The 0.5 displacement and the flags
    // "111000" show that row 2 was kept and not row 4.
    Row(t, 1, {"8", "000000", "0", "0", "0", "0", "0", "0"});
    Row(t, 2, {"5", "111000", "0.5", "0", "0", "0", "0", "0"});
    Row(t, 3, {"3", "111111", "0", "0", "0", "0", "0", "0"});
    Row(t, 4, {"5", "111111", "0", "0", "0", "0", "0", "0"});
    ASSERT_TRUE(t.OK(port)) << port.LastMessage();
    ASSERT_EQ(supports.size(), 2u);
    EXPECT_EQ(supports[0].number, 3);
    EXPECT_EQ(supports[1].number, 5);
    EXPECT_EQ(supports[1].dofFlags, "111000");
    EXPECT_EQ(supports[1].displacement[0], 0.5);
    EXPECT_EQ(port.LastMessage(), "Duplicate supports at the same nodes are detected and removed.");

    // The same all-zero row for node 8 is kept by the spring table, because a spring's flags do
    // not decide whether it exists.
    std::vector<kySpring> springs;
    kySpringTable s;
    s.m_pNodes = &m.nodes, s.m_pSprings = &springs;
    s.Open(port);
    Row(s, 1, {"8", "000000", "0", "0", "0", "0", "0", "0"});
    ASSERT_TRUE(s.OK(port)) << port.LastMessage();
    ASSERT_EQ(springs.size(), 1u);
    EXPECT_EQ(springs[0].number, 8);
}

// With a line or surface spring type the ids refer to members or shells instead of nodes, and the
// grid has five columns: id, flags and three constants.
TEST(BoundaryTables, SpringKinds)
{
    struct Case {
        const char* name;
        int type;
        std::vector<std::vector<std::string>> rows;
        std::string message;
    };
    const Case cases[] = {
        {"surface spring on no shell",
         kySPRING_SURFACE,
         {{"9", "000000", "1", "1", "1"}},
         "Invalid spring id 9.\nerror finding shell4 9"},
        {"surface spring with an empty cell",
         kySPRING_SURFACE,
         {{"1", "000000", "1", "", "1"}},
         "Invalid empty input for Shell4 Springs 1, Ky"},
        {"flag 3", kySPRING_LINE, {{"4", "000003", "1", "1", "1"}}, "Invalid flag setting for spring 4."},
        {"two rows of member 4",
         kySPRING_LINE,
         {{"4", "111000", "1", "2", "3"}, {"4", "000000", "9", "9", "9"}},
         "Duplicate springs at the same locations are detected and removed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        // Spring 1 is a valid owner for both types, since member 1 and shell 1 exist, so the
        // loaded row is never the cause of a refusal.
        std::vector<kySpring> springs = {kySpring(1)};
        springs[0].K[4] = 5; // a line spring has no rotational constants
        kySpringTable t;
        t.m_nSpringType = c.type;
        t.m_pNodes = &m.nodes, t.m_pMembers = &m.members, t.m_pShells = &m.shells, t.m_pSprings = &springs;
        kyScriptedDialogPort port;
        t.Open(port);
        EXPECT_EQ(t.m_Grid.Cols(), 5);
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            Row(t, static_cast<int>(r) + 2, c.rows[r]);
        // The message is compared whether or not OK succeeds, because the duplicate case is
        // accepted and still reports. Only that case reaches the record checks: spring 1 plus the
        // first row of member 4.
        const bool ok = t.OK(port);
        EXPECT_EQ(port.LastMessage(), c.message);
        if (ok) {
            ASSERT_EQ(springs.size(), 2u);
            EXPECT_EQ(springs[1].number, 4);
            EXPECT_EQ(springs[1].dofFlags, "111000");
            EXPECT_EQ(springs[0].K[4], 0.0);
        }
    }
}

TEST(BoundaryTables, CoupledSprings)
{
    Model m;
    std::vector<kyCoupledSpring> springs;
    kyCoupledSpringTable t;
    t.m_pNodes = &m.nodes, t.m_pCoupledSprings = &springs;
    kyScriptedDialogPort port;
    t.Open(port);
    // A row is the node and 21 constants: the first one given separately, the other 20 all set to
    // the same text.
    auto row = [&](int r, const char* node, const char* first, const char* rest) {
        std::vector<std::string> cells = {node, first};
        cells.insert(cells.end(), 20, rest);
        Row(t, r, cells);
    };
    row(1, "8", "1", "0");
    row(2, "3", "abc", "0");
    EXPECT_FALSE(t.OK(port));
    EXPECT_EQ(port.LastMessage(), "Invalid input for Nodal Springs 3, Kx_Kx: \"abc\" is not a number.");
    EXPECT_TRUE(springs.empty());
    // With every constant zero the row is refused. The padded " 0 " must count as zero too, and
    // not as unreadable text. The 3 in the message is the node typed in column 1, while the active
    // row is grid row 2.
    row(2, "3", "0", " 0 ");
    EXPECT_FALSE(t.OK(port));
    EXPECT_EQ(port.LastMessage(), "Invalid input for row 3");
    EXPECT_EQ(t.m_Grid.ActiveRow(), 2);
    EXPECT_TRUE(springs.empty());

    row(2, "3", "2", "0");
    // Row 1 already holds node 8 with a first constant of 1, so this row is the duplicate and its
    // 3 must not appear in K[0].
    row(3, "8", "3", "0");
    ASSERT_TRUE(t.OK(port)) << port.LastMessage();
    ASSERT_EQ(springs.size(), 2u);
    EXPECT_EQ(springs[0].number, 3);
    EXPECT_EQ(springs[1].number, 8);
    EXPECT_EQ(springs[1].K[0], 1.0); // the first row of node 8
    EXPECT_EQ(springs[1].dofFlags, "000000");
    EXPECT_EQ(port.LastMessage(), "Duplicate springs at the same locations are detected and removed.");
}

TEST(BoundaryTables, Releases)
{
    struct Case {
        const char* name;
        // The order here is that of grid columns 2 to 7, not of the flag strings. In a flag string
        // ox, oy and oz are the last three characters, so choices {1, 0, 1, 0, 0, 0} release oz
        // and oy at the start and give "000011".
        std::vector<int> choices; // start oz, end oz, start oy, end oy, start ox, end ox
        std::string message;
        const char *start, *end;
    };
    const Case cases[] = {
        {"oz and oy at the start", {1, 0, 1, 0, 0, 0}, "", "000011", "000000"},
        {"nothing released", {0, 0, 0, 0, 0, 0}, "", "000000", "000000"},
        {"ox at the end only", {0, 0, 0, 0, 0, 1}, "", "000000", "000100"},
        {"ox at both ends",
         {0, 0, 0, 0, 1, 1},
         "Torsional (ox) releases cannot be set at both ends of a member.",
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        std::vector<kyRels> releases = {kyRels(7)};
        // Every flag starts as released, so column 2 must show "Released" after Open, and all six
        // choices are then overwritten.
        releases[0].end1_Flag = "111111"; // translations are written back as 0
        kyReleaseTable t;
        t.m_pMembers = &m.members, t.m_pReleases = &releases;
        kyScriptedDialogPort port;
        t.Open(port);
        EXPECT_EQ(t.m_Grid.Text(1, 2), "Released");
        for (int k = 0; k < 6; ++k)
            t.m_Grid.SetChoiceIndex(1, 2 + k, c.choices[k]);
        EXPECT_EQ(t.OK(port), c.message.empty());
        EXPECT_EQ(port.LastMessage(), c.message);
        // The refused case has null flag strings, which skips the record checks.
        if (c.start) {
            ASSERT_EQ(releases.size(), 1u);
            EXPECT_EQ(releases[0].end1_Flag, c.start);
            EXPECT_EQ(releases[0].end2_Flag, c.end);
        }
    }

    // A new row counts as not released; a missing member and a repeated one.
    Model m;
    std::vector<kyRels> releases;
    kyReleaseTable t;
    t.m_pMembers = &m.members, t.m_pReleases = &releases;
    kyScriptedDialogPort port;
    t.Open(port);
    t.m_nNewRows = 2;
    t.NewRows(port);
    t.m_Grid.SetText(1, 1, "5");
    EXPECT_FALSE(t.OK(port));
    EXPECT_EQ(port.LastMessage(), "Invalid input for release at member 5.\nerror finding member 5");
    // Row 1 now names an existing member and releases oz at its start, giving "000001". Row 2
    // repeats member 4 with no choice made, so keeping it instead of row 1 would give "000000".
    t.m_Grid.SetText(1, 1, "4");
    t.m_Grid.SetChoiceIndex(1, 2, 1);
    t.m_Grid.SetText(2, 1, "4");
    ASSERT_TRUE(t.OK(port));
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].end1_Flag, "000001");
    EXPECT_EQ(port.LastMessage(), "Duplicate releases at the same locations are detected and removed.");
}
