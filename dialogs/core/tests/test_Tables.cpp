/*
 * Checks the node, member, shell and brick tables, which show model records in an editable grid
 * and write them back on OK. A test builds the records, points a table at them, calls Open to fill
 * the grid, edits cells as a user would and calls OK, then compares the records with what was
 * typed. Until OK accepts, the edits live in the grid alone. Row 0 holds the headings and column 1
 * the record's number, so row 4 is record 4 while the whole list is shown.
 */
#include <gtest/gtest.h>

#include <functional>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kyElementTables.h"
#include "dialogs/core/tables/kyNodeTable.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kyUnit.h"

namespace {

// Node n lies at X = n, Y = 0.5 n, Z = 0, so node 4 is at (4, 2, 0) and is found at index 3.
std::vector<kyNd> TenNodes()
{
    std::vector<kyNd> nodes;
    for (int n = 1; n <= 10; ++n)
        nodes.push_back(node(n, n, 0.5 * n, 0));
    return nodes;
}

std::vector<kyMat> Materials(int n)
{
    std::vector<kyMat> m;
    for (int i = 1; i <= n; ++i) {
        m.emplace_back(i);
        m.back().label = "M" + std::to_string(i);
    }
    return m;
}

std::vector<kySect> Sections(int n)
{
    std::vector<kySect> s;
    for (int i = 1; i <= n; ++i)
        s.emplace_back(i);
    return s;
}

std::vector<kyThick> Thicknesses(int n)
{
    std::vector<kyThick> t;
    for (int i = 1; i <= n; ++i)
        t.emplace_back(i);
    return t;
}

// The elements use nodes 1 to 8 and leave 9 and 10 free. With two materials and one thickness,
// material 3 and thickness 2 are the first that do not exist; the failing cases use both.
struct Model {
    std::vector<kyNd> nodes = TenNodes();
    std::vector<kyMat> materials = Materials(2);
    std::vector<kySect> sections = Sections(2);
    std::vector<kyThick> thicknesses = Thicknesses(1);
    std::vector<kyBm> members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4)};
    std::vector<kyShell4> shells = {shell4(1, 1, 2, 3, 4), shell4(2, 5, 6, 7, 8)};
    std::vector<kyBrick> bricks = {brick(1, {1, 2, 3, 4, 5, 6, 7, 8})};
};

// Binds the four tables to one Model by address, so the Model must outlive this object. A copy
// would still point at the first object's unit, so it has to be built in place and not copied.
struct Tables {
    kyUnit unit;
    kyNodeTable nodes;
    kyMemberTable members;
    kyShellTable shells;
    kyBrickTable bricks;
    explicit Tables(Model& m)
    {
        nodes.m_pNodes = &m.nodes;
        nodes.m_pUnit = &unit;
        members.m_pNodes = &m.nodes, members.m_pMembers = &m.members, members.m_pSections = &m.sections;
        members.m_pMaterials = &m.materials;
        shells.m_pNodes = &m.nodes, shells.m_pShells = &m.shells, shells.m_pMaterials = &m.materials;
        shells.m_pThicknesses = &m.thicknesses;
        bricks.m_pNodes = &m.nodes, bricks.m_pBricks = &m.bricks, bricks.m_pMaterials = &m.materials;
    }
};

} // namespace

// Each case edits one table's grid; OK must refuse with the message, make column 1 of the row active and
// leave every record as it was.
TEST(Tables, FirstFailingRowIsReportedAndNothingChanges)
{
    struct Case {
        const char* name;
        kyTableBinding& (*table)(Tables&);
        std::function<void(kyTableBinding&, kyDialogPort&)> edit;
        std::string message;
        int activeRow;
    };
    auto nodesOf = [](Tables& t) -> kyTableBinding& { return t.nodes; };
    auto membersOf = [](Tables& t) -> kyTableBinding& { return t.members; };
    auto shellsOf = [](Tables& t) -> kyTableBinding& { return t.shells; };
    auto bricksOf = [](Tables& t) -> kyTableBinding& { return t.bricks; };
    const std::string deleteLines = "\nIf you intend to delete these %s, cancel this dialog box.\nThen select these "
                                    "%s and go to menu Edit | Delete...";
    auto lines = [&](const std::string& plural) {
        std::string s = deleteLines;
        s.replace(s.find("%s"), 2, plural);
        s.replace(s.find("%s"), 2, plural);
        return s;
    };
    const Case cases[] = {
        {"last two nodes emptied", nodesOf,
         [](kyTableBinding& t, kyDialogPort&) {
             // Rows at the end of the list with all three coordinates empty look like an attempt
             // to delete, so the message gives their range and points to the menu. A single empty
             // cell is reported by its own name, as in the next case.
             for (int r : {9, 10})
                 for (int c : {2, 3, 4})
                     t.m_Grid.SetText(r, c, "");
         },
         "Invalid input for existing nodes (9 - 10)." + lines("nodes"), 9},
        {"coordinate of a node emptied", nodesOf, [](kyTableBinding& t, kyDialogPort&) { t.m_Grid.SetText(4, 3, ""); },
         "Invalid empty input for Node 4, Y [in]", 4},
        {"new row left empty before a typed one", nodesOf,
         [](kyTableBinding& t, kyDialogPort& port) {
             // The new rows are 11, 12 and 13. Text in row 13 means that 11 and 12 are no longer
             // an unused tail, so they count as input and row 11 fails first, at its X cell.
             t.m_nNewRows = 3;
             t.NewRows(port);
             t.m_Grid.SetText(13, 2, "1");
         },
         "Invalid empty input for Node 11, X [in]", 11},
        {"member to a missing node", membersOf, [](kyTableBinding& t, kyDialogPort&) { t.m_Grid.SetText(2, 3, "99"); },
         "Invalid input for member 2.\nerror finding node 99", 2},
        {"member from node 4 to node 4", membersOf,
         [](kyTableBinding& t, kyDialogPort&) { t.m_Grid.SetText(3, 2, "4"); }, "Member 3 has duplicate nodal IDs.", 3},
        {"member node emptied", membersOf, [](kyTableBinding& t, kyDialogPort&) { t.m_Grid.SetText(2, 2, ""); },
         "Invalid empty input for Member 2, Node-1", 2},
        {"last member emptied", membersOf,
         [](kyTableBinding& t, kyDialogPort&) {
             t.m_Grid.SetText(3, 2, "");
             t.m_Grid.SetText(3, 3, "");
         },
         "Invalid input for existing members (3 - 3)." + lines("members"), 3},
        {"shell nodes 1, 2, 2, 3", shellsOf,
         [](kyTableBinding& t, kyDialogPort&) {
             // Columns 2 to 5 are the four nodes. Shell 1 starts as 1, 2, 3, 4 and these two edits
             // turn it into 1, 2, 2, 3.
             t.m_Grid.SetText(1, 4, "2");
             t.m_Grid.SetText(1, 5, "3");
         },
         "shell4 1 has duplicate nodal IDs.", 1},
        {"shell thickness that does not exist", shellsOf,
         [](kyTableBinding& t, kyDialogPort&) {
             // The model has thickness 1 alone, so the cell is given a list with a second choice.
             // Choice indexes count from 0, which makes index 1 the entry "2: Gone".
             t.m_Grid.SetCellChoices(2, 7, MakeChoiceList("1: Default\t2: Gone"));
             t.m_Grid.SetChoiceIndex(2, 7, 1);
         },
         "Invalid input for shell4 2.\nerror finding thickness 2", 2},
        {"last shell emptied", shellsOf,
         [](kyTableBinding& t, kyDialogPort&) {
             for (int c = 2; c <= 5; ++c)
                 t.m_Grid.SetText(2, c, "");
         },
         "Invalid input for existing shell4s (2 - 2)." + lines("shell4s"), 2},
        {"brick naming a node twice", bricksOf, [](kyTableBinding& t, kyDialogPort&) { t.m_Grid.SetText(1, 9, "1"); },
         "brick 1 has duplicate nodal IDs.", 1},
        {"brick material beyond the records", bricksOf,
         [](kyTableBinding& t, kyDialogPort&) {
             t.m_Grid.SetCellChoices(1, 10, MakeChoiceList("1: M1\t2: M2\t3: M3"));
             t.m_Grid.SetChoiceIndex(1, 10, 2);
         },
         "Invalid input for brick 1.\nerror finding material 3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        const Model before = model;
        Tables tables(model);
        kyTableBinding& table = c.table(tables);
        kyScriptedDialogPort port;
        port.AddGridControls();
        table.Open(port);
        c.edit(table, port);
        EXPECT_FALSE(table.OK(port));
        EXPECT_EQ(port.LastMessage(), c.message);
        EXPECT_EQ(table.m_Grid.ActiveRow(), c.activeRow);
        EXPECT_EQ(table.m_Grid.ActiveCol(), 1);
        EXPECT_EQ(model.nodes.size(), before.nodes.size());
        EXPECT_EQ(model.members.size(), before.members.size());
        // Cases above edit column 4 of shell 1 and column 3 of member 2, which are these two
        // fields. They would show a row that was written back although the table was refused.
        EXPECT_EQ(model.shells[0].node3, before.shells[0].node3);
        EXPECT_EQ(model.members[1].node2, before.members[1].node2);
    }
}

TEST(Tables, NodeTableRebuildsTheNodesKeepingTheDriftFlagAndPrecision)
{
    Model model;
    model.nodes[4].nodeTag = 1; // node 5 is a drift node
    // One third has no short decimal form, so the cell shows 0.333333. Reading that text back
    // would lose digits, and the check after OK asks for the exact value.
    model.nodes[2].x = 1.0 / 3.0;
    model.nodes[6].status = 2;
    Tables tables(model);
    kyNodeTable& t = tables.nodes;
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    EXPECT_EQ(port.caption, "Node Data");
    EXPECT_EQ(t.m_Grid.Text(0, 2), "X [in]");
    EXPECT_EQ(t.m_Grid.Text(3, 2), "0.333333");
    EXPECT_EQ(t.m_Grid.Text(7, 5), "Frozen");
    EXPECT_TRUE(t.m_Grid.IsLocked(5, 1));
    EXPECT_EQ(port.itemTexts.count(kyIDC_EPSILON_TEXT), 0u) << "the scripted port has no such text";

    t.m_Grid.SetText(5, 2, "12.5");
    t.m_Grid.SetText(5, 5, "Selected");
    // Two rows are added and one is filled. The empty row 12 stands at the end, so OK drops it,
    // unlike an empty row with a typed one after it.
    t.m_nNewRows = 2;
    ASSERT_TRUE(t.NewRows(port));
    EXPECT_EQ(t.m_Grid.Text(11, 1), "11");
    EXPECT_TRUE(t.m_Grid.IsLocked(12, 1));
    t.m_Grid.SetText(11, 2, "7"), t.m_Grid.SetText(11, 3, "8"), t.m_Grid.SetText(11, 4, "9");
    ASSERT_TRUE(t.OK(port));

    ASSERT_EQ(model.nodes.size(), 11u) << "the empty new row is ignored";
    EXPECT_EQ(model.nodes[4].x, 12.5);
    EXPECT_EQ(model.nodes[4].status, 1);
    // Row 5 was edited, yet the tag is kept, so a rebuilt node has to take it from the old record.
    EXPECT_EQ(model.nodes[4].nodeTag, 1);
    EXPECT_EQ(model.nodes[2].x, 1.0 / 3.0) << "an unchanged cell keeps the full value";
    EXPECT_EQ(model.nodes[6].status, 2);
    EXPECT_EQ(model.nodes[10].number, 11);
    EXPECT_EQ(model.nodes[10].z, 9.0);
    EXPECT_EQ(model.nodes[10].nodeTag, 0);
}

TEST(Tables, RoundOffUsesTheToleranceWithinItsLimits)
{
    struct Case {
        double epsilon, value, expected;
    };
    // The tolerance does not follow m_dEpsilon all the way up. With 0.5 the value 5e-7 becomes 0,
    // but 0.3 and -2e-6 stay, so the limit in force lies between 5e-7 and 2e-6. The negative value
    // also shows that size counts and not sign.
    const Case cases[] = {
        {1e-10, 3e-12, 0.0}, {1e-10, 0.001, 0.001}, {0.5, 0.3, 0.3}, {0.5, 5e-7, 0.0}, {0.5, -2e-6, -2e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.epsilon << " " << c.value);
        std::vector<kyNd> nodes = {node(1, c.value, 1.0 / 7.0, 0)};
        kyNodeTable t;
        t.m_pNodes = &nodes;
        t.m_dEpsilon = c.epsilon;
        kyScriptedDialogPort port;
        t.Open(port);
        t.RoundOffCoordinates();
        EXPECT_EQ(nodes[0].x, c.value) << "only the grid changes";
        ASSERT_TRUE(t.OK(port));
        EXPECT_EQ(nodes[0].x, c.expected);
        EXPECT_EQ(nodes[0].y, 1.0 / 7.0);
    }
}

TEST(Tables, MemberTableKeepsDesignFieldsAndConvertsAngles)
{
    Model model;
    // The grid edits below do not touch these five fields. Distinct values make a loss visible
    // when OK writes row 2 back.
    model.members[1].cracking = 0.35;
    model.members[1].rcCriteria = 4;
    model.members[1].steelCriteria = 3;
    model.members[1].rcClass = "B";
    model.members[1].steelExcluded = 1;
    // Records hold the angle in radians and the grid shows degrees. 30 / 57.29577951 is about
    // 0.5236 and must read "30".
    model.members[0].angle = 30 / 57.29577951;
    // About 7.073553 degrees. A trip through the cell text and back could change the last digits,
    // so an unedited cell must leave the record's value alone.
    model.members[2].angle = 0.123456789;
    Tables tables(model);
    kyMemberTable& t = tables.members;
    kyScriptedDialogPort port;
    t.Open(port);
    EXPECT_EQ(t.m_Grid.Text(1, 6), "30");
    EXPECT_EQ(t.m_Grid.Text(1, 4), "1: M1");

    t.m_Grid.SetText(2, 6, "30");
    // Choice indexes count from 0 while material numbers start at 1, so index 1 stores material 2.
    // In column 7 the index itself is stored.
    t.m_Grid.SetChoiceIndex(2, 4, 1);
    t.m_Grid.SetChoiceIndex(2, 7, 2);
    t.m_Grid.SetChoiceIndex(2, 8, 1);
    t.m_Grid.SetChoiceIndex(2, 9, 1);
    t.m_nNewRows = 1;
    t.NewRows(port);
    t.m_Grid.SetText(4, 2, "5"), t.m_Grid.SetText(4, 3, "6");
    ASSERT_TRUE(t.OK(port)) << port.LastMessage();

    ASSERT_EQ(model.members.size(), 4u);
    const kyBm& m = model.members[1];
    EXPECT_DOUBLE_EQ(m.angle, 30 / 57.29577951);
    EXPECT_EQ(m.mat, 2);
    EXPECT_EQ(m.nonlinear, 2);
    EXPECT_EQ(m.inactive, 1);
    EXPECT_EQ(m.selfWeightExcluded, 1);
    EXPECT_EQ(m.cracking, 0.35);
    EXPECT_EQ(m.rcCriteria, 4);
    EXPECT_EQ(m.steelCriteria, 3);
    EXPECT_EQ(m.rcClass, "B");
    EXPECT_EQ(m.steelExcluded, 1);
    EXPECT_EQ(model.members[2].angle, 0.123456789) << "unchanged, unrounded";

    // A member straight from its constructor supplies the defaults that a new row must have.
    const kyBm fresh(4);
    EXPECT_EQ(model.members[3].number, 4);
    EXPECT_EQ(model.members[3].node1, 5);
    EXPECT_EQ(model.members[3].mat, 1);
    EXPECT_EQ(model.members[3].cracking, fresh.cracking);
    EXPECT_EQ(model.members[3].rcClass, fresh.rcClass);
}

TEST(Tables, ShellAndBrickTablesWriteTheirRowsBack)
{
    Model model;
    model.shells[0].cracking = 0.25;
    model.bricks[0].status = 1;
    Tables tables(model);
    kyScriptedDialogPort port;
    tables.shells.Open(port);
    // Any order of four distinct nodes passes.
    tables.shells.m_Grid.SetText(1, 2, "4"), tables.shells.m_Grid.SetText(1, 5, "1");
    tables.shells.m_Grid.SetText(1, 8, "45");
    ASSERT_TRUE(tables.shells.OK(port)) << port.LastMessage();
    EXPECT_EQ(model.shells[0].node1, 4);
    EXPECT_EQ(model.shells[0].node4, 1);
    EXPECT_EQ(model.shells[0].cracking, 0.25);
    EXPECT_DOUBLE_EQ(model.shells[0].angle, 45 / 57.29577951);

    tables.bricks.Open(port);
    EXPECT_EQ(tables.bricks.m_Grid.Text(1, 13), "Selected");
    // Column 9 is the eighth node. Node 9 exists and is not yet in the brick, so the row passes,
    // whereas "1" here would be a duplicate.
    tables.bricks.m_Grid.SetText(1, 9, "9");
    ASSERT_TRUE(tables.bricks.OK(port)) << port.LastMessage();
    EXPECT_EQ(model.bricks[0].node8, 9);
    EXPECT_EQ(model.bricks[0].status, 1);
}

TEST(Tables, OnlySelectedRecordsAreShownAndTheTableIsReadOnly)
{
    Model model;
    model.nodes[7].status = 1;
    model.nodes[2].status = 3; // selected and frozen
    Tables tables(model);
    kyNodeTable& t = tables.nodes;
    t.m_bShowSelectedOnly = 1;
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    // Nodes 3 and 8 come in record order, and Rows() leaves out the heading row. Row numbers
    // differ from node numbers here: row 2 is node 8.
    ASSERT_EQ(t.m_Grid.Rows(), 2);
    EXPECT_EQ(t.m_Grid.Text(1, 1), "3");
    EXPECT_EQ(t.m_Grid.Text(2, 1), "8");
    // Status 3 has both bits set, and the single text shown for it is Frozen.
    EXPECT_EQ(t.m_Grid.Text(1, 5), "Frozen");
    EXPECT_TRUE(t.m_Grid.IsLocked(1, 2));
    EXPECT_FALSE(port.IsEnabled(kyIDC_OK));
    // The grid holds two of the ten nodes, so its rows could not give back the full list. OK and
    // NewRows both refuse.
    EXPECT_FALSE(t.OK(port));
    EXPECT_FALSE(t.NewRows(port));
    EXPECT_EQ(model.nodes.size(), 10u);
}
