// Drops member end releases that release nothing.
#pragma once

#include <vector>

#include "tools/kyPropertyRecords.h"

// Keeps the records with a '1' among the first six characters of either end's code, sorted by member.
void RemoveEmptyReleases(std::vector<kyRels>& releases);
