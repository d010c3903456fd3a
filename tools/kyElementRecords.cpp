#include "tools/kyElementRecords.h"

#include <istream>
#include <ostream>

#include "tools/kyRecordLineFormats.h"

std::ostream& operator<<(std::ostream& os, const kyNd& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyNd>::line);
}

std::istream& operator>>(std::istream& is, kyNd& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyNd>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyNd& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyNd>::line);
}

std::ostream& operator<<(std::ostream& os, const kyBm& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyBm>::line);
}

std::istream& operator>>(std::istream& is, kyBm& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyBm>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyBm& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyBm>::line);
}

std::ostream& operator<<(std::ostream& os, const kyShell3& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyShell3>::line);
}

std::istream& operator>>(std::istream& is, kyShell3& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyShell3>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyShell3& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyShell3>::line);
}

std::ostream& operator<<(std::ostream& os, const kyShell4& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyShell4>::line);
}

std::istream& operator>>(std::istream& is, kyShell4& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyShell4>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyShell4& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyShell4>::line);
}

std::ostream& operator<<(std::ostream& os, const kyBrick& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyBrick>::line);
}

std::istream& operator>>(std::istream& is, kyBrick& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyBrick>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyBrick& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyBrick>::line);
}

std::ostream& operator<<(std::ostream& os, const kyAreaload& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyAreaload>::line);
}

std::istream& operator>>(std::istream& is, kyAreaload& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyAreaload>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyAreaload& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyAreaload>::line);
}

std::ostream& operator<<(std::ostream& os, const kyDiaphragm& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyDiaphragm>::line);
}

std::istream& operator>>(std::istream& is, kyDiaphragm& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyDiaphragm>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyDiaphragm& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyDiaphragm>::line);
}

std::ostream& operator<<(std::ostream& os, const kyMultiDofConstraint& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyMultiDofConstraint>::line);
}

std::istream& operator>>(std::istream& is, kyMultiDofConstraint& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyMultiDofConstraint>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyMultiDofConstraint& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyMultiDofConstraint>::line);
}
