// The concrete tool commands through scripted dialogs: the rebar database's choice is the model's only after
// OK and clears the concrete results, the calculators keep their inputs in the document, and deleting a
// column section marks the model changed.
#include <gtest/gtest.h>

#include <functional>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyConcreteToolCommands.h"
#include "dialogs/core/forms/kyRcCalculatorForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/results/kyRcColumnResults.h"
#include "dialogs/core/tables/kyRebarDatabaseTable.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

using namespace kvsCmd;

using RecordingFrame = kyFakeFrame;

// Opens each dialog, lets the script act and presses OK (a viewer is closed).
struct ScriptedTools : kyConcreteToolHost {
    // As with the other two scripts, an empty one means the dialog is confirmed or closed without
    // edits.
    std::function<void(kyTableBinding&, kyScriptedDialogPort&)> editTable;
    std::function<void(kyFormModel&, kyFormTexts&, kyScriptedDialogPort&)> editForm;
    std::function<void(kyRcSectionsView&)> editSections;
    kyScriptedDialogPort port;

    int ShowTable(kyTableBinding& t) override
    {
        port.AddGridControls();
        t.Open(port);
        if (editTable)
            editTable(t, port);
        return t.OK(port) ? kyIDOK : kyIDCANCEL;
    }
    int ShowForm(kyFormModel& f) override
    {
        // The texts come straight from the form's fields without an Init, so they show the inputs
        // the command loaded from the document.
        kyFormTexts texts = f.Texts();
        if (editForm)
            editForm(f, texts, port);
        return f.Apply(texts, port) ? kyIDOK : kyIDCANCEL;
    }
    // A viewer has nothing to validate: a deletion made by the script takes effect through the
    // view at once, and closing it is reported as OK.
    int ShowSections(kyRcSectionsView& s) override
    {
        if (editSections)
            editSections(s);
        return kyIDOK;
    }
};

// A document with two one-bar databases, the first in use, and one beam result, so that a test can
// see whether a command clears the design results. The document is declared after the host, folder
// and frame, and so is destroyed before them.
class ConcreteToolCommands : public ::testing::Test {
protected:
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    RecordingFrame frame;
    std::unique_ptr<CMainDoc> doc;
    ScriptedTools dialogs;

    void SetUp() override
    {
        // The accepted rebar table saves its file below this path, so it has to point into the
        // test folder before the document is created.
        host.userData = folder.path() / "user";
        doc = std::make_unique<CMainDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetFrame(&frame);
        doc->m_BarDatabases = {{"US", {{4, 0.5, 0.2}}}, {"Metric", {{10, 0.445, 0.155}}}};
        doc->m_nBarDatabase = 0;
        doc->m_BmRcResults.resize(1);
        doc->SetModifiedFlag(false);
    }
    void Run(int id) { ASSERT_TRUE(RunConcreteToolCommand(*doc, id, dialogs)); }
};

} // namespace

TEST_F(ConcreteToolCommands, TheChosenRebarDatabaseIsWrittenAndClearsTheConcreteResults)
{
    dialogs.editTable = [](kyTableBinding& t, kyScriptedDialogPort& port) {
        // The cast throws if the command opened a different table. Choosing changes the dialog
        // alone; the model's index moves from 0 to 1 when OK succeeds.
        dynamic_cast<kyRebarDatabaseTable&>(t).ChooseDatabase(port, 1);
    };
    Run(ID_rebardatabase);
    EXPECT_EQ(doc->m_nBarDatabase, 1);
    EXPECT_TRUE(doc->m_BmRcResults.empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(frame.hints.empty()) << "the views follow";
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "user" / "RcSections.ini"));

    // A model that cannot take the choice: the file stays as it was and so does the model.
    std::filesystem::remove(folder.path() / "user" / "RcSections.ini");
    // A directory with the file's name makes the save fail. OK must then refuse, so the choice of
    // 0 is not taken and the model stays at 1.
    std::filesystem::create_directories(folder.path() / "user" / "RcSections.ini");
    dialogs.editTable = [](kyTableBinding& t, kyScriptedDialogPort& port) {
        dynamic_cast<kyRebarDatabaseTable&>(t).ChooseDatabase(port, 0);
    };
    // The first run cleared the results, so one is put back to show that a failed OK clears
    // nothing.
    doc->m_BmRcResults.resize(1);
    Run(ID_rebardatabase);
    EXPECT_EQ(doc->m_nBarDatabase, 1);
    EXPECT_EQ(doc->m_BmRcResults.size(), 1u);
}

TEST_F(ConcreteToolCommands, TheCalculatorsKeepTheirInputsInTheDocument)
{
    dialogs.editForm = [](kyFormModel& f, kyFormTexts& texts, kyScriptedDialogPort& port) {
        // Both end stiffness ratios are set to 10, which gives an unbraced K of about 3.01.
        texts[3432] = "10", texts[3433] = "10";
        // Compute stands for the dialog's button. The OK that follows in ShowForm is what lets the
        // command store inputs and result in the document.
        ASSERT_TRUE(dynamic_cast<kyComputeKForm&>(f).Compute(texts, port));
    };
    Run(ID_kfactor);
    EXPECT_EQ(doc->m_ComputeKDlg.gTop, 10.0);
    EXPECT_NEAR(doc->m_ComputeKDlg.kUnbraced, 3.01, 0.005);

    dialogs.editForm = [](kyFormModel& f, kyFormTexts& texts, kyScriptedDialogPort& port) {
        // Computes from the inputs the form opens with, so those must already be a valid set.
        ASSERT_TRUE(dynamic_cast<kyComputeRectAsForm&>(f).Compute(texts, port));
    };
    Run(ID_rcrectas);
    EXPECT_GT(doc->m_ComputeRectAsDlg.As, 0.0);
    EXPECT_FALSE(doc->IsModified()) << "a calculator changes nothing of the model";
    EXPECT_EQ(doc->m_BmRcResults.size(), 1u);
}

TEST_F(ConcreteToolCommands, DeletingAColumnSectionMarksTheModelChanged)
{
    // The two lists run in parallel, one entry per section, so a deletion has to shorten both or
    // later sections would be paired with the wrong curves.
    doc->m_ColumnSections.resize(2);
    doc->m_PMSections.resize(2);
    Run(ID_rcsection);
    EXPECT_FALSE(doc->IsModified()) << "looking changes nothing";
    // Indices start at 0, so this deletes the first section. The command has to notice the
    // deletion and mark the model modified, as the viewer has no OK to confirm.
    dialogs.editSections = [](kyRcSectionsView& s) { ASSERT_TRUE(s.Delete({0})); };
    Run(ID_rcsection);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->m_ColumnSections.size(), 1u);
    EXPECT_EQ(doc->m_PMSections.size(), 1u);
    for (int id : {ID_pmx_plus, ID_pmxmy})
        Run(id); // no results: an empty viewer, no message
    EXPECT_TRUE(dialogs.port.messages.empty());
}
