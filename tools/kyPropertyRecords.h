// Records of element properties and boundary conditions: materials, sections, thicknesses, levels,
// supports, springs, coupled springs and member end releases, with their one-line text form.
// Values are in the model's units; the defaults are those of pounds and inches.
#pragma once

#include <iosfwd>
#include <string>

#include "tools/kyRecordBase.h"

class kyFieldReader;

struct kyMat {
    int number;
    std::string label = "Default";
    double E = 2.9e7;
    double Poisson = 0.3;
    double Density = 0.283; // weight density
    double Alpha = 6.5e-6;
    double fc = 3000.0;
    double fy = 60000.0;
    double fys = 60000.0;

    kyMat() : kyMat(-1) {}
    explicit kyMat(int n) : number(n) {}
    static const char* name() { return "material"; }
};

struct kySect {
    int number;
    std::string label = "Default";
    double A = 1.0;
    double Ay = 1.0;
    double Az = 1.0;
    double Iz = 1.0;
    double Iy = 1.0;
    double J = 1.0;
    double Cw = 0.0;
    double b = 0.0;
    double d = 0.0;
    double tf = 0.0;
    double tw = 0.0;

    kySect() : kySect(-1) {}
    explicit kySect(int n) : number(n) {}
    static const char* name() { return "section"; }
};

struct kyThick {
    int number;
    std::string label = "Default";
    double fThick = 1.0;

    kyThick() : kyThick(-1) {}
    explicit kyThick(int n) : number(n) {}
    static const char* name() { return "thickness"; }
};

struct kyLevel {
    int number;
    std::string label = "Default";
    double fElevation = 0.0;

    kyLevel() : kyLevel(-1) {}
    explicit kyLevel(int n) : number(n) {}
    static const char* name() { return "level"; }
};

// The number is the supported node's; flags X Y Z OX OY OZ, '1' supported, '0' free.
struct kySupt {
    int number;
    int status = 0;
    std::string dofFlags = "111111";
    double displacement[6] = {}; // imposed settlements

    kySupt() : kySupt(-1) {}
    explicit kySupt(int n) : number(n) {}
    static const char* name() { return "support"; }
};

// Nodal, line (per length, number = member) or surface (per area, number = shell) spring.
// Flags per dof: '0' linear, '1' compression only, '2' tension only.
struct kySpring {
    int number;
    int status = 0;
    std::string dofFlags = "000000";
    double K[6] = {};
    unsigned char dofState[6] = {}; // 1: component dropped by the nonlinear iteration; not on the file line

    kySpring() : kySpring(-1) {}
    explicit kySpring(int n) : number(n) {}
    static const char* name() { return "spring"; }
};

// A full symmetric 6x6 stiffness at one node: K holds the upper triangle row by row (X Y Z OX OY OZ).
struct kyCoupledSpring {
    int number;
    int newNumber;
    int status = 0;
    std::string dofFlags = "000000";
    double K[21] = {};
    unsigned char dofState[6] = {};

    kyCoupledSpring() : kyCoupledSpring(-1) {}
    explicit kyCoupledSpring(int n) : number(n), newNumber(n) {}
    static const char* name() { return "kyCoupledSpring"; }
};

// The number is the member's; flags per local dof x y z ox oy oz, '1' released, '0' held.
struct kyRels {
    int number;
    int status = 0;
    std::string end1_Flag = "000000";
    std::string end2_Flag = "000000";
    double end1_coef[6] = {}; // kept in memory only
    double end2_coef[6] = {};

    kyRels() : kyRels(-1) {}
    explicit kyRels(int n) : number(n) {}
    static const char* name() { return "release"; }
};

// Whether two records with the same label carry different properties (callers pass 5e-7).
// Materials: Density, E, Poisson. Sections: A, Ay, Az, Iz, Iy, J. Thicknesses: fThick.
bool is_equal(const kyMat& a, const kyMat& b, double tol);
bool is_equal(const kySect& a, const kySect& b, double tol);
bool is_equal(const kyThick& a, const kyThick& b, double tol);

std::ostream& operator<<(std::ostream& os, const kyMat& r);
std::istream& operator>>(std::istream& is, kyMat& r);
std::ostream& operator<<(std::ostream& os, const kySect& r);
std::istream& operator>>(std::istream& is, kySect& r);
std::ostream& operator<<(std::ostream& os, const kyThick& r);
std::istream& operator>>(std::istream& is, kyThick& r);
std::ostream& operator<<(std::ostream& os, const kyLevel& r);
std::istream& operator>>(std::istream& is, kyLevel& r);
std::ostream& operator<<(std::ostream& os, const kySupt& r);
std::istream& operator>>(std::istream& is, kySupt& r);
kyFieldReader& operator>>(kyFieldReader& in, kySupt& r);
std::ostream& operator<<(std::ostream& os, const kySpring& r);
std::istream& operator>>(std::istream& is, kySpring& r);
kyFieldReader& operator>>(kyFieldReader& in, kySpring& r);
std::ostream& operator<<(std::ostream& os, const kyCoupledSpring& r);
std::istream& operator>>(std::istream& is, kyCoupledSpring& r);
kyFieldReader& operator>>(kyFieldReader& in, kyCoupledSpring& r);
std::ostream& operator<<(std::ostream& os, const kyRels& r);
std::istream& operator>>(std::istream& is, kyRels& r);
kyFieldReader& operator>>(kyFieldReader& in, kyRels& r);
