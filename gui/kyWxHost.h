// The interactive program's host: message boxes and questions as dialogs, profile values from the
// wxFileConfig of the program, and a run that lets the windows repaint while it polls for Escape.
#pragma once

#include <functional>

#include <wx/weakref.h>

#include "app/analysis/kySolverWindowModel.h"
#include "gui/CProgressDlg.h"
#include "gui/CSolverDlg.h"
#include "tools/kvsHost.h"
#include "tools/kvsProgressFilter.h"

class wxConfigBase;

class kyWxHost : public kyHost {
public:
    // `config` is the program's profile (not owned); it outlives the host.
    explicit kyWxHost(wxConfigBase* config) : m_pConfig(config) {}

    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon,
                   int nonInteractive) override;
    // The solver window: made by the first run, emptied and shown by every run, repainted with each row.
    void ListMessage(const std::string& message, const std::string& status) override;
    void ListMessage0(const std::string& message, const std::string& status) override;
    void StatusMessage(const std::string& text) override;
    bool HasSolverWindow() const override { return m_pSolver != nullptr; }
    void ClearSolverWindow() override;
    void HideSolverWindow() override;
    // A run of a model ended: its solver window's status line says how.
    void EndSolverRun();
    bool PollEscape() override;
    void Progress(int) override {}
    // The sparse run's progress window; percentages may come from a worker thread and reach the window as
    // queued calls carrying the value only.
    void OpenProgressWindow() override;
    void CloseProgressWindow() override;
    void FactorizationStarted() override;
    void FactorizationProgress(int percent) override;
    std::string GetProfileString(const std::string& section, const std::string& key, const std::string& def) override;
    int GetProfileInt(const std::string& section, const std::string& key, int def) override;
    void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
    bool StartProgram(const std::vector<std::string>& argv) override;
    bool OpenWithDefaultApplication(const std::string& path) override;
    std::filesystem::path ProgramDataFolder() override { return m_Folders.ProgramDataFolder(); }
    std::filesystem::path UserDataFolder() override { return m_Folders.UserDataFolder(); }

    CSolverDlg* SolverWindow() { return m_pSolver; }
    CProgressDlg* ProgressWindow() { return m_pProgress; }
    // Tests answer message boxes here instead of on the screen; empty: the real ones.
    static std::function<int(const std::string& text, int buttons)> s_TestMessages;
    // Tests act here at each Escape poll of a run, as a user pressing a key in the solver window would.
    static std::function<void()> s_TestPoll;

private:
    void ShowRows();
    void ShowPercent(int percent);

    wxConfigBase* m_pConfig;
    kyHeadlessHost m_Folders; // the folders are the same with or without a display
    unsigned m_nPolls = 0;
    kySolverWindowModel m_Rows;
    wxWeakRef<CSolverDlg> m_pSolver;     // owned by the main frame; null once it is gone
    wxWeakRef<CProgressDlg> m_pProgress; // one sparse run long
    kyProgressFilter m_Filter;
};
