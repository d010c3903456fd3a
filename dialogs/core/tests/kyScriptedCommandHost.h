// A command host for document command tests: each dialog takes the next step of a script, which fills the
// form and gives the answer; messages are kept.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "dialogs/core/commands/kySelectionCommands.h"
#include "dialogs/core/kyFormModel.h"
#include "testsupport/app/kyFakeFrame.h"

using kyRecordingFrame = kyFakeFrame;

struct kyCommandScript {
    std::deque<std::function<int(kyFormModel&)>> steps;
    std::vector<std::string> notices;
    int forms = 0;
};

struct kyScriptedCommandHost : kySelectionCommandHost {
    explicit kyScriptedCommandHost(kyCommandScript& s) : script(s) {}
    kyCommandScript& script;
    int ShowForm(kyFormModel& f) override
    {
        ++script.forms;
        if (script.steps.empty())
            return kyIDCANCEL;
        auto step = std::move(script.steps.front());
        script.steps.pop_front();
        return step(f);
    }
    int ShowProperties(kySelectByPropertiesModel&) override { return kyIDCANCEL; }
    int ShowNamedSelections(kyNamedSelectionModel&) override { return kyIDCANCEL; }
    void Message(const std::string& text) override { script.notices.push_back(text); }
};

// A step that fills the form of the given kind and answers; a form of another kind fails the test.
template <typename Form> std::function<int(kyFormModel&)> FillForm(std::function<void(Form&)> fill, int answer = kyIDOK)
{
    return [fill, answer](kyFormModel& f) {
        fill(dynamic_cast<Form&>(f));
        return answer;
    };
}
