/*
 * Computes on __float128 what the inline integer routines hand over, copying bytes in and out;
 * double128 operators here would call back into exact and recurse.
 */
#include "qfloat128/double128Exact.h"

#include "qfloat128/double128Quad.h"

namespace kvsDouble128NS::exact {

namespace {

inline __float128 quad(Bits b)
{
    __float128 q;
    std::memcpy(&q, &b, sizeof q);
    return q;
}

inline Bits bits(__float128 q)
{
    Bits b;
    std::memcpy(&b, &q, sizeof b);
    return b;
}

} // namespace

// Widening the double is exact, so only the product rounds.
Bits slow_mul(double a, Bits b)
{
    return bits(static_cast<__float128>(a) * quad(b));
}

Bits slow_mul(Bits a, Bits b)
{
    return bits(quad(a) * quad(b));
}

Bits slow_add(Bits a, Bits b)
{
    return bits(quad(a) + quad(b));
}

double slow_to_double(Bits b)
{
    return static_cast<double>(quad(b));
}

} // namespace kvsDouble128NS::exact
