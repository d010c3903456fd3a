// The concrete assignment and options dialogs as the user meets them: typing ticks the Use box that goes with
// the edit, and a list with nothing chosen is refused instead of read as its first entry.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "dialogs/wx/CConcreteDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"

using namespace kyWxDialogTesting;

TEST(ConcreteDialogsWx, TypingACrackingFactorTicksItsUseBox)
{
    Answers answers;
    std::vector<kyPlateRcCrit> criteria = {kyPlateRcCrit(1)};
    CAssignConcretePlateDesignPropertiesDlg dlg;
    dlg.m_pCriteria = &criteria;
    const int result = RunModal(dlg, [&] {
        auto* use = dynamic_cast<wxCheckBox*>(dlg.Control(kyIDC_RC_USE_CRACKING));
        auto* factor = dynamic_cast<wxTextCtrl*>(dlg.Control(kyIDC_RC_CRACKING));
        ASSERT_TRUE(use && factor);
        EXPECT_FALSE(use->GetValue());
        factor->SetValue("0.35"); // as typed: the text event runs
        EXPECT_TRUE(use->GetValue());
        EXPECT_EQ(factor->GetValue(), "0.35");
        Screenshot("assign-plate");
        dlg.PressOK();
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_DOUBLE_EQ(dlg.m_dCrackingFactor, 0.35);
    EXPECT_EQ(dlg.m_bUseCrackingFactor, 1);
    EXPECT_TRUE(answers.texts.empty());
}

TEST(ConcreteDialogsWx, OptionsRefuseASustainedCombinationNobodyChose)
{
    Answers answers;
    std::vector<kyLoadComb> combs(2);
    CConcreteDesignOptionsDlg dlg;
    dlg.m_pLoadCombinations = &combs;
    dlg.m_nSustainedComb = -1;
    dlg.m_dMinRatio = 0.01, dlg.m_dMaxRatio = 0.08;
    dlg.m_nNeutralAxisSteps = 50, dlg.m_nAngleSteps = 16, dlg.m_nAxialSteps = 20;
    RunModal(dlg, [&] {
        EXPECT_FALSE(dlg.PressOK());
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(answers.texts, std::vector<std::string>{"Invalid sustained load combination"});
    EXPECT_EQ(dlg.m_nSustainedComb, -1);
}
