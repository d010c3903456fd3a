// The graphic scale and render option dialogs over their forms: the view fills the members, calls DoModal()
// and reads them back on kyIDOK.
#pragma once

#include "dialogs/core/forms/kyScaleForms.h"
#include "dialogs/wx/CkvsFormDialog.h"

class CScaleDlg : public kyScaleForm, public CkvsFormDialog {
public:
    explicit CScaleDlg(wxWindow* parent = nullptr)
        : kyScaleForm(), CkvsFormDialog(parent, static_cast<kyScaleForm&>(*this))
    {
    }
};

class CRenderDlg : public kyRenderForm, public CkvsFormDialog {
public:
    explicit CRenderDlg(wxWindow* parent = nullptr)
        : kyRenderForm(), CkvsFormDialog(parent, static_cast<kyRenderForm&>(*this))
    {
    }
};
