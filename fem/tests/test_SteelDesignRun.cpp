// The steel run over a whole analysed model, and the factors it shares with the concrete columns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyDesignModels.h"
#include "testsupport/fem/kyRunHarness.h"
#include "tools/kyException.h"

namespace {

TEST(CalcCm, FromTheEndMoments)
{
    struct Case {
        double Ma, Mb;
        int transverse;
        double Cm;
    };
    const Case cases[] = {
        {10, 10, 0, 1.0},                     // single curvature, uniform moment
        {10, -10, 0, 0.4},                    // reverse curvature: 0.6 - 0.4 = 0.2, raised to 0.4
        {10, -5, 0, 0.4},                     // 0.6 - 0.2
        {-10, -5, 0, 0.8},                    // 0.6 + 0.2, both negative is still single curvature
        {10, 0, 0, 0.6},                      // one end free of moment
        {0, 0, 0, 1.0},    {10, -10, 1, 1.0}, // transverse load between the ends
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CkyStruct::CalcCm(c.Ma, c.Mb, c.transverse), c.Cm) << c.Ma << ", " << c.Mb;
}

// Diagram of n segments of a simple span under uniform load: M = 4 t (1 - t) at the fraction t.
kyBmVMD parabola(int n)
{
    kyBmVMD d(1);
    for (int k = 0; k <= n; ++k) {
        kyVMD v;
        v.position = static_cast<double>(k) / n;
        v.Mz = 4.0 * v.position * (1.0 - v.position);
        d.stations.push_back(v);
    }
    return d;
}

TEST(CalcCb, ModificationFactorOfTheSegmentHoldingTheStation)
{
    kyDesignModel m;
    const kyBmVMD d = parabola(60);
    const double L = 240.0;
    // Braced at the ends only: 12.5 / (2.5 + 3 x 0.75 + 4 + 3 x 0.75).
    EXPECT_NEAR(m.CalcCb(d, L, L, 0.5 * L), 12.5 / 11.0, 1e-12);
    EXPECT_NEAR(m.CalcCb(d, L, L, 0.5 * L), 1.136, 5e-4);
    // Braced at the thirds: the middle third, and at L / 3 the first third.
    const auto M = [](double t) { return 4.0 * t * (1.0 - t); };
    const double middle = 12.5 / (2.5 + 3 * M(5.0 / 12) + 4 * M(0.5) + 3 * M(7.0 / 12));
    const double first = 12.5 * M(1.0 / 3) / (2.5 * M(1.0 / 3) + 3 * M(1.0 / 12) + 4 * M(1.0 / 6) + 3 * M(0.25));
    EXPECT_NEAR(m.CalcCb(d, L, L / 3, 0.5 * L), middle, 1e-9);
    EXPECT_NEAR(m.CalcCb(d, L, L / 3, L / 3), first, 1e-9);
    // Moment only at the ends of the segment would give 5: the factor stops at 3. No moment at all gives 1.
    kyBmVMD spikes(1);
    spikes.stations = {kyVMD{0, 0, 0, 0, 0, 0, 1, 0, 0}, kyVMD{0.01, 0, 0, 0, 0, 0, 0, 0, 0},
                       kyVMD{0.99, 0, 0, 0, 0, 0, 0, 0, 0}, kyVMD{1, 0, 0, 0, 0, 0, 1, 0, 0}};
    EXPECT_DOUBLE_EQ(m.CalcCb(spikes, L, L, 0.5 * L), 3.0);
    kyBmVMD none(1);
    none.stations = {kyVMD{0, 0, 0, 0, 0, 0, 0, 0, 0}, kyVMD{1, 0, 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_DOUBLE_EQ(m.CalcCb(none, L, 0.0, 0.0), 1.0); // continuously braced, Lb = 0
}

class SteelDesignRun : public kyRunTest {
protected:
    int design(kyDesignModel& m)
    {
        return runLogged(m, [](CkyStruct& s) { return s.ExecuteSteelDesign(); });
    }
};

TEST_F(SteelDesignRun, OwnSectionFirstThenTheCandidatesThatPass)
{
    // 50 lb/in on 20 ft: Mu = 50 x 240^2 / 8 = 30 kip-ft, about half of what a W12X26 braced at its ends only
    // carries.
    auto m = SteelBeam(-50.0, "W12");
    ASSERT_EQ(runStatic(*m), 1);
    const std::string before = InputText(*m);
    m->m_nMaxCandidates = 4;
    ASSERT_EQ(design(*m), 1);
    EXPECT_EQ(InputText(*m), before);
    EXPECT_TRUE(hasRow("FINISHED CHECKING STEEL INPUT", "OK"));
    EXPECT_EQ(lastRow().message, "total time spent on steel design 0 seconds");
    ASSERT_EQ(m->m_SteelResults.size(), 1u);
    const kySteelResult& r = m->m_SteelResults[0];
    EXPECT_DOUBLE_EQ(r.length, 240.0);
    EXPECT_DOUBLE_EQ(r.Lb, 240.0);
    ASSERT_GE(r.sections.size(), 2u);
    ASSERT_LE(r.sections.size(), 4u);
    EXPECT_EQ(r.sections[0].section, "W12X26");
    const kySteelSectionResult& own = r.sections[0];
    EXPECT_NEAR(own.Mux, 50.0 * 240.0 * 240.0 / 8.0, 1e-6 * 50.0 * 240.0 * 240.0 / 8.0); // back in lb-in
    EXPECT_LT(own.criticalRatio, 1.0);
    EXPECT_DOUBLE_EQ(own.position, 0.5);
    EXPECT_NEAR(own.Cb, 12.5 / 11.0, 2e-3); // the member's own diagram of 20 segments
    EXPECT_DOUBLE_EQ(own.Cmx, 1.0);         // transverse load
    for (std::size_t i = 1; i < r.sections.size(); ++i) {
        EXPECT_NE(r.sections[i].section, "W12X26");
        EXPECT_EQ(r.sections[i].section.rfind("W12", 0), 0u);
        EXPECT_LE(r.sections[i].criticalRatio, 1.0);
    }

    m->m_nMaxCandidates = 1;
    ASSERT_EQ(design(*m), 1);
    ASSERT_EQ(m->m_SteelResults.size(), 1u);
    ASSERT_EQ(m->m_SteelResults[0].sections.size(), 1u);
    EXPECT_EQ(m->m_SteelResults[0].sections[0].section, "W12X26");
}

TEST_F(SteelDesignRun, TheOwnSectionIsReportedEvenWhenItFails)
{
    auto m = SteelBeam(-200.0, "W12"); // Mu = 120 kip-ft: a W12X26 unbraced over 20 ft buckles first
    ASSERT_EQ(runStatic(*m), 1);
    ASSERT_EQ(design(*m), 1);
    const kySteelResult& r = m->m_SteelResults.at(0);
    ASSERT_FALSE(r.sections.empty());
    EXPECT_EQ(r.sections[0].section, "W12X26");
    EXPECT_GT(r.sections[0].criticalRatio, 1.0);
    for (std::size_t i = 1; i < r.sections.size(); ++i)
        EXPECT_LE(r.sections[i].criticalRatio, 1.0) << r.sections[i].section;
}

// A member that is steel by its shape or by its material and still cannot be designed is named with the reason,
// in the solver window and the log, and counted; one of another material on a section of its own is simply not
// steel.
TEST_F(SteelDesignRun, MembersThatAreNotSteelGetNoResult)
{
    struct Case {
        const char* name;
        void (*edit)(CkyStruct&);
        const char* named; // the row and log line, nullptr when the member is left out without one
    };
    const Case cases[] = {
        {"concrete modulus", [](CkyStruct& s) { s.m_Materials[0].E = 3.0e6; },
         "MEMBER 1 is left out of the steel design: E = 3000 ksi of its material 1 is not about 29000 ksi"},
        {"excluded", [](CkyStruct& s) { s.m_Members[0].steelExcluded = 1; }, nullptr},
        {"not an AISC shape", [](CkyStruct& s) { s.m_Sections[0].label = "Rect12x12"; },
         "MEMBER 1 is left out of the steel design: its section Rect12x12 is not an AISC shape"},
        {"concrete on a section of its own",
         [](CkyStruct& s) {
             s.m_Materials[0].E = 3.0e6;
             s.m_Sections[0].label = "Rect12x12";
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = SteelBeam(-200.0);
        c.edit(*m);
        ASSERT_EQ(runStatic(*m), 1);
        m_Host.rows.clear();
        std::string log;
        ASSERT_EQ(runLogged(
                      *m, [](CkyStruct& s) { return s.ExecuteSteelDesign(); }, &log),
                  1);
        EXPECT_TRUE(m->m_SteelResults.empty());
        if (c.named) {
            EXPECT_TRUE(hasRow(c.named, "WARNING"));
            EXPECT_NE(log.find(c.named), std::string::npos) << log;
            EXPECT_TRUE(hasRow("STEEL DESIGN OF 0 MEMBERS, 1 LEFT OUT", "WARNING"));
        } else {
            EXPECT_FALSE(hasRowStarting("MEMBER 1 is left out", "WARNING"));
            EXPECT_TRUE(hasRow("STEEL DESIGN OF 0 MEMBERS, 0 LEFT OUT", "OK"));
        }
    }
}

TEST_F(SteelDesignRun, EscapeAbortsWithTheInputInUserUnits)
{
    auto m = SteelBeam(-200.0);
    ASSERT_EQ(runStatic(*m), 1);
    const std::string before = InputText(*m);
    m_Host.escapePresses = 1;
    m_Host.answers = {kyIDYES};
    try {
        design(*m);
        ADD_FAILURE() << "the run went on";
    } catch (const kyException& e) {
        EXPECT_EQ(e.message, "SOLUTION ABORTED!");
    }
    EXPECT_FALSE(m->m_bInternalUnits);
    EXPECT_EQ(InputText(*m), before);
}

// A member checked in no combination would get ratios of 0, which read as passes: the run refuses, and what
// the last run wrote stays as it was.
TEST_F(SteelDesignRun, WithoutAFlaggedCombinationThatHasASolutionRefuses)
{
    struct Case {
        const char* name;
        void (*edit)(CkyStruct&);
        const char* message;
    };
    const Case cases[] = {
        {"nothing flagged", [](CkyStruct& s) { s.m_LoadCombs[0].steelDesign = 0; },
         "No load combination is selected for steel design."},
        {"only a combination added since the analysis",
         [](CkyStruct& s) {
             s.m_LoadCombs[0].steelDesign = 0;
             s.m_LoadCombs.push_back(s.m_LoadCombs[0]);
             s.m_LoadCombs[1].steelDesign = 1;
         },
         "There are no static analysis results to perform steel design!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = SteelBeam(-200.0);
        ASSERT_EQ(runStatic(*m), 1);
        ASSERT_EQ(design(*m), 1);
        const std::vector<kySteelResult> before = m->m_SteelResults;
        ASSERT_EQ(before.size(), 1u);
        c.edit(*m);
        m_Host.rows.clear();
        m_Host.messages.clear();
        EXPECT_EQ(design(*m), 0);
        ASSERT_EQ(m_Host.messages.size(), 1u);
        EXPECT_EQ(m_Host.messages[0].text, c.message);
        EXPECT_TRUE(m_Host.rows.empty());
        ASSERT_EQ(m->m_SteelResults.size(), 1u);
        EXPECT_EQ(m->m_SteelResults[0].sections.at(0).criticalRatio, before[0].sections.at(0).criticalRatio);
    }
}

// The check runs in the design's units: an Fy of 50000 ksi typed into a pound-inch model is refused by name.
TEST_F(SteelDesignRun, AYieldInOtherUnitsThanEIsRefusedAndNothingIsChecked)
{
    auto m = SteelBeam(-200.0);
    m->m_Materials[0].fy = 50000.0 * 1000.0;
    ASSERT_EQ(runStatic(*m), 1);
    std::string log;
    EXPECT_EQ(runLogged(
                  *m, [](CkyStruct& s) { return s.ExecuteSteelDesign(); }, &log),
              0);
    EXPECT_EQ(m_Host.messages.back().text, "Invalid input, please check log file for details.");
    EXPECT_TRUE(hasRow("Invalid steel material properties found", "NOT OK"));
    EXPECT_NE(log.find("]: invalid steel material properties (Fy >= 0.1 * E)"), std::string::npos) << log;
    EXPECT_TRUE(m->m_SteelResults.empty());
}

TEST_F(SteelDesignRun, AFlaggedCombinationWithoutSolutionIsNamedAndLeftOut)
{
    auto m = SteelBeam(-200.0);
    ASSERT_EQ(runStatic(*m), 1);
    ASSERT_EQ(design(*m), 1);
    const double ratio = m->m_SteelResults.at(0).sections.at(0).criticalRatio;
    m->m_LoadCombs.push_back(m->m_LoadCombs[0]);
    m->m_LoadCombs[1].label = "C2";
    std::string log;
    ASSERT_EQ(runLogged(
                  *m, [](CkyStruct& s) { return s.ExecuteSteelDesign(); }, &log),
              1);
    const std::string text = "LOAD COMBINATION 2: C2 has no solution and is left out of the steel design";
    EXPECT_TRUE(hasRow(text, "WARNING"));
    EXPECT_NE(log.find(text), std::string::npos);
    EXPECT_EQ(m->m_SteelResults.at(0).sections.at(0).criticalRatio, ratio);
    EXPECT_EQ(m->m_SteelResults.at(0).sections.at(0).combination, 0);
}

TEST_F(SteelDesignRun, WithoutDisplacementsOfTheFirstCombinationRefuses)
{
    auto m = SteelBeam(-200.0);
    EXPECT_EQ(design(*m), 0);
    ASSERT_EQ(m_Host.messages.size(), 1u);
    EXPECT_EQ(m_Host.messages[0].text, "There are no static analysis results to perform steel design!");
}

} // namespace
