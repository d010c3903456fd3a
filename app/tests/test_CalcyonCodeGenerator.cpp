// The C# source of the solver library's program: whole files byte for byte for three small models, the refusals
// that leave no file, the names that the file declares and the texts of the model that it quotes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/codegen/CCalcyonCodeGenerator.h"
#include "app/shell/CMainDoc.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF pairs as they are, which the byte for byte comparisons need. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The source folder is fixed when the tests are built, so the directory they run in does not
// matter.
std::string Golden(const char* name)
{
    return ReadBytes(fs::path(OSTREL_SOURCE_DIR) / "app" / "tests" / "codegen" / name);
}

kyLoadComb comb(const char* label, std::vector<kyLoadCombItem> items)
{
    kyLoadComb c;
    c.label = label;
    c.items = std::move(items);
    return c;
}

// A combination finds its load case by label and not by number, so the label given here must be
// that of a case made by loadcase().
kyLoadCombItem item(const char* label, double factor)
{
    kyLoadCombItem i;
    i.caseLabel = label;
    i.factor = factor;
    return i;
}

kyLoadCase loadcase(int n, const char* label, const char* type)
{
    kyLoadCase c(n);
    c.label = label;
    c.type = type;
    return c;
}

// A two-member frame in kN and m: a fixed column foot, a pinned beam end, a released joint, a nodal and a line
// load in the dead case, live load on a point, and self weight.
void MetricFrame(CMainDoc& d)
{
    // One of the four unit systems that the generator accepts. The refusal test changes a single
    // unit of this model to leave them.
    d.m_Unit.SetMetric();
    kyMat steel(1);
    steel.label = "S355";
    steel.E = 210000000;
    steel.Poisson = 0.3;
    steel.Density = 77;
    steel.Alpha = 1.2e-05;
    d.m_Materials = {steel};
    kySect ipe(1);
    ipe.label = "IPE300";
    ipe.A = 0.00538;
    ipe.Ay = 0.00257;
    ipe.Az = 0.00257;
    ipe.Iz = 8.356e-05;
    ipe.Iy = 6.04e-06;
    ipe.J = 2.01e-07;
    d.m_Sections = {ipe};
    // Lists that the model does not use are emptied, so the expected text does not depend on what
    // a new document contains.
    d.m_Thicknesses.clear();
    d.m_Nodes = {node(1, 0, 0, 0), node(2, 0, 3.5, 0), node(3, 6, 3.5, 0)};
    kyBm column = member(1, 1, 2), beam = member(2, 2, 3);
    beam.angle = 1.570796327;
    beam.nonlinear = 2;
    beam.selfWeightExcluded = 1;
    d.m_Members = {column, beam};
    d.m_Shell4s.clear();
    d.m_Bricks.clear();
    d.m_Supports = {support(1, "111111"), support(3, "111000", 1, -0.005)};
    d.m_Releases = {release(2, "000000", "000001")};
    d.m_LoadCases = {loadcase(1, "Dead", "DEAD"), loadcase(2, "Live", "LIVE")};
    kyLoadComb uls = comb("1.35D+1.5L", {item("Dead", 1.35), item("Live", 1.5)});
    uls.pDelta = 1;
    d.m_LoadCombs = {comb("D", {item("Dead", 1)}), uls};
    kyCaseLoad dead, live;
    dead.ndLoads = {nodal(2, 0, 12.5)};
    // Starts as a uniform load of -8 and is turned into a varying one: it reaches -10 at distance
    // 6, the full length of the beam from node 2 to node 3.
    kyLnLoad w = uniform(2, -8);
    w.distance2 = 6;
    w.value2 = -10;
    w.distance_type = 1;
    dead.lnLoads = {w};
    kyPtLoad p(2);
    p.coordinate_type = 1;
    p.direction = 1;
    p.value = -30;
    p.distance = 0.5;
    live.ptLoads = {p};
    // One entry per load case, in the order of m_LoadCases: the dead loads first, then the live
    // ones.
    d.m_CaseLoads = {dead, live};
    d.m_nSelfWeightCase = 1;
    d.m_nGravityAxis = 1;
    d.m_dSelfWeightFactor = -1;
}

// One shell and one brick sharing a face, in N and m: supports under the brick, a surface spring on the shell,
// a pressure on the shell and warming of the brick.
void ShellsAndBricks(CMainDoc& d)
{
    d.m_Unit.SetConsistentMetric();
    d.m_nModelType = 0;
    kyMat concrete(1);
    concrete.label = "C30/37";
    concrete.E = 33000000000.0;
    concrete.Poisson = 0.2;
    concrete.Density = 25000;
    concrete.Alpha = 1e-05;
    d.m_Materials = {concrete};
    d.m_Sections.clear();
    kyThick slab(1);
    slab.label = "Slab 200";
    slab.fThick = 0.2;
    kyThick raft(2);
    raft.label = "Raft 250";
    raft.fThick = 0.25;
    d.m_Thicknesses = {slab, raft};
    // Nodes 1 to 8 are the corners of a unit cube. Nodes 9 and 10 carry its top plane on to x = 2,
    // so the shell 6-9-10-7 meets the brick along the edge 6-7.
    d.m_Nodes = {node(1, 0, 0, 0), node(2, 1, 0, 0), node(3, 1, 1, 0), node(4, 0, 1, 0), node(5, 0, 0, 1),
                 node(6, 1, 0, 1), node(7, 1, 1, 1), node(8, 0, 1, 1), node(9, 2, 0, 1), node(10, 2, 1, 1)};
    d.m_Members.clear();
    kyShell4 s = shell4(1, 6, 9, 10, 7);
    s.mat = 1;
    // Picks the second thickness, 0.25, so that an element wrongly given the first one would show
    // in the golden file.
    s.thickness = 2;
    d.m_Shell4s = {s};
    kyBrick b = brick(1, {1, 2, 3, 4, 5, 6, 7, 8});
    b.inactive = 0;
    d.m_Bricks = {b};
    d.m_Supports = {support(1, "111000"), support(2, "111000"), support(3, "111000"), support(4, "111000")};
    kySpring ground(1);
    // The third flag and K[2] belong to the same direction, as K counts from 0.
    ground.dofFlags = "001000";
    ground.K[2] = 5000000;
    d.m_Shell4Springs = {ground};
    d.m_LoadCases = {loadcase(1, "Dead", "DEAD")};
    d.m_LoadCombs = {comb("D", {item("Dead", 1)})};
    kyCaseLoad dead;
    kyShellLoad q(1);
    q.coordinate_type = 1;
    q.direction = 2;
    q.value = -5000;
    dead.shell4Loads = {q};
    kyThermalLoad t(1);
    t.temperature = 20;
    dead.brickThermalLoads = {t};
    d.m_CaseLoads = {dead};
    d.m_dSelfWeightFactor = 0;
    d.m_bZVertical = 1;
}

// A cantilever column in kip and ft with a lumped mass at its top, shaken by the spectrum of the X direction,
// with 30 % of the Z spectrum.
void SpectrumColumn(CMainDoc& d)
{
    d.m_Unit.SetEnglish();
    kyMat steel(1);
    steel.label = "A992";
    steel.E = 29000;
    steel.Poisson = 0.3;
    steel.Density = 490;
    steel.Alpha = 6.5e-06;
    d.m_Materials = {steel};
    kySect w(1);
    w.label = "W14X90";
    w.A = 26.5;
    w.Ay = 6.2;
    w.Az = 15.3;
    w.Iz = 999;
    w.Iy = 362;
    w.J = 4.06;
    d.m_Sections = {w};
    d.m_Thicknesses.clear();
    d.m_Nodes = {node(1, 0, 0, 0), node(2, 0, 12, 0)};
    d.m_Members = {member(1, 1, 2)};
    d.m_Shell4s.clear();
    d.m_Bricks.clear();
    d.m_Supports = {support(1, "111111")};
    d.m_LoadCases = {loadcase(1, "Dead", "DEAD")};
    d.m_LoadCombs = {comb("D", {item("Dead", 1)})};
    // The load case has no loads but still gets its entry, which keeps this list as long as
    // m_LoadCases.
    d.m_CaseLoads = {kyCaseLoad()};
    // The mass is given in directions 0 and 2, the two with a factor above zero in
    // m_dDirectionFactor.
    d.m_Masses = {nodal(2, 0, 0.5), nodal(2, 2, 0.5)};
    d.m_dSelfWeightFactor = 0;
    d.m_nModes = 2;
    d.m_Spectra[0].label = "ASCE 7 Site D";
    d.m_Spectra[0].generated = 1;
    // The three spectra differ in length: three points here, none for the second, whose direction
    // factor is 0, and one for the third.
    d.m_Spectra[0].points = {{0, 0.4}, {0.2, 1}, {2, 0.3}};
    d.m_Spectra[1].label = "";
    d.m_Spectra[1].points.clear();
    d.m_Spectra[2].label = "Vertical";
    d.m_Spectra[2].points = {{0, 0.2}};
    d.m_dDirectionFactor = {1.0, 0.0, 0.3};
    d.m_nModalCombination = 1;
}

class CalcyonCodeGenerator : public testing::Test {
protected:
    // Points the host's user data into the test's own folder, away from the real user's.
    void SetUp() override { m_Host.userData = m_Folder.path() / "user"; }

    // Goes through the generator's Generate(), which writes the .cs file and leaves a message with
    // the host. The document's path must be set before, because the output path is built from it.
    // Text() writes to a stream instead and needs no file.
    std::string Generate(CMainDoc& doc, int flags[4], const std::string& ns = "kvsCalcyonTestCSharp",
                         const std::string& cls = "Frame")
    {
        CCalcyonCodeGenerator gen(&doc, flags[0], flags[1], flags[2], flags[3], ns, cls);
        gen.Generate();
        return gen.OutputPath();
    }

    // The file of one run of a model built by fill; "" when none was written.
    std::string Text(void (*fill)(CMainDoc&), std::vector<int> flags, const std::string& cls = "Frame")
    {
        // The flags stand for static, frequency, response spectrum and report, in this order, and
        // the vector must hold all four. The model is filled through a plain function pointer, so
        // a lambda passed as fill may not capture anything.
        CMainDoc doc;
        fill(doc);
        CCalcyonCodeGenerator gen(&doc, flags[0], flags[1], flags[2], flags[3], "kvsCalcyonTestCSharp", cls);
        std::ostringstream os;
        gen.Write(os);
        return os.str();
    }

    // The members are made in this order and destroyed in reverse: the scope ends while the host
    // it refers to still exists, and the folder goes last.
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
};

TEST_F(CalcyonCodeGenerator, WritesTheWholeFileForEachKindOfModel)
{
    struct Case {
        const char* name;
        void (*fill)(CMainDoc&);
        int flags[4]; // static, frequency, response spectrum, report
        const char* golden;
    };
    const Case cases[] = {
        {"metric frame, static and report", MetricFrame, {1, 0, 0, 1}, "metric-frame.cs"},
        {"consistent metric shells and bricks, static", ShellsAndBricks, {1, 0, 0, 0}, "shells-and-bricks.cs"},
        {"response spectrum only", SpectrumColumn, {0, 0, 1, 0}, "spectrum-only.cs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMainDoc doc;
        c.fill(doc);
        doc.m_strPath = (m_Folder.path() / "Frame").string();
        // The host lives through the whole test, so the message of the case before has to go for
        // the count of one to hold.
        m_Host.messages.clear();
        // Generate() takes a pointer to ints that are not const, so the flags of the const case
        // are copied.
        int flags[4] = {c.flags[0], c.flags[1], c.flags[2], c.flags[3]};
        const std::string path = Generate(doc, flags);
        EXPECT_EQ(path, doc.m_strPath + ".cs");
        // A change to the generated text, even in a blank or a line end, fails here until the
        // golden file is changed with it.
        EXPECT_EQ(ReadBytes(path), Golden(c.golden));
        // Stops the test if there is no message, since the next line reads the first one.
        ASSERT_EQ(m_Host.messages.size(), 1u);
        EXPECT_EQ(m_Host.messages[0].text, "Generated code is saved in " + path);
    }
}

TEST_F(CalcyonCodeGenerator, RefusesWithoutTouchingAnyFile)
{
    const std::string unitText =
        "The current model unit system is not standard (default) english, standard (default) metric, consistent "
        "english or consistent metric.  You must convert the unit system to one of these four unit systems before "
        "generating code.";
    struct Case {
        const char* name;
        bool customUnits;
        const char* ns;
        const char* cls;
        std::string message;
    };
    // Each case has one thing wrong and the rest valid, so the message shows which check refused
    // it. A namespace fails through a single part: a keyword, one with a brace, or an empty one,
    // which a doubled dot or a dot at the end leaves.
    const Case cases[] = {
        {"moment in kN-mm in a metric model", true, "kvsCalcyonTestCSharp", "Frame", unitText},
        {"class name of a file named a;b{c}.kxm", false, "kvsCalcyonTestCSharp", "a;b{c}", "Invalid class name"},
        {"class name starting with a digit", false, "kvsCalcyonTestCSharp", "3bay", "Invalid class name"},
        {"class name with a quote", false, "kvsCalcyonTestCSharp", "A\"", "Invalid class name"},
        {"empty class name", false, "kvsCalcyonTestCSharp", "", "Invalid class name"},
        {"class named by a keyword", false, "kvsCalcyonTestCSharp", "new", "Invalid class name"},
        {"namespace with a keyword part", false, "Company.namespace", "Frame", "Invalid namespace name"},
        {"namespace with a brace", false, "Tests{ }", "Frame", "Invalid namespace name"},
        {"namespace with an empty part", false, "Tests..Frames", "Frame", "Invalid namespace name"},
        {"namespace ending in a dot", false, "Tests.", "Frame", "Invalid namespace name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMainDoc doc;
        MetricFrame(doc);
        // Moves the moment to another unit while the rest stays metric, which puts the model in
        // none of the four accepted systems.
        if (c.customUnits)
            doc.m_Unit.unitIndex[UC_MOMENT] += 1;
        doc.m_strPath = (m_Folder.path() / "refused").string();
        const fs::path cs = doc.m_strPath + ".cs";
        // The cases share one path, so a file from before must be gone if its absence is to show
        // that this run wrote nothing.
        fs::remove(cs);
        m_Host.messages.clear();
        CCalcyonCodeGenerator gen(&doc, 1, 1, 1, 1, c.ns, c.cls);
        gen.Generate();
        EXPECT_FALSE(fs::exists(cs));
        ASSERT_EQ(m_Host.messages.size(), 1u);
        EXPECT_EQ(m_Host.messages[0].text, c.message);
    }
    // Dotted namespaces are names C# takes.
    CMainDoc doc;
    MetricFrame(doc);
    doc.m_strPath = (m_Folder.path() / "dotted").string();
    // With all four flags 0 the file is still written: they add analysis, listing and report parts
    // to a model that is written without them.
    CCalcyonCodeGenerator gen(&doc, 0, 0, 0, 0, "Company.Structures_2", "_Frame1");
    gen.Generate();
    EXPECT_TRUE(fs::exists(doc.m_strPath + ".cs"));
}

TEST(CSharpIdentifier, RefusesReservedKeywordsButNotNamesLikeThem)
{
    struct Case {
        const char* name;
        bool identifier;
    };
    // Case matters, so New passes where new does not, and a keyword that is just part of a longer
    // name, as in class1, does no harm. C# itself allows @class, but these functions refuse it.
    const Case cases[] = {
        {"new", false}, {"class", false}, {"int", false}, {"abstract", false}, {"while", false},
        {"New", true},  {"class1", true}, {"_int", true}, {"@class", false},   {"Int32", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCSharpIdentifier(c.name), c.identifier);
        // A dotted name is valid only if every part is, so the answer must be the same with the
        // tested name last and first.
        EXPECT_EQ(IsDottedCSharpIdentifier(std::string("Company.") + c.name), c.identifier);
        EXPECT_EQ(IsDottedCSharpIdentifier(std::string(c.name) + ".Frames"), c.identifier);
    }
}

TEST_F(CalcyonCodeGenerator, AFailedWriteIsSaidAndLeavesThePreviousFile)
{
    CMainDoc doc;
    MetricFrame(doc);
    doc.m_strPath = (m_Folder.path() / "Frame").string();
    const std::string cs = doc.m_strPath + ".cs", before = "// the code generated last week\r\n";
    // The temporary stream closes at the end of this statement, so the old text is in the file
    // before the process forks.
    std::ofstream(cs, std::ios::binary) << before;
    // A full disk, made by a file size limit in a child process.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child works on copies of the document and the host. Its message does not reach the
    // parent, so the verdict goes back as the exit code.
    if (child == 0) {
        // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error that the generator can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes are more than the old file has and less than the new code needs, so the write
        // begins and then fails. The limit stays in force for the process, which is why a child
        // takes it on.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        CCalcyonCodeGenerator gen(&doc, 1, 0, 0, 1, "kvsCalcyonTestCSharp", "Frame");
        gen.Generate();
        const bool said = m_Host.messages.size() == 1 &&
                          m_Host.messages[0].text == "Error writing file " + cs + ".  The file is left as it was.";
        // _exit skips destructors and the test framework's own ending, so the child neither cleans
        // up the fixture nor reports results in the parent's place. A missing message is told
        // before a changed file: 1 wins over 2.
        _exit(!said ? 1 : ReadBytes(cs) != before ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this must hold before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not said, 2: the old file was touched";
    // Nothing left beside it either.
    for (const auto& entry : fs::directory_iterator(m_Folder.path()))
        EXPECT_EQ(entry.path().string().rfind(cs + ".", 0), std::string::npos) << entry.path();

    // A folder that is not there: nothing can be opened.
    doc.m_strPath = (m_Folder.path() / "missing" / "Frame").string();
    CCalcyonCodeGenerator gen(&doc, 1, 0, 0, 0, "kvsCalcyonTestCSharp", "Frame");
    gen.Generate();
    // One message in all, because the child's was recorded in the child's copy of the host.
    // Failing to open has its own text, without the remark that the file is left as it was.
    ASSERT_EQ(m_Host.messages.size(), 1u);
    EXPECT_EQ(m_Host.messages[0].text, "Error opening file " + doc.m_strPath + ".cs.");
}

TEST_F(CalcyonCodeGenerator, DiaphragmsAreCountedButKeepTheirNumbers)
{
    auto fill = [](CMainDoc& d) {
        MetricFrame(d);
        kyDiaphragm a(4), b(9), c(12);
        a.type = 3;
        a.node1 = 2;
        b.type = 0;
        b.node1 = 1, b.node2 = 2, b.node3 = 3, b.node4 = 1;
        c.type = 7;
        d.m_Diaphragms = {a, b, c};
        d.m_dDiaphragmFactor = 1e+20;
        d.m_bRigidDiaphragms = 0;
    };
    const std::string text = Text(fill, {0, 0, 0, 0});
    // The numbers 4, 9 and 12 have gaps so that count and id can be told apart: the second
    // diaphragm is the variable diaphragm2 with setId(9). Type 7 has no name in the enum and comes
    // out as Unknown, nodes that were not set as -1, and the 0 in m_bRigidDiaphragms as false. The
    // spelling diaphgramStiffnessFactor belongs to the generated text and has to be matched as it
    // is.
    const std::string expected =
        "\t\t\t// define rigid diaphragms\r\n"
        "\t\t\tdouble diaphgramStiffnessFactor = 1e+20;\r\n"
        "\t\t\tsolver.setDiaphragmOptions(diaphgramStiffnessFactor, false);\r\n"
        "\r\n"
        "\t\t\tList<kvsDiaphragmCli> listDiaphragm = new List<kvsDiaphragmCli>();\r\n"
        "\t\t\tkvsDiaphragmCli diaphragm1 = new kvsDiaphragmCli();\r\n"
        "\t\t\tdiaphragm1.setId(4);\r\n"
        "\t\t\tdiaphragm1.setProperties((int)kvsDiaphragmTypeEnum.kDiaphragm_XY, 2, -1, -1, "
        "-1);\r\n"
        "\t\t\tlistDiaphragm.Add(diaphragm1);\r\n"
        "\t\t\tkvsDiaphragmCli diaphragm2 = new kvsDiaphragmCli();\r\n"
        "\t\t\tdiaphragm2.setId(9);\r\n"
        "\t\t\tdiaphragm2.setProperties((int)kvsDiaphragmTypeEnum.kDiaphragm_Generic, 1, 2, "
        "3, 1);\r\n"
        "\t\t\tlistDiaphragm.Add(diaphragm2);\r\n"
        "\t\t\tkvsDiaphragmCli diaphragm3 = new kvsDiaphragmCli();\r\n"
        "\t\t\tdiaphragm3.setId(12);\r\n"
        "\t\t\tdiaphragm3.setProperties((int)kvsDiaphragmTypeEnum.Unknown, -1, -1, -1, -1);\r\n"
        "\t\t\tlistDiaphragm.Add(diaphragm3);\r\n"
        "\t\t\tsolver.setDiaphragms(listDiaphragm);\r\n"
        "\r\n"
        "\t\t\t// define load cases\r\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// Every local the method declares at its own level, by name: a name declared twice does not compile.
std::map<std::string, int> Declarations(const std::string& text)
{
    std::map<std::string, int> names;
    // Takes three tabs, a type without blanks, a name and an equals sign. On a line indented
    // deeper a fourth tab stands where the type should begin, so locals of inner blocks are left
    // out. The line that creates the first diaphragm, for example, counts for diaphragm1.
    static const std::regex declaration(R"(^\t\t\t[A-Za-z_][A-Za-z0-9_<>\[\]]* ([A-Za-z_][A-Za-z0-9_]*) = )");
    std::istringstream in(text);
    // Splitting at LF leaves the CR at the end of the line, which does no harm since the pattern
    // stops at the equals sign.
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, declaration))
            ++names[m[1]];
    }
    return names;
}

TEST_F(CalcyonCodeGenerator, EveryNameIsDeclaredOnce)
{
    auto allSprings = [](CMainDoc& d) {
        MetricFrame(d);
        d.m_Shell4s = {shell4(1, 1, 2, 3, 1)};
        d.m_Thicknesses = {kyThick(1)};
        FillOneSpringOfEachKind(d); // nodal 3, line 1, surface 1: the same numbers in different kinds
        // Nodal, line and surface spring now share the number 1, so a name made from the number
        // alone would be declared three times.
        d.m_Shell4Springs[0].number = 1;
        d.m_NodalSprings[0].number = 1;
        d.m_Masses = {nodal(2, 0, 1.0)};
        kyDiaphragm dg(1);
        d.m_Diaphragms = {dg};
        d.m_MultiDofConstraints = {kyMultiDofConstraint(1)};
        // Two cases with loads of every kind: the counters run on across the cases.
        kyCaseLoad every;
        every.ndLoads = {nodal(2, 1, 1)};
        every.ptLoads = {kyPtLoad(1)};
        every.lnLoads = {uniform(1, 1)};
        every.memberThermalLoads = {kyThermalLoad(1)};
        every.shell4ThermalLoads = {kyThermalLoad(1)};
        every.brickThermalLoads = {kyThermalLoad(1)};
        every.shell4Loads = {kyShellLoad(1)};
        every.areaLoads = {kyAreaload(1)};
        // The same record serves both cases, so each kind of load occurs twice. Counting from 1
        // again in the second case would declare nodalLoad1 and the others a second time.
        d.m_CaseLoads = {every, every};
    };
    struct Case {
        const char* name;
        void (*fill)(CMainDoc&);
    };
    const Case cases[] = {{"every record kind", allSprings},
                          {"metric frame", MetricFrame},
                          {"shells and bricks", ShellsAndBricks},
                          {"spectrum column", SpectrumColumn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Text(c.fill, {1, 1, 1, 1});
        const auto names = Declarations(text);
        // Without this a pattern that matches nothing would pass, as the loop below would have no
        // name to check.
        EXPECT_GT(names.size(), 20u);
        for (const auto& [name, count] : names)
            EXPECT_EQ(count, 1) << name;
    }
    // With several spring kinds each block names its list and objects after its kind.
    const std::string text = Text(allSprings, {0, 0, 0, 0});
    for (const char* line : {"solver.setNodalSprings(listNodalSpring);",
                             "kvsSpringCli nodalSpring1 = ", "solver.setLineSprings(listLineSpring);",
                             "kvsSpringCli lineSpring1 = ", "solver.setSurfaceSprings(listSurfaceSpring);",
                             "kvsSpringCli surfaceSpring1 = ", "nodalLoad2 = ", "areaLoad2 = ", "brickThermalLoad2 = "})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // A single kind keeps the block's own names.
    auto oneKind = [](CMainDoc& d) {
        MetricFrame(d);
        // The variable is spring2 after the spring's number, although it is the only one.
        // Diaphragm variables, by contrast, are counted from 1.
        kySpring s(2);
        d.m_LineSprings = {s};
    };
    const std::string single = Text(oneKind, {0, 0, 0, 0});
    EXPECT_NE(single.find("\t\t\tList<kvsSpringCli> listSpring = new List<kvsSpringCli>();\r\n"
                          "\t\t\tkvsSpringCli spring2 = new kvsSpringCli();\r\n"
                          "\t\t\tspring2.setId(2);\r\n"
                          "\t\t\tspring2.setDOFs(\"000000\", 0, 0, 0, 0, 0, 0);\r\n"
                          "\t\t\tlistSpring.Add(spring2);\r\n"
                          "\t\t\tsolver.setLineSprings(listSpring);\r\n"),
              std::string::npos);
}

TEST(CSharpStringLiteral, NoTextEndsTheLiteral)
{
    struct Case {
        const char* name;
        std::string text, literal;
    };
    const Case cases[] = {
        {"plain", "S355", "\"S355\""},
        {"quote", "12\" slab", "\"12\\\" slab\""},
        {"closing a call", "x\"); System.IO.File.Delete(\"a", "\"x\\\"); System.IO.File.Delete(\\\"a\""},
        {"backslash before the quote", "a\\", "\"a\\\\\""},
        {"line ends", "a\r\nb", "\"a\\r\\nb\""},
        {"tab and other controls", std::string("a\tb\x01", 4) + std::string(1, '\0') + "c", "\"a\\tb\\u0001\\u0000c\""},
        {"delete", "a\x7f", "\"a\\u007F\""},
        {"accented, two bytes", "p\xc3\xb3rtico", "\"p\\u00F3rtico\""},
        {"C#'s own line separator", "a\xe2\x80\xa8", "\"a\\u2028\""},
        {"beyond the basic plane", "\xf0\x9f\x8f\x97", "\"\\U0001F3D7\""},
        {"a lone continuation byte", "a\x80", "\"a?\""},
        {"a cut sequence at the end", "a\xe2\x80", "\"a??\""},
        {"an over-long form", "\xc0\xaf", "\"??\""},
        {"an encoded surrogate", "\xed\xa0\x80", "\"???\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CSharpStringLiteral(c.text), c.literal);
    }
}

TEST_F(CalcyonCodeGenerator, QuotesEveryTextOfTheModel)
{
    auto hostile = [](CMainDoc& d) {
        MetricFrame(d);
        // Written raw, this would close the string and the call, add a statement and turn the rest
        // of the line into a comment.
        const std::string evil = "\"); Evil(); //";
        d.m_Materials[0].label = evil;
        d.m_Sections[0].label = evil;
        d.m_Thicknesses = {kyThick(1)};
        d.m_Thicknesses[0].label = evil;
        d.m_LoadCases[0].label = evil;
        d.m_LoadCases[0].type = evil;
        d.m_LoadCombs[0].label = evil;
        // The item names its load case by label, so it gets the same text as the case and the two
        // still match.
        d.m_LoadCombs[0].items[0].caseLabel = evil;
        d.m_Supports[0].dofFlags = evil;
        d.m_Releases[0].end1_Flag = evil;
        d.m_Releases[0].end2_Flag = evil;
        kySpring s(1);
        s.dofFlags = evil;
        d.m_NodalSprings = {s};
        for (kySpectrum& sp : d.m_Spectra)
            sp.label = evil;
    };
    const std::string text = Text(hostile, {1, 1, 1, 1});
    // Each of the 14 texts comes out as one escaped literal, and nowhere else.
    std::size_t anywhere = 0;
    for (std::size_t at = text.find("Evil()"); at != std::string::npos; at = text.find("Evil()", at + 1))
        ++anywhere;
    // Material, section, thickness, combination and combination item give five, the load case two,
    // the support one, the release two, the spring one and the spectra three: 14 in all. The flags
    // must all be on, or the spectra could be left out of the text.
    EXPECT_EQ(anywhere, 14u);
    std::size_t count = 0;
    for (std::size_t at = text.find("\"\\\"); Evil(); //\""); at != std::string::npos;
         at = text.find("\"\\\"); Evil(); //\"", at + 1))
        ++count;
    // Equal to the count above, which means that no occurrence stands outside an escaped literal.
    EXPECT_EQ(count, 14u);
}

TEST_F(CalcyonCodeGenerator, WritesTheModelsSpectrumDirectionFactors)
{
    struct Case {
        const char* name;
        std::array<double, 3> factors;
        const char* lines;
    };
    // The remark about the X direction belongs to the factors {1, 0, 0} alone. Whole factors are
    // written with a decimal, 1 as 1.0.
    const Case cases[] = {
        {"X only",
         {1, 0, 0},
         "fSpectrumDirectionalFactorXYZ.Add(1.0);// X direction only\r\n"
         "\t\t\tfSpectrumDirectionalFactorXYZ.Add(0.0);\r\n"
         "\t\t\tfSpectrumDirectionalFactorXYZ.Add(0.0);\r\n"},
        {"Y only",
         {0, 1, 0},
         "fSpectrumDirectionalFactorXYZ.Add(0.0);\r\n"
         "\t\t\tfSpectrumDirectionalFactorXYZ.Add(1.0);\r\n"
         "\t\t\tfSpectrumDirectionalFactorXYZ.Add(0.0);\r\n"},
        {"100/30 rule",
         {0.3, 1, 0.3},
         "fSpectrumDirectionalFactorXYZ.Add(0.3);\r\n"
         "\t\t\tfSpectrumDirectionalFactorXYZ.Add(1.0);\r\n"
         "\t\t\tfSpectrumDirectionalFactorXYZ.Add(0.3);\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Static, because Text takes a plain function pointer and the lambda can then use the
        // array without capturing it. The value is assigned separately, since a static is
        // initialised just once and later cases would otherwise reuse the first factors.
        static std::array<double, 3> factors;
        factors = c.factors;
        const std::string text = Text(
            [](CMainDoc& d) {
                SpectrumColumn(d);
                d.m_dDirectionFactor = factors;
            },
            {0, 0, 1, 0});
        // The declaration in front and the one behind are part of the search text, so exactly
        // these three Add lines can stand between them.
        EXPECT_NE(text.find("\t\t\tList<double> fSpectrumDirectionalFactorXYZ = new List<double>();\r\n\t\t\t" +
                            std::string(c.lines) + "\t\t\tbool bUseDominantModeForSignage"),
                  std::string::npos);
    }
}

} // namespace

namespace {

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(CalcyonCodeGenerator, TheFlagsChooseTheOptionsRunsAndListings)
{
    // Closes the method, the class and the namespace. Together with ends_with it shows that
    // nothing else follows the part in front of it.
    const std::string close = "\t\t}\r\n\r\n\t}\r\n}\r\n";
    const std::string saved = "\t\t\tsolver.saveDocument(sInputFileName);\r\n\r\n";
    const std::string report = "\t\t\t// run report\r\n\t\t\tbool bRunReport = solver.runReport();\r\n\t\t\tif "
                               "(!bRunReport)\r\n\t\t\t{\r\n\t\t\t\tConsole.WriteLine(\"Error running report... \" + "
                               "sInputFileName);\r\n\t\t\t\treturn;\r\n\t\t\t}\r\n\r\n";
    const std::string eigenEnd = "\t\t\tConsole.WriteLine();\r\n\r\n";
    {
        SCOPED_TRACE("none: the model and the save call, nothing run");
        const std::string text = Text(MetricFrame, {0, 0, 0, 0});
        // The save call runs straight into the closing braces, which leaves no room for a run or a
        // listing.
        EXPECT_TRUE(text.ends_with(saved + close));
        EXPECT_FALSE(Has(text, "// set analysis options"));
        EXPECT_TRUE(Has(text, "// define beams"));
    }
    {
        SCOPED_TRACE("report only: the report group alone");
        const std::string text = Text(MetricFrame, {0, 0, 0, 1});
        // The report follows directly on the save call, so it needs neither analysis options nor
        // an analysis run in front of it.
        EXPECT_TRUE(text.ends_with(saved + report + close));
        EXPECT_FALSE(Has(text, "// set analysis options"));
    }
    {
        SCOPED_TRACE("frequency only: its options and run, then the eigen listing last");
        const std::string text = Text(MetricFrame, {0, 1, 0, 0});
        EXPECT_TRUE(Has(text, "// set analysis options"));
        EXPECT_TRUE(Has(text, "// set frequency analysis options"));
        EXPECT_FALSE(Has(text, "// set response spectrum analysis options"));
        EXPECT_FALSE(Has(text, "listCombResult"));
        // Ending in the listing's loop shows that no report comes behind the eigenvalues; the
        // absent listCombResult above rules out results of load combinations.
        EXPECT_TRUE(text.ends_with("\t\t\t\tConsole.WriteLine(szLine);\r\n\t\t\t}\r\n" + eigenEnd + close));
    }
    {
        SCOPED_TRACE("static without members: no member end forces");
        // This model has a shell and a brick but no member, so the static listing must drop the
        // beam part and keep the shell part.
        const std::string text = Text(ShellsAndBricks, {1, 0, 0, 0});
        EXPECT_TRUE(Has(text, "// list shell internal forces"));
        EXPECT_FALSE(Has(text, "// list internal forces and moments at beam ends"));
    }
}

// The generated program runs on the machine it is built on: the model file's path is joined with that platform's
// separator, and the stress averaging is the model's own.
TEST_F(CalcyonCodeGenerator, ThePathAndTheStressAveragingAreTheModels)
{
    struct Case {
        int mode;
        const char* line;
    };
    // Mode 0 comes out as a constant of the enum, 1 and 2 as plain numbers with a remark, so the
    // three lines do not follow one pattern.
    const Case cases[] = {
        {0, "int nUseAverageStressMode = (int)kvsStressAveragingMethodEnum.kStressAveragingNone;\r\n"},
        {1, "int nUseAverageStressMode = 1; // Stress averaging for all adjacent elements\r\n"},
        {2, "int nUseAverageStressMode = 2; // Stress averaging based on local coordinate systems\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CMainDoc doc;
        MetricFrame(doc);
        doc.m_nStressAveraging = c.mode;
        CCalcyonCodeGenerator gen(&doc, 1, 0, 0, 0, "kvsCalcyonTestCSharp", "Frame");
        std::ostringstream os;
        gen.Write(os);
        const std::string text = os.str();
        EXPECT_NE(text.find(c.line), std::string::npos);
        EXPECT_NE(text.find("using System.IO;\r\n"), std::string::npos);
        // Path.Combine joins folder and file name when the generated program runs, so no separator
        // is fixed in the text. The test sets no document path; Frame is the name it gives the
        // class.
        EXPECT_NE(text.find("string sInputFileName = Path.Combine(sb.ToString(), \"Frame.kxm\");\r\n"),
                  std::string::npos);
        // Searches for two backslash characters, which is how C# source writes one inside a
        // string. The texts of this model contain none, so a hit would point to a path.
        EXPECT_EQ(text.find("\\\\"), std::string::npos); // no backslash of a Windows path
    }
}
