// The model document: construction from the profile, the default model, the file flow with its companion
// files, the title, case colours, edit notifications and the undo hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsLabelTables.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace fs = std::filesystem;

namespace {

using RecordingFrame = kyFakeFrame;

// Restores the working folder that a test changes.
struct CurrentPathGuard {
    // The path is read when the guard is built, so the guard has to exist before the test moves
    // the working folder.
    fs::path saved = fs::current_path();
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so one
    // failing test does not strand the next in its folder.
    ~CurrentPathGuard() { fs::current_path(saved); }
};

// Gives each test a recording host, a folder of its own and a guard on the working folder. The
// order of the members matters: the host is built before the scope that refers to it, and
// destruction runs backwards, so the working folder moves back first, then the folder goes, and
// the host goes last.
class MainDocTest : public ::testing::Test {
protected:
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    CurrentPathGuard cwd; // Save As moves the working folder; restored before the folder goes

    // The user folder lies inside the test's folder, so an unnamed model gets its path there and
    // not in the real user's files. Tests that list the folder must expect an entry "user".
    void SetUp() override { host.userData = folder.path() / "user"; }

    // A document made as File > New makes it; whatever construction showed is forgotten.
    std::unique_ptr<CMainDoc> NewDoc()
    {
        // The constructor already reads units and scales from the profile, so a test has to write
        // its profile entries before it calls this.
        auto doc = std::make_unique<CMainDoc>();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
        // returns the document cannot do.
        EXPECT_TRUE(doc->OnNewDocument());
        host.messages.clear();
        return doc;
    }
    std::string Path(const std::string& name) const { return (folder.path() / name).string(); }
    // The texts alone, in the order shown, so that one comparison checks both the number of
    // messages and their wording. Captions are checked separately where they matter.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> v;
        for (const auto& m : host.messages)
            v.push_back(m.text);
        return v;
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Construction and the default model

TEST_F(MainDocTest, DefaultModelHasOneOfEachRecordInTheDocumentsUnits)
{
    auto doc = NewDoc();
    EXPECT_EQ(numbers(doc->m_Materials), std::vector<int>{1});
    EXPECT_EQ(numbers(doc->m_Sections), std::vector<int>{1});
    EXPECT_EQ(numbers(doc->m_Thicknesses), std::vector<int>{1});
    EXPECT_EQ(numbers(doc->m_BmRcCrits), std::vector<int>{1});
    EXPECT_EQ(numbers(doc->m_ColRcCrits), std::vector<int>{1});
    EXPECT_EQ(numbers(doc->m_PlateRcCrits), std::vector<int>{1});
    EXPECT_EQ(numbers(doc->m_SteelCrits), std::vector<int>{1});
    // The size is asserted, not merely expected, because the next line indexes the vector and an
    // empty one would be read out of bounds.
    ASSERT_EQ(doc->m_LoadCases.size(), 1u);
    EXPECT_EQ(doc->m_LoadCases[0].label, "Default");
    ASSERT_EQ(doc->m_LoadCombs.size(), 1u);
    EXPECT_EQ(doc->m_LoadCombs[0].label, "Default");
    ASSERT_EQ(doc->m_LoadCombs[0].items.size(), 1u);
    EXPECT_EQ(doc->m_LoadCombs[0].items[0].caseLabel, "Default");
    EXPECT_EQ(doc->m_LoadCombs[0].items[0].factor, 1.0);
    EXPECT_EQ(doc->m_CombResults.size(), 1u);
    EXPECT_EQ(doc->m_CaseLoads.size(), 1u);
    EXPECT_TRUE(doc->m_Nodes.empty());
    EXPECT_EQ(doc->m_strPrompt, "Command: ");
    EXPECT_EQ(doc->m_strCreator, OstrelProgramName());
    // No "Unit0": the English system (kip/in^2, lb/ft^3). The defaults are 29e6 psi and 0.283 lb/in^3.
    EXPECT_TRUE(doc->m_Unit.IsEnglish());
    // 29e6 psi is 29000 kip/in^2. The tolerance is relative, 1e-9 of the value, to allow for
    // rounding in the unit conversion.
    EXPECT_NEAR(doc->m_Materials[0].E, 29000.0, 1e-9 * 29000.0);
    // A cubic foot has 12^3 = 1728 cubic inches, so 0.283 lb/in^3 becomes 489.024 lb/ft^3. The 489
    // in the tolerance is just that size rounded.
    EXPECT_NEAR(doc->m_Materials[0].Density, 0.283 * 1728.0, 1e-9 * 489.0);
    // One snapshot of the new model; nothing to undo.
    EXPECT_EQ(doc->UndoCount(), 1u);
    // The undo count includes the present state, so 1 means that there is no earlier state to
    // return to. The tests below count in the same way.
    EXPECT_FALSE(doc->IsModified());
}

// Two documents are made on the same host, the first with an empty profile and the second after
// some colours are written. Entries left out of the profile must keep their palette value, as
// index 1 shows.
TEST_F(MainDocTest, DefaultColoursComeFromThePaletteUnlessTheProfileHasThem)
{
    {
        auto doc = NewDoc();
        EXPECT_EQ(doc->m_nPrintBackground, 1);
        EXPECT_EQ(doc->m_bUseMaterialColorCue, 1);
        // A COLORREF is 0x00BBGGRR, with red in the lowest byte: 0x302821 is red 0x21, green 0x28,
        // blue 0x30, and 0x00FFFF on the next line is yellow.
        EXPECT_EQ(doc->m_Colors[0], 0x302821u);  // Background
        EXPECT_EQ(doc->m_Colors[2], 0x00FFFFu);  // Node
        EXPECT_EQ(doc->m_Colors[48], 0xFFFFE8u); // Spreadsheet Alternate BackColor
        EXPECT_EQ(doc->m_Colors[53], 0x808080u); // Inactive Mesh
        EXPECT_EQ(doc->m_LoadCaseColors, std::vector<COLORREF>{0xFFFF00u});
    }
    host.WriteProfileInt("Colors", "PrintBackground", 0);
    host.WriteProfileInt("Colors", "UseMaterialColorCue", 0);
    // The name at an index of ColorItemNames is the profile key of the colour at the same index of
    // m_Colors, so the two tables have to stay in step.
    host.WriteProfileInt("Colors", ColorItemNames[0], 0x112233);
    host.WriteProfileInt("Colors", ColorItemNames[53], 0x445566);
    host.WriteProfileInt("Colors", "LoadCase1", 0x0000FF);
    host.WriteProfileInt("Colors", "LoadCase2", 0x00FF00); // a second case does not exist yet
    auto doc = NewDoc();
    EXPECT_EQ(doc->m_nPrintBackground, 0);
    EXPECT_EQ(doc->m_bUseMaterialColorCue, 0);
    EXPECT_EQ(doc->m_Colors[0], 0x112233u);
    EXPECT_EQ(doc->m_Colors[1], 0xD3D3D3u);
    EXPECT_EQ(doc->m_Colors[53], 0x445566u);
    // The list is as long as the list of load cases. A new model has one case, so LoadCase2 is
    // left unused although the profile holds it.
    EXPECT_EQ(doc->m_LoadCaseColors, std::vector<COLORREF>{0x0000FFu});
}

// Unit0 decides whether the profile's units count at all. Without it, Unit1, Unit2 and Prec0 are
// ignored as well and the English set stays.
TEST_F(MainDocTest, UnitsComeFromTheProfileOnlyWithUnit0)
{
    // The profile holds key and value pairs, and the other fields are what the constructor must
    // make of them: Unit0 feeds the length, Unit2 the force, Unit4 the moment, and Prec0 and Prec3
    // the precisions at the same indices.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> profile;
        int length, force, moment, precision0, precision3;
        bool english;
    };
    // In the last row the 2 for Unit4 is a valid length index but no moment, so it falls back to
    // 21, just as 999 for the force falls back to 15. Precisions 12 and -1 both become 8, and
    // length 7 becomes 0.
    const Case cases[] = {
        {"no profile", {}, 1, 16, 24, 1, 2, true},
        {"other units without Unit0", {{"Unit1", 2}, {"Unit2", 18}, {"Prec0", 3}}, 1, 16, 24, 1, 2, true},
        {"Unit0 alone", {{"Unit0", 4}}, 4, 15, 21, 8, 8, false},
        {"metric", {{"Unit0", 4}, {"Unit2", 18}, {"Unit4", 30}, {"Prec0", 3}, {"Prec3", 0}}, 4, 18, 30, 3, 0, false},
        // Hand-edited values outside their category fall back to the category default.
        {"out of range",
         {{"Unit0", 7}, {"Unit2", 999}, {"Unit4", 2}, {"Prec0", 12}, {"Prec3", -1}},
         0,
         15,
         21,
         8,
         8,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A host for each row keeps the keys of one row out of the next; a Unit0 left over from an
        // earlier row would switch the profile's units on.
        kyRecordingHost h;
        kyScopedHost s(h);
        h.userData = folder.path() / "user";
        for (const auto& [key, value] : c.profile)
            h.WriteProfileInt("Units", key, value);
        // The profile is complete before this line, and the checks below come before
        // OnNewDocument, so they see what construction alone has read.
        CMainDoc doc;
        EXPECT_EQ(doc.m_Unit.IsEnglish(), c.english);
        EXPECT_EQ(doc.m_Unit.unitIndex[UC_LENGTH], c.length);
        EXPECT_EQ(doc.m_Unit.unitIndex[UC_FORCE], c.force);
        EXPECT_EQ(doc.m_Unit.unitIndex[UC_MOMENT], c.moment);
        EXPECT_EQ(doc.m_Unit.precision[0], c.precision0);
        EXPECT_EQ(doc.m_Unit.precision[3], c.precision3);
        // Whatever the profile held, a new model can be made in these units.
        EXPECT_TRUE(doc.OnNewDocument());
    }
}

// A scale from the profile counts when it parses to a number other than zero. Leading blanks and
// an exponent are accepted: "  7" gives 7 and "2.5e1" gives 25.
TEST_F(MainDocTest, ScalesReplaceTheDefaultsOnlyWithNonZeroNumbers)
{
    // The expected values for refused entries come from a default view setting, so a change of the
    // defaults does not break this test.
    const CViewSetting defaults;
    host.WriteProfileString("Scales", "0", "12.5");
    host.WriteProfileString("Scales", "1", "0");
    host.WriteProfileString("Scales", "2", "abc");
    host.WriteProfileString("Scales", "3", "  7");
    // This text can parse as a floating-point NaN, and NaN compares unequal to zero, so a plain
    // test for non-zero would let it through.
    host.WriteProfileString("Scales", "4", "nan");
    host.WriteProfileString("Scales", "16", "2.5e1");
    CMainDoc doc;
    EXPECT_EQ(doc.m_ViewSetting.m_dAreaForceScale, 12.5);
    EXPECT_EQ(doc.m_ViewSetting.m_dPointForceScale, defaults.m_dPointForceScale);
    EXPECT_EQ(doc.m_ViewSetting.m_dLineForceScale, defaults.m_dLineForceScale);
    EXPECT_EQ(doc.m_ViewSetting.m_dLineMomentScale, 7.0);
    EXPECT_EQ(doc.m_ViewSetting.m_dPointMomentScale, defaults.m_dPointMomentScale);
    EXPECT_EQ(doc.m_ViewSetting.m_dMomentScale, 25.0);
    // No key was written for this one, so it shows that the entries above do not spill over into
    // other settings.
    EXPECT_EQ(doc.m_ViewSetting.m_dNodeSize, defaults.m_dNodeSize);
}

// Runs five length units with either vertical axis. The default grid must lie in the plane of X
// and the vertical axis, with spans that suit the unit.
TEST_F(MainDocTest, DefaultGridSpansFollowTheLengthUnitAndTheVerticalAxis)
{
    struct Case {
        int length;
        const char* span;
        double extent; // 20 spans
    };
    // "20@5" means twenty spans of 5, which reach 20 * 5 = 100; the other extents follow in the
    // same way, such as 20 * 0.2 = 4.
    const Case cases[] = {
        {0, "20@5", 100.0}, {1, "20@0.5", 10.0}, {2, "20@200", 4000.0}, {3, "20@20", 400.0}, {4, "20@0.2", 4.0}};
    for (bool zUp : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.length) + (zUp ? " Z up" : " Y up"));
            kyRecordingHost h;
            kyScopedHost s(h);
            h.userData = folder.path() / "user";
            h.WriteProfileInt("Units", "Unit0", c.length);
            h.WriteProfileInt("Preferences", "bUseZAsVertical", zUp ? 1 : 0);
            CMainDoc doc;
            ASSERT_TRUE(doc.OnNewDocument());
            // Indices into x, y, z: with Z up the grid stands in X-Z and Y is flat, otherwise it
            // stands in X-Y and Z is flat.
            const int vertical = zUp ? 2 : 1, flat = zUp ? 1 : 2;
            EXPECT_EQ(doc.m_strGridSpan[0], c.span);
            EXPECT_EQ(doc.m_strGridSpan[vertical], c.span);
            EXPECT_EQ(doc.m_strGridSpan[flat], "");
            // A plane of 21 x 21 points through the origin.
            ASSERT_EQ(doc.m_GridPoints.size(), 441u);
            // X and the vertical are taken with their sign, so a grid running towards negative
            // coordinates would leave these at 0 and fail. The flat direction is taken by
            // magnitude, so a point off the plane on either side shows up.
            double maxX = 0, maxV = 0, maxFlat = 0;
            for (const kyNd& p : doc.m_GridPoints) {
                const double v[3] = {p.x, p.y, p.z};
                maxX = std::max(maxX, v[0]);
                maxV = std::max(maxV, v[vertical]);
                maxFlat = std::max(maxFlat, std::abs(v[flat]));
            }
            EXPECT_NEAR(maxX, c.extent, 1e-9 * c.extent);
            EXPECT_NEAR(maxV, c.extent, 1e-9 * c.extent);
            EXPECT_EQ(maxFlat, 0.0);
        }
}

TEST_F(MainDocTest, GridSpansFromTheProfileWinAndAnImpossibleGridIsRefused)
{
    // Two spans give three stations, and "3,4" is also two spans. The empty Y adds no further
    // stations, hence 3 * 3 = 9 points.
    host.WriteProfileString("Preferences", "GridSpanX", "2@10");
    host.WriteProfileString("Preferences", "GridSpanZ", "3,4");
    {
        auto doc = NewDoc();
        EXPECT_EQ(doc->m_strGridSpan[0], "2@10");
        EXPECT_EQ(doc->m_strGridSpan[1], "");
        EXPECT_EQ(doc->m_strGridSpan[2], "3,4");
        EXPECT_EQ(doc->m_GridPoints.size(), 9u);
    }
    // 2001 x 2001 points: the model is made without a grid and the user is told why.
    host.WriteProfileString("Preferences", "GridSpanX", "2000@1");
    host.WriteProfileString("Preferences", "GridSpanY", "2000@1");
    // Clears the "3,4" written above, which would otherwise multiply the grid by three and change
    // the count in the message.
    host.WriteProfileString("Preferences", "GridSpanZ", "");
    CMainDoc doc;
    // Cleared after construction, so the single message counted below comes from OnNewDocument.
    host.messages.clear();
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.m_GridPoints.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    // 2001 * 2001 = 4004001, so the message has to name the number of points that was asked for.
    EXPECT_NE(host.messages[0].text.find("4004001"), std::string::npos) << host.messages[0].text;
    EXPECT_EQ(host.messages[0].caption, "Ostrel");
}

// The order shows in the numbers. Station x = 1 turns to (0, 1, 0) and then moves to (10, 21, 30);
// moved first, it would be (11, 20, 30) and turn to (-20, 11, 30).
TEST_F(MainDocTest, GridPointsAreRotatedAboutTheAxisThenMovedToTheOrigin)
{
    auto doc = NewDoc();
    doc->m_strGridSpan = {"2@1", "", ""};
    doc->m_GridOrigin = kyPoint(10.0, 20.0, 30.0);
    // Axis 2 is Z, counted from 0 like the grid spans, and a positive angle turns +X towards +Y.
    doc->m_nGridAxis = 2;
    doc->m_dGridAngle = 90.0;
    doc->GenerateGridPoints();
    // Stations x = 0, 1, 2 turned onto +Y.
    ASSERT_EQ(doc->m_GridPoints.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(doc->m_GridPoints[i].x, 10.0, 1e-6);
        EXPECT_NEAR(doc->m_GridPoints[i].y, 20.0 + i, 1e-6);
        // A turn about Z leaves z alone, so the tolerance here is far tighter than for x and y.
        EXPECT_NEAR(doc->m_GridPoints[i].z, 30.0, 1e-12);
    }
    // With no span in any direction there is no grid at all, not a single point at the origin.
    doc->m_strGridSpan = {"", "", ""};
    doc->GenerateGridPoints();
    EXPECT_TRUE(doc->m_GridPoints.empty());
}

// ---------------------------------------------------------------------------------------------------------
// Names and title

TEST(MainDocBasePath, OnlyTheLastComponentLosesItsExtension)
{
    // A dot counts only after the last slash, and only the last such dot: "model.v2.kxm" keeps
    // ".v2", and the dot in the folder "b.c" is left alone. A path that ends in a slash has no
    // last component to shorten.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b/model.kxm", "/a/b/model"},
        {"/a/b/model.v2.kxm", "/a/b/model.v2"},
        {"/a/b.c/model", "/a/b.c/model"}, // dotted folder, no extension
        {"/a/b.c/model.kxm", "/a/b.c/model"},
        {"/a/b/model", "/a/b/model"},
        {"/a/b/.hidden", "/a/b/.hidden"}, // a leading dot is no extension
        {".kxm", ".kxm"},
        {"model.kxm", "model"},
        {"/a/b/", "/a/b/"},
        {"", ""},
    };
    for (const auto& [path, base] : cases)
        EXPECT_EQ(CMainDoc::BasePathOf(path), base) << path;
}

TEST_F(MainDocTest, TitleIsTheFileNameWithAStarWhileModified)
{
    // The frame is declared before the document so that it outlives it, since the document is
    // handed its address.
    RecordingFrame frame;
    CMainDoc doc;
    doc.SetFrame(&frame);
    ASSERT_TRUE(doc.OnNewDocument());
    // The counter belongs to the class, not to one document, and other tests in the same process
    // raise it. The expected name is therefore built from its value just after OnNewDocument and
    // cannot be a fixed text.
    const std::string unnamed = "_Unnamed" + std::to_string(CMainDoc::GetNewDocumentCount());
    EXPECT_EQ(doc.m_strPath, (folder.path() / "user" / unnamed).string());
    EXPECT_EQ(doc.GetTitle(), unnamed);
    EXPECT_EQ(frame.titles.back(), unnamed);

    // One edit sets the modified flag, and both the document's own title and the last one sent to
    // the frame must carry the star.
    doc.NotifyModelEdited(0);
    EXPECT_EQ(doc.GetTitle(), unnamed + " *");
    EXPECT_EQ(frame.titles.back(), unnamed + " *");
    EXPECT_TRUE(doc.IsModified());

    // Each new document has its own number.
    CMainDoc second;
    ASSERT_TRUE(second.OnNewDocument());
    EXPECT_EQ(second.GetTitle(), "_Unnamed" + std::to_string(CMainDoc::GetNewDocumentCount()));
    EXPECT_NE(second.GetTitle(), unnamed);

    // Save As gives the model its new name and clears the modified flag, so the title changes and
    // loses the star in one step.
    ASSERT_TRUE(doc.OnFileSaveAs(Path("frame.kxm")));
    EXPECT_EQ(doc.GetTitle(), "frame.kxm");
    EXPECT_FALSE(doc.IsModified());
}

// ---------------------------------------------------------------------------------------------------------
// Open, save and the companion files

TEST_F(MainDocTest, SavedModelOpensAgainWithItsRecords)
{
    auto doc = NewDoc();
    doc->m_Nodes = {node(1, 0.0), node(2, 12.0)};
    doc->m_Members = {member(1, 1, 2)};
    doc->m_strModelName = "Portal";
    doc->NotifyModelEdited(-1);
    const std::string path = Path("portal.kxm");
    ASSERT_TRUE(doc->OnFileSaveAs(path));
    // After a save the path name keeps the extension while m_strPath is the base without it, from
    // which companion names are built. The data folder and the working folder both follow the
    // file.
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->m_strPath, Path("portal"));
    EXPECT_EQ(CMainDoc::GetCurrentDataFolder(), folder.path().string());
    EXPECT_EQ(fs::current_path(), folder.path());

    CMainDoc opened;
    // Cleared so that the final check for no messages covers the opening and nothing before it.
    host.messages.clear();
    ASSERT_TRUE(opened.OnOpenDocument(path)) << testing::PrintToString(Texts());
    EXPECT_EQ(numbers(opened.m_Nodes), (std::vector<int>{1, 2}));
    EXPECT_EQ(opened.m_Nodes[1].x, 12.0);
    EXPECT_EQ(numbers(opened.m_Members), std::vector<int>{1});
    EXPECT_EQ(opened.m_strModelName, "Portal");
    EXPECT_EQ(opened.m_strPath, Path("portal"));
    EXPECT_EQ(opened.GetTitle(), "portal.kxm");
    // Opening takes a first snapshot just as a new model does, so undo cannot go back to the state
    // before the file was read.
    EXPECT_EQ(opened.UndoCount(), 1u);
    EXPECT_TRUE(host.messages.empty());

    // The backup copy is the same model under ".kxm.kxm".
    ASSERT_TRUE(opened.WriteBackupCopy());
    CMainDoc backup;
    // The backup's name is m_strPath with ".kxm.kxm" added, so for the base "portal" it stands
    // beside the model itself.
    ASSERT_TRUE(backup.OpenModelFile(Path("portal.kxm.kxm")));
    EXPECT_EQ(numbers(backup.m_Nodes), (std::vector<int>{1, 2}));
}

TEST_F(MainDocTest, OpenFailuresAreReportedAndFail)
{
    CMainDoc doc;
    host.messages.clear();
    const std::string missing = Path("missing.kxm");
    EXPECT_FALSE(doc.OnOpenDocument(missing));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Error opening file " + missing});
    EXPECT_EQ(host.messages[0].caption, "Ostrel");

    // Neither a folder nor a pipe is a model: one would read as the default model, the other never return.
    const std::string dir = Path("dir.kxm");
    fs::create_directory(dir);
    const std::string fifo = Path("pipe.kxm");
    // Opening a pipe for reading waits until somebody writes to it, so the kind of file has to be
    // checked before it is opened; otherwise this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& p : {dir, fifo}) {
        SCOPED_TRACE(p);
        host.messages.clear();
        EXPECT_FALSE(doc.OpenModelFile(p));
        EXPECT_EQ(Texts(), std::vector<std::string>{
                               "Error opening file " + p +
                               (p == fifo ? "\nIt is not a regular file." : "\nIt is a folder, not a file.")});
    }

    host.messages.clear();
    // The node record has the letter x where a coordinate belongs, so the file opens well and the
    // failure comes from the reader.
    const std::string bad =
        folder.write("bad.kxm", "[VERSION Block]\r\nOstrel\r\n1800 2\r\n[Node Block]\r\n1 x\r\nEnd [Node Block]\r\n")
            .string();
    EXPECT_FALSE(doc.OpenModelFile(bad));
    // The base path is taken from the file although reading it failed.
    EXPECT_EQ(doc.m_strPath, Path("bad"));
    // The reader's own error is what the user sees.
    CMainDoc other;
    std::ifstream is(bad, std::ios::binary);
    // The same file is read without the message layer, to catch the text that the reader throws.
    // The assertion after it makes sure that there was an error to compare with.
    const std::string error = thrown_by([&] { other.ReadModelFile(is, bad); });
    ASSERT_FALSE(error.empty());
    EXPECT_EQ(Texts(), std::vector<std::string>{error});
}

TEST_F(MainDocTest, SaveUnderANewNameCopiesCompanionsWithoutOverwriting)
{
    auto doc = NewDoc();
    // The first save gives the model the base name "a"; the companions are written afterwards, so
    // the next save under another name finds them.
    ASSERT_TRUE(doc->OnFileSaveAs(Path("a.kxm")));
    folder.write("a.htm", "report");
    folder.write("a.log", "old log");
    folder.write("a_d.rtf", "rtf");
    folder.write("a_1.jpg", "image");
    folder.write("b.log", "keep me");
    // A suffix from a damaged file that would name a file in another folder is not followed.
    doc->m_ViewImages = {{"_1.jpg", "first"}, {"_2.jpg", "missing"}, {"/x.jpg", "elsewhere"}};
    // The suffix "/x.jpg" added to the base "a" names this very file. With the folder "b" also
    // present, a copy could succeed, so its absence below shows that the suffix was refused.
    folder.write("a/x.jpg", "x");
    fs::create_directories(folder.path() / "b");

    ASSERT_TRUE(doc->OnFileSaveAs(Path("b.kxm")));
    EXPECT_EQ(kyTestFolder::read(Path("b.htm")), "report");
    EXPECT_EQ(kyTestFolder::read(Path("b.log")), "keep me");
    EXPECT_EQ(kyTestFolder::read(Path("b_d.rtf")), "rtf");
    EXPECT_EQ(kyTestFolder::read(Path("b_1.jpg")), "image");
    // There was no a.uni to copy, and no first file for the "_2.jpg" image. Missing companions are
    // passed over without a message.
    EXPECT_FALSE(fs::exists(Path("b.uni")));
    EXPECT_FALSE(fs::exists(Path("b_2.jpg")));
    EXPECT_FALSE(fs::exists(Path("b/x.jpg")));
    EXPECT_EQ(doc->m_strPath, Path("b"));
    EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(Texts());

    // The same name in other letters is the same model: nothing is copied.
    ASSERT_TRUE(doc->OnFileSaveAs(Path("B.kxm")));
    // This needs a file system that tells upper case from lower case; otherwise B.htm would be
    // found as b.htm.
    EXPECT_TRUE(fs::exists(Path("B.kxm")));
    for (const char* f : {"B.htm", "B.log", "B_d.rtf", "B_1.jpg"})
        EXPECT_FALSE(fs::exists(Path(f))) << f;
}

TEST_F(MainDocTest, SaveWithResultsOffDeletesTheSideFiles)
{
    auto doc = NewDoc();
    // The files stand there before the document has the name "m", so the deletion must go by the
    // new base name. The .htm report is not one of the result files and stays.
    for (const char* f : {"m.rst", "m.dyn", "m.rcd", "m.rsd", "m.htm"})
        folder.write(f, "old");
    doc->m_bSaveResults = 0;
    ASSERT_TRUE(doc->OnFileSaveAs(Path("m.kxm")));
    for (const char* f : {"m.rst", "m.dyn", "m.rcd", "m.rsd"})
        EXPECT_FALSE(fs::exists(Path(f))) << f;
    EXPECT_TRUE(fs::exists(Path("m.htm")));
    EXPECT_TRUE(fs::exists(Path("m.kxm")));
}

TEST_F(MainDocTest, FailedSaveKeepsTheOldFileTheOldNamesAndTheModifiedFlag)
{
    auto doc = NewDoc();
    const std::string path = Path("keep.kxm");
    ASSERT_TRUE(doc->OnFileSaveAs(path));
    const std::string before = kyTestFolder::read(path);
    ASSERT_FALSE(before.empty());

    // Checks what every failed save must leave as it was. It expects the modified flag to be set,
    // so an edit has to be notified before the first call.
    auto expectUnchanged = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(kyTestFolder::read(path), before);
        EXPECT_EQ(doc->m_strPath, Path("keep"));
        EXPECT_EQ(doc->GetPathName(), path);
        EXPECT_TRUE(doc->IsModified());
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(folder.path()))
            left.push_back(e.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"keep.kxm", "user"})) << "no temporary file is left";
    };

    // A model the writer refuses (a material without a label) never reaches the file.
    doc->m_Nodes = {node(1, 1.0)};
    // The empty label makes the writer give up partway. That the old file is still whole shows
    // that the new text does not go straight into it.
    doc->m_Materials[0].label = "";
    doc->NotifyModelEdited(-1);
    host.messages.clear();
    EXPECT_FALSE(doc->OnFileSave());
    EXPECT_EQ(Texts(), std::vector<std::string>{"Error writing file " + path});
    expectUnchanged("writer failure");

    // Save As into a folder that does not exist.
    host.messages.clear();
    const std::string elsewhere = Path("no/such/folder/x.kxm");
    EXPECT_FALSE(doc->OnFileSaveAs(elsewhere));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Error opening file " + elsewhere});
    expectUnchanged("missing folder");

    // A write that the system stops: the file size limit stands for a full disk, and the message gives the
    // system's reason.
    {
        // The label is restored so that the size limit is the one thing left that can stop the
        // save.
        doc->m_Materials[0].label = "Steel";
        struct rlimit limit {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write fail with an error code that the document can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = limit;
        // Only the soft limit is lowered. It may be raised again up to the untouched hard limit
        // without special rights.
        small.rlim_cur = 512;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        host.messages.clear();
        // The result is kept and checked later, so that the limit and the signal handler are back
        // before an expectation can fail and gtest has to write its report.
        const bool written = doc->OnFileSave();
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written);
        EXPECT_EQ(Texts(), std::vector<std::string>{"Error writing file " + path + ": File too large"});
        expectUnchanged("write stopped by the system");
    }

    // A folder the user may not write to (root writes anyway, then the case says nothing).
    doc->m_Materials[0].label = "Steel";
    ::chmod(folder.path().c_str(), 0555);
    // Tries the folder itself instead of asking for the user id, so the case is skipped wherever
    // the permission bits do not hold the user back.
    const bool writable = std::ofstream(Path("probe")).is_open();
    if (!writable) {
        host.messages.clear();
        EXPECT_FALSE(doc->OnFileSave());
        EXPECT_EQ(Texts(), std::vector<std::string>{"Error opening file " + path});
    }
    ::chmod(folder.path().c_str(), 0755);
    // Done after the permissions are back, since removing a file needs write access to its folder.
    // If the probe was never made, remove simply returns false.
    fs::remove(Path("probe"));
    if (!writable)
        expectUnchanged("read-only folder");
}

TEST_F(MainDocTest, BackupCopyFailureIsReported)
{
    auto doc = NewDoc();
    // The base path is set directly, because a save into a missing folder would have failed and
    // left the old one in place.
    doc->m_strPath = Path("no/such/model");
    EXPECT_FALSE(doc->WriteBackupCopy());
    EXPECT_EQ(Texts(), std::vector<std::string>{"Error opening file " + Path("no/such/model.kxm.kxm") + "."});

    // A backup that cannot be written leaves the previous backup.
    doc->m_strPath = Path("model");
    ASSERT_TRUE(doc->WriteBackupCopy());
    const std::string before = kyTestFolder::read(Path("model.kxm.kxm"));
    // The writer refuses an empty label, so this attempt fails after a good backup exists, and
    // that backup must come through byte for byte.
    doc->m_Materials[0].label = "";
    host.messages.clear();
    EXPECT_FALSE(doc->WriteBackupCopy());
    EXPECT_EQ(kyTestFolder::read(Path("model.kxm.kxm")), before);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(MainDocTest, SavingAnUnnamedModelNeedsANameFromTheDataFolder)
{
    const fs::path data = folder.path() / "data";
    fs::create_directories(data);
    // The data folder is shared by the whole process and earlier saves set it. It has to be
    // emptied here for the one from the profile to be used.
    CMainDoc::SetCurrentDataFolder("");
    host.WriteProfileString("Folders", "Data Folder", data.string());
    auto doc = NewDoc();
    doc->NotifyModelEdited(-1);
    // Without a name the save returns false, but by then the working folder has moved to the data
    // folder. The model stays modified, and no error is shown.
    EXPECT_FALSE(doc->OnFileSave());
    EXPECT_EQ(fs::current_path(), data);
    EXPECT_EQ(CMainDoc::GetCurrentDataFolder(), data.string());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(host.messages.empty());
}

// ---------------------------------------------------------------------------------------------------------
// Load case colours

TEST_F(MainDocTest, LoadCaseColourIsTheComplementOfTheBackground)
{
    auto doc = NewDoc();
    double rgba[4] = {-1, -1, -1, -1};
    doc->GetLoadCaseColor(0, rgba); // 0xFFFF00: cyan
    EXPECT_EQ(rgba[0], 0.0);
    EXPECT_EQ(rgba[1], 1.0);
    EXPECT_EQ(rgba[2], 1.0);
    EXPECT_EQ(rgba[3], 1.0);

    // Makes the case colour equal to the background. The complement is 255 less each part: 0xFF -
    // 0x21 = 0xDE, 0xFF - 0x28 = 0xD7, 0xFF - 0x30 = 0xCF.
    doc->m_LoadCaseColors[0] = doc->m_Colors[0] = 0x302821; // R 0x21, G 0x28, B 0x30
    doc->GetLoadCaseColor(0, rgba);
    EXPECT_DOUBLE_EQ(rgba[0], 0xDE / 255.0);
    EXPECT_DOUBLE_EQ(rgba[1], 0xD7 / 255.0);
    EXPECT_DOUBLE_EQ(rgba[2], 0xCF / 255.0);

    // The model has one case, so 1 and -1 are just outside the range on either side. The array
    // must keep its -1 marks, so callers have to set a colour beforehand.
    double untouched[4] = {-1, -1, -1, -1};
    doc->GetLoadCaseColor(1, untouched);
    doc->GetLoadCaseColor(-1, untouched);
    EXPECT_EQ(untouched[0], -1.0);
    EXPECT_EQ(untouched[3], -1.0);
}

TEST_F(MainDocTest, AddedLoadCasesKeepTheirColoursAndHideInertiaCases)
{
    RecordingFrame frame;
    auto doc = NewDoc();
    doc->SetFrame(&frame);
    // A colour that is not the default, to tell a kept colour from one assigned afresh.
    doc->m_LoadCaseColors[0] = 0x123456;
    kyLoadCase live(2), inertia(3);
    live.label = "Live";
    inertia.label = "INERTIA_LOADCASE_X_MODE_1";
    doc->m_LoadCases.push_back(live);
    doc->m_LoadCases.push_back(inertia);
    // The cases were pushed straight into the list, so this call has to bring the colours, the
    // case loads and the shown flags to the same length.
    doc->OnAddMoreLoadCase();
    EXPECT_EQ(doc->m_LoadCaseColors, (std::vector<COLORREF>{0x123456, 0x000080, 0xFF0000}));
    EXPECT_EQ(doc->m_CaseLoads.size(), 3u);
    EXPECT_EQ(doc->m_ViewSetting.m_vLoadCaseShown, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(frame.casesChanged, 1);

    // The same call also handles a shorter list: the entries of the removed cases go and the first
    // case keeps its colour.
    doc->m_LoadCases.resize(1);
    doc->OnAddMoreLoadCase();
    EXPECT_EQ(doc->m_LoadCaseColors, std::vector<COLORREF>{0x123456});
    EXPECT_EQ(doc->m_CaseLoads.size(), 1u);
    EXPECT_EQ(doc->m_ViewSetting.m_vLoadCaseShown, std::vector<int>{1});

    kyLoadComb comb("Second");
    doc->m_LoadCombs.push_back(comb);
    doc->OnAddMoreLoadCombination();
    // Combinations have their own call, which keeps one result record for each combination.
    EXPECT_EQ(doc->m_CombResults.size(), 2u);
}

// ---------------------------------------------------------------------------------------------------------
// Edit notifications and undo

TEST_F(MainDocTest, EditNotificationsClearWhatTheEditInvalidates)
{
    enum Kind { Model, Frequency, Concrete, Steel };
    // The hint is the one the frame must receive, and the last four flags tell which results must
    // still be there afterwards. In rows without results these are false because there was nothing
    // to keep.
    struct Case {
        const char* name;
        Kind kind;
        bool withResults;
        int hint;
        bool staticLeft, eigenLeft, concreteLeft, steelLeft;
    };
    // A model edit drops every kind of result, while a frequency, concrete or steel edit drops its
    // own kind and keeps the others.
    const Case cases[] = {
        {"model, no results", Model, false, 0x20, false, false, false, false},
        {"model, results", Model, true, -1, false, false, false, false},
        {"frequency, no results", Frequency, false, 0x40, false, false, false, false},
        {"frequency, results", Frequency, true, -1, true, false, true, true},
        {"concrete, results", Concrete, true, -1, true, true, false, true},
        {"concrete, no results", Concrete, false, 0x80, false, false, false, false},
        {"steel, results", Steel, true, -1, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFrame frame;
        auto doc = NewDoc();
        doc->SetFrame(&frame);
        if (c.withResults) {
            doc->m_CombResults[0].displacements.emplace_back(1);
            doc->m_EigenResults.emplace_back();
            doc->m_BmRcResults.emplace_back();
            doc->m_SteelResults.emplace_back();
        }
        // With results present the document is given 0x20 but the frame must get -1, so clearing
        // results widens the hint. Without results the given hint goes through unchanged.
        const int given = c.withResults ? 0x20 : c.hint;
        switch (c.kind) {
        case Model:
            doc->NotifyModelEdited(given);
            break;
        case Frequency:
            doc->NotifyFrequencyInputEdited(given);
            break;
        case Concrete:
            doc->NotifyConcreteInputEdited(given);
            break;
        case Steel:
            doc->NotifySteelInputEdited(given);
            break;
        }
        // Comparing the whole list also shows that the frame was told exactly once.
        EXPECT_EQ(frame.hints, std::vector<int>{c.hint});
        EXPECT_FALSE(doc->m_bEmptyDocument);
        EXPECT_TRUE(doc->IsModified());
        // One snapshot from the new model and one from the edit.
        EXPECT_EQ(doc->UndoCount(), 2u);
        EXPECT_EQ(!doc->m_CombResults[0].displacements.empty(), c.staticLeft);
        EXPECT_EQ(!doc->m_EigenResults.empty(), c.eigenLeft);
        EXPECT_EQ(!doc->m_BmRcResults.empty(), c.concreteLeft);
        EXPECT_EQ(!doc->m_SteelResults.empty(), c.steelLeft);
    }
}

TEST_F(MainDocTest, UndoAndRedoStepThroughTheEdits)
{
    // The undo count includes the present state, and the redo count is the number of undone states
    // ahead of it.
    struct Case {
        const char* steps; // e edit (one more node), u undo, r redo
        int levels;
        std::size_t undo, redo, nodes;
    };
    // With 2 levels, four edits leave three states, those with 2, 3 and 4 nodes. "eeeeuuu"
    // therefore stops at 2 nodes, its third undo doing nothing. In "eeuue" the new edit discards
    // both undone states, so redo falls to 0.
    const Case cases[] = {
        {"", 200, 1, 0, 0},      {"u", 200, 1, 0, 0},   {"r", 200, 1, 0, 0},     {"e", 200, 2, 0, 1},
        {"eu", 200, 1, 1, 0},    {"eur", 200, 2, 0, 1}, {"eeuu", 200, 1, 2, 0},  {"eeuur", 200, 2, 1, 1},
        {"eeuue", 200, 2, 0, 1}, {"eeeeu", 2, 2, 1, 3}, {"eeeeuuu", 2, 1, 2, 2}, {"eeeeuurr", 2, 3, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        auto doc = NewDoc();
        doc->SetUndoLevels(c.levels);
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'e') {
                // The new node is numbered one past the present count, which stays unique because
                // undo and redo remove and restore nodes at the end of the list.
                doc->m_Nodes.push_back(node(static_cast<int>(doc->m_Nodes.size()) + 1, 1.0));
                doc->NotifyModelEdited(1);
            } else if (*s == 'u') {
                doc->Undo();
            } else {
                doc->Redo();
            }
        }
        EXPECT_EQ(doc->UndoCount(), c.undo);
        EXPECT_EQ(doc->RedoCount(), c.redo);
        EXPECT_EQ(doc->m_Nodes.size(), c.nodes);
    }
}

TEST_F(MainDocTest, RestoreTakesTheSnapshotsInputAndDropsTheResults)
{
    auto doc = NewDoc();
    doc->m_Nodes = {node(1, 0.0), node(2, 5.0), node(3, 9.0)};
    // Results are filled in first, so that the checks below show them being dropped and not just
    // missing from the start.
    doc->m_CombResults[0].displacements.emplace_back(1);
    doc->m_CombResults[0].reactions.emplace_back(1);
    doc->m_EigenResults.emplace_back();
    doc->m_SteelResults.emplace_back();

    CkyStruct snapshot(kyNoFileInput);
    snapshot.m_Nodes = {node(1, 0.0), node(7, 3.0)};
    snapshot.m_strModelName = "Earlier";
    snapshot.m_Unit.SetMetric();
    kyLoadComb second("Second");
    snapshot.m_LoadCombs = {kyLoadComb("Default"), second};
    EXPECT_EQ(doc->RestoreSnapshot(&snapshot), 1);

    EXPECT_EQ(numbers(doc->m_Nodes), (std::vector<int>{1, 7}));
    EXPECT_EQ(doc->m_Nodes[1].x, 3.0);
    EXPECT_EQ(doc->m_strModelName, "Earlier");
    EXPECT_TRUE(doc->m_Unit.IsMetric());
    // The result records follow the snapshot's two combinations, although no results were put into
    // the snapshot.
    ASSERT_EQ(doc->m_CombResults.size(), 2u);
    EXPECT_TRUE(doc->m_CombResults[0].displacements.empty());
    EXPECT_TRUE(doc->m_CombResults[0].reactions.empty());
    EXPECT_TRUE(doc->m_EigenResults.empty());
    EXPECT_TRUE(doc->m_SteelResults.empty());

    // Storing copies the input and nothing of the results.
    doc->m_CombResults[0].displacements.emplace_back(1);
    CkyStruct stored(kyNoFileInput);
    EXPECT_EQ(doc->StoreSnapshot(&stored), 1);
    EXPECT_EQ(numbers(stored.m_Nodes), (std::vector<int>{1, 7}));
    EXPECT_EQ(stored.m_strModelName, "Earlier");
    // Either form will do: no result records at all, or records without values.
    EXPECT_TRUE(stored.m_CombResults.empty() || stored.m_CombResults[0].displacements.empty());
}

TEST_F(MainDocTest, UndoStatesReadNoRebarFile)
{
    auto doc = NewDoc();
    // With no data file anywhere, a state that loaded the rebar databases would report the missing file.
    const kyTestFolder empty;
    // Both folders are switched after the new model was made, so only the snapshots, the undo and
    // the redo run without data files.
    host.programData = host.userData = empty.path();
    doc->CheckPoint();
    doc->CheckPoint();
    doc->Undo();
    doc->Redo();
    // The first state and two check points make 3, and the undo and the redo cancel out.
    EXPECT_EQ(doc->UndoCount(), 3u);
    EXPECT_TRUE(host.messages.empty());
}

// A model saved into a test's folder moves the working folder there; once the folder is gone the process still
// has a working folder, so that the tests after it pass in one process, and two folders of one test are two.
TEST(TestFolders, TheWorkingFolderOutlivesATestsFolder)
{
    {
        // The host and folder are set up by hand, without the fixture, whose guard would move the
        // working folder back and hide what is tested here.
        kyRecordingHost host;
        kyScopedHost scoped{host};
        kyTestFolder folder;
        host.userData = folder.path() / "user";
        CMainDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_TRUE(doc.OnFileSaveAs((folder.path() / "frame.kxm").string()));
        EXPECT_EQ(fs::current_path(), folder.path());
    }
    std::error_code ec;
    // The error code form reports a vanished working folder as a failed expectation, where the
    // plain form would throw.
    const fs::path now = fs::current_path(ec);
    EXPECT_FALSE(ec) << ec.message();
    EXPECT_TRUE(fs::is_directory(now));
    kyTestFolder a, b;
    // Both folders are alive at the same time, so equal paths would mean that they share files and
    // that the first to go deletes the other's.
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(fs::is_directory(a.path()) && fs::is_directory(b.path()));
}
