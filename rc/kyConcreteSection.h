// A concrete column section: its definition (shape, dimensions, material, bars) and the results of
// its design. Lengths in inches, areas in square inches, stresses in ksi.
#pragma once

#include <array>
#include <string>
#include <vector>

// A point of a section outline or opening.
struct kyRcPoint {
    double x = 0.0;
    double y = 0.0;

    kyRcPoint() = default;
    kyRcPoint(double x_, double y_) : x(x_), y(y_) {}
};

// One bar placed in a section.
struct kySingleBar {
    double x = 0.0;
    double y = 0.0;
    int barSize = 0; // index into the current kyBarDatabase
};

// A straight row of equally spaced bars, both ends included: a count of 1 puts one bar at the midpoint,
// 0 places none.
struct kyLineBar {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    int barSize = 0;
    int count = 0;
};

// Shape codes; 5 and 6 are not used.
enum kyRcShape {
    kRcRectangle = 0,         // B x H, bars from barSize and the four barCounts (top, bottom, left, right)
    kRcCircle = 1,            // diameter `width`, barCount[0] bars on a circle
    kRcTee = 2,               // flange on top; rows near the top face and the bottom of the web
    kRcL = 3,                 // vertical leg on the left, horizontal leg on top
    kRcI = 4,                 // rows near the top and bottom faces
    kRcRectangleLineBars = 7, // B x H with lineBars
    kRcGeneric = 8            // polygon outline with openings and lineBars
};

inline constexpr int kRcOpeningCount = 3;

struct kyConcreteSection {
    int id = -1;
    std::string name = "Default"; // at most kLabelChars code points
    int shape = kRcRectangle;
    int spiral = 0;            // circular sections: 1 spirally reinforced, else tied
    double width = 0.0;        // B along x; the diameter of a circular section
    double height = 0.0;       // H along y
    double webWidth = 0.0;     // web (tee), vertical leg (L), web thickness (I)
    double flangeHeight = 0.0; // flange (tee, I), horizontal leg (L)
    std::array<double, 4> reserved{};
    double cover = 0.0;    // face to the centres of the bars next to it
    double barAngle = 0.0; // degrees: polar angle of the first bar of a circular section
    double fc = 0.0;
    double fy = 0.0;
    int barSize = -1;               // bar size index of the standard layouts (shapes 0 to 4)
    std::array<int, 4> barCount{};  // bar counts of the standard layouts
    std::vector<kyRcPoint> outline; // shape 8, counter-clockwise
    std::array<std::vector<kyRcPoint>, kRcOpeningCount> openings; // same orientation as the outline
    std::vector<kyLineBar> lineBars;                              // shapes 7 and 8
    int reservedInt = 0;

    // Results of the design.
    double steelArea = 0.0;               // As
    double grossArea = 0.0;               // Ag: outline less openings
    std::array<double, 2> centroid{};     // of the gross section
    std::array<double, 3> inertia{};      // Ix, Iy, Ixy of the gross section about its centroid
    double clearSpacing = 0.0;            // smallest clear distance between two bars
    double ratio = 99.9;                  // unity ratio of the governing load
    int governingLoad = 0;                // index in the manager's load list
    std::array<double, 2> steelInertia{}; // Isx = sum A (y - yc)^2, Isy = sum A (x - xc)^2

    kyConcreteSection() = default;
    explicit kyConcreteSection(int id_) : id(id_) {}
    // The record noun of messages; `name` is taken by the section's label.
    static const char* recordName() { return "concrete section"; }

    bool operator==(const kyConcreteSection& other) const { return id == other.id; }
    bool operator<(const kyConcreteSection& other) const { return id < other.id; }
};
