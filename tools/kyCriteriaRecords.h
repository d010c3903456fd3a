// Design criteria that members and shells refer to by number: concrete beam, column and plate criteria
// and steel member criteria. Covers and other lengths are in the dimension unit, unbraced lengths in
// the length unit; bar sizes are indexes into the current rebar database.
#pragma once

#include <iosfwd>
#include <string>

#include "tools/kyRecordBase.h"

struct kyBmRcCrit {
    int number;
    std::string label = "Default";
    double topCover = 2.5;
    double bottomCover = 2.5;
    int stirrupLegs = 2;
    int stirrupBarIndex = 0;
    double beamValues[4] = {}; // stored and copied, not interpreted here

    kyBmRcCrit() : kyBmRcCrit(-1) {}
    explicit kyBmRcCrit(int n) : number(n) {}
    static const char* name() { return "beamRcCrit"; }
};

struct kyColRcCrit {
    int number;
    std::string label = "Default";
    int sway[2] = {1, 1}; // 1: sway column about x, about y
    double Lu[2] = {0.0, 0.0};
    double K[2] = {1.0, 1.0};
    double Cm[2] = {1.0, 1.0};
    double cover = 2.5; // to the tie
    int stirruplegs = 2;
    int stirrupBarIndex = 0;
    int colBarStartIndex = 5; // design tries the bar sizes from start to end
    int colBarEndIndex = 5;
    int barLayout = 1;   // 0 all sides, 1 major sides, 2 minor sides, 3 equal sides
    int confinement = 0; // 0 tied, 1 spiral

    kyColRcCrit() : kyColRcCrit(-1) {}
    explicit kyColRcCrit(int n) : number(n) {}
    static const char* name() { return "colRcCrit"; }
};

struct kyPlateRcCrit {
    int number;
    std::string label = "Default";
    double cover_x_bottom = 2.5;
    double cover_y_bottom = 2.5;
    double cover_x_top = 2.5;
    double cover_y_top = 2.5;

    kyPlateRcCrit() : kyPlateRcCrit(-1) {}
    explicit kyPlateRcCrit(int n) : number(n) {}
    static const char* name() { return "plateRcCrit"; }
};

struct kySteelCrit {
    int number;
    std::string label = "Default";
    std::string sectionPrefix = "Default"; // limits the candidate shapes; may list prefixes separated by commas
    int sway[2] = {1, 1};
    double Lb = 0.0;                // 0: the member length, or nothing when continuously braced
    double Cb = 1.0;                // 0: computed; otherwise in [1, 3]
    double Lu[3] = {0.0, 0.0, 0.0}; // 0: the member length
    double K[3] = {1.0, 1.0, 1.0};
    double Cm[2] = {1.0, 1.0};
    double maxRatio = 1.0; // largest unity check accepted, in (0, 1]
    int continuouslyBraced = 0;

    kySteelCrit() : kySteelCrit(-1) {}
    explicit kySteelCrit(int n) : number(n) {}
    static const char* name() { return "steelCrit"; }
};

// Whether a criteria record of an appended model that shares an existing label has the same properties.
// Doubles compare by the relative is_equal; labels are never compared.
bool is_equal(const kyBmRcCrit& a, const kyBmRcCrit& b, double tol);
bool is_equal(const kyColRcCrit& a, const kyColRcCrit& b, double tol);
bool is_equal(const kyPlateRcCrit& a, const kyPlateRcCrit& b, double tol);
bool is_equal(const kySteelCrit& a, const kySteelCrit& b, double tol);

std::ostream& operator<<(std::ostream& os, const kyBmRcCrit& r);
std::istream& operator>>(std::istream& is, kyBmRcCrit& r);
std::ostream& operator<<(std::ostream& os, const kyColRcCrit& r);
std::istream& operator>>(std::istream& is, kyColRcCrit& r);
std::ostream& operator<<(std::ostream& os, const kyPlateRcCrit& r);
std::istream& operator>>(std::istream& is, kyPlateRcCrit& r);
std::ostream& operator<<(std::ostream& os, const kySteelCrit& r);
// A maxRatio not above 0 (a line of the older form has a reserved zero there) becomes 1.
std::istream& operator>>(std::istream& is, kySteelCrit& r);
