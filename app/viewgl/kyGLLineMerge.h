// Lines of one colour and width that continue one another on a straight line, drawn as one: a mesh's rows of
// edges and a frame's lines of beams and columns. A software renderer pays for every line it sets up, and a
// row of two hundred edges costs two hundred times one line over the same pixels; only the joints, where the
// smoothed ends overlapped, differ.
#pragma once

#include <cstddef>
#include <vector>

// A hash of the exact bits of n coordinates, for sets of points and lines.
std::size_t kyglHashCoordinates(const double* v, std::size_t n);

// The lines of xyz (two ends of three coordinates each) with every chain of collinear lines that meet end to
// end replaced by one; a line meeting two others goes on along the straighter.
std::vector<double> kyglMergeCollinearLines(const std::vector<double>& xyz);
