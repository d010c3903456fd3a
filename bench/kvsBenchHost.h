// The solver window's rows of a run with the times they came, for the benchmarks that time a run's phases.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tools/kvsHost.h"

namespace kvsBenchFrames {

using Clock = std::chrono::steady_clock;

// Times the rows of the run; the figures the sparse solver lists.
class kyTimingHost : public kyRecordingHost {
public:
    struct Mark {
        std::string message, status;
        Clock::time_point at;
        int progress = -1;
    };
    std::vector<Mark> marks;
    struct Phase {
        std::string name;
        Clock::time_point at;
    };
    std::vector<Phase> phases; // the run's phases as they began; an empty name ends the last

    void RunPhase(const char* name) override { phases.push_back({name, Clock::now()}); }

    // Seconds in each named phase, summed over its occurrences, in the order the phases first began.
    std::vector<std::pair<std::string, double>> phase_times() const
    {
        std::vector<std::pair<std::string, double>> times;
        for (std::size_t i = 0; i + 1 < phases.size(); ++i) {
            if (phases[i].name.empty())
                continue;
            const double s = std::chrono::duration<double>(phases[i + 1].at - phases[i].at).count();
            auto it =
                std::find_if(times.begin(), times.end(), [&](const auto& t) { return t.first == phases[i].name; });
            if (it == times.end())
                times.emplace_back(phases[i].name, s);
            else
                it->second += s;
        }
        return times;
    }

    void ListMessage(const std::string& message, const std::string& status) override
    {
        marks.push_back({message, status, Clock::now()});
        kyRecordingHost::ListMessage(message, status);
    }
    void ListMessage0(const std::string& message, const std::string& status) override
    {
        marks.push_back({message, status, Clock::now()});
        kyRecordingHost::ListMessage0(message, status);
    }
    void FactorizationProgress(int percent) override
    {
        marks.push_back({"", "", Clock::now(), percent});
        kyRecordingHost::FactorizationProgress(percent);
    }

    // Seconds from the first mark of `from` to the first later mark of `to`, summed over every occurrence.
    double between(const std::string& from, const std::string& fromStatus, const std::string& to,
                   const std::string& toStatus) const
    {
        double total = 0.0;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            if (marks[i].message != from || marks[i].status != fromStatus)
                continue;
            for (std::size_t j = i + 1; j < marks.size(); ++j)
                if (marks[j].message == to && marks[j].status == toStatus) {
                    total += std::chrono::duration<double>(marks[j].at - marks[i].at).count();
                    break;
                }
        }
        return total;
    }
    // The sparse solver's ordering ends where it reports 5 %.
    double ordering() const
    {
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (marks[i].message == "FACTORIZATION" && marks[i].status == "...")
                for (std::size_t j = i + 1; j < marks.size(); ++j)
                    if (marks[j].progress >= 5)
                        return std::chrono::duration<double>(marks[j].at - marks[i].at).count();
        return 0.0;
    }
    // The factorization after its ordering.
    double factorization() const { return between("FACTORIZATION", "...", "FACTORIZATION", "OK") - ordering(); }
    // Its rate from the operations the sparse solver counted; 0 where they or the time are not known.
    double gflops(double factorSeconds) const
    {
        const double flops = std::atof(status("Floating-point operations of the factorization").c_str());
        return factorSeconds > 0 && flops > 0 ? flops / factorSeconds * 1e-9 : 0.0;
    }
    // Percentages shown between the start and the end of the factorisations.
    int percentages() const
    {
        int count = 0;
        for (const Mark& m : marks)
            count += m.progress > 5 && m.progress < 100;
        return count;
    }
    // The linear combinations are solved together before their rows are listed: the solution ends at the first
    // combination row after the factorization, and recovery runs from there to the end.
    void solve_and_recovery(double& solve, double& recovery) const
    {
        solve = recovery = 0.0;
        for (std::size_t i = 1; i < marks.size(); ++i)
            if (marks[i].message.rfind("LOAD COMBINATION", 0) == 0) {
                solve = std::chrono::duration<double>(marks[i].at - marks[i - 1].at).count();
                for (std::size_t j = i; j < marks.size(); ++j)
                    if (marks[j].message.rfind("total time spent", 0) == 0)
                        recovery = std::chrono::duration<double>(marks[j].at - marks[i].at).count();
                return;
            }
    }
    std::string status(const std::string& message) const
    {
        for (const Row& r : rows)
            if (r.message == message)
                return r.status;
        return "";
    }
};

} // namespace kvsBenchFrames
