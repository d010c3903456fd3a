// Kept so that tests naming this old path still build; include "kyModelFixtures.h" by name.
#pragma once

#include <kyModelFixtures.h>
