/*
 * Shows the progress of a factorisation in a captioned dialog that is made once, shown at the
 * first percentage and hidden again by Reset for the next run.
 */
#include "gui/CProgressDlg.h"

#include <wx/gauge.h>
#include <wx/sizer.h>

#include "tools/kvsProgressFilter.h"

CProgressDlg::CProgressDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Sparse Matrix Factorization...", wxDefaultPosition, wxDefaultSize, wxCAPTION)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pGauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, FromDIP(wxSize(360, 22)));
    top->Add(m_pGauge, 0, wxEXPAND | wxALL, FromDIP(12));
    SetSizerAndFit(top);
    // No key of this window ends it: the run does.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
        // Escape is swallowed by not skipping it, otherwise wxDialog would take it as a request to
        // close.
        if (e.GetKeyCode() != WXK_ESCAPE)
            e.Skip();
    });
}

void CProgressDlg::ShowPercent(int percent)
{
    m_pGauge->SetValue(percent);
    SetTitle(wxString::FromUTF8(FactorizationCaption(percent)));
    if (!IsShown())
        Show();
    Raise();
    Update();
}

void CProgressDlg::Reset()
{
    Hide();
    m_pGauge->SetValue(0);
}
