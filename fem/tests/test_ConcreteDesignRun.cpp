// The concrete run over a whole analysed model: refusals, the copy in the design units it works on, and the
// beam, column, shear and plate loops on a portal with a slab.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fem/model/CkyStruct.h"
#include "rc/CConcRectBeam.h"
#include "testsupport/fem/kyDesignModels.h"
#include "testsupport/fem/kyRunHarness.h"
#include "tools/kyException.h"

namespace {

class ConcreteDesignRun : public kyRunTest {
protected:
    void SetUp() override
    {
        m_Model = ConcretePortal();
        ASSERT_EQ(runStatic(*m_Model), 1);
        m_Before = InputText(*m_Model);
    }
    int runDesign(std::string* log = nullptr)
    {
        return runLogged(
            *m_Model, [](CkyStruct& s) { return s.ExecuteConcreteDesign(); }, log);
    }

    std::unique_ptr<kyDesignModel> m_Model;
    std::string m_Before;
};

// The envelope read between its stations, by hand.
void envelope_at(double& Mmin, double& Mmax, const kyMaxBmVMD& e, double x)
{
    for (std::size_t i = 0; i + 1 < e.stations.size(); ++i) {
        const kyMaxVMD& a = e.stations[i];
        const kyMaxVMD& b = e.stations[i + 1];
        if (a.position <= x && x <= b.position) {
            const double t = (x - a.position) / (b.position - a.position);
            Mmin = a.min[5] + t * (b.min[5] - a.min[5]);
            Mmax = a.max[5] + t * (b.max[5] - a.max[5]);
            return;
        }
    }
    FAIL() << "no station pair holds " << x;
}

TEST_F(ConcreteDesignRun, DesignsEveryKindAndGivesTheInputBackExactly)
{
    std::string log;
    ASSERT_EQ(runDesign(&log), 1);
    EXPECT_EQ(InputText(*m_Model), m_Before);
    EXPECT_TRUE(hasRow("START CHECKING RC INPUT", "..."));
    EXPECT_TRUE(hasRow("FINISHED CHECKING RC INPUT", "OK"));
    EXPECT_EQ(lastRow().message, "total time spent on RC design 0 seconds");
    EXPECT_EQ(lastRow().status, "Completed");
    EXPECT_NE(log.find("\nSolving...\n\n"), std::string::npos);

    ASSERT_EQ(m_Model->m_BmRcResults.size(), 1u);
    const kyBmRcResult& beam = m_Model->m_BmRcResults[0];
    EXPECT_EQ(beam.number, 3);
    // The 12 in wide column below each end: its half width is the face distance.
    EXPECT_DOUBLE_EQ(beam.supportFaceStart, 6.0);
    EXPECT_DOUBLE_EQ(beam.supportFaceEnd, 6.0);
    ASSERT_FALSE(beam.stations.empty());

    // The station at the joint is designed for the moment at the column face, in kip-ft for the library.
    const kyMaxBmVMD& envelope = m_Model->m_RcEnvelopes.at(2);
    double Mneg = 0.0, Mpos = 0.0;
    envelope_at(Mneg, Mpos, envelope, 6.0 / 240.0);
    const kyBmReinf& end = beam.stations.front();
    EXPECT_DOUBLE_EQ(end.position, 0.0);
    EXPECT_NEAR(end.topMoment, Mneg, 1e-6 * std::fabs(Mneg));
    ASSERT_LT(Mneg, 0.0);
    kyBarDatabase bars = UsBars();
    CConcRectBeam direct(m_Model->m_nAciEdition);
    direct.SetBarDatabase(&bars);
    direct.SetFc(4.0);
    direct.SetFy(60.0);
    direct.SetDim(12.0, 20.0 - 2.5, 2.5);
    direct.SetCalcMinAs(false);
    double As = 0.0, AsPrime = 0.0, a = 0.0;
    direct.CalcAs(As, AsPrime, a, std::fabs(Mneg) / 12000.0, 0.0, false);
    EXPECT_GT(As, 0.0);
    EXPECT_NEAR(end.topAs, As, 1e-9);

    ASSERT_EQ(m_Model->m_ColRcResults.size(), 2u);
    for (const kyColRcResult& c : m_Model->m_ColRcResults) {
        EXPECT_EQ(c.status, 0) << c.number;
        EXPECT_EQ(c.section.rfind("Rect_BH12x12_fc4_fy60_Bars004#8_NX002_NY002", 0), 0u) << c.section;
        EXPECT_LE(c.unityCheck, 1.0);
    }
    EXPECT_EQ(m_Model->m_RcShearResults.size(), 3u);
    ASSERT_EQ(m_Model->m_PlateRcResults.size(), 1u);
    EXPECT_EQ(m_Model->m_PlateRcResults[0].number, 1);
    EXPECT_FALSE(m_Model->m_bInternalUnits);
}

TEST_F(ConcreteDesignRun, WithoutStaticResultsRefusesAndChangesNothing)
{
    m_Model->m_RcEnvelopes.clear();
    m_Model->m_WoodArmerMoments.clear();
    m_Host.rows.clear();
    EXPECT_EQ(runDesign(), 0);
    ASSERT_EQ(m_Host.messages.size(), 1u);
    EXPECT_EQ(m_Host.messages[0].text, "There are no static analysis results to perform concrete design!");
    EXPECT_TRUE(m_Host.rows.empty());
    EXPECT_EQ(InputText(*m_Model), m_Before);
    EXPECT_TRUE(m_Model->m_BmRcResults.empty());
}

// Right after an analysis with no combination flagged for concrete the envelopes are empty: the refusal names
// the missing flag, not the analysis that has been run.
TEST_F(ConcreteDesignRun, WithNoCombinationFlaggedRefusesAndSaysSo)
{
    m_Model->m_LoadCombs[0].concreteDesign = 0;
    ASSERT_EQ(runStatic(*m_Model), 1);
    ASSERT_TRUE(m_Model->m_RcEnvelopes.empty());
    m_Before = InputText(*m_Model);
    m_Host.rows.clear();
    EXPECT_EQ(runDesign(), 0);
    ASSERT_EQ(m_Host.messages.size(), 1u);
    EXPECT_EQ(m_Host.messages[0].text, "No load combination is selected for concrete design.");
    EXPECT_TRUE(m_Host.rows.empty());
    EXPECT_EQ(InputText(*m_Model), m_Before);
    EXPECT_TRUE(m_Model->m_BmRcResults.empty());
    EXPECT_TRUE(m_Model->m_PlateRcResults.empty());
}

TEST_F(ConcreteDesignRun, AnInvalidInputOrAnAbortLeavesTheModelAsItWas)
{
    {
        SCOPED_TRACE("input check fails");
        m_Model->m_nBarDatabase = 5;
        m_Before = InputText(*m_Model);
        EXPECT_EQ(runDesign(), 0);
        EXPECT_EQ(m_Host.messages.back().text, "Invalid input, please check log file for details.");
        EXPECT_EQ(InputText(*m_Model), m_Before);
        m_Model->m_nBarDatabase = 0;
        m_Before = InputText(*m_Model);
    }
    {
        SCOPED_TRACE("Escape in the column solver, after the beams are designed");
        ASSERT_EQ(runDesign(), 1);
        ASSERT_FALSE(m_Model->m_BmRcResults.empty());
        ASSERT_FALSE(m_Model->m_BmRcResults[0].stations.empty());
        const double bottomAs = m_Model->m_BmRcResults[0].stations[0].bottomAs;
        const std::size_t beams = m_Model->m_BmRcResults.size(), columns = m_Model->m_ColRcResults.size();
        m_Host.escapePresses = 1;
        m_Host.answers = {kyIDYES};
        try {
            runDesign();
            ADD_FAILURE() << "the run went on";
        } catch (const kyException& e) {
            EXPECT_EQ(e.message, "RC solution aborted");
        }
        EXPECT_FALSE(m_Model->m_bInternalUnits);
        EXPECT_EQ(InputText(*m_Model), m_Before);
        // The beams designed before the abort were the copy's: the model keeps its earlier design whole.
        ASSERT_EQ(m_Model->m_BmRcResults.size(), beams);
        EXPECT_EQ(m_Model->m_ColRcResults.size(), columns);
        EXPECT_EQ(m_Model->m_BmRcResults[0].stations[0].bottomAs, bottomAs);
    }
}

} // namespace
