/*
 * Shows supports, springs, coupled springs and member end releases in an editable grid and
 * rebuilds the records from it. Describe fixes the column order, on which LoadRows, Validate and
 * Commit rely through literal column numbers. Validate checks for empty cells, then owners and
 * values; Commit counts on that and moves in a new list, sorted by owner with one record each.
 * Commit leaves m_bRemoved and m_pDuplicateMessage for Committed, which must run after it. Grid
 * rows and columns count from 1, record arrays from 0.
 */
#include "dialogs/core/tables/kyBoundaryTables.h"

#include <algorithm>

#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

static const kyStringTableEntries s_Strings{
    {1190, "Support Data"}, {1191, "Spring Data"}, {1192, "Member Moment Releases"}};

namespace {

int Id(const kyGridModel& grid, int row)
{
    return static_cast<int>(grid.IntValue(row, 1));
}

// The owner's lookup error text, empty when the owner exists.
template <typename T> std::string LookupError(const std::vector<T>* records, int number)
{
    // With true, a miss in FindRecordById comes as a kyException, whose text becomes the result. A
    // null list is searched as an empty one.
    try {
        T found;
        FindRecordById(found, records ? *records : std::vector<T>(), number, true);
    } catch (const kyException& e) {
        return e.what();
    }
    return std::string();
}

// Bit 0 of status marks a selected owner. It is read only after the lookup succeeds; a null list
// or unknown number gives false.
template <typename T> bool Selected(const std::vector<T>* owners, int number)
{
    T found;
    return owners && FindRecordById(found, *owners, number, false) && (found.status & 1);
}

// Six characters, one per degree of freedom, each 0, 1 or 2: "012000" passes, while "11111" fails
// on length and "111113" on its last character.
bool ValidFlags(const std::string& flags)
{
    return flags.size() == 6 && flags.find_first_not_of("012") == std::string::npos;
}

// Stable sort by owner; the first record of an owner in grid order stays. True when some were removed.
template <typename T> bool SortAndDeduplicate(std::vector<T>& records)
{
    // Stability keeps the rows of one owner in grid order, which lets std::unique keep the first.
    // Owners 5, 2, 5 become 2, 5, 5 and then 2, 5, with the upper of the two rows for 5 kept and
    // true returned.
    std::stable_sort(records.begin(), records.end(), [](const T& a, const T& b) { return a.number < b.number; });
    const auto end =
        std::unique(records.begin(), records.end(), [](const T& a, const T& b) { return a.number == b.number; });
    // Read before the erase, which invalidates the iterator held in end.
    const bool removed = end != records.end();
    records.erase(end, records.end());
    return removed;
}

// Applies the same selection test as the LoadRows loops, so the count equals the number of rows
// they write; a change to one filter has to be made in the other.
template <typename T, typename Owner>
int CountListed(const std::vector<T>* records, const std::vector<Owner>* owners, bool selectedOnly)
{
    if (!records)
        return 0;
    if (!selectedOnly)
        return static_cast<int>(records->size());
    return static_cast<int>(
        std::count_if(records->begin(), records->end(), [&](const T& r) { return Selected(owners, r.number); }));
}

} // namespace

void kyKeyedTable::Keyed(kyTableDesc& d) const
{
    d.numberNewRows = false;
    d.canCutRows = true;
}

// Reports what the latest Commit left behind. The message is a bare pointer, so Commit has to set
// it to text that outlives the call; the tables use string literals.
void kyKeyedTable::Committed(kyDialogPort& port)
{
    if (m_bRemoved)
        port.Message(m_pDuplicateMessage, kyMB_OK, kyMB_ICONINFORMATION);
}

// Supports.

kyTableDesc kySupportTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1190;
    d.caption = "Support Data";
    // Column 1 is the node, column 2 the flags, columns 3 to 8 three translations and then three
    // rotations. Moving a column means changing the numbers in LoadRows, Validate and Commit too.
    d.columns = {IntColumn("Node Id", 8), TextColumn("6-DOFs Fixity Flag [0=free;  1=fixed; 2=unavailable]", 12)};
    for (const char* h : {"Dx", "Dy", "Dz"})
        d.columns.push_back(RealColumn(UnitHeader(h, m_pUnit, UC_TRANSLATIONAL_DISPLACEMENT), 8));
    for (const char* h : {"Dox", "Doy", "Doz"})
        d.columns.push_back(RealColumn(UnitHeader(h, m_pUnit, UC_ROTATIONAL_DISPLACEMENT), 8));
    d.fillable = {2, 3, 4, 5, 6, 7, 8};
    d.printTitle = "Support Table";
    d.entityWord = "support";
    Keyed(d);
    return d;
}

int kySupportTable::RecordCount() const
{
    return CountListed(m_pSupports, m_pNodes, m_bShowSelectedOnly != 0);
}

void kySupportTable::LoadRows()
{
    if (!m_pSupports)
        return;
    int row = 0;
    for (const kySupt& s : *m_pSupports) {
        if (m_bShowSelectedOnly && !Selected(m_pNodes, s.number))
            continue;
        ++row;
        m_Grid.SetInt(row, 1, s.number);
        m_Grid.SetText(row, 2, s.dofFlags);
        for (int k = 0; k < 6; ++k)
            m_Grid.SetNumber(row, 3 + k, s.displacement[k]);
    }
}

// Empty cells are ruled out first, then each row's node and flags are checked, and the first
// failure is returned. It points at column 1 even when the flag text is the cause.
std::optional<kyTableFailure> kySupportTable::Validate()
{
    const int n = CountDataRows(m_Grid, 1, 8);
    if (auto f = FindEmptyCell(m_Grid, n, 1, 8, "support"))
        return f;
    for (int row = 1; row <= n; ++row) {
        const int id = Id(m_Grid, row);
        const std::string error = LookupError(m_pNodes, id);
        if (!error.empty())
            return kyTableFailure{row, 1, kyFormat("Invalid support id %d.\n%s", id, error.c_str())};
        if (!ValidFlags(m_Grid.Text(row, 2)))
            return kyTableFailure{row, 1, kyFormat("Invalid flag setting for support %d.", id)};
    }
    return std::nullopt;
}

// Expects a passed Validate and a set m_pSupports. The new list is built aside, so the old one
// stays whole until all rows are read.
void kySupportTable::Commit()
{
    const int n = CountDataRows(m_Grid, 1, 8);
    std::vector<kySupt> supports;
    for (int row = 1; row <= n; ++row) {
        kySupt s(Id(m_Grid, row));
        s.dofFlags = m_Grid.Text(row, 2);
        // Every degree of freedom free is no support.
        if (s.dofFlags == "000000")
            continue;
        for (int k = 0; k < 6; ++k)
            s.displacement[k] = m_Grid.RealValue(row, 3 + k);
        supports.push_back(s);
    }
    // Free rows are already gone here: if node 7 has "000000" in one row and "111111" in a later
    // one, the later row is stored and no duplicate is reported.
    m_bRemoved = SortAndDeduplicate(supports);
    m_pDuplicateMessage = "Duplicate supports at the same nodes are detected and removed.";
    *m_pSupports = std::move(supports);
}

// Springs.

bool kySpringTable::Listed(const kySpring& s) const
{
    if (!m_bShowSelectedOnly)
        return true;
    // A spring's number refers to a member, a shell or a node by the table's kind, so the owner
    // list has to be picked before the selection test. Other kinds fall to the nodes.
    switch (m_nSpringType) {
    case kySPRING_LINE:
        return Selected(m_pMembers, s.number);
    case kySPRING_SURFACE:
        return Selected(m_pShells, s.number);
    default:
        return Selected(m_pNodes, s.number);
    }
}

namespace {

const char* SpringWord(int springType)
{
    return springType == kySPRING_LINE      ? "Line Springs"
           : springType == kySPRING_SURFACE ? "Shell4 Springs"
                                            : "Nodal Springs";
}

} // namespace

kyTableDesc kySpringTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1191;
    const char* owner = "Node Id";
    int category = UC_NODAL_TRANSLATIONAL_SPRING;
    d.caption = "Nodal Springs";
    d.printTitle = "Nodal Spring Table";
    if (m_nSpringType == kySPRING_LINE) {
        owner = "Member Id", category = UC_LINE_TRANSLATIONAL_SPRING;
        d.caption = "Line Springs", d.printTitle = "Line Spring Table";
    } else if (m_nSpringType == kySPRING_SURFACE) {
        owner = "Shell4 Id", category = UC_SURFACE_TRANSLATIONAL_SPRING;
        d.caption = "Shell4 Surface Springs", d.printTitle = "Surface Spring Table";
    }
    // The caption is the kind's, not the string table's shared one.
    d.captionStringId = 0;
    d.columns = {IntColumn(owner, 8),
                 TextColumn("6-DOFs Spring Flag [0=linear; 1=compression only; 2=tension only]", 12)};
    d.entityWord = SpringWord(m_nSpringType);
    for (const char* h : {"Kx", "Ky", "Kz"})
        d.columns.push_back(RealColumn(UnitHeader(h, m_pUnit, category), 8));
    d.fillable = {2, 3, 4, 5};
    // Only nodal springs get rotational columns. The total, 2 + 3 = 5 or 2 + 3 + 3 = 8, must agree
    // with ColumnCount, by which the other methods size their loops.
    if (m_nSpringType == kySPRING_NODAL) {
        for (const char* h : {"Kox", "Koy", "Koz"})
            d.columns.push_back(RealColumn(UnitHeader(h, m_pUnit, UC_NODAL_ROTATIONAL_SPRING), 8));
        d.fillable.insert({6, 7, 8});
    }
    Keyed(d);
    return d;
}

int kySpringTable::RecordCount() const
{
    if (!m_pSprings)
        return 0;
    return static_cast<int>(
        std::count_if(m_pSprings->begin(), m_pSprings->end(), [this](const kySpring& s) { return Listed(s); }));
}

void kySpringTable::LoadRows()
{
    if (!m_pSprings)
        return;
    int row = 0;
    // The id and flag columns are taken off: 8 - 2 = 6 constants for nodal springs, 5 - 2 = 3 for
    // line and surface springs, whose K[3] to K[5] have no column.
    const int constants = ColumnCount() - 2;
    for (const kySpring& s : *m_pSprings) {
        if (!Listed(s))
            continue;
        ++row;
        m_Grid.SetInt(row, 1, s.number);
        m_Grid.SetText(row, 2, s.dofFlags);
        for (int k = 0; k < constants; ++k)
            m_Grid.SetNumber(row, 3 + k, s.K[k]);
    }
}

std::optional<kyTableFailure> kySpringTable::Validate()
{
    const int cols = ColumnCount();
    const int n = CountDataRows(m_Grid, 1, cols);
    if (auto f = FindEmptyCell(m_Grid, n, 1, cols, SpringWord(m_nSpringType)))
        return f;
    for (int row = 1; row <= n; ++row) {
        const int id = Id(m_Grid, row);
        const std::string error = m_nSpringType == kySPRING_LINE      ? LookupError(m_pMembers, id)
                                  : m_nSpringType == kySPRING_SURFACE ? LookupError(m_pShells, id)
                                                                      : LookupError(m_pNodes, id);
        if (!error.empty())
            return kyTableFailure{row, 1, kyFormat("Invalid spring id %d.\n%s", id, error.c_str())};
        if (!ValidFlags(m_Grid.Text(row, 2)))
            return kyTableFailure{row, 1, kyFormat("Invalid flag setting for spring %d.", id)};
    }
    return std::nullopt;
}

// Builds the list for the current m_nSpringType after a passed Validate; m_pSprings must be set.
// Unlike supports, a row with flags "000000" is kept, because 0 means linear here and not free.
void kySpringTable::Commit()
{
    const int cols = ColumnCount();
    const int n = CountDataRows(m_Grid, 1, cols);
    std::vector<kySpring> springs;
    for (int row = 1; row <= n; ++row) {
        kySpring s(Id(m_Grid, row));
        s.dofFlags = m_Grid.Text(row, 2);
        // Line and surface springs have no rotational constants: they stay 0.
        for (int k = 0; k < cols - 2; ++k)
            s.K[k] = m_Grid.RealValue(row, 3 + k);
        springs.push_back(s);
    }
    m_bRemoved = SortAndDeduplicate(springs);
    m_pDuplicateMessage = "Duplicate springs at the same locations are detected and removed.";
    *m_pSprings = std::move(springs);
}

// Coupled springs.

static const char* const kCoupledHeaders[21] = {
    "Kx_Kx", "Kx_Ky",  "Kx_Kz",  "Kx_Kox", "Kx_Koy",  "Kx_Koz",  "Ky_Ky",   "Ky_Kz",   "Ky_Kox",  "Ky_Koy", "Ky_Koz",
    "Kz_Kz", "Kz_Kox", "Kz_Koy", "Kz_Koz", "Kox_Kox", "Kox_Koy", "Kox_Koz", "Koy_Koy", "Koy_Koz", "Koz_Koz"};

kyTableDesc kyCoupledSpringTable::Describe() const
{
    kyTableDesc d;
    d.caption = "Coupled Springs";
    d.columns = {IntColumn("Node Id", 8)};
    // The headers run through the upper triangle of a symmetric 6 by 6 matrix row by row, 6 + 5 +
    // 4 + 3 + 2 + 1 = 21 terms. Entry k sits in column 2 + k, so Ky_Ky, entry 6, is column 8. The
    // loops over K rely on this order.
    for (const char* h : kCoupledHeaders)
        d.columns.push_back(RealColumn(h, 8));
    d.entityWord = "Nodal Springs";
    for (int c = 2; c <= 22; ++c)
        d.fillable.insert(c);
    d.printTitle = "Coupled Spring Table";
    d.texts = {{1432, UnitLegend()}};
    Keyed(d);
    return d;
}

// Terms that join a translation and a rotation have no unit category of their own here, so their
// unit is put together as force unit / rotation unit. Without m_pUnit a default kyUnit supplies
// the names.
std::string kyCoupledSpringTable::UnitLegend() const
{
    const kyUnit unit = m_pUnit ? *m_pUnit : kyUnit();
    auto label = [&](int category) { return std::string(UnitNames[unit.unitIndex[category]]); };
    return "Kx_Kx, Kx_Ky, Kx_Kz, Ky_Ky, Ky_Kz, Kz_Kz  Unit: " + label(UC_NODAL_TRANSLATIONAL_SPRING) +
           "\nKx_Kox, Kx_Koy, Kx_Koz, Ky_Kox, Ky_Koy, Ky_Koz, Kz_Kox, Kz_Koy, Kz_Koz  Unit: " + label(UC_FORCE) + "/" +
           label(UC_ROTATIONAL_DISPLACEMENT) +
           "\nKox_Kox, Kox_Koy, Kox_Koz, Koy_Koy, Koy_Koz, Koz_Koz  Unit: " + label(UC_NODAL_ROTATIONAL_SPRING);
}

int kyCoupledSpringTable::RecordCount() const
{
    return CountListed(m_pCoupledSprings, m_pNodes, m_bShowSelectedOnly != 0);
}

void kyCoupledSpringTable::LoadRows()
{
    if (!m_pCoupledSprings)
        return;
    int row = 0;
    for (const kyCoupledSpring& s : *m_pCoupledSprings) {
        if (m_bShowSelectedOnly && !Selected(m_pNodes, s.number))
            continue;
        ++row;
        m_Grid.SetInt(row, 1, s.number);
        for (int k = 0; k < 21; ++k)
            m_Grid.SetNumber(row, 2 + k, s.K[k]);
    }
}

// Runs two passes, so unknown nodes in all rows are reported before any row of zeros. With zeros
// in row 1 and an unknown node in row 3, the user hears of row 3 first.
std::optional<kyTableFailure> kyCoupledSpringTable::Validate()
{
    const int n = CountDataRows(m_Grid, 1, 22);
    if (auto f = FindEmptyCell(m_Grid, n, 1, 22, "Nodal Springs"))
        return f;
    for (int row = 1; row <= n; ++row) {
        const int id = Id(m_Grid, row);
        const std::string error = LookupError(m_pNodes, id);
        if (!error.empty())
            return kyTableFailure{row, 1, kyFormat("Invalid spring id %d.\n%s", id, error.c_str())};
    }
    for (int row = 1; row <= n; ++row) {
        bool any = false;
        // One non-zero term of either sign is enough, so negative coupling terms count; a row of
        // 21 zeros couples nothing and is refused.
        for (int col = 2; col <= 22; ++col)
            any = any || m_Grid.RealValue(row, col) != 0.0;
        if (!any)
            return kyTableFailure{row, 1, kyFormat("Invalid input for row %d", Id(m_Grid, row))};
    }
    return std::nullopt;
}

void kyCoupledSpringTable::Commit()
{
    const int n = CountDataRows(m_Grid, 1, 22);
    std::vector<kyCoupledSpring> springs;
    for (int row = 1; row <= n; ++row) {
        kyCoupledSpring s(Id(m_Grid, row));
        for (int k = 0; k < 21; ++k)
            s.K[k] = m_Grid.RealValue(row, 2 + k);
        springs.push_back(s);
    }
    m_bRemoved = SortAndDeduplicate(springs);
    m_pDuplicateMessage = "Duplicate springs at the same locations are detected and removed.";
    *m_pCoupledSprings = std::move(springs);
}

// Releases: columns 2 to 7 are start/end oz, oy, ox; flag characters 6, 5, 4.

namespace {

const int kReleaseChar[6] = {5, 5, 4, 4, 3, 3}; // zero-based character of columns 2 to 7

// A drop-down's value; an empty cell (a new row) is "Not Released".
int ReleaseValue(const kyGridModel& grid, int row, int col)
{
    return grid.Text(row, col).empty() ? 0 : grid.ChoiceIndex(row, col);
}

} // namespace

kyTableDesc kyReleaseTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1192;
    d.caption = "Member Moment Releases";
    const kyChoiceList choices = MakeChoiceList("Not Released\tReleased");
    d.columns = {IntColumn("Member Id", 10)};
    for (const char* h : {"Start oz", "End oz", "Start oy", "End oy", "Start ox", "End ox"})
        d.columns.push_back(ComboColumn(h, 14, choices));
    d.entityWord = "member release";
    d.fillable = {2, 3, 4, 5, 6, 7};
    d.printTitle = "Moment Release Table";
    Keyed(d);
    return d;
}

int kyReleaseTable::RecordCount() const
{
    return CountListed(m_pReleases, m_pMembers, m_bShowSelectedOnly != 0);
}

void kyReleaseTable::LoadRows()
{
    if (!m_pReleases)
        return;
    int row = 0;
    for (const kyRels& r : *m_pReleases) {
        if (m_bShowSelectedOnly && !Selected(m_pMembers, r.number))
            continue;
        ++row;
        m_Grid.SetInt(row, 1, r.number);
        // Even values of c are the start of the member, odd ones its end. end1_Flag "000001" has
        // '1' at character 5, so column 2, Start oz, shows Released. A flag string too short for
        // the character reads as Not Released.
        for (int c = 0; c < 6; ++c) {
            const std::string& flags = c % 2 == 0 ? r.end1_Flag : r.end2_Flag;
            const std::size_t k = static_cast<std::size_t>(kReleaseChar[c]);
            m_Grid.SetChoiceIndex(row, 2 + c, k < flags.size() && flags[k] == '1' ? 1 : 0);
        }
    }
}

std::optional<kyTableFailure> kyReleaseTable::Validate()
{
    // Only the member column is counted and checked for gaps, as empty drop-downs have a meaning
    // of their own.
    const int n = CountDataRows(m_Grid, 1, 1);
    if (auto f = FindEmptyCell(m_Grid, n, 1, 1, "member release"))
        return f;
    for (int row = 1; row <= n; ++row) {
        const int id = Id(m_Grid, row);
        const std::string error = LookupError(m_pMembers, id);
        if (!error.empty())
            return kyTableFailure{row, 1, kyFormat("Invalid input for release at member %d.\n%s", id, error.c_str())};
        for (int col = 2; col <= 7; ++col)
            if (ReleaseValue(m_Grid, row, col) < 0)
                return kyTableFailure{row, 1, kyFormat("Invalid flag setting for release %d.", id)};
        // Columns 6 and 7 are the ox releases of start and end; with both set the member could
        // turn freely about its own axis.
        if (ReleaseValue(m_Grid, row, 6) == 1 && ReleaseValue(m_Grid, row, 7) == 1)
            return kyTableFailure{row, 1, "Torsional (ox) releases cannot be set at both ends of a member."};
    }
    return std::nullopt;
}

void kyReleaseTable::Commit()
{
    const int n = CountDataRows(m_Grid, 1, 1);
    std::vector<kyRels> releases;
    for (int row = 1; row <= n; ++row) {
        kyRels r(Id(m_Grid, row));
        auto v = [&](int col) { return ReleaseValue(m_Grid, row, col); };
        // Characters go in the order ox, oy, oz after three zeros, the mirror of LoadRows: a lone
        // Start oz gives "000001". Validate has ruled out negative values, which would lengthen
        // the string beyond six characters.
        r.end1_Flag = kyFormat("000%d%d%d", v(6), v(4), v(2));
        r.end2_Flag = kyFormat("000%d%d%d", v(7), v(5), v(3));
        releases.push_back(r);
    }
    m_bRemoved = SortAndDeduplicate(releases);
    m_pDuplicateMessage = "Duplicate releases at the same locations are detected and removed.";
    *m_pReleases = std::move(releases);
}
