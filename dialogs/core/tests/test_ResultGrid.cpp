// The result tables of nodes, supports, constraints, drifts, modes and members, and the frame around them:
// the rows shown, the formats and the numbers, from hand-filled results.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/core/kyGridModel.h"
#include "dialogs/core/results/kyFrameResultTables.h"
#include "dialogs/core/results/kyResultTableBuilder.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// A result for node n whose first components come from the list; the others keep what the
// constructor gave them. The list is not checked for length, so it must not hold more than six
// values.
kyResult6Val six(int n, std::initializer_list<double> v)
{
    kyResult6Val r(n);
    int k = 0;
    for (double x : v)
        r.values[k++] = x;
    return r;
}

// A model in default units with no supports, members, links or elements and with one load case, so
// that each test adds just the nodes and results it looks at. Their results go into the first
// entry of m_CombResults.
std::unique_ptr<CkyStruct> bare()
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_Unit = kyUnit();
    ClearLinksAndElements(*m);
    m->m_Supports.clear();
    m->m_Members.clear();
    SetOneCase(*m);
    return m;
}

} // namespace

// The sum must follow the selection, so the same model is tabulated with all, some and none of its
// nodes shown.
TEST(ResultGrid, ReactionSumAddsOnlyTheRowsShownInRed)
{
    auto m = bare();
    m->m_Nodes = {node(1, 0), node(2, 1), node(3, 2)};
    m->m_CombResults[0].reactions = {six(1, {1, 10, 0, 0, 0, 100}), six(2, {2, 20, 0, 0, 0, 200}),
                                     six(3, {4, 40, 0, 0, 0, 400})};
    struct Case {
        const char* name;
        int showSelected;
        std::vector<int> selected;
        int rows;
        const char* sumRx;
        const char* sumRoz;
    };
    // The values 1, 2 and 4 give every subset its own sum: all three make 7 and nodes 1 and 3 make
    // 5. The row count includes the Sum row, which stays even when no node is shown.
    const Case cases[] = {
        {"all shown", 0, {}, 4, "7.000", "700.000"},
        {"two of three selected", 1, {1, 3}, 3, "5.000", "500.000"},
        {"none selected keeps the sum row", 1, {}, 1, "0.000", "0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m->m_bShowSelected = c.showSelected;
        // The model is shared by the cases, so the earlier selection has to be cleared.
        for (kyNd& nd : m->m_Nodes)
            nd.status = 0;
        for (int n : c.selected)
            m->m_Nodes[static_cast<std::size_t>(n - 1)].status = 1;
        const kyResultTable t = BuildResultTable(*m, 1, 0);
        ASSERT_TRUE(t.built);
        EXPECT_EQ(t.rows, c.rows);
        EXPECT_EQ(t.Text(t.rows, 1), "Sum");
        EXPECT_EQ(t.Color(t.rows, 1), kyResultTable::kRed);
        // Only the word Sum is red, not the figures beside it.
        EXPECT_EQ(t.Color(t.rows, 2), kyResultTable::kDefaultColor);
        EXPECT_EQ(t.Text(t.rows, 2), c.sumRx);
        EXPECT_EQ(t.Text(t.rows, 7), c.sumRoz);
    }
    EXPECT_EQ(BuildResultTable(*m, 1, 0).headers[1], "Rx [lb]");
    EXPECT_EQ(BuildResultTable(*m, 1, 0).headers[6], "Roz [lb-in]");

    // A reaction on a node the model does not hold is named.
    m->m_CombResults[0].reactions.push_back(six(9, {}));
    // EXPECT_THROW checks the type only. The inner handler checks the message and throws on, so
    // that the outer check still sees the exception.
    EXPECT_THROW(
        {
            try {
                BuildResultTable(*m, 1, 0);
            } catch (const kyException& e) {
                EXPECT_EQ(e.message, "error finding node 9");
                throw;
            }
        },
        kyException);
}

// The two ends of one constraint get different number formats, chosen by each end's own direction.
TEST(ResultGrid, ConstraintForcesUseTheMomentFormatOnRotations)
{
    auto m = bare();
    m->m_Unit.precision[UC_FORCE] = 0;  // "%.1f"
    m->m_Unit.precision[UC_MOMENT] = 8; // "%.3e"
    kyMultiDofConstraintForce f(4);
    f.node1 = 1;
    f.node2 = 2;
    // Directions count from 0: 1 is the translation Y and 5 the rotation OZ.
    f.dof1 = 1;
    f.dof2 = 5;
    f.value1 = 12.34;
    f.value2 = 1234.5;
    m->m_CombResults[0].constraintForces = {f};
    m->m_bShowSelected = 1; // ignored by this table
    const kyResultTable t = BuildResultTable(*m, 51, 0);
    ASSERT_EQ(t.rows, 1);
    EXPECT_EQ(t.headers[3], "Value-1 [lb or lb-in]");
    EXPECT_EQ(t.Text(1, 1), "4");
    EXPECT_EQ(t.Text(1, 3), "Y");
    EXPECT_EQ(t.Text(1, 4), "12.3");
    EXPECT_EQ(t.Text(1, 6), "OZ");
    // 1234.5 lies exactly halfway between two results of three decimals, and the round goes to the
    // even digit, hence 1.234 and not 1.235.
    EXPECT_EQ(t.Text(1, 7), "1.234e+03");
    // The spectrum combination's own vector for code 52.
    EXPECT_FALSE(BuildResultTable(*m, 52, 0).built);
}

// The same frame in three settings must give the same ratios, so neither the axis convention nor
// the length unit may leak into them.
TEST(ResultGrid, DriftRatiosFollowTheVerticalAxisAndTheUnits)
{
    struct Case {
        const char* name;
        bool zUp;
        bool feet;
    };
    for (const Case& c : {Case{"Y up, inches", false, false}, Case{"Y up, heights in feet", false, true},
                          Case{"Z up copy", true, false}}) {
        SCOPED_TRACE(c.name);
        auto m = bare();
        // 10 ft and 120 in are the same story height.
        const double h = c.feet ? 10.0 : 120.0;
        if (c.feet)
            m->m_Unit.unitIndex[UC_LENGTH] = 1; // ft; displacements stay in inches
        m->m_bZVertical = c.zUp ? 1 : 0;
        // Node 3 sits between 1 and 2 in height but comes last: the rows go by height.
        m->m_Nodes = {c.zUp ? node(1, 0, 0, 0) : node(1, 0, 0), c.zUp ? node(2, 0, 0, 2 * h) : node(2, 0, 2 * h),
                      c.zUp ? node(3, 0, 0, h) : node(3, 0, h), node(4, 5, 5, 5)};
        // Only the first three nodes are marked for drift. Node 4 has displacements of 9 but must
        // give no row.
        for (int i = 0; i < 3; ++i)
            m->m_Nodes[static_cast<std::size_t>(i)].nodeTag = 1;
        // Sway along X and along the other horizontal axis (Z, or Y when Z is up).
        const int other = c.zUp ? 2 : 3;
        auto sway = [other](int n, double x, double s) {
            kyResult6Val r(n);
            r.values[0] = x;
            r.values[other - 1] = s;
            return r;
        };
        // By height the order is 1, 3, 2. Along X node 3 moves 0.3 in against node 1, 0.3 / 120 =
        // 0.25 %, and node 2 moves 0.6 against node 3, 0.5 %. In the other direction the steps are
        // 0.6 and -0.3, giving 0.5 % and 0.25 %, since the ratio is shown without sign.
        m->m_CombResults[0].displacements = {sway(1, 0.0, 0.0), sway(2, 0.9, 0.3), sway(3, 0.3, 0.6), sway(4, 9, 9)};
        const kyResultTable t = BuildResultTable(*m, 33, 0);
        ASSERT_EQ(t.rows, 3);
        EXPECT_EQ(t.Text(1, 1), "1");
        EXPECT_EQ(t.Text(2, 1), "3");
        EXPECT_EQ(t.Text(3, 1), "2");
        // The lowest node: only its number and displacements.
        EXPECT_EQ(t.Text(1, 2), "");
        EXPECT_EQ(t.Text(1, 5), "");
        // In the feet case the height is shown in feet, yet the drift in inches is divided by 120
        // and not by 10.
        EXPECT_EQ(t.Text(2, 2), c.feet ? "10.000" : "120.000");
        EXPECT_EQ(t.Text(2, 5), "0.250 %");
        EXPECT_EQ(t.Text(2, 8), "0.500 %");
        EXPECT_EQ(t.Text(3, 5), "0.500 %");
        EXPECT_EQ(t.Text(3, 8), "0.250 %");
        EXPECT_EQ(t.headers[5], c.zUp ? "Dy [in]" : "Dz [in]");
        EXPECT_EQ(t.headers[7], c.zUp ? "Y Drift Ratio" : "Z Drift Ratio");
        EXPECT_EQ(t.headers[1], c.feet ? "Story Height [ft]" : "Story Height [in]");
    }
}

// Drift is taken against the previous row of the table, which depends on the sorting and on which
// nodes are selected.
TEST(ResultGrid, DriftNodesAtOneHeightAndTheSelection)
{
    auto m = bare();
    m->m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 0, 100)};
    for (kyNd& nd : m->m_Nodes)
        nd.nodeTag = 1;
    m->m_CombResults[0].displacements = {six(1, {0.1}), six(2, {0.2}), six(3, {0.7})};
    kyResultTable t = BuildResultTable(*m, 33, 0);
    ASSERT_EQ(t.rows, 3);
    EXPECT_EQ(t.Text(2, 2), ""); // same height: no height, drift or ratio
    EXPECT_EQ(t.Text(2, 4), "");
    // (0.7 - 0.2) / 100.
    EXPECT_EQ(t.Text(3, 5), "0.500 %"); // against node 2, the one sorted last
    m->m_bShowSelected = 1;
    m->m_Nodes[0].status = 1;
    m->m_Nodes[2].status = 1;
    t = BuildResultTable(*m, 33, 0);
    ASSERT_EQ(t.rows, 2);
    // Node 2 is no longer in the table, so node 3 is measured against node 1: (0.7 - 0.1) / 100.
    EXPECT_EQ(t.Text(2, 5), "0.600 %");
    // No drift node selected: no table.
    m->m_Nodes[0].status = m->m_Nodes[2].status = 0;
    // Differs from the reactions, where an empty selection still gives a table with its Sum row.
    EXPECT_FALSE(BuildResultTable(*m, 33, 0).built);
}

// An eigenvalue is the square of the circular frequency, so period and frequencies exist only when
// it is above 0. The other modes keep their row and show the eigenvalue alone.
TEST(ResultGrid, ModesShowPeriodsOnlyForPositiveEigenvalues)
{
    auto m = bare();
    m->m_EigenResults.resize(4);
    // 39.4784 is (2 pi)^2, which gives 6.2832 rad/s, 1 Hz and 1 s. 1e10 gives 1e5 rad/s and a
    // period of 6.2832e-05 s.
    const double lambdas[4] = {39.4784176, 0.0, -4.0, 1.0e10};
    for (int i = 0; i < 4; ++i)
        m->m_EigenResults[static_cast<std::size_t>(i)].eigenvalue = lambdas[i];
    const kyResultTable t = BuildResultTable(*m, 20, -1); // built whatever the selection
    ASSERT_EQ(t.rows, 4);
    EXPECT_EQ(t.Text(1, 1), "1");
    EXPECT_EQ(t.Text(1, 2), "1.0000");
    EXPECT_EQ(t.Text(1, 3), "1.0000");
    EXPECT_EQ(t.Text(1, 4), "6.2832");
    EXPECT_EQ(t.Text(1, 5), "39.4784");
    for (int row : {2, 3}) {
        SCOPED_TRACE(row);
        for (int col : {2, 3, 4})
            EXPECT_EQ(t.Text(row, col), "");
        EXPECT_NE(t.Text(row, 5), "");
    }
    EXPECT_EQ(t.Text(4, 2), "6.2832e-05"); // exponent notation below 1e-4 s
    EXPECT_EQ(t.Text(4, 5), "1.0000e+10");

    const kyResultFrame f = ResultFrame(*m, 21);
    EXPECT_EQ(f.comboLabel, "Mode Shape:");
    ASSERT_EQ(f.entries.size(), 4u);
    // The list of modes follows the same rule: the period is added only where there is one.
    EXPECT_EQ(f.entries[0], "Mode-1: (Period=1 sec)");
    EXPECT_EQ(f.entries[1], "Mode-2");
    EXPECT_EQ(f.entries[2], "Mode-3");
    EXPECT_EQ(ResultCaption(*m, 21, 1), "Eigenvectors - [Mode-2]");

    // The spectrum table leaves the period blank for a negative eigenvalue but still shows the
    // participation.
    m->m_SpectrumResults.resize(1);
    m->m_SpectrumResults[0].eigenvalue = -1.0;
    m->m_SpectrumResults[0].participation[0] = 0.95;
    const kyResultTable p = BuildResultTable(*m, 34, 0);
    ASSERT_EQ(p.rows, 1);
    EXPECT_EQ(p.Text(1, 2), "");
    EXPECT_EQ(p.Text(1, 3), "0.9500");
}

// Two tables are built from the same diagrams, one with the member ends and one with every
// station. A blank row closes each member, the last one included.
TEST(ResultGrid, MemberEndsAndSegmentsWithBlankRows)
{
    auto m = bare();
    m->m_Nodes = {node(1, 0), node(2, 10), node(3, 20)};
    m->m_Members = {member(1, 1, 2), member(2, 2, 3)};
    kyBmVMD d1(1), d2(2);
    for (double x : {0.0, 0.5, 1.0}) {
        kyVMD p;
        p.position = x;
        p.Mz = 10 * x;
        p.Dy = x;
        d1.stations.push_back(p);
    }
    // Member 2 has its two ends only, so the members differ in length and the start of the second
    // block depends on the first.
    d2.stations = {d1.stations.front(), d1.stations.back()};
    m->m_CombResults[0].memberDiagrams = {d1, d2};
    kyResultTable ends = BuildResultTable(*m, 6, 0);
    ASSERT_EQ(ends.headers.size(), 8u);
    EXPECT_EQ(ends.widths[0], 11);
    // Two ends and a blank for each of two members. Row 2 reads 1.000, so the middle station of
    // member 1 was left out.
    ASSERT_EQ(ends.rows, 6);
    EXPECT_EQ(ends.Text(1, 1), "1");
    EXPECT_EQ(ends.Text(2, 2), "1.000");
    EXPECT_EQ(ends.Text(2, 8), "10.000");
    EXPECT_EQ(ends.Text(3, 2), "");
    EXPECT_EQ(ends.Text(4, 1), "2");
    EXPECT_EQ(ends.Text(5, 2), "1.000");
    const kyResultTable all = BuildResultTable(*m, 7, 0);
    ASSERT_EQ(all.headers.size(), 10u);
    EXPECT_EQ(all.widths[0], 9);
    // Member 1 takes three stations and a blank, member 2 two and a blank, which puts member 2 in
    // row 5.
    ASSERT_EQ(all.rows, 4 + 3);
    EXPECT_EQ(all.Text(2, 2), "0.500");
    EXPECT_EQ(all.Text(5, 1), "2");
    EXPECT_EQ(all.headers[8], "Dy (Major Deflection) [in]");
    m->m_bShowSelected = 1;
    const kyResultTable none = BuildResultTable(*m, 7, 0);
    // With no member selected the table exists but has no rows.
    ASSERT_TRUE(none.built);
    EXPECT_EQ(none.rows, 0);
}

// Checks the frame round the tables: the caption, the entries of the selection list and which
// controls are shown for a table code, then the transfer into the grid.
TEST(ResultGrid, FrameCaptionsAndGridOfATable)
{
    auto m = bare();
    m->m_LoadCombs[0].label = "Dead+Live";
    EXPECT_EQ(ResultCaption(*m, 0, 0), "Nodal Displacements - [Dead+Live]");
    EXPECT_EQ(ResultCaption(*m, 52, 0),
              "Multi-DOF Constraint Forces and Moments -  Response Spectrum Modal Combinations");
    // These codes have neither a caption nor a table.
    for (int code : {8, 9, 10, 11, 45}) {
        EXPECT_EQ(ResultCaption(*m, code, 0), "") << code;
        EXPECT_FALSE(BuildResultTable(*m, code, 0).built) << code;
    }
    kyResultFrame f = ResultFrame(*m, 0);
    ASSERT_EQ(f.entries.size(), 1u);
    EXPECT_EQ(f.entries[0], "1: Dead+Live");
    EXPECT_TRUE(f.showCombo && f.showSelectedOnly && !f.compact && f.followsSelection);
    f = ResultFrame(*m, 28);
    EXPECT_TRUE(!f.showCombo && !f.showSelectedOnly && f.compact);
    f = ResultFrame(*m, 41);
    EXPECT_TRUE(!f.showCombo && f.showSelectedOnly);
    EXPECT_FALSE(ResultFrame(*m, 55).followsSelection);
    // A table that follows the selection is not built without one.
    m->m_CombResults[0].displacements = {six(1, {1})};
    m->m_Nodes = {node(1, 0)};
    EXPECT_FALSE(BuildResultTable(*m, 0, -1).built);

    // Into the grid: headers, read-only cells, the red text as the grid's colour.
    m->m_CombResults[0].reactions = {six(1, {1})};
    kyGridModel grid;
    FillResultGrid(grid, BuildResultTable(*m, 1, 0));
    ASSERT_EQ(grid.Cols(), 7);
    // The one reaction and the Sum row.
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Column(2).header, "Rx [lb]");
    EXPECT_EQ(grid.Column(2).width, 13);
    EXPECT_EQ(grid.Text(2, 1), "Sum");
    // Either way of locking will do, by the cell or for the whole grid, as long as the result
    // cannot be edited.
    EXPECT_TRUE(grid.IsLocked(1, 2) || grid.LockAll());
    EXPECT_EQ(grid.CellAt(2, 1)->foreground, 0x0000FFu);
    // Filling from an empty table must clear what the grid showed before; one column remains.
    FillResultGrid(grid, kyResultTable());
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_EQ(grid.Cols(), 1);
}
