#include "app/viewgl/kyGLLabels.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "shared/gl/kyglFont.h"
#include "shared/gl/kyglGeometry.h"

bool kyGLLabels::Add(int slot, const kyFont2d* font, int flags, const kyPoint& p, const std::string& text,
                     const State& s)
{
    if (!font || text.empty())
        return true;
    std::u32string chars = kyglDecodeUtf8(text.c_str());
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
    kyglLabelShift(flags, font->height, width, l.dx, l.dy);
    m_Labels[slot].push_back(std::move(l));
    return true;
}

bool kyGLLabels::MakeTexture(const kyFont2d* font)
{
    if (m_nTexture != 0 && m_pTextureFont == font)
        return true;
    Release();
    const std::vector<kyglGlyphBitmap> bitmaps = Font2dGlyphBitmaps(font);
    if (bitmaps.empty())
        return false;
    // Sixteen glyphs a row, each in a cell of the largest glyph with a blank texel between.
    int cw = 1, ch = 1;
    for (const kyglGlyphBitmap& g : bitmaps) {
        cw = std::max(cw, g.width + 1);
        ch = std::max(ch, g.rows + 1);
    }
    m_nTextureW = 16 * cw;
    m_nTextureH = 16 * ch;
    std::vector<unsigned char> texels(static_cast<size_t>(m_nTextureW) * m_nTextureH, 0);
    for (int c = 0; c < 256; ++c) {
        const kyglGlyphBitmap& b = bitmaps[c];
        Glyph& g = m_Glyphs[c];
        g = Glyph();
        g.x = (c % 16) * cw;
        g.y = (c / 16) * ch;
        g.w = b.width;
        g.h = b.rows;
        g.xorig = b.xorig;
        g.yorig = b.yorig;
        g.advance = b.advance;
        const int bytes = (b.width + 7) / 8;
        for (int r = 0; r < b.rows; ++r)
            for (int col = 0; col < b.width; ++col)
                if (b.bits[static_cast<size_t>(r) * bytes + col / 8] & (0x80 >> (col % 8)))
                    texels[static_cast<size_t>(g.y + r) * m_nTextureW + g.x + col] = 255;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        return false;
    glPushAttrib(GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, m_nTextureW, m_nTextureH, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    glPopClientAttrib();
    glPopAttrib();
    m_nTexture = name;
    m_pTextureFont = font;
    return true;
}

void kyGLLabels::Release()
{
    if (m_nTexture != 0) {
        const GLuint name = m_nTexture;
        glDeleteTextures(1, &name);
    }
    m_nTexture = 0;
    m_pTextureFont = nullptr;
}

void kyGLLabels::Draw(int slot, const kyFont2d* font, const std::array<float, 4>& colorBefore, bool depthBefore)
{
    const auto it = m_Labels.find(slot);
    if (it == m_Labels.end() || it->second.empty() || !font || !MakeTexture(font))
        return;
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);

    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT |
                 GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_TEXTURE_1D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_nTexture);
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
    std::size_t i = 0;
    while (i < labels.size()) {
        // A run of labels of one depth test.
        const int depth = labels[i].state.depthTest;
        const bool test = depth < 0 ? depthBefore : depth != 0;
        m_Xyz.clear();
        m_Tex.clear();
        m_Rgba.clear();
        for (; i < labels.size() &&
               (labels[i].state.depthTest < 0 ? depthBefore : labels[i].state.depthTest != 0) == test;
             ++i) {
            const Label& l = labels[i];
            // The raster position: clipped points draw nothing.
            double clip[4], eye[4];
            for (int r = 0; r < 4; ++r)
                eye[r] = mv[r] * l.p.x + mv[4 + r] * l.p.y + mv[8 + r] * l.p.z + mv[12 + r];
            for (int r = 0; r < 4; ++r)
                clip[r] = pr[r] * eye[0] + pr[4 + r] * eye[1] + pr[8 + r] * eye[2] + pr[12 + r] * eye[3];
            const double w = clip[3];
            if (!(std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w && std::fabs(clip[2]) <= w))
                continue;
            const float nx = static_cast<float>(clip[0] / w), ny = static_cast<float>(clip[1] / w),
                        nz = static_cast<float>(clip[2] / w);
            float xr = vp[0] + (nx + 1.0f) * 0.5f * vp[2] + static_cast<float>(l.dx);
            const float yr = vp[1] + (ny + 1.0f) * 0.5f * vp[3] + static_cast<float>(l.dy);
            // The depth range maps this to the raster position's depth.
            const float zr = (nz + 1.0f) * 0.5f;
            const std::array<float, 4> c = l.state.colorKnown ? l.state.color : colorBefore;
            for (const unsigned char code : l.codes) {
                const Glyph& g = m_Glyphs[code];
                if (g.w > 0 && g.h > 0) {
                    const float x0 = std::floor(xr - g.xorig), y0 = std::floor(yr - g.yorig);
                    const float xs[4] = {x0, x0 + g.w, x0 + g.w, x0};
                    const float ys[4] = {y0, y0, y0 + g.h, y0 + g.h};
                    const float s0 = static_cast<float>(g.x) / m_nTextureW,
                                s1 = static_cast<float>(g.x + g.w) / m_nTextureW;
                    const float t0 = static_cast<float>(g.y) / m_nTextureH,
                                t1 = static_cast<float>(g.y + g.h) / m_nTextureH;
                    const float ss[4] = {s0, s1, s1, s0}, ts[4] = {t0, t0, t1, t1};
                    for (int k = 0; k < 4; ++k) {
                        m_Xyz.insert(m_Xyz.end(), {xs[k], ys[k], zr});
                        m_Tex.insert(m_Tex.end(), {ss[k], ts[k]});
                        m_Rgba.insert(m_Rgba.end(), c.begin(), c.end());
                    }
                }
                xr += static_cast<float>(g.advance);
            }
        }
        if (m_Xyz.empty())
            continue;
        if (test)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glVertexPointer(3, GL_FLOAT, 0, m_Xyz.data());
        glTexCoordPointer(2, GL_FLOAT, 0, m_Tex.data());
        glColorPointer(4, GL_FLOAT, 0, m_Rgba.data());
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(m_Xyz.size() / 3));
    }

    glPopClientAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
