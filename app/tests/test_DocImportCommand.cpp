// File > Import from SAP2000 .s2k: the units question first, then the file chooser; only a file that reads
// whole replaces the model, so No, a cancelled chooser or a file that fails leave it as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

struct ChooserFrame : kyFakeFrame {
    std::string answer; // the path the user picks; empty: Cancel
    std::vector<std::string> asked;
    void UpdateAllViews(int) override {}
    std::string ChooseFileToOpen(const std::string& title, const std::string& wildcard) override
    {
        asked.push_back(title + " | " + wildcard);
        return answer;
    }
};

// It names the menu through which a user chooses the units, since the file's values are taken in them.
const char* const kQuestion =
    "This command offers limited support to import SAP2000 V15 or later .s2k file.  The current Ostrel model will "
    "be cleared, but its units are kept and the values in .s2k file are taken in them without conversion.  You must "
    "first open (File->Open) an Ostrel model whose units are consistent with those in .s2k file.\n\nDo you want "
    "to continue?";

const char* const kTwoJoints = "TABLE:  \"LOAD PATTERN DEFINITIONS\"\n"
                               "   LoadPat=DEAD\n"
                               "\n"
                               "TABLE:  \"JOINT COORDINATES\"\n"
                               "   Joint=1   GlobalX=0   GlobalY=0   GlobalZ=0\n"
                               "   Joint=2   GlobalX=120   GlobalY=0   GlobalZ=0\n"
                               "\n"
                               "TABLE:  \"CONNECTIVITY - FRAME\"\n"
                               "   Frame=1   JointI=1   JointJ=2   IsCurved=No\n";

TEST(DocImportCommand, OnlyAWholeFileAfterYesReplacesTheModel)
{
    kyTestFolder folder;
    const std::string good = folder.write("frame.s2k", kTwoJoints).string();
    struct Case {
        const char* name;
        int answer;       // to the units question
        std::string path; // chosen, empty for Cancel
        bool chooserShown;
        std::vector<int> nodes; // afterwards
        std::vector<std::string> messages;
    };
    const std::string missing = (folder.path() / "missing.s2k").string();
    const Case cases[] = {
        {"No", kyIDNO, good, false, {77}, {kQuestion}},
        {"Yes, then Cancel", kyIDYES, "", true, {77}, {kQuestion}},
        {"Yes and a file", kyIDYES, good, true, {1, 2}, {kQuestion}},
        {"Yes and a missing file", kyIDYES, missing, true, {77}, {kQuestion, "Error opening file " + missing + "."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyRecordingHost host;
        kyScopedHost scoped(host);
        host.userData = folder.path() / "user";
        host.answers = {c.answer};
        ChooserFrame frame;
        frame.answer = c.path;
        CMainDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetFrame(&frame);
        doc.m_Nodes = {node(77, 1, 2, 3)};
        doc.SetModifiedFlag(false);
        host.messages.clear();

        EXPECT_TRUE(doc.OnCmdMsg(kvsCmd::ID_imports2k));

        std::vector<std::string> texts;
        for (const auto& m : host.messages)
            texts.push_back(m.text);
        EXPECT_EQ(texts, c.messages);
        ASSERT_FALSE(host.messages.empty());
        EXPECT_EQ(host.messages[0].buttons, kyMB_YESNO);
        EXPECT_EQ(host.messages[0].icon, kyMB_ICONQUESTION);
        EXPECT_EQ(frame.asked.size(), c.chooserShown ? 1u : 0u);
        if (!frame.asked.empty()) {
            EXPECT_EQ(frame.asked[0], "Import SAP2000 s2k File | SAP2000 Files (*.s2k)|*.s2k|All Files (*.*)|*");
        }
        EXPECT_EQ(numbers(doc.m_Nodes), c.nodes);
        EXPECT_EQ(doc.IsModified(), c.nodes.size() == 2);
    }
}

} // namespace
