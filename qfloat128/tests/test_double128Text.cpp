/*
 * Checks how a double128 is stored, converted, read from text and written back, mostly against
 * constants that libquadmath reads. Encodings and raw bytes come first, then conversions to double
 * and int, then the text reader and last the writer. Many writer cases take their input from the
 * reader, so a reader error can also surface as wrong written text. Results that must be exact are
 * compared for equality, while others get a bounded distance in units of the last place. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "qfloat128/tests/double128TestSupport.h"

using kvsDouble128NS::double128;
using namespace qtest;

TEST(Double128Layout, KnownEncodings)
{
    struct Case {
        const char* name;
        double128 value;
        std::uint64_t high;
        std::uint64_t low;
    };
    // The top 16 bits of the high word hold the sign and the exponent biased by 16383, and the
    // fraction follows without its leading 1. For example 10 = 1.25 * 2^3, so the exponent field
    // is 16383 + 3 = 0x4002 and the fraction .25 gives the next hex digit, 4. The two rows for 1e8
    // expect the same bits whether the number comes from an int or from text.
    const Case cases[] = {
        {"+0 default", double128(), 0, 0},
        {"1 from int", double128(1), 0x3FFF000000000000ULL, 0},
        {"-1 from double", double128(-1.0), 0xBFFF000000000000ULL, 0},
        {"10 from text", double128("10"), 0x4002400000000000ULL, 0},
        {"1e8 from int", double128(100000000), 0x40197D7840000000ULL, 0},
        {"1e8 from text", double128("1e8"), 0x40197D7840000000ULL, 0},
        {"1e50 from text", double128("1e50"), 0x40A511B0EC57E649ULL, 0x9A1F4B1014D3F6D6ULL},
        {"largest finite", kvsDouble128NS::quadMax(), 0x7FFEFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing words instead of values also tells +0 from -0 and catches a difference in the
        // last bit.
        EXPECT_EQ(words(c.value).high, c.high);
        EXPECT_EQ(words(c.value).low, c.low);
    }
    // The table's 10^50 is the correctly rounded one.
    EXPECT_TRUE(quad(double128("1e50")) == ref("1e50"));
}

TEST(Double128Layout, RawBytesAreTheBinary128Image)
{
    const __float128 pi = ref(kPi);
    double128 x;
    x.copyMemoryFromQuad(&pi);
    EXPECT_EQ(std::memcmp(x.getVal(), &pi, 16), 0);

    unsigned char out[16] = {};
    EXPECT_EQ(x.copyMemoryToQuad(out), out);
    EXPECT_EQ(std::memcmp(out, &pi, 16), 0);

    // An array of double128 is an array of binary128 numbers.
    double128 arr[3] = {double128(1), double128(2), double128(3)};
    __float128 q[3];
    // The length is taken from arr, so it matches the 48 bytes of q only while a double128 is
    // exactly 16 bytes. An extra member or padding would break this.
    std::memcpy(q, arr, sizeof arr);
    EXPECT_TRUE(q[0] == 1 && q[1] == 2 && q[2] == 3);
}

TEST(Double128Conversion, DoubleAndInt)
{
    // A double's 53 significant bits fit into the 113 of binary128, so widening loses nothing and
    // narrowing returns the same double.
    EXPECT_EQ(static_cast<double>(double128(0.1)), 0.1);   // exact both ways
    EXPECT_EQ(static_cast<double>(double128("0.1")), 0.1); // rounded to nearest
    EXPECT_EQ(static_cast<double>(double128(1) / 3), 1.0 / 3.0);
    // The smallest int is written as a difference because 2147483648 does not fit an int, so
    // negating that literal would not select the int conversion.
    EXPECT_EQ(static_cast<double>(double128(-2147483647 - 1)), -2147483648.0);
    EXPECT_EQ(static_cast<int>(double128("2.9")), 2); // toward zero
    EXPECT_EQ(static_cast<int>(double128("-2.9")), -2);
    EXPECT_EQ(static_cast<int>(double128("2147483647")), 2147483647);
}

TEST(Double128Reader, Forms)
{
    struct Case {
        const char* text;
        const char* expected; // read by libquadmath
        bool negativeSign;
    };
    // Reading stops at the first character that cannot continue the number and keeps what was read
    // so far. An exponent mark without digits counts for nothing, so "1e-" is 1. A minus sign
    // counts even when no digit follows, so "-" and "- 5" both give -0.
    const Case cases[] = {
        {"  \t-12.5e2xyz", "-1250", true},
        {".5", "0.5", false},
        {"5.", "5", false},
        {"1.e3", "1000", false},
        {"1E+3", "1000", false},
        {"1e3", "1000", false},
        {"+7", "7", false},
        {"1e", "1", false},
        {"1e-", "1", false},
        {"2.5E-3", "0.0025", false},
        {"", "0", false},
        {"abc", "0", false},
        {"\n5", "0", false}, // only blanks and tabs are skipped
        {"- 5", "0", true},  // no blanks after the sign
        {"-", "0", true},
        {"-0.000", "0", true},
        {"1,5", "1", false},
        {"0.1", "0.1", false}, // 0 + 1/10, one rounding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const __float128 v = quad(double128(c.text));
        EXPECT_TRUE(v == ref(c.expected)) << text(v);
        // Negative and positive zero compare equal, so the sign needs its own check; without it
        // the "-0.000" row would also pass for +0.
        EXPECT_EQ(signbitq(v) != 0, c.negativeSign);
    }
    EXPECT_TRUE(quad(double128(static_cast<const char*>(nullptr))) == 0);
}

TEST(Double128Reader, StepwiseReadingIsCloseToExact)
{
    // Every step rounds, so the error grows with the length of the text and with the exponent (one
    // rounded multiplication per factor 10^50), yet stays far below the precision of a double.
    struct Case {
        const char* text;
        double maxUlps;
    };
    // An integer that fits the significand, such as 29000, must be exact. For 1e4932 the exponent
    // holds 98 factors of 10^50 (98 * 50 = 4900) with 10^32 left over, and 10^50 is itself rounded
    // because 5^50 needs 117 bits. The bound of 100 leaves room for these errors to add up.
    const Case cases[] = {
        {"3.14159", 1}, {"-273.15", 1}, {"29000", 0},      {"0.000125", 2}, {"6.02214076e23", 2},
        {"1.6e-19", 2}, {"2.9e300", 8}, {"4.5e4000", 100}, {"1e4932", 100}, {"7e-4900", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_LE(ulps(quad(double128(c.text)), ref(c.text)), c.maxUlps);
    }
}

TEST(Double128Reader, ExponentsBeyondTheRangeAreNotClamped)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The value decides overflow, not the written exponent. "0.001e4935" is 10^4932 and stays
    // finite, while "12e4931" is 1.2 * 10^4932, above the largest finite value of about 1.1897 *
    // 10^4932, so both sides of that row are infinite.
    const Case cases[] = {
        {"1e5000", "inf"},          {"-1e5000", "-inf"},      {"1e-5000", "0"},
        {"-1e-5000", "-0"},         {"1e-4940", "1e-4940"},   // subnormal, not 1e-4932
        {"2.5e-4950", "2.5e-4950"}, {"0.001e4935", "1e4932"}, // finite although the exponent is above 4932
        {"12e4931", "1.2e4932"},    {"1e99999999999", "inf"}, // would wrap in 32 bits
        {"1e-99999999999", "0"},    {"1e4294967297", "inf"},  // 2^32 + 1: wraps to 1e1 in 32 bits
        {"0e999999", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const __float128 v = quad(double128(c.text));
        const __float128 r = ref(c.expected);
        // Zeros and infinities must match exactly, sign included, since a distance in last places
        // says nothing useful about them.
        if (r == 0 || isinfq(r)) {
            EXPECT_TRUE(v == r && signbitq(v) == signbitq(r)) << text(v);
        } else {
            EXPECT_LE(ulps(v, r), 1.0) << text(v);
        }
    }
}

TEST(Double128Reader, LongDigitStrings)
{
    // 10^100000 * 10^-99990 = 10^10: the mantissa alone overflows, the product does not.
    const std::string longMantissa = "1" + std::string(100000, '0') + "e-99990";
    EXPECT_TRUE(quad(double128(longMantissa.c_str())) == 1e10);

    // 0.333... with 100000 threes.
    const std::string thirds = "0." + std::string(100000, '3');
    // Cutting 1/3 after 100000 digits changes it by far less than half a last place, so the
    // quotient 1/3 is a fair reference for the text.
    EXPECT_LE(ulps(quad(double128(thirds.c_str())), ref("1") / 3), 1.0);

    // 5000 zeros after the point, then 1, scaled back up: exactly 1.
    const std::string tiny = "0." + std::string(4999, '0') + "1e5000";
    // The 1 is the 5000th digit after the point. Its value without the exponent, 10^-5000, lies
    // below the smallest subnormal and would become zero if it were rounded before e5000 is
    // applied.
    EXPECT_TRUE(quad(double128(tiny.c_str())) == 1);

    // A 100000-digit exponent with leading zeros is an exponent of 3.
    const std::string zeros = "2e" + std::string(100000, '0') + "3";
    EXPECT_TRUE(quad(double128(zeros.c_str())) == 2000);
}

TEST(Double128Reader, LongTextsRoundOnTheirFullTail)
{
    // 1 + 2^-113, exactly halfway between 1 and the next binary128 value.
    const std::string tie =
        "1.0000000000000000000000000000000000962964972193617926527988971292463659269050824107694097619"
        "9693977832794189453125";
    const std::string pad(5000, '0');
    const __float128 one = 1;
    const __float128 next = nextafterq(one, 2);
    EXPECT_TRUE(quad(double128((tie + pad).c_str())) == one);        // tie goes to even
    // The deciding digit comes after 5000 zeros. A reader that drops a long tail would still see
    // the tie and return 1 here.
    EXPECT_TRUE(quad(double128((tie + pad + "1").c_str())) == next); // just past the tie
}

TEST(Double128Str, Examples)
{
    const double128 zero;
    const double128 negZero = -zero;
    struct Case {
        const char* name;
        double128 value;
        int digits;
        bool scientific;
        std::string expected;
    };
    // The rows pin the switch between the two notations: positive values stay fixed up to 31
    // integer digits, negative ones up to 18. The choice must follow the rounded value, since 31
    // nines and .9 round up to 10^31, which is written as 1E+0031. Digits are limited to 0 through
    // 36, and -0 loses its sign. The largest finite value is cut to 1.18 because 1.19E+4932 would
    // lie above the range.
    const Case cases[] = {
        {"0, 3 digits", zero, 3, false, "0.000"},
        {"0, 0 digits", zero, 0, false, "0"},
        {"0 scientific", zero, 2, true, "0.00E+0000"},
        {"-0", negZero, 1, false, "0.0"},
        {"1234.5678", double128("1234.5678"), 2, false, "1234.57"},
        {"123", double128(123), 2, false, "123.00"},
        {"2.5 half up", double128(2.5), 0, false, "3"},
        {"-1.5 half away", double128(-1.5), 0, false, "-2"},
        {"2e30 fixed", double128("2e30"), 2, false, "2" + std::string(30, '0') + ".00"},
        {"2e31 scientific", double128("2e31"), 2, false, "2.00E+0031"},
        {"2e18 fixed", double128("2e18"), 2, false, "2" + std::string(18, '0') + ".00"},
        {"-2e18 scientific", double128("-2e18"), 2, false, "-2.00E+0018"},
        {"5e-19", double128("5e-19"), 2, false, "5.00E-0019"},
        {"0.05 scientific", double128("0.05"), 2, true, "5.00E-0002"},
        {"0.5 scientific", double128("0.5"), 3, true, "0.500E+0000"},
        {"0.01 scientific", double128("0.01"), 1, true, "1.0E-0002"},
        {"digits above 36", double128(1), 50, false, "1." + std::string(36, '0')},
        {"negative digits", double128(1), -4, false, "1"},
        {"largest finite cut", kvsDouble128NS::quadMax(), 2, false, "1.18E+4932"},
        {"carry into new digit", double128("9.996"), 2, false, "10.00"},
        {"carry into scientific", double128("9999999999999999999999999999999.9"), 0, false, "1E+0031"},
        {"pi 30 digits", fromQuad(ref(kPi)), 30, false, "3.141592653589793238462643383280"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(str(c.value, c.digits, c.scientific), c.expected);
    }
}

TEST(Double128Str, NotFiniteValues)
{
    const double128 zero;
    const double128 nan = zero / zero;
    const double128 inf = double128(1) / zero;
    for (const bool sci : {false, true}) {
        // The counts -1 and 40 lie outside the range the writer uses, and neither they nor the
        // notation may change these texts.
        for (const int digits : {-1, 0, 5, 40}) {
            EXPECT_EQ(str(nan, digits, sci), "NAN");
            EXPECT_EQ(str(inf, digits, sci), "INF");
            EXPECT_EQ(str(-inf, digits, sci), "-INF");
        }
    }
}

TEST(Double128Str, SmallestMagnitudes)
{
    // 10^e is itself subnormal or zero for these; the digits must still be right.
    EXPECT_EQ(str(kvsDouble128NS::quadMin(), 5, false), "3.36210E-4932");
    // This is the smallest subnormal, 2^-16494, with a single significant bit. It comes from
    // libquadmath, so the result does not depend on the double128 reader.
    EXPECT_EQ(str(fromQuad(ref("6.475175119438025110924438958227646552e-4966")), 3, false), "6.475E-4966");
    EXPECT_EQ(str(-fromQuad(ref("6.475175119438025110924438958227646552e-4966")), 3, true), "-6.475E-4966");
    EXPECT_EQ(str(double128("1e-4940"), 2, false), "1.00E-4940");
    // Rounding up reads its increment at the value's own exponent.
    EXPECT_EQ(str(double128("4.996e-4950"), 2, false), "5.00E-4950");
}

TEST(Double128Str, LongestTextFitsThe69ByteBuffer)
{
    // 31 integer digits, the point and 36 fraction digits.
    char buf[69 + 8];
    std::memset(buf, '#', sizeof buf);
    double128("9999999999999999999999999999999").str(buf, 36, false);
    EXPECT_EQ(std::strlen(buf), 68u);
    EXPECT_EQ(std::string(buf), std::string(31, '9') + "." + std::string(36, '0'));
    // The text fills 31 + 1 + 36 = 68 bytes and index 68 holds the terminator, so the fill must be
    // untouched from index 69 on.
    for (std::size_t i = 69; i < sizeof buf; ++i) {
        EXPECT_EQ(buf[i], '#');
    }
    // Longest negative fixed text and longest scientific one.
    EXPECT_EQ(str(double128("-999999999999999999.25"), 36, false).size(), 56u);
    // Sign, one digit, point, 36 fraction digits and the six characters of E+4932 make 45.
    EXPECT_EQ(str(-kvsDouble128NS::quadMax(), 36, true).size(), 45u);
}

TEST(Double128Str, ReadsBackWhatItWrites)
{
    // 36 significant digits carry a binary128 value through the writer and the reader.
    const __float128 values[] = {ref(kPi), -ref(kE), ref("0.318309886183790671537767526745028724e-10"),
                                 ref(kSqrt2) * ref("1e25")};
    for (const __float128 q : values) {
        SCOPED_TRACE(text(q));
        // 35 digits after the point and one before it make the 36 significant digits. The
        // tolerance of 2 leaves room for the reader's stepwise rounding.
        const std::string s = str(fromQuad(q), 35, true);
        EXPECT_LE(ulps(quad(double128(s.c_str())), q), 2.0) << s;
    }
}
