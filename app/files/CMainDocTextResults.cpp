// PLACEHOLDER
#include "CMainDoc.h"
bool CMainDoc::WriteStaticResultsText(const std::string&) { return false; }
bool CMainDoc::WriteEigenResultsText(const std::string&) { return false; }
