// Text helpers shared by every library: UTF-8 text, bounded tokens of record lines,
// printf-style formatting and case-insensitive comparison of names.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

// Capacities of the text fields of records, in characters (code points), without the terminator.
inline constexpr std::size_t kLabelChars = 127;    // labels, section prefixes, load case types
inline constexpr std::size_t kFlagChars = 6;       // dof flag texts such as "111111"
inline constexpr std::size_t kClassChars = 1;      // member concrete class "C" / "B"
inline constexpr std::size_t kMessageChars = 2559; // exception messages
inline constexpr std::size_t kTokenBytes = 5120;   // longest token a record line reader keeps

// printf-style formatting into a std::string ("error finding %s %ld" and the like).
std::string kyFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

bool is_valid_utf8(std::string_view s);
// Number of code points of valid UTF-8 text.
std::size_t utf8_length(std::string_view s);
// At most maxChars code points of s; never splits a multi-byte sequence.
std::string cut_text(std::string_view s, std::size_t maxChars);
// Windows-1252 bytes as UTF-8.
std::string cp1252_to_utf8(std::string_view s);
// Text read from a file: valid UTF-8 stays as it is, anything else is taken as Windows-1252.
std::string file_text_to_utf8(std::string_view s);

// UTF-16 for the binary files; invalid input becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view s);
std::string utf16_to_utf8(std::u16string_view s);

// One blank-delimited token of a record line. At most kTokenBytes bytes are kept (the rest of an
// over-long token is skipped), the bytes are made UTF-8 (file_text_to_utf8) and cut to maxChars.
// Fails the stream like operator>> when no token is left.
std::istream& read_text_token(std::istream& is, std::string& out, std::size_t maxChars);
// What read_text_token keeps of a whole word.
std::string token_text(std::string_view word, std::size_t maxChars);
// Writes a text field of a record line as it stands.
std::ostream& write_text_token(std::ostream& os, const std::string& text);

// Text of a model inside HTML or XML, as element content or a double-quoted attribute. Line breaks and
// tabs become character references and other control characters, which XML 1.0 forbids, are dropped.
std::string kvsHtmlEscape(std::string_view text);

// Case-insensitive comparison of names: <0, 0, >0. Folds ASCII and Latin-1 letters.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);

// Ordering of every map keyed by a name.
struct CStringCompareNoCase {
    bool operator()(const std::string& a, const std::string& b) const { return CompareNoCase(a, b) < 0; }
};
