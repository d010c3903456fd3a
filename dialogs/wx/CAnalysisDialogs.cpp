/*
 * Ties form objects to their wx controls and runs the spectrum library window. In the form dialogs
 * a control's event is matched to an id, passed to the form's own method, and any changed texts
 * are written back. The library dialog keeps its spectra in m_vecSpectra and shows them in a list:
 * add, modify and generate call a hook that runs a sub-dialog, store the spectrum on kyIDOK, then
 * refill the list through Refresh(). Build() creates the controls and has to run before anything
 * that touches them, which is why DoModal() starts with it.
 */
#include "dialogs/wx/CAnalysisDialogs.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/analysis/kyDesignSpectrum.h"

CRunOptionDlg::CRunOptionDlg(wxWindow* parent)
    : kyRunOptionForm(), CkvsFormDialog(parent, static_cast<kyRunOptionForm&>(*this))
{
    // The control is looked up when the event arrives, so the handler can be bound here before
    // Build() has created any radio box. Events of other radio boxes reach the dialog too, hence
    // the id test.
    Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& e) {
        if (e.GetEventObject() == Control(kyIDC_SOLVER))
            SolverChosen(Port(), e.GetSelection());
        e.Skip();
    });
}

CDynamicDlg::CDynamicDlg(wxWindow* parent) : kyDynamicForm(), CkvsFormDialog(parent, static_cast<kyDynamicForm&>(*this))
{
    Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        if (e.GetEventObject() == Control(kyIDC_MODES)) {
            kyFormTexts texts = ReadControls();
            ModesEdited(texts);
            // Only the vectors text goes back. Rewriting the modes edit would disturb the caret
            // while the user is typing in it.
            WriteControls({{kyIDC_VECTORS, texts[kyIDC_VECTORS]}});
        }
        e.Skip();
    });
}

CGenerateResponseSpectrumDlg::CGenerateResponseSpectrumDlg(wxWindow* parent)
    : kyGenerateSpectrumForm(), CkvsFormDialog(parent, static_cast<kyGenerateSpectrumForm&>(*this))
{
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        if (e.GetEventObject() == Control(kyIDC_SPECTRUM_CODE))
            OnSelchangeComboSpectrumCode(e.GetSelection());
        e.Skip();
    });
}

int CGenerateResponseSpectrumDlg::DoModal()
{
    // The edits must exist before their labels can be set. The preset code raises no selection
    // event of its own, so its labels and rows are applied by hand before the dialog shows.
    Build();
    OnSelchangeComboSpectrumCode(m_nCode);
    return CkvsFormDialog::DoModal();
}

namespace {

// The label before an edit of the form's grid and the unit label after it.
std::pair<wxWindow*, wxWindow*> neighbours(wxWindow* control)
{
    wxSizer* sizer = control ? control->GetContainingSizer() : nullptr;
    if (!sizer)
        return {nullptr, nullptr};
    const wxSizerItemList& items = sizer->GetChildren();
    std::vector<wxSizerItem*> list(items.begin(), items.end());
    // Position in the sizer decides the pair: with the children label, edit, unit, the edit is
    // item 1 and items 0 and 2 are returned. An edit at either end gets null on that side, and so
    // does a neighbour that is a spacer.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->GetWindow() == control)
            return {i > 0 ? list[i - 1]->GetWindow() : nullptr,
                    i + 1 < list.size() ? list[i + 1]->GetWindow() : nullptr};
    return {nullptr, nullptr};
}

} // namespace

void CGenerateResponseSpectrumDlg::OnSelchangeComboSpectrumCode(int code)
{
    // A choice without a selection reports -1; the rows then stay as they were.
    if (code < 0)
        return;
    // rows below holds pointers into this object, so it has to live until the loop is done.
    const kySpectrumValueLabels labels = SpectrumValueLabels(code);
    const std::pair<int, const std::string*> rows[] = {
        {kyIDC_VALUE1, &labels.value1}, {kyIDC_VALUE2, &labels.value2}, {kyIDC_VALUE3, &labels.value3}};
    for (const auto& [id, text] : rows) {
        wxWindow* edit = Control(id);
        const auto [label, unit] = neighbours(edit);
        // An empty label text means that the code does not use the value, and the whole row is
        // hidden: label, edit and unit.
        const bool show = !text->empty();
        if (auto* l = dynamic_cast<wxStaticText*>(label); l && show)
            l->SetLabel(wxString::FromUTF8(*text));
        for (wxWindow* w : {label, edit, unit})
            if (w)
                w->Show(show);
    }
    // Hidden windows take no room in a sizer, so the minimum size is worked out anew and the
    // window fitted to the rows now shown.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Layout();
}

int CResponseSpectrumDataDlg::DoModal()
{
    Build();
    return CkvsGridDialog::DoModal();
}

void CResponseSpectrumDataDlg::Build()
{
    // The name edit doubles as the built mark; a second pass would insert another name row.
    if (m_pName)
        return;
    CkvsGridDialog::Build();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Spectrum Name:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(5));
    m_pName = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(m_strName));
    m_pName->SetMaxLength(127);
    m_pName->SetEditable(m_bReadOnly == 0);
    row->Add(m_pName, 1, wxEXPAND);
    // Index 0 puts the row above everything the grid dialog has laid out, so its Build() must have
    // set the sizer first.
    GetSizer()->Insert(0, row, 0, wxEXPAND | wxALL, FromDIP(8));
    Port().Register(1402, m_pName);
    // The member follows each edit of the text, so nothing has to be fetched from the control when
    // the dialog ends.
    m_pName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_strName = m_pName->GetValue().utf8_string(); });
    if (m_bReadOnly) {
        // Viewing only: nothing can be added, cut or kept.
        for (int id : {kyIDC_OK, kyIDC_NEW_ROWS, kyIDC_ROW_COUNT, kyIDC_CUT_ROWS})
            Port().EnableItem(id, false);
    }
    // The grid dialog has sized the window for every header; the name row only adds height.
    const wxSize size = GetSize();
    // The border lies above and below the row, hence twice: a row 24 pixels high with an 8 pixel
    // border adds 40.
    SetSize(wxSize(size.x, size.y + row->CalcMin().y + 2 * FromDIP(8)));
    Layout();
}

CResponseSpectraDlg::CResponseSpectraDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Response Spectra Library", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Port(this)
{
    // The table part of the dialog is assigned as a whole going in, but only the spectrum comes
    // back, and only on kyIDOK. After a cancel the caller's table is unchanged.
    m_RunTable = [this](kySpectrumDataTable& table) {
        CResponseSpectrumDataDlg dlg(this);
        static_cast<kySpectrumDataTable&>(dlg) = table;
        const int result = dlg.DoModal();
        if (result == kyIDOK)
            table.m_spectrum = dlg.m_spectrum;
        return result;
    };
    // The form only carries the spectrum out; the dialog starts from its own defaults.
    m_RunGenerator = [this](kyGenerateSpectrumForm& form) {
        CGenerateResponseSpectrumDlg dlg(this);
        const int result = dlg.DoModal();
        if (result == kyIDOK)
            form.m_spectrum = dlg.m_spectrum;
        return result;
    };
}

void CResponseSpectraDlg::Build()
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    const int gap = FromDIP(8);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    m_pList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(420, 260)), wxLC_REPORT);
    m_pList->AppendColumn("Spectrum Name");
    m_pList->AppendColumn("Number of Points");
    body->Add(m_pList, 1, wxEXPAND | wxRIGHT, gap);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> labels[] = {
        {8001, "Add..."}, {8002, "Modify..."}, {8003, "Delete"}, {8004, "Generate.."}};
    for (const auto& [id, label] : labels) {
        auto* b = new wxButton(this, wxID_ANY, label);
        buttons->Add(b, 0, wxEXPAND | wxBOTTOM, gap / 2);
        m_Port.Register(id, b);
        // The init capture copies the id, since a structured binding cannot be captured by name
        // alone in C++17.
        b->Bind(wxEVT_BUTTON, [this, id = id](wxCommandEvent&) {
            switch (id) {
            case 8001:
                OnAdd();
                break;
            case 8002:
                OnModify();
                break;
            case 8003:
                OnDelete();
                break;
            default:
                OnBnClickedGenerateSpectrum();
                break;
            }
        });
    }
    body->Add(buttons, 0);
    top->Add(body, 1, wxEXPAND | wxALL, gap);
    auto* okCancel = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    okCancel->AddButton(ok);
    okCancel->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    okCancel->Realize();
    top->Add(okCancel, 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(top);
    // The event is not skipped, so wxDialog's own OK handling does not run and the window stays
    // open when OK() returns false.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (OK(m_Port))
                EndModal(wxID_OK);
        },
        wxID_OK);
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnModify(); });
    // Three quarters for the name, but never so little that the count's header is cut.
    const int countHeader = m_pList->GetTextExtent("Number of Points").x + FromDIP(16);
    m_pList->Bind(wxEVT_SIZE, [this, countHeader](wxSizeEvent& e) {
        const int w = m_pList->GetClientSize().GetWidth();
        // With w = 420 and a header of 120, a quarter is 105, so the count gets 120 and the name
        // 300. With w = 80 the outer min caps the count at 80 and leaves the name 0, never a
        // negative width.
        const int count = std::min(std::max(w - w * 3 / 4, countHeader), w);
        m_pList->SetColumnWidth(0, w - count);
        m_pList->SetColumnWidth(1, count);
        e.Skip();
    });
    // Refresh() shows what Rows() gives at that moment, so loading comes first.
    LoadFile();
    Refresh(0);
    CentreOnParent();
}

int CResponseSpectraDlg::DoModal()
{
    Build();
    return EndCodeOf(ShowModal());
}

void CResponseSpectraDlg::Refresh(int select)
{
    // Clearing the list also drops the selection, so callers pass the row to select afterwards. A
    // row out of range, such as 0 in an empty list, selects nothing.
    m_pList->DeleteAllItems();
    long i = 0;
    for (const Row& row : Rows()) {
        m_pList->InsertItem(i, wxString::FromUTF8(row.name));
        m_pList->SetItem(i, 1, wxString::FromUTF8(row.points));
        ++i;
    }
    if (select >= 0 && select < m_pList->GetItemCount()) {
        // Focus is set along with selection because OnModify() works on the focused row while
        // OnDelete() takes the selected ones.
        m_pList->SetItemState(select, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_pList->EnsureVisible(select);
    }
}

std::vector<int> CResponseSpectraDlg::Selected() const
{
    std::vector<int> rows;
    // Starting at -1 includes row 0; each search continues after the last hit, so the indexes come
    // out ascending.
    for (long i = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = m_pList->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(i));
    return rows;
}

void CResponseSpectraDlg::OnAdd()
{
    kySpectrumDataTable table;
    table.m_pUnit = m_pUnit;
    table.m_crAltRowColor = m_crAltRowColor;
    // Here -1 stands for a spectrum that has no row yet; OnModify() passes the row's index
    // instead.
    PrepareTable(table, -1);
    if (m_RunTable(table) != kyIDOK)
        return;
    m_vecSpectra.push_back(table.m_spectrum);
    Refresh(static_cast<int>(m_vecSpectra.size()) - 1);
}

void CResponseSpectraDlg::OnModify()
{
    if (!ConfirmModify(m_Port))
        return;
    const long row = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    // Without a focused row GetNextItem() gives -1. The upper bound guards the indexing of the
    // vector below.
    if (row < 0 || row >= static_cast<long>(m_vecSpectra.size()))
        return;
    kySpectrumDataTable table;
    table.m_pUnit = m_pUnit;
    table.m_crAltRowColor = m_crAltRowColor;
    PrepareTable(table, static_cast<int>(row));
    if (m_RunTable(table) != kyIDOK)
        return;
    // Replaced in place, so the order of the library and the row's index stay the same.
    m_vecSpectra[static_cast<std::size_t>(row)] = table.m_spectrum;
    Refresh(static_cast<int>(row));
}

void CResponseSpectraDlg::OnDelete()
{
    Delete(m_Port, Selected());
    // Indexes move after a deletion, so the list is refilled and the selection returns to the
    // first row.
    Refresh(0);
}

void CResponseSpectraDlg::OnBnClickedGenerateSpectrum()
{
    kyGenerateSpectrumForm form;
    if (m_RunGenerator(form) != kyIDOK)
        return;
    m_vecSpectra.push_back(form.m_spectrum);
    Refresh(static_cast<int>(m_vecSpectra.size()) - 1);
}
