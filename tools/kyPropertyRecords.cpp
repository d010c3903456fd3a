#include "tools/kyPropertyRecords.h"

#include <istream>
#include <ostream>

#include "tools/kvsText.h"
#include "tools/kyRecordLine.h"

bool is_equal(const kyMat& a, const kyMat& b, double tol)
{
    return is_equal(a.Density, b.Density, tol) && is_equal(a.E, b.E, tol) && is_equal(a.Poisson, b.Poisson, tol);
}

bool is_equal(const kySect& a, const kySect& b, double tol)
{
    return is_equal(a.A, b.A, tol) && is_equal(a.Ay, b.Ay, tol) && is_equal(a.Az, b.Az, tol) &&
           is_equal(a.Iz, b.Iz, tol) && is_equal(a.Iy, b.Iy, tol) && is_equal(a.J, b.J, tol);
}

bool is_equal(const kyThick& a, const kyThick& b, double tol)
{
    return is_equal(a.fThick, b.fThick, tol);
}

namespace {

template <std::size_t N> void put_values(std::ostream& os, const double (&values)[N])
{
    for (double v : values)
        os << v << ' ';
}

template <typename S, std::size_t N> void get_values(S& is, double (&values)[N])
{
    for (double& v : values)
        is >> v;
}

// Thicknesses and levels share one line: number, label, value.
template <typename R> std::ostream& put_labelled_value(std::ostream& os, const R& r, double value)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ';
    put_text_field(os, r.label, kLabelChars);
    os << value << ' ';
    return write_reserved_tail(os, 10);
}

template <typename R> std::istream& get_labelled_value(std::istream& is, R& r, double R::*value)
{
    return read_record_line(is, r, [value](std::istream& s, R& c) {
        s >> c.number;
        read_text_token(s, c.label, kLabelChars);
        s >> c.*value;
    });
}

} // namespace

std::ostream& operator<<(std::ostream& os, const kyMat& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ';
    put_text_field(os, r.label, kLabelChars);
    os << r.E << ' ' << r.Poisson << ' ' << r.Density << ' ' << r.Alpha << ' ' << r.fc << ' ' << r.fy << ' ' << r.fys
       << ' ';
    return write_reserved_tail(os, 10);
}

std::istream& operator>>(std::istream& is, kyMat& r)
{
    return read_record_line(is, r, [](auto& s, kyMat& m) {
        s >> m.number;
        read_text_token(s, m.label, kLabelChars);
        s >> m.E >> m.Poisson >> m.Density >> m.Alpha >> m.fc >> m.fy >> m.fys;
        // Older files left the design strengths as reserved zeros; E tells pound-inch from kip data.
        const bool poundInch = m.E > 1e6;
        if (m.fc == 0.0)
            m.fc = poundInch ? 3000.0 : 3.0;
        if (m.fy == 0.0)
            m.fy = poundInch ? 60000.0 : 60.0;
        if (m.fys == 0.0)
            m.fys = poundInch ? 60000.0 : 60.0;
    });
}

std::ostream& operator<<(std::ostream& os, const kySect& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ';
    put_text_field(os, r.label, kLabelChars);
    os << r.A << ' ' << r.Ay << ' ' << r.Az << ' ' << r.Iz << ' ' << r.Iy << ' ' << r.J << ' ' << r.Cw << ' ' << r.b
       << ' ' << r.d << ' ' << r.tf << ' ' << r.tw << ' ';
    return write_reserved_tail(os, 10);
}

std::istream& operator>>(std::istream& is, kySect& r)
{
    return read_record_line(is, r, [](auto& s, kySect& c) {
        s >> c.number;
        read_text_token(s, c.label, kLabelChars);
        s >> c.A >> c.Ay >> c.Az >> c.Iz >> c.Iy >> c.J >> c.Cw >> c.b >> c.d >> c.tf >> c.tw;
    });
}

std::ostream& operator<<(std::ostream& os, const kyThick& r)
{
    return put_labelled_value(os, r, r.fThick);
}
std::istream& operator>>(std::istream& is, kyThick& r)
{
    return get_labelled_value(is, r, &kyThick::fThick);
}
std::ostream& operator<<(std::ostream& os, const kyLevel& r)
{
    return put_labelled_value(os, r, r.fElevation);
}
std::istream& operator>>(std::istream& is, kyLevel& r)
{
    return get_labelled_value(is, r, &kyLevel::fElevation);
}

std::ostream& operator<<(std::ostream& os, const kySupt& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ';
    put_flag_field(os, r.dofFlags);
    put_values(os, r.displacement);
    return write_reserved_tail(os, 10);
}

template <typename S> S& read_fields(S& is, kySupt& r)
{
    return read_record_line(is, r, [](auto& s, kySupt& c) {
        s >> c.number;
        get_flag_field(s, c.dofFlags);
        get_values(s, c.displacement);
    });
}

std::ostream& operator<<(std::ostream& os, const kySpring& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ';
    put_flag_field(os, r.dofFlags);
    put_values(os, r.K);
    return write_reserved_tail(os, 10);
}

template <typename S> S& read_fields(S& is, kySpring& r)
{
    return read_record_line(is, r, [](auto& s, kySpring& c) {
        s >> c.number;
        get_flag_field(s, c.dofFlags);
        get_values(s, c.K);
    });
}

std::ostream& operator<<(std::ostream& os, const kyCoupledSpring& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ';
    put_flag_field(os, r.dofFlags);
    put_values(os, r.K);
    return write_reserved_tail(os, 10);
}

template <typename S> S& read_fields(S& is, kyCoupledSpring& r)
{
    return read_record_line(is, r, [](auto& s, kyCoupledSpring& c) {
        s >> c.number;
        get_flag_field(s, c.dofFlags);
        get_values(s, c.K);
    });
}

std::ostream& operator<<(std::ostream& os, const kyRels& r)
{
    kyClassicNumbers numbers(os);
    os << r.number << ' ';
    put_flag_field(os, r.end1_Flag);
    put_flag_field(os, r.end2_Flag);
    return write_reserved_tail(os, 10);
}

template <typename S> S& read_fields(S& is, kyRels& r)
{
    return read_record_line(is, r, [](auto& s, kyRels& c) {
        s >> c.number;
        get_flag_field(s, c.end1_Flag);
        get_flag_field(s, c.end2_Flag);
    });
}

std::istream& operator>>(std::istream& is, kySupt& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kySupt& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kySpring& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kySpring& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyCoupledSpring& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyCoupledSpring& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyRels& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyRels& r)
{
    return read_fields(in, r);
}
