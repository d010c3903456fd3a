/*
 * Reads AISC shape records, finds them by name or family, and converts them for use as general
 * sections. The field table kFields ties each numeric member to its place in the record and its
 * power of length, and it serves writing, reading and unit conversion alike. A lookup goes from
 * the label to a family number through get_shape, from there to a range of records through the
 * index file, and then through the caller's table stream. That stream must belong to the same
 * folder as the index, which is why GetAiscTableFolder settles both paths.
 */
#include "tools/sections/kySect_AISC.h"

#include <cmath>
#include <fstream>
#include <istream>

#include "tools/kvsConstants.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/sections/kvsSectionBinary.h"

namespace {

using S = kySect_AISC;

#define F(field, off, scale)                                                                                           \
    {                                                                                                                  \
#field, &S::field, off, scale                                                                                  \
    }
// Entries must stay in rising order of offset, because aisc_record_bytes walks them once from
// front to back. The last number is the power of length in the unit: 1 for a dimension, 4 for Ix,
// 6 for Cw, and 0 for values that conversion leaves alone, such as W and the ratios.
const std::vector<kyAiscField> kFields = {
    F(T_F, 0, 0),       F(W, 8, 0),       F(A, 16, 2),          F(d, 24, 1),       F(Ht, 32, 1),   F(OD, 40, 1),
    F(bf, 48, 1),       F(b, 56, 1),      F(ID, 64, 1),         F(tw, 72, 1),      F(tf, 80, 1),   F(t, 88, 1),
    F(tnom, 96, 1),     F(tdes, 104, 1),  F(kdes, 112, 1),      F(kdet, 120, 1),   F(x, 128, 1),   F(y, 136, 1),
    F(e0, 144, 1),      F(xp, 152, 1),    F(yp, 160, 1),        F(bf_2tf, 168, 0), F(b_t, 176, 0), F(h_tw, 184, 0),
    F(h_tdes, 192, 0),  F(D_t, 200, 0),   F(Ix, 232, 4),        F(Zx, 240, 3),     F(Sx, 248, 3),  F(rx, 256, 1),
    F(Iy, 264, 4),      F(Zy, 272, 3),    F(Sy, 280, 3),        F(ry, 288, 1),     F(rz, 296, 1),  F(J, 304, 4),
    F(Cw, 312, 6),      F(C, 320, 3),     F(Wno, 328, 2),       F(Sw1, 336, 4),    F(Qf, 344, 3),  F(Qw, 352, 3),
    F(r0, 360, 1),      F(H, 368, 0),     F(tan_alpha, 376, 0), F(Qs, 384, 0),     F(Sw2, 392, 4), F(Sw3, 400, 4),
    F(Iw, 408, 4),      F(SwA, 416, 3),   F(SwB, 424, 3),       F(SwC, 432, 3),    F(SzA, 440, 3), F(SzB, 448, 3),
    F(SzC, 456, 3),     F(rts, 464, 1),   F(h0, 472, 1),        F(PA, 480, 1),     F(PB, 488, 1),  F(Iz, 496, 4),
    F(Sz, 504, 3),      F(ddet, 512, 1),  F(h, 520, 1),         F(bfdet, 528, 1),  F(B, 536, 1),   F(twdet, 544, 1),
    F(twdet_2, 552, 1), F(tfdet, 560, 1), F(k1, 568, 1),        F(b_tdes, 576, 0), F(zA, 584, 1),  F(zB, 592, 1),
    F(zC, 600, 1),      F(wA, 608, 1),    F(wB, 616, 1),        F(wC, 624, 1),
};
#undef F

// Fills the gap between D_t at 200 and Ix at 232: 208 + 3 * 8 = 232.
constexpr std::size_t kReserved1 = 208; // three doubles
// Follows the last field, wC at 624, and reaches to 632 + 19 * 8 = 784.
constexpr std::size_t kReserved2 = 632; // nineteen doubles

// The length is tested first, so a name shorter than the prefix simply does not match.
bool starts_no_case(const std::string& name, const char* prefix)
{
    const std::size_t n = std::char_traits<char>::length(prefix);
    return name.size() >= n && EqualNoCase(std::string_view(name).substr(0, n), prefix);
}

int count_x(const std::string& name)
{
    int n = 0;
    for (char c : name)
        n += c == 'X' || c == 'x';
    return n;
}

bool is_regular(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// Lets the callers hold the index as a constant; ok tells a failed read from an index that has no
// entries.
std::vector<kyAISC_Shape> read_index_or_empty(bool& ok)
{
    std::vector<kyAISC_Shape> index;
    ok = get_shape_index(index);
    return index;
}

} // namespace

// The label alone identifies a shape, without regard to case; operator< uses the same key, so
// sorting and equality agree.
bool kySect_AISC::operator==(const kySect_AISC& o) const
{
    return EqualNoCase(AISC_Manual_Label, o.AISC_Manual_Label);
}

bool kySect_AISC::operator<(const kySect_AISC& o) const
{
    return CompareNoCase(AISC_Manual_Label, o.AISC_Manual_Label) < 0;
}

const std::vector<kyAiscField>& AiscRecordFields()
{
    return kFields;
}

std::string aisc_record_bytes(const kySect_AISC& s)
{
    std::string out;
    out.reserve(kAiscRecordBytes);
    std::size_t next = 0;
    for (const kyAiscField& f : kFields) {
        // Writes the reserved doubles that lie before the field. After D_t, next is 208 and Ix
        // starts at 232, so reserved1[0] to reserved1[2] go out at 208, 216 and 224. Leaving them
        // out would shift the rest of the record.
        for (; next < f.offset; next += 8) {
            const double* reserved =
                next < kReserved2 ? &s.reserved1[(next - kReserved1) / 8] : &s.reserved2[(next - kReserved2) / 8];
            kvsSectionBinary::put_f64(out, *reserved);
        }
        kvsSectionBinary::put_f64(out, s.*f.member);
        next += 8;
    }
    // The walk ends at 632, after wC, so this starts with reserved2[0] and runs up to the names.
    for (; next < kAiscNumbersBytes; next += 8)
        kvsSectionBinary::put_f64(out, s.reserved2[(next - kReserved2) / 8]);
    kvsSectionBinary::put_utf16(out, s.AISC_Manual_Label, kAiscNameUnits);
    kvsSectionBinary::put_utf16(out, s.EDI_Std_Nomenclature, kAiscNameUnits);
    return out;
}

// The pointer must give access to a whole record of kAiscRecordBytes. Fields are fetched by their
// offsets, so unlike the writer this does not depend on the order of kFields.
kySect_AISC aisc_record_from_bytes(const unsigned char* p)
{
    kySect_AISC s;
    for (const kyAiscField& f : kFields)
        s.*f.member = kvsSectionBinary::get_f64(p + f.offset);
    for (std::size_t i = 0; i < 3; ++i)
        s.reserved1[i] = kvsSectionBinary::get_f64(p + kReserved1 + 8 * i);
    for (std::size_t i = 0; i < 19; ++i)
        s.reserved2[i] = kvsSectionBinary::get_f64(p + kReserved2 + 8 * i);
    s.AISC_Manual_Label = kvsSectionBinary::get_utf16(p + kAiscNumbersBytes, kAiscNameUnits);
    s.EDI_Std_Nomenclature = kvsSectionBinary::get_utf16(p + kAiscNumbersBytes + 2 * kAiscNameUnits, kAiscNameUnits);
    return s;
}

// On a short read s keeps its former content, and the stream is left failed, so callers clear it
// before they seek again.
bool read_aisc_record(std::istream& is, kySect_AISC& s)
{
    unsigned char buf[kAiscRecordBytes];
    if (!is.read(reinterpret_cast<char*>(buf), sizeof buf) || is.gcount() != static_cast<std::streamsize>(sizeof buf))
        return false;
    s = aisc_record_from_bytes(buf);
    return true;
}

// A family's number is its position here, which is also its line in the index file. There is one
// table for the whole program, returned for writing: the names are fixed, while Count and First
// start empty and are filled by an import.
std::array<kyAISC_Shape, kAiscFamilyCount>& AiscShapeTable()
{
    static std::array<kyAISC_Shape, kAiscFamilyCount> table = {{{"W"},
                                                                {"M"},
                                                                {"S"},
                                                                {"HP"},
                                                                {"C"},
                                                                {"MC"},
                                                                {"L"},
                                                                {"WT"},
                                                                {"MT"},
                                                                {"ST"},
                                                                {"2L"},
                                                                {"HSS"},
                                                                {"HSSP"},
                                                                {"PIPE"},
                                                                {"TS"}}};
    return table;
}

// Longer prefixes have to be tried before the shorter ones they begin with: MC12X50 would match M
// if that came first, and the same holds for WT, ST and MT. Matching ignores case, and a label
// that fits nothing gives -1.
int get_shape(const std::string& name)
{
    if (starts_no_case(name, "2L"))
        return kyAISC_2L;
    if (starts_no_case(name, "HSS")) {
        // The number of X tells the HSS families apart: HSS6X4X1/4 has two and is kyAISC_HSS,
        // HSS6.625X0.280 has one and is kyAISC_HSSP. Any other number is no known shape.
        const int n = count_x(name);
        return n == 2 ? kyAISC_HSS : n == 1 ? kyAISC_HSSP : -1;
    }
    static const std::pair<const char*, int> prefixes[] = {
        {"TS", kyAISC_TS}, {"HP", kyAISC_HP},     {"WT", kyAISC_WT}, {"MC", kyAISC_MC}, {"ST", kyAISC_ST},
        {"MT", kyAISC_MT}, {"W", kyAISC_W},       {"M", kyAISC_M},   {"S", kyAISC_S},   {"C", kyAISC_C},
        {"L", kyAISC_L},   {"PIPE", kyAISC_PIPE}, {"P", kyAISC_PIPE}};
    for (const auto& [prefix, family] : prefixes)
        if (starts_no_case(name, prefix))
            return family;
    return -1;
}

std::filesystem::path GetAiscTableFolder()
{
    const std::filesystem::path user = GetHost().UserDataFolder();
    // The user's folder counts only when it holds both files. With one of them missing, the
    // program's pair is used, so an index is never joined with a table from the other folder.
    if (is_regular(user / AiscIndexFileName) && is_regular(user / AiscTableFileName))
        return user;
    return GetHost().ProgramDataFolder();
}

std::filesystem::path GetAiscIndexPath()
{
    return GetAiscTableFolder() / AiscIndexFileName;
}

std::filesystem::path GetAiscTablePath()
{
    return GetAiscTableFolder() / AiscTableFileName;
}

bool get_shape_index(std::vector<kyAISC_Shape>& index)
{
    return get_shape_index(index, GetAiscIndexPath());
}

// Appends to the vector without clearing it, so it should be empty on entry. After a failure the
// entries read so far remain in it, and callers must go by the returned value.
bool get_shape_index(std::vector<kyAISC_Shape>& index, const std::filesystem::path& indexPath)
{
    std::ifstream in;
    if (is_regular(indexPath))
        in.open(indexPath);
    if (!in.is_open()) {
        GetHost().MessageBox("Error opening file " + indexPath.string(), "", kyMB_OK, kyMB_ICONNONE, kyIDOK);
        return false;
    }
    in.imbue(std::locale::classic());
    long n = 0;
    in >> n;
    // A file without a positive count is not an error: the result is true with no entries added,
    // so callers also have to compare the family with the size of the index.
    if (!in || n < 1)
        return true;
    std::int64_t first = 0;
    for (long i = 0; i < n; ++i) {
        std::string type;
        long count = -1;
        in >> type >> count;
        // The file must end in a line end after the last count; a count no table could hold is as bad.
        if (in.fail() || in.eof() || count < 0 || first + count > INT32_MAX) {
            GetHost().MessageBox("Error reading file " + indexPath.string(), "", kyMB_OK, kyMB_ICONNONE, kyIDOK);
            return false;
        }
        kyAISC_Shape entry;
        entry.Type = cut_text(file_text_to_utf8(type), 4);
        entry.Count = static_cast<std::int32_t>(count);
        // The first record is the sum of the counts before it, as in the import: after counts of 3
        // and 2, the third family starts at record 5.
        entry.First = static_cast<std::int32_t>(first);
        first += count;
        index.push_back(entry);
    }
    return true;
}

// Returns the family number, or -1 when the name is not found. Each record read overwrites
// section, so after a failed search it may hold some other shape and must not be used.
int get_aisc_section(kySect_AISC& section, std::istream& table, const std::string& name)
{
    const int family = get_shape(name);
    if (family < 0)
        return -1;
    bool ok = false;
    const std::vector<kyAISC_Shape> index = read_index_or_empty(ok);
    // An index may list fewer families than the program knows; a shape of a missing one counts as
    // not found.
    if (!ok || static_cast<std::size_t>(family) >= index.size())
        return -1;
    const kyAISC_Shape& entry = index[static_cast<std::size_t>(family)];
    // The caller's stream may still be at its end from an earlier search. Without clear the seek
    // would fail and no record would be read.
    table.clear();
    table.seekg(static_cast<std::streamoff>(entry.First) * static_cast<std::streamoff>(kAiscRecordBytes));
    for (std::int32_t i = 0; i < entry.Count && table; ++i) {
        if (!read_aisc_record(table, section))
            break;
        if (EqualNoCase(section.AISC_Manual_Label, name))
            return family;
    }
    return -1;
}

// Appends the records of one family to what the vector already holds. A negative family, or one
// that the index does not list, adds nothing.
void get_aisc_section(std::vector<kySect_AISC>& sections, std::istream& table, int family)
{
    if (family < 0)
        return;
    bool ok = false;
    const std::vector<kyAISC_Shape> index = read_index_or_empty(ok);
    if (!ok || static_cast<std::size_t>(family) >= index.size())
        return;
    const kyAISC_Shape& entry = index[static_cast<std::size_t>(family)];
    table.clear();
    table.seekg(static_cast<std::streamoff>(entry.First) * static_cast<std::streamoff>(kAiscRecordBytes));
    // A table shorter than its index gives the records it has; nothing is sized from the count.
    kySect_AISC s;
    for (std::int32_t i = 0; i < entry.Count && read_aisc_record(table, s); ++i)
        sections.push_back(s);
}

// The factor is the number of new length units in an old one, raised to the field's power: with
// 25.4, a length grows by 25.4 and Ix by 25.4 to the fourth, about 416231. The change is made in
// place, so a second call scales again; the reciprocal factor undoes it.
void convert_aisc_units(kySect_AISC& section, double factor)
{
    for (const kyAiscField& f : kFields)
        if (f.scale != 0)
            section.*f.member *= std::pow(factor, f.scale);
}

void convert_aisc_units(std::vector<kySect_AISC>& sections, double factor)
{
    for (kySect_AISC& s : sections)
        convert_aisc_units(s, factor);
}

// Takes the label, A, J and the two inertias for any shape, then dimensions and shear areas by
// family. The AISC x axis becomes the section's z axis, so Ix goes to Iz. For a label of no known
// family, the dimensions and shear areas keep the values they had.
void transform_aisc_to_ostrel_section(kySect& section, const kySect_AISC& shape)
{
    const int family = get_shape(shape.AISC_Manual_Label);
    section.label = shape.AISC_Manual_Label;
    section.Iz = shape.Ix;
    section.Iy = shape.Iy;
    section.J = shape.J;
    section.A = shape.A;
    switch (family) {
    case kyAISC_W:
    case kyAISC_M:
    case kyAISC_S:
    case kyAISC_HP:
    case kyAISC_C:
    case kyAISC_MC:
    case kyAISC_WT:
    case kyAISC_MT:
    case kyAISC_ST:
        section.b = shape.bf;
        section.d = shape.d;
        section.tf = shape.tf;
        section.tw = shape.tw;
        section.Ay = shape.tw * shape.d;
        // Relies on WT, MT and ST being numbered above the other families of this case. Those have
        // one flange, the others two, reduced by 1.2: with bf 10 and tf 0.6, a tee gets 6 and a W
        // shape 2 * 6 / 1.2 = 10.
        section.Az = family >= kyAISC_WT ? shape.bf * shape.tf : 2 * shape.bf * shape.tf / 1.2;
        break;
    case kyAISC_L:
    case kyAISC_2L:
        section.b = shape.b;
        section.d = shape.d;
        section.tf = section.tw = shape.t;
        section.Ay = shape.t * shape.d;
        section.Az = shape.b * shape.t;
        break;
    case kyAISC_HSS:
    case kyAISC_TS: {
        // A zero means that the table gives no value, so the next member that can hold the
        // dimension is tried. The same goes for the width and the wall.
        const double height = shape.Ht != 0 ? shape.Ht : shape.d;
        const double width = shape.B != 0 ? shape.B : shape.b != 0 ? shape.b : shape.bf;
        const double wall = shape.tdes != 0 ? shape.tdes : shape.t;
        section.b = width;
        section.d = height;
        section.tf = section.tw = wall;
        // With Ht given, each direction counts its two walls: height 6, width 4 and wall 0.25 give
        // Ay = 3 and Az = 2. Without it, half the area is taken for both.
        if (shape.Ht != 0) {
            section.Ay = 2 * wall * height;
            section.Az = 2 * width * wall;
        } else {
            section.Ay = section.Az = shape.A / 2;
        }
        break;
    }
    case kyAISC_HSSP:
    case kyAISC_PIPE: {
        // Here t comes before tdes, the reverse of the order used for the box shapes above.
        const double wall = shape.t != 0 ? shape.t : shape.tdes;
        section.b = section.d = shape.OD;
        section.tf = section.tw = wall;
        section.Ay = section.Az = shape.A / 2;
        break;
    }
    default:
        break;
    }
}

// Turns 2L6X4X1/2X3/8LLBB into L6X4X1/2: the leading 2 goes, then the four letters of the leg
// mark, then the spacing from the third X on. A name with two X has no spacing and keeps its
// thickness. Capitals are made first so that both searches work on lower-case input.
std::string get_single_angle_from_double_angle(const std::string& name)
{
    std::string text = name;
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (!text.empty())
        text.erase(0, 1);
    if (text.find("LLBB") != std::string::npos || text.find("SLBB") != std::string::npos)
        text.erase(text.size() >= 4 ? text.size() - 4 : 0);
    if (count_x(text) == 3)
        text.erase(text.rfind('X'));
    return text;
}

// The spacing follows the third X, so a name with fewer has none and gives 0. Only the start of
// the tail is compared, which lets a leg mark follow: X3/8LLBB still gives 0.375. A spacing other
// than 3/8 or 3/4 also gives 0.
double get_2L_back2back_distance(const std::string& name)
{
    if (count_x(name) < 3)
        return 0.0;
    const std::size_t last = name.find_last_of("Xx");
    const std::string tail = name.substr(last);
    if (starts_no_case(tail, "x3/8") || starts_no_case(tail, "x.375"))
        return 0.375;
    if (starts_no_case(tail, "x3/4") || starts_no_case(tail, "x.75"))
        return 0.75;
    return 0.0;
}
