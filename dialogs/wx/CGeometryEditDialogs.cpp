/*
 * Shows the lines of kyDeleteListModel as a check list and turns the ticks into its m_bDelete
 * flags. Build() ticks the boxes from those flags, LineChosen() passes the current ticks through
 * the model's rule whenever a line is chosen, and PressOK() writes them back. Build() must come
 * first, as the other methods use the list it creates.
 */
#include "dialogs/wx/CGeometryEditDialogs.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/wx/kyWxDialogPort.h"

namespace {

enum { kIdList = 3101, kIdSelectAll = 3102, kIdClearAll = 3103 };

} // namespace

CDeleteDlg::CDeleteDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(Caption()), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
}

void CDeleteDlg::Build()
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    const int gap = FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(Prompt())), 0, wxLEFT | wxRIGHT | wxTOP, gap);
    m_pList = new wxCheckListBox(this, kIdList, wxDefaultPosition, FromDIP(wxSize(320, 360)));
    for (const std::string& line : Lines())
        m_pList->Append(wxString::FromUTF8(line));
    // Row i, line i of Lines() and m_bDelete[i] belong together, so the lines must keep the order
    // of the flags.
    for (unsigned i = 0; i < m_pList->GetCount(); ++i)
        m_pList->Check(i, m_bDelete[i] != 0);
    top->Add(m_pList, 1, wxEXPAND | wxALL, gap);
    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(new wxButton(this, kIdSelectAll, "Select All"), 0, wxRIGHT, gap);
    all->Add(new wxButton(this, kIdClearAll, "Clear All"), 0);
    top->Add(all, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(top);
    // Making a line current and clicking its box send different events, and the model's rule has
    // to follow both.
    m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { LineChosen(e.GetSelection()); });
    m_pList->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& e) { LineChosen(e.GetSelection()); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(true); }, kIdSelectAll);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(false); }, kIdClearAll);
    CentreOnParent();
}

int CDeleteDlg::DoModal()
{
    Build();
    return EndCodeOf(ShowModal());
}

void CDeleteDlg::LineChosen(int line)
{
    std::array<int, 21> checks{};
    for (unsigned i = 0; i < m_pList->GetCount() && i < checks.size(); ++i)
        checks[i] = m_pList->IsChecked(i) ? 1 : 0;
    // The model works on a copy of the ticks, which is then shown again. The qualifier is needed
    // because this class's own LineChosen() hides the base's version with two arguments.
    kyDeleteListModel::LineChosen(checks, line);
    for (unsigned i = 0; i < m_pList->GetCount() && i < checks.size(); ++i)
        m_pList->Check(i, checks[i] != 0);
}

void CDeleteDlg::SelectAll(bool tick)
{
    // Check() called from code sends no event, so LineChosen() does not run and the model's rule
    // is not applied to these ticks.
    for (unsigned i = 0; i < m_pList->GetCount(); ++i)
        m_pList->Check(i, tick);
}

void CDeleteDlg::PressOK()
{
    // This is the only place where the window writes m_bDelete, so ticks made before a Cancel do
    // not reach it.
    for (unsigned i = 0; i < m_pList->GetCount() && i < m_bDelete.size(); ++i)
        m_bDelete[i] = m_pList->IsChecked(i) ? 1 : 0;
    EndModal(wxID_OK);
}
