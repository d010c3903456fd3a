#include "tools/kyResultRecords.h"

#include <cmath>

void kyShellStress::GetStresses(double t)
{
    // A shell without thickness has no meaningful stress; zeros keep infinities and NaNs out of the
    // envelopes, the modal combination and the report.
    if (!(t > 0.0) || !std::isfinite(t)) {
        for (auto& surface : stress)
            for (auto& point : surface)
                for (double& s : point)
                    s = 0.0;
        return;
    }
    const double t3 = std::pow(t, 3.0);
    for (int p = 0; p < 5; ++p) {
        const double Fxx = membrane[p][0], Fyy = membrane[p][1], Fxy = membrane[p][2];
        const double Mxx = plate[p][0], Myy = plate[p][1], Mxy = plate[p][2];
        const double Vxx = plate[p][3], Vyy = plate[p][4];

        double* top = stress[0][p];
        top[0] = Fxx / t - (Mxx * 6.0 * t) / t3;
        top[1] = Fyy / t - (Myy * 6.0 * t) / t3;
        top[2] = 0.0;
        top[3] = Fxy / t - (Mxy * 6.0 * t) / t3;
        top[4] = Vyy / t;
        top[5] = Vxx / t;

        double* bottom = stress[1][p];
        bottom[0] = (Mxx * 6.0 * t) / t3 + Fxx / t;
        bottom[1] = (Myy * 6.0 * t) / t3 + Fyy / t;
        bottom[2] = 0.0;
        bottom[3] = (Mxy * 6.0 * t) / t3 + Fxy / t;
        bottom[4] = Vyy / t;
        bottom[5] = Vxx / t;
    }
}
