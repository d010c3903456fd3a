// Settings > Units & Precisions, Colors and Tools > Unit Conversion on a document: what each converts or
// stores, the results they keep or clear, the profile they write, and Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "app/commands/kyUnitChange.h"
#include "app/shell/CMainDoc.h"
#include "dialogs/core/commands/kySettingsCommands.h"
#include "dialogs/core/forms/kyColorForms.h"
#include "dialogs/core/forms/kyGenerateForms.h"
#include "dialogs/core/forms/kyUnitForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

// Both overrides reach the same view, so a test that reads frame.view sees exactly what a command
// wrote through ForEachViewSetting. The document holds its own m_ViewSetting, which has to be
// checked separately.
struct RecordingFrame : kyFakeFrame {
    CViewSetting view; // one open view with its own scales
    const CViewSetting* FirstViewSetting() override { return &view; }
    void ForEachViewSetting(const std::function<void(CViewSetting&)>& edit) override { edit(view); }
};

// Each callback stands where the user would be editing, and answer is the button that closes the
// dialog. A callback left empty means the dialog is closed untouched. Notices pile up over all
// runs within one test.
struct ScriptedSettings : kySettingsCommandHost {
    std::function<void(kyUnitsModel&)> units;
    std::function<void(kyColorDataModel&)> colors;
    std::function<void(kyFormModel&)> form;
    int answer = kyIDOK;
    std::vector<std::string> notices;
    int shown = 0;

    int ShowForm(kyFormModel& f) override
    {
        ++shown;
        if (form)
            form(f);
        return answer;
    }
    // Init fills the rows from the stored units before the script edits them, and Store then
    // writes the rows back into the model. Store runs even when the answer is Cancel, so it is the
    // command that must ignore the model in that case.
    int ShowUnits(kyUnitsModel& m) override
    {
        ++shown;
        m.Init();
        if (units)
            units(m);
        m.Store();
        return answer;
    }
    int ShowColors(kyColorDataModel& m) override
    {
        ++shown;
        if (colors)
            colors(m);
        return answer;
    }
    void Message(const std::string& text) override { notices.push_back(text); }
};

// Loads are compared within 1e-9 of their size, so these exact digits matter: a longer factor such
// as 4.4482216 would fail the comparison.
constexpr double kKipInKN = 4.448222; // the program's kip to kN, to seven digits

class SettingsCommands : public ::testing::Test {
protected:
    // Member order counts here. The scoped host refers to host, and doc is declared after frame,
    // so it is destroyed before the frame it was given.
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    RecordingFrame frame;
    std::unique_ptr<CMainDoc> doc;
    ScriptedSettings dialogs;

    // The profile folder is set before the document is made. The modified flag is cleared last, so
    // a flag found set later comes from the command under test. One test calls this again by hand
    // to get a new document for each of its rows.
    void SetUp() override
    {
        host.userData = folder.path() / "user";
        doc = std::make_unique<CMainDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetFrame(&frame);
        // A new model without a profile is in the English system: ft and kip.
        ASSERT_EQ(doc->m_Unit.unitIndex[UC_FORCE], 16);
        // Node 2 at x = 10 and its load of -10 are the numbers the tests follow: 10 ft becomes 120
        // in, and -10 kip becomes -44.48222 kN.
        doc->m_Nodes = {node(1, 0), node(2, 10)};
        doc->m_Members = {member(1, 1, 2)};
        doc->m_CaseLoads[0].ndLoads = {nodal(2, 1, -10.0)};
        doc->SetModifiedFlag(false);
    }
    // The least that counts as results: one reaction of 10, which has to convert like the load,
    // and one displacement entry, which is what HasResults looks for.
    void GiveResults()
    {
        doc->m_CombResults.resize(1);
        doc->m_CombResults[0].reactions.emplace_back(1);
        doc->m_CombResults[0].reactions[0].values[1] = 10.0;
        doc->m_CombResults[0].displacements.emplace_back(2);
    }
    // Testing the outer list first avoids indexing an empty one, so dropping the combinations and
    // emptying their displacements both read as cleared.
    bool HasResults() const { return !doc->m_CombResults.empty() && !doc->m_CombResults[0].displacements.empty(); }
    double Load() const { return doc->m_CaseLoads[0].ndLoads[0].value; }
    // The units dialog answering with the force unit (list position) and its convert box.
    void ForceTo(int position, int convert)
    {
        // The position is that of the list, not the unit index: position 3 is stored as index 18,
        // kN, and position 1 as 16, kip. Both values are captured by copy because the script runs
        // after this function has returned.
        dialogs.units = [position, convert](kyUnitsModel& m) {
            m.m_Rows[UC_FORCE].unit = position;
            m.m_Rows[UC_FORCE].convert = convert;
        };
    }
};

} // namespace

TEST(UnitConversion, ConvertsBetweenTheUnitsOfEachTypeToSevenDigits)
{
    struct Case {
        const char* name;
        int type;
        // Positions in the unit list of the chosen type, so the same number means another unit
        // under another type.
        int from, to;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"ft to in", 0, 1, 0, "1", "12"},
        {"m to ft", 0, 4, 1, "1", "3.28084"},
        {"kip to kN", 3, 1, 3, "1", "4.448222"},
        {"rad to deg", 9, 0, 1, "3.14159265", "180"},
        {"kip-ft to kN-m", 5, 3, 9, "1", "1.355818"},
        {"ft^2 to in^2", 1, 1, 0, "2.5", "360"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyUnitConversionForm form;
        kyScriptedDialogPort port;
        form.Init(port);
        kyFormTexts texts = form.Texts();
        texts[3410] = std::to_string(c.type);
        // The type has to be announced first, because that change refills both unit lists and puts
        // them back on entry 0. Units set before it would be lost.
        form.Changed(3410, texts, port);
        texts[3409] = std::to_string(c.from);
        texts[3214] = std::to_string(c.to);
        texts[3210] = c.value;
        // One change of the value is enough to recompute from all the texts, including the two
        // units set just above. For kip-ft to kN-m that is 4.448222 * 0.3048 = 1.355818, and 2.5
        // ft^2 gives 2.5 * 144 = 360.
        form.Changed(3210, texts, port);
        EXPECT_EQ(texts[3211], c.expected);
    }
}

TEST(UnitConversion, ATypeChangeRefillsBothUnitListsOnTheirFirstUnits)
{
    kyUnitConversionForm form;
    kyScriptedDialogPort port;
    form.Init(port);
    EXPECT_EQ(form.m_strToValue, "1"); // in to in
    kyFormTexts texts = form.Texts();
    // Moving the first list off entry 0 makes the later check for "0" prove a reset rather than an
    // untouched value.
    texts[3409] = "1";
    texts[3410] = "9";
    form.Changed(3410, texts, port);
    const std::vector<std::string> angles = {"rad", "deg"};
    EXPECT_EQ(port.listItems[3409], angles);
    EXPECT_EQ(port.listItems[3214], angles);
    EXPECT_EQ(texts[3409], "0");
    EXPECT_EQ(texts[3214], "0");

    // A number being typed gives no result yet, and no message.
    texts[3210] = "1e";
    // "1e" is the start of an exponent, such as 1e3, so the result is blanked instead of keeping
    // the earlier one.
    form.Changed(3210, texts, port);
    EXPECT_EQ(texts[3211], "");
    EXPECT_TRUE(port.messages.empty());
}

TEST(UnitsModel, RowsShowTheStoredUnitsAndPresetsKeepTheBoxes)
{
    kyUnitsModel m;
    m.m_unit.unitIndex[UC_FORCE] = 18; // kN
    // A cleared box among the others shows later whether the preset touched the boxes.
    m.m_unit.convert[UC_MOMENT] = 0;
    m.Init();
    EXPECT_EQ(m.m_Rows[UC_FORCE].unit, 3); // the fourth entry
    EXPECT_EQ(kyUnitsModel::UnitItems(UC_FORCE)[3], "kN");
    EXPECT_EQ(kyUnitsModel::UnitItems(UC_TEMPERATURE), (std::vector<std::string>{"Fahrenheit", "Celsius"}));
    EXPECT_EQ(m.m_Rows[UC_MOMENT].convert, 0);

    // The preset changes only the rows; m_unit follows when Store is called.
    m.LoadPreset(kyIDC_UNITS_CONSISTENT_METRIC);
    m.Store();
    EXPECT_TRUE(m.m_unit.IsConsistentMetric());
    EXPECT_EQ(m.m_unit.convert[UC_MOMENT], 0);

    // While locked, CheckAll leaves the boxes as they are. The same call succeeds once the lock is
    // lifted, so the lock alone made the difference.
    m.m_bLocked = 1;
    m.CheckAll(true);
    EXPECT_EQ(m.m_Rows[UC_MOMENT].convert, 0);
    m.m_bLocked = 0;
    m.CheckAll(true);
    EXPECT_EQ(m.m_Rows[UC_MOMENT].convert, 1);
}

TEST_F(SettingsCommands, ChangingUnitsKeepsOrClearsTheResultsByWhatTheNumbersNowMean)
{
    struct Case {
        const char* name;
        std::function<void(kyUnitsModel&)> edit;
        double load;
        // Results stay valid when the model's numbers still describe the same structure. Leaving
        // -10 in place while the unit goes from kip to kN makes it a different load, so the old
        // results must go.
        bool resultsKept;
    };
    const Case cases[] = {
        {"precision only", [](kyUnitsModel& m) { m.m_Rows[UC_FORCE].format = 5; }, -10.0, true},
        {"kip to kN converted", [](kyUnitsModel& m) { m.m_Rows[UC_FORCE].unit = 3; }, -10.0 * kKipInKN, true},
        {"kip to kN not converted",
         [](kyUnitsModel& m) {
             m.m_Rows[UC_FORCE].unit = 3;
             m.m_Rows[UC_FORCE].convert = 0;
         },
         -10.0, false},
        {"a convert box alone", [](kyUnitsModel& m) { m.m_Rows[UC_STRESS].convert = 0; }, -10.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row needs its own document, since the one before has changed units. The frame and
        // the scripted dialogs live on, which is why the hints are cleared below.
        SetUp();
        GiveResults();
        frame.hints.clear();
        // Counted after the setup, so the difference is the command's own: one undo step per
        // change, whichever kind it is.
        const std::size_t undo = doc->UndoCount();
        dialogs.units = c.edit;
        RunUnitsCommand(*doc, dialogs);
        EXPECT_NEAR(Load(), c.load, 1e-9 * std::abs(c.load));
        EXPECT_EQ(HasResults(), c.resultsKept);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->UndoCount(), undo + 1);
        EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
        // Only the converted row passes both conditions, as the precision row keeps the force unit
        // at 16. Its reaction of 10 becomes 44.48222.
        if (c.resultsKept && doc->m_Unit.unitIndex[UC_FORCE] == 18) { // the reaction follows the load
            EXPECT_NEAR(doc->m_CombResults[0].reactions[0].values[1], 10.0 * kKipInKN, 1e-9);
        }
    }
    EXPECT_TRUE(dialogs.notices.empty());
}

TEST_F(SettingsCommands, ALockedModelConvertsNothing)
{
    doc->m_bLocked = 1;
    GiveResults();
    // Conversion is asked for with the box on, yet the load stays at -10 because of the lock. The
    // unit itself still changes.
    ForceTo(3, 1);
    RunUnitsCommand(*doc, dialogs);
    EXPECT_EQ(doc->m_Unit.unitIndex[UC_FORCE], 18);
    EXPECT_EQ(Load(), -10.0);
    EXPECT_FALSE(HasResults()); // the old numbers would now read as kN
}

TEST_F(SettingsCommands, CancelLeavesTheUnitsAndTheScales)
{
    const kyUnit before = doc->m_Unit;
    const CViewSetting view = frame.view;
    // The scripted dialog stores this preset in its model before Cancel is returned, so the test
    // fails if the command copies the model without looking at the answer.
    dialogs.units = [](kyUnitsModel& m) { m.LoadPreset(kyIDC_UNITS_CONSISTENT_METRIC); };
    dialogs.answer = kyIDCANCEL;
    RunUnitsCommand(*doc, dialogs);
    EXPECT_TRUE(doc->m_Unit.IsEnglish());
    EXPECT_EQ(doc->m_Unit.unitIndex[UC_LENGTH], before.unitIndex[UC_LENGTH]);
    EXPECT_EQ(Load(), -10.0);
    EXPECT_EQ(frame.view, view);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(frame.hints.empty());
}

TEST_F(SettingsCommands, GraphicScalesKeepTheDrawnSizesAcrossAChangeOfUnits)
{
    // ft and kip to in and lb: length factor 12, force factor 1000.
    dialogs.units = [](kyUnitsModel& m) {
        m.m_Rows[UC_LENGTH].unit = 0;
        m.m_Rows[UC_FORCE].unit = 0;
        m.m_Rows[UC_DIMENSION].unit = 2; // in to mm: 25.4
    };
    const CViewSetting before = frame.view;
    RunUnitsCommand(*doc, dialogs);
    // The open view and the document's own settings are both measured against the view's earlier
    // scales, so the two must start out equal.
    for (const CViewSetting* v : {&frame.view, &doc->m_ViewSetting}) {
        // A load number grows 1000 times and this scale 1000 / 12 = 83.33 times, so their
        // quotient, the drawn length, grows 12 times, just as the model's coordinates do.
        EXPECT_NEAR(v->m_dPointForceScale, before.m_dPointForceScale * 1000.0 / 12.0, 1e-9);
        EXPECT_NEAR(v->m_dForceScale, before.m_dForceScale * 1000.0 / 12.0, 1e-9);
        EXPECT_NEAR(v->m_dMassScale, before.m_dMassScale * 1000.0 / 144.0, 1e-12);
        EXPECT_NEAR(v->m_dMassInertiaScale, before.m_dMassInertiaScale * 1000.0, 1e-9);
        EXPECT_NEAR(v->m_dSupportSize, before.m_dSupportSize * 12.0, 1e-12);
        // An area scale follows the dimension unit squared: 25.4 * 25.4 = 645.16.
        EXPECT_NEAR(v->m_dAsScale, before.m_dAsScale * 25.4 * 25.4, 1e-9);
        // Node size and member width do not depend on the units and must come through exactly.
        EXPECT_EQ(v->m_dNodeSize, before.m_dNodeSize);
        EXPECT_EQ(v->m_dMemberWidth, before.m_dMemberWidth);
    }
    EXPECT_NEAR(doc->m_Nodes[1].x, 120.0, 1e-12);
}

TEST_F(SettingsCommands, SavedUnitsGoToTheProfileWithTheScalesReminder)
{
    dialogs.units = [](kyUnitsModel& m) {
        m.m_Rows[UC_FORCE].unit = 3;
        m.m_Rows[UC_FORCE].format = 4;
        m.m_bSaveAsDefaults = 1;
    };
    RunUnitsCommand(*doc, dialogs);
    // The profile holds the unit index 18, not the list position 3 chosen in the dialog.
    EXPECT_EQ(host.GetProfileInt("Units", "Unit2", -1), 18);
    EXPECT_EQ(host.GetProfileInt("Units", "Prec2", -1), 4);
    // Types that were not edited are written as well; length is still ft, index 1.
    EXPECT_EQ(host.GetProfileInt("Units", "Unit0", -1), 1);
    ASSERT_EQ(dialogs.notices.size(), 1u);
    EXPECT_EQ(dialogs.notices[0], "It is a good idea to save graphic scales also at this time.\nTo do that, go to "
                                  "menu Setting | Graphic Scales...");
    // A new model takes them.
    CMainDoc next;
    // Constructing the document is enough to read the units; OnNewDocument is not called here.
    EXPECT_EQ(next.m_Unit.unitIndex[UC_FORCE], 18);
}

TEST_F(SettingsCommands, UnitConversionChangesNothing)
{
    // The whole model is written out as text before and after, so a change to anything the file
    // holds would show up.
    const std::string before = [&] {
        std::ostringstream os;
        doc->WriteModelFile(os);
        return os.str();
    }();
    // Casting to a reference throws if the command shows some other form, so a wrong form cannot
    // pass unnoticed.
    dialogs.form = [](kyFormModel& f) { dynamic_cast<kyUnitConversionForm&>(f).m_dFromValue = 5.0; };
    RunUnitConversionCommand(dialogs);
    std::ostringstream after;
    doc->WriteModelFile(after);
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(after.str(), before);
    EXPECT_FALSE(doc->IsModified());
}

TEST(ColorDataModel, ResetGivesTheDefaultsAndRepeatsTheCasePaletteEveryThirty)
{
    kyColorDataModel m;
    // Forty entries of a filler colour, more than the palette's thirty, show that Reset keeps the
    // count and overwrites the entries checked below.
    m.m_vCaseColors.assign(40, 0x123456);
    m.Reset();
    EXPECT_EQ(m.m_crColors[0], 0x302821u); // red 33, green 40, blue 48
    // Rows count from 1 while the colour array counts from 0, so row 1 is m_crColors[0].
    EXPECT_EQ(m.RowText(kyIDC_COLORS_GENERAL, 1), "Background");
    EXPECT_EQ(m.m_crColors[48], 0xFFFFE8u); // the spreadsheets' alternate rows
    EXPECT_EQ(m.m_crColors[49], 0xFFFFE8u); // comments
    EXPECT_EQ(m.m_bWhiteBackground, 1);
    EXPECT_EQ(m.m_bMaterialColorCue, 1);
    ASSERT_EQ(m.m_vCaseColors.size(), 40u);
    EXPECT_EQ(m.m_vCaseColors[0], 0xFFFF00u);
    // Case 31, at index 30, takes the colour of case 1, and case 40 that of case 10.
    for (int i = 30; i < 40; ++i)
        EXPECT_EQ(m.m_vCaseColors[i], m.m_vCaseColors[i - 30]) << "case " << i + 1;
}

TEST(ColorDataModel, ModifySelectedRecoloursTheSelectionElseTheActiveRow)
{
    kyColorDataModel m;
    m.Reset();
    kyScriptedDialogPort port;
    // The chooser's answers are used in order: red, green, then Cancel. Red is the lowest byte, so
    // 0x0000FF is red.
    port.colors = {0x0000FF, 0x00FF00, std::nullopt};
    // With rows selected, active row 10 only supplies the colour the chooser opens on and keeps
    // its own.
    EXPECT_TRUE(m.ModifySelected(port, kyIDC_COLORS_GENERAL, 10, {3, 4, 5}));
    EXPECT_EQ(port.colorRequests.back(), m.RowColor(kyIDC_COLORS_GENERAL, 10)); // opened on the active row
    for (int r : {3, 4, 5})
        EXPECT_EQ(m.RowColor(kyIDC_COLORS_GENERAL, r), 0x0000FFu);
    EXPECT_EQ(m.RowColor(kyIDC_COLORS_GENERAL, 10), 0x8B0000u);

    // An empty selection falls back to the active row alone, so row 11 stays as it was.
    EXPECT_TRUE(m.ModifySelected(port, kyIDC_COLORS_GENERAL, 10, {}));
    EXPECT_EQ(m.RowColor(kyIDC_COLORS_GENERAL, 10), 0x00FF00u);
    EXPECT_EQ(m.RowColor(kyIDC_COLORS_GENERAL, 11), 0x8B0000u);

    // Cancel in the chooser, and no active row: nothing changes.
    EXPECT_FALSE(m.ModifySelected(port, kyIDC_COLORS_GENERAL, 2, {2}));
    EXPECT_EQ(m.RowColor(kyIDC_COLORS_GENERAL, 2), 0xD3D3D3u);
    // Row 0 means no active row. The count of requests must not grow, which shows the chooser was
    // never opened.
    const std::size_t asked = port.colorRequests.size();
    EXPECT_FALSE(m.ModifySelected(port, kyIDC_COLORS_CASES, 0, {}));
    EXPECT_EQ(port.colorRequests.size(), asked);
}

TEST_F(SettingsCommands, ColorsTakeOneRowPerLoadCaseAndStoreWhatTheDialogGives)
{
    kyLoadCase live(2);
    live.label = "Live";
    doc->m_LoadCases.push_back(live);
    // One colour for two load cases: the command has to fill in the second before the dialog
    // opens.
    doc->m_LoadCaseColors = {0x111111};
    dialogs.colors = [](kyColorDataModel& m) {
        ASSERT_EQ(m.m_vCaseColors.size(), 2u);
        EXPECT_EQ(m.RowText(kyIDC_COLORS_CASES, 2), "Live");
        EXPECT_EQ(m.m_vCaseColors[1], 0x000080u);
        m.m_vCaseColors.push_back(0x222222);
        EXPECT_EQ(m.RowText(kyIDC_COLORS_CASES, 3), ""); // more colours than cases
        m.m_crColors[0] = 0xFFFFFF;
        m.m_bWhiteBackground = 0;
        m.m_bSaveColors = 1;
    };
    RunColorsCommand(*doc, dialogs);
    EXPECT_EQ(doc->m_Colors[0], 0xFFFFFFu);
    EXPECT_EQ(doc->m_nPrintBackground, 0);
    EXPECT_EQ(host.GetProfileInt("Colors", "PrintBackground", -1), 0);
    EXPECT_EQ(host.GetProfileInt("Colors", "Background", -1), 0xFFFFFF);
    // Profile keys count the cases from 1, so LoadCase2 holds the colour at index 1.
    EXPECT_EQ(host.GetProfileInt("Colors", "LoadCase2", -1), 0x000080);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));

    // Without the save box only the two flags reach the profile.
    host.WriteProfileInt("Colors", "Background", 7);
    dialogs.colors = [](kyColorDataModel& m) { m.m_crColors[0] = 0x010203; };
    RunColorsCommand(*doc, dialogs);
    EXPECT_EQ(doc->m_Colors[0], 0x010203u);
    EXPECT_EQ(host.GetProfileInt("Colors", "Background", -1), 7);

    // Cancel keeps the colours.
    dialogs.colors = [](kyColorDataModel& m) { m.m_crColors[0] = 0; };
    dialogs.answer = kyIDCANCEL;
    RunColorsCommand(*doc, dialogs);
    EXPECT_EQ(doc->m_Colors[0], 0x010203u);
}

TEST_F(SettingsCommands, DrawingGridTakesTheFormsSpansAndKeepsThemForNewModels)
{
    doc->m_strGridSpan = {"5@1", "5@1", ""};
    dialogs.form = [](kyFormModel& f) {
        // The drawing grid shares the frame generator's form, and m_bGenerateGrids puts it in grid
        // mode with its own caption.
        auto& grid = dynamic_cast<kyGenerateFrameForm&>(f);
        EXPECT_EQ(grid.m_bGenerateGrids, 1);
        EXPECT_EQ(grid.Describe().caption, "Generate Grids");
        EXPECT_EQ(grid.m_strXList, "5@1");
        // "2@10" gives lines at 0, 10 and 20, and "5" gives lines at 0 and 5. The empty Z list
        // adds no further level, so there are 3 * 2 = 6 points.
        grid.m_strXList = "2@10";
        grid.m_strYList = "5";
        grid.m_strZList = "";
        grid.m_dX = 1.0, grid.m_dY = 2.0, grid.m_dZ = 3.0;
        grid.m_nAxis = 2;
        grid.m_dAngle = 90.0;
    };
    GiveResults();
    RunDrawingGridCommand(*doc, dialogs);
    ASSERT_EQ(doc->m_GridPoints.size(), 6u); // 3 lines along X by 2 along Y
    // (20, 5, 0) turned a quarter about Z is (-5, 20, 0), then moved to the origin.
    const auto far = std::find_if(doc->m_GridPoints.begin(), doc->m_GridPoints.end(), [](const kyNd& p) {
        // Turning comes before moving: (-5, 20) plus the origin (1, 2) is (-4, 22). Moving first
        // would put the point at (-7, 21) instead.
        return std::abs(p.x - (1.0 - 5.0)) < 1e-6 && std::abs(p.y - (2.0 + 20.0)) < 1e-6;
    });
    EXPECT_NE(far, doc->m_GridPoints.end());
    EXPECT_EQ(host.GetProfileString("Preferences", "GridSpanX", ""), "2@10");
    EXPECT_EQ(host.GetProfileString("Preferences", "GridSpanY", ""), "5");
    // The grid sends its own hint, not the -1 that the unit and colour commands send.
    EXPECT_EQ(frame.hints, (std::vector<int>{0x20000}));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(HasResults()); // a picking aid changes no result
    CMainDoc next;
    ASSERT_TRUE(next.OnNewDocument());
    EXPECT_EQ(next.m_strGridSpan[0], "2@10");

    // With "SaveDrawingGrid" off the profile keeps what it had.
    host.WriteProfileInt("Preferences", "SaveDrawingGrid", 0);
    // Only the X list is edited. The document takes the new span, while the profile must still
    // hold the "2@10" of the first run.
    dialogs.form = [](kyFormModel& f) { dynamic_cast<kyGenerateFrameForm&>(f).m_strXList = "4@3"; };
    RunDrawingGridCommand(*doc, dialogs);
    EXPECT_EQ(doc->m_strGridSpan[0], "4@3");
    EXPECT_EQ(host.GetProfileString("Preferences", "GridSpanX", ""), "2@10");
}

TEST_F(SettingsCommands, ADrawingGridListThatGivesNoGridIsSaidAndTheOldGridStays)
{
    doc->m_strGridSpan = {"2@10", "", ""};
    doc->GenerateGridPoints();
    const std::vector<kyNd> before = doc->m_GridPoints;
    dialogs.form = [](kyFormModel& f) {
        auto& grid = dynamic_cast<kyGenerateFrameForm&>(f);
        // By the counting of lines above, these lists ask for 1001 * 1001 * 11 points, about 11
        // million. The command refuses with a notice and leaves the spans, points, modified flag
        // and profile alone.
        grid.m_strXList = "1000@1";
        grid.m_strYList = "1000@1";
        grid.m_strZList = "10@1";
    };
    RunDrawingGridCommand(*doc, dialogs);
    ASSERT_EQ(dialogs.notices.size(), 1u);
    EXPECT_NE(dialogs.notices[0].find("drawing grid points"), std::string::npos);
    EXPECT_EQ(doc->m_strGridSpan[0], "2@10");
    EXPECT_EQ(doc->m_GridPoints.size(), before.size());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(frame.hints.empty());
    // Getting the default "none" back shows that the key was never written.
    EXPECT_EQ(host.GetProfileString("Preferences", "GridSpanX", "none"), "none");
}
