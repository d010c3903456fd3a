/*
 * Compares doubles within a tolerance scaled by their sum, and closes record lines with reserved
 * zeros and a flush.
 */
#include "tools/kyRecordBase.h"

#include <cmath>

bool is_equal(double a, double b, double tol)
{
    return std::fabs(a + b) * tol >= std::fabs(a - b);
}

bool is_equal_accurate(double a, double b, double tol)
{
    return std::fmax(std::fabs(a + b), 1.0) * tol >= std::fabs(a - b);
}

std::ostream& write_reserved_tail(std::ostream& os, int n)
{
    for (int i = 0; i < n; ++i)
        os << " 0";
    return os << std::endl;
}
