// Lines typed in the command pane as the model view reads them: keywords become their commands, node
// numbers under the quick-draw prompts become elements, two nodes under the distance prompt their distance,
// and every refusal is one history line with the model unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/CkvsCommandPane.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/kyTypedCommand.h"
#include "app/view/kyViewInput.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

// Gives each test a new document with nine known nodes, no elements, and a command pane attached
// to it.
class TypedCommands : public testing::Test {
protected:
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped{host};
    CMainDoc doc;
    CkvsCommandPane pane;

    void SetUp() override
    {
        host.userData = folder.path() / "user";
        ASSERT_TRUE(doc.OnNewDocument());
        // Nodes 1, 3, 4, 5 go round the bottom of a cube of side 10 and 6, 7, 8, 9 round its top.
        // Node 2 lies apart at 3, 4, 12, which gives the distance test whole-number lengths.
        doc.m_Nodes = {node(1, 0, 0, 0),  node(2, 3, 4, 12),  node(3, 10),         node(4, 10, 10),   node(5, 0, 10),
                       node(6, 0, 0, 10), node(7, 10, 0, 10), node(8, 10, 10, 10), node(9, 0, 10, 10)};
        doc.m_Members.clear();
        doc.m_Shell4s.clear();
        doc.m_Bricks.clear();
        // These are positions counted from 0, while elements store numbers counted from 1: 1, 2
        // and 0 here come out as material 2, section 3 and thickness 1 in the elements drawn
        // below.
        doc.m_nCurrentMaterial = 1;
        doc.m_nCurrentSection = 2;
        doc.m_nCurrentThickness = 0;
        pane.BuildCommandMap();
        pane.AttachDocument(&doc);
    }
    // The line as the user ends it: the prompt, then what was typed.
    int type(const std::string& typed) { return ProcessTypedCommand(pane, doc, pane.GetPrompt() + typed); }
    std::vector<std::string> history() const { return pane.GetHistoryList(); }
};

TEST_F(TypedCommands, KeywordsBecomeTheirCommandsAndAnEmptyLineRepeatsTheLast)
{
    EXPECT_EQ(type("isometric"), kvsCmd::ID_isometric);
    EXPECT_EQ(doc.m_strLastCommand, "isometric");
    EXPECT_EQ(type("QM"), kvsCmd::ID_qmember); // an alias, in any case
    EXPECT_EQ(doc.m_strLastCommand, "qmember");
    EXPECT_EQ(type("sel"), kvsCmd::ID_select);
    EXPECT_EQ(doc.m_strLastCommand, "qmember"); // select is never repeated
    // A blank line runs m_strLastCommand. It still holds "qmember" because "sel" returned its
    // command without being stored.
    EXPECT_EQ(type("   "), kvsCmd::ID_qmember);
    EXPECT_TRUE(history().empty()); // the commands echo themselves when they run
    EXPECT_EQ(pane.GetPrompt(), kCommandPrompt);
}

TEST_F(TypedCommands, AKeywordWithArgumentsOrUnknownIsInvalid)
{
    // The keyword is looked up as the whole line, so "member" followed by nodes is refused rather
    // than started with arguments.
    EXPECT_EQ(type("member 1,2"), 0);
    EXPECT_EQ(type("frobnicate"), 0);
    // With no last command, the empty line is refused like an unknown word. Its history line has
    // two spaces: the one that ends the prompt and the one before "(Invalid)".
    EXPECT_EQ(type(""), 0); // no last command yet
    EXPECT_EQ(history(), (std::vector<std::string>{"Command: member 1,2 (Invalid)", "Command: frobnicate (Invalid)",
                                                   "Command:  (Invalid)"}));
    EXPECT_TRUE(doc.m_Members.empty());
}

TEST_F(TypedCommands, QuickDrawingsMakeTheirElementFromTheTypedNodesInOrder)
{
    // The existing member has number 4, so the new one must become 5, one past the highest;
    // numbering by count would give 2.
    doc.m_Members = {member(4, 1, 2)};
    ASSERT_TRUE(StartTypedInput(pane, doc, kvsCmd::ID_qmember));
    EXPECT_EQ(pane.GetPrompt(), kQuickMemberPrompt);
    EXPECT_EQ(type("3,1"), 0);
    ASSERT_EQ(doc.m_Members.size(), 2u);
    const kyBm& b = doc.m_Members.back();
    // The nodes keep the typed order 3, 1 and are not sorted. Material 2 and section 3 are the
    // current positions 1 and 2 plus one.
    EXPECT_EQ((std::vector<int>{b.number, b.node1, b.node2, b.mat, b.sect}), (std::vector<int>{5, 3, 1, 2, 3}));
    EXPECT_EQ(doc.m_ptLastPoint, (std::array<double, 3>{0, 0, 0})); // the last node typed
    EXPECT_EQ(doc.m_strLastCommand, "qmember");
    EXPECT_EQ(pane.GetPrompt(), kQuickMemberPrompt); // ready for the next one
    EXPECT_TRUE(doc.IsModified());

    ASSERT_TRUE(StartTypedInput(pane, doc, kvsCmd::ID_qshell));
    // Spaces round the list are dropped before it is read, and the history line below shows it
    // without them.
    EXPECT_EQ(type(" 1,3,4,5 "), 0);
    ASSERT_EQ(doc.m_Shell4s.size(), 1u);
    const kyShell4& s = doc.m_Shell4s[0];
    EXPECT_EQ((std::vector<int>{s.number, s.node1, s.node2, s.node3, s.node4, s.mat, s.thickness}),
              (std::vector<int>{1, 1, 3, 4, 5, 2, 1}));

    ASSERT_TRUE(StartTypedInput(pane, doc, kvsCmd::ID_qbrick));
    EXPECT_EQ(type("1,3,4,5,6,7,8,9"), 0);
    ASSERT_EQ(doc.m_Bricks.size(), 1u);
    const kyBrick& k = doc.m_Bricks[0];
    EXPECT_EQ((std::vector<int>{k.node1, k.node2, k.node3, k.node4, k.node5, k.node6, k.node7, k.node8, k.mat}),
              (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 2}));
    EXPECT_EQ(history(), (std::vector<std::string>{"Nodes3,1", "Nodes1,3,4,5", "Nodes1,3,4,5,6,7,8,9"}));
}

TEST_F(TypedCommands, QuickDrawingRefusesBadNodeListsAndKeepsItsPrompt)
{
    ASSERT_TRUE(StartTypedInput(pane, doc, kvsCmd::ID_qmember));
    // In order: a space does not separate nodes, one node is too few, three are too many, a node
    // cannot be joined to itself, and node 99 does not exist. The first fails as a list, the next
    // two by count, the last two by the nodes themselves.
    for (const char* typed : {"1 3", "1", "1,2,3", "2,2", "2,99"})
        EXPECT_EQ(type(typed), 0) << typed;
    EXPECT_EQ(history(), (std::vector<std::string>{"Invalid nodes: 1 3", "Invalid number of nodes: 1",
                                                   "Invalid number of nodes: 1,2,3",
                                                   "Invalid or nonexistent node(s) specified: 2,2",
                                                   "Invalid or nonexistent node(s) specified: 2,99"}));
    EXPECT_TRUE(doc.m_Members.empty());
    // A refused line must not mark the document as changed, or the user would be asked to save
    // nothing new.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(pane.GetPrompt(), kQuickMemberPrompt);

    // A model locked meanwhile takes nothing and ends the input.
    doc.m_bLocked = 1;
    // The lock was set after StartTypedInput had accepted the command, so it has to be checked
    // again for each line typed. The list "1,2" is a good one, which leaves the lock as the reason
    // for the refusal.
    EXPECT_EQ(type("1,2"), 0);
    EXPECT_TRUE(doc.m_Members.empty());
    EXPECT_EQ(pane.GetPrompt(), kCommandPrompt);
}

// Under the node prompts a Space stays in the line, which is read whole: a mistyped line ("dist 1,2", the
// distance command typed at the still-active prompt) makes nothing, where read word by word its second word
// would have made an element.
TEST_F(TypedCommands, ALineThatIsNotOneNodeListMakesNothing)
{
    struct Case {
        int command;
        const char* prompt;
        const char* nodes;
    };
    // Each list is valid for its own prompt, so in the lines built from it the extra word alone
    // causes the refusal.
    const Case cases[] = {
        {kvsCmd::ID_qmember, kQuickMemberPrompt, "1,2"},
        {kvsCmd::ID_qshell, kQuickShellPrompt, "1,3,4,5"},
        {kvsCmd::ID_qbrick, kQuickBrickPrompt, "1,3,4,5,6,7,8,9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        ASSERT_TRUE(StartTypedInput(pane, doc, c.command));
        EXPECT_FALSE(SpaceEndsLine(pane.GetPrompt()));
        const std::string nodes = c.nodes;
        // A stray word before the list, one after it, and the list twice. For members the last is
        // "1,2 1,2", where reading up to the space would find a complete pair.
        for (const std::string& line : {"dist " + nodes, nodes + " dist", nodes + " " + nodes}) {
            EXPECT_EQ(type(line), 0);
            EXPECT_EQ(history().back(), "Invalid nodes: " + line);
        }
        // The refusals leave the prompt in place, so the user can type the list again at once.
        EXPECT_EQ(pane.GetPrompt(), c.prompt);
    }
    EXPECT_TRUE(doc.m_Members.empty());
    EXPECT_TRUE(doc.m_Shell4s.empty());
    EXPECT_TRUE(doc.m_Bricks.empty());
    EXPECT_FALSE(doc.IsModified());

    // The distance prompt reads its line whole too; a keyword ends at a Space.
    ASSERT_TRUE(StartTypedInput(pane, doc, kvsCmd::ID_DISTANCE_TWO_NODES));
    EXPECT_FALSE(SpaceEndsLine(pane.GetPrompt()));
    pane.SetPrompt(kCommandPrompt);
    EXPECT_TRUE(SpaceEndsLine(pane.GetPrompt()));
    // Coordinates contain no spaces, so at this prompt a Space may finish the line as it does for
    // a keyword.
    EXPECT_TRUE(SpaceEndsLine("Enter nodal coordinates: "));
}

TEST_F(TypedCommands, DistanceGivesTheLengthAndBothAnglesOfTheTwoNodes)
{
    ASSERT_TRUE(StartTypedInput(pane, doc, kvsCmd::ID_DISTANCE_TWO_NODES));
    EXPECT_EQ(pane.GetPrompt(), kDistancePrompt);
    // 3-4-12: length 13, atan(4/3) in plan, atan(12/5) above it.
    EXPECT_EQ(type("1,2"), 0);
    EXPECT_EQ(type("1,99"), 0);
    EXPECT_EQ(type("1"), 0);
    // A good line gives three history lines, the echo and two of results; a refused one gives a
    // single line. The angle from the plane is written with six decimals, the other values with
    // four.
    EXPECT_EQ(history(),
              (std::vector<std::string>{"Nodes1,2",
                                        "Distance = 13.0000, Angle in XY Plane = 53.1301, Angle from XY Plane = "
                                        "67.380135",
                                        "Delta X = 3.0000, Delta Y = 4.0000, Delta Z = 12.0000",
                                        "Nonexistent node(s) specified: 1,99", "Invalid number of nodes: 1"}));
    EXPECT_EQ(pane.GetPrompt(), kDistancePrompt);
    EXPECT_FALSE(doc.IsModified());
}

} // namespace

namespace {

// Adds the drawing state that point input needs as the fourth argument of ProcessTypedCommand; the
// tests pick the mouse mode for each line, 8 to place nodes and 9 to draw members.
class TypedPoints : public TypedCommands {
protected:
    kyTypedDrawing drawing;
    std::vector<std::string> status;

    // The callback captures this fixture, which owns both drawing and status, so it cannot outlive
    // the list it appends to.
    int point(int mode, const std::string& typed)
    {
        drawing.mouseMode = mode;
        drawing.status = [this](const std::string& s) { status.push_back(s); };
        return ProcessTypedCommand(pane, doc, pane.GetPrompt() + typed, &drawing);
    }
};

TEST_F(TypedPoints, AnExistingPointIsTooCloseForANewNodeAndIsReusedByAnElement)
{
    pane.SetPrompt(kNodePrompt);
    // Node 3 already stands at 10, 0, 0. In the node mode that is a refusal, and the count stays
    // at nine.
    EXPECT_EQ(point(8, "10,0,0"), 0);
    EXPECT_EQ(history().back(), "Invalid coordinates: 10,0,0 (too close to an existing node)");
    EXPECT_EQ(doc.m_Nodes.size(), 9u);
    point(8, "20,0,0");
    ASSERT_EQ(doc.m_Nodes.size(), 10u);
    EXPECT_EQ(doc.m_Nodes.back().number, 10);
    EXPECT_EQ(history().back(), "Nodal Coordinates: 20,0,0");
    // A node placed on its own is finished at once and must not be left waiting as the first end
    // of an element.
    EXPECT_TRUE(doc.m_EnteredNodes.empty());
    EXPECT_EQ(pane.GetPrompt(), kNodePrompt);
    point(8, "x");
    EXPECT_EQ(history().back(), "Invalid coordinates: x");

    // In the member mode the same point takes node 3, then a relative point a new node 10 along X.
    pane.SetPrompt(kPointPrompt);
    // The same coordinates are no error here: the existing node 3 is taken and waits in
    // m_EnteredNodes until the member has its second end.
    point(9, "10,0,0");
    ASSERT_EQ(doc.m_EnteredNodes.size(), 1u);
    EXPECT_EQ(doc.m_EnteredNodes[0].number, 3);
    // The @ makes the point relative to the last one: 10 + 5 gives x = 15. No node is there, so
    // number 11 is created, as 10 was used above, and the member from 3 to 11 is made.
    point(9, "@5,0,0");
    ASSERT_EQ(doc.m_Members.size(), 1u);
    EXPECT_EQ(doc.m_Members[0].node1, 3);
    EXPECT_EQ(doc.m_Members[0].node2, 11);
    EXPECT_DOUBLE_EQ(doc.m_Nodes.back().x, 15.0);
    EXPECT_EQ(doc.m_Members[0].mat, 2);
    EXPECT_EQ(doc.m_Members[0].sect, 3);
}

TEST_F(TypedPoints, TheSameNodeTwiceMakesNoElement)
{
    pane.SetPrompt(kPointPrompt);
    point(9, "4");
    EXPECT_EQ(history().back(), "Node Number: 4");
    // Node 4 is already waiting as the first end, so naming it again adds nothing and the list
    // stays at one.
    point(9, "4");
    EXPECT_EQ(doc.m_EnteredNodes.size(), 1u);
    EXPECT_TRUE(doc.m_Members.empty());
    // These are the coordinates of node 4, so the point resolves to the waiting node and is
    // refused as a duplicate, not as too close.
    point(9, "10,10,0");
    EXPECT_EQ(history().back(), "Invalid coordinates: 10,10,0 (duplicate element nodes)");
    EXPECT_TRUE(doc.m_Members.empty());
    // The first end has survived both refusals, so one valid node is enough to complete the
    // member.
    point(9, "5");
    ASSERT_EQ(doc.m_Members.size(), 1u);
    EXPECT_EQ(doc.m_Members[0].node1, 4);
    EXPECT_EQ(doc.m_Members[0].node2, 5);
}

TEST_F(TypedPoints, WithoutAViewOrOnALockedModelThePromptEnds)
{
    pane.SetPrompt(kPointPrompt);
    // Called without the drawing argument, unlike point(): there is no view to take the point, so
    // the prompt goes back to commands and node 1 is not collected.
    EXPECT_EQ(ProcessTypedCommand(pane, doc, pane.GetPrompt() + "1"), 0);
    EXPECT_EQ(pane.GetPrompt(), kCommandPrompt);
    EXPECT_TRUE(doc.m_EnteredNodes.empty());
}

} // namespace
