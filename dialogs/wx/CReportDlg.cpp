/*
 * Lets the user choose what a report holds and writes that choice back to the caller's record.
 * Build opens m_Choice from m_Report and the load vectors, then creates the controls from it;
 * PressOK reads the controls back into m_Choice and stores it. The caller's members must therefore
 * be set before the first Build, which runs only once. The batch path skips window and controls
 * and works on m_Report directly.
 */
#include "dialogs/wx/CReportDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

enum {
    kIdSelectAll = 3006,
    kIdClearAll = 3011,
    kIdSelectedOnly = 3405,
    kIdWidth = 3414,
    kIdPlain = 3423,
    kIdHtml = 3424
};

// List and heading ids, in the choice's list order.
constexpr int kListIds[kyReportChoice::kListCount] = {3399, 3400, 3402, 3403, 3404, 3406};
// Both tables are indexed by list number, so a new list needs an entry at the same position in
// each; a missing one would silently become id 0.
constexpr int kHeadingIds[kyReportChoice::kListCount] = {1186, 1187, 1188, 1189, 1190, 1191};

} // namespace

CReportDlg::CReportDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Report", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Port(this)
{
}

void CReportDlg::Build()
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    // Empty vectors take the place of a null member, so Open gets something to refer to in either
    // case.
    static std::vector<kyLoadCase> noCases;
    static std::vector<kyLoadComb> noCombs;
    m_Choice.Open(m_Report, m_pLoadCases ? *m_pLoadCases : noCases, m_pLoadCombs ? *m_pLoadCombs : noCombs);

    const int gap = FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxFlexGridSizer(3, gap, gap);
    // Three columns put lists 0 to 2 in the first row and 3 to 5 in the second, the two rows made
    // growable below.
    for (int l = 0; l < kyReportChoice::kListCount; ++l) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(this, kHeadingIds[l], kReportListHeadings[l]), 0, wxBOTTOM, gap / 2);
        auto* list = new wxCheckListBox(this, kListIds[l], wxDefaultPosition, FromDIP(wxSize(280, 190)));
        for (std::size_t i = 0; i < m_Choice.labels[l].size(); ++i) {
            list->Append(wxString::FromUTF8(m_Choice.labels[l][i]));
            // Labels and ticks share one index, so ticked[l] must be at least as long as
            // labels[l].
            list->Check(static_cast<unsigned>(i), m_Choice.ticked[l][i]);
        }
        column->Add(list, 1, wxEXPAND);
        lists->Add(column, 1, wxEXPAND);
        m_pLists[l] = list;
    }
    for (int c = 0; c < 3; ++c)
        lists->AddGrowableCol(c, 1);
    lists->AddGrowableRow(0, 1);
    lists->AddGrowableRow(1, 1);
    top->Add(lists, 1, wxEXPAND | wxALL, gap);

    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(new wxButton(this, kIdSelectAll, "Select All"), 0, wxRIGHT, gap);
    all->Add(new wxButton(this, kIdClearAll, "Clear All"), 0);
    top->Add(all, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    m_pSelectedOnly = new wxCheckBox(this, kIdSelectedOnly, "Selected nodes or elements only");
    m_pSelectedOnly->SetValue(m_Choice.selectedOnly != 0);
    top->Add(m_pSelectedOnly, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* options = new wxBoxSizer(wxHORIZONTAL);
    options->Add(new wxStaticText(this, 1193, "Table width (pixels):"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    m_pWidth = new wxTextCtrl(this, kIdWidth, wxString::Format("%u", m_Choice.tableWidth));
    options->Add(m_pWidth, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3 * gap);
    // wxRB_GROUP starts the group and the HTML button created next joins it, so the order of these
    // two lines makes them exclude each other.
    m_pPlain = new wxRadioButton(this, kIdPlain, "Plain text", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pHtml = new wxRadioButton(this, kIdHtml, "HTML text");
    (m_Choice.textFormat == 0 ? m_pPlain : m_pHtml)->SetValue(true);
    options->Add(m_pPlain, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    options->Add(m_pHtml, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(options, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(top);

    // The handler does not skip the event, so wxDialog's own OK handling stays out and PressOK can
    // keep the dialog open. Cancel is left to wxDialog.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(true); }, kIdSelectAll);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(false); }, kIdClearAll);
    CentreOnParent();
}

int CReportDlg::DoModal()
{
    Build();
    return EndCodeOf(ShowModal());
}

// Needs Build first, as the list pointers are null until then.
void CReportDlg::SelectAll(bool tick)
{
    m_Choice.SelectAll(tick);
    for (wxCheckListBox* list : m_pLists)
        for (unsigned i = 0; i < list->GetCount(); ++i)
            list->Check(i, tick);
}

// The width is checked before anything is stored: if ReadWidth refuses it, the message appears,
// the field is selected for retyping and m_Report stays as it was.
void CReportDlg::PressOK()
{
    std::string message;
    if (!m_Choice.ReadWidth(m_pWidth->GetValue().utf8_string(), message)) {
        m_Port.Message(message, kyMB_OK, kyMB_ICONWARNING);
        m_pWidth->SetFocus();
        m_pWidth->SelectAll();
        return;
    }
    for (int l = 0; l < kyReportChoice::kListCount; ++l)
        for (unsigned i = 0; i < m_pLists[l]->GetCount() && i < m_Choice.ticked[l].size(); ++i)
            m_Choice.ticked[l][i] = m_pLists[l]->IsChecked(i);
    m_Choice.selectedOnly = m_pSelectedOnly->GetValue() ? 1 : 0;
    // The format comes back as 0 for plain or 1 for HTML; Build shows every value other than 0 as
    // HTML.
    m_Choice.textFormat = m_pPlain->GetValue() ? 0 : 1;
    static std::vector<kyLoadCase> noCases;
    static std::vector<kyLoadComb> noCombs;
    m_Choice.Store(m_Report, m_pLoadCases ? *m_pLoadCases : noCases, m_pLoadCombs ? *m_pLoadCombs : noCombs);
    EndModal(wxID_OK);
}

// Needs no window. Before Build the width is 700; afterwards it is the one m_Choice holds, and
// ticks in an open dialog do not change.
void CReportDlg::SelectAllForBatchProcess()
{
    static std::vector<kyLoadCase> noCases;
    static std::vector<kyLoadComb> noCombs;
    // The dialog's own width, which no opening has read from the record.
    const unsigned width = m_bBuilt ? m_Choice.tableWidth : 700u;
    kyReportChoice::SelectAllForBatchProcess(m_Report, m_pLoadCases ? *m_pLoadCases : noCases,
                                             m_pLoadCombs ? *m_pLoadCombs : noCombs, width);
}
