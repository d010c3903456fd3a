/*
 * Drives the input checks for concrete and steel design through CkyStruct, mostly with tables of
 * small edits to one sound portal-half model. Each table row goes through run_cases, which builds
 * a new model, applies the edit, runs the chosen check by way of RunCheck and compares the return
 * value, the result rows and the detailed findings. Since the unedited model passes both checks,
 * whatever a case reports comes from its edit. Tests that look at the model afterwards, or that
 * expect a kyException, call RunCheck themselves instead.
 */
#include <gtest/gtest.h>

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

// Sets only the end nodes and the concrete class. Section, material and criteria numbers stay as
// kyBm's constructor leaves them, and the frame relies on these finding its records numbered 1.
kyBm member(int n, int a, int b, const char* rcClass)
{
    kyBm m(n);
    m.node1 = a;
    m.node2 = b;
    m.rcClass = rcClass;
    return m;
}

// The label decides how the concrete check treats a section: Rect, Round and Tee names, in upper
// or lower case, have their dimensions checked, while W14X90 is passed over. The flange and web
// thicknesses matter for the Tee cases, so the others can leave them at zero.
kySect section(int n, const char* label, double b, double d, double tf = 0.0, double tw = 0.0)
{
    kySect s(n);
    s.label = label;
    s.b = b;
    s.d = d;
    s.tf = tf;
    s.tw = tw;
    return s;
}

// A concrete portal half: column 1 (12 x 20) and beam 2 (12 x 20), one combination designed with P-delta,
// a rebar set of nine bars. Every check passes on it.
std::unique_ptr<CkyStruct> concreteFrame(bool withBars = true)
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    if (withBars) {
        kyBarDatabase db;
        db.name = "US";
        // Bars 3 to 11 land at indexes 0 to 8, so 8 is the last valid bar index and 9 the first
        // one past the end; the stirrup and column bar cases depend on this. Bar 4, at index 1,
        // gets diameter 0.5 and area 0.785 * 0.25 = 0.19625.
        for (int i = 3; i <= 11; ++i)
            db.bars.emplace_back(i, i / 8.0, 0.785 * (i / 8.0) * (i / 8.0));
        m->m_BarDatabases.push_back(db);
        // A zero-based index into m_BarDatabases, unlike the record numbers of materials, sections
        // and criteria, which start at 1 here.
        m->m_nBarDatabase = 0;
    }
    kyMat conc(1);
    // Findings on materials show this label in brackets after the number, as in "1 [Conc]".
    conc.label = "Conc";
    m->m_Materials = {conc};
    // The beam and the column share this section, so an edit to it affects both. Half its depth is
    // 10 and half its width is 6, the limits that the cover cases test.
    m->m_Sections = {section(1, "Rect12x20", 12.0, 20.0)};
    m->m_Nodes = {node(1, 0, 0, 0), node(2, 0, 120, 0), node(3, 240, 120, 0)};
    // The column must stay first and the beam second: cases reach them as m_Members[0] and
    // m_Members[1], and one erases the first to leave a model without columns.
    m->m_Members = {member(1, 1, 2, "C"), member(2, 2, 3, "B")};
    m->m_BmRcCrits = {kyBmRcCrit(1)};
    m->m_ColRcCrits = {kyColRcCrit(1)};
    kyLoadComb comb("ULS");
    // The one combination serves both designs, which lets the same frame be the sound model for
    // the concrete and the steel check.
    comb.concreteDesign = 1;
    comb.steelDesign = 1;
    // The criteria records have their sway flags set unless a case clears them, so without P-delta
    // here the sound frame would log a warning row.
    comb.pDelta = 1;
    m->m_LoadCombs = {comb};
    m->m_SteelCrits = {kySteelCrit(1)};
    return m;
}

// A 4 in slab, shell 1 on nodes 2, 3, 4, 5 of material mat, covers of 1 in but cy top.
void add_slab(CkyStruct& m, int mat = 1, double coverYTop = 1.0)
{
    // Nodes 4 and 5 complete a 240 by 120 panel with the frame's nodes 2 and 3, so this only works
    // on a model that already holds those. Nodes are appended while the shell, thickness and
    // criteria lists are replaced; a second call would repeat node numbers 4 and 5.
    m.m_Nodes.push_back(node(4, 240, 120, 120));
    m.m_Nodes.push_back(node(5, 0, 120, 120));
    kyShell4 s(1);
    s.node1 = 2;
    s.node2 = 3;
    s.node3 = 4;
    s.node4 = 5;
    s.mat = mat;
    m.m_Shell4s = {s};
    kyThick t(1);
    // Puts the cover limit at 0.5 * 4.0 = 2.0.
    t.fThick = 4.0;
    m.m_Thicknesses = {t};
    kyPlateRcCrit c(1);
    // These three covers stay well under the limit, so only the top y cover can cause a finding.
    c.cover_x_bottom = c.cover_y_bottom = c.cover_x_top = 1.0;
    c.cover_y_top = coverYTop;
    m.m_PlateRcCrits = {c};
}

// One table row: an edit to the sound frame and all that the check must then give back. The tables
// fill it by position, so the order of the fields must not change.
struct DesignCase {
    const char* name;
    // May be null, which leaves the frame as built.
    Edit edit;
    // 1 when the check passes and 0 when it fails. A warning row alone still goes with 1.
    int result;
    // Summary rows, each a message and its status joined by " | ". A group of checks gives one
    // row, whichever record or rule was at fault.
    Strings rows;
    // Detailed messages that name the record or value. P-delta warnings appear only among the rows
    // and have no entry here.
    Strings findings;
};

// Taking the check as a pointer to member lets the concrete and steel tables share one loop. Both
// checks take no arguments and return int, which this signature requires.
void run_cases(const DesignCase* begin, const DesignCase* end, int (CkyStruct::*check)())
{
    for (const DesignCase* c = begin; c != end; ++c) {
        // EXPECT failures do not stop the loop, so the trace is what tells which case a failure
        // belongs to.
        SCOPED_TRACE(c->name);
        kyTestFolder folder;
        // A new frame for each case keeps one edit from leaking into the next.
        auto model = concreteFrame();
        // Calling an empty std::function throws std::bad_function_call, so cases with a null edit
        // must be skipped here.
        if (c->edit)
            c->edit(*model);
        const kyCheckOutcome out = RunCheck(folder, *model, [check](CkyStruct& s) { return (s.*check)(); });
        EXPECT_EQ(out.result, c->result);
        // Whole vectors are compared, so an additional, missing or reordered row fails the case,
        // not just a wrong text.
        EXPECT_EQ(out.rowTexts(), c->rows);
        EXPECT_EQ(out.findings(), c->findings);
        // No case in the tables may lead the check to ask the user something.
        EXPECT_TRUE(out.questions.empty());
    }
}

// Headings are logged even for groups with nothing to look at: the frame has no plates, yet both
// plate headings are expected.
TEST(CheckRcDesignInputData, SoundFrameLogsEveryHeadingAndPasses)
{
    kyTestFolder folder;
    auto model = concreteFrame();
    const kyCheckOutcome out = RunCheck(folder, *model, [](CkyStruct& s) { return s.CheckRcDesignInputData(); });
    EXPECT_EQ(out.result, 1);
    EXPECT_TRUE(out.rows.empty());
    // Each heading follows an empty line. The exact comparison also pins the order of the groups,
    // so adding or moving a heading in the check means changing this list.
    const Strings expected = {"", "CHECKING REBARS",
                              "", "CHECKING CONCRETE DESIGN PARAMETERS",
                              "", "CHECKING BEAM DESIGN CRITERIA",
                              "", "CHECKING COLUMN DESIGN CRITERIA",
                              "", "CHECKING PLATE DESIGN CRITERIA",
                              "", "CHECKING MATERIAL PROPERTIES",
                              "", "CHECKING SECTIONS",
                              "", "CHECKING RC BEAMS & COLUMNS",
                              "", "CHECKING RC PLATES"};
    EXPECT_EQ(out.logLines, expected);
}

TEST(CheckRcDesignInputData, ReportsEachFindingAndFails)
{
    // These strings are the summary rows of their groups; the cases below pair them with the
    // finding that names the actual fault.
    const std::string rebar = "Invalid rebar specification found | NOT OK";
    const std::string params = "Invalid concrete design parameters | NOT OK";
    const std::string column = "Invalid RC column design criteria found | NOT OK";
    // Covers are held against half the section. A beam top cover of 10.0 equals 0.5 * 20 and
    // fails, while a bottom cover of 9.99 passes; a column cover of 6.0 equals 0.5 * 12 and fails
    // on the width alone.
    const std::string member = "Invalid RC member design criteria found | NOT OK";
    // Unlike the group messages, this text is expected both as the row and as the finding.
    const std::string sustained =
        "Invalid sustained load combination is specified in the Model Design Criteria for concrete design.";
    // The sustained combination is a zero-based index into the single combination: 0 passes, 1 is
    // past the end and -2 is below the lowest value allowed.
    const DesignCase cases[] = {
        {"no sustained combination is the default", nullptr, 1, {}, {}},
        {"sustained combination 0 of 1", [](CkyStruct& m) { m.m_nSustainedComb = 0; }, 1, {}, {}},
        {"sustained combination past the end",
         [](CkyStruct& m) { m.m_nSustainedComb = 1; },
         0,
         {sustained + " | NOT OK"},
         {sustained}},
        {"sustained combination below -1",
         [](CkyStruct& m) { m.m_nSustainedComb = -2; },
         0,
         {sustained + " | NOT OK"},
         {sustained}},
        {"no rebar database",
         [](CkyStruct& m) {
             // With no database to look in, only the database index is reported; the bar indexes
             // of the beam and column criteria add no findings of their own.
             m.m_BarDatabases.clear();
             m.m_nBarDatabase = -1;
         },
         0,
         {rebar},
         {"Invalid current rebar database: index = -1"}},
        {"rebar database index past the end",
         [](CkyStruct& m) { m.m_nBarDatabase = 1; },
         0,
         {rebar},
         {"Invalid current rebar database: index = 1"}},
        {"beam stirrup past the last bar",
         [](CkyStruct& m) { m.m_BmRcCrits[0].stirrupBarIndex = 9; },
         0,
         {rebar},
         {"Beam RC criteria: 1: invalid stirrup size "}},
        {"beam stirrup with no legs",
         [](CkyStruct& m) { m.m_BmRcCrits[0].stirrupLegs = 0; },
         0,
         {rebar},
         {"Beam RC criteria: 1: invalid stirrup size "}},
        {"column tie of a negative index",
         [](CkyStruct& m) { m.m_ColRcCrits[0].stirrupBarIndex = -1; },
         0,
         {rebar},
         {"Column RC criteria: 1: invalid stirrup size "}},
        {"column end bar past the last bar",
         [](CkyStruct& m) { m.m_ColRcCrits[0].colBarEndIndex = 9; },
         0,
         {rebar},
         {"Column RC criteria: 1: invalid start or end bar size"}},
        {"column bar range reversed",
         [](CkyStruct& m) {
             // Both indexes lie within 0 to 8, so the only thing wrong is their order.
             m.m_ColRcCrits[0].colBarStartIndex = 6;
             m.m_ColRcCrits[0].colBarEndIndex = 4;
         },
         0,
         {rebar},
         {"Column RC criteria: 1: start bar size is larger than end bar size"}},
        {"last bar is a valid size",
         [](CkyStruct& m) {
             // Index 8 is the last of the nine bars, and an equal start and end make a valid range
             // of one size.
             m.m_ColRcCrits[0].colBarStartIndex = 8;
             m.m_ColRcCrits[0].colBarEndIndex = 8;
         },
         1,
         {},
         {}},
        {"design code 6", [](CkyStruct& m) { m.m_nAciEdition = 6; }, 0, {params}, {"Invalid concrete design code: 6"}},
        {"no neutral axis steps",
         [](CkyStruct& m) { m.m_nNeutralAxisSteps = 0; },
         0,
         {params},
         {"Invalid concrete column solver steps"}},
        {"negative axial steps",
         [](CkyStruct& m) { m.m_nAxialSteps = -5; },
         0,
         {params},
         {"Invalid concrete column solver steps"}},
        {"fewer neutral axis steps than the column solver takes",
         [](CkyStruct& m) { m.m_nNeutralAxisSteps = 19; },
         0,
         {params},
         {"Invalid concrete column solver steps"}},
        {"fewer axial steps than the column solver takes",
         [](CkyStruct& m) { m.m_nAxialSteps = 4; },
         0,
         {params},
         {"Invalid concrete column solver steps"}},
        {"the fewest steps the column solver takes",
         [](CkyStruct& m) {
             // Each value sits on its lower limit: the cases above fail with 19 neutral axis steps
             // and with 4 axial steps. The angle steps must also be a multiple of 4, which 18 is
             // not.
             m.m_nBiaxialSteps = 4;
             m.m_nNeutralAxisSteps = 20;
             m.m_nAxialSteps = 5;
         },
         1,
         {},
         {}},
        {"angle steps not a multiple of 4",
         [](CkyStruct& m) { m.m_nBiaxialSteps = 18; },
         0,
         {params},
         {"Concrete column angle steps must be multiple of 4"}},
        {"minimum ratio equal to maximum",
         [](CkyStruct& m) { m.m_dColumnMinRatio = m.m_dColumnMaxRatio; },
         0,
         {params},
         {"Concrete column minimum reinforcement ratio must be less than maximum reinforcement ratio"}},
        {"negative unbraced length",
         [](CkyStruct& m) { m.m_ColRcCrits[0].Lu[1] = -1.0; },
         0,
         {column},
         {"Column design criteria 1: invalid unbraced length"}},
        {"sway about x with K below 1 is reported once",
         [](CkyStruct& m) {
             // Both axes break the rule that sway needs K of at least 1, but the finding is made
             // once for the criteria record, not once for each axis.
             m.m_ColRcCrits[0].K[0] = 0.8;
             m.m_ColRcCrits[0].K[1] = 0.8;
         },
         0,
         {column},
         {"Column design criteria 1: inconsistent sway flag and K-factor"}},
        {"sway about y with K below 1",
         [](CkyStruct& m) { m.m_ColRcCrits[0].K[1] = 0.9; },
         0,
         {column},
         {"Column design criteria 1: inconsistent sway flag and K-factor"}},
        {"braced about y with K above 1",
         [](CkyStruct& m) {
             // The opposite rule: a braced axis may not have K above 1. Only y is changed, so x
             // stays a sound sway axis.
             m.m_ColRcCrits[0].sway[1] = 0;
             m.m_ColRcCrits[0].K[1] = 1.2;
         },
         0,
         {column},
         {"Column design criteria 1: inconsistent sway flag and K-factor"}},
        {"braced with K below 1 is sound and not sway",
         [](CkyStruct& m) {
             // Both flags must be cleared. One sway axis left with K 0.7 would be inconsistent,
             // and turning P-delta off below would bring the warning.
             m.m_ColRcCrits[0].sway[0] = m.m_ColRcCrits[0].sway[1] = 0;
             m.m_ColRcCrits[0].K[0] = m.m_ColRcCrits[0].K[1] = 0.7;
             m.m_LoadCombs[0].pDelta = 0;
         },
         1,
         {},
         {}},
        {"sway columns without a P-delta design combination",
         [](CkyStruct& m) { m.m_LoadCombs[0].pDelta = 0; },
         1,
         {"P-Delta analysis should be performed since sway column criteria are present in concrete design. | WARNING"},
         {}},
        {"no column to sway: a model of beams and plates",
         [](CkyStruct& m) {
             // Erasing the first member removes the only column. The column criteria still carry
             // their sway flags, so this shows that the warning depends on a column using them,
             // not on the record being there.
             m.m_LoadCombs[0].pDelta = 0;
             m.m_Members.erase(m.m_Members.begin());
         },
         1,
         {},
         {}},
        {"no column to sway: the column is left out of the design",
         [](CkyStruct& m) {
             // The column stays in the model but is excluded from concrete design, which must
             // silence the warning just as its removal does.
             m.m_LoadCombs[0].pDelta = 0;
             m.m_Members[0].rcExcluded = 1;
         },
         1,
         {},
         {}},
        {"a P-delta combination that is not designed does not count",
         [](CkyStruct& m) { m.m_LoadCombs[0].concreteDesign = 0; },
         1,
         {"P-Delta analysis should be performed since sway column criteria are present in concrete design. | WARNING"},
         {}},
        {"combinations are read from their own table, whatever results are held",
         [](CkyStruct& m) { m.m_CombResults.resize(3); },
         1,
         {},
         {}},
        {"material without fc",
         [](CkyStruct& m) { m.m_Materials[0].fc = 0.0; },
         0,
         {"Invalid RC material properties found | NOT OK"},
         {"1 [Conc]: invalid RC design properties"}},
        {"unused Rect section of zero width",
         [](CkyStruct& m) { m.m_Sections.push_back(section(2, "rectangle", 0.0, 10.0)); },
         0,
         {"Invalid RC section properties found | NOT OK"},
         {"2 [rectangle]: invalid dimension properties"}},
        {"unused Round section of zero diameter",
         [](CkyStruct& m) { m.m_Sections.push_back(section(2, "ROUND24", 0.0, 0.0)); },
         0,
         {"Invalid RC section properties found | NOT OK"},
         {"2 [ROUND24]: invalid dimension properties"}},
        {"Tee without a flange thickness",
         [](CkyStruct& m) { m.m_Sections.push_back(section(2, "Tee1", 48.0, 24.0, 0.0, 12.0)); },
         0,
         {"Invalid RC section properties found | NOT OK"},
         {"2 [Tee1]: invalid dimension properties"}},
        {"Tee whose web is wider than its flange",
         [](CkyStruct& m) { m.m_Sections.push_back(section(2, "tee2", 10.0, 24.0, 6.0, 12.0)); },
         0,
         {"Invalid RC section properties found | NOT OK"},
         {"2 [tee2]: invalid Tee dimension properties"}},
        {"steel shape without dimensions is not looked at",
         [](CkyStruct& m) { m.m_Sections.push_back(section(2, "W14X90", 0.0, 0.0)); },
         1,
         {},
         {}},
        {"member of neither class",
         [](CkyStruct& m) { m.m_Members[1].rcClass = "X"; },
         0,
         {member},
         {"Member 2: design type must be B(beam) or C(column)"}},
        {"lower-case classes are accepted",
         [](CkyStruct& m) {
             // The class letter is compared without regard to case, so "c" and "b" count as column
             // and beam.
             m.m_Members[0].rcClass = "c";
             m.m_Members[1].rcClass = "b";
         },
         1,
         {},
         {}},
        {"beam top cover of half the depth",
         [](CkyStruct& m) { m.m_BmRcCrits[0].topCover = 10.0; },
         0,
         {member},
         {"Member 2: invalid beam concrete cover (>= 0.5 * h)"}},
        {"beam bottom cover just under half the depth",
         [](CkyStruct& m) { m.m_BmRcCrits[0].bottomCover = 9.99; },
         1,
         {},
         {}},
        {"column cover of half the width",
         [](CkyStruct& m) { m.m_ColRcCrits[0].cover = 6.0; },
         0,
         {member},
         {"Member 1: invalid column concrete cover (>= 0.5 * b or 0.5 * h)"}},
        {"excluded member is not checked",
         [](CkyStruct& m) {
             // The class would be reported for a designed member; the exclusion must be what keeps
             // it quiet.
             m.m_Members[1].rcClass = "X";
             m.m_Members[1].rcExcluded = 1;
         },
         1,
         {},
         {}},
        {"member of a steel shape is not concrete",
         [](CkyStruct& m) {
             // The member moves to a section whose label is not a concrete shape, so its bad class
             // "X" goes unreported although it is not excluded.
             m.m_Sections.push_back(section(2, "W14X90", 14.5, 14.0));
             m.m_Members[1].sect = 2;
             m.m_Members[1].rcClass = "X";
         },
         1,
         {},
         {}},
        {"several findings are all reported",
         [](CkyStruct& m) {
             // Three groups fail in one run. A failure must not stop the later groups, and rows
             // and findings come in the order of the groups, not of these edits.
             m.m_nAciEdition = 0;
             m.m_Members[1].rcClass = "X";
             m.m_BmRcCrits[0].stirrupLegs = 0;
         },
         0,
         {rebar, params, member},
         {"Beam RC criteria: 1: invalid stirrup size ", "Invalid concrete design code: 0",
          "Member 2: design type must be B(beam) or C(column)"}},
    };
    run_cases(std::begin(cases), std::end(cases), &CkyStruct::CheckRcDesignInputData);
}

// Strengths of a tenth of E or more are strengths in other units than E (psi in a ksi model): the materials
// the run would design are refused by name; the others are not held to it.
TEST(CheckRcDesignInputData, StrengthsInOtherUnitsThanEAreRefused)
{
    const std::string bad = "Invalid RC material properties found | NOT OK";
    // Makes an edit from a pair of strengths. With E at 3600 the limit is 360: 359 passes and
    // exactly 360 is refused. The inner lambda copies fc and fy because it is called after this
    // one has returned.
    const auto ksi = [](double fc, double fy) {
        return [fc, fy](CkyStruct& m) {
            m.m_Materials[0].E = 3600.0;
            m.m_Materials[0].fc = fc;
            m.m_Materials[0].fy = fy;
            // Held at a sound value so that only fc and fy can cause a finding.
            m.m_Materials[0].fys = 60.0;
        };
    };
    // A slab of its own material: that material's E against its f'c.
    const auto slab = [](double E, double fc) {
        return [E, fc](CkyStruct& m) {
            // The slab gets material 2 while the members keep material 1, so a finding on "2
            // [Slab]" can only come from the shell's use of it.
            kyMat own(2);
            own.label = "Slab";
            own.E = E;
            own.fc = fc;
            own.fy = 60.0;
            m.m_Materials.push_back(own);
            add_slab(m, 2);
        };
    };
    const DesignCase cases[] = {
        {"sound ksi strengths", ksi(4.0, 60.0), 1, {}, {}},
        {"just under a tenth of E", ksi(359.0, 359.0), 1, {}, {}},
        {"f'c in psi", ksi(4000.0, 60.0), 0, {bad}, {"1 [Conc]: invalid RC design properties (fc >= 0.1 * E)"}},
        {"rebar fy in psi", ksi(4.0, 60000.0), 0, {bad}, {"1 [Conc]: invalid RC design properties (fy >= 0.1 * E)"}},
        {"fy of exactly a tenth of E",
         ksi(4.0, 360.0),
         0,
         {bad},
         {"1 [Conc]: invalid RC design properties (fy >= 0.1 * E)"}},
        {"stirrups of no strength",
         [](CkyStruct& m) { m.m_Materials[0].fys = 0.0; },
         0,
         {bad},
         {"1 [Conc]: invalid RC design properties"}},
        {"a material of excluded members only",
         [&ksi](CkyStruct& m) {
             // Builds the edit that fails on its own in the "f'c in psi" case and applies it at
             // once. Excluding both members then leaves no designed member on the material.
             ksi(4000.0, 60.0)(m);
             m.m_Members[0].rcExcluded = m.m_Members[1].rcExcluded = 1;
         },
         1,
         {},
         {}},
        {"a material of steel shapes only",
         [&ksi](CkyStruct& m) {
             ksi(4000.0, 60.0)(m);
             // Both members use this section, so the new label takes the material out of concrete
             // design altogether.
             m.m_Sections[0].label = "W14X90";
         },
         1,
         {},
         {}},
        {"a slab", slab(3600.0, 4000.0), 0, {bad}, {"2 [Slab]: invalid RC design properties (fc >= 0.1 * E)"}},
        {"an excluded slab",
         [&slab](CkyStruct& m) {
             // The slab that fails in the case before, now excluded: its material is no longer
             // held to the limit.
             slab(3600.0, 4000.0)(m);
             m.m_Shell4s[0].rcExcluded = 1;
         },
         1,
         {},
         {}},
    };
    run_cases(std::begin(cases), std::end(cases), &CkyStruct::CheckRcDesignInputData);
}

TEST(CheckRcDesignInputData, PlateCoversAgainstHalfTheThickness)
{
    // The limit is half of the 4.0 thickness, so a cover of 1.9 passes and 2.0, being equal to it,
    // fails.
    const auto slab = [](double cover) { return [cover](CkyStruct& m) { add_slab(m, 1, cover); }; };
    const DesignCase cases[] = {
        {"cover under half", slab(1.9), 1, {}, {}},
        {"cover of half",
         slab(2.0),
         0,
         {"Invalid RC slab design criteria found | NOT OK"},
         {"Plate 1: invalid plate concrete cover (>= 0.5 * t)"}},
    };
    run_cases(std::begin(cases), std::end(cases), &CkyStruct::CheckRcDesignInputData);
}

// Out-of-range values here are corrected in the model itself, with no row and a result of 1, so
// the test has to read the model after the check.
TEST(CheckRcDesignInputData, ClampsIndexesAndSlabRatiosSilently)
{
    kyTestFolder folder;
    auto model = concreteFrame();
    // Too high and too low an index both end at 0. Each list holds a single record, so 0 is its
    // first and its last entry.
    model->m_nCurrentBmRcCrit = 5;
    model->m_nCurrentColRcCrit = -3;
    model->m_nCurrentPlateRcCrit = 2; // no plate criteria at all
    // The ratios are brought to the nearer end of 0 to 100: -1 becomes 0 and 150 becomes 100.
    model->m_dSlabBottomMinRatio = -1.0;
    model->m_dSlabTopMinRatio = 150.0;
    const kyCheckOutcome out = RunCheck(folder, *model, [](CkyStruct& s) { return s.CheckRcDesignInputData(); });
    EXPECT_EQ(out.result, 1);
    EXPECT_TRUE(out.rows.empty());
    EXPECT_EQ(model->m_nCurrentBmRcCrit, 0);
    EXPECT_EQ(model->m_nCurrentColRcCrit, 0);
    EXPECT_EQ(model->m_nCurrentPlateRcCrit, -1);
    EXPECT_EQ(model->m_dSlabBottomMinRatio, 0.0);
    EXPECT_EQ(model->m_dSlabTopMinRatio, 100.0);
}

// A reference to a record that does not exist ends the check with a kyException instead of adding
// a finding, and the message gives the kind and number of the record.
TEST(CheckRcDesignInputData, MissingRecordsThrow)
{
    struct Case {
        const char* name;
        Edit edit;
        const char* message;
    };
    const Case cases[] = {
        {"beam criteria", [](CkyStruct& m) { m.m_Members[1].rcCriteria = 7; }, "error finding beamRcCrit 7"},
        {"column criteria", [](CkyStruct& m) { m.m_ColRcCrits.clear(); }, "error finding colRcCrit 1"},
        {"section", [](CkyStruct& m) { m.m_Members[0].sect = 3; }, "error finding section 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyTestFolder folder;
        auto model = concreteFrame();
        c.edit(*model);
        try {
            RunCheck(folder, *model, [](CkyStruct& s) { return s.CheckRcDesignInputData(); });
            // Reached only when the check returns normally. Without it, a case that throws nothing
            // would pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const kyException& e) {
            EXPECT_EQ(e.message, c.message);
        }
    }
}

TEST(CheckSteelDesignInputData, ReportsEachFindingAndFails)
{
    // The criteria cases all share this row; the finding tells which rule was broken.
    const std::string crit = "Invalid steel design criteria found | NOT OK";
    const DesignCase cases[] = {
        {"sound frame", nullptr, 1, {}, {}},
        {"a model without rebar databases designs steel",
         [](CkyStruct& m) {
             // The same edit fails the concrete check, but steel design does not need bars.
             m.m_BarDatabases.clear();
             m.m_nBarDatabase = -1;
         },
         1,
         {},
         {}},
        {"design code 1",
         [](CkyStruct& m) { m.m_nSteelCode = 1; },
         0,
         {"Invalid steel design code | NOT OK"},
         {"Invalid steel design code: 1"}},
        {"negative Lb",
         [](CkyStruct& m) { m.m_SteelCrits[0].Lb = -1.0; },
         0,
         {crit},
         {"Steel design criteria 1: Lb must be greater than or equal to 0 (for continuously braced, Lb must be 0; "
          "for non-continuously braced, Lb will be set to member length if Lb = 0)."}},
        {"continuously braced with an Lb",
         [](CkyStruct& m) {
             // A braced member must have Lb 0, so 10.0 is refused with the same text as a negative
             // Lb. The braced case with Lb 0 passes.
             m.m_SteelCrits[0].continuouslyBraced = 1;
             m.m_SteelCrits[0].Lb = 10.0;
         },
         0,
         {crit},
         {"Steel design criteria 1: Lb must be greater than or equal to 0 (for continuously braced, Lb must be 0; "
          "for non-continuously braced, Lb will be set to member length if Lb = 0)."}},
        {"continuously braced with Lb 0", [](CkyStruct& m) { m.m_SteelCrits[0].continuouslyBraced = 1; }, 1, {}, {}},
        {"Cb 0 is computed", [](CkyStruct& m) { m.m_SteelCrits[0].Cb = 0.0; }, 1, {}, {}},
        {"Cb 3.0", [](CkyStruct& m) { m.m_SteelCrits[0].Cb = 3.0; }, 1, {}, {}},
        {"Cb 0.5",
         [](CkyStruct& m) { m.m_SteelCrits[0].Cb = 0.5; },
         0,
         {crit},
         {"Steel design criteria 1: invalid Cb (Cb must be in the range [1.0, 3.0] or equal to 0 for automatic "
          "calculation)"}},
        {"Cb 3.5",
         [](CkyStruct& m) { m.m_SteelCrits[0].Cb = 3.5; },
         0,
         {crit},
         {"Steel design criteria 1: invalid Cb (Cb must be in the range [1.0, 3.0] or equal to 0 for automatic "
          "calculation)"}},
        {"negative Lu about the third axis",
         [](CkyStruct& m) { m.m_SteelCrits[0].Lu[2] = -1.0; },
         0,
         {crit},
         {"Steel design criteria 1: invalid Lu (Use Lu = 0.0 to use member actual length)"}},
        {"unity ratio 1.2",
         [](CkyStruct& m) { m.m_SteelCrits[0].maxRatio = 1.2; },
         0,
         {crit},
         {"Steel design criteria 1: invalid maximum unity check ratio (must be in the range (0, 1])"}},
        {"unity ratio 0",
         [](CkyStruct& m) { m.m_SteelCrits[0].maxRatio = 0.0; },
         0,
         {crit},
         {"Steel design criteria 1: invalid maximum unity check ratio (must be in the range (0, 1])"}},
        {"sway about x with K below 1 is reported once",
         [](CkyStruct& m) { m.m_SteelCrits[0].K[0] = m.m_SteelCrits[0].K[1] = 0.8; },
         0,
         {crit},
         {"Steel design criteria 1: inconsistent sway flag and K-factor"}},
        {"braced about x with K above 1",
         [](CkyStruct& m) {
             // Only x is braced here; K of 2.0 would be allowed with its sway flag set.
             m.m_SteelCrits[0].sway[0] = 0;
             m.m_SteelCrits[0].K[0] = 2.0;
         },
         0,
         {crit},
         {"Steel design criteria 1: inconsistent sway flag and K-factor"}},
        {"the third K is not part of the sway rule", [](CkyStruct& m) { m.m_SteelCrits[0].K[2] = 0.5; }, 1, {}, {}},
        {"sway criteria that no designed member uses",
         [](CkyStruct& m) {
             // P-delta is off and the criteria still carry sway flags, but with all members
             // excluded nothing uses them, so no warning is due.
             m.m_LoadCombs[0].pDelta = 0;
             for (kyBm& b : m.m_Members)
                 b.steelExcluded = 1;
         },
         1,
         {},
         {}},
        {"sway columns without a P-delta design combination",
         [](CkyStruct& m) { m.m_LoadCombs[0].pDelta = 0; },
         1,
         {"P-Delta analysis should be performed since sway column criteria are present in steel design. | WARNING"},
         {}},
        {"combinations are read from their own table, whatever results are held",
         [](CkyStruct& m) { m.m_CombResults.resize(4); },
         1,
         {},
         {}},
        {"material without shear yield",
         [](CkyStruct& m) { m.m_Materials[0].fys = 0.0; },
         0,
         {"Invalid steel material properties found | NOT OK"},
         {"1 [Conc]: invalid steel material properties"}},
        {"excluded member needs no criteria",
         [](CkyStruct& m) {
             m.m_Members[0].steelExcluded = 1;
             // No steel criteria 9 exists. The check passes, so criteria are not looked up for an
             // excluded member, whereas its material still is, as the missing-record cases show.
             m.m_Members[0].steelCriteria = 9;
         },
         1,
         {},
         {}},
    };
    run_cases(std::begin(cases), std::end(cases), &CkyStruct::CheckSteelDesignInputData);
}

// No steel yields at a tenth of its modulus: such an Fy is in other units than E (psi in a ksi model), and the
// material is refused by name. Materials the run does not design as steel (E not near 29000) are not held to it.
TEST(CheckSteelDesignInputData, YieldInOtherUnitsThanEIsRefused)
{
    // Varies E and Fy and keeps the shear yield at 50 so that it cannot cause the finding. For E
    // 29000 the limit is 2900, so 50 passes and 50000 fails.
    const auto steel = [](double E, double Fy) {
        return [E, Fy](CkyStruct& m) {
            m.m_Materials[0].label = "A992";
            m.m_Materials[0].E = E;
            m.m_Materials[0].fy = Fy;
            m.m_Materials[0].fys = 50.0;
        };
    };
    // The case at 31900 sits both at the top of the steel range, 1.1 * 29000, and exactly on its
    // own limit of 3190, which is refused. At E 3600 the rule does not apply, so even 60000
    // passes.
    const DesignCase cases[] = {
        {"Fy 50 ksi", steel(29000.0, 50.0), 1, {}, {}},
        {"Fy in psi",
         steel(29000.0, 50000.0),
         0,
         {"Invalid steel material properties found | NOT OK"},
         {"1 [A992]: invalid steel material properties (Fy >= 0.1 * E)"}},
        {"Fy of a tenth of the largest steel E",
         steel(31900.0, 3190.0),
         0,
         {"Invalid steel material properties found | NOT OK"},
         {"1 [A992]: invalid steel material properties (Fy >= 0.1 * E)"}},
        {"a material of another modulus", steel(3600.0, 60000.0), 1, {}, {}},
    };
    run_cases(std::begin(cases), std::end(cases), &CkyStruct::CheckSteelDesignInputData);
}

TEST(CheckSteelDesignInputData, ClampsTheCurrentCriteriaAndThrowsOnMissingRecords)
{
    {
        kyTestFolder folder;
        auto model = concreteFrame();
        // One record exists, so index 4 is out of range and must come back as 0.
        model->m_nCurrentSteelCrit = 4;
        RunCheck(folder, *model, [](CkyStruct& s) { return s.CheckSteelDesignInputData(); });
        EXPECT_EQ(model->m_nCurrentSteelCrit, 0);
        model->m_SteelCrits.clear();
        // The members have to go along with the criteria: a member still pointing to a missing
        // record would throw before the index could be read.
        model->m_Members.clear();
        RunCheck(folder, *model, [](CkyStruct& s) { return s.CheckSteelDesignInputData(); });
        EXPECT_EQ(model->m_nCurrentSteelCrit, -1);
    }
    struct Case {
        const char* name;
        Edit edit;
        const char* message;
    };
    const Case cases[] = {
        {"criteria", [](CkyStruct& m) { m.m_Members[1].steelCriteria = 4; }, "error finding steelCrit 4"},
        {"end node", [](CkyStruct& m) { m.m_Members[1].node2 = 9; }, "error finding node 9"},
        {"material of an excluded member",
         [](CkyStruct& m) {
             // Exclusion does not spare the material lookup, so the missing material 2 still
             // throws.
             m.m_Members[1].steelExcluded = 1;
             m.m_Members[1].mat = 2;
         },
         "error finding material 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyTestFolder folder;
        auto model = concreteFrame();
        c.edit(*model);
        try {
            RunCheck(folder, *model, [](CkyStruct& s) { return s.CheckSteelDesignInputData(); });
            ADD_FAILURE() << "no exception";
        } catch (const kyException& e) {
            EXPECT_EQ(e.message, c.message);
        }
    }
}

} // namespace
