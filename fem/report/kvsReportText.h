// Pieces of the report's lines shared by its sections.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "tools/kvsText.h"

namespace kvsReport {

inline constexpr const char* kShade = "#EAEAEA";

// Padded by code points, so that accented labels keep the columns of a "pre" block straight.
inline std::string pad(std::string_view text, std::size_t width, bool left)
{
    const std::size_t n = utf8_length(text);
    if (n >= width)
        return std::string(text);
    const std::string blanks(width - n, ' ');
    return left ? std::string(text) + blanks : blanks + std::string(text);
}

// A model text in a fixed-width field of a "pre" block, right-aligned unless left.
inline std::string field(std::string_view text, std::size_t width, bool left = false)
{
    return kvsHtmlEscape(pad(text, width, left));
}

inline std::string esc(std::string_view text)
{
    return kvsHtmlEscape(text);
}

// The row format of a template: "%%" gives "%", each "%c" the next letter (only 'f' or 'e' are passed).
inline std::string row_format(const char* tmpl, std::initializer_list<char> letters)
{
    std::string out;
    auto next = letters.begin();
    for (const char* p = tmpl; *p; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else if (p[0] == '%' && p[1] == 'c') {
            out += next != letters.end() ? *next++ : 'f';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The columns of nodal displacements and mode shapes.
inline constexpr const char* kDisplacementNames[7] = {"Node", "Dx", "Dy", "Dz", "Dox", "Doy", "Doz"};
inline constexpr const char* kDisplacementHeader =
    "    Node           Dx           Dy           Dz          Dox          Doy          Doz";

inline bool selected(int status)
{
    return (status & 1) != 0;
}

inline const char* dof_name(int dof)
{
    static const char* const names[] = {"X", "Y", "Z", "OX", "OY", "OZ"};
    return dof >= 0 && dof < 6 ? names[dof] : "?";
}

inline const char* yesNo(int flag)
{
    return flag ? "Yes" : "No";
}

} // namespace kvsReport
