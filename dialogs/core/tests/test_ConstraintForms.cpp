// The OK checks of the equal, generic and inclined-roller constraint dialogs, as the dialog runs them on the
// typed texts, and the buttons of the equal constraint's DOF boxes.
#include <gtest/gtest.h>

#include "dialogs/core/forms/kyConstraintForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// The forms keep only a pointer to this list. Numbers used below that are not 1, 2 or 3, such as
// 0, 4, 7 and 9, stand for missing nodes.
const std::vector<kyNd> kNodes = {node(1, 0), node(2, 1), node(3, 2)};

// The form's own texts with some changed, applied as OK does; the message shown, empty on success.
std::string Apply(kyFormModel& form, const kyFormTexts& changes)
{
    // Texts are keyed by control id. Starting from the form's own leaves each field a case does
    // not name at its current value.
    kyFormTexts texts = form.Texts();
    for (const auto& [id, text] : changes)
        texts[id] = text;
    kyScriptedDialogPort port;
    return form.Apply(texts, port) ? std::string() : port.LastMessage();
}

} // namespace

TEST(ConstraintForms, EqualConstraintNeedsTwoExistingDifferentNodesAndOneDof)
{
    struct Case {
        const char* name;
        const char* node1;
        const char* node2;
        int box; // the one DOF ticked; 0 none
        std::string message;
    };
    // The pair 4 and 4 is both missing and equal, and the message names the missing node, so
    // existence is checked before difference. Node 0 fails the same way, which keeps the untouched
    // opening fields from being accepted.
    const Case cases[] = {
        {"same node", "3", "3", kyIDC_C_DOF_X, "The two nodes must be different for equal constraint."},
        {"missing node comes first", "4", "4", kyIDC_C_DOF_X, "Node 4 not found."},
        {"missing second node", "1", "9", kyIDC_C_DOF_X, "Node 9 not found."},
        {"the opening zeros name no node", "0", "0", kyIDC_C_DOF_X, "Node 0 not found."},
        {"no DOF ticked", "1", "2", 0, "Invalid constraint DOFs specified."},
        {"OZ alone", "1", "2", kyIDC_C_DOF_OZ, ""},
        {"X alone", "3", "1", kyIDC_C_DOF_X, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyEqualDisplacementConstraintForm form;
        form.m_pNodes = &kNodes;
        kyFormTexts changes = {{kyIDC_C_NODE1, c.node1}, {kyIDC_C_NODE2, c.node2}};
        // With box at 0 no text is changed, so the DOF boxes stay as the form opens them,
        // unticked.
        if (c.box)
            changes[c.box] = "1";
        EXPECT_EQ(Apply(form, changes), c.message);
    }
}

TEST(ConstraintForms, EqualConstraintSelectAllAndClearAllSetTheSixBoxes)
{
    kyEqualDisplacementConstraintForm form;
    form.m_pNodes = &kNodes;
    form.m_nNode1 = 1, form.m_nNode2 = 2;
    kyFormTexts texts = form.Texts();
    kyScriptedDialogPort port;
    // A button's action works on the typed texts and not on the form's members, so its effect
    // reaches m_bDofX and the others only through Apply.
    const auto press = [&](int id) {
        for (kyFormField& f : form.Describe().fields)
            if (f.kind == kyFieldKind::Button && f.controlId == id)
                f.action(texts, port);
    };
    press(kyIDC_C_SELECT_ALL);
    ASSERT_TRUE(form.Apply(texts, port));
    EXPECT_EQ(form.m_bDofX + form.m_bDofY + form.m_bDofZ + form.m_bDofOX + form.m_bDofOY + form.m_bDofOZ, 6);
    press(kyIDC_C_CLEAR_ALL);
    // Nodes 1 and 2 exist and differ, so only the DOF check can refuse here. A single box left
    // ticked would let Apply succeed.
    EXPECT_FALSE(form.Apply(texts, port));
    EXPECT_EQ(port.LastMessage(), "Invalid constraint DOFs specified.");
}

TEST(ConstraintForms, GenericConstraintChecksNodesDofsAndFactorsInOrder)
{
    struct Case {
        const char* name;
        const char* node1;
        int dof1;
        const char* node2;
        int dof2;
        const char* factor1;
        const char* factor2;
        std::string message;
    };
    // DOFs 0 to 2 are translations and 3 to 5 rotations, and the two must be of the same kind: 0
    // with 5 is refused, 3 with 3 accepted. One node may be tied to itself through two different
    // DOFs, but not through the same one. -1 stands for no choice made.
    const Case cases[] = {
        {"X with OZ", "1", 0, "2", 5, "1", "1", "Incompatible DOF-1 and DOF-2 for a constraint"},
        {"OY with Z", "1", 4, "2", 2, "1", "1", "Incompatible DOF-1 and DOF-2 for a constraint"},
        {"X and Y at one node", "1", 0, "1", 1, "1", "1", ""},
        {"X and X at one node", "1", 0, "1", 0, "1", "1", "Invalid DOFs specified on the same node"},
        {"missing node", "7", 0, "2", 0, "1", "1", "Node 7 not found."},
        {"no first DOF", "1", -1, "2", 0, "1", "1", "Invalid DOF-1 specified"},
        {"no second DOF", "1", 0, "2", -1, "1", "1", "Invalid DOF-2 specified"},
        {"factors 1 and -1", "1", 3, "2", 3, "1", "-1", ""},
        {"second factor 0", "1", 0, "2", 0, "1", "0", "Constraint factors must be non-zero."},
        {"the opening zeros", "1", 0, "2", 0, "0", "0", "Constraint factors must be non-zero."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyGenericDisplacementConstraintForm form;
        form.m_pNodes = &kNodes;
        EXPECT_EQ(Apply(form, {{kyIDC_C_NODE1, c.node1},
                               {kyIDC_C_NODE2, c.node2},
                               {kyIDC_C_DOF1, std::to_string(c.dof1)},
                               {kyIDC_C_DOF2, std::to_string(c.dof2)},
                               {kyIDC_C_FACTOR1, c.factor1},
                               {kyIDC_C_FACTOR2, c.factor2}}),
                  c.message);
        // The members are compared only for accepted rows, as a refused form gives no values to
        // rely on.
        if (c.message.empty()) {
            EXPECT_EQ(form.m_nDof1, c.dof1);
            EXPECT_EQ(form.m_dFactor2, std::stod(c.factor2));
        }
    }
}

TEST(ConstraintForms, InclinedRollerOpensOnXYAndPickPointEndsWithFourAfterTheExchange)
{
    kyInclinedSupportForm form;
    const kyFormDesc d = form.Describe();
    EXPECT_EQ(d.caption, "Inclined Roller");
    EXPECT_EQ(d.okLabel, "Apply to Selected Nodes");
    EXPECT_EQ(form.Texts().at(kyIDC_C_PLANE), "0");
    const auto pick = std::find_if(d.fields.begin(), d.fields.end(),
                                   [](const kyFormField& f) { return f.controlId == kyIDC_C_PICK_POINT; });
    ASSERT_NE(pick, d.fields.end());
    EXPECT_EQ(pick->endCode, kyInclinedSupportForm::kPickPoint);
    // Y is not named and keeps its opening text. Plane 2 is XZ, and the values must arrive as
    // numbers in the members.
    EXPECT_EQ(Apply(form, {{kyIDC_C_PLANE, "2"}, {kyIDC_C_POINT_X, "1.5"}, {kyIDC_C_POINT_Z, "-2"}}), "");
    EXPECT_EQ(form.m_nPlane, 2);
    EXPECT_EQ(form.m_dX, 1.5);
    EXPECT_EQ(form.m_dZ, -2.0);
    // The texts now start from the values just applied, so the unreadable Y is the only thing that
    // can be refused.
    EXPECT_NE(Apply(form, {{kyIDC_C_POINT_Y, "abc"}}), "");
}
