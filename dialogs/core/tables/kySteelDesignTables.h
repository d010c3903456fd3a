// The steel design tables: the model's steel design criteria, one record per row and numbered by its row, and
// the steel member input, the criteria and design exclusion of every member.
#pragma once

#include <optional>
#include <vector>

#include "dialogs/core/kyTableBinding.h"
#include "tools/kyCriteriaRecords.h"
#include "tools/kyElementRecords.h"

enum kySteelTableControl : int {
    kyIDC_STEEL_ASSIGN = 8018,
    kyIDC_STEEL_NOTE_LU = 1009,
    kyIDC_STEEL_NOTE_LB = 1010,
    kyIDC_STEEL_CRITERIA_LIST = 1004,
    kyIDC_STEEL_CRITERIA_LABEL = 1003,
    kyIDC_STEEL_APPLY_CRITERIA = 8088,
};

class kySteelCriteriaTable : public kyTableBinding {
public:
    std::vector<kySteelCrit>* m_pCriteria = nullptr;
    // In: the 1-based row made active. Out: the row active at Apply, -1 when the assignment was asked for a
    // row that holds no criteria.
    int m_nActiveCriteria = 0;
    int m_bAssignToSelected = 0;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    void Opened(kyDialogPort& port) override;
    void RowsAdded(int first) override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
    void Committed(kyDialogPort& port) override;

    // The rows that become records: the last row with a label or a number (the prefix and the lists do not
    // count).
    int DataRows() const;

private:
    bool m_bInvalidActive = false;
};

class kySteelMemberTable : public kyTableBinding {
public:
    const std::vector<kySteelCrit>* m_pCriteria = nullptr;
    std::vector<kyBm>* m_pMembers = nullptr;
    // The entry of the criteria list above the grid, -1 when none.
    int m_nListCriteria = 0;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    void Opened(kyDialogPort& port) override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;

    // Apply to Selected Rows: the listed criteria's number into the selected cells of the criteria column.
    void ApplyCriteria(kyDialogPort& port);
};
