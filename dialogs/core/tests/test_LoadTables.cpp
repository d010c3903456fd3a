/*
 * Checks the grid tables that edit loads, masses and comments, through a scripted port in place of
 * a dialog. A test points a table at the vectors of a small model, calls Open to fill the grid,
 * types into cells, and calls OK, which checks the rows and writes them back. Those pointers must
 * be set before Open, and the model has to outlive the table. A refused row leaves its message on
 * the port and, where checked, its cell active in the grid. The load tables also switch between
 * cases, holding the rows of each in a working copy that reaches the model on OK.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kyCommentTable.h"
#include "dialogs/core/tables/kyLoadTables.h"
#include "dialogs/core/tables/kyMassTables.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kyUnit.h"

namespace {

// A model just large enough for the tables to look entities up in. The member ids 1, 4 and 7
// differ from their positions, so a lookup by position instead of id would show, and 5 serves as a
// missing member. Nodes run from 1 to 10.
struct Model {
    std::vector<kyNd> nodes;
    std::vector<kyBm> members = {member(1, 1, 2), member(4, 2, 3), member(7, 3, 4)};
    std::vector<kyShell4> shells = {shell4(1, 1, 2, 3, 4)};
    std::vector<kyBrick> bricks = {brick(1, {1, 2, 3, 4, 5, 6, 7, 8})};
    std::vector<kyLoadCase> cases;
    std::vector<kyCaseLoad> loads;
    Model()
    {
        for (int n = 1; n <= 10; ++n)
            nodes.push_back(node(n, n, 0, 0));
        kyLoadCase dead(1), live(2);
        dead.label = "Dead";
        live.label = "Live";
        cases = {dead, live};
        // One set of loads for each case, at the same index. Dead starts with one nodal load and
        // Live with two, so the number of rows tells which case is shown.
        loads.resize(2);
        loads[0].ndLoads = {nodal(2, 1, -5.0)};
        loads[1].ndLoads = {nodal(3, 0, 7.5), nodal(3, 1, 2.0)};
    }
    // Every load of every case as text, to tell any change.
    std::string Text() const
    {
        // A bar ends each load and a line break each case, so a load that moved from one case to
        // the other changes the text too.
        std::ostringstream os;
        for (const kyCaseLoad& c : loads) {
            for (const auto& l : c.ndLoads)
                os << l << '|';
            for (const auto& l : c.ptLoads)
                os << l << '|';
            for (const auto& l : c.lnLoads)
                os << l << '|';
            for (const auto& l : c.shell4Loads)
                os << l << '|';
            for (const auto& l : c.memberThermalLoads)
                os << l << '|';
            os << c.areaLoads.size() << '\n';
        }
        return os.str();
    }
};

// Types `cells` into the row from column 1 on. The grid grows when the row is not there yet but
// never shrinks, so rows and cells that are not written keep what they held.
void Row(kyTableBinding& t, int row, const std::vector<std::string>& cells)
{
    if (t.m_Grid.Rows() < row)
        t.m_Grid.SetRowCount(row);
    for (std::size_t c = 0; c < cells.size(); ++c)
        t.m_Grid.SetText(row, static_cast<int>(c) + 1, cells[c]);
}

// `loadCase` is an index from 0 into the cases. The entities a table looks up, such as nodes or
// members, are not set here; each caller adds its own pointer before Open.
template <typename Table> void Attach(Table& t, Model& m, int loadCase = 0)
{
    t.m_pLoadCases = &m.cases;
    t.m_pCaseLoads = &m.loads;
    t.m_nLoadCase = loadCase;
}

// Kip and inch.
kyUnit KipInch()
{
    // Just the force unit is chosen, by its name within the force group of the flat list of unit
    // names. Inch and second are those of a default kyUnit, as the mass headers in the tests show.
    kyUnit unit;
    for (int i = UnitGroupFirst[UC_FORCE]; i < UnitGroupFirst[UC_FORCE] + UnitGroupSize[UC_FORCE]; ++i)
        if (std::string(UnitNames[i]) == "kip")
            unit.unitIndex[UC_FORCE] = i;
    return unit;
}

// Returning the table by value does no harm to its pointers: they lead to `m`, not into the table.
kyNodalLoadTable NodalTable(Model& m, int loadCase = 0)
{
    kyNodalLoadTable t;
    Attach(t, m, loadCase);
    t.m_pNodes = &m.nodes;
    return t;
}

} // namespace

// Follows one dialog through a refused switch, a switch, a reselection and the way back, comparing
// the model's text along the way. The order matters: each step relies on the rows the one before
// it left.
TEST(LoadTables, CaseSwitchingKeepsTheRowsInAWorkingCopyUntilOK)
{
    Model m;
    const std::string before = m.Text();
    kyNodalLoadTable t = NodalTable(m, 0);
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    ASSERT_EQ(t.m_Grid.Rows(), 1);
    EXPECT_EQ(t.m_Grid.Text(1, 1), "2");
    EXPECT_EQ(t.m_Grid.Text(1, 2), "Y");
    const kyTableDesc desc = t.Describe();
    ASSERT_TRUE(desc.selector);
    EXPECT_EQ(desc.selector->items, (std::vector<std::string>{"1: Dead", "2: Live"}));

    // An invalid row keeps Dead selected, with the message and its cell active.
    Row(t, 2, {"999", "X", "1"});
    // SelectCase returns the index of the case that is shown afterwards: 0 here, because the rows
    // of Dead could not be kept and the switch did not happen.
    EXPECT_EQ(t.SelectCase(port, 1), 0);
    EXPECT_EQ(t.m_nLoadCase, 0);
    EXPECT_EQ(port.LastMessage(), "Error finding node 999.");
    EXPECT_EQ(t.m_Grid.ActiveRow(), 2);
    EXPECT_EQ(t.m_Grid.ActiveCol(), 1);
    EXPECT_EQ(t.m_Grid.Text(2, 1), "999"); // the rows stay as typed

    // Corrected: Dead is kept and Live shown.
    t.m_Grid.SetText(2, 1, "5");
    EXPECT_EQ(t.SelectCase(port, 1), 1);
    ASSERT_EQ(t.m_Grid.Rows(), 2);
    EXPECT_EQ(t.m_Grid.Text(1, 1), "3");
    // The row for node 5 is now in the working copy of Dead, which has two loads, while Dead in
    // the model still has one.
    EXPECT_EQ(t.Working()[0].ndLoads.size(), 2u);
    EXPECT_EQ(m.Text(), before); // nothing reaches the model before OK

    // The same case again drops what was typed.
    t.m_Grid.SetText(1, 3, "99");
    EXPECT_EQ(t.SelectCase(port, 1), 1);
    // Live's first value is 7.5 again: choosing the current case reloads its rows from the working
    // copy and does not keep the typed 99.
    EXPECT_EQ(t.m_Grid.Text(1, 3), "7.5");

    // Back to Dead: its kept rows come back; Cancel (no OK) after two switches leaves the model.
    EXPECT_EQ(t.SelectCase(port, 0), 0);
    EXPECT_EQ(t.m_Grid.Rows(), 2);
    EXPECT_EQ(t.m_Grid.Text(2, 1), "5");
    EXPECT_EQ(m.Text(), before);

    // OK writes every case that was kept.
    ASSERT_TRUE(t.OK(port));
    // Dead gains the load on node 5 although its row was typed before two switches. Live keeps its
    // two loads.
    ASSERT_EQ(m.loads[0].ndLoads.size(), 2u);
    EXPECT_EQ(m.loads[0].ndLoads[1].number, 5);
    EXPECT_EQ(m.loads[1].ndLoads.size(), 2u);
}

// Each refused list must leave the stored loads alone; then one accepted list is followed into the
// model to check the order it is stored in.
TEST(LoadTables, NodalRowsAreCheckedAndSortedByNode)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        std::string message; // empty: accepted
        int activeRow;
        int activeCol = 1;
    };
    // An empty row counts as an error when a filled one follows it, and its message shows the
    // missing id as 0. Zero and negative values are accepted for nodal loads.
    const Case cases[] = {
        {"empty value", {{"4", "X", "1"}, {"7", "Y", ""}}, "Invalid empty input for nodal load on Node 7, Value", 2},
        {"empty row between",
         {{"4", "X", "1"}, {"", "", ""}, {"5", "X", "1"}},
         "Invalid empty input for nodal load on Node 0, Node Id",
         2},
        {"missing node", {{"999", "X", "1"}}, "Error finding node 999.", 1},
        {"no direction",
         {{"4", "Q", "1"}},
         "Invalid input for nodal load on Node 4, Global Direction: \"Q\" is not an item of its list.",
         1,
         2},
        {"zero and negative values", {{"4", "OZ", "0"}, {"2", "X", "-3"}}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        kyNodalLoadTable t = NodalTable(m);
        kyScriptedDialogPort port;
        t.Open(port);
        // Drops the row Open made from Dead's own load, so that the table holds just the typed
        // rows.
        t.m_Grid.SetRowCount(0);
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            Row(t, static_cast<int>(r) + 1, c.rows[r]);
        EXPECT_EQ(t.OK(port), c.message.empty()) << port.LastMessage();
        if (c.message.empty())
            continue;
        EXPECT_EQ(port.LastMessage(), c.message);
        EXPECT_EQ(t.m_Grid.ActiveRow(), c.activeRow);
        EXPECT_EQ(t.m_Grid.ActiveCol(), c.activeCol);
        EXPECT_EQ(m.loads[0].ndLoads.size(), 1u); // unchanged
    }

    // The nodes typed as 4, 2, 4 are stored as 2, 4, 4. The two loads on node 4 keep their typed
    // order, X before OZ. Directions are stored as codes counted from 0 in the order X, Y, Z, OX,
    // OY, OZ, so OZ is 5.
    Model m;
    kyNodalLoadTable t = NodalTable(m);
    kyScriptedDialogPort port;
    t.Open(port);
    t.m_Grid.SetRowCount(0);
    Row(t, 1, {"4", "X", "1"});
    Row(t, 2, {"2", "Y", "2"});
    Row(t, 3, {"4", "OZ", "3"});
    t.m_Grid.SetRowCount(5); // rows left empty after the last are ignored
    ASSERT_TRUE(t.OK(port));
    const auto& stored = m.loads[0].ndLoads;
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].number, 2);
    EXPECT_EQ(stored[1].number, 4);
    EXPECT_EQ(stored[2].number, 4);
    EXPECT_EQ(stored[2].direction, 5);
    EXPECT_EQ(stored[2].value, 3.0);
    EXPECT_EQ(m.loads[1].ndLoads.size(), 2u); // the other case is not touched
}

// Four kinds of table go through the same loop. `make` builds the one a case needs on that case's
// own model and returns it as the common base, so that Open, Row and OK are called alike for all.
TEST(LoadTables, MemberAndShellRowRules)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<kyCaseLoadTable>(Model&)> make;
        std::vector<std::string> row;
        std::string message;
    };
    auto point = [](Model& m) {
        auto t = std::make_unique<kyPointLoadTable>();
        Attach(*t, m);
        t->m_pMembers = &m.members;
        return std::unique_ptr<kyCaseLoadTable>(std::move(t));
    };
    auto line = [](Model& m) {
        auto t = std::make_unique<kyLineLoadTable>();
        Attach(*t, m);
        t->m_pMembers = &m.members;
        return std::unique_ptr<kyCaseLoadTable>(std::move(t));
    };
    auto shell = [](Model& m) {
        auto t = std::make_unique<kyShellLoadTable>();
        Attach(*t, m);
        t->m_pShells = &m.shells;
        return std::unique_ptr<kyCaseLoadTable>(std::move(t));
    };
    auto thermal = [](Model& m) {
        auto t = std::make_unique<kyBrickThermalLoadTable>();
        Attach(*t, m);
        t->m_pBricks = &m.bricks;
        return std::unique_ptr<kyCaseLoadTable>(std::move(t));
    };
    const char* distance = "Invalid load distance specified at member 4.";
    // Positions are typed in per cent of the member's length, and both 0 and 100 are allowed. Text
    // that is no number gets the same message as a position off the member. A line load must also
    // start before it ends, so 50 to 50 is refused. Shells and bricks have no position, and a
    // negative temperature increase is accepted as cooling.
    const Case cases[] = {
        {"point at the start", point, {"4", "Local", "Y", "-2", "0"}, ""},
        {"point at the end", point, {"4", "Global", "OZ", "-2", "100"}, ""},
        {"point at mid-span in per cent", point, {"4", "Local", "Y", "-2", "50"}, ""},
        {"point past the end", point, {"4", "Local", "Y", "-2", "150"}, distance},
        {"point before the start", point, {"4", "Local", "Y", "-2", "-1"}, distance},
        {"point not a number", point, {"4", "Local", "Y", "-2", "half"}, distance},
        {"point on a missing member", point, {"5", "Local", "Y", "-2", "0.5"}, "Error finding member 5."},
        {"point empty", point, {"4", "Local", "Y", "", "0.5"}, "Invalid empty input for point load on Member 4, Value"},
        {"line full length", line, {"4", "Local", "Y", "-1", "-1", "0", "100"}, ""},
        {"line equal distances",
         line,
         {"4", "Local", "Y", "-1", "-1", "50", "50"},
         "Load start distance must be less than end distance at member 4."},
        {"line end past 100", line, {"4", "Local", "Y", "-1", "-1", "50", "120"}, distance},
        {"line empty",
         line,
         {"4", "Local", "Y", "-1", "", "0", "100"},
         "Invalid empty input for linear load on Member 4, End Value"},
        {"shell local X", shell, {"1", "Local", "X", "3"}, ""},
        {"shell missing", shell, {"2", "Global", "Z", "3"}, "Error finding shell 2."},
        {"brick cooling", thermal, {"1", "-20"}, ""},
        {"brick missing", thermal, {"3", "-20"}, "Error finding brick 3."},
        {"brick empty",
         thermal,
         {"1", ""},
         "Invalid empty input for Brick Thermal Load on Brick 1, Temperature Increase"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        // The table points into `m`. Being declared after it, the table is destroyed first.
        auto t = c.make(m);
        kyScriptedDialogPort port;
        t->Open(port);
        Row(*t, 1, c.row);
        EXPECT_EQ(t->OK(port), c.message.empty()) << port.LastMessage();
        if (!c.message.empty()) {
            EXPECT_EQ(port.LastMessage(), c.message);
        }
    }
}

TEST(LoadTables, ReadBackFillsEveryColumnAndKeepsTheValues)
{
    Model m;
    // All the fields set here differ from one another in the grid, so a column filled from the
    // wrong field would show.
    kyLnLoad l(7);
    l.coordinate_type = 1;
    l.direction = 2;
    l.distance1 = 0.25, l.distance2 = 0.75, l.value1 = -1.0 / 3.0, l.value2 = -2.0;
    m.loads[1].lnLoads = {l};
    kyLineLoadTable t;
    Attach(t, m, 1);
    t.m_pMembers = &m.members;
    kyScriptedDialogPort port;
    t.Open(port);
    ASSERT_EQ(t.m_Grid.Rows(), 1);
    // The fractions 0.25 and 0.75 show as 25 and 75 per cent, and -1/3 is cut to six digits. The
    // cell therefore holds less than the model does, and OK on an untouched cell must still give
    // back the exact value.
    const char* cells[] = {"7", "Global", "Z", "-0.333333", "-2", "25", "75"};
    for (int col = 1; col <= 7; ++col)
        EXPECT_EQ(t.m_Grid.Text(1, col), cells[col - 1]) << col;
    EXPECT_EQ(t.m_Grid.Text(0, 4), "Start Value"); // without a unit system no label
    ASSERT_TRUE(t.OK(port));
    EXPECT_EQ(m.loads[1].lnLoads[0].value1, -1.0 / 3.0); // not rounded to the cell's digits
    EXPECT_EQ(m.loads[1].lnLoads[0].distance2, 0.75);
}

// Fractions of the length show in per cent, as the headers say, and go back to the file as fractions; a
// distance from the start shows as a length with its unit and stays one.
TEST(LoadTables, PositionsShowInPerCentAndDistancesAsLengths)
{
    Model m;
    kyUnit feet;
    feet.SetEnglish();
    // `mid` and `near` hold fractions, `typed` a length from the start. The 1/3 in `near` cannot
    // be written exactly in a cell, so it shows whether an untouched position is stored again
    // unrounded.
    kyPtLoad mid(7), near(7), typed(7);
    mid.distance = 0.5;
    near.distance = 1.0 / 3.0;
    near.distance_type = 0;
    typed.distance_type = 1;
    typed.distance = 7.5; // ft from the start
    m.loads[1].ptLoads = {mid, near, typed};
    kyLnLoad span(7);
    span.distance_type = 1;
    span.distance1 = 2.0, span.distance2 = 12.25;
    m.loads[1].lnLoads = {span};

    kyPointLoadTable points;
    Attach(points, m, 1);
    points.m_pUnit = &feet;
    points.m_pMembers = &m.members;
    kyScriptedDialogPort port;
    points.Open(port);
    ASSERT_EQ(points.m_Grid.Rows(), 3);
    EXPECT_EQ(points.m_Grid.Text(1, 5), "50");
    EXPECT_EQ(points.m_Grid.Text(2, 5), "33.3333");
    EXPECT_EQ(points.m_Grid.Text(3, 5), "7.5 ft");
    ASSERT_TRUE(points.OK(port)) << port.LastMessage();
    // `back` refers to the vector inside the model, so the checks after the second OK read the new
    // loads through it. This holds only while OK writes into the existing elements of m.loads.
    const std::vector<kyPtLoad>& back = m.loads[1].ptLoads;
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].distance, 0.5);
    EXPECT_EQ(back[1].distance, 1.0 / 3.0) << "not rounded to the cell's digits";
    EXPECT_EQ(back[2].distance_type, 1);
    EXPECT_EQ(back[2].distance, 7.5);

    // Typed: 25 per cent, and a length in the model's unit.
    points.Open(port);
    // A number without a unit is a per cent, so 25 becomes the fraction 0.25. A number with a
    // length unit is a length, and the unit is recognised in capitals too.
    points.m_Grid.SetText(1, 5, "25");
    points.m_Grid.SetText(3, 5, "9 FT");
    ASSERT_TRUE(points.OK(port)) << port.LastMessage();
    EXPECT_EQ(back[0].distance_type, 0);
    EXPECT_DOUBLE_EQ(back[0].distance, 0.25);
    EXPECT_EQ(back[2].distance_type, 1);
    EXPECT_EQ(back[2].distance, 9.0);

    kyLineLoadTable lines;
    Attach(lines, m, 1);
    lines.m_pUnit = &feet;
    lines.m_pMembers = &m.members;
    lines.Open(port);
    EXPECT_EQ(lines.m_Grid.Text(1, 6), "2 ft");
    EXPECT_EQ(lines.m_Grid.Text(1, 7), "12.25 ft");
    ASSERT_TRUE(lines.OK(port)) << port.LastMessage();
    EXPECT_EQ(m.loads[1].lnLoads[0].distance_type, 1);
    EXPECT_EQ(m.loads[1].lnLoads[0].distance2, 12.25);
    // One end a length and the other a per cent is no line load.
    lines.Open(port);
    // kyLnLoad has a single `distance_type` for both of its ends. Since the start still reads "2
    // ft", an end of 80 per cent could not be stored with it.
    lines.m_Grid.SetText(1, 7, "80");
    EXPECT_FALSE(lines.OK(port));
    EXPECT_EQ(port.LastMessage(), "Invalid load distance specified at member 7.");
}

// A load whose node was deleted elsewhere: the table opens, marks the row and refuses OK until it is fixed.
TEST(LoadTables, LoadOnAMissingEntityIsMarkedAndRefused)
{
    Model m;
    m.loads[0].ndLoads = {nodal(2, 0, 1.0), nodal(42, 1, 3.0)};
    kyNodalLoadTable t = NodalTable(m);
    kyScriptedDialogPort port;
    t.Open(port);
    ASSERT_EQ(t.m_Grid.Rows(), 2);
    // The colour is what tells the user about node 42 at this stage: Open gives no message, and
    // the row with a known node has no background.
    EXPECT_EQ(t.m_Grid.CellAt(2, 1)->background, kMissingEntityRow);
    EXPECT_EQ(t.m_Grid.CellAt(1, 1)->background, kNoColor);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_FALSE(t.OK(port));
    EXPECT_EQ(port.LastMessage(), "Error finding node 42.");
    EXPECT_EQ(t.m_Grid.ActiveRow(), 2);
    // Pointing the row at an existing node is enough for OK to accept it; the other columns stay
    // as they were loaded.
    t.m_Grid.SetText(2, 1, "4");
    ASSERT_TRUE(t.OK(port));
    EXPECT_EQ(m.loads[0].ndLoads[1].number, 4);
}

// With this option the grid lists just a part of the loads: the one on node 2 is hidden. Storing
// the rows would delete what is hidden, so the grid is locked, OK is disabled, and a direct call
// to OK fails as well.
TEST(LoadTables, ShowSelectedOnlyListsSelectedEntitiesAndStoresNothing)
{
    Model m;
    m.nodes[2].status = 1; // node 3
    m.loads[0].ndLoads = {nodal(2, 0, 1.0), nodal(3, 1, 3.0)};
    const std::string before = m.Text();
    kyNodalLoadTable t = NodalTable(m);
    t.m_bShowSelectedOnly = 1;
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    ASSERT_EQ(t.m_Grid.Rows(), 1);
    EXPECT_EQ(t.m_Grid.Text(1, 1), "3");
    EXPECT_TRUE(t.m_Grid.LockAll());
    EXPECT_FALSE(port.IsEnabled(kyIDC_OK));
    const std::size_t shown = port.messages.size();
    EXPECT_EQ(t.SelectCase(port, 1), 1);
    // Both loads of Live are on node 3, the selected one, so both are listed.
    EXPECT_EQ(t.m_Grid.Rows(), 2);
    EXPECT_GT(port.messages.size(), shown); // the explanation again with the new case
    EXPECT_FALSE(t.OK(port));
    EXPECT_EQ(m.Text(), before);
}

// Area loads differ from nodal ones in three ways shown here: a zero value is refused, the rows
// are stored as typed and not sorted, and the option to show the selection alone does not lock
// them.
TEST(LoadTables, AreaLoadRowsKeepTheirOrder)
{
    struct Case {
        const char* name;
        std::vector<std::string> row;
        std::string message;
    };
    const char* two = "Two way (rectangular sub-areas)";
    // A local load is accepted in Z alone, while the same row in global Y passes. All four corners
    // must be existing nodes; 40 is not one.
    const Case cases[] = {
        {"local Z", {"1", "2", "3", "4", "Local", "Z", two, "-0.1"}, ""},
        {"local Y", {"1", "2", "3", "4", "Local", "Y", two, "-0.1"}, "Local area load can only be in Z direction"},
        {"global Y", {"1", "2", "3", "4", "Global", "Y", two, "-0.1"}, ""},
        {"zero", {"1", "2", "3", "4", "Global", "Y", two, "0"}, "Area load must be non-zero."},
        {"missing corner", {"1", "2", "3", "40", "Global", "Y", two, "1"}, "error finding node 40"},
        {"no distribution",
         {"1", "2", "3", "4", "Global", "Y", "Sideways", "1"},
         "Invalid input for area load in row 1, Distribution: \"Sideways\" is not an item of its list."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        kyAreaLoadTable t;
        Attach(t, m);
        t.m_pNodes = &m.nodes;
        kyScriptedDialogPort port;
        t.Open(port);
        Row(t, 1, c.row);
        EXPECT_EQ(t.OK(port), c.message.empty()) << port.LastMessage();
        if (!c.message.empty()) {
            EXPECT_EQ(port.LastMessage(), c.message);
        }
    }

    Model m;
    m.nodes[4].status = 1;
    kyAreaLoadTable t;
    Attach(t, m);
    t.m_pNodes = &m.nodes;
    t.m_bShowSelectedOnly = 1; // areas follow no selection: still editable
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    Row(t, 1, {"5", "6", "7", "8", "Global", "Z", "Centroid-based", "-2"});
    Row(t, 2, {"1", "2", "3", "4", "Local", "Z", two, "-1"});
    // Converting the current case stores the rows as OK would and sets a flag for the caller. The
    // conversion itself does not happen here, so the model still holds two area loads afterwards.
    ASSERT_TRUE(t.ConvertCurrentCase(port)) << port.LastMessage();
    EXPECT_TRUE(t.m_bConvertCurrentCase);
    EXPECT_FALSE(t.m_bConvertAllCases);
    const auto& stored = m.loads[0].areaLoads;
    ASSERT_EQ(stored.size(), 2u);
    // The row that starts at node 5 stays ahead of the one that starts at node 1, where sorting by
    // node would swap them.
    EXPECT_EQ(stored[0].node1, 5);
    EXPECT_EQ(stored[0].distribution, 5);
    EXPECT_EQ(stored[0].number, -1);
    EXPECT_EQ(stored[1].node1, 1);
}

TEST(LoadTables, LockedAreaTableDisablesTheConversions)
{
    Model m;
    kyAreaLoadTable t;
    Attach(t, m);
    t.m_pNodes = &m.nodes;
    t.m_bModelLocked = 1;
    kyScriptedDialogPort port;
    port.AddGridControls();
    // The two buttons are entered by hand, before Open, so that the port knows them when their
    // state is set and then checked.
    port.itemTexts[kyIDC_CONVERT_CURRENT] = "";
    port.itemTexts[kyIDC_CONVERT_ALL] = "";
    t.Open(port);
    EXPECT_FALSE(port.IsEnabled(kyIDC_CONVERT_CURRENT));
    EXPECT_FALSE(port.IsEnabled(kyIDC_CONVERT_ALL));
    EXPECT_TRUE(t.m_Grid.LockAll());
    // Besides the disabled button, the method itself refuses on a locked model and leaves its flag
    // unset.
    EXPECT_FALSE(t.ConvertAllCases(port));
    EXPECT_FALSE(t.m_bConvertAllCases);
}

TEST(LoadTables, ShellTableShowsItsShortCaptionAfterEveryCaseChange)
{
    Model m;
    kyShellLoadTable t;
    Attach(t, m);
    t.m_pShells = &m.shells;
    kyScriptedDialogPort port;
    t.Open(port);
    EXPECT_EQ(port.caption, "Shell4 Surface Loads");
    // Cleared so that the next check can pass only if SelectCase sets the caption again.
    port.caption.clear();
    t.SelectCase(port, 1);
    EXPECT_EQ(port.caption, "Shell4 Surface Loads");
}

// Masses are edited like nodal loads and sorted by node in the same way, but they have no cases
// and must be greater than zero.
TEST(MassTables, AdditionalMasses)
{
    Model m;
    std::vector<kyNdLoad> masses = {nodal(3, 0, 0.25), nodal(3, 4, 1.5)};
    kyNodalMassTable t;
    t.m_pNodes = &m.nodes;
    t.m_pMasses = &masses;
    const kyUnit unit = KipInch();
    t.m_pUnit = &unit;
    kyScriptedDialogPort port;
    t.Open(port);
    EXPECT_EQ(port.caption, "Additional Nodal Mass Data");
    // The header names two units, since a direction along an axis takes a mass and one about an
    // axis, such as OY, a mass moment of inertia.
    EXPECT_EQ(t.m_Grid.Text(0, 3), "Value [mass: kip-sec^2/in; mass moment of inertia: kip-sec^2-in]");
    ASSERT_EQ(t.m_Grid.Rows(), 2);
    EXPECT_EQ(t.m_Grid.Text(2, 2), "OY");
    EXPECT_EQ(t.m_Grid.Text(2, 3), "1.5");

    // The same row 3 is typed over each time. OK fails as a whole, so the two masses already there
    // are neither lost nor joined by the bad one.
    for (const char* refused : {"0", "-1"}) {
        SCOPED_TRACE(refused);
        Row(t, 3, {"5", "X", refused});
        EXPECT_FALSE(t.OK(port));
        EXPECT_EQ(port.LastMessage(), "Mass or mass moment of inertia must be greater than 0 at node 5.");
        EXPECT_EQ(masses.size(), 2u);
    }
    Row(t, 3, {"5", "Q", "1"});
    EXPECT_FALSE(t.OK(port));
    EXPECT_EQ(port.LastMessage(),
              "Invalid input for nodal mass on Node 5, Global Direction: \"Q\" is not an item of its list.");
    Row(t, 3, {"1", "Z", "2"});
    ASSERT_TRUE(t.OK(port));
    ASSERT_EQ(masses.size(), 3u);
    // Node 1 was typed last and is stored first.
    EXPECT_EQ(masses[0].number, 1);
    EXPECT_EQ(masses[1].value, 0.25); // sorted by node, the order within node 3 kept
    EXPECT_EQ(masses[2].direction, 4);
}

// Masses computed from a combination are shown but cannot be edited, so the grid is locked whether
// or not the model is. OK has another meaning here, copying them to the additional masses, and it
// is enabled only while the model is not locked.
TEST(MassTables, CalculatedMassesAreReadOnly)
{
    Model m;
    const std::vector<kyNdLoad> calculated = {nodal(2, 0, 0.5), nodal(2, 1, 0.5)};
    for (int locked : {0, 1}) {
        SCOPED_TRACE(locked);
        kyCombMassTable t;
        t.m_strCombination = "Dead+Live";
        t.m_pNodes = &m.nodes;
        t.m_pMasses = &calculated;
        t.m_bModelLocked = locked;
        const kyUnit unit = KipInch();
        t.m_pUnit = &unit;
        kyScriptedDialogPort port;
        port.AddGridControls();
        t.Open(port);
        EXPECT_EQ(port.caption, "Calculated Masses [Load Comb: Dead+Live]");
        EXPECT_EQ(port.itemTexts[kyIDC_OK], "Convert to Additional Masses");
        EXPECT_EQ(port.itemTexts[kyIDC_CANCEL], "Close");
        EXPECT_TRUE(t.m_Grid.LockAll());
        EXPECT_EQ(port.IsEnabled(kyIDC_OK), !locked);
        EXPECT_EQ(t.m_Grid.Text(2, 2), "Y");
        EXPECT_EQ(t.m_Grid.Text(0, 3), "Value [mass: kip-sec^2/in]");
        EXPECT_TRUE(port.messages.empty());
    }
}

TEST(CommentTable, TextsAreCutTo255CharactersWithOneMessage)
{
    // The last field is the alignment: 0 is left, 1 right and 2 centred. The 7 is no known code;
    // it shows as Center, and OK then stores it as 2.
    std::vector<CommentEntry> comments = {{"first", 1, 2, 3, 0}, {"second", 0, 0, 0, 1}, {"third", 0, 0, 0, 7}};
    kyCommentTable t;
    t.m_pComments = &comments;
    kyScriptedDialogPort port;
    t.Open(port);
    ASSERT_EQ(t.m_Grid.Rows(), 3);
    EXPECT_EQ(t.m_Grid.Text(1, 4), "Left");
    EXPECT_EQ(t.m_Grid.Text(2, 4), "Right");
    EXPECT_EQ(t.m_Grid.Text(3, 4), "Center"); // an unknown code shows as centred
    // A text of exactly 255 characters is at the limit and has to come through whole.
    const std::string exact(255, 'a');
    // One character past the limit, in a text of two-byte characters: cut at a character, not a byte.
    std::string longer;
    for (int i = 0; i < 256; ++i)
        longer += "\xC3\xA9";
    t.m_Grid.SetText(1, 5, exact);
    t.m_Grid.SetText(2, 5, longer);
    t.m_Grid.SetText(3, 5, longer);
    ASSERT_TRUE(t.OK(port));
    // Two rows are too long, yet the message is given once for the whole table.
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.LastMessage(), "Comment(s) having more than 255 characters will be truncated.");
    EXPECT_EQ(comments[0].text, exact);
    // 255 characters of two bytes each are 510 bytes. A limit counted in bytes would have left 255
    // and split a character.
    EXPECT_EQ(comments[1].text.size(), 510u);
    EXPECT_EQ(comments[2].alignment, 2);
    EXPECT_EQ(comments[1].alignment, 1);

    port.messages.clear();
    t.Open(port);
    t.m_Grid.SetText(2, 5, "");
    // An empty text is refused while its row is still there. To remove a comment its row has to
    // go, and a table without rows is accepted and empties the list.
    EXPECT_FALSE(t.OK(port));
    EXPECT_EQ(port.LastMessage(), "Invalid empty input for Comment on No.  2, Comment");
    t.m_Grid.SetRowCount(0); // every row cut
    ASSERT_TRUE(t.OK(port));
    EXPECT_TRUE(comments.empty());
}
