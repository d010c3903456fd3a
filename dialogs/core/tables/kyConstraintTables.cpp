/*
 * Binds three grids to model data: constraints between two node DOFs, diaphragms, and the nodes
 * flagged for drift. The first two rebuild their whole vector from the grid on Commit, while the
 * third keeps no records of its own and rewrites one bit in the tags of the nodes. In each table
 * Validate and Commit find the last data row in the same way, so what is stored is what was
 * checked. Node numbers are checked through one shared lookup whose exception becomes the refusal
 * text.
 */
#include "dialogs/core/tables/kyConstraintTables.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/checkMultiDofConstraints.h"
#include "tools/kvsText.h"

static const kyStringTableEntries s_Strings{
    {8155, "Multi-DOF Constraint Data"}, {8111, "Diaphragms"}, {8115, "Drift Nodes"}};

namespace {

// The lookup's own error text, empty when the node exists.
std::string NodeError(const std::vector<kyNd>* nodes, int number)
{
    // The lookup signals a miss by throwing, and catching it here lets Validate return the text as
    // an ordinary table failure. A null node list is searched as an empty one.
    try {
        kyNd found;
        FindRecordById(found, nodes ? *nodes : std::vector<kyNd>(), number, true);
    } catch (const kyException& e) {
        return e.what();
    }
    return std::string();
}

// The last row with text in any of the columns (the drop-down columns always hold a value, so they are not
// passed).
int LastRowOf(const kyGridModel& grid, std::initializer_list<int> cols)
{
    // Takes the largest count over the columns, so one filled cell is enough to keep a row. With
    // the last text of column 1 in row 3 and that of column 4 in row 5, the result is 5.
    int n = 0;
    for (int col : cols)
        n = std::max(n, CountDataRows(grid, col, col));
    return n;
}

// New rows open their drop-down columns on the first item, as the old rows do.
void FirstChoiceInNewRows(kyGridModel& grid, int firstNewRow)
{
    // Only empty cells are filled, so a value already present in a new row stays. Existing rows
    // before firstNewRow are not touched.
    for (int col = 1; col <= grid.Cols(); ++col)
        if (grid.Column(col).kind == kyCellKind::Combo)
            for (int row = firstNewRow; row <= grid.Rows(); ++row)
                if (grid.Text(row, col).empty())
                    grid.SetChoiceIndex(row, col, 0);
}

int Int(const kyGridModel& grid, int row, int col)
{
    return static_cast<int>(grid.IntValue(row, col));
}

const kyChoiceList& DofChoices()
{
    // The order is significant: the index is stored as the DOF, and Validate separates the first
    // three items from the last three by testing for an index below 3. The list is built on the
    // first call and then shared by both DOF columns.
    static const kyChoiceList dofs = MakeChoiceList("X\tY\tZ\tOX\tOY\tOZ");
    return dofs;
}

} // namespace

// Multi-DOF constraints.

kyTableDesc kyMultiDofConstraintTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 8155;
    d.caption = "Multi-DOF Constraint Data";
    d.columns = {
        IntColumn("Node-1", 12), ComboColumn("DOF-1", 12, DofChoices()), RealColumn("Constraint Factor-1", 15),
        IntColumn("Node-2", 12), ComboColumn("DOF-2", 12, DofChoices()), RealColumn("Constraint Factor-2", 15)};
    // A constraint's number is its row.
    d.entityWord = "Constraint";
    d.rowsByPosition = true;
    d.fillable = {1, 2, 3, 4, 5, 6};
    d.printTitle = "Multi-DOF Constraint Data";
    d.canCutRows = true;
    d.numberNewRows = false;
    d.listsAll = true;
    d.ignoreDeleteKey = true;
    d.texts = {{kyIDC_CONSTRAINT_NOTE, "Constraint equation:  factor1 * Q1 =  factor2 * Q2 where Q1 and Q2 are "
                                       "displacements in the DOFs at node 1 and 2."}};
    return d;
}

int kyMultiDofConstraintTable::RecordCount() const
{
    return m_pConstraints ? static_cast<int>(m_pConstraints->size()) : 0;
}

void kyMultiDofConstraintTable::LoadRows()
{
    if (!m_pConstraints)
        return;
    int row = 0;
    // The constraint's own number is not loaded, since the row takes its place.
    for (const kyMultiDofConstraint& c : *m_pConstraints) {
        ++row;
        m_Grid.SetInt(row, 1, c.node1);
        m_Grid.SetChoiceIndex(row, 2, c.dof1);
        m_Grid.SetNumber(row, 3, c.factor1);
        m_Grid.SetInt(row, 4, c.node2);
        m_Grid.SetChoiceIndex(row, 5, c.dof2);
        m_Grid.SetNumber(row, 6, c.factor2);
    }
}

bool kyMultiDofConstraintTable::NewRows(kyDialogPort& port)
{
    // Taken before the base call, which changes the row count. With 4 rows present the new ones
    // start at 5, and only those get default choices.
    const int first = m_Grid.Rows() + 1;
    if (!kyTableBinding::NewRows(port))
        return false;
    FirstChoiceInNewRows(m_Grid, first);
    return true;
}

int kyMultiDofConstraintTable::DataRows() const
{
    // Columns 2 and 5 are the drop-downs. Counting them would turn each untouched new row into a
    // constraint with node 0.
    return LastRowOf(m_Grid, {1, 3, 4, 6});
}

// Checks each row by itself first, then the set as a whole. The set check therefore sees only
// existing nodes, valid DOFs and non-zero factors.
std::optional<kyTableFailure> kyMultiDofConstraintTable::Validate()
{
    const int n = DataRows();
    for (int row = 1; row <= n; ++row) {
        const int node1 = Int(m_Grid, row, 1), node2 = Int(m_Grid, row, 4);
        // An empty node cell reads as node 0, an empty factor as 0: both are refused below.
        if (!NodeError(m_pNodes, node1).empty())
            return kyTableFailure{row, 1, kyFormat("Error finding node %d.", node1)};
        if (!NodeError(m_pNodes, node2).empty())
            return kyTableFailure{row, 4, kyFormat("Error finding node %d.", node2)};
        const int dof1 = m_Grid.ChoiceIndex(row, 2), dof2 = m_Grid.ChoiceIndex(row, 5);
        // Comes before the range tests, so two unset DOFs on one node, both negative, are reported
        // here as well.
        if (node1 == node2 && dof1 == dof2)
            return kyTableFailure{row, 2, "Invalid DOFs specified on the same node"};
        if (dof1 < 0)
            return kyTableFailure{row, 2, "Invalid DOF-1 specified"};
        if (dof2 < 0)
            return kyTableFailure{row, 5, "Invalid DOF-2 specified"};
        // Both DOFs must come from the same half of the list. Y with OY (1 and 4) gives true
        // against false and is refused, while X with Z (0 and 2) passes.
        if ((dof1 < 3) != (dof2 < 3))
            return kyTableFailure{row, 2, "Incompatible DOF-1 and DOF-2 for a constraint"};
        // Only exactly zero is refused; negative factors are allowed.
        if (m_Grid.RealValue(row, 3) == 0.0)
            return kyTableFailure{row, 3, "Constraint factors must be non-zero."};
        if (m_Grid.RealValue(row, 6) == 0.0)
            return kyTableFailure{row, 6, "Constraint factors must be non-zero."};
    }
    // Works on records built from the grid, not on *m_pConstraints, so the edited state is judged
    // while the stored constraints are still unchanged.
    const std::string refusal = checkMultiDofConstraints(Rows());
    if (refusal.empty())
        return std::nullopt;
    // The validator names the constraint by its number, which is its row.
    int row = 0;
    // A text starting with "Constraint 3" puts the failure on row 3. If no number can be read, or
    // it lies outside 1 to n, the last data row is used instead.
    if (std::sscanf(refusal.c_str(), "Constraint %d", &row) != 1 || row < 1 || row > n)
        row = n;
    return kyTableFailure{row, 1, refusal};
}

// Builds the records for both Validate and Commit, so the set that was checked and the set that is
// stored come from the same code. Each record is numbered by its row.
std::vector<kyMultiDofConstraint> kyMultiDofConstraintTable::Rows() const
{
    std::vector<kyMultiDofConstraint> rows;
    for (int row = 1; row <= DataRows(); ++row) {
        kyMultiDofConstraint c(row);
        c.node1 = Int(m_Grid, row, 1);
        c.dof1 = m_Grid.ChoiceIndex(row, 2);
        c.factor1 = m_Grid.RealValue(row, 3);
        c.node2 = Int(m_Grid, row, 4);
        c.dof2 = m_Grid.ChoiceIndex(row, 5);
        c.factor2 = m_Grid.RealValue(row, 6);
        rows.push_back(c);
    }
    return rows;
}

// Replaces the vector as a whole, which drops cut rows and renumbers those after them: with row 2
// of 4 cut, the former 3 and 4 become 2 and 3.
void kyMultiDofConstraintTable::Commit()
{
    *m_pConstraints = Rows();
}

// Diaphragms.

kyTableDesc kyDiaphragmTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 8111;
    d.caption = "Diaphragms";
    // The position in this list is stored as the type. Index 0, Generic, is the one that makes
    // Validate and Commit read all four node columns.
    d.columns = {ComboColumn("Type", 8, MakeChoiceList("Generic\tXZ Plane\tYZ Plane\tXY Plane")),
                 IntColumn("Node-1", 8), IntColumn("Node-2", 8), IntColumn("Node-3", 8), IntColumn("Node-4", 8)};
    d.entityWord = "Diaphragm";
    d.rowsByPosition = true;
    d.fillable = {1, 2, 3, 4, 5};
    d.printTitle = "Diaphragms";
    d.canCutRows = true;
    d.numberNewRows = false;
    d.listsAll = true;
    d.texts = {{kyIDC_DIAPHRAGM_NOTE, "For non-generic diaphragms, only Node-1 is needed."}};
    return d;
}

int kyDiaphragmTable::RecordCount() const
{
    return m_pDiaphragms ? static_cast<int>(m_pDiaphragms->size()) : 0;
}

void kyDiaphragmTable::LoadRows()
{
    if (!m_pDiaphragms)
        return;
    int row = 0;
    for (const kyDiaphragm& d : *m_pDiaphragms) {
        ++row;
        m_Grid.SetChoiceIndex(row, 1, d.type);
        m_Grid.SetInt(row, 2, d.node1);
        m_Grid.SetInt(row, 3, d.node2);
        m_Grid.SetInt(row, 4, d.node3);
        m_Grid.SetInt(row, 5, d.node4);
    }
}

bool kyDiaphragmTable::NewRows(kyDialogPort& port)
{
    // The old row count has to be read before the base class adds rows, as it marks where the
    // default Type must be filled in.
    const int first = m_Grid.Rows() + 1;
    if (!kyTableBinding::NewRows(port))
        return false;
    FirstChoiceInNewRows(m_Grid, first);
    return true;
}

int kyDiaphragmTable::DataRows() const
{
    // Type is left out because it holds a value even in an untouched row.
    return LastRowOf(m_Grid, {2, 3, 4, 5});
}

std::optional<kyTableFailure> kyDiaphragmTable::Validate()
{
    const int n = DataRows();
    for (int row = 1; row <= n; ++row) {
        // A plane diaphragm needs only node 1: whatever stands in the other columns is not read.
        const int last = m_Grid.ChoiceIndex(row, 1) <= 0 ? 5 : 2;
        // The first node that cannot be found ends the check. An empty node cell of a generic
        // diaphragm reads as node 0 and goes through the same lookup.
        for (int col = 2; col <= last; ++col) {
            const std::string error = NodeError(m_pNodes, Int(m_Grid, row, col));
            if (!error.empty())
                return kyTableFailure{row, 1, error};
        }
    }
    return std::nullopt;
}

void kyDiaphragmTable::Commit()
{
    const int n = DataRows();
    std::vector<kyDiaphragm> rows;
    for (int row = 1; row <= n; ++row) {
        kyDiaphragm d(-1);
        // A negative index, meaning no choice, is stored as Generic. Validate uses the same rule
        // through its `<= 0` test, so such a row has had all four nodes checked.
        d.type = std::max(0, m_Grid.ChoiceIndex(row, 1));
        d.status = 0;
        d.node1 = Int(m_Grid, row, 2);
        const bool generic = d.type == 0;
        // A plane diaphragm repeats node 1 in the other three fields, whatever their cells hold:
        // XZ Plane with node 7 is stored as 7, 7, 7, 7. This keeps unchecked numbers out of the
        // record.
        d.node2 = generic ? Int(m_Grid, row, 3) : d.node1;
        d.node3 = generic ? Int(m_Grid, row, 4) : d.node1;
        d.node4 = generic ? Int(m_Grid, row, 5) : d.node1;
        rows.push_back(d);
    }
    *m_pDiaphragms = std::move(rows);
}

// Drift nodes.

int kyDriftNodeTable::GetDriftNodeCount(int selectedOnly) const
{
    if (!m_pNodes)
        return 0;
    // Applies the same two tests as LoadRows, so the row count and the rows filled agree.
    return static_cast<int>(std::count_if(m_pNodes->begin(), m_pNodes->end(), [&](const kyNd& n) {
        return IsDriftNode(n) && (!selectedOnly || (n.status & 1));
    }));
}

kyTableDesc kyDriftNodeTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 8115;
    d.caption = "Drift Nodes";
    d.columns = {IntColumn("Node Id", 8)};
    d.entityWord = "Drift nodes";
    d.printTitle = "Drift Nodes";
    d.canCutRows = true;
    d.numberNewRows = false;
    return d;
}

int kyDriftNodeTable::RecordCount() const
{
    return GetDriftNodeCount(m_bShowSelectedOnly);
}

void kyDriftNodeTable::LoadRows()
{
    if (!m_pNodes)
        return;
    int row = 0;
    for (const kyNd& n : *m_pNodes)
        if (IsDriftNode(n) && (!m_bShowSelectedOnly || (n.status & 1)))
            m_Grid.SetInt(++row, 1, n.number);
}

std::optional<kyTableFailure> kyDriftNodeTable::Validate()
{
    const int n = CountDataRows(m_Grid, 1, 1);
    // Rows 1 and 3 filled with row 2 blank give n = 3, and the gap is refused here under its own
    // message before the blank could be looked up as node 0.
    if (auto f = FindEmptyCell(m_Grid, n, 1, 1, "Drift nodes"))
        return f;
    for (int row = 1; row <= n; ++row) {
        const int id = Int(m_Grid, row, 1);
        const std::string error = NodeError(m_pNodes, id);
        if (!error.empty())
            return kyTableFailure{row, 1, kyFormat("Invalid node id %d.\n%s", id, error.c_str())};
    }
    return std::nullopt;
}

// Clears the flag everywhere before setting it for the listed nodes; otherwise a node removed from
// the table would stay a drift node. Only the lowest tag bit changes, so a tag of 6 becomes 7 and
// back.
void kyDriftNodeTable::Commit()
{
    // Every node of the model loses the flag, also those the table did not show.
    for (kyNd& node : *m_pNodes)
        node.nodeTag &= ~1;
    const int n = CountDataRows(m_Grid, 1, 1);
    for (int row = 1; row <= n; ++row) {
        const int id = Int(m_Grid, row, 1);
        // The binary search needs the nodes in ascending order of number.
        const auto it = std::lower_bound(m_pNodes->begin(), m_pNodes->end(), id,
                                         [](const kyNd& node, int number) { return node.number < number; });
        // lower_bound gives the first number not below id, which need not be id itself: among 2, 5
        // and 9, a search for 6 stops at 9 and is skipped. A node listed twice just has the same
        // bit set again.
        if (it != m_pNodes->end() && it->number == id)
            it->nodeTag |= 1;
    }
}
