// The P-M viewer shows the curve of the face asked for with its key points named, the surface in blocks of
// one row per curve, and the sections list deletes a section together with its interaction result.
#include <gtest/gtest.h>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/results/kyRcColumnResults.h"
#include "fem/model/CkyStruct.h"

namespace {

// n curves of c points; point i of curve k has Mx = 100 k + i, My = -Mx, so that a row names its curve and
// point. P runs from -50 (pure tension) upward; the balanced point is point 2 and P = 0 is point 1.
void FillSection(CkyStruct& model, int n, int c)
{
    // Each call adds one section named C1 and one interaction result. The viewer pairs the two
    // lists by index, so they have to grow together.
    kyConcreteSection s(1);
    s.name = "C1";
    model.m_ColumnSections.push_back(s);
    P_M_Sect sect;
    for (int k = 0; k < n; ++k) {
        P_M_Int curve;
        for (int i = 0; i < c; ++i) {
            P_M p;
            p.c = 1.0 + i;
            // For five points P runs -50, 0, 50, 100, 150.
            p.P = 50.0 * (i - 1);
            p.Mx = 100.0 * k + i;
            p.My = -p.Mx;
            p.et = 0.001 * i;
            p.phi = 0.9;
            curve.points.push_back(p);
        }
        // The key points are copies of points 2 and 3, so a curve needs at least four points.
        // Changing a curve point later does not change its key point.
        curve.keyPoints[kPM_Balanced] = curve.points[2];
        curve.keyPoints[kPM_TensionControl] = curve.points[3];
        // The curves go into the surface the viewer reads; the other surfaces stay empty.
        sect.surfaces[kPM_CoarseWithKey].push_back(curve);
    }
    model.m_PMSections.push_back(sect);
}

// Opens a viewer of the given type on the model. The port must have its grid controls before the
// view opens, and the view keeps a pointer to the model, so the model has to outlive the view
// returned.
kyRcColumnResultView Open(CkyStruct& model, int type, kyScriptedDialogPort& port)
{
    port.AddGridControls();
    kyRcColumnResultView view;
    view.m_pStruct = &model;
    view.m_nResultType = type;
    view.Open(port);
    return view;
}

} // namespace

// Each face must pick the right curve from those spread evenly round the circle, also when no
// curve lies exactly on the axis asked for.
TEST(RcColumnResults, EachUniaxialTypeShowsTheCurveOfItsFace)
{
    struct Case {
        int curves, type, shown;
    };
    // Eight curves stand 45 degrees apart, so +My at 90 degrees is curve 2 and -My at 270 is curve
    // 6. Six curves stand 60 apart: 90 degrees falls between curves 1 and 2, and 270 between 4 and
    // 5, and the lower one is shown.
    const Case cases[] = {{8, kPMxPlus, 0},  {8, kPMxMinus, 4}, {8, kPMyPlus, 2},
                          {8, kPMyMinus, 6}, {6, kPMyPlus, 1},  {6, kPMyMinus, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.curves << " curves, type " << c.type);
        CkyStruct model(kyNoFileInput);
        model.m_Unit.SetEnglish();
        FillSection(model, c.curves, 5);
        kyScriptedDialogPort port;
        kyRcColumnResultView view = Open(model, c.type, port);
        ASSERT_EQ(view.m_Grid.Rows(), 5) << "one row per point";
        // Relies on the order of the type values: among the types used here, those from kPMyPlus
        // on are about Y.
        const bool aboutY = c.type >= kPMyPlus;
        // The first row is the last point, pure compression.
        const double moment = (aboutY ? -1 : 1) * (100.0 * c.shown + 4);
        EXPECT_DOUBLE_EQ(std::stod(view.m_Grid.Text(1, 3)), moment);
        EXPECT_EQ(view.m_Grid.Column(3).header, aboutY ? "phi * Mny [kip-ft]" : "phi * Mnx [kip-ft]");
        EXPECT_FALSE(port.IsEnabled(kyIDC_OK)) << "a viewer has nothing to accept";
    }
}

// Follows one curve row by row for the names, the eccentricity and the colours, then repeats the
// naming for an older code edition.
TEST(RcColumnResults, KeyPointsAreNamedAndTheEccentricityIsMOverP)
{
    CkyStruct model(kyNoFileInput);
    model.m_Unit.SetEnglish();
    FillSection(model, 8, 5);
    kyScriptedDialogPort port;
    kyRcColumnResultView view = Open(model, kPMxPlus, port);
    EXPECT_EQ(port.caption, "P-Mx(+), Compression on Top");
    const kyGridModel& g = view.m_Grid;
    // Rows 1..5 are points 4..0.
    EXPECT_EQ(g.Text(1, 1), "[Pure Compression]");
    // rfind with position 0 finds the text only at the start of the string, so this checks the
    // prefix and leaves free the value that follows it.
    EXPECT_EQ(g.Text(2, 1).rfind("[Tension-Controlled] ", 0), 0u) << g.Text(2, 1);
    EXPECT_EQ(g.Text(3, 1).rfind("[Balanced] ", 0), 0u) << g.Text(3, 1);
    EXPECT_EQ(g.Text(4, 1).rfind("[Pure Bending] ", 0), 0u) << g.Text(4, 1);
    // At P = 0 the division M / P has no finite value, and the cell says so in words.
    EXPECT_EQ(g.Text(4, 4), "Infinity");
    EXPECT_EQ(g.Text(5, 1), "[Pure Tension]");
    EXPECT_EQ(g.CellAt(3, 1)->foreground, 0x0000FFu) << "named points are red";
    // Only the cell with the name is coloured; the next cell in the row keeps the default.
    EXPECT_EQ(g.CellAt(3, 2)->foreground, kNoColor);
    // Point 3: M 3 kip-ft over P 100 kip is 0.36 in.
    EXPECT_NEAR(std::stod(g.Text(2, 4)), 3.0 * 12 / 100, 0.005);
    EXPECT_EQ(g.Text(2, 5), "0.00300");
    EXPECT_EQ(g.Text(2, 6), "0.900");

    // A 318-99 model names no tension-controlled point; a balanced point stays named at the curve's end.
    model.m_nAciEdition = 0;
    // The balanced point now equals the last point, the one otherwise called pure compression. The
    // name Balanced must win there.
    for (P_M_Int& curve : model.m_PMSections[0].surfaces[kPM_CoarseWithKey])
        curve.keyPoints[kPM_Balanced] = curve.points[4];
    kyRcColumnResultView old = Open(model, kPMxPlus, port);
    EXPECT_EQ(old.m_Grid.Text(1, 1).rfind("[Balanced] ", 0), 0u) << old.m_Grid.Text(1, 1);
    // Row 2 is still point 3, named tension-controlled above; with the edition changed it must
    // carry no such name.
    EXPECT_EQ(old.m_Grid.Text(2, 1).find("Tension"), std::string::npos) << old.m_Grid.Text(2, 1);
}

// In metric units M / P comes out in metres while the column is in millimetres, so the factor of
// 1000 must be applied.
TEST(RcColumnResults, EccentricityIsInTheModelsDimensionUnit)
{
    CkyStruct model(kyNoFileInput);
    model.m_Unit.SetMetric(); // kN, kN-m, mm
    FillSection(model, 4, 5);
    model.m_PMSections[0].surfaces[kPM_CoarseWithKey][0].points[3].Mx = 100.0; // kN-m, at P = 100 kN
    kyScriptedDialogPort port;
    kyRcColumnResultView view = Open(model, kPMxPlus, port);
    EXPECT_NEAR(std::stod(view.m_Grid.Text(2, 4)), 1000.0, 0.01) << "1 m";
    EXPECT_EQ(view.m_Grid.Column(4).header, "Eccentricity [mm]");
}

// Here a block holds one load level with every curve, unlike the uniaxial table that follows a
// single curve.
TEST(RcColumnResults, TheSurfaceListsEveryCurveAtEachLevelWithABlankRowBetween)
{
    CkyStruct model(kyNoFileInput);
    const int n = 8, c = 5;
    FillSection(model, n, c);
    kyScriptedDialogPort port;
    kyRcColumnResultView view = Open(model, kPMxMy, port);
    const kyGridModel& g = view.m_Grid;
    // Eight curves and a blank make nine rows, times the four levels left without pure
    // compression: 36 rows. The last block ends with a blank row too.
    ASSERT_EQ(g.Rows(), (n + 1) * (c - 1));
    for (int row = n + 1; row <= g.Rows(); row += n + 1)
        EXPECT_EQ(g.Text(row, 1), "") << row;
    // The first block is point c - 2 (pure compression is left out), curves in order around the circle.
    EXPECT_DOUBLE_EQ(std::stod(g.Text(3, 2)), 100.0 * 2 + (c - 2));
    // Curve 2 of 8 stands at 2 x 360 / 8 degrees.
    EXPECT_EQ(g.Text(3, 6), "90.0");
    // Row 10 is the first row after the blank: curve 0 at point 2, with Mx 2.
    EXPECT_DOUBLE_EQ(std::stod(g.Text(n + 2, 2)), c - 3.0) << "next block, next point down";
    EXPECT_EQ(port.caption, "P-Mx-My");
}

// The section list may be longer than the result list, and choosing a section without a result
// must empty the grid rather than keep the previous curve.
TEST(RcColumnResults, ASectionWithoutResultsShowsNothingAndTheListPicksAnother)
{
    CkyStruct model(kyNoFileInput);
    FillSection(model, 4, 5);
    model.m_ColumnSections.push_back(kyConcreteSection(2)); // no interaction result
    kyScriptedDialogPort port;
    kyRcColumnResultView view = Open(model, kPMxPlus, port);
    ASSERT_EQ(view.Describe().selector->items, (std::vector<std::string>{"1: C1", "2: Default"}));
    EXPECT_EQ(view.m_Grid.Rows(), 5);
    EXPECT_EQ(view.ChooseSection(port, 1), 1);
    EXPECT_EQ(view.m_Grid.Rows(), 0);
    // The missing result is no error to the user: the grid is empty and no message appears.
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(view.Describe().printTitle, "2: Default");
}

// Checks the texts made for a rectangle, a circle and an untouched section, and for an index past
// the list.
TEST(RcColumnResults, TheSectionsListShowsTheFocusedSection)
{
    kyUnit unit;
    unit.SetEnglish();
    kyBarDatabase bars{"US", {{3, 0.375, 0.11}, {8, 1.0, 0.79}}};
    std::vector<kyConcreteSection> sections(3);
    sections[0].name = "R12";
    // barSize is a position in the database and not a bar number: 1 selects the second entry,
    // which is #8.
    sections[0].width = 12, sections[0].height = 12, sections[0].barSize = 1;
    // The four counts are two equal pairs, shown as 3 for top and bottom and 2 for left and right.
    sections[0].barCount = {3, 3, 2, 2};
    // The ratio is a percentage: 1.2345678 / 144 = 0.857 %, shown as 0.86.
    sections[0].steelArea = 1.2345678, sections[0].grossArea = 144;
    sections[1].shape = kRcCircle;
    // The database holds two bars, so position 5 must read as no bar and not be looked up.
    sections[1].barSize = 5; // the database has changed since the design
    kyRcSectionsView view;
    view.m_pUnit = &unit;
    view.m_pBarDatabase = &bars;
    view.m_pSections = &sections;
    const auto f = view.FieldsOf(0);
    EXPECT_EQ(f.As, "1.235");
    EXPECT_EQ(f.Ag, "144");
    EXPECT_EQ(f.ratio, "0.86");
    EXPECT_EQ(f.barSize, "#8");
    EXPECT_EQ(f.topBottomBars, "3");
    EXPECT_EQ(f.leftRightBars, "2");
    EXPECT_FALSE(f.round);
    EXPECT_EQ(f.widthLabel, "Width (b):");
    const auto round = view.FieldsOf(1);
    EXPECT_TRUE(round.round);
    EXPECT_EQ(round.widthLabel, "Diameter:");
    EXPECT_EQ(round.barsLabel, "Total bars:");
    EXPECT_EQ(round.barSize, "(none)");
    EXPECT_EQ(view.FieldsOf(2).barSize, "(none)") << "no bar at all";
    EXPECT_EQ(view.FieldsOf(7).As, "") << "out of range";
    EXPECT_EQ(view.Items()[0].number, "1");
    EXPECT_EQ(view.Items()[0].label, "R12");
    EXPECT_EQ(view.AreaUnit(), "in^2");
}

// Sections and results are paired by position, so removing from one list only would give the
// survivors another section's curves.
TEST(RcColumnResults, DeletingSectionsTakesTheirInteractionResultsWithThem)
{
    CkyStruct model(kyNoFileInput);
    for (int i = 0; i < 3; ++i) {
        FillSection(model, 4, 5);
        // FillSection names every section C1; the names are made distinct so that the survivor can
        // be recognised.
        model.m_ColumnSections.back().name = "C" + std::to_string(i + 1);
        // Marks each result with its section's index, so that the 1 found at the end proves it
        // belongs to C2.
        model.m_PMSections.back().surfaces[kPM_CoarseWithKey][0].points[0].Mx = i;
    }
    kyRcSectionsView view;
    view.m_pSections = &model.m_ColumnSections;
    view.m_pPMSections = &model.m_PMSections;
    // An empty selection deletes nothing and reports false.
    EXPECT_FALSE(view.Delete({}));
    // The indices refer to the list as it stood before the call: after section 0 is gone, 2 must
    // still mean C3.
    ASSERT_TRUE(view.Delete({0, 2}));
    ASSERT_EQ(model.m_ColumnSections.size(), 1u);
    EXPECT_EQ(model.m_ColumnSections[0].name, "C2");
    ASSERT_EQ(model.m_PMSections.size(), 1u);
    EXPECT_EQ(model.m_PMSections[0].surfaces[kPM_CoarseWithKey][0].points[0].Mx, 1.0) << "C2's own curves";
}
