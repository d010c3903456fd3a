// Where the engine needs the user. The program installs a host that shows dialogs and the solver
// window; batch runs keep the headless default; tests install a recording host. Engine code never
// opens a window itself, so it runs on a machine with no display.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Buttons and answers of message boxes, with the values the rest of the program stores and compares.
enum kyMsgButtons { kyMB_OK = 0, kyMB_OKCANCEL = 1, kyMB_YESNOCANCEL = 3, kyMB_YESNO = 4 };
enum kyMsgIcon {
    kyMB_ICONNONE = 0,
    kyMB_ICONERROR = 0x10,
    kyMB_ICONQUESTION = 0x20,
    kyMB_ICONWARNING = 0x30,
    kyMB_ICONINFORMATION = 0x40
};
enum kyMsgAnswer { kyIDOK = 1, kyIDCANCEL = 2, kyIDYES = 6, kyIDNO = 7 };

class kyHost {
public:
    virtual ~kyHost() = default;

    // A message box. `nonInteractive` is the answer a run without a user gives (each caller says which).
    virtual int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon,
                           int nonInteractive) = 0;
    // Yes/no question: true for yes.
    bool AskYesNo(const std::string& question, bool nonInteractiveYes);

    // Solver window: append a row, overwrite the last row, set the status line. Silent when no window.
    virtual void ListMessage(const std::string& message, const std::string& status) = 0;
    virtual void ListMessage0(const std::string& message, const std::string& status) = 0;
    virtual void StatusMessage(const std::string& text) = 0;
    // Whether a solver window is attached (the engine's messages are visible).
    virtual bool HasSolverWindow() const = 0;
    // Empties the solver window's list; each run starts with an empty one.
    virtual void ClearSolverWindow() {}
    // Hides the solver window (the batch design runs leave none open behind them).
    virtual void HideSolverWindow() {}
    // True once when the user pressed Escape since the last poll.
    virtual bool PollEscape() = 0;
    // Progress of a long phase, 0 to 100.
    virtual void Progress(int percent) = 0;
    // The progress window of a sparse run: opened hidden before the run and closed after it, on the UI
    // thread. The factorisation shows it when it starts and reports its percentages, both from whatever
    // thread it runs on: a host passes only the values across, never a window.
    virtual void OpenProgressWindow() {}
    virtual void CloseProgressWindow() {}
    virtual void FactorizationStarted() {}
    virtual void FactorizationProgress(int percent) { (void)percent; }
    // A run enters the phase so named, until the next; only benchmarks that time a run's phases listen.
    virtual void RunPhase(const char* name) { (void)name; }

    // Application profile ("Preferences", "Units", "Scales", "Colors", "Display").
    virtual std::string GetProfileString(const std::string& section, const std::string& key,
                                         const std::string& def) = 0;
    virtual int GetProfileInt(const std::string& section, const std::string& key, int def) = 0;
    virtual void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual void WriteProfileInt(const std::string& section, const std::string& key, int value) = 0;

    // Folder of the data files shipped with the program, and the user's writable data folder.
    virtual std::filesystem::path ProgramDataFolder() = 0;
    virtual std::filesystem::path UserDataFolder() = 0;
    // The user's folder of scratch files that may be thrown away ($XDG_CACHE_HOME/ostrel).
    virtual std::filesystem::path UserCacheFolder();

    // Other programs. argv[0] is the program (a path, or a name looked up on PATH) and every further
    // element reaches it as one argument: no shell ever parses a path. False when it could not be started.
    // Without a desktop nothing is started.
    virtual bool StartProgram(const std::vector<std::string>& argv);
    // The desktop's default application for a file or a folder; false when none could be started.
    virtual bool OpenWithDefaultApplication(const std::string& path);
};

// Headless default: messages to stderr, the non-interactive answer to every question, profile values
// held in memory (defaults until written), no solver window, never blocks.
class kyHeadlessHost : public kyHost {
public:
    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon,
                   int nonInteractive) override;
    void ListMessage(const std::string&, const std::string&) override {}
    void ListMessage0(const std::string&, const std::string&) override {}
    void StatusMessage(const std::string&) override {}
    bool HasSolverWindow() const override { return false; }
    bool PollEscape() override { return false; }
    void Progress(int) override {}
    std::string GetProfileString(const std::string& section, const std::string& key, const std::string& def) override;
    int GetProfileInt(const std::string& section, const std::string& key, int def) override;
    void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
    std::filesystem::path ProgramDataFolder() override;
    std::filesystem::path UserDataFolder() override;

protected:
    std::map<std::string, std::string> m_Profile; // "section/key" -> value
};

// Records everything the engine showed; answers come from a queue (the non-interactive answer when empty).
class kyRecordingHost : public kyHeadlessHost {
public:
    struct Message {
        std::string text, caption;
        int buttons, icon, answer;
    };
    struct Row {
        std::string message, status;
    };

    std::vector<Message> messages;
    std::vector<Row> rows;             // the solver window's list as it stands
    std::vector<std::string> statuses; // every status line set
    std::vector<int> progress;
    std::vector<std::string> progressWindow;        // "open", "start", each percentage, "close"
    std::vector<std::vector<std::string>> programs; // every StartProgram, as its argument vector
    std::vector<std::string> defaultOpens;          // every OpenWithDefaultApplication
    bool launchSucceeds = true;                     // what both report
    std::deque<int> answers;                        // scripted message box answers
    int escapePresses = 0;                          // PollEscape returns true this many times
    bool solverWindow = true;
    int solverWindowHides = 0;
    std::filesystem::path programData, userData, userCache; // empty: the headless folders

    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon,
                   int nonInteractive) override;
    void ListMessage(const std::string& message, const std::string& status) override;
    void ListMessage0(const std::string& message, const std::string& status) override;
    void StatusMessage(const std::string& text) override;
    bool HasSolverWindow() const override { return solverWindow; }
    void ClearSolverWindow() override { rows.clear(); }
    void HideSolverWindow() override { ++solverWindowHides; }
    bool PollEscape() override;
    void Progress(int percent) override { progress.push_back(percent); }
    void OpenProgressWindow() override { progressWindow.push_back("open"); }
    void CloseProgressWindow() override { progressWindow.push_back("close"); }
    void FactorizationStarted() override { progressWindow.push_back("start"); }
    void FactorizationProgress(int percent) override { progressWindow.push_back(std::to_string(percent)); }
    bool StartProgram(const std::vector<std::string>& argv) override;
    bool OpenWithDefaultApplication(const std::string& path) override;
    std::filesystem::path ProgramDataFolder() override;
    std::filesystem::path UserDataFolder() override;
    std::filesystem::path UserCacheFolder() override;
};

// The installed host; the headless one until a program installs its own.
kyHost& GetHost();
// Installs a host (not owned); nullptr restores the headless default.
void SetHost(kyHost* host);

// Installs a host for the lifetime of the object (tests).
class kyScopedHost {
public:
    explicit kyScopedHost(kyHost& host);
    ~kyScopedHost();
    kyScopedHost(const kyScopedHost&) = delete;
    kyScopedHost& operator=(const kyScopedHost&) = delete;

private:
    kyHost* m_pPrevious;
};

// Folder of the running executable (the program folder), from /proc/self/exe.
std::filesystem::path GetProgramFolder();
// A data file shipped with the program: the user's data folder first, then the program's.
std::filesystem::path FindDataFile(const std::string& fileName);
