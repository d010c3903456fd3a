/*
 * Three windows for working on load combinations. CLoadComboDlg lists the caller's combinations
 * and changes that vector directly as its buttons are used, keeping a copy to restore if the user
 * does not press OK. It edits one combination through CLoadComboItemDlg and picks standard ones
 * through CStdLoadCombinationDlg, reached by the functions in m_RunEditor and m_RunPicker. Those
 * two windows work on a copy of the editor or picker state, which goes back only on kyIDOK. In
 * each window Build() must run before the other methods, because it creates the controls they use.
 */
#include "dialogs/wx/CLoadDialogs.h"

#include <set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "dialogs/core/kvsGridRoutines.h"
#include "dialogs/core/kyFormModel.h"
#include "dialogs/wx/CkvsGridTable.h"
#include "dialogs/wx/kyWxGridKeys.h"

namespace {

// Limits which characters can be typed, not their order: "1e-5" passes, but so does "1-e.".
// PressOK() must therefore still check the text through StoreFieldText().
wxTextValidator NumberChars()
{
    wxTextValidator v(wxFILTER_INCLUDE_CHAR_LIST);
    v.SetCharIncludes("0123456789.-+eE");
    return v;
}

} // namespace

// One combination.

CLoadComboItemDlg::CLoadComboItemDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Load Combination", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Port(this)
{
}

CLoadComboItemDlg::~CLoadComboItemDlg() = default;

// The checkboxes added here are created with wxID_ANY, so registering them with the port under
// `id` is what lets PressOK() find them again through m_Port.Control().
wxWindow* CLoadComboItemDlg::Add(wxSizer* sizer, int id, wxWindow* control)
{
    m_Port.Register(id, control);
    sizer->Add(control, 0, wxEXPAND | wxALL, FromDIP(3));
    return control;
}

void CLoadComboItemDlg::Build()
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    // The print title uses the label as it was at opening. m_strLabel cannot serve for that, since
    // PressOK() overwrites it even when a later check keeps the window open.
    m_strOpenedLabel = m_strLabel;
    const int gap = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Label:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    auto* label = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(m_strLabel));
    label->SetMaxLength(127);
    m_Port.Register(kyIDC_COMB_LABEL, label);
    row->Add(label, 1, wxEXPAND);
    top->Add(row, 0, wxEXPAND | wxALL, gap);

    auto check = [&](int id, const char* text, int value) {
        auto* box = new wxCheckBox(this, wxID_ANY, text);
        box->SetValue(value != 0);
        Add(top, id, box);
    };
    check(kyIDC_COMB_PDELTA, "Perform P-Delta Analysis on this Load Combination", m_bPDelta);
    check(kyIDC_COMB_CONCRETE, "Perform Concrete Design using this Load Combination", m_bConcreteDesign);
    auto* factors = new wxFlexGridSizer(2, gap, gap);
    // "%g" shows 1.0 as "1" and 1e20 as "1e+20", so the character filter has to let "e" and "+"
    // through.
    auto factor = [&](int id, const char* text, double value) {
        factors->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(kyFormat("%g", value)), wxDefaultPosition,
                                    FromDIP(wxSize(100, -1)), 0, NumberChars());
        m_Port.Register(id, edit);
        factors->Add(edit, 0);
    };
    factor(kyIDC_COMB_SUSTAINED, "Sustained load factor:", m_dSustainedFactor);
    factor(kyIDC_COMB_SPECTRUM, "Response Spectrum Load Factor:", m_dSpectrumFactor);
    top->Add(factors, 0, wxALL, gap);
    check(kyIDC_COMB_STEEL, "Perform Steel Design using this Load Combination", m_bSteelDesign);
    check(kyIDC_COMB_TOTAL_DEFL, "Check Total Load Deflection", m_bTotalDeflection);
    check(kyIDC_COMB_LIVE_DEFL, "Check Live Load Deflection", m_bLiveDeflection);

    Open();
    m_Grid.m_crEvenRows = m_crAltRowColor;
    m_pGrid = new wxGrid(this, 1348, wxDefaultPosition, FromDIP(wxSize(360, 240)));
    GuardGridMovingKeys(*m_pGrid);
    // The second argument of SetTable() gives the table to the wxGrid, which deletes it. m_pTable
    // is only a borrowed pointer, valid as long as the grid lives, and must not be deleted here.
    m_pTable = new CkvsGridTable(m_Grid);
    m_pGrid->SetTable(m_pTable, true, wxGrid::wxGridSelectCells);
    m_pTable->Sync();
    m_pGrid->SetRowLabelSize(0);
    m_pGrid->SetColSize(0, FromDIP(220));
    m_pGrid->SetColSize(1, FromDIP(110));
    m_pGrid->SetTabBehaviour(wxGrid::Tab_Wrap);
    m_pGrid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [this](wxGridEvent& e) {
        // wxGrid counts rows and columns from 0 and m_Grid from 1, so a click on the fourth row of
        // the second column arrives as 3, 1 and is passed on as 4, 2. The fill works on m_Grid, so
        // Sync() has to follow for the wxGrid to keep up.
        AutoFillColumn(m_Grid, m_Port, {2}, e.GetRow() + 1, e.GetCol() + 1, false);
        m_pTable->Sync();
    });
    top->Add(m_pGrid, 1, wxEXPAND | wxALL, gap);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* print = new wxButton(this, kyIDC_PRINT, "Print...");
    auto* save = new wxButton(this, kyIDC_SAVE, "Save...");
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    ok->SetDefault();
    for (wxButton* b : {print, save})
        buttons->Add(b, 0, wxRIGHT, gap);
    buttons->AddStretchSpacer();
    for (wxButton* b : {ok, cancel})
        buttons->Add(b, 0, wxLEFT, gap);
    m_Port.Register(kyIDC_OK, ok);
    m_Port.Register(kyIDC_CANCEL, cancel);
    top->Add(buttons, 0, wxEXPAND | wxALL, gap);
    SetSizer(top);
    print->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        PrintSpreadSelection(m_Grid, m_Port, "Load Comb - " + m_strOpenedLabel + " Table");
    });
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ExportSpreadData(m_Grid, m_Port, false); });
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); });
    top->SetSizeHints(this);
    CentreOnParent();
}

bool CLoadComboItemDlg::PressOK()
{
    // Text in a cell still being edited lives only in the cell editor. It has to be saved before
    // the editor is closed and before OK() is called, or the last entry would be lost.
    if (m_pGrid->IsCellEditControlEnabled())
        m_pGrid->SaveEditControlValue(), m_pGrid->DisableCellEditControl();
    auto text = [this](int id) { return static_cast<wxTextCtrl*>(m_Port.Control(id))->GetValue().utf8_string(); };
    auto flag = [this](int id) { return static_cast<wxCheckBox*>(m_Port.Control(id))->GetValue() ? 1 : 0; };
    // The exchange in its order: label, P-delta, concrete, the sustained factor with its range, the spectrum
    // factor, steel and the deflection checks.
    m_strLabel = text(kyIDC_COMB_LABEL);
    m_bPDelta = flag(kyIDC_COMB_PDELTA);
    m_bConcreteDesign = flag(kyIDC_COMB_CONCRETE);
    const std::pair<int, double*> reals[] = {{kyIDC_COMB_SUSTAINED, &m_dSustainedFactor},
                                             {kyIDC_COMB_SPECTRUM, &m_dSpectrumFactor}};
    // The first refused entry stops the exchange: its message is shown, the focus goes to its
    // field and the window stays open. The label and flags stored before it keep their new values,
    // but these are this window's own members, and m_RunEditor copies them out only on kyIDOK.
    for (const auto& [id, value] : reals) {
        kyFormField field = RealField(id, std::string(), value);
        // Only the sustained factor gets a range, so -1 is refused there, while the spectrum
        // factor has no limits set here.
        if (id == kyIDC_COMB_SUSTAINED)
            field = Ranged(field, 0.0, 1e20);
        if (const auto failure = StoreFieldText(field, text(id))) {
            m_Port.Message(*failure, kyMB_OK, kyMB_ICONWARNING);
            m_Port.FocusItem(id);
            return false;
        }
    }
    m_bSteelDesign = flag(kyIDC_COMB_STEEL);
    m_bTotalDeflection = flag(kyIDC_COMB_TOTAL_DEFL);
    m_bLiveDeflection = flag(kyIDC_COMB_LIVE_DEFL);
    if (!OK(m_Port)) {
        // The grid cursor moves to the cell m_Grid holds as active, converted from counting from 1
        // to counting from 0: active cell 3, 2 becomes cursor 2, 1. With an active row below 1 the
        // cursor stays where it is.
        if (m_Grid.ActiveRow() >= 1)
            m_pGrid->SetGridCursor(m_Grid.ActiveRow() - 1, m_Grid.ActiveCol() - 1);
        return false;
    }
    EndModal(wxID_OK);
    return true;
}

int CLoadComboItemDlg::DoModal()
{
    Build();
    return EndCodeOf(ShowModal());
}

// The code and row picker.

CStdLoadCombinationDlg::CStdLoadCombinationDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Standard Load Combinations", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
}

void CStdLoadCombinationDlg::Build()
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    const int gap = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Design code:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    m_pCode = new wxChoice(this, kyIDC_STD_CODE);
    // Codes are appended in order from 0, so a position in the choice is also the code number.
    // OnSelchangeComboCode() relies on this when it takes the selection as the code.
    for (int code = 0; code < kStdCombCodes; ++code)
        m_pCode->Append(StdCombTable(code).listItem);
    row->Add(m_pCode, 1, wxEXPAND);
    top->Add(row, 0, wxEXPAND | wxALL, gap);
    top->Add(new wxStaticText(this, wxID_ANY, "Select standard load combinations:"), 0, wxLEFT | wxRIGHT | wxTOP, gap);
    m_pList = new wxCheckListBox(this, kyIDC_STD_LIST, wxDefaultPosition, FromDIP(wxSize(460, 360)));
    top->Add(m_pList, 1, wxEXPAND | wxALL, gap);
    m_pPDelta = new wxCheckBox(this, kyIDC_STD_PDELTA, "Perform P-Delta Analyses on the load combinations");
    m_pPDelta->SetValue(m_bPDelta != 0);
    top->Add(m_pPDelta, 0, wxALL, gap);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* all = new wxButton(this, kyIDC_STD_SELECT_ALL, "Select All");
    auto* none = new wxButton(this, kyIDC_STD_CLEAR_ALL, "Clear All");
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(all, 0, wxRIGHT, gap);
    buttons->Add(none, 0, wxRIGHT, gap);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxLEFT, gap);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxLEFT, gap);
    top->Add(buttons, 0, wxEXPAND | wxALL, gap);
    SetSizer(top);

    // The code must be valid before it selects an entry and before Open() runs, so an m_nCode
    // outside 0 to kStdCombCodes - 1 falls back to the first code.
    if (m_nCode < 0 || m_nCode >= kStdCombCodes)
        m_nCode = 0;
    m_pCode->SetSelection(m_nCode);
    Open();
    Fill();
    m_pCode->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnSelchangeComboCode(e.GetSelection()); });
    // SelectAll() and ClearAll() change the picker's state and not the boxes, so Fill() must
    // follow to show the result.
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        SelectAll();
        Fill();
    });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        ClearAll();
        Fill();
    });
    // Keeps m_vecSelected in step with each click, because Fill() ticks the boxes from it and
    // would otherwise show outdated ticks.
    m_pList->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& e) {
        const int i = e.GetInt();
        if (i >= 0 && i < static_cast<int>(m_vecSelected.size()))
            m_vecSelected[i] = m_pList->IsChecked(i) ? 1 : 0;
    });
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); });
    top->SetSizeHints(this);
    CentreOnParent();
}

// Rebuilds the list from m_Lines and m_vecSelected, so both must be up to date before the call. A
// line with no entry in m_vecSelected appears unticked. Freezing the control avoids a redraw for
// every row.
void CStdLoadCombinationDlg::Fill()
{
    m_pList->Freeze();
    m_pList->Clear();
    for (std::size_t i = 0; i < m_Lines.size(); ++i) {
        m_pList->Append(wxString::FromUTF8(m_Lines[i]));
        m_pList->Check(static_cast<unsigned>(i), i < m_vecSelected.size() && m_vecSelected[i] != 0);
    }
    m_pList->Thaw();
}

// Serves both the choice's event and direct calls with a code number. An index out of range, such
// as the -1 of an empty selection, changes nothing. m_nCode is set before ResetCheckList(), and
// Fill() comes last to show the new lines.
void CStdLoadCombinationDlg::OnSelchangeComboCode(int code)
{
    if (code < 0 || code >= kStdCombCodes)
        return;
    m_nCode = code;
    // A direct call leaves the choice on the old code, so it is moved here. SetSelection() sends
    // no wxEVT_CHOICE, so this does not call the method again.
    if (m_pCode && m_pCode->GetSelection() != code)
        m_pCode->SetSelection(code);
    ResetCheckList();
    Fill();
}

bool CStdLoadCombinationDlg::PressOK()
{
    // Reads the boxes once more, which also catches ticks set from code, since those send no event
    // to the handler in Build().
    for (unsigned i = 0; i < m_pList->GetCount() && i < m_vecSelected.size(); ++i)
        m_vecSelected[i] = m_pList->IsChecked(i) ? 1 : 0;
    m_bPDelta = m_pPDelta->GetValue() ? 1 : 0;
    EndModal(wxID_OK);
    return true;
}

int CStdLoadCombinationDlg::DoModal()
{
    Build();
    return EndCodeOf(ShowModal());
}

// The combination list.

CLoadComboDlg::CLoadComboDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Load Combinations", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Port(this)
{
    // The casts assign only the kyLoadComboEditor part of the window, leaving its controls and
    // port alone. The state must go in before DoModal(), as Build() fills the controls from it.
    // Any result but kyIDOK leaves the caller's editor unchanged.
    m_RunEditor = [this](kyLoadComboEditor& editor) {
        CLoadComboItemDlg dlg(this);
        static_cast<kyLoadComboEditor&>(dlg) = editor;
        dlg.m_crAltRowColor = m_crAltRowColor;
        const int result = dlg.DoModal();
        if (result == kyIDOK)
            editor = static_cast<kyLoadComboEditor&>(dlg);
        return result;
    };
    m_RunPicker = [this](kyStdComboPicker& picker) {
        CStdLoadCombinationDlg dlg(this);
        static_cast<kyStdComboPicker&>(dlg) = picker;
        const int result = dlg.DoModal();
        if (result == kyIDOK)
            picker = static_cast<kyStdComboPicker&>(dlg);
        return result;
    };
}

void CLoadComboDlg::Build()
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    const int gap = FromDIP(5);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_pList = new wxListCtrl(this, kyIDC_COMB_LIST, wxDefaultPosition, FromDIP(wxSize(640, 320)),
                             wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    m_Port.Register(kyIDC_COMB_LIST, m_pList);
    top->Add(m_pList, 1, wxEXPAND | wxALL, gap);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> named[] = {
        {kyIDC_COMB_ADD, "Add..."},    {kyIDC_COMB_MODIFY, "Modify..."},      {kyIDC_COMB_COPY, "Copy"},
        {kyIDC_COMB_DELETE, "Delete"}, {kyIDC_COMB_UNIT_CASES, "Unit Cases"}, {kyIDC_COMB_GENERATE, "Generate Std..."}};
    for (const auto& [id, text] : named) {
        auto* b = new wxButton(this, id, text);
        m_Port.Register(id, b);
        buttons->Add(b, 0, wxEXPAND | wxBOTTOM, gap);
    }
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, gap);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND);
    m_Port.Register(kyIDC_OK, ok);
    top->Add(buttons, 0, wxEXPAND | wxALL, gap);
    SetSizer(top);
    top->SetSizeHints(this);

    // The label column 30 % of the width, the five flags 14 % each.
    const int width = m_pList->GetClientSize().x;
    const char* headers[] = {"Combinations",    "P-Delta",          "Steel Design",
                             "Concrete Design", "Total Load Defl.", "Live Load Defl."};
    // The shares add up to 30 + 5 x 14 = 100, and integer division rounds down, so the columns
    // never exceed the width: 640 gives 192 + 5 x 89 = 637. The width is read after SetSizeHints()
    // has sized the window.
    for (int c = 0; c < 6; ++c)
        m_pList->AppendColumn(headers[c], wxLIST_FORMAT_LEFT, width * (c == 0 ? 30 : 14) / 100);

    Open();
    Refresh(0);
    // One handler serves all the buttons. Skip() passes OK and Cancel on to wxDialog, which closes
    // the window; without it neither button would do anything.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case kyIDC_COMB_ADD:
            OnAdd();
            break;
        case kyIDC_COMB_MODIFY:
            OnModify();
            break;
        case kyIDC_COMB_COPY:
            OnCopy();
            break;
        case kyIDC_COMB_DELETE:
            OnDelete();
            break;
        case kyIDC_COMB_UNIT_CASES:
            OnUnitCases();
            break;
        case kyIDC_COMB_GENERATE:
            OnGenerateStandard();
            break;
        default:
            e.Skip();
        }
    });
    // Activating a row, by double-click or Enter, does the same as the Modify button.
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnModify(); });
    CentreOnParent();
}

int CLoadComboDlg::DoModal()
{
    // Cancel, Escape or closing the window undo every change made here.
    const std::vector<kyLoadComb> kept = *m_pLoadCombs;
    Build();
    const int result = EndCodeOf(ShowModal());
    // The old contents are assigned into the same vector, so the caller's pointer stays valid. The
    // copy is taken before Build(), and m_pLoadCombs must not be null by then.
    if (result != kyIDOK)
        *m_pLoadCombs = kept;
    return result;
}

// Refills the whole list, which drops the old selection, then selects and focuses row `select` if
// it exists. Callers pass size - 1 for the last row; with no combinations that is -1 and nothing
// is selected.
void CLoadComboDlg::Refresh(int select)
{
    m_pList->DeleteAllItems();
    const auto rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const long item = m_pList->InsertItem(static_cast<long>(i), wxString::FromUTF8(rows[i][0]));
        for (int c = 1; c < 6; ++c)
            m_pList->SetItem(item, c, rows[i][c]);
    }
    if (select >= 0 && select < m_pList->GetItemCount()) {
        m_pList->SetItemState(select, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_pList->EnsureVisible(select);
    }
}

// Returns -1 when no row has the focus; OnModify() checks for that itself, while OnCopy() hands
// the value on to Copy().
int CLoadComboDlg::Focused() const
{
    return static_cast<int>(m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
}

void CLoadComboDlg::OnAdd()
{
    kyLoadComboEditor editor;
    editor.m_pLoadCases = m_pLoadCases;
    editor.m_pLoadCombs = m_pLoadCombs;
    editor.m_strLabel = ProposeLabel();
    if (m_RunEditor(editor) != kyIDOK)
        return;
    // The -1 stands in place of a row number, since the combination is not in the list yet. The
    // last row is selected afterwards.
    Store(m_Port, editor.m_comb, -1);
    Refresh(static_cast<int>(m_pLoadCombs->size()) - 1);
}

void CLoadComboDlg::OnModify()
{
    const int row = Focused();
    if (row < 0 || row >= static_cast<int>(m_pLoadCombs->size()))
        return;
    kyLoadComboEditor editor;
    editor.m_pLoadCases = m_pLoadCases;
    editor.m_pLoadCombs = m_pLoadCombs;
    // The editor works on its own copy, so the combination in the list stays as it is until
    // Store(). m_nComb records which row is being edited.
    editor.SetFrom((*m_pLoadCombs)[row]);
    editor.m_nComb = row;
    if (m_RunEditor(editor) != kyIDOK)
        return;
    Store(m_Port, editor.m_comb, row);
    Refresh(row);
}

void CLoadComboDlg::OnCopy()
{
    if (Copy(m_Port, Focused()))
        Refresh(static_cast<int>(m_pLoadCombs->size()) - 1);
}

void CLoadComboDlg::OnDelete()
{
    std::set<int> selected;
    // The search starts before the first row and resumes after each hit until it returns -1. All
    // selected rows are gathered before Delete() is called once, because removing them one at a
    // time would shift the numbers of the rows below.
    for (long i = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = m_pList->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        selected.insert(static_cast<int>(i));
    if (selected.empty())
        return;
    Delete(m_Port, selected);
    Refresh(0);
}

void CLoadComboDlg::OnUnitCases()
{
    UnitCases();
    Refresh(static_cast<int>(m_pLoadCombs->size()) - 1);
}

void CLoadComboDlg::OnGenerateStandard()
{
    if (!m_pLoadCases)
        return;
    // A new picker is made for each run, so choices from an earlier run are not carried over. The
    // list is redrawn only if GenerateFromPicker() reports success.
    kyStdComboPicker picker;
    if (m_RunPicker(picker) != kyIDOK)
        return;
    if (GenerateFromPicker(m_Port, picker, *m_pLoadCases, *m_pLoadCombs))
        Refresh(static_cast<int>(m_pLoadCombs->size()) - 1);
}
