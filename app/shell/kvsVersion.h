// The program's version, which the build takes from the CMake project: the splash window, the About box and
// the model file's program line all show it.
#pragma once

#include <string>

// "0.1": the project version's major and minor numbers.
const char* OstrelVersion();
// "0.1.0": the whole project version, the patch number 0 when the project names none.
const char* OstrelBuild();
// "Version 0.1 (Build 0.1.0)".
std::string OstrelVersionText();
