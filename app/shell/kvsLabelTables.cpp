/*
 * Defines the shared label tables as constant arrays of texts, ready at compile time and not
 * written afterwards. A text is looked up by its position, so the order of a table is a contract
 * with the codes stored elsewhere: inserting or moving an entry gives stored codes another
 * meaning, and rewording a colour name changes a profile key. The compound unit tables share one
 * order of forces and lengths, so an index can be worked out from its parts. AllFilled and the
 * static_asserts at the end prove that no slot is null, but they cannot see a wrong order.
 */
#include "app/shell/kvsLabelTables.h"

#include <cstddef>

// constexpr after the extern declaration: external linkage, constant initialisation, and an entry left out
// of a list is caught below at compile time.

constexpr std::array<const char*, 54> ColorItemNames = {
    "Background",
    "Grid",
    "Node",
    "Selected-Node",
    "Member",
    "Selected-Member",
    "Shell",
    "Selected-Shell",
    "Brick",
    "Selected-Brick",
    "Spring",
    "Support",
    "Release",
    "Node-Annotation",
    "Member-Annotation",
    "Shell-Annotation",
    "Brick-Annotation",
    "Nodal-Resultant-Annotation",
    "Shear-Diagram",
    "Moment-Diagram",
    "Deflection-Diagram",
    "Shadow",
    "Rubber-Band",
    "Member Render Face-1",
    "Member Render Face-2",
    "Member Render Face-3",
    "Selected-Member Render Face-1",
    "Selected-Member Render Face-2",
    "Selected-Member Render Face-3",
    "Shell Render Face-1",
    "Shell Render Face-2",
    "Shell Render Face-3",
    "Selected-Shell Render Face-1",
    "Selected-Shell Render Face-2",
    "Selected-Shell Render Face-3",
    "Brick Render Face-1",
    "Brick Render Face-2",
    "Brick Render Face-3",
    "Selected-Brick Render Face-1",
    "Selected-Brick Render Face-2",
    "Selected-Brick Render Face-3",
    "Support Render Face-1",
    "Support Render Face-2",
    "Support Render Face-3",
    "Mass",
    "Member Envelope Minimum",
    "Member Envelope Maximum",
    "Legend",
    "Spreadsheet Alternate BackColor",
    "Comments",
    "Diaphragm",
    "Multi DOF Constraint",
    "Mesh",
    "Inactive Mesh",
};

// The four entries in capitals, at 0, 5, 11 and 15, take up codes of their own and are not mere
// headings: "Supports" is 1 and "Member releases" is 9. Leaving them out of the count would shift
// the item numbers the delete procedure works with.
constexpr std::array<const char*, 21> DependentGroupNames = {
    "NODES AND ALL THEIR DEPENDENTS",
    "Supports",
    "Nodal springs",
    "Displayed nodal loads",
    "Displayed nodal masses",
    "MEMBERS AND ALL THEIR DEPENDENTS",
    "Displayed member point loads",
    "Displayed member line loads",
    "Displayed member thermal loads",
    "Member releases",
    "Member springs",
    "SHELLS AND THEIR DEPENDENTS",
    "Displayed surface loads",
    "Displayed shell4 thermal loads",
    "Surface springs",
    "BRICKS AND THEIR DEPENDENTS",
    "Displayed brick thermal loads",
    "Displayed area loads",
    "Displayed diaphragms",
    "Multi-DOF Constraints",
    "Nodal coupled springs",
};

// Related entries are not always together: the shell ones are at 7 to 10, 23 and 26. A new switch
// keeps the existing codes only if it goes at the end, and the size must then be raised both here
// and in the header's declaration, or the two types conflict.
constexpr std::array<const char*, 35> AnnotateItemNames = {
    "Node number",
    "Nodal coordinate",
    "Member number",
    "Member length",
    "Member section",
    "Member material",
    "Member local axes",
    "Shell number",
    "Shell thickness",
    "Shell material",
    "Shell local axes",
    "Brick number",
    "Brick material",
    "Local axes labels",
    "Support reactions",
    "Membrane nodal resultants",
    "Bending nodal resultants",
    "Concrete member design criteria",
    "Concrete plate design criteria",
    "Comments",
    "Steel design criteria",
    "Tension only/Compression only",
    "Member self weight exclusion",
    "Shell self weight exclusion",
    "Brick self weight exclusion",
    "Member activation",
    "Shell activation",
    "Brick activation",
    "Mesh model regions",
    "Mesh model holes",
    "Mesh model internal points",
    "Mesh model trees",
    "Mesh model lines",
    "Mesh model points",
    "Mesh model point coordinates",
};

// Codes 0 and 1 choose what gets annotated, while 2 is an action that takes annotations away.
constexpr std::array<const char*, 3> AnnotateScopeNames = {
    "Annotate all entities",
    "Annotate selected entities",
    "Erase existing annotations",
};

// The texts stand five to a row, so row r and column c, both from 0, give code 5r + c: "Moment
// Mxx" in row 1, column 1 is 6, and "Von Mises" in row 6, column 1 is 31. The shear stresses run
// xy, yz, xz (17 to 19).
constexpr std::array<const char*, 32> ContourItemNames = {
    "Displacement Dx",    "Displacement Dy",    "Displacement Dz",    "Displacement Dox", "Displacement Doy",
    "Displacement Doz",   "Moment Mxx",         "Moment Myy",         "Moment Mxy",       "Bending Shear Vxx",
    "Bending Shear Vyy",  "Force Fxx",          "Force Fyy",          "Force Fxy",        "Stress Sxx",
    "Stress Syy",         "Stress Szz",         "Stress Sxy",         "Stress Syz",       "Stress Sxz",
    "Surface Spring SRx", "Surface Spring SRy", "Surface Spring SRz", "Principal Mmax",   "Principal Mmin",
    "Principal Vmax",     "Principal Fmax",     "Principal Fmin",     "Principal S1",     "Principal S2",
    "Principal S3",       "Von Mises",
};

// The choice that shows nothing is the last one, 3; a setting of 0 means both iso-surface and
// value.
constexpr std::array<const char*, 4> ContourModeNames = {
    "Iso-Surface and Value",
    "Iso-Surface only",
    "Value only",
    "None or Erase",
};

constexpr std::array<const char*, 4> ContourSignNames = {
    "Positive and Negative",
    "Absolute",
    "Positive Only",
    "Negative Only",
};

// Laid out like AnnotateScopeNames: 0 for all, 1 for the selected, 2 to erase.
constexpr std::array<const char*, 3> DiagramScopeNames = {
    "Diagrams on all members",
    "Diagrams on selected members",
    "Erase existing diagrams",
};

// Adding 2 to the code of an envelope gives the reinforcement that goes with it: moment 0 to
// flexural 2, shear 1 to shear 3.
constexpr std::array<const char*, 4> RcEnvelopeNames = {
    "Concrete Member Moment Envelope",
    "Concrete Member Shear Envelope",
    "Required Flexural Reinforcement",
    "Required Shear Reinforcement",
};

constexpr std::array<const char*, 2> PlateResultNames = {
    "Wood-Armer plate moments",
    "Required plate reinforcement",
};

// Code / 2 tells the face (0 bottom, 1 top) and code % 2 the direction (0 X, 1 Y), so Top-X is 2.
constexpr std::array<const char*, 4> PlateItemNames = {"Bottom-X", "Bottom-Y", "Top-X", "Top-Y"};

// Forces are 0 to 2 and moments 3 to 5, with code % 3 as the axis: "My" is 4, and 4 % 3 = 1 is y.
constexpr std::array<const char*, 6> ForceComponentNames = {"Vx", "Vy", "Vz", "Mx", "My", "Mz"};

// AreaUnitNames keeps this order, so the index of a length unit also finds its square: 3 is cm
// here and cm^2 there.
constexpr std::array<const char*, 5> LengthUnitNames = {"in", "ft", "mm", "cm", "m"};

constexpr std::array<const char*, 5> AreaUnitNames = {"in^2", "ft^2", "mm^2", "cm^2", "m^2"};

constexpr std::array<const char*, 6> ForceUnitNames = {"lb", "kip", "N", "kN", "MT", "Kgf"};

// With f the index in ForceUnitNames and n the index in LengthUnitNames, the entry is 2f + n for
// lb and kip, and 4 + 3(f - 2) + (n - 2) for the other forces: kN (3) with m (4) gives 4 + 3 + 2 =
// 9, "kN/m". Mixed pairs such as lb with m have no entry.
constexpr std::array<const char*, 16> ForcePerLengthUnitNames = {
    "lb/in", "lb/ft", "kip/in", "kip/ft", "N/mm", "N/cm",   "N/m",    "kN/mm",
    "kN/cm", "kN/m",  "MT/mm",  "MT/cm",  "MT/m", "Kgf/mm", "Kgf/cm", "Kgf/m",
};

constexpr std::array<const char*, 16> MomentUnitNames = {
    "lb-in", "lb-ft", "kip-in", "kip-ft", "N-mm", "N-cm",   "N-m",    "kN-mm",
    "kN-cm", "kN-m",  "MT-mm",  "MT-cm",  "MT-m", "Kgf-mm", "Kgf-cm", "Kgf-m",
};

// The length unit is the same above and below the stroke and cancels out, so entries with one
// force unit, such as 0 and 1, express a quantity with the same number.
constexpr std::array<const char*, 16> MomentPerLengthUnitNames = {
    "lb-in/in", "lb-ft/ft", "kip-in/in", "kip-ft/ft", "N-mm/mm", "N-cm/cm",   "N-m/m",     "kN-mm/mm",
    "kN-cm/cm", "kN-m/m",   "MT-mm/mm",  "MT-cm/cm",  "MT-m/m",  "Kgf-mm/mm", "Kgf-cm/cm", "Kgf-m/m",
};

constexpr std::array<const char*, 16> PressureUnitNames = {
    "lb/in^2", "lb/ft^2", "kip/in^2", "kip/ft^2", "N/mm^2", "N/cm^2",   "N/m^2",    "kN/mm^2",
    "kN/cm^2", "kN/m^2",  "MT/mm^2",  "MT/cm^2",  "MT/m^2", "Kgf/mm^2", "Kgf/cm^2", "Kgf/m^2",
};

constexpr std::array<const char*, 16> DensityUnitNames = {
    "lb/in^3", "lb/ft^3", "kip/in^3", "kip/ft^3", "N/mm^3", "N/cm^3",   "N/m^3",    "kN/mm^3",
    "kN/cm^3", "kN/m^3",  "MT/mm^3",  "MT/cm^3",  "MT/m^3", "Kgf/mm^3", "Kgf/cm^3", "Kgf/m^3",
};

constexpr std::array<const char*, 2> AngleUnitNames = {"rad", "deg"};

constexpr std::array<const char*, 2> TemperatureUnitNames = {"Fahrenheit", "Celsius"};

// The index is 16 times the one in AngleUnitNames plus the one in MomentUnitNames: kN-m (9) per
// degree (1) is 16 + 9 = 25.
constexpr std::array<const char*, 32> RotationalStiffnessUnitNames = {
    "lb-in/rad", "lb-ft/rad", "kip-in/rad", "kip-ft/rad", "N-mm/rad", "N-cm/rad",   "N-m/rad",    "kN-mm/rad",
    "kN-cm/rad", "kN-m/rad",  "MT-mm/rad",  "MT-cm/rad",  "MT-m/rad", "Kg-mm/rad",  "Kg-cm/rad",  "Kg-m/rad",
    "lb-in/deg", "lb-ft/deg", "kip-in/deg", "kip-ft/deg", "N-mm/deg", "N-cm/deg",   "N-m/deg",    "kN-mm/deg",
    "kN-cm/deg", "kN-m/deg",  "MT-mm/deg",  "MT-cm/deg",  "MT-m/deg", "Kgf-mm/deg", "Kgf-cm/deg", "Kgf-m/deg",
};

// Depth 3 is found at index 2. A caller must deal with depth 0 before the lookup, since it would
// give index -1, and depths above 8 have no entry.
constexpr std::array<const char*, 8> IndentStrings = {
    "\t", "\t\t", "\t\t\t", "\t\t\t\t", "\t\t\t\t\t", "\t\t\t\t\t\t", "\t\t\t\t\t\t\t", "\t\t\t\t\t\t\t\t",
};

namespace {
// An array initialised with fewer texts than its size still compiles, and its last slots become
// null pointers. If one text is dropped from the middle, the later ones move up and the last slot
// is null, which is what this finds. Too many texts are a compile error without it.
template <std::size_t N> constexpr bool AllFilled(const std::array<const char*, N>& table)
{
    for (const char* entry : table)
        if (entry == nullptr)
            return false;
    return true;
}
} // namespace

// Only tables named in these assertions are checked, so a new table has to be added to one of
// them.
static_assert(AllFilled(ColorItemNames) && AllFilled(DependentGroupNames) && AllFilled(AnnotateItemNames));
static_assert(AllFilled(AnnotateScopeNames) && AllFilled(ContourItemNames) && AllFilled(ContourModeNames));
static_assert(AllFilled(ContourSignNames) && AllFilled(DiagramScopeNames) && AllFilled(RcEnvelopeNames));
static_assert(AllFilled(PlateResultNames) && AllFilled(PlateItemNames) && AllFilled(ForceComponentNames));
static_assert(AllFilled(LengthUnitNames) && AllFilled(AreaUnitNames) && AllFilled(ForceUnitNames));
static_assert(AllFilled(ForcePerLengthUnitNames) && AllFilled(MomentUnitNames));
static_assert(AllFilled(MomentPerLengthUnitNames) && AllFilled(PressureUnitNames) && AllFilled(DensityUnitNames));
static_assert(AllFilled(AngleUnitNames) && AllFilled(TemperatureUnitNames));
static_assert(AllFilled(RotationalStiffnessUnitNames) && AllFilled(IndentStrings));
