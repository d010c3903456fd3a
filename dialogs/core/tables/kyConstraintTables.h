// The tables of the model's ties between freedoms: multi-DOF constraints, rigid diaphragms, and the nodes
// whose story drift is reported (a flag of the node records, no records of its own).
#pragma once

#include <vector>

#include "dialogs/core/kyTableBinding.h"
#include "tools/kyElementRecords.h"

enum kyConstraintTableControl : int { kyIDC_CONSTRAINT_NOTE = 1520, kyIDC_DIAPHRAGM_NOTE = 1521 };

// The story-drift flag of a node: bit 0 of its tag.
inline bool IsDriftNode(const kyNd& node)
{
    return (node.nodeTag & 1) != 0;
}

// Rows tie factor 1 x DOF 1 of node 1 to factor 2 x DOF 2 of node 2; numbered by row on every OK. The table
// lists every constraint whatever the selection. After the row checks the new constraints as a whole go
// through the shared validator, so the document never holds a set it would refuse.
class kyMultiDofConstraintTable : public kyTableBinding {
public:
    const std::vector<kyNd>* m_pNodes = nullptr;
    std::vector<kyMultiDofConstraint>* m_pConstraints = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
    bool NewRows(kyDialogPort& port) override;

private:
    int DataRows() const;
    std::vector<kyMultiDofConstraint> Rows() const;
};

// Generic diaphragms by four nodes, plane ones (XZ, YZ, XY) by node 1, which fills all four node fields.
// Rows are kept as typed: no sorting, no duplicate removal.
class kyDiaphragmTable : public kyTableBinding {
public:
    const std::vector<kyNd>* m_pNodes = nullptr;
    std::vector<kyDiaphragm>* m_pDiaphragms = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
    bool NewRows(kyDialogPort& port) override;
    // A plane diaphragm reads only node 1.
    bool Unread(int row, int col) const override { return col >= 3 && m_Grid.ChoiceIndex(row, 1) > 0; }

private:
    int DataRows() const;
};

// The ids of the drift nodes (of the selected ones in show-selected mode); OK sets the flag on exactly the
// listed nodes of the whole model.
class kyDriftNodeTable : public kyTableBinding {
public:
    std::vector<kyNd>* m_pNodes = nullptr; // sorted by number

    int GetDriftNodeCount(int selectedOnly) const;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
};
