// Model files that are damaged, cut short or no model at all are refused, through the reader, the document's
// open and the program in batch mode; a second case block keeps the loads in step with the cases; a model
// that holds a number the file cannot keep is not saved over the old file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

namespace fs = std::filesystem;

std::string WrittenText(CMainDoc& doc)
{
    std::ostringstream os;
    EXPECT_EQ(doc.WriteModelFile(os), 1);
    return os.str();
}

// The first n lines of a CR LF text.
std::string FirstLines(const std::string& text, int n)
{
    std::size_t at = 0;
    for (int i = 0; i < n; ++i)
        at = text.find("\r\n", at) + 2;
    return text.substr(0, at);
}

int LineCount(const std::string& text)
{
    int n = 0;
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
        ++n;
    return n;
}

// The text up to and including the given line.
std::string UpTo(const std::string& text, const std::string& line)
{
    const std::size_t at = text.find(line + "\r\n");
    EXPECT_NE(at, std::string::npos) << line;
    return text.substr(0, at + line.size() + 2);
}

std::string ReadError(const std::string& text, const std::string& name = "m.kxm")
{
    kyRecordingHost host;
    kyScopedHost scope(host);
    CMainDoc doc;
    return thrown_by([&] {
        std::istringstream is(text);
        doc.ReadModelFile(is, name);
    });
}

std::string Truncated(const std::string& name)
{
    return "The file " + name + " ends before its end line: it may be truncated.";
}

std::string NotAModel(const std::string& name)
{
    return "The file " + name + " is not a model file: it does not begin with [VERSION Block].";
}

// The cantilever with an entry in each list block too, so that a cut falls after each kind of count line.
std::string CantileverText()
{
    kyRecordingHost host;
    kyScopedHost scope(host);
    batch_models::Doc d = batch_models::cantilever();
    kyNamedSelection selection("S1");
    selection.nodes = {1, 2};
    selection.members = {1};
    d->m_NamedSelections = {selection};
    d->m_Comments = {CommentEntry{"note", 1, 2, 3, 0}};
    d->m_ViewImages = {{"_0.jpg", "front"}};
    kyNamedView view;
    view.label = "V1";
    d->m_NamedViews = {view};
    return WrittenText(*d);
}

std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The program in batch mode on one model: its exit status, and what it wrote to stderr.
int RunBatch(const fs::path& model, const fs::path& err)
{
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 " +
                                quoted((GetProgramFolder() / "ostrel").string()) + " '/[batch]' '/[file]' " +
                                quoted(model.string()) + " 2>" + quoted(err.string());
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// Every cut of a whole model file at a line boundary is refused: inside a block with the block's message,
// between blocks as a file that lacks its end line. Only the whole file reads.
TEST(DamagedModelFile, EveryCutOfACurrentFileIsRefused)
{
    const std::string text = CantileverText();
    const int lines = LineCount(text);
    ASSERT_GT(lines, 100);
    for (int n = 1; n < lines; ++n) {
        SCOPED_TRACE(n);
        const std::string error = ReadError(FirstLines(text, n));
        EXPECT_TRUE(error == Truncated("m.kxm") || error.rfind("Error reading block [", 0) == 0) << error;
    }
    EXPECT_EQ(ReadError(text), "");

    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const std::string supports = UpTo(text, "//support_no, Flag, 6-components of displacement");
    const std::string loads = UpTo(text, "[Point Load Block]");
    const std::string misc = UpTo(text, "[Miscellaneous]");
    const Case cases[] = {
        {"record block", supports, kyFormat("Error reading block [Support Block], line = %d", LineCount(supports) + 1)},
        {"load sub-block", loads, kyFormat("Error reading block [Point Load Block], line = %d", LineCount(loads) + 1)},
        {"between load sub-blocks", UpTo(text, "End [Point Load Block]"),
         kyFormat("Error reading block [Load Block], line = %d", LineCount(UpTo(text, "End [Point Load Block]")) + 1)},
        {"settings block", misc, kyFormat("Error reading block [Miscellaneous], line = %d", LineCount(misc) + 1)},
        {"between blocks", UpTo(text, "End [Support Block]"), Truncated("m.kxm")},
        {"before the end line", UpTo(text, "End [Mesh Parameter Block]"), Truncated("m.kxm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadError(c.text), c.error);
    }
    // The miscellaneous block read whole but its end line missing: the block is still open.
    const std::string beforeEnd = text.substr(0, text.find("End [Miscellaneous]\r\n"));
    EXPECT_EQ(ReadError(beforeEnd),
              kyFormat("Error reading block [Miscellaneous], line = %d", LineCount(beforeEnd) + 1));
}

// A cut inside a line (a copy stopped anywhere) is refused as well, and names the block it fell in.
TEST(DamagedModelFile, EveryCutInsideALineNamesItsBlock)
{
    const std::string text = CantileverText();
    for (std::size_t n = 1; n < text.size(); ++n) {
        if (text[n - 1] == '\n' || text.find_first_not_of("\r\n", n) == std::string::npos)
            continue; // line boundaries are the test above; without its last line ending a file is whole
        const std::string error = ReadError(text.substr(0, n));
        ASSERT_TRUE(error == Truncated("m.kxm") || error.rfind("Error reading block [", 0) == 0 ||
                    error.rfind("The file m.kxm is not a model file", 0) == 0)
            << "cut after byte " << n << " (\"" << text.substr(n > 40 ? n - 40 : 0, n > 40 ? 40 : n)
            << "\"): " << error;
    }
}

// Files of versions whose writer wrote no end line read without one, as they always did; but a block that
// the file ends inside is refused at any version.
TEST(DamagedModelFile, OlderVersionsNeedNoEndLine)
{
    std::string text = CantileverText();
    const std::size_t version = text.find("1800.0 2");
    ASSERT_NE(version, std::string::npos);
    text.replace(version, 6, "1700.0");
    const std::string withoutEnd = UpTo(text, "End [Mesh Parameter Block]");
    EXPECT_EQ(ReadError(withoutEnd), "");
    EXPECT_EQ(ReadError(UpTo(text, "End [Support Block]")), "");
    const std::string cut = UpTo(text, "[Support Block]");
    EXPECT_EQ(ReadError(cut), kyFormat("Error reading block [Support Block], line = %d", LineCount(cut) + 1));
}

TEST(DamagedModelFile, WhatIsNotAModelIsSaid)
{
    std::string utf16 = "\xff\xfe";
    for (char c : std::string("[VERSION Block]\r\nOstrel\r\n1800.0 2  0 0 0 0 0\r\nEnd [VERSION Block]\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::string cases[] = {
        "",
        "\r\n\r\n",
        utf16,
        "[Node Block]\r\n1 0 0 0\r\nEnd [Node Block]\r\n//end of file\r\n",
        "// [VERSION Block]\r\n[VERSION Block]\r\nOstrel\r\n1800.0 2\r\nEnd [VERSION Block]\r\n//end of file\r\n",
        std::string(3000, 'x') + "\r\n[VERSION Block]\r\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_EQ(ReadError(text, "/data/a.kxm"), NotAModel("/data/a.kxm"));
    }
    // Blank lines before the version block and headers in another case are still a model.
    EXPECT_EQ(ReadError("\r\n[version block]\r\nOstrel\r\n1800.0 2\r\nEnd [VERSION Block]\r\n//end of file\r\n"), "");
}

// The document's open, which the interactive program uses, refuses it the same way and says so once.
TEST(DamagedModelFile, TheDocumentsOpenRefusesWhatIsNotAModel)
{
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scope(host);
    const std::string path = folder.write("empty.kxm", "").string();
    CMainDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(path));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, NotAModel(path));
    EXPECT_TRUE(doc.GetPathName().empty());
}

// Damaged files through the program in batch mode: each is refused with exit code 254 and its message.
TEST(DamagedModelFile, BatchRunsRefuseDamagedFiles)
{
    kyTestFolder folder;
    const std::string text = CantileverText();
    std::mt19937 random(20240611);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise)
        c = static_cast<char>(random() & 0xff);
    std::string utf16 = "\xff\xfe";
    for (char c : text) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::string cutInside = UpTo(text, "//support_no, Flag, 6-components of displacement");

    struct Case {
        const char* file;
        std::string text;
        std::string message; // the model's path stands for %s
    };
    const Case cases[] = {
        {"cut-inside.kxm", cutInside,
         kyFormat("Error reading block [Support Block], line = %d", LineCount(cutInside) + 1)},
        {"cut-between.kxm", UpTo(text, "End [Support Block]"),
         "The file %s ends before its end line: it may be truncated."},
        {"empty.kxm", "", "The file %s is not a model file: it does not begin with [VERSION Block]."},
        {"random.kxm", noise, "The file %s is not a model file: it does not begin with [VERSION Block]."},
        {"utf16.kxm", utf16, "The file %s is not a model file: it does not begin with [VERSION Block]."},
        {"version-only.kxm", FirstLines(text, 4), "The file %s ends before its end line: it may be truncated."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path model = folder.write(c.file, c.text);
        const fs::path err = folder.path() / (std::string(c.file) + ".err");
        EXPECT_EQ(RunBatch(model, err), 254);
        std::string message = c.message;
        if (const std::size_t at = message.find("%s"); at != std::string::npos)
            message.replace(at, 2, model.string());
        EXPECT_EQ(kyTestFolder::read(err), "Ostrel: " + message + "\n");
        EXPECT_FALSE(fs::exists(model.string() + ".txt"));
    }
    // The whole file runs.
    const fs::path whole = folder.write("whole.kxm", text);
    EXPECT_EQ(RunBatch(whole, folder.path() / "whole.err"), 0);
}

namespace {

// The file with its combination count replaced by -1; line is set to that line's number.
std::string WithNegativeCombinationCount(const std::string& text, int& line)
{
    const std::size_t block = text.find("[CASE_COMBO]\r\n");
    std::size_t at = text.find("\r\n", block) + 2;
    const int cases = std::atoi(text.c_str() + at);
    for (int i = 0; i <= cases; ++i)
        at = text.find("\r\n", at) + 2;
    line = LineCount(text.substr(0, at)) + 1;
    return text.substr(0, at) + "-1 " + text.substr(text.find("\r\n", at));
}

} // namespace

// A negative count would have kept the default combinations, of a load case the file does not have: the
// program refuses the file in batch mode, writing nothing and leaving the model and the earlier log as they
// were, and the round trip writes no model without its combinations.
TEST(DamagedModelFile, ANegativeCountIsRefusedAndNothingIsWritten)
{
    kyTestFolder folder;
    int line = 0;
    const std::string text = WithNegativeCombinationCount(CantileverText(), line);
    const fs::path model = folder.write("negative.kxm", text);
    const fs::path log = folder.write("negative.log", "the static run before\n");
    const fs::path err = folder.path() / "negative.err";
    EXPECT_EQ(RunBatch(model, err), 254);
    EXPECT_EQ(kyTestFolder::read(err), kyFormat("Ostrel: Error reading block [CASE_COMBO], line = %d\n", line));
    EXPECT_FALSE(fs::exists(model.string() + ".txt"));
    EXPECT_EQ(kyTestFolder::read(model), text);
    EXPECT_EQ(kyTestFolder::read(log), "the static run before\n");

    const fs::path out = folder.path() / "out.kxm";
    const std::string command = quoted((GetProgramFolder() / "ostrel-roundtrip").string()) + " " +
                                quoted(model.string()) + " " + quoted(out.string()) + " 2>" + quoted(err.string());
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_EQ(kyTestFolder::read(err),
              kyFormat("ostrel-roundtrip: %s: Error reading block [CASE_COMBO], line = %d\n", model.c_str(), line));
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("out.kxm", 0), std::string::npos) << entry.path();
}

// A second case block after the loads: the loads follow the cases it gives, so that what is saved reads back
// and saves again as the same bytes.
TEST(DamagedModelFile, ASecondCaseBlockKeepsTheLoadsInStepWithTheCases)
{
    kyRecordingHost host;
    kyScopedHost scope(host);
    std::string first;
    {
        batch_models::Doc d = batch_models::cantilever();
        d->m_LoadCases = {kyLoadCase(1), kyLoadCase(2)};
        d->m_LoadCases[0].label = "L1";
        d->m_LoadCases[1].label = "L2";
        d->m_CaseLoads.resize(2);
        d->m_CaseLoads[1].ndLoads = {nodal(2, batch_models::UX, 5.0)};
        first = WrittenText(*d);
    }
    auto caseBlock = [](int cases) {
        std::string block = "[CASE_COMBO]\r\n" + std::to_string(cases) + "\r\n";
        for (int i = 1; i <= cases; ++i)
            block += kyFormat("%d K%d DEAD 0  0 0 0 0 0 0 0 0 0 0\r\n", i, i);
        return block + "0\r\nEnd [CASE_COMBO]\r\n";
    };
    const std::size_t end = first.find("//end of file\r\n");
    ASSERT_NE(end, std::string::npos);
    for (int cases : {1, 3}) {
        SCOPED_TRACE(cases);
        const std::string text = first.substr(0, end) + caseBlock(cases) + "//end of file\r\n";
        CMainDoc doc;
        std::istringstream is(text);
        ASSERT_EQ(doc.ReadModelFile(is), 1);
        ASSERT_EQ(doc.m_LoadCases.size(), static_cast<std::size_t>(cases));
        EXPECT_EQ(doc.m_CaseLoads.size(), doc.m_LoadCases.size());
        // The first case keeps its loads; a case added by the second block has none.
        EXPECT_EQ(doc.m_CaseLoads[0].ndLoads.size(), 1u);
        if (cases == 3) {
            EXPECT_EQ(doc.m_CaseLoads[1].ndLoads.size(), 1u);
            EXPECT_TRUE(doc.m_CaseLoads[2].ndLoads.empty());
        }
        const std::string saved = WrittenText(doc);
        CMainDoc again;
        std::istringstream back(saved);
        ASSERT_EQ(again.ReadModelFile(back), 1);
        EXPECT_EQ(WrittenText(again), saved);
    }
}

// A number the reader would refuse is never written: the save fails naming the record, and the file saved
// before stays as it was.
TEST(DamagedModelFile, ASaveOfANonFiniteNumberKeepsTheOldFile)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        void (*damage)(CMainDoc&, double);
        double value;
        const char* where;
    };
    const Case cases[] = {
        {"node coordinate", [](CMainDoc& d, double v) { d.m_Nodes[1].x = v; }, inf, "[Node Block] record 2"},
        {"material density", [](CMainDoc& d, double v) { d.m_Materials[0].Density = v; }, -inf,
         "[Material Block] record 1"},
        {"nodal load", [](CMainDoc& d, double v) { d.m_CaseLoads[0].ndLoads[0].value = v; }, nan,
         "[Nodal Load Block] record 2 of load case L1"},
        {"combination factor", [](CMainDoc& d, double v) { d.m_LoadCombs[0].items[0].factor = v; }, inf,
         "[CASE_COMBO] combination C1"},
        {"analysis setting", [](CMainDoc& d, double v) { d.m_dTolerance = v; }, nan, "[Miscellaneous]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyTestFolder folder;
        kyRecordingHost host;
        kyScopedHost scope(host);
        batch_models::Doc d = batch_models::cantilever();
        const std::string path = (folder.path() / "m.kxm").string();
        ASSERT_TRUE(d->OnFileSaveAs(path));
        const std::string before = kyTestFolder::read(path);
        host.messages.clear();

        c.damage(*d, c.value);
        EXPECT_FALSE(d->OnFileSave());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text,
                  std::string(c.where) + " holds a value that is not a finite number: the model file is not written.");
        EXPECT_EQ(kyTestFolder::read(path), before);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"m.kxm"}) << "no temporary file is left";
    }
}

// A record line that does not read whole is refused where it stands: with its block and its line number in
// the blocks that name them, else as an input error; a line whose fields all read is taken whatever follows
// them.
TEST(DamagedModelFile, AMalformedRecordIsRefusedAtItsLine)
{
    const std::string text = CantileverText();
    struct Case {
        const char* header;
        const char* line;
        bool named; // the block names the line; else "input error"
        bool reads = false;
    };
    const Case cases[] = {
        {"[Node Block]", "1 0 0", true},                  // fields missing
        {"[Node Block]", "1 0 1e999 0 0 0", true},        // beyond a double
        {"[Node Block]", "1.5 0 0 0", true},              // a whole number ends at its point: ".5" is the next field
        {"[Node Block]", "2147483648 0 0 0 0 0", true},   // beyond an int
        {"[Node Block]", "1 0 0 1e-400 0 0", true, true}, // below the smallest double: zero, as ever
        {"[Node Block]", "1 0 0 0 0 0 and more words", true, true},
        {"[Beam Block]", "1 1 2 1 1 0 x", true},
        {"[Support Block]", "1 11111 0 0 0 0 0 0", false}, // a flag text of five
        {"[Support Block]", "1 111111 0 0 0 0 0 +", false},
        {"[Nodal Load Block]", "2 1 -", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + c.line);
        // The first record line of the block.
        const std::size_t header = text.find(std::string(c.header) + "\r\n");
        ASSERT_NE(header, std::string::npos);
        std::size_t at = text.find("\r\n", header) + 2;
        while (text.compare(at, 2, "//") == 0)
            at = text.find("\r\n", at) + 2;
        ASSERT_NE(text.compare(at, 4, "End "), 0) << "the block has no record";
        const std::size_t end = text.find("\r\n", at);
        const std::string damaged = text.substr(0, at) + c.line + text.substr(end);
        const int line = LineCount(text.substr(0, at)) + 1;
        const std::string expected = c.reads   ? ""
                                     : c.named ? kyFormat("Error reading block %s, line = %d", c.header, line)
                                               : "input error";
        EXPECT_EQ(ReadError(damaged), expected);
    }
}
