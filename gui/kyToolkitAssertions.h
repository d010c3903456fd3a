// A failed check inside the toolkit must not end the program and lose the user's models: the shipped program
// says it on stderr and in the log of the model in front, and goes on. The test programs keep their own
// handler, which fails the test.
#pragma once

#include <string>

// "wx assertion ..." as it is written: the check, the function, the source place and the toolkit's text.
std::string ToolkitAssertionText(const std::string& file, int line, const std::string& func, const std::string& cond,
                                 const std::string& msg);

// Installs the program's handler.
void InstallProgramAssertHandler();
