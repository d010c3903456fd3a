// The multi-DOF constraint commands and the shell and member local-axis commands on a document: the records
// they make and merge, the nodes they skip and what the user is told, the point pick, and the corner orders and
// angles they write, checked against the local axes the elements then have.
#include <gtest/gtest.h>

#include <cmath>

#include "app/commands/kyMultiDofConstraints.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyConstraintCommands.h"
#include "dialogs/core/forms/kyConstraintForms.h"
#include "dialogs/core/forms/kyElementOptionForms.h"
#include "dialogs/core/forms/kyGeometryEditForms.h"
#include "dialogs/core/forms/kyViewForms.h"
#include "dialogs/core/tests/kyEditCommandTesting.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kyLocalAxes.h"

namespace {

using namespace kvsCmd;

// Tests queue dialog answers as steps in the inherited script, run a command by its id, then look
// at doc, at the hints sent to frame and at the notices kept in script.
class ConstraintCommands : public EditCommandTest {
protected:
    void SetUp() override
    {
        EditCommandTest::SetUp();
        AddConstraintCommands(doc->Commands(), [this] { return std::make_unique<ScriptedHost>(script); });
        AddLocalAxesCommands(doc->Commands(), [this] { return std::make_unique<ScriptedHost>(script); });
    }
    // Takes node numbers, not indexes, and writes the whole status word: listed nodes get exactly
    // 1 and the others 0, so other bits are lost too.
    void Select(std::initializer_list<int> nodes)
    {
        for (kyNd& n : doc->m_Nodes)
            n.status = std::find(nodes.begin(), nodes.end(), n.number) != nodes.end() ? 1 : 0;
    }
    // The member pointer names the one DOF box to tick. The step has to be queued before Run,
    // because the dialog takes its answer while the command is running.
    void Equal(int a, int b, int kyEqualDisplacementConstraintForm::*dof)
    {
        script.steps.push_back(Fill<kyEqualDisplacementConstraintForm>([=](auto& f) {
            f.m_nNode1 = static_cast<unsigned>(a), f.m_nNode2 = static_cast<unsigned>(b);
            f.*dof = 1;
        }));
        Run(ID_equalconstraint);
    }
    // The reference point travels through the document's base point, with which the dialog opens;
    // the step sets only the plane, 0 for XY, 1 for YZ and 2 for XZ. A run that makes its roller
    // sets the point back to zero, so each call writes it again.
    void Rollers(int plane, kyPoint reference)
    {
        doc->m_ptBasePoint = {reference.x, reference.y, reference.z};
        script.steps.push_back(Fill<kyInclinedSupportForm>([plane](auto& f) { f.m_nPlane = plane; }));
        Run(ID_inclinedroller);
    }
};

// Number, colon, identity and a space for each constraint in list order, so one comparison covers
// count, numbering, nodes and DOFs. The factors are not part of it and need their own checks.
std::string Identities(const std::vector<kyMultiDofConstraint>& constraints)
{
    std::string out;
    for (const kyMultiDofConstraint& c : constraints)
        out += std::to_string(c.number) + ":" + ConstraintIdentity(c) + " ";
    return out;
}

// A number that is not in the list yields a default point without any error, so a test has to
// define the corners of a shell before it asks for the axes.
kyPoint At(const CMainDoc& doc, int number)
{
    for (const kyNd& n : doc.m_Nodes)
        if (n.number == number)
            return kyPoint(n.x, n.y, n.z);
    return kyPoint();
}

// The shell's local axes as the engine and the view take them from its corners and angle.
void AxesOf(const CMainDoc& doc, const kyShell4& s, kyPoint (&axes)[3])
{
    ShellLocalAxes(axes, At(doc, s.node1), At(doc, s.node2), At(doc, s.node3), At(doc, s.node4), s.angle);
}

// Compares component by component, so expected has to be of unit length, and a vector pointing the
// opposite way fails.
void ExpectAlong(const kyPoint& v, const kyPoint& expected)
{
    EXPECT_NEAR(v.x, expected.x, 1e-8);
    EXPECT_NEAR(v.y, expected.y, 1e-8);
    EXPECT_NEAR(v.z, expected.z, 1e-8);
}

} // namespace

TEST_F(ConstraintCommands, EqualConstraintsRunTwiceStayOneAndTheOtherOrderIsAnotherConstraint)
{
    doc->m_Nodes = {node(1, 0), node(2, 1), node(3, 2)};
    // Number 7 must come out as 1, because the command numbers the whole list again in its order.
    kyMultiDofConstraint old(7);
    old.node1 = 2, old.node2 = 3, old.dof1 = old.dof2 = 2;
    doc->m_MultiDofConstraints = {old};
    Equal(1, 2, &kyEqualDisplacementConstraintForm::m_bDofX);
    // Same nodes, order and DOF give the same identity, so this run must not lengthen the list,
    // though it still sends its hint. The swapped nodes of the next run swap the halves of the
    // identity and do add a record.
    Equal(1, 2, &kyEqualDisplacementConstraintForm::m_bDofX);
    Equal(2, 1, &kyEqualDisplacementConstraintForm::m_bDofX);
    EXPECT_EQ(Identities(doc->m_MultiDofConstraints), "1:Node-2_DOF-Z___Node-3_DOF-Z 2:Node-1_DOF-X___Node-2_DOF-X "
                                                      "3:Node-2_DOF-X___Node-1_DOF-X ");
    for (const kyMultiDofConstraint& c : doc->m_MultiDofConstraints)
        EXPECT_EQ(c.factor1 * c.factor2, 1.0);
    EXPECT_EQ(frame.hints, (std::vector<int>{0x8001, 0x8001, 0x8001}));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ConstraintCommands, TheNodeFieldsOpenOnTwoSelectedNodesElseZero)
{
    doc->m_Nodes = {node(1, 0), node(4, 1), node(9, 2)};
    std::vector<std::pair<unsigned, unsigned>> opened;
    const auto record = [&](auto& f) { opened.emplace_back(f.m_nNode1, f.m_nNode2); };
    // Select only marks nodes, so the order written here is lost and the fields open as 4 and 9.
    Select({9, 4});
    script.steps.push_back(Fill<kyEqualDisplacementConstraintForm>(record, kyIDCANCEL));
    Run(ID_equalconstraint);
    script.steps.push_back(Fill<kyGenericDisplacementConstraintForm>(record, kyIDCANCEL));
    Run(ID_genericconstraint);
    // Three nodes do not say which two are meant, so both fields open at 0, a number the form's OK
    // check refuses as not found.
    Select({1, 4, 9});
    script.steps.push_back(Fill<kyEqualDisplacementConstraintForm>(record, kyIDCANCEL));
    Run(ID_equalconstraint);
    EXPECT_EQ(opened, (std::vector<std::pair<unsigned, unsigned>>{{4, 9}, {4, 9}, {0, 0}}));
    EXPECT_TRUE(doc->m_MultiDofConstraints.empty()) << "Cancel makes nothing";
    EXPECT_TRUE(frame.hints.empty());
}

TEST_F(ConstraintCommands, GenericConstraintKeepsItsFactorsAndReplacesTheSameIdentity)
{
    doc->m_Nodes = {node(1, 0), node(2, 1)};
    // Both passes share one identity, as factors do not count in it, so the second record replaces
    // the first and factor2 ends as 2.5. DOFs count from 0 for X, which makes 3 OX and 5 OZ.
    for (double factor : {-1.0, 2.5}) {
        script.steps.push_back(Fill<kyGenericDisplacementConstraintForm>([factor](auto& f) {
            f.m_nNode1 = 1, f.m_nNode2 = 2, f.m_nDof1 = 3, f.m_nDof2 = 5;
            f.m_dFactor1 = 1.0, f.m_dFactor2 = factor;
        }));
        Run(ID_genericconstraint);
    }
    ASSERT_EQ(doc->m_MultiDofConstraints.size(), 1u);
    const kyMultiDofConstraint& c = doc->m_MultiDofConstraints[0];
    EXPECT_EQ(Identities(doc->m_MultiDofConstraints), "1:Node-1_DOF-OX___Node-2_DOF-OZ ");
    EXPECT_EQ(c.factor1, 1.0);
    EXPECT_EQ(c.factor2, 2.5);
}

TEST_F(ConstraintCommands, InclinedRollersTieTheTwoDofsOfThePlaneByTheDirectionToThePoint)
{
    // With factor1 at 1, factor2 is the first in-plane component of the direction divided by the
    // second. From (1, 1) to (4, 5) that is 3 / 4 = 0.75, and the other way round -3 / -4, the
    // same. YZ gives 2 / -4 = -0.5 and XZ 3 / 1 = 3; the offsets 7 and 9 out of the plane play no
    // part.
    struct Case {
        const char* name;
        int plane;
        kyPoint reference, at;
        int dof1, dof2;
        double factor2;
    };
    const Case cases[] = {
        {"XY, direction (0.6, 0.8, 0)", 0, kyPoint(1, 1, 0), kyPoint(4, 5, 0), 0, 1, 0.75},
        {"XY, the sense does not matter", 0, kyPoint(4, 5, 0), kyPoint(1, 1, 0), 0, 1, 0.75},
        {"YZ", 1, kyPoint(0, 0, 0), kyPoint(7, 2, -4), 1, 2, -0.5},
        {"XZ", 2, kyPoint(0, 0, 0), kyPoint(3, 9, 1), 0, 2, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three planes tie different DOF pairs, so without this the rollers of earlier cases
        // would stay beside the new one and the size check would fail.
        doc->m_MultiDofConstraints.clear();
        doc->m_Nodes = {node(5, c.at.x, c.at.y, c.at.z)};
        Select({5});
        Rollers(c.plane, c.reference);
        ASSERT_EQ(doc->m_MultiDofConstraints.size(), 1u);
        const kyMultiDofConstraint& r = doc->m_MultiDofConstraints[0];
        EXPECT_EQ(r.node1, 5);
        EXPECT_EQ(r.node2, 5);
        EXPECT_EQ(r.dof1, c.dof1);
        EXPECT_EQ(r.dof2, c.dof2);
        EXPECT_EQ(r.factor1, 1.0);
        EXPECT_NEAR(r.factor2, c.factor2, 1e-12);
        EXPECT_EQ(doc->m_Nodes[0].status & 1, 0) << "a node that got its roller is unselected";
        EXPECT_EQ(doc->m_ptBasePoint, (std::array<double, 3>{})) << "the point served once";
    }
    EXPECT_TRUE(script.notices.empty());
}

TEST_F(ConstraintCommands, InclinedRollersSkipNodesOnThePointOrAlongAnAxisAndSayItOnce)
{
    // 1 and 2 lie on the point, 3 straight above it, 4 along X from it; 5 gets its roller.
    doc->m_Nodes = {node(1, 2, 2, 0), node(2, 2, 2, 0), node(3, 2, 2, 6), node(4, 9, 2, 0), node(5, 5, 6, 0)};
    Select({1, 2, 3, 4, 5});
    Rollers(0, kyPoint(2, 2, 0));
    // Nodes 1, 2 and 3 have zero distance within the XY plane, as the height of node 3 does not
    // count, and share one message. Node 4 has direction (7, 0), whose zero component leaves no
    // quotient to use, and is named on its own.
    EXPECT_EQ(
        script.notices,
        (std::vector<std::string>{
            "Zero distance is encountered between reference point and support location",
            "Inclined support at node 4 skipped due to inclined direction being parallel to global X or Y axis."}));
    ASSERT_EQ(doc->m_MultiDofConstraints.size(), 1u);
    EXPECT_EQ(doc->m_MultiDofConstraints[0].node1, 5);
    for (const kyNd& n : doc->m_Nodes)
        EXPECT_EQ(n.status & 1, n.number == 5 ? 0 : 1) << "node " << n.number;

    // Nothing selected: nothing made, but the numbers are set again and the edit notified.
    doc->m_MultiDofConstraints[0].number = 40;
    Select({});
    frame.hints.clear();
    Rollers(0, kyPoint(2, 2, 0));
    EXPECT_EQ(doc->m_MultiDofConstraints[0].number, 1);
    EXPECT_EQ(frame.hints, std::vector<int>{0x8001});
}

TEST_F(ConstraintCommands, InclinedRollerPickPointOpensTheDialogAgainWithThePickedPoint)
{
    doc->m_Nodes = {node(1, 4, 5, 0)};
    Select({1});
    script.steps.push_back([](kyFormModel&) { return kyInclinedSupportForm::kPickPoint; });
    Run(ID_inclinedroller);
    EXPECT_EQ(script.picks, 1);
    // The command has stored how to go on after the pick and returned, since no roller can be made
    // before the point is known.
    ASSERT_TRUE(doc->m_fnPointPicked);
    EXPECT_TRUE(doc->m_MultiDofConstraints.empty());

    // The view puts the picked node's position in the remembered point, then the command runs again.
    doc->m_ptBasePoint = {1, 1, 0};
    kyPoint opened;
    script.steps.push_back(Fill<kyInclinedSupportForm>([&](auto& f) { opened = kyPoint(f.m_dX, f.m_dY, f.m_dZ); }));
    // Moved into a local, so the function being run is not the document's member, which another
    // pick would overwrite during the call. The step above has to be queued by now, because the
    // call opens the dialog at once.
    auto picked = std::move(doc->m_fnPointPicked);
    picked();
    EXPECT_EQ(opened.x, 1.0);
    EXPECT_EQ(opened.y, 1.0);
    ASSERT_EQ(doc->m_MultiDofConstraints.size(), 1u);
    EXPECT_NEAR(doc->m_MultiDofConstraints[0].factor2, 0.75, 1e-12);
}

TEST_F(ConstraintCommands, ALockedModelTakesNoConstraintOrLocalAxisEdit)
{
    // Model, selection and point are those of the three-point test below, where both members do
    // turn, so unchanged angles here come from the lock.
    doc->m_Nodes = {node(1, 0), node(2, 10), node(3, 0, 0, 4), node(4, 0, 6, 4)};
    doc->m_Members = {member(1, 1, 2), member(2, 3, 4)};
    doc->m_Members[0].status = doc->m_Members[1].status = 1;
    doc->m_ptBasePoint = {5, 0, 3};
    doc->m_bLocked = 1;
    for (int id : {ID_inclinedroller, ID_equalconstraint, ID_genericconstraint, ID_matchx, ID_matchz, ID_alignz,
                   ID_aligny, ID_threepointorientation}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(doc->GetCommandUI(id).enabled);
        Run(id);
    }
    EXPECT_EQ(doc->m_Members[0].angle, 0.0);
    EXPECT_EQ(doc->m_Members[1].angle, 0.0);
    EXPECT_TRUE(doc->m_MultiDofConstraints.empty());
    doc->m_bLocked = 0;
    // Nothing but the lock has changed, which shows that the lock alone had disabled the command.
    EXPECT_TRUE(doc->GetCommandUI(ID_threepointorientation).enabled);
}

TEST_F(ConstraintCommands, ThreePointOrientationTurnsTheLocalZNormalToThePlaneOfTheMemberAndThePoint)
{
    doc->m_Nodes = {node(1, 0), node(2, 10), node(3, 0, 0, 4), node(4, 0, 6, 4)};
    doc->m_Members = {member(1, 1, 2), member(2, 3, 4)};
    doc->m_Members[0].status = doc->m_Members[1].status = 1;
    doc->m_ptBasePoint = {5, 0, 3};
    script.steps.push_back(Fill<kyThreePointMemberOrientationForm>([](auto&) {}));
    Run(ID_threepointorientation);
    // Start to point is (5, 0, 3) and start to end (10, 0, 0). Their cross product is (0, 30, 0),
    // so local z has to become +Y, a quarter turn about the member.
    EXPECT_EQ(doc->m_Members[0].angle, -1.5707963267948966);
    kyPoint axes[3];
    MemberLocalAxes(axes, kyPoint(0, 0, 0), kyPoint(10, 0, 0), doc->m_Members[0].angle);
    ExpectAlong(axes[2], kyPoint(0, 1, 0));
    EXPECT_EQ(doc->m_Members[0].status & 1, 0);
    // Member 2 runs along Y at Z = 4: the plane through it and the point (5, 0, 3) decides its local z.
    MemberLocalAxes(axes, kyPoint(0, 0, 4), kyPoint(0, 6, 4), doc->m_Members[1].angle);
    kyPoint n;
    // Seen from the start (0, 0, 4), the point is at (5, 0, -1) and the end at (0, 6, 0). The
    // product (6, 0, 30) normalises to about (0.196, 0, 0.981); swapped operands would give the
    // opposite normal.
    cross(n, kyPoint(5, 0, -1), kyPoint(0, 6, 0));
    normalize(n);
    ExpectAlong(axes[2], n);
    EXPECT_EQ(frame.hints, std::vector<int>{-1});
    EXPECT_EQ(doc->m_ptBasePoint, (std::array<double, 3>{}));
}

TEST_F(ConstraintCommands, ThreePointOrientationLeavesAMemberWhoseLineHoldsThePoint)
{
    // All nodes and the point lie on the X axis, so the cross product is zero and there is no
    // plane to turn local z to.
    doc->m_Nodes = {node(1, 0), node(2, 10), node(3, 20)};
    doc->m_Members = {member(1, 1, 2), member(2, 2, 3)};
    doc->m_Members[0].angle = 0.3;
    doc->m_Members[0].status = 1;
    doc->m_Members[1].status = 3; // frozen
    doc->m_ptBasePoint = {25, 0, 0};
    script.steps.push_back(Fill<kyThreePointMemberOrientationForm>([](auto&) {}));
    Run(ID_threepointorientation);
    EXPECT_EQ(doc->m_Members[0].angle, 0.3);
    EXPECT_EQ(doc->m_Members[0].status, 1) << "still selected";
    EXPECT_EQ(frame.hints, std::vector<int>{-1}) << "the views are updated all the same";

    // Off the axes, thirty lengths along the line: the point's distance must not come from rounding.
    doc->m_Nodes = {node(1, 0.1, 0.2, 0.3), node(2, 0.1 + 0.7, 0.2 + 1.3, 0.3 + 0.9)};
    doc->m_Members = {member(1, 1, 2)};
    doc->m_Members[0].angle = 0.3;
    doc->m_Members[0].status = 1;
    // These decimals are not exact in binary, so the cross product can come out tiny instead of
    // zero, and a comparison with exactly zero could take it for a real plane.
    doc->m_ptBasePoint = {0.1 + 30 * 0.7, 0.2 + 30 * 1.3, 0.3 + 30 * 0.9};
    script.steps.push_back(Fill<kyThreePointMemberOrientationForm>([](auto&) {}));
    Run(ID_threepointorientation);
    EXPECT_EQ(doc->m_Members[0].angle, 0.3);
    EXPECT_EQ(doc->m_Members[0].status, 1) << "still selected";
}

TEST_F(ConstraintCommands, MatchZAxesReversesOnlyTheShellFacingAwayFromTheSource)
{
    doc->m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 1, 1), node(4, 0, 1),
                    node(5, 2, 0), node(6, 3, 0), node(7, 3, 1), node(8, 2, 1)};
    // 1 the source (+Z), 2 anticlockwise from +Z, 3 clockwise.
    doc->m_Shell4s = {shell4(1, 1, 2, 3, 4), shell4(2, 5, 6, 7, 8), shell4(3, 8, 7, 6, 5)};
    doc->m_Shell4s[1].status = doc->m_Shell4s[2].status = 1;
    script.steps.push_back(Fill<kyMatchShellAxesForm>([](auto& f) { f.m_nSourceShell = 1; }));
    Run(ID_matchz);
    const kyShell4& s2 = doc->m_Shell4s[1];
    const kyShell4& s3 = doc->m_Shell4s[2];
    EXPECT_EQ((std::vector<int>{s2.node1, s2.node2, s2.node3, s2.node4}), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ((std::vector<int>{s3.node1, s3.node2, s3.node3, s3.node4}), (std::vector<int>{5, 6, 7, 8}));
    // Shell 2 already faced +Z and keeps its corners, yet it is unselected like the reversed shell
    // 3.
    EXPECT_EQ(s2.status | s3.status, 0);
    EXPECT_EQ(frame.hints, std::vector<int>{-1});

    // A source that does not exist: said, and nothing changes.
    const std::vector<kyShell4> before = doc->m_Shell4s;
    // The first run turned shell 3, so it is made clockwise again; a reversal would then show as
    // node 5 in front.
    doc->m_Shell4s[2] = shell4(3, 8, 7, 6, 5);
    doc->m_Shell4s[2].status = 1;
    script.steps.push_back(Fill<kyMatchShellAxesForm>([](auto& f) { f.m_nSourceShell = 99; }));
    Run(ID_matchz);
    EXPECT_EQ(script.notices, std::vector<std::string>{"Source shell is not found.  No change is made."});
    EXPECT_EQ(doc->m_Shell4s[2].node1, 8);
    EXPECT_EQ(doc->m_Shell4s[2].status, 1);
}

TEST_F(ConstraintCommands, AlignZAxesTurnsTheNormalTowardThePoint)
{
    struct Case {
        double z;
        int firstCorner;
    };
    // The shell starts facing -Z. A point at z = 10 is on its other side, so the corners reverse
    // and node 1 comes first; at z = -10 the normal already faces the point and node 4 stays
    // first.
    for (const Case c : {Case{10.0, 1}, Case{-10.0, 4}}) {
        SCOPED_TRACE(c.z);
        doc->m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 1, 1), node(4, 0, 1)};
        doc->m_Shell4s = {shell4(1, 4, 3, 2, 1)}; // normal -Z
        doc->m_Shell4s[0].status = 1;
        doc->m_ptBasePoint = {0, 0, c.z};
        script.steps.push_back(Fill<kyAlignShellLocalForm>([](auto&) {}));
        Run(ID_alignz);
        EXPECT_EQ(doc->m_Shell4s[0].node1, c.firstCorner);
        EXPECT_EQ(doc->m_Shell4s[0].status, 0);
        kyPoint axes[3];
        AxesOf(*doc, doc->m_Shell4s[0], axes);
        EXPECT_GT(axes[2].z * c.z, 0.0) << "the normal faces the point";
    }
}

TEST_F(ConstraintCommands, AlignYAxesPointsLocalYAwayFromThePoint)
{
    doc->m_Nodes = {node(1, 0, 0), node(2, 2, 0), node(3, 2, 2), node(4, 0, 2)};
    struct Case {
        kyPoint point;
        kyPoint y;
    };
    // Expected y is the centre (1, 1, 0) minus the point, flattened into the shell's plane and
    // normalised. (12, 1, 5) gives (-11, 0), so -X, with the 5 dropped; (-2, -2, 1) gives (3, 3),
    // so (0.707, 0.707).
    const Case cases[] = {
        {kyPoint(1, -10, 0), kyPoint(0, 1, 0)},
        {kyPoint(-10, 1, 0), kyPoint(1, 0, 0)},
        {kyPoint(12, 1, 5), kyPoint(-1, 0, 0)},
        {kyPoint(1, 11, -3), kyPoint(0, -1, 0)},
        {kyPoint(-2, -2, 1), kyPoint(std::sqrt(0.5), std::sqrt(0.5), 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.x);
        doc->m_Shell4s = {shell4(1, 1, 2, 3, 4)};
        doc->m_Shell4s[0].status = 1;
        doc->m_ptBasePoint = {c.point.x, c.point.y, c.point.z};
        script.steps.push_back(Fill<kyAlignShellLocalForm>([](auto&) {}));
        Run(ID_aligny);
        kyPoint axes[3];
        AxesOf(*doc, doc->m_Shell4s[0], axes);
        ExpectAlong(axes[1], c.y);
        EXPECT_GE(doc->m_Shell4s[0].angle, 0.0);
        // 6.3 lies just above 2 pi, about 6.283, so the angle has to stay within one turn.
        EXPECT_LT(doc->m_Shell4s[0].angle, 6.3);
        EXPECT_EQ(doc->m_Shell4s[0].status, 0);
    }
    // A point on the normal through the centre decides nothing: the shell keeps its angle and its selection.
    doc->m_Shell4s[0].angle = 0.5;
    doc->m_Shell4s[0].status = 1;
    doc->m_ptBasePoint = {1, 1, -4};
    script.steps.push_back(Fill<kyAlignShellLocalForm>([](auto&) {}));
    Run(ID_aligny);
    EXPECT_EQ(doc->m_Shell4s[0].angle, 0.5);
    EXPECT_EQ(doc->m_Shell4s[0].status, 1);
}

TEST_F(ConstraintCommands, MatchXAxesGivesTheSelectedShellsTheSourceLocalX)
{
    doc->m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 1, 1), node(4, 0, 1),
                    node(5, 2, 0), node(6, 3, 0), node(7, 3, 1), node(8, 2, 1)};
    for (double angle : {0.5235987755982988, 4.0}) {
        SCOPED_TRACE(angle);
        // The two corner orders start a quarter turn apart, so merely copying the source's angle
        // would leave local x ninety degrees off.
        doc->m_Shell4s = {shell4(1, 1, 2, 3, 4), shell4(2, 6, 7, 8, 5)}; // 2 starts with x along +Y
        doc->m_Shell4s[0].angle = angle;
        doc->m_Shell4s[1].status = 1;
        script.steps.push_back(Fill<kyMatchShellAxesForm>([](auto& f) { f.m_nSourceShell = 1; }));
        Run(ID_matchx);
        kyPoint source[3], target[3];
        AxesOf(*doc, doc->m_Shell4s[0], source);
        AxesOf(*doc, doc->m_Shell4s[1], target);
        ExpectAlong(target[0], source[0]);
        EXPECT_EQ(doc->m_Shell4s[1].status, 0);
    }
}

TEST_F(ConstraintCommands, AShellNamingAMissingNodeIsSaidAndNothingChanges)
{
    doc->m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 1, 1), node(4, 0, 1)};
    // Shell 1 has all its nodes and, with the point at z = 10, would be reversed if it were alone.
    // Its untouched corners show that the missing node of shell 2 stops the command before any
    // shell is changed.
    doc->m_Shell4s = {shell4(1, 4, 3, 2, 1), shell4(2, 1, 2, 3, 99)};
    doc->m_Shell4s[0].status = doc->m_Shell4s[1].status = 1;
    doc->m_ptBasePoint = {0, 0, 10};
    script.steps.push_back(Fill<kyAlignShellLocalForm>([](auto&) {}));
    Run(ID_alignz);
    ASSERT_EQ(script.notices.size(), 1u);
    EXPECT_NE(script.notices[0].find("99"), std::string::npos) << script.notices[0];
    EXPECT_EQ(doc->m_Shell4s[0].node1, 4) << "not reversed";
    EXPECT_EQ(doc->m_Shell4s[0].status, 1);
    EXPECT_TRUE(frame.hints.empty());
}
