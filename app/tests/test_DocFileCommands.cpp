// The document's commands around its files and other programs, and the node lookup of typed coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "app/commands/kvsDocCommandIds.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/shell/kvsVersion.h"
#include "fem/solvers/CResponseSpectrumManager.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace fs = std::filesystem;

namespace {

// Runs a document's commands that write files or start other programs, and its lookup of a node at
// typed coordinates. Each test gets a fresh document, a temporary folder and a recording host in
// place of the desktop, so the checks read what the host was asked to launch, open or say and what
// lies on disk afterwards. Tests of files save or open a model first, because the log, captures
// and reports take their names from the model's path. The later tests run whole analyses and read
// the written report back, against closed-form values, its own index and an HTML checker.
class DocFileCommands : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the document goes first, while the folder and the
    // host still exist. Keep doc last and host ahead of scoped, which is built from it.
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    std::unique_ptr<CMainDoc> doc;

    void SetUp() override
    {
        // Set before the document is made, so user data looked up during construction or
        // OnNewDocument already points into the test folder. This names the directory without
        // creating it; a test that writes there has to create it first.
        host.userData = folder.path() / "user";
        doc = std::make_unique<CMainDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        // Drops whatever creating the document may have said, so that a test can demand an exact
        // number of messages.
        host.messages.clear();
    }
    std::string Path(const std::string& name) const { return (folder.path() / name).string(); }
};

} // namespace

TEST_F(DocFileCommands, ViewLogHandsTheLogToTheEditorAsOneArgument)
{
    // Blanks, a semicolon and an ampersand are what a shell would split at or act on. The expected
    // entry has exactly two strings, the editor and the log, so both paths must reach the host
    // whole and without added quotes.
    const std::string model = Path("my models; v2/frame & co.kxm");
    fs::create_directories(fs::path(model).parent_path());
    ASSERT_TRUE(doc->OnSaveDocument(model));
    const std::string log = Path("my models; v2/frame & co.log");
    const std::string editor = Path("an editor/edit it;now");

    host.WriteProfileString("Preferences", "TextEditorPath", editor);
    // Goes through the command number and so covers the routing as well; the calls further down
    // use the handler directly.
    doc->OnCmdMsg(kvsCmd::ID_viewlog);
    EXPECT_EQ(host.programs, (std::vector<std::vector<std::string>>{{editor, log}}));
    EXPECT_TRUE(host.defaultOpens.empty());
    EXPECT_TRUE(host.messages.empty());

    // No editor named: the desktop's default application.
    host.WriteProfileString("Preferences", "TextEditorPath", "");
    doc->OnViewLogFile();
    EXPECT_EQ(host.defaultOpens, std::vector<std::string>{log});
    // The host's records pile up over the test, so a count still at 1 means that the second call
    // started no program and went to the default application alone.
    EXPECT_EQ(host.programs.size(), 1u);

    // Nothing could be started: said, whichever way it was tried.
    host.launchSucceeds = false;
    // One round with an editor named and one without. The messages are cleared in each round, so
    // each way of opening must report its own failure, in the same words.
    for (const std::string& named : {editor, std::string()}) {
        host.messages.clear();
        host.WriteProfileString("Preferences", "TextEditorPath", named);
        doc->OnViewLogFile();
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text,
                  "Error opening the file " + log + ".\nMake sure you have rights to access the folder or file.");
    }
}

TEST_F(DocFileCommands, DeleteAllImagesRemovesOnlyTheCapturesBesideTheModel)
{
    const std::string model = Path("frame.kxm");
    ASSERT_TRUE(doc->OnSaveDocument(model));
    folder.write("frame_1.jpg", "jpg");
    folder.write("frame_2.jpg", "jpg");
    folder.write("other.jpg", "keep");
    // Each key is a tail put after the model's path without its extension: "_1.jpg" gives
    // frame_1.jpg. The entries after the third try to reach a file that is not a capture, such as
    // ".kxm", which gives frame.kxm itself, and these files have to survive the command.
    doc->m_ViewImages = {{"_1.jpg", "one"},
                         {"_2.jpg", "two"},
                         {"_3.jpg", "never written"},
                         {"/../other.jpg", "outside"},
                         {".kxm", "the model itself"},
                         {"", "the base path"}};
    // Cleared here so that the check below tells whether the command itself marks the document as
    // modified.
    doc->SetModifiedFlag(false);
    doc->OnCmdMsg(kvsCmd::ID_deletecapture);
    EXPECT_FALSE(fs::exists(Path("frame_1.jpg")));
    EXPECT_FALSE(fs::exists(Path("frame_2.jpg")));
    EXPECT_TRUE(fs::exists(Path("other.jpg")));
    EXPECT_TRUE(fs::exists(model));
    // The list is emptied whole, including the entry whose file was never written and those whose
    // files were left in place.
    EXPECT_TRUE(doc->m_ViewImages.empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DocFileCommands, OpenContainingFolderOnlyWhileTheModelFileExists)
{
    // A new document has no file yet, so the command is disabled, and calling its handler directly
    // must do nothing either.
    EXPECT_FALSE(doc->GetCommandUI(kvsCmd::ID_openfolder).enabled);
    doc->OnOpenContainingFolder();
    EXPECT_TRUE(host.defaultOpens.empty());

    const std::string model = Path("a folder/frame.kxm");
    fs::create_directories(fs::path(model).parent_path());
    ASSERT_TRUE(doc->OnSaveDocument(model));
    EXPECT_TRUE(doc->GetCommandUI(kvsCmd::ID_openfolder).enabled);
    doc->OnCmdMsg(kvsCmd::ID_openfolder);
    EXPECT_EQ(host.defaultOpens, std::vector<std::string>{Path("a folder")});
    EXPECT_TRUE(host.programs.empty());

    // The enabled state follows the disk and not the last save: once the file is gone the command
    // is disabled again, although the document still has its path.
    fs::remove(model);
    EXPECT_FALSE(doc->GetCommandUI(kvsCmd::ID_openfolder).enabled);
}

TEST_F(DocFileCommands, TextReportWritesTheFileAndOpensIt)
{
    ASSERT_TRUE(doc->OnSaveDocument(Path("frame.kxm")));
    doc->m_Report = kyReport();
    doc->m_Report.bGeneralInfo = 1;
    // Angle brackets in the name would be read as a tag if they were written raw, so the report
    // must hold them as &lt; and &gt;.
    doc->m_strModelName = "Bay <1>";
    EXPECT_TRUE(doc->RunReport(true));
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(host.defaultOpens, std::vector<std::string>{Path("frame.htm")});
    std::ifstream in(Path("frame.htm"));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("<td>Bay &lt;1&gt;</td>"), std::string::npos);
    // Lines have to end in a bare line feed. The stream is opened in text mode, which on POSIX
    // systems leaves a carriage return in place, so one would be found here.
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST_F(DocFileCommands, BatchTextReportSelectsEverythingAsPlainText)
{
    ASSERT_TRUE(doc->OnSaveDocument(Path("frame.kxm")));
    doc->m_bBatchMode = 1;
    doc->m_LoadCombs = {kyLoadComb("C1")};
    doc->OnAddMoreLoadCombination();
    RunBatchReport({doc.get()});
    // The test sets none of these options, nor the inReport marks below, so a batch run must give
    // the full selection without anyone having chosen it.
    EXPECT_TRUE(doc->m_Report.bNodes && doc->m_Report.bGeneralInfo && !doc->m_Report.bHtml);
    EXPECT_EQ(doc->m_LoadCombs[0].inReport, 1);
    EXPECT_EQ(doc->m_LoadCases[0].inReport, 1);
    // The plain-text form keeps the .htm extension, so both forms of the report are found under
    // the same name.
    EXPECT_TRUE(fs::exists(Path("frame.htm")));
    EXPECT_TRUE(host.defaultOpens.empty()); // a batch run shows nothing
}

TEST_F(DocFileCommands, TextReportThatCannotBeWrittenOpensNothing)
{
    ASSERT_TRUE(doc->OnSaveDocument(Path("frame.kxm")));
    // A directory under that name stops a file from being opened there. The report goes to the
    // .part file first, so the failure comes before frame.htm exists, and the message still names
    // frame.htm, the file the user knows.
    fs::create_directory(Path("frame.htm.part")); // the report's own temporary file cannot be made
    doc->m_Report.bGeneralInfo = 1;
    EXPECT_FALSE(doc->RunReport(true));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Error opening file " + Path("frame.htm"));
    EXPECT_FALSE(fs::exists(Path("frame.htm")));
    EXPECT_TRUE(host.defaultOpens.empty());
}

TEST_F(DocFileCommands, TextReportOfDamagedDataSaysWhyAndOpensNothing)
{
    ASSERT_TRUE(doc->OnSaveDocument(Path("frame.kxm")));
    doc->m_Nodes = {node(1, 0.0)};
    // Support 1 has its node and support 9 does not, so the report is already under way when the
    // lookup fails. The file must then be closed and no frame.htm left behind, and the last
    // message must give the reason.
    doc->m_Supports = {kySupt(1), kySupt(9)};
    doc->m_Report = kyReport();
    doc->m_Report.bSupports = 1;
    EXPECT_FALSE(doc->RunReport(true));
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "error finding node 9\nNo report was written.");
    EXPECT_FALSE(doc->m_File.is_open());
    EXPECT_FALSE(fs::exists(Path("frame.htm")));
    EXPECT_TRUE(host.defaultOpens.empty());
}

TEST_F(DocFileCommands, TextReportOfStressesWithoutPrincipalValuesSaysWhyAndKeepsTheResults)
{
    const std::string model = Path("pier.kxm");
    // The example is copied because the report is written beside the model; opening it in place
    // would leave output in the source tree.
    fs::copy_file(fs::path(OSTREL_SOURCE_DIR) / "examples" / "brick-pier.kxm", model);
    ASSERT_TRUE(doc->OnOpenDocument(model));
    doc->RunStaticAnalysis(false);
    ASSERT_TRUE(doc->HasStaticSolution());
    // Puts a NaN into one component of each stress point of the first brick. An iteration on such
    // values cannot converge, so the principal stresses run into the iteration limit, which is the
    // failure the report has to pass on.
    for (auto& point : doc->m_CombResults[0].brickStresses.at(0).stress) // whichever points are shown
        point[3] = std::nan("");
    doc->m_Report = kyReport();
    doc->m_Report.bBrickPrincipalStresses = 1;
    doc->m_LoadCombs[0].inReport = 1;
    // The analysis may have had something to say; after this the single message expected can come
    // from the report alone.
    host.messages.clear();
    EXPECT_FALSE(doc->RunReport(true));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Too many iterations in routine jacobi.\nNo report was written.");
    EXPECT_FALSE(fs::exists(Path("pier.htm")));
    EXPECT_TRUE(host.defaultOpens.empty());
    EXPECT_TRUE(doc->HasStaticSolution()); // not repaired away: the user can look for the bad stress
    EXPECT_TRUE(std::isnan(doc->m_CombResults[0].brickStresses[0].stress[0][3]));
}

TEST_F(DocFileCommands, FindOrAddNodeUsesTheNearestWithinTheToleranceAndTheLastOfEquals)
{
    // The tolerance is inclusive. Node 2 lies at sqrt(9 + 16) = 5 from the origin and so does node
    // 3, so both qualify and the later one, 3, is taken. The point (3, 3.9, 0) is 0.1 from node 2,
    // which wins by distance although it comes earlier in the list.
    doc->m_dTolerance = 5.0;
    // Nodes 2 and 3 are both exactly 5 from (0, 0, 0), node 4 is just beyond.
    doc->m_Nodes = {node(1, 100.0), node(2, 3.0, 4.0), node(3, 0.0, -3.0, -4.0), node(4, 5.000001)};
    struct Case {
        const char* what;
        double x, y, z;
        int number; // the node given back
        bool added;
    };
    // The adding case stays last: it leaves node 5 in the model, where it would be a candidate for
    // any case after it.
    const Case cases[] = {
        {"of equally near nodes at the tolerance the last wins", 0.0, 0.0, 0.0, 3, false},
        {"the nearer one wins", 3.0, 3.9, 0.0, 2, false},
        {"exactly at the tolerance of one node only", 100.0, 3.0, 4.0, 1, false},
        {"just beyond the tolerance: a new node after the last", 50.0, 0.0, 0.0, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kyNd nd(-1);
        // A tag that none of the model's nodes has. It shows which record comes back: a found node
        // overwrites the caller's record, tag included, while a new node is made from that record
        // and keeps 77.
        nd.nodeTag = 77;
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails the test.
        bool added = !c.added;
        EXPECT_EQ(doc->FindOrAddNode(nd, added, c.x, c.y, c.z), 1);
        EXPECT_EQ(nd.number, c.number);
        EXPECT_EQ(added, c.added);
        if (c.added) {
            EXPECT_EQ(doc->m_Nodes.back().number, c.number);
            EXPECT_DOUBLE_EQ(doc->m_Nodes.back().x, c.x);
            EXPECT_EQ(doc->m_Nodes.back().nodeTag, 77); // the caller's fields stay
        } else {
            EXPECT_EQ(nd.nodeTag, 0); // the existing record, whole
        }
    }
    EXPECT_EQ(doc->m_Nodes.size(), 5u);

    // A point that repeats the chain's last node gives 0; any other node of the chain does not.
    doc->m_EnteredNodes = {node(1, 100.0), node(3, 0.0, -3.0, -4.0)};
    kyNd nd;
    bool added = true;
    EXPECT_EQ(doc->FindOrAddNode(nd, added, 0.0, -3.0, -4.0), 0);
    EXPECT_FALSE(added);
    EXPECT_EQ(doc->FindOrAddNode(nd, added, 100.0, 0.0, 0.0), 1);

    // No nodes at all: node 1.
    doc->m_Nodes.clear();
    doc->m_EnteredNodes.clear();
    EXPECT_EQ(doc->FindOrAddNode(nd, added, 1.0, 2.0, 3.0), 1);
    EXPECT_TRUE(added);
    EXPECT_EQ(numbers(doc->m_Nodes), std::vector<int>{1});
}

TEST_F(DocFileCommands, BackupCopyLeavesTheDocumentsNameAndModifiedFlag)
{
    const std::string model = Path("frame.kxm");
    ASSERT_TRUE(doc->OnSaveDocument(model));
    doc->SetPathName(model);
    // Taken before the edit, so comparing it afterwards shows that the backup did not write over
    // the user's file.
    const std::string saved = kyTestFolder::read(model);
    doc->m_Nodes = {node(1, 0.0), node(2, 4.0)};
    doc->NotifyModelEdited(-1);
    ASSERT_TRUE(doc->WriteBackupCopy());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "frame.kxm *");
    EXPECT_EQ(doc->GetPathName(), model);
    EXPECT_EQ(kyTestFolder::read(model), saved); // the model file is the user's last save

    CMainDoc backup;
    // The backup's name is the model's full name with another .kxm after it, in the same folder.
    // It must hold the two nodes of the unsaved edit, which the model file lacks.
    ASSERT_TRUE(backup.OpenModelFile(Path("frame.kxm.kxm")));
    EXPECT_EQ(numbers(backup.m_Nodes), (std::vector<int>{1, 2}));
}

namespace {

std::string readFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string and no error, so a missing report shows
    // up in the caller's checks of its content.
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The numbers of the plain line that starts with the record number, in the section of the anchor, first block.
std::vector<double> plainRow(const std::string& report, const std::string& anchor, int number)
{
    const std::size_t from = report.find("<a name=\"" + anchor + "\">");
    if (from == std::string::npos)
        return {};
    // Cuts the section at the first </pre> after the anchor, so a row with the same number in a
    // later block or section cannot be picked up.
    std::istringstream in(report.substr(from, report.find("</pre>", from) - from));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<double> values;
        for (double v; fields >> v;)
            values.push_back(v);
        // Reading stops at the first field that is not a number, and the stream is at its end only
        // if the whole line was numeric. Headings and lines with words are skipped this way, blank
        // lines by the empty check. The first row that fits wins, and a missing row gives an empty
        // vector, caught by the callers' size checks.
        if (fields.eof() && !values.empty() && values[0] == number)
            return values;
    }
    return {};
}

std::set<std::string> attributes(const std::string& text, const std::string& prefix)
{
    // A set, because a name may occur several times and only its presence counts. With the prefix
    // <a name=" the text <a name="x"> gives x, everything up to the next quote.
    std::set<std::string> out;
    for (std::size_t p = text.find(prefix); p != std::string::npos; p = text.find(prefix, p + 1)) {
        const std::size_t from = p + prefix.size();
        out.insert(text.substr(from, text.find('"', from) - from));
    }
    return out;
}

} // namespace

TEST_F(DocFileCommands, BatchReportOfTheCantileverAgreesWithItsClosedForm)
{
    const std::string model = Path("cantilever.kxm");
    fs::copy_file(fs::path(OSTREL_SOURCE_DIR) / "tests" / "models" / "cantilever.kxm", model);
    ASSERT_TRUE(doc->OnOpenDocument(model));
    doc->RunStaticAnalysis(false);
    ASSERT_TRUE(doc->HasStaticSolution());
    ASSERT_TRUE(doc->RunReport(false));
    const std::string report = readFile(Path("cantilever.htm"));

    // Tip load P along Y at the end of L: P L^3 / 3EI plus the shear term P L / G As, to the printed digits.
    const double P = -1000.0, L = 120.0, E = 29e6, G = E / 2.6, I = 100.0, As = 8.0;
    // Bending gives -1000 * 120^3 / (3 * 29e6 * 100) = -0.19862 and shear -120000 / (11153846 * 8)
    // = -0.00134, together -0.19997, printed as -2.000e-01. Without the shear term it would be
    // -1.986e-01, so the four printed digits do test it. G = E / 2.6 is the isotropic value for a
    // Poisson's ratio of 0.3.
    const double tip = P * L * L * L / (3 * E * I) + P * L / (G * As);
    const std::vector<double> d = plainRow(report, "nodal_displacements", 2);
    // The node number and six components, so index 2 is the displacement along Y. The size is
    // asserted first because an empty row would make the indexing below invalid.
    ASSERT_EQ(d.size(), 7u) << report;
    EXPECT_EQ(kyFormat("%.3e", d[2]), kyFormat("%.3e", tip)) << report;
    // The fixed end carries the shear P and the moment P L.
    const std::vector<double> end = plainRow(report, "beam_end_forces_moments", 1);
    ASSERT_EQ(end.size(), 8u) << report;
    // Compared by size, 1000.000 here and 120000.000 for the moment, because the sign of an end
    // force depends on the convention for member ends. P is negative, hence the minus.
    EXPECT_EQ(kyFormat("%.3f", std::fabs(end[3])), kyFormat("%.3f", -P));
    EXPECT_EQ(kyFormat("%.3f", std::fabs(end[7])), kyFormat("%.3f", -P * L));
    // The reactions balance the load: the force and its moment about the support.
    const std::vector<double> r = plainRow(report, "support_reactions", 1);
    ASSERT_EQ(r.size(), 7u) << report;
    EXPECT_EQ(kyFormat("%.3f", r[2] + P), "0.000");
    EXPECT_EQ(kyFormat("%.3f", r[6] + L * P), "0.000");
    // The load acts along Y in the plane of bending, so the other reactions vanish. The absolute
    // value keeps a tiny negative remainder from printing as -0.000.
    for (int k : {1, 3, 4, 5})
        EXPECT_EQ(kyFormat("%.3f", std::fabs(r[static_cast<std::size_t>(k)])), "0.000") << k;
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DocFileCommands, EveryIndexLinkOfAnAnalysedFrameFindsItsSection)
{
    const std::string model = Path("frame.kxm");
    fs::copy_file(fs::path(OSTREL_SOURCE_DIR) / "examples" / "three-storey-frame.kxm", model);
    ASSERT_TRUE(doc->OnOpenDocument(model));
    const kySpectrum flat{"Flat", 0, {{0.0, 0.5}, {10.0, 0.5}}};
    doc->m_Spectra = {flat, flat, flat};
    CResponseSpectrumManager& library = CResponseSpectrumManager::Instance();
    // The library is one object shared by the whole process. Its content is copied here and put
    // back after the analysis, ahead of the next ASSERT, which would leave the test on failure and
    // carry the flat spectrum into others.
    const CResponseSpectrumManager saved = library;
    library.SetSpectra({flat});
    fs::create_directories(host.userData);
    ASSERT_EQ(library.SaveFile((host.userData / "spectra.dat").string()), 1);
    doc->RunFrequencyAnalysis({});
    doc->RunResponseSpectrumAnalysis(false);
    library = saved;
    ASSERT_TRUE(doc->HasStaticSolution() && doc->EigenSolution() && doc->ResponseSpectrumSolution());

    std::set<std::string> htmlNames;
    // The HTML form has to come first: its section names are kept and the plain form is compared
    // with them.
    for (int form : {1, 0}) {
        SCOPED_TRACE(form ? "html" : "plain");
        doc->m_Report.SelectAll();
        // Set after SelectAll, so the form under test holds whatever that call does to the flag.
        doc->m_Report.bHtml = form;
        for (kyLoadComb& c : doc->m_LoadCombs)
            c.inReport = 1;
        ASSERT_TRUE(doc->RunReport(true));
        const std::string report = readFile(Path("frame.htm"));
        const std::set<std::string> names = attributes(report, "<a name=\"");
        for (const std::string& link : attributes(report, "href=\"#"))
            EXPECT_TRUE(names.count(link)) << link;
        // Named outright, because a section that vanished together with its index link would pass
        // the link check above.
        for (const char* a : {"nodal_displacements", "beam_segmental_forces_moments", "shell4_principal_stresses",
                              "eigen_vectors", "participation_factors", "inertial_forces_z"})
            EXPECT_TRUE(names.count(a)) << a;
        if (form)
            htmlNames = names;
        else
            EXPECT_EQ(names, htmlNames); // the same sections, without the index
    }
}

// The report of every bundled model, solved statically and, where it has masses, for its modes, goes in both
// forms through an HTML checker without an error, and without a warning beyond what the report's fixed markup
// pieces give (an empty paragraph or pre block, the table's border colour, no table summary).
TEST_F(DocFileCommands, TheReportsOfTheBundledModelsAreWellFormedHtml)
{
    if (std::system("tidy -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "tidy is not installed (scripts/install-deps installs it)";
    const char* const harmless[] = {"trimming empty <p>", "trimming empty <pre>",
                                    "<table> proprietary attribute \"bordercolor\"",
                                    "<table> lacks \"summary\" attribute"};
    std::vector<fs::path> models;
    for (const char* folderName : {"examples", "tests/models"})
        for (const auto& e : fs::directory_iterator(fs::path(OSTREL_SOURCE_DIR) / folderName))
            if (e.path().extension() == ".kxm")
                models.push_back(e.path());
    // A directory is listed in no particular order; sorting makes the runs repeatable.
    std::sort(models.begin(), models.end());
    // With no models found the loop below would check nothing and the test would pass.
    ASSERT_FALSE(models.empty());
    for (const fs::path& source : models) {
        SCOPED_TRACE(source.filename().string());
        const fs::path model = folder.path() / source.filename();
        // Both source folders are copied into one, so a file name that occurs in each would
        // otherwise make the copy fail.
        fs::copy_file(source, model, fs::copy_options::overwrite_existing);
        auto d = std::make_unique<CMainDoc>();
        ASSERT_TRUE(d->OnOpenDocument(model.string()));
        d->RunStaticAnalysis(false);
        if (d->m_nModes > 0)
            d->RunFrequencyAnalysis({});
        host.messages.clear();
        for (int form : {1, 0}) {
            SCOPED_TRACE(form ? "html" : "plain");
            d->m_Report.SelectAll();
            d->m_Report.bHtml = form;
            for (kyLoadCase& c : d->m_LoadCases)
                c.inReport = 1;
            for (kyLoadComb& c : d->m_LoadCombs)
                c.inReport = 1;
            ASSERT_TRUE(d->RunReport(true));
            const fs::path report = fs::path(model).replace_extension(".htm");
            std::ifstream written(report);
            const std::string html((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
            EXPECT_NE(html.find("<title> Ostrel " + OstrelVersionText() + " report</title>"), std::string::npos);
            const fs::path said = folder.path() / "tidy.txt";
            // With -e tidy reports without printing the page and with -q it leaves out its
            // summary; its findings go to the error stream, hence 2>&1. It exits with 0 for a
            // clean page, 1 for warnings and 2 for errors, so 1 is let through here and each
            // warning is then held against the harmless list.
            const int status =
                std::system(("tidy -e -q '" + report.string() + "' > '" + said.string() + "' 2>&1").c_str());
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << status;
            std::ifstream in(said);
            for (std::string line; std::getline(in, line);) {
                bool known = false;
                for (const char* h : harmless)
                    known = known || line.find(h) != std::string::npos;
                EXPECT_TRUE(known) << line;
            }
        }
    }
}
