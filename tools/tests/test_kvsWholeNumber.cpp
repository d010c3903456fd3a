/*
 * Checks that a typed number is accepted only when the whole text, apart from surrounding blanks,
 * is a number, and that a refused text gives an empty optional. One table runs each text through
 * the real and the int reader, so their answers stand side by side. Further tests cover range
 * limits and the numeric locale, which is process-wide and has to be put back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <optional>

#include "tools/kvsWholeNumber.h"

// What a typed number reads as, for reals and ints; nothing is refused text.
TEST(WholeNumber, TextsReadWholeOrNotAtAll)
{
    struct Case {
        const char* text;
        std::optional<double> real;
        std::optional<int> integer;
    };
    // An int takes a sign and digits only, so 5. and 1E3 read as reals but not as ints. 4294967297
    // is 2^32 + 1 and would wrap to 1 in 32 bits; it has to be refused instead. 1e309 lies beyond
    // the largest double, so both readers refuse it.
    const Case cases[] = {
        {"12", 12, 12},
        {" 12 ", 12, 12},
        {"\t-3\r\n", -3, -3},
        {"+4", 4, 4},
        {"-0", 0, 0},
        {"007", 7, 7},
        {"2.5", 2.5, std::nullopt},
        {".5", 0.5, std::nullopt},
        {"5.", 5, std::nullopt},
        {"-1.25e-3", -1.25e-3, std::nullopt},
        {"1E3", 1000, std::nullopt},
        {"1.7976931348623157e308", 1.7976931348623157e308, std::nullopt},
        {"2147483647", 2147483647.0, INT_MAX},
        {"-2147483648", -2147483648.0, INT_MIN},
        {"2147483648", 2147483648.0, std::nullopt},
        {"4294967297", 4294967297.0, std::nullopt},
        {"99999999999999999999", 1e20, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {"1 5", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"0X1p4", std::nullopt, std::nullopt},
        {"1e309", std::nullopt, std::nullopt},
        {"-1e309", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"NaN", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"-inf", std::nullopt, std::nullopt},
        {"infinity", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"++1", std::nullopt, std::nullopt},
        {"--1", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(read_whole_real(c.text), c.real);
        EXPECT_EQ(read_whole_int(c.text), c.integer);
    }
}

TEST(WholeNumber, IntegerRangeIsInclusive)
{
    EXPECT_EQ(read_whole_integer("1", 1, 100000), 1);
    EXPECT_EQ(read_whole_integer("100000", 1, 100000), 100000);
    EXPECT_EQ(read_whole_integer("0", 1, 100000), std::nullopt);
    EXPECT_EQ(read_whole_integer("100001", 1, 100000), std::nullopt);
    // The upper bound is above INT_MAX, so the result needs a type wider than a 32-bit int.
    EXPECT_EQ(read_whole_integer("4294967295", 0, 4294967295LL), 4294967295LL);
}

// A desktop that writes decimals with a comma still reads "1.5" as one and a half, and "1,5" as nothing.
TEST(WholeNumber, DesktopLocaleDoesNotChangeTheReading)
{
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale installed";
    // Both readings are taken while the comma locale is active and compared once the old one is
    // back.
    const auto point = read_whole_real("1.5");
    const auto comma = read_whole_real("1,5");
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_EQ(point, 1.5);
    EXPECT_EQ(comma, std::nullopt);
}
