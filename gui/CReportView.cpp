/*
 * Shows HTML report files, either in a child window with an embedded browser or in the desktop's
 * own browser, as a preference decides. OpenReport has the document template create a document and
 * its view; the view builds the window, binds its commands and loads the file by URL. The document
 * holds only the file name and a pointer to the model it belongs to. CloseReports uses that
 * pointer to find the reports of a model and close them later, from the event loop.
 */
#include "gui/CReportView.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/webview.h>

#include "app/shell/kvsCommandIds.h"
#include "gui/CChildFrame.h"
#include "gui/CMainApp.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

wxIMPLEMENT_DYNAMIC_CLASS(CReportDoc, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(CReportView, wxView);

// When set, it receives the URL in place of the desktop's browser, and its result decides whether
// opening succeeded.
std::function<bool(const std::string& url)> g_TestExternalViewer;

namespace {

enum { kIdGoBack = 32954, kIdGoForward = 32955 };

wxString FileUrl(const wxString& path)
{
    return wxFileSystem::FileNameToURL(wxFileName(path));
}

void Warn(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

// A report is a file the program wrote, and its scripts have nothing to do here. The toolkit's interface has
// no switch for it, so WebKit's own is looked up in the running program, where the browser backend loaded it.
void DisableScripts(wxWebView* browser)
{
    using GetSettings = void* (*)(void*);
    using SetFlag = void (*)(void*, int);
    // Looked up once, at the first report, and kept for the later ones; the browser must already
    // have been created by then, since its backend brings the library in.
    static const auto getSettings = reinterpret_cast<GetSettings>(dlsym(RTLD_DEFAULT, "webkit_web_view_get_settings"));
    static const auto setScripts =
        reinterpret_cast<SetFlag>(dlsym(RTLD_DEFAULT, "webkit_settings_set_enable_javascript"));
    void* native = browser->GetNativeBackend();
    if (getSettings && setScripts && native)
        if (void* settings = getSettings(native))
            setScripts(settings, 0);
}

// Builds a new menu bar, which belongs to the frame it is set on. Only some of the items are
// handled by the report view; New, Open, Close All and About are left to the rest of the routing.
wxMenuBar* ReportMenus()
{
    using namespace kvsCmd;
    auto* file = new wxMenu;
    file->Append(wxID_NEW, "&New\tCtrl+N");
    file->Append(wxID_OPEN, "&Open...\tCtrl+O");
    file->AppendSeparator();
    file->Append(wxID_SAVEAS, "Save &As...");
    file->AppendSeparator();
    file->Append(wxID_PRINT, "&Print...\tCtrl+P");
    auto* edit = new wxMenu;
    edit->Append(wxID_COPY, "&Copy\tCtrl+C");
    edit->Append(wxID_SELECTALL, "Select &All\tCtrl+A");
    auto* view = new wxMenu;
    view->Append(WxIdOf(kIdGoBack), "Go &Back\tAlt+Left");
    view->Append(WxIdOf(kIdGoForward), "Go &Forward\tAlt+Right");
    auto* window = new wxMenu;
    window->Append(WxIdOf(ID_windowclose), "&Close");
    window->Append(WxIdOf(ID_windowcloseall), "Close &All");
    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, "&About Ostrel...");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(view, "&View");
    bar->Append(window, "&Window");
    bar->Append(help, "&Help");
    return bar;
}

CMainFrame* MainFrame()
{
    return wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
}

} // namespace

bool CReportDoc::OnOpenDocument(const wxString& path)
{
    // The browser reads the file; the document only names it.
    SetFilename(path, true);
    // Marked as saved, so that closing a report does not ask whether to save it.
    SetDocumentSaved(true);
    return true;
}

// A false result makes the template drop the new document, and OpenReport then gets a null
// pointer.
bool CReportView::OnCreate(wxDocument* doc, long)
{
    CMainFrame* parent = MainFrame();
    if (!parent || !wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        return false;
    auto* child = new CChildFrame(doc, this, parent);
    child->SetMenuBar(ReportMenus());
    // Made empty, scripts switched off, then sent to the file.
    m_pBrowser = wxWebView::New(child, wxID_ANY, wxWebViewDefaultURLStr);
    if (!m_pBrowser) {
        // The child frame already exists at this point, so it has to be taken down by hand before
        // giving up.
        child->Destroy();
        return false;
    }
    DisableScripts(m_pBrowser);
    m_pBrowser->EnableContextMenu(false);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pBrowser, 1, wxEXPAND);
    child->SetSizer(sizer);
    SetFrame(child);

    // On the view, which the document manager asks before its own Save As and Print.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_pBrowser->Copy(); }, wxID_COPY);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_pBrowser->SelectAll(); }, wxID_SELECTALL);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnSaveAs(); }, wxID_SAVEAS);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_pBrowser->Print(); }, wxID_PRINT);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // Checked here too and not only in the update handler, because the history may have
            // changed since the item was last enabled.
            if (m_pBrowser->CanGoBack())
                m_pBrowser->GoBack();
        },
        WxIdOf(kIdGoBack));
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (m_pBrowser->CanGoForward())
                m_pBrowser->GoForward();
        },
        WxIdOf(kIdGoForward));
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_pBrowser->CanGoBack()); }, WxIdOf(kIdGoBack));
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_pBrowser->CanGoForward()); }, WxIdOf(kIdGoForward));
    for (int id : {int(wxID_COPY), int(wxID_SELECTALL), int(wxID_SAVEAS), int(wxID_PRINT)})
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, id);
    // The close is queued because it destroys the view and its frame, which must not happen while
    // one of their handlers is still running.
    Bind(
        wxEVT_MENU, [child](wxCommandEvent&) { child->CallAfter([child] { child->Close(); }); },
        WxIdOf(kvsCmd::ID_windowclose));
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, WxIdOf(kvsCmd::ID_windowclose));

    // The template sets the file name before it creates the view, so the name is known here
    // although OnOpenDocument has not run yet. Scripts are dealt with above because the setting
    // has to be in place before the page loads.
    m_pBrowser->LoadURL(FileUrl(doc->GetFilename()));
    child->Show(true);
    // The commands go to the window in front.
    Activate(true);
    return true;
}

// The base class may refuse the close, and the view then stays the active one; it is deactivated
// only once the close is certain.
bool CReportView::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow))
        return false;
    Activate(false);
    return true;
}

// Copies the report file on disk to the chosen place; nothing is taken from the browser, and the
// window goes on showing the original file.
void CReportView::OnSaveAs()
{
    const std::string from = GetDocument()->GetFilename().utf8_string();
    const wxFileName name(GetDocument()->GetFilename());
    wxFileDialog dlg(GetFrame(), "Save As", name.GetPath(), name.GetFullName(), "HTML Files (*.htm)|*.htm|All Files|*",
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dlg.ShowModal() != wxID_OK)
        return;
    const std::string to = dlg.GetPath().utf8_string();
    std::error_code ec;
    // Saving a report onto itself is a quiet no-op. For a target that does not exist yet the
    // comparison is false, and whatever it leaves in the error code is replaced by the result of
    // the copy.
    if (std::filesystem::equivalent(from, to, ec))
        return;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        Warn(
            kyFormat("Error saving the file %s.\nMake sure you have rights to access the folder or file.", to.c_str()));
}

// Returns whether the report was opened, and tells the user itself when it was not, so a caller
// needs no message of its own. The model is remembered only for a report window, not for one sent
// to the external browser.
bool OpenReport(const std::string& path, const wxDocument* model)
{
    if (GetHost().GetProfileInt("Preferences", "ExternalViewer", 0) != 0) {
        // The file's URL to the desktop's browser: no command line is ever made of the path.
        const wxString url = FileUrl(wxString::FromUTF8(path));
        const bool opened =
            g_TestExternalViewer ? g_TestExternalViewer(url.utf8_string()) : wxLaunchDefaultBrowser(url);
        if (!opened)
            Warn(kyFormat("Error opening the file %s.\nMake sure you have rights to access the folder or file.",
                          path.c_str()));
        return opened;
    }
    wxDocTemplate* report = wxGetApp().ReportTemplate();
    // Made by the template itself, not the document manager, which would add the file to the recent files.
    wxDocument* doc = report ? report->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT) : nullptr;
    if (!doc || !doc->OnOpenDocument(wxString::FromUTF8(path))) {
        // Deleting the views of a document also frees the document, so it is not deleted
        // separately.
        if (doc)
            doc->DeleteAllViews();
        Warn("The report window could not be opened.");
        return false;
    }
    if (auto* r = dynamic_cast<CReportDoc*>(doc))
        r->m_pModel = model;
    return true;
}

// Queues the closing of each report that belongs to the model; without a manager or a model there
// is nothing to do.
void CloseReports(const wxDocument* model)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager || !model)
        return;
    // After the model's own closing: the manager's loop over its documents may be on its way to the next.
    for (wxDocument* doc : manager->GetDocumentsVector())
        if (auto* r = dynamic_cast<CReportDoc*>(doc); r && r->m_pModel == model) {
            // Cleared at once, so a second call before the queue runs does not find the same
            // report again.
            r->m_pModel = nullptr;
            // The user may close the report before the queued call runs; the weak reference is
            // then null and the call does nothing.
            wxWeakRef<CReportDoc> report(r);
            wxTheApp->CallAfter([report] {
                if (wxDocManager* m = wxDocManager::GetDocumentManager(); m && report)
                    m->CloseDocument(report.get(), true);
            });
        }
}
