/*
 * Searches recorded solver-window rows and runs one model step with its log open, handing back the
 * step's result, the log text and any kyException.
 */
#include "testsupport/fem/kyRunHarness.h"

#include <algorithm>

#include "tools/kyException.h"

bool HasRow(const std::vector<kyRecordingHost::Row>& rows, const std::string& message, const std::string& status)
{
    return std::any_of(rows.begin(), rows.end(),
                       [&](const kyRecordingHost::Row& r) { return r.message == message && r.status == status; });
}

bool HasRowStarting(const std::vector<kyRecordingHost::Row>& rows, const std::string& prefix, const std::string& status)
{
    // rfind from position 0 can match only at the start, so a prefix found later in the message
    // does not count.
    return std::any_of(rows.begin(), rows.end(), [&](const kyRecordingHost::Row& r) {
        return r.message.rfind(prefix, 0) == 0 && r.status == status;
    });
}

int kyRunTest::runLogged(CkyStruct& m, const std::function<int(CkyStruct&)>& step, std::string* log, bool solverWindow)
{
    const auto file = m_Folder.path() / "model.log";
    m.m_Log.open(file);
    if (solverWindow)
        m.set_solver_wnds();
    int result = -1;
    std::string error;
    try {
        result = step(m);
    } catch (const kyException& e) {
        // The message is held back so that the log is closed and read before the error is thrown
        // again.
        error = e.message;
    }
    m.m_Log.close();
    if (log)
        *log = kyTestFolder::read(file);
    if (!error.empty())
        throw kyException(error);
    return result;
}
