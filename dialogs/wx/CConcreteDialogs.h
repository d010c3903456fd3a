// The concrete design dialogs over their tables and forms: the caller sets the members, calls DoModal() and
// reads them back on kyIDOK; the tables rewrite the model's vectors themselves.
#pragma once

#include "dialogs/core/forms/kyConcreteForms.h"
#include "dialogs/core/tables/kyConcreteCriteriaTables.h"
#include "dialogs/core/tables/kyConcreteInputTables.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "dialogs/wx/CkvsGridDialog.h"

// The generated dialog is its own binding: it inherits the table and hands itself out through
// Binding(), so the grid works on the same members the caller has set. The dialog base is
// constructed before the table, so its constructor must not rely on the binding. The macro ends
// without a semicolon; each use supplies it.
#define KY_RC_TABLE_DIALOG(Name, Table)                                                                                \
    class Name : public CkvsGridDialog, public Table {                                                                 \
    public:                                                                                                            \
        explicit Name(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}                                          \
                                                                                                                       \
    protected:                                                                                                         \
        kyTableBinding& Binding() override { return *this; }                                                           \
    }

// This use, for example, yields a class derived from CkvsGridDialog and kyBeamRcCriteriaTable
// whose Binding() returns its kyBeamRcCriteriaTable part.
KY_RC_TABLE_DIALOG(CBeamDesignCriteriaDlg, kyBeamRcCriteriaTable);
KY_RC_TABLE_DIALOG(CColumnDesignCriteriaDlg, kyColumnRcCriteriaTable);
KY_RC_TABLE_DIALOG(CPlateDesignCriteriaDlg, kyPlateRcCriteriaTable);
// The input tables take the same macro as the criteria tables, so what sets these dialogs apart
// lies in the table class alone.
KY_RC_TABLE_DIALOG(CRcBeamColumnDataDlg, kyRcMemberInputTable);
KY_RC_TABLE_DIALOG(CRcPlateDataDlg, kyRcPlateInputTable);
#undef KY_RC_TABLE_DIALOG

// The form is a base constructed before the dialog, which keeps only a reference until Build().
#define KY_RC_FORM_DIALOG(Name, Form)                                                                                  \
    class Name : public Form, public CkvsFormDialog {                                                                  \
    public:                                                                                                            \
        explicit Name(wxWindow* parent = nullptr) : Form(), CkvsFormDialog(parent, static_cast<Form&>(*this)) {}       \
    }

// The cast hands the dialog the form part of the same object, so members set before DoModal() are
// the ones it works with, and no copy has to be kept in step. A form used here needs a default
// constructor.
KY_RC_FORM_DIALOG(CAssignConcreteBeamDesignPropertiesDlg, kyAssignConcreteBeamForm);
KY_RC_FORM_DIALOG(CAssignConcreteColumnDesignPropertiesDlg, kyAssignConcreteColumnForm);
KY_RC_FORM_DIALOG(CAssignConcretePlateDesignPropertiesDlg, kyAssignConcretePlateForm);
KY_RC_FORM_DIALOG(CElementCrackingFactorDlg, kyElementCrackingFactorForm);
KY_RC_FORM_DIALOG(CElementExcludeDlg, kyElementExcludeForm);
KY_RC_FORM_DIALOG(CConcreteDesignOptionsDlg, kyConcreteDesignOptionsForm);
KY_RC_FORM_DIALOG(CBeamEnvelopDiagramDlg, kyBeamEnvelopDiagramForm);
KY_RC_FORM_DIALOG(CContourEnvelopDlg, kyContourEnvelopForm);
KY_RC_FORM_DIALOG(CRcReportDlg, kyRcReportForm);
#undef KY_RC_FORM_DIALOG
