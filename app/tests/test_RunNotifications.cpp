// A run tells the frame when it takes the model and when it gives it back, once, so that the views rebuild
// nothing in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

// Keeps every call the document makes to its frame in one list, in order, so that a test compares
// the whole sequence at once. An update asks the document at that moment whether it is still
// running, so its text shows whether it came before or after the end of the run.
struct EventFrame : kyFakeFrame {
    CMainDoc* doc = nullptr;
    std::vector<std::string> events;
    void UpdateAllViews(int hint) override
    {
        events.push_back((doc && doc->IsRunning() ? "update while running " : "update ") + std::to_string(hint));
    }
    void OnRunStarted() override { events.push_back("started"); }
    void OnRunEnded() override { events.push_back("ended"); }
};

struct RunNotifications : testing::Test {
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scope{host};
    EventFrame frame;

    batch_models::Doc prepare(batch_models::Doc d)
    {
        host.userData = folder.path();
        d->m_strPath = (folder.path() / "model").string();
        // The frame keeps a plain pointer, good only while the returned document lives.
        frame.doc = d.get();
        d->SetFrame(&frame);
        return d;
    }
};

TEST_F(RunNotifications, StaticAndFrequencyRunsMakeOnePairBeforeTheViewsUpdate)
{
    auto statics = prepare(batch_models::cantilever());
    statics->RunStaticAnalysis(false);
    EXPECT_EQ(frame.events, (std::vector<std::string>{"started", "ended", "update -1"}));
    EXPECT_FALSE(statics->IsRunning());
    // This document lives until the test ends; detached, it can add nothing to the list the second
    // run is checked against.
    statics->SetFrame(nullptr);

    frame.events.clear();
    auto modes = prepare(batch_models::modalCantilever());
    modes->RunFrequencyAnalysis({});
    EXPECT_EQ(frame.events, (std::vector<std::string>{"started", "ended", "update -1"}));
    modes->SetFrame(nullptr);
}

TEST_F(RunNotifications, ARunInsideARunMakesNoPairOfItsOwn)
{
    auto d = prepare(batch_models::cantilever());
    // The outer start holds the run open: the analysis adds no start or end, and its view update
    // comes while IsRunning is still true, between the outer pair.
    d->BeginRun();
    d->RunStaticAnalysis(false);
    EXPECT_TRUE(d->IsRunning());
    d->EndRun();
    EXPECT_EQ(frame.events, (std::vector<std::string>{"started", "update while running -1", "ended"}));
    EXPECT_FALSE(d->IsRunning());
    d->EndRun(); // an end without a start says nothing
    EXPECT_EQ(frame.events.size(), 3u);
    d->SetFrame(nullptr);
}

TEST_F(RunNotifications, AFailedRunEndsAsWell)
{
    auto d = prepare(batch_models::cantilever());
    d->m_Supports.clear(); // unstable
    d->RunStaticAnalysis(false);
    ASSERT_FALSE(host.messages.empty());
    // Only the first two events are fixed here; what follows the end is left open.
    EXPECT_EQ(frame.events.front(), "started");
    EXPECT_EQ(frame.events.at(1), "ended");
    EXPECT_FALSE(d->IsRunning());
    d->SetFrame(nullptr);
}

} // namespace
