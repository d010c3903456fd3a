/*
 * Checks the text lines of load records and the in-memory behaviour of load cases, combinations
 * and named selections. The line tests build records, write them, compare the text exactly, read
 * it back and write it again. Writers and readers report trouble through the stream's fail state,
 * which the tests inspect after the call. Labels are limited to 127 characters, counted as UTF-8
 * characters and not as bytes. The combination tests cover the order by label and the independence
 * of copies from their source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/kyLoadRecords.h"
#include "tools/tests/kyRecordLineCases.h"

// These are known by number. The check runs at compile time, so a type that stops meeting the
// concept breaks the build rather than a test.
static_assert(NumberedRecord<kyLoadCase> && NumberedRecord<kyNdLoad> && NumberedRecord<kyLnLoad>);
// Known by label: the number-only comparison must not apply to them.
static_assert(!NumberedRecord<kyLoadComb> && !NumberedRecord<kyNamedSelection> && !NumberedRecord<kyNamedView>);

namespace {

using namespace record_line_cases;

// A failed read must leave the record as it was.
template <typename R> bool rejects(const std::string& line)
{
    // The written line serves as the snapshot, since comparing numbered records looks at the
    // number alone. Members that are not on the line, such as a nodal load's status, are therefore
    // not compared.
    R r;
    const std::string before = line_of(r);
    std::istringstream in(line);
    in >> r;
    return in.fail() && line_of(r) == before;
}

// The literal is split before the 1 because a hex escape takes every hex digit that follows it:
// \x9C1 would be a single escape too large for a char.
const std::string kTraeger = "Tr\xC3\xA4ger_\xC3\x9C"
                             "1"; // Träger_Ü1

} // namespace

TEST(LoadRecordLine, WritesTheFieldsInOrderAndReadsThemBack)
{
    kyLoadCase lc(12);
    lc.label = kTraeger;
    lc.type = "Live-L";
    lc.inReport = 1;

    kyNdLoad nd(7);
    nd.status = 1; // never on the line
    nd.direction = 5;
    // Ten significant digits reach the line: this value rounds to -1234.567890 and is written as
    // -1234.56789, without the trailing zero.
    nd.value = -1234.56789012345;

    kyPtLoad pt(3);
    pt.coordinate_type = 2;
    pt.distance_type = 1;
    pt.direction = 4;
    pt.value = 2.5e-9;
    // On the line the distance comes before the value, the reverse of the order set here.
    pt.distance = 0.1234567891234;

    kyLnLoad ln(2);
    ln.coordinate_type = 1;
    ln.direction = 2;
    ln.distance1 = 0.25;
    ln.distance2 = 0.75;
    ln.value1 = -10.0;
    ln.value2 = 1e20;

    kyThermalLoad th(9);
    th.temperature = 55.5;

    kyShellLoad sh(4);
    sh.coordinate_type = 1;
    sh.direction = 2;
    sh.value = -0.0625;

    kyNamedView nv;
    nv.label = "Vue_\xC3\xA9l\xC3\xA9vation";
    nv.Tx = 12.5;
    nv.Ty = -3.0;
    nv.Rx = 0.5235987755982988;
    nv.Ry = 1.0;
    nv.Rz = -1.5707963267948966;
    nv.Zoom = 2.25;
    nv.extent = 99.0; // memory only

    // The default rows pin the initial values too, such as type DEAD for a load case and Zoom 1
    // for a named view. Changing a default changes these lines.
    const LineCase cases[] = {
        line_case("load case default", kyLoadCase(1), "1 Default DEAD 0 " + tail(10)),
        line_case("load case", lc, "12 " + kTraeger + " Live-L 1 " + tail(10)),
        line_case("nodal load default", kyNdLoad(1), "1 0 0 " + tail(5)),
        line_case("nodal load", nd, "7 5 -1234.56789 " + tail(5)),
        line_case("point load default", kyPtLoad(1), "1 0 0 0 0 0 " + tail(5)),
        line_case("point load", pt, "3 2 1 4 0.1234567891 2.5e-09 " + tail(5)),
        line_case("line load default", kyLnLoad(1), "1 0 0 0 0 0 0 0 " + tail(10)),
        line_case("line load", ln, "2 1 0 2 0.25 0.75 -10 1e+20 " + tail(10)),
        line_case("thermal load default", kyThermalLoad(1), "1 0 " + tail(10)),
        line_case("thermal load", th, "9 55.5 " + tail(10)),
        line_case("surface load default", kyShellLoad(1), "1 0 0 0 " + tail(5)),
        line_case("surface load", sh, "4 1 2 -0.0625 " + tail(5)),
        line_case("named view default", kyNamedView(), "Default 0 0 0 0 0 1 " + tail(10)),
        line_case("named view", nv, "Vue_\xC3\xA9l\xC3\xA9vation 12.5 -3 0.5235987756 1 -1.570796327 2.25 " + tail(10)),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.written, c.expected);
        EXPECT_TRUE(c.readOk);
        // Text is compared with text because digits beyond the tenth are lost in the first
        // writing. What must hold is that a record read and saved again gives the same line.
        EXPECT_EQ(c.rewritten, c.written);
    }
}

TEST(LoadRecordLine, NumbersStayClassicUnderAGroupingLocale)
{
    // A locale with digit grouping and a decimal comma would make "1.234,5" of a value.
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes ownership of the facet and deletes it with the last locale that uses it, so
    // the bare new needs no delete.
    const std::locale comma(std::locale::classic(), new CommaPoint);
    kyNdLoad nd(1234);
    nd.value = 1234.5;
    std::ostringstream os;
    // Number formatting follows the stream's locale, so a writer that did not set it aside would
    // also turn the record number into "1.234".
    os.imbue(comma);
    os << nd;
    EXPECT_EQ(os.str(), "1234 0 1234.5 " + tail(5));

    std::istringstream in(os.str());
    // In this locale the point is the digit separator, so a plain extraction would not read 1234.5
    // as a number with a fraction.
    in.imbue(comma);
    kyNdLoad back;
    in >> back;
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(back.number, 1234);
    EXPECT_EQ(back.value, 1234.5);
}

TEST(LoadRecordLine, OverlongTextIsCutAndTheRestOfTheLineStillReads)
{
    struct Case {
        const char* name;
        std::string token;
        std::string label;
    };
    const Case cases[] = {
        {"200 letters", std::string(200, 'A'), std::string(127, 'A')},
        {"longer than a token buffer", std::string(6000, 'B'), std::string(127, 'B')},
        {"200 two-byte letters",
         [] {
             std::string s;
             for (int i = 0; i < 200; ++i)
                 s += "\xC3\xA9";
             return s;
         }(),
         [] {
             std::string s;
             // 127 two-byte letters take 254 bytes. A limit counted in bytes would stop after 63
             // letters and one byte, in the middle of the 64th.
             for (int i = 0; i < 127; ++i)
                 s += "\xC3\xA9";
             return s;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields after the label show that the part cut off is consumed. If the reader stopped
        // after 127 of 200 letters, the other 73 would be taken as the type and Wind-W would land
        // on the int field.
        std::istringstream in("5 " + c.token + " Wind-W 1" + tail(10));
        kyLoadCase lc;
        in >> lc;
        ASSERT_FALSE(in.fail());
        EXPECT_EQ(lc.number, 5);
        EXPECT_EQ(lc.label, c.label);
        EXPECT_EQ(lc.type, "Wind-W");
        EXPECT_EQ(lc.inReport, 1);
    }
}

TEST(LoadRecordLine, MalformedLinesFailAndLeaveTheRecordAlone)
{
    struct Case {
        const char* name;
        // A callable per row lets one table hold rows for different record types.
        std::function<bool()> rejected;
    };
    // Some rows fail after good fields: "3 Roof" supplies a number and a label before the type is
    // missed. The record must still show its defaults, so values read early have to be held back
    // or undone. A number too large for an int is refused, not clamped.
    const Case cases[] = {
        {"empty line", [] { return rejects<kyLoadCase>(""); }},
        {"load case without its type", [] { return rejects<kyLoadCase>("3 Roof"); }},
        {"letter in an int field", [] { return rejects<kyNdLoad>("1 X 2.0" + tail(5)); }},
        {"letter in a double field", [] { return rejects<kyThermalLoad>("1 hot" + tail(10)); }},
        {"number beyond int", [] { return rejects<kyPtLoad>("99999999999 0 0 0 0.5 1" + tail(5)); }},
        {"line load cut short", [] { return rejects<kyLnLoad>("1 0 0 2 0.5"); }},
        {"named view cut short", [] { return rejects<kyNamedView>("Top 1 2 3"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.rejected());
    }
}

TEST(LoadRecordLine, TextThatWouldNotReadBackAsOneTokenFailsTheWriter)
{
    struct Case {
        const char* name;
        std::string label;
        std::string type;
    };
    // "Dead 1" with type DEAD would read back as label Dead, type 1 and the word DEAD in the int
    // field. An empty text would pull the next field into its place.
    const Case cases[] = {
        {"blank in the label", "Dead 1", "DEAD"},
        {"empty label", "", "DEAD"},
        {"empty type", "Dead1", ""},
        {"tab in the type", "Dead1", "Dead\tD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kyLoadCase lc(1);
        lc.label = c.label;
        lc.type = c.type;
        // A new stream per row, since a fail state left by one row would let the next pass
        // untested.
        std::ostringstream os;
        os << lc;
        EXPECT_TRUE(os.fail());
    }
    kyNamedView nv;
    nv.label = "My view";
    std::ostringstream os;
    os << nv;
    EXPECT_TRUE(os.fail());
}

TEST(LoadCaseType, IndexFromNameCodeOrGridTextIgnoringCase)
{
    struct Case {
        const char* text;
        int index;
    };
    // Index 7 is the answer for text that matches none of the others. The whole text must match: a
    // trailing blank in "Dead ", a part such as "Roof" and a name joined to another type's code as
    // in "Dead-L" give 7. So does "Other", which the index therefore does not tell from unknown
    // text.
    const Case cases[] = {
        {"DEAD", 0},     {"d", 0},          {"dead-d", 0},      {"Live", 1},         {"L", 1},    {"live-l", 1},
        {"roofLIVE", 2}, {"lr", 2},         {"RoofLive-Lr", 2}, {"Snow-S", 3},       {"s", 3},    {"WIND", 4},
        {"w", 4},        {"earthquake", 5}, {"E", 5},           {"Earthquake-E", 5}, {"Rain", 6}, {"rain-r", 6},
        {"Dead ", 7},    {"", 7},           {"Other", 7},       {"Dead-L", 7},       {"Roof", 7}, {"Quake", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetLoadCaseTypeIndex(c.text), c.index);
    }
    // The type a new load case starts with must be one the lookup knows.
    EXPECT_EQ(GetLoadCaseTypeIndex(kyLoadCase().type), 0);
}

TEST(LoadComb, LabelsAreCutTo127Characters)
{
    std::string wide;
    for (int i = 0; i < 200; ++i)
        wide += "\xC3\xA9";
    struct Case {
        const char* name;
        std::string text;
        std::string label;
    };
    // The row with exactly 127 letters pins the limit itself: a label of that length is kept
    // whole.
    const Case cases[] = {
        {"200 letters", std::string(200, 'x'), std::string(127, 'x')},
        {"exactly 127", std::string(127, 'y'), std::string(127, 'y')},
        {"200 two-byte letters", wide, wide.substr(0, 254)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Here the constructors do the cutting, with no reader involved, and an item's caseLabel
        // is cut like the labels.
        EXPECT_EQ(kyLoadComb(c.text).label, c.label);
        EXPECT_EQ(kyNamedSelection(c.text).label, c.label);
        EXPECT_EQ(kyLoadCombItem(c.text, 1.0).caseLabel, c.label);
    }
    const kyLoadComb d;
    EXPECT_EQ(d.label, "Default");
    // One sum covers six flags: a single flag that started at 1 would make it nonzero.
    EXPECT_EQ(d.pDelta + d.steelDesign + d.checkTotalLoadDeflection + d.checkLiveLoadDeflection + d.concreteDesign +
                  d.inReport,
              0);
    EXPECT_EQ(d.sustainedLoadFactor, 0.0);
    EXPECT_EQ(d.responseSpectrumFactor, 0.0);
    EXPECT_TRUE(d.items.empty());
    EXPECT_EQ(kyNamedSelection().label, "Default");
}

TEST(LoadComb, OrdersByLabelCharactersAndComparesCaseExactly)
{
    std::vector<kyLoadComb> combs;
    for (const char* label : {"Comb_2", "\xC3\x89ta", "comb", "Comb_10", "Zeta", "Comb"})
        combs.emplace_back(label);
    // The accented label can come last only if bytes compare as unsigned: C3 is 195 that way, but
    // negative as a signed char, which would put it first.
    std::sort(combs.begin(), combs.end());
    std::vector<std::string> order;
    for (const auto& c : combs)
        order.push_back(c.label);
    // Character order, not numeric; a prefix first; capitals before small letters; non-ASCII last.
    const std::vector<std::string> expected = {"Comb", "Comb_10", "Comb_2", "Zeta", "comb", "\xC3\x89ta"};
    EXPECT_EQ(order, expected);

    kyLoadComb a("Comb"), b("Comb");
    a.pDelta = 1;
    a.items.emplace_back("Dead", 1.4);
    EXPECT_TRUE(a == b); // only the label counts
    EXPECT_FALSE(kyLoadComb("Comb") == kyLoadComb("comb"));
    // std::sort needs a strict order, in which a label does not come before itself.
    EXPECT_FALSE(kyLoadComb("Comb") < kyLoadComb("Comb"));
}

TEST(LoadComb, CopiesOwnTheirItemsAndMovesTakeThem)
{
    kyLoadComb source("1.2D+1.6L");
    source.items = {{"Dead", 1.2}, {"Live", 1.6}, {"Snow", 0.5}};

    // The copy changes items 1 and 2 and the assigned object item 0, so storage shared by either
    // operation would show in the source, and the item tells which one it was.
    kyLoadComb copy(source);
    copy.items[1].factor = 9.0;
    copy.items[2].caseLabel = "Wind";
    kyLoadComb assigned;
    assigned = source;
    assigned.items[0].factor = -1.0;
    EXPECT_EQ(source.items[0].factor, 1.2);
    EXPECT_EQ(source.items[1].factor, 1.6);
    EXPECT_EQ(source.items[2].caseLabel, "Snow");

    // The factor 9.0 set on the copy shows whose items arrive. Move construction and move
    // assignment must both leave their source without items.
    kyLoadComb moved(std::move(copy));
    EXPECT_EQ(moved.items.size(), 3u);
    EXPECT_EQ(moved.items[1].factor, 9.0);
    EXPECT_TRUE(copy.items.empty()); // NOLINT(bugprone-use-after-move): the source is left empty
    kyLoadComb target;
    target = std::move(moved);
    EXPECT_EQ(target.items.size(), 3u);
    EXPECT_TRUE(moved.items.empty()); // NOLINT(bugprone-use-after-move)
}

TEST(LoadComb, CaseLoadsAndNamedSelectionsCopyEveryVector)
{
    kyCaseLoad loads;
    loads.ndLoads.emplace_back(1);
    loads.lnLoads.emplace_back(2);
    loads.brickThermalLoads.emplace_back(3);
    loads.areaLoads.emplace_back(4);
    // The copy is changed in two ways, elements edited in place and a vector cleared, and the
    // original must notice neither. The untouched brickThermalLoads shows that contents came
    // across.
    kyCaseLoad copy = loads;
    copy.ndLoads[0].value = 5.0;
    copy.areaLoads[0].value = 6.0;
    copy.lnLoads.clear();
    EXPECT_EQ(loads.ndLoads[0].value, 0.0);
    EXPECT_EQ(loads.areaLoads[0].value, 0.0);
    EXPECT_EQ(loads.lnLoads.size(), 1u);
    EXPECT_EQ(copy.brickThermalLoads.size(), 1u);

    kyNamedSelection sel("Roof");
    sel.nodes = {1, 2, 3};
    sel.bricks = {7};
    kyNamedSelection other = sel;
    other.nodes[0] = 99;
    other.bricks.push_back(8);
    EXPECT_EQ(sel.nodes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sel.bricks, (std::vector<int>{7}));
}
