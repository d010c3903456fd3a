// The model report file: its frame (head, style, index, section order, the two forms) and the general and
// property tables, checked against files written out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "fem/model/CkyStruct.h"
#include "fem/report/CkyReport.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyUnit.h"

namespace {

const std::string kTable =
    "<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse: collapse\" "
    "bordercolor=\"#C0C0C0\" width=\"700\">\n";

const std::string kHead = R"(<html>
<head>
<title> Ostrel (Build 1800.0) report</title>
<meta http-equiv=Content-Type content="text/html; charset=utf-8">
)";

const std::string kBuiltInStyle = R"(<style type="text/css">
tr {font-size : 11}
tr {text-align : right}
p {font-size : 11}
h1 {font-size : 16}
h2 {font-size : 14}
li {font-size : 11}
pre {font-size : 11}
P.breakhere {page-break-before: always}
th {background-color : "#66FFFF"; text-align : right}
a { text-decoration: none}
a:link     {color:blue}
a:visited  {color:purple}
a:hover    {text-decoration: underline; color:black; background-color:yellow}
a:active   {color:darkblue}
</style>
</head>
<body>
)";

const std::string kTail = "</font>\n</body>\n</html>\n";

std::string blanks(int n)
{
    return std::string(n, ' ');
}

struct ReportFixture : testing::Test {
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scope{host};
    std::unique_ptr<CkyStruct> model = std::make_unique<CkyStruct>(kyNoFileInput);
    CkyReport report;

    ReportFixture()
    {
        model->m_strPath = (folder.path() / "frame").string();
        model->m_bInteractive = false;
        model->m_strModelName = "Frame A";
        model->m_strCompany = "Acme";
        model->m_strEngineers = "J. Doe";
        model->m_strNotes = "Two bays";
        kyLoadCase dead(1);
        dead.label = "Dead";
        dead.type = "DEAD";
        model->m_LoadCases = {dead};
        model->m_CaseLoads.resize(1);
        model->m_Unit.unitIndex[UC_DIMENSION] = 0; // in
        model->m_Unit.precision[UC_DIMENSION] = 2; // three decimals
        report.m_pStruct = model.get();
        for (auto f : kyReport::flagFields)
            report.m_Report.*f = 0;
    }

    std::string run()
    {
        EXPECT_TRUE(report.run_report());
        EXPECT_FALSE(report.m_File.is_open());
        std::ifstream in(model->m_strPath + ".htm", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(ReportFixture, HtmlFileHasHeadStyleIndexAndSectionsInOrder)
{
    report.m_Report.bLoadCases = 1; // set first: the order is the report's, not the selection's
    report.m_Report.bGeneralInfo = 1;
    const std::string expected =
        kHead + kBuiltInStyle + kTable + "<h1>INPUT Contents</h1>\n" +
        "<ul><li>General: [<a href=\"#general_info\">General Info</a>]\n" +
        "[<a href=\"#load_cases\">Load Cases</a>]\n" + "<li>Geometry: <li>Loads: </ul><p></p>\n" +
        "</table> \n<p class=\"breakhere\">\n" + "<h2> <a name=\"general_info\">General Info</a></h2>\n" + kTable +
        "<tr>\n<th width=\"20%\" align=\"center\">Item</th>\n"
        "<th width=\"80%\" align=\"center\">Value</th>\n</tr>\n"
        "<tr>\n<td>Model Name</td>\n<td>Frame A</td>\n</tr>\n"
        "<tr>\n<td bgcolor=\"#EAEAEA\">Company</td>\n<td bgcolor=\"#EAEAEA\">Acme</td>\n</tr>\n"
        "<tr>\n<td>Engineer</td>\n<td>J. Doe</td>\n</tr>\n"
        "<tr>\n<td bgcolor=\"#EAEAEA\">Notes</td>\n<td bgcolor=\"#EAEAEA\">Two bays</td>\n</tr>\n"
        "</table> \n"
        "<h2> <a name=\"load_cases\">Load Cases</a></h2>\n" +
        kTable +
        "<tr>\n<th width=\"12%\" align=\"center\">No.</th>\n"
        "<th width=\"43%\" align=\"center\">Label</th>\n"
        "<th width=\"43%\" align=\"center\">Type</th>\n</tr>\n"
        "<tr>\n<td>1</td>\n<td>Dead</td>\n<td>DEAD</td>\n</tr>\n"
        "</table> \n" +
        kTail;
    EXPECT_EQ(run(), expected);
}

TEST_F(ReportFixture, PlainFileHasPreBlocksAndPairedThicknesses)
{
    report.m_Report.bHtml = 0;
    report.m_Report.bGeneralInfo = 1;
    report.m_Report.bThicknesses = 1;
    kyThick slab(1), deck(2), wall(3);
    slab.label = "Slab", slab.fThick = 8.0;
    deck.label = "Deck", deck.fThick = 6.0;
    wall.label = "Wall", wall.fThick = 12.0;
    model->m_Thicknesses = {slab, deck, wall};
    const std::string expected =
        kHead + kBuiltInStyle + "<pre></pre>" + "<h2> <a name=\"general_info\">General Info</a></h2>\n" + "<pre>\n" +
        "Model Name:" + blanks(9) + " Frame A" + blanks(63) + "\n" + "Company:" + blanks(12) + " Acme" + blanks(66) +
        "\n" + "Engineer:" + blanks(11) + " J. Doe" + blanks(64) + "\n" + "Notes:" + blanks(14) + " Two bays" +
        blanks(62) + "\n" + "</pre>\n\n" + "<h2> <a name=\"thicknesses\">Shell Thicknesses</a></h2>\n" + "<pre>\n" +
        "Units: Thickness (t) [in]\n\n" +
        "Thickness        Label            t   Thickness        Label            t\n" +
        "--------- ------------ ------------   --------- ------------ ------------\n" +
        "        1         Slab        8.000           2         Deck        6.000\n" +
        "        3         Wall       12.000\n" + "\n\n</pre>\n\n" + kTail;
    EXPECT_EQ(run(), expected);
}

TEST_F(ReportFixture, StyleSheetBesideTheModelIsLinked)
{
    folder.write("report.css", "td {color: red}\n");
    const std::string file = run();
    const std::string expected = kHead +
                                 "<link rel=\"stylesheet\" type=\"text/css\" href=\"report.css\" />\n"
                                 "<style type=\"text/css\">\nP.breakhere {page-break-before: always}\n</style>\n"
                                 "</head>\n<body>\n";
    EXPECT_EQ(file.substr(0, expected.size()), expected);
}

TEST_F(ReportFixture, NothingSelectedGivesEmptyIndexGroupsAndNoSection)
{
    const std::string expected = kHead + kBuiltInStyle + kTable +
                                 "<h1>INPUT Contents</h1>\n<ul><li>General: <li>Geometry: <li>Loads: </ul><p></p>\n"
                                 "</table> \n<p class=\"breakhere\">\n" +
                                 kTail;
    EXPECT_EQ(run(), expected);
}

TEST_F(ReportFixture, TableWidthReachesEveryTable)
{
    for (auto f : kyReport::flagFields)
        report.m_Report.*f = 1;
    report.m_Report.nTableWidth = 300;
    const std::string file = run();
    std::size_t tables = 0, wide = 0;
    for (std::size_t p = file.find("<table"); p != std::string::npos; p = file.find("<table", p + 1), ++tables) {
        const std::string tag = file.substr(p, file.find('>', p) + 1 - p);
        wide += tag.ends_with(" width=\"300\">");
    }
    EXPECT_GE(tables, 9u); // the index and the eight general tables
    EXPECT_EQ(wide, tables);
    EXPECT_EQ(file.find("width=\"700\""), std::string::npos);
}

TEST_F(ReportFixture, LongNotesBreakIntoPiecesOfSeventy)
{
    report.m_Report.bHtml = 0;
    report.m_Report.bGeneralInfo = 1;
    // A line break inside is joined with a blank first.
    model->m_strNotes = std::string(69, 'a') + "\n" + std::string(70, 'b') + std::string(10, 'c');
    const std::string file = run();
    const std::string expected = "Notes:" + blanks(14) + " " + std::string(69, 'a') + " \n" + blanks(20) + " " +
                                 std::string(70, 'b') + "\n" + blanks(20) + " " + std::string(10, 'c') + blanks(60) +
                                 "\n</pre>";
    EXPECT_NE(file.find(expected), std::string::npos) << file;
}

TEST_F(ReportFixture, ModelTextsAreEscapedInBothForms)
{
    const std::string raw = "<b>x</b>&";
    const std::string escaped = "&lt;b&gt;x&lt;/b&gt;&amp;";
    model->m_strModelName = raw;
    model->m_LoadCases[0].label = raw;
    model->m_LoadCases[0].type = raw;
    kyMat m(1);
    m.label = raw;
    model->m_Materials = {m};
    kyLoadComb c(raw);
    c.items = {kyLoadCombItem(raw, 1.0)};
    model->m_LoadCombs = {c};
    for (int form : {1, 0}) {
        SCOPED_TRACE(form ? "html" : "plain");
        report.m_Report.bHtml = form;
        report.m_Report.bGeneralInfo = report.m_Report.bMaterials = report.m_Report.bLoadCases = 1;
        report.m_Report.bLoadCombinations = report.m_Report.bMiscellaneous = 1;
        const std::string file = run();
        EXPECT_EQ(file.find(raw), std::string::npos);
        std::size_t hits = 0;
        for (std::size_t p = file.find(escaped); p != std::string::npos; p = file.find(escaped, p + 1))
            ++hits;
        // name, material, case label and type, combination and its term, the self-weight case, the mass combination
        EXPECT_EQ(hits, 8u);
        // "3D Frame & Shell (6-DOF)" is a model type name: markup there is escaped too.
        EXPECT_NE(file.find("3D Frame &amp; Shell (6-DOF)"), std::string::npos);
    }
}

TEST_F(ReportFixture, MaterialValuesFollowTheDisplayFormats)
{
    kyMat steel(1);
    steel.label = "A992";
    steel.E = 29000.0, steel.Poisson = 0.3, steel.Density = 0.49, steel.Alpha = 6.5e-6;
    steel.fc = 0.0, steel.fy = 50.0, steel.fys = 65.0;
    model->m_Materials = {steel};
    model->m_Unit.precision[UC_MODULUS] = 7;        // exponent form, two digits
    model->m_Unit.precision[UC_WEIGHT_DENSITY] = 2; // three decimals
    model->m_Unit.precision[UC_TEMPERATURE] = 11;   // exponent form, six digits
    report.m_Report.bMaterials = 1;
    report.m_Report.bHtml = 0;
    std::string file = run();
    EXPECT_NE(file.find("       1         A992     2.90e+04        0.3      0.490 6.500000e-06     0.00e+00     "
                        "5.00e+01     6.50e+01\n"),
              std::string::npos)
        << file;
    report.m_Report.bHtml = 1; // fixed-point in cells, whatever the letter
    file = run();
    EXPECT_NE(file.find("<td>29000.00</td>\n<td>0.3</td>\n<td>0.490</td>\n<td>0.000006</td>"), std::string::npos)
        << file;
}

TEST_F(ReportFixture, FormatAndUnitIndicesOutOfRangeAreClamped)
{
    kySect s(1);
    s.Iz = 1234.5678;
    model->m_Sections = {s};
    model->m_Unit.precision[UC_DIMENSION] = 99;
    model->m_Unit.unitIndex[UC_DIMENSION] = 500;
    report.m_Report.bSections = 1;
    report.m_Report.bHtml = 0;
    std::string file = run();
    EXPECT_NE(file.find("Units: Iz, Iy, J [?^4]; A, Ay, Az [?^2]"), std::string::npos);
    EXPECT_NE(file.find("1.234568e+03"), std::string::npos) << file; // the last format, six digits
    model->m_Unit.precision[UC_DIMENSION] = -3;
    model->m_Unit.unitIndex[UC_DIMENSION] = -1;
    file = run();
    EXPECT_NE(file.find("      1234.6"), std::string::npos) << file; // the first format, one decimal
}

TEST_F(ReportFixture, CombinationTermsFillRowsNumberedByPosition)
{
    kyLoadComb a("A"), b("B"), c("C");
    a.items = {kyLoadCombItem("Dead", 1.2), kyLoadCombItem("Live", 1.6), kyLoadCombItem("Snow", 0.5)};
    c.pDelta = 1;
    c.items = {kyLoadCombItem("Dead", 1.0)};
    model->m_LoadCombs = {a, b, c};
    report.m_Report.bLoadCombinations = 1;
    std::string file = run();
    const std::string rows = "<tr>\n<td>1</td>\n<td>A</td>\n<td>No</td>\n<td>Dead</td>\n<td>1.2</td>\n</tr>\n"
                             "<tr>\n<td bgcolor=\"#EAEAEA\"></td>\n<td bgcolor=\"#EAEAEA\"></td>\n"
                             "<td bgcolor=\"#EAEAEA\"></td>\n<td bgcolor=\"#EAEAEA\">Live</td>\n"
                             "<td bgcolor=\"#EAEAEA\">1.6</td>\n</tr>\n"
                             "<tr>\n<td></td>\n<td></td>\n<td></td>\n<td>Snow</td>\n<td>0.5</td>\n</tr>\n"
                             "<tr>\n<td bgcolor=\"#EAEAEA\">3</td>\n<td bgcolor=\"#EAEAEA\">C</td>\n"
                             "<td bgcolor=\"#EAEAEA\">Yes</td>\n<td bgcolor=\"#EAEAEA\">Dead</td>\n"
                             "<td bgcolor=\"#EAEAEA\">1</td>\n</tr>\n</table> \n";
    EXPECT_NE(file.find(rows), std::string::npos) << file;
    report.m_Report.bHtml = 0;
    file = run();
    const std::string term = blanks(8) + " " + blanks(32) + " " + blanks(8) + " " + blanks(28) + "Live" + "     1.60\n";
    const std::string lines = "       1" + blanks(32) + "A" + "       No\n" + blanks(8) + " " + blanks(32) + " " +
                              blanks(8) + " " + blanks(28) + "Dead" + "     1.20\n" + term + blanks(8) + " " +
                              blanks(32) + " " + blanks(8) + " " + blanks(28) + "Snow" + "     0.50\n" + "       2" +
                              blanks(32) + "B" + "       No\n" + "       3" + blanks(32) + "C" + "      Yes\n";
    EXPECT_NE(file.find(lines), std::string::npos) << file;
}

TEST_F(ReportFixture, SettingIndicesOutOfTheirListsPrintInvalid)
{
    model->m_nSelfWeightCase = 1; // one load case only
    model->m_nFrequencyComb = 0;  // no combination
    report.m_Report.bMiscellaneous = 1;
    const std::string file = run();
    EXPECT_NE(file.find("<td bgcolor=\"#EAEAEA\">Self weight considered as load case</td>\n"
                        "<td bgcolor=\"#EAEAEA\">Invalid</td>"),
              std::string::npos);
    EXPECT_NE(file.find("<td>Load combination for mass</td>\n<td>Invalid</td>"), std::string::npos);
}

TEST_F(ReportFixture, AnUnopenableFileIsSaidAndNothingIsLeft)
{
    model->m_strPath = (folder.path() / "missing" / "frame").string();
    report.m_Report.bGeneralInfo = 1;
    EXPECT_FALSE(report.run_report());
    EXPECT_FALSE(report.m_File.is_open());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Error opening file " + model->m_strPath + ".htm");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(ReportFixture, AnEarlierReportIsReplacedWhole)
{
    folder.write("frame.htm", "old report");
    report.m_Report.bGeneralInfo = 1;
    const std::string file = run();
    EXPECT_EQ(file.substr(0, 6), "<html>");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "frame.htm.part"));
}

} // namespace

namespace {

kyNd nodeAt(int n, double x, double y, double z)
{
    kyNd nd(n);
    nd.x = x, nd.y = y, nd.z = z;
    return nd;
}

std::string rowsOf(const std::string& file, const std::string& anchor)
{
    const std::size_t from = file.find("<a name=\"" + anchor + "\">");
    return file.substr(from, file.find("</table>", from) - from);
}

TEST_F(ReportFixture, FiveNodesFillThreePairedRowsShadedAlternately)
{
    model->m_Unit.precision[UC_LENGTH] = 1; // two decimals
    for (int n = 1; n <= 5; ++n)
        model->m_Nodes.push_back(nodeAt(n, n * 10.0, 0.0, -n));
    report.m_Report.bNodes = 1;
    const std::string rows = rowsOf(run(), "nodes");
    const std::string shade = "<td bgcolor=\"#EAEAEA\">";
    const std::string expected = "<tr>\n<td>1</td>\n<td>10.00</td>\n<td>0.00</td>\n<td>-1.00</td>\n"
                                 "<td>2</td>\n<td>20.00</td>\n<td>0.00</td>\n<td>-2.00</td>\n</tr>\n<tr>\n" +
                                 shade + "3</td>\n" + shade + "30.00</td>\n" + shade + "0.00</td>\n" + shade +
                                 "-3.00</td>\n" + shade + "4</td>\n" + shade + "40.00</td>\n" + shade + "0.00</td>\n" +
                                 shade +
                                 "-4.00</td>\n</tr>\n<tr>\n<td>5</td>\n<td>50.00</td>\n<td>0.00</td>\n"
                                 "<td>-5.00</td>\n<td></td>\n<td></td>\n<td></td>\n<td></td>\n</tr>\n";
    EXPECT_TRUE(rows.ends_with(expected)) << rows;
    report.m_Report.bHtml = 0;
    const std::string file = run();
    EXPECT_NE(file.find("       5        50.00         0.00        -5.00\n\n\n</pre>"), std::string::npos) << file;
}

TEST_F(ReportFixture, MemberLengthAngleAndReleaseColumns)
{
    model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 3, 4, 0), nodeAt(3, 3, 4, 12)};
    kyBm a(1), b(2);
    a.node1 = 1, a.node2 = 2, a.angle = 3.141592654 / 2;
    b.node1 = 2, b.node2 = 3, b.nonlinear = 2, b.inactive = 1, b.selfWeightExcluded = 1;
    model->m_Members = {a, b};
    kyRels r(1);
    r.end1_Flag = "000001"; // start free about OZ
    r.end2_Flag = "000010"; // end free about OY
    model->m_Releases = {r};
    report.m_Report.bMembers = 1;
    const std::string rows = rowsOf(run(), "beams");
    EXPECT_NE(rows.find("<td>1</td>\n<td>1</td>\n<td>2</td>\n<td>1</td>\n<td>1</td>\n<td>90.000</td>\n"
                        "<td>1.000</td>\n<td>5.000</td>\n<td>100100</td>\n<td>0</td>\n<td>Active</td>\n"
                        "<td>Include</td>"),
              std::string::npos)
        << rows;
    EXPECT_NE(rows.find(">12.000</td>\n<td bgcolor=\"#EAEAEA\">000000</td>\n<td bgcolor=\"#EAEAEA\">2</td>\n"
                        "<td bgcolor=\"#EAEAEA\">Inactive</td>\n<td bgcolor=\"#EAEAEA\">Exclude</td>"),
              std::string::npos)
        << rows;
}

TEST_F(ReportFixture, ShellAreaIsTheTrueAreaInAnyOrientation)
{
    // A 2 by 3 rectangle tilted about X by 30 degrees and turned about Z by 40, and the same clockwise.
    const double t = 30.0 * 3.141592654 / 180, u = 40.0 * 3.141592654 / 180;
    auto place = [&](int n, double x, double y) {
        const double y1 = y * std::cos(t), z1 = y * std::sin(t);
        return nodeAt(n, x * std::cos(u) - y1 * std::sin(u), x * std::sin(u) + y1 * std::cos(u), z1 + 7.0);
    };
    model->m_Nodes = {place(1, 0, 0), place(2, 2, 0), place(3, 2, 3), place(4, 0, 3)};
    kyShell4 ccw(1), cw(2);
    ccw.node1 = 1, ccw.node2 = 2, ccw.node3 = 3, ccw.node4 = 4, ccw.angle = 0.3;
    cw.node1 = 1, cw.node2 = 4, cw.node3 = 3, cw.node4 = 2;
    model->m_Shell4s = {ccw, cw};
    model->m_Unit.precision[UC_LENGTH] = 3; // four decimals
    report.m_Report.bShells = 1;
    report.m_Report.bHtml = 0;
    const std::string file = run();
    EXPECT_NE(file.find("       1        1        2        3        4        1        1     17.189       1.00       "
                        "6.0000     Active      Include\n"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("       2        1        4        3        2        1        1      0.000       1.00       "
                        "6.0000"),
              std::string::npos)
        << file;
}

TEST_F(ReportFixture, SelectedOnlyWithNothingSelectedWritesHeadersOnly)
{
    model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 1, 0, 0), nodeAt(3, 1, 1, 0), nodeAt(4, 0, 1, 0)};
    kyBm m(1);
    m.node1 = 1, m.node2 = 2;
    model->m_Members = {m};
    kyShell4 s(1);
    s.node1 = 1, s.node2 = 2, s.node3 = 3, s.node4 = 4;
    model->m_Shell4s = {s};
    kySupt sp(1);
    model->m_Supports = {sp};
    report.m_Report.bSelectedOnly = 1;
    report.m_Report.bNodes = report.m_Report.bMembers = report.m_Report.bShells = report.m_Report.bSupports = 1;
    const std::string file = run();
    for (const char* anchor : {"nodes", "beams", "shell4s", "supports"}) {
        SCOPED_TRACE(anchor);
        const std::string rows = rowsOf(file, anchor);
        EXPECT_NE(rows.find("</th>\n</tr>\n"), std::string::npos);
        EXPECT_EQ(rows.find("<td"), std::string::npos) << rows;
    }
    // A selected node brings its support back.
    model->m_Nodes[0].status = 1;
    EXPECT_NE(rowsOf(run(), "supports").find("<td>1</td>\n<td>111111</td>"), std::string::npos);
}

TEST_F(ReportFixture, SupportAtAMissingNodeStopsTheReportAndLeavesNoFile)
{
    model->m_Nodes = {nodeAt(1, 0, 0, 0)};
    kySupt sp(9);
    model->m_Supports = {kySupt(1), sp};
    report.m_Report.bSupports = 1;
    report.m_Report.bSelectedOnly = 0;
    EXPECT_FALSE(report.run_report());
    EXPECT_EQ(report.LastError(), "error finding node 9");
    EXPECT_FALSE(report.m_File.is_open());
    EXPECT_FALSE(std::filesystem::exists(model->m_strPath + ".htm"));
    EXPECT_FALSE(std::filesystem::exists(model->m_strPath + ".htm.part"));
}

TEST_F(ReportFixture, ConstraintFactorsKeepFourSignificantDigits)
{
    model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 1, 0, 0)};
    kyMultiDofConstraint c(1);
    c.node1 = 1, c.dof1 = 0, c.factor1 = 1.0, c.node2 = 2, c.dof2 = 5, c.factor2 = 0.333333;
    model->m_MultiDofConstraints = {c};
    report.m_Report.bMultiDofConstraints = 1;
    report.m_Report.bHtml = 0;
    EXPECT_NE(run().find("         1            1            X            1            2           OZ       0.3333\n"),
              std::string::npos);
}

} // namespace

namespace {

TEST_F(ReportFixture, CoupledSpringFillsSevenLinesUnderItsNode)
{
    model->m_Nodes = {nodeAt(4, 0, 0, 0)};
    kyCoupledSpring c(4);
    for (int i = 0; i < 21; ++i)
        c.K[i] = i + 1;
    model->m_CoupledSprings = {c};
    model->m_Unit.precision[UC_NODAL_TRANSLATIONAL_SPRING] = 0; // one decimal
    model->m_Unit.precision[UC_FORCE] = 6;                      // exponent form, one digit
    const std::string kt = UnitNames[model->m_Unit.unitIndex[UC_NODAL_TRANSLATIONAL_SPRING]];
    const std::string kr = UnitNames[model->m_Unit.unitIndex[UC_NODAL_ROTATIONAL_SPRING]];
    const std::string kc = std::string(UnitNames[model->m_Unit.unitIndex[UC_FORCE]]) + "/" +
                           UnitNames[model->m_Unit.unitIndex[UC_ROTATIONAL_DISPLACEMENT]];
    report.m_Report.bNodalCoupledSprings = 1;
    report.m_Report.bHtml = 0;
    const std::string in = blanks(11);
    const std::string expected = "         4  Kx_Kx = 1.0;  Kx_Ky = 2.0;  Kx_Kz = 3.0; (" + kt + ");\n" + in +
                                 " Ky_Ky = 7.0;  Ky_Kz = 8.0;  Kz_Kz = 12.0 (" + kt + ");\n" + in +
                                 " Kx_Kox = 4.0e+00;  Kx_Koy = 5.0e+00;  Kx_Koz = 6.0e+00 (" + kc + ");\n" + in +
                                 " Ky_Kox = 9.0e+00;  Ky_Koy = 1.0e+01;  Ky_Koz = 1.1e+01 (" + kc + ");\n" + in +
                                 " Kz_Kox = 1.3e+01;  Kz_Koy = 1.4e+01;  Kz_Koz = 1.5e+01 (" + kc + ");\n" + in +
                                 " Kox_Kox = 1.6e+01;  Kox_Koy = 1.7e+01;  Kox_Koz = 1.8e+01; (" + kr + ");\n" + in +
                                 " Koy_Koy = 1.9e+01;  Koy_Koz = 2.0e+01;  Koz_Koz = 2.1e+01 (" + kr + ")\n";
    const std::string file = run();
    EXPECT_NE(file.find(expected), std::string::npos) << file;
}

TEST_F(ReportFixture, SpringReleaseAndDiaphragmRows)
{
    model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 1, 0, 0), nodeAt(3, 1, 1, 0)};
    kySpring ns(2);
    ns.K[0] = 1000.0;
    model->m_NodalSprings = {ns};
    kyBm m(1);
    m.node1 = 1, m.node2 = 2;
    model->m_Members = {m};
    kyRels r(1);
    r.end1_Flag = "000010", r.end2_Flag = "000010"; // free about OY at both ends
    model->m_Releases = {r};
    kyDiaphragm d(7);
    d.type = 3, d.node1 = 1, d.node2 = 2, d.node3 = 3, d.node4 = 3;
    model->m_Diaphragms = {d};
    model->m_Unit.precision[UC_NODAL_TRANSLATIONAL_SPRING] = 2;
    report.m_Report.bNodalSprings = report.m_Report.bMomentReleases = report.m_Report.bDiaphragms = 1;
    const std::string file = run();
    EXPECT_NE(rowsOf(file, "nodal_springs").find("<td>2</td>\n<td>000000</td>\n<td>1000.000</td>"), std::string::npos);
    EXPECT_NE(rowsOf(file, "moment_releases")
                  .find("<td>1</td>\n<td>0</td>\n<td>0</td>\n<td>1</td>\n<td>1</td>\n<td>0</td>\n<td>0</td>"),
              std::string::npos);
    EXPECT_NE(rowsOf(file, "diaphragms").find("<td>XY Plane</td>\n<td>1</td>\n<td>2</td>\n<td>3</td>\n<td>3</td>"),
              std::string::npos);
    EXPECT_EQ(rowsOf(file, "diaphragms").find(">7<"), std::string::npos);
}

} // namespace

namespace {

TEST_F(ReportFixture, NodalLoadsPairByCaseWithEachDirectionsFormat)
{
    model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 1, 0, 0)};
    model->m_Unit.precision[UC_FORCE] = 1;  // two decimals
    model->m_Unit.precision[UC_MOMENT] = 7; // exponent, two digits
    kyLoadCase live(2);
    live.label = "Live";
    model->m_LoadCases.push_back(live);
    model->m_CaseLoads.resize(2);
    model->m_LoadCases[0].inReport = 1;
    model->m_LoadCases[1].inReport = 0; // loaded, but not reported
    for (int i = 0; i < 5; ++i) {
        kyNdLoad l(i % 2 + 1);
        l.direction = i < 1 ? 2 : 3;
        l.value = -10.0 * (i + 1);
        model->m_CaseLoads[0].ndLoads.push_back(l);
    }
    model->m_CaseLoads[1].ndLoads = model->m_CaseLoads[0].ndLoads;
    report.m_Report.bNodalLoads = 1;
    report.m_Report.bHtml = 0;
    const std::string file = run();
    const std::string expected = "*************** LOAD CASE - [ Dead ]***************\n"
                                 "    Node Direction        Value       Node Direction        Value\n"
                                 "-------- --------- ------------   -------- --------- ------------\n"
                                 "       1         2       -10.00          2         3    -2.00e+01\n"
                                 "       1         3    -3.00e+01          2         3    -4.00e+01\n"
                                 "       1         3    -5.00e+01\n\n\n\n</pre>";
    EXPECT_NE(file.find(expected), std::string::npos) << file;
    EXPECT_EQ(file.find("Live"), std::string::npos);
    report.m_Report.bHtml = 1;
    const std::string html = run();
    EXPECT_NE(html.find("<td>1</td>\n<td>3</td>\n<td>-50.00</td>\n<td></td>\n<td></td>\n<td></td>\n</tr>"),
              std::string::npos)
        << html;
}

TEST_F(ReportFixture, PointLoadOnAMissingMemberStopsTheReport)
{
    model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 1, 0, 0)};
    kyBm m(1);
    m.node1 = 1, m.node2 = 2;
    model->m_Members = {m};
    kyPtLoad p(4);
    p.value = 5.0, p.distance = 50.0;
    model->m_CaseLoads[0].ptLoads = {p};
    model->m_LoadCases[0].inReport = 1;
    report.m_Report.bPointLoads = 1;
    EXPECT_FALSE(report.run_report());
    EXPECT_EQ(report.LastError(), "error finding member 4");
    EXPECT_FALSE(report.m_File.is_open());
    model->m_CaseLoads[0].ptLoads[0].number = 1;
    const std::string file = run();
    EXPECT_NE(file.find("<td>0</td>\n<td>5.000</td>\n<td>50</td>"), std::string::npos) << file;
}

TEST_F(ReportFixture, ThermalLoadsPrintWithTheLinearForceFormatInCells)
{
    model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 1, 0, 0)};
    kyBm m(1);
    m.node1 = 1, m.node2 = 2;
    model->m_Members = {m};
    kyThermalLoad t(1);
    t.temperature = 30.0;
    model->m_CaseLoads[0].memberThermalLoads = {t};
    model->m_LoadCases[0].inReport = 1;
    model->m_Unit.precision[UC_LINEAR_FORCE] = 0;
    report.m_Report.bThermalLoads = 1;
    EXPECT_NE(run().find("<td>1</td>\n<td>30.0</td>"), std::string::npos);
    report.m_Report.bHtml = 0;
    EXPECT_NE(run().find("       1                 30.000\n"), std::string::npos);
}

} // namespace
