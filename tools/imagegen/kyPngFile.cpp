/*
 * Builds a whole PNG in memory and puts it on disk in one step. The rows are gathered with their
 * filter bytes, deflated by zlib, and wrapped in the header, data and end chunks, each framed by
 * chunk(). Only then is the temporary file written and renamed.
 */
#include "tools/imagegen/kyPngFile.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>

namespace {

// PNG stores its integers with the high byte first: 258 becomes the bytes 0, 0, 1, 2.
void put_u32(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void chunk(std::string& png, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum below covers the four type letters as
    // well.
    put_u32(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put_u32(png, static_cast<std::uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

} // namespace

bool WritePngFile(const std::filesystem::path& path, int width, int height, int channels, const std::string& pixels)
{
    const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * (row + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0'); // no filter
        raw.append(pixels, static_cast<std::size_t>(y) * row, row);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    // compress2 has set size to the bytes it really used; the rest of the worst-case buffer must
    // not reach the file.
    packed.resize(size);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    // depth 8, grey or RGB, deflate, no filter, no interlace
    header += std::string{'\x08', channels == 3 ? '\x02' : '\x00', '\x00', '\x00', '\x00'};
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream os(temp, std::ios::binary | std::ios::trunc);
        // The flush brings a late write error to light before the rename, and the block closes the
        // stream first.
        if (!(os << png) || !os.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}
