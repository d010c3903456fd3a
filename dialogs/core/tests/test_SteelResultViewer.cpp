/*
 * Checks the grid of steel design results and the step that writes chosen shapes back to the
 * model. Tests start from the fixture's document, whose results the viewer reads through a
 * pointer, and talk to the viewer through a scripted port that supplies answers and records
 * messages and opened pages. A test opens the viewer first, then changes choices or calls OK,
 * which leaves the changed rows in a map from member number to shape name. The last two tests pass
 * such a map straight to ApplySteelSectionUpdates, which edits sections and members and reports to
 * the host.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/commands/kySteelToolDialogs.h"
#include "app/shell/CMainDoc.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/results/kySteelResultViewer.h"
#include "steel/CAiscDesign.h"
#include "steel/CSteelDesignManager.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace fs = std::filesystem;

namespace {

// The combination is a zero-based index into the document's load combinations: 0 shows as LC1, 1
// as LC2. Forces and Cb are the same for each candidate, so name, ratio and combination are what
// tells them apart.
kySteelSectionResult Candidate(const std::string& name, double ratio, int comb = 0)
{
    kySteelSectionResult c;
    c.section = name;
    c.criticalRatio = ratio;
    c.combination = comb;
    c.Pu = 12.5;
    c.Mux = 30;
    c.Cb = 1.14;
    return c;
}

// Two members of one frame with the results of a steel run: member 1 on W12X26 with two lighter candidates,
// member 2 on W14X22 alone.
struct SteelResultViewer : ::testing::Test {
    kyTestFolder folder;
    kyRecordingHost host;
    // Declared after host because members are destroyed in reverse order, so the scope ends while
    // the host it was given still exists.
    kyScopedHost scoped{host};
    kyScriptedDialogPort port;
    CMainDoc doc;
    kySteelResultViewer viewer;

    void SetUp() override
    {
        host.userData = folder.path() / "user";
        // The manager is one shared instance, so it is reset here and again in TearDown to keep
        // one test's state out of the next.
        CSteelDesignManager::ResetInstance();
        CAiscDesign::ResetMissingImageReport();
        doc.m_Unit.SetEnglish();
        doc.m_Members = {kyBm(1), kyBm(2)};
        kySect s1(1), s2(2);
        s1.label = "W12X26", s2.label = "W14X22";
        doc.m_Sections = {s1, s2};
        doc.m_Members[1].sect = 2;
        doc.m_LoadCombs = {kyLoadComb("LC1"), kyLoadComb("LC2")};
        kySteelResult r1(1), r2(2);
        r1.length = r2.length = 12;
        r1.Fy = r2.Fy = 50;
        r1.Lux = r1.Luy = r1.Luz = r1.Lb = 12;
        r2.Lux = r2.Luy = r2.Luz = r2.Lb = 12;
        // The order fixes the choice indexes: 0 is W12X26, the analysis section, 1 is W12X22 and 2
        // is W10X22. The ratios 1.0 and 1.0001 stand on either side of the OK limit.
        r1.sections = {Candidate("W12X26", 1.0), Candidate("W12X22", 1.0001, 1), Candidate("W10X22", 0.8)};
        r2.sections = {Candidate("W14X22", 0.5)};
        doc.m_SteelResults = {r1, r2};
        viewer.m_pStruct = &doc;
        viewer.m_crAltRowColor = 0xEEEEEE;
    }
    void TearDown() override { CSteelDesignManager::ResetInstance(); }

    // Acts out a user's pick: sets the list item, then tells the viewer, which refreshes the rest
    // of the row from that candidate. Rows count from 1, candidates from 0.
    void Choose(int row, int index)
    {
        viewer.m_Grid.SetChoiceIndex(row, 3, index);
        viewer.CellChanged(port, row, 3);
    }
};

} // namespace

TEST_F(SteelResultViewer, RowsShowTheChosenCandidateWithItsStatus)
{
    viewer.Open(port);
    ASSERT_EQ(viewer.m_Grid.Rows(), 2);
    EXPECT_EQ(viewer.m_Grid.Cols(), 29);
    EXPECT_EQ(viewer.m_Grid.Column(2).header, "Length [ft]");
    EXPECT_EQ(viewer.m_Grid.Column(14).header, "Mux [kip-ft]");
    EXPECT_EQ(viewer.m_Grid.Text(1, 1), "1");
    EXPECT_EQ(viewer.m_Grid.Text(1, 3), "W12X26");
    EXPECT_EQ(viewer.m_Grid.Text(1, 4), "OK"); // exactly 1.0
    EXPECT_EQ(viewer.m_Grid.CellAt(1, 4)->foreground, 0x000000u);
    EXPECT_EQ(viewer.m_Grid.Text(1, 6), "LC1");
    EXPECT_EQ(viewer.m_Grid.Text(1, 13), "12.5");
    EXPECT_EQ(viewer.m_Grid.Text(1, 27), "1.14");
    // Only the candidate choice can be edited.
    EXPECT_FALSE(viewer.m_Grid.IsLocked(1, 3));
    EXPECT_TRUE(viewer.m_Grid.IsLocked(1, 5));
    EXPECT_TRUE(port.messages.empty());

    Choose(1, 1);
    EXPECT_EQ(viewer.m_Grid.Text(1, 4), "NG"); // 1.0001
    // Colours are in the order blue, green, red, so 0x0000FF is red.
    EXPECT_EQ(viewer.m_Grid.CellAt(1, 4)->foreground, 0x0000FFu);
    EXPECT_EQ(viewer.m_Grid.Text(1, 5), "1.0001");
    EXPECT_EQ(viewer.m_Grid.Text(1, 6), "LC2");
    EXPECT_EQ(viewer.m_Grid.CellAt(1, 20)->background, 0x00FFFFu); // yellow: not the analysis section

    // Back on the analysis section the yellow goes and the row's own colour returns: white for row
    // 1, the alternate colour for row 2.
    Choose(1, 0);
    EXPECT_EQ(viewer.m_Grid.CellAt(1, 20)->background, 0xFFFFFFu);
    Choose(2, 0);
    EXPECT_EQ(viewer.m_Grid.CellAt(2, 20)->background, 0xEEEEEEu);
}

TEST_F(SteelResultViewer, UpdateSectionsHandsBackTheChangedRowsAfterTheQuestion)
{
    viewer.Open(port);
    Choose(1, 2);
    port.answers = {kyIDNO};
    EXPECT_FALSE(viewer.OK(port));
    EXPECT_NE(port.LastMessage().find("Do you want to continue?"), std::string::npos);
    port.answers = {kyIDYES};
    ASSERT_TRUE(viewer.OK(port));
    EXPECT_EQ(viewer.m_mapUpdatedSections, (std::map<int, std::string>{{1, "W10X22"}}));

    // Returning to the analysis section leaves the map empty, so OK must build it anew instead of
    // adding to the last one.
    Choose(1, 0);
    port.answers = {kyIDYES};
    ASSERT_TRUE(viewer.OK(port));
    EXPECT_TRUE(viewer.m_mapUpdatedSections.empty());
}

TEST_F(SteelResultViewer, ALockedModelStillChoosesCandidatesButCannotUpdate)
{
    doc.m_bLocked = 1;
    port.AddGridControls();
    viewer.Open(port);
    EXPECT_FALSE(port.IsEnabled(kyIDC_OK));
    EXPECT_EQ(port.messages.at(0).text, "The Model is locked.\nYou can not modify data in the spreadsheet.");
    EXPECT_FALSE(viewer.m_Grid.IsLocked(1, 3));
    EXPECT_FALSE(viewer.OK(port));
}

TEST_F(SteelResultViewer, OnlySelectedMembersWhenTheModelShowsSelectedOnly)
{
    doc.m_bShowSelected = 1;
    doc.m_Members[1].status = 1;
    viewer.Open(port);
    ASSERT_EQ(viewer.m_Grid.Rows(), 1);
    EXPECT_EQ(viewer.m_Grid.Text(1, 1), "2");
    EXPECT_EQ(viewer.m_Grid.Text(1, 3), "W14X22");
}

TEST_F(SteelResultViewer, AResultOfAMissingMemberIsRefusedWhenOnlySelectedOnesShow)
{
    doc.m_bShowSelected = 1;
    // The result of member 2 stays behind without its member; under the selected-only filter Open
    // throws instead of skipping the row.
    doc.m_Members.pop_back();
    EXPECT_THROW(viewer.Open(port), kyException);
}

TEST_F(SteelResultViewer, DeflectionControlledMembersAreToldOnce)
{
    for (kySteelResult& r : doc.m_SteelResults) {
        r.sections.resize(1);
        r.sections[0].liveDeflectionRatio = 1.2;
    }
    doc.m_SteelResults[1].sections[0].liveDeflectionRatio = 1.0; // exactly at the limit is no reason
    // Member 2 now counts through its total deflection, 1.5, and member 1 through its live
    // deflection, 1.2; the two share one message.
    doc.m_SteelResults[1].sections[0].totalDeflectionRatio = 1.5;
    viewer.Open(port);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text.rfind("Some members have no design section candidate", 0), 0u);
}

TEST_F(SteelResultViewer, TheProcedureOfTheActiveRowOpensInTheBrowser)
{
    viewer.Open(port);
    viewer.ShowProcedure(port); // no active row
    EXPECT_TRUE(port.browsed.empty());
    Choose(1, 2);
    viewer.m_Grid.SetActiveCell(1, 5);
    viewer.ShowProcedure(port);
    ASSERT_EQ(port.browsed.size(), 1u) << port.LastMessage();
    std::ifstream in(port.browsed[0]);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("<html>\n<head>\n<title> steel design report</title>\n", 0), 0u);
    EXPECT_NE(text.find("produced by Ostrel (Build1800.0)"), std::string::npos);
    EXPECT_NE(text.find("Member: 1; Critical Load Combination: LC1; Critical Distance (x100 percent): 0.0000"),
              std::string::npos);
    EXPECT_NE(text.find("W10X22"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 16), "</body>\n</html>\n");
}

TEST_F(SteelResultViewer, UpdateSectionsAppendsOneSectionPerNewShapeAndClearsTheResults)
{
    doc.m_Sections[1].number = 5; // numbers with a gap: the new one comes after the largest
    doc.m_Members[1].sect = 5;
    doc.m_Members.push_back(kyBm(3));
    // Names match without regard to case, so both members share one new section, numbered 5 + 1 =
    // 6.
    ASSERT_TRUE(ApplySteelSectionUpdates(doc, {{1, "W12X22"}, {2, "w12x22"}}, true));
    ASSERT_EQ(doc.m_Sections.size(), 3u);
    const kySect& added = doc.m_Sections.back();
    EXPECT_EQ(added.number, 6);
    EXPECT_EQ(added.label, "W12X22");
    EXPECT_NEAR(added.A, 6.48, 0.01); // in^2 of the AISC table, the model's Dimension unit
    EXPECT_EQ(doc.m_Members[0].sect, 6);
    EXPECT_EQ(doc.m_Members[1].sect, 6);
    EXPECT_EQ(doc.m_Members[2].sect, 1);
    EXPECT_TRUE(doc.m_SteelResults.empty());
    // The pool got every candidate of every member, once.
    EXPECT_EQ(doc.m_SectionPool.size(), 4u);
    EXPECT_EQ(doc.m_SectionPool.count("w10x22"), 1u);
}

TEST_F(SteelResultViewer, AShapeMissingFromTheTableChangesNoSection)
{
    const auto sections = doc.m_Sections;
    // W12X22 alone would be accepted, yet member 1 keeps section 1: one unknown shape refuses the
    // whole map.
    EXPECT_FALSE(ApplySteelSectionUpdates(doc, {{1, "W12X22"}, {2, "W99X1"}}, false));
    EXPECT_EQ(doc.m_Sections.size(), sections.size());
    EXPECT_EQ(doc.m_Members[0].sect, 1);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.back().text.find("W99X1"), std::string::npos);

    // An empty map still clears every result: the sections analysed are no longer trusted to be current.
    EXPECT_TRUE(ApplySteelSectionUpdates(doc, {}, false));
    EXPECT_TRUE(doc.m_SteelResults.empty());
}
