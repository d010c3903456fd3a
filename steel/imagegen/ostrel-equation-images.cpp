// Draws the equation and condition pictures of the steel calculation procedure from their texts, at build
// time, so that every picture the procedure names exists and shows what its name spells.
// Usage: ostrel-equation-images <equations.txt> <font file> <output folder>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/imagegen/kyPngFile.h"

namespace {

constexpr int kPixelSize = 18;
// Blank pixels on each of the four sides. Because of it, even a text without one loadable
// character gives a picture 8 pixels wide.
constexpr int kMargin = 4;

// The high bits of the lead byte give the length of the sequence, and each further byte adds six
// bits: C3 97 becomes (3 << 6) | 0x17 = 0xD7. The bound in the inner loop keeps a sequence cut off
// at the end of the text from reading past it.
std::u32string decode_utf8(const std::string& s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Black text on white.
bool write_png(const std::filesystem::path& path, int width, int height, const std::vector<unsigned char>& ink)
{
    std::string grey;
    grey.reserve(ink.size());
    // Ink runs from 0 (none) to 255 (full), while a grey PNG has 0 as black, so the values are
    // inverted.
    for (unsigned char v : ink)
        grey.push_back(static_cast<char>(255 - v));
    return WritePngFile(path, width, height, 1, grey);
}

// Works in two passes over the same characters: the first adds up the advances to size the picture
// by its widest line, the second renders into it. Both must step the pen alike, or the text no
// longer fits the width.
bool draw(FT_Face face, const std::string& text, const std::filesystem::path& path)
{
    std::vector<std::u32string> lines;
    for (std::size_t start = 0;;) {
        // " | " starts a new picture line: "a | b" is cut at 1 and goes on at 4. At the last piece
        // bar is npos, and the oversized length makes substr take the rest.
        const std::size_t bar = text.find(" | ", start);
        lines.push_back(decode_utf8(text.substr(start, bar - start)));
        if (bar == std::string::npos)
            break;
        start = bar + 3;
    }
    // FreeType gives these metrics in 1/64 pixel, hence the shift by 6.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    int width = 0;
    for (const auto& line : lines) {
        int pen = 0;
        for (char32_t cp : line) {
            if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0)
                pen += static_cast<int>(face->glyph->advance.x >> 6);
        }
        width = std::max(width, pen);
    }
    width += 2 * kMargin;
    const int height = lineHeight * static_cast<int>(lines.size()) + 2 * kMargin;
    std::vector<unsigned char> ink(static_cast<std::size_t>(width * height), 0);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        int pen = kMargin;
        const int baseline = kMargin + ascender + lineHeight * static_cast<int>(row);
        for (char32_t cp : lines[row]) {
            if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0)
                continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            for (unsigned y = 0; y < bm.rows; ++y) {
                for (unsigned x = 0; x < bm.width; ++x) {
                    const int px = pen + face->glyph->bitmap_left + static_cast<int>(x);
                    // bitmap_top counts upwards from the baseline but picture rows count
                    // downwards, so it is subtracted.
                    const int py = baseline - face->glyph->bitmap_top + static_cast<int>(y);
                    // A glyph may reach beyond its own advance, so pixels outside the picture are
                    // dropped.
                    if (px < 0 || py < 0 || px >= width || py >= height)
                        continue;
                    unsigned char& dst = ink[static_cast<std::size_t>(py * width + px)];
                    // Neighbouring glyphs can overlap; the maximum keeps the ink already there.
                    // Source rows are stepped by pitch, since they can be longer than the glyph is
                    // wide.
                    dst = std::max(dst, bm.buffer[y * static_cast<unsigned>(bm.pitch) + x]);
                }
            }
            pen += static_cast<int>(face->glyph->advance.x >> 6);
        }
    }
    return write_png(path, width, height, ink);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: ostrel-equation-images <equations.txt> <font> <output folder>\n");
        return 2;
    }
    FT_Library library;
    FT_Face face;
    // The order matters: the face needs the library and the size needs the face, and || stops at
    // the first failure.
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[2], 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
        std::fprintf(stderr, "ostrel-equation-images: cannot load the font %s\n", argv[2]);
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "ostrel-equation-images: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::filesystem::path folder = argv[3];
    std::filesystem::create_directories(folder);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // The first tab ends the file name; later tabs stay in the text.
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            std::fprintf(stderr, "ostrel-equation-images: no tab in the line \"%s\"\n", line.c_str());
            return 1;
        }
        if (!draw(face, line.substr(tab + 1), folder / line.substr(0, tab))) {
            std::fprintf(stderr, "ostrel-equation-images: cannot write %s\n", line.substr(0, tab).c_str());
            return 1;
        }
        ++count;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // A list that yields no picture counts as a failure, so an empty equations file does not pass
    // unnoticed.
    return count > 0 ? 0 : 1;
}
