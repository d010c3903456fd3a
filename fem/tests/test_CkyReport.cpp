// The model report file: its frame (head, style, index, section order, the two forms) and the general and
// property tables, checked against files written out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "fem/model/CkyStruct.h"
#include "fem/report/CkyReport.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyUnit.h"

namespace {

// The width is the last attribute of the tag. TableWidthReachesEveryTable depends on that order
// when it tests each tag's end, and the expected texts below are compared byte for byte, so a
// change of attribute order or spacing in the writer shows up here.
const std::string kTable =
    "<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse: collapse\" "
    "bordercolor=\"#C0C0C0\" width=\"700\">\n";

// The raw string starts right after the parenthesis, so the file must begin with the doctype and
// no empty line. The head element is left open, because either the built-in style or a linked
// style sheet has to follow before it is closed.
const std::string kHead =
    R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" "http://www.w3.org/TR/html4/loose.dtd">
<html>
<head>
<title> Ostrel report</title>
<meta http-equiv=Content-Type content="text/html; charset=utf-8">
)";

// Used when no report.css lies beside the model. It also closes the head and opens the body, so an
// expected file is kHead, then this block or its linked counterpart, then the content and kTail.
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

const std::string kTail = "</body>\n</html>\n";

// Builds the padding of the fixed-width plain tables, where a wrong column is hard to see in a
// literal. The count must not be negative.
std::string blanks(int n)
{
    // The parentheses choose the count-and-character constructor; braces would ask for a list of
    // characters instead.
    return std::string(n, ' ');
}

// Gives each test its own folder, recording host, one-case model and report. The member order
// matters: scope is initialised from host, so host has to stand above it and is destroyed after
// it, and the constructor body needs folder and model ready. Tests change the model or the flags
// and then call run() as often as they need.
struct ReportFixture : testing::Test {
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scope{host};
    std::unique_ptr<CkyStruct> model = std::make_unique<CkyStruct>(kyNoFileInput);
    CkyReport report;

    ReportFixture()
    {
        // The path carries no extension. run() appends ".htm", and the folder part is also where a
        // report.css is looked for.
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
        // Case loads are matched to load cases by position, so the two lists are kept at the same
        // length; a test that adds a case resizes this one too.
        model->m_CaseLoads.resize(1);
        model->m_Unit.unitIndex[UC_DIMENSION] = 0; // in
        // A precision is an index into a list of formats and not a number of digits. As the tests
        // use it, 0 to 3 give one to four decimals, 6 to 9 give exponent form with one to four
        // digits, and 11 gives exponent form with six.
        model->m_Unit.precision[UC_DIMENSION] = 2; // three decimals
        // The report holds a plain pointer while the fixture owns the model, so edits made to the
        // model between two runs are seen by the next run.
        report.m_pStruct = model.get();
        // Walks the pointers to the flag members and clears each one, so a test gets only the
        // sections it switches on. The choice of form, bHtml, is left at its default, which is
        // HTML: tests of the plain form set it to 0 themselves.
        for (auto f : kyReport::flagFields)
            report.m_Report.*f = 0;
    }

    // Writes the report and returns the file as text. It uses EXPECT because a gtest ASSERT cannot
    // be used in a function that returns a value; after a failed report the text is whatever file
    // is on disk, or empty, and the checks of the caller go on with that.
    std::string run()
    {
        EXPECT_TRUE(report.run_report());
        // The file must be closed before it is read back, otherwise buffered text could be missing
        // from what the test compares.
        EXPECT_FALSE(report.m_File.is_open());
        // Binary mode keeps the line ends as they are on disk, so the comparison also covers them.
        std::ifstream in(model->m_strPath + ".htm", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// Compares a whole file with two sections. The index lists the Geometry and Loads groups even
// though neither has an entry, and every second data row is shaded: Company and Notes are grey,
// Model Name and Engineer are not.
TEST_F(ReportFixture, HtmlFileHasHeadStyleIndexAndSectionsInOrder)
{
    report.m_Report.bLoadCases = 1; // set first: the order is the report's, not the selection's
    report.m_Report.bGeneralInfo = 1;
    const std::string expected =
        kHead + kBuiltInStyle + kTable + "<tr><td align=\"left\">\n<h1>INPUT Contents</h1>\n" +
        "<ul><li>General: [<a href=\"#general_info\">General Info</a>]\n" +
        "[<a href=\"#load_cases\">Load Cases</a>]\n" + "<li>Geometry: <li>Loads: </ul><p></p>\n" +
        "</td></tr>\n</table> \n<p class=\"breakhere\">\n" + "<h2> <a name=\"general_info\">General Info</a></h2>\n" +
        kTable +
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

// In the plain form an empty pre block stands where the HTML form has its index, while the head,
// style and section titles stay as they are. Three thicknesses share two lines, two records to a
// line, and the third is written alone without filler for the missing half.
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
    // The general table has a label column of 20 and a value column of 70 with a blank between
    // them. "Model Name:" has 11 characters and takes 9 blanks, and "Frame A" has 7 and takes 63,
    // which is how the other counts are found as well.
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

// A report.css in the model's folder replaces the built-in rules by a link. The page-break rule is
// still written into the file, because the page breaks between index and sections use that class
// whatever the user's sheet contains. Only the start of the file is compared.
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

// With every flag at zero the file is still complete: the index with its three empty groups, the
// page break, and the closing tags.
TEST_F(ReportFixture, NothingSelectedGivesEmptyIndexGroupsAndNoSection)
{
    const std::string expected = kHead + kBuiltInStyle + kTable +
                                 "<tr><td align=\"left\">\n<h1>INPUT Contents</h1>\n<ul><li>General: <li>Geometry: "
                                 "<li>Loads: </ul><p></p>\n</td></tr>\n</table> \n<p class=\"breakhere\">\n" +
                                 kTail;
    EXPECT_EQ(run(), expected);
}

// Switches on every section and compares two counts, all table tags and those ending in the chosen
// width. They differ as soon as one table is written with a width of its own.
TEST_F(ReportFixture, TableWidthReachesEveryTable)
{
    for (auto f : kyReport::flagFields)
        report.m_Report.*f = 1;
    report.m_Report.nTableWidth = 300;
    const std::string file = run();
    std::size_t tables = 0, wide = 0;
    // The comma expression counts each tag found while the search moves on, so tables counts the
    // tags whether or not they carry the new width.
    for (std::size_t p = file.find("<table"); p != std::string::npos; p = file.find("<table", p + 1), ++tables) {
        const std::string tag = file.substr(p, file.find('>', p) + 1 - p);
        wide += tag.ends_with(" width=\"300\">");
    }
    // Guards the comparison of the counts, which would also hold for a file without a table.
    EXPECT_GE(tables, 9u); // the index and the eight general tables
    EXPECT_EQ(wide, tables);
    EXPECT_EQ(file.find("width=\"700\""), std::string::npos);
}

// The line break turns into a blank, so the first 69 letters and that blank make exactly 70
// characters. The remaining 80 split into 70 and 10. Continuation lines leave the 20-wide label
// column empty, and the last piece is padded with 60 blanks to the full 70.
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

// Puts the same markup into every text the chosen sections print. The raw form must be gone from
// the file and the escaped form must appear a fixed number of times, so a field that is dropped is
// noticed as well as one that is printed unescaped.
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
    // A term refers to its load case by label, so it has to carry the same raw text as the case
    // above.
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

// Plain columns follow the display format in full, so E = 29000 reads 2.90e+04. HTML cells keep
// only the number of digits and print fixed-point: E becomes 29000.00, and 6.5e-6 with six digits
// becomes 0.000006. Poisson's ratio is 0.3 in both forms.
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

// Indices read from a model can lie outside the format and unit lists on either side. Precision 99
// acts as the last format and gives 1.234568e+03, while -3 acts as the first and gives 1234.6. A
// unit index past the end prints "?" in place of the name.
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

// The three combinations have three terms, none and one. Numbers follow the position in the list,
// so C is 3 although B has no term. In HTML the first term shares the row of its combination and B
// gets no row; in plain text each combination has a line of its own and its terms follow below it.
TEST_F(ReportFixture, CombinationTermsFillRowsNumberedByPosition)
{
    kyLoadComb a("A"), b("B"), c("C");
    a.items = {kyLoadCombItem("Dead", 1.2), kyLoadCombItem("Live", 1.6), kyLoadCombItem("Snow", 0.5)};
    c.pDelta = 1;
    c.items = {kyLoadCombItem("Dead", 1.0)};
    model->m_LoadCombs = {a, b, c};
    report.m_Report.bLoadCombinations = 1;
    std::string file = run();
    // B leaves no gap in the shading: the rows are A with Dead, Live, Snow, and C with Dead, so
    // the second and fourth are grey. Factors are printed in their shortest form here, 1.2 and 1,
    // and with two decimals in the plain form.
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
    // The columns are 8, 32, 8, 32 and 8 wide with one blank between them. A term line leaves the
    // first three empty, and 28 blanks before a four-letter label fill the fourth.
    const std::string term = blanks(8) + " " + blanks(32) + " " + blanks(8) + " " + blanks(28) + "Live" + "     1.60\n";
    const std::string lines = "       1" + blanks(32) + "A" + "       No\n" + blanks(8) + " " + blanks(32) + " " +
                              blanks(8) + " " + blanks(28) + "Dead" + "     1.20\n" + term + blanks(8) + " " +
                              blanks(32) + " " + blanks(8) + " " + blanks(28) + "Snow" + "     0.50\n" + "       2" +
                              blanks(32) + "B" + "       No\n" + "       3" + blanks(32) + "C" + "      Yes\n";
    EXPECT_NE(file.find(lines), std::string::npos) << file;
}

// Both settings are zero-based indices. With one load case, 1 is just past the end, and with no
// combination even 0 is out of range; each must print a word instead of reading beyond its list.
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

// The subfolder is not created by the test, so opening the file fails. The user is told once, with
// the name of the final report file, and the folder stays empty: the report must not create the
// missing path or leave a partial file.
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

// The report is written under a temporary ".part" name before it takes the final one. After
// success the old text must be replaced from the first byte, and the temporary file must be gone.
TEST_F(ReportFixture, AnEarlierReportIsReplacedWhole)
{
    folder.write("frame.htm", "old report");
    report.m_Report.bGeneralInfo = 1;
    const std::string file = run();
    EXPECT_EQ(file.substr(0, 9), "<!DOCTYPE");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "frame.htm.part"));
}

} // namespace

namespace {

// Leaves the node's status at its default, which the selection tests count as not selected. A test
// selects a node by setting its status to 1 afterwards.
kyNd nodeAt(int n, double x, double y, double z)
{
    kyNd nd(n);
    nd.x = x, nd.y = y, nd.z = z;
    return nd;
}

// Returns the part of an HTML report from a section's anchor up to its first closing table tag,
// without that tag, so a test can check how the rows end. It is meant for sections that exist:
// with a missing anchor substr throws and the test fails.
std::string rowsOf(const std::string& file, const std::string& anchor)
{
    const std::size_t from = file.find("<a name=\"" + anchor + "\">");
    return file.substr(from, file.find("</table>", from) - from);
}

// Nodes are written in reading order, two to a row: 1 and 2, 3 and 4, then 5 alone. The second row
// is grey across both halves. In HTML the empty half of the last row is filled with four empty
// cells so that the table stays rectangular; in plain text the line just ends.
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

// Lengths come from the node coordinates: (0,0,0) to (3,4,0) is 5, and (3,4,0) to (3,4,12) is 12.
// The angle is stored in radians and printed in degrees, so half of pi reads 90.000. Member 2 has
// no release record and shows 000000.
TEST_F(ReportFixture, MemberLengthAngleAndReleaseColumns)
{
    model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 3, 4, 0), nodeAt(3, 3, 4, 12)};
    kyBm a(1), b(2);
    a.node1 = 1, a.node2 = 2, a.angle = 3.141592654 / 2;
    b.node1 = 2, b.node2 = 3, b.nonlinear = 2, b.inactive = 1, b.selfWeightExcluded = 1;
    model->m_Members = {a, b};
    kyRels r(1);
    // The report regroups the two end flags by axis. The start's freedom about OZ lands in the
    // first place and the end's about OY in the fourth, which gives 100100.
    // SpringReleaseAndDiaphragmRows shows the third place as the start about OY.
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

// Turning and shifting leave the area at 2 x 3 = 6, while an area taken from the XY projection
// would give 6 cos 30 = 5.196. The second shell lists the same corners the other way round, where
// a signed formula would give -6.
TEST_F(ReportFixture, ShellAreaIsTheTrueAreaInAnyOrientation)
{
    // A 2 by 3 rectangle tilted about X by 30 degrees and turned about Z by 40, and the same clockwise.
    const double t = 30.0 * 3.141592654 / 180, u = 40.0 * 3.141592654 / 180;
    // Tilts the point about X first, then turns the result about Z, and lifts it by 7 so that the
    // plane does not pass through the origin.
    auto place = [&](int n, double x, double y) {
        const double y1 = y * std::cos(t), z1 = y * std::sin(t);
        return nodeAt(n, x * std::cos(u) - y1 * std::sin(u), x * std::sin(u) + y1 * std::cos(u), z1 + 7.0);
    };
    model->m_Nodes = {place(1, 0, 0), place(2, 2, 0), place(3, 2, 3), place(4, 0, 3)};
    kyShell4 ccw(1), cw(2);
    // The shell's angle is in radians: 0.3 is printed as 17.189 degrees.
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

// Every node here belongs to the shell, because the input check would select a node that nothing
// uses. Each section must still write its anchor and header row, without a single data cell.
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
    // A support has no selection of its own in this test; it is listed because its node is
    // selected.
    EXPECT_NE(rowsOf(run(), "supports").find("<td>1</td>\n<td>111111</td>"), std::string::npos);
}

// The node of a support is looked up even when the selection filter is off. The missing one ends
// the report with an error that names it, and neither the final file nor the temporary one may
// remain.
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

TEST_F(ReportFixture, ADiaphragmOnCoincidentNodesStopsTheReportAndLeavesNoFile)
{
    // The input check that opens the report builds the diaphragm links, and it throws on this record.
    model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 0, 0, 0), nodeAt(3, 1, 1, 0)};
    kyDiaphragm d(4);
    d.type = 3, d.node1 = 1, d.node2 = 2, d.node3 = 3, d.node4 = 3;
    // The message has to name the record's own number, 4, and the two node numbers, so that the
    // user can find the faulty diaphragm in the model.
    model->m_Diaphragms = {d};
    model->m_bRigidDiaphragms = 1;
    report.m_Report.bDiaphragms = 1;
    EXPECT_FALSE(report.run_report());
    EXPECT_EQ(report.LastError(), "Invalid diaphragm 4: nodes 1 and 2 are coincident");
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

// The 21 stiffness terms are the upper triangle of a symmetric 6 x 6 matrix, stored row by row.
// The report prints them grouped by unit instead, so the terms of one stored row end up on
// different lines.
TEST_F(ReportFixture, CoupledSpringFillsSevenLinesUnderItsNode)
{
    model->m_Nodes = {nodeAt(4, 0, 0, 0)};
    kyCoupledSpring c(4);
    // Each value is its position plus one, so a printed number tells which term was read. The Kx
    // row holds 1 to 6, the Ky row starts at 7, Kz at 12, Kox at 16, Koy at 19, and Koz is 21.
    for (int i = 0; i < 21; ++i)
        c.K[i] = i + 1;
    model->m_CoupledSprings = {c};
    model->m_Unit.precision[UC_NODAL_TRANSLATIONAL_SPRING] = 0; // one decimal
    model->m_Unit.precision[UC_FORCE] = 6;                      // exponent form, one digit
    // The unit names are read from the model's settings, so the expected text does not depend on
    // which units a new model starts with.
    const std::string kt = UnitNames[model->m_Unit.unitIndex[UC_NODAL_TRANSLATIONAL_SPRING]];
    const std::string kr = UnitNames[model->m_Unit.unitIndex[UC_NODAL_ROTATIONAL_SPRING]];
    // The terms that couple translation with rotation have no unit of their own in the list;
    // theirs is put together as force per rotation.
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

// The release columns run axis by axis with the start before the end, so freedom about OY at both
// ends fills the two middle columns. Diaphragm type 3 is printed as the XY plane.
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
    // The diaphragm's own number, 7, is not a column of the table; the rows start with the plane.
    EXPECT_EQ(rowsOf(file, "diaphragms").find(">7<"), std::string::npos);
}

} // namespace

namespace {

// Five loads go two to a line, and the format is chosen for each load by its direction: 2 is a
// translation and takes the force format, -10.00, while 3 is a rotation and takes the moment
// format, -2.00e+01. In HTML the moment's exponent form becomes fixed-point with the same two
// digits, -50.00.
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
    // The nodes alternate 1, 2, 1, 2, 1 and the values run from -10 to -50, so each printed record
    // can be told from the others. Only the first load acts along a translation.
    for (int i = 0; i < 5; ++i) {
        kyNdLoad l(i % 2 + 1);
        l.direction = i < 1 ? 2 : 3;
        l.value = -10.0 * (i + 1);
        model->m_CaseLoads[0].ndLoads.push_back(l);
    }
    // The second case gets the same loads, so the inReport flag alone keeps it out of the report.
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

// The first run must stop at the load on member 4, which the model lacks. The load is then moved
// to member 1 and the same report object is run again, which shows that a failed run leaves no
// state that spoils the next.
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

// HTML cells take the temperature's digits from the linear force format, one decimal here. The
// plain form does not follow that setting and prints three.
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

namespace {

// Results of three combinations "C1" to "C3" on the model of the fixture, with their report flags.
void combinations(CkyStruct& m, std::initializer_list<int> flags)
{
    m.m_LoadCombs.clear();
    int i = 0;
    for (int f : flags) {
        kyLoadComb c("C" + std::to_string(++i));
        c.inReport = f;
        m.m_LoadCombs.push_back(c);
    }
    // One empty result for each combination, matched by position. Older results are dropped, so
    // call this before filling any in. Tests that want result sections must at least give the
    // first combination displacements.
    m.m_CombResults.assign(m.m_LoadCombs.size(), kyCombResult());
}

// Takes at most six values. Those left out stay as the constructor sets them, which the expected
// tables show as zero.
kyResult6Val six(int n, std::initializer_list<double> v)
{
    kyResult6Val r(n);
    std::copy(v.begin(), v.end(), r.values);
    return r;
}

// Returns a section from its anchor up to the given end marker, without the marker. If the marker
// does not follow, the rest of the file is returned, and a missing anchor gives an empty string.
// The default marker is the next section title, so a section with several tables comes back whole.
std::string between(const std::string& file, const std::string& anchor, const std::string& end = "<h2>")
{
    const std::size_t from = file.find("<a name=\"" + anchor + "\">");
    if (from == std::string::npos)
        return std::string();
    return file.substr(from, file.find(end, from + 1) - from);
}

// Moves on by one character after each hit, so overlapping matches count separately. The tags and
// rows searched for here cannot overlap themselves.
std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

const std::string kShadedCell = "<td bgcolor=\"#EAEAEA\">";

// Components smaller than the round-off tolerance print as a clean zero without a minus sign,
// while one equal to it is kept: -3e-12 becomes 0, but 1e-10 stays. Only displacements are treated
// so. The second combination is not flagged and is left out, but the third keeps its number.
TEST_F(ReportFixture, NodalResultsListTheFlaggedCombinationsWithTheRoundOffOfDisplacementsOnly)
{
    model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 1, 0, 0)};
    model->m_Members = {member(1, 1, 2)};
    model->m_Supports = {kySupt(1)};
    combinations(*model, {1, 0, 1});
    model->m_Unit.precision[UC_TRANSLATIONAL_DISPLACEMENT] = 3; // four decimals
    model->m_Unit.precision[UC_ROTATIONAL_DISPLACEMENT] = 9;    // exponent, four digits
    model->m_Unit.precision[UC_FORCE] = 9;
    for (kyCombResult& r : model->m_CombResults) {
        // Below, above and at the default tolerance of 1e-10.
        r.displacements = {six(1, {-3e-12, 0, 0, 2e-10, 1e-10, -3e-12}), six(2, {0.25, 0, 0, 5e-7, 2e-6, 0})};
        r.reactions = {six(1, {-3e-12, 1, 0, 0, 0, 0})};
    }
    report.m_Report.bNodalDisplacements = report.m_Report.bSupportReactions = 1;
    report.m_Report.bHtml = 0;
    const std::string tu = UnitNames[model->m_Unit.unitIndex[UC_TRANSLATIONAL_DISPLACEMENT]];
    const std::string ru = UnitNames[model->m_Unit.unitIndex[UC_ROTATIONAL_DISPLACEMENT]];
    const std::string block =
        "    Node           Dx           Dy           Dz          Dox          Doy          Doz\n"
        "-------- ------------ ------------ ------------ ------------ ------------ ------------\n"
        "       1       0.0000       0.0000       0.0000   2.0000e-10   1.0000e-10   0.0000e+00\n"
        "       2       0.2500       0.0000       0.0000   5.0000e-07   2.0000e-06   0.0000e+00\n\n";
    const std::string expected = "<h2> <a name=\"nodal_displacements\">Nodal Displacements</a></h2>\n<pre>\n"
                                 "Units: Displacements Dx, Dy, Dz [" +
                                 tu + "]; Dox, Doy, Doz [" + ru + "]\n\n" + "Load Combination 1: C1\n" + block +
                                 "Load Combination 3: C3\n" + block + "\n</pre>\n\n";
    std::string file = run();
    // The expected text starts with the heading tag and between() starts at the anchor, so the
    // first five characters, the tag and its blank, are cut off.
    EXPECT_EQ(between(file, "nodal_displacements", "<h2>"), expected.substr(5)) << file;
    // Reactions are printed as stored.
    EXPECT_NE(between(file, "support_reactions").find("       1  -3.0000e-12   1.0000e+00"), std::string::npos);

    // A tolerance above 1e-6 acts as 1e-6.
    model->m_dRoundOff = 1e-5;
    // With the tolerance limited to 1e-6, the rotation 5e-7 is cleared and 2e-6 stays. Had 1e-5
    // been used as given, both would read zero.
    file = run();
    EXPECT_NE(file.find("       2       0.2500       0.0000       0.0000   0.0000e+00   2.0000e-06"), std::string::npos)
        << file;

    report.m_Report.bHtml = 1;
    file = run();
    const std::string html = between(file, "nodal_displacements");
    // One table for each flagged combination: the first and the third.
    EXPECT_EQ(count(html, "<table"), 2u);
    EXPECT_NE(html.find("<p>\nLoad Combination 3: C3\n<table"), std::string::npos);
    EXPECT_EQ(html.find("Load Combination 2"), std::string::npos);
    EXPECT_NE(html.find("<tr>\n<td>1</td>\n<td>0.0000</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<tr>\n" + kShadedCell + "2</td>\n" + kShadedCell + "0.2500</td>"), std::string::npos);
    // The index names the nodal group with its two entries, and the members' group without any.
    EXPECT_NE(
        file.find(
            "<h1>OUTPUT Contents</h1>\n<ul><li>Nodal: [<a href=\"#nodal_displacements\">Nodal "
            "Displacements</a>]\n[<a href=\"#support_reactions\">Support Reactions</a>]\n<li>Members: </ul><p></p>\n"),
        std::string::npos)
        << file;
}

// Whether there are static results is decided by the first combination alone. At first only the
// second one holds displacements, so both the section and the output index are left out; once the
// first has some, the section appears.
TEST_F(ReportFixture, ResultSectionsNeedResultsInTheFirstCombination)
{
    model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 1, 0, 0)};
    model->m_Members = {member(1, 1, 2)};
    combinations(*model, {1, 1});
    model->m_CombResults[1].displacements = {six(1, {1, 0, 0, 0, 0, 0})};
    report.m_Report.bNodalDisplacements = 1;
    std::string file = run();
    EXPECT_EQ(file.find("OUTPUT Contents"), std::string::npos);
    EXPECT_EQ(file.find("nodal_displacements"), std::string::npos);
    // With nothing selected in a flagged combination, only its title and header row.
    model->m_CombResults[0].displacements = {six(1, {1, 0, 0, 0, 0, 0})};
    report.m_Report.bSelectedOnly = 1;
    file = run();
    const std::string html = between(file, "nodal_displacements");
    // Seven header cells, the node and six components, in each of the two combinations.
    EXPECT_EQ(count(html, "<th "), 14u);
    EXPECT_EQ(html.find("<td"), std::string::npos) << html;
}

// Checks the pairing of records, the selection rules and the lookup of members in turn on one
// model. The table follows the result records: all five members appear although the model holds a
// single line spring.
TEST_F(ReportFixture, ConstraintForcesAndSpringReactionsPairTwoToARow)
{
    model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 1, 0, 0)};
    model->m_Nodes[1].status = 1; // only the second node is selected
    kyMultiDofConstraint c(1);
    c.node1 = 1, c.node2 = 2;
    model->m_MultiDofConstraints = {c};
    for (int k = 1; k <= 5; ++k)
        model->m_Members.push_back(member(k, 1, 2));
    model->m_Members[3].status = 1; // of the springs' members only the fourth is selected
    model->m_LineSprings = {kySpring(1)};
    combinations(*model, {1, 1});
    for (kyCombResult& r : model->m_CombResults) {
        r.displacements = {six(1, {}), six(2, {})};
        kyMultiDofConstraintForce f(1);
        // Both values print with four significant digits, so -1234.5678 becomes -1235 and 0.333333
        // becomes 0.3333.
        f.node1 = 1, f.dof1 = 0, f.value1 = 0.333333, f.node2 = 2, f.dof2 = 5, f.value2 = -1234.5678;
        r.constraintForces = {f};
        // Only the first three components belong in this table. The nines in the others would
        // appear at once if more were printed.
        for (int k = 1; k <= 5; ++k)
            r.lineSpringReactions.push_back(six(k, {1.0 * k, 0, 0, 9, 9, 9}));
    }
    model->m_Unit.precision[UC_LINEAR_FORCE] = 0;
    report.m_Report.bMultiDofConstraintForces = report.m_Report.bLineSpringReactions = 1;
    report.m_Report.bHtml = 0;
    std::string file = run();
    const std::string constraint = blanks(9) + "1" + blanks(12) + "1" + blanks(12) + "X" + blanks(7) + "0.3333" +
                                   blanks(12) + "2" + blanks(11) + "OZ" + blanks(8) + "-1235\n";
    EXPECT_NE(between(file, "multi_dof_constraint_forces").find(constraint), std::string::npos) << file;
    // Two pair lines, then the fifth record alone, its line ended by the block's end.
    const std::string pairs = "       1          1.0          0.0          0.0          2          2.0          0.0"
                              "          0.0\n"
                              "       3          3.0          0.0          0.0          4          4.0          0.0"
                              "          0.0\n"
                              "       5          5.0          0.0          0.0\n";
    const std::string springs = between(file, "beam_spring_reactions");
    EXPECT_NE(springs.find(pairs + "Load Combination 2: C2\n"), std::string::npos) << springs;
    EXPECT_NE(springs.find(pairs + "\n</pre>"), std::string::npos);
    report.m_Report.bHtml = 1;
    file = run();
    EXPECT_NE(between(file, "beam_spring_reactions")
                  .find("<tr>\n<td>5</td>\n<td>5.0</td>\n<td>0.0</td>\n<td>0.0</td>\n<td></td>\n<td></td>\n<td></td>\n"
                        "<td></td>\n</tr>\n</table>"),
              std::string::npos);
    // Under "selected only" the constraint stays by its second node, and the member of each spring record is
    // looked up.
    report.m_Report.bSelectedOnly = 1;
    file = run();
    EXPECT_NE(between(file, "multi_dof_constraint_forces").find("<td>1</td>\n<td>1</td>\n<td>X</td>\n<td>0.3333</td>"),
              std::string::npos);
    // Member 4 was the second half of a pair before. With the others filtered out it moves to the
    // first half, and the second half is filled with empty cells: pairs are formed after the
    // selection.
    EXPECT_NE(between(file, "beam_spring_reactions")
                  .find("<tr>\n<td>4</td>\n<td>4.0</td>\n<td>0.0</td>\n<td>0.0</td>\n"
                        "<td></td>\n<td></td>\n<td></td>\n<td></td>\n</tr>\n</table>"),
              std::string::npos);
    // No member 7 exists. The record fails when its member's selection is looked up, and the
    // report classes this as damaged data, unlike the stress failure in the brick tests.
    model->m_CombResults[0].lineSpringReactions[0].number = 7;
    EXPECT_FALSE(report.run_report());
    EXPECT_EQ(report.LastError(), "error finding member 7");
    EXPECT_TRUE(report.DataDamaged());
}

} // namespace

namespace {

// Builds three stations at the start, the middle and the end. For a scale of 1, Mz runs -250,
// -125, -0, so the last station tests that a negative zero prints as 0. Dy runs -3e-12, -4.5e-12,
// -6e-12, all below the round-off tolerance, to show which tables apply it. The scale tells the
// members apart.
kyBmVMD diagram(int member, double scale)
{
    kyBmVMD d(member);
    for (double x : {0.0, 0.5, 1.0}) {
        kyVMD v;
        v.position = x;
        v.Fx = -3e-12; // below the round-off tolerance
        v.Fy = 10.0 * scale;
        v.Mz = -250.0 * scale * (1.0 - x);
        v.Dy = -3e-12 * (x + 1.0); // printed as stored
        d.stations.push_back(v);
    }
    return d;
}

// The forces are cleared of round-off and the deflections are not, though both come from the same
// stations. Member 3 is inactive but selected and has results, so any row of it would mean that
// activity is not checked.
TEST_F(ReportFixture, MemberTablesListActiveMembersWithTheirEndsAndStations)
{
    model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 1, 0, 0), nodeAt(3, 2, 0, 0)};
    kyBm a(1), b(2), off(3);
    a.node1 = 1, a.node2 = 2, b.node1 = 2, b.node2 = 3, off.node1 = 1, off.node2 = 3;
    off.inactive = 1, off.status = 1; // never listed, selected or not
    model->m_Members = {a, b, off};
    combinations(*model, {1});
    kyCombResult& r = model->m_CombResults[0];
    r.displacements = {six(1, {})};
    r.memberDiagrams = {diagram(1, 1.0), diagram(2, 2.0), diagram(3, 3.0)};
    model->m_Unit.precision[UC_FORCE] = 3;                      // four decimals
    model->m_Unit.precision[UC_MOMENT] = 1;                     // two
    model->m_Unit.precision[UC_TRANSLATIONAL_DISPLACEMENT] = 7; // exponent, two digits
    report.m_Report.bMemberEndForces = report.m_Report.bMemberSegmentalForces = 1;
    report.m_Report.bMemberSegmentalDeflections = 1;
    std::string file = run();
    const std::string ends = between(file, "beam_end_forces_moments");
    EXPECT_NE(ends.find("<tr>\n<td>1</td>\n<td>1</td>\n<td>0.0000</td>\n<td>10.0000</td>\n<td>0.0000</td>\n"
                        "<td>0.00</td>\n<td>0.00</td>\n<td>-250.00</td>\n</tr>\n<tr>\n" +
                        kShadedCell + "</td>\n" + kShadedCell + "2</td>\n" + kShadedCell + "0.0000</td>\n" +
                        kShadedCell + "10.0000</td>"),
              std::string::npos)
        << ends;
    EXPECT_NE(ends.find("<td>2</td>\n<td>2</td>\n<td>0.0000</td>\n<td>20.0000</td>"), std::string::npos);
    EXPECT_EQ(count(ends, "<tr>"), 5u); // the header and two rows of each active member
    // Shading runs on through the members; each member's separating row counts.
    const std::string segments = between(file, "beam_segmental_forces_moments");
    // A separating row has eight grey empty cells; the lambda is called on the spot to build them.
    // Member 1 takes rows 0 to 2 and its separator row 3, member 2 rows 4 to 6 and its separator
    // row 7. Both separators fall on odd rows and are grey, and member 2 starts on a plain one.
    const std::string separator = "<tr>\n" + [] {
        std::string s;
        for (int k = 0; k < 8; ++k)
            s += kShadedCell + "</td>\n";
        return s;
    }() + "</tr>\n";
    EXPECT_EQ(count(segments, separator), 2u);
    EXPECT_NE(segments.find(kShadedCell + "</td>\n" + kShadedCell + "0.500</td>\n"), std::string::npos);
    EXPECT_NE(segments.find(separator + "<tr>\n<td>2</td>\n<td>0.000</td>"), std::string::npos) << segments;
    EXPECT_TRUE(segments.ends_with(separator + "</table> \n"));
    EXPECT_EQ(segments.find(">3<"), std::string::npos);

    report.m_Report.bHtml = 0;
    file = run();
    // Deflections: no round-off, and the block ends straight after the last member's empty line.
    const std::string deflections = between(file, "beam_segmental_deflections", "</html>");
    // A later station leaves the 8-wide member column empty. With the blank between the columns
    // and the padding of the distance, that makes 12 blanks before 0.500.
    const std::string next = blanks(12) + "0.500" + blanks(4);
    EXPECT_NE(deflections.find("Load Combination 1: C1\n  Member Distance   Dy (Major)   Dz (Minor)\n"
                               "-------- -------- ------------ ------------\n"
                               "       1    0.000    -3.00e-12     0.00e+00\n" +
                               next + "-4.50e-12     0.00e+00\n"),
              std::string::npos)
        << deflections;
    EXPECT_NE(deflections.find("       2    0.000    -3.00e-12     0.00e+00\n" + next + "-4.50e-12     0.00e+00\n" +
                               blanks(12) + "1.000    -6.00e-12     0.00e+00\n\n</pre>\n\n"),
              std::string::npos)
        << deflections;
    // End forces: the second end's node, a moment of -0 as 0, then the member's, block's and section's ends.
    EXPECT_NE(between(file, "beam_end_forces_moments")
                  .find(blanks(16) + "3       0.0000      20.0000       0.0000         0.00         0.00         0.00\n"
                                     "\n\n\n</pre>"),
              std::string::npos)
        << file;

    // Selected only: member 1 alone.
    model->m_Members[0].status = 1;
    report.m_Report.bSelectedOnly = 1;
    file = run();
    EXPECT_NE(file.find("       1        1       0.0000      10.0000"), std::string::npos);
    EXPECT_EQ(file.find("       2        2       0.0000      20.0000"), std::string::npos);
}

} // namespace

namespace {

// Two active shells side by side and a third that is inactive but selected. Both combinations are
// flagged but only the first gets shell results, so the tables must cope with a combination that
// has none. The single non-zero components make the principal values easy to find by hand.
struct ShellReport : ReportFixture {
    ShellReport()
    {
        model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 1, 0, 0), nodeAt(3, 1, 1, 0),
                          nodeAt(4, 0, 1, 0), nodeAt(5, 2, 0, 0), nodeAt(6, 2, 1, 0)};
        kyShell4 a(1), b(2), off(3);
        a.node1 = 1, a.node2 = 2, a.node3 = 3, a.node4 = 4;
        b.node1 = 2, b.node2 = 5, b.node3 = 6, b.node4 = 3;
        off.node1 = 1, off.node2 = 2, off.node3 = 6, off.node4 = 4;
        off.inactive = 1, off.status = 1;
        model->m_Shell4s = {a, b, off};
        combinations(*model, {1, 1});
        kyCombResult& r = model->m_CombResults[0];
        r.displacements = {six(1, {})};
        for (int n = 1; n <= 3; ++n) {
            kyShellStress s(n);
            // The first index of membrane and plate is the location, with 0 for the centre. The
            // stress array has the face in front of it: 0 is the top and 1 the bottom.
            s.membrane[0][0] = 5.0; // Fxx alone
            s.plate[0][2] = 4.0;    // Mxy alone
            s.plate[0][4] = -3.0;   // Vyy < 0, Vxx = 0
            for (int i : {0, 1}) {  // equal biaxial stresses on both faces
                s.stress[0][0][i] = -7.0;
                s.stress[1][0][i] = 7.0;
            }
            s.stress[1][0][2] = 99.0; // Szz of the bottom face, to tell the faces apart
            r.shell4Stresses.push_back(s);
        }
        model->m_Unit.precision[UC_LINEAR_FORCE] = 0;  // one decimal
        model->m_Unit.precision[UC_LINEAR_MOMENT] = 1; // two
        model->m_Unit.precision[UC_STRESS] = 3;        // four
    }
};

// Each table gets a case with a known answer. Fxx = 5 alone is already principal, which gives 5
// and 0 at angle 0.
TEST_F(ShellReport, PrincipalValuesOfForcesMomentsAndStresses)
{
    report.m_Report.bShellMembraneForces = report.m_Report.bShellBendingPrincipalForces = 1;
    report.m_Report.bShellPrincipalStresses = 1;
    report.m_Report.bHtml = 0;
    const std::string file = run();
    EXPECT_NE(
        between(file, "shell4_membrane_forces")
            .find(
                "       1   Center          5.0          0.0          0.0          5.0          0.0        0.000\n\n"),
        std::string::npos)
        << file;
    // Mxy = 4 alone gives principal moments of 4 and -4 at 45 degrees. The shear resultant of Vxx
    // = 0 and Vyy = -3 is 3 and points along negative Y, hence -90 degrees: the sign of the
    // components must reach the angle.
    EXPECT_NE(between(file, "shell4_bending_principal_forces_moments")
                  .find("       1   Center         4.00        -4.00       45.000          3.0      -90.000\n\n"),
              std::string::npos)
        << file;
    // Equal stresses s in two directions have both principal values equal to s and a von Mises
    // stress of |s|. The top gives -7, -7, 7 and the bottom 7, 7, 7; the Szz of 99 on the bottom
    // face plays no part.
    EXPECT_NE(
        between(file, "shell4_principal_stresses")
            .find("       1   Center      -7.0000      -7.0000       7.0000       7.0000       7.0000       7.0000\n"),
        std::string::npos)
        << file;
    EXPECT_NE(file.find("Units: Moment Mmax, Mmin [" +
                        std::string(UnitNames[model->m_Unit.unitIndex[UC_LINEAR_MOMENT]]) + "]; Shear Vmax [" +
                        UnitNames[model->m_Unit.unitIndex[UC_LINEAR_FORCE]] + "]; Angle [degrees]\n\n"),
              std::string::npos);
    // The inactive shell is never listed; the second combination has no shell results: header and dashes only.
    EXPECT_EQ(file.find("       3   Center"), std::string::npos);
    // A combination without shell results still gets its title and header, so the reader sees that
    // it was asked for.
    EXPECT_NE(between(file, "shell4_membrane_forces")
                  .find("Load Combination 2: C2\n   Shell Location          Fxx          Fyy          Fxy        Fmax"
                        "         Fmin        Angle\n"
                        "-------- -------- ------------ ------------ ------------ ------------ ------------ "
                        "------------\n</pre>\n\n"),
              std::string::npos)
        << file;
}

// Location setting 2 prints the centre and the corners, 1 the corners only and 0 the centre only.
// Unlike in the member tables, a separator does not count as a row for the shading, so shell 2
// starts on row 5, an odd one, and its centre is grey.
TEST_F(ShellReport, StressLocationsDecideRowsShadingAndSeparators)
{
    report.m_Report.bShellMembraneForces = 1;
    const std::string grey8 = [] {
        std::string s = "<tr>\n";
        for (int k = 0; k < 8; ++k)
            s += kShadedCell + "</td>\n";
        return s + "</tr>\n";
    }();
    // Both: rows 0 to 4 and 5 to 9 are the two shells, the odd ones grey, a grey separator after each.
    model->m_nStressLocation = 2;
    std::string table = between(run(), "shell4_membrane_forces");
    EXPECT_EQ(count(table, grey8), 2u);
    EXPECT_NE(table.find("<tr>\n<td>1</td>\n<td>Center</td>"), std::string::npos);
    EXPECT_NE(table.find("<tr>\n" + kShadedCell + "</td>\n" + kShadedCell + "Node 1</td>"), std::string::npos);
    EXPECT_NE(table.find("<tr>\n<td></td>\n<td>Node 4</td>"), std::string::npos);
    EXPECT_NE(table.find(grey8 + "<tr>\n" + kShadedCell + "2</td>\n" + kShadedCell + "Center</td>"), std::string::npos)
        << table;
    EXPECT_NE(table.find("<tr>\n<td></td>\n<td>Node 2</td>"), std::string::npos); // shell 2's first corner, row 6
    EXPECT_NE(table.find(kShadedCell + "Node 3</td>"), std::string::npos);        // its last, row 9
    // The grey corner rows are 1 and 3 of the first shell, and 7 and 9 of the second, whose grey
    // row 5 is its centre.
    EXPECT_EQ(count(table, kShadedCell + "Node"), 4u);
    // Nodes only: the number stands on the node 1 row.
    model->m_nStressLocation = 1;
    table = between(run(), "shell4_membrane_forces");
    EXPECT_NE(table.find("<tr>\n<td>1</td>\n<td>Node 1</td>"), std::string::npos);
    EXPECT_EQ(table.find("Center"), std::string::npos);
    EXPECT_EQ(count(table, grey8), 2u);
    // Centre only: one row per shell and no separators in HTML, an empty line after each in plain text.
    model->m_nStressLocation = 0;
    table = between(run(), "shell4_membrane_forces");
    EXPECT_EQ(count(table, "<tr>"), 1u + 2u + 1u); // the two combinations' headers and the two shells
    report.m_Report.bHtml = 0;
    // The plain form ends each shell with an empty line even when it has one row, where HTML
    // writes no separator.
    EXPECT_NE(between(run(), "shell4_membrane_forces").find("0.000\n\n       2   Center"), std::string::npos);
}

// The contents' one entry leads to the top face; the bottom face has an anchor of its own, so that no link can
// land on the wrong face.
TEST_F(ShellReport, TopAndBottomStressesHaveOneIndexEntryAndAnAnchorEach)
{
    report.m_Report.bShellStresses = 1;
    const std::string file = run();
    EXPECT_EQ(count(file, "<a name=\"shell4_stresses\">Shell Stresses</a>"), 1u);
    EXPECT_EQ(count(file, "<a name=\"shell4_bottom_stresses\">Shell Stresses</a>"), 1u);
    EXPECT_EQ(count(file, "href=\"#shell4_stresses\""), 1u);
    const std::size_t top = file.find("TOP STRESSES"), bottom = file.find("BOTTOM STRESSES");
    ASSERT_NE(top, std::string::npos);
    EXPECT_LT(top, bottom);
    EXPECT_LT(file.find("<a name=\"shell4_stresses\">"), top);
    EXPECT_LT(file.find("<a name=\"shell4_bottom_stresses\">"), bottom);
    // Together with the line above, this places the bottom anchor between the two face titles, so
    // a link to it opens at the bottom stresses.
    EXPECT_GT(file.find("<a name=\"shell4_bottom_stresses\">"), top);
    EXPECT_NE(file.find("<p>\n**************************************** TOP STRESSES "
                        "*****************************************\n<p>\nLoad Combination 1: C1\n"),
              std::string::npos);
    // Only the bottom face holds 99, so the value's place in the file shows that the faces were
    // not exchanged.
    const std::size_t szz = file.find("99.0000"); // the bottom face's
    EXPECT_NE(szz, std::string::npos);
    EXPECT_GT(szz, bottom);
}

// Brick 1 has zero stresses, brick 2 pure shear, and brick 3 is inactive. All three share the same
// nodes; the tables under test print the stored stresses and what is derived from them.
struct BrickReport : ReportFixture {
    BrickReport()
    {
        for (int n = 1; n <= 8; ++n)
            model->m_Nodes.push_back(nodeAt(n, n % 2, n / 2 % 2, n / 4));
        kyBrick b(1), c(2), off(3);
        for (kyBrick* e : {&b, &c, &off})
            e->node1 = 1, e->node2 = 2, e->node3 = 4, e->node4 = 3, e->node5 = 5, e->node6 = 6, e->node7 = 8,
            e->node8 = 7;
        off.inactive = 1;
        model->m_Bricks = {b, c, off};
        combinations(*model, {1});
        kyCombResult& r = model->m_CombResults[0];
        r.displacements = {six(1, {})};
        kyBrickStress zero(1), shear(2), inactive(3);
        shear.stress[0][3] = 2.0; // Sxy alone
        // A value that must not reach any table: the record belongs to the inactive brick and has
        // to be passed over.
        inactive.stress[0][0] = std::nan("");
        r.brickStresses = {zero, shear, inactive};
        model->m_Unit.precision[UC_STRESS] = 3;
        report.m_Report.bBrickStresses = report.m_Report.bBrickPrincipalStresses = 1;
    }
};

// Each row shows S1, S3 and the von Mises stress, then the unit directions of S1 and S3. The two
// bricks cover the case without any rotation and one where the answer is known in closed form: for
// a shear of 2, 2 x 1.7321 = 3.4641.
TEST_F(BrickReport, PrincipalStressesAndDirectionsOfEachLocation)
{
    report.m_Report.bHtml = 0;
    const std::string file = run();
    const std::string principal = between(file, "brick_principal_stresses", "</html>");
    // All zero: no rotation, and of equal values the later comes first.
    EXPECT_NE(principal.find("       1   Center       0.0000       0.0000       0.0000  0.000  0.000  1.000  0.000  "
                             "1.000  0.000\n\n"),
              std::string::npos)
        << principal;
    // Pure shear t = 2: S1 = t, S3 = -t, von Mises t sqrt 3, at 45 degrees in the XY plane.
    EXPECT_NE(principal.find("       2   Center       2.0000      -2.0000       3.4641  0.707  0.707  0.000  0.707 "
                             "-0.707  0.000\n\n</pre>"),
              std::string::npos)
        << principal;
    EXPECT_EQ(file.find("       3   Center"), std::string::npos);
    EXPECT_NE(
        between(file, "brick_stresses").find("       2   Center       0.0000       0.0000       0.0000       2.0000"),
        std::string::npos);
}

// An infinite shear stress keeps the eigenvalue iteration from converging. The report has to fail
// as a whole, with its error kept in LastError and no message shown, and leave no file behind.
TEST_F(BrickReport, StressesThatDoNotConvergeFailTheReportWithoutABox)
{
    model->m_CombResults[0].brickStresses[1].stress[0][4] = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(report.run_report());
    EXPECT_EQ(report.LastError(), "Too many iterations in routine jacobi.");
    EXPECT_FALSE(report.DataDamaged()); // the results are kept for the user to look into
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(model->m_strPath + ".htm"));
    EXPECT_FALSE(std::filesystem::exists(model->m_strPath + ".htm.part"));
    // The same result in the stress table alone is written as stored.
    report.m_Report.bBrickPrincipalStresses = 0;
    // The table of stored stresses needs no iteration, so the same record prints there as inf and
    // the report succeeds.
    EXPECT_NE(run().find(kShadedCell + "inf</td>"), std::string::npos);
}

} // namespace

namespace {

// A mode with shapes at nodes 1 and 2. The -3e-12 tests that shapes are cleared of round-off like
// displacements, and the 2e-3 rotation shows the separate format of the rotations.
kyEigenResult mode(double eigenvalue, double error = 0.0)
{
    kyEigenResult m;
    m.eigenvalue = eigenvalue;
    m.errorMeasure = error;
    m.shape = {six(1, {1.0, -3e-12, 0, 0, 0, 2e-3}), six(2, {0.5, 0, 0, 0, 0, 0})};
    return m;
}

struct ModeReport : ReportFixture {
    ModeReport()
    {
        model->m_Nodes = {nodeAt(1, 0, 0, 0), nodeAt(2, 1, 0, 0)};
        model->m_Members = {member(1, 1, 2)}; // an orphaned node would be selected by the input check
        const double T = 0.123456, w = 6.283185308 / T;
        // The eigenvalue is the square of the circular frequency. 39.4784176 is (2 pi)^2 and gives
        // a period of 1 second, the second mode is very stiff, the third is built back from its
        // period T, and the last two have no period at all.
        model->m_EigenResults = {mode(39.4784176), mode(1e9, 1.5e-7), mode(w * w), mode(0.0), mode(-4.0)};
        model->m_Unit.precision[UC_TRANSLATIONAL_DISPLACEMENT] = 3;
        model->m_Unit.precision[UC_ROTATIONAL_DISPLACEMENT] = 8; // exponent, three digits
        report.m_Report.bEigenvalues = report.m_Report.bEigenvectors = 1;
    }
};

TEST_F(ModeReport, EigenvaluesGivePeriodsAndFrequenciesOfFourDecimals)
{
    report.m_Report.bHtml = 0;
    std::string file = run();
    // No period or frequency without a positive eigenvalue.
    const std::string none = blanks(45);
    // Four decimals are used for moderate sizes and exponent form for very large, very small and
    // zero values: 5032.9212 stays fixed while 31623 turns into 3.1623e+04. For 1e9 the circular
    // frequency is 31622.8, the period 2 pi / 31622.8 = 0.0002, and the frequency 5032.92. A
    // negative value goes by its size, so -4 prints fixed.
    const std::string rows = "       1         1.0000         1.0000         6.2832        39.4784     0.0000e+00\n"
                             "       2         0.0002      5032.9212     3.1623e+04     1.0000e+09     1.5000e-07\n"
                             "       3         0.1235         8.1001        50.8941      2590.2121     0.0000e+00\n"
                             "       4" +
                             none + "     0.0000e+00     0.0000e+00\n" + "       5" + none +
                             "        -4.0000     0.0000e+00\n";
    EXPECT_NE(file.find("<pre>\nUnits: Period [sec]; Frequency [cycle/sec]; Circular Frequency [rad/sec]; "
                        "Eigenvalue [(rad/sec)^2]\n\n"
                        "    Mode         Period      Frequency  Circular Freq     Eigenvalue  Error Measure\n"
                        "-------- -------------- -------------- -------------- -------------- --------------\n" +
                        rows + "\n</pre>\n\n"),
              std::string::npos)
        << file;
    EXPECT_EQ(file.find("inf"), std::string::npos);
    EXPECT_EQ(file.find("nan"), std::string::npos);
    const std::string shapes = between(file, "eigen_vectors", "</html>");
    // The period in the title has four significant digits without trailing zeros, so it reads 1
    // here and 0.1235 for the third mode. A mode without a period has only its number.
    EXPECT_NE(shapes.find("Mode-1: (Period=1 sec)\n    Node           Dx"), std::string::npos) << shapes;
    EXPECT_NE(shapes.find("Mode-3: (Period=0.1235 sec)\n"), std::string::npos);
    EXPECT_NE(shapes.find("Mode-4:\n"), std::string::npos);
    // Rounded components in each category's format.
    EXPECT_NE(shapes.find("       1       1.0000       0.0000       0.0000    0.000e+00    0.000e+00    2.000e-03\n"),
              std::string::npos);
    EXPECT_TRUE(shapes.starts_with("<a name=\"eigen_vectors\">Eigenvectors</a></h2>\n<pre>\nUnits: Displacements"));

    // Eigen results without static ones: the output index holds their group alone.
    report.m_Report.bHtml = 1;
    // Nodal displacements are asked for, but the model holds no static results. Neither the index
    // nor the body may mention them.
    report.m_Report.bNodalDisplacements = 1;
    file = run();
    EXPECT_NE(file.find("<h1>OUTPUT Contents</h1>\n<ul><li>Eigen Results: [<a href=\"#eigen_values\">Eigenvalues</a>]\n"
                        "[<a href=\"#eigen_vectors\">Eigenvectors</a>]\n</ul><p></p>\n"),
              std::string::npos)
        << file;
    EXPECT_EQ(file.find("nodal_displacements"), std::string::npos);
    EXPECT_NE(file.find("<tr>\n<td>5</td>\n<td></td>\n<td></td>\n<td></td>\n<td>-4.0000</td>"), std::string::npos);
}

// The filter removes nodes, not modes: each of the five keeps its title and its header row even
// when no node is left. The shading starts afresh in each table, so the single row of node 2 is
// plain in all of them.
TEST_F(ModeReport, SelectedOnlyKeepsEveryModesTitleAndHeader)
{
    report.m_Report.bSelectedOnly = 1;
    std::string shapes = between(run(), "eigen_vectors", "</body>");
    EXPECT_EQ(count(shapes, "<p>\nMode-"), 5u);
    EXPECT_EQ(count(shapes, "<th width=\"14%\" align=\"center\">Node</th>"), 5u);
    EXPECT_EQ(shapes.find("<td"), std::string::npos);
    // Node 2 selected: it alone, unshaded in each table.
    model->m_Nodes[1].status = 1;
    shapes = between(run(), "eigen_vectors", "</body>");
    EXPECT_EQ(count(shapes, "<tr>\n<td>2</td>\n<td>0.5000</td>"), 5u);
    // A shape naming a node that is not in the model stops the report.
    model->m_EigenResults[2].shape[0].number = 9;
    EXPECT_FALSE(report.run_report());
    EXPECT_EQ(report.LastError(), "error finding node 9");
}

// The results alone do not bring the spectrum sections; their flag must be on as well. With it,
// displacements for X, Y and Z come first and then the inertial forces in the same order, each
// direction under its own anchor.
TEST_F(ModeReport, SpectrumSectionsFollowTheirFlagPerDirection)
{
    kyResponseSpectrumResult r;
    r.eigenvalue = 39.4784176;
    r.participation[0] = 0.8123456;
    r.participation[2] = 1e-9;
    // The values differ by direction, 1, 2, 3 for the displacements and 10, 20, 30 for the forces,
    // so a section that takes the wrong direction's list is caught.
    for (int d = 0; d < 3; ++d) {
        r.modalDisplacements[d] = {six(1, {1.0 + d, 0, 0, 0, 0, -3e-12})};
        r.inertialForces[d] = {six(2, {10.0 * (d + 1), 0, 0, 0, 0, 0})};
    }
    model->m_SpectrumResults = {r};
    model->m_Unit.precision[UC_FORCE] = 1; // two decimals
    report.m_Report.bHtml = 0;
    std::string file = run();
    EXPECT_EQ(file.find("participation_factors"), std::string::npos); // bResponseSpectrum is off
    report.m_Report.bResponseSpectrum = 1;
    file = run();
    EXPECT_NE(file.find("    ----         ------      ----------------  ----------------  ----------------\n"
                        "       1         1.0000                0.8123        0.0000e+00        1.0000e-09\n\n</pre>"),
              std::string::npos)
        << file;
    const char* anchors[] = {"modal_displacements_x", "modal_displacements_y", "modal_displacements_z",
                             "inertial_forces_x",     "inertial_forces_y",     "inertial_forces_z"};
    std::size_t last = 0;
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(anchors[k]);
        const std::size_t at = file.find(std::string("<a name=\"") + anchors[k] + "\">");
        ASSERT_NE(at, std::string::npos);
        // Each anchor must lie beyond the one before, which proves the order of the sections and
        // not just their presence.
        EXPECT_GT(at, last);
        last = at;
        const std::string section = between(file, anchors[k]);
        EXPECT_NE(section.find("Mode-1: (Period=1 sec)\n"), std::string::npos);
        // The first three anchors are displacements and the last three are forces, both in the
        // order X, Y, Z. The remainder is therefore the direction for either group.
        const int d = k % 3;
        const std::string row = k < 3 ? kyFormat("       1       %.4f       0.0000       0.0000    0.000e+00    "
                                                 "0.000e+00    0.000e+00\n\n\n</pre>",
                                                 1.0 + d)
                                      : kyFormat("       2%13.2f", 10.0 * (d + 1));
        EXPECT_NE(section.find(row), std::string::npos) << section;
    }
    EXPECT_NE(file.find("Modal Displacements (SY)</a></h2>"), std::string::npos);
    EXPECT_NE(file.find("Inertial Forces (SZ)</a></h2>\n<pre>\nUnits: Force Fx, Fy, Fz ["), std::string::npos);
}

} // namespace

namespace {

// Collects the texts between a prefix, which has to include the opening quote, and the next quote.
// A set drops repeats, so its size counts distinct names and not how often they occur.
std::set<std::string> attributes(const std::string& text, const std::string& prefix)
{
    std::set<std::string> out;
    for (std::size_t p = text.find(prefix); p != std::string::npos; p = text.find(prefix, p + 1)) {
        const std::size_t from = p + prefix.size();
        out.insert(text.substr(from, text.find('"', from) - from));
    }
    return out;
}

// Gives the model at least one record for every section and switches on every flag, so that a new
// section without an anchor, or a link without a target, fails here.
TEST_F(BrickReport, WithEveryKindOfResultEveryLinkFindsItsSectionInBothForms)
{
    model->m_Members = {member(1, 1, 2)};
    kyShell4 s(1);
    s.node1 = 1, s.node2 = 2, s.node3 = 4, s.node4 = 3;
    model->m_Shell4s = {s};
    model->m_Supports = {kySupt(1)};
    kyMultiDofConstraint c(1);
    c.node1 = 1, c.node2 = 2;
    model->m_MultiDofConstraints = {c};
    // The record numbers agree with those of the results below: the nodal spring is at node 2 and
    // the coupled spring at node 3, and the line and shell springs are on element 1. A result that
    // names something missing from the model can stop the report.
    model->m_NodalSprings = {kySpring(2)};
    model->m_CoupledSprings = {kyCoupledSpring(3)};
    model->m_LineSprings = {kySpring(1)};
    model->m_Shell4Springs = {kySpring(1)};
    model->m_Releases = {kyRels(1)};
    kyDiaphragm dia(1);
    dia.type = 3, dia.node1 = 1, dia.node2 = 2, dia.node3 = 3, dia.node4 = 3;
    model->m_Diaphragms = {dia};
    model->m_Masses = {kyNdLoad(5)};
    model->m_CombResults[0].brickStresses.resize(2); // the unconverging one left out
    kyCombResult& r = model->m_CombResults[0];
    r.reactions = {six(1, {})};
    r.constraintForces = {kyMultiDofConstraintForce(1)};
    r.constraintForces[0].node1 = 1, r.constraintForces[0].node2 = 2;
    r.nodalSpringReactions = {six(2, {})};
    r.coupledSpringReactions = {six(3, {})};
    r.lineSpringReactions = {six(1, {})};
    r.shell4SpringReactions = {six(1, {})};
    r.shell4Stresses = {kyShellStress(1)};
    r.memberDiagrams = {diagram(1, 1.0)};
    model->m_EigenResults = {mode(39.4784176)};
    kyResponseSpectrumResult sr;
    sr.eigenvalue = 39.4784176;
    model->m_SpectrumResults = {sr};
    for (auto f : kyReport::flagFields)
        report.m_Report.*f = 1;
    std::set<std::string> htmlNames;
    // The HTML form comes first because its names are the reference for the plain form.
    for (int form : {1, 0}) {
        SCOPED_TRACE(form ? "html" : "plain");
        report.m_Report.bHtml = form;
        const std::string file = run();
        const std::set<std::string> names = attributes(file, "<a name=\"");
        for (const std::string& link : attributes(file, "href=\"#"))
            EXPECT_TRUE(names.count(link)) << link;
        // The fixed count catches a section that disappears together with its link, which the loop
        // over the links would not notice. It has to be raised when a section is added.
        EXPECT_EQ(names.size(), 56u); // every section, the two shell stress faces each with its own
        if (form)
            htmlNames = names;
        else
            EXPECT_EQ(names, htmlNames);
    }
}

} // namespace
