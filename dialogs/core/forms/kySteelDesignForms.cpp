/*
 * Describes the forms for steel design settings: the model's options, the section pool, the
 * assignment of design properties to members, and their inclusion in or exclusion from design.
 * Each Describe ties its fields to members of the form, and Check, where a form has one, names the
 * first bad value and its control. Buttons and choice actions work on the form's texts, not on the
 * members. The options and pool forms can still be viewed on a locked model, but their OK is
 * disabled.
 */
#include "dialogs/core/forms/kySteelDesignForms.h"

#include "dialogs/core/forms/kyLoadEntryForms.h"
#include "dialogs/core/tables/kyShapeViewers.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

// The model's options.

kyFormDesc kySteelDesignOptionsForm::Describe()
{
    kyFormDesc d;
    d.caption = "Model Steel Design Options";
    // Built apart from the list because its unit control id has to be set before the field is
    // copied into d.fields.
    kyFormField connector =
        RealField(kyIDC_STEEL_CONNECTOR, "Connector distance for double angles:", &m_dConnectorDistance,
                  UnitLabel(m_pUnit, UC_LENGTH));
    connector.unitId = kyIDC_STEEL_CONNECTOR_UNIT;
    d.fields = {
        ChoiceField(kyIDC_STEEL_CODE, "Design code:", &m_nCode, {"AISC 14th Edition (360-10) LRFD"}),
        FlagField(kyIDC_STEEL_CM_ONE, "Always use 1.0 for Cm (Uncheck this box to compute automatically)", &m_bCmOne),
        FlagField(kyIDC_STEEL_COLUMN_ENDS, "Check capacity at column ends only", &m_bColumnEndsOnly),
        connector,
        FlagField(kyIDC_STEEL_B1,
                  "Consider moment magnification factor B1\n(P-delta effect associated with individual member "
                  "curvature)",
                  &m_bMomentMagnification),
        Ranged(IntField(kyIDC_STEEL_CANDIDATES, "Maximum number of steel section candidates:", &m_nMaxCandidates), 1,
               100),
        RealField(kyIDC_STEEL_TOTAL_DEFLECTION,
                  "Total load deflection denominator\ne.g. 240 means the total deflection will be limited to L/240:",
                  &m_dTotalDeflectionDenominator),
        RealField(kyIDC_STEEL_LIVE_DEFLECTION,
                  "Live load deflection denominator\ne.g. 360 means the total deflection will be limited to L/360:",
                  &m_dLiveDeflectionDenominator),
        FlagField(kyIDC_STEEL_DIRECT, "Use Direct Design Method", &m_bDirectDesign),
        FlagField(kyIDC_STEEL_POOL_ONLY, "Only use sections defined in Steel Design | Design Criteria | Section Pool",
                  &m_bPoolOnly),
        FlagField(kyIDC_STEEL_ADJUST,
                  "Adjust deflection ratios for each member based on the ratio of analysis section Ix over design "
                  "candidate section Ix",
                  &m_bAdjustDeflection),
    };
    return d;
}

void kySteelDesignOptionsForm::Init(kyDialogPort& port)
{
    // A locked model leaves the form readable and takes away only the button that would accept
    // changes.
    if (m_bModelLocked)
        port.EnableItem(kyIDC_OK, false);
}

std::optional<kyFormFailure> kySteelDesignOptionsForm::Check()
{
    // A connector distance of 0 is accepted, but the denominators below must be above 0 because
    // the span is divided by them. A 20 ft member is 240 in long, so a denominator of 240 limits
    // its deflection to 1 in.
    if (m_dConnectorDistance < 0.0)
        return kyFormFailure{kyIDC_STEEL_CONNECTOR, "Invalid connector distance for double angles."};
    if (m_dTotalDeflectionDenominator <= 0.0)
        return kyFormFailure{kyIDC_STEEL_TOTAL_DEFLECTION, "Invalid total load deflection denominator."};
    if (m_dLiveDeflectionDenominator <= 0.0)
        return kyFormFailure{kyIDC_STEEL_LIVE_DEFLECTION, "Invalid live load deflection denominator."};
    return std::nullopt;
}

// The section pool.

kyFormDesc kySteelSectionPoolForm::Describe()
{
    kyFormDesc d;
    d.caption = "Steel Section Pool";
    kyFormField pool = TextField(kyIDC_POOL_TEXT, "Section Pool (one section per line)", &m_strPool);
    pool.multiLine = true;
    d.fields = {pool,
                ButtonField(kyIDC_POOL_AISC, "AISC Table...",
                            [this](kyFormTexts& texts, kyDialogPort& port) { AddFromAisc(texts, port); }),
                FlagField(kyIDC_STEEL_POOL_ONLY, "Only use sections from the Section Pool during design", &m_bPoolOnly),
                LabelField("Sections can be added to the section pool by copying section columns from AISC Table or "
                           "by updating sections from the steel design results. ")};
    return d;
}

void kySteelSectionPoolForm::Init(kyDialogPort& port)
{
    if (m_bModelLocked)
        port.EnableItem(kyIDC_OK, false);
}

// Adds each name on a line of its own and leaves no line break after the last. W12X26 with W14X30
// and W14X34 added becomes three lines, and an empty pool gets no blank first line. Names already
// in the pool are added again, since duplicates are not looked for.
std::string AppendPoolNames(std::string text, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        // The edit may end its lines with CR LF or with LF alone.
        if (!text.empty() && text.back() != '\n' && text.back() != '\r')
            text += "\r\n";
        text += name;
    }
    return text;
}

// Changes only the text in the edit; m_strPool is not touched here, so the added names can still
// be edited or dropped with the form. Without a viewer callback, or when the picker is not closed
// with OK, the text stays as it was.
void kySteelSectionPoolForm::AddFromAisc(kyFormTexts& texts, kyDialogPort&)
{
    if (!m_runAiscViewer)
        return;
    kyAiscShapeViewer viewer;
    viewer.m_pUnit = m_pUnit;
    viewer.m_crEvenRow = m_crEvenRow;
    viewer.m_nShapeFamily = 0;
    // Several shapes can be taken in one showing, which is why the result is read from
    // m_selectedNames and not from a single section.
    viewer.m_bMultiPick = true;
    if (m_runAiscViewer(viewer) != kyIDOK)
        return;
    texts[kyIDC_POOL_TEXT] = AppendPoolNames(texts[kyIDC_POOL_TEXT], viewer.m_selectedNames);
}

// The steel design properties that the view assigns.

kyFormDesc kyAssignSteelDesignForm::Describe()
{
    std::vector<std::string> criteria;
    if (m_pCriteria)
        for (const kySteelCrit& c : *m_pCriteria)
            criteria.push_back(kyFormat("%d: %s", c.number, c.label.c_str()));
    // The criteria may have changed since the index was stored, so one outside the list goes back
    // to the first entry. With no criteria the list is empty and the index is 0.
    if (m_nCriteria < 0 || m_nCriteria >= static_cast<int>(criteria.size()))
        m_nCriteria = 0;
    kyFormDesc d;
    d.caption = "Assign Steel Member Design Properties";
    d.okLabel = "Assign";
    kyFormField choose = ChoiceField(kyIDC_ASSIGN_CRITERIA, "Design Criteria:", &m_nCriteria, criteria);
    // Picking a value ticks its Use box as well, so that a choice just made is not left out of the
    // assignment. The user can still untick it afterwards.
    choose.action = [](kyFormTexts& texts, kyDialogPort&) { texts[kyIDC_ASSIGN_USE_CRITERIA] = "1"; };
    kyFormField exclusion =
        ChoiceField(kyIDC_ASSIGN_EXCLUSION, "Design Exclusion:", &m_nExclusion, {"Included", "Excluded"});
    exclusion.action = [](kyFormTexts& texts, kyDialogPort&) { texts[kyIDC_ASSIGN_USE_EXCLUSION] = "1"; };
    d.fields = {
        choose,
        FlagField(kyIDC_ASSIGN_USE_CRITERIA, "Use", &m_bUseCriteria),
        exclusion,
        FlagField(kyIDC_ASSIGN_USE_EXCLUSION, "Use", &m_bUseExclusion),
        ButtonField(kyIDC_ASSIGN_USE_ALL, "Use All", [](kyFormTexts& t, kyDialogPort&) { SetUses(t, 1); }),
        ButtonField(kyIDC_ASSIGN_CLEAR_USE, "Clear Use", [](kyFormTexts& t, kyDialogPort&) { SetUses(t, 0); }),
        FlagField(kyIDC_ASSIGN_TO_SELECTED, "Assign entries to currently selected members", &m_bAssignToSelected)};
    return d;
}

// Sets both Use boxes at once for the Use All and Clear Use buttons; any state other than 0 ticks
// them. A further assignable property would need its box added here and in Check.
void kyAssignSteelDesignForm::SetUses(kyFormTexts& texts, int state)
{
    texts[kyIDC_ASSIGN_USE_CRITERIA] = texts[kyIDC_ASSIGN_USE_EXCLUSION] = state ? "1" : "0";
}

std::optional<kyFormFailure> kyAssignSteelDesignForm::Check()
{
    // With neither box ticked there would be nothing to assign, so the form refuses and points to
    // the first one.
    if (!m_bUseCriteria && !m_bUseExclusion)
        return kyFormFailure{kyIDC_ASSIGN_USE_CRITERIA,
                             "You must check at least one \"Use\" checkbox for property assignment."};
    return std::nullopt;
}

// Include or exclude the selected members.

kyFormDesc kyExcludeSteelDesignForm::Describe()
{
    kyFormDesc d;
    d.caption = "Exclude Elements from Steel Design";
    // Include comes first and exclude second, the same order as the exclusion list of the
    // assignment form. Keep the two in step, so that m_nExclusion means the same in both.
    d.fields = {
        RadioField(kyIDC_EXCLUDE_CHOICE, "", &m_nExclusion,
                   {"Include selected elements for steel design", "Exclude selected elements from steel design"})};
    return d;
}
