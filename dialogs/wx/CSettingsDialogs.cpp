/*
 * Builds and runs two modal dialogs, one for units and number formats and one for colours, each a
 * wxDialog that also inherits the model it edits. DoModal builds the controls once, shows the
 * dialog and returns its end code. What is shown comes from the model: handlers change the model,
 * then redraw through ShowRows or RefreshLists. PressOK puts the remaining control values into the
 * model before it ends the dialog, so the caller can read them there. Controls are registered in
 * m_Port under logic ids, by which Control and PressButton find them.
 */
#include "dialogs/wx/CSettingsDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "dialogs/wx/kyWxGridKeys.h"

namespace {

wxArrayString wx_items(const std::vector<std::string>& items)
{
    wxArrayString out;
    for (const std::string& s : items)
        out.Add(wxString::FromUTF8(s));
    return out;
}

// The units dialog's groups and the categories in each.
struct kyUnitsGroup {
    const char* title;
    std::vector<int> categories;
};
// Build places the groups in this order, two to a column, and fills m_Controls from them. Each
// category below kUnitCategoryCount has to be in a group: ShowRows and ReadRows go through all of
// them and would use null controls for one left out.
const kyUnitsGroup kUnitsGroups[] = {
    {"Geometry:", {UC_LENGTH, UC_DIMENSION, UC_TRANSLATIONAL_DISPLACEMENT, UC_ROTATIONAL_DISPLACEMENT}},
    {"Loads", {UC_FORCE, UC_LINEAR_FORCE, UC_MOMENT, UC_LINEAR_MOMENT, UC_SURFACE_PRESSURE, UC_TEMPERATURE}},
    {"Properties", {UC_MODULUS, UC_WEIGHT_DENSITY, UC_REINFORCEMENT_AREA, UC_STRESS}},
    {"Spring constants",
     {UC_NODAL_TRANSLATIONAL_SPRING, UC_NODAL_ROTATIONAL_SPRING, UC_LINE_TRANSLATIONAL_SPRING,
      UC_SURFACE_TRANSLATIONAL_SPRING}},
};

// The handler has run by the time ProcessEvent returns, so the caller sees its result at once. The
// event carries the button's own wx id, not the logic id it was looked up by. A null button is
// ignored.
void press(wxWindow* button)
{
    if (!button)
        return;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// COLORREF and wxColour's packed form both keep red in the lowest byte, then green, then blue, so
// no bytes are swapped: 0x000000FF is pure red in both.
wxColour colour_of(COLORREF c)
{
    return wxColour(static_cast<unsigned long>(c));
}

// The colour column shows its colour on selected rows too: the selection would hide what is being changed.
class kyColourCellRenderer : public wxGridCellStringRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col, bool) override
    {
        // Passing false for the selected state makes the base class paint the cell's own
        // background instead of the selection colour.
        wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, false);
    }
    // The copy has to be of this class: a copy of the base class would paint the selection again.
    wxGridCellRenderer* Clone() const override { return new kyColourCellRenderer; }
};

} // namespace

CUnitsDlg::CUnitsDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Units and Precisions"), m_Port(this) {}

void CUnitsDlg::Build()
{
    // Build is public, so the controls can be made before DoModal; its own call then returns here
    // and keeps them.
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    const int gap = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* note = new wxStaticText(
        this, wxID_ANY, "Check the box to the right of each unit to convert existing data associated with that unit.");
    top->Add(note, 0, wxALL, 2 * gap);
    m_Port.Register(1244, note);

    const wxArrayString formats = wx_items(FormatItems());
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* column = nullptr;
    int groupIndex = 0;
    for (const kyUnitsGroup& g : kUnitsGroups) {
        // An even index starts a new column: groups 0 and 1 share the first, 2 and 3 the second.
        // Index 0 is even, so column is set before its first use.
        if (groupIndex++ % 2 == 0) {
            column = new wxBoxSizer(wxVERTICAL);
            columns->Add(column, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
        }
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, g.title);
        auto* grid = new wxFlexGridSizer(4, gap, gap);
        grid->AddGrowableCol(1, 1);
        for (int k : g.categories) {
            wxWindow* parent = box->GetStaticBox();
            const kyUnitsRow& row = UnitsRows[k];
            grid->Add(new wxStaticText(parent, wxID_ANY, row.label), 0, wxALIGN_CENTER_VERTICAL);
            RowControls& c = m_Controls[k];
            c.unit = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wx_items(UnitItems(k)));
            c.format = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, formats);
            c.convert = new wxCheckBox(parent, wxID_ANY, wxString());
            c.convert->SetToolTip("Convert existing data");
            grid->Add(c.unit, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
            grid->Add(c.format, 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(c.convert, 0, wxALIGN_CENTER_VERTICAL);
            m_Port.Register(row.unitList, c.unit);
            m_Port.Register(row.formatList, c.format);
            m_Port.Register(row.convertBox, c.convert);
        }
        box->Add(grid, 0, wxEXPAND | wxALL, gap);
        column->Add(box, 0, wxEXPAND | wxBOTTOM, gap);
    }
    top->Add(columns, 1, wxEXPAND | wxALL, gap);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> kButtons[] = {
        {kyIDC_UNITS_CHECK_ALL, "Check All"},
        {kyIDC_UNITS_CLEAR_ALL, "Clear All"},
        {kyIDC_UNITS_ENGLISH, "Default English"},
        {kyIDC_UNITS_METRIC, "Default Metric"},
        {kyIDC_UNITS_CONSISTENT_ENGLISH, "Consistent English"},
        {kyIDC_UNITS_CONSISTENT_METRIC, "Consistent Metric"},
    };
    for (const auto& [id, text] : kButtons) {
        auto* b = new wxButton(this, wxID_ANY, text);
        // A lambda cannot capture a structured binding before C++20, hence the copy.
        const int logicId = id;
        b->Bind(wxEVT_BUTTON, [this, logicId](wxCommandEvent&) {
            // ShowRows below rewrites every control from m_Rows, so choices made since the last
            // read are stored first. Without this, Check All would undo a unit the user has just
            // picked.
            ReadRows();
            if (logicId == kyIDC_UNITS_CHECK_ALL || logicId == kyIDC_UNITS_CLEAR_ALL)
                CheckAll(logicId == kyIDC_UNITS_CHECK_ALL);
            else
                LoadPreset(logicId);
            ShowRows();
        });
        m_Port.Register(id, b);
        buttons->Add(b, 0, wxRIGHT, gap);
    }
    top->Add(buttons, 0, wxALL, gap);
    m_pSave = new wxCheckBox(this, wxID_ANY, "Save as defaults for future use");
    m_Port.Register(kyIDC_UNITS_SAVE, m_pSave);
    top->Add(m_pSave, 0, wxALL, 2 * gap);

    auto* okCancel = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    okCancel->AddButton(ok);
    okCancel->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    okCancel->Realize();
    m_Port.Register(kyIDC_OK, ok);
    top->Add(okCancel, 0, wxEXPAND | wxALL, 2 * gap);
    // The handler does not skip the event, so wxDialog's own handling of wxID_OK does not run and
    // PressOK decides how the dialog ends.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); });
    SetSizer(top);

    // Init runs when all the controls are registered, and ShowRows follows it so that the controls
    // start from the rows Init leaves.
    kyUnitsModel::Init();
    ShowRows();
    m_pSave->SetValue(m_bSaveAsDefaults != 0);
    // A locked model's data stay as they are: the boxes show the flags and cannot change them.
    for (RowControls& c : m_Controls)
        c.convert->Enable(!m_bLocked);
    m_Port.EnableItem(kyIDC_UNITS_CHECK_ALL, !m_bLocked);
    m_Port.EnableItem(kyIDC_UNITS_CLEAR_ALL, !m_bLocked);
    // Fitting comes last, when the texts and list entries that decide the control widths are in
    // place.
    top->SetSizeHints(this);
    CentreOnParent();
}

void CUnitsDlg::ShowRows()
{
    for (int i = 0; i < kUnitCategoryCount; ++i) {
        RowControls& c = m_Controls[i];
        // unit and format are positions in the lists that filled the two choices, so they have a
        // meaning only together with the order of UnitItems and FormatItems.
        c.unit->SetSelection(m_Rows[i].unit);
        c.format->SetSelection(m_Rows[i].format);
        c.convert->SetValue(m_Rows[i].convert != 0);
    }
}

void CUnitsDlg::ReadRows()
{
    for (int i = 0; i < kUnitCategoryCount; ++i) {
        const RowControls& c = m_Controls[i];
        // With nothing chosen GetSelection gives wxNOT_FOUND, which is -1, and that goes into the
        // row unchanged.
        m_Rows[i].unit = c.unit->GetSelection();
        m_Rows[i].format = c.format->GetSelection();
        m_Rows[i].convert = c.convert->GetValue();
    }
}

void CUnitsDlg::PressButton(int controlId)
{
    press(Control(controlId));
}

// The rows are read before Store so that it works on what the controls show. Nothing here can
// refuse the values, so the result is always true. Cancel does not come this way and leaves Store
// uncalled.
bool CUnitsDlg::PressOK()
{
    ReadRows();
    Store();
    m_bSaveAsDefaults = m_pSave->GetValue();
    EndModal(wxID_OK);
    return true;
}

int CUnitsDlg::DoModal()
{
    Build();
    return EndCodeOf(ShowModal());
}

CColorSettingsDlg::CColorSettingsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Colors", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Port(this)
{
}

void CColorSettingsDlg::Build()
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    const int gap = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> kLists[] = {{kyIDC_COLORS_GENERAL, "Graphical Entity"},
                                                  {kyIDC_COLORS_CASES, "Load Case"}};
    for (const auto& [id, header] : kLists) {
        const int list = id;
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(330, 420)));
        GuardGridMovingKeys(*grid);
        // The grid starts without rows; RefreshLists adds them at the end of Build. Selecting
        // whole rows lets ModifySelected test column 0 alone.
        grid->CreateGrid(0, 2, wxGrid::wxGridSelectRows);
        grid->SetColLabelValue(0, header);
        grid->SetColLabelValue(1, "Color");
        grid->SetColSize(0, 23 * grid->GetCharWidth());
        grid->SetColSize(1, 12 * grid->GetCharWidth());
        grid->SetRowLabelSize(FromDIP(5 * grid->GetCharWidth()));
        grid->EnableEditing(false);
        auto* colourColumn = new wxGridCellAttr;
        // The renderer belongs to the column while RefreshLists sets a background on each cell;
        // the grid combines both when it draws. The grid takes over the attribute and releases it.
        colourColumn->SetRenderer(new kyColourCellRenderer);
        grid->SetColAttr(1, colourColumn);
        grid->DisableDragRowSize();
        // Grid rows count from 0 and the model's rows from 1, so the first row is passed on as 1.
        grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this, list](wxGridEvent& e) { DoubleClick(list, e.GetRow() + 1); });
        grid->Bind(wxEVT_GRID_LABEL_LEFT_DCLICK, [this, list](wxGridEvent& e) {
            // A double-click on a column header arrives with row -1 and is ignored.
            if (e.GetRow() >= 0)
                DoubleClick(list, e.GetRow() + 1);
        });
        m_Port.Register(id, grid);
        (list == kyIDC_COLORS_GENERAL ? m_pGeneral : m_pCases) = grid;
        column->Add(grid, 1, wxEXPAND | wxALL, gap);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        const int buttonId = list == kyIDC_COLORS_GENERAL ? kyIDC_COLORS_MODIFY_GENERAL : kyIDC_COLORS_MODIFY_CASES;
        auto* modify = new wxButton(this, wxID_ANY, "Modify Selected...");
        modify->Bind(wxEVT_BUTTON, [this, list](wxCommandEvent&) { ModifySelected(list); });
        m_Port.Register(buttonId, modify);
        row->Add(modify, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, gap);
        row->Add(new wxStaticText(this, wxID_ANY, "(double-click to modify single item)"), 0, wxALIGN_CENTER_VERTICAL);
        column->Add(row, 0, wxALL, gap);
        lists->Add(column, 1, wxEXPAND);
    }
    top->Add(lists, 1, wxEXPAND | wxALL, gap);

    m_pWhite = new wxCheckBox(this, wxID_ANY, "Use white background for image captures");
    m_pCue = new wxCheckBox(this, wxID_ANY, "Use color cues for different materials");
    m_pSave = new wxCheckBox(this, wxID_ANY, "Save colors for future use");
    m_Port.Register(kyIDC_COLORS_WHITE_BACKGROUND, m_pWhite);
    m_Port.Register(kyIDC_COLORS_MATERIAL_CUE, m_pCue);
    m_Port.Register(kyIDC_COLORS_SAVE, m_pSave);
    for (wxCheckBox* box : {m_pWhite, m_pCue, m_pSave})
        top->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 2 * gap);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    auto* reset = new wxButton(this, wxID_ANY, "Reset to defaults");
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Reset works on the model, so the lists and two of the boxes are loaded again from it.
        // The save box keeps what the user set.
        Reset();
        RefreshLists();
        m_pWhite->SetValue(m_bWhiteBackground != 0);
        m_pCue->SetValue(m_bMaterialColorCue != 0);
    });
    m_Port.Register(kyIDC_COLORS_RESET, reset);
    bottom->Add(reset, 0, wxALIGN_CENTER_VERTICAL);
    bottom->AddStretchSpacer();
    auto* okCancel = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, "Apply");
    ok->SetDefault();
    okCancel->AddButton(ok);
    okCancel->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    okCancel->Realize();
    m_Port.Register(kyIDC_OK, ok);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); });
    bottom->Add(okCancel, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(bottom, 0, wxEXPAND | wxALL, 2 * gap);
    SetSizer(top);

    m_pWhite->SetValue(m_bWhiteBackground != 0);
    m_pCue->SetValue(m_bMaterialColorCue != 0);
    m_pSave->SetValue(m_bSaveColors != 0);
    RefreshLists();
    top->SetSizeHints(this);
    CentreOnParent();
}

// Null for an id that is neither of the two lists, and for both lists until Build has run.
wxGrid* CColorSettingsDlg::Grid(int list)
{
    return list == kyIDC_COLORS_GENERAL ? m_pGeneral : list == kyIDC_COLORS_CASES ? m_pCases : nullptr;
}

// Build must have run, since the grids are used without a check. Only the difference in rows is
// added or removed: with 8 rows shown and 5 wanted, DeleteRows(5, 3) drops the last three. With an
// unchanged count the rows are overwritten in place, so the user's selection stays for a further
// change.
void CColorSettingsDlg::RefreshLists()
{
    for (int list : {kyIDC_COLORS_GENERAL, kyIDC_COLORS_CASES}) {
        wxGrid* grid = Grid(list);
        // Holds back repainting until the end of this pass of the loop, so the list does not
        // flicker while it is filled.
        wxGridUpdateLocker lock(grid);
        const int top = grid->GetFirstFullyVisibleRow();
        const int rows = Rows(list);
        if (grid->GetNumberRows() > rows)
            grid->DeleteRows(rows, grid->GetNumberRows() - rows);
        else if (grid->GetNumberRows() < rows)
            grid->AppendRows(rows - grid->GetNumberRows());
        for (int r = 0; r < rows; ++r) {
            grid->SetCellValue(r, 0, wxString::FromUTF8(RowText(list, r + 1)));
            grid->SetCellBackgroundColour(r, 1, colour_of(RowColor(list, r + 1)));
        }
        // The list may have become shorter: a first visible row of 12 is not restored when 10 rows
        // remain.
        if (top >= 0 && top < rows)
            grid->MakeCellVisible(top, 0);
        grid->ForceRefresh();
    }
}

void CColorSettingsDlg::ModifySelected(int list)
{
    wxGrid* grid = Grid(list);
    if (!grid || grid->GetNumberRows() == 0)
        return;
    // Rows are collected as the model counts them, so selected grid rows 0 and 3 become {1, 4}. An
    // empty selection is still passed on, together with the cursor row, which is 0 when the grid
    // has no cursor.
    std::vector<int> selected;
    for (int r = 0; r < grid->GetNumberRows(); ++r)
        if (grid->IsInSelection(r, 0))
            selected.push_back(r + 1);
    // The qualified name is needed because the dialog's own ModifySelected hides the model's. The
    // lists are redrawn only when the model returns true.
    if (kyColorDataModel::ModifySelected(m_Port, list, grid->GetGridCursorRow() + 1, selected))
        RefreshLists();
}

void CColorSettingsDlg::DoubleClick(int list, int row)
{
    if (ModifyRow(m_Port, list, row))
        RefreshLists();
}

void CColorSettingsDlg::PressButton(int controlId)
{
    press(Control(controlId));
}

bool CColorSettingsDlg::PressOK()
{
    // Only the three flags are copied. The colours need no copying, because the lists are drawn
    // from the model and never hold a colour of their own choosing.
    m_bWhiteBackground = m_pWhite->GetValue();
    m_bMaterialColorCue = m_pCue->GetValue();
    m_bSaveColors = m_pSave->GetValue();
    EndModal(wxID_OK);
    return true;
}

int CColorSettingsDlg::DoModal()
{
    Build();
    return EndCodeOf(ShowModal());
}
