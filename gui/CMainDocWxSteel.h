// The Steel Design menu's dialogs on a wx document.
#pragma once

#include "app/shell/kyCommandRegistry.h"

// The steel design commands with their wx dialogs, replacing the windowless ones.
void AddSteelDesignDialogs(kyCommandRegistry& commands);
