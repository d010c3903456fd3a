// The view's display commands through scripted dialogs: what reaches the dialog, what comes back into the
// view's settings, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/shell/kvsCommandIds.h"
#include "app/tests/kyViewTesting.h"
#include "dialogs/core/commands/kyDisplayCommands.h"
#include "dialogs/core/forms/kyDisplayForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsHost.h"

namespace {

using namespace kvsCmd;

// Plays the part of the dialog window. ShowForm runs a form through Init, Texts, edit and Apply in
// one go and counts each opening, while Repaint and Message only record what the command asked
// for.
struct ScriptedDisplay : kyDisplayCommandHost {
    std::function<void(kyFormModel&, kyFormTexts&)> edit;
    kyFormTexts shown;
    std::vector<std::string> messages;
    kyScriptedDialogPort port;
    int opened = 0, repaints = 0;

    int ShowForm(kyFormModel& f) override
    {
        ++opened;
        f.Init(port);
        kyFormTexts texts = f.Texts();
        // The copy is taken before edit runs, so shown keeps what the form offered and not what
        // the test typed.
        shown = texts;
        if (edit)
            edit(f, texts);
        // There is no second try: input that Apply refuses comes back to the command as a cancel.
        return f.Apply(texts, port) ? kyIDOK : kyIDCANCEL;
    }
    void Repaint() override { ++repaints; }
    void Message(const std::string& text) override { messages.push_back(text); }
};

// Members are built in declaration order, and the order matters: scoped takes host by reference,
// and v refers to the settings inside the view that t owns.
struct DisplayCommands : ::testing::Test {
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestView t;
    ScriptedDisplay dialogs;
    CViewSetting& v = t.view->m_ViewSetting;
};

TEST_F(DisplayCommands, ModeShapeWithoutEigenResultsOnlySaysSo)
{
    // The whole record is kept, so a change to any compared setting shows up, not just one to the
    // mode fields.
    const CViewSetting before = v;
    ASSERT_TRUE(RunDisplayCommand(ID_modeshape, *t.view, dialogs));
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"No frequency analysis results.\nPlease run frequency analysis first."});
    EXPECT_EQ(dialogs.opened, 0);
    EXPECT_TRUE(v == before);
}

TEST_F(DisplayCommands, ModeShapeOpensOnAModeThatExistsAndShowsItsPeriod)
{
    // Eigenvalues (2 pi)^2 and (pi)^2: periods 1 s and 2 s.
    t.doc->m_EigenResults.resize(2);
    t.doc->m_EigenResults[0].eigenvalue = 4.0 * M_PI * M_PI;
    t.doc->m_EigenResults[1].eigenvalue = M_PI * M_PI;
    // Mode 7 lies beyond the two results, so the dialog must open on another entry of its list.
    v.m_nMode = 7;
    dialogs.edit = [](kyFormModel&, kyFormTexts& texts) { texts[kyIDC_DEFL_MAGNIFICATION] = "20"; };
    ASSERT_TRUE(RunDisplayCommand(ID_modeshape, *t.view, dialogs));
    EXPECT_EQ(dialogs.shown[kyIDC_MODE_LIST], "1");
    EXPECT_TRUE(v.m_bModeShape);
    EXPECT_DOUBLE_EQ(v.m_dModeShapeScale, 20.0);
    EXPECT_TRUE(t.doc->IsModified());
    // The index counts from 0 and the label from 1. The period is 2 pi / sqrt(eigenvalue), so pi^2
    // gives 2 s.
    EXPECT_EQ(kyModeShapeForm::ModeLine(0, t.doc->m_EigenResults[0]), "Mode-1: (T=1 sec)");
    EXPECT_EQ(kyModeShapeForm::ModeLine(1, t.doc->m_EigenResults[1]), "Mode-2: (T=2 sec)");
}

TEST_F(DisplayCommands, FastTogglesSwitchWithoutMarkingTheModel)
{
    t.doc->SetModifiedFlag(false);
    struct Case {
        int id;
        int CViewSetting::*member;
        int first, second;
    };
    // Starting from second, one run must give first and the next must give second again: the
    // contour mode goes 3, 1, 3.
    const Case cases[] = {{ID_qcontour, &CViewSetting::m_nContourMode, 1, 3},
                          {ID_qm_and_v, &CViewSetting::m_nDiagramMode, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        v.*c.member = c.second; // off
        RunDisplayCommand(c.id, *t.view, dialogs);
        EXPECT_EQ(v.*c.member, c.first);
        RunDisplayCommand(c.id, *t.view, dialogs);
        EXPECT_EQ(v.*c.member, c.second);
    }
    EXPECT_FALSE(t.doc->IsModified());
    EXPECT_EQ(dialogs.opened, 0);
}

TEST_F(DisplayCommands, ShearMomentCancelWithoutApplyRedrawsNothing)
{
    ScriptedDisplay cancelling;
    cancelling.edit = [](kyFormModel&, kyFormTexts& texts) { texts[kyIDC_PLOT_SCALE] = "500"; }; // refused
    const int repaints = cancelling.repaints;
    RunDisplayCommand(ID_momentshear, *t.view, cancelling);
    EXPECT_EQ(cancelling.repaints, repaints);
    // The test never sets the scale, so 50 is the value the view starts with, and the refused 500
    // has not reached it.
    EXPECT_EQ(v.m_nDiagramScale, 50);
}

TEST_F(DisplayCommands, ContourOpensWithNothingChosenWhenTheViewHasNothing)
{
    kyContourForm f;
    const kyFormTexts texts = f.Texts();
    EXPECT_EQ(texts.at(kyIDC_CONTOUR_COMPONENT), "-1");
    EXPECT_EQ(texts.at(kyIDC_CONTOUR_COMBINATION), "-1");
    // Eight colours in the view come back as eight.
    v.m_nContourColors = 8;
    dialogs.edit = [](kyFormModel&, kyFormTexts& t2) { t2[kyIDC_CONTOUR_COMPONENT] = "2"; };
    RunDisplayCommand(ID_contour, *t.view, dialogs);
    // The text is a position in the list, not the number of colours: 8 is shown as "1" and must be
    // turned back into 8 on OK.
    EXPECT_EQ(dialogs.shown[kyIDC_CONTOUR_COLORS], "1");
    EXPECT_EQ(v.m_nContourColors, 8);
    EXPECT_EQ(v.m_nContourItem, 2);
}

} // namespace

namespace {

TEST_F(DisplayCommands, AxesAndLegendToggleWithTheirCheckMarks)
{
    struct Case {
        int id;
        bool CViewSetting::*flag;
    };
    for (const Case& c :
         {Case{ID_showaxis, &CViewSetting::m_bGlobalAxes}, Case{ID_showlegend, &CViewSetting::m_bContourLegend}}) {
        SCOPED_TRACE(c.id);
        // Cleared on each pass, so the second command cannot pass on the flag left by the first.
        t.doc->SetModifiedFlag(false);
        const bool before = v.*c.flag;
        EXPECT_EQ(DisplayCommandCheck(c.id, *t.view), before ? 1 : 0);
        RunDisplayCommand(c.id, *t.view, dialogs);
        EXPECT_EQ(v.*c.flag, !before);
        EXPECT_EQ(DisplayCommandCheck(c.id, *t.view), before ? 0 : 1);
        EXPECT_TRUE(t.doc->IsModified());
    }
    // A command that has no check mark answers -1, which keeps it apart from an unchecked one, 0.
    EXPECT_EQ(DisplayCommandCheck(ID_momentshear, *t.view), -1);
}

} // namespace
