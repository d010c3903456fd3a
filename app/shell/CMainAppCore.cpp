#include "app/shell/CMainAppCore.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsReplaceFile.h"
#include "app/shell/kvsStartup.h"
#include "app/shell/kyProfileFile.h"
#include "app/shell/kyRunLog.h"
#include "app/shell/kyUnfinishedSaves.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"

namespace {

constexpr const char* kBatchWord = "/[batch]";
constexpr const char* kFileWord = "/[file]";
constexpr const char* kFreqWord = "/[freq]";
constexpr const char* kBatchUsage = "Usage: ostrel \"/[batch]\" [\"/[freq]\"] \"/[file]\" <model>.kxm";

std::string trim(const std::string& s)
{
    const char* const blanks = " \t\r\n\f\v";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const std::size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

} // namespace

kyBatchCommandLine ParseBatchCommandLine(const std::string& commandLine)
{
    kyBatchCommandLine c;
    const std::size_t file = commandLine.find(kFileWord);
    c.hasFile = file != std::string::npos;
    // Everything after "/[file]" is the path, so a folder called "[freq]" is no command.
    const std::string words = c.hasFile ? commandLine.substr(0, file) : commandLine;
    c.batch = words.find(kBatchWord) != std::string::npos;
    c.frequency = words.find(kFreqWord) != std::string::npos;
    if (c.hasFile)
        c.path = trim(commandLine.substr(file + std::char_traits<char>::length(kFileWord)));
    return c;
}

// Every box of the program bears the program's name, whatever caption the caller left empty.
int kyBatchHost::MessageBox(const std::string& text, const std::string&, int, int, int nonInteractive)
{
    m_Shown.push_back(text);
    if (m_pLog && m_pLog->is_open())
        *m_pLog << text << std::endl;
    std::cerr << "Ostrel: " << text << std::endl;
    return nonInteractive;
}

void kyBatchHost::LoadPreferences(const std::filesystem::path& profile)
{
    for (const auto& [key, value] : ReadProfileGroup(profile, "Preferences"))
        m_Profile["Preferences/" + key] = value;
}

void kyBatchHost::ListMessage(const std::string& message, const std::string& status)
{
    if (status == "WARNING")
        std::cerr << "Ostrel: WARNING: " << message << std::endl;
}

void kyBatchHost::ListMessage0(const std::string& message, const std::string& status)
{
    ListMessage(message, status);
}

bool CMainAppCore::RunCommandLineBatch(const std::string& commandLine)
{
    const kyBatchCommandLine command = ParseBatchCommandLine(commandLine);
    if (!command.batch)
        return false;
    if (!command.hasFile) {
        std::cerr << kBatchUsage << std::endl;
        m_nExitCode = kExitNoFile;
        return true;
    }

    // Installed before the document exists: its construction may already have something to say.
    kyBatchHost host;
    host.LoadPreferences(ProfileFilePath());
    kyScopedHost scope(host);

    // Results of an earlier run must not pass for this one's, whatever happens next. A FIFO in their place
    // would block the write: the run is refused at once. A folder stays, and the write fails.
    const std::string output = command.path + ".txt";
    if (FileKindOf(output) == kyFileKind::Other) {
        host.MessageBox(kyFormat("Error writing file %s", output.c_str()) + kNotRegularFileNote, "", kyMB_OK,
                        kyMB_ICONERROR, kyIDOK);
        m_nExitCode = kExitWriteFailed;
        return true;
    }
    if (!command.path.empty() && FileKindOf(output) == kyFileKind::Regular) {
        std::error_code ec;
        std::filesystem::remove(output, ec);
    }
    // Nor do the partial results of a run killed while it wrote them stay beside the model.
    if (!command.path.empty())
        RemoveReplaceLeftovers(output);

    auto doc = std::make_unique<CMainDoc>();
    host.SetLog(&doc->m_Log);
    doc->m_bBatchMode = 1;
    const std::size_t shownBefore = host.Shown().size();
    if (!doc->OpenModelFile(command.path)) {
        // The run's log says why it was refused, as stderr did; beside a model that is there at all.
        if (!command.path.empty() && FileKindOf(command.path) != kyFileKind::Missing && open_run_log(*doc)) {
            const std::vector<std::string> said(host.Shown().begin() + static_cast<std::ptrdiff_t>(shownBefore),
                                                host.Shown().end());
            for (const std::string& text : said)
                doc->m_Log << text << std::endl;
            close_run_log(*doc);
        }
        m_nExitCode = kExitOpenFailed;
        return true;
    }
    doc->ClearResult();

    if (command.frequency)
        doc->RunFrequencyAnalysis({});
    else
        doc->RunStaticAnalysis(false);

    // What the results writer has to say belongs in the run's log as well, and so does an unfinished save of the
    // model (said after the run, whose log starts empty). Nobody is asked: the leftover stays.
    const std::string log = doc->m_strPath + ".log";
    const bool leftovers = !command.path.empty() && !FindUnfinishedSaves(command.path).empty();
    const kyFileKind logKind = FileKindOf(log);
    if ((logKind == kyFileKind::Regular || (leftovers && logKind == kyFileKind::Missing)) &&
        !doc->NamesModelFile(log)) {
        doc->m_Log.clear();
        doc->m_Log.open(log, std::ios::out | std::ios::app);
    }
    if (leftovers)
        OfferUnfinishedSaves(command.path, false);
    const bool written = command.frequency ? doc->WriteEigenResultsText(output) : doc->WriteStaticResultsText(output);
    doc->m_Log.close();
    m_nExitCode = written ? kExitOk : kExitWriteFailed;
    return true;
}
