// The member force diagram drawn off screen: a simply supported beam analysed under a uniform load shows
// its moment as one filled lobe on the tension face, deepest at midspan and parabolic along the span.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <filesystem>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsColorDefaults.h"
#include "app/view/CMainViewCore.h"
#include "app/viewgl/kyGLDrawSink.h"
#include "shared/gl/kyglFont.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/app/kySinkViewWindow.h"
#include "testsupport/gl/kyOffscreenGL.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

TEST(MemberDiagramGL, ASimplySupportedBeamsMomentLobePeaksAtMidspan)
{
    constexpr int W = 640, H = 480;
    constexpr double L = 240.0, w = -10.0;
    kyTestFolder folder;
    batch_models::Doc doc = batch_models::bare("simple span");
    doc->m_strPath = (folder.path() / "span.kxm").string();
    doc->m_Nodes = {node(1, 0), node(2, L)};
    doc->m_Members = {member(1, 1, 2)};
    doc->m_Supports = {support(1, "111100"), support(2, "011000")};
    doc->m_CaseLoads[0].lnLoads = {uniform(1, w)};
    int white = 0, cue = 0;
    CColorDataDlg::GetGeneralDefaults(white, cue, doc->m_Colors.data());
    doc->m_GridPoints.clear();
    doc->RunStaticAnalysis(false);
    ASSERT_TRUE(doc->HasStaticSolution());

    kyOffscreenGL context(W, H);
    ASSERT_TRUE(context.IsCurrent());
    kyGLDrawSink sink;
    ASSERT_TRUE(sink.Create());
    kySinkViewWindow window;
    window.sink = &sink;
    CMainViewCore view(*doc, &window);
    view.SetClientSize(W, H);
    view.InitViewSetting(nullptr);
    CViewSetting& v = view.m_ViewSetting;
    v.m_nDiagramMode = 0;
    v.m_nDiagramItem = 5;
    v.m_bDiagramValues = 0;
    // The load's arrows would stand above the beam.
    v.m_bLoadTypeShown.fill(0);
    // wL^2/8 = 72000 lb-in drawn 30 in deep.
    const double peak = -w * L * L / 8.0;
    v.m_dMomentScale = peak / 30.0;
    view.OnPresetView(kyPresetView::Front);
    view.ZoomExtent();

    auto render = [&] {
        view.BuildDisplayLists(DisplayLayer::All);
        view.Paint(sink);
        glFinish();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    };
    render();
    view.SetupProjection();
    const COLORREF bg = doc->m_Colors[0];
    const unsigned char* px = context.Device().Pixels();
    auto drawn = [&](int x, int y) {
        const unsigned char* p = px + 4 * ((H - 1 - y) * W + x);
        return p[0] != (bg & 0xFF) || p[1] != ((bg >> 8) & 0xFF) || p[2] != ((bg >> 16) & 0xFF);
    };
    const kyWinPoint a = view.Project(kyPoint(0, 0, 0));
    const kyWinPoint b = view.Project(kyPoint(L, 0, 0));
    const int axis = static_cast<int>(std::lround(a.y));
    ASSERT_NEAR(a.y, b.y, 0.5);
    const double pxPerInch = (b.x - a.x) / L;
    // The depth of the drawing below the axis in each column of the span, and whether anything is drawn
    // above it (the moment is all sagging, so nothing should be).
    auto depth = [&](int x) {
        int d = 0;
        for (int y = axis + 1; y < H; ++y)
            if (drawn(x, y))
                d = y - axis;
        return d;
    };
    int deepest = 0, at = 0;
    for (int x = static_cast<int>(a.x) + 2; x < static_cast<int>(b.x) - 2; ++x) {
        const int d = depth(x);
        if (d > deepest)
            deepest = d, at = x;
        for (int y = axis - 30; y < axis - 3; ++y)
            EXPECT_FALSE(drawn(x, y)) << "above the beam at " << x << ", " << y;
    }
    EXPECT_NEAR(deepest, 30.0 * pxPerInch, 2.0);
    // The widest column may be any of the flat top's; its middle is at midspan.
    int last = at;
    while (depth(last + 1) >= deepest)
        ++last;
    EXPECT_NEAR((at + last) / 2.0, (a.x + b.x) / 2.0, 2.0);
    // A quarter in, the parabola is three quarters deep.
    EXPECT_NEAR(depth(static_cast<int>(std::lround(a.x + (b.x - a.x) / 4))), 0.75 * 30.0 * pxPerInch, 2.0);
    // The lobe is filled: halfway down at midspan is drawn; with the fill off it is not.
    const int mid = static_cast<int>(std::lround((a.x + b.x) / 2));
    EXPECT_TRUE(drawn(mid, axis + deepest / 2));
    GetHost().WriteProfileInt("Preferences", "FillMomentAndShearDiagrams", 0);
    render();
    GetHost().WriteProfileInt("Preferences", "FillMomentAndShearDiagrams", 1);
    EXPECT_FALSE(drawn(mid, axis + deepest / 2));
    EXPECT_TRUE(drawn(mid, axis + deepest) || drawn(mid, axis + deepest - 1));
    sink.Destroy();
}

} // namespace

namespace {

TEST(MemberDiagramGL, ThePortalsDiagramsDrawWithoutAnOpenGLError)
{
    kyTestFolder folder;
    const auto model = folder.path() / "portal.kxm";
    std::filesystem::copy_file(std::filesystem::path(OSTREL_SOURCE_DIR) / "examples" / "portal-frame.kxm", model);
    CMainDoc doc;
    ASSERT_TRUE(doc.OpenModelFile(model.string()));
    doc.m_bInteractive = false;
    doc.RunStaticAnalysis(false);
    ASSERT_TRUE(doc.HasStaticSolution());
    kyOffscreenGL context(640, 480);
    kyGLDrawSink sink;
    ASSERT_TRUE(sink.Create());
    kyFont2d* font = Font2dCreate("DejaVu Sans", 12, 0, 0);
    ASSERT_NE(font, nullptr);
    sink.SetFont(font);
    kySinkViewWindow window;
    window.sink = &sink;
    CMainViewCore view(doc, &window);
    view.SetClientSize(640, 480);
    view.InitViewSetting(nullptr);
    view.m_ViewSetting.m_nDiagramMode = 0;
    while (glGetError() != GL_NO_ERROR) {
    }
    for (int mask : {DisplayLayer::MemberDiagrams, DisplayLayer::Deflection, DisplayLayer::All}) {
        view.BuildDisplayLists(mask);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << mask;
    }
    view.Paint(sink);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    sink.Destroy();
    Font2dDelete(font);
}

} // namespace
