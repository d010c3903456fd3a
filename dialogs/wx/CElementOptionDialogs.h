// The element option dialogs over their forms: the caller sets the members, calls DoModal() and on kyIDOK
// reads them back.
#pragma once

#include "dialogs/core/forms/kyElementOptionForms.h"
#include "dialogs/wx/CkvsFormDialog.h"

// The form has to stay the first base: bases are constructed in the order listed here, and the
// dialog base is given a reference to the form. The same holds for the classes below.
class CElementActivationDlg : public kyElementActivationForm, public CkvsFormDialog {
public:
    explicit CElementActivationDlg(wxWindow* parent = nullptr);
};

class CElementSelfWeightDlg : public kyElementSelfWeightForm, public CkvsFormDialog {
public:
    explicit CElementSelfWeightDlg(wxWindow* parent = nullptr);
};

class CLocalAngleDlg : public kyLocalAngleForm, public CkvsFormDialog {
public:
    explicit CLocalAngleDlg(wxWindow* parent = nullptr);
};

// Shares its form class with the Z dialog, so code that takes a kyMatchShellAxesForm reference
// serves both. The constructor fixes which of the two it is.
class CMatchLocalXAxesForShells : public kyMatchShellAxesForm, public CkvsFormDialog {
public:
    explicit CMatchLocalXAxesForShells(wxWindow* parent = nullptr);
};

class CMatchLocalZAxesForShells : public kyMatchShellAxesForm, public CkvsFormDialog {
public:
    explicit CMatchLocalZAxesForShells(wxWindow* parent = nullptr);
};

class CTensionCompressionOnlyDlg : public kyTensionCompressionOnlyForm, public CkvsFormDialog {
public:
    explicit CTensionCompressionOnlyDlg(wxWindow* parent = nullptr);
};
