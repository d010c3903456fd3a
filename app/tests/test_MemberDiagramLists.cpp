// The member result lists of the model view: force diagrams with their lobes and labels, deflected
// members and the concrete envelopes, read from what they compile into a recording sink.
#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/CMainDoc.h"
#include "app/tests/kyViewTesting.h"
#include "app/view/kyMemberDiagram.h"
#include "tools/kvsHost.h"

namespace {

using S = DisplayListSlot;
namespace L = DisplayLayer;

kyVMD at(double position, double value)
{
    kyVMD s;
    s.position = position;
    s.Fx = s.Fy = s.Fz = s.Mx = s.My = s.Mz = value;
    return s;
}

kyBmVMD diagram(int member, std::vector<kyVMD> stations)
{
    kyBmVMD d(member);
    d.stations = std::move(stations);
    return d;
}

// One member 10 long along X (local y = global +Y, local z = global +Z) with its diagram in the view's
// combination; moments drawn at 1 model unit per unit of moment, forces likewise.
struct Beam {
    kyTestView t;
    explicit Beam(std::vector<kyVMD> stations)
    {
        CMainDoc& d = *t.doc;
        d.m_Nodes = {node(1, 0), node(2, 10)};
        d.m_Members = {member(1, 1, 2)};
        d.m_CombResults.resize(1);
        d.m_CombResults[0].memberDiagrams = {diagram(1, std::move(stations))};
        CViewSetting& v = t.view->m_ViewSetting;
        v.m_nDiagramMode = 0;
        v.m_nDiagramItem = 5;
        v.m_dMomentScale = 1.0;
        v.m_dForceScale = 1.0;
        v.m_bDiagramValues = 1;
    }
    CViewSetting& settings() { return t.view->m_ViewSetting; }
    CMainDoc& doc() { return *t.doc; }
    void build(int mask) { t.view->BuildDisplayLists(mask); }
    std::vector<kyDrawOp> calls(S slot, kyDrawOp::Kind kind) { return t.sink().Calls(slot, kind); }
};

struct Profile {
    std::string key, old;
    Profile(const char* k, const std::string& value) : key(k), old(GetHost().GetProfileString("Preferences", k, "\x01"))
    {
        GetHost().WriteProfileString("Preferences", key, value);
    }
    ~Profile() { GetHost().WriteProfileString("Preferences", key, old == "\x01" ? "" : old); }
};

void expect_point(const kyPoint& a, const kyPoint& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

TEST(MemberDiagramLists, AMomentChangingSignTwiceFillsThreeLobesSplitAtTheZeros)
{
    // Mz 1, 1, -3, 1, 1 at quarter points: zeros a quarter and three quarters into the middle bays, at
    // x = 3.125 and 6.875; moments drawn opposite their sign, so positive Mz hangs below the axis.
    Beam b({at(0, 1), at(0.25, 1), at(0.5, -3), at(0.75, 1), at(1, 1)});
    b.build(L::MemberDiagrams);
    const auto lobes = b.calls(S::MemberDiagrams, kyDrawOp::Polygon);
    ASSERT_EQ(lobes.size(), 3u);
    const double zeros[4] = {0.0, 3.125, 6.875, 10.0};
    const std::size_t sizes[3] = {4, 3, 4};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::vector<kyPoint>& p = lobes[i].points;
        ASSERT_EQ(p.size(), sizes[i]);
        expect_point(p.front(), kyPoint(zeros[i], 0, 0));
        expect_point(p.back(), kyPoint(zeros[i + 1], 0, 0));
        // Each lobe stays on one side of the axis: below for the sagging ends, above in the middle.
        for (const kyPoint& q : p)
            EXPECT_LE(q.y * (i == 1 ? -1.0 : 1.0), 0.0);
        EXPECT_FLOAT_EQ(static_cast<float>(lobes[i].color[3]), 0.5f);
    }
    expect_point(lobes[1].points[1], kyPoint(5, 3, 0));
    // The outline follows the stations from end to end in the moment colour, opaque.
    const auto lines = b.t.sink().Segments(S::MemberDiagrams);
    ASSERT_EQ(lines.size(), 6u);
    expect_point(lines[0].a, kyPoint(0, 0, 0));
    expect_point(lines[0].b, kyPoint(0, -1, 0));
    expect_point(lines[5].b, kyPoint(10, 0, 0));
    EXPECT_EQ(lines[0].color[3], 1.0);
}

TEST(MemberDiagramLists, LobesAreCutAtAStationOfZeroAndNeedThreePoints)
{
    auto p = [](double x, double v) { return kyDiagramPoint{kyPoint(x, -v, 0), v}; };
    // A station at exactly 0 cuts without an added point; a diagram that is 0 throughout fills nothing.
    const auto cut = DiagramLobes({p(0, 0), p(2, 2), p(5, 0), p(8, -1), p(10, 0)});
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].size(), 3u);
    EXPECT_EQ(cut[1].size(), 3u);
    EXPECT_TRUE(DiagramLobes({p(0, 0), p(5, 0), p(10, 0)}).empty());
    EXPECT_TRUE(DiagramLobes({p(0, 0), p(10, 0)}).empty());
}

TEST(MemberDiagramLists, TheFillTransparencyGivesTheAlphaClampedOrNoFill)
{
    struct Case {
        const char* text;
        std::optional<float> alpha;
    };
    const Case cases[] = {
        {"1", std::nullopt}, {"1.0000001", std::nullopt}, {"0", 1.0f}, {"0.25", 0.75f}, {"1.5", 0.0f}, {"-1", 1.0f},
        {"abc", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DiagramFillAlpha(c.text), c.alpha);
    }
    // Through the view: "1.5" fills at alpha 0, "1" and the fill switch off draw the outline alone.
    Beam b({at(0, 0), at(0.5, 2), at(1, 0)});
    {
        Profile t("MomentAndShearFillTransparency", "1.5");
        b.build(L::MemberDiagrams);
        const auto lobes = b.calls(S::MemberDiagrams, kyDrawOp::Polygon);
        ASSERT_EQ(lobes.size(), 1u);
        EXPECT_EQ(lobes[0].color[3], 0.0);
    }
    {
        Profile t("MomentAndShearFillTransparency", "1");
        b.build(L::MemberDiagrams);
        EXPECT_TRUE(b.calls(S::MemberDiagrams, kyDrawOp::Polygon).empty());
        EXPECT_EQ(b.t.sink().Segments(S::MemberDiagrams).size(), 4u);
    }
    {
        GetHost().WriteProfileInt("Preferences", "FillMomentAndShearDiagrams", 0);
        b.build(L::MemberDiagrams);
        GetHost().WriteProfileInt("Preferences", "FillMomentAndShearDiagrams", 1);
        EXPECT_TRUE(b.calls(S::MemberDiagrams, kyDrawOp::Polygon).empty());
    }
}

TEST(MemberDiagramLists, LabelsOfConstantAndVaryingDiagrams)
{
    struct Case {
        const char* name;
        int item;
        std::vector<kyVMD> stations;
        bool centred;
        // Expected texts, flags and x of the labels in order.
        std::vector<std::tuple<std::string, int, double>> labels;
    };
    const Case cases[] = {
        // A constant axial force: one label at mid-length, on the upper side of a positive force.
        {"constant", 0, {at(0, 5), at(0.5, 5), at(1, 5)}, true, {{"5.00", 18, 5.0}}},
        // A constant zero: nothing.
        {"zero", 5, {at(0, 0), at(0.5, 0), at(1, 0)}, true, {}},
        // A hogging-sagging moment: first and last at the ends (ending at and starting at the point when
        // not centred), then the largest, then the smallest, each between the ends.
        {"ends and extremes",
         5,
         {at(0, -4), at(0.25, 6), at(0.5, -7), at(0.75, 2), at(1, -1)},
         false,
         {{"-4.00", 20, 0.0}, {"-1.00", 17, 10.0}, {"6.00", 10, 2.5}, {"-7.00", 18, 5.0}}},
        // An extreme at an end is labelled once, as the end; a zero end has no label.
        {"extreme at the end", 1, {at(0, 0), at(0.5, 1), at(1, 3)}, true, {{"3.00", 18, 10.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Beam b(c.stations);
        b.doc().m_Unit.precision[UC_FORCE] = 1;
        b.doc().m_Unit.precision[UC_MOMENT] = 1;
        b.settings().m_nDiagramItem = c.item;
        b.settings().m_bCenterEndValues = c.centred;
        b.build(L::MemberDiagrams);
        const auto texts = b.calls(S::MemberDiagrams, kyDrawOp::Text);
        ASSERT_EQ(texts.size(), c.labels.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, std::get<0>(c.labels[i]));
            EXPECT_EQ(texts[i].values[0], std::get<1>(c.labels[i]));
            EXPECT_NEAR(texts[i].points[0].x, std::get<2>(c.labels[i]), 1e-12);
        }
    }
    // The constant label sits on the diagram: k v off the axis along local y.
    Beam b({at(0, 5), at(1, 5)});
    b.settings().m_nDiagramItem = 1;
    b.build(L::MemberDiagrams);
    expect_point(b.calls(S::MemberDiagrams, kyDrawOp::Text).at(0).points[0], kyPoint(5, 5, 0));
}

TEST(MemberDiagramLists, WhichMembersAndWhichCombinationAreDrawn)
{
    Beam b({at(0, 1), at(1, 1)});
    CMainDoc& d = b.doc();
    d.m_Nodes.push_back(node(3, 20));
    d.m_Members.push_back(member(2, 2, 3));
    d.m_Members.push_back(member(3, 1, 3));
    d.m_Members[1].inactive = 1;
    d.m_Members[2].status = 2; // hidden
    d.m_CombResults.resize(2);
    d.m_CombResults[0].memberDiagrams.push_back(diagram(2, {at(0, 1), at(1, 1)}));
    d.m_CombResults[0].memberDiagrams.push_back(diagram(3, {at(0, 1), at(1, 1)}));
    d.m_CombResults[1].memberDiagrams = {diagram(1, {at(0, 9), at(1, 9)}), diagram(2, {}), diagram(3, {})};
    b.settings().m_bDiagramValues = 0;
    auto drawnX = [&] {
        std::vector<double> xs;
        for (const auto& s : b.t.sink().Segments(S::MemberDiagrams))
            xs.push_back(s.a.x);
        return xs;
    };
    b.settings().m_nComb = 7; // beyond the last: the last
    b.build(L::MemberDiagrams);
    EXPECT_EQ(b.settings().m_nComb, 1);
    EXPECT_EQ(drawnX(), (std::vector<double>{0, 0, 10}));
    EXPECT_NEAR(b.t.sink().Segments(S::MemberDiagrams)[1].b.y, -9.0, 1e-12);
    b.settings().m_nComb = -3;
    b.build(L::MemberDiagrams);
    EXPECT_EQ(b.settings().m_nComb, 0);
    // Selected members only: none is selected.
    b.settings().m_nDiagramMode = 1;
    b.build(L::MemberDiagrams);
    EXPECT_TRUE(drawnX().empty());
    d.m_Members[0].status = 1;
    b.build(L::MemberDiagrams);
    EXPECT_EQ(drawnX().size(), 3u);
    b.settings().m_nDiagramMode = 2;
    b.build(L::MemberDiagrams);
    EXPECT_TRUE(drawnX().empty());
    // The deflected members are not bent for a hidden or inactive member either.
    b.settings().m_nDiagramMode = 0;
    b.settings().m_dDeflectionScale = 1.0;
    b.settings().m_nLocalDeflection = 1;
    b.build(L::Deflection);
    EXPECT_EQ(b.t.sink().Segments(S::Deflection).size(), 3u);
    // With the deformed shape hidden, no force diagram is drawn.
    b.settings().m_bHideDeformed = 1;
    b.build(L::MemberDiagrams);
    EXPECT_TRUE(drawnX().empty());
}

TEST(MemberDiagramLists, DeflectedMembersAreOffTheChordByTheLocalDeflection)
{
    kyVMD s = at(0.5, 0);
    s.Dy = 3;
    s.Dz = 4;
    Beam b({at(0, 0), s, at(1, 0)});
    b.doc().m_Unit.precision[UC_TRANSLATIONAL_DISPLACEMENT] = 2;
    b.settings().m_dDeflectionScale = 2.0;
    b.settings().m_bDeflectionValues = 1;
    struct Case {
        int kind;
        kyPoint mid;
        const char* label;
    };
    const Case cases[] = {
        {1, kyPoint(5, 6, 8), "5.000"}, {2, kyPoint(5, 6, 0), "3.000"}, {3, kyPoint(5, 0, 8), "4.000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        b.settings().m_nLocalDeflection = c.kind;
        b.build(L::Deflection);
        const auto lines = b.t.sink().Segments(S::Deflection);
        ASSERT_EQ(lines.size(), 4u);
        expect_point(lines[2].a, c.mid);
        const auto texts = b.calls(S::Deflection, kyDrawOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.label);
        EXPECT_EQ(texts[0].values[0], 10);
    }
    // Kind None, scale 0 or a mode shape shown: nothing.
    for (auto change :
         {+[](CViewSetting& v) { v.m_nLocalDeflection = 0; }, +[](CViewSetting& v) { v.m_dDeflectionScale = 0; },
          +[](CViewSetting& v) { v.m_bModeShape = true; }}) {
        CViewSetting keep = b.settings();
        change(b.settings());
        b.build(L::Deflection);
        EXPECT_TRUE(b.t.sink().List(S::Deflection).empty());
        b.settings() = keep;
    }
}

TEST(MemberDiagramLists, ConcreteEnvelopesAndReinforcement)
{
    Beam b({at(0, 0), at(1, 0)});
    CMainDoc& d = b.doc();
    d.m_Nodes.push_back(node(3, 0, 10));
    d.m_Members.push_back(member(2, 1, 3));
    d.m_Members[0].rcClass = "b";
    d.m_Members[1].rcClass = "c";
    d.m_CombResults[0].memberDiagrams.push_back(diagram(2, {}));
    for (int m : {1, 2}) {
        kyMaxBmVMD e(m);
        kyMaxVMD s;
        s.position = 0.5;
        s.max[5] = 4;
        s.min[5] = -2;
        e.stations = {s};
        d.m_RcEnvelopes.push_back(e);
        kyBmRcResult r(m);
        r.stations.resize(1);
        r.stations[0].position = 0.5;
        r.stations[0].topAs = 0.5;
        r.stations[0].bottomAs = 1.5;
        d.m_BmRcResults.push_back(r);
        kyRcShearResult sh(m);
        sh.stations.resize(1);
        sh.stations[0].position = 0.5;
        sh.stations[0].spacing = 6;
        d.m_RcShearResults.push_back(sh);
    }
    CViewSetting& v = b.settings();
    v.m_bRcEnvelopeShown = true;
    v.m_nDiagramScale = 100; // factor 10
    v.m_dMomentScale = 2.0;
    v.m_dAsScale = 0.5;
    v.m_dShearReinfScale = 0.25;
    v.m_bDiagramValues = 0;
    auto midpoints = [&] {
        std::vector<kyPoint> p;
        for (const auto& s : b.t.sink().Segments(S::RcEnvelopes))
            if (s.a.x == 5.0 || (s.a.y == 5.0 && s.a.x != 0.0))
                p.push_back(s.a);
        return p;
    };
    // Moment envelope: -10 / 2 per unit, the minimum then the maximum, 2 pixels wide, on both members.
    v.m_nRcEnvelopeItem = 0;
    b.build(L::RcEnvelopes);
    auto p = midpoints();
    ASSERT_EQ(p.size(), 4u);
    expect_point(p[0], kyPoint(5, 10, 0));  // min -2 on the beam
    expect_point(p[1], kyPoint(-10, 5, 0)); // min -2 on the column (local y = -X)
    expect_point(p[2], kyPoint(5, -20, 0)); // max 4
    EXPECT_EQ(b.t.sink().Segments(S::RcEnvelopes)[0].lineWidth, 2.0);
    // Flexural steel: -1 / 0.5 per unit, not on the column, not scaled by the slider.
    v.m_nRcEnvelopeItem = 2;
    b.build(L::RcEnvelopes);
    p = midpoints();
    ASSERT_EQ(p.size(), 2u);
    expect_point(p[0], kyPoint(5, 1, 0));  // -Top-As
    expect_point(p[1], kyPoint(5, -3, 0)); // +Bot-As
    // Shear steel: the spacing times 0.25 in length units, whatever the slider, maximum only.
    v.m_nRcEnvelopeItem = 3;
    b.build(L::RcEnvelopes);
    p = midpoints();
    ASSERT_EQ(p.size(), 2u);
    expect_point(p[0], kyPoint(5, 1.5, 0));
    // Excluded from concrete design: not drawn.
    d.m_Members[1].rcExcluded = 1;
    b.build(L::RcEnvelopes);
    EXPECT_EQ(midpoints().size(), 1u);
}

} // namespace

namespace {

TEST(MemberDiagramLists, EnvelopeLabelsMarkEachCurvesExtreme)
{
    Beam b({at(0, 0), at(1, 0)});
    CMainDoc& d = b.doc();
    d.m_Unit.precision[UC_MOMENT] = 1;
    d.m_Unit.precision[UC_DIMENSION] = 1;
    d.m_Members[0].rcClass = "B";
    kyMaxBmVMD e(1);
    kyBmRcResult r(1);
    kyRcShearResult sh(1);
    const double pos[3] = {0, 0.5, 1}, hi[3] = {1, 4, 2}, lo[3] = {-1, -0.5, -3}, spacing[3] = {6, 0, 4};
    for (int i = 0; i < 3; ++i) {
        kyMaxVMD s;
        s.position = pos[i];
        s.max[5] = hi[i];
        s.min[5] = lo[i];
        e.stations.push_back(s);
        kyBmReinf f;
        f.position = pos[i];
        f.bottomAs = hi[i];
        r.stations.push_back(f);
        kyShearReinf v;
        v.position = pos[i];
        v.spacing = spacing[i];
        sh.stations.push_back(v);
    }
    d.m_RcEnvelopes = {e};
    d.m_BmRcResults = {r};
    d.m_RcShearResults = {sh};
    CViewSetting& v = b.settings();
    v.m_bRcEnvelopeShown = true;
    v.m_bCenterEndValues = 0;
    struct Case {
        int kind;
        bool units;
        std::vector<std::pair<std::string, int>> labels; // text, flags
    };
    const Case cases[] = {
        // The minimum curve's extreme at the last station ends there, above (a hogging moment); the maximum's
        // in the middle is centred below.
        {0, false, {{"-3.00", 20}, {"4.00", 10}}},
        // Flexural steel: the minimum curve is -Top-As, all 0 here, so unlabelled; the unit is squared.
        {2, true, {{"4.00 in^2", 10}}},
        // Shear steel: the largest spacing, at the first station, starts there; the first and last values too.
        {3, false, {{"6.00", 17}, {"6.00", 17}, {"4.00", 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        v.m_nRcEnvelopeItem = c.kind;
        v.m_bDiagramUnits = c.units;
        b.build(L::RcEnvelopes);
        const auto texts = b.calls(S::RcEnvelopes, kyDrawOp::Text);
        ASSERT_EQ(texts.size(), c.labels.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.labels[i].first);
            EXPECT_EQ(texts[i].values[0], c.labels[i].second);
        }
    }
}

TEST(MemberDiagramLists, AZeroBaseScaleDrawsNoDiagramRatherThanPointsAtInfinity)
{
    Beam b({at(0, 1), at(1, 1)});
    b.settings().m_dMomentScale = 0.0;
    b.build(L::MemberDiagrams);
    EXPECT_TRUE(b.t.sink().List(S::MemberDiagrams).empty());
    EXPECT_EQ(b.t.sink().Compiles(S::MemberDiagrams), 1);
}

} // namespace
