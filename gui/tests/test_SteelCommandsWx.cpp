// The Steel Design menu on a display, as an engineer uses it: design the beam, change its criteria and its
// section pool in their dialogs, design again, and find the new input in the new results.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CSteelDesignDialogs.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/fem/kyDesignModels.h"

namespace {

struct SteelCommandsWx : kyWxProgramTest {
    // The simply supported W12X26 beam, 20 ft under a uniform load, analysed.
    CMainDoc& OpenBeam()
    {
        const std::string path = (folder.path() / "beam.kxm").string();
        EXPECT_TRUE(batch_models::writeModel(*batch_models::cantilever(), path));
        EXPECT_TRUE(app.StartUp({path}, false));
        app.ProcessIdle();
        CMainDoc& doc = *app.Frame()->OpenModelDocuments().front();
        doc.copy_input(*SteelBeam(-50.0, "W12"));
        doc.OnAddMoreLoadCombination();
        doc.RunStaticAnalysis(false);
        messages.clear();
        return doc;
    }
    void press(int command)
    {
        wxCommandEvent run(wxEVT_MENU, WxIdOf(command));
        app.Frame()->ProcessWindowEvent(run);
    }
    // Runs `body` on the modal dialog of type Dialog once the command has opened it.
    template <typename Dialog> void whenOpen(bool& seen, std::function<void(Dialog&)> body)
    {
        wxTheApp->CallAfter([&seen, body] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* dlg = dynamic_cast<Dialog*>(w); dlg && dlg->IsModal()) {
                    seen = true;
                    body(*dlg);
                    if (dlg->IsModal())
                        dlg->EndModal(wxID_CANCEL);
                    return;
                }
            ADD_FAILURE() << "no dialog open";
        });
    }
};

TEST_F(SteelCommandsWx, CriteriaAndPoolEditedFromTheMenuShowInTheNextDesign)
{
    CMainDoc& doc = OpenBeam();
    wxMenuBar* bar = app.Frame()->GetMenuBar();
    EXPECT_EQ(bar->FindMenuItem("Steel Design", "Member Design Criteria..."), WxIdOf(kvsCmd::ID_smember));
    EXPECT_EQ(bar->FindMenuItem("Steel Design", "Section Pool..."), WxIdOf(kvsCmd::ID_sectionpool));
    EXPECT_EQ(bar->FindMenuItem("Steel Design", "Steel Member Input..."), WxIdOf(kvsCmd::ID_smemberdata));

    press(kvsCmd::ID_srun);
    ASSERT_EQ(doc.m_SteelResults.size(), 1u);
    ASSERT_FALSE(doc.m_SteelResults[0].sections.empty());
    const kySteelSectionResult automatic = doc.m_SteelResults[0].sections[0];
    // Cb of a simply supported span under a uniform load: 12.5 / (2.5 + 3 (3/4) + 4 + 3 (3/4)).
    EXPECT_NEAR(automatic.Cb, 12.5 / 11.0, 1e-3);

    bool seen = false;
    whenOpen<CSteelDesignCriteriaDlg>(seen, [this](CSteelDesignCriteriaDlg& dlg) {
        wxGrid* grid = dlg.Grid();
        grid->SetCellValue(0, 7, "abc");
        dlg.PressOK();
        EXPECT_TRUE(dlg.IsModal());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Invalid input for steel design criteria 1, Cb: \"abc\" is not a number.");
        grid->SetCellValue(0, 7, "1");
        dlg.PressOK();
    });
    press(kvsCmd::ID_smember);
    EXPECT_TRUE(seen);
    EXPECT_EQ(doc.m_SteelCrits[0].Cb, 1.0);
    EXPECT_TRUE(doc.m_SteelResults.empty());
    EXPECT_FALSE(doc.m_CombResults[0].displacements.empty()); // the analysis stays

    press(kvsCmd::ID_srun);
    ASSERT_EQ(doc.m_SteelResults.size(), 1u);
    const kySteelSectionResult given = doc.m_SteelResults[0].sections[0];
    EXPECT_EQ(given.section, automatic.section);
    EXPECT_EQ(given.Cb, 1.0);
    // Beyond Lr the buckling moment is proportional to Cb.
    EXPECT_NEAR(given.phiMnx / automatic.phiMnx, 1.0 / automatic.Cb, 1e-3);
    EXPECT_GT(given.criticalRatio, automatic.criticalRatio);

    seen = false;
    whenOpen<CSteelSectionPoolDlg>(seen, [](CSteelSectionPoolDlg& dlg) {
        auto* text = dynamic_cast<wxTextCtrl*>(dlg.Control(kyIDC_POOL_TEXT));
        ASSERT_NE(text, nullptr);
        text->SetValue("W12X26\n\nw12x26\nW14X22\n");
        dlg.WriteControls({{kyIDC_STEEL_POOL_ONLY, "1"}});
        EXPECT_TRUE(dlg.PressOK());
    });
    press(kvsCmd::ID_sectionpool);
    EXPECT_TRUE(seen);
    EXPECT_EQ(doc.m_SectionPool, (std::set<std::string, CStringCompareNoCase>{"W12X26", "W14X22"}));
    EXPECT_EQ(doc.m_bPoolSectionsOnly, 1);
    EXPECT_TRUE(doc.m_SteelResults.empty());

    press(kvsCmd::ID_srun);
    ASSERT_EQ(doc.m_SteelResults.size(), 1u);
    for (const kySteelSectionResult& s : doc.m_SteelResults[0].sections)
        EXPECT_EQ(doc.m_SectionPool.count(s.section), 1u) << s.section;
}

} // namespace
