#include "tools/kvsParallel.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

void ParallelRanges(std::size_t count, int threads, const std::function<void(std::size_t, std::size_t)>& work)
{
    const std::size_t parts = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(threads, 1)));
    if (parts <= 1) {
        if (count)
            work(0, count);
        return;
    }
    std::vector<std::exception_ptr> failures(parts);
    auto run = [&](std::size_t p) {
        try {
            work(count * p / parts, count * (p + 1) / parts);
        } catch (...) {
            failures[p] = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t p = 1; p < parts; ++p)
        pool.emplace_back(run, p);
    run(0);
    for (std::thread& t : pool)
        t.join();
    for (const std::exception_ptr& e : failures)
        if (e)
            std::rethrow_exception(e);
}
