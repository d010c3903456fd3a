// The cross-section a member solid is drawn with: one of the drawing library's section solids and its
// dimensions in model length units, in the order that solid takes them.
#pragma once

#include <array>

enum class kyMemberShape {
    None,
    Rect,        // width, depth
    WideF,       // flange width, depth
    Round,       // radius
    WideT,       // flange width, depth, flange face to centroid
    Channel,     // flange width, depth, back to centroid
    Angle,       // leg, depth, x, y
    DoubleAngle, // leg, depth, gap, y
};

struct kyMemberSolidShape {
    kyMemberShape shape = kyMemberShape::None;
    std::array<double, 4> dims{};
    // A tube or pipe: no end caps.
    bool hollow = false;
};
