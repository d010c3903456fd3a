/*
 * Shows nodes in a grid and writes them back as a new vector sorted by number. LoadRows fills the
 * rows, the round-off button changes grid cells alone, and Commit turns the rows into records
 * after Validate has accepted them. The order by number is both relied on and restored by Commit,
 * which finds old nodes by binary search.
 */
#include "dialogs/core/tables/kyNodeTable.h"

#include <algorithm>

#include "dialogs/core/kvsStringTable.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

static const kyStringTableEntries s_Strings{{1170, "Node Data"}};

kyTableDesc kyNodeTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1170;
    d.caption = "Node Data";
    d.columns = {IntColumn("Node Id", 1), RealColumn(UnitHeader("X", m_pUnit, UC_LENGTH), 1),
                 RealColumn(UnitHeader("Y", m_pUnit, UC_LENGTH), 1), RealColumn(UnitHeader("Z", m_pUnit, UC_LENGTH), 1),
                 ComboColumn("Status", 1, StatusChoices())};
    d.entityWord = "Node";
    d.fillable = {2, 3, 4, 5};
    d.printTitle = "Node Table";
    // The tolerance is formatted when the table is described; the default shows as "Epsilon =
    // 1e-10".
    d.texts = {{kyIDC_EPSILON_TEXT, kyFormat("Epsilon = %g", m_dEpsilon)}};
    auto* self = const_cast<kyNodeTable*>(this);
    d.buttons = {{kyIDC_ROUND_OFF, "Round-off Coordinates", [self](kyDialogPort&) { self->RoundOffCoordinates(); }}};
    return d;
}

int kyNodeTable::RecordCount() const
{
    if (!m_pNodes)
        return 0;
    if (!m_bShowSelectedOnly)
        return static_cast<int>(m_pNodes->size());
    // Bit 0 of the status marks a selected node. LoadRows skips nodes by the same test, and the
    // two must agree or the row count would not fit the rows filled.
    return static_cast<int>(
        std::count_if(m_pNodes->begin(), m_pNodes->end(), [](const kyNd& n) { return n.status & 1; }));
}

void kyNodeTable::LoadRows()
{
    if (!m_pNodes)
        return;
    int row = 0;
    for (const kyNd& n : *m_pNodes) {
        if (m_bShowSelectedOnly && !(n.status & 1))
            continue;
        ++row;
        m_Grid.SetInt(row, 1, n.number);
        m_Grid.SetLocked(row, 1, true);
        m_Grid.SetNumber(row, 2, n.x);
        m_Grid.SetNumber(row, 3, n.y);
        m_Grid.SetNumber(row, 4, n.z);
        m_Grid.SetChoiceIndex(row, 5, StatusIndex(n.status));
    }
}

std::optional<kyTableFailure> kyNodeTable::Validate()
{
    // The coordinates in columns 2 to 4 decide which rows hold data and must all be filled; a
    // status alone does not make a row count.
    const int n = CountDataRows(m_Grid, 2, 4);
    if (auto f = FindEmptyCell(m_Grid, n, 2, 4, "Node"))
        return f;
    return FindExistingRowsFailure(m_Grid, n, m_nOldRowCount, "Invalid input for existing nodes (%s - %s).", "nodes");
}

void kyNodeTable::Commit()
{
    const int n = CountDataRows(m_Grid, 2, 4);
    const std::vector<kyNd> old = *m_pNodes;
    std::vector<kyNd> nodes;
    nodes.reserve(n);
    for (int row = 1; row <= n; ++row) {
        kyNd nd(static_cast<int>(m_Grid.IntValue(row, 1)));
        // The story-drift flag has no column here; an existing node keeps it.
        const auto it = std::lower_bound(old.begin(), old.end(), nd.number,
                                         [](const kyNd& r, int number) { return r.number < number; });
        if (it != old.end() && it->number == nd.number)
            nd.nodeTag = it->nodeTag;
        nd.x = m_Grid.RealValue(row, 2);
        nd.y = m_Grid.RealValue(row, 3);
        nd.z = m_Grid.RealValue(row, 4);
        nd.status = StatusFromText(m_Grid.Text(row, 5));
        nodes.push_back(nd);
    }
    // Rows may stand in any order in the grid, so the order is restored here for the next binary
    // search. Being stable, the sort leaves rows with equal numbers in grid order.
    std::stable_sort(nodes.begin(), nodes.end(), [](const kyNd& a, const kyNd& b) { return a.number < b.number; });
    *m_pNodes = std::move(nodes);
}

void kyNodeTable::RoundOffCoordinates()
{
    const int n = CountDataRows(m_Grid, 2, 4);
    kyGridFreeze freeze(m_Grid);
    for (int row = 1; row <= n; ++row)
        for (int col = 2; col <= 4; ++col) {
            // An empty cell stays empty rather than becoming a typed 0.
            if (m_Grid.Text(row, col).empty())
                continue;
            m_Grid.SetNumber(row, col, round_off(m_Grid.RealValue(row, col), m_dEpsilon));
        }
}
