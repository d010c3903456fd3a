// Small text readers shared by the command pane, the generators, the dialogs and the table importers:
// typed points and node lists, comma lists with repeat counts ("20@5"), name lists and field splitting.
// Numbers are read as the C run time reads them in the "C" locale: leading blanks and a sign are taken,
// reading stops at the first character that cannot continue the number, and text without one reads 0.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kyPoint.h"

// Most values one number list may expand to; a longer list is refused.
inline constexpr std::size_t kMaxListValues = 100000;

// A typed point: "x,y[,z]" absolute, "@..." relative to base, "r<angle" polar in the X-Y plane (degrees).
// False (with x, y, z = 0) for any other text, a zero radius, or a coordinate too large to hold.
bool read_xyz_from_string(double& x, double& y, double& z, const std::string& text, kyPoint base);

// Appends the node numbers of a typed comma list ("1,5,9"); false, appending nothing, unless every item is a
// decimal number that an int holds (an empty item, a comma at either end or "4294967297" is refused).
bool read_nodes_from_string(std::vector<int>& nodes, const std::string& text);

// Values of a comma list with repeat counts ("3@2,4" gives 2, 2, 2, 4). values is emptied first.
// 0 for empty text, else 1. Throws kyException, leaving values empty, when the list would give more than
// kMaxListValues values or a value is not a finite number.
int ParseList(std::vector<double>& values, const std::string& text);
// The same list as count texts (empty without "@") and value texts, unconverted; neither vector is emptied.
int ParseList(std::vector<std::string>& counts, std::vector<std::string>& values, const std::string& text);
// Appends the trimmed items of a comma list, empty ones included. 0 for empty text, else 1.
int ParseList(std::vector<std::string>& items, const std::string& text);

// Appends every comma-separated field of text, empty ones too (empty text gives one empty field).
void split(std::vector<std::string>& items, const std::string& text);
// Appends the fields separated by delimiter, leaving out empty ones when skipEmpty.
void split(std::vector<std::string>& items, std::string text, char delimiter, bool skipEmpty);
// Appends the tokens separated by runs of any of the delimiter characters; never an empty token.
void split(std::vector<std::string>& items, const std::string& text, const std::string& delimiters);

// A text field of a record: at most count characters (code points) of src.
void safe_strncpy(std::string& dst, std::string_view src, std::size_t count);
// A fixed UTF-16 field of a binary record: copies at most count units, zero-fills the rest of the count and
// sets dst[count] to 0 when src is cut; dst must hold count + 1 units. A surrogate pair is never cut in half.
void safe_strncpy(char16_t* dst, const char16_t* src, std::size_t count);
