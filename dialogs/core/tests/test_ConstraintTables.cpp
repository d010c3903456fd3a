/*
 * Drives the multi-DOF constraint, diaphragm and drift-node tables by opening them on a test's own
 * vectors, typing into grid rows and pressing OK. A table works through pointers to those vectors:
 * an accepted OK writes into them, while a refused one leaves them as they were and puts its
 * reason in the port. The pointers have to be set and the grid controls added to the port before
 * Open, which fills the grid from the vectors. Grid rows and columns count from 1, vector elements
 * from 0.
 */
#include <gtest/gtest.h>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kyConstraintTables.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// The numbers have gaps, so a number taken for an index would show up: nodes[3] is node 9 and
// nodes[4] is node 12. Each call builds a new list, so a test can change tags and status freely.
std::vector<kyNd> Nodes()
{
    std::vector<kyNd> nodes;
    for (int n : {1, 4, 5, 9, 12, 20})
        nodes.push_back(node(n, n, 0, 0));
    return nodes;
}

// Adds rows when the grid is too short but never removes any. Only the cells given are written, so
// a shorter list leaves the rest of the row as it was.
void Row(kyTableBinding& t, int row, const std::vector<std::string>& cells)
{
    if (t.m_Grid.Rows() < row)
        t.m_Grid.SetRowCount(row);
    for (std::size_t c = 0; c < cells.size(); ++c)
        t.m_Grid.SetText(row, static_cast<int>(c) + 1, cells[c]);
}

kyMultiDofConstraint Constraint(int number, int n1, int d1, int n2, int d2, double f1 = 1.0, double f2 = 1.0)
{
    kyMultiDofConstraint c(number);
    c.node1 = n1, c.dof1 = d1, c.factor1 = f1, c.node2 = n2, c.dof2 = d2, c.factor2 = f2;
    return c;
}

} // namespace

TEST(ConstraintTables, ConstraintRowsAreCheckedCellByCell)
{
    struct Case {
        const char* name;
        std::vector<std::string> row; // node 1, DOF 1, factor 1, node 2, DOF 2, factor 2
        std::string message;          // empty: accepted
        int col;
    };
    // An empty node or factor cell reads as 0 and then fails the check for that value, at its own
    // column. Conflicts between the two DOFs are reported at column 2, the first DOF, though
    // either cell could be the wrong one.
    const Case cases[] = {
        {"same freedom of one node", {"4", "X", "1", "4", "X", "1"}, "Invalid DOFs specified on the same node", 2},
        {"two freedoms of one node", {"4", "X", "1", "4", "Y", "1"}, "", 0},
        {"translation to rotation",
         {"4", "X", "1", "9", "OY", "1"},
         "Incompatible DOF-1 and DOF-2 for a constraint",
         2},
        {"rotation to rotation", {"4", "OX", "1", "9", "OZ", "2.5"}, "", 0},
        {"empty node 1 reads as node 0", {"", "X", "1", "9", "X", "1"}, "Error finding node 0.", 1},
        {"missing node 2", {"4", "X", "1", "7", "X", "1"}, "Error finding node 7.", 4},
        {"zero factor 2", {"4", "X", "1", "9", "X", "0"}, "Constraint factors must be non-zero.", 6},
        {"empty factor 1 reads as 0", {"4", "X", "", "9", "X", "1"}, "Constraint factors must be non-zero.", 3},
        {"no DOF-2", {"4", "X", "1", "9", "", "1"}, "Invalid DOF-2 specified", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kyNd> nodes = Nodes();
        const std::vector<kyMultiDofConstraint> before = {Constraint(1, 1, 2, 5, 2)};
        std::vector<kyMultiDofConstraint> constraints = before;
        kyMultiDofConstraintTable t;
        t.m_pNodes = &nodes, t.m_pConstraints = &constraints;
        kyScriptedDialogPort port;
        port.AddGridControls();
        t.Open(port);
        // One constraint was loaded, so this adds a second row; a refusal must then point at row 2
        // and leave the vector with its one record.
        Row(t, 2, c.row);
        const bool ok = t.OK(port);
        EXPECT_EQ(ok, c.message.empty()) << port.LastMessage();
        if (!c.message.empty()) {
            EXPECT_EQ(port.LastMessage(), c.message);
            EXPECT_EQ(t.m_Grid.ActiveRow(), 2);
            EXPECT_EQ(t.m_Grid.ActiveCol(), c.col);
            ASSERT_EQ(constraints.size(), 1u);
            EXPECT_EQ(constraints[0].node2, 5);
        } else {
            ASSERT_EQ(constraints.size(), 2u);
            EXPECT_EQ(constraints[1].node1, 4);
            // The accepted rows begin with either X or OX, hence 0 or 3.
            EXPECT_EQ(constraints[1].dof1, c.row[1] == "X" ? 0 : 3);
        }
    }
}

TEST(ConstraintTables, TheValidatorRefusesADuplicateAndTheOldConstraintsStay)
{
    std::vector<kyNd> nodes = Nodes();
    const std::vector<kyMultiDofConstraint> before = {Constraint(1, 4, 0, 9, 0), Constraint(2, 1, 1, 5, 1)};
    std::vector<kyMultiDofConstraint> constraints = before;
    kyMultiDofConstraintTable t;
    t.m_pNodes = &nodes, t.m_pConstraints = &constraints;
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    ASSERT_EQ(t.m_Grid.Rows(), 2);
    // Identity leaves out the factor, so 3 in place of 1 does not make the row different. The
    // constraint command replaces a record of the same identity, whereas the table refuses the
    // second row.
    Row(t, 2, {"4", "X", "1", "9", "X", "3"}); // the same pair as row 1, another factor
    EXPECT_FALSE(t.OK(port));
    EXPECT_EQ(port.LastMessage(), "Constraint 2: Duplicate constraint found (Node-4_DOF-X___Node-9_DOF-X).");
    EXPECT_EQ(t.m_Grid.ActiveRow(), 2);
    ASSERT_EQ(constraints.size(), 2u);
    // Row 2 held 1-Y to 5-Y before the typing, and the vector still does after the refusal.
    EXPECT_EQ(constraints[1].node1, 1);
    EXPECT_EQ(constraints[1].factor2, 1.0);

    // Written the other way round it is another constraint.
    Row(t, 2, {"9", "X", "1", "4", "X", "3"});
    EXPECT_TRUE(t.OK(port)) << port.LastMessage();
    EXPECT_EQ(constraints[1].node1, 9);
    EXPECT_EQ(constraints[1].factor2, 3.0);
}

TEST(ConstraintTables, ConstraintsAreRenumberedByRowAndNewRowsOpenOnX)
{
    std::vector<kyNd> nodes = Nodes();
    std::vector<kyMultiDofConstraint> constraints = {Constraint(7, 4, 3, 9, 5, 2.0, -0.5), Constraint(12, 1, 0, 5, 1)};
    kyMultiDofConstraintTable t;
    t.m_pNodes = &nodes, t.m_pConstraints = &constraints;
    t.m_bShowSelectedOnly = 1; // lists every constraint all the same, and stays editable
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    EXPECT_EQ(t.m_Grid.Text(1, 2), "OX");
    EXPECT_EQ(t.m_Grid.Text(1, 5), "OZ");
    EXPECT_EQ(t.m_Grid.Text(1, 6), "-0.5");
    // Adds a third row below the two loaded, with both DOFs already on X.
    ASSERT_TRUE(t.NewRows(port));
    EXPECT_EQ(t.m_Grid.Text(3, 2), "X");
    EXPECT_EQ(t.m_Grid.Text(3, 5), "X");
    EXPECT_TRUE(t.Describe().ignoreDeleteKey);
    Row(t, 3, {"20", "X", "1", "12", "Z", "1"});
    ASSERT_TRUE(t.OK(port)) << port.LastMessage();
    ASSERT_EQ(constraints.size(), 3u);
    // The old numbers 7 and 12 give way to row positions, so the three come out as 1, 2 and 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(constraints[i].number, i + 1);
    EXPECT_EQ(constraints[0].dof2, 5);
    EXPECT_EQ(constraints[0].factor1, 2.0);
    EXPECT_EQ(constraints[2].dof2, 2);
}

TEST(ConstraintTables, PlaneDiaphragmsNeedOnlyNodeOne)
{
    struct Case {
        const char* name;
        std::vector<std::string> row; // type, nodes 1 to 4
        std::string message;
        int stored[4];
    };
    // A plane type reads node 1 alone and copies it to all four, so 12 is stored four times, and
    // neither the text nor the missing node 99 matters. Generic looks up all four, and its empty
    // cell reads as node 0, which does not exist.
    const Case cases[] = {
        {"XY plane with rubbish", {"XY Plane", "12", "abc", "-", "99"}, "", {12, 12, 12, 12}},
        {"generic", {"Generic", "1", "4", "5", "9"}, "", {1, 4, 5, 9}},
        {"generic with an empty node 3", {"Generic", "1", "4", "", "9"}, "error finding node 0", {}},
        {"plane on a missing node", {"XZ Plane", "99"}, "error finding node 99", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kyNd> nodes = Nodes();
        kyDiaphragm old(-1);
        old.type = 2, old.node1 = old.node2 = old.node3 = old.node4 = 20;
        std::vector<kyDiaphragm> diaphragms = {old};
        kyDiaphragmTable t;
        t.m_pNodes = &nodes, t.m_pDiaphragms = &diaphragms;
        kyScriptedDialogPort port;
        port.AddGridControls();
        t.Open(port);
        EXPECT_EQ(t.m_Grid.Text(1, 1), "YZ Plane");
        EXPECT_EQ(t.m_Grid.Text(1, 5), "20"); // a plane diaphragm shows node 1 in every node column
        Row(t, 2, c.row);
        EXPECT_EQ(t.OK(port), c.message.empty()) << port.LastMessage();
        if (!c.message.empty()) {
            EXPECT_EQ(port.LastMessage(), c.message);
            EXPECT_EQ(t.m_Grid.ActiveRow(), 2);
            EXPECT_EQ(diaphragms.size(), 1u);
            // After a refusal there is no second diaphragm, so the checks below would read past
            // the end.
            continue;
        }
        ASSERT_EQ(diaphragms.size(), 2u);
        const kyDiaphragm& d = diaphragms[1];
        // Diaphragms are not numbered by row as constraints are; a new one gets -1.
        EXPECT_EQ(d.number, -1);
        EXPECT_EQ(d.status, 0);
        EXPECT_EQ((std::vector<int>{d.node1, d.node2, d.node3, d.node4}),
                  (std::vector<int>(std::begin(c.stored), std::end(c.stored))));
    }
}

TEST(ConstraintTables, IdenticalDiaphragmRowsStayTwo)
{
    std::vector<kyNd> nodes = Nodes();
    std::vector<kyDiaphragm> diaphragms;
    kyDiaphragmTable t;
    t.m_pNodes = &nodes, t.m_pDiaphragms = &diaphragms;
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    // NewRows takes the number of rows to add from this field.
    t.m_nNewRows = 2;
    ASSERT_TRUE(t.NewRows(port));
    EXPECT_EQ(t.m_Grid.Text(2, 1), "Generic");
    Row(t, 1, {"XY Plane", "5"});
    Row(t, 2, {"XY Plane", "5"});
    // Diaphragms have no duplicate check, so two equal rows are accepted and stored as two
    // records, unlike two equal constraints.
    ASSERT_TRUE(t.OK(port));
    ASSERT_EQ(diaphragms.size(), 2u);
    EXPECT_EQ(diaphragms[0].type, 3);
    EXPECT_EQ(diaphragms[1].node4, 5);
}

TEST(ConstraintTables, DriftNodesAreExactlyTheListedOnes)
{
    std::vector<kyNd> nodes = Nodes();
    nodes[0].nodeTag = 1 | 4; // node 1: drift, and another bit that must stay
    nodes[3].nodeTag = 1;     // node 9: drift, selected
    nodes[3].status = 1;
    nodes[5].nodeTag = 1; // node 20
    kyDriftNodeTable t;
    t.m_pNodes = &nodes;
    // Argument 0 counts every drift node, here 1, 9 and 20; 1 counts only the selected ones, here
    // node 9.
    EXPECT_EQ(t.GetDriftNodeCount(0), 3);
    EXPECT_EQ(t.GetDriftNodeCount(1), 1);
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    ASSERT_EQ(t.m_Grid.Rows(), 3);
    EXPECT_EQ(t.m_Grid.Text(3, 1), "20");

    // Typed out of order and one twice: the flags follow, and the table reopens sorted.
    Row(t, 1, {"12"});
    Row(t, 2, {"5"});
    Row(t, 3, {"5"});
    ASSERT_TRUE(t.OK(port)) << port.LastMessage();
    // The repeated 5 is taken without a message, as setting a flag twice changes nothing.
    EXPECT_TRUE(port.messages.empty());
    std::vector<int> drift;
    for (const kyNd& n : nodes)
        if (IsDriftNode(n))
            drift.push_back(n.number);
    EXPECT_EQ(drift, (std::vector<int>{5, 12}));
    // Node 1 is no longer listed and loses bit 1 only: 5 becomes 4.
    EXPECT_EQ(nodes[0].nodeTag, 4);
    t.Open(port);
    ASSERT_EQ(t.m_Grid.Rows(), 2);
    EXPECT_EQ(t.m_Grid.Text(1, 1), "5");
    EXPECT_EQ(t.m_Grid.Text(2, 1), "12");

    // A missing node changes nothing.
    Row(t, 2, {"13"});
    EXPECT_FALSE(t.OK(port));
    EXPECT_EQ(port.LastMessage(), "Invalid node id 13.\nerror finding node 13");
    // nodes[4] is node 12, which the typed 13 replaced in the grid; its flag stays because the
    // refused OK cleared nothing.
    EXPECT_TRUE(IsDriftNode(nodes[4]));

    // Every row cut: no drift node is left anywhere.
    t.m_Grid.SetRowCount(0);
    ASSERT_TRUE(t.OK(port));
    EXPECT_EQ(t.GetDriftNodeCount(0), 0);
}

TEST(ConstraintTables, ShowSelectedDriftNodesAreReadOnly)
{
    std::vector<kyNd> nodes = Nodes();
    nodes[1].nodeTag = 1;
    kyDriftNodeTable t;
    t.m_pNodes = &nodes;
    t.m_bShowSelectedOnly = 1;
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    // Node 4 has the drift flag but is not selected, so the list is empty. Taking that empty list
    // as the full one would clear the flag, as cutting every row does in the test above, which is
    // why OK has to refuse.
    EXPECT_EQ(t.m_Grid.Rows(), 0);
    EXPECT_FALSE(t.OK(port));
    EXPECT_TRUE(IsDriftNode(nodes[1]));
}
