// The shell thickness and storey level tables: records numbered by their row, a valid unique label and one
// number each.
#pragma once

#include <vector>

#include "dialogs/core/kyTableBinding.h"
#include "tools/kyPropertyRecords.h"

class kyThicknessTable : public kyTableBinding {
public:
    std::vector<kyThick>* m_pThicknesses = nullptr;
    int m_nActiveRow = 0; // in: row made active; out: the active row at OK, or -1
    int m_bAssign = 0;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    void Opened(kyDialogPort& port) override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
    void Committed(kyDialogPort& port) override;

private:
    bool m_bInvalidActive = false;
};

class kyLevelTable : public kyTableBinding {
public:
    std::vector<kyLevel>* m_pLevels = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    void Opened(kyDialogPort& port) override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
};
