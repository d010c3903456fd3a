/*
 * Turns element results into the numbers that contours show: an item number picks the quantity,
 * and a sign mode keeps magnitudes, positive values or negative values. ContourSigned,
 * ContourBounds and ElementCentroidAndValue read the sign mode alike, so that values, colour range
 * and labels fit together. ShellContourValue and BrickContourValue read one stress point, and the
 * corner functions at the end gather a brick's eight corners through the latter. The item ranges
 * recur in several functions and must be changed together.
 */
#include "app/view/kyContourValues.h"

#include <cmath>

#include "fem/model/kvsRecordLookup.h"
#include "fem/solvers/kvsPrincipalValues.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsText.h"

int ContourItemCategory(int item)
{
    if (item >= 0 && item <= 2)
        return UC_TRANSLATIONAL_DISPLACEMENT;
    if (item >= 3 && item <= 5)
        return UC_ROTATIONAL_DISPLACEMENT;
    if ((item >= 6 && item <= 8) || item == 23 || item == 24)
        return UC_LINEAR_MOMENT;
    if ((item >= 9 && item <= 13) || (item >= 25 && item <= 27))
        return UC_LINEAR_FORCE;
    if (item >= 20 && item <= 22)
        return UC_SURFACE_PRESSURE;
    // Items 14 to 19 and 28 to 31 end here, and so does any number not named above.
    return UC_STRESS;
}

bool BrickHasContourItem(int item)
{
    return (item >= 0 && item <= 5) || (item >= 14 && item <= 19) || (item >= 28 && item <= 31);
}

std::string FormatContourValue(const kyUnit& unit, int category, double value, double roundOff)
{
    int p = unit.precision[category];
    // Codes 0 to 5 give fixed notation with 1 to 6 decimals, and higher ones start again in
    // exponent notation: 2 gives three decimals, 7 gives two with an exponent. A code out of range
    // is treated as 2.
    if (p < 0 || p >= kNumberFormatCount)
        p = 2;
    return kyFormat(p < 6 ? "%.*f" : "%.*e", p % 6 + 1, round_off(value, roundOff));
}

// For -4 the modes 1, 2 and 3 give 4, 0 and -4; any other mode gives the value unchanged.
double ContourSigned(double value, int sign)
{
    switch (sign) {
    case 1:
        return std::fabs(value);
    case 2:
        return value < 0.0 ? 0.0 : value;
    case 3:
        return value > 0.0 ? 0.0 : value;
    default:
        return value;
    }
}

void OpenNarrowRange(double& lower, double upper)
{
    // Equal bounds of 100 become 99.999 and 100. The upper bound stays exact, and bounds of zero
    // are not opened.
    if (std::fabs(lower) * 1e-5 > std::fabs(lower - upper))
        lower -= std::fabs(upper) * 1e-5;
}

// From -3 and 5 the modes 1 and 2 give 0 to 5, mode 3 gives -3 to 0 and any other gives -3 to 5.
// The bounds are written even when the result is false.
bool ContourBounds(double min, double max, int sign, double& lower, double& upper)
{
    lower = upper = 0.0;
    switch (sign) {
    case 1:
        upper = std::fmax(std::fabs(min), std::fabs(max));
        break;
    case 2:
        if (max > 0.0)
            upper = max;
        break;
    case 3:
        if (min < 0.0)
            lower = min;
        break;
    default:
        lower = min;
        upper = max;
        break;
    }
    if (lower == 0.0 && upper == 0.0)
        return false;
    OpenNarrowRange(lower, upper);
    // Values too small to open (or not numbers) cannot be coloured either.
    return lower < upper;
}

void ElementCentroidAndValue(int n, const kyPoint* points, const double* values, int sign, kyPoint& centroid,
                             double& value)
{
    centroid = kyPoint(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        centroid.x += points[i].x / n;
        centroid.y += points[i].y / n;
        centroid.z += points[i].z / n;
    }
    // For 2, -5 and 4 the modes 1, 2 and 3 give 5, 4 and -5, and any other gives -5, the largest
    // magnitude with its sign. Modes 2 and 3 stay at zero when no value has the wanted sign. Of
    // equal magnitudes the first is kept.
    value = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        switch (sign) {
        case 1:
            if (i == 0 || std::fabs(v) > value)
                value = std::fabs(v);
            break;
        case 2:
            if (v > value)
                value = v;
            break;
        case 3:
            if (v < value)
                value = v;
            break;
        default:
            if (i == 0 || std::fabs(v) > std::fabs(value))
                value = v;
            break;
        }
    }
}

namespace {

double principal(double sx, double sy, double sxy, bool larger)
{
    double s1 = 0.0, s2 = 0.0, angle = 0.0;
    Calc_Principal_Stress_2D(s1, s2, angle, sx, sy, sxy);
    return larger ? s1 : s2;
}

} // namespace

double ShellContourValue(const kyShellStress& s, int point, int item, int surface)
{
    const double* m = s.plate[point];
    const double* f = s.membrane[point];
    // Surface 1 takes the second set of stresses; any other number takes the first.
    const double* st = s.stress[surface == 1 ? 1 : 0][point];
    if (item >= 6 && item <= 10)
        return m[item - 6];
    if (item >= 11 && item <= 13)
        return f[item - 11];
    if (item >= 14 && item <= 19)
        return st[item - 14];
    switch (item) {
    case 23:
    case 24:
        return principal(m[0], m[1], m[2], item == 23);
    case 25: {
        double r = 0.0, angle = 0.0;
        Calc_Result_Stress_2D(r, angle, m[3], m[4]);
        return r;
    }
    case 26:
    case 27:
        return principal(f[0], f[1], f[2], item == 26);
    case 28:
    case 29:
        // The shear in the plane is at index 3 of the stresses, but at index 2 of the plate and
        // membrane values above.
        return principal(st[0], st[1], st[3], item == 28);
    case 31: {
        double s1 = 0.0, s2 = 0.0, angle = 0.0;
        Calc_Principal_Stress_2D(s1, s2, angle, st[0], st[1], st[3]);
        // The third principal stress is zero, as in plane stress.
        return VonMises3D(s1, s2, 0.0);
    }
    default:
        return 0.0;
    }
}

double BrickContourValue(const kyBrickStress& s, int point, int item)
{
    const double* st = s.stress[point];
    if (item >= 14 && item <= 19)
        return st[item - 14];
    if (item < 28 || item > 31)
        return 0.0;
    const kyPrincipalStress3D p = PrincipalStresses3D(st[0], st[1], st[2], st[3], st[4], st[5]);
    // Items 28 to 30 are the three principal stresses and 31 the von Mises stress. The test above
    // keeps the index within 0 to 2.
    return item == 31 ? p.vonMises : p.s[item - 28];
}

namespace {

void brick_corners(const kyBrick& brick, int item, const std::vector<kyNd>& nodes, const kyCombResult& result,
                   double values[8], kyPoint points[8])
{
    kyNd n[8];
    GatherElementNodes(n, nodes, brick);
    kyBrickStress s;
    GetRecordById(s, result.brickStresses, brick.number);
    for (int i = 0; i < 8; ++i) {
        points[i] = kyPoint(n[i].x, n[i].y, n[i].z);
        // Corner i is stress point i + 1, so point 0 is left out.
        values[i] = BrickContourValue(s, i + 1, item);
    }
}

} // namespace

void BrickCornerPrincipalStresses(const kyBrick& brick, int index, const std::vector<kyNd>& nodes,
                                  const kyCombResult& result, double values[8], kyPoint points[8])
{
    // The index runs from 0 to 2; a 3 would become item 31, the von Mises stress.
    brick_corners(brick, 28 + index, nodes, result, values, points);
}

void BrickCornerVonMises(const kyBrick& brick, const std::vector<kyNd>& nodes, const kyCombResult& result,
                         double values[8], kyPoint points[8])
{
    brick_corners(brick, 31, nodes, result, values, points);
}
