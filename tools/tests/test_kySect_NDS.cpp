/*
 * Checks how NDS timber sections are built from size lists, stored as fixed-size binary records
 * and read back from table files. The first test follows one text line through the converter to a
 * record and then a section, and the next works on sections made directly from sizes. The last two
 * go through the file loader, with a scoped recording host in place first so that its error
 * messages can be inspected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "testsupport/kyTestFolder.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/sections/kySect_NDS.h"

TEST(NdsSections, ConverterLineGivesRectangleProperties)
{
    kyTestFolder folder;
    // Two heading lines, one size line with a surplus fifth field, and a blank line; only the size
    // line may produce a record.
    const auto list = folder.write("sawn.csv", "title\nheadings\n2,4,1.5,3.5,ignored\n\n");
    std::ostringstream text, table;
    ASSERT_TRUE(nds_ascii_binary_helper(list, text, table, 0));
    // One record takes 344 bytes, so this also shows that headings and blank line added nothing.
    // It must hold before the bytes are decoded below.
    ASSERT_EQ(table.str().size(), 344u);
    const kySect_NDS s = nds_record_from_bytes(reinterpret_cast<const unsigned char*>(table.str().data()));
    EXPECT_EQ(s.Shape, "SawnLum2x4");
    EXPECT_EQ(s.b, 1.5);
    EXPECT_EQ(s.d, 3.5);
    EXPECT_DOUBLE_EQ(s.A, 5.25);
    // Ix is b*d^3/12 = 1.5*42.875/12 = 5.359375, and Sx divides it by d/2 = 1.75 to give 3.0625.
    // Iy and Sy swap the roles of b and d.
    EXPECT_DOUBLE_EQ(s.Ix, 5.359375);
    EXPECT_DOUBLE_EQ(s.Sx, 3.0625);
    EXPECT_DOUBLE_EQ(s.Iy, 0.984375);
    EXPECT_DOUBLE_EQ(s.Sy, 1.3125);
    EXPECT_DOUBLE_EQ(s.rx, std::sqrt(5.359375 / 5.25));
    EXPECT_DOUBLE_EQ(s.J, calc_rect_J(1.5, 3.5));
    // The text output has six significant digits, so 5.359375 appears as 5.35938, and each section
    // modulus comes before its moment of inertia.
    EXPECT_EQ(text.str(), "SawnLum2x4,2,4,1.5,3.5,5.25,3.0625,5.35938,1.3125,0.984375\n");

    const kySect_NDS glulam = make_nds_section(1, 0, 0, 5.125, 6);
    EXPECT_EQ(glulam.Shape, "GluLamW5.125x6");
    EXPECT_EQ(glulam.nominal_b, 0);
}

TEST(NdsSections, KindsScalingAndMemberSection)
{
    // Matching is case-sensitive: the lower-case name gives -1, just like an unrelated one.
    const std::pair<const char*, int> kinds[] = {
        {"SawnLum2x4", 0}, {"GluLamW5.125x6", 1}, {"GluLamS3x6", 2}, {"sawnlum2x4", -1}, {"Oak", -1}};
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(get_nds_shape(name), kind) << name;
    kySect_NDS a = make_nds_section(0, 2, 4, 1.5, 3.5), b = a;
    // Equality, unlike the kind lookup, ignores the case of the shape name.
    b.Shape = "SAWNLUM2X4";
    EXPECT_TRUE(a == b);

    kySect_NDS s = a;
    convert_nds_units(s, 25.4);
    // Properties scale by the power of their length dimension: area by 25.4^2 = 645.16, J by the
    // fourth power, Sx by the third. Nominal sizes are names, so they stay 2 and 4.
    EXPECT_DOUBLE_EQ(s.A, 5.25 * 645.16);
    EXPECT_DOUBLE_EQ(s.J, a.J * std::pow(25.4, 4));
    EXPECT_DOUBLE_EQ(s.Sx, a.Sx * std::pow(25.4, 3));
    EXPECT_EQ(s.nominal_b, 2);
    EXPECT_EQ(s.nominal_d, 4);

    kySect sect(3);
    sect.tf = 0.7, sect.tw = 0.8;
    transform_nds_to_ostrel_section(sect, a);
    EXPECT_EQ(sect.label, "SawnLum2x4");
    EXPECT_DOUBLE_EQ(sect.Ay, 5.25 / 1.2);
    EXPECT_DOUBLE_EQ(sect.Az, 5.25 / 1.2);
    EXPECT_EQ(sect.Iz, a.Ix);
    EXPECT_EQ(sect.tf, 0.7);
    EXPECT_EQ(sect.tw, 0.8);
    EXPECT_EQ(sect.number, 3);
}

TEST(NdsSections, TableFileReading)
{
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped(host);
    // Starting with three elements shows that loading an empty file clears the old contents.
    std::vector<kySect_NDS> sections(3);
    EXPECT_TRUE(load_nds_sections(sections, folder.write("empty.tbl", "").string()));
    EXPECT_TRUE(sections.empty());
    const std::string two =
        nds_record_bytes(make_nds_section(0, 2, 4, 1.5, 3.5)) + nds_record_bytes(make_nds_section(2, 0, 0, 3, 6));
    // 2*344 + 12 = 700 bytes; the incomplete record at the end is dropped without failing the
    // load.
    EXPECT_TRUE(load_nds_sections(sections, folder.write("700.tbl", two + std::string(12, 'x')).string()));
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[1].Shape, "GluLamS3x6");
    EXPECT_FALSE(load_nds_sections(sections, (folder.path() / "none.tbl").string()));
    // A failed open leaves the two sections loaded earlier in place.
    EXPECT_EQ(sections.size(), 2u);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Error opening file " + (folder.path() / "none.tbl").string());
}

TEST(NdsSections, BuiltTableHoldsEveryListedSize)
{
    kyTestFolder folder;
    kyRecordingHost host;
    host.userData = folder.path();
    kyScopedHost scoped(host);
    std::vector<kySect_NDS> sections;
    ASSERT_TRUE(load_nds_sections(sections, GetNdsTablePath().string()));
    ASSERT_EQ(sections.size(), 85u + 231u + 254u);
    EXPECT_EQ(sections.front().Shape, "SawnLum1x3");
    const auto twoByFour =
        std::find_if(sections.begin(), sections.end(), [](const kySect_NDS& s) { return s.Shape == "SawnLum2x4"; });
    ASSERT_NE(twoByFour, sections.end());
    EXPECT_DOUBLE_EQ(twoByFour->Ix, 5.359375);
    // Index 85 is the first record after the opening block of 85, so the kind must change to 1
    // there.
    EXPECT_EQ(get_nds_shape(sections[85].Shape), 1);
    EXPECT_EQ(get_nds_shape(sections.back().Shape), 2);
}
