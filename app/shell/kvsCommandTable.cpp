/*
 * Copies the typed commands out of the command rows into a table built once, and looks rows up in
 * it by keyword or identifier. Returned pointers stay valid because the table is not changed after
 * it is built.
 */
#include "app/shell/kvsCommandTable.h"

#include "app/shell/kvsCommandRows.h"

namespace {

std::vector<CommandEntry> build_table()
{
    std::vector<CommandEntry> table;
    for (const kyCommandRow& row : CommandRows()) {
        // Rows that declare a command without a word are left out, as they cannot be typed.
        if (!DeclaresCommand(row) || !row.word)
            continue;
        CommandEntry entry;
        entry.m_strName = row.word;
        entry.m_strAlias = row.alias ? row.alias : row.word;
        // A std::string cannot be made from a null pointer, so a missing owner becomes an empty
        // one.
        entry.m_strOwner = row.owner ? row.owner : "";
        entry.m_nID = row.id;
        entry.m_bResetPrompt = row.reset;
        entry.m_nKind = row.kind;
        table.push_back(std::move(entry));
    }
    return table;
}

} // namespace

const std::vector<CommandEntry>& CommandTable()
{
    static const std::vector<CommandEntry> table = build_table();
    return table;
}

const std::vector<CommandEntry>& g_CommandTable = CommandTable();

const CommandEntry* FindCommandRow(std::string_view name)
{
    for (const CommandEntry& entry : CommandTable())
        if (entry.m_strName == name)
            return &entry;
    return nullptr;
}

const CommandEntry* FindCommandRowById(int id)
{
    for (const CommandEntry& entry : CommandTable())
        if (entry.m_nID == id)
            return &entry;
    return nullptr;
}
