/*
 * Turns installed fonts into OpenGL display lists and draws text with them. Fontconfig finds the
 * file, FreeType loads it, and each character code is compiled into the list at base + code: a
 * monochrome bitmap for the 2-D fonts, a tessellated outline for the 3-D ones. The print functions
 * decode UTF-8, work out the alignment from the stored widths and call the lists. Text with codes
 * above 255 has no lists, so UnicodeFont2dPrintf composes it into one bitmap directly from the
 * face. Creating, drawing and deleting fonts need a current OpenGL context.
 */
#include "shared/gl/kyglFont.h"

#include <GL/glu.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "shared/gl/kyglGeometry.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

// Owns a FreeType library together with the one face opened from it; copying is forbidden because
// two owners would release the same handles twice. The height and descent place glyphs within a
// character cell whose bottom is the raster position.
struct kyglFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool bSymbol = false;
    int height = 0;  // cell height in pixels
    int descent = 0; // pixels from the bottom of the cell to the baseline

    kyglFace() = default;
    kyglFace(const kyglFace&) = delete;
    kyglFace& operator=(const kyglFace&) = delete;
    ~kyglFace()
    {
        // The face goes first, since FT_Done_FreeType also discards the faces of its library and
        // would leave this handle dangling.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    FT_UInt GlyphIndex(char32_t code) const
    {
        if (bSymbol) {
            // Symbol faces keep their glyphs in the private area from U+F000.
            if (const FT_UInt i = FT_Get_Char_Index(face, 0xF000 + code))
                return i;
        }
        // This also catches symbol codes that are absent from the private area. A result of 0
        // stands for the missing glyph of the face, which can still be loaded and drawn.
        return FT_Get_Char_Index(face, code);
    }
};

namespace {

void report(const std::string& text)
{
    GetHost().MessageBox(text, "OpenGL", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

// The file of the installed face that fontconfig finds closest to the name, weight and slant.
bool matchFace(const std::string& name, int weight, bool bItalic, std::string& file, int& index)
{
    // FcInit may be called again for each font; once the configuration is loaded, it does nothing
    // more.
    if (!FcInit())
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // A weight of 0 or less means unspecified and becomes 400, the regular weight. Fontconfig
    // counts weights on its own scale, hence the conversion.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight <= 0 ? 400 : weight));
    FcPatternAddInteger(pattern, FC_SLANT, bItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to come before the match: the first applies the configured aliases
    // and replacements, the second fills in the properties that are still open. The match is the
    // closest font, so its family can differ from the name asked for.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* path = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (found) {
        // The path belongs to the match pattern, so it is copied before that pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
    }
    FcPatternDestroy(match);
    return found;
}

// Finds, opens and sizes a face, or reports the reason and returns null. On an error the shared
// pointer releases whatever had already been opened.
std::shared_ptr<kyglFace> openFace(const std::string& name, int height, int weight, unsigned italic)
{
    std::string file;
    int index = 0;
    if (!matchFace(name, weight, italic != 0, file, index)) {
        report(kyFormat("No installed font matches \"%s\".", name.c_str()));
        return nullptr;
    }
    auto face = std::make_shared<kyglFace>();
    FT_Error error = FT_Init_FreeType(&face->library);
    if (!error)
        error = FT_New_Face(face->library, file.c_str(), index, &face->face);
    if (!error) {
        // The sign of the height is dropped and 0 becomes 16, so 20 and -20 give the same cell.
        // FreeType takes sizes in 64ths of a pixel, hence the factor in the request.
        face->height = height > 0 ? height : height < 0 ? -height : 16;
        // The cell, ascent plus descent, is the height asked for, as the desktop's fonts measure it.
        FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, face->height * 64, 0, 0};
        error = FT_Request_Size(face->face, &request);
    }
    if (error) {
        report(kyFormat("The font \"%s\" could not be loaded from %s (error %d).", name.c_str(), file.c_str(),
                        static_cast<int>(error)));
        return nullptr;
    }
    // The descender is negative and in 64ths of a pixel. A value of -230 gives (230 + 32) >> 6 =
    // 4, which is 3.59 pixels rounded to the nearest whole one.
    face->descent = static_cast<int>((-face->face->size->metrics.descender + 32) >> 6);
    // The flag is set only if the symbol charmap could be selected; otherwise GlyphIndex looks
    // codes up in the default charmap alone.
    if (kyglIsSymbolFace(name))
        face->bSymbol = FT_Select_Charmap(face->face, FT_ENCODING_MS_SYMBOL) == 0;
    return face;
}

GLuint reserveLists(const std::string& name)
{
    // The 256 numbers are consecutive, which lets a character code serve as the offset from the
    // base. glGenLists returns 0 when it cannot provide such a range.
    const GLuint base = glGenLists(256);
    if (base == 0)
        report(kyFormat("No display lists are left for the font \"%s\".", name.c_str()));
    return base;
}

// The glyph of a code as a monochrome bitmap at the face's pixel size; false when it has none.
bool renderGlyph(const kyglFace& f, char32_t code)
{
    // The result lies in the single glyph slot of the face and is overwritten by the next load, so
    // callers use it before they render another character.
    return FT_Load_Glyph(f.face, f.GlyphIndex(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0 &&
           f.face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
}

int advance(const FT_GlyphSlot slot)
{
    // Advances come in 64ths of a pixel and are rounded to the nearest one: 544, or 8.5 pixels,
    // gives 9.
    return static_cast<int>((slot->advance.x + 32) >> 6);
}

bool glyphBitmap(const kyglFace& f, char32_t code, kyglGlyphBitmap& out)
{
    // Resetting the result first gives a glyph that fails a width and an advance of 0.
    out = kyglGlyphBitmap();
    if (!renderGlyph(f, code))
        return false;
    const FT_GlyphSlot slot = f.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // One bit per pixel, filled up to whole bytes: a glyph 10 pixels wide takes 2 bytes a row.
    const int bytes = (static_cast<int>(bm.width) + 7) / 8;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    out.bits.resize(static_cast<size_t>(bytes) * out.rows);
    for (int r = 0; r < out.rows; ++r) {
        // FreeType's pitch can be larger than the bytes in use, so rows are copied one by one.
        // They are also turned over, because FreeType starts at the top row and glBitmap at the
        // bottom one.
        const unsigned char* src = bm.buffer + static_cast<long>(r) * bm.pitch;
        std::copy(src, src + bytes, out.bits.begin() + static_cast<long>(out.rows - 1 - r) * bytes);
    }
    out.advance = advance(slot);
    // The raster position is the bottom left of the character cell.
    out.xorig = static_cast<float>(-slot->bitmap_left);
    // With a descent of 4, a top of 12 and 12 rows the result is -4, so the bitmap starts 4 pixels
    // above the cell bottom, on the baseline.
    out.yorig = static_cast<float>(-(f.descent + slot->bitmap_top - out.rows));
    return true;
}

void compileBitmapGlyph(const kyglFace& f, char32_t code, GLuint list, int& width)
{
    kyglGlyphBitmap g;
    glNewList(list, GL_COMPILE);
    if (glyphBitmap(f, code, g))
        glBitmap(g.width, g.rows, g.xorig, g.yorig, static_cast<GLfloat>(g.advance), 0.0f,
                 g.bits.empty() ? nullptr : g.bits.data());
    glEndList();
    width = g.advance;
}

// The glyph rows are packed to single bytes with the leftmost pixel in the highest bit; the
// default alignment of 4 would misread a 2-byte row. The callers save the client state before this
// and restore it afterwards.
void setUnpackForBitmaps()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
}

// Outline of a glyph as closed polylines in em units; curves are flattened.
struct Outline {
    std::vector<std::vector<std::array<double, 3>>> contours;
    // The factor from font units to em units, applied in Add; x and y hold the current point
    // unscaled, because the curve formulas mix it with FreeType's unscaled control points.
    double scale = 1.0;
    double x = 0, y = 0;

    void Add(double px, double py) { contours.back().push_back({px * scale, py * scale, 0.0}); }

    static int MoveTo(const FT_Vector* to, void* user)
    {
        auto* o = static_cast<Outline*>(user);
        // FreeType begins each contour with a move, so Add has a contour to append to by the time
        // lines and curves arrive.
        o->contours.emplace_back();
        o->x = to->x;
        o->y = to->y;
        o->Add(o->x, o->y);
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user)
    {
        auto* o = static_cast<Outline*>(user);
        o->x = to->x;
        o->y = to->y;
        o->Add(o->x, o->y);
        return 0;
    }
    static int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user)
    {
        auto* o = static_cast<Outline*>(user);
        const double x0 = o->x, y0 = o->y;
        // Eight chords replace the curve. The start point is already in the contour, so i begins
        // at 1, and i = 8 lands exactly on the end point. At i = 4 the weights are 0.25, 0.5 and
        // 0.25.
        for (int i = 1; i <= 8; ++i) {
            const double t = i / 8.0, s = 1 - t;
            o->Add(s * s * x0 + 2 * s * t * c->x + t * t * to->x, s * s * y0 + 2 * s * t * c->y + t * t * to->y);
        }
        o->x = to->x;
        o->y = to->y;
        return 0;
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        auto* o = static_cast<Outline*>(user);
        const double x0 = o->x, y0 = o->y;
        // The same eight steps with two control points; at i = 4 the weights are 1/8, 3/8, 3/8 and
        // 1/8.
        for (int i = 1; i <= 8; ++i) {
            const double t = i / 8.0, s = 1 - t;
            o->Add(s * s * s * x0 + 3 * s * s * t * c1->x + 3 * s * t * t * c2->x + t * t * t * to->x,
                   s * s * s * y0 + 3 * s * s * t * c1->y + 3 * s * t * t * c2->y + t * t * t * to->y);
        }
        o->x = to->x;
        o->y = to->y;
        return 0;
    }
};

// Storage of the vertices the tessellator makes where contours cross.
struct TessData {
    // A deque keeps its elements in place when it grows at the end. The tessellator holds pointers
    // to these vertices until the polygon ends, and a growing vector would invalidate them.
    std::deque<std::array<double, 3>> extra;
};

void GLAPIENTRY tessBegin(GLenum type)
{
    glBegin(type);
}
void GLAPIENTRY tessVertex(void* v)
{
    glVertex3dv(static_cast<const GLdouble*>(v));
}
void GLAPIENTRY tessEnd()
{
    glEnd();
}
// Called where the tessellator needs a new vertex. The weights are ignored, since a vertex here is
// nothing but its position.
void GLAPIENTRY tessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* user)
{
    auto* data = static_cast<TessData*>(user);
    data->extra.push_back({coords[0], coords[1], coords[2]});
    *out = data->extra.back().data();
}

// Records one filled glyph in em units, followed by a move to the next character, and fills in its
// metrics. When the glyph cannot be loaded as an outline, the list stays empty and the metrics
// keep their initial values.
void compileOutlineGlyph(const kyglFace& f, GLUtesselator* tess, char32_t code, GLuint list, kyGlyphMetrics& m)
{
    m = kyGlyphMetrics();
    glNewList(list, GL_COMPILE);
    // Without scaling, the coordinates and the advance stay in font units, so the lists do not
    // depend on a pixel size; the font's scale is applied when drawing.
    if (FT_Load_Glyph(f.face, f.GlyphIndex(code), FT_LOAD_NO_SCALE) == 0 &&
        f.face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        const FT_GlyphSlot slot = f.face->glyph;
        Outline outline;
        outline.scale = 1.0 / f.face->units_per_EM;
        FT_Outline_Funcs funcs{};
        funcs.move_to = &Outline::MoveTo;
        funcs.line_to = &Outline::LineTo;
        funcs.conic_to = &Outline::ConicTo;
        funcs.cubic_to = &Outline::CubicTo;
        FT_Outline_Decompose(&slot->outline, &funcs, &outline);
        FT_BBox box;
        // The control box encloses the curve control points too, so it can be somewhat larger than
        // the visible shape.
        FT_Outline_Get_CBox(&slot->outline, &box);
        m.blackBoxX = static_cast<float>((box.xMax - box.xMin) * outline.scale);
        m.blackBoxY = static_cast<float>((box.yMax - box.yMin) * outline.scale);
        m.originX = static_cast<float>(box.xMin * outline.scale);
        m.originY = static_cast<float>(box.yMax * outline.scale);
        m.cellIncX = static_cast<float>(slot->advance.x * outline.scale);
        glNormal3d(0, 0, 1);
        if (tess && !outline.contours.empty()) {
            // The tessellator keeps pointers to the contour points and to the combined vertices
            // until gluTessEndPolygon. The outline is therefore complete before this point, and
            // both objects outlive that call.
            TessData data;
            gluTessBeginPolygon(tess, &data);
            for (auto& contour : outline.contours) {
                gluTessBeginContour(tess);
                for (auto& v : contour)
                    gluTessVertex(tess, v.data(), v.data());
                gluTessEndContour(tess);
            }
            gluTessEndPolygon(tess);
        }
        // Each list moves the matrix on by its own advance, which is how the next glyph finds its
        // place. A space has no contours but still moves.
        glTranslated(m.cellIncX, 0, 0);
    }
    glEndList();
}

void callLists(GLuint base, const std::vector<GLushort>& codes)
{
    // The current state includes the raster position and the normal, so both are back at their old
    // values after the text. The matrix is not saved, so the moves made by outline lists remain
    // until the caller undoes them.
    glPushAttrib(GL_CURRENT_BIT | GL_LIST_BIT);
    glListBase(base);
    glCallLists(static_cast<GLsizei>(codes.size()), GL_UNSIGNED_SHORT, codes.data());
    glPopAttrib();
}

std::vector<GLushort> codesBelow(const std::u32string& text, char32_t limit)
{
    // Codes at or above the limit are dropped without a substitute, which keeps glCallLists inside
    // the range of lists that belongs to the font.
    std::vector<GLushort> codes;
    for (const char32_t c : text) {
        if (c < limit)
            codes.push_back(static_cast<GLushort>(c));
    }
    return codes;
}

const std::shared_ptr<kyglFace>& defaultFace()
{
    // Opened on first use and kept until the program ends. A failure is kept as well, so it is
    // reported once and not tried again.
    static const std::shared_ptr<kyglFace> face = openFace("sans-serif", 16, 400, 0);
    return face;
}

} // namespace

bool kyglIsSymbolFace(const std::string& faceName)
{
    if (faceName.size() != 6)
        return false;
    for (size_t i = 0; i < 6; ++i) {
        if (std::tolower(static_cast<unsigned char>(faceName[i])) != "symbol"[i])
            return false;
    }
    return true;
}

// Decodes UTF-8 leniently: bytes that form no sequence are taken as Latin-1, so older texts stay
// readable. A null text gives an empty result.
std::u32string kyglDecodeUtf8(const char* text)
{
    std::u32string out;
    if (!text)
        return out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        const unsigned char c = *s;
        // The number of continuation bytes follows from the lead byte. C0 and C1 are left out
        // because they could only begin overlong forms; values from F8 up also match the E0 test
        // and are therefore reset below.
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
        if (c >= 0xF8)
            extra = 0;
        char32_t code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        int i = 1;
        for (; i <= extra; ++i) {
            // The terminating zero is no continuation byte, so a sequence cut off at the end of
            // the text stops here and nothing beyond it is read.
            if ((s[i] & 0xC0) != 0x80)
                break;
            code = (code << 6) | (s[i] & 0x3F);
        }
        // The bytes E9 74 announce three bytes but break off at 74, so E9 is stored by itself and
        // 74 is read next. C3 A9 is complete and gives (3 << 6) | 0x29 = 0xE9.
        if (i <= extra || (extra == 0 && c >= 0x80 && c < 0xC2) || c >= 0xF8) {
            out.push_back(c); // a stray byte stands for the Latin-1 character of its value
            ++s;
            continue;
        }
        out.push_back(code);
        s += extra + 1;
    }
    return out;
}

kyFont2d* Font2dCreate(const std::string& faceName, int height, int weight, unsigned italic)
{
    std::shared_ptr<kyglFace> face = openFace(faceName, height, weight, italic);
    if (!face)
        return nullptr;
    const GLuint base = reserveLists(faceName);
    if (base == 0)
        return nullptr;
    auto* font = new kyFont2d;
    font->listBase = base;
    font->height = face->height;
    // The font shares the face, because UnicodeFont2dPrintf and Font2dGlyphBitmaps render from it
    // long after the lists are made.
    font->face = face;
    // glBitmap reads its pixels when the list is compiled, so the unpack state matters here and
    // not when the text is drawn.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    setUnpackForBitmaps();
    for (char32_t c = 0; c < 256; ++c)
        compileBitmapGlyph(*face, c, base + c, font->widths[c]);
    glPopClientAttrib();
    return font;
}

kyFont3d* Font3dCreate(const std::string& faceName, int height, int weight, unsigned italic)
{
    std::shared_ptr<kyglFace> face = openFace(faceName, height, weight, italic);
    if (!face)
        return nullptr;
    const GLuint base = reserveLists(faceName);
    if (base == 0)
        return nullptr;
    auto* font = new kyFont3d;
    font->listBase = base;
    GLUtesselator* tess = gluNewTess();
    if (tess) {
        gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&tessBegin));
        gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&tessVertex));
        gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&tessEnd));
        // The DATA form of this callback also receives the pointer given to gluTessBeginPolygon,
        // through which tessCombine reaches its vertex storage.
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&tessCombine));
        // With the nonzero rule, overlapping contours of the same direction merge, while an inner
        // contour of the opposite direction leaves a hole.
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        gluTessNormal(tess, 0, 0, 1);
    }
    // Codes 0 to 254 are compiled, and the functions that draw with this font use the same limit
    // of 255.
    for (char32_t c = 0; c < 255; ++c)
        compileOutlineGlyph(*face, tess, c, base + c, font->metrics[c]);
    if (tess)
        gluDeleteTess(tess);
    return font;
}

std::vector<kyglGlyphBitmap> Font2dGlyphBitmaps(const kyFont2d* font)
{
    std::vector<kyglGlyphBitmap> glyphs;
    if (!font || !font->face)
        return glyphs;
    // The index is the character code. A glyph that could not be rendered leaves an empty entry,
    // so the positions stay aligned with the codes.
    glyphs.resize(256);
    for (char32_t c = 0; c < 256; ++c)
        glyphBitmap(*font->face, c, glyphs[c]);
    return glyphs;
}

void Font2dDelete(kyFont2d* font)
{
    if (!font)
        return;
    glDeleteLists(font->listBase, 256);
    delete font;
}

void Font3dDelete(kyFont3d* font)
{
    if (!font)
        return;
    glDeleteLists(font->listBase, 256);
    delete font;
}

void Font2dPuts(const kyFont2d* font, const char* text)
{
    if (!font || !text)
        return;
    callLists(font->listBase, codesBelow(kyglDecodeUtf8(text), 256));
}

void Font3dPuts(const kyFont3d* font, const char* text)
{
    if (!font || !text)
        return;
    // The glyph moves stay in the current matrix, so a second call continues behind the first
    // text; Font3dPrintf wraps them in a matrix push and pop instead.
    callLists(font->listBase, codesBelow(kyglDecodeUtf8(text), 255));
}

void Font3dPrintf(const kyFont3d* font, int alignment, kyPoint position, const char* format, ...)
{
    if (!font || !format)
        return;
    char buffer[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::u32string text = kyglDecodeUtf8(buffer);
    // A full buffer holds 4095 bytes, which is at least 1023 characters of up to four bytes each,
    // so this cut also removes a character split by the buffer's end.
    if (text.size() > 1023)
        text.resize(1023);
    const std::vector<GLushort> codes = codesBelow(text, 255);
    double width = 0;
    for (const GLushort c : codes)
        width += font->metrics[c].cellIncX * font->scale;
    glPushMatrix();
    glTranslated(position.x, position.y, position.z);
    // The width already includes the scale, so the shift has to come before glScaled. Two glyphs
    // of 0.5 at scale 2 make a width of 2, and alignment 2 moves the text back by 1.
    if (alignment == 1)
        glTranslated(-width, 0, 0);
    else if (alignment == 2)
        glTranslated(-width / 2, 0, 0);
    glScaled(font->scale, font->scale, font->scale);
    callLists(font->listBase, codes);
    glPopMatrix();
}

namespace {
// The raster move before a label is a bitmap of no pixels. It is given a byte all the same: Mesa copies the
// bitmap of a glBitmap compiled into a display list and takes a null one for a failed allocation (GL_OUT_OF_MEMORY).
const GLubyte kNoPixels = 0;
} // namespace

void Font2dPrintf(const kyFont2d* font, int flags, kyPoint position, const char* text)
{
    if (!font || !text || !*text)
        return;
    std::u32string chars = kyglDecodeUtf8(text);
    if (chars.size() > 1023)
        chars.resize(1023);
    int width = 0;
    for (const char32_t c : chars) {
        if (c > 255) {
            // One code without a list sends the whole text the other way, so that a label is drawn
            // in a single manner.
            UnicodeFont2dPrintf(font, flags, position, text);
            return;
        }
        width += font->widths[c];
    }
    // A position outside the view volume makes the raster position invalid, and the whole label is
    // then left out. The shift below moves in window pixels and is not clipped, so a label may
    // reach past the edge.
    glRasterPos3d(position.x, position.y, position.z);
    int dx = 0, dy = 0;
    kyglLabelShift(flags, font->height, width, dx, dy);
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(dx), static_cast<GLfloat>(dy), &kNoPixels);
    callLists(font->listBase, codesBelow(chars, 256));
}

void UnicodeFont2dPrintf(const kyFont2d* font, int flags, kyPoint position, const char* text)
{
    if (!text || !*text)
        return;
    // Unlike Font2dPrintf, this also works without a font and then uses the default face.
    const std::shared_ptr<kyglFace>& face = font ? font->face : defaultFace();
    if (!face)
        return;
    const std::u32string chars = kyglDecodeUtf8(text);
    // The first pass only measures, because the bitmap must have its full width before the second
    // pass draws into it.
    int textWidth = 0;
    for (const char32_t c : chars) {
        if (renderGlyph(*face, c))
            textWidth += advance(face->face->glyph);
    }
    // Rounded up to a multiple of 32 so that each row fills whole bytes: a text width of 70 gives
    // 96, or 12 bytes a row.
    const int W = (textWidth + 31) / 32 * 32;
    const int H = face->height;
    if (W == 0 || H <= 0)
        return;
    std::vector<GLubyte> bits(static_cast<size_t>(W / 8) * H, 0);
    int pen = 0;
    for (const char32_t c : chars) {
        if (!renderGlyph(*face, c))
            continue;
        const FT_GlyphSlot slot = face->face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        for (int r = 0; r < static_cast<int>(bm.rows); ++r) {
            // With a descent of 4 and a top of 12, the first row lands on 15, the highest row of a
            // 16-pixel cell. Rows outside the cell are skipped.
            const int y = face->descent + slot->bitmap_top - 1 - r; // rows from the bottom
            if (y < 0 || y >= H)
                continue;
            const unsigned char* src = bm.buffer + static_cast<long>(r) * bm.pitch;
            for (int col = 0; col < static_cast<int>(bm.width); ++col) {
                const int x = pen + slot->bitmap_left + col;
                if (x < 0 || x >= W || !(src[col / 8] & (0x80 >> (col % 8))))
                    continue;
                // Pixels are combined with OR, so glyphs that overlap do not erase each other. For
                // x = 10 this sets bit 0x20 of byte 1.
                bits[static_cast<size_t>(y) * (W / 8) + x / 8] |= static_cast<GLubyte>(0x80 >> (x % 8));
            }
        }
        pen += advance(slot);
    }
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    setUnpackForBitmaps();
    glRasterPos3d(position.x, position.y, position.z);
    int dx = 0, dy = 0;
    kyglLabelShift(flags, H, W, dx, dy);
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(dx), static_cast<GLfloat>(dy), &kNoPixels);
    glBitmap(W, H, 0, 0, 0, 0, bits.data());
    glPopClientAttrib();
}
