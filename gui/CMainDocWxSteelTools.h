// Steel Design > Design Result and the two Steel Tools calculators, whose inputs the document keeps.
#pragma once

#include <functional>

class kyCommandRegistry;
class wxWindow;

void AddSteelToolDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
