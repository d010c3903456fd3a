/*
 * Runs one model check under a recording host fed with prepared answers, then gathers its result,
 * rows, messages and log lines into one outcome.
 */
#include "testsupport/fem/kyCheckTesting.h"

#include <sstream>

#include "tools/kvsHost.h"

kyCheckOutcome RunCheck(const kyTestFolder& folder, CkyStruct& model, const std::function<int(CkyStruct&)>& check,
                        std::deque<int> answers)
{
    kyRecordingHost host;
    host.answers = std::move(answers);
    kyScopedHost scoped(host);
    const auto logPath = folder.path() / "check.log";
    model.m_Log.open(logPath);
    model.set_solver_wnds();
    kyCheckOutcome out;
    try {
        out.result = check(model);
    } catch (...) {
        // The model outlives this call, so its log and windows are released before rethrowing.
        model.m_Log.close();
        model.clear_solver_wnds();
        throw;
    }
    // Closed before reading back, so buffered lines reach the file.
    model.m_Log.close();
    model.clear_solver_wnds();
    out.rows = host.rows;
    out.questions = host.messages;
    std::istringstream log(kyTestFolder::read(logPath));
    for (std::string line; std::getline(log, line);)
        out.logLines.push_back(line);
    return out;
}
