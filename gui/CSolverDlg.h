// The solver window: the engine's messages with their status, the message line and the status line of a
// run, and the hint that Escape aborts. Modeless; it shows what a kySolverWindowModel holds and repaints at
// once, since the run keeps the UI thread busy. Close and Escape outside a run hide it until the next run.
#pragma once

#include <wx/dialog.h>

#include "app/analysis/kySolverWindowModel.h"

class wxListCtrl;
class wxStaticText;

class CSolverDlg : public wxDialog {
public:
    explicit CSolverDlg(wxWindow* parent = nullptr);

    // The rows, lines and revision it has shown come from the model; only what changed is redrawn.
    void ShowModel(const kySolverWindowModel& model);
    // While a run lasts Escape asks for an abort instead of hiding the window.
    void SetRunning(bool running) { m_bRunning = running; }
    // True once after Escape was pressed in a run.
    bool TakeEscape();

    wxListCtrl* List() { return m_pList; }
    const wxStaticText* MessageLine() const { return m_pMessage; }
    const wxStaticText* StatusLine() const { return m_pStatus; }

private:
    void OnCharHook(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);

    wxListCtrl* m_pList = nullptr;
    wxStaticText* m_pMessage = nullptr;
    wxStaticText* m_pStatus = nullptr;
    unsigned m_nShown = ~0u;
    bool m_bRunning = false;
    bool m_bEscape = false;
};
