// The view's graphic scales and render options. The view fills the members from its display settings and
// takes them back on OK; Reset puts every scale back to the program's own, converted into the model's units.
#pragma once

#include "dialogs/core/kyFormModel.h"

struct CViewSetting;
struct kyUnit;

class kyScaleForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    double m_dAreaForceScale = 1.0;
    double m_dPointForceScale = 1.0;
    double m_dLinearForceScale = 1.0;
    double m_dLinearMomentScale = 1.0;
    double m_dPointMomentScale = 1.0;
    double m_dNodeSize = 1.0;
    double m_dSupportSize = 1.0;
    double m_dLocalAxesSize = 1.0;
    double m_dReleaseSize = 1.0;
    int m_bSaveDefaults = 0;
    double m_dMemberWidth = 1.0;
    double m_dMassScale = 1.0;
    double m_dInertiaScale = 1.0;
    double m_dReinfAreaScale = 1.0;
    double m_dStirrupSpacingScale = 1.0;
    double m_dRigidLinkWidth = 1.0;
    double m_dForceDiagramScale = 1.0;
    double m_dMomentDiagramScale = 1.0;

    kyFormDesc Describe() override;
    // Reset's values, as the button sets them.
    void Reset();
    // The 17 scales in the order of the view's settings and of the profile keys "0" to "16".
    double& Scale(int i);
    void Load(const CViewSetting& v);
    void Store(CViewSetting& v) const;
};

class kyRenderForm : public kyFormModel {
public:
    int m_bRenderThickness = 0;
    double m_dMemberPercent = 0.0;
    double m_dBrickPercent = 0.0;
    double m_dShellPercent = 0.0;
    int m_bRender = 0;
    int m_nMemberTransparency = 0;
    int m_nShellTransparency = 0;
    int m_nBrickTransparency = 0;

    kyFormDesc Describe() override;
    // The view keeps the percentages as fractions.
    void Load(const CViewSetting& v);
    void Store(CViewSetting& v) const;
};
