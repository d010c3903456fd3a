// The content of the shell, brick and concrete design result tables: rows, headers, values and red cells.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/core/results/kyResultTables.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyDesignModels.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"

namespace {

// Calls the table functions directly on hand-filled shell, brick and concrete results and checks
// row counts, texts, numbers and colours. Numeric checks read the printed cell back as a number,
// so they see the rounding of the table's format. The shell tests start from two adjoining shells
// with one combination, the concrete tests from a ready portal model to which they add result
// records. Rows and columns count from one, headers and the indexes in the result records from
// zero.
double value(const kyResultTable& t, int row, int col)
{
    const std::string& s = t.Text(row, col);
    EXPECT_FALSE(s.empty()) << "row " << row << " col " << col;
    // std::stod throws on an empty string. NAN makes the caller's comparison fail as well and lets
    // the test go on to its other checks.
    return s.empty() ? NAN : std::stod(s);
}

// Shells 1 and 2 on nodes 1-4 and 2-5-6-3, one combination whose results the test fills.
std::unique_ptr<kyDesignModel> two_shells()
{
    auto m = std::make_unique<kyDesignModel>();
    ClearLinksAndElements(*m);
    m->m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 1, 1), node(4, 0, 1), node(5, 2, 0), node(6, 2, 1)};
    m->m_Shell4s = {shell4(1, 1, 2, 3, 4), shell4(2, 2, 5, 6, 3)};
    SetOneCase(*m);
    m->m_CombResults[0].shell4Stresses = {kyShellStress(), kyShellStress()};
    // The records are made without a number, so they are given those of shells 1 and 2 by hand.
    m->m_CombResults[0].shell4Stresses[0].number = 1;
    m->m_CombResults[0].shell4Stresses[1].number = 2;
    return m;
}

TEST(ShellResultTables, PointRowsFollowTheStressLocationAndTheSelection)
{
    struct Case {
        int location;
        bool onlySelected;
        int rows;
        std::vector<std::string> column2; // of the first shell, and its blank row
    };
    // A shell takes one row for each point and a blank row. With two shells that is 2 x (1 + 1) =
    // 4 at the centre, 2 x (4 + 1) = 10 at the nodes and 2 x (5 + 1) = 12 for both. No shell is
    // selected, so the last case has no rows.
    const Case cases[] = {
        {0, false, 4, {"Center", ""}},
        {1, false, 10, {"1", "2", "3", "4", ""}},
        {2, false, 12, {"Center", "1", "2", "3", "4", ""}},
        {2, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        auto m = two_shells();
        m->m_nStressLocation = c.location;
        m->m_bShowSelected = c.onlySelected;
        const kyResultTable t = Shell4_ForceMoments(*m, 0);
        ASSERT_TRUE(t.built);
        EXPECT_EQ(t.rows, c.rows);
        for (std::size_t i = 0; i < c.column2.size(); ++i)
            EXPECT_EQ(t.Text(static_cast<int>(i) + 1, 2), c.column2[i]);
        if (c.rows > 0) {
            EXPECT_EQ(t.Text(1, 1), "1");
            // The second shell starts right after the first one's blank row.
            EXPECT_EQ(t.Text(static_cast<int>(c.column2.size()) + 1, 1), "2");
        }
    }
    auto m = two_shells();
    // Index 1 is shell 2, whose nodes are 2, 5, 6 and 3; its fourth row therefore names node 3.
    m->m_Shell4s[1].status = 1;
    m->m_bShowSelected = 1;
    const kyResultTable t = Shell4_Nodal_Resultants(*m, 0);
    EXPECT_EQ(t.rows, 5); // four nodes and a blank row, whatever the stress location
    EXPECT_EQ(t.Text(1, 1), "2");
    EXPECT_EQ(t.Text(4, 2), "3");
    EXPECT_EQ(t.headers[2], "Fx [lb]");
}

TEST(ShellResultTables, PrincipalForcesAndMoments)
{
    struct Case {
        double Fxy, Mxy;
        const char* angle;
    };
    // With no normal forces, pure shear Fxy = 4 gives principal values 4 and -4 at half of
    // atan2(8, 0), 45 degrees. Changing the sign of the shear turns the angle to -45 and leaves
    // the principal values as they are.
    for (const Case& c : {Case{4.0, 5.0, "45.000"}, Case{-4.0, -5.0, "-45.000"}}) {
        auto m = two_shells();
        kyShellStress& s = m->m_CombResults[0].shell4Stresses[0];
        s.membrane[0][2] = c.Fxy;
        s.plate[0][2] = c.Mxy;
        // The transverse shears combine as a vector: sqrt(9 + 16) = 5, at 53.130 degrees.
        s.plate[0][3] = 3.0; // Vxx, Vyy: 5 at atan2(4, 3)
        s.plate[0][4] = 4.0;
        const kyResultTable t = Shell4_Principal_ForceMoments(*m, 0);
        ASSERT_TRUE(t.built);
        EXPECT_DOUBLE_EQ(value(t, 1, 3), std::fabs(c.Fxy));
        EXPECT_DOUBLE_EQ(value(t, 1, 4), -std::fabs(c.Fxy));
        EXPECT_EQ(t.Text(1, 5), c.angle);
        EXPECT_DOUBLE_EQ(value(t, 1, 6), std::fabs(c.Mxy));
        EXPECT_DOUBLE_EQ(value(t, 1, 7), -std::fabs(c.Mxy));
        EXPECT_EQ(t.Text(1, 8), c.angle);
        EXPECT_DOUBLE_EQ(value(t, 1, 9), 5.0);
        EXPECT_EQ(t.Text(1, 10), "53.130");
    }
}

TEST(ShellResultTables, PrincipalStressesOfBothFacesAndTheSpectrumRefusal)
{
    auto m = two_shells();
    kyShellStress& s = m->m_CombResults[0].shell4Stresses[0];
    // The indexes are face, point and component: face 0 is the top, point 0 the centre, and
    // component 3 the in-plane shear.
    s.stress[0][0][3] = 6.0; // top: pure shear 6
    s.stress[1][0][0] = 2.0; // bottom: equal normal stresses 2
    s.stress[1][0][1] = 2.0;
    const kyResultTable t = Shell4_Principal_Stresses(*m, 0);
    ASSERT_TRUE(t.built);
    EXPECT_DOUBLE_EQ(value(t, 1, 3), 6.0);
    EXPECT_DOUBLE_EQ(value(t, 1, 4), -6.0);
    // Von Mises for pure shear is sqrt(3) times the shear, about 10.392. The tolerance covers the
    // rounding of the printed cell.
    EXPECT_NEAR(value(t, 1, 5), 6.0 * std::sqrt(3.0), 0.01);
    EXPECT_DOUBLE_EQ(value(t, 1, 6), 2.0);
    EXPECT_DOUBLE_EQ(value(t, 1, 7), 2.0);
    EXPECT_DOUBLE_EQ(value(t, 1, 8), 2.0); // equal principal stresses: |s|

    // The refusals report through the host, so one that records must be in place before the tables
    // are asked for.
    kyRecordingHost host;
    kyScopedHost scoped(host);
    // A response spectrum factor other than zero is what makes the combination unfit for principal
    // values. Both tables then come back unbuilt, with one message each.
    m->m_LoadCombs[0].responseSpectrumFactor = 1.0;
    EXPECT_FALSE(Shell4_Principal_Stresses(*m, 0).built);
    EXPECT_FALSE(Shell4_Principal_ForceMoments(*m, 0).built);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "Principal stresses are not available to load combination that contains "
                                     "response spectrum analysis results.");
    EXPECT_TRUE(Shell4_Stresses(*m, 0, 0).built); // the stresses themselves are shown
}

TEST(ShellResultTables, WoodArmerCombinationsCountFromOne)
{
    auto m = two_shells();
    kyWoodArmerMoment w(1);
    // Index 2 is the third of four moments. The moments fill columns 3 to 6 and their combinations
    // columns 7 to 10, so this one is read at column 5 and its combination at column 9.
    w.moment[0][2] = -3.5;
    w.comb[0][2] = 0;
    w.comb[0][3] = 4;
    m->m_WoodArmerMoments = {w};
    const kyResultTable t = Shell4_WoodArmerMoments(*m);
    // Shell 2 has no Wood-Armer record but still takes up its rows. They stay blank, as the check
    // of row 3 shows.
    EXPECT_EQ(t.rows, 4); // rows of the model's shells
    EXPECT_DOUBLE_EQ(value(t, 1, 5), -3.5);
    EXPECT_EQ(t.Text(1, 9), "1");
    EXPECT_EQ(t.Text(1, 10), "5");
    EXPECT_TRUE(t.Text(3, 1).empty());
}

TEST(BrickResultTables, PrincipalStressesWithDirections)
{
    auto m = std::make_unique<kyDesignModel>();
    ClearLinksAndElements(*m);
    m->m_Bricks = {brick(1, {1, 2, 3, 4, 5, 6, 7, 8})};
    SetOneCase(*m);
    m->m_nStressLocation = 2; // the centre and the eight nodes
    kyBrickStress s(1);
    // The first three components are the normal stresses in x, y and z; the shears follow.
    const double normal[6] = {1, 3, 2, 0, 0, 0};
    const double equal[6] = {4, 4, 4, 0, 0, 0};
    const double shear[6] = {0, 0, 0, 2, 0, 0};
    for (int i = 0; i < 6; ++i) {
        s.stress[0][i] = normal[i];
        s.stress[1][i] = equal[i];
        s.stress[2][i] = shear[i];
    }
    m->m_CombResults[0].brickStresses = {s};
    const kyResultTable t = Brick_Principal_Stresses(*m, 0);
    ASSERT_TRUE(t.built);
    // Nine points, the centre and eight nodes, and one blank row.
    EXPECT_EQ(t.rows, 10);
    // Collects the three cells of a direction vector, starting at the given column.
    const auto texts = [&t](int row, int from) {
        return std::vector<std::string>{t.Text(row, from), t.Text(row, from + 1), t.Text(row, from + 2)};
    };
    using V = std::vector<std::string>;
    // Row 1, the centre: 1, 3, 2.
    EXPECT_DOUBLE_EQ(value(t, 1, 3), 3.0);
    EXPECT_DOUBLE_EQ(value(t, 1, 5), 1.0);
    // The largest stress, 3, acts along y, so the first direction is the y axis. Columns 10 to 12
    // hold the direction of the smallest stress, 1, which is x.
    EXPECT_EQ(texts(1, 7), (V{"0.000", "1.000", "0.000"}));
    EXPECT_EQ(texts(1, 10), (V{"1.000", "0.000", "0.000"}));
    // Row 2, node 1: equal stresses, no von Mises, the directions by the tie rule.
    EXPECT_EQ(t.Text(2, 2), "1");
    EXPECT_DOUBLE_EQ(value(t, 2, 6), 0.0);
    // With three equal stresses any direction would do, so these checks pin the choice down: z for
    // the first vector and y for the second.
    EXPECT_EQ(texts(2, 7), (V{"0.000", "0.000", "1.000"}));
    EXPECT_EQ(texts(2, 10), (V{"0.000", "1.000", "0.000"}));
    // Row 3: pure shear 2 gives 2, 0, -2 and 2 sqrt 3.
    EXPECT_DOUBLE_EQ(value(t, 3, 3), 2.0);
    EXPECT_DOUBLE_EQ(value(t, 3, 5), -2.0);
    EXPECT_NEAR(value(t, 3, 6), 2.0 * std::sqrt(3.0), 0.01);
    EXPECT_EQ(Brick_Stresses(*m, 0).headers[7], "Sxz [lb/in^2]");
}

TEST(ConcreteResultTables, BeamStationsInBlocksWithFailedStationsRed)
{
    auto m = ConcretePortal();
    kyBmRcResult a(3), b(1);
    for (double x : {0.0, 0.5, 1.0}) {
        kyBmReinf s;
        s.position = x;
        // Comparing with == is exact here, as x comes from the same literal 0.5. An area of -1
        // marks a station where the section is too small.
        s.topAs = x == 0.5 ? -1.0 : 0.2;
        s.bottomAs = 0.4;
        a.stations.push_back(s);
    }
    // The second beam takes the two stations that did not fail.
    b.stations = {a.stations[0], a.stations[2]};
    m->m_BmRcResults = {a, b};
    const kyResultTable t = Beam_Concrete_Design(*m);
    // A block is a row with the member number, a row for each station and a blank row: 1 + 3 + 1 =
    // 5 and 1 + 2 + 1 = 4. The second block thus begins at row 6, and the section name stands
    // beside the first station.
    EXPECT_EQ(t.rows, 5 + 4);
    EXPECT_EQ(t.Text(1, 1), "3");
    EXPECT_EQ(t.Text(2, 1), "Rect12x20");
    EXPECT_EQ(t.Text(6, 1), "1");
    EXPECT_EQ(t.Text(7, 1), "Rect12x12");
    EXPECT_EQ(t.Text(2, 3), "4000.0");
    // One failed area colours the station's whole row from column 2 on, while the station before
    // it stays black.
    for (int col = 2; col <= 8; ++col) {
        EXPECT_EQ(t.Color(3, col), kyResultTable::kRed) << col;
        EXPECT_EQ(t.Color(2, col), kyResultTable::kBlack) << col;
    }
    EXPECT_DOUBLE_EQ(value(t, 3, 8), -1.0);
    EXPECT_EQ(t.headers[5], "Bot-As [in^2] (-1.0 means section too small)");
}

TEST(ConcreteResultTables, ColumnUnityAboveOneIsRed)
{
    auto m = ConcretePortal();
    kyColRcResult a(1), b(2);
    // Exactly 1.0 still passes; the red colour starts above it.
    a.unityCheck = 1.0;
    b.unityCheck = 1.001;
    b.combination = 2;
    m->m_ColRcResults = {a, b};
    const kyResultTable t = Column_Concrete_Design(*m);
    EXPECT_EQ(t.rows, 2);
    EXPECT_EQ(t.Text(1, 3), "1.000");
    EXPECT_EQ(t.Color(1, 3), kyResultTable::kBlack);
    EXPECT_EQ(t.Text(2, 3), "1.001");
    EXPECT_EQ(t.Color(2, 3), kyResultTable::kRed);
    // The stored combination index 2 is shown as 3.
    EXPECT_EQ(t.Text(2, 4), "3");
}

TEST(ConcreteResultTables, ShearSpacingsSizesAndCombinations)
{
    auto m = ConcretePortal();
    m->m_BmRcCrits[0].stirrupBarIndex = 1;  // #4 stirrups for the beam
    m->m_ColRcCrits[0].stirrupBarIndex = 0; // #3 ties for the columns
    kyRcShearResult beam(3), column(1);
    kyShearReinf none, failed;
    // A combination of -1 means that none governs: the station shows a dash for it, an empty
    // spacing and no red.
    none.combination = -1;
    // A spacing of -1 marks a failed station. Unlike the empty spacing, the number is printed, and
    // columns 2 to 11 turn red.
    failed.spacing = -1.0;
    failed.position = 0.5;
    beam.stations = {none, failed};
    column.stations = {none};
    m->m_RcShearResults = {beam, column};
    const kyResultTable t = Concrete_Shear_Design(*m);
    // Member row, stations and blank row: 1 + 2 + 1 for the beam and 1 + 1 + 1 for the column. The
    // column's block starts at row 5 and its station is row 6.
    EXPECT_EQ(t.rows, 4 + 3);
    EXPECT_EQ(t.Text(2, 5), "#4");
    EXPECT_EQ(t.Text(2, 9), "");
    EXPECT_EQ(t.Color(2, 9), kyResultTable::kBlack);
    EXPECT_EQ(t.Text(2, 11), "-");
    EXPECT_DOUBLE_EQ(value(t, 3, 9), -1.0);
    for (int col = 2; col <= 11; ++col)
        EXPECT_EQ(t.Color(3, col), kyResultTable::kRed) << col;
    EXPECT_EQ(t.Text(3, 11), "1");
    EXPECT_EQ(t.Text(5, 1), "1");
    EXPECT_EQ(t.Text(6, 5), "#3");
}

TEST(ConcreteResultTables, EnvelopeShearOfTheLargerMagnitude)
{
    auto m = ConcretePortal();
    kyMaxBmVMD e(3), empty(1);
    kyMaxVMD s;
    // Equal magnitudes on purpose: on a tie the minimum is shown, -5 with its own combination,
    // index 1 printed as 2.
    s.max[1] = 5.0;
    s.min[1] = -5.0;
    s.maxComb[1] = 0;
    s.minComb[1] = 1;
    e.stations = {s};
    m->m_RcEnvelopes = {e, empty};
    const kyResultTable t = Beam_Envelop(*m);
    // The first member has one station row, which also carries its number, and a blank row. A
    // member without stations still gets one row with its number.
    EXPECT_EQ(t.rows, 2 + 1);
    EXPECT_DOUBLE_EQ(value(t, 1, 5), -5.0);
    EXPECT_EQ(t.Text(1, 8), "2");
    EXPECT_EQ(t.Text(3, 1), "1");
}

TEST(ConcreteResultTables, PlateRowsFollowOneAnotherAtTheCentreAndArePartedWithTheCorners)
{
    auto m = ConcretePortal();
    m->m_Shell4s.push_back(shell4(2, 6, 5, 3, 2));
    // Plate rows need the Wood-Armer record of the same shell as well as the design result, so
    // both lists cover both shells.
    m->m_WoodArmerMoments = {kyWoodArmerMoment(1), kyWoodArmerMoment(2)};
    m->m_PlateRcResults = {kyPlateRcResult(1), kyPlateRcResult(2)};
    struct Case {
        int location, rows;
        std::vector<std::string> column1;
    };
    // At the centre a shell has one row and no blank row, 2 in total. With the corners it has five
    // rows and a blank one, 2 x 6 = 12, and the second shell starts at row 7.
    for (const Case& c : {Case{0, 2, {"1", "2"}}, Case{2, 12, {"1", "", "", "", "", "", "2"}}}) {
        SCOPED_TRACE(c.location);
        m->m_nStressLocation = c.location;
        const kyResultTable t = Plate_Concrete_Design(*m);
        EXPECT_EQ(t.rows, c.rows);
        for (std::size_t i = 0; i < c.column1.size(); ++i)
            EXPECT_EQ(t.Text(static_cast<int>(i) + 1, 1), c.column1[i]) << "row " << i + 1;
        EXPECT_EQ(t.Text(c.location == 0 ? 2 : 7, 2), "Center") << "the second shell's first row";
    }
}

TEST(ConcreteResultTables, PlateValuesFailOnBitsZeroAndTwo)
{
    auto m = ConcretePortal();
    m->m_WoodArmerMoments = {kyWoodArmerMoment(1)};
    kyPlateRcResult p(1);
    // Status 2 has bit 1 alone and passes; 1 has bit 0, 4 has bit 2 and 5 has both, so those three
    // fail.
    const int status[4] = {2, 1, 4, 5};
    for (int i = 0; i < 4; ++i) {
        p.status[0][i] = status[i];
        // The same area is set in all four places, so the word Error must come from the status and
        // replaces a valid number.
        p.As[0][i] = 0.25;
    }
    m->m_PlateRcResults = {p};
    const kyResultTable t = Plate_Concrete_Design(*m);
    EXPECT_EQ(t.rows, 1) << "one row a shell at the centre, with no blank row after it";
    EXPECT_EQ(t.Text(1, 3), "6.00");
    EXPECT_DOUBLE_EQ(value(t, 1, 10), 0.25);
    EXPECT_EQ(t.Color(1, 10), kyResultTable::kBlack);
    for (int col = 11; col <= 13; ++col) {
        EXPECT_EQ(t.Text(1, col), "Error");
        EXPECT_EQ(t.Color(1, col), kyResultTable::kRed);
    }
    EXPECT_EQ(t.headers[9], "Bot-Asx [in^2]/in");
}

TEST(ConcreteResultTables, EmptyResultsAndMissingRecords)
{
    auto m = ConcretePortal();
    // Without result records the tables are reported as not built, and nothing is thrown.
    EXPECT_FALSE(Beam_Concrete_Design(*m).built);
    EXPECT_FALSE(Plate_Concrete_Design(*m).built);
    m->m_ColRcResults = {kyColRcResult(9)};
    // A result for a member the model lacks throws, and the message names the member.
    EXPECT_EQ(thrown_by([&] { Column_Concrete_Design(*m); }), "error finding member 9");
    m->m_PlateRcResults = {kyPlateRcResult(1)};
    // Shell 1 has a design result here but no Wood-Armer record; the table throws instead of
    // showing a row with gaps.
    EXPECT_EQ(thrown_by([&] { Plate_Concrete_Design(*m); }), "error finding kyWoodArmerMoment 1");
}

} // namespace
