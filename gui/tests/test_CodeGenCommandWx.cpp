// File > Advanced > Generate Calcyon Source Code in the program: its dialog proposes the names, refuses one that
// is no identifier while staying open, and OK writes the source beside the model.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/menu.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"

namespace {

// Runs the source generator on a copy of an example model whose file name is no identifier, and
// follows one dialog through a refused and an accepted class name. The copy keeps the generated
// file inside the test's folder.
struct CodeGenCommandWx : kyWxProgramTest {};

} // namespace

TEST_F(CodeGenCommandWx, TheDialogProposesChecksAndWrites)
{
    const std::filesystem::path model = folder.path() / "Portal (rev-2).kxm";
    std::filesystem::copy_file(kyExampleModel("portal-frame.kxm"), model);
    ASSERT_TRUE(app.StartUp({model.string()}, false));
    EXPECT_EQ(app.Frame()->GetMenuBar()->FindMenuItem("File", "Generate Calcyon Source Code..."),
              WxIdOf(kvsCmd::ID_generatecalcyonsourcecode));
    // Drops anything said during start-up, so that the count of two below covers the dialog alone.
    messages.clear();
    EXPECT_TRUE(RunCommand<CkvsFormDialog>(kvsCmd::ID_generatecalcyonsourcecode, [](CkvsFormDialog& dlg) {
        EXPECT_EQ(dlg.GetTitle(), "Generate Calcyon Source Code");
        kyFormTexts texts = dlg.ReadControls();
        EXPECT_EQ(texts[3205], "kvsCalcyonTestCSharp");
        // Each run of characters that an identifier cannot hold becomes one underscore: the space
        // and bracket together, the hyphen, and the closing bracket.
        EXPECT_EQ(texts[3206], "Portal_rev_2_");
        EXPECT_EQ(texts[3201], "0");
        dlg.WriteControls({{3206, "a;b{c}"}, {3201, "1"}});
        EXPECT_FALSE(dlg.PressOK());
        // Only the name is written again; the other control keeps its 1 from the refused attempt.
        dlg.WriteControls({{3206, "Portal2"}});
        EXPECT_TRUE(dlg.PressOK());
    }));
    const std::filesystem::path cs = folder.path() / "Portal (rev-2).cs";
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Invalid class name");
    EXPECT_EQ(messages[1], "Generated code is saved in " + cs.string());
    EXPECT_TRUE(std::filesystem::exists(cs));
}
