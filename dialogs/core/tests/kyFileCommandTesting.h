// A file command host for the tests: dialogs play the script, files are chosen from a queue (cancel when it
// is empty) and every request is kept.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/core/commands/kyModelFileCommands.h"
#include "dialogs/core/tests/kyEditCommandTesting.h"

struct FileHost : kyFileCommandHost {
    FileHost(Script& s, std::deque<std::optional<std::string>>& f, std::vector<kyFileRequest>& r)
        : script(s), files(f), requests(r)
    {
    }
    Script& script;
    std::deque<std::optional<std::string>>& files;
    std::vector<kyFileRequest>& requests;
    int ShowForm(kyFormModel& f) override { return PlayStep(script, f); }
    void Message(const std::string& text) override { script.notices.push_back(text); }
    std::optional<std::string> ChooseFile(const kyFileRequest& request) override
    {
        requests.push_back(request);
        if (files.empty())
            return std::nullopt;
        auto f = files.front();
        files.pop_front();
        return f;
    }
};
