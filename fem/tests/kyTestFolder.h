// Kept so that tests naming this old path still build; include "kyTestFolder.h" by name.
#pragma once

#include <kyTestFolder.h>
