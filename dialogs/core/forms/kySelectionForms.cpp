/*
 * Describes and checks the dialogs that select items or freeze all but a plane or level, and
 * builds the check list used for selecting by property. Describe binds fields to the form's
 * members, and Check then refuses ranges that make no sense. The two freeze forms also rewrite a
 * label while open, each time another plane or level is chosen. The property model works on a
 * table the caller points it at: Lines gives the rows, and StoreChecked turns their ticks into
 * positions in the same order. Tables and unit records are borrowed by pointer and may be null.
 */
#include "dialogs/core/forms/kySelectionForms.h"

#include <cstdlib>

#include "tools/kvsConstants.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

namespace {

// IDC_COORDINATE_LABEL and IDC_ELEVATION belong to texts, not inputs; they have ids so that
// SetItemText can reach them.
enum {
    IDC_SELECT_MODE = 1400,
    IDC_MIN_X = 3003,
    IDC_MAX_X = 3004,
    IDC_MIN_Y = 3005,
    IDC_MAX_Y = 3006,
    IDC_MIN_Z = 3007,
    IDC_MAX_Z = 3008,
    IDC_APPLY_NODES = 3009,
    IDC_APPLY_MEMBERS = 3010,
    IDC_APPLY_SHELLS = 3011,
    IDC_APPLY_BRICKS = 3012,
    IDC_DELTA = 3113,
    IDC_FROM = 3114,
    IDC_TO = 3116,
    IDC_MIN_RATIO = 3154,
    IDC_MAX_RATIO = 3155,
    IDC_COORDINATE_LABEL = 3156,
    IDC_COORDINATE = 3157,
    IDC_PLANE = 3158,
    IDC_LEVEL = 3159,
    IDC_ELEVATION = 3160,
};

// Shared by the three selection forms, so that the id and the order of the modes agree among them.
kyFormField ModeField(int* mode)
{
    return ChoiceField(IDC_SELECT_MODE, "Selection mode:", mode, SelectModeItems());
}

// Appends one line per record, such as "3: Concrete" for number 3; a null table adds nothing. The
// number shown is the record's own, while StoreChecked reports the row's position.
template <typename R> void NumberedLines(std::vector<std::string>& lines, const std::vector<R>* records)
{
    if (records)
        for (const R& r : *records)
            lines.push_back(kyFormat("%d: %s", r.number, r.label.c_str()));
}

} // namespace

std::string LengthUnitLabel(const kyUnit* unit)
{
    return unit ? UnitNames[unit->unitIndex[UC_LENGTH]] : std::string();
}

const std::vector<std::string>& SelectModeItems()
{
    // The index of an item is the stored mode, so the order must stay: 0 selects, 1 unselects, 2
    // reverses. The list is static, which keeps the returned reference valid.
    static const std::vector<std::string> items = {"Select", "Unselect", "Reverse Select"};
    return items;
}

kyFormDesc kySelect3dForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Select by Coordinates";
    d.fields = {
        GroupField("Minimum Coordinates"),
        RealField(IDC_MIN_X, "X:", &m_dMinX, length),
        RealField(IDC_MIN_Y, "Y:", &m_dMinY, length),
        RealField(IDC_MIN_Z, "Z:", &m_dMinZ, length),
        EndGroupField(),
        ColumnField(),
        GroupField("Maximum Coordinates"),
        RealField(IDC_MAX_X, "X:", &m_dMaxX, length),
        RealField(IDC_MAX_Y, "Y:", &m_dMaxY, length),
        RealField(IDC_MAX_Z, "Z:", &m_dMaxZ, length),
        EndGroupField(),
        ColumnField(),
        ModeField(&m_nSelectMode),
        FlagField(IDC_APPLY_NODES, "Apply to Nodes", &m_bApplyToNodes),
        FlagField(IDC_APPLY_MEMBERS, "Apply to Members", &m_bApplyToMembers),
        FlagField(IDC_APPLY_SHELLS, "Apply to Shells", &m_bApplyToShells),
        FlagField(IDC_APPLY_BRICKS, "Apply to Bricks", &m_bApplyToBricks),
    };
    // Pairs minimum and maximum axis by axis, while the layout puts all minimums in one column and
    // all maximums in the next.
    d.exchangeOrder = {IDC_MIN_X,         IDC_MAX_X,        IDC_MIN_Y,       IDC_MAX_Y,
                       IDC_MIN_Z,         IDC_MAX_Z,        IDC_SELECT_MODE, IDC_APPLY_NODES,
                       IDC_APPLY_MEMBERS, IDC_APPLY_SHELLS, IDC_APPLY_BRICKS};
    return d;
}

std::optional<kyFormFailure> kySelect3dForm::Check()
{
    // Equal limits pass, so a flat box such as Z from 12 to 12 is allowed. One reversed axis is
    // enough to refuse the input, and the failure names the minimum X edit whichever axis it was.
    if (m_dMinX > m_dMaxX || m_dMinY > m_dMaxY || m_dMinZ > m_dMaxZ)
        return kyFormFailure{IDC_MIN_X, "Invalid minimum and maximum coordinates specified."};
    return std::nullopt;
}

kyFormDesc kySelectByIDsForm::Describe()
{
    // Indexed by m_nType. Type 2 has no caption of its own; its null entry, like a type outside 0
    // to 4, leads to the general caption below.
    static const char* const captions[] = {"Select Nodes by IDs", "Select Members by IDs", nullptr,
                                           "Select Shell4s by IDs", "Select Bricks by IDs"};
    kyFormDesc d;
    d.caption = m_nType >= 0 && m_nType < 5 && captions[m_nType] ? captions[m_nType] : "Select by IDs";
    d.fields = {
        GroupField("ID Range"),
        Ranged(UnsignedField(IDC_FROM, "From:", &m_nFrom), 1, 100000000),
        Ranged(UnsignedField(IDC_TO, "To:", &m_nTo), 1, 100000000),
        Ranged(UnsignedField(IDC_DELTA, "Delta:", &m_nDelta), 0, 100000000),
        EndGroupField(),
        ModeField(&m_nSelectMode),
    };
    d.exchangeOrder = {IDC_DELTA, IDC_FROM, IDC_TO, IDC_SELECT_MODE};
    return d;
}

std::optional<kyFormFailure> kySelectByIDsForm::Check()
{
    // The order of the two tests matters. The IDs are unsigned, so To 5 minus From 10 would wrap
    // to a huge number; the first test stops that before the subtraction. From 1 to 10 the
    // difference is 9, so a delta of 9 passes and 10 fails.
    if (m_nTo < m_nFrom || m_nDelta > m_nTo - m_nFrom)
        return kyFormFailure{IDC_TO,
                             "Invalid ID range.\nTo-ID must be equal or greater than From-ID.\nDelta-ID must be "
                             "equal or less than the difference between To-ID and From-ID."};
    // A delta of zero is accepted only for a single ID. For From 5 and To 5 it is also the only
    // delta possible, as the test above refuses anything over 0.
    if (m_nDelta == 0 && m_nFrom != m_nTo)
        return kyFormFailure{IDC_DELTA, "Invalid Delta-ID."};
    return std::nullopt;
}

kyFormDesc kySelectByUnityRatiosForm::Describe()
{
    kyFormDesc d;
    d.caption = "Select by Unity Check Ratios";
    d.fields = {
        RealField(IDC_MIN_RATIO, "Minimum Ratio:", &m_dMinRatio),
        RealField(IDC_MAX_RATIO, "Maximum Ratio:", &m_dMaxRatio),
        ModeField(&m_nSelectMode),
        LabelField("Note: Unity check ratios can be 999.9 for members whose sections are too small to perform design."),
    };
    return d;
}

std::optional<kyFormFailure> kySelectByUnityRatiosForm::Check()
{
    // Together with the next test this also keeps the maximum from being negative, so no separate
    // test is needed for it.
    if (m_dMinRatio < 0.0)
        return kyFormFailure{IDC_MIN_RATIO, "Minimum ratio must not be less than 0"};
    if (m_dMinRatio > m_dMaxRatio)
        return kyFormFailure{IDC_MIN_RATIO, "Minimum ratio must not be greater than maximum ratio"};
    return std::nullopt;
}

std::string kyFreezeAllExceptPlaneForm::CoordinateLabel(int plane)
{
    // Names the axis normal to the plane: YZ (1) is fixed by an X coordinate, XY (2) by a Z
    // coordinate. XZ (0) and any other value give Y.
    return plane == 1 ? "X coordinate:" : plane == 2 ? "Z coordinate:" : "Y coordinate:";
}

kyFormDesc kyFreezeAllExceptPlaneForm::Describe()
{
    kyFormDesc d;
    d.caption = "Freeze All Except Plane";
    kyFormField plane = ChoiceField(IDC_PLANE, "Plane:", &m_nPlane, {"XZ Plane", "YZ Plane", "XY Plane"});
    // The text of a choice field is the index of the chosen item in digits, hence the atoi. Only
    // the label changes; the coordinate already typed stays in its edit. CoordinateLabel is
    // static, so the action needs no pointer to the form.
    plane.action = [](kyFormTexts& texts, kyDialogPort& port) {
        port.SetItemText(IDC_COORDINATE_LABEL, CoordinateLabel(std::atoi(texts[IDC_PLANE].c_str())));
    };
    kyFormField coordinate =
        RealField(IDC_COORDINATE, CoordinateLabel(m_nPlane), &m_dCoordinate, LengthUnitLabel(m_pUnit));
    // Gives the label an id of its own, the one the action above writes to. The first label
    // already follows m_nPlane, so this form needs no Init.
    coordinate.labelId = IDC_COORDINATE_LABEL;
    d.fields = {plane, coordinate};
    d.exchangeOrder = {IDC_COORDINATE, IDC_PLANE};
    return d;
}

std::string kyFreezeAllExceptLevelForm::ElevationText(int index) const
{
    // Covers a missing table, an empty one and an index outside it, so callers can pass an index
    // without testing it first.
    if (!m_pLevels || index < 0 || index >= static_cast<int>(m_pLevels->size()))
        return std::string();
    // %g keeps six significant digits and drops trailing zeros: 12.50 shows as "Elevation = 12.5
    // ft", and 12345.678 as 12345.7.
    return kyFormat("Elevation = %g %s", (*m_pLevels)[index].fElevation, LengthUnitLabel(m_pUnit).c_str());
}

kyFormDesc kyFreezeAllExceptLevelForm::Describe()
{
    std::vector<std::string> labels;
    if (m_pLevels)
        for (const kyLevel& l : *m_pLevels)
            labels.push_back(l.label);
    kyFormDesc d;
    d.caption = "Freeze All Except Level";
    kyFormField level = ChoiceField(IDC_LEVEL, "Level:", &m_nLevel, labels);
    // Reads the level table again at each change of the choice, so the form and the table have to
    // live as long as the dialog.
    level.action = [this](kyFormTexts& texts, kyDialogPort& port) {
        port.SetItemText(IDC_ELEVATION, ElevationText(std::atoi(texts[IDC_LEVEL].c_str())));
    };
    // Room for the longest elevation the list can show.
    std::string widest;
    // Compares character counts, not drawn widths. With no levels the text stays empty.
    for (int i = 0; m_pLevels && i < static_cast<int>(m_pLevels->size()); ++i)
        if (ElevationText(i).size() > widest.size())
            widest = ElevationText(i);
    d.fields = {level, LabelField(widest, IDC_ELEVATION)};
    return d;
}

void kyFreezeAllExceptLevelForm::Init(kyDialogPort& port)
{
    // The description carries the longest text, which need not belong to the chosen level. This
    // replaces it with the right one on opening; otherwise it would stay until the user picked
    // another level.
    port.SetItemText(IDC_ELEVATION, ElevationText(m_nLevel));
}

std::string kySelectByPropertiesModel::Caption() const
{
    // Captions, prompts and the cases of Lines share one numbering, 0 to 8. A new kind needs an
    // entry at the same index in each, and the bounds in Caption and Prompt raised.
    static const char* const captions[] = {"Select Members by Sections",
                                           "Select Shells by Thicknesses",
                                           "Select Elements by Materials",
                                           "Select Members by Orientations",
                                           "Select Items by Named Selections",
                                           "Select Members by Concrete Design Criteria",
                                           "Select Columns by Concrete Design Criteria",
                                           "Select Plates by Concrete Design Criteria",
                                           "Select Members by Steel Design Criteria"};
    return m_nType >= 0 && m_nType < 9 ? captions[m_nType] : "Select by Properties";
}

std::string kySelectByPropertiesModel::Prompt() const
{
    static const char* const prompts[] = {"Check sections to be selected:",
                                          "Check thicknesses to be selected:",
                                          "Check materials to be selected:",
                                          "Check directions to be selected:",
                                          "Check selection names:",
                                          "Check beam design criteria to be selected:",
                                          "Check column design criteria to be selected:",
                                          "Check plate design criteria to be selected:",
                                          "Check steel design criteria to be selected:"};
    // A type outside the table gives an empty prompt, matching the empty list that Lines returns
    // for it.
    return m_nType >= 0 && m_nType < 9 ? prompts[m_nType] : "";
}

std::vector<std::string> kySelectByPropertiesModel::Lines()
{
    std::vector<std::string> lines;
    switch (m_nType) {
    case 0:
        NumberedLines(lines, m_pSections);
        break;
    case 1:
        NumberedLines(lines, m_pThicknesses);
        break;
    case 2:
        NumberedLines(lines, m_pMaterials);
        break;
    case 3:
        // Directions come from no table. The rows are fixed, so positions 1, 2 and 3 stand for X,
        // Y and Z.
        lines = {"Global X", "Global Y", "Global Z"};
        break;
    case 4:
        // Named selections are listed by label alone, without a number in front.
        if (m_pNamedSelections)
            for (const kyNamedSelection& s : *m_pNamedSelections)
                lines.push_back(s.label);
        break;
    case 5:
        NumberedLines(lines, m_pBeamRcCrit);
        break;
    case 6:
        NumberedLines(lines, m_pColumnRcCrit);
        break;
    case 7:
        NumberedLines(lines, m_pPlateRcCrit);
        break;
    case 8:
        NumberedLines(lines, m_pSteelCrit);
        break;
    default:
        break;
    }
    // Set for every type, so an unknown type or a null table leaves 0 and not the count of an
    // earlier call.
    m_nLineCount = static_cast<int>(lines.size());
    return lines;
}

void kySelectByPropertiesModel::StoreChecked(const std::vector<bool>& ticks)
{
    // Starts afresh, so a second OK does not add to the first result.
    m_arrChecked.clear();
    // The ticks have to be in the order that Lines gave. Ticks of no, yes, yes store 2 and 3; if
    // row 2 reads "7: ...", the result is still 2, not 7.
    for (std::size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i])
            m_arrChecked.push_back(static_cast<int>(i) + 1);
}
