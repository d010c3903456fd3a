// The geometry and the choices behind the drawing routines, as plain functions that need no context.
#pragma once

#include <string>
#include <vector>

#include "tools/kyPoint.h"

// Shrink s keeps the fraction s of the figure's size about the average of its n points; s = 1 leaves them.
void kyglShrink(kyPoint pts[], int n, double shrink);
// The ends of the central fraction f of the member p1-p2.
void kyglMemberEnds(kyPoint& e1, kyPoint& e2, kyPoint p1, kyPoint p2, double f);

// Corners of the member solids: k corners at the first end, then the same k at the second, each
// e + u * (local z) + v * (local y). The counts are 8, 8, 12, 12, 6 and 12.
void kyglRectBeamPts(kyPoint pts[8], kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double f);
void kyglChannelBeamPts(kyPoint pts[8], kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c,
                        double f);
void kyglWideFBeamPts(kyPoint pts[12], kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double f);
void kyglWideTBeamPts(kyPoint pts[12], kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c,
                      double f);
void kyglLBeamPts(kyPoint pts[6], kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c, double d,
                  double f);
void kygl2LBeamPts(kyPoint pts[12], kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c,
                   double d, double f);
void kyglRoundBeamPts(kyPoint pts[32], kyPoint p1, kyPoint p2, double r, double f);

enum class kyglSupportKind { Fixed, Pin, RollerCylinders, RollerBalls, Lines };
kyglSupportKind kyglChooseSupport(const std::string& restraint, const int suppressed[6]);

// The spring symbols: 60 points each.
std::vector<kyPoint> kyglHelixPts(double a, double b);
std::vector<kyPoint> kyglSpiralPts(double a);
// Where the release marks of the member p1-p2 sit.
void kyglReleaseMarks(kyPoint& m1, kyPoint& m2, kyPoint p1, kyPoint p2, double size);
// The 16 points of the curved moment arrow, 11.25 to 180 degrees about d.
void kyglMomentPts(kyPoint pts[16], kyPoint centre, kyPoint d, double radius);

// Contour texture: 16 colours (or the even 8 of them) of the colour or grey map, RGB bytes.
std::vector<unsigned char> kyglContourTexels(int count, bool bGrey);
// The texture coordinate of a value between the bounds; one at the upper bound becomes 0.99.
double kyglContourCoord(double value, double upper, double lower);
// True when the quad splits along b-d, false along a-c: the corner of the largest absolute value decides,
// the earliest one on a tie.
bool kyglContourSplitsBD(const double values[4]);

// Shift in pixels of a label from its point, for the placement flags of the bitmap font (h its height, w its
// width).
void kyglLabelShift(int flags, int h, int w, int& dx, int& dy);

// RGBA as read becomes BGRA; with bReplace every pixel of the background colour (0x00BBGGRR) turns white.
void kyglSwapToBGRA(unsigned char* pixels, long count, bool bReplace, unsigned background);
