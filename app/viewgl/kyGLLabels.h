// The labels of the display lists, drawn as textured quads instead of one bitmap per character: a software
// renderer draws each bitmap as a quad of its whole bitmap cache and uploads the cache for every label,
// which is most of a frame on a model with thousands of labels. Each distinct text is composed once into a
// texture of label images and drawn as one quad on the pixels its bitmaps would cover: the label point is
// projected as OpenGL places the raster position, the image goes at the floor of the moved position, at the
// point's depth. Texts that do not fit the texture are drawn glyph by glyph from a texture of the font.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/kyPoint.h"

struct kyFont2d;
struct kyglGlyphBitmap;

class kyGLLabels {
public:
    // What a label had of the list's state when it was compiled: the depth test -1 as the list inherits it,
    // else off (0) or on (1); the colour, unless the list inherits it.
    struct State {
        int depthTest = -1;
        bool colorKnown = false;
        std::array<float, 4> color{};
    };

    // Keeps a label of the list of the slot; false when the text needs more than the font's 256 codes.
    bool Add(int slot, const kyFont2d* font, int flags, const kyPoint& p, const std::string& text, const State& s);
    // The texture stays full unless the slot's labels go; they go even when it is not full.
    void Clear(int slot)
    {
        if (m_Labels.erase(slot) != 0)
            m_bFull = false;
    }
    void ClearAll()
    {
        m_Labels.clear();
        m_bFull = false;
    }
    bool Has(int slot) const { return m_Labels.count(slot) != 0; }
    // Draws the labels of the slot after its list was called: the colour and depth test inherited are those
    // before the call; everything is left as the list left it.
    void Draw(int slot, const kyFont2d* font, const std::array<float, 4>& colorBefore, bool depthBefore);
    // Frees the textures; the context that made them must be current.
    void Release();

private:
    struct Label {
        kyPoint p;
        int dx = 0, dy = 0;
        std::vector<unsigned char> codes;
        State state;
        int image = -1; // in m_Images, -1 glyph by glyph
    };
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0; // in the glyph texture
        int xorig = 0, yorig = 0;
        int advance = 0;
    };
    // An image of a whole text: its place in the image texture and the offset of its lower left from the
    // floor of the raster position.
    struct Image {
        int x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0;
    };
    bool UseFont(const kyFont2d* font);
    int ImageOf(const std::vector<unsigned char>& codes);
    int Compose(const std::vector<unsigned char>& codes);
    bool MakeTextures();
    void Quad(float x0, float y0, float z, int w, int h, float s0, float t0, float sw, float th,
              const std::array<float, 4>& c);

    std::map<int, std::vector<Label>> m_Labels;
    const kyFont2d* m_pFont = nullptr;
    std::vector<kyglGlyphBitmap> m_Bitmaps;
    std::array<Glyph, 256> m_Glyphs{};
    // The glyph texture.
    unsigned m_nGlyphTexture = 0;
    int m_nGlyphW = 0, m_nGlyphH = 0;
    std::vector<unsigned char> m_GlyphTexels;
    // The image texture: shelves of one height, filled left to right; the height grows by doubling.
    unsigned m_nImageTexture = 0;
    int m_nImageW = 0, m_nImageH = 0, m_nMaxSize = 0;
    int m_nShelfX = 0, m_nShelfY = 0, m_nShelfH = 0;
    std::vector<unsigned char> m_ImageTexels;
    std::vector<Image> m_Images;
    std::map<std::vector<unsigned char>, int> m_ImageOfText;
    bool m_bImagesChanged = false;
    // Made again and still full: new texts go glyph by glyph until labels are dropped.
    bool m_bFull = false;
    // Scratch arrays of one draw, kept to spare the allocations.
    std::vector<float> m_Xyz, m_Tex, m_Rgba;
};
