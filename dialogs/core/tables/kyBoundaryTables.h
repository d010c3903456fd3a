// The boundary tables keyed by a typed owner id: supports, nodal, line and surface springs, coupled springs
// and member end releases. Rows may come in any order; on OK the records are sorted by owner and the first
// row of an owner wins.
#pragma once

#include <vector>

#include "dialogs/core/kyTableBinding.h"
#include "tools/kyElementRecords.h"
#include "tools/kyPropertyRecords.h"

// Shared by the keyed tables: typed ids (New Rows leaves column 1 empty), Cut Selected Rows, the message
// when duplicates were removed.
class kyKeyedTable : public kyTableBinding {
public:
    void Committed(kyDialogPort& port) override;

protected:
    void Keyed(kyTableDesc& d) const;
    bool m_bRemoved = false;
    const char* m_pDuplicateMessage = "";
};

class kySupportTable : public kyKeyedTable {
public:
    std::vector<kyNd>* m_pNodes = nullptr;
    std::vector<kySupt>* m_pSupports = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
};

enum kySpringType : int { kySPRING_NODAL = 0, kySPRING_LINE = 1, kySPRING_SURFACE = 3 };

class kySpringTable : public kyKeyedTable {
public:
    int m_nSpringType = kySPRING_NODAL;
    std::vector<kyNd>* m_pNodes = nullptr;
    std::vector<kyBm>* m_pMembers = nullptr;
    std::vector<kyShell4>* m_pShells = nullptr;
    std::vector<kySpring>* m_pSprings = nullptr;

    int ColumnCount() const { return m_nSpringType == kySPRING_NODAL ? 8 : 5; }
    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;

private:
    bool Listed(const kySpring& s) const;
};

class kyCoupledSpringTable : public kyKeyedTable {
public:
    std::vector<kyNd>* m_pNodes = nullptr;
    std::vector<kyCoupledSpring>* m_pCoupledSprings = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
    // The three lines of the unit legend.
    std::string UnitLegend() const;
};

class kyReleaseTable : public kyKeyedTable {
public:
    std::vector<kyBm>* m_pMembers = nullptr;
    std::vector<kyRels>* m_pReleases = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
};
