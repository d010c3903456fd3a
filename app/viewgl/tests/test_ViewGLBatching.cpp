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
#include "shared/gl/kyglFont.h"
#include "testsupport/gl/kyOffscreenGL.h"

namespace {

constexpr int W = 640, H = 480;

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

bool same_pixel(const std::vector<unsigned char>& a, int i, const std::vector<unsigned char>& b, int j)
{
    return a[4 * i] == b[4 * j] && a[4 * i + 1] == b[4 * j + 1] && a[4 * i + 2] == b[4 * j + 2];
}

// Whether each picture has the other's colour of the pixel within a pixel of it: the same line, one pixel aside
// where one line was drawn for a row of them.
bool shifted(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int i)
{
    const int x = i % W, y = i / W;
    bool inA = false, inB = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u < 0 || v < 0 || u >= W || v >= H)
                continue;
            inA = inA || same_pixel(a, v * W + u, b, i);
            inB = inB || same_pixel(b, v * W + u, a, i);
        }
    return inA && inB;
}

// Whether the pixel has a neighbour of another colour: it lies on an edge of what is drawn.
bool on_edge(const std::vector<unsigned char>& px, int i)
{
    const int x = i % W, y = i / W;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u >= 0 && v >= 0 && u < W && v < H && !same_pixel(px, i, px, v * W + u))
                return true;
        }
    return false;
}

void dump(const std::vector<unsigned char>& reference, const std::vector<unsigned char>& batched)
{
    const char* folder = std::getenv("DUMP_PICTURES");
    if (!folder)
        return;
    static int n = 0;
    for (int k = 0; k < 2; ++k) {
        FILE* f = std::fopen((std::string(folder) + "/" + std::to_string(n) + (k ? "b" : "a") + ".ppm").c_str(), "wb");
        std::fprintf(f, "P6 %d %d 255\n", W, H);
        const auto& px = k ? batched : reference;
        for (int y = H - 1; y >= 0; --y)
            for (int x = 0; x < W; ++x)
                std::fwrite(&px[4 * (y * W + x)], 1, 3, f);
        std::fclose(f);
    }
    ++n;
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
    dump(reference, batched);
    dump(smoothReference, smoothBatched);
    int differing = 0, drawn = 0, smoothDiffering = 0;
    for (int i = 0; i < W * H; ++i) {
        drawn += same_pixel(reference, i, reference, 0) ? 0 : 1;
        differing += same_pixel(reference, i, batched, i) || shifted(reference, batched, i) ? 0 : 1;
        smoothDiffering += same_pixel(smoothReference, i, smoothBatched, i) || on_edge(reference, i) ? 0 : 1;
    }
    EXPECT_GT(drawn, 500) << "the model must show";
    EXPECT_LE(differing, drawn / 200);
    EXPECT_LE(smoothDiffering, drawn / 200) << "smoothed, off the edges";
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
