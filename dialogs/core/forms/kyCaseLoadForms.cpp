/*
 * Builds the field lists for the fluid load, self weight and copy-loads dialogs and refuses
 * entries that could not give a load. Each Describe hands the addresses of the form's own members
 * to its fields, and Check, where a form has one, reads those members and names the first
 * offending control. The case lists all come from one helper, so a chosen index is a position in
 * the load case vector.
 */
#include "dialogs/core/forms/kyCaseLoadForms.h"

#include "dialogs/core/forms/kyLoadEntryForms.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

namespace {

enum {
    IDC_LOAD_CASE = 3069,
    IDC_START_VALUE = 3079,
    IDC_END_VALUE = 3071,
    IDC_START_COORDINATE = 1276,
    IDC_END_COORDINATE = 1277,
    IDC_FLUID_DIRECTION = 3091,
    IDC_MULTIPLIER = 3065,
    IDC_GRAVITY_DIRECTION = 3070,
    IDC_TO = 3214,
    IDC_FROM = 3409,
    IDC_FACTOR = 3408,
    IDC_DELETE_EXISTING = 3410,
};

} // namespace

// A null pointer gives an empty list. The number shown is the position plus one, so a first case
// labelled Dead reads "1: Dead" while its index in the list is 0.
std::vector<std::string> LoadCaseItems(const std::vector<kyLoadCase>* cases)
{
    std::vector<std::string> items;
    if (cases)
        for (std::size_t i = 0; i < cases->size(); ++i)
            items.push_back(kyFormat("%d: %s", static_cast<int>(i) + 1, (*cases)[i].label.c_str()));
    return items;
}

kyFormDesc kyFluidLoadForm::Describe()
{
    const std::string pressure = UnitLabel(m_pUnit, UC_SURFACE_PRESSURE);
    const std::string length = UnitLabel(m_pUnit, UC_LENGTH);
    kyFormDesc d;
    d.caption = "Fluid Load";
    d.okLabel = "Apply";
    d.fields = {
        ChoiceField(IDC_LOAD_CASE, "Load Case:", &m_nLoadCase, LoadCaseItems(m_pLoadCases)),
        RadioField(IDC_FLUID_DIRECTION, "Global direction of variation:", &m_nDirection, {"X", "Y", "Z"}),
        GroupField("Values"),
        RealField(IDC_START_VALUE, "Start", &m_dStartValue, pressure),
        RealField(IDC_END_VALUE, "End", &m_dEndValue, pressure),
        EndGroupField(),
        GroupField("Coordinates:"),
        RealField(IDC_START_COORDINATE, "Start", &m_dStartCoordinate, length),
        RealField(IDC_END_COORDINATE, "End", &m_dEndCoordinate, length),
        EndGroupField(),
        LabelField("Notes: surface loads will be applied to the selected shells in their local z directions."),
    };
    d.exchangeOrder = {IDC_LOAD_CASE,        IDC_START_VALUE,    IDC_END_VALUE,
                       IDC_START_COORDINATE, IDC_END_COORDINATE, IDC_FLUID_DIRECTION};
    return d;
}

std::optional<kyFormFailure> kyFluidLoadForm::Check()
{
    // Only a pair of zeros is refused: 0 at the start and 5 at the end passes.
    if (m_dStartValue == 0.0 && m_dEndValue == 0.0)
        return kyFormFailure{IDC_START_VALUE, "Invalid fluid load values."};
    // Equal coordinates leave no distance over which the pressure could vary. The comparison is
    // exact, so 2.0 and 2.001 pass.
    if (m_dStartCoordinate == m_dEndCoordinate)
        return kyFormFailure{IDC_START_COORDINATE, "Start and end coordinates can not be the same for fluid load."};
    return std::nullopt;
}

kyFormDesc kyGravityLoadForm::Describe()
{
    kyFormDesc d;
    d.caption = "Self Weight";
    d.fields = {
        ChoiceField(IDC_LOAD_CASE, "Consider self weight as load case:", &m_nLoadCase, LoadCaseItems(m_pLoadCases)),
        ChoiceField(IDC_GRAVITY_DIRECTION, "Self weight acts in global direction:", &m_nDirection,
                    {"Global X", "Global Y", "Global Z"}),
        RealField(IDC_MULTIPLIER, "Self weight multiplier (negative to reverse direction):", &m_dMultiplier),
    };
    d.exchangeOrder = {IDC_MULTIPLIER, IDC_GRAVITY_DIRECTION, IDC_LOAD_CASE};
    return d;
}

kyFormDesc kyCopyCaseLoadForm::Describe()
{
    // Both lists take the same items, so equal indices mean the same case, which Check relies on.
    const std::vector<std::string> cases = LoadCaseItems(m_pLoadCases);
    kyFormDesc d;
    d.caption = "Copy Case Loads";
    d.fields = {
        ChoiceField(IDC_FROM, "From:", &m_nFrom, cases),
        ChoiceField(IDC_TO, "To:", &m_nTo, cases),
        RealField(IDC_FACTOR, "Multiplied by:", &m_dFactor),
        FlagField(IDC_DELETE_EXISTING, "Delete existing loads in the target load case", &m_bDeleteExisting),
    };
    d.exchangeOrder = {IDC_FROM, IDC_TO, IDC_FACTOR, IDC_DELETE_EXISTING};
    return d;
}

std::optional<kyFormFailure> kyCopyCaseLoadForm::Check()
{
    // Both indices start at 0, so an untouched form fails here before its factor is looked at.
    if (m_nFrom == m_nTo)
        return kyFormFailure{IDC_TO, "Can not copy loads from the same load case."};
    // Negative factors pass; only an exact zero, which would cancel every copied load, is refused.
    if (m_dFactor == 0.0)
        return kyFormFailure{IDC_FACTOR, "Multiplication factor can not be 0."};
    return std::nullopt;
}
