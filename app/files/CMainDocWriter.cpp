// PLACEHOLDER
#include "CMainDoc.h"
#include "kyException.h"
int CMainDoc::WriteModelFile(std::ostream&) { throw kyException("not built yet"); }
