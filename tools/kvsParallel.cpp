#include "tools/kvsParallel.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Pauses (about 25 to 50 ns each) a thread waits for its next call, and a caller for its last part, before
// sleeping: the passes of a factorisation follow one another within microseconds, and waking a sleeping thread
// costs more.
constexpr int kWorkerSpins = 4000;
constexpr int kCallerSpins = 4000;
// Threads the pool makes at the most; a call beyond them runs its remaining parts on the threads it has.
constexpr int kMostThreads = 512;
// Rounds a call looks for idle threads before it makes new ones.
constexpr int kWaitRounds = 64;

inline void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

thread_local bool t_InPart = false;

// One call: its parts are taken in turn by whichever of its threads is free, the caller first taking part 0, so
// that a thread the system holds back delays nothing it has not taken. Shared by the call and its threads: a
// thread that comes late finds nothing left and lets go of it.
struct Job {
    const std::function<void(int)>* work = nullptr;
    std::function<void(int)> own; // the work of a job the caller does not wait for at once
    int parts = 0;
    std::vector<std::exception_ptr> failures;
    std::atomic<int> next{1};
    std::atomic<int> completed{0};
    std::mutex mutex;
    std::condition_variable finished;
    bool sleeping = false; // guarded by mutex

    void run(int part)
    {
        const bool outer = t_InPart;
        t_InPart = true;
        try {
            (*work)(part);
        } catch (...) {
            failures[static_cast<std::size_t>(part)] = std::current_exception();
        }
        t_InPart = outer;
        if (completed.fetch_add(1, std::memory_order_acq_rel) + 1 == parts) {
            const std::lock_guard lock(mutex);
            if (sleeping)
                finished.notify_one();
        }
    }

    void take()
    {
        for (int p = next.fetch_add(1, std::memory_order_relaxed); p < parts;
             p = next.fetch_add(1, std::memory_order_relaxed))
            run(p);
    }
};

struct Worker {
    std::thread thread;
    std::atomic<bool> busy{true}; // claimed by a call, or not yet started
    std::mutex mutex;
    std::condition_variable wake;
    std::shared_ptr<Job> job; // guarded by mutex
    bool sleeping = false;    // guarded by mutex
    bool quit = false;        // guarded by mutex
    std::atomic<bool> given{false};

    void give(const std::shared_ptr<Job>& j)
    {
        const std::lock_guard lock(mutex);
        job = j;
        given.store(true, std::memory_order_release);
        if (sleeping)
            wake.notify_one();
    }

    // A call done before this thread came to it takes it back, and the thread is idle again at once.
    void revoke(const Job* j)
    {
        const std::lock_guard lock(mutex);
        if (given.load(std::memory_order_relaxed) && job.get() == j) {
            job.reset();
            given.store(false, std::memory_order_relaxed);
            busy.store(false, std::memory_order_release);
        }
    }

    void loop()
    {
        for (;;) {
            for (int s = 0; s < kWorkerSpins && !given.load(std::memory_order_acquire); ++s)
                pause();
            std::shared_ptr<Job> j;
            {
                std::unique_lock lock(mutex);
                while (!quit && !given.load(std::memory_order_acquire)) {
                    sleeping = true;
                    wake.wait(lock);
                    sleeping = false;
                }
                if (quit)
                    return;
                j.swap(job);
                given.store(false, std::memory_order_relaxed);
            }
            j->take();
            j.reset();
            busy.store(false, std::memory_order_release);
        }
    }
};

class kyThreadPool {
public:
    kyThreadPool() { ::pthread_atfork(&kyThreadPool::before_fork, &kyThreadPool::after_fork, &kyThreadPool::in_child); }

    ~kyThreadPool()
    {
        const int count = m_Count.load();
        for (int i = 0; i < count; ++i) {
            Worker* w = m_Workers[static_cast<std::size_t>(i)].load();
            {
                const std::lock_guard lock(w->mutex);
                w->quit = true;
                w->wake.notify_one();
            }
            w->thread.join();
            delete w;
        }
    }

    void run(int parts, const std::function<void(int)>& work)
    {
        auto job = std::make_shared<Job>();
        job->work = &work;
        job->parts = parts;
        job->failures.assign(static_cast<std::size_t>(parts), nullptr);
        const std::vector<Worker*> crew = claim(parts - 1);
        for (Worker* w : crew)
            w->give(job);
        job->run(0);
        job->take();
        for (int s = 0; s < kCallerSpins && job->completed.load(std::memory_order_acquire) < parts; ++s)
            pause();
        {
            std::unique_lock lock(job->mutex);
            job->sleeping = true;
            job->finished.wait(lock, [&] { return job->completed.load(std::memory_order_acquire) == parts; });
        }
        for (Worker* w : crew)
            w->revoke(job.get());
        for (const std::exception_ptr& e : job->failures)
            if (e)
                std::rethrow_exception(e);
    }

    // One part on one thread of the pool, the caller taking none of it.
    std::shared_ptr<Job> start(std::function<void(int)> work)
    {
        auto job = std::make_shared<Job>();
        job->own = std::move(work);
        job->work = &job->own;
        job->parts = 1;
        job->next.store(0);
        job->failures.assign(1, nullptr);
        claim(1).front()->give(job);
        return job;
    }

    int threads() const { return m_Count.load(); }

    // A child of fork has none of the threads: it forgets them (their records stay unused) and makes its own.
    static void before_fork() { instance().m_Making.lock(); }
    static void after_fork() { instance().m_Making.unlock(); }
    static void in_child()
    {
        kyThreadPool& p = instance();
        new (&p.m_Making) std::mutex;
        p.m_Count.store(0);
        p.m_Largest.store(0);
    }

    static kyThreadPool& instance();

private:
    std::mutex m_Making;
    std::array<std::atomic<Worker*>, kMostThreads> m_Workers{};
    std::atomic<int> m_Count{0};

    std::atomic<int> m_Largest{0}; // the most threads one call has asked for

    // Idle threads first, the earliest made first; new ones for the rest while the pool is within twice the
    // largest call (room for a call inside a part, and for threads finishing a call that is over); beyond that
    // the call waits for threads to come back.
    std::vector<Worker*> claim(int wanted)
    {
        int largest = m_Largest.load(std::memory_order_relaxed);
        while (wanted > largest && !m_Largest.compare_exchange_weak(largest, wanted))
            ;
        const int limit = std::min(kMostThreads, 2 * std::max(largest, wanted) + 2);
        std::vector<Worker*> crew;
        for (int round = 0; static_cast<int>(crew.size()) < wanted; ++round) {
            const int count = m_Count.load(std::memory_order_acquire);
            for (int i = 0; i < count && static_cast<int>(crew.size()) < wanted; ++i) {
                Worker* w = m_Workers[static_cast<std::size_t>(i)].load(std::memory_order_acquire);
                bool idle = false;
                if (w->busy.compare_exchange_strong(idle, true, std::memory_order_acq_rel))
                    crew.push_back(w);
            }
            // Threads late to a call that is over come back within microseconds: a while for them first.
            if (static_cast<int>(crew.size()) < wanted && count > static_cast<int>(crew.size()) &&
                round < kWaitRounds) {
                std::this_thread::yield();
                continue;
            }
            if (static_cast<int>(crew.size()) < wanted) {
                const std::lock_guard lock(m_Making);
                while (static_cast<int>(crew.size()) < wanted && m_Count.load() < limit) {
                    auto* w = new Worker;
                    w->thread = std::thread([w] { w->loop(); });
                    m_Workers[static_cast<std::size_t>(m_Count.load())].store(w, std::memory_order_release);
                    m_Count.fetch_add(1, std::memory_order_acq_rel);
                    crew.push_back(w);
                }
            }
            if (static_cast<int>(crew.size()) < wanted)
                std::this_thread::yield();
        }
        return crew;
    }
};

kyThreadPool& kyThreadPool::instance()
{
    static kyThreadPool p;
    return p;
}

kyThreadPool& pool()
{
    return kyThreadPool::instance();
}

} // namespace

void RunTogether(int parts, const std::function<void(int)>& work)
{
    if (parts <= 1) {
        if (parts == 1)
            work(0);
        return;
    }
    pool().run(parts, work);
}

void ParallelRanges(std::size_t count, int threads, const std::function<void(std::size_t, std::size_t)>& work)
{
    const std::size_t parts = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(threads, 1)));
    if (parts <= 1) {
        if (count)
            work(0, count);
        return;
    }
    RunTogether(static_cast<int>(parts), [&](int p) {
        const std::size_t q = static_cast<std::size_t>(p);
        work(count * q / parts, count * (q + 1) / parts);
    });
}

void ParallelParts(std::size_t parts, int threads, const std::function<void(std::size_t)>& work)
{
    const std::size_t workers = std::min<std::size_t>(parts, static_cast<std::size_t>(std::max(threads, 1)));
    if (workers <= 1) {
        for (std::size_t p = 0; p < parts; ++p)
            work(p);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    RunTogether(static_cast<int>(workers), [&](int) {
        try {
            for (std::size_t p = next++; p < parts && !failed.load(); p = next++)
                work(p);
        } catch (...) {
            failed = true;
            throw;
        }
    });
}

void ParallelChunks(std::size_t count, std::size_t chunk, int threads,
                    const std::function<void(std::size_t, std::size_t)>& work)
{
    chunk = std::max<std::size_t>(chunk, 1);
    ParallelParts((count + chunk - 1) / chunk, threads,
                  [&](std::size_t part) { work(part * chunk, std::min(count, (part + 1) * chunk)); });
}

int PoolThreads()
{
    return pool().threads();
}

void PrefaultTogether(void* block, std::size_t bytes, int threads)
{
#ifdef MADV_POPULATE_WRITE
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(block) + bytes) / page * page;
    if (!block || threads < 2 || last <= first || last - first < 2 * kChunk)
        return;
    ParallelChunks(last - first, kChunk, threads, [first](std::size_t from, std::size_t to) {
        madvise(reinterpret_cast<void*>(first + from), to - from, MADV_POPULATE_WRITE);
    });
#else
    (void)block;
    (void)bytes;
    (void)threads;
#endif
}

struct kyBesideTask::State {
    std::shared_ptr<Job> job;
    bool raised = false;
};

kyBesideTask::kyBesideTask(std::function<void()> work) : m_pState(std::make_shared<State>())
{
    m_pState->job = pool().start([work = std::move(work)](int) { work(); });
}

kyBesideTask::~kyBesideTask()
{
    WaitFor(std::chrono::milliseconds::max());
}

bool kyBesideTask::WaitFor(std::chrono::milliseconds within)
{
    Job& job = *m_pState->job;
    {
        std::unique_lock lock(job.mutex);
        job.sleeping = true;
        auto done = [&] { return job.completed.load(std::memory_order_acquire) == job.parts; };
        if (within == std::chrono::milliseconds::max())
            job.finished.wait(lock, done);
        else if (!job.finished.wait_for(lock, within, done))
            return false;
    }
    return true;
}

void kyBesideTask::Wait()
{
    WaitFor(std::chrono::milliseconds::max());
    if (!m_pState->raised && m_pState->job->failures[0]) {
        m_pState->raised = true;
        std::rethrow_exception(m_pState->job->failures[0]);
    }
}
