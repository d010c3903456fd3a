/*
 * Keeps the command pane's state: the command map, the history list and the prompt. The map must
 * be built before aliases are loaded, since an alias is only given to a command already in it.
 * History lines and prompts go to the attached document as well as the pane, so attaching another
 * document refills the pane from that document's copy. The window may be null; the state is kept
 * up without it.
 */
#include "app/shell/CkvsCommandPane.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "app/shell/CMainDoc.h"
#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"

namespace {

constexpr const char* kAliasFileName = "cmds.txt";

// The result points into s, whose text must outlive it. Also removes the carriage return that
// read_bounded_line leaves at a line's end.
std::string_view trim(std::string_view s)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// One line without its end; false at the end of the file or when the line is longer than the bound.
bool read_bounded_line(std::streambuf& sb, std::string& line, std::size_t maxBytes)
{
    line.clear();
    int c = sb.sbumpc();
    if (c == std::char_traits<char>::eof())
        return false;
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = sb.sbumpc()) {
        // A line of exactly maxBytes still passes; one byte more gives false, just as the end of
        // the file does.
        if (line.size() == maxBytes)
            return false;
        line += static_cast<char>(c);
    }
    return true;
}

} // namespace

void CkvsCommandPane::BuildCommandMap(const std::vector<CommandEntry>& table)
{
    m_mapCommands.clear();
    for (const CommandEntry& row : table) {
        if (m_mapCommands.contains(row.m_strName))
            GetHost().MessageBox("Duplicate command: " + row.m_strName, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
        if (m_mapCommands.contains(row.m_strAlias))
            GetHost().MessageBox("Duplicate command alias: " + row.m_strAlias, "Ostrel", kyMB_OK, kyMB_ICONWARNING,
                                 kyIDOK);
        // A repeated name replaces the earlier row after the warning. Building again drops aliases
        // loaded from a file.
        m_mapCommands[row.m_strName] = row;
    }
}

bool CkvsCommandPane::LoadCommandAliases()
{
    // A FIFO or device of that name in the user's folder is passed over, never opened: it could block.
    kyHost& host = GetHost();
    for (const std::filesystem::path& folder : {host.UserDataFolder(), host.ProgramDataFolder()}) {
        const std::filesystem::path file = folder / kAliasFileName;
        // The first file found decides, the user's before the program's; the two are not merged.
        if (IsRegularFile(file.string()))
            return LoadCommandAliases(file);
    }
    return false;
}

bool CkvsCommandPane::LoadCommandAliases(const std::filesystem::path& file)
{
    std::ifstream in;
    if (IsRegularFile(file.string()))
        in.open(file, std::ios::in | std::ios::binary);
    if (!in.is_open())
        return false;
    // A line past the bound ends the reading; aliases set before it stay and the result is still
    // true.
    for (std::string raw; read_bounded_line(*in.rdbuf(), raw, kMaxAliasLineBytes);) {
        const std::string line = file_text_to_utf8(raw);
        const std::size_t percent = line.find('%');
        if (percent == std::string::npos)
            continue;
        const std::string_view alias = trim(std::string_view(line).substr(0, percent));
        const std::string_view word = trim(std::string_view(line).substr(percent + 1));
        // In "ln % line", ln becomes the alias of a command named line. The word must match the
        // key's letter case, while the check for a taken alias ignores case.
        const auto target = m_mapCommands.find(std::string(word));
        if (target == m_mapCommands.end())
            continue;
        const bool taken = std::any_of(m_mapCommands.begin(), m_mapCommands.end(), [&](const auto& item) {
            return EqualNoCase(item.second.m_strName, alias) || EqualNoCase(item.second.m_strAlias, alias);
        });
        if (taken || alias.empty())
            continue;
        // Replaces the command's previous alias, which later lines may then use.
        target->second.m_strAlias = alias;
    }
    return true;
}

int CkvsCommandPane::FindCommand(CommandEntry& entry, const std::string& word) const
{
    // Scanned, not looked up, because case is ignored and aliases are not keys. Without a match
    // entry is left unchanged.
    for (const auto& [name, row] : m_mapCommands) {
        if (EqualNoCase(row.m_strName, word) || EqualNoCase(row.m_strAlias, word)) {
            entry = row;
            return 1;
        }
    }
    return 0;
}

void CkvsCommandPane::AddHistoryLine(const std::string& line)
{
    if (m_pDocument)
        m_pDocument->m_CommandHistory.push_back(line);
    // The document keeps every line; only the list is bounded, so that it stays quick to fill and scroll.
    if (m_HistoryList.size() >= kMaxListLines) {
        m_HistoryList.clear();
        if (m_pWindow)
            m_pWindow->ClearHistoryList();
    }
    m_HistoryList.push_back(line);
    if (m_pWindow) {
        m_pWindow->AppendHistoryLine(line);
        m_pWindow->ScrollHistoryToEnd();
    }
}

void CkvsCommandPane::ClearHistory(CMainDoc& doc)
{
    doc.m_CommandHistory.clear();
    if (m_pDocument != &doc)
        return;
    m_HistoryList.clear();
    if (m_pWindow)
        m_pWindow->ClearHistoryList();
}

void CkvsCommandPane::SetPrompt(const std::string& prompt)
{
    m_strPrompt = prompt;
    if (m_pWindow)
        m_pWindow->SetEditText(prompt);
    if (m_pDocument) {
        m_pDocument->m_strPrompt = prompt;
        // Returning to the command prompt drops the nodes entered so far; other prompts keep them.
        if (EqualNoCase(prompt, kCommandPrompt))
            m_pDocument->m_EnteredNodes.clear();
    }
}

void CkvsCommandPane::AttachDocument(CMainDoc* doc)
{
    // Binds even before the widgets exist, so that a closed document is never kept.
    if (doc == m_pDocument)
        return;
    m_pDocument = doc;
    m_HistoryList.clear();
    if (m_pWindow)
        m_pWindow->ClearHistoryList();
    if (!doc)
        return;
    // The whole history, however long: the bound applies to lines added later.
    m_HistoryList = doc->m_CommandHistory;
    m_strPrompt = doc->m_strPrompt;
    if (!m_pWindow)
        return;
    for (const std::string& line : m_HistoryList)
        m_pWindow->AppendHistoryLine(line);
    // Aims at showing the last four lines: with 10 lines the top index is 6.
    m_pWindow->SetHistoryTopIndex(static_cast<int>(m_HistoryList.size()) - 4);
    m_pWindow->SetEditText(m_strPrompt);
}

CMainDoc* CkvsCommandPane::EnsureDocument(const std::vector<CMainDoc*>& openDocuments)
{
    // Only addresses are compared, so a pointer to a closed document is not followed; the last
    // open document replaces it.
    if (m_pDocument && std::find(openDocuments.begin(), openDocuments.end(), m_pDocument) != openDocuments.end())
        return m_pDocument;
    AttachDocument(openDocuments.empty() ? nullptr : openDocuments.back());
    return m_pDocument;
}

bool CkvsCommandPane::OnNoActiveView()
{
    // Let go even when the list is empty and false is returned; true means there was history to
    // clear.
    m_pDocument = nullptr;
    if (m_HistoryList.empty())
        return false;
    m_HistoryList.clear();
    m_strPrompt = kCommandPrompt;
    if (m_pWindow) {
        m_pWindow->ClearHistoryList();
        m_pWindow->SetEditText(m_strPrompt);
    }
    return true;
}

int CkvsCommandPane::OnEnterWithoutView(const std::string& text)
{
    // The edit text includes the prompt, so each word is compared with the prompt in front.
    const std::string prompt = kCommandPrompt;
    if (EqualNoCase(text, prompt + "new"))
        return kvsCmd::ID_new;
    if (EqualNoCase(text, prompt + "open"))
        return kvsCmd::ID_open;
    if (EqualNoCase(text, prompt + "exit"))
        return kvsCmd::ID_exit;
    SetPrompt(kCommandPrompt);
    return 0;
}

bool CkvsCommandPane::BackspacePasses(const std::string& text, const std::string& prompt)
{
    // Counted in characters, not bytes. With the prompt "Command: " (9), a text of 10 may lose
    // one; at 9 the key is refused, which keeps the prompt whole.
    return utf8_length(text) > utf8_length(prompt);
}
