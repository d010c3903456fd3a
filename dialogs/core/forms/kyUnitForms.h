// Settings > Units & Precisions and Settings > Tools > Unit Conversion: the model's unit system as one row
// of choices per quantity category, and a converter that changes nothing in the model.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "dialogs/core/kyFormModel.h"
#include "tools/kyUnit.h"

// One row of the units dialog: its label and the control ids of its unit list, format list and convert box.
struct kyUnitsRow {
    const char* label;
    int unitList, formatList, convertBox;
};
extern const std::array<kyUnitsRow, kUnitCategoryCount> UnitsRows;

// The units dialog's buttons and its save box.
enum kyUnitsControl : int {
    kyIDC_UNITS_CHECK_ALL = 3336,
    kyIDC_UNITS_CLEAR_ALL = 3011,
    kyIDC_UNITS_ENGLISH = 3348,
    kyIDC_UNITS_METRIC = 3349,
    kyIDC_UNITS_CONSISTENT_ENGLISH = 3357,
    kyIDC_UNITS_CONSISTENT_METRIC = 3358,
    kyIDC_UNITS_SAVE = 3350,
};

class kyUnitsModel {
public:
    // What a row's controls show: list positions and the box.
    struct Row {
        int unit = 0, format = 0, convert = 0;
    };

    kyUnit m_unit;
    int m_bLocked = 0; // the model is locked: no data may be converted
    int m_bSaveAsDefaults = 0;
    std::array<Row, kUnitCategoryCount> m_Rows{};

    // The category's unit labels in list order (temperatures by name), and the 12 number formats.
    static std::vector<std::string> UnitItems(int category);
    static std::vector<std::string> FormatItems();

    // The rows from m_unit (the dialog opening). A unit outside its category's run shows no choice (-1).
    void Init();
    // Check All and Clear All; nothing while locked.
    void CheckAll(bool on);
    // A standard system (its button's id) into m_unit and the lists; the convert boxes stay.
    void LoadPreset(int buttonId);
    // OK: m_unit from the rows. A list with no choice keeps the unit it had.
    void Store();
};

class kyUnitConversionForm : public kyFormModel {
public:
    int m_nType = 0;
    int m_nFrom = 0;
    int m_nTo = 0;
    double m_dFromValue = 1.0;
    std::string m_strToValue; // "%.7g" of the result

    // The ten unit types in list order, and the labels of one type's units.
    static std::vector<std::string> TypeItems();
    static std::vector<std::string> UnitItems(int type);
    // value in the type's unit `from` as its unit `to`; 0 for a type or unit outside the lists.
    static double Convert(int type, int from, int to, double value);

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    void Changed(int controlId, kyFormTexts& texts, kyDialogPort& port) override;
};
