// The command pane without its widgets: the keyword map with the user's aliases, the history list and the
// prompt of the line being typed, and the binding to the model document whose history and prompt it shows.
// The program's pane owns one, feeds it keys and lines, and shows what it is told through
// CkvsCommandPaneWindow.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/shell/kvsCommandTable.h"

class CMainDoc;

namespace kvsCmd {
// Sent to the main frame when Enter or Space ends a line while a view is active; routing hands it to the
// view, which reads the line.
inline constexpr int ID_COMMAND_LINE = 33200;
} // namespace kvsCmd

inline constexpr const char* kCommandPrompt = "Command: ";

// The pane's two controls as the model drives them. The list mirrors GetHistoryList().
class CkvsCommandPaneWindow {
public:
    virtual ~CkvsCommandPaneWindow() = default;
    virtual void ClearHistoryList() = 0;
    virtual void AppendHistoryLine(const std::string& line) = 0;
    // The last line at the bottom of the list.
    virtual void ScrollHistoryToEnd() = 0;
    virtual void SetHistoryTopIndex(int index) = 0;
    // The whole text of the edit becomes this: a new input line starts after the prompt.
    virtual void SetEditText(const std::string& text) = 0;
};

class CkvsCommandPane {
public:
    using CommandMap = std::map<std::string, CommandEntry>; // keyed by name, plain byte order
    static constexpr std::size_t kMaxListLines = 65000;
    // Longest line of the alias file; a longer one ends the reading.
    static constexpr std::size_t kMaxAliasLineBytes = 5121;

    // The widgets exist (non-null) or are gone (null). Not owned.
    void SetWindow(CkvsCommandPaneWindow* window) { m_pWindow = window; }

    // One entry per row of the table, keyed by its name; every name or alias that an earlier row already
    // used as a name is reported in a message box, and start-up goes on.
    void BuildCommandMap(const std::vector<CommandEntry>& table = CommandTable());
    // "cmds.txt" from the user's data folder, else from the program's; false when neither is a regular
    // file that opens. Nobody is told: aliases are a convenience.
    bool LoadCommandAliases();
    bool LoadCommandAliases(const std::filesystem::path& file);
    // 1 and a copy of the first entry in key order whose name or alias is the word (ignoring case), else 0
    // with `entry` unchanged.
    int FindCommand(CommandEntry& entry, const std::string& word) const;
    const CommandMap& GetCommandMap() const { return m_mapCommands; }

    // Appends to the bound document's history and to the list (emptied first when it is full).
    void AddHistoryLine(const std::string& line);
    const std::vector<std::string>& GetHistoryList() const { return m_HistoryList; }
    // Settings > Tools > Clear Command History: the document's history goes, and the list with it when it
    // shows that document.
    void ClearHistory(CMainDoc& doc);
    // Starts a new input line after this prompt; the bound document keeps it, and "Command: " ends the
    // document's interactive input (its entered nodes go).
    void SetPrompt(const std::string& prompt);
    const std::string& GetPrompt() const { return m_strPrompt; }

    // Shows the document's history and prompt; null unbinds and leaves the edit as it is. Nothing happens
    // when the document is already bound.
    void AttachDocument(CMainDoc* doc);
    // The bound document while it is among the open ones (in template and document order), else the last
    // of them, bound now; null when none is open.
    CMainDoc* EnsureDocument(const std::vector<CMainDoc*>& openDocuments);
    CMainDoc* GetDocument() const { return m_pDocument; }

    // Keys while no model view is active. The pane unbinds; true when it had a history, which is cleared,
    // and the edit, reset to "Command: ", should take the focus.
    bool OnNoActiveView();
    // Enter or Space on the whole edit text: new, open and exit (after "Command: ", ignoring case) give
    // the command to post to the frame; anything else resets the line and gives 0.
    int OnEnterWithoutView(const std::string& text);
    // Whether Backspace may delete: only text typed after the prompt can go.
    static bool BackspacePasses(const std::string& text, const std::string& prompt);

private:
    CommandMap m_mapCommands;
    std::vector<std::string> m_HistoryList; // what the list shows
    std::string m_strPrompt = kCommandPrompt;
    CMainDoc* m_pDocument = nullptr;
    CkvsCommandPaneWindow* m_pWindow = nullptr;
};
