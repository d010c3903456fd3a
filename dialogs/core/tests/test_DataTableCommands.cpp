// The document's table commands, through scripted tables: what each sends on OK and what it leaves alone.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyDataTableCommands.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/loads/kyLoadCombos.h"
#include "dialogs/core/tables/kyLoadTables.h"
#include "dialogs/core/tables/kyMaterialTables.h"
#include "dialogs/core/tables/kyNodeTable.h"
#include "dialogs/core/tables/kySectionTable.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

using namespace kvsCmd;

using RecordingFrame = kyFakeFrame;

// Opens the table, lets `edit` change it and presses OK (kyIDOK when accepted), or only opens it when
// `cancel` is set. Every table opened is kept so that tests can ask how it was handed over.
struct ScriptedTables : kyTableCommandHost {
    // Runs between Open and the closing button. Left empty, the table is accepted or cancelled
    // exactly as it opened.
    std::function<void(kyTableBinding&, kyScriptedDialogPort&)> edit;
    bool cancel = false;
    std::vector<std::string> notices;
    // Kept from one command to the next. A test that asks whether a control is enabled puts in a
    // new port first, so that it does not read the state left by an earlier table.
    kyScriptedDialogPort port;
    int shown = 0;
    // True only when the binding says it is read-only and its grid is locked as well, so a table
    // that sets just one of the two fails the test.
    bool readOnly = false;

    int ShowTable(kyTableBinding& t) override
    {
        ++shown;
        // Done before Open, so that the binding finds its grid controls on the port when it fills
        // them.
        port.AddGridControls();
        t.Open(port);
        readOnly = t.ReadOnly() && t.m_Grid.LockAll();
        if (edit)
            edit(t, port);
        // Checked after edit has run, so a cancelled table has pending changes for the command to
        // drop.
        if (cancel)
            return kyIDCANCEL;
        // An OK that the table refuses is returned as a cancel, so the command stores nothing and
        // sends no hint.
        return t.OK(port) ? kyIDOK : kyIDCANCEL;
    }
    void Message(const std::string& text) override { notices.push_back(text); }
};

// Fixture with a small model that has elements, a support and loads in two cases.
// RunDataTableCommand gets the document and the scripted tables; what the command did is read from
// the document, from the hints in frame and from the notices.
class DataTableCommands : public ::testing::Test {
protected:
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    RecordingFrame frame;
    // Declared after the frame it points to, so the document is destroyed first.
    std::unique_ptr<CMainDoc> doc;
    ScriptedTables tables;

    void SetUp() override
    {
        host.userData = folder.path() / "user";
        doc = std::make_unique<CMainDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        // Attached only after the new document is made, so that the hint list starts empty.
        doc->SetFrame(&frame);
        CMainDoc& d = *doc;
        for (int k = 0; k < 8; ++k) // the corners of a unit cube
            d.m_Nodes.push_back(node(k + 1, k % 2, k / 2 % 2, k / 4));
        d.m_Members = {member(1, 1, 2), member(2, 2, 4)};
        // Node 3 is at (0, 1) and node 4 at (1, 1), so 1, 2, 4, 3 goes round the square where 1,
        // 2, 3, 4 would cross it. The brick below uses the same order for both its faces.
        d.m_Shell4s = {shell4(1, 1, 2, 4, 3)};
        d.m_Bricks = {brick(1, {1, 2, 4, 3, 5, 6, 8, 7})};
        d.m_Supports = {support(1, "111111")};
        kyLoadCase dead(1), live(2);
        dead.label = "Dead";
        live.label = "Live";
        d.m_LoadCases = {dead, live};
        // Must follow the cases and precede the loads: the next lines index one load record for
        // each case.
        d.OnAddMoreLoadCase();
        d.m_CaseLoads[0].ndLoads = {nodal(2, 1, -10.0)};
        d.m_CaseLoads[1].ndLoads = {nodal(4, 0, 5.0)};
        // An index from 0, so the current case is Live, whose one load is on node 4.
        d.m_nCurrentLoadCase = 1;
        d.SetModifiedFlag(false);
    }
    void GiveResults()
    {
        // The least that counts as solved: one combination with one displacement, and one
        // frequency result.
        doc->m_CombResults.resize(1);
        doc->m_CombResults[0].displacements.emplace_back(1);
        doc->m_EigenResults.resize(1);
    }
    bool HasStaticResults() const
    {
        // An entry without displacements is not a solution. After the combinations are edited the
        // list has one entry for each of them, though nothing has been solved.
        return !doc->m_CombResults.empty() && !doc->m_CombResults[0].displacements.empty();
    }
    std::string ModelText()
    {
        // Comparing the whole written model also catches a change in records that the table under
        // test does not show.
        std::ostringstream os;
        doc->WriteModelFile(os);
        return os.str();
    }
};

} // namespace

TEST_F(DataTableCommands, EachCommandSendsItsMaskOnOK)
{
    // What the command makes stale: both kinds of result, only the frequency results, or neither.
    // The masses are the middle case: the static results stay and the frequency results go.
    enum Clears { All, Frequency, None };
    struct Case {
        int id;
        int mask;
        Clears clears;
        // False for the comments alone: they are stored without an undo step.
        bool checkpoint;
    };
    const Case cases[] = {
        {ID_nodedata, -1, All, true},           {ID_memberdata, 0x4434C2, All, true},
        {ID_shelldata, 0x4250C, All, true},     {ID_brickdata, 0x40410, All, true},
        {ID_supportdata, 0x800, All, true},     {ID_nodalspringdata, 0x2000, All, true},
        {ID_linespringdata, 0x2000, All, true}, {ID_surfacespringdata, 0x2000, All, true},
        {ID_cspringdata, 0x2000, All, true},    {ID_releasedata, 0x1000, All, true},
        {ID_diaphragmdata, 0x4000, All, true},  {ID_multidofdata, 0x8000, All, true},
        {ID_driftnodesdata, 0x1, None, true},   {ID_material, 0x4001E, All, true},
        {ID_section, 0x40002, All, true},       {ID_thickness, 0x4000C, All, true},
        {ID_nodalloaddata, 0x20, All, true},    {ID_pointloaddata, 0x40, All, true},
        {ID_lineloaddata, 0x80, All, true},     {ID_surfaceloaddata, 0x100, All, true},
        {ID_arealoaddata, 0x200, All, true},    {ID_mthermaldata, 0x400, All, true},
        {ID_sthermaldata, 0x400, All, true},    {ID_bthermaldata, 0x400, All, true},
        {ID_massdata, 0x20, Frequency, true},   {ID_levels, -1, None, true},
        {ID_commentdata, 0x40000, None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Without results the mask itself goes to the views.
        frame.hints.clear();
        // The last round left the flag set, and the check below has to show that this command set
        // it. OK on an unedited table counts as a change too.
        doc->SetModifiedFlag(false);
        ASSERT_TRUE(RunDataTableCommand(*doc, c.id, tables)) << tables.port.LastMessage();
        ASSERT_EQ(frame.hints.size(), 1u) << tables.port.LastMessage();
        EXPECT_EQ(frame.hints[0], c.mask);
        EXPECT_TRUE(doc->IsModified());

        // With results: the general notification clears them all and redraws everything.
        GiveResults();
        frame.hints.clear();
        // Read after the first run, which may have added an undo step of its own, so that only the
        // second run is counted.
        const std::size_t undo = doc->UndoCount();
        RunDataTableCommand(*doc, c.id, tables);
        EXPECT_EQ(HasStaticResults(), c.clears != All);
        // Only commands that clear nothing keep the frequency results, so All and Frequency both
        // fail this condition.
        EXPECT_EQ(doc->EigenSolution(), c.clears == None);
        // Once results are dropped everything drawn from them is out of date, so -1 replaces the
        // mask. A command that clears nothing still sends its mask.
        EXPECT_EQ(frame.hints.at(0), c.clears == None ? c.mask : -1);
        EXPECT_EQ(doc->UndoCount(), undo + (c.checkpoint ? 1 : 0));
        // Two of the three kinds leave results behind, and the next round has to begin without
        // them.
        doc->ClearResult();
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DataTableCommands, CancelChangesNothingAndSendsNothing)
{
    const std::string before = ModelText();
    tables.cancel = true;
    tables.edit = [](kyTableBinding& t, kyScriptedDialogPort& port) {
        // Two case switches with an edit between them, then Cancel.
        if (auto* loads = dynamic_cast<kyNodalLoadTable*>(&t)) {
            loads->m_Grid.SetText(1, 3, "123");
            // The switch has to put the 123 away in the table's own copy of the loads. Written to
            // the document, it would survive the Cancel and show up in the model text.
            EXPECT_EQ(loads->SelectCase(port, 0), 0);
            loads->m_Grid.SetText(1, 3, "456");
            EXPECT_EQ(loads->SelectCase(port, 1), 1);
        } else if (t.m_Grid.Rows() > 0 && t.m_Grid.Cols() > 1) {
            t.m_Grid.SetText(1, 2, "7");
        }
    };
    for (int id : {ID_nodedata, ID_memberdata, ID_nodalloaddata, ID_pointloaddata, ID_massdata, ID_material,
                   ID_commentdata, ID_arealoaddata}) {
        SCOPED_TRACE(id);
        RunDataTableCommand(*doc, id, tables);
        EXPECT_TRUE(frame.hints.empty());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(ModelText(), before);
    }
    EXPECT_EQ(doc->m_nCurrentLoadCase, 1);
}

TEST_F(DataTableCommands, LoadTablesOpenOnTheCurrentCaseAndStoreTheLastOne)
{
    // Not a valid case index, so a table that never opened cannot pass for one.
    int opened = -1;
    tables.edit = [&](kyTableBinding& t, kyScriptedDialogPort& port) {
        // A cast to a reference throws if the command opens some other table, where a null pointer
        // would have to be tested.
        auto& loads = dynamic_cast<kyNodalLoadTable&>(t);
        opened = loads.m_nLoadCase;
        EXPECT_EQ(loads.m_Grid.Text(1, 1), "4");
        // OK is pressed with case 0 on show, so the document should take 0 as its current case in
        // place of 1.
        loads.SelectCase(port, 0);
    };
    RunDataTableCommand(*doc, ID_nodalloaddata, tables);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(doc->m_nCurrentLoadCase, 0);

    // A stale index from elsewhere opens the first case rather than reading past the cases.
    doc->m_nCurrentLoadCase = 9;
    tables.edit = [&](kyTableBinding& t, kyScriptedDialogPort&) {
        opened = dynamic_cast<kyNodalLoadTable&>(t).m_nLoadCase;
    };
    RunDataTableCommand(*doc, ID_nodalloaddata, tables);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(doc->m_nCurrentLoadCase, 0);
}

TEST_F(DataTableCommands, LockedOrSelectedOnlyModelOpensEveryTableReadOnly)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // One condition at a time: pass 0 is locked and shows everything, pass 1 is unlocked and
        // shows the selection only.
        doc->m_bLocked = mode == 0;
        doc->m_bShowSelected = mode == 1;
        for (int id : {ID_nodedata, ID_memberdata, ID_shelldata, ID_brickdata, ID_supportdata, ID_nodalspringdata,
                       ID_linespringdata, ID_surfacespringdata, ID_cspringdata, ID_releasedata, ID_nodalloaddata,
                       ID_pointloaddata, ID_lineloaddata, ID_surfaceloaddata, ID_mthermaldata, ID_sthermaldata,
                       ID_bthermaldata, ID_massdata, ID_driftnodesdata}) {
            SCOPED_TRACE(id);
            frame.hints.clear();
            // A new port, so that a disabled OK button cannot be left over from the table before.
            tables.port = kyScriptedDialogPort();
            RunDataTableCommand(*doc, id, tables);
            EXPECT_TRUE(tables.readOnly);
            EXPECT_FALSE(tables.port.IsEnabled(kyIDC_OK));
            EXPECT_TRUE(frame.hints.empty()); // OK is refused
        }
        // The property, level and case tables follow the lock only; areas, diaphragms and constraints list
        // every record whatever the selection.
        for (int id : {ID_material, ID_section, ID_thickness, ID_levels, ID_loadcase, ID_arealoaddata, ID_diaphragmdata,
                       ID_multidofdata}) {
            SCOPED_TRACE(id);
            tables.port = kyScriptedDialogPort();
            RunDataTableCommand(*doc, id, tables);
            // In pass 1 these tables stay editable, because their rows do not depend on the
            // selection.
            EXPECT_EQ(tables.readOnly, mode == 0);
        }
    }
}

TEST_F(DataTableCommands, DeletingTheLastMaterialMovesItsElementsToTheFirst)
{
    doc->m_Materials.resize(3);
    for (int i = 0; i < 3; ++i) {
        doc->m_Materials[i].number = i + 1;
        doc->m_Materials[i].label = "M" + std::to_string(i + 1);
    }
    // Material 3 is used by members, shells and bricks, so each kind of element has to be
    // reassigned. Member 2 has material 2, which remains, and must keep it.
    doc->m_Members[0].mat = 3;
    doc->m_Members[1].mat = 2;
    doc->m_Shell4s[0].mat = 3;
    doc->m_Bricks[0].mat = 3;
    doc->m_Shell3s = {shell3(1, 1, 2, 3)};
    doc->m_Shell3s[0].mat = 0; // not positive: also to the first
    // The index of material 3, the row that is about to go.
    doc->m_nCurrentMaterial = 2;
    // Two rows for three materials: the last one is deleted.
    tables.edit = [](kyTableBinding& t, kyScriptedDialogPort&) { t.m_Grid.SetRowCount(2); };
    ASSERT_TRUE(RunDataTableCommand(*doc, ID_material, tables));
    ASSERT_EQ(doc->m_Materials.size(), 2u);
    // One notice for the whole command, however many elements were moved.
    ASSERT_EQ(tables.notices.size(), 1u);
    EXPECT_EQ(tables.notices[0],
              "Some materials have been deleted.\nInvalid materials in elements are assigned to defaults.");
    EXPECT_EQ(doc->m_Members[0].mat, 1);
    EXPECT_EQ(doc->m_Members[1].mat, 2);
    EXPECT_EQ(doc->m_Shell4s[0].mat, 1);
    EXPECT_EQ(doc->m_Bricks[0].mat, 1);
    EXPECT_EQ(doc->m_Shell3s[0].mat, 1);
    EXPECT_EQ(doc->m_nCurrentMaterial, 0); // the active row was past the new end
    EXPECT_EQ(frame.hints.back(), 0x4001E);
}

TEST_F(DataTableCommands, AssignActiveMaterialToSelectedElements)
{
    doc->m_Materials.resize(2);
    for (int i = 0; i < 2; ++i) {
        doc->m_Materials[i].number = i + 1;
        doc->m_Materials[i].label = "M" + std::to_string(i + 1);
    }
    // Member 2 and the brick are selected and member 1 is not, so both sides of the assignment are
    // checked.
    doc->m_Members[1].status = 1;
    doc->m_Bricks[0].status = 1;
    tables.edit = [](kyTableBinding& t, kyScriptedDialogPort&) {
        auto& m = dynamic_cast<kyMaterialTable&>(t);
        m.m_bAssign = 1;
        // Grid rows count from 1 and the current material from 0: row 2 is material 2 and gives
        // index 1 below.
        m.m_Grid.SetActiveCell(2, 3);
    };
    ASSERT_TRUE(RunDataTableCommand(*doc, ID_material, tables));
    EXPECT_EQ(doc->m_Members[0].mat, 1);
    EXPECT_EQ(doc->m_Members[1].mat, 2);
    // The assignment uses up the selection, so pressing OK again would not assign to the same
    // elements.
    EXPECT_EQ(doc->m_Members[1].status & 1, 0);
    EXPECT_EQ(doc->m_Bricks[0].mat, 2);
    EXPECT_EQ(doc->m_nCurrentMaterial, 1);
}

TEST_F(DataTableCommands, AreaLoadConversionAsksTheModelForEveryCase)
{
    // A square of four members around nodes 1, 2, 4, 3 and a pressure on it in both cases, in one consistent
    // system of units.
    doc->m_Unit = kyUnit();
    doc->m_Members = {member(1, 1, 2), member(2, 2, 4), member(3, 4, 3), member(4, 3, 1)};
    kyAreaload a(-1);
    // Corners in order round the square, matching the ring of members 1-2, 2-4, 4-3 and 3-1.
    a.node1 = 1, a.node2 = 2, a.node3 = 4, a.node4 = 3;
    a.coordinate_type = 1, a.direction = 2, a.value = -1.0;
    // The same load goes in both cases, so converting only the case on show would leave the other
    // one's area load in place.
    doc->m_CaseLoads[0].areaLoads = {a};
    doc->m_CaseLoads[1].areaLoads = {a};
    tables.edit = [](kyTableBinding&, kyScriptedDialogPort&) {};
    struct Host : ScriptedTables {
        int ShowTable(kyTableBinding& t) override
        {
            t.Open(port);
            // The conversion takes the place of OK, and its success is what tells the command to
            // store the result.
            return dynamic_cast<kyAreaLoadTable&>(t).ConvertAllCases(port) ? kyIDOK : kyIDCANCEL;
        }
    } convert;
    ASSERT_TRUE(RunDataTableCommand(*doc, ID_arealoaddata, convert));
    // The area load mask 0x200 and the line load mask 0x80 together, as the conversion changes
    // both lists.
    EXPECT_EQ(frame.hints.back(), 0x280);
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(doc->m_CaseLoads[c].areaLoads.empty());
        // Mean value times loaded length, summed over the four members. The pressure of -1 on an
        // area of 1 has to come to -1, however it is shared among them.
        double total = 0.0;
        for (const kyLnLoad& l : doc->m_CaseLoads[c].lnLoads)
            total += 0.5 * (l.value1 + l.value2) * (l.distance2 - l.distance1); // each member is 1 long
        EXPECT_NEAR(total, -1.0, 1e-9); // the whole pressure on the unit square reaches the members
    }
}

// The loads follow the row of their case: a case renamed in letter case or to another word keeps them.
TEST_F(DataTableCommands, RenamedLoadCaseKeepsItsLoads)
{
    for (const char* label : {"DEAD", "G"}) {
        SCOPED_TRACE(label);
        // Put back in each round, as the round before has renamed the case and its combination
        // item.
        doc->m_LoadCases[0].label = "Dead";
        doc->m_CaseLoads[0].ndLoads = {nodal(2, 1, -10.0)};
        doc->m_LoadCombs = {kyLoadComb("C1")};
        // The item refers to its case by label, so a rename that did not reach it would leave it
        // pointing to no case.
        doc->m_LoadCombs[0].items = {kyLoadCombItem("Dead", 1.4)};
        frame.hints.clear();
        tables.edit = [label](kyTableBinding& t, kyScriptedDialogPort&) { t.m_Grid.SetText(1, 2, label); };
        ASSERT_TRUE(RunDataTableCommand(*doc, ID_loadcase, tables));
        ASSERT_EQ(doc->m_LoadCases.size(), 2u);
        EXPECT_EQ(doc->m_LoadCases[0].label, label);
        ASSERT_EQ(doc->m_CaseLoads.size(), 2u);
        ASSERT_EQ(doc->m_CaseLoads[0].ndLoads.size(), 1u);
        EXPECT_EQ(doc->m_CaseLoads[0].ndLoads[0].value, -10.0);
        EXPECT_EQ(doc->m_CaseLoads[1].ndLoads[0].number, 4);                     // Live untouched
        EXPECT_TRUE(EqualNoCase(doc->m_LoadCombs[0].items[0].caseLabel, label)); // the items follow
        // The masks of the load tables added up: 0x20 + 0x40 + 0x80 + 0x100 + 0x200 + 0x400 =
        // 0x7E0.
        EXPECT_EQ(frame.hints, std::vector<int>{0x7E0});
    }
}

// A case added in the table gets an empty load record, a colour and a place in the view's case flags.
TEST_F(DataTableCommands, NewLoadCaseGetsItsPerCaseEntries)
{
    tables.edit = [](kyTableBinding& t, kyScriptedDialogPort& port) {
        t.m_nNewRows = 1;
        // In a lambda this assertion returns from the lambda only; the size checks after the
        // command then catch the missing row.
        ASSERT_TRUE(t.NewRows(port));
        // Rows count from 1 and two cases exist, so the new one is row 3.
        t.m_Grid.SetText(3, 2, "Wind");
        t.m_Grid.SetChoiceIndex(3, 3, 4);
    };
    ASSERT_TRUE(RunDataTableCommand(*doc, ID_loadcase, tables));
    ASSERT_EQ(doc->m_LoadCases.size(), 3u);
    ASSERT_EQ(doc->m_CaseLoads.size(), 3u);
    EXPECT_TRUE(doc->m_CaseLoads[2].ndLoads.empty());
    EXPECT_EQ(doc->m_LoadCaseColors.size(), 3u);
    EXPECT_EQ(doc->m_ViewSetting.m_vLoadCaseShown.size(), 3u);
    // The entries already there keep their loads when the list grows.
    EXPECT_EQ(doc->m_CaseLoads[1].ndLoads.size(), 1u);
}

TEST_F(DataTableCommands, LoadCombinationsCancelledAfterEditsAreAsBefore)
{
    doc->m_LoadCombs = {kyLoadComb("C1")};
    struct Host : ScriptedTables {
        int answer = kyIDCANCEL;
        // The host gets the list by reference and changes it before it answers, so on Cancel the
        // command itself has to bring back the earlier list.
        int ShowLoadCombinations(std::vector<kyLoadComb>& combs, const std::vector<kyLoadCase>& cases, kyColor) override
        {
            kyLoadComboList list;
            list.m_pLoadCases = &cases;
            list.m_pLoadCombs = &combs;
            list.UnitCases(); // edits the model's list in place
            return answer;
        }
    } combos;
    ASSERT_TRUE(RunDataTableCommand(*doc, ID_loadcomb, combos));
    ASSERT_EQ(doc->m_LoadCombs.size(), 1u);
    EXPECT_EQ(doc->m_LoadCombs[0].label, "C1");
    EXPECT_TRUE(frame.hints.empty());

    combos.answer = kyIDOK;
    ASSERT_TRUE(RunDataTableCommand(*doc, ID_loadcomb, combos));
    // C1 and one unit combination for each of the two cases, 1 + 2 = 3, with one result entry for
    // each.
    EXPECT_EQ(doc->m_LoadCombs.size(), 3u);
    EXPECT_EQ(doc->m_CombResults.size(), 3u);
    EXPECT_EQ(frame.hints, std::vector<int>{0x3F80000});
}

// An AISC table imported in the sections dialog changes the sections' data even when the dialog is cancelled.
TEST_F(DataTableCommands, SectionsCancelledAfterAnImportStillClearTheResults)
{
    GiveResults();
    tables.cancel = true;
    tables.edit = [](kyTableBinding& t, kyScriptedDialogPort&) {
        dynamic_cast<kySectionTable&>(t).m_bTablesChanged = 1;
    };
    ASSERT_TRUE(RunDataTableCommand(*doc, ID_section, tables));
    // The results go in spite of the Cancel, because the section data they were computed from has
    // changed.
    EXPECT_FALSE(HasStaticResults());
    EXPECT_EQ(frame.hints, std::vector<int>{-1}); // results were shown: every layer

    // Given again, as the first run cleared them. Without the flag, the same Cancel has to leave
    // them alone and send no hint.
    GiveResults();
    frame.hints.clear();
    tables.edit = nullptr;
    RunDataTableCommand(*doc, ID_section, tables);
    EXPECT_TRUE(HasStaticResults());
    EXPECT_TRUE(frame.hints.empty());
}
