// DXF export and import: the bytes of the file written, the entities read back from drawings of other writers,
// the unit scale, and a model that goes out and comes back with the same members and shells.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "app/files/kyDxfFile.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"
#include "tools/kyUnit.h"

namespace {

// Checks the DXF text written for a model and the entities read from such text, on string streams
// and without files. The helpers build the expected text, whose lines end in CR LF, export a model
// to a string and read entities from one. Export tests compare the text itself, while import tests
// feed small handwritten drawings and look at kinds, points, units and error messages. The round
// trips export a model, read it, add the entities to an empty model and then merge, in that order,
// since each entity arrives on nodes of its own and the merge joins them.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

std::string Exported(const CkyStruct& model)
{
    std::ostringstream os;
    WriteDxfFile(os, model);
    return os.str();
}

std::vector<kyDxfEntity> Read(const std::string& text, double scale = 1.0, kyPoint insertion = {})
{
    std::istringstream is(text);
    return ReadDxfEntities(is, scale, insertion);
}

// An entity of the layer: its kind, then each corner k's x, y and z under the group codes 1k, 2k and 3k.
std::vector<std::string> Entity(const char* kind, const char* layer,
                                const std::vector<std::array<const char*, 3>>& corners)
{
    std::vector<std::string> lines = {"0", kind, "8", layer};
    for (std::size_t k = 0; k < corners.size(); ++k)
        for (int axis = 0; axis < 3; ++axis) {
            // The tens digit is the axis and the units digit the corner: X of the second corner is
            // 11 and Z of the fourth is 33.
            lines.push_back(std::to_string(10 * (axis + 1) + static_cast<int>(k)));
            lines.push_back(corners[k][static_cast<std::size_t>(axis)]);
        }
    return lines;
}

void ExpectPoint(const kyPoint& p, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
    EXPECT_DOUBLE_EQ(p.z, z);
}

} // namespace

TEST(DxfFile, ExportWritesUnfrozenMembersAndShell4sAsTheirEntities)
{
    CkyStruct m(kyNoFileInput);
    m.m_Nodes = {node(1, 0, 0, 0), node(2, 12.5, 0, 0), node(3, 12.5, 1.0 / 3.0, 0), node(4, 1234567.0, 5, -2)};
    m.m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4)};
    m.m_Members[1].status = 1; // selected: written like the others
    m.m_Members[2].status = 2; // frozen: left out
    m.m_Shell4s = {shell4(1, 1, 2, 3, 4), shell4(2, 4, 3, 2, 1)};
    // Status 3 combines selected, 1, with frozen, 2. Being frozen decides, so this shell has no
    // entity in the expected text; neither has the three-node shell below.
    m.m_Shell4s[1].status = 3;
    m.m_Shell3s = {shell3(1, 1, 2, 3)};
    const std::vector<std::string> header = {"0", "SECTION",      "2",  "HEADER", "9", "$INSUNITS", "70", "1",
                                             "9", "$MEASUREMENT", "70", "0",      "0", "ENDSEC"};
    std::vector<std::string> expected = header;
    // One third in the fewest digits that read back to the same double. In the same way whole
    // numbers are written without a point, and 1234567 without an exponent, where a stream's
    // default six digits would give 1.23457e+06.
    const char* third = "0.3333333333333333";
    for (const std::vector<std::string>& part :
         {std::vector<std::string>{"0", "SECTION", "2", "ENTITIES"},
          Entity("LINE", "Ostrel_Analysis_Beam", {{"0", "0", "0"}, {"12.5", "0", "0"}}),
          Entity("LINE", "Ostrel_Analysis_Beam", {{"12.5", "0", "0"}, {"12.5", third, "0"}}),
          Entity("3DFACE", "Ostrel_Analysis_Shell",
                 {{"0", "0", "0"}, {"12.5", "0", "0"}, {"12.5", third, "0"}, {"1234567", "5", "-2"}}),
          std::vector<std::string>{"0", "ENDSEC", "0", "EOF"}})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(Exported(m), Lines(expected));

    // A model without elements still gives a complete drawing: the header, an empty ENTITIES
    // section and the end mark.
    CkyStruct empty(kyNoFileInput);
    expected = header;
    expected.insert(expected.end(), {"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"});
    EXPECT_EQ(Exported(empty), Lines(expected));
}

TEST(DxfFile, TheExportNamesTheModelsLengthUnitAndTheImportReadsIt)
{
    struct Case {
        const char* unit;
        int index, insUnits, measurement;
    };
    // The model's unit index and the DXF code are different numberings: millimetres are index 2
    // but $INSUNITS 4. $MEASUREMENT is 0 for the inch units and 1 for the metric ones.
    for (const Case& c :
         {Case{"in", 0, 1, 0}, Case{"ft", 1, 2, 0}, Case{"mm", 2, 4, 1}, Case{"cm", 3, 5, 1}, Case{"m", 4, 6, 1}}) {
        SCOPED_TRACE(c.unit);
        CkyStruct m(kyNoFileInput);
        m.m_Unit.unitIndex[UC_LENGTH] = c.index;
        const std::string text = Exported(m);
        EXPECT_NE(text.find(Lines({"9", "$INSUNITS", "70", std::to_string(c.insUnits), "9", "$MEASUREMENT", "70",
                                   std::to_string(c.measurement)})),
                  std::string::npos)
            << text;
        std::istringstream is(text);
        EXPECT_EQ(ReadDxfLengthUnit(is), c.index);
    }
    // Drawings that name no unit of the list, or none at all.
    for (const char* text : {"0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n",
                             "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n0\n0\nENDSEC\n0\nEOF\n",
                             "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n3\n0\nENDSEC\n0\nEOF\n",
                             "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                             "0\nLINE\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nEOF\n",
                             ""}) {
        std::istringstream is(text);
        // -1 stands for no usable unit: the codes 0 and 3, which match none of the five units, a
        // header without the variable, a $INSUNITS that appears in the entities and not in the
        // header, and an empty file.
        EXPECT_EQ(ReadDxfLengthUnit(is), -1) << text;
    }
    // Another writer's header, with its unit among other variables and blanks around the codes.
    std::istringstream other("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n  9\n$INSUNITS\n 70\n     2\n"
                             "  0\nENDSEC\n  0\nEOF\n");
    EXPECT_EQ(ReadDxfLengthUnit(other), 1);
}

TEST(DxfFile, AShortMemberFarFromTheOriginComesBackOnTwoNodes)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    CkyStruct m(kyNoFileInput);
    // Nodes 1 and 2 are 0.4 apart but agree in their first six digits, so coordinates rounded to
    // these would fall together in the merge and the member would lose its length. Node 3 has
    // values that need up to 17 digits, such as 0.1 + 0.2.
    m.m_Nodes = {node(1, 123456.0, 0, 0), node(2, 123456.4, 0, 0), node(3, 0.1 + 0.2, 1e-7, -98765.4321)};
    m.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    std::istringstream is(Exported(m));
    CkyStruct back(kyNoFileInput);
    AddDxfEntities(back, ReadDxfEntities(is, 1.0, kyPoint()));
    // Two lines arrive on four nodes; merging the shared end leaves three.
    back.Merge(2);
    ASSERT_EQ(back.m_Nodes.size(), 3u);
    ASSERT_EQ(back.m_Members.size(), 2u);
    // Every coordinate reads back to the very number written.
    for (std::size_t i = 0; i < 3; ++i) {
        // Exact equality is meant: EXPECT_DOUBLE_EQ would let a difference of a few last bits
        // pass.
        EXPECT_EQ(back.m_Nodes[i].x, m.m_Nodes[i].x);
        EXPECT_EQ(back.m_Nodes[i].y, m.m_Nodes[i].y);
        EXPECT_EQ(back.m_Nodes[i].z, m.m_Nodes[i].z);
    }
}

TEST(DxfFile, ExportRefusesAnElementOnAMissingNode)
{
    CkyStruct m(kyNoFileInput);
    m.m_Nodes = {node(1, 0)};
    m.m_Members = {member(4, 1, 9)};
    // The error names both the element and the node it lacks, so the user can find the record in
    // the model.
    EXPECT_EQ(thrown_by([&] { Exported(m); }), "member 4: error finding node 9");
}

TEST(DxfFile, ReadsLinesAndFacesOfTheEntitiesSectionOnly)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> kinds;
    };
    const std::string line = "0\nLINE\n8\nL\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n";
    // Kind 0 is a line and kind 2 a face. Entities of other kinds are passed over without ending
    // the section, and names such as ENDSEC or EOF count only as values of group code 0, so the
    // same word as a layer name under code 8 changes nothing. A file cut off inside the section
    // keeps what was read.
    const Case cases[] = {
        {"lower-case names, blanks around the codes, CR LF",
         "  0\r\nsection\r\n  2\r\nentities\r\n  0\r\nline\r\n 10\r\n1\r\n 20\r\n2\r\n 30\r\n3\r\n 11\r\n4\r\n "
         "21\r\n5\r\n"
         " 31\r\n6\r\n  0\r\n3dface\r\n 10\r\n0\r\n  0\r\nendsec\r\n  0\r\neof\r\n",
         {0, 2}},
        {"a circle between two lines",
         "0\nSECTION\n2\nENTITIES\n" + line + "0\nCIRCLE\n10\n9\n20\n9\n30\n9\n40\n1\n" + line + "0\nENDSEC\n0\nEOF\n",
         {0, 0}},
        {"the first value is EOF", "0\nEOF\n" + line, {}},
        {"no entities section", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nEOF\n", {}},
        {"only other entities", "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n10\n1\n0\nENDSEC\n0\nEOF\n", {}},
        {"lines of blocks are not the drawing's",
         "0\nSECTION\n2\nBLOCKS\n" + line + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC\n0\nEOF\n",
         {0}},
        {"a layer named ENDSEC does not end the section",
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nENDSEC\n10\n1\n" + line + "0\nENDSEC\n0\nEOF\n",
         {0, 0}},
        {"a file that ends inside its section", "0\nSECTION\n2\nENTITIES\n" + line, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> kinds;
        for (const kyDxfEntity& e : Read(c.text))
            kinds.push_back(e.kind);
        EXPECT_EQ(kinds, c.kinds);
    }
    const std::vector<kyDxfEntity> two =
        Read("0\nSECTION\n2\nENTITIES\n" + line + "0\nCIRCLE\n10\n9\n20\n9\n30\n9\n" + line + "0\nENDSEC\n0\nEOF\n");
    // The circle between the lines has 9 for each coordinate under the same codes 10, 20 and 30.
    // None of them may end up in the line before it or after it.
    ASSERT_EQ(two.size(), 2u);
    ExpectPoint(two[0].points[0], 1, 2, 3);
    ExpectPoint(two[0].points[1], 4, 5, 6);
}

TEST(DxfFile, EachEntityStartsFromTheDefaultsAndAThreeCornerFaceIsATriangle)
{
    // A 2-D line after a 3-D face: its Z is the drawing's 0, not the face's.
    const std::vector<kyDxfEntity> e = Read("0\nSECTION\n2\nENTITIES\n"
                                            "0\n3DFACE\n10\n0\n20\n0\n30\n7\n11\n1\n21\n0\n31\n7\n12\n1\n22\n1\n32\n7\n"
                                            "0\nLINE\n10\n2\n20\n0\n11\n3\n21\n0\n"
                                            "0\nENDSEC\n0\nEOF\n",
                                            1.0, kyPoint(0, 0, 100));
    ASSERT_EQ(e.size(), 2u);
    // The face gives three corners; the fourth takes the third's place, (1, 1, 7), and the
    // insertion point then lifts it to 107. The line after it has no Z codes and must start again
    // from 0, which gives 100 and not 107.
    ExpectPoint(e[0].points[3], 1, 1, 107);
    EXPECT_TRUE(IsCollapsedDxfFace(e[0], 0.01));
    ExpectPoint(e[1].points[0], 2, 0, 100);
    ExpectPoint(e[1].points[1], 3, 0, 100);

    kyDxfEntity square;
    square.kind = 2;
    square.points = {kyPoint(0, 0, 0), kyPoint(1, 0, 0), kyPoint(1, 1, 0), kyPoint(0, 1, 0)};
    EXPECT_FALSE(IsCollapsedDxfFace(square, 0.01));
    // Moves the fourth corner to 0.005 from the third, within the tolerance of 0.01, so the face
    // counts as a triangle although the two corners are not equal.
    square.points[3] = kyPoint(1, 1.005, 0);
    EXPECT_TRUE(IsCollapsedDxfFace(square, 0.01));
}

TEST(DxfFile, LengthsScaleFromTheDrawingUnitThenMoveByTheInsertionPoint)
{
    // The arguments are the drawing's unit and then the model's, as indices in the order in, ft,
    // mm, cm, m. Feet into inches gives 12; an index outside the list, such as 5, throws.
    EXPECT_NEAR(DxfLengthScale(2, 4), 0.001, 1e-15); // mm into m
    EXPECT_DOUBLE_EQ(DxfLengthScale(1, 0), 12.0);
    EXPECT_DOUBLE_EQ(DxfLengthScale(4, 1), 39.37007874015748 / 12.0);
    EXPECT_DOUBLE_EQ(DxfLengthScale(3, 3), 1.0);
    EXPECT_FALSE(thrown_by([] { DxfLengthScale(5, 0); }).empty());

    const std::vector<kyDxfEntity> e = Read(
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1000\n20\n-250\n30\n0\n11\n+2.5e3\n21\n0\n31\n0\n0\nENDSEC\n0\nEOF\n",
        DxfLengthScale(2, 4), kyPoint(2, 0, 1));
    ASSERT_EQ(e.size(), 1u);
    // Scale first, then shift: 1000 * 0.001 + 2 = 3. The other order would give (1000 + 2) * 0.001
    // = 1.002. The second end, 2500 mm, comes to 4.5 in the same way, which also covers a number
    // with a plus sign and an exponent.
    EXPECT_NEAR(e[0].points[0].x, 3.0, 1e-12);
    EXPECT_NEAR(e[0].points[0].y, -0.25, 1e-12);
    EXPECT_NEAR(e[0].points[0].z, 1.0, 1e-12);
    EXPECT_NEAR(e[0].points[1].x, 4.5, 1e-12);
}

TEST(DxfFile, AnOverlongLineOrABadCoordinateIsRefusedByItsLine)
{
    const std::string head = "0\nSECTION\n2\nENTITIES\n0\nLINE\n";
    EXPECT_EQ(thrown_by([&] { Read(head + "8\n" + std::string(kDxfMaxLine + 1, 'x') + "\n"); }),
              "Line 8 of the DXF file is longer than 25499 characters.");
    // A line of the longest length, CR and all, is read.
    EXPECT_EQ(Read(head + "8\n" + std::string(kDxfMaxLine, 'x') + "\r\n0\nENDSEC\n").size(), 1u);
    EXPECT_EQ(thrown_by([&] { Read(head + "10\n12abc\n"); }), "Line 8 of the DXF file: \"12abc\" is not a coordinate.");
    // An empty value is refused and not taken as 0, which would move the point without a word.
    EXPECT_EQ(thrown_by([&] { Read(head + "20\n\n"); }), "Line 8 of the DXF file: \"\" is not a coordinate.");
}

TEST(DxfFile, AnExportedModelComesBackWithTheSameMembersAndShells)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    CkyStruct m(kyNoFileInput);
    m.m_Nodes = {node(1, 0, 0, 0), node(2, 120, 0, 0), node(3, 120, 96, 0), node(4, 0, 96, 0), node(5, 0, 96, 48)};
    m.m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 4, 5)};
    m.m_Shell4s = {shell4(1, 1, 2, 3, 4)};
    std::istringstream is(Exported(m));

    CkyStruct back(kyNoFileInput);
    AddDxfEntities(back, ReadDxfEntities(is, 1.0, kyPoint()));
    // Three members with two nodes each and a shell with four give 10. The merge brings them back
    // to the model's 5.
    EXPECT_EQ(back.m_Nodes.size(), 10u) << "each entity on nodes of its own";
    back.Merge(2);
    EXPECT_EQ(back.m_Nodes.size(), m.m_Nodes.size());
    EXPECT_EQ(back.m_Members.size(), m.m_Members.size());
    ASSERT_EQ(back.m_Shell4s.size(), m.m_Shell4s.size());
    // The total length does not depend on how the merged nodes and members are numbered, so it can
    // be compared directly: 120 + 96 + 48 = 264.
    double length = 0.0;
    for (const kyBm& b : back.m_Members) {
        kyNd ends[2];
        GatherElementNodes(ends, back.m_Nodes, b);
        length += calc_distance(kyPoint(ends[0].x, ends[0].y, ends[0].z), kyPoint(ends[1].x, ends[1].y, ends[1].z));
    }
    EXPECT_DOUBLE_EQ(length, 120.0 + 96.0 + 48.0);
}
