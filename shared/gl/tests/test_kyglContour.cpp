// Contour texture and triangles, reading the picture back and writing it as JPG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "shared/gl/kyglContour.h"
#include "testsupport/gl/kyOffscreenGL.h"
#include "tools/kvsHost.h"

namespace {

bool holds(const kyFeedbackPrimitive& p, const kyPoint& v)
{
    return std::any_of(p.vertices.begin(), p.vertices.end(),
                       [&](const kyPoint& q) { return std::fabs(q.x - v.x) < 1e-3 && std::fabs(q.y - v.y) < 1e-3; });
}

} // namespace

struct GlContour : testing::Test {
    kyOffscreenGL gl{64, 64};
    void SetUp() override { ASSERT_TRUE(gl.IsCurrent()); }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
};

TEST_F(GlContour, TextureHoldsSixteenOrTheEvenEightColours)
{
    struct Case {
        int count, width;
        bool grey;
        unsigned char first[3], last[3];
    };
    const Case cases[] = {
        {12, 16, false, {0, 0, 160}, {160, 0, 0}},
        {8, 8, false, {0, 0, 160}, {255, 0, 0}}, // entry 14
        {16, 16, true, {226, 226, 226}, {16, 16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        GLuint name = 0;
        glGenTextures(1, &name);
        create_texture1d(c.count, &name, c.grey);
        GLint width = 0, filter = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexParameteriv(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(filter, GL_NEAREST);
        std::vector<unsigned char> texels(static_cast<size_t>(width) * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_1D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(texels[k], c.first[k]);
            EXPECT_EQ(texels[texels.size() - 3 + k], c.last[k]);
        }
        glDeleteTextures(1, &name);
    }
}

TEST_F(GlContour, QuadSplitsAlongTheDiagonalOfItsLargestCorner)
{
    const kyPoint a(10, 10, 0), b(30, 10, 0), c(30, 30, 0), d(10, 30, 0);
    struct Case {
        double v[4];
        bool alongBD;
    };
    const Case cases[] = {{{1, 5, 2, 3}, true}, {{5, 1, 5, 1}, false}, {{-7, 1, 2, 7}, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.v[0] << " " << k.v[1] << " " << k.v[2] << " " << k.v[3]);
        const auto prims = gl.Feedback([&] { drawcontour4(a, b, c, d, k.v[0], k.v[1], k.v[2], k.v[3], 10, 0); });
        ASSERT_EQ(prims.size(), 2u);
        // Both triangles hold the diagonal's ends; the other two corners one each.
        for (const kyFeedbackPrimitive& p : prims) {
            EXPECT_EQ(holds(p, b) && holds(p, d), k.alongBD);
            EXPECT_EQ(holds(p, a) && holds(p, c), !k.alongBD);
        }
    }
}

TEST_F(GlContour, VerticesCarryTheirShareOfTheRange)
{
    const kyPoint pts[3] = {kyPoint(10, 10, 0), kyPoint(30, 10, 0), kyPoint(10, 30, 0)};
    const double values[3] = {-2, 8, 3};
    const auto prims = gl.Feedback([&] { drawcontour3(8, -2, pts, values); }, true);
    ASSERT_EQ(prims.size(), 1u);
    ASSERT_EQ(prims[0].texCoords.size(), 3u);
    // The upper bound takes 0.99 so that nearest filtering keeps it in the top band.
    for (size_t i = 0; i < 3; ++i) {
        const kyPoint& v = prims[0].vertices[i];
        const double expected = v.x > 20 ? 0.99 : v.y > 20 ? 0.5 : 0.0;
        EXPECT_NEAR(prims[0].texCoords[i], expected, 1e-6) << v.x << " " << v.y;
    }
    kyPoint brick[8];
    double bv[8];
    for (int i = 0; i < 8; ++i) {
        brick[i] = kyPoint(10 + 20 * ((i + 1) / 2 % 2), 10 + 20 * (i / 2 % 2), i < 4 ? 10 : -10);
        bv[i] = i;
    }
    EXPECT_EQ(kyCountToken(gl.Feedback([&] { drawcontour8(7, 0, brick, bv); }), GL_POLYGON_TOKEN), 12);
}

TEST(GlReadBack, ViewportLessTwoWithTheBackgroundReplaced)
{
    kyOffscreenGL gl(402, 302);
    ASSERT_TRUE(gl.IsCurrent());
    // Background blue 255, green 128, red 0; a red square at the bottom left.
    glClearColor(0.0f, 128 / 255.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3d(1, 0, 0);
    glRectd(0, 0, 10, 10);
    int width = 0, height = 0;
    const std::unique_ptr<unsigned char[]> px = ReadRGBAFromScreen(width, height, true, 0x00FF8000);
    ASSERT_TRUE(px);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    const unsigned char* bottomLeft = px.get();
    EXPECT_EQ(bottomLeft[0], 0); // blue, green, red
    EXPECT_EQ(bottomLeft[1], 0);
    EXPECT_EQ(bottomLeft[2], 255);
    const unsigned char* last = px.get() + (400 * 300 - 1) * 4; // the top right, background
    EXPECT_EQ(last[0], 255);
    EXPECT_EQ(last[1], 255);
    EXPECT_EQ(last[2], 255);

    kyImage image;
    ASSERT_TRUE(CreateImageFromARGB(image, width, height, px.get()));
    ASSERT_EQ(image.pixels.size(), 480000u);
    // Upright: the red square is now in the last rows; the spare byte is 0.
    EXPECT_EQ(image.Pixel(0, 299)[2], 255);
    EXPECT_EQ(image.Pixel(0, 299)[0], 0);
    EXPECT_EQ(image.Pixel(0, 0)[2], 255);
    EXPECT_EQ(image.Pixel(0, 0)[1], 255);
    EXPECT_EQ(image.Pixel(0, 299)[3], 0);

    // Without the flag the background stays as read.
    const std::unique_ptr<unsigned char[]> raw = ReadRGBAFromScreen(width, height, false, 0x00FF8000);
    EXPECT_EQ(raw[(400 * 300 - 1) * 4 + 1], 128);
}

TEST(GlReadBack, TinyViewportGivesNothingAndAnEmptyImage)
{
    kyOffscreenGL gl(2, 2);
    ASSERT_TRUE(gl.IsCurrent());
    int width = -1, height = -1;
    EXPECT_FALSE(ReadRGBAFromScreen(width, height, false, 0));
    EXPECT_EQ(width, 0);
    kyImage image;
    image.width = 1;
    image.height = 1;
    image.pixels.assign(4, 9);
    EXPECT_FALSE(CreateImageFromARGB(image, 0, 5, nullptr));
    EXPECT_TRUE(image.IsNull());
}

namespace {

struct DecodeError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void onDecodeError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<DecodeError*>(info->err)->jump, 1);
}

// Width, height and the first pixel's RGB of a JPG; false when it does not decode.
bool decode(const std::vector<unsigned char>& jpeg, int& w, int& h, unsigned char rgb[3])
{
    jpeg_decompress_struct info{};
    DecodeError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onDecodeError;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    w = static_cast<int>(info.output_width);
    h = static_cast<int>(info.output_height);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&info, &r, 1);
        if (y == 0)
            std::copy(row.begin(), row.begin() + 3, rgb);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

TEST(GlJpeg, ThreeByTwoPictureRoundTrips)
{
    kyImage image;
    image.width = 3;
    image.height = 2;
    image.pixels.assign(3 * 2 * 4, 0);
    for (int i = 0; i < 6; ++i) {
        unsigned char* p = image.pixels.data() + 4 * i;
        p[0] = 40;  // blue
        p[1] = 90;  // green
        p[2] = 200; // red
    }
    std::vector<unsigned char> jpeg;
    std::string error;
    ASSERT_TRUE(kyEncodeJpeg(image, 95, jpeg, error)) << error;
    ASSERT_GE(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    int w = 0, h = 0;
    unsigned char rgb[3] = {};
    ASSERT_TRUE(decode(jpeg, w, h, rgb));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_NEAR(rgb[0], 200, 6);
    EXPECT_NEAR(rgb[1], 90, 6);
    EXPECT_NEAR(rgb[2], 40, 6);

    EXPECT_FALSE(kyEncodeJpeg(kyImage(), 95, jpeg, error));
    EXPECT_TRUE(jpeg.empty());
    EXPECT_FALSE(error.empty());
}
