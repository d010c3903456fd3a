// Envelopes, statistics, entity information lines and the results window's logic.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "dialogs/core/results/kyEnvelopeChoice.h"
#include "dialogs/core/results/kyFrameResultTables.h"
#include "dialogs/core/results/kyResultTableBuilder.h"
#include "dialogs/core/results/kyResultsView.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace bm = batch_models;

namespace {

// Builds small models by hand, or solves one cantilever, and compares the tables, information
// lines and window state made from them with exact strings. An empty model with one load case is
// the usual start; the envelope and view tests add two nodes with results for three combinations.
// Several tests change the model in place and build again, so the order of their steps matters.
// Tables are asked for by a numeric code and a zero-based combination index, while cells read
// through Text count rows and columns from one and the headers vector counts from zero.
std::unique_ptr<CkyStruct> bare()
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_Unit = kyUnit();
    ClearLinksAndElements(*m);
    m->m_Supports.clear();
    m->m_Members.clear();
    // The statistics and node tests write m_CaseLoads[0] and expect the label L1 without making a
    // case themselves, so both must exist when this function returns.
    SetOneCase(*m);
    return m;
}

// Sets just index 0, the X component, which the tables print under Dx for displacements and Rx for
// reactions.
kyResult6Val dx(int n, double x)
{
    kyResult6Val r(n);
    r.values[0] = x;
    return r;
}

// Three combinations "Dead", "LIVE", "Wind" with the displacements and reactions of nodes 1 and 2.
std::unique_ptr<CkyStruct> three_combinations()
{
    auto m = bare();
    m->m_Nodes = {node(1, 0), node(2, 1)};
    m->m_Supports = {support(1, "111111"), support(2, "111111")};
    m->m_LoadCombs = {kyLoadComb("Dead"), kyLoadComb("LIVE"), kyLoadComb("Wind")};
    // Results are matched to m_LoadCombs by index, so there must be three records in the same
    // order as the labels.
    m->m_CombResults.assign(3, kyCombResult());
    // Node 1 ties in the first two combinations, node 2 has its extremes in different ones, and
    // Wind holds the largest magnitudes. If Wind slipped into the envelope, 9 or -9 would show up
    // at once.
    const double node1[3] = {1.0, 1.0, 9.0}, node2[3] = {-2.0, 3.0, -9.0};
    for (int c = 0; c < 3; ++c) {
        m->m_CombResults[static_cast<std::size_t>(c)].displacements = {dx(1, node1[c]), dx(2, node2[c])};
        // Reactions are the negated displacements, so the combination that gives a node's maximum
        // changes between the two tables: for node 2 it is LIVE for Dx and Dead for Rx.
        m->m_CombResults[static_cast<std::size_t>(c)].reactions = {dx(1, -node1[c]), dx(2, -node2[c])};
    }
    // The spelling differs in case from the labels above on purpose, and Wind is left out.
    m->m_EnvelopeReport.combinations = {"dead", "Live"};
    return m;
}

} // namespace

TEST(ResultEnvelopes, CombinationsAreOneBasedTiesNameTheFirstAndLabelsIgnoreCase)
{
    auto m = three_combinations();
    // The flags run parallel to m_LoadCombs, one for each combination, whether or not it is in the
    // envelope.
    EXPECT_EQ(GetEnvelopeLoadCombs(*m), (std::vector<bool>{true, true, false}));
    const kyResultTable d = BuildResultTable(*m, 55, 0);
    // Two nodes with a max and a min row each, and no blank row between the nodes.
    ASSERT_EQ(d.rows, 4);
    // Node number and max/min label, then a value and a Comb# column for each of six components: 2
    // + 6 x 2 = 14.
    ASSERT_EQ(d.headers.size(), 14u);
    EXPECT_EQ(d.headers[2], "Dx [in]");
    EXPECT_EQ(d.headers[3], "Comb#");
    // Node 1: 1.0 in both flagged combinations (Wind's 9 is not in the envelope): the first is named.
    EXPECT_EQ(d.Text(1, 1), "1");
    EXPECT_EQ(d.Text(1, 2), "max");
    EXPECT_EQ(d.Text(1, 3), "1.000e+00");
    EXPECT_EQ(d.Text(1, 4), "1");
    // The minimum follows the same tie rule as the maximum: 1.0 in both combinations names
    // combination 1.
    EXPECT_EQ(d.Text(2, 2), "min");
    EXPECT_EQ(d.Text(2, 4), "1");
    // Node 2: the largest in LIVE (2), the smallest in Dead (1).
    EXPECT_EQ(d.Text(3, 3), "3.000e+00");
    EXPECT_EQ(d.Text(3, 4), "2");
    EXPECT_EQ(d.Text(4, 3), "-2.000e+00");
    EXPECT_EQ(d.Text(4, 4), "1");

    const kyResultTable r = BuildResultTable(*m, 56, 0);
    ASSERT_EQ(r.rows, 4);
    EXPECT_EQ(r.headers[2], "Rx [lb]");
    EXPECT_EQ(r.Text(3, 3), "2.000"); // -(-2) of Dead
    EXPECT_EQ(r.Text(3, 4), "1");

    m->m_bShowSelected = 1;
    // Index 1 is node 2; a status of 1 marks it as selected, so two of the four rows stay.
    m->m_Nodes[1].status = 1;
    const kyResultTable s = BuildResultTable(*m, 55, 0);
    ASSERT_EQ(s.rows, 2);
    EXPECT_EQ(s.Text(1, 1), "2");
    // No flagged combination: nothing to show.
    m->m_EnvelopeReport.combinations = {"none"};
    // Node 2 is still selected here, so the table is missing because of the envelope and not
    // because of the selection.
    EXPECT_FALSE(BuildResultTable(*m, 55, 0).built);
}

TEST(ResultEnvelopes, MemberEnvelopeRowsPerStationAndABlankRow)
{
    auto m = three_combinations();
    m->m_Members = {member(1, 1, 2)};
    for (int c = 0; c < 3; ++c) {
        kyBmVMD d(1);
        for (double x : {0.0, 1.0}) {
            kyVMD p;
            p.position = x;
            // At x = 1 this gives 2, 4 and 6. With Wind's 6 left out, the maximum is 4 from LIVE
            // and the minimum 2 from Dead.
            p.Mz = (c + 1) * (x + 1);
            d.stations.push_back(p);
        }
        m->m_CombResults[static_cast<std::size_t>(c)].memberDiagrams = {d};
    }
    const kyResultTable t = BuildResultTable(*m, 57, 0);
    // Two stations with a max and a min row each, then the member's blank row: 2 x 2 + 1.
    ASSERT_EQ(t.rows, 5);
    // Member, distance and max/min label come before the six value and Comb# pairs: 3 + 6 x 2 =
    // 15. Mz is the last pair, columns 14 and 15.
    ASSERT_EQ(t.headers.size(), 15u);
    EXPECT_EQ(t.Text(1, 1), "1");
    EXPECT_EQ(t.Text(1, 2), "0.000");
    EXPECT_EQ(t.Text(1, 3), "max");
    EXPECT_EQ(t.Text(2, 3), "min");
    EXPECT_EQ(t.Text(3, 2), "1.000");
    EXPECT_EQ(t.Text(3, 14), "4.000"); // Mz of LIVE at the end, 2 x 2
    EXPECT_EQ(t.Text(3, 15), "2");
    EXPECT_EQ(t.Text(4, 15), "1");
    EXPECT_EQ(t.Text(5, 3), "");
}

TEST(ResultEnvelopes, ChoiceTicksByLabelAndRefusesAnEmptyEnvelope)
{
    std::vector<kyLoadComb> combs = {kyLoadComb("Dead"), kyLoadComb("LIVE")};
    kyEnvelopeReport report;
    report.combinations = {"live", "gone"};
    kyEnvelopeChoice c;
    c.Open(report, combs);
    // Open matches "live" to LIVE regardless of case and drops "gone", which no combination
    // carries.
    EXPECT_EQ(c.ticked, (std::vector<bool>{false, true}));
    std::string message;
    ASSERT_TRUE(c.OK(message));
    // OK stores the model's own spelling of the label, not the one the report came with.
    EXPECT_EQ(c.selection.combinations, (std::vector<std::string>{"LIVE"}));
    c.SelectAll(false);
    EXPECT_FALSE(c.OK(message));
    EXPECT_EQ(message, "Envelope must include at least one load combination.");
    // The earlier OK had stored LIVE, so a refusal also empties the selection instead of keeping
    // the last good one.
    EXPECT_TRUE(c.selection.combinations.empty());
    // The report dialog checks the charts first, and the name's length.
    EXPECT_FALSE(c.ReportOK("Env", 1, -1, 2, message));
    EXPECT_EQ(message, "Invalid diagram for chart one");
    EXPECT_FALSE(c.ReportOK("Env", 1, 0, 6, message));
    EXPECT_EQ(message, "Invalid diagram for chart two");
    // Both charts are valid now and still nothing is ticked: the length of the name is also
    // checked before the empty envelope.
    EXPECT_FALSE(c.ReportOK(std::string(81, 'n'), 1, 0, 1, message));
    EXPECT_EQ(message, "Enter no more than 80 characters.");
    c.SelectAll(true);
    // 80 characters is the longest name accepted here, one less than the name refused above.
    ASSERT_TRUE(c.ReportOK(std::string(80, 'n'), 0, 4, 1, message));
    EXPECT_EQ(c.selection.chartOne, 4);
    EXPECT_EQ(c.selection.selectedOnly, 0);
    EXPECT_EQ(c.selection.combinations.size(), 2u);
}

TEST(ResultStatistics, CountsAndTheRowsOfEveryCase)
{
    auto m = bare();
    m->m_Nodes = {node(1, 0), node(2, 1)};
    m->m_CaseLoads[0].ndLoads = {nodal(1, 0, 1.0)};
    // The statistics do not depend on a combination: they are built with index -1 here and with 0
    // further down.
    kyResultTable t = BuildResultTable(*m, 28, -1);
    // 22 general rows, 10 for the one load case and 2 for the end, a blank row and the nodal
    // masses. Row 23 is the blank row that opens the case block and row 24 its heading.
    ASSERT_EQ(t.rows, 22 + 10 + 2);
    EXPECT_EQ(t.headers, (std::vector<std::string>{"Item", "Value"}));
    EXPECT_EQ(t.widths, (std::vector<int>{47, 47}));
    EXPECT_EQ(t.Text(9, 1), "Nodes");
    EXPECT_EQ(t.Text(9, 2), "2");
    EXPECT_EQ(t.Text(11, 2), "0");
    EXPECT_EQ(t.Text(23, 1), "");
    EXPECT_EQ(t.Text(24, 1), "Loads in case - L1");
    EXPECT_EQ(t.Text(25, 2), "1");
    EXPECT_EQ(t.Text(t.rows, 1), "Additional Nodal Masses");
    // Without load cases "Load Combinations" is followed by a blank row and the last row.
    m->m_LoadCases.clear();
    // Case loads belong to the load cases by index, so both lists are emptied together. The ten
    // rows of the case go away: 34 - 10 = 24.
    m->m_CaseLoads.clear();
    t = BuildResultTable(*m, 28, 0);
    ASSERT_EQ(t.rows, 24);
    EXPECT_EQ(t.Text(22, 1), "Load Combinations");
    EXPECT_EQ(t.Text(23, 1), "");
    EXPECT_EQ(t.Text(24, 1), "Additional Nodal Masses");
}

TEST(ResultInfo, BareNodeAndItsQueryRows)
{
    auto m = bare();
    m->m_Nodes = {node(1, 1, 2, 3)};
    std::vector<std::string> lines;
    GetNodeInfo(*m, lines, 1);
    // A node without a support gets no SUPPORT section, while loads and masses keep their headings
    // and say None.
    EXPECT_EQ(lines, (std::vector<std::string>{"**COORDINATES", "  x = 1.000;  y = 2.000;  z = 3.000 (in)",
                                               "**NODAL LOADS", "  None", "**ADDITIONAL NODAL MASS", "  None"}));
    // The fourth argument is the number of the node to describe.
    const kyResultTable t = BuildResultTable(*m, 29, 0, 1);
    EXPECT_EQ(t.headers, (std::vector<std::string>{"Node 1 Information"}));
    EXPECT_EQ(t.widths, (std::vector<int>{95}));
    // GetNodeInfo returns six lines without blanks; the table adds a blank row after each of the
    // three sections, 6 + 3 = 9.
    ASSERT_EQ(t.rows, 9);
    const char* rows[9] = {"**COORDINATES",
                           "  x = 1.000;  y = 2.000;  z = 3.000 (in)",
                           "",
                           "**NODAL LOADS",
                           "  None",
                           "",
                           "**ADDITIONAL NODAL MASS",
                           "  None",
                           ""};
    for (int r = 1; r <= 9; ++r)
        EXPECT_EQ(t.Text(r, 1), rows[r - 1]) << r;
}

TEST(ResultInfo, NodeWithSupportLoadsAndMasses)
{
    auto m = bare();
    m->m_Nodes = {node(1, 0), node(2, 1)};
    // The third argument is the direction of the settlement, 1 for Y, and the fourth its size,
    // which comes out as Dy = 5.000e-01.
    m->m_Supports = {support(2, "111000", 1, 0.5)};
    // Directions count from 0: 1 prints as Y and 5 as OZ, and the rotational ones take the moment
    // unit. The load on node 1 is there to prove that it stays out of node 2's lines.
    m->m_CaseLoads[0].ndLoads = {nodal(1, 0, 5.0), nodal(2, 1, -7.0), nodal(2, 5, 3.0)};
    kyNdLoad mass = nodal(2, 3, 2.0);
    m->m_Masses = {nodal(2, 0, 1.5), mass};
    std::vector<std::string> lines;
    GetNodeInfo(*m, lines, 2);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "**COORDINATES",
                         "  x = 1.000;  y = 0.000;  z = 0.000 (in)",
                         "**SUPPORT",
                         "  Flag: 111000",
                         "  Dx = 0.000e+00;  Dy = 5.000e-01;  Dz = 0.000e+00 (in)",
                         "  Dox = 0.000;  Doy = 0.000;  Doz = 0.000 (rad)",
                         "**NODAL LOADS",
                         "*load case [L1]",
                         "  Direction = Y;  Magnitude = -7.000 (lb)",
                         "  Direction = OZ;  Magnitude = 3.000 (lb-in)",
                         "**ADDITIONAL NODAL MASS",
                         "  Direction = X;  Magnitude = 1.500 (lb-sec^2/in)",
                         "  Direction = OX;  Magnitude = 2.000 (lb-sec^2-in)",
                     }));
}

// Gives the analysis a recording host and a test folder. The host must be declared before the
// scoped object that refers to it, since members are built in this order and destroyed in reverse.
class ResultInfoSolved : public testing::Test {
protected:
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
};

// The cantilever of the batch models (L along X, P along Y at the tip, shear deformation on) under a
// point load at mid-span as well: its member lines, the end forces from statics.
TEST_F(ResultInfoSolved, LoadedSolvedMemberLines)
{
    // The host's user folder and the document's path are both pointed into the test folder before
    // the analysis starts.
    m_Host.userData = m_Folder.path();
    bm::Doc d = bm::cantilever();
    d->m_strPath = (m_Folder.path() / "cantilever").string();
    kyPtLoad pt(1);
    pt.direction = 1;
    pt.value = -200.0;
    // A fraction of the member's length, printed as 0.500 (%L), and not a length in inches.
    pt.distance = 0.5;
    d->m_CaseLoads[0].ptLoads = {pt};
    // The member's lines print the labels of these criteria, so the document needs a record of
    // both kinds with number 1.
    d->m_ColRcCrits = {kyColRcCrit(1)};
    d->m_SteelCrits = {kySteelCrit(1)};
    d->RunStaticAnalysis(false);
    ASSERT_TRUE(d->HasStaticSolution());
    std::vector<std::string> lines;
    GetBeamInfo(*d, lines, 1);
    const double P = -bm::kCantileverP, L = bm::kCantileverL;
    // Statics at the fixed end, with P = 1000 and L = 120: V = 1000 + 200 = 1200 and M = 1000 x
    // 120 + 200 x 60 = 132000, which the start line prints with a minus sign.
    const double V = P + 200.0, M = P * L + 200.0 * L / 2;
    const std::vector<std::string> expected = {
        "**Length = 120.000 (in)",
        "**NODES",
        "  Start Node = 1;  End Node = 2",
        "**PROPERTIES",
        "  Material: " + d->m_Materials[0].label,
        "  Section: " + d->m_Sections[0].label,
        "  Local Angle: 0.00 (deg)",
        "  Local x vector (1.0000, 0.0000, 0.0000)",
        "  Local y vector (0.0000, 1.0000, 0.0000)",
        "  Local z vector (0.0000, 0.0000, 1.0000)",
        "  Cracking Factor: 1.000",
        "  Nonlinearity: Linear",
        "  Self Weight: Include",
        "  Activation: Active",
        "  Member Type: Column",
        "  RC Design Criteria: " + d->m_ColRcCrits[0].label,
        "  Concrete Design Exclusion: Include",
        "  Steel Design Criteria: " + d->m_SteelCrits[0].label,
        "  Steel Design Exclusion: Include",
        "**POINT LOADS",
        "*load case [L1]",
        "  Direction = Y;  System = local",
        "  Magnitude = -200.000 (lb);  Distance = 0.500 (%L)",
        "**LINE LOADS",
        "  None",
        "**Member Thermal Loads",
        "  None",
        "**INTERNAL FORCES AND MOMENTS",
        "*Load Combination [C1]",
        kyFormat("  @Start: Fx = 0.000;  Fy = %.3f;  Fz = 0.000 (lb)", V),
        kyFormat("        Mx = 0.000;  My = 0.000;  Mz = %.3f (lb-in)", -M),
    };
    // This has to stop the test when lines are missing, because the loop reads lines[i] without a
    // bound. The exact count is checked after the loop, so that a differing line is reported
    // first.
    ASSERT_GE(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    ASSERT_EQ(lines.size(), expected.size() + 4);
    // rfind with position 0 tests for a prefix. The shear at the tip is the tip load alone, 1000,
    // as the mid-span load acts before it; the rest of these last lines is not compared.
    EXPECT_EQ(lines[expected.size()].rfind("  @End: Fx = 0.000;  Fy = 1000.000;", 0), 0u) << lines[expected.size()];
    EXPECT_EQ(lines[expected.size() + 2].rfind("  Max Mz = ", 0), 0u);
    EXPECT_EQ(lines[expected.size() + 3].rfind("  Absolute Max Dy = ", 0), 0u);
}

TEST(ResultsView, ShowSelectedWritesTheModelAndCombinationsRebuild)
{
    auto m = three_combinations();
    kyResultsView v(*m, 0);
    std::string error;
    // Code 0 is the displacement table, and a new view starts on the first combination.
    ASSERT_TRUE(v.Refresh(error));
    EXPECT_EQ(v.Caption(), "Nodal Displacements - [Dead]");
    EXPECT_EQ(v.Grid().Rows(), 2);
    ASSERT_TRUE(v.SelectCombination(2, error));
    EXPECT_EQ(v.Caption(), "Nodal Displacements - [Wind]");
    EXPECT_EQ(v.Grid().Text(1, 2), "9.000e+00");
    ASSERT_TRUE(v.SetShowSelected(true, error));
    EXPECT_EQ(m->m_bShowSelected, 1);
    // No node has its status set, so showing the selection alone leaves the grid empty.
    EXPECT_EQ(v.Grid().Rows(), 0);

    // An envelope does not follow the list.
    kyResultsView e(*m, 55);
    // The switch lives in the model and not in the view, so what v set would filter this view as
    // well.
    m->m_bShowSelected = 0;
    ASSERT_TRUE(e.Refresh(error));
    EXPECT_EQ(e.Caption(), "Nodal Displacements - Envelope");
    const int rows = e.Grid().Rows();
    m->m_EnvelopeReport.combinations.clear();
    // Built again, the table would now have no flagged combination and no rows. The unchanged row
    // count shows that choosing a combination leaves an envelope as it is.
    ASSERT_TRUE(e.SelectCombination(1, error));
    EXPECT_EQ(e.Grid().Rows(), rows);

    // A missing record is said and the grid left empty.
    m->m_CombResults[0].reactions.push_back(dx(7, 0));
    kyResultsView r(*m, 1);
    EXPECT_FALSE(r.Refresh(error));
    EXPECT_EQ(error, "error finding node 7");
    EXPECT_EQ(r.Grid().Rows(), 0);

    // Without combinations nothing is selected and a table that needs one is not built.
    m->m_LoadCombs.clear();
    kyResultsView none(*m, 0);
    EXPECT_EQ(none.Combination(), -1);
    // Refresh succeeds here although no table is built: having no combination is not an error,
    // unlike the missing node above.
    ASSERT_TRUE(none.Refresh(error));
    EXPECT_EQ(none.Caption(), "");
    EXPECT_FALSE(none.Table().built);

    EXPECT_EQ(ScaledColumnWidth(13, 2000, 1000), 26);
    // 13 x 1500 / 1000 = 19.5 is cut to 19, not rounded up. In the next check a zero base width
    // leaves the column at 13 instead of dividing by it.
    EXPECT_EQ(ScaledColumnWidth(13, 1500, 1000), 19);
    EXPECT_EQ(ScaledColumnWidth(13, 700, 0), 13);
}
