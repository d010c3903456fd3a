// The main frame: menu bar, toolbars, the "Input Bar", "Output Bar" and "Command Window" panes, the status bar
// and the autosave timer, around the notebook of model and report windows.
#pragma once

#include <string>

#include <wx/aui/aui.h>
#include <wx/docview.h>
#include <wx/timer.h>

class CkvsResizableDlgBar;

// Command identifiers of the frame's own commands and bars.
enum kyFrameCommand : int {
    ID_VIEW_STANDARD = 33192,
    ID_VIEW_VIEWBAR = 33193,
    ID_VIEW_EDITRUN = 33194,
    ID_VIEW_INPUTBAR = 33195,
    ID_VIEW_OUTPUTBAR = 33196,
    ID_VIEW_COMMANDBAR = 33197,
    ID_VIEW_STATUS_BAR = 59393,
    ID_WINDOW_TILE_VERT = 57652,
    ID_WINDOW_CLOSE_ALL = 33217,
    ID_FILE_SAVE_ALL = 33179,
    ID_PREFERENCES = 32844,
    ID_COMMAND = 33207,
};

class CMainFrame : public wxDocParentFrameAny<wxAuiMDIParentFrame> {
public:
    static constexpr int kStatusFields = 5;
    static constexpr int kAutoSaveTimer = 0;

    CMainFrame(wxDocManager* manager, bool showSplash);
    ~CMainFrame() override;

    wxAuiManager& Panes() { return m_Panes; }
    CkvsResizableDlgBar* CommandBar() { return m_pCommandBar; }
    const wxTimer& AutoSaveTimer() const { return m_AutoSaveTimer; }
    // (Re)starts the autosave timer for "AutoSave" minutes; 0 stops it.
    void StartAutoSave(int minutes);
    // Writes the backup copy of every open model (the autosave timer's tick).
    void WriteBackups();

    // Puts an executed command into the command history when the command's row names `owner` as its owner.
    void EchoCommand(const char* owner, wxEvent& event);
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

    wxAuiManager m_Panes;
    CkvsResizableDlgBar* m_pCommandBar = nullptr;
    wxTimer m_AutoSaveTimer;
};
