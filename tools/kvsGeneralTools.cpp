/*
 * Gathers unrelated helpers for the engine and its screens: member loads turned into local axes,
 * lookups by label, section and stress formulas, axis scaling, number text, a stopwatch and file
 * paths. Most of them work only on their arguments. The exception that keeps state is the
 * stopwatch, whose start is one atomic value shared by the whole process and measured on the
 * installed clock.
 */
#include "tools/kvsGeneralTools.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <set>
#include <utility>

#include "tools/kvsClock.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"
#include "tools/kyPoint.h"

namespace {

// Components no larger than this are taken as rounding noise of the transformation and dropped.
constexpr double kZeroLoad = 5e-7;
constexpr double kDegreesPerRadian = 57.29577951;
constexpr int kMaxDecimals = 1100;

bool valid_direction(int direction)
{
    return direction >= 0 && direction < 6;
}

void to_local(double local[6], const double T[6][6], int direction, double value)
{
    double global[6] = {0, 0, 0, 0, 0, 0};
    global[direction] = value;
    matrix_times_vector(local, &T[0][0], global, 5, 5);
}

// The stopwatch's start as ticks of the installed clock; set when the library loads, so that before the first
// reset the time counts from about the start of the process.
std::atomic<kyClock::time_point::rep> g_timerStart{GetClock().Now().time_since_epoch().count()};

} // namespace

void LocalizeLoads(std::vector<kyPtLoad>& pointLoads, std::vector<kyLnLoad>& lineLoads, const double T[6][6])
{
    // Checked before anything moves, so that a bad record leaves the member's loads as they were.
    for (const kyPtLoad& p : pointLoads) {
        if (p.coordinate_type == 1 && !valid_direction(p.direction)) {
            throw kyException(kyFormat("Point load on member %d has an invalid direction %d.", p.number, p.direction));
        }
    }
    for (const kyLnLoad& l : lineLoads) {
        if (l.coordinate_type == 1 && !valid_direction(l.direction)) {
            throw kyException(kyFormat("Line load on member %d has an invalid direction %d.", l.number, l.direction));
        }
    }

    // The old records are moved aside so that the results can be pushed into the caller's vector,
    // which may grow from one record to six. Loads not in type 1 coordinates pass through
    // unchanged, in their place.
    std::vector<kyPtLoad> points = std::exchange(pointLoads, {});
    for (const kyPtLoad& p : points) {
        if (p.coordinate_type != 1) {
            pointLoads.push_back(p);
            continue;
        }
        double local[6];
        to_local(local, T, p.direction, p.value);
        for (int k = 0; k < 6; ++k) {
            if (std::fabs(local[k]) > kZeroLoad) {
                // The copy keeps everything but direction and value, coordinate_type 1 included,
                // so a second call on the result would transform it again.
                kyPtLoad q = p;
                q.direction = k;
                q.value = local[k];
                pointLoads.push_back(q);
            }
        }
    }

    std::vector<kyLnLoad> lines = std::exchange(lineLoads, {});
    for (const kyLnLoad& l : lines) {
        if (l.coordinate_type != 1) {
            lineLoads.push_back(l);
            continue;
        }
        double local1[6];
        double local2[6];
        to_local(local1, T, l.direction, l.value1);
        to_local(local2, T, l.direction, l.value2);
        for (int k = 0; k < 6; ++k) {
            // Either end is enough to keep the component: a load rising from 0 to w has a zero
            // first value and must survive.
            if (std::fabs(local1[k]) > kZeroLoad || std::fabs(local2[k]) > kZeroLoad) {
                kyLnLoad q = l;
                q.direction = k;
                q.value1 = local1[k];
                q.value2 = local2[k];
                lineLoads.push_back(q);
            }
        }
    }
}

// Case is ignored and the first match wins; -1 means no such label.
int FindCaseIndex(const std::vector<kyLoadCase>& cases, const std::string& label)
{
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (EqualNoCase(cases[i].label, label)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FindCombIndex(const std::vector<kyLoadComb>& combs, const std::string& label)
{
    for (std::size_t i = 0; i < combs.size(); ++i) {
        if (EqualNoCase(combs[i].label, label)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AddUnitCaseCombinations(std::vector<kyLoadComb>& combs, const std::vector<kyLoadCase>& cases)
{
    // A set of the labels rather than a search of the list for each case: an imported model may have 100,000.
    std::set<std::string, CStringCompareNoCase> taken;
    for (const kyLoadComb& c : combs)
        taken.insert(c.label);
    int added = 0;
    for (const kyLoadCase& c : cases) {
        kyLoadComb comb("Comb_" + c.label);
        // The set also takes in each new label, so two cases with one label give one combination,
        // and a second run over the same cases adds nothing.
        if (!taken.insert(comb.label).second)
            continue;
        comb.items.emplace_back(c.label, 1.0);
        combs.push_back(std::move(comb));
        ++added;
    }
    return added;
}

// Torsion constant of a solid rectangle. A 2 by 1 section has k = 0.5 and gives about 0.2289 * 2 =
// 0.458; a 1 by 1 section gives about 0.141.
double calc_rect_J(double a, double b)
{
    // The approximation holds with the longer side as a; taking it so also keeps b/a finite.
    if (std::fabs(a) < std::fabs(b)) {
        std::swap(a, b);
    }
    if (a == 0.0) {
        return 0.0;
    }
    const double k = b / a;
    return (1.0 / 3.0 - 0.21 * k * (1.0 - k * k * k * k / 12.0)) * a * b * b * b;
}

// Mohr's circle with centre c and radius R, so s1 is never below s2. The angle, in degrees, is the
// direction of s1 from the x axis: pure shear of 50 gives 50, -50 and 45 degrees.
void Calc_Principal_Stress_2D(double& s1, double& s2, double& angle, double sx, double sy, double sxy)
{
    const double c = (sx + sy) / 2;
    const double R = std::hypot(0.5 * (sx - sy), sxy);
    s1 = c + R;
    s2 = c - R;
    angle = 0.5 * std::atan2(2 * sxy, sx - sy) * kDegreesPerRadian;
}

void Calc_Result_Stress_2D(double& r, double& angle, double x, double y)
{
    r = std::hypot(x, y);
    angle = std::atan2(y, x) * kDegreesPerRadian;
}

// Finds an axis step and how many steps are needed on each side of zero to cover the range. For
// -30 to 87 the top becomes 90 in 9 divisions, so the step is 10, with 3 steps below and 9 above.
void GetNiceBound(double& step, int& countBelow, int& countAbove, double minValue, double maxValue)
{
    // These defaults are what the caller gets on either early return.
    step = 1.0;
    countBelow = 0;
    countAbove = 1;
    if (!std::isfinite(minValue) || !std::isfinite(maxValue)) {
        return; // the scaling loops below would never end
    }
    // A single value is widened by 1; for 0 and 0 this also keeps r above zero, without which the
    // second loop would not end.
    const double hi = maxValue == minValue ? minValue + 1 : maxValue;
    const double lo = minValue;

    double r = std::max(std::fabs(hi), std::fabs(lo));
    double scale = 1.0;
    // Brings the larger magnitude into 10 to 100, while scale remembers the power of ten: 3200
    // becomes 32 with a scale of 100.
    while (r > 100) {
        r /= 10;
        scale *= 10;
    }
    while (r < 10) {
        r *= 10;
        scale /= 10;
    }

    const int q = static_cast<int>(r) / 10;
    double top = 10.0 * q;
    if (r - top != 0) {
        // Rounds up to the next 5 below 50 and to the next 10 from there on: 32 gives 35, 37 gives
        // 40, 52 gives 60.
        top = q < 5 && r - top <= 5 ? 10.0 * q + 5 : 10.0 * q + 10;
    }

    const int t = static_cast<int>(top) / 10;
    int divisions = 10;
    if (t < 5 && top - 10.0 * t > 1) {
        // A top ending in 5 is cut into steps of 5: 35 has t = 3 and 7 divisions.
        divisions = 2 * t + 1;
    } else {
        // For the round tops the step comes out as 1 for 10, 5 for 20 to 50, and 10 from 60 up.
        switch (t) {
        case 2:
            divisions = 4;
            break;
        case 3:
        case 6:
            divisions = 6;
            break;
        case 4:
        case 8:
            divisions = 8;
            break;
        case 7:
            divisions = 7;
            break;
        case 9:
            divisions = 9;
            break;
        default:
            divisions = 10;
            break;
        }
    }

    const double s = top / divisions * scale;
    if (!(s > 0) || !std::isfinite(s)) {
        return; // a range near the smallest doubles scales to a zero step
    }
    step = s;
    countAbove = 0;
    if (hi > 0) {
        // Counting starts at zero even when the whole range lies above it, so 50 to 80 gives 8
        // steps of 10 and none below.
        for (double sum = 0; sum < hi; sum += step) {
            ++countAbove;
        }
    }
    if (lo < 0) {
        for (double sum = 0; sum > lo; sum -= step) {
            ++countBelow;
        }
    }
}

double round_off(double value, double tol)
{
    // Written as a negation so that a NaN tolerance also becomes 1e-6. A caller can tighten the
    // tolerance but not widen it: with 0.01, a value of 0.005 is kept.
    if (!(tol <= 1e-6)) {
        tol = 1e-6;
    }
    if (tol < 1e-300) {
        tol = 1e-300;
    }
    return tol > std::fabs(value) ? 0.0 : value;
}

std::string format_number(double value, int precision)
{
    const double p10 = precision;
    // With precision 3, 0.5 is written 0.500 and 1250 is written 1.250e+03.
    const bool scientific = std::fabs(value) < std::pow(10.0, -p10) || std::fabs(value) > std::pow(10.0, p10);
    // printf takes a negative precision as none given (6). Every digit of a double lies within 1100
    // decimals, so a larger precision could only add zeros.
    const int p = precision < 0 ? 6 : std::min(precision, kMaxDecimals);
    // to_chars writes as printf does in the "C" locale: sign, 309 integer digits, '.', the decimals.
    char buffer[kMaxDecimals + 320];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      scientific ? std::chars_format::scientific : std::chars_format::fixed, p);
    if (result.ec != std::errc()) {
        return std::string();
    }
    return std::string(buffer, result.ptr);
}

double timer(int reset)
{
    const kyClock::time_point::rep now = GetClock().Now().time_since_epoch().count();
    // The start is read before any reset, so a resetting call still returns the time up to itself.
    // Start and now must come from the same clock for the difference to mean anything.
    const kyClock::duration elapsed(now - g_timerStart.load());
    if (reset != 0) {
        g_timerStart.store(now);
    }
    return std::chrono::duration<double>(elapsed).count();
}

std::string GetExecutablePath()
{
    std::string folder = GetProgramFolder().string();
    // The slash lets callers append a file name directly.
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string GetSpectrumFileName()
{
    return FindDataFile("spectra.dat").string();
}
