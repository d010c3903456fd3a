/*
 * Shows nodal masses in two grids: an editable table of additional masses and a locked table of
 * calculated ones. Both fill their rows from a vector of mass records, skip masses on unselected
 * nodes when only the selection is shown, and colour rows whose node does not exist. The editable
 * table reads the grid back in two steps: Validate checks the rows, then Commit rebuilds the whole
 * vector from them without checking again, so Validate has to pass first. Node lookups are binary
 * searches, so the node list must be sorted by ascending number.
 */
#include "dialogs/core/tables/kyMassTables.h"

#include <algorithm>

#include "dialogs/core/forms/kyLoadEntryForms.h"
#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kyLoadTables.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

static const kyStringTableEntries s_Strings{
    {1169, "Additional Nodal Mass Data"}, {1152, "Calculated Masses"}, {1153, "Convert to Additional Masses"}};

namespace {

// Answers two questions: whether the node exists, and with wantSelected also whether bit 0 of its
// status is set. A null list counts as having no nodes.
bool NodeState(const std::vector<kyNd>* nodes, int number, bool wantSelected)
{
    if (!nodes)
        return false;
    const auto it =
        std::lower_bound(nodes->begin(), nodes->end(), number, [](const kyNd& n, int k) { return n.number < k; });
    return it != nodes->end() && it->number == number && (!wantSelected || (it->status & 1));
}

void MarkRow(kyGridModel& grid, int row)
{
    for (int col = 1; col <= grid.Cols(); ++col)
        grid.SetColors(row, col, kMissingEntityRow, kNoColor);
}

} // namespace

// Mass is force divided by acceleration, so labels "lb" and "in" give "lb-sec^2/in".
std::string MassUnit(const kyUnit* unit)
{
    return kyFormat("%s-sec^2/%s", UnitLabel(unit, UC_FORCE).c_str(), UnitLabel(unit, UC_LENGTH).c_str());
}

// Mass times length squared leaves one length in the numerator: "lb-sec^2-in" for the same labels.
std::string MassMomentUnit(const kyUnit* unit)
{
    return kyFormat("%s-sec^2-%s", UnitLabel(unit, UC_FORCE).c_str(), UnitLabel(unit, UC_LENGTH).c_str());
}

// Additional masses.

kyTableDesc kyNodalMassTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1169;
    d.caption = "Additional Nodal Mass Data";
    // The position in the choice list is the number stored as the direction, X = 0 to OZ = 5, so
    // reordering the list would change the meaning of existing records.
    d.columns = {IntColumn("Node Id", 12), ComboColumn("Global Direction", 12, MakeChoiceList("X\tY\tZ\tOX\tOY\tOZ")),
                 RealColumn(kyFormat("Value [mass: %s; mass moment of inertia: %s]", MassUnit(m_pUnit).c_str(),
                                     MassMomentUnit(m_pUnit).c_str()),
                            15)};
    d.fillable = {1, 2, 3};
    d.printTitle = "Nodal Mass Table";
    d.entityWord = "nodal mass on Node";
    d.canCutRows = true;
    d.numberNewRows = false;
    d.ignoreDeleteKey = true;
    return d;
}

// A mass on a missing node fails the selection test too, so marked rows appear only in the full
// list.
bool kyNodalMassTable::Listed(const kyNdLoad& mass) const
{
    return !m_bShowSelectedOnly || NodeState(m_pNodes, mass.number, true);
}

// Must count with the same filter that LoadRows uses, as that fills rows 1 to this count.
int kyNodalMassTable::RecordCount() const
{
    if (!m_pMasses)
        return 0;
    return static_cast<int>(
        std::count_if(m_pMasses->begin(), m_pMasses->end(), [this](const kyNdLoad& m) { return Listed(m); }));
}

void kyNodalMassTable::LoadRows()
{
    if (!m_pMasses)
        return;
    int row = 0;
    for (const kyNdLoad& m : *m_pMasses) {
        if (!Listed(m))
            continue;
        ++row;
        m_Grid.SetInt(row, 1, m.number);
        m_Grid.SetChoiceIndex(row, 2, m.direction);
        m_Grid.SetNumber(row, 3, m.value);
        if (!NodeState(m_pNodes, m.number, false))
            MarkRow(m_Grid, row);
    }
}

void kyNodalMassTable::RowsAdded(int first)
{
    for (int row = first; row <= m_Grid.Rows(); ++row)
        m_Grid.SetChoiceIndex(row, 2, 0);
}

// Takes the longer of the node and value columns, so a row with only one of them filled still
// reaches the empty-cell check. The direction column is left out because RowsAdded presets it even
// in untouched rows.
int kyNodalMassTable::DataRows() const
{
    return std::min(std::max(CountDataRows(m_Grid, 1, 1), CountDataRows(m_Grid, 3, 3)), m_Grid.Rows());
}

std::optional<kyTableFailure> kyNodalMassTable::Validate()
{
    // A filtered grid holds only part of the masses and is never stored, so there is nothing to
    // check.
    if (m_bShowSelectedOnly)
        return std::nullopt;
    const int n = DataRows();
    // Empty cells are looked for in all rows before any value is judged. The failure points to
    // column 1, while the message names the header of the empty column.
    for (int row = 1; row <= n; ++row)
        for (int col = 1; col <= 3; ++col)
            if (m_Grid.Text(row, col).empty())
                return kyTableFailure{row, 1,
                                      kyFormat("Invalid empty input for %s on %s %d, %s", "nodal mass", "Node",
                                               static_cast<int>(m_Grid.IntValue(row, 1)), m_Grid.Text(0, col).c_str())};
    for (int row = 1; row <= n; ++row) {
        const int node = static_cast<int>(m_Grid.IntValue(row, 1));
        if (!NodeState(m_pNodes, node, false))
            return kyTableFailure{row, 1, kyFormat("Error finding node %d.", node)};
        if (m_Grid.ChoiceIndex(row, 2) < 0)
            return kyTableFailure{row, 1, kyFormat("Invalid mass direction specified at node %d.", node)};
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // values.
        if (!(m_Grid.RealValue(row, 3) > 0.0))
            return kyTableFailure{row, 1,
                                  kyFormat("Mass or mass moment of inertia must be greater than 0 at node %d.", node)};
    }
    return std::nullopt;
}

void kyNodalMassTable::Commit()
{
    // Storing a filtered grid would drop every mass that was not listed.
    if (m_bShowSelectedOnly || !m_pMasses)
        return;
    const int n = DataRows();
    std::vector<kyNdLoad> masses;
    for (int row = 1; row <= n; ++row) {
        kyNdLoad m(static_cast<int>(m_Grid.IntValue(row, 1)));
        m.direction = m_Grid.ChoiceIndex(row, 2);
        m.value = m_Grid.RealValue(row, 3);
        masses.push_back(m);
    }
    // Stable, so masses on one node keep their row order: nodes 5 (X), 2 (Z), 5 (Y) become 2 (Z),
    // 5 (X), 5 (Y). Repeated nodes are not merged.
    std::stable_sort(masses.begin(), masses.end(),
                     [](const kyNdLoad& a, const kyNdLoad& b) { return a.number < b.number; });
    *m_pMasses = std::move(masses);
}

// Calculated masses.

kyTableDesc kyCombMassTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1152;
    d.caption = "Calculated Masses";
    d.columns = {IntColumn("Node Id", 10), ComboColumn("Global Direction", 10, MakeChoiceList("X\tY\tZ")),
                 RealColumn(kyFormat("Value [mass: %s]", MassUnit(m_pUnit).c_str()), 15)};
    d.entityWord = "mass on Node";
    d.printTitle = "Comb Data Table";
    d.canAddRows = false;
    d.ownLocking = true;
    return d;
}

bool kyCombMassTable::Listed(const kyNdLoad& mass) const
{
    return !m_bShowSelectedOnly || NodeState(m_pNodes, mass.number, true);
}

int kyCombMassTable::RecordCount() const
{
    if (!m_pMasses)
        return 0;
    return static_cast<int>(
        std::count_if(m_pMasses->begin(), m_pMasses->end(), [this](const kyNdLoad& m) { return Listed(m); }));
}

void kyCombMassTable::LoadRows()
{
    // Set before the null check, so the grid is locked even when there are no masses to list.
    m_Grid.SetLockAll(true);
    if (!m_pMasses)
        return;
    int row = 0;
    for (const kyNdLoad& m : *m_pMasses) {
        if (!Listed(m))
            continue;
        ++row;
        m_Grid.SetInt(row, 1, m.number);
        m_Grid.SetChoiceIndex(row, 2, m.direction);
        m_Grid.SetNumber(row, 3, m.value);
        if (!NodeState(m_pNodes, m.number, false))
            MarkRow(m_Grid, row);
    }
}

// Turns OK into the conversion button and Cancel into Close. The combination name is appended to
// the current caption, so a second call would append it twice.
void kyCombMassTable::Opened(kyDialogPort& port)
{
    port.SetCaption(kyFormat("%s [Load Comb: %s]", port.Caption().c_str(), m_strCombination.c_str()));
    LockGridDialog(port, m_bShowSelectedOnly != 0, false);
    LoadDlgItemText(port, kyIDC_OK, 1153);
    port.SetItemText(kyIDC_CANCEL, "Close");
    if (m_bModelLocked)
        port.EnableItem(kyIDC_OK, false);
}
