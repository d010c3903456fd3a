// The geometry-editing dialogs of the view and the document (delete list, rigid offsets, shell axes toward a
// point, new origin) and the case-load dialogs (fluid load, self weight, case copy). The form dialogs are their
// forms over CkvsFormDialog; the delete list has a window of its own over its model. The caller fills the
// members, calls DoModal() and reads them back on kyIDOK.
#pragma once

#include <wx/dialog.h>

#include "dialogs/core/forms/kyCaseLoadForms.h"
#include "dialogs/core/forms/kyGeometryEditForms.h"
#include "dialogs/wx/CkvsFormDialog.h"

class wxCheckListBox;

#define KY_FORM_DIALOG(Name, Form, ...)                                                                                \
    class Name : public Form, public CkvsFormDialog {                                                                  \
    public:                                                                                                            \
        explicit Name(wxWindow* parent = nullptr)                                                                      \
            : Form(__VA_ARGS__), CkvsFormDialog(parent, static_cast<Form&>(*this))                                     \
        {                                                                                                              \
        }                                                                                                              \
    }

KY_FORM_DIALOG(CRigidOffsetDlg, kyRigidOffsetForm);
KY_FORM_DIALOG(COriginDlg, kyOriginForm);
KY_FORM_DIALOG(CAlignShellLocalyWithReferencePointDlg, kyAlignShellLocalForm, 'y');
KY_FORM_DIALOG(CAlignShellLocalzWithReferencePointDlg, kyAlignShellLocalForm, 'z');
KY_FORM_DIALOG(CFluidLoadDlg, kyFluidLoadForm);
KY_FORM_DIALOG(CGravityLoadDlg, kyGravityLoadForm);
KY_FORM_DIALOG(CCopyCaseLoadDlg, kyCopyCaseLoadForm);

#undef KY_FORM_DIALOG

// The 21 kinds with "Select All" and "Clear All"; a line that becomes current or is ticked applies the
// groups' rule.
class CDeleteDlg : public wxDialog, public kyDeleteListModel {
public:
    explicit CDeleteDlg(wxWindow* parent = nullptr);

    int DoModal();
    void Build();
    wxCheckListBox* List() { return m_pList; }
    // The user made `line` current, or clicked its box.
    void LineChosen(int line);
    void SelectAll(bool tick);
    void PressOK();

private:
    wxCheckListBox* m_pList = nullptr;
    bool m_bBuilt = false;
};
