// Loads and masses put on the selection from the view, and the loads of one case copied into another. Each
// Apply... makes `loadCase` the current case, appends one record per selected entity of its kind in vector
// order (clearing the entity's selection), and sorts the vector again, since loads are found by number.
// A case index outside the model's cases throws kyException before anything changes.
#pragma once

#include <array>
#include <vector>

class CkyStruct;

void ApplyNodalLoad(CkyStruct& model, int loadCase, int direction, double value);
// directions: X, Y, Z (the mass), then OX, OY, OZ (the mass moment of inertia); into the additional masses.
void ApplyNodalMasses(CkyStruct& model, const std::array<int, 6>& directions, double mass, double inertia);
// One load per distance (fractions of the length from the start) on each selected member.
void ApplyPointLoads(CkyStruct& model, int loadCase, int direction, int system, double value,
                     const std::vector<double>& distances);
void ApplyLineLoad(CkyStruct& model, int loadCase, int direction, int system, double startValue, double endValue,
                   double startDistance, double endDistance);
// Into the member, four-node shell and brick thermal loads, each kind only when asked.
void ApplyThermalLoad(CkyStruct& model, int loadCase, double temperature, bool members, bool shells, bool bricks);
// system 0 local, 1 global; direction 0 X, 1 Y, 2 Z; on the selected four-node shells.
void ApplySurfaceLoad(CkyStruct& model, int loadCase, int system, int direction, double value);
// A local-z pressure on each selected four-node shell, linear in the mean global coordinate (axis 0 X, 1 Y,
// 2 Z) of its corners: startValue at startCoordinate, endValue at endCoordinate, extended beyond them. A
// missing corner node throws the lookup's kyException, the loads before it applied.
void ApplyFluidLoad(CkyStruct& model, int loadCase, int axis, double startValue, double endValue,
                    double startCoordinate, double endCoordinate);
// The pressure of ApplyFluidLoad at coordinate c.
double FluidPressure(double c, double startValue, double endValue, double startCoordinate, double endCoordinate);

// Every load of case `from` appended to case `to` with its magnitudes times factor, the target's own loads
// removed first when asked; the target's vectors sorted afterwards.
void CopyCaseLoads(CkyStruct& model, int from, int to, double factor, bool deleteExisting);
