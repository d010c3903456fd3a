// The parts the small test models are made of, whatever their elements.
#pragma once

#include "fem/model/CkyStruct.h"

// One load case "L1" in one combination "C1" at factor 1; the model's loads and results sized for them, empty.
void SetOneCase(CkyStruct& m);

// Empties the tables that the default model fills and a small model leaves empty: releases, levels, masses,
// diaphragms, master-slave and multi-freedom constraints, nodal and line springs, shells and bricks.
void ClearLinksAndElements(CkyStruct& m);

// A prismatic section: area A, shear area As along both local axes, moment of inertia I about both, torsion
// constant J.
kySect FrameSection(int n, double A, double As, double I, double J);
