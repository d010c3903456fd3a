// A unit system: for each quantity category the unit in use, its display format and whether values of
// that category are converted when this system replaces another.
#pragma once

#include "tools/kvsConstants.h"

// Quantity categories: the index into every per-category array.
enum kyUnitCategory {
    UC_LENGTH = 0,
    UC_DIMENSION = 1,
    UC_FORCE = 2,
    UC_LINEAR_FORCE = 3,
    UC_MOMENT = 4,
    UC_LINEAR_MOMENT = 5,
    UC_SURFACE_PRESSURE = 6,
    UC_TRANSLATIONAL_DISPLACEMENT = 7,
    UC_ROTATIONAL_DISPLACEMENT = 8,
    UC_TEMPERATURE = 9,
    UC_MODULUS = 10,
    UC_WEIGHT_DENSITY = 11,
    UC_REINFORCEMENT_AREA = 12,
    UC_STRESS = 13,
    UC_NODAL_TRANSLATIONAL_SPRING = 14,
    UC_NODAL_ROTATIONAL_SPRING = 15,
    UC_LINE_TRANSLATIONAL_SPRING = 16,
    UC_SURFACE_TRANSLATIONAL_SPRING = 17,
};

// The units a category may use: UnitNames[UnitGroupFirst[k]] and the UnitGroupSize[k] - 1 after it.
inline constexpr int UnitGroupFirst[kUnitCategoryCount] = {0,   0,  15, 37, 21, 53, 69,  0,  101,
                                                           103, 69, 85, 5,  69, 37, 105, 69, 85};
inline constexpr int UnitGroupSize[kUnitCategoryCount] = {5, 5,  6,  16, 16, 16, 16, 5,  2,
                                                          2, 16, 16, 5,  16, 16, 32, 16, 16};

// True when unitIndex is one of the units of the category.
bool is_unit_of_category(int category, int unitIndex);

struct kyUnit {
    int unitIndex[kUnitCategoryCount]; // into UnitNames, within the category's group
    int precision[kUnitCategoryCount]; // into NumberFormats
    int convert[kUnitCategoryCount];   // 1: values of the category follow a change of unit

    // The default system (the units of the consistent English one), every convert flag 1.
    kyUnit();

    // Each loads the units and precisions of a standard system; convert flags stay.
    void SetEnglish();
    void SetMetric();
    void SetConsistentEnglish();
    void SetConsistentMetric();

    // Compare the units only, not precisions or flags.
    bool IsEnglish() const;
    bool IsMetric() const;
    bool IsConsistentEnglish() const;
    bool IsConsistentMetric() const;
};

static_assert(sizeof(kyUnit) == 3 * kUnitCategoryCount * 4);

// factors[k] turns a value of category k in from's unit into to's unit; 1 where to's convert flag k is 0.
// Throws kyException when a unit index that is needed lies outside its category's group.
void GetConversionFactors(double factors[kUnitCategoryCount], const kyUnit& from, const kyUnit& to);
