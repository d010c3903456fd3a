// The report contents dialog. The caller sets m_Report, m_pLoadCases and m_pLoadCombs and calls DoModal();
// on kyIDOK m_Report holds the choice and the model's case and combination flags are set, on Cancel nothing
// changed. SelectAllForBatchProcess makes the batch report's choice without showing anything.
#pragma once

#include <vector>

#include <wx/dialog.h>

#include "dialogs/core/results/kyReportChoice.h"
#include "dialogs/wx/kyWxDialogPort.h"

class wxCheckBox;
class wxCheckListBox;
class wxRadioButton;
class wxTextCtrl;

class CReportDlg : public wxDialog {
public:
    explicit CReportDlg(wxWindow* parent = nullptr);

    kyReport m_Report;
    std::vector<kyLoadCase>* m_pLoadCases = nullptr;
    std::vector<kyLoadComb>* m_pLoadCombs = nullptr;

    int DoModal();
    void Build();
    void SelectAllForBatchProcess();

    wxCheckListBox* List(kyReportChoice::List which) { return m_pLists[which]; }
    wxCheckBox* SelectedOnly() { return m_pSelectedOnly; }
    wxTextCtrl* TableWidth() { return m_pWidth; }
    wxRadioButton* PlainText() { return m_pPlain; }
    wxRadioButton* HtmlText() { return m_pHtml; }
    // What the buttons do, for the keyboard and for tests.
    void PressOK();
    void SelectAll(bool tick);

private:
    kyWxDialogPort m_Port;
    kyReportChoice m_Choice;
    wxCheckListBox* m_pLists[kyReportChoice::kListCount] = {};
    wxCheckBox* m_pSelectedOnly = nullptr;
    wxTextCtrl* m_pWidth = nullptr;
    wxRadioButton* m_pPlain = nullptr;
    wxRadioButton* m_pHtml = nullptr;
    bool m_bBuilt = false;
};
