// The concrete design input commands through scripted dialogs: what each writes into the model, which results
// it clears and which layers it redraws.
#include <gtest/gtest.h>

#include <functional>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyConcreteCommands.h"
#include "dialogs/core/forms/kyConcreteForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kyConcreteCriteriaTables.h"
#include "dialogs/core/tables/kyConcreteInputTables.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

using namespace kvsCmd;

using RecordingFrame = kyFakeFrame;

// Opens the dialog, lets the script change it and presses OK: kyIDOK when it was accepted.
struct ScriptedConcrete : kyConcreteCommandHost {
    // Runs between Open and OK. Left empty, the dialog is accepted just as it opened, which is how
    // a test runs a command without editing anything.
    std::function<void(kyTableBinding&, kyScriptedDialogPort&)> editTable;
    std::function<void(kyFormModel&, kyFormTexts&)> editForm;
    // Holds what the command itself says through Message. Refusals made by a table or form go to
    // the port instead, so a test must look in the right one of the two. Neither is emptied
    // between runs.
    std::vector<std::string> notices;
    kyScriptedDialogPort port;
    // Counts tables and forms together, so a test can tell a command that refused before opening
    // its dialog from one whose dialog was cancelled.
    int shown = 0;

    int ShowTable(kyTableBinding& t) override
    {
        ++shown;
        port.AddGridControls();
        t.Open(port);
        if (editTable)
            editTable(t, port);
        // A refused OK is reported to the command as Cancel, so the dialog ends here instead of
        // staying open for a correction, and the command must then leave the model alone.
        return t.OK(port) ? kyIDOK : kyIDCANCEL;
    }
    int ShowForm(kyFormModel& f) override
    {
        ++shown;
        f.Init(port);
        // Taken after Init and handed to the script as a copy. The form sees the edits when Apply
        // reads the texts back.
        kyFormTexts texts = f.Texts();
        if (editForm)
            editForm(f, texts);
        return f.Apply(texts, port) ? kyIDOK : kyIDCANCEL;
    }
    void Message(const std::string& text) override { notices.push_back(text); }
};

// Gives each test a fresh document holding one square of four members and one plate, three
// criteria of each kind, one bar database and one load combination. Member order matters: the
// document is declared after the host, folder and frame it uses, so it is destroyed before them.
class ConcreteCommands : public ::testing::Test {
protected:
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    RecordingFrame frame;
    std::unique_ptr<CMainDoc> doc;
    ScriptedConcrete dialogs;

    void SetUp() override
    {
        // Must be set before the document is created, so that any user files go into the test's
        // own folder.
        host.userData = folder.path() / "user";
        doc = std::make_unique<CMainDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetFrame(&frame);
        CMainDoc& d = *doc;
        // Node k + 1 sits at (k % 2, k / 2): 1 at (0,0), 2 at (1,0), 3 at (0,1) and 4 at (1,1).
        // Going round the square therefore means 1, 2, 4, 3, the order the members and the shell
        // use.
        for (int k = 0; k < 4; ++k)
            d.m_Nodes.push_back(node(k + 1, k % 2, k / 2, 0));
        d.m_Members = {member(1, 1, 2), member(2, 2, 4), member(3, 4, 3), member(4, 3, 1)};
        d.m_Members[0].rcClass = "B";
        d.m_Shell4s = {shell4(1, 1, 2, 4, 3)};
        kyBarDatabase bars;
        bars.name = "ASTM";
        // Nine bars, numbered 3 to 11, with diameters rising by an eighth from 0.375 to 1.375.
        for (int k = 0; k < 9; ++k)
            bars.bars.emplace_back(3 + k, 0.375 + 0.125 * k, 0.11 * (k + 1));
        d.m_BarDatabases = {bars};
        // A zero-based position in m_BarDatabases. With one database, 0 is the sole valid value.
        d.m_nBarDatabase = 0;
        // Emptied first so that the criteria are exactly 1 to 3 of each kind, whatever the new
        // document came with. The tests rely on 4 and 9 not existing.
        d.m_BmRcCrits.clear(), d.m_ColRcCrits.clear(), d.m_PlateRcCrits.clear();
        for (int k = 1; k <= 3; ++k) {
            d.m_BmRcCrits.push_back(kyBmRcCrit(k));
            d.m_ColRcCrits.push_back(kyColRcCrit(k));
            d.m_PlateRcCrits.push_back(kyPlateRcCrit(k));
        }
        kyLoadComb comb;
        comb.label = "Strength";
        d.m_LoadCombs = {comb};
        d.m_nSustainedComb = 0;
        // Cleared last, so that a later IsModified tells of the command under test and not of this
        // preparation.
        d.SetModifiedFlag(false);
    }
    // Makes the smallest model that counts as having results: one combination with one
    // displacement for the analysis, and one beam result for the concrete design. The two are
    // checked separately, because a command may drop the design and keep the analysis.
    void GiveResults()
    {
        doc->m_CombResults.resize(1);
        doc->m_CombResults[0].displacements.emplace_back(1);
        doc->m_BmRcResults.resize(1);
    }
    // Accepts either way of clearing: the combinations themselves gone, or still there with their
    // displacements emptied.
    bool HasStaticResults() const
    {
        return !doc->m_CombResults.empty() && !doc->m_CombResults[0].displacements.empty();
    }
    // The command returns true even when its dialog was refused, so this assertion says nothing
    // about acceptance; tests look at messages, hints or the model for that. Being in a helper, a
    // failure leaves Run but not the calling test.
    void Run(int id) { ASSERT_TRUE(RunConcreteCommand(*doc, id, dialogs)); }
    // Takes member numbers, which start at 1, and sets bit 0 of the status, the selection flag.
    // Members selected earlier stay selected.
    void Select(std::initializer_list<int> members)
    {
        for (int n : members)
            doc->m_Members[static_cast<std::size_t>(n - 1)].status |= 1;
    }
};

} // namespace

TEST_F(ConcreteCommands, EachCommandRedrawsItsLayersAndClearsOnlyWhatItInvalidates)
{
    struct Case {
        int id;
        // The layer mask expected while there are no results; -1 asks for everything to be
        // redrawn.
        int hint;
        // True for the cracking command alone. The other commands drop the concrete design results
        // and leave the displacements in place.
        bool clearsAnalysis;
    };
    const Case cases[] = {
        {ID_rcmaterial, 0x24435CE, false}, {ID_rcmodel, 0x3F80000, false},      {ID_rcbeam, 0x2040002, false},
        {ID_rccolumn, 0x2040002, false},   {ID_rcplate, 0x204000C, false},      {ID_rcexclude, 0x204001E, false},
        {ID_crackingfactor, -1, true},     {ID_rcmemberdata, 0x24434C2, false}, {ID_rcplatedata, 0x204250C, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        frame.hints.clear();
        // No script is set, so OK is pressed on unchanged values. That still counts as a change:
        // the model is marked modified and, in the second pass, the design results go.
        Run(c.id);
        ASSERT_EQ(frame.hints, std::vector<int>{c.hint}) << "no results: the command's own layers";
        EXPECT_TRUE(doc->IsModified());
        doc->SetModifiedFlag(false);

        GiveResults();
        frame.hints.clear();
        Run(c.id);
        EXPECT_EQ(frame.hints, std::vector<int>{-1}) << "shown results are redrawn everywhere";
        EXPECT_TRUE(doc->m_BmRcResults.empty());
        EXPECT_EQ(HasStaticResults(), !c.clearsAnalysis);
        // Drops the analysis that most cases keep. Otherwise the next case would start with
        // results and its first pass would see -1 instead of its own mask.
        doc->ClearResult();
    }
}

// Edits one column of member 1 per case. The table command must compare old and new values,
// because a new cracking factor invalidates the analysis while criteria, class and exclusion
// concern the design alone.
TEST_F(ConcreteCommands, MemberInputKeepsTheAnalysisUnlessACrackingFactorChanges)
{
    struct Case {
        const char* name;
        int col;
        const char* text;
        bool keepsAnalysis;
    };
    const Case cases[] = {
        {"criteria only", 3, "2", true},
        {"class only", 2, "Column", true},
        {"exclusion only", 5, "Excluded", true},
        {"cracking", 4, "0.35", false},
    };
    // The document is not rebuilt between cases, so the edits pile up on member 1. That is why all
    // four new values can be checked together after the loop, with "Column" stored as "C" and
    // "Excluded" as 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiveResults();
        dialogs.editTable = [&](kyTableBinding& t, kyScriptedDialogPort&) { t.m_Grid.SetText(1, c.col, c.text); };
        Run(ID_rcmemberdata);
        EXPECT_EQ(HasStaticResults(), c.keepsAnalysis);
        EXPECT_TRUE(doc->m_BmRcResults.empty());
        doc->ClearResult();
    }
    EXPECT_DOUBLE_EQ(doc->m_Members[0].cracking, 0.35);
    EXPECT_EQ(doc->m_Members[0].rcCriteria, 2);
    EXPECT_EQ(doc->m_Members[0].rcClass, "C");
    EXPECT_EQ(doc->m_Members[0].rcExcluded, 1);
}

TEST_F(ConcreteCommands, MemberInputRefusesRowsThatNameNoCriteriaOrBadCracking)
{
    // Member 2 is designed as a column, so typing 4 in its row must be looked up among the column
    // criteria, where the numbers end at 3, and be refused although a beam criteria 4 exists.
    doc->m_BmRcCrits.push_back(kyBmRcCrit(4)); // only the beams have a criteria 4
    struct Case {
        const char* name;
        int col;
        const char* text;
        const char* refusal; // empty: accepted
    };
    // The cracking factor must be above 0 and at most 1: 1 itself passes, 0 and 1.01 do not. A
    // decimal comma is refused as text before any range check.
    const Case cases[] = {
        {"cracking 1", 4, "1", ""},
        {"cracking 0", 4, "0", "Invalid cracking coefficient for member 2"},
        {"cracking 1.01", 4, "1.01", "Invalid cracking coefficient for member 2"},
        {"cracking not a number", 4, "0,35",
         "Invalid input for Member 2, Cracking (1.0 for uncracked): \"0,35\" is not a number."},
        {"a beam number on a column", 3, "4", "Invalid RC design criteria for bm 2.\nerror finding colRcCrit 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied before each run, so that a refused row can be shown to have left the member as it
        // was.
        const std::vector<kyBm> before = doc->m_Members;
        dialogs.editTable = [&](kyTableBinding& t, kyScriptedDialogPort&) { t.m_Grid.SetText(2, c.col, c.text); };
        frame.hints.clear();
        Run(ID_rcmemberdata);
        if (*c.refusal) {
            EXPECT_EQ(dialogs.port.LastMessage(), c.refusal);
            // No hint means the command stopped at the refusal and did not go on to redraw.
            EXPECT_TRUE(frame.hints.empty());
            EXPECT_EQ(doc->m_Members[1].cracking, before[1].cracking);
            EXPECT_EQ(doc->m_Members[1].rcCriteria, before[1].rcCriteria);
        } else {
            // The count is enough here; which layers are redrawn is checked in the first test.
            EXPECT_EQ(frame.hints.size(), 1u);
        }
    }
}

TEST_F(ConcreteCommands, ApplyToSelectedRowsReachesTheSelectedAndTheActiveRowsOnly)
{
    doc->m_Members[1].rcClass = "b"; // shown as a beam, written back as "B"
    dialogs.editTable = [](kyTableBinding& b, kyScriptedDialogPort& port) {
        auto& t = dynamic_cast<kyRcMemberInputTable&>(b);
        EXPECT_EQ(t.m_Grid.Text(2, 2), "Beam");
        // With no selection yet, the active cell alone decides the target. Choice 2 is a
        // zero-based list position, so row 4 gets column criteria 3 and class "C".
        t.m_Grid.SetActiveCell(4, 3);
        t.m_nColumnChoice = 2;
        t.ApplyCriteria(port, true);
        // Takes the active cell away, so that the next call can reach rows through the selection
        // alone and row 4 keeps what it was just given.
        t.m_Grid.SetActiveCell(-1, -1);
        t.m_Grid.AddSelection({2, 3, 3, 3}); // row 3's class cell
        // Position 1 in the beam list is criteria 2, and passing false picks the beam list, so
        // member 3 ends as "B" with criteria 2.
        t.m_nBeamChoice = 1;
        t.ApplyCriteria(port, false);
        // -1 stands for nothing chosen in the list. The call must answer with a message and leave
        // the selected row at criteria 2.
        t.m_nBeamChoice = -1;
        t.ApplyCriteria(port, false);
        EXPECT_EQ(port.LastMessage(), "Please select a valid RC member design criteria first");
    };
    Run(ID_rcmemberdata);
    // Indexed from 0 while grid rows start at 1, so m[2] is row 3. Member 1 was in neither target
    // and keeps criteria 1.
    const auto& m = doc->m_Members;
    EXPECT_EQ(m[0].rcClass, "B");
    EXPECT_EQ(m[0].rcCriteria, 1);
    EXPECT_EQ(m[1].rcClass, "B");
    EXPECT_EQ(m[2].rcClass, "B");
    EXPECT_EQ(m[2].rcCriteria, 2);
    EXPECT_EQ(m[3].rcClass, "C");
    EXPECT_EQ(m[3].rcCriteria, 3);
}

TEST_F(ConcreteCommands, DeletedBeamCriteriaFallBackAndTheActiveRowIsAssigned)
{
    CMainDoc& d = *doc;
    d.m_Members[0].rcCriteria = 3;                               // a beam past the new table
    d.m_Members[1].rcClass = "C", d.m_Members[1].rcCriteria = 3; // a column keeps its own
    Select({3, 4});
    dialogs.editTable = [](kyTableBinding& t, kyScriptedDialogPort&) {
        // Blanking these four cells is enough for the row to count as empty, and an empty last row
        // deletes its criteria.
        for (int col : {2, 3, 5, 6})
            t.m_Grid.SetText(3, col, "");
        // The active row, not the selection in the grid, names the criteria that the selected
        // members 3 and 4 will receive: row 2, hence criteria 2.
        t.m_Grid.SetActiveCell(2, 2);
        dynamic_cast<kyConcreteCriteriaTable&>(t).m_bAssignToSelected = 1;
    };
    Run(ID_rcbeam);
    EXPECT_EQ(d.m_BmRcCrits.size(), 2u);
    EXPECT_EQ(dialogs.notices, std::vector<std::string>{"Some RC beam design criteria have been deleted.\nInvalid RC "
                                                        "design criteria in elements are assigned to defaults."});
    // Its criteria 3 no longer exists, so it falls back to 1.
    EXPECT_EQ(d.m_Members[0].rcCriteria, 1);
    // The same number 3 survives here because it refers to the column criteria, which this command
    // does not shorten.
    EXPECT_EQ(d.m_Members[1].rcCriteria, 3);
    for (int i : {2, 3}) {
        EXPECT_EQ(d.m_Members[i].rcClass, "B");
        EXPECT_EQ(d.m_Members[i].rcCriteria, 2);
        // Assigning uses up the selection: the flag is cleared on the members that took the
        // criteria.
        EXPECT_EQ(d.m_Members[i].status & 1, 0);
    }
    // Stored from 0, so row 2 becomes 1; reopening adds the one back and lands on row 2 again.
    EXPECT_EQ(d.m_nCurrentBmRcCrit, 1);

    dialogs.editTable = [](kyTableBinding& t, kyScriptedDialogPort&) {
        EXPECT_EQ(t.m_Grid.ActiveRow(), 2) << "the grid opens on the criteria last applied";
    };
    Run(ID_rcbeam);

    // One past the single database. The command checks this before building its table, so the
    // dialog count stays 0 and the message comes from the command.
    d.m_nBarDatabase = 1;
    dialogs.shown = 0;
    Run(ID_rccolumn);
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_EQ(dialogs.notices.back(), "Invalid Rebar Database");
}

TEST_F(ConcreteCommands, ModelOptionsKeepACodeTheListDoesNotChange)
{
    CMainDoc& d = *doc;
    d.m_nAciEdition = 0;
    d.m_dColumnMinRatio = 0.01, d.m_dColumnMaxRatio = 0.08;
    dialogs.editForm = [](kyFormModel&, kyFormTexts& texts) {
        // Ratios are stored as fractions and shown as percentages, so 0.01 reads "1" and 0.08
        // reads "8". An OK without edits must bring back the same fractions.
        EXPECT_EQ(texts[3189], "1");
        EXPECT_EQ(texts[3443], "8");
        EXPECT_EQ(texts[kyIDC_RC_CODE], "0") << "318-99 is listed first, and chosen";
    };
    Run(ID_rcmodel);
    EXPECT_EQ(d.m_nAciEdition, 0);
    EXPECT_DOUBLE_EQ(d.m_dColumnMinRatio, 0.01);
    EXPECT_DOUBLE_EQ(d.m_dColumnMaxRatio, 0.08);

    dialogs.editForm = [](kyFormModel&, kyFormTexts& texts) { texts[kyIDC_RC_CODE] = "3"; }; // 318-08 after 318-99
    Run(ID_rcmodel);
    EXPECT_EQ(d.m_nAciEdition, 3);
    dialogs.editForm = [](kyFormModel&, kyFormTexts& texts) {
        // The list now lacks its first entry, so a position is one less than the edition: edition
        // 3 shows at 2. OK must add the one back, or each visit would move the model to an older
        // code.
        EXPECT_EQ(texts[kyIDC_RC_CODE], "2") << "without 318-99 the list starts at 2002";
    };
    Run(ID_rcmodel);
    EXPECT_EQ(d.m_nAciEdition, 3);
}

TEST_F(ConcreteCommands, ExcludeAndCrackingReachTheSelectedElementsOfTheTickedKinds)
{
    CMainDoc& d = *doc;
    Select({2});
    d.m_Shell4s[0].status |= 1;
    // Leaves the other kinds as the dialog offers them, so the selected member is excluded and the
    // selected shell is passed over.
    dialogs.editForm = [](kyFormModel&, kyFormTexts& texts) { texts[kyIDC_RC_SHELLS] = "0"; };
    Run(ID_rcexclude);
    EXPECT_EQ(d.m_Members[1].rcExcluded, 1);
    EXPECT_EQ(d.m_Members[1].status & 1, 0);
    EXPECT_EQ(d.m_Shell4s[0].rcExcluded, 0);
    EXPECT_EQ(d.m_Shell4s[0].status & 1, 1) << "an unticked kind keeps its selection";

    // The shell is still selected from the first command, while member 2 lost its selection there.
    // The factor therefore reaches the shell and leaves the member at 1.0.
    dialogs.editForm = [](kyFormModel&, kyFormTexts& texts) { texts[kyIDC_RC_CRACKING] = "0.25"; };
    Run(ID_crackingfactor);
    EXPECT_DOUBLE_EQ(d.m_Shell4s[0].cracking, 0.25);
    EXPECT_DOUBLE_EQ(d.m_Members[1].cracking, 1.0);
}

TEST_F(ConcreteCommands, PlateInputRefusesAMissingCriteriaAndACrackingChangeClearsTheAnalysis)
{
    // Column 2 holds the plate criteria. The fixture has numbers 1 to 3, so 9 is refused and the
    // shell keeps 1.
    dialogs.editTable = [](kyTableBinding& t, kyScriptedDialogPort&) { t.m_Grid.SetText(1, 2, "9"); };
    Run(ID_rcplatedata);
    EXPECT_EQ(dialogs.port.LastMessage(), "Invalid RC design criteria for shell4 1.\nerror finding plateRcCrit 9");
    EXPECT_EQ(doc->m_Shell4s[0].rcCriteria, 1);

    GiveResults();
    // Cracking is column 3 in the plate table but column 4 in the member table.
    dialogs.editTable = [](kyTableBinding& t, kyScriptedDialogPort&) { t.m_Grid.SetText(1, 3, "0.25"); };
    Run(ID_rcplatedata);
    EXPECT_FALSE(HasStaticResults());
    EXPECT_DOUBLE_EQ(doc->m_Shell4s[0].cracking, 0.25);
}

TEST_F(ConcreteCommands, ALockedModelDisablesOnlyCrackingAndExclusion)
{
    AddConcreteCommands(doc->Commands(), [this] {
        // The command table takes ownership of a host from the factory, while the fixture's
        // dialogs must outlive the command to be examined. This small host is given away instead
        // and passes both kinds of dialog on.
        struct Forward : kyConcreteCommandHost {
            ScriptedConcrete* to;
            int ShowTable(kyTableBinding& t) override { return to->ShowTable(t); }
            int ShowForm(kyFormModel& f) override { return to->ShowForm(f); }
        };
        auto h = std::make_unique<Forward>();
        h->to = &dialogs;
        return h;
    });
    doc->m_bLocked = 1;
    for (int id : {ID_crackingfactor, ID_rcexclude})
        EXPECT_FALSE(doc->GetCommandUI(id).enabled) << id;
    for (int id : {ID_rcmaterial, ID_rcmodel, ID_rcbeam, ID_rccolumn, ID_rcplate, ID_rcmemberdata, ID_rcplatedata})
        EXPECT_TRUE(doc->GetCommandUI(id).enabled) << id;
    // They open read-only: nothing changes.
    dialogs.editTable = [](kyTableBinding& t, kyScriptedDialogPort&) { t.m_Grid.SetText(1, 3, "0.5"); };
    // Goes through the document's command routing, so the registered handler and its factory are
    // exercised, unlike Run, which calls the command function directly.
    EXPECT_TRUE(doc->OnCmdMsg(ID_rcmemberdata));
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_DOUBLE_EQ(doc->m_Members[0].cracking, 1.0);
    EXPECT_TRUE(frame.hints.empty());
}

TEST_F(ConcreteCommands, OnlySelectedShownListsThoseMembersReadOnly)
{
    doc->m_bShowSelected = 1;
    Select({3});
    dialogs.editTable = [](kyTableBinding& t, kyScriptedDialogPort& port) {
        // Grid rows follow the listed members, not their numbers: member 3 is in row 1 here, so a
        // row must be mapped back through the number in column 1.
        ASSERT_EQ(t.m_Grid.Rows(), 1);
        EXPECT_EQ(t.m_Grid.Text(1, 1), "3");
        EXPECT_FALSE(port.IsEnabled(kyIDC_OK));
        // The script can write into the grid even though OK is disabled, and the fake host still
        // presses OK. The table itself must refuse, or 0.5 would reach member 3.
        t.m_Grid.SetText(1, 4, "0.5");
    };
    Run(ID_rcmemberdata);
    EXPECT_DOUBLE_EQ(doc->m_Members[2].cracking, 1.0);
    EXPECT_TRUE(frame.hints.empty());
}
