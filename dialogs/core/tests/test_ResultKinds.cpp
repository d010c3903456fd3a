// Which units and formats each spring kind, the mode shapes and the inertia forces take, and the member
// information's beam test and its first-of-equals rules, from hand-filled results.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/core/results/kyFrameResultTables.h"
#include "dialogs/core/results/kyResultTableBuilder.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// Fills one small model with results of 1.0 and gives the unit categories different precisions, so
// that the printed decimals tell which category a column used. The first test builds one table
// after another from that model by code and compares headers, widths and the outer value columns,
// then turns on the selection. The second fills a member's diagram with tied extremes and reads
// the member's information lines. No analysis is run: the results are written straight into the
// model.
kyResult6Val all(int n, double v)
{
    kyResult6Val r(n);
    for (double& x : r.values)
        x = v;
    return r;
}

std::unique_ptr<CkyStruct> model()
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_Unit = kyUnit();
    ClearLinksAndElements(*m);
    m->m_Supports.clear();
    m->m_Members.clear();
    SetOneCase(*m);
    // Every category its own number format, so that a value shows which one it took.
    m->m_Unit.precision[UC_FORCE] = 0;
    m->m_Unit.precision[UC_LINEAR_FORCE] = 1;
    m->m_Unit.precision[UC_MOMENT] = 2;
    m->m_Unit.precision[UC_SURFACE_PRESSURE] = 3;
    m->m_Unit.precision[UC_TRANSLATIONAL_DISPLACEMENT] = 4;
    m->m_Unit.precision[UC_ROTATIONAL_DISPLACEMENT] = 6;
    m->m_Nodes = {node(1, 0), node(2, 1)};
    m->m_Members = {member(1, 1, 2)};
    // The shells carry the numbers their spring results refer to. They reuse the two nodes or name
    // none, as the tables built here print no geometry.
    m->m_Shell4s = {shell4(1, 1, 2, 2, 1)};
    m->m_Shell3s = {kyShell3(1)};
    return m;
}

} // namespace

TEST(ResultKinds, SpringModeAndInertiaTablesTakeTheirCategories)
{
    auto m = model();
    kyCombResult& r = m->m_CombResults[0];
    r.nodalSpringReactions = {all(1, 1.0)};
    r.coupledSpringReactions = {all(2, 1.0)};
    r.lineSpringReactions = {all(1, 1.0)};
    r.shell3SpringReactions = {all(1, 1.0)};
    r.shell4SpringReactions = {all(1, 1.0)};
    m->m_EigenResults.resize(1);
    m->m_EigenResults[0].eigenvalue = 1.0;
    m->m_EigenResults[0].shape = {all(1, 1.0), all(2, 1.0)};
    m->m_SpectrumResults.resize(1);
    m->m_SpectrumResults[0].eigenvalue = 1.0;
    // Just index 1 of the inertia forces is filled, so the values expected from table 39 have to
    // come from there.
    m->m_SpectrumResults[0].inertialForces[1] = {all(1, 1.0), all(2, 1.0)};
    struct Case {
        int code;
        std::vector<std::string> headers;
        const char* first; // the value of column 2
        const char* last;  // the value of the last column
    };
    // Comparing the first and last value column is enough to see both categories of a seven-column
    // table: forces or translations on the left, moments or rotations on the right.
    const Case cases[] = {
        {2,
         {"Node Id", "SRx [lb]", "SRy [lb]", "SRz [lb]", "SRox [lb-in]", "SRoy [lb-in]", "SRoz [lb-in]"},
         "1.0",
         "1.000"},
        {53,
         {"Node Id", "SRx [lb]", "SRy [lb]", "SRz [lb]", "SRox [lb-in]", "SRoy [lb-in]", "SRoz [lb-in]"},
         "1.0",
         "1.000"},
        {3, {"Member Id", "SRx [lb/in]", "SRy [lb/in]", "SRz [lb/in]"}, "1.00", "1.00"},
        {4, {"Shell3 Id", "SRx [lb/in^2]", "SRy [lb/in^2]", "SRz [lb/in^2]"}, "1.0000", "1.0000"},
        {5, {"Shell4 Id", "SRx [lb/in^2]", "SRy [lb/in^2]", "SRz [lb/in^2]"}, "1.0000", "1.0000"},
        {21, {"Node Id", "Dx [in]", "Dy [in]", "Dz [in]", "Dox [rad]", "Doy [rad]", "Doz [rad]"}, "1.00000", "1.0e+00"},
        {39, {"Node Id", "Fx [lb]", "Fy [lb]", "Fz [lb]", "Mx [lb-in]", "My [lb-in]", "Mz [lb-in]"}, "1.0", "1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const kyResultTable t = BuildResultTable(*m, c.code, 0);
        ASSERT_TRUE(t.built);
        EXPECT_EQ(t.headers, c.headers);
        // Seven columns are 13 wide and four are 23, which keeps the total nearly equal, 91
        // against 92.
        EXPECT_EQ(t.widths[0], c.headers.size() == 7 ? 13 : 23);
        EXPECT_EQ(t.Text(1, 2), c.first);
        // Columns count from one, so the number of headers is also the index of the last column.
        EXPECT_EQ(t.Text(1, static_cast<int>(c.headers.size())), c.last);
    }
    // The selection of line and surface springs follows their members and shells.
    m->m_bShowSelected = 1;
    // No member is selected yet, so the line spring's row is filtered out.
    EXPECT_EQ(BuildResultTable(*m, 3, 0).rows, 0);
    m->m_Members[0].status = 1;
    EXPECT_EQ(BuildResultTable(*m, 3, 0).rows, 1);
    // The selected member does not bring in the surface springs; those look at the status of their
    // own shells.
    EXPECT_EQ(BuildResultTable(*m, 5, 0).rows, 0);
    EXPECT_EQ(BuildResultTable(*m, 4, 0).rows, 0);
    m->m_Shell3s[0].status = 1;
    EXPECT_EQ(BuildResultTable(*m, 4, 0).rows, 1);
    // Both kinds of surface spring share one caption.
    EXPECT_EQ(ResultCaption(*m, 4, 0), ResultCaption(*m, 5, 0));
}

TEST(ResultKinds, MemberInformationBeamTestAndFirstOfEquals)
{
    auto m = model();
    // This class makes the member a beam, so its criteria label is taken from m_BmRcCrits and not
    // from the column criteria.
    m->m_Members[0].rcClass = "b";
    m->m_BmRcCrits = {kyBmRcCrit(1)};
    m->m_BmRcCrits[0].label = "Beams";
    m->m_SteelCrits = {kySteelCrit(1)};
    m->m_CombResults[0].displacements = {kyResult6Val(1), kyResult6Val(2)};
    kyBmVMD d(1);
    // The stations at 1/3 and 2/3 tie: 5 and 5 for Mz, -3 and 3 for the size of Dy. The first one
    // is to be kept, at 0.333, and Dy keeps its sign although it is compared by magnitude.
    const double mz[4] = {1.0, 5.0, 5.0, 2.0}, dy[4] = {0.0, -3.0, 3.0, 1.0};
    for (int k = 0; k < 4; ++k) {
        kyVMD p;
        p.position = k / 3.0;
        p.Mz = mz[k];
        p.Dy = dy[k];
        d.stations.push_back(p);
    }
    m->m_CombResults[0].memberDiagrams = {d};
    std::vector<std::string> lines;
    GetBeamInfo(*m, lines, 1);
    // Looks for a whole line, so the number format and the unit must match as well.
    auto has = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("  Member Type: Beam"));
    EXPECT_TRUE(has("  RC Design Criteria: Beams"));
    EXPECT_TRUE(has("  Max Mz = 5.000 (lb-in) @ Distance = 0.333 (%L)"));
    EXPECT_TRUE(has("  Absolute Max Dy = -3.00000 (in) @ Distance = 0.333 (%L)"));
    // A combination without the member's diagram names the missing record.
    m->m_CombResults[0].memberDiagrams.clear();
    lines.clear();
    // A missing diagram stops the call with an exception instead of leaving out the force lines.
    EXPECT_THROW(GetBeamInfo(*m, lines, 1), kyException);
}
