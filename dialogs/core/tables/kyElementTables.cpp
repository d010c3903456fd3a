/*
 * Shows members, four-node shells and bricks as grid rows and rebuilds the record vectors from the
 * edited rows. For each kind, Describe fixes the columns, LoadRows copies records into the grid,
 * Validate checks the rows against the node and property lists, and Commit turns the rows back
 * into records. Column numbers count from 1 and must agree across these methods. Commit reads the
 * cells without checking them again, so it relies on a Validate that passed. It leaves the records
 * in ascending number order, which its own search for old records needs next time.
 */
#include "dialogs/core/tables/kyElementTables.h"

#include <algorithm>

#include "dialogs/core/kvsStringTable.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsText.h"

// The ids and texts repeat the captionStringId and caption set in the three Describe methods, so a
// change to one belongs in both places.
static const kyStringTableEntries s_Strings{
    {1139, "Member Data"}, {1196, "4-Node Shell Data"}, {1144, "8-Node Brick Data"}};

namespace {

// Bit 0 of status marks a selected record. The LoadRows methods skip records by the same bit, so
// the count equals the number of rows they fill.
template <typename T> int CountShown(const std::vector<T>* records, bool selectedOnly)
{
    // A table without a record list counts as empty, in line with LoadRows, which returns early
    // then.
    if (!records)
        return 0;
    if (!selectedOnly)
        return static_cast<int>(records->size());
    return static_cast<int>(std::count_if(records->begin(), records->end(), [](const T& r) { return r.status & 1; }));
}

// A combo cell's index; an empty cell (a new row) reads as the first item.
int Index(const kyGridModel& grid, int row, int col)
{
    // Callers that need a property number add 1 to the result, so an empty material cell stands
    // for material 1.
    return std::max(0, grid.ChoiceIndex(row, col));
}

int Number(const kyGridModel& grid, int row, int col)
{
    return static_cast<int>(grid.IntValue(row, col));
}

// Called for its failure alone: the record found is thrown away, and a number without a record
// surfaces as the exception RowLookups catches. A null list is searched as an empty one.
template <typename T> void Lookup(const std::vector<T>* records, int number)
{
    T found;
    FindRecordById(found, records ? *records : std::vector<T>(), number, true);
}

// The row's lookups; a failure names the element and carries the lookup's text.
template <typename F>
std::optional<kyTableFailure> RowLookups(const kyGridModel& grid, int row, const char* word, F lookups)
{
    // The first lookup that throws ends the whole group, so the message concerns the first bad
    // number of the row. Exceptions of other types pass through to the caller.
    try {
        lookups();
    } catch (const kyException& e) {
        // The failure points at column 1, the element id, whichever cell held the bad number; the
        // lookup's own text tells which record was meant.
        return kyTableFailure{row, 1, kyFormat("Invalid input for %s %d.\n%s", word, Number(grid, row, 1), e.what())};
    }
    return std::nullopt;
}

// Takes the nodes by value, so sorting leaves the caller's list in its order. Sorting brings equal
// ids side by side: 4, 7, 4, 9 becomes 4, 4, 7, 9, and the neighbouring pair of 4s is found.
bool HasDuplicates(std::vector<int> nodes)
{
    std::sort(nodes.begin(), nodes.end());
    return std::adjacent_find(nodes.begin(), nodes.end()) != nodes.end();
}

// Binary search, so old must be in ascending number order. The result points into old and is valid
// as long as that vector lives unchanged; null means the row is a new element.
template <typename T> const T* FindOld(const std::vector<T>& old, int number)
{
    const auto it = std::lower_bound(old.begin(), old.end(), number, [](const T& r, int n) { return r.number < n; });
    return it != old.end() && it->number == number ? &*it : nullptr;
}

// Stable, so rows that carry the same number keep the order they had in the table.
template <typename T> void SortByNumber(std::vector<T>& records)
{
    std::stable_sort(records.begin(), records.end(), [](const T& a, const T& b) { return a.number < b.number; });
}

// The order and the words both matter: LoadRows picks item 1 for an inactive element, while Commit
// compares the cell's text with "Inactive".
kyChoiceList ActivationChoices()
{
    return MakeChoiceList("Active\tInactive");
}

// Bound in the same two ways as the activation list: item 1 in LoadRows, the word "Exclude" in
// Commit.
kyChoiceList SelfWeightChoices()
{
    return MakeChoiceList("Include\tExclude");
}

} // namespace

// Members.

kyTableDesc kyMemberTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1139;
    d.caption = "Member Data";
    // The position in this list is the column number used by LoadRows, Validate and Commit. A
    // column inserted in the middle shifts the numbers in all three and in fillable.
    d.columns = {IntColumn("Member Id", 8),
                 IntColumn("Node-1", 8),
                 IntColumn("Node-2", 8),
                 ComboColumn("Material", 16, RecordChoices(m_pMaterials)),
                 ComboColumn("Section", 16, RecordChoices(m_pSections)),
                 RealColumn("Local Angle (deg)", 10),
                 ComboColumn("Nonlinear", 16, MakeChoiceList("Linear\tTension only\tCompression Only")),
                 ComboColumn("Activation", 10, ActivationChoices()),
                 ComboColumn("Self Weight", 10, SelfWeightChoices()),
                 ComboColumn("Status", 10, StatusChoices())};
    // Column 1 is left out because it holds the member's own number, which has to differ from row
    // to row.
    d.fillable = {2, 3, 4, 5, 6, 7, 8, 9, 10};
    d.printTitle = "Member Table";
    d.entityWord = "Member";
    return d;
}

int kyMemberTable::RecordCount() const
{
    return CountShown(m_pMembers, m_bShowSelectedOnly != 0);
}

void kyMemberTable::LoadRows()
{
    if (!m_pMembers)
        return;
    int row = 0;
    for (const kyBm& m : *m_pMembers) {
        // This test has to stay the same as the one in CountShown, or RecordCount and the rows
        // filled here would disagree.
        if (m_bShowSelectedOnly && !(m.status & 1))
            continue;
        ++row;
        m_Grid.SetInt(row, 1, m.number);
        // The number of an existing member is locked because Commit uses it to find the old
        // record.
        m_Grid.SetLocked(row, 1, true);
        m_Grid.SetInt(row, 2, m.node1);
        m_Grid.SetInt(row, 3, m.node2);
        // Records number materials from 1 and the combo counts from 0, so material 3 is choice 2.
        // Commit adds the 1 back, and the section in the next column works the same way.
        m_Grid.SetChoiceIndex(row, 4, m.mat - 1);
        m_Grid.SetChoiceIndex(row, 5, m.sect - 1);
        // The record keeps radians and the grid shows degrees: 0.7854 appears as about 45.
        m_Grid.SetNumber(row, 6, m.angle * kDegreesPerRadian);
        m_Grid.SetChoiceIndex(row, 7, m.nonlinear);
        m_Grid.SetChoiceIndex(row, 8, m.inactive ? 1 : 0);
        m_Grid.SetChoiceIndex(row, 9, m.selfWeightExcluded ? 1 : 0);
        m_Grid.SetChoiceIndex(row, 10, StatusIndex(m.status));
    }
}

std::optional<kyTableFailure> kyMemberTable::Validate()
{
    // Rows are counted by the node columns 2 to 3. Commit counts with the same range, so the rows
    // checked here are the rows it stores.
    const int n = CountDataRows(m_Grid, 2, 3);
    if (auto f = FindEmptyCell(m_Grid, n, 2, 3, "Member"))
        return f;
    if (auto f = FindExistingRowsFailure(m_Grid, n, m_nOldRowCount, "Invalid input for existing members (%s - %s).",
                                         "members"))
        return f;
    for (int row = 1; row <= n; ++row) {
        const int n1 = Number(m_Grid, row, 2), n2 = Number(m_Grid, row, 3);
        // The lambda runs at once inside RowLookups, so capturing the loop's variables by
        // reference is enough. The combos are looked up as index plus 1, the number Commit will
        // store.
        if (auto f = RowLookups(m_Grid, row, "member", [&] {
                Lookup(m_pNodes, n1);
                Lookup(m_pNodes, n2);
                Lookup(m_pMaterials, Index(m_Grid, row, 4) + 1);
                Lookup(m_pSections, Index(m_Grid, row, 5) + 1);
            }))
            return f;
        // Tested after the lookups, so a node that does not exist is reported before a repeated
        // one.
        if (n1 == n2)
            return kyTableFailure{row, 1, kyFormat("Member %d has duplicate nodal IDs.", Number(m_Grid, row, 1))};
    }
    return std::nullopt;
}

// Builds a new vector from the rows and then replaces the old one, so a member without a row is
// not carried over. m_pMembers must be set.
void kyMemberTable::Commit()
{
    const int n = CountDataRows(m_Grid, 2, 3);
    const std::vector<kyBm> old = *m_pMembers;
    std::vector<kyBm> members;
    for (int row = 1; row <= n; ++row) {
        const int number = Number(m_Grid, row, 1);
        // Fields without a column (cracking, design criteria, concrete class) survive an edit of the row.
        const kyBm* previous = FindOld(old, number);
        // Starts from the old record where there is one; a number not found in old starts from a
        // freshly constructed member.
        kyBm m = previous ? *previous : kyBm(number);
        m.node1 = Number(m_Grid, row, 2);
        m.node2 = Number(m_Grid, row, 3);
        m.mat = Index(m_Grid, row, 4) + 1;
        m.sect = Index(m_Grid, row, 5) + 1;
        // Turns the degrees of the cell back into radians, the reverse of LoadRows: 90 becomes
        // about 1.5708.
        m.angle = m_Grid.RealValue(row, 6) / kDegreesPerRadian;
        m.nonlinear = Index(m_Grid, row, 7);
        // Any text other than "Inactive", an empty cell included, makes the member active. Self
        // weight below follows the same pattern and is included by default.
        m.inactive = m_Grid.Text(row, 8) == "Inactive" ? 1 : 0;
        m.selfWeightExcluded = m_Grid.Text(row, 9) == "Exclude" ? 1 : 0;
        m.status = StatusFromText(m_Grid.Text(row, 10));
        members.push_back(m);
    }
    // New rows may be typed in any number order. Sorting restores the ascending order that the
    // next FindOld, and other binary searches by number, depend on.
    SortByNumber(members);
    *m_pMembers = std::move(members);
}

// Four-node shells.

kyTableDesc kyShellTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1196;
    d.caption = "4-Node Shell Data";
    // Four node columns put the properties two places further right than in the member table:
    // material is column 6 and status column 11.
    d.columns = {IntColumn("Shell4 Id", 8),
                 IntColumn("Node-1", 8),
                 IntColumn("Node-2", 8),
                 IntColumn("Node-3", 8),
                 IntColumn("Node-4", 8),
                 ComboColumn("Material", 16, RecordChoices(m_pMaterials)),
                 ComboColumn("Thick", 16, RecordChoices(m_pThicknesses)),
                 RealColumn("Local Angle (deg)", 10),
                 ComboColumn("Activation", 10, ActivationChoices()),
                 ComboColumn("Self Weight", 10, SelfWeightChoices()),
                 ComboColumn("Status", 10, StatusChoices())};
    d.fillable = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    d.printTitle = "Shell Table";
    d.entityWord = "shell4";
    return d;
}

int kyShellTable::RecordCount() const
{
    return CountShown(m_pShells, m_bShowSelectedOnly != 0);
}

void kyShellTable::LoadRows()
{
    if (!m_pShells)
        return;
    int row = 0;
    for (const kyShell4& s : *m_pShells) {
        if (m_bShowSelectedOnly && !(s.status & 1))
            continue;
        ++row;
        m_Grid.SetInt(row, 1, s.number);
        m_Grid.SetLocked(row, 1, true);
        // The array order is the corner order, node1 in column 2 up to node4 in column 5. Commit
        // reads the columns back in that order.
        const int nodes[4] = {s.node1, s.node2, s.node3, s.node4};
        for (int k = 0; k < 4; ++k)
            m_Grid.SetInt(row, 2 + k, nodes[k]);
        m_Grid.SetChoiceIndex(row, 6, s.mat - 1);
        m_Grid.SetChoiceIndex(row, 7, s.thickness - 1);
        m_Grid.SetNumber(row, 8, s.angle * kDegreesPerRadian);
        m_Grid.SetChoiceIndex(row, 9, s.inactive ? 1 : 0);
        m_Grid.SetChoiceIndex(row, 10, s.selfWeightExcluded ? 1 : 0);
        m_Grid.SetChoiceIndex(row, 11, StatusIndex(s.status));
    }
}

std::optional<kyTableFailure> kyShellTable::Validate()
{
    const int n = CountDataRows(m_Grid, 2, 5);
    if (auto f = FindEmptyCell(m_Grid, n, 2, 5, "shell4"))
        return f;
    if (auto f = FindExistingRowsFailure(m_Grid, n, m_nOldRowCount, "Invalid input for existing shell4s (%s - %s).",
                                         "shell4s"))
        return f;
    for (int row = 1; row <= n; ++row) {
        // Collected once per row because the ids serve twice, for the lookups and for the
        // duplicate test.
        std::vector<int> nodes;
        for (int col = 2; col <= 5; ++col)
            nodes.push_back(Number(m_Grid, row, col));
        if (auto f = RowLookups(m_Grid, row, "shell4", [&] {
                for (int nd : nodes)
                    Lookup(m_pNodes, nd);
                Lookup(m_pMaterials, Index(m_Grid, row, 6) + 1);
                Lookup(m_pThicknesses, Index(m_Grid, row, 7) + 1);
            }))
            return f;
        // Any two equal corners refuse the shell, so a triangle cannot be entered by repeating a
        // node.
        if (HasDuplicates(nodes))
            return kyTableFailure{row, 1, kyFormat("shell4 %d has duplicate nodal IDs.", Number(m_Grid, row, 1))};
    }
    return std::nullopt;
}

void kyShellTable::Commit()
{
    const int n = CountDataRows(m_Grid, 2, 5);
    const std::vector<kyShell4> old = *m_pShells;
    std::vector<kyShell4> shells;
    for (int row = 1; row <= n; ++row) {
        const int number = Number(m_Grid, row, 1);
        // The cracking factor and concrete design settings have no column; an existing shell keeps them.
        const kyShell4* previous = FindOld(old, number);
        // Works as for members: the row's columns overwrite a copy of the old shell, and other
        // fields stay as they were.
        kyShell4 s = previous ? *previous : kyShell4(number);
        s.node1 = Number(m_Grid, row, 2);
        s.node2 = Number(m_Grid, row, 3);
        s.node3 = Number(m_Grid, row, 4);
        s.node4 = Number(m_Grid, row, 5);
        s.mat = Index(m_Grid, row, 6) + 1;
        s.thickness = Index(m_Grid, row, 7) + 1;
        s.angle = m_Grid.RealValue(row, 8) / kDegreesPerRadian;
        s.inactive = m_Grid.Text(row, 9) == "Inactive" ? 1 : 0;
        s.selfWeightExcluded = m_Grid.Text(row, 10) == "Exclude" ? 1 : 0;
        s.status = StatusFromText(m_Grid.Text(row, 11));
        shells.push_back(s);
    }
    SortByNumber(shells);
    *m_pShells = std::move(shells);
}

// Bricks.

kyTableDesc kyBrickTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1144;
    d.caption = "8-Node Brick Data";
    // The id takes column 1 and the loop adds the nodes as columns 2 to 9, which leaves 10 to 13
    // for material, activation, self weight and status.
    d.columns.push_back(IntColumn("Brick Id", 6));
    for (int k = 1; k <= 8; ++k)
        d.columns.push_back(IntColumn(kyFormat("Node-%d", k), 6));
    d.columns.push_back(ComboColumn("Material", 16, RecordChoices(m_pMaterials)));
    d.columns.push_back(ComboColumn("Activation", 8, ActivationChoices()));
    d.columns.push_back(ComboColumn("Self Weight", 8, SelfWeightChoices()));
    d.columns.push_back(ComboColumn("Status", 8, StatusChoices()));
    for (int col = 2; col <= 13; ++col)
        d.fillable.insert(col);
    d.printTitle = "Brick Table";
    d.entityWord = "Brick";
    return d;
}

int kyBrickTable::RecordCount() const
{
    return CountShown(m_pBricks, m_bShowSelectedOnly != 0);
}

void kyBrickTable::LoadRows()
{
    if (!m_pBricks)
        return;
    int row = 0;
    for (const kyBrick& b : *m_pBricks) {
        if (m_bShowSelectedOnly && !(b.status & 1))
            continue;
        ++row;
        m_Grid.SetInt(row, 1, b.number);
        m_Grid.SetLocked(row, 1, true);
        // Lists the nodes in record order so that entry k lands in column 2 + k; node8, the last,
        // is in column 9. The pointer array in Commit mirrors this.
        const int nodes[8] = {b.node1, b.node2, b.node3, b.node4, b.node5, b.node6, b.node7, b.node8};
        for (int k = 0; k < 8; ++k)
            m_Grid.SetInt(row, 2 + k, nodes[k]);
        m_Grid.SetChoiceIndex(row, 10, b.mat - 1);
        m_Grid.SetChoiceIndex(row, 11, b.inactive ? 1 : 0);
        m_Grid.SetChoiceIndex(row, 12, b.selfWeightExcluded ? 1 : 0);
        m_Grid.SetChoiceIndex(row, 13, StatusIndex(b.status));
    }
}

std::optional<kyTableFailure> kyBrickTable::Validate()
{
    const int n = CountDataRows(m_Grid, 2, 9);
    if (auto f = FindEmptyCell(m_Grid, n, 2, 9, "Brick"))
        return f;
    if (auto f = FindExistingRowsFailure(m_Grid, n, m_nOldRowCount, "Invalid input for existing bricks (%s - %s).",
                                         "bricks"))
        return f;
    for (int row = 1; row <= n; ++row) {
        std::vector<int> nodes;
        for (int col = 2; col <= 9; ++col)
            nodes.push_back(Number(m_Grid, row, col));
        if (auto f = RowLookups(m_Grid, row, "brick", [&] {
                for (int nd : nodes)
                    Lookup(m_pNodes, nd);
                Lookup(m_pMaterials, Index(m_Grid, row, 10) + 1);
            }))
            return f;
        // All eight ids must differ; one repeated pair is enough to refuse the row.
        if (HasDuplicates(nodes))
            return kyTableFailure{row, 1, kyFormat("brick %d has duplicate nodal IDs.", Number(m_Grid, row, 1))};
    }
    return std::nullopt;
}

void kyBrickTable::Commit()
{
    const int n = CountDataRows(m_Grid, 2, 9);
    std::vector<kyBrick> bricks;
    for (int row = 1; row <= n; ++row) {
        // Each brick is made afresh from its row, without a search for the old record, so it holds
        // what the constructor and the columns give it.
        kyBrick b(Number(m_Grid, row, 1));
        // Pointers to the eight node fields let the loop write them by position, column 2 into
        // node1 and so on.
        int* nodes[8] = {&b.node1, &b.node2, &b.node3, &b.node4, &b.node5, &b.node6, &b.node7, &b.node8};
        for (int k = 0; k < 8; ++k)
            *nodes[k] = Number(m_Grid, row, 2 + k);
        b.mat = Index(m_Grid, row, 10) + 1;
        b.inactive = m_Grid.Text(row, 11) == "Inactive" ? 1 : 0;
        b.selfWeightExcluded = m_Grid.Text(row, 12) == "Exclude" ? 1 : 0;
        b.status = StatusFromText(m_Grid.Text(row, 13));
        bricks.push_back(b);
    }
    SortByNumber(bricks);
    *m_pBricks = std::move(bricks);
}
