// PLACEHOLDER
#include "CUndo.h"
#include "CkyStruct.h"
CUndo::CUndo(long levels, long second) : m_nSecond(static_cast<int>(second)), m_nLevels(static_cast<int>(levels)) {}
CUndo::~CUndo() = default;
void CUndo::CheckPoint() {}
void CUndo::Undo() {}
void CUndo::Redo() {}
void CUndo::SetUndoLevels(int n) { m_nLevels = n; }
void CUndo::AddUndo(std::unique_ptr<CkyStruct>) {}
void CUndo::AddRedo(std::unique_ptr<CkyStruct>) {}
void CUndo::ClearRedoList() {}
