/*
 * Describes the constraint dialogs as lists of fields and refuses entries that cannot make a
 * constraint. Describe binds each input to a member of the form by pointer, so the form must
 * outlive the description it returns. The two Check methods read those same members, so the
 * dialog's entries must be stored there first. Both start with the shared node lookup and stop at
 * the first failure, which names the control at fault and the message to show. The inclined roller
 * adds no check of its own here.
 */
#include "dialogs/core/forms/kyConstraintForms.h"

#include <cstdint>

#include "dialogs/core/forms/kySelectionForms.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsText.h"

namespace {

// The position in this list is the stored DOF number: 0 to 2 are displacements, 3 to 5 rotations.
// The generic form's Check relies on that split and on the upper limit of 5, so keep the order.
const std::vector<std::string> kDofNames = {"X", "Y", "Z", "OX", "OY", "OZ"};
constexpr int kDofBoxes[] = {kyIDC_C_DOF_X,  kyIDC_C_DOF_Y,  kyIDC_C_DOF_Z,
                             kyIDC_C_DOF_OX, kyIDC_C_DOF_OY, kyIDC_C_DOF_OZ};

// Reports the first of the two nodes that is not in the list, or nothing when both exist. A null
// list counts as having no nodes, so node 1 is then reported.
std::optional<kyFormFailure> MissingNode(const std::vector<kyNd>* nodes, unsigned node1, unsigned node2)
{
    kyNd found;
    const auto missing = [&](unsigned n) {
        // The ids are unsigned but the lookup takes an int. Testing the limit before the cast
        // stops 2147483648 from being looked up as a negative id, and testing the pointer first
        // keeps a null list from being dereferenced.
        return !nodes || n > static_cast<unsigned>(INT32_MAX) ||
               !FindRecordById(found, *nodes, static_cast<int>(n), false);
    };
    if (missing(node1))
        return kyFormFailure{kyIDC_C_NODE1, kyFormat("Node %d not found.", static_cast<int>(node1))};
    if (missing(node2))
        return kyFormFailure{kyIDC_C_NODE2, kyFormat("Node %d not found.", static_cast<int>(node2))};
    return std::nullopt;
}

// Makes a button that writes the same text into the six DOF boxes. It changes the dialog texts
// only; the form's flags stay as they were until the texts are exchanged. The handler keeps the
// tick pointer, not a copy, so pass a string literal or other text that outlives the button.
kyFormField TickAll(int id, const char* label, const char* tick)
{
    return ButtonField(id, label, [tick](kyFormTexts& texts, kyDialogPort&) {
        for (int box : kDofBoxes)
            texts[box] = tick;
    });
}

} // namespace

kyFormDesc kyEqualDisplacementConstraintForm::Describe()
{
    kyFormDesc d;
    d.caption = "Equal Displacement Constraint";
    d.fields = {
        UnsignedField(kyIDC_C_NODE1, "Node 1:", &m_nNode1),
        UnsignedField(kyIDC_C_NODE2, "Node 2:", &m_nNode2),
        GroupField("Constrained DOFs"),
        FlagField(kyIDC_C_DOF_X, "X", &m_bDofX),
        FlagField(kyIDC_C_DOF_Y, "Y", &m_bDofY),
        FlagField(kyIDC_C_DOF_Z, "Z", &m_bDofZ),
        FlagField(kyIDC_C_DOF_OX, "OX", &m_bDofOX),
        FlagField(kyIDC_C_DOF_OY, "OY", &m_bDofOY),
        FlagField(kyIDC_C_DOF_OZ, "OZ", &m_bDofOZ),
        TickAll(kyIDC_C_SELECT_ALL, "Select All", "1"),
        TickAll(kyIDC_C_CLEAR_ALL, "Clear All", "0"),
        EndGroupField(),
    };
    // Differs from the layout order: rotations, then translations, then the nodes. The two buttons
    // are left out because they hold no value.
    d.exchangeOrder = {kyIDC_C_DOF_OX, kyIDC_C_DOF_OY, kyIDC_C_DOF_OZ, kyIDC_C_DOF_X,
                       kyIDC_C_DOF_Y,  kyIDC_C_DOF_Z,  kyIDC_C_NODE1,  kyIDC_C_NODE2};
    return d;
}

std::optional<kyFormFailure> kyEqualDisplacementConstraintForm::Check()
{
    if (auto missing = MissingNode(m_pNodes, m_nNode1, m_nNode2))
        return missing;
    // Equal displacement of a node with itself is true in any case and would constrain nothing.
    if (m_nNode1 == m_nNode2)
        return kyFormFailure{kyIDC_C_NODE2, "The two nodes must be different for equal constraint."};
    // The fault lies with the group as a whole, so its first box stands for it in the failure.
    if (!m_bDofX && !m_bDofY && !m_bDofZ && !m_bDofOX && !m_bDofOY && !m_bDofOZ)
        return kyFormFailure{kyIDC_C_DOF_X, "Invalid constraint DOFs specified."};
    return std::nullopt;
}

kyFormDesc kyGenericDisplacementConstraintForm::Describe()
{
    kyFormDesc d;
    d.caption = "Generic Displacement Constraint";
    kyFormField dof1 = ChoiceField(kyIDC_C_DOF1, "DOF 1:", &m_nDof1, kDofNames);
    kyFormField dof2 = ChoiceField(kyIDC_C_DOF2, "DOF 2", &m_nDof2, kDofNames);
    // A list with nothing chosen gives -1, which Check turns down with a message of its own.
    dof1.mayBeUnchosen = dof2.mayBeUnchosen = true;
    d.fields = {
        LabelField("Constraint equation:  factor1 * Q1 =  factor2 * Q2 where Q1 and Q2 are displacements in the DOFs "
                   "at node 1 and 2."),
        UnsignedField(kyIDC_C_NODE1, "Node 1:", &m_nNode1),
        dof1,
        RealField(kyIDC_C_FACTOR1, "Constraint Factor 1:", &m_dFactor1),
        UnsignedField(kyIDC_C_NODE2, "Node 2:", &m_nNode2),
        dof2,
        RealField(kyIDC_C_FACTOR2, "Constraint Factor 2:", &m_dFactor2),
    };
    d.exchangeOrder = {kyIDC_C_NODE1, kyIDC_C_NODE2, kyIDC_C_FACTOR1, kyIDC_C_FACTOR2, kyIDC_C_DOF1, kyIDC_C_DOF2};
    return d;
}

std::optional<kyFormFailure> kyGenericDisplacementConstraintForm::Check()
{
    if (auto missing = MissingNode(m_pNodes, m_nNode1, m_nNode2))
        return missing;
    // One node may be used twice if the DOFs differ, for example X tied to Y at node 5. This runs
    // before the range tests, so two unchosen DOFs (-1 and -1) on one node get this message.
    if (m_nNode1 == m_nNode2 && m_nDof1 == m_nDof2)
        return kyFormFailure{kyIDC_C_DOF2, "Invalid DOFs specified on the same node"};
    if (m_nDof1 < 0 || m_nDof1 > 5)
        return kyFormFailure{kyIDC_C_DOF1, "Invalid DOF-1 specified"};
    if (m_nDof2 < 0 || m_nDof2 > 5)
        return kyFormFailure{kyIDC_C_DOF2, "Invalid DOF-2 specified"};
    // A displacement tied to a rotation mixes units: the equation would mean nothing.
    if ((m_nDof1 < 3) != (m_nDof2 < 3))
        return kyFormFailure{kyIDC_C_DOF2, "Incompatible DOF-1 and DOF-2 for a constraint"};
    // A zero factor would remove one side of the equation: 0 * Q1 = 2 * Q2 just forces Q2 to zero.
    // When both are zero, factor 1 is reported.
    if (m_dFactor1 == 0.0 || m_dFactor2 == 0.0)
        return kyFormFailure{m_dFactor1 == 0.0 ? kyIDC_C_FACTOR1 : kyIDC_C_FACTOR2,
                             "Constraint factors must be non-zero."};
    return std::nullopt;
}

kyFormDesc kyInclinedSupportForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Inclined Roller";
    d.okLabel = "Apply to Selected Nodes";
    // The button has no handler, only an end code. That code, 4, tells the caller to pick a point
    // and is not the button's control id, 3.
    kyFormField pick = ButtonField(kyIDC_C_PICK_POINT, "Pick Point...", nullptr);
    pick.endCode = kPickPoint;
    d.fields = {
        ChoiceField(kyIDC_C_PLANE, "Plane:", &m_nPlane, {"XY", "YZ", "XZ"}),
        GroupField("Reference Point"),
        RealField(kyIDC_C_POINT_X, "X:", &m_dX, length),
        RealField(kyIDC_C_POINT_Y, "Y:", &m_dY),
        RealField(kyIDC_C_POINT_Z, "Z:", &m_dZ),
        pick,
        EndGroupField(),
        LabelField("Note: An inclined roller can only move along the line between the reference point and the support "
                   "location"),
    };
    return d;
}
