// The program's threads: one pool, its threads made when first needed and kept for the rest of the process.
// Every parallel pass of the program (element passes, the skyline kernels, the shared BLAS calls, the sparse
// solver's worker, the text results) hands its pieces to it instead of starting threads of its own. The pieces
// are the callers' own, fixed by the work and the thread count asked for ("SolverCPUs"), never by which thread
// takes them, so a result does not depend on the pool.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

// Calls work(p) for p = 0 .. parts - 1 on as many threads (this one and parts - 1 of the pool), part 0 on this
// thread; returns when all are done. The other parts go to whichever of the call's threads is free first, so a
// thread the system holds back delays no part it has not taken; with a thread for every part, a part may wait
// for another. A part's exception is raised again here, that of the lowest part when several fail. A call from
// inside a part, or from another thread at the same time, takes idle threads of the pool or new ones.
void RunTogether(int parts, const std::function<void(int)>& work);

// Calls work(from, to) on up to `threads` threads (the caller's among them) over consecutive ranges that
// cover [0, count) once; returns when all are done. An exception of one range is raised again here, that of
// the lowest range when several fail.
void ParallelRanges(std::size_t count, int threads, const std::function<void(std::size_t, std::size_t)>& work);

// Calls work(p) for p = 0 .. parts - 1 on up to `threads` threads (the caller's among them), each thread taking
// the next part no thread has taken yet, so that a thread the system holds back delays only the part it holds.
// Returns when all are done. Once a part has failed no thread takes another, and a failure is raised again
// here, that of the lowest of the call's threads when several fail.
void ParallelParts(std::size_t parts, int threads, const std::function<void(std::size_t)>& work);

// ParallelParts over the consecutive ranges of `chunk` items (the last one shorter) that cover [0, count):
// work(from, to) for each.
void ParallelChunks(std::size_t count, std::size_t chunk, int threads,
                    const std::function<void(std::size_t, std::size_t)>& work);

// Threads the pool has made so far (for tests and the run's report).
int PoolThreads();

// Takes the first faults of the pages of a block that is about to be written on up to `threads` threads, a
// megabyte at a time as they come free, so that the one thread that writes it then takes none: each first fault
// costs more than the write. The block's bytes stay as they are; where the system cannot, nothing is done.
void PrefaultTogether(void* block, std::size_t bytes, int threads);

// Work handed to a thread of the pool that runs beside the caller's own: the constructor returns at once. The
// thread is the work's alone from the start, so it runs even while the caller waits for it. Wait returns once the
// work has ended and raises its exception once; the destructor waits as well, so that what the work reads outlives
// it whatever ends the caller's scope.
class kyBesideTask {
public:
    explicit kyBesideTask(std::function<void()> work);
    ~kyBesideTask();
    kyBesideTask(const kyBesideTask&) = delete;
    kyBesideTask& operator=(const kyBesideTask&) = delete;

    // Whether the work has ended, waiting for it at most `within`.
    bool WaitFor(std::chrono::milliseconds within);
    void Wait();

private:
    struct State;
    std::shared_ptr<State> m_pState;
};
