/*
 * Reads and writes dimensions as whole numbers with fractions, splitting text at blanks and
 * slashes in one direction and reducing millionths with gcd in the other.
 */
#include "tools/sections/kvsFraction.h"

#include <cmath>
#include <vector>

#include "tools/kvsListText.h"
#include "tools/kvsText.h"
#include "tools/sections/kvsSectionBinary.h"

// Both arguments must be positive, since a zero would become the divisor. For 300000 and 1000000
// the remainders are 100000 and 0, so the result is 100000 and the fraction 3/10.
int gcd(int a, int b)
{
    int g = std::min(a, b);
    int r = std::max(a, b) % g;
    while (r != 0) {
        const int next = g % r;
        g = r;
        r = next;
    }
    return g;
}

namespace {

// Adds numerator / denominator when the piece is exactly one.
bool add_fraction(double& value, const std::string& piece)
{
    std::vector<std::string> parts;
    split(parts, piece, '/', true);
    if (parts.size() != 2)
        return false;
    value += kvsSectionBinary::c_atof(parts[0]) / kvsSectionBinary::c_atof(parts[1]);
    return true;
}

} // namespace

double convert_fraction_decimal(const std::string& text)
{
    std::vector<std::string> pieces;
    split(pieces, text, ' ', true);
    if (pieces.empty())
        return 0.0;
    if (pieces.size() == 1) {
        double value = 0.0;
        return add_fraction(value, pieces[0]) ? value : kvsSectionBinary::c_atof(pieces[0]);
    }
    double value = kvsSectionBinary::c_atof(pieces[0]);
    // A second piece that is no fraction adds nothing, and pieces after it are ignored.
    add_fraction(value, pieces[1]);
    return value;
}

std::string convert_decimal_fraction(double value)
{
    constexpr int kMillion = 1000000;
    int whole = static_cast<int>(value);
    const double fraction = value - std::floor(value);
    // Rounded, not truncated: 2.3 has a fractional part a hair below 0.3, which must still read 3/10.
    int n = static_cast<int>(std::lround(fraction * kMillion));
    // A value just below a whole number rounds up to a full million: 1.9999999 becomes 2, not 1
    // with the fraction 1/1.
    if (n == kMillion) {
        ++whole;
        n = 0;
    }
    if (n == 0)
        return whole == 0 ? "?" : kyFormat("%d", whole);
    const int g = gcd(n, kMillion);
    if (whole != 0)
        return kyFormat("%d  %d/%d", whole, n / g, kMillion / g);
    return kyFormat("  %d/%d", n / g, kMillion / g);
}

std::string convert_decimal_string(double value)
{
    return value == 0.0 ? "?" : kvsSectionBinary::format_g(value);
}
