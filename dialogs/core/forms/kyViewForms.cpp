/*
 * Describes three small forms of the model view by binding their controls to member variables.
 * Only the vertical axis form touches the model here, through Load before the dialog and Store
 * after it; the other two leave the entered values in their members for the caller to use.
 */
#include "dialogs/core/forms/kyViewForms.h"

#include "fem/model/CkyStruct.h"
#include "tools/kvsConstants.h"
#include "tools/kvsHost.h"
#include "tools/kyUnit.h"

namespace {

enum {
    IDC_VERTICAL_AXIS = 1435,
    IDC_SAVE_VERTICAL_AXIS = 1437,
    IDC_OBJECT_TYPE = 1269,
    IDC_OBJECT_ID = 1272,
    IDC_THIRD_X = 3232,
    IDC_THIRD_Y = 3233,
    IDC_THIRD_Z = 3235,
    IDC_PICK_POINT = 3,
};

} // namespace

kyFormDesc kyVerticalAxisForm::Describe()
{
    kyFormDesc d;
    d.caption = "Vertical Axis";
    d.fields = {
        RadioField(IDC_VERTICAL_AXIS, "", &m_nVerticalAxis,
                   {"Use global Y as vertical axis", "Use global Z as vertical axis"}),
        FlagField(IDC_SAVE_VERTICAL_AXIS, "Save vertical axis setting for future use", &m_bSaveSetting),
    };
    return d;
}

void kyVerticalAxisForm::Load(const CkyStruct& model)
{
    // The position must match the order of the radio labels in Describe: 0 for Y, 1 for Z.
    m_nVerticalAxis = model.m_bZVertical ? 1 : 0;
}

void kyVerticalAxisForm::Store(CkyStruct& model, kyHost& host) const
{
    model.m_bZVertical = m_nVerticalAxis == 1 ? 1 : 0;
    // The model changes either way; the box decides only whether the profile is written too.
    if (m_bSaveSetting)
        host.WriteProfileInt("Preferences", "bUseZAsVertical", model.m_bZVertical);
}

kyFormDesc kyZoomObjectForm::Describe()
{
    kyFormDesc d;
    d.caption = "Zoom Object";
    d.fields = {
        ChoiceField(IDC_OBJECT_TYPE, "Object type:", &m_nObjectType, {"Node", "Member", "Shell", "Brick"}),
        IntField(IDC_OBJECT_ID, "ID:", &m_nId),
    };
    return d;
}

kyFormDesc kyThreePointMemberOrientationForm::Describe()
{
    // Without a unit system the coordinate fields get an empty unit label.
    const std::string length = m_pUnit ? UnitNames[m_pUnit->unitIndex[UC_LENGTH]] : "";
    kyFormDesc d;
    d.caption = "3-Point Member Orientation";
    kyFormField pick = ButtonField(IDC_PICK_POINT, "Pick Point...", nullptr);
    // The end code lets the caller tell this button from the others that close the dialog.
    pick.endCode = kPickPoint;
    d.fields = {
        LabelField("This will assign a local angle to each of the selected members such that its local z axis will be "
                   "perperdicular to the plane formed by the two member end points and the 3rd point defined here."),
        GroupField("3rd Point"),
        RealField(IDC_THIRD_X, " X:", &m_dX, length),
        RealField(IDC_THIRD_Y, "Y:", &m_dY, length),
        RealField(IDC_THIRD_Z, "Z:", &m_dZ, length),
        pick,
        EndGroupField(),
    };
    // The exchange takes Y, Z and then X, although the fields are shown as X, Y, Z.
    d.exchangeOrder = {IDC_THIRD_Y, IDC_THIRD_Z, IDC_THIRD_X};
    d.okLabel = "Apply to Selected Members";
    return d;
}
