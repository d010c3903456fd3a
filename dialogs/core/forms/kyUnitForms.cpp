/*
 * Serves two dialogs about units. kyUnitsModel turns the absolute unit indices of a kyUnit into
 * list positions counted from the start of the category's run, lets the rows be edited or filled
 * from a preset, and turns them back in Store, so Init has to come before the editing and Store
 * after it. kyUnitConversionForm keeps its own choices and recalculates its result as the fields
 * change, from a table of factors indexed like the unit names.
 */
#include "dialogs/core/forms/kyUnitForms.h"

#include <cmath>

#include "tools/kvsConstants.h"
#include "tools/kvsText.h"
#include "tools/kvsWholeNumber.h"

const std::array<kyUnitsRow, kUnitCategoryCount> UnitsRows = {{
    {"Length:", 3355, 3255, 3331},
    {"Dimension:", 3214, 3256, 3332},
    {"Force:", 3219, 3261, 3338},
    {"Linear force:", 3220, 3262, 3339},
    {"Moment:", 3221, 3263, 3340},
    {"Linear moment:", 3222, 3264, 3341},
    {"Surface force:", 3226, 3266, 3342},
    {"Displacement:", 3225, 3265, 3343},
    {"Rotation", 3274, 3276, 3347},
    {"Temperature:", 3227, 3268, 3353},
    {"Modulus (E, Fy, etc.):", 3215, 3257, 3333},
    {"Weight density:", 3217, 3259, 3335},
    {"Reinforcement. area:", 3223, 3267, 3354},
    {"Stress:", 3224, 3273, 3356},
    {"Node Kx, Ky, Kz:", 3269, 3270, 3345},
    {"Node Kox, Koy, Koz.:", 3271, 3272, 3346},
    {"Line Kx, Ky, Kz:", 3277, 3278, 3351},
    {"Area Kx, Ky, Kz:", 3279, 3280, 3352},
}};

namespace {

std::vector<std::string> run_labels(int first, int count)
{
    std::vector<std::string> items;
    // The second bound stops a run from reading past the end of UnitNames.
    for (int i = first; i < first + count && i < kUnitCount; ++i)
        items.emplace_back(UnitNames[i]);
    return items;
}

// The converter's unit types: name, first label and number of units.
struct kyUnitType {
    const char* name;
    int first, count;
};
// The runs must not overlap: Force takes indices 15 to 20, Moment 21 to 36 and Linear Force 37 to
// 52. UnitItems and Convert both rely on these numbers, so a wrong start would spoil the labels
// and the factors together.
constexpr kyUnitType kUnitTypes[] = {
    {"Length", 0, 5},           {"Area", 5, 5},     {"Volume", 10, 5},         {"Force", 15, 6},
    {"Linear Force", 37, 16},   {"Moment", 21, 16}, {"Linear Moment", 53, 16}, {"Pressure", 69, 16},
    {"Weight Density", 85, 16}, {"Angle", 101, 2},
};
constexpr int kTypeCount = static_cast<int>(std::size(kUnitTypes));

enum : int { kType = 3410, kFrom = 3409, kTo = 3214, kFromValue = 3210, kToValue = 3211 };

// A list's choice arrives as its position written as text; a missing or unreadable entry leaves
// the fallback in force.
int text_index(const kyFormTexts& texts, int id, int fallback)
{
    const auto it = texts.find(id);
    return it == texts.end() ? fallback : read_whole_int(it->second).value_or(fallback);
}

} // namespace

std::vector<std::string> kyUnitsModel::UnitItems(int category)
{
    if (category == UC_TEMPERATURE)
        return {"Fahrenheit", "Celsius"};
    if (category < 0 || category >= kUnitCategoryCount)
        return {};
    return run_labels(UnitGroupFirst[category], UnitGroupSize[category]);
}

std::vector<std::string> kyUnitsModel::FormatItems()
{
    return std::vector<std::string>(NumberFormats, NumberFormats + kNumberFormatCount);
}

void kyUnitsModel::Init()
{
    for (int i = 0; i < kUnitCategoryCount; ++i) {
        Row& r = m_Rows[i];
        // The row holds a position within the category: index 17 in a run that starts at 15
        // becomes 2. Store skips a -1, so a value that could not be shown survives.
        r.unit = is_unit_of_category(i, m_unit.unitIndex[i]) ? m_unit.unitIndex[i] - UnitGroupFirst[i] : -1;
        r.format = m_unit.precision[i] >= 0 && m_unit.precision[i] < kNumberFormatCount ? m_unit.precision[i] : -1;
        r.convert = m_unit.convert[i] != 0;
    }
}

void kyUnitsModel::CheckAll(bool on)
{
    if (m_bLocked)
        return;
    for (Row& r : m_Rows)
        r.convert = on;
}

void kyUnitsModel::LoadPreset(int buttonId)
{
    switch (buttonId) {
    case kyIDC_UNITS_ENGLISH:
        m_unit.SetEnglish();
        break;
    case kyIDC_UNITS_METRIC:
        m_unit.SetMetric();
        break;
    case kyIDC_UNITS_CONSISTENT_ENGLISH:
        m_unit.SetConsistentEnglish();
        break;
    case kyIDC_UNITS_CONSISTENT_METRIC:
        m_unit.SetConsistentMetric();
        break;
    default:
        return;
    }
    // The preset has already changed m_unit, without waiting for Store. Unlike Init, this does no
    // range test and relies on the presets choosing units inside each category's run.
    for (int i = 0; i < kUnitCategoryCount; ++i) {
        m_Rows[i].unit = m_unit.unitIndex[i] - UnitGroupFirst[i];
        m_Rows[i].format = m_unit.precision[i];
    }
}

void kyUnitsModel::Store()
{
    for (int i = 0; i < kUnitCategoryCount; ++i) {
        const Row& r = m_Rows[i];
        if (r.unit >= 0 && r.unit < UnitGroupSize[i])
            m_unit.unitIndex[i] = UnitGroupFirst[i] + r.unit;
        if (r.format >= 0 && r.format < kNumberFormatCount)
            m_unit.precision[i] = r.format;
        m_unit.convert[i] = r.convert != 0;
    }
}

std::vector<std::string> kyUnitConversionForm::TypeItems()
{
    std::vector<std::string> items;
    for (const kyUnitType& t : kUnitTypes)
        items.emplace_back(t.name);
    return items;
}

std::vector<std::string> kyUnitConversionForm::UnitItems(int type)
{
    if (type < 0 || type >= kTypeCount)
        return {};
    return run_labels(kUnitTypes[type].first, kUnitTypes[type].count);
}

double kyUnitConversionForm::Convert(int type, int from, int to, double value)
{
    if (type < 0 || type >= kTypeCount)
        return 0.0;
    const kyUnitType& t = kUnitTypes[type];
    if (from < 0 || from >= t.count || to < 0 || to >= t.count)
        return 0.0;
    // Multiplying by the first factor goes to the base that the type's units share, and dividing
    // by the second leaves it again. With factors of, say, 12 and 1, a value of 2 becomes 24. The
    // tests above keep both indices inside the type's run.
    return value * UnitFactors[t.first + from] / UnitFactors[t.first + to];
}

kyFormDesc kyUnitConversionForm::Describe()
{
    kyFormDesc d;
    d.caption = "Unit Conversion";
    // Both unit lists are built from m_nType, so they fit the type the form opens with; Changed
    // replaces them when another type is chosen.
    d.fields = {
        ChoiceField(kType, "Unit type:", &m_nType, TypeItems()),
        ChoiceField(kFrom, "From unit:", &m_nFrom, UnitItems(m_nType)),
        ChoiceField(kTo, "To unit:", &m_nTo, UnitItems(m_nType)),
        RealField(kFromValue, "From value:", &m_dFromValue),
        ReadOnly(TextField(kToValue, "To value:", &m_strToValue)),
    };
    d.okLabel = "Close";
    d.hasCancel = false;
    d.okApplies = false;
    return d;
}

void kyUnitConversionForm::Init(kyDialogPort&)
{
    m_strToValue = kyFormat("%.7g", Convert(m_nType, m_nFrom, m_nTo, m_dFromValue));
}

void kyUnitConversionForm::Changed(int controlId, kyFormTexts& texts, kyDialogPort& port)
{
    // The result field is written by this method, so a change reported for it must not start
    // another calculation.
    if (controlId == kToValue)
        return;
    if (controlId == kType) {
        const int type = text_index(texts, kType, m_nType);
        if (type < 0 || type >= kTypeCount)
            return;
        if (type != m_nType) {
            m_nType = type;
            const std::vector<std::string> units = UnitItems(type);
            port.SetListItems(kFrom, units);
            port.SetListItems(kTo, units);
            // Positions from the old type mean nothing in the new lists and may lie beyond them:
            // Pressure has 16 units, Angle only 2. The reset has to precede the two reads below,
            // which pick these texts up.
            texts[kFrom] = texts[kTo] = "0";
        }
    }
    m_nFrom = text_index(texts, kFrom, m_nFrom);
    m_nTo = text_index(texts, kTo, m_nTo);
    // Half-typed numbers ("1e", "-") are normal while typing: the result waits instead of a message each key.
    const auto value = read_whole_real(texts.count(kFromValue) ? texts.at(kFromValue) : std::string());
    // The result goes blank, while m_dFromValue keeps the last number that could be read.
    if (!value || !std::isfinite(*value)) {
        m_strToValue.clear();
    } else {
        m_dFromValue = *value;
        m_strToValue = kyFormat("%.7g", Convert(m_nType, m_nFrom, m_nTo, m_dFromValue));
    }
    texts[kToValue] = m_strToValue;
}
