#include "gui/CSolverDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CSolverDlg::CSolverDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Solver", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pList =
        new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(560, 300)), wxLC_REPORT | wxLC_SINGLE_SEL);
    m_pList->AppendColumn("Message", wxLIST_FORMAT_LEFT);
    m_pList->AppendColumn("Status", wxLIST_FORMAT_LEFT);
    top->Add(m_pList, 1, wxEXPAND | wxALL, FromDIP(8));

    m_pMessage = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                  wxALIGN_LEFT | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_pStatus = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                 wxALIGN_RIGHT | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_START);
    auto* lines = new wxBoxSizer(wxHORIZONTAL);
    lines->Add(m_pMessage, 3, wxALIGN_CENTER_VERTICAL);
    lines->Add(m_pStatus, 2, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(8));
    top->Add(lines, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxStaticText(this, wxID_ANY, "Press Esc Key to abort"), 1, wxALIGN_CENTER_VERTICAL);
    auto* close = new wxButton(this, wxID_OK, "Close");
    close->SetDefault();
    bottom->Add(close, 0);
    top->Add(bottom, 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(top);

    Bind(wxEVT_CHAR_HOOK, &CSolverDlg::OnCharHook, this);
    m_pList->Bind(wxEVT_SIZE, &CSolverDlg::OnSize, this);
    // Close only hides: the next run shows the window again.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, wxID_OK);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (e.CanVeto()) {
            e.Veto();
            Hide();
        } else {
            Destroy();
        }
    });
}

void CSolverDlg::ShowModel(const kySolverWindowModel& model)
{
    if (model.Revision() == m_nShown)
        return;
    m_nShown = model.Revision();
    const auto& rows = model.Rows();
    const long have = static_cast<long>(m_pList->GetItemCount());
    const long want = static_cast<long>(rows.size());
    // Rows only grow within a run, and the last one may be rewritten: refill from the last shown row.
    if (want < have)
        m_pList->DeleteAllItems();
    const long from = std::max(0L, std::min(static_cast<long>(m_pList->GetItemCount()), want) - 1);
    for (long i = from; i < want; ++i) {
        const auto& row = rows[static_cast<std::size_t>(i)];
        if (i >= m_pList->GetItemCount())
            m_pList->InsertItem(i, wxString::FromUTF8(row.message));
        else
            m_pList->SetItem(i, 0, wxString::FromUTF8(row.message));
        m_pList->SetItem(i, 1, wxString::FromUTF8(row.status));
    }
    if (want > 0) {
        m_pList->SetItemState(want - 1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        m_pList->EnsureVisible(want - 1);
    }
    m_pMessage->SetLabel(wxString::FromUTF8(model.MessageLine()));
    m_pStatus->SetLabel(wxString::FromUTF8(model.StatusLine()));
    if (IsShown()) {
        Raise();
        // The list lays its rows out when idle, which a run never is: now.
        m_pList->Update();
        Update();
    }
}

bool CSolverDlg::TakeEscape()
{
    const bool pressed = m_bEscape;
    m_bEscape = false;
    return pressed;
}

void CSolverDlg::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    if (m_bRunning)
        m_bEscape = true;
    else
        Hide();
}

void CSolverDlg::OnSize(wxSizeEvent& event)
{
    // Three quarters of the width for the message, the rest for its status.
    const int width = m_pList->GetClientSize().GetWidth();
    m_pList->SetColumnWidth(0, width * 3 / 4);
    m_pList->SetColumnWidth(1, width - width * 3 / 4);
    event.Skip();
}
