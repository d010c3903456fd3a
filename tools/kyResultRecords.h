// Records of what the analysis computes: nodal and constraint results, member forces and diagrams,
// envelopes, shell and brick stresses, Wood-Armer moments, modes, and the element code's working records.
// Result vectors follow the model's node or element order, so they are sorted by number.
// Sizes in comments are those of the records in the result side files (natural alignment).
#pragma once

#include <cfloat>
#include <string>
#include <vector>

#include "tools/kyElementRecords.h"
#include "tools/kyPoint.h"
#include "tools/kyPropertyRecords.h"
#include "tools/kyRecordBase.h"

// Six components: X, Y, Z translations (forces), then rotations (moments) about X, Y, Z. 56 bytes.
struct kyResult6Val {
    int number = -1; // node; member or shell for the reactions of line and surface springs
    double values[6] = {};

    kyResult6Val() = default;
    explicit kyResult6Val(int n) : number(n) {}
    static const char* name() { return "kyResult6Val"; }
};

// Forces carried by one multi-DOF constraint. 40 bytes.
struct kyMultiDofConstraintForce {
    int number = -1;
    int dof1 = 0; // 0..5 = "X", "Y", "Z", "OX", "OY", "OZ"
    int dof2 = 0;
    int node1 = -1;
    int node2 = -1;
    double value1 = 0.0; // a moment when dof1 is 3..5
    double value2 = 0.0;

    kyMultiDofConstraintForce() = default;
    explicit kyMultiDofConstraintForce(int n) : number(n) {}
    static const char* name() { return "kyMultiDofConstraintForce"; }
};

// Member forces (local axes) and deflections at one position. 72 bytes.
struct kyVMD {
    double position = 0.0; // fraction of the member length
    double Fx = 0.0;       // axial
    double Fy = 0.0;       // major shear
    double Fz = 0.0;       // minor shear
    double Mx = 0.0;       // torsion
    double My = 0.0;       // minor moment
    double Mz = 0.0;       // major moment
    double Dy = 0.0;       // major deflection
    double Dz = 0.0;       // minor deflection

    // Stations are ordered by position; a NaN position orders nowhere.
    bool operator<(const kyVMD& o) const { return position < o.position; }
    bool operator==(const kyVMD& o) const { return position == o.position; }
};

// End forces of one member; only the six forces of each end are filled. 152 bytes.
struct kyBmEndVMD {
    int number = -1;
    kyVMD startForces;
    kyVMD endForces;

    kyBmEndVMD() = default;
    explicit kyBmEndVMD(int n) : number(n) {}
    static const char* name() { return "kyBmEndVMD"; }
};

// Envelope of a six-component nodal result over load combinations; starts empty so any value replaces it.
// 152 bytes.
struct kyEnvelopeValue6 {
    int number = -1;
    double max[6] = {-DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    double min[6] = {DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX};
    int maxComb[6] = {}; // index from 0 of the combination giving max[k]
    int minComb[6] = {};

    kyEnvelopeValue6() = default;
    explicit kyEnvelopeValue6(int n) : number(n) {}
};

// Envelope of the six member forces (Fx, Fy, Fz, Mx, My, Mz) at one position: the true extremes. 152 bytes.
struct kyEnvelopeVMD {
    double position = 0.0;
    double max[6] = {-DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    double min[6] = {DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX};
    int maxComb[6] = {};
    int minComb[6] = {};
};

// The same layout starting at zero: max is the largest positive value (0 when none), min the most
// negative (0 when none), which is what the concrete design wants. 152 bytes.
struct kyMaxVMD {
    double position = 0.0;
    double max[6] = {};
    double min[6] = {};
    int maxComb[6] = {};
    int minComb[6] = {};
};

// Diagrams of one member, stations at increasing positions.
struct kyBmVMD {
    int number = -1;
    std::vector<kyVMD> stations;

    kyBmVMD() = default;
    explicit kyBmVMD(int n) : number(n) {}
    static const char* name() { return "kyBmVMD"; }
};

struct kyEnvelopeBmVMD {
    int number = -1;
    std::vector<kyEnvelopeVMD> stations;

    kyEnvelopeBmVMD() = default;
    explicit kyEnvelopeBmVMD(int n) : number(n) {}
    static const char* name() { return "kyEnvelopeBmVMD"; }
};

struct kyMaxBmVMD {
    int number = -1;
    std::vector<kyMaxVMD> stations;

    kyMaxBmVMD() = default;
    explicit kyMaxBmVMD(int n) : number(n) {}
    static const char* name() { return "kyMaxBmVMD"; }
};

// Results of one four-node shell at five points: the centre, then the nodes in element order.
// 968 bytes (the number, padding, 120 doubles).
struct kyShellStress {
    int number = -1;
    double membrane[5][3] = {};      // Fxx, Fyy, Fxy per unit width
    double plate[5][5] = {};         // Mxx, Myy, Mxy, Vxx, Vyy per unit width
    double stress[2][5][6] = {};     // top (0) and bottom (1) surface, six components each
    double membraneNodal[4][2] = {}; // in-plane nodal forces Fx, Fy (element axes)
    double plateNodal[4][3] = {};    // out-of-plane nodal forces Fz, Mx, My

    kyShellStress() = default;
    explicit kyShellStress(int n) : number(n) {}
    static const char* name() { return "kyShellStress"; }

    // Surface stresses from the forces and moments for the shell thickness t; transverse shears are averages.
    void GetStresses(double t);
};

// Stresses Sx, Sy, Sz, Sxy, Syz, Sxz of one brick at nine points: the centre, then the eight nodes. 440 bytes.
struct kyBrickStress {
    int number = -1;
    double stress[9][6] = {};

    kyBrickStress() = default;
    explicit kyBrickStress(int n) : number(n) {}
    static const char* name() { return "kyBrickStress"; }
};

// Governing Wood-Armer design moments of one shell per point: Bot-Mux, Bot-Muy (largest positive, else 0),
// Top-Mux, Top-Muy (most negative, else 0), with the combination index of each. 248 bytes.
struct kyWoodArmerMoment {
    int number = -1;
    double moment[5][4] = {};
    int comb[5][4] = {};

    kyWoodArmerMoment() = default;
    explicit kyWoodArmerMoment(int n) : number(n) {}
    static const char* name() { return "kyWoodArmerMoment"; }
};

// One mode of the frequency analysis.
struct kyEigenResult {
    double eigenvalue = 0.0;   // omega squared, (rad/sec)^2
    double errorMeasure = 0.0; // "Error Measure"
    std::vector<kyResult6Val> shape;
};

// One mode of the response spectrum analysis; the arrays are per direction SX, SY, SZ.
struct kyResponseSpectrumResult {
    double eigenvalue = 0.0;
    double participation[3] = {};
    std::vector<kyResult6Val> modalDisplacements[3];
    std::vector<kyResult6Val> inertialForces[3];
};

// Nodes that move together in the degrees of freedom marked '1' in dofs (X, Y, Z, OX, OY, OZ).
struct kyMasterSlave {
    std::string dofs; // at most kFlagChars characters
    std::vector<int> nodes;
};

// A member with everything the element code needs.
struct kyBmEx {
    int number = 0;
    kyNd nodes[2] = {kyNd(-1), kyNd(-1)};
    double length = 0.0;
    double crackingFactor = 0.0;
    double axialForce = 0.0; // from the previous nonlinear iteration
    kyMat material = kyMat(-1);
    kySect section = kySect(-1);
    kyRels releases = kyRels(-1);
    kyPoint localAxes[3];
};

// Fixed-end forces of one member under one combination's member loads: six at each end, member local axes.
// 104 bytes.
struct kyFEM {
    int number = -1;
    double fixedEndForces[2][6] = {};

    kyFEM() = default;
    explicit kyFEM(int n) : number(n) {}

    bool operator==(const kyFEM& o) const { return number == o.number; }
    bool operator<(const kyFEM& o) const { return number < o.number; }
};
