/*
 * Drives an undo history through a small owner whose whole model is a name and a vector of nodes.
 * Edit changes the model and then takes a check point, so the newest entry in the undo list is the
 * current state and an undo needs at least two entries. RunSteps turns a string such as "c c u"
 * into calls, and the tests compare both list lengths and the model afterwards. Flags on the owner
 * make storing or restoring throw: a failed store has to reach the recording host as a message, a
 * failed restore has to reach the caller.
 */
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/CUndo.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

enum class Failure { None, BadAlloc, Engine, Standard, Unknown };

// The owner's input: states are told apart by the name and the node count.
struct kyOwnerState {
    std::string m_strModelName;
    std::vector<int> m_Nodes;
};

// Holds a full copy of the model, so later edits cannot alter a state that is already stored.
struct kyOwnerSnapshot : CUndoSnapshot {
    kyOwnerState state;
};

class kyUndoOwner : public CUndo {
public:
    explicit kyUndoOwner(long levels) : CUndo(levels) {}

    kyOwnerState model;
    // Stays in force until set back to None, so every check point taken in between fails.
    Failure storeFailure = Failure::None;
    bool restoreFails = false;
    // Counts edits and is not wound back by an undo: after "c c u c" the new state is s3, not a
    // second s2.
    int edits = 0;

    void RestoreFromSnapshot(const CUndoSnapshot& snapshot) override
    {
        // Throws before the assignment, so a failed restore leaves the model as it was.
        if (restoreFails)
            throw std::runtime_error("restore failed");
        // The cast is unchecked; it holds because MakeSnapshot creates no other snapshot type.
        model = static_cast<const kyOwnerSnapshot&>(snapshot).state;
    }
    std::unique_ptr<CUndoSnapshot> MakeSnapshot() override
    {
        switch (storeFailure) {
        case Failure::None:
            break;
        case Failure::BadAlloc:
            throw std::bad_alloc();
        case Failure::Engine:
            throw kyException("error finding node 7");
        case Failure::Standard:
            throw std::length_error("vector too long");
        case Failure::Unknown:
            // An int does not derive from std::exception, so only a catch-all handler or one for
            // int can stop it.
            throw 42;
        }
        auto snapshot = std::make_unique<kyOwnerSnapshot>();
        snapshot->state = model;
        return snapshot;
    }
    void DeleteContents() override {}

    // An edit followed by its check point: state k is named "s<k>" and has k nodes.
    void Edit()
    {
        // The model changes before the check point is taken, so when storing fails the model
        // already shows the new state while the lists do not have it.
        ++edits;
        model.m_strModelName = "s" + std::to_string(edits);
        model.m_Nodes.assign(static_cast<std::size_t>(edits), 0);
        CheckPoint();
    }
};

// Runs a sequence of space-separated steps: c edit and check point, k check point alone, u undo, r redo,
// L<n> set the level count.
void RunSteps(kyUndoOwner& owner, const std::string& steps)
{
    std::istringstream in(steps);
    std::string step;
    // Extraction skips any run of blanks, so the trailing one left by Repeat does no harm. An
    // unknown step records a fatal failure and leaves only this helper; the calling test carries
    // on.
    while (in >> step) {
        if (step == "c")
            owner.Edit();
        else if (step == "k")
            owner.CheckPoint();
        else if (step == "u")
            owner.Undo();
        else if (step == "r")
            owner.Redo();
        else if (step[0] == 'L')
            owner.SetUndoLevels(std::stoi(step.substr(1)));
        else
            FAIL() << "bad step " << step;
    }
}

// Ends each step with a blank so that another step can be appended directly: Repeat("c", 2) + "L2"
// gives "c c L2".
std::string Repeat(const std::string& step, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += step + " ";
    return s;
}

class CUndoTest : public testing::Test {
protected:
    // Must be declared before scope, which is built from it and, as members are destroyed in
    // reverse order, goes away first.
    kyRecordingHost host;
    kyScopedHost scope{host};
};

TEST_F(CUndoTest, SequencesKeepTheRightStates)
{
    struct Case {
        const char* name;
        long levels;
        std::string steps;
        // The undo count includes the current state, so three edits without an undo give 3
        // although only two undos are possible.
        std::size_t undo, redo;
        const char* current; // the owner's model after the steps
    };
    // Worked through for "c c c u L0 k L10": three edits store s1 to s3, the undo moves s3 to the
    // redo list, L0 trims the undo list to s2 alone, and k stores s2 again, which empties the redo
    // list and pushes out the older copy. One undo entry and no redo entry remain, and L10 brings
    // nothing back.
    const Case cases[] = {
        {"level 0 keeps only the current state", 0, "c c c u", 1, 0, "s3"},
        {"the list holds min(N, L + 1)", 2, "c c c c c", 3, 0, "s5"},
        {"fewer check points than levels", 10, "c c c", 3, 0, "s3"},
        {"undo restores the earlier state", 10, "c c u", 1, 1, "s1"},
        {"a check point empties the redo list", 10, "c c u c", 2, 0, "s3"},
        {"undo twice, redo twice", 10, "c c c u u r r", 3, 0, "s3"},
        {"undo twice, redo once", 10, "c c c u u r", 2, 1, "s2"},
        {"undo and redo at the ends do nothing", 10, "c c u u u r r r", 2, 0, "s2"},
        {"undo stops at the oldest kept state", 2, "c c c c c u u u u", 1, 2, "s3"},
        {"lowering with fewer states stored removes none", 200, Repeat("c", 10) + "L150", 10, 0, "s10"},
        {"lowering trims to the new depth", 10, Repeat("c", 6) + "L2", 3, 0, "s6"},
        {"lowering trims, undo stops there", 10, Repeat("c", 6) + "L2 u u u", 1, 2, "s4"},
        {"lowering leaves the redo list", 10, "c c c c u u L0", 1, 2, "s2"},
        {"raising removes nothing", 2, "c c c c c L10 c c", 5, 0, "s7"},
        {"clear undo and redo", 10, "c c c u L0 k L10", 1, 0, "s2"},
        {"clear undo and redo, then undo does nothing", 10, "c c c u L0 k L10 u r", 1, 0, "s2"},
        {"redo drops the oldest state over the depth", 2, "c c c u L0 r", 1, 0, "s3"},
        {"a negative level count keeps every state", -1, Repeat("c", 5), 5, 0, "s5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyUndoOwner owner(c.levels);
        RunSteps(owner, c.steps);
        EXPECT_EQ(owner.UndoCount(), c.undo);
        EXPECT_EQ(owner.RedoCount(), c.redo);
        EXPECT_EQ(owner.CanUndo(), c.undo > 1 ? 1 : 0);
        EXPECT_EQ(owner.CanRedo(), c.redo > 0 ? 1 : 0);
        EXPECT_EQ(owner.model.m_strModelName, c.current);
        // Skipping the leading "s" leaves the number, so "s10" expects 10 nodes; this shows that
        // the vector is restored along with the name.
        EXPECT_EQ(owner.model.m_Nodes.size(), std::stoul(c.current + 1));
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CUndoTest, UndoAndRedoWalkThroughEveryState)
{
    kyUndoOwner owner(10);
    RunSteps(owner, "c c c c");
    for (const char* expected : {"s3", "s2", "s1"}) {
        owner.Undo();
        EXPECT_EQ(owner.model.m_strModelName, expected);
    }
    for (const char* expected : {"s2", "s3", "s4"}) {
        owner.Redo();
        EXPECT_EQ(owner.model.m_strModelName, expected);
    }
}

TEST_F(CUndoTest, CheckPointsWaitForEveryEnable)
{
    kyUndoOwner owner(10);
    RunSteps(owner, "c");
    // Two disables and one enable leave one disable outstanding, so the next edit changes the
    // model but stores nothing.
    owner.DisableCheckPoint();
    owner.DisableCheckPoint();
    owner.EnableCheckPoint();
    owner.Edit();
    EXPECT_EQ(owner.UndoCount(), 1u);
    owner.EnableCheckPoint();
    owner.Edit();
    EXPECT_EQ(owner.UndoCount(), 2u);

    // Enabling at 0 stays at 0, so one disable suppresses again.
    owner.EnableCheckPoint();
    owner.EnableCheckPoint();
    owner.DisableCheckPoint();
    owner.Edit();
    EXPECT_EQ(owner.UndoCount(), 2u);
}

TEST_F(CUndoTest, FailedCheckPointIsReportedAndChangesNothing)
{
    struct Case {
        Failure failure;
        const char* message;
    };
    // BadAlloc and Unknown share the out-of-memory text, while the other two must show the text
    // carried by the exception.
    const Case cases[] = {
        {Failure::BadAlloc, "Out of memory!"},
        {Failure::Engine, "error finding node 7"},
        {Failure::Standard, "vector too long"},
        {Failure::Unknown, "Out of memory!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The host serves all the cases, so messages of the previous one would spoil the count.
        host.messages.clear();
        // One level keeps two states. After "c c u" the undo list holds s1 and the redo list s2,
        // so a check point that trimmed or cleared too early would show in the counts.
        kyUndoOwner owner(1);
        RunSteps(owner, "c c u");
        owner.storeFailure = c.failure;
        EXPECT_NO_THROW(owner.Edit());
        // Asserted rather than expected, because the lines below index the first message.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.messages[0].caption, "Ostrel");
        EXPECT_EQ(host.messages[0].buttons, kyMB_OK);
        EXPECT_EQ(host.messages[0].icon, kyMB_ICONWARNING);
        // Neither list moved: the oldest state was not dropped and redo still brings back s2.
        EXPECT_EQ(owner.UndoCount(), 1u);
        EXPECT_EQ(owner.RedoCount(), 1u);
        owner.storeFailure = Failure::None;
        owner.Redo();
        EXPECT_EQ(owner.model.m_strModelName, "s2");
        owner.Undo();
        EXPECT_EQ(owner.model.m_strModelName, "s1");
    }
}

TEST_F(CUndoTest, FailedRestoreLeavesTheListsAsTheyWere)
{
    kyUndoOwner owner(10);
    // Leaves s1 and s2 to undo and s3 to redo, so both directions have a state to try and fail on.
    RunSteps(owner, "c c c u");
    owner.restoreFails = true;
    EXPECT_THROW(owner.Undo(), std::runtime_error);
    EXPECT_THROW(owner.Redo(), std::runtime_error);
    EXPECT_EQ(owner.UndoCount(), 2u);
    EXPECT_EQ(owner.RedoCount(), 1u);
    owner.restoreFails = false;
    owner.Redo();
    EXPECT_EQ(owner.model.m_strModelName, "s3");
}

} // namespace
