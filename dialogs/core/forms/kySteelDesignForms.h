// The steel design option dialogs as forms: the model's steel design options, the section pool, the steel
// design properties the view assigns to members, and the choice to include or exclude the selected members.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/kySteelDesignDialogs.h"
#include "dialogs/core/kyFormModel.h"
#include "dialogs/core/kyGridModel.h"
#include "tools/kyCriteriaRecords.h"

class kyAiscShapeViewer;
struct kyUnit;

enum kySteelFormControl : int {
    kyIDC_STEEL_CODE = 3441,
    kyIDC_STEEL_CM_ONE = 3152,
    kyIDC_STEEL_COLUMN_ENDS = 3153,
    kyIDC_STEEL_CONNECTOR = 1359,
    kyIDC_STEEL_CONNECTOR_UNIT = 1374,
    kyIDC_STEEL_B1 = 3154,
    kyIDC_STEEL_CANDIDATES = 1360,
    kyIDC_STEEL_TOTAL_DEFLECTION = 1361,
    kyIDC_STEEL_LIVE_DEFLECTION = 1362,
    kyIDC_STEEL_DIRECT = 3155,
    kyIDC_STEEL_POOL_ONLY = 3156,
    kyIDC_STEEL_ADJUST = 3157,
    kyIDC_POOL_TEXT = 1349,
    kyIDC_POOL_AISC = 8008,
    kyIDC_ASSIGN_CRITERIA = 1388,
    kyIDC_ASSIGN_USE_CRITERIA = 1389,
    kyIDC_ASSIGN_EXCLUSION = 1390,
    kyIDC_ASSIGN_USE_EXCLUSION = 1391,
    kyIDC_ASSIGN_TO_SELECTED = 1376,
    kyIDC_ASSIGN_USE_ALL = 3006,
    kyIDC_ASSIGN_CLEAR_USE = 3011,
    kyIDC_EXCLUDE_CHOICE = 3440,
};

class kySteelDesignOptionsForm : public kyFormModel, public kySteelDesignOptions {
public:
    const kyUnit* m_pUnit = nullptr;
    int m_bModelLocked = 0;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;
};

class kySteelSectionPoolForm : public kyFormModel, public kySectionPoolEdit {
public:
    const kyUnit* m_pUnit = nullptr;
    kyColor m_crEvenRow = 0xFFFFFF;
    int m_bModelLocked = 0;
    // The AISC shape picker (several names); the wx dialog opens its viewer, tests script it. kyIDOK after a pick.
    std::function<int(kyAiscShapeViewer&)> m_runAiscViewer;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    // AISC Table...: the picked names appended to the pool's text, one a line.
    void AddFromAisc(kyFormTexts& texts, kyDialogPort& port);
};

// Appends names to a pool text, each on a line of its own, without a break after the last.
std::string AppendPoolNames(std::string text, const std::vector<std::string>& names);

class kyAssignSteelDesignForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    const std::vector<kySteelCrit>* m_pCriteria = nullptr;
    int m_nCriteria = 0; // position in the criteria list
    int m_bUseCriteria = 0;
    int m_nExclusion = 0; // 0 included, 1 excluded
    int m_bUseExclusion = 0;
    int m_bAssignToSelected = 1;

    // A position out of the list (a criteria deleted since) becomes the first.
    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
    // Both "Use" boxes ticked (1) or cleared (0).
    static void SetUses(kyFormTexts& texts, int state);
};

class kyExcludeSteelDesignForm : public kyFormModel {
public:
    int m_nExclusion = 1; // 0 include, 1 exclude the selected members

    kyFormDesc Describe() override;
};
