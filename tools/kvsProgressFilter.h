// The percentages a progress window shows: only growing ones, at most 100. Reports may come from a worker
// thread while the window lives on the UI thread, so the last shown value is atomic.
#pragma once

#include <atomic>
#include <string>

class kyProgressFilter {
public:
    // A new phase: every percentage above 0 shows again.
    void Reset() { m_nLast.store(0); }
    // The percentage to show (percent, or 100 above 100), or -1 when it is not above the last one shown.
    int Accept(int percent);
    int Last() const { return m_nLast.load(); }

private:
    std::atomic<int> m_nLast{0};
};

// The progress window's caption at a percentage.
std::string FactorizationCaption(int percent);
