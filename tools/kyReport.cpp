/*
 * Ties each section flag of the report selections to its text and puts the selections into one of
 * two preset states. Two parallel tables, one of member pointers and one of strings, share an
 * index, so entry i of one belongs to entry i of the other. The constructor and SelectAll walk the
 * pointer table to set the section flags, then assign the seven remaining fields by name.
 */
#include "tools/kyReport.h"

// Adding or removing an int stops the build here: 47 flags plus 7 other ints make 54. Swapping two
// fields still compiles.
static_assert(sizeof(kyReport) == 54 * sizeof(int), "the report selections are 54 ints and nothing else");

// A new flag needs an entry here, its text at the same index in flagTexts and a larger kFlagCount.
// One entry too few still compiles and leaves a null member pointer that the loops below would
// write through.
int kyReport::*const kyReport::flagFields[kFlagCount] = {
    &kyReport::bGeneralInfo,
    &kyReport::bUnits,
    &kyReport::bMaterials,
    &kyReport::bSections,
    &kyReport::bThicknesses,
    &kyReport::bLoadCases,
    &kyReport::bLoadCombinations,
    &kyReport::bMiscellaneous,
    &kyReport::bNodes,
    &kyReport::bMembers,
    &kyReport::bShells,
    &kyReport::bBricks,
    &kyReport::bSupports,
    &kyReport::bNodalSprings,
    &kyReport::bLineSprings,
    &kyReport::bSurfaceSprings,
    &kyReport::bMomentReleases,
    &kyReport::bDiaphragms,
    &kyReport::bMultiDofConstraints,
    &kyReport::bNodalCoupledSprings,
    &kyReport::bNodalLoads,
    &kyReport::bPointLoads,
    &kyReport::bLineLoads,
    &kyReport::bSurfaceLoads,
    &kyReport::bAdditionalMasses,
    &kyReport::bAreaLoads,
    &kyReport::bThermalLoads,
    &kyReport::bNodalDisplacements,
    &kyReport::bSupportReactions,
    &kyReport::bNodalSpringReactions,
    &kyReport::bMemberEndForces,
    &kyReport::bMemberSegmentalForces,
    &kyReport::bMemberSegmentalDeflections,
    &kyReport::bLineSpringReactions,
    &kyReport::bShellBendingForces,
    &kyReport::bShellBendingPrincipalForces,
    &kyReport::bShellMembraneForces,
    &kyReport::bShellStresses,
    &kyReport::bShellPrincipalStresses,
    &kyReport::bSurfaceSpringReactions,
    &kyReport::bBrickStresses,
    &kyReport::bBrickPrincipalStresses,
    &kyReport::bEigenvalues,
    &kyReport::bEigenvectors,
    &kyReport::bResponseSpectrum,
    &kyReport::bMultiDofConstraintForces,
    &kyReport::bNodalCoupledSpringReactions,
};

// Texts need not echo the field names: index 21 is bPointLoads above and "Member Point Loads"
// here.
const char* const kyReport::flagTexts[kFlagCount] = {
    "General Info",
    "Units",
    "Materials",
    "Sections",
    "Thicknesses",
    "Load Cases",
    "Load Combinations",
    "Miscellaneous",
    "Nodes",
    "Members",
    "Shells",
    "Bricks",
    "Supports",
    "Nodal Springs",
    "Line Springs",
    "Surface Springs",
    "Moment Releases",
    "Diaphragms",
    "Multi-DOF Constraints",
    "Nodal Coupled Springs",
    "Nodal Loads",
    "Member Point Loads",
    "Member Linear Loads",
    "Shell Surface Loads",
    "Additional Masses",
    "Area Loads",
    "Thermal Loads",
    "Nodal Displacements",
    "Support Reactions",
    "Nodal Spring Reactions",
    "Member End Forces",
    "Member Segmental Forces",
    "Member Segmental Deflections",
    "Line Spring Reactions",
    "Shell Bending Forces and Moments",
    "Shell Bending Principal Forces and Moments",
    "Shell Membrane Forces",
    "Shell Stresses",
    "Shell Principal Stresses",
    "Surface Spring Reactions",
    "Brick Stresses",
    "Brick Principal Stresses",
    "Eigenvalues",
    "Eigenvectors",
    "Response Spectrum Analysis",
    "Multi-DOF Constraint Forces",
    "Nodal Coupled Spring Reactions",
};

kyReport::kyReport()
{
    for (auto field : flagFields)
        this->*field = 0;
    bSelectedOnly = 0;
    nTableWidth = 700;
    bHtml = 1;
    // These four start on, unlike the section flags, because they lie outside flagFields and the
    // loop does not reach them.
    bRcBeamFlexure = bRcColumnAxialFlexure = bRcShear = bRcSelectedOnly = 1;
}

// Replaces all earlier choices, including a changed table width. The result differs from a new
// object in the section flags, bHtml and bRcSelectedOnly.
void kyReport::SelectAll()
{
    for (auto field : flagFields)
        this->*field = 1;
    bSelectedOnly = 0;
    nTableWidth = 700;
    bHtml = 0;
    bRcBeamFlexure = bRcColumnAxialFlexure = bRcShear = 1;
    bRcSelectedOnly = 0;
}
