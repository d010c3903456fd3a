// A clock that moves only when a test moves it; the elapsed times a run logs are then exact.
#pragma once

#include <chrono>
#include <map>
#include <string>

#include "tools/kvsClock.h"
#include "tools/kvsHost.h"

class kyManualClock : public kyClock {
public:
    time_point Now() const override { return m_Now; }
    void advance(std::chrono::duration<double> d) { m_Now += std::chrono::duration_cast<duration>(d); }
    void advanceSeconds(double seconds) { advance(std::chrono::duration<double>(seconds)); }

private:
    time_point m_Now{};
};

// A manual clock installed for the lifetime of the object.
struct kyInstalledClock {
    kyManualClock clock;
    kyScopedClock scoped{clock};
};

// A recording host that moves a clock on when a solver-window row with a given message shows, as if the step
// that row opens took that long.
class kyTimedHost : public kyRecordingHost {
public:
    explicit kyTimedHost(kyManualClock& clock) : m_Clock(clock) {}

    std::map<std::string, double> secondsAt; // row message -> seconds the clock moves when it shows

    void ListMessage(const std::string& message, const std::string& status) override
    {
        kyRecordingHost::ListMessage(message, status);
        const auto it = secondsAt.find(message);
        if (it != secondsAt.end())
            m_Clock.advanceSeconds(it->second);
    }

private:
    kyManualClock& m_Clock;
};
