// The timber section table "nds.tbl": sawn lumber and western and southern glued laminated timber, one
// 344-byte little-endian record per section, in inches; its reader, scaling, conversion to a member section
// and the converter that builds it from the size lists.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/kyPropertyRecords.h"

struct kySect_NDS {
    double nominal_b = 0, nominal_d = 0; // sawn lumber only
    double b = 0, d = 0, A = 0, Ix = 0, Sx = 0, rx = 0, Iy = 0, Sy = 0, ry = 0, J = 0;
    double reservedLength = 0;
    double reserved[10] = {};
    std::string Shape; // SawnLum2x4, GluLamW5.125x6; at most 79 UTF-16 units in the file

    static const char* name() { return "section_nds"; }
    bool operator==(const kySect_NDS& o) const;
    bool operator<(const kySect_NDS& o) const;
};

inline constexpr std::size_t kNdsNumbersBytes = 23 * 8;
inline constexpr std::size_t kNdsNameUnits = 80;
inline constexpr std::size_t kNdsRecordBytes = kNdsNumbersBytes + 2 * kNdsNameUnits;
static_assert(kNdsRecordBytes == 344);

std::string nds_record_bytes(const kySect_NDS& s);
kySect_NDS nds_record_from_bytes(const unsigned char* p);

// Kind of a section name from its prefix (case-sensitive): 0 sawn lumber, 1 western, 2 southern glulam, -1.
int get_nds_shape(const std::string& name);

// The table that the program reads: the user's data folder first, then the program's.
std::filesystem::path GetNdsTablePath();

// Replaces the vector's content by the complete records of the table file; false (shown to the user, the
// vector unchanged) when it cannot be opened.
bool load_nds_sections(std::vector<kySect_NDS>& sections, const std::string& path);

// Scales by a length factor (user length units per inch).
void convert_nds_units(kySect_NDS& section, double factor);
void convert_nds_units(std::vector<kySect_NDS>& sections, double factor);

// Fills a member section; its number, Cw, tf and tw stay as they are.
void transform_nds_to_ostrel_section(kySect& section, const kySect_NDS& timber);

// A section of the given kind from its dimensions, with its properties computed.
kySect_NDS make_nds_section(int kind, double nominalB, double nominalD, double b, double d);

// Converts one size list (two heading lines, then one section a line) of the given kind: appends each
// record to the table output and a line of its properties to the text output. False when the list cannot
// be opened.
bool nds_ascii_binary_helper(const std::filesystem::path& textPath, std::ostream& textOut, std::ostream& tableOut,
                             int kind);
// The converter: the three size lists of `folder` (NdsSourceFileNames) into a table file and a text
// listing, both replaced only when complete. False when a list is missing or an output cannot be written.
bool nds_ascii_binary(const std::filesystem::path& folder, const std::filesystem::path& tablePath,
                      const std::filesystem::path& textPath);
// The size lists of sawn lumber, western and southern glulam, in that order.
extern const char* const NdsSourceFileNames[3];
