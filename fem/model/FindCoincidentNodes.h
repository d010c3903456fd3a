// The search for nodes that lie closer together than a distance tolerance, shared by node merging and the
// input check.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/kyElementRecords.h"

// nodes must be sorted by ascending distance from the origin. Appends to distinct the nodes that stay and to
// pairs a copy of every other node whose newNumber names the node that replaces it; both lists end sorted
// by number. Every replacement lies strictly within the tolerance of the node it replaces, so chains of
// near nodes never carry a node farther than the tolerance; no two distinct nodes are that close. Fewer
// than two nodes does nothing; a tolerance that is not positive makes every node distinct.
void FindCoincidentNodes(std::vector<kyNd>& pairs, std::vector<kyNd>& distinct, const std::vector<kyNd>& nodes,
                         double tolerance);

// How many nodes FindCoincidentNodes would list as replaced, found on up to `threads` threads.
std::size_t CountCoincidentNodes(const std::vector<kyNd>& nodes, double tolerance, int threads);
