/*
 * Describes the dialogs that set one option on the selected elements. Each Describe fills a list
 * of fields that point at the form's own members, so the form has to outlive the description.
 * Three of them start from ApplyTo, which supplies the check boxes for the element kinds, and add
 * the option after it. Limits on the input are given as ranges on the fields, with no Check in
 * these classes.
 */
#include "dialogs/core/forms/kyElementOptionForms.h"

namespace {

// The element kinds whose selected elements take the option.
std::vector<kyFormField> ApplyTo(int* members, int* shells, int* bricks)
{
    std::vector<kyFormField> fields = {FlagField(kyIDC_APPLY_MEMBERS, "Apply to selected members.", members),
                                       FlagField(kyIDC_APPLY_SHELLS, "Apply to selected shells", shells)};
    // A null pointer leaves the bricks box out, as the local angle form does. Members and shells
    // are passed on untested, so both have to be given.
    if (bricks)
        fields.push_back(FlagField(kyIDC_APPLY_BRICKS, "Apply to selected bricks", bricks));
    return fields;
}

} // namespace

kyFormDesc kyElementActivationForm::Describe()
{
    kyFormDesc d;
    d.caption = "Element Activation";
    d.fields = ApplyTo(&m_bMembers, &m_bShells, &m_bBricks);
    d.fields.push_back(ChoiceField(kyIDC_ACTIVATION, "Activation:", &m_nActivation, {"Active", "Inactive"}));
    return d;
}

kyFormDesc kyElementSelfWeightForm::Describe()
{
    kyFormDesc d;
    d.caption = "Self Weight Exclusion";
    d.fields = ApplyTo(&m_bMembers, &m_bShells, &m_bBricks);
    d.fields.push_back(ChoiceField(kyIDC_SELF_WEIGHT, "Self Weight:", &m_nSelfWeight, {"Include", "Exclude"}));
    return d;
}

kyFormDesc kyLocalAngleForm::Describe()
{
    kyFormDesc d;
    d.caption = "Element Local Angle";
    d.fields = ApplyTo(&m_bMembers, &m_bShells, nullptr);
    d.fields.push_back(Ranged(RealField(kyIDC_LOCAL_ANGLE, "Angle:", &m_dAngle, "deg"), 0.0, 360.0));
    return d;
}

kyFormDesc kyMatchShellAxesForm::Describe()
{
    kyFormDesc d;
    // m_bZAxis, set when the form is built, changes only the wording here; the source shell field
    // below is the same for both axes.
    if (m_bZAxis) {
        d.caption = "Match Local z-Axes For Selected Shells";
        d.fields.push_back(LabelField("Local z-axes for selected shells will match local-z axis of the source shell.  "
                                      "This will ensure that node order are consistent in either clockwise or "
                                      "counterclockwise direction for shells."));
    } else {
        d.caption = "Match Local x-Axes For Selected Shells";
        d.fields.push_back(LabelField("Local x-axes for selected shells will match local-x axis of the source shell."));
    }
    d.fields.push_back(Ranged(UnsignedField(kyIDC_SOURCE_SHELL, "Source shell Id:", &m_nSourceShell), 1, 100000000));
    return d;
}

kyFormDesc kyTensionCompressionOnlyForm::Describe()
{
    kyFormDesc d;
    d.caption = "Tension/Compression Only";
    d.okLabel = "Apply";
    d.fields = {RadioField(kyIDC_NONLINEARITY, "Apply nonlinearity to selected members:", &m_nNonlinearity,
                           {"Linear", "Tension only", "Compression only"})};
    return d;
}
