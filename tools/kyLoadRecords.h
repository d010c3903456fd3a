// Records of loading: load cases and combinations, the loads on nodes, members and shells, the loads
// of one case together, and the named selections and views of the user interface.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kvsText.h"
#include "tools/kyElementRecords.h"
#include "tools/kyRecordBase.h"

class kyFieldReader;

// status, where present: bit 0 selected (also the removal mark of the model tools), bit 1 frozen;
// it is never part of a record line.

struct kyLoadCase {
    int number;
    std::string label = "Default";
    std::string type = "DEAD"; // free text; GetLoadCaseTypeIndex gives its kind
    int inReport = 0;

    kyLoadCase() : kyLoadCase(-1) {}
    explicit kyLoadCase(int n) : number(n) {}
    static const char* name() { return "loadcase"; }
};

// 0 Dead, 1 Live, 2 RoofLive, 3 Snow, 4 Wind, 5 Earthquake, 6 Rain: the first kind whose name ("Dead"),
// code ("D") or grid text ("Dead-D") equals the text ignoring case; 7 for any other text.
int GetLoadCaseTypeIndex(std::string_view type);

struct kyLoadCombItem {
    std::string caseLabel = "Default";
    double factor = 1.0;

    kyLoadCombItem() = default;
    kyLoadCombItem(std::string_view label, double f) : caseLabel(cut_text(label, kLabelChars)), factor(f) {}
};

// Known by its label, not by a number. The model file reader and writer handle its lines themselves.
struct kyLoadComb {
    std::string label;
    int pDelta = 0;
    int steelDesign = 0;
    int checkTotalLoadDeflection = 0;
    int checkLiveLoadDeflection = 0;
    int concreteDesign = 0;
    double sustainedLoadFactor = 0.0;
    double responseSpectrumFactor = 0.0; // nonzero: the combination needs the spectrum analysis
    int inReport = 0;
    std::vector<kyLoadCombItem> items;

    kyLoadComb() : label("Default") {}
    explicit kyLoadComb(std::string_view text) : label(cut_text(text, kLabelChars)) {}
    static const char* name() { return "load combination item"; }

    // Case matters. std::string compares its bytes as unsigned char, so "Comb_10" < "Comb_2".
    bool operator==(const kyLoadComb& other) const { return label == other.label; }
    bool operator<(const kyLoadComb& other) const { return label < other.label; }
};

// Also the record of nodal masses, whose value is then a mass or a mass moment of inertia.
struct kyNdLoad {
    int number; // node
    int status = 0;
    int direction = 0; // 0 X, 1 Y, 2 Z, 3 OX, 4 OY, 5 OZ
    double value = 0.0;

    kyNdLoad() : kyNdLoad(-1) {}
    explicit kyNdLoad(int n) : number(n) {}
    static const char* name() { return "nodal load"; }
};

struct kyPtLoad {
    int number; // member
    int status = 0;
    int coordinate_type = 0; // 0 local, 1 global, 2 projected
    int distance_type = 0;   // 0: distance is a fraction of the length; otherwise a length from the start
    int direction = 0;       // 0 X, 1 Y, 2 Z, 3 OX, 4 OY, 5 OZ
    double value = 0.0;
    double distance = 0.0;

    kyPtLoad() : kyPtLoad(-1) {}
    explicit kyPtLoad(int n) : number(n) {}
    static const char* name() { return "point load"; }
};

// Varies linearly from value1 at distance1 to value2 at distance2.
struct kyLnLoad {
    int number; // member
    int status = 0;
    int coordinate_type = 0; // 0 local, 1 global, 2 projected
    int distance_type = 0;   // as for kyPtLoad, for both positions
    int direction = 0;       // 0 X, 1 Y, 2 Z
    double distance1 = 0.0;
    double distance2 = 0.0;
    double value1 = 0.0;
    double value2 = 0.0;

    kyLnLoad() : kyLnLoad(-1) {}
    explicit kyLnLoad(int n) : number(n) {}
    static const char* name() { return "line load"; }
};

// Temperature increase of one member, four-node shell or brick.
struct kyThermalLoad {
    int number; // element
    int status = 0;
    double temperature = 0.0;

    kyThermalLoad() : kyThermalLoad(-1) {}
    explicit kyThermalLoad(int n) : number(n) {}
    static const char* name() { return "thermal load"; }
};

struct kyShellLoad {
    int number; // three- or four-node shell
    int status = 0;
    int coordinate_type = 0; // 0 local, 1 global
    int direction = 0;       // 0 X, 1 Y, 2 Z
    double value = 0.0;      // per area

    kyShellLoad() : kyShellLoad(-1) {}
    explicit kyShellLoad(int n) : number(n) {}
    static const char* name() { return "surface load"; }
};

// All loads of one load case; the model keeps one per load case, in case order.
struct kyCaseLoad {
    std::vector<kyNdLoad> ndLoads;
    std::vector<kyPtLoad> ptLoads;
    std::vector<kyLnLoad> lnLoads;
    std::vector<kyThermalLoad> memberThermalLoads;
    std::vector<kyThermalLoad> shell4ThermalLoads;
    std::vector<kyThermalLoad> brickThermalLoads;
    std::vector<kyShellLoad> shell3Loads;
    std::vector<kyShellLoad> shell4Loads;
    std::vector<kyAreaload> areaLoads;
};

// Numbers of nodes and elements; merging redirects them to the records it keeps.
struct kyNamedSelection {
    std::string label;
    std::vector<int> nodes;
    std::vector<int> members;
    std::vector<int> shell3s;
    std::vector<int> shell4s;
    std::vector<int> bricks;

    kyNamedSelection() : label("Default") {}
    explicit kyNamedSelection(std::string_view text) : label(cut_text(text, kLabelChars)) {}
};

// A stored camera. It has no number.
struct kyNamedView {
    std::string label = "Default";
    double Tx = 0.0; // pan
    double Ty = 0.0;
    double Rx = 0.0; // rotations
    double Ry = 0.0;
    double Rz = 0.0;
    double Zoom = 1.0;
    double extent = 0.0; // model extent of the view; kept in memory only

    static const char* name() { return "named view"; }
};

std::ostream& operator<<(std::ostream& os, const kyLoadCase& r);
std::istream& operator>>(std::istream& is, kyLoadCase& r);
kyFieldReader& operator>>(kyFieldReader& in, kyLoadCase& r);
std::ostream& operator<<(std::ostream& os, const kyNdLoad& r);
std::istream& operator>>(std::istream& is, kyNdLoad& r);
kyFieldReader& operator>>(kyFieldReader& in, kyNdLoad& r);
std::ostream& operator<<(std::ostream& os, const kyPtLoad& r);
std::istream& operator>>(std::istream& is, kyPtLoad& r);
kyFieldReader& operator>>(kyFieldReader& in, kyPtLoad& r);
std::ostream& operator<<(std::ostream& os, const kyLnLoad& r);
std::istream& operator>>(std::istream& is, kyLnLoad& r);
kyFieldReader& operator>>(kyFieldReader& in, kyLnLoad& r);
std::ostream& operator<<(std::ostream& os, const kyThermalLoad& r);
std::istream& operator>>(std::istream& is, kyThermalLoad& r);
kyFieldReader& operator>>(kyFieldReader& in, kyThermalLoad& r);
std::ostream& operator<<(std::ostream& os, const kyShellLoad& r);
std::istream& operator>>(std::istream& is, kyShellLoad& r);
kyFieldReader& operator>>(kyFieldReader& in, kyShellLoad& r);
std::ostream& operator<<(std::ostream& os, const kyNamedView& r);
std::istream& operator>>(std::istream& is, kyNamedView& r);
kyFieldReader& operator>>(kyFieldReader& in, kyNamedView& r);
