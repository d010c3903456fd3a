// The work of the level-3 BLAS calls made on one thread, for a solver that reports no progress of its own: the
// program's BLAS routines count each call's operations against the meter of the thread that makes it.
#pragma once

#include <atomic>

struct kyBlasMeter {
    double operations = 0.0;
    double expected = 0.0;                   // of the whole work; 0 when unknown
    std::atomic<int>* percent = nullptr;     // of the expected work done, only growing, below 100
    const std::atomic<bool>* stop = nullptr; // once set, the calls are skipped: their results are thrown away
    int threads = 0; // the large calls are shared by blocks among this many threads, each a call of a BLAS on one
};

// The meter of this thread, null when no one counts.
kyBlasMeter*& ThreadBlasMeter();

// Counts a call of `operations`; false when the call is to be skipped.
inline bool CountBlasCall(double operations)
{
    kyBlasMeter* meter = ThreadBlasMeter();
    if (!meter)
        return true;
    if (meter->stop && meter->stop->load(std::memory_order_relaxed))
        return false;
    meter->operations += operations;
    if (meter->percent && meter->expected > 0.0) {
        const double done = 100.0 * meter->operations / meter->expected;
        const int percent = done < 99.0 ? static_cast<int>(done) : 99;
        if (percent > meter->percent->load(std::memory_order_relaxed))
            meter->percent->store(percent, std::memory_order_relaxed);
    }
    return true;
}
