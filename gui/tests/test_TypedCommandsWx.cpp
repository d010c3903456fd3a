// The command window on a display: a typed view command turns the model in front, a typed quick member is
// added to it, and File > Import from SAP2000 .s2k asks about units, then for the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "app/shell/kvsCommandIds.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyTypedCommand.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/kyWxHost.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/kyTestFolder.h"

namespace {

struct TypedCommandsWx : testing::Test {
    kyTestFolder folder;
    CMainApp& app = wxGetApp();
    std::vector<std::string> shown;

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
        kyWxHost::s_TestMessages = [this](const std::string& text, int) {
            shown.push_back(text);
            return int(kyIDYES);
        };
        const std::filesystem::path model = folder.path() / "frame.kxm";
        ASSERT_TRUE(batch_models::writeModel(*batch_models::cantilever(), model));
        ASSERT_TRUE(app.StartUp({model.string()}, false));
        app.ProcessIdle();
    }
    void TearDown() override
    {
        kyWxHost::s_TestMessages = nullptr;
        CMainDocWx::s_TestChooser = nullptr;
        for (CMainDoc* d : app.Frame()->OpenModelDocuments())
            d->SetModifiedFlag(false);
        app.ShutDown();
    }
    CMainDocWx& document() { return *dynamic_cast<CMainDocWx*>(app.DocManager()->GetDocumentsVector().front()); }
    CMainView& view() { return *dynamic_cast<CMainView*>(document().GetFirstView()); }
    CkvsResizableDlgBar& bar() { return *app.Frame()->CommandBar(); }
    // What the user types after the prompt, then Enter; the command it stands for runs from the queue.
    void type(const std::string& typed)
    {
        bar().Edit()->ChangeValue(wxString::FromUTF8(bar().GetPrompt() + typed));
        bar().OnLineEnded();
        app.ProcessPendingEvents();
    }
};

TEST_F(TypedCommandsWx, ATypedViewCommandTurnsTheModelInFront)
{
    const CViewSetting& setting = view().Core()->m_ViewSetting;
    ASSERT_FALSE(document().Model().m_bZVertical);
    type("iso");
    EXPECT_EQ((std::vector<double>{setting.m_dRotX, setting.m_dRotY, setting.m_dRotZ}),
              (std::vector<double>{45, -30, 0}));
    type("vfront");
    EXPECT_EQ((std::vector<double>{setting.m_dRotX, setting.m_dRotY, setting.m_dRotZ}), (std::vector<double>{0, 0, 0}));
    type("nonsense");
    EXPECT_EQ(bar().Model().GetHistoryList(),
              (std::vector<std::string>{"isometric", "vfront", "Command: nonsense (Invalid)"}));
    EXPECT_EQ(bar().GetPrompt(), kCommandPrompt);
}

TEST_F(TypedCommandsWx, ATypedQuickMemberJoinsTheTwoNodes)
{
    CMainDoc& doc = document().Model();
    ASSERT_EQ(doc.m_Members.size(), 1u);
    type("qm");
    EXPECT_EQ(bar().GetPrompt(), kQuickMemberPrompt);
    type("2,1");
    ASSERT_EQ(doc.m_Members.size(), 2u);
    EXPECT_EQ(doc.m_Members[1].node1, 2);
    EXPECT_EQ(doc.m_Members[1].node2, 1);
    EXPECT_EQ(bar().GetPrompt(), kQuickMemberPrompt);

    // Escape in the pane ends the input: the next line is a keyword again.
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    bar().Edit()->ProcessWindowEvent(escape);
    EXPECT_EQ(bar().GetPrompt(), kCommandPrompt);
    EXPECT_EQ(bar().Edit()->GetValue(), kCommandPrompt);
}

// "qm 1,2" then "dist 1,2" typed as the user types them: the Space after the keyword ends its line, the one
// after "dist" stays in the node line, which Enter ends and which makes no second member.
TEST_F(TypedCommandsWx, AMistypedLineAtTheQuickMemberPromptMakesNothing)
{
    CMainDoc& doc = document().Model();
    ASSERT_EQ(doc.m_Members.size(), 1u);
    auto press = [this](int key) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = key;
        bar().Edit()->ProcessWindowEvent(down);
        app.ProcessPendingEvents();
    };
    auto typed = [this](const std::string& text) { bar().Edit()->AppendText(wxString::FromUTF8(text)); };
    typed("qm");
    press(WXK_SPACE);
    ASSERT_EQ(bar().GetPrompt(), kQuickMemberPrompt);
    typed("2,1");
    press(WXK_RETURN);
    ASSERT_EQ(doc.m_Members.size(), 2u);

    const std::size_t lines = bar().Model().GetHistoryList().size();
    typed("dist");
    press(WXK_SPACE);
    EXPECT_EQ(bar().Model().GetHistoryList().size(), lines); // nothing read yet
    typed(" 1,2");
    EXPECT_EQ(bar().Edit()->GetValue().utf8_string(), std::string(kQuickMemberPrompt) + "dist 1,2");
    press(WXK_RETURN);
    EXPECT_EQ(bar().Model().GetHistoryList().back(), "Invalid nodes: dist 1,2");
    EXPECT_EQ(doc.m_Members.size(), 2u);
    EXPECT_EQ(bar().GetPrompt(), kQuickMemberPrompt);
}

TEST_F(TypedCommandsWx, ImportAsksAboutUnitsThenForTheFileAndReplacesTheModel)
{
    const std::filesystem::path s2k = folder.write("three.s2k", "TABLE:  \"LOAD PATTERN DEFINITIONS\"\n"
                                                                "   LoadPat=DEAD\n\n"
                                                                "TABLE:  \"JOINT COORDINATES\"\n"
                                                                "   Joint=1   GlobalX=0   GlobalY=0   GlobalZ=0\n"
                                                                "   Joint=2   GlobalX=1   GlobalY=0   GlobalZ=0\n"
                                                                "   Joint=3   GlobalX=2   GlobalY=0   GlobalZ=0\n");
    std::vector<std::string> chooser;
    CMainDocWx::s_TestChooser = [&](const std::string& title, const std::string&) {
        chooser.push_back(title);
        return s2k.string();
    };
    EXPECT_EQ(app.Frame()->GetMenuBar()->FindMenuItem("File", "Import from SAP2000 .s2k..."),
              WxIdOf(kvsCmd::ID_imports2k));

    wxCommandEvent import(wxEVT_MENU, WxIdOf(kvsCmd::ID_imports2k));
    app.Frame()->ProcessWindowEvent(import);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("This command offers limited support to import SAP2000 V15", 0), 0u);
    // The menu through which the units are chosen is one the program has.
    EXPECT_NE(shown[0].find("(File->Open)"), std::string::npos);
    EXPECT_NE(app.Frame()->GetMenuBar()->FindMenuItem("File", "Open..."), wxNOT_FOUND);
    EXPECT_EQ(chooser, std::vector<std::string>{"Import SAP2000 s2k File"});
    EXPECT_EQ(document().Model().m_Nodes.size(), 3u);
    EXPECT_TRUE(document().Model().m_Members.empty());
    // The file's Z is up, in the model and in its view.
    EXPECT_EQ(document().Model().m_bZVertical, 1);
    EXPECT_EQ(view().Core()->m_ViewSetting.m_dRotX, -90.0);
    EXPECT_EQ(bar().Model().GetHistoryList(), std::vector<std::string>{"imports2k"});
}

} // namespace

// The annotation words run the commands their rows carry: "an1" shows every node label, "am3" the member
// lengths alone, and "an0" clears the node labels again.
TEST_F(TypedCommandsWx, TypedAnnotationWordsSetTheViewsLabels)
{
    const CViewSetting& setting = view().Core()->m_ViewSetting;
    type("an1");
    for (int item : {0, 1, 14, 15, 16})
        EXPECT_EQ(setting.m_nAnnotate[item], 1) << item;
    type("am3");
    EXPECT_EQ(setting.m_nAnnotate[3], 1);
    EXPECT_EQ(setting.m_nAnnotate[2], 0);
    type("an0");
    for (int item : {0, 1, 14, 15, 16})
        EXPECT_EQ(setting.m_nAnnotate[item], 0) << item;
    EXPECT_EQ(setting.m_nAnnotate[3], 1); // the members' labels are another group
    EXPECT_TRUE(document().Model().IsModified());
    EXPECT_EQ(bar().Model().GetHistoryList(), (std::vector<std::string>{"an1", "am3", "an0"}));
}
