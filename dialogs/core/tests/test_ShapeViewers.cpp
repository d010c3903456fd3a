/*
 * Checks the AISC and timber shape viewers against the program's own section tables, with values
 * converted from inches to the model's dimension unit. A viewer is opened to load its table,
 * refreshed to fill the grid for the chosen family, and then asked for a pick, which reads the
 * grid's selection or active cell. Refresh also selects a preset name, so the tests set the name
 * or family first and refresh again. One test carries a pick on into the section table and its
 * stored rows.
 */
#include <gtest/gtest.h>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kySectionTable.h"
#include "dialogs/core/tables/kyShapeViewers.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyUnit.h"

namespace {

// The program's own tables; the user's data folder is an empty one of the test's.
struct ShapeViewers : ::testing::Test {
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyUnit mm;
    kyScriptedDialogPort port;
    void SetUp() override
    {
        host.userData = folder.path() / "user";
        mm.SetMetric();
        ASSERT_EQ(std::string(UnitNames[mm.unitIndex[UC_DIMENSION]]), "mm");
    }
    // Grid rows start at 1, so 0 can mean that the name is not in the family shown; callers check
    // for a row above 0 before using it.
    int Row(const kyGridModel& grid, const std::string& name)
    {
        for (int r = 1; r <= grid.Rows(); ++r)
            if (grid.Text(r, 1) == name)
                return r;
        return 0;
    }
};

} // namespace

TEST_F(ShapeViewers, AiscValuesAreShownInTheModelsDimensionUnit)
{
    kyAiscShapeViewer v;
    v.m_pUnit = &mm;
    ASSERT_TRUE(v.Open());
    ASSERT_GE(v.Families().size(), 15u);
    EXPECT_EQ(v.Families()[0], "W");
    v.Refresh(port);
    ASSERT_EQ(v.m_Grid.Cols(), 26);
    EXPECT_EQ(v.m_Grid.Column(2).header, "A [mm^2]");
    EXPECT_EQ(v.m_Grid.Column(7).header, "Ix [mm^4]");
    EXPECT_EQ(v.m_Grid.Column(19).header, "h/tw");
    const int row = Row(v.m_Grid, "W18X50");
    ASSERT_GT(row, 0);
    // One square inch is 25.4 * 25.4 = 645.16 mm^2, so 14.7 in^2 is shown as 9483.852. Ix is a
    // fourth power of length and takes that factor twice.
    EXPECT_NEAR(v.m_Grid.RealValue(row, 2), 14.7 * 645.16, 1e-6);
    EXPECT_NEAR(v.m_Grid.RealValue(row, 7), 800 * 645.16 * 645.16, 1e-3);
    EXPECT_TRUE(v.m_Grid.Selection().empty()); // no name preset

    // A preset name in another case is selected and shown; another family shows it unselected.
    v.m_section.AISC_Manual_Label = "w18x50";
    v.Refresh(port);
    EXPECT_TRUE(v.m_Grid.IsCellSelected(row, 1));
    EXPECT_EQ(v.m_Grid.ShownRow(), row);
    v.m_nShapeFamily = kyAISC_HSS;
    v.Refresh(port);
    EXPECT_EQ(v.m_Grid.Cols(), 15);
    EXPECT_EQ(v.m_Grid.Column(3).header, "Ht [mm]");
    EXPECT_TRUE(v.m_Grid.Selection().empty());
}

// OK without a picked row changes nothing; a pick fills a section row with the shape converted.
TEST_F(ShapeViewers, SinglePickFillsASectionRow)
{
    kyAiscShapeViewer v;
    v.m_pUnit = &mm;
    ASSERT_TRUE(v.Open());
    v.Refresh(port);
    // A marker name that a refused pick must leave in place.
    v.m_section.AISC_Manual_Label = "kept";
    EXPECT_FALSE(v.Pick(port));
    EXPECT_EQ(v.m_section.AISC_Manual_Label, "kept");
    EXPECT_EQ(v.m_section.A, 0.0);

    std::vector<kySect> sections = {kySect(1)};
    kySectionTable t;
    t.m_pUnit = &mm;
    t.m_pSections = &sections;
    t.m_runAiscViewer = [&](kyAiscShapeViewer& viewer) {
        EXPECT_TRUE(viewer.Open());
        viewer.Refresh(port);
        // The cell is in column 3, not in the name column, because the row alone decides the pick.
        viewer.m_Grid.SetActiveCell(Row(viewer.m_Grid, "W18X50"), 3);
        return viewer.Pick(port) ? kyIDOK : kyIDCANCEL;
    };
    t.Open(port);
    t.AddAisc(port);
    ASSERT_EQ(t.m_Grid.Rows(), 2);
    EXPECT_EQ(t.m_Grid.Text(2, 2), "W18X50");
    ASSERT_TRUE(t.OK(port)) << port.LastMessage();
    EXPECT_NEAR(sections[1].A, 14.7 * 645.16, 1e-6);
    // The table's Iz receives what the viewer lists as Ix.
    EXPECT_NEAR(sections[1].Iz, 800 * 645.16 * 645.16, 1e-3);
}

TEST_F(ShapeViewers, PoolPickReturnsNamesInRowOrder)
{
    kyAiscShapeViewer v;
    v.m_bMultiPick = true;
    ASSERT_TRUE(v.Open());
    v.Refresh(port);
    ASSERT_GT(v.m_Grid.Rows(), 10);
    // Columns of -1 stand for a whole row. Row 9 is added first but must come last in the names,
    // since they follow the grid and not the order of selecting.
    v.m_Grid.AddSelection({-1, 9, -1, 9});
    v.m_Grid.AddSelection({2, 3, 4, 4}); // rows 3 and 4
    ASSERT_TRUE(v.Pick(port));
    EXPECT_EQ(v.m_selectedNames,
              (std::vector<std::string>{v.m_Grid.Text(3, 1), v.m_Grid.Text(4, 1), v.m_Grid.Text(9, 1)}));

    v.m_Grid.ClearSelection();
    // With the selection cleared, the pick falls back on the row of the active cell.
    v.m_Grid.SetActiveCell(5, 2); // a single clicked cell
    ASSERT_TRUE(v.Pick(port));
    EXPECT_EQ(v.m_selectedNames, std::vector<std::string>{v.m_Grid.Text(5, 1)});
}

TEST_F(ShapeViewers, TimberFamiliesByPrefix)
{
    kyNdsShapeViewer v;
    v.m_pUnit = &mm;
    v.Open();
    ASSERT_FALSE(v.m_sections.empty());
    for (int family = 0; family < 3; ++family) {
        v.m_nShapeFamily = family;
        v.Refresh();
        ASSERT_GT(v.m_Grid.Rows(), 0);
        const char* prefix[3] = {"SawnLum", "GluLamW", "GluLamS"};
        for (int r = 1; r <= v.m_Grid.Rows(); ++r)
            EXPECT_EQ(v.m_Grid.Text(r, 1).rfind(prefix[family], 0), 0u) << v.m_Grid.Text(r, 1);
    }
    EXPECT_EQ(v.m_Grid.Column(2).header, "A [mm^2]");
    EXPECT_FALSE(v.Pick(port)); // no row active or preset: nothing handed back
    EXPECT_TRUE(v.m_section.Shape.empty());
    const kySect_NDS& first = v.m_sections.front();
    v.m_nShapeFamily = 0;
    // The name comes from the loaded table itself, so the test does not depend on a particular
    // timber size.
    v.m_section.Shape = first.Shape;
    v.Refresh();
    const int row = Row(v.m_Grid, first.Shape);
    ASSERT_GT(row, 0);
    // The tolerance is relative, one millionth of the converted area.
    EXPECT_NEAR(v.m_Grid.RealValue(row, 2), first.A * 645.16, 1e-6 * first.A * 645.16);
    EXPECT_TRUE(v.m_Grid.IsCellSelected(row, 1));
    ASSERT_TRUE(v.Pick(port)); // the preset's selected row
    EXPECT_NEAR(v.m_section.b, first.b * 25.4, 1e-9);
}
