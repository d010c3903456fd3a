// The rebar database dialog shows bars in the model's Dimension unit, writes inches, and makes the chosen
// database current only once the file is written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kyRebarDatabaseTable.h"
#include "rc/CkyRcManager.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kyUnit.h"

namespace {

// Three bars in one database and one in the other, so the grid's row count tells which is on show.
// Sizes are in inches.
std::vector<kyBarDatabase> TwoDatabases()
{
    return {{"US", {{3, 0.375, 0.11}, {4, 0.5, 0.2}, {5, 0.625, 0.31}}}, {"Metric", {{10, 0.445, 0.155}}}};
}

// Returns the file's bytes. Binary mode keeps the line ends as written, so a comparison also
// covers them; a file that cannot be opened gives an empty string.
std::string Read(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A table with the unit, the current index and the port it works on. The table points into its own
// neighbours here, so a Dialog must not be copied or moved: the pointers would still lead to the
// old object.
struct Dialog {
    kyUnit unit;
    int current = 0;
    kyRebarDatabaseTable table;
    kyScriptedDialogPort port;

    Dialog(const std::filesystem::path& file, std::vector<kyBarDatabase> databases)
    {
        table.m_pUnit = &unit;
        table.m_pCurrentDatabase = &current;
        table.m_databases = std::move(databases);
        table.m_strPath = file.string();
        port.AddGridControls();
    }
};

} // namespace

// The unit affects the display only. The file must hold the original inch values, not ones read
// back from the grid.
TEST(RebarDatabaseTable, BarsShowInTheModelsUnitAndAreWrittenInInches)
{
    kyTestFolder folder;
    Dialog dlg(folder.path() / "RcSections.ini", TwoDatabases());
    // Set before Open, which fills the headers and cells in the model's unit.
    dlg.unit.SetMetric(); // mm
    dlg.table.Open(dlg.port);
    const kyGridModel& g = dlg.table.m_Grid;
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Column(2).header, "Diameter [mm]");
    EXPECT_EQ(g.Column(3).header, "Area [mm^2]");
    EXPECT_EQ(g.Text(2, 1), "#4");
    EXPECT_EQ(g.Text(2, 2), "12.7");
    EXPECT_EQ(g.Text(2, 3), "129") << "0.2 in^2 is 129.03 mm^2";
    EXPECT_TRUE(g.IsLocked(2, 2));

    ASSERT_TRUE(dlg.table.OK(dlg.port));
    // The area of #4 is shown as 129, which would come back as 0.19995 in^2; the file must say
    // 0.2. The explanatory notes follow only the first header's fields and the first bar of each
    // database, and the second line still holds index 0.
    EXPECT_EQ(Read(folder.path() / "RcSections.ini"),
              "2 // number of rebar databases\n"
              "0 // current database index (0-based)\n"
              "US 3 // database_name, number_of_bars\n"
              "3 0.375 0.11 //designation, bar_diameter(inch), bar_area(inch^2)\n"
              "4 0.5 0.2\n"
              "5 0.625 0.31\n"
              "Metric 1 // database_name, number_of_bars\n"
              "10 0.445 0.155 //designation, bar_diameter(inch), bar_area(inch^2)\n");
}

// A round trip through the writer and the manager's own loader, with the second database chosen.
TEST(RebarDatabaseTable, TheSecondDatabaseBecomesCurrentAndReadsBackTheSame)
{
    kyTestFolder folder;
    const auto file = folder.path() / "RcSections.ini";
    Dialog dlg(file, TwoDatabases());
    dlg.table.Open(dlg.port);
    EXPECT_EQ(dlg.table.Describe().selector->items, (std::vector<std::string>{"US", "Metric"}));
    EXPECT_EQ(dlg.table.ChooseDatabase(dlg.port, 1), 1);
    EXPECT_EQ(dlg.table.m_Grid.Rows(), 1);
    EXPECT_EQ(dlg.current, 0) << "nothing changes before OK";
    ASSERT_TRUE(dlg.table.OK(dlg.port));
    EXPECT_EQ(dlg.current, 1);

    std::vector<kyBarDatabase> read;
    // Starts at an index no database has, so the loader must really set it.
    int index = -1;
    ASSERT_TRUE(CkyRcManager::bLoadBarDatabase(read, index, file.string()));
    EXPECT_EQ(index, 1);
    const auto written = TwoDatabases();
    // The sizes are asserted before the loops, which index both lists alike.
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, written[i].name);
        ASSERT_EQ(read[i].bars.size(), written[i].bars.size());
        for (std::size_t b = 0; b < read[i].bars.size(); ++b) {
            EXPECT_EQ(read[i].bars[b].number, written[i].bars[b].number);
            // Exact equality holds because the decimal text written for a size reads back to the
            // same double.
            EXPECT_EQ(read[i].bars[b].diameter, written[i].bars[b].diameter);
            EXPECT_EQ(read[i].bars[b].area, written[i].bars[b].area);
        }
    }
}

// Two ways for the write to fail. In both, what stood on the disk must remain.
TEST(RebarDatabaseTable, AFailedSaveChangesNeitherTheFileNorTheCurrentDatabase)
{
    kyTestFolder folder;
    // A folder where the file should be: no temporary file can replace it.
    const auto target = folder.path() / "RcSections.ini";
    std::filesystem::create_directory(target);
    Dialog dlg(target, TwoDatabases());
    dlg.table.Open(dlg.port);
    // Choosing another database first makes the check on the current index meaningful: it would be
    // 1 if it were set before the write succeeded.
    dlg.table.ChooseDatabase(dlg.port, 1);
    EXPECT_FALSE(dlg.table.OK(dlg.port));
    EXPECT_EQ(dlg.port.LastMessage(), "Error opening file " + target.string() + ".");
    EXPECT_EQ(dlg.current, 0);
    EXPECT_TRUE(std::filesystem::is_directory(target));

    // A file in a folder that cannot be made.
    const auto blocked = folder.write("plain", "x") / "RcSections.ini";
    Dialog other(blocked, TwoDatabases());
    other.table.Open(other.port);
    EXPECT_FALSE(other.table.OK(other.port));
    EXPECT_EQ(Read(folder.path() / "plain"), "x");
}

// Three states where OK or the stored index cannot be taken as it is: no databases, an index left
// from a longer list, and a locked model.
TEST(RebarDatabaseTable, NoDatabaseIsSaidAndRefusedAndALockedModelCannotChoose)
{
    kyTestFolder folder;
    const auto file = folder.path() / "RcSections.ini";
    Dialog none(file, {});
    none.current = 3;
    none.table.Open(none.port);
    EXPECT_EQ(none.port.LastMessage(), "Invalid Rebar Database");
    EXPECT_EQ(none.table.m_Grid.Rows(), 0);
    // Open has already given the same message; clearing it shows that OK gives its own.
    none.port.messages.clear();
    EXPECT_FALSE(none.table.OK(none.port));
    EXPECT_EQ(none.port.LastMessage(), "Invalid Rebar Database");
    EXPECT_FALSE(std::filesystem::exists(file)) << "no file of no databases";

    // An index past the databases opens the first.
    Dialog stale(file, TwoDatabases());
    stale.current = 5;
    stale.table.Open(stale.port);
    // Open itself corrects the index, without waiting for OK.
    EXPECT_EQ(stale.current, 0);
    EXPECT_EQ(stale.table.m_Grid.Rows(), 3);

    Dialog locked(file, TwoDatabases());
    locked.table.m_bModelLocked = 1;
    locked.table.Open(locked.port);
    EXPECT_FALSE(locked.port.IsEnabled(kyIDC_OK));
    // The disabled button is not the only guard: OK refuses a locked model when called directly,
    // and writes nothing.
    EXPECT_FALSE(locked.table.OK(locked.port));
    EXPECT_FALSE(std::filesystem::exists(file));
}
