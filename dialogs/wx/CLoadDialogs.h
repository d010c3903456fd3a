// The load case table, the load combination list with the editor of one combination, and the standard
// code combination picker. The combination list edits the caller's vector in place and puts it back as it
// was unless it ends with OK.
#pragma once

#include <functional>
#include <string>

#include <wx/dialog.h>

#include "dialogs/core/loads/kyLoadCaseTable.h"
#include "dialogs/core/loads/kyLoadCombos.h"
#include "dialogs/core/loads/kyStdLoadCombos.h"
#include "dialogs/wx/CkvsGridDialog.h"
#include "dialogs/wx/kyWxDialogPort.h"

class CkvsGridTable;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxGrid;
class wxListCtrl;
class wxTextCtrl;

class CLoadCaseDlg : public CkvsGridDialog, public kyLoadCaseTable {
public:
    explicit CLoadCaseDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};

enum kyLoadComboControl : int {
    kyIDC_COMB_LABEL = 8048,
    kyIDC_COMB_PDELTA = 8043,
    kyIDC_COMB_CONCRETE = 8033,
    kyIDC_COMB_SUSTAINED = 8095,
    kyIDC_COMB_SPECTRUM = 8096,
    kyIDC_COMB_STEEL = 8034,
    kyIDC_COMB_TOTAL_DEFL = 8035,
    kyIDC_COMB_LIVE_DEFL = 8036,
    kyIDC_COMB_LIST = 3327,
    kyIDC_COMB_ADD = 8001,
    kyIDC_COMB_MODIFY = 8002,
    kyIDC_COMB_DELETE = 8003,
    kyIDC_COMB_UNIT_CASES = 8005,
    kyIDC_COMB_COPY = 8006,
    kyIDC_COMB_GENERATE = 8007,
    kyIDC_STD_CODE = 3213,
    kyIDC_STD_LIST = 3205,
    kyIDC_STD_PDELTA = 1294,
    kyIDC_STD_SELECT_ALL = 3006,
    kyIDC_STD_CLEAR_ALL = 3011,
};

// One combination: label, flags, factors and the grid of load factors by case.
class CLoadComboItemDlg : public wxDialog, public kyLoadComboEditor {
public:
    explicit CLoadComboItemDlg(wxWindow* parent = nullptr);
    ~CLoadComboItemDlg() override;

    kyColor m_crAltRowColor = 0xFFFFFF;

    int DoModal();
    void Build();
    bool PressOK();
    wxGrid* Grid() { return m_pGrid; }
    kyWxDialogPort& Port() { return m_Port; }

private:
    wxWindow* Add(wxSizer* sizer, int id, wxWindow* control);
    kyWxDialogPort m_Port;
    wxGrid* m_pGrid = nullptr;
    CkvsGridTable* m_pTable = nullptr; // owned by the grid
    std::string m_strOpenedLabel;
    bool m_bBuilt = false;
};

class CStdLoadCombinationDlg : public wxDialog, public kyStdComboPicker {
public:
    explicit CStdLoadCombinationDlg(wxWindow* parent = nullptr);

    int DoModal();
    void Build();
    wxCheckListBox* List() { return m_pList; }
    wxChoice* Code() { return m_pCode; }
    // The code list's choice: its table's rows, none ticked.
    void OnSelchangeComboCode(int code);
    bool PressOK();

private:
    void Fill();
    wxCheckListBox* m_pList = nullptr;
    wxChoice* m_pCode = nullptr;
    wxCheckBox* m_pPDelta = nullptr;
    bool m_bBuilt = false;
};

class CLoadComboDlg : public wxDialog, public kyLoadComboList {
public:
    explicit CLoadComboDlg(wxWindow* parent = nullptr);

    kyColor m_crAltRowColor = 0xFFFFFF;
    // The sub-dialogs; tests may replace them.
    std::function<int(kyLoadComboEditor&)> m_RunEditor;
    std::function<int(kyStdComboPicker&)> m_RunPicker;

    int DoModal();
    void Build();
    wxListCtrl* List() { return m_pList; }
    kyWxDialogPort& Port() { return m_Port; }

    void OnAdd();
    void OnModify();
    void OnCopy();
    void OnDelete();
    void OnUnitCases();
    void OnGenerateStandard();

private:
    void Refresh(int select);
    int Focused() const;
    wxListCtrl* m_pList = nullptr;
    kyWxDialogPort m_Port;
    bool m_bBuilt = false;
};
