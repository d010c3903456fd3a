// The parameter dialogs of Split Members and Sub-Mesh Shell4s. They only return values; the commands make
// the edit.
#pragma once

#include <string>

#include "dialogs/core/kyFormModel.h"

struct kyUnit;

class kyExplodeBmForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    unsigned m_nSegments = 2;
    std::string m_strDistanceList; // lengths one after another from each member's first end ("12, 3@20")
    int m_nMethod = 0;             // 0 equal segments, 1 the distance list
    int m_bMerge = 1;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
};

class kySubmeshShell4Form : public kyFormModel {
public:
    unsigned m_nSegments12 = 2; // along sides 1-2 and 4-3
    unsigned m_nSegments23 = 2; // along sides 2-3 and 1-4
    int m_bMerge = 1;

    kyFormDesc Describe() override;
};
