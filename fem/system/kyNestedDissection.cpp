#include "fem/system/kyNestedDissection.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <numeric>
#include <utility>

#include "tools/kvsParallel.h"

namespace {

// METIS 5's calls with 32-bit indices (the width Debian builds it with, checked at load).
using idx = std::int32_t;
using node_nd_t = int (*)(idx* n, idx* xadj, idx* adjncy, idx* vwgt, idx* options, idx* perm, idx* iperm);
using separator_t = int (*)(idx* n, idx* xadj, idx* adjncy, idx* vwgt, idx* options, idx* sepsize, idx* part);
using default_options_t = int (*)(idx* options);
constexpr int kMetisOk = 1;
constexpr int kMetisOptions = 40;

struct kyMetis {
    node_nd_t node_nd = nullptr;
    separator_t separator = nullptr;
    bool threads = false;
};
kyMetis s_Metis;
std::once_flag s_Found;

// METIS draws its random numbers from the C library's one generator, which every thread shares: two calls at
// the same time would each draw part of the other's numbers. It reseeds at the start of every call, so a
// generator of each thread's own, the C library's algorithm on a state of its own, gives each call the numbers
// it gets alone.
struct kyThreadRandom {
    random_data data{};
    alignas(std::int32_t) char state[128]{};
    kyThreadRandom() { initstate_r(1, state, sizeof state, &data); }
};

kyThreadRandom& thread_random()
{
    thread_local kyThreadRandom r;
    return r;
}

int metis_rand()
{
    std::int32_t value = 0;
    random_r(&thread_random().data, &value);
    return value;
}

void metis_srand(unsigned seed)
{
    srandom_r(seed, &thread_random().data);
}

// METIS traps SIGABRT and SIGTERM for the length of each call (to return its own failures) and then puts back
// the handler it found. Calls at the same time would put back each other's trap and leave it after the last one
// ends: the trap is set by the first of them, and the action found then put back by the last. It is set without
// the one-shot flag of the C library's signal(), so that one call's failure leaves it for the others.
using handler_t = void (*)(int);
using sysv_signal_t = handler_t (*)(int, handler_t);
sysv_signal_t s_Signal = nullptr;
handler_t s_Trap = nullptr;
std::mutex s_SignalMutex;
struct kyTrapped {
    int signal = 0;
    int depth = 0;
    struct sigaction before {};
};
kyTrapped s_Trapped[2] = {{SIGABRT}, {SIGTERM}};

handler_t metis_signal(int sig, handler_t handler)
{
    const std::lock_guard lock(s_SignalMutex);
    for (kyTrapped& t : s_Trapped) {
        if (t.signal != sig)
            continue;
        if (handler == s_Trap) {
            if (t.depth++ == 0) {
                struct sigaction trap {};
                trap.sa_handler = handler;
                trap.sa_flags = SA_NODEFER;
                sigemptyset(&trap.sa_mask);
                sigaction(sig, &trap, &t.before);
            }
            return t.before.sa_handler;
        }
        if (t.depth > 0 && handler == t.before.sa_handler) {
            if (--t.depth == 0)
                sigaction(sig, &t.before, nullptr);
            return s_Trap;
        }
    }
    return s_Signal(sig, handler);
}

// METIS's separator, unlike its orderings, neither sets its trap nor keeps account of its memory, so that a
// failed allocation inside it would end the program: it is called inside both, as the orderings call their work.
struct kyGuard {
    void* handle = nullptr; // the thread-local buffers are looked up on each thread
    int (*malloc_init)() = nullptr;
    void (*malloc_cleanup)(int) = nullptr;
    int (*sigtrap)() = nullptr;
    int (*siguntrap)() = nullptr;
};
kyGuard s_Guard;
constexpr int kMetisNoMemory = -3;

int guarded_separator(idx* n, idx* xadj, idx* adjacency, idx* size, idx* part)
{
    auto* buffers = static_cast<std::jmp_buf*>(dlsym(s_Guard.handle, "gk_jbufs"));
    const auto* current = static_cast<const int*>(dlsym(s_Guard.handle, "gk_cur_jbufs"));
    if (!buffers || !current || !s_Guard.malloc_init())
        return kMetisNoMemory;
    volatile int result = kMetisNoMemory;
    if (s_Guard.sigtrap()) {
        if (setjmp(buffers[*current]) == 0)
            result = s_Metis.separator(n, xadj, adjacency, nullptr, nullptr, size, part);
        s_Guard.siguntrap();
    }
    s_Guard.malloc_cleanup(0);
    return result;
}

struct kyRelro {
    ElfW(Addr) base = 0;
    std::uintptr_t from = 0, to = 0;
};

// Points the library's imports of the named C library calls at ours. The library is the one that holds
// `inside`. False when any import is not found where the dynamic linker keeps it.
bool redirect_imports(void* inside)
{
#if defined(__x86_64__)
    Dl_info info{};
    link_map* map = nullptr;
    if (!dladdr1(inside, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map || !map->l_ld)
        return false;
    const ElfW(Addr) base = map->l_addr;
    // The dynamic linker has already added the base to these tags where the section is writable.
    auto address = [base](ElfW(Addr) a) { return a < base ? a + base : a; };
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    const ElfW(Rela)* plt = nullptr;
    const ElfW(Rela)* rela = nullptr;
    std::size_t pltBytes = 0, relaBytes = 0;
    bool pltRela = false;
    for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
        case DT_SYMTAB:
            symbols = reinterpret_cast<const ElfW(Sym)*>(address(d->d_un.d_ptr));
            break;
        case DT_STRTAB:
            names = reinterpret_cast<const char*>(address(d->d_un.d_ptr));
            break;
        case DT_JMPREL:
            plt = reinterpret_cast<const ElfW(Rela)*>(address(d->d_un.d_ptr));
            break;
        case DT_PLTRELSZ:
            pltBytes = d->d_un.d_val;
            break;
        case DT_PLTREL:
            pltRela = d->d_un.d_val == DT_RELA;
            break;
        case DT_RELA:
            rela = reinterpret_cast<const ElfW(Rela)*>(address(d->d_un.d_ptr));
            break;
        case DT_RELASZ:
            relaBytes = d->d_un.d_val;
            break;
        default:
            break;
        }
    }
    if (!symbols || !names || (plt && !pltRela))
        return false;
    // The imports the dynamic linker makes read-only after binding them.
    kyRelro relro;
    relro.base = base;
    dl_iterate_phdr(
        [](dl_phdr_info* object, std::size_t, void* data) {
            auto* r = static_cast<kyRelro*>(data);
            if (object->dlpi_addr != r->base)
                return 0;
            for (int h = 0; h < object->dlpi_phnum; ++h)
                if (object->dlpi_phdr[h].p_type == PT_GNU_RELRO) {
                    // Sealed by whole pages only: a part page at its end stays writable.
                    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
                    const std::uintptr_t from = object->dlpi_addr + object->dlpi_phdr[h].p_vaddr;
                    r->from = from & ~(page - 1);
                    r->to = (from + object->dlpi_phdr[h].p_memsz) & ~(page - 1);
                }
            return 1;
        },
        &relro);
    struct kyImport {
        const char* name;
        void* ours;
        bool done;
    } imports[] = {{"rand", reinterpret_cast<void*>(&metis_rand), false},
                   {"srand", reinterpret_cast<void*>(&metis_srand), false},
                   {"__sysv_signal", reinterpret_cast<void*>(&metis_signal), false}};
    const long page = sysconf(_SC_PAGESIZE);
    auto patch = [&](const ElfW(Rela) * table, std::size_t bytes) {
        for (std::size_t r = 0; table && r < bytes / sizeof(ElfW(Rela)); ++r) {
            const auto type = ELF64_R_TYPE(table[r].r_info);
            if (type != R_X86_64_JUMP_SLOT && type != R_X86_64_GLOB_DAT)
                continue;
            const char* name = names + symbols[ELF64_R_SYM(table[r].r_info)].st_name;
            // The trap's address as METIS passes it, whatever defines it.
            if (type == R_X86_64_GLOB_DAT && std::strcmp(name, "gk_sigthrow") == 0)
                s_Trap = *reinterpret_cast<handler_t*>(base + table[r].r_offset);
            for (kyImport& import : imports) {
                if (std::strcmp(name, import.name) != 0)
                    continue;
                auto* slot = reinterpret_cast<void**>(base + table[r].r_offset);
                const auto at = reinterpret_cast<std::uintptr_t>(slot);
                const bool sealed = at >= relro.from && at < relro.to;
                void* first = reinterpret_cast<void*>(at & ~static_cast<std::uintptr_t>(page - 1));
                if (sealed && mprotect(first, static_cast<std::size_t>(page), PROT_READ | PROT_WRITE) != 0)
                    return false;
                __atomic_store_n(slot, import.ours, __ATOMIC_RELEASE);
                if (sealed && mprotect(first, static_cast<std::size_t>(page), PROT_READ) != 0)
                    return false;
                import.done = true;
            }
        }
        return true;
    };
    if (!patch(plt, pltBytes) || !patch(rela, relaBytes))
        return false;
    return std::all_of(std::begin(imports), std::end(imports), [](const kyImport& i) { return i.done; });
#else
    (void)inside;
    return false;
#endif
}

// METIS's index width: its default options are kMetisOptions indices, so a 64-bit build writes past the
// 32-bit ones.
bool indices_are_32_bits(void* handle)
{
    auto defaults = reinterpret_cast<default_options_t>(dlsym(handle, "METIS_SetDefaultOptions"));
    if (!defaults)
        return false;
    std::vector<idx> options(4 * kMetisOptions, 0x5a5a5a5a);
    defaults(options.data());
    for (int i = 0; i < kMetisOptions; ++i)
        if (options[static_cast<std::size_t>(i)] != -1)
            return false;
    return std::all_of(options.begin() + kMetisOptions, options.end(), [](idx v) { return v == 0x5a5a5a5a; });
}

// One piece of the graph: its vertices (the whole graph's numbers, ascending) and its own graph; once split, its
// separator and its two parts, else its vertices in their order.
struct kyPiece {
    std::vector<idx> vertices;
    std::vector<idx> start, adjacency;
    std::vector<idx> separator;
    std::vector<idx> order;
    std::int64_t parts[2] = {-1, -1};
};

bool order_alone(kyPiece& p)
{
    idx n = static_cast<idx>(p.vertices.size());
    std::vector<idx> perm(p.vertices.size()), inverse(p.vertices.size());
    if (s_Metis.node_nd(&n, p.start.data(), p.adjacency.data(), nullptr, nullptr, perm.data(), inverse.data()) !=
        kMetisOk)
        return false;
    p.order.resize(perm.size());
    for (std::size_t k = 0; k < perm.size(); ++k)
        p.order[k] = p.vertices[static_cast<std::size_t>(perm[k])];
    return true;
}

// Splits p by a separator into the two pieces `parts` (written at their places), or leaves it whole when a side
// comes out empty. False when METIS fails.
bool split(kyPiece& p, kyPiece parts[2], bool& whole)
{
    const std::size_t n = p.vertices.size();
    idx count = static_cast<idx>(n), size = 0;
    std::vector<idx> side(n);
    if (guarded_separator(&count, p.start.data(), p.adjacency.data(), &size, side.data()) != kMetisOk)
        return false;
    std::vector<idx> local(n);
    std::size_t counts[3] = {0, 0, 0};
    for (std::size_t v = 0; v < n; ++v) {
        const auto s = static_cast<std::size_t>(side[v]);
        if (s > 2)
            return false;
        local[v] = static_cast<idx>(counts[s]++);
    }
    whole = counts[0] == 0 || counts[1] == 0;
    if (whole)
        return true;
    for (int s = 0; s < 2; ++s) {
        kyPiece& q = parts[s];
        q.vertices.reserve(counts[s]);
        q.start.reserve(counts[s] + 1);
        q.start.push_back(0);
    }
    p.separator.reserve(counts[2]);
    for (std::size_t v = 0; v < n; ++v) {
        const idx s = side[v];
        if (s == 2) {
            p.separator.push_back(p.vertices[v]);
            continue;
        }
        kyPiece& q = parts[s];
        q.vertices.push_back(p.vertices[v]);
        for (idx e = p.start[v]; e < p.start[v + 1]; ++e) {
            const auto w = static_cast<std::size_t>(p.adjacency[static_cast<std::size_t>(e)]);
            if (side[w] == s)
                q.adjacency.push_back(local[w]);
        }
        q.start.push_back(static_cast<idx>(q.adjacency.size()));
    }
    return true;
}

void gather(const std::vector<kyPiece>& pieces, std::int64_t at, std::vector<std::int64_t>& order)
{
    const kyPiece& p = pieces[static_cast<std::size_t>(at)];
    if (p.parts[0] < 0) {
        order.insert(order.end(), p.order.begin(), p.order.end());
        return;
    }
    gather(pieces, p.parts[0], order);
    gather(pieces, p.parts[1], order);
    order.insert(order.end(), p.separator.begin(), p.separator.end());
}

} // namespace

void FindDissectionLibrary(void* handle)
{
    std::call_once(s_Found, [handle] {
        if (!handle || !indices_are_32_bits(handle))
            return;
        auto node_nd = reinterpret_cast<node_nd_t>(dlsym(handle, "METIS_NodeND"));
        auto separator = reinterpret_cast<separator_t>(dlsym(handle, "METIS_ComputeVertexSeparator"));
        s_Guard.handle = handle;
        s_Guard.malloc_init = reinterpret_cast<int (*)()>(dlsym(handle, "gk_malloc_init"));
        s_Guard.malloc_cleanup = reinterpret_cast<void (*)(int)>(dlsym(handle, "gk_malloc_cleanup"));
        s_Guard.sigtrap = reinterpret_cast<int (*)()>(dlsym(handle, "gk_sigtrap"));
        s_Guard.siguntrap = reinterpret_cast<int (*)()>(dlsym(handle, "gk_siguntrap"));
        if (!node_nd || !separator || !s_Guard.malloc_init || !s_Guard.malloc_cleanup || !s_Guard.sigtrap ||
            !s_Guard.siguntrap || !dlsym(handle, "gk_jbufs") || !dlsym(handle, "gk_cur_jbufs"))
            return;
        s_Signal = reinterpret_cast<sysv_signal_t>(dlsym(RTLD_DEFAULT, "__sysv_signal"));
        s_Trap = reinterpret_cast<handler_t>(dlsym(handle, "gk_sigthrow"));
        s_Metis.threads = s_Signal && s_Trap && redirect_imports(reinterpret_cast<void*>(node_nd));
        s_Metis.node_nd = node_nd;
        s_Metis.separator = separator;
    });
}

bool DissectionAvailable()
{
    return s_Metis.node_nd != nullptr;
}

bool DissectionOnThreads()
{
    return s_Metis.threads;
}

bool DissectionOrder(std::int64_t n, std::vector<std::int32_t> start, std::vector<std::int32_t> adjacency, int threads,
                     std::vector<std::int64_t>& order, std::int64_t piece)
{
    order.clear();
    if (!DissectionAvailable() || n < 0 || n >= std::numeric_limits<idx>::max() ||
        start.size() != static_cast<std::size_t>(n) + 1)
        return false;
    if (!s_Metis.threads)
        threads = 1;
    try {
        std::vector<kyPiece> pieces(1);
        pieces[0].vertices.resize(static_cast<std::size_t>(n));
        std::iota(pieces[0].vertices.begin(), pieces[0].vertices.end(), 0);
        pieces[0].start = std::move(start);
        pieces[0].adjacency = std::move(adjacency);
        std::vector<std::int64_t> level{0}, leaves;
        std::atomic<bool> failed{false};
        while (!level.empty()) {
            std::vector<std::int64_t> large;
            for (std::int64_t p : level)
                (static_cast<std::int64_t>(pieces[static_cast<std::size_t>(p)].vertices.size()) > piece ? large
                                                                                                        : leaves)
                    .push_back(p);
            // Each split writes its two parts at places of its own, made before the pass.
            const std::size_t first = pieces.size();
            pieces.resize(first + 2 * large.size());
            std::vector<char> whole(large.size(), 0);
            ParallelParts(large.size(), threads, [&](std::size_t i) {
                kyPiece& p = pieces[static_cast<std::size_t>(large[i])];
                bool alone = false;
                if (!failed.load(std::memory_order_relaxed) && !split(p, &pieces[first + 2 * i], alone))
                    failed.store(true);
                whole[i] = alone;
            });
            if (failed.load())
                return false;
            level.clear();
            for (std::size_t i = 0; i < large.size(); ++i) {
                kyPiece& p = pieces[static_cast<std::size_t>(large[i])];
                if (whole[i]) {
                    leaves.push_back(large[i]);
                    continue;
                }
                std::vector<idx>().swap(p.start);
                std::vector<idx>().swap(p.adjacency);
                for (int s = 0; s < 2; ++s) {
                    p.parts[s] = static_cast<std::int64_t>(first + 2 * i) + s;
                    level.push_back(p.parts[s]);
                }
            }
        }
        // The largest pieces first, so that none is left to end the pass alone.
        std::stable_sort(leaves.begin(), leaves.end(), [&](std::int64_t a, std::int64_t b) {
            return pieces[static_cast<std::size_t>(a)].vertices.size() >
                   pieces[static_cast<std::size_t>(b)].vertices.size();
        });
        ParallelParts(leaves.size(), threads, [&](std::size_t i) {
            kyPiece& p = pieces[static_cast<std::size_t>(leaves[i])];
            if (!p.vertices.empty() && !failed.load(std::memory_order_relaxed) && !order_alone(p))
                failed.store(true);
            std::vector<idx>().swap(p.start);
            std::vector<idx>().swap(p.adjacency);
        });
        if (failed.load())
            return false;
        order.reserve(static_cast<std::size_t>(n));
        gather(pieces, 0, order);
    } catch (const std::bad_alloc&) {
        order.clear();
        return false;
    }
    // Every vertex once, or the whole order is refused.
    if (order.size() != static_cast<std::size_t>(n))
        return false;
    std::vector<char> seen(static_cast<std::size_t>(n), 0);
    for (std::int64_t v : order) {
        if (v < 0 || v >= n || seen[static_cast<std::size_t>(v)])
            return false;
        seen[static_cast<std::size_t>(v)] = 1;
    }
    return true;
}
