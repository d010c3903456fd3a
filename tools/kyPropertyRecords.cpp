/*
 * Stream operators and property comparisons for the material, section, thickness, level, support,
 * spring and release records. Each operator passes its record and the matching kyLine::LineOf
 * description to kyLine::write or kyLine::read, so writer and reader cannot disagree on field
 * order. A change to a line is therefore made in the description and not here. Supports, springs,
 * coupled springs and releases can also be read from a kyFieldReader; the other records only from
 * a std::istream.
 */
#include "tools/kyPropertyRecords.h"

#include <istream>
#include <ostream>

#include "tools/kvsText.h"
#include "tools/kyRecordLineFormats.h"

bool is_equal(const kyMat& a, const kyMat& b, double tol)
{
    // Alpha, fc, fy and fys take no part, so materials that differ only in these count as equal.
    return is_equal(a.Density, b.Density, tol) && is_equal(a.E, b.E, tol) && is_equal(a.Poisson, b.Poisson, tol);
}

bool is_equal(const kySect& a, const kySect& b, double tol)
{
    // Cw and the dimensions b, d, tf and tw are not compared. With a tolerance below 1, a zero
    // property matches only another zero.
    return is_equal(a.A, b.A, tol) && is_equal(a.Ay, b.Ay, tol) && is_equal(a.Az, b.Az, tol) &&
           is_equal(a.Iz, b.Iz, tol) && is_equal(a.Iy, b.Iy, tol) && is_equal(a.J, b.J, tol);
}

bool is_equal(const kyThick& a, const kyThick& b, double tol)
{
    return is_equal(a.fThick, b.fThick, tol);
}

std::ostream& operator<<(std::ostream& os, const kySupt& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kySupt>::line);
}

std::istream& operator>>(std::istream& is, kySupt& r)
{
    // status is not in the line description, so the text carries no value for it.
    return kyLine::read(is, r, kyLine::LineOf<kySupt>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kySupt& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kySupt>::line);
}

std::ostream& operator<<(std::ostream& os, const kySpring& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kySpring>::line);
}

std::istream& operator>>(std::istream& is, kySpring& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kySpring>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kySpring& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kySpring>::line);
}

std::ostream& operator<<(std::ostream& os, const kyCoupledSpring& r)
{
    // newNumber has no place on the line; only number is written.
    return kyLine::write(os, r, kyLine::LineOf<kyCoupledSpring>::line);
}

std::istream& operator>>(std::istream& is, kyCoupledSpring& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyCoupledSpring>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyCoupledSpring& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyCoupledSpring>::line);
}

std::ostream& operator<<(std::ostream& os, const kyRels& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyRels>::line);
}

std::istream& operator>>(std::istream& is, kyRels& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyRels>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyRels& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyRels>::line);
}

std::ostream& operator<<(std::ostream& os, const kyMat& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyMat>::line);
}

std::istream& operator>>(std::istream& is, kyMat& r)
{
    // The description ends with default_design_strengths, which replaces strengths of zero by
    // defaults chosen from E.
    return kyLine::read(is, r, kyLine::LineOf<kyMat>::line);
}

std::ostream& operator<<(std::ostream& os, const kySect& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kySect>::line);
}

std::istream& operator>>(std::istream& is, kySect& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kySect>::line);
}

std::ostream& operator<<(std::ostream& os, const kyThick& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyThick>::line);
}

std::istream& operator>>(std::istream& is, kyThick& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyThick>::line);
}

std::ostream& operator<<(std::ostream& os, const kyLevel& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyLevel>::line);
}

std::istream& operator>>(std::istream& is, kyLevel& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyLevel>::line);
}
