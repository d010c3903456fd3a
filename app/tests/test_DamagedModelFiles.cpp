// Model files that are damaged, cut short or no model at all are refused, through the reader, the document's
// open and the program in batch mode; a second case block keeps the loads in step with the cases; a model
// that holds a number the file cannot keep is not saved over the old file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/kyAppendModel.h"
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

// The refusal of a damaged file: its block, its line, the file and what was wrong.
std::string BlockError(const std::string& header, int line, const std::string& reason,
                       const std::string& name = "m.kxm")
{
    return kyFormat("Error reading block %s, line = %d of %s: %s.", header.c_str(), line, name.c_str(), reason.c_str());
}

const char* const kEndsInside = "the file ends inside the block";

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
        {"record block", supports, BlockError("[Support Block]", LineCount(supports) + 1, kEndsInside)},
        {"load sub-block", loads, BlockError("[Point Load Block]", LineCount(loads) + 1, kEndsInside)},
        {"between load sub-blocks", UpTo(text, "End [Point Load Block]"),
         BlockError("[Load Block]", LineCount(UpTo(text, "End [Point Load Block]")) + 1, kEndsInside)},
        {"settings block", misc, BlockError("[Miscellaneous]", LineCount(misc) + 1, kEndsInside)},
        {"between blocks", UpTo(text, "End [Support Block]"), Truncated("m.kxm")},
        {"before the end line", UpTo(text, "End [Mesh Parameter Block]"), Truncated("m.kxm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadError(c.text), c.error);
    }
    // The miscellaneous block read whole but its end line missing: the block is still open.
    const std::string beforeEnd = text.substr(0, text.find("End [Miscellaneous]\r\n"));
    EXPECT_EQ(ReadError(beforeEnd), BlockError("[Miscellaneous]", LineCount(beforeEnd) + 1, kEndsInside));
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
    EXPECT_EQ(ReadError(cut), BlockError("[Support Block]", LineCount(cut) + 1, kEndsInside));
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
        {"cut-inside.kxm", cutInside, BlockError("[Support Block]", LineCount(cutInside) + 1, kEndsInside, "%s")},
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
// program refuses the file in batch mode, writing no results and leaving the model as it was; the run's log
// says why, as stderr does; and the round trip writes no model without its combinations.
TEST(DamagedModelFile, ANegativeCountIsRefusedAndNothingIsWritten)
{
    kyTestFolder folder;
    int line = 0;
    const std::string text = WithNegativeCombinationCount(CantileverText(), line);
    const fs::path model = folder.write("negative.kxm", text);
    const fs::path log = folder.write("negative.log", "the static run before\n");
    const fs::path err = folder.path() / "negative.err";
    EXPECT_EQ(RunBatch(model, err), 254);
    const std::string refusal = BlockError("[CASE_COMBO]", line, "the count -1 is negative", model.string());
    EXPECT_EQ(kyTestFolder::read(err), "Ostrel: " + refusal + "\n");
    EXPECT_FALSE(fs::exists(model.string() + ".txt"));
    EXPECT_EQ(kyTestFolder::read(model), text);
    EXPECT_EQ(kyTestFolder::read(log), refusal + "\n");

    const fs::path out = folder.path() / "out.kxm";
    const std::string command = quoted((GetProgramFolder() / "ostrel-roundtrip").string()) + " " +
                                quoted(model.string()) + " " + quoted(out.string()) + " 2>" + quoted(err.string());
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_EQ(kyTestFolder::read(err), "ostrel-roundtrip: " + model.string() + ": " + refusal + "\n");
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("out.kxm", 0), std::string::npos) << entry.path();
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

// A record line that does not read whole is refused where it stands, with its block and its line number; a
// line whose fields all read is taken whatever follows them.
TEST(DamagedModelFile, AMalformedRecordIsRefusedAtItsLine)
{
    const std::string text = CantileverText();
    struct Case {
        const char* header;
        const char* line;
        bool reads = false;
    };
    const Case cases[] = {
        {"[Node Block]", "1 0 0"},                  // fields missing
        {"[Node Block]", "1 0 1e999 0 0 0"},        // beyond a double
        {"[Node Block]", "1.5 0 0 0"},              // a whole number ends at its point: ".5" is the next field
        {"[Node Block]", "2147483648 0 0 0 0 0"},   // beyond an int
        {"[Node Block]", "1 0 0 1e-400 0 0", true}, // below the smallest double: zero, as ever
        {"[Node Block]", "1 0 0 0 0 0 and more words", true},
        {"[Beam Block]", "1 1 2 1 1 0 x"},
        {"[Support Block]", "1 11111 0 0 0 0 0 0"}, // a flag text of five
        {"[Support Block]", "1 111111 0 0 0 0 0 +"},
        {"[Nodal Load Block]", "2 1 -"},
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
        const std::string expected =
            c.reads ? "" : BlockError(c.header, line, "the line does not read as a record of the block");
        EXPECT_EQ(ReadError(damaged), expected);
    }
}

namespace {

// The two-member cantilever with one record in each numbered block the damages below repeat.
std::string RecordsText()
{
    kyRecordingHost host;
    kyScopedHost scope(host);
    batch_models::Doc d = batch_models::cantilever();
    d->m_Nodes.push_back(node(3, 240.0));
    d->m_Members.push_back(member(2, 2, 3));
    d->m_NodalSprings = {kySpring(3)};
    kyRels release(2);
    release.end1_Flag = "000001";
    d->m_Releases = {release};
    d->m_Shell4s = {shell4(1, 1, 2, 3, 3)};
    kyBrick brick(1);
    brick.node1 = brick.node2 = brick.node3 = brick.node4 = 1;
    brick.node5 = brick.node6 = brick.node7 = brick.node8 = 2;
    d->m_Bricks = {brick};
    return WrittenText(*d);
}

int LineAt(const std::string& text, std::size_t at)
{
    return LineCount(text.substr(0, at)) + 1;
}

// Where the first record line of a block starts: after its header and comment lines.
std::size_t FirstRecordAt(const std::string& text, const std::string& header)
{
    std::size_t at = text.find("\r\n" + header + "\r\n");
    EXPECT_NE(at, std::string::npos) << header;
    at = text.find("\r\n", at + 2) + 2;
    while (text.compare(at, 2, "//") == 0)
        at = text.find("\r\n", at) + 2;
    return at;
}

std::size_t LineStartOf(const std::string& text, const std::string& line)
{
    const std::size_t at = text.find("\r\n" + line + "\r\n");
    EXPECT_NE(at, std::string::npos) << line;
    return at + 2;
}

struct Damaged {
    std::string rule;
    std::string text;
    std::string header; // the block named
    int line;
    std::string reason;
};

// The first record of the block given twice.
Damaged RecordTwice(const std::string& text, const std::string& header, int number)
{
    const std::size_t at = FirstRecordAt(text, header);
    const std::string record = text.substr(at, text.find("\r\n", at) + 2 - at);
    return {header + " record twice", text.substr(0, at) + record + text.substr(at), header, LineAt(text, at) + 1,
            kyFormat("number %d is given twice (first on line %d)", number, LineAt(text, at))};
}

// The first record of the block given again after the last.
Damaged RecordAgainAtTheEnd(const std::string& text, const std::string& header, int number)
{
    const std::size_t at = FirstRecordAt(text, header);
    const std::string record = text.substr(at, text.find("\r\n", at) + 2 - at);
    const std::size_t end = LineStartOf(text, "End " + header);
    return {header + " record again at the end", text.substr(0, end) + record + text.substr(end), header,
            LineAt(text, end), kyFormat("number %d is given twice (first on line %d)", number, LineAt(text, at))};
}

// The first record of the block renumbered.
Damaged Renumbered(const std::string& text, const std::string& header, const std::string& number)
{
    const std::size_t at = FirstRecordAt(text, header);
    const std::size_t blank = text.find(' ', at);
    return {header + " numbered " + number, text.substr(0, at) + number + text.substr(blank), header, LineAt(text, at),
            "the number " + number + " is below 1: the block numbers its records from 1"};
}

// The line replaced by another.
Damaged Replaced(const std::string& rule, const std::string& text, const std::string& line, const std::string& by,
                 const std::string& header, const std::string& reason)
{
    const std::size_t at = LineStartOf(text, line);
    return {rule, text.substr(0, at) + by + text.substr(at + line.size()), header, LineAt(text, at), reason};
}

// The whole block, header to end line.
std::string BlockOf(const std::string& text, const std::string& header)
{
    const std::size_t at = LineStartOf(text, header);
    const std::string end = "End " + header + "\r\n";
    return text.substr(at, text.find(end, at) + end.size() - at);
}

std::vector<Damaged> DamagedFiles()
{
    const std::string text = RecordsText();
    const std::string endLine = "//end of file\r\n";
    const std::size_t end = text.rfind(endLine);
    const std::string release = BlockOf(text, "[Release Block]");
    const std::size_t nodes = LineStartOf(text, "[Node Block]");
    const std::size_t supports = LineStartOf(text, "[Support Block]");
    const std::string supportBlock = BlockOf(text, "[Support Block]");
    const std::string caseBlock = BlockOf(text, "[CASE_COMBO]");
    const std::size_t combo = LineStartOf(text, "[CASE_COMBO]");
    const std::string cut = text.substr(0, FirstRecordAt(text, "[Line Load Block]"));

    return {
        RecordTwice(text, "[Node Block]", 1),
        RecordTwice(text, "[Beam Block]", 1),
        RecordTwice(text, "[Shell4 Block]", 1),
        RecordTwice(text, "[Brick Block]", 1),
        RecordTwice(text, "[Material Block]", 1),
        RecordTwice(text, "[Section Block]", 1),
        RecordTwice(text, "[Support Block]", 1),
        RecordTwice(text, "[Nodal Spring Block]", 3),
        RecordTwice(text, "[Release Block]", 2),
        RecordAgainAtTheEnd(text, "[Node Block]", 1),
        Renumbered(text, "[Beam Block]", "-3"),
        Renumbered(text, "[Beam Block]", "-2147483648"),
        Renumbered(text, "[Node Block]", "0"),
        Renumbered(text, "[Shell4 Block]", "-1"),
        {"a block twice", text.substr(0, supports) + supportBlock + text.substr(supports), "[Support Block]",
         LineAt(text, supports) + LineCount(supportBlock),
         kyFormat("the block is given twice (first on line %d)", LineAt(text, supports))},
        {"a second case block before the end line", text.substr(0, end) + caseBlock + endLine, "[CASE_COMBO]",
         LineAt(text, end), kyFormat("the block is given twice (first on line %d)", LineAt(text, combo))},
        {"a block out of order", text.substr(0, nodes) + release + text.substr(nodes), "[Node Block]",
         LineAt(text, nodes) + LineCount(release), "the block is out of order: the block due here is [CASE_COMBO]"},
        Replaced("a misspelt header", text, "[Material Block]", "[Materia1 Block]", "[Materia1 Block]",
                 "no block of a model file has this header: the block due here is [Material Block]"),
        Replaced("a header without its bracket", text, "[REPORT]", "[REPORT", "[REPORT",
                 "no block of a model file has this header: the block due here is [REPORT]"),
        Replaced("a header without its first bracket", text, "[Comment Block]", "Comment Block]",
                 "[Named_Selection Block]",
                 "the line Comment Block] after the block is neither a block header nor a comment: the block due "
                 "here is [Comment Block]"),
        Replaced("a damaged load sub-block header", text, "[Line Load Block]", "[Line Lod Block]", "[Load Block]",
                 "the line [Line Lod Block] stands where [Line Load Block] of load case 1 is due"),
        {"a block after the end line", text + caseBlock, "[CASE_COMBO]", LineCount(text) + 1,
         "the block stands after the end line //end of file"},
        {"text after the end line", text + "\r\n0\r\n", "[Mesh Parameter Block]", LineCount(text) + 2,
         "the file goes on after its end line //end of file"},
        {"a negative count",
         text.substr(0, combo) + "[CASE_COMBO]\r\n-5" + text.substr(combo + std::string("[CASE_COMBO]\r\n1").size()),
         "[CASE_COMBO]", LineAt(text, combo) + 1, "the count -5 is negative"},
        {"a file cut inside a block", cut, "[Line Load Block]", LineAt(text, FirstRecordAt(text, "[Line Load Block]")),
         "the file ends inside the block"},
    };
}

} // namespace

// One damaged file for each way a file can go wrong that a reader might otherwise take: each is refused naming
// its block, its line, the file and what was wrong, in the reader, the append of a model and the batch
// program (stderr and the run's log), with no results written and the model file and the open model left as
// they were. Blank lines after the end line are no damage.
TEST(DamagedModelFile, EachDamageIsRefusedNamingItsBlockAndLine)
{
    const std::string whole = RecordsText();
    ASSERT_EQ(ReadError(whole), "");
    ASSERT_EQ(ReadError(whole + "\r\n  \r\n\t\r\n"), "");

    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scope(host);
    batch_models::Doc open = batch_models::cantilever();
    const std::string openText = WrittenText(*open);
    int n = 0;
    for (const Damaged& d : DamagedFiles()) {
        SCOPED_TRACE(d.rule);
        EXPECT_EQ(ReadError(d.text), BlockError(d.header, d.line, d.reason));

        const std::string name = kyFormat("damaged%d", ++n);
        const fs::path model = folder.write(name + ".kxm", d.text);
        const std::string refusal = BlockError(d.header, d.line, d.reason, model.string());
        host.messages.clear();
        EXPECT_EQ(ReadAppendSource(model.string(), open->m_Unit), nullptr);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, refusal);
        EXPECT_EQ(WrittenText(*open), openText);

        const fs::path err = folder.path() / (name + ".err");
        EXPECT_EQ(RunBatch(model, err), 254);
        EXPECT_EQ(kyTestFolder::read(err), "Ostrel: " + refusal + "\n");
        EXPECT_EQ(kyTestFolder::read(folder.path() / (name + ".log")), refusal + "\n");
        EXPECT_FALSE(fs::exists(model.string() + ".txt"));
        EXPECT_EQ(kyTestFolder::read(model), d.text);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        names.push_back(entry.path().extension().string());
    for (const std::string& ext : names)
        EXPECT_TRUE(ext == ".kxm" || ext == ".err" || ext == ".log") << ext;
}

// A folder given as the model is said to be one, in stderr and the log beside it.
TEST(DamagedModelFile, AFolderGivenAsTheModelIsSaidToBeOne)
{
    kyTestFolder folder;
    const fs::path model = folder.path() / "frame.kxm";
    fs::create_directory(model);
    const fs::path err = folder.path() / "frame.err";
    EXPECT_EQ(RunBatch(model, err), 254);
    const std::string said = "Error opening file " + model.string() + "\nIt is a folder, not a file.";
    EXPECT_EQ(kyTestFolder::read(err), "Ostrel: " + said + "\n");
    EXPECT_EQ(kyTestFolder::read(folder.path() / "frame.log"), said + "\n");
}

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i)
        text += lines[i] + "\r\n";
    return text;
}

// What reading the text on the given threads refuses ("" when it reads), and the nodes it read.
std::string ReadOnThreads(const std::string& text, int threads, std::vector<kyNd>& nodes)
{
    kyRecordingHost host;
    kyScopedHost scope(host);
    host.WriteProfileInt("Preferences", "SolverCPUs", threads);
    CMainDoc doc;
    const std::string error = thrown_by([&] {
        std::istringstream is(text);
        doc.ReadModelFile(is, "m.kxm");
    });
    nodes = doc.m_Nodes;
    return error;
}

} // namespace

// A node block long enough to be read in parts on several threads: the first damage in line order refuses the
// file, with its line and reason, whichever part holds it and on every thread count; a sound block reads whole,
// comments and records out of order included.
TEST(DamagedModelFile, ALongBlockIsRefusedAtItsFirstDamageOnAnyThreadCount)
{
    constexpr int kNodes = 40000;
    std::vector<std::string> lines;
    int first = 0; // the line of node 1
    {
        kyRecordingHost host;
        kyScopedHost scope(host);
        batch_models::Doc d = batch_models::cantilever();
        for (int k = 3; k <= kNodes; ++k) {
            kyNd n(k);
            n.x = 0.25 * k;
            n.y = 1.0;
            d->m_Nodes.push_back(n);
        }
        lines = Lines(WrittenText(*d));
        const auto header = std::find(lines.begin(), lines.end(), "[Node Block]");
        ASSERT_NE(header, lines.end());
        first = static_cast<int>(header - lines.begin()) + 2;
        while (lines[static_cast<std::size_t>(first - 1)].rfind("//", 0) == 0)
            ++first;
        ASSERT_EQ(lines[static_cast<std::size_t>(first - 1)].rfind("1 ", 0), 0u);
    }
    const auto lineOf = [first](int node) { return first + node - 1; };
    const std::string bad = "the line does not read as a record of the block";
    const std::string node = "[Node Block]";

    struct Edit {
        int line;
        std::string text;
        bool insert = false;
    };
    struct Case {
        const char* what;
        std::vector<Edit> edits;
        std::string refusal;  // empty: the file reads
        int cutAfterLine = 0; // the file ends after this line
    };
    const std::string longLine(2600, '1');
    const Case cases[] = {
        {"a damaged value late in the block", {{lineOf(30000), "30000 0 x"}}, BlockError(node, lineOf(30000), bad)},
        {"the earlier of two damaged values",
         {{lineOf(35000), "35000 x"}, {lineOf(20), "20 0 0 x"}},
         BlockError(node, lineOf(20), bad)},
        {"a number given again",
         {{lineOf(25000), "7 0 0 0 0 0"}},
         BlockError(node, lineOf(25000), kyFormat("number 7 is given twice (first on line %d)", lineOf(7)))},
        {"a number given again before a damaged value",
         {{lineOf(25000), "7 0 0 0 0 0"}, {lineOf(39000), "39000 x"}},
         BlockError(node, lineOf(25000), kyFormat("number 7 is given twice (first on line %d)", lineOf(7)))},
        {"a damaged value before a number given again",
         {{lineOf(10), "10 x"}, {lineOf(30000), "7 0 0 0 0 0"}},
         BlockError(node, lineOf(10), bad)},
        {"a line too long",
         {{lineOf(33333), longLine}},
         BlockError(node, lineOf(33333), "the line is longer than 2559 characters")},
        {"a number below 1",
         {{lineOf(12345), "0 0 0 0 0 0"}},
         BlockError(node, lineOf(12345), "the number 0 is below 1: the block numbers its records from 1")},
        {"an end line too long",
         {{lineOf(kNodes) + 1, "End [Node Block]" + std::string(2600, ' ')}},
         BlockError(node, lineOf(kNodes) + 1, "the line is longer than 2559 characters")},
        {"the file cut inside the block", {}, BlockError(node, lineOf(31000) + 1, kEndsInside), lineOf(31000)},
        {"records out of order",
         {{lineOf(100), lines[static_cast<std::size_t>(lineOf(30000) - 1)]},
          {lineOf(30000), lines[static_cast<std::size_t>(lineOf(100) - 1)]}},
         ""},
        {"a comment and an empty line", {{lineOf(20000), "// note", true}, {lineOf(20000), "", true}}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> damaged = lines;
        for (const Edit& e : c.edits) {
            const auto at = damaged.begin() + (e.line - 1);
            if (e.insert)
                damaged.insert(at, e.text);
            else
                *at = e.text;
        }
        const std::string text =
            Joined(damaged, c.cutAfterLine ? static_cast<std::size_t>(c.cutAfterLine) : damaged.size());
        for (const int threads : {1, 3, 8}) {
            SCOPED_TRACE(kyFormat("%s, %d threads", c.what, threads));
            std::vector<kyNd> nodes;
            EXPECT_EQ(ReadOnThreads(text, threads, nodes), c.refusal);
            if (!c.refusal.empty())
                continue;
            ASSERT_EQ(nodes.size(), static_cast<std::size_t>(kNodes));
            for (int k = 3; k <= kNodes; ++k) {
                const kyNd& n = nodes[static_cast<std::size_t>(k - 1)];
                ASSERT_EQ(n.number, k);
                ASSERT_EQ(n.x, 0.25 * k);
            }
        }
    }
}
