// The pattern and moving load generators as table dialogs: the case, the ratio or step and the chain of members
// above and in the grid. The caller sets the binding's members and calls DoModal(); on kyIDOK the new cases,
// loads and combinations are in the vectors.
#pragma once

#include "dialogs/core/loads/kyMovingLoadTable.h"
#include "dialogs/core/loads/kyPatternLoadTable.h"
#include "dialogs/wx/CkvsGridDialog.h"

class CPatternLoadDataDlg : public CkvsGridDialog, public kyPatternLoadTable {
public:
    explicit CPatternLoadDataDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};

class CMovingLoadDlg : public CkvsGridDialog, public kyMovingLoadTable {
public:
    explicit CMovingLoadDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};
