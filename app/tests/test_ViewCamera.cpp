// The model view's camera: the rotated bounds of the model, fitting, preset views, steps, zooms, the wheel,
// the previous-view stack and the zoom limit, checked through the camera's own projection.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "app/shell/CMainDoc.h"
#include "app/tests/kyViewTesting.h"
#include "tools/kvsHost.h"

namespace {

using batch_models::Doc;

struct Box {
    double lo[3], hi[3];
};

void expect_box(const CMainDoc& d, const Box& b)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(d.m_ptBoxMin[i], b.lo[i], 1e-6) << "min " << i;
        EXPECT_NEAR(d.m_ptBoxMax[i], b.hi[i], 1e-6) << "max " << i;
    }
}

TEST(RotatedBoundingBox, NodesMeshPointsAndGridInTurn)
{
    struct Case {
        const char* name;
        std::vector<kyNd> nodes;
        std::vector<kyPoint> meshPoints;
        std::vector<kyNd> grid;
        double rx, ry, rz;
        Box expected;
    };
    const std::vector<kyNd> frame = {node(1, 0, 0, 0), node(2, 40, 0, 0), node(3, 40, 20, 30)};
    const Case cases[] = {
        {"unturned nodes", frame, {}, {}, 0, 0, 0, {{0, 0, 0}, {40, 20, 30}}},
        // A quarter turn about Z takes (x, y) to (-y, x).
        {"quarter turn about Z", frame, {}, {}, 0, 0, 90, {{-20, 0, 0}, {0, 40, 30}}},
        // Front view of a Z-up model: height becomes screen y, +Y goes into the screen.
        {"Z up seen from the front", frame, {}, {}, -90, 0, 0, {{0, 0, -20}, {40, 30, 0}}},
        {"mesh points widen the nodes", frame, {{-10, 0, 0}}, {}, 0, 0, 0, {{-10, 0, 0}, {40, 20, 30}}},
        {"mesh points alone", {}, {{1, 2, 3}, {5, -2, 3}}, {}, 0, 0, 0, {{1, -2, 3}, {5, 2, 3}}},
        {"coincident nodes take the grid",
         {node(1, 7, 7, 7), node(2, 7, 7, 7)},
         {},
         {node(1, 0, 0, 0), node(2, 12, 6, 0)},
         0,
         0,
         0,
         {{0, 0, 0}, {12, 6, 0}}},
        {"empty model takes the grid", {}, {}, {node(1, -3, 0, 0), node(2, 3, 4, 0)}, 0, 0, 0, {{-3, 0, 0}, {3, 4, 0}}},
        {"nothing at all", {}, {}, {}, 10, 20, 30, {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc d = batch_models::bare("box");
        d->m_Nodes = c.nodes;
        d->m_GridPoints = c.grid;
        d->m_Mesh.points.clear();
        int k = 1;
        for (const kyPoint& p : c.meshPoints) {
            kyMeshPoint mp;
            mp.label = "P" + std::to_string(k);
            mp.number = k;
            mp.x = p.x;
            mp.y = p.y;
            mp.z = p.z;
            d->m_Mesh.points[mp.label] = mp;
            ++k;
        }
        d->CalcRotatedBoundingBox(c.rx, c.ry, c.rz);
        expect_box(*d, c.expected);
    }
}

// A portal in the X-Y plane: 40 wide, 20 high.
kyTestView portal(int width = 800, int height = 600)
{
    kyTestView t(width, height);
    t.doc->m_Nodes = {node(1, 0, 0), node(2, 0, 20), node(3, 40, 20), node(4, 40, 0)};
    t.doc->m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4)};
    return t;
}

// The window rectangle of the model's nodes.
struct Rect {
    double left, right, top, bottom;
};
Rect projected(CMainViewCore& v, const std::vector<kyNd>& nodes)
{
    v.SetupProjection();
    Rect r{1e300, -1e300, 1e300, -1e300};
    for (const kyNd& n : nodes) {
        const kyWinPoint w = v.Project(kyPoint(n.x, n.y, n.z));
        r.left = std::min(r.left, w.x);
        r.right = std::max(r.right, w.x);
        r.top = std::min(r.top, w.y);
        r.bottom = std::max(r.bottom, w.y);
    }
    return r;
}

TEST(ViewCamera, ZoomExtentCentresTheModelAndFillsNinetyPercent)
{
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{800, 600}, Case{300, 900}}) {
        SCOPED_TRACE(c.w);
        kyTestView t = portal(c.w, c.h);
        t.doc->SetModifiedFlag(false);
        t.view->ZoomExtent();
        const CViewSetting& v = t.view->m_ViewSetting;
        EXPECT_DOUBLE_EQ(v.m_dModelSize, 40.0);
        EXPECT_DOUBLE_EQ(v.m_dZoom, 1.8);
        EXPECT_DOUBLE_EQ(v.m_dPanX, -20.0 / 40.0 * 1.8);
        EXPECT_DOUBLE_EQ(v.m_dPanY, -10.0 / 40.0 * 1.8);
        EXPECT_TRUE(t.doc->IsModified());
        EXPECT_EQ(t.window.repaints, 1);
        // Independently: the 40 x 20 portal, centred, its width 90 % of the shorter side (less the 2-pixel
        // margin of the viewport).
        const Rect r = projected(*t.view, t.doc->m_Nodes);
        const double shorter = std::min(c.w, c.h) + 2.0;
        EXPECT_NEAR((r.left + r.right) / 2, c.w / 2.0, 1.0);
        EXPECT_NEAR((r.top + r.bottom) / 2, c.h / 2.0, 1.0);
        EXPECT_NEAR(r.right - r.left, 0.9 * shorter, 1.0);
        EXPECT_NEAR(r.bottom - r.top, 0.45 * shorter, 1.0);
    }
}

TEST(ViewCamera, AVerticalLineSeenFromTheTopIsFittedByItsHeight)
{
    kyTestView t;
    t.doc->m_Nodes = {node(1, 5, 5, 0), node(2, 5, 5, 12)};
    t.view->ZoomExtent();
    EXPECT_DOUBLE_EQ(t.view->m_ViewSetting.m_dModelSize, 12.0);
    EXPECT_TRUE(std::isfinite(t.view->m_ViewSetting.m_dPanX));
    // A single node has no extent at all: it is centred, not sent to infinity.
    t.doc->m_Nodes = {node(1, 5, 5, 5)};
    t.view->ZoomExtent();
    const kyWinPoint w = (t.view->SetupProjection(), t.view->Project(kyPoint(5, 5, 5)));
    EXPECT_NEAR(w.x, 400, 1.0);
    EXPECT_NEAR(w.y, 300, 1.0);
}

// Which way each global axis points on screen after a preset view: the screen's right and up, and out of the
// screen toward the viewer (window depth smaller is nearer), as signed axes: 1 X, 2 Y, 3 Z.
int screen_axis(CMainViewCore& v, double dx, double dy, double dz)
{
    // The global axis whose unit step moves most in window x (right), -y (up) or -depth (out).
    const kyWinPoint o = v.Project(kyPoint(0, 0, 0));
    int best = 0;
    double most = 0.0;
    for (int a = 0; a < 3; ++a) {
        const kyWinPoint p = v.Project(kyPoint(a == 0, a == 1, a == 2));
        const double d = (p.x - o.x) * dx - (p.y - o.y) * dy - (p.z - o.z) * dz * 1e6;
        if (std::fabs(d) > std::fabs(most)) {
            most = d;
            best = (a + 1) * (d > 0 ? 1 : -1);
        }
    }
    return best;
}

TEST(ViewCamera, PresetViewsTurnTheModelByItsVerticalAxis)
{
    struct Case {
        kyPresetView view;
        bool zVertical;
        int right, up, out;
    };
    enum { X = 1, Y = 2, Z = 3 };
    const Case cases[] = {
        {kyPresetView::Front, true, X, Z, -Y}, {kyPresetView::Back, true, -X, Z, Y},
        {kyPresetView::Left, true, -Y, Z, -X}, {kyPresetView::Right, true, Y, Z, X},
        {kyPresetView::Top, true, X, Y, Z},    {kyPresetView::Bottom, true, X, -Y, -Z},
        {kyPresetView::Front, false, X, Y, Z}, {kyPresetView::Back, false, -X, Y, -Z},
        {kyPresetView::Left, false, Z, Y, -X}, {kyPresetView::Right, false, -Z, Y, X},
        {kyPresetView::Top, false, X, -Z, Y},  {kyPresetView::Bottom, false, X, Z, -Y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.view) << (c.zVertical ? " Z up" : " Y up"));
        kyTestView t = portal();
        t.doc->m_bZVertical = c.zVertical;
        t.view->OnPresetView(c.view);
        EXPECT_EQ(t.view->m_PreviousViews.size(), 1u);
        t.view->SetupProjection();
        EXPECT_EQ(screen_axis(*t.view, 1, 0, 0), c.right);
        EXPECT_EQ(screen_axis(*t.view, 0, 1, 0), c.up);
        EXPECT_EQ(screen_axis(*t.view, 0, 0, 1), c.out);
        // Fitted for the new rotations.
        const Rect r = projected(*t.view, t.doc->m_Nodes);
        EXPECT_NEAR((r.left + r.right) / 2, 400, 1.0);
        EXPECT_NEAR((r.top + r.bottom) / 2, 300, 1.0);
    }
    // The isometric views show all three axes at once.
    for (bool z : {true, false}) {
        kyTestView t = portal();
        t.doc->m_bZVertical = z;
        t.view->OnPresetView(kyPresetView::Isometric);
        t.view->SetupProjection();
        const kyWinPoint o = t.view->Project(kyPoint(0, 0, 0));
        for (int a = 0; a < 3; ++a) {
            const kyWinPoint p = t.view->Project(kyPoint(a == 0, a == 1, a == 2));
            EXPECT_GT(std::hypot(p.x - o.x, p.y - o.y), 1.0) << "axis " << a;
        }
        EXPECT_EQ(screen_axis(*t.view, 0, 1, 0), z ? Z : Y);
    }
}

struct Camera {
    double px, py, rx, ry, rz, zoom, size;
    bool operator==(const Camera&) const = default;
};
Camera camera(const CViewSetting& v)
{
    return {v.m_dPanX, v.m_dPanY, v.m_dRotX, v.m_dRotY, v.m_dRotZ, v.m_dZoom, v.m_dModelSize};
}

TEST(ViewCamera, PreviousUndoesEachStepExactly)
{
    kyTestView t = portal();
    t.view->ZoomExtent();
    t.view->m_ViewSetting.m_dRotX = 12.5;
    const Camera start = camera(t.view->m_ViewSetting);
    t.view->OnZoomIn();
    const Camera once = camera(t.view->m_ViewSetting);
    EXPECT_DOUBLE_EQ(once.zoom, start.zoom * 1.25);
    EXPECT_DOUBLE_EQ(once.px, start.px * 1.25);
    t.view->OnZoomIn();
    t.view->OnZoomPrevious();
    EXPECT_EQ(camera(t.view->m_ViewSetting), once);
    t.view->OnZoomPrevious();
    EXPECT_EQ(camera(t.view->m_ViewSetting), start);
    EXPECT_TRUE(t.window.history.empty());
    t.view->OnZoomPrevious();
    EXPECT_EQ(camera(t.view->m_ViewSetting), start);
    EXPECT_EQ(t.window.history, std::vector<std::string>{"There is no previous zoom"});
}

TEST(ViewCamera, StepsRotateFiveDegreesAndPanATwentieth)
{
    kyTestView t = portal();
    t.view->OnRotate(0, 1);
    t.view->OnRotate(2, -1);
    t.view->OnPanStep(-1, 0);
    t.view->OnPanStep(0, 1);
    t.view->OnZoomOut();
    const CViewSetting& v = t.view->m_ViewSetting;
    EXPECT_DOUBLE_EQ(v.m_dRotX, 5.0);
    EXPECT_DOUBLE_EQ(v.m_dRotZ, -5.0);
    EXPECT_DOUBLE_EQ(v.m_dPanX, -0.05 * 0.8);
    EXPECT_DOUBLE_EQ(v.m_dPanY, 0.05 * 0.8);
    EXPECT_DOUBLE_EQ(v.m_dZoom, 0.8);
    EXPECT_EQ(t.view->m_PreviousViews.size(), 5u);
    EXPECT_EQ(t.window.repaints, 5);
}

TEST(ViewCamera, TheWheelZoomsAboutTheCursor)
{
    kyTestView t = portal();
    t.view->ZoomExtent();
    // The portal's corner node 3 (40, 20), and the cursor on it.
    t.view->SetupProjection();
    const kyWinPoint before = t.view->Project(kyPoint(40, 20, 0));
    const double zoom = t.view->m_ViewSetting.m_dZoom;
    t.view->OnMouseWheel(120, static_cast<int>(before.x), static_cast<int>(before.y));
    EXPECT_DOUBLE_EQ(t.view->m_ViewSetting.m_dZoom, zoom * 1.1);
    t.view->SetupProjection();
    const kyWinPoint after = t.view->Project(kyPoint(40, 20, 0));
    // The point under the cursor stays within a few pixels of it while its distance from the centre is
    // about 300 pixels; a zoom about the centre would move it 30 pixels.
    EXPECT_NEAR(after.x, before.x, 4.0);
    EXPECT_NEAR(after.y, before.y, 4.0);
    t.view->OnMouseWheel(-120, static_cast<int>(after.x), static_cast<int>(after.y));
    EXPECT_NEAR(t.view->m_ViewSetting.m_dZoom, zoom, 1e-12);
    t.view->OnZoomPrevious();
    t.view->OnZoomPrevious();
    EXPECT_DOUBLE_EQ(t.view->m_ViewSetting.m_dZoom, zoom);
}

TEST(ViewCamera, ZoomStopsAtTheLargestFloatWithoutOverflow)
{
    kyTestView t = portal();
    CViewSetting& v = t.view->m_ViewSetting;
    v.m_dZoom = kMaxZoom / 1.1;
    v.m_dPanX = 0.5;
    v.m_dPanY = -0.25;
    t.view->OnZoomIn();
    EXPECT_EQ(v.m_dZoom, kMaxZoom);
    // The pan follows the factor that was applied, 1.1, not the 1.25 asked for.
    EXPECT_NEAR(v.m_dPanX, 0.55, 1e-12);
    EXPECT_NEAR(v.m_dPanY, -0.275, 1e-12);
    const Camera limit = camera(v);
    t.view->OnZoomIn();
    t.view->OnMouseWheel(120, 400, 300);
    t.view->ZoomWindow(390, 290, 410, 310);
    EXPECT_EQ(camera(v), limit);
    t.view->BeginRealTime(400, 300);
    t.view->RealTimeMove(3, 400, 0);
    EXPECT_EQ(v.m_dZoom, kMaxZoom);
    t.view->SetupProjection();
    for (double m : t.view->m_ModelviewMatrix)
        EXPECT_TRUE(std::isfinite(m));
}

TEST(ViewCamera, DraggingTheRealTimeZoomDownNeverMirrorsTheModel)
{
    kyTestView t = portal();
    t.view->BeginRealTime(400, 100);
    t.view->RealTimeMove(3, 400, 599);
    EXPECT_GT(t.view->m_ViewSetting.m_dZoom, 0.0);
    // Up by the full height multiplies by six.
    t.view->m_ViewSetting.m_dZoom = 1.0;
    t.view->BeginRealTime(400, 600);
    t.view->RealTimeMove(3, 400, 0);
    EXPECT_DOUBLE_EQ(t.view->m_ViewSetting.m_dZoom, 6.0);
}

TEST(ViewCamera, MouseMotionsFollowTheDrag)
{
    kyTestView t = portal();
    t.view->ZoomExtent();
    t.view->SetupProjection();
    const kyWinPoint p0 = t.view->Project(kyPoint(0, 0, 0));
    // Real-time pan, middle-button pan and the pan window all carry the model with the cursor.
    t.view->BeginRealTime(100, 100);
    t.view->RealTimeMove(2, 130, 80);
    t.view->BeginMiddlePan(0, 0);
    t.view->MiddlePanMove(-10, 5);
    t.view->EndMiddlePan();
    t.view->PanWindow(0, 0, 7, 7);
    t.view->SetupProjection();
    const kyWinPoint p1 = t.view->Project(kyPoint(0, 0, 0));
    EXPECT_NEAR(p1.x - p0.x, 30 - 10 + 7, 0.2);
    EXPECT_NEAR(p1.y - p0.y, -20 + 5 + 7, 0.2);
    // Rotation: horizontal drags turn about the vertical axis.
    t.view->BeginRealTime(0, 0);
    t.view->RealTimeMove(4, 20, 10);
    EXPECT_DOUBLE_EQ(t.view->m_ViewSetting.m_dRotY, 10.0);
    EXPECT_DOUBLE_EQ(t.view->m_ViewSetting.m_dRotX, 5.0);
    t.doc->m_bZVertical = 1;
    t.view->RealTimeMove(4, 40, 10);
    EXPECT_DOUBLE_EQ(t.view->m_ViewSetting.m_dRotZ, 10.0);
}

TEST(ViewCamera, ZoomWindowFillsTheWindowWithTheRectangle)
{
    kyTestView t = portal();
    t.view->ZoomExtent();
    t.view->SetupProjection();
    const kyWinPoint a = t.view->Project(kyPoint(0, 0, 0)), b = t.view->Project(kyPoint(0, 20, 0));
    // A rectangle dragged from the lower right to the upper left around the left column.
    t.view->ZoomWindow(static_cast<int>(a.x) + 40, static_cast<int>(a.y), static_cast<int>(b.x) - 40,
                       static_cast<int>(b.y));
    const Rect r = projected(*t.view, {node(1, 0, 0), node(2, 0, 20)});
    // Within the few pixels of the integer centres and the viewport's margin.
    EXPECT_NEAR((r.top + r.bottom) / 2, 300, 3.0);
    EXPECT_NEAR(r.bottom - r.top, 600, 10.0);
    EXPECT_NEAR(r.left, 400, 3.0);
}

TEST(ViewCamera, ZoomObjectCentresAndFitsTheObject)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    kyTestView t = portal();
    t.view->ZoomExtent();
    ASSERT_TRUE(t.view->OnZoomObject(kyZoomObject::Member, 3));
    const Rect r = projected(*t.view, {node(3, 40, 20), node(4, 40, 0)});
    EXPECT_NEAR((r.top + r.bottom) / 2, 300, 2.0);
    EXPECT_NEAR((r.left + r.right) / 2, 400, 2.0);
    EXPECT_NEAR(r.bottom - r.top, 600, 15.0);
    ASSERT_TRUE(t.view->OnZoomObject(kyZoomObject::Node, 1));
    const kyWinPoint n = (t.view->SetupProjection(), t.view->Project(kyPoint(0, 0, 0)));
    EXPECT_NEAR(n.x, 400, 4.0);
    EXPECT_NEAR(n.y, 300, 4.0);
    EXPECT_TRUE(host.messages.empty());
    const Camera before = camera(t.view->m_ViewSetting);
    EXPECT_FALSE(t.view->OnZoomObject(kyZoomObject::Brick, 7));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "error finding brick 7");
    EXPECT_EQ(camera(t.view->m_ViewSetting), before);
}

TEST(ViewCamera, NewViewsTakeTheirCameraFromTheDocumentOrTheFirstView)
{
    // A model with nodes keeps the camera stored in its file.
    kyTestView t = portal();
    t.doc->m_ViewSetting.m_dZoom = 3.0;
    t.doc->m_ViewSetting.m_dRotX = 30.0;
    t.doc->m_ViewSetting.m_dModelSize = 7.0;
    t.view->InitViewSetting(nullptr);
    EXPECT_EQ(t.view->m_ViewSetting, t.doc->m_ViewSetting);
    // One whose file holds a camera that was never fitted is fitted.
    t.doc->m_ViewSetting.m_dModelSize = 0.0;
    t.view->InitViewSetting(nullptr);
    EXPECT_DOUBLE_EQ(t.view->m_ViewSetting.m_dModelSize, 40.0);
    EXPECT_DOUBLE_EQ(t.view->m_ViewSetting.m_dRotX, 30.0);
    t.doc->m_ViewSetting.m_dModelSize = 7.0;
    t.view->InitViewSetting(nullptr);
    // A second view starts with the first one's camera, and keeps its own afterwards.
    t.view->OnZoomIn();
    CMainViewCore second(*t.doc, &t.window);
    second.SetClientSize(800, 600);
    second.InitViewSetting(&t.view->m_ViewSetting);
    EXPECT_EQ(second.m_ViewSetting, t.view->m_ViewSetting);
    second.OnRotate(1, 1);
    EXPECT_NE(second.m_ViewSetting.m_dRotY, t.view->m_ViewSetting.m_dRotY);
    // A model without nodes is fitted to its drawing grid.
    kyTestView g;
    g.doc->m_GridPoints = {node(1, 0, 0), node(2, 100, 50)};
    g.view->InitViewSetting(nullptr);
    EXPECT_DOUBLE_EQ(g.view->m_ViewSetting.m_dModelSize, 100.0);
    EXPECT_DOUBLE_EQ(g.view->m_ViewSetting.m_dPanX, -0.9);
}

} // namespace

// A camera change only replays the compiled lists: on a large model a compilation costs as much as a frame.
TEST(ViewCamera, CameraChangesCompileNoList)
{
    kyTestView t = portal();
    t.view->InitViewSetting(nullptr);
    t.view->BuildDisplayLists(DisplayLayer::All);
    ASSERT_FALSE(t.sink().CompiledSlots().empty());
    t.sink().Reset();
    CMainViewCore& v = *t.view;
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"rotate", [&] { v.OnRotate(1, 1); }},
        {"pan", [&] { v.OnPanStep(1, 0); }},
        {"zoom in", [&] { v.OnZoomIn(); }},
        {"zoom out", [&] { v.OnZoomOut(); }},
        {"previous", [&] { v.OnZoomPrevious(); }},
        {"extent", [&] { v.OnZoomExtent(); }},
        {"preset", [&] { v.OnPresetView(kyPresetView::Isometric); }},
        {"wheel", [&] { v.OnMouseWheel(120, 300, 200); }},
        {"zoom window", [&] { v.ZoomWindow(100, 100, 300, 250); }},
        {"pan window", [&] { v.PanWindow(100, 100, 140, 130); }},
        {"real-time modes",
         [&] {
             for (int mode : {2, 3, 4}) {
                 v.BeginRealTime(400, 300);
                 v.RealTimeMove(mode, 420, 310);
             }
         }},
        {"middle pan",
         [&] {
             v.BeginMiddlePan(400, 300);
             v.MiddlePanMove(380, 290);
             v.EndMiddlePan();
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const int repaints = t.window.repaints;
        change();
        v.Paint(t.sink());
        EXPECT_GT(t.window.repaints, repaints);
        EXPECT_TRUE(t.sink().CompiledSlots().empty());
    }
}
