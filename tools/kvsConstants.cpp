/*
 * Defines the shared tables of labels, factors and formats. UnitNames and UnitFactors run in
 * parallel: one index picks the label from the first and the size of that unit from the second, so
 * a unit added, moved or removed in one must change in the other and in kUnitCount. The factors
 * are worked out by the compiler from a few base constants, with macros spelling out the sixteen
 * force and length pairs of each compound group.
 */
#include "tools/kvsConstants.h"

// A const at namespace scope is local to its file by default; the extern declarations in the
// included header are what make these tables visible to other files.
const char* const SelectModeNames[3] = {"Select", "Unselect", "Reverse Select"};
const char* const IncludeExcludeNames[2] = {"Included", "Excluded"};
const char* const LinearityNames[3] = {"Linear", "Tension only", "Compression Only"};

const char* const AiscIndexFileName = "aisc14u.idx";
const char* const AiscTableFileName = "aisc14u.tbl";
const char* const NdsTableFileName = "nds.tbl";
const char* const NdsKindNames[3] = {"SawnLum", "GluLamW", "GluLamS"};
const char* const NdsKindKeys[3] = {"SAWNLUM", "GLULAMW", "GLULAMS"};

// Too many entries would not compile, but too few would leave null pointers at the end without an
// error. Lengths start at index 0, areas at 5, volumes at 10, forces at 15 and moments at 21;
// angles are 101 and 102, temperatures 103 and 104.
const char* const UnitNames[kUnitCount] = {
    // lengths
    "in",
    "ft",
    "mm",
    "cm",
    "m",
    // areas
    "in^2",
    "ft^2",
    "mm^2",
    "cm^2",
    "m^2",
    // volumes
    "in^3",
    "ft^3",
    "mm^3",
    "cm^3",
    "m^3",
    // forces
    "lb",
    "kip",
    "N",
    "kN",
    "MT",
    "Kgf",
    // moments
    "lb-in",
    "lb-ft",
    "kip-in",
    "kip-ft",
    "N-mm",
    "N-cm",
    "N-m",
    "kN-mm",
    "kN-cm",
    "kN-m",
    "MT-mm",
    "MT-cm",
    "MT-m",
    "Kgf-mm",
    "Kgf-cm",
    "Kgf-m",
    // forces per length
    "lb/in",
    "lb/ft",
    "kip/in",
    "kip/ft",
    "N/mm",
    "N/cm",
    "N/m",
    "kN/mm",
    "kN/cm",
    "kN/m",
    "MT/mm",
    "MT/cm",
    "MT/m",
    "Kgf/mm",
    "Kgf/cm",
    "Kgf/m",
    // moments per length
    "lb-in/in",
    "lb-ft/ft",
    "kip-in/in",
    "kip-ft/ft",
    "N-mm/mm",
    "N-cm/cm",
    "N-m/m",
    "kN-mm/mm",
    "kN-cm/cm",
    "kN-m/m",
    "MT-mm/mm",
    "MT-cm/cm",
    "MT-m/m",
    "Kgf-mm/mm",
    "Kgf-cm/cm",
    "Kgf-m/m",
    // forces per area
    "lb/in^2",
    "lb/ft^2",
    "kip/in^2",
    "kip/ft^2",
    "N/mm^2",
    "N/cm^2",
    "N/m^2",
    "kN/mm^2",
    "kN/cm^2",
    "kN/m^2",
    "MT/mm^2",
    "MT/cm^2",
    "MT/m^2",
    "Kgf/mm^2",
    "Kgf/cm^2",
    "Kgf/m^2",
    // forces per volume
    "lb/in^3",
    "lb/ft^3",
    "kip/in^3",
    "kip/ft^3",
    "N/mm^3",
    "N/cm^3",
    "N/m^3",
    "kN/mm^3",
    "kN/cm^3",
    "kN/m^3",
    "MT/mm^3",
    "MT/cm^3",
    "MT/m^3",
    "Kgf/mm^3",
    "Kgf/cm^3",
    "Kgf/m^3",
    // angles
    "rad",
    "deg",
    // temperatures
    "F",
    "C",
    // moments per radian
    "lb-in/rad",
    "lb-ft/rad",
    "kip-in/rad",
    "kip-ft/rad",
    "N-mm/rad",
    "N-cm/rad",
    "N-m/rad",
    "kN-mm/rad",
    "kN-cm/rad",
    "kN-m/rad",
    "MT-mm/rad",
    "MT-cm/rad",
    "MT-m/rad",
    "Kgf-mm/rad",
    "Kgf-cm/rad",
    "Kgf-m/rad",
    // moments per degree
    "lb-in/deg",
    "lb-ft/deg",
    "kip-in/deg",
    "kip-ft/deg",
    "N-mm/deg",
    "N-cm/deg",
    "N-m/deg",
    "kN-mm/deg",
    "kN-cm/deg",
    "kN-m/deg",
    "MT-mm/deg",
    "MT-cm/deg",
    "MT-m/deg",
    "Kgf-mm/deg",
    "Kgf-cm/deg",
    "Kgf-m/deg",
};

namespace {
// Lengths are in inches and forces below in pounds. To convert, multiply by the factor of the old
// unit and divide by that of the new: 2 ft to in is 2 * 12 / 1 = 24.
constexpr double IN = 1.0, FT = 12.0, MM = 0.03937007874015748, CM = 0.39370078740157477, M = 39.37007874015748;
// MT is its own constant, not 1000 Kgf: the two tables in use differ in the last digits.
constexpr double LB = 1.0, KIP = 1000.0, N = 0.22480892365533914, KN = 224.80892365533916, MT = 2204.622622,
                 KGF = 2.204622431164631;
constexpr double RAD = 1.0, DEG = 0.017453292520882225;
// These scale temperature differences only: 10 degrees C of difference are 18 degrees F. A reading
// on the scale would need the offset of 32 as well.
constexpr double DEG_F = 1.0, DEG_C = 1.7999999999999998;
// Degrees in one radian. A stiffness per degree is this many times the same figure per radian,
// because a radian is the larger angle.
constexpr double PER_DEGREE = 57.29577951;

// Squares and cubes are single IEEE products; for these five lengths they match pow(l, 2) and pow(l, 3)
// bit for bit (the tests hold them to it), which keeps the table a constant expression.
constexpr double sq(double l)
{
    return l * l;
}
constexpr double cube(double l)
{
    return l * l * l;
}
} // namespace

// The sixteen force-based units of a group, in table order, each built by E(force, length).
#define KY_FORCE_LENGTH_GROUP(E)                                                                                       \
    E(LB, IN), E(LB, FT), E(KIP, IN), E(KIP, FT), E(N, MM), E(N, CM), E(N, M), E(KN, MM), E(KN, CM), E(KN, M),         \
        E(MT, MM), E(MT, CM), E(MT, M), E(KGF, MM), E(KGF, CM), E(KGF, M)
// For kip-ft this gives 1000 * 12 = 12000 lb-in.
#define KY_MOMENT(f, l) (f * l)
#define KY_PER_LENGTH(f, l) (f / l)
// The length cancels, as in kip-ft/ft, so the factor is that of the force alone; the parameter l
// stays so that the group macro can call every builder alike.
#define KY_MOMENT_PER_LENGTH(f, l) (f)
// For kip/ft^2 this gives 1000 / 144, about 6.944 lb/in^2.
#define KY_PER_AREA(f, l) (f / sq(l))
#define KY_PER_VOLUME(f, l) (f / cube(l))
#define KY_MOMENT_PER_DEGREE(f, l) (f * l * PER_DEGREE)

// constinit makes the build fail if an entry ever needs code at run time, which would break reads
// during static initialisation. The order is that of UnitNames, and a missing entry would silently
// become 0.0.
constinit const double UnitFactors[kUnitCount] = {
    IN,
    FT,
    MM,
    CM,
    M,
    sq(IN),
    sq(FT),
    sq(MM),
    sq(CM),
    sq(M),
    cube(IN),
    cube(FT),
    cube(MM),
    cube(CM),
    cube(M),
    LB,
    KIP,
    N,
    KN,
    MT,
    KGF,
    KY_FORCE_LENGTH_GROUP(KY_MOMENT),
    KY_FORCE_LENGTH_GROUP(KY_PER_LENGTH),
    KY_FORCE_LENGTH_GROUP(KY_MOMENT_PER_LENGTH),
    KY_FORCE_LENGTH_GROUP(KY_PER_AREA),
    KY_FORCE_LENGTH_GROUP(KY_PER_VOLUME),
    RAD,
    DEG,
    DEG_F,
    DEG_C,
    KY_FORCE_LENGTH_GROUP(KY_MOMENT),
    KY_FORCE_LENGTH_GROUP(KY_MOMENT_PER_DEGREE),
};

#undef KY_FORCE_LENGTH_GROUP
#undef KY_MOMENT
#undef KY_PER_LENGTH
#undef KY_MOMENT_PER_LENGTH
#undef KY_PER_AREA
#undef KY_PER_VOLUME
#undef KY_MOMENT_PER_DEGREE

const char* const UnitCategoryNames[kUnitCategoryCount] = {
    "Length",
    "Dimension",
    "Force",
    "Linear Force",
    "Moment",
    "Linear Moment",
    "Surface Pressure",
    "Translational Displacement",
    "Rotational Displacement",
    "Temperature",
    "Modulus",
    "Weight Density",
    "Reinforcement Area",
    "Stress",
    "Nodal Translational Spring",
    "Nodal Rotational Spring",
    "Line Translational Spring",
    "Surface Translational Spring",
};

// The first six are fixed-point with one to six decimals, the last six scientific with the same
// decimals, so index i + 6 is the scientific form of index i.
const char* const NumberFormats[kNumberFormatCount] = {
    "#.0",     "#.00",     "#.000",     "#.0000",     "#.00000",     "#.000000",
    "#.0E+00", "#.00E+00", "#.000E+00", "#.0000E+00", "#.00000E+00", "#.000000E+00",
};
