// The unpacked running sums of products against the operator loop (sum = sum + x * y, two binary128
// roundings a term), bit for bit: long random sums whose terms are normal, negligible, tiny or subnormal,
// huge, zero of either sign, infinite or NaN, sums that cancel to zero and start again, and terms built to
// round at exact ties or to sit on the edge of being negligible; and the cells that hold any value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "qfloat128/double128Sum.h"
#include "qfloat128/tests/double128TestSupport.h"

namespace {

namespace ex = kvsDouble128NS::exact;
using u64 = std::uint64_t;
using qtest::bitsOf;
using qtest::quadOf;
using qtest::same;

// The kernels' way through a sum: the unpacked form while it takes the terms, the generic step for a term it
// declines, and the packed sum while the sum is not one it takes.
class Runner {
public:
    explicit Runner(ex::Bits start) : m_bits(start) { m_fast = ex::to_sum(m_bits, m_sum); }

    void add(ex::Bits x, ex::Bits y)
    {
        if (!m_fast) {
            m_bits = ex::add(m_bits, ex::mul(x, y));
            m_fast = ex::to_sum(m_bits, m_sum);
            return;
        }
        const ex::Sum before = m_sum;
        if (ex::add_product(m_sum, ex::factor(x), y)) {
            ++taken;
        } else {
            EXPECT_EQ(std::memcmp(&before, &m_sum, sizeof before), 0) << "a declined term changed the sum";
            m_fast = ex::add_product_generic(m_sum, x, y, m_bits);
            ++declined;
        }
    }

    ex::Bits value() const { return m_fast ? ex::from_sum(m_sum) : m_bits; }

    long taken = 0, declined = 0;

private:
    ex::Bits m_bits;
    ex::Sum m_sum{};
    bool m_fast = false;
};

// Operands around a working exponent: mostly normal with sparse significands (exact ties are common), with
// zeros, subnormals, range ends, infinities and NaN mixed in.
class Terms {
public:
    explicit Terms(unsigned seed) : m_rng(seed) {}

    ex::Bits quad(int center, int spread)
    {
        const u64 sign = (m_rng() & 1) ? ex::kSign : 0;
        u64 hi = m_rng() & ex::kFracHi, lo = m_rng();
        if (m_rng() % 4 != 0) {
            const unsigned zeros = static_cast<unsigned>(m_rng() % 112);
            if (zeros >= 64) {
                lo = 0;
                hi &= ~((1ULL << (zeros - 64)) - 1);
            } else {
                lo &= ~((1ULL << zeros) - 1);
            }
        }
        int e = center + static_cast<int>(m_rng() % static_cast<unsigned>(2 * spread + 1)) - spread;
        switch (m_rng() % 48) {
        case 0:
            return ex::Bits{0, sign};
        case 1:
            return ex::Bits{lo, sign | (hi >> (m_rng() % 48))};
        case 2:
            return ex::Bits{(m_rng() & 1) ? lo : 0, sign | (static_cast<u64>(ex::kExpMax) << 48) | (hi & 7)};
        case 3:
            e = 1 + static_cast<int>(m_rng() % 200);
            break;
        case 4:
            e = ex::kExpMax - 1 - static_cast<int>(m_rng() % 200);
            break;
        default:
            break;
        }
        e = std::max(1, std::min(e, ex::kExpMax - 1));
        return ex::Bits{lo, sign | (static_cast<u64>(e) << 48) | hi};
    }

    u64 next() { return m_rng(); }

private:
    std::mt19937_64 m_rng;
};

// 10^6 terms in sums of 1 to 64 terms, at magnitudes from the bottom of the range to the top and with spreads
// from equal exponents (cancellation) to far beyond the significand (negligible terms).
TEST(Double128Sum, RandomSumsHaveTheOperatorBits)
{
    Terms gen(23);
    const int spreads[] = {0, 2, 30, 70, 130, 4000};
    long taken = 0, declined = 0, terms = 0;
    while (terms < 1000000) {
        const int spread = spreads[gen.next() % 6];
        int center = 16383 - 200 + static_cast<int>(gen.next() % 400);
        if (gen.next() % 16 == 0)
            center = 1 + static_cast<int>(gen.next() % 300);
        if (gen.next() % 16 == 0)
            center = ex::kExpMax - 1 - static_cast<int>(gen.next() % 300);
        const ex::Bits start = (gen.next() % 8 == 0) ? ex::Bits{0, 0} : gen.quad(center, spread);
        const int length = 1 + static_cast<int>(gen.next() % 64);
        Runner run(start);
        ex::Bits want = start;
        for (int j = 0; j < length; ++j, ++terms) {
            ex::Bits x = gen.quad(center / 2 + 8191, spread), y = gen.quad(center / 2 + 8192, spread);
            if (gen.next() % 4 == 0) {
                // A product close to minus the sum: deep and exact cancellation.
                x = ex::Bits{gen.next() & 0xff & -static_cast<u64>(gen.next() & 1), 16383ULL << 48};
                y = ex::Bits{want.lo ^ (gen.next() & ((1ULL << (gen.next() % 64)) - 1)), want.hi ^ ex::kSign};
            }
            want = ex::add(want, ex::mul(x, y));
            run.add(x, y);
            ASSERT_TRUE(same(run.value(), want))
                << qtest::text(quadOf(run.value())) << " instead of " << qtest::text(quadOf(want)) << " after "
                << qtest::text(quadOf(x)) << " * " << qtest::text(quadOf(y));
        }
        taken += run.taken;
        declined += run.declined;
    }
    // Both ways through a term are exercised, the unpacked one mostly.
    EXPECT_GT(taken, 300000);
    EXPECT_GT(declined, 10000);
}

// Single terms on the edges the unpacked step decides: the bound under which a term cannot move the sum, ties
// of the product's rounding and of the sum's, equal exponents of either sign, exact cancellation, and the
// range ends.
TEST(Double128Sum, EdgesOfTheUnpackedStep)
{
    const __float128 one = 1, ulp = std::ldexp(1.0, -112);
    const __float128 pow2 = std::ldexp(1.0, 40), odd = (1 + ulp) * std::ldexp(1.0, 40);
    const __float128 big = quadOf(ex::Bits{~0ULL, 0x7ffeffffffffffffULL});
    const __float128 least = quadOf(ex::Bits{0, 1ULL << 48});
    struct Case {
        __float128 sum, x, y;
    };
    const Case cases[] = {
        // Just inside and outside the bound of negligible terms, below a power of two.
        {pow2, static_cast<__float128>(1.9) * std::ldexp(1.0, 40 - 115), -1.9},
        {pow2, static_cast<__float128>(1.9) * std::ldexp(1.0, 40 - 116), -1.9},
        {pow2, std::ldexp(1.0, 40 - 114), -one},                 // a quarter of the last place: a tie
        {pow2, std::ldexp(1.0, 40 - 114) * (1 + 2 * ulp), -one}, // just past it
        {odd, std::ldexp(1.0, 40 - 113), one},                   // half the last place, odd: up
        {pow2 * (1 + 2 * ulp), std::ldexp(1.0, 40 - 113), one},  // even: stays
        {one, 1 + ulp, 1 + ulp},                                 // the product's rounding near a tie
        {one, (1 + ulp) / 2, 1 + 2 * ulp},                       // the product just above 1/2
        {one, -one, one},                                        // exact cancellation: +0
        {-one, one, one},                                        // also +0
        {odd, -odd, one},                                        // equal exponents, the sign flips
        {odd, -(odd + pow2 * ulp * 4), one},                     // the difference is negative
        {one, -(1 - ulp / 2), one},                              // cancellation of 113 bits
        {big, big, one},                                         // overflow to infinity
        {least * 3, -least, 2.5},                                // a subnormal sum
        {one, least, least},                                     // a product that underflows
        {one, __builtin_infq(), 0},                              // inf * 0 is NaN
        {std::ldexp(1.0, 1000), 0, __builtin_infq()},            // also when the sum is far larger
        {std::ldexp(1.0, 1000), __builtin_nanq(""), std::ldexp(1.0, -5000)},
        {one, -0.0, one},                                    // a zero term keeps the sum
        {one, std::ldexp(1.0, 3000), std::ldexp(1.0, 3000)}, // a product far larger than the sum
    };
    for (const Case& c : cases) {
        Runner run(bitsOf(c.sum));
        run.add(bitsOf(c.x), bitsOf(c.y));
        EXPECT_TRUE(same(run.value(), bitsOf(c.sum + c.x * c.y)))
            << qtest::text(c.sum) << " + " << qtest::text(c.x) << " * " << qtest::text(c.y) << " gave "
            << qtest::text(quadOf(run.value()));
    }
    // Up to the largest number, past it by a tie that rounds up to infinity, and back: infinity stays.
    {
        const __float128 half = big / 2, tie = ldexpq(1, 16383 - 113);
        Runner run(bitsOf(half));
        __float128 want = half;
        for (const __float128 term : {half, tie, -half}) {
            run.add(bitsOf(term), bitsOf(one));
            want = want + term * one;
            EXPECT_TRUE(same(run.value(), bitsOf(want))) << qtest::text(quadOf(run.value()));
        }
    }
    // A sum of +0 and -0 terms keeps the sign rules of the operators: -0 only if every addend is -0.
    for (const __float128 start : {static_cast<__float128>(0.0), -static_cast<__float128>(0.0)}) {
        Runner run(bitsOf(start));
        run.add(bitsOf(-0.0), bitsOf(1.0));
        EXPECT_TRUE(same(run.value(), bitsOf(start + -static_cast<__float128>(0.0) * 1)));
    }
}

// Cells, which take steps of either sign and hold any value: 10^6 random steps c + x y and c - x y, the
// same bits as the operators, NaN included.
TEST(Double128Sum, CellsStepLikeTheOperators)
{
    Terms gen(29);
    const int spreads[] = {0, 3, 40, 130, 3000};
    long steps = 0;
    while (steps < 1000000) {
        const int spread = spreads[gen.next() % 5];
        const int center = 16383 - 100 + static_cast<int>(gen.next() % 200);
        ex::Bits want = gen.quad(center, spread);
        ex::Cell c = ex::cell(want);
        for (int j = 0; j < 8; ++j, ++steps) {
            const ex::Bits x = gen.quad(center / 2 + 8191, spread), y = gen.quad(center / 2 + 8192, spread);
            const ex::Factor f = ex::factor(x);
            switch (gen.next() % 3) {
            case 0:
                want = ex::add(want, ex::mul(x, y));
                ex::add_product(c, f, x, y);
                break;
            case 1:
                want = ex::add(want, ex::mul(y, x));
                ex::add_product(c, y, f, x);
                break;
            default:
                want = ex::sub(want, ex::mul(x, y));
                ex::sub_product(c, f, x, y);
                break;
            }
            const ex::Bits got = ex::bits(c);
            ASSERT_TRUE(got.lo == want.lo && got.hi == want.hi)
                << qtest::text(quadOf(got)) << " instead of " << qtest::text(quadOf(want));
        }
    }
}

} // namespace
