/*
 * Checks the text lines of the node, member, shell, brick, area load, diaphragm and constraint
 * records, along with starting values and ordering. A table pairs records with their expected
 * lines and with functions that gather the fields a line carries and some that it leaves out.
 * Further tests feed in older lines, malformed lines and a stream with a foreign locale. A line
 * that can't be read completely has to leave the record as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <sstream>
#include <tuple>
#include <vector>

#include "tools/kyElementRecords.h"
#include "tools/tests/kyRecordLineTesting.h"

namespace {

// Gathers the fields that stand on the line into a tuple, so that records can be compared in one
// step. The tuple keeps the order of the line, with x, y and z before the status.
auto ndFields = [](const kyNd& r) { return std::make_tuple(r.number, r.x, r.y, r.z, r.status, r.nodeTag); };
// newNumber is not written, so a record can't get it back from the text.
auto ndOther = [](const kyNd& r) { return std::make_tuple(r.newNumber); };

auto bmFields = [](const kyBm& r) {
    return std::make_tuple(r.number, r.node1, r.node2, r.mat, r.sect, r.status, r.angle, r.cracking, r.rcCriteria,
                           r.rcClass, r.rcExcluded, r.nonlinear, r.steelCriteria, r.steelExcluded, r.inactive,
                           r.selfWeightExcluded);
};
auto bmOther = [](const kyBm& r) { return std::make_tuple(r.newNumber, r.axialForce, r.memberFlag); };

// Thickness comes before material on the line: in the sample shell, 4 is the thickness and 2 the
// material.
auto sh3Fields = [](const kyShell3& r) {
    return std::make_tuple(r.number, r.node1, r.node2, r.node3, r.thickness, r.mat, r.status, r.angle);
};
auto sh4Fields = [](const kyShell4& r) {
    return std::make_tuple(r.number, r.node1, r.node2, r.node3, r.node4, r.thickness, r.mat, r.status, r.angle,
                           r.cracking, r.rcCriteria, r.rcExcluded, r.inactive, r.selfWeightExcluded);
};
auto brickFields = [](const kyBrick& r) {
    return std::make_tuple(r.number, r.node1, r.node2, r.node3, r.node4, r.node5, r.node6, r.node7, r.node8, r.mat,
                           r.status, r.inactive, r.selfWeightExcluded);
};
auto areaFields = [](const kyAreaload& r) {
    return std::make_tuple(r.number, r.status, r.node1, r.node2, r.node3, r.node4, r.coordinate_type, r.direction,
                           r.distribution, r.value);
};
auto diaFields = [](const kyDiaphragm& r) {
    return std::make_tuple(r.number, r.status, r.node1, r.node2, r.node3, r.node4, r.type);
};
auto mdcFields = [](const kyMultiDofConstraint& r) {
    return std::make_tuple(r.number, r.status, r.node1, r.node2, r.dof1, r.dof2, r.factor1, r.factor2);
};
auto newNumberOf = [](const auto& r) { return r.newNumber; };
// Used where no field outside the line is checked. It gives 0 for every record, so two results
// always agree.
auto nothing = [](const auto&) { return 0; };

// Sets the fields on the line to values other than their defaults, so one that is skipped shows.
// newNumber is 50 and number 5, which tells the two apart. The ordering test uses this record too,
// to set its full contents against a bare one.
kyBm sampleMember()
{
    kyBm m(5);
    m.newNumber = 50;
    m.node1 = 3;
    m.node2 = 4;
    m.mat = 2;
    m.sect = 3;
    m.status = 1;
    m.angle = 0.5235987756;
    m.axialForce = -12.5;
    m.cracking = 0.35;
    m.rcCriteria = 2;
    m.rcClass = "B";
    m.rcExcluded = 1;
    m.nonlinear = 2;
    m.memberFlag = 1;
    m.steelCriteria = 4;
    m.steelExcluded = 1;
    m.inactive = 1;
    m.selfWeightExcluded = 1;
    return m;
}

// Each type appears with defaults and again with values set. The expected lines are spelled out up
// to the reserved zeros, so a change of field order or number format shows as a text difference.
std::vector<LineCase> elementLineCases()
{
    std::vector<LineCase> cases;

    kyNd nd(12);
    nd.newNumber = 99;
    nd.status = 2;
    nd.x = -3.25;
    nd.y = 1e-7;
    nd.z = 123456.789;
    nd.nodeTag = 7;
    cases.push_back(line_case("node default", kyNd(1), "1 0 0 0 0 0 " + reserved_tail(5), ndFields, ndOther));
    cases.push_back(line_case("node", nd, "12 -3.25 1e-07 123456.789 2 7 " + reserved_tail(5), ndFields, ndOther));

    cases.push_back(line_case("member default", kyBm(1), "1 -1 -1 1 1 0 0 1 1 C 0 0 1 0 0 0 " + reserved_tail(12),
                              bmFields, bmOther));
    cases.push_back(line_case("member", sampleMember(),
                              "5 3 4 2 3 1 0.5235987756 0.35 2 B 1 2 4 1 1 1 " + reserved_tail(12), bmFields, bmOther));

    kyShell3 s3(8);
    s3.newNumber = 80;
    s3.status = 1;
    s3.mat = 2;
    s3.node1 = 1;
    s3.node2 = 2;
    s3.node3 = 3;
    s3.thickness = 4;
    s3.angle = -1.5;
    cases.push_back(
        line_case("shell3 default", kyShell3(1), "1 -1 -1 -1 1 1 0 0 " + reserved_tail(5), sh3Fields, newNumberOf));
    cases.push_back(line_case("shell3", s3, "8 1 2 3 4 2 1 -1.5 " + reserved_tail(5), sh3Fields, newNumberOf));

    kyShell4 s4(9);
    s4.newNumber = 90;
    s4.mat = 3;
    s4.node1 = 5;
    s4.node2 = 6;
    s4.node3 = 7;
    s4.node4 = 8;
    s4.thickness = 2;
    s4.status = 2;
    s4.angle = 0.25;
    s4.cracking = 0.7;
    s4.rcCriteria = 3;
    s4.rcExcluded = 1;
    s4.inactive = 1;
    s4.selfWeightExcluded = 1;
    cases.push_back(line_case("shell4 default", kyShell4(1), "1 -1 -1 -1 -1 1 1 0 0 1 1 0 0 0 " + reserved_tail(10),
                              sh4Fields, newNumberOf));
    cases.push_back(
        line_case("shell4", s4, "9 5 6 7 8 2 3 2 0.25 0.7 3 1 1 1 " + reserved_tail(10), sh4Fields, newNumberOf));

    kyBrick br(10);
    br.newNumber = 100;
    br.mat = 2;
    br.node1 = 11;
    br.node2 = 12;
    br.node3 = 13;
    br.node4 = 14;
    br.node5 = 15;
    br.node6 = 16;
    br.node7 = 17;
    br.node8 = 18;
    br.status = 1;
    br.inactive = 1;
    br.selfWeightExcluded = 1;
    // The blank after the last flag and the one that opens this tail make two in a row. Both
    // belong to the expected text, as does the blank before the line end.
    const std::string brickTail = " 0 0 0 0 0 0 0 0 0 0 \n"; // ten zeros and one more blank
    cases.push_back(line_case("brick default", kyBrick(1), "1 -1 -1 -1 -1 -1 -1 -1 -1 1 0 0 0 " + brickTail,
                              brickFields, newNumberOf));
    cases.push_back(
        line_case("brick", br, "10 11 12 13 14 15 16 17 18 2 1 1 1 " + brickTail, brickFields, newNumberOf));

    kyAreaload al(3);
    al.status = 1;
    al.node1 = 1;
    al.node2 = 2;
    al.node3 = 3;
    al.node4 = 4;
    al.coordinate_type = 1;
    al.direction = 2;
    al.distribution = 3;
    al.value = -0.0125;
    cases.push_back(line_case("area load default", kyAreaload(1), "1 0 -1 -1 -1 -1 0 1 0 0 " + reserved_tail(10),
                              areaFields, nothing));
    cases.push_back(line_case("area load", al, "3 1 1 2 3 4 1 2 3 -0.0125 " + reserved_tail(10), areaFields, nothing));

    kyDiaphragm dia(2);
    dia.type = 1;
    dia.status = 1;
    dia.node1 = 4;
    dia.node2 = 5;
    // node4 keeps its default -1 and is written as such. An unset corner still takes its place on
    // the line, so the type stays the seventh field.
    dia.node3 = 6;
    cases.push_back(
        line_case("diaphragm default", kyDiaphragm(1), "1 0 -1 -1 -1 -1 0 " + reserved_tail(10), diaFields, nothing));
    cases.push_back(line_case("diaphragm", dia, "2 1 4 5 6 -1 1 " + reserved_tail(10), diaFields, nothing));

    kyMultiDofConstraint mdc(6);
    mdc.newNumber = 60;
    mdc.node1 = 7;
    mdc.node2 = 8;
    mdc.dof1 = 1;
    mdc.dof2 = 3;
    mdc.factor1 = 2.5;
    mdc.factor2 = -1.0;
    cases.push_back(line_case("constraint default", kyMultiDofConstraint(1), "1 0 -1 -1 0 0 1 1 " + reserved_tail(10),
                              mdcFields, newNumberOf));
    cases.push_back(line_case("constraint", mdc, "6 0 7 8 1 3 2.5 -1 " + reserved_tail(10), mdcFields, newNumberOf));
    return cases;
}

} // namespace

TEST(ElementRecordLine, WritesTheFieldsInOrderAndReadsThemBack)
{
    run_line_cases(elementLineCases());
}

TEST(ElementRecordLine, DefaultMemberExample)
{
    kyBm m(1);
    m.node1 = 1;
    m.node2 = 2;
    // Spelled out in full, so the layout is also pinned without the helper that builds the tail
    // elsewhere. Two blanks separate the last flag from the twelve reserved zeros.
    EXPECT_EQ(to_line(m), "1 1 2 1 1 0 0 1 1 C 0 0 1 0 0 0  0 0 0 0 0 0 0 0 0 0 0 0\n");
}

TEST(ElementRecordLine, OlderMemberAndShellLinesTakeDefaults)
{
    kyBm old;
    // This older line has only zeros after the angle 30, and they fall on the places of the later
    // fields. Cracking 0 becomes 1, class 0 becomes C and both criteria numbers become 1, while
    // the flags take the 0 as it is.
    ASSERT_TRUE(read_line("5 1 2 1 1 0 30 0 0 0 0 0 0 0 0 0 0 0 0", old));
    EXPECT_EQ(old.number, 5);
    EXPECT_EQ(old.node1, 1);
    EXPECT_EQ(old.node2, 2);
    EXPECT_EQ(old.angle, 30.0);
    EXPECT_EQ(old.cracking, 1.0);
    EXPECT_EQ(old.rcClass, "C");
    EXPECT_EQ(old.rcCriteria, 1);
    EXPECT_EQ(old.steelCriteria, 1);
    EXPECT_EQ(std::make_tuple(old.rcExcluded, old.nonlinear, old.steelExcluded, old.inactive, old.selfWeightExcluded),
              std::make_tuple(0, 0, 0, 0, 0));

    kyBm zeroSteel;
    // The replacement works field by field: only the steel criteria number is 0 here and becomes
    // 1, while concrete criteria 2, class B and nonlinear 1 stay as read.
    ASSERT_TRUE(read_line("5 1 2 1 1 0 0 1 2 B 0 1 0 0 0 0 " + reserved_tail(12), zeroSteel));
    EXPECT_EQ(zeroSteel.steelCriteria, 1);
    EXPECT_EQ(zeroSteel.rcCriteria, 2);
    EXPECT_EQ(zeroSteel.rcClass, "B");
    EXPECT_EQ(zeroSteel.nonlinear, 1);

    kyShell4 shell;
    ASSERT_TRUE(read_line("9 5 6 7 8 2 3 0 0.25 0 0 0 0 0 0 0 0 0 0", shell));
    EXPECT_EQ(shell.angle, 0.25);
    EXPECT_EQ(shell.cracking, 1.0);
    EXPECT_EQ(std::make_tuple(shell.rcCriteria, shell.rcExcluded, shell.inactive, shell.selfWeightExcluded),
              std::make_tuple(1, 0, 0, 0));
}

TEST(ElementRecordLine, MalformedLinesFailAndLeaveTheRecordAsItWas)
{
    struct Case {
        const char* name;
        // Hides the record type, so one table can hold lines for different records. The result
        // tells whether the read succeeded, and numberAfter carries out the record's number.
        std::function<bool(int& numberAfter)> read;
    };
    // The returned lambda owns its copies of the line and the record. It has to be mutable because
    // read_line changes the record, and a captured copy is const otherwise.
    auto reader = [](std::string line, auto record) {
        return [line, record](int& numberAfter) mutable {
            const bool ok = read_line(line, record);
            numberAfter = record.number;
            return ok;
        };
    };
    const Case cases[] = {
        {"empty line", reader("", kyNd())},
        {"letters in a coordinate", reader("1 abc 0 0 0 0", kyNd())},
        {"line ends early", reader("1 0 0 0", kyNd())},
        {"fraction in a node number", reader("1 1.5 2 1 1 0 0 1 1 C 0 0 1 0 0 0", kyBm())},
        {"number beyond int", reader("99999999999 1 2 1 1 0 0 1 1 C 0 0 1 0 0 0", kyBm())},
        {"member without class", reader("1 1 2 1 1 0 0 1 1", kyBm())},
        {"bad shell cracking", reader("9 5 6 7 8 2 3 0 0.25 x", kyShell4())},
        {"brick without flags", reader("10 11 12 13 14 15 16 17 18 2 1", kyBrick())},
        {"bad area load value", reader("3 1 1 2 3 4 1 2 3 - ", kyAreaload())},
        {"constraint without factor", reader("6 0 7 8 1 3 2.5", kyMultiDofConstraint())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 0, so the -1 below has to come from the record. Records made without a number
        // hold -1, while the non-empty lines begin with another number, so a partly taken line
        // would show.
        int numberAfter = 0;
        EXPECT_FALSE(c.read(numberAfter));
        EXPECT_EQ(numberAfter, -1);
    }
}

namespace {
// With this facet 1234 would be written as 1.234 and 1.5 as 1,5. The "\3" asks for groups of three
// digits, which is why the test uses a four-digit number.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
    char do_thousands_sep() const override { return '.'; }
};
} // namespace

TEST(ElementRecordLine, NumbersStayClassicWhateverTheStreamLocale)
{
    // The locale owns the facet and deletes it after its last use, so there is no delete here.
    const std::locale comma(std::locale::classic(), new CommaDecimal);
    kyNd nd(1234);
    nd.x = 1.5;
    std::ostringstream os;
    os.imbue(comma);
    os.precision(10);
    os << nd;
    EXPECT_EQ(os.str(), "1234 1.5 0 0 0 0 " + reserved_tail(5));
    // Writing a record may use classic numbers only for its own output; the caller's locale has to
    // be in place afterwards.
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(os.getloc()).decimal_point(), ',');

    // In the comma locale the point is the thousands separator, so a plain read would not take 2.5
    // as two and a half.
    std::istringstream in("1234 2.5 0 0 0 0");
    in.imbue(comma);
    kyNd back;
    ASSERT_TRUE(in >> back);
    EXPECT_EQ(back.number, 1234);
    EXPECT_EQ(back.x, 2.5);
}

TEST(ElementRecords, Defaults)
{
    const kyBm m(7);
    // newNumber starts equal to number: 7 here, and -1 for a member made without a number.
    EXPECT_EQ(m.newNumber, 7);
    EXPECT_EQ(std::make_tuple(m.node1, m.node2, m.mat, m.sect), std::make_tuple(-1, -1, 1, 1));
    EXPECT_EQ(m.cracking, 1.0);
    EXPECT_EQ(m.rcClass, "C");
    EXPECT_EQ(std::make_tuple(m.rcCriteria, m.steelCriteria), std::make_tuple(1, 1));
    EXPECT_EQ(kyBm().number, -1);
    EXPECT_EQ(kyBm().newNumber, -1);

    const kyLink link(3);
    EXPECT_EQ(std::make_tuple(link.newNumber, link.node1, link.node2, link.property1, link.property2),
              std::make_tuple(3, -1, -1, 1, 1));
    EXPECT_EQ(std::make_tuple(link.linkPoint.x, link.linkPoint.y, link.linkPoint.z), std::make_tuple(0.0, 0.0, 0.0));

    EXPECT_EQ(kyAreaload(2).direction, 1);
    EXPECT_EQ(std::make_tuple(kyMultiDofConstraint(2).factor1, kyMultiDofConstraint(2).factor2),
              std::make_tuple(1.0, 1.0));
}

TEST(ElementRecords, CompareAndSortByNumberOnly)
{
    kyBm a = sampleMember();
    // Shares the number 5 with a and has defaults elsewhere. The two still count as equal, so ==
    // doesn't tell whether two members have the same contents.
    kyBm b(a.number);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b);

    std::vector<kyNd> nodes{kyNd(3), kyNd(-2), kyNd(0), kyNd(-7), kyNd(5)};
    // Sorting by x would put this node first; by its number 3 it lands fourth.
    nodes[0].x = -100.0; // coordinates play no part
    std::sort(nodes.begin(), nodes.end());
    std::vector<int> order;
    for (const auto& n : nodes)
        order.push_back(n.number);
    EXPECT_EQ(order, (std::vector<int>{-7, -2, 0, 3, 5}));
}
