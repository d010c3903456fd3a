// Settings > Tools > Calculator and Text Editor: the program named in the profile, else the desktop's, always
// as an argument vector; and a clear word when there is none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/kyToolPrograms.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

using Argv = std::vector<std::string>;

// The XDG folders pointed into the test's folder for the test's lifetime.
class XdgFolders {
public:
    // Takes over the four variables in two steps: every old value is saved before the first one is
    // replaced, so the destructor can put the real environment back.
    explicit XdgFolders(const kyTestFolder& folder)
    {
        for (const char* name : kNames) {
            // getenv's pointer may stop being valid once setenv runs, hence the copy into a
            // string. An unset variable is kept as nullopt, which is not the same as one set to an
            // empty string.
            const char* v = std::getenv(name);
            m_Saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        // setenv copies its value, so the temporary path strings may go at the end of each line.
        // With home and system folders both redirected, a search of them sees just the entries a
        // test writes.
        setenv("XDG_DATA_HOME", (folder.path() / "home/share").c_str(), 1);
        setenv("XDG_DATA_DIRS", (folder.path() / "system/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder.path() / "home/config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (folder.path() / "system/xdg").c_str(), 1);
    }
    ~XdgFolders()
    {
        // Slot i of m_Saved belongs to name i of kNames. A variable that was unset before is unset
        // again rather than left empty.
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            if (m_Saved[i])
                setenv(kNames[i], m_Saved[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
    }

private:
    static constexpr const char* kNames[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
    std::vector<std::optional<std::string>> m_Saved;
};

class ToolPrograms : public ::testing::Test {
protected:
    // The order of these members matters: scoped refers to host and xdg reads the path of folder,
    // so both come after what they use and are destroyed before it.
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    XdgFolders xdg{folder};

    // Writes one desktop entry below a data folder such as "system/share"; body supplies the lines
    // that differ between tests, such as Categories and Exec.
    void Entry(const std::string& where, const std::string& name, const std::string& body)
    {
        folder.write(where + "/applications/" + name, "[Desktop Entry]\nType=Application\n" + body);
    }
};

} // namespace

TEST(DesktopExec, FieldCodesGoAndQuotedWordsStayWhole)
{
    // A field code that stands alone adds no word, "%%" becomes a plain "%", quotes group a word
    // and are dropped, and a backslash inside quotes keeps the quote after it.
    const std::pair<const char*, Argv> cases[] = {
        {"gedit %U", {"gedit"}},
        {"\"/opt/my editor/ed\" --new-window %F", {"/opt/my editor/ed", "--new-window"}},
        {"calc --percent=100%% %f", {"calc", "--percent=100%"}},
        {"tool \"say \\\"hi\\\"\" ; rm", {"tool", "say \"hi\"", ";", "rm"}}, // no shell: ';' is a word
        {"", {}},
    };
    for (const auto& [exec, argv] : cases)
        EXPECT_EQ(SplitDesktopExec(exec), argv) << exec;
}

TEST_F(ToolPrograms, TheProfilePathIsTheWholeProgramWhateverItHolds)
{
    // The space, the semicolon and the "$1" would each change the meaning in a shell or a word
    // splitter; the expected vector has this path as its single element.
    const std::string path = (folder.path() / "my tools; v2" / "calc $1").string();
    host.WriteProfileString("Preferences", "CalculatorPath", path);
    host.WriteProfileString("Preferences", "TextEditorPath", "  ");
    Entry("system/share", "editor.desktop", "Categories=Utility;TextEditor;\nExec=plainedit %F\n");

    CMainDoc doc;
    EXPECT_TRUE(doc.OnCmdMsg(kvsCmd::ID_calculator));
    EXPECT_TRUE(doc.OnCmdMsg(kvsCmd::ID_texteditor));
    ASSERT_EQ(host.programs.size(), 2u);
    EXPECT_EQ(host.programs[0], Argv{path});
    EXPECT_EQ(host.programs[1], Argv{"plainedit"}); // a blank path is no path
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ToolPrograms, TheDesktopsDefaultTextApplicationComesBeforeAnyEditor)
{
    Entry("system/share", "a-editor.desktop", "Categories=TextEditor;\nExec=first-editor %F\n");
    Entry("home/share", "mine.desktop", "Categories=Utility;\nExec=\"/home/me/bin/my edit\" --new %U\n");
    // The added association names a-editor.desktop but must not win over the default. In the
    // default list gone.desktop has no entry on disk, so the search moves on to mine.desktop,
    // although that one lacks the TextEditor category.
    folder.write("home/config/mimeapps.list",
                 "[Added Associations]\ntext/plain=a-editor.desktop;\n[Default Applications]\n"
                 "text/plain=gone.desktop;mine.desktop;\n");
    EXPECT_EQ(DesktopToolArgv(kyToolProgram::TextEditor), (Argv{"/home/me/bin/my edit", "--new"}));

    // Without a default, the first editor the desktop lists; hidden and terminal entries do not count.
    std::filesystem::remove(folder.path() / "home/config/mimeapps.list");
    // The names starting with 0 and 1 sort before a-editor.desktop, so in name order either entry
    // would be picked first if it were not passed over.
    Entry("system/share", "0-hidden.desktop", "Categories=TextEditor;\nNoDisplay=true\nExec=hidden-editor\n");
    Entry("system/share", "1-vi.desktop", "Categories=TextEditor;\nTerminal=true\nExec=vi %F\n");
    EXPECT_EQ(DesktopToolArgv(kyToolProgram::TextEditor), Argv{"first-editor"});
}

TEST_F(ToolPrograms, ACalculatorIsTheDesktopsCalculatorAndNoneIsSaid)
{
    // No entry exists yet, so nothing is launched and the one message must name the profile key
    // the user can set.
    EXPECT_FALSE(StartToolProgram(kyToolProgram::Calculator, host));
    EXPECT_TRUE(host.programs.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("\"CalculatorPath\""), std::string::npos);

    Entry("system/share", "org.example.Calc.desktop", "Categories=Utility;Calculator;\nExec=excalc\n");
    // The same call now succeeds, so the earlier miss must not have been remembered.
    EXPECT_TRUE(StartToolProgram(kyToolProgram::Calculator, host));
    EXPECT_EQ(host.programs.back(), Argv{"excalc"});

    // A program that will not start is named.
    host.launchSucceeds = false;
    EXPECT_FALSE(StartToolProgram(kyToolProgram::Calculator, host));
    EXPECT_NE(host.messages.back().text.find("excalc"), std::string::npos);
}
