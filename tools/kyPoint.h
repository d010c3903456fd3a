// The 3-D point and vector of the whole system.
#pragma once

struct kyPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    kyPoint() = default;
    kyPoint(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
};
