// The view's option and toggle commands and the graphic scale and render dialogs through scripted dialogs:
// what each changes, which display lists it rebuilds, what the profile keeps.
#include <gtest/gtest.h>

#include <functional>

#include "app/shell/kvsCommandIds.h"
#include "app/tests/kyViewTesting.h"
#include "dialogs/core/commands/kyDisplayCommands.h"
#include "dialogs/core/commands/kyViewOptionCommands.h"
#include "dialogs/core/forms/kyConcreteForms.h"
#include "dialogs/core/forms/kyScaleForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsHost.h"
#include "tools/kyUnit.h"

namespace {

using namespace kvsCmd;
using S = DisplayListSlot;

// The form's texts are noted in `shown` before `edit` changes them, so a test can check what the
// dialog opened with as well as what it accepted. The port is shared by all openings, so
// LastMessage() may stem from an earlier one. A refused Apply counts as Cancel.
struct ScriptedDialogs : kyDisplayCommandHost {
    std::function<void(kyFormModel&, kyFormTexts&)> edit;
    bool cancel = false;
    kyFormTexts shown;
    std::vector<std::string> messages;
    kyScriptedDialogPort port;
    int opened = 0, repaints = 0;

    int ShowForm(kyFormModel& f) override
    {
        ++opened;
        kyFormTexts texts = f.Texts();
        shown = texts;
        if (edit)
            edit(f, texts);
        if (cancel)
            return kyIDCANCEL;
        return f.Apply(texts, port) ? kyIDOK : kyIDCANCEL;
    }
    void Repaint() override { ++repaints; }
    void Message(const std::string& text) override { messages.push_back(text); }
};

// The host is put in place before the view is made, and `v` refers to the settings inside that
// view, so `t` must stay declared above it.
struct ViewOptions : ::testing::Test {
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestView t;
    ScriptedDialogs dialogs;
    CViewSetting& v = t.view->m_ViewSetting;

    // Clears the record of built lists and the modified flag first, so that the checks after it
    // see this command alone. The counters in `dialogs` are not reset and add up over several
    // runs.
    void Run(int id)
    {
        t.sink().Reset();
        t.doc->SetModifiedFlag(false);
        ASSERT_TRUE(IsViewOptionCommand(id));
        ASSERT_TRUE(RunViewOptionCommand(id, *t.view, dialogs));
    }
    std::set<int> Compiled() const { return const_cast<kyTestView&>(t).sink().CompiledSlots(); }
};

int slot(S s)
{
    return static_cast<int>(s);
}

TEST_F(ViewOptions, TogglesFlipTheirSwitchAndRebuildOnlyWhatShowsIt)
{
    struct Case {
        int id;
        std::function<int(const CViewSetting&)> flag;
        std::set<int> slots;
    };
    const Case cases[] = {
        {ID_renderdiaphragm, [](const CViewSetting& s) { return s.m_bDiaphragmRender; }, {slot(S::Diaphragms)}},
        {ID_showgrid, [](const CViewSetting& s) { return int(s.m_bDrawingGrid); }, {slot(S::GridPoints)}},
        {ID_unity, [](const CViewSetting& s) { return s.m_bUnityCheck; }, {slot(S::UnityCheck), slot(S::RcColouring)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Compared as on or off, since a switch may be stored as an int.
        const int before = c.flag(v) != 0;
        Run(c.id);
        EXPECT_EQ(c.flag(v) != 0, !before);
        EXPECT_EQ(ViewOptionCheck(c.id, *t.view), before ? 0 : 1);
        EXPECT_TRUE(t.doc->IsModified());
        EXPECT_EQ(Compiled(), c.slots);
        Run(c.id);
        EXPECT_EQ(c.flag(v) != 0, before != 0);
    }
    // The mesh model's curves and their labels.
    Run(ID_viewmeshmodel);
    // The mesh model starts switched on, so one run turns it off; its curves and the node labels
    // are rebuilt all the same.
    EXPECT_EQ(v.m_bMeshModel, 0);
    EXPECT_TRUE(Compiled().count(slot(S::MeshCurves)));
    EXPECT_TRUE(Compiled().count(slot(S::NodeLabels)));
    EXPECT_FALSE(Compiled().count(slot(S::MemberSolids)));
    // -1 marks a command that has no on or off state to show.
    EXPECT_EQ(ViewOptionCheck(ID_graphicscale, *t.view), -1);
}

TEST_F(ViewOptions, ClearAnnotationsClearsEveryItemAndRedrawOnlyRedraws)
{
    v.m_nAnnotate.fill(1);
    Run(ID_clearannotations);
    for (int a : v.m_nAnnotate)
        EXPECT_EQ(a, 0);
    EXPECT_TRUE(t.doc->IsModified());
    EXPECT_FALSE(Compiled().count(slot(S::MemberSolids)));

    // A redraw rebuilds lists, member solids included, without marking the document as modified;
    // clearing the annotations does the reverse.
    Run(ID_redraw);
    EXPECT_FALSE(t.doc->IsModified());
    EXPECT_TRUE(Compiled().count(slot(S::MemberSolids)));
    // One repaint for each of the two runs.
    EXPECT_EQ(dialogs.repaints, 2);
}

TEST(QuickRender, CyclesThroughThicknessOnlyWithFourNodeShells)
{
    struct Step {
        int render, thickness;
    };
    struct Case {
        const char* name;
        bool shells;
        Step from, to;
    };
    // With shells the cycle is off, rendered, rendered with thickness, off. Without them the
    // render switch flips between on and off, and the thickness switch keeps its value.
    const Case cases[] = {
        {"shells: off to rendered", true, {0, 0}, {1, 0}},
        {"shells: rendered to thick", true, {1, 0}, {1, 1}},
        {"shells: thick to off", true, {1, 1}, {0, 0}},
        {"shells: thickness alone to rendered", true, {0, 1}, {1, 0}},
        {"no shells: on", false, {0, 0}, {1, 0}},
        {"no shells: off, thickness kept", false, {1, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CViewSetting v;
        v.m_bRender = c.from.render;
        v.m_bRenderThickness = c.from.thickness;
        // One fraction above 0 is enough to keep QuickRender from filling in its own; the next
        // test has all three at 0.
        v.m_dMemberShrink = 0.5;
        QuickRender(v, c.shells);
        EXPECT_EQ(v.m_bRender, c.to.render);
        EXPECT_EQ(v.m_bRenderThickness, c.to.thickness);
        EXPECT_DOUBLE_EQ(v.m_dMemberShrink, 0.5);
        EXPECT_DOUBLE_EQ(v.m_dShellShrink, 0.0); // one fraction set keeps the others
    }
}

TEST_F(ViewOptions, QuickRenderWithNoFractionsRendersAtEightyPercent)
{
    v.m_dMemberShrink = v.m_dShellShrink = v.m_dBrickShrink = 0.0;
    v.m_bRender = 0;
    Run(ID_qrender);
    EXPECT_EQ(v.m_bRender, 1);
    EXPECT_DOUBLE_EQ(v.m_dMemberShrink, 0.8);
    EXPECT_DOUBLE_EQ(v.m_dShellShrink, 0.8);
    EXPECT_DOUBLE_EQ(v.m_dBrickShrink, 0.8);
    EXPECT_TRUE(t.doc->IsModified());
    // The elements' lists, and the highlight of the selection drawn over them.
    std::set<int> elements = {slot(S::MemberLines), slot(S::MemberSolids), slot(S::ShellLines),
                              slot(S::ShellSolids), slot(S::BrickLines),   slot(S::BrickSolids)};
    // Relies on the selection slots lying next to each other in the enum, from shell lines to
    // brick solids.
    for (int s = slot(S::SelectedShellLines); s <= slot(S::SelectedBrickSolids); ++s)
        elements.insert(s);
    EXPECT_EQ(Compiled(), elements);
}

TEST_F(ViewOptions, RenderOptionsShowPercentagesAndKeepFractions)
{
    v.m_dMemberShrink = 0.25;
    v.m_nShellTransparency = 40;
    // Fractions are shown times 100 and stored divided by 100: 0.25 opens as "25", and "90" is
    // stored as 0.9. Transparencies pass through as they are.
    dialogs.edit = [](kyFormModel&, kyFormTexts& texts) {
        texts[3216] = "90";  // members
        texts[3241] = "100"; // shells
        texts[1285] = "70";  // brick slider
        texts[3428] = "1";   // render
    };
    Run(ID_render);
    EXPECT_EQ(dialogs.shown[3216], "25");
    EXPECT_EQ(dialogs.shown[1284], "40");
    EXPECT_DOUBLE_EQ(v.m_dMemberShrink, 0.9);
    EXPECT_DOUBLE_EQ(v.m_dShellShrink, 1.0);
    EXPECT_EQ(v.m_nBrickTransparency, 70); // unscaled
    EXPECT_EQ(v.m_bRender, 1);
    EXPECT_TRUE(t.doc->IsModified());

    const CViewSetting before = v;
    // 101 is one above the range. The whole setting is compared, so a command that stored some
    // fields in spite of the bad one would fail here.
    dialogs.edit = [](kyFormModel&, kyFormTexts& texts) { texts[3216] = "101"; };
    Run(ID_render);
    EXPECT_EQ(dialogs.port.LastMessage(), "Please enter a number between 0 and 100.");
    EXPECT_TRUE(v == before);
    EXPECT_FALSE(t.doc->IsModified());
}

TEST_F(ViewOptions, PlateEnvelopeContourIsShownInsteadOfTheResultContours)
{
    dialogs.edit = [](kyFormModel&, kyFormTexts& texts) {
        texts[3437] = "1";
        texts[3438] = "2";
        // Entry "0" of this list stands for 16 colours, so the text is an index and not the count.
        texts[3385] = "0";
    };
    Run(ID_rcenvelopecontour);
    EXPECT_EQ(v.m_nPlateResult, 1);
    EXPECT_EQ(v.m_nPlateItem, 2);
    EXPECT_EQ(v.m_nContourColors, 16);
    EXPECT_TRUE(v.m_bPlateEnvelopeShown);
    EXPECT_TRUE(Compiled().count(slot(S::RcPlateContours)));

    // Cleared by hand because the first run left it set; otherwise the cancelled run would prove
    // nothing.
    v.m_bPlateEnvelopeShown = false;
    dialogs.cancel = true;
    Run(ID_rcenvelopecontour);
    EXPECT_FALSE(v.m_bPlateEnvelopeShown);
    EXPECT_FALSE(t.doc->IsModified());
}

// The convert boxes are written after the preset, so `convert` wins over whatever the preset put
// there.
kyUnit Units(void (kyUnit::*set)(), int convert = 1)
{
    kyUnit u;
    (u.*set)();
    for (int& c : u.convert)
        c = convert;
    return u;
}

TEST(ScaleForm, ResetGivesTheProgramsScalesInTheModelsUnits)
{
    // Kilonewtons in a kip, metres in a foot, and kilonewtons per square metre in a pound per
    // square foot.
    const double kip = 4.4482216152605, ft = 0.3048, psf = 0.047880258980335845;
    struct Case {
        const char* name;
        kyUnit unit;
        double pointForce, areaForce, linearForce, pointMoment, linearMoment, support, release, reinfArea;
    };
    // A scale is the load drawn as one unit of length, so it is a load per length. 5 kip per ft
    // becomes 5 * 4.4482 / 0.3048, about 72.97 kN per m. Line loads are per length already and are
    // divided by ft twice: 0.2 * 4.4482 / 0.3048 / 0.3048 is about 9.576. The reinforcement area
    // goes from 1 to 25.4 * 25.4 = 645.16 with no division by a length.
    const Case cases[] = {
        {"English", Units(&kyUnit::SetEnglish), 5, 60, 0.2, 30, 1, 1, 0.5, 1},
        {"metric", Units(&kyUnit::SetMetric), 5 * kip / ft, 60 * psf / ft, 0.2 * kip / ft / ft, 30 * kip * ft / ft,
         kip * ft / ft / ft, ft, 0.5 * ft, 25.4 * 25.4},
        // The model's convert boxes say how its data followed a change of units, not what the defaults are in.
        {"metric, boxes cleared", Units(&kyUnit::SetMetric, 0), 5 * kip / ft, 60 * psf / ft, 0.2 * kip / ft / ft,
         30 * kip * ft / ft, kip * ft / ft / ft, ft, 0.5 * ft, 25.4 * 25.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyScaleForm f;
        f.m_pUnit = &c.unit;
        // Starts ticked and is unticked through the texts, so the last check shows that the text
        // decides.
        f.m_bSaveDefaults = 1;
        // Reset through its button, as the dialog runs it.
        kyFormTexts texts = f.Texts();
        kyScriptedDialogPort port;
        // The button's action is handed the texts, and the scales are checked after Apply has read
        // them into the form.
        for (const kyFormField& field : f.Describe().fields)
            if (field.kind == kyFieldKind::Button && field.label == "Reset")
                field.action(texts, port);
        texts[3350] = "0"; // the box as the user left it
        ASSERT_TRUE(f.Apply(texts, port)) << port.LastMessage();
        const double tol = 1e-6; // the program keeps its factors to six figures
        EXPECT_NEAR(f.m_dPointForceScale, c.pointForce, tol * c.pointForce);
        EXPECT_NEAR(f.m_dForceDiagramScale, c.pointForce, tol * c.pointForce);
        EXPECT_NEAR(f.m_dAreaForceScale, c.areaForce, 1e-6 * c.areaForce);
        EXPECT_NEAR(f.m_dLinearForceScale, c.linearForce, tol * c.linearForce);
        EXPECT_NEAR(f.m_dPointMomentScale, c.pointMoment, tol * c.pointMoment);
        EXPECT_NEAR(f.m_dMomentDiagramScale, c.pointMoment, tol * c.pointMoment);
        EXPECT_NEAR(f.m_dLinearMomentScale, c.linearMoment, tol * c.linearMoment);
        EXPECT_NEAR(f.m_dSupportSize, c.support, tol);
        EXPECT_NEAR(f.m_dLocalAxesSize, c.support, tol);
        EXPECT_NEAR(f.m_dReleaseSize, c.release, tol);
        EXPECT_NEAR(f.m_dReinfAreaScale, c.reinfArea, tol * c.reinfArea);
        EXPECT_DOUBLE_EQ(f.m_dNodeSize, 4);
        EXPECT_DOUBLE_EQ(f.m_dMemberWidth, 1);
        EXPECT_DOUBLE_EQ(f.m_dRigidLinkWidth, 8);
        EXPECT_DOUBLE_EQ(f.m_dStirrupSpacingScale, 1);
        EXPECT_EQ(f.m_bSaveDefaults, 0);
    }
}

TEST(ScaleForm, RangesAndUnitLabels)
{
    const kyUnit english = Units(&kyUnit::SetEnglish);
    struct Case {
        const char* name;
        int id;
        const char* text;
        bool accepted;
    };
    // Limits differ by field. Node size 100 passes while 0.5 is too small, and member width 101 is
    // too large. A support size may be tiny but not 0, whereas a point force scale may be 0.
    const Case cases[] = {
        {"node 0.5", 3243, "0.5", false},     {"node 100", 3243, "100", true}, {"member width 101", 3244, "101", false},
        {"support 1e-5", 3245, "1e-5", true}, {"support 0", 3245, "0", false}, {"point force 0", 3068, "0", true},
        {"stirrup 0", 3250, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyScaleForm f;
        f.m_pUnit = &english;
        kyFormTexts texts = f.Texts();
        texts[c.id] = c.text;
        kyScriptedDialogPort port;
        EXPECT_EQ(f.Apply(texts, port), c.accepted);
        if (!c.accepted) {
            ASSERT_FALSE(port.focused.empty());
            EXPECT_EQ(port.focused.back(), c.id);
        }
    }
    kyScaleForm f;
    f.m_pUnit = &english;
    // A label gives the load's unit and the length it is drawn as: "[kip] = ft" reads as so many
    // kip to one foot.
    std::map<int, std::string> units;
    for (const kyFormField& field : f.Describe().fields)
        units[field.controlId] = field.unit;
    EXPECT_EQ(units[3068], "[kip] = ft");
    EXPECT_EQ(units[3246], "[lb/ft^2] = ft");
    EXPECT_EQ(units[3430], "[kip-sec^2/ft] = ft");
    EXPECT_EQ(units[3249], "[in^2] = ft");
}

TEST_F(ViewOptions, GraphicScalesSavedAsDefaultsGoToTheProfileInOrder)
{
    dialogs.edit = [](kyFormModel&, kyFormTexts& texts) {
        texts[3246] = "12.5"; // area force, key "0"
        texts[3237] = "7";    // moment diagram, key "16"
        texts[3350] = "1";
    };
    Run(ID_graphicscale);
    EXPECT_DOUBLE_EQ(v.m_dAreaForceScale, 12.5);
    EXPECT_DOUBLE_EQ(v.m_dMomentScale, 7);
    EXPECT_TRUE(t.doc->IsModified());
    EXPECT_TRUE(Compiled().count(slot(S::MemberSolids)));
    EXPECT_EQ(host.GetProfileString("Scales", "0", ""), "12.5");
    // Node size was not edited and is saved as well, so the box stores current scales and not just
    // the changed ones.
    EXPECT_EQ(host.GetProfileString("Scales", "5", ""), "4"); // node size
    EXPECT_EQ(host.GetProfileString("Scales", "16", ""), "7");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"It is a good idea to save units also at this time.\nTo do "
                                                         "that, go to menu Setting | Units... "});

    // Without the box nothing reaches the profile.
    kyRecordingHost quiet;
    // The second host takes over from here to the end of the test, so the entries of the first run
    // cannot be mistaken for new ones.
    kyScopedHost scopedQuiet{quiet};
    dialogs.edit = [](kyFormModel&, kyFormTexts& texts) { texts[3246] = "3"; };
    dialogs.messages.clear();
    Run(ID_graphicscale);
    EXPECT_DOUBLE_EQ(v.m_dAreaForceScale, 3);
    // The fallback "none" comes back, which means that the key is absent.
    EXPECT_EQ(quiet.GetProfileString("Scales", "0", "none"), "none");
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
