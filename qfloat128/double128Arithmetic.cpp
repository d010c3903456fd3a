/*
 * Implements arithmetic, comparisons, elementary functions, limits and pairwise array sums for
 * double128 along two routes. Sums, differences and products of double128 and double operands run
 * on 64-bit words in the integer routines of exact. Operations with an int, quotients, comparisons
 * and functions unwrap to __float128 with q, compute there and rewrap with fromQuad. In the
 * default rounding mode both routes round a sum or product alike, so values can pass freely from
 * one to the other. No state is kept between calls.
 */
#include "qfloat128/double128.h"

#include <quadmath.h>

#include "qfloat128/double128Exact.h"
#include "qfloat128/double128Quad.h"

namespace kvsDouble128NS {

using detail::fromQuad;
using detail::fromWords;
using detail::toQuad;

namespace {

// Mixed operands are widened exactly before the operation, so a mixed operation rounds once, like the
// operation on two double128 values.
inline __float128 q(const double128& x)
{
    return toQuad(x);
}
inline __float128 q(double x)
{
    return x;
}
inline __float128 q(int x)
{
    return x;
}

} // namespace

// Both operands are copied into words before the result is stored, so x += x works.
double128& double128::operator+=(const double128& x)
{
    *this = exact::value(exact::add(exact::bits(*this), exact::bits(x)));
    return *this;
}

// The double counts at its exact binary value: adding 0.1 also adds its error of about 5.6e-18,
// which binary128 can see.
double128& double128::operator+=(double x)
{
    *this = exact::value(exact::add(exact::bits(*this), exact::widen(x)));
    return *this;
}

double128& double128::operator+=(int x)
{
    *this = fromQuad(q(*this) + q(x));
    return *this;
}

// Subtraction adds the operand with its sign bit flipped; x -= x gives +0 for finite x.
double128& double128::operator-=(const double128& x)
{
    *this = exact::value(exact::sub(exact::bits(*this), exact::bits(x)));
    return *this;
}

double128& double128::operator-=(double x)
{
    *this = exact::value(exact::sub(exact::bits(*this), exact::widen(x)));
    return *this;
}

double128& double128::operator-=(int x)
{
    *this = fromQuad(q(*this) - q(x));
    return *this;
}

double128& double128::operator*=(const double128& x)
{
    *this = exact::value(exact::mul(exact::bits(*this), exact::bits(x)));
    return *this;
}

double128& double128::operator*=(double x)
{
    *this = exact::value(exact::mul(exact::bits(*this), exact::widen(x)));
    return *this;
}

double128& double128::operator*=(int x)
{
    *this = fromQuad(q(*this) * q(x));
    return *this;
}

// exact has no division, so quotients take the __float128 route.
double128& double128::operator/=(const double128& x)
{
    *this = fromQuad(q(*this) / q(x));
    return *this;
}

double128& double128::operator/=(double x)
{
    *this = fromQuad(q(*this) / q(x));
    return *this;
}

// The int is widened first, so a divisor of 0 gives an infinity or NaN instead of an integer trap.
double128& double128::operator/=(int x)
{
    *this = fromQuad(q(*this) / q(x));
    return *this;
}

// From 2^113 on the step is lost: 2^113 + 1 is a tie and rounds back to 2^113.
double128& double128::operator++()
{
    *this = fromQuad(q(*this) + 1);
    return *this;
}

double128& double128::operator--()
{
    *this = fromQuad(q(*this) - 1);
    return *this;
}

double128 double128::operator++(int)
{
    const double128 before = *this;
    ++*this;
    return before;
}

double128 double128::operator--(int)
{
    const double128 before = *this;
    --*this;
    return before;
}

// Flips the sign even of zero: -x turns +0 into -0, while 0 - x gives +0.
double128 operator-(const double128& x)
{
    return fromQuad(-q(x));
}

double128 operator+(const double128& a, const double128& b)
{
    return exact::value(exact::add(exact::bits(a), exact::bits(b)));
}

double128 operator+(const double128& a, double b)
{
    return exact::value(exact::add(exact::bits(a), exact::widen(b)));
}

double128 operator+(const double128& a, int b)
{
    return fromQuad(q(a) + q(b));
}

double128 operator+(double a, const double128& b)
{
    return exact::value(exact::add(exact::widen(a), exact::bits(b)));
}

double128 operator+(int a, const double128& b)
{
    return fromQuad(q(a) + q(b));
}

double128 operator-(const double128& a, const double128& b)
{
    return exact::value(exact::sub(exact::bits(a), exact::bits(b)));
}

double128 operator-(const double128& a, double b)
{
    return exact::value(exact::sub(exact::bits(a), exact::widen(b)));
}

double128 operator-(const double128& a, int b)
{
    return fromQuad(q(a) - q(b));
}

double128 operator-(double a, const double128& b)
{
    return exact::value(exact::sub(exact::widen(a), exact::bits(b)));
}

double128 operator-(int a, const double128& b)
{
    return fromQuad(q(a) - q(b));
}

double128 operator*(const double128& a, const double128& b)
{
    return exact::value(exact::mul(exact::bits(a), exact::bits(b)));
}

double128 operator*(const double128& a, double b)
{
    return exact::value(exact::mul(exact::bits(a), exact::widen(b)));
}

double128 operator*(const double128& a, int b)
{
    return fromQuad(q(a) * q(b));
}

// Uses the mixed kernel, which takes the 53-bit significand as it is and needs two partial
// products instead of four; the value equals that of widening first.
double128 operator*(double a, const double128& b)
{
    return exact::value(exact::mul(a, exact::bits(b)));
}

double128 operator*(int a, const double128& b)
{
    return fromQuad(q(a) * q(b));
}

double128 operator/(const double128& a, const double128& b)
{
    return fromQuad(q(a) / q(b));
}

double128 operator/(const double128& a, double b)
{
    return fromQuad(q(a) / q(b));
}

double128 operator/(const double128& a, int b)
{
    return fromQuad(q(a) / q(b));
}

double128 operator/(double a, const double128& b)
{
    return fromQuad(q(a) / q(b));
}

double128 operator/(int a, const double128& b)
{
    return fromQuad(q(a) / q(b));
}

// Compares values, not bits: +0 equals -0, and NaN differs even from itself, so a comparison of
// the words would not do.
bool operator==(const double128& a, const double128& b)
{
    return q(a) == q(b);
}

// No tolerance and no narrowing to double: double128(1) / 10 is not equal to the double 0.1.
bool operator==(const double128& a, double b)
{
    return q(a) == q(b);
}

bool operator==(const double128& a, int b)
{
    return q(a) == q(b);
}

bool operator==(double a, const double128& b)
{
    return q(a) == q(b);
}

bool operator==(int a, const double128& b)
{
    return q(a) == q(b);
}

bool operator!=(const double128& a, const double128& b)
{
    return q(a) != q(b);
}

bool operator!=(const double128& a, double b)
{
    return q(a) != q(b);
}

bool operator!=(const double128& a, int b)
{
    return q(a) != q(b);
}

bool operator!=(double a, const double128& b)
{
    return q(a) != q(b);
}

bool operator!=(int a, const double128& b)
{
    return q(a) != q(b);
}

// Ordered comparisons are false when either side is NaN, so !(a < b) cannot stand in for a >= b.
bool operator<(const double128& a, const double128& b)
{
    return q(a) < q(b);
}

bool operator<(const double128& a, double b)
{
    return q(a) < q(b);
}

bool operator<(const double128& a, int b)
{
    return q(a) < q(b);
}

bool operator<(double a, const double128& b)
{
    return q(a) < q(b);
}

bool operator<(int a, const double128& b)
{
    return q(a) < q(b);
}

bool operator<=(const double128& a, const double128& b)
{
    return q(a) <= q(b);
}

bool operator<=(const double128& a, double b)
{
    return q(a) <= q(b);
}

bool operator<=(const double128& a, int b)
{
    return q(a) <= q(b);
}

bool operator<=(double a, const double128& b)
{
    return q(a) <= q(b);
}

bool operator<=(int a, const double128& b)
{
    return q(a) <= q(b);
}

bool operator>(const double128& a, const double128& b)
{
    return q(a) > q(b);
}

bool operator>(const double128& a, double b)
{
    return q(a) > q(b);
}

bool operator>(const double128& a, int b)
{
    return q(a) > q(b);
}

bool operator>(double a, const double128& b)
{
    return q(a) > q(b);
}

bool operator>(int a, const double128& b)
{
    return q(a) > q(b);
}

bool operator>=(const double128& a, const double128& b)
{
    return q(a) >= q(b);
}

bool operator>=(const double128& a, double b)
{
    return q(a) >= q(b);
}

bool operator>=(const double128& a, int b)
{
    return q(a) >= q(b);
}

bool operator>=(double a, const double128& b)
{
    return q(a) >= q(b);
}

bool operator>=(int a, const double128& b)
{
    return q(a) >= q(b);
}

double128 fabs(const double128& x)
{
    return fromQuad(fabsq(q(x)));
}

// Rounds toward minus infinity, so -2.5 gives -3 where trunc gives -2.
double128 floor(const double128& x)
{
    return fromQuad(floorq(q(x)));
}

double128 ceil(const double128& x)
{
    return fromQuad(ceilq(q(x)));
}

namespace {

// libquadmath's sqrtq is off by one ulp for about a quarter of all arguments (sqrt 2 among them), while
// IEEE 754 requires the correctly rounded root. Its result is within one ulp, so testing it against its
// neighbours with exact products (fmaq rounds once, keeping the sign) picks the correctly rounded one.
__float128 correctlyRoundedSqrt(__float128 x)
{
    const __float128 smallestNormal = q(quadMin());
    // Written as !(x > 0) so that NaN is caught too; x <= 0 would let it through to the neighbour
    // tests.
    if (!(x > 0) || isinfq(x)) {
        return sqrtq(x); // zeros, negatives, infinities and NaN as the platform gives them
    }
    // One level of recursion is enough: the smallest subnormal 2^-16494 becomes 2^-16268, already
    // normal. Its root 2^-8134 times 2^-113 is 2^-8247, the root wanted.
    if (x < smallestNormal) {
        // Scaling by even powers of two is exact and keeps the root in the normal range.
        return correctlyRoundedSqrt(ldexpq(x, 226)) * ldexpq(1, -113);
    }
    const __float128 r = sqrtq(x);
    // With a gap u, the midpoint squared is r * below + u * u / 4, so the product alone decides
    // the side. On whole numbers, x = 6 and r = 3 give 3 * 2 - 6 = 0, and 2 is right, as the root
    // is 2.449; hence >= here but a strict < for the upper neighbour.
    const __float128 below = nextafterq(r, 0);
    if (fmaq(r, below, -x) >= 0) {
        return below; // r * below >= x: the root lies below the midpoint under r
    }
    // 2 * r only sets the direction; it stays finite because the root of a finite x is far below
    // the overflow limit.
    const __float128 above = nextafterq(r, 2 * r);
    if (fmaq(r, above, -x) < 0) {
        return above; // r * above < x: the root lies above the midpoint over r
    }
    return r;
}

} // namespace

double128 sqrt(const double128& x)
{
    return fromQuad(correctlyRoundedSqrt(q(x)));
}

double128 trunc(const double128& x)
{
    return fromQuad(truncq(q(x)));
}

// Unlike sqrt, this and the functions after it return the libquadmath result without a correction
// step.
double128 exp(const double128& x)
{
    return fromQuad(expq(q(x)));
}

// Zero gives minus infinity and a negative argument NaN.
double128 log(const double128& x)
{
    return fromQuad(logq(q(x)));
}

double128 log10(const double128& x)
{
    return fromQuad(log10q(q(x)));
}

double128 sin(const double128& x)
{
    return fromQuad(sinq(q(x)));
}

double128 cos(const double128& x)
{
    return fromQuad(cosq(q(x)));
}

double128 tan(const double128& x)
{
    return fromQuad(tanq(q(x)));
}

// Arguments outside -1 to 1 give NaN, as for acos, so a value pushed just past 1 by rounding must
// be clamped by the caller.
double128 asin(const double128& x)
{
    return fromQuad(asinq(q(x)));
}

double128 acos(const double128& x)
{
    return fromQuad(acosq(q(x)));
}

double128 atan(const double128& x)
{
    return fromQuad(atanq(q(x)));
}

double128 sinh(const double128& x)
{
    return fromQuad(sinhq(q(x)));
}

double128 cosh(const double128& x)
{
    return fromQuad(coshq(q(x)));
}

double128 tanh(const double128& x)
{
    return fromQuad(tanhq(q(x)));
}

double128 pow(const double128& x, const double128& y)
{
    return fromQuad(powq(q(x), q(y)));
}

double128 pow(const double128& x, double y)
{
    return fromQuad(powq(q(x), q(y)));
}

// The exponent is widened and goes through powq, not repeated multiplication, so negative
// exponents work as well.
double128 pow(const double128& x, int y)
{
    return fromQuad(powq(q(x), q(y)));
}

// The result takes the sign of x, as in fmod(-7, 3) = -1, and y = 0 gives NaN.
double128 fmod(const double128& x, const double128& y)
{
    return fromQuad(fmodq(q(x), q(y)));
}

double128 fmod(const double128& x, double y)
{
    return fromQuad(fmodq(q(x), q(y)));
}

double128 fmod(const double128& x, int y)
{
    return fromQuad(fmodq(q(x), q(y)));
}

// The ordinate comes first; both signs choose the quadrant, so atan2(1, -1) is three quarters of
// pi.
double128 atan2(const double128& y, const double128& x)
{
    return fromQuad(atan2q(q(y), q(x)));
}

double128 atan2(const double128& y, double x)
{
    return fromQuad(atan2q(q(y), q(x)));
}

double128 atan2(const double128& y, int x)
{
    return fromQuad(atan2q(q(y), q(x)));
}

// Relies on NaN being unequal to itself, so compiler options that assume finite math would break
// it.
bool isnan(const double128& x)
{
    return x != x;
}

// fabs folds both infinities into one test, and NaN fails the comparison.
bool isinf(const double128& x)
{
    return fabs(x) > quadMax();
}

// Smallest positive normal value, 2^-16382: biased exponent 1 and an empty fraction, high word
// first. Subnormals lie below it, and sqrt uses it as the limit for scaling.
double128 quadMin()
{
    return fromWords(0x0001000000000000ULL, 0);
}

// Biased exponent 0x7FFE, the last before infinity, with all 112 fraction bits set.
double128 quadMax()
{
    return fromWords(0x7FFEFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL);
}

double128 quadLowest()
{
    return -quadMax();
}

// Biased exponent 0x3F8F is 16271, and 16271 - 16383 = -112: the gap 2^-112 between 1 and the next
// value.
double128 quadEpsilon()
{
    return fromWords(0x3F8F000000000000ULL, 0);
}

namespace {

// Each term is rounded, then added with a second rounding, in index order.
template <typename Op> double128 reduce(const double128* a, const double128* b, int n, Op op)
{
    // With n of zero or less the arrays are not read and the result is +0.
    __float128 s = 0;
    for (int i = 0; i < n; ++i) {
        const __float128 t = op(q(a[i]), q(b[i]));
        // Changing the order or splitting the loop can change the last bits of the result.
        s = s + t;
    }
    return fromQuad(s);
}

} // namespace

// Returns one number, not an array: {1, 2} and {3, 4} give 4 + 6 = 10.
double128 arrayAdd(const double128* a, const double128* b, int n)
{
    return reduce(a, b, n, [](__float128 x, __float128 y) { return x + y; });
}

double128 arraySubtract(const double128* a, const double128* b, int n)
{
    return reduce(a, b, n, [](__float128 x, __float128 y) { return x - y; });
}

// A dot product: {1, 2} and {3, 4} give 3 + 8 = 11. Fusing multiply and add would drop a rounding
// and change results.
double128 arrayMultiply(const double128* a, const double128* b, int n)
{
    return reduce(a, b, n, [](__float128 x, __float128 y) { return x * y; });
}

// A zero in b makes its term infinite or NaN, and the sum cannot become finite again.
double128 arrayDivide(const double128* a, const double128* b, int n)
{
    return reduce(a, b, n, [](__float128 x, __float128 y) { return x / y; });
}

} // namespace kvsDouble128NS
