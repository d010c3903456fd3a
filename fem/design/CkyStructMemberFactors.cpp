// Factors the steel and the concrete column runs share: the equivalent uniform moment factor, whether a
// member carries transverse load in a combination, and the moment-gradient factor of its unbraced segment.
#include <algorithm>
#include <cmath>
#include <vector>

#include "fem/elements/CkyBmGroup.h"
#include "fem/elements/kyFrameTransformation.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsText.h"

// Takes the two end moments with their signs. For 50 and 100 r is 0.5, giving 0.6 + 0.2 = 0.8; for
// -50 and 100 the sign of r's term flips and the result is 0.4.
double CkyStruct::CalcCm(double Ma, double Mb, int transverse)
{
    // One nonzero moment is enough to make large positive, so this return for two zero moments
    // also keeps the division below from being 0/0.
    if ((Ma == 0.0 && Mb == 0.0) || transverse != 0)
        return 1.0;
    const double small = std::min(std::fabs(Ma), std::fabs(Mb));
    const double large = std::max(std::fabs(Ma), std::fabs(Mb));
    const double r = small / large;
    // A diagram that keeps its sign bends the member in single curvature.
    const double cm = (small == 0.0 || Ma * Mb > 0.0) ? 0.6 + 0.4 * r : 0.6 - 0.4 * r;
    // The floor governs reverse curvature with r above 0.5: -80 and 100 give 0.6 - 0.32 = 0.28,
    // returned as 0.4.
    return std::max(cm, 0.4);
}

// Sets out[0] for load along local axis 1 and out[1] for local axis 2. An unknown combination
// leaves both at 0, so the caller's CalcCm then works from the end moments alone.
void CkyStruct::CheckTransverseLoad(int out[2], const kyBm& member, int comb) const
{
    out[0] = out[1] = 0;
    if (comb < 0 || comb >= static_cast<int>(m_LoadCombs.size()))
        return;
    std::vector<kyPtLoad> points;
    std::vector<kyLnLoad> lines;
    for (const kyLoadCombItem& item : m_LoadCombs[static_cast<std::size_t>(comb)].items) {
        const int c = FindCaseIndex(m_LoadCases, item.caseLabel);
        if (c < 0 || c >= static_cast<int>(m_CaseLoads.size()))
            continue;
        const kyCaseLoad& loads = m_CaseLoads[static_cast<std::size_t>(c)];
        for (kyPtLoad p : loads.ptLoads)
            if (p.number == member.number) {
                // p is the loop's own copy, so factoring it leaves the stored case load unchanged
                // for the next combination.
                p.value *= item.factor;
                points.push_back(p);
            }
        for (kyLnLoad l : loads.lnLoads)
            if (l.number == member.number) {
                l.value1 *= item.factor;
                l.value2 *= item.factor;
                lines.push_back(l);
            }
        // Self weight is built here as a line load along the gravity axis, scaled by both the
        // model's factor and the combination's.
        if (c == m_nSelfWeightCase && m_dSelfWeightFactor != 0.0 && member.selfWeightExcluded == 0) {
            kyMat mat;
            kySect sect;
            GetRecordById(mat, m_Materials, member.mat);
            GetRecordById(sect, m_Sections, member.sect);
            kyLnLoad w(member.number);
            w.coordinate_type = 1;
            w.distance_type = 0;
            w.direction = std::clamp(m_nGravityAxis, 0, 2);
            w.distance1 = 0.0;
            w.distance2 = 1.0;
            w.value1 = w.value2 =
                EqualNoCase(sect.label, "RIGID_LINK") ? 0.0 : sect.A * mat.Density * m_dSelfWeightFactor * item.factor;
            lines.push_back(w);
        }
    }
    if (points.empty() && lines.empty())
        return;
    kyBmEx ex;
    // The final 1 requests the local axes; the rotation on the next lines is made from them.
    CkyBmGroup::GetBeamEx(ex, member, *this, 1);
    double T[6][6];
    kyFrameTransformation(ex.localAxes).Rotation6(T);
    // Directions can be compared with 1 and 2 only after this step, because a load given in global
    // axes may act across or along the member depending on how it is turned.
    LocalizeLoads(points, lines, T);
    for (const kyPtLoad& p : points) {
        out[0] |= p.direction == 1 ? 1 : 0;
        out[1] |= p.direction == 2 ? 1 : 0;
    }
    for (const kyLnLoad& l : lines) {
        out[0] |= l.direction == 1 ? 1 : 0;
        out[1] |= l.direction == 2 ? 1 : 0;
    }
}

// Brace points lie at multiples of Lb from the start, and the last segment takes what is left.
// With L = 20 and Lb = 8 the ends are 0, 8, 16 and 20, so x = 10 is rated on 8 to 16. An x exactly
// on a brace point takes the earlier segment.
double CkyStruct::CalcCb(const kyBmVMD& diagram, double L, double Lb, double x) const
{
    std::vector<double> ends{0.0};
    for (int i = 1; i < 1000 && i * Lb < L; ++i)
        ends.push_back(i * Lb);
    ends.push_back(L);
    for (std::size_t i = 0; i + 1 < ends.size(); ++i)
        if (ends[i] <= x && x <= ends[i + 1])
            return CalcSegmentCb(diagram, L, ends[i], ends[i + 1]);
    return 1.0;
}

double CkyStruct::CalcSegmentCb(const kyBmVMD& diagram, double L, double xa, double xb) const
{
    // A segment of no length (a continuously braced member) has no gradient to rate.
    if (!(xb > xa) || !(L > 0.0) || diagram.stations.empty())
        return 1.0;
    // Stations are placed by fraction of the member length, so the segment ends are converted
    // before any lookup.
    const double a = xa / L;
    const double b = xb / L;
    const auto Mz_at = [&](double t) { return GetVMD_At(diagram.stations, t).Mz; };
    double Mmax = std::max(std::fabs(Mz_at(a)), std::fabs(Mz_at(b)));
    for (const kyVMD& s : diagram.stations) {
        // Stopping here relies on the stations being in ascending position.
        if (s.position > b)
            break;
        if (s.position >= a)
            Mmax = std::max(Mmax, std::fabs(s.Mz));
    }
    const double MA = std::fabs(Mz_at(a + 0.25 * (b - a)));
    const double MB = std::fabs(Mz_at(a + 0.5 * (b - a)));
    const double MC = std::fabs(Mz_at(a + 0.75 * (b - a)));
    // MA, MB and MC are the quarter-point moments. A moment rising linearly from 0 to 100 gives
    // 250 + 75 + 200 + 225 = 750, and Cb = 1250 / 750 = 1.67; a uniform moment gives exactly 1.
    const double denominator = 2.5 * Mmax + 3.0 * MA + 4.0 * MB + 3.0 * MC;
    if (!(denominator > 0.0))
        return 1.0;
    return std::clamp(12.5 * Mmax / denominator, 1.0, 3.0);
}
