// Mesh runs through the real mesher plug-in: a disc of circular shell4s against its rim polygon and the
// circle, and a slab of a millimetre model meshed onto its beams and solved under pressure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "app/commands/kyMesherRun.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyMeshRunCommands.h"
#include "dialogs/core/forms/kyAutoMeshForms.h"
#include "dialogs/core/forms/kyGenerateForms.h"
#include "dialogs/core/tests/kyFileCommandTesting.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsText.h"

namespace {

using namespace kvsCmd;

class MeshRunEndToEnd : public EditCommandTest {
protected:
    std::deque<std::optional<std::string>> files;
    std::vector<kyFileRequest> requests;

    void SetUp() override
    {
#ifndef KY_HAVE_QUADMESHER
        GTEST_SKIP() << "the mesher plug-in is not built (libgmsh-dev)";
#endif
        EditCommandTest::SetUp();
        AddMeshRunCommands(doc->Commands(), [this] { return std::make_unique<FileHost>(script, files, requests); });
    }
    void TearDown() override
    {
        SetMesherMessageTarget(nullptr);
    }
    const kyNd& Node(int number) const
    {
        return *std::lower_bound(doc->m_Nodes.begin(), doc->m_Nodes.end(), number,
                                 [](const kyNd& n, int k) { return n.number < k; });
    }
    kyPoint At(int number) const
    {
        const kyNd& n = Node(number);
        return kyPoint(n.x, n.y, n.z);
    }
    // Half the cross product of the diagonals: the area of a plane quadrilateral.
    double Area(const kyShell4& s) const
    {
        kyPoint a = At(s.node3) - At(s.node1), b = At(s.node4) - At(s.node2), c;
        cross(c, a, b);
        return 0.5 * std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    }
    double NormalZ(const kyShell4& s) const
    {
        const kyPoint a = At(s.node3) - At(s.node1), b = At(s.node4) - At(s.node2);
        return a.x * b.y - a.y * b.x;
    }
};

TEST_F(MeshRunEndToEnd, CircularShellsFillTheirRimPolygonAndTendToTheCircle)
{
    const double r = 12.0;
    for (unsigned segments : {8u, 64u}) {
        SCOPED_TRACE(segments);
        doc->m_Nodes.clear(), doc->m_Shell4s.clear(), doc->m_Supports.clear();
        script.steps.push_back(Fill<kyGenerateShellCircularForm>(
            [segments](kyGenerateShellCircularForm& f) { f.m_nSegments = segments; }));
        Run(ID_gencirshell);
        EXPECT_EQ(script.notices, std::vector<std::string>{});
        if (segments == 8) {
            EXPECT_EQ(lines_of(kyTestFolder::read(doc->m_strPath + ".SUR"))[10], "C1 P1 P6 P5 STEP 9.42478");
        }
        ASSERT_FALSE(doc->m_Shell4s.empty());
        // The rim: every node on the circle, by angle; each one pinned, and no other node.
        std::map<double, int> rim;
        for (const kyNd& n : doc->m_Nodes) {
            EXPECT_NEAR(n.z, 0.0, 1e-12);
            if (std::fabs(std::hypot(n.x, n.y) - r) < r * 1e-6)
                rim[std::atan2(n.y, n.x)] = n.number;
        }
        ASSERT_GE(rim.size(), segments);
        ASSERT_EQ(doc->m_Supports.size(), rim.size());
        for (const kySupt& s : doc->m_Supports) {
            EXPECT_EQ(s.dofFlags, "111001");
            EXPECT_TRUE(std::any_of(rim.begin(), rim.end(), [&s](const auto& e) { return e.second == s.number; }));
        }
        double polygon = 0.0;
        for (auto it = rim.begin(); it != rim.end(); ++it) {
            const auto next = std::next(it) == rim.end() ? rim.begin() : std::next(it);
            const kyNd &a = Node(it->second), &b = Node(next->second);
            polygon += 0.5 * (a.x * b.y - b.x * a.y);
        }
        double area = 0.0;
        for (const kyShell4& s : doc->m_Shell4s) {
            area += Area(s);
            // Local z along the disc's axis, global Z.
            EXPECT_GT(NormalZ(s), 0.0);
        }
        EXPECT_NEAR(area, polygon, 1e-9 * polygon);
        if (segments == 64) {
            EXPECT_NEAR(area, M_PI * r * r, 0.002 * M_PI * r * r);
        }
    }
}

// A 6 m by 4 m slab of a model in millimetres, far from the origin where six digits would lose half a
// millimetre, bounded by four beams on pinned corners.
TEST_F(MeshRunEndToEnd, SlabOfAMillimetreModelSharesItsEdgeNodesAndCarriesItsLoad)
{
    CMainDoc& d = *doc;
    d.m_Unit.SetConsistentMetric();
    d.m_Unit.unitIndex[UC_LENGTH] = d.m_Unit.unitIndex[UC_DIMENSION] = 2;          // mm
    d.m_Unit.unitIndex[UC_FORCE] = 17;                                             // N
    d.m_Unit.unitIndex[UC_SURFACE_PRESSURE] = d.m_Unit.unitIndex[UC_MODULUS] = 73; // N/mm^2
    ClearLinksAndElements(d);
    SetOneCase(d);
    d.m_dSelfWeightFactor = 0.0;
    d.m_Materials = {kyMat(1)};
    d.m_Materials[0].E = 30000.0;
    d.m_Materials[0].Poisson = 0.2;
    d.m_Sections = {FrameSection(1, 90000.0, 75000.0, 6.75e8, 1e9)};
    d.m_Thicknesses = {kyThick(1)};
    d.m_Thicknesses[0].fThick = 200.0;
    const double x0 = 123456.789, y0 = 98765.4321, a = 6000.0, b = 4000.0;
    d.m_Nodes = {node(1, x0, y0), node(2, x0 + a, y0), node(3, x0 + a, y0 + b), node(4, x0, y0 + b)};
    d.m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4), member(4, 4, 1)};
    d.m_Supports = {support(1, "111000"), support(2, "111000"), support(3, "111000"), support(4, "111000")};
    kyMesh& mesh = d.m_Mesh;
    kyMeshRegion region(1);
    region.label = "REGION 1";
    for (const kyNd& n : d.m_Nodes) {
        kyMeshPoint p(n.number);
        p.label = kyFormat("P%d", n.number);
        p.x = n.x, p.y = n.y, p.z = n.z;
        mesh.points[p.label] = p;
    }
    for (const kyBm& m : d.m_Members) {
        kyMeshCurve c(m.number);
        c.label = kyFormat("QL%d", m.number);
        c.type = 1;
        c.points = {m.node1, m.node2};
        c.step = 500.0;
        mesh.curves[c.label] = c;
        region.curves.push_back(c.label);
    }
    mesh.regions[1] = region;

    script.steps.push_back(Fill<kyMeshGenerationForm>([](kyMeshGenerationForm&) {}, 4));
    host.answers = {kyIDYES};
    Run(ID_meshgenerate);
    EXPECT_EQ(script.notices, std::vector<std::string>{});
    ASSERT_GE(d.m_Shell4s.size(), 96u);
    // Every node of the slab's edges is a node of its beams, split there, and no two nodes share a place.
    std::set<int> beamNodes;
    for (const kyBm& m : d.m_Members)
        beamNodes.insert({m.node1, m.node2});
    int edgeNodes = 0;
    for (const kyNd& n : d.m_Nodes) {
        const bool edge = std::fabs(n.x - x0) < 0.01 || std::fabs(n.x - x0 - a) < 0.01 || std::fabs(n.y - y0) < 0.01 ||
                          std::fabs(n.y - y0 - b) < 0.01;
        edgeNodes += edge;
        EXPECT_EQ(edge, beamNodes.count(n.number) == 1) << n.number;
    }
    EXPECT_EQ(d.m_Members.size(), static_cast<std::size_t>(edgeNodes));
    for (std::size_t i = 0; i < d.m_Nodes.size(); ++i)
        for (std::size_t j = i + 1; j < d.m_Nodes.size(); ++j)
            EXPECT_GT(std::hypot(d.m_Nodes[i].x - d.m_Nodes[j].x, d.m_Nodes[i].y - d.m_Nodes[j].y), 1.0);

    const double p = 0.005; // N/mm^2
    for (const kyShell4& s : d.m_Shell4s) {
        kyShellLoad load(s.number);
        load.coordinate_type = 1;
        load.direction = 2;
        load.value = -p;
        d.m_CaseLoads[0].shell4Loads.push_back(load);
    }
    d.RunStaticAnalysis(false);
    // Only the merge's question and reports were shown, none of the run's complaints.
    for (const auto& m : host.messages)
        if (m.text.find("merge") == std::string::npos && m.text.find("exploding") == std::string::npos)
            ADD_FAILURE() << m.text;
    ASSERT_TRUE(d.HasStaticSolution());
    double rz = 0.0;
    for (const kyResult6Val& r : d.m_CombResults[0].reactions)
        rz += r.values[2]; // Z
    EXPECT_NEAR(rz, p * a * b, 1e-6 * p * a * b);
}

} // namespace
