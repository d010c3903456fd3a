#include "shared/CUndo.h"

#include <exception>
#include <new>
#include <string>

#include "tools/kvsHost.h"

// The second value is accepted as the document passes it; nothing reads it.
CUndo::CUndo(long levels, long) : m_nLevels(static_cast<int>(levels)) {}

CUndo::~CUndo()
{
    m_Undo.clear();
    m_Redo.clear();
}

void CUndo::CheckPoint()
{
    // Asked for after an edit, so the owner no longer holds the restored state even when none is taken.
    m_bRestored = false;
    ++m_nSerial;
    if (m_nDisable > 0)
        return;
    std::string error;
    try {
        AddUndo(MakeSnapshot());
        ClearRedoList();
        return;
    } catch (const std::bad_alloc&) {
        error = "Out of memory!";
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "Out of memory!";
    }
    GetHost().MessageBox(error, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

void CUndo::Undo()
{
    if (m_Undo.size() < 2)
        return;
    // Splicing allocates nothing, so a failed restore can put the lists back as they were.
    m_Redo.splice(m_Redo.begin(), m_Undo, m_Undo.begin());
    try {
        RestoreFromSnapshot(*m_Undo.front());
    } catch (...) {
        m_Undo.splice(m_Undo.begin(), m_Redo, m_Redo.begin());
        throw;
    }
    m_bRestored = true;
    ++m_nSerial;
}

void CUndo::Redo()
{
    if (m_Redo.empty())
        return;
    m_Undo.splice(m_Undo.begin(), m_Redo, m_Redo.begin());
    try {
        RestoreFromSnapshot(*m_Undo.front());
    } catch (...) {
        m_Redo.splice(m_Redo.begin(), m_Undo, m_Undo.begin());
        throw;
    }
    m_bRestored = true;
    ++m_nSerial;
    TrimUndoList();
}

void CUndo::SetUndoLevels(int n)
{
    m_nLevels = n;
    TrimUndoList();
}

void CUndo::AddUndo(std::unique_ptr<CUndoSnapshot> snapshot)
{
    // Pushing first keeps the list whole when the push itself fails.
    m_Undo.push_front(std::move(snapshot));
    TrimUndoList();
}

void CUndo::AddRedo(std::unique_ptr<CUndoSnapshot> snapshot)
{
    m_Redo.push_front(std::move(snapshot));
}

void CUndo::ClearRedoList()
{
    m_Redo.clear();
}

void CUndo::TrimUndoList()
{
    // A negative level count keeps every state; the current one is never dropped.
    if (m_nLevels < 0)
        return;
    const std::size_t keep = static_cast<std::size_t>(m_nLevels) + 1;
    while (m_Undo.size() > keep)
        m_Undo.pop_back();
}
