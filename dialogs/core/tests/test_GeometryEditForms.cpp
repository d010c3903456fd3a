// The checks of the geometry-editing and case-load dialogs as OK runs them, the delete list's groups and the
// model centre of New Origin.
#include <gtest/gtest.h>

#include "dialogs/core/forms/kyCaseLoadForms.h"
#include "dialogs/core/forms/kyGeometryEditForms.h"
#include "dialogs/core/forms/kyMeshEditForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// The form's own texts with some changed, applied as OK does; the message shown, empty on success.
std::string Apply(kyFormModel& form, const kyFormTexts& changes)
{
    // A case names only the ids it is about; the other fields keep the text the form itself
    // supplies.
    kyFormTexts texts = form.Texts();
    for (const auto& [id, text] : changes)
        texts[id] = text;
    kyScriptedDialogPort port;
    // The port is new on each call, so the message read here belongs to this Apply even when a
    // test applies one form several times.
    return form.Apply(texts, port) ? std::string() : port.LastMessage();
}

std::array<int, 21> Ticked(std::initializer_list<int> lines)
{
    std::array<int, 21> checks{};
    // The index is not checked, so a line must be 0 to 20. Lines count from 0, which makes
    // Ticked({5}) the sixth line.
    for (int i : lines)
        checks[static_cast<std::size_t>(i)] = 1;
    return checks;
}

} // namespace

TEST(GeometryEditForms, RigidOffsetsNeedOneLengthAboveZeroAndNoneBelow)
{
    struct Case {
        const char* start;
        const char* end;
        std::string message;
    };
    // The row "-1", "5" has one length above zero, so only the check for negative lengths can
    // refuse it. A zero at one end passes as long as the other end is positive.
    const Case cases[] = {
        {"0", "0", "Either start offset length or end offset length must be greater than 0"},
        {"-1", "5", "Offset lengths cannot be less than 0"},
        {"5", "-1", "Offset lengths cannot be less than 0"},
        {"0", "5", ""},
        {"2.5", "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + ", " + c.end);
        kyRigidOffsetForm form;
        EXPECT_EQ(Apply(form, {{3176, c.start}, {3178, c.end}}), c.message);
    }
}

TEST(GeometryEditForms, ModelCenterIsTheMiddleOfTheNodesBox)
{
    // The box runs over x 0 to 10, y 0 to 4 and z -2 to 0, which gives 5, 2, -1. Node 3 lies
    // inside it and must not count: averaging the three nodes would give x = (0 + 10 + 2) / 3 = 4.
    const std::vector<kyNd> nodes = {node(1, 0, 0, 0), node(7, 10, 4, -2), node(3, 2, 1, -1)};
    const kyPoint c = kyOriginForm::ModelCenter(&nodes);
    EXPECT_EQ(c.x, 5.0);
    EXPECT_EQ(c.y, 2.0);
    EXPECT_EQ(c.z, -1.0);
    // With no nodes there is no smallest or largest coordinate to start from; the answer is then
    // 0.
    const std::vector<kyNd> none;
    EXPECT_EQ(kyOriginForm::ModelCenter(&none).x, 0.0);

    // The button writes the centre into the fields, which OK then takes.
    kyOriginForm form;
    form.m_pNodes = &nodes;
    kyFormTexts texts = form.Texts();
    kyScriptedDialogPort port;
    // Pressing each button that has an action spares the test a control id. The action changes the
    // local texts, so the same map must go on to Apply.
    for (kyFormField& f : form.Describe().fields)
        if (f.kind == kyFieldKind::Button && f.action)
            f.action(texts, port);
    ASSERT_TRUE(form.Apply(texts, port));
    EXPECT_EQ(form.m_dX, 5.0);
    EXPECT_EQ(form.m_dY, 2.0);
    EXPECT_EQ(form.m_dZ, -1.0);
}

TEST(GeometryEditForms, DeleteListHeadsTickTheirGroupsAndUntickedMembersUntickTheHead)
{
    struct Case {
        const char* name;
        std::array<int, 21> before;
        int line;
        std::array<int, 21> after;
    };
    const Case cases[] = {
        {"members head ticks 6 to 10", Ticked({5}), 5, Ticked({5, 6, 7, 8, 9, 10})},
        {"nodes head ticks 1 to 4", Ticked({0}), 0, Ticked({0, 1, 2, 3, 4})},
        {"bricks head ticks 16 only", Ticked({15}), 15, Ticked({15, 16})},
        {"unticked member springs untick the head", Ticked({5, 6, 7, 8, 9}), 10, Ticked({6, 7, 8, 9})},
        {"unticking a head leaves its members", Ticked({6, 7}), 5, Ticked({6, 7})},
        {"a ticked member changes nothing", Ticked({3}), 3, Ticked({3})},
        {"area loads belong to no group", Ticked({11}), 17, Ticked({11})},
        {"constraints belong to no group", Ticked({0, 1, 2, 3, 4}), 19, Ticked({0, 1, 2, 3, 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<int, 21> checks = c.before;
        kyDeleteListModel::LineChosen(checks, c.line);
        EXPECT_EQ(checks, c.after);
    }
    EXPECT_EQ(kyDeleteListModel::Lines().front(), "NODES AND ALL THEIR DEPENDENTS");
    EXPECT_EQ(kyDeleteListModel::Lines().back(), "Nodal coupled springs");
}

TEST(GeometryEditForms, FluidLoadNeedsAValueAndTwoCoordinates)
{
    struct Case {
        const char *v1, *v2, *c1, *c2;
        std::string message;
    };
    // The first row has different coordinates, so only its two zero values can refuse it. The
    // second has a value and fails on 3 equal to 3. The third shows that one value other than zero
    // is enough.
    const Case cases[] = {
        {"0", "0", "0", "5", "Invalid fluid load values."},
        {"0", "1", "3", "3", "Start and end coordinates can not be the same for fluid load."},
        {"0", "10", "0", "5", ""},
    };
    for (const Case& c : cases) {
        kyFluidLoadForm form;
        EXPECT_EQ(Apply(form, {{3079, c.v1}, {3071, c.v2}, {1276, c.c1}, {1277, c.c2}}), c.message);
    }
}

TEST(GeometryEditForms, CopyCaseLoadsRefusesOneCaseTwiceAndAZeroFactor)
{
    const std::vector<kyLoadCase> cases = {kyLoadCase(1), kyLoadCase(2), kyLoadCase(3)};
    kyCopyCaseLoadForm form;
    form.m_pLoadCases = &cases;
    // The three calls share one form, so each sets both cases and the factor again and does not
    // lean on what an earlier call left.
    EXPECT_EQ(Apply(form, {{3409, "1"}, {3214, "1"}, {3408, "2"}}), "Can not copy loads from the same load case.");
    EXPECT_EQ(Apply(form, {{3409, "1"}, {3214, "2"}, {3408, "0"}}), "Multiplication factor can not be 0.");
    // Only a factor of exactly 0 is refused; a negative one passes and keeps its sign.
    EXPECT_EQ(Apply(form, {{3409, "1"}, {3214, "2"}, {3408, "-1.5"}, {3410, "1"}}), "");
    EXPECT_EQ(form.m_nFrom, 1);
    EXPECT_EQ(form.m_nTo, 2);
    EXPECT_EQ(form.m_dFactor, -1.5);
    EXPECT_EQ(form.m_bDeleteExisting, 1);
    EXPECT_EQ(LoadCaseItems(&cases)[2], "3: Default");
}

TEST(GeometryEditForms, SplitSegmentsRunFromTwoToOneHundredThousand)
{
    struct Case {
        const char* segments;
        bool passes;
    };
    // The four values sit on either side of both limits: 1 and 100001 are the nearest refused, 2
    // and 100000 the outermost accepted.
    for (const Case& c : {Case{"1", false}, Case{"100001", false}, Case{"2", true}, Case{"100000", true}}) {
        SCOPED_TRACE(c.segments);
        kyExplodeBmForm form;
        const std::string message = Apply(form, {{3312, c.segments}});
        EXPECT_EQ(message.empty(), c.passes) << message;
        // After a refusal the member still reads 2, so neither 1 nor 100001 was stored on the way
        // to the message.
        EXPECT_EQ(form.m_nSegments, c.passes ? std::stoul(c.segments) : 2u);
    }
}
