/*
 * Shows one result table in a grid while kyResultsView makes the contents. Build creates the view
 * from the caller's members, then the controls, and fills the grid through Refresh. A new
 * combination or a change of the selected-only box takes the same path: the view rebuilds its
 * table, Sync brings the grid in line with the model, FitColumns shares out the width, and an
 * error goes to Fail. Print and Save work on the view's grid model, not on the wxGrid cells.
 */
#include "dialogs/wx/CResultsDlg.h"

#include <algorithm>
#include <filesystem>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/shell/CMainDoc.h"
#include "dialogs/core/kvsGridRoutines.h"
#include "dialogs/wx/CkvsGridTable.h"
#include "dialogs/wx/kyWxGridKeys.h"
#include "fem/model/CkyStruct.h"
#include "tools/kvsHost.h"

namespace {

enum { kIdLabel = 8083, kIdCombo = 3213, kIdShowSelected = 3379, kIdGrid = 1348 };

} // namespace

CResultsDlg::CResultsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_Port(this)
{
}

CResultsDlg::~CResultsDlg() = default;

void CResultsDlg::Build()
{
    // Without m_pStruct nothing is built and m_bBuilt stays false, so a later call can still build
    // once the member is set.
    if (m_bBuilt || !m_pStruct)
        return;
    m_bBuilt = true;
    m_pView = std::make_unique<kyResultsView>(*m_pStruct, m_nResultType, m_nEntityId);
    const kyResultFrame& frame = m_pView->Frame();
    SetTitle(wxString::FromUTF8(frame.caption));

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* choose = new wxBoxSizer(wxHORIZONTAL);
    m_pLabel = new wxStaticText(this, kIdLabel, wxString::FromUTF8(frame.comboLabel));
    m_pCombo = new wxChoice(this, kIdCombo);
    for (const std::string& e : frame.entries)
        m_pCombo->Append(wxString::FromUTF8(e));
    if (!frame.entries.empty())
        m_pCombo->SetSelection(0);
    m_pShowSelected = new wxCheckBox(this, kIdShowSelected, "Show selected only");
    m_pShowSelected->SetValue(m_pView->ShowSelected());
    choose->Add(m_pLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    choose->Add(m_pCombo, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(16));
    choose->Add(m_pShowSelected, 0, wxALIGN_CENTER_VERTICAL);
    m_pLabel->Show(frame.showCombo);
    m_pCombo->Show(frame.showCombo);
    m_pShowSelected->Show(frame.showSelectedOnly);

    m_pGrid = new wxGrid(this, kIdGrid, wxDefaultPosition, FromDIP(wxSize(700, 360)));
    GuardGridMovingKeys(*m_pGrid);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // A button has two ids: the one the port knows it by and the one wxWidgets sees. They differ
    // for Close, which is kyIDC_CANCEL to the port but wxID_CANCEL to the dialog, so Escape and
    // the standard cancel handling work.
    auto addButton = [&](int logicId, int wxId, const char* label) {
        auto* b = new wxButton(this, wxId, label);
        m_Port.Register(logicId, b);
        buttons->Add(b, 0, wxRIGHT, FromDIP(6));
        return b;
    };
    addButton(kyIDC_PRINT, kyIDC_PRINT, "Print...");
    addButton(kyIDC_SAVE, kyIDC_SAVE, "Save...");
    // Information and statistics: the three buttons in one row above the grid.
    if (!frame.compact)
        buttons->AddStretchSpacer();
    wxButton* close = addButton(kyIDC_CANCEL, wxID_CANCEL, "Close");
    close->SetDefault();
    SetEscapeId(wxID_CANCEL);
    // If neither control is wanted, the row never gets a parent sizer and has to be deleted here.
    // Deleting a sizer leaves its windows alone: the hidden combo and check box stay children of
    // the dialog and their pointers stay valid.
    if (frame.showCombo || frame.showSelectedOnly)
        top->Add(choose, 0, wxEXPAND | wxALL, FromDIP(6));
    else
        delete choose;
    if (frame.compact) {
        top->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(6));
        top->Add(m_pGrid, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(6));
    } else {
        top->Add(m_pGrid, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(6));
        top->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(6));
    }
    SetSizer(top);

    kyHost& host = GetHost();
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const int points = host.GetProfileInt("Preferences", "SpreadFontSize", 7);
    // Settings from 1 to 99 are used but raised to at least 8, so the default 7 gives 8 and 12
    // stays 12. Outside that range the system font keeps its own size.
    if (points > 0 && points < 100)
        font.SetPointSize(std::max(points, 8));
    m_pGrid->SetDefaultCellFont(font);
    m_pGrid->SetLabelFont(font.Bold());
    kyGridModel& model = m_pView->Grid();
    model.m_crEvenRows = m_crAltRowColor;
    m_pTable = new CkvsGridTable(model);
    // The true hands the table to the grid, which deletes it; m_pTable is only for calling Sync.
    m_pGrid->SetTable(m_pTable, true, wxGrid::wxGridSelectCells);
    m_pGrid->EnableEditing(false);
    const int textHeight = m_pGrid->GetCharHeight() + FromDIP(6);
    // The row height setting is a minimum that gives way to the text. With setting 14 and a
    // character height of 15 at 100% scaling, rows become 21 high and the column header 42.
    const int rowHeight = std::max(host.GetProfileInt("Preferences", "SpreadRowHeight", 14), textHeight);
    m_pGrid->SetDefaultRowSize(rowHeight, true);
    m_pGrid->SetColLabelSize(2 * rowHeight);
    const bool rowHeaders = host.GetProfileInt("Preferences", "ShowGridRowHeader", 1) != 0;
    m_pGrid->SetRowLabelSize(rowHeaders ? FromDIP(6 * m_pGrid->GetCharWidth() + 8) : 0);
    m_pGrid->SetColLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
    m_pGrid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTER);
    m_pGrid->DisableDragRowSize();

    const wxSize screen = wxGetDisplaySize();
    // On a 1920 by 1080 screen at 100% scaling this gives 1000 by 560, and the compact form turns
    // it into 650 by 672.
    wxSize size(std::min(FromDIP(1000), screen.x * 9 / 10), std::min(FromDIP(560), screen.y * 8 / 10));
    if (frame.compact) // narrower and taller
        size = wxSize(size.x * 65 / 100, std::min(size.y * 12 / 10, screen.y * 9 / 10));
    SetSize(size);
    SetMinSize(FromDIP(wxSize(420, 300)));
    Layout();

    Bind(wxEVT_BUTTON, &CResultsDlg::OnButton, this);
    m_pCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SelectCombination(m_pCombo->GetSelection()); });
    m_pShowSelected->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ToggleShowSelected(m_pShowSelected->GetValue()); });
    m_pGrid->Bind(wxEVT_SIZE, &CResultsDlg::OnGridSize, this);
    // The first fill comes after Layout, so FitColumns finds the grid at its real width. If it
    // fails, only m_bFailed is set, because the dialog is not modal yet.
    Refresh();
    // Wide enough for every header of the first table, within the screen.
    if (!frame.compact && m_pView->Table().built) {
        wxClientDC dc(m_pGrid);
        dc.SetFont(m_pGrid->GetLabelFont());
        int headers = m_pGrid->GetRowLabelSize() + FromDIP(40);
        for (const std::string& h : m_pView->Table().headers)
            headers += dc.GetTextExtent(wxString::FromUTF8(h)).x + FromDIP(12);
        // The window only grows here. If the headers need 1300 pixels and the window has 1000 on a
        // 1920 screen, it becomes 1300; the limit there is 1824.
        const int width = std::min(std::max(GetSize().x, headers), screen.x * 95 / 100);
        if (width > GetSize().x) {
            SetSize(wxSize(width, GetSize().y));
            Layout();
            FitColumns();
        }
    }
    CentreOnParent();
}

// Build can leave nothing to show in two ways: no model, so no view, or a first table that failed,
// whose message has already appeared. Both return as cancelled without opening the window.
int CResultsDlg::DoModal()
{
    Build();
    if (!m_pView)
        return kyIDCANCEL;
    if (m_bFailed)
        return kyIDCANCEL;
    return EndCodeOf(ShowModal());
}

// EndModal may be called only while the modal loop runs. During Build the flag alone does the
// work, and DoModal looks at it afterwards. Nothing clears the flag, so this dialog object cannot
// be shown again after a failure.
void CResultsDlg::Fail(const std::string& error)
{
    m_Port.Message(error, kyMB_OK, kyMB_ICONNONE);
    m_bFailed = true;
    if (IsModal())
        EndModal(wxID_CANCEL);
}

void CResultsDlg::Refresh()
{
    if (!m_pView)
        return;
    std::string error;
    const bool ok = m_pView->Refresh(error);
    // Sync comes before the result is looked at, so the grid already matches the model when Fail
    // opens its message box and the window may repaint.
    m_pTable->Sync();
    FitColumns();
    if (!ok) {
        Fail(error);
        return;
    }
    if (!m_pView->Caption().empty())
        SetTitle(wxString::FromUTF8(m_pView->Caption()));
    // Red cells and every change of rows reach the grid.
    m_pGrid->ForceRefresh();
}

void CResultsDlg::SelectCombination(int index)
{
    if (!m_pView)
        return;
    // SetSelection sends no choice event, so a call from code does not come back here a second
    // time.
    if (m_pCombo->GetSelection() != index)
        m_pCombo->SetSelection(index);
    std::string error;
    const bool ok = m_pView->SelectCombination(index, error);
    m_pTable->Sync();
    FitColumns();
    if (!ok) {
        Fail(error);
        return;
    }
    if (!m_pView->Caption().empty())
        SetTitle(wxString::FromUTF8(m_pView->Caption()));
    m_pGrid->ForceRefresh();
}

void CResultsDlg::ToggleShowSelected(bool on)
{
    if (!m_pView)
        return;
    // SetValue sends no check box event either, so this does not call itself.
    m_pShowSelected->SetValue(on);
    std::string error;
    const bool ok = m_pView->SetShowSelected(on, error);
    m_pTable->Sync();
    FitColumns();
    if (!ok)
        Fail(error);
    else
        m_pGrid->ForceRefresh();
}

void CResultsDlg::FitColumns()
{
    if (!m_pGrid || !m_pView)
        return;
    const kyResultTable& t = m_pView->Table();
    const int cols = m_pGrid->GetNumberCols();
    const int width = m_pGrid->GetClientSize().x - m_pGrid->GetRowLabelSize();
    // Before the grid has a size there is no width to share; the next size event brings the
    // columns in line.
    if (width <= 0)
        return;
    wxClientDC dc(m_pGrid);
    dc.SetFont(m_pGrid->GetLabelFont());
    // The design widths share the grid's width in proportion; a header is cut only beyond a third of it.
    int total = 0;
    for (int w : t.widths)
        total += std::max(w, 1);
    // If the design widths do not match the number of columns, the total is taken as 10 for each
    // column.
    if (total <= 0 || t.widths.size() != static_cast<std::size_t>(cols))
        total = 10 * cols;
    m_pGrid->BeginBatch();
    for (int c = 0; c < cols; ++c) {
        const int design = static_cast<std::size_t>(c) < t.widths.size() ? t.widths[static_cast<std::size_t>(c)] : 10;
        const int header =
            c < static_cast<int>(t.headers.size())
                ? dc.GetTextExtent(wxString::FromUTF8(t.headers[static_cast<std::size_t>(c)])).x + FromDIP(12)
                : 0;
        // One pixel per column is held back from the shared width. The header sets a lower limit,
        // itself limited to a third: in a 600 pixel grid, a 250 pixel header secures its column
        // 200 pixels.
        m_pGrid->SetColSize(c, std::max(ScaledColumnWidth(design, width - cols, total), std::min(header, width / 3)));
    }
    m_pGrid->EndBatch();
}

void CResultsDlg::OnGridSize(wxSizeEvent& event)
{
    event.Skip();
    // The fit waits until wxGrid has handled the skipped event itself, so the client width it
    // reads is the new one.
    CallAfter([this] { FitColumns(); });
}

// A window titled "Reactions" over a model saved as frame.dat gives "Reactions - frame.dat". A
// model without a path gives its document title, less a trailing " *". If m_pStruct is not a
// CMainDoc, the window title stands alone.
std::string CResultsDlg::SavedTitle() const
{
    // The table and its combination, as the window's title has them, and the model they come from.
    std::string title = GetTitle().utf8_string();
    if (const auto* doc = dynamic_cast<const CMainDoc*>(m_pStruct)) {
        std::string model = doc->GetPathName().empty() ? doc->GetTitle()
                                                       : std::filesystem::path(doc->GetPathName()).filename().string();
        if (model.ends_with(" *"))
            model.resize(model.size() - 2);
        if (!model.empty())
            title += " - " + model;
    }
    return title;
}

void CResultsDlg::OnButton(wxCommandEvent& event)
{
    kyGridModel& model = m_pView->Grid();
    switch (event.GetId()) {
    case kyIDC_PRINT:
        // Blocks of an earlier print are dropped first, or they would be added to the present
        // ones.
        model.ClearSelection();
        // wxGrid counts from 0 and the model's cells from 1, in the order left, top, right,
        // bottom: columns 0 to 2 of rows 0 to 4 become {1, 1, 3, 5}.
        for (const wxGridBlockCoords& b : m_pGrid->GetSelectedBlocks())
            model.AddSelection({b.GetLeftCol() + 1, b.GetTopRow() + 1, b.GetRightCol() + 1, b.GetBottomRow() + 1});
        PrintSpreadSelection(model, m_Port, GetTitle().utf8_string());
        return;
    case kyIDC_SAVE:
        ExportSpreadData(model, m_Port, GetHost().GetProfileInt("Preferences", "SpreadsheetAppendSave", 0) != 0,
                         SavedTitle());
        return;
    default:
        // Close arrives here too and must be skipped, so that wxDialog ends the modal loop.
        event.Skip();
    }
}
