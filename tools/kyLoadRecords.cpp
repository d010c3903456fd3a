#include "tools/kyLoadRecords.h"

#include <istream>
#include <ostream>

#include "tools/kyRecordLine.h"

namespace {

struct LoadCaseType {
    const char* name;
    const char* code;
    const char* gridText;
};

constexpr LoadCaseType kLoadCaseTypes[] = {
    {"Dead", "D", "Dead-D"}, {"Live", "L", "Live-L"}, {"RoofLive", "Lr", "RoofLive-Lr"},
    {"Snow", "S", "Snow-S"}, {"Wind", "W", "Wind-W"}, {"Earthquake", "E", "Earthquake-E"},
    {"Rain", "R", "Rain-R"},
};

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

template <typename... F> std::ostream& put_line(std::ostream& os, int tail, const F&... fields)
{
    kyClassicNumbers numbers(os);
    (put(os, fields), ...);
    return write_reserved_tail(os, tail);
}

// S: a std::istream or a kyFieldReader.
template <typename S> void get(S& is, int& v)
{
    is >> v;
}
template <typename S> void get(S& is, double& v)
{
    is >> v;
}
template <typename S> void get(S& is, std::string& text)
{
    read_text_token(is, text, kLabelChars);
}

template <typename S, typename R, typename... F> S& get_line(S& is, R& record, F R::*... fields)
{
    return read_record_line(is, record, [&](S& in, R& r) { (get(in, r.*fields), ...); });
}

} // namespace

int GetLoadCaseTypeIndex(std::string_view type)
{
    for (int i = 0; i < 7; ++i) {
        const LoadCaseType& t = kLoadCaseTypes[i];
        if (EqualNoCase(type, t.name) || EqualNoCase(type, t.code) || EqualNoCase(type, t.gridText))
            return i;
    }
    return 7;
}

std::ostream& operator<<(std::ostream& os, const kyLoadCase& r)
{
    return put_line(os, 10, r.number, r.label, r.type, r.inReport);
}

template <typename S> S& read_fields(S& is, kyLoadCase& r)
{
    return get_line(is, r, &kyLoadCase::number, &kyLoadCase::label, &kyLoadCase::type, &kyLoadCase::inReport);
}

std::ostream& operator<<(std::ostream& os, const kyNdLoad& r)
{
    return put_line(os, 5, r.number, r.direction, r.value);
}

template <typename S> S& read_fields(S& is, kyNdLoad& r)
{
    return get_line(is, r, &kyNdLoad::number, &kyNdLoad::direction, &kyNdLoad::value);
}

std::ostream& operator<<(std::ostream& os, const kyPtLoad& r)
{
    return put_line(os, 5, r.number, r.coordinate_type, r.distance_type, r.direction, r.distance, r.value);
}

template <typename S> S& read_fields(S& is, kyPtLoad& r)
{
    return get_line(is, r, &kyPtLoad::number, &kyPtLoad::coordinate_type, &kyPtLoad::distance_type,
                    &kyPtLoad::direction, &kyPtLoad::distance, &kyPtLoad::value);
}

std::ostream& operator<<(std::ostream& os, const kyLnLoad& r)
{
    return put_line(os, 10, r.number, r.coordinate_type, r.distance_type, r.direction, r.distance1, r.distance2,
                    r.value1, r.value2);
}

template <typename S> S& read_fields(S& is, kyLnLoad& r)
{
    return get_line(is, r, &kyLnLoad::number, &kyLnLoad::coordinate_type, &kyLnLoad::distance_type,
                    &kyLnLoad::direction, &kyLnLoad::distance1, &kyLnLoad::distance2, &kyLnLoad::value1,
                    &kyLnLoad::value2);
}

std::ostream& operator<<(std::ostream& os, const kyThermalLoad& r)
{
    return put_line(os, 10, r.number, r.temperature);
}

template <typename S> S& read_fields(S& is, kyThermalLoad& r)
{
    return get_line(is, r, &kyThermalLoad::number, &kyThermalLoad::temperature);
}

std::ostream& operator<<(std::ostream& os, const kyShellLoad& r)
{
    return put_line(os, 5, r.number, r.coordinate_type, r.direction, r.value);
}

template <typename S> S& read_fields(S& is, kyShellLoad& r)
{
    return get_line(is, r, &kyShellLoad::number, &kyShellLoad::coordinate_type, &kyShellLoad::direction,
                    &kyShellLoad::value);
}

std::ostream& operator<<(std::ostream& os, const kyNamedView& r)
{
    return put_line(os, 10, r.label, r.Tx, r.Ty, r.Rx, r.Ry, r.Rz, r.Zoom);
}

template <typename S> S& read_fields(S& is, kyNamedView& r)
{
    return get_line(is, r, &kyNamedView::label, &kyNamedView::Tx, &kyNamedView::Ty, &kyNamedView::Rx, &kyNamedView::Ry,
                    &kyNamedView::Rz, &kyNamedView::Zoom);
}

std::istream& operator>>(std::istream& is, kyLoadCase& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyLoadCase& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyNdLoad& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyNdLoad& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyPtLoad& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyPtLoad& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyLnLoad& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyLnLoad& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyThermalLoad& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyThermalLoad& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyShellLoad& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyShellLoad& r)
{
    return read_fields(in, r);
}

std::istream& operator>>(std::istream& is, kyNamedView& r)
{
    return read_fields(is, r);
}

kyFieldReader& operator>>(kyFieldReader& in, kyNamedView& r)
{
    return read_fields(in, r);
}
