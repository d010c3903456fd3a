// Independent pieces of work on threads of their own, for loops whose iterations share nothing they write.
#pragma once

#include <cstddef>
#include <functional>

// Calls work(from, to) on up to `threads` threads (the caller's among them) over consecutive ranges that
// cover [0, count) once; returns when all are done. An exception of one range is raised again here, that of
// the lowest range when several fail.
void ParallelRanges(std::size_t count, int threads, const std::function<void(std::size_t, std::size_t)>& work);
