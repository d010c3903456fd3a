// Running sums of binary128 products for the dot products of the 128-bit kernels: sum + x * y with the
// product rounded to binary128 and then the sum (two roundings, as the double128 operators round), with the
// sum kept unpacked from term to term. A term that is too small to move the sum is passed over before it is
// multiplied, since the sum would round back to itself. What is not plainly normal (a zero sum, subnormal,
// infinite or NaN operands, results near the ends of the range, cancellation of more than 60 bits) is
// declined and left to the generic steps, so every sum has the bits of the operator loop. Cells hold any
// value, unpacked while they can be, for steps of either sign.
#pragma once

#include <cstdint>
#include <utility>

#include "qfloat128/double128Exact.h"

namespace kvsDouble128NS::exact {

#define KVS_SUM inline __attribute__((always_inline))

// A sum of magnitude m * 2^(e - 16383 - 124), m = hi:lo with its leading bit at 124 (or m = 2^125 exactly
// after rounding up) and the 12 bits below its significand zero; 3 <= e <= 0x7ffd.
struct Sum {
    u64 hi, lo;
    u64 sign;
    int e;
};

// A factor split once for every sum it enters. e is the stored exponent, but an infinite or NaN factor gets
// one so large that no term of it is passed over; odd marks every factor that is not a nonzero normal number.
struct Factor {
    u64 hi, lo;
    u64 sign;
    int e;
    bool odd;
};

KVS_SUM Factor factor(Bits x)
{
    const int e = exponent(x);
    Factor f;
    f.hi = (x.hi & kFracHi) | kImplicit;
    f.lo = x.lo;
    f.sign = x.hi & kSign;
    f.e = e == kExpMax ? 1 << 20 : e;
    f.odd = e - 1u >= kExpMax - 1u;
    return f;
}

// The sum's unpacked form; false when b is not one the fast steps take.
KVS_SUM bool to_sum(Bits b, Sum& s)
{
    const int e = exponent(b);
    s.hi = (((b.hi & kFracHi) | kImplicit) << 12) | (b.lo >> 52);
    s.lo = b.lo << 12;
    s.sign = b.hi & kSign;
    s.e = e;
    return e - 3u <= kExpMax - 5u;
}

KVS_SUM Bits from_sum(const Sum& s)
{
    const u128 m = ((static_cast<u128>(s.hi) << 64) | s.lo) >> 12;
    // The leading bit adds one to the biased exponent, also when rounding carried it up to 2^113.
    const u128 k = (static_cast<u128>(s.e - 1) << 112) + m;
    return Bits{static_cast<u64>(k), static_cast<u64>(k >> 64) | s.sign};
}

// Word arithmetic spelled out: GCC keeps 128-bit temporaries of these steps in memory.
KVS_SUM u64 mul_words(u64 a, u64 b, u64& hi)
{
    const u128 p = static_cast<u128>(a) * b;
    hi = static_cast<u64>(p >> 64);
    return static_cast<u64>(p);
}

// hi:lo += bh:bl and hi:lo -= bh:bl, two instructions each: GCC's own 128-bit sums and carry intrinsics
// keep their temporaries in memory here.
KVS_SUM void add2(u64& hi, u64& lo, u64 bh, u64 bl)
{
    asm("addq %[bl], %[lo]\n\tadcq %[bh], %[hi]" : [lo] "+r"(lo), [hi] "+r"(hi) : [bl] "re"(bl), [bh] "re"(bh) : "cc");
}
KVS_SUM void sub2(u64& hi, u64& lo, u64 bh, u64 bl)
{
    asm("subq %[bl], %[lo]\n\tsbbq %[bh], %[hi]" : [lo] "+r"(lo), [hi] "+r"(hi) : [bl] "re"(bl), [bh] "re"(bh) : "cc");
}

// The two words of a stored binary128 number, loaded one by one (a 16-byte load would go through a vector
// register and back through memory).
KVS_SUM Bits load(const void* p)
{
    typedef u64 __attribute__((may_alias)) word;
    const word* w = static_cast<const word*>(p);
    return Bits{w[0], w[1]};
}

// s + x * y; false, with s unchanged, when the term is one for the generic steps.
KVS_SUM bool add_product(Sum& s, const Factor& x, Bits y)
{
    const int ey = static_cast<int>((y.hi >> 48) & kExpMax);
    // |x y| < 2^(ex + ey - 2 * 16383 + 2) and |s| >= 2^(e - 16383): at ex + ey <= e + 16267 the rounded
    // product is at most a quarter of the sum's last place, and the sum rounds back to itself. Never so for an
    // infinite or NaN y (the bound), nor x (its exponent).
    if (ey <= std::min(s.e + 16267 - x.e, kExpMax - 1))
        return true;
    if (x.odd | (ey - 1u >= kExpMax - 1u))
        return false;
    const u64 sp = (x.sign ^ y.hi) & kSign;
    const u64 yh = (y.hi & kFracHi) | kImplicit;

    // The product's 225 or 226 bits: th:tl from bit 128, m1 from bit 64, m0 below.
    u64 m0h, a1, b1, th;
    const u64 m0 = mul_words(x.lo, y.lo, m0h);
    u64 m1 = mul_words(x.lo, yh, a1);
    const u64 b0 = mul_words(x.hi, y.lo, b1);
    u64 tl = mul_words(x.hi, yh, th);
    add2(a1, m1, b1, b0);
    add2(a1, m1, 0, m0h);
    add2(th, tl, 0, a1);
    const int t = static_cast<int>(th >> 33);
    const int ep = x.e + ey - 16383 + t;
    if (ep - 1u >= kExpMax - 2u) [[unlikely]]
        return false;
    // In the sum's frame: 113 bits, 12 below them, and what lies further below as one sticky bit.
    const int up = 28 - t, down = 36 + t;
    u64 ph = (th << up) | (tl >> down);
    u64 pl = (tl << up) | (m1 >> down);
    pl |= static_cast<u64>(((m1 << up) | m0) != 0);
    // Round to nearest even: a carry into bit 12 exactly when the rounding bit is set and anything below it or
    // the last bit is.
    add2(ph, pl, 0, 0x7ff + ((pl >> 12) & 1));
    pl &= ~0xfffULL;

    // The larger exponent first (the sum's, nearly always); the other shifted to it, what falls off kept as a
    // sticky bit.
    int d = s.e - ep;
    u64 bh = s.hi, bl = s.lo, sh = ph, sl = pl, sb = s.sign;
    int eb = s.e;
    if (d < 0) [[unlikely]] {
        std::swap(bh, sh);
        std::swap(bl, sl);
        sb = sp;
        eb = ep;
        d = -d;
    }
    unsigned D = static_cast<unsigned>(d);
    D = D < 127 ? D : 127;
    const bool far = D >= 64;
    u64 lost = far ? sl : 0;
    sl = far ? sh : sl;
    sh = far ? 0 : sh;
    D &= 63;
    lost |= (sl << 1) << (63 - D);
    sl = (sl >> D) | ((sh << 1) << (63 - D));
    sh >>= D;
    sl |= static_cast<u64>(lost != 0);

    // Add, or subtract when the signs differ; at equal exponents the difference may change sign.
    u64 vh = bh, vl = bl;
    if ((s.sign ^ sp) != 0)
        sub2(vh, vl, sh, sl);
    else
        add2(vh, vl, sh, sl);
    if (static_cast<std::int64_t>(vh) < 0) [[unlikely]] {
        vh = ~vh;
        vl = ~vl;
        add2(vh, vl, 0, 1);
        sb ^= kSign;
    }
    if (vh == 0) [[unlikely]]
        return false;

    // The leading bit to 126 (v <= 2^126, so never a right shift), round at bit 14, back to the frame.
    const int z = __builtin_clzll(vh) - 1;
    vh = (vh << z) | ((vl >> 1) >> (63 - z));
    vl <<= z;
    add2(vh, vl, 0, 0x1fff + ((vl >> 14) & 1));
    const int e = eb + 2 - z;
    if (e - 3u > kExpMax - 5u) [[unlikely]]
        return false;
    s.hi = vh >> 2;
    s.lo = ((vl >> 2) | (vh << 62)) & ~0xfffULL;
    s.e = e;
    s.sign = sb;
    return true;
}

// The generic step for a term add_product declined. False when the new sum is not one the fast steps take;
// its bits are in b either way.
__attribute__((noinline)) inline bool add_product_generic(Sum& s, Bits x, Bits y, Bits& b)
{
    b = add(from_sum(s), mul(x, y));
    return to_sum(b, s);
}

// A binary128 value kept for steps of either sign: unpacked when it is a sum the fast steps take, else its
// encoding with e = 0.
struct Cell {
    Sum s;
};

KVS_SUM Cell cell(Bits b)
{
    Cell c;
    if (!to_sum(b, c.s)) {
        c.s.hi = b.hi;
        c.s.lo = b.lo;
        c.s.e = 0;
    }
    return c;
}

KVS_SUM Bits bits(const Cell& c)
{
    return c.s.e == 0 ? Bits{c.s.lo, c.s.hi} : from_sum(c.s);
}

// c + x * y and c - x * y, x split once for many steps; the generic steps are the operators' own.
__attribute__((noinline)) inline void add_product_generic(Cell& c, Bits x, Bits y)
{
    c = cell(add(bits(c), mul(x, y)));
}
__attribute__((noinline)) inline void sub_product_generic(Cell& c, Bits x, Bits y)
{
    c = cell(sub(bits(c), mul(x, y)));
}
KVS_SUM void add_product(Cell& c, const Factor& x, Bits xb, Bits y)
{
    if (c.s.e == 0 || !add_product(c.s, x, y)) [[unlikely]]
        add_product_generic(c, xb, y);
}
// c + y * x: the same but for the operands' order in the generic step (which NaN a product of two keeps).
KVS_SUM void add_product(Cell& c, Bits y, const Factor& x, Bits xb)
{
    if (c.s.e == 0 || !add_product(c.s, x, y)) [[unlikely]]
        add_product_generic(c, y, xb);
}
// The product's rounding is symmetric in sign, so c - x y is c + x (-y) wherever the fast step applies.
KVS_SUM void sub_product(Cell& c, const Factor& x, Bits xb, Bits y)
{
    if (c.s.e == 0 || !add_product(c.s, x, negate(y))) [[unlikely]]
        sub_product_generic(c, xb, y);
}

#undef KVS_SUM

} // namespace kvsDouble128NS::exact
