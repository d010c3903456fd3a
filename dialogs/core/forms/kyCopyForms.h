// The parameter dialogs of Duplicate, Extrude and Revolve. They only return values; the commands make the
// copies and sweeps.
#pragma once

#include <string>

#include "dialogs/core/kyFormModel.h"

struct kyUnit;

// Also the parameters of one step of an array, filled without being shown.
class kyCopyForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    int m_bMerge = 1;
    double m_dX = 0.0, m_dY = 0.0, m_dZ = 0.0;
    int m_bCopyLoads = 1;

    kyFormDesc Describe() override;
};

class kyExtrudeForm : public kyFormModel {
public:
    int m_nMode = 0; // 0 nodes to members, 1 members to shells, 2 shells to bricks
    const kyUnit* m_pUnit = nullptr;
    std::string m_strDistanceList;
    int m_nDirection = 0; // 0 Global X, 1 Global Y, 2 Global Z
    int m_bMerge = 1;
    int m_bDeleteSelected = 1; // not offered for nodes

    kyFormDesc Describe() override;
};

class kyRevolveForm : public kyFormModel {
public:
    int m_nMode = 0;                                 // 0 members to shells, 1 shells to bricks
    double m_dEndAngle = 360.0, m_dStartAngle = 0.0; // degrees
    unsigned m_nSegments = 4;
    int m_bDeleteSelected = 1;

    kyFormDesc Describe() override;
};
