// Records of the geometry: nodes, members, links, shells, bricks, area loads, rigid diaphragms and
// multi-DOF constraints, with the one-line text form of those the model file stores.
#pragma once

#include <iosfwd>
#include <string>

#include "tools/kyPoint.h"
#include "tools/kyRecordBase.h"

class kyFieldReader;

// status, where present: bit 0 selected (also the removal mark of the model tools), bit 1 frozen.
// newNumber, where present: the number renumbering gives the record before it is copied into number.

struct kyNd {
    int number;
    int newNumber;
    int status = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    int nodeTag = 0; // carried for its users; nothing here interprets it

    kyNd() : kyNd(-1) {}
    explicit kyNd(int n) : number(n), newNumber(n) {}
    static const char* name() { return "node"; }
};

struct kyBm {
    int number;
    int newNumber;
    int status = 0;
    int node1 = -1;
    int node2 = -1;
    int mat = 1;
    int sect = 1;
    double angle = 0.0;      // radians
    double axialForce = 0.0; // from the last nonlinear iteration; not on the file line
    double cracking = 1.0;
    int rcCriteria = 1;
    std::string rcClass = "C"; // "C" column, "B" beam
    int rcExcluded = 0;
    int nonlinear = 0;  // 0 linear, 1 tension only, 2 compression only
    int memberFlag = 0; // switched off by the nonlinear iteration; not on the file line
    int steelCriteria = 1;
    int steelExcluded = 0;
    int inactive = 0;
    int selfWeightExcluded = 0;

    kyBm() : kyBm(-1) {}
    explicit kyBm(int n) : number(n), newNumber(n) {}
    static const char* name() { return "member"; }
};

// Made by the rigid diaphragm tools between pairs of diaphragm nodes; never stored in the model file.
struct kyLink {
    int number;
    int newNumber;
    int status = 0;
    int node1 = -1;
    int node2 = -1;
    int property1 = 1;
    int property2 = 1;
    kyPoint linkPoint; // unit normal of the diaphragm plane

    kyLink() : kyLink(-1) {}
    explicit kyLink(int n) : number(n), newNumber(n) {}
    static const char* name() { return "link"; }
};

struct kyShell3 {
    int number;
    int newNumber;
    int status = 0;
    int mat = 1;
    int node1 = -1;
    int node2 = -1;
    int node3 = -1;
    int thickness = 1;
    double angle = 0.0;

    kyShell3() : kyShell3(-1) {}
    explicit kyShell3(int n) : number(n), newNumber(n) {}
    static const char* name() { return "shell3"; }
};

struct kyShell4 {
    int number;
    int newNumber;
    int status = 0;
    int mat = 1;
    int node1 = -1;
    int node2 = -1;
    int node3 = -1;
    int node4 = -1;
    int thickness = 1;
    double angle = 0.0; // radians
    double cracking = 1.0;
    int rcCriteria = 1;
    int rcExcluded = 0;
    int inactive = 0;
    int selfWeightExcluded = 0;

    kyShell4() : kyShell4(-1) {}
    explicit kyShell4(int n) : number(n), newNumber(n) {}
    static const char* name() { return "shell4"; }
};

struct kyBrick {
    int number;
    int newNumber;
    int status = 0;
    int mat = 1;
    int node1 = -1;
    int node2 = -1;
    int node3 = -1;
    int node4 = -1;
    int node5 = -1;
    int node6 = -1;
    int node7 = -1;
    int node8 = -1;
    int inactive = 0;
    int selfWeightExcluded = 0;

    kyBrick() : kyBrick(-1) {}
    explicit kyBrick(int n) : number(n), newNumber(n) {}
    static const char* name() { return "brick"; }
};

struct kyAreaload {
    int number;
    int status = 0;
    int node1 = -1;
    int node2 = -1;
    int node3 = -1;
    int node4 = -1;
    int coordinate_type = 0; // 0 local, 1 global
    int direction = 1;       // 0 X, 1 Y, 2 Z
    int distribution = 0;
    double value = 0.0; // load per area

    kyAreaload() : kyAreaload(-1) {}
    explicit kyAreaload(int n) : number(n) {}
    static const char* name() { return "area load"; }
};

struct kyDiaphragm {
    int number;
    int type = 0; // plane of the diaphragm; last on the file line
    int status = 0;
    int node1 = -1;
    int node2 = -1;
    int node3 = -1;
    int node4 = -1;

    kyDiaphragm() : kyDiaphragm(-1) {}
    explicit kyDiaphragm(int n) : number(n) {}
    static const char* name() { return "diaphragm"; }
};

// factor1 * u(node1, dof1) tied to factor2 * u(node2, dof2); dof 0 X, 1 Y, 2 Z, 3 OX, 4 OY, 5 OZ.
struct kyMultiDofConstraint {
    int number;
    int newNumber;
    int status = 0;
    int node1 = -1;
    int node2 = -1;
    int dof1 = 0;
    int dof2 = 0;
    double factor1 = 1.0;
    double factor2 = 1.0;

    kyMultiDofConstraint() : kyMultiDofConstraint(-1) {}
    explicit kyMultiDofConstraint(int n) : number(n), newNumber(n) {}
    static const char* name() { return "multi_dof_constraint"; }
};

// A number with six values; a plain carrier with no ordering of its own.
struct kyNBm {
    int number = 0;
    double values[6] = {};
};

std::ostream& operator<<(std::ostream& os, const kyNd& r);
std::istream& operator>>(std::istream& is, kyNd& r);
kyFieldReader& operator>>(kyFieldReader& in, kyNd& r);
std::ostream& operator<<(std::ostream& os, const kyBm& r);
std::istream& operator>>(std::istream& is, kyBm& r);
kyFieldReader& operator>>(kyFieldReader& in, kyBm& r);
std::ostream& operator<<(std::ostream& os, const kyShell3& r);
std::istream& operator>>(std::istream& is, kyShell3& r);
kyFieldReader& operator>>(kyFieldReader& in, kyShell3& r);
std::ostream& operator<<(std::ostream& os, const kyShell4& r);
std::istream& operator>>(std::istream& is, kyShell4& r);
kyFieldReader& operator>>(kyFieldReader& in, kyShell4& r);
std::ostream& operator<<(std::ostream& os, const kyBrick& r);
std::istream& operator>>(std::istream& is, kyBrick& r);
kyFieldReader& operator>>(kyFieldReader& in, kyBrick& r);
std::ostream& operator<<(std::ostream& os, const kyAreaload& r);
std::istream& operator>>(std::istream& is, kyAreaload& r);
kyFieldReader& operator>>(kyFieldReader& in, kyAreaload& r);
std::ostream& operator<<(std::ostream& os, const kyDiaphragm& r);
std::istream& operator>>(std::istream& is, kyDiaphragm& r);
kyFieldReader& operator>>(kyFieldReader& in, kyDiaphragm& r);
std::ostream& operator<<(std::ostream& os, const kyMultiDofConstraint& r);
std::istream& operator>>(std::istream& is, kyMultiDofConstraint& r);
kyFieldReader& operator>>(kyFieldReader& in, kyMultiDofConstraint& r);
