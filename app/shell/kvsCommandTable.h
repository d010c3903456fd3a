// The command language: every keyword that can be typed into the command pane, its short form, the command
// identifier it stands for, the class that echoes it into the history and whether running it cancels an
// interactive input in progress. The table is fixed; the command pane copies its rows into its own map,
// where the user's alias file may change the short forms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/shell/kvsCommandIds.h"

enum class CommandKind : int {
    Ordinary = 1,
    Drawing = 2,    // starts a view mode that reads nodes
    PickAssign = 3, // starts a view mode that assigns to picked entities
    Run = 4,        // an analysis or design run
};

// The classes that echo commands, spelled as the echo compares them (exactly, case-sensitive).
inline constexpr const char* kOwnerApp = "CMainApp";
inline constexpr const char* kOwnerFrame = "CMainFrame";
inline constexpr const char* kOwnerView = "CMainView";
inline constexpr const char* kOwnerDoc = "CMainDoc";

struct CommandEntry {
    std::string m_strName;  // lower case, unique in the table
    std::string m_strAlias; // equals the name where there is no short form
    std::string m_strOwner;
    int m_nID = 0; // unique in the table
    // After the echo the prompt returns to "Command: " and views in an interactive mode are told to end it.
    bool m_bResetPrompt = false;
    CommandKind m_nKind = CommandKind::Ordinary;

    bool operator==(const CommandEntry&) const = default;
};

// All 422 rows, made from the command rows (kvsCommandRows.h) in their order. Built on first use (safe from other
// static initialisers through CommandTable()) and never changed.
const std::vector<CommandEntry>& CommandTable();
extern const std::vector<CommandEntry>& g_CommandTable;

// The table's row of a keyword (exact, as in the table) or of an identifier; null when there is none.
// Typed words go through the command pane's map instead, where the aliases are.
const CommandEntry* FindCommandRow(std::string_view name);
const CommandEntry* FindCommandRowById(int id);
