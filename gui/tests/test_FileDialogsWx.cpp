// The program's file dialogs (Open, Save As, Import, Export) start in the folder of the model in front, else
// in the data folder, also after Preferences changed it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include "dialogs/core/kyDialogPort.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/app/kyBatchModels.h"

namespace {

// Every file dialog is caught before it shows: its start folder is noted and it is cancelled.
class kyFileDialogCatcher : public wxModalDialogHook {
public:
    std::vector<std::string> folders;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files)
            return wxID_NONE;
        folders.push_back(files->GetDirectory().utf8_string());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

struct FileDialogsWx : kyWxProgramTest {
    kyFileDialogCatcher catcher;
    std::filesystem::path data, models;

    void SetUp() override
    {
        kyWxProgramTest::SetUp();
        data = folder.path() / "data folder";
        models = folder.path() / "my models";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(models);
        folder.write("config/ostrel/ostrel.conf", "[Preferences]\nData Folder=" + data.string() + "\n");
        catcher.Register();
    }
    void TearDown() override
    {
        catcher.Unregister();
        kyWxProgramTest::TearDown();
    }
    CMainDocWx* front() { return dynamic_cast<CMainDocWx*>(app.DocManager()->GetCurrentDocument()); }
    // Open, Save As, Import and Export, in that order, with the model in front.
    std::vector<std::string> startFolders()
    {
        catcher.folders.clear();
        wxCommandEvent open(wxEVT_MENU, wxID_OPEN);
        app.Frame()->ProcessWindowEvent(open);
        EXPECT_FALSE(front()->SaveAs());
        EXPECT_EQ(front()->ChooseFileToOpen("Import SAP2000 s2k File", "*.s2k|*.s2k"), "");
        kyWxDialogPort port(app.Frame());
        kyFileRequest request;
        request.title = "Export Spreadsheet Data";
        EXPECT_FALSE(port.ChooseFile(request));
        return catcher.folders;
    }
};

} // namespace

TEST_F(FileDialogsWx, StartInTheModelsFolderElseInTheDataFolder)
{
    ASSERT_TRUE(app.StartUp({}, false));
    EXPECT_EQ(startFolders(), std::vector<std::string>(4, data.string())) << "an unnamed model";

    const std::filesystem::path path = models / "frame.kxm";
    ASSERT_TRUE(batch_models::writeModel(*batch_models::cantilever(), path));
    ASSERT_NE(app.DocManager()->CreateDocument(wxString::FromUTF8(path.string()), 0), nullptr);
    EXPECT_EQ(startFolders(), std::vector<std::string>(4, models.string())) << "a saved model";
}
