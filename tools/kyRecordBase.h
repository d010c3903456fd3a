// What every numbered record shares: ordering by number, the reserved tail of record lines,
// and the tolerance comparison of doubles.
#pragma once

#include <concepts>
#include <ostream>

// Records compare and sort by their number only.
template <typename R>
concept NumberedRecord = requires(const R& r)
{
    {
        r.number
        } -> std::convertible_to<int>;
    {R::name()};
};

template <NumberedRecord R> bool operator==(const R& a, const R& b)
{
    return a.number == b.number;
}
template <NumberedRecord R> bool operator<(const R& a, const R& b)
{
    return a.number < b.number;
}

// Relative test on the sum: |a + b| * tol >= |a - b|.
bool is_equal(double a, double b, double tol);
// The same with an absolute floor of 1 on the sum, so values near zero compare sensibly.
bool is_equal_accurate(double a, double b, double tol);

// Ends a record line: n reserved zeros (" 0" each) and the end of line.
std::ostream& write_reserved_tail(std::ostream& os, int n);
