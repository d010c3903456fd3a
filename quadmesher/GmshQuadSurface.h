// The mesh kit: the job's points, curves and subregions meshed into four-node quadrilaterals by Gmsh.
#pragma once

#include "quadmesher/QuadSurfaceJob.h"

namespace kvsQuadMesher {

// Fills the job's nodes and elements. Returns false after reporting why it could not; raises TreeException
// when the tree-loop guard is on and a tree's walk does not end.
bool Quad_Surface(QuadSurfaceJob& job);

} // namespace kvsQuadMesher
