// The load and boundary entry dialogs over their forms. The caller sets the unit, the load cases and the case
// chosen, calls DoModal() and on kyIDOK reads the members. The area-load dialog works on a form the document
// holds, so every opening shows the values of the last.
#pragma once

#include <vector>

#include "dialogs/core/forms/kyBoundaryEntryForms.h"
#include "dialogs/core/forms/kyLoadEntryForms.h"
#include "dialogs/wx/CkvsFormDialog.h"

class wxTextCtrl;

class CNodalLoadDlg : public kyNodalLoadForm, public CkvsFormDialog {
public:
    explicit CNodalLoadDlg(wxWindow* parent = nullptr);
};

class CPtLoadDlg : public kyPointLoadForm, public CkvsFormDialog {
public:
    explicit CPtLoadDlg(wxWindow* parent = nullptr);
};

class CLnLoadDlg : public kyLineLoadForm, public CkvsFormDialog {
public:
    explicit CLnLoadDlg(wxWindow* parent = nullptr);
};

class CSurfaceLoadDlg : public kySurfaceLoadForm, public CkvsFormDialog {
public:
    explicit CSurfaceLoadDlg(wxWindow* parent = nullptr);
};

class CAreaLoadDlg : public CkvsFormDialog {
public:
    CAreaLoadDlg(wxWindow* parent, kyAreaLoadForm& held);
    kyAreaLoadForm& Form() { return m_Held; }
    int DoModal();
    // The system radio was clicked: local loads only along Z.
    void SystemChosen(int system);

private:
    kyAreaLoadForm& m_Held;
};

class CThermalLoadDlg : public kyThermalLoadForm, public CkvsFormDialog {
public:
    explicit CThermalLoadDlg(wxWindow* parent = nullptr);
};

class CNodalMassDlg : public kyNodalMassForm, public CkvsFormDialog {
public:
    explicit CNodalMassDlg(wxWindow* parent = nullptr);
};

class CSuptDlg : public kySupportForm, public CkvsFormDialog {
public:
    explicit CSuptDlg(wxWindow* parent = nullptr);
};

class CSpringDlg : public kySpringForm, public CkvsFormDialog {
public:
    explicit CSpringDlg(wxWindow* parent = nullptr);
};

// A 6 x 6 grid of edits: the upper triangle is read, the lower mirrors it.
class CCoupledSpringDlg : public wxDialog, public kyCoupledSpringForm {
public:
    explicit CCoupledSpringDlg(wxWindow* parent = nullptr);
    int DoModal();
    void Build();
    wxTextCtrl* Edit(int row, int col) { return m_pEdits[row][col]; }
    kyWxDialogPort& Port() { return m_Port; }
    bool PressOK();

private:
    kyFormTexts ReadEdits() const;
    kyWxDialogPort m_Port;
    wxTextCtrl* m_pEdits[6][6] = {};
    bool m_bBuilt = false;
};

class CMomentReleasesDlg : public kyMomentReleasesForm, public CkvsFormDialog {
public:
    explicit CMomentReleasesDlg(wxWindow* parent = nullptr);
};

class CDiaphragmDlg : public kyDiaphragmForm, public CkvsFormDialog {
public:
    explicit CDiaphragmDlg(wxWindow* parent = nullptr);
};
