// Helpers of the double128 tests: raw words, libquadmath references and ulp distances.
#pragma once

#include <quadmath.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "qfloat128/double128.h"
#include "qfloat128/double128Exact.h"

namespace qtest {

using kvsDouble128NS::double128;

struct Words {
    std::uint64_t high;
    std::uint64_t low;
};

inline Words words(const double128& x)
{
    Words w{};
    std::memcpy(&w.low, x.getVal(), 8);
    std::memcpy(&w.high, x.getVal() + 8, 8);
    return w;
}

inline __float128 quad(const double128& x)
{
    __float128 q;
    std::memcpy(&q, x.getVal(), sizeof q);
    return q;
}

// The words of the exact arithmetic's operands and results, and back.
inline kvsDouble128NS::exact::Bits bitsOf(__float128 q)
{
    kvsDouble128NS::exact::Bits b;
    std::memcpy(&b, &q, 16);
    return b;
}

inline __float128 quadOf(kvsDouble128NS::exact::Bits b)
{
    __float128 q;
    std::memcpy(&q, &b, 16);
    return q;
}

// Same bits, or both NaN (a NaN's payload is not part of what the solver relies on).
inline bool same(kvsDouble128NS::exact::Bits a, kvsDouble128NS::exact::Bits b)
{
    const __float128 qa = quadOf(a), qb = quadOf(b);
    if (qa != qa || qb != qb)
        return qa != qa && qb != qb;
    return a.lo == b.lo && a.hi == b.hi;
}

inline double128 fromQuad(__float128 q)
{
    double128 x;
    x.copyMemoryFromQuad(&q);
    return x;
}

// Correctly rounded reference value of a decimal text, read by libquadmath.
inline __float128 ref(const char* text)
{
    return strtoflt128(text, nullptr);
}

// Reference digits (36 significant) of constants of mathematics.
inline const char* const kPi = "3.14159265358979323846264338327950288";
inline const char* const kHalfPi = "1.57079632679489661923132169163975144";
inline const char* const kE = "2.71828182845904523536028747135266250";
inline const char* const kSqrt2 = "1.41421356237309504880168872420969808";
inline const char* const kLn10 = "2.30258509299404568401799145468436421";
inline const char* const kLog10Of2 = "0.301029995663981195213738894724493027";

// Distance of a from b in units of the last place of b.
inline double ulps(__float128 a, __float128 b)
{
    const __float128 mag = fabsq(b);
    const __float128 ulp = nextafterq(mag, 2 * mag + 1) - mag;
    return static_cast<double>(fabsq(a - b) / ulp);
}

inline std::string text(__float128 q)
{
    char buf[64];
    quadmath_snprintf(buf, sizeof buf, "%.36Qe", q);
    return buf;
}

inline std::string str(const double128& x, int digits, bool scientific)
{
    char buf[69];
    return x.str(buf, digits, scientific);
}

} // namespace qtest
