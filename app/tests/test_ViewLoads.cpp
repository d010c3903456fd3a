// The load lists of the model view: arrow lengths from the load scales and the plot slider, which cases
// and kinds are drawn, where the labels go, arrowheads of crowded cases, masses, area and thermal loads.
#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/CMainDoc.h"
#include "app/tests/kyViewTesting.h"
#include "tools/kvsConstants.h"
#include "tools/kvsHost.h"

namespace {

using S = DisplayListSlot;
namespace L = DisplayLayer;
// Direction numbers of the load records, counted from 0: three translations, then three rotations.
// They are plain ints so they can go straight into the direction fields.
enum { UX, UY, UZ, RX, RY, RZ };

// Compares each coordinate by itself with an absolute tolerance of 1e-9. A NaN coordinate makes
// its comparison false, so a broken point never passes as near.
bool near(const kyPoint& a, const kyPoint& b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

// One recorded text call reduced to what the tests compare: its placement code, its anchor point
// and its string.
struct Label {
    int placement;
    kyPoint at;
    std::string text;
};

// Keeps the order in which the texts were recorded, so tests may match labels to loads by index.
// The sink stores the placement code as a double in the first value, hence the cast back to int.
std::vector<Label> labels(const kyRecordingSink& sink, S slot)
{
    std::vector<Label> out;
    for (const kyDrawOp& op : sink.Calls(slot, kyDrawOp::Text))
        out.push_back({static_cast<int>(op.values[0]), op.points[0], op.text});
    return out;
}

// Two members: 1-2 along X of length 8, 2-3 rising along Y by 6. Case "L1" and a second case "L2", both
// shown.
kyTestView frame()
{
    kyTestView t;
    CMainDoc& d = *t.doc;
    // The four nodes are the corners of an 8 by 6 rectangle in the XY plane, so shell 1 has its
    // centre at (4, 3, 0). Node numbers start at 1 but vector positions at 0: node 1 is
    // m_Nodes[0].
    d.m_Nodes = {node(1, 0, 0, 0), node(2, 8, 0, 0), node(3, 8, 6, 0), node(4, 0, 6, 0)};
    d.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    d.m_Shell4s = {shell4(1, 1, 2, 3, 4)};
    d.m_LoadCases.push_back(kyLoadCase(2));
    d.m_LoadCases.back().label = "L2";
    // Loads are matched to cases by position, so this vector has to grow together with m_LoadCases
    // before a test writes to m_CaseLoads[1].
    d.m_CaseLoads.resize(2);
    // One flag per load case, in case order. A test that adds a case has to extend this vector
    // too.
    t.view->m_ViewSetting.m_vLoadCaseShown = {1, 1};
    return t;
}

// Kind 0 reads the distance as a fraction of the member's length, kind 1 as a length from its
// first end. Coordinate 0 takes the direction in the member's own axes, 1 in the global ones,
// which is the default.
kyPtLoad point(int member, int kind, double distance, int dir, double value, int coordinate = 1)
{
    kyPtLoad l(member);
    l.coordinate_type = coordinate;
    l.distance_type = kind;
    l.distance = distance;
    l.direction = dir;
    l.value = value;
    return l;
}

// The load covers the whole member, from 0 to 1 of its length, with w1 at the start and w2 at the
// end, in global axes. The default UY is across member 1; for member 2, which runs along Y, a test
// passes UX to load it sideways.
kyLnLoad line(int member, double w1, double w2, int dir = UY)
{
    kyLnLoad l(member);
    l.coordinate_type = 1;
    l.direction = dir;
    l.distance1 = 0.0;
    l.distance2 = 1.0;
    l.value1 = w1;
    l.value2 = w2;
    return l;
}

// Gives every scale a different value, so a length divided by the wrong one would show. At slider
// 51 the factor is one step of 9/50 above 1, that is 1.18, and the area arrow becomes 50 / 25 *
// 1.18 = 2.36.
TEST(ViewLoads, ArrowLengthsAreTheValueOverTheScaleTimesTheSliderFactor)
{
    struct Case {
        int slider;
        double k;
    };
    // The slider's factor: 0.1 at 0, 1 at 50, 10 at 100, linear on each side.
    const Case cases[] = {{0, 0.1}, {49, 1.0702}, {50, 1.0}, {51, 1.18}, {100, 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        // A new view for each slider position, so no setting or recorded call carries over from
        // the row before.
        kyTestView t = frame();
        CViewSetting& v = t.view->m_ViewSetting;
        v.m_nLoadScale = c.slider;
        v.m_dPointForceScale = 4.0;
        v.m_dPointMomentScale = 20.0;
        v.m_dLineForceScale = 0.5;
        v.m_dAreaForceScale = 25.0;
        t.doc->m_CaseLoads[0].ndLoads = {nodal(2, UY, -10.0), nodal(3, RZ, 30.0)};
        t.doc->m_CaseLoads[0].ptLoads = {point(1, 0, 0.5, UY, 8.0)};
        t.doc->m_CaseLoads[0].lnLoads = {line(2, -1.0, -3.0, UX)};
        kyShellLoad s(1);
        s.coordinate_type = 1;
        s.direction = UZ;
        s.value = 50.0;
        t.doc->m_CaseLoads[0].shell4Loads = {s};
        t.view->BuildDisplayLists(L::Loads);
        const auto forces = t.sink().Calls(S::NodalLoads, kyDrawOp::Force);
        const auto moments = t.sink().Calls(S::NodalLoads, kyDrawOp::Moment);
        // The counts are asserted, not just expected, because the lines below index the vectors; a
        // missing arrow ends the test here instead of reading past the end.
        ASSERT_EQ(forces.size(), 1u);
        ASSERT_EQ(moments.size(), 1u);
        // The sign stays in the length: -10 / 4 is -2.5 at slider 50 and -25 at slider 100, while
        // the axis checked below remains the positive unit Y.
        EXPECT_NEAR(forces[0].values[0], -10.0 / 4.0 * c.k, 1e-12);
        EXPECT_TRUE(near(forces[0].points[0], kyPoint(8, 0, 0)));
        EXPECT_TRUE(near(forces[0].points[1], kyPoint(0, 1, 0)));
        EXPECT_NEAR(moments[0].values[0], 30.0 / 20.0 * c.k, 1e-12);
        EXPECT_TRUE(near(moments[0].points[1], kyPoint(0, 0, 1)));
        const auto member = t.sink().Calls(S::MemberLoads, kyDrawOp::Force);
        ASSERT_EQ(member.size(), 1u);
        EXPECT_NEAR(member[0].values[0], 8.0 / 4.0 * c.k, 1e-12);
        const auto lines = t.sink().Calls(S::MemberLoads, kyDrawOp::LineForce);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].values[0], -1.0 / 0.5 * c.k, 1e-12);
        EXPECT_NEAR(lines[0].values[1], -3.0 / 0.5 * c.k, 1e-12);
        // The number of intervals is handed through as set; neither the scale nor the slider
        // factor touches it.
        EXPECT_EQ(lines[0].values[2], v.m_nLineLoadIntervals);
        const auto area = t.sink().Calls(S::SurfaceLoads, kyDrawOp::AreaForce);
        ASSERT_EQ(area.size(), 1u);
        EXPECT_NEAR(area[0].values[0], 50.0 / 25.0 * c.k, 1e-12);
    }
}

TEST(ViewLoads, AZeroLoadScaleDrawsAsScaleOne)
{
    // The graphic scales accept 0; the lengths would divide by it and the arrows would vanish into
    // infinities. The model file reader takes a stored 0 as 1, and so does the drawing.
    kyTestView t = frame();
    CViewSetting& v = t.view->m_ViewSetting;
    v.m_dPointForceScale = v.m_dPointMomentScale = v.m_dLineForceScale = v.m_dAreaForceScale = 0.0;
    v.m_dMassScale = v.m_dMassInertiaScale = 0.0;
    t.doc->m_CaseLoads[0].ndLoads = {nodal(2, UY, -10.0), nodal(3, RX, 4.0)};
    t.doc->m_CaseLoads[0].lnLoads = {line(1, -2.0, -2.0)};
    kyShellLoad s(1);
    s.coordinate_type = 1;
    s.direction = UZ;
    s.value = 7.0;
    t.doc->m_CaseLoads[0].shell4Loads = {s};
    // Masses belong to the model and not to a load case, yet they land in the same nodal list.
    // They follow the case's own loads there, which is why index 1 below is the mass and index 0
    // the load.
    t.doc->m_Masses = {nodal(3, UX, 0.25), nodal(3, RY, 1.5)};
    t.view->BuildDisplayLists(L::Loads);
    const auto forces = t.sink().Calls(S::NodalLoads, kyDrawOp::Force);
    const auto moments = t.sink().Calls(S::NodalLoads, kyDrawOp::Moment);
    ASSERT_EQ(forces.size(), 2u);
    ASSERT_EQ(moments.size(), 2u);
    // Exact equality is meant: with a scale taken as 1 and the slider left at its default, the
    // length has to be the load value itself.
    EXPECT_EQ(forces[0].values[0], -10.0);
    EXPECT_EQ(moments[0].values[0], 4.0);
    EXPECT_EQ(forces[1].values[0], 0.25) << "masses are not multiplied by the slider factor";
    EXPECT_EQ(moments[1].values[0], 1.5);
    const auto lines = t.sink().Calls(S::MemberLoads, kyDrawOp::LineForce);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].values[0], -2.0);
    const auto area = t.sink().Calls(S::SurfaceLoads, kyDrawOp::AreaForce);
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0].values[0], 7.0);
}

TEST(ViewLoads, AUniformLineLoadHasOneLabelATrapezoidalOneTwo)
{
    struct Case {
        const char* name;
        double w1, w2;
        std::vector<int> placements; // in order
        std::vector<std::string> texts;
        std::vector<int> anchors; // 0 first tail, 1 second tail, 2 their midpoint
    };
    // Each downward row has the placement codes of its upward counterpart plus 8: 10 becomes 18,
    // 12 becomes 20, 9 becomes 17. An end with value 0 gets no label, so the triangle keeps only
    // its second one and the zero load none.
    const Case cases[] = {
        {"uniform up", 2.0, 2.0, {10}, {"2"}, {2}},
        {"uniform down", -2.0, -2.0, {18}, {"-2"}, {2}},
        {"trapezoid", 1.5, 4.0, {12, 9}, {"1.5", "4"}, {0, 1}},
        {"trapezoid down", -1.5, -4.0, {20, 17}, {"-1.5", "-4"}, {0, 1}},
        {"triangle", 0.0, -3.0, {17}, {"-3"}, {1}},
        {"zero", 0.0, 0.0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyTestView t = frame();
        t.doc->m_CaseLoads[0].lnLoads = {line(1, c.w1, c.w2)};
        t.view->BuildDisplayLists(L::MemberLineLoads);
        const auto drawn = t.sink().Calls(S::MemberLoads, kyDrawOp::LineForce);
        const auto l = labels(t.sink(), S::MemberLoads);
        ASSERT_EQ(l.size(), c.placements.size());
        for (std::size_t i = 0; i < l.size(); ++i) {
            EXPECT_EQ(l[i].placement, c.placements[i]);
            EXPECT_EQ(l[i].text, c.texts[i]);
            // The tails are the points the sink returned for the drawn line load. Reading drawn[0]
            // inside the loop matters: the zero row has no labels, so it never depends on a line
            // force having been recorded.
            const auto& tails = drawn[0].returned;
            // A uniform load has its single label halfway between the two tails; otherwise each
            // label sits at the tail of its own end.
            const kyPoint anchor = c.anchors[i] == 2 ? (tails[0] + tails[1]) / 2.0 : tails[c.anchors[i]];
            EXPECT_TRUE(near(l[i].at, anchor));
        }
    }
    // With units the label carries the linear force unit; without values there is none.
    kyTestView t = frame();
    t.doc->m_CaseLoads[0].lnLoads = {line(1, 2.0, 2.0)};
    t.view->m_ViewSetting.m_bLoadUnits = 1;
    t.view->BuildDisplayLists(L::MemberLineLoads);
    ASSERT_EQ(labels(t.sink(), S::MemberLoads).size(), 1u);
    EXPECT_EQ(labels(t.sink(), S::MemberLoads)[0].text,
              std::string("2 ") + UnitNames[t.doc->m_Unit.unitIndex[UC_LINEAR_FORCE]]);
    t.view->m_ViewSetting.m_bLoadValues = 0;
    t.view->BuildDisplayLists(L::MemberLineLoads);
    EXPECT_TRUE(labels(t.sink(), S::MemberLoads).empty());
    // Still one line force after two builds on the same view: a rebuild replaces the list's
    // contents and does not append to them. Switching the values off removes the text only, not
    // the arrows.
    EXPECT_EQ(t.sink().Calls(S::MemberLoads, kyDrawOp::LineForce).size(), 1u);
}

TEST(ViewLoads, PointLoadsSitAlongTheMemberInItsAxesOrTheGlobalOnes)
{
    kyTestView t = frame();
    // Member 2 rises along Y by 6: a relative 0.25 is 1.5 up, an absolute 6 is its second end.
    t.doc->m_CaseLoads[0].ptLoads = {point(2, 0, 0.25, UX, 5.0, 0), point(2, 1, 6.0, UX, -5.0, 1),
                                     point(2, 1, 3.0, RX, 2.0, 0)};
    // The three loads fall at 0.25 * 6 = 1.5, at 6 and at 3 along member 2, which starts at (8, 0,
    // 0). Only the Y coordinate of the expected points therefore changes.
    t.view->BuildDisplayLists(L::MemberPointLoads);
    const auto forces = t.sink().Calls(S::MemberLoads, kyDrawOp::Force);
    ASSERT_EQ(forces.size(), 2u);
    EXPECT_TRUE(near(forces[0].points[0], kyPoint(8, 1.5, 0)));
    // Local x of member 2 runs along it, up the Y axis; the global X stays X.
    EXPECT_TRUE(near(forces[0].points[1], kyPoint(0, 1, 0)));
    EXPECT_TRUE(near(forces[1].points[0], kyPoint(8, 6, 0)));
    // The load is -5, but the axis is still the positive global X; the direction of the arrow
    // comes from the sign of its length.
    EXPECT_TRUE(near(forces[1].points[1], kyPoint(1, 0, 0)));
    const auto moments = t.sink().Calls(S::MemberLoads, kyDrawOp::Moment);
    ASSERT_EQ(moments.size(), 1u);
    EXPECT_TRUE(near(moments[0].points[0], kyPoint(8, 3, 0)));
    EXPECT_TRUE(near(moments[0].points[1], kyPoint(0, 1, 0)));
    // Labels at the tails: below for a positive value, above otherwise.
    const auto l = labels(t.sink(), S::MemberLoads);
    // Two forces and one moment, each with its own label.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].placement, 10);
    EXPECT_TRUE(near(l[0].at, forces[0].returned[0]));
    EXPECT_EQ(l[1].placement, 18);
    EXPECT_EQ(l[1].text, "-5");
}

TEST(ViewLoads, ACrowdedCaseIsDrawnWithoutHeadsAndAHiddenCaseNotAtAll)
{
    kyTestView t = frame();
    CMainDoc& d = *t.doc;
    d.m_LoadCases.push_back(kyLoadCase(3));
    d.m_CaseLoads.resize(3);
    // The loads are spread over nodes 1 to 4 in turn, and their values run from -1 to -1001, so
    // none is zero.
    for (int i = 0; i < 1001; ++i)
        d.m_CaseLoads[0].ndLoads.push_back(nodal(1 + i % 4, UY, -1.0 - i));
    for (int i = 0; i < 10; ++i)
        d.m_CaseLoads[1].ndLoads.push_back(nodal(1 + i % 4, UX, 1.0));
    d.m_CaseLoads[2].ndLoads = {nodal(3, UZ, 9.0)};
    d.m_Masses = {nodal(4, UY, 0.5)};
    t.view->m_ViewSetting.m_vLoadCaseShown = {1, 1, 0};
    t.view->BuildDisplayLists(L::NodalLoads);
    const auto forces = t.sink().Calls(S::NodalLoads, kyDrawOp::Force);
    ASSERT_EQ(forces.size(), 1001u + 10u + 1u) << "the hidden third case draws nothing; the mass once";
    // Indices 0 to 1000 are the crowded first case, 1001 to 1010 the ten loads of the second, and
    // 1011 the mass. Only the second case has heads, so crowding is judged case by case and not on
    // the total of the list; the mass has none either.
    for (std::size_t i = 0; i < forces.size(); ++i)
        EXPECT_EQ(forces[i].flag, i >= 1001 && i < 1011) << i;

    // Masses do not follow the case flags, and are drawn in the "Mass" colour.
    t.view->m_ViewSetting.m_vLoadCaseShown = {0, 0, 0};
    t.view->BuildDisplayLists(L::NodalLoads);
    const auto masses = t.sink().Calls(S::NodalLoads, kyDrawOp::Force);
    ASSERT_EQ(masses.size(), 1u);
    const COLORREF mass = d.m_Colors[CMainViewCore::ColorIndex("Mass")];
    // A COLORREF keeps red in its lowest byte, so masking with 0xFF and dividing by 255 gives the
    // red component that the sink records from 0 to 1.
    EXPECT_NEAR(masses[0].color[0], (mass & 0xFF) / 255.0, 1e-6);
    // Switching the kind off hides it whatever the cases say.
    t.view->m_ViewSetting.m_bLoadTypeShown[4] = 0;
    t.view->BuildDisplayLists(L::NodalLoads);
    EXPECT_TRUE(t.sink().Calls(S::NodalLoads, kyDrawOp::Force).empty());
}

TEST(ViewLoads, CaseColoursTakeTheLoadTransparency)
{
    kyTestView t = frame();
    // The load is put in the second case so that the colour has to be looked up by the case's
    // index; a drawing that used the first case's colour would be noticed.
    t.doc->m_CaseLoads[1].ndLoads = {nodal(2, UY, -1.0)};
    t.view->m_ViewSetting.m_nLoadTransparency = 30;
    t.view->BuildDisplayLists(L::NodalLoads);
    const auto forces = t.sink().Calls(S::NodalLoads, kyDrawOp::Force);
    ASSERT_EQ(forces.size(), 1u);
    double rgba[4];
    t.doc->GetLoadCaseColor(1, rgba);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(forces[0].color[k], rgba[k], 1e-6);
    // Transparency is a percentage and alpha its complement: 30 gives 1 - 0.30 = 0.7. The alpha
    // from GetLoadCaseColor is left out of the comparison above.
    EXPECT_NEAR(forces[0].color[3], 0.7, 1e-6);
}

TEST(ViewLoads, LoadsHideWithTheDeformedShapeOnlyUnderAStaticMagnification)
{
    struct Case {
        const char* name;
        int hideDeformed;
        double deflection;
        bool modeShape;
        bool drawn;
    };
    // Loads disappear only when the hide option is on and the static deflection scale is not 0.
    // The mode shape flag changes nothing, as the second and third rows show.
    const Case cases[] = {
        {"hidden under a deflected shape", 1, 5.0, false, false},
        {"the static scale counts even under a mode shape", 1, 5.0, true, false},
        {"a mode shape with a static scale of 0", 1, 0.0, true, true},
        {"not hidden", 0, 5.0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyTestView t = frame();
        CViewSetting& v = t.view->m_ViewSetting;
        v.m_bHideDeformed = c.hideDeformed;
        v.m_dDeflectionScale = c.deflection;
        v.m_bModeShape = c.modeShape;
        // Not zero in any row, so the third row also proves that the mode shape's own scale does
        // not hide the loads.
        v.m_dModeShapeScale = 3.0;
        t.doc->m_CaseLoads[0].ndLoads = {nodal(2, UY, -1.0)};
        t.doc->m_CaseLoads[0].lnLoads = {line(1, -1.0, -1.0)};
        t.doc->m_CaseLoads[0].memberThermalLoads = {kyThermalLoad(1)};
        t.doc->m_CaseLoads[0].memberThermalLoads[0].temperature = 20.0;
        t.view->BuildDisplayLists(L::Loads);
        EXPECT_EQ(t.sink().Calls(S::NodalLoads, kyDrawOp::Force).size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(t.sink().Calls(S::MemberLoads, kyDrawOp::LineForce).size(), c.drawn ? 1u : 0u);
        // A thermal load is drawn as a text marker without an arrow, so its presence is counted in
        // texts.
        EXPECT_EQ(t.sink().Calls(S::ThermalLoads, kyDrawOp::Text).size(), c.drawn ? 1u : 0u);
    }
}

TEST(ViewLoads, AreaLoadsAreFilledAndLabelledUnlessAllTheirNodesAreFrozen)
{
    kyTestView t = frame();
    CMainDoc& d = *t.doc;
    // An area load names its four corner nodes itself and needs no shell. Here it spans the whole
    // 8 by 6 rectangle, which puts its labels at (4, 3, 0).
    kyAreaload a(1);
    a.node1 = 1;
    a.node2 = 2;
    a.node3 = 3;
    a.node4 = 4;
    a.coordinate_type = 0;
    a.direction = 1;
    a.distribution = 5;
    a.value = -0.5;
    d.m_CaseLoads[0].areaLoads = {a};
    // Status 2 marks a node as frozen. All four are frozen first and one is released again, the
    // smallest exception that must keep the load visible.
    for (kyNd& n : d.m_Nodes)
        n.status = 2;
    d.m_Nodes[0].status = 0;
    t.view->m_ViewSetting.m_nAreaLoadTransparency = 40;
    t.view->BuildDisplayLists(L::AreaLoads);
    const auto quads = t.sink().Calls(S::AreaLoads, kyDrawOp::Quad);
    ASSERT_EQ(quads.size(), 1u) << "three frozen nodes of four still draw";
    EXPECT_EQ(quads[0].values[0], t.view->m_ViewSetting.m_dAreaLoadSize);
    // A transparency of 40 percent leaves an alpha of 0.6. Area loads have this setting to
    // themselves, apart from m_nLoadTransparency.
    EXPECT_NEAR(quads[0].color[3], 0.6, 1e-6);
    const auto l = labels(t.sink(), S::AreaLoads);
    // The first label joins direction and value, the second names the coordinate system and the
    // distribution. Both texts follow from the codes set above: direction 1 gives FY, coordinate
    // type 0 gives Local.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].text, "FY = -0.5");
    EXPECT_EQ(l[0].placement, 34);
    EXPECT_TRUE(near(l[0].at, kyPoint(4, 3, 0)));
    EXPECT_EQ(l[1].text, "Local, Centroid-based");
    EXPECT_EQ(l[1].placement, 66);
    // The labels in the complement of the fill, with the depth test off around them.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(t.sink().Calls(S::AreaLoads, kyDrawOp::Text)[0].color[k], 1.0 - quads[0].color[k], 1e-6);
    // Two calls, one to switch the depth test off before the labels and one to restore it, so that
    // later drawing is not affected.
    EXPECT_EQ(t.sink().Calls(S::AreaLoads, kyDrawOp::DepthTest).size(), 2u);

    // Freezes the last free corner. Now both the fill and the labels must go.
    d.m_Nodes[0].status = 2;
    t.view->BuildDisplayLists(L::AreaLoads);
    EXPECT_TRUE(t.sink().Calls(S::AreaLoads, kyDrawOp::Quad).empty());
    EXPECT_TRUE(labels(t.sink(), S::AreaLoads).empty());
}

TEST(ViewLoads, ThermalMarkersShowTAndWhatTheOptionsAdd)
{
    struct Case {
        int values, units;
        std::string expected;
    };
    // Needed only for the name of the temperature unit, which the expected texts must contain
    // before the loop creates its own views.
    kyTestView base = frame();
    const std::string unit = UnitNames[base.doc->m_Unit.unitIndex[UC_TEMPERATURE]];
    const Case cases[] = {{0, 0, "T"}, {1, 0, "T 35"}, {1, 1, "T 35 " + unit}, {0, 1, "T " + unit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        kyTestView t = frame();
        kyThermalLoad m(2), s(1);
        m.temperature = 35.0;
        s.temperature = -10.0;
        t.doc->m_CaseLoads[0].memberThermalLoads = {m};
        // The shell's load sits in the second case, so its marker comes after the member's and the
        // two can be told apart by index.
        t.doc->m_CaseLoads[1].shell4ThermalLoads = {s};
        t.view->m_ViewSetting.m_bLoadValues = c.values;
        t.view->m_ViewSetting.m_bLoadUnits = c.units;
        t.view->BuildDisplayLists(L::ThermalLoads);
        const auto l = labels(t.sink(), S::ThermalLoads);
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].text, c.expected);
        // The sign of the temperature picks the placement, as with force labels: 10 for 35
        // degrees, 18 for -10. The anchors are the middle of member 2 and the centre of the shell.
        EXPECT_EQ(l[0].placement, 10);
        EXPECT_TRUE(near(l[0].at, kyPoint(8, 3, 0)));
        EXPECT_EQ(l[1].placement, 18);
        EXPECT_TRUE(near(l[1].at, kyPoint(4, 3, 0)));
    }
}

TEST(ViewLoads, ALoadOnAMissingNodeIsReportedWithItsCase)
{
    kyTestView t = frame();
    t.doc->m_CaseLoads[1].ndLoads = {nodal(9, UY, -1.0)};
    // Builds a layer without loads first. The bad load is then met only by the direct call inside
    // the try block, where its exception can be caught.
    t.view->BuildDisplayLists(L::Nodes);
    std::string message;
    try {
        t.view->BuildNodalLoadList(t.sink());
    } catch (const kyException& e) {
        message = e.message;
    }
    // If nothing is thrown the message stays empty and this comparison fails, so no separate check
    // for the exception is needed.
    EXPECT_EQ(message, "error finding node 9 of a nodal load of load case L2");
    // A build that fails must not leave half a list behind.
    EXPECT_TRUE(t.sink().List(S::NodalLoads).empty());
}

TEST(ViewLoads, WhileTheCameraMovesSurfaceLoadsAreThinnedToOneArrowAFewPixelsApart)
{
    // An n x n plate of unit shells, each loaded along -Y: a hundredth of the plate's side is the spacing
    // kept, so a fine mesh keeps one corner arrow in each such square and a coarse one keeps every arrow.
    struct Case {
        int n;
        double side;
        std::size_t arrows;
    };
    // For 120 shells, corner i lies at 0.1 * i and falls in cell floor(i / 1.2). Corners 0 to 120
    // thus reach cells 0 to 100 without a gap, 101 each way and 101 * 101 = 10201 in all. For 4
    // shells, 16 * 4 = 64 shell corners reduce to the 5 * 5 = 25 distinct ones.
    const Case cases[] = {
        {4, 8.0, 25},      // 2.0 apart, cells of 0.08: every corner
        {120, 12.0, 10201} // 0.1 apart, cells of 0.12: 101 of the 121 corners each way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        kyTestView t;
        CMainDoc& d = *t.doc;
        const double h = c.side / c.n;
        // Numbers the corners row by row from 1, with n + 1 in each row. For n = 4, corner (0, 1)
        // is node 6. The nodes are added in the same order.
        auto id = [&](int i, int j) { return 1 + i + (c.n + 1) * j; };
        // The plate lies in the XZ plane at y = 0, with i counting along X and j along Z, so the
        // loads along Y act at right angles to it.
        for (int j = 0; j <= c.n; ++j)
            for (int i = 0; i <= c.n; ++i)
                d.m_Nodes.push_back(node(id(i, j), h * i, 0.0, h * j));
        for (int j = 0; j < c.n; ++j)
            for (int i = 0; i < c.n; ++i) {
                const int number = 1 + i + c.n * j;
                d.m_Shell4s.push_back(shell4(number, id(i, j), id(i, j + 1), id(i + 1, j + 1), id(i + 1, j)));
                kyShellLoad l(number);
                l.coordinate_type = 1;
                l.direction = UY;
                l.value = -100.0;
                d.m_CaseLoads[0].shell4Loads.push_back(l);
            }
        // This view does not come from frame() and has a single load case, so there is one flag.
        t.view->m_ViewSetting.m_vLoadCaseShown = {1};
        t.view->BuildDisplayLists(L::SurfaceLoads);
        const auto whole = t.sink().Calls(S::SurfaceLoads, kyDrawOp::AreaForce);
        // The full list has one area force per shell, 16 or 14400. It serves as the reference for
        // the thinned arrows below.
        ASSERT_EQ(whole.size(), static_cast<std::size_t>(c.n * c.n));
        // Built by the first frame of a move, once.
        EXPECT_EQ(t.sink().Compiles(S::SurfaceLoadsMoving), 0);
        t.view->SetCameraMoving(true);
        t.view->Paint(t.sink());
        // The second frame of the same move must reuse the list compiled by the first; otherwise
        // the count below would be 2.
        t.view->Paint(t.sink());
        EXPECT_EQ(t.sink().Compiles(S::SurfaceLoadsMoving), 1);
        const auto thinned = t.sink().Calls(S::SurfaceLoadsMoving, kyDrawOp::Force);
        EXPECT_EQ(thinned.size(), c.arrows);
        // Each as long and along the same axis as the whole list's arrows, with no value texts.
        for (const kyDrawOp& f : thinned) {
            // All shells carry the same load, so the first one's length stands for every arrow.
            // Thinning changes how many arrows there are, not their size.
            EXPECT_NEAR(f.values[0], whole[0].values[0], 1e-12);
            EXPECT_TRUE(near(f.points[1], kyPoint(0, 1, 0)));
        }
        EXPECT_TRUE(t.sink().Calls(S::SurfaceLoadsMoving, kyDrawOp::Text).empty());
    }
}

} // namespace
