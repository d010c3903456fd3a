// The Loads menu's generators and conversions from the program's menus: Pattern Loads opens its table on the
// selected members and adds its cases, a locked model refuses it, and Convert Area Loads to Line Loads asks first.
#include <gtest/gtest.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CLoadGeneratorDialogs.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// Builds small models in memory, sends load commands through the main frame and compares the load
// cases and case loads afterwards. TwoSpans() prepares the pattern load test and needs a started
// program, because model() throws when no model document is open. The area load test makes its own
// closed rectangle and answers the program's questions through a message hook. Load cases and
// their loads sit in parallel vectors, so one index serves both.
struct LoadGenerationWx : kyWxProgramTest {
    CMainDoc& model()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        throw std::runtime_error("no model");
    }
    // Two members of 10 along X, both selected; a Live case with a uniform load on each.
    void TwoSpans()
    {
        CMainDoc& m = model();
        m.m_Nodes = {node(1, 0), node(2, 10), node(3, 20)};
        m.m_Members = {member(1, 1, 2), member(2, 2, 3)};
        m.m_Supports = {support(1, "111111"), support(2, "011000"), support(3, "011000")};
        for (kyBm& b : m.m_Members)
            b.status = 1;
        kyLoadCase live(2);
        live.label = "Live";
        live.type = "LIVE";
        // Only the first case is kept, so Live lands at index 1, the index its loads use below.
        m.m_LoadCases.resize(1);
        m.m_LoadCases.push_back(live);
        // Comes before the loads are assigned, since m_CaseLoads[1] must exist by then.
        m.OnAddMoreLoadCase();
        m.m_CaseLoads[1].lnLoads = {uniform(1, -2.0), uniform(2, -2.0)};
        m.UpdateAllViews(-1);
    }
};

} // namespace

TEST_F(LoadGenerationWx, PatternLoadsFromTheMenuAndALockedModelRefusesThem)
{
    ASSERT_TRUE(app.StartUp({}, false));
    TwoSpans();
    EXPECT_TRUE(RunCommand<CPatternLoadDataDlg>(kvsCmd::ID_patternload, [](CPatternLoadDataDlg& dlg) {
        EXPECT_EQ(dlg.m_nLoadCase, 1);
        EXPECT_EQ(dlg.m_Grid.Rows(), 2);
        dlg.PressOK();
    }));
    // The two cases from TwoSpans() plus three generated ones make 5. The odd pattern at index 2
    // loads just one of the two spans.
    ASSERT_EQ(model().m_LoadCases.size(), 5u);
    EXPECT_EQ(model().m_LoadCases[2].label, "Pattern_Live_Odd");
    ASSERT_EQ(model().m_CaseLoads.size(), 5u);
    EXPECT_EQ(model().m_CaseLoads[2].lnLoads.size(), 1u);
    EXPECT_TRUE(model().IsModified());
    EXPECT_TRUE(messages.empty());

    wxCommandEvent lock(wxEVT_MENU, WxIdOf(kvsCmd::ID_lock));
    app.Frame()->ProcessWindowEvent(lock);
    ASSERT_TRUE(model().IsLocked());
    // The moving load command stands for the generators here. Its callback only ends the dialog,
    // and the case count must still be 5.
    EXPECT_FALSE(RunCommand<CMovingLoadDlg>(kvsCmd::ID_movingload, [](CMovingLoadDlg& dlg) { dlg.EndModal(wxID_OK); }));
    EXPECT_EQ(model().m_LoadCases.size(), 5u);
}

TEST_F(LoadGenerationWx, AreaLoadsBecomeLineLoadsOnceTheQuestionIsAnsweredYes)
{
    ASSERT_TRUE(app.StartUp({}, false));
    CMainDoc& m = model();
    // A 48 by 72 rectangle in the plane y = 0, with nodes in order around it; member 4 closes the
    // loop back to node 1.
    m.m_Nodes = {node(1, 0, 0, 0), node(2, 48, 0, 0), node(3, 48, 0, -72), node(4, 0, 0, -72)};
    m.m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4), member(4, 4, 1)};
    kyAreaload area(1);
    area.node1 = 1, area.node2 = 2, area.node3 = 3, area.node4 = 4;
    area.coordinate_type = 1;
    area.direction = 1;
    area.value = -0.5;
    m.m_CaseLoads[0].areaLoads = {area};
    std::vector<std::string> questions;
    // Set before the command is sent, as the question comes up while the event is processed.
    // Yes/no questions get Yes and other messages get OK.
    kyWxHost::s_TestMessages = [&](const std::string& text, int buttons) {
        questions.push_back(text);
        return buttons == kyMB_YESNO ? int(kyIDYES) : int(kyIDOK);
    };
    wxCommandEvent convert(wxEVT_MENU, WxIdOf(kvsCmd::ID_area2lineload));
    app.Frame()->ProcessWindowEvent(convert);
    ASSERT_FALSE(questions.empty());
    EXPECT_EQ(questions[0],
              "You are about to convert all area loads to line loads in every load case.  Do you want to continue?");
    EXPECT_TRUE(m.m_CaseLoads[0].areaLoads.empty());
    EXPECT_FALSE(m.m_CaseLoads[0].lnLoads.empty());
    EXPECT_TRUE(m.IsModified());
}
