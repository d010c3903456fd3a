// The program's thread pool: every part run once, part 0 on the caller, parts that wait for one another,
// failures, calls inside parts, threads made once, work beside the caller, and a child of fork.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tools/kvsParallel.h"

namespace {

TEST(ThreadPool, RangesCoverEveryIndexOnceWhateverTheThreads)
{
    for (int threads : {1, 2, 3, 8, 13})
        for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
            std::vector<std::atomic<int>> seen(count);
            ParallelRanges(count, threads, [&](std::size_t from, std::size_t to) {
                for (std::size_t i = from; i < to; ++i)
                    seen[i].fetch_add(1);
            });
            for (std::size_t i = 0; i < count; ++i)
                ASSERT_EQ(seen[i].load(), 1) << threads << " threads, " << count << " items, item " << i;
        }
}

// Parts taken as threads come free: every part and every chunk once, a part that holds its thread back
// leaving the others to the rest, and a failure raised after the parts under way have ended.
TEST(ThreadPool, PartsTakenAsThreadsComeFreeRunEachOnce)
{
    for (int threads : {1, 3, 8})
        for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{10}, std::size_t{5000}}) {
            std::vector<std::atomic<int>> seen(count);
            ParallelParts(count, threads, [&](std::size_t p) { seen[p].fetch_add(1); });
            std::vector<std::atomic<int>> covered(count);
            ParallelChunks(count, 7, threads, [&](std::size_t from, std::size_t to) {
                EXPECT_LE(to - from, 7u);
                for (std::size_t i = from; i < to; ++i)
                    covered[i].fetch_add(1);
            });
            for (std::size_t i = 0; i < count; ++i) {
                ASSERT_EQ(seen[i].load(), 1) << threads << " threads, " << count << " parts, part " << i;
                ASSERT_EQ(covered[i].load(), 1) << threads << " threads, " << count << " items, item " << i;
            }
        }

    // Part 0 waits until every other part is done, which only the other threads can do.
    std::atomic<int> others{0};
    ParallelParts(40, 3, [&](std::size_t p) {
        if (p != 0)
            others.fetch_add(1);
        else
            while (others.load() < 39)
                std::this_thread::yield();
    });
    EXPECT_EQ(others.load(), 39);

    EXPECT_THROW(ParallelParts(100, 4,
                               [](std::size_t p) {
                                   if (p == 17)
                                       throw std::runtime_error("part 17");
                               }),
                 std::runtime_error);
}

// Every part waits until all have started: only parts on threads of their own get past it.
TEST(ThreadPool, PartsRunTogetherAndPartZeroOnTheCaller)
{
    for (int parts : {2, 5, 8}) {
        std::atomic<int> started{0};
        std::thread::id zero;
        RunTogether(parts, [&](int p) {
            if (p == 0)
                zero = std::this_thread::get_id();
            started.fetch_add(1);
            while (started.load() < parts)
                std::this_thread::yield();
        });
        EXPECT_EQ(started.load(), parts);
        EXPECT_EQ(zero, std::this_thread::get_id());
    }
}

TEST(ThreadPool, TheLowestFailingPartIsRaisedAfterAllAreDone)
{
    std::atomic<int> done{0};
    try {
        RunTogether(6, [&](int p) {
            done.fetch_add(1);
            if (p == 2 || p == 4)
                throw std::runtime_error("part " + std::to_string(p));
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "part 2");
    }
    EXPECT_EQ(done.load(), 6);
}

TEST(ThreadPool, CallsInsidePartsAndManyCallsMakeNoThreadsPerCall)
{
    std::atomic<int> inner{0};
    RunTogether(4, [&](int) { RunTogether(3, [&](int) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 12);
    RunTogether(8, [](int) {});
    const int made = PoolThreads();
    std::atomic<long> sum{0};
    for (int call = 0; call < 2000; ++call)
        RunTogether(8, [&](int p) { sum.fetch_add(p); });
    EXPECT_EQ(sum.load(), 2000L * 28);
    // The threads of the first calls serve the later ones; a few more at most for threads late to a call.
    EXPECT_LE(PoolThreads(), std::max(made, 2 * 11 + 2));
}

// The constructor returns before the work has ended (the work waits for the caller), the work runs on a thread of
// its own, its failure comes out of Wait once, and the end of the scope waits for work nobody waited for.
TEST(ThreadPool, WorkBesideTheCallerRunsOnItsOwnThreadAndIsWaitedForAtTheEndOfItsScope)
{
    std::atomic<bool> go{false};
    std::thread::id ran;
    {
        kyBesideTask task([&] {
            while (!go.load())
                std::this_thread::yield();
            ran = std::this_thread::get_id();
        });
        EXPECT_FALSE(task.WaitFor(std::chrono::milliseconds(5)));
        go = true;
        task.Wait();
        EXPECT_TRUE(task.WaitFor(std::chrono::milliseconds(0)));
    }
    EXPECT_NE(ran, std::this_thread::get_id());

    kyBesideTask failing([] { throw std::runtime_error("beside"); });
    EXPECT_THROW(failing.Wait(), std::runtime_error);
    EXPECT_NO_THROW(failing.Wait());

    std::atomic<int> written{0};
    {
        const kyBesideTask unwaited([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            written = 1;
        });
    }
    EXPECT_EQ(written.load(), 1);
}

// A child of fork has none of its parent's threads; its calls must not wait for them.
TEST(ThreadPool, AChildOfForkRunsItsOwnParts)
{
#if defined(__SANITIZE_ADDRESS__)
    // This compiler's address sanitizer does not hold its allocator across fork, so a child of a process with
    // threads may wait for ever on a lock a parent's thread held: the test would show the runtime, not the pool.
    GTEST_SKIP() << "fork of a threaded process under the address sanitizer";
#endif
    RunTogether(4, [](int) {});
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);
        std::atomic<int> started{0};
        RunTogether(4, [&](int) {
            started.fetch_add(1);
            while (started.load() < 4)
                std::this_thread::yield();
        });
        ::_exit(started.load() == 4 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child did not finish (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
