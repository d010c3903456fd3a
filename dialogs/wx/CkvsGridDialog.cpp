/*
 * Builds a modal dialog around one grid from the description a table binding gives, and carries
 * data between the controls and the binding's model. The binding holds the rows and the logic; the
 * dialog reaches it through Binding(), and the logic reaches the controls through m_Port by their
 * registered numbers. Most actions follow one round: end a cell edit, PullSelection() into the
 * model, run the logic, PushModel() back to the grid. Build() must have run before any of them,
 * and DoModal() sees to that.
 */
#include "dialogs/wx/CkvsGridDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "dialogs/wx/CkvsGridTable.h"
#include "dialogs/wx/kyWxGridKeys.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kvsWholeNumber.h"

// Creates only the bare window with an empty title; the caption and the controls come from the
// binding in Build(). The border is resizable because the columns are fitted again whenever the
// grid changes size.
CkvsGridDialog::CkvsGridDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Port(this)
{
}

CkvsGridDialog::~CkvsGridDialog() = default;

// The order matters: the controls are created and registered first, so that the binding's Open()
// can reach them through the port. The grid gets its table after Open() has filled the model, the
// widths are measured after the fonts are set, and the handlers are bound last, so that they are
// not called while the setup sizes and fills the controls.
void CkvsGridDialog::Build()
{
    // A caller may run Build() itself and then DoModal(), which calls it again; the second call
    // must not create the controls twice.
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    kyTableBinding& binding = Binding();
    // The description is kept as a member because its callbacks are needed as long as the dialog
    // lives: OnButton() runs the buttons' and ChooseSelector() the selector's.
    m_Desc = binding.Describe();
    SetTitle(wxString::FromUTF8(m_Desc.caption));

    auto* top = new wxBoxSizer(wxVERTICAL);
    if (m_Desc.selector) {
        const kyTableSelector& s = *m_Desc.selector;
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* label = new wxStaticText(this, s.labelId, wxString::FromUTF8(s.label));
        m_Port.Register(s.labelId, label);
        m_pSelector = new wxChoice(this, s.controlId);
        for (const std::string& item : s.items)
            m_pSelector->Append(wxString::FromUTF8(item));
        m_Port.Register(s.controlId, m_pSelector);
        row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
        // Wide enough for a long label, not the whole window.
        m_pSelector->SetMinSize(wxSize(std::max(FromDIP(260), m_pSelector->GetBestSize().x), -1));
        row->Add(m_pSelector, 0, wxALIGN_CENTER_VERTICAL);
        top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(6));
    }
    for (const kyTableChoice& c : m_Desc.choices) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* label = new wxStaticText(this, c.labelId, wxString::FromUTF8(c.label));
        m_Port.Register(c.labelId, label);
        auto* choice = new wxChoice(this, c.controlId);
        for (const std::string& item : c.items)
            choice->Append(wxString::FromUTF8(item));
        // An index outside the list, such as -1 or 3 in a list of three, leaves the list with
        // nothing selected.
        if (c.selected && *c.selected >= 0 && *c.selected < static_cast<int>(c.items.size()))
            choice->SetSelection(*c.selected);
        choice->SetMinSize(wxSize(std::max(FromDIP(220), choice->GetBestSize().x), -1));
        m_Port.Register(c.controlId, choice);
        // Control and target are kept as a pair: the target is read again after Open(), and
        // OnButton() writes the user's choice into it.
        m_Choices.emplace_back(choice, c.selected);
        row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
        row->Add(choice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
        if (c.button.controlId != 0) {
            auto* apply = new wxButton(this, c.button.controlId, wxString::FromUTF8(c.button.label));
            m_Port.Register(c.button.controlId, apply);
            row->Add(apply, 0, wxALIGN_CENTER_VERTICAL);
        }
        top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(6));
    }
    for (const kyTableEdit& e : m_Desc.edits) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* label = new wxStaticText(this, e.labelId, wxString::FromUTF8(e.label));
        m_Port.Register(e.labelId, label);
        // Fifteen digits hide the rounding noise of a double. ReadEdits() compares with this same
        // format to see whether the user changed the text, so the two must stay alike. Without a
        // value the edit starts empty.
        auto* edit = new wxTextCtrl(this, e.controlId, e.value ? wxString::FromUTF8(kyFormat("%.15g", *e.value)) : "",
                                    wxDefaultPosition, FromDIP(wxSize(120, -1)));
        m_Port.Register(e.controlId, edit);
        m_Edits.emplace_back(edit, e.value);
        row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
        row->Add(edit, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
        if (!e.unit.empty())
            row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(e.unit)), 0, wxALIGN_CENTER_VERTICAL);
        top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(6));
    }
    m_pGrid = new wxGrid(this, 1348, wxDefaultPosition, FromDIP(wxSize(600, 320)));
    top->Add(m_pGrid, 1, wxEXPAND | wxALL, FromDIP(6));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    // logicId is the number the binding's logic uses for the button, wxId the one its event
    // carries. They differ for OK and Cancel, which need wxID_OK and wxID_CANCEL so that wxDialog
    // treats them as its standard buttons, Escape included. OnButton() therefore switches on
    // wxID_OK, not kyIDC_OK.
    auto addButton = [&](int logicId, int wxId, const std::string& label) {
        auto* b = new wxButton(this, wxId, wxString::FromUTF8(label));
        m_Port.Register(logicId, b);
        buttons->Add(b, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
        return b;
    };
    if (m_Desc.canAddRows) {
        addButton(kyIDC_NEW_ROWS, kyIDC_NEW_ROWS, "New Rows");
        // The control keeps its own clone of the validator, so a local one is enough. It filters
        // what is typed but does not demand a number: the field can still be empty, which
        // PressNewRows() handles.
        wxTextValidator digits(wxFILTER_DIGITS);
        m_pRowCount = new wxTextCtrl(this, kyIDC_ROW_COUNT, wxString::Format("%ld", binding.m_nNewRows),
                                     wxDefaultPosition, FromDIP(wxSize(70, -1)), 0, digits);
        m_Port.Register(kyIDC_ROW_COUNT, m_pRowCount);
        buttons->Add(m_pRowCount, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(10));
    }
    if (m_Desc.canCutRows)
        addButton(kyIDC_CUT_ROWS, kyIDC_CUT_ROWS, "Cut Selected Rows");
    for (const kyTableButton& b : m_Desc.buttons)
        addButton(b.controlId, b.controlId, b.label);
    for (const kyTableCheck& c : m_Desc.checks) {
        auto* box = new wxCheckBox(this, c.controlId, wxString::FromUTF8(c.label));
        box->SetValue(c.value && *c.value != 0);
        m_Port.Register(c.controlId, box);
        m_Checks.emplace_back(box, c.value);
        checks->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(10));
    }
    // A short text stands beside the buttons; a sentence gets a line of its own above them, so that it does not
    // widen the window past the screen.
    wxBoxSizer* notes = nullptr;
    for (const auto& [id, text] : m_Desc.texts) {
        auto* label = new wxStaticText(this, id, wxString::FromUTF8(text));
        m_Port.Register(id, label);
        // The size counts UTF-8 bytes, not letters, so a text with accented letters reaches the
        // limit sooner. 40 bytes still stand beside the buttons, 41 go to the notes above.
        if (text.size() <= 40) {
            buttons->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(10));
            continue;
        }
        if (!notes)
            notes = new wxBoxSizer(wxVERTICAL);
        notes->Add(label, 0, wxBOTTOM, FromDIP(4));
    }
    addButton(kyIDC_PRINT, kyIDC_PRINT, "Print...");
    addButton(kyIDC_SAVE, kyIDC_SAVE, "Save...");
    buttons->AddStretchSpacer();
    wxButton* ok = addButton(kyIDC_OK, wxID_OK, m_Desc.okLabel);
    addButton(kyIDC_CANCEL, wxID_CANCEL, "Cancel");
    ok->SetDefault();
    // A sizer belongs to the sizer it is added to, and the top one to the window. Without check
    // boxes this one is never added, so it has to be deleted here.
    if (!m_Desc.checks.empty())
        top->Add(checks, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(6));
    else
        delete checks;
    if (notes)
        top->Add(notes, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(6));
    SetSizer(top);

    // The logic fills the model: texts, read-only state and rows.
    binding.Open(m_Port);
    // Open may settle what the lists and numbers above the grid show (a generator's first live case).
    for (const auto& [choice, value] : m_Choices)
        if (value && *value >= 0 && *value < static_cast<int>(choice->GetCount()))
            choice->SetSelection(*value);
    // ChangeValue() sets the text without sending a text event, unlike SetValue().
    for (const auto& [edit, value] : m_Edits)
        if (value)
            edit->ChangeValue(wxString::FromUTF8(kyFormat("%.15g", *value)));

    kyHost& host = GetHost();
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const int points = host.GetProfileInt("Preferences", "SpreadFontSize", 7);
    // A size from 1 to 99 is taken and raised to at least 8: the default 7 becomes 8, 12 stays 12.
    // With 0 or 100 the system font keeps its own size.
    if (points > 0 && points < 100)
        font.SetPointSize(std::max(points, 8)); // smaller is unreadable on a desktop of today
    m_pGrid->SetDefaultCellFont(font);
    m_pGrid->SetLabelFont(font.Bold());
    m_pTable = new CkvsGridTable(binding.m_Grid);
    // The true hands the table to the grid, which deletes it; m_pTable is only a borrowed pointer
    // and must not be deleted here.
    m_pGrid->SetTable(m_pTable, true, wxGrid::wxGridSelectCells);
    m_pTable->Sync();
    // The profile's row height, but never lower than the text.
    const int textHeight = m_pGrid->GetCharHeight() + FromDIP(6);
    // With 14 in the profile and a text height of 22 the rows become 22 high; a profile value of
    // 30 would stay 30.
    const int rowHeight = std::max(host.GetProfileInt("Preferences", "SpreadRowHeight", 14), textHeight);
    m_pGrid->SetDefaultRowSize(rowHeight, true);
    m_pGrid->SetColLabelSize(2 * rowHeight);
    const bool rowHeaders = host.GetProfileInt("Preferences", "ShowGridRowHeader", 1) != 0;
    // A width of 0 hides the row labels. FitColumns() reads the size back from the grid, so it
    // needs no case of its own for this.
    m_pGrid->SetRowLabelSize(rowHeaders ? FromDIP(6 * m_pGrid->GetCharWidth() + 8) : 0);
    m_pGrid->SetColLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
    m_pGrid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTER);
    m_pGrid->SetTabBehaviour(wxGrid::Tab_Wrap);
    m_pGrid->DisableDragRowSize();
    m_pGrid->SetCellHighlightPenWidth(2);
    wxClientDC dc(m_pGrid);
    // The headers are drawn in the bold label font, so they are measured with it; the cell font
    // would give widths that are too small.
    dc.SetFont(m_pGrid->GetLabelFont());
    long total = 0;
    for (const kyGridColumn& c : m_Desc.columns) {
        // At least 1, because the loop below divides by the design widths.
        m_DesignWidths.push_back(std::max(c.width, 1));
        m_HeaderWidths.push_back(dc.GetTextExtent(wxString::FromUTF8(c.header)).x + FromDIP(12));
        total += m_DesignWidths.back();
    }
    // The grid width at which the proportional widths hold every header.
    long headers = 0;
    // Design widths 10 and 30 make a total of 40. If the headers need 20 and 45, the first asks
    // for 20 * 40 / 10 + 1 = 81 and the second for 45 * 40 / 30 + 1 = 61, so 81 wins. The 1 makes
    // up for what the whole-number division drops.
    for (std::size_t c = 0; c < m_DesignWidths.size(); ++c)
        headers = std::max(headers, m_HeaderWidths[c] * total / m_DesignWidths[c] + 1);

    // Wide enough for the buttons and, in most tables, for every header without scrolling.
    Layout();
    // The 1200 limits only what the headers ask for. If they want 1500 and the buttons need 1300,
    // the width is 1300, since no button may be cut off while the grid can scroll.
    const int width =
        std::max({std::min(static_cast<int>(headers) + m_pGrid->GetRowLabelSize() + FromDIP(40), FromDIP(1200)),
                  GetSizer()->CalcMin().x, FromDIP(640)});
    SetSize(wxSize(width, FromDIP(480)));
    SetMinSize(FromDIP(wxSize(560, 300)));
    // FitColumns() works from the grid's client width, which is right only once the new window
    // size has been laid out.
    Layout();
    FitColumns();
    PushModel();

    if (m_pSelector) {
        // The binding has settled which entry it shows (a stale index opens the first).
        m_Desc.selector = binding.Describe().selector;
        m_pSelector->SetSelection(m_Desc.selector->selected);
        m_pSelector->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { ChooseSelector(e.GetSelection()); });
    }
    if (m_Desc.ignoreDeleteKey)
        Bind(wxEVT_CHAR_HOOK, &CkvsGridDialog::OnCharHook, this);
    Bind(wxEVT_BUTTON, &CkvsGridDialog::OnButton, this);
    m_pGrid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &CkvsGridDialog::OnRightClick, this);
    m_pGrid->Bind(wxEVT_GRID_CELL_CHANGED, &CkvsGridDialog::OnCellChanged, this);
    m_pGrid->Bind(wxEVT_SIZE, &CkvsGridDialog::OnGridSize, this);
    GuardGridMovingKeys(*m_pGrid);
    if (m_Desc.ignoreDeleteKey)
        Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
            // Neither the grid nor a cell being edited sees the key.
            if (e.GetKeyCode() != WXK_DELETE && e.GetKeyCode() != WXK_NUMPAD_DELETE)
                e.Skip();
        });
    CentreOnParent();
}

// Shows the dialog and waits for its end. The result passes through EndCodeOf() and is not
// ShowModal()'s own number.
int CkvsGridDialog::DoModal()
{
    Build();
    return EndCodeOf(ShowModal());
}

// Shares the grid's visible width among the columns, starting from the design widths each time and
// not from the current ones, so that repeated resizing does not add up rounding errors. Does
// nothing until Build() has measured the columns.
void CkvsGridDialog::FitColumns()
{
    if (!m_pGrid || m_DesignWidths.empty())
        return;
    std::vector<int> widths = m_DesignWidths;
    const int cols = static_cast<int>(widths.size());
    const int target = m_pGrid->GetClientSize().x - m_pGrid->GetRowLabelSize() - (cols - 1);
    // Narrow windows keep readable columns and scroll instead.
    FitColumnWidths(widths, std::max(target, cols * FromDIP(40)));
    // The batch holds back repainting until the last column is set.
    m_pGrid->BeginBatch();
    // A header is never cut: a narrow window scrolls instead.
    for (int c = 0; c < cols && c < m_pGrid->GetNumberCols(); ++c)
        m_pGrid->SetColSize(c, std::max(widths[c], m_HeaderWidths[c]));
    m_pGrid->EndBatch();
}

// The grid handles the event first, through Skip(), and the columns are fitted only after the
// current event is done, when the client width is settled.
void CkvsGridDialog::OnGridSize(wxSizeEvent& event)
{
    event.Skip();
    CallAfter([this] { FitColumns(); });
}

// Copies the grid's selected blocks and cursor into the model, replacing the selection it held.
// The grid counts from 0 and the model from 1: rows 0 to 2 of column 1 become {2, 1, 2, 3}, in the
// order left, top, right, bottom. Without a cursor the model keeps its active cell.
void CkvsGridDialog::PullSelection()
{
    kyGridModel& model = Binding().m_Grid;
    model.ClearSelection();
    for (const wxGridBlockCoords& b : m_pGrid->GetSelectedBlocks())
        model.AddSelection({b.GetLeftCol() + 1, b.GetTopRow() + 1, b.GetRightCol() + 1, b.GetBottomRow() + 1});
    // The cursor is the active cell the logic reads (the criteria or material to assign, Apply to Selected Rows).
    if (m_pGrid->GetGridCursorRow() >= 0 && m_pGrid->GetGridCursorCol() >= 0)
        model.SetActiveCell(m_pGrid->GetGridCursorRow() + 1, m_pGrid->GetGridCursorCol() + 1);
}

// Shows the model's state after the logic has run. The table is synced first, because the active
// row may be one that was just added. A valid active cell gets the cursor; otherwise the model's
// shown row is only scrolled into view. Of the selection only its absence is carried over: a
// selection still in the model leaves the grid's blocks as they are.
void CkvsGridDialog::PushModel()
{
    kyGridModel& model = Binding().m_Grid;
    m_pTable->Sync();
    if (model.ActiveRow() >= 1 && model.ActiveRow() <= model.Rows() && model.ActiveCol() >= 1) {
        m_pGrid->SetGridCursor(model.ActiveRow() - 1, model.ActiveCol() - 1);
        m_pGrid->MakeCellVisible(model.ActiveRow() - 1, model.ActiveCol() - 1);
    } else if (model.ShownRow() >= 1 && model.ShownRow() <= model.Rows()) {
        m_pGrid->MakeCellVisible(model.ShownRow() - 1, 0);
    }
    if (model.Selection().empty())
        m_pGrid->ClearSelection();
}

// The binding decides whether the dialog may end. If it refuses, the dialog stays open with the
// cursor on the cell the logic made active, ready for correction.
void CkvsGridDialog::PressOK()
{
    // A cell still being edited counts.
    if (m_pGrid->IsCellEditControlEnabled())
        m_pGrid->SaveEditControlValue(), m_pGrid->DisableCellEditControl();
    // Must follow the end of the cell edit: saving the edit can run OnCellChanged() and so change
    // the model.
    PullSelection();
    if (Binding().OK(m_Port)) {
        EndModal(wxID_OK);
        return;
    }
    PushModel();
    m_pGrid->SetFocus();
}

// The callback returns the entry that is really shown, which need not be the one asked for. If the
// user picks 3 and it returns 1, the list goes back to 1 and the focus moves to the grid. Setting
// the selection in code sends no choice event, so this does not call itself again.
void CkvsGridDialog::ChooseSelector(int index)
{
    if (!m_pSelector || !m_Desc.selector || !m_Desc.selector->choose)
        return;
    if (m_pGrid->IsCellEditControlEnabled())
        m_pGrid->SaveEditControlValue(), m_pGrid->DisableCellEditControl();
    PullSelection();
    const int shown = m_Desc.selector->choose(m_Port, index);
    m_pSelector->SetSelection(shown);
    PushModel();
    if (shown != index)
        m_pGrid->SetFocus(); // on the refused row
}

void CkvsGridDialog::OnCharHook(wxKeyEvent& event)
{
    // Delete would empty cells that the table reads as refused rows; it does nothing here.
    if (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_NUMPAD_DELETE)
        return;
    event.Skip();
}

// Passes the typed count to the binding through m_nNewRows and lets it add the rows. The stored
// count changes only if the text is a whole number; if the text or the binding's logic fails, the
// focus returns to the count and the grid is not refreshed.
void CkvsGridDialog::PressNewRows()
{
    if (m_pGrid->IsCellEditControlEnabled())
        m_pGrid->SaveEditControlValue(), m_pGrid->DisableCellEditControl();
    kyTableBinding& binding = Binding();
    if (m_pRowCount) {
        const auto count = read_whole_int(m_pRowCount->GetValue().utf8_string());
        if (!count) {
            m_Port.Message(IntRangeMessage(1, kMaxNewRows), kyMB_OK, kyMB_ICONWARNING);
            m_Port.FocusItem(kyIDC_ROW_COUNT);
            return;
        }
        binding.m_nNewRows = *count;
    }
    if (!binding.NewRows(m_Port)) {
        m_Port.FocusItem(kyIDC_ROW_COUNT);
        return;
    }
    PushModel();
    m_pGrid->SetFocus();
}

// Handles the clicks of all the dialog's buttons. The controls' values are stored before the
// button's own work, so that the logic finds them up to date. Cancel skips the cell edit and the
// number check, so a half-typed number cannot keep the dialog open.
void CkvsGridDialog::OnButton(wxCommandEvent& event)
{
    kyTableBinding& binding = Binding();
    const int id = event.GetId();
    if (m_pGrid->IsCellEditControlEnabled() && id != wxID_CANCEL)
        m_pGrid->SaveEditControlValue(), m_pGrid->DisableCellEditControl();
    for (const auto& [box, value] : m_Checks)
        if (value)
            *value = box->GetValue() ? 1 : 0;
    // With nothing selected GetSelection() gives -1, and that is what the target receives.
    for (const auto& [choice, value] : m_Choices)
        if (value)
            *value = choice->GetSelection();
    if (id != wxID_CANCEL && !ReadEdits())
        return;
    switch (id) {
    case wxID_OK:
        PressOK();
        return;
    case kyIDC_NEW_ROWS:
        PressNewRows();
        return;
    case kyIDC_PRINT:
        PullSelection();
        binding.Print(m_Port);
        return;
    case kyIDC_SAVE:
        binding.Save(m_Port, GetHost().GetProfileInt("Preferences", "SpreadsheetAppendSave", 0) != 0);
        return;
    // Cutting works on the selected rows, so the selection goes into the model before it, and the
    // changed rows come back after it.
    case kyIDC_CUT_ROWS:
        PullSelection();
        binding.CutRows(m_Port);
        PushModel();
        return;
    default:
        break;
    }
    // The buttons beside the lists work like the table's own, so both kinds are searched together.
    // The pointers lead into m_Desc, which must not change during the search.
    std::vector<const kyTableButton*> own;
    for (const kyTableButton& b : m_Desc.buttons)
        own.push_back(&b);
    for (const kyTableChoice& c : m_Desc.choices)
        own.push_back(&c.button);
    for (const kyTableButton* pb : own)
        if (const kyTableButton& b = *pb; b.controlId == id) {
            PullSelection();
            // A finish callback may end the dialog as OK does; if it returns false, the dialog
            // stays and shows the model again. An action callback never ends it, and is not run
            // when there is a finish.
            if (b.finish) {
                if (b.finish(m_Port)) {
                    EndModal(wxID_OK);
                    return;
                }
            } else if (b.action) {
                b.action(m_Port);
            }
            PushModel();
            return;
        }
    // Cancel arrives here too: skipping the event lets wxDialog close the window with wxID_CANCEL.
    event.Skip();
}

// Stores the numbers above the grid in order and stops at the first text that is not a number,
// with the focus on it and the text selected. Edits before that one have already been stored by
// then.
bool CkvsGridDialog::ReadEdits()
{
    for (const auto& [edit, value] : m_Edits) {
        // For example, 0.30000000000000004 is shown as 0.3. Reading the untouched text back would
        // store 0.3 and lose the last digits.
        const std::string text = edit->GetValue().utf8_string();
        // A text left as shown keeps the full value.
        if (value && text == kyFormat("%.15g", *value))
            continue;
        const auto typed = read_whole_real(text);
        if (!typed) {
            m_Port.Message("Please enter a number.", kyMB_OK, kyMB_ICONWARNING);
            edit->SetFocus();
            edit->SelectAll();
            return false;
        }
        if (value)
            *value = *typed;
    }
    return true;
}

// The logic gets the current selection first, then the clicked cell counted from 1. Only the table
// is synced afterwards, so the cursor and the scroll position stay where the user has them.
void CkvsGridDialog::OnRightClick(wxGridEvent& event)
{
    PullSelection();
    Binding().RightClick(m_Port, event.GetRow() + 1, event.GetCol() + 1);
    m_pTable->Sync();
}

// Runs after a cell has taken its new value, also when a button press ends the edit. The sync
// shows what the logic changed in the model in response.
void CkvsGridDialog::OnCellChanged(wxGridEvent& event)
{
    Binding().CellChanged(m_Port, event.GetRow() + 1, event.GetCol() + 1);
    m_pTable->Sync();
    event.Skip();
}
