// The additional nodal masses of the frequency analysis, and the masses that analysis derived from the loads
// of a combination, shown read-only with the offer to turn them into additional masses.
#pragma once

#include <string>
#include <vector>

#include "dialogs/core/kyTableBinding.h"
#include "tools/kyElementRecords.h"
#include "tools/kyLoadRecords.h"

// "kip-sec^2/in" and "kip-sec^2-in" from the force and length labels of the table's system.
std::string MassUnit(const kyUnit* unit);
std::string MassMomentUnit(const kyUnit* unit);

// Masses keyed by node, several per node; a mass on a node that no longer exists is listed with its row
// marked and refused on OK.
class kyNodalMassTable : public kyTableBinding {
public:
    std::vector<kyNd>* m_pNodes = nullptr;
    std::vector<kyNdLoad>* m_pMasses = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
    void RowsAdded(int first) override;

private:
    int DataRows() const;
    bool Listed(const kyNdLoad& mass) const;
};

// Read-only in every mode; OK is the button "Convert to Additional Masses" and changes nothing here: the
// caller appends the masses.
class kyCombMassTable : public kyTableBinding {
public:
    std::string m_strCombination;
    std::vector<kyNd>* m_pNodes = nullptr;
    const std::vector<kyNdLoad>* m_pMasses = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    void Opened(kyDialogPort& port) override;
    std::optional<kyTableFailure> Validate() override { return std::nullopt; }
    void Commit() override {}

private:
    bool Listed(const kyNdLoad& mass) const;
};
