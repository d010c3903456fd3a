#include "tools/kvsTextBuffer.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

#include "tools/kvsParallel.h"

void BuildTextInOrder(std::size_t count, int threads, const std::function<void(std::size_t, kyTextBuffer&)>& build,
                      const std::function<void(std::string_view)>& take)
{
    const std::size_t workers = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(threads, 1)));
    if (workers <= 1) {
        kyTextBuffer text;
        for (std::size_t i = 0; i < count; ++i) {
            text.clear();
            build(i, text);
            take(text.view());
        }
        return;
    }

    // A ring of slots: piece i is built in slot i % slots once piece i - slots has been taken.
    const std::size_t slots = 3 * workers;
    // A slot to a cache line: the builders write their buffers' fill counts at every number, and two of them
    // on one line would make each thread wait for the other's writes.
    struct alignas(64) Slot {
        kyTextBuffer text;
    };
    std::vector<Slot> slot(slots);
    std::vector<char> ready(slots, 0);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;  // the next piece a worker takes up
    std::size_t taken = 0; // pieces handed to take
    std::exception_ptr error;

    auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return error || next >= count || next < taken + slots; });
            if (error || next >= count)
                return;
            const std::size_t i = next++;
            lock.unlock();
            kyTextBuffer& t = slot[i % slots].text;
            t.clear();
            try {
                build(i, t);
            } catch (...) {
                lock.lock();
                error = std::current_exception();
                changed.notify_all();
                return;
            }
            lock.lock();
            ready[i % slots] = 1;
            changed.notify_all();
        }
    };
    // The pieces are built on the program's threads while this one takes them in order.
    auto consume = [&] {
        std::unique_lock lock(mutex);
        while (taken < count) {
            changed.wait(lock, [&] { return error || ready[taken % slots]; });
            if (error)
                break;
            lock.unlock();
            try {
                take(slot[taken % slots].text.view());
            } catch (...) {
                lock.lock();
                error = std::current_exception();
                changed.notify_all();
                break;
            }
            lock.lock();
            ready[taken % slots] = 0;
            ++taken;
            changed.notify_all();
        }
    };
    RunTogether(static_cast<int>(workers) + 1, [&](int p) {
        if (p == 0)
            consume();
        else
            work();
    });
    if (error)
        std::rethrow_exception(error);
}
