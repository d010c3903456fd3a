// The region-file reader as the program meets it: a file goes in through GenerateQuads, and a bad one comes back
// as 1 with its reason and then "Fatal error occurred".
#include "quadmesher/tests/QuadMesherTesting.h"

using namespace quadmesherTesting;

namespace {

// A unit square in four straight curves; each case edits one part of it.
const char* const POINTS_BLOCK = "POINTS\nP1 0 0 0\nP2 1 0 0\nP3 1 1 0\nP4 0 1 0\n";
// The curves run P1, P2, P3, P4 and back to P1, a closed outline. The text has to begin with
// "CURVES" and a newline, because one case below cuts off exactly those seven characters.
const char* const CURVES_BLOCK =
    "CURVES\nQL1 P1 P2 STEP 0.25\nQL2 P2 P3 STEP 0.25\nQL3 P3 P4 STEP 0.25\nQL4 P4 P1 STEP 0.25\n";
const char* const REGION_LINE = "R1 PLANE QL1 QL2 QL3 QL4  REF 0.1\n";

// `second` goes in right after the title and so becomes the file's second line. Each part must
// bring its own newline, since the parts are joined without separators and END follows the region.
std::string squareFile(const std::string& points = POINTS_BLOCK, const std::string& curves = CURVES_BLOCK,
                       const std::string& region = REGION_LINE, const std::string& second = "")
{
    return "square\n" + second + points + curves + "SUBREGIONS\n" + region + "END\n";
}

class RegionFileReader : public QuadMesherTest {};

// One file and what the job must say about it. The text is a complete file, so a case can also
// change the order of the blocks.
struct ReaderCase {
    const char* name;
    std::string text;
    std::string message; // the reason reported before "Reading input data unsuccessful.\n"; empty: the job succeeds
};

TEST_F(RegionFileReader, RefusesWhatBreaksTheGrammarWithItsOwnMessage)
{
    // The limits are tested from both sides: names of 8 and 9 characters, REF 0.35 and 0.36. Files
    // meant to fail can be cut short, as the reader stops at its first error; files meant to
    // succeed need all four corners. The messages count to the last blank: the one about an
    // unknown curve starts with a blank for a hole and without one for a tree.
    const ReaderCase cases[] = {
        {"a point name of 9 characters", squareFile("POINTS\nP12345678 0 0 0\n"), " Point P12345678: name too long.\n"},
        {"a point name of 8 characters", squareFile("POINTS\nP1 0 0 0\nP2 1 0 0\nP3 1 1 0\nP4 0 1 0\nP1234567 5 5 0\n"),
         ""},
        {"REF at its maximum 0.35", squareFile(POINTS_BLOCK, CURVES_BLOCK, "R1 PLANE QL1 QL2 QL3 QL4  REF 0.35\n"), ""},
        {"REF 0.36", squareFile(POINTS_BLOCK, CURVES_BLOCK, "R1 PLANE QL1 QL2 QL3 QL4  REF 0.36\n"),
         " Subregion R1 : Illegal value of the refinement coefficient: 0.36\n (must be within range [0.,0.350]).\n"},
        {"a negative REF", squareFile(POINTS_BLOCK, CURVES_BLOCK, "R1 PLANE QL1 QL2 QL3 QL4  REF -0.01\n"),
         " Subregion R1 : Illegal value of the refinement coefficient: -0.01\n (must be within range [0.,0.350]).\n"},
        {"PLANE with EDGE", squareFile(POINTS_BLOCK, CURVES_BLOCK, "R1 PLANE EDGE QL1 QL2 QL3 QL4 REF 0.1\n"),
         " Subregion R1: must not contain EDGE keyword.\n"},
        {"a lower-case block keyword", "square\npoints\nP1 0 0 0\nEND\n", "END keyword prematurely encountered.\n"},
        {"an extra word on a point line", squareFile("POINTS\nP1 0 0 0 A\nP2 1 0 0\nP3 1 1 0\nP4 0 1 0\n"),
         "Illegal input line in POINTS block:\nA\n"},
        {"a curve name of 9 characters", squareFile(POINTS_BLOCK, "CURVES\nQL1234567 P1 P2 STEP 1\n"),
         " Curve QL1234567: name too long.\n"},
        {"a negative step", squareFile(POINTS_BLOCK, "CURVES\nQL1 P1 P2 STEP -1\n"),
         " Curve QL1: negative value of the step size   =-1\n"},
        {"a curve without STEP", squareFile(POINTS_BLOCK, "CURVES\nQL1 P1 P2 0.25\n"),
         " Incorrect point name '0.25' ,\n or STEP keyword missing for curve QL1\n"},
        {"a subregion name of 9 characters", squareFile(POINTS_BLOCK, CURVES_BLOCK, "R12345678 PLANE QL1 REF 0\n"),
         " Subregion R12345678: name too long.\n"},
        {"an internal point before SUBREGIONS",
         "square\n" + std::string(POINTS_BLOCK) + "PINT0 0.5 0.5 0\nSUBREGIONS\n" + REGION_LINE + CURVES_BLOCK +
             "END\n",
         "Error in POINTS section: a PINT-point  \n    with non-zero parameters must have subregion\n    name after "
         "Z-coordinate.\n"},
        {"an internal point without parameters before CURVES",
         squareFile("POINTS\nP1 0 0 0\nP2 1 0 0\nP3 1 1 0\nP4 0 1 0\nPINT0 0.5 0.5 0\n"), ""},
        {"STEP missing its RAD",
         squareFile("POINTS\nP1 0 0 0\nP2 1 0 0\nP3 1 1 0\nP4 0 1 0\nPINT1 0.5 0.5 0 R1 STEP 0.1 0.2\n"),
         "Error in POINTS section: a PINT-point  \n    must have RAD keyword after STEP value.\n"},
        {"a second line of SUBREGIONS", "square\nSUBREGIONS\nR1 PLANE QL1 REF 0\nEND\n",
         "STEP: must be CONSTANT or LINEAR\n"},
        {"a STEP line", squareFile(POINTS_BLOCK, CURVES_BLOCK, REGION_LINE, "STEP CONSTANT\n"), ""},
        {"comment lines in every block",
         "square\nPOINTS\n*** the corners\nP1 0 0 0\nP2 1 0 0\nP3 1 1 0\nP4 0 1 0\nCURVES\n*** sides\n" +
             std::string(CURVES_BLOCK).substr(7) + "SUBREGIONS\n*** region: R1\n" + REGION_LINE + "END\n",
         ""},
        {"a hole naming an unknown curve",
         squareFile(POINTS_BLOCK, CURVES_BLOCK, "R1 PLANE QL1 QL2 QL3 QL4  REF 0.1\nH1 QL9\n"),
         " Input data error:\n  curve QL9 not found in CURVES section.\n"},
        {"a tree naming an unknown curve",
         squareFile(POINTS_BLOCK, CURVES_BLOCK, "R1 PLANE QL1 QL2 QL3 QL4  REF 0.1\nT1 QL9\n"),
         "Input data error:\n  curve QL9 not found in CURVES section.\n"},
        {"an unknown subregion type", squareFile(POINTS_BLOCK, CURVES_BLOCK, "R1 CONE QL1 REF 0\n"),
         " Subregion R1: data type CONE not supported.\n"},
        {"a word of 80 characters", squareFile(POINTS_BLOCK, "CURVES\nQL1 P1 P2 STEP " + std::string(80, '1') + "\n"),
         " Word " + std::string(79, '1') + "...: longer than 79 characters.\n"},
        {"a file that ends inside POINTS", "square\nPOINTS\nP1 0 0 0\n", " Unexpected end of file.\n"},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by all cases, so a line left from an earlier one could satisfy the
        // check for this one.
        messages().clear();
        const int result = run(write("model.SUR", c.text));
        // back() below needs at least one line, so an empty list has to end the test here.
        ASSERT_FALSE(messages().empty());
        // An empty message marks a file that must be meshed, not one that fails without a reason.
        if (c.message.empty()) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(std::filesystem::exists(m_dir / "model.m3d"));
        } else {
            EXPECT_EQ(result, 1);
            // The reason must come directly before the closing line of the reader, so no further
            // message may stand between them.
            EXPECT_TRUE(receivedInOrder(c.message, "Reading input data unsuccessful.\n"));
            EXPECT_EQ(messages().back(), "Fatal error occurred");
        }
        // All cases use the name model.SUR. Without this removal, the output of one case could
        // pass for that of the next.
        std::filesystem::remove(m_dir / "model.m3d");
    }
}

TEST_F(RegionFileReader, AcceptsOnlyTheRegionFileExtensionInEitherCase)
{
    // The accepted names differ only in the case of their letters. The refused ones have one
    // letter too many, one too few, or no extension at all.
    const struct {
        const char* name;
        bool bAccepted;
    } cases[] = {{"model.sur", true},   {"model.SuR", true}, {"model.SUR", true},
                 {"model.SURF", false}, {"model.su", false}, {"model", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        // The content is the valid square each time, so a refusal can only come from the name.
        const std::filesystem::path file = write(c.name, squareFile());
        const int result = run(file);
        // The first five characters of each name are "model", with or without an extension, so the
        // output is model.m3d in all cases.
        const std::filesystem::path output = m_dir / (std::string(c.name).substr(0, 5) + ".m3d");
        if (c.bAccepted) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(std::filesystem::exists(output));
            // The file's existence alone would not show that it was written to its end.
            EXPECT_TRUE(readMeshFile(output).bComplete);
        } else {
            // The name's reason goes to standard output only; the caller sees the last line.
            EXPECT_EQ(result, 1);
            // Exactly one line: the job is refused before the reader could report anything.
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages().back(), "Fatal error occurred");
        }
        // Removing a file that does not exist is no error, so this also works after a refused
        // name.
        std::filesystem::remove(output);
    }
}

TEST_F(RegionFileReader, RefusesAPathThatWouldNotFitTheCallersBuffer)
{
    // The name alone has 524 characters, and the folder's path makes it longer still. The file is
    // not created; only its path is passed.
    const std::string name = std::string(520, 'a') + ".SUR";
    messages().clear();
    Plugin& plugin = Plugin::instance();
    // The job is started without run(), so the recording callback has to be set here.
    plugin.setMessageCallback(&recordMessage);
    std::string path = (m_dir / name).string();
    char* argv[] = {nullptr, path.data(), nullptr};
    EXPECT_EQ(plugin.generateQuads(2, argv), 1);
    // With a count of 1 there is no path after the first argument, and the call must return 1 as
    // well.
    char* tooFew[] = {nullptr, nullptr};
    EXPECT_EQ(plugin.generateQuads(1, tooFew), 1);
    EXPECT_EQ(messages().back(), "Fatal error occurred");
}

} // namespace
