/*
 * Checks how the beam, column, plate and steel criteria records are written to a line of text,
 * read back and compared. The line tests look at the stream state as well as the values, since a
 * bad line has to show as a failed stream. The comparison tests start from a default pair, change
 * it and ask for the answer in both directions. Cases work on fresh records, so none depends on
 * the one before.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/kyCriteriaRecords.h"
#include "tools/tests/kyRecordLineCases.h"

namespace {

using namespace record_line_cases;

// b is changed from a copy of a; the comparison must give the same answer both ways round.
template <typename R> struct EqualCase {
    const char* name;
    // Gets both records because some cases have to set a as well: a field that starts at 0 can't
    // be moved by scaling. The lambdas in the tables capture nothing, which lets them convert to a
    // plain function pointer.
    void (*change)(R& a, R& b);
    bool equal;
};

// N is deduced from the table, so a new row needs no count to be kept. Both orders are tried
// because a tolerance taken from one side only could give two different answers.
template <typename R, std::size_t N> void check_equal_cases(const EqualCase<R> (&cases)[N])
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        R a(1), b(2); // the number is never compared
        c.change(a, b);
        EXPECT_EQ(is_equal(a, b, 5e-7), c.equal);
        EXPECT_EQ(is_equal(b, a, 5e-7), c.equal);
    }
}

// For a cover of 2.5 the change is 2.5e-7 and the limit 5e-7 * 5 = 2.5e-6, so the pair counts as
// equal. With kOutside the change is 2.5e-5, ten times the limit.
constexpr double kWithin = 1.0 + 1e-7; // well inside 5e-7 of the sum
constexpr double kOutside = 1.0 + 1e-5;

} // namespace

TEST(CriteriaRecordLine, WritesTheFieldsInOrderAndReadsThemBack)
{
    kyBmRcCrit bm(3);
    bm.label = "Poutre_\xCE\xB2"; // Poutre_β
    bm.topCover = 1.5;
    bm.bottomCover = 2.0;
    bm.stirrupLegs = 4;
    bm.stirrupBarIndex = 3;
    bm.beamValues[0] = 0.1;
    bm.beamValues[1] = -2.0;
    bm.beamValues[2] = 3e-5;
    // Has more digits than the line keeps: it is written as 123456789.1, with ten significant
    // digits, so the value read back differs from this one.
    bm.beamValues[3] = 123456789.123;

    kyColRcCrit col(2);
    col.label = "Col-A/1";
    // sway[1] keeps its default 1, so the pair is written as 0 1 and a swap of the two would show.
    col.sway[0] = 0;
    col.Lu[0] = 144.0;
    col.Lu[1] = 120.5;
    col.K[0] = 1.2;
    col.K[1] = 0.8;
    col.Cm[0] = 0.85;
    col.Cm[1] = 0.6;
    col.cover = 1.75;
    col.stirruplegs = 3;
    col.stirrupBarIndex = 1;
    col.barLayout = 3;
    col.colBarStartIndex = 4;
    col.colBarEndIndex = 8;
    col.confinement = 1;

    kyPlateRcCrit pl(5);
    pl.label = "Dalle_\xC3\xBC";
    pl.cover_x_bottom = 0.75;
    pl.cover_y_bottom = 1.0;
    pl.cover_x_top = 1.25;
    pl.cover_y_top = 1.5;

    kySteelCrit st(6);
    st.label = "Tr\xC3\xA4ger";
    st.sectionPrefix = "W12,W14";
    st.sway[0] = 0;
    st.sway[1] = 0;
    st.Lb = 96.0;
    st.Cb = 1.14;
    st.Lu[0] = 240.0;
    st.Lu[1] = 120.0;
    st.Lu[2] = 60.0;
    st.K[0] = 2.1;
    st.K[1] = 0.65;
    st.Cm[0] = 0.85;
    st.maxRatio = 0.95;
    st.continuouslyBraced = 1;

    // Each type goes through once with defaults and once with values set. The expected texts fix
    // the field order that reading depends on: in the column line the bar layout 3 stands between
    // the tie size 1 and the bar sizes 4 and 8.
    const LineCase cases[] = {
        line_case("beam default", kyBmRcCrit(1), "1 Default 2.5 2.5 2 0 0 0 0 0 " + tail(10)),
        line_case("beam", bm, "3 Poutre_\xCE\xB2 1.5 2 4 3 0.1 -2 3e-05 123456789.1 " + tail(10)),
        // start and end bar size 5, two tie legs, cover 2.5, bar layout 1
        line_case("column default", kyColRcCrit(1), "1 Default 1 1 0 0 1 1 1 1 2.5 2 0 1 5 5 0 " + tail(14)),
        line_case("column", col, "2 Col-A/1 0 1 144 120.5 1.2 0.8 0.85 0.6 1.75 3 1 3 4 8 1 " + tail(14)),
        line_case("plate default", kyPlateRcCrit(1), "1 Default 2.5 2.5 2.5 2.5 " + tail(10)),
        line_case("plate", pl, "5 Dalle_\xC3\xBC 0.75 1 1.25 1.5 " + tail(10)),
        line_case("steel default", kySteelCrit(1), "1 Default Default 1 1 0 1 0 0 0 1 1 1 1 1 1 0 " + tail(14)),
        line_case("steel", st, "6 Tr\xC3\xA4ger W12,W14 0 0 96 1.14 240 120 60 2.1 0.65 1 0.85 1 0.95 1 " + tail(14)),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.written, c.expected);
        EXPECT_TRUE(c.readOk);
        // The second text is compared with the first and not with the record, because the first
        // writing has already rounded: 123456789.123 comes back as 123456789.1 and is then written
        // the same again.
        EXPECT_EQ(c.rewritten, c.written);
    }
}

TEST(CriteriaRecordLine, SteelMaxRatioNotAboveZeroBecomesOne)
{
    // Holds fifteen fields, from the number to the second moment factor. The cases add the max
    // ratio and the bracing flag, the last two before the reserved zeros.
    const std::string head = "4 S1 W 1 1 0 1 0 0 0 1 1 1 1 1 ";
    struct Case {
        const char* name;
        std::string line;
        double maxRatio;
        int braced;
    };
    // The last case drops the blank at the end of head because tail brings its own. The first two
    // reserved zeros then fall on ratio and bracing: the ratio 0 becomes 1 and the bracing stays
    // 0.
    const Case cases[] = {
        {"zero", head + "0 1" + tail(14), 1.0, 1},
        {"negative", head + "-0.5 0" + tail(14), 1.0, 0},
        {"valid ratio kept", head + "0.8 0" + tail(14), 0.8, 0},
        {"above one kept for the design check", head + "1.2 0" + tail(14), 1.2, 0},
        {"older form, reserved zeros in the last two places", head.substr(0, head.size() - 1) + tail(14), 1.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.line);
        kySteelCrit st;
        in >> st;
        ASSERT_FALSE(in.fail());
        EXPECT_EQ(st.number, 4);
        EXPECT_EQ(st.maxRatio, c.maxRatio);
        EXPECT_EQ(st.continuouslyBraced, c.braced);
    }
}

TEST(CriteriaRecordLine, MalformedLinesFailAndLeaveTheRecordAlone)
{
    struct Case {
        const char* name;
        std::string line;
    };
    // The second line fails only at its fifth field, after the number, the label and both covers
    // have been read.
    const Case cases[] = {
        {"cut short", "1 Default 2.5"},
        {"letter in the stirrup legs", "1 Default 2.5 2.5 two 0 0 0 0 0" + tail(10)},
        {"no label", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kyBmRcCrit bm(8);
        // Neither 8 nor 3.0 occurs in the lines, so a field taken over before the failure would
        // show. The record may change only once the whole line has been read.
        bm.topCover = 3.0;
        std::istringstream in(c.line);
        in >> bm;
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(bm.number, 8);
        EXPECT_EQ(bm.topCover, 3.0);
        EXPECT_EQ(bm.label, "Default");
    }
    kySteelCrit st;
    // With 0.5 both wrong outcomes would show: the 0 copied from the line, and the 1 that replaces
    // it.
    st.maxRatio = 0.5;
    std::istringstream in("2 S1 W 1 1 0 1 0 0 0 1 1 1 1 1 0"); // ratio 0, then the line ends
    in >> st;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(st.maxRatio, 0.5);

    kySteelCrit blank(1);
    blank.sectionPrefix = "W12 W14";
    std::ostringstream os;
    os << blank;
    EXPECT_TRUE(os.fail()); // would read back as two fields
}

TEST(CriteriaCompare, BeamCriteria)
{
    const EqualCase<kyBmRcCrit> cases[] = {
        {"label and the four further values are not compared",
         [](kyBmRcCrit&, kyBmRcCrit& b) {
             b.label = "Other";
             // Far from the default 0, so the pair can only count as equal if this field is left
             // out of the comparison.
             b.beamValues[2] = 9.0;
         },
         true},
        {"top cover within tolerance", [](kyBmRcCrit&, kyBmRcCrit& b) { b.topCover *= kWithin; }, true},
        {"top cover outside", [](kyBmRcCrit&, kyBmRcCrit& b) { b.topCover *= kOutside; }, false},
        {"bottom cover outside", [](kyBmRcCrit&, kyBmRcCrit& b) { b.bottomCover *= kOutside; }, false},
        {"stirrup legs 2 and 3", [](kyBmRcCrit&, kyBmRcCrit& b) { b.stirrupLegs = 3; }, false},
        {"stirrup bar size", [](kyBmRcCrit&, kyBmRcCrit& b) { b.stirrupBarIndex = 1; }, false},
    };
    check_equal_cases(cases);
}

TEST(CriteriaCompare, ColumnCriteria)
{
    const EqualCase<kyColRcCrit> cases[] = {
        {"label is not compared", [](kyColRcCrit&, kyColRcCrit& b) { b.label = "Other"; }, true},
        {"unbraced length within tolerance",
         [](kyColRcCrit& a, kyColRcCrit& b) {
             // The default length is 0, and scaling 0 gives 0 again. Both records therefore get a
             // real length first: 144 against 144.0000144.
             a.Lu[0] = 144.0;
             b.Lu[0] = 144.0 * kWithin;
         },
         true},
        {"sway about y", [](kyColRcCrit&, kyColRcCrit& b) { b.sway[1] = 0; }, false},
        {"Luy", [](kyColRcCrit&, kyColRcCrit& b) { b.Lu[1] = 120.0; }, false},
        {"Kx", [](kyColRcCrit&, kyColRcCrit& b) { b.K[0] *= kOutside; }, false},
        {"second moment factor", [](kyColRcCrit&, kyColRcCrit& b) { b.Cm[1] = 0.6; }, false},
        {"cover", [](kyColRcCrit&, kyColRcCrit& b) { b.cover *= kOutside; }, false},
        {"tie legs", [](kyColRcCrit&, kyColRcCrit& b) { b.stirruplegs = 4; }, false},
        {"tie size", [](kyColRcCrit&, kyColRcCrit& b) { b.stirrupBarIndex = 2; }, false},
        {"start bar size", [](kyColRcCrit&, kyColRcCrit& b) { b.colBarStartIndex = 4; }, false},
        {"end bar size", [](kyColRcCrit&, kyColRcCrit& b) { b.colBarEndIndex = 9; }, false},
        {"bar layout", [](kyColRcCrit&, kyColRcCrit& b) { b.barLayout = 0; }, false},
        {"confinement", [](kyColRcCrit&, kyColRcCrit& b) { b.confinement = 1; }, false},
    };
    check_equal_cases(cases);
}

TEST(CriteriaCompare, PlateCriteria)
{
    const EqualCase<kyPlateRcCrit> cases[] = {
        {"label is not compared", [](kyPlateRcCrit&, kyPlateRcCrit& b) { b.label = "Other"; }, true},
        {"all covers within tolerance",
         [](kyPlateRcCrit&, kyPlateRcCrit& b) {
             b.cover_x_bottom *= kWithin;
             b.cover_y_bottom *= kWithin;
             b.cover_x_top *= kWithin;
             b.cover_y_top *= kWithin;
         },
         true},
        {"x bottom", [](kyPlateRcCrit&, kyPlateRcCrit& b) { b.cover_x_bottom = 2.0; }, false},
        {"y bottom", [](kyPlateRcCrit&, kyPlateRcCrit& b) { b.cover_y_bottom = 2.0; }, false},
        {"x top", [](kyPlateRcCrit&, kyPlateRcCrit& b) { b.cover_x_top = 2.0; }, false},
        {"y top", [](kyPlateRcCrit&, kyPlateRcCrit& b) { b.cover_y_top = 2.0; }, false},
    };
    check_equal_cases(cases);
}

TEST(CriteriaCompare, SteelCriteria)
{
    // In the Lb case the limit is a share of the values: 5e-7 * (0 + 1e-9) = 5e-16, far below the
    // difference of 1e-9. A length of 0 therefore differs from even a tiny one.
    const EqualCase<kySteelCrit> cases[] = {
        {"prefixes W12 and w12",
         [](kySteelCrit& a, kySteelCrit& b) {
             a.sectionPrefix = "W12";
             b.sectionPrefix = "w12";
         },
         true},
        {"label is not compared", [](kySteelCrit&, kySteelCrit& b) { b.label = "Other"; }, true},
        {"Cb within tolerance", [](kySteelCrit&, kySteelCrit& b) { b.Cb *= kWithin; }, true},
        {"prefixes W12 and W14",
         [](kySteelCrit& a, kySteelCrit& b) {
             a.sectionPrefix = "W12";
             b.sectionPrefix = "W14";
         },
         false},
        {"max ratio", [](kySteelCrit&, kySteelCrit& b) { b.maxRatio = 0.9; }, false},
        {"continuous bracing", [](kySteelCrit&, kySteelCrit& b) { b.continuouslyBraced = 1; }, false},
        {"sway about x", [](kySteelCrit&, kySteelCrit& b) { b.sway[0] = 0; }, false},
        {"Lb 0 and 1e-9: relative, no floor", [](kySteelCrit&, kySteelCrit& b) { b.Lb = 1e-9; }, false},
        {"Cb", [](kySteelCrit&, kySteelCrit& b) { b.Cb = 0.0; }, false},
        {"Luz", [](kySteelCrit&, kySteelCrit& b) { b.Lu[2] = 60.0; }, false},
        {"Kz", [](kySteelCrit&, kySteelCrit& b) { b.K[2] *= kOutside; }, false},
        {"first moment factor", [](kySteelCrit&, kySteelCrit& b) { b.Cm[0] = 0.85; }, false},
    };
    check_equal_cases(cases);
}
