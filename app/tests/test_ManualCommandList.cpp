// The user's manual lists the typed commands and the alias file beside the program repeats them: both must
// hold every word of the command table with its short form, once, and nothing else, or a user types what
// the program does not know.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "app/shell/kvsCommandDocs.h"
#include "app/shell/kvsCommandTable.h"

namespace {

using WordAliases = std::map<std::string, std::string>; // word -> short form

std::string ReadSource(const char* relative)
{
    std::ifstream in(std::filesystem::path(OSTREL_SOURCE_DIR) / relative, std::ios::binary);
    EXPECT_TRUE(in) << relative;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "| `word` | `alias` | menu item |", the alias cell empty where the word has no short form.
WordAliases ManualWords(const std::string& text, std::vector<std::string>& repeated)
{
    static const std::regex row(R"(^\| `([^`]+)` \| (?:`([^`]+)`)? *\|.*\|\r?$)");
    WordAliases words;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row))
            continue;
        const std::string alias = m[2].matched ? m[2].str() : m[1].str();
        if (!words.emplace(m[1], alias).second)
            repeated.push_back(m[1]);
    }
    return words;
}

// "alias % word"; lines without the sign are notes.
WordAliases AliasFileWords(const std::string& text, std::vector<std::string>& repeated)
{
    static const std::regex line_re(R"(^(\S+) % (\S+)\r?$)");
    WordAliases words;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find('%') == std::string::npos)
            continue;
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, line_re)) << line;
        if (!m.empty() && !words.emplace(m[2], m[1]).second)
            repeated.push_back(m[2]);
    }
    return words;
}

TEST(ManualCommandList, TheManualAndTheAliasFileHoldTheTablesWordsAndShortForms)
{
    WordAliases table;
    for (const CommandEntry& row : g_CommandTable)
        table.emplace(row.m_strName, row.m_strAlias);
    ASSERT_EQ(table.size(), g_CommandTable.size());

    struct Source {
        const char* file;
        WordAliases (*parse)(const std::string&, std::vector<std::string>&);
    };
    const Source sources[] = {
        {"docs/manual/09-keyboard-and-commands.md", ManualWords},
        {"data/cmds.txt", AliasFileWords},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(std::string(source.file) + ": made by ostrel-command-list");
        std::vector<std::string> repeated;
        const WordAliases listed = source.parse(ReadSource(source.file), repeated);
        EXPECT_TRUE(repeated.empty()) << "listed twice: " << repeated.front();
        for (const auto& [word, alias] : table) {
            const auto it = listed.find(word);
            if (it == listed.end())
                ADD_FAILURE() << "missing: " << word;
            else
                EXPECT_EQ(it->second, alias) << "short form of " << word;
        }
        for (const auto& [word, alias] : listed)
            EXPECT_TRUE(table.count(word)) << "not a command: " << word << " (" << alias << ")";
    }
}

// What the rows make is what the tree holds: a row changed without running the tool fails here.
TEST(ManualCommandList, TheCommittedHeaderAliasFileAndChapterAreThoseTheRowsMake)
{
    std::string chapter = ReadSource("docs/manual/09-keyboard-and-commands.md");
    const std::string committed = chapter;
    ASSERT_TRUE(ReplaceManualCommandList(chapter));
    const char* const rerun = "run: build/bin/ostrel-command-list app/shell/kvsCommandIds.h data/cmds.txt "
                              "docs/manual/09-keyboard-and-commands.md";
    EXPECT_TRUE(chapter == committed) << "docs/manual/09-keyboard-and-commands.md is stale; " << rerun;
    EXPECT_TRUE(CommandAliasFile() == ReadSource("data/cmds.txt")) << "data/cmds.txt is stale; " << rerun;
    EXPECT_TRUE(CommandIdsHeader() == ReadSource("app/shell/kvsCommandIds.h"))
        << "app/shell/kvsCommandIds.h is stale; " << rerun;
}

// The manual's chapter names each command's menu as the menu bar has it.
TEST(ManualCommandList, TheChapterListsEachCommandUnderItsMenu)
{
    const std::string list = ManualCommandList();
    const struct {
        const char* heading;
        const char* line;
    } cases[] = {
        {"### Geometry", "| `meshsavefile` |  | Geometry > Auto-Mesh Shell4s > Save Mesh Model To File... |"},
        {"### Geometry", "| `meshloadfile` |  | Geometry > Auto-Mesh Shell4s > Load Mesh Model From File... |"},
        {"### Geometry", "| `meshgenerate` |  | Geometry > Auto-Mesh Shell4s > Generate Mesh... |"},
        {"### Geometry", "| `meshgeneratefromfile` |  | Geometry > Auto-Mesh Shell4s > Generate Mesh From File... |"},
        {"### File", "| `printsetup` | `psetup` | File > Print Setup... |"},
        {"### Analysis", "| `run` |  | Analysis > Static Analysis (F10) |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::size_t heading = list.find(c.heading), line = list.find(c.line);
        ASSERT_NE(line, std::string::npos);
        ASSERT_NE(heading, std::string::npos);
        EXPECT_LT(heading, line);
        // No other menu's heading between the two.
        EXPECT_GT(list.find("\n### ", heading + 1), line);
    }
}

} // namespace
