/*
 * Checks the one-line text form of the property records (materials, sections, thicknesses, levels,
 * supports, springs and releases), their defaults, and their comparison within a tolerance.
 * propertyLineCases pairs filled and default records with the exact line expected, and the helpers
 * from kyRecordLineTesting.h run those pairs. Further tests feed the reader hand-written lines
 * that are older, overlong or malformed, and give the writer text that could not be read back. The
 * last test changes one copy of a default record and checks which differences is_equal notices.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <tuple>
#include <vector>

#include "tools/kyPropertyRecords.h"
#include "tools/tests/kyRecordLineTesting.h"

namespace {

// The Fields lambdas gather the members that appear in a record's line. The Other and statusOf
// lambdas gather members that do not, such as status. A member added to a line format has to be
// added here too, or no comparison will look at it.
auto matFields = [](const kyMat& r) {
    return std::make_tuple(r.number, r.label, r.E, r.Poisson, r.Density, r.Alpha, r.fc, r.fy, r.fys);
};
auto sectFields = [](const kySect& r) {
    return std::make_tuple(r.number, r.label, r.A, r.Ay, r.Az, r.Iz, r.Iy, r.J, r.Cw, r.b, r.d, r.tf, r.tw);
};
auto thickFields = [](const kyThick& r) { return std::make_tuple(r.number, r.label, r.fThick); };
auto levelFields = [](const kyLevel& r) { return std::make_tuple(r.number, r.label, r.fElevation); };
// Array members go through values_of because std::make_tuple would turn a bare array into a
// pointer, and the comparison would then look at addresses instead of contents.
auto suptFields = [](const kySupt& r) { return std::make_tuple(r.number, r.dofFlags, values_of(r.displacement)); };
auto springFields = [](const kySpring& r) { return std::make_tuple(r.number, r.dofFlags, values_of(r.K)); };
auto springOther = [](const kySpring& r) { return std::make_tuple(r.status, values_of(r.dofState)); };
auto coupledFields = [](const kyCoupledSpring& r) { return std::make_tuple(r.number, r.dofFlags, values_of(r.K)); };
auto coupledOther = [](const kyCoupledSpring& r) {
    return std::make_tuple(r.newNumber, r.status, values_of(r.dofState));
};
auto relsFields = [](const kyRels& r) { return std::make_tuple(r.number, r.end1_Flag, r.end2_Flag); };
auto relsOther = [](const kyRels& r) {
    return std::make_tuple(r.status, values_of(r.end1_coef), values_of(r.end2_coef));
};
auto statusOf = [](const auto& r) { return r.status; };
// For records with no members outside the line: a constant compares equal to itself.
auto nothing = [](const auto&) { return 0; };

// A hex escape takes in every hex digit that follows, and here the t ends it. Before a letter from
// a to f the literal would have to be split.
const std::string kBeton = "B\xC3\xA9ton_C30/37"; // UTF-8 e-acute
const std::string kEtage = "\xC3\x89tage_2";      // UTF-8 E-acute

std::vector<LineCase> propertyLineCases()
{
    std::vector<LineCase> cases;
    // Closes each expected line. The reader can do without it, as the release lines further down
    // show.
    const std::string tail = reserved_tail(10);

    kyMat mat(4);
    mat.label = kBeton;
    mat.E = 3600;
    mat.Poisson = 0.2;
    mat.Density = 8.68e-5;
    mat.Alpha = 5.5e-6;
    mat.fc = 4;
    mat.fy = 60;
    mat.fys = 40;
    cases.push_back(line_case("material default", kyMat(1),
                              "1 Default 29000000 0.3 0.283 6.5e-06 3000 60000 60000 " + tail, matFields, nothing));
    // Small numbers are expected in the stream's short form, with a two-digit exponent: 8.68e-5
    // becomes 8.68e-05.
    cases.push_back(
        line_case("material", mat, "4 " + kBeton + " 3600 0.2 8.68e-05 5.5e-06 4 60 40 " + tail, matFields, nothing));

    kySect sect(3);
    sect.label = "W12X26";
    sect.A = 7.65;
    sect.Ay = 2.8;
    sect.Az = 4.2;
    sect.Iz = 204;
    sect.Iy = 17.3;
    sect.J = 0.3;
    sect.Cw = 607;
    sect.b = 6.49;
    sect.d = 12.2;
    sect.tf = 0.38;
    sect.tw = 0.23;
    cases.push_back(
        line_case("section default", kySect(1), "1 Default 1 1 1 1 1 1 0 0 0 0 0 " + tail, sectFields, nothing));
    cases.push_back(line_case("section", sect, "3 W12X26 7.65 2.8 4.2 204 17.3 0.3 607 6.49 12.2 0.38 0.23 " + tail,
                              sectFields, nothing));

    kyThick thick(2);
    thick.label = "Slab_200";
    // Ten significant digits, so a writer left at the stream's default precision of six would give
    // 7.87402 and fail the comparison.
    thick.fThick = 7.874015748;
    cases.push_back(line_case("thickness default", kyThick(1), "1 Default 1 " + tail, thickFields, nothing));
    cases.push_back(line_case("thickness", thick, "2 Slab_200 7.874015748 " + tail, thickFields, nothing));

    kyLevel level(5);
    level.label = kEtage;
    level.fElevation = -144;
    cases.push_back(line_case("level default", kyLevel(1), "1 Default 0 " + tail, levelFields, nothing));
    cases.push_back(line_case("level", level, "5 " + kEtage + " -144 " + tail, levelFields, nothing));

    kySupt supt(7);
    // Set to a non-default value although the expected line has no place for it, which makes a
    // writer that lets it into the text fail.
    supt.status = 1;
    supt.dofFlags = "110001";
    const double settlement[6] = {0.5, 0, -0.25, 0, 0.001, 0};
    std::copy(std::begin(settlement), std::end(settlement), supt.displacement);
    cases.push_back(line_case("support default", kySupt(1), "1 111111 0 0 0 0 0 0 " + tail, suptFields, statusOf));
    cases.push_back(line_case("support", supt, "7 110001 0.5 0 -0.25 0 0.001 0 " + tail, suptFields, statusOf));

    kySpring spring(8);
    spring.status = 1;
    // The flags are text, not numbers: the leading zero has to survive, and digits other than 0
    // and 1 occur.
    spring.dofFlags = "012000";
    const double k[6] = {100, 200.5, 0, 0, 0, 1e6};
    std::copy(std::begin(k), std::end(k), spring.K);
    spring.dofState[0] = 1;
    cases.push_back(
        line_case("spring default", kySpring(1), "1 000000 0 0 0 0 0 0 " + tail, springFields, springOther));
    cases.push_back(line_case("spring", spring, "8 012000 100 200.5 0 0 0 1000000 " + tail, springFields, springOther));

    kyCoupledSpring coupled(9);
    // newNumber differs from number so that writing the wrong one of the two would show at the
    // start of the line.
    coupled.newNumber = 90;
    coupled.status = 1;
    coupled.dofFlags = "100000";
    std::string coupledLine = "9 100000 ";
    std::string zeros;
    // K gets 1 to 20 and then -0.5, so a swapped or dropped position changes the line. The text is
    // built from the integer i + 1 because std::to_string of a double would add six decimals.
    for (int i = 0; i < 21; ++i) {
        coupled.K[i] = i < 20 ? i + 1 : -0.5;
        coupledLine += i < 20 ? std::to_string(i + 1) + " " : "-0.5 ";
        zeros += "0 ";
    }
    coupled.dofState[5] = 1;
    cases.push_back(line_case("coupled spring default", kyCoupledSpring(1), "1 000000 " + zeros + tail, coupledFields,
                              coupledOther));
    cases.push_back(line_case("coupled spring", coupled, coupledLine + tail, coupledFields, coupledOther));

    kyRels rels(11);
    rels.status = 1;
    rels.end1_Flag = "000001";
    rels.end2_Flag = "000011";
    // The coefficients are given values, but the line holds only the number and the two flag
    // strings.
    rels.end1_coef[5] = 0.5;
    rels.end2_coef[4] = 0.25;
    cases.push_back(line_case("release default", kyRels(1), "1 000000 000000 " + tail, relsFields, relsOther));
    cases.push_back(line_case("release", rels, "11 000001 000011 " + tail, relsFields, relsOther));
    return cases;
}

// Takes the numbers as text so that a test controls the exact tokens, such as 2.5e7 or a strength
// of 0.
std::string materialLine(const std::string& label, const std::string& E, const std::string& strengths)
{
    return "1 " + label + " " + E + " 0.3 0.283 6.5e-06 " + strengths + " " + reserved_tail(10);
}

} // namespace

TEST(PropertyRecordLine, WritesTheFieldsInOrderAndReadsThemBack)
{
    run_line_cases(propertyLineCases());
}

// A strength of zero is replaced by a default chosen from the size of E: above 1e6 the values are
// 3000, 60000 and 60000, otherwise 3, 60 and 60. Exactly 1000000 still falls in the lower group.
// Strengths that are present are kept, so 4000 0 50000 becomes 4000, 60000, 50000.
TEST(PropertyRecordLine, OlderMaterialLinesTakeStrengthsByUnitSystem)
{
    struct Case {
        const char* E;
        const char* strengths;
        double fc, fy, fys;
    };
    const Case cases[] = {
        {"3600", "0 0 0", 3, 60, 60},                     // kip-inch
        {"3600000", "0 0 0", 3000, 60000, 60000},         // pound-inch
        {"1000000", "0 0 0", 3, 60, 60},                  // not above 1e6
        {"29000000", "4000 0 50000", 4000, 60000, 50000}, // only the zeros are replaced
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.E);
        // A new material already holds 3000, 60000 and 60000, so the cases expecting 3, 60 and 60
        // prove that the reader set them.
        kyMat m;
        ASSERT_TRUE(read_line(materialLine("Concrete", c.E, c.strengths), m));
        EXPECT_EQ(std::make_tuple(m.fc, m.fy, m.fys), std::make_tuple(c.fc, c.fy, c.fys));
    }
}

// The limit is 127 characters, not bytes: 200 two-byte umlauts are cut to 127 of them, which is
// 254 bytes. A byte that is not valid UTF-8 is taken as Windows-1252, so 0xE4 becomes C3 A4. The
// cut-off rest of a token must still be consumed, or it would be read as E.
TEST(PropertyRecordLine, LabelTokensAreCutAndMadeUtf8)
{
    struct Case {
        const char* name;
        std::string token;
        std::string label;
    };
    const std::string aUmlaut = "\xC3\xA4";
    std::string manyUmlauts, cutUmlauts;
    for (int i = 0; i < 200; ++i)
        manyUmlauts += aUmlaut;
    for (int i = 0; i < 127; ++i)
        cutUmlauts += aUmlaut;
    const Case cases[] = {
        {"100000 bytes", std::string(100000, 'A'), std::string(127, 'A')},
        {"200 two-byte characters", manyUmlauts, cutUmlauts},
        {"Windows-1252 byte", "Stahl\xE4", "Stahl" + aUmlaut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kyMat m;
        ASSERT_TRUE(read_line(materialLine(c.token, "2.5e7", "3000 60000 60000"), m));
        EXPECT_EQ(m.label, c.label);
        EXPECT_EQ(m.E, 2.5e7); // the fields after the token are still in step
        EXPECT_EQ(m.fys, 60000.0);
    }
}

TEST(PropertyRecordLine, MalformedLinesFailAndLeaveTheRecordAsItWas)
{
    // Wraps one line and one record in a common function type, since the cases use different
    // record classes. Both are captured by value, and the lambda is mutable because read_line
    // changes the captured record. The record's number is handed back for checking.
    auto reader = [](std::string line, auto record) {
        return std::function<bool(int&)>([line, record](int& numberAfter) mutable {
            const bool ok = read_line(line, record);
            numberAfter = record.number;
            return ok;
        });
    };
    // The lines fail at different depths: at once after the number, on letters where a value
    // belongs, or one value short, as with 20 of the 21 stiffnesses. Flag strings fail when
    // shorter than six characters or when not plain ASCII.
    const std::pair<const char*, std::function<bool(int&)>> cases[] = {
        {"letters for E", reader("1 Steel x 0.3 0.283 6.5e-06 0 0 0", kyMat())},
        {"material without label", reader("1", kyMat())},
        {"section ends early", reader("3 W12X26 7.65 2.8 4.2 204 17.3 0.3 607 6.49 12.2 0.38", kySect())},
        {"thickness without value", reader("2 Slab", kyThick())},
        {"letters in a settlement", reader("7 110001 0.5 0 abc 0 0 0", kySupt())},
        {"short support flags", reader("7 11 0 0 0 0 0 0", kySupt())},
        {"non-ASCII spring flag", reader("8 01200\xE4 0 0 0 0 0 0", kySpring())},
        {"coupled spring with 20 values",
         reader("9 000000 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20", kyCoupledSpring())},
        {"release without second end", reader("11 000001", kyRels())},
    };
    for (const auto& [name, read] : cases) {
        SCOPED_TRACE(name);
        int numberAfter = 0;
        EXPECT_FALSE(read(numberAfter));
        // The number is the first token and valid in these lines, so a reader that stored fields
        // as it went would leave 1, 3 or 7 here instead of the default -1.
        EXPECT_EQ(numberAfter, -1);
    }
}

// Too long is tolerated where too short is an error: 0000011111 keeps its first six characters,
// and the second flag string is still read from its own token.
TEST(PropertyRecordLine, LongFlagTokenIsCutToSixCharacters)
{
    kyRels r;
    ASSERT_TRUE(read_line("11 0000011111 000010", r));
    EXPECT_EQ(r.end1_Flag, "000001");
    EXPECT_EQ(r.end2_Flag, "000010");
}

// Tokens are separated by blanks, so the label "Beam 1" would come back as the label Beam with E =
// 1 and later fields shifted by one. An empty label would let the next value slip into its place.
// The writer reports such text through the stream's fail state.
TEST(PropertyRecordLine, TextThatWouldNotReadBackFailsTheWriter)
{
    auto writes = [](const auto& record) {
        // A new stream for each record, because a fail state would stay set and spoil the next
        // check.
        std::ostringstream os;
        os << record;
        return !os.fail();
    };
    kyMat blank(1);
    blank.label = "Beam 1";
    kyThick empty(1);
    empty.label = "";
    kySupt shortFlags(1);
    shortFlags.dofFlags = "11";
    kyRels accented(1);
    accented.end2_Flag = "00000\xC3\xA4";
    EXPECT_FALSE(writes(blank));
    EXPECT_FALSE(writes(empty));
    EXPECT_FALSE(writes(shortFlags));
    EXPECT_FALSE(writes(accented));

    // An overlong label is no failure: it is cut to the same 127 characters the reader keeps.
    kySect longLabel(1);
    longLabel.label = std::string(300, 'S');
    EXPECT_EQ(to_line(longLabel), "1 " + std::string(127, 'S') + " 1 1 1 1 1 1 0 0 0 0 0 " + reserved_tail(10));
}

// A support starts with its six flags set, while springs and releases start with theirs clear. A
// coupled spring takes the constructor's number as its newNumber too, and a material built without
// a number gets -1.
TEST(PropertyRecords, Defaults)
{
    const kySupt s(3);
    EXPECT_EQ(s.dofFlags, "111111"); // fixed in all six
    EXPECT_EQ(values_of(s.displacement), std::vector<double>(6, 0.0));
    const kyRels r(3);
    EXPECT_EQ(std::make_tuple(r.end1_Flag, r.end2_Flag), std::make_tuple("000000", "000000"));
    EXPECT_EQ(kySpring(3).dofFlags, "000000");
    EXPECT_EQ(kyCoupledSpring(3).newNumber, 3);
    const kyMat m;
    EXPECT_EQ(m.number, -1);
    EXPECT_EQ(matFields(m),
              std::make_tuple(-1, std::string("Default"), 2.9e7, 0.3, 0.283, 6.5e-6, 3000.0, 60000.0, 60000.0));
    EXPECT_EQ(std::make_tuple(kyThick().fThick, kyLevel().fElevation), std::make_tuple(1.0, 0.0));
}

// The tolerance is relative to the sum of the two values. Densities 0.283 and 0.2830001 differ by
// 1e-7 against a bound of about 2.8e-7 and are equal, while scaling E by 1.000002 gives twice the
// allowed difference. For materials, E, Poisson and Density count.
TEST(PropertyRecords, ToleranceComparisonLooksOnlyAtStiffnessProperties)
{
    const double tol = 5e-7;
    struct Case {
        const char* name;
        std::function<void(kyMat&)> editMat;
        bool equal;
    };
    const Case matCases[] = {
        {"fc, fy, fys, Alpha and label",
         [](kyMat& m) {
             m.fc = 4000;
             m.fy = 1;
             m.fys = 2;
             m.Alpha = 1;
             m.label = "X";
         },
         true},
        {"E beyond tolerance", [](kyMat& m) { m.E *= 1.000002; }, false},
        {"Poisson beyond tolerance", [](kyMat& m) { m.Poisson = 0.30001; }, false},
        {"density within tolerance", [](kyMat& m) { m.Density = 0.2830001; }, true},
        {"density beyond tolerance", [](kyMat& m) { m.Density = 0.2831; }, false},
    };
    for (const auto& c : matCases) {
        SCOPED_TRACE(c.name);
        // Different numbers on purpose: they must not keep two otherwise equal materials apart.
        kyMat a(1), b(2);
        c.editMat(b);
        EXPECT_EQ(is_equal(a, b, tol), c.equal);
        EXPECT_EQ(is_equal(b, a, tol), c.equal);
    }

    struct SectCase {
        const char* name;
        std::function<void(kySect&)> edit;
        bool equal;
    };
    // Areas, inertias and torsion decide. The outline dimensions, Cw and the label may differ
    // freely. An area of 1.000002 against 1 differs by 2e-6 where about 1e-6 is allowed, and
    // 1.0000005 stays within it.
    const SectCase sectCases[] = {
        {"dimensions, Cw and label",
         [](kySect& s) {
             s.b = 6;
             s.d = 12;
             s.tf = 1;
             s.tw = 1;
             s.Cw = 9;
             s.label = "Y";
         },
         true},
        {"area apart by more than 5e-7 of the sum", [](kySect& s) { s.A = 1.000002; }, false},
        {"area apart by less", [](kySect& s) { s.A = 1.0000005; }, true},
        {"shear area", [](kySect& s) { s.Az = 0.9; }, false},
        {"inertia", [](kySect& s) { s.Iy = 2; }, false},
        {"torsion", [](kySect& s) { s.J = 1.1; }, false},
    };
    for (const auto& c : sectCases) {
        SCOPED_TRACE(c.name);
        kySect a(1), b(1);
        c.edit(b);
        EXPECT_EQ(is_equal(a, b, tol), c.equal);
    }

    // For values near 8 the bound is 5e-7 * 16 = 8e-6, so a difference of 1e-6 passes and one of
    // 1e-5 does not.
    kyThick t1(1), t2(1), t3(1);
    t1.fThick = 8.0;
    t2.fThick = 8.000001;
    t3.fThick = 8.00001;
    EXPECT_TRUE(is_equal(t1, t2, tol));
    EXPECT_FALSE(is_equal(t1, t3, tol));
}
