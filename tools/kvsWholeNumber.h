// Numbers that the user typed, read whole: blanks around the number are allowed, the rest must be one
// decimal number in the "C" locale (an optional sign, digits, a point, an exponent) that the type can hold.
// Anything else reads as nothing: "abc", "12abc", "1,5", "0x10", "nan", "inf", "1e309", an integer with a
// fraction or past the type's range. Every table cell, form field and typed command reads through here, so
// that a typing slip is refused instead of becoming 0, a wrapped number or the number's first digits.
#pragma once

#include <climits>
#include <optional>
#include <string_view>

// A finite double.
std::optional<double> read_whole_real(std::string_view text);
// A decimal integer from low to high.
std::optional<long long> read_whole_integer(std::string_view text, long long low, long long high);
// A decimal integer that an int holds.
std::optional<int> read_whole_int(std::string_view text);
