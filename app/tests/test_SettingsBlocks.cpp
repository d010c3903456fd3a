// The settings blocks of the model file: each written with values a new model does not hold, read back
// into a fresh document and written again byte for byte; the fixed line layouts; the replacements and
// bounds the readers apply; and the errors of damaged blocks.
#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>

#include "app/files/CMainDocBlocks.h"
#include "app/files/kyModelFileReader.h"
#include "app/shell/CMainDoc.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

using Writer = void (*)(std::ostream&, const CMainDoc&);
using Reader = void (*)(kyModelFileReader&, CMainDoc&);

// Ties the header text of a block to its writer and reader, so that the helpers below can run any
// of the blocks the same way. The header serves twice: Read compares it with the first line, and
// the end line is expected to be "End " followed by it.
struct Block {
    const char* header;
    Writer write;
    Reader read;
};

// The text must match what the writer puts on the first line exactly, brackets included, because
// Read stops at a header that differs.
const Block kUnit{"[Unit Block]", WriteUnitBlock, ReadUnitBlock};
const Block kGrid{"[Grid Block]", WriteGridBlock, ReadGridBlock};
const Block kConcreteDesign{"[Concrete Design Block]", WriteConcreteDesignBlock, ReadConcreteDesignBlock};
const Block kSteelDesign{"[Steel Design Block]", WriteSteelDesignBlock, ReadSteelDesignBlock};
const Block kSpectrum{"[Response Spectrum Block]", WriteResponseSpectrumBlock, ReadResponseSpectrumBlock};
const Block kMisc{"[Miscellaneous]", WriteMiscellaneousBlock, ReadMiscellaneousBlock};
const Block kEnvelope{"[ENVELOP_REPORT]", WriteEnvelopeReportBlock, ReadEnvelopeReportBlock};
const Block kReport{"[REPORT]", WriteReportBlock, ReadReportBlock};
const Block kComment{"[Comment Block]", WriteCommentBlock, ReadCommentBlock};
const Block kColor{"[Color Block]", WriteColorBlock, ReadColorBlock};
const Block kViewImage{"[ViewImage Info]", WriteViewImageBlock, ReadViewImageBlock};
const Block kSteelCheck{"[Steel_BeamColumn_Check Block]", WriteSteelCheckBlock, ReadSteelCheckBlock};
const Block kSteelCalc{"[Steel_BeamColumn_Design Block]", WriteSteelDesignCalcBlock, ReadSteelDesignCalcBlock};
const Block kConcreteTool{"[Concrete_Tool Block]", WriteConcreteToolBlock, ReadConcreteToolBlock};
const Block kMesh{"[Mesh Block]", WriteMeshBlock, ReadMeshBlock};
const Block kMeshParameter{"[Mesh Parameter Block]", WriteMeshParameterBlock, ReadMeshParameterBlock};

// Produces the block exactly as bytes, so that tests can compare whole blocks as well as single
// lines.
std::string Write(const Block& b, const CMainDoc& doc)
{
    std::ostringstream os;
    // The classic locale writes a decimal point and no digit grouping. Under another global locale
    // 2.5 could come out as "2,5", and the fixed lines expected below would not match.
    os.imbue(std::locale::classic());
    // A stream keeps six significant digits unless told otherwise, and a longer value would then
    // come back changed. Ten digits still print 0.015 as 0.015, with no rounding noise.
    os.precision(10);
    b.write(os, doc);
    return os.str();
}

// Reads the block the way the main loop hands it over: header consumed, reader run, then the rest up to
// the end line must be nothing but the reserved tail the two design blocks leave behind.
void Read(const Block& b, const std::string& text, CMainDoc& doc, double version = 1800.0)
{
    std::istringstream is(text);
    kyModelFileReader in(is);
    // The version must be set before the reader runs, because the layout depends on it: at 709 the
    // colour block holds one flag on its first line, and at 510 the miscellaneous block has no
    // company line.
    in.m_dVersion = version;
    in.RequireLine();
    // A failed ASSERT returns from this helper only. The calling test records the failure and
    // carries on with a document that was not read.
    ASSERT_EQ(in.Line(), b.header);
    // The open block is noted before the reader runs. The messages expected in
    // DamagedBlocksAreRefused begin with the block's header.
    in.m_pOpenBlock = b.header;
    b.read(in, doc);
    in.RequireLine();
    while (in.Line() != std::string("End ") + b.header) {
        // An empty line, or one of spaces and zeros only, passes as reserved tail. A line such as
        // "0 1" is reported with its text, and the loop still goes on to the end line, so one run
        // shows every leftover line.
        EXPECT_EQ(in.Line().find_first_not_of(" 0"), std::string::npos) << "left over: " << in.Line();
        in.RequireLine();
    }
}

// The error text of reading a damaged block; empty when it read.
std::string ReadError(const Block& b, const std::string& text, double version = 1800.0)
{
    // Each call starts from a fresh document, so nothing read before an error can reach the next
    // case.
    CMainDoc doc;
    try {
        Read(b, text, doc, version);
    } catch (const kyException& e) {
        // Only kyException is turned into text. Another kind of exception leaves the helper and
        // fails the test that called it.
        return e.message;
    }
    // The expected messages are never empty, so a damaged block that reads without complaint fails
    // the caller's comparison.
    return {};
}

// Writes src, reads it into a fresh document, checks the second write gives the same bytes, and returns the
// text of the first. src must differ from a new document in the block, or the comparison proves nothing.
std::string RoundTrip(const Block& b, const CMainDoc& src, CMainDoc& dst)
{
    // The text is taken before anything is read and serves as the reference for both comparisons.
    // Those cannot notice a setting that neither writer nor reader handles, which is why the tests
    // also check single members and fixed lines.
    const std::string text = Write(b, src);
    // dst must not have been given this block's values yet. A dst that has already read a
    // different block will do, as the concrete and steel design blocks show.
    EXPECT_NE(text, Write(b, dst)) << "the values written are those of a new document";
    Read(b, text, dst);
    // A value the reader drops, or stores in the wrong member, shows up here as a difference in
    // the second write, provided the two values differ.
    EXPECT_EQ(Write(b, dst), text);
    return text;
}

// Line i (from 0) of a written block, with its line end.
std::string LineOf(const std::string& text, int i)
{
    std::size_t start = 0;
    for (int k = 0; k < i; ++k)
        start = text.find("\r\n", start) + 2;
    return text.substr(start, text.find("\r\n", start) + 2 - start);
}

// Each zero brings its own leading space. After a value that already ends in a space the result
// has two spaces in a row, "30 " and Zeros(2) giving "30  0 0", and the expected lines rely on
// that.
std::string Zeros(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " 0";
    return s;
}

// Gives each test its own host, installed for as long as the test runs.
class SettingsBlocks : public testing::Test {
protected:
    // Must stay declared before scope. Members are built in this order and destroyed in reverse,
    // so the host exists before scope refers to it and outlives it.
    kyRecordingHost host;
    kyScopedHost scope{host};
};

TEST_F(SettingsBlocks, UnitBlockRoundTripsAndKeepsItsTail)
{
    CMainDoc src, dst;
    for (int i = 0; i < kUnitCategoryCount; ++i) {
        // Each category gets its own number, and the two arrays use different hundreds, so an
        // entry that lands in the wrong place or the wrong array is recognised. The convert
        // entries alternate between 8 and 7 and are checked only through the byte comparison.
        src.m_Unit.unitIndex[i] = 200 + i;
        src.m_Unit.precision[i] = 300 + i;
        src.m_Unit.convert[i] = i % 2 ? 7 : 8;
    }
    const std::string text = RoundTrip(kUnit, src, dst);
    for (int i = 0; i < kUnitCategoryCount; ++i) {
        EXPECT_EQ(dst.m_Unit.unitIndex[i], 200 + i);
        EXPECT_EQ(dst.m_Unit.precision[i], 300 + i);
    }
    EXPECT_EQ(LineOf(text, 0), "[Unit Block]\r\n");
    std::string line1;
    for (int i = 0; i < kUnitCategoryCount; ++i)
        line1 += std::to_string(200 + i) + " ";
    // Each index is followed by a space, then come ten reserved zeros and one more space. The
    // spaces are part of the fixed layout.
    EXPECT_EQ(LineOf(text, 1), line1 + Zeros(10) + " \r\n");
    // With the end line at 4, the block has exactly three lines between header and end, one for
    // each array.
    EXPECT_EQ(LineOf(text, 4), "End [Unit Block]\r\n");
}

TEST_F(SettingsBlocks, GridBlockRoundTrips)
{
    CMainDoc src, dst;
    src.m_strGridSpan = {"3@2.5 4", "10@1", "2@0.5"};
    src.m_GridOrigin = kyPoint(1.5, -2.0, 3.25);
    src.m_nGridAxis = 1;
    src.m_dGridAngle = 30.0;
    const std::string text = RoundTrip(kGrid, src, dst);
    EXPECT_EQ(dst.m_strGridSpan[0], "3@2.5 4");
    EXPECT_EQ(dst.m_GridOrigin.y, -2.0);
    EXPECT_EQ(dst.m_nGridAxis, 1);
    EXPECT_EQ(LineOf(text, 4), "1.5 -2 3.25 1 30 " + Zeros(8) + "\r\n");
}

TEST_F(SettingsBlocks, DesignOptionBlocksRoundTrip)
{
    CMainDoc src, dst;
    src.m_nBarDatabase = 2;
    src.m_nAciEdition = 3;
    src.m_nRcStoredValue = 77;
    src.m_nCurrentBmRcCrit = 4;
    src.m_nCurrentColRcCrit = 5;
    src.m_nCurrentPlateRcCrit = 6;
    src.m_nBiaxialSteps = 24;
    src.m_nNeutralAxisSteps = 60;
    src.m_nAxialSteps = 30;
    src.m_bExcludeDisplacedConcrete = 0;
    src.m_dColumnMinRatio = 0.015;
    src.m_dColumnMaxRatio = 0.06;
    src.m_nSustainedComb = 2;
    src.m_bRcCmOne = 1;
    src.m_bIgnoreShearCompression = 1;
    src.m_bRcColumnEndsOnly = 1;
    src.m_bMinimumMoment = 0;
    src.m_dSlabBottomMinRatio = 0.2;
    src.m_dSlabTopMinRatio = 0.12;
    src.m_bAutoSupportWidths = 0;
    const std::string concrete = RoundTrip(kConcreteDesign, src, dst);
    EXPECT_EQ(dst.m_nSustainedComb, 2);
    EXPECT_EQ(dst.m_dColumnMaxRatio, 0.06);
    // The twenty settings appear in the order in which they are assigned above, followed by twenty
    // reserved zeros. Moving one in the writer alone would shift the meaning of those after it.
    EXPECT_EQ(LineOf(concrete, 1), "2 3 77 4 5 6 24 60 30 0 0.015 0.06 2 1 1 1 0 0.2 0.12 0 " + Zeros(20) + "\r\n");

    // The same two documents are used again. That is sound because the steel settings in dst still
    // have their initial values after the concrete block has been read.
    src.m_nSteelCode = 1;
    src.m_bSteelCmOne = 1;
    src.m_bSteelColumnEndsOnly = 1;
    src.m_dConnectorDistance = 2.5;
    src.m_nCurrentSteelCrit = 3;
    src.m_bConsiderB1 = 0;
    src.m_nMaxCandidates = 25;
    src.m_dTotalDeflectionRatio = 180.0;
    src.m_dLiveDeflectionRatio = 240.0;
    src.m_bDirectDesign = 1;
    src.m_bPoolSectionsOnly = 1;
    src.m_bAdjustDeflectionRatios = 0;
    const std::string steel = RoundTrip(kSteelDesign, src, dst);
    EXPECT_EQ(dst.m_nMaxCandidates, 25);
    EXPECT_EQ(LineOf(steel, 1), "1 1 1 2.5 3 0 25 180 240 1 1 0 " + Zeros(20) + "\r\n");
}

TEST_F(SettingsBlocks, DesignOptionBlocksReadAcrossLineBreaks)
{
    CMainDoc doc;
    // Values are taken one after another whatever the line breaks, including an empty line and a
    // bare line feed. Here 0 is the code, 1 and 1 the next two flags, 3.5 the connector distance,
    // 2 the criterion, 0 the B1 flag and 40 the candidate limit. Only the last three zeros are
    // reserved, and Read accepts them as tail although the writer puts out twenty.
    Read(kSteelDesign,
         "[Steel Design Block]\r\n0 1\r\n1\r\n\r\n3.5 2\n0 40 300 500\r\n1 1 0  0 0 0\r\n"
         "End [Steel Design Block]\r\n",
         doc);
    EXPECT_EQ(doc.m_bSteelColumnEndsOnly, 1);
    EXPECT_EQ(doc.m_dConnectorDistance, 3.5);
    EXPECT_EQ(doc.m_nMaxCandidates, 40);
    EXPECT_EQ(doc.m_dLiveDeflectionRatio, 500.0);
    EXPECT_EQ(doc.m_bAdjustDeflectionRatios, 0);

    // The twenty values are spread over four lines: six on the first, four from 32 on the second,
    // nine from 0.02 on the third and the support width flag alone on the fourth, in front of the
    // reserved zeros.
    Read(kConcreteDesign,
         "[Concrete Design Block]\r\n1 4 0 0 0 0\r\n32 100 40 1\r\n0.02 0.05 -1 0 0 0 1 0.25 0.1\r\n"
         "1 " +
             Zeros(20) + "\r\nEnd [Concrete Design Block]\r\n",
         doc);
    EXPECT_EQ(doc.m_nBiaxialSteps, 32);
    EXPECT_EQ(doc.m_dColumnMinRatio, 0.02);
    EXPECT_EQ(doc.m_dSlabBottomMinRatio, 0.25);
    EXPECT_EQ(doc.m_bAutoSupportWidths, 1);
}

TEST_F(SettingsBlocks, ResponseSpectrumBlockRoundTripsAndCutsLabels)
{
    CMainDoc src, dst;
    src.m_nSpectrumIndex = {3, 4, 5};
    src.m_bDominantModeSign = 1;
    src.m_dDamping = 0.02;
    src.m_nModalCombination = 2;
    src.m_dDirectionFactor = {0.3, 1.0, 0.5};
    // Spectra with three points, one point and none cover the count line in each form. The empty
    // one must still write its label and a count of 0, or the next label would be read in the
    // wrong place.
    src.m_Spectra[0] = {"IBC-Site-D", 1, {{0.0, 0.4}, {0.2, 1.0}, {2.0, 0.25}}};
    src.m_Spectra[1] = {"Flat", 0, {{0.5, 0.3}}};
    src.m_Spectra[2] = {"Empty", 0, {}};
    const std::string text = RoundTrip(kSpectrum, src, dst);
    EXPECT_EQ(dst.m_Spectra[0].label, "IBC-Site-D");
    ASSERT_EQ(dst.m_Spectra[0].points.size(), 3u);
    EXPECT_EQ(dst.m_Spectra[0].points[2].acceleration, 0.25);
    EXPECT_TRUE(dst.m_Spectra[2].points.empty());
    EXPECT_EQ(LineOf(text, 3), "1 3 \r\n");
    EXPECT_EQ(LineOf(text, 5), "0.2 1 " + Zeros(6) + "\r\n");

    std::string longLabel = text;
    // The label is lengthened in the written text rather than in the document, so it is the
    // reader's own limit that gets tested: 200 characters go in and 127 are kept.
    longLabel.replace(longLabel.find("Flat"), 4, std::string(200, 'S'));
    Read(kSpectrum, longLabel, dst);
    EXPECT_EQ(dst.m_Spectra[1].label, std::string(127, 'S'));
}

// Fills the settings of the miscellaneous block for the round trip. Values for which the reader
// has bounds must lie inside them, because a replaced value would make the second write differ
// from the first.
void SetMiscellaneous(CMainDoc& d)
{
    d.m_nModelType = 1;
    d.m_bShowSelected = 1;
    d.m_dTolerance = 0.005;
    // Inside the range 50 to 1000 that is read back unchanged, and different from the 100 that
    // replaces values that are too small.
    d.m_nUndoLevels = 300;
    d.m_nStressLocation = 2;
    d.m_dRoundOff = 1e-8;
    d.m_nCurrentLoadCase = 2;
    d.m_bSaveResults = 0;
    d.m_bLocked = 1;
    d.m_nSelfWeightCase = 1;
    d.m_nGravityAxis = 2;
    d.m_dSelfWeightFactor = 1.1;
    d.m_nSolver = 2;
    // In the block this value comes before m_nStoredValue1, so the line reads "721 921" although
    // the names suggest the opposite order.
    d.m_nStoredValue2 = 721;
    d.m_nStoredValue1 = 921;
    d.m_nCurrentMaterial = 3;
    d.m_nCurrentSection = 4;
    d.m_nCurrentThickness = 5;
    d.m_nFrequencyComb = 6;
    d.m_nMaxSubspaceIterations = 30;
    d.m_nIterationVectors = 12;
    d.m_bLoadsToMasses = 0;
    d.m_dDrillingFactor = 1e-5;
    d.m_dDiaphragmFactor = 5000.0;
    d.m_bZVertical = 1;
    d.m_bShearDeformation = 0;
    d.m_nMemberSegments = 12;
    d.m_bKirchhoffPlate = 1;
    d.m_nMaxIterations = 25;
    d.m_dAxialTolerance = 0.25;
    d.m_nStressAveraging = 2;
    d.m_nModes = 6;
    d.m_bIncompatibleModes = 0;
    d.m_dEigenTolerance = 1e-4;
    d.m_bCrackedSections = 1;
    d.m_bOutOfCore = 1;
    d.m_bRigidDiaphragms = 0;
    d.m_strModelName = "Warehouse frame";
    d.m_strCompany = "Acme Structures";
    d.m_strEngineers = "J. Doe, R. Roe";
    // Three line breaks make four lines, one of them empty, which checks that an empty line inside
    // the description is counted and kept.
    d.m_strNotes = "first line\nsecond line\n\nlast line";
}

TEST_F(SettingsBlocks, MiscellaneousBlockRoundTrips)
{
    CMainDoc src, dst;
    SetMiscellaneous(src);
    const std::string text = RoundTrip(kMisc, src, dst);
    EXPECT_EQ(dst.m_nUndoLevels, 300);
    // The saved setting and the value the document reports must agree once the block has been
    // read.
    EXPECT_EQ(dst.GetUndoLevels(), 300);
    EXPECT_EQ(dst.m_nStoredValue2, 721);
    EXPECT_EQ(dst.m_strCompany, "Acme Structures");
    EXPECT_EQ(dst.m_strNotes, "first line\nsecond line\n\nlast line");
    // A 2-D frame in the X-Y plane moves in X, Y and turns about Z only.
    EXPECT_EQ(dst.m_bSuppressedDof, (std::array<int, 6>{0, 0, 1, 1, 1, 0}));
    // Only the 25 settings of the first number line are compared, in file order, and the reserved
    // tail is left out. 1e-8 is written as "1e-08" because a stream prints at least two exponent
    // digits.
    EXPECT_TRUE(
        LineOf(text, 1).starts_with("1 1 0.005 300 2 1e-08 2 0 1 1 2 1.1 2 721 921 3 4 5 6 30 12 0 1e-05 5000 1 "))
        << LineOf(text, 1);
    EXPECT_EQ(LineOf(text, 6), "4 \r\n");
    EXPECT_EQ(LineOf(text, 9), "\r\n");
}

TEST_F(SettingsBlocks, MiscellaneousBlockReplacesOutOfRangeSettings)
{
    // The settings are given as text, so a value goes into the block exactly as listed and the
    // writer plays no part in the result.
    struct Case {
        const char* name;
        std::string undo, drilling, diaphragm;
        int undoRead;
        double drillingRead, diaphragmRead;
    };
    // Undo levels from 50 to 1000 are kept, 49 becomes 100 and 1001 becomes 1000, so the two ends
    // are treated differently. The drilling factor is kept at 1e-12 and 0.001, while 0, -0.5 and
    // 0.002 give 1e-7. The diaphragm factor is kept from 0 to 1e20, and -1 or 2e20 gives 10000.
    const Case cases[] = {
        {"in range", "50", "0.001", "1e+20", 50, 0.001, 1e20},
        {"upper ends", "1000", "1e-12", "0", 1000, 1e-12, 0.0},
        {"stored 10", "10", "0.002", "2e+20", 100, 1e-7, 10000.0},
        {"stored 49", "49", "0", "-1", 100, 1e-7, 10000.0},
        {"above the range", "1001", "-0.5", "1e+30", 1000, 1e-7, 10000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "[Miscellaneous]\r\n0 0 0.01 " + c.undo +
                                 " 0 1e-10 0 1 0 0 1 0 0 720 920 0 0 0 0 18 8 1 " + c.drilling + " " + c.diaphragm +
                                 " 0 " + Zeros(20) + "\r\n1 20 0 10 0.5 1 1 1 0.001 0 0 1 " + Zeros(20) +
                                 "\r\nname\r\ncompany\r\nengineer\r\n1\r\nnotes\r\nEnd [Miscellaneous]\r\n";
        CMainDoc doc;
        Read(kMisc, text, doc);
        EXPECT_EQ(doc.m_nUndoLevels, c.undoRead);
        EXPECT_EQ(doc.GetUndoLevels(), c.undoRead);
        EXPECT_EQ(doc.m_dDrillingFactor, c.drillingRead);
        EXPECT_EQ(doc.m_dDiaphragmFactor, c.diaphragmRead);
    }
}

TEST_F(SettingsBlocks, MiscellaneousTextsOfOldFilesAndOverlongTexts)
{
    // Two valid number lines shared by the cases that read hand-written texts. Each case then adds
    // only its text lines, starting with the model name.
    const std::string head =
        "[Miscellaneous]\r\n0 0 0.01 200 0 1e-10 0 1 0 0 1 0 0 720 920 0 0 0 0 18 8 1 1e-07 10000 0 " + Zeros(20) +
        "\r\n1 20 0 10 0.5 1 1 1 0.001 0 0 1 " + Zeros(20) + "\r\n";
    {
        SCOPED_TRACE("version 510 has no company line");
        CMainDoc doc;
        doc.m_strCompany = "kept";
        Read(kMisc, head + "Bridge\r\nA. Smith\r\n2\r\nline 1\r\nline 2\r\nEnd [Miscellaneous]\r\n", doc, 510);
        EXPECT_EQ(doc.m_strModelName, "Bridge");
        EXPECT_EQ(doc.m_strCompany, "kept");
        EXPECT_EQ(doc.m_strEngineers, "A. Smith");
        EXPECT_EQ(doc.m_strNotes, "line 1\nline 2");
    }
    {
        SCOPED_TRACE("texts longer than their fields are cut on reading");
        CMainDoc doc;
        Read(kMisc,
             head + std::string(100, 'n') + "\r\n" + std::string(81, 'c') + "\r\n" + std::string(90, 'e') +
                 "\r\n3\r\n" + std::string(700, 'a') + "\r\n" + std::string(700, 'b') +
                 "\r\nlast\r\nEnd [Miscellaneous]\r\n",
             doc);
        EXPECT_EQ(doc.m_strModelName, std::string(80, 'n'));
        EXPECT_EQ(doc.m_strCompany, std::string(80, 'c'));
        EXPECT_EQ(doc.m_strEngineers, std::string(80, 'e'));
        // The description keeps 1020 characters including line breaks: 700, one break and 319 of
        // the second line. The third line is still consumed because the count says 3, otherwise
        // Read would report it as left over.
        EXPECT_EQ(doc.m_strNotes, std::string(700, 'a') + "\n" + std::string(319, 'b'));
    }
    {
        SCOPED_TRACE("and on writing, so that the count of description lines matches what is kept");
        CMainDoc src;
        src.m_strModelName = std::string(100, 'n');
        // The cut falls right before the line break, so only one line remains. If the count were
        // taken from the uncut text it would say 2, and the reader would swallow the end line as
        // description.
        src.m_strNotes = std::string(1020, 'a') + "\nsecond";
        const std::string text = Write(kMisc, src);
        EXPECT_EQ(LineOf(text, 3), std::string(80, 'n') + "\r\n");
        EXPECT_EQ(LineOf(text, 6), "1 \r\n");
        EXPECT_EQ(LineOf(text, 8), "End [Miscellaneous]\r\n");
    }
    {
        SCOPED_TRACE("a description line of wide characters stays within the line the reader takes");
        CMainDoc src, doc;
        // 900 characters of three bytes make one line of 2700 bytes, so a limit counted in
        // characters alone would not keep the line short enough for the reader.
        std::string wide;
        for (int i = 0; i < 900; ++i)
            wide += "\xE6\xA8\xA1"; // a three-byte character
        src.m_strNotes = wide;
        const std::string text = Write(kMisc, src);
        Read(kMisc, text, doc);
        EXPECT_LE(doc.m_strNotes.size(), kyModelFileReader::kMaxLine);
        EXPECT_EQ(doc.m_strNotes.size() % 3, 0u); // whole characters only
        // What was kept must be the beginning of the original. Together with the check for a
        // multiple of three, this rules out a character cut in half or replaced.
        EXPECT_EQ(wide.compare(0, doc.m_strNotes.size(), doc.m_strNotes), 0);
    }
    {
        SCOPED_TRACE("a line break in a one-line text does not split the block");
        CMainDoc src, doc;
        src.m_strModelName = "two\nlines";
        src.m_strEngineers = "me";
        // The break is written as a space. Written as it is, "lines" would be taken for the
        // company and each later text would move down by one, which the check on the engineers
        // would reveal.
        Read(kMisc, Write(kMisc, src), doc);
        EXPECT_EQ(doc.m_strModelName, "two lines");
        EXPECT_EQ(doc.m_strEngineers, "me");
    }
}

TEST_F(SettingsBlocks, EnvelopeReportBlockRoundTrips)
{
    CMainDoc src, dst;
    src.m_EnvelopeReport.label = "Gravity envelope";
    src.m_EnvelopeReport.combinations = {"DL+LL", "1.2DL+1.6LL", "0.9DL+W"};
    src.m_EnvelopeReport.chartOne = 2;
    src.m_EnvelopeReport.chartTwo = 4;
    src.m_EnvelopeReport.selectedOnly = 0;
    const std::string text = RoundTrip(kEnvelope, src, dst);
    EXPECT_EQ(dst.m_EnvelopeReport.combinations, src.m_EnvelopeReport.combinations);
    EXPECT_EQ(LineOf(text, 2), "3 \r\n");
    EXPECT_EQ(LineOf(text, 6), "2 4 0 " + Zeros(20) + "\r\n");
}

TEST_F(SettingsBlocks, ReportBlockRoundTrips)
{
    CMainDoc src, dst;
    // Walks the table of member pointers and sets every third flag, so the pattern follows the
    // table's order. The first eight give 1 0 0 1 0 0 1 0, which is the first line expected below.
    for (int i = 0; i < kyReport::kFlagCount; ++i)
        src.m_Report.*kyReport::flagFields[i] = (i % 3 == 0) ? 1 : 0;
    // These assignments have to come after the loop, which would otherwise overwrite the flags set
    // here by name.
    src.m_Report.bGeneralInfo = 1;
    src.m_Report.bNodalCoupledSpringReactions = 1;
    src.m_Report.bSelectedOnly = 1;
    src.m_Report.nTableWidth = 1200;
    src.m_Report.bHtml = 0;
    src.m_Report.bRcShear = 0;
    const std::string text = RoundTrip(kReport, src, dst);
    // Compares flag by flag and prints the table index, which names the wrong flag directly where
    // the byte comparison would show only two long texts.
    for (int i = 0; i < kyReport::kFlagCount; ++i)
        EXPECT_EQ(dst.m_Report.*kyReport::flagFields[i], src.m_Report.*kyReport::flagFields[i]) << i;
    EXPECT_EQ(dst.m_Report.nTableWidth, 1200);
    EXPECT_EQ(LineOf(text, 1), "1 0 0 1 0 0 1 0 " + Zeros(20) + "\r\n");
    EXPECT_EQ(LineOf(text, 5), "1 1200 0 1 1 0 1 " + Zeros(27) + "\r\n");
}

TEST_F(SettingsBlocks, CommentBlockRoundTripsAndKeepsCommentsOnZeroCount)
{
    CMainDoc src, dst;
    // In the block the numbers of a comment come first and its text on the next line, although the
    // text is the first member here.
    src.m_Comments = {{"Column line A", 1.5, 2.0, -3.0, 0}, {"Ridge", 0.0, 10.0, 0.0, 2}};
    RoundTrip(kComment, src, dst);
    ASSERT_EQ(dst.m_Comments.size(), 2u);
    EXPECT_EQ(dst.m_Comments[0], src.m_Comments[0]);
    EXPECT_EQ(dst.m_Comments[1], src.m_Comments[1]);

    // A count of zero leaves the existing comments alone instead of clearing them, so both are
    // still there.
    Read(kComment, "[Comment Block]\r\n0 \r\nEnd [Comment Block]\r\n", dst);
    EXPECT_EQ(dst.m_Comments.size(), 2u);

    // A count above zero replaces the list: one comment remains, not three. Its text of 300
    // characters is cut to 255.
    Read(kComment, "[Comment Block]\r\n1\r\n0 0 0 1\r\n" + std::string(300, 'x') + "\r\nEnd [Comment Block]\r\n", dst);
    ASSERT_EQ(dst.m_Comments.size(), 1u);
    EXPECT_EQ(dst.m_Comments[0].text, std::string(255, 'x'));
}

TEST_F(SettingsBlocks, ColorBlockRoundTrips)
{
    CMainDoc src, dst;
    src.m_nPrintBackground = 0;
    src.m_bUseMaterialColorCue = 0;
    // Neighbouring entries differ by one, so a list that is shifted by a single line cannot
    // compare equal.
    for (int i = 0; i < kColorCount; ++i)
        src.m_Colors[i] = 0x00102030u + static_cast<COLORREF>(i);
    src.m_LoadCaseColors = {0x000000FFu, 0x0000FF00u, 0x00FFFFFFu};
    const std::string text = RoundTrip(kColor, src, dst);
    EXPECT_EQ(dst.m_Colors, src.m_Colors);
    EXPECT_EQ(dst.m_LoadCaseColors, src.m_LoadCaseColors);
    EXPECT_EQ(LineOf(text, 1), "0 0 " + Zeros(9) + " \r\n");
    EXPECT_EQ(LineOf(text, 2), "54 \r\n");
    // Colours are written as decimal numbers, one to a line: 0x00102030 is 16 * 65536 + 32 * 256 +
    // 48 = 1056816.
    EXPECT_EQ(LineOf(text, 3), "1056816 \r\n");
}

TEST_F(SettingsBlocks, ColorBlockOfOtherLengthsAndOlderVersions)
{
    // Builds a colour block with any number of entries. Colours count up from 1000 and load case
    // colours from 5000, so a value that ends up in the wrong list or position gives itself away.
    auto colorBlock = [](const std::string& line1, int colors, int cases) {
        std::string s = "[Color Block]\r\n" + line1 + "\r\n" + std::to_string(colors) + "\r\n";
        for (int i = 0; i < colors; ++i)
            s += std::to_string(1000 + i) + "\r\n";
        s += std::to_string(cases) + "\r\n";
        for (int i = 0; i < cases; ++i)
            s += std::to_string(5000 + i) + "\r\n";
        return s + "End [Color Block]\r\n";
    };
    {
        SCOPED_TRACE("60 colour lines: the first 54 are kept, the rest passed over");
        CMainDoc doc;
        // The six surplus lines have to be consumed. Otherwise 1054, the first of them, would be
        // taken as the number of load case colours.
        Read(kColor, colorBlock("1 1 " + Zeros(9) + " ", 60, 2), doc);
        EXPECT_EQ(doc.m_Colors[0], 1000u);
        EXPECT_EQ(doc.m_Colors[53], 1053u);
        EXPECT_EQ(doc.m_LoadCaseColors, (std::vector<COLORREF>{5000, 5001}));
    }
    {
        SCOPED_TRACE("40 colour lines change only the first 40");
        CMainDoc doc;
        // A marker value in all entries shows which ones the reader touched: entry 39 changes and
        // entry 40 keeps its 7.
        doc.m_Colors.fill(7);
        Read(kColor, colorBlock("1 1 " + Zeros(9) + " ", 40, 1), doc);
        EXPECT_EQ(doc.m_Colors[39], 1039u);
        EXPECT_EQ(doc.m_Colors[40], 7u);
        EXPECT_EQ(doc.m_LoadCaseColors, (std::vector<COLORREF>{5000}));
    }
    {
        SCOPED_TRACE("version 709 holds one flag on line 1");
        CMainDoc doc;
        doc.m_nPrintBackground = 1;
        // Reading a second flag from this older line would pick up the first reserved zero and
        // clear the setting, so it is set to 1 beforehand and must remain 1.
        doc.m_bUseMaterialColorCue = 1;
        Read(kColor, colorBlock("0 " + Zeros(9) + " ", 54, 0), doc, 709);
        EXPECT_EQ(doc.m_nPrintBackground, 0);
        EXPECT_EQ(doc.m_bUseMaterialColorCue, 1);
        EXPECT_TRUE(doc.m_LoadCaseColors.empty());
    }
}

TEST_F(SettingsBlocks, ViewImageBlockRoundTrips)
{
    CMainDoc src, dst;
    // The empty caption still takes a line of its own, which keeps name and caption in pairs when
    // the block is read.
    src.m_ViewImages = {{"_0.jpg", "Deflected shape, combination 2"}, {"_1.jpg", ""}};
    const std::string text = RoundTrip(kViewImage, src, dst);
    EXPECT_EQ(dst.m_ViewImages, src.m_ViewImages);
    EXPECT_EQ(text, "[ViewImage Info]\r\n2 \r\n_0.jpg\r\nDeflected shape, combination 2\r\n_1.jpg\r\n\r\n"
                    "End [ViewImage Info]\r\n");

    // A caption beyond the longest line the reader takes is cut when written, whole characters kept,
    // so that the file still opens.
    std::string caption = "xx";
    // The two single bytes and 1500 characters of two bytes make 3002 bytes.
    for (int i = 0; i < 1500; ++i)
        caption += "\xC3\xA9";
    src.m_ViewImages = {{"_0.jpg", caption}};
    CMainDoc reread;
    Read(kViewImage, Write(kViewImage, src), reread);
    ASSERT_EQ(reread.m_ViewImages.size(), 1u);
    // 2558 bytes are the two leading letters and 1278 whole characters. One byte more would split
    // the next character.
    EXPECT_EQ(reread.m_ViewImages[0].caption, caption.substr(0, 2558));
}

// Fills the part that the check and design calculators have in common, so one function serves both
// inputs. The values are mostly different from each other, which lets the fixed lines below reveal
// a change of order.
void SetSteelMember(kySteelMemberInput& m)
{
    m.code = 1;
    m.bDirectDesign = 0;
    m.bMomentMagnification = 0;
    m.length = 12.0;
    m.Lux = 11.0;
    m.Kx = 0.8;
    m.Luy = 6.0;
    m.Ky = 0.9;
    m.Luz = 5.5;
    m.Kz = 0.7;
    m.Cb = 1.14;
    m.connectorDistance = 0.25;
    m.Fy = 50.0;
    m.Lb = 4.0;
    // The -1 is not stored: a load row in the block has seven values and no number. The reader has
    // to give the rows it creates the same -1, as ExpectSameSteelMember checks.
    kySteelLoad a(-1), b(-1);
    a.Pu = 1;
    a.Mux = 2;
    a.Muy = 3;
    a.Vux = 4;
    a.Vuy = 5;
    a.Cmx = 0.6;
    a.Cmy = 0.7;
    b.Pu = -150.5;
    b.Mux = 80;
    m.loads = {a, b};
}

// a is the input that was read and b the one that was written. Only a sample of members is
// compared, since RoundTrip has already compared the written text as a whole.
void ExpectSameSteelMember(const kySteelMemberInput& a, const kySteelMemberInput& b)
{
    EXPECT_EQ(a.Luy, b.Luy);
    EXPECT_EQ(a.Lb, b.Lb);
    // Must be an ASSERT, because the loop indexes both lists by the size of the first.
    ASSERT_EQ(a.loads.size(), b.loads.size());
    for (std::size_t i = 0; i < a.loads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.loads[i].number, -1);
        EXPECT_EQ(a.loads[i].Pu, b.loads[i].Pu);
        EXPECT_EQ(a.loads[i].Vux, b.loads[i].Vux);
        EXPECT_EQ(a.loads[i].Cmy, b.loads[i].Cmy);
    }
}

TEST_F(SettingsBlocks, SteelCalculatorBlocksRoundTrip)
{
    CMainDoc src, dst;
    src.m_SteelBeamColumnCheckDlg.section = "W14X90";
    SetSteelMember(src.m_SteelBeamColumnCheckDlg);
    const std::string check = RoundTrip(kSteelCheck, src, dst);
    EXPECT_EQ(dst.m_SteelBeamColumnCheckDlg.section, "W14X90");
    ExpectSameSteelMember(dst.m_SteelBeamColumnCheckDlg, src.m_SteelBeamColumnCheckDlg);
    EXPECT_EQ(LineOf(check, 2), "1 0 0 " + Zeros(11) + "\r\n");
    // The eleven member values follow in the order SetSteelMember assigns them, from the length to
    // Lb, with the reserved zeros behind.
    EXPECT_EQ(LineOf(check, 3), "12 11 0.8 6 0.9 5.5 0.7 1.14 0.25 50 4 " + Zeros(11) + "\r\n");
    EXPECT_EQ(LineOf(check, 4), "2 \r\n");
    EXPECT_EQ(LineOf(check, 5), "1 2 3 4 5 0.6 0.7 " + Zeros(11) + "\r\n");

    // A reference, so the values set through it go straight into the source document that is
    // written below.
    kySteelBeamColumnDesignInput& d = src.m_SteelBeamColumnDesignDlg;
    d.prefixes = "W12, W14";
    d.minDepth = 10;
    d.maxDepth = 14.5;
    d.minWidth = 6;
    d.maxWidth = 12;
    d.maxCandidates = 7;
    d.shape = 3;
    SetSteelMember(d);
    const std::string design = RoundTrip(kSteelCalc, src, dst);
    EXPECT_EQ(dst.m_SteelBeamColumnDesignDlg.prefixes, "W12, W14");
    EXPECT_EQ(dst.m_SteelBeamColumnDesignDlg.maxCandidates, 7u);
    ExpectSameSteelMember(dst.m_SteelBeamColumnDesignDlg, d);
    EXPECT_EQ(LineOf(design, 2), "10 14.5 6 12 7 \r\n");
    // Unlike the check block, the design block puts the shape between the code and the two flags,
    // so the two calculators do not share this line.
    EXPECT_EQ(LineOf(design, 3), "1 3 0 0 " + Zeros(11) + "\r\n");

    // The block is the calculator's whole input: reading it again does not pile up load rows.
    Read(kSteelCalc, design, dst);
    EXPECT_EQ(dst.m_SteelBeamColumnDesignDlg.loads.size(), 2u);
}

TEST_F(SettingsBlocks, ConcreteToolBlockRoundTrips)
{
    CMainDoc src, dst;
    // The three tools take one line each, in this order. Members are given in the order in which
    // they are written, so a member inserted in one of these types would shift the values here.
    src.m_ComputeKDlg = {1.5, 2.5, 0.85, 1.6};
    src.m_ComputeRectAsDlg = {0, 1.2, 0.4, 12.0, 2.5, 5.0, 75.0, 24.0, 150.0, 2.0, 1};
    src.m_ComputeTeeAsDlg = {2.1, 40.0, 3.0, 4.0, 60.0, 20.0, 400.0, 0, 4.0, 12.0};
    const std::string text = RoundTrip(kConcreteTool, src, dst);
    // These three are the last members of their tools, where a reader that took one value too few
    // or too many on a line would go wrong.
    EXPECT_EQ(dst.m_ComputeKDlg.kUnbraced, 1.6);
    EXPECT_EQ(dst.m_ComputeRectAsDlg.bSinglyReinforced, 1);
    EXPECT_EQ(dst.m_ComputeTeeAsDlg.webWidth, 12.0);
    EXPECT_EQ(LineOf(text, 1), "1.5 2.5 0.85 1.6 " + Zeros(11) + "\r\n");
    EXPECT_EQ(LineOf(text, 3), "2.1 40 3 4 60 20 400 0 4 12 " + Zeros(11) + "\r\n");
}

// Builds a mesh that uses each kind of part once or more. Points and curves are stored by label,
// while regions, holes and trees are stored by number, and the key has to match the part's own
// label or number. Curves refer to points by number, but regions, holes and trees refer to curves
// by label.
kyMesh SampleMesh()
{
    kyMesh mesh(-1);
    for (int i = 1; i <= 4; ++i) {
        kyMeshPoint p(i);
        p.label = "P" + std::to_string(i);
        // Reserved numbers have to survive the round trip too. Point 3 gets 13 here, and the test
        // looks for it after reading.
        p.reserved = 10 + i;
        p.x = i * 1.5;
        p.y = -i;
        p.z = 0.25;
        mesh.points[p.label] = p;
    }
    kyMeshCurve line(1);
    line.label = "QL1";
    line.type = 1;
    line.step = 0.5;
    line.reserved = 3;
    line.points = {1, 2};
    mesh.curves[line.label] = line;
    kyMeshCurve arc(2);
    arc.label = "C2";
    arc.type = 2;
    arc.step = 0.25;
    // Three points against the line's two, so the point list is read with more than one length.
    arc.points = {2, 3, 4};
    mesh.curves[arc.label] = arc;

    kyMeshRegion r(5);
    r.label = "Slab 5";
    r.ref = 0.2;
    r.inactive = true;
    r.curves = {"QL1", "C2"};
    kyMeshHole h(2);
    h.label = "Opening";
    h.reserved = 9;
    h.curves = {"C2"};
    r.holes[2] = h;
    kyMeshTree t(4);
    t.label = "Beam line";
    t.curves = {"QL1", "C2"};
    r.trees[4] = t;
    kyMeshInternalPoint ip(7);
    ip.label = "PINT7";
    ip.reserved = 1;
    ip.x = 1;
    ip.y = 2;
    ip.z = 3;
    // Repeats the number of the region that holds the point, so it has to change together with
    // that region's number.
    ip.region = 5;
    ip.step = 0.1;
    ip.radius = 0.75;
    r.internalPoints = {ip};
    mesh.regions[5] = r;
    return mesh;
}

TEST_F(SettingsBlocks, MeshBlockRoundTrips)
{
    CMainDoc src, dst;
    src.m_Mesh = SampleMesh();
    const std::string text = RoundTrip(kMesh, src, dst);
    const kyMesh& m = dst.m_Mesh;
    ASSERT_EQ(m.points.size(), 4u);
    EXPECT_EQ(m.points.at("P3").x, 4.5);
    EXPECT_EQ(m.points.at("P3").reserved, 13);
    EXPECT_EQ(m.curves.at("C2").points, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(m.curves.at("C2").type, 2);
    ASSERT_EQ(m.regions.count(5), 1u);
    const kyMeshRegion& r = m.regions.at(5);
    EXPECT_TRUE(r.inactive);
    EXPECT_EQ(r.curves, (std::vector<std::string>{"QL1", "C2"}));
    EXPECT_EQ(r.holes.at(2).label, "Opening");
    EXPECT_EQ(r.trees.at(4).curves.size(), 2u);
    ASSERT_EQ(r.internalPoints.size(), 1u);
    EXPECT_EQ(r.internalPoints[0].radius, 0.75);
    EXPECT_EQ(LineOf(text, 3), "1 11 1.5 -1 0.25 " + Zeros(11) + " \r\n");
    // Curves follow the four points: "C2" sorts before "QL1".
    EXPECT_EQ(LineOf(text, 12), "2 0 2 0.25 " + Zeros(12) + " \r\n");
}

TEST_F(SettingsBlocks, MeshBlockWithoutRegionsKeepsTheRegions)
{
    CMainDoc doc;
    doc.m_Mesh = SampleMesh();
    // Reading adds to the mesh already there. P9 joins the four sample points to make five, and
    // the two zero counts leave the curves and the region as they were.
    Read(kMesh, "[Mesh Block]\r\n1 \r\nP9\r\n9 0 1 1 1 " + Zeros(11) + " \r\n0 \r\n0 \r\nEnd [Mesh Block]\r\n", doc);
    EXPECT_EQ(doc.m_Mesh.points.size(), 5u);
    EXPECT_EQ(doc.m_Mesh.regions.size(), 1u);
    EXPECT_EQ(doc.m_Mesh.curves.size(), 2u);
}

TEST_F(SettingsBlocks, MeshParameterBlockRoundTrips)
{
    CMainDoc src, dst;
    src.m_nMaxSubregions = 120;
    src.m_nMaxCurvesPerTree = 80;
    src.m_nMaxPointsPerTree = 90;
    src.m_nMaxMeshNodes = 500000;
    const std::string text = RoundTrip(kMeshParameter, src, dst);
    // The whole block is a single line: the four limits, seventeen reserved zeros and a closing
    // space.
    EXPECT_EQ(text, "[Mesh Parameter Block]\r\n120 80 90 500000 " + Zeros(17) + " \r\nEnd [Mesh Parameter Block]\r\n");
}

// A damaged value or count names its block, its line and what was wrong, whatever kind of list it counts.
TEST_F(SettingsBlocks, DamagedBlocksAreRefused)
{
    struct Case {
        const char* name;
        const Block& block;
        std::string text;
        int line;
        const char* reason;
    };
    const char* const kValue = "a value is missing or is not a number";
    const Case cases[] = {
        {"unit index that is a word", kUnit, "[Unit Block]\r\n0 0 x 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n", 2, kValue},
        {"short unit line", kUnit, "[Unit Block]\r\n0 0 0\r\n", 2, kValue},
        {"grid origin not a number", kGrid, "[Grid Block]\r\n1@1\r\n1@1\r\n\r\n0 0 zero 2 0\r\n", 5, kValue},
        {"design value not a number", kConcreteDesign, "[Concrete Design Block]\r\n1 5 0 0 0\r\nsix 16 50\r\n", 3,
         kValue},
        {"design block cut short", kSteelDesign, "[Steel Design Block]\r\n0 0 0 1.5", 3, kValue},
        {"spectrum value not a number", kSpectrum,
         "[Response Spectrum Block]\r\n0 0 0 0 0.05 0 1 0 0.3\r\nX\r\n0 1\r\n0.1 high\r\n", 5, kValue},
        {"negative spectrum point count", kSpectrum,
         "[Response Spectrum Block]\r\n0 0 0 0 0.05 0 1 0 0.3\r\nX\r\n0 -3\r\n", 4, "the count -3 is negative"},
        {"absurd spectrum point count", kSpectrum,
         "[Response Spectrum Block]\r\n0 0 0 0 0.05 0 1 0 0.3\r\nX\r\n0 4000000000\r\n", 4,
         "the count 4000000000 is too large"},
        {"spectrum point count beyond the count's type", kSpectrum,
         "[Response Spectrum Block]\r\n0 0 0 0 0.05 0 1 0 0.3\r\nX\r\n0 99999999999999999999\r\n", 4,
         "the count 99999999999999999999 is too large"},
        {"more spectrum points than the file holds", kSpectrum,
         "[Response Spectrum Block]\r\n0 0 0 0 0.05 0 1 0 0.3\r\nX\r\n0 9000000\r\n0 1\r\n", 4,
         "the count 9000000 is more than the rest of the file holds"},
        {"miscellaneous line 1 damaged", kMisc, "[Miscellaneous]\r\n0 0 0.01 two hundred\r\n", 2, kValue},
        {"negative description line count", kMisc,
         "[Miscellaneous]\r\n" + Zeros(25) + "\r\n" + Zeros(12) + "\r\nM\r\nC\r\nE\r\n-1\r\n", 7,
         "the count -1 is negative"},
        {"negative envelope count", kEnvelope, "[ENVELOP_REPORT]\r\nEnv\r\n-1\r\n", 3, "the count -1 is negative"},
        {"report flag that is a word", kReport, "[REPORT]\r\n1 1 1 yes 1 1 1 1\r\n", 2, kValue},
        {"comment position damaged", kComment, "[Comment Block]\r\n1\r\n0 0 z 1\r\ntext\r\n", 3, kValue},
        {"negative comment count", kComment, "[Comment Block]\r\n-2\r\n", 2, "the count -2 is negative"},
        {"comment count that is a word", kComment, "[Comment Block]\r\ntwo\r\n", 2,
         "the count two is not a whole number"},
        {"colour that is a word", kColor, "[Color Block]\r\n1 1\r\n1\r\nred\r\n", 4, kValue},
        {"absurd colour count", kColor, "[Color Block]\r\n1 1\r\n1099511627776\r\n", 3,
         "the count 1099511627776 is too large"},
        {"negative load case colour count", kColor, "[Color Block]\r\n1 1\r\n0\r\n-4\r\n", 4,
         "the count -4 is negative"},
        {"negative image count", kViewImage, "[ViewImage Info]\r\n-1\r\n", 2, "the count -1 is negative"},
        {"negative load row count", kSteelCheck,
         "[Steel_BeamColumn_Check Block]\r\nW8X10\r\n0 1 1\r\n10 10 1 10 1 10 1 1 0 36 10\r\n-7\r\n", 5,
         "the count -7 is negative"},
        {"load row value damaged", kSteelCalc,
         "[Steel_BeamColumn_Design Block]\r\nW12\r\n0 0 0 0 10\r\n0 0 1 1\r\n10 10 1 10 1 10 1 1 0 36 10\r\n1\r\n"
         "1 2 3 4 five 1 1\r\n",
         7, kValue},
        {"concrete tool line short", kConcreteTool, "[Concrete_Tool Block]\r\n0.47 0.47\r\n", 2, kValue},
        {"negative mesh point count", kMesh, "[Mesh Block]\r\n-1\r\n", 2, "the count -1 is negative"},
        {"negative curve point count", kMesh, "[Mesh Block]\r\n0\r\n1\r\nQ1\r\n1 0 1 0.5\r\n-2\r\n", 6,
         "the count -2 is negative"},
        {"absurd region count", kMesh, "[Mesh Block]\r\n0\r\n0\r\n20000000\r\n", 4,
         "the count 20000000 is more than the rest of the file holds"},
        {"negative hole count", kMesh, "[Mesh Block]\r\n0\r\n0\r\n1\r\nR1\r\n1 0 0\r\n0\r\n-1\r\n", 8,
         "the count -1 is negative"},
        {"negative internal point count", kMesh, "[Mesh Block]\r\n0\r\n0\r\n1\r\nR1\r\n1 0 0\r\n0\r\n0\r\n0\r\n-5\r\n",
         10, "the count -5 is negative"},
        {"mesh limit not a number", kMeshParameter, "[Mesh Parameter Block]\r\n200 150 many 1000000\r\n", 2, kValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The end line is added to each text, so the damage described is what stops the reader and
        // not a block left open. The whole message is compared, which checks block, line and
        // reason together.
        EXPECT_EQ(ReadError(c.block, c.text + "\r\nEnd " + c.block.header + "\r\n"),
                  kyFormat("Error reading block %s, line = %d: %s.", c.block.header, c.line, c.reason));
    }
}

} // namespace
