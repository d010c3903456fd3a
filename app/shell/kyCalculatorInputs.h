// The last inputs of the stand-alone design calculators. The document keeps them while it is open and the
// model file carries them, so a calculator opens again with what the user typed last.
#pragma once

#include <string>
#include <vector>

#include "kyDesignResultRecords.h"

// Effective length factor of a column from the end restraint ratios.
struct kyComputeKInput {
    double gTop = 1.0;
    double gBottom = 1.0;
    double kBraced = 0.0;
    double kUnbraced = 0.0;
};

// Reinforcement of a rectangular beam.
struct kyComputeRectAsInput {
    int bMinimumReinforcement = 0;
    double As = 0.0;
    double AsPrime = 0.0;
    double b = 0.0;
    double bottomCover = 0.0;
    double fc = 0.0;
    double fy = 0.0;
    double h = 0.0;
    double Mu = 0.0;
    double topCover = 0.0;
    int bSinglyReinforced = 0;
};

// Reinforcement of a tee beam.
struct kyComputeTeeAsInput {
    double As = 0.0;
    double b = 0.0;
    double bottomCover = 0.0;
    double fc = 0.0;
    double fy = 0.0;
    double h = 0.0;
    double Mu = 0.0;
    int bMinimumReinforcement = 0;
    double flangeThickness = 0.0;
    double webWidth = 0.0;
};

// Member data shared by the steel beam-column check and design.
struct kySteelMemberInput {
    int code = 0; // 0 ANSI/AISC 360-10 LRFD
    int bDirectDesign = 0;
    int bMomentMagnification = 1;
    double length = 0.0;
    double Lux = 0.0, Kx = 1.0, Luy = 0.0, Ky = 1.0, Luz = 0.0, Kz = 1.0;
    double Cb = 1.0;
    double connectorDistance = 0.0;
    double Fy = 0.0;
    double Lb = 0.0;
    std::vector<kySteelLoad> loads;
};

struct kySteelBeamColumnCheckInput : kySteelMemberInput {
    std::string section;
};

struct kySteelBeamColumnDesignInput : kySteelMemberInput {
    std::string prefixes; // comma list such as "W12, W14"
    double minDepth = 0.0, maxDepth = 0.0, minWidth = 0.0, maxWidth = 0.0;
    unsigned int maxCandidates = 10;
    int shape = 0;
};
