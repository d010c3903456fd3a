// PLACEHOLDER until the document lands: just enough for the other files to link.
#include "CMainDoc.h"

#include "kyException.h"

const char* OstrelProgramName() { return "Ostrel 0.1"; }

CMainDoc::CMainDoc() : CkyStruct(), CUndo(m_nUndoLevels, 0x8000) { m_strCreator = OstrelProgramName(); }
CMainDoc::~CMainDoc() = default;
bool CMainDoc::OnNewDocument() { throw kyException("not built yet"); }
void CMainDoc::DeleteContents() {}
bool CMainDoc::OnOpenDocument(const std::string&) { throw kyException("not built yet"); }
bool CMainDoc::OnSaveDocument(const std::string&) { throw kyException("not built yet"); }
bool CMainDoc::OpenModelFile(const std::string&) { throw kyException("not built yet"); }
bool CMainDoc::WriteBackupCopy() { throw kyException("not built yet"); }
void CMainDoc::SetModifiedFlag(bool modified) { m_bModified = modified; }
void CMainDoc::GetLoadCaseColor(int, double[4]) {}
void CMainDoc::NotifyModelEdited(int) {}
void CMainDoc::NotifyFrequencyInputEdited(int) {}
void CMainDoc::NotifyConcreteInputEdited(int) {}
void CMainDoc::NotifySteelInputEdited(int) {}
int CMainDoc::RestoreSnapshot(const CkyStruct* s) { copy_input(*s); return 1; }
int CMainDoc::StoreSnapshot(CkyStruct* s) { s->copy_input(*this); return 1; }
void CMainDoc::OnAddMoreLoadCase() { CkyStruct::OnAddMoreLoadCase(); }
void CMainDoc::OnAddMoreLoadCombination() { CkyStruct::OnAddMoreLoadCombination(); }
void CMainDoc::GenerateGridPoints() {}
std::string CMainDoc::BasePathOf(const std::string& path) { return path; }
