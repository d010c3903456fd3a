// The overlays of the paint pass: the caption lines of what the view shows, the contour colour bar with
// its ticks and caption, and where they sit in windows of either shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "app/shell/CMainDoc.h"
#include "app/tests/kyViewTesting.h"
#include "app/view/kyResultCaptions.h"
#include "tools/kvsConstants.h"

namespace {

// The plate of one combination result with displacements Dz of 0 to 3 at its nodes.
kyTestView plate_results(int width = 800, int height = 600)
{
    // One square shell on four nodes, with a single combination result, set up so that the legend
    // has both a caption line and a colour bar to draw. Tests then change the view settings or
    // results they are about.
    kyTestView t(width, height);
    CMainDoc& d = *t.doc;
    d.m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 1, 1), node(4, 0, 1)};
    d.m_Shell4s = {shell4(1, 1, 2, 3, 4)};
    d.m_CombResults.resize(1);
    for (int n = 1; n <= 4; ++n) {
        d.m_CombResults[0].displacements.push_back(kyResult6Val(n));
        // Node n gets n - 1, so the range is exactly 0 to 3 and the tick texts can be predicted.
        // Index 2 is Dz, the component that contour item 2 selects below.
        d.m_CombResults[0].displacements.back().values[2] = n - 1;
    }
    CViewSetting& v = t.view->m_ViewSetting;
    // Mode 0 draws contours; tests that want caption lines without the bar set 3, the "None or
    // Erase" choice.
    v.m_nContourMode = 0;
    v.m_nContourItem = 2;
    return t;
}

// Draws only the legend and returns its operations of one kind in drawing order. The reset comes
// first, so a second call never sees operations of an earlier one, and a changed setting shows up
// on the next call.
std::vector<kyDrawOp> paint_calls(kyTestView& t, kyDrawOp::Kind kind)
{
    t.sink().Reset();
    t.view->DrawResultLegend(t.sink());
    std::vector<kyDrawOp> out;
    for (const kyDrawOp& op : t.sink().m_Paint)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

std::vector<std::string> captions(kyTestView& t)
{
    std::vector<std::string> out;
    // The first value of a text operation is used as a set of bits. Caption lines carry bit 4, as
    // in 12 = 8 + 4 or 260 = 256 + 4, while the ticks carry plain 1 and are skipped.
    for (const kyDrawOp& op : paint_calls(t, kyDrawOp::Text))
        if (static_cast<int>(op.values[0]) & 4)
            out.push_back(op.text);
    return out;
}

// Finds a unit by its text, so the tests do not depend on its position in the table. The result is
// -1 when no name matches.
int unit_index(const char* name)
{
    for (int i = 0; i < kUnitCount; ++i)
        if (std::strcmp(UnitNames[i], name) == 0)
            return i;
    return -1;
}

TEST(Legend, TheBarHasOneTickMoreThanItHasBands)
{
    for (int bands : {8, 16}) {
        kyTestView t = plate_results();
        t.view->m_ViewSetting.m_nContourColors = bands;
        std::vector<kyDrawOp> ticks;
        // Ticks are told from the other texts by their first value 1 and their x of 0.04. Both are
        // compared exactly, so moving the tick column means changing this filter and the one in
        // the next test.
        for (const kyDrawOp& op : paint_calls(t, kyDrawOp::Text))
            if (op.values[0] == 1.0 && op.points[0].x == 0.04)
                ticks.push_back(op);
        // Bands lie between ticks, so 8 bands need 9 ticks and 16 need 17. This must hold before
        // front, back and the middle index are used.
        ASSERT_EQ(ticks.size(), static_cast<std::size_t>(bands + 1)) << bands;
        // From the lower bound 0 above the axis triad (130 of the 600 pixels) to the upper bound 3 at 90%.
        EXPECT_EQ(ticks.front().text, "0.000e+00");
        EXPECT_EQ(ticks.back().text, "3.000e+00");
        // Heights are fractions of the window's shorter side, here the 600 pixel height.
        EXPECT_DOUBLE_EQ(ticks.front().points[0].y, 130.0 / 600.0);
        EXPECT_DOUBLE_EQ(ticks.back().points[0].y, 0.9);
        // With an even number of bands the middle tick falls exactly halfway: index 4 of 9 or 8 of
        // 17, at (0 + 3) / 2.
        EXPECT_EQ(ticks[bands / 2].text, "1.500e+00");
        const auto textures = paint_calls(t, kyDrawOp::ContourTexture);
        ASSERT_EQ(textures.size(), 1u);
        // The texture gets one colour per band, so it must follow the same setting as the ticks.
        EXPECT_EQ(textures[0].values[0], bands);
        const auto bar = paint_calls(t, kyDrawOp::Contour);
        ASSERT_EQ(bar.size(), 1u);
        EXPECT_EQ(bar[0].values, (std::vector<double>{3, 0, 0, 0, 3, 3}));
    }
}

// The axis triad sits in the lower left, its axes and letters within 120 pixels of both edges: the lowest tick
// stays above it in every window, and a large window keeps the bar from 10% of its height.
TEST(Legend, TheLowestTickStaysClearOfTheAxisTriad)
{
    struct Case {
        int width, height;
        double bottom; // of the bar, in overlay units
    };
    // The bottom is 130 pixels over the shorter side, but at least 0.1. For 400 x 700 that is 130
    // / 400 = 0.325; for 2400 x 1800 it would be about 0.072, so the floor of 0.1 takes over.
    for (const Case& c :
         {Case{800, 600, 130.0 / 600}, Case{400, 700, 130.0 / 400}, Case{1600, 1000, 0.13}, Case{2400, 1800, 0.1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        kyTestView t = plate_results(c.width, c.height);
        // Starts at the top of the overlay, so if no tick were found the value would stay 1.0 and
        // the comparison below would fail.
        double lowest = 1.0;
        for (const kyDrawOp& op : paint_calls(t, kyDrawOp::Text))
            if (op.values[0] == 1.0 && op.points[0].x == 0.04)
                lowest = std::min(lowest, op.points[0].y);
        EXPECT_DOUBLE_EQ(lowest, c.bottom);
        // Multiplying by the shorter side turns overlay units back into pixels: 0.1 x 1800 = 180,
        // well above the triad's 120.
        EXPECT_GE(lowest * std::min(c.width, c.height), 120.0);
    }
}

// F11's colours have their key, like the contours: red fails, blue passes, in the corner nothing else uses.
TEST(Legend, TheDesignCheckColoursHaveAKey)
{
    kyTestView t = plate_results();
    t.view->m_ViewSetting.m_bUnityCheck = true;
    // Redraws on each call and keeps the texts with the key's prefix, so it can be asked again
    // after each change to the view or the results.
    const auto keyTexts = [&t] {
        std::vector<std::string> out;
        for (const kyDrawOp& op : paint_calls(t, kyDrawOp::Text))
            if (op.text.starts_with("Unity check ratio"))
                out.push_back(op.text);
        return out;
    };
    // The key needs both the setting and steel results. Here the setting is on without results;
    // the last check has results with the setting off.
    EXPECT_TRUE(keyTexts().empty()) << "no design results, no key";
    t.doc->m_SteelResults.push_back(kySteelResult(1));
    EXPECT_EQ(keyTexts(),
              (std::vector<std::string>{"Unity check ratio > 1.0 (fails)", "Unity check ratio <= 1.0 (passes)"}));
    t.view->m_ViewSetting.m_bUnityCheck = false;
    EXPECT_TRUE(keyTexts().empty());
}

TEST(Legend, TheModeCaptionGivesThePeriodAndNothingForAModeWithoutOne)
{
    struct Case {
        double eigenvalue;
        int mode;
        const char* caption;
    };
    // The eigenvalue is omega squared, so T = 2 pi / sqrt(eigenvalue). Four times 39.478 doubles
    // omega and halves T to 0.5. Zero, negative, NaN and infinite values give no usable period, so
    // no line is drawn. Modes count from 0, captions from 1.
    const Case cases[] = {
        {39.4784176, 0, "Mode-1: [T=1.0000 sec]"}, // omega = 2 pi
        {4 * 39.4784176, 1, "Mode-2: [T=0.5000 sec]"},
        {0.0, 0, nullptr},
        {-1e-6, 0, nullptr},
        {std::numeric_limits<double>::quiet_NaN(), 0, nullptr},
        {std::numeric_limits<double>::infinity(), 0, nullptr},
    };
    for (const Case& c : cases) {
        kyTestView t = plate_results();
        t.doc->m_EigenResults.resize(2);
        t.doc->m_EigenResults[c.mode].eigenvalue = c.eigenvalue;
        // The other mode gets a period of its own, 2 pi / 1 = 6.2832 s, so a caption that read the
        // wrong mode would show.
        t.doc->m_EigenResults[1 - c.mode].eigenvalue = 1.0;
        CViewSetting& v = t.view->m_ViewSetting;
        v.m_bModeShape = true;
        v.m_nMode = c.mode;
        // Contours are off, so no tick or bar caption follows and the last text drawn is the mode
        // line.
        v.m_nContourMode = 3;
        // The combination line stays in every case; only the mode line depends on the period.
        std::vector<std::string> want = {"LC 1: C1"};
        if (c.caption)
            want.push_back(c.caption);
        EXPECT_EQ(captions(t), want) << c.eigenvalue;
        if (c.caption) {
            const auto texts = paint_calls(t, kyDrawOp::Text);
            EXPECT_EQ(texts.back().values[0], 516.0); // line 3
        }
    }
}

TEST(Legend, CaptionLinesForEachResultDisplay)
{
    kyTestView t = plate_results();
    CMainDoc& d = *t.doc;
    CViewSetting& v = t.view->m_ViewSetting;
    v.m_nContourMode = 3;
    // Diagram mode 0 with a member's diagram record present gives the diagram line; its item picks
    // the wording, 4 for the minor and 9 for the major bending moment.
    d.m_CombResults[0].memberDiagrams = {kyBmVMD(1)};
    v.m_nDiagramMode = 0;
    v.m_nDiagramItem = 4;
    v.m_bUnityCheck = 1;
    EXPECT_EQ(captions(t),
              (std::vector<std::string>{"LC 1: C1", "Member y Bending Moments (Minor)", "Member Design Unity Check"}));
    const auto texts = paint_calls(t, kyDrawOp::Text);
    ASSERT_EQ(texts.size(), 3u);
    // Each line has its own bit beside the shared 4: 8 for the combination, 256 for the diagram
    // and 1024 for the unity check.
    EXPECT_EQ(texts[0].values[0], 12.0);
    EXPECT_EQ(texts[1].values[0], 260.0);
    EXPECT_EQ(texts[2].values[0], 1028.0);
    v.m_nDiagramItem = 9;
    EXPECT_EQ(captions(t)[1], "Member z Bending Moments (Major)");
    // Mode 2 erases the diagrams. With the reinforcement envelope shown instead, its caption
    // replaces the diagram line and the combination line goes too, while the unity check line
    // stays.
    v.m_nDiagramMode = 2;
    v.m_bRcEnvelopeShown = true;
    v.m_nRcEnvelopeItem = 2;
    EXPECT_EQ(captions(t), (std::vector<std::string>{"Required Flexural Reinforcement", "Member Design Unity Check"}));
}

TEST(Legend, NothingWithoutResultsOfTheShownCombination)
{
    kyTestView t = plate_results();
    // One past the results.
    t.view->m_ViewSetting.m_nComb = 1;
    t.sink().Reset();
    t.view->DrawResultLegend(t.sink());
    EXPECT_TRUE(t.sink().m_Paint.empty());
    // A combination without displacements, and no modes.
    t.view->m_ViewSetting.m_nComb = 0;
    // The result record still exists but holds nothing to show, so even the combination line is
    // left out.
    t.doc->m_CombResults[0].displacements.clear();
    t.view->DrawResultLegend(t.sink());
    EXPECT_TRUE(t.sink().m_Paint.empty());
}

TEST(Legend, PositiveOnlyWithoutAPositiveValueKeepsTheCaptionsAndDropsTheBar)
{
    kyTestView t = plate_results();
    // The values now run from 0 down to -3, so none is above zero.
    for (kyResult6Val& r : t.doc->m_CombResults[0].displacements)
        r.values[2] = -r.values[2];
    // Sign 2 is the "+ only" choice, which leaves no value to span a bar.
    t.view->m_ViewSetting.m_nContourSign = 2;
    EXPECT_EQ(captions(t), std::vector<std::string>{"LC 1: C1"});
    EXPECT_TRUE(paint_calls(t, kyDrawOp::Contour).empty());
    // Exactly one text means that the ticks and the bar's own caption went with the bar, and only
    // the combination line is left.
    EXPECT_EQ(paint_calls(t, kyDrawOp::Text).size(), 1u);
}

TEST(Legend, TheBarCaptionNamesItemUnitAndSign)
{
    // Each quantity gets a unit of a different text, so a caption that looked up the wrong kind of
    // unit would not match.
    kyUnit u;
    u.unitIndex[UC_STRESS] = unit_index("kip/in^2");
    u.unitIndex[UC_TRANSLATIONAL_DISPLACEMENT] = unit_index("mm");
    u.unitIndex[UC_SURFACE_PRESSURE] = unit_index("kN/m^2");
    u.unitIndex[UC_DIMENSION] = unit_index("in");
    u.unitIndex[UC_LENGTH] = unit_index("ft");
    u.unitIndex[UC_LINEAR_MOMENT] = unit_index("kN-m/m");
    struct Case {
        int item, surface, sign;
        const char* caption;
    };
    // Columns are item, surface and sign. Surface 0 is Top and 1 is Bottom, but only the stress
    // items print it: displacement Dz is given surface 1 and shows no suffix. The four rows go
    // through the four sign choices once.
    const Case cases[] = {
        {14, 0, 0, "Stress Sxx-Top [kip/in^2, + and -]"},
        {31, 1, 1, "Von Mises-Bottom [kip/in^2, absolute]"},
        {2, 1, 2, "Displacement Dz [mm, + only]"},
        {22, 0, 3, "Surface Spring SRz [kN/m^2, - only]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContourCaption(u, c.item, c.surface, c.sign), c.caption);
    // Reinforcement is an area per length, so its unit is put together from the dimension unit
    // squared and the length unit, in and ft. The Wood-Armer moment takes its unit whole.
    EXPECT_EQ(PlateRcCaption(u, 1, 0), "Plate Bot-Asx [in^2/ft]");
    EXPECT_EQ(PlateRcCaption(u, 0, 3), "Wood-Armer Top-Muy [kN-m/m]");
}

TEST(Legend, TheBarSitsAtTheLeftAndTheCaptionsAtTheTopRightOfEitherShape)
{
    // The overlay's point in window pixels from the lower left, by its own matrices.
    auto pixel = [](const kyOverlay& o, const kyPoint& p) {
        // The matrix is stored by columns: 0 and 5 scale x and y, 12 and 13 shift them. The result
        // runs from -1 to 1 and is then stretched over the viewport's origin and size.
        const double nx = o.projection[0] * p.x + o.projection[12];
        const double ny = o.projection[5] * p.y + o.projection[13];
        return std::pair<double, double>{o.viewport[0] + (nx + 1) / 2 * o.viewport[2],
                                         o.viewport[1] + (ny + 1) / 2 * o.viewport[3]};
    };
    struct Case {
        int w, h;
        double barLeft, barBottom, barTop; // pixels
    };
    // Both windows have a shorter side of 400 pixels, so the bar spans 40 to 360 in each. In the
    // tall window it therefore ends below the middle and is not stretched to 90% of 800.
    for (const Case c : {Case{800, 400, 0, 40, 360}, Case{400, 800, 0, 40, 360}}) {
        const kyOverlay o = LegendOverlay(c.w, c.h);
        const auto bottom = pixel(o, kyPoint(0, 0.1, 0)), top = pixel(o, kyPoint(0, 0.9, 0));
        // The tolerance of 1.5 pixels leaves room for rounding to whole pixels.
        EXPECT_NEAR(bottom.first, c.barLeft, 1.5) << c.w << " x " << c.h;
        EXPECT_NEAR(bottom.second, c.barBottom, 1.5);
        EXPECT_NEAR(top.second, c.barTop, 1.5);
        // The anchor lies 1% in from the right and the top edge.
        const auto anchor = pixel(o, o.anchor);
        EXPECT_NEAR(anchor.first, 0.99 * c.w, 1.5);
        EXPECT_NEAR(anchor.second, 0.99 * c.h, 1.5);
    }
}

TEST(Legend, PlateLegendCaptionsAndBar)
{
    kyTestView t = plate_results();
    CMainDoc& d = *t.doc;
    d.m_Unit.unitIndex[UC_DIMENSION] = unit_index("in");
    d.m_Unit.unitIndex[UC_LENGTH] = unit_index("ft");
    CViewSetting& v = t.view->m_ViewSetting;
    // The setting alone draws nothing: the records it refers to are still missing at the first
    // call.
    v.m_bPlateEnvelopeShown = true;
    v.m_nPlateResult = 1;
    t.sink().Reset();
    t.view->DrawPlateRcLegend(t.sink());
    EXPECT_TRUE(t.sink().m_Paint.empty()); // no Wood-Armer records
    d.m_WoodArmerMoments = {kyWoodArmerMoment(1)};
    d.m_PlateRcResults = {kyPlateRcResult(1)};
    // The only non-zero value, so the bar runs from 0 to 0.5 and the top tick reads 5.000e-01.
    d.m_PlateRcResults[0].As[2][0] = 0.5;
    t.view->DrawPlateRcLegend(t.sink());
    std::vector<std::string> texts;
    for (const kyDrawOp& op : t.sink().m_Paint)
        if (op.kind == kyDrawOp::Text)
            texts.push_back(op.text);
    // Checked first because the fixed indices below rely on it: text 0 is the combination, 1 to 9
    // are the ticks of eight bands and 10 is the bar's caption.
    ASSERT_EQ(texts.size(), 11u); // line 1, nine ticks, the caption
    EXPECT_EQ(texts.front(), "LC 1: C1");
    EXPECT_EQ(texts[1], "0.000e+00");
    EXPECT_EQ(texts[9], "5.000e-01");
    EXPECT_EQ(texts.back(), "Plate Bot-Asx [in^2/ft]");
}

TEST(Legend, ThePaintPassDrawsTheLegendLastWhenItIsOn)
{
    kyTestView t = plate_results();
    for (bool on : {true, false}) {
        t.view->m_ViewSetting.m_bContourLegend = on;
        t.sink().Reset();
        // Runs the whole paint pass and not just the legend, since the order among the other
        // operations is what matters here.
        t.view->Paint(t.sink());
        const auto& ops = t.sink().m_Paint;
        // The first text operation stands for the start of the legend; with the legend off there
        // must be no text at all.
        const auto caption =
            std::find_if(ops.begin(), ops.end(), [](const kyDrawOp& op) { return op.kind == kyDrawOp::Text; });
        EXPECT_EQ(caption != ops.end(), on);
        if (on) {
            EXPECT_EQ(caption->text, "LC 1: C1");
            // After every list of the model (those before the picture is kept for the highlight over it), with
            // the depth test off.
            const auto kept =
                std::find_if(ops.begin(), ops.end(), [](const kyDrawOp& op) { return op.kind == kyDrawOp::SaveFrame; });
            ASSERT_NE(kept, ops.end());
            // The legend has to be part of the picture before it is saved, or it would be missing
            // when the saved frame is put back under the highlight.
            EXPECT_LT(caption, kept);
            // Searches backwards from the save, so list calls made after it are not counted.
            const auto lastList = std::find_if(std::make_reverse_iterator(kept), ops.rend(),
                                               [](const kyDrawOp& op) { return op.kind == kyDrawOp::CallList; });
            // The base of a reverse iterator points one past the element found. Requiring it to be
            // strictly less therefore also demands at least one operation between the last list
            // and the caption.
            EXPECT_LT(lastList.base() - ops.begin(), caption - ops.begin());
        }
    }
}

} // namespace
