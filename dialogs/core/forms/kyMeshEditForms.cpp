/*
 * Builds the field lists of two parameter dialogs, one for cutting members into pieces and one for
 * dividing four-sided shells. Each Describe ties the controls to the form's members. The member
 * dialog offers two methods; Init sets which input is enabled when it opens, and the radio field's
 * action does the same on each change.
 */
#include "dialogs/core/forms/kyMeshEditForms.h"

#include "dialogs/core/forms/kySelectionForms.h"

namespace {

enum {
    IDC_MERGE = 3136,
    IDC_SEGMENTS12 = 3207,
    IDC_SEGMENTS23 = 3209,
    IDC_BY_LIST = 3217,
    IDC_BY_EQUAL = 3218,
    IDC_DISTANCES = 3219,
    IDC_SEGMENTS = 3312,
};

void EnableMethod(kyDialogPort& port, bool byList)
{
    port.EnableItem(IDC_SEGMENTS, !byList);
    port.EnableItem(IDC_DISTANCES, byList);
}

} // namespace

kyFormDesc kyExplodeBmForm::Describe()
{
    kyFormDesc d;
    d.caption = "Split Selected Members";
    kyFormField method = RadioField(IDC_BY_EQUAL, "", &m_nMethod,
                                    {"Divide selected members into segments of equal length",
                                     "Divide selected members by specifying a distance list"});
    // The radio's text is the index of the choice, so "1" is the distance list, the same value
    // that Init tests in m_nMethod.
    method.action = [](kyFormTexts& texts, kyDialogPort& port) {
        const bool byList = texts[IDC_BY_EQUAL] == "1";
        // The count is not used with a list; 2 keeps it within its range.
        if (byList)
            texts[IDC_SEGMENTS] = "2";
        EnableMethod(port, byList);
    };
    d.fields = {
        method,
        Ranged(UnsignedField(IDC_SEGMENTS, "Segments:", &m_nSegments), 2, 100000),
        LabelField("Enter distance list (e.g. 12, 3@20, 2@15).  Selected members will be divided at these "
                   "distances:"),
        TextField(IDC_DISTANCES, "Distance list:", &m_strDistanceList),
        FlagField(IDC_MERGE, "Merge nodes and elements (recommended)", &m_bMerge),
    };
    // Index 3 is the distance list, after the radio, the count and the label. A field inserted
    // before it would move the unit to another control.
    d.fields[3].unit = LengthUnitLabel(m_pUnit);
    return d;
}

void kyExplodeBmForm::Init(kyDialogPort& port)
{
    EnableMethod(port, m_nMethod == 1);
}

kyFormDesc kySubmeshShell4Form::Describe()
{
    kyFormDesc d;
    d.caption = "Sub-mesh Selected Shell4";
    d.fields = {
        LabelField("Divide each selected shell4 into segments:"),
        Ranged(UnsignedField(IDC_SEGMENTS12, "Segments along 1-2 and 4-3:", &m_nSegments12), 1, 100),
        Ranged(UnsignedField(IDC_SEGMENTS23, "Segments along 2-3 and 1-4:", &m_nSegments23), 1, 100),
        FlagField(IDC_MERGE, "Merge nodes and elements (strongly recommended)", &m_bMerge),
    };
    return d;
}
