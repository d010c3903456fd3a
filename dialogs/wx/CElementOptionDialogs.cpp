/*
 * Each constructor sets up its form base first and then gives the dialog base a reference to that
 * same object, so the form and the window share one set of members.
 */
#include "dialogs/wx/CElementOptionDialogs.h"

CElementActivationDlg::CElementActivationDlg(wxWindow* parent)
    : kyElementActivationForm(), CkvsFormDialog(parent, static_cast<kyElementActivationForm&>(*this))
{
}

CElementSelfWeightDlg::CElementSelfWeightDlg(wxWindow* parent)
    : kyElementSelfWeightForm(), CkvsFormDialog(parent, static_cast<kyElementSelfWeightForm&>(*this))
{
}

CLocalAngleDlg::CLocalAngleDlg(wxWindow* parent)
    : kyLocalAngleForm(), CkvsFormDialog(parent, static_cast<kyLocalAngleForm&>(*this))
{
}

// The false flag is all that separates this dialog from the Z one, which passes true to the same
// form.
CMatchLocalXAxesForShells::CMatchLocalXAxesForShells(wxWindow* parent)
    : kyMatchShellAxesForm(false), CkvsFormDialog(parent, static_cast<kyMatchShellAxesForm&>(*this))
{
}

CMatchLocalZAxesForShells::CMatchLocalZAxesForShells(wxWindow* parent)
    : kyMatchShellAxesForm(true), CkvsFormDialog(parent, static_cast<kyMatchShellAxesForm&>(*this))
{
}

CTensionCompressionOnlyDlg::CTensionCompressionOnlyDlg(wxWindow* parent)
    : kyTensionCompressionOnlyForm(), CkvsFormDialog(parent, static_cast<kyTensionCompressionOnlyForm&>(*this))
{
}
