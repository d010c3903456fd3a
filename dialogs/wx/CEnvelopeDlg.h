// The envelope definition dialogs: CEnvelopeDlg picks the load combinations of an envelope, CEnvelopeReportDlg
// also its name, the selected-only flag and the two charted components. The caller sets m_EnvelopeReport and
// m_pLoadCombs, calls DoModal() and stores m_EnvelopeReport only on kyIDOK.
#pragma once

#include <vector>

#include <wx/dialog.h>

#include "dialogs/core/results/kyEnvelopeChoice.h"
#include "dialogs/wx/kyWxDialogPort.h"

class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxTextCtrl;

class CEnvelopeDlg : public wxDialog {
public:
    explicit CEnvelopeDlg(wxWindow* parent = nullptr, bool report = false);

    kyEnvelopeReport m_EnvelopeReport;
    const std::vector<kyLoadComb>* m_pLoadCombs = nullptr;

    int DoModal();
    void Build();
    wxCheckListBox* List() { return m_pList; }
    // What the buttons do, for the keyboard and for tests.
    void PressOK();
    void SelectAll(bool tick);

protected:
    bool m_bReport;
    kyWxDialogPort m_Port;
    kyEnvelopeChoice m_Choice;
    wxCheckListBox* m_pList = nullptr;
    wxTextCtrl* m_pName = nullptr;
    wxCheckBox* m_pSelectedOnly = nullptr;
    wxChoice* m_pChartOne = nullptr;
    wxChoice* m_pChartTwo = nullptr;
    bool m_bBuilt = false;
};

class CEnvelopeReportDlg : public CEnvelopeDlg {
public:
    explicit CEnvelopeReportDlg(wxWindow* parent = nullptr) : CEnvelopeDlg(parent, true) {}
    wxTextCtrl* Name() { return m_pName; }
    wxChoice* ChartOne() { return m_pChartOne; }
    wxChoice* ChartTwo() { return m_pChartTwo; }
};
