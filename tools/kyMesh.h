// The auto-mesh definition handed to the surface mesher: named points and curves, numbered regions
// with their holes, trees and internal points, and the rules that hand out free names and numbers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/kyRecordBase.h"

// A corner point of curves, named "P%d".
struct kyMeshPoint {
    std::string label; // at most kLabelChars code points
    int number = -1;
    int reserved = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    kyMeshPoint() = default;
    explicit kyMeshPoint(int n) : number(n) {}
    static const char* name() { return "kyMeshPoint"; }
};

// A point inside a region that the mesh must contain, named "PINT%d"; held in its region's list.
struct kyMeshInternalPoint {
    std::string label;
    int number = -1;
    int reserved = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    int region = -1;
    double step = 0.0;   // mesh step wanted at the point
    double radius = 0.0; // reach of that step around the point

    kyMeshInternalPoint() = default;
    explicit kyMeshInternalPoint(int n) : number(n) {}
    static const char* name() { return "kyMeshInternalPoint"; }
};

// A curve through two (line, "QL%d") or three (arc, "C%d") points, named "Q%d", "QL%d" or "C%d".
struct kyMeshCurve {
    std::string label;
    int number = -1;
    int reserved = 0;
    std::vector<int> points; // point numbers in order
    double step = 0.0;       // mesh step along the curve
    int type = 0;            // 1 straight line, 2 arc through three points

    kyMeshCurve() = default;
    explicit kyMeshCurve(int n) : number(n) {}
    static const char* name() { return "kyMeshCurve"; }
};

// A closed loop of curves cut out of a region.
struct kyMeshHole {
    std::string label;
    int number = -1;
    std::vector<std::string> curves; // curve names in order
    int reserved = 0;

    kyMeshHole() = default;
    explicit kyMeshHole(int n) : number(n) {}
    static const char* name() { return "kyMeshHole"; }
};

// A chain of curves inside a region; laid out as a hole.
struct kyMeshTree {
    std::string label;
    int number = -1;
    std::vector<std::string> curves;
    int reserved = 0;

    kyMeshTree() = default;
    explicit kyMeshTree(int n) : number(n) {}
    static const char* name() { return "kyMeshTree"; }
};

struct kyMeshRegion {
    std::string label;
    int number = -1;
    double ref = 0.0;                // REF value; the dialogs accept 0 to 0.35
    bool inactive = false;           // left out of meshing
    std::vector<std::string> curves; // boundary curve names in order
    std::map<int, kyMeshHole> holes;
    std::map<int, kyMeshTree> trees;
    std::vector<kyMeshInternalPoint> internalPoints;

    kyMeshRegion() = default;
    explicit kyMeshRegion(int n) : number(n) {}
    static const char* name() { return "kyMeshRegion"; }

    // Lowest number from 1 to 9999 that no hole (tree) of the region has; -1 when all are taken.
    int getNextHoleId() const;
    int getNextTreeId() const;
};

struct kyMesh {
    std::string label;
    int number = -1;
    // Point and curve names are exact-case keys: "p3" and "P3" are different points.
    std::map<std::string, kyMeshPoint> points;
    std::map<std::string, kyMeshCurve> curves;
    std::map<int, kyMeshRegion> regions;

    kyMesh() = default;
    explicit kyMesh(int n) : number(n) {}
    static const char* name() { return "kyMesh"; }

    // Each returns `start` when it is free and within its bound, else the lowest free number, else -1.
    // A start below 1 is never returned: -1 means "none free" and "P0" is not a point name of the mesher.
    int getNextPointId(int start) const;         // "P%d"; start up to 13000, search 1 to 12999
    int getNextInternalPointId(int start) const; // "PINT%d" in any region; start up to 9999, search 1 to 9998
    int getNextCurveId(int start) const;         // "Q%d", "QL%d" and "C%d" all free; start up to 5000, search 1 to 4999
    // Lowest number from 1 to 9999 that no region has; -1 when all are taken.
    int getNextRegionId() const;

    // Number of the first region, in number order, whose label matches without regard to case; -1 when none.
    int findRegionId(const std::string& regionName) const;
    // Whether an internal point of any region has this label, without regard to case.
    bool isExistingInternalPoint(const std::string& pointName) const;
};
