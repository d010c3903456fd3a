// The dialogs that enter one load of a load case for the selected entities (nodal, point, line, surface,
// area and thermal loads) and the additional nodal masses, as forms. The caller sets the unit and the load
// cases and reads the members back on OK.
#pragma once

#include <string>
#include <vector>

#include "dialogs/core/kyFormModel.h"
#include "tools/kyLoadRecords.h"

struct kyUnit;

enum kyLoadEntryControl : int {
    kyIDC_LOAD_CASE = 3069,
    kyIDC_LOAD_UNIT = 3364,
    kyIDC_LOAD_VALUE = 3073,
    kyIDC_DIRECTION = 3091,
    kyIDC_SYSTEM = 3082,
    kyIDC_POINT_DISTANCE = 3080,
    kyIDC_LINE_START_VALUE = 3079,
    kyIDC_LINE_END_VALUE = 3071,
    kyIDC_LINE_START_DISTANCE = 3088,
    kyIDC_LINE_END_DISTANCE = 3318,
    kyIDC_AREA_DISTRIBUTION = 3070,
    kyIDC_TEMPERATURE = 3065,
    kyIDC_THERMAL_MEMBERS = 1376,
    kyIDC_THERMAL_SHELLS = 1377,
    kyIDC_THERMAL_BRICKS = 1378,
    kyIDC_MASS_X = 3048,
    kyIDC_MASS_Y = 3051,
    kyIDC_MASS_Z = 3056,
    kyIDC_MASS_OX = 3060,
    kyIDC_MASS_OY = 3064,
    kyIDC_MASS_OZ = 3067,
    kyIDC_MASS = 3430,
    kyIDC_INERTIA = 3431,
    kyIDC_MASS_UNIT = 3365,
    kyIDC_INERTIA_UNIT = 3432,
};

// The label of a unit category of the system; empty without a system.
std::string UnitLabel(const kyUnit* unit, int category);

// What every load dialog shares: the unit, the cases ("%d: %s") and the case chosen.
class kyLoadEntryForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    const std::vector<kyLoadCase>* m_pLoadCases = nullptr;
    int m_nLoadCase = 0;

    void Init(kyDialogPort& port) override;
    // A direction button was clicked: the value's unit label follows it.
    void DirectionChosen(kyDialogPort& port, int direction) const;

protected:
    kyFormField CaseField();
    // The unit category of the value for a direction (0 to 5); -1 for none.
    virtual int ValueCategory(int direction) const = 0;
    virtual int Direction() const { return 0; }
    kyFormDesc Started(const char* caption, int stringId, const char* okLabel);
};

class kyNodalLoadForm : public kyLoadEntryForm {
public:
    double m_dValue = 0.0;
    int m_nDirection = 0;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;

protected:
    int ValueCategory(int direction) const override;
    int Direction() const override { return m_nDirection; }
};

// One distance or a list of increments ("3@0.25"): OK leaves the positions along the member in m_vPositions.
class kyPointLoadForm : public kyLoadEntryForm {
public:
    std::vector<double> m_vPositions;
    double m_dValue = 0.0;
    int m_nSystem = 0;
    int m_nDirection = 1;
    std::string m_strDistance;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;

protected:
    int ValueCategory(int direction) const override;
    int Direction() const override { return m_nDirection; }
};

class kyLineLoadForm : public kyLoadEntryForm {
public:
    double m_dStartValue = 0.0;
    double m_dEndValue = 0.0;
    int m_nSystem = 0;
    int m_nDirection = 1;
    double m_dStartDistance = 0.0;
    double m_dEndDistance = 1.0;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
    // The start value was typed: the end value takes the same text, so a uniform load needs one entry.
    static void StartValueEdited(kyFormTexts& texts);

protected:
    int ValueCategory(int direction) const override;
    int Direction() const override { return m_nDirection; }
};

class kySurfaceLoadForm : public kyLoadEntryForm {
public:
    double m_dValue = 0.0;
    int m_nSystem = 0;
    int m_nDirection = 0;

    kySurfaceLoadForm() { m_nLoadCase = -1; }
    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;

protected:
    int ValueCategory(int direction) const override;
};

// Held by the document, so that every opening shows the last values.
class kyAreaLoadForm : public kyLoadEntryForm {
public:
    int m_nDistribution = 0;
    double m_dValue = 0.0;
    int m_nSystem = 0;
    int m_nDirection = 2;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
    // Local loads act only normal to the area: X and Y go, Z is chosen. Which directions the system allows.
    static void SystemChosen(kyFormTexts& texts, int system);
    static bool DirectionAllowed(int system, int direction) { return system != 0 || direction == 2; }

protected:
    int ValueCategory(int direction) const override;
};

class kyThermalLoadForm : public kyLoadEntryForm {
public:
    double m_dTemperature = 0.0;
    int m_bMembers = 1;
    int m_bShells = 1;
    int m_bBricks = 1;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;

protected:
    int ValueCategory(int direction) const override;
};

class kyNodalMassForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    int m_bOX = 0, m_bOY = 0, m_bOZ = 0, m_bX = 0, m_bY = 0, m_bZ = 0;
    double m_dMass = 0.0;
    double m_dInertia = 0.0;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
    // "<force>-sec^2/<length>" and "<force>-sec^2-<length>".
    std::string MassUnit() const;
    std::string InertiaUnit() const;
};
