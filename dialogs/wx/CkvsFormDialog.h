// An option dialog built from a form description: labels, edits with their unit labels, check boxes, lists,
// radio groups, groups in boxes and columns, the form's buttons, then OK and Cancel. OK runs the form's
// exchange and checks and stays open on the first failure; Enter presses OK and Escape cancels.
//
// An option dialog of the program derives from CkvsFormDialog and from its form (CPreferencesDlg is the
// pattern); DoModal() returns kyIDOK, kyIDCANCEL or the end code of a button (4).
#pragma once

#include <map>

#include <wx/dialog.h>

#include "dialogs/core/kyFormModel.h"
#include "dialogs/wx/kyWxDialogPort.h"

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

private:
    void OnButton(wxCommandEvent& event);

    kyFormModel& m_Form;
    kyWxDialogPort m_Port;
    kyFormDesc m_Desc;
    std::map<int, const kyFormField*> m_Fields;
    bool m_bBuilt = false;
};
