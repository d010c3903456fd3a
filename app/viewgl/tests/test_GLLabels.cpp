// Label texts beyond what the texture of label images holds are still drawn, glyph by glyph, on the pixels
// the font's bitmaps cover.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "app/viewgl/kyGLLabels.h"
#include "shared/gl/kyglFont.h"
#include "testsupport/gl/kyOffscreenGL.h"

namespace {

std::vector<unsigned char> frame(kyOffscreenGL& context)
{
    glFinish();
    const unsigned char* p = context.Device().Pixels();
    return std::vector<unsigned char>(p, p + 4 * context.Device().Width() * context.Device().Height());
}

TEST(GLLabels, TextsPastAFullTextureMatchTheBitmaps)
{
    kyOffscreenGL context(160, 48);
    ASSERT_TRUE(context.IsCurrent());
    kyFont2d* font = Font2dCreate("DejaVu Sans", 14, 0, 0);
    ASSERT_NE(font, nullptr);
    glDisable(GL_DEPTH_TEST);
    glColor3f(1, 1, 1);
    const kyPoint at(20.3, 17.6, 0.0);
    // Far more distinct texts than 2048 x 8192 texels of images hold; each drawn over the one before.
    kyGLLabels labels;
    kyGLLabels::State white;
    white.depthTest = 0;
    white.colorKnown = true;
    white.color = {1, 1, 1, 1};
    const int count = 40000;
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(labels.Add(0, font, 0, at, "Q" + std::to_string(100000 + i), white));
    for (const std::string& text : {std::string("Q100000"), "Q" + std::to_string(100000 + count - 1)}) {
        SCOPED_TRACE(text);
        glClear(GL_COLOR_BUFFER_BIT);
        Font2dPrintf(font, 0, at, text.c_str());
        const std::vector<unsigned char> bitmaps = frame(context);
        glClear(GL_COLOR_BUFFER_BIT);
        kyGLLabels one;
        ASSERT_TRUE(one.Add(0, font, 0, at, text, white));
        one.Draw(0, font, {0, 0, 0, 1}, false);
        EXPECT_EQ(frame(context), bitmaps);
        one.Release();
    }
    // The last text is the one on top after all of them.
    glClear(GL_COLOR_BUFFER_BIT);
    Font2dPrintf(font, 0, at, ("Q" + std::to_string(100000 + count - 1)).c_str());
    const std::vector<unsigned char> last = frame(context);
    glClear(GL_COLOR_BUFFER_BIT);
    labels.Draw(0, font, {0, 0, 0, 1}, false);
    const std::vector<unsigned char> all = frame(context);
    int lit = 0;
    for (std::size_t i = 0; i < last.size(); i += 4)
        if (last[i]) {
            ++lit;
            EXPECT_EQ(all[i], 255) << i / 4;
        }
    EXPECT_GT(lit, 20);
    labels.Release();
    Font2dDelete(font);
}

TEST(GLLabels, ARecompiledListDrawsOnlyItsNewLabels)
{
    kyOffscreenGL context(160, 48);
    ASSERT_TRUE(context.IsCurrent());
    kyFont2d* font = Font2dCreate("DejaVu Sans", 14, 0, 0);
    ASSERT_NE(font, nullptr);
    glDisable(GL_DEPTH_TEST);
    kyGLLabels::State white;
    white.depthTest = 0;
    white.colorKnown = true;
    white.color = {1, 1, 1, 1};
    // A load label of 4.5 edited to 9: the list of slot 2 is cleared and compiled again.
    kyGLLabels labels;
    ASSERT_TRUE(labels.Add(2, font, 0, kyPoint(10, 20, 0), "4.5", white));
    ASSERT_TRUE(labels.Add(5, font, 0, kyPoint(90, 20, 0), "N1", white));
    labels.Clear(2);
    EXPECT_FALSE(labels.Has(2));
    EXPECT_TRUE(labels.Has(5)) << "another list's labels stay";
    ASSERT_TRUE(labels.Add(2, font, 0, kyPoint(10, 20, 0), "9", white));

    glClear(GL_COLOR_BUFFER_BIT);
    Font2dPrintf(font, 0, kyPoint(10, 20, 0), "9");
    const std::vector<unsigned char> alone = frame(context);
    glClear(GL_COLOR_BUFFER_BIT);
    labels.Draw(2, font, {0, 0, 0, 1}, false);
    EXPECT_EQ(frame(context), alone);
    labels.Release();
    Font2dDelete(font);
}

} // namespace
