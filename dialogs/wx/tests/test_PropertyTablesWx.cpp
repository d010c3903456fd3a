// The property and boundary tables and the shape viewers as the user gets them: each opens modally over its
// binding; OSTREL_SCREENSHOTS=<folder> takes a picture of the section table and the AISC viewer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/timer.h>

#include "dialogs/wx/CPropertyTableDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyUnit.h"

namespace {

using kyWxDialogTesting::Answers;
using kyWxDialogTesting::RunModal;
using kyWxDialogTesting::Screenshot;
using kyWxDialogTesting::Settle;

// Compares the whole text of column 0, case included, and returns the first match or -1. Callers
// must check for -1 before using the result as a row.
int RowOf(wxGrid* grid, const char* name)
{
    for (int r = 0; r < grid->GetNumberRows(); ++r)
        if (grid->GetCellValue(r, 0) == name)
            return r;
    return -1;
}

// The order of the members matters: scoped takes a reference to host, so host has to be built
// before it and, since members are destroyed in reverse, outlives it.
struct PropertyTablesWx : ::testing::Test {
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped{host};
    Answers answers;
    kyUnit mm;
    void SetUp() override
    {
        // Puts the host's user data under the test's own folder, apart from the data of whoever
        // runs the test.
        host.userData = folder.path() / "user";
        mm.SetMetric();
    }
};

} // namespace

// The millimetre W family: headers and values converted; W18X50 picked from the section table's AISC button.
TEST_F(PropertyTablesWx, SectionTablePicksAnAiscShapeInMillimetres)
{
    std::vector<kySect> sections = {kySect(1)};
    CSectionDlg dlg;
    dlg.m_pUnit = &mm;
    dlg.m_pSections = &sections;
    dlg.m_nActiveRow = 1;
    bool viewerSeen = false;
    auto inner = dlg.m_runAiscViewer;
    // Replaces the hook that the AISC button calls, so that the nested viewer runs under the
    // test's control. The replacement has to do the whole exchange itself: pass the unit in, copy
    // the picked section out and return the end code.
    dlg.m_runAiscViewer = [&](kyAiscShapeViewer& v) {
        CAiscDataDlg viewer(&dlg);
        viewer.m_pUnit = v.m_pUnit;
        const int end = RunModal(viewer, [&] {
            wxGrid* grid = viewer.Grid();
            EXPECT_EQ(grid->GetColLabelValue(1), "A [mm^2]");
            const int row = RowOf(grid, "W18X50");
            ASSERT_GE(row, 0);
            double a = 0;
            // Reads the number with a decimal point whatever the locale in force.
            ASSERT_TRUE(grid->GetCellValue(row, 1).ToCDouble(&a));
            // 14.7 square inches times 645.16 is 9483.852 mm^2. The tolerance is 0.01 because the
            // value has been through the cell's text; the stored section is checked to 1e-6
            // further down.
            EXPECT_NEAR(a, 14.7 * 645.16, 0.01);
            grid->MakeCellVisible(row, 0);
            Screenshot("aisc-viewer");
            EXPECT_FALSE(viewer.PressOK()); // no row picked: nothing changes
            EXPECT_TRUE(viewer.IsModal());
            // Moving the cursor is enough to pick a row, in any case from column 2; no row
            // selection is made here.
            grid->SetGridCursor(row, 2);
            EXPECT_TRUE(viewer.PressOK());
        });
        viewerSeen = true;
        // The section is handed over only after OK, so a cancelled viewer would leave the caller's
        // section as it was.
        if (end == kyIDOK)
            v.m_section = viewer.m_section;
        return end;
    };
    (void)inner;
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.Grid()->GetNumberCols(), 12);
        EXPECT_EQ(dlg.Grid()->GetColLabelValue(2), "Iz [mm^4]");
        EXPECT_NE(dlg.FindWindow(kyIDC_ASSIGN), nullptr);
        Screenshot("section-table");
        wxCommandEvent click(wxEVT_BUTTON, kyIDC_SECT_AISC);
        // The handler runs the nested viewer to its end before ProcessEvent returns, so the next
        // line can already count the new row: the one at the start plus W18X50.
        dlg.FindWindow(kyIDC_SECT_AISC)->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(dlg.Grid()->GetNumberRows(), 2);
        dlg.PressOK();
    });
    EXPECT_TRUE(viewerSeen);
    EXPECT_EQ(result, kyIDOK);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[1].label, "W18X50");
    EXPECT_NEAR(sections[1].A, 14.7 * 645.16, 1e-6);
}

// The expected names are read from the grid itself, so the test depends on the order of the rows
// and not on what the shape table holds.
TEST_F(PropertyTablesWx, PoolPickReturnsThreeNamesInRowOrder)
{
    CAiscDataDlgEx dlg;
    std::vector<std::string> expected;
    const int result = RunModal(dlg, [&] {
        wxGrid* grid = dlg.Grid();
        // Row 7 is the highest one picked below, so the grid must reach at least that far.
        ASSERT_GT(grid->GetNumberRows(), 8);
        grid->SetGridCursor(2, 0);
        // The false drops any earlier selection; the two calls after it pass true and add to this
        // one, leaving rows 2, 4 and 7.
        grid->SelectRow(2, false);
        grid->SelectRow(4, true);
        grid->SelectRow(7, true);
        for (int r : {2, 4, 7})
            expected.push_back(grid->GetCellValue(r, 0).utf8_string());
        EXPECT_TRUE(dlg.PressOK());
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(dlg.m_selectedNames, expected);
}

// Every other table opens over a one-record model and closes with OK without changing it.
TEST_F(PropertyTablesWx, EveryTableOpensAndAcceptsItsRecords)
{
    std::vector<kyNd> nodes = {node(1, 0), node(2, 1)};
    std::vector<kyBm> members = {member(1, 1, 2)};
    std::vector<kyShell4> shells;
    std::vector<kyMat> materials = {kyMat(1)};
    std::vector<kyThick> thicknesses = {kyThick(1)};
    std::vector<kyLevel> levels = {kyLevel(1)};
    std::vector<kySupt> supports = {kySupt(1)};
    std::vector<kySpring> springs = {kySpring(2)};
    std::vector<kyCoupledSpring> coupled = {kyCoupledSpring(2)};
    // A nonzero stiffness gives the last check of the test something to compare.
    coupled[0].K[0] = 1;
    std::vector<kyRels> releases = {kyRels(1)};
    // Takes any dialog that has Grid and PressOK. The checks inside do not abort, so one failing
    // table does not hide the others, and the title in the message tells which it was.
    auto run = [&](auto& dlg, int cols) {
        const int result = RunModal(dlg, [&] {
            EXPECT_EQ(dlg.Grid()->GetNumberCols(), cols) << dlg.GetTitle().utf8_string();
            EXPECT_EQ(dlg.Grid()->GetNumberRows(), 1);
            dlg.PressOK();
        });
        EXPECT_EQ(result, kyIDOK) << dlg.GetTitle().utf8_string();
    };
    // The three material dialogs share one vector, so each opens on what the one before it wrote
    // back. They differ in their columns: 6, 5 and 4.
    CMaterialDlg m;
    m.m_pMaterials = &materials;
    run(m, 6);
    CMaterialRcDlg rc;
    rc.m_pMaterials = &materials;
    run(rc, 5);
    CMaterialSteelDlg steel;
    steel.m_pMaterials = &materials;
    run(steel, 4);
    CThickDlg t;
    t.m_pThicknesses = &thicknesses;
    run(t, 3);
    CLevelDlg l;
    l.m_pLevels = &levels;
    run(l, 3);
    CSuptDataDlg s;
    s.m_pNodes = &nodes, s.m_pSupports = &supports;
    run(s, 8);
    CSpringDataDlg sp;
    sp.m_pNodes = &nodes, sp.m_pSprings = &springs;
    run(sp, 8);
    CCoupledSpringDataDlg c;
    c.m_pNodes = &nodes, c.m_pCoupledSprings = &coupled;
    run(c, 22);
    CMomentReleasesDataDlg r;
    r.m_pMembers = &members, r.m_pReleases = &releases;
    run(r, 7);
    EXPECT_EQ(materials.size(), 1u);
    // The six flags of the support made by kySupt(1) must come through the grid and back as they
    // were.
    EXPECT_EQ(supports[0].dofFlags, "111111");
    EXPECT_EQ(coupled[0].K[0], 1.0);
    (void)shells;
}
