// File > Export to DXF, Import from DXF and Append File from the menu, with their file choosers and dialogs, on a
// display of their own: a model goes out as a drawing and comes back onto itself, and a saved model is appended.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <stdexcept>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyModelFixtures.h"

namespace {

struct ModelFileCommandsWx : kyWxProgramTest {
    std::vector<kyFileRequest> requests;
    std::optional<std::string> answer;

    void SetUp() override
    {
        kyWxProgramTest::SetUp();
        kyWxDialogPort::s_TestFiles = [this](const kyFileRequest& r) {
            requests.push_back(r);
            return answer;
        };
    }
    void TearDown() override
    {
        kyWxDialogPort::s_TestFiles = nullptr;
        kyWxProgramTest::TearDown();
    }
    CMainDoc& model()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        throw std::runtime_error("no model");
    }
    void Menu(int id)
    {
        wxCommandEvent e(wxEVT_MENU, WxIdOf(id));
        app.Frame()->ProcessWindowEvent(e);
    }
};

} // namespace

TEST_F(ModelFileCommandsWx, ADrawingExportedAndImportedBackMergesOntoTheModel)
{
    ASSERT_TRUE(app.StartUp({}, false));
    model().m_Unit.SetEnglish(); // feet, which a drawing read as inches would shrink
    model().m_Nodes = {node(1, 0), node(2, 120), node(3, 120, 96)};
    model().m_Members = {member(1, 1, 2), member(2, 2, 3)};
    const std::string drawing = (folder.path() / "frame.dxf").string();
    answer = drawing;
    Menu(kvsCmd::ID_exportdxf);
    ASSERT_EQ(requests.size(), 1u);
    const std::string text = kyTestFolder::read(drawing);
    EXPECT_EQ(text.rfind("0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$INSUNITS\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n"), std::string::npos) << text;

    // The drawing names the model's length unit, on which the dialog opens.
    EXPECT_TRUE(
        RunCommand<CkvsFormDialog>(kvsCmd::ID_importdxf, [&](CkvsFormDialog& dlg) { EXPECT_TRUE(dlg.PressOK()); }));
    EXPECT_EQ(model().m_Nodes.size(), 3u);
    EXPECT_EQ(model().m_Members.size(), 2u);
    // The drawing only repeats the model's members, which stay as they are.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "0 nodes merged. \n0 members merged. \n0 shell4 merged. \n0 bricks merged. ");
    EXPECT_EQ(messages[2], "2 LINE and 0 3DFACE entities were not imported: they repeat members and shell4s the model "
                           "has, which keep their own properties.");
    EXPECT_TRUE(model().IsModified());
}

TEST_F(ModelFileCommandsWx, AppendTakesTheFileAndTheInsertionPointFromItsDialog)
{
    ASSERT_TRUE(app.StartUp({}, false));
    model().m_Nodes = {node(1, 0), node(2, 10)};
    model().m_Members = {member(1, 1, 2)};
    const std::string path = (folder.path() / "bay.kxm").string();
    {
        std::ofstream os(path, std::ios::binary);
        ASSERT_EQ(model().WriteModelFile(os), 1);
    }
    EXPECT_TRUE(RunCommand<CkvsFormDialog>(kvsCmd::ID_append, [&](CkvsFormDialog& dlg) {
        dlg.WriteControls({{3010, path}, {3003, "5"}});
        EXPECT_TRUE(dlg.PressOK());
    }));
    ASSERT_EQ(model().m_Nodes.size(), 4u);
    EXPECT_EQ(model().m_Nodes[3].number, 4);
    EXPECT_EQ(model().m_Nodes[3].z, 5.0);
    EXPECT_EQ(model().m_Members.size(), 2u);
    // The model appended to itself: its one combination is there already.
    EXPECT_EQ(messages, std::vector<std::string>{"The following load combinations already exists in the current "
                                                 "model:\n   Default\n"});
}
