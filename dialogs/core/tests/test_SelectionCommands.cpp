// The selection commands on a document: what they change, the hint and modified flag they send, Cancel,
// the named selections put back on Cancel, and the refusals of the edits still to come.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/commands/kyDeleteSelected.h"
#include "app/commands/kySelectionOps.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/tests/kyViewTesting.h"
#include "dialogs/core/commands/kyCommentCommand.h"
#include "dialogs/core/commands/kySelectionCommands.h"
#include "dialogs/core/forms/kyEditForms.h"
#include "dialogs/core/forms/kyNamedLists.h"
#include "dialogs/core/forms/kySelectionForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

using namespace kvsCmd;
using namespace kySelectHint;

using RecordingFrame = kyFakeFrame;

// Each dialog runs `fill` on its model and ends with `answer`.
struct ScriptedSelection : kySelectionCommandHost {
    // An empty function leaves that dialog's model as the command set it up, so a test scripts
    // only the dialogs it wants to change.
    std::function<void(kyFormModel&)> form;
    std::function<void(kySelectByPropertiesModel&)> properties;
    std::function<void(kyNamedSelectionModel&)> named;
    // Shared by all three dialogs and kept until a test changes it; a test that cancels one dialog
    // must set kyIDOK again before the next run that should go through.
    int answer = kyIDOK;
    std::vector<std::string> notices;
    int beeps = 0;

    int ShowForm(kyFormModel& f) override
    {
        if (form)
            form(f);
        return answer;
    }
    int ShowProperties(kySelectByPropertiesModel& m) override
    {
        // The list is built before the script runs, as it would be in a dialog on screen, so a
        // script that stores ticks or reads m_nLineCount works on a filled model.
        m.Lines();
        if (properties)
            properties(m);
        return answer;
    }
    int ShowNamedSelections(kyNamedSelectionModel& m) override
    {
        if (named)
            named(m);
        return answer;
    }
    void Message(const std::string& text) override { notices.push_back(text); }
    void Beep() override { ++beeps; }
};

// Declaration order matters here: scoped takes host by reference, and the document keeps a pointer
// to frame, so each is declared after what it refers to and is destroyed before it.
class SelectionCommands : public ::testing::Test {
protected:
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    RecordingFrame frame;
    std::unique_ptr<CMainDoc> doc;
    ScriptedSelection dialogs;

    void SetUp() override
    {
        // Set before the document is made, so that a lookup of the user data folder from then on
        // gets one inside the test folder.
        host.userData = folder.path() / "user";
        doc = std::make_unique<CMainDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetFrame(&frame);
        // Twelve nodes on the X axis with x equal to their number and y = z = 0. Both members
        // therefore run along X, which the orientation test relies on when it ticks Y and finds
        // none.
        for (int k = 1; k <= 12; ++k)
            doc->m_Nodes.push_back(node(k, k));
        doc->m_Members = {member(1, 1, 2), member(2, 2, 3)};
        // Cleared after the model is filled, so that a later IsModified() speaks for the command
        // under test alone.
        doc->SetModifiedFlag(false);
    }

    // RunSelectionCommand returns false for an id that it does not handle. The assertion leaves
    // only this helper, so the test goes on after the failure is recorded.
    void Run(int id) { ASSERT_TRUE(RunSelectionCommand(*doc, id, dialogs)); }
    std::vector<int> SelectedNodes() const
    {
        std::vector<int> out;
        // Bit 0 of status is the selection and bit 1 the freeze, so a frozen node with status 2 is
        // not listed, while one with status 3 is.
        for (const kyNd& n : doc->m_Nodes)
            if (n.status & 1)
                out.push_back(n.number);
        return out;
    }
};

} // namespace

TEST_F(SelectionCommands, SelectNodesByIdsActsOnTheListAndSaysWhatChanged)
{
    dialogs.form = [](kyFormModel& f) {
        auto& ids = dynamic_cast<kySelectByIDsForm&>(f);
        // The command sets the type before it shows the form; 0 stands for nodes.
        EXPECT_EQ(ids.m_nType, 0);
        // The end of the range counts even if the steps miss it: from 1 by 4 come 1, 5 and 9, the
        // next step to 13 is past the end, and 10 is still selected.
        ids.m_nFrom = 1, ids.m_nTo = 10, ids.m_nDelta = 4;
    };
    Run(ID_selectnode);
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{1, 5, 9, 10}));
    // One update with both bits joined is expected, not one update for each bit.
    EXPECT_EQ(frame.hints, (std::vector<int>{kSelection | kNodes}));
    EXPECT_TRUE(doc->IsModified());

    // Cancel changes nothing; a range that no record bears sends nothing.
    frame.hints.clear();
    // The first script is still in place, so the form is filled with 1 to 10 by 4 once more and
    // then dismissed; the answer alone must stop the command.
    dialogs.answer = kyIDCANCEL;
    Run(ID_selectnode);
    dialogs.answer = kyIDOK;
    dialogs.form = [](kyFormModel& f) {
        auto& ids = dynamic_cast<kySelectByIDsForm&>(f);
        // The nodes end at 12, so nothing matches 50. The earlier selection must stay, since
        // selecting by number adds to it and does not start afresh.
        ids.m_nFrom = ids.m_nTo = 50;
    };
    Run(ID_selectnode);
    EXPECT_TRUE(frame.hints.empty());
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{1, 5, 9, 10}));
}

TEST_F(SelectionCommands, CoordinatesBeepAfterEveryOKAndSendTheKindsThatChanged)
{
    dialogs.form = [](kyFormModel& f) {
        auto& box = dynamic_cast<kySelect3dForm&>(f);
        // The Y and Z bounds stay as the form opens, which takes in the X axis. Nodes 1 and 2 lie
        // on the bounds and count as inside; member 1 spans exactly between them, hence kMembers
        // in the hint.
        box.m_dMinX = 1, box.m_dMaxX = 2;
    };
    Run(ID_selectcoordinate);
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(frame.hints, (std::vector<int>{kSelection | kNodes | kMembers}));
    // Only the lower X bound is set this time. The upper one stays as the form opens it, short of
    // node 1 at x = 1, so the box is empty.
    dialogs.form = [](kyFormModel& f) { dynamic_cast<kySelect3dForm&>(f).m_dMinX = -5; };
    Run(ID_selectcoordinate);
    // The hints were not cleared after the first run, so a size of 1 means that the second run
    // added none, although it did beep.
    EXPECT_EQ(frame.hints.size(), 1u) << "nothing inside: no update";
    EXPECT_EQ(dialogs.beeps, 2);
}

TEST_F(SelectionCommands, OrientationsAlwaysRefreshAndNamedSelectionsCancelPutsThemBack)
{
    // The ticks stand for X, Y and Z in that order. Only Y is ticked and both members run along X,
    // so no flag changes and the model stays unmodified.
    dialogs.properties = [](kySelectByPropertiesModel& m) { m.StoreChecked({false, true, false}); };
    Run(ID_selectorient);
    EXPECT_EQ(frame.hints, (std::vector<int>{kSelection | kMembers})) << "no member along Y, the views still refresh";
    EXPECT_FALSE(doc->IsModified());

    kyNamedSelection kept("Kept");
    doc->m_NamedSelections = {kept};
    // The script edits the list of the document itself: it appends "New" and then drops "Kept".
    // After Cancel the command has to put back the list as it was before the dialog, not merely
    // skip a final store.
    dialogs.answer = kyIDCANCEL;
    dialogs.named = [](kyNamedSelectionModel& m) {
        kyScriptedDialogPort port;
        m.m_strName = "New";
        m.Add(port);
        // Remove takes positions counted from 0, so this drops "Kept" and leaves "New".
        m.Remove({0});
    };
    Run(ID_namedselection);
    ASSERT_EQ(doc->m_NamedSelections.size(), 1u);
    EXPECT_EQ(doc->m_NamedSelections[0].label, "Kept");

    dialogs.answer = kyIDOK;
    // The node at index 2 bears number 3. The same script runs again, and Add stores the numbers
    // of the nodes selected at that moment, which gives {3}.
    doc->m_Nodes[2].status = 1;
    Run(ID_namedselection);
    ASSERT_EQ(doc->m_NamedSelections.size(), 1u);
    EXPECT_EQ(doc->m_NamedSelections[0].label, "New");
    EXPECT_EQ(doc->m_NamedSelections[0].nodes, (std::vector<int>{3}));
    EXPECT_TRUE(doc->IsModified());

    // Recalled by Selection Names.
    doc->m_Nodes[2].status = 0;
    // Selection names come up in the same tick list as sections or materials, one line for each
    // stored selection. "New" holds no members, so the hint below names nodes only.
    dialogs.properties = [](kySelectByPropertiesModel& m) {
        EXPECT_EQ(m.m_nLineCount, 1);
        m.StoreChecked({true});
    };
    frame.hints.clear();
    Run(ID_selectname);
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{3}));
    EXPECT_EQ(frame.hints, (std::vector<int>{kSelection | kNodes}));
}

TEST_F(SelectionCommands, FreezeExceptLevelNeedsLevelsAndUsesTheVerticalAxis)
{
    // With no levels defined the command must say so and send no update; the second run below has
    // one level.
    Run(ID_freezeexceptlevel);
    ASSERT_EQ(dialogs.notices.size(), 1u);
    EXPECT_EQ(dialogs.notices[0], "You must define levels first.\nYou can do so from the menu Geometry->Levels.");
    EXPECT_TRUE(frame.hints.empty());

    kyLevel roof(1);
    roof.fElevation = 4.0;
    doc->m_Levels = {roof};
    // The elevation is now compared with z. Node 1 is raised to z = 4 and stays free; the others
    // stay at z = 0 and are frozen, which sets status 2.
    doc->m_bZVertical = 1;
    doc->m_Nodes[0].z = 4.0;
    Run(ID_freezeexceptlevel);
    EXPECT_EQ(doc->m_Nodes[0].status, 0);
    EXPECT_EQ(doc->m_Nodes[3].status, 2) << "node 4 stands at y = 0, z = 0: below the level";
    // All bits of -1 are set, so this hint asks for every kind of update, unlike the narrow hints
    // of the selection commands.
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SelectionCommands, ACommentGoesWhereTypedWithItsAlignmentAndMarksTheModel)
{
    struct Case {
        const char* name;
        int answer;
        std::string text;
        int alignment;
        std::size_t kept; // characters of the comment added; 0: none added
    };
    // The texts mark the limits: 300 characters are cut to 255, and three blanks count as no text,
    // so OK then behaves like Cancel.
    const Case cases[] = {
        {"left", kyIDOK, "Roof level", 0, 10}, {"right", kyIDOK, "Grid A", 1, 6},
        {"center", kyIDOK, "Core", 2, 4},      {"too long", kyIDOK, std::string(300, 'x'), 0, 255},
        {"blank", kyIDOK, "   ", 0, 0},        {"cancelled", kyIDCANCEL, "Never", 0, 0},
    };
    // Comments, modified flag and hints are shared by the cases and are cleared each time, so the
    // order of the table does not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->m_Comments.clear();
        doc->SetModifiedFlag(false);
        frame.hints.clear();
        dialogs.answer = c.answer;
        dialogs.form = [&](kyFormModel& f) {
            auto& comment = dynamic_cast<kyCommentForm&>(f);
            // The form must point at the units of this document, not at a copy or at defaults.
            EXPECT_EQ(comment.m_pUnit, &doc->m_Unit);
            // Three different values, one of them negative, so that swapped axes or a lost sign
            // would show; they must arrive in the entry unconverted.
            comment.m_dX = 12.0, comment.m_dY = 144.0, comment.m_dZ = -6.0;
            comment.m_strComment = c.text;
            comment.m_nAlignment = c.alignment;
        };
        RunCommentCommand(*doc, dialogs);
        if (c.kept == 0) {
            EXPECT_TRUE(doc->m_Comments.empty());
            EXPECT_FALSE(doc->IsModified());
            EXPECT_TRUE(frame.hints.empty());
            continue;
        }
        ASSERT_EQ(doc->m_Comments.size(), 1u);
        const CommentEntry& e = doc->m_Comments[0];
        EXPECT_EQ(e.text, c.text.substr(0, c.kept));
        EXPECT_EQ(e.alignment, c.alignment);
        EXPECT_EQ((std::array<double, 3>{e.x, e.y, e.z}), (std::array<double, 3>{12.0, 144.0, -6.0}));
        // Saved with the model, so closing it asks first; only the annotations are redrawn.
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(frame.hints, std::vector<int>{0x40000});
    }
}

namespace {

// The frame of the tests forwarding each hint to a model view, as the window's views get it.
struct ViewFrame : kyFakeFrame {
    // Not owned, and used without a check, so it must be set before the document sends its first
    // hint through this frame.
    CMainViewCore* view = nullptr;
    void UpdateAllViews(int hint) override
    {
        // The base class records the hint first, so a test can look at both the hints and the
        // lists that the view built from them.
        kyFakeFrame::UpdateAllViews(hint);
        view->BuildDisplayLists(hint);
    }
};

// The numbers are template arguments because the case table holds plain function pointers, which a
// capturing lambda cannot become. For example, by_number<2, 6, 2> asks for 2, 4 and 6.
template <unsigned From, unsigned To, unsigned Delta = 1> void by_number(kyFormModel& f)
{
    auto& ids = dynamic_cast<kySelectByIDsForm&>(f);
    ids.m_nFrom = From, ids.m_nTo = To, ids.m_nDelta = Delta;
}

// The flags come in a fixed order of nodes, members, shells and bricks, so two results can be
// compared as a whole. Only bit 0 is taken: freezing a record does not count as a change.
std::vector<int> selection_flags(const CMainDoc& d)
{
    std::vector<int> flags;
    auto add = [&](const auto& records) {
        for (const auto& r : records)
            flags.push_back(r.status & 1);
    };
    add(d.m_Nodes);
    add(d.m_Members);
    add(d.m_Shell4s);
    add(d.m_Bricks);
    return flags;
}

// Every command that changes only selection flags builds the lists of the highlight and no other, so that the
// view draws it over the picture it kept.
TEST(SelectionCommandsInAView, EachCommandThatChangesOnlyTheSelectionBuildsTheHighlightOnly)
{
    using S = DisplayListSlot;
    std::set<int> highlight;
    // Takes the slots between these two as one unbroken run of the enum; a slot added between them
    // joins the expected set.
    for (int s = static_cast<int>(S::SelectedShellLines); s <= static_cast<int>(S::SelectedBrickSolids); ++s)
        highlight.insert(s);
    struct Case {
        const char* name;
        int id;
        void (*dialog)(kyFormModel&) = nullptr;
        std::vector<bool> ticks = {}; // of a property list
        // Prepares the model before the first build and before the flags are noted, so that its
        // own changes are not taken for the command's.
        void (*before)(CMainDoc&) = nullptr;
    };
    const Case cases[] = {
        {"select all", ID_selectall},
        {"unselect all", ID_unselectall, nullptr, {}, [](CMainDoc& d) { d.m_Members[1].status = 1; }},
        {"flip", ID_selectflip, nullptr, {}, [](CMainDoc& d) { d.m_Nodes[0].status = 1; }},
        {"nodes by number", ID_selectnode, by_number<2, 6, 2>},
        {"members by number", ID_selectmember, by_number<3, 3>},
        {"shells by number", ID_selectshell, by_number<1, 1>},
        {"bricks by number", ID_selectbrick, by_number<1, 1>},
        {"by coordinates", ID_selectcoordinate,
         [](kyFormModel& f) {
             auto& box = dynamic_cast<kySelect3dForm&>(f);
             box.m_dMaxX = box.m_dMaxY = box.m_dMaxZ = 10;
         }},
        {"by section", ID_selectsection, nullptr, {true}},
        {"by material", ID_selectmaterial, nullptr, {true}},
        {"by thickness", ID_selectthickness, nullptr, {true}},
        {"by orientation", ID_selectorient, nullptr, {false, true, false}},
        {"by selection name",
         ID_selectname,
         nullptr,
         {true},
         [](CMainDoc& d) {
             kyNamedSelection named("Columns");
             named.members = {1, 2};
             named.nodes = {5};
             d.m_NamedSelections = {named};
         }},
        {"tension only", ID_selecttension, nullptr, {}, [](CMainDoc& d) { d.m_Members[2].nonlinear = 1; }},
        {"without self weight",
         ID_selectexcludeself,
         nullptr,
         {},
         [](CMainDoc& d) { d.m_Shell4s[0].selfWeightExcluded = 1; }},
        {"inactive", ID_selectinactive, nullptr, {}, [](CMainDoc& d) { d.m_Bricks[0].inactive = 1; }},
        {"connected to the selected nodes",
         ID_selectconnectedelements,
         nullptr,
         {},
         [](CMainDoc& d) { d.m_Nodes[4].status = 1; }},
        {"orphaned nodes", ID_selectorphan, nullptr, {}, [](CMainDoc& d) { d.m_Nodes.push_back(node(9, 20, 20, 20)); }},
    };
    kyRecordingHost host;
    kyScopedHost scoped{host};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyTestView t;
        CMainDoc& d = *t.doc;
        // A cube with an edge of 10: nodes 1 to 4 at y = 0, nodes 5 to 8 above them at y = 10. The
        // four members are the edges along Y, which the orientation case ticks, and every node
        // belongs to an element, so only the added node 9 is orphaned.
        d.m_Nodes = {node(1, 0, 0, 0),  node(2, 10, 0, 0),  node(3, 10, 0, 10),  node(4, 0, 0, 10),
                     node(5, 0, 10, 0), node(6, 10, 10, 0), node(7, 10, 10, 10), node(8, 0, 10, 10)};
        d.m_Members = {member(1, 1, 5), member(2, 2, 6), member(3, 3, 7), member(4, 4, 8)};
        d.m_Shell4s = {shell4(1, 5, 6, 7, 8)};
        d.m_Bricks = {brick(1, {1, 2, 3, 4, 5, 6, 7, 8})};
        d.m_Supports = {support(1, "111111")};
        // The support is selected from the start, but selection_flags does not look at supports,
        // so it cannot pass for a change made by the command.
        d.m_Supports[0].status = 1;
        if (c.before)
            c.before(d);
        ViewFrame frame;
        frame.view = t.view.get();
        d.SetFrame(&frame);
        // All layers are built once and the record of the sink is then cleared; without that order
        // the slots of this first build would be counted with those of the command.
        t.view->BuildDisplayLists(DisplayLayer::All);
        t.sink().Reset();
        const std::vector<int> before = selection_flags(d);
        ScriptedSelection dialogs;
        if (c.dialog)
            dialogs.form = c.dialog;
        if (!c.ticks.empty())
            dialogs.properties = [&](kySelectByPropertiesModel& m) { m.StoreChecked(c.ticks); };
        // There are three routes: orphaned nodes have a function of their own, most ids may go
        // through RunSelectionCommand, and those it turns down with false are left to the
        // document's own handler.
        if (c.id == ID_selectorphan) {
            SelectOrphanedNodes(d);
        } else if (!RunSelectionCommand(d, c.id, dialogs)) {
            ASSERT_TRUE(d.OnCmdMsg(c.id));
        }
        EXPECT_NE(selection_flags(d), before) << "the command must select or unselect";
        EXPECT_FALSE(frame.hints.empty());
        // The sets must be equal, so both a slot too many and a highlight slot left out fail the
        // case.
        EXPECT_EQ(t.sink().CompiledSlots(), highlight);
    }
}

} // namespace
