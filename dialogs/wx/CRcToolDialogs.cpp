/*
 * Shows the concrete column sections in a list beside read-only fields for the focused one, and
 * lets the user delete sections or choose one. A list row number is also the index given to
 * FieldsOf and Delete, so the list is refilled after each successful deletion. Build creates the
 * controls, fills them and only then binds the events; from there focus changes lead to
 * ShowFields, and the Delete key and button share DeleteSelected. OK leaves the focused row in
 * m_nSelected.
 */
#include "dialogs/wx/CRcToolDialogs.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/core/kyDialogPort.h"
#include "rc/kyConcreteSection.h"

namespace {

// These ids tie each field's controls to its text: Build creates the edits with them, and
// ShowFields, FieldText and FieldShown search by them. A new field needs an entry both in Build's
// table and in the one in ShowFields.
enum {
    IDC_LIST = 3327,
    IDC_DELETE = 8003,
    IDC_BAR_SIZE = 8116,
    IDC_WIDTH = 3221,
    IDC_HEIGHT = 8102,
    IDC_COVER = 8111,
    IDC_FC = 3436,
    IDC_FY = 3437,
    IDC_AS = 3451,
    IDC_AG = 8119,
    IDC_RATIO = 8120,
    IDC_TOP_BOTTOM_BARS = 8113,
    IDC_LEFT_RIGHT_BARS = 8115,
};

} // namespace

CRcSectionsDlg::CRcSectionsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Concrete Column Sections", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
}

CRcSectionsDlg::~CRcSectionsDlg()
{
    // The list reports its items going while the window base destroys it, after the fields are gone.
    if (m_pList) {
        // Unbind finds a handler only by the same event, method and object as in Build's Bind
        // calls, so the two places must change together. Without Build, m_pList is still null and
        // there is nothing to unbind.
        m_pList->Unbind(wxEVT_LIST_ITEM_FOCUSED, &CRcSectionsDlg::OnItemFocused, this);
        m_pList->Unbind(wxEVT_LIST_ITEM_SELECTED, &CRcSectionsDlg::OnItemFocused, this);
    }
}

void CRcSectionsDlg::Build()
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    const int gap = FromDIP(5);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    m_pList = new wxListCtrl(this, IDC_LIST, wxDefaultPosition, FromDIP(wxSize(360, 300)),
                             wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    const int width = m_pList->GetClientSize().x;
    // The columns share the client width one to four: 360 pixels give 72 and 288.
    m_pList->AppendColumn("Section", wxLIST_FORMAT_LEFT, width / 5);
    m_pList->AppendColumn("Label", wxLIST_FORMAT_LEFT, width * 4 / 5);
    body->Add(m_pList, 1, wxEXPAND | wxALL, gap);

    auto* grid = new wxFlexGridSizer(3, gap, gap);
    const std::string length = LengthUnit(), modulus = ModulusUnit(), area = AreaUnit();
    // The order here is the order on screen. Each entry fills one row of the three-column sizer
    // with label, edit and unit.
    const struct {
        int id;
        const char* label;
        std::string unit;
    } fields[] = {
        {IDC_BAR_SIZE, "Bar size:", ""},
        {IDC_WIDTH, "Width (b):", length},
        {IDC_HEIGHT, "Height (h):", length},
        {IDC_COVER, "Cover to bar center:", length},
        {IDC_FC, "fc:", modulus},
        {IDC_FY, "fy:", modulus},
        {IDC_TOP_BOTTOM_BARS, "Top bars:\nBottom bars:", ""},
        {IDC_LEFT_RIGHT_BARS, "Left bars:\nRight bars:", ""},
        {IDC_AS, "As:", area},
        {IDC_AG, "Ag:", area},
        {IDC_RATIO, "Reinf. ratio:", "%"},
    };
    for (const auto& f : fields) {
        // Field holds plain pointers; the dialog, as parent, owns and destroys the controls.
        Field field{f.id, new wxStaticText(this, wxID_ANY, f.label),
                    new wxTextCtrl(this, f.id, wxString(), wxDefaultPosition, FromDIP(wxSize(90, -1)), wxTE_READONLY),
                    new wxStaticText(this, wxID_ANY, wxString::FromUTF8(f.unit))};
        grid->Add(field.label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(field.edit, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(field.unit, 0, wxALIGN_CENTER_VERTICAL);
        m_Fields.push_back(field);
    }
    body->Add(grid, 0, wxALL, gap);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* del = new wxButton(this, IDC_DELETE, "Delete");
    buttons->Add(del, 0, wxRIGHT, gap);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND | wxALL, gap);
    top->Add(buttons, 0, wxEXPAND | wxALL, 2 * gap);
    SetSizerAndFit(top);

    Refresh();
    // The caller's m_nSelected may be out of range, for instance when the list is empty; index -1
    // then stands for no section.
    if (m_nSelected >= 0 && m_nSelected < m_pList->GetItemCount()) {
        m_pList->SetItemState(m_nSelected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // The list events are not bound yet, so selecting the row above does not fill the fields
        // by itself.
        ShowFields(m_nSelected);
    } else {
        ShowFields(-1);
    }

    // Both events are needed because a row can become selected without the focus moving, as when
    // the focused row is clicked again after being deselected.
    m_pList->Bind(wxEVT_LIST_ITEM_FOCUSED, &CRcSectionsDlg::OnItemFocused, this);
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, &CRcSectionsDlg::OnItemFocused, this);
    m_pList->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& e) {
        if (e.GetKeyCode() == WXK_DELETE || e.GetKeyCode() == WXK_NUMPAD_DELETE)
            DeleteSelected();
        else
            e.Skip();
    });
    del->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); });
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const long focused = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        // GetNextItem gives -1 when no row has the focus, and that is stored as 0. An empty list
        // also ends with 0, so the index needs checking against the list size before use.
        m_nSelected = focused < 0 ? 0 : static_cast<int>(focused);
        EndModal(wxID_OK);
    });
    CentreOnParent();
}

int CRcSectionsDlg::DoModal()
{
    Build();
    return ShowModal() == wxID_OK ? kyIDOK : kyIDCANCEL;
}

void CRcSectionsDlg::Refresh()
{
    m_pList->DeleteAllItems();
    long row = 0;
    for (const Item& item : Items()) {
        // InsertItem creates the row and fills column 0; SetItem can fill column 1 only once that
        // row exists.
        m_pList->InsertItem(row, wxString::FromUTF8(item.number));
        m_pList->SetItem(row, 1, wxString::FromUTF8(item.label));
        ++row;
    }
}

void CRcSectionsDlg::ShowFields(int index)
{
    // The table below points into f, so f must live until the loop is done.
    const Fields f = FieldsOf(index);
    const std::pair<int, const std::string*> texts[] = {
        {IDC_BAR_SIZE, &f.barSize},
        {IDC_WIDTH, &f.width},
        {IDC_HEIGHT, &f.height},
        {IDC_COVER, &f.cover},
        {IDC_FC, &f.fc},
        {IDC_FY, &f.fy},
        {IDC_AS, &f.As},
        {IDC_AG, &f.Ag},
        {IDC_RATIO, &f.ratio},
        {IDC_TOP_BOTTOM_BARS, &f.topBottomBars},
        {IDC_LEFT_RIGHT_BARS, &f.leftRightBars},
    };
    for (Field& field : m_Fields) {
        // ChangeValue sets the text without sending a text event, unlike SetValue.
        for (const auto& [id, text] : texts)
            if (id == field.id)
                field.edit->ChangeValue(wxString::FromUTF8(*text));
        if (field.id == IDC_WIDTH)
            field.label->SetLabel(wxString::FromUTF8(f.widthLabel));
        if (field.id == IDC_TOP_BOTTOM_BARS)
            field.label->SetLabel(wxString::FromUTF8(f.barsLabel));
        // A round section hides the whole row for height and for left and right bars: with f.round
        // true, IDC_HEIGHT gives false and IDC_WIDTH gives true. Otherwise every row is shown,
        // which also brings back rows hidden for an earlier section.
        const bool shown = !(f.round && (field.id == IDC_HEIGHT || field.id == IDC_LEFT_RIGHT_BARS));
        field.label->Show(shown);
        field.edit->Show(shown);
        field.unit->Show(shown);
    }
    // Showing or hiding controls does not move the others; the sizer must be laid out again to
    // close or reopen the gaps.
    Layout();
}

void CRcSectionsDlg::OnItemFocused(wxListEvent& event)
{
    ShowFields(static_cast<int>(event.GetIndex()));
}

bool CRcSectionsDlg::DeleteSelected()
{
    std::set<int> selected;
    // The search starts before the first row and resumes after the last hit. With rows 1 and 3
    // selected, i runs 1, 3, -1, and the set is {1, 3}. All indices are gathered before Delete,
    // since deleting shifts the later ones.
    for (long i = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = m_pList->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        selected.insert(static_cast<int>(i));
    // When Delete refuses, the list, its selection and the fields stay as they are.
    if (!Delete(selected))
        return false;
    Refresh();
    if (m_pList->GetItemCount() > 0) {
        m_pList->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // Fills the fields directly, so they match row 0 whether or not the selection change
        // raises an event.
        ShowFields(0);
    } else {
        ShowFields(-1);
    }
    return true;
}

// Gives an empty string for an unknown id and before Build, which looks the same as an empty
// field.
wxString CRcSectionsDlg::FieldText(int controlId) const
{
    for (const Field& f : m_Fields)
        if (f.id == controlId)
            return f.edit->GetValue();
    return wxString();
}

bool CRcSectionsDlg::FieldShown(int controlId) const
{
    // IsShown reports the control's own flag, so the answer holds even while the dialog is not on
    // screen.
    for (const Field& f : m_Fields)
        if (f.id == controlId)
            return f.edit->IsShown();
    return false;
}
