// The member, four-node shell and brick tables. Each row names its nodes and properties by number; a row is
// refused when a number names no record or the element names a node twice.
#pragma once

#include <vector>

#include "dialogs/core/kyTableBinding.h"
#include "tools/kyElementRecords.h"
#include "tools/kyPropertyRecords.h"

class kyMemberTable : public kyTableBinding {
public:
    std::vector<kyNd>* m_pNodes = nullptr;
    std::vector<kyBm>* m_pMembers = nullptr; // the records shown and rebuilt
    std::vector<kySect>* m_pSections = nullptr;
    std::vector<kyMat>* m_pMaterials = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
};

class kyShellTable : public kyTableBinding {
public:
    std::vector<kyNd>* m_pNodes = nullptr;
    std::vector<kyThick>* m_pThicknesses = nullptr;
    std::vector<kyMat>* m_pMaterials = nullptr;
    std::vector<kyShell4>* m_pShells = nullptr; // the records shown and rebuilt

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
};

class kyBrickTable : public kyTableBinding {
public:
    std::vector<kyNd>* m_pNodes = nullptr;
    std::vector<kyMat>* m_pMaterials = nullptr;
    std::vector<kyBrick>* m_pBricks = nullptr; // the records shown and rebuilt

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
};
