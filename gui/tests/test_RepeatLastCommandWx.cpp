// Enter and Space pressed in the model view: with the command window hidden they run the last command
// again, with it shown they end the window's line as Enter there would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/kvsCommandIds.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyTypedCommand.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/app/kyBatchModels.h"

namespace {

struct RepeatLastCommandWx : kyWxProgramTest {
    void SetUp() override
    {
        kyWxProgramTest::SetUp();
        const std::filesystem::path model = folder.path() / "frame.kxm";
        ASSERT_TRUE(batch_models::writeModel(*batch_models::cantilever(), model));
        ASSERT_TRUE(app.StartUp({model.string()}, false));
        app.ProcessIdle();
        ASSERT_TRUE(app.Frame()->IsCommandBarVisible());
    }
    CMainDoc& doc() { return dynamic_cast<CMainDocWx*>(app.DocManager()->GetDocumentsVector().front())->Model(); }
    CMainView& view()
    {
        return *dynamic_cast<CMainView*>(app.DocManager()->GetDocumentsVector().front()->GetFirstView());
    }
    CkvsResizableDlgBar& bar() { return *app.Frame()->CommandBar(); }
    const CViewSetting& setting() { return view().Core()->m_ViewSetting; }
    std::vector<double> rotation() { return {setting().m_dRotX, setting().m_dRotY, setting().m_dRotZ}; }
    const std::vector<std::string>& history() { return bar().Model().GetHistoryList(); }

    // What the user types in the command window after the prompt, then Enter there.
    void type(const std::string& typed)
    {
        bar().Edit()->ChangeValue(wxString::FromUTF8(bar().GetPrompt() + typed));
        bar().OnLineEnded();
        app.ProcessPendingEvents();
    }
    // A key pressed while the model view has the focus; what it posts runs too.
    void press(int key)
    {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = key;
        view().Canvas()->ProcessWindowEvent(down);
        app.ProcessPendingEvents();
    }
    void command(int id)
    {
        wxCommandEvent menu(wxEVT_MENU, WxIdOf(id));
        app.Frame()->ProcessWindowEvent(menu);
        app.ProcessPendingEvents();
    }
    // Chosen from a menu that the view's window shows: the command climbs from the canvas to the frames.
    void fromView(int id)
    {
        wxCommandEvent menu(wxEVT_MENU, WxIdOf(id));
        view().Canvas()->ProcessWindowEvent(menu);
        app.ProcessPendingEvents();
    }
    // As its close button does: F3 would be a command of its own, and the last one.
    void showPane(bool show)
    {
        app.Frame()->Panes().GetPane("Command Window").Show(show);
        app.Frame()->Panes().Update();
        ASSERT_EQ(app.Frame()->IsCommandBarVisible(), show);
    }
};

TEST_F(RepeatLastCommandWx, EnterOrSpaceInTheViewWithThePaneHiddenRunsTheLastTypedCommandAgain)
{
    type("iso");
    ASSERT_EQ(rotation(), (std::vector<double>{45, -30, 0}));
    ASSERT_EQ(doc().m_strLastCommand, "isometric");
    showPane(false);
    view().Core()->OnPresetView(kyPresetView::Front);
    ASSERT_EQ(rotation(), (std::vector<double>{0, 0, 0}));
    press(WXK_RETURN);
    EXPECT_EQ(rotation(), (std::vector<double>{45, -30, 0}));
    EXPECT_EQ(history(), (std::vector<std::string>{"isometric", "isometric"}));

    // A command that asks for input asks again, from every key that ends a line and from the command itself.
    showPane(true);
    type("qm");
    ASSERT_EQ(doc().m_strLastCommand, "qmember");
    showPane(false);
    for (const auto& [name, repeat] : std::vector<std::pair<const char*, int>>{{"Enter", WXK_RETURN},
                                                                               {"keypad Enter", WXK_NUMPAD_ENTER},
                                                                               {"Space", WXK_SPACE},
                                                                               {"command", 0},
                                                                               {"command in the view", -1}}) {
        SCOPED_TRACE(name);
        // Not Escape: in the select mode it clears the selection, which becomes the last command.
        bar().Model().SetPrompt(kCommandPrompt);
        ASSERT_EQ(bar().GetPrompt(), kCommandPrompt);
        const std::size_t lines = history().size();
        if (repeat > 0)
            press(repeat);
        else if (repeat == 0)
            command(kvsCmd::ID_REPEAT_LAST_COMMAND);
        else
            fromView(kvsCmd::ID_REPEAT_LAST_COMMAND);
        EXPECT_EQ(bar().GetPrompt(), kQuickMemberPrompt);
        EXPECT_EQ(history().size(), lines + 1); // posted once, however routing reaches the view
        EXPECT_EQ(history().back(), "qmember");
    }
    EXPECT_EQ(doc().m_Members.size(), 1u); // the pane's line was never read

    // Hiding the window with F3 makes F3 the last command: Enter brings the window back.
    command(kvsCmd::ID_commandbar);
    command(kvsCmd::ID_commandbar);
    ASSERT_FALSE(app.Frame()->IsCommandBarVisible());
    EXPECT_EQ(doc().m_strLastCommand, "commandbar");
    press(WXK_RETURN);
    EXPECT_TRUE(app.Frame()->IsCommandBarVisible());
}

TEST_F(RepeatLastCommandWx, AnEmptyOrUnknownLastCommandDoesNothing)
{
    showPane(false);
    view().Core()->OnPresetView(kyPresetView::Front);
    for (const char* last : {"", "nonsense", "member 1 2"}) {
        SCOPED_TRACE(last);
        doc().m_strLastCommand = last;
        press(WXK_RETURN);
        press(WXK_SPACE);
        command(kvsCmd::ID_REPEAT_LAST_COMMAND);
        EXPECT_TRUE(history().empty());
        EXPECT_EQ(bar().GetPrompt(), kCommandPrompt);
        EXPECT_EQ(rotation(), (std::vector<double>{0, 0, 0}));
        EXPECT_EQ(doc().m_strLastCommand, last);
    }
}

TEST_F(RepeatLastCommandWx, EnterOrSpaceInTheViewWithThePaneShownReadsThePanesLine)
{
    doc().m_strLastCommand = "qmember";
    bar().Edit()->ChangeValue("Command: iso");
    press(WXK_RETURN);
    EXPECT_EQ(rotation(), (std::vector<double>{45, -30, 0}));
    EXPECT_EQ(bar().GetPrompt(), kCommandPrompt);

    bar().Edit()->ChangeValue("Command: nonsense");
    press(WXK_SPACE);
    EXPECT_EQ(history(), (std::vector<std::string>{"isometric", "Command: nonsense (Invalid)"}));

    // Under a prompt that reads nodes, the line's numbers make the member.
    type("qm");
    bar().Edit()->ChangeValue(wxString::FromUTF8(std::string(kQuickMemberPrompt) + "2,1"));
    press(WXK_SPACE);
    ASSERT_EQ(doc().m_Members.size(), 2u);
    EXPECT_EQ(doc().m_Members[1].node1, 2);
    EXPECT_EQ(doc().m_Members[1].node2, 1);
    EXPECT_EQ(bar().GetPrompt(), kQuickMemberPrompt);
}

} // namespace
