// The property commands of the Geometry and Edit menus on a document: what each writes into the selection,
// what it leaves, the replace-or-insert merge of the records keyed by an entity, the notification each ends
// with, and the forms' own ranges.
#include <gtest/gtest.h>

#include "app/commands/kyAssignToSelected.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/kyPickAssign.h"
#include "dialogs/core/commands/kyPropertyCommands.h"
#include "dialogs/core/forms/kyBoundaryEntryForms.h"
#include "dialogs/core/forms/kyElementOptionForms.h"
#include "dialogs/core/forms/kyGeometryEditForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tests/kyScriptedCommandHost.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

using namespace kvsCmd;
namespace bm = batch_models;

// Reduces supports to number and flags in stored order, so a comparison also checks that the
// records are sorted and that there are no extra ones. Displacements are not included.
std::vector<std::pair<int, std::string>> Keyed(const std::vector<kySupt>& records)
{
    std::vector<std::pair<int, std::string>> out;
    for (const kySupt& r : records)
        out.emplace_back(r.number, r.dofFlags);
    return out;
}

class PropertyCommands : public ::testing::Test {
protected:
    // scoped is built from host, and the document keeps a pointer to frame, so these are declared
    // before doc and destroyed after it.
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    kyRecordingFrame frame;
    std::unique_ptr<CMainDoc> doc;
    kyCommandScript script;

    void SetUp() override
    {
        host.userData = folder.path() / "user";
        Use(std::make_unique<CMainDoc>());
        ASSERT_TRUE(doc->OnNewDocument());
    }
    // Takes over a document and connects it. Frame and commands belong to the document, so a
    // replacement such as a ready-made beam has to come through here before Run can work on it.
    void Use(std::unique_ptr<CMainDoc> d)
    {
        doc = std::move(d);
        doc->SetFrame(&frame);
        // A command gets a new host each time, but the hosts share one script. Queued answers, the
        // count of opened forms and the notices therefore carry over from one command to the next.
        AddPropertyCommands(doc->Commands(), [this] { return std::make_unique<kyScriptedCommandHost>(script); });
    }
    // Nodes 1-4 along X, members 1-2, 2-3, 3-4, one shell3 and one shell4 and one brick, nothing selected; the
    // state saved and unmodified.
    void SmallModel()
    {
        // Replacing the lists also drops earlier selections and options, so loops can call this
        // for each case. Supports, springs and releases are not reset. The nodes lie on one line
        // and the brick repeats its own, which is enough for storing properties but not for an
        // analysis.
        doc->m_Nodes = {node(1, 0), node(2, 1), node(3, 2), node(4, 3)};
        doc->m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4)};
        doc->m_Shell3s = {shell3(1, 1, 2, 3)};
        doc->m_Shell4s = {shell4(1, 1, 2, 3, 4)};
        doc->m_Bricks = {brick(1, {1, 2, 3, 4, 1, 2, 3, 4})};
        Saved();
    }
    // Makes the present state the starting point: a checkpoint for undo, no modified mark and no
    // recorded hints. Changes a test makes to the model by hand belong before this call.
    void Saved()
    {
        doc->CheckPoint();
        doc->SetModifiedFlag(false);
        frame.hints.clear();
    }
    // Sends the command through the document's own dispatch, as a menu would, so the lock is
    // checked on the way.
    void Run(int id) { doc->OnCmdMsg(id); }
    // Queues the answer to one dialog and has to be called before the Run that opens it. A dialog
    // that finds no queued step counts as cancelled.
    template <typename Form> void Answer(std::function<void(Form&)> fill, int answer = kyIDOK)
    {
        script.steps.push_back(FillForm<Form>(fill, answer));
    }
};

} // namespace

TEST(AssignToSelected, NewRecordReplacesTheSelectedNodesOwnAndTheOthersStay)
{
    std::vector<kyNd> nodes = {node(1, 0), node(2, 1), node(3, 2), node(4, 3)};
    // Nodes 2 and 3 are selected. Node 2 has a support, which is replaced; node 3 has none, so a
    // record is inserted between those of 2 and 4 to keep the list in number order.
    nodes[1].status = nodes[2].status = 1;
    std::vector<kySupt> supports = {support(1, "111111"), support(2, "100000"), support(4, "000001")};
    // The -1 is just a placeholder: each stored copy takes the number of its node.
    kySupt templ(-1);
    templ.dofFlags = "010000";
    templ.displacement[1] = -0.5;

    AssignSupportToSelectedNodes(supports, nodes, templ);
    EXPECT_EQ(Keyed(supports),
              (std::vector<std::pair<int, std::string>>{{1, "111111"}, {2, "010000"}, {3, "010000"}, {4, "000001"}}));
    EXPECT_EQ(supports[1].displacement[1], -0.5);
    for (const kyNd& n : nodes)
        EXPECT_EQ(n.status & 1, 0) << "node " << n.number;

    // Nothing selected: nothing changes.
    AssignSupportToSelectedNodes(supports, nodes, kySupt(-1));
    EXPECT_EQ(supports.size(), 4u);
}

TEST(AssignToSelected, ReleaseBoxesGiveTheirEndAndAxis)
{
    struct Case {
        const char* name;
        bool boxes[6]; // major start, end, minor start, end, torsion start, end
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"major at the start", {1, 0, 0, 0, 0, 0}, "000001", "000000"},
        {"major at the end", {0, 1, 0, 0, 0, 0}, "000000", "000001"},
        {"minor at both ends", {0, 0, 1, 1, 0, 0}, "000010", "000010"},
        {"torsion at the end", {0, 0, 0, 0, 0, 1}, "000000", "000100"},
        {"both torsion boxes release the start end only", {0, 0, 0, 0, 1, 1}, "000100", "000000"},
        {"everything", {1, 1, 1, 1, 1, 1}, "000111", "000011"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& b = c.boxes;
        // Counted from the left, the fourth flag is torsion, the fifth the minor axis and the
        // sixth the major axis. If both torsion boxes are ticked the end one is dropped, so
        // ticking everything gives "000111" at the start but "000011" at the end.
        const kyRels r = ReleaseTemplate(b[0], b[1], b[2], b[3], b[4], b[5]);
        EXPECT_EQ(r.end1_Flag, c.start);
        EXPECT_EQ(r.end2_Flag, c.end);
    }
}

TEST_F(PropertyCommands, SupportsOnTheSelectedNodesWithTheGeneralNotice)
{
    SmallModel();
    doc->m_Supports = {support(1, "111111"), support(2, "111000")};
    doc->m_Nodes[1].status = doc->m_Nodes[3].status = 1;
    // Needed a second time because SmallModel saved before the supports and the selection were
    // set.
    Saved();
    Answer<kySupportForm>([](kySupportForm& f) {
        // X, Z and OY are flags 1, 3 and 5, hence "101010". Node 2 had "111000" and loses its Y
        // flag, since the old record is replaced; node 4 gets a new record.
        f.m_bX = f.m_bZ = f.m_bOY = 1;
        f.m_dDispZ = 0.25;
    });
    Run(ID_support);
    EXPECT_EQ(Keyed(doc->m_Supports),
              (std::vector<std::pair<int, std::string>>{{1, "111111"}, {2, "101010"}, {4, "101010"}}));
    // Index 2 is the record of node 4, and index 2 of its displacements is Z.
    EXPECT_EQ(doc->m_Supports[2].displacement[2], 0.25);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(frame.hints, (std::vector<int>{0x801}));
    ASSERT_TRUE(doc->CanUndo());
    // A single undo must bring back node 2's old support and remove node 4's.
    doc->Undo();
    EXPECT_EQ(Keyed(doc->m_Supports), (std::vector<std::pair<int, std::string>>{{1, "111111"}, {2, "111000"}}));
}

TEST_F(PropertyCommands, SpringsGoWhereTheirKindSays)
{
    struct Case {
        int kind;
        std::size_t nodal, line, shell3, shell4;
    };
    const Case cases[] = {
        {kySPRING_KIND_NODES, 1, 0, 0, 0}, {kySPRING_KIND_MEMBERS, 0, 1, 0, 0}, {kySPRING_KIND_SHELLS, 0, 0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SmallModel();
        // SmallModel leaves the spring lists alone, so springs of the previous case would
        // otherwise be counted in this one.
        doc->m_NodalSprings.clear(), doc->m_LineSprings.clear();
        doc->m_Shell3Springs.clear(), doc->m_Shell4Springs.clear();
        // One entity of each kind is selected, so the kind chosen in the form is the one thing
        // that decides where springs go.
        doc->m_Nodes[0].status = doc->m_Members[0].status = doc->m_Shell3s[0].status = doc->m_Shell4s[0].status = 1;
        Answer<kySpringForm>([&c](kySpringForm& f) {
            f.m_nSpringKind = c.kind;
            f.m_dKX = 10.0, f.m_dKY = 20.0;
            // The type number becomes the flag itself: 1 for X and 2 for Y give "120000".
            f.m_nTypeX = 1, f.m_nTypeY = 2; // compression only, tension only
        });
        Run(ID_spring);
        EXPECT_EQ(doc->m_NodalSprings.size(), c.nodal);
        EXPECT_EQ(doc->m_LineSprings.size(), c.line);
        EXPECT_EQ(doc->m_Shell3Springs.size(), c.shell3);
        EXPECT_EQ(doc->m_Shell4Springs.size(), c.shell4);
        // Lists left empty by the case are passed over here; their sizes were checked above. The
        // number is 1 in every list because each selected entity is number 1 of its kind.
        for (auto* v : {&doc->m_NodalSprings, &doc->m_LineSprings, &doc->m_Shell3Springs, &doc->m_Shell4Springs})
            for (const kySpring& s : *v) {
                EXPECT_EQ(s.number, 1);
                EXPECT_EQ(s.dofFlags, "120000");
                EXPECT_EQ(s.K[0], 10.0);
                EXPECT_EQ(s.K[1], 20.0);
            }
        EXPECT_EQ(frame.hints, (std::vector<int>{0x200F}));
    }
}

TEST_F(PropertyCommands, CoupledSpringReplacesTheNodesOwn)
{
    SmallModel();
    // The selected node at index 2 is number 3. Its record is replaced in place and the count
    // stays at two, while the record of node 2 keeps its zero stiffness.
    doc->m_CoupledSprings = {kyCoupledSpring(2), kyCoupledSpring(3)};
    doc->m_Nodes[2].status = 1;
    Answer<kyCoupledSpringForm>([](kyCoupledSpringForm& f) { f.m_dK[1] = 5.0; });
    Run(ID_cspring);
    ASSERT_EQ(doc->m_CoupledSprings.size(), 2u);
    EXPECT_EQ(doc->m_CoupledSprings[0].K[1], 0.0);
    EXPECT_EQ(doc->m_CoupledSprings[1].number, 3);
    EXPECT_EQ(doc->m_CoupledSprings[1].K[1], 5.0);
    EXPECT_EQ(frame.hints, (std::vector<int>{0x200F}));
}

// A member fixed at both ends under a uniform load, its major axis released at the start by the command:
// a propped cantilever, whose reactions are 3wL/8 at the pin and 5wL/8 at the fixed end.
TEST_F(PropertyCommands, MajorAxisReleaseAtTheStartMakesAProppedCantilever)
{
    // The supports stay fixed in all six directions. The release sits in the member, so the
    // analysis shows that the command's flag reaches the solver and not just the record.
    bm::Doc d = bm::bare("Fixed beam released at its start");
    constexpr double L = 240.0, w = -10.0;
    d->m_Nodes = {node(1, 0), node(2, L)};
    d->m_Members = {member(1, 1, 2)};
    d->m_Supports = {support(1, "111111"), support(2, "111111")};
    d->m_CaseLoads[0].lnLoads = {uniform(1, w)};
    d->m_Members[0].status = 1;
    // Handed over after the model is complete and the member selected, because Run acts on the
    // fixture's document.
    Use(std::move(d));
    Answer<kyMomentReleasesForm>([](kyMomentReleasesForm& f) { f.m_bMajorStart = 1; });
    Run(ID_release);
    ASSERT_EQ(doc->m_Releases.size(), 1u);
    EXPECT_EQ(doc->m_Releases[0].end1_Flag, "000001");
    EXPECT_EQ(frame.hints, (std::vector<int>{0x1003}));

    doc->m_bInteractive = false;
    doc->RunStaticAnalysis(false);
    ASSERT_FALSE(doc->m_CombResults.empty());
    const std::vector<kyResult6Val>& r = doc->m_CombResults[0].reactions;
    ASSERT_EQ(r.size(), 2u);
    // The load is negative, so the minus signs make the expected reactions positive. With w = -10
    // and L = 240 they are 900 at the released end and 1500 at the fixed end, together the full
    // load of 2400. The tolerance scales with the load.
    EXPECT_NEAR(r[0].values[bm::UY], -3.0 * w * L / 8.0, 1e-6 * std::abs(w * L));
    EXPECT_NEAR(r[1].values[bm::UY], -5.0 * w * L / 8.0, 1e-6 * std::abs(w * L));
    // No moment passes through the released end. The other end carries wL²/8 = 10 * 240² / 8 =
    // 72000; it is compared by size alone, which leaves the sign convention open.
    EXPECT_NEAR(r[0].values[bm::RZ], 0.0, 1e-6 * std::abs(w * L * L));
    EXPECT_NEAR(std::abs(r[1].values[bm::RZ]), std::abs(w) * L * L / 8.0, 1e-6 * std::abs(w * L * L));
}

TEST_F(PropertyCommands, LocalAngleIsStoredInRadiansOfTheDialogsDegree)
{
    struct Case {
        const char* name;
        int members, shells;
        double member, shell3, shell4;
    };
    // This is 90 * 0.017453293, the rounded factor the command uses. An exact pi/2, 1.5707963268,
    // would fail EXPECT_DOUBLE_EQ.
    constexpr double a = 1.57079637;
    const Case cases[] = {
        {"members and shells", 1, 1, a, a, a}, {"members only", 1, 0, a, 0.0, 0.0}, {"shells only", 0, 1, 0.0, a, a}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallModel();
        // One entity of each kind is selected in every case, so the two boxes of the form decide
        // what changes. Member 1 is left unselected as the control.
        doc->m_Members[1].status = doc->m_Shell3s[0].status = doc->m_Shell4s[0].status = 1;
        Answer<kyLocalAngleForm>([&c](kyLocalAngleForm& f) {
            f.m_bMembers = c.members, f.m_bShells = c.shells;
            f.m_dAngle = 90.0;
        });
        Run(ID_elementangle);
        EXPECT_DOUBLE_EQ(doc->m_Members[1].angle, c.member);
        EXPECT_EQ(doc->m_Members[0].angle, 0.0) << "not selected";
        EXPECT_DOUBLE_EQ(doc->m_Shell3s[0].angle, c.shell3);
        EXPECT_DOUBLE_EQ(doc->m_Shell4s[0].angle, c.shell4);
        // The selection bit goes along with the change: when members are not ticked, the selected
        // member keeps both its angle and its selection.
        EXPECT_EQ(doc->m_Members[1].status & 1, c.members ? 0 : 1) << "a changed member loses its selection";
        EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
    }
}

TEST_F(PropertyCommands, ElementOptionsOnTheTickedKinds)
{
    struct Case {
        const char* name;
        int id;
        // Queues the case's answer. It is a function because the cases fill different form types,
        // and it is called inside the loop so that one answer is waiting for each Run.
        std::function<void()> answer;
        int member, shell4, brick; // the option's value afterwards
        int hint;
    };
    // Takes pointers to members, so the same code can read either option, activation or self
    // weight, from the first member, shell4 and brick.
    auto flags = [](const CMainDoc& d, int kyBm::*bm, int kyShell4::*sh, int kyBrick::*br) {
        return std::array<int, 3>{d.m_Members[0].*bm, d.m_Shell4s[0].*sh, d.m_Bricks[0].*br};
    };
    const Case cases[] = {
        {"inactive shells and bricks", ID_elementactivate,
         [this] {
             Answer<kyElementActivationForm>([](kyElementActivationForm& f) {
                 f.m_bMembers = 0;
                 f.m_nActivation = 1;
             });
         },
         0, 1, 1, -1},
        {"nothing ticked still notifies", ID_elementactivate,
         [this] {
             Answer<kyElementActivationForm>([](kyElementActivationForm& f) {
                 f.m_bMembers = f.m_bShells = f.m_bBricks = 0;
                 f.m_nActivation = 1;
             });
         },
         0, 0, 0, -1},
        {"self weight excluded everywhere", ID_selfweightexclude,
         [this] { Answer<kyElementSelfWeightForm>([](kyElementSelfWeightForm& f) { f.m_nSelfWeight = 1; }); }, 1, 1, 1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallModel();
        doc->m_Members[0].status = doc->m_Shell4s[0].status = doc->m_Bricks[0].status = 1;
        c.answer();
        Run(c.id);
        const auto got =
            c.id == ID_elementactivate
                ? flags(*doc, &kyBm::inactive, &kyShell4::inactive, &kyBrick::inactive)
                : flags(*doc, &kyBm::selfWeightExcluded, &kyShell4::selfWeightExcluded, &kyBrick::selfWeightExcluded);
        EXPECT_EQ(got, (std::array<int, 3>{c.member, c.shell4, c.brick}));
        // Holds for the case with nothing ticked too: confirming the dialog marks the document and
        // notifies the views even when no element changes.
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(frame.hints, (std::vector<int>{c.hint}));
    }

    // This option has no boxes for kinds and goes to the selected members. The choice is stored as
    // its number, here 2, and the unselected member 2 keeps 0.
    SmallModel();
    doc->m_Members[2].status = 1;
    Answer<kyTensionCompressionOnlyForm>([](kyTensionCompressionOnlyForm& f) { f.m_nNonlinearity = 2; });
    Run(ID_tensioncompressiononly);
    EXPECT_EQ(doc->m_Members[2].nonlinear, 2);
    EXPECT_EQ(doc->m_Members[1].nonlinear, 0);
    EXPECT_EQ(frame.hints, (std::vector<int>{0x2}));
}

// Equal constraints used to leave the model unmarked, with no checkpoint and with the old results.
TEST_F(PropertyCommands, EqualConstraintIsAnEditLikeAnyOther)
{
    // Starts from a beam with results, because the command has to discard them along with making
    // its edit.
    Use(bm::simpleBeam());
    doc->m_bInteractive = false;
    doc->RunStaticAnalysis(false);
    ASSERT_FALSE(doc->m_CombResults.empty());
    Saved();
    // Counted after Saved has set its own checkpoint, so the difference of one at the end is the
    // command's.
    const std::size_t undo = doc->UndoCount();
    // Indices 0 and 2 are nodes 1 and 3, which become the nodes of one constraint. The member is
    // selected as well, to show that the whole selection is dropped and not just that of the
    // nodes.
    doc->m_Nodes[2].status = doc->m_Nodes[0].status = 1;
    doc->m_Members[0].status = 1;
    // The command opens the support form and reads its boxes as the directions to tie: X and Y
    // give "110000".
    Answer<kySupportForm>([](kySupportForm& f) { f.m_bX = f.m_bY = 1; });
    Run(ID_equalconstraints);
    ASSERT_EQ(doc->m_MasterSlaves.size(), 1u);
    EXPECT_EQ(doc->m_MasterSlaves[0].dofs, "110000");
    EXPECT_EQ(doc->m_MasterSlaves[0].nodes, (std::vector<int>{1, 3}));
    EXPECT_EQ(doc->m_Members[0].status & 1, 0) << "everything is unselected";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->UndoCount(), undo + 1);
    // Either way of discarding results is accepted: no combinations left, or a first one without
    // displacements.
    EXPECT_TRUE(doc->m_CombResults.empty() || doc->m_CombResults[0].displacements.empty());
    EXPECT_EQ(frame.hints, (std::vector<int>{-1})) << "the results' layers go too";
}

TEST_F(PropertyCommands, DriftNodesAreCountedAndKeepTheResults)
{
    Use(bm::simpleBeam());
    doc->m_bInteractive = false;
    doc->RunStaticAnalysis(false);
    Saved();
    // No answer is queued because this command opens no form. With nothing selected it reports a
    // count of 0 and leaves the document unmarked and the views alone.
    Run(ID_driftnodes);
    ASSERT_EQ(script.notices.size(), 1u);
    EXPECT_EQ(script.notices[0],
              "0 nodes are assigned as drift nodes.\nYou may view all the drift nodes from Input Data -> Drift Nodes.");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(frame.hints.empty());

    doc->m_Nodes[0].status = doc->m_Nodes[1].status = 1;
    Run(ID_driftnodes);
    // The first 37 characters are the whole first line with its line break; the second line was
    // checked in full above.
    EXPECT_EQ(script.notices.back().substr(0, 37), "2 nodes are assigned as drift nodes.\n");
    // The assignment is kept as the lowest bit of nodeTag, apart from status, whose selection bit
    // is cleared.
    EXPECT_EQ(doc->m_Nodes[1].nodeTag & 1, 1);
    EXPECT_EQ(doc->m_Nodes[2].nodeTag & 1, 0);
    EXPECT_EQ(doc->m_Nodes[1].status & 1, 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->m_CombResults.empty()) << "the analysis still holds";
    EXPECT_EQ(frame.hints, (std::vector<int>{0x1}));
}

TEST_F(PropertyCommands, RigidLinksSpareFrozenMembersAndAskOnlyOnce)
{
    SmallModel();
    doc->m_Members[0].status = 1;
    doc->m_Members[1].status = 1 | 2; // selected but frozen
    const std::size_t sections = doc->m_Sections.size();
    Run(ID_rigidlink);
    ASSERT_EQ(doc->m_Sections.size(), sections + 1);
    // A reference into m_Sections, good only while the list does not grow; it is not used after
    // the second run below.
    const kySect& rigid = doc->m_Sections.back();
    EXPECT_EQ(rigid.label, "RIGID_LINK");
    EXPECT_EQ(doc->m_Members[0].sect, rigid.number);
    // The frozen bit, 2, outweighs the selection bit, so this member stays on section 1 just like
    // member 3, which is not selected.
    EXPECT_EQ(doc->m_Members[1].sect, 1);
    EXPECT_EQ(doc->m_Members[2].sect, 1);
    EXPECT_EQ(doc->m_Members[0].status & 1, 1) << "the selection stays";
    ASSERT_EQ(script.notices.size(), 1u);
    EXPECT_EQ(script.notices[0].substr(0, 42), "A new section called 'RIGID_LINK' will be ");
    EXPECT_EQ(frame.hints, (std::vector<int>{0x4434C2}));

    // The selection was kept, so the second run meets the same member again. It finds the section
    // already there and neither adds another nor repeats the notice.
    Run(ID_rigidlink);
    EXPECT_EQ(script.notices.size(), 1u) << "the section exists";
    EXPECT_EQ(doc->m_Sections.size(), sections + 1);
}

TEST_F(PropertyCommands, RigidOffsetsCutRigidEndsOffTheSelectedMembers)
{
    doc->m_Nodes = {node(1, 0), node(2, 10), node(3, 20)};
    doc->m_Members = {member(1, 1, 2), member(2, 2, 3)};
    doc->m_Members[0].status = 1;
    Saved();
    Answer<kyRigidOffsetForm>([](kyRigidOffsetForm& f) {
        // On a member 10 long these leave 10 - 1 - 2 = 7 between the rigid ends.
        f.m_dStartOffset = 1.0, f.m_dEndOffset = 2.0;
        f.m_bMerge = 0;
    });
    Run(ID_rigidoffset);
    ASSERT_EQ(doc->m_Sections.back().label, "RIGID_LINK");
    const int rigid = doc->m_Sections.back().number;
    // Member 1 from x = 0 to 10 in pieces of 1 (rigid), 7 and 2 (rigid); member 2 untouched.
    std::vector<std::pair<double, bool>> pieces;
    // Members refer to nodes by number, so both ends are looked up to get a length, which is
    // paired with whether the piece is on the rigid section. Sorting afterwards makes the
    // comparison independent of how the pieces are stored or numbered.
    for (const kyBm& m : doc->m_Members) {
        double x[2] = {};
        for (const kyNd& n : doc->m_Nodes)
            for (int k = 0; k < 2; ++k)
                if (n.number == (k == 0 ? m.node1 : m.node2))
                    x[k] = n.x;
        pieces.emplace_back(std::abs(x[1] - x[0]), m.sect == rigid);
        EXPECT_EQ(m.status & 1, 0);
    }
    std::sort(pieces.begin(), pieces.end());
    EXPECT_EQ(pieces, (std::vector<std::pair<double, bool>>{{1.0, true}, {2.0, true}, {7.0, false}, {10.0, false}}));
    ASSERT_FALSE(script.notices.empty());
    EXPECT_NE(script.notices[0].find("assigned to the rigid offset members."), std::string::npos);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(frame.hints, (std::vector<int>{0x4434C3}));
}

TEST_F(PropertyCommands, CancelAndTheLockChangeNothing)
{
    SmallModel();
    doc->m_Nodes[0].status = doc->m_Members[0].status = 1;
    // The commands that open a form. ID_driftnodes and ID_rigidlink open none and would edit at
    // once, so they are left out of the cancel round and run only under the lock.
    const int ids[] = {ID_support,
                       ID_spring,
                       ID_cspring,
                       ID_release,
                       ID_equalconstraints,
                       ID_elementangle,
                       ID_tensioncompressiononly,
                       ID_selfweightexclude,
                       ID_elementactivate,
                       ID_rigidoffset};
    for (int id : ids)
        Run(id); // every dialog cancelled
    // Ten commands, ten forms: each dialog really was opened, so the unchanged model is the result
    // of cancelling.
    EXPECT_EQ(script.forms, static_cast<int>(std::size(ids)));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(frame.hints.empty());
    EXPECT_EQ(doc->m_Nodes[0].status & 1, 1);

    doc->m_bLocked = 1;
    // The lock has to stop a command before its form opens. The count therefore stays at ten after
    // this second round.
    for (int id : ids)
        Run(id);
    Run(ID_driftnodes);
    Run(ID_rigidlink);
    EXPECT_EQ(script.forms, static_cast<int>(std::size(ids))) << "no dialog opens on a locked model";
    EXPECT_TRUE(script.notices.empty());
    EXPECT_FALSE(doc->IsModified());
    // The lock also shows in the command's state, so a menu can gray it out.
    EXPECT_FALSE(doc->GetCommandUI(ID_cspring).enabled);
}

TEST(ElementOptionForms, RangesOfTheAngleAndTheSourceShell)
{
    struct Case {
        const char* text;
        bool accepted;
    };
    // Starts from the form's own texts and replaces one control, so the answer depends on that
    // value alone. The form is changed by an accepted Apply, which lets the caller read the stored
    // value afterwards.
    auto apply = [](kyFormModel& form, int id, const char* text) {
        kyFormTexts texts = form.Texts();
        texts[id] = text;
        kyScriptedDialogPort port;
        return form.Apply(texts, port);
    };
    // The angle runs from 0 to 360 with both limits included; 361 and -1 are the nearest whole
    // numbers outside.
    for (const Case& c : {Case{"360", true}, Case{"0", true}, Case{"361", false}, Case{"-1", false}}) {
        SCOPED_TRACE(c.text);
        kyLocalAngleForm form;
        EXPECT_EQ(apply(form, kyIDC_LOCAL_ANGLE, c.text), c.accepted);
    }
    // Both variants of the form keep the same rule for the source shell. The same form object
    // accepts 7 after refusing 0, so a refused entry does not spoil the next one.
    for (bool z : {false, true}) {
        kyMatchShellAxesForm form(z);
        EXPECT_FALSE(apply(form, kyIDC_SOURCE_SHELL, "0")) << "the opening value cannot be confirmed";
        EXPECT_TRUE(apply(form, kyIDC_SOURCE_SHELL, "7"));
        EXPECT_EQ(form.m_nSourceShell, 7u);
    }
    kyElementSelfWeightForm weight;
    EXPECT_EQ(weight.m_bMembers + weight.m_bShells + weight.m_bBricks, 3) << "every kind ticked at first";
}
