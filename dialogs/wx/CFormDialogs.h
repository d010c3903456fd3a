// The preferences, data options, file and information dialogs over their forms. The caller fills the
// members, calls DoModal() and reads them back on kyIDOK.
#pragma once

#include "dialogs/core/forms/kyFileForms.h"
#include "dialogs/core/forms/kyPreferencesForm.h"
#include "dialogs/wx/CkvsFormDialog.h"

// The form is a base constructed after the dialog's; the dialog only keeps a reference until Build().
#define KY_FORM_DIALOG(Name, Form)                                                                                     \
    class Name : public Form, public CkvsFormDialog {                                                                  \
    public:                                                                                                            \
        explicit Name(wxWindow* parent = nullptr) : Form(), CkvsFormDialog(parent, static_cast<Form&>(*this)) {}       \
    }

KY_FORM_DIALOG(CPreferencesDlg, kyPreferencesForm);
KY_FORM_DIALOG(CDataSettingsDlg, kyDataSettingsForm);
KY_FORM_DIALOG(CAppendFileDlg, kyAppendFileForm);
KY_FORM_DIALOG(CImportDXFDlg, kyImportDXFForm);
KY_FORM_DIALOG(CGenerateCalcyonSourceCodeDlg, kyGenerateCalcyonSourceCodeForm);
KY_FORM_DIALOG(CGeneralInfo, kyGeneralInfoForm);
KY_FORM_DIALOG(CAboutDlg, kyAboutForm);

#undef KY_FORM_DIALOG
