// Banded contours through a 1-D texture, and reading the finished picture back into an image.
#pragma once

#include <GL/gl.h>

#include <memory>

#include "shared/gl/kyglImage.h"
#include "tools/kyPoint.h"

// 8 colours when count is 8, else 16; bGrey picks the grey map.
void create_texture1d(int count, GLuint* name, bool bGrey);

void drawcontour3(kyPoint a, kyPoint b, kyPoint c, double va, double vb, double vc, double upper, double lower);
void drawcontour3(double upper, double lower, const kyPoint pts[3], const double values[3]);
void drawcontour4(kyPoint a, kyPoint b, kyPoint c, kyPoint d, double va, double vb, double vc, double vd, double upper,
                  double lower);
void drawcontour4(double upper, double lower, const kyPoint pts[4], const double values[4]);
void drawcontour8(double upper, double lower, const kyPoint pts[8], const double values[8]);

// The viewport less its last two columns and top two rows, as BGRA rows from the bottom up; with bReplace
// the background colour (0x00BBGGRR) turns white. Null when the viewport is too small or the buffer cannot
// be had (the host is told).
std::unique_ptr<unsigned char[]> ReadRGBAFromScreen(int& width, int& height, bool bReplace, unsigned background);
// The buffer stood upright in the image; false (and an empty image) when the size is not positive or the
// memory cannot be had.
bool CreateImageFromARGB(kyImage& image, int width, int height, const unsigned char* pixels);
