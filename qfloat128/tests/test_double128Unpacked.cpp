// The back-substitution step on unpacked accumulators against libquadmath's acc - l * v, bit for bit:
// random operands of every kind, products and differences that sit exactly on rounding midpoints, and
// cancellations at every alignment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

#include "qfloat128/double128Lanes.h"
#include "qfloat128/double128Unpacked.h"
#include "qfloat128/tests/double128TestSupport.h"

namespace {

namespace ex = kvsDouble128NS::exact;
using u64 = std::uint64_t;
using qtest::bitsOf;
using qtest::quadOf;

struct Term {
    double l;
    ex::Bits v;
};

// Steps as the kernels take them: the accumulator unpacked through all of them, each multiplier decoded once;
// after each step the accumulator must hold libquadmath's bits.
::testing::AssertionResult sameSteps(ex::Bits acc, std::initializer_list<Term> terms)
{
    ex::Unpacked a = ex::unpack(acc);
    __float128 want = quadOf(acc);
    for (const Term& t : terms) {
        ex::sub_product(a, t.l, ex::multiplier(ex::unpack(t.v)));
        const __float128 before = want;
        want = want - static_cast<__float128>(t.l) * quadOf(t.v);
        const ex::Bits got = ex::pack(a), w = bitsOf(want);
        if (want != want ? quadOf(got) == quadOf(got) : (got.lo != w.lo || got.hi != w.hi))
            return ::testing::AssertionFailure()
                   << qtest::text(before) << " - " << t.l << " * " << qtest::text(quadOf(t.v)) << ": got "
                   << qtest::text(quadOf(got)) << ", want " << qtest::text(want);
    }
    return ::testing::AssertionSuccess();
}

class Operands {
public:
    explicit Operands(unsigned seed) : m_rng(seed) {}

    ex::Bits quad(int e0, int spread)
    {
        const u64 sign = (m_rng() & 1) ? ex::kSign : 0;
        u64 hi = m_rng() & ex::kFracHi, lo = m_rng();
        // Sparse significands make exact products and ties common.
        const unsigned zeros = static_cast<unsigned>(m_rng() % 113);
        if (m_rng() % 3 == 0) {
            if (zeros >= 64) {
                lo = 0;
                hi &= ~((1ULL << (zeros - 64)) - 1);
            } else {
                lo &= ~((1ULL << zeros) - 1);
            }
        }
        switch (m_rng() % 20) {
        case 0:
            return ex::Bits{0, sign};
        case 1: // subnormal
            return ex::Bits{lo, sign | (hi >> (m_rng() % 48))};
        case 2: // infinity or NaN
            return ex::Bits{(m_rng() & 1) ? lo : 0, sign | (static_cast<u64>(ex::kExpMax) << 48) | (hi & 3)};
        case 3: // the ends of the range
            return ex::Bits{
                lo, sign | (static_cast<u64>((m_rng() & 1) ? 1 + m_rng() % 60 : ex::kExpMax - 1 - m_rng() % 60) << 48) |
                        hi};
        default: {
            const int e = e0 - spread + static_cast<int>(m_rng() % static_cast<u64>(2 * spread + 1));
            return ex::Bits{lo, sign | (static_cast<u64>(e) << 48) | hi};
        }
        }
    }

    double real()
    {
        u64 r = m_rng();
        switch (m_rng() % 24) {
        case 0:
            r &= 1ULL << 63;
            break;
        case 1:
            r &= (1ULL << 63) | ((1ULL << 52) - 1);
            break;
        case 2:
            r |= 0x7ffULL << 52;
            if (m_rng() & 1)
                r &= ~((1ULL << 52) - 1);
            break;
        case 3: // the ends of the range
            r = (r & ((1ULL << 63) | ((1ULL << 52) - 1))) |
                (((m_rng() & 1) ? 1 + m_rng() % 20 : 2046 - m_rng() % 20) << 52);
            break;
        default: {
            const u64 e = 1023 - 30 + m_rng() % 61;
            r = (r & ((1ULL << 63) | ((1ULL << 52) - 1))) | (e << 52);
            if (m_rng() & 1)
                r &= ~((1ULL << (m_rng() % 53)) - 1);
        }
        }
        double d;
        std::memcpy(&d, &r, 8);
        return d;
    }

    u64 next() { return m_rng(); }

private:
    std::mt19937_64 m_rng;
};

TEST(Double128Unpacked, StepsMatchTheGenericRoutine)
{
    Operands gen(23);
    for (int i = 0; i < 1000000; ++i) {
        // Accumulators mostly larger than the products, as in a back-substitution, but every order occurs.
        const ex::Bits acc = gen.quad(16383, 70);
        ASSERT_TRUE(sameSteps(acc, {{gen.real(), gen.quad(16383 - 20, 60)},
                                    {gen.real(), gen.quad(16383 - 20, 60)},
                                    {gen.real(), gen.quad(16383 - 20, 60)}}));
        const ex::Bits back = ex::pack(ex::unpack(acc));
        ASSERT_TRUE(back.lo == acc.lo && back.hi == acc.hi);
    }
}

// The accumulator against products of its own size at every alignment from 0 to 130 bits, of either sign,
// so that sums carry, differences cancel any number of bits, and the sticky bits decide.
TEST(Double128Unpacked, CancellationsAtEveryAlignment)
{
    Operands gen(29);
    for (int i = 0; i < 300000; ++i) {
        const double l = (1.0 + static_cast<double>(gen.next() % (1ULL << 52)) * 0x1p-52) * ((gen.next() & 1) ? 1 : -1);
        const ex::Bits v = gen.quad(16383, 3);
        if (ex::exponent(v) == 0 || ex::exponent(v) == ex::kExpMax)
            continue;
        const int shift = static_cast<int>(gen.next() % 131);
        // The accumulator is the product scaled by 2^shift with a few of its low bits changed.
        ex::Bits acc = bitsOf(static_cast<__float128>(l) * quadOf(v));
        acc.hi += static_cast<u64>(shift) << 48;
        acc.lo ^= gen.next() & ((1ULL << (gen.next() % 64)) - 1);
        if (gen.next() & 1)
            acc.hi ^= ex::kSign;
        // A second step on the result, which may have lost its leading bits or gained one.
        ASSERT_TRUE(sameSteps(acc, {{l, v}, {gen.real(), gen.quad(16383 - 40, 40)}})) << "shift " << shift;
    }
}

const __float128 kOne = 1, kUlp = quadOf(ex::Bits{0, static_cast<u64>(16383 - 112) << 48});

struct Case {
    __float128 acc;
    double l;
    __float128 v;
};

// Products and differences exactly at a midpoint, results at the ends of the range, signed zeros,
// infinities and NaN.
std::vector<Case> edgeCases()
{
    const __float128 one = kOne, ulp = kUlp;
    const __float128 tiny = quadOf(ex::Bits{0, 1ULL << 48}), big = quadOf(ex::Bits{~0ULL, 0x7ffeffffffffffffULL});
    return {
        {4, 1.5, one + ulp},                        // product 1.5 + 1.5 ulp: a tie, the last bit odd, up
        {4, 1.5, one + 3 * ulp},                    // 1.5 + 4.5 ulp: a tie, the last bit even, down
        {-4, -1.5, one + ulp},                      // the same with both signs
        {2, -1.0, ulp},                             // 2 + ulp: a tie at 2's ulp, to even (2)
        {2 + 2 * ulp, -1.0, ulp},                   // 2 + 3 ulp: a tie, up to 2 + 4 ulp
        {2, 1.0, ulp / 2},                          // 2 - ulp/2: exact below the power of two
        {one, 0.5, ulp},                            // 1 - ulp/2: exact, one bit of cancellation
        {one, 0.75, ulp},                           // 1 - 3/4 ulp: rounds to 1 - ulp (nearest in the lower binade)
        {one + ulp, 1.0, one},                      // exact cancellation to one ulp
        {one, 1.0, one},                            // x - x = +0
        {-one, -1.0, one},                          // -x - (-x) = +0
        {8, 0x1p-113, 1},                           // far below: the accumulator stays
        {8, -0x1p-113, one + ulp},                  // far below, the other sign
        {one - ulp / 2, -0x1p-114, one},            // just below a power of two, a tie to even up to 1
        {2 - 2 * ulp, -1.0, ulp},                   // 2 - ulp: below the next binade, exact
        {2 - ulp, -1.0, ulp / 2 + ulp / 4},         // rounds up into the next binade
        {4, 1.75, 1.25 + 4 * ulp},                  // product 2.1875 + 3.5 of its ulps: a tie, odd, up; 4 - p exact
        {4, 1.75, 1.25 + 12 * ulp},                 // 10.5 of its ulps: a tie, even, down
        {tiny * 3, 1.0, tiny * 2.5},                // the difference becomes subnormal
        {tiny * 4, 0.5, tiny},                      // the product is subnormal
        {tiny * 3, 1.0, tiny * 3},                  // exact zero at the bottom of the range
        {big, -1.0, big / 4},                       // the sum overflows
        {big / 4, 4.0, big},                        // the product overflows
        {-static_cast<__float128>(0.0), 0.0, one},  // -0 - (+0) = -0
        {static_cast<__float128>(0.0), -0.0, one},  // +0 - (-0) = +0
        {-static_cast<__float128>(0.0), -0.0, one}, // -0 - (-0) = +0
        {one, __builtin_inf(), one},                // an infinite multiplier
        {one, 0.0, __builtin_infq()},               // 0 * inf = NaN
        {__builtin_infq(), 1.0, __builtin_infq()},  // inf - inf = NaN
        {one, 1.0, __builtin_nanq("")},             // NaN
    };
}

// Products and differences exactly at a midpoint round to even, once for the product and once for the sum;
// results at the ends of the range, signed zeros, infinities and NaN come out as libquadmath's.
TEST(Double128Unpacked, TiesRangeEndsAndSpecials)
{
    const __float128 ulp = kUlp;
    // A second step shows an accumulator left malformed by the first.
    for (const Case& c : edgeCases())
        EXPECT_TRUE(sameSteps(bitsOf(c.acc), {{c.l, bitsOf(c.v)}, {1.0, bitsOf(ulp * 5)}}));
    // Products whose bits below the kept ones are a midpoint but for a last few far below: those decide.
    // 4 - p is exact for these p in [2, 4), so the result shows the product's rounding.
    for (int k = 0; k < 16; ++k)
        for (int j = 40; j <= 80; ++j)
            for (int m = 0; m < 16; ++m) {
                const double l = 1.5 + k * 0x1p-52;
                const __float128 v = 1.5 + static_cast<__float128>(std::ldexp(1.0, -j)) + m * ulp;
                ASSERT_TRUE(sameSteps(bitsOf(4), {{l, bitsOf(v)}})) << k << " " << j << " " << m;
            }
}

// ---- the same step four vectors at a time, in the lanes of AVX2 registers

bool hasLanes()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
           __builtin_cpu_supports("lzcnt");
}

// Four accumulators against four multipliers through the same factors, as the kernels take them; after each
// step every lane must hold libquadmath's bits.
__attribute__((target("avx2,bmi,bmi2,lzcnt"))) ::testing::AssertionResult
sameLaneSteps(const ex::Bits (&acc)[4], const ex::Bits (&v)[4], std::initializer_list<double> factors)
{
    ex::Lanes4 a, vs;
    __float128 want[4];
    for (int j = 0; j < 4; ++j) {
        ex::set_lane(a, j, ex::unpack(acc[j]));
        ex::set_lane(vs, j, ex::unpack(v[j]));
        want[j] = quadOf(acc[j]);
    }
    const ex::Multiplier4 m = ex::multiplier4(vs);
    for (const double l : factors) {
        ex::sub_product4(a, l, m);
        for (int j = 0; j < 4; ++j) {
            const __float128 before = want[j];
            want[j] = want[j] - static_cast<__float128>(l) * quadOf(v[j]);
            const ex::Bits got = ex::pack(ex::lane(a, j)), w = bitsOf(want[j]);
            if (want[j] != want[j] ? quadOf(got) == quadOf(got) : (got.lo != w.lo || got.hi != w.hi))
                return ::testing::AssertionFailure() << "lane " << j << ": " << qtest::text(before) << " - " << l
                                                     << " * " << qtest::text(quadOf(v[j])) << ": got "
                                                     << qtest::text(quadOf(got)) << ", want " << qtest::text(want[j]);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Double128Lanes, StepsMatchTheGenericRoutine)
{
    if (!hasLanes())
        GTEST_SKIP() << "no AVX2 and BMI2";
    Operands gen(31);
    for (int i = 0; i < 250000; ++i) {
        ex::Bits acc[4], v[4];
        for (int j = 0; j < 4; ++j) {
            acc[j] = gen.quad(16383, 70);
            v[j] = gen.quad(16383 - 20, 60);
        }
        ASSERT_TRUE(sameLaneSteps(acc, v, {gen.real(), gen.real(), gen.real()}));
    }
}

// Each lane's accumulator is its own product scaled by 2^shift, a shift of its own from 0 to 130 bits.
TEST(Double128Lanes, CancellationsAtEveryAlignment)
{
    if (!hasLanes())
        GTEST_SKIP() << "no AVX2 and BMI2";
    Operands gen(37);
    for (int i = 0; i < 100000; ++i) {
        const double l = (1.0 + static_cast<double>(gen.next() % (1ULL << 52)) * 0x1p-52) * ((gen.next() & 1) ? 1 : -1);
        ex::Bits acc[4], v[4];
        for (int j = 0; j < 4; ++j) {
            do
                v[j] = gen.quad(16383, 3);
            while (ex::exponent(v[j]) == 0 || ex::exponent(v[j]) == ex::kExpMax);
            acc[j] = bitsOf(static_cast<__float128>(l) * quadOf(v[j]));
            acc[j].hi += (gen.next() % 131) << 48;
            acc[j].lo ^= gen.next() & ((1ULL << (gen.next() % 64)) - 1);
            if (gen.next() & 1)
                acc[j].hi ^= ex::kSign;
        }
        ASSERT_TRUE(sameLaneSteps(acc, v, {l, gen.real()}));
    }
}

// Every edge case in every lane beside ordinary ones, and the near-midpoint products four at a time.
TEST(Double128Lanes, TiesRangeEndsAndSpecials)
{
    if (!hasLanes())
        GTEST_SKIP() << "no AVX2 and BMI2";
    Operands gen(41);
    for (const Case& c : edgeCases())
        for (int p = 0; p < 4; ++p) {
            ex::Bits acc[4], v[4];
            for (int j = 0; j < 4; ++j) {
                acc[j] = j == p ? bitsOf(c.acc) : gen.quad(16383, 5);
                v[j] = j == p ? bitsOf(c.v) : gen.quad(16383 - 20, 10);
            }
            EXPECT_TRUE(sameLaneSteps(acc, v, {c.l, 1.0})) << "lane " << p;
        }
    for (int k = 0; k < 16; ++k)
        for (int j = 40; j <= 80; ++j)
            for (int m = 0; m < 16; m += 4) {
                const double l = 1.5 + k * 0x1p-52;
                ex::Bits acc[4], v[4];
                for (int q = 0; q < 4; ++q) {
                    acc[q] = bitsOf(4);
                    v[q] = bitsOf(1.5 + static_cast<__float128>(std::ldexp(1.0, -j)) + (m + q) * kUlp);
                }
                ASSERT_TRUE(sameLaneSteps(acc, v, {l})) << k << " " << j << " " << m;
            }
}

} // namespace
