/*
 * Turns the view's display settings into dialog fields and carries the entries back into the form.
 * Each Describe builds its choice lists from the caller's records or from shared name tables, and
 * binds the fields to members by pointer, so the form must stay in place while its description is
 * in use. List choices are stored as positions, so records must keep their order while a dialog is
 * open. In the two forms with an Apply button, OnApply first exchanges the texts into the members
 * and then hands these to the view's callback.
 */
#include "dialogs/core/forms/kyDisplayForms.h"

#include <cmath>

#include "app/shell/kvsLabelTables.h"
#include "tools/kvsText.h"

// The order matches the flags in m_bLoadTypeShown, so a name and its flag must move together. A
// new type needs the size changed here, in the header and in the load diagram's Describe.
const char* const kLoadTypeNames[7] = {"Nodal Loads",         "Member Point Loads", "Member Linear Loads",
                                       "Shell Surface Loads", "Additional Masses",  "Area Loads",
                                       "Thermal Loads"};

namespace {

const char* const kScaleNote = "Note: Base scales can be set from Settings->Graphic Scales menu.";

// Makes one line per record, numbered from 1 while the stored choice counts from 0: position 0
// with label DEAD reads "1: DEAD". A null list gives no lines.
template <typename Record> std::vector<std::string> Numbered(const std::vector<Record>* records)
{
    std::vector<std::string> lines;
    if (records)
        for (std::size_t i = 0; i < records->size(); ++i)
            lines.push_back(kyFormat("%d: %s", static_cast<int>(i) + 1, (*records)[i].label.c_str()));
    return lines;
}

// Each name is copied into a string, so no entry of the table may be null.
template <std::size_t N> std::vector<std::string> Lines(const std::array<const char*, N>& names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

// Marks a choice field as allowed to have no selection, as needed for lists that may be empty or
// open at -1.
kyFormField Unchosen(kyFormField f)
{
    f.mayBeUnchosen = true;
    return f;
}

kyFormField PlotScale(int* scale)
{
    return Ranged(IntField(kyIDC_PLOT_SCALE, "Plot scale:", scale), 0, 100);
}

// Every line of the lists ticked or cleared.
std::function<void(kyFormTexts&, kyDialogPort&)> AllLines(std::vector<int> lists, char c)
{
    // The text of a check list holds one character per line, so its length gives the number of
    // lines: seven load types become "1111111" or "0000000". The ids are captured by value because
    // the handler runs after this function has returned.
    return [lists, c](kyFormTexts& texts, kyDialogPort&) {
        for (int id : lists)
            texts[id] = std::string(texts[id].size(), c);
    };
}

} // namespace

// Shear and moment.

kyFormDesc kyShearMomentForm::Describe()
{
    kyFormDesc d;
    d.caption = "Member Shear and Moment Diagram";
    // The Apply handler captures this form and ignores the result of OnApply, so a failed entry
    // just leaves the dialog as it is.
    d.fields = {
        Unchosen(ChoiceField(kyIDC_SM_COMBINATION, "Load Combination:", &m_nCombination, Numbered(m_pLoadCombs))),
        RadioField(kyIDC_SM_COMPONENT, "Diagram Type", &m_nComponent,
                   {"Vx - axial", "Vy - major", "Vz - minor", "Mx - torsion", "My - minor", "Mz - major"}),
        ChoiceField(kyIDC_SM_MODE, "Diagram mode:", &m_nDiagramMode, Lines(DiagramScopeNames)),
        FlagField(kyIDC_SM_VALUES, "Show values", &m_bShowValues),
        FlagField(kyIDC_SM_UNITS, "Show units", &m_bShowUnits),
        FlagField(kyIDC_SM_CENTER, "Center diagram values at member ends", &m_bCenterValues),
        PlotScale(&m_nPlotScale),
        LabelField(kScaleNote),
        ButtonField(kyIDC_DISPLAY_APPLY, "Apply",
                    [this](kyFormTexts& texts, kyDialogPort& port) { OnApply(texts, port); }),
    };
    d.exchangeOrder = {kyIDC_SM_COMBINATION, kyIDC_SM_COMPONENT, kyIDC_SM_UNITS,  kyIDC_SM_VALUES,
                       kyIDC_SM_CENTER,      kyIDC_SM_MODE,      kyIDC_PLOT_SCALE};
    return d;
}

bool kyShearMomentForm::OnApply(const kyFormTexts& texts, kyDialogPort& port)
{
    // The callback gets members, not texts, so the exchange must come first. If it fails, the view
    // is not called and m_bApplied is not set.
    if (!Exchange(texts, port))
        return false;
    // Without a callback the entries are still stored and the result is still true. Once set,
    // m_bApplied is not cleared here, so it records that at least one preview was sent.
    if (m_pfnApply) {
        m_bApplied = 1;
        // Values go before units here, while the load diagram's callback takes units first. Both
        // are plain ints, so the compiler will not catch a swap.
        m_pfnApply(m_pApplyData, m_nComponent, m_nCombination, m_bShowValues, m_bShowUnits, m_nDiagramMode,
                   m_bCenterValues, m_nPlotScale);
    }
    return true;
}

// Annotation.

kyFormDesc kyAnnotateForm::Describe()
{
    kyFormDesc d;
    d.caption = "Annotation";
    // The check list gets a bare pointer to the flags, so m_bAnnotateItem needs at least as many
    // entries as AnnotateItemNames.
    d.fields = {ChoiceField(kyIDC_ANNOTATE_MODE, "Annotation mode:", &m_nAnnotateMode, Lines(AnnotateScopeNames)),
                CheckListField(kyIDC_ANNOTATE_ITEMS, "Select items to annotate:", m_bAnnotateItem.data(),
                               Lines(AnnotateItemNames)),
                ButtonField(kyIDC_SELECT_ALL, "Select All", AllLines({kyIDC_ANNOTATE_ITEMS}, '1')),
                ButtonField(kyIDC_CLEAR_ALL, "Clear All", AllLines({kyIDC_ANNOTATE_ITEMS}, '0'))};
    return d;
}

// Contours.

kyFormDesc kyContourForm::Describe()
{
    kyFormDesc d;
    d.caption = "Finite Element Contour";
    // The combination and the component both open at -1, so these two lists must accept having
    // nothing chosen.
    d.fields = {
        Unchosen(ChoiceField(kyIDC_CONTOUR_COMBINATION, "Load combination:", &m_nLoadComb, Numbered(m_pLoadCombs))),
        Unchosen(ChoiceField(kyIDC_CONTOUR_COMPONENT, "Contour component:", &m_nComponent, Lines(ContourItemNames))),
        ChoiceField(kyIDC_CONTOUR_MODE, "Display mode:", &m_nDisplayMode, Lines(ContourModeNames)),
        ChoiceField(kyIDC_CONTOUR_MODULATION, "Value modulation:", &m_nModulation, Lines(ContourSignNames)),
        RadioField(kyIDC_CONTOUR_COLORS, "", &m_nColors, {"Use 16 colors for contour", "Use 8 colors for contour"}),
        RadioField(kyIDC_CONTOUR_FACE, "", &m_nFace, {"Show plate/shell top stress", "Show plate/shell bottom stress"}),
        FlagField(kyIDC_CONTOUR_SELECTED, "Show contour on selected elements only.", &m_bSelectedOnly),
        FlagField(kyIDC_CONTOUR_GRAY, "Use gray scale", &m_bGrayScale),
    };
    d.exchangeOrder = {kyIDC_CONTOUR_COLORS,      kyIDC_CONTOUR_MODULATION, kyIDC_CONTOUR_MODE, kyIDC_CONTOUR_COMPONENT,
                       kyIDC_CONTOUR_COMBINATION, kyIDC_CONTOUR_SELECTED,   kyIDC_CONTOUR_FACE, kyIDC_CONTOUR_GRAY};
    return d;
}

// Deflection.

kyFormDesc kyDeflectionForm::Describe()
{
    kyFormDesc d;
    d.caption = "Deflection";
    // The lower limit of 0 keeps out negative magnification but lets through the 0 that erases the
    // shape. Unlike in the contour form, the combination is not marked as optional.
    d.fields = {
        ChoiceField(kyIDC_DEFL_COMBINATION, "Load Combination:", &m_nLoadComb, Numbered(m_pLoadCombs)),
        Ranged(RealField(kyIDC_DEFL_MAGNIFICATION,
                         "Displacement magnification \n(enter 0 to erase existing):", &m_dMagnification),
               0.0, 1e20),
        ChoiceField(kyIDC_DEFL_LOCAL, "Show member local deflection:", &m_nLocalDeflection,
                    {"None", "Local y and z", "Local y only", "Local z only"}),
        FlagField(kyIDC_DEFL_VALUES, "Show values", &m_bShowValues),
        FlagField(kyIDC_DEFL_UNITS, "Show units", &m_bShowUnits),
        FlagField(kyIDC_HIDE_UNDEFORMED, "Hide shadow of the undeformed shape", &m_bHideUndeformed),
        FlagField(kyIDC_HIDE_DEFORMED,
                  "Hide shadow of the deformed shape.  (some dependent entities will be hidden too) ",
                  &m_bHideDeformed),
    };
    return d;
}

// Mode shapes.

std::string kyModeShapeForm::ModeLine(int index, const kyEigenResult& mode)
{
    // The eigenvalue is the square of the circular frequency, so an eigenvalue of 4 at index 0
    // gives 6.2832 / 2 and reads "Mode-1: (T=3.142 sec)". Zero or negative values would divide by
    // zero or take the root of a negative number, so they show a period of 0.
    const double period = mode.eigenvalue > 0.0 ? 6.283185308 / std::sqrt(mode.eigenvalue) : 0.0;
    return kyFormat("Mode-%d: (T=%.4g sec)", index + 1, period);
}

kyFormDesc kyModeShapeForm::Describe()
{
    std::vector<std::string> modes;
    // Lines follow the order of the results, so m_nMode is an index into them. Without results the
    // list is empty and the choice can stay at -1.
    if (m_pEigenResults)
        for (std::size_t i = 0; i < m_pEigenResults->size(); ++i)
            modes.push_back(ModeLine(static_cast<int>(i), (*m_pEigenResults)[i]));
    kyFormDesc d;
    d.caption = "Mode Shape";
    // The magnification has no range here, unlike in the deflection form, so this description does
    // not limit negative entries.
    d.fields = {
        Unchosen(ChoiceField(kyIDC_MODE_LIST, "Mode shape:", &m_nMode, std::move(modes))),
        RealField(kyIDC_DEFL_MAGNIFICATION,
                  "Mode shape magnification \n(enter 0 to erase existing):", &m_dMagnification),
        FlagField(kyIDC_HIDE_UNDEFORMED, "Hide shadow of the undeformed shape", &m_bHideUndeformed),
        FlagField(kyIDC_HIDE_DEFORMED,
                  "Hide shadow of the deformed shape.  (some dependent entities will be hidden too) ",
                  &m_bHideDeformed),
    };
    return d;
}

// Load diagram.

kyFormDesc kyLoadDiagramForm::Describe()
{
    std::vector<std::string> cases = Numbered(m_pLoadCases);
    // Must come before data() is taken below, since resizing can move the storage and leave the
    // field with a dangling pointer. Flags go by position: growing from 3 to 5 cases adds two
    // zeros at the end, and shrinking to 2 cuts the last one. For the same reason, do not resize
    // the vector while the dialog is open.
    m_LoadCaseShown.resize(cases.size(), 0);
    kyFormDesc d;
    d.caption = "Load Diagram";
    d.fields = {
        CheckListField(kyIDC_LD_CASES, "Load Case:", m_LoadCaseShown.data(), std::move(cases)),
        CheckListField(kyIDC_LD_TYPES, "Load Type:", m_bLoadTypeShown.data(),
                       std::vector<std::string>(kLoadTypeNames, kLoadTypeNames + 7)),
        ButtonField(kyIDC_SELECT_ALL, "Select All", AllLines({kyIDC_LD_CASES, kyIDC_LD_TYPES}, '1')),
        ButtonField(kyIDC_CLEAR_ALL, "Clear All", AllLines({kyIDC_LD_CASES, kyIDC_LD_TYPES}, '0')),
        ColumnField(),
        FlagField(kyIDC_LD_UNITS, "Show load units", &m_bShowUnits),
        FlagField(kyIDC_LD_VALUES, "Show load values", &m_bShowValues),
        Ranged(UnsignedField(kyIDC_LD_INTERVALS, "Line load intervals:", &m_nLineLoadIntervals), 1, 16),
        GroupField("Transparency"),
        Ranged(IntField(kyIDC_LD_TRANSPARENCY, "Non-area loads:", &m_nTransparency), 0, 100),
        Ranged(IntField(kyIDC_LD_AREA_TRANSPARENCY, "Area loads:", &m_nAreaTransparency), 0, 100),
        EndGroupField(),
        Ranged(RealField(kyIDC_LD_AREA_RENDERING, "Area load rendering (% of size):", &m_dAreaRendering), 1.0, 100.0),
        PlotScale(&m_nPlotScale),
        LabelField(kScaleNote),
        ButtonField(kyIDC_DISPLAY_APPLY, "Apply",
                    [this](kyFormTexts& texts, kyDialogPort& port) { OnApply(texts, port); }),
    };
    // The single values come first and the two check lists last, though the lists stand first in
    // the layout.
    d.exchangeOrder = {kyIDC_LD_UNITS,
                       kyIDC_LD_VALUES,
                       kyIDC_LD_INTERVALS,
                       kyIDC_LD_TRANSPARENCY,
                       kyIDC_LD_AREA_TRANSPARENCY,
                       kyIDC_LD_AREA_RENDERING,
                       kyIDC_PLOT_SCALE,
                       kyIDC_LD_CASES,
                       kyIDC_LD_TYPES};
    return d;
}

bool kyLoadDiagramForm::OnApply(const kyFormTexts& texts, kyDialogPort& port)
{
    // A refused entry ends Apply before the view sees any of the settings.
    if (!Exchange(texts, port))
        return false;
    if (m_pfnApply) {
        m_bApplied = 1;
        // The case and type flags are passed as pointers to the form's own storage, not as copies.
        // The callback therefore sees the live flags and must copy them if it needs them after the
        // form is gone.
        m_pfnApply(m_pApplyContext, &m_LoadCaseShown, m_bShowUnits, m_bShowValues, m_nLineLoadIntervals,
                   m_dAreaRendering, m_nTransparency, m_nAreaTransparency, m_bLoadTypeShown.data(), m_nPlotScale);
    }
    return true;
}
