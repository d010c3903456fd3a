/*
 * Runs CkyStruct::CheckInputData on small models and compares what comes back: the result, the
 * result rows, the findings in the log, the questions put to the user and the changes made to the
 * model itself. Tests start from one sound two-member frame, spoil or extend it, and pass it
 * through RunCheck, which collects the outcome. Cases that differ only in data sit in InputCase
 * tables driven by run_cases. Tests that look at the model afterwards call RunCheck directly. Row
 * and question texts are compared exactly and in order, so a change of wording or of check order
 * shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyCheckTesting.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kyException.h"

namespace {

using Strings = std::vector<std::string>;
using Edit = std::function<void(CkyStruct&)>;

// Each value belongs to the distance of the same number: value1 acts at distance1, value2 at
// distance2. The cases that give the end before the start depend on this pairing.
kyLnLoad lineLoad(int memberNumber, double d1, double d2, double v1, double v2)
{
    kyLnLoad l(memberNumber);
    l.distance_type = 0;
    l.distance1 = d1;
    l.distance2 = d2;
    l.value1 = v1;
    l.value2 = v2;
    return l;
}

// Column 1 from node 1 (fixed) to node 2 and beam 2 to node 3, both 120 long; one load case, one linear
// combination. Every check passes on it.
std::unique_ptr<CkyStruct> twoMemberFrame()
{
    // The edits change this frame by position as well as by number: member 2 is m_Members[1], the
    // only support is m_Supports[0]. Reordering or adding entries here would change what those
    // cases test.
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_Materials = {kyMat(1)};
    m->m_Sections = {kySect(1)};
    m->m_Nodes = {node(1, 0, 0), node(2, 0, 120), node(3, 120, 120)};
    m->m_Members = {member(1, 1, 2), member(2, 2, 3)};
    m->m_Supports = {support(1, "111111")};
    m->m_LoadCases = {kyLoadCase(1)};
    // Later cases write to m_CaseLoads[0] without adding an entry, so the frame must leave here
    // with loads set up for its one load case.
    m->OnAddMoreLoadCase();
    m->m_LoadCombs = {kyLoadComb("C1")};
    return m;
}

// A one-element plate of 30 by 1 added to the frame, beside it so that no node lies on a member.
void addPlate(CkyStruct& m)
{
    // Numbers 4 to 7 continue after the frame's nodes 1 to 3, so this must be applied to a model
    // that has no node 4 to 7 yet. The frame ends at x = 120 and the plate starts at x = 200. Its
    // edges of 30 and 1 give the shell length ratio of 30 that the cases expect.
    m.m_Nodes.push_back(node(4, 200, 0));
    m.m_Nodes.push_back(node(5, 230, 0));
    m.m_Nodes.push_back(node(6, 230, 1));
    m.m_Nodes.push_back(node(7, 200, 1));
    kyShell4 s(1);
    s.node1 = 4;
    s.node2 = 5;
    s.node3 = 6;
    s.node4 = 7;
    m.m_Shell4s = {s};
    m.m_Thicknesses = {kyThick(1)};
}

// Both members are 120 long, so 120 / 120 = 1. The row appears even when other checks fail, which
// is why nearly every case lists it. Its place among the other rows shows which checks come before
// it and which after.
const std::string kRatio1 = "(Maximum member length) / (Minimum member length) = 1 | ...";

// One table entry, filled by position, so the order of the fields matters to every table below.
// The defaults describe a static run without a user, with the length ratios judged, and let most
// entries stop after the findings.
struct InputCase {
    const char* name;
    Edit edit;
    // 1 lets the analysis go on, 0 stops it. A warning alone leaves it at 1.
    int result;
    // Result rows in the order they were added, written as text, " | " and status. A status of
    // "..." marks a row that is neither a warning nor an error.
    Strings rows;
    // Log messages that name the trouble. They do not follow the rows one to one: some rows have
    // no finding, and a finding can stand without a row.
    Strings findings;
    // Exact texts of the questions asked. Left empty, it also demands that nothing was asked.
    Strings questions = {};
    bool interactive = false;
    // Replies used up in the order of the questions. An interactive case with none stands for a
    // host that cannot ask, and the check then goes on as if the answer were yes.
    std::deque<int> answers = {};
    // 0 is a static run, 1 a frequency run, in which support displacements are reported as
    // ignored.
    int analysisKind = 0;
    // When true, the ratio rows are still written but an excessive ratio is neither reported nor
    // asked about.
    bool skipLengthRatios = false;
};

// Builds a new folder and a new frame for each case, because the check changes the model it is
// given and one case must not see the leftovers of another. The expectations do not abort, so one
// failing case still lets the rest run, and the trace gives its name.
void run_cases(const std::vector<InputCase>& cases)
{
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        kyTestFolder folder;
        auto model = twoMemberFrame();
        if (c.edit)
            c.edit(*model);
        // Set after the edit, so the table entry decides whether there is a user, whatever the
        // edit did.
        model->m_bInteractive = c.interactive;
        const kyCheckOutcome out = RunCheck(
            folder, *model, [&c](CkyStruct& s) { return s.CheckInputData(c.analysisKind, c.skipLengthRatios); },
            c.answers);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.rowTexts(), c.rows);
        EXPECT_EQ(out.findings(), c.findings);
        Strings questions;
        for (const auto& q : out.questions) {
            questions.push_back(q.text);
            // A question must offer yes and no, since the replies in the tables are only kyIDYES
            // and kyIDNO.
            EXPECT_EQ(q.buttons, kyMB_YESNO);
        }
        EXPECT_EQ(questions, c.questions);
    }
}

// The baseline for the other tests: a sound frame gives result 1 and no row but the ratio. The
// whole log is compared, headings and blank lines included, so one extra message on a sound model
// would fail here.
TEST(CheckInputData, SoundFrameLogsEveryHeadingAndPasses)
{
    kyTestFolder folder;
    auto model = twoMemberFrame();
    const kyCheckOutcome out = RunCheck(folder, *model, [](CkyStruct& s) { return s.CheckInputData(0, false); });
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.rowTexts(), Strings{kRatio1});
    const Strings expected = {"CHECKING MODEL CONSISTENCY",
                              "",
                              "CHECKING BOUNDARY CONDITIONS",
                              "",
                              "CHECKING MATERIAL PROPERTIES",
                              "",
                              "CHECKING SECTIONS",
                              "",
                              "CHECKING THICKNESSES",
                              "",
                              "CHECKING DUPLICATE NODES",
                              "",
                              "CHECKING ORPHANED NODES",
                              "",
                              "CHECKING MEMBERS",
                              "",
                              "CHECK MERGEABLE NODES ON MEMBERS",
                              "",
                              "CHECKING SHELLS",
                              "",
                              "CHECKING LOADS",
                              "",
                              "CHECKING MAGNITUDES"};
    EXPECT_EQ(out.logLines, expected);
}

// An error sets the result to 0 but does not end the check: the ratio row still follows errors
// found earlier, and one model can yield several errors. Entries with result 1 are the near
// neighbours that must pass, which marks where each rule begins.
TEST(CheckInputData, ErrorsFailTheCheckAndAreAllReported)
{
    run_cases({
        {"no supports",
         [](CkyStruct& m) { m.m_Supports.clear(); },
         0,
         {"No boundary conditions defined | NOT OK", kRatio1},
         {"No boundary conditions defined"}},
        {"no supports but a multi-DOF constraint",
         [](CkyStruct& m) {
             // The constraint takes away the error row and lets the check pass, but the log still
             // says that no boundary conditions are defined. Row and finding are therefore decided
             // separately.
             m.m_Supports.clear();
             kyMultiDofConstraint c(1);
             c.node1 = 1;
             c.node2 = 3;
             m.m_MultiDofConstraints = {c};
         },
         1,
         {kRatio1},
         {"No boundary conditions defined"}},
        {"a 3-node shell spring holds nothing",
         [](CkyStruct& m) {
             // Compare with the line spring below: that one replaces a support completely, with
             // neither row nor finding, while this one leaves the model as unsupported as before.
             m.m_Supports.clear();
             m.m_Shell3Springs = {kySpring(1)};
         },
         0,
         {"No boundary conditions defined | NOT OK", kRatio1},
         {"No boundary conditions defined"}},
        {"a line spring holds the model",
         [](CkyStruct& m) {
             m.m_Supports.clear();
             m.m_LineSprings = {kySpring(1)};
         },
         1,
         {kRatio1},
         {}},
        {"orphan node",
         [](CkyStruct& m) { m.m_Nodes.push_back(node(4, 500, 500, 500)); },
         0,
         {"orphaned nodes found | NOT OK", kRatio1},
         {"Node 4 is an orphaned (unconnected) node"}},
        {"orphans beside a gap in the numbers: each reference counts the node of its number",
         [](CkyStruct& m) {
             // The numbers run 1, 2, 3, 5, 6, 7, so node 6 stands at index 4. Taking number minus
             // one as the index would credit member 3's reference to index 5, which is node 7, and
             // report node 6 in its place. Member 3 runs from (120, 120) to (120, 240), again 120
             // long, so the ratio stays 1.
             m.m_Nodes.push_back(node(5, 500, 500, 500));
             m.m_Nodes.push_back(node(6, 120, 240));
             m.m_Nodes.push_back(node(7, 700, 700, 700));
             m.m_Members.push_back(member(3, 3, 6));
         },
         0,
         {"orphaned nodes found | NOT OK", kRatio1},
         {"Node 5 is an orphaned (unconnected) node", "Node 7 is an orphaned (unconnected) node"}},
        {"unconnected node with a full support",
         [](CkyStruct& m) {
             // A node that no element uses is accepted when all six of its freedoms are held.
             m.m_Nodes.push_back(node(4, 500, 500, 500));
             m.m_Supports.push_back(support(4, "111111"));
         },
         1,
         {kRatio1},
         {}},
        {"unconnected node with a partial support",
         [](CkyStruct& m) {
             m.m_Nodes.push_back(node(4, 500, 500, 500));
             // One free direction, the last flag, is enough to make the node an orphan again.
             m.m_Supports.push_back(support(4, "111110"));
         },
         0,
         {"orphaned nodes found | NOT OK", kRatio1},
         {"Node 4 is an orphaned (unconnected) node"}},
        {"unconnected node tied by a constraint",
         [](CkyStruct& m) {
             // Being named in a constraint counts as a connection, so node 4 needs neither a
             // member nor a support.
             m.m_Nodes.push_back(node(4, 500, 500, 500));
             kyMultiDofConstraint c(1);
             c.node1 = 3;
             c.node2 = 4;
             m.m_MultiDofConstraints = {c};
         },
         1,
         {kRatio1},
         {}},
        {"no load combinations",
         [](CkyStruct& m) { m.m_LoadCombs.clear(); },
         0,
         {kRatio1, "No load combinations found | NOT OK"},
         {"No valid combination defined."}},
        {"section with zero area",
         [](CkyStruct& m) { m.m_Sections[0].A = 0.0; },
         0,
         {"Invalid section properties found | NOT OK", kRatio1},
         {"1 [Default]: invalid properties"}},
        {"section with negative shear area",
         [](CkyStruct& m) { m.m_Sections[0].Az = -1.0; },
         0,
         {"Invalid section properties found | NOT OK", kRatio1},
         {"1 [Default]: invalid properties"}},
        {"material with Alpha 0",
         [](CkyStruct& m) { m.m_Materials[0].Alpha = 0.0; },
         0,
         {"Invalid material properties found | NOT OK", kRatio1},
         {"1 [Default]: invalid properties"}},
        {"material with Poisson 0.5",
         [](CkyStruct& m) { m.m_Materials[0].Poisson = 0.5; },
         0,
         {"Invalid material properties found | NOT OK", kRatio1},
         {"1 [Default]: invalid properties"}},
        {"thickness of zero",
         [](CkyStruct& m) {
             // No shell uses this thickness, yet it is checked. The finding begins with the
             // thickness's own number, 3, not with its position in the list.
             m.m_Thicknesses = {kyThick(3)};
             m.m_Thicknesses[0].fThick = 0.0;
         },
         0,
         {"Invalid thickness properties found | NOT OK", kRatio1},
         {"3 [Default]: invalid properties"}},
        {"no load cases",
         [](CkyStruct& m) {
             // Without load cases the self weight case has nothing to refer to either, so one
             // omission gives two errors. The next case shows that the index counts from zero:
             // with a single load case, 1 is already past the end.
             m.m_LoadCases.clear();
             m.m_CaseLoads.clear();
         },
         0,
         {"No load cases found | NOT OK", "Self weight load case is invalid | NOT OK", kRatio1},
         {"No load cases found", "Self weight load case not valid"}},
        {"self weight case past the end",
         [](CkyStruct& m) { m.m_nSelfWeightCase = 1; },
         0,
         {"Self weight load case is invalid | NOT OK", kRatio1},
         {"Self weight load case not valid"}},
        {"invalid multi-DOF constraint",
         [](CkyStruct& m) {
             // Both nodes exist and factor1 keeps its default, so the zero factor2 is the only
             // thing wrong. The message carries the constraint number, 4.
             kyMultiDofConstraint c(4);
             c.node1 = 2;
             c.node2 = 3;
             c.factor2 = 0.0;
             m.m_MultiDofConstraints = {c};
         },
         0,
         {"Invalid Multi-DOF constraint found | NOT OK", kRatio1},
         {"Constraint 4: Constraint factors must be non-zero."}},
        {"cracking factor 0 and above 1",
         [](CkyStruct& m) {
             // The factor must be above 0 and not as high as 1.5. Two bad members share one row
             // but get a finding each.
             m.m_Members[0].cracking = 0.0;
             m.m_Members[1].cracking = 1.5;
         },
         0,
         {"Invalid member cracking factors found | NOT OK", kRatio1},
         {"Member 1 invalid cracking factor", "Member 2 invalid cracking factor"}},
        // Said as such and by number, never as a length variation, even when the ratios are asked about.
        {"member on one node",
         [](CkyStruct& m) { m.m_Members.push_back(member(3, 3, 3)); },
         0,
         {"Same start and end nodes are found on member(s) | NOT OK", "Member(s) from a node to itself: 3 | NOT OK",
          kRatio1},
         {"Member 3 same start and end nodes"},
         {},
         true,
         {}},
        {"every member on one node",
         [](CkyStruct& m) {
             // With no member of any length left there is no ratio to form, so the ratio row is
             // missing. Node 1 loses its member but has a full support, so it is not reported as
             // an orphan.
             m.m_Members = {member(1, 2, 2), member(2, 3, 3)};
         },
         0,
         {"Same start and end nodes are found on member(s) | NOT OK", "Member(s) from a node to itself: 1, 2 | NOT OK"},
         {"Member 1 same start and end nodes", "Member 2 same start and end nodes"}},
    });
}

// Covers conditions that do not fail the check by themselves. Where a question goes with the
// warning, a no turns the result to 0; without a user the same model passes and nothing is asked.
// Other warnings, such as the one for few output segments, only leave a row. Models just outside a
// warning's limits are included and must stay quiet.
TEST(CheckInputData, WarningsPassUnlessTheUserDeclines)
{
    const auto brick = [](CkyStruct& m) {
        m.m_nModelType = 1;
        kyBrick b(1);
        // Fills the eight corners from the three frame nodes, 1, 2, 3, 1 on both faces. No node is
        // added, so neither the orphan nor the duplicate check has anything to say and the model
        // type warning stands alone.
        b.node1 = b.node5 = 1;
        b.node2 = b.node6 = 2;
        b.node3 = b.node7 = 3;
        b.node4 = b.node8 = 1;
        m.m_Bricks = {b};
    };
    const std::string inconsistent = "Model type setting is inconsistent with the types of elements in the model";
    const std::string inconsistentQ = inconsistent + ".\nDo you want to continue solution process?";
    // Returns an edit that puts node 4 at distance z from node 1, which is at the origin. The
    // limit is 0.01 and is exclusive: z = 0.005 is a duplicate, z = 0.01 is not.
    const auto duplicate = [](double z) {
        return [z](CkyStruct& m) {
            // Inserted second, so the nodes stand in the order 1, 4, 2, 3 and the check is handed
            // numbers that do not rise.
            m.m_Nodes.insert(m.m_Nodes.begin() + 1, node(4, 0, 0, z));
            // The full support keeps node 4 from being reported as an orphan, which would fail the
            // check for another reason.
            m.m_Supports.push_back(support(4, "111111"));
        };
    };
    // Serves both as the question and, with a status added, as the row. After a no the check adds
    // its error row and still goes on to the mergeable nodes, because node 4 also lies within
    // tolerance of the start of member 1. That is why the case needs two answers.
    const std::string duplicateQ = "Duplicate nodes are found in the model.\nIt is recommended that you run Edit | "
                                   "Merge Nodes & Elements before proceeding.\nDo you want to continue?";
    const auto onBeam = [](CkyStruct& m) {
        // Beam 2 runs along y = 120 from x = 0 to 120, so this node is at its middle and 0.005 off
        // its line, inside the tolerance.
        m.m_Nodes.push_back(node(4, 60, 120.005));
        m.m_Supports.push_back(support(4, "111111"));
    };
    const std::string mergeableQ = "Mergeable nodes are found on members.\nDo you want to continue solution process?";
    // A P-delta combination makes the analysis nonlinear, and one iteration is below the two it
    // asks for. Either half alone gives no warning: linear combinations with one iteration pass
    // without a word.
    const auto pDeltaOneIteration = [](CkyStruct& m) {
        m.m_nMaxIterations = 0; // clamped to 1
        m.m_LoadCombs[0].pDelta = 1;
    };
    const std::string iterationsQ =
        "The maximum nonlinear iterations is less than 2.\nThe solution may not converge.\nDo you want to continue?";
    // The log, the question and the row each word this warning differently, so the three texts are
    // kept apart.
    const std::string iterationsLog =
        "The model contains nonlinear load combinations or elements. However, the maximum "
        "nonlinear iterations is less than 2. The solution may not be converged.";
    run_cases({
        {"brick in a frame-only model, no user", brick, 1, {inconsistent + " | WARNING", kRatio1}, {inconsistent}},
        {"brick in a frame-only model, answered yes",
         brick,
         1,
         {inconsistent + " | WARNING", kRatio1},
         {inconsistent},
         {inconsistentQ},
         true,
         {kyIDYES}},
        {"brick in a frame-only model, answered no",
         brick,
         0,
         {inconsistent + " | WARNING", kRatio1},
         {inconsistent},
         {inconsistentQ},
         true,
         {kyIDNO}},
        {"interactive run in a host that cannot ask takes yes",
         brick,
         1,
         {inconsistent + " | WARNING", kRatio1},
         {inconsistent},
         {inconsistentQ},
         true},
        {"member in a brick model",
         [](CkyStruct& m) { m.m_nModelType = 6; },
         1,
         {inconsistent + " | WARNING", kRatio1},
         {inconsistent}},
        {"shell in a plate bending model is consistent",
         [](CkyStruct& m) {
             // Type 4 accepts the shell although the frame's members are still there. Longest and
             // shortest edge belong to the same plate, 30 / 1 = 30, so the message names shell 1
             // twice.
             addPlate(m);
             m.m_nModelType = 4;
         },
         1,
         {kRatio1, "(Maximum shell length) / (Minimum shell length) = 30 | ...",
          "Excessive shell length variation exists in the model.\nMinimum length shell no. 1, Maximum length shell "
          "no. 1. | ..."},
         {}},
        {"duplicate node at half the tolerance, no user",
         duplicate(0.005),
         1,
         {duplicateQ + " | ...", "Mergeable nodes found on members | WARNING", kRatio1},
         {"1 duplicate nodes are found in the model.", "Member 1: potential mergeable node 4"}},
        {"duplicate node at half the tolerance, answered no twice",
         duplicate(0.005),
         0,
         {duplicateQ + " | ...", "duplicate nodes found | NOT OK", "Mergeable nodes found on members | WARNING",
          kRatio1},
         {"1 duplicate nodes are found in the model.", "Member 1: potential mergeable node 4"},
         {duplicateQ, mergeableQ},
         true,
         {kyIDNO, kyIDNO}},
        {"node exactly one tolerance away is not a duplicate", duplicate(0.01), 1, {kRatio1}, {}},
        {"node on a beam, answered yes",
         onBeam,
         1,
         {"Mergeable nodes found on members | WARNING", kRatio1},
         {"Member 2: potential mergeable node 4"},
         {mergeableQ},
         true,
         {kyIDYES}},
        {"node on a beam, answered no",
         onBeam,
         0,
         {"Mergeable nodes found on members | WARNING", kRatio1},
         {"Member 2: potential mergeable node 4"},
         {mergeableQ},
         true,
         {kyIDNO}},
        {"node beyond the end of a beam is not on it",
         [](CkyStruct& m) {
             // Only 0.005 off the beam's line but 0.02 beyond its end at x = 120, so the reach
             // along the beam is limited too. From node 3 it is about 0.0206 away, more than 0.01,
             // so it is no duplicate either.
             m.m_Nodes.push_back(node(4, 120.02, 120.005));
             m.m_Supports.push_back(support(4, "111111"));
         },
         1,
         {kRatio1},
         {}},
        {"inactive member is not searched",
         [](CkyStruct& m) {
             m.m_Nodes.push_back(node(4, 60, 120.005));
             m.m_Supports.push_back(support(4, "111111"));
             // The same node as on the active beam, now without a finding. The inactive member
             // still counts as a reference, since node 3, which no other member uses, is not
             // reported as an orphan.
             m.m_Members[1].inactive = 1;
         },
         1,
         {kRatio1},
         {}},
        {"P-delta with one iteration, no user",
         pDeltaOneIteration,
         1,
         {kRatio1, "Maximum nonlinear iterations is less than 2. | ..."},
         {iterationsLog}},
        {"P-delta with one iteration, answered no",
         pDeltaOneIteration,
         0,
         {kRatio1, "Maximum nonlinear iterations is less than 2. | ...",
          "Too few the maximum nonlinear iterations | NOT OK"},
         {iterationsLog},
         {iterationsQ},
         true,
         {kyIDNO}},
        {"linear combinations with one iteration", [](CkyStruct& m) { m.m_nMaxIterations = 1; }, 1, {kRatio1}, {}},
        {"nonlinear spring with one iteration",
         [](CkyStruct& m) {
             m.m_nMaxIterations = 1;
             kySpring s(3);
             // A 2 in a flag position counts as nonlinear, as a 1 does in the tests further down.
             // The load combination is linear here, so the spring alone brings on the iteration
             // warning, and an extra finding says that nonlinear elements were detected.
             s.dofFlags = "000020";
             m.m_NodalSprings = {s};
         },
         1,
         {kRatio1, "Maximum nonlinear iterations is less than 2. | ..."},
         {"nonlinear elements are detected in the model.", iterationsLog}},
        {"few output segments",
         [](CkyStruct& m) { m.m_nMemberSegments = 10; },
         1,
         {"Member output segments less than 20 may produce inaccurate results | WARNING", kRatio1},
         {"Member output segments less than 20 may produce inaccurate results"}},
        {"gravity along Z with Y vertical",
         [](CkyStruct& m) { m.m_nGravityAxis = 2; },
         1,
         {"Gravity direction is not parallel to vertical axis | WARNING", kRatio1},
         {}},
        {"settlement in a frequency run",
         [](CkyStruct& m) { m.m_Supports[0].displacement[2] = -0.5; },
         1,
         {"Forced displacements are ignored in frequency analysis | WARNING", kRatio1},
         {"Support 1: forced displacements ignored in frequency analysis"},
         {},
         false,
         {},
         1},
        {"settlement in a static run", [](CkyStruct& m) { m.m_Supports[0].displacement[2] = -0.5; }, 1, {kRatio1}, {}},
        {"shell on three nodes",
         [](CkyStruct& m) {
             addPlate(m);
             // The fourth corner falls on the first, so one edge has length 0 and the ratio
             // becomes infinite. The case skips the length ratios, which keeps the excessive
             // variation row out.
             m.m_Shell4s[0].node4 = 4;
             // Removes node 7, which addPlate pushed last. No element uses it any more, and as an
             // orphan it would fail the check.
             m.m_Nodes.pop_back();
         },
         1,
         {kRatio1, "(Maximum shell length) / (Minimum shell length) = inf | ...",
          "Same nodes are found on shell(s) | WARNING"},
         {"Shell 1 same nodes"},
         {},
         false,
         {},
         0,
         true},
        {"line load given end before start",
         [](CkyStruct& m) { m.m_CaseLoads[0].lnLoads = {lineLoad(1, 0.8, 0.2, 10.0, 20.0)}; },
         1,
         {kRatio1},
         {}},
        {"line load of zero length",
         [](CkyStruct& m) { m.m_CaseLoads[0].lnLoads = {lineLoad(2, 0.5, 0.5, 10.0, 20.0)}; },
         1,
         {kRatio1, "Invalid line load(s) encountered. | WARNING"},
         {"Member 2: zero line load length"}},
    });
}

// The skip argument governs only the judgement on the ratio. The skipped cases are interactive
// with a no waiting, so a question asked by mistake would show in the questions and turn the
// result to 0.
TEST(CheckInputData, LengthVariationAsksOnlyWhenNotSkipped)
{
    // Members of lengths 1 and 150.
    const auto lengths = [](CkyStruct& m) {
        // The column shrinks to length 1 and the beam, moved down with it, stretches to 150,
        // giving 150 / 1 = 150 with member 1 shortest and member 2 longest.
        m.m_Nodes[1] = node(2, 0, 1);
        m.m_Nodes[2] = node(3, 150, 1);
    };
    const std::string ratio = "(Maximum member length) / (Minimum member length) = 150 | ...";
    const std::string excessive = "Excessive member length variation exists in the model.\nMinimum length member no. "
                                  "1. Maximum length member no. 2";
    const std::string question = excessive + "\nDo you want to continue solution process?";
    // Punctuated unlike the member message: a comma between the two parts and a full stop at the
    // end. The comparison is exact, so the two cannot share one pattern.
    const std::string shellExcessive = "Excessive shell length variation exists in the model.\nMinimum length shell "
                                       "no. 1, Maximum length shell no. 1.";
    run_cases({
        {"skipped", lengths, 1, {ratio}, {}, {}, true, {kyIDNO}, 0, true},
        {"no user", lengths, 1, {ratio, excessive + " | ..."}, {}},
        {"answered yes", lengths, 1, {ratio, excessive + " | ..."}, {}, {question}, true, {kyIDYES}},
        {"answered no",
         lengths,
         0,
         {ratio, excessive + " | ...", "Excessive member length variation exists in the model. | NOT OK"},
         {},
         {question},
         true,
         {kyIDNO}},
        {"plate of 30 by 1, answered no",
         addPlate,
         0,
         {kRatio1, "(Maximum shell length) / (Minimum shell length) = 30 | ...", shellExcessive + " | ...",
          "Excessive shell length variation exists in the model. | NOT OK"},
         {},
         {shellExcessive + "\nDo you want to continue solution process?"},
         true,
         {kyIDNO}},
        {"plate of 30 by 1, skipped",
         addPlate,
         1,
         {kRatio1, "(Maximum shell length) / (Minimum shell length) = 30 | ..."},
         {},
         {},
         true,
         {kyIDNO},
         0,
         true},
    });
}

// The check also repairs settings and data that are out of range, and the repairs must remain in
// the model even when the result is 0. Each field set here has a value the check has to replace,
// and the expectations below give what it becomes.
TEST(CheckInputData, MendsTheModelWhateverTheResult)
{
    kyTestFolder folder;
    auto model = twoMemberFrame();
    CkyStruct& m = *model;
    m.m_LoadCombs.clear(); // fails the check
    m.m_nMaxIterations = 5000;
    m.m_dAxialTolerance = 0.0;
    m.m_nModelType = 9;
    m.m_nMemberSegments = 0;
    m.m_nCurrentLoadCase = 3;
    // An index below the list and, on the next line, an index into an empty list are mended
    // differently: the first goes back to 0, the second to -1, meaning no entry.
    m.m_nCurrentMaterial = -2;
    m.m_nCurrentThickness = 0; // no thicknesses
    // Used by nothing, so it is the orphan, a second reason for the check to fail.
    m.m_Nodes.push_back(node(4, 500, 500, 500));
    // The nodes now stand as 4, 3, 2, 1. The check has to put them back in rising numbers.
    std::reverse(m.m_Nodes.begin(), m.m_Nodes.end());
    m.m_CaseLoads[0].lnLoads = {lineLoad(1, 0.8, 0.2, 10.0, 20.0)};
    m.m_nSolver = 1;

    EXPECT_EQ(RunCheck(folder, m, [](CkyStruct& s) { return s.CheckInputData(0, true); }).result, 0);

    EXPECT_EQ(m.m_nMaxIterations, 1000u);
    EXPECT_EQ(m.m_dAxialTolerance, 0.001);
    EXPECT_EQ(m.m_nModelType, 7);
    EXPECT_EQ(m.m_nMemberSegments, 1u);
    EXPECT_EQ(m.m_nCurrentLoadCase, 0);
    // The combinations were cleared above, so there is none to choose.
    EXPECT_EQ(m.m_nFrequencyComb, -1);
    EXPECT_EQ(m.m_nCurrentMaterial, 0);
    EXPECT_EQ(m.m_nCurrentThickness, -1);

    // Back in number order; newNumber holds the element count; the orphan is selected.
    ASSERT_EQ(m.m_Nodes.size(), 4u);
    // Uses by members: node 1 by the column, node 2 by both members, node 3 by the beam, node 4 by
    // none. Node 1 also has a support, but that does not raise its count.
    const int refs[] = {1, 2, 1, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.m_Nodes[i].number, i + 1);
        EXPECT_EQ(m.m_Nodes[i].newNumber, refs[i]);
        // The lowest status bit marks selection. Masking it leaves the other bits out of the
        // comparison.
        EXPECT_EQ(m.m_Nodes[i].status & 1, i == 3 ? 1 : 0);
    }

    // Distances and values change places together, so 10 still acts at 0.8 and 20 at 0.2. Swapping
    // the distances alone would turn the load round.
    const kyLnLoad& l = m.m_CaseLoads[0].lnLoads[0];
    EXPECT_EQ(l.distance1, 0.2);
    EXPECT_EQ(l.distance2, 0.8);
    EXPECT_EQ(l.value1, 20.0);
    EXPECT_EQ(l.value2, 10.0);
}

// Checks the two totals the check leaves in the model. One nonlinear element makes the number of
// linear combinations 0, whatever the combinations say, while a P-delta combination only drops out
// of the count itself and does not set the element flag.
TEST(CheckInputData, CountsLinearCombinationsAndNonlinearElements)
{
    struct Case {
        const char* name;
        Edit edit;
        int nonlinear;
        int linearCombs;
    };
    // Takes a pointer to member, so one helper can put a spring with the given flags into any of
    // the model's kySpring lists. Each character stands for one direction. Line springs are read
    // only up to the third, so "000111" is linear there.
    const auto spring = [](std::vector<kySpring> CkyStruct::*springs, const char* flags) {
        return [springs, flags](CkyStruct& m) {
            kySpring s(1);
            s.dofFlags = flags;
            (m.*springs) = {s};
        };
    };
    const Case cases[] = {
        {"one linear, one P-delta combination",
         [](CkyStruct& m) {
             kyLoadComb c("C2");
             c.pDelta = 1;
             m.m_LoadCombs.push_back(c);
         },
         0, 1},
        {"compression-only member", [](CkyStruct& m) { m.m_Members[1].nonlinear = 2; }, 1, 0},
        {"nodal spring nonlinear in rotation", spring(&CkyStruct::m_NodalSprings, "000001"), 1, 0},
        {"line spring nonlinear in z", spring(&CkyStruct::m_LineSprings, "001000"), 1, 0},
        {"line spring flags past the third are not read", spring(&CkyStruct::m_LineSprings, "000111"), 0, 1},
        {"3-node shell spring", spring(&CkyStruct::m_Shell3Springs, "100000"), 1, 0},
        {"coupled springs are linear",
         [](CkyStruct& m) {
             // All six flags are set and the model still counts as linear, because flags on
             // coupled springs play no part in this decision.
             kyCoupledSpring s(2);
             s.dofFlags = "111111";
             m.m_CoupledSprings = {s};
         },
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyTestFolder folder;
        auto model = twoMemberFrame();
        // Starts the flag at the opposite of the expected value, 1 where 0 is due and 0 where 1 is
        // due, so a check that never wrote it would fail in every case.
        model->m_bNonlinearElements = 1 - c.nonlinear; // a stale value must not survive
        c.edit(*model);
        RunCheck(folder, *model, [](CkyStruct& s) { return s.CheckInputData(0, true); });
        EXPECT_EQ(model->m_bNonlinearElements, c.nonlinear);
        EXPECT_EQ(model->m_nLinearCombs, c.linearCombs);
    }
}

// A section labelled as a rigid link, in either case of letters, gets stiffness derived from the
// ordinary sections. The largest area is b's 20, and 20 * 1e5 = 2.0e6 goes to A, Ay and Az. The
// largest inertia about either axis is a's Iy of 300, and 300 * 1e5 = 3.0e7 goes to Iz, Iy and J.
TEST(CheckInputData, RigidLinkSectionTakesItsPropertiesFromTheOthers)
{
    kyTestFolder folder;
    auto model = twoMemberFrame();
    kySect a(1), b(2), link(3), laterLink(4);
    a.A = 10.0, a.Iz = 100.0, a.Iy = 300.0;
    b.A = 20.0, b.Iz = 200.0, b.Iy = 50.0;
    link.label = "rigid_link";
    link.A = link.Ay = link.Az = link.Iz = link.Iy = link.J = 0.0; // not itself an invalid section
    laterLink.label = "RIGID_LINK";
    laterLink.A = laterLink.Ay = laterLink.Az = laterLink.Iz = laterLink.Iy = laterLink.J = 0.0;
    // A mark that only the second link section carries, so finding it in the first shows where the
    // remaining properties came from.
    laterLink.Cw = 7.0;
    model->m_Sections = {a, b, link, laterLink};
    const kyCheckOutcome out = RunCheck(folder, *model, [](CkyStruct& s) { return s.CheckInputData(0, true); });
    EXPECT_EQ(out.result, 1);
    const kySect& s = model->m_Sections[2];
    // The label stays as written in the first link section, although other properties are taken
    // over from one spelled in capitals.
    EXPECT_EQ(s.label, "rigid_link");
    EXPECT_DOUBLE_EQ(s.A, 2.0e6);
    EXPECT_DOUBLE_EQ(s.Ay, 2.0e6);
    EXPECT_DOUBLE_EQ(s.Az, 2.0e6);
    EXPECT_DOUBLE_EQ(s.Iz, 3.0e7);
    EXPECT_DOUBLE_EQ(s.Iy, 3.0e7);
    EXPECT_DOUBLE_EQ(s.J, 3.0e7);
    EXPECT_EQ(s.Cw, 7.0); // the remaining properties come from the last RIGID_LINK section
}

// Rigid diaphragms bring a question about the solver and a warning about a low stiffness factor.
// Both depend on the diaphragms being in use. The last part runs the check once more by hand,
// because the tables compare neither the icon nor the links built in the model.
TEST(CheckInputData, RigidDiaphragmsWarnAndBuildLinks)
{
    const auto floor = [](CkyStruct& m) {
        kyDiaphragm d(1);
        d.type = 3; // XY plane through node 1: all three frame nodes
        // The frame lies wholly at z = 0, so the plane through node 1 takes in nodes 2 and 3 as
        // well.
        d.node1 = 1;
        m.m_Diaphragms = {d};
    };
    const std::string question = "The model contains rigid diaphragms. The 128-bit floating point solver is "
                                 "recommended (from Run | Analysis Options).\nDo you want to continue the solution?";
    const std::string solverRow =
        "It is recommended that 128-bit floating point solver for the model containing rigid diaphragms | WARNING";
    run_cases({
        {"64-bit solver, answered no", floor, 0, {kRatio1, solverRow}, {}, {question}, true, {kyIDNO}},
        {"64-bit solver, no user", floor, 1, {kRatio1, solverRow}, {}},
        {"128-bit solver",
         [&](CkyStruct& m) {
             floor(m);
             m.m_nSolver = 1;
         },
         1,
         {kRatio1},
         {}},
        {"small stiffness factor",
         [&](CkyStruct& m) {
             floor(m);
             m.m_nSolver = 1;
             // A factor of 999 is already too small. This warning has no question, so the check
             // passes.
             m.m_dDiaphragmFactor = 999.0;
         },
         1,
         {kRatio1, "Diaphragm stiffness factor is not large enough. | WARNING"},
         {"Diaphragm stiffness factor is not large enough."}},
        {"diaphragms ignored",
         [&](CkyStruct& m) {
             floor(m);
             // Switched off, the diaphragm gives neither warning, although the solver is left at
             // its default and the factor of 10 is far below the one rejected above.
             m.m_bRigidDiaphragms = 0;
             m.m_dDiaphragmFactor = 10.0;
         },
         1,
         {kRatio1},
         {}},
    });

    kyTestFolder folder;
    auto model = twoMemberFrame();
    floor(*model);
    // No answers are supplied, so the question counts as answered yes and the run carries on.
    model->m_bInteractive = true;
    const kyCheckOutcome out = RunCheck(folder, *model, [](CkyStruct& s) { return s.CheckInputData(0, false); });
    // Stops the test if the number is wrong, since the next line reads the first question.
    ASSERT_EQ(out.questions.size(), 1u);
    EXPECT_EQ(out.questions[0].icon, kyMB_ICONQUESTION);
    EXPECT_EQ(model->m_DiaphragmLinks.size(), 3u); // three nodes: each tied to the first ones
}

// A member that names a node the model does not have is not reported as a finding with result 0.
// The check throws, and the exception passes through RunCheck to the caller with the missing
// node's number in its message.
TEST(CheckInputData, MissingMemberNodeThrows)
{
    kyTestFolder folder;
    auto model = twoMemberFrame();
    model->m_Members[1].node2 = 9;
    try {
        RunCheck(folder, *model, [](CkyStruct& s) { return s.CheckInputData(0, true); });
        // Reached only if nothing was thrown. FAIL returns from the test and throws nothing by
        // default, so the handler below does not catch it.
        FAIL() << "no exception";
    } catch (const kyException& e) {
        EXPECT_EQ(e.message, "error finding node 9");
    }
}

} // namespace

// Many nodes, duplicates among them: the count is said the same whether the nodes stand in rising numbers (as
// a read file leaves them) or not, and the check leaves them in rising numbers either way.
TEST(CheckInputData, DuplicateNodesAreCountedInAnyOrderOfTheNodes)
{
    std::vector<kyNd> nodes;
    // A grid of 120 by 100 nodes at spacing 1, with x from 1000 to 1119 and y from 1000 to 1099.
    // It is far from the frame, and its own nodes are much too far apart to be duplicates. The
    // number 0 is replaced below.
    for (int i = 0; i < 12000; ++i)
        nodes.push_back(node(0, 1000 + i % 120, 1000 + i / 120));
    // Thirty more nodes along the grid row y = 1007, shifted by 0 to 0.003. Each is within the
    // 0.01 tolerance of one grid node, hence the count of 30.
    for (int c = 0; c < 30; ++c)
        nodes.push_back(node(0, 1000 + c, 1007 + 0.001 * (c % 4)));
    const std::vector<std::pair<const char*, bool>> orders = {{"rising numbers", true}, {"other numbers", false}};
    for (const auto& [name, rising] : orders) {
        SCOPED_TRACE(name);
        kyTestFolder folder;
        auto model = twoMemberFrame();
        // A copy, so that both passes number the same list from the same start.
        std::vector<kyNd> numbered = nodes;
        // There are 12030 added nodes and the frame holds numbers 1 to 3. Rising gives 4 to 12033,
        // the other order 12033 down to 4, so both use the same numbers without a gap.
        for (std::size_t i = 0; i < numbered.size(); ++i)
            numbered[i].number = static_cast<int>(rising ? 4 + i : 3 + numbered.size() - i);
        model->m_Nodes.insert(model->m_Nodes.end(), numbered.begin(), numbered.end());
        const kyCheckOutcome out = RunCheck(folder, *model, [](CkyStruct& s) { return s.CheckInputData(0, true); });
        const Strings findings = out.findings();
        // Looked up among the findings instead of compared as a whole, because the added nodes
        // belong to no element and are reported as orphans too.
        EXPECT_NE(std::find(findings.begin(), findings.end(), "30 duplicate nodes are found in the model."),
                  findings.end());
        ASSERT_EQ(model->m_Nodes.size(), nodes.size() + 3);
        // Asserts, so a wrong order stops at the first bad node and does not report thousands.
        for (std::size_t i = 0; i < model->m_Nodes.size(); ++i)
            ASSERT_EQ(model->m_Nodes[i].number, static_cast<int>(i + 1));
        const kyNd& last = model->m_Nodes.back();
        // Shows that nodes were moved together with their numbers, not numbered afresh. Number
        // 12033 is the last extra node when rising, c = 29 with 29 % 4 = 1, so y is 1007.001. In
        // the other order it is the first grid node, at y = 1000.
        EXPECT_EQ(last.y, rising ? 1007 + 0.001 : 1000.0);
    }
}
