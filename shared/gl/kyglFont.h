// Display-list fonts: bitmap fonts for labels at 3-D points and outline fonts drawn as polygons. Faces are
// matched by name through fontconfig and rendered by FreeType when the font is made; the lists belong to
// the context that was current then, which must still be current when the font is deleted.
#pragma once

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/kyPoint.h"

struct kyglFace; // the FreeType face, kept for texts beyond code 255

struct kyFont2d {
    GLuint listBase = 0; // list base + c draws code c (0-255) and advances by its width
    int widths[256] = {};
    int height = 0; // cell height in pixels
    std::shared_ptr<kyglFace> face;
};

struct kyGlyphMetrics {
    float blackBoxX = 0, blackBoxY = 0; // in em units
    float originX = 0, originY = 0;
    float cellIncX = 0, cellIncY = 0;
};

struct kyFont3d {
    GLuint listBase = 0; // lists 0-254 draw the outline of the code in em units and advance
    double scale = 1.0;  // em units to drawing units, set by the caller
    kyGlyphMetrics metrics[256];
};

// Weight as in the desktop's font settings (0 or 400 normal, 700 bold). Null when no display list can be
// reserved or the face cannot be loaded (the host is told).
kyFont2d* Font2dCreate(const std::string& faceName, int height, int weight, unsigned italic);
kyFont3d* Font3dCreate(const std::string& faceName, int height, int weight, unsigned italic);
void Font2dDelete(kyFont2d* font);
void Font3dDelete(kyFont3d* font);

// UTF-8 text at the raster position (bitmap) or the model-view origin (outline); codes beyond the font's
// lists are left out.
void Font2dPuts(const kyFont2d* font, const char* text);
void Font3dPuts(const kyFont3d* font, const char* text);
// Alignment 1 ends the text at the position, 2 centres it, anything else starts it there.
void Font3dPrintf(const kyFont3d* font, int alignment, kyPoint position, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// A label at a 3-D point; flags pick the horizontal and vertical placement (kyglLabelShift). At most 1023
// characters; a text with a character beyond 255 among them goes whole to UnicodeFont2dPrintf.
void Font2dPrintf(const kyFont2d* font, int flags, kyPoint position, const char* text);
// Any text, rendered by FreeType on every call; a null font uses the default sans face.
void UnicodeFont2dPrintf(const kyFont2d* font, int flags, kyPoint position, const char* text);

// One character of a bitmap font as its list draws it: rows from the bottom, (width + 7) / 8 bytes each, the
// high bit leftmost; drawn with its lower left at the raster position less the origin, then the position
// moves by the advance.
struct kyglGlyphBitmap {
    int width = 0, rows = 0;
    float xorig = 0.0f, yorig = 0.0f;
    int advance = 0;
    std::vector<unsigned char> bits;
};
// The 256 characters of the font's lists; empty for a null font.
std::vector<kyglGlyphBitmap> Font2dGlyphBitmaps(const kyFont2d* font);

// "symbol" in any letter case asks for the symbol character map.
bool kyglIsSymbolFace(const std::string& faceName);
// Code points of UTF-8 text; a malformed byte stands for itself.
std::u32string kyglDecodeUtf8(const char* text);
