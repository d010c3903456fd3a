// The structure generators' dialogs over their forms. The caller fills the members (the frame dialog's grid
// flag among them), calls DoModal() and reads them back on kyIDOK; the dialogs create nothing.
#pragma once

#include "dialogs/core/forms/kyGenerateForms.h"
#include "dialogs/wx/CkvsFormDialog.h"

// Form must stay the first base: bases are constructed in the order they are declared, so
// CkvsFormDialog receives a reference to a form that is already constructed. Arguments after the
// form's name go to the form's constructor; with none it is default constructed. The macro ends at
// the closing brace, so each use supplies the semicolon that completes the class.
#define KY_FORM_DIALOG(Name, Form, ...)                                                                                \
    class Name : public Form, public CkvsFormDialog {                                                                  \
    public:                                                                                                            \
        explicit Name(wxWindow* parent = nullptr)                                                                      \
            : Form(__VA_ARGS__), CkvsFormDialog(parent, static_cast<Form&>(*this))                                     \
        {                                                                                                              \
        }                                                                                                              \
    }

KY_FORM_DIALOG(CGenerateFrameDlg, kyGenerateFrameForm);
KY_FORM_DIALOG(CGenerateCylindricalFrameDlg, kyGenerateCylindricalFrameForm);
KY_FORM_DIALOG(CGenerateCircularBeamsDlg, kyGenerateCircularBeamsForm);
KY_FORM_DIALOG(CGenerateShellRectangleDlg, kyGenerateShellRectangleForm);
KY_FORM_DIALOG(CGenerateShellCircularDlg, kyGenerateShellCircularForm);
KY_FORM_DIALOG(CGenerateNonPrismaticDlg, kyGenerateNonPrismaticForm);
// These three dialogs share one form class and differ only in the number handed to its
// constructor: 2, 4 or 8.
KY_FORM_DIALOG(CGenerateMembersByNodesDlg, kyGenerateByNodesForm, 2);
KY_FORM_DIALOG(CGenerateShellsByNodesDlg, kyGenerateByNodesForm, 4);
KY_FORM_DIALOG(CGenerateBricksByNodesDlg, kyGenerateByNodesForm, 8);

#undef KY_FORM_DIALOG
