/*
 * Checks double128 arithmetic, comparisons, limits, functions and array sums against reference
 * values. Expected values come from exact small numbers, fixed bit patterns, decimal texts read by
 * strtoflt128, or the libquadmath function itself. Values cross between double128 and __float128
 * by copying their bytes, so the conversion adds no rounding. Exact results are compared with ==,
 * the others by their distance in units of the reference's last place. The tests share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include "qfloat128/tests/double128TestSupport.h"

using namespace kvsDouble128NS;
using qtest::fromQuad;
using qtest::quad;
using qtest::ref;
using qtest::ulps;

TEST(Double128Arithmetic, MixedOperandsRoundOnce)
{
    const double128 third = double128(1) / 3;
    EXPECT_TRUE(third == 1 / double128(3));
    EXPECT_TRUE(quad(third) == ref("0.333333333333333333333333333333333333"));
    // Both operands widen the same double, so the difference is exactly zero. The decimal text
    // "0.1" read to binary128 would differ from that double.
    EXPECT_TRUE(double128(0.1) - 0.1 == 0);

    // Each mixed form equals the same operation on two double128 values.
    const double128 a("1.7");
    // 0.3 has no exact binary form, so a step taken in double would show in the low bits. The
    // double lies slightly below 0.3, which keeps the binary128 sum with 1.7 below 2, while the
    // double sum rounds to 2.
    const double b = 0.3;
    const int n = 7;
    EXPECT_TRUE(a + b == a + double128(b) && b + a == double128(b) + a);
    EXPECT_TRUE(a - b == a - double128(b) && b - a == double128(b) - a);
    EXPECT_TRUE(a * b == a * double128(b) && b * a == double128(b) * a);
    EXPECT_TRUE(a / b == a / double128(b) && b / a == double128(b) / a);
    EXPECT_TRUE(a + n == a + double128(n) && n - a == double128(n) - a);
    EXPECT_TRUE(a * n == a * double128(n) && n / a == double128(n) / a);
    // 1.7 + 0.3 in binary128 differs from the double sum: nothing is computed in double.
    EXPECT_FALSE(a + b == double128(1.7 + 0.3));
}

TEST(Double128Arithmetic, CompoundAndStepOperators)
{
    // The intermediate values 12, 10.5, 42, 14 and then 15, 14.5, 29, 14.5 are all exact in
    // binary128, so == needs no tolerance.
    double128 x(10);
    x += double128(2);
    x -= 1.5;
    x *= 4;
    x /= double128(3);
    EXPECT_TRUE(x == 14); // ((10 + 2 - 1.5) * 4) / 3
    x += 1;
    x -= double128(0.5);
    x *= 2.0;
    x /= 2;
    EXPECT_TRUE(x == 14.5);

    double128 five(5);
    EXPECT_TRUE(five++ == 5);
    EXPECT_TRUE(five == 6);
    EXPECT_TRUE(++five == 7);
    EXPECT_TRUE(five-- == 7);
    EXPECT_TRUE(five == 6);
    EXPECT_TRUE(--five == 5);
    // Prefix ++ must return the object itself and not a copy, hence the comparison of addresses.
    double128& self = ++five;
    EXPECT_EQ(&self, &five);
}

TEST(Double128Comparison, OrderingZerosAndNan)
{
    const double128 one(1), two(2);
    EXPECT_TRUE(one < two && one <= two && two > one && two >= one && one != two && !(one == two));
    EXPECT_TRUE(two > 1 && two >= 2 && two <= 2.0 && two < 2.5 && 3 > two && 1.5 < two && 2 == two && 2.0 != one);

    const double128 zero;
    // The two zeros differ in the sign bit but must compare equal, so a comparison of raw words
    // would fail here.
    EXPECT_TRUE(zero == -zero);
    EXPECT_FALSE(zero < -zero);

    const double128 nan = zero / zero;
    EXPECT_TRUE(isnan(nan));
    EXPECT_FALSE(isinf(nan));
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    // With a NaN operand all ordered comparisons are false, so a >= b cannot be written as !(a <
    // b). The next lines repeat this with int and double operands on either side.
    EXPECT_FALSE(nan < one || nan <= one || nan > one || nan >= one || nan == one);
    EXPECT_FALSE(one < nan || 1 <= nan || 1.0 > nan || nan >= 1 || nan == 1.0);
    EXPECT_TRUE(nan != 1 && 1.0 != nan);
}

TEST(Double128Limits, EncodingsAndMeaning)
{
    struct Case {
        const char* name;
        double128 value;
        std::uint64_t high;
        std::uint64_t low;
    };
    // The top 16 bits of the high word hold the sign and the exponent biased by 16383. For
    // quadEpsilon, 0x3F8F is 16271, and 16271 - 16383 = -112, so the value is 2^-112.
    const Case cases[] = {
        {"quadMin", quadMin(), 0x0001000000000000ULL, 0},
        {"quadMax", quadMax(), 0x7FFEFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL},
        {"quadLowest", quadLowest(), 0xFFFEFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL},
        {"quadEpsilon", quadEpsilon(), 0x3F8F000000000000ULL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qtest::words(c.value).high, c.high);
        EXPECT_EQ(qtest::words(c.value).low, c.low);
    }
    EXPECT_TRUE(quad(quadEpsilon()) == ldexpq(1, -112));
    EXPECT_TRUE(quad(quadMin()) == ldexpq(1, -16382));
    EXPECT_TRUE(double128(1) + quadEpsilon() > 1);
    EXPECT_TRUE(double128(1) + quadEpsilon() / 2 == 1); // tie to even

    EXPECT_TRUE(isinf(quadMax() * 2));
    EXPECT_TRUE(isinf(quadLowest() * 2));
    EXPECT_FALSE(isinf(quadMax()));
    // Half the smallest normal number is 2^-16383, a subnormal. It must survive as a nonzero value
    // and not be flushed to zero.
    const double128 halfMin = quadMin() / 2;
    EXPECT_TRUE(halfMin > 0 && halfMin < quadMin());
}

TEST(Double128Functions, ClosedForms)
{
    struct Case {
        const char* name;
        double128 value;
        const char* expected;
        double maxUlps;
    };
    // The arguments are exact, but pi is rounded to binary128. The rows that divide or multiply
    // it, or combine several calls, therefore get a wider tolerance.
    const double128 one(1), two(2), ten(10);
    const double128 pi(fromQuad(ref(qtest::kPi)));
    const Case cases[] = {
        {"sqrt 2", sqrt(two), qtest::kSqrt2, 0.0}, // correctly rounded
        {"exp 1", exp(one), qtest::kE, 1.0},
        {"log 10", log(ten), qtest::kLn10, 1.0},
        {"log10 2", log10(two), qtest::kLog10Of2, 1.0},
        {"log10 1e50", log10(double128("1e50")), "50", 0.0},
        {"pow 2^0.5", pow(two, 0.5), qtest::kSqrt2, 1.0},
        {"pow 10^50", pow(ten, 50), "1e50", 0.0},
        {"pow 2^-3", pow(two, double128(-3)), "0.125", 0.0},
        {"atan2(1, 0)", atan2(one, 0), qtest::kHalfPi, 1.0},
        {"atan2(1, -1)", atan2(one, -1.0) * 4 / 3, qtest::kPi, 1.0},
        {"4 atan 1", 4 * atan(one), qtest::kPi, 1.0},
        {"2 asin 1", 2 * asin(one), qtest::kPi, 1.0},
        {"acos -1", acos(-one), qtest::kPi, 1.0},
        {"sin pi/6", sin(pi / 6), "0.5", 2.0},
        {"cos pi/3", cos(pi / 3), "0.5", 2.0},
        {"tan pi/4", tan(pi / 4), "1", 2.0},
        {"cosh^2 - sinh^2", cosh(one) * cosh(one) - sinh(one) * sinh(one), "1", 4.0},
        {"sinh 1", sinh(one), "1.17520119364380145688238185059560082", 2.0},
        {"tanh 1", tanh(one) * cosh(one) / sinh(one), "1", 4.0},
        {"fmod(-7, 3)", fmod(double128(-7), 3), "-1", 0.0},
        {"fmod(7.5, 2)", fmod(double128(7.5), double128(2)), "1.5", 0.0},
        {"fmod(-7, 2.5)", fmod(double128(-7), 2.5), "-2", 0.0},
        {"fabs", fabs(double128(-3.25)), "3.25", 0.0},
        {"floor -2.5", floor(double128(-2.5)), "-3", 0.0},
        {"ceil -2.5", ceil(double128(-2.5)), "-2", 0.0},
        {"trunc -2.5", trunc(double128(-2.5)), "-2", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A tolerance of 0.0 demands the reference value itself. A NaN result fails as well,
        // because its distance is NaN and NaN <= maxUlps is false.
        EXPECT_LE(ulps(quad(c.value), ref(c.expected)), c.maxUlps) << qtest::text(quad(c.value));
    }
    EXPECT_TRUE(isnan(sqrt(-one)) && isnan(log(-one)) && isnan(asin(two)));
    // The largest finite binary128 has a logarithm near 11356, so exp(20000) overflows. The log of
    // zero must be infinite and negative, which takes two checks.
    EXPECT_TRUE(isinf(exp(double128(20000))) && log(double128()) < 0 && isinf(log(double128())));
}

TEST(Double128Functions, SameAsLibquadmath)
{
    // Each function is the libquadmath function of that name, bit for bit (sqrt aside, see below).
    using Fn = double128 (*)(const double128&);
    using Ref = __float128 (*)(__float128);
    struct Case {
        const char* name;
        Fn fn;
        Ref ref;
    };
    // The type of fn selects the double128 overload of each name.
    const Case cases[] = {
        {"fabs", fabs, fabsq}, {"floor", floor, floorq}, {"ceil", ceil, ceilq},    {"trunc", trunc, truncq},
        {"exp", exp, expq},    {"log", log, logq},       {"log10", log10, log10q}, {"sin", sin, sinq},
        {"cos", cos, cosq},    {"tan", tan, tanq},       {"asin", asin, asinq},    {"acos", acos, acosq},
        {"atan", atan, atanq}, {"sinh", sinh, sinhq},    {"cosh", cosh, coshq},    {"tanh", tanh, tanhq},
    };
    // x lies inside the domain of all the functions listed. The second argument, about -2.217, is
    // outside that of log, log10, asin and acos, where the reference is NaN and can never compare
    // equal; isnanq covers those rows.
    const __float128 x = ref("0.7390851332151606416553120876738734");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(quad(c.fn(fromQuad(x))) == c.ref(x));
        EXPECT_TRUE(quad(c.fn(fromQuad(-x * 3))) == c.ref(-x * 3) || isnanq(c.ref(-x * 3)));
    }
    const __float128 y = ref("-2.25");
    EXPECT_TRUE(quad(pow(fromQuad(x), fromQuad(y))) == powq(x, y));
    EXPECT_TRUE(quad(fmod(fromQuad(y), fromQuad(x))) == fmodq(y, x));
    EXPECT_TRUE(quad(atan2(fromQuad(y), fromQuad(x))) == atan2q(y, x));
    EXPECT_TRUE(quad(pow(fromQuad(x), -3)) == powq(x, -3));
}

TEST(Double128Functions, SqrtIsCorrectlyRounded)
{
    // Roots that libquadmath's sqrtq misses by one ulp, and exact ones.
    struct Case {
        int n;
        const char* root;
    };
    const Case cases[] = {
        {2, qtest::kSqrt2},
        {6, "2.44948974278317809819728407470589139"},
        {13, "3.60555127546398929311922126747049595"},
        {15, "3.87298334620741688517926539978239961"},
        {19, "4.35889894354067355223698198385961566"},
        {37, "6.08276253029821968899968424520206706"},
        {49, "7"},
        {1, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_TRUE(quad(sqrt(double128(c.n))) == ref(c.root)) << qtest::text(quad(sqrt(double128(c.n))));
    }
    // Just below 4 the root rounds down to the value under 2, not to 2.
    const __float128 belowFour = nextafterq(4, 0);
    // The argument is 4 - 2^-111, whose root is 2 - 2^-113 less a tiny amount. That is just below
    // the midpoint of 2 - 2^-112 and 2, so the lower neighbour is correct.
    EXPECT_TRUE(quad(sqrt(fromQuad(belowFour))) == nextafterq(2, 0));
    // Subnormal arguments: the root of 2 * 2^-16400 is the root of 2 times 2^-8200.
    EXPECT_TRUE(quad(sqrt(fromQuad(ldexpq(2, -16400)))) == ldexpq(ref(qtest::kSqrt2), -8200));
    // 2^-16494 is the smallest subnormal; its exponent is even, so the root is an exact power of
    // two.
    EXPECT_TRUE(quad(sqrt(fromQuad(ldexpq(1, -16494)))) == ldexpq(1, -8247));
    // Special arguments keep their IEEE results.
    const double128 zero;
    // == cannot tell -0 from +0, so the sign bit is read to see that the root of -0 stays -0.
    EXPECT_TRUE(sqrt(zero) == 0 && signbitq(quad(sqrt(-zero))));
    EXPECT_TRUE(isinf(sqrt(quadMax() * 2)) && isnan(sqrt(double128(-4))) && isnan(sqrt(zero / zero)));
    // sqrtq can itself be one ulp off, so this reference allows that distance.
    EXPECT_TRUE(quad(sqrt(quadMax())) == sqrtq(quad(quadMax())) ||
                ulps(quad(sqrt(quadMax())), sqrtq(quad(quadMax()))) <= 1);
}

TEST(Double128Arrays, TermByTermSums)
{
    const double128 a[] = {double128(1), double128(2), double128(3)};
    const double128 b[] = {double128(4), double128(5), double128(6)};
    // The terms are 4, 10 and 18 for the products, three times -3 for the differences, and 5, 7
    // and 9 for the sums.
    EXPECT_TRUE(arrayMultiply(a, b, 3) == 32);
    EXPECT_TRUE(arraySubtract(a, b, 3) == -9);
    EXPECT_TRUE(arrayAdd(a, b, 3) == 21);
    EXPECT_LE(ulps(quad(arrayDivide(a, b, 3)), ref("1.15")), 1.0); // 1/4 + 2/5 + 3/6
    EXPECT_TRUE(arrayMultiply(a, b, 2) == 14);                     // only n terms are read

    // n <= 0 reads neither array.
    for (const int n : {0, -1, -2147483647 - 1}) {
        // Null arrays would make a read of even one term crash. The high word is compared too,
        // because == would also accept -0.
        for (auto fn : {arrayAdd, arraySubtract, arrayMultiply, arrayDivide}) {
            const double128 s = fn(nullptr, nullptr, n);
            EXPECT_TRUE(s == 0 && qtest::words(s).high == 0);
        }
    }

    // Each term is formed before it is added, and the terms are added from the first to the last.
    const double128 big("1e40");
    // Near 1e40 neighbouring binary128 values are 2^20 apart, so adding 1 to big leaves it
    // unchanged. This makes the order of additions visible in the result.
    const double128 a2[] = {big, double128(1)};
    const double128 b2[] = {-big, double128(1)};
    EXPECT_TRUE(arrayAdd(a2, b2, 2) == 2); // (big - big) + (1 + 1), not (big + 1) + (1 - big)
    const double128 ones[] = {double128(1), double128(1), double128(1)};
    const double128 late[] = {big, -big, double128(1)};
    const double128 early[] = {big, double128(1), -big};
    // In late the big terms cancel before the 1 arrives, giving 1. In early the 1 is absorbed by
    // big first, giving 0. Reordered or split sums would change these results.
    EXPECT_TRUE(arrayMultiply(late, ones, 3) == 1);
    EXPECT_TRUE(arrayMultiply(early, ones, 3) == 0);
}
