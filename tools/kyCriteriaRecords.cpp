#include "tools/kyCriteriaRecords.h"

#include <istream>
#include <ostream>

#include "tools/kvsText.h"
#include "tools/kyRecordLineFormats.h"

namespace {

bool all_equal(const double* a, const double* b, int n, double tol)
{
    for (int i = 0; i < n; ++i)
        if (!is_equal(a[i], b[i], tol))
            return false;
    return true;
}

} // namespace

bool is_equal(const kyBmRcCrit& a, const kyBmRcCrit& b, double tol)
{
    return is_equal(a.bottomCover, b.bottomCover, tol) && is_equal(a.topCover, b.topCover, tol) &&
           a.stirrupBarIndex == b.stirrupBarIndex && a.stirrupLegs == b.stirrupLegs;
}

bool is_equal(const kyColRcCrit& a, const kyColRcCrit& b, double tol)
{
    return is_equal(a.sway[0], b.sway[0], tol) && is_equal(a.sway[1], b.sway[1], tol) &&
           all_equal(a.Lu, b.Lu, 2, tol) && all_equal(a.K, b.K, 2, tol) && all_equal(a.Cm, b.Cm, 2, tol) &&
           is_equal(a.cover, b.cover, tol) && a.stirruplegs == b.stirruplegs &&
           a.stirrupBarIndex == b.stirrupBarIndex && a.colBarStartIndex == b.colBarStartIndex &&
           a.colBarEndIndex == b.colBarEndIndex && a.barLayout == b.barLayout && a.confinement == b.confinement;
}

bool is_equal(const kyPlateRcCrit& a, const kyPlateRcCrit& b, double tol)
{
    return is_equal(a.cover_x_bottom, b.cover_x_bottom, tol) && is_equal(a.cover_y_bottom, b.cover_y_bottom, tol) &&
           is_equal(a.cover_x_top, b.cover_x_top, tol) && is_equal(a.cover_y_top, b.cover_y_top, tol);
}

bool is_equal(const kySteelCrit& a, const kySteelCrit& b, double tol)
{
    return EqualNoCase(a.sectionPrefix, b.sectionPrefix) && is_equal(a.maxRatio, b.maxRatio, tol) &&
           is_equal(a.continuouslyBraced, b.continuouslyBraced, tol) && is_equal(a.sway[0], b.sway[0], tol) &&
           is_equal(a.sway[1], b.sway[1], tol) && is_equal(a.Lb, b.Lb, tol) && is_equal(a.Cb, b.Cb, tol) &&
           all_equal(a.Lu, b.Lu, 3, tol) && all_equal(a.K, b.K, 3, tol) && all_equal(a.Cm, b.Cm, 2, tol);
}

std::ostream& operator<<(std::ostream& os, const kyBmRcCrit& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyBmRcCrit>::line);
}

std::istream& operator>>(std::istream& is, kyBmRcCrit& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyBmRcCrit>::line);
}

std::ostream& operator<<(std::ostream& os, const kyColRcCrit& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyColRcCrit>::line);
}

std::istream& operator>>(std::istream& is, kyColRcCrit& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyColRcCrit>::line);
}

std::ostream& operator<<(std::ostream& os, const kyPlateRcCrit& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyPlateRcCrit>::line);
}

std::istream& operator>>(std::istream& is, kyPlateRcCrit& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyPlateRcCrit>::line);
}

std::ostream& operator<<(std::ostream& os, const kySteelCrit& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kySteelCrit>::line);
}

std::istream& operator>>(std::istream& is, kySteelCrit& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kySteelCrit>::line);
}
