// Records of the concrete and steel design runs, one per designed member or shell, and the load line of the
// steel beam-column calculators. Positions are fractions of the member length.
// Flexural status flags: bit 0 section too small (areas -1), bit 1 minimum steel governs; the plate table
// also counts bit 2 as a failure. Sizes in comments are those of the records in the result side files.
#pragma once

#include <string>
#include <vector>

#include "tools/kyRecordBase.h"

// Flexural reinforcement of a concrete beam at one station. 40 bytes.
struct kyBmReinf {
    double position = 0.0;     // "Distance (%L)"
    double topMoment = 0.0;    // "Top-Mu": the most negative major moment, 0 when none
    double bottomMoment = 0.0; // "Bot-Mu": the largest positive major moment, 0 when none
    double topAs = 0.0;        // "Top-As", -1 when the section is too small
    double bottomAs = 0.0;     // "Bot-As", -1 when the section is too small
};

struct kyBmRcResult {
    int number = -1;
    int status = 0;                // flexural flags of all stations OR-ed
    double supportFaceStart = 0.0; // half the support width at the first node, at most the member length
    double supportFaceEnd = 0.0;
    std::vector<kyBmReinf> stations;

    kyBmRcResult() = default;
    explicit kyBmRcResult(int n) : number(n) {}
    static const char* name() { return "kyBmRcResult"; }
};

// Design of one concrete column. 352 bytes (section as 128 UTF-16 units).
struct kyColRcResult {
    int number = -1;
    int status = 0;      // 0 the reported section passes every combination, 1 no generated section does
    int combination = 0; // index from 0 of the governing combination
    double position = 0.0;
    double P = 0.0; // compression positive
    double Mz = 0.0;
    double My = 0.0;
    double MzFactor = 1.0; // moment magnification
    double MyFactor = 1.0;
    double BetaD = 1.0; // sustained-load ratio of the slenderness check
    double Cmx = 1.0;
    double Cmy = 1.0;
    std::string section; // at most kLabelChars characters
    double unityCheck = 0.0;

    kyColRcResult() = default;
    explicit kyColRcResult(int n) : number(n) {}
    static const char* name() { return "kyColRcResult"; }
};

// Shear reinforcement of a concrete member at one station. 64 bytes.
struct kyShearReinf {
    double position = 0.0;
    double spacing = 0.0; // 0 no stirrup needed, -1 section too small
    double phiVc = 0.0;
    double shear = 0.0;       // the larger magnitude of the station's extreme major shears
    double axial = 0.0;       // 0 for beams
    double combination = 0.0; // index of the governing combination, -1 for none (kept as a double in the file)
    double reserved[2] = {};
};

struct kyRcShearResult {
    int number = -1;
    int status = 0; // shear flags of all stations OR-ed
    std::vector<kyShearReinf> stations;

    kyRcShearResult() = default;
    explicit kyRcShearResult(int n) : number(n) {}
    static const char* name() { return "kyRcShearResult"; }
};

// Reinforcement of one concrete shell at its five points (centre, then the four nodes), per unit width:
// Bot-Asx, Bot-Asy, Top-Asx, Top-Asy. 256 bytes.
struct kyPlateRcResult {
    int number = -1;
    int status[5][4] = {};
    double extraThickness = 0.0; // added to the thickness shown as "Design-H"
    double As[5][4] = {};

    kyPlateRcResult() = default;
    explicit kyPlateRcResult(int n) : number(n) {}
    static const char* name() { return "kyPlateRcResult"; }
};

// One load line of the steel beam-column calculators; they accept Cmx and Cmy from 0.2 to 1.0. 64 bytes.
struct kySteelLoad {
    int number = -1;
    double Pu = 0.0;
    double Mux = 0.0;
    double Muy = 0.0;
    double Cmx = 1.0;
    double Cmy = 1.0;
    double Vux = 0.0;
    double Vuy = 0.0;

    kySteelLoad() = default;
    explicit kySteelLoad(int n) : number(n) {}
    static const char* name() { return "kySteelLoad"; }
};

// Check of one candidate section for one member. The reserved fields hold their places in the file
// record. 488 bytes (section as 128 UTF-16 units).
struct kySteelSectionResult {
    int reserved0 = 0;
    std::string section; // at most kLabelChars characters
    int reserved1 = 0;
    int combination = 0;
    double position = 0.0;
    double Pu = 0.0; // compression positive
    double Mux = 0.0;
    double Muy = 0.0;
    double Vux = 0.0;
    double Vuy = 0.0;
    double totalDy = 0.0; // stored when the combination is checked for total-load deflection
    double liveDy = 0.0;  // stored when it is checked for live-load deflection
    double phiPn = 0.0;
    double phiMnx = 0.0;
    double phiMny = 0.0;
    double phiVnx = 0.0;
    double phiVny = 0.0;
    double totalDeflectionLimit = 0.0; // member length / total-load denominator
    double liveDeflectionLimit = 0.0;
    double Cmx = 1.0;
    double Cmy = 1.0;
    double Cb = 1.0;
    double criticalRatio = 0.0; // "Status" is "NG" above 1
    int reserved2 = 0;
    double reserved3[2] = {};
    double axialBendingRatio = 0.0;
    double shearXRatio = 0.0;
    double shearYRatio = 0.0;
    double totalDeflectionRatio = 0.0;
    double liveDeflectionRatio = 0.0;

    static const char* name() { return "kySteelSectionResult"; }
};

// Steel design of one member with the parameters it was checked with.
struct kySteelResult {
    int number = -1;
    double length = 0.0;
    int node1 = 0;
    int node2 = 0;
    double Fy = 0.0;
    bool directDesign = false; // false: Effective Length Method
    bool considerB1 = true;
    double Kx = 1.0;
    double Ky = 1.0;
    double Kz = 1.0;
    double Lux = 0.0; // unbraced lengths; the member length where the criteria give 0
    double Luy = 0.0;
    double Luz = 0.0;
    double connectorDistance = 0.0; // double angles
    double Lb = 0.0;                // lateral-torsional buckling
    double totalDeflectionDenominator = 0.0;
    double liveDeflectionDenominator = 0.0;
    std::vector<kySteelSectionResult> sections; // in the order they were checked

    kySteelResult() = default;
    explicit kySteelResult(int n) : number(n) {}
    static const char* name() { return "kySteelResult"; }
};
