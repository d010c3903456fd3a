// Geometry > Auto-Mesh Shell4s through the document, on triangles and short chains of members: what the mesh
// model gets, the refusals with their messages (nothing changed), enabling, and one undo step per edit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyAutoMeshCommands.h"
#include "dialogs/core/forms/kyAutoMeshForms.h"
#include "dialogs/core/tests/kyEditCommandTesting.h"
#include "testsupport/kyModelFixtures.h"

namespace {

using namespace kvsCmd;

// Puts the auto-mesh commands on a test document and drives them through script: its steps fill in
// the dialogs, notices collects the refusals and forms shows whether a dialog was reached.
// Assigning {} to script clears them between cases.
class AutoMesh : public EditCommandTest {
protected:
    void SetUp() override
    {
        EditCommandTest::SetUp();
        // The factory passes on the fixture's own script, so a test can refill or clear it long
        // after the commands were registered.
        AddAutoMeshCommands(doc->Commands(), [this] { return std::make_unique<ScriptedHost>(script); });
        // Triangle 1-2-3 on nodes 12 (0, 0), 13 (6, 0), 14 (0, 6); inside it triangle 4-5-6 on nodes 15 (1, 1),
        // 16 (2, 1), 17 (1, 2); node 18 (3, 1) inside the first, for trees.
        doc->m_Nodes = {node(12, 0, 0), node(13, 6, 0), node(14, 0, 6), node(15, 1, 1),
                        node(16, 2, 1), node(17, 1, 2), node(18, 3, 1)};
        doc->m_Members = {member(1, 12, 13), member(2, 13, 14), member(3, 14, 12),
                          member(4, 15, 16), member(5, 16, 17), member(6, 17, 15)};
        // Cleared after the model is set up, so that IsModified later speaks for the command under
        // test and not for this preparation.
        doc->SetModifiedFlag(false);
    }
    // Replaces the whole selection: listed numbers get status 1 and the others 0, for nodes as
    // well as members. Select({4, 5, 6}) therefore also drops the selected nodes.
    void Select(std::vector<int> members, std::vector<int> nodes = {})
    {
        for (kyBm& m : doc->m_Members)
            m.status = std::find(members.begin(), members.end(), m.number) != members.end() ? 1 : 0;
        for (kyNd& n : doc->m_Nodes)
            n.status = std::find(nodes.begin(), nodes.end(), n.number) != nodes.end() ? 1 : 0;
    }
    // Selects the members, queues the answers to the dialog and runs the command. An empty name
    // keeps the one the dialog proposes. The action says what becomes of the members: 0 keeps
    // them, 1 makes them inactive, 2 deletes them.
    void AddRegion(std::vector<int> members, double step = 0.5, std::string name = {}, int action = 0)
    {
        Select(std::move(members));
        script.steps.clear(); // a refusal before its dialog leaves its step
        // The arguments are captured by value because a refusal before the dialog leaves the step
        // in the script after this method has returned.
        script.steps.push_back(Fill<kyMeshAddRegionForm>([=, this](kyMeshAddRegionForm& f) {
            // Read before the name is typed over, so it holds what the dialog itself suggested.
            proposed = f.m_strName;
            if (!name.empty())
                f.m_strName = name;
            f.m_dCurveStep = step;
            f.m_dRef = 0.1;
            f.m_nMemberAction = action;
        }));
        Run(ID_meshaddregion);
    }
    // Holes and trees share one form, and the command id decides which of them is made. The region
    // is a place in the dialog's list, counted from 0, so the default 0 means the first region and
    // not region number 0.
    void AddInRegion(int id, std::vector<int> members, std::string name, double step = 0.25, int region = 0)
    {
        Select(std::move(members));
        script.steps.clear();
        script.steps.push_back(Fill<kyMeshAddHoleForm>([=](kyMeshAddHoleForm& f) {
            f.m_nRegion = region;
            f.m_strName = name;
            f.m_dCurveStep = step;
        }));
        Run(id);
    }
    const kyMesh& Mesh() const { return doc->m_Mesh; }
    std::vector<std::string> Notices() const { return script.notices; }
    std::string proposed;
};

double Step(const kyMesh& mesh, const std::string& curve)
{
    // at() throws for an unknown name, so a curve that was never made fails the test instead of
    // passing as some default step.
    return mesh.curves.at(curve).step;
}

} // namespace

TEST_F(AutoMesh, AddRegionMakesPointsNamedAfterNodesAndOneCurvePerMemberFromAClosedTriangle)
{
    AddRegion({1, 2, 3});
    EXPECT_EQ(proposed, "REGION 1");
    ASSERT_EQ(Mesh().regions.size(), 1u);
    const kyMeshRegion& r = Mesh().regions.at(1);
    EXPECT_EQ(r.label, "REGION 1");
    EXPECT_DOUBLE_EQ(r.ref, 0.1);
    EXPECT_FALSE(r.inactive);
    // A new curve is named QL and a new point P, each followed by the number of its member or node
    // as long as that is free.
    EXPECT_EQ(r.curves, (std::vector<std::string>{"QL1", "QL2", "QL3"}));
    ASSERT_EQ(Mesh().points.size(), 3u);
    const kyMeshPoint& p13 = Mesh().points.at("P13");
    EXPECT_EQ(p13.number, 13);
    EXPECT_EQ(std::make_pair(p13.x, p13.y), std::make_pair(6.0, 0.0));
    const kyMeshCurve& c2 = Mesh().curves.at("QL2");
    EXPECT_EQ(c2.type, 1);
    // Curves refer to points by number, not by label. Member 2 runs from node 13 to node 14, so
    // its curve holds 13 and then 14.
    EXPECT_EQ(c2.points, (std::vector<int>{13, 14})) << "in member order";
    EXPECT_EQ(c2.step, 0.5);
    for (const kyBm& m : doc->m_Members)
        EXPECT_EQ(m.status, 0) << "no selection is left";
    // Exactly one entry: the points, curves and region are announced together as one change.
    EXPECT_EQ(frame.hints, std::vector<int>{-1});
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(Notices().empty());
}

TEST_F(AutoMesh, AddRegionRefusesWhatIsNotOneClosedLoopAndChangesNothing)
{
    struct Case {
        const char* what;
        std::vector<int> members;
        std::string message;
    };
    // In the last case each triangle is closed by itself, but six members in two loops are not one
    // boundary.
    const Case cases[] = {
        {"nothing selected", {}, "No members are selected as the boundary of mesh region"},
        {"open chain", {1, 2}, "Selected members do not form a closed polygon"},
        {"two separate triangles", {1, 2, 3, 4, 5, 6}, "Selected members do not form a closed polygon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the notices of the case before, since the whole list is compared with a single
        // message.
        script = {};
        AddRegion(c.members);
        EXPECT_EQ(Notices(), std::vector<std::string>{c.message});
        EXPECT_EQ(script.forms, 0) << "refused before the dialog";
        EXPECT_TRUE(Mesh().points.empty());
        EXPECT_TRUE(Mesh().regions.empty());
    }
    // Checked after the loop, so it covers all three refusals at once.
    EXPECT_TRUE(frame.hints.empty());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(AutoMesh, RegionsSharingAnEdgeShareItsPointsAndCurveWhichTakesTheLastStep)
{
    doc->m_Nodes.push_back(node(19, 6, 6));
    doc->m_Members.push_back(member(7, 13, 19));
    doc->m_Members.push_back(member(8, 19, 14));
    AddRegion({1, 2, 3}, 0.5);
    // Selection is a flag on each member and carries no order, so the curves follow the document's
    // list: 2, 7, 8 although 7, 8, 2 was asked for.
    AddRegion({7, 8, 2}, 2.0);
    ASSERT_EQ(Mesh().regions.size(), 2u);
    EXPECT_EQ(Mesh().regions.at(2).curves, (std::vector<std::string>{"QL2", "QL7", "QL8"})) << "member-list order";
    // The edge from 13 to 14 is stored once: nodes 12, 13, 14 and 19 give four points, and members
    // 1, 2, 3, 7 and 8 give five curves.
    EXPECT_EQ(Mesh().points.size(), 4u);
    EXPECT_EQ(Mesh().curves.size(), 5u);
    // The step belongs to the curve and not to the region, so the second region's 2.0 also holds
    // for the first along the shared edge. QL1 is not shared and keeps 0.5.
    EXPECT_EQ(Step(Mesh(), "QL2"), 2.0);
    EXPECT_EQ(Step(Mesh(), "QL1"), 0.5);

    script = {};
    // "region 1" clashes with "REGION 1" because case is ignored. The name has to be checked
    // before the step of 1.0 reaches the curves.
    AddRegion({1, 2, 3}, 1.0, "region 1");
    EXPECT_EQ(Notices(), std::vector<std::string>{"Region name already exists"});
    EXPECT_EQ(Mesh().regions.size(), 2u);
    EXPECT_EQ(Step(Mesh(), "QL2"), 2.0) << "a refused name changes no step";
}

TEST_F(AutoMesh, ATakenPointOrCurveNameGivesTheLowestFreeNumberAndAPointAtTheSameSpotIsReused)
{
    // P14 at (50, 0) holds the name that node 14 would get, while P40 at (6, 0) lies exactly on
    // node 13. The first forces a new number and the second a shared point.
    kyMeshPoint elsewhere(14), atNode13(40);
    elsewhere.label = "P14", elsewhere.x = 50.0;
    atNode13.label = "P40", atNode13.x = 6.0;
    // Curve number 1 is taken under the label C1, so member 1 must avoid the number even though
    // the name QL1 is free.
    kyMeshCurve arc(1);
    arc.label = "C1", arc.type = 2, arc.points = {14, 40, 14};
    doc->m_Mesh.points = {{"P14", elsewhere}, {"P40", atNode13}};
    doc->m_Mesh.curves = {{"C1", arc}};
    AddRegion({1, 2, 3});
    // P14 and P40 were there already; P12 for node 12 and P1 for node 14 are added, and node 13
    // adds none.
    EXPECT_EQ(Mesh().points.size(), 4u);
    EXPECT_EQ(Mesh().points.at("P14").x, 50.0) << "the other point keeps its name and place";
    EXPECT_EQ(Mesh().points.at("P1").y, 6.0) << "node 14 takes the lowest free number";
    EXPECT_EQ(Mesh().points.count("P13"), 0u) << "node 13 is on P40";
    // Member 1 would be curve 1, which the arc holds: numbers 2, 3, 4 follow.
    EXPECT_EQ(Mesh().regions.at(1).curves, (std::vector<std::string>{"QL2", "QL3", "QL4"}));
    EXPECT_EQ(Mesh().curves.at("QL2").points, (std::vector<int>{12, 40}));
    // Member 2 runs from node 13 to node 14, which are now points 40 and 1.
    EXPECT_EQ(Mesh().curves.at("QL3").points, (std::vector<int>{40, 1}));
}

TEST_F(AutoMesh, AMemberWithAMissingEndNodeIsSaidAndLeavesTheModelAsItWas)
{
    // With both ends moved to node 99 the members still close as 99-13-14-99. They pass the loop
    // check, and the failure comes from looking up the missing node.
    doc->m_Members[2].node2 = 99;
    doc->m_Members[0].node1 = 99;
    AddRegion({1, 2, 3});
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0], "error finding node 99\nThe model is left as it was.");
    // Nodes 13 and 14 do exist, so the empty list shows that no half-made boundary is left behind.
    EXPECT_TRUE(Mesh().points.empty());
    EXPECT_TRUE(Mesh().regions.empty());
    EXPECT_EQ(doc->m_Members[0].status, 1) << "the selection stays for another try";
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(AutoMesh, AHoleGoesIntoTheChosenRegionAndIsRefusedWithoutRegionOrClosedLoop)
{
    // Without a region the command refuses before its dialog, even though the selected members
    // form a proper loop.
    AddInRegion(ID_meshaddhole, {4, 5, 6}, "OPENING");
    EXPECT_EQ(Notices(), std::vector<std::string>{"There is no region to add a hole"});
    EXPECT_EQ(script.forms, 0);

    AddRegion({1, 2, 3});
    script = {};
    AddInRegion(ID_meshaddhole, {4, 5, 6}, "OPENING", 0.25);
    // The streamed text is evaluated when the assertion fails, so Notices()[0] is not read from an
    // empty list.
    ASSERT_TRUE(Notices().empty()) << Notices()[0];
    // Regions and holes are numbered from 1, unlike the dialog's list places, which start at 0.
    const kyMeshHole& h = Mesh().regions.at(1).holes.at(1);
    EXPECT_EQ(h.label, "OPENING");
    EXPECT_EQ(h.curves, (std::vector<std::string>{"QL4", "QL5", "QL6"}));
    EXPECT_EQ(Step(Mesh(), "QL5"), 0.25);
    // The hole's corners join the mesh's common point list: three from the region and three from
    // the hole.
    EXPECT_EQ(Mesh().points.size(), 6u);

    struct Case {
        const char* what;
        std::vector<int> members;
        const char* name;
        std::string message;
    };
    // Each case runs against the hole made above, so its count must stay at 1. "opening" is
    // refused because "OPENING" exists and case does not matter.
    const Case refused[] = {
        {"nothing selected", {}, "H", "No members are selected as the boundary of mesh hole"},
        {"open chain", {4, 5}, "H", "Selected members do not form a closed polygon"},
        {"same name in another case", {4, 5, 6}, "opening", "Hole name already exists"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        script = {};
        AddInRegion(ID_meshaddhole, c.members, c.name);
        EXPECT_EQ(Notices(), std::vector<std::string>{c.message});
        EXPECT_EQ(Mesh().regions.at(1).holes.size(), 1u);
    }
}

TEST_F(AutoMesh, AHoleOfMoreThan200CurvesIsRefused)
{
    AddRegion({1, 2, 3});
    // A closed polygon of 201 members round node 18.
    const int count = 201;
    // 201 is the smallest count over the limit of 200. Numbers from 100 up keep clear of the
    // fixture's nodes 12 to 18 and members 1 to 6.
    std::vector<int> loop;
    for (int k = 0; k < count; ++k) {
        const double a = 2.0 * M_PI * k / count;
        doc->m_Nodes.push_back(node(100 + k, 3 + 0.5 * std::cos(a), 1 + 0.5 * std::sin(a)));
        // The remainder closes the ring: for k = 200 it is 201 % 201 = 0, so member 300 runs from
        // node 300 back to node 100.
        doc->m_Members.push_back(member(100 + k, 100 + k, 100 + (k + 1) % count));
        loop.push_back(100 + k);
    }
    script = {};
    AddInRegion(ID_meshaddhole, loop, "RING");
    EXPECT_EQ(Notices(), std::vector<std::string>{"A hole cannot contain more than 200 curves"});
    EXPECT_TRUE(Mesh().regions.at(1).holes.empty());
}

TEST_F(AutoMesh, ATreeIsAnOpenConnectedChainWithinTheCurveLimit)
{
    // A "Y" at node 18: members 7, 8, 9 to nodes 15, 16 and 13.
    doc->m_Members.push_back(member(7, 18, 15));
    doc->m_Members.push_back(member(8, 18, 16));
    doc->m_Members.push_back(member(9, 18, 13));
    // Refused for want of a region, before the tree's own shape is looked at.
    AddInRegion(ID_meshaddtree, {7, 8}, "T");
    EXPECT_EQ(Notices(), std::vector<std::string>{"There is no region to add tree"});
    AddRegion({1, 2, 3});

    struct Case {
        const char* what;
        std::vector<int> members;
        int maxCurves;
        std::string message;
    };
    // Members 7 and 2 have ends 18-15 and 13-14, with no node in common. The last case is a proper
    // tree, so the setting of 2 is the sole reason to refuse its three members.
    const Case refused[] = {
        {"nothing selected", {}, 150, "No members are selected as tree"},
        {"closed and connected",
         {4, 5, 6},
         150,
         "Selected members form a closed polygon which is not permitted for tree"},
        {"two pieces", {7, 2}, 150, "Selected members are not all connected"},
        {"over the setting",
         {7, 8, 9},
         2,
         "The number of selected members (3) exceeds the maximum curves per tree (2)"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        script = {};
        doc->m_nMaxCurvesPerTree = c.maxCurves;
        AddInRegion(ID_meshaddtree, c.members, "T");
        EXPECT_EQ(Notices(), std::vector<std::string>{c.message});
        EXPECT_EQ(script.forms, 0);
        EXPECT_TRUE(Mesh().regions.at(1).trees.empty());
    }
    // Three members against a limit of three: the setting itself is still allowed. The branching
    // at node 18 is no obstacle, since a tree need not be a single line.
    doc->m_nMaxCurvesPerTree = 3;
    script = {};
    AddInRegion(ID_meshaddtree, {7, 8, 9}, "Y", 0.3);
    ASSERT_TRUE(Notices().empty()) << Notices()[0];
    const kyMeshTree& t = Mesh().regions.at(1).trees.at(1);
    EXPECT_EQ(t.label, "Y");
    EXPECT_EQ(t.curves, (std::vector<std::string>{"QL7", "QL8", "QL9"}));
    EXPECT_EQ(Mesh().curves.at("QL9").points, (std::vector<int>{18, 13})) << "P13 is the region's corner";
    // "y" counts as a repeat of "Y". Member 7 already has its curve from the first tree, but it is
    // the name that is refused.
    script = {};
    AddInRegion(ID_meshaddtree, {7}, "y");
    EXPECT_EQ(Notices(), std::vector<std::string>{"tree name already exists"});
}

TEST_F(AutoMesh, InternalPointsAreTheSelectedNodesInTheChosenRegionWithinTheirLimit)
{
    Select({}, {15, 18});
    Run(ID_meshaddinternalpoints);
    EXPECT_EQ(Notices(), std::vector<std::string>{"There is no region to add internal points"});
    AddRegion({1, 2, 3});
    // The region dialog clears the node selection too, because AddRegion calls Select with members
    // alone. The nodes are therefore selected again further down.
    AddRegion({4, 5, 6}, 0.5, "SMALL");

    script = {};
    Select({});
    Run(ID_meshaddinternalpoints);
    EXPECT_EQ(Notices(), std::vector<std::string>{"No nodes are selected as internal points"});

    script = {};
    Select({}, {15, 18});
    script.steps.push_back(Fill<kyMeshAddInternalPointsForm>([](kyMeshAddInternalPointsForm& f) {
        // The dialog lists the regions by label in order of their numbers, so list place 0 below
        // means region 1.
        EXPECT_EQ(f.m_arrRegionNames, (std::vector<std::string>{"REGION 1", "SMALL"}));
        f.m_nRegion = 0, f.m_dStep = 0.2, f.m_dRadius = 1.5;
    }));
    Run(ID_meshaddinternalpoints);
    const auto& points = Mesh().regions.at(1).internalPoints;
    ASSERT_EQ(points.size(), 2u);
    // An internal point is named PINT with its node's number and takes over that number and the
    // node's coordinates.
    EXPECT_EQ(points[1].label, "PINT18");
    EXPECT_EQ(points[1].number, 18);
    EXPECT_EQ(std::make_pair(points[1].x, points[1].y), std::make_pair(3.0, 1.0));
    EXPECT_EQ(points[1].region, 1);
    EXPECT_EQ(std::make_pair(points[1].step, points[1].radius), std::make_pair(0.2, 1.5));
    EXPECT_EQ(doc->m_Nodes[3].status, 0) << "the selection is cleared";

    // 9998 points already: two more make 10000.
    doc->m_Mesh.regions.at(2).internalPoints.resize(9996);
    script = {};
    // The limit counts the points of both regions together: 2 in region 1, 9996 in region 2 and
    // the 2 nodes selected here make 10000, one more than allowed.
    Select({}, {16, 17});
    Run(ID_meshaddinternalpoints);
    EXPECT_EQ(Notices(), std::vector<std::string>{"The number of internal points (10000) cannnot exceed 9999"});
    EXPECT_EQ(script.forms, 0);
}

TEST_F(AutoMesh, TheSelectedMembersAreKeptInactivatedOrDeletedAsAsked)
{
    struct Case {
        int action;
        std::size_t members;
        int inactive;
    };
    // Deleting three of the six members leaves three. With the other actions all six stay, and
    // just the inactive flag differs.
    for (const Case c : {Case{0, 6u, 0}, Case{1, 6u, 1}, Case{2, 3u, 0}}) {
        SCOPED_TRACE(c.action);
        // Builds the model afresh for each action, since the case before has added a region and
        // may have changed the members.
        SetUp();
        AddRegion({1, 2, 3}, 0.5, {}, c.action);
        ASSERT_EQ(Mesh().regions.size(), 1u);
        EXPECT_EQ(doc->m_Members.size(), c.members);
        // After a deletion the first member left is number 4, which was never selected, so it must
        // be active.
        EXPECT_EQ(doc->m_Members[0].inactive, c.action == 2 ? 0 : c.inactive);
        EXPECT_EQ(doc->m_Members.back().inactive, 0) << "member 6 was not selected";
        EXPECT_EQ(frame.hints.back(), -1);
    }
    // Holds after the loop because deletion is the last case.
    EXPECT_EQ(doc->m_Members.front().number, 4) << "members 1 to 3 are gone";
}

// Starts from a mesh with every kind of object. It is built by running the add commands
// themselves, so these edits are also on the undo stack when a test begins.
class AutoMeshEdits : public AutoMesh {
protected:
    // Region 1 on the outer triangle with hole 1 on the inner one, trees 1 (member 7) and 2 (member 8) and
    // internal points 15 and 18; region 2 "OTHER" on the inner triangle.
    void SetUp() override
    {
        AutoMesh::SetUp();
        doc->m_Members.push_back(member(7, 18, 15));
        doc->m_Members.push_back(member(8, 18, 13));
        AddRegion({1, 2, 3}, 0.5);
        AddInRegion(ID_meshaddhole, {4, 5, 6}, "H1", 0.25);
        AddInRegion(ID_meshaddtree, {7}, "T1", 0.1);
        AddInRegion(ID_meshaddtree, {8}, "T2", 0.1);
        Select({}, {15, 18});
        script.steps.push_back(Fill<kyMeshAddInternalPointsForm>(
            [](kyMeshAddInternalPointsForm& f) { f.m_dStep = 0.2, f.m_dRadius = 1.0; }));
        Run(ID_meshaddinternalpoints);
        // The inner triangle is already the boundary of hole 1, so region 2 shares curves QL4 to
        // QL6 with it. The step of 0.25 is the same as the hole's and changes nothing there.
        AddRegion({4, 5, 6}, 0.25, "OTHER");
        ASSERT_TRUE(Notices().empty()) << Notices()[0];
        ASSERT_EQ(Mesh().regions.size(), 2u);
        // Drops what the preparation left behind, so a test sees just its own notices, forms and
        // hints.
        script = {};
        frame.hints.clear();
    }
    const kyMeshRegion& Region(int id) const { return Mesh().regions.at(id); }
};

TEST_F(AutoMeshEdits, EditRegionSetsItsRefAndTheStepOfItsBoundaryCurvesOnly)
{
    script.steps.push_back(Fill<kyMeshEditRegionForm>([](kyMeshEditRegionForm& f) {
        // These checks run inside the dialog step, before the values are typed, and so see what
        // the command put into the form.
        EXPECT_DOUBLE_EQ(f.m_dRef, 0.1) << "the first region's own REF is shown";
        EXPECT_EQ(f.m_dCurveStep, 0.5);
        f.m_nRegion = 0, f.m_dRef = 0.3, f.m_dCurveStep = 2.0;
    }));
    Run(ID_mesheditregion);
    EXPECT_DOUBLE_EQ(Region(1).ref, 0.3);
    EXPECT_EQ(Step(Mesh(), "QL1"), 2.0);
    EXPECT_EQ(Step(Mesh(), "QL3"), 2.0);
    // Region 1 contains the hole, but the hole's curves are not part of the region's boundary, so
    // they keep their step.
    EXPECT_EQ(Step(Mesh(), "QL4"), 0.25) << "the hole's curve";
    EXPECT_DOUBLE_EQ(Region(2).ref, 0.1);
    EXPECT_EQ(frame.hints, std::vector<int>{-1});
}

TEST_F(AutoMeshEdits, EditHoleAndTreeSetTheStepOfTheChosenOrOfEveryTree)
{
    // The hole's curves are also region 2's boundary: the step changes for both.
    script.steps.push_back(Fill<kyMeshEditHoleForm>([](kyMeshEditHoleForm& f) {
        // The dialog opens with no hole chosen.
        EXPECT_EQ(f.m_nItem, -1);
        f.m_nRegion = 0, f.m_nItem = 0, f.m_dCurveStep = 0.75;
        // m_nItem is a place in this list of numbers. The form fills the list when its region
        // changes, and the scripted step sets the fields directly, so it has to supply the numbers
        // too.
        f.m_arrItemIds = {1};
    }));
    Run(ID_meshedithole);
    EXPECT_EQ(Step(Mesh(), "QL5"), 0.75);
    EXPECT_EQ(Step(Mesh(), "QL1"), 0.5);

    struct Case {
        int item, all;
        double t1, t2;
    };
    // The cases run on the same mesh. The first sets the tree at place 1, which is T2 on QL8, to
    // 3.0 and leaves QL7 at 0.1; the second has place 0 chosen, but "all" carries 4.0 to both.
    for (const Case c : {Case{1, 0, 0.1, 3.0}, Case{0, 1, 4.0, 4.0}}) {
        script.steps.push_back(Fill<kyMeshEditTreeForm>([c](kyMeshEditTreeForm& f) {
            f.m_nRegion = 0, f.m_nItem = c.item, f.m_bApplyToAll = c.all;
            f.m_arrItemIds = {1, 2};
            f.m_dCurveStep = c.t2;
        }));
        Run(ID_meshedittree);
        EXPECT_EQ(Step(Mesh(), "QL7"), c.t1);
        EXPECT_EQ(Step(Mesh(), "QL8"), c.t2);
    }
}

TEST_F(AutoMeshEdits, EditInternalPointsSetsTheChosenOneOrAll)
{
    script.steps.push_back(Fill<kyMeshEditInternalPointsForm>([](kyMeshEditInternalPointsForm& f) {
        EXPECT_EQ(f.m_nPoint, -1);
        // Place 1 is the second point, PINT18; PINT15 at place 0 must keep its step of 0.2.
        f.m_nRegion = 0, f.m_nPoint = 1, f.m_dStep = 0.5, f.m_dRadius = 2.0;
    }));
    Run(ID_mesheditinternalpoints);
    EXPECT_EQ(Region(1).internalPoints[0].step, 0.2);
    EXPECT_EQ(Region(1).internalPoints[1].step, 0.5);
    EXPECT_EQ(Region(1).internalPoints[1].radius, 2.0);
    // With "all" set no point has to be chosen. Zero is a valid step and radius and is stored as
    // it is.
    script.steps.push_back(Fill<kyMeshEditInternalPointsForm>([](kyMeshEditInternalPointsForm& f) {
        f.m_nRegion = 0, f.m_bApplyToAll = 1, f.m_dStep = 0.0, f.m_dRadius = 0.0;
    }));
    Run(ID_mesheditinternalpoints);
    for (const kyMeshInternalPoint& p : Region(1).internalPoints)
        EXPECT_EQ(std::make_pair(p.step, p.radius), std::make_pair(0.0, 0.0));
}

TEST_F(AutoMeshEdits, DeletingRemovesOnlyTheChosenObjectsAndKeepsPointsAndCurves)
{
    script.steps.push_back(
        Fill<kyMeshDeleteTreeForm>([](kyMeshDeleteTreeForm& f) { f.m_nRegion = 0, f.m_arrDeleteIds = {2}; }));
    // Deletion goes by the object's number and not by its place: 2 removes T2, and 15 further down
    // removes the point made from node 15.
    Run(ID_meshdeletetree);
    EXPECT_EQ(Region(1).trees.size(), 1u);
    EXPECT_EQ(Region(1).trees.count(1), 1u);

    script.steps.push_back(Fill<kyMeshDeleteInternalPointsForm>(
        [](kyMeshDeleteInternalPointsForm& f) { f.m_nRegion = 0, f.m_arrDeleteIds = {15}; }));
    Run(ID_meshdeleteinternalpoints);
    ASSERT_EQ(Region(1).internalPoints.size(), 1u);
    EXPECT_EQ(Region(1).internalPoints[0].label, "PINT18");

    // Nothing checked: no change and no notice.
    frame.hints.clear();
    // An empty list of numbers passes the dialog but must end without an edit, which the empty
    // hints show.
    script.steps.push_back(Fill<kyMeshDeleteHoleForm>([](kyMeshDeleteHoleForm& f) { f.m_nRegion = 0; }));
    Run(ID_meshdeletehole);
    EXPECT_EQ(Region(1).holes.size(), 1u);
    EXPECT_TRUE(frame.hints.empty());
    script.steps.push_back(
        Fill<kyMeshDeleteHoleForm>([](kyMeshDeleteHoleForm& f) { f.m_nRegion = 0, f.m_arrDeleteIds = {1}; }));
    Run(ID_meshdeletehole);
    EXPECT_TRUE(Region(1).holes.empty());

    // Counted before the region goes, because the deletion must not touch them: other regions may
    // use the same points and curves.
    const std::size_t points = Mesh().points.size(), curves = Mesh().curves.size();
    script.steps.push_back(Fill<kyMeshDeleteRegionForm>([](kyMeshDeleteRegionForm& f) { f.m_nRegion = 0; }));
    Run(ID_meshdeleteregion);
    ASSERT_EQ(Mesh().regions.size(), 1u);
    EXPECT_EQ(Mesh().regions.begin()->second.label, "OTHER");
    EXPECT_EQ(Mesh().points.size(), points);
    EXPECT_EQ(Mesh().curves.size(), curves);
}

TEST_F(AutoMeshEdits, ActivateLeavesOnlyTheCheckedRegionsActive)
{
    // The set is the complete list of active regions. Naming 2 alone switches region 1 off, and
    // the empty set further down switches off both.
    script.steps.push_back(
        Fill<kyMeshActivateRegionsForm>([](kyMeshActivateRegionsForm& f) { f.m_setActiveIds = {2}; }));
    Run(ID_meshactivate);
    EXPECT_TRUE(Region(1).inactive);
    EXPECT_FALSE(Region(2).inactive);
    script.steps.push_back(
        Fill<kyMeshActivateRegionsForm>([](kyMeshActivateRegionsForm& f) { f.m_setActiveIds = {}; }));
    Run(ID_meshactivate);
    EXPECT_TRUE(Region(2).inactive);
    EXPECT_EQ(frame.hints, (std::vector<int>{-1, -1}));
}

TEST_F(AutoMeshEdits, ClearAsksFirstAndOnYesEmptiesTheMeshModel)
{
    // A "No" must leave both regions in place. That it makes no announcement either follows from
    // the single hint expected at the end.
    host.answers = {kyIDNO};
    Run(ID_meshclear);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Do you really want to clear the mesh model?");
    EXPECT_EQ(host.messages[0].buttons, kyMB_YESNO);
    EXPECT_EQ(Mesh().regions.size(), 2u);
    host.answers = {kyIDYES};
    Run(ID_meshclear);
    EXPECT_TRUE(Mesh().regions.empty());
    EXPECT_TRUE(Mesh().points.empty());
    EXPECT_TRUE(Mesh().curves.empty());
    EXPECT_EQ(frame.hints, std::vector<int>{-1});
}

TEST_F(AutoMeshEdits, EveryCommandButTheAddsWaitsForARegion)
{
    const int regionCommands[] = {
        ID_meshclear,      ID_meshdeleteregion,      ID_meshdeletehole, ID_meshdeleteinternalpoints,
        ID_meshdeletetree, ID_meshactivate,          ID_mesheditregion, ID_meshedithole,
        ID_meshedittree,   ID_mesheditinternalpoints};
    const int adds[] = {ID_meshaddregion, ID_meshaddhole, ID_meshaddinternalpoints, ID_meshaddtree};
    for (int id : regionCommands)
        EXPECT_TRUE(doc->GetCommandUI(id).enabled) << id;
    EXPECT_TRUE(OnUpdateMeshRegionCommands(*doc).enabled);
    doc->m_Mesh = kyMesh();
    for (int id : regionCommands)
        EXPECT_FALSE(doc->GetCommandUI(id).enabled) << id;
    EXPECT_FALSE(OnUpdateMeshRegionCommands(*doc).enabled);
    // The add commands stay enabled on an empty mesh: AddRegion makes the first region, and the
    // other three explain with a notice that there is none.
    for (int id : adds)
        EXPECT_TRUE(doc->GetCommandUI(id).enabled) << id;
    // A typed word cannot run what the menu refuses.
    Run(ID_mesheditregion);
    // No dialog step was queued, so the count tells whether the disabled command was stopped
    // before its form.
    EXPECT_EQ(script.forms, 0);
}

TEST_F(AutoMeshEdits, UndoTakesBackOneMeshEditAtATime)
{
    // Place 1 in the list is region 2, "OTHER".
    script.steps.push_back(Fill<kyMeshDeleteRegionForm>([](kyMeshDeleteRegionForm& f) { f.m_nRegion = 1; }));
    Run(ID_meshdeleteregion);
    ASSERT_EQ(Mesh().regions.size(), 1u);
    doc->OnUndo();
    EXPECT_EQ(Mesh().regions.size(), 2u);
    EXPECT_EQ(Region(2).label, "OTHER");
    // The second undo goes back past the test's own edit and takes away region 2, the last thing
    // added in SetUp. The internal points came one step earlier and stay.
    doc->OnUndo();
    EXPECT_EQ(Mesh().regions.size(), 1u) << "before region 2 was added";
    EXPECT_EQ(Region(1).internalPoints.size(), 2u);
    // Redo repeats just the last edit undone, the adding of region 2, and not its later deletion.
    doc->OnRedo();
    EXPECT_EQ(Mesh().regions.size(), 2u);
}
