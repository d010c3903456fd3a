// Echo of executed commands into the history, as command routing reaches each class: which class writes
// the line, the prompt reset, and how views in an interactive mode are told to end it.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandEcho.h"
#include "tools/kvsHost.h"

namespace {

using namespace kvsCmd;

constexpr int kSelectMode = 0;
constexpr int kDrawMemberMode = 9;

// What happened, in order, across views and handlers.
using Log = std::vector<std::string>;

struct FakeView : kyEchoView {
    Log& log;
    int mode = kSelectMode;
    std::deque<int> posted;

    explicit FakeView(Log& l) : log(l) {}
    int GetMouseMode() const override { return mode; }
    void SendCommand(int id) override { Handle(id, "sent"); }
    void PostCommand(int id) override { posted.push_back(id); }
    void Handle(int id, const char* how)
    {
        log.push_back(std::string(how) + " " + std::to_string(id) + " mode " + std::to_string(mode));
        if (id == ID_command)
            mode = kSelectMode;
    }
    void RunPosted()
    {
        for (; !posted.empty(); posted.pop_front())
            Handle(posted.front(), "posted");
    }
};

struct FakeWindows : kyEchoWindows {
    std::vector<CMainDoc*> docs;
    std::map<CMainDoc*, std::vector<kyEchoView*>> views;
    std::vector<CMainDoc*> OpenModelDocuments() override { return docs; }
    std::vector<kyEchoView*> ModelViewsOf(CMainDoc& doc) override { return views[&doc]; }
};

class CommandEchoTest : public ::testing::Test {
protected:
    kyRecordingHost host;
    kyScopedHost scoped{host};
    CkvsCommandPane pane;
    FakeWindows windows;
    std::unique_ptr<CMainDoc> doc;
    Log log;
    FakeView view{log};
    // Which class has a handler for which command (the rest have none).
    std::map<int, std::string> handlers;

    void SetUp() override
    {
        pane.BuildCommandMap();
        doc = std::make_unique<CMainDoc>();
        windows.docs = {doc.get()};
        windows.views[doc.get()] = {&view};
        pane.AttachDocument(doc.get());
    }

    // Routing as the frame does it: the frame, the active view, its document, the frame's own handlers and
    // the application; each echoes first, and the first with a handler ends the walk.
    void Route(int id)
    {
        for (const char* owner : {"CMainFrame", "CMainView", "CMainDoc", "CMainFrame", "CMainApp"}) {
            EchoCommand(pane, windows, owner, id);
            if (handlers.contains(id) && handlers[id] == owner) {
                log.push_back("handler " + std::to_string(id) + " view mode " + std::to_string(view.mode));
                return;
            }
        }
    }
};

TEST_F(CommandEchoTest, StaticAnalysisWhileDrawingEndsTheDrawingBeforeTheRunStarts)
{
    handlers = {{ID_run, "CMainDoc"}};
    view.mode = kDrawMemberMode;
    pane.SetPrompt("Enter nodal coordinates: ");
    doc->m_EnteredNodes.emplace_back(1);
    Route(ID_run); // F10
    EXPECT_EQ(log, (Log{"sent 33207 mode 9", "handler 32783 view mode 0"}));
    EXPECT_EQ(pane.GetHistoryList(), std::vector<std::string>{"run"});
    EXPECT_EQ(pane.GetPrompt(), "Command: ");
    EXPECT_TRUE(doc->m_EnteredNodes.empty());
    EXPECT_EQ(doc->m_strLastCommand, "run");
}

TEST_F(CommandEchoTest, OtherResetCommandsPostTheCancelAndClearOnesLeaveTheMode)
{
    handlers = {{ID_undo, "CMainDoc"}, {ID_showgrid, "CMainView"}};
    view.mode = kDrawMemberMode;
    pane.SetPrompt("Enter nodal coordinates: ");
    Route(ID_showgrid); // F7: the flag is clear
    EXPECT_EQ(log, (Log{"handler 32881 view mode 9"}));
    EXPECT_EQ(pane.GetPrompt(), "Enter nodal coordinates: ");
    EXPECT_TRUE(view.posted.empty());

    log.clear();
    Route(ID_undo);
    view.RunPosted();
    EXPECT_EQ(log, (Log{"handler 57643 view mode 9", "posted 33207 mode 9"}));
    EXPECT_EQ(pane.GetPrompt(), "Command: ");
    EXPECT_EQ(pane.GetHistoryList(), (std::vector<std::string>{"showgrid", "undo"}));
}

TEST_F(CommandEchoTest, OnlyViewsInAnInteractiveModeAreToldToEndIt)
{
    handlers = {{ID_run, "CMainDoc"}};
    std::vector<std::unique_ptr<FakeView>> views;
    const std::set<int> interactive = {8, 9, 10, 11, 13, 14, 16, 20, 31};
    for (int mode = 0; mode <= 33; ++mode) {
        views.push_back(std::make_unique<FakeView>(log));
        views.back()->mode = mode;
        windows.views[doc.get()].push_back(views.back().get());
    }
    Route(ID_run);
    for (int mode = 0; mode <= 33; ++mode)
        EXPECT_EQ(IsInteractiveMouseMode(mode), mode != 12 && mode != 15 && mode >= 8 && mode <= 31) << mode;
    std::size_t told = 0;
    for (const std::string& line : log)
        told += line.rfind("sent 33207", 0) == 0;
    EXPECT_EQ(told, 22u); // 8 to 31 without 12 and 15
    for (int mode : interactive)
        EXPECT_EQ(views[mode]->mode, kSelectMode) << mode;
    EXPECT_EQ(views[12]->mode, 12);
    EXPECT_EQ(views[15]->mode, 15);
}

// Who echoes what, with the handlers where the commands are handled.
TEST_F(CommandEchoTest, TheOwnerEchoesWhenRoutingReachesItBeforeAHandler)
{
    handlers = {
        {ID_exit, "CMainApp"},      {ID_close, "CMainDoc"},    {ID_selectconnectedelements, "CMainDoc"},
        {ID_rcreport, "CMainView"}, {ID_command, "CMainView"}, {ID_preference, "CMainFrame"},
        {ID_new, "CMainApp"},
    };
    const std::pair<int, std::vector<std::string>> cases[] = {
        {ID_exit, {}},                                       // never echoed
        {ID_close, {}},                                      // the document takes it before the application sees it
        {ID_convertinertiaforces, {"convertinertiaforces"}}, // no handler anywhere, echoed all the same
        {ID_selectconnectedelements, {"selectconnectedelements"}}, // the view's row, the document's handler
        {ID_rcreport, {}},                                         // the document's row, the view's handler
        {ID_command, {}},                                          // the application's row, the view's handler
        {ID_preference, {"preference"}},
        {ID_new, {"new"}},
        {ID_COMMAND_LINE, {}}, // no row
    };
    for (const auto& [id, lines] : cases) {
        pane.AttachDocument(nullptr);
        doc->m_CommandHistory.clear();
        pane.AttachDocument(doc.get());
        Route(id);
        EXPECT_EQ(pane.GetHistoryList(), lines) << id;
    }
}

TEST_F(CommandEchoTest, AnUnhandledCommandIsEchoedAndResetsThePrompt)
{
    pane.SetPrompt("Enter nodal coordinates: ");
    doc->m_strLastCommand = "node";
    Route(ID_convertinertiaforces);
    EXPECT_EQ(pane.GetHistoryList(), std::vector<std::string>{"convertinertiaforces"});
    EXPECT_EQ(doc->m_CommandHistory, std::vector<std::string>{"convertinertiaforces"});
    EXPECT_EQ(pane.GetPrompt(), "Command: ");
    EXPECT_EQ(doc->m_strLastCommand, "convertinertiaforces");
}

TEST_F(CommandEchoTest, CancelIsAnEmptyLineAndSelectIsNoLastCommand)
{
    doc->m_strLastCommand = "member";
    EXPECT_TRUE(EchoCommand(pane, windows, "CMainApp", ID_command));
    EXPECT_TRUE(EchoCommand(pane, windows, "CMainView", ID_select));
    EXPECT_EQ(pane.GetHistoryList(), (std::vector<std::string>{"", "select"}));
    EXPECT_EQ(doc->m_strLastCommand, "command");

    // Not an execution, a handler probe, another class or its name in another case: nothing.
    EXPECT_FALSE(EchoCommand(pane, windows, "CMainView", ID_select, -1));
    EXPECT_FALSE(EchoCommand(pane, windows, "CMainView", ID_select, 0, true));
    EXPECT_FALSE(EchoCommand(pane, windows, "cmainview", ID_select));
    EXPECT_FALSE(EchoCommand(pane, windows, "CMainDoc", ID_select));
    EXPECT_EQ(pane.GetHistoryList().size(), 2u);
}

TEST_F(CommandEchoTest, TheEchoBindsTheLastOpenDocumentWhenItsOwnHasClosed)
{
    auto other = std::make_unique<CMainDoc>();
    windows.docs = {other.get()}; // the bound document has closed
    EXPECT_TRUE(EchoCommand(pane, windows, "CMainDoc", ID_undo));
    EXPECT_EQ(pane.GetDocument(), other.get());
    EXPECT_EQ(other->m_strLastCommand, "undo");

    windows.docs.clear();
    EXPECT_TRUE(EchoCommand(pane, windows, "CMainFrame", ID_preference));
    EXPECT_EQ(pane.GetDocument(), nullptr);
    EXPECT_EQ(pane.GetPrompt(), "Command: ");
}

} // namespace
