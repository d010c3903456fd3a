// The model file: framing, block order, record blocks, loads and list blocks, written and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/kyAppendModel.h"
#include "app/commands/kyCopyRecords.h"
#include "app/commands/kyMultiDofConstraints.h"
#include "app/shell/CMainDoc.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

// Lines joined into a whole file, its end line included; LF alone, since the reader takes either line end.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text + "//end of file\n";
}

std::vector<std::string> VersionBlock(const std::string& versionLine = "1800.0 2  0 0 0 0 0")
{
    return {"[VERSION Block]", "Ostrel test", versionLine, "End [VERSION Block]"};
}

// The left side is taken by value, so a chain of sums extends its own copy and leaves shared
// pieces such as a head or tail untouched. A bare braced list cannot be an operand of +, which is
// why the tests spell out std::vector<std::string>{...} around their lines.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The record's own output operator makes the line, so the tests need not repeat the field layout
// of each record. The record must write at least its line end, since pop_back on an empty string
// is undefined.
template <typename R> std::string RecordLine(const R& r)
{
    std::ostringstream os;
    // Ten significant digits, the same as the model file shows for 1/3 in NumbersAndListLines.
    os.precision(10);
    os << r;
    std::string s = os.str();
    s.pop_back(); // the record's own line end
    return s;
}

// Members are built in this order and destroyed in reverse: the recording host exists before the
// scope that refers to it, and the document goes first, while both are still there. Moving doc
// above them would break that.
struct Fixture {
    kyRecordingHost host;
    kyScopedHost scope{host};
    CMainDoc doc;

    // The return type has to be void for ASSERT_EQ to compile. A failure leaves Read alone and not
    // the calling test, which goes on; the tests therefore assert list sizes again before they
    // index.
    void Read(const std::string& text)
    {
        std::istringstream is(text);
        ASSERT_EQ(doc.ReadModelFile(is), 1);
    }
    // Gives the message of the error that the read throws, for comparison with the whole expected
    // text. The document stays as the failed read left it, and a second call on the same fixture
    // reads into that same document.
    std::string ReadError(const std::string& text)
    {
        return thrown_by([&] {
            std::istringstream is(text);
            doc.ReadModelFile(is);
        });
    }
    // A function that returns a value cannot use ASSERT_EQ, so a failed write is noted here and
    // the text written so far is still returned.
    std::string Write()
    {
        std::ostringstream os;
        EXPECT_EQ(doc.WriteModelFile(os), 1);
        return os.str();
    }
    // Counts the messages whose text matches exactly, final line feed included. A count rather
    // than a yes or no lets a test tell one message from a repeated one.
    int NewerVersionMessages() const
    {
        return static_cast<int>(std::count_if(host.messages.begin(), host.messages.end(), [](const auto& m) {
            return m.text == "You are trying to open a newer version file with an older version program.\n";
        }));
    }
};

// One load case and one combination, so that the load block has a case to fill.
std::vector<std::string> OneCase()
{
    return {"[CASE_COMBO]",
            "1",
            RecordLine(kyLoadCase(1)),
            "1",
            "Default 0 0 0 0 0 0 0 0  0 0 0 0 0 0 0 0 0 0 0",
            "1",
            "Default 1  0 0 0 0 0 0 0 0 0 0 0",
            "End [CASE_COMBO]"};
}

// The sub-blocks of one load case as a file of the given version holds them; the nodal sub-block gets
// the given record lines.
std::vector<std::string> CaseLoads(double version, const std::vector<std::string>& nodal = {},
                                   const std::vector<std::string>& shell4 = {},
                                   const std::vector<std::string>& brickThermal = {})
{
    std::vector<std::string> out;
    // Each sub-block comes out as header, one comment line, its records and the end line, so an
    // empty one takes exactly three lines. The line arithmetic of
    // BadLoadLineNamesItsSubBlockAndLine and LinesAtLoadSubBlockPositions depends on this.
    auto sub = [&](const std::string& header, const std::vector<std::string>& records) {
        out.push_back(header);
        out.push_back("//comment");
        out.insert(out.end(), records.begin(), records.end());
        out.push_back("End " + header);
    };
    // The order of these calls is the order in which the reader expects the sub-blocks. One case
    // without records takes 15 lines below version 461, 18 lines from 461 and 27 lines from 1303.
    sub("[Nodal Load Block]", nodal);
    sub("[Point Load Block]", {});
    sub("[Line Load Block]", {});
    sub("[Shell3 Load Block]", {});
    sub("[Shell4 Load Block]", shell4);
    if (version >= 461)
        sub("[Area Load Block]", {});
    // Brick records passed for a version below 1303 are dropped without notice, since their
    // sub-block is not written at all.
    if (version >= 1303) {
        sub("[Member Thermal Load Block]", {});
        sub("[Shell4 Thermal Load Block]", {});
        sub("[Brick Thermal Load Block]", brickThermal);
    }
    return out;
}

} // namespace

// A bad number in any record block names the block, the line and what was wrong.
TEST(ModelFileReader, BadRecordLineNamesItsBlockAndLine)
{
    // Blocks made of plain record lines. Blocks that start with a count, such as [CASE_COMBO] and
    // [SteelSectionPool Block], are left to DamagedCountsNameTheirBlockAndLine, and the load
    // sub-blocks to the next test.
    const char* const headers[] = {
        "[Node Block]",          "[Beam Block]",
        "[Shell3 Block]",        "[Shell4 Block]",
        "[Brick Block]",         "[Material Block]",
        "[Section Block]",       "[Thickness Block]",
        "[Level Block]",         "[BeamRcCrit Block]",
        "[ColumnRcCrit Block]",  "[PlateRcCrit Block]",
        "[SteelCrit Block]",     "[Support Block]",
        "[Diaphragm Block]",     "[MultiDofConstraint Block]",
        "[Nodal Spring Block]",  "[Nodal Coupled Spring Block]",
        "[Line Spring Block]",   "[Shell3 Spring Block]",
        "[Shell4 Spring Block]", "[Release Block]",
        "[Mass Block]",          "[Named_View Block]",
    };
    for (const char* header : headers) {
        SCOPED_TRACE(header);
        // A new document for each header, so that what one failed read left behind cannot affect
        // the next.
        Fixture f;
        // Line 5 the header, 6 a comment, 7 blank, 8 the bad line.
        const std::string text = Lines(
            VersionBlock() + std::vector<std::string>{header, "//fields", "", "1 x", std::string("End ") + header});
        EXPECT_EQ(f.ReadError(text), std::string("Error reading block ") + header +
                                         ", line = 8: the line does not read as a record of the block.");
    }
}

// The same check one level down: the error has to name the sub-block, not the [Load Block] around
// it. The nine headers stand in the order in which CaseLoads(1800) writes them, because the index
// into this list also gives the position in those lines.
TEST(ModelFileReader, BadLoadLineNamesItsSubBlockAndLine)
{
    const char* const headers[] = {
        "[Nodal Load Block]",          "[Point Load Block]",          "[Line Load Block]",
        "[Shell3 Load Block]",         "[Shell4 Load Block]",         "[Area Load Block]",
        "[Member Thermal Load Block]", "[Shell4 Thermal Load Block]", "[Brick Thermal Load Block]",
    };
    for (std::size_t subBlock = 0; subBlock < std::size(headers); ++subBlock) {
        SCOPED_TRACE(headers[subBlock]);
        Fixture f;
        std::vector<std::string> lines = VersionBlock() + OneCase() + std::vector<std::string>{"[Load Block]"};
        std::vector<std::string> set = CaseLoads(1800);
        // Each sub-block is header, comment, end: the bad line goes after the comment of the one tested.
        const std::size_t at = subBlock * 3 + 2;
        // Index at is the sub-block's end line before the insertion, so the bad line lands between
        // the comment and the end line. For the third sub-block, index 2, that is 2 * 3 + 2 = 8.
        set.insert(set.begin() + static_cast<std::ptrdiff_t>(at), "5 y");
        lines = lines + set;
        // The lines ahead of the set, plus the index within it, plus one because file lines count
        // from 1. With 13 lines ahead, the first sub-block gives 13 + 2 + 1 = 16 and the last
        // gives 13 + 26 + 1 = 40. This has to be worked out before the load block's end line is
        // added, which would make the size one too large.
        const int badLine = static_cast<int>(lines.size() - set.size() + at) + 1;
        lines.push_back("End [Load Block]");
        EXPECT_EQ(f.ReadError(Lines(lines)),
                  kyFormat("Error reading block %s, line = %d: the line does not read as a record of the block.",
                           headers[subBlock], badLine));
    }
}

// Two halves of one rule: a block opens whatever the case of its header, but closes only on the
// end line spelled as the writer spells it.
TEST(ModelFileReader, HeadersIgnoreCaseButEndLinesMustMatchExactly)
{
    {
        Fixture f;
        // The headers differ from the writer's spelling in case alone, while both end lines are
        // exact. The beam block after the node block shows that the first one was really closed.
        f.Read(Lines(VersionBlock() + std::vector<std::string>{"[node BLOCK]", RecordLine(node(7, 1.5, 2, 3)),
                                                               "End [Node Block]", "[beam block]",
                                                               RecordLine(member(2, 7, 7)), "End [Beam Block]"}));
        // Stops the test if the node is missing, since the next lines index the list.
        ASSERT_EQ(f.doc.m_Nodes.size(), 1u);
        EXPECT_EQ(f.doc.m_Nodes[0].number, 7);
        EXPECT_DOUBLE_EQ(f.doc.m_Nodes[0].x, 1.5);
        ASSERT_EQ(f.doc.m_Members.size(), 1u);
        EXPECT_EQ(f.doc.m_Members[0].node1, 7);
    }
    {
        // "end [node block]" is no end line: it is read as a record and fails on line 7.
        Fixture f;
        EXPECT_EQ(f.ReadError(Lines(VersionBlock() + std::vector<std::string>{"[Node Block]", RecordLine(node(1, 0)),
                                                                              "end [node block]"})),
                  "Error reading block [Node Block], line = 7: the line does not read as a record of the block.");
    }
}

// Blocks come in the writer's order, each once, and may be missing; a block out of order or given twice is
// refused naming it (the damaged files of every kind are in the damaged-file tests).
TEST(ModelFileReader, BlocksMayBeMissingButKeepTheirOrder)
{
    {
        Fixture f;
        // Nodes are given as 3 then 1 and views as b, B, a, so that the sorting done on reading
        // shows. The beam and shell blocks between nodes and materials are left out, as is
        // everything from sections up to the views.
        f.Read(Lines(VersionBlock() + std::vector<std::string>{
                                          "[Node Block]", RecordLine(node(3, 3.0)), RecordLine(node(1, 1.0)),
                                          "End [Node Block]", "[Material Block]", RecordLine(kyMat(9)),
                                          "End [Material Block]", "[Named_View Block]",
                                          "b 0 0 0 0 0 1  0 0 0 0 0 0 0 0 0 0", "B 0 0 0 0 0 1  0 0 0 0 0 0 0 0 0 0",
                                          "a 0 0 0 0 0 2  0 0 0 0 0 0 0 0 0 0", "End [Named_View Block]"}));
        // Sorted by number.
        EXPECT_EQ(numbers(f.doc.m_Nodes), (std::vector<int>{1, 3}));
        EXPECT_TRUE(f.doc.m_Members.empty());
        // The material block replaces the default material.
        EXPECT_EQ(numbers(f.doc.m_Materials), (std::vector<int>{9}));
        // Named views by name, upper case first (character order).
        ASSERT_EQ(f.doc.m_NamedViews.size(), 3u);
        EXPECT_EQ(f.doc.m_NamedViews[0].label, "B");
        EXPECT_EQ(f.doc.m_NamedViews[1].label, "a");
        EXPECT_EQ(f.doc.m_NamedViews[2].label, "b");
    }
    Fixture f;
    EXPECT_EQ(
        f.ReadError(Lines(VersionBlock() + std::vector<std::string>{"[Beam Block]", RecordLine(member(5, 1, 2)),
                                                                    "End [Beam Block]", "[Node Block]",
                                                                    RecordLine(node(1, 1.0)), "End [Node Block]"})),
        "Error reading block [Node Block], line = 8: the block is out of order: the block due here is "
        "[Shell3 Block].");
}

// Older files lack sub-blocks: the area-load one before 461, the thermal ones before 1303. The loads still
// land in their own cases.
TEST(ModelFileReader, LoadSubBlocksFollowTheFileVersion)
{
    // The version lines go into the file, while layout tells CaseLoads which sub-blocks to write.
    // The two must agree, or the reader would look for sub-blocks that are not there.
    struct Case {
        const char* name;
        std::vector<std::string> version;
        double layout;
    };
    // 1302 lies just below the step at 1303, so it has the area sub-block but no thermal ones. The
    // first entry has a version line that holds nothing but 0, and it must still be read, with the
    // oldest layout.
    const Case cases[] = {
        {"version 0", VersionBlock("0"), 0},
        {"450", VersionBlock("450 2  0 0 0 0 0"), 450},
        {"1302", VersionBlock("1302 2  0 0 0 0 0"), 1302},
        {"1800", VersionBlock(), 1800},
    };
    // The values differ from one another and from zero, so a load that ended up in the wrong list
    // or case would show.
    kyNdLoad nodal(4);
    nodal.direction = 1;
    nodal.value = -12.5;
    kyShellLoad surface(6);
    surface.value = 0.25;
    kyThermalLoad thermal(8);
    thermal.temperature = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Two cases and no combination. The number of cases tells the reader how many sets of
        // sub-blocks to expect.
        const std::vector<std::string> combo = {
            "[CASE_COMBO]", "2", RecordLine(kyLoadCase(1)), RecordLine(kyLoadCase(2)), "0", "End [CASE_COMBO]"};
        const bool thermalLoads = c.layout >= 1303;
        // The first case holds only the nodal load, the second only the surface load and, where
        // the version has room for it, the brick temperature. If the reader took one sub-block too
        // many or too few, the second set would be out of step. The mass block behind the loads
        // shows that the load block ended where it should.
        const std::vector<std::string> lines =
            c.version + combo + std::vector<std::string>{"[Load Block]"} + CaseLoads(c.layout, {RecordLine(nodal)}) +
            CaseLoads(c.layout, {}, {RecordLine(surface)},
                      thermalLoads ? std::vector<std::string>{RecordLine(thermal)} : std::vector<std::string>{}) +
            std::vector<std::string>{"End [Load Block]", "[Mass Block]", RecordLine(kyNdLoad(3)), "End [Mass Block]"};
        f.Read(Lines(lines));
        ASSERT_EQ(f.doc.m_CaseLoads.size(), 2u);
        const kyCaseLoad& first = f.doc.m_CaseLoads[0];
        const kyCaseLoad& second = f.doc.m_CaseLoads[1];
        ASSERT_EQ(first.ndLoads.size(), 1u);
        EXPECT_EQ(first.ndLoads[0].number, 4);
        EXPECT_EQ(first.ndLoads[0].direction, 1);
        EXPECT_DOUBLE_EQ(first.ndLoads[0].value, -12.5);
        // The first case must not receive the second one's load, and the other way round two lines
        // below.
        EXPECT_TRUE(first.shell4Loads.empty());
        EXPECT_TRUE(second.ndLoads.empty());
        ASSERT_EQ(second.shell4Loads.size(), 1u);
        EXPECT_DOUBLE_EQ(second.shell4Loads[0].value, 0.25);
        EXPECT_EQ(second.brickThermalLoads.size(), thermalLoads ? 1u : 0u);
        EXPECT_EQ(numbers(f.doc.m_Masses), (std::vector<int>{3}));
        // Version 1800 is the program's own, so neither it nor an older version may bring up the
        // message.
        EXPECT_EQ(f.NewerVersionMessages(), 0);
    }
}

// A newer file may hold blocks this program does not know: they are passed over, where in a file of this
// version such a header is a damaged one.
TEST(ModelFileReader, NewerVersionIsReadAfterOneMessage)
{
    // The unknown block holds a line that looks like a beam header and one that is no valid beam.
    // Passing over the block has to run to its own end line, because stopping at the inner header
    // would start a beam block and fail on "1 2 x".
    const std::vector<std::string> blocks = {
        "[Node Block]", RecordLine(node(1, 4.0)), "End [Node Block]", "[Future Block]",     "[Beam Block]",
        "1 2 x",        "End [Future Block]",     "[Material Block]", RecordLine(kyMat(2)), "End [Material Block]"};
    Fixture f;
    f.Read(Lines(VersionBlock("1900.0 2  0 0 0 0 0") + blocks));
    EXPECT_EQ(f.NewerVersionMessages(), 1);
    EXPECT_EQ(f.doc.m_strCreator, "Ostrel test");
    ASSERT_EQ(f.doc.m_Nodes.size(), 1u);
    EXPECT_DOUBLE_EQ(f.doc.m_Nodes[0].x, 4.0);
    // The [Beam Block] line inside the unknown block must not have been taken as a header.
    EXPECT_TRUE(f.doc.m_Members.empty());
    // The block after the unknown one is read, which shows that reading resumed at the right line.
    EXPECT_EQ(numbers(f.doc.m_Materials), (std::vector<int>{2}));

    Fixture current;
    EXPECT_EQ(current.ReadError(Lines(VersionBlock() + blocks)),
              "Error reading block [Future Block], line = 8: no block of a model file has this header: the block "
              "due here is [Beam Block].");
}

// What may stand where a load sub-block is due: blank and comment lines are passed over, the end of
// the load block ends the loads, anything else is an error rather than a silently empty sub-block.
TEST(ModelFileReader, LinesAtLoadSubBlockPositions)
{
    const std::vector<std::string> head = VersionBlock() + OneCase() + std::vector<std::string>{"[Load Block]"};
    // The mass block after the loads tells whether the reader left the load block at its end line.
    const std::vector<std::string> tail = {"End [Load Block]", "[Mass Block]", RecordLine(kyNdLoad(3)),
                                           "End [Mass Block]"};
    kyNdLoad nodal(2);
    nodal.value = 7;
    {
        SCOPED_TRACE("blank and comment lines between sub-blocks");
        std::vector<std::string> set = CaseLoads(1800, {RecordLine(nodal)});
        // The nodal sub-block takes indices 0 to 3 here, since it holds a record, so index 4 is
        // the header of the point sub-block. Both insertions use index 4, which leaves the comment
        // line ahead of the blank one. The blank line at the very front has to go in last, or it
        // would move index 4.
        set.insert(set.begin() + 4, "");
        set.insert(set.begin() + 4, "// between");
        set.insert(set.begin(), "");
        Fixture f;
        f.Read(Lines(head + set + tail));
        ASSERT_EQ(f.doc.m_CaseLoads.size(), 1u);
        EXPECT_EQ(numbers(f.doc.m_CaseLoads[0].ndLoads), (std::vector<int>{2}));
        EXPECT_EQ(numbers(f.doc.m_Masses), (std::vector<int>{3}));
    }
    {
        SCOPED_TRACE("the load block ends before the last sub-blocks");
        std::vector<std::string> set = CaseLoads(1800, {RecordLine(nodal)});
        // Four lines of the nodal sub-block and three of the point sub-block. The tail's end line
        // then stands where the line-load header is due.
        set.resize(7); // nodal (with its record) and point sub-blocks only
        Fixture f;
        f.Read(Lines(head + set + tail));
        EXPECT_EQ(numbers(f.doc.m_CaseLoads[0].ndLoads), (std::vector<int>{2}));
        EXPECT_EQ(numbers(f.doc.m_Masses), (std::vector<int>{3}));
    }
    // Text that is no header, a sub-block that comes too early, the right header in the wrong
    // case, and the end line of another block. The third one differs from the top-level headers,
    // whose case does not matter: a sub-block header must match exactly.
    const char* const wrong[] = {"garbage", "[Line Load Block]", "[nodal load block]", "End [Mass Block]"};
    for (const char* line : wrong) {
        SCOPED_TRACE(line);
        std::vector<std::string> set = CaseLoads(1800);
        set.insert(set.begin(), line);
        Fixture f;
        // The first sub-block is due on the line after the load block's header.
        EXPECT_EQ(f.ReadError(Lines(head + set + tail)),
                  kyFormat("Error reading block [Load Block], line = %d: the line %s stands where [Nodal Load Block] "
                           "of load case 1 is due.",
                           static_cast<int>(head.size()) + 1, line));
    }
    {
        // A version 450 file that holds an area-load sub-block has it where the next case's loads are due.
        SCOPED_TRACE("area sub-block in a version 450 file");
        const std::vector<std::string> twoCases = {
            "[CASE_COMBO]", "2", RecordLine(kyLoadCase(1)), RecordLine(kyLoadCase(2)), "0", "End [CASE_COMBO]"};
        Fixture f;
        EXPECT_EQ(
            f.ReadError(Lines(VersionBlock("450 2  0 0 0 0 0") + twoCases + std::vector<std::string>{"[Load Block]"} +
                              CaseLoads(1302) + CaseLoads(1302) + tail)),
            kyFormat("Error reading block [Load Block], line = %d: the line [Area Load Block] stands where [Nodal "
                     "Load Block] of load case 2 is due.",
                     static_cast<int>(VersionBlock().size() + twoCases.size()) + 2 + 15));
    }
}

// A count that is negative, not a number, beyond an int or more than the rest of the file holds is refused
// before anything is sized, naming its block and line: the defaults it would have kept are no model of the file.
TEST(ModelFileReader, DamagedCountsNameTheirBlockAndLine)
{
    const std::string caseLine = RecordLine(kyLoadCase(1));
    const std::string combLine = "C1 0 0 0 0 0 0 0 0  0 0 0 0 0 0 0 0 0 0 0";
    // One damaged block, the line its bad count stands on and the end of the message expected for
    // it.
    struct Case {
        std::vector<std::string> block;
        int line; // of the count, in the file after the four lines of the version block
        const char* reason;
    };
    const Case cases[] = {
        {{"[CASE_COMBO]", "-1", "End [CASE_COMBO]"}, 6, "the count -1 is negative"},
        {{"[CASE_COMBO]", "1", caseLine, "-1", combLine, "1", "C1 1", "End [CASE_COMBO]"},
         8,
         "the count -1 is negative"},
        {{"[CASE_COMBO]", "many", "End [CASE_COMBO]"}, 6, "the count many is not a whole number"},
        {{"[CASE_COMBO]", "2000000000", caseLine, "0", "End [CASE_COMBO]"},
         6,
         "the count 2000000000 is more than the rest of the file holds"},
        {{"[CASE_COMBO]", "99999999999999999999", "0", "End [CASE_COMBO]"},
         6,
         "the count 99999999999999999999 is too large"},
        {{"[CASE_COMBO]", "1", caseLine, "1", combLine, "-1", "End [CASE_COMBO]"}, 10, "the count -1 is negative"},
        {{"[CASE_COMBO]", "1", caseLine, "1", combLine, "500000000", "End [CASE_COMBO]"},
         10,
         "the count 500000000 is more than the rest of the file holds"},
        {{"[Named_Selection Block]", "-3", "End [Named_Selection Block]"}, 6, "the count -3 is negative"},
        {{"[Named_Selection Block]", "1000000", "End [Named_Selection Block]"},
         6,
         "the count 1000000 is more than the rest of the file holds"},
        {{"[Named_Selection Block]", "1", "S1 1 -1 0 0 0  0 0 0 0 0 0 0 0 0 0 0", "4 0 0 0",
          "End [Named_Selection Block]"},
         7,
         "the count -1 is negative"},
        {{"[Named_Selection Block]", "1", "S1 0 0 0 0 900000000  0 0 0 0 0 0 0 0 0 0 0", "End [Named_Selection Block]"},
         7,
         "the count 900000000 is more than the rest of the file holds"},
        {{"[SteelSectionPool Block]", "-1", "W8X10", "End [SteelSectionPool Block]"}, 6, "the count -1 is negative"},
    };
    // The trace shows the block and its first count. Several cases share both, so the expected
    // line in the failure message tells them apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block[0] + " " + c.block[1]);
        Fixture f;
        EXPECT_EQ(f.ReadError(Lines(VersionBlock() + c.block)),
                  kyFormat("Error reading block %s, line = %d: %s.", c.block[0].c_str(), c.line, c.reason));
    }
    // A count the file can hold but whose lines it lacks: the file ends inside the block (the end line of
    // the file is taken as the second name, the third is missing on line 9).
    Fixture f;
    EXPECT_EQ(f.ReadError(Lines(VersionBlock() + std::vector<std::string>{"[SteelSectionPool Block]", "3", "W8X10"})),
              "Error reading block [SteelSectionPool Block], line = 9: the file ends inside the block.");
    // A damaged id of a list is a damaged value: the end line stands where the second node is due.
    EXPECT_EQ(f.ReadError(Lines(VersionBlock() + std::vector<std::string>{"[Named_Selection Block]", "1",
                                                                          "S1 2 0 0 0 0  0 0 0 0 0 0 0 0 0 0 0",
                                                                          "4 0 0 0", "End [Named_Selection Block]"})),
              "Error reading block [Named_Selection Block], line = 9: the line does not read as a number of the "
              "selection.");
}

// Reads the blocks that start with a count and carry nested lists, and checks that fields
// following an overlong label still land in the right place.
TEST(ModelFileReader, ListBlocksAndLongLabels)
{
    // 200 characters, more than a label keeps: the checks below expect the first 127. The rest has
    // to be consumed with the label, or it would be taken for the next number on the line.
    const std::string longName(200, 'c');
    Fixture f;
    // Under a combination stand its item count and items; the second combination has a count of 0
    // and no item lines. The selection's "2 1 0 0 1" counts nodes, members, three-node shells,
    // four-node shells and bricks, and the ids follow in that order: 4 and 5 are nodes, 9 is a
    // member and 11 a brick.
    f.Read(Lines(VersionBlock() + std::vector<std::string>{"[SteelSectionPool Block]",
                                                           "2",
                                                           "W8X10",
                                                           "w8x10",
                                                           "End [SteelSectionPool Block]",
                                                           "[CASE_COMBO]",
                                                           "2",
                                                           "1 Dead DEAD 0  0 0 0 0 0 0 0 0 0 0",
                                                           "2 Wind W 1  0 0 0 0 0 0 0 0 0 0",
                                                           "2",
                                                           longName + " 1 0 1 1 0.5 1 0 0.7  0 0 0 0 0 0 0 0 0 0 0",
                                                           "2",
                                                           "Dead 1.2  0 0 0 0 0 0 0 0 0 0 0",
                                                           "Wind 1.6  0 0 0 0 0 0 0 0 0 0 0",
                                                           "Empty 0 0 0 0 0 0 0 0  0 0 0 0 0 0 0 0 0 0 0",
                                                           "0",
                                                           "End [CASE_COMBO]",
                                                           "[Named_Selection Block]",
                                                           "1",
                                                           longName + " 2 1 0 0 1  0 0 0 0 0 0 0 0 0 0 0",
                                                           "4 0 0 0",
                                                           "5 0 0 0",
                                                           "9 0 0 0",
                                                           "11 0 0 0",
                                                           "End [Named_Selection Block]"}));
    ASSERT_EQ(f.doc.m_LoadCases.size(), 2u);
    EXPECT_EQ(f.doc.m_LoadCases[1].label, "Wind");
    ASSERT_EQ(f.doc.m_LoadCombs.size(), 2u);
    const kyLoadComb& c = f.doc.m_LoadCombs[0];
    EXPECT_EQ(c.label, std::string(127, 'c'));
    // The flags on the line are 1 0 1 1, then 0.5, then 1 0, then 0.7. The mixed zeros and ones
    // make two swapped neighbours show in most places.
    EXPECT_EQ(c.pDelta, 1);
    EXPECT_EQ(c.steelDesign, 0);
    EXPECT_EQ(c.concreteDesign, 1);
    EXPECT_EQ(c.inReport, 1);
    EXPECT_DOUBLE_EQ(c.sustainedLoadFactor, 0.5);
    EXPECT_EQ(c.checkTotalLoadDeflection, 1);
    EXPECT_EQ(c.checkLiveLoadDeflection, 0);
    EXPECT_DOUBLE_EQ(c.responseSpectrumFactor, 0.7);
    ASSERT_EQ(c.items.size(), 2u);
    EXPECT_EQ(c.items[1].caseLabel, "Wind");
    EXPECT_DOUBLE_EQ(c.items[1].factor, 1.6);
    EXPECT_TRUE(f.doc.m_LoadCombs[1].items.empty());
    // The result list is kept as long as the combination list, also for the combination without
    // items.
    EXPECT_EQ(f.doc.m_CombResults.size(), 2u);
    ASSERT_EQ(f.doc.m_NamedSelections.size(), 1u);
    const kyNamedSelection& s = f.doc.m_NamedSelections[0];
    EXPECT_EQ(s.label, std::string(127, 'c'));
    // The list of ids is split by the counts alone; no id line says what kind of entity it names.
    EXPECT_EQ(s.nodes, (std::vector<int>{4, 5}));
    EXPECT_EQ(s.members, (std::vector<int>{9}));
    EXPECT_TRUE(s.shell3s.empty());
    EXPECT_EQ(s.bricks, (std::vector<int>{11}));
    // Pool names compare without regard to case: one entry.
    EXPECT_EQ(f.doc.m_SectionPool.size(), 1u);
}

// With no image block in the file, the reader looks in the folder for files named after the model.
TEST(ModelFileReader, ImagesBesideTheModelAreFoundWhenTheFileListsNone)
{
    // Declared before the fixture, so the folder is still there while the document exists.
    kyTestFolder folder;
    folder.write("model_3.jpg", "x");
    folder.write("model_12.jpg", "x");
    folder.write("other_4.jpg", "x");
    Fixture f;
    // The reader gets a stream and no file name, so the path it searches beside has to be set by
    // hand. It has no extension here, so the images are this path with a number and ".jpg" added.
    // other_4.jpg has another stem and must be left out.
    f.doc.m_strPath = (folder.path() / "model").string();
    // Marker 1 instead of 2, so the read does not call for a side file of static results, which
    // this folder does not have.
    f.Read(Lines(VersionBlock("1800.0 1  0 0 0 0 0")));
    ASSERT_EQ(f.doc.m_ViewImages.size(), 2u);
    // The list keeps the part after the model's name, with an empty description. The order follows
    // the number: as text, "_12.jpg" would come before "_3.jpg".
    EXPECT_EQ(f.doc.m_ViewImages[0], (ViewImageInfo{"_3.jpg", ""}));
    EXPECT_EQ(f.doc.m_ViewImages[1], (ViewImageInfo{"_12.jpg", ""}));
}

namespace {

// The order is that of the file. FramingOfAnEmptyModel compares it with what the writer puts out,
// so a new block needs its entry here at the place where it is written. The load sub-blocks are
// not listed, since they repeat for each case.
const char* const kTopHeaders[] = {
    "[VERSION Block]",
    "[Unit Block]",
    "[Grid Block]",
    "[Node Block]",
    "[Beam Block]",
    "[Shell3 Block]",
    "[Shell4 Block]",
    "[Brick Block]",
    "[Material Block]",
    "[Section Block]",
    "[Thickness Block]",
    "[Level Block]",
    "[BeamRcCrit Block]",
    "[ColumnRcCrit Block]",
    "[PlateRcCrit Block]",
    "[SteelCrit Block]",
    "[SteelSectionPool Block]",
    "[Support Block]",
    "[Diaphragm Block]",
    "[MultiDofConstraint Block]",
    "[Nodal Spring Block]",
    "[Nodal Coupled Spring Block]",
    "[Line Spring Block]",
    "[Shell3 Spring Block]",
    "[Shell4 Spring Block]",
    "[Release Block]",
    "[CASE_COMBO]",
    "[Load Block]",
    "[Mass Block]",
    "[Concrete Design Block]",
    "[Steel Design Block]",
    "[Response Spectrum Block]",
    "[Miscellaneous]",
    "[ENVELOP_REPORT]",
    "[View_Setting]",
    "[REPORT]",
    "[Named_Selection Block]",
    "[Comment Block]",
    "[Named_View Block]",
    "[Color Block]",
    "[ViewImage Info]",
    "[Steel_BeamColumn_Check Block]",
    "[Steel_BeamColumn_Design Block]",
    "[Concrete_Tool Block]",
    "[Mesh Block]",
    "[Mesh Parameter Block]",
};

// Splits at CR LF pairs alone and drops them from the lines. A lone CR or LF stays inside a line,
// which is why FramingOfAnEmptyModel looks for those separately.
std::vector<std::string> SplitCrLf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each turn moves start past the pair just found. For "a\r\nb\r\n" it goes 0, 3, 6, and 6 is
    // the size of the text, so nothing is left over.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

// From the header line to the end line, both included.
std::string BlockText(const std::string& file, const std::string& header)
{
    // The end line also contains the header text, but the first match is the header itself because
    // it comes earlier in the file. For a load sub-block this gives the one of the first load
    // case.
    const std::size_t from = file.find(header + "\r\n");
    const std::string end = "End " + header + "\r\n";
    const std::size_t to = file.find(end, from);
    // An empty result stands for a block that is missing or has no end line. A search from npos
    // finds nothing, so a missing header ends up here as well.
    if (from == std::string::npos || to == std::string::npos)
        return "";
    return file.substr(from, to + end.size() - from);
}

// Written, read into a fresh document, written again: the two files must be the same bytes.
struct RoundTrip : Fixture {
    // Its own host and document, so nothing can reach the second write except through the text.
    // The base part is built before it and destroyed after it, which keeps the two host scopes
    // nested.
    Fixture second;
    std::string first;

    // Equal bytes prove that what was written survived the reading. They say nothing of a value
    // that never got into the first file, so the tests also check fields of second.doc afterwards.
    void Run()
    {
        first = Write();
        second.Read(first);
        EXPECT_EQ(second.Write(), first);
    }
};

// Lets a combination with its items be written as one expression. An item is a case label and a
// factor.
kyLoadComb Combination(const char* label, std::vector<kyLoadCombItem> items)
{
    kyLoadComb c(label);
    c.items = std::move(items);
    return c;
}

} // namespace

// Checks the frame of the file: line ends, version block, last line, the order of all blocks and
// the exact text of some that are empty or hold defaults.
TEST(ModelFileWriter, FramingOfAnEmptyModel)
{
    Fixture f;
    f.doc.DeleteContents();
    // The load block needs one set of sub-blocks for each load case. Clearing the list makes the
    // writer add the missing entry, and the size is checked after the write.
    f.doc.m_CaseLoads.clear(); // the writer gives the load case its loads
    const std::string text = f.Write();
    EXPECT_EQ(f.doc.m_CaseLoads.size(), 1u);

    const std::vector<std::string> lines = SplitCrLf(text);
    // Goes through the raw text in both directions: a line feed needs a carriage return before it
    // and a carriage return needs a line feed after it. The split lines could not show this as
    // clearly.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "a line feed without its carriage return at " << i;
        }
        if (text[i] == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a lone carriage return at " << i;
        }
    }
    // The next checks index the first four lines.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[VERSION Block]");
    EXPECT_EQ(lines[1], OstrelProgramName());
    EXPECT_EQ(lines[2], "1800.0 2  0 0 0 0 0");
    EXPECT_EQ(lines[3], "End [VERSION Block]");
    EXPECT_EQ(lines.back(), "//end of file");

    std::vector<std::string> headers;
    // Collects every line that equals a top header, in file order. A missing, repeated or
    // misplaced block therefore makes the comparison with kTopHeaders fail.
    for (const std::string& l : lines)
        for (const char* h : kTopHeaders)
            if (l == h)
                headers.push_back(l);
    EXPECT_EQ(headers, std::vector<std::string>(std::begin(kTopHeaders), std::end(kTopHeaders)));

    // A block without records still has its header, field comment and end line.
    EXPECT_EQ(BlockText(text, "[Node Block]"),
              "[Node Block]\r\n//node_id, x, y, z coordinates\r\nEnd [Node Block]\r\n");
    EXPECT_EQ(BlockText(text, "[Diaphragm Block]"), "[Diaphragm Block]\r\n//node \r\nEnd [Diaphragm Block]\r\n");
    EXPECT_EQ(BlockText(text, "[Point Load Block]"),
              "[Point Load Block]\r\n//beam_no, coordinate_type(local, global, projected), distance_type\t=>\r\n"
              "//direction, distance, value\r\nEnd [Point Load Block]\r\n");
    // A block with a count writes the 0 and has no comment line, since the reader takes the first
    // line for the count.
    EXPECT_EQ(BlockText(text, "[SteelSectionPool Block]"),
              "[SteelSectionPool Block]\r\n0\r\nEnd [SteelSectionPool Block]\r\n");
    // The contents that DeleteContents leaves: one case, one combination and, in it, one item that
    // refers to the case with factor 1.
    EXPECT_EQ(BlockText(text, "[CASE_COMBO]"),
              "[CASE_COMBO]\r\n1\r\n1 Default DEAD 0  0 0 0 0 0 0 0 0 0 0\r\n1\r\n"
              "Default 0 0 0 0 0 0 0 0  0 0 0 0 0 0 0 0 0 0 0\r\n1\r\nDefault 1  0 0 0 0 0 0 0 0 0 0 0\r\n"
              "End [CASE_COMBO]\r\n");
}

// Checks the text of numbers, of a selection's counts and ids, and of the pool's order.
TEST(ModelFileWriter, NumbersAndListLines)
{
    Fixture f;
    f.doc.DeleteContents();
    // One value that is exact in few digits, one that must be rounded and one so small that it
    // needs an exponent.
    f.doc.m_Nodes = {node(1, 0.1, 1.0 / 3.0, -2.5e-12)};
    kyNamedSelection s("Left");
    s.nodes = {5};
    s.bricks = {8, 9};
    f.doc.m_NamedSelections = {s};
    // Given out of order: the pool sorts its names as text, so W10X12 comes before W8X10 because
    // '1' is less than '8'.
    f.doc.m_SectionPool = {"W8X10", "W10X12"};
    const std::string text = f.Write();
    // Ten significant digits give 0.3333333333 for 1/3. The line ends on both sides of the pattern
    // make it match a whole line and not a part of one.
    EXPECT_NE(text.find("\r\n1 0.1 0.3333333333 -2.5e-12 0 0  0 0 0 0 0\r\n"), std::string::npos);
    // The counts 1 0 0 0 2 stand for one node and two bricks; the ids follow, nodes first, one to
    // a line.
    EXPECT_EQ(BlockText(text, "[Named_Selection Block]"),
              "[Named_Selection Block]\r\n1\r\nLeft 1 0 0 0 2  0 0 0 0 0 0 0 0 0 0 0\r\n5 0 0 0\r\n8 0 0 0\r\n"
              "9 0 0 0\r\nEnd [Named_Selection Block]\r\n");
    EXPECT_EQ(BlockText(text, "[SteelSectionPool Block]"),
              "[SteelSectionPool Block]\r\n2\r\nW10X12\r\nW8X10\r\nEnd [SteelSectionPool Block]\r\n");
}

// A label that would not read back (empty, or with a blank) fails the write instead of reporting a saved
// file that reads as something else.
TEST(ModelFileWriter, UnwritableLabelFailsTheWrite)
{
    struct Case {
        const char* name;
        std::function<void(CMainDoc&)> spoil;
    };
    // One label is spoiled in each case and everything else stays as DeleteContents leaves it, so
    // a failure can only come from that label. The entries rely on that default model having a
    // first material, section, case and combination with one item.
    const Case cases[] = {
        {"material", [](CMainDoc& d) { d.m_Materials[0].label = ""; }},
        {"section", [](CMainDoc& d) { d.m_Sections[0].label = "two words"; }},
        {"load case", [](CMainDoc& d) { d.m_LoadCases[0].label = " "; }},
        {"combination", [](CMainDoc& d) { d.m_LoadCombs[0].label = ""; }},
        {"combination item", [](CMainDoc& d) { d.m_LoadCombs[0].items[0].caseLabel = "a b"; }},
        {"named selection", [](CMainDoc& d) { d.m_NamedSelections = {kyNamedSelection("")}; }},
        {"named view",
         [](CMainDoc& d) {
             kyNamedView v;
             v.label = "front view";
             d.m_NamedViews = {v};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.doc.DeleteContents();
        c.spoil(f.doc);
        std::ostringstream os;
        // Both signs of failure are required: the return value for the caller and the failed state
        // of the stream.
        EXPECT_EQ(f.doc.WriteModelFile(os), 0);
        EXPECT_TRUE(os.fail());
    }
}

// A target that stops taking bytes (a full disk) fails the write as well.
TEST(ModelFileWriter, FullTargetFailsTheWrite)
{
    // A stream buffer that accepts a set number of bytes. It has no buffer area of its own, so
    // single characters arrive in overflow and longer pieces in xsputn, and both draw on the same
    // room.
    struct FullAfter : std::streambuf {
        std::streamsize room;
        explicit FullAfter(std::streamsize n) : room(n) {}
        // The count goes down even when the character is refused, so room can become negative.
        int_type overflow(int_type c) override { return room-- > 0 ? c : traits_type::eof(); }
        std::streamsize xsputn(const char*, std::streamsize n) override
        {
            // Room is raised to at least 0 first, since overflow may have left it at -1 and a
            // negative count must not be returned. With 50 bytes left and 80 offered, 50 are
            // taken; the short count makes the stream go into its failed state.
            const std::streamsize taken = std::min(n, std::max<std::streamsize>(room, 0));
            room -= taken;
            return taken;
        }
    };
    Fixture f;
    f.doc.DeleteContents();
    // 200 bytes are used up within the first blocks: the block headers alone are longer. Much of
    // the write is therefore still to come when the target fills up.
    FullAfter full(200);
    std::ostream os(&full);
    // fail() is true for a bad stream as well as for a failed one, so it does not matter which of
    // the two states the short write sets.
    EXPECT_EQ(f.doc.WriteModelFile(os), 0);
    EXPECT_TRUE(os.fail());
}

// Copies and appends give a constraint its source's number, so a saved model can hold one number twice.
TEST(ModelFileRoundTrip, CopiedAndAppendedConstraintsReadBack)
{
    // Prepares the same small model for the edited document and for the source of the append: two
    // nodes and the constraints that tie them in the directions set to 1 in dofs.
    const auto tiedNodes = [](CMainDoc& d) {
        d.m_bInteractive = false;
        d.DeleteContents();
        d.m_Nodes = {node(1, 0, 0), node(2, 120, 0)};
        const int dofs[6] = {1, 1, 0, 0, 0, 0};
        AddMultiDofConstraints(d, EqualConstraints(1, 2, dofs));
    };
    const struct {
        const char* name;
        std::function<void(CMainDoc&)> edit;
    } cases[] = {
        {"copy",
         [](CMainDoc& d) {
             // Sets the selection bit on both nodes without touching their other status bits.
             // CopySelectedEntities works on what is selected.
             for (kyNd& n : d.m_Nodes)
                 n.status |= 1;
             CopySelectedEntities(d, kyPoint(0, 0, 36), false);
         }},
        {"append",
         [&](CMainDoc& d) {
             // The source is a separate document with the same numbers, and it is needed only
             // until AppendModel returns.
             CMainDoc source;
             tiedNodes(source);
             kyAppendOptions o;
             // The target already has nodes 1 and 2, so the appended ones start at 3. With merging
             // off and an offset of 36 they stay separate nodes, and the constraints come in a
             // second time.
             o.startNode = 3;
             o.insertion = kyPoint(0, 0, 36);
             o.mergeNodes = false;
             AppendModel(d, source, o);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture edited, back;
        tiedNodes(edited.doc);
        const std::size_t before = edited.doc.m_MultiDofConstraints.size();
        c.edit(edited.doc);
        // Makes sure that the edit really doubled the constraints before the file is tested. The
        // number is taken from the model, as it depends on how many constraints EqualConstraints
        // makes for these directions.
        ASSERT_EQ(edited.doc.m_MultiDofConstraints.size(), 2 * before);
        back.Read(edited.Write());
        // The reader must keep both constraints of a shared number, neither refusing the file nor
        // dropping one.
        EXPECT_EQ(back.doc.m_MultiDofConstraints.size(), 2 * before);
    }
}

// A frame whose loads are all in the second case, so that a reader which filled the cases from the
// first set onwards would be caught.
TEST(ModelFileRoundTrip, PortalFrameWithLoadsInTheSecondCase)
{
    RoundTrip t;
    CMainDoc& d = t.doc;
    d.DeleteContents();
    d.m_Nodes = {node(1, 0, 0), node(2, 0, 144), node(3, 240, 144), node(4, 240, 0)};
    // The third member runs from node 4 up to node 3, against the order of the numbers, so that
    // swapped ends would show in the check of node1.
    d.m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 4, 3)};
    d.m_Members[1].sect = 2;
    d.m_Members[1].angle = 0.5;
    d.m_Sections.push_back(kySect(2));
    d.m_Sections[1].label = "W12X26";
    d.m_Sections[1].A = 7.65;
    d.m_Sections[1].Iz = 204;
    d.m_Materials[0].label = "A992";
    d.m_Materials[0].E = 29000;
    kySupt fixed(1), pinned(4);
    pinned.dofFlags = "111000";
    pinned.displacement[1] = -0.25;
    d.m_Supports = {fixed, pinned};
    kyRels rel(2);
    rel.end2_Flag = "000011";
    d.m_Releases = {rel};
    // Cases and combinations are replaced directly, and the items refer to the cases by label. The
    // labels set on the next lines therefore have to match those in the items.
    d.m_LoadCases = {kyLoadCase(1), kyLoadCase(2)};
    d.m_LoadCases[0].label = "Dead";
    d.m_LoadCases[1].label = "Live";
    d.m_LoadCases[1].type = "LIVE";
    d.m_LoadCombs = {Combination("1.2D+1.6L", {{"Dead", 1.2}, {"Live", 1.6}}), Combination("D", {{"Dead", 1}})};
    d.m_LoadCombs[0].pDelta = 1;
    d.m_LoadCombs[0].sustainedLoadFactor = 0.4;
    d.OnAddMoreLoadCase();
    d.OnAddMoreLoadCombination();
    kyLnLoad udl(2);
    udl.direction = 1;
    udl.distance2 = 1;
    udl.value1 = udl.value2 = -0.1;
    kyPtLoad point(2);
    point.distance = 0.5;
    point.value = -10;
    kyNdLoad lateral(2);
    lateral.value = 5;
    // Entry i holds the loads of case i. The resize ensures that index 1 exists before it is
    // filled.
    d.m_CaseLoads.resize(2);
    d.m_CaseLoads[1].lnLoads = {udl};
    d.m_CaseLoads[1].ptLoads = {point};
    d.m_CaseLoads[1].ndLoads = {lateral};

    t.Run();
    const CMainDoc& r = t.second.doc;
    ASSERT_EQ(r.m_Nodes.size(), 4u);
    EXPECT_DOUBLE_EQ(r.m_Nodes[2].x, 240);
    EXPECT_DOUBLE_EQ(r.m_Nodes[2].y, 144);
    ASSERT_EQ(r.m_Members.size(), 3u);
    // The first end is still node 4: reading does not put the ends in order of number.
    EXPECT_EQ(r.m_Members[2].node1, 4);
    EXPECT_EQ(r.m_Members[1].sect, 2);
    EXPECT_DOUBLE_EQ(r.m_Members[1].angle, 0.5);
    EXPECT_EQ(r.m_Sections[1].label, "W12X26");
    EXPECT_EQ(r.m_Supports[1].dofFlags, "111000");
    EXPECT_DOUBLE_EQ(r.m_Supports[1].displacement[1], -0.25);
    EXPECT_EQ(r.m_Releases[0].end2_Flag, "000011");
    ASSERT_EQ(r.m_LoadCombs.size(), 2u);
    // The label starts with a digit and holds a plus sign, but it must be read as text up to the
    // blank, not as the number 1.2.
    EXPECT_EQ(r.m_LoadCombs[0].label, "1.2D+1.6L");
    EXPECT_EQ(r.m_LoadCombs[0].pDelta, 1);
    EXPECT_DOUBLE_EQ(r.m_LoadCombs[0].sustainedLoadFactor, 0.4);
    ASSERT_EQ(r.m_LoadCombs[0].items.size(), 2u);
    EXPECT_EQ(r.m_LoadCombs[0].items[1].caseLabel, "Live");
    EXPECT_DOUBLE_EQ(r.m_LoadCombs[0].items[1].factor, 1.6);
    // Two full sets of sub-blocks; the loads stay with the second case.
    ASSERT_EQ(r.m_CaseLoads.size(), 2u);
    // The empty case has to keep its place with empty lists; without its set of sub-blocks the
    // loads would move to the first case.
    EXPECT_TRUE(r.m_CaseLoads[0].lnLoads.empty() && r.m_CaseLoads[0].ptLoads.empty() &&
                r.m_CaseLoads[0].ndLoads.empty());
    ASSERT_EQ(r.m_CaseLoads[1].lnLoads.size(), 1u);
    EXPECT_DOUBLE_EQ(r.m_CaseLoads[1].lnLoads[0].value2, -0.1);
    EXPECT_DOUBLE_EQ(r.m_CaseLoads[1].ptLoads[0].distance, 0.5);
    EXPECT_DOUBLE_EQ(r.m_CaseLoads[1].ndLoads[0].value, 5);
    std::size_t sets = 0;
    // The line feed in front of the pattern keeps the end lines out of the count, because there
    // the header follows "End " and not a line end. Raising at by one moves the search past the
    // match just found.
    for (std::size_t at = 0; (at = t.first.find("\n[Nodal Load Block]\r\n", at)) != std::string::npos; ++at)
        ++sets;
    EXPECT_EQ(sets, 2u);
}

// Fills the remaining kinds of entity, criterion and load, while line and point loads are covered
// by the portal frame. The values are chosen so that lists of the same record type can be told
// apart.
TEST(ModelFileRoundTrip, ShellsBricksAndEveryLoadKind)
{
    RoundTrip t;
    CMainDoc& d = t.doc;
    d.DeleteContents();
    // Twelve nodes, four in each row 10 apart, with whole-number division choosing the row. Node 7
    // gives 6 % 4 = 2, 6 / 4 % 2 = 1 and 6 / 8 = 0, so (20, 10, 0). Node 9 gives 0, 2 % 2 = 0 and
    // 1, so (0, 0, 10). The divisions have to come before the multiplication by 10.0, or the rows
    // would not step.
    for (int i = 1; i <= 12; ++i)
        d.m_Nodes.push_back(node(i, (i - 1) % 4 * 10.0, (i - 1) / 4 % 2 * 10.0, (i - 1) / 8 * 10.0));
    kyShell3 tri(1);
    tri.node1 = 1;
    tri.node2 = 2;
    tri.node3 = 5;
    tri.angle = 0.25;
    d.m_Shell3s = {tri};
    d.m_Shell4s = {shell4(1, 2, 3, 7, 6)};
    d.m_Shell4s[0].cracking = 0.35;
    d.m_Bricks = {brick(1, {1, 2, 6, 5, 9, 10, 11, 12})};
    d.m_Thicknesses[0].fThick = 8;
    kyLevel level(1);
    level.label = "Roof";
    level.fElevation = 120;
    d.m_Levels = {level};
    d.m_BmRcCrits[0].topCover = 1.5;
    d.m_ColRcCrits[0].confinement = 1;
    d.m_PlateRcCrits[0].cover_y_top = 0.75;
    // Two prefixes in one field with no blank between them.
    d.m_SteelCrits[0].sectionPrefix = "W14,W12";
    d.m_SteelCrits[0].Cb = 1.14;
    d.m_SectionPool = {"W14X22"};
    // The helper sets the spring values that are checked after the round trip: the flags "100000"
    // and the 7 in K[20].
    FillOneSpringOfEachKind(d);
    kyDiaphragm floor(1);
    floor.node1 = 9;
    floor.type = 2;
    d.m_Diaphragms = {floor};
    kyMultiDofConstraint tie(1);
    tie.node1 = 3;
    tie.node2 = 4;
    tie.dof2 = 2;
    tie.factor2 = -1;
    d.m_MultiDofConstraints = {tie};
    // Two masses on one node keep their order.
    kyNdLoad mass1(5), mass2(5);
    mass1.value = 0.2;
    mass2.direction = 3;
    mass2.value = 9;
    d.m_Masses = {mass1, mass2};

    kyCaseLoad& loads = d.m_CaseLoads[0];
    kyNdLoad nd(12);
    nd.direction = 2;
    nd.value = -3;
    kyShellLoad s3(1), s4(1);
    s3.value = -0.01;
    s4.coordinate_type = 1;
    s4.direction = 2;
    s4.value = -0.02;
    kyAreaload area(1);
    area.node1 = 1;
    area.node2 = 2;
    area.node3 = 3;
    area.node4 = 4;
    area.value = -0.05;
    area.distribution = 1;
    // The three thermal lists hold the same record type, and all three loads have the number 1.
    // The different temperatures are what shows a mix-up between the lists.
    kyThermalLoad mt(1), st(1), bt(1);
    mt.temperature = 30;
    st.temperature = -15;
    bt.temperature = 60;
    loads.ndLoads = {nd};
    loads.shell3Loads = {s3};
    loads.shell4Loads = {s4};
    loads.areaLoads = {area};
    loads.memberThermalLoads = {mt};
    loads.shell4ThermalLoads = {st};
    loads.brickThermalLoads = {bt};
    // One entry or more in each of the five lists, so that the split by counts is tested with no
    // count at 0.
    kyNamedSelection sel("Core");
    sel.nodes = {1, 2};
    sel.members = {1};
    sel.shell3s = {1};
    sel.shell4s = {1};
    sel.bricks = {1};
    d.m_NamedSelections = {sel};
    kyNamedView view;
    view.label = "Plan";
    view.Rx = 90;
    view.Zoom = 2.5;
    d.m_NamedViews = {view};

    t.Run();
    const CMainDoc& r = t.second.doc;
    // at() throws on an empty list, which makes the test fail cleanly where [0] would read past
    // the end.
    EXPECT_DOUBLE_EQ(r.m_Shell3s.at(0).angle, 0.25);
    EXPECT_EQ(r.m_Shell4s.at(0).node3, 7);
    EXPECT_EQ(r.m_Bricks.at(0).node8, 12);
    EXPECT_EQ(r.m_Levels.at(0).label, "Roof");
    EXPECT_EQ(r.m_SteelCrits.at(0).sectionPrefix, "W14,W12");
    // The lookup uses lower case on purpose: the pool ignores case after reading as well.
    EXPECT_EQ(r.m_SectionPool.count("w14x22"), 1u);
    EXPECT_EQ(r.m_NodalSprings.at(0).dofFlags, "100000");
    EXPECT_DOUBLE_EQ(r.m_CoupledSprings.at(0).K[20], 7);
    EXPECT_EQ(r.m_Diaphragms.at(0).type, 2);
    EXPECT_DOUBLE_EQ(r.m_MultiDofConstraints.at(0).factor2, -1);
    ASSERT_EQ(r.m_Masses.size(), 2u);
    // The second mass is the one with direction 3, although both have the number 5. Sorting by
    // number must therefore keep equal numbers in the order they had.
    EXPECT_EQ(r.m_Masses[1].direction, 3);
    const kyCaseLoad& l = r.m_CaseLoads.at(0);
    // Each of the seven load kinds set above has one load, so a sum other than 7 means one was
    // lost or doubled.
    EXPECT_EQ(l.ndLoads.size() + l.shell3Loads.size() + l.shell4Loads.size() + l.areaLoads.size() +
                  l.memberThermalLoads.size() + l.shell4ThermalLoads.size() + l.brickThermalLoads.size(),
              7u);
    EXPECT_DOUBLE_EQ(l.shell4Loads.at(0).value, -0.02);
    EXPECT_EQ(l.areaLoads.at(0).distribution, 1);
    EXPECT_DOUBLE_EQ(l.brickThermalLoads.at(0).temperature, 60);
    EXPECT_DOUBLE_EQ(l.shell4ThermalLoads.at(0).temperature, -15);
    EXPECT_EQ(r.m_NamedSelections.at(0).bricks, (std::vector<int>{1}));
    EXPECT_DOUBLE_EQ(r.m_NamedViews.at(0).Zoom, 2.5);
}

// Every settings block holds values that are not a new model's, so a value lost on the way back shows
// as a difference between the two writes.
TEST(ModelFileRoundTrip, EverySettingsBlockKeepsItsValues)
{
    RoundTrip t;
    CMainDoc& d = t.doc;
    d.DeleteContents();
    // An untouched model written once, as the text to compare each changed block with.
    Fixture fresh;
    fresh.doc.DeleteContents();
    const std::string defaults = fresh.Write();

    d.m_Unit.precision[3] = 2;
    d.m_Unit.convert[5] = 0;
    // The third span stays empty, which the reader must accept as a value and not take as a
    // missing line.
    d.m_strGridSpan = {"3@10", "2@12", ""};
    d.m_GridOrigin.x = 5;
    d.m_nGridAxis = 1;
    d.m_dGridAngle = 30;
    d.m_nAciEdition = 3;
    d.m_dColumnMinRatio = 0.015;
    d.m_dSlabTopMinRatio = 0.1;
    d.m_dTotalDeflectionRatio = 180;
    d.m_bPoolSectionsOnly = 1;
    d.m_Spectra[0].label = "Site_A";
    d.m_Spectra[0].points = {{0.0, 0.4}, {0.5, 1.0}, {2.0, 0.25}};
    d.m_dDamping = 0.03;
    d.m_nModalCombination = 1;
    d.m_strModelName = "Two bay frame";
    d.m_strCompany = "Acme";
    d.m_strEngineers = "J. Doe";
    // Notes of two lines, although the file is read line by line. The reader has to join them
    // again with a plain line feed, as the check after the round trip expects.
    d.m_strNotes = "line one\nline two";
    d.m_dTolerance = 0.05;
    // Within the accepted range, so it must come back unchanged, unlike the 10 in
    // SettingsOutOfRangeAreRepaired.
    d.m_nUndoLevels = 300;
    d.m_nSolver = 2;
    d.m_nModes = 4;
    d.m_EnvelopeReport.label = "Env1";
    d.m_EnvelopeReport.combinations = {"Default"};
    d.m_EnvelopeReport.chartOne = 2;
    d.m_ViewSetting.m_dRotX = 30;
    d.m_ViewSetting.m_dZoom = 1.5;
    d.m_ViewSetting.m_nDiagramScale = 70;
    d.m_Report.bNodes = 1;
    d.m_Report.nTableWidth = 900;
    d.m_Comments = {CommentEntry{"Check this", 1, 2, 3, 2}};
    d.m_Colors[0] = 0x00123456;
    d.m_LoadCaseColors = {0x0000FF00};
    d.m_ViewImages = {{"_0.jpg", "Front elevation"}};
    d.m_SteelBeamColumnCheckDlg.section = "W10X33";
    d.m_SteelBeamColumnCheckDlg.Fy = 50;
    kySteelLoad load(1);
    load.Pu = 100;
    load.Mux = 40;
    d.m_SteelBeamColumnCheckDlg.loads = {load};
    // This list of prefixes has a blank in it, so it cannot be read as a single word.
    d.m_SteelBeamColumnDesignDlg.prefixes = "W12, W14";
    d.m_SteelBeamColumnDesignDlg.maxCandidates = 5;
    d.m_SteelBeamColumnDesignDlg.loads = {load, load};
    d.m_ComputeKDlg.gTop = 1.2;
    d.m_ComputeRectAsDlg.Mu = 300;
    d.m_ComputeTeeAsDlg.webWidth = 12;
    FillTwoPointMesh(d.m_Mesh);
    d.m_nMaxSubregions = 300;

    t.Run();
    for (const char* header : kTopHeaders) {
        const std::string h = header;
        // The other headers are skipped because this test leaves their blocks as in the fresh
        // model, where the comparison below would fail.
        const bool settings = h == "[Unit Block]" || h == "[Grid Block]" || h == "[Concrete Design Block]" ||
                              h == "[Steel Design Block]" || h == "[Response Spectrum Block]" ||
                              h == "[Miscellaneous]" || h == "[ENVELOP_REPORT]" || h == "[View_Setting]" ||
                              h == "[REPORT]" || h == "[Comment Block]" || h == "[Color Block]" ||
                              h == "[ViewImage Info]" || h == "[Steel_BeamColumn_Check Block]" ||
                              h == "[Steel_BeamColumn_Design Block]" || h == "[Concrete_Tool Block]" ||
                              h == "[Mesh Block]" || h == "[Mesh Parameter Block]";
        if (!settings)
            continue;
        SCOPED_TRACE(h);
        const std::string block = BlockText(t.first, h);
        EXPECT_FALSE(block.empty());
        // Shows that the changes above reached the first file. Without this, a value the writer
        // leaves out would pass unnoticed, since both writes would lack it alike.
        EXPECT_NE(block, BlockText(defaults, h));
    }
    const CMainDoc& r = t.second.doc;
    EXPECT_EQ(r.m_strNotes, "line one\nline two");
    EXPECT_EQ(r.m_nUndoLevels, 300);
    EXPECT_EQ(r.m_Spectra[0].points.size(), 3u);
    EXPECT_EQ(r.m_ViewImages, d.m_ViewImages);
    EXPECT_EQ(r.m_Comments, d.m_Comments);
    EXPECT_DOUBLE_EQ(r.m_ViewSetting.m_dRotX, 30);
    EXPECT_EQ(r.m_ViewSetting.m_nDiagramScale, 70);
}

// Out-of-range settings come back repaired: the undo level setting, and every current index that points
// past its list.
TEST(ModelFileReader, SettingsOutOfRangeAreRepaired)
{
    // The default model has one case, one combination and one of each property, so 0 is the only
    // index in range. An index of 1 is just past the end, and -3 tests the other side.
    Fixture f;
    CMainDoc& d = f.doc;
    d.DeleteContents();
    d.m_nUndoLevels = 10;
    d.m_nCurrentLoadCase = 1;
    d.m_nFrequencyComb = 3;
    d.m_ViewSetting.m_nComb = 2;
    d.m_nCurrentMaterial = 4;
    d.m_nCurrentSection = -3;
    d.m_nCurrentThickness = 1;
    d.m_nCurrentBmRcCrit = 1;
    d.m_nCurrentColRcCrit = 2;
    d.m_nCurrentPlateRcCrit = 5;
    d.m_nCurrentSteelCrit = 9;
    // The repair is checked on a second document that gets its values from the file alone, not on
    // the one they were set in.
    const std::string text = f.Write();
    Fixture g;
    g.Read(text);
    const CMainDoc& r = g.doc;
    // An undo level of 10 comes back as 100, while the settings test shows that 300 is kept.
    EXPECT_EQ(r.m_nUndoLevels, 100);
    for (int index : {r.m_nCurrentLoadCase, r.m_nFrequencyComb, r.m_ViewSetting.m_nComb, r.m_nCurrentMaterial,
                      r.m_nCurrentSection, r.m_nCurrentThickness, r.m_nCurrentBmRcCrit, r.m_nCurrentColRcCrit,
                      r.m_nCurrentPlateRcCrit, r.m_nCurrentSteelCrit})
        EXPECT_EQ(index, 0);
}

// Counts of 0 leave what the new model has; the result list still follows the combinations.
TEST(ModelFileReader, ZeroCountsKeepTheDefaults)
{
    Fixture f;
    // [CASE_COMBO] has two counts here, one for the cases and one for the combinations. No item
    // count follows, as there is no combination to own it.
    f.Read(Lines(VersionBlock() + std::vector<std::string>{"[SteelSectionPool Block]", "0",
                                                           "End [SteelSectionPool Block]", "[CASE_COMBO]", "0", "0",
                                                           "End [CASE_COMBO]", "[Named_Selection Block]", "0",
                                                           "End [Named_Selection Block]"}));
    ASSERT_EQ(f.doc.m_LoadCases.size(), 1u);
    EXPECT_EQ(f.doc.m_LoadCases[0].label, "Default");
    ASSERT_EQ(f.doc.m_LoadCombs.size(), 1u);
    EXPECT_EQ(f.doc.m_LoadCombs[0].label, "Default");
    EXPECT_EQ(f.doc.m_CombResults.size(), 1u);
    // The loads follow the default case that was kept, one entry for one case.
    EXPECT_EQ(f.doc.m_CaseLoads.size(), 1u);
}

// The static results come back from the side file only when the version line carries the marker 2;
// otherwise the model is read without them.
TEST(ModelFileReader, SideFilesFollowTheVersionLine)
{
    kyTestFolder folder;
    const std::string path = (folder.path() / "beam.kxm").string();
    // Declared outside the block, because the document that works it out is gone before the files
    // are opened again.
    double tip = 0;
    {
        Fixture f;
        CMainDoc& d = f.doc;
        d.DeleteContents();
        // A bar of length 100 held at node 1, with a load of -1 across it at the free end, so node
        // 2 must move in direction 1.
        d.m_Nodes = {node(1, 0), node(2, 100)};
        d.m_Members = {member(1, 1, 2)};
        d.m_Supports = {kySupt(1)};
        kyNdLoad p(2);
        p.direction = 1;
        p.value = -1;
        d.m_CaseLoads[0].ndLoads = {p};
        ASSERT_EQ(d.ExecuteStatic(), 1);
        ASSERT_TRUE(d.HasStaticSolution());
        // Entry 1 is the second node and values[1] its movement in the direction of the load.
        tip = d.m_CombResults[0].displacements.at(1).values[1];
        // A result of zero could not be told from results that were never filled in.
        ASSERT_NE(tip, 0.0);
        // Saving writes the results to the side file along with the model. The block then ends, so
        // what is read later comes from the files and not from this document.
        ASSERT_TRUE(d.OnSaveDocument(path));
    }
    const std::string saved = kyTestFolder::read(path);
    // The line ends on both sides make this match the whole version line. The replacement text has
    // to bring its own, or the line would run into its neighbours.
    const std::string line3 = "\r\n1800.0 2  0 0 0 0 0\r\n";
    // Without a match, replace would get npos as its position and throw.
    ASSERT_NE(saved.find(line3), std::string::npos);
    auto withVersionLine = [&](const std::string& line) {
        std::string text = saved;
        text.replace(text.find(line3), line3.size(), line);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        bool results;
    };
    const Case cases[] = {
        {"as saved", saved, true},
        {"marker 1", withVersionLine("\r\n1800.0 1  0 0 0 0 0\r\n"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the model file is rewritten, under the name it was saved with. The side file stays
        // as it is, so the marker alone decides whether the results come back.
        folder.write("beam.kxm", c.text);
        Fixture f;
        ASSERT_TRUE(f.doc.OpenModelFile(path));
        EXPECT_EQ(f.doc.HasStaticSolution(), c.results);
        if (c.results) {
            EXPECT_DOUBLE_EQ(f.doc.m_CombResults.at(0).displacements.at(1).values[1], tip);
        }
    }
}

// A view's label may begin with "//", like a comment line; the view must still come back.
TEST(ModelFileRoundTrip, NamedViewWhoseLabelLooksLikeAComment)
{
    Fixture f;
    f.doc.DeleteContents();
    kyNamedView view;
    // The view block also takes real comment lines, such as the "//fields" line in
    // BadRecordLineNamesItsBlockAndLine. The reader therefore has to tell the two apart by more
    // than the first two characters.
    view.label = "//top";
    view.Rx = -90;
    f.doc.m_NamedViews = {view};
    const std::string text = f.Write();
    Fixture g;
    g.Read(text);
    ASSERT_EQ(g.doc.m_NamedViews.size(), 1u);
    EXPECT_EQ(g.doc.m_NamedViews[0].label, "//top");
    EXPECT_DOUBLE_EQ(g.doc.m_NamedViews[0].Rx, -90.0);
    // The second write must give the same bytes, so neither the label nor another field of the
    // view was changed by the reading.
    EXPECT_EQ(g.Write(), text);
}
