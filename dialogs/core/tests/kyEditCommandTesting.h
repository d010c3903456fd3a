// What the tests of the Edit menu's commands share: a frame that records the view hints, a host that plays a
// script of dialog answers, and a new document with both sets of edit commands.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "dialogs/core/commands/kyEditCommands.h"
#include "dialogs/core/commands/kyMeshEditCommands.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

struct RecordingFrame : kyFakeFrame {
    int failingUpdates = 0; // this many updates throw, as a view that cannot be rebuilt would
    void UpdateAllViews(int hint) override
    {
        if (failingUpdates > 0) {
            --failingUpdates;
            throw std::runtime_error("view update failed");
        }
        hints.push_back(hint);
    }
};

// Each dialog takes the next step of the script: it fills the form and gives the answer.
struct Script {
    std::deque<std::function<int(kyFormModel&)>> steps;
    std::vector<std::string> notices;
    int forms = 0;
    int picks = 0;
};

// The next step of the script on the form; cancel when the script has ended.
inline int PlayStep(Script& script, kyFormModel& f)
{
    ++script.forms;
    if (script.steps.empty())
        return kyIDCANCEL;
    auto step = std::move(script.steps.front());
    script.steps.pop_front();
    return step(f);
}

struct ScriptedHost : kySelectionCommandHost {
    explicit ScriptedHost(Script& s) : script(s) {}
    Script& script;
    int ShowForm(kyFormModel& f) override { return PlayStep(script, f); }
    int ShowProperties(kySelectByPropertiesModel&) override { return kyIDCANCEL; }
    int ShowNamedSelections(kyNamedSelectionModel&) override { return kyIDCANCEL; }
    void Message(const std::string& text) override { script.notices.push_back(text); }
    bool StartPointPick() override
    {
        ++script.picks;
        return true;
    }
};

template <typename Form> std::function<int(kyFormModel&)> Fill(std::function<void(Form&)> fill, int answer = kyIDOK)
{
    return [fill, answer](kyFormModel& f) {
        fill(dynamic_cast<Form&>(f));
        return answer;
    };
}

class EditCommandTest : public ::testing::Test {
protected:
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    RecordingFrame frame;
    std::unique_ptr<CMainDoc> doc;
    Script script;

    void SetUp() override
    {
        host.userData = folder.path() / "user";
        doc = std::make_unique<CMainDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetFrame(&frame);
        AddEditCommands(doc->Commands(), [this] { return std::make_unique<ScriptedHost>(script); });
        AddMeshEditCommands(doc->Commands(), [this] { return std::make_unique<ScriptedHost>(script); });
    }
    void Run(int id) { doc->OnCmdMsg(id); }
};
