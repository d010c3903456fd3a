// The reader of region files (.SUR): points, curves and subregions with their holes and trees.
#pragma once

#include "quadmesher/QuadSurfaceJob.h"

namespace kvsQuadMesher {

// Reads the job's input path into its title, points, curves and subregions. Every error goes to the job's
// sink; returns nonzero on success, 0 on failure.
int readInputFile(QuadSurfaceJob& job);

} // namespace kvsQuadMesher
