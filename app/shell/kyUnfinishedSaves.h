// A save that was killed before it ended leaves its temporary file beside the model. It may hold the only copy
// of the last edits, so it is never removed without the user: at the next open of the model the user is told
// and chooses; a run without a user only says it and keeps the file.
#pragma once

#include <string>
#include <vector>

// The leftovers of saves of the model file that no save in progress holds, in name order.
std::vector<std::string> FindUnfinishedSaves(const std::string& modelFile);

// Tells of the leftovers of modelFile through the host, if there are any. With a user: a yes/no question, yes
// removes them (any that cannot go is said), no keeps them. Without one (or when the host answers as a run
// without a user does): said and kept. Returns the leftovers still there afterwards.
std::vector<std::string> OfferUnfinishedSaves(const std::string& modelFile, bool interactive);
