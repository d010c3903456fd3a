/*
 * Draws triangles, quadrilaterals and eight-cornered solids as banded contours, and copies the
 * finished picture into an image. The larger shapes are broken down step by step until
 * drawcontour3 sends single triangles, whose corner values become coordinates into the 1-D texture
 * that create_texture1d loads. That texture has to be bound and enabled while drawing, since the
 * draw functions do neither. Reading back takes two steps: ReadRGBAFromScreen fetches the rows
 * from the bottom up, and CreateImageFromARGB turns them over.
 */
#include "shared/gl/kyglContour.h"

#include <new>

#include "shared/gl/kyglGeometry.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

// The name is only read here, so the caller generates it beforehand. The texture stays bound on
// return, and the unpack alignment stays at 1.
void create_texture1d(int count, GLuint* name, bool bGrey)
{
    const std::vector<unsigned char> texels = kyglContourTexels(count, bGrey);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_1D, *name);
    // Nearest filtering keeps the band edges sharp instead of blending neighbouring colours. The
    // minifying filter must be set in any case, because its default expects mipmaps and only level
    // 0 is loaded.
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, static_cast<GLsizei>(texels.size() / 3), 0, GL_RGB, GL_UNSIGNED_BYTE,
                 texels.data());
}

void drawcontour3(kyPoint a, kyPoint b, kyPoint c, double va, double vb, double vc, double upper, double lower)
{
    kyPoint n;
    normal(n, a, b, c);
    glNormal3d(n.x, n.y, n.z);
    glBegin(GL_TRIANGLES);
    // The coordinate, not the colour, is interpolated across the triangle, so a band edge can run
    // through its inside.
    glTexCoord1d(kyglContourCoord(va, upper, lower));
    glVertex3d(a.x, a.y, a.z);
    glTexCoord1d(kyglContourCoord(vb, upper, lower));
    glVertex3d(b.x, b.y, b.z);
    glTexCoord1d(kyglContourCoord(vc, upper, lower));
    glVertex3d(c.x, c.y, c.z);
    glEnd();
}

void drawcontour3(double upper, double lower, const kyPoint pts[3], const double values[3])
{
    drawcontour3(pts[0], pts[1], pts[2], values[0], values[1], values[2], upper, lower);
}

void drawcontour4(kyPoint a, kyPoint b, kyPoint c, kyPoint d, double va, double vb, double vc, double vd, double upper,
                  double lower)
{
    const double values[4] = {va, vb, vc, vd};
    // The corner values decide which diagonal divides the quadrilateral. Both divisions keep the
    // turning sense a, b, c, d, so the normals stay on the same side.
    if (kyglContourSplitsBD(values)) {
        drawcontour3(a, b, d, va, vb, vd, upper, lower);
        drawcontour3(b, c, d, vb, vc, vd, upper, lower);
    } else {
        drawcontour3(a, b, c, va, vb, vc, upper, lower);
        drawcontour3(a, c, d, va, vc, vd, upper, lower);
    }
}

void drawcontour4(double upper, double lower, const kyPoint pts[4], const double values[4])
{
    drawcontour4(pts[0], pts[1], pts[2], pts[3], values[0], values[1], values[2], values[3], upper, lower);
}

void drawcontour8(double upper, double lower, const kyPoint pts[8], const double values[8])
{
    // Corners 0 to 3 form one end and 4 to 7 the other, with corner i joined to i + 4; {1, 2, 6,
    // 5} is thus a side face.
    static const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {1, 2, 6, 5}, {0, 3, 7, 4}, {2, 3, 7, 6}, {0, 1, 5, 4}};
    for (const auto& f : faces) {
        drawcontour4(pts[f[0]], pts[f[1]], pts[f[2]], pts[f[3]], values[f[0]], values[f[1]], values[f[2]], values[f[3]],
                     upper, lower);
    }
}

std::unique_ptr<unsigned char[]> ReadRGBAFromScreen(int& width, int& height, bool bReplace, unsigned background)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A viewport of 800 x 600 gives 798 x 598; one that is only 2 pixels wide gives 0 and ends in
    // the null return below.
    width = viewport[2] - 2;
    height = viewport[3] - 2;
    if (width <= 0 || height <= 0)
        return nullptr;
    const long count = static_cast<long>(width) * height;
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[count * 4]);
    if (!pixels) {
        GetHost().MessageBox(kyFormat("Not enough memory to read a picture of %d x %d pixels.", width, height),
                             "OpenGL", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
        return nullptr;
    }
    glFinish();
    // The pack state is global to the context, so values left by other code would space the rows
    // differently from the tightly packed buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
    kyglSwapToBGRA(pixels.get(), count, bReplace, background);
    return pixels;
}

bool CreateImageFromARGB(kyImage& image, int width, int height, const unsigned char* pixels)
{
    // Emptying the image first means that each failing return leaves it empty, whatever it held
    // before.
    image.Destroy();
    if (width <= 0 || height <= 0 || !pixels)
        return false;
    try {
        image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    } catch (const std::bad_alloc&) {
        image.Destroy();
        return false;
    }
    image.width = width;
    image.height = height;
    for (int i = 0; i < height; ++i) {
        const unsigned char* src = pixels + static_cast<size_t>(i) * width * 4;
        // With a height of 3, source row 0 goes to image row 2 and source row 2 to image row 0.
        // Only three bytes of each pixel are copied, so the fourth keeps the 0 from assign.
        unsigned char* dst = image.Pixel(0, height - 1 - i);
        for (int j = 0; j < width; ++j) {
            dst[4 * j] = src[4 * j];
            dst[4 * j + 1] = src[4 * j + 1];
            dst[4 * j + 2] = src[4 * j + 2];
        }
    }
    return true;
}
