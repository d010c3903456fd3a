// The labels of the display lists, drawn as textured quads from one texture of the font's glyphs instead of
// one bitmap per character: a software renderer draws each label's bitmaps as a quad of its whole bitmap cache
// and uploads the cache for every label, which is most of a frame on a model with thousands of labels. The
// quads land on the pixels the bitmaps would: the label point is projected as OpenGL places the raster
// position, and each glyph is drawn at the floor of the moved position less its origin, at the point's depth.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/kyPoint.h"

struct kyFont2d;

class kyGLLabels {
public:
    // What a label had of the list's state when it was compiled: -1 what the list inherits, else off (0) or
    // on (1).
    struct State {
        int depthTest = -1;
        bool colorKnown = false;
        std::array<float, 4> color{};
    };

    // Keeps a label of the list of the slot; false when the text needs more than the font's 256 codes.
    bool Add(int slot, const kyFont2d* font, int flags, const kyPoint& p, const std::string& text, const State& s);
    void Clear(int slot) { m_Labels.erase(slot); }
    bool Has(int slot) const { return m_Labels.count(slot) != 0; }
    // Draws the labels of the slot after its list was called: the colour and depth test inherited are those
    // before the call; everything is left as the list left it.
    void Draw(int slot, const kyFont2d* font, const std::array<float, 4>& colorBefore, bool depthBefore);
    // Frees the glyph texture; the context that made it must be current.
    void Release();

private:
    struct Label {
        kyPoint p;
        int dx = 0, dy = 0;
        std::vector<unsigned char> codes;
        State state;
    };
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0; // in the texture
        float xorig = 0, yorig = 0;
        int advance = 0;
    };
    bool MakeTexture(const kyFont2d* font);

    std::map<int, std::vector<Label>> m_Labels;
    unsigned m_nTexture = 0;
    const kyFont2d* m_pTextureFont = nullptr;
    int m_nTextureW = 0, m_nTextureH = 0;
    std::array<Glyph, 256> m_Glyphs{};
    // Scratch arrays of one draw, kept to spare the allocations.
    std::vector<float> m_Xyz, m_Tex, m_Rgba;
};
