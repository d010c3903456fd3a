// Subspace iteration on hand-built skylines against closed-form eigenvalues of spring-mass chains, in 64 and
// 128 bits; the factorization's pivot and multiplier tests, the Jacobi step, the Sturm cluster rule and the
// solver-window rows of non-convergence and of a failed eigenvalue count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/solvers/SubspaceIteration.h"
#include "fem/system/SkylineKernels.h"
#include "fem/system/kyMatrix.h"
#include "testsupport/fem/kyRunHarness.h"
#include "testsupport/fem/kySkylineTesting.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

using kvsDouble128NS::double128;

// A symmetric matrix in skyline storage, built from its dense terms and column heights, and a diagonal mass.
struct Problem {
    // All arrays here are 1-based, so slot 0 of maxa, K and M is only padding. The diagonal of
    // column i sits at K[maxa[i]], and maxa[n + 1] - 1 is the number of stored stiffness terms.
    int n = 0;
    std::vector<int> maxa;
    std::vector<double> K, M;
};

// The order comes from the number of masses, so dense must hold mass.size() squared terms, row by
// row. Massless freedoms still need an explicit 0 in mass.
Problem make_problem(const std::vector<double>& dense, const std::vector<double>& mass)
{
    Problem p;
    p.n = static_cast<int>(mass.size());
    const int n = p.n;
    SkylineFromDense(dense, ProfileHeights(dense, n), p.maxa, p.K);
    // The placeholder in slot 0 shifts the masses so that M[i] belongs to equation i, as the
    // solver indexes them.
    p.M.assign(1, 0.0);
    p.M.insert(p.M.end(), mass.begin(), mass.end());
    return p;
}

// Storey chain fixed at its base: spring k below each of the n masses m, the top one free.
std::vector<double> chain(int n, double k)
{
    std::vector<double> A(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i) {
        // An inner storey feels the spring below and the one above, the top storey only the one
        // below. chain(3, 1) gives the rows 2 -1 0, -1 2 -1 and 0 -1 1.
        A[i * n + i] = i + 1 < n ? 2 * k : k;
        if (i + 1 < n)
            A[i * n + i + 1] = A[(i + 1) * n + i] = -k;
    }
    return A;
}

// Blocks on the diagonal, nothing coupling them.
std::vector<double> uncoupled(const std::vector<double>& a, int na, const std::vector<double>& b, int nb)
{
    // The second block starts at row and column na. The terms outside both blocks stay zero, so
    // the eigenvalues of the whole are those of a and b together, including the ones they have in
    // common.
    const int n = na + nb;
    std::vector<double> A(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < na; ++j)
            A[i * n + j] = a[i * na + j];
    for (int i = 0; i < nb; ++i)
        for (int j = 0; j < nb; ++j)
            A[(na + i) * n + na + j] = b[i * nb + j];
    return A;
}

// Eigenvalues of the fixed-free chain: 2k/m (1 - cos((2j - 1) pi / (2n + 1))).
double chain_eigenvalue(int j, int n, double k, double m)
{
    // j counts from 1 at the lowest mode. For a single storey, n = 1, the cosine is cos(pi / 3) =
    // 0.5 and the result is k / m, as it should be for one mass on one spring.
    return 2 * k / m * (1 - std::cos((2 * j - 1) * M_PI / (2 * n + 1)));
}

// What one solver run leaves behind, converted to double for both precisions so that the tests can
// compare them. The vectors of eigenvalues and norms are 0-based, unlike the components inside
// each mode.
struct Solution {
    std::vector<double> eigenvalues, errorNorms;
    std::vector<std::vector<double>> modes; // one per root, 1-based
    // Goes in as the caller's request for the Sturm check and comes back as the solver left it:
    // still 1 after convergence, 0 when the iteration limit was reached.
    int ifss = 0;
    std::vector<kyRecordingHost::Row> rows;
    std::vector<std::string> statuses;
};

// The iteration works on the stiffness of `p`; the Sturm check and the error norms on `checked`'s when given, so
// that a test can hide a true mode from the iteration.
template <typename T>
Solution solve(const Problem& p, int nroot, int nc, double rtol = 1e-6, int nitem = 50, int ifss = 1,
               const Problem* checked = nullptr)
{
    // The recording host stands in for the solver window as long as scoped lives. Its rows and
    // status texts are copied into the result before it goes out of scope.
    kyRecordingHost host;
    kyScopedHost scoped(host);
    CkyStruct model(kyNoFileInput);
    model.set_solver_wnds();

    // nwk is the count of skyline terms and nnc the packed size of a symmetric matrix of order nc.
    // A 10-storey chain with nc = 8 has nwk = 10 + 9 = 19 and nnc = 36.
    const int nn = p.n, nwk = p.maxa[nn + 1] - 1, nnc = nc * (nc + 1) / 2;
    const std::vector<double>& kept = checked ? checked->K : p.K;
    // The stiffness is passed twice. DECOMP factorises in place, so K is a copy that may be lost,
    // while saved has to survive for the shifted matrix and the error norms.
    const std::vector<T> saved(kept.begin(), kept.end());
    std::vector<T> K(p.K.begin(), p.K.end());
    const std::vector<T> M(p.M.begin(), p.M.end());
    // Rows and columns of both matrices count from 1. R holds one vector of length nn in each of
    // its nc columns, VEC is the nc by nc matrix of the projected problem.
    kyMatrixT<T> R(nn, nc, 1), VEC(nc, nc, 1);
    // One element more than asked for, since the solver addresses these work arrays from 1.
    auto vec = [](int size) { return std::vector<T>(static_cast<std::size_t>(size) + 1, T(0)); };
    std::vector<T> eigv = vec(nc), tt = vec(nn), w = vec(nn), q = vec(nn), ar = vec(nnc), br = vec(nnc);
    std::vector<T> d = vec(nc), rtolv = vec(nc), bup = vec(nc), blo = vec(nc), bupc = vec(nc);
    std::vector<double> norms(static_cast<std::size_t>(nc) + 1, -1.0);
    Solution s;
    s.ifss = ifss;
    // The length given for the mass is nn, not nwk. MatrixTimesVector takes a length equal to the
    // order as a diagonal matrix, so a mass in skyline form would need its own count here.
    SubspaceIteration(&model, saved.data(), K.data(), M.data(), p.maxa.data(), R.rows(), eigv.data(), tt.data(),
                      w.data(), ar.data(), br.data(), VEC.rows(), d.data(), rtolv.data(), bup.data(), blo.data(),
                      bupc.data(), q.data(), nn, nn + 1, nwk, nn, nroot, rtol, nc, nnc, nitem, s.ifss, norms.data());
    // Only the nroot modes asked for are kept. The other nc - nroot vectors merely speed up the
    // iteration and may not have converged.
    for (int i = 1; i <= nroot; ++i) {
        s.eigenvalues.push_back(static_cast<double>(eigv[i]));
        s.errorNorms.push_back(norms[i]);
        // The leading zero keeps the mode 1-based, in line with p.M and the rows of R.
        std::vector<double> mode(1, 0.0);
        for (int k = 1; k <= nn; ++k)
            mode.push_back(static_cast<double>(R[k][i]));
        s.modes.push_back(mode);
    }
    // The comparison is made in double. Going from double to 128 bits and back loses nothing, so a
    // single changed term shows up in either precision.
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), kept.begin(), [](const T& a, double b) {
        return static_cast<double>(a) == b;
    })) << "the saved stiffness must stay untouched";
    s.rows = host.rows;
    s.statuses = host.statuses;
    return s;
}

// K phi = lambda M phi and phi^T M phi = 1, checked on the dense matrices.
void expect_mass_normalised_modes(const Solution& s, const std::vector<double>& dense, const Problem& p)
{
    // The check avoids the skyline routines on purpose: a mistake in the storage or in the kernels
    // can't cancel itself out here. dense is 0-based while phi and p.M are 1-based, hence the r -
    // 1 and c - 1.
    const int n = p.n;
    for (std::size_t i = 0; i < s.modes.size(); ++i) {
        const std::vector<double>& phi = s.modes[i];
        double mass = 0, residual = 0, scale = 0;
        for (int r = 1; r <= n; ++r) {
            double kphi = 0;
            for (int c = 1; c <= n; ++c)
                kphi += dense[(r - 1) * n + (c - 1)] * phi[c];
            // The largest component of K phi - lambda M phi is measured against the largest of K
            // phi, so the limit of 1e-6 doesn't depend on the units of k and m.
            residual = std::max(residual, std::abs(kphi - s.eigenvalues[i] * p.M[r] * phi[r]));
            scale = std::max(scale, std::abs(kphi));
            mass += p.M[r] * phi[r] * phi[r];
        }
        EXPECT_NEAR(mass, 1.0, 1e-8) << "mode " << i + 1;
        EXPECT_LT(residual, 1e-6 * scale) << "mode " << i + 1;
        EXPECT_LT(s.errorNorms[i], 1e-6) << "mode " << i + 1;
    }
}

// One model with known answers. dense is row by row, expected is in ascending order with a
// repeated eigenvalue listed as often as it occurs, and its length has to equal nroot.
struct ChainCase {
    const char* name;
    std::vector<double> dense;
    std::vector<double> mass;
    int nroot, nc;
    std::vector<double> expected;
};

std::vector<ChainCase> chain_cases()
{
    // k / m = 375 scales the closed forms of all cases except the heavy building, which has 4000 /
    // 25 = 160.
    const double k = 150.0, m = 0.4;
    std::vector<double> shear(4), heavy(3);
    for (int j = 1; j <= 4; ++j)
        shear[j - 1] = chain_eigenvalue(j, 10, k, m);
    // Masses above 1 make the starting vectors look converged to the error measure before any iteration.
    for (int j = 1; j <= 3; ++j)
        heavy[j - 1] = chain_eigenvalue(j, 10, 4000.0, 25.0);
    // Two identical 5-storey chains: every eigenvalue twice.
    std::vector<double> twins;
    // Inserting two copies at a time gives l1, l1, l2, l2, the order in which a run for four roots
    // has to return them.
    for (int j = 1; j <= 2; ++j)
        twins.insert(twins.end(), 2, chain_eigenvalue(j, 5, k, m));
    // Storeys 1-2-3 with no mass at 2: condensed, a spring k to ground at 1 and k/2 between 1 and 3.
    const std::vector<double> massless = {k / m * (1 - std::sqrt(0.5)), k / m * (1 + std::sqrt(0.5))};
    // With k / m = 375 the two-storey case expects 143.2 and 981.8. The massless case can use no
    // more than two vectors, one for each mass. Eliminating storey 2 leaves the stiffness 1.5k,
    // -0.5k, 0.5k, whose eigenvalues over m are k / m times 1 -+ sqrt(0.5), about 109.8 and 640.2.
    return {
        {"two equal storeys",
         chain(2, k),
         std::vector<double>(2, m),
         2,
         2,
         {(3 - std::sqrt(5.0)) / 2 * k / m, (3 + std::sqrt(5.0)) / 2 * k / m}},
        {"10-storey shear building", chain(10, k), std::vector<double>(10, m), 4, 8, shear},
        {"heavy 10-storey building", chain(10, 4000.0), std::vector<double>(10, 25.0), 3, 4, heavy},
        {"two identical chains", uncoupled(chain(5, k), 5, chain(5, k), 5), std::vector<double>(10, m), 4, 8, twins},
        {"massless middle storey", chain(3, k), {m, 0.0, m}, 2, 2, massless},
    };
}

// Runs the whole table in precision T. The default iteration tolerance of 1e-6 is looser than the
// 1e-9 demanded of the eigenvalues below.
template <typename T> void check_chains()
{
    for (const ChainCase& c : chain_cases()) {
        SCOPED_TRACE(c.name);
        const Problem p = make_problem(c.dense, c.mass);
        const Solution s = solve<T>(p, c.nroot, c.nc);
        // An assertion, not an expectation, because the loop below indexes both vectors with the
        // same i.
        ASSERT_EQ(s.eigenvalues.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(s.eigenvalues[i], c.expected[i], 1e-9 * c.expected[i]) << "mode " << i + 1;
        expect_mass_normalised_modes(s, c.dense, p);
        EXPECT_EQ(s.ifss, 1);
        EXPECT_TRUE(HasRow(s.rows, "START SUBSPACE ITERATION", "OK"));
        EXPECT_TRUE(HasRow(s.rows, "FACTORIZATION OF STIFFNESS MATRIX", "OK"));
        // The row is first shown as in progress with "..." and then completed. A row still
        // carrying the dots would mean that the window was never updated.
        EXPECT_FALSE(HasRow(s.rows, "FACTORIZATION OF STIFFNESS MATRIX", "..."));
        EXPECT_TRUE(HasRow(s.rows, "FINISHED SUBSPACE ITERATION", "OK"));
        EXPECT_FALSE(HasRow(s.rows, "NO CONVERGENCE IN MAXIMUM NUMBER OF ITERATION PERMITTED", "WARNING"));
        // The Sturm count agrees with what was found: the converged vectors and their 1 % clusters.
        const bool found = std::any_of(s.rows.begin(), s.rows.end(), [](const kyRecordingHost::Row& r) {
            // Only the start of the text is compared, because the number that follows depends on
            // the case and on the clusters.
            return r.message.rfind("WE FOUND THE LOWEST ", 0) == 0 && r.status == "OK";
        });
        EXPECT_TRUE(found);
    }
}

TEST(SubspaceIteration, ChainsMatchClosedFormIn64Bits)
{
    check_chains<double>();
}

TEST(SubspaceIteration, ChainsMatchClosedFormIn128Bits)
{
    check_chains<double128>();
}

TEST(SubspaceIteration, RepeatedEigenvaluesAreCountedByTheSturmCheck)
{
    // Two identical 3-storey chains, all six vectors: three eigenvalues, each twice, all below the shift.
    const Problem p = make_problem(uncoupled(chain(3, 1.0), 3, chain(3, 1.0), 3), std::vector<double>(6, 1.0));
    // With nc equal to the order the vectors span the whole space, so no eigenvalue can stay
    // hidden outside the subspace.
    const Solution s = solve<double>(p, 6, 6);
    // Pair j occupies the positions 2j - 2 and 2j - 1: 0.198 twice, then 1.555 twice, then 3.247
    // twice.
    for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(s.eigenvalues[2 * j - 2], chain_eigenvalue(j, 3, 1.0, 1.0), 1e-10);
        EXPECT_NEAR(s.eigenvalues[2 * j - 1], chain_eigenvalue(j, 3, 1.0, 1.0), 1e-10);
    }
    EXPECT_TRUE(HasRow(s.rows, "WE FOUND THE LOWEST 6 EIGENVALUES", "OK"));
}

TEST(SubspaceIteration, TwinsAgree)
{
    // Uneven masses leave no closed form, so the two precisions check each other. The tight
    // tolerance of 1e-10 brings both close enough to compare to 1e-11.
    const Problem p = make_problem(chain(10, 1000.0), {1, 2, 1, 3, 1, 2, 1, 3, 1, 2});
    const Solution a = solve<double>(p, 3, 6, 1e-10);
    const Solution b = solve<double128>(p, 3, 6, 1e-10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.eigenvalues[i], b.eigenvalues[i], 1e-11 * b.eigenvalues[i]);
        // Mode shapes agree up to their sign.
        const double sign = a.modes[i][10] * b.modes[i][10] < 0 ? -1.0 : 1.0;
        // The sign was read at row 10, the free top storey. No mode of such a chain can be zero
        // there, since a zero would force every storey below it to zero as well, so the choice is
        // never left to rounding.
        for (int k = 1; k <= 10; ++k)
            EXPECT_NEAR(a.modes[i][k], sign * b.modes[i][k], 1e-7) << "mode " << i + 1 << " row " << k;
    }
}

TEST(SubspaceIteration, OneMassDegreeOfFreedom)
{
    // A soft oscillator (lambda below 1) with a massless spring above it: exact after one pass, and it must be
    // seen as converged, M-normalised and counted.
    const double k = 0.3, m = 2.0;
    // The upper spring leads to a freedom without mass and carries no force. Condensing it out
    // leaves 2k - k * k / k = k on the mass, so lambda = 0.3 / 2 = 0.15.
    const std::vector<double> dense = {2 * k, -k, -k, k};
    const Problem p = make_problem(dense, {m, 0.0});
    // One vector is also the most this model allows, since it has a single mass.
    const Solution s = solve<double>(p, 1, 1, 1e-6, 10);
    EXPECT_NEAR(s.eigenvalues[0], k / m, 1e-12);
    EXPECT_NEAR(m * s.modes[0][1] * s.modes[0][1], 1.0, 1e-12);
    EXPECT_EQ(s.ifss, 1);
    EXPECT_TRUE(HasRow(s.rows, "WE FOUND THE LOWEST 1 EIGENVALUES", "OK"));
}

TEST(SubspaceIteration, StopsAtTheIterationLimitWithAWarningAndNoSturmCheck)
{
    const Problem p = make_problem(chain(10, 1.0), std::vector<double>(10, 1.0));
    // One iteration with two vectors can't reach 1e-12 on ten storeys, so the limit is certain to
    // be hit.
    const Solution s = solve<double>(p, 2, 2, 1e-12, 1);
    EXPECT_EQ(s.ifss, 0);
    EXPECT_TRUE(HasRow(s.rows, "NO CONVERGENCE IN MAXIMUM NUMBER OF ITERATION PERMITTED", "WARNING"));
    // The limit's pass and the one that forms the final vectors.
    EXPECT_EQ(s.statuses, (std::vector<std::string>{"ITERATION 1", "ITERATION 2"}));
    // Neither outcome of the Sturm check may appear: counting modes below a shift means nothing
    // when the vectors haven't converged.
    for (const auto& r : s.rows) {
        EXPECT_EQ(r.message.find("WE FOUND"), std::string::npos);
        EXPECT_EQ(r.message.find("MISSING"), std::string::npos);
    }
    // The error norms are still delivered, and show the poor convergence.
    EXPECT_GT(s.errorNorms[1], 1e-6);
}

TEST(SubspaceIteration, TheSturmCheckCountsOnlyModesUpToTheHighestAsked)
{
    // The matrices are diagonal with unit masses, so each stiffness is itself an eigenvalue. An
    // empty checked means that the check sees the same matrix as the iteration.
    struct Case {
        const char* name;
        std::vector<double> solved, checked; // diagonal stiffness of the iteration and of the check, unit masses
        int nroot, nc;
        double rtol;
        int nitem;
        const char* row;
        const char* status;
    };
    // In the third case the shift is 1.01 x 2 = 2.02. Below it the checked matrix has 1, 1.5 and
    // 2, the iteration delivered two of them, and one is reported missing. In the last case 1,
    // 1.2, 1.5 and 2 lie below the shift against two found, so two are missing.
    const Case cases[] = {
        // The shift 1 % above the one mode asked for passes 1.008, which no vector holds: above the mode.
        {"true eigenvalue inside the margin",
         {1, 1.008, 3},
         {},
         1,
         1,
         1e-3,
         5000,
         "WE FOUND THE LOWEST 1 EIGENVALUES",
         "OK"},
        // The second vector stops near 1.008 unconverged when the first has converged: no mode is missing.
        {"unconverged vector inside the margin",
         {1, 1.008, 1.0081, 3},
         {},
         1,
         2,
         1e-3,
         5000,
         "WE FOUND THE LOWEST 1 EIGENVALUES",
         "OK"},
        // 1.5 is hidden from the iteration, which finds 1 and 2: a true mode below the highest asked.
        {"mode hidden from the iteration",
         {1, 50, 2, 3},
         {1, 1.5, 2, 3},
         2,
         2,
         1e-6,
         500,
         "THERE ARE 1 EIGENVALUES MISSING",
         "WARNING"},
        {"two hidden, more vectors",
         {1, 50, 60, 2, 3, 4},
         {1, 1.2, 1.5, 2, 3, 4},
         2,
         3,
         1e-6,
         500,
         "THERE ARE 2 EIGENVALUES MISSING",
         "WARNING"},
    };
    // Builds the problem whose eigenvalues are the entries of d, in the order of the equations and
    // not necessarily sorted.
    auto diagonal = [](const std::vector<double>& d) {
        const std::size_t n = d.size();
        std::vector<double> A(n * n, 0.0);
        for (std::size_t i = 0; i < n; ++i)
            A[i * n + i] = d[i];
        return make_problem(A, std::vector<double>(n, 1.0));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Problem p = diagonal(c.solved);
        const Problem checked = diagonal(c.checked.empty() ? c.solved : c.checked);
        for (int precision = 0; precision < 2; ++precision) {
            const Solution s = precision == 0 ? solve<double>(p, c.nroot, c.nc, c.rtol, c.nitem, 1, &checked)
                                              : solve<double128>(p, c.nroot, c.nc, c.rtol, c.nitem, 1, &checked);
            // The margin is wide because the first two cases stop at a tolerance of 1e-3, with a
            // neighbour at 1.008 that slows the convergence.
            EXPECT_NEAR(s.eigenvalues[0], 1.0, 1e-3);
            EXPECT_TRUE(HasRow(s.rows, c.row, c.status)) << "precision " << precision;
        }
    }
}

// The solver reports what it can't solve by throwing, and both precisions have to give the same
// text.
TEST(SubspaceIteration, Failures)
{
    struct Case {
        const char* name;
        std::vector<double> dense, mass;
        int nc;
        const char* message;
    };
    // The first case asks for three vectors with two masses. In the second, a spring between two
    // free masses, the first pivot is 1 and the next 1 - 1 x 1 / 1 = 0. The third has a zero pivot
    // at once, in a system of order one.
    const Case cases[] = {
        {"more vectors than masses",
         chain(3, 1.0),
         {1, 0, 1},
         3,
         "\nNC IS LARGER THAN THE NUMBER OF MASS DEGREES OF FREEDOM"},
        {"mechanism under the masses", {1, -1, -1, 1}, {1, 1}, 2, "STIFFNESS MATRIX NOT POSITIVE DEFINITE IN DECOMP"},
        {"single freedom without stiffness", {0.0}, {1.0}, 1, "STIFFNESS MATRIX NOT POSITIVE DEFINITE IN DECOMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Problem p = make_problem(c.dense, c.mass);
        for (int precision = 0; precision < 2; ++precision) {
            try {
                if (precision == 0)
                    solve<double>(p, 1, c.nc);
                else
                    solve<double128>(p, 1, c.nc);
                // Reached only when solve returns, so a missing exception fails the test instead
                // of passing unnoticed.
                ADD_FAILURE() << "no exception";
            } catch (const kyException& e) {
                EXPECT_EQ(e.message, c.message);
            }
        }
    }
}

// ish = 0 is the plain factorization, which refuses a pivot that isn't positive. ish = 1 is meant
// for a shifted matrix, where negative pivots are the very thing the Sturm check counts, so they
// have to be let through.
TEST(DECOMP, PivotsAndMultipliers)
{
    struct Case {
        const char* name;
        std::vector<double> dense;
        int ish;
        const char* message;        // nullptr: no exception
        std::vector<double> pivots; // expected factorised diagonals
    };
    // The first case reduces to 4, 5 - 2 x 2 / 4 = 4 and 6 - 3 x 3 / 4 = 3.75. With a shift, an
    // exact zero becomes -1e-16, so that later divisions work and it counts as negative. The large
    // multiplier is 1 / 1e-8 = 1e8: it is refused although the pivot it leads to, 1e9 - 1e8, is
    // positive.
    const Case cases[] = {
        {"positive definite", {4, 2, 0, 2, 5, 3, 0, 3, 6}, 0, nullptr, {4, 4, 3.75}},
        {"zero pivot, plain", {1, 1, 1, 1}, 0, "STIFFNESS MATRIX NOT POSITIVE DEFINITE IN DECOMP", {}},
        {"zero pivot, shifted", {1, 1, 1, 1}, 1, nullptr, {1, -1e-16}},
        {"negative pivot, shifted", {1, 2, 2, 1}, 1, nullptr, {1, -3}},
        {"large multiplier", {1e-8, 1, 1, 1e9}, 0, "STURM SEQUENCE CHECK FAILED IN DECOMP", {}},
        {"negative first pivot, plain", {-1, 0, 0, 1}, 0, "STIFFNESS MATRIX NOT POSITIVE DEFINITE IN DECOMP", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order is the root of the number of dense terms, rounded so that a root a hair below
        // 3 still gives 3.
        const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(c.dense.size()))));
        Problem p = make_problem(c.dense, std::vector<double>(static_cast<std::size_t>(n), 1.0));
        // Copied before the loop, because the pass in double overwrites p.K with its factors and
        // the second pass needs the original matrix.
        std::vector<double128> K128(p.K.begin(), p.K.end());
        for (int precision = 0; precision < 2; ++precision) {
            try {
                if (precision == 0)
                    DECOMP(nullptr, p.K.data(), p.maxa.data(), n, c.ish);
                else
                    DECOMP(nullptr, K128.data(), p.maxa.data(), n, c.ish);
                EXPECT_EQ(c.message, nullptr) << "no exception";
                for (int i = 1; i <= n; ++i) {
                    // After the factorization the diagonal slot of column i holds its pivot.
                    const double d = precision == 0 ? p.K[p.maxa[i]] : static_cast<double>(K128[p.maxa[i]]);
                    EXPECT_NEAR(d, c.pivots[i - 1], 1e-12 * std::abs(c.pivots[i - 1])) << "pivot " << i;
                }
            } catch (const kyException& e) {
                // Stops here when no exception was expected, before the null pointer would be used
                // as a text.
                ASSERT_NE(c.message, nullptr) << e.message;
                EXPECT_EQ(e.message, c.message);
            }
        }
    }
}

TEST(MatrixTimesVector, SkylineAndDiagonal)
{
    const std::vector<double> dense = {4, 2, 0, 2, 5, 3, 0, 3, 6};
    const Problem p = make_problem(dense, {1, 2, 3});
    // Slot 0 is padding here too, so the vector proper is 1, -2, 3.
    const std::vector<double> x = {0, 1, -2, 3};
    std::vector<double> y(4);
    // The last argument selects the storage: 5 skyline terms for an order of 3. The rows give 4 -
    // 4 = 0, 2 - 10 + 9 = 1 and -6 + 18 = 12.
    MatrixTimesVector(y.data(), p.K.data(), x.data(), p.maxa.data(), 3, p.maxa[4] - 1);
    EXPECT_EQ(y, (std::vector<double>{0, 0, 1, 12}));
    // A length equal to the order means a diagonal matrix, and the product is taken term by term:
    // 1 x 1, 2 x -2, 3 x 3.
    MatrixTimesVector(y.data(), p.M.data(), x.data(), p.maxa.data(), 3, 3);
    EXPECT_EQ(y, (std::vector<double>{0, 1, -4, 9}));
    // The factorization inverts the same product.
    std::vector<double> K = p.K;
    // The order of calls matters: ReduceBackSubstitute expects the factors that DECOMP leaves in
    // K, and it turns the right-hand side v into the solution in place.
    DECOMP(nullptr, K.data(), p.maxa.data(), 3, 0);
    std::vector<double> v = {0, 0, 1, 12};
    ReduceBackSubstitute(K.data(), v.data(), p.maxa.data(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(v[i], x[i], 1e-14);
}

TEST(JACOBI, GeneralizedPairOfOrderThree)
{
    // A = [[2,-1,0],[-1,2,-1],[0,-1,1]], B = diag(1,1,1): the 3-storey chain, eigenvalues 2 (1 - cos((2j-1)pi/7)).
    std::vector<double> A = {0, 2, -1, 0, 2, -1, 1}, B = {0, 1, 0, 0, 1, 0, 1};
    // JACOBI works in place on A and B, so the residuals further down need the pair as it was.
    const std::vector<double> A0 = A, B0 = B;
    kyMatrix X(3, 3, 1);
    std::vector<double> eigv(4), d(4);
    // Order 3 with 6 packed terms, the length that has to go with that order.
    JACOBI(A.data(), B.data(), X.rows(), eigv.data(), d.data(), 3, 6, 1e-12, 12);
    // The eigenvalues are sorted in a copy, as no order is assumed. eigv itself stays as it is,
    // because eigv[c] belongs to column c of X.
    std::vector<double> sorted(eigv.begin() + 1, eigv.end());
    std::sort(sorted.begin(), sorted.end());
    for (int j = 1; j <= 3; ++j)
        EXPECT_NEAR(sorted[j - 1], chain_eigenvalue(j, 3, 1.0, 1.0), 1e-12);
    // Residual A x = lambda B x and X^T B X = I on the original pair.
    auto full = [](const std::vector<double>& P, int i, int j) {
        // Maps row and column to the packed slot, the same for (i, j) and (j, i): (1, 3) and (3,
        // 1) are slot 3, (2, 2) is slot 4. Row and column 0 are unused.
        static const int at[4][4] = {{0, 0, 0, 0}, {0, 1, 2, 3}, {0, 2, 4, 5}, {0, 3, 5, 6}};
        return P[at[i][j]];
    };
    for (int c = 1; c <= 3; ++c) {
        for (int i = 1; i <= 3; ++i) {
            double ax = 0, bx = 0;
            for (int j = 1; j <= 3; ++j) {
                ax += full(A0, i, j) * X[j][c];
                bx += full(B0, i, j) * X[j][c];
            }
            EXPECT_NEAR(ax, eigv[c] * bx, 1e-12);
        }
        // Checks every pair of columns: 1 on the diagonal shows the scaling by B, 0 elsewhere that
        // the vectors are B-orthogonal.
        for (int c2 = 1; c2 <= 3; ++c2) {
            double xbx = 0;
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j)
                    xbx += X[i][c] * full(B0, i, j) * X[j][c2];
            EXPECT_NEAR(xbx, c == c2 ? 1.0 : 0.0, 1e-12);
        }
    }
}

TEST(JACOBI, NotPositiveDefinite)
{
    struct Case {
        const char* name;
        std::vector<double> A, B;
        const char* message;
    };
    // The packed order for two rows is 11, 12, 22 after the padding. The last case is the matrix 1
    // 2 / 2 1 with eigenvalues 3 and -1, so its diagonals look fine until the rotation brings out
    // the negative one.
    const Case cases[] = {
        {"zero stiffness diagonal", {0, 0, 0, 1}, {0, 1, 0, 1}, "MATRICES NOT POSITIVE DEFINITE IN JACOBI [1]"},
        {"negative mass diagonal", {0, 1, 0, 1}, {0, 1, 0, -1}, "MATRICES NOT POSITIVE DEFINITE IN JACOBI [1]"},
        // Indefinite A with positive diagonals: its rotation drives a diagonal below zero.
        {"indefinite stiffness", {0, 1, 2, 1}, {0, 1, 0, 1}, "MATRICES NOT POSITIVE DEFINITE IN JACOBI [3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> A = c.A, B = c.B, eigv(3), d(3);
        kyMatrix X(2, 2, 1);
        try {
            JACOBI(A.data(), B.data(), X.rows(), eigv.data(), d.data(), 2, 3, 1e-12, 12);
            ADD_FAILURE() << "no exception";
        } catch (const kyException& e) {
            EXPECT_EQ(e.message, c.message);
        }
    }
}

TEST(SturmSequenceCheck, ClustersAndShift)
{
    struct Case {
        const char* name;
        std::vector<double> eigv, rtolv;
        double shift;
        int nei;
    };
    const double rtol = 1e-3;
    // Each eigenvalue spans 1 % to both sides, and the shift is the upper end of the last cluster
    // accepted. For 1, 2 and 4 that is 4.04. For 2 and 2.01 the spans 1.98 to 2.02 and 1.9899 to
    // 2.0301 overlap, so the shift is 2.0301 and all three count. In the last case only the first
    // vector has converged and the shift stays at 1.01.
    const Case cases[] = {
        {"separate eigenvalues", {1, 2, 4}, {1e-6, 1e-6, 1e-6}, 1.01 * 4, 3},
        {"two equal lowest in one cluster", {1, 1, 3}, {1e-6, 1e-6, 0.5}, 1.01, 2},
        {"last two within 1 %", {1, 2, 2.01}, {1e-6, 1e-6, 1e-6}, 1.01 * 2.01, 3},
        // Exactly at the tolerance the vector is not counted converged, but it widens the cluster it overlaps.
        {"overlapping vector at the tolerance", {1, 1.005}, {1e-6, rtol}, 1.01 * 1.005, 2},
        {"unconverged vectors above", {1, 2, 3}, {1e-6, 0.1, 0.1}, 1.01, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nc = static_cast<int>(c.eigv.size());
        std::vector<double> eigv(1), rtolv(1);
        eigv.insert(eigv.end(), c.eigv.begin(), c.eigv.end());
        rtolv.insert(rtolv.end(), c.rtolv.begin(), c.rtolv.end());
        std::vector<double> bup(nc + 1), blo(nc + 1), bupc(nc + 1);
        // The counts per cluster are integers in both precisions, so this one array serves both
        // calls.
        std::vector<int> neiv(nc + 1);
        int nei = 0;
        double shift = 0;
        SturmSequenceCheck(eigv.data(), rtolv.data(), bup.data(), blo.data(), bupc.data(), neiv.data(), nc, nei, rtol,
                           shift);
        EXPECT_NEAR(shift, c.shift, 1e-14);
        EXPECT_EQ(nei, c.nei);

        // The same input once more in 128 bits: the count has to be identical, and the shift has
        // to agree after rounding to double.
        std::vector<double128> e128(eigv.begin(), eigv.end()), r128(rtolv.begin(), rtolv.end());
        std::vector<double128> bup128(nc + 1), blo128(nc + 1), bupc128(nc + 1);
        double128 shift128;
        int nei128 = 0;
        SturmSequenceCheck(e128.data(), r128.data(), bup128.data(), blo128.data(), bupc128.data(), neiv.data(), nc,
                           nei128, rtol, shift128);
        EXPECT_NEAR(static_cast<double>(shift128), c.shift, 1e-14);
        EXPECT_EQ(nei128, c.nei);
    }
}

TEST(SturmSequenceCheck, NothingConverged)
{
    // Both tolerances of 0.1 lie above the limit of 1e-3, so there is no cluster to place a shift
    // on and the routine has to throw.
    std::vector<double> eigv = {0, 1, 2}, rtolv = {0, 0.1, 0.1}, bup(3), blo(3), bupc(3);
    std::vector<int> neiv(3);
    int nei = 0;
    double shift = 0;
    try {
        SturmSequenceCheck(eigv.data(), rtolv.data(), bup.data(), blo.data(), bupc.data(), neiv.data(), 2, nei, 1e-3,
                           shift);
        ADD_FAILURE() << "no exception";
    } catch (const kyException& e) {
        EXPECT_EQ(e.message, "ERROR, SOLUTION STOP IN QTALLY, NO EIGENVAULES FOUND");
    }
}

TEST(SubspaceIteration, EscapeAborts)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    // One press of Escape is waiting, and the question that follows it is answered with yes.
    host.escapePresses = 1;
    host.answers = {kyIDYES};
    CkyStruct model(kyNoFileInput);
    model.set_solver_wnds();
    const Problem p = make_problem(chain(3, 1.0), {1, 1, 1});
    std::vector<double> K = p.K;
    try {
        // The other direct calls of DECOMP pass a null model; this one needs a real model through
        // which the abort can be noticed. The matrix is positive definite, so no other exception
        // is due.
        DECOMP(&model, K.data(), p.maxa.data(), 3, 0);
        ADD_FAILURE() << "no exception";
    } catch (const kyException& e) {
        EXPECT_EQ(e.message, "SOLUTION ABORTED!");
    }
}

} // namespace

namespace {

// The fast kernels give the plain loops' eigenvalues, error measures and modes to the bit, in both precisions,
// with a Sturm check and its messages, on one thread and shared among several.
template <typename T> void check_reference_kernels()
{
    const Problem p = make_problem(chain(40, 1000.0), std::vector<double>(40, 1.5));
    // The switch is global, so it is turned back right after the reference run and before anything
    // is compared.
    kySkylineKernels::UseReference(true);
    const Solution plain = solve<T>(p, 6, 12, 1e-10);
    kySkylineKernels::UseReference(false);
    // An ASSERT returns from the function in the middle of the loop. The destructor puts the
    // thread setting back even then, so later tests don't inherit a forced count.
    struct Reset {
        ~Reset() { kySkylineKernels::ForceThreads(0); }
    } reset;
    for (int threads : {0, 1, 2, 3, 8, 15}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        kySkylineKernels::ForceThreads(threads);
        const Solution fast = solve<T>(p, 6, 12, 1e-10);
        ASSERT_EQ(fast.eigenvalues.size(), plain.eigenvalues.size());
        // Comparing bytes is stricter than ==, which would accept 0.0 for -0.0. The 8 is the size
        // of a double; results in 128 bits have already been rounded to double by solve.
        EXPECT_EQ(0, std::memcmp(fast.eigenvalues.data(), plain.eigenvalues.data(), fast.eigenvalues.size() * 8));
        EXPECT_EQ(0, std::memcmp(fast.errorNorms.data(), plain.errorNorms.data(), fast.errorNorms.size() * 8));
        ASSERT_EQ(fast.modes.size(), plain.modes.size());
        for (std::size_t i = 0; i < fast.modes.size(); ++i)
            EXPECT_EQ(0, std::memcmp(fast.modes[i].data(), plain.modes[i].data(), fast.modes[i].size() * 8)) << i;
        ASSERT_EQ(fast.rows.size(), plain.rows.size());
        // The texts of the window rows carry the counts of the Sturm check, so they would reveal a
        // difference that the numbers above don't show.
        for (std::size_t i = 0; i < fast.rows.size(); ++i)
            EXPECT_EQ(fast.rows[i].message, plain.rows[i].message);
    }
}

TEST(SubspaceIteration, FastKernelsGiveThePlainLoopsBits)
{
    check_reference_kernels<double>();
    check_reference_kernels<double128>();
}

// A membrane of a x b equal masses on a square grid, each tied to its four neighbours or to the fixed edge by a
// spring k: a profile as wide as a row of the grid, long enough to be reduced in blocks on every thread.
std::vector<double> membrane(int a, int b, double k)
{
    const int n = a * b;
    std::vector<double> A(static_cast<std::size_t>(n) * n, 0.0);
    for (int j = 0; j < b; ++j)
        for (int i = 0; i < a; ++i) {
            // Numbering along the side a puts the neighbour in the next row exactly a equations
            // away, which fixes the column height of the skyline at a.
            const int r = j * a + i;
            // Every mass keeps four springs, also at the border, where the missing neighbour is
            // the fixed edge.
            A[static_cast<std::size_t>(r) * n + r] = 4 * k;
            // Without this test the last mass of one row would be tied to the first of the next,
            // since their numbers follow each other.
            if (i + 1 < a)
                A[static_cast<std::size_t>(r) * n + r + 1] = A[static_cast<std::size_t>(r + 1) * n + r] = -k;
            if (j + 1 < b)
                A[static_cast<std::size_t>(r) * n + r + a] = A[static_cast<std::size_t>(r + a) * n + r] = -k;
        }
    return A;
}

// The modes are the same bits on every thread count, and the eigenvalues those of the membrane:
// k/m (4 sin^2(i pi / (2 (a + 1))) + 4 sin^2(j pi / (2 (b + 1)))).
TEST(SubspaceIteration, MembraneModesAreTheSameBitsOnEveryThreadCountAndMatchTheClosedForm)
{
    // 24 x 40 gives 960 equations with columns up to 24 terms high above the diagonal.
    const int a = 24, b = 40, nroot = 6, nc = 12;
    const double k = 300.0, m = 0.5;
    const std::vector<double> dense = membrane(a, b, k);
    const Problem p = make_problem(dense, std::vector<double>(static_cast<std::size_t>(a) * b, m));
    std::vector<double> expected;
    // All 960 closed-form values are formed and sorted, because the lowest six don't come in the
    // order of i and j. The smallest, for i = j = 1, is about 12.98.
    for (int i = 1; i <= a; ++i)
        for (int j = 1; j <= b; ++j) {
            const double si = std::sin(i * M_PI / (2 * (a + 1))), sj = std::sin(j * M_PI / (2 * (b + 1)));
            expected.push_back(k / m * 4 * (si * si + sj * sj));
        }
    std::sort(expected.begin(), expected.end());
    struct Reset {
        ~Reset() { kySkylineKernels::ForceThreads(0); }
    } reset;
    // The run on one thread is checked against the closed form first. After that, equal bits are
    // enough to prove the other thread counts right.
    kySkylineKernels::ForceThreads(1);
    const Solution one = solve<double>(p, nroot, nc, 1e-10);
    ASSERT_EQ(one.eigenvalues.size(), static_cast<std::size_t>(nroot));
    for (int i = 0; i < nroot; ++i)
        EXPECT_NEAR(one.eigenvalues[i], expected[i], 1e-9 * expected[i]) << "mode " << i + 1;
    expect_mass_normalised_modes(one, dense, p);
    for (int threads : {2, 3, 8, 15}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        kySkylineKernels::ForceThreads(threads);
        const Solution many = solve<double>(p, nroot, nc, 1e-10);
        ASSERT_EQ(many.eigenvalues.size(), one.eigenvalues.size());
        EXPECT_EQ(0, std::memcmp(many.eigenvalues.data(), one.eigenvalues.data(), one.eigenvalues.size() * 8));
        EXPECT_EQ(0, std::memcmp(many.errorNorms.data(), one.errorNorms.data(), one.errorNorms.size() * 8));
        for (int i = 0; i < nroot; ++i)
            EXPECT_EQ(0, std::memcmp(many.modes[i].data(), one.modes[i].data(), one.modes[i].size() * 8)) << i;
    }
}

} // namespace
