// The concrete tools and viewers as dialogs: the K and beam steel calculators over the document's forms, the
// column interaction viewer, the column sections list and the rebar databases. The caller sets the members
// and calls DoModal().
#pragma once

#include <vector>

#include <wx/dialog.h>

#include "dialogs/core/forms/kyRcCalculatorForms.h"
#include "dialogs/core/results/kyRcColumnResults.h"
#include "dialogs/core/tables/kyRebarDatabaseTable.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "dialogs/wx/CkvsGridDialog.h"

class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

// The calculators work on the inputs that the document keeps, so a second showing starts from the first's values.
class CComputeKDlg : public kyComputeKForm, public CkvsFormDialog {
public:
    CComputeKDlg(wxWindow* parent, kyComputeKInput& input)
        : kyComputeKForm(input), CkvsFormDialog(parent, static_cast<kyComputeKForm&>(*this))
    {
    }
};

class CComputeRectAsDlg : public kyComputeRectAsForm, public CkvsFormDialog {
public:
    CComputeRectAsDlg(wxWindow* parent, kyComputeRectAsInput& input)
        : kyComputeRectAsForm(input), CkvsFormDialog(parent, static_cast<kyComputeRectAsForm&>(*this))
    {
    }
};

class CComputeTeeAsDlg : public kyComputeTeeAsForm, public CkvsFormDialog {
public:
    CComputeTeeAsDlg(wxWindow* parent, kyComputeTeeAsInput& input)
        : kyComputeTeeAsForm(input), CkvsFormDialog(parent, static_cast<kyComputeTeeAsForm&>(*this))
    {
    }
};

class CRcColumnResultDataDlg : public CkvsGridDialog, public kyRcColumnResultView {
public:
    explicit CRcColumnResultDataDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};

class CRebarDatabaseDlg : public CkvsGridDialog, public kyRebarDatabaseTable {
public:
    explicit CRebarDatabaseDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};

// The sections list with the fields of the focused section; Delete (the button or the key) removes the
// selected sections.
class CRcSectionsDlg : public wxDialog, public kyRcSectionsView {
public:
    explicit CRcSectionsDlg(wxWindow* parent = nullptr);
    ~CRcSectionsDlg() override;

    int DoModal();
    void Build();
    wxListCtrl* List() { return m_pList; }
    // The shown text of a field by its control id (8116 bar size, 3221 width, ...).
    wxString FieldText(int controlId) const;
    bool FieldShown(int controlId) const;
    // Delete as the button does it; true when a section was removed.
    bool DeleteSelected();

private:
    void Refresh();
    void ShowFields(int index);
    void OnItemFocused(wxListEvent& event);

    wxListCtrl* m_pList = nullptr;
    struct Field {
        int id;
        wxStaticText* label;
        wxTextCtrl* edit;
        wxStaticText* unit;
    };
    std::vector<Field> m_Fields;
    bool m_bBuilt = false;
};
