// The editing, selection, freeze and named-list dialogs: their refusals, the labels that follow a choice and
// what OK returns.
#include <gtest/gtest.h>

#include "dialogs/core/forms/kyEditForms.h"
#include "dialogs/core/forms/kyNamedLists.h"
#include "dialogs/core/forms/kySelectionForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// The control of the field with that label.
kyFormField FieldOf(kyFormModel& form, const std::string& label)
{
    // The first match wins when labels repeat: "X:" in the coordinate box gives the minimum. An
    // empty label finds the unlabelled choice of the renumber form.
    for (const kyFormField& f : form.Describe().fields)
        if (f.label == label)
            return f;
    // The failure does not stop the test; an empty field is returned so that the caller can go on.
    ADD_FAILURE() << "no field " << label;
    return kyFormField();
}

// OK with the fields named by label set to the texts; the message shown when refused.
std::string Refusal(kyFormModel& form, const std::vector<std::pair<std::string, std::string>>& changes)
{
    // Starts from the texts that the form shows now, so fields not named in the changes keep their
    // values and are checked along with the others.
    kyFormTexts texts = form.Texts();
    for (const auto& [label, text] : changes)
        texts[FieldOf(form, label).controlId] = text;
    // A new port for each call, so the message returned cannot be left over from an earlier
    // refusal.
    kyScriptedDialogPort port;
    return form.Apply(texts, port) ? std::string() : port.LastMessage();
}

const std::string kIdRange = "Invalid ID range.\nTo-ID must be equal or greater than From-ID.\nDelta-ID must be equal "
                             "or less than the difference between To-ID and From-ID.";

} // namespace

// Each row is one press of OK. An empty refusal means that Apply returned true, so a form that
// shows a message yet accepts would fail to be noticed only if the row expected acceptance.
TEST(SelectionForms, RangesAndOrdersAreCheckedOnOK)
{
    struct Case {
        const char* name;
        kyFormModel* form;
        std::vector<std::pair<std::string, std::string>> changes;
        std::string refusal; // empty: accepted
    };
    // These forms serve several rows in turn, so a row may start from values that an earlier one
    // left behind. Name each field that the result depends on when adding or moving a row.
    kySelectByIDsForm ids;
    kySelect3dForm box;
    kySelectByUnityRatiosForm ratios;
    kyArrayForm array;
    kyRenumberForm renumber;
    kyAutoRenumberNodeForm autoRenumber;
    // For IDs the order of the checks shows in the messages. A step of 0 is fine for 5 to 5 but
    // not for 1 to 10; 10 to 1 with step 0 is refused for its range, not its step; and 1 to 10 by
    // 20 fails because 20 exceeds the difference of 9.
    const Case cases[] = {
        {"ids 5 to 5 by 0", &ids, {{"From:", "5"}, {"To:", "5"}, {"Delta:", "0"}}, ""},
        {"ids 1 to 10 by 0", &ids, {{"From:", "1"}, {"To:", "10"}, {"Delta:", "0"}}, "Invalid Delta-ID."},
        {"ids 1 to 10 by 20", &ids, {{"From:", "1"}, {"To:", "10"}, {"Delta:", "20"}}, kIdRange},
        {"ids 10 to 1", &ids, {{"From:", "10"}, {"To:", "1"}, {"Delta:", "0"}}, kIdRange},
        {"ids from 0", &ids, {{"From:", "0"}, {"To:", "1"}}, "Please enter an integer between 1 and 100000000."},
        {"box of equal bounds", &box, {}, ""},
        {"box with min X above max X", &box, {{"X:", "1"}}, "Invalid minimum and maximum coordinates specified."},
        {"ratios 0 and 0", &ratios, {}, ""},
        {"ratios 1.2 and 1.0",
         &ratios,
         {{"Minimum Ratio:", "1.2"}, {"Maximum Ratio:", "1.0"}},
         "Minimum ratio must not be greater than maximum ratio"},
        {"ratio below 0", &ratios, {{"Minimum Ratio:", "-0.1"}}, "Minimum ratio must not be less than 0"},
        {"array of zero deltas", &array, {}, "Array step deltas cannot be zeros in all directions."},
        {"array stepping 0.001 in Z", &array, {{"Delta Z:", "0.001"}}, ""},
        {"array of 0 steps",
         &array,
         {{"Number of Steps:", "0"}, {"Delta X:", "1"}},
         "Please enter an integer between 1 and 1000000000."},
        {"renumber from 1 by -1", &renumber, {{"", "1"}, {"Start from:", "1"}, {"Step by:", "-1"}}, ""},
        {"renumber from 0", &renumber, {{"", "1"}, {"Start from:", "0"}}, "Start number must be greater than 1"},
        {"renumber by step 0",
         &renumber,
         {{"", "1"}, {"Start from:", "1"}, {"Step by:", "0"}},
         "Step number must not be 0"},
        {"increment checks nothing", &renumber, {{"", "0"}, {"Start from:", "0"}, {"Step by:", "0"}}, ""},
        {"auto renumber X, X, Z", &autoRenumber, {{"Then along axis", "0"}}, "Sorting order must be unique."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Refusal(*c.form, c.changes), c.refusal);
    }
}

TEST(SelectionForms, CaptionsAndLabelsFollowTheirChoice)
{
    // The type numbers have a gap: 2 is not among those tried here, and shells are 3.
    const std::pair<int, const char*> idCaptions[] = {{0, "Select Nodes by IDs"},
                                                      {1, "Select Members by IDs"},
                                                      {3, "Select Shell4s by IDs"},
                                                      {4, "Select Bricks by IDs"}};
    for (const auto& [type, caption] : idCaptions) {
        kySelectByIDsForm form;
        form.m_nType = type;
        EXPECT_EQ(form.Describe().caption, caption);
    }

    // The mirror dialog opens on "XY" whatever it held, and its plane list relabels the coordinate.
    kyMirrorForm mirror;
    // Any plane other than 0 would do; it shows that Init resets the choice and does not just keep
    // a default.
    mirror.m_nMirrorPlane = 2;
    kyScriptedDialogPort port;
    // Gives the port an entry for the coordinate's label, empty at first, so that the text read
    // below must have come from the form.
    port.itemTexts[1392] = "";
    mirror.Init(port);
    EXPECT_EQ(mirror.m_nMirrorPlane, 0);
    EXPECT_EQ(port.itemTexts[1392], "Mirror Plane Z = ");
    kyFormTexts texts = mirror.Texts();
    const kyFormField plane = FieldOf(mirror, "Plane:");
    texts[plane.controlId] = "1";
    // The action reads the new choice from the texts handed to it, as when the user picks a line
    // before OK. Choice 0 is the XY plane with a Z coordinate; choice 1 asks for X.
    plane.action(texts, port);
    EXPECT_EQ(port.itemTexts[1392], "Mirror Plane X = ");

    kyFreezeAllExceptPlaneForm freeze;
    // Looked up by the label it has on opening, before the plane changes. labelId is the control
    // of the label itself, apart from the edit, and must not be 0 or the action would have nothing
    // to relabel.
    const kyFormField coordinate = FieldOf(freeze, "Y coordinate:");
    ASSERT_NE(coordinate.labelId, 0);
    port.itemTexts[coordinate.labelId] = "";
    kyFormTexts freezeTexts = freeze.Texts();
    const kyFormField freezePlane = FieldOf(freeze, "Plane:");
    freezeTexts[freezePlane.controlId] = "1";
    freezePlane.action(freezeTexts, port);
    EXPECT_EQ(port.itemTexts[coordinate.labelId], "X coordinate:");

    // Declared before the form that points to it, since the form keeps only the address of the
    // list.
    const std::vector<kyLevel> levels = [] {
        kyLevel a(1), b(2);
        a.label = "Ground", b.label = "Roof", b.fElevation = 3.5;
        return std::vector<kyLevel>{a, b};
    }();
    kyFreezeAllExceptLevelForm level;
    level.m_pLevels = &levels;
    EXPECT_EQ(FieldOf(level, "Level:").items, (std::vector<std::string>{"Ground", "Roof"}));
    // The argument is a position in the list, so 1 is "Roof", the second level. The space at the
    // end belongs to the text.
    EXPECT_EQ(level.ElevationText(1), "Elevation = 3.5 ");

    // Renumbering words its choices after the entity and enables the edits of the one chosen.
    kyRenumberForm renumber;
    // Entities are numbered differently from the types of the ID form: shells are 2 here and 3
    // there.
    renumber.m_nEntity = 2;
    EXPECT_EQ(renumber.Describe().caption, "Renumber Shell4s");
    EXPECT_EQ(FieldOf(renumber, "").items[1], "Renumber each selected shell4:");
    kyScriptedDialogPort enabling;
    for (const char* label : {"By:", "Start from:", "Step by:"})
        enabling.itemTexts[FieldOf(renumber, label).controlId] = "";
    renumber.Init(enabling);
    // The form opens on the first choice, the increment, so only its edit "By:" is enabled and the
    // start number is greyed out.
    EXPECT_TRUE(enabling.IsEnabled(FieldOf(renumber, "By:").controlId));
    EXPECT_FALSE(enabling.IsEnabled(FieldOf(renumber, "Start from:").controlId));
}

TEST(SelectionForms, PropertyListsReturnCheckedPositions)
{
    std::vector<kySect> sections(3);
    for (int i = 0; i < 3; ++i)
        sections[i].number = i + 1, sections[i].label = "S" + std::to_string(i + 1);
    kySelectByPropertiesModel model;
    // The type decides which list is read: 0 takes the lines from m_pSections, while 3 further
    // down has three fixed axes and needs no list.
    model.m_nType = 0;
    model.m_pSections = &sections;
    EXPECT_EQ(model.Lines(), (std::vector<std::string>{"1: S1", "2: S2", "3: S3"}));
    EXPECT_EQ(model.m_nLineCount, 3);
    EXPECT_EQ(model.Caption(), "Select Members by Sections");
    // No ticks give an empty result. Positions count from 1, so the third tick alone gives 3, not
    // 2.
    model.StoreChecked({false, false, false});
    EXPECT_TRUE(model.m_arrChecked.empty());
    model.StoreChecked({false, false, true});
    EXPECT_EQ(model.m_arrChecked, (std::vector<int>{3}));

    model.m_nType = 3;
    EXPECT_EQ(model.Lines(), (std::vector<std::string>{"Global X", "Global Y", "Global Z"}));
}

TEST(SelectionForms, NamedSelectionNamesAreUniqueWithoutRegardToCase)
{
    std::vector<kyNd> nodes = {node(1, 0), node(2, 1), node(3, 2)};
    nodes[0].status = 1;
    nodes[2].status = 3; // frozen and selected
    std::vector<kyBm> members = {member(4, 1, 2)};
    members[0].status = 1;
    std::vector<kyNamedSelection> named;
    kyNamedSelectionModel model;
    // The model works on the caller's own vectors: Add reads the selected nodes and members from
    // them and appends to named directly, which is why named can be checked without an OK.
    model.m_pNodes = &nodes;
    model.m_pMembers = &members;
    model.m_pNamedSelections = &named;
    kyScriptedDialogPort port;

    model.m_strName = "Roof";
    // Add returns the position of the new entry, counted from 0, or -1 when it refuses.
    EXPECT_EQ(model.Add(port), 0);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].nodes, (std::vector<int>{1, 3}));
    EXPECT_EQ(named[0].members, (std::vector<int>{4}));

    struct Case {
        const char* name;
        std::string refusal;
    };
    // The last name has 26 letters and 6 digits, 32 characters, one more than allowed. The second
    // fails for its space and the third for the #.
    const Case refused[] = {
        {"ROOF", "Selection Name is already used."},
        {"two words", "Selection Name label can only contain characters A-Z, 0-9, underscore(_), period(.), slash(/), "
                      "minus(-) or plus(+)."},
        {"no#1", "Selection Name label can only contain characters A-Z, 0-9, underscore(_), period(.), slash(/), "
                 "minus(-) or plus(+)."},
        {"abcdefghijklmnopqrstuvwxyz012345", "Enter no more than 31 characters."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        model.m_strName = c.name;
        EXPECT_EQ(model.Add(port), -1);
        EXPECT_EQ(port.LastMessage(), c.refusal);
        EXPECT_EQ(named.size(), 1u);
    }
    model.m_strName = "Az_09./-+";
    EXPECT_EQ(model.Add(port), 1);

    // Its own name in other letter case passes; another's does not.
    model.m_strName = "ROOF";
    // Entry 0 is left out of the comparison with itself, so "Roof" may become "ROOF". The same
    // word for entry 1 clashes with entry 0 and is refused.
    EXPECT_TRUE(model.Modify(0, port));
    EXPECT_EQ(named[0].label, "ROOF");
    model.m_strName = "roof";
    EXPECT_FALSE(model.Modify(1, port));
    EXPECT_FALSE(model.Modify(-1, port)) << "no focused line";

    for (const char* name : {"C", "D", "E"}) {
        model.m_strName = name;
        model.Add(port);
    }
    // The positions refer to the list before anything is removed: ROOF, Az_09./-+, C, D, E loses
    // its first, third and fifth. Taking them out one by one from the front would shift the rest
    // and drop the wrong names.
    model.Remove({0, 2, 4});
    EXPECT_EQ(model.Names(), (std::vector<std::string>{"Az_09./-+", "D"}));
}

TEST(SelectionForms, NamedViewsRecallTheFocusedView)
{
    std::vector<kyNamedView> views;
    kyNamedViewModel model;
    model.m_pNamedViews = &views;
    kyScriptedDialogPort port;
    // Position 0 is out of range while the list is empty, so the model must refuse with a message
    // and not read the list.
    EXPECT_FALSE(model.Recall(0, port));
    EXPECT_EQ(port.LastMessage(), "Invalid named view to recall");

    model.m_dView = {1, 2, 3, 4, 5, 6};
    model.m_strName = "Plan";
    ASSERT_EQ(model.Add(port), 0);
    model.m_strName = "plan";
    EXPECT_EQ(model.Add(port), -1);
    EXPECT_EQ(port.LastMessage(), "View Name is already used.");
    // Cleared so that the six numbers compared below can only have come from the stored view.
    model.m_dView = {};
    ASSERT_TRUE(model.Recall(0, port));
    EXPECT_EQ(model.m_dView, (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
}

TEST(SelectionForms, MemberChainsJoinAtEitherEnd)
{
    // Members 1 and 2 meet at node 2 with their second ends, and 2 and 3 meet at node 3 with their
    // first ends, so the direction of a member must not matter. Members 1 and 3 share no node, and
    // one member alone counts as a chain.
    const std::vector<kyBm> members = {member(1, 1, 2), member(2, 3, 2), member(3, 3, 4), member(4, 7, 8)};
    EXPECT_TRUE(AreMembersConnectedInSequence(members, {1, 2}));
    EXPECT_TRUE(AreMembersConnectedInSequence(members, {1, 2, 3}));
    EXPECT_FALSE(AreMembersConnectedInSequence(members, {1, 3}));
    EXPECT_TRUE(AreMembersConnectedInSequence(members, {4}));
    // An unknown number throws with the number in the text; it is not reported as a broken chain.
    EXPECT_EQ(thrown_by([&] { AreMembersConnectedInSequence(members, {1, 9}); }), "error finding member 9");
}

TEST(SelectionForms, SwitchingCoordinatesFollowsTheList)
{
    struct Case {
        int index;
        kyNd after;
    };
    // All start from (1, 2, 3). Index 0 swaps X and Z to give (3, 2, 1), and index 1 does the same
    // with the new Z negated. Indices 2 and 3 do this for Y and Z: (1, 3, 2) and (1, 3, -2).
    const Case cases[] = {{0, node(1, 3, 2, 1)}, {1, node(1, 3, 2, -1)}, {2, node(1, 1, 3, 2)}, {3, node(1, 1, 3, -2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        kyNd n = node(1, 1, 2, 3);
        // Apply changes the node in place, so each case needs a new one; otherwise the swaps would
        // add up.
        kySwitchCoordinatesForm::Apply(c.index, n);
        EXPECT_EQ(kyPoint(n.x, n.y, n.z), kyPoint(c.after.x, c.after.y, c.after.z));
    }
}
