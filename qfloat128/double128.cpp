#include "qfloat128/double128.h"

#include <quadmath.h>

#include <cstddef>
#include <cstring>

#include "qfloat128/double128Exact.h"
#include "qfloat128/double128Quad.h"

namespace kvsDouble128NS {

using detail::fromQuad;
using detail::fromWords;
using detail::toQuad;

namespace {

// 10^50 rounded to nearest: the big step of the power of ten, so that its rounding is fixed.
__float128 tenTo50()
{
    return toQuad(fromWords(0x40A511B0EC57E649ULL, 0x9A1F4B1014D3F6D6ULL));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Up to this many integer digits, fraction digits and decimal exponent the stepwise reading keeps every
// intermediate (value, divisor, power of ten) finite; 10^4932 is the largest finite power of ten.
constexpr long long kStepwiseLimit = 4932;
// Exponent digits past this are still consumed but no longer change the (already out of range) exponent.
constexpr long long kExponentCap = 1000000000LL;
// Significant digits handed to the exact conversion; the rest only decide a sticky digit.
constexpr std::size_t kKeptDigits = 120;

struct ScannedNumber {
    bool negative = false;
    const char* intBegin = nullptr;
    const char* intEnd = nullptr;
    const char* fracBegin = nullptr;
    const char* fracEnd = nullptr;
    bool hasExponent = false;
    bool exponentNegative = false;
    long long exponent = 0; // saturated at about kExponentCap * 10
};

ScannedNumber scanNumber(const char* s)
{
    ScannedNumber n;
    while (*s == ' ' || *s == '\t') {
        ++s;
    }
    if (*s == '-') {
        n.negative = true;
        ++s;
    } else if (*s == '+') {
        ++s;
    }
    n.intBegin = s;
    while (isDigit(*s)) {
        ++s;
    }
    n.intEnd = s;
    n.fracBegin = n.fracEnd = s;
    if (*s == '.') {
        ++s;
        n.fracBegin = s;
        while (isDigit(*s)) {
            ++s;
        }
        n.fracEnd = s;
    }
    if (*s == 'e' || *s == 'E') {
        ++s;
        n.hasExponent = true;
        if (*s == '-') {
            n.exponentNegative = true;
            ++s;
        } else if (*s == '+') {
            ++s;
        }
        for (; isDigit(*s); ++s) {
            if (n.exponent < kExponentCap) {
                n.exponent = n.exponent * 10 + (*s - '0');
            }
        }
    }
    return n;
}

// The reading of ordinary numbers: one rounded operation per step, always in this order, so that the
// last bits of a value read from text are the same on every build.
__float128 readStepwise(const ScannedNumber& n)
{
    const __float128 ten = 10;
    __float128 v = 0;
    for (const char* c = n.intBegin; c != n.intEnd; ++c) {
        v = v * ten;
        v = v + static_cast<__float128>(*c - '0');
    }
    __float128 w = ten;
    for (const char* c = n.fracBegin; c != n.fracEnd; ++c) {
        v = v + static_cast<__float128>(*c - '0') / w;
        w = w * ten;
    }
    long long e = n.exponent;
    __float128 p = 1;
    if (e >= 50) {
        const __float128 big = tenTo50();
        for (long long k = e / 50; k > 0; --k) {
            p = p * big;
        }
        e %= 50;
    }
    if (e >= 8) {
        const __float128 step = 100000000;
        for (long long k = e / 8; k > 0; --k) {
            p = p * step;
        }
        e %= 8;
    }
    for (; e > 0; --e) {
        p = p * ten;
    }
    return (n.hasExponent && n.exponentNegative) ? v / p : v * p;
}

// Numbers whose stepwise reading would overflow on the way (more than 4932 digits on either side of the
// point, or a decimal exponent beyond 4932): the significant digits and the net exponent are handed to the
// correctly rounded conversion of libquadmath. The text given to it has no decimal point, so the locale
// does not matter.
__float128 readExact(const ScannedNumber& n)
{
    char text[kKeptDigits + 32];
    std::size_t used = 0;
    long long dropped = 0;
    bool sticky = false;
    auto take = [&](char c) {
        if (used == 0 && c == '0') {
            return;
        }
        if (used < kKeptDigits) {
            text[used++] = c;
        } else {
            ++dropped;
            sticky = sticky || c != '0';
        }
    };
    for (const char* c = n.intBegin; c != n.intEnd; ++c) {
        take(*c);
    }
    for (const char* c = n.fracBegin; c != n.fracEnd; ++c) {
        take(*c);
    }
    if (used == 0) {
        return 0;
    }
    const long long fracDigits = n.fracEnd - n.fracBegin;
    long long exponent = (n.exponentNegative ? -n.exponent : n.exponent) - fracDigits + dropped;
    if (sticky) {
        // A non-zero tail only has to pull the value off a tie; one more digit does that.
        text[used++] = '1';
        --exponent;
    }
    // At most 121 significant digits: beyond these bounds the value is surely infinite or zero.
    constexpr long long kBound = 100000;
    exponent = exponent > kBound ? kBound : (exponent < -kBound ? -kBound : exponent);
    text[used++] = 'e';
    if (exponent < 0) {
        text[used++] = '-';
        exponent = -exponent;
    }
    char digits[8];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + exponent % 10);
        exponent /= 10;
    } while (exponent > 0);
    while (count > 0) {
        text[used++] = digits[--count];
    }
    text[used] = '\0';
    return strtoflt128(text, nullptr);
}

__float128 readDecimal(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const ScannedNumber n = scanNumber(text);
    const bool stepwise = n.intEnd - n.intBegin <= kStepwiseLimit && n.fracEnd - n.fracBegin <= kStepwiseLimit &&
                          n.exponent <= kStepwiseLimit;
    const __float128 v = stepwise ? readStepwise(n) : readExact(n);
    const __float128 sign = n.negative ? -1 : 1;
    return sign * v;
}

// Bounded text assembly: never writes past the capacity, always leaves a terminated text.
class TextOut {
public:
    TextOut(char* buffer, std::size_t capacity) : m_buffer(buffer), m_capacity(capacity) { m_buffer[0] = '\0'; }
    void put(char c)
    {
        if (m_used + 1 < m_capacity) {
            m_buffer[m_used++] = c;
            m_buffer[m_used] = '\0';
        }
    }
    void put(const char* s)
    {
        while (*s != '\0') {
            put(*s++);
        }
    }

private:
    char* m_buffer;
    std::size_t m_capacity;
    std::size_t m_used = 0;
};

// Exactly `count` fraction digits, the digits beyond cut off. Scientific form when asked for, or when the
// integer part would be too long for the caller's buffer, or for small magnitudes.
void quadToString(char* buffer, std::size_t capacity, __float128 x, int count, bool scientific)
{
    TextOut out(buffer, capacity);
    if (x != x) {
        out.put("NAN");
        return;
    }
    if (fabsq(x) > toQuad(fromWords(0x7FFEFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL))) {
        out.put(x > 0 ? "INF" : "-INF");
        return;
    }
    if (x == 0) {
        out.put('0');
        if (count > 0) {
            out.put('.');
            for (int i = 0; i < count; ++i) {
                out.put('0');
            }
        }
        if (scientific) {
            out.put("E+0000");
        }
        return;
    }
    __float128 m = x;
    if (x < 0) {
        out.put('-');
        m = -x;
    }
    const __float128 ten = 10;
    int e = static_cast<int>(log10q(m));
    // log10 may round across a power of ten; keep the leading digit within 1..9 for values from 1 up.
    if (e > 0 && m < powq(ten, e)) {
        --e;
    } else if (e >= 0 && m >= powq(ten, e + 1)) {
        ++e;
    }
    const bool sci = scientific || e >= 31 || (x < 0 && e >= 18) || e <= -18;
    int first = 0;
    if (sci) {
        if (e < 0) {
            --e;
        }
        if (e < -4900) {
            // 10^e itself would be subnormal or zero: scale up first.
            const int shift = 100;
            m = m * powq(ten, shift);
            m = m / powq(ten, e + shift);
        } else {
            m = m / powq(ten, e);
        }
        if (m >= ten) {
            m = m / ten;
            ++e;
        }
    } else {
        first = e > 0 ? e : 0;
    }
    for (int n = first; n >= -count; --n) {
        const __float128 p = powq(ten, n);
        const __float128 q = floorq(m / p);
        // Rounding of the power and the division can leave the digit just outside 0..9.
        const int d = q >= 0 ? (q <= 9 ? static_cast<int>(q) : 9) : 0;
        m = m - static_cast<__float128>(d) * p;
        out.put(static_cast<char>('0' + d));
        if (n == 0 && count > 0) {
            out.put('.');
        }
    }
    if (sci) {
        out.put('E');
        out.put(e >= 0 ? '+' : '-');
        int a = e >= 0 ? e : -e;
        char digits[12];
        int used = 0;
        do {
            digits[used++] = static_cast<char>('0' + a % 10);
            a /= 10;
        } while (a > 0);
        for (int i = used; i < 4; ++i) {
            out.put('0');
        }
        while (used > 0) {
            out.put(digits[--used]);
        }
    }
}

bool isSpecialText(const char* t)
{
    return std::strcmp(t, "NAN") == 0 || std::strcmp(t, "INF") == 0 || std::strcmp(t, "-INF") == 0;
}

constexpr int kMaxDigits = 36;
constexpr std::size_t kStrBytes = 69; // 31 integer digits, the point, 36 fraction digits, the zero byte

// Rounds half away from zero at the last kept digit by adding half a unit there, read back in the
// exponent of the value's own text.
void quadToStringRounded(char* buffer, __float128 x, int digits, bool scientific)
{
    digits = digits < 0 ? 0 : (digits > kMaxDigits ? kMaxDigits : digits);
    char t[128];
    quadToString(t, sizeof t, x, kMaxDigits + 1, scientific);
    if (isSpecialText(t)) {
        std::memcpy(buffer, t, std::strlen(t) + 1);
        return;
    }
    const char* point = std::strchr(t, '.');
    if (point == nullptr || point[digits + 1] < '5') {
        quadToString(buffer, kStrBytes, x, digits, scientific);
        return;
    }
    char increment[128];
    TextOut inc(increment, sizeof increment);
    inc.put("0.");
    for (int i = 0; i < digits; ++i) {
        inc.put('0');
    }
    inc.put('5');
    if (const char* exponent = std::strchr(t, 'E')) {
        inc.put(exponent);
    }
    __float128 half = readDecimal(increment);
    if (x < 0) {
        half = -half;
    }
    char u[kStrBytes];
    quadToString(u, sizeof u, x + half, digits, scientific);
    if (isSpecialText(u)) {
        // The increment overflowed: cut instead of rounding.
        quadToString(buffer, kStrBytes, x, digits, scientific);
        return;
    }
    std::memcpy(buffer, u, std::strlen(u) + 1);
}

} // namespace

double128::double128(double x)
{
    *this = fromQuad(static_cast<__float128>(x));
}

double128::double128(int n)
{
    *this = fromQuad(static_cast<__float128>(n));
}

double128::double128(const char* text)
{
    *this = fromQuad(readDecimal(text));
}

double128::operator double() const
{
    return exact::to_double(exact::bits(*this));
}

double128::operator int() const
{
    return static_cast<int>(toQuad(*this));
}

void double128::copyMemoryFromQuad(const void* source)
{
    std::memcpy(static_cast<void*>(this), source, sizeof *this);
}

void* double128::copyMemoryToQuad(void* destination) const
{
    std::memcpy(destination, static_cast<const void*>(this), sizeof *this);
    return destination;
}

char* double128::str(char* buffer, int digits, bool scientific) const
{
    if (buffer != nullptr) {
        quadToStringRounded(buffer, toQuad(*this), digits, scientific);
    }
    return buffer;
}

} // namespace kvsDouble128NS
