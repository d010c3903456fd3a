// The coordinate edits and renumbering of the Edit menu on a document: what they change and what they leave,
// the undo checkpoint, hint and modified flag, the point pick of Rotate, and the failed renumbering that
// leaves the model as it was.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyEditCommands.h"
#include "dialogs/core/forms/kyEditForms.h"
#include "dialogs/core/tests/kyEditCommandTesting.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

using namespace kvsCmd;

// Adds a small frame to the shared fixture. Tests queue dialog answers in script and call Run;
// frame then holds the hints sent to the views, and host the messages shown.
class EditCommands : public EditCommandTest {
protected:
    // A two-member frame 1-2-3 with 2 and 3 selected, saved as the model's state.
    void TwoMembers()
    {
        // The nodes lie one unit apart on X, so a shift of 1 puts a node exactly on its neighbour.
        doc->m_Nodes = {node(1, 0), node(2, 1), node(3, 2)};
        doc->m_Members = {member(1, 1, 2), member(2, 2, 3)};
        doc->m_Nodes[1].status = doc->m_Nodes[2].status = 1;
        // The checkpoint comes after the model is built, so Undo has this state to return to. The
        // flag is cleared last, so a later IsModified can only come from the command under test.
        doc->CheckPoint();
        doc->SetModifiedFlag(false);
    }
};

// Compares exactly, without a tolerance, so it suits only results whose last bit is known. Rounded
// results need EXPECT_NEAR.
void ExpectAt(const kyNd& n, double x, double y, double z)
{
    EXPECT_EQ(n.x, x) << "node " << n.number;
    EXPECT_EQ(n.y, y) << "node " << n.number;
    EXPECT_EQ(n.z, z) << "node " << n.number;
}

} // namespace

TEST(NodeTransforms, MoveSelectedNodesOnlyAndCountThem)
{
    struct Case {
        const char* name;
        std::function<int(CkyStruct&)> edit;
        kyPoint from, to;
    };
    // Scaling measures from the base point: x = 1 + (3 - 1) * 2 = 5, while y and z have factor 1.
    // Switch 1 takes the new x from the old z and the new z from the negated old x, so (1, 2, 3)
    // becomes (3, 2, -1).
    const Case cases[] = {
        // The cosine of 90 times the dialogs' degree factor (-4.3e-8) counts as 0, its sine is not 1.
        {"rotate 90 about Z", [](CkyStruct& m) { return RotateSelectedNodes(m, kyPoint(), 2, 90.0); }, kyPoint(1, 0, 0),
         kyPoint(0, 0.9999999999999991, 0)},
        {"rotate 0 about X through (5, 5, 5)",
         [](CkyStruct& m) { return RotateSelectedNodes(m, kyPoint(5, 5, 5), 0, 0.0); }, kyPoint(1, 2, 3),
         kyPoint(1, 2, 3)},
        {"rotate -90 about Y through (1, 0, 0)",
         [](CkyStruct& m) { return RotateSelectedNodes(m, kyPoint(1, 0, 0), 1, -90.0); }, kyPoint(2, 0, 0),
         kyPoint(1, 0, 0.9999999999999991)},
        {"scale (2, 1, 1) about (1, 0, 0)",
         [](CkyStruct& m) { return ScaleSelectedNodes(m, kyPoint(1, 0, 0), kyPoint(2, 1, 1)); }, kyPoint(3, 5, 7),
         kyPoint(5, 5, 7)},
        {"move", [](CkyStruct& m) { return MoveSelectedNodes(m, kyPoint(1, -2, 0.5)); }, kyPoint(3, 5, 7),
         kyPoint(4, 3, 7.5)},
        {"X ---> -Z & Z ---> X", [](CkyStruct& m) { return SwitchSelectedNodes(m, 1); }, kyPoint(1, 2, 3),
         kyPoint(3, 2, -1)},
        {"Y ---> -Z & Z ---> Y", [](CkyStruct& m) { return SwitchSelectedNodes(m, 3); }, kyPoint(1, 2, 3),
         kyPoint(1, 3, -2)},
        {"an unknown switch", [](CkyStruct& m) { return SwitchSelectedNodes(m, 4); }, kyPoint(1, 2, 3),
         kyPoint(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CkyStruct model;
        model.m_Nodes = {node(1, c.from.x, c.from.y, c.from.z), node(2, 9, 8, 7)};
        model.m_Nodes[0].status = 1;
        model.m_Members = {member(1, 1, 2)};
        model.m_Members[0].status = 1; // a selected member does not bring its nodes
        // The count is of selected nodes, not of nodes that moved: the turn by 0 and the unknown
        // switch return 1 as well.
        EXPECT_EQ(c.edit(model), 1);
        ExpectAt(model.m_Nodes[0], c.to.x, c.to.y, c.to.z);
        // Node 2 is the far end of the selected member and still has to stay where it was.
        ExpectAt(model.m_Nodes[1], 9, 8, 7);
    }
}

TEST_F(EditCommands, MoveShiftsTheSelectedNodesThroughTheDocumentAndUndoes)
{
    TwoMembers();
    script.steps.push_back(Fill<kyMoveForm>([](kyMoveForm& f) {
        f.m_dX = 0.0, f.m_dY = 0.0, f.m_dZ = 3.0;
        f.m_bMerge = 0;
    }));
    Run(ID_move);
    ExpectAt(doc->m_Nodes[0], 0, 0, 0);
    ExpectAt(doc->m_Nodes[1], 1, 0, 3);
    ExpectAt(doc->m_Nodes[2], 2, 0, 3);
    EXPECT_EQ(doc->m_Nodes[1].status & 1, 0) << "the selection is cleared";
    EXPECT_TRUE(doc->IsModified());
    // The move sends exactly one hint, and it is -1; renumbering sends another value.
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
    ASSERT_TRUE(doc->CanUndo());
    doc->Undo();
    ExpectAt(doc->m_Nodes[1], 1, 0, 0);
}

TEST_F(EditCommands, MoveOfNothingSelectedTouchesNeitherModelNorUndo)
{
    TwoMembers();
    for (kyNd& n : doc->m_Nodes)
        n.status = 0;
    doc->m_Members[0].status = 1; // a selected member does not bring its nodes
    // TwoMembers has already made a checkpoint, so the count is compared before and after; CanUndo
    // alone could not tell whether the command added one.
    const std::size_t undo = doc->UndoCount();
    script.steps.push_back(Fill<kyMoveForm>([](kyMoveForm& f) { f.m_dX = 5.0; }));
    Run(ID_move);
    EXPECT_EQ(doc->m_Nodes[1].x, 1.0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(frame.hints.empty());
    EXPECT_EQ(doc->UndoCount(), undo);
    EXPECT_TRUE(host.messages.empty()) << "no merge counts although merging is on";
}

TEST_F(EditCommands, MoveMergesTheNodeItLandsOn)
{
    TwoMembers();
    // Only node 3 stays selected. Shifted by -1 it goes from x = 2 to x = 1, where node 2 lies.
    doc->m_Nodes[1].status = 0;
    script.steps.push_back(Fill<kyMoveForm>([](kyMoveForm& f) { f.m_dX = -1.0; }));
    Run(ID_move);
    ASSERT_EQ(doc->m_Nodes.size(), 2u) << "node 3 moved onto node 2";
    // Member 2 ran between the two merged nodes and has no length left, so it goes; member 1
    // remains.
    ASSERT_EQ(doc->m_Members.size(), 1u);
    EXPECT_FALSE(host.messages.empty()) << "the merge counts are shown";
}

TEST_F(EditCommands, LockedModelRefusesTheEdits)
{
    TwoMembers();
    doc->m_bLocked = 1;
    // No dialog answers are queued: each command has to refuse before it opens a form, which the
    // count of 0 below confirms.
    for (int id : {ID_move, ID_rotate, ID_scale, ID_switch, ID_autonumbernode, ID_renumbernode})
        Run(id);
    EXPECT_EQ(script.forms, 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(EditCommands, RotateKeepsItsChoicesAcrossAPointPickThenStartsAfresh)
{
    TwoMembers();
    // The first dialog closes with kPickPoint instead of OK. The command then edits nothing and
    // leaves a callback in the document, through which it goes on once a point is known.
    script.steps.push_back(Fill<kyRotateForm>(
        [](kyRotateForm& f) {
            f.m_nAxis = 0;
            f.m_dAngle = 180.0;
        },
        kyRotateForm::kPickPoint));
    Run(ID_rotate);
    EXPECT_EQ(script.picks, 1);
    ASSERT_TRUE(doc->m_fnPointPicked);
    EXPECT_TRUE(frame.hints.empty());

    // The view picks node 3 at (2, 0, 0) and hands back.
    doc->m_ptBasePoint = {2.0, 0.0, 0.0};
    // The second dialog must open with the picked point filled in and with the axis and angle
    // entered in the first. The axis changed here, Z, is the one that gets applied.
    script.steps.push_back(Fill<kyRotateForm>([](kyRotateForm& f) {
        EXPECT_EQ(f.m_dX, 2.0);
        EXPECT_EQ(f.m_nAxis, 0);
        EXPECT_EQ(f.m_dAngle, 180.0);
        f.m_nAxis = 2;
        f.m_bMerge = 0;
    }));
    // The callback is moved out before the call, so it stays alive while it runs even if the
    // command assigns m_fnPointPicked again.
    auto picked = std::move(doc->m_fnPointPicked);
    picked();
    // Node 2 at (1, 0, 0) half a turn about Z through (2, 0, 0) lands at (3, 0, 0), up to the sine's rounding.
    EXPECT_NEAR(doc->m_Nodes[1].x, 3.0, 1e-12);
    // With the cosine of 90 at -4.3e-8 the angle is off by twice that at 180, so y may miss 0 by
    // about 8.6e-8. In x the error is of second order, which is why x can be held to 1e-12.
    EXPECT_NEAR(doc->m_Nodes[1].y, 0.0, 1e-6);
    // Node 3 is itself the base point: its offset is zero, so it stays exactly in place.
    ExpectAt(doc->m_Nodes[2], 2, 0, 0);
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
    // The picked point is used up by the edit; left in place it would become the base of the next
    // dialog.
    EXPECT_EQ(doc->m_ptBasePoint, (std::array<double, 3>{}));

    // A new Rotate drops the point and the angle but remembers the axis and the merge choice.
    script.steps.push_back(Fill<kyRotateForm>(
        [](kyRotateForm& f) {
            EXPECT_EQ(f.m_dX, 0.0);
            EXPECT_EQ(f.m_dAngle, 0.0);
            EXPECT_EQ(f.m_nAxis, 2);
            EXPECT_EQ(f.m_bMerge, 0) << "the merge choice stays";
        },
        kyIDCANCEL));
    Run(ID_rotate);
    // One form before the pick, one after it and the cancelled one.
    EXPECT_EQ(script.forms, 3);
}

TEST_F(EditCommands, ScaleNeverMergesAndSwitchKeepsTheSelection)
{
    TwoMembers();
    doc->m_Nodes[1].x = 3.0, doc->m_Nodes[1].y = 5.0, doc->m_Nodes[1].z = 7.0;
    doc->m_Nodes[2].status = 0;
    // Set directly, as a pick in the view would leave it.
    doc->m_ptBasePoint = {1.0, 0.0, 0.0};
    script.steps.push_back(Fill<kyScaleCoordinateForm>([](kyScaleCoordinateForm& f) {
        EXPECT_EQ(f.m_dX, 1.0) << "the picked point is the base";
        f.m_dScaleX = 0.5; // lands on node 3 at (2, 0, 0) in x only: nothing to merge either way
    }));
    Run(ID_scale);
    // x = 1 + (3 - 1) * 0.5 = 2. The factors for y and z were not touched and count as 1.
    ExpectAt(doc->m_Nodes[1], 2, 5, 7);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc->m_ptBasePoint, (std::array<double, 3>{}));

    // Scale has cleared the selection, so the node is selected again, once for all four switches:
    // if a switch cleared it, the later ones would have nothing to turn.
    doc->m_Nodes[1].status = 1;
    // Switch 1 is a quarter turn in the XZ plane, so four of them lead back. (x, z) runs (2, 7),
    // (7, -2), (-2, -7), (-7, 2), (2, 7).
    for (int k = 0; k < 4; ++k)
        script.steps.push_back(Fill<kySwitchCoordinatesForm>([](kySwitchCoordinatesForm& f) { f.m_nSwitch = 1; }));
    for (int k = 0; k < 4; ++k)
        Run(ID_switch);
    ExpectAt(doc->m_Nodes[1], 2, 5, 7);
    // One hint from the scaling and one from each of the four switches. The coordinates alone
    // could not show that the switches ran, since they end where they began.
    EXPECT_EQ(frame.hints.size(), 5u);
}

TEST(RenumberTargets, ShiftOrRestartTheSelectedAndRefuseClashes)
{
    std::vector<kyNd> nodes;
    for (int k = 1; k <= 5; ++k)
        nodes.push_back(node(k, k));
    nodes[3].status = nodes[4].status = 1;
    // With how at 0 the increment is added to the selected numbers, 4 + 10 = 14, and start and
    // step play no part. The result is a copy with newNumber filled in.
    const std::vector<kyNd> shifted = RenumberSelectedNodes(nodes, 0, 10, 1, 1);
    EXPECT_EQ(shifted[3].newNumber, 14);
    EXPECT_EQ(shifted[4].newNumber, 15);
    EXPECT_EQ(shifted[2].newNumber, 3);
    EXPECT_EQ(nodes[3].newNumber, 4) << "the model's records are left alone";

    // The selected are not checked against each other: 4 -> 5 passes although 5 is selected.
    EXPECT_EQ(RenumberSelectedNodes(nodes, 0, 1, 1, 1)[3].newNumber, 5);

    std::vector<kyBm> members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4)};
    for (kyBm& m : members)
        m.status = 1;
    // With how at 1 the numbers start afresh at 100 and change by the step, so a negative step
    // counts down in the order of the list.
    const std::vector<kyBm> restarted = RenumberSelectedMembers(members, 1, 0, 100, -10);
    EXPECT_EQ(restarted[0].newNumber, 100);
    EXPECT_EQ(restarted[1].newNumber, 90);
    EXPECT_EQ(restarted[2].newNumber, 80);

    struct Clash {
        int how, increment, start, step;
        const char* text;
    };
    // Nodes 4 and 5 are selected. Adding -2 turns 4 into 2, which the unselected node 2 holds.
    // Adding -4 gives 0, which already counts as negative. Starting at 2 meets node 2 again, and 7
    // with step -7 passes for node 4 but gives 0 for node 5.
    for (const Clash& c : {Clash{0, -2, 1, 1, "Duplicate numbers encountered.\nRenumbering undone."},
                           Clash{0, -4, 1, 1, "Negative numbers encountered.\nRenumbering undone."},
                           Clash{1, 0, 2, 1, "Duplicate numbers encountered.\nRenumbering undone."},
                           Clash{1, 0, 7, -7, "Negative numbers encountered.\nRenumbering undone."}}) {
        try {
            RenumberSelectedNodes(nodes, c.how, c.increment, c.start, c.step);
            // Reached only if the call did not throw, so a clash that goes unnoticed fails the
            // test.
            ADD_FAILURE() << c.text;
        } catch (const kyException& e) {
            EXPECT_EQ(e.message, c.text);
        }
    }
}

TEST_F(EditCommands, RenumberSelectedNodesCarriesTheReferencesOrLeavesTheModelAsItWas)
{
    for (int k = 1; k <= 5; ++k)
        doc->m_Nodes.push_back(node(k, k));
    doc->m_Members = {member(1, 3, 4), member(2, 4, 5)};
    doc->m_Members[0].status = 1;
    // The support names its node by number, as the members do, so it has to follow when node 5 is
    // renumbered.
    doc->m_Supports = {support(5, "111111")};
    doc->m_Nodes[3].status = doc->m_Nodes[4].status = 1;
    doc->SetModifiedFlag(false);

    // Both runs must be refused: -2 makes node 4 a second 2, and -4 makes it 0.
    for (int by : {-2, -4}) {
        script.steps.push_back(Fill<kyRenumberForm>([by](kyRenumberForm& f) {
            EXPECT_EQ(f.m_nEntity, 0);
            f.m_nBy = by;
        }));
        Run(ID_renumbernode);
    }
    EXPECT_EQ(script.notices, (std::vector<std::string>{"Duplicate numbers encountered.\nRenumbering undone.",
                                                        "Negative numbers encountered.\nRenumbering undone."}));
    // Number, pending number and selection must all be as before. The run with 10 below relies on
    // this, since it works on the same selection.
    EXPECT_EQ(doc->m_Nodes[3].number, 4);
    EXPECT_EQ(doc->m_Nodes[3].newNumber, 4);
    EXPECT_EQ(doc->m_Nodes[3].status, 1);
    EXPECT_EQ(doc->m_Members[1].node2, 5);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(frame.hints.empty());

    script.steps.push_back(Fill<kyRenumberForm>([](kyRenumberForm& f) { f.m_nBy = 10; }));
    Run(ID_renumbernode);
    ASSERT_EQ(doc->m_Nodes.size(), 5u);
    EXPECT_EQ(doc->m_Nodes[3].number, 14);
    EXPECT_EQ(doc->m_Nodes[4].number, 15);
    EXPECT_EQ(doc->m_Nodes[4].status & 1, 0) << "the renumbered kind loses its selection";
    EXPECT_EQ(doc->m_Members[0].status & 1, 1) << "other kinds keep theirs";
    // Member 1 keeps its unselected end at node 3, while its other end follows node 4 to 14.
    EXPECT_EQ(doc->m_Members[0].node1, 3);
    EXPECT_EQ(doc->m_Members[0].node2, 14);
    EXPECT_EQ(doc->m_Members[1].node2, 15);
    EXPECT_EQ(doc->m_Supports[0].number, 15);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(frame.hints, (std::vector<int>{0x4EA21}));
}

TEST_F(EditCommands, RenumberWithNothingSelectedSaysSoAndOpensNoDialog)
{
    doc->m_Nodes = {node(1, 0)};
    doc->m_Members = {member(1, 1, 1)};
    Run(ID_renumbernode);
    Run(ID_renumbermember);
    // The document has no shells at all, and the notice is the same as for shells that are merely
    // not selected.
    Run(ID_renumbershell);
    EXPECT_EQ(script.notices, (std::vector<std::string>{"No nodes are selected.", "No members are selected.",
                                                        "No shells are selected."}));
    EXPECT_EQ(script.forms, 0);
}

TEST_F(EditCommands, AutoNumberOrdersTheNodesByTheChosenAxes)
{
    doc->m_Nodes = {node(2, 4, 0, 0), node(3, 0, 0, 0), node(4, 4, 0, 0), node(7, 0, 0, 5), node(9, 1, 0, 0)};
    doc->m_Members = {member(1, 7, 9), member(2, 4, 2)};
    doc->m_Supports = {support(7, "111111")};
    // The axes count from 0 for X, so this sorts by Z, then X, then Y.
    script.steps.push_back(Fill<kyAutoRenumberNodeForm>(
        [](kyAutoRenumberNodeForm& f) { f.m_nFirstAxis = 2, f.m_nThenAxis = 0, f.m_nLastAxis = 1; }));
    Run(ID_autonumbernode);
    // By z, then x: 3 (0, 0, 0), 9 (1, 0, 0), then the coincident 2 and 4 (4, 0, 0) in number order, 7 (0, 0, 5).
    std::vector<std::pair<int, double>> numbered;
    // Packs the position into one number: node 7 at (0, 0, 5) gives 50. y can be left out because
    // it is 0 for all five nodes.
    for (const kyNd& n : doc->m_Nodes)
        numbered.emplace_back(n.number, n.x + 10 * n.z);
    // The list is read in storage order, so it also shows that the nodes are stored by their new
    // numbers.
    EXPECT_EQ(numbered, (std::vector<std::pair<int, double>>{{1, 0.0}, {2, 1.0}, {3, 4.0}, {4, 4.0}, {5, 50.0}}));
    EXPECT_EQ(doc->m_Members[0].node1, 5);
    EXPECT_EQ(doc->m_Members[0].node2, 2);
    EXPECT_EQ(doc->m_Members[1].node1, 4) << "old 4 after old 2";
    EXPECT_EQ(doc->m_Members[1].node2, 3);
    EXPECT_EQ(doc->m_Supports[0].number, 5);
    EXPECT_EQ(frame.hints, (std::vector<int>{0x4EA21}));
}

TEST_F(EditCommands, AutoNumberTakesCoordinatesApartByRoundingAsEqual)
{
    // 0.1 + 0.2 lies 5.6e-17 above 0.3: node 2 must still come before node 4, by its old number. Node 5 lies
    // 1e-12 short of x = 1 and so ties with node 6 in x; y then puts 6 first.
    doc->m_dTolerance = 0.001;
    doc->m_Nodes = {node(2, 0.1 + 0.2, 0, 0), node(4, 0.3, 0, 0), node(5, 1.0 - 1e-12, 1, 0), node(6, 1.0, 0, 0)};
    doc->m_Members = {member(1, 4, 5)};
    script.steps.push_back(Fill<kyAutoRenumberNodeForm>([](kyAutoRenumberNodeForm&) {})); // X, Y, Z
    Run(ID_autonumbernode);
    std::vector<double> xs, ys;
    for (const kyNd& n : doc->m_Nodes)
        xs.push_back(n.x), ys.push_back(n.y);
    // The exact comparison tells 0.1 + 0.2 from 0.3, so it proves the order of the tied nodes and
    // also that sorting has not rounded their coordinates.
    EXPECT_EQ(xs, (std::vector<double>{0.1 + 0.2, 0.3, 1.0, 1.0 - 1e-12}));
    EXPECT_EQ(ys, (std::vector<double>{0, 0, 0, 1}));
    // Old node 4 is now second and old node 5 last, and the member follows both.
    EXPECT_EQ(doc->m_Members[0].node1, 2);
    EXPECT_EQ(doc->m_Members[0].node2, 4);
}

TEST_F(EditCommands, ATransformWhoseNoticeFailsSaysSoAndDropsTheResults)
{
    TwoMembers();
    // Results from before the move, which no longer fit the moved model.
    doc->m_CombResults.resize(1);
    doc->m_CombResults[0].displacements = {kyResult6Val(1)};
    // Makes the view update fail after the coordinates have already changed.
    frame.failingUpdates = 1;
    script.steps.push_back(Fill<kyMoveForm>([](kyMoveForm& f) {
        f.m_dZ = 1.0;
        f.m_bMerge = 0;
    }));
    Run(ID_move);
    ASSERT_EQ(script.notices.size(), 1u);
    // rfind from position 0 tests only the beginning of the text; what follows the first line is
    // left open.
    EXPECT_EQ(script.notices[0].rfind("*ERROR*: view update failed\n", 0), 0u) << script.notices[0];
    EXPECT_EQ(doc->m_Nodes[1].z, 1.0) << "the move itself is in";
    // Either outcome passes: the whole list dropped, or the record kept with its displacements
    // emptied.
    EXPECT_TRUE(doc->m_CombResults.empty() || doc->m_CombResults[0].displacements.empty())
        << "no result of the model before the move stays";
    EXPECT_TRUE(doc->IsModified());
}
