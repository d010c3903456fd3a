// Writing a record as its file line and reading the line back, shared by the record tests.
#pragma once

#include <sstream>
#include <string>
#include <utility>

// Named apart from kyRecordLineTesting.h, whose LineCase is another type.
namespace record_line_cases {

// n zero fields closing a line.
inline std::string tail(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " 0";
    return s + "\n";
}

template <typename R> std::string line_of(const R& r)
{
    std::ostringstream os;
    os.precision(10);
    os << r;
    return os.str();
}

struct LineCase {
    std::string name;
    std::string written;
    std::string expected;
    bool readOk;
    std::string rewritten; // after reading `written` into a default-built record
};

template <typename R> LineCase line_case(std::string name, const R& r, std::string expected)
{
    LineCase c{std::move(name), line_of(r), std::move(expected), false, {}};
    std::istringstream in(c.written);
    R back;
    in >> back;
    c.readOk = !in.fail();
    c.rewritten = line_of(back);
    return c;
}

} // namespace record_line_cases
