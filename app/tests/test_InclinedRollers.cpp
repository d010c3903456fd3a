// An inclined roller made by the Geometry command, solved: the node moves only along the line to the reference
// point, by the displacement a guided cantilever's two stiffnesses give along that line.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/commands/kyMultiDofConstraints.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/fem/kyRunHarness.h"
#include "testsupport/kyModelFixtures.h"

namespace {

constexpr double E = 2.9e7, A = 10.0, I = 100.0, L = 120.0, P = 1000.0;

class InclinedRollerRun : public kyRunTest {};

const kyResult6Val& DisplacementOf(const CkyStruct& m, int node)
{
    for (const kyResult6Val& r : m.m_CombResults.at(0).displacements)
        if (r.number == node)
            return r;
    throw std::runtime_error("no displacement");
}

} // namespace

TEST_F(InclinedRollerRun, TheTipMovesAlongTheLineToThePointByItsStiffnessAlongIt)
{
    CkyStruct m(kyNoFileInput);
    m.m_bInteractive = false;
    m.m_bShearDeformation = 0;
    kyMat mat(1);
    mat.E = E;
    mat.Poisson = 0.3;
    mat.Density = 0.0;
    m.m_Materials = {mat};
    m.m_Sections = {FrameSection(1, A, 8.0, I, 200.0)};
    // Node 2 keeps its plane translations only, and its rotation is held: a guided cantilever tip.
    m.m_Nodes = {node(1, 0), node(2, L)};
    m.m_Members = {member(1, 1, 2)};
    m.m_Supports = {support(1, "111111"), support(2, "001111")};
    SetOneCase(m);
    ClearLinksAndElements(m);
    m.m_CaseLoads[0].ndLoads = {nodal(2, 0, P)};
    m.m_Nodes[1].status = 1;
    // The line from (L - 60, -80, 0) to the node runs along (0.6, 0.8, 0).
    const kyInclinedRollers rollers = InclinedRollersOfSelectedNodes(m, kyPoint(L - 60.0, -80.0, 0.0), 0);
    AddMultiDofConstraints(m, rollers.constraints);
    ASSERT_EQ(runStatic(m), 1);

    const double kx = E * A / L, ky = 12.0 * E * I / (L * L * L);
    const double s = P * 0.6 / (kx * 0.36 + ky * 0.64);
    const kyResult6Val& u = DisplacementOf(m, 2);
    EXPECT_NEAR(u.values[0], 0.6 * s, 1e-4 * s);
    EXPECT_NEAR(u.values[1], 0.8 * s, 1e-4 * s);
}
