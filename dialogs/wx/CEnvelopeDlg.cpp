/*
 * Runs one window in two shapes, chosen by the report flag given to the constructor: the plain one
 * ticks load combinations, the report one also asks for a name, a flag and two charts. Build()
 * opens m_Choice from m_EnvelopeReport and the combinations, then fills the controls. PressOK()
 * carries the control values into m_Choice, which accepts or refuses them, and only an accepted
 * selection is assigned to m_EnvelopeReport. Build() must run before SelectAll() or PressOK(),
 * since both use the list it creates.
 */
#include "dialogs/wx/CEnvelopeDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

enum {
    kIdList = 3205,
    kIdSelectAll = 3006,
    kIdClearAll = 3011,
    kIdName = 3469,
    kIdSelectedOnly = 3405,
    kIdChartOne = 3467,
    kIdChartTwo = 3214
};

} // namespace

CEnvelopeDlg::CEnvelopeDlg(wxWindow* parent, bool report)
    : wxDialog(parent, wxID_ANY, report ? "Envelope Report" : "Envelope", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_bReport(report), m_Port(this)
{
}

void CEnvelopeDlg::Build()
{
    // DoModal() also calls Build(), so without this flag a caller that had already built the
    // window would get every control twice.
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    // A null m_pLoadCombs is treated as an empty list. The vector is static, so a reference to it
    // stays valid after Build() returns.
    static const std::vector<kyLoadComb> none;
    m_Choice.Open(m_EnvelopeReport, m_pLoadCombs ? *m_pLoadCombs : none);

    auto* top = new wxBoxSizer(wxVERTICAL);
    const int gap = FromDIP(6);
    if (m_bReport) {
        auto* name = new wxBoxSizer(wxHORIZONTAL);
        name->Add(new wxStaticText(this, 1091, "Envelope name:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
        m_pName = new wxTextCtrl(this, kIdName, wxString::FromUTF8(m_EnvelopeReport.label));
        name->Add(m_pName, 1, wxALIGN_CENTER_VERTICAL);
        top->Add(name, 0, wxEXPAND | wxALL, gap);
        m_pSelectedOnly = new wxCheckBox(this, kIdSelectedOnly, "For selected elements only");
        m_pSelectedOnly->SetValue(m_EnvelopeReport.selectedOnly != 0);
        top->Add(m_pSelectedOnly, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    }
    top->Add(new wxStaticText(this, 1092, "Select load combinations:"), 0, wxLEFT | wxRIGHT | wxTOP, gap);
    m_pList = new wxCheckListBox(this, kIdList, wxDefaultPosition, FromDIP(wxSize(320, 200)));
    // Row i of the list stands for labels[i] and ticked[i]. PressOK() reads the boxes back by the
    // same index, so the rows must stay in this order.
    for (std::size_t i = 0; i < m_Choice.labels.size(); ++i) {
        m_pList->Append(wxString::FromUTF8(m_Choice.labels[i]));
        m_pList->Check(static_cast<unsigned>(i), m_Choice.ticked[i]);
    }
    top->Add(m_pList, 1, wxEXPAND | wxALL, gap);
    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(new wxButton(this, kIdSelectAll, "Select All"), 0, wxRIGHT, gap);
    all->Add(new wxButton(this, kIdClearAll, "Clear All"), 0);
    top->Add(all, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    if (m_bReport) {
        top->Add(new wxStaticText(this, 1093, "Specify two charts to be printed on each page"), 0, wxALL, gap);
        auto* charts = new wxFlexGridSizer(2, gap, gap);
        auto chart = [&](int labelId, const char* label, int id, int value) {
            charts->Add(new wxStaticText(this, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
            auto* c = new wxChoice(this, id);
            for (const char* n : kEnvelopeChartNames)
                c->Append(n);
            // A stored value outside 0 to 5 leaves the choice blank. GetSelection() then yields
            // wxNOT_FOUND (-1), and that is what PressOK() passes to ReportOK().
            if (value >= 0 && value < 6)
                c->SetSelection(value);
            charts->Add(c, 1, wxEXPAND);
            return c;
        };
        m_pChartOne = chart(1094, "Chart one:", kIdChartOne, m_EnvelopeReport.chartOne);
        m_pChartTwo = chart(1095, "Chart two:", kIdChartTwo, m_EnvelopeReport.chartTwo);
        top->Add(charts, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    }
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(top);

    // The handler does not call Skip(), so wxDialog's own closing on OK does not run and PressOK()
    // alone decides whether the window ends.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(true); }, kIdSelectAll);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(false); }, kIdClearAll);
    CentreOnParent();
}

int CEnvelopeDlg::DoModal()
{
    Build();
    return EndCodeOf(ShowModal());
}

void CEnvelopeDlg::SelectAll(bool tick)
{
    m_Choice.SelectAll(tick);
    for (unsigned i = 0; i < m_pList->GetCount(); ++i)
        m_pList->Check(i, tick);
}

void CEnvelopeDlg::PressOK()
{
    for (unsigned i = 0; i < m_pList->GetCount() && i < m_Choice.ticked.size(); ++i)
        m_Choice.ticked[i] = m_pList->IsChecked(i);
    std::string message;
    // The name, flag and chart controls exist only when m_bReport is set, so the same flag must
    // guard their use here.
    const bool ok = m_bReport
                        ? m_Choice.ReportOK(m_pName->GetValue().utf8_string(), m_pSelectedOnly->GetValue() ? 1 : 0,
                                            m_pChartOne->GetSelection(), m_pChartTwo->GetSelection(), message)
                        : m_Choice.OK(message);
    // After a refusal the window stays open with the user's entries in place, and m_EnvelopeReport
    // has not been assigned.
    if (!ok) {
        m_Port.Message(message, kyMB_OK, kyMB_ICONNONE);
        return;
    }
    m_EnvelopeReport = m_Choice.selection;
    EndModal(wxID_OK);
}
