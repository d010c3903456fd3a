// The dialogs that describe a boundary condition or member end condition for the selected entities:
// supports, springs, coupled springs, member moment releases and rigid diaphragms, as forms.
#pragma once

#include <string>

#include "dialogs/core/kyFormModel.h"

struct kyUnit;

enum kyBoundaryEntryControl : int {
    kyIDC_FIX_X = 3048,
    kyIDC_FIX_Y = 3051,
    kyIDC_FIX_Z = 3056,
    kyIDC_FIX_OX = 3060,
    kyIDC_FIX_OY = 3064,
    kyIDC_FIX_OZ = 3067,
    kyIDC_FIXITIES = 3040,
    kyIDC_K_X = 3232,
    kyIDC_K_Y = 3233,
    kyIDC_K_Z = 3235,
    kyIDC_K_OX = 3267,
    kyIDC_K_OY = 3268,
    kyIDC_K_OZ = 3269,
    kyIDC_TYPE_X = 3225,
    kyIDC_TYPE_Y = 3226,
    kyIDC_TYPE_Z = 3227,
    kyIDC_TYPE_OX = 3228,
    kyIDC_TYPE_OY = 3229,
    kyIDC_TYPE_OZ = 3231,
    kyIDC_SPRING_KIND = 3222,
    kyIDC_UNIT_X = 3359,  // 3359 to 3361 beside X, Y, Z
    kyIDC_UNIT_OX = 3371, // 3371 to 3373 beside OX, OY, OZ
    kyIDC_DISP_UNIT_X = 3356,
    kyIDC_COUPLED_LEGEND = 1432,
    kyIDC_MAJOR_START = 3383,
    kyIDC_MAJOR_END = 3384,
    kyIDC_MINOR_START = 3385,
    kyIDC_MINOR_END = 3386,
    kyIDC_TORSION_START = 3387,
    kyIDC_TORSION_END = 3388,
    kyIDC_DIAPHRAGM_PLANE = 1329,
    kyIDC_DIAPHRAGM_KIND = 1326,
};

// Fixity flags X, Y, Z, OX, OY, OZ and enforced displacements. The presets Pinned, Fixed and Roller tick
// their boxes and lock the inputs; Others unlocks them.
class kySupportForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    int m_bOX = 0, m_bOY = 0, m_bOZ = 0, m_bX = 0, m_bY = 0, m_bZ = 0;
    double m_dDispOX = 0.0, m_dDispOY = 0.0, m_dDispOZ = 0.0;
    double m_dDispX = 0.0, m_dDispY = 0.0, m_dDispZ = 0.0;
    int m_nFixity = 3; // the preset buttons: 0 Pinned, 1 Fixed, 2 Roller, 3 Others

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
    static void FixityChosen(kyFormTexts& texts, kyDialogPort& port, int preset);
};

enum kySpringKind : int { kySPRING_KIND_NODES = 0, kySPRING_KIND_MEMBERS = 1, kySPRING_KIND_SHELLS = 2 };

class kySpringForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    double m_dKOX = 0.0, m_dKOY = 0.0, m_dKOZ = 0.0;
    double m_dKX = 0.0, m_dKY = 0.0, m_dKZ = 0.0;
    int m_nTypeOX = 0, m_nTypeOY = 0, m_nTypeOZ = 0; // 0 linear, 1 compression only, 2 tension only
    int m_nTypeX = 0, m_nTypeY = 0, m_nTypeZ = 0;
    int m_nSpringKind = kySPRING_KIND_NODES;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    // Line and surface springs have no rotational constants: they read 0 and are locked.
    void KindChosen(kyFormTexts& texts, kyDialogPort& port, int kind) const;
    // The X list sets the other five; the others change only themselves.
    static void XTypeChosen(kyFormTexts& texts);
};

// The upper triangle of the 6 x 6 stiffness, row by row in the order X, Y, Z, OX, OY, OZ; each edit below
// the diagonal mirrors its partner and is not read.
class kyCoupledSpringForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    double m_dK[21] = {};

    // The edit of row r, column c (0 to 5).
    static int EditId(int row, int col);
    // The index into m_dK of the term (r, c) on or above the diagonal.
    static int TermIndex(int row, int col);
    // An edit on or above the diagonal changed: its mirror below takes the same text.
    static void Edited(kyFormTexts& texts, int editId);
    std::string UnitLegend() const;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

// At most one end of a member may release torsion.
class kyMomentReleasesForm : public kyFormModel {
public:
    int m_bMajorStart = 0, m_bMajorEnd = 0, m_bMinorStart = 0, m_bMinorEnd = 0;
    int m_bTorsionStart = 0, m_bTorsionEnd = 0;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    static void TorsionClicked(kyFormTexts& texts, kyDialogPort& port, int controlId);
};

// Regular diaphragms on the selected nodes in a plane, or generic ones picked four nodes at a time.
class kyDiaphragmForm : public kyFormModel {
public:
    int m_nPlane = 0; // 0 XZ, 1 YZ, 2 XY
    int m_bGeneric = 0;

    kyFormDesc Describe() override;
    // Every opening starts on the XZ plane.
    void Init(kyDialogPort& port) override;
    static void KindChosen(kyDialogPort& port, int generic);
};
