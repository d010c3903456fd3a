/*
 * Converts the AISC shape table between comma-separated text and two binary files: a table of
 * fixed-size records and an index of counts. kColumns drives both directions, so fields are read
 * and printed by the same rows. On import each row gets its family from its label and is tested
 * against kChecks, and the rows stay in memory until the text has been read to its end. The
 * records are then laid out family by family, because readers find a family by its first record
 * and count, and replace_tables puts both files in place.
 */
#include "tools/sections/kvsAiscTable.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <vector>

#include "tools/kvsConstants.h"
#include "tools/kvsHost.h"
#include "tools/kvsListText.h"
#include "tools/kvsText.h"
#include "tools/sections/kvsFraction.h"
#include "tools/sections/kvsSectionBinary.h"

namespace {

using S = kySect_AISC;
using kvsSectionBinary::c_atof;

// Says how a field becomes a value and back. The column loops act on Flag, Number and Fraction;
// Type and Text mark the three leading columns, which are handled by position instead.
enum class Form { Type, Text, Flag, Number, Fraction };

struct Column {
    const char* header;
    Form form;
    // Null for the first three columns, which have no numeric member. The loops that go through
    // this pointer start at column 3, so a column without a member must not be placed after them.
    double S::*member = nullptr;
};

// The 79 columns of the text form in file order.
const Column kColumns[] = {
    {"Type", Form::Type},
    {"EDI_Std_Nomenclature", Form::Text},
    {"AISC_Manual_Label", Form::Text},
    {"T_F", Form::Flag, &S::T_F},
    {"W", Form::Number, &S::W},
    {"A", Form::Number, &S::A},
    {"d", Form::Number, &S::d},
    {"ddet", Form::Fraction, &S::ddet},
    {"Ht", Form::Number, &S::Ht},
    {"h", Form::Number, &S::h},
    {"OD", Form::Number, &S::OD},
    {"bf", Form::Number, &S::bf},
    {"bfdet", Form::Fraction, &S::bfdet},
    {"B", Form::Number, &S::B},
    {"b", Form::Number, &S::b},
    {"ID", Form::Number, &S::ID},
    {"tw", Form::Number, &S::tw},
    {"twdet", Form::Fraction, &S::twdet},
    {"twdet/2", Form::Fraction, &S::twdet_2},
    {"tf", Form::Number, &S::tf},
    {"tfdet", Form::Fraction, &S::tfdet},
    {"t", Form::Number, &S::t},
    {"tnom", Form::Number, &S::tnom},
    {"tdes", Form::Number, &S::tdes},
    {"kdes", Form::Number, &S::kdes},
    {"kdet", Form::Fraction, &S::kdet},
    {"k1", Form::Fraction, &S::k1},
    {"x", Form::Number, &S::x},
    {"y", Form::Number, &S::y},
    {"eo", Form::Number, &S::e0},
    {"xp", Form::Number, &S::xp},
    {"yp", Form::Number, &S::yp},
    {"bf/2tf", Form::Number, &S::bf_2tf},
    {"b/t", Form::Number, &S::b_t},
    {"b/tdes", Form::Number, &S::b_tdes},
    {"h/tw", Form::Number, &S::h_tw},
    {"h/tdes", Form::Number, &S::h_tdes},
    {"D/t", Form::Number, &S::D_t},
    {"Ix", Form::Number, &S::Ix},
    {"Zx", Form::Number, &S::Zx},
    {"Sx", Form::Number, &S::Sx},
    {"rx", Form::Number, &S::rx},
    {"Iy", Form::Number, &S::Iy},
    {"Zy", Form::Number, &S::Zy},
    {"Sy", Form::Number, &S::Sy},
    {"ry", Form::Number, &S::ry},
    {"Iz", Form::Number, &S::Iz},
    {"rz", Form::Number, &S::rz},
    {"Sz", Form::Number, &S::Sz},
    {"J", Form::Number, &S::J},
    {"Cw", Form::Number, &S::Cw},
    {"C", Form::Number, &S::C},
    {"Wno", Form::Number, &S::Wno},
    {"Sw1", Form::Number, &S::Sw1},
    {"Sw2", Form::Number, &S::Sw2},
    {"Sw3", Form::Number, &S::Sw3},
    {"Qf", Form::Number, &S::Qf},
    {"Qw", Form::Number, &S::Qw},
    {"ro", Form::Number, &S::r0},
    {"H", Form::Number, &S::H},
    {"tan(\xE0)", Form::Number, &S::tan_alpha},
    {"Qs", Form::Number, &S::Qs},
    {"Iw", Form::Number, &S::Iw},
    {"zA", Form::Number, &S::zA},
    {"zB", Form::Number, &S::zB},
    {"zC", Form::Number, &S::zC},
    {"wA", Form::Number, &S::wA},
    {"wB", Form::Number, &S::wB},
    {"wC", Form::Number, &S::wC},
    {"SwA", Form::Number, &S::SwA},
    {"SwB", Form::Number, &S::SwB},
    {"SwC", Form::Number, &S::SwC},
    {"SzA", Form::Number, &S::SzA},
    {"SzB", Form::Number, &S::SzB},
    {"SzC", Form::Number, &S::SzC},
    {"rts", Form::Number, &S::rts},
    {"ho", Form::Number, &S::h0},
    {"PA", Form::Number, &S::PA},
    {"PB", Form::Number, &S::PB},
};
constexpr std::size_t kColumnCount = sizeof kColumns / sizeof kColumns[0];
// A row lost or doubled in kColumns would shift the fields behind it, so the count is pinned at
// compile time. The import demands the same number of fields in a line.
static_assert(kColumnCount == 79);

// Packs family numbers into a mask with one bit for each: fam({6, 7, 10}) is 64 + 128 + 1024 =
// 1216. The numbers must lie between 0 and 31, the width of the mask.
constexpr std::uint32_t fam(std::initializer_list<int> codes)
{
    std::uint32_t m = 0;
    for (int c : codes)
        m |= 1u << c;
    return m;
}
constexpr std::uint32_t kAll = (1u << kAiscFamilyCount) - 1;
constexpr std::uint32_t kIShapes = fam({0, 1, 2, 3, 4, 5, 7, 9});
constexpr std::uint32_t k0to5 = fam({0, 1, 2, 3, 4, 5});

// Which angles a check covers besides its families: equal legs only, unequal legs only.
enum class Legs { Any, Equal, Unequal };

// One property that must be greater than zero, with the mask of the families that need it. The
// field text is what the user sees in the error message.
struct Check {
    const char* field;
    double S::*member;
    std::uint32_t families;
    // For an angle, Equal or Unequal replaces the answer of the mask; other families still follow
    // the mask. H is thus demanded of equal-leg angles and of the tees in its mask, while zB is
    // demanded of unequal-leg angles.
    Legs angleLegs = Legs::Any; // for family 6 only
};

// The numbers in the masks are positions in AiscShapeTable, so reordering that table would
// silently move these checks to other shapes. Families 8 and 14 stand in no explicit list and are
// tested through the masks made from kAll: A, d, J and the eight properties from Ix to ry.
const Check kChecks[] = {
    {"A", &S::A, kAll},
    {"d", &S::d, kAll & ~fam({11, 12, 13})},
    {"Ht", &S::Ht, fam({11})},
    {"h", &S::h, fam({11})},
    {"OD", &S::OD, fam({12, 13})},
    {"bf", &S::bf, kIShapes},
    {"B", &S::B, fam({11})},
    {"b", &S::b, fam({6, 10, 11})},
    {"ID", &S::ID, fam({13})},
    {"tw", &S::tw, kIShapes},
    {"tf", &S::tf, kIShapes},
    {"t", &S::t, fam({6, 10})},
    {"tdes", &S::tdes, fam({11, 12, 13})},
    {"tnom", &S::tnom, fam({11, 12, 13})},
    {"kdes", &S::kdes, fam({0, 1, 2, 3, 4, 5, 6, 7, 9})},
    {"x", &S::x, fam({4, 5, 6})},
    {"y", &S::y, fam({6, 7, 10})},
    {"e0", &S::e0, fam({4, 5})},
    {"xp", &S::xp, fam({4, 5, 6})},
    {"yp", &S::yp, fam({6, 7, 10})},
    {"Ix", &S::Ix, kAll},
    {"Zx", &S::Zx, kAll},
    {"Sx", &S::Sx, kAll},
    {"rx", &S::rx, kAll},
    {"Iy", &S::Iy, kAll},
    {"Zy", &S::Zy, kAll},
    {"Sy", &S::Sy, kAll},
    {"ry", &S::ry, kAll},
    {"Iz", &S::Iz, fam({6})},
    {"rz", &S::rz, fam({6})},
    {"Sz", &S::Sz, fam({6})},
    {"J", &S::J, kAll & ~fam({10})},
    {"Cw", &S::Cw, fam({0, 1, 2, 3, 4, 5, 6, 7, 9})},
    {"C", &S::C, fam({11, 12})},
    {"Wno", &S::Wno, k0to5},
    {"Sw1", &S::Sw1, k0to5},
    {"Sw2", &S::Sw2, fam({4, 5})},
    {"Sw3", &S::Sw3, fam({4, 5})},
    {"Qf", &S::Qf, k0to5},
    {"Qw", &S::Qw, k0to5},
    {"r0", &S::r0, fam({4, 5, 6, 7, 9, 10})},
    {"H", &S::H, fam({4, 5, 6, 7, 9, 10}), Legs::Equal},
    {"tan_alpha", &S::tan_alpha, fam({6})},
    {"Qs", &S::Qs, fam({6, 7, 9, 10})},
    {"Iw", &S::Iw, fam({6})},
    {"zA", &S::zA, fam({6})},
    {"zB", &S::zB, fam({6}), Legs::Unequal},
    {"zC", &S::zC, fam({6})},
    {"wA", &S::wA, fam({6})},
    {"wB", &S::wB, fam({6})},
    {"wC", &S::wC, fam({6})},
    {"SwA", &S::SwA, fam({6})},
    {"SwB", &S::SwB, fam({6}), Legs::Unequal},
    {"SwC", &S::SwC, fam({6})},
    {"SzA", &S::SzA, fam({6})},
    {"SzB", &S::SzB, fam({6})},
    {"SzC", &S::SzC, fam({6})},
    {"rts", &S::rts, k0to5},
    {"h0", &S::h0, k0to5},
    {"PA", &S::PA, fam({0})},
    {"PB", &S::PB, fam({0})},
};

void error_box(const std::string& text)
{
    GetHost().MessageBox(text, "", kyMB_OK, kyMB_ICONERROR, kyIDOK);
}

void plain_box(const std::string& text)
{
    GetHost().MessageBox(text, "", kyMB_OK, kyMB_ICONNONE, kyIDOK);
}

// The error_code overload turns a failed lookup into false instead of an exception. A folder gives
// false as well, so it is never opened as if it were a table.
bool is_regular(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// Both files are written to temporary files first; the old ones are replaced only when both are complete,
// the table before the index, and the old table comes back when the index cannot be put in place.
bool replace_tables(const std::filesystem::path& folder, const std::string& tableBytes, const std::string& indexText)
{
    const std::filesystem::path table = folder / AiscTableFileName;
    const std::filesystem::path index = folder / AiscIndexFileName;
    std::error_code ec;
    // A failure is not reported on the spot; it shows when the first temporary file cannot be made
    // in the folder.
    std::filesystem::create_directories(folder, ec);
    for (const auto& target : {table, index}) {
        // Something other than a regular file under either name is refused before anything is
        // written, so that the renames below do not meet it halfway through.
        if (std::filesystem::exists(target, ec) && !is_regular(target)) {
            error_box("Error opening file " + target.filename().string());
            return false;
        }
    }
    // The temporary lies beside its target, so the rename that follows stays within one folder and
    // moves a finished file instead of copying bytes.
    const std::filesystem::path newTable =
        kvsSectionBinary::write_temporary(table, [&](std::ostream& os) { return bool(os << tableBytes); });
    if (newTable.empty()) {
        error_box("Error opening file " + std::string(AiscTableFileName));
        return false;
    }
    const std::filesystem::path newIndex =
        kvsSectionBinary::write_temporary(index, [&](std::ostream& os) { return bool(os << indexText); });
    if (newIndex.empty()) {
        // The table's temporary is already complete here and has to go too, or a failed import
        // would leave a stray file in the folder.
        std::filesystem::remove(newTable, ec);
        error_box("Error opening file " + std::string(AiscIndexFileName));
        return false;
    }
    std::filesystem::path oldTable;
    if (is_regular(table)) {
        // The empty temporary only reserves an unused name, and the rename moves the old table
        // over it. If either step fails, oldTable ends up empty, which the later steps take as
        // nothing to bring back.
        oldTable = kvsSectionBinary::write_temporary(table, [](std::ostream&) { return true; });
        if (oldTable.empty() || std::rename(table.c_str(), oldTable.c_str()) != 0) {
            std::filesystem::remove(oldTable, ec);
            oldTable.clear();
        }
    }
    if (std::rename(newTable.c_str(), table.c_str()) != 0) {
        if (!oldTable.empty())
            std::rename(oldTable.c_str(), table.c_str());
        std::filesystem::remove(newTable, ec);
        std::filesystem::remove(newIndex, ec);
        error_box("Error opening file " + std::string(AiscTableFileName));
        return false;
    }
    // The new table is already in place at this point. If the index cannot follow, the kept table
    // goes back, since the old index counts the records of the old table and would point into the
    // wrong places of the new one.
    if (std::rename(newIndex.c_str(), index.c_str()) != 0) {
        if (!oldTable.empty())
            std::rename(oldTable.c_str(), table.c_str());
        else
            std::filesystem::remove(table, ec);
        std::filesystem::remove(newIndex, ec);
        error_box("Error opening file " + std::string(AiscIndexFileName));
        return false;
    }
    // The kept table may go only now, when both renames have succeeded and no step is left that
    // could need it.
    if (!oldTable.empty())
        std::filesystem::remove(oldTable, ec);
    return true;
}

} // namespace

// The lambda runs once, at the first call, and later calls return the same string. Taking the
// names from kColumns keeps the header in step with the data: it begins
// Type,EDI_Std_Nomenclature,AISC_Manual_Label and has no comma at either end.
const std::string& AiscTextHeader()
{
    static const std::string header = [] {
        std::string h;
        for (const Column& c : kColumns) {
            if (!h.empty())
                h += ',';
            h += c.header;
        }
        return h;
    }();
    return header;
}

// A family number out of range has no checks and passes, so a caller must deal with unknown labels
// first. The loop does not stop at the first failure, so one message names each property that has
// to be corrected.
std::string check_aisc_properties(const kySect_AISC& shape, int family)
{
    if (family < 0 || family >= kAiscFamilyCount)
        return {};
    // Exact comparison serves here because the import converts both legs the same way: 4 and 4.0
    // read as the same double.
    const bool equalLegs = shape.d == shape.b;
    std::string failed;
    for (const Check& c : kChecks) {
        // Brings the family's bit down to bit 0. With the mask 1216 of families 6, 7 and 10,
        // family 6 gives 1216 >> 6 = 19, which is odd, so the check applies; family 8 gives 4, so
        // it does not.
        bool applies = (c.families >> family) & 1u;
        if (family == kyAISC_L && c.angleLegs == Legs::Equal)
            applies = equalLegs;
        else if (family == kyAISC_L && c.angleLegs == Legs::Unequal)
            applies = !equalLegs;
        const double v = shape.*c.member;
        // A field holding ? or nothing has been read as 0, so this test catches a missing value as
        // well as a negative one.
        if (applies && v <= 0)
            failed += std::string("Invalid property ") + c.field;
    }
    if (failed.empty())
        return {};
    return "Errors in section " + shape.AISC_Manual_Label + ":\n" + failed;
}

bool ascii_binary(const std::string& path)
{
    return ascii_binary(std::filesystem::path(path), GetHost().UserDataFolder());
}

// Works in stages: read and check the rows, number the families, complete the double angles, build
// both files in memory, and replace them last. A bad row can therefore end the import at any point
// without a file having been touched.
bool ascii_binary(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    std::ifstream in;
    if (is_regular(path))
        in.open(path, std::ios::binary);
    if (!in.is_open()) {
        plain_box("Error opening file " + path.string());
        return false;
    }
    std::array<std::vector<kySect_AISC>, kAiscFamilyCount> families;
    std::set<std::string, CStringCompareNoCase> labels;
    std::string line;
    // The header is passed over without being compared with AiscTextHeader, so columns are known
    // by position alone and a spreadsheet must not reorder them.
    std::getline(in, line); // the header
    // Starts at 1 for the header, so that the number in a message is the one a text editor shows.
    int lineNumber = 1;
    while (std::getline(in, line)) {
        ++lineNumber;
        // The file is opened in binary mode, so a line ended by CR and LF still carries its CR,
        // which would otherwise become part of the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 2)
            continue;
        std::vector<std::string> fields;
        split(fields, line);
        // The exact count makes the indexing below valid, for fields[1] and fields[2] as well as
        // for the loop up to kColumnCount.
        if (fields.size() != kColumnCount) {
            error_box(kyFormat("Line %d of %s has %zu fields, %zu expected", lineNumber, path.string().c_str(),
                               fields.size(), kColumnCount));
            return false;
        }
        kySect_AISC s;
        s.EDI_Std_Nomenclature = file_text_to_utf8(fields[1]);
        s.AISC_Manual_Label = file_text_to_utf8(fields[2]);
        for (const std::string* name : {&s.AISC_Manual_Label, &s.EDI_Std_Nomenclature}) {
            // The limit is one unit below the field size because put_utf16 keeps a closing zero
            // and would cut a longer name without notice. A character outside the basic plane
            // counts as two units.
            if (kvsSectionBinary::utf16_units(*name) > kAiscNameUnits - 1) {
                error_box(kyFormat("Line %d of %s: the name %s is longer than %zu characters", lineNumber,
                                   path.string().c_str(), name->c_str(), kAiscNameUnits - 1));
                return false;
            }
        }
        // Labels are compared without regard to case, as the lookup by name does; that lookup
        // returns the first match, so a second row with the same label could never be found. The
        // test comes before the family is known and so covers rows that are dropped later.
        if (!labels.insert(s.AISC_Manual_Label).second) {
            error_box("Duplicate section found " + s.AISC_Manual_Label);
            return false;
        }
        for (std::size_t i = 3; i < kColumnCount; ++i) {
            const Column& c = kColumns[i];
            switch (c.form) {
            case Form::Flag:
                // T or t gives 1; other text, an empty field included, gives 0.
                s.*c.member = EqualNoCase(fields[i], "T") ? 1.0 : 0.0;
                break;
            case Form::Number:
                s.*c.member = c_atof(fields[i]);
                break;
            case Form::Fraction:
                s.*c.member = convert_fraction_decimal(fields[i]);
                break;
            default:
                break;
            }
        }
        // The family comes from the label, and the Type field in column 0 is not consulted. A
        // label that fits no family, such as an HSS name with three X, is dropped without a
        // message.
        const int family = get_shape(s.AISC_Manual_Label);
        if (family < 0)
            continue;
        const std::string errors = check_aisc_properties(s, family);
        if (!errors.empty()) {
            error_box(errors);
            return false;
        }
        // Appending keeps the order of the text within a family, which becomes the order of the
        // records in the table.
        families[static_cast<std::size_t>(family)].push_back(std::move(s));
    }

    auto& table = AiscShapeTable();
    std::int32_t first = 0;
    for (std::size_t f = 0; f < families.size(); ++f) {
        table[f].Count = static_cast<std::int32_t>(families[f].size());
        // First is the number of records in the families before this one: counts of 3, 2 and 4
        // give First 0, 3 and 5. An empty family gets the same First as the one after it.
        table[f].First = first;
        first += table[f].Count;
    }
    // A double angle's torsion and warping constants are those of its two angles.
    for (kySect_AISC& pair : families[kyAISC_2L]) {
        // Done after the last row has been read, because an angle may stand below its pair in the
        // text. The name 2L4X4X1/2X3/8 leads to L4X4X1/2; if no such angle was imported, the pair
        // keeps the J and Cw of its own row.
        const std::string single = get_single_angle_from_double_angle(pair.AISC_Manual_Label);
        for (const kySect_AISC& angle : families[kyAISC_L]) {
            if (EqualNoCase(angle.AISC_Manual_Label, single)) {
                pair.J = 2 * angle.J;
                pair.Cw = 2 * angle.Cw;
                break;
            }
        }
    }
    // The index holds the number of families and then one line of type and count for each, such as
    // W 3. First is not stored, since get_shape_index adds it up again from the counts.
    std::string indexText = kyFormat("%d\n", kAiscFamilyCount);
    std::string tableBytes;
    for (std::size_t f = 0; f < families.size(); ++f) {
        indexText += table[f].Type + " " + std::to_string(table[f].Count) + "\n";
        // Records must follow in the same family order as the index lines, because their position
        // in the file is what First counts.
        for (const kySect_AISC& s : families[f])
            tableBytes += aisc_record_bytes(s);
    }
    if (!replace_tables(folder, tableBytes, indexText))
        return false;
    plain_box(std::string("New ") + AiscIndexFileName + " and " + AiscTableFileName + " files are saved in " +
              folder.string());
    return true;
}

bool binary_ascii(const std::string& path)
{
    return binary_ascii(std::filesystem::path(path), GetAiscTableFolder());
}

bool binary_ascii(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    const std::filesystem::path tablePath = folder / AiscTableFileName;
    std::ifstream table;
    if (is_regular(tablePath))
        table.open(tablePath, std::ios::binary);
    if (!table.is_open()) {
        plain_box("Error opening file " + tablePath.string());
        return false;
    }
    std::vector<kyAISC_Shape> index;
    // get_shape_index has shown its own message by now, so none is added here.
    if (!get_shape_index(index, folder / AiscIndexFileName))
        return false;
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !is_regular(path)) {
        plain_box("Error opening file " + path.string());
        return false;
    }
    std::string text = AiscTextHeader() + "\n";
    const auto& names = AiscShapeTable();
    // Stops at the shorter of the two lists: an index with fewer families exports those it has,
    // and one with more has no type names for the rest.
    for (std::size_t f = 0; f < index.size() && f < names.size(); ++f) {
        // A short read in the family before leaves the stream failed, and seekg would then not
        // move.
        table.clear();
        // First counts records, so it is multiplied by the record size. The product is formed in
        // the wide offset type, as it can exceed 32 bits.
        table.seekg(static_cast<std::streamoff>(index[f].First) * static_cast<std::streamoff>(kAiscRecordBytes));
        kySect_AISC s;
        for (std::int32_t i = 0; i < index[f].Count && read_aisc_record(table, s); ++i) {
            // Both HSS families are written with the type HSS. The import still tells them apart,
            // because get_shape counts the X in the label.
            text += f == kyAISC_HSSP ? std::string("HSS") : names[f].Type;
            text += "," + s.EDI_Std_Nomenclature + "," + s.AISC_Manual_Label;
            for (std::size_t c = 3; c < kColumnCount; ++c) {
                const double v = s.*kColumns[c].member;
                text += ',';
                switch (kColumns[c].form) {
                case Form::Flag:
                    text += v == 0 ? "F" : "T";
                    break;
                case Form::Fraction:
                    text += convert_decimal_fraction(v);
                    break;
                default:
                    // Six significant digits are kept, so 1234567 is written as 1.23457e+06, and 0
                    // is written as ? and reads back as 0.
                    text += convert_decimal_string(v);
                    break;
                }
            }
            text += '\n';
        }
    }
    const std::filesystem::path temp =
        kvsSectionBinary::write_temporary(path, [&](std::ostream& os) { return bool(os << text); });
    // The text goes to a temporary first, so an existing export stays whole until its replacement
    // is complete.
    if (temp.empty() || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::filesystem::remove(temp, ec);
        plain_box("Error opening file " + path.string());
        return false;
    }
    plain_box("Current AISC sections are exported to file " + path.string());
    return true;
}
