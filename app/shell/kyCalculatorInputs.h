// The last inputs of the stand-alone design calculators. The document keeps them while it is open and the
// model file carries them, so a calculator opens again with what the user typed last.
#pragma once

#include <string>
#include <vector>

#include "tools/kyDesignResultRecords.h"

// Effective length factor of a column from the end restraint ratios.
struct kyComputeKInput {
    double gTop = 0.47;
    double gBottom = 0.47;
    double kBraced = 1.0;
    double kUnbraced = 1.0;
};

// Reinforcement of a rectangular beam.
struct kyComputeRectAsInput {
    int bMinimumReinforcement = 1;
    double As = 0.0;      // result
    double AsPrime = 0.0; // result
    double b = 10.0;
    double bottomCover = 4.0; // to the tension steel
    double fc = 4.0;
    double fy = 60.0;
    double h = 20.0;
    double Mu = 211.0;
    double topCover = 2.5; // to the compression steel
    int bSinglyReinforced = 0;
};

// Reinforcement of a tee beam.
struct kyComputeTeeAsInput {
    double As = 0.0; // result
    double b = 47.0; // flange width
    double bottomCover = 2.5;
    double fc = 3.0;
    double fy = 60.0;
    double h = 22.5;
    double Mu = 533.3;
    int bMinimumReinforcement = 1;
    double flangeThickness = 3.0;
    double webWidth = 11.0;
};

// Member data shared by the steel beam-column check and design.
struct kySteelMemberInput {
    int code = 0; // 0 ANSI/AISC 360-10 LRFD
    int bDirectDesign = 1;
    int bMomentMagnification = 1;
    double length = 10.0; // ft
    double Lux = 10.0, Kx = 1.0, Luy = 10.0, Ky = 1.0, Luz = 10.0, Kz = 1.0;
    double Cb = 1.0;
    double connectorDistance = 0.0; // double angles only
    double Fy = 36.0;               // ksi
    double Lb = 10.0;
    std::vector<kySteelLoad> loads;
};

struct kySteelBeamColumnCheckInput : kySteelMemberInput {
    std::string section;
};

struct kySteelBeamColumnDesignInput : kySteelMemberInput {
    std::string prefixes;                                                  // comma list such as "W12, W14"
    double minDepth = 0.0, maxDepth = 0.0, minWidth = 0.0, maxWidth = 0.0; // in; 0 = no limit
    unsigned int maxCandidates = 10;
    int shape = 0; // index of the shape family
};
