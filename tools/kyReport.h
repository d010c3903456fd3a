// Selections of the model and results report, and the settings of a member force envelope report.
// Which load cases and combinations are reported is a flag of each load case and combination record.
#pragma once

#include <string>
#include <vector>

// 54 ints, nothing else (216 bytes in files): 47 section flags (on when nonzero), three options, four spares.
struct kyReport {
    static constexpr int kFlagCount = 47;

    // General
    int bGeneralInfo;
    int bUnits;
    int bMaterials;
    int bSections;
    int bThicknesses;
    int bLoadCases;
    int bLoadCombinations;
    int bMiscellaneous;
    // Geometry
    int bNodes;
    int bMembers;
    int bShells;
    int bBricks;
    int bSupports;
    int bNodalSprings;
    int bLineSprings;
    int bSurfaceSprings;
    int bMomentReleases;
    int bDiaphragms;
    int bMultiDofConstraints;
    int bNodalCoupledSprings;
    // Loads
    int bNodalLoads;
    int bPointLoads;
    int bLineLoads;
    int bSurfaceLoads;
    int bAdditionalMasses;
    int bAreaLoads;
    int bThermalLoads; // member, shell and brick thermal loads together
    // Output items
    int bNodalDisplacements;
    int bSupportReactions;
    int bNodalSpringReactions;
    int bMemberEndForces;
    int bMemberSegmentalForces;
    int bMemberSegmentalDeflections;
    int bLineSpringReactions;
    int bShellBendingForces;
    int bShellBendingPrincipalForces;
    int bShellMembraneForces;
    int bShellStresses;
    int bShellPrincipalStresses;
    int bSurfaceSpringReactions;
    int bBrickStresses;
    int bBrickPrincipalStresses;
    int bEigenvalues;
    int bEigenvectors;
    int bResponseSpectrum;
    int bMultiDofConstraintForces;
    int bNodalCoupledSpringReactions;

    int bSelectedOnly; // list only the selected nodes or elements
    int nTableWidth;   // width attribute of every table; the dialog accepts 300 to 3000
    int bHtml;         // 0 "Plain text", 1 "HTML text"
    // The concrete design report's choices, kept with the model.
    int bRcBeamFlexure;
    int bRcColumnAxialFlexure;
    int bRcShear;
    int bRcSelectedOnly;

    // Nothing selected, HTML tables 700 wide.
    kyReport();
    // Every section, all records, plain text.
    void SelectAll();

    // The section flags in dialog order, with the dialog's entry for each.
    static int kyReport::*const flagFields[kFlagCount];
    static const char* const flagTexts[kFlagCount];
};

// Settings of a member force envelope report.
struct kyEnvelopeReport {
    std::string label = "Envelope";        // at most kLabelChars characters; the dialog takes 80
    std::vector<std::string> combinations; // labels of the load combinations in the envelope
    int selectedOnly = 1;
    int chartOne = 5; // diagram codes 0..5, Vx Vy Vz Mx My Mz
    int chartTwo = 1;
};
