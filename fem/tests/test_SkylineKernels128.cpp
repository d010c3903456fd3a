// The 128-bit factorizations (static and the eigen solver's) against the plain loops, bit for bit, on
// matrices built in binary128 to reach every path of the unpacked dot products: magnitudes over thousands of
// binary orders (terms negligible against their sums, far alignments, products that overflow or become
// subnormal), small integers (exact ties and sums that cancel to zero and start again), and an infinite and
// a NaN term; on every instruction set this machine has, on one thread and shared among threads. The eigen
// solver's solves, projections and change of basis likewise, on vectors holding values of every kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fem/system/SkylineKernels.h"
#include "fem/system/SkylineReference.h"
#include "fem/system/kyMatrix.h"
#include "qfloat128/double128.h"
#include "tools/kyException.h"

namespace {

using kvsDouble128NS::double128;
namespace fast = kySkylineKernels;
namespace ref = kySkylineReference;

// D B D with B diagonally dominant and D = diag(2^p): positive definite with the skyline of B, its terms'
// magnitudes spread by the powers p.
struct System128 {
    int n = 0;
    std::vector<int> maxa;
    std::vector<double128> K;

    System128(int size, int maxHeight, int powerSpread, bool integers, unsigned seed)
        : n(size), maxa(static_cast<std::size_t>(size) + 2)
    {
        std::mt19937_64 rng(seed);
        maxa[1] = 1;
        std::vector<int> height(static_cast<std::size_t>(n) + 1), power(static_cast<std::size_t>(n) + 1);
        for (int c = 1; c <= n; ++c) {
            height[static_cast<std::size_t>(c)] =
                std::min(static_cast<int>(rng() % static_cast<unsigned>(maxHeight + 1)), c - 1);
            maxa[static_cast<std::size_t>(c) + 1] = maxa[static_cast<std::size_t>(c)] + height[c] + 1;
            power[static_cast<std::size_t>(c)] =
                powerSpread ? static_cast<int>(rng() % static_cast<unsigned>(2 * powerSpread + 1)) - powerSpread : 0;
        }
        K.assign(static_cast<std::size_t>(maxa[static_cast<std::size_t>(n) + 1]), double128(0));
        std::vector<double> rowSum(static_cast<std::size_t>(n) + 1, 0.0);
        std::vector<double> B(K.size(), 0.0);
        for (int c = 1; c <= n; ++c)
            for (int r = c - height[c]; r < c; ++r) {
                double v = 0.0;
                if (rng() % 6 != 0)
                    v = integers ? static_cast<double>(static_cast<int>(rng() % 5) - 2)
                                 : std::ldexp(static_cast<double>(rng() >> 11), -53) * ((rng() & 1) ? 1 : -1);
                B[index(r, c)] = v;
                rowSum[static_cast<std::size_t>(r)] += std::fabs(v);
                rowSum[static_cast<std::size_t>(c)] += std::fabs(v);
            }
        for (int c = 1; c <= n; ++c)
            B[index(c, c)] = integers ? rowSum[static_cast<std::size_t>(c)] + 1.0
                                      : rowSum[static_cast<std::size_t>(c)] * 1.25 + 1e-3;
        for (int c = 1; c <= n; ++c)
            for (int r = c - height[c]; r <= c; ++r)
                at(r, c) = double128(B[index(r, c)]) *
                           power2(power[static_cast<std::size_t>(r)] + power[static_cast<std::size_t>(c)]);
    }

    std::size_t index(int r, int c) const
    {
        return static_cast<std::size_t>(maxa[static_cast<std::size_t>(c)] + c - r);
    }
    double128& at(int r, int c) { return K[index(r, c)]; }
    // The term just above the diagonal of the first column from c on that has one.
    double128& above(int c)
    {
        while (maxa[static_cast<std::size_t>(c) + 1] - maxa[static_cast<std::size_t>(c)] < 2)
            ++c;
        return at(c - 1, c);
    }

    static double128 power2(int p)
    {
        double128 x(1.0);
        const double128 step(p < 0 ? 0.5 : 2.0);
        for (int i = 0; i < std::abs(p); ++i)
            x *= step;
        return x;
    }
};

bool sameBits(const std::vector<double128>& a, const std::vector<double128>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double128)) == 0;
}

struct Guard {
    ~Guard()
    {
        fast::ForceIsa(fast::DetectedIsa());
        fast::ForceThreads(0);
    }
};

// The static factorization tolerating every pivot (a matrix with an infinity has NaN pivots), and DECOMP, fast
// and plain; the same bits, the same result and the same refusal.
void check(const System128& sys, const std::string& what)
{
    std::vector<double128> want = sys.K;
    const int wantResult = ref::Factorize(want.data(), sys.maxa.data(), sys.n, true);
    std::vector<double128> wantDecomp = sys.K;
    std::string wantRefusal;
    try {
        ref::Decomp(wantDecomp.data(), sys.maxa.data(), sys.n, 0);
    } catch (const kyException& e) {
        wantRefusal = e.what();
    }
    Guard guard;
    std::vector<fast::Isa> widths{fast::Isa::portable};
    if (fast::DetectedIsa() == fast::Isa::avx2)
        widths.push_back(fast::Isa::avx2);
    for (fast::Isa isa : widths) {
        fast::ForceIsa(isa);
        for (int threads : {1, 3}) {
            fast::ForceThreads(threads);
            const std::string where = what + ", width " + std::to_string(static_cast<int>(isa)) + ", " +
                                      std::to_string(threads) + " thread(s)";
            std::vector<double128> K = sys.K;
            EXPECT_EQ(fast::Factorize(nullptr, K.data(), sys.maxa.data(), sys.n, true), wantResult) << where;
            EXPECT_TRUE(sameBits(K, want)) << where;
        }
        std::vector<double128> D = sys.K;
        std::string refusal;
        try {
            fast::Decomp(nullptr, D.data(), sys.maxa.data(), sys.n, 0);
        } catch (const kyException& e) {
            refusal = e.what();
        }
        EXPECT_EQ(refusal, wantRefusal) << what;
        if (refusal.empty()) {
            EXPECT_TRUE(sameBits(D, wantDecomp)) << what << " DECOMP";
        }
    }
}

TEST(SkylineKernels128, WideMagnitudesGiveTheReferenceBits)
{
    // Within a few hundred binary orders most terms are negligible; thousands reach the ends of the range.
    check(System128(300, 60, 40, false, 3), "spread 2^40");
    check(System128(300, 60, 400, false, 4), "spread 2^400");
    check(System128(200, 40, 7000, false, 5), "spread 2^7000");
}

TEST(SkylineKernels128, ExactSumsGiveTheReferenceBits)
{
    check(System128(300, 60, 0, true, 6), "integers");
    check(System128(300, 60, 3, true, 7), "integers scaled by powers of two");
    check(System128(300, 60, 10, false, 9), "spread 2^10");
}

TEST(SkylineKernels128, InfiniteAndNaNTermsGiveTheReferenceBits)
{
    System128 sys(200, 50, 10, false, 8);
    sys.above(160) = double128(1.0) / double128(0.0);
    sys.above(120) = double128(0.0) / double128(0.0);
    check(sys, "infinity and NaN");
}

// Vector terms of every kind: mostly normal over a few binary orders, with signed zeros, subnormals, terms
// thousands of orders smaller or larger, and (where asked) infinities and NaN.
class Values {
public:
    explicit Values(unsigned seed) : m_rng(seed) {}
    double128 operator()(bool specials)
    {
        const double v = std::ldexp(static_cast<double>(m_rng() >> 11), -53) * ((m_rng() & 1) ? 1 : -1);
        switch (m_rng() % (specials ? 24 : 20)) {
        case 0:
            return double128((m_rng() & 1) ? -0.0 : 0.0);
        case 1:
            return double128(v) * System128::power2(-16440);
        case 2:
            return double128(v) * System128::power2(-3000);
        case 3:
            return double128(v) * System128::power2(3000);
        case 20:
            return double128(v) / double128(0.0);
        case 21:
            return double128(0.0) / double128(0.0);
        default:
            return double128(v) * System128::power2(static_cast<int>(m_rng() % 9) - 4);
        }
    }

private:
    std::mt19937_64 m_rng;
};

TEST(SkylineKernels128, EigenSolvesAndProjectionsGiveTheReferenceBits)
{
    System128 sys(200, 40, 3, false, 11);
    std::vector<double128> A = sys.K;
    ref::Decomp(A.data(), sys.maxa.data(), sys.n, 0);
    const int n = sys.n, NC = 7;
    Values value(12);
    kyMatrixT<double128> R0(n, NC, 1), T(n, NC, 1), VEC(NC, NC, 1);
    for (int k = 1; k <= n; ++k)
        for (int j = 1; j <= NC; ++j) {
            // Columns 6 and 7 also carry infinities and NaN through every solve.
            R0[k][j] = value(j >= 6);
            T[k][j] = value(j == 7);
        }
    for (int l = 1; l <= NC; ++l)
        for (int k = 1; k <= NC; ++k)
            VEC[l][k] = value(l == 2);

    std::vector<std::vector<double128>> want(NC + 1, std::vector<double128>(static_cast<std::size_t>(n) + 1));
    for (int j = 1; j <= NC; ++j) {
        for (int k = 1; k <= n; ++k)
            want[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] = R0[k][j];
        ref::ReduceBack(A.data(), want[static_cast<std::size_t>(j)].data(), sys.maxa.data(), n);
    }
    std::vector<double128> Pwant(static_cast<std::size_t>(NC * (NC + 1) / 2) + 1);
    ref::Project(R0.rows(), T.rows(), Pwant.data(), n, NC);
    kyMatrixT<double128> Rwant(n, NC, 1);
    for (int k = 1; k <= n; ++k)
        for (int j = 1; j <= NC; ++j)
            Rwant[k][j] = R0[k][j];
    ref::TimesMatrix(Rwant.rows(), VEC.rows(), n, NC);

    Guard guard;
    std::vector<fast::Isa> widths{fast::Isa::portable};
    if (fast::DetectedIsa() == fast::Isa::avx2)
        widths.push_back(fast::Isa::avx2);
    auto same = [](const double128& a, const double128& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (fast::Isa isa : widths) {
        fast::ForceIsa(isa);
        const std::string where = "width " + std::to_string(static_cast<int>(isa));
        kyMatrixT<double128> R(n, NC, 1);
        for (int k = 1; k <= n; ++k)
            for (int j = 1; j <= NC; ++j)
                R[k][j] = R0[k][j];
        fast::ReduceBackMany(A.data(), R.rows(), 1, 2, sys.maxa.data(), n);
        fast::ReduceBackMany(A.data(), R.rows(), 3, NC - 2, sys.maxa.data(), n);
        for (int j = 1; j <= NC; ++j)
            for (int k = 1; k <= n; ++k)
                ASSERT_TRUE(same(R[k][j], want[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)]))
                    << where << ", solve of column " << j << ", row " << k;
        std::vector<double128> P(Pwant.size());
        fast::ProjectMany(R0.rows(), T.rows(), P.data(), n, NC);
        EXPECT_TRUE(sameBits(P, Pwant)) << where << ", projection";
        kyMatrixT<double128> Rw(n, NC, 1);
        for (int k = 1; k <= n; ++k)
            for (int j = 1; j <= NC; ++j)
                Rw[k][j] = R0[k][j];
        std::vector<double128> work(static_cast<std::size_t>(NC) + 1);
        fast::TimesMatrix(Rw.rows(), VEC.rows(), work.data(), n, NC);
        for (int k = 1; k <= n; ++k)
            for (int j = 1; j <= NC; ++j)
                ASSERT_TRUE(same(Rw[k][j], Rwant[k][j])) << where << ", change of basis, row " << k << ", column " << j;
    }
}

} // namespace
