/*
 * Keeps one atomic pointer to the installed clock, where null stands for the steady clock. Every
 * reading goes through GetClock.
 */
#include "tools/kvsClock.h"

#include <atomic>

namespace {

class kySteadyClock : public kyClock {
public:
    time_point Now() const override { return std::chrono::steady_clock::now(); }
};

kySteadyClock& steady_clock()
{
    static kySteadyClock c;
    return c;
}

// A local static, so that code running during static initialisation already finds it built.
std::atomic<kyClock*>& installed_clock()
{
    static std::atomic<kyClock*> c{nullptr};
    return c;
}

} // namespace

kyClock& GetClock()
{
    kyClock* c = installed_clock().load();
    return c ? *c : steady_clock();
}

void SetClock(kyClock* clock)
{
    installed_clock().store(clock);
}

kyScopedClock::kyScopedClock(kyClock& clock) : m_pPrevious(installed_clock().exchange(&clock)) {}

// Puts back what was installed before, so nested scopes must end in reverse order.
kyScopedClock::~kyScopedClock()
{
    installed_clock().store(m_pPrevious);
}

int SecondsSince(kyClock::time_point start)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(GetClock().Now() - start).count());
}
