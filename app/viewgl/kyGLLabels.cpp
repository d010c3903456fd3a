/*
 * Turns label texts into quads that lie on whole pixels, with the texels built in memory first and
 * sent to OpenGL later. Add decodes a text to codes, has UseFont ready the glyph tables, gets an
 * image index from ImageOf, which calls Compose for a new text, and stores the label under its
 * slot. Draw uploads what has changed through MakeTextures, projects the label points itself and
 * draws the quads from client arrays. The texel arrays outlive the textures, so after Release the
 * next Draw can make the textures again. A context must be current for Draw, for Release and for
 * the Add that first asks for the texture size limit.
 */
#include "app/viewgl/kyGLLabels.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "shared/gl/kyglFont.h"
#include "shared/gl/kyglGeometry.h"

namespace {

// Doubles from 1 until n is reached, so 26 gives 32, 32 stays 32, and 1 or less gives 1.
int power_of_two(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// Rows are padded to whole bytes and the leftmost pixel is the high bit: at width 9 a row takes 2
// bytes, and column 8 is mask 0x80 of the second.
bool bit(const kyglGlyphBitmap& g, int row, int col)
{
    return (g.bits[static_cast<size_t>(row) * ((g.width + 7) / 8) + col / 8] & (0x80 >> (col % 8))) != 0;
}

// Makes the texture name on first use and replaces the whole image on later calls. The name stays
// 0 when none could be made, which callers test for.
void upload(unsigned& name, int w, int h, const std::vector<unsigned char>& texels)
{
    if (name == 0) {
        GLuint n = 0;
        glGenTextures(1, &n);
        name = n;
    }
    if (name == 0)
        return;
    // Both the binding and the unpack settings are put back at the end, so an upload in the middle
    // of a frame leaves the caller's state alone.
    glPushAttrib(GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The texels are single bytes in rows without padding or skips, so unpack settings left by
    // other code would shear or shift the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glBindTexture(GL_TEXTURE_2D, name);
    // One texel falls on one pixel, so nearest sampling keeps the bitmap's hard edges. The
    // minifying filter has to be set in any case: its default wants mipmaps, and without them the
    // texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // Only alpha is stored; with the modulate mode set in Draw the colour comes from the vertices,
    // and the alpha test drops the blank texels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, w, h, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    glPopClientAttrib();
    glPopAttrib();
}

// The name goes back to 0, which makes upload generate a new one next time.
void forget(unsigned& name)
{
    if (name != 0) {
        const GLuint n = name;
        glDeleteTextures(1, &n);
    }
    name = 0;
}

} // namespace

// Fills the tables that Compose and Draw index by code, so it must succeed before either uses
// them. False means the font gave no bitmaps; the next call then tries again, because the early
// return also asks for bitmaps. Once there are some, one is read for each of the 256 codes.
bool kyGLLabels::UseFont(const kyFont2d* font)
{
    if (font == m_pFont && !m_Bitmaps.empty())
        return true;
    // Labels compiled with another font are gone with its lists.
    m_Labels.clear();
    m_bFull = false;
    m_pFont = font;
    m_Bitmaps = Font2dGlyphBitmaps(font);
    m_Images.clear();
    m_ImageOfText.clear();
    m_ImageTexels.clear();
    m_nImageW = m_nImageH = m_nShelfX = m_nShelfY = m_nShelfH = 0;
    m_GlyphTexels.clear();
    m_bImagesChanged = true;
    if (m_Bitmaps.empty())
        return false;
    // The glyph texture: sixteen cells a row, each of the largest glyph and a blank texel.
    int cw = 1, ch = 1;
    for (const kyglGlyphBitmap& g : m_Bitmaps) {
        cw = std::max(cw, g.width + 1);
        ch = std::max(ch, g.rows + 1);
    }
    m_nGlyphW = power_of_two(16 * cw);
    m_nGlyphH = power_of_two(16 * ch);
    m_GlyphTexels.assign(static_cast<size_t>(m_nGlyphW) * m_nGlyphH, 0);
    // Code 65 goes to column 1 of row 4, at x = cw and y = 4 * ch. The blank texel in each cell
    // keeps neighbouring glyphs apart.
    for (int c = 0; c < 256; ++c) {
        const kyglGlyphBitmap& b = m_Bitmaps[c];
        Glyph& g = m_Glyphs[c];
        g = Glyph{(c % 16) * cw, (c / 16) * ch, b.width, b.rows, static_cast<int>(b.xorig), static_cast<int>(b.yorig),
                  b.advance};
        for (int r = 0; r < b.rows; ++r)
            for (int col = 0; col < b.width; ++col)
                if (bit(b, r, col))
                    m_GlyphTexels[static_cast<size_t>(g.y + r) * m_nGlyphW + g.x + col] = 255;
    }
    // Every image is as high as the cell of all glyphs on one base line.
    int lo = 0, hi = 1;
    for (const Glyph& g : m_Glyphs)
        if (g.w > 0 && g.h > 0) {
            lo = std::min(lo, -g.yorig);
            hi = std::max(hi, -g.yorig + g.h);
        }
    // The extra row separates the shelves. With a single glyph of 12 rows and yorig 3, lo is -3
    // and hi is 9, so a shelf is 13 high.
    m_nShelfH = hi - lo + 1;
    return true;
}

// Returns the index of the new image, -2 when the text has no pixels, or -1 when it is too wide
// for the texture or no height is left. It does not look for an equal text; ImageOf does that and
// records the result.
int kyGLLabels::Compose(const std::vector<unsigned char>& codes)
{
    // The glyphs' origins are whole pixels and their advances whole pixels, so each lands at a fixed offset
    // from the floor of the raster position, whatever its fraction.
    int pen = 0, x0 = 1 << 30, x1 = -(1 << 30), y0 = 1 << 30, y1 = -(1 << 30);
    for (const unsigned char c : codes) {
        const Glyph& g = m_Glyphs[c];
        if (g.w > 0 && g.h > 0) {
            x0 = std::min(x0, pen - g.xorig);
            x1 = std::max(x1, pen - g.xorig + g.w);
            y0 = std::min(y0, -g.yorig);
            y1 = std::max(y1, -g.yorig + g.h);
        }
        pen += g.advance;
    }
    if (x1 <= x0)
        return -2; // nothing to draw
    Image im;
    im.w = x1 - x0;
    im.h = y1 - y0;
    im.ox = x0;
    im.oy = y0;
    if (m_nImageW == 0)
        m_nImageW = std::min(m_nMaxSize, 2048);
    if (im.w + 1 > m_nImageW || im.h + 1 > m_nShelfH)
        return -1;
    // The text does not fit in the rest of this shelf, so the next one begins; the 1 is a blank
    // column between images.
    if (m_nShelfX + im.w + 1 > m_nImageW) {
        m_nShelfX = 0;
        m_nShelfY += m_nShelfH;
    }
    // With shelves 13 high the height goes 16, 32, 64 as the first, second and third shelf are
    // opened. The width never changes with it, so resize keeps the rows already filled at their
    // places.
    if (m_nShelfY + m_nShelfH > m_nImageH) {
        const int h = power_of_two(std::max(m_nShelfY + m_nShelfH, 2 * m_nImageH));
        if (h > m_nMaxSize)
            return -1;
        m_nImageH = h;
        m_ImageTexels.resize(static_cast<size_t>(m_nImageW) * m_nImageH, 0);
    }
    im.x = m_nShelfX;
    im.y = m_nShelfY;
    m_nShelfX += im.w + 1;
    // Second pass with the same pen steps as the first. Subtracting x0 and y0 moves the text's
    // lower left to the image's corner: with y0 = -3, a glyph of yorig 3 starts at image row 0 and
    // one of yorig 0 at row 3. Only set bits are written, so overlapping glyphs do not erase each
    // other.
    pen = 0;
    for (const unsigned char c : codes) {
        const Glyph& g = m_Glyphs[c];
        const kyglGlyphBitmap& b = m_Bitmaps[c];
        for (int r = 0; r < g.h; ++r)
            for (int col = 0; col < g.w; ++col)
                if (bit(b, r, col))
                    m_ImageTexels[static_cast<size_t>(im.y + r - g.yorig - y0) * m_nImageW + im.x + pen - g.xorig - x0 +
                                  col] = 255;
        pen += g.advance;
    }
    m_Images.push_back(im);
    m_bImagesChanged = true;
    return static_cast<int>(m_Images.size()) - 1;
}

// Neither -1 nor -2 is remembered, so such a text is tried again the next time unless m_bFull is
// set. Dropping labels frees no texels at once; the space of their images comes back only when the
// texture is made again here.
int kyGLLabels::ImageOf(const std::vector<unsigned char>& codes)
{
    const auto it = m_ImageOfText.find(codes);
    if (it != m_ImageOfText.end())
        return it->second;
    if (m_bFull)
        return -1;
    int image = Compose(codes);
    // With no images yet there is nothing to reclaim, so making the texture again would not help.
    if (image == -1 && !m_Images.empty()) {
        // Full: the texture is made again of the texts still shown, once until labels are dropped; what does
        // not fit then is drawn glyph by glyph.
        m_Images.clear();
        m_ImageOfText.clear();
        m_ImageTexels.assign(m_ImageTexels.size(), 0);
        m_nShelfX = m_nShelfY = 0;
        for (auto& [slot, labels] : m_Labels)
            for (Label& l : labels) {
                // Image indices start again from 0, so every stored label has to be given its new
                // one here, or it would show another text's image. Labels with equal texts share
                // the first one's image.
                const auto known = m_ImageOfText.find(l.codes);
                l.image = known != m_ImageOfText.end() ? known->second : Compose(l.codes);
                if (l.image >= 0)
                    m_ImageOfText[l.codes] = l.image;
            }
        // The label being added is not in m_Labels yet, so its text comes after those already
        // kept.
        image = Compose(codes);
        m_bFull = image == -1;
    }
    if (image >= 0)
        m_ImageOfText[codes] = image;
    return image;
}

// True does not mean that a label was kept: an empty text, a null font, a font without bitmaps or
// a text without pixels also gives true. A code above 255 returns false before anything in the
// object has changed.
bool kyGLLabels::Add(int slot, const kyFont2d* font, int flags, const kyPoint& p, const std::string& text,
                     const State& s)
{
    if (!font || text.empty())
        return true;
    std::u32string chars = kyglDecodeUtf8(text.c_str());
    // Cut before the widths are summed, so the shift is worked out for the characters that are
    // really drawn.
    if (chars.size() > 1023)
        chars.resize(1023);
    Label l;
    l.p = p;
    l.state = s;
    int width = 0;
    for (const char32_t c : chars) {
        if (c > 255)
            return false;
        width += font->widths[c];
        l.codes.push_back(static_cast<unsigned char>(c));
    }
    if (m_nMaxSize == 0) {
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        // At most 2048 x 8192 texels of label images (16 MB).
        m_nMaxSize = std::clamp(static_cast<int>(size), 64, 8192);
    }
    // Must come before the label is stored, since a change of font clears m_Labels.
    if (!UseFont(font))
        return true;
    kyglLabelShift(flags, font->height, width, l.dx, l.dy);
    l.image = ImageOf(l.codes);
    if (l.image == -2)
        return true;
    m_Labels[slot].push_back(std::move(l));
    return true;
}

// The image texture is sent again as a whole whenever a text was composed since the last upload,
// so many Add calls before one Draw cost a single upload. The result depends on the glyph texture
// alone; Draw checks the image texture itself.
bool kyGLLabels::MakeTextures()
{
    if (m_nGlyphTexture == 0)
        upload(m_nGlyphTexture, m_nGlyphW, m_nGlyphH, m_GlyphTexels);
    if (m_bImagesChanged && m_nImageH > 0)
        upload(m_nImageTexture, m_nImageW, m_nImageH, m_ImageTexels);
    m_bImagesChanged = false;
    return m_nGlyphTexture != 0;
}

void kyGLLabels::Release()
{
    forget(m_nGlyphTexture);
    forget(m_nImageTexture);
    m_bImagesChanged = true;
}

// Appends four corners to the scratch arrays. t0 goes with the lower edge because bitmap rows run
// from the bottom up.
void kyGLLabels::Quad(float x0, float y0, float z, int w, int h, float s0, float t0, float sw, float th,
                      const std::array<float, 4>& c)
{
    const float xs[4] = {x0, x0 + w, x0 + w, x0}, ys[4] = {y0, y0, y0 + h, y0 + h};
    const float ss[4] = {s0, s0 + sw, s0 + sw, s0}, ts[4] = {t0, t0, t0 + th, t0 + th};
    // Written in place: tens of thousands of labels are laid out again at every camera change.
    const std::size_t n = m_Xyz.size() / 3;
    m_Xyz.resize(3 * (n + 4));
    m_Tex.resize(2 * (n + 4));
    m_Rgba.resize(4 * (n + 4));
    float* xyz = &m_Xyz[3 * n];
    float* tex = &m_Tex[2 * n];
    float* rgba = &m_Rgba[4 * n];
    for (int k = 0; k < 4; ++k) {
        xyz[3 * k] = xs[k];
        xyz[3 * k + 1] = ys[k];
        xyz[3 * k + 2] = z;
        tex[2 * k] = ss[k];
        tex[2 * k + 1] = ts[k];
        std::copy(c.begin(), c.end(), rgba + 4 * k);
    }
}

void kyGLLabels::Draw(int slot, const kyFont2d* font, const std::array<float, 4>& colorBefore, bool depthBefore)
{
    const auto it = m_Labels.find(slot);
    // The glyph tables belong to m_pFont, so labels are not drawn with any other font.
    if (it == m_Labels.end() || it->second.empty() || font != m_pFont || !MakeTextures())
        return;
    // Read before the matrices are replaced below; they must still be those the label points are
    // meant for.
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);

    // The current colour is saved too, because drawing with a colour array leaves it undefined.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT |
                 GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_TEXTURE_1D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window coordinates to the clip volume; depth 0 to 1 to the near and far planes.
    glOrtho(vp[0], vp[0] + vp[2], vp[1], vp[1] + vp[3], 0.0, -1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);

    const std::vector<Label>& labels = it->second;
    auto tested = [&](const Label& l) { return l.state.depthTest < 0 ? depthBefore : l.state.depthTest != 0; };
    std::size_t first = 0;
    // Runs follow the order in which the labels were added, so labels with different depth tests
    // still paint over each other in that order.
    while (first < labels.size()) {
        // A run of labels of one depth test, the whole images first, then the texts glyph by glyph.
        const bool test = tested(labels[first]);
        std::size_t end = first;
        while (end < labels.size() && tested(labels[end]) == test)
            ++end;
        if (test)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        for (const bool whole : {true, false}) {
            m_Xyz.clear();
            m_Tex.clear();
            m_Rgba.clear();
            for (std::size_t i = first; i < end; ++i) {
                const Label& l = labels[i];
                if ((l.image >= 0) != whole)
                    continue;
                // The raster position; a clipped point draws nothing.
                double eye[4], clip[4];
                for (int r = 0; r < 4; ++r)
                    eye[r] = mv[r] * l.p.x + mv[4 + r] * l.p.y + mv[8 + r] * l.p.z + mv[12 + r];
                for (int r = 0; r < 4; ++r)
                    clip[r] = pr[r] * eye[0] + pr[4 + r] * eye[1] + pr[8 + r] * eye[2] + pr[12 + r] * eye[3];
                const double w = clip[3];
                // Written as a negated test so that a NaN or a negative w is rejected as well.
                if (!(std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w && std::fabs(clip[2]) <= w))
                    continue;
                const float nx = static_cast<float>(clip[0] / w), ny = static_cast<float>(clip[1] / w),
                            nz = static_cast<float>(clip[2] / w);
                // In a viewport 800 wide starting at 0, nx = 0.25 gives 500, and a dx of -10 moves
                // it to 490.
                float xr = vp[0] + (nx + 1.0f) * 0.5f * vp[2] + static_cast<float>(l.dx);
                const float yr = vp[1] + (ny + 1.0f) * 0.5f * vp[3] + static_cast<float>(l.dy);
                // The depth range maps this to the raster position's depth.
                const float zr = (nz + 1.0f) * 0.5f;
                const std::array<float, 4> c = l.state.colorKnown ? l.state.color : colorBefore;
                if (whole) {
                    const Image& im = m_Images[l.image];
                    Quad(std::floor(xr) + im.ox, std::floor(yr) + im.oy, zr, im.w, im.h,
                         static_cast<float>(im.x) / m_nImageW, static_cast<float>(im.y) / m_nImageH,
                         static_cast<float>(im.w) / m_nImageW, static_cast<float>(im.h) / m_nImageH, c);
                    continue;
                }
                for (const unsigned char code : l.codes) {
                    const Glyph& g = m_Glyphs[code];
                    if (g.w > 0 && g.h > 0)
                        Quad(std::floor(xr - g.xorig), std::floor(yr - g.yorig), zr, g.w, g.h,
                             static_cast<float>(g.x) / m_nGlyphW, static_cast<float>(g.y) / m_nGlyphH,
                             static_cast<float>(g.w) / m_nGlyphW, static_cast<float>(g.h) / m_nGlyphH, c);
                    // The pen moves on for glyphs without pixels too, which is how a space leaves
                    // its gap.
                    xr += static_cast<float>(g.advance);
                }
            }
            if (m_Xyz.empty() || (whole && m_nImageTexture == 0))
                continue;
            glBindTexture(GL_TEXTURE_2D, whole ? m_nImageTexture : m_nGlyphTexture);
            glVertexPointer(3, GL_FLOAT, 0, m_Xyz.data());
            glTexCoordPointer(2, GL_FLOAT, 0, m_Tex.data());
            glColorPointer(4, GL_FLOAT, 0, m_Rgba.data());
            // The arrays are read during this call, so the next pass may clear and refill them.
            glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(m_Xyz.size() / 3));
        }
        first = end;
    }

    // The attribute stack does not hold the matrices, so they are popped by hand; glPopAttrib
    // comes last because it also restores the matrix mode changed here.
    glPopClientAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
