// The concrete design input of every member (class, criteria, cracking, exclusion) and of every shell
// (criteria, cracking, exclusion), edited in place. Rows are the elements in vector order; none is added or
// removed. A list of criteria above the grid gives the selected rows one criteria at a time.
#pragma once

#include <vector>

#include "dialogs/core/kyTableBinding.h"
#include "tools/kyCriteriaRecords.h"
#include "tools/kyElementRecords.h"

enum kyConcreteInputControl : int {
    kyIDC_RC_BEAM_CRITERIA = 1004,
    kyIDC_RC_COLUMN_CRITERIA = 1005,
    kyIDC_RC_BEAM_LABEL = 1006,
    kyIDC_RC_COLUMN_LABEL = 1007,
    kyIDC_RC_APPLY_BEAM = 8093,
    kyIDC_RC_APPLY_COLUMN = 8091,
    kyIDC_RC_PLATE_CRITERIA = 8087,
    kyIDC_RC_PLATE_LABEL = 8089,
    kyIDC_RC_APPLY_PLATE = 8088,
};

class kyRcMemberInputTable : public kyTableBinding {
public:
    std::vector<kyBm>* m_pMembers = nullptr;
    const std::vector<kyBmRcCrit>* m_pBeamCriteria = nullptr;
    const std::vector<kyColRcCrit>* m_pColumnCriteria = nullptr;
    // Positions chosen in the two lists (-1: none).
    int m_nBeamChoice = 0;
    int m_nColumnChoice = 0;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    void Opened(kyDialogPort& port) override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;

    // Apply to Selected Rows of the beam (false) or column (true) list.
    void ApplyCriteria(kyDialogPort& port, bool column);
};

class kyRcPlateInputTable : public kyTableBinding {
public:
    std::vector<kyShell4>* m_pShells = nullptr;
    const std::vector<kyPlateRcCrit>* m_pPlateCriteria = nullptr;
    int m_nPlateChoice = 0;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    void Opened(kyDialogPort& port) override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;

    void ApplyCriteria(kyDialogPort& port);
};
