// Checks of record lines shared by the record tests: a record's line against the line its format
// table gives, and the same line read back into a record constructed with number -1.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

template <typename R> std::string to_line(const R& r)
{
    std::ostringstream os;
    os.precision(10);
    os << r;
    EXPECT_TRUE(os.good());
    return os.str();
}

template <typename T, std::size_t N> std::vector<T> values_of(const T (&a)[N])
{
    return std::vector<T>(std::begin(a), std::end(a));
}

inline std::string reserved_tail(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " 0";
    return s + "\n";
}

struct LineCase {
    std::string name;
    std::function<void()> check;
};

// lineFields gives the fields of the line, otherFields those a reader must leave as constructed.
template <typename R, typename LineFields, typename OtherFields>
LineCase line_case(std::string name, R original, std::string expected, LineFields lineFields, OtherFields otherFields)
{
    return {std::move(name), [=] {
                EXPECT_EQ(to_line(original), expected);
                R back;
                std::istringstream in(expected);
                ASSERT_TRUE(in >> back) << expected;
                EXPECT_EQ(lineFields(back), lineFields(original));
                EXPECT_EQ(otherFields(back), otherFields(R()));
                EXPECT_EQ(to_line(back), expected);
            }};
}

inline void run_line_cases(const std::vector<LineCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

// Reads one line into a record constructed with number -1; the stream's state is the result.
template <typename R> bool read_line(const std::string& line, R& r)
{
    std::istringstream in(line);
    return static_cast<bool>(in >> r);
}
