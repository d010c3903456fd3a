#include "CkvsResizableDlgBar.h"

#include <wx/sizer.h>

CkvsCommandEdit::CkvsCommandEdit(wxWindow* parent)
    : wxTextCtrl(parent, CkvsResizableDlgBar::kEditId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_PROCESS_ENTER)
{
}

CkvsResizableDlgBar::CkvsResizableDlgBar(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    m_pHistory = new wxListBox(this, kHistoryListId);
    m_pPrompt = new wxStaticText(this, wxID_ANY, "Command: ");
    m_pEdit = new CkvsCommandEdit(this);

    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(m_pPrompt, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    line->Add(m_pEdit, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pHistory, 1, wxEXPAND);
    sizer->Add(line, 0, wxEXPAND | wxTOP, 2);
    SetSizer(sizer);
}

void CkvsResizableDlgBar::SetPrompt(const std::string& prompt)
{
    m_pPrompt->SetLabel(wxString::FromUTF8(prompt));
    Layout();
}

std::string CkvsResizableDlgBar::GetPrompt() const
{
    return m_pPrompt->GetLabel().utf8_string();
}

void CkvsResizableDlgBar::AddHistoryLine(const std::string& line)
{
    m_pHistory->Append(wxString::FromUTF8(line));
    m_pHistory->EnsureVisible(m_pHistory->GetCount() - 1);
}

void CkvsResizableDlgBar::ClearHistory()
{
    m_pHistory->Clear();
}
