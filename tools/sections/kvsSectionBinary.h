// Little-endian fields of the section table files, read and written one by one at their stated sizes so that
// the files are the same on every machine and no record image is ever copied from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kvsSectionBinary {

void put_f64(std::string& out, double v);
double get_f64(const unsigned char* p);
// UTF-16LE text in a field of `units` code units; the text is cut to units - 1 (a surrogate pair is never
// split) so that the field always ends in a zero.
void put_utf16(std::string& out, std::string_view utf8, std::size_t units);
// The text of a field of `units` code units, up to the first zero.
std::string get_utf16(const unsigned char* p, std::size_t units);
// Number of UTF-16 code units of UTF-8 text.
std::size_t utf16_units(std::string_view utf8);

// Reads a number as the C run time's atof does in the "C" locale: leading blanks, stops at the first
// character that cannot continue the number, 0 without one.
double c_atof(std::string_view text);
// "%g" in the "C" locale.
std::string format_g(double v);

// Writes a file beside `target` and returns its path; empty when the body failed (nothing is left then).
std::filesystem::path write_temporary(const std::filesystem::path& target,
                                      const std::function<bool(std::ostream&)>& body);

} // namespace kvsSectionBinary
