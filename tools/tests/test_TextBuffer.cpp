// Numbers of the text results as printf writes them, and long texts built in pieces on threads but kept in order.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/kvsTextBuffer.h"

namespace {

// The reference for put_e6. The longest finite result, such as -1.797693e+308, has 14 characters,
// well within the buffer.
std::string printf_e6(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6e", v);
    return text;
}

TEST(TextBuffer, RealsAreWhatPrintfWrites)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Chosen for the edges: signed zeros, infinities and NaNs, subnormals such as 4.9e-324,
    // three-digit exponents, and values like 9.9999995 where rounding may carry into the next
    // power of ten.
    const double values[] = {0.0,          -0.0,      1.0,           -1.0,         0.1,          1.0 / 3.0, 9.9999995,
                             9.9999994999, 1.0000005, 1.00000050001, 2.5e-7,       1e-300,       1e300,     DBL_MAX,
                             -DBL_MAX,     DBL_MIN,   4.9e-324,      1.5e-310,     123456789.0,  1e100,     1e-100,
                             -6.02e23,     inf,       -inf,          std::nan(""), -std::nan("")};
    for (double v : values) {
        kyTextBuffer t;
        t.put_e6(v);
        EXPECT_EQ(t.view(), printf_e6(v)) << printf_e6(v);
    }
    // Ties and near-ties of the seventh digit, over the whole range.
    std::mt19937_64 random(57);
    // Even rounds take raw bit patterns as doubles, so every exponent can occur, as can NaNs. The
    // fixed seed repeats the same values on each run.
    for (int k = 0; k < 200000; ++k) {
        double v;
        const std::uint64_t bits = random();
        std::memcpy(&v, &bits, sizeof v);
        // For example 1.234567 becomes 1.2345675, halfway between two seven-digit results; the
        // nearest double lies slightly to one side, and that side must decide the rounding.
        if (k % 2)
            v = std::round(v * 1e6) / 1e6 + 5e-7; // a tie in decimal, not in binary
        kyTextBuffer t;
        t.put_e6(v);
        ASSERT_EQ(t.view(), printf_e6(v)) << printf_e6(v);
    }
}

TEST(TextBuffer, WholeNumbersAndTextGrowWithoutLoss)
{
    kyTextBuffer t;
    std::string want;
    for (int k = 0; k < 5000; ++k) {
        t.put_int(-k);
        t.put(',');
        // The smallest 64-bit integer has no positive counterpart, so writing it by negating first
        // would overflow.
        t.put_int(std::numeric_limits<std::int64_t>::min());
        t.put(", [text]\n");
        want += std::to_string(-k) + "," + std::to_string(std::numeric_limits<std::int64_t>::min()) + ", [text]\n";
    }
    EXPECT_EQ(t.view(), want);
}

TEST(BuildTextInOrder, PiecesArriveInTheirOrderWhateverTheThreads)
{
    for (int threads : {1, 2, 8, 64}) {
        SCOPED_TRACE(threads);
        std::string got, want;
        const std::size_t count = 1000;
        // Lengths cycle from 0 to 36 fillers, so a swapped, lost or cut piece changes the text.
        for (std::size_t i = 0; i < count; ++i)
            want += std::to_string(i) + std::string(i % 37, 'x') + "\n";
        BuildTextInOrder(
            count, threads,
            [](std::size_t i, kyTextBuffer& t) {
                t.put_int(i);
                t.put(std::string(i % 37, 'x'));
                t.put('\n');
            },
            [&got](std::string_view s) { got += s; });
        EXPECT_EQ(got, want);
    }
    // With no pieces the call must still return, and no text may arrive.
    std::string none;
    BuildTextInOrder(
        0, 8, [](std::size_t, kyTextBuffer&) {}, [&none](std::string_view s) { none += s; });
    EXPECT_TRUE(none.empty());
}

// The first half fails while building a piece, the second while taking one; both exceptions must
// leave BuildTextInOrder in the calling thread.
TEST(BuildTextInOrder, AFailureStopsTheWorkAndReachesTheCaller)
{
    for (int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        // Whatever was taken before the failure came in order, and nothing from the failed piece on.
        std::vector<std::string> taken;
        auto build = [](std::size_t i, kyTextBuffer& t) {
            if (i == 500)
                throw std::runtime_error("piece 500");
            t.put_int(i);
        };
        EXPECT_THROW(BuildTextInOrder(100000, threads, build, [&taken](std::string_view s) { taken.emplace_back(s); }),
                     std::runtime_error);
        // Only pieces 0 to 499 can precede the failure. How many were delivered is left open, but
        // they must be an unbroken run from 0.
        EXPECT_LE(taken.size(), 500u);
        for (std::size_t k = 0; k < taken.size(); ++k)
            EXPECT_EQ(taken[k], std::to_string(k));
        std::size_t calls = 0;
        auto take = [&calls](std::string_view) {
            if (++calls == 10)
                throw std::runtime_error("disk full");
        };
        EXPECT_THROW(BuildTextInOrder(
                         100000, threads, [](std::size_t, kyTextBuffer& t) { t.put('x'); }, take),
                     std::runtime_error);
        // The count is exact: after the tenth call throws, the taker must not be called again,
        // even with eight threads still holding finished pieces.
        EXPECT_EQ(calls, 10u);
    }
}

} // namespace
