// The progress window of the sparse factorisation: one bar from 0 to 100 and the percentage in the caption.
// It belongs to the UI thread; reports from the factorising thread reach it as queued calls.
#pragma once

#include <wx/dialog.h>

class wxGauge;

class CProgressDlg : public wxDialog {
public:
    explicit CProgressDlg(wxWindow* parent = nullptr);

    // A percentage that the progress filter let through: bar and caption, on top, repainted now.
    void ShowPercent(int percent);
    // Hidden with the bar back at 0.
    void Reset();

    wxGauge* Gauge() { return m_pGauge; }

private:
    wxGauge* m_pGauge = nullptr;
};
