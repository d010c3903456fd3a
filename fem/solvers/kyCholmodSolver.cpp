// The sparse solver on CHOLMOD: supernodal L L^T with METIS ordering through the 64-bit-index interface. The
// matrix and right-hand sides are lent to CHOLMOD as views, not copied.
#include <cholmod.h>

#include <algorithm>
#include <cstring>

#include "kvsText.h"
#include "kySparseSolver.h"

namespace {

// CHOLMOD's status in the codes of SparseErrorText, at the step it came from.
int code_of(int status, bool numeric)
{
    // CHOLMOD's errors are negative and its warnings positive. Not positive definite is a warning
    // there but a failure here, so it has its own case before the default. An unlisted error of -6
    // becomes -106, clear of the codes that have a text.
    switch (status) {
    case CHOLMOD_OK:
        return 0;
    case CHOLMOD_NOT_POSDEF:
        return -4;
    case CHOLMOD_OUT_OF_MEMORY:
        return -2;
    case CHOLMOD_TOO_LARGE:
        return -8;
    case CHOLMOD_INVALID:
        return numeric ? -4 : -1;
    case CHOLMOD_NOT_INSTALLED:
    case CHOLMOD_GPU_PROBLEM:
        return -5;
    default:
        return status < 0 ? -100 + status : 0; // a warning above 0 is no failure
    }
}

// Owns one factor and the CHOLMOD workspace it was made with. The order is analyse, factorise,
// solve; factorise and solve may be repeated on one analysis as long as the pattern stays the
// same.
class kyCholmodSolver final : public kySparseSolver {
public:
    kyCholmodSolver()
    {
        // Must come first: it fills the workspace with defaults, which the settings below then
        // override.
        cholmod_l_start(&m_Common);
        m_Common.print = 0; // failures are reported by the caller, never printed
        m_Common.error_handler = nullptr;
        m_Common.supernodal = CHOLMOD_SUPERNODAL;
        // Restricts the analysis to the one ordering in method[0]; otherwise CHOLMOD may try
        // several and keep the best.
        m_Common.nmethods = 1;
        m_Common.method[0].ordering = CHOLMOD_METIS;
        m_Common.postorder = 1;
        m_Common.final_ll = 1;
    }
    ~kyCholmodSolver() override
    {
        // The factor goes before the workspace, because freeing it needs m_Common.
        release();
        cholmod_l_finish(&m_Common);
    }
    // A copy would share the factor pointer, and both objects would free it.
    kyCholmodSolver(const kyCholmodSolver&) = delete;
    kyCholmodSolver& operator=(const kyCholmodSolver&) = delete;

    bool analyse(const kyLowerCsc& matrix) override
    {
        release();
        m_nFailed = -1;
        cholmod_sparse A = view(matrix);
        m_pFactor = cholmod_l_analyze(&A, &m_Common);
        // Without a factor the result must be a failure even if the status is OK or a warning. The
        // min turns such a status into -1, CHOLMOD_NOT_INSTALLED, which maps to -5.
        m_nCode = m_pFactor ? code_of(m_Common.status, false) : code_of(std::min(m_Common.status, -1), false);
        if (m_nCode != 0) {
            release();
            return false;
        }
        m_dTerms = m_Common.lnz;
        m_dFlops = m_Common.fl;
        return true;
    }

    bool factorise(const kyLowerCsc& matrix) override
    {
        m_nFailed = -1;
        if (!m_pFactor) {
            m_nCode = -5;
            return false;
        }
        cholmod_sparse A = view(matrix);
        const int ok = cholmod_l_factorize(&A, m_pFactor, &m_Common);
        // A non-positive pivot is only a warning, so the call itself can still report success. The
        // factor's minor is the column where the factorisation stopped, and equals n when it went
        // through.
        if (m_Common.status == CHOLMOD_NOT_POSDEF || (ok && m_pFactor->minor < static_cast<std::size_t>(matrix.n))) {
            const auto* perm = static_cast<const SuiteSparse_long*>(m_pFactor->Perm);
            const std::size_t k = m_pFactor->minor;
            // minor counts in the fill-reducing order; perm leads back to the caller's 0-based
            // equation. If minor is 5 and perm[5] is 42, equation 42 is reported.
            m_nFailed = perm && k < static_cast<std::size_t>(matrix.n) ? perm[k] : -1;
            m_nCode = -4;
            return false;
        }
        m_nCode = ok ? code_of(m_Common.status, true) : code_of(std::min(m_Common.status, -1), true);
        return m_nCode == 0;
    }

    bool solve(double* rhs, int nrhs) override
    {
        // The analysis alone leaves a factor without numbers, so callers must have factorised
        // successfully before this point. A factor that is not supernodal is refused with -5.
        if (!m_pFactor || !m_pFactor->is_super) {
            m_nCode = -5;
            return false;
        }
        cholmod_dense B{};
        B.nrow = m_pFactor->n;
        B.ncol = static_cast<std::size_t>(nrhs);
        B.nzmax = B.nrow * B.ncol;
        // The leading dimension equals n, so right-hand side k starts at rhs + k * n with no gap.
        // For n = 1000 and nrhs = 3 the view covers 3000 terms.
        B.d = B.nrow;
        B.x = rhs;
        B.xtype = CHOLMOD_REAL;
        B.dtype = CHOLMOD_DOUBLE;
        cholmod_dense* X = cholmod_l_solve(CHOLMOD_A, m_pFactor, &B, &m_Common);
        if (!X) {
            m_nCode = code_of(std::min(m_Common.status, -1), true);
            return false;
        }
        // CHOLMOD returns the solution in a new block, so a solve needs room for a second set of
        // right-hand sides. It is copied over rhs and freed at once.
        std::memcpy(rhs, X->x, sizeof(double) * B.nzmax);
        cholmod_l_free_dense(&X, &m_Common);
        m_nCode = 0;
        return true;
    }

    void release() override
    {
        // CHOLMOD sets the pointer to null as it frees, so a repeated release does nothing and
        // factorise then fails with -5.
        if (m_pFactor)
            cholmod_l_free_factor(&m_pFactor, &m_Common);
    }

    int error_code() const override { return m_nCode; }
    std::int64_t failed_equation() const override { return m_nFailed; }

    // Gives the pivots of L D L^T in the caller's equation order: L L^T holds their square roots
    // on the diagonal, so a stored 3 gives 9. The list is empty without a factor and all zero when
    // the factor has no supernodal values.
    void pivots(std::vector<double>& out) const override
    {
        out.assign(m_pFactor ? m_pFactor->n : 0, 0.0);
        if (!m_pFactor || !m_pFactor->is_super || !m_pFactor->x)
            return;
        const auto* super = static_cast<const SuiteSparse_long*>(m_pFactor->super);
        const auto* pi = static_cast<const SuiteSparse_long*>(m_pFactor->pi);
        const auto* px = static_cast<const SuiteSparse_long*>(m_pFactor->px);
        const auto* perm = static_cast<const SuiteSparse_long*>(m_pFactor->Perm);
        const auto* x = static_cast<const double*>(m_pFactor->x);
        // Column j of supernode s keeps its diagonal at px[s] + (j - k1) * (rows of s + 1).
        for (std::size_t s = 0; s < m_pFactor->nsuper; ++s) {
            const SuiteSparse_long k1 = super[s], k2 = super[s + 1];
            const SuiteSparse_long rows = pi[s + 1] - pi[s];
            for (SuiteSparse_long j = k1; j < k2; ++j) {
                // A supernode is a dense block stored by columns, so the step along its diagonal
                // is rows + 1. With 5 rows, the third column's diagonal is 2 * 6 = 12 terms after
                // px[s].
                const double l = x[px[s] + (j - k1) * (rows + 1)];
                out[static_cast<std::size_t>(perm ? perm[j] : j)] = l * l;
            }
        }
    }

    double factor_terms() const override { return m_dTerms; }
    double factor_flops() const override { return m_dFlops; }
    double peak_bytes() const override { return static_cast<double>(m_Common.memory_usage); }

private:
    cholmod_common m_Common{};
    cholmod_factor* m_pFactor = nullptr;
    int m_nCode = 0;
    // 0-based, -1 when no equation is known to have failed.
    std::int64_t m_nFailed = -1;
    double m_dTerms = 0.0;
    double m_dFlops = 0.0;

    // The view borrows the arrays of matrix and must not outlive it. The const_casts only satisfy
    // CHOLMOD's types; analysis and factorisation read the matrix without writing to it.
    static cholmod_sparse view(const kyLowerCsc& matrix)
    {
        cholmod_sparse A{};
        A.nrow = A.ncol = static_cast<std::size_t>(matrix.n);
        A.nzmax = matrix.values.size();
        A.p = const_cast<std::int64_t*>(matrix.columnPointers.data());
        A.i = const_cast<std::int64_t*>(matrix.rowIndices.data());
        A.x = const_cast<double*>(matrix.values.data());
        A.stype = -1; // the lower triangle is stored
        A.itype = CHOLMOD_LONG;
        A.xtype = CHOLMOD_REAL;
        A.dtype = CHOLMOD_DOUBLE;
        A.sorted = 1;
        A.packed = 1;
        return A;
    }
};

// view hands over std::int64_t arrays as CHOLMOD indices without conversion, so the widths must
// agree.
static_assert(sizeof(SuiteSparse_long) == sizeof(std::int64_t), "CHOLMOD's long indices are 64 bits");

} // namespace

std::unique_ptr<kySparseSolver> MakeSparseSolver()
{
    return std::make_unique<kyCholmodSolver>();
}

std::string SparseErrorText(int code)
{
    switch (code) {
    case -1:
        return "Input inconsistency during sparse matrix symbolic factorization.";
    case -2:
        return "Out of memory during sparse matrix symbolic factorization.";
    case -3:
        return "Reordering problem during sparse matrix symbolic factorization.";
    case -4:
        return "Error was encountered during sparse matrix numerical factorization.\nThe structure may not be "
               "stable.\nTry to run skyline solver and check the log file for more details.";
    case -5:
        return "Unclassified (internal) error.";
    case -6:
        return "Matrix preordering failed.";
    case -7:
        return "Diagonal matrix problem.";
    case -8:
        return "32-bit integer overflow problem.";
    case -9:
        return "Not enough memory for Out-Of-Core (OOC).  Please adjust the setting from Settings->Preferences menu.";
    case -10:
        return "problems with opening OOC temporary files.";
    case -11:
        return "read/write problems with the OOC data file.";
    default:
        return kyFormat("ERROR [%d] during sparse matrix symbolic factorization", code);
    }
}
