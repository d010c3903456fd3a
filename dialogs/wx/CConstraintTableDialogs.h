// The multi-DOF constraint, diaphragm and drift-node tables as dialogs. The caller sets the binding's
// members and calls DoModal(); on kyIDOK the document's vectors (or the nodes' drift flags) are rebuilt.
#pragma once

#include "dialogs/core/tables/kyConstraintTables.h"
#include "dialogs/wx/CkvsGridDialog.h"

class CMultiDofConstraintDataDlg : public CkvsGridDialog, public kyMultiDofConstraintTable {
public:
    explicit CMultiDofConstraintDataDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};

class CDiaphragmDataDlg : public CkvsGridDialog, public kyDiaphragmTable {
public:
    explicit CDiaphragmDataDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};

class CDriftNodeDataDlg : public CkvsGridDialog, public kyDriftNodeTable {
public:
    explicit CDriftNodeDataDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};
