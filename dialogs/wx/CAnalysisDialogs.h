// The analysis dialogs: Analysis Options, Frequency Analysis, Response Spectrum Analysis, the design
// spectrum generator, the spectrum data table and the spectrum library. The caller fills the members, calls
// DoModal() and reads them back on kyIDOK or 4 (a run button).
#pragma once

#include "dialogs/core/forms/kyAnalysisForms.h"
#include "dialogs/core/tables/kySpectrumDataTable.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "dialogs/wx/CkvsGridDialog.h"

class wxListCtrl;
class wxTextCtrl;

class CRunOptionDlg : public kyRunOptionForm, public CkvsFormDialog {
public:
    explicit CRunOptionDlg(wxWindow* parent = nullptr);
};

class CDynamicDlg : public kyDynamicForm, public CkvsFormDialog {
public:
    explicit CDynamicDlg(wxWindow* parent = nullptr);
};

class CResponseSpectrumAnalysisDlg : public kyResponseSpectrumAnalysisForm, public CkvsFormDialog {
public:
    explicit CResponseSpectrumAnalysisDlg(wxWindow* parent = nullptr)
        : kyResponseSpectrumAnalysisForm(), CkvsFormDialog(parent, static_cast<kyResponseSpectrumAnalysisForm&>(*this))
    {
    }
};

// The value labels follow the code; ASCE's TL row shows only for ASCE.
class CGenerateResponseSpectrumDlg : public kyGenerateSpectrumForm, public CkvsFormDialog {
public:
    explicit CGenerateResponseSpectrumDlg(wxWindow* parent = nullptr);
    int DoModal();
    // The labels and rows of a code (the list's selection change).
    void OnSelchangeComboSpectrumCode(int code);
};

// The spectrum data table with its name field above the grid.
class CResponseSpectrumDataDlg : public CkvsGridDialog, public kySpectrumDataTable {
public:
    explicit CResponseSpectrumDataDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}
    int DoModal();
    void Build();
    wxTextCtrl* NameEdit() { return m_pName; }

protected:
    kyTableBinding& Binding() override { return *this; }

private:
    wxTextCtrl* m_pName = nullptr;
};

class CResponseSpectraDlg : public wxDialog, public kyResponseSpectraLibrary {
public:
    explicit CResponseSpectraDlg(wxWindow* parent = nullptr);

    const kyUnit* m_pUnit = nullptr;
    kyColor m_crAltRowColor = 0xFFFFFF;

    int DoModal();
    void Build();
    wxListCtrl* List() { return m_pList; }
    kyWxDialogPort& Port() { return m_Port; }

    // What the buttons do. The sub-dialogs come from these hooks, which tests may replace.
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnBnClickedGenerateSpectrum();
    std::function<int(kySpectrumDataTable&)> m_RunTable;
    std::function<int(kyGenerateSpectrumForm&)> m_RunGenerator;

private:
    void Refresh(int select);
    std::vector<int> Selected() const;

    wxListCtrl* m_pList = nullptr;
    kyWxDialogPort m_Port;
    bool m_bBuilt = false;
};
