// The values that colour shells and bricks: the result of a contour item at one point of an element, the
// range of a contour by its sign mode, and the value that labels an element.
#pragma once

#include <string>
#include <vector>

#include "fem/model/kyCombResult.h"
#include "tools/kyElementRecords.h"
#include "tools/kyPoint.h"
#include "tools/kyUnit.h"

inline constexpr int kContourItemCount = 32;

// The number of colour bands of the setting: 8, else 16.
inline int ContourBands(int setting)
{
    return setting == 8 ? 8 : 16;
}

// The unit category whose number format labels the item's values (and whose unit its caption names).
int ContourItemCategory(int item);
// Items drawn on bricks: displacements, stresses, principal stresses and von Mises.
bool BrickHasContourItem(int item);

// The value rounded off and printed in the "%.*f" or "%.*e" form of the category's display precision.
std::string FormatContourValue(const kyUnit& unit, int category, double value, double roundOff);

// One corner value under a sign mode: 1 absolute, 2 negatives set to 0, 3 positives set to 0.
double ContourSigned(double value, int sign);
// (lower, upper) of the colours from the smallest and largest value under the sign mode; false for a zero
// range, which draws nothing.
bool ContourBounds(double min, double max, int sign, double& lower, double& upper);
// A range too narrow to show is opened below, so that the colours never divide by nothing.
void OpenNarrowRange(double& lower, double upper);

// The mean of the n points, and the value that labels the element from its (signed) corner values: sign 0
// the value of largest magnitude, 1 the largest magnitude, 2 the largest positive value or 0, 3 the most
// negative value or 0. The earlier corner wins a tie.
void ElementCentroidAndValue(int n, const kyPoint* points, const double* values, int sign, kyPoint& centroid,
                             double& value);

// Item 6 to 19 or 23 to 31 of a four-node shell at point 0 (centre) to 4; surface 0 top, 1 bottom. Shells
// are plane: S3 is 0 and von Mises is that of (S1, S2, 0).
double ShellContourValue(const kyShellStress& s, int point, int item, int surface);
// Item 14 to 19 or 28 to 31 of a brick at point 0 (centre) to 8.
double BrickContourValue(const kyBrickStress& s, int point, int item);

// The eight corner positions (display nodes) and values of S1, S2 or S3 (index 0, 1, 2), or of von Mises,
// of a brick. kyException when a node or the brick's stress record is missing.
void BrickCornerPrincipalStresses(const kyBrick& brick, int index, const std::vector<kyNd>& nodes,
                                  const kyCombResult& result, double values[8], kyPoint points[8]);
void BrickCornerVonMises(const kyBrick& brick, const std::vector<kyNd>& nodes, const kyCombResult& result,
                         double values[8], kyPoint points[8]);
