// Private to qfloat128: moves between double128 and the compiler's binary128 type. Not installed for
// other libraries, which see double128 only.
#pragma once

#include <bit>
#include <cstring>

#include "qfloat128/double128.h"

namespace kvsDouble128NS::detail {

static_assert(std::endian::native == std::endian::little, "the words are stored low word first");
static_assert(sizeof(__float128) == sizeof(double128), "binary128 layout differs from double128");

inline __float128 toQuad(const double128& x)
{
    __float128 q;
    std::memcpy(&q, x.getVal(), sizeof q);
    return q;
}

inline double128 fromQuad(__float128 q)
{
    double128 x;
    x.copyMemoryFromQuad(&q);
    return x;
}

inline double128 fromWords(std::uint64_t high, std::uint64_t low)
{
    unsigned char bytes[16];
    std::memcpy(bytes, &low, 8);
    std::memcpy(bytes + 8, &high, 8);
    double128 x;
    x.copyMemoryFromQuad(bytes);
    return x;
}

} // namespace kvsDouble128NS::detail
