// Display-list fonts under an off-screen context: where labels land, how long texts are cut, and when a
// text leaves the display lists for the Unicode path.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

#include "shared/gl/kyglFont.h"
#include "testsupport/gl/kyOffscreenGL.h"
#include "tools/kvsHost.h"

namespace {

std::vector<kyPoint> bitmapPositions(const std::vector<kyFeedbackPrimitive>& prims)
{
    std::vector<kyPoint> out;
    for (const kyFeedbackPrimitive& p : prims) {
        if (p.token == GL_BITMAP_TOKEN)
            out.push_back(p.vertices[0]);
    }
    return out;
}

// The face that fonts.conf resolves "DejaVu Sans" to.
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Ascent and descent in whole pixels, rounded outwards, of DejaVu Sans scaled as a cell of the given height.
struct CellMetrics {
    int ascent = 0, descent = 0;
};
CellMetrics dejaVuSansMetrics(int height)
{
    CellMetrics m;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, kDejaVuSans, 0, &face) == 0) {
        FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, height * 64, 0, 0};
        if (FT_Request_Size(face, &request) == 0) {
            m.ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
            m.descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
        }
    }
    if (face)
        FT_Done_Face(face);
    if (library)
        FT_Done_FreeType(library);
    return m;
}

} // namespace

struct GlFont : testing::Test {
    kyOffscreenGL gl{128, 96};
    kyFont2d* font = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(gl.IsCurrent());
        font = Font2dCreate("DejaVu Sans", 16, 0, 0);
        ASSERT_NE(font, nullptr) << "DejaVu Sans is not installed (fonts-dejavu-core, scripts/install-deps)";
    }
    void TearDown() override
    {
        Font2dDelete(font);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
};

TEST_F(GlFont, LabelsLandWhereTheirFlagsPlaceThem)
{
    EXPECT_EQ(font->height, 16);
    const int w = font->widths['A'] + font->widths['B'];
    ASSERT_GT(font->widths['A'], 0);
    struct Case {
        int flags, dx, dy;
    };
    // 9: a quarter height to the right, one height down; 18: centred, raised by a quarter height.
    for (const Case c : {Case{9, 4, -16}, Case{18, -(w / 2), 4}}) {
        SCOPED_TRACE(c.flags);
        const auto pos = bitmapPositions(gl.Feedback([&] { Font2dPrintf(font, c.flags, kyPoint(50, 40, 0), "AB"); }));
        ASSERT_EQ(pos.size(), 3u); // the move, then one bitmap per character
        EXPECT_NEAR(pos[0].x, 50, 1e-3);
        EXPECT_NEAR(pos[1].x, 50 + c.dx, 1e-3);
        EXPECT_NEAR(pos[1].y, 40 + c.dy, 1e-3);
        EXPECT_NEAR(pos[2].x, 50 + c.dx + font->widths['A'], 1e-3);
    }
}

TEST_F(GlFont, GlyphsFillTheCellAboveTheRasterPosition)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3d(1, 1, 1);
    Font2dPrintf(font, 9, kyPoint(40, 60, 0), "HW");
    glFinish();
    const int w = font->widths['H'] + font->widths['W'];
    const CellMetrics cell = dejaVuSansMetrics(16);
    ASSERT_GT(cell.ascent, 0) << kDejaVuSans;
    const int top = 44 + cell.descent + cell.ascent;
    int lit = 0;
    const unsigned char* px = gl.Device().Pixels();
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 128; ++x) {
            if (px[(y * 128 + x) * 4] < 128)
                continue;
            ++lit;
            // The cell starts at the raster position (44, 44) and is the face's ascent and descent high.
            EXPECT_GE(x, 44);
            EXPECT_LT(x, 44 + w);
            EXPECT_GE(y, 44);
            EXPECT_LT(y, top);
        }
    }
    EXPECT_GT(lit, 20);
}

TEST_F(GlFont, LongTextsAreCutUnlessTheyNeedTheUnicodePath)
{
    const std::string plain(1500, 'a');
    EXPECT_EQ(bitmapPositions(gl.Feedback([&] { Font2dPrintf(font, 2, kyPoint(0, 0, 0), plain.c_str()); })).size(),
              1u + 1023u);
    // A euro sign among the first 1023 sends the whole text to the Unicode path: one bitmap after the move.
    std::string wide = plain;
    wide.replace(10, 1, "\xE2\x82\xAC");
    const auto pos = bitmapPositions(gl.Feedback([&] { Font2dPrintf(font, 9, kyPoint(10, 20, 0), wide.c_str()); }));
    ASSERT_EQ(pos.size(), 2u);
    EXPECT_NEAR(pos[1].x, 10 + 4, 1e-3);
    EXPECT_NEAR(pos[1].y, 20 - 16, 1e-3);
    // Beyond the cut it is not seen: the text is drawn cut from the lists.
    std::string late = plain;
    late.replace(1100, 1, "\xE2\x82\xAC");
    EXPECT_EQ(bitmapPositions(gl.Feedback([&] { Font2dPrintf(font, 2, kyPoint(0, 0, 0), late.c_str()); })).size(),
              1u + 1023u);
}

TEST_F(GlFont, LabelsCompiledIntoADisplayListDrawWithoutAnError)
{
    // The model view compiles its value labels into lists: plain and Unicode labels, replayed, land as drawn
    // directly, and compiling them is no error.
    for (const char* text : {"AB", "\xCE\xA9"}) {
        SCOPED_TRACE(text);
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        Font2dPrintf(font, 9, kyPoint(50, 40, 0), text);
        glEndList();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const auto direct = bitmapPositions(gl.Feedback([&] { Font2dPrintf(font, 9, kyPoint(50, 40, 0), text); }));
        const auto replayed = bitmapPositions(gl.Feedback([&] { glCallList(list); }));
        ASSERT_EQ(replayed.size(), direct.size());
        ASSERT_GE(replayed.size(), 2u);
        EXPECT_NEAR(replayed[1].x, direct[1].x, 1e-3);
        EXPECT_NEAR(replayed[1].y, direct[1].y, 1e-3);
        glDeleteLists(list, 1);
    }
}

TEST_F(GlFont, UnicodeTextIsDrawnFromOneBitmap)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3d(1, 1, 1);
    UnicodeFont2dPrintf(font, 9, kyPoint(20, 60, 0), "\xCE\xA9\xE2\x82\xAC"); // Omega and the euro sign
    glFinish();
    int lit = 0;
    const unsigned char* px = gl.Device().Pixels();
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 128; ++x) {
            if (px[(y * 128 + x) * 4] < 128)
                continue;
            ++lit;
            EXPECT_GE(x, 24);
            EXPECT_GE(y, 44);
            EXPECT_LT(y, 60);
        }
    }
    EXPECT_GT(lit, 20);
    // A null font falls back to the default face rather than drawing nothing.
    const auto pos = bitmapPositions(gl.Feedback([&] { UnicodeFont2dPrintf(nullptr, 2, kyPoint(5, 5, 0), "x"); }));
    EXPECT_EQ(pos.size(), 2u);
}

TEST_F(GlFont, NullFontsAndTextsDrawNothing)
{
    const auto prims = gl.Feedback([&] {
        Font2dPrintf(nullptr, 2, kyPoint(0, 0, 0), "A");
        Font2dPrintf(font, 2, kyPoint(0, 0, 0), "");
        Font2dPrintf(font, 2, kyPoint(0, 0, 0), nullptr);
        Font2dPuts(font, nullptr);
        Font3dPuts(nullptr, "A");
    });
    EXPECT_TRUE(prims.empty());
    Font2dDelete(nullptr);
    Font3dDelete(nullptr);
}

TEST_F(GlFont, OutlineTextIsAlignedOnItsPosition)
{
    kyFont3d* outline = Font3dCreate("DejaVu Sans", 16, 0, 0);
    ASSERT_NE(outline, nullptr);
    outline->scale = 20;
    const double w = 20 * (outline->metrics['H'].cellIncX * 2);
    EXPECT_GT(w, 10);
    struct Case {
        int alignment;
        double lo, hi; // the advance box the ink must lie in
    };
    for (const Case c : {Case{0, 60, 60 + w}, Case{1, 60 - w, 60}, Case{2, 60 - w / 2, 60 + w / 2}}) {
        SCOPED_TRACE(c.alignment);
        const auto prims = gl.Feedback([&] { Font3dPrintf(outline, c.alignment, kyPoint(60, 30, 0), "%s", "HH"); });
        const std::vector<kyPoint> v = kyPolygonVertices(prims);
        ASSERT_GT(v.size(), 8u);
        double lo = 1e9, hi = -1e9;
        for (const kyPoint& p : v) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        EXPECT_GE(lo, c.lo - 1e-3);
        EXPECT_LE(hi, c.hi + 1e-3);
        EXPECT_GT(hi - lo, w * 0.6); // the two letters are there
    }
    Font3dDelete(outline);
}
