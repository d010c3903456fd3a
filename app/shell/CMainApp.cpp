/*
 * Runs one analysis without a user and turns its outcome into an exit code. The command line is
 * parsed first, then a message host is installed, the model opened, the static or frequency
 * analysis run and its results written as text. Messages raised on the way go through the host,
 * which answers each with the caller's non-interactive value.
 */
#include "CMainApp.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "CMainDoc.h"

namespace {

constexpr const char* kBatchWord = "/[batch]";
constexpr const char* kFileWord = "/[file]";
constexpr const char* kFreqWord = "/[freq]";

std::string trim(const std::string& s)
{
    const char* const blanks = " \t\r\n\f\v";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // A non-blank exists by now, so this cannot be npos; "  a b " gives first 2, last 4 and a
    // length of 3.
    const std::size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

} // namespace

kyBatchCommandLine ParseBatchCommandLine(const std::string& commandLine)
{
    kyBatchCommandLine c;
    c.batch = commandLine.find(kBatchWord) != std::string::npos;
    c.frequency = commandLine.find(kFreqWord) != std::string::npos;
    const std::size_t file = commandLine.find(kFileWord);
    c.hasFile = file != std::string::npos;
    // In "/[batch] /[file] a.kxm" the word starts at 9 and is 7 long, so the path is cut from 16
    // and trimmed.
    if (c.hasFile)
        c.path = trim(commandLine.substr(file + std::char_traits<char>::length(kFileWord)));
    return c;
}

// Every box of the program bears the program's name, whatever caption the caller left empty.
int kyBatchHost::MessageBox(const std::string& text, const std::string&, int, int, int nonInteractive)
{
    if (m_pLog && m_pLog->is_open())
        *m_pLog << text << std::endl;
    std::cerr << "Ostrel: " << text << std::endl;
    return nonInteractive;
}

bool CMainApp::RunCommandLineBatch(const std::string& commandLine)
{
    const kyBatchCommandLine command = ParseBatchCommandLine(commandLine);
    if (!command.batch)
        return false;
    if (!command.hasFile) {
        m_nExitCode = kExitNoFile;
        return true;
    }

    // Installed before the document exists: its construction may already have something to say.
    kyBatchHost host;
    // Locals die in reverse order, so the host outlasts the document.
    kyScopedHost scope(host);

    auto doc = std::make_unique<CMainDoc>();
    // The log belongs to the document; until it is open, messages reach stderr alone.
    host.SetLog(&doc->m_Log);
    doc->m_bBatchMode = 1;
    if (!doc->OpenModelFile(command.path)) {
        m_nExitCode = kExitOpenFailed;
        return true;
    }
    doc->ClearResult();

    // The extension stays: beam.kxm gives beam.kxm.txt.
    const std::string output = command.path + ".txt";
    bool written = false;
    if (command.frequency) {
        doc->RunFrequencyAnalysis(false, 0, false);
        written = doc->WriteEigenResultsText(output);
    } else {
        doc->RunStaticAnalysis(false);
        written = doc->WriteStaticResultsText(output);
    }
    m_nExitCode = written ? kExitOk : kExitWriteFailed;
    return true;
}
