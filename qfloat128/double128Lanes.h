// The back-substitution's binary128 step acc - l * v of double128Unpacked.h, for four load vectors at once in
// the four 64-bit lanes of AVX2 registers: one factor l, four multipliers v and four accumulators. The lanes
// compute exactly what the one-vector step computes; a lane that step would leave to the generic routines
// sends all four through the one-vector step, which rounds every case as the double128 operators do.
#pragma once

#include <immintrin.h>

#include "qfloat128/double128Unpacked.h"

namespace kvsDouble128NS::exact {

#define KVS_LANES inline __attribute__((always_inline, target("avx2,bmi,bmi2,lzcnt")))

// Four unpacked accumulators, lane by lane (as Unpacked, with the sign as a mask of 0 or all ones).
struct alignas(32) Lanes4 {
    u64 lo[4], hi[4];
    long long e[4];
    long long s[4];
};

inline Unpacked lane(const Lanes4& a, int j)
{
    return Unpacked{a.lo[j], a.hi[j], static_cast<int>(a.e[j]), static_cast<unsigned>(a.s[j] & 1)};
}

inline void set_lane(Lanes4& a, int j, const Unpacked& u)
{
    a.lo[j] = u.lo;
    a.hi[j] = u.hi;
    a.e[j] = u.e;
    a.s[j] = -static_cast<long long>(u.s);
}

// Four multipliers decoded once for a column: the significands without their 14 zero bits in limbs of 29
// bits (for 32-bit lane products whose sums stay below 2^64), exponents, signs as masks, and each as the
// one-vector step takes it.
struct Multiplier4 {
    __m256i b0, b1, b2, b3, e, s;
    Multiplier m[4];
};

KVS_LANES Multiplier4 multiplier4(const Lanes4& v)
{
    alignas(32) u64 b[4][4];
    alignas(32) long long e[4], s[4];
    Multiplier4 r;
    for (int j = 0; j < 4; ++j) {
        r.m[j] = multiplier(lane(v, j));
        const u64 lo = (r.m[j].u.lo >> 14) | (r.m[j].u.hi << 50), hi = r.m[j].u.hi >> 14;
        constexpr u64 k29 = (1ULL << 29) - 1;
        b[0][j] = lo & k29;
        b[1][j] = (lo >> 29) & k29;
        b[2][j] = ((lo >> 58) | (hi << 6)) & k29;
        b[3][j] = hi >> 23;
        e[j] = r.m[j].u.e;
        s[j] = -static_cast<long long>(r.m[j].u.s);
    }
    r.b0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(b[0]));
    r.b1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(b[1]));
    r.b2 = _mm256_load_si256(reinterpret_cast<const __m256i*>(b[2]));
    r.b3 = _mm256_load_si256(reinterpret_cast<const __m256i*>(b[3]));
    r.e = _mm256_load_si256(reinterpret_cast<const __m256i*>(e));
    r.s = _mm256_load_si256(reinterpret_cast<const __m256i*>(s));
    return r;
}

[[gnu::noinline, gnu::cold]] inline void slow_sub_product4(Lanes4& acc, double l, const Multiplier4& v)
{
    for (int j = 0; j < 4; ++j) {
        Unpacked u = lane(acc, j);
        sub_product(u, l, v.m[j]);
        set_lane(acc, j, u);
    }
}

// a < b as unsigned words, lane by lane (all ones or zero).
KVS_LANES __m256i below(__m256i a, __m256i b)
{
    const __m256i bias = _mm256_set1_epi64x(static_cast<long long>(kSign));
    return _mm256_cmpgt_epi64(_mm256_xor_si256(b, bias), _mm256_xor_si256(a, bias));
}

// acc - l * v in each lane, each rounded to binary128 as the double128 operators round.
KVS_LANES void sub_product4(Lanes4& acc, double l, const Multiplier4& v)
{
    u64 raw;
    std::memcpy(&raw, &l, 8);
    const int el = static_cast<int>((raw >> 52) & 0x7ff);
    if (el - 1u >= 0x7feu) [[unlikely]]
        return slow_sub_product4(acc, l, v);
    const __m256i k29 = _mm256_set1_epi64x((1LL << 29) - 1);
    const __m256i ones = _mm256_set1_epi64x(-1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi64x(1);
    // The significand of l (53 bits) in limbs of 29 and 24 bits.
    const long long ml = static_cast<long long>((raw & ((1ULL << 52) - 1)) | (1ULL << 52));
    const __m256i m0 = _mm256_set1_epi64x(ml & ((1LL << 29) - 1)), m1 = _mm256_set1_epi64x(ml >> 29);
    // The exact product P of the significands (165 or 166 bits) in limbs of 29 bits: r0..r3 and d4 from 2^116.
    const __m256i c0 = _mm256_mul_epu32(m0, v.b0);
    const __m256i c1 = _mm256_add_epi64(_mm256_mul_epu32(m0, v.b1), _mm256_mul_epu32(m1, v.b0));
    const __m256i c2 = _mm256_add_epi64(_mm256_mul_epu32(m0, v.b2), _mm256_mul_epu32(m1, v.b1));
    const __m256i c3 = _mm256_add_epi64(_mm256_mul_epu32(m0, v.b3), _mm256_mul_epu32(m1, v.b2));
    const __m256i c4 = _mm256_mul_epu32(m1, v.b3);
    const __m256i d1 = _mm256_add_epi64(c1, _mm256_srli_epi64(c0, 29));
    const __m256i d2 = _mm256_add_epi64(c2, _mm256_srli_epi64(d1, 29));
    const __m256i d3 = _mm256_add_epi64(c3, _mm256_srli_epi64(d2, 29));
    const __m256i d4 = _mm256_add_epi64(c4, _mm256_srli_epi64(d3, 29));
    const __m256i r1 = _mm256_and_si256(d1, k29), r2 = _mm256_and_si256(d2, k29), r3 = _mm256_and_si256(d3, k29);
    // The one-vector step's p2:p1 (P >> 39), with what falls below as a sticky bit.
    const __m256i low = _mm256_or_si256(_mm256_and_si256(c0, k29), _mm256_and_si256(r1, _mm256_set1_epi64x(1023)));
    const __m256i sticky = _mm256_andnot_si256(_mm256_cmpeq_epi64(low, zero), one);
    const __m256i p1 = _mm256_or_si256(_mm256_or_si256(_mm256_srli_epi64(r1, 10), _mm256_slli_epi64(r2, 19)),
                                       _mm256_or_si256(_mm256_slli_epi64(r3, 48), sticky));
    const __m256i p2 = _mm256_or_si256(_mm256_srli_epi64(r3, 16), _mm256_slli_epi64(d4, 13));
    // Round to nearest even at bit 13 + top of p2:p1.
    const __m256i at = _mm256_add_epi64(_mm256_srli_epi64(p2, 62), _mm256_set1_epi64x(13));
    const __m256i keep = _mm256_sllv_epi64(ones, at);
    const __m256i half = _mm256_srli_epi64(_mm256_xor_si256(keep, ones), 1);
    const __m256i inc = _mm256_add_epi64(half, _mm256_and_si256(_mm256_srlv_epi64(p1, at), one));
    const __m256i t1 = _mm256_add_epi64(p1, inc);
    const __m256i w1 = _mm256_and_si256(t1, keep);
    const __m256i w2 = _mm256_sub_epi64(p2, below(t1, p1));
    // Exponents: the product's, and the accumulator's lead over it.
    const __m256i ae = _mm256_load_si256(reinterpret_cast<const __m256i*>(acc.e));
    const __m256i er = _mm256_add_epi64(v.e, _mm256_set1_epi64x(el - 1022));
    const __m256i d = _mm256_sub_epi64(ae, er);
    __m256i bad = _mm256_or_si256(_mm256_sub_epi64(er, _mm256_set1_epi64x(2)), _mm256_sub_epi64(d, one));
    // The product aligned to the accumulator (shifts of 64 or more give zero); what falls below bit 0 leaves
    // a sticky bit. Past 128 bits the product is far below half the accumulator's last place and leaves it as
    // it is, sticky bit or not.
    const __m256i k64 = _mm256_set1_epi64x(64);
    const __m256i y1x =
        _mm256_or_si256(_mm256_or_si256(_mm256_srlv_epi64(w1, d), _mm256_sllv_epi64(w2, _mm256_sub_epi64(k64, d))),
                        _mm256_srlv_epi64(w2, _mm256_sub_epi64(d, k64)));
    const __m256i y2 = _mm256_srlv_epi64(w2, d);
    const __m256i lost = _mm256_or_si256(_mm256_andnot_si256(_mm256_sllv_epi64(ones, d), w1),
                                         _mm256_sllv_epi64(w2, _mm256_sub_epi64(_mm256_set1_epi64x(128), d)));
    const __m256i y1 = _mm256_or_si256(y1x, _mm256_andnot_si256(_mm256_cmpeq_epi64(lost, zero), one));
    // Subtracting a product of the accumulator's sign adds magnitudes; else the smaller goes from the larger.
    const __m256i as = _mm256_load_si256(reinterpret_cast<const __m256i*>(acc.s));
    const __m256i flip =
        _mm256_xor_si256(_mm256_xor_si256(as, v.s), _mm256_set1_epi64x(static_cast<long long>(raw >> 63) - 1));
    const __m256i alo = _mm256_load_si256(reinterpret_cast<const __m256i*>(acc.lo));
    const __m256i ahi = _mm256_load_si256(reinterpret_cast<const __m256i*>(acc.hi));
    const __m256i z1 = _mm256_add_epi64(alo, _mm256_xor_si256(y1, flip));
    const __m256i s1 = _mm256_sub_epi64(z1, flip);
    const __m256i carry = _mm256_or_si256(below(z1, alo), _mm256_and_si256(flip, _mm256_cmpeq_epi64(z1, ones)));
    const __m256i s2 = _mm256_sub_epi64(_mm256_add_epi64(ahi, _mm256_xor_si256(y2, flip)), carry);
    // The leading one of s2, from the exponent of its top 52 bits as a double; a cancellation that leaves
    // s2 below 2^12 goes to the one-vector step.
    const __m256i top52 = _mm256_srli_epi64(s2, 12);
    bad = _mm256_or_si256(bad, _mm256_cmpeq_epi64(top52, zero));
    const __m256d two52 = _mm256_set1_pd(0x1p52);
    const __m256d f = _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(top52, _mm256_castpd_si256(two52))), two52);
    const __m256i lz = _mm256_sub_epi64(_mm256_set1_epi64x(1023 + 51), _mm256_srli_epi64(_mm256_castpd_si256(f), 52));
    const __m256i n1 = _mm256_sllv_epi64(s1, lz);
    const __m256i n2 = _mm256_or_si256(_mm256_sllv_epi64(s2, lz), _mm256_srlv_epi64(s1, _mm256_sub_epi64(k64, lz)));
    // Round to nearest even at bit 15; a carry past 2^128 leaves 2^128.
    const __m256i q1 = _mm256_add_epi64(
        n1, _mm256_add_epi64(_mm256_set1_epi64x(0x3fff), _mm256_and_si256(_mm256_srli_epi64(n1, 15), one)));
    __m256i q2 = _mm256_sub_epi64(n2, below(q1, n1));
    const __m256i wrap = _mm256_cmpgt_epi64(zero, q2); // no carry out: the leading one is still at bit 63
    q2 = _mm256_or_si256(q2, _mm256_andnot_si256(wrap, _mm256_set1_epi64x(static_cast<long long>(kSign))));
    // wrap is all ones without a carry: e = acc.e + 1 - lz + (carry)
    const __m256i e = _mm256_sub_epi64(_mm256_add_epi64(ae, _mm256_add_epi64(one, _mm256_andnot_si256(wrap, one))), lz);
    bad = _mm256_or_si256(
        bad, _mm256_or_si256(_mm256_cmpgt_epi64(one, e), _mm256_cmpgt_epi64(e, _mm256_set1_epi64x(kExpMax - 1))));
    if (_mm256_movemask_pd(_mm256_castsi256_pd(bad)) != 0) [[unlikely]]
        return slow_sub_product4(acc, l, v);
    const __m256i lo = _mm256_andnot_si256(_mm256_set1_epi64x(0x3fff),
                                           _mm256_or_si256(_mm256_srli_epi64(q1, 1), _mm256_slli_epi64(q2, 63)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(acc.lo), lo);
    _mm256_store_si256(reinterpret_cast<__m256i*>(acc.hi), _mm256_srli_epi64(q2, 1));
    _mm256_store_si256(reinterpret_cast<__m256i*>(acc.e), e);
}

} // namespace kvsDouble128NS::exact

#undef KVS_LANES
