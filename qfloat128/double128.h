// IEEE 754 binary128 number for the 128-bit solver path. Every operation is one binary128 operation of
// GCC's __float128 and libquadmath; nothing goes through double. The header keeps __float128 out of
// the libraries that use it.
#pragma once

#include <cstdint>
#include <type_traits>

namespace kvsDouble128NS {

// Stores one binary128 number in two 64-bit words and gives it the operators and math functions of
// a built-in type. Values enter from int, double, decimal text or raw bytes and leave as double,
// int, text or raw bytes. The raw-byte copies move the object's memory unchanged, so the order and
// size of the two words are part of the interface, and the assertions after the class guard them.
// Implicit conversions run both into and out of the type, which is why the free operators come in
// so many mixed forms.
class double128 {
public:
    // Both words zero is the encoding of +0.
    double128() : m_low(0), m_high(0) {}
    // Widening a double is exact, so it keeps the double's own error: double128(0.1) differs from
    // double128("0.1"), which is read in binary128. Constants that need full precision should be
    // given as text.
    double128(double x);
    double128(int n);
    // Copying and destruction stay defaulted; a hand-written version of either would make the
    // class not trivially copyable and stop the build at the assertion below.
    double128(const double128& other) = default;
    // Reads decimal text; never fails (non-numeric text gives +0, trailing text is ignored).
    double128(const char* text);
    ~double128() = default;

    double128& operator=(const double128& other) = default;

    operator double() const;
    // Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. The cut value must fit an int; C++
    // leaves the result undefined for larger values, infinities and NaN.
    operator int() const;

    // The object's own 16 bytes: the little-endian image of the binary128 encoding.
    const char* getVal() const { return reinterpret_cast<const char*>(this); }
    // Takes sizeof *this, that is 16 bytes, from source without checking or converting them. The
    // bytes need no alignment, but they must already be in this machine's binary128 layout.
    void copyMemoryFromQuad(const void* source);
    void* copyMemoryToQuad(void* destination) const;

    // Decimal text with `digits` (0..36) fraction digits, rounded half away from zero. The buffer must
    // hold 69 bytes; the longest text is 68 characters.
    char* str(char* buffer, int digits, bool scientific) const;

    // In these groups an int or a double matches exactly. A long or unsigned argument converts
    // equally well to both, which makes the call ambiguous, so cast it first.
    double128& operator+=(const double128& x);
    double128& operator+=(double x);
    double128& operator+=(int x);
    double128& operator-=(const double128& x);
    double128& operator-=(double x);
    double128& operator-=(int x);
    double128& operator*=(const double128& x);
    double128& operator*=(double x);
    double128& operator*=(int x);
    double128& operator/=(const double128& x);
    double128& operator/=(double x);
    double128& operator/=(int x);

    double128& operator++();
    double128& operator--();
    double128 operator++(int);
    double128 operator--(int);

private:
    std::uint64_t m_low;  // fraction bits 0-63
    // Bits 0-47 are the top of the fraction, 48-62 the exponent biased by 16383, and 63 the sign.
    // 1.0 is 0x3FFF000000000000 here with m_low 0. This word must stay second to match the
    // little-endian image.
    std::uint64_t m_high; // fraction bits 64-111, biased exponent, sign
};

// The raw copies use sizeof *this, so an added member would make them run past a caller's 16-byte
// buffer.
static_assert(sizeof(double128) == 16, "double128 must be exactly one binary128 value");
static_assert(std::is_trivially_copyable_v<double128>, "double128 is exchanged as raw bytes");
static_assert(std::is_standard_layout_v<double128>, "the low word must sit at the object's address");

double128 operator-(const double128& x);

// Without the mixed forms x + 1 would be ambiguous: the 1 could become a double128, or x could
// become a double or an int.
double128 operator+(const double128& a, const double128& b);
double128 operator+(const double128& a, double b);
double128 operator+(const double128& a, int b);
double128 operator+(double a, const double128& b);
double128 operator+(int a, const double128& b);
double128 operator-(const double128& a, const double128& b);
double128 operator-(const double128& a, double b);
double128 operator-(const double128& a, int b);
double128 operator-(double a, const double128& b);
double128 operator-(int a, const double128& b);
double128 operator*(const double128& a, const double128& b);
double128 operator*(const double128& a, double b);
double128 operator*(const double128& a, int b);
double128 operator*(double a, const double128& b);
double128 operator*(int a, const double128& b);
double128 operator/(const double128& a, const double128& b);
double128 operator/(const double128& a, double b);
double128 operator/(const double128& a, int b);
double128 operator/(double a, const double128& b);
double128 operator/(int a, const double128& b);

// Comparisons need the same mixed forms, or x == 0 would be ambiguous in the same way.
bool operator==(const double128& a, const double128& b);
bool operator==(const double128& a, double b);
bool operator==(const double128& a, int b);
bool operator==(double a, const double128& b);
bool operator==(int a, const double128& b);
bool operator!=(const double128& a, const double128& b);
bool operator!=(const double128& a, double b);
bool operator!=(const double128& a, int b);
bool operator!=(double a, const double128& b);
bool operator!=(int a, const double128& b);
bool operator<(const double128& a, const double128& b);
bool operator<(const double128& a, double b);
bool operator<(const double128& a, int b);
bool operator<(double a, const double128& b);
bool operator<(int a, const double128& b);
bool operator<=(const double128& a, const double128& b);
bool operator<=(const double128& a, double b);
bool operator<=(const double128& a, int b);
bool operator<=(double a, const double128& b);
bool operator<=(int a, const double128& b);
bool operator>(const double128& a, const double128& b);
bool operator>(const double128& a, double b);
bool operator>(const double128& a, int b);
bool operator>(double a, const double128& b);
bool operator>(int a, const double128& b);
bool operator>=(const double128& a, const double128& b);
bool operator>=(const double128& a, double b);
bool operator>=(const double128& a, int b);
bool operator>=(double a, const double128& b);
bool operator>=(int a, const double128& b);

// An unqualified sqrt(x) finds these through the argument's namespace; a call written std::sqrt(x)
// does not consider them.
double128 fabs(const double128& x);
double128 floor(const double128& x);
double128 ceil(const double128& x);
double128 sqrt(const double128& x);
double128 trunc(const double128& x);
double128 exp(const double128& x);
double128 log(const double128& x);
double128 log10(const double128& x);
double128 sin(const double128& x);
double128 cos(const double128& x);
double128 tan(const double128& x);
double128 asin(const double128& x);
double128 acos(const double128& x);
double128 atan(const double128& x);
double128 sinh(const double128& x);
double128 cosh(const double128& x);
double128 tanh(const double128& x);

double128 pow(const double128& x, const double128& y);
double128 pow(const double128& x, double y);
double128 pow(const double128& x, int y);
double128 fmod(const double128& x, const double128& y);
double128 fmod(const double128& x, double y);
double128 fmod(const double128& x, int y);
// The ordinate comes first, as in the C library's atan2.
double128 atan2(const double128& y, const double128& x);
double128 atan2(const double128& y, double x);
double128 atan2(const double128& y, int x);

bool isnan(const double128& x);
bool isinf(const double128& x);

double128 quadMin();
double128 quadMax();
double128 quadLowest();
double128 quadEpsilon();

// Sums of a[i] op b[i] over i = 0..n-1, accumulated term by term; +0 when n <= 0.
double128 arrayAdd(const double128* a, const double128* b, int n);
// For a = {5, 7} and b = {1, 2} the sum is (5 - 1) + (7 - 2) = 9.
double128 arraySubtract(const double128* a, const double128* b, int n);
// The dot product: {1, 2} and {3, 4} give 3 + 8 = 11. Rounding happens as the terms are added, so
// changing their order can change the last bits.
double128 arrayMultiply(const double128* a, const double128* b, int n);
double128 arrayDivide(const double128* a, const double128* b, int n);

} // namespace kvsDouble128NS
