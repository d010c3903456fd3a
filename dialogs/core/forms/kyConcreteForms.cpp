/*
 * Describes the concrete design dialogs as field lists bound to form members, and checks what was
 * entered. The assign form serves beams, columns and plates: they differ in the criteria records
 * they list, and the plate flag adds a Use box for the criteria. The options form edits
 * percentages and a list index instead of the stored ratios and code, so Init must convert them
 * before the fields are shown and Check converts them back once the entries are accepted. The
 * remaining forms mostly just bind choices and flags.
 */
#include "dialogs/core/forms/kyConcreteForms.h"

#include "tools/kvsText.h"

namespace {

// Builds one line per record from the record's own number, not its position, so the number shown
// may differ from the list index plus one. A null pointer gives an empty list.
template <typename T> std::vector<std::string> Lines(const std::vector<T>* records)
{
    std::vector<std::string> lines;
    if (records)
        for (const T& r : *records)
            lines.push_back(kyFormat("%d: %s", r.number, r.label.c_str()));
    return lines;
}

// The order matters: the options form stores the position in this list as its code, 0 being
// ACI-318 2002. Inserting or reordering names would change the meaning of stored codes.
const std::vector<std::string>& CodeNames()
{
    static const std::vector<std::string> names = {"ACI-318 2002", "ACI-318 2005", "ACI-318 2008", "ACI-318 2011",
                                                   "ACI-318 2014"};
    return names;
}

} // namespace

// Pick-assign.

kyFormDesc kyAssignConcreteForm::Describe()
{
    kyFormDesc d;
    d.caption = m_strCaption;
    d.okLabel = "Assign";
    kyFormField criteria = ChoiceField(kyIDC_RC_CRITERIA_LIST, "Design Criteria:", &m_nCriteria, CriteriaLines());
    // The position is the stored value: 0 keeps the element in the design, 1 takes it out.
    kyFormField exclusion =
        ChoiceField(kyIDC_RC_EXCLUSION_LIST, "Design Exclusion:", &m_nExclusion, {"Included", "Excluded"});
    // The lower limit of 1e-6 keeps zero out while still admitting very small factors.
    kyFormField cracking = Ranged(RealField(kyIDC_RC_CRACKING, "Cracking Factor:", &m_dCrackingFactor), 1e-6, 1.0);
    // Changing a value ticks the box that assigns it.
    const auto tick = [](int box) { return [box](kyFormTexts& texts, kyDialogPort&) { texts[box] = "1"; }; };
    // The handlers write to the form's texts, not to the m_bUse members, so the box on screen and
    // the value later read from it agree.
    exclusion.action = tick(kyIDC_RC_USE_EXCLUSION);
    cracking.action = tick(kyIDC_RC_USE_CRACKING);
    // Only the plate form has this box; for members the criteria list gets no action, since there
    // would be no control to tick.
    if (m_bPlate)
        criteria.action = tick(kyIDC_RC_USE_CRITERIA);
    // The button handlers capture a copy of the flag instead of the form, so they do not depend on
    // the form's lifetime.
    const bool plate = m_bPlate;
    // Makes the handler for both buttons: state 1 ticks every Use box and 0 clears them. The
    // criteria box is touched only for plates.
    const auto uses = [plate](int state) {
        return [plate, state](kyFormTexts& texts, kyDialogPort&) {
            const std::string s = state ? "1" : "0";
            texts[kyIDC_RC_USE_EXCLUSION] = s;
            texts[kyIDC_RC_USE_CRACKING] = s;
            if (plate)
                texts[kyIDC_RC_USE_CRITERIA] = s;
        };
    };
    // push_back copies the field, so its action has to be set before this point; a later change to
    // the local variable would not reach the form.
    d.fields.push_back(criteria);
    if (m_bPlate)
        d.fields.push_back(FlagField(kyIDC_RC_USE_CRITERIA, "Use", &m_bUseCriteria));
    d.fields.push_back(exclusion);
    d.fields.push_back(FlagField(kyIDC_RC_USE_EXCLUSION, "Use", &m_bUseExclusion));
    d.fields.push_back(cracking);
    d.fields.push_back(FlagField(kyIDC_RC_USE_CRACKING, "Use", &m_bUseCrackingFactor));
    d.fields.push_back(FlagField(kyIDC_RC_ASSIGN_SELECTED,
                                 m_bPlate ? "Assign entries to currently selected shells"
                                          : "Assign entries to currently selected members",
                                 &m_bAssignToSelected));
    d.fields.push_back(ButtonField(kyIDC_RC_USE_ALL, "Use All", uses(1)));
    d.fields.push_back(ButtonField(kyIDC_RC_CLEAR_USE, "Clear Use", uses(0)));
    return d;
}

void kyAssignConcreteForm::Init(kyDialogPort&)
{
    // A remembered choice may no longer fit the list: index 4 with three criteria goes back to 0.
    // With no criteria at all the index is 0 too, so 0 does not prove that a record exists.
    if (m_nCriteria < 0 || m_nCriteria >= static_cast<int>(CriteriaLines().size()))
        m_nCriteria = 0;
}

std::optional<kyFormFailure> kyAssignConcreteForm::Check()
{
    // The failure carries control 0 instead of one box, because ticking any of the three would
    // satisfy the check.
    if (!CheckSetUses())
        return kyFormFailure{0, "You must check at least one \"Use\" checkbox for property assignment."};
    return std::nullopt;
}

void kyAssignConcreteForm::SetUse(int controlId, int state)
{
    // A request for the criteria flag is dropped unless this is the plate form, and unknown ids
    // change nothing.
    if (controlId == kyIDC_RC_USE_EXCLUSION)
        m_bUseExclusion = state;
    else if (controlId == kyIDC_RC_USE_CRACKING)
        m_bUseCrackingFactor = state;
    else if (controlId == kyIDC_RC_USE_CRITERIA && m_bPlate)
        m_bUseCriteria = state;
}

void kyAssignConcreteForm::SetUses(int state)
{
    // Goes through SetUse, so member forms skip the criteria flag without a test here.
    for (int id : {int(kyIDC_RC_USE_CRITERIA), int(kyIDC_RC_USE_EXCLUSION), int(kyIDC_RC_USE_CRACKING)})
        SetUse(id, state);
}

bool kyAssignConcreteForm::CheckSetUses() const
{
    // Member forms have no Use box for the criteria, so they pass even with both other boxes
    // clear. A plate form with all three flags at 0 fails.
    return !m_bPlate || m_bUseCriteria || m_bUseExclusion || m_bUseCrackingFactor;
}

std::vector<std::string> kyAssignConcreteBeamForm::CriteriaLines() const
{
    return Lines(m_pCriteria);
}

std::vector<std::string> kyAssignConcreteColumnForm::CriteriaLines() const
{
    return Lines(m_pCriteria);
}

std::vector<std::string> kyAssignConcretePlateForm::CriteriaLines() const
{
    return Lines(m_pCriteria);
}

// Cracking factors and exclusion of the selected elements.

kyFormDesc kyElementCrackingFactorForm::Describe()
{
    kyFormDesc d;
    d.caption = "Element Cracking Factor";
    d.fields = {Ranged(RealField(kyIDC_RC_CRACKING, "Cracking factor between (0, 1]:", &m_dCrackingFactor), 1e-6, 1.0),
                FlagField(kyIDC_RC_MEMBERS, "Apply to selected members.", &m_bMembers),
                FlagField(kyIDC_RC_SHELLS, "Apply to selected shell elements.", &m_bShells),
                LabelField("Note 1:  Cracking factor applies to bending stiffness only.  Enter 0.0 for completely "
                           "cracked and 1.0 for uncracked.",
                           1088),
                LabelField("Note 2:  The following cracked coefficients are suggested by ACI-02 10.11.1:\n\tBeams and "
                           "cracked walls: 0.35\n\tColumns and uncracked walls: 0.70\n\tFlat plates and flat slabs: "
                           "0.25",
                           1089)};
    return d;
}

kyFormDesc kyElementExcludeForm::Describe()
{
    kyFormDesc d;
    d.caption = "Exclude Elements from Concrete Design";
    // The two apply flags are independent, so members and shells can both be chosen. The radio
    // position matches the assign form's exclusion list: 0 includes, 1 excludes.
    d.fields = {FlagField(kyIDC_RC_MEMBERS, "Apply to selected members.", &m_bMembers),
                FlagField(kyIDC_RC_SHELLS, "Apply to selected shells", &m_bShells),
                RadioField(kyIDC_RC_EXCLUDE_CHOICE, "", &m_nExclusion,
                           {"Include selected elements for concrete design",
                            "Exclude selected elements from concrete design"})};
    return d;
}

// The model's options.

kyFormDesc kyConcreteDesignOptionsForm::Describe()
{
    // Works on a copy, because the insertion below must not alter the shared static list. With the
    // older code in front, every other name moves down one place, which Init and Check allow for.
    std::vector<std::string> codes = CodeNames();
    if (m_bLegacyCode)
        codes.insert(codes.begin(), "ACI-318 1999");
    // Combinations are numbered by position from 1, while the choice counts from 0. A null pointer
    // leaves the list empty, and Check then refuses every choice.
    std::vector<std::string> combinations;
    if (m_pLoadCombinations)
        for (std::size_t i = 0; i < m_pLoadCombinations->size(); ++i)
            combinations.push_back(
                kyFormat("%d: %s", static_cast<int>(i + 1), (*m_pLoadCombinations)[i].label.c_str()));
    kyFormField sustained =
        ChoiceField(kyIDC_RC_SUSTAINED,
                    "Sustained load combination for computing Beta-d in columns:", &m_nSustainedComb, combinations);
    // The list may stay unchosen at this level; Check refuses a negative index with its own
    // message.
    sustained.mayBeUnchosen = true;
    kyFormDesc d;
    d.caption = "Model Concrete Design Options";
    d.fields = {
        ChoiceField(kyIDC_RC_CODE, "Design code:", &m_nCodeChoice, codes),
        GroupField("Column Design Parameters"),
        Ranged(RealField(3189, "Min reinf ratio (%):", &m_dMinPercent), 1, 8),
        Ranged(RealField(3443, "Max reinf ratio (%):", &m_dMaxPercent), 1, 8),
        Ranged(UnsignedField(3193, "Neutral axis steps for accuracy (must be >= 20):", &m_nNeutralAxisSteps), 10,
               10000),
        Ranged(UnsignedField(3195, "Biaxial angle steps (must be of multiple of 4):", &m_nAngleSteps), 4, 1600),
        Ranged(UnsignedField(3196, "Axial capacity steps for display (must be >= 5):", &m_nAxialSteps), 5, 10000),
        FlagField(3151, "Exclude concrete displaced by steel", &m_bExcludeDisplaced),
        FlagField(3152, "Always use 1.0 for Cm (Uncheck this box to compute automatically)", &m_bCmOne),
        sustained,
        FlagField(3445, "Ignore compressive force in concrete shear capacity.", &m_bIgnoreShearCompression),
        FlagField(3153, "Check capacity at column ends only", &m_bColumnEndsOnly),
        FlagField(3154, "Compute minimum moment Pu * (0.6 + 0.03h)", &m_bMinimumMoment),
        EndGroupField(),
        GroupField("Beam Design Parameters"),
        FlagField(3155, "Automatically compute support widths.", &m_bAutoSupportWidths),
        LabelField("Select this option so that flexural design starts at support faces and shear design starts at a "
                   "distance of 'd' from face of support",
                   1094),
        EndGroupField(),
        GroupField("Slab/Plate Design Parameters"),
        Ranged(RealField(3191, "Min reinf ratio for slab bottom steel (%):", &m_dSlabBottomMinRatio), 0, 100),
        Ranged(RealField(3190, "Min reinf ratio for slab top steel (%):", &m_dSlabTopMinRatio), 0, 100),
        EndGroupField(),
    };
    return d;
}

void kyConcreteDesignOptionsForm::Init(kyDialogPort& port)
{
    // The fields are bound to these working values, not to the stored ratios and code. A ratio of
    // 0.01 is shown as 1 percent. With the older code listed, code 0 becomes choice 1, still
    // ACI-318 2002, and code -1 becomes choice 0, ACI-318 1999.
    m_dMinPercent = m_dMinRatio * 100.0;
    m_dMaxPercent = m_dMaxRatio * 100.0;
    m_nCodeChoice = m_nCode + (m_bLegacyCode ? 1 : 0);
    // A locked model can still be looked at, but disabling OK keeps the entries from being
    // accepted.
    if (m_bModelLocked)
        port.EnableItem(kyIDC_OK, false);
}

std::optional<kyFormFailure> kyConcreteDesignOptionsForm::Check()
{
    // No combination list counts as zero combinations, so the range test below fails for any
    // index.
    const int combinations = m_pLoadCombinations ? static_cast<int>(m_pLoadCombinations->size()) : 0;
    if (m_nSustainedComb < 0 || m_nSustainedComb >= combinations)
        return kyFormFailure{kyIDC_RC_SUSTAINED, "Invalid sustained load combination"};
    // The field's range alone would admit values such as 90, which leaves a remainder of 2 and is
    // refused here; 92 passes.
    if (m_nAngleSteps % 4 != 0)
        return kyFormFailure{3195, "Angle steps must be multiple of 4"};
    // Equal limits are refused too, so 1 and 1 fail while 1 and 8 pass.
    if (m_dMinPercent >= m_dMaxPercent)
        return kyFormFailure{3189, "The minimum reinforcement ratio must be less than the maximum."};
    // Written only after every test has passed, so a refused entry leaves the stored ratios and
    // code as they were. This undoes the conversion in Init: 8 percent becomes 0.08, and with the
    // older code listed choice 1 becomes code 0 again.
    m_dMinRatio = m_dMinPercent / 100.0;
    m_dMaxRatio = m_dMaxPercent / 100.0;
    m_nCode = m_nCodeChoice - (m_bLegacyCode ? 1 : 0);
    return std::nullopt;
}

// The view's envelope diagram, plate contour and the report.

kyFormDesc kyBeamEnvelopDiagramForm::Describe()
{
    kyFormDesc d;
    d.caption = "Concrete Member Envelope & Reinf. Diagram";
    d.fields = {ChoiceField(3216, "Select diagrams to display:", &m_nDiagram,
                            {"Concrete Member Moment Envelope", "Concrete Member Shear Envelope",
                             "Required Flexural Reinforcement", "Required Shear Reinforcement"}),
                ChoiceField(3213, "Diagram mode:", &m_nDiagramMode,
                            {"Diagrams on all members", "Diagrams on selected members", "Erase existing diagrams"}),
                FlagField(3407, "Show values", &m_bShowValues),
                FlagField(3408, "Show units", &m_bShowUnits),
                FlagField(3409, "Center diagram values at member ends", &m_bCenterValues),
                Ranged(IntField(1428, "Plot scale:", &m_nPlotScale), 0, 100),
                LabelField("Note: Base scales can be set from Settings->Graphic Scales menu.", 1100)};
    // Refers to the diagram list by position, so it must stay the first field or this index has to
    // follow it.
    d.fields[0].mayBeUnchosen = true;
    return d;
}

std::optional<kyFormFailure> kyBeamEnvelopDiagramForm::Check()
{
    // A negative index means that no diagram was chosen, which the field itself allows.
    if (m_nDiagram < 0)
        return kyFormFailure{3216, "Select the diagram to display."};
    return std::nullopt;
}

kyFormDesc kyContourEnvelopForm::Describe()
{
    kyFormDesc d;
    d.caption = "Concrete Plate Envelope Contour";
    d.fields = {ChoiceField(3437, "Envelope type:", &m_nEnvelopeType,
                            {"Wood-Armer plate moments", "Required plate reinforcement"}),
                ChoiceField(3438, "Location-direction:", &m_nLocation, {"Bottom-X", "Bottom-Y", "Top-X", "Top-Y"}),
                ChoiceField(3064, "Display mode:", &m_nDisplayMode,
                            {"Iso-Surface and Value", "Iso-Surface only", "Value only", "None or Erase"}),
                RadioField(3385, "", &m_nColors, {"Use 16 colors for contour", "Use 8 colors for contour"}),
                FlagField(3425, "Use gray scale", &m_bGrayScale),
                FlagField(3424, "Show contour on selected elements only.", &m_bSelectedOnly)};
    return d;
}

kyFormDesc kyRcReportForm::Describe()
{
    kyFormDesc d;
    d.caption = "Concrete Design Report";
    d.fields = {FlagField(3424, "For selected elements only", &m_bSelectedOnly),
                FlagField(3466, "Include flexural design for concrete beams", &m_bBeamFlexure),
                FlagField(3467, "Include axial-flexural design for concrete columns", &m_bColumnAxialFlexure),
                FlagField(3468, "Include shear design for concrete beams and columns", &m_bShear)};
    return d;
}

std::optional<kyFormFailure> kyRcReportForm::Check()
{
    // At least one of the three design parts must be ticked. The selected-elements flag only
    // narrows the report and does not count; the failure points at the first of the three boxes.
    if (!m_bBeamFlexure && !m_bColumnAxialFlexure && !m_bShear)
        return kyFormFailure{3466, "Invalid concrete report options selected"};
    return std::nullopt;
}
