// The mesh kit: the job's points, curves and subregions meshed into four-node quadrilaterals by Gmsh.
#pragma once

#include <string>

#include "quadmesher/QuadSurfaceJob.h"

namespace kvsQuadMesher {

// Fills the job's nodes and elements. Returns false after reporting why it could not; raises TreeException
// when the tree-loop guard is on and a tree's walk does not end.
bool Quad_Surface(QuadSurfaceJob& job);

// Whether a line of Gmsh's log goes on to the solver window: its progress lines repeat its information lines,
// and its count of elements takes in the points and lines of the geometry, where the window's count is the
// mesh's quadrilaterals.
bool ForwardsGmshLine(const std::string& line);

} // namespace kvsQuadMesher
