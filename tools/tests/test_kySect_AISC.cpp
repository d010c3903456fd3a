/*
 * Tests the AISC shape code from reading a shape name to exchanging the whole table as text. The
 * first tests work on names, records and fractions in memory. The AiscTable fixture installs a
 * recording host, which supplies the folders and collects the messages, so lookups and imports run
 * on real files. An import writes table and index into the host's user folder, and later lookups
 * then read from there. The binary table has fixed-size records sorted by family, and the index
 * tells where each family starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "testsupport/kyTestFolder.h"
#include "tools/kvsConstants.h"
#include "tools/kvsHost.h"
#include "tools/sections/kvsAiscTable.h"
#include "tools/sections/kvsFraction.h"
#include "tools/sections/kySect_AISC.h"

namespace {

std::filesystem::path source_csv()
{
    return std::filesystem::path(OSTREL_SOURCE_DIR) / "data" / "sources" / "aisc-shapes-v14.1-us.csv";
}

// The lines of the source database whose label is one of `labels`, in file order.
std::string source_lines(std::initializer_list<const char*> labels)
{
    // A label has to stand between two commas, so L4X3X1/2 is not found inside 2L4X3X1/2X3/8LLBB.
    // Binary mode passes the bytes on unchanged, and the newline that getline removes is put back.
    std::ifstream in(source_csv(), std::ios::binary);
    std::string line, out;
    while (std::getline(in, line))
        for (const char* l : labels)
            if (line.find(std::string(",") + l + ",") != std::string::npos)
                out += line + "\n";
    return out;
}

std::string header()
{
    return AiscTextHeader() + "\n";
}

// Every test reads the tables that the build made beside the test program, never a user's own.
class AiscTable : public ::testing::Test {
protected:
    // The order of these members matters: scoped is built from host, so it must come after it, and
    // being destroyed first it ends while host still exists.
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped{host};
    // Only the path is set here. Once an import has written its files to it, GetAiscTableFolder
    // returns this folder instead of the one with the built tables.
    void SetUp() override { host.userData = folder.path() / "user"; }

    // Opens the table anew on each call, so a lookup after an import reads the new file. The
    // family is -1 if the shape is not found; a caller that passes no pointer cannot tell a miss
    // from a hit except by the record's contents.
    kySect_AISC lookup(const std::string& name, int* family = nullptr)
    {
        std::ifstream table(GetAiscTablePath(), std::ios::binary);
        kySect_AISC s;
        const int f = get_aisc_section(s, table, name);
        if (family)
            *family = f;
        return s;
    }
    // Each message is followed by a bar, so a single message compares equal to its text plus "|",
    // and no messages give an empty string.
    std::string errors() const
    {
        std::string all;
        for (const auto& m : host.messages)
            all += m.text + "|";
        return all;
    }
};

} // namespace

TEST(AiscShapes, FamilyOfName)
{
    // Longer prefixes must win over shorter ones: WT12X34 is 7 and not 0, MC8X8.5 is 5 and not 1,
    // 2L3X3X1/4 is 10. HSS splits by its dimensions: three of them make a rectangular tube, 11,
    // two a round one, 12, and a single one no family, -1. Letter case does not count.
    const std::pair<const char*, int> cases[] = {
        {"hss6x6x1/2", 11}, {"HSS6.625X.280", 12}, {"HSS6", -1},    {"Pipe4Std", 13}, {"P4", 13},
        {"TS4X4X1/4", 14},  {"2L3X3X1/4", 10},     {"X12", -1},     {"WT12X34", 7},   {"W12X26", 0},
        {"MC8X8.5", 5},     {"mt5x4", 8},          {"ST6X25", 9},   {"HP14X73", 3},   {"S3X5.7", 2},
        {"M4X6", 1},        {"C15X50", 4},         {"L4X4X1/2", 6}, {"", -1},
    };
    for (const auto& [name, family] : cases)
        EXPECT_EQ(get_shape(name), family) << name;
}

TEST(AiscShapes, DoubleAngleNames)
{
    // The single angle is the name without its leading 2 and without what follows the third
    // dimension. A fourth dimension is the gap, as a fraction or a decimal: X3/8 gives 0.375.
    // Without one the gap is 0, even if LLBB follows.
    const std::tuple<const char*, const char*, double> cases[] = {
        {"2L4X3X1/2X3/8LLBB", "L4X3X1/2", 0.375}, {"2L4X4X1/2", "L4X4X1/2", 0.0},
        {"2L4X3X1/2LLBB", "L4X3X1/2", 0.0},       {"2l4x3x1/2x3/4slbb", "L4X3X1/2", 0.75},
        {"2L4X3X1/2X.75SLBB", "L4X3X1/2", 0.75},
    };
    for (const auto& [name, single, gap] : cases) {
        EXPECT_EQ(get_single_angle_from_double_angle(name), single) << name;
        EXPECT_EQ(get_2L_back2back_distance(name), gap) << name;
    }
}

TEST(AiscShapes, RecordBytesHoldEachFieldAtItsOffset)
{
    kySect_AISC s;
    s.Ix = 800;
    s.wC = -2.5;
    s.AISC_Manual_Label = "W18X50";
    s.EDI_Std_Nomenclature = std::string(45, 'E'); // longer than the field: cut, still terminated
    const std::string bytes = aisc_record_bytes(s);
    // The texts start at byte 784, and each takes 40 characters of two bytes: 784 + 80 + 80 = 944.
    // One character is kept for the terminator, which is why 45 letters come back as 39.
    ASSERT_EQ(bytes.size(), 944u);
    double ix = 0;
    std::memcpy(&ix, bytes.data() + 232, 8); // the machine is little-endian, as the file is
    EXPECT_EQ(ix, 800);
    // The length is given because the string would otherwise end at its first zero byte. An octal
    // escape takes at most three digits, so \0001 is a zero byte followed by the digit 1.
    EXPECT_EQ(bytes.substr(784, 6), std::string("W\0001\0008\0", 6));
    // Six characters of two bytes put the label's terminator at offset 12.
    EXPECT_EQ(bytes.substr(784 + 12, 2), std::string("\0\0", 2));
    EXPECT_EQ(bytes.substr(944 - 2, 2), std::string("\0\0", 2));
    const kySect_AISC back = aisc_record_from_bytes(reinterpret_cast<const unsigned char*>(bytes.data()));
    EXPECT_EQ(back.Ix, 800);
    EXPECT_EQ(back.wC, -2.5);
    EXPECT_EQ(back.AISC_Manual_Label, "W18X50");
    EXPECT_EQ(back.EDI_Std_Nomenclature, std::string(39, 'E'));
    EXPECT_EQ(aisc_record_bytes(back), bytes);
}

TEST(AiscShapes, ScalingByPowerOfLength)
{
    kySect_AISC s;
    s.A = 1;
    s.Cw = 1;
    s.J = 2;
    s.d = 3;
    s.W = 50;
    s.H = 0.9;
    s.tan_alpha = 0.5;
    s.h_tw = 40;
    // Each property is multiplied by the factor to the power of its length dimension: d by 25.4, A
    // by 25.4^2 = 645.16, J by the fourth power and Cw by the sixth. Weight and the pure ratios H,
    // tan_alpha and h_tw must stay as they are.
    convert_aisc_units(s, 25.4);
    EXPECT_DOUBLE_EQ(s.A, 645.16);
    EXPECT_DOUBLE_EQ(s.Cw, std::pow(25.4, 6));
    EXPECT_DOUBLE_EQ(s.J, 2 * std::pow(25.4, 4));
    EXPECT_DOUBLE_EQ(s.d, 3 * 25.4);
    EXPECT_EQ(s.W, 50);
    EXPECT_EQ(s.H, 0.9);
    EXPECT_EQ(s.tan_alpha, 0.5);
    EXPECT_EQ(s.h_tw, 40);
}

TEST(AiscShapes, MemberSectionOfEachKind)
{
    kySect_AISC w;
    w.AISC_Manual_Label = "W10X12";
    w.A = 3.54, w.d = 9.87, w.bf = 3.96, w.tf = 0.21, w.tw = 0.19, w.Ix = 53.8, w.Iy = 2.18, w.J = 0.0547;
    kySect sect(7);
    sect.Cw = 99;
    // The table's x axis becomes the member's z axis, so Ix arrives as Iz. Ay is the web, 0.19 *
    // 9.87 = 1.8753, and Az both flanges divided by 1.2, 2 * 3.96 * 0.21 / 1.2 = 1.386. The
    // target's number is left alone.
    transform_aisc_to_ostrel_section(sect, w);
    EXPECT_EQ(sect.number, 7);
    EXPECT_EQ(sect.Cw, 99);
    EXPECT_EQ(sect.label, "W10X12");
    EXPECT_EQ(sect.Iz, 53.8);
    EXPECT_DOUBLE_EQ(sect.Ay, 0.19 * 9.87);
    EXPECT_DOUBLE_EQ(sect.Az, 2 * 3.96 * 0.21 / 1.2);

    // Only the label changes, so the family is taken from the name: a tee has one flange and no
    // division by 1.2, which gives 3.96 * 0.21 = 0.8316.
    w.AISC_Manual_Label = "WT5X6";
    transform_aisc_to_ostrel_section(sect, w);
    EXPECT_DOUBLE_EQ(sect.Az, 3.96 * 0.21);

    kySect_AISC angle;
    angle.AISC_Manual_Label = "L4X3X1/2";
    angle.d = 4, angle.b = 3, angle.t = 0.5;
    // An angle has one thickness, which serves as both tf and tw; each shear area is a leg times
    // it, 4 * 0.5 and 3 * 0.5.
    transform_aisc_to_ostrel_section(sect, angle);
    EXPECT_EQ(sect.tf, 0.5);
    EXPECT_EQ(sect.tw, 0.5);
    EXPECT_EQ(sect.Ay, 2.0);
    EXPECT_EQ(sect.Az, 1.5);

    kySect_AISC tube;
    tube.AISC_Manual_Label = "HSS6X4X1/4";
    tube.A = 4.3, tube.b = 4, tube.d = 6, tube.tdes = 0.233;
    // With Ht and B still zero the shear areas fall back to half the area each, 2.15. Once they
    // are set, two walls count in each direction: 2 * 0.233 * 6 = 2.796 and 2 * 4 * 0.233 = 1.864.
    transform_aisc_to_ostrel_section(sect, tube);
    EXPECT_EQ(sect.Ay, 4.3 / 2);
    EXPECT_EQ(sect.Az, 4.3 / 2);
    tube.Ht = 6, tube.B = 4;
    transform_aisc_to_ostrel_section(sect, tube);
    EXPECT_DOUBLE_EQ(sect.Ay, 2 * 0.233 * 6);
    EXPECT_DOUBLE_EQ(sect.Az, 2 * 4 * 0.233);

    kySect_AISC pipe;
    pipe.AISC_Manual_Label = "Pipe4STD";
    pipe.OD = 4.5, pipe.tdes = 0.221, pipe.A = 2.96;
    transform_aisc_to_ostrel_section(sect, pipe);
    EXPECT_EQ(sect.b, 4.5);
    EXPECT_EQ(sect.tw, 0.221);
    EXPECT_EQ(sect.Ay, 2.96 / 2);
}

TEST(AiscFractions, TextAndNumber)
{
    // The fraction is counted in millionths and reduced by the greatest common divisor: 12.0625
    // leaves 62500/1000000, which is 1/16. Rounding comes first, so 2.9999999 carries over to 3.
    // Two spaces stand before the fraction even without a whole part, and zero is written as a
    // question mark.
    const std::pair<double, const char*> toText[] = {
        {1.5, "1  1/2"},  {0.375, "  3/8"},      {2.0, "2"},      {0.0, "?"},       {1.0 / 3, "  333333/1000000"},
        {2.3, "2  3/10"}, {12.0625, "12  1/16"}, {0.1, "  1/10"}, {2.9999999, "3"},
    };
    for (const auto& [value, text] : toText) {
        EXPECT_EQ(convert_decimal_fraction(value), text) << value;
        // Only a whole number of millionths survives the way to text and back; 1/3 and 2.9999999
        // are skipped because rounding has changed them.
        if (std::abs(value * 1e6 - std::round(value * 1e6)) < 1e-6) {
            EXPECT_DOUBLE_EQ(convert_fraction_decimal(convert_decimal_fraction(value)), value) << value;
        }
    }
    // Blank text and the question mark read as 0. Malformed text yields a number and not an error:
    // 3/8/2 gives 3, 1 0.5 gives 1, and a third word is ignored.
    const std::pair<const char*, double> toNumber[] = {
        {"1  1/2", 1.5}, {"  3/8", 0.375}, {"2", 2.0},       {"0.25", 0.25}, {"?", 0.0},         {"", 0.0},
        {"   ", 0.0},    {"3/8/2", 3.0},   {"1 1/2 7", 1.5}, {"1 0.5", 1.0}, {"2  5/8 ", 2.625},
    };
    for (const auto& [text, value] : toNumber)
        EXPECT_EQ(convert_fraction_decimal(text), value) << text;
    EXPECT_EQ(gcd(12, 18), 6);
    EXPECT_EQ(gcd(18, 12), 6);
    EXPECT_EQ(convert_decimal_string(0.0), "?");
    EXPECT_EQ(convert_decimal_string(0.865), "0.865");
    EXPECT_EQ(convert_decimal_string(535000), "535000");
}

TEST_F(AiscTable, BuiltTableHoldsTheWholeDatabase)
{
    std::vector<kyAISC_Shape> index;
    ASSERT_TRUE(get_shape_index(index));
    ASSERT_EQ(index.size(), 15u);
    // Indexed by family number as get_shape returns it. First is the running total of the counts
    // before it, so family 1 starts at record 273 and family 2 at 273 + 18 = 291.
    const int counts[15] = {273, 18, 28, 21, 32, 40, 127, 273, 14, 28, 609, 367, 128, 37, 0};
    int total = 0;
    for (int f = 0; f < 15; ++f) {
        EXPECT_EQ(index[f].Count, counts[f]) << f;
        EXPECT_EQ(index[f].First, total) << f;
        total += counts[f];
    }
    EXPECT_EQ(total, 1995);
    EXPECT_EQ(std::filesystem::file_size(GetAiscTablePath()), 1995u * 944u);

    std::ifstream table(GetAiscTablePath(), std::ios::binary);
    // Reading by family appends to the vector, so the fifteen calls together must gather all
    // records.
    std::vector<kySect_AISC> all;
    for (int f = 0; f < 15; ++f)
        get_aisc_section(all, table, f);
    EXPECT_EQ(all.size(), 1995u);

    int family = -2;
    const kySect_AISC w = lookup("w18x50", &family);
    EXPECT_EQ(family, 0);
    EXPECT_EQ(w.AISC_Manual_Label, "W18X50");
    EXPECT_EQ(w.A, 14.7);
    EXPECT_EQ(w.Ix, 800);
    EXPECT_EQ(w.Zx, 101);
    EXPECT_EQ(w.bfdet, 7.5); // fraction "7  1/2"

    const kySect_AISC pair = lookup("2L4X3X1/2X3/8LLBB");
    const kySect_AISC angle = lookup("L4X3X1/2");
    // Without this check a J of zero would satisfy the doubling below and prove nothing.
    ASSERT_GT(angle.J, 0);
    EXPECT_EQ(pair.J, 2 * angle.J);
    EXPECT_EQ(pair.Cw, 2 * angle.Cw);

    // A missing shape of a known family and a name of no family both give -1, and neither counts
    // as an error worth a message.
    lookup("W18X51", &family);
    EXPECT_EQ(family, -1);
    lookup("ZZ99", &family);
    EXPECT_EQ(family, -1);
    EXPECT_TRUE(host.messages.empty()) << errors();
}

TEST_F(AiscTable, ExportAndReimportGiveTheSameTableByteForByte)
{
    const std::filesystem::path text = folder.path() / "shapes.csv";
    // No import has run yet in this test, so the export reads the built tables. Importing that
    // text must reproduce both files exactly, which shows that the text loses no digit of any
    // property.
    ASSERT_TRUE(binary_ascii(text.string()));
    EXPECT_EQ(host.messages.back().text, "Current AISC sections are exported to file " + text.string());
    ASSERT_TRUE(ascii_binary(text.string())); // into the user's folder
    const std::filesystem::path user = host.userData;
    EXPECT_EQ(GetAiscTableFolder(), user);
    EXPECT_EQ(kyTestFolder::read(user / AiscTableFileName),
              kyTestFolder::read(host.ProgramDataFolder() / AiscTableFileName));
    EXPECT_EQ(kyTestFolder::read(user / AiscIndexFileName),
              kyTestFolder::read(host.ProgramDataFolder() / AiscIndexFileName));
    EXPECT_EQ(host.messages.back().text, "New aisc14u.idx and aisc14u.tbl files are saved in " + user.string());

    // The text starts with the header, alpha as one byte, and writes a round HSS with the Type HSS.
    const std::string csv = kyTestFolder::read(text);
    EXPECT_EQ(csv.substr(0, AiscTextHeader().size() + 1), header());
    EXPECT_NE(AiscTextHeader().find("tan(\xE0)"), std::string::npos);
    EXPECT_NE(csv.find("\nHSS,HSS6.625X.280,HSS6.625X0.280,"), std::string::npos);
}

TEST_F(AiscTable, ImportOfAHeaderAloneGivesEmptyFamilies)
{
    for (const std::string& text : {header(), std::string()}) {
        ASSERT_TRUE(ascii_binary(folder.write("empty.csv", text).string()));
        EXPECT_EQ(kyTestFolder::read(host.userData / AiscTableFileName), "");
        const std::string index = kyTestFolder::read(host.userData / AiscIndexFileName);
        // The index opens with the number of families, then has one line per family with name and
        // count, also for empty ones. Start positions are not stored in it, since they follow from
        // the counts.
        EXPECT_EQ(index.substr(0, 14), "15\nW 0\nM 0\nS 0");
        EXPECT_EQ(index.substr(index.size() - 5), "TS 0\n");
    }
}

TEST_F(AiscTable, FailedImportsNameTheirLineAndLeaveTheTablesAlone)
{
    const std::string w = source_lines({"W8X10"});
    ASSERT_FALSE(w.empty());
    // Replaces the label in every column that holds it. The search restarts from the beginning
    // each time, so the new text must not contain the old one between commas, or the loop would
    // not end.
    auto relabel = [](std::string line, const std::string& from, const std::string& to) {
        for (std::size_t p; (p = line.find("," + from + ",")) != std::string::npos;)
            line.replace(p + 1, from.size(), to);
        return line;
    };
    std::string noArea = w;
    // The search text starts with the seven characters ",F,10.0", so the six that follow,
    // ",2.96,", are the area field with its commas.
    noArea.replace(noArea.find(",F,10.0,2.96,") + 7, 6, ",0,");
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // The second case shows that repeats are detected even among shapes of no family, which an
    // import otherwise drops. Cutting at the last comma takes one field off the 79, and 5 + 35 =
    // 40 characters is one more than a name may have.
    const Case cases[] = {
        {"duplicate ignoring case", header() + w + relabel(w, "W8X10", "w8x10"), "Duplicate section found w8x10"},
        {"no family, then repeated", header() + relabel(w, "W8X10", "ZZ99") + relabel(w, "W8X10", "ZZ99"),
         "Duplicate section found ZZ99"},
        {"too few fields", header() + w + w.substr(0, w.rfind(',')) + "\n", "has 78 fields, 79 expected"},
        {"name too long", header() + relabel(w, "W8X10", "W8X10" + std::string(35, 'A')),
         "is longer than 39 characters"},
        {"failed check", header() + noArea, "Errors in section W8X10:\nInvalid property A"},
    };
    // A valid import comes first, so that the user's folder holds tables that a failed import
    // could damage.
    const std::string before = ascii_binary(folder.write("good.csv", header() + w).string()) ? "ok" : "failed";
    ASSERT_EQ(before, "ok");
    const std::string table = kyTestFolder::read(host.userData / AiscTableFileName);
    const std::string index = kyTestFolder::read(host.userData / AiscIndexFileName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.clear();
        EXPECT_FALSE(ascii_binary(folder.write("bad.csv", c.text).string()));
        // Exactly one message: an import stops at its first fault.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].text.find(c.message), std::string::npos) << host.messages[0].text;
        EXPECT_EQ(host.messages[0].icon, kyMB_ICONERROR);
        EXPECT_EQ(kyTestFolder::read(host.userData / AiscTableFileName), table);
        EXPECT_EQ(kyTestFolder::read(host.userData / AiscIndexFileName), index);
    }
    host.messages.clear();
    EXPECT_FALSE(ascii_binary((folder.path() / "missing.csv").string()));
    EXPECT_EQ(errors(), "Error opening file " + (folder.path() / "missing.csv").string() + "|");
    // The field count is named with the line it was found on.
    host.messages.clear();
    ascii_binary(folder.write("bad.csv", header() + w + "\n" + "a,b\n").string());
    EXPECT_NE(errors().find("Line 4 of"), std::string::npos) << errors();
}

TEST_F(AiscTable, ImportedShapesLandInTheirFamilies)
{
    // A shape of no family is dropped; a double angle takes its single angle's J and Cw whatever it says.
    std::string pair = source_lines({"2L4X3X1/2X3/8LLBB"});
    ASSERT_FALSE(pair.empty());
    // Three fields and 76 commas make the 79 fields a line must have, so ZZ99 is dropped for its
    // name and not for its length.
    const std::string text =
        header() + source_lines({"L4X3X1/2", "W8X10"}) + pair + "W,X1,ZZ99" + std::string(76, ',') + "\n";
    ASSERT_TRUE(ascii_binary(folder.write("some.csv", text).string())) << errors();
    EXPECT_EQ(AiscShapeTable()[kyAISC_L].Count, 1);
    // W8X10 is record 0 and the single angle record 1, so the double angles start at 2. The table
    // in memory is checked here before the index file is read, as the import has to update both.
    EXPECT_EQ(AiscShapeTable()[kyAISC_2L].First, 2);
    std::vector<kyAISC_Shape> index;
    ASSERT_TRUE(get_shape_index(index));
    EXPECT_EQ(index[kyAISC_W].Count, 1);
    EXPECT_EQ(index[kyAISC_L].Count, 1);
    EXPECT_EQ(index[kyAISC_2L].Count, 1);
    EXPECT_EQ(index[kyAISC_2L].First, 2);
    const kySect_AISC angle = lookup("L4X3X1/2"), twin = lookup("2L4X3X1/2X3/8LLBB");
    EXPECT_EQ(twin.J, 2 * angle.J);
    EXPECT_EQ(twin.Cw, 2 * angle.Cw);
    EXPECT_GT(twin.J, 0);
}

TEST(AiscChecks, AnglesByTheirLegs)
{
    kySect_AISC s;
    // With every number at 1 the record passes, so each step below can spoil chosen fields and see
    // only their effect.
    for (const kyAiscField& f : AiscRecordFields())
        s.*f.member = 1;
    s.AISC_Manual_Label = "L4X3X1/2";
    s.d = 4, s.b = 3;
    s.H = 0;
    EXPECT_EQ(check_aisc_properties(s, kyAISC_L), "") << "unequal legs need no H";
    s.d = 3;
    EXPECT_EQ(check_aisc_properties(s, kyAISC_L), "Errors in section L4X3X1/2:\nInvalid property H");
    // The legs decide what is required: equal legs need H but neither zB nor SwB, unequal legs the
    // reverse.
    s.H = 1, s.zB = 0, s.SwB = 0;
    EXPECT_EQ(check_aisc_properties(s, kyAISC_L), "") << "equal legs need no zB or SwB";
    s.d = 4;
    // The faults follow one heading and run together without a separator.
    EXPECT_EQ(check_aisc_properties(s, kyAISC_L),
              "Errors in section L4X3X1/2:\nInvalid property zBInvalid property SwB");
    s.J = 0, s.zB = 1, s.SwB = 1;
    EXPECT_EQ(check_aisc_properties(s, kyAISC_2L), "") << "a double angle's J comes from its angles";
    s.A = std::nan("");
    EXPECT_EQ(check_aisc_properties(s, kyAISC_2L), "");
}

TEST_F(AiscTable, IndexFileFaults)
{
    struct Case {
        const char* text;
        bool ok;
        std::size_t entries;
    };
    // Each line needs its newline, so the third text fails on its last entry. Entries read before
    // a fault stay in the vector, one there and none after a negative count, so a caller must look
    // at the return value and not at the size.
    const Case cases[] = {
        {"0\n", true, 0}, {"2\nW 3\nM 4\n", true, 2}, {"2\nW 3\nM 4", false, 1}, {"2\nW -3\nM 4\n", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host.messages.clear();
        std::vector<kyAISC_Shape> index;
        const auto path = folder.write("x.idx", c.text);
        EXPECT_EQ(get_shape_index(index, path), c.ok);
        EXPECT_EQ(index.size(), c.entries);
        if (!c.ok) {
            EXPECT_EQ(errors(), "Error reading file " + path.string() + "|");
        }
    }
    std::vector<kyAISC_Shape> index;
    EXPECT_FALSE(get_shape_index(index, folder.path() / "none.idx"));
}
