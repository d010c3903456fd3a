// Runs one of the model's checks with a recording host and a log file, and hands back what it showed.
#pragma once

#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CkyStruct.h"
#include "kvsHost.h"
#include "kyTestFolder.h"

struct kyCheckOutcome {
    int result = -1;
    std::vector<kyRecordingHost::Row> rows;
    std::vector<kyRecordingHost::Message> questions;
    std::vector<std::string> logLines;

    // Log lines that are neither empty nor a heading of the form "CHECK...".
    std::vector<std::string> findings() const
    {
        std::vector<std::string> out;
        for (const std::string& line : logLines)
            if (!line.empty() && line.rfind("CHECK", 0) != 0)
                out.push_back(line);
        return out;
    }
    std::vector<std::string> rowTexts() const
    {
        std::vector<std::string> out;
        for (const auto& r : rows)
            out.push_back(r.message + " | " + r.status);
        return out;
    }
};

inline kyCheckOutcome RunCheck(const kyTestFolder& folder, CkyStruct& model,
                               const std::function<int(CkyStruct&)>& check, std::deque<int> answers = {})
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
        model.m_Log.close();
        model.clear_solver_wnds();
        throw;
    }
    model.m_Log.close();
    model.clear_solver_wnds();
    out.rows = host.rows;
    out.questions = host.messages;
    std::istringstream log(kyTestFolder::read(logPath));
    for (std::string line; std::getline(log, line);)
        out.logLines.push_back(line);
    return out;
}
