// The view settings record and its model file block: defaults, copying, the exact text of the block,
// the round trip, the replacements made on reading, the older layouts and damaged blocks.
#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "app/files/CMainDocBlocks.h"
#include "app/files/kyModelFileReader.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/CViewSetting.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

// Goes behind the fields of the block's lines, except those with a load case flag. The fields end
// in a blank and this text starts with one, so two blanks stand in front of the first trailing
// zero, and the exact-text comparisons depend on both.
const std::string kTail = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ";

// The block of a default record, field by field in the file's order (not the record's).
std::vector<std::string> DefaultLines()
{
    return {
        // grid axes legend colours sign mode item | diag item values units comb mode(uint) | selOnly unity
        // surface mode modeShape centre plateResult plateItem plateShown rcShown palette diaphragm dscale
        // lscale mesh
        "1 1 1 8 0 3 0 5 1 0 0 2 0 0 0 0 0 1 0 0 0 0 0 1 50 50 1 " + kTail,
        "0 0 0 0 0 1 0 " + kTail,
        "0 " + kTail,
        "0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 1 1 1 1 0 0 0 " + kTail,
        "60 5 0.2 1 30 4 1 1 0.5 1 0.1554404145 12 1 1 8 5 30 " + kTail,
        "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 20 " + kTail,
        "1 0 1 2 0.98 " + kTail,
        "1 1 1 1 1 1 1 " + kTail,
        "1 ",
    };
}

std::string Join(const std::vector<std::string>& lines)
{
    // The last line gets its CR LF too, so a text put behind the block, such as the end line in
    // Read, starts on a line of its own.
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// Replaces the blank-separated token `index` of a line.
void SetToken(std::string& line, int index, const std::string& value)
{
    // Steps over `index` single blanks: in "0 0 0 0 0 1 0 " token 2 starts at position 4. The
    // index must stay within the line's own fields, because the double blank in front of kTail
    // would count as an empty token. The new value may be longer or shorter than the old one.
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i)
        begin = line.find(' ', begin) + 1;
    line.replace(begin, line.find(' ', begin) - begin, value);
}

// Gives the fields alone, without the header and end line that WriteViewSettingBlock adds. The
// classic locale keeps the decimal point and leaves out digit grouping, whatever the global locale
// is.
std::string Write(const CViewSetting& vs)
{
    std::ostringstream os;
    os.imbue(std::locale::classic());
    WriteViewSetting(os, vs, 1800.0);
    return os.str();
}

// Reads a block's lines into `vs`; returns the number of lines counted.
int Read(const std::string& text, CViewSetting& vs, double version = 1800.0)
{
    // The end line is added here so that the check below can tell whether ReadViewSetting stopped
    // right behind the last load case flag. One line too many or too few, and NextLine would not
    // arrive at it.
    std::istringstream is(text + "End [View_Setting]\r\n");
    kyModelFileReader in(is);
    ReadViewSetting(in, vs, version);
    EXPECT_TRUE(in.NextLine());
    EXPECT_EQ(in.Line(), "End [View_Setting]") << "the end line is left to the main reader";
    // The end line has been counted as well, so one is taken off: the default block of nine lines
    // gives 9.
    return in.m_nLine - 1;
}

// A record in which every field differs from its default.
CViewSetting Unusual()
{
    CViewSetting vs;
    vs.m_bDrawingGrid = false;
    vs.m_bGlobalAxes = false;
    vs.m_bModeShape = true;
    vs.m_nComb = 3;
    vs.m_nMode = 4;
    vs.m_bContourLegend = false;
    vs.m_nContourColors = 16;
    vs.m_nContourSign = 2;
    vs.m_bContourSelectedOnly = 1;
    vs.m_nContourPalette = 1;
    vs.m_nContourMode = 1;
    vs.m_nContourItem = 31;
    vs.m_nContourSurface = 1;
    vs.m_nPlateResult = 1;
    vs.m_nPlateItem = 3;
    vs.m_bPlateEnvelopeShown = true;
    vs.m_bRcEnvelopeShown = true;
    vs.m_nDiagramItem = 2;
    vs.m_bDiagramValues = 0;
    vs.m_bDiagramUnits = 1;
    vs.m_nDiagramMode = 1;
    vs.m_bCenterEndValues = 0;
    vs.m_dPanX = -0.125;
    // One third has no finite decimal form, so the text cannot give back this exact number. The
    // round trip test allows for it.
    vs.m_dPanY = 1.0 / 3.0;
    vs.m_dRotX = -90.0;
    vs.m_dRotY = 12.5;
    vs.m_dRotZ = 1e-7;
    vs.m_dZoom = 2.75;
    vs.m_dModelSize = 1234.5;
    for (int i = 0; i < 35; ++i)
        vs.m_nAnnotate[i] = (i % 3 == 0) ? 1 : 0;
    // The pattern above sets entry 0 to 1, which is also its default, so it is cleared to make it
    // differ.
    vs.m_nAnnotate[0] = 0;
    vs.m_nAnnotateScope = 1;
    vs.m_nRcEnvelopeItem = 3;
    // Gives 0.5 for scale 0 up to 16.5 for scale 16. None may be zero: reading puts another value
    // in place of a zero scale, and the round trip would fail.
    for (int i = 0; i < CViewSetting::kScaleCount; ++i)
        vs.Scale(i) = 0.5 + i;
    vs.m_dMemberShrink = 0.1;
    vs.m_dShellShrink = 0.2;
    vs.m_bRenderThickness = 1;
    vs.m_dBrickShrink = 0.3;
    vs.m_bRender = 1;
    vs.m_nMemberTransparency = 11;
    vs.m_nShellTransparency = 12;
    vs.m_nBrickTransparency = 13;
    vs.m_nLoadTransparency = 14;
    vs.m_nAreaLoadTransparency = 15;
    vs.m_dDeflectionScale = 250.0;
    vs.m_bDeflectionValues = 1;
    vs.m_bDeflectionUnits = 1;
    vs.m_nLocalDeflection = 3;
    vs.m_bHideUndeformed = 1;
    vs.m_bHideDeformed = 1;
    vs.m_dModeShapeScale = 0.05;
    vs.m_vLoadCaseShown = {0, 1, 1, 0, 1};
    vs.m_bLoadTypeShown = {0, 1, 0, 1, 0, 1, 0};
    vs.m_bLoadUnits = 1;
    vs.m_bLoadValues = 0;
    vs.m_nLineLoadIntervals = 7;
    vs.m_dAreaLoadSize = 0.5;
    vs.m_bUnityCheck = 1;
    vs.m_bDiaphragmRender = 0;
    // Reading keeps this 0 from version 1621 on; with a lower version it would come back as 1.
    vs.m_bMeshModel = 0;
    // 1 and 100 are values that reading keeps for these two scales. A diagram scale of 0 would
    // come back as 50.
    vs.m_nDiagramScale = 1;
    vs.m_nLoadScale = 100;
    return vs;
}

TEST(CViewSetting, DefaultsShowNodeNumbersAndCommentsOnly)
{
    // The record takes a preference from the host while it is constructed, so the recording host
    // must be in place first. With nothing stored in it, the built-in values show.
    kyRecordingHost host;
    kyScopedHost scope(host);
    CViewSetting vs;
    for (int i = 0; i < 35; ++i) {
        const bool on = i == 0 || i == 19 || (i >= 28 && i <= 31);
        EXPECT_EQ(vs.m_nAnnotate[i], on ? 1 : 0) << "annotation " << i;
    }
    EXPECT_EQ(vs.m_nContourMode, 3);
    EXPECT_EQ(vs.m_nDiagramMode, 2);
    EXPECT_EQ(vs.m_dRotX, 0.0);
    EXPECT_EQ(vs.m_vLoadCaseShown, std::vector<int>{1});
    // The graphic scales in the order of the profile keys "0" to "16".
    EXPECT_EQ(vs.Scale(0), 60.0);                 // area force
    // Full precision here; the default block shows it as 0.1554404145, rounded to ten significant
    // digits.
    EXPECT_EQ(vs.Scale(10), 0.15544041450777205); // mass
    EXPECT_EQ(vs.Scale(14), 8.0);                 // rigid link width
    EXPECT_EQ(vs.Scale(16), 30.0);                // moment diagram
}

TEST(CViewSetting, ZAsVerticalTurnsTheFirstRotationOnly)
{
    kyRecordingHost host;
    // Has to be stored before the record exists, because the rotation is set during construction.
    host.WriteProfileInt("Preferences", "bUseZAsVertical", 1);
    kyScopedHost scope(host);
    CViewSetting vs;
    EXPECT_EQ(vs.m_dRotX, -90.0);
    EXPECT_EQ(vs.m_dRotY, 0.0);
    EXPECT_EQ(vs.m_dRotZ, 0.0);
}

TEST(CViewSetting, CopyTakesEveryLoadCaseFlag)
{
    CViewSetting source = Unusual();
    // Starts with a single flag, its default, so the assignment must replace the whole list by
    // five entries and not just the entry that is there.
    CViewSetting target;
    target = source;
    EXPECT_EQ(target.m_vLoadCaseShown, (std::vector<int>{0, 1, 1, 0, 1}));
    EXPECT_EQ(target, source);
}

// Compares the writer with literal text. A change made to the writer and the reader alike would
// pass a round trip, but not this test.
TEST(ViewSettingBlock, DefaultRecordIsWrittenFieldByFieldInFileOrder)
{
    kyRecordingHost host;
    kyScopedHost scope(host);
    EXPECT_EQ(Write(CViewSetting()), Join(DefaultLines()));
}

TEST(ViewSettingBlock, WriteReadWriteIsByteIdentical)
{
    const CViewSetting original = Unusual();
    const std::string text = Write(original);
    EXPECT_NE(text.find("0.3333333333 "), std::string::npos) << "ten significant digits";

    // Starts from the defaults, so a field that the reader skips keeps its default and shows up
    // where the original differs.
    CViewSetting back;
    EXPECT_EQ(Read(text, back), 8 + 5) << "eight lines and one line per load case";
    CViewSetting expected = original;
    // The file keeps ten digits, so the comparison needs the rounded value. Writing that value
    // gives the same ten digits again, which is why the two texts still match.
    expected.m_dPanY = 0.3333333333;
    EXPECT_EQ(back, expected);
    EXPECT_EQ(Write(back), text);
}

TEST(ViewSettingBlock, WholeBlockHasHeaderAndEndLine)
{
    CMainDoc doc;
    doc.m_ViewSetting = Unusual();
    std::ostringstream os;
    os.imbue(std::locale::classic());
    WriteViewSettingBlock(os, doc);
    const std::string text = os.str();
    EXPECT_EQ(text, "[View_Setting]\r\n" + Write(doc.m_ViewSetting) + "End [View_Setting]\r\n");

    CMainDoc other;
    std::istringstream is(text);
    kyModelFileReader in(is);
    // The text carries no version, so the test supplies one. It must be 1621 or more for the
    // cleared mesh model switch of Unusual() to be kept.
    in.m_dVersion = 1800.0;
    // Makes the header the current line; ReadViewSettingBlock is called with the header already
    // taken.
    ASSERT_TRUE(in.NextLine());
    ReadViewSettingBlock(in, other);
    // Compared as text, since the records themselves differ in m_dPanY, which lost its digits
    // beyond the tenth.
    EXPECT_EQ(Write(other.m_ViewSetting), Write(doc.m_ViewSetting));
}

TEST(ViewSettingBlock, EveryFieldHasItsPlace)
{
    // Distinct values wherever the field allows, so that two fields swapped cannot go unnoticed.
    std::string annotations = "2 ", scales;
    for (int i = 0; i < 35; ++i)
        annotations += std::to_string(10 + i) + " ";
    for (int i = 0; i < 17; ++i)
        scales += std::to_string(i + 1) + ".25 ";
    // In the first line token n holds n + 1 where the field can take it: token 3 holds 4 and token
    // 26 holds 27. Switches limited to 0 and 1 hold one of these. The diagram item, token 7, holds
    // 2, because an 8 would be replaced by 5 on reading. The scales in tokens 24 and 25 hold 25
    // and 26, which reading keeps.
    const std::vector<std::string> lines = {
        "0 1 0 4 5 6 7 2 9 10 11 12 13 14 15 16 1 18 19 20 0 1 23 24 25 26 27 " + kTail,
        "0.5 1.5 2.5 3.5 4.5 5.5 6.5 " + kTail,
        "3 " + kTail,
        annotations + kTail,
        scales + kTail,
        "0.1 0.2 3 0.4 0.5 6 7 8 9 10 11 0.12 13 14 15 16 17 " + kTail,
        "3 2 4 6 0.25 " + kTail,
        "21 22 23 24 25 26 27 " + kTail,
        "31 ",
        "32 ",
        "33 ",
    };
    CViewSetting v;
    Read(Join(lines), v);

    EXPECT_EQ(
        (std::vector<int>{v.m_bDrawingGrid,         v.m_bGlobalAxes,      v.m_bContourLegend,  v.m_nContourColors,
                          v.m_nContourSign,         v.m_nContourMode,     v.m_nContourItem,    v.m_nDiagramItem,
                          v.m_bDiagramValues,       v.m_bDiagramUnits,    v.m_nComb,           v.m_nDiagramMode,
                          v.m_bContourSelectedOnly, v.m_bUnityCheck,      v.m_nContourSurface, v.m_nMode,
                          v.m_bModeShape,           v.m_bCenterEndValues, v.m_nPlateResult,    v.m_nPlateItem,
                          v.m_bPlateEnvelopeShown,  v.m_bRcEnvelopeShown, v.m_nContourPalette, v.m_bDiaphragmRender,
                          v.m_nDiagramScale,        v.m_nLoadScale,       v.m_bMeshModel}),
        (std::vector<int>{0,  1,  0, 4,  5,  6,  7, 2, 9,  10, 11, 12, 13, 14,
                          15, 16, 1, 18, 19, 20, 0, 1, 23, 24, 25, 26, 27}));
    EXPECT_EQ((std::vector<double>{v.m_dPanX, v.m_dPanY, v.m_dRotX, v.m_dRotY, v.m_dRotZ, v.m_dZoom, v.m_dModelSize}),
              (std::vector<double>{0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5}));
    EXPECT_EQ(v.m_nRcEnvelopeItem, 3);
    EXPECT_EQ(v.m_nAnnotateScope, 2);
    EXPECT_EQ(v.m_nAnnotate[0], 10);
    EXPECT_EQ(v.m_nAnnotate[34], 44);
    EXPECT_EQ(v.m_dAreaForceScale, 1.25);
    EXPECT_EQ(v.m_dMomentScale, 17.25);
    // Switches such as m_bRenderThickness, here 3, and m_bRender, here 10, are kept as whole
    // numbers, unlike the drawing grid switch of the first line, for which a 2 is refused.
    EXPECT_EQ((std::vector<double>{v.m_dMemberShrink, v.m_dShellShrink, double(v.m_bRenderThickness), v.m_dBrickShrink,
                                   v.m_dDeflectionScale, double(v.m_nLocalDeflection), double(v.m_bDeflectionValues),
                                   double(v.m_bDeflectionUnits), double(v.m_bHideUndeformed), double(v.m_bRender),
                                   double(v.m_bHideDeformed), v.m_dModeShapeScale, double(v.m_nMemberTransparency),
                                   double(v.m_nShellTransparency), double(v.m_nBrickTransparency),
                                   double(v.m_nLoadTransparency), double(v.m_nAreaLoadTransparency)}),
              (std::vector<double>{0.1, 0.2, 3, 0.4, 0.5, 6, 7, 8, 9, 10, 11, 0.12, 13, 14, 15, 16, 17}));
    // The first token of this line, 3, is the load case count and shows up as the three entries of
    // m_vLoadCaseShown below.
    EXPECT_EQ(v.m_bLoadUnits, 2);
    EXPECT_EQ(v.m_bLoadValues, 4);
    EXPECT_EQ(v.m_nLineLoadIntervals, 6);
    EXPECT_EQ(v.m_dAreaLoadSize, 0.25);
    EXPECT_EQ(v.m_bLoadTypeShown, (std::array<int, 7>{21, 22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(v.m_vLoadCaseShown, (std::vector<int>{31, 32, 33}));

    EXPECT_EQ(Write(v), Join(lines)) << "the writer puts every field where the reader takes it";
}

// One replacement rule: the default block with a single token changed, read at the given version.
// Line and token count from 0, as in DefaultLines.
struct ReadCase {
    const char* name;
    double version;
    int line, token;
    const char* value;
    std::function<void(const CViewSetting&)> check;
};

TEST(ViewSettingBlock, ReadingReplacesValuesOutOfRange)
{
    // Values next to a limit are tried on both sides of it: the diagram item 0 is kept while -1
    // and 6 become 5, and the diagram scale 1 is kept while 0 becomes 50.
    const ReadCase cases[] = {
        {"mesh model shown for files before 1621", 1620.0, 0, 26, "0",
         [](const CViewSetting& v) { EXPECT_EQ(v.m_bMeshModel, 1); }},
        {"mesh model switch kept from 1621 on", 1621.0, 0, 26, "0",
         [](const CViewSetting& v) { EXPECT_EQ(v.m_bMeshModel, 0); }},
        {"diagram item above Mz", 1800.0, 0, 7, "6", [](const CViewSetting& v) { EXPECT_EQ(v.m_nDiagramItem, 5); }},
        {"negative diagram item", 1800.0, 0, 7, "-1", [](const CViewSetting& v) { EXPECT_EQ(v.m_nDiagramItem, 5); }},
        {"diagram item Vx kept", 1800.0, 0, 7, "0", [](const CViewSetting& v) { EXPECT_EQ(v.m_nDiagramItem, 0); }},
        {"diagram scale 0", 1800.0, 0, 24, "0", [](const CViewSetting& v) { EXPECT_EQ(v.m_nDiagramScale, 50); }},
        {"diagram scale 101", 1800.0, 0, 24, "101", [](const CViewSetting& v) { EXPECT_EQ(v.m_nDiagramScale, 50); }},
        {"diagram scale 1 kept", 1800.0, 0, 24, "1", [](const CViewSetting& v) { EXPECT_EQ(v.m_nDiagramScale, 1); }},
        {"load scale -3", 1800.0, 0, 25, "-3", [](const CViewSetting& v) { EXPECT_EQ(v.m_nLoadScale, 50); }},
        {"load scale 100 kept", 1800.0, 0, 25, "100", [](const CViewSetting& v) { EXPECT_EQ(v.m_nLoadScale, 100); }},
        {"zero area load size", 1800.0, 6, 4, "0", [](const CViewSetting& v) { EXPECT_EQ(v.m_dAreaLoadSize, 0.98); }},
        {"zero node size", 1800.0, 4, 5, "0", [](const CViewSetting& v) { EXPECT_EQ(v.m_dNodeSize, 1.0); }},
        {"zero rigid link width", 1800.0, 4, 14, "0",
         [](const CViewSetting& v) { EXPECT_EQ(v.m_dRigidLinkWidth, 8.0); }},
        {"zero force diagram scale takes the point force scale", 1800.0, 4, 15, "0",
         [](const CViewSetting& v) { EXPECT_EQ(v.m_dForceScale, 5.0); }},
        {"zero moment diagram scale takes the point moment scale", 1800.0, 4, 16, "0",
         [](const CViewSetting& v) { EXPECT_EQ(v.m_dMomentScale, 30.0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = DefaultLines();
        SetToken(lines[c.line], c.token, c.value);
        CViewSetting vs;
        Read(Join(lines), vs, c.version);
        c.check(vs);
    }
}

TEST(ViewSettingBlock, SeventeenZeroScalesTakeTheirStandIns)
{
    auto lines = DefaultLines();
    lines[4] = "0 7 0 0 9 0 0 0 0 0 0 0 0 0 0 0 0 " + kTail;
    CViewSetting vs;
    Read(Join(lines), vs);
    for (int i = 0; i < CViewSetting::kScaleCount; ++i) {
        // Scales 1 and 4 are given as 7 and 9. Scale 15 takes over the 7 and scale 16 the 9, scale
        // 14 becomes 8, and the remaining zeros become 1.
        const double expected = i == 1 ? 7.0 : i == 4 ? 9.0 : i == 14 ? 8.0 : i == 15 ? 7.0 : i == 16 ? 9.0 : 1.0;
        EXPECT_EQ(vs.Scale(i), expected) << "scale " << i;
    }

    // The stand-ins are the scales just read, not the record's previous ones.
    lines[4].clear();
    for (int i = 0; i < 17; ++i)
        lines[4] += "0 ";
    lines[4] += kTail;
    CViewSetting zeros;
    Read(Join(lines), zeros);
    // Scales 1 and 4 are zero here too and become 1, so 15 and 16 end at 1. Taken from the
    // record's defaults they would be 5 and 30.
    EXPECT_EQ(zeros.m_dForceScale, 1.0);
    EXPECT_EQ(zeros.m_dMomentScale, 1.0);
    EXPECT_EQ(zeros.m_dRigidLinkWidth, 8.0);
}

TEST(ViewSettingBlock, NoLoadCaseCountKeepsTheFlags)
{
    auto lines = DefaultLines();
    SetToken(lines[6], 0, "0");
    // With a count of 0 no flag line may follow. Left in place, it would meet Read where the end
    // line is expected.
    lines.pop_back();
    CViewSetting vs;
    // Differs from the default list, so neither emptying the flags nor resetting them would pass.
    vs.m_vLoadCaseShown = {0, 1, 0};
    EXPECT_EQ(Read(Join(lines), vs), 8);
    EXPECT_EQ(vs.m_vLoadCaseShown, (std::vector<int>{0, 1, 0}));
}

TEST(ViewSettingBlock, OldLayoutHoldsAnnotationsAndEnvelopeOnOneLine)
{
    auto lines = DefaultLines();
    // scope, entries 0 to 13, entries 15 to 18, envelope kind
    std::string old = "2 ";
    for (int i = 0; i <= 18; ++i)
        if (i != 14)
            old += std::to_string(100 + i) + " ";
    old += "3 " + kTail;
    lines[2] = old;
    lines.erase(lines.begin() + 3);
    lines[3] = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 " + kTail; // scales all zero: shows line 5 is the scales

    CViewSetting vs;
    EXPECT_EQ(Read(Join(lines), vs, 460.0), 8);
    EXPECT_EQ(vs.m_nAnnotateScope, 2);
    EXPECT_EQ(vs.m_nRcEnvelopeItem, 3);
    for (int i = 0; i <= 18; ++i) {
        if (i != 14) {
            EXPECT_EQ(vs.m_nAnnotate[i], 100 + i) << "annotation " << i;
        }
    }
    // The old line has no value for entry 14 or for 19 to 34, and the record's own values must
    // stay there. Entry 15 therefore follows directly on 13 in the file.
    const CViewSetting defaults;
    EXPECT_EQ(vs.m_nAnnotate[14], defaults.m_nAnnotate[14]);
    for (int i = 19; i < 35; ++i)
        EXPECT_EQ(vs.m_nAnnotate[i], defaults.m_nAnnotate[i]) << "annotation " << i;
    EXPECT_EQ(vs.m_dRigidLinkWidth, 8.0);
    EXPECT_EQ(vs.m_nAreaLoadTransparency, 20);
}

TEST(ViewSettingBlock, DamagedBlocksAreRefusedAndChangeNothing)
{
    struct Damage {
        const char* name;
        std::function<void(std::vector<std::string>&)> apply;
        const char* error; // the line and what was wrong
    };
    const Damage damages[] = {
        {"negative load case count", [](auto& l) { SetToken(l[6], 0, "-1"); }, "line 7: the count -1 is negative"},
        {"absurd load case count", [](auto& l) { SetToken(l[6], 0, "100001"); },
         "line 7: the count 100001 is more than the rest of the file holds"},
        {"more load cases than lines", [](auto& l) { SetToken(l[6], 0, "4"); },
         "line 10: the file ends inside the block"},
        {"a word for a number", [](auto& l) { SetToken(l[1], 2, "north"); },
         "line 2: a value is missing or is not a number"},
        {"bool field holding 2", [](auto& l) { SetToken(l[0], 0, "2"); },
         "line 1: a value is missing or is not a number"},
        {"short camera line", [](auto& l) { l[1] = "0 0 0"; }, "line 2: a value is missing or is not a number"},
        {"bad last load case flag", [](auto& l) { l[8] = "x"; }, "line 9: a value is missing or is not a number"},
        {"block cut short", [](auto& l) { l.resize(5); }, "line 6: the file ends inside the block"},
        {"line longer than the reader keeps", [](auto& l) { l[2] += std::string(3000, ' '); },
         "line 3: the line is longer than 2559 characters"},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        auto lines = DefaultLines();
        d.apply(lines);
        // Filled with unusual values so that anything taken over from the good lines in front of
        // the damage would show in the last comparison. The reader has to throw before it changes
        // the record.
        CViewSetting vs = Unusual();
        std::istringstream is(Join(lines)); // no end line: a cut block meets the end of the file
        kyModelFileReader in(is);
        try {
            ReadViewSetting(in, vs, 1800.0);
            ADD_FAILURE() << "accepted";
        } catch (const kyException& e) {
            EXPECT_EQ(e.message, std::string("Error reading ") + d.error + ".");
        }
        EXPECT_EQ(vs, Unusual());
    }
}

TEST(ViewSettingBlock, LargeLoadCaseCountWithinLimitIsRead)
{
    CViewSetting many;
    // Just the last flag is set, so a reader that stopped early or shifted the list by one would
    // not match.
    many.m_vLoadCaseShown.assign(2000, 0);
    many.m_vLoadCaseShown[1999] = 1;
    CViewSetting back;
    EXPECT_EQ(Read(Write(many), back), 8 + 2000);
    EXPECT_EQ(back.m_vLoadCaseShown, many.m_vLoadCaseShown);
}

} // namespace
