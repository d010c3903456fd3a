/*
 * Checks how a grid becomes tab-separated text, a SpreadsheetML workbook, an HTML page or a
 * printout. One small table feeds the tests, and a scripted port stands for the user: a path
 * pushed into its files is the answer to the file question, so it must be there before
 * ExportSpreadData runs. The port also records file requests, messages and printed pages for
 * checking afterwards. The converters are first compared with literal text; later tests use their
 * output as the expected file content and so look only at format choice, appending, titles and
 * failures.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "dialogs/core/kvsGridRoutines.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/kyGridModel.h"
#include "testsupport/kyTestFolder.h"

namespace {

// Row 1 is complete. Row 2 has a text with markup characters in a column that holds a number above
// it, and no status, so escaping, typing by cell and empty cells all show in one table.
kyGridModel SmallTable()
{
    kyGridModel g;
    g.SetColumns({TextColumn("Node Id", 1), TextColumn("X [ft]", 1),
                  ComboColumn("Status", 1, MakeChoiceList("Normal\tSelected"))});
    g.SetRowCount(2);
    g.SetInt(1, 1, 1);
    g.SetNumber(1, 2, 2.5);
    // Choice indexes count from 0 while rows and columns count from 1, so index 1 is "Selected".
    g.SetChoiceIndex(1, 3, 1);
    g.SetInt(2, 1, 2);
    g.SetText(2, 2, "a<b&c");
    return g;
}

std::string ReadAll(const std::filesystem::path& p)
{
    // Binary mode keeps "\r\n" as written; text mode on Windows would turn it into "\n" and the
    // comparisons would fail. A file that cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(GridExport, TextHasTabColumnsAndCrLfRows)
{
    // The empty status of row 2 still gets its tab, so each row has the same number of columns,
    // and the last row ends in CrLf too. Plain text is not escaped.
    EXPECT_EQ(GridToText(SmallTable()), "Node Id\tX [ft]\tStatus\r\n1\t2.5\tSelected\r\n2\ta<b&c\t\r\n");
}

TEST(GridExport, WorkbookEscapesTextsAndTypesNumbers)
{
    const std::string xml = GridToSpreadsheetML(SmallTable());
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the declaration.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    // 2.5 and the text below it share a column, yet one is typed Number and the other String: the
    // type goes by the cell.
    EXPECT_NE(xml.find("<Cell><Data ss:Type=\"Number\">2.5</Data></Cell>"), std::string::npos);
    EXPECT_NE(xml.find("<Cell><Data ss:Type=\"String\">a&lt;b&amp;c</Data></Cell>"), std::string::npos);
    EXPECT_NE(xml.find("<Data ss:Type=\"String\">Node Id</Data>"), std::string::npos) << "headers are texts";
    EXPECT_EQ(xml.find("a<b"), std::string::npos);
}

TEST(GridExport, ExtensionChoosesTheFormat)
{
    kyTestFolder folder;
    struct Case {
        const char* name;
        bool written;
        const char* starts;
    };
    // "t.XLS" shows that the extension is matched whatever its case. "t.csv" is refused after the
    // file question, and no file may appear.
    const Case cases[] = {
        {"t.txt", true, "Node Id\t"},
        {"t.XLS", true, "<?xml"},
        {"t.htm", true, "<html>"},
        {"t.csv", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyScriptedDialogPort port;
        const auto path = folder.path() / c.name;
        port.files.push_back(path.string());
        ExportSpreadData(SmallTable(), port, false);
        ASSERT_EQ(port.fileRequests.size(), 1u);
        EXPECT_EQ(port.fileRequests[0].title, "Export Spreadsheet Data");
        EXPECT_EQ(port.fileRequests[0].filters.size(), 3u);
        EXPECT_EQ(std::filesystem::exists(path), c.written);
        if (c.written) {
            EXPECT_EQ(ReadAll(path).rfind(c.starts, 0), 0u);
            EXPECT_TRUE(port.messages.empty());
        } else {
            EXPECT_EQ(port.LastMessage(), "Invalid file format specified");
        }
    }
}

TEST(GridExport, AppendAddsToTextAndHtmlButReplacesWorkbooks)
{
    kyTestFolder folder;
    const auto txt = folder.write("a.txt", "old\r\n");
    const auto htm = folder.write("a.htm", "<html><body><p>old</p></body></html>");
    const auto xls = folder.write("a.xls", "old");
    for (const auto& p : {txt, htm, xls}) {
        kyScriptedDialogPort port;
        port.files.push_back(p.string());
        // The last argument asks for appending; the extension decides what that means for each of
        // the three files.
        ExportSpreadData(SmallTable(), port, true);
    }
    EXPECT_EQ(ReadAll(txt), "old\r\n" + GridToText(SmallTable()));
    // The old page's closing tags must move behind the new table. The 14 characters compared are
    // "</body>" and "</html>", 7 each.
    const std::string page = ReadAll(htm);
    EXPECT_EQ(page.rfind("<html><body><p>old</p>", 0), 0u);
    EXPECT_NE(page.find("<td>2.5</td>"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 14), "</body></html>") << "one page, the new table inside it";
    // An XML document has a single root element, so a second workbook cannot follow the first in
    // one file; the old content is replaced.
    EXPECT_EQ(ReadAll(xls), GridToSpreadsheetML(SmallTable()));
}

TEST(GridExport, ASavedTableIsNamedInTheTitleAndOnALineBeforeIt)
{
    kyTestFolder folder;
    // The angle brackets must come out escaped in HTML and unchanged in text.
    const std::string title = "Support Reactions - [0.9D+1.0W] - portal<1>.kxm";
    for (const char* name : {"t.htm", "t.txt"}) {
        SCOPED_TRACE(name);
        kyScriptedDialogPort port;
        port.files.push_back((folder.path() / name).string());
        ExportSpreadData(SmallTable(), port, false, title);
        const std::string text = ReadAll(folder.path() / name);
        if (std::string(name) == "t.txt") {
            EXPECT_EQ(text, title + "\r\n" + GridToText(SmallTable()));
        } else {
            EXPECT_NE(text.find("<title>Support Reactions - [0.9D+1.0W] - portal&lt;1&gt;.kxm</title>"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("<p>Support Reactions - [0.9D+1.0W] - portal&lt;1&gt;.kxm</p>"), std::string::npos);
        }
    }
    // A table added to a page names itself too.
    kyScriptedDialogPort port;
    // This relies on the loop having left t.htm with one table in it.
    port.files.push_back((folder.path() / "t.htm").string());
    ExportSpreadData(SmallTable(), port, true, "Node Displacements - [1.0D]");
    const std::string page = ReadAll(folder.path() / "t.htm");
    EXPECT_NE(page.find("<br>\r\n<p>Node Displacements - [1.0D]</p>"), std::string::npos) << page;
}

TEST(GridExport, AFolderInThePlaceOfTheFileIsReportedAndLeft)
{
    kyTestFolder folder;
    // The folder's name ends in .txt, so the extension passes and the failure comes from what is
    // found at the path.
    std::filesystem::create_directories(folder.path() / "x.txt");
    kyScriptedDialogPort port;
    port.files.push_back((folder.path() / "x.txt").string());
    ExportSpreadData(SmallTable(), port, false);
    EXPECT_NE(port.LastMessage().find("not a regular file"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "x.txt"));
}

// No question of its own: the print dialog is where the user confirms.
TEST(GridExport, PrintPrintsTheSelectedBlock)
{
    kyGridModel g = SmallTable();
    kyScriptedDialogPort port;
    // A block is first column, first row, last column, last row; this one is the single cell with
    // 2.5.
    g.AddSelection({2, 1, 2, 1});
    PrintSpreadSelection(g, port, "Node Table");
    EXPECT_TRUE(port.messages.empty());
    ASSERT_EQ(port.printed.size(), 1u);
    EXPECT_EQ(port.printed[0].first, "Ostrel");
    const std::string& page = port.printed[0].second;
    EXPECT_NE(page.find("Ostrel Node Table"), std::string::npos);
    EXPECT_NE(page.find("<td>2.5</td>"), std::string::npos);
    EXPECT_EQ(page.find("Node Id"), std::string::npos) << "only the selected column";
    EXPECT_EQ(page.find("a&lt;b"), std::string::npos) << "only the selected row";
}
