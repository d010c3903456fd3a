// What Update Sections of the steel design result does to the model: the candidates of every member into the
// section pool when asked, and each member of the map on a new section record of its chosen shape.
#pragma once

#include <map>
#include <string>

class CMainDoc;

// Every result is cleared, also when the map is empty, since the sections the analysis used are no longer
// the model's. The AISC table not readable, or a chosen shape not in it: said, and no section changes.
bool ApplySteelSectionUpdates(CMainDoc& doc, const std::map<int, std::string>& updated, bool addToPool);
