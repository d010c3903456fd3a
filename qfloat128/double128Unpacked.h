// The back-substitution's binary128 step acc - l * v (l a double; the product rounded to binary128, then the
// difference rounded to binary128, both to nearest even) on accumulators kept unpacked between steps and a
// multiplier v decoded once for many steps. Only the representation differs from double128Exact.h: every
// step rounds exactly as the generic binary128 routines round, and whatever the common path does not cover
// (zeros, subnormals, infinities, NaN, a product not smaller than the accumulator, results leaving the normal
// range) goes through the generic step.
#pragma once

#include "qfloat128/double128Exact.h"

namespace kvsDouble128NS::exact {

#define KVS_UNPACKED inline __attribute__((always_inline))

// A normal binary128 number as significand m (its leading one at bit 126, so that a sum of two never carries
// out, and 14 zero bits below its last), biased exponent e and sign s (0 or 1). Anything else keeps its
// encoding in (lo, hi) with e = 0.
struct Unpacked {
    u64 lo, hi;
    int e;
    unsigned s;
};

KVS_UNPACKED Unpacked unpack(Bits b)
{
    const int e = exponent(b);
    if (e - 1u >= kExpMax - 1u) [[unlikely]]
        return Unpacked{b.lo, b.hi, 0, 0};
    const u64 hi = (b.hi & kFracHi) | kImplicit;
    return Unpacked{b.lo << 14, (hi << 14) | (b.lo >> 50), e, static_cast<unsigned>(b.hi >> 63)};
}

KVS_UNPACKED Bits pack(const Unpacked& u)
{
    if (u.e == 0) [[unlikely]]
        return Bits{u.lo, u.hi};
    return Bits{(u.lo >> 14) | (u.hi << 50),
                (static_cast<u64>(u.s) << 63) | (static_cast<u64>(u.e) << 48) | ((u.hi >> 14) & kFracHi)};
}

// A multiplier decoded once: unpacked, and its encoding for the generic step. One that is not a normal number
// gets an exponent so low that every product with it takes the generic step.
struct Multiplier {
    Unpacked u;
    Bits b;
};

KVS_UNPACKED Multiplier multiplier(const Unpacked& v)
{
    Multiplier m{v, pack(v)};
    if (v.e == 0)
        m.u.e = -(1 << 20);
    return m;
}

// The generic step on the unpacked accumulator, out of line: the common path keeps its registers.
[[gnu::noinline, gnu::cold]] inline void slow_sub_product(Unpacked& acc, double l, const Multiplier& v)
{
    acc = unpack(sub_product(pack(acc), l, v.b));
}

// Word steps GCC compiles without moving 128-bit values through memory.
KVS_UNPACKED u64 add_carry(u64 a, u64 b, u64& carry)
{
    const u64 s = a + b;
    const u64 c1 = s < a;
    const u64 t = s + carry;
    carry = c1 | (t < s);
    return t;
}

// (hi:lo) >> n and (hi:lo) << n, low and high word, for n in 0..63.
KVS_UNPACKED u64 shift_right_low(u64 lo, u64 hi, int n)
{
    return (lo >> n) | ((hi << 1) << (63 - n));
}
KVS_UNPACKED u64 shift_left_high(u64 lo, u64 hi, int n)
{
    return (hi << n) | ((lo >> 1) >> (63 - n));
}

// acc - l * v, each rounded to binary128 as the double128 operators round.
KVS_UNPACKED void sub_product(Unpacked& acc, double l, const Multiplier& v)
{
    u64 raw;
    std::memcpy(&raw, &l, 8);
    const int el = static_cast<int>((raw >> 52) & 0x7ff);
    const u64 ml = (raw << 11) | kSign; // leading one at bit 63
    // The exact product p2:p1:t0, its leading one at bit 189 or 190 of 192.
    const u128 plo = static_cast<u128>(ml) * v.u.lo;
    const u128 phi = static_cast<u128>(ml) * v.u.hi + static_cast<u64>(plo >> 64);
    const u64 t0 = static_cast<u64>(plo);
    const u64 p2 = static_cast<u64>(phi >> 64);
    const int top = static_cast<int>(p2 >> 62);
    // Its 113 bits end at bit 13 + top of p2:p1, leaving the product unpacked but for a leading one at bit 125
    // when top is 0: the exponent el + ev - 1022 fits both. What falls below t0 stays as a sticky bit.
    const u64 p1 = static_cast<u64>(phi) | static_cast<u64>(t0 != 0);
    // Round to nearest even: adding half less one and the last bit carries exactly when rounding up.
    const u64 keep = ~0ULL << (13 + top);
    u64 c = 0;
    const u64 r1 = add_carry(p1, (~keep >> 1) + ((p1 >> (13 + top)) & 1), c) & keep;
    const u64 r2 = p2 + c; // at most 2^63: rounding up to 2^127 stays in range
    const int er = el + v.u.e - 1022;
    // The common case: a normal l, a normal product, an accumulator of a larger exponent (not a raw one).
    const int shift = acc.e - er;
    if (((el - 1) | (0x7fe - el) | (er - 2) | (shift - 1)) < 0) [[unlikely]]
        return slow_sub_product(acc, l, v);
    // The product aligned to the accumulator; what falls below bit 0 leaves a sticky bit.
    const int d = std::min(shift, 127);
    const bool far = d >= 64;
    const u64 w1 = far ? r2 : r1, w2 = far ? 0 : r2, gone = far ? r1 : 0;
    const int n = d & 63;
    const u64 lost = gone | (w1 & ~(~0ULL << n));
    const u64 y1 = shift_right_low(w1, w2, n) | static_cast<u64>(lost != 0), y2 = w2 >> n;
    // Subtracting a product of the accumulator's sign adds magnitudes; else the smaller goes from the larger.
    const u64 diff = (acc.s ^ v.u.s ^ static_cast<unsigned>(raw >> 63)) ^ 1;
    const u64 flip = -diff;
    u64 carry = diff;
    const u64 s1 = add_carry(acc.lo, y1 ^ flip, carry);
    const u64 s2 = acc.hi + (y2 ^ flip) + carry;
    // Nonzero (the product is the smaller) and below 2^128. A cancellation of more than 64 bits is left to the
    // generic step; else the shift brings the leading one to bit 127 and the last kept bit to 15.
    if (s2 == 0) [[unlikely]]
        return slow_sub_product(acc, l, v);
    const int lz = __builtin_clzll(s2);
    const u64 n1 = s1 << lz, n2 = shift_left_high(s1, s2, lz);
    c = 0;
    const u64 q1 = add_carry(n1, 0x3fff + ((n1 >> 15) & 1), c);
    u64 q2 = n2 + c;
    const u64 wrap = (q2 >> 63) ^ 1; // rounded past 2^128 to 2^128
    q2 |= wrap << 63;
    const int e = acc.e + 1 - lz + static_cast<int>(wrap);
    if (e - 1u >= kExpMax - 1u) [[unlikely]]
        return slow_sub_product(acc, l, v);
    acc.lo = ((q1 >> 1) | (q2 << 63)) & ~static_cast<u64>(0x3fff);
    acc.hi = q2 >> 1;
    acc.e = e;
}

} // namespace kvsDouble128NS::exact

#undef KVS_UNPACKED
