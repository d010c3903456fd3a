/*
 * Shows the bars of one database at a time and lets the user choose which database the model uses.
 * Prepare takes the starting index from the model, ChooseDatabase moves it and refills the grid,
 * and OK saves in Validate before Commit stores the index. The databases themselves stay in inches
 * throughout; conversion happens on the way into the grid, so rounded display values never reach
 * the file.
 */
#include "dialogs/core/tables/kyRebarDatabaseTable.h"

#include <filesystem>
#include <ostream>

#include "app/shell/kvsReplaceFile.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kyShapeViewers.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

constexpr int IDC_DATABASE = 8097;
constexpr int IDC_DATABASE_LABEL = 1072;
const char* const kInvalidDatabase = "Invalid Rebar Database";

} // namespace

// Writes the count and the current index, then for each database a line with name and bar count
// followed by one line per bar. The counts precede what they count, so a reader knows how many
// lines follow. The trailing notes are part of the layout, the one on bar columns standing on the
// first bar of each database.
void WriteRebarDatabases(std::ostream& os, const std::vector<kyBarDatabase>& databases, int current)
{
    os << databases.size() << " // number of rebar databases\n";
    os << current << " // current database index (0-based)\n";
    for (const kyBarDatabase& db : databases) {
        os << db.name << ' ' << db.bars.size() << " // database_name, number_of_bars\n";
        for (std::size_t i = 0; i < db.bars.size(); ++i) {
            const kyBar& bar = db.bars[i];
            os << bar.number << ' ' << bar.diameter << ' ' << bar.area;
            if (i == 0)
                os << " //designation, bar_diameter(inch), bar_area(inch^2)";
            os << '\n';
        }
    }
}

bool SaveRebarDatabases(const std::string& path, const std::vector<kyBarDatabase>& databases, int current)
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A path without a folder skips this step. An error in creating the folder is not reported
    // here; the result of ReplaceFile alone decides what is returned.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    const kyReplaceResult result = ReplaceFile(path, false, [&](std::ostream& os) {
        WriteRebarDatabases(os, databases, current);
        // The stream is tested after the last write, so output that broke off midway is reported
        // as failed and does not replace the existing file.
        return os ? kyReplaceBody::Keep : kyReplaceBody::Failed;
    });
    return result == kyReplaceResult::Replaced;
}

std::string UserRebarDatabasePath()
{
    return (GetHost().UserDataFolder() / "RcSections.ini").string();
}

kyTableDesc kyRebarDatabaseTable::Describe() const
{
    kyTableDesc d;
    d.caption = "Rebar Database";
    d.canAddRows = false;
    d.ownLocking = true;
    d.entityWord = "Bar";
    d.printTitle = "Rebar Database Table";
    d.columns = {
        TextColumn("Bar Designation", 12),
        TextColumn("Diameter" + DimensionSuffix(m_pUnit, 1), 12),
        TextColumn("Area" + DimensionSuffix(m_pUnit, 2), 12),
    };
    kyTableSelector s;
    s.controlId = IDC_DATABASE;
    s.labelId = IDC_DATABASE_LABEL;
    s.label = "Database:";
    // Items are listed in the order of m_databases, so the selector's index is also the database
    // index that ChooseDatabase expects.
    for (const kyBarDatabase& db : m_databases)
        s.items.push_back(db.name);
    s.selected = m_nDatabase;
    s.choose = [this](kyDialogPort& port, int index) {
        return const_cast<kyRebarDatabaseTable*>(this)->ChooseDatabase(port, index);
    };
    d.selector = std::move(s);
    return d;
}

// Settles m_nDatabase, on which RecordCount and LoadRows depend. With 3 databases a stored index
// of 5 is reset to 0, in the model's own variable too. No databases gives -1, and without a model
// index the first database is shown.
void kyRebarDatabaseTable::Prepare()
{
    const int count = static_cast<int>(m_databases.size());
    if (count > 0 && m_pCurrentDatabase && (*m_pCurrentDatabase < 0 || *m_pCurrentDatabase >= count))
        *m_pCurrentDatabase = 0;
    m_nDatabase = count == 0 ? -1 : (m_pCurrentDatabase ? *m_pCurrentDatabase : 0);
}

int kyRebarDatabaseTable::RecordCount() const
{
    // Covers the -1 that Prepare sets when there are no databases; LoadRows relies on the 0
    // returned here before it indexes the vector.
    if (m_nDatabase < 0 || m_nDatabase >= static_cast<int>(m_databases.size()))
        return 0;
    return static_cast<int>(m_databases[static_cast<std::size_t>(m_nDatabase)].bars.size());
}

void kyRebarDatabaseTable::LoadRows()
{
    // Locks the grid before the early return, so that it is read-only even with no bars to show.
    m_Grid.SetLockAll(true);
    if (RecordCount() == 0)
        return;
    const double f = InchesToDimension(m_pUnit);
    const std::vector<kyBar>& bars = m_databases[static_cast<std::size_t>(m_nDatabase)].bars;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        m_Grid.SetText(row, 1, kyFormat("#%d", bars[i].number));
        m_Grid.SetText(row, 2, kyFormat("%.4g", bars[i].diameter * f));
        // An area takes the length factor twice. In centimetres, with f = 2.54, a bar of 0.5 in
        // and 0.2 in^2 shows as 1.27 and 1.29.
        m_Grid.SetText(row, 3, kyFormat("%.4g", bars[i].area * f * f));
    }
}

// Has a lasting effect besides checking: the file is written here, since a failure can still be
// reported and keep the dialog open, which Commit cannot do.
std::optional<kyTableFailure> kyRebarDatabaseTable::Validate()
{
    if (m_nDatabase < 0 || m_nDatabase >= static_cast<int>(m_databases.size()))
        return kyTableFailure{0, 1, kInvalidDatabase};
    // The file is written before the model takes the choice, so that a failed write leaves both as they were.
    const std::string path = m_strPath.empty() ? UserRebarDatabasePath() : m_strPath;
    if (!SaveRebarDatabases(path, m_databases, m_nDatabase))
        return kyTableFailure{0, 1, kyFormat("Error opening file %s.", path.c_str())};
    return std::nullopt;
}

void kyRebarDatabaseTable::Commit()
{
    if (m_pCurrentDatabase)
        *m_pCurrentDatabase = m_nDatabase;
}

void kyRebarDatabaseTable::Opened(kyDialogPort& port)
{
    // The dialog still opens with an empty grid after this message, and Validate refuses OK for
    // the same reason.
    if (m_databases.empty())
        port.Message(kInvalidDatabase, kyMB_OK, kyMB_ICONWARNING);
    // OK alone is disabled, so the databases of a locked model can still be looked through;
    // choosing one changes m_nDatabase and not the model.
    if (m_bModelLocked)
        port.EnableItem(kyIDC_OK, false);
}

// An index out of range leaves the shown database as it is. The return value is the index in
// effect after the call, which may differ from the one asked for.
int kyRebarDatabaseTable::ChooseDatabase(kyDialogPort& port, int index)
{
    if (index >= 0 && index < static_cast<int>(m_databases.size()))
        m_nDatabase = index;
    Refill(port);
    return m_nDatabase;
}
