// The one clock the engine reads for elapsed times (the run logs' "... seconds" lines, the stopwatch). The
// program keeps the steady clock; tests install a clock they move by hand, so that no figure depends on how
// fast the machine is.
#pragma once

#include <chrono>

class kyClock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    using duration = std::chrono::steady_clock::duration;

    virtual ~kyClock() = default;
    virtual time_point Now() const = 0;
};

// The installed clock; the steady clock until something installs another.
kyClock& GetClock();
// Installs a clock (not owned); nullptr restores the steady clock.
void SetClock(kyClock* clock);

// Installs a clock for the lifetime of the object (tests).
class kyScopedClock {
public:
    explicit kyScopedClock(kyClock& clock);
    ~kyScopedClock();
    kyScopedClock(const kyScopedClock&) = delete;
    kyScopedClock& operator=(const kyScopedClock&) = delete;

private:
    kyClock* m_pPrevious;
};

// Whole seconds on the installed clock since `start`, rounded down.
int SecondsSince(kyClock::time_point start);
