// The K calculator against the published alignment chart, and the beam steel calculators against the
// closed-form rectangular stress block, in inch and in metric models.
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/core/forms/kyRcCalculatorForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "tools/kyUnit.h"

namespace {

// Control numbers under which the forms keep their field texts. They are repeated here so that a
// test can change an input or read a result through the text map, and each must equal the number
// the form itself uses, or the test would address another entry.
enum {
    IDC_BRACED_K = 3428,
    IDC_UNBRACED_K = 3431,
    IDC_GA = 3432,
    IDC_GB = 3433,
    IDC_TOP_COVER = 3434,
    IDC_BOTTOM_COVER = 3435,
    IDC_MU = 3438,
    IDC_WEB_WIDTH = 3439,
    IDC_HEIGHT = 3450,
    IDC_AS = 3451,
    IDC_AS_PRIME = 3452,
    IDC_FLANGE_THICKNESS = 3454,
};

// Plays one press of the compute button: the form's present texts are taken, the given changes are
// laid over them, and the form computes on the mixture. Fields left out of the changes therefore
// keep the values of the input record, which is how a test with no changes runs on the defaults.
template <typename Form>
bool Compute(Form& form, kyScriptedDialogPort& port, const kyFormTexts& changes, kyFormTexts* out = nullptr)
{
    kyFormTexts texts = form.Texts();
    for (const auto& [id, text] : changes)
        texts[id] = text;
    const bool ok = form.Compute(texts, port);
    // The texts are handed back on failure too, so a test can check what the fields show after a
    // refusal.
    if (out)
        *out = texts;
    return ok;
}

// Singly reinforced As of a rectangle (in, ksi, kip-ft), phi 0.9: the stress block solved for As.
double SinglyAs(double b, double d, double fc, double fy, double Mu)
{
    // The 12 turns kip-ft into kip-in. For b 12, d 20 and Mu 100 this gives 1200 / 4320 = 0.278
    // ksi.
    const double Rn = Mu * 12 / (0.9 * b * d * d);
    // The smaller root of the stress block's quadratic, as a steel ratio times b d: with f'c 4 and
    // fy 60 the ratio is 0.004836, so As is 1.1606 in^2. It needs 2 Rn to stay within 0.85 f'c;
    // beyond that the root is of a negative number and the result is NaN.
    return 0.85 * fc / fy * (1 - std::sqrt(1 - 2 * Rn / (0.85 * fc))) * b * d;
}

} // namespace

// Both ends get the same G, so each row is one point on the chart's diagonal. The record must
// agree with the chart to half a unit of its second decimal, and the field text must show exactly
// those two decimals.
TEST(RcCalculators, KMatchesTheAlignmentChart)
{
    struct Case {
        double G, braced, sway;
    };
    // Chart values; 0 and 1000 lie outside the bisection intervals and come from the approximation.
    const Case cases[] = {
        {0.47, 0.68, 1.15}, {1.0, 0.77, 1.32}, {10.0, 0.96, 3.01}, {0.0, 0.50, 1.00}, {1000.0, 1.00, 28.30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.G);
        kyComputeKInput input;
        kyComputeKForm form(input);
        kyScriptedDialogPort port;
        // std::to_string writes six decimals, so the form is given "0.470000" and "1000.000000"
        // and must read them as plain numbers.
        const std::string g = std::to_string(c.G);
        kyFormTexts texts;
        ASSERT_TRUE(Compute(form, port, {{IDC_GA, g}, {IDC_GB, g}}, &texts));
        EXPECT_NEAR(input.kBraced, c.braced, 0.005);
        EXPECT_NEAR(input.kUnbraced, c.sway, 0.005);
        char braced[16], sway[16];
        std::snprintf(braced, sizeof braced, "%.2f", c.braced);
        std::snprintf(sway, sizeof sway, "%.2f", c.sway);
        EXPECT_EQ(texts.at(IDC_BRACED_K), braced);
        EXPECT_EQ(texts.at(IDC_UNBRACED_K), sway);
        EXPECT_TRUE(port.messages.empty());
    }
}

// Two rules of the K form: a G that is out of range or no number stops the computation with a
// single message, and OK is refused until a computation has succeeded.
TEST(RcCalculators, KRefusesAGOutsideTheChartAndOKWantsACompute)
{
    // 1000.5 and -0.1 lie just beyond 1000 and 0, which the chart test shows to be accepted; "x"
    // is not a number at all.
    for (const char* g : {"1000.5", "-0.1", "x"}) {
        SCOPED_TRACE(g);
        kyComputeKInput input;
        kyComputeKForm form(input);
        kyScriptedDialogPort port;
        kyFormTexts texts;
        EXPECT_FALSE(Compute(form, port, {{IDC_GB, g}}, &texts));
        EXPECT_EQ(port.messages.size(), 1u);
        // 1.0 is what the record held before the call, so a refusal must leave it as it was.
        EXPECT_EQ(input.kBraced, 1.0) << "nothing computed";
        EXPECT_EQ(texts.at(IDC_BRACED_K), "");
    }
    kyComputeKInput input;
    kyComputeKForm form(input);
    kyScriptedDialogPort port;
    // The record is fresh and nothing has been computed, so OK has no K values to accept.
    EXPECT_FALSE(form.Apply(form.Texts(), port));
    EXPECT_EQ(port.LastMessage(), "Invalid Ks");
    ASSERT_TRUE(Compute(form, port, {}));
    EXPECT_TRUE(form.Apply(form.Texts(), port));
    // A second form on the same record stands for opening the dialog again. It can show 0.68 and
    // accept OK at once only because the result lives in the record and not in the form.
    kyComputeKForm again(input);
    EXPECT_EQ(again.Texts().at(IDC_BRACED_K), "0.68") << "the next showing opens on the result";
    EXPECT_TRUE(again.Apply(again.Texts(), port));
}

// The same physical section is computed in inches and in millimetres, and both answers are held
// against the closed form. An error in the unit conversion would show in the metric half alone.
TEST(RcCalculators, RectangularSteelMatchesTheStressBlockInInchAndMetricModels)
{
    // b 12, d 20 (h 22.5 less 2.5), f'c 4, fy 60, Mu 100 kip-ft.
    const double expected = SinglyAs(12, 20, 4, 60, 100);
    // Pins the helper to a number worked by hand, so that an error in the helper cannot pass as
    // agreement with the form.
    ASSERT_NEAR(expected, 1.1606, 1e-4);
    kyUnit english;
    english.SetEnglish();
    kyComputeRectAsInput in;
    in.b = 12, in.h = 22.5, in.bottomCover = 2.5, in.fc = 4, in.fy = 60, in.Mu = 100;
    kyComputeRectAsForm form(in);
    form.m_pUnit = &english;
    kyScriptedDialogPort port;
    kyFormTexts texts;
    ASSERT_TRUE(Compute(form, port, {}, &texts));
    // The form rounds the area to three decimals before storing it, 1.1606 to 1.161, so the
    // expected value is rounded the same way.
    EXPECT_DOUBLE_EQ(in.As, std::round(expected * 1000) / 1000);
    EXPECT_EQ(in.AsPrime, 0.0);
    EXPECT_EQ(texts.at(IDC_AS), "1.161");

    kyUnit metric;
    metric.SetMetric();
    // The inputs below are written in millimetres, so the test stops here if the metric set has
    // another dimension unit.
    ASSERT_STREQ(UnitNames[metric.unitIndex[UC_DIMENSION]], "mm");
    // The stresses below are given in MPa. The next line checks by name that this index selects
    // that unit.
    metric.unitIndex[UC_MODULUS] = 73;
    ASSERT_STREQ(UnitNames[metric.unitIndex[UC_MODULUS]], "N/mm^2"); // MPa
    kyComputeRectAsInput mmIn;
    kyComputeRectAsForm mm(mmIn);
    mm.m_pUnit = &metric;
    // The record is filled after the form was made on it. This works because the form refers to
    // the record and reads it when its texts are asked for. The section becomes 304.8 x 571.5 mm
    // with 63.5 mm covers.
    mmIn.b = 12 * 25.4, mmIn.h = 22.5 * 25.4, mmIn.bottomCover = 2.5 * 25.4, mmIn.topCover = 2.5 * 25.4;
    mmIn.fc = 4 * 6.894757, mmIn.fy = 60 * 6.894757;
    ASSERT_STREQ(UnitNames[metric.unitIndex[UC_MOMENT]], "kN-m");
    mmIn.Mu = 100 * 1.3558179;
    ASSERT_TRUE(Compute(mm, port, {}));
    // One square inch is 645.16 mm^2, so 1.1606 in^2 becomes about 748.8 mm^2.
    EXPECT_NEAR(mmIn.As, expected * 25.4 * 25.4, 0.01);
    EXPECT_EQ(mm.Describe().fields[1].unit, "mm");
}

// Half the height is itself refused: with h 20 a cover of 10 fails and 9.99 passes, for the top
// and the bottom alike.
TEST(RcCalculators, RectangularCoversMustLieWithinHalfTheHeight)
{
    kyComputeRectAsInput in; // h 20
    kyComputeRectAsForm form(in);
    kyScriptedDialogPort port;
    EXPECT_FALSE(Compute(form, port, {{IDC_TOP_COVER, "10"}}));
    EXPECT_EQ(port.LastMessage(), "Invalid top or bottom cover specified.");
    // The top cover is set back to a valid 2.5, so only the bottom cover can cause this refusal.
    EXPECT_FALSE(Compute(form, port, {{IDC_TOP_COVER, "2.5"}, {IDC_BOTTOM_COVER, "10"}}));
    // The port keeps its messages from call to call; they are cleared so that the next check sees
    // only what the accepted computation says.
    port.messages.clear();
    EXPECT_TRUE(Compute(form, port, {{IDC_TOP_COVER, "9.99"}, {IDC_BOTTOM_COVER, "4"}}));
    EXPECT_TRUE(port.messages.empty());
    // A negative or non-numeric input is refused by its range and the results read 0.
    in.As = 5;
    EXPECT_FALSE(Compute(form, port, {{IDC_MU, "-100"}}));
    EXPECT_EQ(in.As, 0.0);
    // The refused moment never reaches the record, which still holds its default of 211.
    EXPECT_EQ(in.Mu, 211.0);
}

// The same overloaded section is computed twice, first with compression steel allowed and then
// with the singly reinforced flag set.
TEST(RcCalculators, SinglyReinforcedOnlyMeansWhatItSays)
{
    // The default 10 x 20 section, d = 16: Mu 211 kip-ft is past its tension-controlled capacity.
    kyComputeRectAsInput in;
    kyComputeRectAsForm form(in);
    kyScriptedDialogPort port;
    ASSERT_TRUE(Compute(form, port, {}));
    ASSERT_GT(in.AsPrime, 0.0) << "the box clear adds compression steel";
    // Compression steel at d' 2.5: the tension-controlled block (c = 0.375 d) carries its moment, the
    // steel couple the rest.
    const double d = 16, c = 0.375 * d, a = 0.85 * c, C = 0.85 * 4 * 10 * a;
    // The most the concrete can carry without compression steel: 0.9 x 173.4 x 13.45 / 12 = 174.9
    // kip-ft, short of the 211 asked for.
    const double Mmax = 0.9 * C * (d - a / 2) / 12;
    // The compression steel does not yield here: its strain gives (1 - 2.5 / 6) x 87 = 50.75 ksi,
    // below the cap of 60. Taking fy instead would make the expected area too small.
    const double fsPrime = std::min(60.0, (1 - 2.5 / c) * 0.003 * 29000);
    // The remaining 36.1 kip-ft over a lever arm of 13.5 in needs about 0.702 in^2.
    const double AsPrime = (211 - Mmax) * 12 / ((d - 2.5) * fsPrime * 0.9);
    // The tolerance is half of the form's 0.001 rounding step plus a little for the arithmetic.
    EXPECT_NEAR(in.AsPrime, AsPrime, 0.0006);
    // Tension steel balances both parts: 173.4 / 60 = 2.89 for the concrete and 0.594 for the
    // couple, 3.484 in^2 together.
    EXPECT_NEAR(in.As, C / 60 + AsPrime * fsPrime / 60, 0.0006);

    // With the flag set no singly reinforced answer exists for this moment. Compute still returns
    // true and reports -1 for both areas, so a caller must look at the areas and not only at the
    // return value.
    in.bSinglyReinforced = 1;
    ASSERT_TRUE(Compute(form, port, {}));
    EXPECT_EQ(in.As, -1.0);
    EXPECT_EQ(in.AsPrime, -1.0);
}

// Checks the tee form on its default section, then the limits of its flange, web and cover inputs.
TEST(RcCalculators, TeeSteelWithTheBlockInTheWeb)
{
    // 47 x 3 flange on an 11 in web, d 20, f'c 3, fy 60, Mu 533.3 kip-ft: the block leaves the flange, so
    // the overhangs carry 0.85 f'c (b - bw) hf and the web the rest.
    const double Cf = 0.85 * 3 * (47 - 11) * 3;
    // That force acts at the flange's mid-depth, 1.5 in down, and takes 382.1 kip-ft, which leaves
    // 151.2 for the web.
    const double Mw = 533.3 - 0.9 * Cf * (20 - 1.5) / 12;
    // 4.59 in^2 for the overhangs and 1.866 for the web make about 6.456 in^2.
    const double expected = Cf / 60 + SinglyAs(11, 20, 3, 60, Mw);
    kyComputeTeeAsInput in;
    kyComputeTeeAsForm form(in);
    kyScriptedDialogPort port;
    kyFormTexts texts;
    ASSERT_TRUE(Compute(form, port, {}, &texts));
    EXPECT_NEAR(in.As, expected, 0.0006);

    // One set of edits to the default tee with the message it must raise.
    struct Refusal {
        kyFormTexts changes;
        const char* message; // nullptr: accepted
    };
    // Limits are met from both sides. A thickness of 22.5 passes its own check, as the complaint
    // is about the cover, while 22.6 does not. A web as wide as the 47 in flange is allowed. In
    // the last row d = 10 - 2.5 equals the flange thickness of 7.5, and the cover is refused, so d
    // must exceed the flange.
    const Refusal cases[] = {
        {{{IDC_FLANGE_THICKNESS, "22.5"}, {IDC_BOTTOM_COVER, "0.01"}}, "Invalid bottom cover specified."},
        {{{IDC_FLANGE_THICKNESS, "22.6"}}, "Invalid flange thickness specified."},
        {{{IDC_WEB_WIDTH, "47"}}, nullptr},
        {{{IDC_WEB_WIDTH, "47.1"}}, "Invalid web width specified."},
        {{{IDC_HEIGHT, "10"}, {IDC_FLANGE_THICKNESS, "7.5"}, {IDC_BOTTOM_COVER, "2.5"}},
         "Invalid bottom cover specified."},
    };
    for (const Refusal& r : cases) {
        // A new record for each case keeps one case's edits from reaching the next.
        kyComputeTeeAsInput teeIn;
        kyComputeTeeAsForm tee(teeIn);
        kyScriptedDialogPort p;
        const bool ok = Compute(tee, p, r.changes);
        if (r.message) {
            EXPECT_FALSE(ok) << r.message;
            EXPECT_EQ(p.LastMessage(), r.message);
        } else {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(p.messages.empty()) << p.LastMessage();
        }
    }
}

// Converted defaults must describe the same section whatever the model's units, and a value that
// is no longer the default must not be converted.
TEST(RcCalculators, TheDefaultsAreTheSameSectionInAnyModelsUnits)
{
    kyUnit english;
    english.SetEnglish();
    kyComputeRectAsInput inches;
    ConvertUntouchedDefaults(inches, english);
    kyComputeRectAsForm inchForm(inches);
    inchForm.m_pUnit = &english;
    kyScriptedDialogPort port;
    ASSERT_TRUE(Compute(inchForm, port, {}));

    kyUnit pounds; // lb, in, lb-in, psi
    ASSERT_STREQ(UnitNames[pounds.unitIndex[UC_MOMENT]], "lb-in");
    kyComputeRectAsInput in;
    ConvertUntouchedDefaults(in, pounds);
    EXPECT_DOUBLE_EQ(in.fc, 4000.0);
    // 1 kip-ft is 12000 lb-in, so the default moment becomes 2,532,000.
    EXPECT_DOUBLE_EQ(in.Mu, 211.0 * 12000);
    kyComputeRectAsForm form(in);
    form.m_pUnit = &pounds;
    ASSERT_TRUE(Compute(form, port, {}));
    // The areas must agree after the same rounding to three decimals, since both models use inches
    // for dimensions.
    EXPECT_DOUBLE_EQ(in.As, inches.As);
    // 5000 differs from the converted default of 4000, which marks the field as edited. Going back
    // to the English model must then leave it alone.
    in.fc = 5000;
    ConvertUntouchedDefaults(in, english);
    EXPECT_EQ(in.fc, 5000.0) << "what the user typed is kept";

    kyUnit metric;
    metric.SetMetric();
    kyComputeTeeAsInput tee;
    ConvertUntouchedDefaults(tee, metric);
    EXPECT_DOUBLE_EQ(tee.b, 1193.8) << "47 in to six digits";
    // The product is 723.0577; the tolerance leaves room for the rounding of a converted default
    // to six digits.
    EXPECT_NEAR(tee.Mu, 533.3 * 1.3558179, 0.02) << "533.3 kip-ft in kN-m";
}
