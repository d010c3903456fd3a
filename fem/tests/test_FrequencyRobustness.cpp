// Frequency runs at the edges of the 64-bit solver: a floor held by a rigid diaphragm, whose links are stiffer
// than anything else by the diaphragm factor, and iterations that stop before every requested mode converged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/fem/kyRunHarness.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kyException.h"

namespace {

constexpr double E = 2.9e7, A = 20.0, I = 800.0, J = 50.0, g = 386.09;
constexpr double H = 144.0, B = 240.0, W = 10000.0;
enum { UX, UY, UZ };

// Four columns of height H at the corners of a B x B floor, fixed at the base, a rigid diaphragm through the
// four tops, and on each top either a weight W (gravity along -Y: masses on X, Y and Z) or masses W / g on the
// two horizontal freedoms only.
std::unique_ptr<CkyStruct> diaphragmFloor(bool weights)
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_bInteractive = false;
    m->m_bShearDeformation = 0;
    ClearLinksAndElements(*m);
    kyMat mat(1);
    mat.E = E;
    mat.Density = 0.0;
    m->m_Materials = {mat};
    m->m_Sections = {FrameSection(1, A, 10.0, I, J)};
    const double xz[4][2] = {{0, 0}, {B, 0}, {B, B}, {0, B}};
    for (int c = 0; c < 4; ++c) {
        m->m_Nodes.push_back(node(1 + c, xz[c][0], 0.0, xz[c][1]));
        m->m_Nodes.push_back(node(5 + c, xz[c][0], H, xz[c][1]));
        m->m_Members.push_back(member(1 + c, 1 + c, 5 + c));
        m->m_Supports.push_back(support(1 + c, "222222"));
    }
    kyDiaphragm d(1);
    d.node1 = 5;
    d.node2 = 6;
    d.node3 = 7;
    d.node4 = 8;
    m->m_Diaphragms = {d};
    SetOneCase(*m);
    for (int c = 0; c < 4; ++c) {
        if (weights) {
            m->m_CaseLoads[0].ndLoads.push_back(nodal(5 + c, UY, -W));
            continue;
        }
        for (int dir : {UX, UZ}) {
            kyNdLoad mass(5 + c);
            mass.direction = dir;
            mass.value = W / g;
            m->m_Masses.push_back(mass);
        }
    }
    m->m_nGravityAxis = UY;
    m->m_nFrequencyComb = 0;
    m->m_nModes = 2;
    return m;
}

class FrequencyRobustness : public kyRunTest {
protected:
    // The run's result, or the text of its failure in `error`.
    int run(CkyStruct& m, std::string& error, std::string* log = nullptr)
    {
        try {
            return runLogged(
                m, [](CkyStruct& s) { return s.ExecuteFrequency(false); }, log);
        } catch (const kyException& e) {
            error = e.what();
            return -1;
        }
    }
};

// With masses on the horizontal freedoms only there are eight, so the subspace (at least eight vectors) must
// hold the five in-plane deformations of the diaphragm, about 1e6 times stiffer than the sway. In 64 bits
// their parts of the iteration vectors sink below rounding within three iterations and the projected mass
// matrix stops being positive definite; 128 bits keep them, and so does a smaller factor.
TEST_F(FrequencyRobustness, RigidDiaphragmFloor)
{
    // Sway of the floor: four cantilevers (tops free to turn) carrying 4 W.
    const double sway = 3.0 * E * I / (H * H * H) / (W / g);
    struct Case {
        int solver, vectors;
        double factor;
        bool weights, solves;
    };
    const Case cases[] = {
        {1, 8, 10000.0, false, true},  {0, 4, 10000.0, false, false}, {0, 6, 10000.0, false, false},
        {0, 8, 10000.0, false, false}, {0, 8, 100.0, false, true},    {0, 8, 10000.0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "solver " << c.solver << ", " << c.vectors << " vectors, factor " << c.factor
                                        << (c.weights ? ", weights" : ", horizontal masses"));
        auto m = diaphragmFloor(c.weights);
        m->m_nSolver = c.solver;
        m->m_nIterationVectors = c.vectors;
        m->m_dDiaphragmFactor = c.factor;
        std::string error;
        const int result = run(*m, error);
        if (c.solves) {
            ASSERT_EQ(result, 1) << error;
            ASSERT_EQ(m->m_EigenResults.size(), 2u);
            EXPECT_NEAR(m->m_EigenResults[0].eigenvalue, sway, 1e-4 * sway);
            EXPECT_NEAR(m->m_EigenResults[1].eigenvalue, sway, 1e-4 * sway);
        } else {
            EXPECT_EQ(error.rfind("MATRICES NOT POSITIVE DEFINITE IN JACOBI", 0), 0u) << error;
            EXPECT_NE(error.find("\nThe 64-bit solver cannot tell the stiff freedoms of the rigid diaphragms apart. "
                                 "Run the frequency analysis with the 128-bit solver (Run | Analysis Options), or "
                                 "lower the diaphragm stiffness factor (Settings | Data Options)."),
                      std::string::npos)
                << error;
        }
    }
}

// A lumped cantilever along X (30 masses on Y): the iteration stopped early names the modes whose error
// measure is above the tolerance, in the window and in the log; fewer vectors than modes take the count the
// options dialog proposes.
TEST_F(FrequencyRobustness, OpenModesAreNamedAndTooFewVectorsAreRaised)
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_bInteractive = false;
    ClearLinksAndElements(*m);
    kyMat mat(1);
    mat.E = E;
    mat.Density = 0.0;
    m->m_Materials = {mat};
    m->m_Sections = {FrameSection(1, A, 10.0, I, J)};
    m->m_Supports = {support(1, "222222")};
    for (int k = 0; k <= 30; ++k) {
        m->m_Nodes.push_back(node(k + 1, 12.0 * k));
        if (k > 0) {
            m->m_Members.push_back(member(k, k, k + 1));
            m->m_Supports.push_back(support(k + 1, "202220"));
        }
    }
    SetOneCase(*m);
    for (int k = 2; k <= 31; ++k)
        m->m_CaseLoads[0].ndLoads.push_back(nodal(k, UY, -100.0));
    m->m_nGravityAxis = UY;
    m->m_nFrequencyComb = 0;

    m->m_nModes = 12;
    m->m_nIterationVectors = 12;
    m->m_nMaxSubspaceIterations = 2;
    std::string error, log;
    ASSERT_EQ(run(*m, error, &log), 1) << error;
    EXPECT_TRUE(hasRow("NO CONVERGENCE IN MAXIMUM NUMBER OF ITERATION PERMITTED", "WARNING"));
    EXPECT_TRUE(hasRowStarting("MODES WITH AN ERROR MEASURE ABOVE THE TOLERANCE 0.001: ", "WARNING"));
    std::string named;
    for (std::size_t i = 0; i < m->m_EigenResults.size(); ++i)
        if (m->m_EigenResults[i].errorMeasure > 1e-3)
            named += (named.empty() ? "" : ", ") + std::to_string(i + 1);
    ASSERT_FALSE(named.empty());
    EXPECT_NE(log.find("MODES WITH AN ERROR MEASURE ABOVE THE TOLERANCE 0.001: " + named + ";  WARNING"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("NO CONVERGENCE IN MAXIMUM NUMBER OF ITERATION PERMITTED;  WARNING"), std::string::npos);

    m->m_nIterationVectors = 5;
    m->m_nMaxSubspaceIterations = 18;
    m_Host.rows.clear();
    ASSERT_EQ(run(*m, error, &log), 1) << error;
    EXPECT_TRUE(hasRow("Number of iteration vectors 5 is less than the number of modes 12; 20 are used", "WARNING"));
    EXPECT_TRUE(hasRow("Number of subspace iteration vectors used: 20", "OK"));
    EXPECT_FALSE(hasRowStarting("MODES WITH AN ERROR MEASURE", "WARNING"));
    EXPECT_EQ(m->m_nIterationVectors, 5); // the model's setting stays
}

} // namespace
