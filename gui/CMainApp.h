// The interactive program's application object: start-up after batch mode, the profile, the document
// templates, message boxes in the program's style and the splash window's input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/docview.h>

#include "app/shell/CMainAppCore.h"
#include "gui/kyWxHost.h"

class CMainDoc;
class CMainFrame;

// Opening a model closes the untouched empty one that was in front; File > New names no template.
class CMainDocManager : public wxDocManager {
public:
    CMainDocManager();
    // File > Open: "Open Ostrel Files", several at once, from the current data folder; the data folder
    // follows the last file only when that one opened.
    void OnOpenFiles(wxCommandEvent& event);
    // Opens each model as File > Open does: File > Open's choice and files dropped on the main window.
    void OpenFiles(const wxArrayString& paths);

    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;
    // Whatever its name, a file is the model reader's to take or refuse with its own message.
    wxDocTemplate* FindTemplateForPath(const wxString& path) override;
    wxFileHistory* OnCreateFileHistory() override;
};

class CMainApp : public wxApp, public CMainAppCore {
public:
    static constexpr int kRecentFiles = 10;

    CMainApp();
    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;

    // Start-up without the batch step, for the program and for tests: the profile, the leftovers, the data
    // folder, the templates, the frame and the model of the command line (empty: a new model). False when
    // the frame or the model could not be made.
    bool StartUp(const std::vector<std::string>& args, bool showSplash);
    // Closes every window and forgets the profile.
    void ShutDown();

    // Every message box of the program: the caption "Ostrel", the warning icon where the caller asked none.
    int DoMessageBox(const std::string& text, int buttons, int icon);

    // The folder a file dialog starts in: that of the given model, or of the model in front, when it has a
    // name; else the data folder.
    std::string FileDialogFolder(const CMainDoc* model = nullptr);

    CMainFrame* Frame() { return m_pFrame; }
    wxDocManager* DocManager() { return m_pDocManager.get(); }
    wxDocTemplate* ReportTemplate() { return m_pReportTemplate.get(); }

    std::string m_strDataFolder;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void OnIdle(wxIdleEvent& event);

    std::unique_ptr<kyWxHost> m_pHost;
    std::unique_ptr<CMainDocManager> m_pDocManager;
    std::unique_ptr<wxDocTemplate> m_pReportTemplate; // never registered: reports stay out of File > New
    CMainFrame* m_pFrame = nullptr;
};

wxDECLARE_APP(CMainApp);

// The interactive program (after a command line that did not ask for batch mode); kExitNotStarted when it
// could not start.
inline constexpr int kExitNotStarted = 2;
int RunInteractiveProgram(int argc, char** argv);
