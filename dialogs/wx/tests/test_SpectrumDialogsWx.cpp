// The spectrum windows as a user sees them: the data table shows all three headers uncut and writes a typed
// acceleration in the other unit, a viewed spectrum shows its row buttons disabled, and the library's count
// column holds its header. OSTREL_SCREENSHOTS=<folder> also takes a picture of each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include "dialogs/wx/CAnalysisDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"
#include "fem/solvers/CResponseSpectrumManager.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyUnit.h"

namespace {

using kyWxDialogTesting::RunModal;
using kyWxDialogTesting::Screenshot;
using kyWxDialogTesting::Settle;

// Every column of the grid lies inside its window: no header is cut or scrolled away.
void ExpectAllColumnsVisible(wxGrid* grid)
{
    // The row labels take their width from the same client area as the columns, so they are part
    // of the sum.
    int width = grid->GetRowLabelSize();
    for (int c = 0; c < grid->GetNumberCols(); ++c)
        width += grid->GetColSize(c);
    EXPECT_LE(width, grid->GetClientSize().x);
}

// Writing a cell from code sends no event, so the change event is sent by hand. The dialog answers
// it by filling in the other acceleration column.
void Type(wxGrid* grid, int row, int col, const char* text)
{
    grid->SetCellValue(row, col, text);
    wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, row, col);
    grid->GetEventHandler()->ProcessEvent(changed);
}

} // namespace

// Types one acceleration in each of the two units and checks that the other column is converted.
// What ends up in the spectrum is the value in g, whichever column was typed.
TEST(SpectrumDialogsWx, NewSpectrumShowsEveryHeaderAndConvertsTypedAccelerations)
{
    const kyUnit inches; // the English system: lengths in inches
    const std::vector<kySpectrum> library = {{"Default", 0, {{0, 1}, {1, 1}}}};
    kyResponseSpectraLibrary lib;
    lib.m_vecSpectra = library;
    CResponseSpectrumDataDlg dlg;
    // An index of -1 prepares the table for a new spectrum; an index into the library, as in the
    // next test, opens that one for viewing.
    lib.PrepareTable(dlg, -1);
    dlg.m_pUnit = &inches;
    const int result = RunModal(dlg, [&] {
        wxGrid* grid = dlg.Grid();
        ASSERT_EQ(grid->GetNumberCols(), 3);
        EXPECT_EQ(grid->GetColLabelValue(2), "Spectral Acceleration (in/sec^2)");
        ExpectAllColumnsVisible(grid);
        EXPECT_TRUE(dlg.Port().Control(kyIDC_NEW_ROWS)->IsEnabled());
        // Adds rows only while there are fewer than two, since the number the table opens with and
        // the number one press adds are not taken for granted.
        if (grid->GetNumberRows() < 2)
            dlg.PressNewRows();
        if (grid->GetNumberRows() < 2)
            dlg.PressNewRows();
        ASSERT_GE(grid->GetNumberRows(), 2);
        Type(grid, 0, 0, "0");
        Type(grid, 0, 1, "0.5");
        // The factor is 386.09 in/sec^2 for 1 g, so 0.5 gives 193.045. The second row goes the
        // other way: 386.09 / 386.09 = 1.
        EXPECT_EQ(grid->GetCellValue(0, 2), "193.045");
        Type(grid, 1, 0, "1");
        Type(grid, 1, 2, "386.09");
        EXPECT_EQ(grid->GetCellValue(1, 1), "1.00000");
        Screenshot("spectrum-data-new");
        dlg.NameEdit()->SetValue("Site");
        dlg.PressOK();
    });
    EXPECT_EQ(result, kyIDOK);
    ASSERT_EQ(dlg.m_spectrum.points.size(), 2u);
    EXPECT_DOUBLE_EQ(dlg.m_spectrum.points[0].acceleration, 0.5);
    EXPECT_DOUBLE_EQ(dlg.m_spectrum.points[1].acceleration, 1.0);
    EXPECT_EQ(dlg.m_spectrum.label, "Site");
}

// The buttons stay in view but cannot be used, so a spectrum that is only looked at cannot be
// changed from here.
TEST(SpectrumDialogsWx, ViewedSpectrumShowsItsRowButtonsDisabled)
{
    const kyUnit inches;
    kyResponseSpectraLibrary lib;
    lib.m_vecSpectra = {{"Default", 0, {{0, 1}, {1, 1}}}};
    CResponseSpectrumDataDlg dlg;
    lib.PrepareTable(dlg, 0);
    dlg.m_pUnit = &inches;
    const int result = RunModal(dlg, [&] {
        ExpectAllColumnsVisible(dlg.Grid());
        // OK is in the list too, so the dialog has to be ended with the cancel code.
        for (int id : {kyIDC_NEW_ROWS, kyIDC_ROW_COUNT, kyIDC_CUT_ROWS, kyIDC_OK}) {
            SCOPED_TRACE(id);
            wxWindow* control = dlg.Port().Control(id);
            // The pointer is tested first, so a missing control fails the check and is not
            // dereferenced.
            EXPECT_TRUE(control && control->IsShown() && !control->IsEnabled());
        }
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(result, kyIDCANCEL);
}

// The manager is one object shared by the whole program, so the test copies it, fills it with a
// single spectrum and puts the copy back at the end.
TEST(SpectrumDialogsWx, LibraryCountColumnHoldsItsHeader)
{
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped(host);
    // Points the host's user data at the test folder, where the spectra file is saved too, before
    // the manager is used.
    host.userData = folder.path();
    // A copy and not a reference: a reference would change along with the manager and restore
    // nothing.
    const CResponseSpectrumManager kept = CResponseSpectrumManager::Instance();
    CResponseSpectrumManager::Instance().SetSpectra({{"Default", 0, {{0, 1}, {1, 1}}}});
    ASSERT_EQ(CResponseSpectrumManager::Instance().SaveFile((folder.path() / "spectra.dat").string()), 1);
    const kyUnit unit;
    CResponseSpectraDlg dlg;
    dlg.m_pUnit = &unit;
    const int result = RunModal(dlg, [&] {
        wxListCtrl* list = dlg.List();
        // The column must be at least as wide as its header text, and the next check makes sure
        // both columns still fit without scrolling.
        EXPECT_GE(list->GetColumnWidth(1), list->GetTextExtent("Number of Points").x);
        EXPECT_LE(list->GetColumnWidth(0) + list->GetColumnWidth(1), list->GetClientSize().x);
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(result, kyIDCANCEL);
    // Later tests in the same program get the spectra that were there before.
    CResponseSpectrumManager::Instance() = kept;
}
