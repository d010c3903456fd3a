#include "tools/kyElementRecords.h"

#include <istream>
#include <ostream>

#include "tools/kvsText.h"
#include "tools/kyRecordLine.h"

std::ostream& operator<<(std::ostream& os, const kyNd& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ' << r.x << ' ' << r.y << ' ' << r.z << ' ' << r.status << ' ' << r.nodeTag << ' ';
    return write_reserved_tail(os, 5);
}

template <typename S> S& read_fields(S& is, kyNd& r)
{
    return read_record_line(is, r,
                            [](auto& s, kyNd& n) { s >> n.number >> n.x >> n.y >> n.z >> n.status >> n.nodeTag; });
}

std::ostream& operator<<(std::ostream& os, const kyBm& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ' << r.node1 << ' ' << r.node2 << ' ' << r.mat << ' ' << r.sect << ' ' << r.status << ' '
       << r.angle << ' ' << r.cracking << ' ' << r.rcCriteria << ' ';
    put_text_field(os, r.rcClass, kClassChars);
    os << r.rcExcluded << ' ' << r.nonlinear << ' ' << r.steelCriteria << ' ' << r.steelExcluded << ' ' << r.inactive
       << ' ' << r.selfWeightExcluded << ' ';
    return write_reserved_tail(os, 12);
}

template <typename S> S& read_fields(S& is, kyBm& r)
{
    return read_record_line(is, r, [](auto& s, kyBm& m) {
        s >> m.number >> m.node1 >> m.node2 >> m.mat >> m.sect >> m.status >> m.angle >> m.cracking;
        if (!s)
            return;
        // Lines of the older form end in reserved zeros right after the angle.
        if (m.cracking == 0.0) {
            m.cracking = 1.0;
            return;
        }
        s >> m.rcCriteria;
        read_text_token(s, m.rcClass, kClassChars);
        s >> m.rcExcluded >> m.nonlinear >> m.steelCriteria >> m.steelExcluded >> m.inactive >> m.selfWeightExcluded;
        if (s && m.steelCriteria == 0)
            m.steelCriteria = 1;
    });
}

std::ostream& operator<<(std::ostream& os, const kyShell3& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ' << r.node1 << ' ' << r.node2 << ' ' << r.node3 << ' ' << r.thickness << ' ' << r.mat << ' '
       << r.status << ' ' << r.angle << ' ';
    return write_reserved_tail(os, 5);
}

template <typename S> S& read_fields(S& is, kyShell3& r)
{
    return read_record_line(is, r, [](auto& s, kyShell3& e) {
        s >> e.number >> e.node1 >> e.node2 >> e.node3 >> e.thickness >> e.mat >> e.status >> e.angle;
    });
}

std::ostream& operator<<(std::ostream& os, const kyShell4& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ' << r.node1 << ' ' << r.node2 << ' ' << r.node3 << ' ' << r.node4 << ' ' << r.thickness << ' '
       << r.mat << ' ' << r.status << ' ' << r.angle << ' ' << r.cracking << ' ' << r.rcCriteria << ' ' << r.rcExcluded
       << ' ' << r.inactive << ' ' << r.selfWeightExcluded << ' ';
    return write_reserved_tail(os, 10);
}

template <typename S> S& read_fields(S& is, kyShell4& r)
{
    return read_record_line(is, r, [](auto& s, kyShell4& e) {
        s >> e.number >> e.node1 >> e.node2 >> e.node3 >> e.node4 >> e.thickness >> e.mat >> e.status >> e.angle >>
            e.cracking;
        if (!s)
            return;
        if (e.cracking == 0.0) {
            e.cracking = 1.0;
            return;
        }
        s >> e.rcCriteria >> e.rcExcluded >> e.inactive >> e.selfWeightExcluded;
    });
}

std::ostream& operator<<(std::ostream& os, const kyBrick& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ' << r.node1 << ' ' << r.node2 << ' ' << r.node3 << ' ' << r.node4 << ' ' << r.node5 << ' '
       << r.node6 << ' ' << r.node7 << ' ' << r.node8 << ' ' << r.mat << ' ' << r.status << ' ' << r.inactive << ' '
       << r.selfWeightExcluded << ' ';
    // Brick lines have always carried one more blank after the reserved zeros.
    for (int i = 0; i < 10; ++i)
        os << " 0";
    os << ' ';
    return write_reserved_tail(os, 0);
}

template <typename S> S& read_fields(S& is, kyBrick& r)
{
    return read_record_line(is, r, [](auto& s, kyBrick& e) {
        s >> e.number >> e.node1 >> e.node2 >> e.node3 >> e.node4 >> e.node5 >> e.node6 >> e.node7 >> e.node8 >>
            e.mat >> e.status >> e.inactive >> e.selfWeightExcluded;
    });
}

std::ostream& operator<<(std::ostream& os, const kyAreaload& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ' << r.status << ' ' << r.node1 << ' ' << r.node2 << ' ' << r.node3 << ' ' << r.node4 << ' '
       << r.coordinate_type << ' ' << r.direction << ' ' << r.distribution << ' ' << r.value << ' ';
    return write_reserved_tail(os, 10);
}

template <typename S> S& read_fields(S& is, kyAreaload& r)
{
    return read_record_line(is, r, [](auto& s, kyAreaload& a) {
        s >> a.number >> a.status >> a.node1 >> a.node2 >> a.node3 >> a.node4 >> a.coordinate_type >> a.direction >>
            a.distribution >> a.value;
    });
}

std::ostream& operator<<(std::ostream& os, const kyDiaphragm& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ' << r.status << ' ' << r.node1 << ' ' << r.node2 << ' ' << r.node3 << ' ' << r.node4 << ' '
       << r.type << ' ';
    return write_reserved_tail(os, 10);
}

template <typename S> S& read_fields(S& is, kyDiaphragm& r)
{
    return read_record_line(is, r, [](auto& s, kyDiaphragm& d) {
        s >> d.number >> d.status >> d.node1 >> d.node2 >> d.node3 >> d.node4 >> d.type;
    });
}

std::ostream& operator<<(std::ostream& os, const kyMultiDofConstraint& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ' << r.status << ' ' << r.node1 << ' ' << r.node2 << ' ' << r.dof1 << ' ' << r.dof2 << ' '
       << r.factor1 << ' ' << r.factor2 << ' ';
    return write_reserved_tail(os, 10);
}

template <typename S> S& read_fields(S& is, kyMultiDofConstraint& r)
{
    return read_record_line(is, r, [](auto& s, kyMultiDofConstraint& c) {
        s >> c.number >> c.status >> c.node1 >> c.node2 >> c.dof1 >> c.dof2 >> c.factor1 >> c.factor2;
    });
}

std::istream& operator>>(std::istream& is, kyNd& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyNd& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyBm& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyBm& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyShell3& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyShell3& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyShell4& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyShell4& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyBrick& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyBrick& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyAreaload& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyAreaload& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyDiaphragm& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyDiaphragm& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyMultiDofConstraint& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyMultiDofConstraint& r)
{
    return read_fields(in, r);
}
