// Generators of regular structures: rectangular and circular frames, a plate of shells, an arc of members
// and the subdivision of one four-node shell. Each fills record vectors numbered from 1; the caller renumbers
// and places the result. Y is the vertical axis of the frames: supports go on the lowest level.
#pragma once

#include <vector>

#include "tools/kyElementRecords.h"
#include "tools/kyPropertyRecords.h"

// Nodes at the cumulative stations of dx, dy, dz; members between neighbours along X, Z and Y; fixed
// supports at the nodes with y = 0. The totals are shown when members are made.
void GenerateFrame(std::vector<kyNd>& nodes, std::vector<kySupt>& supports, std::vector<kyBm>& members,
                   const std::vector<double>& dx, const std::vector<double>& dy, const std::vector<double>& dz,
                   bool makeMembers, bool makeSupports);

// A grid of nodes in the XY plane with one four-node shell per cell (nodesPerShell 4) or two three-node
// shells per cell (any other value).
void GenerateShell(std::vector<kyNd>& nodes, std::vector<kyShell3>& shells3, std::vector<kyShell4>& shells4,
                   const std::vector<double>& dx, const std::vector<double>& dy, int nodesPerShell);

// Members along an arc in the XY plane, angles in degrees; a 360-degree arc closes on its first node.
void GenerateArcBeam(std::vector<kyNd>& nodes, std::vector<kyBm>& members, double startAngle, double endAngle,
                     double radius, int segments);

// Divides `shell` (corner nodes `corners`) into m by n shells: appends the new grid nodes numbered from
// firstNode and the new shells numbered from firstShell; `shell` itself becomes the cell at its node 1.
void submesh_shell4(std::vector<kyNd>& nodes, std::vector<kyShell4>& shells, const kyNd corners[4], kyShell4& shell,
                    int m, int n, int firstNode, int firstShell);

// Nodes on rings (cumulative radii) at cumulative angles (degrees) on every level (cumulative heights along
// Y), x = r cos a, z = -r sin a; radial, ring and vertical members; supports on the first level.
void GenerateCircularFrame(std::vector<kyNd>& nodes, std::vector<kySupt>& supports, std::vector<kyBm>& members,
                           const std::vector<double>& radial, const std::vector<double>& angles,
                           const std::vector<double>& heights, bool makeMembers, bool makeSupports);
