// Repeat Last Command finds the document's last keyword as a typed word would be found.
#include <gtest/gtest.h>

#include <string>

#include "app/shell/CMainDoc.h"
#include "app/shell/CkvsCommandPane.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/kyTypedCommand.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

TEST(RepeatLastCommand, TheLastKeywordGivesItsCommandAndAnEmptyOrUnknownOneNothing)
{
    kyTestFolder folder;
    kyRecordingHost host;
    host.userData = folder.path() / "user";
    kyScopedHost scoped{host};
    CMainDoc doc;
    CkvsCommandPane pane;
    pane.BuildCommandMap();
    pane.AttachDocument(&doc);
    const struct {
        const char* last;
        int id;
    } cases[] = {
        {"qmember", kvsCmd::ID_qmember},
        {"ISOMETRIC", kvsCmd::ID_isometric}, // any case
        {"qm", kvsCmd::ID_qmember},          // an alias
        {"", 0},
        {"nonsense", 0},
        {"member 1 2", 0}, // a keyword carries no arguments
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        doc.m_strLastCommand = c.last;
        EXPECT_EQ(RepeatLastCommand(pane, doc), c.id);
        EXPECT_EQ(doc.m_strLastCommand, c.last);
    }
    EXPECT_TRUE(pane.GetHistoryList().empty());
    EXPECT_EQ(pane.GetPrompt(), kCommandPrompt);
}

} // namespace
