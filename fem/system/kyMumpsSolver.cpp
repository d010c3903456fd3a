// The out-of-core sparse solver on sequential MUMPS: L D L^T of the positive definite matrix, the factor written
// to files in a private folder and read back by every solution, the working memory bounded by the user's limit.
// The library is loaded on first use, as CHOLMOD is, so that its BLAS reads the program's settings.
#include <dlfcn.h>
#include <dmumps_c.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "fem/system/kyBlasMeter.h"
#include "fem/system/kySolverThreads.h"
#include "fem/system/kySparseSolver.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

namespace fs = std::filesystem;

using dmumps_t = void (*)(DMUMPS_STRUC_C*);

// MUMPS's own codes, and the user's communicator of its sequential build.
constexpr int kJobInit = -1, kJobEnd = -2, kJobAnalyse = 1, kJobFactorise = 2, kJobSolve = 3;
constexpr int kUseCommWorld = -987654;

// A pivot this many digits below its diagonal is a mechanism, as in the in-core path.
constexpr double kNullPivotRatio = 1.0e-13;

constexpr const char* kFolderPrefix = "ooc-";

struct kyMumpsLibrary {
    std::string error;
    dmumps_t dmumps = nullptr;
};

const kyMumpsLibrary& library()
{
    static kyMumpsLibrary lib;
    static std::once_flag once;
    std::call_once(once, [] {
        setenv("OMP_WAIT_POLICY", "PASSIVE", 0);
        setenv("OPENBLAS_THREAD_TIMEOUT", "4", 0);
        // The sequential build's MPI stand-in and orderings come before the library that needs them.
        for (const char* name :
             {OSTREL_MPISEQ_SONAME, OSTREL_PORD_SONAME, OSTREL_MUMPS_COMMON_SONAME, OSTREL_DMUMPS_SONAME}) {
            void* handle = dlopen(name, RTLD_NOW | RTLD_GLOBAL);
            if (!handle) {
                const char* why = dlerror();
                lib.error = kyFormat("The out-of-core solver library %s cannot be loaded: %s", name,
                                     why ? why : "unknown reason");
                return;
            }
            if (std::strcmp(name, OSTREL_DMUMPS_SONAME) == 0)
                lib.dmumps = reinterpret_cast<dmumps_t>(dlsym(handle, "dmumps_c"));
        }
        if (!lib.dmumps)
            lib.error = kyFormat("The out-of-core solver library %s lacks dmumps_c", OSTREL_DMUMPS_SONAME);
    });
    return lib;
}

// MUMPS's failure codes in the codes of SparseErrorText; those without a near text keep their own number.
int code_of(int info)
{
    switch (info) {
    case -2:
    case -16:
        return -1;
    case -5:
    case -7:
        return -2;
    case -50:
        return -3;
    case -6:
    case -10:
    case -40:
        return -4;
    case -1:
    case -3:
    case -4:
        return -5;
    case -51:
    case -52:
        return -8;
    case -8:
    case -9:
    case -11:
    case -12:
    case -13:
    case -14:
    case -15:
    case -19:
        return -9;
    case -44:
    case -90:
        return -11;
    default:
        return info < 0 ? info : 0;
    }
}

bool process_alive(long pid)
{
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The folders are named ooc-<host>-<pid>-XXXXXX: a cache folder in a home shared by several machines holds
// other machines' runs, whose process ids mean nothing here.
std::string host_name()
{
    char buffer[HOST_NAME_MAX + 1] = {};
    std::string name = gethostname(buffer, sizeof buffer - 1) == 0 ? buffer : "";
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            c = '-';
    return name.empty() ? "unknown" : name;
}

// Folders left by runs on this machine that were killed before they could remove theirs.
void remove_orphans(const fs::path& cache)
{
    const std::string prefix = std::string(kFolderPrefix) + host_name() + "-";
    std::error_code ec;
    for (fs::directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        // Exactly <pid>-XXXXXX after the prefix, so that a host named like this one plus "-2" is not read as ours.
        const char* digits = name.c_str() + prefix.size();
        char* rest = nullptr;
        const long pid = std::strtol(digits, &rest, 10);
        const bool ours =
            rest != digits && std::isdigit(static_cast<unsigned char>(*digits)) && *rest == '-' &&
            std::strlen(rest + 1) == 6 &&
            std::all_of(rest + 1, rest + 7, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
        if (ours && !process_alive(pid)) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

// A folder of this run's own, readable by the user alone.
fs::path make_private_folder(const fs::path& cache)
{
    std::error_code ec;
    fs::create_directories(cache, ec);
    if (ec || !fs::is_directory(cache, ec))
        throw kyException(SparseErrorText(-10));
    remove_orphans(cache);
    std::string pattern =
        (cache / kyFormat("%s%s-%ld-XXXXXX", kFolderPrefix, host_name().c_str(), static_cast<long>(getpid()))).string();
    // MUMPS keeps the folder's name in a field of 256 characters, its files' names longer still.
    if (pattern.size() > 200 || !mkdtemp(pattern.data()))
        throw kyException(SparseErrorText(-10));
    return pattern;
}

class kyMumpsSolver final : public kySparseSolver {
public:
    kyMumpsSolver(const fs::path& cache, int maxCoreMB) : m_Folder(make_private_folder(cache)), m_nMaxCore(maxCoreMB) {}
    ~kyMumpsSolver() override
    {
        release();
        std::error_code ec;
        fs::remove_all(m_Folder, ec);
    }
    kyMumpsSolver(const kyMumpsSolver&) = delete;
    kyMumpsSolver& operator=(const kyMumpsSolver&) = delete;

    bool analyse(const kyLowerCsc& matrix) override
    {
        release();
        m_nFailed = -1;
        if (matrix.n <= 0 || matrix.n > INT32_MAX) {
            m_nCode = -1;
            return false;
        }
        m_Rows.resize(matrix.values.size());
        m_Columns.resize(matrix.values.size());
        for (std::int64_t j = 0; j < matrix.n; ++j)
            for (std::int64_t p = matrix.columnPointers[j]; p < matrix.columnPointers[j + 1]; ++p) {
                m_Rows[static_cast<std::size_t>(p)] = static_cast<MUMPS_INT>(matrix.rowIndices[p] + 1);
                m_Columns[static_cast<std::size_t>(p)] = static_cast<MUMPS_INT>(j + 1);
            }
        m_Id = DMUMPS_STRUC_C{};
        m_Id.sym = 1; // positive definite
        m_Id.par = 1;
        m_Id.comm_fortran = kUseCommWorld;
        m_Id.job = kJobInit;
        library().dmumps(&m_Id);
        m_bStarted = true;
        if (m_Id.infog[0] < 0) {
            m_nCode = code_of(m_Id.infog[0]);
            return false;
        }
        // Failures are reported by the caller, never printed.
        m_Id.icntl[0] = m_Id.icntl[1] = m_Id.icntl[2] = -1;
        m_Id.icntl[3] = 0;
        m_Id.icntl[6] = 2;  // approximate minimum fill: as small a factor as METIS gives a plate, and the same
                            // ordering in every run (SCOTCH's changes from run to run)
        m_Id.icntl[7] = -1; // the scaling given below: every diagonal to 1
        m_Id.icntl[21] = 1; // factor on disk
        m_Id.icntl[23] = 1; // null pivots are reported
        std::strncpy(m_Id.ooc_tmpdir, m_Folder.c_str(), sizeof m_Id.ooc_tmpdir - 1);
        std::strncpy(m_Id.ooc_prefix, "factor", sizeof m_Id.ooc_prefix - 1);
        m_Id.n = static_cast<MUMPS_INT>(matrix.n);
        m_Id.nnz = static_cast<MUMPS_INT8>(matrix.values.size());
        m_Id.irn = m_Rows.data();
        m_Id.jcn = m_Columns.data();
        m_Id.job = kJobAnalyse;
        library().dmumps(&m_Id);
        if (m_Id.infog[0] < 0) {
            m_nCode = code_of(m_Id.infog[0]);
            return false;
        }
        m_dFlops = m_Id.rinfog[0];
        m_nEstimateMB = m_Id.infog[25];
        m_dTerms = static_cast<double>(m_Id.infog[19] >= 0 ? m_Id.infog[19] : -1.0e6 * m_Id.infog[19]);
        m_nCode = 0;
        return true;
    }

    bool factorise(const kyLowerCsc& matrix, kySparseProgress* progress) override
    {
        m_nFailed = -1;
        if (!m_bStarted || m_Id.job == kJobEnd) {
            m_nCode = -5;
            return false;
        }
        // Scaled to a unit diagonal, each pivot is its equation's pivot over its diagonal: a null pivot is one
        // that lost the digits a mechanism loses.
        const std::size_t n = static_cast<std::size_t>(matrix.n);
        m_Scale.assign(n, 1.0);
        for (std::size_t j = 0; j < n; ++j) {
            const double d = matrix.values[static_cast<std::size_t>(matrix.columnPointers[j])];
            if (!(d > 0.0) || !std::isfinite(d)) {
                m_nFailed = static_cast<std::int64_t>(j);
                m_nCode = -4;
                return false;
            }
            m_Scale[j] = 1.0 / std::sqrt(d);
        }
        double norm = 0.0;
        {
            std::vector<double> rowSums(n, 0.0);
            for (std::size_t j = 0; j < n; ++j)
                for (std::int64_t p = matrix.columnPointers[j]; p < matrix.columnPointers[j + 1]; ++p) {
                    const std::size_t i = static_cast<std::size_t>(matrix.rowIndices[static_cast<std::size_t>(p)]);
                    const double a = std::fabs(matrix.values[static_cast<std::size_t>(p)]) * m_Scale[i] * m_Scale[j];
                    rowSums[i] += a;
                    if (i != j)
                        rowSums[j] += a;
                }
            for (double s : rowSums)
                norm = std::max(norm, s);
        }
        m_Id.cntl[2] = kNullPivotRatio / std::max(norm, 1.0);
        m_Id.colsca = m_Id.rowsca = m_Scale.data();
        m_Id.colsca_from_mumps = m_Id.rowsca_from_mumps = 0;
        m_Id.a = const_cast<double*>(matrix.values.data());

        kyBlasMeter meter;
        meter.expected = m_dFlops;
        if (progress) {
            meter.percent = &progress->percent;
            meter.stop = &progress->stop;
        }
        // As CHOLMOD's: the BLAS on one thread, its large calls shared by blocks among the solver's threads. The
        // BLAS's own threads on the many small calls of a factorisation ran it ten times slower on a busy machine.
        meter.threads = std::max(SolverThreads(), 1);
        const auto set_threads = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads"));
        if (set_threads)
            set_threads(1);
        ThreadBlasMeter() = &meter;
        // MUMPS takes all the memory it is allowed at once: twice its own estimate at first, the whole bound
        // only when that was not enough.
        const int first = std::min(m_nMaxCore, 2 * std::max(m_nEstimateMB, 0) + 16);
        for (const int limit : {first, m_nMaxCore}) {
            m_Id.icntl[22] = limit;
            meter.operations = 0.0;
            m_Id.job = kJobFactorise;
            library().dmumps(&m_Id);
            if (limit == m_nMaxCore || code_of(m_Id.infog[0]) != -9)
                break;
        }
        ThreadBlasMeter() = nullptr;
        if (set_threads)
            set_threads(meter.threads);
        if (progress && progress->stop.load()) {
            m_nCode = -5;
            return false;
        }
        if (m_Id.infog[0] < 0) {
            m_nCode = code_of(m_Id.infog[0]);
            // A pivot that is not positive: INFO(2) pivots were eliminated before it, SYM_PERM holds each
            // equation's place in the pivot order.
            if (m_nCode == -4 && m_Id.sym_perm)
                for (std::size_t i = 0; i < n; ++i)
                    if (m_Id.sym_perm[i] == m_Id.info[1] + 1)
                        m_nFailed = static_cast<std::int64_t>(i);
            return false;
        }
        // Null pivots, and for a matrix that is not positive definite the count of negative ones.
        if (m_Id.infog[27] > 0 || m_Id.infog[11] > 0) {
            m_nFailed = m_Id.infog[27] > 0 && m_Id.pivnul_list ? m_Id.pivnul_list[0] - 1 : -1;
            m_nCode = -4;
            return false;
        }
        m_dPeak = 1.0e6 * std::max(m_Id.infog[20], 1); // its figures are in whole megabytes
        if (m_Id.infog[28] != 0)
            m_dTerms = static_cast<double>(m_Id.infog[28] > 0 ? m_Id.infog[28] : -1.0e6 * m_Id.infog[28]);
        m_dFlops = m_Id.rinfog[2] > 0.0 ? m_Id.rinfog[2] : m_dFlops;
        m_nCode = 0;
        return true;
    }

    bool solve(double* rhs, int nrhs) override
    {
        if (!m_bStarted || m_Id.job == kJobEnd) {
            m_nCode = -5;
            return false;
        }
        m_Id.icntl[19] = 0; // dense right-hand sides
        m_Id.icntl[20] = 0; // the solution replaces them
        m_Id.rhs = rhs;
        m_Id.nrhs = nrhs;
        m_Id.lrhs = m_Id.n;
        m_Id.job = kJobSolve;
        library().dmumps(&m_Id);
        m_Id.rhs = nullptr;
        if (m_Id.infog[0] < 0) {
            m_nCode = code_of(m_Id.infog[0]);
            return false;
        }
        m_nCode = 0;
        return true;
    }

    // Ends the instance, which deletes its files.
    void release() override
    {
        if (!m_bStarted)
            return;
        m_Id.job = kJobEnd;
        m_Id.a = nullptr;
        m_Id.colsca = m_Id.rowsca = nullptr;
        library().dmumps(&m_Id);
        m_bStarted = false;
    }

    int error_code() const override { return m_nCode; }
    std::int64_t failed_equation() const override { return m_nFailed; }
    // The pivots stay on disk; null ones are found by the factorisation itself.
    void pivots(std::vector<double>& out) const override { out.clear(); }
    double factor_terms() const override { return m_dTerms; }
    double factor_flops() const override { return m_dFlops; }
    double peak_bytes() const override { return m_dPeak; }
    bool out_of_core() const override { return true; }

private:
    fs::path m_Folder;
    int m_nMaxCore;
    int m_nEstimateMB = 0; // of the working memory out of core, after the analysis
    DMUMPS_STRUC_C m_Id{};
    bool m_bStarted = false;
    std::vector<MUMPS_INT> m_Rows, m_Columns;
    std::vector<double> m_Scale;
    int m_nCode = 0;
    std::int64_t m_nFailed = -1;
    double m_dTerms = 0.0, m_dFlops = 0.0, m_dPeak = 0.0;
};

} // namespace

std::unique_ptr<kySparseSolver> MakeOutOfCoreSolver(const std::filesystem::path& cacheFolder, int maxCoreMB)
{
    const kyMumpsLibrary& lib = library();
    if (!lib.dmumps)
        throw kyException(lib.error);
    return std::make_unique<kyMumpsSolver>(cacheFolder, maxCoreMB);
}
