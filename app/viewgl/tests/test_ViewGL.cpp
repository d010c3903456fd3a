// The model view drawn off screen: the portal frame example compiled into real display lists and painted,
// its members found at the pixels that the camera's own projection names, the axis triad in its corner.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/tests/kyViewTesting.h"
#include "app/viewgl/kyGLDrawSink.h"
#include "fem/model/kvsRecordLookup.h"
#include "shared/gl/kyglFont.h"
#include "shared/gl/kyglGeometry.h"
#include "testsupport/gl/kyOffscreenGL.h"
#include "tools/kvsHost.h"

// Mesa's software renderer and fontconfig keep caches until the process ends; the leak check leaves them alone.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOSMesa\nleak:libfontconfig\nleak:libLLVM\n";
}

namespace {

struct GLWindow : kyTestViewWindow {
    kyGLDrawSink* gl = nullptr;
    kyDrawSink* BeginDrawing() override { return gl; }
};

struct Pixels {
    const unsigned char* data;
    int w, h;
    // Window pixel (x right, y down) against the background colour.
    bool Drawn(int x, int y, COLORREF background) const
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return false;
        const unsigned char* p = data + 4 * ((h - 1 - y) * w + x);
        return p[0] != (background & 0xFF) || p[1] != ((background >> 8) & 0xFF) || p[2] != ((background >> 16) & 0xFF);
    }
    bool DrawnNear(double x, double y, int r, COLORREF background) const
    {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (Drawn(static_cast<int>(std::floor(x)) + dx, static_cast<int>(std::floor(y)) + dy, background))
                    return true;
        return false;
    }
};

std::filesystem::path example(const char* name)
{
    return std::filesystem::path(OSTREL_SOURCE_DIR) / "examples" / name;
}

TEST(ViewGL, ThePortalFrameIsDrawnWhereTheCameraProjectsIt)
{
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{640, 360}, Case{300, 560}}) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        kyOffscreenGL context(c.w, c.h);
        ASSERT_TRUE(context.IsCurrent());
        kyGLDrawSink sink;
        ASSERT_TRUE(sink.Create());
        GLWindow window;
        window.gl = &sink;
        CMainDoc doc;
        ASSERT_TRUE(doc.OpenModelFile(example("portal-frame.kxm").string()));
        ASSERT_FALSE(doc.m_Members.empty());
        CMainViewCore view(doc, &window);
        view.SetClientSize(c.w, c.h);
        view.InitViewSetting(nullptr);
        view.ZoomExtent();
        view.BuildDisplayLists(DisplayLayer::All);
        view.Paint(sink);
        glFinish();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const Pixels px{context.Device().Pixels(), c.w, c.h};
        const COLORREF bg = doc.m_Colors[0];
        view.SetupProjection();
        for (const kyBm& b : doc.m_Members) {
            kyNd n[2];
            GatherElementNodes(n, doc.m_Nodes, b);
            for (double t : {0.25, 0.5, 0.75}) {
                const kyWinPoint w = view.Project(kyPoint(
                    n[0].x + t * (n[1].x - n[0].x), n[0].y + t * (n[1].y - n[0].y), n[0].z + t * (n[1].z - n[0].z)));
                EXPECT_TRUE(px.DrawnNear(w.x, w.y, 1, bg)) << "member " << b.number << " at " << t;
            }
        }
        // Away from the model and the triad the window shows the background.
        EXPECT_FALSE(px.DrawnNear(c.w - 8, 8, 3, bg));
        // The triad: drawn pixels in the lower-left corner centre on (60, 60) from the lower left.
        double sx = 0, sy = 0;
        int count = 0;
        for (int y = c.h - 130; y < c.h; ++y)
            for (int x = 0; x < 130; ++x)
                if (px.Drawn(x, y, bg)) {
                    sx += x;
                    sy += c.h - y;
                    ++count;
                }
        ASSERT_GT(count, 20);
        EXPECT_NEAR(sx / count, 60.0, 8.0);
        EXPECT_NEAR(sy / count, 60.0, 8.0);
        sink.Destroy();
    }
}

TEST(ViewGL, RenderedMembersAreSolidsAsDeepAsTheirSections)
{
    const int w = 1280, h = 720;
    kyOffscreenGL context(w, h);
    ASSERT_TRUE(context.IsCurrent());
    kyGLDrawSink sink;
    ASSERT_TRUE(sink.Create());
    GLWindow window;
    window.gl = &sink;
    kyRecordingHost host; // the program's shape table, never one the user imported
    host.userData = std::filesystem::temp_directory_path() / "ostrel-no-user-folder";
    kyScopedHost scoped(host);
    CMainDoc doc;
    ASSERT_TRUE(doc.OpenModelFile(example("portal-frame.kxm").string()));
    CMainViewCore view(doc, &window);
    view.SetClientSize(w, h);
    view.InitViewSetting(nullptr);
    view.ZoomExtent();
    view.SetupProjection();
    // The left column (W12X50, 12.2 in deep, in a model in feet) is seen from the front; its depth lies
    // along global x. A point a third of its depth off the centre line is inside the web.
    kyNd n[2];
    GatherElementNodes(n, doc.m_Nodes, doc.m_Members[0]);
    const kyPoint mid((n[0].x + n[1].x) / 2, (n[0].y + n[1].y) / 2, (n[0].z + n[1].z) / 2);
    const kyWinPoint centre = view.Project(mid), inWeb = view.Project(mid + kyPoint(12.2 / 12 / 3, 0, 0));
    ASSERT_GT(std::hypot(inWeb.x - centre.x, inWeb.y - centre.y), 4.0) << "the depth must show";
    const COLORREF bg = doc.m_Colors[0];
    for (int render : {0, 1}) {
        SCOPED_TRACE(render ? "solids" : "lines");
        view.m_ViewSetting.m_bRender = render;
        view.m_ViewSetting.m_dMemberShrink = 0.9;
        view.BuildDisplayLists(DisplayLayer::All);
        view.Paint(sink);
        glFinish();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const Pixels px{context.Device().Pixels(), w, h};
        EXPECT_TRUE(px.DrawnNear(centre.x, centre.y, 1, bg));
        EXPECT_EQ(px.DrawnNear(inWeb.x, inWeb.y, 0, bg), render == 1);
    }
    EXPECT_TRUE(host.messages.empty());
    sink.Destroy();
}

TEST(ViewGL, LabelsCompiledIntoListsAreDrawn)
{
    const int w = 480, h = 360;
    kyOffscreenGL context(w, h);
    ASSERT_TRUE(context.IsCurrent());
    kyFont2d* font = Font2dCreate("DejaVu Sans", 16, 0, 0);
    ASSERT_NE(font, nullptr);
    kyGLDrawSink sink;
    ASSERT_TRUE(sink.Create());
    sink.SetFont(font);
    GLWindow window;
    window.gl = &sink;
    CMainDoc doc;
    ASSERT_TRUE(doc.OpenModelFile(example("portal-frame.kxm").string()));
    CMainViewCore view(doc, &window);
    view.SetClientSize(w, h);
    view.InitViewSetting(nullptr);
    view.m_ViewSetting.m_bGlobalAxes = false;
    view.m_ViewSetting.m_nAnnotate.fill(0);
    view.m_ViewSetting.m_nAnnotate[0] = 1;
    view.m_ViewSetting.m_nAnnotateScope = 0;
    view.ZoomExtent();
    while (glGetError() != GL_NO_ERROR) {
    }
    view.BuildDisplayLists(DisplayLayer::All);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "compiling the labels";
    view.Paint(sink);
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Each node's number starts a quarter text height right of the node and sits above it.
    const Pixels px{context.Device().Pixels(), w, h};
    view.SetupProjection();
    for (const kyNd& n : doc.m_Nodes) {
        const kyWinPoint p = view.Project(kyPoint(n.x, n.y, n.z));
        int count = 0;
        for (int y = static_cast<int>(p.y) - 20; y < static_cast<int>(p.y); ++y)
            for (int x = static_cast<int>(p.x) + 4; x < static_cast<int>(p.x) + 30; ++x)
                count += px.Drawn(x, y, doc.m_Colors[0]) ? 1 : 0;
        EXPECT_GT(count, 10) << "node " << n.number;
    }
    // While the camera moves the numbers are left out; at rest again the picture is the one before, pixel for pixel.
    const std::vector<unsigned char> rest(px.data, px.data + 4 * w * h);
    view.SetCameraMoving(true);
    view.Paint(sink);
    glFinish();
    for (const kyNd& n : doc.m_Nodes) {
        const kyWinPoint p = view.Project(kyPoint(n.x, n.y, n.z));
        int count = 0;
        for (int y = static_cast<int>(p.y) - 20; y < static_cast<int>(p.y) - 2; ++y)
            for (int x = static_cast<int>(p.x) + 4; x < static_cast<int>(p.x) + 30; ++x)
                count += px.Drawn(x, y, doc.m_Colors[0]) ? 1 : 0;
        EXPECT_EQ(count, 0) << "node " << n.number << " while moving";
    }
    view.SetCameraMoving(false);
    view.Paint(sink);
    glFinish();
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), px.data)) << "the picture at rest";
    sink.Destroy();
    Font2dDelete(font);
}

// A strip of eight plates fixed at x = 0 whose deflection grows linearly to the tip: seen from above, the
// colours along its middle line step through the bands of the ramp in order, from the first to the last.
TEST(ViewGL, ACantileverPlateDeflectingLinearlyShowsAMonotoneColourRamp)
{
    const int w = 640, h = 360, bands = 16;
    kyOffscreenGL context(w, h);
    ASSERT_TRUE(context.IsCurrent());
    kyGLDrawSink sink;
    ASSERT_TRUE(sink.Create());
    GLWindow window;
    window.gl = &sink;
    batch_models::Doc doc = batch_models::bare("cantilever plate");
    int white = 0, cue = 0;
    CColorDataDlg::GetGeneralDefaults(white, cue, doc->m_Colors.data());
    doc->m_GridPoints.clear();
    doc->m_CombResults.resize(1);
    for (int i = 0; i <= 8; ++i)
        for (int row = 0; row < 2; ++row) {
            const int n = i + 1 + 9 * row;
            doc->m_Nodes.push_back(node(n, 10.0 * i, 10.0 * row));
        }
    std::sort(doc->m_Nodes.begin(), doc->m_Nodes.end(),
              [](const kyNd& a, const kyNd& b) { return a.number < b.number; });
    for (const kyNd& n : doc->m_Nodes) {
        kyResult6Val d(n.number);
        d.values[2] = 0.02 * n.x;
        doc->m_CombResults[0].displacements.push_back(d);
    }
    for (int k = 1; k <= 8; ++k)
        doc->m_Shell4s.push_back(shell4(k, k, k + 1, k + 10, k + 9));
    doc->m_Supports = {support(1, "111111"), support(10, "111111")};
    CMainViewCore view(*doc, &window);
    view.SetClientSize(w, h);
    view.InitViewSetting(nullptr);
    CViewSetting& v = view.m_ViewSetting;
    v.m_dRotX = v.m_dRotY = v.m_dRotZ = 0.0; // looking down Z
    v.m_bGlobalAxes = false;
    v.m_bContourLegend = false;
    v.m_nContourMode = 1;
    v.m_nContourItem = 2;
    v.m_nContourColors = bands;
    view.ZoomExtent();
    view.BuildDisplayLists(DisplayLayer::All);
    view.Paint(sink);
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const unsigned char* px = context.Device().Pixels();
    // The drawn colour is the ramp's texel times the base colour 0.9.
    const std::vector<unsigned char> texels = kyglContourTexels(bands, false);
    auto band_at = [&](int x, int y) {
        const unsigned char* p = px + 4 * ((h - 1 - y) * w + x);
        int best = -1;
        double bestDistance = 1e9;
        for (int b = 0; b < bands; ++b) {
            double d = 0;
            for (int k = 0; k < 3; ++k)
                d += std::fabs(p[k] - 0.9 * texels[3 * b + k]);
            if (d < bestDistance) {
                bestDistance = d;
                best = b;
            }
        }
        return bestDistance < 12 ? best : -1; // an edge line or a node mark is no band
    };
    view.SetupProjection();
    std::vector<int> seen;
    for (double x = 0.5; x < 80.0; x += 0.5) {
        const kyWinPoint p = view.Project(kyPoint(x, 5.0, 0.0));
        const int b = band_at(static_cast<int>(p.x), static_cast<int>(p.y));
        if (b >= 0)
            seen.push_back(b);
    }
    ASSERT_GT(seen.size(), 100u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), bands - 1);
    // Every band shows on the way.
    EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), static_cast<std::size_t>(bands));
    sink.Destroy();
}

} // namespace
