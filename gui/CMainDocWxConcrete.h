// The concrete design input commands on a wx document, shown with the program's dialogs.
#pragma once

#include <functional>

class kyCommandRegistry;
class wxWindow;

void AddConcreteDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
