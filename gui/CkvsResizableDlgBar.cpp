#include "gui/CkvsResizableDlgBar.h"

#include <wx/docview.h>
#include <wx/sizer.h>
#include <wx/time.h>
#include <wx/utils.h>

#include "app/view/kyTypedCommand.h"
#include "gui/CMainDocWxTables.h"
#include "gui/CMainView.h"
#include "gui/kvsWxCommandIds.h"

CkvsCommandEdit::CkvsCommandEdit(wxWindow* parent)
    : wxTextCtrl(parent, CkvsResizableDlgBar::kEditId, kCommandPrompt, wxDefaultPosition, wxDefaultSize,
                 wxTE_PROCESS_ENTER)
{
}

CkvsResizableDlgBar::CkvsResizableDlgBar(wxWindow* parent, wxWindow* target)
    : wxPanel(parent, wxID_ANY), m_pTarget(target)
{
    m_pHistory = new wxListBox(this, kHistoryListId);
    m_pEdit = new CkvsCommandEdit(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pHistory, 1, wxEXPAND);
    sizer->Add(m_pEdit, 0, wxEXPAND | wxTOP, 2);
    SetSizer(sizer);
    m_pEdit->Bind(wxEVT_KEY_DOWN, &CkvsResizableDlgBar::OnKeyDown, this);
    m_pEdit->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE)
            m_EnterGuard.Released();
        e.Skip();
    });

    m_ModalWatch.guard = &m_EnterGuard;
    m_ModalWatch.Register();
    m_Pane.SetWindow(this);
    m_Pane.BuildCommandMap();
    m_Pane.LoadCommandAliases();
    m_Pane.SetPrompt(kCommandPrompt);
}

CkvsResizableDlgBar::~CkvsResizableDlgBar()
{
    m_Pane.SetWindow(nullptr);
}

void CkvsResizableDlgBar::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_SPACE:
        if (!SpaceEndsLine(m_Pane.GetPrompt()))
            break; // a blank of the line
        EndLineByKey();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        EndLineByKey();
        return;
    case WXK_ESCAPE:
        // Escape belongs to the window in front, which ends the typed input with it.
        if (auto* view = dynamic_cast<CMainView*>(
                wxDocManager::GetDocumentManager() ? wxDocManager::GetDocumentManager()->GetCurrentView() : nullptr)) {
            view->OnKey(event);
            return;
        }
        break;
    case WXK_BACK:
        if (!CkvsCommandPane::BackspacePasses(m_pEdit->GetValue().utf8_string(), m_Pane.GetPrompt()))
            return;
        break;
    default:
        break;
    }
    event.Skip();
}

namespace {

long NowMs()
{
    return static_cast<long>(wxGetLocalTimeMillis().GetValue());
}

bool LineKeyDown()
{
    return wxGetKeyState(WXK_RETURN) || wxGetKeyState(WXK_NUMPAD_ENTER) || wxGetKeyState(WXK_SPACE);
}

} // namespace

int CkvsResizableDlgBar::kyModalWatch::Enter(wxDialog*)
{
    ++open;
    return wxID_NONE;
}

void CkvsResizableDlgBar::kyModalWatch::Exit(wxDialog*)
{
    --open;
    // A key still down closed the box; its press and repeats are not the line's.
    if (open == 0 && guard)
        guard->CommandEnded(LineKeyDown(), NowMs());
}

void CkvsResizableDlgBar::EndLineByKey()
{
    // While a box is up the keys are its own, whatever window the desktop gives them to.
    if (m_ModalWatch.open > 0 || !m_EnterGuard.Accept(NowMs()))
        return;
    OnLineEnded();
    // The command ran to its end: a key down now is the one that started it, or closed its box.
    m_EnterGuard.CommandEnded(LineKeyDown(), NowMs());
}

void CkvsResizableDlgBar::OnLineEnded()
{
    // A window in front reads the line itself (a report's has nothing to do with it); without one only new,
    // open, exit and the model's tables go.
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (m_pTarget && manager && manager->GetCurrentView()) {
        wxCommandEvent line(wxEVT_MENU, WxIdOf(kvsCmd::ID_COMMAND_LINE));
        m_pTarget->GetEventHandler()->ProcessEvent(line);
        return;
    }
    const std::string text = m_pEdit->GetValue().utf8_string();
    int id = m_Pane.OnEnterWithoutView(text);
    if (id == 0)
        id = TypedTableCommand(m_Pane, text);
    if (id != 0 && m_pTarget) {
        auto* command = new wxCommandEvent(wxEVT_MENU, WxIdOf(id));
        m_pTarget->GetEventHandler()->QueueEvent(command);
    }
}

void CkvsResizableDlgBar::ClearHistoryList()
{
    m_pHistory->Clear();
}

void CkvsResizableDlgBar::AppendHistoryLine(const std::string& line)
{
    m_pHistory->Append(wxString::FromUTF8(line));
}

void CkvsResizableDlgBar::ScrollHistoryToEnd()
{
    if (m_pHistory->GetCount() > 0)
        m_pHistory->EnsureVisible(static_cast<int>(m_pHistory->GetCount()) - 1);
}

void CkvsResizableDlgBar::SetHistoryTopIndex(int index)
{
    if (index >= 0 && index < static_cast<int>(m_pHistory->GetCount()))
        m_pHistory->SetFirstItem(index);
}

void CkvsResizableDlgBar::SetEditText(const std::string& text)
{
    m_pEdit->ChangeValue(wxString::FromUTF8(text));
    m_pEdit->SetInsertionPointEnd();
}
