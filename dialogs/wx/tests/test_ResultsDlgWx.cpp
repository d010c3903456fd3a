// The results grid and the envelope dialog on a display: switching combinations, "Show selected only"
// through the document's command, red cells, and the envelope's refusal of an empty list.
// OSTREL_SCREENSHOTS=<folder> also takes a picture of the results grid.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/timer.h>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CEnvelopeDlg.h"
#include "dialogs/wx/CResultsDlg.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"

namespace {

// Yields to the event loop five times with 20 ms between, so at least 100 ms pass and queued size
// and paint events are handled before a test measures or photographs a window. The true argument
// makes a nested Yield return quietly instead of asserting.
void Settle()
{
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
}

// DoModal blocks, so the body is queued first and runs inside the dialog's own event loop. The
// body has to end the dialog itself; the result is whatever DoModal returns.
template <typename Dialog> int RunModal(Dialog& dialog, std::function<void()> body)
{
    // Lives on this stack frame, so returning from DoModal destroys the timer and a late tick
    // cannot reach a dialog that is gone.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ADD_FAILURE() << "the dialog did not end: " << dialog.GetTitle().utf8_string();
        // ADD_FAILURE records the failure but does not stop anything. Without ending the loop
        // here, a dialog nobody closes would hang the whole run.
        dialog.EndModal(-1);
    });
    guard.StartOnce(10000);
    // The body is captured by value because the call is made later, from the event loop. Settling
    // first lets the dialog get its final layout before the body looks at it.
    dialog.CallAfter([body] {
        Settle();
        body();
    });
    return dialog.DoModal();
}

// Does nothing unless the environment variable is set, so ordinary runs do not need the external
// `import` program. It captures the root window, which is the whole display and not the dialog
// alone; the quotes keep a folder name with spaces in one piece.
void Screenshot(const char* name)
{
    const char* folder = std::getenv("OSTREL_SCREENSHOTS");
    if (!folder)
        return;
    Settle();
    const std::string command = "import -window root '" + std::string(folder) + "/" + name + ".png'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// The toolkit's print dialog, worked as a user would: it is a window of the desktop's toolkit and not of
// wx, so it is found and answered through the toolkit's own functions, looked up in the running program.
class kyPrintDialogUser {
public:
    // Once the dialog is up: "Print to File" into `uri` and Print (`print`), or Cancel.
    kyPrintDialogUser(std::string uri, bool print) : m_strUri(std::move(uri)), m_bPrint(print)
    {
        // The ticks arrive while the print dialog runs its own modal loop, which is how the answer
        // gets in while the calling code is blocked. The timer goes on until Answer reports that
        // it is done.
        m_Timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (Answer())
                m_Timer.Stop();
        });
        // Repeats every 100 ms, since printing takes at least two ticks: one to fill in the
        // settings and a later one to press Print.
        m_Timer.Start(100);
    }
    bool Seen() const { return m_bSeen; }

private:
    // Searches the libraries already loaded into the process, so neither the toolkit's headers nor
    // a link to it is needed. A name that is not found gives a null pointer.
    template <typename F> static F Sym(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name)); }
    // Has the memory layout of the toolkit's own linked list node. The order of the three pointers
    // must stay, because the nodes are allocated by the toolkit and only read here.
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    // True once the dialog has been answered.
    bool Answer()
    {
        // The lookups are function statics: they run at the first call and the pointers are kept
        // for every later tick and every later instance.
        static const auto toplevels = Sym<List* (*)()>("gtk_window_list_toplevels");
        static const auto freeList = Sym<void (*)(List*)>("g_list_free");
        static const auto typeName = Sym<const char* (*)(void*)>("g_type_name_from_instance");
        static const auto visible = Sym<int (*)(void*)>("gtk_widget_get_visible");
        static const auto selected = Sym<void* (*)(void*)>("gtk_print_unix_dialog_get_selected_printer");
        static const auto getSettings = Sym<void* (*)(void*)>("gtk_print_unix_dialog_get_settings");
        static const auto setSettings = Sym<void (*)(void*, void*)>("gtk_print_unix_dialog_set_settings");
        static const auto setValue = Sym<void (*)(void*, const char*, const char*)>("gtk_print_settings_set");
        static const auto unref = Sym<void (*)(void*)>("g_object_unref");
        static const auto respond = Sym<void (*)(void*, int)>("gtk_dialog_response");
        if (!toplevels || !respond) {
            ADD_FAILURE() << "the toolkit's print dialog functions are not there";
            // Counts as answered so that the timer stops and the failure is reported once, not
            // again every 100 ms.
            return true;
        }
        bool answered = false;
        List* windows = toplevels();
        for (List* w = windows; w && !answered; w = w->next) {
            // The windows come as untyped pointers, so the print dialog is recognised by its
            // runtime type name. One that exists but is not yet shown is left for a later tick.
            if (std::strcmp(typeName(w->data), "GtkPrintUnixDialog") != 0 || !visible(w->data))
                continue;
            // Set before the branches, so Seen() is true for a cancelled dialog as well as for a
            // printed one.
            m_bSeen = true;
            if (!m_bPrint) {
                respond(w->data, -6); // cancel
                answered = true;
            } else if (!selected(w->data)) {
                // Applying the settings does not answer the dialog. `answered` stays false, the
                // timer ticks again, and Print is pressed once the dialog reports a selected
                // printer. The settings object is a new reference owned by the caller, hence the
                // unref after it is handed over.
                void* settings = getSettings(w->data);
                setValue(settings, "printer", "Print to File");
                setValue(settings, "output-uri", m_strUri.c_str());
                setSettings(w->data, settings);
                unref(settings);
            } else {
                respond(w->data, -5); // OK: print
                answered = true;
            }
        }
        // The list nodes belong to the caller and are freed here; the windows they point to do
        // not.
        freeList(windows);
        return answered;
    }

    std::string m_strUri;
    bool m_bPrint;
    bool m_bSeen = false;
    // Declared last and so destroyed first: its handler uses `this` and the members above, and no
    // tick can come once they start to go.
    wxTimer m_Timer;
};

// A result record for number n with opposite first and second values: six(2, 20) holds 20 and -20.
// A grid that mixed up the two columns would therefore show the wrong sign.
kyResult6Val six(int n, double x)
{
    kyResult6Val r(n);
    r.values[0] = x;
    r.values[1] = -x;
    return r;
}

// The document's side of the program: every results command opens the real dialog, and the test works it.
struct DialogFrame : kyFakeFrame {
    // Each test sets this before sending its command; it runs while the dialog is open, from
    // inside OnCmdMsg.
    std::function<void(CResultsDlg&)> body;
    void UpdateAllViews(int) override {}
    // Takes what the document's command passes and hands it to a real dialog. The frame ends the
    // dialog after the body, so a body does not have to. A failed ASSERT returns from the body
    // alone, and EndModal is still reached.
    void ShowResultsDialog(int code, CkyStruct& model, COLORREF altRowColor) override
    {
        CResultsDlg dlg;
        dlg.m_nResultType = code;
        dlg.m_pStruct = &model;
        dlg.m_crAltRowColor = altRowColor;
        EXPECT_EQ(RunModal(dlg,
                           [&] {
                               body(dlg);
                               dlg.EndModal(wxID_CANCEL);
                           }),
                  kyIDCANCEL);
    }
};

// A model of three nodes and two combinations whose Live values are ten times the Dead ones, so a
// cell tells which combination it came from. The frame is declared before the document, which
// holds a pointer to it, and so outlives it.
struct ResultsDlgWx : testing::Test {
    DialogFrame frame;
    CMainDoc doc;
    void SetUp() override
    {
        doc.SetFrame(&frame);
        int white = 0, cue = 0;
        CColorDataDlg::GetGeneralDefaults(white, cue, doc.m_Colors.data());
        doc.m_Unit = kyUnit();
        ClearLinksAndElements(doc);
        SetOneCase(doc);
        doc.m_Nodes = {node(1, 0), node(2, 10), node(3, 20)};
        doc.m_LoadCombs = {kyLoadComb("Dead"), kyLoadComb("Live")};
        // Results are matched to combinations by position: entry 0 belongs to Dead and entry 1 to
        // Live, so both lists need the same length and order.
        doc.m_CombResults.assign(2, kyCombResult());
        doc.m_CombResults[0].displacements = {six(1, 1), six(2, 2), six(3, 3)};
        doc.m_CombResults[1].displacements = {six(1, 10), six(2, 20), six(3, 30)};
        // Supports stand at nodes 1 and 3, and each combination has a reaction for exactly those
        // two. The Dead reactions add up to 1 + 3 = 4.
        doc.m_Supports = {kySupt(1), kySupt(3)};
        doc.m_CombResults[0].reactions = {six(1, 1), six(3, 3)};
        doc.m_CombResults[1].reactions = {six(1, 10), six(3, 30)};
        // Index 2 is node 3, the one selected node. It has a support too, so the selected-only
        // reactions list is not empty.
        doc.m_Nodes[2].status = 1;
        // Comes last, so that a modified flag seen later was set by the command or the dialog and
        // not by this preparation.
        doc.SetModifiedFlag(false);
    }
};

} // namespace

TEST_F(ResultsDlgWx, SwitchesCombinationsAndViewingLeavesTheModelUnmodified)
{
    // Row 1 is node 2 and column 1 is Dx, so the cell goes from 2 under Dead to 20 under Live when
    // the combination is switched.
    frame.body = [&](CResultsDlg& dlg) {
        EXPECT_EQ(dlg.GetTitle(), "Nodal Displacements - [Dead]");
        ASSERT_EQ(dlg.Grid()->GetNumberRows(), 3);
        EXPECT_EQ(dlg.Grid()->GetColLabelValue(1), "Dx [in]");
        EXPECT_EQ(dlg.Grid()->GetCellValue(1, 1), "2.000e+00");
        EXPECT_TRUE(dlg.Grid()->IsReadOnly(0, 1));
        EXPECT_EQ(dlg.Combination()->GetCount(), 2u);
        EXPECT_EQ(dlg.Combination()->GetString(1), "2: Live");
        Screenshot("results-grid");
        dlg.SelectCombination(1);
        EXPECT_EQ(dlg.GetTitle(), "Nodal Displacements - [Live]");
        EXPECT_EQ(dlg.Grid()->GetCellValue(1, 1), "2.000e+01");
    };
    // Returns after the dialog has closed, so the checks below see the state the dialog left
    // behind.
    doc.OnCmdMsg(kvsCmd::ID_nodaldisplacement);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_bShowSelected, 0);
}

TEST_F(ResultsDlgWx, ShowSelectedOnlyMarksTheDocumentModifiedAndKeepsTheRedSum)
{
    frame.body = [&](CResultsDlg& dlg) {
        ASSERT_EQ(dlg.Grid()->GetNumberRows(), 3);
        EXPECT_EQ(dlg.Grid()->GetCellValue(2, 0), "Sum");
        EXPECT_EQ(dlg.Grid()->GetCellTextColour(2, 0), wxColour(255, 0, 0));
        EXPECT_EQ(dlg.Grid()->GetCellValue(2, 1), "4.000");
        dlg.ToggleShowSelected(true);
        EXPECT_TRUE(dlg.ShowSelectedBox()->GetValue());
        // Two rows are left: node 3 and the sum. The sum now covers the shown rows alone, so it
        // reads 3.000 where the full list had 4.000.
        ASSERT_EQ(dlg.Grid()->GetNumberRows(), 2);
        EXPECT_EQ(dlg.Grid()->GetCellValue(0, 0), "3");
        EXPECT_EQ(dlg.Grid()->GetCellValue(1, 1), "3.000");
        Screenshot("results-grid-selected");
    };
    doc.OnCmdMsg(kvsCmd::ID_supportreaction);
    // The choice is stored in the document itself and outlives the dialog. That is why it counts
    // as a modification, unlike switching combinations.
    EXPECT_EQ(doc.m_bShowSelected, 1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ResultsDlgWx, MissingRecordIsSaidAndTheWindowCloses)
{
    // A reaction for node 9, which the model does not have. Filling the grid meets it and reports
    // it.
    doc.m_CombResults[0].reactions.push_back(six(9, 1));
    std::vector<std::string> shown;
    // The hook is static and captures the local `shown` by reference, so it must be cleared before
    // the test returns.
    kyWxDialogPort::s_TestMessages = [&](const std::string& text, int) {
        shown.push_back(text);
        return int(kyIDOK);
    };
    CResultsDlg dlg;
    dlg.m_nResultType = 1;
    dlg.m_pStruct = &doc;
    // Called directly and not through RunModal, because the dialog is expected to close by itself
    // with nobody to work it.
    EXPECT_EQ(dlg.DoModal(), kyIDCANCEL);
    kyWxDialogPort::s_TestMessages = nullptr;
    EXPECT_EQ(shown, std::vector<std::string>{"error finding node 9"});
}

TEST_F(ResultsDlgWx, EnvelopeDialogRefusesAnEmptyListAndStoresTheTicked)
{
    std::vector<std::string> shown;
    kyWxDialogPort::s_TestMessages = [&](const std::string& text, int) {
        shown.push_back(text);
        return int(kyIDOK);
    };
    CEnvelopeDlg dlg;
    // Written in capitals on purpose: the entry still ticks the combination named "Live", so the
    // match ignores case. What is stored on OK is the model's own spelling, as "Dead" shows below.
    dlg.m_EnvelopeReport.combinations = {"LIVE"};
    dlg.m_pLoadCombs = &doc.m_LoadCombs;
    const int result = RunModal(dlg, [&] {
        ASSERT_EQ(dlg.List()->GetCount(), 2u);
        EXPECT_FALSE(dlg.List()->IsChecked(0));
        EXPECT_TRUE(dlg.List()->IsChecked(1));
        dlg.SelectAll(false);
        dlg.PressOK();
        EXPECT_TRUE(dlg.IsModal());
        dlg.List()->Check(0, true);
        dlg.PressOK();
    });
    kyWxDialogPort::s_TestMessages = nullptr;
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(shown, std::vector<std::string>{"Envelope must include at least one load combination."});
    EXPECT_EQ(dlg.m_EnvelopeReport.combinations, std::vector<std::string>{"Dead"});
}

TEST_F(ResultsDlgWx, InformationOpensNarrowWithoutTheCombinationControls)
{
    CResultsDlg wide;
    wide.m_nResultType = 0;
    wide.m_pStruct = &doc;
    // Built but never shown; it serves as the size of an ordinary results window to compare the
    // information window with.
    wide.Build();
    CResultsDlg dlg;
    dlg.m_nResultType = 29;
    dlg.m_nEntityId = 2;
    dlg.m_pStruct = &doc;
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Nodal Info");
        EXPECT_FALSE(dlg.Combination()->IsShown());
        EXPECT_FALSE(dlg.ShowSelectedBox()->IsShown());
        EXPECT_EQ(dlg.Grid()->GetColLabelValue(0), "Node 2 Information");
        EXPECT_EQ(dlg.Grid()->GetCellValue(0, 0), "**COORDINATES");
        EXPECT_LT(dlg.GetSize().x, wide.GetSize().x);
        EXPECT_GT(dlg.GetSize().y, wide.GetSize().y);
        // The buttons stand above the grid.
        EXPECT_LT(dlg.FindWindow(wxID_CANCEL)->GetPosition().y, dlg.Grid()->GetPosition().y);
        Screenshot("results-info");
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(result, kyIDCANCEL);
}

TEST_F(ResultsDlgWx, SegmentalResultsShowEveryHeaderAndKeepProportionsOnResize)
{
    doc.m_Members = {member(1, 1, 2)};
    kyBmVMD d(1);
    // One diagram with stations at the start, middle and end of the member, enough to fill the
    // segmental table.
    for (double x : {0.0, 0.5, 1.0}) {
        kyVMD p;
        p.position = x;
        d.stations.push_back(p);
    }
    doc.m_CombResults[0].memberDiagrams = {d};
    CResultsDlg dlg;
    dlg.m_nResultType = 7;
    dlg.m_pStruct = &doc;
    const int result = RunModal(dlg, [&] {
        wxGrid& g = *dlg.Grid();
        ASSERT_EQ(g.GetNumberCols(), 10);
        EXPECT_EQ(g.GetNumberRows(), 4);
        // Measures with the grid's label font, since the width of a header in pixels depends on
        // the font it is drawn in.
        wxClientDC dc(&g);
        dc.SetFont(g.GetLabelFont());
        for (int c = 0; c < g.GetNumberCols(); ++c)
            EXPECT_GE(g.GetColSize(c), dc.GetTextExtent(g.GetColLabelValue(c)).x) << c;
        Screenshot("results-segmental");
        // Twice as wide: the columns follow.
        const int before = g.GetColSize(2);
        // A window 800 wide becomes 1500. A column of 80 must then exceed 120, which allows for
        // parts of the window that do not grow.
        dlg.SetSize(wxSize(dlg.GetSize().x * 2 - 100, dlg.GetSize().y));
        // The columns are resized by events, so these have to be handled before the width is read
        // again.
        Settle();
        EXPECT_GT(g.GetColSize(2), before * 3 / 2);
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(result, kyIDCANCEL);
}

// Print... goes through the print dialog, where "Print to File" makes a PDF of every page of the table; a
// file that cannot be written is said and nothing waits; a cancel prints nothing and says nothing.
TEST_F(ResultsDlgWx, PrintGoesThroughThePrintDialogAndAFailureIsSaid)
{
    // Enough nodes for several pages.
    for (int n = 4; n <= 150; ++n) {
        // Together with the three nodes of the fixture this makes 150 rows. Both combinations get
        // a record for every new node.
        doc.m_Nodes.push_back(node(n, n));
        for (kyCombResult& r : doc.m_CombResults)
            r.displacements.push_back(six(n, n));
    }
    kyTestFolder folder;
    struct Case {
        const char* name;
        std::filesystem::path pdf;
        bool print;
        bool written;
        bool said;
    };
    // Each case states whether a file appears and whether a message does. The "missing" folder is
    // never created, so writing there fails; a cancel expects neither file nor message.
    const Case cases[] = {
        {"print to file", folder.path() / "nodes.pdf", true, true, false},
        {"a folder that is not there", folder.path() / "missing" / "nodes.pdf", true, false, true},
        {"cancelled", folder.path() / "cancelled.pdf", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> shown;
        kyWxDialogPort::s_TestMessages = [&](const std::string& text, int) {
            shown.push_back(text);
            return int(kyIDOK);
        };
        // Has to exist before the command is sent, because OnCmdMsg does not return until both
        // dialogs have closed.
        kyPrintDialogUser user("file://" + c.pdf.string(), c.print);
        frame.body = [&](CResultsDlg& dlg) {
            wxWindow* print = dlg.FindWindow(kyIDC_PRINT);
            ASSERT_NE(print, nullptr);
            // Sends the click straight to the button's handler, which runs the print dialog before
            // returning, so the results dialog is still open while printing happens.
            wxCommandEvent click(wxEVT_BUTTON, print->GetId());
            click.SetEventObject(print);
            print->GetEventHandler()->ProcessEvent(click);
        };
        doc.OnCmdMsg(kvsCmd::ID_nodaldisplacement);
        // Cleared before the checks: a failed ASSERT leaves the test at once, and the hook would
        // still refer to this round's `shown`.
        kyWxDialogPort::s_TestMessages = nullptr;
        EXPECT_TRUE(user.Seen());
        EXPECT_EQ(std::filesystem::exists(c.pdf), c.written);
        if (c.written) {
            const std::string pdf = kyTestFolder::read(c.pdf);
            // Searching backwards from position 0 can match at the very start only, so this asks
            // whether the file begins with the PDF signature.
            EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
            // The page tree of a PDF keeps its number of pages under this key. The text searched
            // for is 7 characters long, so for "/Count 4" the conversion starts at the 4 and stops
            // at the first character that is not a digit.
            const std::size_t count = pdf.find("/Count ");
            ASSERT_NE(count, std::string::npos);
            EXPECT_GE(std::stoi(pdf.substr(count + 7)), 2) << "every page of the table, not the first alone";
        }
        if (c.said) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].rfind("The table could not be printed", 0), 0u) << shown[0];
        } else {
            // The streamed message is evaluated on failure alone, so front() is not called on an
            // empty list.
            EXPECT_TRUE(shown.empty()) << shown.front();
        }
    }
}
