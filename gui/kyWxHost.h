// The interactive program's host: message boxes and questions as dialogs, profile values from the
// wxFileConfig of the program, and a run that lets the windows repaint while it polls for Escape.
#pragma once

#include "kvsHost.h"

class wxConfigBase;

class kyWxHost : public kyHost {
public:
    // `config` is the program's profile (not owned); it outlives the host.
    explicit kyWxHost(wxConfigBase* config) : m_pConfig(config) {}

    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon,
                   int nonInteractive) override;
    // The solver window comes with the analysis dialogs: until then its rows go nowhere.
    void ListMessage(const std::string&, const std::string&) override {}
    void ListMessage0(const std::string&, const std::string&) override {}
    void StatusMessage(const std::string&) override {}
    bool HasSolverWindow() const override { return false; }
    bool PollEscape() override;
    void Progress(int) override {}
    std::string GetProfileString(const std::string& section, const std::string& key, const std::string& def) override;
    int GetProfileInt(const std::string& section, const std::string& key, int def) override;
    void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
    bool StartProgram(const std::vector<std::string>& argv) override;
    bool OpenWithDefaultApplication(const std::string& path) override;
    std::filesystem::path ProgramDataFolder() override { return m_Folders.ProgramDataFolder(); }
    std::filesystem::path UserDataFolder() override { return m_Folders.UserDataFolder(); }

private:
    wxConfigBase* m_pConfig;
    kyHeadlessHost m_Folders; // the folders are the same with or without a display
    unsigned m_nPolls = 0;
};
