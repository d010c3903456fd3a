// Location vectors, column heights and column pointers of the skyline (active column) storage.
// Every table and array here is one-based: equation numbers 1..n, 0 for a freedom without equation.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "fem/system/kyIntTable.h"
#include "qfloat128/double128.h"
#include "tools/kyElementRecords.h"
#include "tools/kyPropertyRecords.h"

// Largest number of stored terms: the pointer one past the last column, terms + 1, must still fit in int.
inline constexpr std::int64_t kSkylineTermLimit = std::numeric_limits<int>::max() - 1;

// Sequence index (1-based position in the number-sorted vector) of a node; kyException "error finding node %ld".
int GetNodeIndex(const std::vector<kyNd>& nodes, int number);

// Raises the column heights for one location vector of `count` entries (0 = no equation).
void ApplyHeightRule(std::vector<int>& heights, const int* lv, int count);

// One row per element (vector order), filled from the equation table; heights raised by each row.
void FillMemberLocationVectors(kyIntTable& lm, std::vector<int>& heights, const kyIntTable& equations,
                               const std::vector<kyBm>& members, const std::vector<kyNd>& nodes);
void FillLinkLocationVectors(kyIntTable& lm, std::vector<int>& heights, const kyIntTable& equations,
                             const std::vector<kyLink>& links, const std::vector<kyNd>& nodes);
void FillCoupledSpringLocationVectors(kyIntTable& lm, std::vector<int>& heights, const kyIntTable& equations,
                                      const std::vector<kyCoupledSpring>& springs, const std::vector<kyNd>& nodes);
void FillShell4LocationVectors(kyIntTable& lm, std::vector<int>& heights, const kyIntTable& equations,
                               const std::vector<kyShell4>& shells, const std::vector<kyNd>& nodes);
void FillBrickLocationVectors(kyIntTable& lm, std::vector<int>& heights, const kyIntTable& equations,
                              const std::vector<kyBrick>& bricks, const std::vector<kyNd>& nodes);

// maxa[e] = address of the diagonal of column e (e = 1..n + 1), in int and in 64 bits. The int pointers
// wrap when the profile is too large; callers refuse such a profile from terms64 before using them.
void BuildSkylinePointers(std::vector<int>& maxa, std::vector<std::int64_t>& maxa64, const std::vector<int>& heights,
                          int& terms, std::int64_t& terms64, int& halfBand, int n);

// m + 1 zeros (entries 0..m).
std::vector<kvsDouble128NS::double128> alloc_double128_vector(int m);
