// The editing, selection, freeze, named-selection and named-view dialogs. The form dialogs are their forms
// over CkvsFormDialog; the property check list and the two named lists have windows of their own over the
// toolkit-free models. The caller fills the members, calls DoModal() and reads them back on kyIDOK.
#pragma once

#include <wx/dialog.h>

#include "dialogs/core/forms/kyEditForms.h"
#include "dialogs/core/forms/kyNamedLists.h"
#include "dialogs/core/forms/kySelectionForms.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "dialogs/wx/kyWxDialogPort.h"

class wxCheckListBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

#define KY_FORM_DIALOG(Name, Form)                                                                                     \
    class Name : public Form, public CkvsFormDialog {                                                                  \
    public:                                                                                                            \
        explicit Name(wxWindow* parent = nullptr) : Form(), CkvsFormDialog(parent, static_cast<Form&>(*this)) {}       \
    }

KY_FORM_DIALOG(CArrayDlg, kyArrayForm);
KY_FORM_DIALOG(CMirrorDlg, kyMirrorForm);
KY_FORM_DIALOG(CMoveDlg, kyMoveForm);
KY_FORM_DIALOG(CSwitchCoordintesDlg, kySwitchCoordinatesForm);
KY_FORM_DIALOG(CScaleCoordinateDlg, kyScaleCoordinateForm);
KY_FORM_DIALOG(CRenumberDlg, kyRenumberForm);
KY_FORM_DIALOG(CAutoRenumberNodeDlg, kyAutoRenumberNodeForm);
KY_FORM_DIALOG(CSelectElementsByNodesDlg, kySelectElementsByNodesForm);
KY_FORM_DIALOG(CCommentDlg, kyCommentForm);
KY_FORM_DIALOG(CSelect3dDlg, kySelect3dForm);
KY_FORM_DIALOG(CSelectByIDsDlg, kySelectByIDsForm);
KY_FORM_DIALOG(CSelectByUnityRatiosDlg, kySelectByUnityRatiosForm);
KY_FORM_DIALOG(CFreezeAllExeptPlaneDlg, kyFreezeAllExceptPlaneForm);
KY_FORM_DIALOG(CFreezeAllExeptLevelDlg, kyFreezeAllExceptLevelForm);

#undef KY_FORM_DIALOG

// One check list of properties with "Select All", "Clear All" and the selection mode.
class CSelectByPropertiesDlg : public wxDialog, public kySelectByPropertiesModel {
public:
    explicit CSelectByPropertiesDlg(wxWindow* parent = nullptr);

    int DoModal();
    void Build();
    wxCheckListBox* List() { return m_pList; }
    void SelectAll(bool tick);
    void PressOK();

private:
    wxCheckListBox* m_pList = nullptr;
    wxChoice* m_pMode = nullptr;
    bool m_bBuilt = false;
};

// A list of names with a name field and Add, Modify, Remove; `model` is the dialog itself.
class CNamedListDlg : public wxDialog {
public:
    CNamedListDlg(wxWindow* parent, kyNamedListModel& model, const char* caption);
    ~CNamedListDlg() override;

    int DoModal();
    void Build();
    wxListCtrl* List() { return m_pList; }
    wxTextCtrl* Name() { return m_pName; }
    kyWxDialogPort& Port() { return m_Port; }
    // What the buttons do, for the keyboard and for tests.
    void PressAdd();
    void PressModify();
    void PressRemove();
    int FocusedLine() const;

protected:
    virtual void PressOK();
    // The explanation above the list, the name of the list's column, and the button texts.
    virtual std::string Explanation() const { return std::string(); }
    virtual std::string ColumnName() const = 0;
    virtual std::string NameLabel() const = 0;
    virtual const char* AddLabel() const { return "Add"; }
    virtual const char* ModifyLabel() const { return "Modify Name"; }
    virtual const char* OkLabel() const { return "OK"; }

    void Refresh();
    void SelectLine(int line);
    void OnFocused(wxListEvent& event);
    kyNamedListModel& m_Model;
    kyWxDialogPort m_Port;
    wxListCtrl* m_pList = nullptr;
    wxTextCtrl* m_pName = nullptr;
    bool m_bBuilt = false;
};

class CNamedSelectionDlg : public kyNamedSelectionModel, public CNamedListDlg {
public:
    explicit CNamedSelectionDlg(wxWindow* parent = nullptr)
        : kyNamedSelectionModel(), CNamedListDlg(parent, static_cast<kyNamedSelectionModel&>(*this), "Named Selections")
    {
    }

protected:
    std::string Explanation() const override;
    std::string ColumnName() const override { return "Name"; }
    std::string NameLabel() const override { return "Selection Name:"; }
};

class CNamedViewDlg : public kyNamedViewModel, public CNamedListDlg {
public:
    explicit CNamedViewDlg(wxWindow* parent = nullptr)
        : kyNamedViewModel(), CNamedListDlg(parent, static_cast<kyNamedViewModel&>(*this), "Named Views")
    {
    }

protected:
    void PressOK() override;
    std::string ColumnName() const override { return "View Name"; }
    std::string NameLabel() const override { return "View Name:"; }
    const char* AddLabel() const override { return "Add..."; }
    const char* ModifyLabel() const override { return "Modify..."; }
    const char* OkLabel() const override { return "Recall"; }
};
