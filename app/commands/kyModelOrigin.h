// Settings > New Origin: the model moved so that a point becomes its origin.
#pragma once

#include "tools/kyPoint.h"

class CkyStruct;

// Subtracts the point from every node, auto-mesh point and region internal point; the drawing grid stays.
void MoveModelOrigin(CkyStruct& model, const kyPoint& origin);
