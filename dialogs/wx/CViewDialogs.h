// The model view's option dialogs over their forms: the caller fills the members, calls DoModal() and
// reads them back on kyIDOK (the orientation dialog also ends with its pick button's code).
#pragma once

#include "dialogs/core/forms/kyViewForms.h"
#include "dialogs/wx/CkvsFormDialog.h"

class CVerticalAxisDlg : public kyVerticalAxisForm, public CkvsFormDialog {
public:
    explicit CVerticalAxisDlg(wxWindow* parent = nullptr)
        : kyVerticalAxisForm(), CkvsFormDialog(parent, static_cast<kyVerticalAxisForm&>(*this))
    {
    }
};

class CZoomObjectDlg : public kyZoomObjectForm, public CkvsFormDialog {
public:
    explicit CZoomObjectDlg(wxWindow* parent = nullptr)
        : kyZoomObjectForm(), CkvsFormDialog(parent, static_cast<kyZoomObjectForm&>(*this))
    {
    }
};

class CThreePointMemberOrientationDlg : public kyThreePointMemberOrientationForm, public CkvsFormDialog {
public:
    explicit CThreePointMemberOrientationDlg(wxWindow* parent = nullptr)
        : kyThreePointMemberOrientationForm(),
          CkvsFormDialog(parent, static_cast<kyThreePointMemberOrientationForm&>(*this))
    {
    }
};
