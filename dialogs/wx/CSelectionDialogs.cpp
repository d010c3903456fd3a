/*
 * Puts windows over models that hold the data and the rules: a check list of properties and a list
 * of names. Build creates the controls once from the model's texts, and the button handlers copy
 * control values into the model, call it and show the outcome. The check list writes back only on
 * OK, whereas Add, Modify and Remove change the model at once and nothing here takes them back on
 * Cancel. Handlers that use the controls need Build to have run, which DoModal sees to.
 */
#include "dialogs/wx/CSelectionDialogs.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

enum {
    kIdPrompt = 3100,
    kIdList = 3101,
    kIdSelectAll = 3102,
    kIdClearAll = 3103,
    kIdMode = 1400,
    kIdNames = 3300,
    kIdName = 3301,
    kIdAdd = 3302,
    kIdModify = 3303,
    kIdRemove = 3304,
};

// The caller must add the returned sizer to its own, which then owns it. Only the button's text
// varies: the id stays wxID_OK, so a button reading "Recall" still reaches the OK handler. Realize
// comes last because it arranges the buttons added so far in the platform's order.
wxStdDialogButtonSizer* OkCancel(wxWindow* parent, const char* ok)
{
    auto* button = new wxButton(parent, wxID_OK, ok);
    button->SetDefault();
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(button);
    buttons->AddButton(new wxButton(parent, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    return buttons;
}

} // namespace

CSelectByPropertiesDlg::CSelectByPropertiesDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
}

void CSelectByPropertiesDlg::Build()
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    // The model's texts are asked for here and not in the constructor, so members the caller sets
    // in between can still count.
    SetTitle(wxString::FromUTF8(Caption()));
    const int gap = FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, kIdPrompt, wxString::FromUTF8(Prompt())), 0, wxLEFT | wxRIGHT | wxTOP, gap);
    m_pList = new wxCheckListBox(this, kIdList, wxDefaultPosition, FromDIP(wxSize(320, 220)));
    for (const std::string& line : Lines())
        m_pList->Append(wxString::FromUTF8(line));
    top->Add(m_pList, 1, wxEXPAND | wxALL, gap);
    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(new wxButton(this, kIdSelectAll, "Select All"), 0, wxRIGHT, gap);
    all->Add(new wxButton(this, kIdClearAll, "Clear All"), 0);
    top->Add(all, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    auto* mode = new wxBoxSizer(wxHORIZONTAL);
    mode->Add(new wxStaticText(this, wxID_ANY, "Selection mode:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    m_pMode = new wxChoice(this, kIdMode);
    for (const std::string& item : SelectModeItems())
        m_pMode->Append(wxString::FromUTF8(item));
    // Only 0 to 2 are taken over; a mode of -1 or 3 shows the first entry.
    m_pMode->SetSelection(m_nSelectMode >= 0 && m_nSelectMode < 3 ? m_nSelectMode : 0);
    mode->Add(m_pMode, 1);
    top->Add(mode, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    top->Add(OkCancel(this, "OK"), 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(top);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(true); }, kIdSelectAll);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(false); }, kIdClearAll);
    CentreOnParent();
}

int CSelectByPropertiesDlg::DoModal()
{
    Build();
    return EndCodeOf(ShowModal());
}

// Changes the boxes only; the model learns of it in PressOK, so Cancel drops it.
void CSelectByPropertiesDlg::SelectAll(bool tick)
{
    for (unsigned i = 0; i < m_pList->GetCount(); ++i)
        m_pList->Check(i, tick);
}

// Hands over one flag per line, unticked ones included, in the order of Lines(), so that position
// i means line i.
void CSelectByPropertiesDlg::PressOK()
{
    std::vector<bool> ticks;
    for (unsigned i = 0; i < m_pList->GetCount(); ++i)
        ticks.push_back(m_pList->IsChecked(i));
    StoreChecked(ticks);
    // GetSelection gives -1 when nothing is chosen, which becomes mode 0.
    m_nSelectMode = std::max(m_pMode->GetSelection(), 0);
    EndModal(wxID_OK);
}

// Keeps only a reference to the model, so derived classes list the model as their first base: it
// is then constructed before this dialog and destroyed after it. The texts come from virtual
// methods, some of them pure, which cannot reach the derived class during construction and so wait
// for Build.
CNamedListDlg::CNamedListDlg(wxWindow* parent, kyNamedListModel& model, const char* caption)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Model(model), m_Port(this)
{
}

void CNamedListDlg::Build()
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    const int gap = FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    if (!Explanation().empty()) {
        auto* text = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(Explanation()));
        // Wrapped before the sizer is fitted, or a long explanation would set the width of the
        // whole window.
        text->Wrap(FromDIP(420));
        top->Add(text, 0, wxALL, gap);
    }
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    m_pList = new wxListCtrl(this, kIdNames, wxDefaultPosition, FromDIP(wxSize(260, 220)),
                             wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    m_pList->AppendColumn(wxString::FromUTF8(ColumnName()), wxLIST_FORMAT_LEFT, FromDIP(250));
    left->Add(m_pList, 1, wxEXPAND | wxBOTTOM, gap);
    auto* name = new wxBoxSizer(wxHORIZONTAL);
    name->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(NameLabel())), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
              gap);
    m_pName = new wxTextCtrl(this, kIdName, wxString::FromUTF8(m_Model.m_strName));
    m_pName->SetMaxLength(kyNamedListModel::kNameChars);
    name->Add(m_pName, 1, wxALIGN_CENTER_VERTICAL);
    left->Add(name, 0, wxEXPAND);
    body->Add(left, 1, wxEXPAND | wxALL, gap);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, kIdAdd, AddLabel()), 0, wxEXPAND | wxBOTTOM, gap);
    buttons->Add(new wxButton(this, kIdModify, ModifyLabel()), 0, wxEXPAND | wxBOTTOM, gap);
    buttons->Add(new wxButton(this, kIdRemove, "Remove"), 0, wxEXPAND);
    body->Add(buttons, 0, wxALL, gap);
    top->Add(body, 1, wxEXPAND);
    top->Add(OkCancel(this, OkLabel()), 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(top);
    // The 250 given above was provisional; only after the fit is the list's real width known.
    m_pList->SetColumnWidth(0, m_pList->GetClientSize().x);

    // PressOK is virtual, so this one binding also serves CNamedViewDlg, which recalls before
    // closing.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PressAdd(); }, kIdAdd);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PressModify(); }, kIdModify);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PressRemove(); }, kIdRemove);
    m_pList->Bind(wxEVT_LIST_ITEM_FOCUSED, &CNamedListDlg::OnFocused, this);
    Refresh();
    // Comes after the focus binding, so focusing the first line can fill the name field. With an
    // empty list it does nothing and the field keeps m_strName.
    SelectLine(0);
    CentreOnParent();
}

// The list empties itself as it goes: by then this dialog is no longer there to hear it.
CNamedListDlg::~CNamedListDlg()
{
    // The pointer is still null if Build never ran.
    if (m_pList)
        m_pList->Unbind(wxEVT_LIST_ITEM_FOCUSED, &CNamedListDlg::OnFocused, this);
}

void CNamedListDlg::OnFocused(wxListEvent&)
{
    const int line = FocusedLine();
    // ChangeValue sets the text without sending a text event.
    if (line >= 0)
        m_pName->ChangeValue(m_pList->GetItemText(line));
}

int CNamedListDlg::DoModal()
{
    Build();
    return EndCodeOf(ShowModal());
}

// Line n is the nth of Names(), and Modify, Remove and Recall depend on that match. Refilling
// loses focus and selection, so callers follow it with SelectLine.
void CNamedListDlg::Refresh()
{
    m_pList->DeleteAllItems();
    long line = 0;
    for (const std::string& name : m_Model.Names())
        m_pList->InsertItem(line++, wxString::FromUTF8(name));
}

void CNamedListDlg::SelectLine(int line)
{
    if (line < 0 || line >= m_pList->GetItemCount())
        return;
    // The list allows several selected lines, so the old ones are cleared first; otherwise a
    // following Remove would take them as well.
    for (long i = 0; i < m_pList->GetItemCount(); ++i)
        m_pList->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    m_pList->SetItemState(line, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pList->EnsureVisible(line);
}

// The search starts before the first line, and -1 means that no line has the focus.
int CNamedListDlg::FocusedLine() const
{
    return static_cast<int>(m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
}

void CNamedListDlg::PressAdd()
{
    m_Model.m_strName = m_pName->GetValue().utf8_string();
    const int line = m_Model.Add(m_Port);
    // A negative line means nothing was added; list and field then stay as they are, so the user
    // can correct the name.
    if (line < 0)
        return;
    Refresh();
    SelectLine(line);
}

// Works on the focused line, whatever else is selected, while PressRemove takes every selected
// line.
void CNamedListDlg::PressModify()
{
    const int line = FocusedLine();
    if (line < 0)
        return;
    m_Model.m_strName = m_pName->GetValue().utf8_string();
    if (!m_Model.Modify(line, m_Port))
        return;
    Refresh();
    SelectLine(line);
}

void CNamedListDlg::PressRemove()
{
    std::vector<int> lines;
    for (long i = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = m_pList->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        lines.push_back(static_cast<int>(i));
    m_Model.Remove(lines);
    Refresh();
    SelectLine(0);
}

// Nothing is left to store, as the model already has each change; a name typed but not added is
// dropped.
void CNamedListDlg::PressOK()
{
    EndModal(wxID_OK);
}

std::string CNamedSelectionDlg::Explanation() const
{
    return "A Named Selection keeps track of a list of selected items (nodes, members, shells and bricks) in a "
           "group.  One or more named selections may be recalled from the menu View | Select by Properties | "
           "Selection Names";
}

void CNamedViewDlg::PressOK()
{
    // FocusedLine may be -1 here and is passed on as it is. The dialog closes only if Recall
    // returns true; otherwise it stays open for another choice.
    if (Recall(FocusedLine(), m_Port))
        EndModal(wxID_OK);
}
