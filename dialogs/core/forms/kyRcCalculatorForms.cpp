/*
 * Computes column effective length factors and the bending reinforcement of rectangular and tee
 * concrete beams, behind dialogs with a Compute button. Each Compute first exchanges the typed
 * texts into m_Input, then calculates, then writes the results to m_Input, to the strings behind
 * the read-only fields and to the texts on screen. The beam design runs in inches, ksi and kip-ft,
 * so inputs are multiplied by factors on the way in and areas divided on the way out. The K
 * factors come from bisection, with a closed formula when no root is bracketed.
 */
#include "dialogs/core/forms/kyRcCalculatorForms.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "fem/model/CkyStruct.h"
#include "rc/CConcRectBeam.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

namespace {

constexpr double kPi = 3.141592654;

using kyKEquation = double (*)(double K, double Ga, double Gb);

// The alignment chart equation for a column in a frame held against sidesway, written so that the
// K sought makes it zero. The tangents blow up or vanish at K = 0.5 and K = 1, so the search must
// stay strictly between them.
double braced_equation(double K, double Ga, double Gb)
{
    const double t = kPi / K;
    return Ga * Gb / 4 * t * t + (Ga + Gb) / 2 * (1 - t / std::tan(t)) + 2 * std::tan(t / 2) / t - 1;
}

// The chart equation for a frame free to sway. It divides by Ga + Gb, so the caller must exclude a
// sum of zero, and it is singular at K = 1, where the tangent vanishes.
double unbraced_equation(double K, double Ga, double Gb)
{
    const double t = kPi / K;
    return (Ga * Gb * t * t - 36) / (6 * (Ga + Gb)) - t / std::tan(t);
}

// Bisection of f on [x1, x2]; the root must be bracketed.
double rtbis(kyKEquation f, double x1, double x2, double xacc, double Ga, double Gb)
{
    const double f1 = f(x1, Ga, Gb);
    const double f2 = f(x2, Ga, Gb);
    // Written as a negation so that a NaN is refused as well as two values of the same sign.
    if (!(f1 * f2 < 0.0))
        throw std::runtime_error("Root must be bracketed for bisection in rtbis");
    double dx = 0.0;
    // rtb starts at the end where f is negative, and dx points from there to the other end, so it
    // may be negative. The loop keeps f(rtb) at or below zero by moving rtb only to midpoints
    // where that holds.
    double rtb = f1 < 0.0 ? (dx = x2 - x1, x1) : (dx = x1 - x2, x2);
    // The bracket of 0.48 used for braced frames falls below 1e-4 after 13 halvings and the 18.99
    // for unbraced ones after 18, so 40 leaves room to spare.
    for (int j = 0; j < 40; ++j) {
        dx *= 0.5;
        const double xmid = rtb + dx;
        const double fmid = f(xmid, Ga, Gb);
        if (fmid <= 0.0)
            rtb = xmid;
        if (std::abs(dx) < xacc || fmid == 0.0)
            return rtb;
    }
    throw std::runtime_error("Too many bisections in rtbis");
}

std::string k_text(double K)
{
    return kyFormat("%.2f", K);
}

// A result area back in the Dimension unit squared, to three decimals; -1 stays -1.
double shown_area(double area, double D)
{
    // -1 is a marker and not an area, so it must not be scaled.
    if (area == -1.0)
        return -1.0;
    // D is the number of inches in one model unit. With millimetres it is 1/25.4, so 2 square
    // inches become 1290.32.
    return std::round(area / (D * D) * 1000.0) / 1000.0;
}

std::string area_text(double area)
{
    return kyFormat("%.15g", area);
}

const char* unit_name(const kyUnit* unit, int category)
{
    if (!unit)
        return "";
    const int index = unit->unitIndex[category];
    return index >= 0 && index < kUnitCount ? UnitNames[index] : "";
}

std::string area_unit(const kyUnit* unit)
{
    return std::string(unit_name(unit, UC_DIMENSION)) + "^2";
}

// Dimension, modulus and moment factors from the model's units to inches, ksi and kip-ft.
struct kyDesignFactors {
    double D = 1.0, S = 1.0, M = 1.0;
};

// Without a unit all factors stay 1, which takes the inputs as inches, ksi and kip-ft already. The
// convert flags are set on copies, so the caller's unit is not changed.
kyDesignFactors design_factors(const kyUnit* unit)
{
    kyDesignFactors f;
    if (!unit)
        return f;
    double k[kUnitCategoryCount];
    kyUnit from = *unit;
    std::fill(std::begin(from.convert), std::end(from.convert), 1);
    kyUnit to = CkyStruct::GetDesignUnit();
    std::fill(std::begin(to.convert), std::end(to.convert), 1);
    GetConversionFactors(k, from, to);
    f.D = k[UC_DIMENSION], f.S = k[UC_MODULUS], f.M = k[UC_MOMENT];
    return f;
}

// A default in the model's units, to six significant digits: 10 in shows 254 mm, 4 ksi 27.579 N/mm^2.
double converted_default(double value, double factor)
{
    const double v = value / factor;
    // Zero has no logarithm and an infinite value no usable scale, so both return before the
    // rounding.
    if (v == 0.0 || !std::isfinite(v))
        return v;
    // The scale leaves six digits before the decimal point. For 27.57903 the logarithm rounds down
    // to 1, the scale is 10^4, and 275790.3 rounds to 275790, giving 27.579.
    const double scale = std::pow(10.0, 5 - static_cast<int>(std::floor(std::log10(std::abs(v)))));
    return std::round(v * scale) / scale;
}

// The lower limit makes every beam input positive, covers and moment included; a zero is refused.
constexpr double kInputLow = 1e-20, kInputHigh = 1e20;

kyFormField InputField(int id, const std::string& label, double* value, const std::string& unit)
{
    return Ranged(RealField(id, label, value, unit), kInputLow, kInputHigh);
}

enum {
    IDC_BRACED_K = 3428,
    IDC_COMPUTE = 3430,
    IDC_UNBRACED_K = 3431,
    IDC_GA = 3432,
    IDC_GB = 3433,
    IDC_TOP_COVER = 3434,
    IDC_BOTTOM_COVER = 3435,
    IDC_FC = 3436,
    IDC_FY = 3437,
    IDC_MU = 3438,
    IDC_WEB_WIDTH = 3439,
    IDC_CALC_MIN_AS = 3448,
    IDC_WIDTH = 3449,
    IDC_HEIGHT = 3450,
    IDC_AS = 3451,
    IDC_AS_PRIME = 3452,
    IDC_SINGLY_ONLY = 3453,
    IDC_FLANGE_THICKNESS = 3454,
    IDC_AREA_UNIT = 3462,
    IDC_AS_PRIME_UNIT = 3463,
};

const char* const kAciHeading =
    "Flexural reinforcement of rectangular beam according to ACI318-02, -05, -08, -11 and -14";

} // namespace

// The bracket keeps clear of the singular ends 0.5 and 1. With both G at 0 the equation is
// negative at both ends, rtbis throws, and the formula gives 0.64 / 1.28 = 0.5, the value for a
// column fixed at both ends.
double BracedK(double Ga, double Gb)
{
    try {
        return rtbis(braced_equation, 0.51, 0.99, 1e-4, Ga, Gb);
    } catch (const std::runtime_error&) {
        return (3 * Ga * Gb + 1.4 * (Ga + Gb) + 0.64) / (3 * Ga * Gb + 2 * (Ga + Gb) + 1.28);
    }
}

// The empty catch falls through to the formula. Both G at 0 give sqrt(7.5 / 7.5) = 1. Both at 1000
// have no root up to 20, and the formula gives about 28.3.
double UnbracedK(double Ga, double Gb)
{
    try {
        // Both ends fixed would divide by zero; the chart has no root there and the approximation holds.
        if (Ga + Gb > 0.0)
            return rtbis(unbraced_equation, 1.01, 20.0, 1e-4, Ga, Gb);
    } catch (const std::runtime_error&) {
    }
    return std::sqrt((1.6 * Ga * Gb + 4 * (Ga + Gb) + 7.5) / (Ga + Gb + 7.5));
}

// A braced K of exactly 1 beside a non-zero unbraced K stands for "not computed yet". A computed
// braced K cannot be mistaken for it: for the G values allowed here, from 0 to 1000, BracedK stays
// below 1.
kyFormDesc kyComputeKForm::Describe()
{
    // The Ks show once computed.
    const bool computed = !(m_Input.kBraced == 1.0 && m_Input.kUnbraced != 0.0);
    m_strBracedK = computed ? k_text(m_Input.kBraced) : std::string();
    m_strUnbracedK = computed ? k_text(m_Input.kUnbraced) : std::string();
    kyFormDesc d;
    d.caption = "Compute Effective Length Factor K";
    d.fields = {
        LabelField("Relative stiffness ratios at the top and bottom joints of the column"),
        Ranged(RealField(IDC_GA, "@ Column Top:", &m_Input.gTop), 0.0, 1000.0),
        Ranged(RealField(IDC_GB, "@ Column Bottom:", &m_Input.gBottom), 0.0, 1000.0),
        ReadOnly(TextField(IDC_BRACED_K, "Braced K:", &m_strBracedK)),
        ReadOnly(TextField(IDC_UNBRACED_K, "Unbraced K:", &m_strUnbracedK)),
        ButtonField(IDC_COMPUTE, "Compute", [this](kyFormTexts& texts, kyDialogPort& port) { Compute(texts, port); }),
    };
    d.cancelLabel = "Close";
    return d;
}

// Refuses the same state that Describe treats as not computed, so the two conditions must change
// together.
std::optional<kyFormFailure> kyComputeKForm::Check()
{
    if (m_Input.kBraced == 1.0 && m_Input.kUnbraced != 0.0)
        return kyFormFailure{0, "Invalid Ks"};
    return std::nullopt;
}

bool kyComputeKForm::Compute(kyFormTexts& texts, kyDialogPort& port)
{
    // A failed exchange returns before either K is touched, so the earlier results stay.
    if (!Exchange(texts, port))
        return false;
    m_Input.kBraced = BracedK(m_Input.gTop, m_Input.gBottom);
    m_Input.kUnbraced = UnbracedK(m_Input.gTop, m_Input.gBottom);
    texts[IDC_BRACED_K] = m_strBracedK = k_text(m_Input.kBraced);
    texts[IDC_UNBRACED_K] = m_strUnbracedK = k_text(m_Input.kUnbraced);
    return true;
}

kyFormDesc kyComputeRectAsForm::Describe()
{
    // The result strings are rebuilt from m_Input, so a dialog opened again on the same input
    // shows its last areas.
    m_strAs = area_text(m_Input.As);
    m_strAsPrime = area_text(m_Input.AsPrime);
    const std::string length = unit_name(m_pUnit, UC_DIMENSION);
    const std::string modulus = unit_name(m_pUnit, UC_MODULUS);
    kyFormDesc d;
    d.caption = "Compute Rectangular Beam Flexural Reinforcement";
    kyFormField as = ReadOnly(TextField(IDC_AS, "As:", &m_strAs));
    as.unit = area_unit(m_pUnit), as.unitId = IDC_AREA_UNIT;
    kyFormField asPrime = ReadOnly(TextField(IDC_AS_PRIME, "As':", &m_strAsPrime));
    asPrime.unit = area_unit(m_pUnit), asPrime.unitId = IDC_AS_PRIME_UNIT;
    d.fields = {
        LabelField(kAciHeading),
        InputField(IDC_WIDTH, "Width (b):", &m_Input.b, length),
        InputField(IDC_HEIGHT, "Height (h):", &m_Input.h, length),
        InputField(IDC_TOP_COVER, "Top cover:", &m_Input.topCover, length),
        InputField(IDC_BOTTOM_COVER, "Bottom cover:", &m_Input.bottomCover, length),
        InputField(IDC_FC, "fc:", &m_Input.fc, modulus),
        InputField(IDC_FY, "fy:", &m_Input.fy, modulus),
        InputField(IDC_MU, "Mu:", &m_Input.Mu, unit_name(m_pUnit, UC_MOMENT)),
        FlagField(IDC_CALC_MIN_AS, "Compute minimum reinforcement", &m_Input.bMinimumReinforcement),
        FlagField(IDC_SINGLY_ONLY, "Singly reinforced only", &m_Input.bSinglyReinforced),
        as,
        asPrime,
        ButtonField(IDC_COMPUTE, "Compute", [this](kyFormTexts& texts, kyDialogPort& port) { Compute(texts, port); }),
    };
    d.cancelLabel = "Close";
    return d;
}

bool kyComputeRectAsForm::Compute(kyFormTexts& texts, kyDialogPort& port)
{
    kyComputeRectAsInput& in = m_Input;
    // Writes each area to the screen text and to the string bound to its field, so that the two
    // agree.
    auto show = [&] {
        texts[IDC_AS] = m_strAs = area_text(in.As);
        texts[IDC_AS_PRIME] = m_strAsPrime = area_text(in.AsPrime);
    };
    // Unreadable or out-of-range input sets both areas to zero, whereas the cover refusal below
    // leaves the earlier areas in place.
    if (!Exchange(texts, port)) {
        in.As = in.AsPrime = 0.0;
        show();
        return false;
    }
    // Each cover must be less than half the height: with h = 20, 9.9 passes and 10 does not. The
    // effective depth h - bottomCover is then always greater than the top cover.
    if (!(in.topCover < in.h / 2) || !(in.bottomCover < in.h / 2)) {
        port.Message("Invalid top or bottom cover specified.", kyMB_OK, kyMB_ICONWARNING);
        return false;
    }
    const kyDesignFactors f = design_factors(m_pUnit);
    CConcRectBeam beam(kAci318_05);
    beam.SetBarDatabase(m_pBarDatabase);
    beam.SetFc(in.fc * f.S);
    beam.SetFy(in.fy * f.S);
    // The beam takes the effective depth and not the height: h = 24 with a bottom cover of 2.5
    // gives 21.5, before conversion.
    beam.SetDim(in.b * f.D, (in.h - in.bottomCover) * f.D, in.topCover * f.D);
    beam.SetCalcMinAs(in.bMinimumReinforcement != 0);
    double As = 0.0, AsPrime = 0.0, a = 0.0;
    beam.CalcAs(As, AsPrime, a, std::abs(in.Mu) * f.M, 0.0, in.bSinglyReinforced != 0);
    // When As comes back as the marker, As' takes it too, so that no compression steel is shown
    // beside a missing result.
    if (As == -1.0)
        AsPrime = -1.0;
    in.As = shown_area(As, f.D);
    in.AsPrime = shown_area(AsPrime, f.D);
    show();
    return true;
}

kyFormDesc kyComputeTeeAsForm::Describe()
{
    m_strAs = area_text(m_Input.As);
    const std::string length = unit_name(m_pUnit, UC_DIMENSION);
    const std::string modulus = unit_name(m_pUnit, UC_MODULUS);
    kyFormDesc d;
    d.caption = "Compute Tee Beam Flexural Reinforcement";
    kyFormField as = ReadOnly(TextField(IDC_AS, "As:", &m_strAs));
    as.unit = area_unit(m_pUnit), as.unitId = IDC_AREA_UNIT;
    d.fields = {
        LabelField(kAciHeading),
        InputField(IDC_WIDTH, "Width (b):", &m_Input.b, length),
        InputField(IDC_HEIGHT, "Height (h):", &m_Input.h, length),
        InputField(IDC_FLANGE_THICKNESS, "Flange thickness:", &m_Input.flangeThickness, length),
        InputField(IDC_WEB_WIDTH, "Web width", &m_Input.webWidth, length),
        InputField(IDC_BOTTOM_COVER, "Bottom cover:", &m_Input.bottomCover, length),
        InputField(IDC_FC, "fc:", &m_Input.fc, modulus),
        InputField(IDC_FY, "fy:", &m_Input.fy, modulus),
        InputField(IDC_MU, "Mu:", &m_Input.Mu, unit_name(m_pUnit, UC_MOMENT)),
        FlagField(IDC_CALC_MIN_AS, "Compute minimum reinforcement", &m_Input.bMinimumReinforcement),
        as,
        ButtonField(IDC_COMPUTE, "Compute", [this](kyFormTexts& texts, kyDialogPort& port) { Compute(texts, port); }),
    };
    d.cancelLabel = "Close";
    return d;
}

// Follows the rectangular Compute, with the flange and web checked as well and a single area as
// the result.
bool kyComputeTeeAsForm::Compute(kyFormTexts& texts, kyDialogPort& port)
{
    kyComputeTeeAsInput& in = m_Input;
    if (!Exchange(texts, port)) {
        in.As = 0.0;
        texts[IDC_AS] = m_strAs = area_text(in.As);
        return false;
    }
    // The first failing test gives the message. The cover must also be less than the depth below
    // the flange, so the effective depth always reaches past the flange: with h = 20 and a 12
    // thick flange, the cover must be under 8, not just under 10. A flange as thick as the beam
    // passes its own test but leaves no cover that is accepted.
    const char* refusal = nullptr;
    if (in.flangeThickness > in.h)
        refusal = "Invalid flange thickness specified.";
    else if (in.webWidth > in.b)
        refusal = "Invalid web width specified.";
    else if (!(in.bottomCover < in.h / 2) || !(in.bottomCover < in.h - in.flangeThickness))
        refusal = "Invalid bottom cover specified.";
    if (refusal) {
        port.Message(refusal, kyMB_OK, kyMB_ICONWARNING);
        return false;
    }
    const kyDesignFactors f = design_factors(m_pUnit);
    CConcTeeBeam beam(kAci318_05);
    beam.SetBarDatabase(m_pBarDatabase);
    beam.SetFc(in.fc * f.S);
    beam.SetFy(in.fy * f.S);
    beam.SetDim(in.b * f.D, in.flangeThickness * f.D, in.webWidth * f.D, (in.h - in.bottomCover) * f.D,
                in.bottomCover * f.D);
    beam.SetCalcMinAs(in.bMinimumReinforcement != 0);
    double As = 0.0, a = 0.0;
    beam.CalcAs(As, a, std::abs(in.Mu) * f.M);
    in.As = shown_area(As, f.D);
    texts[IDC_AS] = m_strAs = area_text(in.As);
    return true;
}

namespace {

// Compares only the typed numbers. The two option flags and the results are left out, so ticking
// an option does not make the defaults count as touched.
bool same_rect(const kyComputeRectAsInput& a, const kyComputeRectAsInput& b)
{
    return a.b == b.b && a.h == b.h && a.topCover == b.topCover && a.bottomCover == b.bottomCover && a.fc == b.fc &&
           a.fy == b.fy && a.Mu == b.Mu;
}

bool same_tee(const kyComputeTeeAsInput& a, const kyComputeTeeAsInput& b)
{
    return a.b == b.b && a.h == b.h && a.flangeThickness == b.flangeThickness && a.webWidth == b.webWidth &&
           a.bottomCover == b.bottomCover && a.fc == b.fc && a.fy == b.fy && a.Mu == b.Mu;
}

} // namespace

// Restates the default beam in the model's units, but only while every number still equals its
// default; one changed value leaves the whole input as typed. Once converted to other units the
// numbers no longer match the defaults, so a second call does not convert them again.
void ConvertUntouchedDefaults(kyComputeRectAsInput& in, const kyUnit& unit)
{
    if (!same_rect(in, kyComputeRectAsInput()))
        return;
    const kyDesignFactors f = design_factors(&unit);
    for (double* length : {&in.b, &in.h, &in.topCover, &in.bottomCover})
        *length = converted_default(*length, f.D);
    in.fc = converted_default(in.fc, f.S);
    in.fy = converted_default(in.fy, f.S);
    in.Mu = converted_default(in.Mu, f.M);
}

// The same rule for the tee beam, with its flange and web converted as lengths. A length added to
// the input must join this list and same_tee.
void ConvertUntouchedDefaults(kyComputeTeeAsInput& in, const kyUnit& unit)
{
    if (!same_tee(in, kyComputeTeeAsInput()))
        return;
    const kyDesignFactors f = design_factors(&unit);
    for (double* length : {&in.b, &in.flangeThickness, &in.webWidth, &in.h, &in.bottomCover})
        *length = converted_default(*length, f.D);
    in.fc = converted_default(in.fc, f.S);
    in.fy = converted_default(in.fy, f.S);
    in.Mu = converted_default(in.Mu, f.M);
}
