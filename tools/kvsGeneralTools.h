// Shared tools: member loads in local directions, case and combination lookup by label, the torsion
// constant of a rectangle, plane stresses, chart axis steps, number text, a stopwatch and the program folder.
#pragma once

#include <string>
#include <vector>

#include "tools/kyLoadRecords.h"

// Rewrites the global-direction loads (coordinate_type 1) of one member in its local directions, T being the
// member's 6 x 6 transformation (T x global = local). Each vanishing local component gives no record; other
// loads pass unchanged; order is kept. Throws kyException, leaving both vectors as they were, when a global
// load has a direction outside 0 to 5.
void LocalizeLoads(std::vector<kyPtLoad>& pointLoads, std::vector<kyLnLoad>& lineLoads, const double T[6][6]);

// Index of the first record whose label equals label ignoring case; -1 when none.
int FindCaseIndex(const std::vector<kyLoadCase>& cases, const std::string& label);
int FindCombIndex(const std::vector<kyLoadComb>& combs, const std::string& label);

// What Unit Cases makes: for each case, the combination "Comb_" plus its label holding that case at factor 1.0,
// appended in case order; a case whose combination label is taken (ignoring case) is passed over. Returns how
// many were added.
int AddUnitCaseCombinations(std::vector<kyLoadComb>& combs, const std::vector<kyLoadCase>& cases);

// Torsion constant of a solid a x b rectangle, either side first; 0 when a side is 0.
double calc_rect_J(double a, double b);

// Principal stresses s1 >= s2 and the angle of s1 from x in degrees.
void Calc_Principal_Stress_2D(double& s1, double& s2, double& angle, double sx, double sy, double sxy);
// Resultant r of (x, y) and its angle from x in degrees.
void Calc_Result_Stress_2D(double& r, double& angle, double x, double y);

// Tick step of a chart axis spanning minValue to maxValue (1, 2, 5 or 10 units of the scaled range) and the
// number of steps below and above zero. A range that cannot be drawn (not finite, or too small to scale)
// gives one step of 1 above zero.
void GetNiceBound(double& step, int& countBelow, int& countAbove, double minValue, double maxValue);

// 0 when |value| is below tol limited to 1e-300 ... 1e-6, else value.
double round_off(double value, double tol);

// precision decimals, fixed, or scientific when |value| < 10^-precision or |value| > 10^precision.
// Always written with '.', whatever the locale. A negative precision gives 6 decimals, as in printf;
// precision is limited to 1100.
std::string format_number(double value, int precision);

// Seconds since the stopwatch was last reset (wall time; from the start of the process before the first
// reset); a reset != 0 then restarts it.
double timer(int reset);

// Folder of the running program, ending in '/'.
std::string GetExecutablePath();
// The spectrum library "spectra.dat": the user's data folder first, then the program's.
std::string GetSpectrumFileName();
