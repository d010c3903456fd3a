// The AISC shape table: one record per shape, the fifteen shape families, the index file "aisc14u.idx" and
// the table file "aisc14u.tbl" of 944-byte little-endian records, the readers, the scaling to other length
// units and the conversion to a member section. Everything in the files is in inches.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/kyPropertyRecords.h"

// Shape family codes: the index of the family in the index file and the key of the member check.
enum kyAiscFamily {
    kyAISC_W = 0,
    kyAISC_M = 1,
    kyAISC_S = 2,
    kyAISC_HP = 3,
    kyAISC_C = 4,
    kyAISC_MC = 5,
    kyAISC_L = 6,
    kyAISC_WT = 7,
    kyAISC_MT = 8,
    kyAISC_ST = 9,
    kyAISC_2L = 10,
    kyAISC_HSS = 11,
    kyAISC_HSSP = 12,
    kyAISC_PIPE = 13,
    kyAISC_TS = 14,
};
inline constexpr int kAiscFamilyCount = 15;

struct kySect_AISC {
    double T_F = 0, W = 0, A = 0, d = 0, Ht = 0, OD = 0, bf = 0, b = 0, ID = 0, tw = 0, tf = 0, t = 0, tnom = 0,
           tdes = 0, kdes = 0, kdet = 0, x = 0, y = 0, e0 = 0, xp = 0, yp = 0, bf_2tf = 0, b_t = 0, h_tw = 0,
           h_tdes = 0, D_t = 0;
    double reserved1[3] = {};
    double Ix = 0, Zx = 0, Sx = 0, rx = 0, Iy = 0, Zy = 0, Sy = 0, ry = 0, rz = 0, J = 0, Cw = 0, C = 0, Wno = 0,
           Sw1 = 0, Qf = 0, Qw = 0, r0 = 0, H = 0, tan_alpha = 0, Qs = 0, Sw2 = 0, Sw3 = 0, Iw = 0, SwA = 0, SwB = 0,
           SwC = 0, SzA = 0, SzB = 0, SzC = 0, rts = 0, h0 = 0, PA = 0, PB = 0, Iz = 0, Sz = 0, ddet = 0, h = 0,
           bfdet = 0, B = 0, twdet = 0, twdet_2 = 0, tfdet = 0, k1 = 0, b_tdes = 0, zA = 0, zB = 0, zC = 0, wA = 0,
           wB = 0, wC = 0;
    double reserved2[19] = {};
    std::string AISC_Manual_Label;    // the key, at most 39 UTF-16 units in the file (W16X26)
    std::string EDI_Std_Nomenclature; // the second name, as long

    static const char* name() { return "section_aisc"; }
    // Case-insensitive on the label.
    bool operator==(const kySect_AISC& o) const;
    bool operator<(const kySect_AISC& o) const;
};

// The sizes of the table file's record and of its parts.
inline constexpr std::size_t kAiscNumbersBytes = 784;
inline constexpr std::size_t kAiscNameUnits = 40;
inline constexpr std::size_t kAiscRecordBytes = kAiscNumbersBytes + 2 * 2 * kAiscNameUnits;
static_assert(kAiscRecordBytes == 944);

// One numeric field of the record: its name, where it is in the file, and the power of the length factor
// that scales it.
struct kyAiscField {
    const char* name;
    double kySect_AISC::*member;
    std::size_t offset;
    int scale;
};
// The 76 named numeric fields in file order (the reserved doubles are not among them).
const std::vector<kyAiscField>& AiscRecordFields();

// The record as the 944 bytes of the table file, and back. from_bytes reads exactly kAiscRecordBytes.
std::string aisc_record_bytes(const kySect_AISC& s);
kySect_AISC aisc_record_from_bytes(const unsigned char* p);
// Reads one record; false (the record unchanged) when fewer than 944 bytes are left.
bool read_aisc_record(std::istream& is, kySect_AISC& s);

// One index entry. Type holds four characters at most.
struct kyAISC_Shape {
    std::string Type;
    std::int32_t Count = 0;
    std::int32_t First = 0;
};
// The library's family table in code order: the names, with the counts of the last import (0 before).
std::array<kyAISC_Shape, kAiscFamilyCount>& AiscShapeTable();

// Family code of a shape name from its prefix (case ignored), or -1.
int get_shape(const std::string& name);

// The folder whose "aisc14u.idx" and "aisc14u.tbl" are read: the user's data folder when it holds both
// (a table the user imported), else the program's.
std::filesystem::path GetAiscTableFolder();
std::filesystem::path GetAiscIndexPath();
std::filesystem::path GetAiscTablePath();

// Appends the entries of the index file; false after a failure, which is shown to the user.
bool get_shape_index(std::vector<kyAISC_Shape>& index);
bool get_shape_index(std::vector<kyAISC_Shape>& index, const std::filesystem::path& indexPath);

// One shape by name from the open table (binary): its family code, or -1 when the name belongs to no family,
// the index cannot be read or the shape is not in the table (section then holds the last record read).
int get_aisc_section(kySect_AISC& section, std::istream& table, const std::string& name);
// Appends every record of one family in table order; nothing for -1 or when the index cannot be read.
void get_aisc_section(std::vector<kySect_AISC>& sections, std::istream& table, int family);

// Scales by a length factor (user length units per inch), each field by its power.
void convert_aisc_units(kySect_AISC& section, double factor);
void convert_aisc_units(std::vector<kySect_AISC>& sections, double factor);

// Fills a member section from a shape; the section's number and Cw stay as they are.
void transform_aisc_to_ostrel_section(kySect& section, const kySect_AISC& shape);

// The single angle of a double angle: 2L4X3X1/2X3/8LLBB gives L4X3X1/2.
std::string get_single_angle_from_double_angle(const std::string& name);
// The gap between the two angles of a double-angle name, in inches: 0.375, 0.75 or 0.
double get_2L_back2back_distance(const std::string& name);
