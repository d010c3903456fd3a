/*
 * Converts, measures, cuts and compares text held as UTF-8. utf8_sequence decides what counts as a
 * character for the counting, cutting, comparing and UTF-16 code; where it returns 0 they step one
 * byte, so malformed input cannot stall a loop. Words read from a stream pass through
 * read_text_token to token_text, which limits the bytes, converts to UTF-8 and then limits the
 * characters. Formatting and HTML escaping stand apart from this path.
 */
#include "tools/kvsText.h"

#include <cstdarg>
#include <cstdio>
#include <istream>
#include <locale>
#include <ostream>
#include <vector>

std::string kyFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // The measuring call uses up its argument list, so it gets a copy and args stays fresh for the
    // writing call.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // One byte more for the terminator vsnprintf writes, dropped again below. A formatting
        // error gives a negative n and thus an empty string.
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    return out;
}

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t utf8_sequence(std::string_view s, std::size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
        return 1;
    std::size_t len;
    char32_t cp;
    // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards only values above U+10FFFF,
    // so they are refused along with stray continuation bytes.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values above U+10FFFF are not UTF-8.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Checks nothing itself: len must be the nonzero result of utf8_sequence at the same i, or it
// reads past the end or yields a wrong character.
char32_t decode_at(std::string_view s, std::size_t i, std::size_t len)
{
    const auto c = static_cast<unsigned char>(s[i]);
    if (len == 1)
        return c;
    char32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

// Does not refuse surrogates, so callers must replace them first, as utf16_to_utf8 does. U+00E9
// becomes C3 A9: 0xE9 >> 6 is 3 and its low six bits are 0x29.
void append_utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1252 0x80-0x9F; 0 where the code page leaves the byte undefined.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Folds ASCII and the Latin-1 capitals, whose small letters lie 32 higher. 0xD7 is the
// multiplication sign and has no small form. Other scripts stay as they are, so their case still
// counts.
char32_t fold_case(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    return c;
}

} // namespace

bool is_valid_utf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = utf8_sequence(s, i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

std::size_t utf8_length(std::string_view s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) {
        const std::size_t len = utf8_sequence(s, i);
        i += len ? len : 1;
    }
    return n;
}

std::string cut_text(std::string_view s, std::size_t maxChars)
{
    std::size_t i = 0;
    for (std::size_t n = 0; i < s.size() && n < maxChars; ++n) {
        const std::size_t len = utf8_sequence(s, i);
        // The cut falls between whole sequences: "aéb" cut to 2 characters keeps 3 bytes.
        i += len ? len : 1;
    }
    return std::string(s.substr(0, i));
}

std::string cp1252_to_utf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Outside 0x80-0x9F a byte's value already is its code point; the table covers just that
        // gap.
        char32_t cp = c;
        if (c >= 0x80 && c <= 0x9F)
            cp = kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : 0xFFFD;
        append_utf8(out, cp);
    }
    return out;
}

std::string file_text_to_utf8(std::string_view s)
{
    // The whole text decides: a single malformed byte sends all of it through the code page. A
    // lone E9 is not UTF-8 and comes out as C3 A9, while C3 A9 is kept.
    return is_valid_utf8(s) ? std::string(s) : cp1252_to_utf8(s);
}

std::u16string utf8_to_utf16(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = utf8_sequence(s, i);
        char32_t cp = 0xFFFD;
        if (len) {
            cp = decode_at(s, i, len);
            i += len;
        } else {
            ++i;
        }
        if (cp >= 0x10000) {
            // Splits the 20 bits left into two surrogates: U+1F600 leaves 0xF600, giving D83D and
            // DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // The bound on i + 1 comes before the read of the second half. D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600; a half without its partner becomes U+FFFD below.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        append_utf8(out, cp);
    }
    return out;
}

std::istream& read_text_token(std::istream& is, std::string& out, std::size_t maxChars)
{
    std::istream::sentry ok(is); // skips leading white space
    if (!ok)
        return is;
    std::string token;
    std::streambuf* sb = is.rdbuf();
    for (;;) {
        // Looks without taking, so the white space that ends the word stays in the stream for the
        // next read.
        const int c = sb->sgetc();
        if (c == std::char_traits<char>::eof()) {
            is.setstate(std::ios::eofbit);
            break;
        }
        if (std::isspace(static_cast<char>(c), is.getloc()))
            break;
        // Bytes beyond the limit are still taken from the stream, only not stored; otherwise the
        // rest of a long word would be read as the next one.
        if (token.size() < kTokenBytes)
            token += static_cast<char>(c);
        sb->sbumpc();
    }
    // Possible when the stream does not skip white space and the next character is one. out keeps
    // its old value on failure.
    if (token.empty()) {
        is.setstate(std::ios::failbit);
        return is;
    }
    out = token_text(token, maxChars);
    return is;
}

std::string token_text(std::string_view word, std::size_t maxChars)
{
    std::string token(word.substr(0, kTokenBytes));
    // A cut at kTokenBytes may split a UTF-8 sequence; drop the broken tail before converting.
    if (token.size() == kTokenBytes && !is_valid_utf8(token)) {
        // A sequence has at most four bytes, so dropping a few from the end is enough to mend a
        // cut. If that does not make the text valid, the token is left whole and converted from
        // the code page.
        std::size_t keep = token.size();
        while (keep > 0 && keep > token.size() - 4 && !is_valid_utf8(std::string_view(token).substr(0, keep)))
            --keep;
        if (is_valid_utf8(std::string_view(token).substr(0, keep)))
            token.resize(keep);
    }
    // Cut last, because maxChars counts characters and the conversion can change the number of
    // bytes.
    return cut_text(file_text_to_utf8(token), maxChars);
}

std::ostream& write_text_token(std::ostream& os, const std::string& text)
{
    return os << text;
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        std::size_t la = utf8_sequence(a, i), lb = utf8_sequence(b, j);
        // A malformed byte is compared by its own value, so a lone E9 equals a proper é. "Éa"
        // against "éB" matches at first, then a comes before b and the result is -1.
        const char32_t ca = fold_case(la ? decode_at(a, i, la) : static_cast<unsigned char>(a[i]));
        const char32_t cb = fold_case(lb ? decode_at(b, j, lb) : static_cast<unsigned char>(b[j]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        i += la ? la : 1;
        j += lb ? lb : 1;
    }
    // One text is the beginning of the other; the shorter sorts first.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return CompareNoCase(a, b) == 0;
}

std::string kvsHtmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        // Written as references because HTML would otherwise fold line breaks and tabs into spaces
        // in ordinary text.
        case '\n':
            out += "&#10;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            // Other control characters are dropped. The cast matters where char is signed: without
            // it the bytes of UTF-8 sequences would be negative and vanish too.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\r')
                out += c;
        }
    }
    return out;
}
