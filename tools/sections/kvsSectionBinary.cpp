/*
 * Turns doubles and text into bytes and back, and provides the number conversions and temporary
 * files that the table code builds on.
 */
#include "tools/sections/kvsSectionBinary.h"

#include <bit>
#include <charconv>
#include <fstream>
#include <locale.h>
#include <stdlib.h>
#include <unistd.h>

#include "tools/kvsText.h"

namespace kvsSectionBinary {

void put_f64(std::string& out, double v)
{
    // Works on the bit pattern, lowest byte first, so the machine's own byte order does not
    // matter: 1.0 gives six zero bytes, then F0 and 3F.
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

double get_f64(const unsigned char* p)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    return std::bit_cast<double>(bits);
}

// The field must have at least one unit, because units - 1 would wrap around for zero.
void put_utf16(std::string& out, std::string_view utf8, std::size_t units)
{
    std::u16string text = utf8_to_utf16(utf8);
    if (text.size() > units - 1) {
        std::size_t keep = units - 1;
        // A high surrogate in the last kept place would lose its partner to the cut, so it is
        // dropped too.
        if (keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF)
            --keep;
        text.resize(keep);
    }
    text.resize(units, u'\0');
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
}

std::string get_utf16(const unsigned char* p, std::size_t units)
{
    std::u16string text;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t c = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
        if (c == 0)
            break;
        text.push_back(c);
    }
    return utf16_to_utf8(text);
}

std::size_t utf16_units(std::string_view utf8)
{
    return utf8_to_utf16(utf8).size();
}

double c_atof(std::string_view text)
{
    // Made once and kept for the life of the program. A user locale with a decimal comma would
    // otherwise read 1.5 as 1.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // strtod_l needs a closing zero, which a string_view does not promise.
    const std::string copy(text);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

std::string format_g(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

std::filesystem::path write_temporary(const std::filesystem::path& target,
                                      const std::function<bool(std::ostream&)>& body)
{
    // The name begins with a dot and lies in the target's folder, so that the caller can rename it
    // over the target.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    ::close(fd);
    const std::filesystem::path temp = pattern;
    bool ok = false;
    {
        std::ofstream os(temp, std::ios::binary | std::ios::trunc);
        os.imbue(std::locale::classic());
        ok = os.is_open() && body(os);
        // Written data may still sit in the buffer; flushing and closing before the verdict lets a
        // full disk count as a failure.
        os.flush();
        ok = ok && os.good();
        os.close();
        ok = ok && !os.fail();
    }
    std::error_code ec;
    if (!ok) {
        std::filesystem::remove(temp, ec);
        return {};
    }
    // mkstemp makes the file private; a table is as readable as any other data file.
    std::filesystem::permissions(temp,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 ec);
    return temp;
}

} // namespace kvsSectionBinary
