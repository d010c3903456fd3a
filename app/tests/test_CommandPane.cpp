// The command pane's model: typed words to commands, the user's alias file, the bounded history list, the
// prompt and the binding to the document whose history it shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/CkvsCommandPane.h"
#include "app/shell/kyHeldKeyGuard.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

// The widgets as the pane drives them.
struct RecordingWindow : CkvsCommandPaneWindow {
    std::vector<std::string> list;
    std::string edit;
    int topIndex = -1;
    int clears = 0;

    void ClearHistoryList() override
    {
        list.clear();
        ++clears;
    }
    void AppendHistoryLine(const std::string& line) override { list.push_back(line); }
    void ScrollHistoryToEnd() override { topIndex = static_cast<int>(list.size()) - 1; }
    void SetHistoryTopIndex(int index) override { topIndex = index; }
    void SetEditText(const std::string& text) override { edit = text; }
};

class CommandPaneTest : public ::testing::Test {
protected:
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    RecordingWindow window;
    CkvsCommandPane pane;

    void SetUp() override
    {
        host.userData = folder.path() / "user";
        host.programData = folder.path() / "program";
        pane.BuildCommandMap();
        pane.SetWindow(&window);
    }

    // The identifier a typed word runs, 0 when it names nothing.
    int Typed(const std::string& word) const
    {
        CommandEntry entry;
        return pane.FindCommand(entry, word) ? entry.m_nID : 0;
    }

    bool LoadAliases(const std::string& text) { return pane.LoadCommandAliases(folder.write("aliases.txt", text)); }
};

TEST_F(CommandPaneTest, TypedWordsFindTheirCommandByNameOrAliasIgnoringCase)
{
    EXPECT_TRUE(host.messages.empty()); // the table has no duplicates
    EXPECT_EQ(pane.GetCommandMap().size(), 422u);
    const std::pair<const char*, int> words[] = {
        {"m&v", 32837},  {"M&V", 32837},  {"momentshear", 32837}, {"qm&v", 32965}, {"?", 33209},
        {"Q", 57665},    {"exit", 57665}, {"z.5x", 32800},        {"+x", 32911},   {"pmx-", 33148},
        {"NODE", 32864}, {"n", 32864},    {"z", 32785},           {"zz", 0},       {"", 0},
        {"m&", 0},       {"z.5", 0},      {"node ", 0},
    };
    for (const auto& [word, id] : words)
        EXPECT_EQ(Typed(word), id) << word;

    CommandEntry entry;
    entry.m_nID = -1;
    EXPECT_EQ(pane.FindCommand(entry, "nothing"), 0);
    EXPECT_EQ(entry.m_nID, -1); // left as it was
    ASSERT_EQ(pane.FindCommand(entry, "M&V"), 1);
    EXPECT_EQ(entry.m_strName, "momentshear");
    EXPECT_EQ(entry.m_strOwner, "CMainView");
}

TEST_F(CommandPaneTest, DuplicateNamesAndAliasesAreReportedAndTheLaterRowWins)
{
    const std::vector<CommandEntry> table = {
        {"one", "one", "CMainDoc", 1, true, CommandKind::Ordinary},
        {"two", "one", "CMainDoc", 2, true, CommandKind::Ordinary},
        {"one", "uno", "CMainView", 3, false, CommandKind::Ordinary},
    };
    pane.BuildCommandMap(table);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "Duplicate command alias: one");
    EXPECT_EQ(host.messages[1].text, "Duplicate command: one");
    EXPECT_EQ(pane.GetCommandMap().size(), 2u);
    EXPECT_EQ(Typed("uno"), 3);
    EXPECT_EQ(Typed("one"), 3); // "one" sorts before "two", whose alias it also is
}

TEST_F(CommandPaneTest, AliasLinesNeedAKnownLowerCaseCommandAndAFreeAlias)
{
    ASSERT_TRUE(LoadAliases("Q % node\n"    // "q" is exit's alias, whatever the case
                            "nd % Node\n"   // no keyword "Node"
                            "% node\n"      // no alias
                            "node % node\n" // a name already
                            "Member % node\n"
                            "just words\n"));
    EXPECT_EQ(pane.GetCommandMap().at("node").m_strAlias, "n");
    EXPECT_EQ(Typed("nd"), 0);

    ASSERT_TRUE(LoadAliases("nd%node\n"
                            "nd % member\n" // taken by the line before
                            " mm\t%\tmember \r\n"));
    EXPECT_EQ(Typed("nd"), 32864);
    EXPECT_EQ(Typed("ND"), 32864);
    EXPECT_EQ(Typed("n"), 0); // the old alias of node is gone
    EXPECT_EQ(Typed("node"), 32864);
    EXPECT_EQ(Typed("q"), 57665);
    EXPECT_EQ(Typed("mm"), 32838);
    EXPECT_EQ(Typed("m"), 0);
    EXPECT_EQ(Typed("member"), 32838);
}

TEST_F(CommandPaneTest, AliasWithBlanksAroundThePercentSignWorks)
{
    ASSERT_TRUE(LoadAliases("nd % node"));
    EXPECT_EQ(Typed("nd"), 32864);
}

TEST_F(CommandPaneTest, AnOverlongAliasLineEndsTheReading)
{
    const std::string longest = "a1 % member" + std::string(CkvsCommandPane::kMaxAliasLineBytes - 11, ' ');
    ASSERT_TRUE(LoadAliases(longest + "\na2 % shell\n" + std::string(5122, 'x') + "\na3 % brick\n"));
    EXPECT_EQ(Typed("a1"), 32838);
    EXPECT_EQ(Typed("a2"), 32866);
    EXPECT_EQ(Typed("a3"), 0);
}

TEST_F(CommandPaneTest, AliasFileComesFromTheUserFolderFirstAndMustBeARegularFile)
{
    EXPECT_FALSE(pane.LoadCommandAliases()); // neither folder has one
    EXPECT_FALSE(pane.LoadCommandAliases(folder.path() / "missing.txt"));

    folder.write("program/cmds.txt", "pa % node\n");
    std::filesystem::create_directories(host.userData);
    const std::string fifo = (host.userData / "cmds.txt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(pane.LoadCommandAliases(fifo)); // returns at once, never opened
    EXPECT_TRUE(pane.LoadCommandAliases());      // the FIFO is passed over
    EXPECT_EQ(Typed("pa"), 32864);

    std::filesystem::remove(fifo);
    folder.write("user/cmds.txt", "ua % member\n");
    EXPECT_TRUE(pane.LoadCommandAliases());
    EXPECT_EQ(Typed("ua"), 32838);
    EXPECT_EQ(Typed("pa"), 32864); // aliases set earlier stay
}

class CommandPaneDocTest : public CommandPaneTest {
protected:
    std::unique_ptr<CMainDoc> NewDoc()
    {
        auto doc = std::make_unique<CMainDoc>();
        host.messages.clear();
        return doc;
    }
};

TEST_F(CommandPaneDocTest, AFullListStartsAgainWhileTheDocumentKeepsEveryLine)
{
    auto doc = NewDoc();
    pane.AttachDocument(doc.get());
    for (std::size_t i = 0; i < CkvsCommandPane::kMaxListLines; ++i)
        pane.AddHistoryLine("line");
    EXPECT_EQ(window.list.size(), 65000u);
    pane.AddHistoryLine("last");
    EXPECT_EQ(window.list, std::vector<std::string>{"last"});
    EXPECT_EQ(pane.GetHistoryList(), window.list);
    EXPECT_EQ(window.topIndex, 0);
    EXPECT_EQ(doc->m_CommandHistory.size(), 65001u);

    pane.AttachDocument(nullptr);
    EXPECT_TRUE(window.list.empty());
    pane.AttachDocument(doc.get()); // rebinding shows all of them
    EXPECT_EQ(window.list.size(), 65001u);
    EXPECT_EQ(window.list.back(), "last");
    EXPECT_EQ(window.topIndex, 65001 - 4);
}

TEST_F(CommandPaneDocTest, EachDocumentKeepsItsHistoryAndPrompt)
{
    auto a = NewDoc();
    auto b = NewDoc();
    pane.AttachDocument(a.get());
    pane.AddHistoryLine("node");
    pane.SetPrompt("Enter nodal coordinates: ");
    a->m_EnteredNodes.emplace_back(1);

    pane.AttachDocument(b.get());
    EXPECT_TRUE(window.list.empty());
    EXPECT_EQ(window.edit, "Command: ");
    pane.AddHistoryLine("run");

    pane.AttachDocument(a.get());
    EXPECT_EQ(window.list, std::vector<std::string>{"node"});
    EXPECT_EQ(window.edit, "Enter nodal coordinates: ");
    EXPECT_EQ(pane.GetPrompt(), "Enter nodal coordinates: ");
    EXPECT_EQ(b->m_CommandHistory, std::vector<std::string>{"run"});

    const int clears = window.clears;
    pane.AttachDocument(a.get()); // already bound: nothing happens
    EXPECT_EQ(window.clears, clears);

    pane.SetPrompt("Enter next node: ");
    EXPECT_EQ(a->m_EnteredNodes.size(), 1u);
    pane.SetPrompt("command: "); // any case ends the input
    EXPECT_EQ(a->m_strPrompt, "command: ");
    EXPECT_TRUE(a->m_EnteredNodes.empty());

    pane.AttachDocument(nullptr);
    EXPECT_EQ(window.edit, "command: "); // unbinding leaves the edit
    pane.AddHistoryLine("unbound");
    EXPECT_EQ(a->m_CommandHistory, std::vector<std::string>{"node"});
}

TEST_F(CommandPaneDocTest, EnsureDocumentKeepsAnOpenBindingElseTakesTheLastOpenDocument)
{
    auto a = NewDoc();
    auto b = NewDoc();
    auto c = NewDoc();
    EXPECT_EQ(pane.EnsureDocument({a.get(), b.get(), c.get()}), c.get());
    pane.AttachDocument(a.get());
    EXPECT_EQ(pane.EnsureDocument({a.get(), b.get(), c.get()}), a.get());
    EXPECT_EQ(pane.EnsureDocument({b.get(), c.get()}), c.get()); // a has closed
    EXPECT_EQ(pane.EnsureDocument({}), nullptr);
    EXPECT_EQ(pane.GetDocument(), nullptr);

    // Before the widgets exist a closed document is let go all the same.
    CkvsCommandPane bare;
    bare.BuildCommandMap();
    bare.AttachDocument(a.get());
    EXPECT_EQ(bare.EnsureDocument({}), nullptr);
    bare.AddHistoryLine("x");
    EXPECT_TRUE(a->m_CommandHistory.empty());
}

TEST_F(CommandPaneDocTest, WithoutAViewThePaneUnbindsAndOnlyNewOpenAndExitRun)
{
    auto doc = NewDoc();
    pane.AttachDocument(doc.get());
    pane.SetPrompt("Enter nodal coordinates: ");
    EXPECT_FALSE(pane.OnNoActiveView()); // an empty list: nothing to clear
    EXPECT_EQ(pane.GetDocument(), nullptr);
    EXPECT_EQ(window.edit, "Enter nodal coordinates: ");

    pane.AttachDocument(doc.get());
    pane.AddHistoryLine("node");
    EXPECT_TRUE(pane.OnNoActiveView());
    EXPECT_TRUE(window.list.empty());
    EXPECT_EQ(window.edit, "Command: ");
    EXPECT_EQ(doc->m_strPrompt, "Enter nodal coordinates: "); // the document keeps its own

    const std::pair<const char*, int> lines[] = {
        {"Command: NEW", 57600}, {"command: open", 57601}, {"Command: exit", 57665},
        {"Command: n", 0},       {"Command: q", 0},        {"Command: new ", 0},
    };
    for (const auto& [line, id] : lines) {
        window.edit = line;
        EXPECT_EQ(pane.OnEnterWithoutView(line), id) << line;
        EXPECT_EQ(window.edit, id ? line : "Command: ") << line;
    }
}

TEST(CommandEditTest, BackspaceNeverEatsThePrompt)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"Command: ", "Command: ", false}, {"Command: a", "Command: ", true},
        {"Command:", "Command: ", false},  {"Command: é", "Command: ", true}, // one character, two bytes
        {"Entrée: x", "Entrée: ", true},   {"Entrée: ", "Entrée: ", false},
    };
    for (const auto& [text, prompt, passes] : cases)
        EXPECT_EQ(CkvsCommandPane::BackspacePasses(text, prompt), passes) << text;
}

} // namespace

TEST_F(CommandPaneTest, ClearCommandHistoryEmptiesTheDocumentAndTheListShowingIt)
{
    CMainDoc shown, other;
    other.m_CommandHistory = {"run"};
    pane.AttachDocument(&shown);
    pane.AddHistoryLine("node");
    pane.AddHistoryLine("member");
    const int clears = window.clears;

    pane.ClearHistory(other); // another model's history: this list stays
    EXPECT_TRUE(other.m_CommandHistory.empty());
    EXPECT_EQ(window.list.size(), 2u);

    pane.ClearHistory(shown);
    EXPECT_TRUE(shown.m_CommandHistory.empty());
    EXPECT_TRUE(pane.GetHistoryList().empty());
    EXPECT_TRUE(window.list.empty());
    EXPECT_EQ(window.clears, clears + 1);
    pane.AddHistoryLine("run");
    EXPECT_EQ(shown.m_CommandHistory, (std::vector<std::string>{"run"}));
}

// An Enter that closed a command's box and is still held repeats into the line: the repeats are refused, and a
// press after the key was released, or after a pause longer than a repeat takes, starts a line again.
TEST(HeldKeyGuard, RepeatsOfAKeyHeldWhenTheCommandEndedAreRefused)
{
    kyHeldKeyGuard guard;
    EXPECT_TRUE(guard.Accept(0)) << "a first press";
    guard.CommandEnded(true, 1000);
    EXPECT_FALSE(guard.Accept(1500)) << "the first repeat, after the desktop's delay";
    for (long t = 1530; t < 2500; t += 30)
        EXPECT_FALSE(guard.Accept(t));
    guard.Released();
    EXPECT_TRUE(guard.Accept(2600));

    guard.CommandEnded(false, 3000);
    EXPECT_TRUE(guard.Accept(3100)) << "the key was up when the command ended";

    // The key came up where the line did not see it: a press long after is a new one.
    guard.CommandEnded(true, 4000);
    EXPECT_TRUE(guard.Accept(4000 + kyHeldKeyGuard::kRepeatGap + 1));
}
