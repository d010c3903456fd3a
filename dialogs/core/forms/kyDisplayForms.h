// The dialogs that choose what the model view draws of the results and the loads: member shear and moment
// diagrams, annotations, contours, the deflected shape, mode shapes and load diagrams. They change no model
// data: the view copies its settings in and takes them back on OK. The shear and moment and the load diagram
// dialogs also preview: Apply hands the current entries to the view through a callback and stays open.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "dialogs/core/kyFormModel.h"
#include "tools/kyLoadRecords.h"
#include "tools/kyResultRecords.h"

enum kyDisplayControl : int {
    kyIDC_DISPLAY_APPLY = 3,
    kyIDC_SM_COMBINATION = 3213,
    kyIDC_SM_COMPONENT = 8038,
    kyIDC_SM_UNITS = 3408,
    kyIDC_SM_VALUES = 3407,
    kyIDC_SM_MODE = 3215,
    kyIDC_SM_CENTER = 3409,
    kyIDC_PLOT_SCALE = 1428,
    kyIDC_ANNOTATE_MODE = 3213,
    kyIDC_ANNOTATE_ITEMS = 3205,
    kyIDC_SELECT_ALL = 3006,
    kyIDC_CLEAR_ALL = 3011,
    kyIDC_CONTOUR_COLORS = 3385,
    kyIDC_CONTOUR_MODULATION = 3063,
    kyIDC_CONTOUR_MODE = 3064,
    kyIDC_CONTOUR_COMPONENT = 3062,
    kyIDC_CONTOUR_COMBINATION = 3213,
    kyIDC_CONTOUR_SELECTED = 3424,
    kyIDC_CONTOUR_FACE = 3387,
    kyIDC_CONTOUR_GRAY = 3425,
    kyIDC_DEFL_MAGNIFICATION = 3388,
    kyIDC_DEFL_COMBINATION = 3387,
    kyIDC_DEFL_LOCAL = 3389,
    kyIDC_DEFL_VALUES = 3407,
    kyIDC_DEFL_UNITS = 3408,
    kyIDC_HIDE_UNDEFORMED = 3409,
    kyIDC_HIDE_DEFORMED = 3410,
    kyIDC_MODE_LIST = 3429,
    kyIDC_LD_CASES = 3402,
    kyIDC_LD_TYPES = 3406,
    kyIDC_LD_UNITS = 3408,
    kyIDC_LD_VALUES = 3407,
    kyIDC_LD_INTERVALS = 3413,
    kyIDC_LD_TRANSPARENCY = 1283,
    kyIDC_LD_AREA_TRANSPARENCY = 1286,
    kyIDC_LD_AREA_RENDERING = 3414,
};

// Called by Apply with the data, then component, combination, show values, show units, diagram mode, centred
// values and plot scale.
using kyShearMomentApply = void (*)(void* data, int component, int combination, int values, int units, int mode,
                                    int center, int scale);

class kyShearMomentForm : public kyFormModel {
public:
    kyShearMomentApply m_pfnApply = nullptr;
    void* m_pApplyData = nullptr;
    int m_bApplied = 0;
    const std::vector<kyLoadComb>* m_pLoadCombs = nullptr;
    int m_nComponent = 5; // Vx, Vy, Vz, Mx, My, Mz
    int m_nCombination = 0;
    int m_bShowUnits = 0;
    int m_bShowValues = 1;
    int m_nDiagramMode = 2; // all members, selected members, erase
    int m_bCenterValues = 1;
    int m_nPlotScale = 50;

    kyFormDesc Describe() override;
    // The Apply button: false (message shown) when an entry fails its check.
    bool OnApply(const kyFormTexts& texts, kyDialogPort& port);
};

class kyAnnotateForm : public kyFormModel {
public:
    int m_nAnnotateMode = 0;
    std::array<int, 35> m_bAnnotateItem{};

    kyFormDesc Describe() override;
};

class kyContourForm : public kyFormModel {
public:
    const std::vector<kyLoadComb>* m_pLoadCombs = nullptr;
    int m_nColors = 0; // 0: 16 colours, 1: 8
    int m_nModulation = 0;
    int m_nDisplayMode = 0;
    int m_nComponent = -1;
    int m_nLoadComb = -1;
    int m_bSelectedOnly = 0;
    int m_nFace = 0; // 0 top, 1 bottom
    int m_bGrayScale = 0;

    kyFormDesc Describe() override;
};

class kyDeflectionForm : public kyFormModel {
public:
    const std::vector<kyLoadComb>* m_pLoadCombs = nullptr;
    double m_dMagnification = 0.0; // 0 erases the deflected shape
    int m_nLoadComb = 0;
    int m_nLocalDeflection = 0;
    int m_bShowValues = 0;
    int m_bShowUnits = 0;
    int m_bHideUndeformed = 0;
    int m_bHideDeformed = 0;

    kyFormDesc Describe() override;
};

class kyModeShapeForm : public kyFormModel {
public:
    const std::vector<kyEigenResult>* m_pEigenResults = nullptr;
    double m_dMagnification = 0.0;
    int m_nMode = -1;
    int m_bHideUndeformed = 0;
    int m_bHideDeformed = 0;

    kyFormDesc Describe() override;
    // "Mode-%d: (T=%.4g sec)", the period 2 pi / sqrt(eigenvalue).
    static std::string ModeLine(int index, const kyEigenResult& mode);
};

// Called by Apply with the context, the case flags, show units, show values, line load intervals, area
// rendering percent, non-area and area transparency, the seven type flags and the plot scale.
using kyLoadDiagramApply = void (*)(void* context, std::vector<int>* cases, int units, int values, unsigned intervals,
                                    double areaPercent, int transparency, int areaTransparency, int* types, int scale);

extern const char* const kLoadTypeNames[7];

class kyLoadDiagramForm : public kyFormModel {
public:
    kyLoadDiagramApply m_pfnApply = nullptr;
    void* m_pApplyContext = nullptr;
    int m_bApplied = 0;
    const std::vector<kyLoadCase>* m_pLoadCases = nullptr;
    std::vector<int> m_LoadCaseShown;
    std::array<int, 7> m_bLoadTypeShown{};
    int m_bShowUnits = 0;
    int m_bShowValues = 0;
    unsigned m_nLineLoadIntervals = 2;
    int m_nTransparency = 0;
    int m_nAreaTransparency = 0;
    double m_dAreaRendering = 98.0; // percent
    int m_nPlotScale = 50;

    // One flag per load case: new cases unticked, flags of cases that are gone dropped.
    kyFormDesc Describe() override;
    bool OnApply(const kyFormTexts& texts, kyDialogPort& port);
};
