#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>
#include <vector>

#include "tools/kvsListText.h"
#include "tools/kyException.h"

namespace {

using Strings = std::vector<std::string>;

TEST(ListText, TypedPoints)
{
    struct Case {
        const char* text;
        kyPoint base;
        bool ok;
        double x, y, z;
    };
    const kyPoint base(1, 2, 3);
    const Case cases[] = {
        {"10,20,30", {}, true, 10, 20, 30},
        {"10,20", {}, true, 10, 20, 0},
        {"1,2,3,4", {}, true, 1, 2, 3},
        {"1,,3", {}, true, 1, 0, 3},
        {"1,2,", {}, true, 1, 2, 0}, // a last comma separates nothing
        {"-1.5e1,+2,.5", {}, true, -15, 2, 0.5},
        {"@5,0", base, true, 6, 2, 3},
        {"@0,0,-3", base, true, 1, 2, 0},
        {"10<30", {}, true, 8.660254037844, 5.0, 0},
        {"@2<180", base, true, -1, 2, 3},
        {"-2<0", {}, true, -2, 0, 0},
        // refused: blanks, one number, a comma that separates nothing, zero radius, no angle, other letters
        {"1 2 3", {}, false, 0, 0, 0},
        {"10", {}, false, 0, 0, 0},
        {",5", {}, false, 0, 0, 0},
        {"5,", {}, false, 0, 0, 0},
        {"0<45", {}, false, 0, 0, 0},
        {"<45", {}, false, 0, 0, 0},
        {"5<", {}, false, 0, 0, 0},
        {"", {}, false, 0, 0, 0},
        {"@", base, false, 0, 0, 0},
        {"1,2a", {}, false, 0, 0, 0},
        {"1e999,0", {}, false, 0, 0, 0},
        {"1e400<30", {}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double x = 99, y = 99, z = 99;
        EXPECT_EQ(read_xyz_from_string(x, y, z, c.text, c.base), c.ok);
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
        EXPECT_NEAR(z, c.z, 1e-9);
    }
}

TEST(ListText, PolarPointUsesRoundedPi)
{
    // 3.141592654 exceeds pi by 4.1e-10, so a right angle leaves x = -10 * 2.05e-10.
    double x, y, z;
    ASSERT_TRUE(read_xyz_from_string(x, y, z, "10<90", {}));
    EXPECT_NEAR(x, -2.05e-9, 1e-11);
    EXPECT_NEAR(y, 10.0, 1e-12);
}

TEST(ListText, NumbersIgnoreTheGlobalLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    double x, y, z;
    const bool ok = read_xyz_from_string(x, y, z, "1.5,2.25", {});
    std::vector<double> values;
    ParseList(values, "2@0.5");
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(ok);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 2.25);
    EXPECT_EQ(values, (std::vector<double>{0.5, 0.5}));
}

TEST(ListText, NodeLists)
{
    struct Case {
        const char* text;
        bool ok;
        std::vector<int> appended;
    };
    const Case cases[] = {
        {"1,5,9", true, {1, 5, 9}}, {"007,2147483647", true, {7, INT_MAX}},
        {"1,,9", false, {}},        {"", false, {}},
        {",5", false, {}},          {"12,", false, {}},
        {"2147483648", false, {}},  {"1,4294967297", false, {}},
        {"99999999999", false, {}}, {"1;5", false, {}},
        {"1, 5", false, {}},        {"-1", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> nodes = {7}; // not emptied
        EXPECT_EQ(read_nodes_from_string(nodes, c.text), c.ok);
        std::vector<int> expected = {7};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(nodes, expected);
    }
}

TEST(ListText, NumberListsWithRepeats)
{
    struct Case {
        const char* text;
        int result;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"3@2,4", 1, {2, 2, 2, 4}},
        {"0@7", 1, {7}},
        {"-2@3", 1, {3}},
        {"1,2,", 1, {1, 2, 0}},
        {" 2 @ 1.5", 1, {1.5, 1.5}},
        {"2@", 1, {0, 0}},
        {"@5", 1, {5}},
        {"2.9@1", 1, {1, 1}},
        {"x", 1, {0}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<double> values = {99};
        EXPECT_EQ(ParseList(values, c.text), c.result);
        EXPECT_EQ(values, c.values);
    }
}

TEST(ListText, NumberListsRefuseHugeCountsAndNonFiniteValues)
{
    const char* refused[] = {"1000000000@1", "99999999999@1", "60000@1,60000@2", "1e999", "2@nan", "3,-inf"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        std::vector<double> values = {99};
        try {
            ParseList(values, text);
            ADD_FAILURE() << "accepted";
        } catch (const kyException& e) {
            EXPECT_NE(e.message.find('"'), std::string::npos) << e.message; // names the item
        }
        EXPECT_TRUE(values.empty());
    }

    std::vector<double> values;
    EXPECT_EQ(ParseList(values, std::to_string(kMaxListValues) + "@1"), 1);
    EXPECT_EQ(values.size(), kMaxListValues);
}

TEST(ListText, CountAndValueTexts)
{
    Strings counts = {"c"}, values = {"v"};
    EXPECT_EQ(ParseList(counts, values, "3@2,4, 2 @ 5"), 1);
    EXPECT_EQ(counts, (Strings{"c", "3", "", " 2 "}));
    EXPECT_EQ(values, (Strings{"v", "2", "4", " 5"}));
    EXPECT_EQ(ParseList(counts, values, ""), 0);
    EXPECT_EQ(counts.size(), 4u);
}

TEST(ListText, NameLists)
{
    Strings items = {"first"};
    EXPECT_EQ(ParseList(items, " DEAD , live\t,, Wind X "), 1);
    EXPECT_EQ(items, (Strings{"first", "DEAD", "live", "", "Wind X"}));
    EXPECT_EQ(ParseList(items, ""), 0);
    EXPECT_EQ(items.size(), 5u);
}

TEST(ListText, Split)
{
    struct Case {
        const char* text;
        Strings fields;
    };
    const Case commaCases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"", {""}},
        {" a b ", {" a b "}},
    };
    for (const Case& c : commaCases) {
        SCOPED_TRACE(c.text);
        Strings items = {"x"};
        split(items, c.text);
        Strings expected = {"x"};
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(items, expected);
    }

    Strings items;
    split(items, ";a;;b", ';', false);
    EXPECT_EQ(items, (Strings{"", "a", "", "b"}));
    items.clear();
    split(items, ";a;;b;", ';', true);
    EXPECT_EQ(items, (Strings{"a", "b"}));
}

TEST(ListText, SplitOnDelimiterCharacters)
{
    struct Case {
        const char* name;
        std::string text, delimiters;
        Strings tokens;
    };
    const Case cases[] = {
        {"runs of mixed delimiters", "  a, b;;c ", " ,;", {"a", "b", "c"}},
        {"only delimiters", " ,, ", " ,", {}},
        {"empty text", "", ",", {}},
        {"no delimiters", "a b", "", {"a b"}},
        {"multi-byte delimiter",
         "a\xEF\xBC\x9B"
         "b",
         "\xEF\xBC\x9B",
         {"a", "b"}},
        // e-acute (C3 A9) as delimiter must not cut e-grave (C3 A8), which shares its first byte
        {"shared lead byte",
         "a\xC3\xA9"
         "b\xC3\xA8"
         "c",
         "\xC3\xA9",
         {"a", "b\xC3\xA8"
               "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strings items;
        split(items, c.text, c.delimiters);
        EXPECT_EQ(items, c.tokens);
    }
}

TEST(ListText, BoundedCopy)
{
    const std::u16string longText(200, u'x');
    char16_t field[130];
    std::fill(std::begin(field), std::end(field), u'#');
    safe_strncpy(field, longText.c_str(), 127);
    EXPECT_EQ(std::u16string(field), std::u16string(127, u'x'));
    EXPECT_EQ(field[127], 0);
    EXPECT_EQ(field[128], u'#');

    // a shorter text fills the rest of the count with zeros and writes nothing beyond it
    std::fill(std::begin(field), std::end(field), u'#');
    safe_strncpy(field, u"abc", 5);
    EXPECT_EQ(std::u16string(field, 6), (std::u16string{u'a', u'b', u'c', 0, 0, u'#'}));

    // exactly count characters: terminated at count
    std::fill(std::begin(field), std::end(field), u'#');
    safe_strncpy(field, u"abcde", 5);
    EXPECT_EQ(field[5], 0);

    // a surrogate pair that does not fit is left out whole
    std::fill(std::begin(field), std::end(field), u'#');
    safe_strncpy(field, u"ab\U0001F600", 3);
    EXPECT_EQ(std::u16string(field), u"ab");

    std::string label;
    safe_strncpy(label, std::string(100, 'a') + std::string(100, 'b') + "\xC3\xA9", 127);
    EXPECT_EQ(label, std::string(100, 'a') + std::string(27, 'b'));
    safe_strncpy(label, "\xC3\xA9\xC3\xA9\xC3\xA9", 2);
    EXPECT_EQ(label, "\xC3\xA9\xC3\xA9");
}

} // namespace
