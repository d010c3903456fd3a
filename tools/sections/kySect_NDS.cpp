/*
 * Turns size lists into fixed-size timber records and reads them back. The converter passes each
 * list line to make_nds_section, which computes the properties, and nds_record_bytes writes the
 * result; load_nds_sections reverses that step for the program. Writer, reader and scaling share
 * kFields, so one table fixes both the file layout and the unit conversion. Records are in inches
 * until convert_nds_units changes them in place, and a second call would scale them again.
 */
#include "tools/sections/kySect_NDS.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/kvsConstants.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kvsListText.h"
#include "tools/kvsText.h"
#include "tools/sections/kvsSectionBinary.h"

// The position is the kind code: nds_ascii_binary uses one index both to pick the list and to
// build its records.
const char* const NdsSourceFileNames[3] = {"nds-sawn-lumber-sizes.csv", "nds-glulam-western-sizes.csv",
                                           "nds-glulam-southern-sizes.csv"};

namespace {

struct NdsField {
    double kySect_NDS::*member;
    int scale;
};
// The order is the file layout: entry k lies at byte 8k. These 13 and the 10 reserved doubles make
// 184 bytes, after which the name begins, so a reordering would misread existing tables. The
// second column is the power of length; 0 keeps nominal sizes unscaled.
const NdsField kFields[] = {
    {&kySect_NDS::nominal_b, 0},
    {&kySect_NDS::nominal_d, 0},
    {&kySect_NDS::b, 1},
    {&kySect_NDS::d, 1},
    {&kySect_NDS::A, 2},
    {&kySect_NDS::Ix, 4},
    {&kySect_NDS::Sx, 3},
    {&kySect_NDS::rx, 1},
    {&kySect_NDS::Iy, 4},
    {&kySect_NDS::Sy, 3},
    {&kySect_NDS::ry, 1},
    {&kySect_NDS::J, 4},
    {&kySect_NDS::reservedLength, 1},
};

// The error_code overload gives false for a missing or unreadable path instead of throwing.
bool is_regular(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

} // namespace

// Dimensions are not compared, so a scaled record still equals its unscaled copy. The ordering
// below uses the same key.
bool kySect_NDS::operator==(const kySect_NDS& o) const
{
    return EqualNoCase(Shape, o.Shape);
}

bool kySect_NDS::operator<(const kySect_NDS& o) const
{
    return CompareNoCase(Shape, o.Shape) < 0;
}

std::string nds_record_bytes(const kySect_NDS& s)
{
    std::string out;
    out.reserve(kNdsRecordBytes);
    for (const NdsField& f : kFields)
        kvsSectionBinary::put_f64(out, s.*f.member);
    for (double r : s.reserved)
        kvsSectionBinary::put_f64(out, r);
    kvsSectionBinary::put_utf16(out, s.Shape, kNdsNameUnits);
    return out;
}

// The caller must supply kNdsRecordBytes bytes; the length is not checked here.
kySect_NDS nds_record_from_bytes(const unsigned char* p)
{
    kySect_NDS s;
    std::size_t off = 0;
    for (const NdsField& f : kFields) {
        s.*f.member = kvsSectionBinary::get_f64(p + off);
        off += 8;
    }
    for (double& r : s.reserved) {
        r = kvsSectionBinary::get_f64(p + off);
        off += 8;
    }
    s.Shape = kvsSectionBinary::get_utf16(p + off, kNdsNameUnits);
    return s;
}

// The result is the kind that make_nds_section takes. Case counts here but not in operator==, so a
// name equal to a record's can still give -1.
int get_nds_shape(const std::string& name)
{
    for (int kind = 0; kind < 3; ++kind)
        if (name.starts_with(NdsKindNames[kind]))
            return kind;
    return -1;
}

std::filesystem::path GetNdsTablePath()
{
    return FindDataFile(NdsTableFileName);
}

bool load_nds_sections(std::vector<kySect_NDS>& sections, const std::string& path)
{
    std::ifstream in;
    if (is_regular(path))
        in.open(path, std::ios::binary);
    if (!in.is_open()) {
        GetHost().MessageBox("Error opening file " + path, "", kyMB_OK, kyMB_ICONNONE, kyIDOK);
        return false;
    }
    sections.clear();
    unsigned char buf[kNdsRecordBytes];
    // A read that ends inside a record fails and its bytes are dropped: 700 bytes give two
    // records, and the last 12 are ignored.
    while (in.read(reinterpret_cast<char*>(buf), sizeof buf))
        sections.push_back(nds_record_from_bytes(buf));
    return true;
}

void convert_nds_units(kySect_NDS& section, double factor)
{
    // With factor 25.4 a width of 1.5 becomes 38.1 and an area of 5.25 becomes 5.25 * 25.4^2 =
    // 3387.09.
    for (const NdsField& f : kFields)
        if (f.scale != 0)
            section.*f.member *= std::pow(factor, f.scale);
}

void convert_nds_units(std::vector<kySect_NDS>& sections, double factor)
{
    for (kySect_NDS& s : sections)
        convert_nds_units(s, factor);
}

void transform_nds_to_ostrel_section(kySect& section, const kySect_NDS& timber)
{
    section.label = timber.Shape;
    // The table's x axis, the one for bending over the depth d, is the member's z axis.
    section.Iz = timber.Ix;
    section.Iy = timber.Iy;
    section.J = timber.J;
    section.A = timber.A;
    section.b = timber.b;
    section.d = timber.d;
    // 1.2 is the shear shape factor of a solid rectangle: A = 5.25 gives 4.375 in both directions.
    section.Ay = section.Az = timber.A / 1.2;
}

kySect_NDS make_nds_section(int kind, double nominalB, double nominalD, double b, double d)
{
    kySect_NDS s;
    const bool sawn = kind == 0;
    s.nominal_b = sawn ? nominalB : 0;
    s.nominal_d = sawn ? nominalD : 0;
    s.b = b;
    s.d = d;
    const char* prefix = kind >= 0 && kind < 3 ? NdsKindNames[kind] : "";
    // Sawn lumber is named by its nominal size and the other kinds by the actual one, so a 1.5 by
    // 3.5 section can be called 2x4.
    s.Shape = prefix + kvsSectionBinary::format_g(sawn ? nominalB : b) + "x" +
              kvsSectionBinary::format_g(sawn ? nominalD : d);
    // For b = 1.5 and d = 3.5: A = 5.25, Ix = 5.359 and Sx = 5.359 / 1.75 = 3.0625. Both must be
    // positive, since a zero makes A zero and the radii 0/0.
    s.A = b * d;
    s.Ix = b * d * d * d / 12;
    s.Sx = s.Ix / (0.5 * d);
    s.rx = std::sqrt(s.Ix / s.A);
    s.Iy = d * b * b * b / 12;
    s.Sy = s.Iy / (0.5 * b);
    s.ry = std::sqrt(s.Iy / s.A);
    s.J = calc_rect_J(b, d);
    return s;
}

bool nds_ascii_binary_helper(const std::filesystem::path& textPath, std::ostream& textOut, std::ostream& tableOut,
                             int kind)
{
    std::ifstream in;
    if (is_regular(textPath))
        in.open(textPath, std::ios::binary);
    if (!in.is_open())
        return false;
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    std::vector<kySect_NDS> records;
    while (std::getline(in, line)) {
        // The file is opened in binary, so a CRLF ending leaves its CR here, where it would cling
        // to the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 2)
            continue;
        std::vector<std::string> f;
        split(f, line);
        // Padding keeps num(3) within the vector on a line with fewer fields.
        f.resize(std::max<std::size_t>(f.size(), 4));
        auto num = [&](std::size_t i) { return kvsSectionBinary::c_atof(f[i]); };
        records.push_back(kind == 0 ? make_nds_section(0, num(0), num(1), num(2), num(3))
                                    : make_nds_section(kind, 0, 0, num(0), num(1)));
    }
    for (const kySect_NDS& s : records) {
        tableOut << nds_record_bytes(s);
        textOut << cut_text(s.Shape, 39);
        for (double v : {s.nominal_b, s.nominal_d, s.b, s.d, s.A, s.Sx, s.Ix, s.Sy, s.Iy})
            textOut << ',' << v;
        textOut << '\n';
    }
    return true;
}

bool nds_ascii_binary(const std::filesystem::path& folder, const std::filesystem::path& tablePath,
                      const std::filesystem::path& textPath)
{
    std::ostringstream text, table;
    // Another global locale could write decimal or grouping commas, which would clash with the
    // listing's separators.
    text.imbue(std::locale::classic());
    for (int kind = 0; kind < 3; ++kind)
        if (!nds_ascii_binary_helper(folder / NdsSourceFileNames[kind], text, table, kind))
            return false;
    std::error_code ec;
    const auto tableTemp =
        kvsSectionBinary::write_temporary(tablePath, [&](std::ostream& os) { return bool(os << table.str()); });
    const auto textTemp =
        kvsSectionBinary::write_temporary(textPath, [&](std::ostream& os) { return bool(os << text.str()); });
    // An empty path means that the temporary was not written; the test then stops before either
    // rename.
    if (tableTemp.empty() || textTemp.empty() || std::rename(tableTemp.c_str(), tablePath.c_str()) != 0 ||
        std::rename(textTemp.c_str(), textPath.c_str()) != 0) {
        std::filesystem::remove(tableTemp, ec);
        std::filesystem::remove(textTemp, ec);
        return false;
    }
    return true;
}
