// Member diagrams read between their stations, for result recovery, the envelopes and the modal combination.
#include <algorithm>

#include "fem/model/CkyStruct.h"
#include "tools/kyException.h"

namespace {

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

// Stations must be sorted by ascending position, since the binary search relies on it. The negated
// comparison also refuses a NaN distance.
kyVMD CkyStruct::GetVMD_At(const std::vector<kyVMD>& diagram, double x) const
{
    // A position outside the stations would extrapolate (or read before the first one): refuse it.
    if (diagram.empty() || !(x >= diagram.front().position) || x > diagram.back().position)
        throw kyException("Invalid distance in GetVMD_At()");
    const auto it =
        std::lower_bound(diagram.begin(), diagram.end(), x, [](const kyVMD& v, double p) { return v.position < p; });
    // An exact hit returns the station untouched. It also covers x at the first station, so below
    // this point a predecessor exists and a.position < x < b.position keeps the divisor above
    // zero.
    if (it->position == x)
        return *it;
    const kyVMD& a = *(it - 1);
    const kyVMD& b = *it;
    // With stations at 2 and 6, x = 3 gives t = 0.25, so Fx of 10 and 30 reads 15.
    const double t = (x - a.position) / (b.position - a.position);
    kyVMD r;
    r.position = x;
    r.Fx = lerp(a.Fx, b.Fx, t);
    r.Fy = lerp(a.Fy, b.Fy, t);
    r.Fz = lerp(a.Fz, b.Fz, t);
    r.Mx = lerp(a.Mx, b.Mx, t);
    r.My = lerp(a.My, b.My, t);
    r.Mz = lerp(a.Mz, b.Mz, t);
    r.Dy = lerp(a.Dy, b.Dy, t);
    r.Dz = lerp(a.Dz, b.Dz, t);
    return r;
}

// Interpolates the max and min curves separately. The combination indices in the returned station
// keep their initial values unless x is the last station, which is copied whole.
kyMaxVMD CkyStruct::GetMaxVMD_At(const std::vector<kyMaxVMD>& diagram, double x) const
{
    if (diagram.empty() || !(x >= diagram.front().position) || x > diagram.back().position)
        throw kyException("Invalid distance in GetMaxVMD_At()");
    // Also answers a diagram of one station, which has no segment for the loop.
    if (x == diagram.back().position)
        return diagram.back();
    for (size_t i = 0; i + 1 < diagram.size(); ++i) {
        const kyMaxVMD& a = diagram[i];
        const kyMaxVMD& b = diagram[i + 1];
        if (x <= b.position) {
            const double t = (x - a.position) / (b.position - a.position);
            kyMaxVMD r;
            r.position = x;
            for (int k = 0; k < 6; ++k) {
                r.max[k] = lerp(a.max[k], b.max[k], t);
                r.min[k] = lerp(a.min[k], b.min[k], t);
            }
            return r;
        }
    }
    return kyMaxVMD{};
}
