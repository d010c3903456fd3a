// The node, member, shell and brick tables as dialogs. The caller sets the members of the binding
// (pointers to the document's vectors, the unit, the flags) and calls DoModal(); on kyIDOK the vector holds
// the rebuilt records.
#pragma once

#include "dialogs/core/tables/kyElementTables.h"
#include "dialogs/core/tables/kyNodeTable.h"
#include "dialogs/wx/CkvsGridDialog.h"

class CNodeDataDlg : public CkvsGridDialog, public kyNodeTable {
public:
    explicit CNodeDataDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};

class CBeamDataDlg : public CkvsGridDialog, public kyMemberTable {
public:
    explicit CBeamDataDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};

class CShell4DataDlg : public CkvsGridDialog, public kyShellTable {
public:
    explicit CShell4DataDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};

class CBrickDataDlg : public CkvsGridDialog, public kyBrickTable {
public:
    explicit CBrickDataDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};
