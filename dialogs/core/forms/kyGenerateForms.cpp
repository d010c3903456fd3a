/*
 * Describes the dialogs that generate frames, arcs of members, shells, nonprismatic members and
 * elements by nodes. Each Describe points its fields at the form's members, so the form has to
 * outlive the description, and AddPlacement adds the shared insertion point and rotation rows to
 * the forms that have them. Distance lists stay text in the form; the cylindrical frame alone
 * parses its radial and angle lists here, in Check, to refuse bad ones while the user can still
 * correct them. The by-nodes form also reacts to typing, through Changed.
 */
#include "dialogs/core/forms/kyGenerateForms.h"

#include <cmath>
#include <vector>

#include "dialogs/core/forms/kyLoadEntryForms.h"
#include "dialogs/core/forms/kySelectionForms.h"
#include "tools/kvsListText.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"
#include "tools/kyRecordBase.h"
#include "tools/kyUnit.h"

namespace {

enum {
    IDC_X_LIST = 3020,
    IDC_Y_LIST = 3021,
    IDC_Z_LIST = 3022,
    IDC_X = 3023,
    IDC_Y = 3024,
    IDC_Z = 3025,
    IDC_SUPPORTS = 3026,
    IDC_ANGLE = 3027,
    IDC_AXIS = 3028,
    IDC_RADIAL_LIST = 3030,
    IDC_ANGLE_LIST = 3031,
    IDC_GENERATE_MEMBERS = 3032,
    IDC_START_ANGLE = 3040,
    IDC_END_ANGLE = 3041,
    IDC_RADIUS = 3042,
    IDC_SEGMENTS = 3043,
    IDC_TYPE = 3050,
    IDC_DISTANCES = 3051,
    IDC_LEFT_DEPTH = 3052,
    IDC_LEFT_RATIO = 3053,
    IDC_MIDDLE_DEPTH = 3054,
    IDC_RIGHT_DEPTH = 3055,
    IDC_RIGHT_RATIO = 3056,
    IDC_WIDTH = 3057,
    IDC_QUANTITIES = 3460,
};

// Stands for no practical upper limit in ranges that need only a lower one.
constexpr double kHuge = 1e20;

// The insertion point group, then the rotation group.
void AddPlacement(kyFormDesc& d, kyGeneratePlacement& p, const std::string& length)
{
    // The pointers refer to p, which is the calling form itself, so a copy of the form would not
    // receive what is typed. Rows are appended, so a field added after this call appears below the
    // rotation.
    d.fields.push_back(GroupField("Insertion Point Coordinates"));
    d.fields.push_back(RealField(IDC_X, "X:", &p.m_dX, length));
    d.fields.push_back(RealField(IDC_Y, "Y:", &p.m_dY, length));
    d.fields.push_back(RealField(IDC_Z, "Z:", &p.m_dZ, length));
    d.fields.push_back(EndGroupField());
    d.fields.push_back(GroupField("Rotation"));
    d.fields.push_back(RealField(IDC_ANGLE, "Angle:", &p.m_dAngle, "deg"));
    d.fields.push_back(ChoiceField(IDC_AXIS, "About:", &p.m_nAxis, GlobalAxisItems()));
    d.fields.push_back(EndGroupField());
}

kyFormField ListField(int id, const std::string& label, std::string* value, const std::string& unit)
{
    // A list such as 3@20 is kept as typed, so it is a text field, and the unit has to be added
    // afterwards.
    kyFormField f = TextField(id, label, value);
    f.unit = unit;
    return f;
}

} // namespace

const std::vector<std::string>& GlobalAxisItems()
{
    // Built on first use and kept for the program's lifetime, so the returned reference stays
    // valid. The position is the axis index, which ties the order to the forms that store it.
    static const std::vector<std::string> items = {"Global X", "Global Y", "Global Z"};
    return items;
}

const std::vector<std::string>& SupportKindItems()
{
    static const std::vector<std::string> items = {"No Supports", "Pinned", "Fixed"};
    return items;
}

kyFormDesc kyGenerateFrameForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = m_bGenerateGrids ? "Generate Grids" : "Generate Rectangular Frame";
    d.fields = {
        LabelField("Enter distance lists for each direction (e.g. 12, 3@20, 2@15).  Leave appropriate box(s) blank "
                   "to generate on a plane or along a line."),
        ListField(IDC_X_LIST, "X Direction:", &m_strXList, length),
        ListField(IDC_Y_LIST, "Y Direction:", &m_strYList, length),
        ListField(IDC_Z_LIST, "Z Direction:", &m_strZList, length),
    };
    AddPlacement(d, *this, length);
    // The drawing grid carries no supports.
    if (!m_bGenerateGrids)
        d.fields.push_back(ChoiceField(IDC_SUPPORTS, "Supports at bottom:", &m_nSupports, SupportKindItems()));
    return d;
}

kyFormDesc kyGenerateCylindricalFrameForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Generate Cylindrical Frame";
    // With m_bZVertical only the label changes; the list goes to m_strYList either way, so the
    // code that uses it has to pick the axis.
    d.fields = {
        ListField(IDC_RADIAL_LIST, "Radial distance list (e.g. 12, 3@20, 2@15):", &m_strRadialList, length),
        ListField(IDC_ANGLE_LIST, "Angle increment list with 0 as start angle (e.g. 3@45):", &m_strAngleList, "deg"),
        ListField(IDC_Y_LIST,
                  m_bZVertical ? "Z direction distance list (e.g. 12, 3@20, 2@15), may leave empty:"
                               : "Y direction distance list (e.g. 12, 3@20, 2@15), may leave empty:",
                  &m_strYList, length),
    };
    AddPlacement(d, *this, length);
    d.fields.push_back(ChoiceField(IDC_SUPPORTS, "Supports at bottom:", &m_nSupports, SupportKindItems()));
    d.fields.push_back(FlagField(IDC_GENERATE_MEMBERS, "Generate members", &m_bGenerateMembers));
    d.exchangeOrder = {IDC_RADIAL_LIST, IDC_ANGLE_LIST, IDC_Y_LIST, IDC_X,        IDC_Y,
                       IDC_Z,           IDC_AXIS,       IDC_ANGLE,  IDC_SUPPORTS, IDC_GENERATE_MEMBERS};
    return d;
}

// Parses both lists into local vectors, so the texts stay as typed and the 0 added below is not
// stored. "3@45" becomes 0, 45, 45, 45 with a total of 135 and passes.
std::optional<kyFormFailure> kyGenerateCylindricalFrameForm::Check()
{
    std::vector<double> radial, angles;
    try {
        ParseList(radial, m_strRadialList);
        ParseList(angles, m_strAngleList);
    } catch (const kyException& e) {
        // Radial is parsed first, so if it is still empty the radial list is named, and otherwise
        // the angle list. This relies on a failed parse leaving radial empty.
        return kyFormFailure{radial.empty() ? IDC_RADIAL_LIST : IDC_ANGLE_LIST, e.message};
    }
    if (radial.empty())
        return kyFormFailure{IDC_RADIAL_LIST, "Invalid radial distance list"};
    for (double r : radial)
        if (r < 0.0)
            return kyFormFailure{IDC_RADIAL_LIST, "Radial distance may not be negative"};
    // The first increment is the start angle; a list that starts elsewhere starts from 0.
    if (!angles.empty() && angles[0] != 0.0)
        angles.insert(angles.begin(), 0.0);
    // The leading 0 is no increment, so two entries are the least that spans an angle: "45" has
    // become 0, 45 and passes, while "0" or an empty list fails.
    if (angles.size() < 2)
        return kyFormFailure{IDC_ANGLE_LIST, "Invalid angle increment(s)"};
    double total = 0.0;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        if (angles[i] < 0.0)
            return kyFormFailure{IDC_ANGLE_LIST, "Angle increment may not be negative"};
        // A zero increment would repeat the previous angle and put one set of nodes on another;
        // the first entry is exempt because it is the start angle.
        if (angles[i] == 0.0 && i > 0)
            return kyFormFailure{IDC_ANGLE_LIST, "Angle increment other than the first may not be 0"};
        total += angles[i];
    }
    if (is_equal(total, 360.0, 5e-7)) {
        // The 0 start counts as an entry: "1@360" gives two and is refused, "2@180" gives three
        // and passes. A single increment round the full turn would begin and end at the same
        // point.
        if (angles.size() < 3)
            return kyFormFailure{IDC_ANGLE_LIST, "Closed cylindrical frame must have at least two angle increments "
                                                 "(excluding 0 start angle)"};
    } else if (total > 360.0) {
        return kyFormFailure{IDC_ANGLE_LIST, "Total angle may not be greater than 360 degrees"};
    }
    return std::nullopt;
}

kyFormDesc kyGenerateCircularBeamsForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Generate Circular Members";
    d.fields = {
        GroupField("Arc Geometry"),
        Ranged(RealField(IDC_RADIUS, "Radius:", &m_dRadius, length), 0.0001, kHuge),
        RealField(IDC_START_ANGLE, "Start angle:", &m_dStartAngle, "deg"),
        RealField(IDC_END_ANGLE, "End angle:", &m_dEndAngle, "deg"),
        Ranged(UnsignedField(IDC_SEGMENTS, "Segments:", &m_nSegments), 1, 1000),
        EndGroupField(),
    };
    AddPlacement(d, *this, length);
    d.exchangeOrder = {IDC_AXIS,     IDC_END_ANGLE, IDC_START_ANGLE, IDC_RADIUS, IDC_ANGLE,
                       IDC_SEGMENTS, IDC_X,         IDC_Y,           IDC_Z};
    return d;
}

kyFormDesc kyGenerateShellRectangleForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Generate Shell Elements in a Rectangle";
    d.fields = {
        LabelField("Enter distance lists for each direction (e.g. 12, 3@20, 2@15)."),
        ListField(IDC_X_LIST, "X Direction:", &m_strXList, length),
        ListField(IDC_Y_LIST, "Y Direction:", &m_strYList, length),
    };
    AddPlacement(d, *this, length);
    d.exchangeOrder = {IDC_AXIS, IDC_X, IDC_Y, IDC_Z, IDC_ANGLE, IDC_X_LIST, IDC_Y_LIST};
    return d;
}

kyFormDesc kyGenerateShellCircularForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Generate Shell Elements in a Circle";
    d.fields = {
        Ranged(RealField(IDC_RADIUS, "Radius:", &m_dRadius, length), 0.00001, kHuge),
        Ranged(UnsignedField(IDC_SEGMENTS, "Segments:", &m_nSegments), 4, 100000),
        ChoiceField(IDC_SUPPORTS, "Supports along the edge:", &m_nSupports, SupportKindItems()),
    };
    AddPlacement(d, *this, length);
    d.exchangeOrder = {IDC_AXIS, IDC_X, IDC_Y, IDC_Z, IDC_ANGLE, IDC_RADIUS, IDC_SEGMENTS, IDC_SUPPORTS};
    return d;
}

kyFormDesc kyGenerateNonPrismaticForm::Describe()
{
    // Depths and width use the UC_DIMENSION unit while the distance list uses the length unit, so
    // the two may differ and must not be mixed without conversion. The length ratios carry no unit
    // and are limited to 0 to 1.
    const std::string dimension = UnitLabel(m_pUnit, UC_DIMENSION);
    kyFormDesc d;
    d.caption = "Generate Nonprismatic Members";
    d.fields = {
        LabelField("Enter distance list (e.g. 12, 3@20, 2@15).  Selected members with the same length will be "
                   "exploded at these distances:"),
        ListField(IDC_DISTANCES, "Distance list:", &m_strDistanceList, LengthUnitLabel(m_pUnit)),
        GroupField("Non-Prismatic Member Geometry"),
        ChoiceField(IDC_TYPE, "Type:", &m_nType, {"Linear", "Parabolic", "Straight"}),
        Ranged(RealField(IDC_LEFT_DEPTH, "Left depth:", &m_dLeftDepth, dimension), 0.00001, kHuge),
        Ranged(RealField(IDC_LEFT_RATIO, "Left length ratio:", &m_dLeftLengthRatio), 0.0, 1.0),
        Ranged(RealField(IDC_MIDDLE_DEPTH, "Middle depth:", &m_dMiddleDepth, dimension), 0.00001, kHuge),
        Ranged(RealField(IDC_RIGHT_DEPTH, "Right depth:", &m_dRightDepth, dimension), 0.00001, kHuge),
        Ranged(RealField(IDC_RIGHT_RATIO, "Right length ratio:", &m_dRightLengthRatio), 0.0, 1.0),
        Ranged(RealField(IDC_WIDTH, "Width:", &m_dWidth, dimension), 0.00001, kHuge),
        EndGroupField(),
    };
    d.exchangeOrder = {IDC_TYPE,         IDC_DISTANCES,   IDC_LEFT_DEPTH,  IDC_LEFT_RATIO,
                       IDC_MIDDLE_DEPTH, IDC_RIGHT_DEPTH, IDC_RIGHT_RATIO, IDC_WIDTH};
    return d;
}

// 4 and 8 are kept and any other count becomes 2, so 3 or 0 gives the members form. The count
// chooses the wording in Describe and the number of delta rows there and in Changed.
kyGenerateByNodesForm::kyGenerateByNodesForm(int nodes) : m_nNodes(nodes == 4 || nodes == 8 ? nodes : 2) {}

kyFormDesc kyGenerateByNodesForm::Describe()
{
    kyFormDesc d;
    const char* kind = m_nNodes == 2 ? "Members" : m_nNodes == 4 ? "Shells" : "Bricks";
    const char* base = m_nNodes == 2 ? "members" : m_nNodes == 4 ? "shells" : "bricks";
    d.caption = std::string("Generate ") + kind + " by Nodes";
    d.fields.push_back(LabelField(kyFormat("Generate new %s based on existing base %s and existing nodes.  New %s are "
                                           "skipped if no valid nodes exist.",
                                           base, base, base)));
    d.fields.push_back(GroupField("Node Delta"));
    // Controls count from 1 and the array from 0: the row "Node-1 delta:" fills m_nNodeDelta[0].
    for (int i = 0; i < m_nNodes; ++i)
        d.fields.push_back(IntField(DeltaControl(i + 1), kyFormat("Node-%d delta:", i + 1),
                                    &m_nNodeDelta[static_cast<std::size_t>(i)]));
    d.fields.push_back(EndGroupField());
    d.fields.push_back(Ranged(IntField(IDC_QUANTITIES, "Quantities:", &m_nQuantities), 1, 2147483647.0));
    return d;
}

// Copies the first delta to the other rows as it changes. A change to another row returns at the
// first test, so single deltas can differ, but a later change to the first overwrites them again.
void kyGenerateByNodesForm::Changed(int controlId, kyFormTexts& texts, kyDialogPort&)
{
    if (controlId != DeltaControl(1))
        return;
    const std::string first = texts[DeltaControl(1)];
    for (int i = 2; i <= m_nNodes; ++i)
        texts[DeltaControl(i)] = first;
}
