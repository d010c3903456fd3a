// Tests on a set of members by their numbers and end nodes alone, never their coordinates.
#pragma once

#include <vector>

#include "tools/kyElementRecords.h"

// The members form exactly one simple closed loop, however long: every end node joins exactly two member ends,
// member numbers are distinct, and a walk from the first member passes every member before it closes.
bool isClosed(const std::vector<kyBm>& members);
// Every end node can be reached from every other through the members; false for none.
bool isConnected(const std::vector<kyBm>& members);
