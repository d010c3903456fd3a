// Constant tables shared by every library: unit labels and factors, quantity categories, number
// formats and the small vocabularies of the data-entry screens.
//
// One definition lives in kvsTools. Every table is constant-initialised (no code runs to build it),
// so code of any library may read it at any time, static initialisation included.
#pragma once

inline constexpr int kUnitCount = 137;
inline constexpr int kUnitCategoryCount = 18;
inline constexpr int kNumberFormatCount = 12;

extern const char* const SelectModeNames[3];
extern const char* const IncludeExcludeNames[2];
// Indexed by the member non-linearity code.
extern const char* const LinearityNames[3];

extern const char* const AiscIndexFileName;
extern const char* const AiscTableFileName;
extern const char* const NdsTableFileName;
extern const char* const NdsKindNames[3];
extern const char* const NdsKindKeys[3];

// Indexed by unit index.
extern const char* const UnitNames[kUnitCount];
// Size of one unit in inches, pounds, radians and degrees Fahrenheit (of a difference).
// Convert with the ratio of two factors.
extern const double UnitFactors[kUnitCount];

// Indexed by quantity category (kyUnitCategory).
extern const char* const UnitCategoryNames[kUnitCategoryCount];

// Indexed by display precision.
extern const char* const NumberFormats[kNumberFormatCount];
