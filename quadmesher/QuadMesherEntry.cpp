// The plug-in's three entry points. Nothing but an int leaves them: every exception of a job ends here.
#include "quadmesher/QuadSurfaceJob.h"
#include "quadmesher/quadmesher.h"

#include <clocale>
#include <locale.h>
#include <mutex>

namespace {

std::mutex g_settingsMutex;
kvsQuadMesher::kyMeshLimits g_limits;
QuadMesherMessageCallback g_callback = nullptr;
// Gmsh keeps one global model: two jobs at once would mesh into each other.
std::mutex g_jobMutex;
// A callback that starts a job of its own would wait for itself.
thread_local bool t_bInJob = false;

// Numbers in the messages and the output file are written in the "C" locale whatever the caller's is, for this
// thread only.
class CNumericLocale {
public:
    CNumericLocale() : m_locale(::newlocale(LC_ALL_MASK, "C", nullptr))
    {
        if (m_locale)
            m_previous = ::uselocale(m_locale);
    }
    ~CNumericLocale()
    {
        if (m_locale) {
            ::uselocale(m_previous);
            ::freelocale(m_locale);
        }
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = nullptr;
};

} // namespace

extern "C" __attribute__((visibility("default"))) void
SetMeshParameters(bool bTreeLoopGuard, int maxSubregions, int maxCurvesPerTree, int maxPointsPerTree, int maxNodes)
{
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    g_limits = {bTreeLoopGuard, maxSubregions, maxCurvesPerTree, maxPointsPerTree, maxNodes};
}

extern "C" __attribute__((visibility("default"))) void SetMessageCallback(QuadMesherMessageCallback callback)
{
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    g_callback = callback;
}

extern "C" __attribute__((visibility("default"))) int GenerateQuads(int argc, char** argv)
{
    if (t_bInJob)
        return 1;
    try {
        std::lock_guard<std::mutex> job(g_jobMutex);
        t_bInJob = true;
        struct Leave {
            ~Leave() { t_bInJob = false; }
        } leave;
        kvsQuadMesher::kyMeshLimits limits;
        QuadMesherMessageCallback callback;
        {
            std::lock_guard<std::mutex> lock(g_settingsMutex);
            limits = g_limits;
            callback = g_callback;
        }
        CNumericLocale numbers;
        kvsQuadMesher::QuadSurfaceJob quadJob(limits, callback);
        try {
            kvsQuadMesher::runQuadSurface(quadJob, argc, argv);
            return 0;
        } catch (...) {
            try {
                quadJob.reportMessage("Fatal error occurred");
            } catch (...) {
            }
            return 1;
        }
    } catch (...) {
        return 1;
    }
}
