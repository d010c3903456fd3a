// The concrete tools on a wx document: the column interaction viewer and sections list, the rebar databases
// and the K and beam steel calculators, shown with the program's dialogs over `parent()`.
#pragma once

#include <functional>

class kyCommandRegistry;
class wxWindow;

void AddConcreteToolDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
