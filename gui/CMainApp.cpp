#include "gui/CMainApp.h"

#include <filesystem>

#include <wx/config.h>
#include <wx/dnd.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>

#include "app/shell/kvsStartup.h"
#include "dialogs/wx/kyWxDialogPort.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/CReportView.h"
#include "gui/CSplashWnd.h"
#include "gui/kyToolkitAssertions.h"

wxIMPLEMENT_APP_NO_MAIN(CMainApp);

namespace {

class kyModelDropTarget : public wxFileDropTarget {
public:
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) override
    {
        // After the drop: a model's message box must not run inside the toolkit's drag and drop.
        wxTheApp->CallAfter([paths] {
            if (auto* manager = dynamic_cast<CMainDocManager*>(wxGetApp().DocManager()))
                manager->OpenFiles(paths);
        });
        return true;
    }
};

} // namespace

CMainDocManager::CMainDocManager()
{
    Bind(wxEVT_MENU, &CMainDocManager::OnOpenFiles, this, wxID_OPEN);
}

void CMainDocManager::OnOpenFiles(wxCommandEvent&)
{
    CMainApp& app = wxGetApp();
    wxFileDialog dialog(app.GetTopWindow(), "Open Ostrel Files", wxString::FromUTF8(app.FileDialogFolder()), "*.kxm",
                        "Ostrel Files (*.kxm)|*.kxm|All Files (*.*)|*", wxFD_OPEN | wxFD_MULTIPLE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxArrayString paths;
    dialog.GetPaths(paths);
    OpenFiles(paths);
}

void CMainDocManager::OpenFiles(const wxArrayString& paths)
{
    CMainApp& app = wxGetApp();
    bool lastOpened = false;
    for (const wxString& path : paths)
        lastOpened = CreateDocument(path, wxDOC_SILENT) != nullptr;
    if (lastOpened && !paths.empty()) {
        app.m_strDataFolder = std::filesystem::path(paths.Last().utf8_string()).parent_path().string();
        CMainDoc::SetCurrentDataFolder(app.m_strDataFolder);
        std::error_code ec;
        std::filesystem::current_path(app.m_strDataFolder, ec);
    }
}

wxDocument* CMainDocManager::CreateDocument(const wxString& path, long flags)
{
    auto* front = dynamic_cast<CMainDocWx*>(GetCurrentDocument());
    const bool replace = front && front->IsUntouchedEmpty() && !(flags & wxDOC_NEW) && !path.empty();
    wxDocument* doc = wxDocManager::CreateDocument(path, flags);
    // File > Open and the recent files open silently too: they replace it as well.
    if (doc && replace && doc != front) {
        // Still there: it may have closed itself meanwhile.
        const auto& docs = GetDocumentsVector();
        if (std::find(docs.begin(), docs.end(), front) != docs.end())
            CloseDocument(front, true);
    }
    return doc;
}

wxDocTemplate* CMainDocManager::FindTemplateForPath(const wxString& path)
{
    if (wxDocTemplate* t = wxDocManager::FindTemplateForPath(path))
        return t;
    for (wxDocTemplate* t : GetTemplatesVector())
        if (t->IsVisible())
            return t;
    return nullptr;
}

wxFileHistory* CMainDocManager::OnCreateFileHistory()
{
    return new wxFileHistory(CMainApp::kRecentFiles);
}

CMainApp::CMainApp()
{
    // Once for the application's life: StartUp runs again after each ShutDown.
    Bind(wxEVT_IDLE, &CMainApp::OnIdle, this);
}

bool CMainApp::OnInit()
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i].utf8_string());
    return StartUp(args, true);
}

bool CMainApp::StartUp(const std::vector<std::string>& args, bool showSplash)
{
    SetAppName("ostrel");
    SetAppDisplayName("Ostrel (64-bit)");

    const std::filesystem::path profile = ProfileFilePath();
    std::error_code ec;
    std::filesystem::create_directories(profile.parent_path(), ec);
    auto* config = new wxFileConfig("ostrel", wxEmptyString, wxString::FromUTF8(profile.string()), wxEmptyString,
                                    wxCONFIG_USE_LOCAL_FILE);
    delete wxConfigBase::Set(config);
    m_pHost = std::make_unique<kyWxHost>(config);
    SetHost(m_pHost.get());

    // Files of unnamed models go to the user's data folder; leftovers of an earlier run go first.
    PurgeUnnamedLeftovers(m_pHost->UserDataFolder());

    // A model named relative to where the program was started, before the data folder becomes current.
    std::string model = StartupModelPath(args);
    if (!model.empty()) {
        const std::filesystem::path absolute = std::filesystem::absolute(model, ec);
        if (!ec)
            model = absolute.string();
    }

    m_strDataFolder = StartupDataFolder(*m_pHost);
    CMainDoc::SetCurrentDataFolder(m_strDataFolder);
    std::filesystem::current_path(m_strDataFolder, ec);

    m_pDocManager = std::make_unique<CMainDocManager>();
    m_pDocManager->SetLastDirectory(wxString::FromUTF8(m_strDataFolder));
    new wxDocTemplate(m_pDocManager.get(), "Ostrel Files", "*.kxm", wxString::FromUTF8(m_strDataFolder), "kxm",
                      "Ostrel Doc", "Ostrel View", CLASSINFO(CMainDocWx), CLASSINFO(CMainView));
    m_pReportTemplate = std::make_unique<wxDocTemplate>(
        m_pDocManager.get(), "Ostrel Report", "*.htm", wxEmptyString, "htm", "Ostrel Report", "Ostrel Report View",
        CLASSINFO(CReportDoc), CLASSINFO(CReportView), wxTEMPLATE_INVISIBLE);
    m_pDocManager->DisassociateTemplate(m_pReportTemplate.get());
    m_pDocManager->FileHistoryLoad(*config);

    kyWxDialogPort::s_StartFolder = [this] { return FileDialogFolder(); };

    m_pFrame = new CMainFrame(m_pDocManager.get());
    SetTopWindow(m_pFrame);
    m_pFrame->SetDropTarget(new kyModelDropTarget);
    m_pFrame->Maximize(true);
    m_pFrame->Show(true);
    if (showSplash)
        m_pFrame->ShowSplash();

    wxDocument* doc = model.empty() ? m_pDocManager->CreateNewDocument()
                                    : m_pDocManager->CreateDocument(wxString::FromUTF8(model), wxDOC_SILENT);
    return doc != nullptr;
}

void CMainApp::ShutDown()
{
    if (m_pDocManager) {
        if (wxConfigBase* config = wxConfigBase::Get(false))
            m_pDocManager->FileHistorySave(*config);
        // The frame's closing offered every changed model for saving; what is left goes without asking.
        for (wxDocument* doc : m_pDocManager->GetDocumentsVector())
            doc->Modify(false);
        m_pDocManager->CloseDocuments(true);
    }
    if (m_pFrame) {
        m_pFrame->Destroy();
        m_pFrame = nullptr;
    }
    if (g_pSplashWnd)
        g_pSplashWnd->Destroy();
    DeletePendingObjects();
    m_pReportTemplate.reset();
    kyWxDialogPort::s_StartFolder = nullptr;
    m_pDocManager.reset();
    SetHost(nullptr);
    m_pHost.reset();
    delete wxConfigBase::Set(nullptr);
}

std::string CMainApp::FileDialogFolder(const CMainDoc* model)
{
    if (!model && m_pDocManager)
        if (auto* front = dynamic_cast<CMainDocWx*>(m_pDocManager->GetCurrentDocument()))
            model = &front->Model();
    return ::FileDialogFolder(model ? model->GetPathName() : std::string(), m_strDataFolder);
}

int CMainApp::OnExit()
{
    ShutDown();
    wxApp::OnExit();
    return m_nExitCode;
}

void CMainApp::OnIdle(wxIdleEvent& event)
{
    // The command pane, the title and the status bar follow the open models; with none, the pane takes the keys.
    if (m_pFrame) {
        m_pFrame->OnIdleCommandPane();
        m_pFrame->FollowActiveWindow();
    }
    event.Skip();
}

int CMainApp::DoMessageBox(const std::string& text, int buttons, int icon)
{
    return m_pHost ? m_pHost->MessageBox(text, "Ostrel", buttons, icon, kyIDOK) : kyIDOK;
}

int CMainApp::FilterEvent(wxEvent& event)
{
    if (m_pFrame && event.GetEventType() == wxEVT_MENU)
        m_pFrame->ForgetEcho();
    // The first key or mouse button anywhere closes the splash window, and does nothing else.
    if (g_pSplashWnd) {
        const wxEventType t = event.GetEventType();
        if (t == wxEVT_KEY_DOWN || t == wxEVT_LEFT_DOWN || t == wxEVT_RIGHT_DOWN || t == wxEVT_MIDDLE_DOWN) {
            g_pSplashWnd->Close(true);
            if (m_pFrame)
                m_pFrame->Refresh();
            return Event_Processed;
        }
    }
    return Event_Skip;
}

bool CMainApp::TryBefore(wxEvent& event)
{
    if (m_pFrame)
        m_pFrame->EchoCommand("CMainApp", event);
    return wxApp::TryBefore(event);
}

int RunInteractiveProgram(int argc, char** argv)
{
    // The toolkit's -1 would read as a batch run's 255: a program that could not start (no display, no
    // frame, a start-up model that did not open) ends with 2.
    InstallProgramAssertHandler();
    const int rc = wxEntry(argc, argv);
    return rc < 0 ? kExitNotStarted : rc;
}
