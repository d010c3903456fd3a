// The program's preferences (kept in the profile by the main frame) and the model's data options (kept in
// the document). Neither reads or writes them itself: the caller fills the members and stores them on OK.
#pragma once

#include <string>

#include "dialogs/core/kyFormModel.h"

struct kyPreferences;
struct kyUnit;

class kyPreferencesForm : public kyFormModel {
public:
    unsigned m_nBackupMinutes = 0;
    int m_bLockModel = 0;
    int m_bExternalViewer = 0;
    double m_dFrameDuration = 0.0;
    unsigned m_nFrames = 0;
    int m_bShowRowHeaders = 1;
    unsigned m_nRowHeight = 28;
    unsigned m_nSpreadFontSize = 7;
    int m_bRubberBanding = 1;
    int m_bTraditionalSelection = 1;
    int m_bAppendSave = 0;
    unsigned m_nOocMemory = 0;
    unsigned m_nSolverCPUs = 1;
    std::string m_strDataFolder;
    unsigned m_nGraphicsFontSize = 0;
    std::string m_strGraphicsFont;
    int m_bSaveDrawingGrid = 0;
    int m_bFillDiagrams = 0;
    double m_dFillTransparency = 0.5;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;

    // The members from the profile's values and back; values of the profile outside the dialog's ranges are
    // brought inside them, so that the dialog never opens on a value its own OK refuses.
    void Load(const kyPreferences& preferences);
    void Store(kyPreferences& preferences) const;
};

class kyDataSettingsForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    int m_bShowSelectedOnly = 0;
    double m_dDistanceTolerance = 0.01;
    unsigned m_nUndoLevels = 3;
    int m_nStressLocation = 0;
    double m_dRoundOffEpsilon = 1e-100;
    double m_dShellOzFactor = 1e-5;
    double m_dDiaphragmFactor = 10000.0;
    int m_bSaveResults = 0;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
};
