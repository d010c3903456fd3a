// binary128 products, sums and conversions in exact integer arithmetic, rounded to nearest even exactly as
// the generic binary128 routines round, but inline and without their bookkeeping. Operands and results
// that are not normal numbers (other than zero) and results that would overflow or become subnormal take
// the generic routines, so every function here gives the bits the plain double128 operators give.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "qfloat128/double128.h"

namespace kvsDouble128NS::exact {

// The kernels call these in their innermost loops, where a call would cost more than the operation.
#define KVS_EXACT inline __attribute__((always_inline))

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

// The 16 bytes of a double128 as two words.
struct Bits {
    u64 lo;
    u64 hi;
};

inline constexpr u64 kSign = 1ULL << 63;
inline constexpr u64 kFracHi = (1ULL << 48) - 1;
inline constexpr u64 kImplicit = 1ULL << 48;
inline constexpr int kExpMax = 0x7fff;

// Word by word: a 16-byte move would pass through a vector register and stall the integer code after it.
inline Bits bits(const double128& x)
{
    Bits b;
    std::memcpy(&b.lo, x.getVal(), 8);
    std::memcpy(&b.hi, x.getVal() + 8, 8);
    return b;
}

inline double128 value(Bits b)
{
    double128 x;
    unsigned char* p = reinterpret_cast<unsigned char*>(&x);
    std::memcpy(p, &b.lo, 8);
    std::memcpy(p + 8, &b.hi, 8);
    return x;
}

inline int exponent(Bits b)
{
    return static_cast<int>((b.hi >> 48) & kExpMax);
}

inline bool is_zero(Bits b)
{
    return ((b.hi & ~kSign) | b.lo) == 0;
}

inline u128 significand(Bits b)
{
    return (static_cast<u128>((b.hi & kFracHi) | kImplicit) << 64) | b.lo;
}

inline Bits pack(u64 sign, int e, u128 m)
{
    return Bits{static_cast<u64>(m), sign | (static_cast<u64>(e) << 48) | (static_cast<u64>(m >> 64) & kFracHi)};
}

// The generic binary128 routines, for what the integer paths leave to them.
Bits slow_mul(double a, Bits b);
Bits slow_mul(Bits a, Bits b);
Bits slow_add(Bits a, Bits b);
double slow_to_double(Bits b);

inline Bits negate(Bits b)
{
    return Bits{b.lo, b.hi ^ kSign};
}

inline int clz128(u128 m)
{
    const u64 h = static_cast<u64>(m >> 64);
    return h ? __builtin_clzll(h) : 64 + __builtin_clzll(static_cast<u64>(m));
}

// Exponent of a finite nonzero double that is normal, else 0 (zero, subnormal) or 0x7ff.
inline int exponent(double a, u64& raw)
{
    std::memcpy(&raw, &a, 8);
    return static_cast<int>((raw >> 52) & 0x7ff);
}

// a * b rounded to binary128.
KVS_EXACT Bits mul(double a, Bits b)
{
    u64 ar;
    const int ea = exponent(a, ar);
    const int eb = exponent(b);
    const u64 sign = (ar ^ b.hi) & kSign;
    if (ea - 1u >= 0x7feu || eb - 1u >= kExpMax - 1u) [[unlikely]] {
        const bool za = (ar << 1) == 0, zb = is_zero(b);
        if ((za && eb != kExpMax) || (zb && ea != 0x7ff))
            return Bits{0, sign};
        return slow_mul(a, b);
    }
    const u64 ma = (ar & ((1ULL << 52) - 1)) | (1ULL << 52);
    const u128 plo = static_cast<u128>(ma) * b.lo;
    const u128 phi = static_cast<u128>(ma) * ((b.hi & kFracHi) | kImplicit) + (plo >> 64);
    const u64 l = static_cast<u64>(plo);
    // The product has 165 or 166 bits; keep 113.
    const int sh = 52 + static_cast<int>(phi >> 101);
    u128 r = (phi << (64 - sh)) | (l >> sh);
    const u64 half = 1ULL << (sh - 1);
    r += static_cast<u128>(((l & half) != 0) & (((l & (half - 1)) != 0) | static_cast<bool>(r & 1)));
    const int carry = static_cast<int>(r >> 113);
    r >>= carry;
    const int e = ea + eb - 1075 + sh + carry;
    if (e <= 0 || e >= kExpMax) [[unlikely]]
        return slow_mul(a, b);
    return pack(sign, e, r);
}

// a * b rounded to binary128.
KVS_EXACT Bits mul(Bits a, Bits b)
{
    const int ea = exponent(a), eb = exponent(b);
    const u64 sign = (a.hi ^ b.hi) & kSign;
    if (ea - 1u >= kExpMax - 1u || eb - 1u >= kExpMax - 1u) [[unlikely]] {
        const bool za = is_zero(a), zb = is_zero(b);
        if ((za && eb != kExpMax) || (zb && ea != kExpMax))
            return Bits{0, sign};
        return slow_mul(a, b);
    }
    const u64 ah = (a.hi & kFracHi) | kImplicit, bh = (b.hi & kFracHi) | kImplicit;
    const u128 p0 = static_cast<u128>(a.lo) * b.lo;
    const u128 mid = static_cast<u128>(a.lo) * bh + static_cast<u128>(ah) * b.lo + (p0 >> 64);
    const u128 hi = static_cast<u128>(ah) * bh + (mid >> 64);
    const u64 l1 = static_cast<u64>(mid), l0 = static_cast<u64>(p0);
    // The product has 225 or 226 bits: hi holds those above bit 127.
    const int s = 48 + static_cast<int>(hi >> 97);
    u128 r = (hi << (64 - s)) | (l1 >> s);
    const u64 half = 1ULL << (s - 1);
    r += static_cast<u128>(((l1 & half) != 0) & (((l1 & (half - 1)) != 0) | (l0 != 0) | static_cast<bool>(r & 1)));
    const int carry = static_cast<int>(r >> 113);
    r >>= carry;
    const int e = ea + eb - 16495 + 64 + s + carry;
    if (e <= 0 || e >= kExpMax) [[unlikely]]
        return slow_mul(a, b);
    return pack(sign, e, r);
}

// a + b rounded to binary128.
KVS_EXACT Bits add(Bits a, Bits b)
{
    int ea = exponent(a), eb = exponent(b);
    if (ea - 1u >= kExpMax - 1u || eb - 1u >= kExpMax - 1u) [[unlikely]] {
        const bool za = is_zero(a), zb = is_zero(b);
        if (za && zb)
            return Bits{0, a.hi & b.hi & kSign};
        if (zb && ea != 0 && ea != kExpMax)
            return a;
        if (za && eb != 0 && eb != kExpMax)
            return b;
        return slow_add(a, b);
    }
    // The larger magnitude first, chosen by masks: which operand is larger is data, not habit, and a
    // conditional here becomes a branch that fails half the time.
    const u128 ka = static_cast<u128>(a.hi & ~kSign) << 64 | a.lo, kb = static_cast<u128>(b.hi & ~kSign) << 64 | b.lo;
    const u128 mask = -static_cast<u128>(kb > ka);
    const u128 flip = (ka ^ kb) & mask;
    const u128 kbig = ka ^ flip, ksmall = kb ^ flip;
    const u64 sign = (a.hi ^ ((a.hi ^ b.hi) & static_cast<u64>(mask))) & kSign;
    const int ebig = static_cast<int>(kbig >> 112), esmall = static_cast<int>(ksmall >> 112);
    // Three working bits below the significand: guard, round and sticky.
    constexpr u128 kOne112 = static_cast<u128>(1) << 112;
    const u128 ma = ((kbig & (kOne112 - 1)) | kOne112) << 3;
    u128 mb = ((ksmall & (kOne112 - 1)) | kOne112) << 3;
    const int d = std::min(ebig - esmall, 127);
    mb = (mb >> d) | static_cast<u128>((mb & ((static_cast<u128>(1) << d) - 1)) != 0);
    // Add, or subtract when the signs differ (two's complement of mb).
    const u128 diff = -static_cast<u128>(((a.hi ^ b.hi) >> 63) & 1);
    u128 m = ma + ((mb ^ diff) - diff);
    if (m == 0)
        return Bits{0, 0};
    // lz is -1 after a carry out of a sum, else the left shift that brings the leading bit to 115.
    const int lz = clz128(m) - 12;
    const u128 down = (m >> 1) | (m & 1);
    const u128 up = m << (lz & 127);
    const u128 keep = -static_cast<u128>(lz < 0);
    m = (down & keep) | (up & ~keep);
    int e = ebig - lz;
    if (e <= 0) [[unlikely]]
        return slow_add(a, b);
    u128 r = m >> 3;
    r += static_cast<u128>((m >> 2) & 1 & (((m & 3) != 0) | (r & 1)));
    const int carry = static_cast<int>(r >> 113);
    r >>= carry;
    e += carry;
    if (e >= kExpMax) [[unlikely]]
        return slow_add(a, b);
    return pack(sign, e, r);
}

KVS_EXACT Bits sub(Bits a, Bits b)
{
    return add(a, negate(b));
}

// acc + a * b and acc - a * b, the product rounded to binary128 first (two roundings, as the operators do).
KVS_EXACT Bits add_product(Bits acc, Bits a, Bits b)
{
    return add(acc, mul(a, b));
}
KVS_EXACT Bits sub_product(Bits acc, double a, Bits b)
{
    return add(acc, negate(mul(a, b)));
}
KVS_EXACT Bits sub_product(Bits acc, Bits a, Bits b)
{
    return add(acc, negate(mul(a, b)));
}

// The binary128 value rounded to double.
KVS_EXACT double to_double(Bits b)
{
    const int e = exponent(b) - 16383 + 1023;
    if (e - 1u >= 0x7feu) [[unlikely]] {
        if (is_zero(b))
            return (b.hi & kSign) ? -0.0 : 0.0;
        return slow_to_double(b);
    }
    const u128 m = significand(b);
    u64 r = static_cast<u64>(m >> 60);
    const u64 low = static_cast<u64>(m) & ((1ULL << 60) - 1);
    r += (low >> 59) & (((low & ((1ULL << 59) - 1)) != 0) | (r & 1));
    u64 raw = (b.hi & kSign) | (static_cast<u64>(e) << 52);
    // A carry out of the significand moves into the exponent field, which is exactly the rounding up;
    // only the largest exponent can overflow, and then the generic routine gives infinity.
    raw += r - (1ULL << 52);
    if (((raw >> 52) & 0x7ff) == 0x7ff) [[unlikely]]
        return slow_to_double(b);
    double d;
    std::memcpy(&d, &raw, 8);
    return d;
}

// A double widened to binary128 (exact).
KVS_EXACT Bits widen(double a)
{
    u64 ar;
    const int ea = exponent(a, ar);
    if (ea - 1u >= 0x7feu) [[unlikely]] {
        if ((ar << 1) == 0)
            return Bits{0, ar & kSign};
        return bits(double128(a));
    }
    const u64 frac = ar & ((1ULL << 52) - 1);
    return Bits{frac << 60, (ar & kSign) | (static_cast<u64>(ea - 1023 + 16383) << 48) | (frac >> 4)};
}

} // namespace kvsDouble128NS::exact

#undef KVS_EXACT
