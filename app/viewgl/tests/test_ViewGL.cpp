// The model view drawn off screen: the portal frame example compiled into real display lists and painted,
// its members found at the pixels that the camera's own projection names, the axis triad in its corner.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <filesystem>

#include "app/shell/CMainDoc.h"
#include "app/tests/kyViewTesting.h"
#include "app/viewgl/kyGLDrawSink.h"
#include "fem/model/kvsRecordLookup.h"
#include "shared/gl/kyglFont.h"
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
    sink.Destroy();
    Font2dDelete(font);
}

} // namespace
