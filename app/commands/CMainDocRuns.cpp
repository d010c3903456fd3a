// PLACEHOLDER
#include "CMainDoc.h"
#include "kyException.h"
void CMainDoc::RunStaticAnalysis(bool) { throw kyException("not built yet"); }
void CMainDoc::RunFrequencyAnalysis(bool, int, bool) { throw kyException("not built yet"); }
void CMainDoc::RunResponseSpectrumAnalysis(bool) { throw kyException("not built yet"); }
