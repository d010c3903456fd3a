// The static factorization and the solution of load vectors with its factors, 64 and 128 bits.

#include "fem/system/SkylineKernelsCommon.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <new>
#include <type_traits>

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "qfloat128/double128Lanes.h"
#include "qfloat128/double128Unpacked.h"

namespace kySkylineKernels {

namespace {

bool& held_blocks()
{
    static bool on = false;
    return on;
}

// The static factorization's diagonal step on the columns F of a block from i0, which are K's own or a copy of
// them laid out and indexed as K, the earlier blocks' pivots read from K:
// t = F(r, i) / D(r), D(i) -= t F(r, i), F(r, i) = t.
KY_KERNEL double block_pivot(double* F, const double* K, const int* maxa, int i, int i0)
{
    const int top = top_of(maxa, i);
    double* col = F + maxa[i] + i;
    double d = F[maxa[i]];
    for (int r = top; r <= i - 1; ++r) {
        const double g = col[-r];
        const double t = g / (r < i0 ? K : F)[maxa[r]];
        d -= t * g;
        col[-r] = t;
    }
    return F[maxa[i]] = d;
}

KY_KERNEL double128 block_pivot(double128* F, const double128* K, const int* maxa, int i, int i0)
{
    const int top = top_of(maxa, i);
    double128* col = F + maxa[i] + i;
    ex::Cell d = ex::cell(b(F[maxa[i]]));
    for (int r = top; r <= i - 1; ++r) {
        const double128 g = col[-r];
        const double128 t = g / (r < i0 ? K : F)[maxa[r]];
        const ex::Bits tb = b(t);
        ex::sub_product(d, ex::factor(tb), tb, b(g));
        col[-r] = t;
    }
    return F[maxa[i]] = ex::value(ex::bits(d));
}

// The block's own rows, in F as in block_pivot: each column's pivot once its rows above are in, and then its row
// applied to the block's columns beyond it, which share the pass over it. Each column still takes its rows in
// ascending order. True when a pivot not above zero was let go.
template <int B, int G, typename W, typename T>
KY_KERNEL bool finish_rows(T* F, const T* K, const int* maxa, int i0, int nb, bool tolerate)
{
    bool tolerated = false;
    for (int i = i0; i < i0 + nb; ++i) {
        // Not above zero, NaN included: a mechanism or a loss of every digit.
        if (!positive(block_pivot(F, K, maxa, i, i0))) {
            if (!tolerate)
                throw i;
            tolerated = true;
        }
        if (i + 1 < i0 + nb)
            reduce_by_final_rows<Kind::statics, B, W, G>(F, maxa, i + 1, i0 + nb - i - 1, i + 1, i);
    }
    return tolerated;
}

template <int B, int G, typename W, typename T>
KY_KERNEL bool finish_block(T* K, const int* maxa, int i0, int nb, bool tolerate)
{
    return finish_rows<B, G, W>(K, K, maxa, i0, nb, tolerate);
}

template <int B, int G, typename W, typename T>
KY_KERNEL int factorize_body(kyRunControl* model, T* K, const int* maxa, int n, bool tolerate)
{
    int result = 1;
    // A zero or negative first pivot is a mechanism as much as any later one.
    if (n >= 1 && !positive(K[maxa[1]])) {
        if (!tolerate)
            throw 1;
        result = 0;
    }
    int shown = -1;
    for (int i0 = 2; i0 <= n; i0 += B) {
        const int nb = std::min(B, n - i0 + 1);
        poll_columns(model, i0, i0 + nb, n, shown);
        reduce_by_final_rows<Kind::statics, B, W, G>(K, maxa, i0, nb, i0);
        if (finish_block<B, G, W>(K, maxa, i0, nb, tolerate))
            result = 0;
    }
    return result;
}

// Columns to a block: each earlier column is read once for all of them, G of them to each pass in registers.
constexpr int kBlockAvx2 = 8, kBlockPortable = 8, kBlockWords = 4;

// One thread's pieces of the shared factorization: a block of columns reduced by the final rows from rowBegin to
// rowEnd, and the block's own rows and pivots.
template <typename T> struct StaticSteps {
    void (*block)(T* K, const int* maxa, int c0, int nb, int rowEnd, int rowBegin);
    bool (*finish)(T* K, const int* maxa, int c0, int nb, bool tolerate);
    // The same on copies of the block's columns.
    void (*block_copy)(const T* K, T* W, const int* maxa, int c0, int nb, int rowEnd, int rowBegin);
    bool (*finish_copy)(T* F, const T* K, const int* maxa, int c0, int nb, bool tolerate);
};

__attribute__((target("avx2"))) int factorize_avx2(kyRunControl* model, double* K, const int* maxa, int n,
                                                   bool tolerate)
{
    return factorize_body<kBlockAvx2, 8, v4d>(model, K, maxa, n, tolerate);
}

int factorize_portable(kyRunControl* model, double* K, const int* maxa, int n, bool tolerate)
{
    return factorize_body<kBlockPortable, 4, p4d>(model, K, maxa, n, tolerate);
}

KY_WORDS int factorize_words(kyRunControl* model, double128* K, const int* maxa, int n, bool tolerate)
{
    return factorize_body<kBlockWords, 4, p4d>(model, K, maxa, n, tolerate);
}

int factorize_plain(kyRunControl* model, double128* K, const int* maxa, int n, bool tolerate)
{
    return factorize_body<kBlockWords, 4, p4d>(model, K, maxa, n, tolerate);
}

KY_WORDS void block_words(double128* K, const int* maxa, int c0, int nb, int rowEnd, int rowBegin)
{
    reduce_by_final_rows<Kind::statics, kBlockWords, p4d, 4>(K, maxa, c0, nb, rowEnd, rowBegin);
}
KY_WORDS bool finish_words(double128* K, const int* maxa, int c0, int nb, bool tolerate)
{
    return finish_block<kBlockWords, 4, p4d>(K, maxa, c0, nb, tolerate);
}
void block_plain(double128* K, const int* maxa, int c0, int nb, int rowEnd, int rowBegin)
{
    reduce_by_final_rows<Kind::statics, kBlockWords, p4d, 4>(K, maxa, c0, nb, rowEnd, rowBegin);
}
bool finish_plain(double128* K, const int* maxa, int c0, int nb, bool tolerate)
{
    return finish_block<kBlockWords, 4, p4d>(K, maxa, c0, nb, tolerate);
}
__attribute__((target("avx2"))) void block_avx2(double* K, const int* maxa, int c0, int nb, int rowEnd, int rowBegin)
{
    reduce_by_final_rows<Kind::statics, kBlockAvx2, v4d, 8>(K, maxa, c0, nb, rowEnd, rowBegin);
}
__attribute__((target("avx2"))) bool finish_avx2(double* K, const int* maxa, int c0, int nb, bool tolerate)
{
    return finish_block<kBlockAvx2, 8, v4d>(K, maxa, c0, nb, tolerate);
}
void block_portable(double* K, const int* maxa, int c0, int nb, int rowEnd, int rowBegin)
{
    reduce_by_final_rows<Kind::statics, kBlockPortable, p4d, 4>(K, maxa, c0, nb, rowEnd, rowBegin);
}
bool finish_portable(double* K, const int* maxa, int c0, int nb, bool tolerate)
{
    return finish_block<kBlockPortable, 4, p4d>(K, maxa, c0, nb, tolerate);
}
KY_WORDS void block_copy_words(const double128* K, double128* W, const int* maxa, int c0, int nb, int rowEnd,
                               int rowBegin)
{
    reduce_rows_into<Kind::statics, kBlockWords, p4d, 4>(K, W, K, maxa, c0, nb, rowEnd, rowBegin);
}
KY_WORDS bool finish_copy_words(double128* F, const double128* K, const int* maxa, int c0, int nb, bool tolerate)
{
    return finish_rows<kBlockWords, 4, p4d>(F, K, maxa, c0, nb, tolerate);
}
void block_copy_plain(const double128* K, double128* W, const int* maxa, int c0, int nb, int rowEnd, int rowBegin)
{
    reduce_rows_into<Kind::statics, kBlockWords, p4d, 4>(K, W, K, maxa, c0, nb, rowEnd, rowBegin);
}
bool finish_copy_plain(double128* F, const double128* K, const int* maxa, int c0, int nb, bool tolerate)
{
    return finish_rows<kBlockWords, 4, p4d>(F, K, maxa, c0, nb, tolerate);
}
__attribute__((target("avx2"))) void block_copy_avx2(const double* K, double* W, const int* maxa, int c0, int nb,
                                                     int rowEnd, int rowBegin)
{
    reduce_rows_into<Kind::statics, kBlockAvx2, v4d, 8>(K, W, K, maxa, c0, nb, rowEnd, rowBegin);
}
__attribute__((target("avx2"))) bool finish_copy_avx2(double* F, const double* K, const int* maxa, int c0, int nb,
                                                      bool tolerate)
{
    return finish_rows<kBlockAvx2, 8, v4d>(F, K, maxa, c0, nb, tolerate);
}
void block_copy_portable(const double* K, double* W, const int* maxa, int c0, int nb, int rowEnd, int rowBegin)
{
    reduce_rows_into<Kind::statics, kBlockPortable, p4d, 4>(K, W, K, maxa, c0, nb, rowEnd, rowBegin);
}
bool finish_copy_portable(double* F, const double* K, const int* maxa, int c0, int nb, bool tolerate)
{
    return finish_rows<kBlockPortable, 4, p4d>(F, K, maxa, c0, nb, tolerate);
}

// On a busy machine a thread of a shared factorisation that the system has set aside for another program stalls
// the others until its turn comes again, a few milliseconds later. Short turns (the scheduler's latency hint,
// here a tenth of a millisecond) give the thread no more processor time, but bring it back sooner. Where the
// system has no such hint the request changes nothing.
class ShortTurns {
public:
    ShortTurns()
    {
        m_set = syscall(SYS_sched_getattr, 0, &m_saved, sizeof m_saved, 0) == 0 && m_saved.sched_policy == SCHED_OTHER;
        if (!m_set)
            return;
        Attributes shorter = m_saved;
        shorter.sched_runtime = 100000; // nanoseconds
        m_set = syscall(SYS_sched_setattr, 0, &shorter, 0) == 0;
    }
    ~ShortTurns()
    {
        if (m_set)
            syscall(SYS_sched_setattr, 0, &m_saved, 0);
    }
    ShortTurns(const ShortTurns&) = delete;
    ShortTurns& operator=(const ShortTurns&) = delete;

private:
    // The system's record of a thread's scheduling (sched_setattr), laid out as it defines it.
    struct Attributes {
        std::uint32_t size = sizeof(Attributes), sched_policy = 0;
        std::uint64_t sched_flags = 0;
        std::int32_t sched_nice = 0;
        std::uint32_t sched_priority = 0;
        std::uint64_t sched_runtime = 0, sched_deadline = 0, sched_period = 0;
        std::uint32_t sched_util_min = 0, sched_util_max = 0;
    };
    Attributes m_saved;
    bool m_set = false;
};

// The elimination on `parts` threads, each holding up to kAhead blocks of B columns, taken in order. A thread
// finishes its first block once every column before it is final, as eliminate_shared does; while it waits for
// the threads before it, it reduces its later blocks (or takes another) by the rows already final, kAheadRows
// rows at a time, so that it sees to its first block again soon. On a busy machine a thread the system holds
// back then stalls the others only once they have run out of such work, not at once. Each term is the dot
// product it is on one thread, in the same order, so the factors are the same bits; a failure stops every
// thread as in eliminate_shared, and the equation named is the first one in order.
constexpr int kAhead = 8;
constexpr int kAheadRows = 16;

template <typename Block, typename Finish>
void eliminate_ahead(kyRunControl* model, const int* maxa, int n, int first, int parts, int B, const Block& block,
                     const Finish& finish)
{
    std::atomic<int> final{first}; // the columns before it are final
    std::atomic<int> next{first};  // the first block no thread has taken
    std::atomic<bool> stop{false};
    std::mutex failing;
    std::exception_ptr failure;
    int shown = -1;
    run_parts(parts, [&](int p) {
        const ShortTurns turns;
        struct Held {
            int c0, nb;
            int done; // the rows before it are applied
        };
        Held held[kAhead];
        int count = 0;
        auto take = [&] {
            const int c0 = next.fetch_add(B);
            if (c0 > n)
                return false;
            if (p == 0)
                poll_columns(model, c0, c0 + 1, n, shown);
            Held h{c0, std::min(B, n - c0 + 1), c0};
            for (int i = c0; i < c0 + h.nb; ++i)
                h.done = std::min(h.done, top_of(maxa, i) + 1);
            held[count++] = h;
            return true;
        };
        try {
            while (!stop.load(std::memory_order_relaxed)) {
                if (count == 0 && !take())
                    break;
                const int f = final.load(std::memory_order_acquire);
                Held& h0 = held[0];
                if (f > h0.done) {
                    block(h0.c0, h0.nb, std::min(f, h0.c0), h0.done);
                    h0.done = f;
                }
                // A block that reaches no column before it still waits for them: blocks finish in order.
                if (f >= h0.c0) {
                    finish(h0.c0, h0.nb);
                    final.store(h0.c0 + h0.nb, std::memory_order_release);
                    std::copy(held + 1, held + count, held);
                    --count;
                    continue;
                }
                // With only the block before it to come, the first block is soon due: no other work then.
                bool worked = false;
                if (h0.c0 - f > B) {
                    for (int k = 1; k < count && !worked; ++k) {
                        Held& h = held[k];
                        const int to = std::min({f, h.c0, h.done + kAheadRows});
                        if (to > h.done) {
                            block(h.c0, h.nb, to, h.done);
                            h.done = to;
                            worked = true;
                        }
                    }
                    if (!worked && count < kAhead)
                        worked = take();
                }
                // Pauses first, then the processor to whatever else is waiting for it: with two of these threads on
                // one processor, the one that waits must let the other finish its block.
                for (int spins = 0;
                     !worked && final.load(std::memory_order_acquire) == f && !stop.load(std::memory_order_relaxed);
                     ++spins) {
                    if (spins < 2000)
                        _mm_pause();
                    else
                        std::this_thread::yield();
                }
            }
        } catch (...) {
            const std::lock_guard lock(failing);
            if (!failure)
                failure = std::current_exception();
            stop.store(true);
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

// Pieces of the elimination below: rows a thread applies to a block ahead at a time, how far ahead of the due block
// it looks for one, and the bit of a block's state that says a thread works on it (kept by a finished block).
constexpr int kStripRows = 16;
constexpr int kReach = 256;
constexpr int kHeld = 1 << 30;

// The thread of the elimination that holds the due block may be set aside by the system for milliseconds, and
// every other thread would wait for it. So a block's columns are worked on in a copy, each term K's own less its
// dot product, and its final values come out in a copy of their own: any thread can then do the due block's
// step again from the rows already final, and the first to have the final values hands them on; K takes them
// once, and the block is final. A thread set aside that comes back only writes values already written, or into
// copies no one reads any more. A due block held past a deadline (a fifth of a millisecond beyond the time its piece
// takes at a quarter of one processor's speed) is done again by a thread with nothing else to do.
constexpr std::int64_t kTakeOverAfterNs = 200000;

std::int64_t& takeover_after_ns()
{
    static std::int64_t ns = kTakeOverAfterNs;
    return ns;
}

// The deadline of a piece of `rows` rows of a block of `terms` terms and `columns` columns started now.
template <typename T> std::int64_t deadline_of(std::int64_t now, std::size_t terms, int rows, int columns)
{
    if (takeover_after_ns() == 0)
        return now;
    const double nsPerTerm = sizeof(T) == sizeof(double) ? 0.5 : 20.0;
    return now + takeover_after_ns() +
           static_cast<std::int64_t>(nsPerTerm * static_cast<double>(terms) * (rows + columns));
}

std::int64_t clock_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A word the threads sleep on until it changes, or for at most a given time.
class Wakeup {
public:
    unsigned seen() const { return m_word.load(std::memory_order_acquire); }
    void changed()
    {
        m_word.fetch_add(1, std::memory_order_seq_cst);
        if (m_sleepers.load(std::memory_order_seq_cst) > 0)
            syscall(SYS_futex, reinterpret_cast<unsigned*>(&m_word), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr, nullptr,
                    0);
    }
    // Spins a little while, then sleeps; returns after a change or once `until` (steady clock) has passed.
    void wait(unsigned seen, std::int64_t until)
    {
        const std::int64_t spinUntil = std::min(until, clock_ns() + 30000);
        for (int spins = 0; m_word.load(std::memory_order_acquire) == seen; ++spins) {
            _mm_pause();
            if (spins % 64 == 63 && clock_ns() > spinUntil)
                break;
        }
        const std::int64_t left = until - clock_ns();
        if (m_word.load(std::memory_order_acquire) != seen || left <= 0)
            return;
        m_sleepers.fetch_add(1, std::memory_order_seq_cst);
        const timespec limit{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
        if (m_word.load(std::memory_order_seq_cst) == seen)
            syscall(SYS_futex, reinterpret_cast<unsigned*>(&m_word), FUTEX_WAIT_PRIVATE, seen, &limit, nullptr, 0);
        m_sleepers.fetch_sub(1, std::memory_order_seq_cst);
    }

private:
    std::atomic<unsigned> m_word{0};
    std::atomic<int> m_sleepers{0};
};

template <typename T>
void eliminate_copies(kyRunControl* model, T* K, const int* maxa, int n, int first, int parts, int B, bool tolerate,
                      const StaticSteps<T>& steps, std::atomic<bool>& tolerated)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (n < first)
        return;
    const int blocks = (n - first + B) / B;
    struct alignas(64) Block {
        std::atomic<int> state{0};        // rows before it are applied to the copy; kHeld while a thread works on it
        std::atomic<std::int64_t> due{0}; // when its holder, or a thread that took its step over, should be done
        std::atomic<T*> work{nullptr};    // the copy it is reduced in
        std::atomic<T*> values{nullptr};  // its final values, once a thread has them
        std::atomic<bool> copied{false};  // and those written into K
    };
    std::vector<Block> all(static_cast<std::size_t>(blocks));
    auto start = [&](int j) { return first + j * B; };
    auto width = [&](int j) { return std::min(B, n - start(j) + 1); };
    auto terms = [&](int j) { return static_cast<std::size_t>(maxa[start(j) + width(j)] - maxa[start(j)]); };
    auto copy_of = [&](const T* from, int j) {
        T* to = static_cast<T*>(std::malloc(terms(j) * sizeof(T)));
        if (!to)
            throw std::bad_alloc();
        std::memcpy(static_cast<void*>(to), from, terms(j) * sizeof(T));
        return to;
    };
    for (int j = 0; j < blocks; ++j) {
        int done = start(j);
        for (int i = start(j); i < start(j) + width(j); ++i)
            done = std::min(done, top_of(maxa, i) + 1);
        all[static_cast<std::size_t>(j)].state.store(done, std::memory_order_relaxed);
    }
    // The block's copy, made from K's own terms by the first thread that needs it (they stay in K until the
    // block is final, and no thread works on a block after that).
    auto work_of = [&](int j) {
        Block& b = all[static_cast<std::size_t>(j)];
        T* w = b.work.load(std::memory_order_acquire);
        if (w)
            return w;
        T* mine = copy_of(K + maxa[start(j)], j);
        if (b.work.compare_exchange_strong(w, mine, std::memory_order_acq_rel))
            return mine;
        std::free(mine);
        return w;
    };
    std::atomic<int> final{first}; // the columns before it are final in K
    std::atomic<bool> stop{false};
    Wakeup wakeup;
    // The first column each thread's current step may touch; the copies of blocks wholly before every thread's
    // are no longer read.
    std::vector<std::atomic<int>> reading(static_cast<std::size_t>(parts));
    for (auto& r : reading)
        r.store(first, std::memory_order_relaxed);
    std::mutex freeing;
    int freed = 0; // the blocks before it have no copies
    auto free_copies = [&](int upTo) {
        for (; freed < upTo; ++freed) {
            Block& b = all[static_cast<std::size_t>(freed)];
            std::free(b.work.exchange(nullptr));
            std::free(b.values.exchange(nullptr));
        }
    };
    auto release_read = [&] {
        const std::unique_lock lock(freeing, std::try_to_lock);
        if (!lock.owns_lock())
            return;
        int low = final.load(std::memory_order_seq_cst);
        for (auto& r : reading)
            low = std::min(low, r.load(std::memory_order_seq_cst));
        int j = freed;
        while (j < blocks && start(j) + width(j) <= low)
            ++j;
        free_copies(j);
    };
    std::mutex failing;
    std::exception_ptr failure;
    // Escape before any thread starts, since the calling thread may come to its first step last.
    int shown = -1, polled = first;
    poll_columns(model, first, first + 1, n, shown);
    run_parts(parts, [&](int p) {
        const ShortTurns turns;
        std::atomic<int>& mine = reading[static_cast<std::size_t>(p)];
        try {
            for (;;) {
                const unsigned seen = wakeup.seen();
                if (stop.load(std::memory_order_relaxed))
                    break;
                int f = final.load(std::memory_order_seq_cst);
                for (;;) {
                    mine.store(f, std::memory_order_seq_cst);
                    const int again = final.load(std::memory_order_seq_cst);
                    if (again == f)
                        break;
                    f = again;
                }
                if (f > n)
                    break;
                if (p == 0 && f != polled) {
                    polled = f;
                    poll_columns(model, f, f + 1, n, shown);
                }
                const int d = (f - first) / B, nb = width(d);
                Block& due = all[static_cast<std::size_t>(d)];
                // Its final values are found: into K (again, if a thread writing them was set aside), and on.
                if (T* values = due.values.load(std::memory_order_acquire)) {
                    if (!due.copied.load(std::memory_order_acquire)) {
                        std::memcpy(static_cast<void*>(K + maxa[f]), values, terms(d) * sizeof(T));
                        due.copied.store(true, std::memory_order_release);
                    }
                    int expected = f;
                    if (final.compare_exchange_strong(expected, f + nb, std::memory_order_acq_rel)) {
                        wakeup.changed();
                        release_read();
                    }
                    continue;
                }
                // The due block: this thread's if free, or taken over from a holder that has kept it too long.
                int was = due.state.load(std::memory_order_acquire);
                bool take = false;
                const std::int64_t now = clock_ns();
                const std::int64_t by = deadline_of<T>(now, terms(d), f - (was & ~kHeld), nb);
                if (!(was & kHeld)) {
                    take = due.state.compare_exchange_strong(was, was | kHeld, std::memory_order_acquire);
                    if (take)
                        due.due.store(by, std::memory_order_relaxed);
                } else {
                    std::int64_t expected = due.due.load(std::memory_order_relaxed);
                    take = now > expected && due.due.compare_exchange_strong(expected, by, std::memory_order_relaxed);
                }
                if (take) {
                    T* w = work_of(d);
                    const int from = was & ~kHeld;
                    if (f > from)
                        steps.block_copy(K, w - maxa[f], maxa, f, nb, f, from);
                    T* values = copy_of(w, d);
                    bool tol = false;
                    try {
                        tol = steps.finish_copy(values - maxa[f], K, maxa, f, nb, tolerate);
                    } catch (...) {
                        std::free(values);
                        // A thread that took the step over too late may have read K's final values as its own:
                        // what it found is void once the block has its values.
                        if (due.values.load(std::memory_order_acquire))
                            continue;
                        throw;
                    }
                    T* none = nullptr;
                    if (due.values.compare_exchange_strong(none, values, std::memory_order_acq_rel)) {
                        if (tol)
                            tolerated.store(true, std::memory_order_relaxed);
                    } else {
                        std::free(values);
                    }
                    wakeup.changed();
                    continue;
                }
                // The nearest block ahead that lacks rows already final.
                bool worked = false;
                for (int j = d + 1; j < std::min(blocks, d + 1 + kReach) && !worked; ++j) {
                    Block& b = all[static_cast<std::size_t>(j)];
                    was = b.state.load(std::memory_order_relaxed);
                    if ((was & kHeld) || was >= f)
                        continue;
                    if (!b.state.compare_exchange_strong(was, was | kHeld, std::memory_order_acquire))
                        continue;
                    const int c0 = start(j), to = std::min(f, was + kStripRows);
                    b.due.store(deadline_of<T>(clock_ns(), terms(j), to - was, 0), std::memory_order_relaxed);
                    steps.block_copy(K, work_of(j) - maxa[c0], maxa, c0, width(j), to, was);
                    b.state.store(to, std::memory_order_release);
                    wakeup.changed();
                    worked = true;
                }
                if (!worked)
                    wakeup.wait(seen, due.due.load(std::memory_order_relaxed) + 1000);
            }
        } catch (...) {
            {
                const std::lock_guard lock(failing);
                if (!failure)
                    failure = std::current_exception();
            }
            stop.store(true);
            wakeup.changed();
        }
    });
    free_copies(blocks);
    if (failure)
        std::rethrow_exception(failure);
}

template <typename T>
int factorize_shared(kyRunControl* model, T* K, const int* maxa, int n, bool tolerate, int parts, int B,
                     const StaticSteps<T>& steps)
{
    int result = 1;
    if (n >= 1 && !positive(K[maxa[1]])) {
        if (!tolerate)
            throw 1;
        result = 0;
    }
    std::atomic<bool> tolerated{false};
    auto block = [&](int c0, int nb, int rowEnd, int rowBegin) { steps.block(K, maxa, c0, nb, rowEnd, rowBegin); };
    auto done = [&](int c0, int nb) {
        if (steps.finish(K, maxa, c0, nb, tolerate))
            tolerated.store(true, std::memory_order_relaxed);
    };
    if (held_blocks())
        eliminate_ahead(model, maxa, n, 2, parts, B, block, done);
    else
        eliminate_copies(model, K, maxa, n, 2, parts, B, tolerate, steps, tolerated);
    return tolerated.load() ? 0 : result;
}

// ---- solution with the static factors

constexpr int kGroup = 4; // right-hand sides per pass

// The 64-bit forward product: L V rounded to binary128, then to double.
KY_KERNEL double reduce_product(double l, const double128& v)
{
    return ex::to_double(ex::mul(l, b(v)));
}

KY_KERNEL ex::Bits reduce_product(const double128& l, const double128& v)
{
    return ex::mul(b(l), b(v));
}

template <int G> KY_KERNEL void forward(const double* K, double128* const* V, const int* maxa, int n)
{
    for (int i = 2; i <= n; ++i) {
        const ptrdiff_t len = maxa[i + 1] - maxa[i] - 1;
        if (len <= 0)
            continue;
        const double* L = K + maxa[i] + 1;
        double s[G];
        const double128* v[G];
        for (int q = 0; q < G; ++q) {
            s[q] = 0.0;
            v[q] = V[q] + i - 1;
        }
        for (ptrdiff_t j = 0; j < len; ++j) {
            const double l = L[j];
            for (int q = 0; q < G; ++q)
                s[q] += reduce_product(l, v[q][-j]);
        }
        for (int q = 0; q < G; ++q)
            V[q][i] = ex::value(ex::sub(b(V[q][i]), ex::widen(s[q])));
    }
}

template <int G> KY_KERNEL void forward(const double128* K, double128* const* V, const int* maxa, int n)
{
    for (int i = 2; i <= n; ++i) {
        const ptrdiff_t len = maxa[i + 1] - maxa[i] - 1;
        if (len <= 0)
            continue;
        const double128* L = K + maxa[i] + 1;
        ex::Bits s[G];
        const double128* v[G];
        for (int q = 0; q < G; ++q) {
            s[q] = ex::Bits{0, 0};
            v[q] = V[q] + i - 1;
        }
        for (ptrdiff_t j = 0; j < len; ++j) {
            const ex::Bits l = b(L[j]);
            for (int q = 0; q < G; ++q)
                s[q] = ex::add(s[q], ex::mul(l, b(v[q][-j])));
        }
        for (int q = 0; q < G; ++q)
            V[q][i] = ex::value(ex::sub(b(V[q][i]), s[q]));
    }
}

KY_KERNEL ex::Bits back_step(ex::Bits v, double l, ex::Bits vi)
{
    return ex::sub_product(v, l, vi);
}
KY_KERNEL ex::Bits back_step(ex::Bits v, const double128& l, ex::Bits vi)
{
    return ex::sub_product(v, b(l), vi);
}

// ---- the 64-bit forward product by error-free transformations on FMA

// A reduced entry as hi + lo + a rest below 2^-106 of it; hi is NaN for a value outside the range in which
// the products below stay normal doubles, and those take the integer path.
struct Split {
    double hi, lo;
};

KY_KERNEL Split split_of(const double128& v)
{
    const ex::Bits x = b(v);
    const int e = ex::exponent(x) - 16383;
    if (e < -900 || e > 900) {
        if (ex::is_zero(x))
            return Split{(x.hi & ex::kSign) ? -0.0 : 0.0, 0.0};
        return Split{__builtin_nan(""), 0.0};
    }
    const double hi = ex::to_double(x);
    return Split{hi, ex::to_double(ex::sub(x, ex::widen(hi)))};
}

KY_KERNEL double power_of_two_part(double a, std::uint64_t& fraction)
{
    std::uint64_t r;
    std::memcpy(&r, &a, 8);
    fraction = r & ((1ULL << 52) - 1);
    r &= 0x7ffULL << 52;
    double p;
    std::memcpy(&p, &r, 8);
    return p;
}

// L V rounded to binary128 and then to double, as the reference forms it. The product is formed to about
// 2^-104 of itself in doubles; unless that leaves it within reach of a midpoint between two doubles (or at a
// power of two, where the midpoints are uneven, or out of range) its double is the one of the exact product,
// which is also the one of the binary128 product. The rest go the exact way.
KY_KERNEL double eft_product(double l, const Split& sp, const double128& v)
{
    if (l == 0.0 || sp.hi == 0.0) {
        if (sp.hi == sp.hi)
            return l * sp.hi; // a zero with the sign of the product
        return reduce_product(l, v);
    }
    const double ph = l * sp.hi;
    const double e1 = __builtin_fma(l, sp.hi, -ph);
    const double t = __builtin_fma(l, sp.lo, e1);
    const double r = ph + t;
    const double e2 = (ph - r) + t;
    std::uint64_t fraction;
    const double p2 = power_of_two_part(r, fraction);
    const bool ok = p2 >= 0x1p-900 && p2 <= 0x1p1000 && fraction != 0 && std::fabs(e2) < p2 * 0x1p-53 - p2 * 0x1p-101;
    if (ok) [[likely]]
        return r;
    return reduce_product(l, v);
}

// Four terms of eft_product at once: L(j..j+3) against the splits at sp[0], sp[-1], sp[-2], sp[-3]. False
// when any of them needs more than the common case, which eft_product then takes term by term.
__attribute__((target("avx2,fma"), always_inline)) inline bool eft_products4(__m256d l, const Split* sp, double* out)
{
    static_assert(sizeof(Split) == 2 * sizeof(double), "splits are packed pairs");
    const __m256d a = _mm256_loadu_pd(&sp[-3].hi), c = _mm256_loadu_pd(&sp[-1].hi);
    // [h3 h1 h2 h0] and [l3 l1 l2 l0] into term order.
    const __m256d hi = _mm256_permute4x64_pd(_mm256_unpacklo_pd(a, c), 0x27);
    const __m256d lo = _mm256_permute4x64_pd(_mm256_unpackhi_pd(a, c), 0x27);
    const __m256d ph = _mm256_mul_pd(l, hi);
    const __m256d e1 = _mm256_fmsub_pd(l, hi, ph);
    const __m256d t = _mm256_fmadd_pd(l, lo, e1);
    const __m256d r = _mm256_add_pd(ph, t);
    const __m256d e2 = _mm256_add_pd(_mm256_sub_pd(ph, r), t);
    const __m256i ri = _mm256_castpd_si256(r);
    const __m256d p2 = _mm256_castsi256_pd(_mm256_and_si256(ri, _mm256_set1_epi64x(0x7ffLL << 52)));
    const __m256i fraction = _mm256_and_si256(ri, _mm256_set1_epi64x((1LL << 52) - 1));
    const __m256d bound =
        _mm256_sub_pd(_mm256_mul_pd(p2, _mm256_set1_pd(0x1p-53)), _mm256_mul_pd(p2, _mm256_set1_pd(0x1p-101)));
    const __m256d ae2 = _mm256_andnot_pd(_mm256_set1_pd(-0.0), e2);
    __m256d ok = _mm256_and_pd(_mm256_cmp_pd(p2, _mm256_set1_pd(0x1p-900), _CMP_GE_OQ),
                               _mm256_cmp_pd(p2, _mm256_set1_pd(0x1p1000), _CMP_LE_OQ));
    ok = _mm256_and_pd(ok, _mm256_cmp_pd(ae2, bound, _CMP_LT_OQ));
    ok = _mm256_andnot_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(fraction, _mm256_setzero_si256())), ok);
    // A zero factor gives the product's signed zero, unless the split stands for a value out of range.
    const __m256d zero = _mm256_setzero_pd();
    const __m256d z = _mm256_or_pd(_mm256_cmp_pd(l, zero, _CMP_EQ_OQ), _mm256_cmp_pd(hi, zero, _CMP_EQ_OQ));
    const __m256d good = _mm256_or_pd(ok, _mm256_and_pd(z, _mm256_cmp_pd(hi, hi, _CMP_ORD_Q)));
    if (_mm256_movemask_pd(good) != 0xf)
        return false;
    _mm256_storeu_pd(out, _mm256_blendv_pd(r, ph, z));
    return true;
}

// s plus the products L(t) V(-t) for t = 0..count-1 in that order, one by one: the terms of a run of four that
// need more than the common case, and the tails. Out of line, so that the common loop keeps its registers.
[[gnu::noinline]] __attribute__((target("avx2,fma"))) double eft_terms(double s, const double* L, const Split* sp,
                                                                       const double128* v, int count)
{
    for (int t = 0; t < count; ++t)
        s += eft_product(L[t], sp[-t], v[-t]);
    return s;
}

template <int G>
__attribute__((target("avx2,fma"), always_inline)) inline void forward_eft(const double* K, double128* const* V,
                                                                           Split* const* S, const int* maxa, int n)
{
    for (int q = 0; q < G; ++q)
        S[q][1] = split_of(V[q][1]);
    for (int i = 2; i <= n; ++i) {
        const ptrdiff_t len = maxa[i + 1] - maxa[i] - 1;
        const double* L = K + maxa[i] + 1;
        double s[G];
        const double128* v[G];
        const Split* sp[G];
        for (int q = 0; q < G; ++q) {
            s[q] = 0.0;
            v[q] = V[q] + i - 1;
            sp[q] = S[q] + i - 1;
        }
        ptrdiff_t j = 0;
        for (; j + 4 <= len; j += 4) {
            const __m256d l4 = _mm256_loadu_pd(L + j);
            for (int q = 0; q < G; ++q) {
                double r[4];
                if (eft_products4(l4, sp[q] - j, r))
                    s[q] = (((s[q] + r[0]) + r[1]) + r[2]) + r[3];
                else
                    s[q] = eft_terms(s[q], L + j, sp[q] - j, v[q] - j, 4);
            }
        }
        if (j < len)
            for (int q = 0; q < G; ++q)
                s[q] = eft_terms(s[q], L + j, sp[q] - j, v[q] - j, static_cast<int>(len - j));
        for (int q = 0; q < G; ++q) {
            if (len > 0)
                V[q][i] = ex::value(ex::sub(b(V[q][i]), ex::widen(s[q])));
            S[q][i] = split_of(V[q][i]);
        }
    }
}

template <int G, typename T> KY_KERNEL void diagonal(const T* K, double128* const* V, const int* maxa, int from, int to)
{
    for (int i = from; i <= to; ++i) {
        const double128 d(K[maxa[i]]);
        for (int q = 0; q < G; ++q)
            V[q][i] /= d;
    }
}

// The back-substitution's updates of rows kfrom..kto by columns hi down to lo. Each row takes its columns in
// descending order, as the column-by-column loop gives them, so any split of the rows gives the same bits.
template <int G, typename T>
KY_KERNEL void back_rows(const T* K, double128* const* V, const int* maxa, int hi, int lo, int kfrom, int kto)
{
    for (int i = hi; i >= lo; --i) {
        const int k0 = std::max(top_of(maxa, i), kfrom), k1 = std::min(i - 1, kto);
        if (k1 < k0)
            continue;
        const T* L = K + maxa[i] + i; // L[-k] is row k
        ex::Bits vi[G];
        double128* v[G];
        for (int q = 0; q < G; ++q) {
            vi[q] = b(V[q][i]);
            v[q] = V[q];
        }
        for (int k = k1; k >= k0; --k) {
            const T l = L[-k];
            for (int q = 0; q < G; ++q)
                v[q][k] = ex::value(back_step(b(v[q][k]), l, vi[q]));
        }
    }
}

// The 64-bit factors' back-substitution on unpacked accumulators (same roundings).
template <int G>
KY_KERNEL void back_rows(const double* K, ex::Unpacked* const* U, const int* maxa, int hi, int lo, int kfrom, int kto)
{
    for (int i = hi; i >= lo; --i) {
        const int k0 = std::max(top_of(maxa, i), kfrom), k1 = std::min(i - 1, kto);
        if (k1 < k0)
            continue;
        const double* L = K + maxa[i] + i; // L[-k] is row k
        ex::Multiplier m[G];
        ex::Unpacked* u[G];
        for (int q = 0; q < G; ++q) {
            m[q] = ex::multiplier(U[q][i]);
            u[q] = U[q];
        }
        for (int k = k1; k >= k0; --k) {
            const double l = L[-k];
            for (int q = 0; q < G; ++q)
                ex::sub_product(u[q][k], l, m[q]);
        }
    }
}

// Load vectors unpacked for the back-substitution, and packed again after it.
class Unpacked {
public:
    Unpacked(double128* const* V, int count, int n)
        : m_V(V), m_count(count), m_n(n), m_store(static_cast<std::size_t>(count) * (static_cast<std::size_t>(n) + 1)),
          m_rows(count)
    {
        for (int q = 0; q < count; ++q) {
            ex::Unpacked* u = m_store.data() + static_cast<std::size_t>(q) * (static_cast<std::size_t>(n) + 1);
            m_rows[static_cast<std::size_t>(q)] = u;
            for (int k = 1; k <= n; ++k)
                u[k] = ex::unpack(b(V[q][k]));
        }
    }
    ex::Unpacked* const* rows() const { return m_rows.data(); }
    void pack() const
    {
        for (int q = 0; q < m_count; ++q)
            for (int k = 1; k <= m_n; ++k)
                m_V[q][k] = ex::value(ex::pack(m_rows[static_cast<std::size_t>(q)][k]));
    }

private:
    double128* const* m_V;
    int m_count, m_n;
    std::vector<ex::Unpacked> m_store;
    std::vector<ex::Unpacked*> m_rows;
};

template <typename T, typename S>
KY_KERNEL void back_rows_in_groups(const T* K, S* const* V, int count, const int* maxa, int hi, int lo, int kfrom,
                                   int kto)
{
    int q = 0;
    for (; q + kGroup <= count; q += kGroup)
        back_rows<kGroup>(K, V + q, maxa, hi, lo, kfrom, kto);
    switch (count - q) {
    case 3:
        back_rows<3>(K, V + q, maxa, hi, lo, kfrom, kto);
        break;
    case 2:
        back_rows<2>(K, V + q, maxa, hi, lo, kfrom, kto);
        break;
    case 1:
        back_rows<1>(K, V + q, maxa, hi, lo, kfrom, kto);
        break;
    default:
        break;
    }
}

template <typename T>
void back_rows_of(const T* K, double128* const* V, int count, const int* maxa, int hi, int lo, int kfrom, int kto)
{
    back_rows_in_groups(K, V, count, maxa, hi, lo, kfrom, kto);
}

// The unpacked steps are shifts, counts of leading zeros and wide products: with BMI2 and LZCNT they take
// fewer instructions and registers.
__attribute__((target("avx2,fma,bmi,bmi2,lzcnt"))) void
back_rows_bmi(const double* K, ex::Unpacked* const* U, int count, const int* maxa, int hi, int lo, int kfrom, int kto)
{
    back_rows_in_groups(K, U, count, maxa, hi, lo, kfrom, kto);
}

void back_rows_plain(const double* K, ex::Unpacked* const* U, int count, const int* maxa, int hi, int lo, int kfrom,
                     int kto)
{
    back_rows_in_groups(K, U, count, maxa, hi, lo, kfrom, kto);
}

void back_rows_of(const double* K, ex::Unpacked* const* U, int count, const int* maxa, int hi, int lo, int kfrom,
                  int kto)
{
    if (use_bmi())
        back_rows_bmi(K, U, count, maxa, hi, lo, kfrom, kto);
    else
        back_rows_plain(K, U, count, maxa, hi, lo, kfrom, kto);
}

// The 64-bit factors' back-substitution four vectors at a time, one in each AVX2 lane (same roundings).
__attribute__((target("avx2,bmi,bmi2,lzcnt"))) void back_lanes(const double* K, ex::Lanes4* const* U, int groups,
                                                               const int* maxa, int hi, int lo, int kfrom, int kto)
{
    for (int i = hi; i >= lo; --i) {
        const int k0 = std::max(top_of(maxa, i), kfrom), k1 = std::min(i - 1, kto);
        if (k1 < k0)
            continue;
        const double* L = K + maxa[i] + i; // L[-k] is row k
        for (int g = 0; g < groups; ++g) {
            const ex::Multiplier4 m = ex::multiplier4(U[g][i]);
            ex::Lanes4* u = U[g];
            for (int k = k1; k >= k0; --k)
                ex::sub_product4(u[k], L[-k], m);
        }
    }
}

void back_rows_of(const double* K, ex::Lanes4* const* U, int groups, const int* maxa, int hi, int lo, int kfrom,
                  int kto)
{
    back_lanes(K, U, groups, maxa, hi, lo, kfrom, kto);
}

// Load vectors unpacked four to a row of lanes for the back-substitution, and packed again after it. A last
// group of fewer than four fills its spare lanes with its first vector, whose copies are then dropped.
class LaneGroups {
public:
    LaneGroups(double128* const* V, int count, int n)
        : m_V(V), m_count(count), m_n(n), m_groups((count + 3) / 4),
          m_store(static_cast<std::size_t>(m_groups) * (static_cast<std::size_t>(n) + 1)), m_rows(m_groups)
    {
        for (int g = 0; g < m_groups; ++g)
            m_rows[static_cast<std::size_t>(g)] =
                m_store.data() + static_cast<std::size_t>(g) * (static_cast<std::size_t>(n) + 1);
        run_parts(std::min(m_groups, 8), [&](int p) {
            for (int g = p; g < m_groups; g += std::min(m_groups, 8))
                for (int j = 0; j < 4; ++j) {
                    const double128* v = V[4 * g + j < count ? 4 * g + j : 4 * g];
                    ex::Lanes4* u = m_rows[static_cast<std::size_t>(g)];
                    for (int k = 1; k <= n; ++k)
                        ex::set_lane(u[k], j, ex::unpack(b(v[k])));
                }
        });
    }
    int groups() const { return m_groups; }
    ex::Lanes4* const* rows() const { return m_rows.data(); }
    void pack() const
    {
        run_parts(std::min(m_groups, 8), [&](int p) {
            for (int g = p; g < m_groups; g += std::min(m_groups, 8))
                for (int j = 0; j < 4 && 4 * g + j < m_count; ++j) {
                    double128* v = m_V[4 * g + j];
                    const ex::Lanes4* u = m_rows[static_cast<std::size_t>(g)];
                    for (int k = 1; k <= m_n; ++k)
                        v[k] = ex::value(ex::pack(ex::lane(u[k], j)));
                }
        });
    }

private:
    double128* const* m_V;
    int m_count, m_n, m_groups;
    std::vector<ex::Lanes4> m_store;
    std::vector<ex::Lanes4*> m_rows;
};

template <int G> void solve_group(const double128* K, double128* const* V, const int* maxa, int n)
{
    forward<G>(K, V, maxa, n);
    diagonal<G>(K, V, maxa, 1, n);
    back_rows<G>(K, V, maxa, n, 2, 1, n);
}

template <int G> void back_unpacked(const double* K, double128* const* V, const int* maxa, int n)
{
    const Unpacked u(V, G, n);
    back_rows_of(K, u.rows(), G, maxa, n, 2, 1, n);
    u.pack();
}

template <int G>
__attribute__((target("avx2,fma"))) void forward_fma(const double* K, double128* const* V, const int* maxa, int n)
{
    std::vector<std::vector<Split>> splits(G, std::vector<Split>(static_cast<std::size_t>(n) + 1));
    Split* S[G];
    for (int q = 0; q < G; ++q)
        S[q] = splits[static_cast<std::size_t>(q)].data();
    forward_eft<G>(K, V, S, maxa, n);
}

__attribute__((target("avx2,fma"))) double reduction_product_fma(double l, const double128& v)
{
    return eft_product(l, split_of(v), v);
}

bool use_fma_products()
{
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("fma"));
    return has && ActiveIsa() == Isa::avx2;
}

template <int G> void solve_group_of(const double* K, double128* const* V, const int* maxa, int n)
{
    if (use_fma_products())
        forward_fma<G>(K, V, maxa, n);
    else
        forward<G>(K, V, maxa, n);
    diagonal<G>(K, V, maxa, 1, n);
    back_unpacked<G>(K, V, maxa, n);
}

template <int G> void solve_group_of(const double128* K, double128* const* V, const int* maxa, int n)
{
    solve_group<G>(K, V, maxa, n);
}

template <typename T> void solve_vectors(const T* K, double128* const* V, int count, const int* maxa, int n)
{
    int q = 0;
    for (; q + kGroup <= count; q += kGroup)
        solve_group_of<kGroup>(K, V + q, maxa, n);
    switch (count - q) {
    case 3:
        solve_group_of<3>(K, V + q, maxa, n);
        break;
    case 2:
        solve_group_of<2>(K, V + q, maxa, n);
        break;
    case 1:
        solve_group_of<1>(K, V + q, maxa, n);
        break;
    default:
        break;
    }
}

template <int G> void forward_group_of(const double* K, double128* const* V, const int* maxa, int n)
{
    if (use_fma_products())
        forward_fma<G>(K, V, maxa, n);
    else
        forward<G>(K, V, maxa, n);
    diagonal<G>(K, V, maxa, 1, n);
}

template <int G> void forward_group_of(const double128* K, double128* const* V, const int* maxa, int n)
{
    forward<G>(K, V, maxa, n);
    diagonal<G>(K, V, maxa, 1, n);
}

// The reductions and diagonal scaling of `count` vectors, several at a time.
template <typename T> void forward_vectors(const T* K, double128* const* V, int count, const int* maxa, int n)
{
    int q = 0;
    for (; q + kGroup <= count; q += kGroup)
        forward_group_of<kGroup>(K, V + q, maxa, n);
    switch (count - q) {
    case 3:
        forward_group_of<3>(K, V + q, maxa, n);
        break;
    case 2:
        forward_group_of<2>(K, V + q, maxa, n);
        break;
    case 1:
        forward_group_of<1>(K, V + q, maxa, n);
        break;
    default:
        break;
    }
}

// Several vectors on the 64-bit factors: each reduction (a sequence of sums) on a thread of its own, then the
// back-substitution four vectors to a group of lanes, the groups split among teams of threads that share
// their rows. At most four vectors a thread at a time, which bounds the unpacked copies.
void substitute_in_lanes(const double* K, double128* const* V, int count, const int* maxa, int n, int parts, int share)
{
    for (int first = 0; first < count; first += 4 * parts) {
        double128* const* W = V + first;
        const int batch = std::min(count - first, 4 * parts);
        const int split = batch <= 2 * parts ? batch : parts;
        run_parts(split, [&](int p) {
            const int from = batch * p / split, to = batch * (p + 1) / split;
            forward_vectors(K, W + from, to - from, maxa, n);
        });
        const LaneGroups u(W, batch, n);
        const int groups = u.groups(), teams = std::min(groups, parts);
        const int team = std::clamp(parts / teams, 1, share);
        run_parts(teams, [&](int t) {
            const int from = groups * t / teams, to = groups * (t + 1) / teams;
            back_shared(n, maxa, team, [&](int hi, int lo, int kfrom, int kto) {
                back_rows_of(K, u.rows() + from, to - from, maxa, hi, lo, kfrom, kto);
            });
        });
        u.pack();
    }
}

// Load vectors are independent of one another: with enough of them, each thread takes its own. With fewer
// vectors than threads, each vector's reduction (a sequence of sums) runs on a thread of its own and the
// threads share the back-substitution's rows.
template <typename T> void substitute(const T* K, double128* const* V, int count, const int* maxa, int n)
{
    const double terms = maxa[n + 1] - 1;
    const int forced = forced_threads();
    const int parts = forced > 0 ? forced : threads_for(40.0 * terms * count, std::max(count, n / kChunk), 16);
    // Threads sharing rows wait for one another, and on a busy machine a thread that loses its core stalls the
    // rest: at most eight share them.
    const int shared = forced > 0 ? forced : std::min(parts, 8);
    const bool short_columns = forced == 0 && terms < 64.0 * n;
    if constexpr (sizeof(T) == sizeof(double)) {
        if (count >= 2 && use_bmi()) {
            substitute_in_lanes(K, V, count, maxa, n, parts, short_columns ? 1 : shared);
            return;
        }
    }
    // With a vector for every thread, each takes whole vectors and none waits for another; so where short
    // columns leave too little work per chunk of rows.
    if (count >= shared || short_columns) {
        // Up to twice as many vectors as threads get a thread each: the system shares the cores among threads
        // that never wait, where two vectors on some threads would leave the others idle half the time.
        const int split =
            (forced == 0 && parts > 1 && count <= 2 * parts) ? std::min(count, processors()) : std::min(parts, count);
        run_parts(split, [&](int p) {
            const int from = count * p / split, to = count * (p + 1) / split;
            solve_vectors(K, V + from, to - from, maxa, n);
        });
        return;
    }
    // Each vector's reduction is one sequence of sums, on a thread of its own; then all threads share the
    // back-substitution's rows.
    run_parts(count, [&](int q) { forward_vectors(K, V + q, 1, maxa, n); });
    if constexpr (sizeof(T) == sizeof(double)) {
        const Unpacked u(V, count, n);
        back_shared(n, maxa, shared, [&](int hi, int lo, int kfrom, int kto) {
            back_rows_of(K, u.rows(), count, maxa, hi, lo, kfrom, kto);
        });
        u.pack();
    } else {
        back_shared(n, maxa, shared,
                    [&](int hi, int lo, int kfrom, int kto) { back_rows_of(K, V, count, maxa, hi, lo, kfrom, kto); });
    }
}

} // namespace

void UseHeldBlocks(bool on)
{
    held_blocks() = on;
}

void TakeOverAfter(long long nanoseconds)
{
    takeover_after_ns() = nanoseconds < 0 ? kTakeOverAfterNs : nanoseconds;
}

int Factorize(kyRunControl* model, double* K, const int* maxa, int n, bool tolerate)
{
    if (reference())
        return kySkylineReference::Factorize(K, maxa, n, tolerate);
    const bool avx2 = ActiveIsa() == Isa::avx2;
    if (const int parts = factor_parts(maxa, n, 1.0); parts > 1)
        return avx2 ? factorize_shared<double>(model, K, maxa, n, tolerate, parts, kBlockAvx2,
                                               {block_avx2, finish_avx2, block_copy_avx2, finish_copy_avx2})
                    : factorize_shared<double>(
                          model, K, maxa, n, tolerate, parts, kBlockPortable,
                          {block_portable, finish_portable, block_copy_portable, finish_copy_portable});
    return avx2 ? factorize_avx2(model, K, maxa, n, tolerate) : factorize_portable(model, K, maxa, n, tolerate);
}

int Factorize(kyRunControl* model, double128* K, const int* maxa, int n, bool tolerate)
{
    if (reference())
        return kySkylineReference::Factorize(K, maxa, n, tolerate);
    if (const int parts = factor_parts(maxa, n, 40.0); parts > 1)
        return factorize_shared<double128>(
            model, K, maxa, n, tolerate, parts, kBlockWords,
            use_bmi() ? StaticSteps<double128>{block_words, finish_words, block_copy_words, finish_copy_words}
                      : StaticSteps<double128>{block_plain, finish_plain, block_copy_plain, finish_copy_plain});
    if (use_bmi())
        return factorize_words(model, K, maxa, n, tolerate);
    return factorize_plain(model, K, maxa, n, tolerate);
}

void Substitute(const double* K, double128* const* V, int count, const int* maxa, int n)
{
    if (reference()) {
        for (int q = 0; q < count; ++q)
            kySkylineReference::Substitute(K, V[q], maxa, n);
        return;
    }
    substitute(K, V, count, maxa, n);
}

void Substitute(const double128* K, double128* const* V, int count, const int* maxa, int n)
{
    if (reference()) {
        for (int q = 0; q < count; ++q)
            kySkylineReference::Substitute(K, V[q], maxa, n);
        return;
    }
    substitute(K, V, count, maxa, n);
}

double ReductionProduct(double l, const double128& v)
{
    if (!use_fma_products())
        return reduce_product(l, v);
    return reduction_product_fma(l, v);
}

} // namespace kySkylineKernels
