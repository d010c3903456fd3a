// The application object: start-up begins with a command-line batch run, whose outcome is the program's
// exit code. A batch run needs no window, so it is complete here without any toolkit.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/kvsHost.h"

// What a command line asks of batch mode.
struct kyBatchCommandLine {
    bool batch = false;     // "/[batch]"
    bool hasFile = false;   // "/[file]"
    bool frequency = false; // "/[freq]"
    std::string path;       // everything after "/[file]", surrounding white space removed

    bool operator==(const kyBatchCommandLine&) const = default;
};

// The words are case-sensitive and may stand anywhere; the path runs to the end of the line, so "/[file]"
// comes last and quotes stay part of the path.
kyBatchCommandLine ParseBatchCommandLine(const std::string& commandLine);

// Batch runs have nobody to answer: every message goes to stderr and, while the model's log is open, to the
// log as well; every question takes the answer its caller gives for a run without a user.
class kyBatchHost : public kyHeadlessHost {
public:
    explicit kyBatchHost(std::ofstream* log = nullptr) : m_pLog(log) {}
    void SetLog(std::ofstream* log) { m_pLog = log; }
    // The interactive program's "Preferences" (the solver's threads above all), read from its profile file and
    // never written back: what the run changes stays in memory.
    void LoadPreferences(const std::filesystem::path& profile);
    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon,
                   int nonInteractive) override;
    // No window shows the rows of a batch run: its warnings go to stderr.
    void ListMessage(const std::string& message, const std::string& status) override;
    void ListMessage0(const std::string& message, const std::string& status) override;
    // Every message shown, in order: a run refused before its log was open writes them to it then.
    const std::vector<std::string>& Shown() const { return m_Shown; }

private:
    std::ofstream* m_pLog;
    std::vector<std::string> m_Shown;
};

class CMainAppCore {
public:
    // Exit codes of a command-line batch run.
    enum : int { kExitOk = 0, kExitNoFile = -1, kExitOpenFailed = -2, kExitWriteFailed = -3 };

    int m_nExitCode = kExitOk;

    // True when the command line asks for batch mode, whatever the outcome (m_nExitCode tells); the program
    // then ends. False otherwise, with nothing done.
    bool RunCommandLineBatch(const std::string& commandLine);
};
