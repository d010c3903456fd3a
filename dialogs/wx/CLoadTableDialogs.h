// The load, thermal, mass and comment tables as dialogs. The load tables show their case selector above the
// grid. The caller sets the binding's members (the document's vectors, the unit, the flags, the current
// case) and calls DoModal(); on kyIDOK the vectors hold the rebuilt records and m_nLoadCase the case shown.
#pragma once

#include "dialogs/core/tables/kyCommentTable.h"
#include "dialogs/core/tables/kyLoadTables.h"
#include "dialogs/core/tables/kyMassTables.h"
#include "dialogs/wx/CkvsGridDialog.h"

#define KY_LOAD_TABLE_DIALOG(Name, Base)                                                                               \
    class Name : public CkvsGridDialog, public Base {                                                                  \
    public:                                                                                                            \
        explicit Name(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}                                          \
                                                                                                                       \
    protected:                                                                                                         \
        kyTableBinding& Binding() override { return *this; }                                                           \
    }

KY_LOAD_TABLE_DIALOG(CNodalLoadDataDlg, kyNodalLoadTable);
KY_LOAD_TABLE_DIALOG(CPointLoadDataDlg, kyPointLoadTable);
KY_LOAD_TABLE_DIALOG(CLineLoadDataDlg, kyLineLoadTable);
KY_LOAD_TABLE_DIALOG(CAreaLoadDataDlg, kyAreaLoadTable);
KY_LOAD_TABLE_DIALOG(CShellLoadDataDlg, kyShellLoadTable);
KY_LOAD_TABLE_DIALOG(CMemberThermalLoadDataDlg, kyMemberThermalLoadTable);
KY_LOAD_TABLE_DIALOG(CShell4ThermalLoadDataDlg, kyShell4ThermalLoadTable);
KY_LOAD_TABLE_DIALOG(CBrickThermalLoadDataDlg, kyBrickThermalLoadTable);
KY_LOAD_TABLE_DIALOG(CNodalMassDataDlg, kyNodalMassTable);
// Its OK button reads "Convert to Additional Masses"; Close leaves everything.
KY_LOAD_TABLE_DIALOG(CCombMassDataDlg, kyCombMassTable);
KY_LOAD_TABLE_DIALOG(CCommentDataDlg, kyCommentTable);
#undef KY_LOAD_TABLE_DIALOG
