// File > Advanced > Generate Calcyon Source Code: the names the dialog proposes, and what OK and Cancel leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyCodeGenCommand.h"
#include "dialogs/core/forms/kyFileForms.h"
#include "dialogs/core/tests/kyScriptedCommandHost.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

namespace fs = std::filesystem;

// Runs the command against a real document in a temporary folder, with a recording host for
// messages and a scripted answer for the dialog.
class CodeGenCommand : public testing::Test {
protected:
    void SetUp() override
    {
        host.userData = folder.path() / "user";
        fs::create_directories(host.userData);
        doc.OnNewDocument();
        doc.m_Unit.SetMetric();
    }
    void Name(const std::string& file)
    {
        const std::string path = (folder.path() / file).string();
        doc.SetPathName(path);
        // The path name and the base path are set together, because an unnamed model has only the
        // second and the proposed name then comes from it.
        doc.m_strPath = CMainDoc::BasePathOf(path);
    }
    // Runs the command; the dialog is answered by `answer` after `fill`.
    kyGenerateCalcyonSourceCodeForm Run(int answer, void (*fill)(kyGenerateCalcyonSourceCodeForm&) = nullptr)
    {
        kyGenerateCalcyonSourceCodeForm shown;
        // The step holds a reference to the local form, so it has to be played before Run returns.
        // The copy is taken before fill runs, so the caller sees what the dialog proposed and not
        // what the test entered.
        script.steps.push_back([&shown, answer, fill](kyFormModel& f) {
            auto& form = dynamic_cast<kyGenerateCalcyonSourceCodeForm&>(f);
            shown = form;
            if (fill)
                fill(form);
            return answer;
        });
        kyCommandRegistry commands;
        AddCodeGenCommand(commands, [this] { return std::make_unique<kyScriptedCommandHost>(script); });
        const kyDocCommand* command = commands.Find(kvsCmd::ID_generatecalcyonsourcecode);
        EXPECT_NE(command, nullptr);
        if (command)
            command->run(doc);
        return shown;
    }

    // Members are destroyed in reverse order, so the document goes first, while the host it may
    // report to and the folder still exist.
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyCommandScript script;
    CMainDoc doc;
};

TEST_F(CodeGenCommand, ProposesAClassNameFromTheFileName)
{
    struct Case {
        const char* file;
        const char* proposed;
    };
    // A run of characters that cannot be in an identifier becomes one underscore, so " (" in the
    // first name gives a single one. Only the last extension is dropped, a leading digit gets an
    // underscore in front, and a C# keyword gets one behind. Keywords are case-sensitive, so "New"
    // stays as it is.
    const Case cases[] = {
        {"Frame (rev-2).kxm", "Frame_rev_2_"},
        {"a;b{c}.kxm", "a_b_c_"},
        {"my.frame.kxm", "my_frame"},
        {"2bay.kxm", "_2bay"},
        {"new.kxm", "new_"},
        {"class.kxm", "class_"},
        {"New.kxm", "New"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Name(c.file);
        const kyGenerateCalcyonSourceCodeForm shown = Run(kyIDCANCEL);
        EXPECT_EQ(shown.m_strClassName, c.proposed);
        EXPECT_EQ(shown.m_strNamespace, "kvsCalcyonTestCSharp");
        EXPECT_EQ(
            shown.m_bIncludeStatic + shown.m_bIncludeFrequency + shown.m_bIncludeSpectrum + shown.m_bIncludeReport, 0);
    }
    // Cancel writes nothing and says nothing.
    EXPECT_TRUE(host.messages.empty());
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_NE(entry.path().extension(), ".cs") << entry.path();
    // An unnamed model: its base path's own name.
    doc.SetPathName("");
    doc.m_strPath = (folder.path() / "_Unnamed3").string();
    EXPECT_EQ(Run(kyIDCANCEL).m_strClassName, "_Unnamed3");
}

TEST_F(CodeGenCommand, OkWritesTheSourceBesideTheModel)
{
    Name("Frame (rev-2).kxm");
    const CMainDoc& model = doc;
    const auto nodes = model.m_Nodes.size();
    // Only the static analysis option is switched on, which is why the generated text must contain
    // the runStaticAnalysis call.
    Run(kyIDOK, [](kyGenerateCalcyonSourceCodeForm& f) { f.m_bIncludeStatic = 1; });
    // The file keeps the model's own name, blanks and brackets included; only the class and the
    // path inside the code use the cleaned name.
    const fs::path cs = folder.path() / "Frame (rev-2).cs";
    ASSERT_TRUE(fs::exists(cs));
    // Binary mode keeps the "\r\n" pairs that the searches below look for; text mode on Windows
    // would turn them into "\n".
    std::ifstream in(cs, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\r\n\tpublic class Frame_rev_2_\r\n"), std::string::npos);
    EXPECT_NE(text.str().find("Path.Combine(sb.ToString(), \"Frame_rev_2_.kxm\");\r\n"), std::string::npos);
    EXPECT_NE(text.str().find("bool bRunAnalysis = solver.runStaticAnalysis();"), std::string::npos);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Generated code is saved in " + cs.string());
    // Generating must only read the model: the node count is the same and the document is not
    // marked as modified.
    EXPECT_EQ(model.m_Nodes.size(), nodes);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CodeGenCommand, IsEnabledWhileTheModelIsLocked)
{
    kyCommandRegistry commands;
    AddCodeGenCommand(commands, [this] { return std::make_unique<kyScriptedCommandHost>(script); });
    // A locked model may still be exported, since generating the source does not change it.
    doc.m_bLocked = 1;
    const kyCommandUI ui = commands.Find(kvsCmd::ID_generatecalcyonsourcecode)->ui(doc);
    EXPECT_TRUE(ui.handled);
    EXPECT_TRUE(ui.enabled);
}

} // namespace
