// Runs one of the model's checks with a recording host and a log file, and hands back what it showed.
#pragma once

#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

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

kyCheckOutcome RunCheck(const kyTestFolder& folder, CkyStruct& model, const std::function<int(CkyStruct&)>& check,
                        std::deque<int> answers = {});
