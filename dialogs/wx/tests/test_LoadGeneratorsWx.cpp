// The pattern and moving load generators as the user gets them: the case list and the number above the grid,
// the chain proposed from the selection, a number that does not read, and OK. OSTREL_SCREENSHOTS=<folder> takes
// pictures.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "dialogs/wx/CLoadGeneratorDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kyUnit.h"

namespace {

using kyWxDialogTesting::Answers;
using kyWxDialogTesting::Click;
using kyWxDialogTesting::RunModal;
using kyWxDialogTesting::Screenshot;

// Three members of 10 along X, the first two selected; Dead, and Live with a line load of 2 on every member.
struct Beam {
    std::vector<kyNd> nodes = {node(1, 0), node(2, 10), node(3, 20), node(4, 30)};
    std::vector<kyBm> members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4)};
    std::vector<kyLoadCase> cases;
    std::vector<kyCaseLoad> loads;
    std::vector<kyLoadComb> combs;
    kyUnit unit;

    Beam()
    {
        members[0].status = members[1].status = 1;
        kyLoadCase dead(1), live(2);
        dead.label = "Dead";
        live.label = "Live";
        live.type = "LIVE";
        cases = {dead, live};
        loads.resize(2);
        for (int m = 1; m <= 3; ++m)
            loads[1].lnLoads.push_back(uniform(m, 2.0));
        kyPtLoad p(1);
        p.distance = 0.5;
        p.value = -5.0;
        loads[1].ptLoads = {p};
    }
    template <typename Dialog> void Attach(Dialog& dlg)
    {
        dlg.m_pUnit = &unit;
        dlg.m_pMembers = &members;
        dlg.m_pLoadCases = &cases;
        dlg.m_pCaseLoads = &loads;
        dlg.m_pLoadCombs = &combs;
    }
};

wxTextCtrl* Edit(wxWindow& dlg, int id)
{
    return dynamic_cast<wxTextCtrl*>(dlg.FindWindow(id));
}

} // namespace

TEST(LoadGeneratorsWx, PatternLoadsFromTheSelectedSpansWithTheTypedRatio)
{
    Answers answers;
    Beam b;
    CPatternLoadDataDlg dlg;
    b.Attach(dlg);
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Pattern Load");
        auto* cases = dynamic_cast<wxChoice*>(dlg.FindWindow(3069));
        ASSERT_NE(cases, nullptr);
        EXPECT_EQ(cases->GetSelection(), 1); // the live case
        EXPECT_EQ(cases->GetString(1), "2: Live");
        ASSERT_EQ(dlg.Grid()->GetNumberRows(), 2);
        EXPECT_EQ(dlg.Grid()->GetCellValue(1, 0), "2");
        wxTextCtrl* ratio = Edit(dlg, 8051);
        ASSERT_NE(ratio, nullptr);
        EXPECT_EQ(ratio->GetValue(), "1");
        Screenshot("pattern-load");

        ratio->SetValue("half");
        Click(dlg.FindWindow(wxID_OK));
        EXPECT_EQ(answers.texts, (std::vector<std::string>{"Please enter a number."}));
        EXPECT_EQ(b.cases.size(), 2u);
        ratio->SetValue("0.5");
        Click(dlg.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, kyIDOK);
    ASSERT_EQ(b.cases.size(), 5u);
    EXPECT_EQ(b.cases[2].label, "Pattern_Live_Odd");
    const kyCaseLoad& odd = b.loads[2];
    ASSERT_EQ(odd.lnLoads.size(), 2u); // span 1 at half, member 3 beside the chain as it was
    EXPECT_EQ(odd.lnLoads[0].value1, 1.0);
    EXPECT_EQ(odd.lnLoads[1].value1, 2.0);
    ASSERT_EQ(odd.ptLoads.size(), 1u);
    EXPECT_EQ(odd.ptLoads[0].value, -2.5);
}

TEST(LoadGeneratorsWx, MovingLoadsStayOpenWhenNoStepIsMade)
{
    Answers answers;
    Beam b;
    CMovingLoadDlg dlg;
    b.Attach(dlg);
    dlg.m_pNodes = &b.nodes;
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Moving Load");
        auto* cases = dynamic_cast<wxChoice*>(dlg.FindWindow(3069));
        ASSERT_NE(cases, nullptr);
        auto* both = dynamic_cast<wxCheckBox*>(dlg.FindWindow(1282));
        ASSERT_NE(both, nullptr);
        wxTextCtrl* step = Edit(dlg, 1281);
        ASSERT_NE(step, nullptr);
        Screenshot("moving-load");

        // Dead has no point load: nothing to move, said, and the dialog stays.
        step->SetValue("4");
        Click(dlg.FindWindow(wxID_OK));
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0].rfind("No moving load step was generated (Dir1)", 0), 0u) << answers.texts[0];
        EXPECT_EQ(b.cases.size(), 2u);

        cases->SetSelection(1);
        both->SetValue(true);
        Click(dlg.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, kyIDOK);
    // From 0.5 of member 1 in steps of 4: 0.9 of it, 0.3 and 0.7 of member 2, then off the chain; backwards 0.1.
    ASSERT_EQ(b.cases.size(), 2u + 4u);
    EXPECT_EQ(b.cases[2].label, "Moving_Dir1_Live_Step1");
    EXPECT_EQ(b.cases[5].label, "Moving_Dir2_Live_Step1");
    EXPECT_NEAR(b.loads[5].ptLoads[0].distance, 0.1, 1e-12);
    EXPECT_EQ(answers.texts.size(), 1u);
}
