// Numbers of a model too large for a solution to stay within double precision.
#pragma once

#include <string>
#include <vector>

class CkyStruct;

// The largest magnitude of an input value, in internal units, that the solution takes. Stiffness terms,
// fixed-end forces, self weights and penalty terms are products of two or three input values (E I / L^3,
// w L^2, density A L, factor times load); below this bound such products stay below 1e300, short of the
// largest double (1.8e308), while every real structure stays dozens of orders of magnitude below it.
inline constexpr double kMaxAnalysedMagnitude = 1e100;

// One finding per value of the model's nodes, properties, supports, springs, loads, masses and combination
// factors that is not finite or whose magnitude in internal units exceeds kMaxAnalysedMagnitude, each
// naming its record and field with the value as entered.
std::vector<std::string> FindUnanalysableNumbers(const CkyStruct& model);
