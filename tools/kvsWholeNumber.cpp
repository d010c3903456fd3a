#include "tools/kvsWholeNumber.h"

#include <charconv>
#include <cmath>

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text without the blanks around it and without one leading '+', which from_chars does not take.
std::string_view number_part(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // "+-1" and "++1" are not numbers.
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return std::string_view();
    }
    return text;
}

} // namespace

std::optional<double> read_whole_real(std::string_view text)
{
    const std::string_view t = number_part(text);
    if (t.empty())
        return std::nullopt;
    // from_chars never looks at the locale and, in the general format, takes no hexadecimal.
    double value = 0.0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> read_whole_integer(std::string_view text, long long low, long long high)
{
    const std::string_view t = number_part(text);
    if (t.empty())
        return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, 10);
    if (ec != std::errc() || end != t.data() + t.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<int> read_whole_int(std::string_view text)
{
    const auto value = read_whole_integer(text, INT_MIN, INT_MAX);
    if (!value)
        return std::nullopt;
    return static_cast<int>(*value);
}
