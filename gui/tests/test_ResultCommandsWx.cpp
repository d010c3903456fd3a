// The result commands from the menus: the results grid of the command's table over the model, and the
// envelope dialog before an envelope table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <wx/app.h>
#include <wx/checklst.h>
#include <wx/grid.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CEnvelopeDlg.h"
#include "dialogs/wx/CLoadTableDialogs.h"
#include "dialogs/wx/CResultsDlg.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"

namespace {

// Sends result commands to the frame as menu events and checks the tables they open and what they
// leave in the model. Tests start the program without a file and put nodes, loads or results into
// the model by hand, so no solver run has to come first. RunCommand then drives the modal dialogs
// from timers, since the command returns only after they have ended. SetUp points the settings and
// data folders into the test folder before a test calls StartUp, and TearDown clears the modified
// flags before the program shuts down.
struct ResultCommandsWx : testing::Test {
    kyTestFolder folder;
    CMainApp& app = wxGetApp();

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    }
    void TearDown() override
    {
        // A modified document asks about saving when it closes, and nobody would be there to
        // answer. The masses test does leave its model modified.
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                m->Model().SetModifiedFlag(false);
        app.ShutDown();
    }
    CMainDoc& model()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        // A reference cannot be null, so a missing model becomes an exception, which the test
        // framework reports as a failure.
        throw std::runtime_error("no model");
    }
    // The menu command; each dialog it opens is driven by the next of `drives`, inside its modal loop.
    int RunCommand(int id, std::vector<std::function<void(wxDialog&)>> drives)
    {
        int reached = 0;
        wxTimer guard;
        // The way out for a dialog that no drive has ended: after ten seconds each modal dialog is
        // cancelled, so a failing test cannot hang.
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                    d->EndModal(wxID_CANCEL);
        });
        guard.StartOnce(10000);
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w);
                    d && d->IsModal() && d->IsShown() && static_cast<std::size_t>(reached) < drives.size()) {
                    // The index moves on before the drive runs, so a tick during a drive gets the
                    // next one. A drive should end its dialog, or the next drive is handed the
                    // same one.
                    drives[static_cast<std::size_t>(reached++)](*d);
                    // One dialog a tick; the drive may have changed the list of windows being
                    // walked.
                    return;
                }
        });
        poll.Start(100);
        wxCommandEvent e(wxEVT_MENU, WxIdOf(id));
        app.Frame()->ProcessWindowEvent(e);
        // A number below drives.size() means that an expected dialog never came. Extra dialogs do
        // not raise it.
        return reached;
    }
};

} // namespace

TEST_F(ResultCommandsWx, NodalDisplacementsOpenTheResultsGridOfTheModel)
{
    ASSERT_TRUE(app.StartUp({}, false));
    CMainDoc& m = model();
    m.m_Nodes = {node(1, 0), node(2, 10)};
    kyResult6Val r(2);
    // Only the first value of node 2 is set; it comes back as 5.000e-01 in row 1, column 1 of the
    // grid.
    r.values[0] = 0.5;
    // Results go with load combinations by index, so entry 0 belongs to the combination whose
    // label the title shows.
    m.m_CombResults.assign(m.m_LoadCombs.size(), kyCombResult());
    ASSERT_FALSE(m.m_CombResults.empty());
    m.m_CombResults[0].displacements = {kyResult6Val(1), r};
    // Filling in the model is not what is tested; from here on, a set flag would come from showing
    // the table.
    m.SetModifiedFlag(false);
    EXPECT_EQ(RunCommand(kvsCmd::ID_nodaldisplacement, {[&](wxDialog& d) {
                             auto* dlg = dynamic_cast<CResultsDlg*>(&d);
                             // A failed ASSERT leaves only this lambda. The dialog then stays up
                             // until the guard timer cancels it.
                             ASSERT_NE(dlg, nullptr);
                             EXPECT_EQ(dlg->GetTitle().utf8_string(),
                                       "Nodal Displacements - [" + m.m_LoadCombs[0].label + "]");
                             EXPECT_EQ(dlg->Grid()->GetNumberRows(), 2);
                             EXPECT_EQ(dlg->Grid()->GetCellValue(1, 1), "5.000e-01");
                             dlg->EndModal(wxID_CANCEL);
                         }}),
              1);
    EXPECT_FALSE(m.IsModified());
}

TEST_F(ResultCommandsWx, EnvelopeTableComesAfterItsDialog)
{
    ASSERT_TRUE(app.StartUp({}, false));
    CMainDoc& m = model();
    m.m_Nodes = {node(1, 0)};
    m.m_CombResults.assign(m.m_LoadCombs.size(), kyCombResult());
    m.m_CombResults[0].displacements = {kyResult6Val(1)};
    EXPECT_EQ(RunCommand(kvsCmd::ID_nodaldisplacementenvelope, {[&](wxDialog& d) {
                                                                    auto* dlg = dynamic_cast<CEnvelopeDlg*>(&d);
                                                                    ASSERT_NE(dlg, nullptr);
                                                                    // Every combination is chosen, which is why the
                                                                    // stored envelope has as many entries as the model
                                                                    // has combinations.
                                                                    dlg->SelectAll(true);
                                                                    dlg->PressOK();
                                                                },
                                                                [&](wxDialog& d) {
                                                                    EXPECT_EQ(d.GetTitle(),
                                                                              "Nodal Displacements - Envelope");
                                                                    d.EndModal(wxID_CANCEL);
                                                                }}),
              2);
    EXPECT_EQ(m.m_EnvelopeReport.combinations.size(), m.m_LoadCombs.size());
}

TEST_F(ResultCommandsWx, CalculatedMassesAreListedAndConvertedToAdditionalMasses)
{
    ASSERT_TRUE(app.StartUp({}, false));
    CMainDoc& m = model();
    m.m_Unit = kyUnit(); // pound and inch: the weight 386.09 is a mass of 1
    ClearLinksAndElements(m);
    SetOneCase(m);
    kyMat mat(1);
    // Zero density here and a zero self-weight factor below leave the nodal load as the only
    // source of mass.
    mat.Density = 0.0;
    m.m_Materials = {mat};
    m.m_Sections = {FrameSection(1, 10.0, 8.0, 100.0, 200.0)};
    m.m_Nodes = {node(1, 0, 0), node(2, 0, 100)};
    m.m_Members = {member(1, 1, 2)};
    m.m_Supports = {support(1, "111111")};
    // The load's size over the gravity of these units gives 386.09 / 386.09 = 1, the mass expected
    // at the end.
    m.m_CaseLoads[0].ndLoads = {nodal(2, 1, -386.09)};
    m.m_nGravityAxis = 1;
    m.m_nSelfWeightCase = 0;
    m.m_dSelfWeightFactor = 0.0;
    m.m_nFrequencyComb = 0;
    // Starts at 1 so that the 0 checked at the end can only come from the conversion.
    m.m_bLoadsToMasses = 1;
    m.m_Masses.clear();
    EXPECT_EQ(RunCommand(kvsCmd::ID_calcmassdata, {[&](wxDialog& d) {
                             auto* dlg = dynamic_cast<CCombMassDataDlg*>(&d);
                             ASSERT_NE(dlg, nullptr);
                             EXPECT_EQ(dlg->GetTitle(), "Calculated Masses [Load Comb: C1]");
                             EXPECT_EQ(dlg->Grid()->GetNumberRows(), static_cast<int>(m.m_LoadMasses.size()));
                             // The first row is node 2, which carries the load; node 1 has only
                             // the support.
                             EXPECT_EQ(dlg->Grid()->GetCellValue(0, 0), "2");
                             dlg->PressOK();
                         }}),
              1);
    ASSERT_FALSE(m.m_Masses.empty());
    EXPECT_EQ(m.m_Masses.size(), m.m_LoadMasses.size());
    EXPECT_NEAR(m.m_Masses[0].value, 1.0, 1e-9);
    EXPECT_EQ(m.m_bLoadsToMasses, 0);
    EXPECT_TRUE(m.IsModified());
}
