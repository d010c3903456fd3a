/*
 * Sets up the two beam-column calculator dialogs as resizable windows, gives both the AISC shape
 * picker and lets the design calculator open the check calculator with a given input.
 */
#include "dialogs/wx/CSteelToolDialogs.h"

#include <wx/grid.h>

#include "dialogs/wx/CPropertyTableDialogs.h"

CSteelBeamColumnCheckDlg::CSteelBeamColumnCheckDlg(wxWindow* parent)
    : kySteelCheckCalculator(), CkvsFormDialog(parent, static_cast<kySteelCheckCalculator&>(*this))
{
    SetWindowStyleFlag(GetWindowStyleFlag() | wxRESIZE_BORDER);
    m_runAiscViewer = AiscShapePicker(this);
}

CSteelBeamColumnDesignDlg::CSteelBeamColumnDesignDlg(wxWindow* parent)
    : kySteelDesignCalculator(), CkvsFormDialog(parent, static_cast<kySteelDesignCalculator&>(*this))
{
    SetWindowStyleFlag(GetWindowStyleFlag() | wxRESIZE_BORDER);
    m_runAiscViewer = AiscShapePicker(this);
    m_runCheck = [this](kySteelCheckCalculator& check) {
        CSteelBeamColumnCheckDlg dialog(this);
        dialog.m_pUnit = check.m_pUnit;
        dialog.m_crEvenRow = check.m_crEvenRow;
        dialog.Input() = check.Input();
        return dialog.DoModal();
    };
    m_onListed = [this] {
        // The cursor stays where the user left it. Update then paints the results at once instead
        // of waiting for the event loop, so they show even while the calling code is still busy.
        SyncGrids(false);
        if (wxGrid* grid = FormGrid(kyIDC_SC_RESULTS))
            grid->Update();
    };
}
