#include "tools/kyCriteriaRecords.h"

#include <istream>
#include <ostream>

#include "tools/kvsText.h"
#include "tools/kyRecordLine.h"

namespace {

void put(std::ostream& os, int v)
{
    os << v << ' ';
}
void put(std::ostream& os, double v)
{
    os << v << ' ';
}
void put(std::ostream& os, const std::string& text)
{
    put_text_field(os, text, kLabelChars);
}
template <typename T, std::size_t N> void put(std::ostream& os, const T (&values)[N])
{
    for (const T& v : values)
        put(os, v);
}

template <typename... F> std::ostream& put_line(std::ostream& os, int tail, const F&... fields)
{
    kyClassicNumbers numbers(os);
    (put(os, fields), ...);
    return write_reserved_tail(os, tail);
}

void get(std::istream& is, int& v)
{
    is >> v;
}
void get(std::istream& is, double& v)
{
    is >> v;
}
void get(std::istream& is, std::string& text)
{
    read_text_token(is, text, kLabelChars);
}
template <typename T, std::size_t N> void get(std::istream& is, T (&values)[N])
{
    for (T& v : values)
        get(is, v);
}

template <typename R, typename... F> std::istream& get_line(std::istream& is, R& record, F R::*... fields)
{
    return read_record_line(is, record, [&](std::istream& in, R& r) { (get(in, r.*fields), ...); });
}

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
    return put_line(os, 10, r.number, r.label, r.topCover, r.bottomCover, r.stirrupLegs, r.stirrupBarIndex,
                    r.beamValues);
}

std::istream& operator>>(std::istream& is, kyBmRcCrit& r)
{
    return get_line(is, r, &kyBmRcCrit::number, &kyBmRcCrit::label, &kyBmRcCrit::topCover, &kyBmRcCrit::bottomCover,
                    &kyBmRcCrit::stirrupLegs, &kyBmRcCrit::stirrupBarIndex, &kyBmRcCrit::beamValues);
}

std::ostream& operator<<(std::ostream& os, const kyColRcCrit& r)
{
    return put_line(os, 14, r.number, r.label, r.sway, r.Lu, r.K, r.Cm, r.cover, r.stirruplegs, r.stirrupBarIndex,
                    r.barLayout, r.colBarStartIndex, r.colBarEndIndex, r.confinement);
}

std::istream& operator>>(std::istream& is, kyColRcCrit& r)
{
    return get_line(is, r, &kyColRcCrit::number, &kyColRcCrit::label, &kyColRcCrit::sway, &kyColRcCrit::Lu,
                    &kyColRcCrit::K, &kyColRcCrit::Cm, &kyColRcCrit::cover, &kyColRcCrit::stirruplegs,
                    &kyColRcCrit::stirrupBarIndex, &kyColRcCrit::barLayout, &kyColRcCrit::colBarStartIndex,
                    &kyColRcCrit::colBarEndIndex, &kyColRcCrit::confinement);
}

std::ostream& operator<<(std::ostream& os, const kyPlateRcCrit& r)
{
    return put_line(os, 10, r.number, r.label, r.cover_x_bottom, r.cover_y_bottom, r.cover_x_top, r.cover_y_top);
}

std::istream& operator>>(std::istream& is, kyPlateRcCrit& r)
{
    return get_line(is, r, &kyPlateRcCrit::number, &kyPlateRcCrit::label, &kyPlateRcCrit::cover_x_bottom,
                    &kyPlateRcCrit::cover_y_bottom, &kyPlateRcCrit::cover_x_top, &kyPlateRcCrit::cover_y_top);
}

std::ostream& operator<<(std::ostream& os, const kySteelCrit& r)
{
    return put_line(os, 14, r.number, r.label, r.sectionPrefix, r.sway, r.Lb, r.Cb, r.Lu, r.K, r.Cm, r.maxRatio,
                    r.continuouslyBraced);
}

std::istream& operator>>(std::istream& is, kySteelCrit& r)
{
    get_line(is, r, &kySteelCrit::number, &kySteelCrit::label, &kySteelCrit::sectionPrefix, &kySteelCrit::sway,
             &kySteelCrit::Lb, &kySteelCrit::Cb, &kySteelCrit::Lu, &kySteelCrit::K, &kySteelCrit::Cm,
             &kySteelCrit::maxRatio, &kySteelCrit::continuouslyBraced);
    if (!is.fail() && !(r.maxRatio > 0.0))
        r.maxRatio = 1.0;
    return is;
}
