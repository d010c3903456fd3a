// The multi-DOF constraint dialogs over their forms: the caller fills the members (the node vector, the unit
// record, proposed nodes or point), calls DoModal() and reads them back on kyIDOK; the inclined roller also
// ends with its pick button's code.
#pragma once

#include "dialogs/core/forms/kyConstraintForms.h"
#include "dialogs/wx/CkvsFormDialog.h"

class CEqualDisplacementConstraintDlg : public kyEqualDisplacementConstraintForm, public CkvsFormDialog {
public:
    explicit CEqualDisplacementConstraintDlg(wxWindow* parent = nullptr)
        : kyEqualDisplacementConstraintForm(),
          CkvsFormDialog(parent, static_cast<kyEqualDisplacementConstraintForm&>(*this))
    {
    }
};

class CGenericDisplacementConstraintDlg : public kyGenericDisplacementConstraintForm, public CkvsFormDialog {
public:
    explicit CGenericDisplacementConstraintDlg(wxWindow* parent = nullptr)
        : kyGenericDisplacementConstraintForm(),
          CkvsFormDialog(parent, static_cast<kyGenericDisplacementConstraintForm&>(*this))
    {
    }
};

class CInclinedSupportDlg : public kyInclinedSupportForm, public CkvsFormDialog {
public:
    explicit CInclinedSupportDlg(wxWindow* parent = nullptr)
        : kyInclinedSupportForm(), CkvsFormDialog(parent, static_cast<kyInclinedSupportForm&>(*this))
    {
    }
};
