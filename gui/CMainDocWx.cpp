#include "gui/CMainDocWx.h"

#include <wx/app.h>

#include "gui/CMainApp.h"
#include "gui/CMainDocWxDialogs.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/CReportView.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/kyWxHost.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMainDocWx, wxDocument);

namespace {

CMainFrame* main_frame()
{
    return wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
}

} // namespace

CMainDocWx::CMainDocWx()
{
    m_Doc.SetFrame(this);
    AddDocumentDialogs(*this);
}

CMainDocWx::~CMainDocWx()
{
    m_Doc.SetFrame(nullptr);
}

bool CMainDocWx::OnNewDocument()
{
    SetDocumentSaved(false);
    if (!m_Doc.OnNewDocument())
        return false;
    ShowTitle();
    InitialUpdateViews();
    return true;
}

bool CMainDocWx::OnOpenDocument(const wxString& path)
{
    if (!m_Doc.OnOpenDocument(path.utf8_string()))
        return false;
    SetFilename(path, false);
    SetDocumentSaved(true);
    ShowTitle();
    InitialUpdateViews();
    return true;
}

void CMainDocWx::InitialUpdateViews()
{
    for (wxView* v : GetViewsVector())
        if (auto* view = dynamic_cast<CMainView*>(v))
            view->OnInitialUpdate();
}

const CViewSetting* CMainDocWx::FirstViewSetting()
{
    for (wxView* v : GetViewsVector())
        if (auto* view = dynamic_cast<CMainView*>(v); view && view->IsInitialised())
            return &view->Core()->m_ViewSetting;
    return nullptr;
}

void CMainDocWx::ForEachViewSetting(const std::function<void(CViewSetting&)>& edit)
{
    for (wxView* v : GetViewsVector())
        if (auto* view = dynamic_cast<CMainView*>(v); view && view->IsInitialised())
            edit(view->Core()->m_ViewSetting);
}

bool CMainDocWx::Save()
{
    // A model with a name is written even when it has no changes.
    if (m_Doc.GetPathName().empty() || !GetDocumentSaved())
        return m_Doc.OnFileSave() || SaveAs();
    return OnSaveDocument(GetFilename());
}

bool CMainDocWx::SaveAs()
{
    if (wxDocTemplate* t = GetDocumentTemplate())
        t->SetDirectory(wxString::FromUTF8(wxGetApp().FileDialogFolder(&m_Doc)));
    return wxDocument::SaveAs();
}

bool CMainDocWx::OnSaveDocument(const wxString& path)
{
    const std::string p = path.utf8_string();
    const bool saved = p == m_Doc.GetPathName() ? m_Doc.OnFileSave() : m_Doc.OnFileSaveAs(p);
    if (!saved)
        return false;
    SetFilename(path, false);
    SetDocumentSaved(true);
    ShowTitle();
    return true;
}

void CMainDocWx::Modify(bool modified)
{
    if (modified != m_Doc.IsModified())
        m_Doc.SetModifiedFlag(modified);
}

wxString CMainDocWx::GetUserReadableName() const
{
    std::string title = m_Doc.GetTitle();
    if (title.ends_with(" *"))
        title.resize(title.size() - 2);
    return wxString::FromUTF8(title);
}

bool CMainDocWx::IsUntouchedEmpty() const
{
    return !m_Doc.IsModified() && const_cast<CMainDoc&>(m_Doc).IsEmptyDocument() && m_Doc.GetPathName().empty();
}

void CMainDocWx::SetTitle(const std::string&)
{
    ShowTitle();
}

void CMainDocWx::ShowTitle()
{
    const wxString title = wxString::FromUTF8(m_Doc.GetTitle());
    for (wxView* view : GetViewsVector())
        if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame()))
            child->SetTitle(title);
}

void CMainDocWx::UpdateAllViews(int hint)
{
    // The model is in internal units while a run holds it: the views keep what they show.
    if (m_Doc.IsRunning())
        return;
    kyViewHint h(hint);
    wxDocument::UpdateAllViews(nullptr, &h);
}

void CMainDocWx::OnRunStarted()
{
    if (CMainFrame* frame = main_frame())
        frame->OnRunChanged();
}

void CMainDocWx::OnRunEnded()
{
    if (auto* host = dynamic_cast<kyWxHost*>(&GetHost()))
        host->EndSolverRun();
    if (CMainFrame* frame = main_frame())
        frame->OnRunChanged();
}

void CMainDocWx::EchoCommand(const std::string& owner, int id, int code)
{
    if (CMainFrame* frame = main_frame())
        frame->EchoCommand(owner, id, code);
}

void CMainDocWx::ResetMouseModes()
{
    for (wxView* v : GetViewsVector())
        if (auto* view = dynamic_cast<CMainView*>(v))
            view->m_MouseMode = 5;
}

void CMainDocWx::StartPointPick()
{
    for (wxView* v : GetViewsVector())
        if (auto* view = dynamic_cast<CMainView*>(v))
            view->StartPointPick();
}

void CMainDocWx::OnModelReplaced()
{
    for (wxView* v : GetViewsVector())
        if (auto* view = dynamic_cast<CMainView*>(v))
            view->Core()->OnPresetView(kyPresetView::Front);
}

bool CMainDocWx::TryBefore(wxEvent& event)
{
    // The model's own commands, its dialogs among them: it echoes them itself and says what their items show.
    const wxEventType type = event.GetEventType();
    CMainFrame* frame = main_frame();
    if (type == wxEVT_MENU && frame && !frame->FirstRouting(event, "CMainDoc"))
        return false;
    if (type == wxEVT_MENU || type == wxEVT_UPDATE_UI) {
        const int id = CommandIdOf(event.GetId());
        if (m_Doc.IsRunning()) {
            // Nothing re-enters a model that a run holds; a window's own update is not the model's to answer.
            if (type == wxEVT_UPDATE_UI && !IsCommandWxId(event.GetId()))
                return wxDocument::TryBefore(event);
            if (type == wxEVT_UPDATE_UI)
                static_cast<wxUpdateUIEvent&>(event).Enable(false);
            return true;
        }
        if (id != 0 && type == wxEVT_MENU && m_Doc.OnCmdMsg(id, 0))
            return true;
        if (id != 0 && type == wxEVT_UPDATE_UI) {
            const kyCommandUI ui = m_Doc.GetCommandUI(id);
            if (ui.handled) {
                auto& update = static_cast<wxUpdateUIEvent&>(event);
                update.Enable(ui.enabled);
                if (ui.checked >= 0)
                    update.Check(ui.checked != 0);
                if (!ui.text.empty())
                    update.SetText(wxString::FromUTF8(ui.text));
                return true;
            }
        }
    }
    return wxDocument::TryBefore(event);
}

bool CMainDocWx::OnSaveModified()
{
    if (!IsModified())
        return true;
    // Through the host, so that the question is the program's own box and a test can answer it.
    const std::string question =
        kyFormat("Do you want to save changes to %s?", GetUserReadableName().utf8_string().c_str());
    switch (GetHost().MessageBox(question, "Ostrel", kyMB_YESNOCANCEL, kyMB_ICONQUESTION, kyIDNO)) {
    case kyIDYES:
        return Save();
    case kyIDNO:
        Modify(false);
        return true;
    default:
        return false;
    }
}

bool CMainDocWx::OnCloseDocument()
{
    CloseReports(this);
    return wxDocument::OnCloseDocument();
}
