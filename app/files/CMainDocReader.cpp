// PLACEHOLDER
#include "CMainDoc.h"
#include "kyException.h"
#include "kyModelFileReader.h"
int CMainDoc::ReadModelFile(std::istream&) { throw kyException("not built yet"); }
kyModelFileReader::kyModelFileReader(std::istream& file) : m_File(file) {}
void kyModelFileReader::CheckLine() const {}
bool kyModelFileReader::NextLine() { throw kyException("not built yet"); }
void kyModelFileReader::RequireLine() { throw kyException("not built yet"); }
bool kyModelFileReader::AtEnd() const { return true; }
