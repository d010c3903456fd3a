#include "rc/PlateDesignMoments.h"

#include <algorithm>
#include <cmath>

// The divisions are safe: a design moment turns negative only when the moment it divides by exceeds |Mxy|.
void CalcPlateBotMu1(double& mx, double& my, double Mx, double My, double Mxy)
{
    const double t = std::fabs(Mxy);
    mx = Mx + t;
    my = My + t;
    if (mx < 0.0) {
        mx = 0.0;
        my = my < 0.0 ? 0.0 : My + std::fabs(Mxy * Mxy / Mx);
    } else if (my < 0.0) {
        my = 0.0;
        mx = Mx + std::fabs(Mxy * Mxy / My);
    }
    mx = std::max(mx, 0.0);
    my = std::max(my, 0.0);
}

void CalcPlateTopMu1(double& mx, double& my, double Mx, double My, double Mxy)
{
    const double t = std::fabs(Mxy);
    mx = Mx - t;
    my = My - t;
    if (mx > 0.0) {
        mx = 0.0;
        my = my > 0.0 ? 0.0 : My - std::fabs(Mxy * Mxy / Mx);
    } else if (my > 0.0) {
        my = 0.0;
        mx = Mx - std::fabs(Mxy * Mxy / My);
    }
    mx = std::min(mx, 0.0);
    my = std::min(my, 0.0);
}
