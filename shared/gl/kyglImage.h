// A plain 32-bit picture: rows from the top, pixels blue, green, red and an unused byte.
#pragma once

#include <string>
#include <vector>

struct kyImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // width * height * 4

    bool IsNull() const { return pixels.empty(); }
    void Destroy()
    {
        width = height = 0;
        pixels.clear();
    }
    unsigned char* Pixel(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const unsigned char* Pixel(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// The picture as a JPG file's bytes (quality 1-100); false with the reason when it cannot be encoded.
bool kyEncodeJpeg(const kyImage& image, int quality, std::vector<unsigned char>& jpeg, std::string& error);
