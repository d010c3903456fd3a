/*
 * Checks where the progress and log messages of a CkyStruct go, and how a user's Escape stops a
 * solution. A recording host stands in for the solver window and gathers rows, status texts and
 * questions. Rows and statuses reach it between set_solver_wnds and clear_solver_wnds, while the
 * log file depends just on being open. The last test covers DebugTrace, which is switched by an
 * environment variable and writes to standard error.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fem/model/CkyStruct.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

class CkyStructMessages : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the model goes first, while the host and the
    // folder still exist.
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    CkyStruct m_Model{kyNoFileInput};
};

TEST_F(CkyStructMessages, WithoutSolverWindowRowsAreSilentButTheLogIsWritten)
{
    const auto log = m_Folder.path() / "model.log";
    m_Model.m_Log.open(log);
    m_Model.list_msg("a", "b");
    m_Model.list_msg0("c", "d");
    m_Model.status_msg("e");
    m_Model.list_msg_and_log("msg", "OK");
    // Closed before it is read, so that buffered text is in the file. Of the four calls above,
    // list_msg_and_log alone leaves a line there.
    m_Model.m_Log.close();
    EXPECT_TRUE(m_Host.rows.empty());
    EXPECT_TRUE(m_Host.statuses.empty());
    EXPECT_EQ(kyTestFolder::read(log), "msg;  OK\n");
}

TEST_F(CkyStructMessages, AttachedWindowReceivesRowsUntilDetached)
{
    m_Model.set_solver_wnds();
    // list_msg0 rewrites the status of the last row instead of adding one. With no row yet it does
    // nothing, so the two list_msg0 calls here leave a total of two rows, not four.
    m_Model.list_msg0("nothing to overwrite", "");
    m_Model.list_msg("Solving", "...");
    m_Model.list_msg0("Solving", "50%");
    m_Model.list_msg_and_log("FINISHED CHECKING INPUT", "OK"); // log closed: only the row
    m_Model.status_msg("busy");
    m_Model.clear_solver_wnds();
    m_Model.list_msg("after", "");
    m_Model.status_msg("after");

    ASSERT_EQ(m_Host.rows.size(), 2u);
    EXPECT_EQ(m_Host.rows[0].message, "Solving");
    EXPECT_EQ(m_Host.rows[0].status, "50%");
    EXPECT_EQ(m_Host.rows[1].message, "FINISHED CHECKING INPUT");
    EXPECT_EQ(m_Host.statuses, std::vector<std::string>{"busy"});
}

TEST_F(CkyStructMessages, WritesToAClosedLogDoNotSpoilItsLaterUse)
{
    // With the log closed this line is dropped, not held back: the file opened next starts with
    // the second message.
    m_Model.list_msg_and_log("before", "OK");
    const auto log = m_Folder.path() / "model.log";
    m_Model.m_Log.open(log);
    m_Model.list_msg_and_log("after", "NOT OK");
    m_Model.m_Log.close();
    EXPECT_EQ(kyTestFolder::read(log), "after;  NOT OK\n");
}

TEST_F(CkyStructMessages, EscapeAsksAndAbortsOnYes)
{
    struct Case {
        const char* name;
        int escapes;
        std::deque<int> answers;
        bool aborts;
        std::size_t questions;
    };
    // An empty answer list stands for a question nobody answers, and it has to let the solution go
    // on just as No does.
    const Case cases[] = {
        {"no key", 0, {}, false, 0},
        {"answered no", 1, {kyIDNO}, false, 1},
        {"nobody answers", 1, {}, false, 1},
        {"answered yes", 1, {kyIDYES}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own host, put in place of the fixture's until the end of the
        // iteration.
        kyRecordingHost host;
        kyScopedHost scoped(host);
        host.escapePresses = c.escapes;
        host.answers = c.answers;
        CkyStruct model(kyNoFileInput);
        model.set_solver_wnds();
        // Stays empty when peek_msg returns normally, which the cases without an abort rely on.
        std::string thrown;
        try {
            model.peek_msg();
        } catch (const kyException& e) {
            thrown = e.message;
        }
        ASSERT_EQ(host.messages.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(host.messages[0].text, "Do you want to abort the solution?");
            EXPECT_EQ(host.messages[0].buttons, kyMB_YESNO);
            EXPECT_EQ(host.messages[0].icon, kyMB_ICONQUESTION);
        }
        if (c.aborts) {
            EXPECT_EQ(thrown, "SOLUTION ABORTED!");
            ASSERT_EQ(host.rows.size(), 1u);
            EXPECT_EQ(host.rows[0].message, "SOLUTION ABORTED!");
            EXPECT_EQ(host.rows[0].status, "");
            EXPECT_EQ(host.statuses, std::vector<std::string>{"SOLUTION ABORTED!"});
        } else {
            EXPECT_EQ(thrown, "");
            EXPECT_TRUE(host.rows.empty());
        }
    }
}

TEST(DebugTrace, WritesOnlyWhenAskedFor)
{
    const char* saved = std::getenv("OSTREL_DEBUG");
    // Copied at once, because the pointer from getenv may no longer be valid after the environment
    // is changed. Later, saved serves just to tell whether the variable was set.
    const std::string keep = saved ? saved : "";

    ::unsetenv("OSTREL_DEBUG");
    testing::internal::CaptureStderr();
    DebugTrace("equation %d", 12);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    ::setenv("OSTREL_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    DebugTrace("equation %d", 12);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "equation 12\n");

    // 30000 characters are cut to 25599, and the line end makes 25600.
    testing::internal::CaptureStderr();
    DebugTrace("%s", std::string(30000, 'x').c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr().size(), 25600u); // cut, then the end of line

    if (saved)
        ::setenv("OSTREL_DEBUG", keep.c_str(), 1);
    else
        ::unsetenv("OSTREL_DEBUG");
}

} // namespace
