/*
 * Builds and validates the dialogs that enter nodal, point, line, surface, area and thermal loads,
 * and additional nodal masses. The load forms begin their description with Started, which puts the
 * load case first, and then add their own fields. One unit label serves the load value: Init and
 * DirectionChosen fill it by asking the form's ValueCategory which kind of quantity the direction
 * stands for. Check returns the first failure together with the control it concerns, or nothing
 * when the input is acceptable. For point loads it also turns the distance text into m_vPositions,
 * so that list is valid only after a successful Check. The mass form stands apart, with no load
 * case and with unit texts composed from force and length.
 */
#include "dialogs/core/forms/kyLoadEntryForms.h"

#include <algorithm>
#include <cmath>

#include "dialogs/core/kvsStringTable.h"
#include "tools/kvsConstants.h"
#include "tools/kvsListText.h"
#include "tools/kvsText.h"
#include "tools/kvsWholeNumber.h"
#include "tools/kyException.h"
#include "tools/kyUnit.h"

// The ids are those the Describe methods give as captionStringId, with the same texts as their
// captions. The thermal form gives id 0 and has no entry.
static const kyStringTableEntries s_Strings{{3031, "Nodal Load"},
                                            {3033, "Point Load"},
                                            {3034, "Line Load"},
                                            {3133, "Surface Load"},
                                            {8104, "Area Load (on members)"},
                                            {3148, "Additional Masses to Nodes"}};

namespace {

// The order matters: the ValueCategory methods treat indices 0 to 2 as forces and 3 to 5 as
// moments.
const std::vector<std::string> kSixDirections = {"X", "Y", "Z", "OX", "OY", "OZ"};
const std::vector<std::string> kThreeDirections = {"X", "Y", "Z"};
// Local must stay at index 0, which kyAreaLoadForm::SystemChosen tests for.
const std::vector<std::string> kSystems = {"Local", "Global"};
const char* const kDistanceNote = "x100 % length\nfrom member start";

// A running sum that lands on an end within rounding still counts as that end.
constexpr double kPositionSlack = 1e-9;

// A text of blanks alone has to return early, since substr would throw for a start of npos.
// Example: two blanks, "ab" and one blank give first 2 and last 3, so length 2.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Every item a number or count@number: the list reader itself reads rubbish as 0, which would put a load at
// the member's start.
bool IsNumberList(const std::string& text)
{
    std::vector<std::string> counts, values;
    if (!ParseList(counts, values, text))
        return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string count = Trimmed(counts[i]);
        if (!count.empty() && !read_whole_integer(count, 1, static_cast<long long>(kMaxListValues)))
            return false;
        if (!read_whole_real(values[i]))
            return false;
    }
    return true;
}

// Ties a field to the shared unit label, so that DirectionChosen can rewrite its unit while the
// dialog is open.
kyFormField Unit(kyFormField field)
{
    field.unitId = kyIDC_LOAD_UNIT;
    return field;
}

} // namespace

// Returns an empty text for a missing unit, an unknown category or an index outside UnitNames.
// Both indices are tested before they are used, so callers need no checks of their own.
std::string UnitLabel(const kyUnit* unit, int category)
{
    if (!unit || category < 0 || category >= kUnitCategoryCount)
        return std::string();
    const int index = unit->unitIndex[category];
    return index >= 0 && index < kUnitCount ? std::string(UnitNames[index]) : std::string();
}

// Fills the unit label for the direction already stored in the form, before the user has chosen
// one.
void kyLoadEntryForm::Init(kyDialogPort& port)
{
    DirectionChosen(port, Direction());
}

// Takes the direction as an argument instead of reading Direction(), so the label follows the
// choice passed in.
void kyLoadEntryForm::DirectionChosen(kyDialogPort& port, int direction) const
{
    port.SetItemText(kyIDC_LOAD_UNIT, UnitLabel(m_pUnit, ValueCategory(direction)));
}

// Cases are numbered from 1 in the list, so index 0 shows as "1: " and its label. Without load
// cases the list is empty.
kyFormField kyLoadEntryForm::CaseField()
{
    std::vector<std::string> items;
    if (m_pLoadCases)
        for (std::size_t i = 0; i < m_pLoadCases->size(); ++i)
            items.push_back(kyFormat("%d: %s", static_cast<int>(i) + 1, (*m_pLoadCases)[i].label.c_str()));
    return ChoiceField(kyIDC_LOAD_CASE, "Load Case:", &m_nLoadCase, std::move(items));
}

kyFormDesc kyLoadEntryForm::Started(const char* caption, int stringId, const char* okLabel)
{
    kyFormDesc d;
    d.caption = caption;
    d.captionStringId = stringId;
    d.okLabel = okLabel;
    d.fields.push_back(CaseField());
    return d;
}

// Nodal load.

kyFormDesc kyNodalLoadForm::Describe()
{
    kyFormDesc d = Started("Nodal Load", 3031, "Apply to Selected Nodes");
    d.fields.push_back(Unit(RealField(kyIDC_LOAD_VALUE, "Value:", &m_dValue)));
    d.fields.push_back(RadioField(kyIDC_DIRECTION, "Global Direction", &m_nDirection, kSixDirections));
    return d;
}

std::optional<kyFormFailure> kyNodalLoadForm::Check()
{
    if (m_dValue == 0.0)
        return kyFormFailure{kyIDC_LOAD_VALUE, "Load value must be nonzero."};
    return std::nullopt;
}

// Directions 0 to 2 are translations and take a force; 3 to 5 are rotations and take a moment.
// Example: OY is index 4, so the label changes to the moment unit.
int kyNodalLoadForm::ValueCategory(int direction) const
{
    return direction < 3 ? UC_FORCE : UC_MOMENT;
}

// Point load.

kyFormDesc kyPointLoadForm::Describe()
{
    kyFormDesc d = Started("Point Load", 3033, "Apply to Selected Members");
    d.fields.push_back(Unit(RealField(kyIDC_LOAD_VALUE, "Value:", &m_dValue)));
    // The distance is a text field, not a real one, because it may hold a list; Check does the
    // parsing.
    kyFormField distance = TextField(kyIDC_POINT_DISTANCE, "Distance:", &m_strDistance);
    distance.unit = kDistanceNote;
    d.fields.push_back(distance);
    d.fields.push_back(LabelField("Note:  In addition to being a single input, distance may also be specified as a "
                                  "list such as \"3@0.25\", which will create 3 loads at quarter points on the "
                                  "member."));
    d.fields.push_back(ColumnField());
    d.fields.push_back(RadioField(kyIDC_SYSTEM, "Coordinate System", &m_nSystem, kSystems));
    d.fields.push_back(RadioField(kyIDC_DIRECTION, "Direction", &m_nDirection, kSixDirections));
    return d;
}

std::optional<kyFormFailure> kyPointLoadForm::Check()
{
    if (m_dValue == 0.0)
        return kyFormFailure{kyIDC_LOAD_VALUE, "Load value must be nonzero."};
    if (m_strDistance.empty())
        return kyFormFailure{kyIDC_POINT_DISTANCE, "Invalid distance specified."};
    std::vector<double> numbers;
    try {
        // IsNumberList has to come first, because ParseList into numbers would accept unreadable
        // items. A refused text, a failed parse and a kyException all end as an empty list, and so
        // as one message.
        if (!IsNumberList(m_strDistance) || !ParseList(numbers, m_strDistance))
            numbers.clear();
    } catch (const kyException&) {
        numbers.clear();
    }
    if (numbers.empty())
        return kyFormFailure{kyIDC_POINT_DISTANCE, "Invalid distance or distance list."};
    // A single number out of range gets its own message. Lists are judged by their running sum
    // below instead.
    if (numbers.size() == 1 && (numbers[0] > 1.0 || numbers[0] < 0.0))
        return kyFormFailure{kyIDC_POINT_DISTANCE, "Distance must be between 0 and 1."};
    // The numbers are increments along the member; the walk ends at the first sum past either end.
    m_vPositions.clear();
    double sum = 0.0;
    for (double step : numbers) {
        sum += step;
        // The sum may go down as well as up: "0.5, -0.2" gives 0.5 and then 0.3, so positions need
        // not be ascending. A sum of 1.0000000001 is within the slack and is stored as exactly 1.0
        // by the clamp.
        if (sum > 1.0 + kPositionSlack || sum < -kPositionSlack)
            break;
        m_vPositions.push_back(std::clamp(sum, 0.0, 1.0));
    }
    if (m_vPositions.empty())
        return kyFormFailure{kyIDC_POINT_DISTANCE, "Invalid distance list."};
    return std::nullopt;
}

int kyPointLoadForm::ValueCategory(int direction) const
{
    return direction < 3 ? UC_FORCE : UC_MOMENT;
}

// Line load.

kyFormDesc kyLineLoadForm::Describe()
{
    kyFormDesc d = Started("Line Load", 3034, "Apply to Selected Members");
    d.fields.push_back(GroupField("Values"));
    // Only the start value is tied to the unit label; the end value is in the same unit, as both
    // share one direction.
    d.fields.push_back(Unit(RealField(kyIDC_LINE_START_VALUE, "Start", &m_dStartValue)));
    d.fields.push_back(RealField(kyIDC_LINE_END_VALUE, "End", &m_dEndValue));
    d.fields.push_back(EndGroupField());
    d.fields.push_back(GroupField("Distances:"));
    // Distances are fractions of the member length, so 0.25 means a quarter of the way from its
    // start.
    kyFormField start = Ranged(RealField(kyIDC_LINE_START_DISTANCE, "Start", &m_dStartDistance), 0.0, 1.0);
    start.unit = kDistanceNote;
    d.fields.push_back(start);
    d.fields.push_back(Ranged(RealField(kyIDC_LINE_END_DISTANCE, "End", &m_dEndDistance), 0.0, 1.0));
    d.fields.push_back(EndGroupField());
    d.fields.push_back(ColumnField());
    d.fields.push_back(RadioField(kyIDC_SYSTEM, "Coordinate System", &m_nSystem, kSystems));
    d.fields.push_back(RadioField(kyIDC_DIRECTION, "Direction", &m_nDirection, kSixDirections));
    return d;
}

std::optional<kyFormFailure> kyLineLoadForm::Check()
{
    // One end may be zero, which gives a triangular load such as 0 to 5.
    if (m_dStartValue == 0.0 && m_dEndValue == 0.0)
        return kyFormFailure{kyIDC_LINE_START_VALUE, "Either start or end load value must be nonzero."};
    // Equal distances are refused too, since the load would have no length.
    if (m_dStartDistance >= m_dEndDistance)
        return kyFormFailure{kyIDC_LINE_END_DISTANCE, "End distance must be greater than start distance."};
    return std::nullopt;
}

// Copies the start value over whatever the end value was, which makes a uniform load the default.
// For a varying load the end value has to be entered after the start value.
void kyLineLoadForm::StartValueEdited(kyFormTexts& texts)
{
    texts[kyIDC_LINE_END_VALUE] = texts[kyIDC_LINE_START_VALUE];
}

// Same split as for point loads, but per unit of length.
int kyLineLoadForm::ValueCategory(int direction) const
{
    return direction < 3 ? UC_LINEAR_FORCE : UC_LINEAR_MOMENT;
}

// Surface load.

kyFormDesc kySurfaceLoadForm::Describe()
{
    kyFormDesc d = Started("Surface Load", 3133, "Apply to Selected Shells");
    d.fields.push_back(Unit(RealField(kyIDC_LOAD_VALUE, "Value:", &m_dValue)));
    d.fields.push_back(RadioField(kyIDC_SYSTEM, "Coordinate System", &m_nSystem, kSystems));
    d.fields.push_back(RadioField(kyIDC_DIRECTION, "Direction", &m_nDirection, kThreeDirections));
    return d;
}

std::optional<kyFormFailure> kySurfaceLoadForm::Check()
{
    if (m_dValue == 0.0)
        return kyFormFailure{kyIDC_LOAD_VALUE, "Load value must be nonzero."};
    return std::nullopt;
}

// The direction is ignored: all three choices are translations and share the pressure unit.
int kySurfaceLoadForm::ValueCategory(int) const
{
    return UC_SURFACE_PRESSURE;
}

// Area load.

kyFormDesc kyAreaLoadForm::Describe()
{
    kyFormDesc d = Started("Area Load (on members)", 8104, "Apply");
    d.fields.push_back(
        ChoiceField(kyIDC_AREA_DISTRIBUTION, "Load distribution:", &m_nDistribution,
                    {"Two way (rectangular sub-areas)", "Short sides (rectangular sub-areas)",
                     "Long sides (rectangular sub-areas)", "AB and CD sides (rectangular sub-areas)",
                     "BC and AD sides (rectangular sub-areas)", "Centroid-based", "Circumference-based"}));
    d.fields.push_back(Unit(RealField(kyIDC_LOAD_VALUE, "Value:", &m_dValue)));
    d.fields.push_back(RadioField(kyIDC_SYSTEM, "Coordinate System", &m_nSystem, kSystems));
    d.fields.push_back(RadioField(kyIDC_DIRECTION, "Direction", &m_nDirection, kThreeDirections));
    d.fields.push_back(LabelField("Note: Pick 4 nodes (4th node may be the same as the 1st one) to define load area "
                                  "after pressing the \"Apply\" button."));
    return d;
}

// Choosing Local moves the direction to Z, written as the text of its index in kThreeDirections.
// Choosing Global leaves the direction alone.
void kyAreaLoadForm::SystemChosen(kyFormTexts& texts, int system)
{
    if (system == 0)
        texts[kyIDC_DIRECTION] = "2";
}

std::optional<kyFormFailure> kyAreaLoadForm::Check()
{
    if (m_dValue == 0.0)
        return kyFormFailure{kyIDC_LOAD_VALUE, "Load value must be nonzero."};
    return std::nullopt;
}

int kyAreaLoadForm::ValueCategory(int) const
{
    return UC_SURFACE_PRESSURE;
}

// Thermal load.

kyFormDesc kyThermalLoadForm::Describe()
{
    // The three flags are independent, so one temperature can go to members, shells and bricks
    // together.
    kyFormDesc d = Started("Thermal Load", 0, "Apply");
    d.fields.push_back(Unit(RealField(kyIDC_TEMPERATURE, "Temperature Increase:", &m_dTemperature)));
    d.fields.push_back(FlagField(kyIDC_THERMAL_MEMBERS, "Apply to selected members", &m_bMembers));
    d.fields.push_back(FlagField(kyIDC_THERMAL_SHELLS, "Apply to selected shells", &m_bShells));
    d.fields.push_back(FlagField(kyIDC_THERMAL_BRICKS, "Apply to selected bricks", &m_bBricks));
    return d;
}

std::optional<kyFormFailure> kyThermalLoadForm::Check()
{
    // A negative value passes, so a temperature drop can be entered; only zero is refused.
    if (m_dTemperature == 0.0)
        return kyFormFailure{kyIDC_TEMPERATURE, "Temperature increase must be nonzero"};
    return std::nullopt;
}

int kyThermalLoadForm::ValueCategory(int) const
{
    return UC_TEMPERATURE;
}

// Nodal masses.

std::string kyNodalMassForm::MassUnit() const
{
    // Mass is force divided by acceleration, hence force times seconds squared over length. With
    // labels "lb" and "ft" this reads "lb-sec^2/ft".
    return kyFormat("%s-sec^2/%s", UnitLabel(m_pUnit, UC_FORCE).c_str(), UnitLabel(m_pUnit, UC_LENGTH).c_str());
}

std::string kyNodalMassForm::InertiaUnit() const
{
    // Mass times length squared: one length cancels against the divisor in MassUnit and one
    // remains, so "lb-sec^2/ft" becomes "lb-sec^2-ft".
    return kyFormat("%s-sec^2-%s", UnitLabel(m_pUnit, UC_FORCE).c_str(), UnitLabel(m_pUnit, UC_LENGTH).c_str());
}

// Does not use Started, because masses belong to no load case. Each value has its own unit label,
// and neither depends on a direction.
kyFormDesc kyNodalMassForm::Describe()
{
    kyFormDesc d;
    d.caption = "Additional Masses to Nodes";
    d.captionStringId = 3148;
    d.okLabel = "Apply to Selected Nodes";
    kyFormField mass = Ranged(RealField(kyIDC_MASS, "Value:", &m_dMass, MassUnit()), 0.0, 1e20);
    mass.unitId = kyIDC_MASS_UNIT;
    kyFormField inertia = Ranged(RealField(kyIDC_INERTIA, "Value:", &m_dInertia, InertiaUnit()), 0.0, 1e20);
    inertia.unitId = kyIDC_INERTIA_UNIT;
    d.fields = {GroupField("Nodal Mass"),
                mass,
                LabelField("Apply to directions:"),
                FlagField(kyIDC_MASS_X, "X", &m_bX),
                FlagField(kyIDC_MASS_Y, "Y", &m_bY),
                FlagField(kyIDC_MASS_Z, "Z", &m_bZ),
                EndGroupField(),
                ColumnField(),
                GroupField("Nodal Mass Moment of Inertia"),
                inertia,
                LabelField("Apply to directions:"),
                FlagField(kyIDC_MASS_OX, "OX", &m_bOX),
                FlagField(kyIDC_MASS_OY, "OY", &m_bOY),
                FlagField(kyIDC_MASS_OZ, "OZ", &m_bOZ),
                EndGroupField()};
    // Differs from the order on screen: the six direction flags come before the two values.
    d.exchangeOrder = {kyIDC_MASS_OX, kyIDC_MASS_OY, kyIDC_MASS_OZ, kyIDC_MASS_X,
                       kyIDC_MASS_Y,  kyIDC_MASS_Z,  kyIDC_MASS,    kyIDC_INERTIA};
    return d;
}

// Directions matter only for a value that is not zero. Mass 5 with X ticked and inertia 0 passes
// without any of OX, OY and OZ. Mass 0 with inertia 2 needs one of those three but none of X, Y
// and Z.
std::optional<kyFormFailure> kyNodalMassForm::Check()
{
    if (m_dMass != 0.0 && !m_bX && !m_bY && !m_bZ)
        return kyFormFailure{kyIDC_MASS_X, "No direction is selected to apply mass."};
    if (m_dMass == 0.0 && m_dInertia == 0.0)
        return kyFormFailure{kyIDC_MASS, "Mass or mass moment of inertia must be nonzero."};
    if (m_dInertia != 0.0 && !m_bOX && !m_bOY && !m_bOZ)
        return kyFormFailure{kyIDC_MASS_OX, "No direction is selected to apply mass moment of inertia."};
    return std::nullopt;
}
