/*
 * Puts the property tables and the two shape viewers into wxWidgets windows. A viewer builds its
 * controls once and then keeps a grid model and a wxGrid in step: PushModel carries the model to
 * the grid, and PullSelection carries the user's selection back before a print or a pick. The
 * section dialog reaches the viewers through two callbacks, which copy its settings into a modal
 * dialog and take a section back only when that dialog ends with OK.
 */
#include "dialogs/wx/CPropertyTableDialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/core/kvsGridRoutines.h"
#include "dialogs/wx/CkvsGridTable.h"
#include "dialogs/wx/kyWxGridKeys.h"
#include "tools/kvsHost.h"

CSectionDlg::CSectionDlg(wxWindow* parent) : CkvsGridDialog(parent)
{
    m_runAiscViewer = AiscShapePicker(this);
    // The dialog lives only for this call, so the four settings go in before DoModal and the
    // picked section must be copied out before returning. Any other ending leaves the viewer's
    // section as it was.
    m_runNdsViewer = [this](kyNdsShapeViewer& viewer) {
        CNdsDataDlg dialog(this);
        dialog.m_pUnit = viewer.m_pUnit;
        dialog.m_crEvenRow = viewer.m_crEvenRow;
        dialog.m_nShapeFamily = viewer.m_nShapeFamily;
        dialog.m_section = viewer.m_section;
        const int end = dialog.DoModal();
        if (end == kyIDOK)
            viewer.m_section = dialog.m_section;
        return end;
    };
}

CMaterialDlg::CMaterialDlg(wxWindow* parent) : CkvsGridDialog(parent) {}
CThickDlg::CThickDlg(wxWindow* parent) : CkvsGridDialog(parent) {}
CLevelDlg::CLevelDlg(wxWindow* parent) : CkvsGridDialog(parent) {}
CSuptDataDlg::CSuptDataDlg(wxWindow* parent) : CkvsGridDialog(parent) {}
CSpringDataDlg::CSpringDataDlg(wxWindow* parent) : CkvsGridDialog(parent) {}
CCoupledSpringDataDlg::CCoupledSpringDataDlg(wxWindow* parent) : CkvsGridDialog(parent) {}
CMomentReleasesDataDlg::CMomentReleasesDataDlg(wxWindow* parent) : CkvsGridDialog(parent) {}

// The shape viewers.

CkvsShapeViewerDialog::CkvsShapeViewerDialog(wxWindow* parent, const wxString& caption)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Port(this)
{
}

CkvsShapeViewerDialog::~CkvsShapeViewerDialog() = default;

void CkvsShapeViewerDialog::Build()
{
    // DoModal calls Build too, so a caller may build first and run later without getting a second
    // set of controls.
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    const int gap = FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Shape:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    m_pFamilies = new wxChoice(this, 8064);
    for (const std::string& name : FamilyNames())
        m_pFamilies->Append(wxString::FromUTF8(name));
    row->Add(m_pFamilies, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxALL, gap);
    m_pGrid = new wxGrid(this, 1348, wxDefaultPosition, FromDIP(wxSize(900, 420)));
    GuardGridMovingKeys(*m_pGrid);
    top->Add(m_pGrid, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* print = new wxButton(this, kyIDC_PRINT, "Print...");
    auto* save = new wxButton(this, kyIDC_SAVE, "Save...");
    buttons->Add(print, 0, wxRIGHT, gap);
    buttons->Add(save, 0, wxRIGHT, gap);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, gap);
    SetSizer(top);

    // Passing true to SetTable makes the grid the owner that deletes the table; m_pTable is only a
    // borrowed pointer and must not be used after the grid is gone.
    m_pTable = new CkvsGridTable(Model());
    m_pGrid->SetTable(m_pTable, true, wxGrid::wxGridSelectCells);
    m_pGrid->EnableEditing(false);
    m_pGrid->SetColLabelSize(2 * (m_pGrid->GetCharHeight() + FromDIP(6)));
    m_pGrid->SetColLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
    // A family outside the list leaves the choice blank and Family() unchanged.
    if (Family() >= 0 && Family() < static_cast<int>(m_pFamilies->GetCount()))
        m_pFamilies->SetSelection(Family());
    Refresh();
    PushModel();

    // wxGrid always has a cursor; only a cell the user went to counts as the picked row.
    m_pGrid->Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& e) {
        // PushModel moves the grid itself, and m_bPushing keeps those moves from passing as the
        // user's pick. The model counts from 1, so grid cell (0, 0) becomes (1, 1).
        if (!m_bPushing)
            Model().SetActiveCell(e.GetRow() + 1, e.GetCol() + 1);
        e.Skip();
    });
    m_pFamilies->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChooseFamily(m_pFamilies->GetSelection()); });
    print->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The model learns of selected blocks only when they are pulled, so this must precede the
        // print.
        PullSelection();
        PrintSpreadSelection(Model(), m_Port, GetTitle().utf8_string());
    });
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        ExportSpreadData(Model(), m_Port, GetHost().GetProfileInt("Preferences", "SpreadsheetAppendSave", 0) != 0);
    });
    // The event is not skipped, so the stock wxID_OK handling does not close the window when the
    // pick is refused.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); });
    SetSize(FromDIP(wxSize(960, 560)));
    SetMinSize(FromDIP(wxSize(480, 300)));
    CentreOnParent();
}

void CkvsShapeViewerDialog::PushModel()
{
    m_bPushing = true;
    m_pTable->Sync();
    // Every header readable: a narrow window scrolls instead of cutting one.
    wxClientDC dc(m_pGrid);
    dc.SetFont(m_pGrid->GetLabelFont());
    const kyGridModel& model = Model();
    for (int c = 0; c < m_pGrid->GetNumberCols() && c < model.Cols(); ++c) {
        const int text = dc.GetTextExtent(wxString::FromUTF8(model.Column(c + 1).header)).x + FromDIP(12);
        // At 100% scaling a 40 pixel header gives 52 and is widened to 70, or to 130 in the first
        // column; an 80 pixel header gives 92 and keeps it outside the first column.
        m_pGrid->SetColSize(c, std::max(text, FromDIP(c == 0 ? 130 : 70)));
    }
    m_pGrid->ClearSelection();
    // Model rows start at 1 and grid rows at 0: a block with row1 = 3 selects grid row 2, and row1
    // below 1 selects nothing.
    for (const kyGridModel::Block& b : model.Selection())
        if (b.row1 >= 1)
            m_pGrid->SelectRow(b.row1 - 1, true);
    if (model.ShownRow() >= 1 && model.ShownRow() <= model.Rows())
        m_pGrid->MakeCellVisible(model.ShownRow() - 1, 0);
    m_bPushing = false;
}

void CkvsShapeViewerDialog::PullSelection()
{
    kyGridModel& model = Model();
    model.ClearSelection();
    // The order is column, row, column, row, counted from 1. Grid rows 2 to 4 in column 0 become
    // {1, 3, 1, 5}.
    for (const wxGridBlockCoords& b : m_pGrid->GetSelectedBlocks())
        model.AddSelection({b.GetLeftCol() + 1, b.GetTopRow() + 1, b.GetRightCol() + 1, b.GetBottomRow() + 1});
}

void CkvsShapeViewerDialog::ChooseFamily(int family)
{
    // Family() returns a reference to the viewer's own member, so this assignment must come before
    // Refresh, and the grid is pushed only once the model has been refreshed.
    Family() = family;
    Refresh();
    PushModel();
}

bool CkvsShapeViewerDialog::PressOK()
{
    PullSelection();
    if (!Pick())
        return false;
    EndModal(wxID_OK);
    return true;
}

int CkvsShapeViewerDialog::DoModal()
{
    Build();
    return EndCodeOf(ShowModal());
}

std::function<int(kyAiscShapeViewer&)> AiscShapePicker(wxWindow* parent)
{
    // Parent is captured as a bare pointer, so it must outlive the returned function.
    return [parent](kyAiscShapeViewer& viewer) {
        CAiscDataDlg dialog(parent);
        // Assigns only the viewer base: the settings replace those set by the dialog's
        // constructor, while the window part and m_bOpened stay untouched.
        static_cast<kyAiscShapeViewer&>(dialog) = viewer;
        const int end = dialog.DoModal();
        if (end == kyIDOK)
            viewer.m_section = dialog.m_section;
        return end;
    };
}

CAiscDataDlg::CAiscDataDlg(wxWindow* parent) : CkvsShapeViewerDialog(parent, "AISC (14th Edition)  Steel Shapes") {}

std::vector<std::string> CAiscDataDlg::FamilyNames()
{
    // Opening waits for the first call, which Build makes, so it runs after AiscShapePicker has
    // copied the caller's settings in. The flag keeps later calls from opening again.
    if (!m_bOpened)
        m_bOpened = true, Open();
    return kyAiscShapeViewer::Families();
}

CNdsDataDlg::CNdsDataDlg(wxWindow* parent) : CkvsShapeViewerDialog(parent, "NDS Wood Shapes")
{
    Open();
}
