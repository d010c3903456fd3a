// Symbols of the model view: supports, constraints, springs, releases, loads, local axes and the axis cube.
// Sizes are in model units; "up" is +y, so supports stand on the node with their base below it.
#pragma once

#include <string>

#include "shared/gl/kyglSolids.h"
#include "tools/kyPoint.h"
#include "tools/kyPropertyRecords.h"

struct kyFont2d;

// restraint: six characters UX UY UZ RX RY RZ, '0' free; suppressed: the model's six flags, non-zero where
// it suppresses that freedom everywhere.
void kyglSupt(kyPoint p, const std::string& restraint, const int suppressed[6], double size, const kyglColor colors[],
              double red, double green, double blue);
void kyglSuptFix(kyPoint p, double size, const kyglColor colors[]);
void kyglSuptPin(kyPoint p, double size, const kyglColor colors[]);
void kyglSuptRoller1(kyPoint p, double size, const kyglColor colors[]);
void kyglSuptRoller2(kyPoint p, double size, const kyglColor colors[]);
void kyglMultiDofConstraint(kyPoint p, double size, double red, double green, double blue);

// One helix or spiral per non-zero stiffness (NaN counts), of length a and radius b, ending at the node.
void kyglSpring(const kySpring& spring, kyPoint p, double a, double b);
void kyglCoupledSpring(const kyCoupledSpring& spring, kyPoint p, double a, double b);

// Balls and bars at the released rotations of both ends of the member p1-p2.
void kyglRelease(const kyRels& release, kyPoint p1, kyPoint p2, const kyPoint axes[3], double size);

// An arrow of length L ending at head, pointing along d; returns its tail.
void kyglForce(kyPoint& tail, kyPoint head, kyPoint d, double length, bool bHead);
// A curved arrow about d; returns the point for the label.
void kyglMoment(kyPoint& label, kyPoint centre, kyPoint d, double radius);
// n + 1 arrows from start to end and the line through their tails; a negative n draws only that line.
void kyglLnForce(kyPoint& tail1, kyPoint& tail2, kyPoint start, kyPoint end, kyPoint d, double length1, double length2,
                 int n, bool bHead);
void kyglLnMoment(kyPoint& tail1, kyPoint& tail2, kyPoint start, kyPoint end, kyPoint d, double length1, double length2,
                  int n);
void kyglAreaForce(kyPoint tails[4], kyPoint p1, kyPoint p2, kyPoint p3, kyPoint p4, kyPoint d, double length,
                   bool bHead);

void kyglLocalAxes(kyPoint tips[3], kyPoint origin, const kyPoint axes[3], double length);
void kyglAxisCube(double h, const kyFont2d* font);
