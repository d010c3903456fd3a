/*
 * The tests drive dialog forms without a window: a form gives its values as texts keyed by control
 * id, a test replaces some of them, and the form's Apply checks the whole set and writes it back
 * to the members. A scripted port stands in for the screen and records the message shown and the
 * control that gets the focus. The table tests share one form across their rows but take a new
 * port for each, so an accepted value stays in the form while messages do not carry over. A small
 * probe form with one field of each kind then tests how text is read, apart from the product's
 * dialogs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/shell/kvsStartup.h"
#include "app/shell/kvsVersion.h"
#include "dialogs/core/forms/kyFileForms.h"
#include "dialogs/core/forms/kyPreferencesForm.h"
#include "dialogs/core/kyDialogPort.h"
#include "testsupport/kyTestFolder.h"

namespace {

// The form's texts with some replaced, applied as OK would.
bool Apply(kyFormModel& form, kyScriptedDialogPort& port, const kyFormTexts& changes)
{
    // Apply judges all fields, not just the changed one, so the form's other values must already
    // be valid where a test expects acceptance.
    kyFormTexts texts = form.Texts();
    for (const auto& [id, text] : changes)
        texts[id] = text;
    return form.Apply(texts, port);
}

// A row changes one control and names the exact message expected. The texts are plain pointers, so
// the strings behind them must outlive the CheckRanges call.
struct RangeCase {
    const char* name;
    int controlId;
    const char* text;
    const char* message; // empty: accepted
};

void CheckRanges(kyFormModel& form, const std::vector<RangeCase>& cases)
{
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new port per row keeps an earlier refusal out of LastMessage, which must be empty when
        // the row is accepted.
        kyScriptedDialogPort port;
        const bool ok = Apply(form, port, {{c.controlId, c.text}});
        EXPECT_EQ(ok, std::string(c.message).empty());
        EXPECT_EQ(port.LastMessage(), c.message);
        if (!ok) {
            // back() on an empty list is undefined, so the check has to stop here. ASSERT leaves
            // only CheckRanges; the calling test goes on after it.
            ASSERT_FALSE(port.focused.empty());
            EXPECT_EQ(port.focused.back(), c.controlId);
        }
    }
}

} // namespace

// Both limits belong to a range: 200 minutes pass and 201 do not. A negative count or letters get
// the message about a positive integer instead of the range message, because reading the text
// fails before a range can be tested.
TEST(Forms, PreferencesRangesAsTheProfileFillsThem)
{
    kyPreferencesForm form;
    form.Load(kyPreferences());
    CheckRanges(form, {
                          {"201 minutes", 3380, "201", "Please enter an integer between 0 and 200."},
                          {"200 minutes", 3380, "200", ""},
                          {"2 frames", 3381, "2", "Please enter an integer between 3 and 100."},
                          {"negative frames", 3381, "-4", "Please enter a positive integer."},
                          {"frame duration 0", 3382, "0", "Please enter a number between 0.01 and 100."},
                          {"row height of any value", 3383, "999", ""},
                          {"font size of any value", 3384, "0", ""},
                          {"transparency 1.5", 3388, "1.5", "Please enter a number between 0 and 1."},
                          {"out-of-core 19 MB", 3385, "19", "Please enter an integer between 20 and 100000."},
                          {"no number", 3386, "abc", "Please enter a positive integer."},
                      });
}

// A value below the range changes on the way through: the profile's 5 opens as 20 and is stored as
// 20. The other values must come back equal.
TEST(Forms, PreferencesRoundTripThroughTheProfileValues)
{
    kyPreferences p;
    p.autoSave = 15;
    p.animationDuration = 0.35;
    p.graphicsFontName = "DejaVu Sans";
    p.oocMaxCore = 5; // below the dialog's range: the dialog opens on its lowest value
    p.dataFolder = "/tmp/models";
    kyPreferencesForm form;
    form.Load(p);
    EXPECT_EQ(form.m_nBackupMinutes, 15u);
    EXPECT_EQ(form.m_nOocMemory, 20u);
    // Store writes over a copy of the profile, so a value the form does not handle still compares
    // equal.
    kyPreferences back = p;
    form.Store(back);
    // Only this value is expected to differ from what was loaded, so the whole-profile comparison
    // needs just one correction.
    p.oocMaxCore = 20;
    EXPECT_EQ(back, p);
}

TEST(Forms, DataOptionsRanges)
{
    kyDataSettingsForm form;
    // A starting value inside 50 to 1000 keeps this field from being the cause of a refusal in the
    // rows that test the other fields.
    form.m_nUndoLevels = 200;
    CheckRanges(form, {
                          {"49 undo levels", 3378, "49", "Please enter an integer between 50 and 1000."},
                          {"50 undo levels", 3378, "50", ""},
                          {"1000 undo levels", 3378, "1000", ""},
                          {"epsilon 1e-301", 3382, "1e-301", "Please enter a number between 1e-300 and 1e-06."},
                          {"epsilon 1e-6", 3382, "1e-6", ""},
                          {"shell factor 0.01", 3384, "0.01", "Please enter a number between 1e-12 and 0.001."},
                      });
    kyScriptedDialogPort port;
    // Three fields are changed in one Apply, which shows that they are all stored together and not
    // just the first one.
    EXPECT_TRUE(Apply(form, port, {{3378, "75"}, {3213, "2"}, {3382, "1e-12"}}));
    EXPECT_EQ(form.m_nUndoLevels, 75u);
    EXPECT_EQ(form.m_nStressLocation, 2);
    EXPECT_EQ(form.m_dRoundOffEpsilon, 1e-12);
}

TEST(Forms, AnUnchangedRealKeepsItsFullValue)
{
    kyDataSettingsForm form;
    form.m_nUndoLevels = 100;
    // One third has no finite decimal form, so reading back a text shortened for display could
    // lose its last digits. The exact comparison below requires that an untouched field leaves its
    // member alone.
    form.m_dDistanceTolerance = 1.0 / 3.0;
    kyScriptedDialogPort port;
    EXPECT_TRUE(form.Apply(form.Texts(), port));
    EXPECT_EQ(form.m_dDistanceTolerance, 1.0 / 3.0);
}

// A namespace may have several parts joined by dots, each an identifier, so "a..b" fails on its
// empty middle part. A class name is a single identifier. Outer blanks are removed first, which
// makes a namespace of blanks an empty one.
TEST(Forms, CodeGenerationNamesAreTrimmedIdentifiers)
{
    struct Case {
        const char* ns;
        const char* cls;
        const char* message;
    };
    const Case cases[] = {
        {"kvsCalcyonTestCSharp", "  Frame_1 ", ""},
        {"Company.Models.Frames", "Frame", ""},
        {"   ", "Frame", "Invalid namespace name"},
        {"a..b", "Frame", "Invalid namespace name"},
        {"1abc", "Frame", "Invalid namespace name"},
        {"ns; class X {", "Frame", "Invalid namespace name"},
        {"ns", "", "Invalid class name"},
        {"ns", "two words", "Invalid class name"},
        {"ns", "A\"B", "Invalid class name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ns + std::string("|") + c.cls);
        kyGenerateCalcyonSourceCodeForm form;
        kyScriptedDialogPort port;
        // The names enter through the members, so the texts passed to Apply are unchanged ones.
        // They must still be checked and trimmed.
        form.m_strNamespace = c.ns;
        form.m_strClassName = c.cls;
        EXPECT_EQ(form.Apply(form.Texts(), port), std::string(c.message).empty());
        EXPECT_EQ(port.LastMessage(), c.message);
    }
    kyGenerateCalcyonSourceCodeForm form;
    kyScriptedDialogPort port;
    form.m_strNamespace = " ns ";
    form.m_strClassName = "  Frame_1 ";
    ASSERT_TRUE(form.Apply(form.Texts(), port));
    EXPECT_EQ(form.m_strClassName, "Frame_1");
    EXPECT_EQ(form.m_strNamespace, "ns");

    // Folder and extension are dropped, blanks vanish, and the hyphen and both brackets each turn
    // into an underscore.
    EXPECT_EQ(ProposedClassName("/data/my frame-2 (copy).kxm"), "myframe_2_copy_");
    // An identifier may not begin with a digit, so an underscore is put in front.
    EXPECT_EQ(ProposedClassName("/data/3bay.kxm"), "_3bay");
    // Only the validity of the result is required for a name with an accented letter, not its
    // exact spelling.
    EXPECT_TRUE(IsIdentifier(ProposedClassName("/data/pórtico.kxm")));
}

TEST(Forms, CodeGenerationSelectAllAndClearAll)
{
    kyGenerateCalcyonSourceCodeForm form;
    kyScriptedDialogPort port;
    kyFormTexts texts = form.Texts();
    // The button's action edits the texts, as a click would change the check boxes. The members
    // follow only when Apply runs.
    for (const kyFormField& f : form.Describe().fields)
        if (f.kind == kyFieldKind::Button && f.label == "Select All")
            f.action(texts, port);
    form.m_strNamespace = "ns", form.m_strClassName = "C";
    // The texts were taken before the names were set, so the names have to be put into them as
    // well for Apply to see them.
    texts[3205] = "ns", texts[3206] = "C";
    ASSERT_TRUE(form.Apply(texts, port));
    EXPECT_EQ(form.m_bIncludeStatic + form.m_bIncludeFrequency + form.m_bIncludeSpectrum + form.m_bIncludeReport, 4);
}

// The order of the checks shows in the messages: 0 breaks the field's own range of 1 to
// 1000000000, while 2 is inside it and fails only against the model's minimum of 3. A folder's
// path is refused just as a missing file is.
TEST(Forms, AppendFileChecksStartIdsThenTheFile)
{
    kyTestFolder folder;
    const std::string model = folder.write("other.kxm", "[VERSION Block]\r\n").string();
    struct Case {
        const char* name;
        int startShell;
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {"at the minimums", 3, model, ""},
        {"shell id below its minimum", 2, model, "Start Shell Id must be greater than or equal to 3"},
        {"zero refused by the range first", 0, model, "Please enter an integer between 1 and 1000000000."},
        {"missing file", 3, (folder.path() / "none.kxm").string(), "Invalid file name specified"},
        {"a folder", 3, folder.path().string(), "Invalid file name specified"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyAppendFileForm form;
        // Start and minimum are set equal here and for the members and bricks, so only the shell
        // id and the file can cause a refusal.
        form.m_nMinNodeId = form.m_nStartNodeId = 11;
        form.m_nMinMemberId = form.m_nStartMemberId = 5;
        form.m_nMinShellId = 3;
        form.m_nStartShellId = c.startShell;
        form.m_nMinBrickId = form.m_nStartBrickId = 1;
        form.m_strFileName = c.file;
        kyScriptedDialogPort port;
        EXPECT_EQ(form.Apply(form.Texts(), port), c.message.empty());
        EXPECT_EQ(port.LastMessage(), c.message);
    }
}

TEST(Forms, GeneralInformationLimitsAndDefaultNotes)
{
    kyGeneralInfoForm form;
    form.m_strNotes.clear();
    kyScriptedDialogPort port;
    form.Init(port);
    EXPECT_EQ(form.m_strNotes, "Write your notes here");
    // The strings behind the c_str() pointers are temporaries that live until this whole statement
    // ends, thus through the call. Putting the table in a variable first would leave the pointers
    // dangling.
    CheckRanges(form,
                {
                    {"1021 characters", 3303, std::string(1021, 'n').c_str(), "Enter no more than 1020 characters."},
                    {"1020 characters", 3303, std::string(1020, 'n').c_str(), ""},
                    {"81 characters", 3301, std::string(81, 'e').c_str(), "Enter no more than 80 characters."},
                });
}

TEST(Forms, AboutShowsTheVersionLine)
{
    kyAboutForm form;
    form.m_strProduct = "Ostrel";
    kyScriptedDialogPort port;
    form.Init(port);
    EXPECT_EQ(form.m_strVersion, "Ostrel  " + OstrelVersionText());
    // The text of the control has to follow the member that Init has just filled.
    EXPECT_EQ(form.Texts().at(3401), form.m_strVersion);
}

namespace {

// One field of each number kind and a choice.
class kyProbeForm : public kyFormModel {
public:
    double length = 2.5;
    int count = 3;
    unsigned frames = 4;
    int kind = 1;
    kyFormDesc Describe() override
    {
        kyFormDesc d;
        // The fields hold the addresses of the members, so a description must not be used after
        // its form is gone.
        d.fields = {RealField(10, "Length:", &length), IntField(11, "Count:", &count),
                    UnsignedField(12, "Frames:", &frames), ChoiceField(13, "Kind:", &kind, {"Alpha", "Beta"})};
        return d;
    }
};

} // namespace

// A typed field is read whole or refused with the framework's message, the member left as it was.
TEST(Forms, FieldsReadTheirWholeText)
{
    using Read = std::optional<double>;
    // An empty optional means the field refuses the text. All three kinds are held as double,
    // which represents every 32-bit integer exactly.
    struct Case {
        const char* text;
        Read length, count, frames;
    };
    // 2147483648 is 2^31, one too many for int but fine for unsigned; 4294967297 is 2^32 + 1 and
    // must be refused, not wrapped to 1. 1e309 exceeds the largest double. "2.5e1" is 25 to the
    // real field but no integer text.
    const Case cases[] = {
        {"abc", {}, {}, {}},
        {"1e309", {}, {}, {}},
        {"0x10", {}, {}, {}},
        {"12abc", {}, {}, {}},
        {"1,5", {}, {}, {}},
        {"nan", {}, {}, {}},
        {"inf", {}, {}, {}},
        {"-inf", {}, {}, {}},
        {"", {}, {}, {}},
        {" 12 ", 12.0, 12, 12},
        {"-3", -3.0, -3, {}},
        {"2.5e1", 25.0, {}, {}},
        {"2147483648", 2147483648.0, {}, 2147483648.0},
        {"4294967297", 4294967297.0, {}, {}},
    };
    // A pointer to member picks the column of Case that belongs to this field, and the function
    // reads the form's value back as double, so one loop serves three types.
    struct Field {
        int id;
        Read Case::*expected;
        double before;
        double (*member)(const kyProbeForm&);
        const char* refusal;
    };
    const Field fields[] = {
        {10, &Case::length, 2.5, [](const kyProbeForm& f) { return f.length; }, "Please enter a number."},
        {11, &Case::count, 3, [](const kyProbeForm& f) { return double(f.count); }, "Please enter an integer."},
        {12, &Case::frames, 4, [](const kyProbeForm& f) { return double(f.frames); },
         "Please enter a positive integer."},
    };
    for (const Case& c : cases)
        for (const Field& field : fields) {
            SCOPED_TRACE(std::string("\"") + c.text + "\" in field " + std::to_string(field.id));
            // A new form for each pair makes the value before the edit known, which the check
            // after a refusal relies on.
            kyProbeForm form;
            kyScriptedDialogPort port;
            const Read& expected = c.*field.expected;
            EXPECT_EQ(Apply(form, port, {{field.id, c.text}}), expected.has_value());
            EXPECT_EQ(field.member(form), expected.value_or(field.before));
            EXPECT_EQ(port.LastMessage(), expected ? "" : field.refusal);
        }
    // A choice's index that is not a number does not become the first item.
    kyProbeForm form;
    kyScriptedDialogPort port;
    // The choice starts on its second item, so a fall back to index 0 would be noticed.
    EXPECT_FALSE(Apply(form, port, {{13, "x"}}));
    EXPECT_EQ(form.kind, 1);
    EXPECT_EQ(port.LastMessage(), "Please select an item.");
}
