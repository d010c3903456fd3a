// The analysis option forms, the spectrum data table and the spectrum library dialog's logic, driven
// through a scripted port.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/analysis/kyDesignSpectrum.h"
#include "dialogs/core/forms/kyAnalysisForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kySpectrumDataTable.h"
#include "fem/model/CkyStruct.h"
#include "fem/solvers/CResponseSpectrumManager.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kyUnit.h"

namespace {

// Lays the given changes over the texts the form shows now, so a case names just the controls it
// varies and the rest keep their values. The port keeps the message and the focus of a refusal for
// the caller to check.
bool Apply(kyFormModel& form, kyScriptedDialogPort& port, const kyFormTexts& changes)
{
    kyFormTexts texts = form.Texts();
    for (const auto& [id, text] : changes)
        texts[id] = text;
    return form.Apply(texts, port);
}

} // namespace

TEST(AnalysisForms, RunOptionRangesAndTheOutOfCoreBox)
{
    struct Case {
        int id;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {3184, "0", false}, {3184, "25", false},  {3184, "0.0001", true}, {3184, "20", true},
        {3185, "0", false}, {3185, "1000", true}, {3382, "128", false},   {3382, "127", true},
    };
    // Each case gets a new form and port, so neither an accepted value nor an earlier focus
    // reaches the next one. The pairs sit at the limits: for control 3382, 127 passes and 128 is
    // refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        kyRunOptionForm form;
        form.m_nSolver = 0;
        kyScriptedDialogPort port;
        EXPECT_EQ(Apply(form, port, {{c.id, c.text}}), c.accepted);
        if (!c.accepted) {
            // Stops before back(), which is undefined on an empty list when a refusal has moved no
            // focus.
            ASSERT_FALSE(port.focused.empty());
            EXPECT_EQ(port.focused.back(), c.id);
        }
    }

    kyRunOptionForm form;
    form.m_nSolver = 2;
    form.m_bOutOfCore = 1;
    kyScriptedDialogPort port;
    // Starts the box disabled, so that finding it enabled after Init proves that Init switched it
    // on for solver 2.
    port.enabled[kyIDC_OUT_OF_CORE] = false;
    port.itemTexts[kyIDC_OUT_OF_CORE] = "";
    form.Init(port);
    EXPECT_TRUE(port.IsEnabled(kyIDC_OUT_OF_CORE));
    form.SolverChosen(port, 1);
    EXPECT_FALSE(port.IsEnabled(kyIDC_OUT_OF_CORE));
    EXPECT_EQ(form.m_bOutOfCore, 1); // the tick stays for the sparse solver
    EXPECT_EQ(form.Describe().fields.front().items.size(), 8u);
    EXPECT_EQ(form.Describe().fields.front().items[7], "2D Grillage (Y, OX, OZ)");
}

TEST(AnalysisForms, FrequencyFormProposesVectorsRefusesTooFewAndLocksOk)
{
    const std::vector<kyLoadComb> combs = {kyLoadComb("DL"), kyLoadComb("LL")};
    kyDynamicForm form;
    form.m_pLoadCombs = &combs;
    // Zero modes and vectors stand for "not set yet"; Init replaces them with 1 mode and 8
    // vectors.
    form.m_nModes = 0;
    form.m_nVectors = 0;
    form.m_bModelLocked = 1;
    kyScriptedDialogPort port;
    port.itemTexts[kyIDC_OK] = "OK";
    form.Init(port);
    EXPECT_FALSE(port.IsEnabled(kyIDC_OK));
    EXPECT_EQ(form.m_nModes, 1u);
    EXPECT_EQ(form.m_nVectors, 8u);
    EXPECT_EQ(form.Describe().fields.front().items, (std::vector<std::string>{"1: DL", "2: LL"}));
    // The note is looked up by how it begins. Without this flag a form that lacks the note would
    // pass, because the comparison inside the loop would never run.
    bool noted = false;
    for (const kyFormField& f : form.Describe().fields)
        if (f.label.starts_with("Note: If model response is ")) {
            noted = true;
            EXPECT_EQ(f.label, "Note: If model response is nonlinear under this load combination, a static analysis "
                               "will be performed for stiffness modification prior to frequency analysis.");
        }
    EXPECT_TRUE(noted);

    // ModesEdited works on the texts alone. The results fit the smaller of 2n and n + 8, but at
    // least 8: 3 modes give 6, raised to 8; 5 give 10; 20 give 28.
    for (const auto& [modes, proposed] : {std::pair{"3", "8"}, {"5", "10"}, {"20", "28"}}) {
        kyFormTexts texts{{kyIDC_MODES, modes}};
        kyDynamicForm::ModesEdited(texts);
        EXPECT_EQ(texts[kyIDC_VECTORS], proposed) << modes;
    }

    // Nine vectors for ten modes are refused and ten are enough. Apply runs the form's checks
    // directly, so the OK button locked above does not stop it.
    EXPECT_FALSE(Apply(form, port, {{kyIDC_MODES, "10"}, {kyIDC_VECTORS, "9"}}));
    EXPECT_EQ(port.LastMessage(), "The number of iteration vectors must not be less than the number of eigen modes");
    EXPECT_TRUE(Apply(form, port, {{kyIDC_MODES, "10"}, {kyIDC_VECTORS, "10"}}));
}

TEST(AnalysisForms, SpectrumFormChecksAndClampsItsIndexes)
{
    const std::vector<kySpectrum> library = {{"A", 0, {}}, {"B", 0, {}}};
    kyResponseSpectrumAnalysisForm form;
    form.m_pLibrary = &library;
    // The library has indexes 0 and 1, so Init must bring 5 back to 0 while the valid 1 below
    // stays.
    form.m_nSpectrumX = 5;
    form.m_nSpectrumZ = 1;
    kyScriptedDialogPort port;
    form.Init(port);
    EXPECT_EQ(form.m_nSpectrumX, 0);
    EXPECT_EQ(form.m_nSpectrumZ, 1);

    struct Case {
        kyFormTexts texts;
        const char* message; // empty: accepted
    };
    // The damping range is half open: 0 and 0.999 pass, 1.0 does not. One non-zero direction
    // factor out of three is enough.
    const Case cases[] = {
        {{{1413, "1.0"}}, "Critical damping ratio must be in the range of [0.0, 1.0)"},
        {{{1413, "0.999"}}, ""},
        {{{1413, "0"}}, ""},
        {{{1414, "0"}, {1415, "0"}, {1416, "0"}}, "Directional contribution factors cannot be all zeros."},
        {{{1414, "0"}, {1415, "0"}, {1416, "0.3"}}, ""},
    };
    for (const Case& c : cases) {
        kyScriptedDialogPort p;
        // The expected verdict is read from the message: an empty one means accepted. The port is
        // new for each case, so LastMessage cannot return the text of an earlier refusal.
        EXPECT_EQ(Apply(form, p, c.texts), std::string(c.message).empty()) << c.message;
        EXPECT_EQ(p.LastMessage(), c.message);
    }

    // No library: the lists are empty and both OK and Run refuse.
    kyResponseSpectrumAnalysisForm empty;
    kyScriptedDialogPort p;
    EXPECT_FALSE(Apply(empty, p, {}));
    EXPECT_EQ(p.LastMessage(), "Invalid spectrum is specified");
}

TEST(AnalysisForms, GeneratorFormBuildsOnlyAcceptedValues)
{
    kyGenerateSpectrumForm form;
    form.m_nCode = kyASCE2010;
    kyScriptedDialogPort port;
    // SD1 / SDS is 0.6 / 1 = 0.6, and a TL of exactly 0.6 is refused because it must be greater.
    // The refusal must also leave the spectrum without points.
    EXPECT_FALSE(Apply(form, port, {{kyIDC_VALUE1, "1"}, {kyIDC_VALUE2, "0.6"}, {kyIDC_VALUE3, "0.6"}}));
    EXPECT_EQ(port.LastMessage(), "TL value must be greater than SD1 / SDS");
    EXPECT_TRUE(form.m_spectrum.points.empty());
    EXPECT_TRUE(Apply(form, port, {{kyIDC_VALUE1, "1"}, {kyIDC_VALUE2, "0.6"}, {kyIDC_VALUE3, "8"}}));
    // The label is put together from the code and the three typed values, which shows that they
    // are SDS, SD1 and TL in that order.
    EXPECT_EQ(form.m_spectrum.label, "ASCE_2010_SDS_1_SD1_0.6_TL_8");
    EXPECT_EQ(form.m_spectrum.generated, 1);
}

TEST(SpectrumDataTable, TypedAccelerationConvertsAndOkSortsThePoints)
{
    kyUnit inch;
    inch.unitIndex[UC_LENGTH] = 0;
    const std::vector<kySpectrum> library = {{"Default", 0, {}}, {"Site A", 0, {}}};
    kySpectrumDataTable t;
    t.m_pUnit = &inch;
    t.m_pLibrary = &library;
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    EXPECT_EQ(t.m_Grid.Column(3).header, "Spectral Acceleration (in/sec^2)");
    t.m_Grid.SetRowCount(3);
    const char* rows[][2] = {{"2.0", "0.1"}, {"0.5", "0.5"}, {"1.0", "0.2"}};
    // Grid rows count from 1, hence r + 1. CellChanged has to follow the typing, since it is what
    // fills the converted acceleration in column 3.
    for (int r = 0; r < 3; ++r) {
        t.m_Grid.SetText(r + 1, 1, rows[r][0]);
        t.m_Grid.SetText(r + 1, 2, rows[r][1]);
        t.CellChanged(port, r + 1, 2);
    }
    // The second row holds 0.5, so a typed 1 stands for about 386.09 in/sec^2, the acceleration of
    // gravity.
    EXPECT_EQ(t.m_Grid.Text(2, 3), "193.045");

    // Differs from "Site A" in case alone and still counts as a duplicate. The refused OK leaves
    // the table open to a second try with another name.
    t.m_strName = "site a";
    EXPECT_FALSE(t.OK(port));
    EXPECT_EQ(port.LastMessage(), "Duplicate spectrum name is not allowed.");
    t.m_strName = "Site B";
    ASSERT_TRUE(t.OK(port)) << port.LastMessage();
    ASSERT_EQ(t.m_spectrum.points.size(), 3u);
    // The rows were typed with periods 2.0, 0.5, 1.0; OK hands them back in rising order of
    // period.
    EXPECT_EQ(t.m_spectrum.points[0].period, 0.5);
    EXPECT_EQ(t.m_spectrum.points[2].period, 2.0);
    EXPECT_EQ(t.m_spectrum.label, "Site B");

    kySpectrumDataTable one;
    one.m_pLibrary = &library;
    kyScriptedDialogPort p;
    p.AddGridControls();
    one.Open(p);
    // The name is free and the row is filled in, so the number of rows is the one thing left to
    // refuse.
    one.m_Grid.SetRowCount(1);
    one.m_Grid.SetText(1, 1, "0");
    one.m_Grid.SetText(1, 2, "1");
    one.m_strName = "X";
    EXPECT_FALSE(one.OK(p));
    EXPECT_EQ(p.LastMessage(), "You must have at least two valid rows of data");
}

TEST(SpectraLibraryDialog, DeleteKeepsTheFirstAndAFailedSaveKeepsTheDialogOpen)
{
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped(host);
    // A copy of the shared manager, taken before the dialog can change it and put back at the end,
    // because the instance outlives the test.
    const CResponseSpectrumManager kept = CResponseSpectrumManager::Instance();
    // A plain file stands where the user data folder is expected, so nothing can be written below
    // it and the save must fail.
    folder.write("user", "a file where the folder should be");
    host.userData = folder.path() / "user";

    kyResponseSpectraLibrary lib;
    lib.m_vecSpectra = {{"Default", 0, {}}, {"A", 0, {}}, {"B", 1, {}}};
    kyScriptedDialogPort port;
    port.answers = {kyIDYES};
    // Index 0 is refused with a message, yet index 1 of the same request is still deleted: "A"
    // goes and "B" moves up to index 1.
    lib.Delete(port, {0, 1});
    EXPECT_EQ(port.LastMessage(), "You may not delete the first response spectrum.");
    ASSERT_EQ(lib.m_vecSpectra.size(), 2u);
    EXPECT_EQ(lib.m_vecSpectra[1].label, "B");

    kySpectrumDataTable table;
    lib.PrepareTable(table, 1);
    EXPECT_EQ(table.m_bReadOnly, 1); // generated
    EXPECT_EQ(table.m_strName, "B");
    // An index of -1 asks for a new spectrum. The same table is used again to show that the
    // read-only flag and the label of "B" are reset.
    lib.PrepareTable(table, -1);
    EXPECT_EQ(table.m_bReadOnly, 0);
    EXPECT_TRUE(table.m_spectrum.label.empty());

    EXPECT_FALSE(lib.OK(port));
    EXPECT_EQ(port.LastMessage(), "Error saving response spectrum data to file");
    CResponseSpectrumManager::Instance() = kept;
}
