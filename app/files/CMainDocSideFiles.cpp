// PLACEHOLDER
#include "CMainDoc.h"
bool CMainDoc::WriteStaticResultFile(const std::string&, double) { return false; }
bool CMainDoc::ReadStaticResultFile(const std::string&, double) { return false; }
bool CMainDoc::WriteFrequencyResultFile(const std::string&, double) { return false; }
bool CMainDoc::ReadFrequencyResultFile(const std::string&, double) { return false; }
bool CMainDoc::WriteConcreteResultFile(const std::string&, double) { return false; }
bool CMainDoc::ReadConcreteResultFile(const std::string&, double) { return false; }
bool CMainDoc::WriteSteelResultFile(const std::string&, double) { return false; }
bool CMainDoc::ReadSteelResultFile(const std::string&, double) { return false; }
