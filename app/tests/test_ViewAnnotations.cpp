// The annotation lists of the model view: which texts each item writes and where, the scope and frozen
// filters, the formats of reactions and resultants, local axes, and the names of the mesh model.
#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/CMainDoc.h"
#include "app/tests/kyViewTesting.h"
#include "tools/kvsConstants.h"
#include "tools/kvsHost.h"

namespace {

using S = DisplayListSlot;

struct Label {
    int placement;
    kyPoint at;
    std::string text;
};

std::vector<Label> labels(const kyRecordingSink& sink, S slot)
{
    std::vector<Label> out;
    for (const kyDrawOp& op : sink.Calls(slot, kyDrawOp::Text))
        if (!op.text.empty()) // the font draws nothing for an empty text
            out.push_back({static_cast<int>(op.values[0]), op.points[0], op.text});
    return out;
}

std::vector<std::string> texts(const kyRecordingSink& sink, S slot)
{
    std::vector<std::string> out;
    for (const Label& l : labels(sink, slot))
        out.push_back(l.text);
    return out;
}

bool near(const kyPoint& a, const kyPoint& b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

// Two members in an L: a column 1-2 of 3 along Y and a beam 2-3 of 4 along X; one shell and one brick
// beside them. Named properties and criteria so that their labels can be read.
kyTestView model()
{
    kyTestView t;
    CMainDoc& d = *t.doc;
    d.m_Nodes = {node(1, 0, 0, 0), node(2, 0, 3, 0), node(3, 4, 3, 0), node(4, 0, 3, 2),
                 node(5, 4, 0, 2), node(6, 4, 3, 2), node(7, 0, 0, 2), node(8, 4, 0, 0)};
    d.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    d.m_Shell4s = {shell4(1, 1, 8, 3, 2)};
    d.m_Bricks = {brick(1, {1, 8, 3, 2, 7, 5, 6, 4})};
    d.m_Sections[0].label = "W10X33";
    d.m_Materials[0].label = "Steel";
    d.m_Thicknesses[0].fThick = 0.5;
    kyBmRcCrit beam(1);
    beam.label = "Beams";
    kyColRcCrit column(1);
    column.label = "Columns";
    kyPlateRcCrit plate(1);
    plate.label = "Slabs";
    kySteelCrit steel(1);
    steel.label = "Frames";
    d.m_BmRcCrits = {beam};
    d.m_ColRcCrits = {column};
    d.m_PlateRcCrits = {plate};
    d.m_SteelCrits = {steel};
    return t;
}

void annotate(kyTestView& t, std::initializer_list<int> items, int scope = 0)
{
    auto& a = t.view->m_ViewSetting.m_nAnnotate;
    a.fill(0);
    for (int i : items)
        a[i] = 1;
    t.view->m_ViewSetting.m_nAnnotateScope = scope;
}

// A static result for the first combination with every node displaced by d along X.
void solve(CMainDoc& d, double dx)
{
    d.m_CombResults.assign(d.m_LoadCombs.size(), kyCombResult());
    for (const kyNd& n : d.m_Nodes) {
        kyResult6Val r(n.number);
        r.values[0] = dx;
        d.m_CombResults[0].displacements.push_back(r);
    }
}

TEST(ViewAnnotations, NodeLabelsFollowTheItemsScopeAndFreezing)
{
    struct Case {
        const char* name;
        std::initializer_list<int> items;
        int scope;
        std::vector<std::string> expected; // nodes 1 (selected), 2 (plain), 3 (selected and frozen)
    };
    const Case cases[] = {
        {"number", {0}, 0, {"N1", "N2"}},
        {"coordinates", {1}, 0, {"(0, 0, 0)", "(0, 3, 0)"}},
        {"both", {0, 1}, 0, {"N1 (0, 0, 0)", "N2 (0, 3, 0)"}},
        {"selected only", {0}, 1, {"N1"}},
        {"erase", {0, 1}, 2, {}},
        {"neither item", {14}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyTestView t = model();
        t.doc->m_Nodes.resize(3);
        t.doc->m_Nodes[0].status = 1;
        t.doc->m_Nodes[2].status = 3;
        annotate(t, c.items, c.scope);
        t.view->BuildDisplayLists(DisplayLayer::Annotations);
        EXPECT_EQ(texts(t.sink(), S::NodeLabels), c.expected);
    }
    // Under a deflected shape the label sits at the displayed node and prints the model's coordinates.
    kyTestView t = model();
    solve(*t.doc, 0.5);
    t.view->m_ViewSetting.m_dDeflectionScale = 2.0;
    annotate(t, {0, 1});
    t.view->BuildDisplayLists(DisplayLayer::Annotations);
    const auto l = labels(t.sink(), S::NodeLabels);
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[1].text, "N2 (0, 3, 0)");
    EXPECT_EQ(l[1].placement, 17);
    EXPECT_TRUE(near(l[1].at, kyPoint(1, 3, 0)));
}

TEST(ViewAnnotations, MemberLabelsStackFourLinesAtTheDisplayedMidpoint)
{
    kyTestView t = model();
    CMainDoc& d = *t.doc;
    d.m_Members[0].nonlinear = 1;
    d.m_Members[0].selfWeightExcluded = 1;
    d.m_Members[0].inactive = 1;
    d.m_Members[0].rcClass = "b"; // a beam whatever the case
    d.m_Members[0].rcExcluded = 1;
    d.m_Members[1].rcClass = ""; // anything but B is a column
    d.m_Members[1].steelExcluded = 1;
    solve(d, 0.25);
    t.view->m_ViewSetting.m_dDeflectionScale = 4.0;
    annotate(t, {2, 3, 4, 5, 17, 20, 21, 22, 25});
    t.view->BuildDisplayLists(DisplayLayer::Annotations);
    const auto l = labels(t.sink(), S::MemberLabels);
    ASSERT_EQ(l.size(), 8u);
    // The length is the model's even though the members are drawn displaced; the anchor is displaced.
    EXPECT_EQ(l[0].text, "B1 (L = 3.00), Tension only, Self weight excluded, Inactive");
    EXPECT_EQ(l[1].text, "Sec1-W10X33, Mat1-Steel");
    EXPECT_EQ(l[2].text, "RcB1-Beams, Excluded");
    EXPECT_EQ(l[3].text, "Sc1-Frames");
    EXPECT_EQ(l[4].text, "B2 (L = 4.00), Linear, Self weight included, Active");
    EXPECT_EQ(l[6].text, "RcC1-Columns");
    EXPECT_EQ(l[7].text, "Sc1-Frames, Excluded");
    const int placements[4] = {18, 10, 34, 258};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(l[i].placement, placements[i % 4]);
        EXPECT_TRUE(near(l[i].at, i < 4 ? kyPoint(1, 1.5, 0) : kyPoint(3, 3, 0)));
    }

    // The length alone, with two decimals.
    annotate(t, {3});
    d.m_Nodes[2].x = 4.006;
    t.view->BuildDisplayLists(DisplayLayer::Annotations);
    EXPECT_EQ(texts(t.sink(), S::MemberLabels), (std::vector<std::string>{"(L = 3.00)", "(L = 4.01)"}));
}

TEST(ViewAnnotations, LocalAxesAreDrawnAtTheMidpointWithTheirLetters)
{
    kyTestView t = model();
    annotate(t, {6, 10, 13});
    t.view->BuildDisplayLists(DisplayLayer::Annotations);
    const auto axes = t.sink().Calls(S::MemberLabels, kyDrawOp::LocalAxes);
    ASSERT_EQ(axes.size(), 2u);
    // The beam along X: its local x is the global X, drawn from its midpoint at the local-axes size.
    EXPECT_TRUE(near(axes[1].points[0], kyPoint(2, 3, 0)));
    EXPECT_TRUE(near(axes[1].points[1], kyPoint(1, 0, 0)));
    EXPECT_EQ(axes[1].values[0], t.view->m_ViewSetting.m_dLocalAxesSize);
    const auto l = labels(t.sink(), S::MemberLabels);
    ASSERT_EQ(l.size(), 6u);
    const char* letters[3] = {"X", "Y", "Z"};
    const kyRGB colours[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const auto letterOps = t.sink().Calls(S::MemberLabels, kyDrawOp::Text);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l[3 + i].text, letters[i]);
        EXPECT_EQ(l[3 + i].placement, 9);
        EXPECT_TRUE(near(l[3 + i].at, axes[1].returned[i]));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(letterOps[3 + i].color[k], colours[i][k]);
    }
    // Shell axes: the shell lies in the plane z = 0, so its local z is along the global Z.
    const auto shell = t.sink().Calls(S::ShellLabels, kyDrawOp::LocalAxes);
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_TRUE(near(shell[0].points[0], kyPoint(2, 1.5, 0)));
    EXPECT_NEAR(std::fabs(shell[0].points[3].z), 1.0, 1e-12);
    // Without item 13 no letters.
    annotate(t, {6});
    t.view->BuildDisplayLists(DisplayLayer::Annotations);
    EXPECT_TRUE(labels(t.sink(), S::MemberLabels).empty());
    EXPECT_EQ(t.sink().Calls(S::MemberLabels, kyDrawOp::LocalAxes).size(), 2u);
}

TEST(ViewAnnotations, ShellAndBrickLabels)
{
    kyTestView t = model();
    t.doc->m_Shell4s[0].inactive = 1;
    t.doc->m_Shell4s[0].rcExcluded = 1;
    t.doc->m_Bricks[0].selfWeightExcluded = 1;
    annotate(t, {7, 8, 9, 18, 23, 26, 11, 12, 24, 27});
    t.view->BuildDisplayLists(DisplayLayer::Annotations);
    const auto s = labels(t.sink(), S::ShellLabels);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].text, "Q1 [0.50]; Mat1-Steel");
    EXPECT_EQ(s[0].placement, 2);
    EXPECT_TRUE(near(s[0].at, kyPoint(2, 1.5, 0)));
    EXPECT_EQ(s[1].text, "RcP1-Slabs, Excluded");
    EXPECT_EQ(s[1].placement, 34);
    EXPECT_EQ(s[2].text, "Self weight included, Inactive");
    EXPECT_EQ(s[2].placement, 258);
    const auto b = labels(t.sink(), S::BrickLabels);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].text, "H1; Mat1-Steel");
    EXPECT_TRUE(near(b[0].at, kyPoint(2, 1.5, 1)));
    EXPECT_EQ(b[1].text, "Self weight excluded, Active");
}

TEST(ViewAnnotations, AMissingPropertyIsReportedWithTheMemberThatNamesIt)
{
    kyTestView t = model();
    t.doc->m_Members[1].mat = 9;
    annotate(t, {5});
    t.view->BuildDisplayLists(DisplayLayer::Nodes);
    EXPECT_EQ(thrown_by([&] { t.view->BuildMemberAnnotationList(t.sink()); }), "error finding material 9 of member 2");
    EXPECT_TRUE(t.sink().List(S::MemberLabels).empty()) << "a list that fails is left empty";
}

TEST(ViewAnnotations, ReactionsPrintInTheirPrecisionWithUnits)
{
    kyTestView t = model();
    CMainDoc& d = *t.doc;
    solve(d, 0.0);
    kyResult6Val r(1);
    const double values[6] = {1234.5678, -250.0, 0.0, 12.25, -0.5, 3.0};
    std::copy(values, values + 6, r.values);
    d.m_CombResults[0].reactions = {r};
    d.m_Unit.precision[UC_FORCE] = 8;  // exponent form, three decimals
    d.m_Unit.precision[UC_MOMENT] = 1; // fixed, two decimals
    annotate(t, {14});
    t.view->BuildDisplayLists(DisplayLayer::Annotations);
    const auto l = labels(t.sink(), S::ReactionLabels);
    ASSERT_EQ(l.size(), 2u);
    const std::string force = UnitNames[d.m_Unit.unitIndex[UC_FORCE]];
    const std::string moment = UnitNames[d.m_Unit.unitIndex[UC_MOMENT]];
    EXPECT_EQ(l[0].text, "1.235e+03, -2.500e+02, 0.000e+00 " + force);
    EXPECT_EQ(l[0].placement, 66);
    EXPECT_EQ(l[1].text, "12.25, -0.50, 3.00 " + moment);
    EXPECT_EQ(l[1].placement, 258);
    EXPECT_TRUE(near(l[0].at, kyPoint(0, 0, 0)));

    // Without results, or with the combination out of range, the list is empty and nothing is said.
    kyRecordingHost host;
    kyScopedHost scoped(host);
    t.view->m_ViewSetting.m_nComb = 3;
    t.view->BuildDisplayLists(DisplayLayer::Annotations);
    EXPECT_TRUE(labels(t.sink(), S::ReactionLabels).empty());
    t.view->m_ViewSetting.m_nComb = 0;
    d.m_CombResults.clear();
    t.view->BuildDisplayLists(DisplayLayer::Annotations);
    EXPECT_TRUE(labels(t.sink(), S::ReactionLabels).empty());
    EXPECT_TRUE(host.messages.empty());
}

TEST(ViewAnnotations, ShellResultantsSitHalfwayToTheCentreAndSkipInactiveShells)
{
    kyTestView t = model();
    CMainDoc& d = *t.doc;
    // A second shell, inactive, so that the results are matched by order.
    d.m_Shell4s.push_back(shell4(2, 7, 5, 6, 4));
    solve(d, 0.0);
    kyShellStress s1(1), s2(2);
    for (int k = 0; k < 4; ++k) {
        s1.membraneNodal[k][0] = 10 + k;
        s1.membraneNodal[k][1] = -k;
        s1.plateNodal[k][0] = 100 + k;
        s1.plateNodal[k][1] = 0.5;
        s1.plateNodal[k][2] = -0.25;
    }
    d.m_CombResults[0].shell4Stresses = {s1, s2};
    d.m_Shell4s[1].inactive = 1;
    d.m_Unit.precision[UC_FORCE] = 0;
    d.m_Unit.precision[UC_MOMENT] = 2;
    annotate(t, {15, 16, 7});
    t.view->BuildDisplayLists(DisplayLayer::Annotations);
    const auto m = labels(t.sink(), S::MembraneResultantLabels);
    ASSERT_EQ(m.size(), 8u);
    // Corner 2 of shell 1 is node 8 at (4, 0, 0); the centre is (2, 1.5, 0).
    EXPECT_EQ(m[2].text, "11.0");
    EXPECT_EQ(m[2].placement, 18);
    EXPECT_EQ(m[3].text, "-1.0");
    EXPECT_EQ(m[3].placement, 10);
    EXPECT_TRUE(near(m[2].at, kyPoint(3, 0.75, 0)));
    const auto b = labels(t.sink(), S::BendingResultantLabels);
    ASSERT_EQ(b.size(), 12u);
    EXPECT_EQ(b[0].text, "100.0");
    EXPECT_EQ(b[0].placement, 34);
    EXPECT_EQ(b[1].text, "0.500");
    EXPECT_EQ(b[1].placement, 2);
    EXPECT_EQ(b[2].text, "-0.250");
    EXPECT_EQ(b[2].placement, 66);
    // The inactive shell has no resultants but keeps its number.
    EXPECT_EQ(texts(t.sink(), S::ShellLabels), (std::vector<std::string>{"Q1", "Q2"}));
}

TEST(ViewAnnotations, MeshNamesIgnoreTheScope)
{
    kyTestView t = model();
    kyMesh& mesh = t.doc->m_Mesh;
    FillTwoPointMesh(mesh); // P1 (0, 0, 0) - P2 (10, 0, 0), curve C1, region R1 {1}
    kyMeshPoint p3(3);
    p3.y = 6;
    mesh.points["P3"] = p3;
    kyMeshCurve c2(2);
    c2.points = {2, 3};
    c2.type = 1;
    c2.step = 0.5;
    mesh.curves["C2"] = c2;
    mesh.regions[1].curves = {"C1", "C2"};
    kyMeshInternalPoint ip(4);
    ip.x = 1;
    ip.y = 2;
    mesh.regions[1].internalPoints = {ip};
    kyMeshRegion empty(2);
    empty.label = "R2";
    mesh.regions[2] = empty;

    annotate(t, {0, 28, 32, 33}, 2);
    t.view->BuildDisplayLists(DisplayLayer::Annotations);
    const auto l = labels(t.sink(), S::MeshLabels);
    // Each curve's name at its middle and its end points' names; P2 is shared and labelled by both curves;
    // the region at the mean of its three distinct points; the region without curves has no label.
    const std::vector<std::string> expected = {"C1  (step=2.5)", "P1", "P2", "C2  (step=0.5)", "P2", "P3", "R1 {R1}"};
    EXPECT_EQ(texts(t.sink(), S::MeshLabels), expected);
    ASSERT_EQ(l.size(), expected.size());
    EXPECT_TRUE(near(l[0].at, kyPoint(5, 0, 0)));
    EXPECT_TRUE(near(l[6].at, kyPoint(10.0 / 3, 2, 0)));
    EXPECT_TRUE(texts(t.sink(), S::NodeLabels).empty());

    struct Case {
        std::initializer_list<int> items;
        const char* internal; // the internal point's label
    };
    const Case cases[] = {
        {{30, 34}, "PINT4 (1, 2, 0) {R1}"},
        {{30}, "PINT4 {R1}"},
        {{34}, "(1, 2, 0)"},
    };
    for (const Case& c : cases) {
        annotate(t, c.items);
        t.view->BuildDisplayLists(DisplayLayer::Annotations);
        EXPECT_EQ(texts(t.sink(), S::MeshLabels).back(), c.internal);
    }
    t.view->m_ViewSetting.m_bMeshModel = 0;
    t.view->BuildDisplayLists(DisplayLayer::Annotations);
    EXPECT_TRUE(labels(t.sink(), S::MeshLabels).empty());
}

} // namespace
