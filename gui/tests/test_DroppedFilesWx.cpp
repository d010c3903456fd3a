// Files dropped on the main window open as File > Open opens them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/dnd.h>

#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/app/kyBatchModels.h"

namespace {

struct DroppedFilesWx : kyWxProgramTest {
    std::vector<std::string> openPaths()
    {
        std::vector<std::string> paths;
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                paths.push_back(m->Model().GetPathName());
        return paths;
    }
    void drop(const std::vector<std::filesystem::path>& files)
    {
        auto* target = dynamic_cast<wxFileDropTarget*>(app.Frame()->GetDropTarget());
        ASSERT_NE(target, nullptr) << "the main window takes no files";
        wxArrayString names;
        for (const auto& f : files)
            names.Add(wxString::FromUTF8(f.string()));
        EXPECT_TRUE(target->OnDropFiles(20, 20, names));
        for (int i = 0; i < 10; ++i) {
            wxYield();
            app.ProcessPendingEvents();
        }
    }
};

} // namespace

TEST_F(DroppedFilesWx, ModelsOpenAndAFileThatIsNoModelIsRefusedWithTheReadersMessage)
{
    ASSERT_TRUE(app.StartUp({}, false));
    const std::filesystem::path models = folder.path() / "models";
    std::filesystem::create_directories(models);
    const std::filesystem::path a = models / "a.kxm", b = models / "b.kxm";
    ASSERT_TRUE(batch_models::writeModel(*batch_models::cantilever(), a));
    ASSERT_TRUE(batch_models::writeModel(*batch_models::cantilever(), b));
    const std::filesystem::path notes = folder.write("notes.txt", "Loads to check on Monday.\n");

    // A text file alone: its message, and the empty model and the data folder stay.
    const std::string dataFolder = app.m_strDataFolder;
    drop({notes});
    ASSERT_EQ(messages.size(), 1u);
    const std::string refusal = messages[0];
    EXPECT_NE(refusal.find(notes.string() + " is not a model file"), std::string::npos) << refusal;
    ASSERT_EQ(openPaths().size(), 1u);
    EXPECT_EQ(app.m_strDataFolder, dataFolder);

    // Two models with the text file between them: both open in place of the empty model, the text file gets
    // the same message, and the data folder follows the last model.
    messages.clear();
    drop({a, notes, b});
    EXPECT_EQ(openPaths(), (std::vector<std::string>{a.string(), b.string()}));
    EXPECT_EQ(messages, std::vector<std::string>{refusal});
    EXPECT_EQ(app.m_strDataFolder, models.string());
}
