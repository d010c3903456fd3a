/*
 * Loads standard unit systems into a kyUnit, recognises them again and works out the factors
 * between two systems. Each system is a pair of constant columns, units and precisions, indexed by
 * quantity category. The Set methods copy a pair in, the Is methods compare the unit column alone,
 * and GetConversionFactors checks the indexes of both systems before it divides their table
 * factors.
 */
#include "tools/kyUnit.h"

#include <algorithm>

#include "tools/kyException.h"

namespace {
using Column = int[kUnitCategoryCount];

// Units and precisions of the standard systems, in category order.
constexpr Column kDefaultUnits = {0, 0, 15, 37, 21, 53, 69, 0, 101, 103, 69, 85, 5, 69, 37, 105, 69, 85};
constexpr Column kDefaultPrecisions = {2, 1, 2, 2, 2, 2, 2, 8, 8, 4, 8, 1, 2, 8, 2, 2, 2, 2};
constexpr Column kEnglishUnits = {1, 0, 16, 40, 24, 56, 70, 0, 101, 103, 71, 86, 5, 69, 37, 105, 71, 87};
constexpr Column kEnglishPrecisions = {1, 1, 2, 2, 2, 2, 2, 8, 8, 0, 8, 0, 1, 8, 2, 2, 2, 2};
constexpr Column kMetricUnits = {4, 2, 18, 46, 30, 62, 78, 2, 101, 104, 76, 100, 7, 73, 41, 109, 73, 89};
constexpr Column kMetricPrecisions = {1, 0, 1, 1, 1, 1, 1, 8, 8, 0, 8, 0, 1, 8, 2, 2, 2, 2};
// The same indexes as kDefaultUnits, so a newly built kyUnit already answers true to
// IsConsistentEnglish; only the precisions differ.
constexpr Column kConsistentEnglishUnits = {0, 0, 15, 37, 21, 53, 69, 0, 101, 103, 69, 85, 5, 69, 37, 105, 69, 85};
constexpr Column kConsistentEnglishPrecisions = {0, 1, 0, 2, 1, 2, 3, 8, 8, 0, 8, 0, 2, 8, 2, 2, 2, 2};
constexpr Column kConsistentMetricUnits = {4, 4, 17, 43, 27, 59, 75, 4, 101, 104, 75, 100, 9, 75, 43, 111, 75, 91};
constexpr Column kConsistentMetricPrecisions = {1, 2, 1, 0, 1, 0, 2, 8, 8, 0, 8, 0, 8, 8, 2, 2, 2, 2};

// Taking the columns by reference keeps their array size, which std::begin and std::end need. The
// convert flags are left alone.
void load(kyUnit& u, const Column& units, const Column& precisions)
{
    std::copy(std::begin(units), std::end(units), u.unitIndex);
    std::copy(std::begin(precisions), std::end(precisions), u.precision);
}

bool same_units(const kyUnit& u, const Column& units)
{
    return std::equal(std::begin(units), std::end(units), u.unitIndex);
}

// The category must already be in range, because it indexes unitIndex before any test is made.
void check_unit(const kyUnit& u, int category, const char* role)
{
    const int index = u.unitIndex[category];
    if (!is_unit_of_category(category, index))
        throw kyException(kyFormat("Invalid %s unit index %d for \"%s\"", role, index, UnitCategoryNames[category]));
}
} // namespace

bool is_unit_of_category(int category, int unitIndex)
{
    if (category < 0 || category >= kUnitCategoryCount)
        return false;
    // The group is half open: force starts at 15 with 6 units, so 15 to 20 pass and 21 fails.
    return unitIndex >= UnitGroupFirst[category] && unitIndex < UnitGroupFirst[category] + UnitGroupSize[category];
}

kyUnit::kyUnit()
{
    load(*this, kDefaultUnits, kDefaultPrecisions);
    std::fill(std::begin(convert), std::end(convert), 1);
}

// Overwrites the unit indexes in place, so a caller that needs factors from the old system must
// copy it first.
void kyUnit::SetEnglish()
{
    load(*this, kEnglishUnits, kEnglishPrecisions);
}
void kyUnit::SetMetric()
{
    load(*this, kMetricUnits, kMetricPrecisions);
}
void kyUnit::SetConsistentEnglish()
{
    load(*this, kConsistentEnglishUnits, kConsistentEnglishPrecisions);
}
void kyUnit::SetConsistentMetric()
{
    load(*this, kConsistentMetricUnits, kConsistentMetricPrecisions);
}

bool kyUnit::IsEnglish() const
{
    return same_units(*this, kEnglishUnits);
}
bool kyUnit::IsMetric() const
{
    return same_units(*this, kMetricUnits);
}
bool kyUnit::IsConsistentEnglish() const
{
    return same_units(*this, kConsistentEnglishUnits);
}
bool kyUnit::IsConsistentMetric() const
{
    return same_units(*this, kConsistentMetricUnits);
}

void GetConversionFactors(double factors[kUnitCategoryCount], const kyUnit& from, const kyUnit& to)
{
    // Unit indexes come from model files and the profile; check them all before anything is written
    // so a bad one neither reads past the factor table nor leaves half the factors set.
    for (int k = 0; k < kUnitCategoryCount; ++k) {
        // Only the target's flag counts. A category switched off there is not checked, and the
        // second loop must skip it by the same test.
        if (to.convert[k] == 0)
            continue;
        check_unit(from, k, "source");
        check_unit(to, k, "target");
    }
    // Multiply a value by the result: table factors of 2.0 for the source and 4.0 for the target
    // give 0.5.
    for (int k = 0; k < kUnitCategoryCount; ++k)
        factors[k] = to.convert[k] != 0 ? UnitFactors[from.unitIndex[k]] / UnitFactors[to.unitIndex[k]] : 1.0;
}
