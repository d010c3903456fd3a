// An option dialog built from a form description: labels, edits with their unit labels, check boxes, lists,
// radio groups, groups in boxes and columns, the form's buttons, then OK and Cancel. OK runs the form's
// exchange and checks and stays open on the first failure; Enter presses OK and Escape cancels.
//
// An option dialog of the program derives from CkvsFormDialog and from its form (CPreferencesDlg is the
// pattern); DoModal() returns kyIDOK, kyIDCANCEL or the end code of a button (4).
#pragma once

#include <map>
#include <vector>

#include <wx/dialog.h>

#include "dialogs/core/kyFormModel.h"
#include "dialogs/wx/kyWxDialogPort.h"

class CkvsGridTable;
class wxGrid;

class CkvsFormDialog : public wxDialog {
public:
    // `form` may be the derived object itself; nothing of it is used before Build().
    CkvsFormDialog(wxWindow* parent, kyFormModel& form);

    int DoModal();
    void Build();
    kyWxDialogPort& Port() { return m_Port; }

    // The controls' texts as the exchange reads them, and back into the controls.
    kyFormTexts ReadControls() const;
    void WriteControls(const kyFormTexts& texts);
    wxWindow* Control(int controlId) { return m_Port.Control(controlId); }
    // OK as the button does it: true when the dialog ended.
    bool PressOK();
    // The form's grids: a cell being edited is kept and the cursor becomes the model's active cell; after the
    // logic, the model's rows and active cell are shown.
    void PullGrids();
    void SyncGrids(bool showActive = true);
    wxGrid* FormGrid(int controlId);
    // The width that shows the whole title in the window manager's bar.
    int TitleWidth() const;

private:
    void OnButton(wxCommandEvent& event);
    void BuildGrids(wxSizer* top);
    // Column widths from the models the form's Init filled, and the grids' sizes from them.
    void SizeGrids();
    // A control's text changed by the user: the form's rule, then what it changed in the other controls.
    void ControlChanged(int controlId);

    kyFormModel& m_Form;
    kyWxDialogPort m_Port;
    kyFormDesc m_Desc;
    std::map<int, const kyFormField*> m_Fields;
    struct ShownGrid {
        wxGrid* grid;
        CkvsGridTable* table; // owned by the grid
        kyGridModel* model;
        int visibleRows;
    };
    std::vector<ShownGrid> m_Grids;
    bool m_bBuilt = false;
};
