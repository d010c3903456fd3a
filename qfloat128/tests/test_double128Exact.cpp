// The integer binary128 paths against libquadmath's generic routines, bit for bit: random operands of
// every kind (normal, near the ends of the range, subnormal, signed zeros, infinities, NaN), operands
// built to round at exact ties, and sums that cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "qfloat128/double128Exact.h"
#include "qfloat128/tests/double128TestSupport.h"

namespace {

namespace ex = kvsDouble128NS::exact;
using u64 = std::uint64_t;
using qtest::bitsOf;
using qtest::quadOf;
using qtest::same;

u64 rawOf(double d)
{
    u64 r;
    std::memcpy(&r, &d, 8);
    return r;
}

bool same(double a, double b)
{
    if (a != a || b != b)
        return a != a && b != b;
    return rawOf(a) == rawOf(b);
}

// Random binary128 operands by kind. Sparse significands (many trailing zeros) make exact ties common.
class Operands {
public:
    explicit Operands(unsigned seed) : m_rng(seed) {}

    ex::Bits quad()
    {
        const u64 sign = (m_rng() & 1) ? ex::kSign : 0;
        u64 hi = m_rng() & ex::kFracHi, lo = m_rng();
        sparsify(hi, lo);
        int e;
        switch (m_rng() % 16) {
        case 0: // signed zero
            return ex::Bits{0, sign};
        case 1: // subnormal
            return ex::Bits{lo, sign | (hi >> (m_rng() % 48))};
        case 2: // near the bottom of the normal range
            e = 1 + static_cast<int>(m_rng() % 200);
            break;
        case 3: // near the top
            e = ex::kExpMax - 1 - static_cast<int>(m_rng() % 200);
            break;
        case 4: // infinity or NaN
            return ex::Bits{(m_rng() & 1) ? lo : 0, sign | (static_cast<u64>(ex::kExpMax) << 48) | (hi & 7)};
        default: // the range the solvers live in
            e = 16383 - 60 + static_cast<int>(m_rng() % 121);
            break;
        }
        return ex::Bits{lo, sign | (static_cast<u64>(e) << 48) | hi};
    }

    double real()
    {
        u64 r = m_rng();
        switch (m_rng() % 16) {
        case 0:
            r &= 1ULL << 63;
            break;
        case 1: // subnormal
            r &= (1ULL << 63) | ((1ULL << 52) - 1);
            break;
        case 2: // infinity or NaN
            r |= 0x7ffULL << 52;
            if (m_rng() & 1)
                r &= ~((1ULL << 52) - 1);
            break;
        default: {
            const u64 e = 1023 - 40 + m_rng() % 81;
            r = (r & ((1ULL << 63) | ((1ULL << 52) - 1))) | (e << 52);
            if (m_rng() & 1)
                r &= ~((1ULL << (m_rng() % 52)) - 1);
        }
        }
        double d;
        std::memcpy(&d, &r, 8);
        return d;
    }

    // A second operand near a (same exponent give or take a few, often the opposite sign), for cancellation
    // and for sums whose alignment shifts bits across the rounding point.
    ex::Bits near(ex::Bits a)
    {
        const int ea = ex::exponent(a);
        if (ea == 0 || ea == ex::kExpMax)
            return quad();
        const int shift = static_cast<int>(m_rng() % 130);
        int e = ea - shift;
        if (e < 1)
            e = 1;
        ex::Bits b{a.lo ^ (m_rng() & ((1ULL << (m_rng() % 64)) - 1)), (a.hi & ex::kFracHi)};
        b.hi |= static_cast<u64>(e) << 48;
        if (m_rng() & 1)
            b.hi |= ex::kSign;
        else
            b.hi |= a.hi & ex::kSign;
        return b;
    }

    u64 next() { return m_rng(); }

private:
    void sparsify(u64& hi, u64& lo)
    {
        const unsigned k = static_cast<unsigned>(m_rng() % 4);
        if (k == 0)
            return;
        const unsigned zeros = static_cast<unsigned>(m_rng() % 112);
        if (zeros >= 64) {
            lo = 0;
            hi &= ~((1ULL << (zeros - 64)) - 1);
        } else {
            lo &= ~((1ULL << zeros) - 1);
        }
    }

    std::mt19937_64 m_rng;
};

constexpr int kCases = 1000000;

TEST(Double128Exact, ProductsMatchTheGenericRoutine)
{
    Operands gen(7);
    for (int i = 0; i < kCases; ++i) {
        const ex::Bits a = gen.quad(), b = gen.quad();
        const double d = gen.real();
        ASSERT_TRUE(same(ex::mul(a, b), bitsOf(quadOf(a) * quadOf(b))))
            << qtest::text(quadOf(a)) << " * " << qtest::text(quadOf(b));
        ASSERT_TRUE(same(ex::mul(d, b), bitsOf(static_cast<__float128>(d) * quadOf(b))))
            << d << " * " << qtest::text(quadOf(b));
    }
}

TEST(Double128Exact, SumsMatchTheGenericRoutine)
{
    Operands gen(11);
    for (int i = 0; i < kCases; ++i) {
        const ex::Bits a = gen.quad();
        const ex::Bits b = (i & 1) ? gen.near(a) : gen.quad();
        ASSERT_TRUE(same(ex::add(a, b), bitsOf(quadOf(a) + quadOf(b))))
            << qtest::text(quadOf(a)) << " + " << qtest::text(quadOf(b));
        ASSERT_TRUE(same(ex::sub(a, b), bitsOf(quadOf(a) - quadOf(b))))
            << qtest::text(quadOf(a)) << " - " << qtest::text(quadOf(b));
    }
}

TEST(Double128Exact, FusedStepsRoundTwiceLikeTheOperators)
{
    Operands gen(13);
    for (int i = 0; i < kCases; ++i) {
        const ex::Bits acc = gen.quad(), a = gen.quad(), b = gen.quad();
        const double d = gen.real();
        const __float128 qacc = quadOf(acc), qa = quadOf(a), qb = quadOf(b);
        ASSERT_TRUE(same(ex::add_product(acc, a, b), bitsOf(qacc + qa * qb)));
        ASSERT_TRUE(same(ex::sub_product(acc, a, b), bitsOf(qacc - qa * qb)));
        ASSERT_TRUE(same(ex::sub_product(acc, d, b), bitsOf(qacc - static_cast<__float128>(d) * qb)));
        // The 64-bit forward reduction's product: rounded to binary128, then to double.
        ASSERT_TRUE(same(ex::to_double(ex::mul(d, b)), static_cast<double>(static_cast<__float128>(d) * qb)));
    }
}

TEST(Double128Exact, ConversionsToAndFromDouble)
{
    Operands gen(17);
    for (int i = 0; i < kCases; ++i) {
        const ex::Bits a = gen.quad();
        ASSERT_TRUE(same(ex::to_double(a), static_cast<double>(quadOf(a)))) << qtest::text(quadOf(a));
        const double d = gen.real();
        ASSERT_TRUE(same(ex::widen(d), bitsOf(static_cast<__float128>(d)))) << d;
    }
}

// Operands whose exact results sit on a rounding midpoint or at a range end, checked one by one.
TEST(Double128Exact, TiesZerosAndRangeEnds)
{
    const __float128 one = 1, ulp = quadOf(ex::Bits{0, static_cast<u64>(16383 - 112) << 48});
    const __float128 big = quadOf(ex::Bits{~0ULL, 0x7ffeffffffffffffULL});
    const __float128 tiny = quadOf(ex::Bits{0, 1ULL << 48});
    struct Case {
        __float128 a, b;
    };
    const Case cases[] = {
        {one + ulp, one + ulp},                                         // (1 + u)^2 = 1 + 2u + u^2: below the tie
        {one + ulp / 2 * 3, one},                                       // not representable: a rounds first
        {one, ulp / 2},                                                 // 1 + u/2: tie, to even (down)
        {one + ulp, ulp / 2},                                           // tie, to even (up)
        {one, -ulp / 4},                                                // cancels below the point
        {-static_cast<__float128>(0.0), static_cast<__float128>(0.0)},  // +0
        {-static_cast<__float128>(0.0), -static_cast<__float128>(0.0)}, // -0
        {big, big},                                                     // overflow
        {big, -big},                                                    // exact cancellation at the top
        {tiny, tiny / 2},                                               // subnormal operand
        {tiny * 3, -tiny * static_cast<__float128>(2.5)},               // result becomes subnormal
        {tiny, tiny},                                                   // product underflows
        {one * 3, one / 3},                                             // inexact
        {__builtin_infq(), -static_cast<__float128>(0.0)},              // inf * 0 = NaN
        {__builtin_infq(), -__builtin_infq()},
        {__builtin_nanq(""), one},
    };
    for (const Case& c : cases) {
        const ex::Bits a = bitsOf(c.a), b = bitsOf(c.b);
        EXPECT_TRUE(same(ex::add(a, b), bitsOf(c.a + c.b))) << qtest::text(c.a) << " + " << qtest::text(c.b);
        EXPECT_TRUE(same(ex::sub(a, b), bitsOf(c.a - c.b))) << qtest::text(c.a) << " - " << qtest::text(c.b);
        EXPECT_TRUE(same(ex::mul(a, b), bitsOf(c.a * c.b))) << qtest::text(c.a) << " * " << qtest::text(c.b);
    }
    // Products of a double and a binary128 that round to binary128 at a tie and then to double at a tie.
    const double halfway = 1.0 + std::ldexp(1.0, -52);
    const __float128 qs[] = {one + std::ldexp(1.0, -53), one + std::ldexp(1.0, -53) + ulp,
                             one + std::ldexp(1.0, -53) - ulp, big / 2, tiny * 2};
    for (__float128 v : qs)
        for (double d : {halfway, 1.0, -3.0, 0.5, std::numeric_limits<double>::min()}) {
            const ex::Bits b = bitsOf(v);
            EXPECT_TRUE(same(ex::mul(d, b), bitsOf(static_cast<__float128>(d) * v)));
            EXPECT_TRUE(same(ex::to_double(ex::mul(d, b)), static_cast<double>(static_cast<__float128>(d) * v)));
        }
}

// The double128 operators now take the integer paths; they must still be the binary128 operations.
TEST(Double128Exact, OperatorsKeepTheirResults)
{
    Operands gen(19);
    for (int i = 0; i < 100000; ++i) {
        const ex::Bits a = gen.quad(), b = gen.quad();
        const double d = gen.real();
        const kvsDouble128NS::double128 x = ex::value(a), y = ex::value(b);
        const __float128 qa = quadOf(a), qb = quadOf(b), qd = d;
        ASSERT_TRUE(same(ex::bits(x + y), bitsOf(qa + qb)));
        ASSERT_TRUE(same(ex::bits(x - y), bitsOf(qa - qb)));
        ASSERT_TRUE(same(ex::bits(x * y), bitsOf(qa * qb)));
        ASSERT_TRUE(same(ex::bits(x * d), bitsOf(qa * qd)));
        ASSERT_TRUE(same(ex::bits(d * x), bitsOf(qd * qa)));
        ASSERT_TRUE(same(ex::bits(x + d), bitsOf(qa + qd)));
        ASSERT_TRUE(same(ex::bits(d - x), bitsOf(qd - qa)));
        ASSERT_TRUE(same(static_cast<double>(x), static_cast<double>(qa)));
        kvsDouble128NS::double128 z = x;
        z -= y;
        z *= d;
        ASSERT_TRUE(same(ex::bits(z), bitsOf((qa - qb) * qd)));
    }
}

} // namespace
