// The dialogs of the Geometry menu's multi-DOF constraints: equal displacements of two nodes, one generic
// equation factor1 * Q1 = factor2 * Q2, and inclined rollers of the selected nodes toward a reference point.
// They only return values; the commands make the constraints.
#pragma once

#include <vector>

#include "dialogs/core/kyFormModel.h"
#include "tools/kyElementRecords.h"

struct kyUnit;

enum kyConstraintControl : int {
    kyIDC_C_PICK_POINT = 3,
    kyIDC_C_SELECT_ALL = 1001,
    kyIDC_C_CLEAR_ALL = 1002,
    kyIDC_C_NODE1 = 3380,
    kyIDC_C_NODE2 = 3381,
    kyIDC_C_DOF_X = 3382,
    kyIDC_C_DOF_Y = 3383,
    kyIDC_C_DOF_Z = 3384,
    kyIDC_C_DOF_OX = 3385,
    kyIDC_C_DOF_OY = 3386,
    kyIDC_C_DOF_OZ = 3387,
    kyIDC_C_FACTOR1 = 3388,
    kyIDC_C_FACTOR2 = 3389,
    kyIDC_C_DOF1 = 3390,
    kyIDC_C_DOF2 = 3391,
    kyIDC_C_PLANE = 3392,
    kyIDC_C_POINT_X = 3393,
    kyIDC_C_POINT_Y = 3394,
    kyIDC_C_POINT_Z = 3395,
};

class kyEqualDisplacementConstraintForm : public kyFormModel {
public:
    const std::vector<kyNd>* m_pNodes = nullptr;
    int m_bDofOX = 0, m_bDofOY = 0, m_bDofOZ = 0, m_bDofX = 0, m_bDofY = 0, m_bDofZ = 0;
    unsigned m_nNode1 = 0, m_nNode2 = 0;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

class kyGenericDisplacementConstraintForm : public kyFormModel {
public:
    const std::vector<kyNd>* m_pNodes = nullptr;
    unsigned m_nNode1 = 0, m_nNode2 = 0;
    // Both must be nonzero: the opening zeros make the user type them.
    double m_dFactor1 = 0.0, m_dFactor2 = 0.0;
    int m_nDof1 = 0, m_nDof2 = 0; // 0..5 X, Y, Z, OX, OY, OZ; -1 none chosen

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

class kyInclinedSupportForm : public kyFormModel {
public:
    static constexpr int kPickPoint = 4;

    const kyUnit* m_pUnit = nullptr;
    int m_nPlane = 0; // 0 XY, 1 YZ, 2 XZ
    double m_dX = 0.0, m_dY = 0.0, m_dZ = 0.0;

    kyFormDesc Describe() override;
};
