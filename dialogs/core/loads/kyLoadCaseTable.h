// The load-case table: number, label and type of every case, and what OK does to the loads and
// combinations that name the cases.
#pragma once

#include <vector>

#include "dialogs/core/kyTableBinding.h"
#include "tools/kyLoadRecords.h"

enum kyLoadCaseTableControl : int { kyIDC_LOADCASE_NOTE = 1066 };

// "Dead-D" .. "Rain-R", then "Other": the type column's items, in GetLoadCaseTypeIndex order.
kyChoiceList LoadCaseTypeChoices();

class kyLoadCaseTable : public kyTableBinding {
public:
    std::vector<kyLoadCase>* m_pLoadCases = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;

    // Row 1 (the first case) is never cut; the other rows keep track of the case they came from.
    void CutRows(kyDialogPort& port) override;
    bool NewRows(kyDialogPort& port) override;

    // After OK: for each case, the index of the old case its row showed (-1 for a new row).
    const std::vector<int>& RowOrigins() const { return m_Origins; }

private:
    std::vector<int> m_RowCase; // per grid row, the old case index or -1
    std::vector<int> m_Origins;
};

// The edit of the case table applied to the model: one kyCaseLoad per case, loads following the row they
// belonged to (a case found by its label when its row was new), the combination items of a renamed case
// renamed with it, and the current case kept within the cases. `origins` holds one old index (or -1) per
// new case; indexes outside the old cases count as -1.
void ApplyLoadCaseEdit(const std::vector<kyLoadCase>& oldCases, const std::vector<kyLoadCase>& newCases,
                       const std::vector<int>& origins, std::vector<kyCaseLoad>& caseLoads,
                       std::vector<kyLoadComb>& combs, int& currentCase);
