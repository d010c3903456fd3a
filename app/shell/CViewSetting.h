// How one view shows its model: camera, shown results, annotations, graphic scales, rendering and loads.
// The document keeps one (saved with the model) and every view keeps a working copy.
#pragma once

#include <array>
#include <vector>

struct CViewSetting {
    // Defaults; "Preferences"/"bUseZAsVertical" turns the first rotation to -90 so that Z points up.
    CViewSetting();

    bool m_bDrawingGrid = true;
    bool m_bGlobalAxes = true;
    bool m_bModeShape = false;
    int m_nComb = 0;
    int m_nMode = 0;
    bool m_bContourLegend = true;
    int m_nContourColors = 8;
    int m_nContourSign = 0;
    int m_bContourSelectedOnly = 0;
    int m_nContourPalette = 0;
    int m_nContourMode = 3;
    int m_nContourItem = 0;
    int m_nContourSurface = 0;
    int m_nPlateResult = 0;
    int m_nPlateItem = 0;
    bool m_bPlateEnvelopeShown = false;
    bool m_bRcEnvelopeShown = false;
    int m_nDiagramItem = 5;
    int m_bDiagramValues = 1;
    int m_bDiagramUnits = 0;
    int m_nDiagramMode = 2;
    int m_bCenterEndValues = 1;
    double m_dPanX = 0.0;
    double m_dPanY = 0.0;
    double m_dRotX = 0.0;
    double m_dRotY = 0.0;
    double m_dRotZ = 0.0;
    double m_dZoom = 1.0;
    double m_dModelSize = 0.0;
    std::array<int, 35> m_nAnnotate{};
    int m_nAnnotateScope = 0;
    int m_nRcEnvelopeItem = 0;
    // The 17 graphic scales, in the order of the profile keys "0" to "16" of "Scales".
    double m_dAreaForceScale = 60.0;
    double m_dPointForceScale = 5.0;
    double m_dLineForceScale = 0.2;
    double m_dLineMomentScale = 1.0;
    double m_dPointMomentScale = 30.0;
    double m_dNodeSize = 4.0;
    double m_dSupportSize = 1.0;
    double m_dLocalAxesSize = 1.0;
    double m_dReleaseSize = 0.5;
    double m_dMemberWidth = 1.0;
    double m_dMassScale = 0.15544041450777205;
    double m_dMassInertiaScale = 12.0;
    double m_dAsScale = 1.0;
    double m_dShearReinfScale = 1.0;
    double m_dRigidLinkWidth = 8.0;
    double m_dForceScale = 5.0;
    double m_dMomentScale = 30.0;
    double m_dMemberShrink = 0.0;
    double m_dShellShrink = 0.0;
    int m_bRenderThickness = 0;
    double m_dBrickShrink = 0.0;
    int m_bRender = 0;
    int m_nMemberTransparency = 0;
    int m_nShellTransparency = 0;
    int m_nBrickTransparency = 0;
    int m_nLoadTransparency = 0;
    int m_nAreaLoadTransparency = 20;
    double m_dDeflectionScale = 0.0;
    int m_bDeflectionValues = 0;
    int m_bDeflectionUnits = 0;
    int m_nLocalDeflection = 0;
    int m_bHideUndeformed = 0;
    int m_bHideDeformed = 0;
    double m_dModeShapeScale = 0.0;
    std::vector<int> m_vLoadCaseShown{1};
    std::array<int, 7> m_bLoadTypeShown{1, 1, 1, 1, 1, 1, 1};
    int m_bLoadUnits = 0;
    int m_bLoadValues = 1;
    int m_nLineLoadIntervals = 2;
    double m_dAreaLoadSize = 0.98;
    int m_bUnityCheck = 0;
    int m_bDiaphragmRender = 1;
    int m_bMeshModel = 1;
    int m_nDiagramScale = 50;
    int m_nLoadScale = 50;

    static constexpr int kScaleCount = 17;
    // Graphic scale i (0..16) in profile order.
    double& Scale(int i);
    double Scale(int i) const;

    bool operator==(const CViewSetting&) const = default;
};
