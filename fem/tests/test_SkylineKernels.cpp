// The fast skyline and eigen kernels against the plain loops, bit for bit, on random positive definite
// skyline systems of 10 to 2,000 equations in both precisions and on every vector width this machine has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fem/system/SkylineKernels.h"
#include "fem/system/SkylineReference.h"
#include "fem/system/SkylineSolve.h"
#include "fem/system/kyMatrix.h"
#include "fem/system/kyRunControl.h"
#include "tools/kyException.h"

namespace {

using kvsDouble128NS::double128;
namespace fast = kySkylineKernels;
namespace ref = kySkylineReference;

// A random skyline matrix made positive definite by its diagonal: ragged column heights, terms over nine
// decades with zeros among them, so that products, ties and cancellations of every kind occur.
struct System {
    int n = 0;
    std::vector<int> maxa;
    std::vector<double> K;

    System(int size, int maxHeight, unsigned seed) : n(size), maxa(static_cast<std::size_t>(size) + 2)
    {
        std::mt19937_64 rng(seed);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        std::vector<int> height(static_cast<std::size_t>(n) + 1);
        maxa[1] = 1;
        for (int c = 1; c <= n; ++c) {
            const int h = static_cast<int>(rng() % static_cast<unsigned>(maxHeight + 1));
            height[static_cast<std::size_t>(c)] = std::min(h, c - 1);
            maxa[static_cast<std::size_t>(c) + 1] = maxa[static_cast<std::size_t>(c)] + height[c] + 1;
        }
        K.assign(static_cast<std::size_t>(maxa[static_cast<std::size_t>(n) + 1]), 0.0);
        std::vector<double> rowSum(static_cast<std::size_t>(n) + 1, 0.0);
        for (int c = 1; c <= n; ++c)
            for (int r = c - height[c]; r < c; ++r) {
                double v = 0.0;
                if (rng() % 5 != 0)
                    v = unit(rng) * std::pow(10.0, static_cast<double>(rng() % 9) - 4.0);
                at(r, c) = v;
                rowSum[static_cast<std::size_t>(r)] += std::fabs(v);
                rowSum[static_cast<std::size_t>(c)] += std::fabs(v);
            }
        for (int c = 1; c <= n; ++c)
            at(c, c) = rowSum[static_cast<std::size_t>(c)] * (1.0 + 0.5 * (unit(rng) + 1.0)) + 1e-3;
    }

    double& at(int r, int c) { return K[static_cast<std::size_t>(maxa[static_cast<std::size_t>(c)] + c - r)]; }

    std::vector<double128> vector(unsigned seed) const
    {
        std::mt19937_64 rng(seed);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        std::vector<double128> v(static_cast<std::size_t>(n) + 1);
        for (int i = 1; i <= n; ++i)
            if (rng() % 7 != 0)
                v[static_cast<std::size_t>(i)] = double128(unit(rng)) / double128(3.0 + static_cast<double>(rng() % 5));
        return v;
    }
};

template <typename T> bool sameValue(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T> bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

std::vector<fast::Isa> widths()
{
    std::vector<fast::Isa> w{fast::Isa::portable};
    if (fast::DetectedIsa() == fast::Isa::avx2)
        w.push_back(fast::Isa::avx2);
    return w;
}

struct IsaGuard {
    ~IsaGuard() { fast::ForceIsa(fast::DetectedIsa()); }
};

struct Size {
    int n, height;
};
const Size kSizes[] = {{10, 3}, {37, 36}, {200, 25}, {611, 80}, {2000, 120}};

template <typename T> void checkStatic(const System& sys, unsigned seed, const std::string& what)
{
    const std::vector<T> K0(sys.K.begin(), sys.K.end());
    std::vector<T> Kref = K0;
    ASSERT_EQ(ref::Factorize(Kref.data(), sys.maxa.data(), sys.n, false), 1) << what;
    IsaGuard guard;
    for (fast::Isa isa : widths()) {
        fast::ForceIsa(isa);
        std::vector<T> K = K0;
        ASSERT_EQ(fast::Factorize(nullptr, K.data(), sys.maxa.data(), sys.n, false), 1) << what;
        ASSERT_TRUE(sameBits(K, Kref)) << what << " factor, width " << static_cast<int>(isa);

        // One vector alone, and five at once (a pass of four and a pass of one).
        std::vector<std::vector<double128>> Vs, Vref;
        for (unsigned q = 0; q < 5; ++q) {
            Vs.push_back(sys.vector(seed + q));
            Vref.push_back(Vs.back());
            ref::Substitute(Kref.data(), Vref.back().data(), sys.maxa.data(), sys.n);
        }
        std::vector<double128> one = Vs[0];
        double128* p = one.data();
        fast::Substitute(K.data(), &p, 1, sys.maxa.data(), sys.n);
        ASSERT_TRUE(sameBits(one, Vref[0])) << what << " one vector";
        std::vector<double128*> ptrs;
        for (auto& v : Vs)
            ptrs.push_back(v.data());
        SkylineSolveMany(nullptr, K.data(), ptrs.data(), static_cast<int>(ptrs.size()), sys.maxa.data(), sys.n);
        for (std::size_t q = 0; q < Vs.size(); ++q)
            ASSERT_TRUE(sameBits(Vs[q], Vref[q])) << what << " vector " << q << " of five";
    }
}

TEST(SkylineKernels, StaticFactorAndSolveGiveTheReferenceBits)
{
    unsigned seed = 1;
    for (const Size& s : kSizes) {
        const System sys(s.n, s.height, seed);
        checkStatic<double>(sys, seed * 100, "64-bit n=" + std::to_string(s.n));
        checkStatic<double128>(sys, seed * 100, "128-bit n=" + std::to_string(s.n));
        ++seed;
    }
}

// A pivot that is not positive stops at the same equation; tolerated, the factors still match.
TEST(SkylineKernels, NonPositivePivotsAtTheSameEquation)
{
    System sys(300, 40, 9);
    sys.at(157, 157) = -sys.at(157, 157);
    sys.at(290, 290) = 0.0;
    std::vector<double> Kref = sys.K;
    int refThrown = 0;
    try {
        ref::Factorize(Kref.data(), sys.maxa.data(), sys.n, false);
    } catch (int e) {
        refThrown = e;
    }
    EXPECT_EQ(refThrown, 157);
    Kref = sys.K;
    EXPECT_EQ(ref::Factorize(Kref.data(), sys.maxa.data(), sys.n, true), 0);
    IsaGuard guard;
    for (fast::Isa isa : widths()) {
        fast::ForceIsa(isa);
        std::vector<double> K = sys.K;
        int thrown = 0;
        try {
            fast::Factorize(nullptr, K.data(), sys.maxa.data(), sys.n, false);
        } catch (int e) {
            thrown = e;
        }
        EXPECT_EQ(thrown, refThrown);
        K = sys.K;
        EXPECT_EQ(fast::Factorize(nullptr, K.data(), sys.maxa.data(), sys.n, true), 0);
        EXPECT_TRUE(sameBits(K, Kref));
    }
}

// DECOMP sums each dot product from the top down, one term at a time; several vectors solved in one pass
// keep each vector's own arithmetic. A shifted matrix keeps its negative pivots: the Sturm count.
template <typename T> void checkEigen(const System& sys, unsigned seed, const std::string& what)
{
    const std::vector<T> K0(sys.K.begin(), sys.K.end());
    std::vector<T> Kref = K0;
    ref::Decomp(Kref.data(), sys.maxa.data(), sys.n, 0);
    const int NC = 11;
    std::vector<std::vector<T>> cols(NC, std::vector<T>(static_cast<std::size_t>(sys.n) + 1));
    std::mt19937_64 rng(seed);
    for (auto& c : cols)
        for (int k = 1; k <= sys.n; ++k)
            c[static_cast<std::size_t>(k)] = T(static_cast<double>(rng() % 2001) / 1000.0 - 1.0);
    std::vector<std::vector<T>> solved = cols;
    for (auto& c : solved)
        ref::ReduceBack(Kref.data(), c.data(), sys.maxa.data(), sys.n);

    // A shift past a third of the diagonal makes some pivots negative.
    std::vector<T> Sref = K0;
    for (int j = 1; j <= sys.n; ++j)
        Sref[static_cast<std::size_t>(sys.maxa[static_cast<std::size_t>(j)])] -=
            T(0.6) * Sref[static_cast<std::size_t>(sys.maxa[static_cast<std::size_t>(j)])];
    std::vector<T> S0 = Sref;
    bool refFailed = false;
    try {
        ref::Decomp(Sref.data(), sys.maxa.data(), sys.n, 1);
    } catch (const kyException&) {
        refFailed = true;
    }

    IsaGuard guard;
    for (fast::Isa isa : widths()) {
        fast::ForceIsa(isa);
        std::vector<T> K = K0;
        fast::Decomp(nullptr, K.data(), sys.maxa.data(), sys.n, 0);
        ASSERT_TRUE(sameBits(K, Kref)) << what << " DECOMP";
        // Row-major block of the vectors; columns 3..NC solved together, 1 and 2 one by one.
        kyMatrixT<T> R(sys.n, NC, 1);
        for (int j = 1; j <= NC; ++j)
            for (int k = 1; k <= sys.n; ++k)
                R[k][j] = cols[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(k)];
        T** rows = R.rows();
        fast::ReduceBackMany(K.data(), rows, 1, 1, sys.maxa.data(), sys.n);
        fast::ReduceBackMany(K.data(), rows, 2, 1, sys.maxa.data(), sys.n);
        fast::ReduceBackMany(K.data(), rows, 3, NC - 2, sys.maxa.data(), sys.n);
        for (int j = 1; j <= NC; ++j)
            for (int k = 1; k <= sys.n; ++k)
                ASSERT_TRUE(sameValue(R[k][j], solved[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(k)]))
                    << what << " column " << j << " row " << k;

        std::vector<T> S = S0;
        bool failed = false;
        try {
            fast::Decomp(nullptr, S.data(), sys.maxa.data(), sys.n, 1);
        } catch (const kyException&) {
            failed = true;
        }
        ASSERT_EQ(failed, refFailed) << what;
        if (!failed) {
            ASSERT_TRUE(sameBits(S, Sref)) << what << " shifted DECOMP";
        }
    }
}

TEST(SkylineKernels, EigenDecompAndSolvesGiveTheReferenceBits)
{
    unsigned seed = 21;
    for (const Size& s : kSizes) {
        const System sys(s.n, s.height, seed);
        checkEigen<double>(sys, seed, "64-bit n=" + std::to_string(s.n));
        checkEigen<double128>(sys, seed, "128-bit n=" + std::to_string(s.n));
        ++seed;
    }
}

// On threads too, with the columns and the vectors shared in every way the counts allow.
TEST(SkylineKernels, EigenDecompAndSolvesOnThreadsGiveTheReferenceBits)
{
    struct Reset {
        ~Reset() { fast::ForceThreads(0); }
    } reset;
    unsigned seed = 41;
    for (const Size& s : {Size{37, 36}, Size{611, 80}, Size{2000, 400}}) {
        const System sys(s.n, s.height, seed);
        for (int threads : {2, 3, 5, 8, 15}) {
            fast::ForceThreads(threads);
            const std::string what = "n=" + std::to_string(s.n) + ", " + std::to_string(threads) + " threads";
            checkEigen<double>(sys, seed, "64-bit " + what);
            if (s.n < 2000)
                checkEigen<double128>(sys, seed, "128-bit " + what);
        }
        ++seed;
    }
}

} // namespace

namespace {

// The subspace iteration's projections and its change of basis, against the plain loops they replace.
template <typename T> void checkProjections(int NN, int NC, unsigned seed)
{
    std::mt19937_64 rng(seed);
    auto value = [&] { return T(static_cast<double>(rng() % 20001) / 7000.0 - 1.4); };
    kyMatrixT<T> R(NN, NC, 1), S(NN, NC, 1), VEC(NC, NC, 1);
    for (int k = 1; k <= NN; ++k)
        for (int j = 1; j <= NC; ++j) {
            R[k][j] = value();
            S[k][j] = value();
        }
    for (int l = 1; l <= NC; ++l)
        for (int k = 1; k <= NC; ++k)
            VEC[l][k] = value();

    std::vector<T> Pref(static_cast<std::size_t>(NC * (NC + 1) / 2) + 1);
    int ij = 0;
    for (int j = 1; j <= NC; ++j)
        for (int i = j; i <= NC; ++i) {
            T sum = T(0);
            for (int k = 1; k <= NN; ++k)
                sum += R[k][i] * S[k][j];
            Pref[static_cast<std::size_t>(++ij)] = sum;
        }
    kyMatrixT<T> Rref(NN, NC, 1);
    std::vector<T> row(static_cast<std::size_t>(NC) + 1);
    for (int i = 1; i <= NN; ++i) {
        for (int k = 1; k <= NC; ++k) {
            T sum = T(0);
            for (int l = 1; l <= NC; ++l)
                sum += R[i][l] * VEC[l][k];
            Rref[i][k] = sum;
        }
    }

    IsaGuard guard;
    for (fast::Isa isa : widths()) {
        fast::ForceIsa(isa);
        std::vector<T> P(Pref.size());
        fast::ProjectMany(R.rows(), S.rows(), P.data(), NN, NC);
        EXPECT_TRUE(sameBits(P, Pref)) << "projection, width " << static_cast<int>(isa);
        kyMatrixT<T> Rw(NN, NC, 1);
        for (int i = 1; i <= NN; ++i)
            for (int k = 1; k <= NC; ++k)
                Rw[i][k] = R[i][k];
        fast::TimesMatrix(Rw.rows(), VEC.rows(), row.data(), NN, NC);
        for (int i = 1; i <= NN; ++i)
            for (int k = 1; k <= NC; ++k)
                ASSERT_TRUE(sameValue(Rw[i][k], Rref[i][k])) << "R VEC row " << i << " column " << k;
    }
}

// On threads the rows of the triangle are shared, each thread summing into memory of its own.
TEST(SkylineKernels, ProjectionsAndChangeOfBasisGiveTheReferenceBits)
{
    struct Reset {
        ~Reset() { fast::ForceThreads(0); }
    } reset;
    for (int threads : {0, 2, 5}) {
        fast::ForceThreads(threads);
        SCOPED_TRACE(threads);
        checkProjections<double>(300, 13, 5);
        checkProjections<double>(50, 1, 6);
        checkProjections<double>(40, 20, 8);
        checkProjections<double128>(120, 9, 7);
    }
}

} // namespace

namespace {

// The forward product near the midpoints between doubles, where rounding to binary128 first decides: exact
// ties, products a binary128 rounding away from one, and products a little off; with zeros and range ends.
TEST(SkylineKernels, ReductionProductRoundsTwiceAsTheReference)
{
    std::mt19937_64 rng(31);
    std::uniform_real_distribution<double> unit(1.0, 2.0);
    auto check = [](double l, const double128& v) {
        const double want = static_cast<double>(l * v);
        const double got = fast::ReductionProduct(l, v);
        ASSERT_EQ(std::memcmp(&want, &got, 8), 0) << l << " * " << static_cast<double>(v);
    };
    for (int i = 0; i < 200000; ++i) {
        const double r0 = std::ldexp(unit(rng), static_cast<int>(rng() % 200) - 100) * ((rng() & 1) ? 1 : -1);
        const double half = std::ldexp(1.0, std::ilogb(r0) - 53); // half an ulp of r0
        const int k = 40 + static_cast<int>(rng() % 40);
        const double128 off = double128(half) * (double128(1.0) + double128(std::ldexp(1.0, -k)) *
                                                                      double128(static_cast<int>(rng() % 3) - 1));
        const double128 target = double128(r0) + (r0 > 0 ? off : -off);
        const double l = (rng() % 4 == 0) ? 1.0 : unit(rng) * ((rng() & 1) ? 1 : -1);
        check(l, target / double128(l));
    }
    for (double l : {0.0, -0.0, 1.0, -3.0, 1e-300, 1e300}) {
        for (const double128& v : {double128(0.0), -double128(0.0), double128(1.5), double128(1e-310),
                                   double128(1e308) * double128(1e10), double128(1.0) / double128(3.0)})
            check(l, v);
    }
}

} // namespace

namespace {

struct ThreadsGuard {
    ~ThreadsGuard()
    {
        fast::ForceThreads(0);
        fast::TakeOverAfter(-1);
    }
};

// A binary128 value from its two words: the subnormals and specials no double converts to.
double128 quadBits(std::uint64_t hi, std::uint64_t lo)
{
    double128 x;
    std::memcpy(reinterpret_cast<unsigned char*>(&x), &lo, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &hi, 8);
    return x;
}

// Same bits term by term, or both NaN: which NaN a double sum of two NaNs keeps depends on the order in which
// the compiler gives the operands, which no source fixes.
bool sameOrBothNaN(const std::vector<double128>& a, const std::vector<double128>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameValue(a[i], b[i]) && !(a[i] != a[i] && b[i] != b[i]))
            return false;
    return true;
}

// The back-substitution shared among threads by rows, for fewer vectors than threads, gives each vector the
// bits of the plain loop; so do vectors holding binary128 subnormals, signed zeros, infinities and NaN.
template <typename T> void checkShared(const System& sys, unsigned seed, const std::string& what)
{
    std::vector<T> K(sys.K.begin(), sys.K.end());
    ASSERT_EQ(ref::Factorize(K.data(), sys.maxa.data(), sys.n, false), 1) << what;
    std::vector<std::vector<double128>> loads;
    for (unsigned q = 0; q < 3; ++q)
        loads.push_back(sys.vector(seed + q));
    const int mid = sys.n / 2;
    std::vector<double128> special = sys.vector(seed + 7);
    special[static_cast<std::size_t>(mid)] = quadBits(0x0000123400000000ULL, 77);    // subnormal
    special[static_cast<std::size_t>(mid - 1)] = quadBits(0x8000000000000000ULL, 0); // -0
    special[static_cast<std::size_t>(sys.n)] = quadBits(0x0001000000000000ULL, 0);   // least normal
    loads.push_back(special);
    std::vector<double128> infinite = sys.vector(seed + 8);
    infinite[static_cast<std::size_t>(mid)] = quadBits(0x7fff000000000000ULL, 0);
    loads.push_back(infinite);
    std::vector<double128> nan = sys.vector(seed + 9);
    nan[static_cast<std::size_t>(sys.n - 1)] = quadBits(0x7fff800000000000ULL, 0);
    loads.push_back(nan);
    std::vector<std::vector<double128>> want = loads;
    for (auto& v : want)
        ref::Substitute(K.data(), v.data(), sys.maxa.data(), sys.n);

    ThreadsGuard guard;
    IsaGuard isaGuard;
    for (fast::Isa isa : widths()) {
        fast::ForceIsa(isa);
        for (int threads : {1, 2, 3, 8})
            for (int count : {1, 2, 6}) {
                fast::ForceThreads(threads);
                std::vector<std::vector<double128>> got(loads.begin(), loads.begin() + count);
                if (count == 1)
                    got[0] = loads[3];
                std::vector<double128*> ptrs;
                for (auto& v : got)
                    ptrs.push_back(v.data());
                fast::Substitute(K.data(), ptrs.data(), count, sys.maxa.data(), sys.n);
                for (int q = 0; q < count; ++q)
                    ASSERT_TRUE(sameOrBothNaN(got[static_cast<std::size_t>(q)],
                                              want[static_cast<std::size_t>(count == 1 ? 3 : q)]))
                        << what << ", " << threads << " threads, vector " << q << " of " << count;
            }
    }
}

TEST(SkylineKernels, SharedBackSubstitutionGivesTheReferenceBits)
{
    unsigned seed = 41;
    // Low columns leave rows no column above reaches, where the threads must still wait their turn.
    for (const Size& s : {Size{37, 36}, Size{611, 80}, Size{2000, 120}, Size{700, 3}}) {
        const System sys(s.n, s.height, seed);
        checkShared<double>(sys, seed * 10, "64-bit n=" + std::to_string(s.n));
        checkShared<double128>(sys, seed * 10, "128-bit n=" + std::to_string(s.n));
        ++seed;
    }
}

} // namespace

namespace {

// The forward reduction takes its products four at a time where the processor has FMA: runs of products near
// the midpoints between doubles (below powers of two too), with zero factors, zero and out-of-range entries
// among them, give the plain loop's bits whether a run of four is taken whole or term by term. Rows 1..m are
// final from the start and each has one factor c(k) in every column, so that each product is a chosen
// binary128 target; the rows below m have zero factors.
TEST(SkylineKernels, ForwardProductsInRunsRoundAsTheReference)
{
    std::mt19937_64 rng(53);
    std::uniform_real_distribution<double> unit(1.0, 2.0);
    const int m = 600, n = 700;
    std::vector<int> maxa(static_cast<std::size_t>(n) + 2);
    maxa[1] = 1;
    for (int c = 1; c <= n; ++c) {
        const int height = c <= m ? 0 : c - 1 - static_cast<int>(rng() % 500);
        maxa[static_cast<std::size_t>(c) + 1] = maxa[static_cast<std::size_t>(c)] + height + 1;
    }
    std::vector<double> factor(static_cast<std::size_t>(m) + 1);
    std::vector<double128> V(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= m; ++k) {
        const unsigned kind = static_cast<unsigned>(rng() % 13);
        factor[static_cast<std::size_t>(k)] = kind == 0 ? 0.0 : unit(rng) * ((rng() & 1) ? 1 : -1);
        const int e = static_cast<int>(rng() % 40) - 20;
        const int fine = (kind < 5 ? 100 : 40) + static_cast<int>(rng() % 40);
        const double128 nudge = double128(std::ldexp(1.0, -fine)) * double128(static_cast<int>(rng() % 3) - 1);
        double128 target;
        if (kind < 5) // below a power of two, where the midpoints are half as far apart
            target = double128(std::ldexp(1.0, e)) * (double128(1.0) - double128(std::ldexp(1.0, -54)) + nudge);
        else {
            const double r0 = std::ldexp(unit(rng), e);
            target = double128(r0) + double128(std::ldexp(1.0, std::ilogb(r0) - 53)) * (double128(1.0) + nudge);
        }
        V[static_cast<std::size_t>(k)] = kind == 0   ? target
                                         : kind == 1 ? double128(0.0)
                                                     : target / double128(factor[static_cast<std::size_t>(k)]);
    }
    V[static_cast<std::size_t>(m / 3)] = quadBits(0x0000123400000000ULL, 5); // subnormal: out of the split's range
    V[static_cast<std::size_t>(m / 2)] = -double128(0.0);
    for (int i = m + 1; i <= n; ++i)
        V[static_cast<std::size_t>(i)] = double128(1.0);
    std::vector<double> K(static_cast<std::size_t>(maxa[static_cast<std::size_t>(n) + 1]));
    for (int c = 1; c <= n; ++c) {
        K[static_cast<std::size_t>(maxa[static_cast<std::size_t>(c)])] = 1.0 + unit(rng);
        for (int r = c - (maxa[static_cast<std::size_t>(c) + 1] - maxa[static_cast<std::size_t>(c)] - 1); r < c; ++r)
            K[static_cast<std::size_t>(maxa[static_cast<std::size_t>(c)] + c - r)] =
                r <= m ? factor[static_cast<std::size_t>(r)] : 0.0;
    }
    std::vector<double128> want = V;
    ref::Substitute(K.data(), want.data(), maxa.data(), n);
    IsaGuard guard;
    for (fast::Isa isa : widths()) {
        fast::ForceIsa(isa);
        std::vector<double128> got = V;
        double128* p = got.data();
        fast::Substitute(K.data(), &p, 1, maxa.data(), n);
        EXPECT_TRUE(sameBits(got, want)) << "width " << static_cast<int>(isa);
    }
}

} // namespace

namespace {

// The factorization shared among threads by blocks of columns, in both precisions and every vector width: the
// reference factors on any thread count, and pivots that are not positive stop it at the first of them in order, or,
// tolerated, leave the reference's factors. Blocks go to whichever thread is free, so a failing pivot may lie in a
// block another thread took, near the start or far into the matrix; a pair of them puts the later one in a block
// that other threads work on before the earlier one fails.
template <typename T> void checkSharedFactor(const Size& s, unsigned seed)
{
    const System sys(s.n, s.height, seed);
    const std::vector<T> K0(sys.K.begin(), sys.K.end());
    std::vector<T> want = K0;
    ASSERT_EQ(ref::Factorize(want.data(), sys.maxa.data(), sys.n, false), 1);
    // Equations from 2 on go in blocks of eight (four in binary128): 10 opens the second block, 17 ends it.
    const std::vector<std::vector<int>> failing = {{s.n - 5}, {10}, {17}, {s.n / 2 + 3, s.n / 2 + 11}};
    ThreadsGuard guard;
    IsaGuard isaGuard;
    for (const std::vector<int>& bad : failing) {
        System broken = sys;
        for (int e : bad)
            broken.at(e, e) = -broken.at(e, e);
        const std::vector<T> bad0(broken.K.begin(), broken.K.end());
        std::vector<T> badWant = bad0;
        ASSERT_EQ(ref::Factorize(badWant.data(), sys.maxa.data(), sys.n, true), 0);
        for (fast::Isa isa : widths())
            for (int threads : {1, 2, 3, 5, 8, 15})
                for (bool takeOver : {false, true}) {
                    SCOPED_TRACE(std::to_string(sizeof(T) * 8) + "-bit, n=" + std::to_string(s.n) + ", width " +
                                 std::to_string(static_cast<int>(isa)) + ", " + std::to_string(threads) +
                                 " threads, first failing pivot " + std::to_string(bad[0]) +
                                 (takeOver ? ", due blocks taken over at once" : ""));
                    fast::ForceIsa(isa);
                    fast::ForceThreads(threads);
                    fast::TakeOverAfter(takeOver ? 0 : -1);
                    if (bad == failing[0]) {
                        std::vector<T> K = K0;
                        ASSERT_EQ(fast::Factorize(nullptr, K.data(), sys.maxa.data(), sys.n, false), 1);
                        EXPECT_TRUE(sameBits(K, want));
                    }
                    std::vector<T> K = bad0;
                    int thrown = 0;
                    try {
                        fast::Factorize(nullptr, K.data(), sys.maxa.data(), sys.n, false);
                    } catch (int e) {
                        thrown = e;
                    }
                    EXPECT_EQ(thrown, bad[0]);
                    K = bad0;
                    EXPECT_EQ(fast::Factorize(nullptr, K.data(), sys.maxa.data(), sys.n, true), 0);
                    EXPECT_TRUE(sameBits(K, badWant)) << "tolerated";
                }
    }
}

TEST(SkylineKernels, SharedFactorizationGivesTheReferenceBits)
{
    unsigned seed = 61;
    // Columns of three terms at most: many blocks reach no column before them and must still wait for it. Columns
    // of up to twelve start inside the block before theirs, which another thread may still be finishing.
    for (const Size& s : {Size{37, 36}, Size{611, 80}, Size{2000, 400}, Size{3000, 3}, Size{500, 12}}) {
        checkSharedFactor<double>(s, seed);
        if (s.n < 2000) // binary128 in software: the smaller sizes show it
            checkSharedFactor<double128>(s, seed);
        ++seed;
    }
}

// A run control whose user asks to abort at the given look (0: never), as the solver window's Escape does, and that
// keeps the percentages shown.
class AbortAt final : public kyRunControl {
public:
    explicit AbortAt(int look) : m_abortAt(look) {}
    void list_msg(const std::string&, const std::string&) override {}
    void list_msg0(const std::string&, const std::string&) override {}
    void status_msg(const std::string&) override {}
    void list_msg_and_log(const std::string&, const std::string&) override {}
    void peek_msg() override
    {
        if (++m_looks == m_abortAt)
            throw kyException("SOLUTION ABORTED!");
    }
    void progress(int percent) override { shown.push_back(percent); }
    void log_row(const std::string&) override {}
    void find_equation(int&, int&, int) const override {}

    std::vector<int> shown;
    int looks() const { return m_looks; }

private:
    int m_abortAt, m_looks = 0;
};

// Escape stops the shared factorization on any thread count, before a pivot that is not positive further on, and
// the abort is what comes out. Only the calling thread looks, before the others start and then as columns come
// final; how often it comes to look depends on the machine, so a later abort counts where it was seen.
TEST(SkylineKernels, EscapeStopsTheSharedFactorization)
{
    System sys(4000, 300, 71);
    sys.at(3900, 3900) = -sys.at(3900, 3900);
    ThreadsGuard guard;
    for (int threads : {1, 2, 3, 8, 15}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        fast::ForceThreads(threads);
        std::vector<double> K = sys.K;
        AbortAt quiet(0);
        int thrown = 0;
        try {
            fast::Factorize(&quiet, K.data(), sys.maxa.data(), sys.n, false);
        } catch (int e) {
            thrown = e;
        }
        EXPECT_EQ(thrown, 3900);
        ASSERT_GE(quiet.looks(), 1);
        EXPECT_TRUE(std::is_sorted(quiet.shown.begin(), quiet.shown.end()));
        for (int at : {1, 2, std::max(1, quiet.looks() / 2)}) {
            K = sys.K;
            AbortAt escape(at);
            std::string message;
            thrown = 0;
            try {
                fast::Factorize(&escape, K.data(), sys.maxa.data(), sys.n, false);
            } catch (const kyException& e) {
                message = e.message;
            } catch (int e) {
                thrown = e;
            }
            if (at == 1 || escape.looks() == at) {
                EXPECT_EQ(message, "SOLUTION ABORTED!") << "abort at look " << at;
                EXPECT_EQ(escape.looks(), at);
            } else {
                EXPECT_LT(escape.looks(), at);
                EXPECT_EQ(thrown, 3900);
            }
        }
    }
}

} // namespace
