// The result commands of the document: which table each opens, the spectrum and envelope preconditions,
// the modified flag, the base shears, the shell4 group resultants and the calculated masses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/kyShellGroupResultant.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "fem/solvers/CResponseSpectrumManager.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

// Frame that records what the document asks it to show and answers from preset fields, so a test
// can play the user without a window. Both answers start as Cancel, so a test that wants a dialog
// accepted has to say so.
struct ResultsFrame : kyFakeFrame {
    std::vector<int> codes;
    bool toggleShowSelected = false;
    int envelopeAnswer = kyIDCANCEL;
    std::vector<std::string> envelopeTicked;
    int massesAnswer = kyIDCANCEL;
    int massesShown = 0;
    // Flipping the flag inside the call acts like a user who changes the setting while the table
    // is open; the document can only find out from its own flag after the call returns.
    void ShowResultsDialog(int code, CkyStruct& model, COLORREF) override
    {
        codes.push_back(code);
        if (toggleShowSelected)
            model.m_bShowSelected = model.m_bShowSelected ? 0 : 1;
    }
    // The ticked combinations reach the report only with OK. On Cancel the report is left as it
    // came in, so any change a test then sees was made by the document itself.
    int ShowEnvelopeDialog(kyEnvelopeReport& report, const std::vector<kyLoadComb>&) override
    {
        if (envelopeAnswer == kyIDOK)
            report.combinations = envelopeTicked;
        return envelopeAnswer;
    }
    int ShowCalculatedMasses() override
    {
        ++massesShown;
        return massesAnswer;
    }
};

// The order of the fields matters, as they are destroyed in reverse: the document goes first,
// while the frame it points to and the scoped host are still there, and the folder goes last.
class ResultCommands : public testing::Test {
protected:
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    ResultsFrame m_Frame;
    std::unique_ptr<CMainDoc> m_Doc;

    void SetUp() override
    {
        // The user data folder is set before the document is constructed, so that a document that
        // looks there already finds the test's own folder.
        m_Host.userData = m_Folder.path();
        m_Doc = std::make_unique<CMainDoc>();
        m_Doc->SetFrame(&m_Frame);
        m_Doc->m_strPath = (m_Folder.path() / "model").string();
        m_Doc->m_Unit = kyUnit();
        ClearLinksAndElements(*m_Doc);
        SetOneCase(*m_Doc);
    }
    // One record of each kind and the results of every run: every table has something to show.
    void giveEveryTableARow()
    {
        // The four nodes are the corners of a unit square, so the shell 1-2-3-4 and the member 1-2
        // refer to nodes that exist.
        CMainDoc& d = *m_Doc;
        d.m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 1, 1), node(4, 0, 1)};
        d.m_Nodes[2].nodeTag = 1; // a story drift node
        d.m_Members = {member(1, 1, 2)};
        d.m_Shell4s = {shell4(1, 1, 2, 3, 4)};
        d.m_Bricks = {kyBrick(1)};
        d.m_Supports = {kySupt(1)};
        d.m_NodalSprings = {kySpring(2)};
        d.m_LineSprings = {kySpring(1)};
        d.m_Shell3Springs = {kySpring(1)};
        d.m_Shell4Springs = {kySpring(1)};
        d.m_CoupledSprings = {kyCoupledSpring(1)};
        d.m_MultiDofConstraints = {kyMultiDofConstraint(1)};
        // This writes into an existing combination result instead of adding one, so SetUp has to
        // leave at least one entry in the list.
        d.m_CombResults[0].displacements = {kyResult6Val(1)};
        d.m_EigenResults.resize(1);
        d.m_SpectrumResults.resize(1);
        d.m_BmRcResults = {kyBmRcResult(1)};
        d.m_ColRcResults.resize(1);
        d.m_RcShearResults.resize(1);
        d.m_PlateRcResults = {kyPlateRcResult(1)};
    }
    // Gives the texts alone, in the order they were given, so that a test can compare the whole
    // list at once and notice an extra message too.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> v;
        for (const auto& m : m_Host.messages)
            v.push_back(m.text);
        return v;
    }
};

} // namespace

// The code is checked two ways, as the one that reaches the frame and as the one
// ResultCodeOfCommand gives, so that the command table and the dialog call can't drift apart.
TEST_F(ResultCommands, EachCommandOpensItsTableAndOnlyAChangedSettingModifies)
{
    const struct {
        int id, code;
    } cases[] = {{kvsCmd::ID_nodaldisplacement, 0},     {kvsCmd::ID_supportreaction, 1},
                 {kvsCmd::ID_shell3springreaction, 4},  {kvsCmd::ID_surfacespringreaction, 5},
                 {kvsCmd::ID_msegmentalforcemoment, 7}, {kvsCmd::ID_shellprincipalstress, 17},
                 {kvsCmd::ID_eigenvector, 21},          {kvsCmd::ID_rcplateresult, 27},
                 {kvsCmd::ID_statistics, 28},           {kvsCmd::ID_storydrift, 33},
                 {kvsCmd::ID_inertiaforcesy, 39},       {kvsCmd::ID_constraintforce, 51},
                 {kvsCmd::ID_cspringreaction, 53}};
    giveEveryTableARow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The list is emptied for each command, so the comparison below also fails when a command
        // opens two tables.
        m_Frame.codes.clear();
        EXPECT_TRUE(m_Doc->GetCommandUI(c.id).handled);
        EXPECT_TRUE(m_Doc->OnCmdMsg(c.id));
        EXPECT_EQ(m_Frame.codes, std::vector<int>{c.code});
        EXPECT_EQ(ResultCodeOfCommand(c.id), c.code);
    }
    // Thirteen tables have been opened and closed by now with the setting untouched, and that
    // alone must not mark the model.
    EXPECT_FALSE(m_Doc->IsModified());
    // Toggling "Show selected only" in the table marks the model modified.
    m_Frame.toggleShowSelected = true;
    // One call flips the flag once, from 0 to 1. The table opened is the first one of the list
    // above, so the only difference from that call is the changed setting.
    m_Doc->OnCmdMsg(kvsCmd::ID_nodaldisplacement);
    EXPECT_EQ(m_Doc->m_bShowSelected, 1);
    EXPECT_TRUE(m_Doc->IsModified());
    EXPECT_TRUE(messages().empty());
}

TEST_F(ResultCommands, ATableWithNothingToShowSaysWhyAndDoesNotOpen)
{
    CMainDoc& d = *m_Doc;
    struct Case {
        int id;
        const char* outcome; // the message given instead of the table, or "(opened)"
    };
    // Turns each command's effect into one text. A refusal gives its message, an opened table
    // "(opened)", and a table opened along with a message gives both joined, which matches no
    // expected outcome. A command that does nothing gives an empty text and fails too.
    const auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            m_Host.messages.clear();
            m_Frame.codes.clear();
            d.OnCmdMsg(c.id);
            const std::string said = messages().empty() ? std::string() : messages().front();
            EXPECT_EQ(m_Frame.codes.empty() ? said : "(opened)" + said, c.outcome);
        }
    };
    // Before any run, of a model with every kind of entity.
    giveEveryTableARow();
    // Only results are removed here and the entities stay, so each refusal below can come from
    // nothing but the missing run. An empty displacement list counts as no static analysis, even
    // though the combination's entry itself is still there.
    d.m_CombResults[0].displacements.clear();
    d.m_EigenResults.clear();
    d.m_SpectrumResults.clear();
    d.m_BmRcResults.clear();
    d.m_ColRcResults.clear();
    d.m_RcShearResults.clear();
    d.m_PlateRcResults.clear();
    // The message names the kind of run that is missing: static, frequency, response spectrum or
    // concrete design. The envelope command is refused with the same words as the plain table.
    check({
        {kvsCmd::ID_nodaldisplacement, "No static analysis results are available"},
        {kvsCmd::ID_shellforcemoment, "No static analysis results are available"},
        {kvsCmd::ID_storydrift, "No static analysis results are available"},
        {kvsCmd::ID_nodaldisplacementenvelope, "No static analysis results are available"},
        {kvsCmd::ID_eigenvalue, "No frequency analysis results are available"},
        {kvsCmd::ID_eigenvector, "No frequency analysis results are available"},
        {kvsCmd::ID_participationfactors, "No response spectrum analysis results are available"},
        {kvsCmd::ID_modaldisplacementsx, "No response spectrum analysis results are available"},
        {kvsCmd::ID_rcbeamresult, "No concrete design results are available"},
        {kvsCmd::ID_rcplateresult, "No concrete design results are available"},
    });

    // After the runs, of a model of members alone: the tables of other entities, and the plate design.
    giveEveryTableARow();
    // All results are back at this point and the entities go instead, so these refusals are about
    // the model. Plate design results are present without a shell4, and the answer still names the
    // missing shells.
    d.m_Shell4s.clear();
    d.m_Bricks.clear();
    d.m_Supports.clear();
    d.m_Nodes[2].nodeTag = 0;
    d.m_MultiDofConstraints.clear();
    d.m_CoupledSprings.clear();
    d.m_Shell3Springs.clear();
    // The story drift table is refused although the model has nodes, because none carries a tag
    // any more. Statistics needs none of the removed entities and opens.
    check({
        {kvsCmd::ID_supportreaction, "The model has no supports"},
        {kvsCmd::ID_supportreactionenvelope, "The model has no supports"},
        {kvsCmd::ID_shelltopstress, "The model has no shell4 elements"},
        {kvsCmd::ID_woodarmer, "The model has no shell4 elements"},
        {kvsCmd::ID_rcplateresult, "The model has no shell4 elements"},
        {kvsCmd::ID_brickprincipalstress, "The model has no bricks"},
        {kvsCmd::ID_constraintforce, "The model has no multi-DOF constraints"},
        {kvsCmd::ID_cspringreaction, "The model has no coupled springs"},
        {kvsCmd::ID_shell3springreaction, "The model has no shell3 surface springs"},
        {kvsCmd::ID_storydrift, "The model has no story drift nodes"},
        {kvsCmd::ID_statistics, "(opened)"},
    });
    // The design envelopes without a combination flagged for concrete design.
    for (kyLoadComb& c : d.m_LoadCombs)
        c.concreteDesign = 0;
    check({{kvsCmd::ID_rcenvelope, "No load combination is selected for concrete design."}});
    // One flagged combination is enough. The table opens although the envelope dialog of the frame
    // is still set to answer Cancel, so this command does not depend on an OK there.
    d.m_LoadCombs[0].concreteDesign = 1;
    check({{kvsCmd::ID_rcenvelope, "(opened)"}});
    // A design that made beam results and none for the plates.
    d.m_Shell4s = {shell4(1, 1, 2, 3, 4)};
    // The shells are back and the beam results remain, so the message moves on from the missing
    // shells to the missing plate results.
    d.m_PlateRcResults.clear();
    check({{kvsCmd::ID_rcplateresult, "No concrete plate design results are available"}});
}

// The fixture's model has had no spectrum run. The base shears, which are given as a message and
// not in a table, are held to the same precondition as the two tables.
TEST_F(ResultCommands, SpectrumTablesAndBaseShearsNeedSpectrumResults)
{
    for (int id :
         {kvsCmd::ID_modalcombodisplacements, kvsCmd::ID_modalcombconstraintforce, kvsCmd::ID_modalcombbaseshear}) {
        m_Host.messages.clear();
        m_Doc->OnCmdMsg(id);
        EXPECT_EQ(messages(), std::vector<std::string>{"No response spectrum analysis results are available"});
    }
    EXPECT_TRUE(m_Frame.codes.empty());
}

TEST_F(ResultCommands, EnvelopeCommandsGoThroughTheirDialog)
{
    giveEveryTableARow();
    // A name that no dialog answer here contains, to tell a kept selection from a replaced one.
    m_Doc->m_EnvelopeReport.combinations = {"old"};
    m_Frame.envelopeAnswer = kyIDCANCEL;
    m_Doc->OnCmdMsg(kvsCmd::ID_nodaldisplacementenvelope);
    EXPECT_TRUE(m_Frame.codes.empty());
    EXPECT_EQ(m_Doc->m_EnvelopeReport.combinations, std::vector<std::string>{"old"});
    m_Frame.envelopeAnswer = kyIDOK;
    m_Frame.envelopeTicked = {"C1"};
    // With OK each command opens its own table after the dialog, 55, 56 and 57 in this order, and
    // the ticked combination replaces the old one in the document's report.
    for (int id : {kvsCmd::ID_nodaldisplacementenvelope, kvsCmd::ID_supportreactionenvelope,
                   kvsCmd::ID_msegmentalforcemomentenvelope})
        m_Doc->OnCmdMsg(id);
    EXPECT_EQ(m_Frame.codes, (std::vector<int>{55, 56, 57}));
    EXPECT_EQ(m_Doc->m_EnvelopeReport.combinations, std::vector<std::string>{"C1"});
}

// Two unit shells side by side in the X-Y plane (nodes 1-2-5-4 and 2-3-6-5), their corner forces set by
// hand in element axes, which are the global ones here.
TEST_F(ResultCommands, Shell4GroupResultantsOfATwoByOnePlateAreTheHandSum)
{
    CMainDoc& d = *m_Doc;
    d.m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 2, 0), node(4, 0, 1), node(5, 1, 1), node(6, 2, 1)};
    d.m_Shell4s = {shell4(1, 1, 2, 5, 4), shell4(2, 2, 3, 6, 5)};
    kyShellGroupResultant r;
    // The missing results are reported before the missing selection: nothing is selected yet
    // either. One displacement record is then enough to move the answer on to the nodes.
    EXPECT_EQ(CalcShell4GroupResultant(d, r), kyShellGroupStatus::NoResults);
    d.m_CombResults[0].displacements = {kyResult6Val(1)};
    EXPECT_EQ(CalcShell4GroupResultant(d, r), kyShellGroupStatus::NoNodes);
    // The command turns the same status into a message for the user, instead of showing a
    // resultant of nothing.
    d.OnCmdMsg(kvsCmd::ID_shellgroupresultant);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Select the nodes that the shell4 group resultants are reported at.");

    std::vector<kyShellStress> stresses(2);
    for (int e = 0; e < 2; ++e) {
        stresses[static_cast<std::size_t>(e)].number = e + 1;
        for (int k = 0; k < 4; ++k) {
            // Shell 1 gets 10 to 13 and shell 2 gets 20 to 23. No two corners share a value, so
            // taking the wrong corner or the wrong shell changes the sums.
            const double f = 10.0 * (e + 1) + k; // corner k of shell e+1
            stresses[static_cast<std::size_t>(e)].membraneNodal[k][0] = f;
            stresses[static_cast<std::size_t>(e)].membraneNodal[k][1] = -f;
            stresses[static_cast<std::size_t>(e)].plateNodal[k][0] = 2 * f;
            stresses[static_cast<std::size_t>(e)].plateNodal[k][1] = 0.5;
            stresses[static_cast<std::size_t>(e)].plateNodal[k][2] = -0.25;
        }
    }
    // The stress records carry the shells' numbers 1 and 2 and stand in the same order as the
    // shells.
    d.m_CombResults[0].shell4Stresses = stresses;
    // Both shells are selected, so both add their corner forces at the two shared nodes, four
    // corners in all.
    for (int e = 0; e < 2; ++e)
        d.m_Shell4s[static_cast<std::size_t>(e)].status = 1;
    // Selected: nodes 2 and 5, on the shared edge, about their mean point (1, 0.5, 0).
    d.m_Nodes[1].status = d.m_Nodes[4].status = 1;
    ASSERT_EQ(CalcShell4GroupResultant(d, r), kyShellGroupStatus::Done);
    EXPECT_DOUBLE_EQ(r.location.x, 1.0);
    EXPECT_DOUBLE_EQ(r.location.y, 0.5);
    // Node 2 is corner 2 of shell 1 (11) and corner 1 of shell 2 (20); node 5 corner 3 of shell 1 (12) and
    // corner 4 of shell 2 (23).
    const double fx2 = 11 + 20, fx5 = 12 + 23;
    // Node 2 gives 11 + 20 = 31 and node 5 gives 12 + 23 = 35, so Fx is 66. Fy has the opposite
    // sign, -66, and Fz is twice as large, 132.
    EXPECT_NEAR(r.totals[0], fx2 + fx5, 1e-12);
    EXPECT_NEAR(r.totals[1], -(fx2 + fx5), 1e-12);
    EXPECT_NEAR(r.totals[2], 2 * (fx2 + fx5), 1e-12);
    // Mx = sum(Mx + dy Fz), My = sum(My - dx Fz), Mz = sum(dx Fy - dy Fx); dy = -0.5 at node 2, +0.5 at 5.
    EXPECT_NEAR(r.totals[3], 4 * 0.5 + (-0.5) * (2 * fx2) + 0.5 * (2 * fx5), 1e-12);
    // Both nodes lie at x = 1 like the report location, so dx is 0 and Fz adds nothing to My; the
    // four corner moments of -0.25 leave -1.
    EXPECT_NEAR(r.totals[4], 4 * -0.25, 1e-12);
    // With dx = 0 only the Fx part remains: 0.5 * 31 - 0.5 * 35 = -2.
    EXPECT_NEAR(r.totals[5], -(-0.5) * fx2 - 0.5 * fx5, 1e-12);

    // Shells selected, none of their corners: all zero.
    d.m_Nodes[1].status = d.m_Nodes[4].status = 0;
    // Node 7 belongs to no shell. A selection that meets no corner is still a finished
    // calculation, not a refusal, and the zeros are exact because nothing is added to them.
    d.m_Nodes.push_back(node(7, 5, 5));
    d.m_Nodes.back().status = 1;
    ASSERT_EQ(CalcShell4GroupResultant(d, r), kyShellGroupStatus::Done);
    for (double t : r.totals)
        EXPECT_EQ(t, 0.0);
    m_Host.messages.clear();
    d.OnCmdMsg(kvsCmd::ID_shellgroupresultant);
    ASSERT_EQ(messages().size(), 1u);
    // The location is the mean of the selected nodes, here node 7 alone, even though no force was
    // found there.
    EXPECT_EQ(messages()[0], "Fx = 0, Fy = 0, Fz = 0, Mx = 0, My = 0, Mz = 0, report location (5, 5, 0)");
}

TEST_F(ResultCommands, CalculatedMassesConvertAsAnEditOfTheInput)
{
    CMainDoc& d = *m_Doc;
    kyMat mat(1);
    // Zero density here and a zero self weight factor below leave the nodal load as the only
    // source of mass, so the expected value can be read off directly.
    mat.Density = 0.0;
    d.m_Materials = {mat};
    d.m_Sections = {FrameSection(1, 10.0, 8.0, 100.0, 200.0)};
    d.m_Nodes = {node(1, 0, 0), node(2, 0, 100)};
    d.m_Members = {member(1, 1, 2)};
    d.m_Supports = {support(1, "111111")};
    // The load points down along Y, the gravity axis set below, and its size is chosen so that the
    // mass comes out as 1.
    d.m_CaseLoads[0].ndLoads = {nodal(2, 1, -386.09)};
    d.m_nGravityAxis = 1;
    d.m_bLoadsToMasses = 1;
    d.m_nSelfWeightCase = 0;
    d.m_dSelfWeightFactor = 0.0;
    d.m_nFrequencyComb = 0;
    d.m_EigenResults.resize(1); // a frequency result the conversion makes stale

    // Cancel still leaves the masses calculated from the loads in m_LoadMasses, since they are
    // what the dialog shows, but the input masses stay empty.
    m_Frame.massesAnswer = kyIDCANCEL;
    d.OnCmdMsg(kvsCmd::ID_calcmassdata);
    EXPECT_EQ(m_Frame.massesShown, 1);
    ASSERT_FALSE(d.m_LoadMasses.empty());
    EXPECT_TRUE(d.m_Masses.empty());

    m_Frame.massesAnswer = kyIDOK;
    d.OnCmdMsg(kvsCmd::ID_calcmassdata);
    // The count is taken from the calculated masses and not written as a number, so the test does
    // not fix how many directions a load's mass is given in.
    const std::size_t once = d.m_LoadMasses.size();
    ASSERT_EQ(d.m_Masses.size(), once);
    for (const kyNdLoad& m : d.m_Masses) {
        EXPECT_EQ(m.number, 2);
        EXPECT_NEAR(m.value, 1.0, 1e-9);
    }
    // The conversion switches the flag off, so that the loads are not turned into masses again on
    // top of those now in the input. As an edit it can be undone, marks the model modified and
    // drops the frequency result that no longer fits.
    EXPECT_EQ(d.m_bLoadsToMasses, 0);
    EXPECT_TRUE(d.IsModified());
    EXPECT_TRUE(d.CanUndo());
    EXPECT_TRUE(d.m_EigenResults.empty());
    // Converted again from the loads: the masses twice.
    d.m_bLoadsToMasses = 1;
    // The flag had to be set again for the loads to be converted. A second conversion appends to
    // the input masses and does not replace them, hence twice the count.
    d.OnCmdMsg(kvsCmd::ID_calcmassdata);
    EXPECT_EQ(d.m_Masses.size(), 2 * once);
}

// A column of height L along Y with its weight W at the top and a flat spectrum of Sa along X: the base shear
// is Sa W.
TEST_F(ResultCommands, BaseShearsAfterTheSpectrumRunAndTheirRefusal)
{
    // The expected shear is 0.5 * 5000 = 2500, and the relative tolerance of 1e-4 below allows
    // 0.25 either way.
    const double L = 144.0, W = 5000.0, Sa = 0.5;
    CMainDoc& d = *m_Doc;
    kyMat mat(1);
    mat.Density = 0.0;
    d.m_Materials = {mat};
    d.m_Sections = {FrameSection(1, 10.0, 8.0, 100.0, 200.0)};
    d.m_Nodes = {node(1, 0, 0), node(2, 0, L)};
    d.m_Members = {member(1, 1, 2)};
    d.m_Supports = {support(1, "111111"), support(2, "002220")};
    d.m_CaseLoads[0].ndLoads = {nodal(2, 1, -W)};
    d.m_nGravityAxis = 1;
    d.m_nSelfWeightCase = 0;
    d.m_dSelfWeightFactor = 0.0;
    d.m_nFrequencyComb = 0;
    d.m_bLoadsToMasses = 1;
    d.m_nModes = 1;
    // Two points with the same ordinate make the spectrum constant from 0 to 10, so the result
    // does not hang on the exact period of the column as long as it lies in that range.
    const kySpectrum flat{"Flat", 0, {{0.0, Sa}, {10.0, Sa}}};
    d.m_Spectra = {flat, flat, flat};
    // Only the first direction takes part, so the shear to check is the X one; the other two
    // spectra are there with a factor of 0.
    d.m_dDirectionFactor = {1.0, 0.0, 0.0};
    d.m_nModalCombination = 1;
    CResponseSpectrumManager& library = CResponseSpectrumManager::Instance();
    // Instance() gives one library shared by the whole program, so its content is copied first and
    // put back once the runs are done; otherwise later tests would find the flat spectrum in it.
    const CResponseSpectrumManager saved = library;
    library.SetSpectra({flat});
    ASSERT_EQ(library.SaveFile((m_Folder.path() / "spectra.dat").string()), 1);
    // The frequency run comes first because the spectrum run combines the modes it finds.
    d.RunFrequencyAnalysis({});
    d.RunResponseSpectrumAnalysis(false);
    library = saved;
    ASSERT_TRUE(d.ResponseSpectrumSolution());

    m_Host.messages.clear();
    d.OnCmdMsg(kvsCmd::ID_modalcombbaseshear);
    ASSERT_EQ(m_Host.messages.size(), 1u);
    // The expected text is built from the document's own values, so this checks the wording and
    // layout; the size of the shear is checked apart from it, without its sign.
    EXPECT_EQ(m_Host.messages[0].text, kyFormat("Base Shears - Response Spectrum Modal Combinations\nFx = %g lb\n"
                                                "Fy = %g lb\nFz = %g lb",
                                                d.m_SpectrumBaseShear.values[0], d.m_SpectrumBaseShear.values[1],
                                                d.m_SpectrumBaseShear.values[2]));
    EXPECT_NEAR(std::fabs(d.m_SpectrumBaseShear.values[0]), Sa * W, 1e-4 * Sa * W);
    EXPECT_EQ(m_Host.messages[0].icon, kyMB_ICONINFORMATION);
    // The same command that is refused without spectrum results opens its table now.
    d.OnCmdMsg(kvsCmd::ID_modalcombodisplacements);
    EXPECT_EQ(m_Frame.codes, std::vector<int>{41});

    // The constraint is added after the run and the spectrum results are still there, so the
    // refusal comes from the model's constraints and not from missing results.
    d.m_MultiDofConstraints = {kyMultiDofConstraint(1)};
    m_Host.messages.clear();
    d.OnCmdMsg(kvsCmd::ID_modalcombbaseshear);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Base shears are not computed in model that contains multi-DOF constraints."});
}
