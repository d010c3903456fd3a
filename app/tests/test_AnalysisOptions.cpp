// The analysis option checks, the spectrum generators of the building codes, the spectrum table's rules
// and the solver window's rows, all without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/analysis/kyAnalysisOptions.h"
#include "app/analysis/kyDesignSpectrum.h"
#include "app/analysis/kySolverWindowModel.h"
#include "app/analysis/kySpectrumLibrary.h"
#include "fem/model/CkyStruct.h"
#include "tools/kyUnit.h"

// The expected texts fit the smaller of 2n and n + 8, raised to at least 8: typing 5 gives 10, 12
// gives 20 because 24 is larger, and 3 gives 6 and therefore 8. Zero and negative counts land on
// the same floor of 8.
TEST(AnalysisOptions, TypedModesProposeIterationVectors)
{
    // An empty optional means that nothing is proposed, which differs from proposing an empty
    // text. Blanks around a number are accepted, while trailing letters, exponents and values
    // above 2147483647 are not. The largest accepted count gives 2147483655, which no longer fits
    // a signed 32-bit integer, so the sum has to be formed in a wider type.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"3", "8"},
        {"5", "10"},
        {"20", "28"},
        {"0", "8"},
        {"-4", "8"},
        {" 12 ", "20"},
        {"2147483647", "2147483655"},
        {"text", {}},
        {"12abc", {}},
        {"1e3", {}},
        {"2147483648", {}},
    };
    for (const auto& [typed, proposed] : cases)
        EXPECT_EQ(ProposeIterationVectors(typed), proposed) << typed;
}

TEST(AnalysisOptions, FrequencyVectorsMayNotBeFewerThanModes)
{
    // Nine vectors for ten modes is one too few and ten is just enough, so the two checks pin the
    // limit from both sides.
    kyFrequencyOptions o;
    o.m_nModes = 10;
    o.m_nVectors = 9;
    EXPECT_EQ(o.Check(), "The number of iteration vectors must not be less than the number of eigen modes");
    o.m_nVectors = 10;
    EXPECT_FALSE(o.Check());
}

TEST(AnalysisOptions, FrequencyZerosBecomeTheDialogsDefaultsAndRoundTripThroughTheModel)
{
    // Zeros in the model stand for values never set. The combination method is given a non-zero
    // value to show that it passes through the replacement untouched.
    CkyStruct m;
    m.m_nModes = 0;
    m.m_dEigenTolerance = 0.0;
    m.m_nMaxSubspaceIterations = 0;
    m.m_nIterationVectors = 0;
    m.m_nFrequencyComb = 2;
    kyFrequencyOptions o = kyFrequencyOptions::FromModel(m);
    // The replacement has to run between reading and writing back, otherwise the zeros would
    // return to the model. The 8 vectors it yields are also what the typed-mode proposal gives for
    // a single mode.
    o.ReplaceZeros();
    EXPECT_EQ(o.m_nModes, 1u);
    EXPECT_EQ(o.m_dTolerance, 0.001);
    EXPECT_EQ(o.m_nMaxIterations, 18u);
    EXPECT_EQ(o.m_nVectors, 8u);
    EXPECT_EQ(o.m_nCombination, 2);
    o.ToModel(m);
    EXPECT_EQ(m.m_nMaxSubspaceIterations, 18);
    EXPECT_EQ(m.m_nIterationVectors, 8);
}

TEST(AnalysisOptions, SpectrumOptionChecksInTheirOrder)
{
    // One row is a complete set of inputs for Check: the damping, the three direction factors, and
    // whether a spectrum and a method are selected in the lists.
    struct Case {
        const char* name;
        double damping, fx, fy, fz;
        bool chosen, method;
        const char* refusal; // nullptr: accepted
    };
    // Rows with a wrong number break one rule each, so their message does not depend on order. The
    // last two rows break several at once: damping 2.0 and zero factors are both wrong there, yet
    // the missing spectrum is reported first and the missing method second. Damping excludes 1.0
    // while a factor may equal 1.0. NaN must be refused too, which a plain "below 0 or at least 1"
    // test would let through.
    const Case cases[] = {
        {"damping 1.0", 1.0, 1, 0, 0, true, true, "Critical damping ratio must be in the range of [0.0, 1.0)"},
        {"damping 0.999", 0.999, 1, 0, 0, true, true, nullptr},
        {"damping 0", 0.0, 1, 0, 0, true, true, nullptr},
        {"damping below 0", -0.01, 1, 0, 0, true, true, "Critical damping ratio must be in the range of [0.0, 1.0)"},
        {"damping NaN", std::nan(""), 1, 0, 0, true, true, "Critical damping ratio must be in the range of [0.0, 1.0)"},
        {"factors all zero", 0.05, 0, 0, 0, true, true, "Directional contribution factors cannot be all zeros."},
        {"Z alone", 0.05, 0, 0, 0.3, true, true, nullptr},
        {"X above 1", 0.05, 1.01, 0, 0, true, true,
         "Direction-X contribution factor must be in the range of [0.0, 1.0]"},
        {"Y below 0", 0.05, 1, -0.1, 0, true, true,
         "Direction-Y contribution factor must be in the range of [0.0, 1.0]"},
        {"Z above 1", 0.05, 1, 0, 2, true, true, "Direction-Z contribution factor must be in the range of [0.0, 1.0]"},
        // An empty library leaves the lists without a selection: that comes before every number.
        {"no spectrum chosen", 2.0, 0, 0, 0, false, false, "Invalid spectrum is specified"},
        {"no method chosen", 2.0, 0, 0, 0, true, false, "Invalid spectrum combination method is specified"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kySpectrumOptions o;
        o.m_dDamping = c.damping;
        o.m_dFactorX = c.fx;
        o.m_dFactorY = c.fy;
        o.m_dFactorZ = c.fz;
        // With value_or an unexpected acceptance shows up as the text "accepted" in the failure
        // instead of reading an empty optional.
        const auto refusal = o.Check(c.chosen, c.method);
        if (c.refusal)
            EXPECT_EQ(refusal.value_or("accepted"), c.refusal);
        else
            EXPECT_FALSE(refusal) << *refusal;
    }
}

TEST(AnalysisOptions, SpectrumIndexesPastTheLibraryBecomeTheFirst)
{
    // With two spectra the valid indexes are 0 and 1. An index of 3 falls back to 0 and not to the
    // nearest valid one, -1 does the same, and 1 stays.
    kySpectrumOptions o;
    o.m_nSpectrumX = 3;
    o.m_nSpectrumY = -1;
    o.m_nSpectrumZ = 1;
    o.ClampIndexes(2);
    EXPECT_EQ(o.m_nSpectrumX, 0);
    EXPECT_EQ(o.m_nSpectrumY, 0);
    EXPECT_EQ(o.m_nSpectrumZ, 1);
}

TEST(AnalysisOptions, OutOfCoreServesTheSparseSolverOnly)
{
    // The argument is the solver's number; of the three tried here, 2 alone allows out-of-core
    // work.
    EXPECT_FALSE(kyRunOptions::OutOfCoreEnabled(0));
    EXPECT_FALSE(kyRunOptions::OutOfCoreEnabled(1));
    EXPECT_TRUE(kyRunOptions::OutOfCoreEnabled(2));
}

namespace {

// The segment a period falls in, by the nominal segment ends.
struct Spectrum {
    std::vector<kySpectrumDataPoint> points;
    // Periods must rise strictly, so a repeated period fails. The comparison is negated so that a
    // NaN period fails as well; an empty or one-point list passes.
    bool ascending() const
    {
        for (std::size_t i = 1; i < points.size(); ++i)
            if (!(points[i].period > points[i - 1].period))
                return false;
        return true;
    }
};

} // namespace

TEST(DesignSpectrum, Ubc97RisesToItsPlateauAndFallsAsCvOverT)
{
    // Ts is Cv / (2.5 Ca) = 0.56 / 1.0 = 0.56 s and T0 is a fifth of that, 0.112 s. The plateau
    // height is 2.5 Ca = 1.0.
    const double ca = 0.4, cv = 0.56, ts = 0.56, t0 = 0.112;
    ASSERT_FALSE(CheckSpectrumValues(kyUBC97, ca, cv, 0.0));
    const kySpectrum s = GenerateDesignSpectrum(kyUBC97, ca, cv, 0.0);
    EXPECT_EQ(s.label, "UBC_97_CA_0.4_CV_0.56");
    EXPECT_EQ(s.generated, 1);
    ASSERT_GE(s.points.size(), 125u);
    EXPECT_LE(s.points.size(), 128u);
    EXPECT_TRUE(Spectrum{s.points}.ascending());
    EXPECT_EQ(s.points[0].period, 0.0);
    EXPECT_DOUBLE_EQ(s.points[0].acceleration, 0.4);
    bool sawOne = false;
    for (const kySpectrumDataPoint& p : s.points) {
        SCOPED_TRACE(p.period);
        // On the rise the value goes from Ca at zero to 2.5 Ca at T0; halfway, at 0.056 s, it is
        // 0.4 + 0.6 * 0.5 = 0.7. The small margin keeps a period that rounding put just under T0
        // or Ts from being judged by the wrong branch.
        if (p.period < t0 - 1e-12) {
            EXPECT_NEAR(p.acceleration, ca + 1.5 * ca * p.period / t0, 1e-12);
        } else if (p.period < ts - 1e-12) {
            EXPECT_DOUBLE_EQ(p.acceleration, 1.0);
        } else {
            // Multiplying back by the period tests the whole falling branch against one constant:
            // at 1.12 s the acceleration must be 0.5. The curve stops short of 50 Ts, which is 28
            // s here.
            EXPECT_NEAR(p.acceleration * p.period, cv, 1e-12);
            EXPECT_LT(p.period, 50 * ts);
        }
        // Set once some point lies at T0 itself. Without such a point the straight lines between
        // neighbouring points would cut off the corner where the plateau begins.
        sawOne = sawOne || std::fabs(p.period - t0) < 1e-12;
    }
    // The plateau starts exactly where the rise ends, at 1.0; past Ts every point lies on Cv / T, which is
    // 0.56 at T = 1 s.
    EXPECT_TRUE(sawOne);
}

TEST(DesignSpectrum, Ibc2000PlateauAndLastPoint)
{
    // SDS = 1 and SD1 = 0.6 put Ts at 0.6 s and T0 at 0.12 s, and the curve starts at 0.4 SDS.
    const kySpectrum s = GenerateDesignSpectrum(kyIBC2000, 1.0, 0.6, 0.0);
    EXPECT_EQ(s.label, "IBC_2000_SDS_1_SD1_0.6");
    EXPECT_DOUBLE_EQ(s.points.front().acceleration, 0.4);
    for (const kySpectrumDataPoint& p : s.points)
        if (p.period >= 0.12 - 1e-12 && p.period < 0.6 - 1e-12) {
            EXPECT_DOUBLE_EQ(p.acceleration, 1.0) << p.period;
        }
    // The end is again 50 Ts = 30 s, exclusive, and the last point has to lie within half a Ts
    // (0.3 s) of it, so the tail cannot stop early.
    EXPECT_LT(s.points.back().period, 30.0);
    EXPECT_GT(s.points.back().period, 30.0 - 0.3);
}

TEST(DesignSpectrum, AsceLongPeriodBranchAndItsRefusal)
{
    // A TL equal to SD1 / SDS = 0.6 is already refused, because the branch falling as 1 / T would
    // then have no length.
    EXPECT_EQ(CheckSpectrumValues(kyASCE2010, 1.0, 0.6, 0.6).value_or(""), "TL value must be greater than SD1 / SDS");
    const kySpectrum s = GenerateDesignSpectrum(kyASCE2010, 1.0, 0.6, 8.0);
    EXPECT_EQ(s.label, "ASCE_2010_SDS_1_SD1_0.6_TL_8");
    EXPECT_TRUE(Spectrum{s.points}.ascending());
    int longPeriod = 0;
    for (const kySpectrumDataPoint& p : s.points) {
        SCOPED_TRACE(p.period);
        // Beyond TL the value is SD1 * TL / T^2 with 0.6 * 8 = 4.8. At 8 s this gives 0.075, the
        // same as 0.6 / 8, so the two branches meet there; at 16 s it is 0.01875. Periods up to
        // 0.6 s are not checked in this loop.
        if (p.period >= 8.0 - 1e-9) {
            EXPECT_NEAR(p.acceleration, 4.8 / (p.period * p.period), 1e-12);
            ++longPeriod;
        } else if (p.period >= 0.6 + 1e-9) {
            EXPECT_NEAR(p.acceleration, 0.6 / p.period, 1e-12);
        }
    }
    // The long-period part runs from TL to just under 10 TL = 80 s and needs enough points to
    // follow the curve.
    EXPECT_GE(longPeriod, 40);
    EXPECT_LT(s.points.back().period, 80.0);
    EXPECT_EQ(GenerateDesignSpectrum(kyASCE2005, 1.0, 0.6, 8.0).label, "ASCE_2005_SDS_1_SD1_0.6_TL_8");
}

TEST(DesignSpectrum, ValueRefusalsNameTheirValue)
{
    struct Case {
        int code;
        double v1, v2, v3;
        const char* refusal;
    };
    // Each value must be strictly positive, so zero is refused, and NaN counts as not positive.
    // The third value is 0 for the codes that do not use it.
    const Case cases[] = {
        {kyUBC97, 0.0, 0.5, 0, "Ca value must be greater than 0.0"},
        {kyUBC97, 0.4, -1.0, 0, "Cv value must be greater than 0.0"},
        {kyIBC2000, 0.0, 0.5, 0, "SDS value must be greater than 0.0"},
        {kyIBC2000, 1.0, 0.0, 0, "SD1 value must be greater than 0.0"},
        {kyASCE2005, 1.0, 0.0, 8, "SD1 value must be greater than 0.0"},
        {kyASCE2005, std::nan(""), 0.6, 8, "SDS value must be greater than 0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckSpectrumValues(c.code, c.v1, c.v2, c.v3).value_or(""), c.refusal);
    // IBC has no TL: a TL below SD1 / SDS does not matter there.
    EXPECT_FALSE(CheckSpectrumValues(kyIBC2000, 1.0, 0.6, 0.0));
    // A code number the generator does not know gives a spectrum without points. The label of the
    // third value is empty for a code that has no TL.
    EXPECT_TRUE(GenerateDesignSpectrum(7, 1, 1, 1).points.empty());
    EXPECT_EQ(SpectrumValueLabels(kyASCE2005).value3, "TL:");
    EXPECT_EQ(SpectrumValueLabels(kyIBC2000).value3, "");
}

TEST(SpectrumTable, AccelerationInGAndInLengthPerSecondSquared)
{
    // Length index 1 has its acceleration shown in inches and index 4 in metres, as the unit texts
    // below confirm.
    kyUnit feet;
    feet.unitIndex[UC_LENGTH] = 1;
    kyUnit metres;
    metres.unitIndex[UC_LENGTH] = 4;
    const kyAccelerationUnit inch = AccelerationUnitOf(&feet), metric = AccelerationUnitOf(&metres);
    EXPECT_EQ(inch.text, "in/sec^2");
    EXPECT_EQ(metric.text, "m/sec^2");

    // A row types a text into one column and names the column that must follow. A null text means
    // that no update is expected.
    struct Case {
        int col;
        const char* typed;
        double g;
        int otherCol;
        const char* written;
    };
    // Column 2 holds multiples of g and column 3 length per second squared. Typing 0.5 with g =
    // 386.09 in/sec^2 writes 193.045, and 9.80665 divided by the metric g writes 1.00000. Both
    // results carry six significant digits, with trailing zeros kept.
    const Case cases[] = {
        {2, "0.5", inch.g, 3, "193.045"},
        {3, "9.80665", metric.g, 2, "1.00000"},
        {2, "abc", metric.g, 3, nullptr},
        {3, "12abc", metric.g, 2, nullptr},
    };
    for (const Case& c : cases) {
        const auto update = ConvertAccelerationCell(c.col, c.typed, c.g);
        if (!c.written) {
            EXPECT_FALSE(update) << c.typed << " is no number: the other column stays";
            continue;
        }
        ASSERT_TRUE(update) << c.typed;
        EXPECT_EQ(update->col, c.otherCol);
        EXPECT_EQ(update->text, c.written);
    }
    // Column 1 is the period, which has no counterpart to update, so even a proper number gives
    // nothing.
    EXPECT_FALSE(ConvertAccelerationCell(1, "2", inch.g));
}

TEST(SpectrumTable, OkChecksPointsAndNameAgainstTheWorkingList)
{
    const std::vector<kySpectrum> library = {
        {"Default", 0, {{0, 1}, {1, 1}}},
        {"Site A", 0, {{0, 1}, {1, 1}}},
    };
    // The points are out of order on purpose: an accepted spectrum must come back sorted by
    // period, as 0.5, 1.0 and 2.0.
    const std::vector<kySpectrumDataPoint> good = {{2.0, 0.1}, {0.5, 0.4}, {1.0, 0.2}};
    struct Case {
        const char* name;
        std::vector<kySpectrumDataPoint> points;
        std::string label;
        // Index in the library of the spectrum being edited, or -1 for a new one. The entry at
        // this index is left out of the duplicate check.
        int editing;
        kySpectrumFailure failure; // empty message: accepted
    };
    // Rows of a failure count from 1, and column 1 is the period and column 2 the acceleration; 0,
    // 0 means no particular cell. Names compare without regard to case, so "site a" clashes when
    // adding, while "SITE A" passes when entry 1, Site A itself, is being edited.
    const Case cases[] = {
        {"one data row", {{0.0, 1.0}}, "X", -1, {0, 0, "You must have at least two valid rows of data"}},
        {"negative period", {{0.0, 1.0}, {-1.0, 1.0}}, "X", -1, {2, 1, "Invalid period"}},
        {"negative acceleration", {{0.0, -1.0}, {1.0, 1.0}}, "X", -1, {1, 2, "Invalid spectral acceleration"}},
        {"blank name", good, "   ", -1, {0, 0, "You must give a valid spetrum name"}},
        {"another's name in other case", good, "site a", -1, {0, 0, "Duplicate spectrum name is not allowed."}},
        {"its own name kept", good, "SITE A", 1, {}},
        {"a new name", good, "  Site B ", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kySpectrum s;
        // The preset label shows whether a refused build leaves the output alone.
        s.label = "before";
        const auto failure = BuildSpectrum(c.points, c.label, library, c.editing, s);
        if (!c.failure.message.empty()) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->message, c.failure.message);
            EXPECT_EQ(failure->row, c.failure.row);
            EXPECT_EQ(failure->col, c.failure.col);
            EXPECT_EQ(s.label, "before");
            continue;
        }
        ASSERT_FALSE(failure) << failure->message;
        ASSERT_EQ(s.points.size(), 3u);
        EXPECT_EQ(s.points[0].period, 0.5);
        EXPECT_EQ(s.points[1].period, 1.0);
        EXPECT_EQ(s.points[2].period, 2.0);
    }
    // The loop does not look at the label of an accepted spectrum, so the trimming of blanks
    // around the name is tested here.
    kySpectrum s;
    ASSERT_FALSE(BuildSpectrum(good, "  Site B ", library, -1, s));
    EXPECT_EQ(s.label, "Site B");
}

TEST(SolverWindow, RowsMessageLineAndStatus)
{
    kySolverWindowModel w;
    // The first call finds no row and adds one; the second replaces its status. Three calls
    // therefore leave two rows.
    w.ReplaceLast("first", "10%");
    w.ReplaceLast("first", "100%");
    w.Append("second", "Done");
    w.SetStatus("Solving");
    ASSERT_EQ(w.Rows().size(), 2u);
    EXPECT_EQ(w.Rows()[0].status, "100%");
    EXPECT_EQ(w.MessageLine(), "second");
    EXPECT_EQ(w.StatusLine(), "Solving");
    // Clearing has to raise the revision although it just removes things, so that whoever compares
    // revisions notices the emptied window.
    const unsigned before = w.Revision();
    w.Clear();
    EXPECT_TRUE(w.Rows().empty());
    EXPECT_EQ(w.MessageLine(), "");
    EXPECT_EQ(w.StatusLine(), "");
    EXPECT_GT(w.Revision(), before);
}

// Once a run is over its status line says how it ended, not the step that was under way.
TEST(SolverWindow, TheStatusLineEndsWithTheRunsOutcome)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> steps; // a row, or a status line when the row is null
        const char* ended;
    };
    // A closing row with "Completed" or "NOT OK" supplies the outcome, and the abort text survives
    // a later row ending in "...". When the last row has "..." or no status, the run stopped
    // without an outcome and the line becomes empty, so the step text does not linger.
    const Case cases[] = {
        {"completed",
         {{"FACTORIZATION", "OK"}, {nullptr, "reducing load vector"}, {"total", "Completed"}},
         "Completed"},
        {"combinations not solved", {{nullptr, "reducing load vector"}, {"total", "NOT OK"}}, "NOT OK"},
        {"aborted, the step giving up after",
         {{nullptr, "42%"}, {"SOLUTION ABORTED!", ""}, {nullptr, "SOLUTION ABORTED!"}, {"SOLUTION ABORTED!", "..."}},
         "SOLUTION ABORTED!"},
        {"stopped in a step", {{"FACTORIZATION", "OK"}, {nullptr, "reducing load vector"}, {"unstable", "..."}}, ""},
        {"stopped after a heading", {{"PROCESS", "OK"}, {nullptr, "ITERATION 3"}, {"LOAD COMBINATION 6", ""}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kySolverWindowModel w;
        // A finished earlier run is left in place and cleared first, so a "Completed" surviving
        // from it would show up in the rows that expect an empty line.
        w.Append("last run", "Completed");
        w.Clear();
        for (const auto& [row, status] : c.steps)
            row ? w.Append(row, status) : w.SetStatus(status);
        const unsigned before = w.Revision();
        w.EndRun();
        EXPECT_EQ(w.StatusLine(), c.ended);
        // The revision may stay equal, since ending a run whose status line already holds the
        // outcome need not change anything.
        EXPECT_GE(w.Revision(), before);
        w.EndRun(); // a run inside a run ends twice
        EXPECT_EQ(w.StatusLine(), c.ended);
    }
}
