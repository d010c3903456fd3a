// What a job does with a finished mesh: the check for coinciding nodes and the .m3d output file.
#pragma once

#include "quadmesher/QuadSurfaceJob.h"

namespace kvsQuadMesher {

// Two nodes closer than this coincide: an absolute distance near the origin and a relative one far from it, so
// that a model in millimetres far from its origin is judged at its own precision.
double coincidenceTolerance(double meanDistanceFromOrigin);

// Reports every pair of coinciding nodes, comparing only nodes whose distances from the origin differ by less
// than the tolerance (two nodes closer than it cannot differ more). Falls back to checkAllNodePairs when its
// arrays cannot be had.
void checkNodeCoincidence(const QuadSurfaceJob& job);
void checkAllNodePairs(const QuadSurfaceJob& job);

// Writes the mesh output file through a temporary file in the same folder, so that a failure leaves any older
// file of that name as it was. Reports and returns false on failure.
bool writeMeshOutput(const QuadSurfaceJob& job, const std::string& path);

} // namespace kvsQuadMesher
