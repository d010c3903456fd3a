/*
 * Turns load records and named views into record lines and back, and sorts free load case type
 * text into numbered kinds. Each record type has the same trio of operators, a writer, a stream
 * reader and a kyFieldReader reader, and all three walk the one LineOf description of that type. A
 * change of field order or form therefore belongs in the description, and the operators follow it
 * unedited. The kind lookup stands apart and works from a constant table.
 */
#include "tools/kyLoadRecords.h"

#include <istream>
#include <ostream>

#include "tools/kyRecordLineFormats.h"

namespace {

// One kind of load with its three accepted spellings. It holds no number, because its row in the
// table is its number.
struct LoadCaseType {
    const char* name;
    const char* code;
    const char* gridText;
};

// The row position is what GetLoadCaseTypeIndex returns, so moving or inserting a row renumbers
// the kinds for its callers.
constexpr LoadCaseType kLoadCaseTypes[] = {
    {"Dead", "D", "Dead-D"}, {"Live", "L", "Live-L"}, {"RoofLive", "Lr", "RoofLive-Lr"},
    {"Snow", "S", "Snow-S"}, {"Wind", "W", "Wind-W"}, {"Earthquake", "E", "Earthquake-E"},
    {"Rain", "R", "Rain-R"},
};

} // namespace

int GetLoadCaseTypeIndex(std::string_view type)
{
    // Whole texts are compared, so "Lr" does not stop at row 1, whose code is "L", but gives 2.
    // The bound is the row count, and it and the result for no match must change with the table.
    for (int i = 0; i < 7; ++i) {
        const LoadCaseType& t = kLoadCaseTypes[i];
        if (EqualNoCase(type, t.name) || EqualNoCase(type, t.code) || EqualNoCase(type, t.gridText))
            return i;
    }
    return 7;
}

// The writer ends the line with std::endl, so each record written also flushes the stream.
std::ostream& operator<<(std::ostream& os, const kyLoadCase& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyLoadCase>::line);
}

std::istream& operator>>(std::istream& is, kyLoadCase& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyLoadCase>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyLoadCase& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyLoadCase>::line);
}

std::ostream& operator<<(std::ostream& os, const kyNdLoad& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyNdLoad>::line);
}

std::istream& operator>>(std::istream& is, kyNdLoad& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyNdLoad>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyNdLoad& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyNdLoad>::line);
}

std::ostream& operator<<(std::ostream& os, const kyPtLoad& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyPtLoad>::line);
}

std::istream& operator>>(std::istream& is, kyPtLoad& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyPtLoad>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyPtLoad& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyPtLoad>::line);
}

std::ostream& operator<<(std::ostream& os, const kyLnLoad& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyLnLoad>::line);
}

std::istream& operator>>(std::istream& is, kyLnLoad& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyLnLoad>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyLnLoad& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyLnLoad>::line);
}

// The record does not say whether its number is a member, a shell or a brick; the caller has to
// keep the kinds apart.
std::ostream& operator<<(std::ostream& os, const kyThermalLoad& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyThermalLoad>::line);
}

std::istream& operator>>(std::istream& is, kyThermalLoad& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyThermalLoad>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyThermalLoad& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyThermalLoad>::line);
}

std::ostream& operator<<(std::ostream& os, const kyShellLoad& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyShellLoad>::line);
}

std::istream& operator>>(std::istream& is, kyShellLoad& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyShellLoad>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyShellLoad& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyShellLoad>::line);
}

std::ostream& operator<<(std::ostream& os, const kyNamedView& r)
{
    return kyLine::write(os, r, kyLine::LineOf<kyNamedView>::line);
}

std::istream& operator>>(std::istream& is, kyNamedView& r)
{
    return kyLine::read(is, r, kyLine::LineOf<kyNamedView>::line);
}

kyFieldReader& operator>>(kyFieldReader& in, kyNamedView& r)
{
    return kyLine::read(in, r, kyLine::LineOf<kyNamedView>::line);
}
