#include "fem/elements/CkyBmGroupCondense.h"

#include <cmath>

#include "fem/system/kyMatrix.h"
#include "tools/kyException.h"

namespace kvsBeamCondense {

namespace {

// The inverse of the diagonally scaled set may grow this large before the set counts as a mechanism; a
// real member, even a deep one with small shear areas, stays many orders below it.
constexpr double kMechanismLimit = 1e10;

[[noreturn]] void throw_singular()
{
    throw kyException("Singular matrix in routine ludcmp");
}

} // namespace

int ReleasedDofs(int r[12], const std::string& rel1, const std::string& rel2)
{
    int m = 0;
    for (int end = 0; end < 2; ++end) {
        const std::string& code = end == 0 ? rel1 : rel2;
        for (int d = 0; d < 6; ++d)
            if (d < static_cast<int>(code.size()) && code[d] == '1')
                r[m++] = end * 6 + d;
    }
    return m;
}

void ReleasedInverse(double inv[144], const double k[144], const int r[12], int m)
{
    double s[144] = {};
    double scale[12];
    for (int a = 0; a < m; ++a) {
        const double d = std::fabs(k[r[a] * 12 + r[a]]);
        if (!(d > 0.0) || !std::isfinite(d))
            throw_singular();
        scale[a] = 1.0 / std::sqrt(d);
    }
    for (int a = 0; a < m; ++a)
        for (int b = 0; b < m; ++b)
            s[a * m + b] = k[r[a] * 12 + r[b]] * scale[a] * scale[b];
    mat_inverse(inv, s, m);
    for (int a = 0; a < m * m; ++a)
        if (!(std::fabs(inv[a]) < kMechanismLimit))
            throw_singular();
    for (int a = 0; a < m; ++a)
        for (int b = 0; b < m; ++b)
            inv[a * m + b] *= scale[a] * scale[b];
}

} // namespace kvsBeamCondense
