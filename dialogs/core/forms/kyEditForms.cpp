/*
 * Describes the parameter dialogs of the editing commands as data and vets what the user enters.
 * Each Describe returns a caption and fields that point into the form object, so the form has to
 * outlive the description. Init, where a form has one, sets the opening state, a field's action
 * reacts to changes while the dialog is up, and Check returns nothing or the control at fault with
 * a message. Two functions work on model records instead of dialogs: the coordinate switch for a
 * node and the test for connected members.
 */
#include "dialogs/core/forms/kyEditForms.h"

#include <cstdlib>

#include "dialogs/core/forms/kySelectionForms.h"
#include "fem/model/kvsRecordLookup.h"

namespace {

// These numbers tie a field to its text, its label and a failure from Check. Dialogs share some of
// them, as IDC_DX serves array, move and comment, so a number has to be unique within a dialog,
// not across dialogs.
enum {
    IDC_PICK_POINT = 3,
    IDC_NOTE = 1375,
    IDC_APPLY_MEMBERS = 1376,
    IDC_APPLY_SHELLS = 1377,
    IDC_APPLY_BRICKS = 1378,
    IDC_ALIGNMENT = 1295,
    IDC_PLANE_LABEL = 1392,
    IDC_PLANE_COORDINATE = 1393,
    IDC_PLANE = 1395,
    IDC_FIRST_AXIS = 3134,
    IDC_THEN_AXIS = 3135,
    IDC_MERGE = 3136,
    IDC_COPY_LOADS = 3137,
    IDC_LAST_AXIS = 3138,
    IDC_BASE_X = 3173,
    IDC_BASE_Y = 3174,
    IDC_BASE_Z = 3175,
    IDC_SCALE_X = 3176,
    IDC_SCALE_Y = 3178,
    IDC_SCALE_Z = 3179,
    IDC_BY = 3181,
    IDC_STEP = 3182,
    IDC_SWITCH = 3213,
    IDC_DX = 3232,
    IDC_DY = 3233,
    IDC_STEPS = 3234,
    IDC_DZ = 3235,
    IDC_COMMENT = 3236,
    IDC_RENUMBER_MODE = 3434,
    IDC_START = 3436,
    IDC_ROTATE_AXIS = 3437,
    IDC_ROTATE_ANGLE = 3438,
};

const std::vector<std::string> kAxes = {"X", "Y", "Z"};

// The base point group of Rotate and Scale, whose "Pick Point..." ends the dialog to pick it in the view.
std::vector<kyFormField> BasePointFields(const std::string& length, double* x, double* y, double* z)
{
    kyFormField pick = ButtonField(IDC_PICK_POINT, "Pick Point...", nullptr);
    // kyRotateForm declares its own kPickPoint with the same value 4, but its dialog ends with the
    // code set here. The two constants have to stay equal.
    pick.endCode = kyScaleCoordinateForm::kPickPoint;
    return {GroupField("Base Point"),
            RealField(IDC_BASE_X, "X:", x, length),
            RealField(IDC_BASE_Y, "Y:", y, length),
            RealField(IDC_BASE_Z, "Z:", z, length),
            pick,
            EndGroupField()};
}

} // namespace

kyFormDesc kyArrayForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Array Selected Items";
    d.fields = {
        Ranged(IntField(IDC_STEPS, "Number of Steps:", &m_nSteps), 1, 1000000000),
        GroupField("Step Size"),
        RealField(IDC_DX, "Delta X:", &m_dX, length),
        RealField(IDC_DY, "Delta Y:", &m_dY, length),
        RealField(IDC_DZ, "Delta Z:", &m_dZ, length),
        EndGroupField(),
        FlagField(IDC_COPY_LOADS, "Copy attached loads", &m_bCopyLoads),
        FlagField(IDC_MERGE, "Merge nodes and elements", &m_bMerge),
    };
    return d;
}

std::optional<kyFormFailure> kyArrayForm::Check()
{
    // With all three deltas zero the copies would land on the originals. One nonzero delta is
    // enough, so 0, 0, 5 passes.
    if (m_dX == 0.0 && m_dY == 0.0 && m_dZ == 0.0)
        return kyFormFailure{IDC_DX, "Array step deltas cannot be zeros in all directions."};
    return std::nullopt;
}

// Names the axis at right angles to the plane, along which the coordinate is measured: 1 (YZ)
// gives X, 2 (XZ) gives Y, and 0 (XY) or another value gives Z.
std::string kyMirrorForm::PlaneLabel(int plane)
{
    return plane == 1 ? "Mirror Plane X = " : plane == 2 ? "Mirror Plane Y = " : "Mirror Plane Z = ";
}

kyFormDesc kyMirrorForm::Describe()
{
    kyFormDesc d;
    d.caption = "Mirror Selected Items";
    kyFormField plane = ChoiceField(IDC_PLANE, "Plane:", &m_nMirrorPlane, {"XY", "YZ", "XZ"});
    // Rewords the coordinate's label when the plane changes, reading the plane from the dialog's
    // text and not from m_nMirrorPlane. Text that is no number becomes 0 in atoi and so selects
    // the Z wording.
    plane.action = [](kyFormTexts& texts, kyDialogPort& port) {
        port.SetItemText(IDC_PLANE_LABEL, PlaneLabel(std::atoi(texts[IDC_PLANE].c_str())));
    };
    kyFormField coordinate =
        RealField(IDC_PLANE_COORDINATE, PlaneLabel(0), &m_dPlaneCoordinate, LengthUnitLabel(m_pUnit));
    coordinate.labelId = IDC_PLANE_LABEL;
    d.fields = {
        plane,
        coordinate,
        FlagField(IDC_MERGE, "Merge nodes and elements", &m_bMerge),
        FlagField(IDC_COPY_LOADS, "Copy attached loads", &m_bCopyLoads),
    };
    d.exchangeOrder = {IDC_MERGE, IDC_PLANE_COORDINATE, IDC_COPY_LOADS, IDC_PLANE};
    return d;
}

void kyMirrorForm::Init(kyDialogPort& port)
{
    // Plane and label are reset together, or a form that last held 1 would show the Z wording
    // beside a YZ choice.
    m_nMirrorPlane = 0;
    port.SetItemText(IDC_PLANE_LABEL, PlaneLabel(0));
}

kyFormDesc kyMoveForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Move Selected Items";
    d.fields = {
        FlagField(IDC_MERGE, "Merge nodes and elements", &m_bMerge),
        RealField(IDC_DX, "Delta X:", &m_dX, length),
        RealField(IDC_DY, "Delta Y:", &m_dY, length),
        RealField(IDC_DZ, "Delta Z:", &m_dZ, length),
    };
    return d;
}

kyFormDesc kySwitchCoordinatesForm::Describe()
{
    kyFormDesc d;
    d.caption = "Switch Coordinates";
    // The position of an entry is the index that Apply switches on, so the two have to change
    // together.
    d.fields = {
        ChoiceField(IDC_SWITCH, "Switch coordinates of selected nodes:", &m_nSwitch,
                    {"X ---> Z & Z ---> X", "X ---> -Z & Z ---> X", "Y ---> Z & Z ---> Y", "Y ---> -Z & Z ---> Y"}),
    };
    return d;
}

// Cases 0 and 2 swap two axes, which mirrors the positions; cases 1 and 3 also negate the new z,
// which makes them quarter turns about Y and X. Node (1, 2, 3) becomes (3, 2, 1) in case 0, (3, 2,
// -1) in case 1, (1, 3, 2) in case 2 and (1, 3, -2) in case 3.
void kySwitchCoordinatesForm::Apply(int index, kyNd& n)
{
    // Both assignments of a case need the values from before the switch. Without the copy, the
    // second would read a coordinate already overwritten and leave the old z in both.
    const kyNd old = n;
    switch (index) {
    case 0:
        n.x = old.z, n.z = old.x;
        break;
    case 1:
        n.x = old.z, n.z = -old.x;
        break;
    case 2:
        n.y = old.z, n.z = old.y;
        break;
    case 3:
        n.y = old.z, n.z = -old.y;
        break;
    default:
        break;
    }
}

kyFormDesc kyScaleCoordinateForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Scale Selected Items";
    d.fields = BasePointFields(length, &m_dX, &m_dY, &m_dZ);
    d.fields.insert(d.fields.end(), {
                                        GroupField("Scales"),
                                        RealField(IDC_SCALE_X, "X:", &m_dScaleX),
                                        RealField(IDC_SCALE_Y, "Y:", &m_dScaleY),
                                        RealField(IDC_SCALE_Z, "Z:", &m_dScaleZ),
                                        EndGroupField(),
                                    });
    return d;
}

kyFormDesc kyRotateForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Rotate Selected Items";
    d.fields = BasePointFields(length, &m_dX, &m_dY, &m_dZ);
    d.fields.insert(d.fields.end(),
                    {
                        ChoiceField(IDC_ROTATE_AXIS, "Rotate about:", &m_nAxis, {"Global X", "Global Y", "Global Z"}),
                        RealField(IDC_ROTATE_ANGLE, "Angle:", &m_dAngle, "degrees"),
                        FlagField(IDC_MERGE, "Merge nodes and elements", &m_bMerge),
                    });
    return d;
}

// The wording depends on m_nEntity, so it has to be set before this call. Entity 2 gives "Renumber
// Shell4s" and "Renumber each selected shell4:"; a value outside 0 to 3 falls back to nodes.
kyFormDesc kyRenumberForm::Describe()
{
    static const char* const kinds[] = {"node", "member", "shell4", "brick"};
    static const char* const captions[] = {"Renumber Nodes", "Renumber Members", "Renumber Shell4s", "Renumber Bricks"};
    const bool known = m_nEntity >= 0 && m_nEntity < 4;
    const std::string kind = kinds[known ? m_nEntity : 0];
    kyFormDesc d;
    d.caption = known ? captions[m_nEntity] : "Re-Number Nodes";
    kyFormField mode =
        RadioField(IDC_RENUMBER_MODE, "", &m_nMode,
                   {"Increment each selected " + kind + " number:", "Renumber each selected " + kind + ":"});
    mode.action = [](kyFormTexts& texts, kyDialogPort& port) {
        const bool renumber = texts[IDC_RENUMBER_MODE] == "1";
        port.EnableItem(IDC_BY, !renumber);
        port.EnableItem(IDC_START, renumber);
        port.EnableItem(IDC_STEP, renumber);
    };
    d.fields = {
        mode,
        IntField(IDC_BY, "By:", &m_nBy),
        IntField(IDC_START, "Start from:", &m_nStart),
        IntField(IDC_STEP, "Step by:", &m_nStep),
    };
    d.exchangeOrder = {IDC_BY, IDC_STEP, IDC_RENUMBER_MODE, IDC_START};
    return d;
}

void kyRenumberForm::Init(kyDialogPort& port)
{
    // Same rule as the mode action, taken from the member, because the opening state needs it
    // before a change occurs. A further mode-dependent field belongs in both places.
    const bool renumber = m_nMode == 1;
    port.EnableItem(IDC_BY, !renumber);
    port.EnableItem(IDC_START, renumber);
    port.EnableItem(IDC_STEP, renumber);
}

std::optional<kyFormFailure> kyRenumberForm::Check()
{
    // The increment mode uses neither the start nor the step, so a leftover 0 in those disabled
    // fields must not block it.
    if (m_nMode != 1)
        return std::nullopt;
    if (m_nStart <= 0)
        return kyFormFailure{IDC_START, "Start number must be greater than 1"};
    if (m_nStep == 0)
        return kyFormFailure{IDC_STEP, "Step number must not be 0"};
    return std::nullopt;
}

kyFormDesc kyAutoRenumberNodeForm::Describe()
{
    kyFormDesc d;
    d.caption = "Auto Renumber All Nodes";
    d.fields = {
        GroupField("Numbering Order"),
        ChoiceField(IDC_FIRST_AXIS, "First along axis:", &m_nFirstAxis, kAxes),
        ChoiceField(IDC_THEN_AXIS, "Then along axis", &m_nThenAxis, kAxes),
        ChoiceField(IDC_LAST_AXIS, "Last along axis", &m_nLastAxis, kAxes),
        EndGroupField(),
    };
    return d;
}

std::optional<kyFormFailure> kyAutoRenumberNodeForm::Check()
{
    // All three pairs need the test, since the first and last can clash while the middle differs,
    // as in 0, 1, 0. Whichever pair clashes, the failure names the first axis control.
    if (m_nFirstAxis == m_nThenAxis || m_nFirstAxis == m_nLastAxis || m_nThenAxis == m_nLastAxis)
        return kyFormFailure{IDC_FIRST_AXIS, "Sorting order must be unique."};
    return std::nullopt;
}

kyFormDesc kySelectElementsByNodesForm::Describe()
{
    kyFormDesc d;
    d.caption = "Select Elements By Nodes";
    d.fields = {
        LabelField("Applicable elements connected to the currently selected nodes will be selected.", IDC_NOTE),
        FlagField(IDC_APPLY_MEMBERS, "Apply to members", &m_bMembers),
        FlagField(IDC_APPLY_SHELLS, "Apply to shells", &m_bShells),
        FlagField(IDC_APPLY_BRICKS, "Apply to bricks", &m_bBricks),
    };
    return d;
}

kyFormDesc kyCommentForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Comment";
    d.fields = {
        GroupField("Insert at"),
        RealField(IDC_DX, "X:", &m_dX, length),
        RealField(IDC_DY, "Y:", &m_dY, length),
        RealField(IDC_DZ, "Z:", &m_dZ, length),
        EndGroupField(),
        ChoiceField(IDC_ALIGNMENT, "Alignment:", &m_nAlignment, {"Left", "Right", "Center"}),
        TextField(IDC_COMMENT, "Comment:", &m_strComment, 255),
    };
    d.exchangeOrder = {IDC_DX, IDC_DY, IDC_DZ, IDC_COMMENT, IDC_ALIGNMENT};
    return d;
}

void kyCommentForm::Init(kyDialogPort&)
{
    m_nAlignment = 0;
}

bool AreMembersConnectedInSequence(const std::vector<kyBm>& members, const std::vector<int>& ids)
{
    // Written as i + 1 < size() because size() - 1 would wrap around to a huge value for an empty
    // list.
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        kyBm a, b;
        GetRecordById(a, members, ids[i]);
        GetRecordById(b, members, ids[i + 1]);
        // A shared node counts whichever ends meet, so a member's direction does not matter.
        // Members 1-2, 3-2, 3-4 pass in that order, while 1-2, 3-4, 3-2 fails at the first pair.
        // Only neighbours in the list are compared, so three members meeting in one node pass as
        // well.
        if (a.node1 != b.node1 && a.node1 != b.node2 && a.node2 != b.node1 && a.node2 != b.node2)
            return false;
    }
    return true;
}
