// Duplicate, Array, Mirror, Extrude and Revolve on a document: the merge and its counts, the hint, the undo
// checkpoint, and a failure part way that leaves the model as it was and says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyCopyCommands.h"
#include "dialogs/core/forms/kyCopyForms.h"
#include "dialogs/core/forms/kyEditForms.h"
#include "dialogs/core/tests/kyEditCommandTesting.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

using namespace kvsCmd;

// Fails the count box of a merge, after the merge itself has changed the model.
struct FailingHost : kyRecordingHost {
    // Off by default, so set-up and the other tests get plain recording. A test turns it on only
    // after its own checkpoint, so that the throw falls inside the command under test.
    bool fail = false;
    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon,
                   int nonInteractive) override
    {
        // The text is matched, not the call count, so only the merge count fails; the box that
        // counts deletions does not hold these words. The throw comes before the base call, so a
        // failed box is not recorded in messages.
        if (fail && text.find("nodes merged") != std::string::npos)
            throw std::bad_alloc();
        return kyRecordingHost::MessageBox(text, caption, buttons, icon, nonInteractive);
    }
};

// Fixture for running the copy commands by id. The script answers the forms and collects the
// notices, failing collects the message boxes and frame the hints sent to the views, so each test
// can check all three channels beside the model itself.
class CopyCommands : public EditCommandTest {
protected:
    FailingHost failing;
    // Declared after failing, so it is destroyed first and the host is still alive when the scope
    // ends.
    kyScopedHost failingScope{failing};

    void SetUp() override
    {
        // Set before the base set-up, so that whatever it does through the host already sees the
        // test's folder.
        failing.userData = folder.path() / "user";
        EditCommandTest::SetUp();
        // The factory makes a new host on each call, but each one works on the fixture's one
        // script. Queued steps, notices and the form count therefore outlive the command and can
        // be read after Run.
        AddCopyCommands(doc->Commands(), [this] { return std::make_unique<ScriptedHost>(script); });
    }
    // One member from x = 0 to x = 10, selected, saved as the model's state.
    void OneMember()
    {
        // Only nodes and members are replaced. Shells, supports and loads from an earlier round of
        // a loop stay, so a test that makes them in a loop has to clear them itself.
        doc->m_Nodes = {node(1, 0), node(2, 10)};
        doc->m_Members = {member(1, 1, 2)};
        // Bit 0 of status marks an element as selected; the nodes are left unselected here.
        doc->m_Members[0].status = 1;
        doc->CheckPoint();
        // Cleared last, so that a later IsModified speaks for the command alone.
        doc->SetModifiedFlag(false);
        // Tests index the messages from 0, so boxes of an earlier round must not remain.
        failing.messages.clear();
    }
};

} // namespace

TEST_F(CopyCommands, DuplicateShowsBothCountsAndUndoes)
{
    OneMember();
    script.steps.push_back(Fill<kyCopyForm>([](kyCopyForm& f) { f.m_dZ = 3.0; }));
    Run(ID_duplicate);
    ASSERT_EQ(doc->m_Members.size(), 2u);
    // Copied nodes are appended, so the last one is a copy: z = 0 + 3.
    EXPECT_EQ(doc->m_Nodes.back().z, 3.0);
    EXPECT_EQ(doc->m_Members[0].status & 1, 0) << "the selection is cleared";
    ASSERT_EQ(failing.messages.size(), 2u) << "both counts, zeros and all";
    EXPECT_EQ(failing.messages[0].text, "0 nodes merged. \n0 members merged. \n0 shell4 merged. \n0 bricks merged. ");
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
    EXPECT_TRUE(doc->IsModified());
    // A single undo takes back the whole command, copies and cleared selection together, since it
    // runs under one checkpoint.
    doc->Undo();
    EXPECT_EQ(doc->m_Members.size(), 1u);
}

TEST_F(CopyCommands, ABayDuplicatedOntoTheFrameKeepsTheFramesOwnColumn)
{
    // A portal frame: columns 1 (1-2) and 3 (4-3) 30 apart, beam 2; the right column has its own section, load
    // and release, the left column a load and a release of their own.
    doc->m_Nodes = {node(1, 0), node(2, 0, 15), node(3, 30, 15), node(4, 30)};
    // Shifted by 30, node 1 (0, 0) falls on node 4 and node 2 (0, 15) on node 3, while nodes 3 and
    // 4 go to x = 60. Of the three copied members only the copy of column 1 meets an existing one.
    doc->m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 4, 3)};
    // A section unlike that of column 1 shows which of the two coinciding columns survived the
    // merge.
    doc->m_Members[2].sect = 2;
    doc->m_CaseLoads.resize(1);
    doc->m_CaseLoads[0].lnLoads = {uniform(1, -1.0), uniform(3, -2.0)};
    doc->m_Releases = {release(1, "000011", "000000")};
    doc->SelectAll(1, 1);
    // The second checkpoint takes in the loads, the release and the selection set up since the
    // last one.
    doc->CheckPoint();
    doc->SetModifiedFlag(false);
    failing.messages.clear();
    script.steps.push_back(Fill<kyCopyForm>([](kyCopyForm& f) {
        f.m_dX = 30.0;
        f.m_bMerge = 1;
        f.m_bCopyLoads = 1;
    }));
    Run(ID_duplicate);

    // The copy of column 1 lands on column 3, which stays as it was; two nodes and one member merged.
    ASSERT_EQ(failing.messages.size(), 2u);
    EXPECT_EQ(failing.messages[0].text, "2 nodes merged. \n1 members merged. \n0 shell4 merged. \n0 bricks merged. ");
    EXPECT_EQ(failing.messages[1].text, "\n0 members deleted. \n0 shell4 deleted. \n0 bricks deleted. ");
    // The copies of members 1, 2 and 3 are numbered 4, 5 and 6. Number 4 merges into 3 and leaves
    // a gap, as the survivors are not renumbered.
    EXPECT_EQ(numbers(doc->m_Members), (std::vector<int>{1, 2, 3, 5, 6}));
    const kyBm& column = doc->m_Members[2];
    EXPECT_EQ(column.node1, 4);
    EXPECT_EQ(column.node2, 3);
    EXPECT_EQ(column.sect, 2);
    // Number and value together tell where each load came from: the copy of column 3 brings -2.0
    // to member 6, and the -1.0 copied for member 4 goes with that member.
    std::vector<std::pair<int, double>> loads;
    for (const kyLnLoad& l : doc->m_CaseLoads[0].lnLoads)
        loads.emplace_back(l.number, l.value1);
    EXPECT_EQ(loads, (std::vector<std::pair<int, double>>{{1, -1.0}, {3, -2.0}, {6, -2.0}}))
        << "column 3 keeps its own load, not that of the copy of column 1";
    EXPECT_EQ(numbers(doc->m_Releases), std::vector<int>{1}) << "nor its release";
}

TEST_F(CopyCommands, ArrayMergesOnceAtTheEndAndQuietlyWhenNothingMerges)
{
    // Expected values for three steps of a member 10 long. Four members have 8 end nodes; at a
    // step of 10 the ends lie at 0, 10, 20, 30 and 40, so 3 merge and 5 stay. At 20 none coincide.
    struct Case {
        const char* name;
        double dx;
        std::size_t nodes, messages;
    };
    const Case cases[] = {
        {"steps of the member's length share their ends", 10.0, 5, 1},
        {"steps apart leave nothing to merge", 20.0, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneMember();
        // OneMember clears the messages but not the hints, and each round expects exactly one.
        frame.hints.clear();
        script.steps.push_back(Fill<kyArrayForm>([&c](kyArrayForm& f) {
            f.m_nSteps = 3;
            f.m_dX = c.dx;
        }));
        Run(ID_array);
        EXPECT_EQ(doc->m_Members.size(), 4u);
        EXPECT_EQ(doc->m_Nodes.size(), c.nodes);
        // One box for three steps shows that the merge runs after the last copy, not after each.
        // With nothing merged there is no box, unlike Duplicate, which shows its zeros.
        ASSERT_EQ(failing.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(failing.messages[0].text,
                      "3 nodes merged. \n0 members merged. \n0 shell4 merged. \n0 bricks merged. ");
        }
        EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
    }
}

TEST_F(CopyCommands, MirrorMergesTheNodeOnThePlane)
{
    OneMember();
    script.steps.push_back(Fill<kyMirrorForm>([](kyMirrorForm& f) {
        // Plane 1 with coordinate 10 reflects x to 2 * 10 - x: node 1 goes from 0 to 20, node 2
        // stays at 10.
        f.m_nMirrorPlane = 1;
        f.m_dPlaneCoordinate = 10.0;
    }));
    Run(ID_mirror);
    ASSERT_EQ(doc->m_Nodes.size(), 3u) << "node 2 lies on the plane and its copy merges into it";
    EXPECT_EQ(doc->m_Nodes.back().x, 20.0);
    ASSERT_EQ(doc->m_Members.size(), 2u);
    // The copy keeps the order of its ends: node 3 is the image of node 1, and the image of node 2
    // has been merged into node 2 itself.
    EXPECT_EQ(doc->m_Members[1].node1, 3);
    EXPECT_EQ(doc->m_Members[1].node2, 2);
}

// The copies are in and the nodes merged when the merge fails: all of it goes, and the user is told.
TEST_F(CopyCommands, FailurePartWayLeavesTheModelAsItWas)
{
    OneMember();
    doc->m_Supports = {support(1, "111111")};
    doc->m_Nodes[0].status = 1;
    // Taken after the support and the node selection are added, so that they belong to the state
    // the failure must give back. The undo count is read after it for the same reason.
    doc->CheckPoint();
    const std::size_t undo = doc->UndoCount();
    failing.fail = true;
    script.steps.push_back(Fill<kyArrayForm>([](kyArrayForm& f) {
        // Steps of the member's length make nodes coincide, so the merge has real work to undo
        // when its count box throws.
        f.m_nSteps = 2;
        f.m_dX = 10.0;
    }));
    Run(ID_array);
    EXPECT_EQ(numbers(doc->m_Nodes), (std::vector<int>{1, 2}));
    EXPECT_EQ(numbers(doc->m_Members), (std::vector<int>{1}));
    EXPECT_EQ(numbers(doc->m_Supports), (std::vector<int>{1}));
    EXPECT_EQ(doc->m_Members[0].status & 1, 1) << "the selection too is as it was";
    ASSERT_EQ(script.notices.size(), 1u);
    EXPECT_EQ(script.notices[0], "*ERROR*: std::bad_alloc\nThe model is left as it was.");
    EXPECT_TRUE(frame.hints.empty());
    // A failed command leaves no undo step behind, or the user's next undo would appear to do
    // nothing.
    EXPECT_EQ(doc->UndoCount(), undo);

    // An element on a node the model lacks is named, and nothing is copied.
    failing.fail = false;
    // Emptied so that the one notice expected below can only come from the second command.
    script.notices.clear();
    // Member 2 points to node 9 while the model has only 1 and 2. Member 1 is selected as well and
    // could be copied, yet the unchanged node list shows that the command is refused as a whole.
    doc->m_Members.push_back(member(2, 2, 9));
    doc->m_Members[1].status = 1;
    script.steps.push_back(Fill<kyCopyForm>([](kyCopyForm& f) { f.m_dX = 1.0; }));
    Run(ID_duplicate);
    EXPECT_EQ(numbers(doc->m_Nodes), (std::vector<int>{1, 2}));
    ASSERT_EQ(script.notices.size(), 1u);
    EXPECT_EQ(script.notices[0], "member 2: error finding node 9\nThe model is left as it was.");
}

TEST_F(CopyCommands, ExtrudeAndRevolveGiveTheirHintsAndNothingSelectedDoesNothing)
{
    struct Case {
        const char* name;
        int id;
        std::function<int(kyFormModel&)> step;
        std::size_t nodes, members, shells;
        int hint;
    };
    const Case cases[] = {
        {"nodes to members", ID_extrudenode, Fill<kyExtrudeForm>([](kyExtrudeForm& f) {
             // "2@5" stands for two steps of 5. Two nodes swept twice give 4 new nodes and 4 new
             // members: 2 + 4 = 6 nodes and 1 + 4 = 5 members.
             f.m_strDistanceList = "2@5";
             f.m_nDirection = 2;
         }),
         6, 5, 0, 0x44FEE3},
        {"members to shells, kept", ID_extrudemember, Fill<kyExtrudeForm>([](kyExtrudeForm& f) {
             f.m_strDistanceList = "5, 5";
             f.m_nDirection = 0;
             // Deleting is on by default, so it is turned off here to keep the member: 1 member
             // and 2 shells, one for each step. The revolved case leaves the default and ends with
             // no members.
             f.m_bDeleteSelected = 0;
         }),
         6, 1, 2, 0x44FFEF},
        {"members revolved a full turn", ID_revolvemember, Fill<kyRevolveForm>([](kyRevolveForm&) {}), 8, 0, 4,
         0x44FFEF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneMember();
        // Both nodes stand away from the origin for the turn. The 8 nodes expected there are 2 on
        // each of 4 layers, as the last step closes onto the first.
        doc->m_Nodes = {node(1, 1), node(2, 1, 5)};
        // Extruding nodes works on selected nodes, and OneMember selects only the member.
        doc->m_Nodes[0].status = doc->m_Nodes[1].status = 1;
        frame.hints.clear();
        script.steps.push_back(c.step);
        Run(c.id);
        EXPECT_EQ(doc->m_Nodes.size(), c.nodes);
        EXPECT_EQ(doc->m_Members.size(), c.members);
        EXPECT_EQ(doc->m_Shell4s.size(), c.shells);
        EXPECT_EQ(frame.hints, (std::vector<int>{c.hint}));
        // OneMember does not touch the shells, so they would be counted again in the next round.
        doc->m_Shell4s.clear();
    }

    OneMember();
    // Now neither nodes nor members are selected, and there is no shell for the second command
    // either. An answer is queued for each command all the same, in case its form opens.
    doc->m_Members[0].status = 0;
    frame.hints.clear();
    const std::size_t undo = doc->UndoCount();
    script.steps.push_back(Fill<kyRevolveForm>([](kyRevolveForm&) {}));
    script.steps.push_back(Fill<kyExtrudeForm>([](kyExtrudeForm& f) { f.m_strDistanceList = "3"; }));
    Run(ID_revolvemember);
    Run(ID_extrudeshell);
    EXPECT_EQ(doc->m_Nodes.size(), 2u);
    EXPECT_TRUE(failing.messages.empty());
    EXPECT_TRUE(frame.hints.empty());
    EXPECT_EQ(doc->UndoCount(), undo);
    EXPECT_FALSE(doc->IsModified());
}

// New elements take material 1 and section or thickness 1: a model without them gets no elements that name
// what is not there, but a refusal that says what to add.
TEST_F(CopyCommands, ASweepIntoPropertiesTheModelLacksIsRefused)
{
    struct Case {
        const char* name;
        int id;
        std::function<void(CMainDoc&)> strip;
        const char* notice;
    };
    // Leaves a table that is not empty but has no number 1, so the command has to look for the
    // number and not merely for a first row.
    const auto section2 = [](CMainDoc& d) {
        d.m_Sections.clear();
        d.m_Sections.emplace_back(2);
    };
    const Case cases[] = {
        {"no section table", ID_extrudenode, [](CMainDoc& d) { d.m_Sections.clear(); },
         "The new members would take section 1, which the model does not have.\nAdd section 1 with Geometry > "
         "Sections first.\nThe model is left as it was."},
        {"sections, but not section 1", ID_extrudenode, section2,
         "The new members would take section 1, which the model does not have.\nAdd section 1 with Geometry > "
         "Sections first.\nThe model is left as it was."},
        {"no material for the shells", ID_revolvemember, [](CMainDoc& d) { d.m_Materials.clear(); },
         "The new shell4s would take material 1, which the model does not have.\nAdd material 1 with Geometry > "
         "Materials first.\nThe model is left as it was."},
        {"no thickness", ID_extrudemember, [](CMainDoc& d) { d.m_Thicknesses.clear(); },
         "The new shell4s would take thickness 1, which the model does not have.\nAdd thickness 1 with Geometry > "
         "Thicknesses first.\nThe model is left as it was."},
    };
    // Kept from the new document and put back in each round, so that a case lacks only what its
    // own strip takes away.
    const auto materials = doc->m_Materials;
    const auto sections = doc->m_Sections;
    const auto thicknesses = doc->m_Thicknesses;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneMember();
        doc->m_Nodes[0].status = doc->m_Nodes[1].status = 1;
        doc->m_Materials = materials;
        doc->m_Sections = sections;
        doc->m_Thicknesses = thicknesses;
        c.strip(*doc);
        // Taken after the strip, so that the stripped model is the state that the refusal has to
        // leave alone.
        doc->CheckPoint();
        const std::size_t undo = doc->UndoCount();
        frame.hints.clear();
        script.notices.clear();
        // The queued step must fill the form that the command opens, and revolving uses a form
        // type of its own.
        if (c.id == ID_revolvemember)
            script.steps.push_back(Fill<kyRevolveForm>([](kyRevolveForm&) {}));
        else
            script.steps.push_back(Fill<kyExtrudeForm>([](kyExtrudeForm& f) { f.m_strDistanceList = "3"; }));
        Run(c.id);
        EXPECT_EQ(numbers(doc->m_Nodes), (std::vector<int>{1, 2}));
        EXPECT_EQ(numbers(doc->m_Members), (std::vector<int>{1}));
        EXPECT_TRUE(doc->m_Shell4s.empty());
        ASSERT_EQ(script.notices.size(), 1u);
        EXPECT_EQ(script.notices[0], c.notice);
        EXPECT_TRUE(frame.hints.empty());
        EXPECT_EQ(doc->UndoCount(), undo);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(CopyCommands, LockedModelRefusesThem)
{
    OneMember();
    doc->m_bLocked = 1;
    for (int id : {ID_duplicate, ID_array, ID_mirror, ID_extrudenode, ID_extrudemember, ID_extrudeshell,
                   ID_revolvemember, ID_revolveshell})
        Run(id);
    // No steps are queued, as the lock is tested before a form is shown and not when its answer
    // comes back.
    EXPECT_EQ(script.forms, 0);
    EXPECT_EQ(doc->m_Members.size(), 1u);
}

TEST(CopyForms, ExtrudeOffersDeletingOnlyForElements)
{
    for (int mode : {0, 1, 2}) {
        kyExtrudeForm form;
        form.m_nMode = mode;
        const kyFormDesc d = form.Describe();
        // The field must also be bound to an int: a control with this id and no value behind it
        // would not count as an offer.
        const bool offered = std::any_of(d.fields.begin(), d.fields.end(),
                                         [](const kyFormField& f) { return f.pInt != nullptr && f.controlId == 3410; });
        EXPECT_EQ(offered, mode != 0) << mode;
    }
    kyRevolveForm revolve;
    EXPECT_EQ(revolve.Describe().caption, "Revolve Selected Members to Shells");
}

// With "Delete selected" on by default, a list that sweeps nowhere would take the members away and put
// nothing in their place.
TEST_F(CopyCommands, ExtrudeThatSweepsNowhereKeepsTheSelectedMembers)
{
    for (const char* list : {"", "0", "0, 0"}) {
        SCOPED_TRACE(list);
        OneMember();
        doc->m_CaseLoads.resize(1);
        // A load on the member would go with it, so its survival shows that the member was not
        // deleted and put back without its loads.
        doc->m_CaseLoads[0].ptLoads = {kyPtLoad(1)};
        doc->CheckPoint();
        doc->SetModifiedFlag(false);
        frame.hints.clear();
        const std::size_t undo = doc->UndoCount();
        // Only the list is filled in, so "Delete selected" keeps its default, which is the risky
        // case.
        script.steps.push_back(Fill<kyExtrudeForm>([list](kyExtrudeForm& f) { f.m_strDistanceList = list; }));
        Run(ID_extrudemember);
        EXPECT_EQ(numbers(doc->m_Members), (std::vector<int>{1}));
        EXPECT_EQ(doc->m_CaseLoads[0].ptLoads.size(), 1u);
        EXPECT_TRUE(doc->m_Shell4s.empty());
        EXPECT_TRUE(frame.hints.empty());
        EXPECT_EQ(doc->UndoCount(), undo);
    }

    // A turn from an angle to itself puts every layer on the members.
    OneMember();
    doc->m_Nodes = {node(1, 1), node(2, 1, 5)};
    // Equal angles make a turn of 0 degrees. The default turn of the same form does replace the
    // member by shells, as the test of the hints shows.
    script.steps.push_back(Fill<kyRevolveForm>([](kyRevolveForm& f) { f.m_dStartAngle = f.m_dEndAngle = 0.0; }));
    Run(ID_revolvemember);
    EXPECT_EQ(numbers(doc->m_Members), (std::vector<int>{1}));
    EXPECT_TRUE(doc->m_Shell4s.empty());
}
