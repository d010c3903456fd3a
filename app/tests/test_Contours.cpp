// Shells and bricks coloured by a result of one combination: the range by sign mode, the corner values
// and labels, principal and von Mises values against closed forms, the sources of the range, the concrete
// plate contours and the members coloured by their design status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/shell/CMainDoc.h"
#include "app/tests/kyViewTesting.h"
#include "app/view/kyContourValues.h"
#include "tools/kyException.h"

namespace {

using S = DisplayListSlot;
namespace L = DisplayLayer;

// One unit square shell 1 on nodes 1-4 in the X-Y plane, one combination result holding its stress record.
kyTestView one_plate()
{
    kyTestView t;
    CMainDoc& d = *t.doc;
    d.m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 1, 1), node(4, 0, 1)};
    d.m_Shell4s = {shell4(1, 1, 2, 3, 4)};
    d.m_CombResults.resize(1);
    // A shell record has five points: index 0 is the centre and 1 to 4 are the corners, so corner
    // i of a loop from 0 is found at i + 1. Its values start at zero, and a test has to set at
    // least one to get a range that can be coloured.
    d.m_CombResults[0].shell4Stresses = {kyShellStress(1)};
    for (int n = 1; n <= 4; ++n)
        d.m_CombResults[0].displacements.push_back(kyResult6Val(n));
    CViewSetting& v = t.view->m_ViewSetting;
    // Mode 0 draws both colours and labels, so a test can look at either without setting the mode.
    v.m_nContourMode = 0;
    // This item reads plate[point][0], the component that the tests below fill in.
    v.m_nContourItem = 6; // Mxx
    return t;
}

// A unit cube brick 1 on nodes 1-8 with one stress record.
kyTestView one_brick()
{
    kyTestView t;
    CMainDoc& d = *t.doc;
    d.m_Nodes = {node(1, 0, 0, 0), node(2, 1, 0, 0), node(3, 1, 1, 0), node(4, 0, 1, 0),
                 node(5, 0, 0, 1), node(6, 1, 0, 1), node(7, 1, 1, 1), node(8, 0, 1, 1)};
    d.m_Bricks = {brick(1, {1, 2, 3, 4, 5, 6, 7, 8})};
    d.m_CombResults.resize(1);
    // The brick record has nine points, which is why the tests fill it with loops up to 9, though
    // a brick has eight corners.
    d.m_CombResults[0].brickStresses = {kyBrickStress(1)};
    for (int n = 1; n <= 8; ++n)
        d.m_CombResults[0].displacements.push_back(kyResult6Val(n));
    t.view->m_ViewSetting.m_nContourMode = 0;
    return t;
}

// A recorded contour starts with the upper and the lower end of its range; the corner values
// follow from index 2. The call must hold at least those two values.
std::vector<double> corner_values(const kyDrawOp& op)
{
    return std::vector<double>(op.values.begin() + 2, op.values.end());
}

// Keeps the order in which the labels were drawn.
std::vector<std::string> texts(const kyRecordingSink& sink, S slot)
{
    std::vector<std::string> out;
    for (const kyDrawOp& op : sink.Calls(slot, kyDrawOp::Text))
        out.push_back(op.text);
    return out;
}

// The return value says whether there is anything to colour. Where it is false the bounds are not
// compared, so the zeros in those rows carry no meaning.
TEST(Contours, TheRangeFollowsTheSignModeAndIsNeverEmpty)
{
    struct Case {
        double min, max;
        int sign;
        bool drawn;
        double lower, upper;
    };
    // For results from -5 to 3 the four sign modes give: 0 both signs as they are, 1 magnitudes
    // from 0 to 5, 2 the positive part 0 to 3, 3 the negative part -5 to 0. Mode 2 with -5 .. -1
    // and mode 3 with 1 .. 3 have nothing left to draw.
    const Case cases[] = {
        {-2, 3, 0, true, -2, 3},
        {0, 0, 0, false, 0, 0},
        {-5, 3, 1, true, 0, 5},
        {0, 0, 1, false, 0, 0},
        {-5, 3, 2, true, 0, 3},
        {-5, -1, 2, false, 0, 0},
        {-5, 3, 3, true, -5, 0},
        {1, 3, 3, false, 0, 0},
        // Too narrow to colour: opened below by 1e-5 of the upper bound.
        {100, 100.0005, 0, true, 100 - 0.001000005, 100.0005},
        {7, 7, 0, true, 7 - 7e-5, 7},
        {-4, -4, 0, true, -4 - 4e-5, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << " .. " << c.max << " sign " << c.sign);
        double lower = -1, upper = -1;
        ASSERT_EQ(ContourBounds(c.min, c.max, c.sign, lower, upper), c.drawn);
        if (c.drawn) {
            // For 100 .. 100.0005 the width 0.0005 is below 1e-5 x 100.0005 = 0.001000005, so the
            // lower end moves to 100 - 0.001000005. The step uses the magnitude of the upper
            // bound: -4 .. -4 opens to -4.00004, where a signed step would put the lower end above
            // the upper.
            EXPECT_NEAR(lower, c.lower, 1e-12);
            EXPECT_DOUBLE_EQ(upper, c.upper);
            // Strictly less: even equal results must leave a range with some width.
            EXPECT_LT(lower, upper);
        }
    }
}

// One label stands for the whole element, placed at the mean of its corners.
TEST(Contours, TheLabelValueByTheSignMode)
{
    // The last corner is lifted to z = 4, so the quadrilateral is not flat and the mean height is
    // 4 / 4 = 1.
    const kyPoint p[4] = {kyPoint(0, 0, 0), kyPoint(2, 0, 0), kyPoint(2, 2, 0), kyPoint(0, 2, 4)};
    struct Case {
        double v[4];
        int sign;
        double value;
    };
    // Mode 0 takes the value of largest magnitude with its sign, and the first corner wins a tie:
    // 3, -3 gives 3 while -3, 3 gives -3. Mode 1 gives that magnitude without the sign, mode 2 the
    // largest value and mode 3 the smallest.
    const Case cases[] = {
        {{2, -1, -3, 0}, 0, -3}, {{3, -3, 1, 0}, 0, 3}, {{-3, 3, 1, 0}, 0, -3},  {{2, -1, -3, 0}, 1, 3},
        {{0, 0, 0, 0}, 2, 0},    {{0, 4, 1, 0}, 2, 4},  {{0, -1, -3, 0}, 3, -3}, {{0, 0, 0, 0}, 3, 0},
    };
    for (const Case& c : cases) {
        kyPoint centroid;
        // Starts at a value no case expects, so a function that left it unset for all-zero corners
        // would be noticed.
        double value = 99;
        ElementCentroidAndValue(4, p, c.v, c.sign, centroid, value);
        EXPECT_EQ(value, c.value) << "sign " << c.sign;
        EXPECT_DOUBLE_EQ(centroid.x, 1.0);
        EXPECT_DOUBLE_EQ(centroid.y, 1.0);
        EXPECT_DOUBLE_EQ(centroid.z, 1.0);
    }
}

TEST(Contours, NegativeOnlyDrawsThePositiveCornersAtZeroAndLabelsTheMostNegative)
{
    kyTestView t = one_plate();
    CMainDoc& d = *t.doc;
    d.m_Unit.precision[UC_LINEAR_MOMENT] = 1; // "%.2f"
    kyShellStress& s = d.m_CombResults[0].shell4Stresses[0];
    const double corners[4] = {2, -1, -3, 0};
    for (int i = 0; i < 4; ++i)
        s.plate[i + 1][0] = corners[i];
    // The centre value counts towards the range but is not among the four corner values drawn.
    s.plate[0][0] = 1;
    t.view->m_ViewSetting.m_nContourSign = 3;
    t.view->BuildDisplayLists(L::ResultContours);
    const auto contours = t.sink().Calls(S::ResultContours, kyDrawOp::Contour);
    ASSERT_EQ(contours.size(), 1u);
    // The range of all five points (-3 .. 2) in sign mode 3 is -3 .. 0.
    EXPECT_EQ(contours[0].values[0], 0.0);
    // The upper end comes first in the recorded values, the lower end second.
    EXPECT_EQ(contours[0].values[1], -3.0);
    // The corner with 2 lies above the upper end 0 and is drawn at 0; the other three are inside
    // the range and keep their values.
    EXPECT_EQ(corner_values(contours[0]), (std::vector<double>{0, -1, -3, 0}));
    const auto labels = t.sink().Calls(S::ResultContours, kyDrawOp::Text);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "-3.00");
    EXPECT_EQ(labels[0].values[0], 18.0);
    EXPECT_DOUBLE_EQ(labels[0].points[0].x, 0.5);
    EXPECT_DOUBLE_EQ(labels[0].points[0].y, 0.5);
    // The texture is loaded with the bands of the setting and left off for the labels.
    const auto& ops = t.sink().List(S::ResultContours);
    ASSERT_EQ(t.sink().Calls(S::ResultContours, kyDrawOp::ContourTexture).size(), 1u);
    // Looks for the first call that switches the texture off; it has to come before the first
    // label, or the text would be drawn with the contour texture still on.
    const auto off = std::find_if(ops.begin(), ops.end(),
                                  [](const kyDrawOp& op) { return op.kind == kyDrawOp::Texture1D && !op.flag; });
    const auto text =
        std::find_if(ops.begin(), ops.end(), [](const kyDrawOp& op) { return op.kind == kyDrawOp::Text; });
    // Both iterators point into the same list. If the texture were never switched off, the first
    // would be the end of the list and the comparison would fail.
    EXPECT_LT(off, text);
}

// Mode 0 gives colours and labels, 1 colours alone, 2 labels alone and 3 neither. Each case builds
// a new view, so the calls of one mode are not counted in the next.
TEST(Contours, TheContourModeChoosesColoursAndLabels)
{
    struct Case {
        int mode;
        std::size_t contours, labels;
    };
    for (const Case c : {Case{0, 1, 1}, Case{1, 1, 0}, Case{2, 0, 1}, Case{3, 0, 0}}) {
        kyTestView t = one_plate();
        // One corner different from zero is enough; with all of them zero the list would stay
        // empty in every mode.
        t.doc->m_CombResults[0].shell4Stresses[0].plate[1][0] = 5;
        t.view->m_ViewSetting.m_nContourMode = c.mode;
        t.view->BuildDisplayLists(L::ResultContours);
        EXPECT_EQ(t.sink().Calls(S::ResultContours, kyDrawOp::Contour).size(), c.contours) << c.mode;
        EXPECT_EQ(t.sink().Calls(S::ResultContours, kyDrawOp::Text).size(), c.labels) << c.mode;
    }
}

TEST(Contours, AZeroRangeLeavesAnEmptyListAndSaysSo)
{
    struct Case {
        double value;
        int sign;
    };
    // The second case has a result of -2, but sign mode 2 keeps the positive part, so nothing is
    // left to colour and the message is the same as for all zeros.
    for (const Case c : {Case{0, 0}, Case{-2, 2}}) {
        kyTestView t = one_plate();
        t.doc->m_CombResults[0].shell4Stresses[0].plate[2][0] = c.value;
        t.view->m_ViewSetting.m_nContourSign = c.sign;
        t.view->BuildDisplayLists(L::ResultContours);
        // The list is still made once, with nothing in it.
        EXPECT_EQ(t.sink().Compiles(S::ResultContours), 1);
        EXPECT_TRUE(t.sink().List(S::ResultContours).empty());
        EXPECT_EQ(t.window.messages, std::vector<std::string>{"Zero range for contour"});
    }
    // A model not solved yet shows nothing and says nothing.
    kyTestView t = one_plate();
    // The combination stays in the list but has no records. That separates "not solved" from
    // "solved with zero results", which does give the message.
    t.doc->m_CombResults[0] = kyCombResult();
    t.view->BuildDisplayLists(L::ResultContours);
    EXPECT_TRUE(t.sink().List(S::ResultContours).empty());
    EXPECT_TRUE(t.window.messages.empty());
}

TEST(Contours, ElementsLeftOutAndAMissingRecord)
{
    // Two shells side by side; shell 2 inactive, frozen or not selected with "selected only".
    auto two = [] {
        kyTestView t = one_plate();
        CMainDoc& d = *t.doc;
        d.m_Nodes.push_back(node(5, 2, 0));
        d.m_Nodes.push_back(node(6, 2, 1));
        d.m_Shell4s.push_back(shell4(2, 2, 5, 6, 3));
        // Status 1 marks shell 1 as selected. Shell 2 is not, so "selected only" leaves one shell
        // drawn; status 2 in the cases below means hidden.
        d.m_Shell4s[0].status = 1;
        d.m_CombResults[0].shell4Stresses.push_back(kyShellStress(2));
        for (int n = 5; n <= 6; ++n)
            d.m_CombResults[0].displacements.push_back(kyResult6Val(n));
        // Both shells get the same value, so the range is not zero whichever of them is left out.
        for (auto& st : d.m_CombResults[0].shell4Stresses)
            st.plate[1][0] = 1;
        return t;
    };
    struct Case {
        const char* what;
        // Applied to a fresh model before the lists are built, so the cases do not affect one
        // another.
        std::function<void(kyTestView&)> change;
        std::size_t drawn;
    };
    const Case cases[] = {
        {"both", [](kyTestView&) {}, 2},
        {"inactive", [](kyTestView& t) { t.doc->m_Shell4s[1].inactive = 1; }, 1},
        {"hidden", [](kyTestView& t) { t.doc->m_Shell4s[1].status = 2; }, 1},
        {"selected only", [](kyTestView& t) { t.view->m_ViewSetting.m_bContourSelectedOnly = 1; }, 1},
        // The first shell's record is missing: the loop ends there, the list is still made.
        {"missing record",
         [](kyTestView& t) {
             // Shell 2 keeps its record and its value and is still not drawn, since the loop has
             // already ended at shell 1.
             t.doc->m_CombResults[0].shell4Stresses.erase(t.doc->m_CombResults[0].shell4Stresses.begin());
         },
         0},
    };
    for (const Case& c : cases) {
        kyTestView t = two();
        c.change(t);
        t.view->BuildDisplayLists(L::ResultContours);
        EXPECT_EQ(t.sink().Calls(S::ResultContours, kyDrawOp::Contour).size(), c.drawn) << c.what;
        EXPECT_EQ(t.sink().Calls(S::ResultContours, kyDrawOp::Text).size(), c.drawn) << c.what;
        EXPECT_EQ(t.sink().Compiles(S::ResultContours), 1) << c.what;
    }
}

TEST(Contours, ShellPrincipalValuesAndResultant)
{
    kyShellStress s(1);
    const int p = 2;
    // Mohr's circle: centre (3 + -1) / 2 = 1, radius sqrt(2^2 + 1.5^2) = 2.5.
    s.plate[p][0] = 3, s.plate[p][1] = -1, s.plate[p][2] = 1.5;
    // The two shears are combined as a resultant: sqrt(3^2 + 4^2) = 5, expected for item 25.
    s.plate[p][3] = 3, s.plate[p][4] = -4;
    // Equal membrane forces without shear shrink the circle to a point, so both principal values
    // are 10.
    s.membrane[p][0] = 10, s.membrane[p][1] = 10, s.membrane[p][2] = 0;
    // The indices are surface, point and component, with surface 0 the top and 1 the bottom.
    // Centre 6 / 2 = 3 and radius sqrt(3^2 + 4^2) = 5 give 8 and -2.
    s.stress[1][p][0] = 6, s.stress[1][p][1] = 0, s.stress[1][p][3] = 4; // bottom: S = 3 +- 5
    s.stress[0][p][0] = -7;                                              // top
    struct Case {
        int item, surface;
        double value;
    };
    // Items 23 and 24 are 1 + 2.5 and 1 - 2.5. Item 30 is 0 although item 29 is -2, so a shell's
    // third principal value is not sorted below the other two, as a brick's is. Von Mises at the
    // bottom is sqrt(6^2 + 3 x 4^2) = sqrt(84); at the top the single stress -7 gives its
    // magnitude 7.
    const Case cases[] = {
        {23, 0, 3.5}, {24, 0, -1.5},          {25, 0, 5},  {26, 0, 10}, {27, 0, 10}, {28, 1, 8}, {29, 1, -2},
        {30, 1, 0},   {31, 1, std::sqrt(84)}, {14, 0, -7}, {14, 1, 6},  {31, 0, 7},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ShellContourValue(s, p, c.item, c.surface), c.value, 1e-12) << c.item << " on " << c.surface;
}

TEST(Contours, BrickPrincipalStressesAndVonMisesAgainstClosedForms)
{
    struct Case {
        const char* state;
        double s[6]; // Sxx, Syy, Szz, Sxy, Syz, Sxz
        double s1, s2, s3, vonMises;
    };
    const double r3 = std::sqrt(3.0);
    // The principal stresses are expected in falling order, so uniaxial compression of -6 appears
    // as the third and not the first. For the turned state von Mises is sqrt((2^2 + 4^2 + 6^2) / 2
    // + 3 x 2^2) = sqrt(28 + 12) = sqrt(40).
    const Case cases[] = {
        {"uniaxial", {-6, 0, 0, 0, 0, 0}, 0, 0, -6, 6},
        {"pure shear", {0, 0, 0, 0, 0, 4}, 4, 0, -4, 4 * r3},
        {"hydrostatic", {5, 5, 5, 0, 0, 0}, 5, 5, 5, 0},
        // Principal axes turned: the in-plane pair of the X-Y block (2 +- sqrt(1 + 4)) and Szz = -3.
        {"turned", {3, 1, -3, 2, 0, 0}, 2 + std::sqrt(5.0), 2 - std::sqrt(5.0), -3, std::sqrt(40.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        kyTestView t = one_brick();
        kyBrickStress& st = t.doc->m_CombResults[0].brickStresses[0];
        // The same state at all nine points makes every corner give the same value, so this test
        // checks the formulas and not which record point belongs to which corner.
        for (int p = 0; p < 9; ++p)
            std::copy(c.s, c.s + 6, st.stress[p]);
        double v[8];
        kyPoint pts[8];
        const double expected[3] = {c.s1, c.s2, c.s3};
        // k chooses the principal stress: 0, 1 and 2 stand for S1, S2 and S3.
        for (int k = 0; k < 3; ++k) {
            BrickCornerPrincipalStresses(t.doc->m_Bricks[0], k, t.doc->m_Nodes, t.doc->m_CombResults[0], v, pts);
            for (double x : v)
                EXPECT_NEAR(x, expected[k], 1e-9) << "S" << k + 1;
        }
        BrickCornerVonMises(t.doc->m_Bricks[0], t.doc->m_Nodes, t.doc->m_CombResults[0], v, pts);
        EXPECT_NEAR(v[0], c.vonMises, 1e-9);
        // The functions also hand back the corner positions in the brick's node order; index 6 is
        // node 7 at (1, 1, 1).
        EXPECT_DOUBLE_EQ(pts[6].x, 1.0);
        EXPECT_DOUBLE_EQ(pts[6].z, 1.0);
    }
}

TEST(Contours, BricksShowOnlyTheirOwnItemsAndVonMisesIsAStress)
{
    struct Case {
        int item;
        bool drawn;
    };
    for (const Case c : {Case{8, false}, Case{0, true}, Case{16, true}, Case{31, true}}) {
        kyTestView t = one_brick();
        CMainDoc& d = *t.doc;
        // The two quantities get different numbers of decimals, so the text of a label shows which
        // format was used: von Mises has to read "4.0" and not "4.0000".
        d.m_Unit.precision[UC_STRESS] = 0;                     // "%.1f"
        d.m_Unit.precision[UC_TRANSLATIONAL_DISPLACEMENT] = 3; // "%.4f"
        // Index 6 is node 7, a single corner of the brick. It supplies both the upper end of the
        // range for item 0 and the label 0.2500.
        d.m_CombResults[0].displacements[6].values[0] = 0.25;
        for (int p = 0; p < 9; ++p)
            d.m_CombResults[0].brickStresses[0].stress[p][2] = -4;
        // A shell of the same model carries a moment, so that the range of item 8 is not zero.
        d.m_Nodes.push_back(node(9, 5, 0, 0));
        d.m_Shell4s = {shell4(1, 1, 2, 9, 9)};
        d.m_CombResults[0].shell4Stresses = {kyShellStress(1)};
        d.m_CombResults[0].shell4Stresses[0].plate[0][2] = 1;
        // The shell itself stays undrawn, so any contour counted below comes from the brick. For
        // item 8 none is expected, although the range is not zero.
        d.m_Shell4s[0].inactive = 1;
        t.view->m_ViewSetting.m_nContourItem = c.item;
        t.view->BuildDisplayLists(L::ResultContours);
        const auto contours = t.sink().Calls(S::ResultContours, kyDrawOp::Contour);
        EXPECT_EQ(contours.size(), c.drawn ? 1u : 0u) << c.item;
        const auto labels = texts(t.sink(), S::ResultContours);
        EXPECT_EQ(labels.size(), c.drawn ? 1u : 0u) << c.item;
        // The EXPECT checks above do not stop the test, so empty lists have to be passed over
        // before their first element is read.
        if (!c.drawn || labels.empty() || contours.empty())
            continue;
        EXPECT_EQ(contours[0].points.size(), 8u);
        // Uniaxial Szz = -4: von Mises 4, in the stress format like the other stresses.
        const char* want = c.item == 0 ? "0.2500" : c.item == 16 ? "-4.0" : "4.0";
        EXPECT_EQ(labels[0], want) << c.item;
    }
}

TEST(Contours, TheRangeComesFromEveryResultOfTheKind)
{
    kyTestView t = one_plate();
    CMainDoc& d = *t.doc;
    kyCombResult& r = d.m_CombResults[0];
    // For displacements the item is the index of the component, so item 1 reads values[1].
    r.displacements[2].values[1] = -0.5;
    r.displacements[3].values[1] = 0.25;
    r.shell4Stresses[0].stress[0][0][0] = 40; // top, centre
    r.shell4Stresses[0].stress[1][3][0] = -9; // bottom
    // The model has no brick 7: the range is taken from the records alone, without looking up
    // their elements. The spring record below has no element either.
    r.brickStresses = {kyBrickStress(7)};
    r.brickStresses[0].stress[8][0] = -20;
    r.shell3SpringReactions = {kyResult6Val(4)};
    r.shell3SpringReactions[0].values[2] = 6;
    struct Case {
        const char* what;
        int item, comb, surface;
        double min, max;
    };
    // Item 14 on the top runs from the brick's -20 to the shell's 40. On the bottom the shell's -9
    // lies inside -20 .. 0, and the upper end 0 comes from the components left at zero. A single
    // spring value of 6 gives 6 .. 6: zero is not added to the range. An index without a
    // combination gives 0 .. 0.
    const Case cases[] = {
        {"displacements", 1, 0, 0, -0.5, 0.25},
        {"bricks then top of shells", 14, 0, 0, -20, 40},
        {"bricks then bottom of shells", 14, 0, 1, -20, 0},
        {"three-node springs when no four-node ones", 22, 0, 0, 6, 6},
        {"no such combination", 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at 1, so the last case proves that the bounds are set to 0 and not just left
        // alone.
        double min = 1, max = 1;
        d.GetContourRange(c.item, c.comb, c.surface, min, max);
        EXPECT_EQ(min, c.min) << c.what;
        EXPECT_EQ(max, c.max) << c.what;
    }
    // A state whose von Mises stress is no number is left out of the range, not made its end.
    r.shell4Stresses[0].stress[0][2][0] = 1e200;
    // Squaring 1e200 exceeds the largest double, about 1.8e308, so this point has no finite von
    // Mises stress. The expected upper end 40 is then that of the centre, where one stress of 40
    // acts alone.
    r.shell4Stresses[0].stress[0][2][1] = -1e200;
    double low = 0, high = 0;
    d.GetContourRange(31, 0, 0, low, high);
    EXPECT_TRUE(std::isfinite(low) && std::isfinite(high)) << low << " " << high;
    EXPECT_DOUBLE_EQ(high, 40.0);
    // Four-node shell springs, when there are any, are the only source.
    r.shell4SpringReactions = {kyResult6Val(1)};
    // The three-node spring record with its 6 is still there; if it counted, the upper end would
    // be 6 and not -2.
    r.shell4SpringReactions[0].values[2] = -2;
    double min = 0, max = 0;
    d.GetContourRange(22, 0, 0, min, max);
    EXPECT_EQ(min, -2);
    EXPECT_EQ(max, -2);
}

TEST(Contours, PlateReinforcementLeavesOutAPlateWithAFailedCorner)
{
    // Two plates; the third corner of plate 2 could not be designed for the item (status bit 0).
    kyTestView t = one_plate();
    CMainDoc& d = *t.doc;
    d.m_Nodes.push_back(node(5, 2, 0));
    d.m_Nodes.push_back(node(6, 2, 1));
    d.m_Shell4s.push_back(shell4(2, 2, 5, 6, 3));
    d.m_WoodArmerMoments = {kyWoodArmerMoment(1), kyWoodArmerMoment(2)};
    d.m_PlateRcResults = {kyPlateRcResult(1), kyPlateRcResult(2)};
    for (int p = 0; p < 5; ++p) {
        // The centre gets 0.1 and the corners 0.2 to 0.5, so the expected corner i is 0.1 x (i +
        // 2).
        d.m_PlateRcResults[0].As[p][1] = 0.1 * (p + 1);
        d.m_PlateRcResults[1].As[p][1] = 2.0;
    }
    // The first index is the point, where 3 is the third corner; the second is the item, the same
    // 1 that the view shows below.
    d.m_PlateRcResults[1].status[3][1] = 1;
    CViewSetting& v = t.view->m_ViewSetting;
    v.m_bPlateEnvelopeShown = true;
    v.m_nPlateResult = 1;
    v.m_nPlateItem = 1;
    t.view->BuildDisplayLists(L::RcPlateContours);
    const auto contours = t.sink().Calls(S::RcPlateContours, kyDrawOp::Contour);
    ASSERT_EQ(contours.size(), 1u);
    const std::vector<double> corners = corner_values(contours[0]);
    ASSERT_EQ(corners.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(corners[i], 0.1 * (i + 2), 1e-12);
    // Range 0 .. 2: plate 2 has no negative value, only a failed status; 0 always lies inside.
    EXPECT_EQ(contours[0].values[0], 2.0);
    EXPECT_EQ(contours[0].values[1], 0.0);
    // The plate that is left out gets no label either.
    EXPECT_EQ(t.sink().Calls(S::RcPlateContours, kyDrawOp::Text).size(), 1u);
}

TEST(Contours, WoodArmerRangeStartsAtTheFirstCentreAndAMissingShellIsNamed)
{
    kyTestView t = one_plate();
    CMainDoc& d = *t.doc;
    d.m_WoodArmerMoments = {kyWoodArmerMoment(1)};
    for (int p = 0; p < 5; ++p)
        d.m_WoodArmerMoments[0].moment[p][0] = 10 + p;
    double min = 0, max = 0;
    d.GetPlateRcRange(0, 0, min, max);
    // The lower end is 10 and not 0. Were the range started from zero, as for the reinforcement,
    // moments of one sign would be coloured over a part of the scale that no plate reaches.
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 14);
    // With its only shell excluded from the design nothing contributes, and the range becomes 0 ..
    // 0 instead of keeping the previous one.
    d.m_Shell4s[0].rcExcluded = 1;
    d.GetPlateRcRange(0, 0, min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    // Unlike the stress range, this one looks up the shell of each record, so a record for a shell
    // that the model lacks ends in an exception naming its number.
    d.m_WoodArmerMoments.push_back(kyWoodArmerMoment(9));
    EXPECT_EQ(thrown_by([&] { d.GetPlateRcRange(0, 0, min, max); }), "error finding shell4 9");
}

// Members 1-3 of a frame with member diagrams in the first combination.
kyTestView designed_frame()
{
    kyTestView t;
    CMainDoc& d = *t.doc;
    // A portal of two columns and a beam: members 1 and 3 are upright, member 2 runs level at y =
    // 10. The tests tell the drawn segments apart by these end points.
    d.m_Nodes = {node(1, 0, 0), node(2, 0, 10), node(3, 10, 10), node(4, 10, 0)};
    d.m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4)};
    d.m_CombResults.resize(1);
    // Only member 1 has a diagram, yet member 2 is drawn too in the tests below: what counts is
    // that the first combination has any diagrams, not that each member has its own.
    d.m_CombResults[0].memberDiagrams = {kyBmVMD(1)};
    t.view->m_ViewSetting.m_bUnityCheck = 1;
    return t;
}

TEST(Contours, SteelUnityCheckColoursByTheFirstSectionsRatio)
{
    kyTestView t = designed_frame();
    CMainDoc& d = *t.doc;
    d.m_SteelResults = {kySteelResult(1), kySteelResult(2), kySteelResult(3)};
    d.m_SteelResults[0].sections.resize(2);
    d.m_SteelResults[0].sections[0].criticalRatio = 1.0;
    // The second section is far above the limit. Member 1 must still be drawn as passing, which
    // shows that the first section alone decides.
    d.m_SteelResults[0].sections[1].criticalRatio = 3.0;
    d.m_SteelResults[1].sections.resize(1);
    // Just above the limit, paired with the exact 1.0 of member 1 to fix on which side of the
    // comparison 1 falls.
    d.m_SteelResults[1].sections[0].criticalRatio = 1.01;
    // Member 3 has a result without sections: not drawn.
    t.view->BuildDisplayLists(L::UnityCheck);
    const auto segments = t.sink().Segments(S::UnityCheck);
    ASSERT_EQ(segments.size(), 2u);
    // Member 1 at a ratio of exactly 1 passes (blue); member 2 above it fails (red).
    EXPECT_EQ(segments[0].color, (std::array<double, 4>{0, 0, 1, 1}));
    // The end at y = 10 identifies the segment as member 1, and the end at x = 10 below identifies
    // the other as member 2, so the drawing order is checked as well.
    EXPECT_DOUBLE_EQ(segments[0].b.y, 10.0);
    EXPECT_EQ(segments[1].color, (std::array<double, 4>{1, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(segments[1].b.x, 10.0);
    for (const kyRecordedSegment& s : segments)
        EXPECT_EQ(s.lineWidth, 4.0);
    // Without diagrams in the first combination nothing is drawn.
    d.m_CombResults[0].memberDiagrams.clear();
    t.view->BuildDisplayLists(L::UnityCheck);
    EXPECT_TRUE(t.sink().Segments(S::UnityCheck).empty());
}

// A beam is red when either its bending or its shear status reports a section too small, a column
// when its ratio is above 1. A failure in one member must not colour the other.
TEST(Contours, ConcreteCheckColoursByBeamColumnAndShearStatus)
{
    struct Case {
        const char* what;
        int beamStatus, shearStatus;
        double columnRatio;
        bool beamRed, columnRed;
    };
    // Not every status different from zero is a failure: beam status 2 passes and 4 fails. A
    // column ratio of exactly 1.0 passes, and the last case sets bit 16 of the shear status while
    // bending is in order.
    const Case cases[] = {
        {"all pass", 2, 0, 1.0, false, false},
        {"beam section too small", 4, 0, 1.0, true, false},
        {"column over capacity", 0, 0, 1.5, false, true},
        {"shear section too small", 0, 1 << 16, 0.5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kyTestView t = designed_frame();
        CMainDoc& d = *t.doc;
        // The class makes member 2 a beam; members 1 and 3 keep the default and are treated as
        // columns.
        d.m_Members[1].rcClass = "b";
        d.m_BmRcResults = {kyBmRcResult(2)};
        d.m_BmRcResults[0].status = c.beamStatus;
        d.m_ColRcResults = {kyColRcResult(1), kyColRcResult(3)};
        d.m_ColRcResults[0].unityCheck = c.columnRatio;
        // A member needs its shear result besides its beam or column result. Member 3 has a column
        // result alone and is not drawn, which leaves two segments.
        d.m_RcShearResults = {kyRcShearResult(1), kyRcShearResult(2)}; // member 3 has no shear result
        d.m_RcShearResults[1].status = c.shearStatus;
        t.view->BuildDisplayLists(L::RcColouring);
        const auto segments = t.sink().Segments(S::RcColouring);
        ASSERT_EQ(segments.size(), 2u);
        for (const kyRecordedSegment& s : segments) {
            EXPECT_EQ(s.lineWidth, 4.0);
            const bool beam = s.b.x == 10.0; // member 2 runs from (0, 10) to (10, 10), column 1 up the Y axis
            // Red and blue are both checked, so a segment has to show exactly one of the two
            // colours at full strength.
            EXPECT_EQ(s.color[0] == 1.0, beam ? c.beamRed : c.columnRed) << (beam ? "beam" : "column");
            EXPECT_EQ(s.color[2] == 1.0, !(beam ? c.beamRed : c.columnRed));
        }
    }
}

} // namespace
