// The main frame: menu bar, toolbars, the "Input Bar", "Output Bar" and "Command Window" panes, the status bar
// and the autosave timer, around the notebook of model and report windows.
#pragma once

#include <string>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/docview.h>
#include <wx/timer.h>

class CkvsResizableDlgBar;
class wxAuiToolBar;
class wxChoice;
class wxStatusBar;

#include "app/shell/kvsCommandEcho.h"
#include "app/shell/kvsCommandIds.h"
#include "tools/kyLoadRecords.h"

// The frame's own commands and bars.
enum kyFrameCommand : int {
    ID_VIEW_STANDARD = kvsCmd::ID_maintoolbar,
    ID_VIEW_VIEWBAR = kvsCmd::ID_viewtoolbar,
    ID_VIEW_EDITRUN = kvsCmd::ID_edittoolbar,
    ID_VIEW_INPUTBAR = kvsCmd::ID_inputtoolbar,
    ID_VIEW_OUTPUTBAR = kvsCmd::ID_outputtoolbar,
    ID_VIEW_COMMANDBAR = kvsCmd::ID_commandbar,
    ID_VIEW_STATUS_BAR = kvsCmd::ID_statusbar,
    ID_WINDOW_TILE_VERT = kvsCmd::ID_windowvertical,
    ID_WINDOW_CLOSE_ALL = kvsCmd::ID_windowcloseall,
    ID_FILE_SAVE_ALL = kvsCmd::ID_saveall,
    ID_PREFERENCES = kvsCmd::ID_preference,
    ID_HELP_SUPPORT = 33084,
    ID_HELP_UPDATE = 33461,
    ID_LOAD_COMBINATION_BOX = 33464,
};

class CMainFrame : public wxDocParentFrameAny<wxAuiMDIParentFrame>, public kyEchoWindows {
public:
    static constexpr int kStatusFields = 5;
    static constexpr int kAutoSaveTimer = 0;

    explicit CMainFrame(wxDocManager* manager);
    ~CMainFrame() override;

    // The status fields' widths: each fixed field at least as wide as the longest text it shows.
    static std::vector<int> StatusFieldWidths(wxStatusBar& status);

    // Over the shown frame: shown before it, the frame would cover it on a desktop without a window manager.
    void ShowSplash();

    wxAuiManager& Panes() { return m_Panes; }
    CkvsResizableDlgBar* CommandBar() { return m_pCommandBar; }
    // The Command Window's shown state as the docking layout has it (off while its toggle hides it).
    bool IsCommandBarVisible();
    const wxTimer& AutoSaveTimer() const { return m_AutoSaveTimer; }
    // (Re)starts the autosave timer for "AutoSave" minutes; 0 stops it.
    void StartAutoSave(int minutes);
    // Writes the backup copy of every open model (the autosave timer's tick).
    void WriteBackups();
    // The load combinations of the model in front, `select` chosen ("LC 1: DL", ...).
    void FillLoadCombinationCombo(const std::vector<kyLoadComb>& combs, int select);
    wxChoice* LoadCombinationCombo() { return m_pLoadCombs; }

    // Puts an executed command into the command history when the command's row names `owner` as its owner;
    // a class that routing reaches twice with one command echoes it once.
    void EchoCommand(const char* owner, wxEvent& event);
    void EchoCommand(const std::string& owner, int commandId, int code);
    // The command pane bound to an open model, or given the keys when there is none.
    void OnIdleCommandPane();
    // The title names the window in front ("frame.kxm - Ostrel"); with no model open, the title is "Ostrel"
    // and the status fields and the load-combination box of the last model are cleared.
    void FollowActiveWindow();
    // Every model window that its notebook pane shows is drawn, the one in front last: after a split its
    // canvas may still be hidden behind the window that was in front of it.
    void ShowVisibleModelWindows();
    // A new command is on its way: every class may route and echo it once.
    void ForgetEcho() { m_Routed.clear(); }
    // True the first time `owner` meets this command; routing may bring a command to a class twice (through
    // the active child and through the document manager).
    bool FirstRouting(const wxEvent& event, const std::string& owner);
    bool ProcessEvent(wxEvent& event) override;

    // kyEchoWindows.
    std::vector<CMainDoc*> OpenModelDocuments() override;
    std::vector<kyEchoView*> ModelViewsOf(CMainDoc& doc) override;
    // A run of some model started or ended: the commands are enabled or disabled again.
    void OnRunChanged();
    // Whether a run of some model holds it now.
    bool IsRunActive() const;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void BuildMenuBar();
    void BuildToolBars();
    void BuildPanes();
    void ShowDropDownMenu(wxAuiToolBar& bar, int wxId, const std::string& menu);
    // The toolbars' places and shown states of the last run ("Toolbars" in the profile).
    void RestoreToolbarPlaces();
    void SaveToolbarPlaces();
    void TogglePane(const char* name);
    void OnPaneToggle(wxCommandEvent& event);
    void OnPaneToggleUpdate(wxUpdateUIEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnTileVertical(wxCommandEvent& event);
    void OnCloseAll(wxCommandEvent& event);
    void OnSaveAll(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnUpdateUnhandled(wxUpdateUIEvent& event);
    void OnHelpFile(wxCommandEvent& event);
    void OnWebPage(wxCommandEvent& event);
    void OnCopyCommandHistory(wxCommandEvent& event);
    void OnToggleAcceleration(wxCommandEvent& event);
    void OnToggleAccelerationUpdate(wxUpdateUIEvent& event);
    void OnUpdateAlwaysEnabled(wxUpdateUIEvent& event) { event.Enable(true); }
    void OnLoadCombinationChosen(wxCommandEvent& event);
    void OnBatchAnalysis(wxCommandEvent& event);
    void OnBatchDesign(wxCommandEvent& event);
    void OnBatchReport(wxCommandEvent& event);

    wxAuiManager m_Panes;
    CkvsResizableDlgBar* m_pCommandBar = nullptr;
    wxChoice* m_pLoadCombs = nullptr;
    wxTimer m_AutoSaveTimer;
    std::vector<std::pair<const wxEvent*, std::string>> m_Routed;
    const wxEvent* m_pUpdating = nullptr; // the command update being answered
};
