// The sparse solver on CHOLMOD: supernodal L L^T with METIS ordering through the 64-bit-index interface. The
// matrix and right-hand sides are lent to CHOLMOD as views, not copied. The library is loaded on first use, so
// that the settings its BLAS and OpenMP read when they load are the program's.
#include <cholmod.h>
#include <dlfcn.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "fem/system/kyBlasMeter.h"
#include "fem/system/kyBlasSplit.h"
#include "fem/system/kyNestedDissection.h"
#include "fem/system/kySolverThreads.h"
#include "fem/system/kySparseSolver.h"
#include "fem/system/kyTreeFactor.h"
#include "tools/kvsParallel.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

using potrf_t = void (*)(const char* uplo, const int* n, double* a, const int* lda, int* info);
using kyBlasSplit::gemm_t;
using kyBlasSplit::syrk_t;
using kyBlasSplit::trsm_t;
using set_threads_t = void (*)(int);
using get_int_t = int (*)();

struct kyCholmodLibrary {
    void* handle = nullptr;
    std::string error;
    decltype(&cholmod_l_start) start = nullptr;
    decltype(&cholmod_l_finish) finish = nullptr;
    decltype(&cholmod_l_analyze) analyze = nullptr;
    decltype(&cholmod_l_analyze_p) analyze_p = nullptr;
    decltype(&cholmod_l_metis) metis = nullptr; // null when CHOLMOD was built without METIS
    decltype(&cholmod_l_amd) amd = nullptr;
    decltype(&cholmod_l_factorize) factorize = nullptr;
    decltype(&cholmod_l_solve) solve = nullptr;
    decltype(&cholmod_l_free_dense) free_dense = nullptr;
    decltype(&cholmod_l_free_factor) free_factor = nullptr;
    decltype(&cholmod_l_change_factor) change_factor = nullptr;
    decltype(&cholmod_l_allocate_factor) allocate_factor = nullptr;
    decltype(&cholmod_l_malloc) malloc = nullptr;
    // CHOLMOD's BLAS and LAPACK routines, which it reaches through this library's own (below).
    potrf_t potrf = nullptr;
    gemm_t gemm = nullptr;
    syrk_t syrk = nullptr;
    trsm_t trsm = nullptr;
    kyBlasSplit::gemv_t gemv = nullptr;
    kyTreeBlas::trsv_t trsv = nullptr;
    set_threads_t set_threads = nullptr; // null without OpenBLAS
    bool openmp_blas = false;            // the BLAS threads through OpenMP
    bool own_allocator = false;          // CHOLMOD allocates through solver_malloc and solver_calloc
    // OpenMP's nesting limit of the calling thread, null if CHOLMOD was built without OpenMP.
    set_threads_t set_levels = nullptr;
    get_int_t get_levels = nullptr;
};

// Large blocks CHOLMOD asks for, the factor above all, are first written by the solver's threads together:
// one thread taking the page faults of a gigabyte of factor as the factorisation first touched it spent half
// a second in the kernel.
constexpr std::size_t kPrefaultBytes = std::size_t{32} << 20;
thread_local int t_PrefaultThreads = 0;   // the solver's threads while it orders or factorises on this thread
thread_local bool t_FactorBlocks = false; // the blocks asked for now are the factor's, every term of them written

void* zeroed_together(void* p, std::size_t bytes)
{
    if (!p)
        return p;
    const int threads = t_PrefaultThreads;
    const int parts = 4 * threads;
    char* at = static_cast<char*>(p);
    kyBlasSplit::RunBlocks(threads, parts, [&](int i) {
        const std::size_t first = bytes / parts * i, last = i + 1 == parts ? bytes : bytes / parts * (i + 1);
        std::memset(at + first, 0, last - first);
    });
    return p;
}

void* solver_malloc(std::size_t bytes)
{
    if (bytes < kPrefaultBytes || t_PrefaultThreads < 1)
        return std::malloc(bytes);
    // On one thread too: the factor's scattered first writes, each taking its page's fault, cost twice what
    // one pass in order does.
    if (t_PrefaultThreads < 2 && !(t_FactorBlocks && SparseMethod().touchInOrder))
        return std::calloc(bytes, 1);
    return zeroed_together(std::malloc(bytes), bytes);
}

void* solver_calloc(std::size_t count, std::size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    if (count * size < kPrefaultBytes || t_PrefaultThreads < 2)
        return std::calloc(count, size);
    return zeroed_together(std::malloc(count * size), count * size);
}

// A large block goes back to the system by the solver's threads together, a range of its pages each, before it
// is freed: one thread unmapping the factor's gigabyte spent a tenth of a second in the kernel. The block's
// first page, where the C library keeps its size, stays for free() to read. Whatever stops the threads from
// sharing it (no memory for the call) leaves the pages to free() alone.
void release_pages(void* p, std::size_t bytes) noexcept
try {
    const int threads = p ? SolverThreads() : 0;
    if (threads < 2 || bytes < kPrefaultBytes)
        return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(p) + page) / page * page;
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(p) + bytes) / page * page;
    const std::uintptr_t pages = last > first ? (last - first) / page : 0;
    const int parts = 2 * threads;
    kyBlasSplit::RunBlocks(threads, parts, [&](int i) {
        const std::uintptr_t from = first + pages * static_cast<std::uintptr_t>(i) / parts * page;
        const std::uintptr_t to = first + pages * static_cast<std::uintptr_t>(i + 1) / parts * page;
        if (to > from)
            madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    });
} catch (...) {
}

void solver_free(void* p)
{
    if (p && SolverThreads() > 1)
        release_pages(p, malloc_usable_size(p));
    std::free(p);
}

// Sets the threads that first write CHOLMOD's large blocks on this thread while it lives.
class kyPrefaultThreads {
public:
    explicit kyPrefaultThreads(int threads, bool factor = false)
    {
        t_PrefaultThreads = threads;
        t_FactorBlocks = factor;
    }
    ~kyPrefaultThreads()
    {
        t_PrefaultThreads = 0;
        t_FactorBlocks = false;
    }
    kyPrefaultThreads(const kyPrefaultThreads&) = delete;
    kyPrefaultThreads& operator=(const kyPrefaultThreads&) = delete;
};

// OpenBLAS's gemv and trsv take a work area from a pool shared by every thread, under one lock, at each call
// (gemv above about 250 terms of x and y): the solutions' thousands of small calls on 8 threads spent a quarter of
// their time queued on it. The routines behind them are reached directly, each thread with a work area of its
// own: the products the library's core chose and the lower-triangle drivers, the same steps on the same terms.
// They are taken only when they give the bits of the library's own calls on shapes that meet every branch.
namespace kyDirectBlas {

using gemv_kernel_t = int (*)(long m, long n, long unused, double alpha, const double* a, long lda, const double* x,
                              long incx, double* y, long incy, double* work);
using trsv_driver_t = int (*)(long n, const double* a, long lda, double* b, long incb, double* work);

gemv_kernel_t s_GemvN = nullptr, s_GemvT = nullptr;
trsv_driver_t s_TrsvN = nullptr, s_TrsvT = nullptr;
kyBlasSplit::gemv_t s_Gemv = nullptr;
kyTreeBlas::trsv_t s_Trsv = nullptr;

// Far more than the kernels use (two of their row blocks).
constexpr std::size_t kWorkBytes = std::size_t{1} << 20;

double* work()
{
    struct Area {
        void* p = std::aligned_alloc(4096, kWorkBytes);
        ~Area() { std::free(p); }
    };
    thread_local const Area area;
    if (!area.p)
        throw std::bad_alloc();
    return static_cast<double*>(area.p);
}

bool transposed(const char* t)
{
    return *t == 'T' || *t == 't' || *t == 'C' || *t == 'c';
}

void gemv(const char* t, const int* m, const int* n, const double* alpha, const double* a, const int* lda,
          const double* x, const int* incx, const double* beta, double* y, const int* incy)
{
    // The library's call scales y first unless beta is one, and does nothing more when alpha is zero.
    if (*beta != 1.0 || *alpha == 0.0 || *m <= 0 || *n <= 0 || *lda < std::max(1, *m) || *incx != 1 || *incy != 1) {
        s_Gemv(t, m, n, alpha, a, lda, x, incx, beta, y, incy);
        return;
    }
    (transposed(t) ? s_GemvT : s_GemvN)(*m, *n, 0, *alpha, a, *lda, x, 1, y, 1, work());
}

void trsv(const char* uplo, const char* t, const char* diag, const int* n, const double* a, const int* lda, double* x,
          const int* incx)
{
    if ((*uplo != 'L' && *uplo != 'l') || (*diag != 'N' && *diag != 'n') || *n <= 0 || *lda < *n || *incx != 1) {
        s_Trsv(uplo, t, diag, n, a, lda, x, incx);
        return;
    }
    (transposed(t) ? s_TrsvT : s_TrsvN)(*n, a, *lda, x, 1, work());
}

// Every branch of the kernels: row and column counts on and off their multiples of 4, a row block and more.
bool same_bits()
{
    std::uint64_t seed = 0x9e3779b97f4a7c15ull;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(static_cast<std::int64_t>(seed >> 11) - (std::int64_t{1} << 52)) / 3.0e15;
    };
    const int rows[] = {1, 2, 3, 4, 7, 9, 31, 300, 4101};
    const int columns[] = {1, 2, 3, 5, 8, 13, 70};
    const double minusOne = -1.0, plusOne = 1.0;
    const int one = 1;
    for (const int m : rows)
        for (const int n : columns)
            for (const char* t : {"N", "T"}) {
                const int lda = m + 3;
                std::vector<double> a(static_cast<std::size_t>(lda) * static_cast<std::size_t>(n));
                for (double& v : a)
                    v = next();
                const int nx = transposed(t) ? m : n, ny = transposed(t) ? n : m;
                std::vector<double> x(static_cast<std::size_t>(nx)), y(static_cast<std::size_t>(ny));
                for (double& v : x)
                    v = next();
                for (double& v : y)
                    v = next();
                std::vector<double> mine = y;
                s_Gemv(t, &m, &n, &minusOne, a.data(), &lda, x.data(), &one, &plusOne, y.data(), &one);
                gemv(t, &m, &n, &minusOne, a.data(), &lda, x.data(), &one, &plusOne, mine.data(), &one);
                if (std::memcmp(y.data(), mine.data(), y.size() * sizeof(double)) != 0)
                    return false;
            }
    // Orders on and off the drivers' blocks of 64 columns.
    for (const int m : {1, 2, 3, 5, 8, 13, 63, 64, 65, 200})
        for (const char* t : {"N", "T"}) {
            const int lda = m + 3;
            std::vector<double> a(static_cast<std::size_t>(lda) * static_cast<std::size_t>(m));
            for (double& v : a)
                v = next();
            // Well conditioned: a large diagonal.
            for (int k = 0; k < m; ++k)
                a[static_cast<std::size_t>(k) * static_cast<std::size_t>(lda) + static_cast<std::size_t>(k)] =
                    8.0 + next();
            std::vector<double> b(static_cast<std::size_t>(m));
            for (double& v : b)
                v = next();
            std::vector<double> solved = b;
            s_Trsv("L", t, "N", &m, a.data(), &lda, b.data(), &one);
            trsv("L", t, "N", &m, a.data(), &lda, solved.data(), &one);
            if (std::memcmp(b.data(), solved.data(), b.size() * sizeof(double)) != 0)
                return false;
        }
    return true;
}

// The direct routines of the library behind `handle`, or its own calls when it does not show them.
void find(void* handle, kyBlasSplit::gemv_t libraryGemv, kyTreeBlas::trsv_t libraryTrsv)
{
    s_Gemv = libraryGemv;
    s_Trsv = libraryTrsv;
    using corename_t = const char* (*)();
    const auto corename = reinterpret_cast<corename_t>(dlsym(handle, "openblas_get_corename"));
    const char* core = corename ? corename() : nullptr;
    if (!core || !*core)
        return;
    std::string suffix = core;
    for (char& c : suffix)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    s_GemvN = reinterpret_cast<gemv_kernel_t>(dlsym(handle, ("dgemv_n_" + suffix).c_str()));
    s_GemvT = reinterpret_cast<gemv_kernel_t>(dlsym(handle, ("dgemv_t_" + suffix).c_str()));
    s_TrsvN = reinterpret_cast<trsv_driver_t>(dlsym(handle, "dtrsv_NLN"));
    s_TrsvT = reinterpret_cast<trsv_driver_t>(dlsym(handle, "dtrsv_TLN"));
    // The solutions call the library on one thread of its own; so does the comparison.
    using get_t = int (*)();
    using set_t = void (*)(int);
    const auto get = reinterpret_cast<get_t>(dlsym(handle, "openblas_get_num_threads"));
    const auto set = reinterpret_cast<set_t>(dlsym(handle, "openblas_set_num_threads"));
    if (!s_GemvN || !s_GemvT || !s_TrsvN || !s_TrsvT || !get || !set) {
        s_GemvN = s_GemvT = nullptr;
        return;
    }
    const int threads = get();
    set(1);
    if (!same_bits())
        s_GemvN = s_GemvT = nullptr;
    set(threads);
}

bool found()
{
    return s_GemvN != nullptr;
}

} // namespace kyDirectBlas

const kyCholmodLibrary& library()
{
    static kyCholmodLibrary lib;
    static std::once_flag once;
    std::call_once(once, [] {
        // Threads that wait for work sleep instead of spinning. Spinning BLAS and OpenMP threads fight each
        // other and every other program for the cores as soon as fewer are free than the solver asked for, and
        // the factorisation then runs tens of times slower than on one thread. Values the user set stay.
        setenv("OMP_WAIT_POLICY", "PASSIVE", 0);
        setenv("OPENBLAS_THREAD_TIMEOUT", "4", 0);
        // The BLAS makes as many threads as the run asks for, not one for every processor of the machine.
        if (const int threads = SolverThreads(); threads > 0)
            setenv("OPENBLAS_NUM_THREADS", std::to_string(threads).c_str(), 0);
        lib.handle = dlopen(OSTREL_CHOLMOD_SONAME, RTLD_NOW | RTLD_GLOBAL);
        if (!lib.handle) {
            const char* why = dlerror();
            lib.error = kyFormat("The sparse solver library %s cannot be loaded: %s", OSTREL_CHOLMOD_SONAME,
                                 why ? why : "unknown reason");
            return;
        }
        bool found = true;
        auto symbol = [&found](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(lib.handle, name));
            found = found && f;
        };
        symbol(lib.start, "cholmod_l_start");
        symbol(lib.finish, "cholmod_l_finish");
        symbol(lib.analyze, "cholmod_l_analyze");
        symbol(lib.analyze_p, "cholmod_l_analyze_p");
        symbol(lib.amd, "cholmod_l_amd");
        lib.metis = reinterpret_cast<decltype(lib.metis)>(dlsym(lib.handle, "cholmod_l_metis"));
        symbol(lib.factorize, "cholmod_l_factorize");
        symbol(lib.solve, "cholmod_l_solve");
        symbol(lib.free_dense, "cholmod_l_free_dense");
        symbol(lib.free_factor, "cholmod_l_free_factor");
        symbol(lib.change_factor, "cholmod_l_change_factor");
        symbol(lib.allocate_factor, "cholmod_l_allocate_factor");
        symbol(lib.malloc, "cholmod_l_malloc");
        // Searched in CHOLMOD's own dependencies: the BLAS and LAPACK it was built on.
        symbol(lib.potrf, "dpotrf_");
        symbol(lib.gemm, "dgemm_");
        symbol(lib.syrk, "dsyrk_");
        symbol(lib.trsm, "dtrsm_");
        symbol(lib.gemv, "dgemv_");
        symbol(lib.trsv, "dtrsv_");
        lib.set_threads = reinterpret_cast<set_threads_t>(dlsym(lib.handle, "openblas_set_num_threads"));
        if (lib.gemv && lib.trsv)
            kyDirectBlas::find(lib.handle, lib.gemv, lib.trsv);
        FindDissectionLibrary(lib.handle);
        if (const auto parallel = reinterpret_cast<get_int_t>(dlsym(lib.handle, "openblas_get_parallel")))
            lib.openmp_blas = parallel() == 2;
        lib.set_levels = reinterpret_cast<set_threads_t>(dlsym(lib.handle, "omp_set_max_active_levels"));
        lib.get_levels = reinterpret_cast<get_int_t>(dlsym(lib.handle, "omp_get_max_active_levels"));
        if (!lib.set_levels || !lib.get_levels)
            lib.set_levels = nullptr;
        // SuiteSparse allocates through this table; its realloc stays the C library's, which ours allocate
        // from, and its free ends in the C library's.
        if (auto* config = static_cast<SuiteSparse_config_struct*>(dlsym(lib.handle, "SuiteSparse_config"))) {
            config->malloc_func = solver_malloc;
            config->calloc_func = solver_calloc;
            config->free_func = solver_free;
            lib.own_allocator = true;
        }
        if (!found) {
            lib.error =
                kyFormat("The sparse solver library %s lacks a routine the program needs", OSTREL_CHOLMOD_SONAME);
            lib.handle = nullptr;
        }
    });
    return lib;
}

// The factorisation running on this thread: the work done up to the end of each supernode, in order, and the
// BLAS threads it may use.
struct kyStepWatch {
    const std::vector<double>* work = nullptr;
    kySparseProgress* progress = nullptr;
    std::size_t done = 0;
    int threads = 1;
    int current = 0; // the BLAS's count now, 0 unknown
    int levels = 1;  // OpenMP's nesting limit outside the factorisation
};
thread_local kyStepWatch* t_Watch = nullptr;

// The factorisation's products and triangular solutions are shared among threads by blocks of their result
// (kyBlasSplit), each block on one BLAS thread. Only the diagonal blocks of the largest supernodes are
// factorised by the BLAS's own threads: below this many operations they ran several times slower threaded
// than on one thread.
constexpr double kThreadedFactorOperations = 1.0e9;

// CHOLMOD opens OpenMP regions of a fixed four threads between its BLAS calls, thousands of times per
// factorisation; waking their threads cost more than the regions did (on one solver thread the factorisation
// took 2.5 times as long), so the factorising thread runs them on itself. An OpenMP BLAS gets its threads
// back for the calls that use them.
class kyBlasCall {
public:
    explicit kyBlasCall(bool threaded)
    {
        kyStepWatch* watch = t_Watch;
        const kyCholmodLibrary& lib = library();
        if (!watch || !lib.set_threads)
            return;
        const int threads = threaded ? watch->threads : 1;
        if (threads != watch->current) {
            lib.set_threads(threads);
            watch->current = threads;
        }
        if (threads > 1 && lib.openmp_blas && lib.set_levels) {
            lib.set_levels(watch->levels);
            m_bNested = true;
        }
    }
    ~kyBlasCall()
    {
        if (m_bNested)
            library().set_levels(0);
    }
    kyBlasCall(const kyBlasCall&) = delete;
    kyBlasCall& operator=(const kyBlasCall&) = delete;

private:
    bool m_bNested = false;
};

thread_local int t_SolveThreads = 0; // the solver's threads while a solution runs on this thread

// Threads to share a BLAS call of the factorisation or solution running on this thread among; 0 outside
// them, or when the BLAS's own threads cannot be held to one per block.
int split_threads()
{
    if (!library().set_threads)
        return 0;
    const kyStepWatch* watch = t_Watch;
    if (const kyBlasMeter* meter = ThreadBlasMeter(); !watch && meter && meter->threads > 0)
        return meter->threads;
    return watch ? watch->threads : t_SolveThreads;
}

// Groups whose edges one thread gathers at the least.
constexpr std::size_t kGraphGroups = 4096;

// Rows of the factor's structure one thread writes at the least.
constexpr std::size_t kExpandRows = std::size_t{1} << 18;

// Supernodes whose pivots one thread reads at the least.
constexpr std::size_t kPivotSupernodes = 4096;

// CHOLMOD's status in the codes of SparseErrorText, at the step it came from.
int code_of(int status, bool numeric)
{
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

class kyCholmodSolver final : public kySparseSolver {
public:
    kyCholmodSolver() { start(m_Common); }
    ~kyCholmodSolver() override
    {
        release();
        library().finish(&m_Common);
    }
    kyCholmodSolver(const kyCholmodSolver&) = delete;
    kyCholmodSolver& operator=(const kyCholmodSolver&) = delete;

    bool analyse(const kyLowerCsc& matrix) override
    {
        release();
        m_nFailed = -1;
        m_sOrdering.clear();
        cholmod_sparse A = view(matrix);
        const kyPrefaultThreads prefault(std::max(SolverThreads(), 1));
        if (SparseMethod().groupOrdering)
            m_pFactor = order_by_groups(matrix);
        if (!m_pFactor) {
            m_Common.method[0].ordering = CHOLMOD_METIS;
            m_pFactor = library().analyze(&A, &m_Common);
            m_sOrdering = "METIS on the equations";
        }
        m_nCode = m_pFactor ? code_of(m_Common.status, false) : code_of(std::min(m_Common.status, -1), false);
        if (m_nCode != 0) {
            release();
            return false;
        }
        measure_work();
        return true;
    }

    int analyse_groups(const kyGroupGraph& graph) override
    {
        release();
        m_nFailed = -1;
        m_sOrdering.clear();
        if (!SparseMethod().groupOrdering || !valid_groups(graph.groupStarts))
            return -1;
        const kyPrefaultThreads prefault(std::max(SolverThreads(), 1));
        m_pFactor =
            order_groups(graph.columnPointers, graph.rowIndices.data(), graph.rowIndices.size(), graph.groupStarts);
        if (!m_pFactor)
            return -1;
        m_nCode = code_of(m_Common.status, false);
        if (m_nCode != 0) {
            release();
            return 0;
        }
        measure_work();
        return 1;
    }

    bool factorise(const kyLowerCsc& matrix, kySparseProgress* progress) override
    {
        m_nFailed = -1;
        m_pTreeSolve.reset();
        if (!m_pFactor) {
            m_nCode = -5;
            return false;
        }
        if (SparseMethod().treeFactor && m_pFactor->is_super)
            return factorise_on_tree(matrix, progress);
        cholmod_sparse A = view(matrix);
        static kySparseProgress unwatched;
        kyStepWatch watch{&m_Work, progress ? progress : &unwatched, 0, std::max(SolverThreads(), 1), 0, 1};
        const kyCholmodLibrary& lib = library();
        if (lib.set_levels) {
            watch.levels = std::max(lib.get_levels(), 1);
            lib.set_levels(0);
        }
        t_Watch = &watch;
        const kyPrefaultThreads prefault(watch.threads);
        const int ok = lib.factorize(&A, m_pFactor, &m_Common);
        t_Watch = nullptr;
        if (lib.set_levels)
            lib.set_levels(watch.levels);
        if (watch.current != 0 && watch.current != watch.threads)
            library().set_threads(watch.threads);
        if (m_Common.status == CHOLMOD_NOT_POSDEF || (ok && m_pFactor->minor < static_cast<std::size_t>(matrix.n))) {
            const auto* perm = static_cast<const SuiteSparse_long*>(m_pFactor->Perm);
            const std::size_t k = m_pFactor->minor;
            m_nFailed = perm && k < static_cast<std::size_t>(matrix.n) ? perm[k] : -1;
            m_nCode = -4;
            return false;
        }
        m_nCode = ok ? code_of(m_Common.status, true) : code_of(std::min(m_Common.status, -1), true);
        return m_nCode == 0;
    }

    bool solve(double* rhs, int nrhs) override
    {
        if (!m_pFactor || !m_pFactor->is_super) {
            m_nCode = -5;
            return false;
        }
        cholmod_dense B{};
        B.nrow = m_pFactor->n;
        B.ncol = static_cast<std::size_t>(nrhs);
        B.nzmax = B.nrow * B.ncol;
        B.d = B.nrow;
        B.x = rhs;
        B.xtype = CHOLMOD_REAL;
        B.dtype = CHOLMOD_DOUBLE;
        // A solution reads the factor once: memory bound, it only loses by waking the BLAS's threads, but its
        // large products are shared by blocks.
        const auto set = library().set_threads;
        if (set)
            set(1);
        if (m_pTreeSolve && SparseMethod().treeSolve) {
            kyTreeBlas blas;
            const bool direct = SparseMethod().directBlas && kyDirectBlas::found();
            blas.gemv = direct ? kyDirectBlas::gemv : library().gemv;
            blas.trsv = direct ? kyDirectBlas::trsv : library().trsv;
            const double* x = static_cast<const double*>(m_pFactor->x);
            m_pTreeSolve->solve(x, rhs, nrhs, blas);
            // Beside the factor: the permuted right-hand sides and a supernode's gathered rows (counted once, so
            // that the figure does not depend on the threads).
            const double bytes =
                static_cast<double>(m_Common.memory_inuse) +
                sizeof(double) * (static_cast<double>(m_pFactor->n) * nrhs + static_cast<double>(m_pFactor->maxesize));
            m_dSolvePeak = std::max(m_dSolvePeak, bytes);
            if (set)
                set(std::max(SolverThreads(), 1));
            m_nCode = 0;
            return true;
        }
        t_SolveThreads = std::max(SolverThreads(), 1);
        cholmod_dense* X = library().solve(CHOLMOD_A, m_pFactor, &B, &m_Common);
        t_SolveThreads = 0;
        if (set)
            set(std::max(SolverThreads(), 1));
        if (!X) {
            m_nCode = code_of(std::min(m_Common.status, -1), true);
            return false;
        }
        std::memcpy(rhs, X->x, sizeof(double) * B.nzmax);
        library().free_dense(&X, &m_Common);
        m_nCode = 0;
        return true;
    }

    bool solves_each_alone() const override { return m_pTreeSolve && SparseMethod().treeSolve; }

    void release() override
    {
        m_pTreeSolve.reset();
        if (m_pFactor)
            library().free_factor(&m_pFactor, &m_Common);
    }

    int error_code() const override { return m_nCode; }
    std::int64_t failed_equation() const override { return m_nFailed; }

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
        // Column j of supernode s keeps its diagonal at px[s] + (j - k1) * (rows of s + 1). Each diagonal lies
        // apart in the factor: the threads take a range of supernodes each.
        const std::size_t supernodes = m_pFactor->nsuper;
        const int threads = std::max(SolverThreads(), 1);
        const int parts = static_cast<int>(std::clamp<std::size_t>(supernodes / kPivotSupernodes, 1, threads));
        kyBlasSplit::RunBlocks(threads, parts, [&](int part) {
            for (std::size_t s = supernodes * part / parts; s < supernodes * (part + 1) / parts; ++s) {
                const SuiteSparse_long k1 = super[s], k2 = super[s + 1];
                const SuiteSparse_long rows = pi[s + 1] - pi[s];
                for (SuiteSparse_long j = k1; j < k2; ++j) {
                    const double l = x[px[s] + (j - k1) * (rows + 1)];
                    out[static_cast<std::size_t>(perm ? perm[j] : j)] = l * l;
                }
            }
        });
    }

    double factor_terms() const override { return m_dTerms; }
    double factor_flops() const override { return m_dFlops; }
    double peak_bytes() const override { return std::max(static_cast<double>(m_Common.memory_usage), m_dSolvePeak); }
    std::string ordering() const override { return m_sOrdering; }

private:
    cholmod_common m_Common{};
    cholmod_factor* m_pFactor = nullptr;
    std::unique_ptr<kyTreeSolve> m_pTreeSolve; // the solutions of a factor of the tree's
    double m_dSolvePeak = 0.0;                 // the most memory they held, not counted by the library
    int m_nCode = 0;
    std::int64_t m_nFailed = -1;
    double m_dTerms = 0.0;
    double m_dFlops = 0.0;
    std::vector<double> m_Work; // operations up to the end of each supernode
    std::string m_sOrdering;

    bool factorise_on_tree(const kyLowerCsc& matrix, kySparseProgress* progress)
    {
        m_pTreeSolve.reset();
        const kyCholmodLibrary& lib = library();
        cholmod_factor* L = m_pFactor;
        const int threads = std::max(SolverThreads(), 1);
        bool zeroed = false;
        if (L->xtype == CHOLMOD_PATTERN) {
            L->is_ll = 1;
            // A large factor comes zeroed, first written by the threads together (solver_malloc).
            const kyPrefaultThreads prefault(threads, true);
            if (!lib.change_factor(CHOLMOD_REAL, 1, 1, 1, 1, L, &m_Common)) {
                m_nCode = code_of(std::min(m_Common.status, -1), true);
                return false;
            }
            zeroed = lib.own_allocator && L->xsize * sizeof(double) >= kPrefaultBytes;
        }
        kySupernodal S;
        S.n = static_cast<std::int64_t>(L->n);
        S.supernodes = static_cast<std::int64_t>(L->nsuper);
        S.super = static_cast<const std::int64_t*>(L->super);
        S.pi = static_cast<const std::int64_t*>(L->pi);
        S.px = static_cast<const std::int64_t*>(L->px);
        S.rows = static_cast<const std::int64_t*>(L->s);
        S.perm = static_cast<const std::int64_t*>(L->Perm);
        S.xsize = static_cast<std::int64_t>(L->xsize);
        kyTreeBlas blas;
        blas.potrf = lib.potrf;
        blas.gemm = lib.gemm;
        blas.syrk = lib.syrk;
        blas.trsm = lib.trsm;
        blas.set_threads = lib.set_threads;
        const kyTreeResult result =
            TreeFactorise(S, matrix, static_cast<double*>(L->x), zeroed, blas, threads, progress);
        if (result.stopped) {
            L->minor = 0;
            m_nCode = -4;
            return false;
        }
        if (result.failed >= 0) {
            L->minor = static_cast<std::size_t>(result.failed);
            m_nFailed = S.perm ? S.perm[result.failed] : result.failed;
            m_nCode = -4;
            return false;
        }
        L->minor = L->n;
        m_pTreeSolve = std::make_unique<kyTreeSolve>(S, threads);
        if (progress)
            progress->percent.store(100);
        m_nCode = 0;
        return true;
    }

    // The settings of every common of this solver.
    static void start(cholmod_common& c)
    {
        library().start(&c);
        c.print = 0; // failures are reported by the caller, never printed
        c.error_handler = nullptr;
        c.supernodal = CHOLMOD_SUPERNODAL;
        c.nmethods = 1;
        c.method[0].ordering = CHOLMOD_METIS;
        c.postorder = 1;
        c.final_ll = 1;
    }

    // A second common with the solver's settings, for the steps of an ordering that run beside those on the
    // solver's own: a common serves one thread at a time.
    struct kySideCommon {
        cholmod_common c{};
        kySideCommon() { start(c); }
        ~kySideCommon() { library().finish(&c); }
        kySideCommon(const kySideCommon&) = delete;
        kySideCommon& operator=(const kySideCommon&) = delete;
    };

    // Terms of the factor of a matrix under an ordering of its own (CHOLMOD's count), -1 when it fails.
    static double terms_under(cholmod_sparse& A, std::vector<SuiteSparse_long>& perm, cholmod_common& c)
    {
        const int supernodal = c.supernodal;
        c.supernodal = CHOLMOD_SIMPLICIAL;
        c.method[0].ordering = CHOLMOD_GIVEN;
        cholmod_factor* L = library().analyze_p(&A, perm.data(), nullptr, 0, &c);
        c.supernodal = supernodal;
        if (!L)
            return -1.0;
        const double terms = c.lnz;
        library().free_factor(&L, &c);
        return terms;
    }

    // The supernodal structure of the groups' graph under `perm`: supernodes are merged up to sizes counted in
    // columns, so counted in groups, as many equations.
    static cholmod_factor* group_supernodes(cholmod_sparse& G, std::vector<SuiteSparse_long>& perm, double mean,
                                            cholmod_common& c)
    {
        c.method[0].ordering = CHOLMOD_GIVEN;
        std::size_t relax[3];
        for (int i = 0; i < 3; ++i) {
            relax[i] = c.nrelax[i];
            c.nrelax[i] = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(relax[i] / mean)));
        }
        cholmod_factor* N = library().analyze_p(&G, perm.data(), nullptr, 0, &c);
        for (int i = 0; i < 3; ++i)
            c.nrelax[i] = relax[i];
        return N;
    }

    static bool valid_groups(const std::vector<std::int64_t>& starts)
    {
        if (starts.size() < 2 || starts.front() != 0)
            return false;
        for (std::size_t g = 0; g + 1 < starts.size(); ++g)
            if (starts[g + 1] <= starts[g])
                return false;
        return true;
    }

    // The lower triangle of the groups' graph from the matrix's pattern, then ordered (order_groups). A group's
    // edges to later groups all lie in its own columns. The threads gather a range of groups each, joined in
    // order afterwards. Null when the matrix has no groups or the analysis fails: the equations' graph is ordered
    // then.
    cholmod_factor* order_by_groups(const kyLowerCsc& matrix)
    {
        const std::vector<std::int64_t>& starts = matrix.groupStarts;
        const std::int64_t n = matrix.n;
        if (!valid_groups(starts) || starts.back() != n)
            return nullptr;
        const std::size_t groups = starts.size() - 1;
        std::vector<std::int64_t> groupOf(static_cast<std::size_t>(n));
        for (std::size_t g = 0; g < groups; ++g)
            std::fill(groupOf.begin() + starts[g], groupOf.begin() + starts[g + 1], static_cast<std::int64_t>(g));
        std::vector<std::int64_t> p(groups + 1, 0), rows;
        const int threads = std::max(SolverThreads(), 1);
        const int parts = static_cast<int>(std::clamp<std::size_t>(groups / kGraphGroups, 1, threads));
        std::vector<std::vector<std::int64_t>> partRows(static_cast<std::size_t>(parts));
        kyBlasSplit::RunBlocks(threads, parts, [&](int part) {
            std::vector<std::int64_t>& own = partRows[static_cast<std::size_t>(part)];
            own.reserve(static_cast<std::size_t>(matrix.rowIndices.size() / 18 / parts + groups / parts));
            std::vector<std::int64_t> seen(groups, -1);
            for (std::size_t g = groups * part / parts; g < groups * (part + 1) / parts; ++g) {
                const std::size_t first = own.size();
                for (std::int64_t j = starts[g]; j < starts[g + 1]; ++j)
                    for (std::int64_t q = matrix.columnPointers[static_cast<std::size_t>(j)];
                         q < matrix.columnPointers[static_cast<std::size_t>(j) + 1]; ++q) {
                        const std::int64_t h =
                            groupOf[static_cast<std::size_t>(matrix.rowIndices[static_cast<std::size_t>(q)])];
                        if (seen[static_cast<std::size_t>(h)] != static_cast<std::int64_t>(g)) {
                            seen[static_cast<std::size_t>(h)] = static_cast<std::int64_t>(g);
                            own.push_back(h);
                        }
                    }
                std::sort(own.begin() + static_cast<std::ptrdiff_t>(first), own.end());
                p[g + 1] = static_cast<std::int64_t>(own.size() - first);
            }
        });
        for (std::size_t g = 0; g < groups; ++g)
            p[g + 1] += p[g];
        rows.reserve(static_cast<std::size_t>(p[groups]));
        for (const std::vector<std::int64_t>& own : partRows)
            rows.insert(rows.end(), own.begin(), own.end());
        return order_groups(p, rows.data(), rows.size(), starts);
    }

    // METIS's order of the groups' graph G (its lower triangle with the diagonal). A large graph is dissected on
    // the threads, on any thread count, so that its order does not depend on them; a small one, or one the
    // dissection cannot take, is ordered by one call.
    static bool order_by_metis(const cholmod_sparse& G, std::vector<SuiteSparse_long>& order, cholmod_common& c)
    {
        const auto groups = static_cast<std::int64_t>(G.ncol);
        const auto* p = static_cast<const std::int64_t*>(G.p);
        const auto* rows = static_cast<const std::int64_t*>(G.i);
        if (SparseMethod().dissect && groups > kDissectionPiece && DissectionAvailable() &&
            p[groups] < std::numeric_limits<std::int32_t>::max() / 2) {
            // Both ends of every edge, each vertex's neighbours ascending: those of earlier columns are met first.
            std::vector<std::int32_t> start(static_cast<std::size_t>(groups) + 1, 0);
            for (std::int64_t g = 0; g < groups; ++g)
                for (std::int64_t q = p[g]; q < p[g + 1]; ++q)
                    if (rows[q] != g) {
                        ++start[static_cast<std::size_t>(g) + 1];
                        ++start[static_cast<std::size_t>(rows[q]) + 1];
                    }
            for (std::size_t g = 0; g < static_cast<std::size_t>(groups); ++g)
                start[g + 1] += start[g];
            std::vector<std::int32_t> next(start.begin(), start.end() - 1);
            std::vector<std::int32_t> adjacency(static_cast<std::size_t>(start.back()));
            for (std::int64_t g = 0; g < groups; ++g)
                for (std::int64_t q = p[g]; q < p[g + 1]; ++q)
                    if (const std::int64_t h = rows[q]; h > g) {
                        adjacency[static_cast<std::size_t>(next[static_cast<std::size_t>(h)]++)] =
                            static_cast<std::int32_t>(g);
                        adjacency[static_cast<std::size_t>(next[static_cast<std::size_t>(g)]++)] =
                            static_cast<std::int32_t>(h);
                    }
            std::vector<std::int64_t> dissected;
            if (DissectionOrder(groups, std::move(start), std::move(adjacency), std::max(SolverThreads(), 1),
                                dissected)) {
                std::copy(dissected.begin(), dissected.end(), order.begin());
                return true;
            }
        }
        const kyCholmodLibrary& lib = library();
        return lib.metis && lib.metis(const_cast<cholmod_sparse*>(&G), nullptr, 0, 0, order.data(), &c);
    }

    // The factor's structure from the graph of the column groups (a node's equations stay together): a sixth of
    // the vertices and a thirty-sixth of the edges of the equations' graph, and the same fill where every
    // equation of a node meets every equation of its neighbours. METIS and AMD both order it; METIS's, whose
    // tree splits into independent parts, is kept unless AMD's factor is more than 5 % smaller. The groups'
    // supernodal structure, each group's row and column standing for its equations', is the equations'.
    // On more than one thread AMD runs beside METIS, and METIS's supernodes are found beside the count of its
    // terms, each on a common of its own: the same calls on the same graph, so the same ordering.
    // Null when the analysis fails.
    cholmod_factor* order_groups(const std::vector<std::int64_t>& p, const std::int64_t* rows, std::size_t terms,
                                 const std::vector<std::int64_t>& starts)
    {
        const std::size_t groups = starts.size() - 1;
        const std::int64_t n = starts.back();
        cholmod_sparse G{};
        G.nrow = G.ncol = groups;
        G.nzmax = terms;
        G.p = const_cast<std::int64_t*>(p.data());
        G.i = const_cast<std::int64_t*>(rows);
        G.stype = -1;
        G.itype = CHOLMOD_LONG;
        G.xtype = CHOLMOD_PATTERN;
        G.dtype = CHOLMOD_DOUBLE;
        G.sorted = 1;
        G.packed = 1;

        const kyCholmodLibrary& lib = library();
        const double mean = static_cast<double>(n) / static_cast<double>(groups);
        std::vector<SuiteSparse_long> byMetis(groups), byAmd(groups);
        bool metisOk = false;
        double metisTerms = -1.0, amdTerms = -1.0;
        cholmod_factor* N = nullptr;
        if (std::max(SolverThreads(), 1) < 2) {
            metisOk = order_by_metis(G, byMetis, m_Common);
            metisTerms = metisOk ? terms_under(G, byMetis, m_Common) : -1.0;
            amdTerms = lib.amd(&G, nullptr, 0, byAmd.data(), &m_Common) ? terms_under(G, byAmd, m_Common) : -1.0;
        } else {
            kySideCommon side;
            RunTogether(2, [&](int part) {
                if (part == 0)
                    metisOk = order_by_metis(G, byMetis, m_Common);
                else
                    amdTerms = lib.amd(&G, nullptr, 0, byAmd.data(), &side.c) ? terms_under(G, byAmd, side.c) : -1.0;
            });
            // METIS's is nearly always kept: its supernodes are found before the choice.
            if (metisOk)
                RunTogether(2, [&](int part) {
                    if (part == 0)
                        metisTerms = terms_under(G, byMetis, m_Common);
                    else
                        N = group_supernodes(G, byMetis, mean, side.c);
                });
            const bool metisKept = metisTerms >= 0.0 && (amdTerms < 0.0 || amdTerms >= 0.95 * metisTerms);
            if (N && !metisKept)
                lib.free_factor(&N, &side.c);
            if (N) {
                m_sOrdering = "METIS on the nodes";
                m_Common.method[0].ordering = CHOLMOD_GIVEN;
                cholmod_factor* L = N->is_super ? expand(*N, starts) : nullptr;
                lib.free_factor(&N, &side.c);
                if (!L)
                    m_sOrdering.clear();
                return L;
            }
        }
        std::vector<SuiteSparse_long>* kept = nullptr;
        if (metisTerms >= 0.0 && (amdTerms < 0.0 || amdTerms >= 0.95 * metisTerms)) {
            kept = &byMetis;
            m_sOrdering = "METIS on the nodes";
        } else if (amdTerms >= 0.0) {
            kept = &byAmd;
            m_sOrdering = "AMD on the nodes";
        } else {
            return nullptr;
        }
        N = group_supernodes(G, *kept, mean, m_Common);
        cholmod_factor* L = N && N->is_super ? expand(*N, starts) : nullptr;
        if (N)
            lib.free_factor(&N, &m_Common);
        if (!L)
            m_sOrdering.clear();
        return L;
    }

    // The equations' supernodal structure from the groups' (N): every group row or column becomes its
    // equations, in order.
    cholmod_factor* expand(const cholmod_factor& N, const std::vector<std::int64_t>& starts)
    {
        const kyCholmodLibrary& lib = library();
        const std::size_t groups = N.n, ns = N.nsuper;
        const std::int64_t n = starts.back();
        const auto* gperm = static_cast<const SuiteSparse_long*>(N.Perm);
        const auto* gsuper = static_cast<const SuiteSparse_long*>(N.super);
        const auto* gpi = static_cast<const SuiteSparse_long*>(N.pi);
        const auto* gs = static_cast<const SuiteSparse_long*>(N.s);
        // The first equation of each group in the factor's order.
        std::vector<SuiteSparse_long> first(groups + 1, 0);
        for (std::size_t k = 0; k < groups; ++k) {
            const auto g = static_cast<std::size_t>(gperm[k]);
            first[k + 1] = first[k] + (starts[g + 1] - starts[g]);
        }
        cholmod_factor* L = lib.allocate_factor(static_cast<std::size_t>(n), &m_Common);
        if (!L)
            return nullptr;
        auto* perm = static_cast<SuiteSparse_long*>(L->Perm);
        auto* count = static_cast<SuiteSparse_long*>(L->ColCount);
        for (std::size_t k = 0; k < groups; ++k) {
            const auto g = static_cast<std::size_t>(gperm[k]);
            for (std::int64_t j = starts[g]; j < starts[g + 1]; ++j)
                perm[first[k] + (j - starts[g])] = j;
        }
        auto* super = static_cast<SuiteSparse_long*>(lib.malloc(ns + 1, sizeof(SuiteSparse_long), &m_Common));
        auto* pi = static_cast<SuiteSparse_long*>(lib.malloc(ns + 1, sizeof(SuiteSparse_long), &m_Common));
        auto* px = static_cast<SuiteSparse_long*>(lib.malloc(ns + 1, sizeof(SuiteSparse_long), &m_Common));
        // Attached at once, so that freeing the factor frees them whatever fails next.
        L->super = super;
        L->pi = pi;
        L->px = px;
        L->nsuper = ns;
        L->is_super = 1;
        L->is_ll = 1;
        L->ordering = CHOLMOD_GIVEN;
        L->minor = static_cast<std::size_t>(n);
        if (!super || !pi || !px) {
            lib.free_factor(&L, &m_Common);
            return nullptr;
        }
        super[0] = pi[0] = px[0] = 0;
        std::size_t maxesize = 0, maxcsize = 0;
        for (std::size_t s = 0; s < ns; ++s) {
            SuiteSparse_long rowsOf = 0;
            for (SuiteSparse_long q = gpi[s]; q < gpi[s + 1]; ++q)
                rowsOf += first[static_cast<std::size_t>(gs[q]) + 1] - first[static_cast<std::size_t>(gs[q])];
            super[s + 1] = first[static_cast<std::size_t>(gsuper[s + 1])];
            const SuiteSparse_long cols = super[s + 1] - super[s];
            pi[s + 1] = pi[s] + rowsOf;
            px[s + 1] = px[s] + cols * rowsOf;
            for (SuiteSparse_long j = 0; j < cols; ++j)
                count[super[s] + j] = rowsOf - j;
            const auto below = static_cast<std::size_t>(rowsOf - cols);
            maxesize = std::max(maxesize, below);
            maxcsize = std::max(maxcsize, below * below);
        }
        L->ssize = static_cast<std::size_t>(pi[ns]);
        L->xsize = static_cast<std::size_t>(px[ns]);
        L->maxesize = maxesize;
        L->maxcsize = maxcsize;
        auto* rowsAll = static_cast<SuiteSparse_long*>(lib.malloc(L->ssize, sizeof(SuiteSparse_long), &m_Common));
        L->s = rowsAll;
        if (!rowsAll) {
            lib.free_factor(&L, &m_Common);
            return nullptr;
        }
        // Written by the threads a range of rows each, which take its pages' first faults together.
        const int threads = std::max(SolverThreads(), 1);
        const int parts = static_cast<int>(std::clamp<std::size_t>(L->ssize / kExpandRows, 1, threads));
        kyBlasSplit::RunBlocks(threads, parts, [&](int part) {
            // The supernodes whose rows begin in this part's share.
            auto begins_before = [&](int p) {
                const auto row = static_cast<SuiteSparse_long>(L->ssize * static_cast<std::size_t>(p) / parts);
                return static_cast<std::size_t>(std::lower_bound(pi, pi + ns, row) - pi);
            };
            for (std::size_t s = begins_before(part), to = begins_before(part + 1); s < to; ++s) {
                SuiteSparse_long at = pi[s];
                for (SuiteSparse_long q = gpi[s]; q < gpi[s + 1]; ++q)
                    for (SuiteSparse_long e = first[static_cast<std::size_t>(gs[q])];
                         e < first[static_cast<std::size_t>(gs[q]) + 1]; ++e)
                        rowsAll[at++] = e;
            }
        });
        return L;
    }

    // A supernode of c columns and r rows factorises its c x c block, divides the r - c rows below by it and
    // updates the later supernodes with them: about c^3 / 3 + c^2 (r - c) + c (r - c)^2 operations. Terms and
    // operations are those of the stored factor, the zeros that merged supernodes keep included.
    void measure_work()
    {
        m_Work.clear();
        m_dTerms = m_dFlops = 0.0;
        if (!m_pFactor || !m_pFactor->is_super)
            return;
        const auto* super = static_cast<const SuiteSparse_long*>(m_pFactor->super);
        const auto* pi = static_cast<const SuiteSparse_long*>(m_pFactor->pi);
        double total = 0.0;
        for (std::size_t s = 0; s < m_pFactor->nsuper; ++s) {
            const double c = static_cast<double>(super[s + 1] - super[s]);
            const double below = static_cast<double>(pi[s + 1] - pi[s]) - c;
            total += c * c * c / 3.0 + c * c * below + c * below * below;
            m_dTerms += c * (c + 1.0) / 2.0 + c * below;
            m_Work.push_back(total);
        }
        m_dFlops = total;
    }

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

static_assert(sizeof(SuiteSparse_long) == sizeof(std::int64_t), "CHOLMOD's long indices are 64 bits");

} // namespace

// CHOLMOD's calls of the level-3 BLAS and of the Cholesky factorisation of LAPACK come here first: each call
// of a factorisation gets its thread count, and the diagonal block of every supernode, factorised in the order
// of the supernodes, shows the progress. A factorisation asked to stop ends there, at a pivot reported as not
// positive. Outside a factorisation the calls go straight on.
namespace {

template <typename F> F routine(F loaded, const char* name)
{
    return loaded ? loaded : reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

kyBlasMeter*& ThreadBlasMeter()
{
    thread_local kyBlasMeter* meter = nullptr;
    return meter;
}

extern "C" void dgemm_(const char* ta, const char* tb, const int* m, const int* n, const int* k, const double* alpha,
                       const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
                       const int* ldc)
{
    if (!CountBlasCall(2.0 * *m * *n * *k))
        return;
    const gemm_t gemm = routine(library().gemm, "dgemm_");
    const kyBlasCall call(false);
    if (kyBlasSplit::Gemm(gemm, split_threads(), ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc))
        return;
    gemm(ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
}

extern "C" void dsyrk_(const char* uplo, const char* t, const int* n, const int* k, const double* alpha,
                       const double* a, const int* lda, const double* beta, double* c, const int* ldc)
{
    if (!CountBlasCall(1.0 * *n * *n * *k))
        return;
    const syrk_t syrk = routine(library().syrk, "dsyrk_");
    const kyBlasCall call(false);
    if (kyBlasSplit::Syrk(syrk, routine(library().gemm, "dgemm_"), split_threads(), uplo, t, n, k, alpha, a, lda, beta,
                          c, ldc))
        return;
    syrk(uplo, t, n, k, alpha, a, lda, beta, c, ldc);
}

extern "C" void dtrsm_(const char* side, const char* uplo, const char* t, const char* diag, const int* m, const int* n,
                       const double* alpha, const double* a, const int* lda, double* b, const int* ldb)
{
    if (!CountBlasCall(1.0 * *m * *n * (*side == 'L' || *side == 'l' ? *m : *n)))
        return;
    const trsm_t trsm = routine(library().trsm, "dtrsm_");
    const kyBlasCall call(false);
    if (kyBlasSplit::Trsm(trsm, split_threads(), side, uplo, t, diag, m, n, alpha, a, lda, b, ldb))
        return;
    trsm(side, uplo, t, diag, m, n, alpha, a, lda, b, ldb);
}

extern "C" void dgemv_(const char* t, const int* m, const int* n, const double* alpha, const double* a, const int* lda,
                       const double* x, const int* incx, const double* beta, double* y, const int* incy)
{
    const kyBlasSplit::gemv_t gemv = routine(library().gemv, "dgemv_");
    const kyBlasCall call(false);
    if (kyBlasSplit::Gemv(gemv, split_threads(), t, m, n, alpha, a, lda, x, incx, beta, y, incy))
        return;
    gemv(t, m, n, alpha, a, lda, x, incx, beta, y, incy);
}

extern "C" void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info)
{
    kyStepWatch* watch = t_Watch;
    if (watch && watch->progress->stop.load(std::memory_order_relaxed)) {
        *info = 1;
        return;
    }
    const kyBlasCall call(*n * (*n / 3.0) * *n >= kThreadedFactorOperations);
    routine(library().potrf, "dpotrf_")(uplo, n, a, lda, info);
    if (watch && watch->work && !watch->work->empty()) {
        const std::vector<double>& work = *watch->work;
        const std::size_t step = std::min(++watch->done, work.size());
        const int percent = static_cast<int>(100.0 * work[step - 1] / work.back());
        if (percent > watch->progress->percent.load(std::memory_order_relaxed))
            watch->progress->percent.store(std::min(percent, 100), std::memory_order_relaxed);
    }
}

void ReleasePagesTogether(void* p, std::size_t bytes) noexcept
{
    release_pages(p, bytes);
}

bool LoadSparseSolverLibrary(std::string* error)
{
    const kyCholmodLibrary& lib = library();
    if (error)
        *error = lib.error;
    return lib.handle != nullptr;
}

std::unique_ptr<kySparseSolver> MakeSparseSolver()
{
    std::string error;
    if (!LoadSparseSolverLibrary(&error))
        throw kyException(error);
    return std::make_unique<kyCholmodSolver>();
}

kySparseMethod& SparseMethod()
{
    static kySparseMethod method;
    return method;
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
