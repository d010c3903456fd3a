#include "fem/solvers/SubspaceIteration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "fem/system/SkylineKernels.h"
#include "fem/system/SkylineReference.h"
#include "fem/system/kyRunControl.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

using kvsDouble128NS::double128;

namespace {

// Constants are formed in double and converted, so both twins start from the same values.
template <typename T> T num(double x)
{
    return T(x);
}

inline double power(double a, double b)
{
    return std::pow(a, b);
}
inline double128 power(const double128& a, const double128& b)
{
    return kvsDouble128NS::pow(a, b);
}
inline double root(double a)
{
    return std::sqrt(a);
}
inline double128 root(const double128& a)
{
    return kvsDouble128NS::sqrt(a);
}
inline double magnitude(double a)
{
    return std::fabs(a);
}
inline double128 magnitude(const double128& a)
{
    return kvsDouble128NS::fabs(a);
}
inline double integer_part(double a)
{
    return static_cast<double>(static_cast<int>(a));
}
inline double128 integer_part(const double128& a)
{
    return double128(static_cast<int>(a));
}
inline bool is_nan(double a)
{
    return a != a;
}
inline bool is_nan(const double128& a)
{
    return a != a;
}

void list(kyRunControl* model, const std::string& text, const std::string& status)
{
    if (model)
        model->list_msg(text, status);
}

template <typename T> void copy_shared(T* to, const T* from, std::size_t count)
{
    static_assert(std::is_trivially_copyable_v<T>);
    constexpr std::size_t block = 1 << 16;
    const int blocks = static_cast<int>((count + block - 1) / block);
    kySkylineKernels::ShareRanges(blocks, static_cast<double>(count), [&](int b0, int b1) {
        const std::size_t from0 = block * static_cast<std::size_t>(b0);
        const std::size_t to0 = std::min(count, block * static_cast<std::size_t>(b1));
        std::memcpy(static_cast<void*>(to + from0), from + from0, (to0 - from0) * sizeof(T));
    });
}

// A warning row, also in the run's log.
void warn(kyRunControl* model, const std::string& text)
{
    if (model)
        model->list_msg_and_log(text, "WARNING");
}

// The factorization's row says when it is done, as every other step of the run does.
template <typename T> void factorize(kyRunControl* model, T* K, const int* MAXA, int NN, int ISH)
{
    kySkylineKernels::Decomp(model, K, MAXA, NN, ISH);
    if (model && NN > 1)
        model->list_msg0("FACTORIZATION OF STIFFNESS MATRIX", "OK");
}

// Position of (i, j) in an upper triangle of order n packed row by row.
inline int packed(int i, int j, int n)
{
    if (i > j)
        std::swap(i, j);
    return (i - 1) * n - (i - 1) * (i - 2) / 2 + (j - i) + 1;
}

template <typename T> void times_vector(T* TT, const T* B, const T* RR, const int* MAXA, int NN, int NWM)
{
    if (NN >= NWM) {
        for (int i = 1; i <= NN; ++i)
            TT[i] = B[i] * RR[i];
        return;
    }
    for (int i = 1; i <= NN; ++i)
        TT[i] = T(0);
    for (int i = 1; i <= NN; ++i) {
        int row = i;
        for (int KK = MAXA[i]; KK < MAXA[i + 1]; ++KK, --row)
            TT[row] += B[KK] * RR[i];
    }
    for (int i = 2; i <= NN; ++i) {
        int row = i - 1;
        T C = T(0);
        for (int KK = MAXA[i] + 1; KK < MAXA[i + 1]; ++KK, --row)
            C += B[KK] * RR[row];
        TT[i] += C;
    }
}

// Rows r0..r1 of TT = B RR, each row's terms in the order times_vector adds them: the columns from the row on,
// in ascending order, then the row's own column.
template <typename T>
void times_vector_rows(T* TT, const T* B, const T* RR, const int* MAXA, int NN, int NWM, int r0, int r1)
{
    if (NN >= NWM) {
        for (int i = r0; i <= r1; ++i)
            TT[i] = B[i] * RR[i];
        return;
    }
    for (int i = r0; i <= r1; ++i)
        TT[i] = T(0);
    for (int i = r0; i <= NN; ++i) {
        const int top = i - (MAXA[i + 1] - MAXA[i] - 1);
        const int upper = std::min(i, r1), lower = std::max(top, r0);
        for (int row = upper; row >= lower; --row)
            TT[row] += B[MAXA[i] + i - row] * RR[i];
    }
    for (int i = std::max(2, r0); i <= r1; ++i) {
        int row = i - 1;
        T C = T(0);
        for (int KK = MAXA[i] + 1; KK < MAXA[i + 1]; ++KK, --row)
            C += B[KK] * RR[row];
        TT[i] += C;
    }
}

template <typename T> void jacobi(T* A, T* B, T** X, T* EIGV, T* D, int N, double RTOL, int NSMAX)
{
    auto a = [&](int i, int j) -> T& { return A[packed(i, j, N)]; };
    auto b = [&](int i, int j) -> T& { return B[packed(i, j, N)]; };
    for (int i = 1; i <= N; ++i) {
        if (!(a(i, i) > T(0) && b(i, i) > T(0)))
            throw kyException("MATRICES NOT POSITIVE DEFINITE IN JACOBI [1]");
        D[i] = EIGV[i] = a(i, i) / b(i, i);
    }
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j)
            X[i][j] = T(i == j ? 1 : 0);
    // A single vector is still scaled to B: the convergence measure of the iteration assumes M-normalised
    // vectors, and without it a lone eigenvalue below 1 would never be seen as converged.
    if (N == 1) {
        X[1][1] = T(1) / root(b(1, 1));
        return;
    }

    const T tol = num<T>(RTOL);
    const T tol2 = tol * tol;
    for (int NSWEEP = 1;; ++NSWEEP) {
        const T EPS = num<T>(std::pow(0.01, 2.0 * NSWEEP));
        for (int j = 1; j < N; ++j)
            for (int k = j + 1; k <= N; ++k) {
                const T EPTOLA = (a(j, k) / a(j, j)) * (a(j, k) / a(k, k));
                const T EPTOLB = (b(j, k) / b(j, j)) * (b(j, k) / b(k, k));
                if (EPTOLA < EPS && EPTOLB < EPS)
                    continue;
                const T AKK = a(k, k) * b(j, k) - b(k, k) * a(j, k);
                const T AJJ = a(j, j) * b(j, k) - b(j, j) * a(j, k);
                const T AB = a(j, j) * b(k, k) - a(k, k) * b(j, j);
                const T SCALE = a(k, k) * b(k, k);
                const T ABCH = AB / SCALE;
                const T AKKCH = AKK / SCALE;
                const T AJJCH = AJJ / SCALE;
                const T CHECK = (ABCH * ABCH + num<T>(4.0) * AKKCH * AJJCH) / num<T>(4.0);
                if (CHECK < T(0))
                    throw kyException("MATRICES NOT POSITIVE DEFINITE IN JACOBI [2]");
                const T SQCH = SCALE * root(CHECK);
                const T D1 = AB / num<T>(2.0) + SQCH;
                const T D2 = AB / num<T>(2.0) - SQCH;
                const T DEN = magnitude(D2) > magnitude(D1) ? D2 : D1;
                T CA, CG;
                if (DEN != T(0)) {
                    CA = AKK / DEN;
                    CG = -AJJ / DEN;
                } else {
                    CA = T(0);
                    CG = -a(j, k) / a(k, k);
                }
                for (int i = 1; i <= N; ++i) {
                    if (i == j || i == k)
                        continue;
                    const T aj = a(i, j), ak = a(i, k);
                    a(i, j) = aj + CG * ak;
                    a(i, k) = ak + CA * aj;
                    const T bj = b(i, j), bk = b(i, k);
                    b(i, j) = bj + CG * bk;
                    b(i, k) = bk + CA * bj;
                }
                const T akk = a(k, k), bkk = b(k, k);
                a(k, k) = akk + num<T>(2.0) * CA * a(j, k) + CA * CA * a(j, j);
                b(k, k) = bkk + num<T>(2.0) * CA * b(j, k) + CA * CA * b(j, j);
                a(j, j) = a(j, j) + num<T>(2.0) * CG * a(j, k) + CG * CG * akk;
                b(j, j) = b(j, j) + num<T>(2.0) * CG * b(j, k) + CG * CG * bkk;
                a(j, k) = T(0);
                b(j, k) = T(0);
                for (int i = 1; i <= N; ++i) {
                    const T xj = X[i][j], xk = X[i][k];
                    X[i][j] = xj + CG * xk;
                    X[i][k] = xk + CA * xj;
                }
            }

        for (int i = 1; i <= N; ++i) {
            if (!(a(i, i) > T(0) && b(i, i) > T(0)))
                throw kyException("MATRICES NOT POSITIVE DEFINITE IN JACOBI [3]");
            EIGV[i] = a(i, i) / b(i, i);
        }
        bool converged = true;
        for (int i = 1; i <= N && converged; ++i)
            converged = magnitude(EIGV[i] - D[i]) <= tol * D[i];
        for (int j = 1; j < N && converged; ++j)
            for (int k = j + 1; k <= N && converged; ++k) {
                const T EPSA = (a(j, k) / a(j, j)) * (a(j, k) / a(k, k));
                const T EPSB = (b(j, k) / b(j, j)) * (b(j, k) / b(k, k));
                converged = EPSA < tol2 && EPSB < tol2;
            }
        if (converged || NSWEEP >= NSMAX)
            break;
        for (int i = 1; i <= N; ++i)
            D[i] = EIGV[i];
    }
    for (int j = 1; j <= N; ++j) {
        const T s = root(b(j, j));
        for (int i = 1; i <= N; ++i)
            X[i][j] /= s;
    }
}

template <typename T>
void sturm_check(const T* EIGV, const T* RTOLV, T* BUP, T* BLO, T* BUPC, int* NEIV, int NC, int& NEI, double RTOL,
                 T& SHIFT, int counted)
{
    const T up = T(1) + num<T>(0.01);
    const T down = T(1) - num<T>(0.01);
    for (int i = 1; i <= NC; ++i) {
        BUP[i] = up * EIGV[i];
        BLO[i] = down * EIGV[i];
    }
    int NR = 0;
    for (int i = 1; i <= counted; ++i)
        if (RTOLV[i] < RTOL)
            ++NR;
    if (NC < 1 || NR == 0)
        throw kyException("ERROR, SOLUTION STOP IN QTALLY, NO EIGENVAULES FOUND");
    for (int i = 1; i <= NR; ++i)
        NEIV[i] = 1;

    int L = 1, I = 2;
    if (NR == 1) {
        BUPC[1] = BUP[1];
    } else {
        for (;;) {
            while (I <= NR && BUP[I - 1] > BLO[I]) {
                ++NEIV[L];
                ++I;
            }
            BUPC[L] = BUP[I - 1];
            if (I > NR)
                break;
            ++L;
            ++I;
            if (I > NR) {
                BUPC[L] = BUP[I - 1];
                break;
            }
        }
    }
    // Unconverged vectors just above the last cluster that overlap it widen it, so that the shift does not
    // land inside an eigenvalue cluster.
    while (NR < NC && BUP[I - 1] > BLO[I] && RTOLV[I] <= RTOL) {
        BUPC[L] = BUP[I];
        ++NEIV[L];
        ++NR;
        ++I;
    }
    const int clusters = L;
    for (int l = clusters; l >= 2; --l)
        for (int m = 1; m < l; ++m)
            NEIV[l] += NEIV[m];
    int chosen = clusters;
    for (int l = 1; l <= clusters; ++l)
        if (NEIV[l] >= NR) {
            chosen = l;
            break;
        }
    SHIFT = BUPC[chosen];
    NEI = NEIV[chosen];
}

// f(k) for the rows k = 1..NN of the iteration vectors, on the solver's threads when the block is a few megabytes:
// each row's terms are its own.
template <typename F> void each_row(int NN, int NC, const F& f)
{
    kySkylineKernels::ShareRanges(NN, 40.0 * NN * NC, [&](int from, int to) {
        for (int k = from + 1; k <= to; ++k)
            f(k);
    });
}

template <typename T> void copy_columns(T** to, T* const* from, int NN, int NC)
{
    each_row(NN, NC, [&](int k) { std::copy(from[k] + 1, from[k] + 1 + NC, to[k] + 1); });
}

// NN rows of NC terms from column 1, each row on a 32-byte boundary where NC allows it: the kernels' vectors
// then never straddle two cache lines.
template <typename T> struct AlignedRows {
    std::vector<T> values;
    std::vector<T*> row;
    AlignedRows(int NN, int NC)
        : values(static_cast<std::size_t>(NN + 1) * static_cast<std::size_t>(NC) + 16),
          row(static_cast<std::size_t>(NN) + 1, nullptr)
    {
        T* base = values.data() + 1;
        while (reinterpret_cast<std::uintptr_t>(base) % 64 != 0)
            ++base;
        for (int k = 1; k <= NN; ++k)
            row[static_cast<std::size_t>(k)] = base + static_cast<std::size_t>(k - 1) * NC - 1;
    }
    T** rows() { return row.data(); }
    T* operator[](int k) { return row[static_cast<std::size_t>(k)]; }
};

template <typename T>
void subspace(kyRunControl* model, const T* Ksaved, T* K, const T* M, const int* MAXA, T** R, T* EIGV, T* TT, T* W,
              T* AR, T* BR, T** VEC, T* D, T* RTOLV, T* BUP, T* BLO, T* BUPC, int NN, int NWK, int NWM, int NROOT,
              double RTOL, int NC, int NNC, int NITEM, int& IFSS, double* errorNorms)
{
    // Sizes the work arrays were not made for would be written past their ends.
    if (NN < 1 || NC < 1 || NROOT > NC || NNC != NC * (NC + 1) / 2 || NWK < NN)
        throw std::invalid_argument("SubspaceIteration: inconsistent sizes");

    const double TOLJ = std::min(1e-12, RTOL * RTOL);
    int ICONV = 0;
    const int NSMAX = std::max(12, NITEM);
    for (int i = 1; i <= NC; ++i)
        D[i] = T(0);

    const int ND = NN / NC;
    int massDofs = 0;
    for (int j = 1; j <= NN; ++j) {
        R[j][1] = M[j];
        W[j] = M[j] / K[MAXA[j]];
        if (M[j] > T(0))
            ++massDofs;
    }
    if (massDofs < NC)
        throw kyException("\nNC IS LARGER THAN THE NUMBER OF MASS DEGREES OF FREEDOM");

    // Unit vectors at the freedoms with the largest mass to stiffness ratio, spread over the equations.
    for (int j = 2; j <= NC; ++j)
        for (int i = 1; i <= NN; ++i)
            R[i][j] = T(0);
    int L = NN - ND;
    for (int j = 2; j <= NC; ++j) {
        T RT = T(0);
        int IJ = 0;
        for (int i = 1; i <= L; ++i)
            if (W[i] >= RT) {
                RT = W[i];
                IJ = i;
            }
        for (int i = L; i <= NN; ++i)
            if (W[i] > RT) {
                RT = W[i];
                IJ = i;
            }
        // A NaN ratio (no stiffness, no mass) can leave nothing chosen; the factorization below rejects it.
        if (IJ > 0) {
            R[IJ][j] = T(1);
            W[IJ] = T(0);
        }
        L -= ND;
    }
    T XX = num<T>(0.5);
    for (int k = 1; k <= NN; ++k) {
        XX = power(num<T>(3.141592654) + XX, num<T>(5));
        XX = XX - integer_part(XX);
        R[k][NC] += XX;
    }

    factorize(model, K, MAXA, NN, 0);
    list(model, "START SUBSPACE ITERATION", "...");
    bool startIsLast = true;
    AlignedRows<T> S(NN, NC);

    for (int NITE = 1;; ++NITE) {
        if (model) {
            model->peek_msg();
            model->status_msg(kyFormat("ITERATION %d", NITE));
        }
        // Every column of R solved in one pass over the factors; AR(j, i) = R(:, i) . K^-1 R(:, j) with the
        // columns of R as they were, each dot product in equation order.
        copy_columns(S.rows(), R, NN, NC);
        kySkylineKernels::ReduceBackMany(K, S.rows(), 1, NC, MAXA, NN);
        kySkylineKernels::ProjectMany(R, S.rows(), AR, NN, NC);
        each_row(NN, NC, [&](int k) {
            T* r = R[k];
            T* s = S[k];
            for (int j = 1; j <= NC; ++j) {
                r[j] = s[j];
                s[j] = M[k] * r[j];
            }
        });
        kySkylineKernels::ProjectMany(R, S.rows(), BR, NN, NC);
        if (ICONV == 0)
            copy_columns(R, S.rows(), NN, NC);

        jacobi(AR, BR, VEC, EIGV, W, NC, TOLJ, NSMAX);

        for (bool swapped = true; swapped;) {
            swapped = false;
            for (int i = 1; i < NC; ++i) {
                if (!(EIGV[i + 1] < EIGV[i]))
                    continue;
                swapped = true;
                std::swap(EIGV[i], EIGV[i + 1]);
                std::swap(BR[packed(i, i, NC)], BR[packed(i + 1, i + 1, NC)]);
                for (int k = 1; k <= NC; ++k)
                    std::swap(VEC[k][i], VEC[k][i + 1]);
            }
        }

        kySkylineKernels::TimesMatrix(R, VEC, TT, NN, NC);

        for (int i = 1; i <= NC; ++i) {
            T VDOT = T(0);
            for (int j = 1; j <= NC; ++j)
                VDOT += VEC[i][j] * VEC[i][j];
            const T EIGV2 = EIGV[i] * EIGV[i];
            const T DIF = VDOT - EIGV2;
            const T least = num<T>(1e-24) * EIGV2;
            RTOLV[i] = root((DIF > least ? DIF : least) / EIGV2);
        }

        if (ICONV > 0)
            break;

        int firstOpen = 0;
        for (int i = 1; i <= NROOT && firstOpen == 0; ++i)
            if (!(RTOLV[i] <= RTOL))
                firstOpen = i;
        // The measure presumes M-orthonormal iteration vectors, which the starting vectors are not: on the
        // first pass it can call a vector converged that is far from any mode.
        if (NROOT < 1 || (firstOpen == 0 && NITE > 1)) {
            ICONV = 1;
        } else if (NITE >= NITEM) {
            warn(model, "NO CONVERGENCE IN MAXIMUM NUMBER OF ITERATION PERMITTED");
            startIsLast = false;
            ICONV = 2;
            IFSS = 0;
        }
    }

    if (model && startIsLast)
        model->list_msg0("START SUBSPACE ITERATION", "OK");
    list(model, "FINISHED SUBSPACE ITERATION", "OK");
    const int NWKterms = MAXA[NN + 1] - 1;

    // The modes' error measures: K phi by blocks of rows on the solver's threads (each row's sum as
    // times_vector forms it), then each mode's norms in equation order.
    const std::size_t stride = static_cast<std::size_t>(NN) + 1;
    std::vector<T> phis(stride * static_cast<std::size_t>(NROOT)), products(phis.size());
    constexpr int kBlocks = 8;
    const double operations = (static_cast<double>(NWK) + NWM) * NROOT * (sizeof(T) == sizeof(double) ? 1.0 : 40.0);
    for (int k = 1; k <= NN; ++k)
        for (int l = 1; l <= NROOT; ++l)
            phis[stride * static_cast<std::size_t>(l - 1) + static_cast<std::size_t>(k)] = R[k][l];
    kySkylineKernels::ShareRanges(NROOT * kBlocks, operations, [&](int from, int to) {
        for (int task = from; task < to; ++task) {
            const int l = task / kBlocks + 1, block = task % kBlocks;
            const int r0 = 1 + static_cast<int>(static_cast<long long>(NN) * block / kBlocks);
            const int r1 = static_cast<int>(static_cast<long long>(NN) * (block + 1) / kBlocks);
            const std::size_t at = stride * static_cast<std::size_t>(l - 1);
            times_vector_rows(products.data() + at, Ksaved, phis.data() + at, MAXA, NN, NWK, r0, r1);
        }
    });
    kySkylineKernels::ShareRanges(NROOT, 2.0 * NN * NROOT, [&](int from, int to) {
        std::vector<T> w(stride);
        for (int l = from + 1; l <= to; ++l) {
            const std::size_t at = stride * static_cast<std::size_t>(l - 1);
            T* tt = products.data() + at;
            const T* q = phis.data() + at;
            T VNORM = T(0);
            for (int k = 1; k <= NN; ++k)
                VNORM += tt[k] * tt[k];
            VNORM = root(VNORM);
            times_vector(w.data(), M, q, MAXA, NN, NWM);
            T WNORM = T(0);
            for (int k = 1; k <= NN; ++k) {
                tt[k] -= EIGV[l] * w[k];
                WNORM += tt[k] * tt[k];
            }
            WNORM = root(WNORM);
            D[l] = WNORM / VNORM;
            if (errorNorms)
                errorNorms[l] = static_cast<double>(D[l]);
        }
    });

    // Modes whose error measure is above the tolerance are not what they seem; a batch run shows no
    // window, so they are named in the log as well.
    std::string open;
    for (int l = 1; l <= NROOT; ++l)
        if (!(static_cast<double>(D[l]) <= RTOL))
            open += (open.empty() ? "" : ", ") + std::to_string(l);
    if (!open.empty())
        warn(model, kyFormat("MODES WITH AN ERROR MEASURE ABOVE THE TOLERANCE %g: %s", RTOL, open.c_str()));

    if (IFSS == 0)
        return;

    // Vectors beyond the modes asked for converge in no order: counting them could put the shift past a true
    // eigenvalue that no vector holds yet, which is then no missing mode of the run.
    std::vector<int> NEIV(static_cast<std::size_t>(NC) + 1, 0);
    int NEI = 0;
    T SHIFT = T(0);
    sturm_check(EIGV, RTOLV, BUP, BLO, BUPC, NEIV.data(), NC, NEI, RTOL, SHIFT, NROOT >= 1 ? NROOT : NC);
    auto sturm_count = [&](const T& shift) {
        copy_shared(K + 1, Ksaved + 1, static_cast<std::size_t>(NWKterms));
        for (int j = 1; j <= NN; ++j)
            K[MAXA[j]] -= shift * M[j];
        factorize(model, K, MAXA, NN, 1);
        long count = 0;
        for (int j = 1; j <= NN; ++j)
            if (K[MAXA[j]] < T(0))
                ++count;
        return count;
    };
    long NSCH = sturm_count(SHIFT);
    long expected = NEI;
    // The 1 % margin can also pass an unconverged vector, or a true eigenvalue just above the highest mode
    // asked for: counted again just above that mode, only a mode at or below it is missing.
    if (NSCH != NEI && NROOT >= 1) {
        const T tight = EIGV[NROOT] * (T(1) + num<T>(1e-6));
        try {
            const long count = sturm_count(tight);
            long below = 0;
            for (int i = 1; i <= NC; ++i)
                if (EIGV[i] < tight)
                    ++below;
            NSCH = count;
            expected = below;
        } catch (const kyException& e) {
            // So close to an eigenvalue the factors may grow past the multiplier test: the wide count stands.
            if (e.message == "SOLUTION ABORTED!")
                throw;
        }
    }
    if (NSCH == expected)
        list(model, kyFormat("WE FOUND THE LOWEST %ld EIGENVALUES", NSCH), "OK");
    else
        warn(model, kyFormat("THERE ARE %ld EIGENVALUES MISSING", NSCH - expected));
}

} // namespace

void CopyShared(double* to, const double* from, std::size_t count)
{
    copy_shared(to, from, count);
}
void CopyShared(double128* to, const double128* from, std::size_t count)
{
    copy_shared(to, from, count);
}

kyMatrixT<double128> alloc_matrix128(int rows, int cols)
{
    try {
        return kyMatrixT<double128>(rows, cols, 1);
    } catch (const std::bad_alloc&) {
        return kyMatrixT<double128>();
    }
}

void DECOMP(kyRunControl* model, double* A, const int* MAXA, int NN, int ISH)
{
    kySkylineKernels::Decomp(model, A, MAXA, NN, ISH);
}
void DECOMP(kyRunControl* model, double128* A, const int* MAXA, int NN, int ISH)
{
    kySkylineKernels::Decomp(model, A, MAXA, NN, ISH);
}

void ReduceBackSubstitute(const double* A, double* V, const int* MAXA, int NN)
{
    kySkylineReference::ReduceBack(A, V, MAXA, NN);
}
void ReduceBackSubstitute(const double128* A, double128* V, const int* MAXA, int NN)
{
    kySkylineReference::ReduceBack(A, V, MAXA, NN);
}

void MatrixTimesVector(double* TT, const double* B, const double* RR, const int* MAXA, int NN, int NWM)
{
    times_vector(TT, B, RR, MAXA, NN, NWM);
}
void MatrixTimesVector(double128* TT, const double128* B, const double128* RR, const int* MAXA, int NN, int NWM)
{
    times_vector(TT, B, RR, MAXA, NN, NWM);
}

void JACOBI(double* A, double* B, double** X, double* EIGV, double* D, int N, int, double RTOL, int NSMAX)
{
    jacobi(A, B, X, EIGV, D, N, RTOL, NSMAX);
}
void JACOBI(double128* A, double128* B, double128** X, double128* EIGV, double128* D, int N, int, double RTOL,
            int NSMAX)
{
    jacobi(A, B, X, EIGV, D, N, RTOL, NSMAX);
}

void SturmSequenceCheck(const double* EIGV, const double* RTOLV, double* BUP, double* BLO, double* BUPC, int* NEIV,
                        int NC, int& NEI, double RTOL, double& SHIFT)
{
    sturm_check(EIGV, RTOLV, BUP, BLO, BUPC, NEIV, NC, NEI, RTOL, SHIFT, NC);
}
void SturmSequenceCheck(const double128* EIGV, const double128* RTOLV, double128* BUP, double128* BLO, double128* BUPC,
                        int* NEIV, int NC, int& NEI, double RTOL, double128& SHIFT)
{
    sturm_check(EIGV, RTOLV, BUP, BLO, BUPC, NEIV, NC, NEI, RTOL, SHIFT, NC);
}

void SubspaceIteration(kyRunControl* model, const double* Ksaved, double* K, const double* M, const int* MAXA,
                       double** R, double* EIGV, double* TT, double* W, double* AR, double* BR, double** VEC, double* D,
                       double* RTOLV, double* BUP, double* BLO, double* BUPC, double*, int NN, int, int NWK, int NWM,
                       int NROOT, double RTOL, int NC, int NNC, int NITEM, int& IFSS, double* errorNorms)
{
    subspace(model, Ksaved, K, M, MAXA, R, EIGV, TT, W, AR, BR, VEC, D, RTOLV, BUP, BLO, BUPC, NN, NWK, NWM, NROOT,
             RTOL, NC, NNC, NITEM, IFSS, errorNorms);
}
void SubspaceIteration(kyRunControl* model, const double128* Ksaved, double128* K, const double128* M, const int* MAXA,
                       double128** R, double128* EIGV, double128* TT, double128* W, double128* AR, double128* BR,
                       double128** VEC, double128* D, double128* RTOLV, double128* BUP, double128* BLO, double128* BUPC,
                       double128*, int NN, int, int NWK, int NWM, int NROOT, double RTOL, int NC, int NNC, int NITEM,
                       int& IFSS, double* errorNorms)
{
    subspace(model, Ksaved, K, M, MAXA, R, EIGV, TT, W, AR, BR, VEC, D, RTOLV, BUP, BLO, BUPC, NN, NWK, NWM, NROOT,
             RTOL, NC, NNC, NITEM, IFSS, errorNorms);
}
