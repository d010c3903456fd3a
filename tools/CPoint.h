// The integer point of screen and window coordinates.
#pragma once

struct CPoint {
    int x = 0;
    int y = 0;

    CPoint() = default;
    CPoint(int x_, int y_) : x(x_), y(y_) {}
};
