// File > Batch Run's text report in the program: listed with the other batch commands, and run for every open
// model.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "app/shell/kvsCommandIds.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/app/kyBatchModels.h"

namespace {

// Opens two cantilever models in the running program, checks where the batch text report stands in
// its menu, then sends its command and looks for the report files. The models lie in the test's
// own folder, so the reports land there too.
struct BatchReportWx : kyWxProgramTest {
    std::string model(const char* name)
    {
        const std::filesystem::path p = folder.path() / name;
        EXPECT_TRUE(batch_models::writeModel(*batch_models::cantilever(), p));
        return p.string();
    }
};

} // namespace

TEST_F(BatchReportWx, ListedSecondInBatchRunAndRunForEveryOpenModel)
{
    ASSERT_TRUE(app.StartUp({model("one.kxm")}, false));
    // StartUp opened the first model; the second comes in through the document manager, as a
    // further open document.
    ASSERT_NE(app.DocManager()->CreateDocument(wxString::FromUTF8(model("two.kxm")), 0), nullptr);
    app.ProcessIdle();
    ASSERT_EQ(app.Frame()->OpenModelDocuments().size(), 2u);

    wxMenuItem* item = app.Frame()->GetMenuBar()->FindItem(WxIdOf(kvsCmd::ID_breport));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabelText(), "Batch Text Report");
    // GetMenu gives the menu that holds the item, so its neighbours can be checked by position.
    wxMenu* batch = item->GetMenu();
    ASSERT_EQ(batch->GetMenuItemCount(), 5u);
    EXPECT_EQ(batch->FindItemByPosition(0)->GetId(), WxIdOf(kvsCmd::ID_brun));
    EXPECT_EQ(batch->FindItemByPosition(1)->GetId(), WxIdOf(kvsCmd::ID_breport));
    EXPECT_EQ(batch->FindItemByPosition(2)->GetId(), WxIdOf(kvsCmd::ID_bfrequency));

    wxUpdateUIEvent ui(WxIdOf(kvsCmd::ID_breport));
    app.Frame()->ProcessWindowEvent(ui);
    EXPECT_TRUE(ui.GetEnabled());

    // Each model's report is written beside it, without a window or a message.
    wxCommandEvent press(wxEVT_MENU, WxIdOf(kvsCmd::ID_breport));
    app.Frame()->ProcessWindowEvent(press);
    // The event is handled before ProcessWindowEvent returns, so the files can be looked for at
    // once: one.kxm gives one.htm.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "one.htm"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "two.htm"));
    EXPECT_TRUE(messages.empty());
}
