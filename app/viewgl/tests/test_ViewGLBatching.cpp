// The lists compiled as vertex arrays, with their labels drawn from a glyph texture, draw the picture that the
// drawing library draws element by element and bitmap by bitmap: every bundled example, and plates with
// surface loads and their values, solids and contours, painted both ways off screen. The batched lists draw a
// line that neighbours share once where the library draws it for each: with smoothing, the second pass
// darkens only the line's fringe, so the pictures are also compared unsmoothed, where a line drawn twice
// leaves the very pixels of one drawn once.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/tests/kyViewTesting.h"
#include "app/viewgl/kyGLDrawSink.h"
#include "app/viewgl/tests/kyPictureCompare.h"
#include "shared/gl/kyglFont.h"
#include "testsupport/gl/kyOffscreenGL.h"

namespace {

using kyPictures::H;
using kyPictures::W;

struct UnsmoothedSink : kyGLDrawSink {
    void SetupState() override
    {
        kyGLDrawSink::SetupState();
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_POINT_SMOOTH);
    }
};

struct GLWindow : kyTestViewWindow {
    kyDrawSink* gl = nullptr;
    kyDrawSink* BeginDrawing() override { return gl; }
};

// The picture of the document with the lists compiled one way or the other.
std::vector<unsigned char> picture(kyOffscreenGL& context, CMainDoc& doc, bool batching,
                                   void (*settings)(CViewSetting&), bool smooth)
{
    kyFont2d* font = Font2dCreate("DejaVu Sans", 14, 0, 0);
    kyGLDrawSink smoothed;
    UnsmoothedSink unsmoothed;
    kyGLDrawSink& sink = smooth ? smoothed : unsmoothed;
    sink.SetBatching(batching);
    EXPECT_TRUE(sink.Create());
    sink.SetFont(font);
    GLWindow window;
    window.gl = &sink;
    CMainViewCore view(doc, &window);
    view.SetClientSize(W, H);
    view.InitViewSetting(nullptr);
    if (settings)
        settings(view.m_ViewSetting);
    view.ZoomExtent();
    view.OnRotate(1, 1);
    view.BuildDisplayLists(DisplayLayer::All);
    view.Paint(sink);
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const unsigned char* p = context.Device().Pixels();
    std::vector<unsigned char> out(p, p + 4 * W * H);
    sink.Destroy();
    Font2dDelete(font);
    return out;
}

// The labels are drawn after the rest of their list and the arrow heads width by width, so where a line crosses
// a label or another line the two are drawn the other way round and that pixel differs; a label, a line or a
// width out of place would change thousands. A row of lines drawn as one may step a pixel aside where the
// lines met: a pixel counts unless each picture has the other's colour within a pixel of it. Smoothed, the
// fringes of the lines drawn once differ too: only the pixels off every edge of the unsmoothed picture count.
// DUMP_PICTURES names a folder to write both pictures of every comparison to.
void expect_same_picture(CMainDoc& doc, void (*settings)(CViewSetting&) = nullptr)
{
    kyOffscreenGL context(W, H);
    ASSERT_TRUE(context.IsCurrent());
    const std::vector<unsigned char> reference = picture(context, doc, false, settings, false);
    const std::vector<unsigned char> batched = picture(context, doc, true, settings, false);
    const std::vector<unsigned char> smoothReference = picture(context, doc, false, settings, true);
    const std::vector<unsigned char> smoothBatched = picture(context, doc, true, settings, true);
    const kyPictures::Difference d = kyPictures::compare(reference, batched, smoothReference, smoothBatched);
    EXPECT_GT(d.drawn, 500) << "the model must show";
    EXPECT_LE(d.differing, d.drawn / 200);
    EXPECT_LE(d.smoothDiffering, d.drawn / 200) << "smoothed, off the edges";
}

TEST(ViewGLBatching, EveryExampleLooksTheSame)
{
    for (const char* name : {"portal-frame.kxm", "square-plate.kxm", "three-storey-frame.kxm", "brick-pier.kxm"}) {
        SCOPED_TRACE(name);
        CMainDoc doc;
        ASSERT_TRUE(doc.OpenModelFile((std::filesystem::path(OSTREL_SOURCE_DIR) / "examples" / name).string()));
        expect_same_picture(doc);
        // Rendered: members, shells and bricks as lit solids.
        expect_same_picture(doc, [](CViewSetting& v) {
            v.m_bRender = 1;
            v.m_dMemberShrink = v.m_dShellShrink = v.m_dBrickShrink = 0.9;
        });
    }
}

// n x n plates under surface loads, and a moment and a force at the middle node: over a thousand loads are
// drawn without arrow heads, fewer with them.
batch_models::Doc loaded_plate(int n)
{
    batch_models::Doc d = batch_models::bare("loaded plate");
    int white = 0, cue = 0;
    CColorDataDlg::GetGeneralDefaults(white, cue, d->m_Colors.data());
    d->m_GridPoints.clear();
    auto id = [n](int i, int j) { return 1 + i + (n + 1) * j; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            d->m_Nodes.push_back(node(id(i, j), i, 0.0, j));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int k = 1 + i + n * j;
            d->m_Shell4s.push_back(shell4(k, id(i, j), id(i, j + 1), id(i + 1, j + 1), id(i + 1, j)));
            kyShellLoad l(k);
            l.coordinate_type = 1;
            l.direction = 1;
            l.value = -(1 + (k % 5));
            d->m_CaseLoads[0].shell4Loads.push_back(l);
        }
    d->m_Supports = {support(1, "111000"), support(id(n, n), "111111")};
    d->m_CaseLoads[0].ndLoads = {nodal(id(n / 2, n / 2), batch_models::RZ, 50.0),
                                 nodal(id(n / 2, n / 2), batch_models::UX, 20.0)};
    // A smooth deflection for the deformed shape and the contours.
    d->m_CombResults.resize(1);
    for (const kyNd& nd : d->m_Nodes) {
        kyResult6Val r(nd.number);
        r.values[1] = -0.3 * nd.x * (n - nd.x) * nd.z * (n - nd.z) / (n * n * n);
        d->m_CombResults[0].displacements.push_back(r);
    }
    return d;
}

TEST(ViewGLBatching, LoadedPlatesLookTheSame)
{
    for (int n : {10, 32}) {
        SCOPED_TRACE(n);
        batch_models::Doc d = loaded_plate(n);
        expect_same_picture(*d);
        expect_same_picture(*d, [](CViewSetting& v) {
            v.m_nContourMode = 0;
            v.m_nContourItem = 1;
            v.m_nContourColors = 16;
        });
        expect_same_picture(*d, [](CViewSetting& v) {
            v.m_bRender = 1;
            v.m_dShellShrink = 0.8;
            v.m_dDeflectionScale = 10.0;
        });
    }
}

} // namespace
