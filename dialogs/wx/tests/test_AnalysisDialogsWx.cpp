// The analysis dialogs on a display, each driven inside its own modal loop: the run buttons end with 4, the
// frequency dialog proposes vectors as modes are typed and refuses too few, the solver radios grey the
// out-of-core box, the generator hides TL outside ASCE, and the library keeps the first spectrum.
// OSTREL_SCREENSHOTS=<folder> also takes a picture of each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/analysis/kyDesignSpectrum.h"
#include "dialogs/wx/CAnalysisDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"
#include "fem/model/CkyStruct.h"
#include "fem/solvers/CResponseSpectrumManager.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kyUnit.h"

namespace {

using kyWxDialogTesting::Click;
using kyWxDialogTesting::RunModal;
using kyWxDialogTesting::Screenshot;
using kyWxDialogTesting::Settle;

// Drives each analysis dialog from inside its own modal loop. RunModal queues the test body,
// starts the loop, and returns the end code once the body or a key has closed the dialog, so what
// the dialog stored is checked after that. Where a test expects message boxes, Answers records
// their texts and hands back queued answers first, then Yes for a Yes/No box and OK for the rest.
// Its hook is one static shared by the program, so only one such object may be alive at a time,
// and it has to outlive the dialogs it serves.
struct Answers {
    std::vector<std::string> texts;
    std::deque<int> answers;
    Answers()
    {
        // The lambda holds a pointer to this object, so the object must stay where it is until the
        // destructor clears the hook.
        kyWxDialogPort::s_TestMessages = [this](const std::string& text, int buttons) {
            texts.push_back(text);
            // Queued answers are used up in order, one a box. With one answer queued, the first
            // box gets it and the second falls through to the default below.
            if (!answers.empty()) {
                const int a = answers.front();
                answers.pop_front();
                return a;
            }
            return buttons == kyMB_YESNO ? int(kyIDYES) : int(kyIDOK);
        };
    }
    ~Answers() { kyWxDialogPort::s_TestMessages = nullptr; }
};

} // namespace

TEST(AnalysisDialogsWx, FrequencyDialogProposesVectorsRefusesTooFewAndRunsWith4)
{
    Answers answers;
    const std::vector<kyLoadComb> combs = {kyLoadComb("DL")};
    CDynamicDlg dlg;
    dlg.m_pLoadCombs = &combs;
    dlg.m_bModelLocked = 1;
    const int result = RunModal(dlg, [&] {
        Screenshot("frequency-analysis");
        // The model is marked locked above. OK is expected to be disabled, while the run button
        // still works and ends the dialog with 4.
        EXPECT_FALSE(dlg.Control(kyIDC_OK)->IsEnabled());
        auto* modes = dynamic_cast<wxTextCtrl*>(dlg.Control(kyIDC_MODES));
        ASSERT_NE(modes, nullptr);
        // SetValue sends a text event, as typing does, and the proposal depends on it: 20 modes
        // must give 28 vectors. ChangeValue would send none.
        modes->SetValue("20");
        EXPECT_EQ(dlg.ReadControls()[kyIDC_VECTORS], "28");
        // One below the limit: 9 vectors for 10 modes is refused. Further down, 10 for 10 is
        // accepted, so equal counts are allowed.
        dlg.WriteControls({{kyIDC_MODES, "10"}, {kyIDC_VECTORS, "9"}});
        Click(dlg.Control(kyIDC_RUN));
        // Guards the back() below, which is undefined on an empty vector. A failed ASSERT leaves
        // only this lambda, so the dialog then stays open until the guard timer ends it with -1.
        ASSERT_FALSE(answers.texts.empty());
        EXPECT_EQ(answers.texts.back(),
                  "The number of iteration vectors must not be less than the number of eigen modes");
        EXPECT_TRUE(dlg.IsModal());
        dlg.WriteControls({{kyIDC_VECTORS, "10"}});
        Click(dlg.Control(kyIDC_RUN));
    });
    EXPECT_EQ(result, 4);
    EXPECT_EQ(dlg.m_nModes, 10u);
    EXPECT_EQ(dlg.m_nVectors, 10u);
}

TEST(AnalysisDialogsWx, AnalysisOptionsGreyOutOfCoreForSkylineAndEscapeCancels)
{
    CRunOptionDlg dlg;
    dlg.m_nSolver = 2;
    dlg.m_bOutOfCore = 1;
    const int result = RunModal(dlg, [&] {
        Screenshot("analysis-options");
        EXPECT_TRUE(dlg.Control(kyIDC_OUT_OF_CORE)->IsEnabled());
        auto* radio = dynamic_cast<wxRadioBox*>(dlg.Control(kyIDC_SOLVER));
        ASSERT_NE(radio, nullptr);
        radio->SetSelection(1);
        // SetSelection changes the radio box without sending an event, so the event a user's click
        // would cause is built and sent here. Without it the dialog would not learn of the new
        // solver.
        wxCommandEvent chosen(wxEVT_RADIOBOX, radio->GetId());
        chosen.SetEventObject(radio);
        chosen.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(chosen);
        EXPECT_FALSE(dlg.Control(kyIDC_OUT_OF_CORE)->IsEnabled());
        // Greying must not clear the box: the tick set through m_bOutOfCore stays, and only the
        // enabled state changes.
        EXPECT_TRUE(dynamic_cast<wxCheckBox*>(dlg.Control(kyIDC_OUT_OF_CORE))->GetValue());
        // The simulated key goes to whatever window has the keyboard focus, so a control of this
        // dialog takes it first.
        dlg.Control(3184)->SetFocus();
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    EXPECT_EQ(result, kyIDCANCEL);
}

TEST(AnalysisDialogsWx, SpectrumAnalysisEnterPressesOk)
{
    const std::vector<kySpectrum> library = {{"Default", 0, {{0, 1}, {1, 1}}}};
    CResponseSpectrumAnalysisDlg dlg;
    dlg.m_pLibrary = &library;
    dlg.m_dDamping = 0.05;
    const int result = RunModal(dlg, [&] {
        Screenshot("response-spectrum-analysis");
        dlg.Control(1413)->SetFocus();
        wxUIActionSimulator().Char(WXK_RETURN);
    });
    EXPECT_EQ(result, kyIDOK);
}

TEST(AnalysisDialogsWx, GeneratorHidesTlOutsideAsce)
{
    CGenerateResponseSpectrumDlg dlg;
    dlg.m_nCode = kyASCE2010;
    const int result = RunModal(dlg, [&] {
        EXPECT_TRUE(dlg.Control(kyIDC_VALUE3)->IsShown());
        Screenshot("generate-spectrum-asce");
        dlg.OnSelchangeComboSpectrumCode(kyIBC2000);
        EXPECT_FALSE(dlg.Control(kyIDC_VALUE3)->IsShown());
        dlg.OnSelchangeComboSpectrumCode(kyUBC97);
        Screenshot("generate-spectrum-ubc");
        // The label is built from these texts: code 0 with 0.4 and 0.56 gives
        // "UBC_97_CA_0.4_CV_0.56", checked after the dialog has ended.
        dlg.WriteControls({{kyIDC_SPECTRUM_CODE, "0"}, {kyIDC_VALUE1, "0.4"}, {kyIDC_VALUE2, "0.56"}});
        EXPECT_TRUE(dlg.PressOK());
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(dlg.m_spectrum.label, "UBC_97_CA_0.4_CV_0.56");
}

TEST(AnalysisDialogsWx, LibraryKeepsTheFirstSpectrumAndOpensItReadOnly)
{
    Answers answers;
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped(host);
    host.userData = folder.path();
    // A copy, not a reference: the manager is shared by the whole program, and the last line of
    // the test puts this state back.
    const CResponseSpectrumManager kept = CResponseSpectrumManager::Instance();
    CResponseSpectrumManager::Instance().SetSpectra({{"Default", 0, {{0, 1}, {1, 1}}}, {"Site", 0, {{0, 2}, {2, 1}}}});
    ASSERT_EQ(CResponseSpectrumManager::Instance().SaveFile((folder.path() / "spectra.dat").string()), 1);
    kyUnit unit;

    CResponseSpectraDlg dlg;
    dlg.m_pUnit = &unit;
    bool readOnlySeen = false;
    dlg.m_RunTable = [&](kySpectrumDataTable& table) {
        CResponseSpectrumDataDlg data(&dlg);
        // Assigns only the table part of the dialog, which leaves its window part as constructed.
        // The modal loop started here runs inside that of the library dialog.
        static_cast<kySpectrumDataTable&>(data) = table;
        return RunModal(data, [&] {
            Screenshot("spectrum-data");
            // Read while the data dialog exists, since it is local to this lambda. The flag also
            // proves that OnModify opened the table at all: otherwise it stays false.
            readOnlySeen = !data.Port().Control(kyIDC_OK)->IsEnabled();
            EXPECT_FALSE(data.NameEdit()->IsEditable());
            data.Port().Control(kyIDC_CANCEL)->SetFocus();
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
    };
    const int result = RunModal(dlg, [&] {
        Screenshot("spectra-library");
        ASSERT_EQ(dlg.List()->GetItemCount(), 2);
        dlg.List()->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        dlg.OnModify();
        dlg.OnDelete();
        EXPECT_EQ(answers.texts.back(), "You may not delete the first response spectrum.");
        EXPECT_EQ(dlg.List()->GetItemCount(), 2);
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(result, kyIDCANCEL);
    EXPECT_TRUE(readOnlySeen);
    CResponseSpectrumManager::Instance() = kept;
}
