/*
 * Turns short typed texts into points, node numbers, value lists and fields, and makes
 * length-limited copies. The cutting helpers return views into the text they are given, and
 * strings are copied only when stored in the result. The functions report trouble differently: the
 * point and node readers return false, while the numeric ParseList throws and returns 0 only for
 * empty text. They also differ in what they do to the result: the numeric ParseList replaces its
 * contents, while the node reader, the string overloads of ParseList and split append.
 */
#include "tools/kvsListText.h"

#include <climits>
#include <cmath>
#include <locale.h>
#include <stdlib.h>

#include "tools/kvsText.h"
#include "tools/kvsWholeNumber.h"
#include "tools/kyException.h"

namespace {

// Listed by hand because isspace depends on the locale and is undefined for negative char values,
// which bytes of UTF-8 text can be.
bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// strtod in the "C" locale whatever the desktop's locale: the decimal point is always '.'.
double text_to_double(std::string_view text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const std::string copy(text); // strtod wants a terminated text
    // Trailing text is ignored and text without a number gives 0: "2.5x" reads as 2.5, "abc" as 0.
    // An overflow gives infinity, which the callers catch with isfinite.
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

// atoi that saturates instead of overflowing.
int text_to_int(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps value small enough for the next multiplication, however
        // many digits follow. The limit is one above INT_MAX so that -2147483648 can still be read
        // exactly.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        return static_cast<int>(-value < INT_MIN ? INT_MIN : -value);
    }
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && is_blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && is_blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Cuts at every occurrence of delimiter: n delimiters give n + 1 fields.
std::vector<std::string_view> cut_at(std::string_view text, char delimiter)
{
    // The views stay valid only as long as the text behind them. "a,,b" gives "a", "" and "b"; an
    // empty text gives one empty field.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = text.find(delimiter, start);
        if (pos == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

// Bytes of the UTF-8 character starting at s[i]; a stray byte counts as one character.
std::size_t char_length(std::string_view s, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte tell the length: 0xC3 & 0xE0 is 0xC0, hence 2 bytes. The
    // result is at least 1, so loops that step by it move forward.
    const std::size_t n = lead < 0x80             ? 1
                          : (lead & 0xE0) == 0xC0 ? 2
                          : (lead & 0xF0) == 0xE0 ? 3
                          : (lead & 0xF8) == 0xF0 ? 4
                                                  : 1;
    if (i + n > s.size()) {
        return 1;
    }
    // Each further byte must have the form 10xxxxxx. A broken sequence counts as one byte, so that
    // it does not swallow a delimiter after it.
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return n;
}

// The item named in an error message, short enough for a message box.
std::string quoted_item(std::string_view item)
{
    return "\"" + cut_text(item, 40) + "\"";
}

} // namespace

bool read_xyz_from_string(double& x, double& y, double& z, const std::string& text, kyPoint base)
{
    // Cleared first, so a refused text leaves zeros and not the caller's old coordinates.
    x = y = z = 0.0;
    if (text.empty() || text.find_first_not_of("0123456789eE.,@<-+") != std::string::npos) {
        return false;
    }
    std::string_view s = text;
    const bool relative = s.front() == '@';
    if (relative) {
        s.remove_prefix(1);
    }

    const std::size_t lt = s.find('<');
    if (lt != std::string_view::npos) {
        // Polar form, "10<90" being 10 units at 90 degrees. Text without a distance reads as 0 and
        // is refused like a typed zero. z stays 0 here.
        const double r = text_to_double(s.substr(0, lt));
        const std::string_view angleText = s.substr(lt + 1);
        if (angleText.empty() || r == 0.0) {
            return false;
        }
        // The rounded pi is what typed polar points have always used.
        const double a = text_to_double(angleText) * 3.141592654 / 180;
        x = r * std::cos(a);
        y = r * std::sin(a);
    } else {
        // A comma in first or last place separates nothing; a third comma ends z.
        std::size_t c1 = std::string_view::npos;
        std::size_t c2 = std::string_view::npos;
        // "1,2,3" has its commas at 1 and 3, giving x = 1, y = 2, z = 3; "1,2" leaves z at 0.
        // Writing i + 1 < size, not i < size - 1, matters for a lone "@", where s is empty and the
        // subtraction would wrap.
        for (std::size_t i = 1; i + 1 < s.size(); ++i) {
            if (s[i] != ',') {
                continue;
            }
            if (c1 == std::string_view::npos) {
                c1 = i;
            } else {
                c2 = i;
                break;
            }
        }
        if (c1 == std::string_view::npos) {
            return false;
        }
        x = text_to_double(s.substr(0, c1));
        if (c2 != std::string_view::npos) {
            y = text_to_double(s.substr(c1 + 1, c2 - c1 - 1));
            z = text_to_double(s.substr(c2 + 1));
        } else {
            y = text_to_double(s.substr(c1 + 1));
        }
    }

    // The offset applies to all three axes: "@1,2" from base (10, 20, 5) gives (11, 22, 5).
    if (relative) {
        x += base.x;
        y += base.y;
        z += base.z;
    }
    // Tested after the base is added, so it catches both an overflowing number such as "1e999" and
    // a sum that overflows.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        x = y = z = 0.0;
        return false;
    }
    return true;
}

bool read_nodes_from_string(std::vector<int>& nodes, const std::string& text)
{
    if (text.find_first_not_of("0123456789,") != std::string::npos) {
        return false;
    }
    std::vector<std::string_view> items;
    std::size_t start = 0;
    // A comma in first or last place does not cut but stays in its item: "1,2," gives "1" and
    // "2,".
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == ',') {
            items.push_back(std::string_view(text).substr(start, i - start));
            start = i + 1;
        }
    }
    items.push_back(std::string_view(text).substr(start));
    // Every item a node number, or nothing: an empty item or one past the int range names no node.
    std::vector<int> read;
    for (const std::string_view item : items) {
        const auto number = read_whole_int(item);
        if (!number) {
            return false;
        }
        read.push_back(*number);
    }
    // Appended only once all items have been read, so a refused text leaves nodes unchanged.
    nodes.insert(nodes.end(), read.begin(), read.end());
    return true;
}

int ParseList(std::vector<double>& values, const std::string& text)
{
    values.clear();
    if (text.empty()) {
        return 0;
    }
    for (const std::string_view item : cut_at(text, ',')) {
        const std::size_t at = item.find('@');
        const std::string_view countText = at == std::string_view::npos ? std::string_view() : item.substr(0, at);
        const std::string_view valueText = at == std::string_view::npos ? item : item.substr(at + 1);
        const int count = text_to_int(countText);
        // A missing, zero or negative count still gives the value once, so "0@4" adds a single 4.
        const std::size_t repeat = count >= 1 ? static_cast<std::size_t>(count) : 1;
        const double value = text_to_double(valueText);
        if (!std::isfinite(value)) {
            // The values read so far are dropped before throwing, so a caller that catches finds
            // an empty list, not half of one.
            values.clear();
            throw kyException(kyFormat("The list item %s is not a finite number.", quoted_item(item).c_str()));
        }
        // Tested before the insertion, so a huge count allocates nothing. The subtraction cannot
        // wrap, because this same test keeps the size within the limit.
        if (repeat > kMaxListValues - values.size()) {
            values.clear();
            throw kyException(kyFormat("The list item %s gives too many values (at most %zu in one list).",
                                       quoted_item(item).c_str(), kMaxListValues));
        }
        values.insert(values.end(), repeat, value);
    }
    return 1;
}

int ParseList(std::vector<std::string>& counts, std::vector<std::string>& values, const std::string& text)
{
    if (text.empty()) {
        return 0;
    }
    for (const std::string_view item : cut_at(text, ',')) {
        const std::size_t at = item.find('@');
        if (at == std::string_view::npos) {
            // An empty count is stored for an item without '@', so that counts and values grow
            // together and equal positions belong to one item.
            counts.emplace_back();
            values.emplace_back(item);
        } else {
            counts.emplace_back(item.substr(0, at));
            values.emplace_back(item.substr(at + 1));
        }
    }
    return 1;
}

int ParseList(std::vector<std::string>& items, const std::string& text)
{
    if (text.empty()) {
        return 0;
    }
    for (const std::string_view item : cut_at(text, ',')) {
        // An empty item between two commas is kept as an empty string, so later items keep their
        // positions.
        items.emplace_back(trim(item));
    }
    return 1;
}

void split(std::vector<std::string>& items, const std::string& text)
{
    // Unlike ParseList, an empty text adds one empty item here.
    for (const std::string_view field : cut_at(text, ',')) {
        items.emplace_back(field);
    }
}

void split(std::vector<std::string>& items, std::string text, char delimiter, bool skipEmpty)
{
    // The views point into the by-value copy, so growing items cannot disturb them even if the
    // caller passed one of its elements as text.
    for (const std::string_view field : cut_at(text, delimiter)) {
        if (!skipEmpty || !field.empty()) {
            items.emplace_back(field);
        }
    }
}

void split(std::vector<std::string>& items, const std::string& text, const std::string& delimiters)
{
    // Delimiters are whole characters: a byte shared with another character must not cut it.
    std::vector<std::string_view> delims;
    for (std::size_t i = 0; i < delimiters.size();) {
        const std::size_t n = char_length(delimiters, i);
        delims.push_back(std::string_view(delimiters).substr(i, n));
        i += n;
    }
    const std::string_view s = text;
    // Gives the byte length of the delimiter at i, or 0 when there is none. With no delimiters at
    // all the whole text becomes one item.
    auto delimiterAt = [&](std::size_t i) -> std::size_t {
        for (const std::string_view d : delims) {
            if (s.substr(i).starts_with(d)) {
                return d.size();
            }
        }
        return 0;
    };

    std::size_t i = 0;
    while (i < s.size()) {
        // Skips a whole run of delimiters, so no empty items arise: "a;;b;" cut at ";" gives "a"
        // and "b".
        while (i < s.size()) {
            const std::size_t n = delimiterAt(i);
            if (n == 0) {
                break;
            }
            i += n;
        }
        const std::size_t start = i;
        while (i < s.size() && delimiterAt(i) == 0) {
            i += char_length(s, i);
        }
        if (i > start) {
            items.emplace_back(s.substr(start, i - start));
        }
    }
}

void safe_strncpy(std::string& dst, std::string_view src, std::size_t count)
{
    dst = cut_text(src, count);
}

void safe_strncpy(char16_t* dst, const char16_t* src, std::size_t count)
{
    std::size_t n = 0;
    // With count 4, "ab" becomes a, b, 0, 0, while "abcdef" becomes abcd with a terminator in
    // dst[4]. dst therefore needs room for count + 1 units.
    while (n < count && src[n] != 0) {
        dst[n] = src[n];
        ++n;
    }
    const bool full = n == count;
    if (full && src[n] != 0 && n > 0 && dst[n - 1] >= 0xD800 && dst[n - 1] <= 0xDBFF) {
        --n; // a high surrogate without its partner would become a replacement character
    }
    // Starts at the reduced n, so the slot of a dropped surrogate is cleared too.
    for (std::size_t k = n; k < count; ++k) {
        dst[k] = 0;
    }
    if (full) {
        dst[count] = 0;
    }
}
