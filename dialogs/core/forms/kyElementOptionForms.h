// The dialogs that set one option on the selected elements: activation, self-weight exclusion, local angle,
// member nonlinearity, and the source shell whose local x or z axis the selected shells follow.
#pragma once

#include "dialogs/core/kyFormModel.h"

enum kyElementOptionControl : int {
    kyIDC_NONLINEARITY = 1330,
    kyIDC_SOURCE_SHELL = 1396,
    kyIDC_SELF_WEIGHT = 1397,
    kyIDC_ACTIVATION = 1400,
    kyIDC_APPLY_MEMBERS = 3275,
    kyIDC_APPLY_SHELLS = 3277,
    kyIDC_APPLY_BRICKS = 3278,
    kyIDC_LOCAL_ANGLE = 3293,
};

class kyElementActivationForm : public kyFormModel {
public:
    int m_bMembers = 1, m_bShells = 1, m_bBricks = 1;
    int m_nActivation = 0; // 0 active, 1 inactive

    kyFormDesc Describe() override;
};

class kyElementSelfWeightForm : public kyFormModel {
public:
    int m_bMembers = 1, m_bShells = 1, m_bBricks = 1;
    int m_nSelfWeight = 0; // 0 include, 1 exclude

    kyFormDesc Describe() override;
};

// Degrees, 0 to 360.
class kyLocalAngleForm : public kyFormModel {
public:
    int m_bMembers = 1, m_bShells = 1;
    double m_dAngle = 0.0;

    kyFormDesc Describe() override;
};

// The source is a 4-node shell's number; 0, the opening value, cannot be confirmed.
class kyMatchShellAxesForm : public kyFormModel {
public:
    explicit kyMatchShellAxesForm(bool zAxis = false) : m_bZAxis(zAxis) {}
    unsigned m_nSourceShell = 0;

    kyFormDesc Describe() override;

private:
    bool m_bZAxis;
};

class kyTensionCompressionOnlyForm : public kyFormModel {
public:
    int m_nNonlinearity = 0; // 0 linear, 1 tension only, 2 compression only

    kyFormDesc Describe() override;
};
