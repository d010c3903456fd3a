// Runs a model as the program does, for the tests of the runs: a recording host, the log open in a folder of
// the test's own, and the engine's clock a manual one that the host moves at the rows a test names.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/kyManualClock.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

// Whether the solver window showed a row with this message (or one starting with this prefix) and status.
bool HasRow(const std::vector<kyRecordingHost::Row>& rows, const std::string& message, const std::string& status);
bool HasRowStarting(const std::vector<kyRecordingHost::Row>& rows, const std::string& prefix,
                    const std::string& status);

class kyRunTest : public testing::Test {
protected:
    kyTestFolder m_Folder;
    kyManualClock m_Clock;
    kyScopedClock m_Clocked{m_Clock};
    kyTimedHost m_Host{m_Clock};
    kyScopedHost m_Scoped{m_Host};

    // Runs `step` on the model with its log open in the folder (and the solver window attached unless
    // `solverWindow` is false); the log's text goes to `log`. A kyException of the run is passed on once the log
    // is closed.
    int runLogged(CkyStruct& m, const std::function<int(CkyStruct&)>& step, std::string* log = nullptr,
                  bool solverWindow = true);
    int runStatic(CkyStruct& m, std::string* log = nullptr)
    {
        return runLogged(
            m, [](CkyStruct& s) { return s.ExecuteStatic(); }, log);
    }

    bool hasRow(const std::string& message, const std::string& status) const
    {
        return HasRow(m_Host.rows, message, status);
    }
    bool hasRowStarting(const std::string& prefix, const std::string& status) const
    {
        return HasRowStarting(m_Host.rows, prefix, status);
    }
    const kyRecordingHost::Row& lastRow() const { return m_Host.rows.back(); }
};
