/*
 * Exercises the steel check and design calculators from typed grid cells to result cells, messages
 * and the HTML procedure. A test fills the inputs, calls Init to set up the grid, types load rows
 * and then calls Run with the form's texts; a scripted port records the messages, focused fields
 * and opened files. The expected values come from a published design example, from the shape table
 * or from the library's own capacity check. The design manager is a shared instance, so the
 * fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs/core/forms/kySteelCalculators.h"
#include "dialogs/core/kyDialogPort.h"
#include "steel/CAiscDesign.h"
#include "steel/CSteelDesignManager.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/sections/kySect_AISC.h"

namespace fs = std::filesystem;

namespace {

// The program's own tables and pictures; the user's data folder is an empty one of the test's.
struct SteelCalculators : ::testing::Test {
    kyTestFolder folder;
    kyRecordingHost host;
    // Declared after host because members are built in order and destroyed in reverse, so the host
    // exists for as long as this refers to it.
    kyScopedHost scoped{host};
    kyScriptedDialogPort port;
    fs::path user;

    void SetUp() override
    {
        // Only the path is set; the folder is not created here. One test relies on that to put a
        // plain file at this path, and another creates the folder itself.
        user = folder.path() / "user";
        host.userData = user;
        CSteelDesignManager::ResetInstance();
        CAiscDesign::ResetMissingImageReport();
    }
    // The manager outlives a single test, so whatever it holds is dropped before the next one
    // starts with another folder.
    void TearDown() override { CSteelDesignManager::ResetInstance(); }

    static void Type(kyGridModel& grid, int row, std::vector<std::string> cells)
    {
        // Grid columns count from 1 here, so cells[0] goes to column 1. Cells beyond the given
        // list keep their text.
        for (std::size_t c = 0; c < cells.size(); ++c)
            grid.SetText(row, static_cast<int>(c) + 1, cells[c]);
    }
    static std::vector<std::string> Lines(const fs::path& file)
    {
        // A file that cannot be opened gives an empty list, and the line ends are stripped, so the
        // results compare directly with string literals.
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Design example H.1A of the AISC Manual: W14x99, Fy = 50 ksi, KL = Lb = 14 ft, second-order forces given.
    static void ExampleH1A(kySteelCheckCalculator& calc)
    {
        // Input() returns a reference, so these assignments change the calculator's own record and
        // must come before Init, which fills the grid from it.
        kySteelBeamColumnCheckInput& in = calc.Input();
        in.section = "W14X99";
        in.Fy = 50;
        in.length = in.Lux = in.Luy = in.Luz = in.Lb = 14;
        // The example's forces already include second-order effects, so magnifying them again
        // would raise the ratio above the published one.
        in.bMomentMagnification = 0;
        kyScriptedDialogPort quiet;
        calc.Init(quiet);
        // The columns are Pu, Mux, Muy, two shears, Cmx and Cmy, in that order.
        Type(calc.m_Grid, 1, {"400", "250", "80", "0", "0", "1", "1"});
    }
    // The phi-Vn of a shape along x, from the library's own check.
    static double PhiVnx(const std::string& name)
    {
        // Shapes are created by the manager and must be handed back to it. An unknown name gives
        // no object, and the function then returns 0.
        CAiscDesign* d = CSteelDesignManager::Instance()->CreateAiscDesign(name);
        if (!d)
            return 0.0;
        d->SetPrint(false);
        // The yield stress here has to equal the one the design calculator starts with, since the
        // test that uses this value sets no Fy of its own. With another value the ratio would not
        // come out at exactly 1.
        d->SetMaterial(36);
        d->SetLoads(0, 0, 0, 1, 1, 1, 0);
        d->Calculate();
        const double v = d->GetPhiVnx();
        CSteelDesignManager::Instance()->DeleteAiscDesign(d);
        return v;
    }
};

} // namespace

TEST_F(SteelCalculators, CheckOfDesignExampleH1AGivesItsInteractionRatioAndWritesTheProcedure)
{
    kySteelCheckCalculator calc;
    ExampleH1A(calc);
    ASSERT_TRUE(calc.Run(calc.Texts(), port)) << port.LastMessage();
    // With 400/1130 = 0.354, which is at least 0.2, the ratio is 0.354 + 8/9 x (250/642 + 80/311)
    // = 0.354 + 0.575 = 0.929. The three capacities checked next are the divisors.
    EXPECT_NEAR(calc.m_Grid.RealValue(1, 15), 0.929, 0.002); // H1-1a
    // Capacities may differ from the Manual's rounded figures by half a percent, which is 5.65 for
    // 1130.
    EXPECT_NEAR(calc.m_Grid.RealValue(1, 8), 1130, 0.005 * 1130);
    EXPECT_NEAR(calc.m_Grid.RealValue(1, 9), 642, 0.005 * 642);
    EXPECT_NEAR(calc.m_Grid.RealValue(1, 10), 311, 0.005 * 311);
    EXPECT_EQ(calc.m_Grid.Text(1, 13), "1.0000"); // B1 not considered
    EXPECT_EQ(calc.m_Grid.CellAt(1, 15)->foreground, 0x000000u);
    EXPECT_TRUE(calc.m_Grid.Text(2, 15).empty());
    // Only row 1 was typed, so the remaining blank rows of the grid must not turn into loads.
    ASSERT_EQ(calc.Input().loads.size(), 1u);
    EXPECT_EQ(calc.Input().loads[0].Mux, 250);

    const std::vector<std::string> lines = Lines(user / "qTally.htm");
    const std::vector<std::string> head = {
        "<html>",
        "<head>",
        "<title> steel design report</title>",
        "<meta http-equiv=Content-Type content=\"text/html; charset=ansi\">",
        "<link rel=\"stylesheet\" type=\"text/css\" href=\"procedure.css\" />",
        "</head>",
        "<body>",
    };
    // Must be an ASSERT: the copy of the first seven lines and lines[7] below would read past the
    // end of a shorter file.
    ASSERT_GT(lines.size(), head.size() + 2);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), head);
    // Only the start of this line is compared, so what follows the program name is free to change.
    EXPECT_EQ(lines[7].rfind("<div class=\"float-left width-half\">The following is produced by qTally, ", 0), 0u);
    EXPECT_EQ(lines.back(), "</html>");
    // The style sheet and pictures the procedure names relatively are beside it.
    EXPECT_TRUE(fs::is_regular_file(user / "procedure.css"));
    EXPECT_TRUE(fs::is_directory(user / "Images"));
    EXPECT_TRUE(port.browsed.empty()); // Compute writes, Show Procedure opens

    // Recomputes from the same texts and then opens the file, so exactly one path is recorded.
    ASSERT_TRUE(calc.ShowProcedure(calc.Texts(), port));
    ASSERT_EQ(port.browsed.size(), 1u);
    EXPECT_EQ(fs::path(port.browsed[0]), user / "qTally.htm");
}

TEST_F(SteelCalculators, RatiosAboveOneAreRed)
{
    kySteelCheckCalculator calc;
    ExampleH1A(calc);
    // Doubling Pu to 800 gives about 0.708 + 0.575 = 1.28, clearly above the limit.
    Type(calc.m_Grid, 1, {"800", "250", "80", "0", "0", "1", "1"});
    ASSERT_TRUE(calc.Run(calc.Texts(), port));
    EXPECT_GT(calc.m_Grid.RealValue(1, 15), 1.0);
    // The colour is stored with red in the lowest byte, as in a Windows COLORREF, so 0x0000FF is
    // red and not blue.
    EXPECT_EQ(calc.m_Grid.CellAt(1, 15)->foreground, 0x0000FFu);
}

TEST_F(SteelCalculators, MemberRulesInTheirOrder)
{
    // The edit is a plain function pointer, so the lambdas in the table must not capture anything.
    struct Case {
        const char* name;
        void (*edit)(kySteelMemberInput&);
        const char* message; // null: accepted
        int control;
    };
    // Each edit starts from default inputs, which pass. Zero is accepted for Lb and the connector
    // distance but refused for Fy, Kz and Luy. One case breaks both Fy and the length to show that
    // Fy is reported first; moving a rule would change which message the user sees.
    const Case cases[] = {
        {"defaults", [](kySteelMemberInput&) {}, nullptr, 0},
        {"Cb 1.0", [](kySteelMemberInput& i) { i.Cb = 1.0; }, nullptr, 0},
        {"Cb 0.99", [](kySteelMemberInput& i) { i.Cb = 0.99; }, "Cb must be greater than 1.0", kyIDC_SC_CB},
        {"Lb 0", [](kySteelMemberInput& i) { i.Lb = 0; }, nullptr, 0},
        {"Lb -1", [](kySteelMemberInput& i) { i.Lb = -1; }, "Lb must be greater than or equal to 0.0", kyIDC_SC_LB},
        {"connector 0", [](kySteelMemberInput& i) { i.connectorDistance = 0; }, nullptr, 0},
        {"Fy 0", [](kySteelMemberInput& i) { i.Fy = 0; }, "Invalid steel yield stress", kyIDC_SC_FY},
        {"Kz 0", [](kySteelMemberInput& i) { i.Kz = 0; }, "Invalid Kz specified", kyIDC_SC_KZ},
        {"Fy before length", [](kySteelMemberInput& i) { i.Fy = 0, i.length = 0; }, "Invalid steel yield stress",
         kyIDC_SC_FY},
        {"Luy 0", [](kySteelMemberInput& i) { i.Luy = 0; }, "Luy must be greater than 0.0", kyIDC_SC_LUY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kySteelMemberInput in;
        c.edit(in);
        // The result is empty when the input passes; otherwise it carries the message and the
        // control to focus.
        const auto failure = CheckSteelMemberInput(in);
        if (!c.message) {
            EXPECT_FALSE(failure) << failure->message;
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, c.message);
        EXPECT_EQ(failure->controlId, c.control);
    }
}

TEST_F(SteelCalculators, ARefusedInputWritesNothingAndFocusesTheField)
{
    kySteelCheckCalculator calc;
    ExampleH1A(calc);
    // The change reaches Run through calc.Texts(), which writes the record out as field texts that
    // Run then reads back.
    calc.Input().Cb = 0.99;
    EXPECT_FALSE(calc.Run(calc.Texts(), port));
    EXPECT_EQ(port.LastMessage(), "Cb must be greater than 1.0");
    EXPECT_EQ(port.focused.back(), kyIDC_SC_CB);
    // No file at all shows that the input is checked before the procedure file is opened.
    EXPECT_FALSE(fs::exists(user / "qTally.htm"));

    // A typed text that is no number is refused by the exchange, never read as 0.
    kyFormTexts texts = calc.Texts();
    // Only the text map is changed here, so the refusal must come from reading the text and not
    // from the value in the record.
    texts[kyIDC_SC_LB] = "abc";
    EXPECT_FALSE(calc.Run(texts, port));
    EXPECT_EQ(port.focused.back(), kyIDC_SC_LB);
}

TEST_F(SteelCalculators, LoadRowRules)
{
    struct Case {
        const char* name;
        std::vector<std::string> row1, row2;
        const char* message; // null: accepted
        int activeRow;
    };
    // The texts are matched with their exact spacing, including the two blanks before "for" in the
    // Cmy message. The Cmx case puts its error in row 2, after a good row 1, to show that the
    // message and the active row both name the failing load.
    const Case cases[] = {
        {"Cm at both ends of the range", {"1", "1", "1", "1", "1", "0.2", "1.0"}, {}, nullptr, 0},
        {"Cmx 0.19",
         {"1", "1", "1", "1", "1", "1", "1"},
         {"1", "1", "1", "1", "1", "0.19", "1"},
         "Cmx must be between [0.2, 1.0] for load 2.",
         2},
        {"Cmy 1.01", {"1", "1", "1", "1", "1", "1", "1.01"}, {}, "Cmy must be between [0.2, 1.0]  for load 1.", 1},
        {"an empty Cmy", {"1", "1", "1", "1", "1", "1", ""}, {}, "Invalid empty input for Loads 1", 1},
        {"a Pu that is no number", {"abc", "1", "1", "1", "1", "1", "1"}, {}, "abc", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kySteelCheckCalculator calc;
        calc.Init(port);
        Type(calc.m_Grid, 1, c.row1);
        if (!c.row2.empty())
            Type(calc.m_Grid, 2, c.row2);
        // A fresh port, so that the last message can only come from the row check and not from
        // Init.
        kyScriptedDialogPort p;
        const bool ok = CheckSteelLoadRows(calc.m_Grid, p);
        if (!c.message) {
            EXPECT_TRUE(ok) << p.LastMessage();
            continue;
        }
        EXPECT_FALSE(ok);
        // Searches instead of comparing, because a message may hold more than the part listed in
        // the table; for the Pu case only the typed text is required.
        EXPECT_NE(p.LastMessage().find(c.message), std::string::npos) << p.LastMessage();
        EXPECT_EQ(calc.m_Grid.ActiveRow(), c.activeRow);
        EXPECT_EQ(calc.m_Grid.ActiveCol(), 1);
    }
}

TEST_F(SteelCalculators, AnEmptyGridChecksOneRowOfZeroForces)
{
    kySteelCheckCalculator calc;
    ExampleH1A(calc);
    // Blanks the row that ExampleH1A typed. A row that is blank throughout counts as no load,
    // unlike a partly filled row, which is refused.
    Type(calc.m_Grid, 1, {"", "", "", "", "", "", ""});
    ASSERT_TRUE(calc.Run(calc.Texts(), port)) << port.LastMessage();
    ASSERT_EQ(calc.Input().loads.size(), 1u);
    EXPECT_EQ(calc.Input().loads[0].Pu, 0);
    // The moment factors of the substituted row are 1.0 and not 0, since 0 lies outside their
    // allowed range of 0.2 to 1.0.
    EXPECT_EQ(calc.Input().loads[0].Cmx, 1.0);
    EXPECT_EQ(calc.Input().loads[0].Cmy, 1.0);
    // A computed zero is shown as a number, which tells it apart from a row that has no result.
    EXPECT_EQ(calc.m_Grid.Text(1, 15), "0.0000");
}

TEST_F(SteelCalculators, TheLengthSetsTheUnbracedLengthsAndAnyChangeClearsTheResults)
{
    kySteelCheckCalculator calc;
    ExampleH1A(calc);
    ASSERT_TRUE(calc.Run(calc.Texts(), port));
    kyFormTexts texts = calc.Texts();
    texts[kyIDC_SC_LENGTH] = "12";
    // Changed edits the text map passed to it, copying the length into the four unbraced lengths.
    // The calculator's record keeps 14 until the texts are run.
    calc.Changed(kyIDC_SC_LENGTH, texts, port);
    for (int id : {kyIDC_SC_LUX, kyIDC_SC_LUY, kyIDC_SC_LUZ, kyIDC_SC_LB})
        EXPECT_EQ(texts[id], "12");
    EXPECT_TRUE(calc.m_Grid.Text(1, 15).empty());

    ASSERT_TRUE(calc.Run(calc.Texts(), port));
    texts = calc.Texts();
    texts[kyIDC_SC_LUX] = "9";
    // Luy still reads 14 because the texts were taken afresh from the record, and a change of Lux
    // alone is not spread to the other lengths.
    calc.Changed(kyIDC_SC_LUX, texts, port);
    EXPECT_EQ(texts[kyIDC_SC_LUY], "14");
    EXPECT_TRUE(calc.m_Grid.Text(1, 8).empty());
}

TEST_F(SteelCalculators, ReopeningShowsTheComputedRowsWithoutResults)
{
    kySteelBeamColumnCheckInput kept; // the document's
    {
        kySteelCheckCalculator calc;
        // With this pointer set, Input() works on the outside record, so it must be set before
        // ExampleH1A fills the inputs. The inner scope destroys the calculator, leaving that
        // record as the only source for the second one.
        calc.m_pInput = &kept;
        ExampleH1A(calc);
        Type(calc.m_Grid, 2, {"100", "50", "0", "5", "0", "0.6", "1"});
        ASSERT_TRUE(calc.Run(calc.Texts(), port));
    }
    kySteelCheckCalculator again;
    again.m_pInput = &kept;
    // Init writes the kept loads back into the grid but not their results, which are only produced
    // by Run.
    again.Init(port);
    EXPECT_EQ(again.Texts()[kyIDC_SC_SECTION], "W14X99");
    EXPECT_EQ(again.m_Grid.Text(2, 1), "100");
    EXPECT_EQ(again.m_Grid.Text(2, 6), "0.6");
    EXPECT_TRUE(again.m_Grid.Text(1, 15).empty());
    EXPECT_GE(again.m_Grid.Rows(), 100);
}

TEST_F(SteelCalculators, ShapesWithoutACheckAreRefusedAndTheProcedureIsNotOpened)
{
    kySteelCheckCalculator calc;
    ExampleH1A(calc);
    // The name has the form of a shape but is not in the table. Since ShowProcedure computes
    // first, the refusal also keeps the browser closed.
    calc.Input().section = "W14X999";
    EXPECT_FALSE(calc.ShowProcedure(calc.Texts(), port));
    EXPECT_EQ(port.LastMessage(), "Invalid AISC section");
    EXPECT_TRUE(port.browsed.empty());
}

TEST_F(SteelCalculators, TheProcedureReplacesALinkInItsPlaceInsteadOfWritingThroughIt)
{
    // The fixture leaves the user folder uncreated, and the link needs a folder to be placed in.
    fs::create_directories(user);
    const fs::path victim = folder.path() / "victim.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // calculator runs.
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, user / "qTally.htm");
    kySteelCheckCalculator calc;
    ExampleH1A(calc);
    ASSERT_TRUE(calc.Run(calc.Texts(), port));
    // Opening the path for writing in the usual way would follow the link and overwrite the other
    // file. The finished procedure has to take the place of the link itself, leaving "keep"
    // untouched.
    EXPECT_FALSE(fs::is_symlink(user / "qTally.htm"));
    EXPECT_EQ(Lines(user / "qTally.htm").front(), "<html>");
    EXPECT_EQ(Lines(victim), std::vector<std::string>{"keep"});
}

TEST_F(SteelCalculators, AnUnwritableFolderIsReportedAndNothingIsOpened)
{
    // A plain file at the folder's path makes it impossible to create the folder or any file under
    // it, whatever rights the test runs with.
    std::ofstream(user) << "a file where the folder should be";
    kySteelCheckCalculator calc;
    ExampleH1A(calc);
    EXPECT_FALSE(calc.ShowProcedure(calc.Texts(), port));
    EXPECT_EQ(port.LastMessage(), "Error opening file qTally.htm");
    EXPECT_TRUE(port.browsed.empty());
}

TEST_F(SteelCalculators, DesignListsTheLightestPassingShapesInAscendingArea)
{
    kySteelDesignCalculator calc;
    calc.Init(port);
    kySteelBeamColumnDesignInput& in = calc.Input();
    // The blanks around the prefix must be ignored, or no shape name would match.
    in.prefixes = " W12 ";
    in.maxCandidates = 3;
    // Loads this small let even the lightest shapes pass, so the expected list is simply the three
    // W12 shapes of least area.
    Type(calc.m_Grid, 1, {"1", "1", "0", "0", "0", "1", "1"});
    ASSERT_TRUE(calc.Run(calc.Texts(), port)) << port.LastMessage();

    // The table's own W12 shapes sorted by area, independently of the manager.
    std::ifstream table(GetAiscTablePath(), std::ios::binary);
    std::vector<kySect_AISC> all;
    get_aisc_section(all, table, kyAISC_W);
    std::vector<kySect_AISC> w12;
    for (const kySect_AISC& s : all)
        if (s.AISC_Manual_Label.rfind("W12X", 0) == 0)
            w12.push_back(s);
    ASSERT_GE(w12.size(), 10u);
    // A stable sort keeps shapes of equal area in table order, so ties have one definite expected
    // order.
    std::stable_sort(w12.begin(), w12.end(), [](const auto& a, const auto& b) { return a.A < b.A; });
    // The result grid has as many rows as candidates were asked for.
    ASSERT_EQ(calc.m_Results.Rows(), 3);
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(calc.m_Results.Text(row, 1), w12[row - 1].AISC_Manual_Label);
        EXPECT_LT(calc.m_Results.RealValue(row, 2), 1.0);
        // Column 3 holds the number of the load that governs, and only load 1 was typed.
        EXPECT_EQ(calc.m_Results.Text(row, 3), "1");
    }
}

TEST_F(SteelCalculators, DesignLeavesOutARatioOfExactlyOne)
{
    const double phiVn = PhiVnx("W12X14");
    struct Case {
        const char* name;
        double factor;
        bool listed;
    };
    for (const Case& c : {Case{"exactly 1.0", 1.0, false}, Case{"0.9999", 0.9999, true}}) {
        SCOPED_TRACE(c.name);
        kySteelDesignCalculator calc;
        calc.Init(port);
        calc.Input().prefixes = "W12X14";
        // Seventeen significant digits bring a double back unchanged from text. With fewer, the
        // ratio could land slightly beside 1.0 and the boundary would not be tested.
        const std::string v = kyFormat("%.17g", c.factor * phiVn);
        // Two rows of the same worst ratio: the earlier one is the critical load.
        Type(calc.m_Grid, 1, {"0", "0", "0", "0", "0", "1", "1"});
        Type(calc.m_Grid, 2, {"0", "0", "0", v, "0", "1", "1"});
        Type(calc.m_Grid, 3, {"0", "0", "0", v, "0", "1", "1"});
        kyScriptedDialogPort p;
        // Run reports failure when no shape qualifies, so its result equals the listed flag: a
        // ratio of 0.9999 is listed, and 1.0 is not.
        EXPECT_EQ(calc.Run(calc.Texts(), p), c.listed);
        EXPECT_EQ(calc.m_Results.Text(1, 1), c.listed ? "W12X14" : "");
        if (c.listed) {
            EXPECT_EQ(calc.m_Results.Text(1, 2), "0.9999");
            EXPECT_EQ(calc.m_Results.Text(1, 3), "2");
        } else {
            EXPECT_EQ(p.LastMessage(), "No section can be found.");
        }
    }
}

TEST_F(SteelCalculators, DesignLimitsAreCheckedFirst)
{
    struct Case {
        const char* name;
        double minDepth, maxDepth;
        unsigned maxCandidates;
        const char* message;
        int control;
    };
    // A maximum depth of 0 means no limit, so a minimum of 12 passes and the check goes on to the
    // broken Cb. The other two cases stop at their own limit.
    const Case cases[] = {
        {"minimum depth 12, no maximum", 12, 0, 10, nullptr, 0},
        {"minimum 14 over maximum 12", 14, 12, 10, "Seciton Min Depth must not be greater than Max Depth",
         kyIDC_SC_MIN_DEPTH},
        {"no candidates asked for", 0, 0, 0, "Invalid maximum number of section candidates", kyIDC_SC_MAX_CANDIDATES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kySteelDesignCalculator calc;
        calc.Input().minDepth = c.minDepth;
        calc.Input().maxDepth = c.maxDepth;
        calc.Input().maxCandidates = c.maxCandidates;
        calc.Input().Cb = 0.5; // broken too, but checked after the limits
        const auto failure = calc.Check();
        // Every case fails somewhere, because Cb is broken in each; only the message shows how far
        // the check got.
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, c.message ? c.message : "Cb must be greater than 1.0");
        EXPECT_EQ(failure->controlId, c.message ? c.control : kyIDC_SC_CB);
    }
}

TEST_F(SteelCalculators, DetailCheckOpensTheCheckOfTheChosenCandidateWithEveryInput)
{
    kySteelDesignCalculator calc;
    calc.Init(port);
    calc.Input().prefixes = "W12";
    calc.Input().maxCandidates = 2;
    calc.Input().Fy = 50;
    Type(calc.m_Grid, 1, {"10", "20", "0", "0", "0", "", "0.5"});
    int shown = 0;
    kySteelBeamColumnCheckInput seen;
    // Stands in for showing the check dialog: it counts the calls and copies the input, because
    // the calculator passed in belongs to the caller.
    calc.m_runCheck = [&](kySteelCheckCalculator& check) {
        ++shown;
        seen = check.Input();
        return kyIDCANCEL;
    };
    // Nothing has been computed yet, so there is no candidate to open and the callback must not
    // run.
    calc.DetailCheck(port);
    EXPECT_EQ(port.LastMessage(), "You must select a section candidate first");
    // Empty Cmx reads as 1.0 once the grid is checked; here the empty cell is refused first.
    EXPECT_FALSE(calc.Run(calc.Texts(), port));
    calc.m_Grid.SetText(1, 6, "1");
    ASSERT_TRUE(calc.Run(calc.Texts(), port));
    // The second row is chosen so that code that takes the first candidate regardless of the
    // active row would fail.
    calc.m_Results.SetActiveCell(2, 1);
    calc.DetailCheck(port);
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(seen.section, calc.m_Results.Text(2, 1));
    EXPECT_EQ(seen.Fy, 50);
    ASSERT_EQ(seen.loads.size(), 1u);
    EXPECT_EQ(seen.loads[0].Mux, 20);
    EXPECT_EQ(seen.loads[0].Cmy, 0.5);

    calc.m_Results.SetActiveCell(2, 1);
    calc.Input().maxCandidates = 3;
    // Setting the grid up again for three candidates makes row 3 exist without a section in it,
    // which gives a different message from having no results at all.
    calc.SetupResultGrid();
    calc.m_Results.SetActiveCell(3, 1);
    calc.DetailCheck(port);
    EXPECT_EQ(port.LastMessage(), "No valid section candidate is selected");
    EXPECT_EQ(shown, 1);
}
