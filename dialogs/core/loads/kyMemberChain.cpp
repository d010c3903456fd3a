/*
 * Reads the member ids typed into a generator's grid and supplies the table parts that the load
 * generators share. LoadRows offers the selected members as the first rows, ChainDesc describes
 * the grid and the case list, and ReadMemberChain turns the rows into a checked list of ids in the
 * order typed.
 */
#include "dialogs/core/loads/kyMemberChain.h"

#include <algorithm>

#include "dialogs/core/forms/kyEditForms.h"
#include "dialogs/core/kvsGridRoutines.h"
#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsText.h"

std::optional<std::vector<int>> ReadMemberChain(kyGridModel& grid, kyDialogPort& port, const std::vector<kyBm>& members,
                                                const std::string& entityWord, const std::string& question)
{
    const int n = CountDataRows(grid, 1, 1);
    if (!CheckEmptyCells(grid, port, n, 1, 1, entityWord))
        return std::nullopt;
    const auto exists = [&](int id) {
        // The binary search needs `members` sorted by ascending number. The probe is built from
        // the id alone, which is enough because the comparison looks at nothing else.
        return std::binary_search(members.begin(), members.end(), kyBm(id),
                                  [](const kyBm& a, const kyBm& b) { return a.number < b.number; });
    };
    for (int row = 1; row <= n; ++row) {
        const int id = static_cast<int>(grid.IntValue(row, 1));
        if (!exists(id)) {
            ShowTableFailure(grid, port, {row, 1, kyFormat("Member id %d not found", id)});
            return std::nullopt;
        }
    }
    // Runs after the existence check of all rows, so an unknown id is reported before a duplicate.
    // For 4, 7, 4 the failure is placed on row 3, the second occurrence.
    std::vector<int> chain;
    for (int row = 1; row <= n; ++row) {
        const int id = static_cast<int>(grid.IntValue(row, 1));
        if (std::find(chain.begin(), chain.end(), id) != chain.end()) {
            ShowTableFailure(grid, port, {row, 1, kyFormat("Duplicate member id %d found", id)});
            return std::nullopt;
        }
        chain.push_back(id);
    }
    // The question is asked only when the chain is not connected; answering Yes accepts it as
    // typed.
    if (!AreMembersConnectedInSequence(members, chain) && !port.AskYesNo(question))
        return std::nullopt;
    return chain;
}

bool StartsWithNoCase(const std::string& label, const std::string& prefix)
{
    return label.size() >= prefix.size() && EqualNoCase(std::string_view(label).substr(0, prefix.size()), prefix);
}

// Tests the same status bit as LoadRows, and the two must stay alike for the count to match the
// rows filled.
int kyMemberChainTable::RecordCount() const
{
    if (!m_pMembers)
        return 0;
    return static_cast<int>(
        std::count_if(m_pMembers->begin(), m_pMembers->end(), [](const kyBm& m) { return (m.status & 1) != 0; }));
}

void kyMemberChainTable::LoadRows()
{
    int row = 0;
    if (m_pMembers)
        for (const kyBm& m : *m_pMembers)
            if (m.status & 1)
                m_Grid.SetInt(++row, 1, m.number);
}

kyTableDesc kyMemberChainTable::ChainDesc(const std::string& caption, const std::string& entityWord,
                                          const std::string& printTitle, const std::string& caseLabel) const
{
    kyTableDesc d;
    d.caption = caption;
    d.columns = {IntColumn("Member Id", 12)};
    d.entityWord = entityWord;
    d.printTitle = printTitle;
    d.canCutRows = true;
    d.numberNewRows = false;
    kyTableChoice choice;
    choice.controlId = 3069;
    choice.labelId = 1065;
    choice.label = caseLabel;
    if (m_pLoadCases)
        for (std::size_t i = 0; i < m_pLoadCases->size(); ++i)
            choice.items.push_back(kyFormat("%d: %s", static_cast<int>(i) + 1, (*m_pLoadCases)[i].label.c_str()));
    // The list shows cases from 1, while m_nLoadCase is an index from 0. The description holds a
    // pointer to the member itself, hence the cast in this const method and the need for the table
    // to outlive the description.
    choice.selected = const_cast<int*>(&m_nLoadCase);
    choice.button.controlId = 0;
    d.choices = {choice};
    return d;
}
