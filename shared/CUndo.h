// Undo and redo by whole-model snapshots. The owner (the model document) makes each snapshot of its input
// and restores its input from one; the stack only keeps them in order, so it knows nothing of the model.
#pragma once

#include <list>
#include <memory>

// A state of the owner, opaque to the stack.
class CUndoSnapshot {
public:
    virtual ~CUndoSnapshot() = default;
};

class CUndo {
public:
    explicit CUndo(long levels = 10, long second = 0x8000);
    virtual ~CUndo();
    CUndo(const CUndo&) = delete;
    CUndo& operator=(const CUndo&) = delete;

    int CanUndo() const { return m_Undo.size() > 1 ? 1 : 0; }
    int CanRedo() const { return m_Redo.empty() ? 0 : 1; }
    // Stores the owner's current input as the newest state and empties the redo list.
    void CheckPoint();
    void Undo();
    void Redo();
    // Keeps at most n earlier states besides the current one; a negative n keeps every state.
    void SetUndoLevels(int n);
    int GetUndoLevels() const { return m_nLevels; }
    void DisableCheckPoint() { ++m_nDisable; }
    void EnableCheckPoint()
    {
        if (m_nDisable > 0)
            --m_nDisable;
    }
    std::size_t UndoCount() const { return m_Undo.size(); }
    std::size_t RedoCount() const { return m_Redo.size(); }
    // From an Undo or Redo until the next checkpoint: the owner holds a state the user stepped back or forward
    // to, which nothing may re-edit behind the user's back without cutting off the redo list.
    bool IsRestoredState() const { return m_bRestored; }
    // Changes with every checkpoint, Undo and Redo, so that what was said of one state is not said again.
    unsigned long StateSerial() const { return m_nSerial; }

    // A new snapshot of the owner's current input; throws when it cannot be made.
    virtual std::unique_ptr<CUndoSnapshot> MakeSnapshot() = 0;
    // Puts back the input of a snapshot that MakeSnapshot made.
    virtual void RestoreFromSnapshot(const CUndoSnapshot& snapshot) = 0;
    virtual void DeleteContents() = 0;

private:
    void AddUndo(std::unique_ptr<CUndoSnapshot> snapshot);
    void AddRedo(std::unique_ptr<CUndoSnapshot> snapshot);
    void ClearRedoList();
    // Drops the oldest states beyond the level count.
    void TrimUndoList();

    std::list<std::unique_ptr<CUndoSnapshot>> m_Undo; // front: the current state
    std::list<std::unique_ptr<CUndoSnapshot>> m_Redo; // front: the state undone last
    int m_nLevels;
    int m_nDisable = 0;
    bool m_bRestored = false;
    unsigned long m_nSerial = 0;
};
