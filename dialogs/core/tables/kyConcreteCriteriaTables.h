// The concrete design criteria tables of beams, columns and plates. A criteria's number is its row; bar sizes
// are positions in the current rebar database's bar list. On Apply the table is rebuilt in row order, and the
// row then active (with the assign box) tells the command which criteria to give the selected elements.
#pragma once

#include <vector>

#include "dialogs/core/kyTableBinding.h"
#include "rc/kyBarDatabase.h"
#include "tools/kyCriteriaRecords.h"

enum kyConcreteCriteriaControl : int { kyIDC_RC_ASSIGN = 8018, kyIDC_RC_NOTE = 1009 };

class kyConcreteCriteriaTable : public kyTableBinding {
public:
    // In: the 1-based row made active on opening. Out: the row active at Apply, -1 when the assign box was
    // ticked on a row past the table.
    int m_nActiveCriteria = 0;
    int m_bAssignToSelected = 0;

    void Opened(kyDialogPort& port) override;
    void Committed(kyDialogPort& port) override;

protected:
    // The parts every criteria table shares: locked id column, Apply, the assign box, the "not valid" message.
    kyTableDesc Common(int captionId, const char* caption, const char* printTitle, const char* entity,
                       const char* assignText) const;
    // The rows counted as data, and the active row and the assign check after the rows are rebuilt.
    void FinishCommit(int rows);
    virtual const char* NotValidMessage() const = 0;

private:
    bool m_bInvalidActive = false;
};

class kyBeamRcCriteriaTable : public kyConcreteCriteriaTable {
public:
    std::vector<kyBmRcCrit>* m_pCriteria = nullptr;
    const kyBarDatabase* m_pBarDatabase = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    void RowsAdded(int first) override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;

private:
    const char* NotValidMessage() const override;
    int DataRows() const;
};

class kyColumnRcCriteriaTable : public kyConcreteCriteriaTable {
public:
    std::vector<kyColRcCrit>* m_pCriteria = nullptr;
    const kyBarDatabase* m_pBarDatabase = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    void RowsAdded(int first) override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;

private:
    const char* NotValidMessage() const override;
    int DataRows() const;
};

class kyPlateRcCriteriaTable : public kyConcreteCriteriaTable {
public:
    std::vector<kyPlateRcCrit>* m_pCriteria = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;

private:
    const char* NotValidMessage() const override;
};
