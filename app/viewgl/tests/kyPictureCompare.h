// Two pictures of the model view compared as the picture tests compare them: each pixel the same, or the
// same colour within a pixel of it in both (a row of lines drawn as one may step a pixel aside), and smoothed
// pictures only off every edge of the unsmoothed one (the fringe of a line drawn twice darkens).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kyPictures {

constexpr int W = 640, H = 480;

using Picture = std::vector<unsigned char>;

inline bool same_pixel(const Picture& a, int i, const Picture& b, int j)
{
    return a[4 * i] == b[4 * j] && a[4 * i + 1] == b[4 * j + 1] && a[4 * i + 2] == b[4 * j + 2];
}

// Whether each picture has the other's colour of the pixel within a pixel of it.
inline bool shifted(const Picture& a, const Picture& b, int i)
{
    const int x = i % W, y = i / W;
    bool inA = false, inB = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u < 0 || v < 0 || u >= W || v >= H)
                continue;
            inA = inA || same_pixel(a, v * W + u, b, i);
            inB = inB || same_pixel(b, v * W + u, a, i);
        }
    return inA && inB;
}

// Whether the pixel has a neighbour of another colour: it lies on an edge of what is drawn.
inline bool on_edge(const Picture& px, int i)
{
    const int x = i % W, y = i / W;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u >= 0 && v >= 0 && u < W && v < H && !same_pixel(px, i, px, v * W + u))
                return true;
        }
    return false;
}

// DUMP_PICTURES names a folder to write both pictures of every comparison to.
inline void dump(const Picture& reference, const Picture& other)
{
    const char* folder = std::getenv("DUMP_PICTURES");
    if (!folder)
        return;
    static int n = 0;
    for (int k = 0; k < 2; ++k) {
        FILE* f = std::fopen((std::string(folder) + "/" + std::to_string(n) + (k ? "b" : "a") + ".ppm").c_str(), "wb");
        if (!f)
            return;
        std::fprintf(f, "P6 %d %d 255\n", W, H);
        const auto& px = k ? other : reference;
        for (int y = H - 1; y >= 0; --y)
            for (int x = 0; x < W; ++x)
                std::fwrite(&px[4 * (y * W + x)], 1, 3, f);
        std::fclose(f);
    }
    ++n;
}

struct Difference {
    int drawn = 0;           // pixels of the reference not of its background
    int differing = 0;       // unsmoothed, neither the same nor shifted
    int smoothDiffering = 0; // smoothed, off the unsmoothed reference's edges
};

inline Difference compare(const Picture& reference, const Picture& other, const Picture& smoothReference,
                          const Picture& smoothOther)
{
    dump(reference, other);
    dump(smoothReference, smoothOther);
    Difference d;
    for (int i = 0; i < W * H; ++i) {
        d.drawn += same_pixel(reference, i, reference, 0) ? 0 : 1;
        d.differing += same_pixel(reference, i, other, i) || shifted(reference, other, i) ? 0 : 1;
        d.smoothDiffering += same_pixel(smoothReference, i, smoothOther, i) || on_edge(reference, i) ? 0 : 1;
    }
    return d;
}

} // namespace kyPictures
