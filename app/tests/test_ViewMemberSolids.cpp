// Members drawn as section solids: the shape a section's label and properties choose, the AISC shapes read
// from the program's table, and the list that draws them with the centre lines, rigid links and colours.
#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/CMainDoc.h"
#include "app/tests/kyViewTesting.h"
#include "app/view/kySectionSolid.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

using S = DisplayListSlot;
using M = kyMemberShape;
namespace L = DisplayLayer;

kySect section(int n, const char* label, double w, double d, double A = 0.0, double I = 0.0)
{
    kySect s(n);
    s.label = label;
    s.b = w;
    s.d = d;
    s.A = A;
    s.Iz = I;
    return s;
}

constexpr double kInchesPerFoot = 12.0;

// The program's own shape table, never one the user imported.
class MemberSolids : public ::testing::Test {
protected:
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped{host};
    void SetUp() override { host.userData = folder.path() / "user"; }
};

void expect_shape(const kySectionSolid& got, M shape, const std::vector<double>& dims, bool hollow = false)
{
    EXPECT_EQ(got.shape.shape, shape);
    EXPECT_EQ(got.shape.hollow, hollow);
    std::size_t i = 0;
    for (double d : dims) {
        EXPECT_NEAR(got.shape.dims[i], d, 1e-9 * std::max(1.0, std::fabs(d))) << "dimension " << i;
        ++i;
    }
}

TEST_F(MemberSolids, KeywordLabelsChooseTheShapeTheFirstMatchingRowWins)
{
    const kyAiscShapeList none;
    const auto U = kySolidColors::User, T = kySolidColors::Timber, P = kySolidColors::Plain;
    // A 0.3 x 0.5 rectangle has A = 0.15 and I = 0.3 * 0.5^3 / 12: its equivalent rectangle is itself.
    const double A = 0.15, I = 0.3 * 0.125 / 12;
    struct Case {
        const char* name;
        kySect s;
        M shape;
        std::vector<double> dims;
        kySolidColors colors;
    };
    const Case cases[] = {
        {"rectangle", section(1, "RECT", 0.3, 0.5), M::Rect, {0.3, 0.5}, U},
        {"any case, anywhere", section(1, "my_rect_beam", 0.3, 0.5), M::Rect, {0.3, 0.5}, U},
        {"rectangle before round", section(1, "ROUND RECT", 0.3, 0.5), M::Rect, {0.3, 0.5}, U},
        {"rectangle without width falls through", section(1, "RECT", 0.0, 0.5, A, I), M::Rect, {0.3, 0.5}, P},
        {"round of the depth", section(1, "ROUND", 0.0, 0.4), M::Round, {0.2}, U},
        {"wide flange", section(1, "WIDEF", 0.2, 0.4), M::WideF, {0.2, 0.4}, U},
        {"tee without width", section(1, "TEE", 0.0, 0.3), M::WideT, {0.0, 0.3, 0.1}, U},
        {"sawn lumber", section(1, "SawnLum 2x4", 0.1, 0.2), M::Rect, {0.1, 0.2}, T},
        {"glulam", section(1, "GLULAMS 5x12", 0.12, 0.3), M::Rect, {0.12, 0.3}, T},
        {"no keyword", section(1, "BEAM", 0.3, 0.5, A, I), M::Rect, {0.3, 0.5}, P},
        // Area without a moment of inertia: the square of that area, not an infinitely wide rectangle.
        {"area only", section(1, "BAR", 0.0, 0.0, 4.0, 0.0), M::Rect, {2.0, 2.0}, P},
        {"nothing to draw", section(1, "BAR", 0.0, 0.0, 0.0, 1.0), M::None, {}, P},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kySectionSolid got = SectionShape(c.s, none, 1.0, 1.0);
        EXPECT_FALSE(got.rigidLink);
        expect_shape(got, c.shape, c.dims);
        if (c.shape != M::None) {
            EXPECT_EQ(got.colors, c.colors);
        }
    }
    const kySectionSolid link = SectionShape(section(1, "rigid_link", 0.3, 0.5, 1.0, 1.0), none, 1.0, 1.0);
    EXPECT_TRUE(link.rigidLink);
    EXPECT_EQ(link.shape.shape, M::None);
    // Dimensions in mm on a model in m.
    expect_shape(SectionShape(section(1, "RECT", 300, 500), none, 0.001, 1.0), M::Rect, {0.3, 0.5});
}

TEST_F(MemberSolids, AiscShapesComeFromTheTableInModelUnits)
{
    const double g = 1.0 / kInchesPerFoot; // a model in feet
    std::vector<kySect> sections = {section(1, "w18x50", 0, 0, 1, 1),
                                    section(2, "HSS8X4X1/2", 0, 0, 1, 1),
                                    section(3, "HSS6.625X0.500", 0, 0, 1, 1),
                                    section(4, "Pipe6STD", 0, 0, 1, 1),
                                    section(5, "2L4X3X1/2X3/8LLBB", 0, 0, 1, 1),
                                    section(6, "L4X3X1/2", 0, 0, 1, 1),
                                    section(7, "C10X15.3", 0, 0, 1, 1),
                                    section(8, "WT9X25", 0, 0, 1, 1),
                                    section(9, "W18X51", 0, 0, 1, 1), // no such shape
                                    section(10, "RECT", 1, 1)};
    kyAiscShapeList aisc;
    aisc.Load(sections, g);
    EXPECT_EQ(aisc.size(), 8u);
    EXPECT_TRUE(host.messages.empty());

    // W18X50 as the AISC Manual lists it: d 18.0, bf 7.50, tf 0.570, tw 0.355 in.
    const kySect_AISC* w = aisc.Find("W18X50");
    ASSERT_NE(w, nullptr);
    EXPECT_DOUBLE_EQ(w->d, 18.0 * g);
    EXPECT_DOUBLE_EQ(w->bf, 7.50 * g);
    EXPECT_DOUBLE_EQ(w->tf, 0.570 * g);
    EXPECT_DOUBLE_EQ(w->tw, 0.355 * g);
    EXPECT_EQ(aisc.Find("W18X5"), nullptr) << "a name that only begins like one is not it";

    auto shape = [&](int k) { return SectionShape(sections[k], aisc, 1.0, g); };
    expect_shape(shape(0), M::WideF, {7.50 * g, 18.0 * g});
    EXPECT_EQ(shape(0).colors, kySolidColors::Plain);
    expect_shape(shape(1), M::Rect, {4.00 * g, 8.00 * g}, true);
    expect_shape(shape(2), M::Round, {6.63 / 2 * g}, true);
    expect_shape(shape(3), M::Round, {6.63 / 2 * g}, true);
    expect_shape(shape(4), M::DoubleAngle, {4.00 * g, 3.00 * g, 0.375 * g, 1.32 * g});
    expect_shape(shape(5), M::Angle, {4.00 * g, 3.00 * g, 0.822 * g, 1.32 * g});
    expect_shape(shape(6), M::Channel, {2.60 * g, 10.0 * g, 0.634 * g});
    expect_shape(shape(7), M::WideT, {7.50 * g, 9.00 * g, 2.12 * g});
    // Not in the table: the equivalent rectangle of A = 1, I = 1.
    expect_shape(shape(8), M::Rect, {1 / std::sqrt(12.0), std::sqrt(12.0)});
}

TEST_F(MemberSolids, WithoutTheTableStandardShapesAreEquivalentRectanglesAndNothingIsSaid)
{
    host.programData = folder.path() / "empty";
    std::filesystem::create_directories(host.programData);
    const std::vector<kySect> sections = {section(1, "W18X50", 0, 0, 14.7, 800)};
    kyAiscShapeList aisc;
    aisc.Load(sections, 1.0);
    EXPECT_EQ(aisc.size(), 0u);
    const double h = std::sqrt(12 * 800 / 14.7);
    expect_shape(SectionShape(sections[0], aisc, 1.0, 1.0), M::Rect, {14.7 / h, h});
    EXPECT_TRUE(host.messages.empty());
}

// Two members in metres: a column 1-2 up y and a beam 2-3 along x, section 1 a 0.3 x 0.5 RECT.
kyTestView two_members()
{
    kyTestView t;
    CMainDoc& d = *t.doc;
    d.m_Unit.unitIndex[UC_LENGTH] = 4;
    d.m_Unit.unitIndex[UC_DIMENSION] = 4;
    d.m_Nodes = {node(1, 0, 0, 0), node(2, 0, 3, 0), node(3, 4, 3, 0)};
    d.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    d.m_Sections = {section(1, "RECT", 0.3, 0.5)};
    CViewSetting& v = t.view->m_ViewSetting;
    v.m_bRender = 1;
    v.m_dMemberShrink = 0.8;
    return t;
}

TEST_F(MemberSolids, RenderedMembersAreSolidsAlongTheirLocalAxes)
{
    kyTestView t = two_members();
    t.doc->m_Members[1].angle = 0.5;
    t.view->BuildDisplayLists(L::Members);
    EXPECT_TRUE(t.sink().List(S::MemberLines).empty());
    const auto solids = t.sink().Calls(S::MemberSolids, kyDrawOp::MemberSolid);
    ASSERT_EQ(solids.size(), 2u);
    // The beam along x turned by 0.5 rad: local y = (0, cos, sin), local z = (0, -sin, cos).
    const kyDrawOp& beam = solids[1];
    EXPECT_EQ(beam.slot, static_cast<int>(M::Rect));
    EXPECT_FALSE(beam.flag);
    EXPECT_EQ(beam.points[0], kyPoint(0, 3, 0));
    EXPECT_EQ(beam.points[1], kyPoint(4, 3, 0));
    const kyPoint y = beam.points[3], z = beam.points[4];
    EXPECT_NEAR(beam.points[2].x, 1.0, 1e-12);
    EXPECT_NEAR(y.y, std::cos(0.5), 1e-12);
    EXPECT_NEAR(y.z, std::sin(0.5), 1e-12);
    EXPECT_NEAR(z.y, -std::sin(0.5), 1e-12);
    EXPECT_NEAR(z.z, std::cos(0.5), 1e-12);
    EXPECT_DOUBLE_EQ(beam.values[0], 0.3);
    EXPECT_DOUBLE_EQ(beam.values[1], 0.5);
    EXPECT_DOUBLE_EQ(beam.values[4], 0.8) << "the member fraction";
    // The centre lines are in the same list, under the solids.
    EXPECT_EQ(t.sink().Segments(S::MemberSolids).size(), 4u) << "shadow and members";

    // The paint pass draws the solids filled and outlined, and no line list.
    t.view->Paint(t.sink());
    const std::vector<int> called = t.sink().CalledLists();
    EXPECT_EQ(std::count(called.begin(), called.end(), static_cast<int>(S::MemberSolids)), 2);
    EXPECT_EQ(std::count(called.begin(), called.end(), static_cast<int>(S::MemberLines)), 0);
}

TEST_F(MemberSolids, ARigidLinkHasNoSolidButAThickCentreLine)
{
    kyTestView t = two_members();
    t.doc->m_Sections.push_back(section(2, "Rigid_Link", 0.3, 0.5, 1, 1));
    t.doc->m_Members[1].sect = 2;
    t.view->m_ViewSetting.m_dRigidLinkWidth = 5.0;
    t.view->m_ViewSetting.m_bHideUndeformed = 1;
    t.view->BuildDisplayLists(L::Members);
    const auto solids = t.sink().Calls(S::MemberSolids, kyDrawOp::MemberSolid);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0].points[1], kyPoint(0, 3, 0)) << "the column only";
    int thick = 0;
    for (const kyRecordedSegment& s : t.sink().Segments(S::MemberSolids))
        if (s.lineWidth == 5.0) {
            ++thick;
            EXPECT_EQ(s.a, kyPoint(0, 3, 0));
            EXPECT_EQ(s.b, kyPoint(4, 3, 0));
        }
    EXPECT_EQ(thick, 1);
}

TEST_F(MemberSolids, ColoursFollowTheSelectionTheMaterialCueAndTheTransparency)
{
    kyTestView t = two_members();
    CMainDoc& d = *t.doc;
    d.m_Nodes.push_back(node(4, 8, 3, 0));
    d.m_Nodes.push_back(node(5, 12, 3, 0));
    d.m_Members.push_back(member(3, 3, 4));
    d.m_Members.push_back(member(4, 4, 5));
    d.m_Members.push_back(member(5, 1, 3));
    d.m_Sections.push_back(section(2, "GLULAMW", 0.2, 0.4));
    d.m_Sections.push_back(section(3, "PLAIN", 0, 0, 1, 1));
    d.m_Members[2].sect = 2;
    d.m_Members[3].sect = 3;
    d.m_Members[0].status = 1; // selected: drawn last
    d.m_Members[4].status = 3; // frozen: not drawn
    d.m_bUseMaterialColorCue = 1;
    t.view->m_ViewSetting.m_nMemberTransparency = 40;
    const int f1 = CMainViewCore::ColorIndex("Member Render Face-1");
    const int s1 = CMainViewCore::ColorIndex("Selected-Member Render Face-1");
    d.m_Colors[f1] = 0x00C08040; // red 0x40, green 0x80, blue 0xC0
    d.m_Colors[s1] = 0x00FFFFFF;
    // Drawn in the list, as the reference draws the selection.
    t.view->SetSelectionLayer(false);
    t.view->BuildDisplayLists(L::Members);
    const auto solids = t.sink().Calls(S::MemberSolids, kyDrawOp::MemberSolid);
    ASSERT_EQ(solids.size(), 4u);
    const double r = 0x40 / 255.0, g = 0x80 / 255.0, b = 0xC0 / 255.0;
    struct Case {
        const char* name;
        int solid;
        double r, g, b;
    };
    const Case cases[] = {
        {"keyword section", 0, r * 0.7, g * 0.7, b},
        {"timber", 1, r, g, 0.0},
        {"other section", 2, r, g, b},
        {"selected keyword section", 3, 0.7, 0.7, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double>& v = solids[c.solid].values;
        // Face 1 is the first of the six faces after four dimensions and the fraction; face 4 is it darkened.
        EXPECT_NEAR(v[5], c.r, 1e-6);
        EXPECT_NEAR(v[6], c.g, 1e-6);
        EXPECT_NEAR(v[7], c.b, 1e-6);
        EXPECT_NEAR(v[8], 0.6, 1e-6);
        EXPECT_NEAR(v[17], c.r * 0.9, 1e-6);
        EXPECT_NEAR(v[20], 0.6, 1e-6);
    }
    EXPECT_EQ(solids[3].points[1], kyPoint(0, 3, 0)) << "the selected column";
    // With the selection a layer of its own: the column plain in the list, and selected in the highlight.
    t.view->SetSelectionLayer(true);
    t.view->BuildDisplayLists(L::Members);
    const auto listed = t.sink().Calls(S::MemberSolids, kyDrawOp::MemberSolid);
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].points[1], kyPoint(0, 3, 0));
    EXPECT_NEAR(listed[0].values[5], r * 0.7, 1e-6);
    const auto high = t.sink().Calls(S::SelectedMemberSolids, kyDrawOp::MemberSolid);
    ASSERT_EQ(high.size(), 1u);
    EXPECT_EQ(high[0].points[1], kyPoint(0, 3, 0));
    EXPECT_NEAR(high[0].values[5], 0.7, 1e-6);
    t.view->SetSelectionLayer(false);

    // Without the cue every section takes the face colours as they are.
    d.m_bUseMaterialColorCue = 0;
    t.view->BuildDisplayLists(L::Members);
    const auto plain = t.sink().Calls(S::MemberSolids, kyDrawOp::MemberSolid);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(plain[k].values[5], r, 1e-6);
        EXPECT_NEAR(plain[k].values[7], b, 1e-6);
    }
}

TEST_F(MemberSolids, WithTheMembersOwnDeflectionShownSolidsBendAlongItAtFullLength)
{
    kyTestView t = two_members();
    CMainDoc& d = *t.doc;
    // Displacements in the length unit, all nodes at rest: only the member deflection moves the beam.
    d.m_Unit.unitIndex[UC_TRANSLATIONAL_DISPLACEMENT] = d.m_Unit.unitIndex[UC_LENGTH];
    d.m_CombResults.assign(d.m_LoadCombs.size(), kyCombResult());
    kyCombResult& r = d.m_CombResults[0];
    for (int n = 1; n <= 3; ++n)
        r.displacements.push_back(kyResult6Val(n));
    auto station = [](double x, double dy) {
        kyVMD s;
        s.position = x;
        s.Dy = dy;
        return s;
    };
    kyBmVMD column(1), beam(2);
    column.stations = {station(0, 0), station(1, 0)};
    beam.stations = {station(0, 0), station(0.5, 0.2), station(1, 0)};
    r.memberDiagrams = {column, beam};
    CViewSetting& v = t.view->m_ViewSetting;
    v.m_dDeflectionScale = 1.0;
    v.m_nLocalDeflection = 2; // local y only
    v.m_dMemberShrink = 1.0;
    t.view->BuildDisplayLists(L::Members);
    std::vector<kyDrawOp> beamSolids;
    for (const kyDrawOp& op : t.sink().Calls(S::MemberSolids, kyDrawOp::MemberSolid))
        if (op.points[0].y == 3.0 || op.points[1].x > 0.0)
            beamSolids.push_back(op);
    // The beam along x has local y = global Y: its middle station is lifted 0.2.
    ASSERT_EQ(beamSolids.size(), 2u);
    EXPECT_EQ(beamSolids[0].points[0], kyPoint(0, 3, 0));
    EXPECT_EQ(beamSolids[0].points[1], kyPoint(2, 3.2, 0));
    EXPECT_EQ(beamSolids[1].points[0], kyPoint(2, 3.2, 0));
    EXPECT_EQ(beamSolids[1].points[1], kyPoint(4, 3, 0));
    for (const kyDrawOp& op : beamSolids)
        EXPECT_EQ(op.values[4], 1.0) << "the whole segment: the curve's ends do the shrinking";

    // Shrunk to 0.4 the curve keeps only the segments about the middle; each is still drawn whole.
    v.m_dMemberShrink = 0.4;
    t.view->BuildDisplayLists(L::Members);
    for (const kyDrawOp& op : t.sink().Calls(S::MemberSolids, kyDrawOp::MemberSolid))
        EXPECT_EQ(op.values[4], 1.0);

    // Without the local deflection the solids are straight between the displayed ends, shrunk.
    v.m_nLocalDeflection = 0;
    t.view->BuildDisplayLists(L::Members);
    const auto straight = t.sink().Calls(S::MemberSolids, kyDrawOp::MemberSolid);
    ASSERT_EQ(straight.size(), 2u);
    EXPECT_EQ(straight[1].points[1], kyPoint(4, 3, 0));
    EXPECT_EQ(straight[1].values[4], 0.4);
}

} // namespace
