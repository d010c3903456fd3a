#include "app/shell/kvsVersion.h"

#include "app/shell/CMainDoc.h"

// Given by the build for this file alone, so that a new version recompiles one file.
#ifndef OSTREL_VERSION
#error "OSTREL_VERSION comes from the CMake project version"
#endif

const char* OstrelVersion()
{
    return OSTREL_VERSION;
}

const char* OstrelBuild()
{
    return OSTREL_BUILD;
}

std::string OstrelVersionText()
{
    return std::string("Version ") + OstrelVersion() + " (Build " + OstrelBuild() + ")";
}

const char* OstrelProgramName()
{
    static const std::string name = std::string("Ostrel ") + OstrelVersion();
    return name.c_str();
}
