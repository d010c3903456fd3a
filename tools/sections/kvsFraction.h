// Inch fractions of detailing dimensions: "1  1/2" (whole part, two blanks, fraction) and "  3/8".
#pragma once

#include <string>

// Greatest common divisor of two positive integers.
int gcd(int a, int b);
// The value of a whole number, a fraction, or a whole number and a fraction; 0 for no number.
double convert_fraction_decimal(const std::string& text);
// A whole number and a reduced fraction of millionths, the nearest to the value; "?" for 0.
std::string convert_decimal_fraction(double value);
// "%g", "?" for 0.
std::string convert_decimal_string(double value);
