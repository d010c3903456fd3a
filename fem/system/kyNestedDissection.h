// A fill-reducing order of a large graph by nested dissection on the threads, with the METIS that CHOLMOD was
// built on: METIS's vertex separators split the graph until its pieces are small, then METIS orders each piece
// on its own, and every piece comes before the separator that split it. The pieces are fixed by the graph alone
// and every METIS call seeds its own random numbers, so the order is the same on any thread count.
#pragma once

#include <cstdint>
#include <vector>

// Pieces of at most this many vertices are ordered by one METIS call.
constexpr std::int64_t kDissectionPiece = 16384;

// Finds METIS's calls in the library loaded as `handle` (or any library it needs), once. Its random numbers and
// its traps for its own errors are made those of the calling thread, so that calls on several threads at the
// same time each get what they would get alone; where that cannot be done the pieces are ordered one at a time.
void FindDissectionLibrary(void* handle);

// Whether METIS was found with the index width the dissection passes it.
bool DissectionAvailable();

// Whether calls on several threads keep their own random numbers (else the dissection runs on one thread).
bool DissectionOnThreads();

// The order of the graph of n vertices whose neighbours of vertex v are adjacency[start[v] .. start[v + 1]),
// each edge listed from both ends, without loops. order[k] is the vertex eliminated k-th. `piece` is the size
// below which a piece is no longer split (a graph of at most that many vertices is ordered by one METIS call).
// False when METIS is not available or fails; order is then unspecified.
bool DissectionOrder(std::int64_t n, std::vector<std::int32_t> start, std::vector<std::int32_t> adjacency, int threads,
                     std::vector<std::int64_t>& order, std::int64_t piece = kDissectionPiece);
