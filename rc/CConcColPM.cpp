// Interaction surfaces by strain compatibility: a rectangular stress block of 0.85 f'c over beta1 c, bars
// elastic-perfectly plastic, the concrete strain ecu at the extreme compression fibre.
#include <algorithm>
#include <cmath>

#include "rc/CConcCol.h"
#include "rc/RcGeometry.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

// With the sine and cosine of minus the angle this undoes the turn and gives the point's y on the
// section's own axes. Moments from every curve can then be compared and interpolated on the same
// Mx and My.
double turned_y_arm(double x, double y, double sinNeg, double cosNeg)
{
    return x * sinNeg + y * cosNeg;
}

double turned_x_arm(double x, double y, double sinNeg, double cosNeg)
{
    return x * cosNeg - y * sinNeg;
}

} // namespace

// Reads the stored Ag and As, so both must belong to the current section before this is called.
// With the exclude flag set, the concrete displaced by the bars is not counted twice.
double CConcCol::GetP0() const
{
    const double concrete = m_nExclude ? m_dAg - m_dAs : m_dAg;
    return 0.85 * m_dFc * concrete + m_dFy * m_dAs;
}

double CConcCol::GetPhiCompression() const
{
    // 318-99 goes with its own, larger load factors; spirals stay at 0.70 from 318-02 until 318-11.
    if (m_nCode == kAci318_99)
        return m_nConfinement ? 0.70 : 0.75;
    if (m_nCode == kAci318_02 || m_nCode == kAci318_05 || m_nCode == kAci318_08)
        return m_nConfinement ? 0.65 : 0.70;
    // Every edition not named above lands here, 318-14 among them.
    return m_nConfinement ? 0.65 : 0.75;
}

// Ag has to be stored before this call, and As is summed first because GetP0 needs both. Neither
// end point depends on the neutral-axis angle, so one pair serves all curves.
void CConcCol::EndPoints(P_M& tension, P_M& compression, double xc, double yc)
{
    m_dAs = 0.0;
    for (const kySingleBar& b : m_Bars)
        m_dAs += BarArea(b);
    tension = P_M();
    tension.et = m_dRuptureStrain;
    tension.P = -m_dFy * m_dAs;
    compression = P_M();
    compression.P = GetP0();
    // Uniform stress on the whole concrete section has no moment about its centroid, so only the
    // bars contribute. Each one counts with its stress above the concrete it displaces, or with
    // full fy when displacement is ignored.
    const double f = m_nExclude ? m_dFy - 0.85 * m_dFc : m_dFy;
    for (const kySingleBar& b : m_Bars) {
        const double a = BarArea(b);
        tension.Mx -= m_dFy * a * (b.y - yc) / 12;
        // Dividing by 12 turns inch moments into foot moments, as CalcPM does for the points
        // between the ends.
        tension.My -= m_dFy * a * (b.x - xc) / 12;
        compression.Mx += f * a * (b.y - yc) / 12;
        compression.My += f * a * (b.x - xc) / 12;
    }
}

// The steel sums are reset here, but the concrete sums are only adjusted, so the caller must fill
// them first. et returns the largest tensile strain, or 0 when no bar is in tension. c must not be
// 0, as the strain divides by it.
void CConcCol::CalcSteelCapacity(double& steelP, double& steelMx, double& steelMy, double& concreteP,
                                 double& concreteMx, double& concreteMy, double& et, double c, double a,
                                 const std::vector<kySingleBar>& bars, double topY, double sinNeg, double cosNeg) const
{
    steelP = steelMx = steelMy = 0.0;
    et = 0.0;
    const double ecu = m_dMaxStrain;
    for (const kySingleBar& b : bars) {
        const double area = BarArea(b);
        const double dy = topY - b.y;
        // Strain is linear from ecu at the top to 0 at depth c, positive in compression. With ecu
        // 0.003, c 10 and a bar 17.5 deep it is -0.00225; for Es 29000 that would be 65 ksi, so a
        // bar with fy 60 is held at 60 in tension.
        const double es = ecu * (c - dy) / c;
        const double stress = std::min(m_dFy, std::fabs(es * m_dEs));
        double fs = 0.0, displaced = 0.0;
        if (es > 0.0) {
            fs = stress;
            // A bar between a and c is in compression but lies below the stress block, so it
            // displaces no stressed concrete.
            if (dy < a)
                displaced = 0.85 * m_dFc * area;
        } else {
            fs = -stress;
            et = std::max(et, std::fabs(es));
        }
        const double yArm = turned_y_arm(b.x, b.y, sinNeg, cosNeg);
        const double xArm = turned_x_arm(b.x, b.y, sinNeg, cosNeg);
        steelP += fs * area;
        steelMx += fs * area * yArm;
        steelMy += fs * area * xArm;
        if (m_nExclude) {
            concreteP -= displaced;
            concreteMx -= displaced * yArm;
            concreteMy -= displaced * xArm;
        }
    }
}

// Moments are taken about the section's centroid, because the outline, openings and bars were
// shifted to it before being turned.
void CConcCol::CalcPM(P_M& point, double c, double beta1, const kyTurnedSection& s) const
{
    // The stress block cannot be deeper than the section, so for large c the concrete force stays
    // constant and only the bar stresses still change.
    const double a = std::min(beta1 * c, s.h);
    const double level = s.maxY - a;
    double cc = 0.0, mcx = 0.0, mcy = 0.0;
    auto add_zone = [&](const std::vector<kyRcPoint>& poly, double sign) {
        const std::vector<kyRcPoint> zone = rc_clip_above(poly, level);
        // Fewer than three points enclose no area, as when the polygon lies wholly below the
        // block.
        if (zone.size() < 3)
            return;
        kyRcPoint centroid;
        // The absolute value makes the force independent of the winding of the points; the sign
        // argument alone decides between adding and taking off.
        const double force = 0.85 * m_dFc * std::fabs(rc_polygon_area(zone, centroid));
        cc += sign * force;
        mcx += sign * force * turned_y_arm(centroid.x, centroid.y, s.sinNeg, s.cosNeg);
        mcy += sign * force * turned_x_arm(centroid.x, centroid.y, s.sinNeg, s.cosNeg);
    };
    add_zone(s.outline, 1.0);
    for (const auto& opening : s.openings)
        add_zone(opening, -1.0);
    double ps, msx, msy, et;
    // Runs after the concrete sums are complete, since it takes the displaced concrete off cc, mcx
    // and mcy.
    CalcSteelCapacity(ps, msx, msy, cc, mcx, mcy, et, c, a, s.bars, s.maxY, s.sinNeg, s.cosNeg);
    point.c = c;
    point.et = et;
    point.P = cc + ps;
    point.Mx = (mcx + msx) / 12;
    point.My = (mcy + msy) / 12;
}

// Finds the depth whose axial force is the target, relying on P growing with c. The relative step
// is halved only when the direction reverses: from 10 with step 0.5 a move down gives 5, and a
// move back up then gives 5 * 1.25 = 6.25. After 100 trials the last depth tried is returned
// without any signal, so callers get a value even when the tolerance was not met.
double CConcCol::CalcC_FromP(const kyPointAt& at, double target, double tolerance, double start, double step) const
{
    double c = start, s = step;
    int previous = 0; // +1 after a move up, -1 after a move down
    double last = c;
    for (int i = 0; i < 100; ++i) {
        P_M p;
        at(p, c);
        last = c;
        if (std::fabs(p.P - target) < tolerance)
            break;
        if (p.P > target) {
            if (previous > 0)
                s /= 2;
            c *= 1 - s;
            previous = -1;
        } else {
            if (previous < 0)
                s /= 2;
            c *= 1 + s;
            previous = 1;
        }
    }
    return last;
}

void CConcCol::Get_c(std::vector<double>& depths, const std::array<double, kPM_KeyCount>& keys, double h) const
{
    // The key depths are copied in unchanged, because BuildCurve finds them again by exact
    // comparison.
    depths.assign(keys.begin(), keys.end());
    const int n = m_nCSteps;
    for (int j = 1; j <= n; ++j)
        depths.push_back(h / n * j);
    // Depths beyond the section up to the one where every bar yields in compression, where P stops growing.
    const double k4 = keys[kPM_CompressionYield];
    // With 40 steps m is 8, so h 20 and a yield depth of 30 add 21.25, 22.5 and so on up to 30.
    const int m = n / 5;
    if (h < k4 && m > 0)
        for (int j = 1; j <= m; ++j)
            depths.push_back(h + (k4 - h) / m * j);
    std::sort(depths.begin(), depths.end());
}

void CConcCol::BuildCurve(P_M_Int& curve, const kyPointAt& at, double h, double d, double k6Start, double k7Start,
                          const P_M& tension, const P_M& compression) const
{
    const double ecu = m_dMaxStrain, ey = m_dFy / m_dEs;
    const double p0 = GetP0(), tolerance = p0 * 1e-5;
    std::array<double, kPM_KeyCount> keys{};
    // Each strain-based depth follows from similar triangles, c / d = ecu / (ecu + bar strain).
    // With ecu 0.003 and ey 0.00207 the balanced depth is 0.592 d, and a strain of 0.005 gives
    // 0.375 d.
    keys[kPM_Balanced] = d * ecu / (ey + ecu);
    keys[kPM_HalfYield] = d * ecu / (0.5 * ey + ecu);
    keys[kPM_QuarterYield] = d * ecu / (0.25 * ey + ecu);
    keys[kPM_EffectiveDepth] = d;
    // Here the lowest bar yields in compression, so the strain changes sign; ey must be below ecu
    // or the depth is infinite or negative. With the same strains it is about 3.2 d.
    keys[kPM_CompressionYield] = d * ecu / (ecu - ey);
    keys[kPM_TensionControl] = d * ecu / (ecu + 0.005);
    keys[kPM_PureBending] = CalcC_FromP(at, 0.0, tolerance, k6Start, 0.5);
    keys[kPM_MaxAxial] = CalcC_FromP(at, GetMaxAxialFactor() * p0, tolerance, k7Start, 0.5);

    // Tension first, then ascending depths, then compression keeps P rising along the curve, which
    // ProcessPM needs for its forward scan.
    curve.points.push_back(tension);
    std::vector<double> depths;
    Get_c(depths, keys, h);
    for (double c : depths) {
        P_M p;
        at(p, c);
        curve.points.push_back(p);
        // Exact equality is meant: the key values passed through Get_c without arithmetic.
        for (int k = 0; k < kPM_KeyCount; ++k)
            if (c == keys[k]) {
                curve.keyPoints[k] = p;
                break;
            }
    }
    P_M top = compression;
    // Pure compression has its neutral axis at infinity; a large finite depth keeps the
    // interpolation of c in ProcessPM usable.
    top.c = 10000 * h;
    curve.points.push_back(top);
}

void CConcCol::GetGenericPM(std::vector<P_M_Int>& surface)
{
    // This return comes before the surface is cleared, so the caller's old curves remain.
    if (m_Pts.size() < 3) {
        GetHost().MessageBox("pts not set.", "", kyMB_OK, kyMB_ICONERROR, kyIDOK);
        return;
    }
    // Past this strength the bars never yield in compression and the depth list has no end.
    if (!(m_dFy < m_dEs * m_dMaxStrain))
        throw kyException(kyFormat("fy must be less than %.2f (ksi) or equivalent", m_dEs * m_dMaxStrain));
    kyRcPoint centroid;
    m_dAg = rc_section_area(m_Pts, m_Openings, centroid);
    P_M tension, compression;
    EndPoints(tension, compression, centroid.x, centroid.y);
    const double beta1 = GetBeta();

    surface.clear();
    const int n = m_nAngleCount;
    for (int i = 0; i < n; ++i) {
        // An abort throws from here and leaves the curves built so far in the surface.
        peek_msg();
        surface.emplace_back();
        P_M_Int& curve = surface.back();
        // With four angles the turns are 0, 90, 180 and 270 degrees; at 90 the face on the +x side
        // has come to the top and is the compressed one.
        const double t = 2 * kRcPi * i / n;
        curve.angle = t;

        kyTurnedSection s;
        s.outline = m_Pts;
        // Outline, openings and bars must all be shifted by the same centroid and turned by the
        // same angle, or their arms would not match.
        for (kyRcPoint& p : s.outline)
            p = kyRcPoint(p.x - centroid.x, p.y - centroid.y);
        rc_rotate_points(s.outline, t);
        for (const auto& opening : m_Openings) {
            if (opening.size() < 3)
                continue;
            std::vector<kyRcPoint> turned = opening;
            for (kyRcPoint& p : turned)
                p = kyRcPoint(p.x - centroid.x, p.y - centroid.y);
            rc_rotate_points(turned, t);
            s.openings.push_back(std::move(turned));
        }
        s.bars = m_Bars;
        RotateBars(s.bars, centroid, t);
        s.cosNeg = std::cos(-t);
        s.sinNeg = std::sin(-t);
        double minY;
        rc_polygon_bounds(s.outline.data(), static_cast<int>(s.outline.size()), s.minX, minY, s.maxX, s.maxY);
        s.h = s.maxY - minY;
        const double d = Calc_d(s.outline.data(), static_cast<int>(s.outline.size()), s.bars);

        // The lambda holds references to this iteration's section, so it must not outlive the loop
        // body.
        const kyPointAt at = [&](P_M& p, double c) { CalcPM(p, c, beta1, s); };
        BuildCurve(curve, at, s.h, d, s.h / 2, s.h, tension, compression);
    }
}

void CConcRoundCol::CalcPM(P_M& point, double c, double beta1, const std::vector<kySingleBar>& bars, double cosNeg,
                           double sinNeg) const
{
    const double R = m_dR;
    const double a = std::min(beta1 * c, 2 * R);
    double area = 0.0, ys = 0.0;
    // Area and centroid distance of a circular segment with half angle q. At q = pi / 2 it is the
    // half circle: area pi R² / 2, centroid 4R / (3 pi) from the centre.
    auto segment = [R](double q, double& segArea) {
        const double w = 2 * q - std::sin(2 * q);
        segArea = R * R / 2 * w;
        return 4 * R * std::pow(std::sin(q), 3) / (3 * w);
    };
    if (a <= R) {
        const double q = std::acos((R - a) / R);
        // A zero depth would give w = 0 and a division by zero, so the segment is skipped.
        ys = a > 0.0 ? segment(q, area) : 0.0;
    } else if (a < 2 * R) {
        double lower = 0.0;
        const double yLower = segment(std::acos((a - R) / R), lower);
        area = kRcPi * R * R - lower;
        // The whole circle balances about its centre, so the block's centroid lies above it by the
        // lower segment's moment over the block's area.
        ys = yLower * lower / area;
    } else {
        area = kRcPi * R * R;
    }
    double cc = 0.85 * m_dFc * area;
    // The resultant lies on the turned vertical axis, so these are the turned arms of the point
    // (0, ys).
    double mcx = cc * ys * cosNeg, mcy = -cc * ys * sinNeg;
    double ps, msx, msy, et;
    CalcSteelCapacity(ps, msx, msy, cc, mcx, mcy, et, c, a, bars, R, sinNeg, cosNeg);
    point.c = c;
    point.et = et;
    point.P = cc + ps;
    point.Mx = (mcx + msx) / 12;
    point.My = (mcy + msy) / 12;
}

void CConcRoundCol::GetRoundPM(std::vector<P_M_Int>& surface)
{
    if (!(m_dFy < m_dEs * m_dMaxStrain))
        throw kyException(kyFormat("fy must be less than %.2f (ksi) or equivalent", m_dEs * m_dMaxStrain));
    m_dAg = kRcPi * m_dR * m_dR;
    P_M tension, compression;
    EndPoints(tension, compression, 0.0, 0.0);
    const double beta1 = GetBeta();
    const double h = 2 * m_dR;

    surface.clear();
    const int n = m_nAngleCount;
    for (int i = 0; i < n; ++i) {
        peek_msg();
        surface.emplace_back();
        P_M_Int& curve = surface.back();
        const double t = 2 * kRcPi * i / n;
        curve.angle = t;
        std::vector<kySingleBar> bars = m_Bars;
        // A circle looks the same at every angle, so only the bars are turned.
        RotateBars(bars, kyRcPoint(), t);
        const double cosNeg = std::cos(-t), sinNeg = std::sin(-t);
        const kyPointAt at = [&](P_M& p, double c) { CalcPM(p, c, beta1, bars, cosNeg, sinNeg); };
        BuildCurve(curve, at, h, Calc_d(bars), m_dR, h, tension, compression);
    }
}

void CConcCol::ProcessPM(std::vector<P_M_Int>& surface, int steps, bool withKeyLevels) const
{
    if (surface.empty() || surface[0].points.empty() || steps <= 0)
        return;
    const std::size_t n = surface.size();
    // With four curves these are 0, 1, 2 and 3. Fewer than four curves repeat some indices, and
    // the equal levels are merged below.
    const std::size_t quarters[4] = {0, n / 4, n / 2, 3 * n / 4};
    std::vector<double> levels{0.0};
    auto key = [&](std::size_t curve, int k) { return surface[curve].keyPoints[k].P; };
    for (int k : {int(kPM_Balanced), int(kPM_MaxAxial)})
        for (std::size_t q = 0; q < 2; ++q)
            levels.push_back(key(quarters[q], k));
    if (m_nCode >= kAci318_02 && m_nCode <= kAci318_14)
        for (std::size_t q = 0; q < 2; ++q)
            levels.push_back(key(quarters[q], kPM_TensionControl));
    if (withKeyLevels)
        for (int k = 0; k < kPM_KeyCount; ++k)
            if (k != kPM_PureBending)
                for (std::size_t q : quarters)
                    levels.push_back(key(q, k));

    const double pt = surface[0].points.front().P, pc = surface[0].points.back().P;
    // Tension levels at about the spacing of the compression ones.
    const int k = static_cast<int>(std::fabs(pt) / (pc / steps) + 1);
    for (int i = 0; i < k; ++i)
        levels.push_back(pt + std::fabs(pt) * i / k);
    for (int i = 0; i <= steps; ++i)
        levels.push_back(pc * i / steps);
    std::stable_sort(levels.begin(), levels.end());
    std::vector<double> kept;
    // Levels closer than a ten-thousandth of the compression capacity are merged, so key levels
    // falling next to regular ones add no near-duplicate points.
    for (double level : levels)
        if (kept.empty() || std::fabs(level - kept.back()) > pc * 1e-4)
            kept.push_back(level);

    for (P_M_Int& curve : surface) {
        const std::vector<P_M>& pts = curve.points;
        std::vector<P_M> out{pts.front()};
        std::size_t seg = 1;
        // Level 0 of the list is pure tension, already copied as the first point. Each curve ends
        // up with kept.size() + 1 points, so equal indices mean equal axial force across curves.
        for (std::size_t l = 1; l < kept.size(); ++l) {
            const double level = kept[l];
            std::size_t i = seg;
            // Accepts the first point above the level or within a millionth of it. The scan
            // resumes at the last segment because the levels ascend too.
            while (i < pts.size() && !(level < pts[i].P || std::fabs(level) * 1e-6 > std::fabs(pts[i].P - level)))
                ++i;
            if (i >= pts.size()) {
                // A level the curve never reaches still gets a point, to keep the indices aligned.
                P_M none;
                none.P = level;
                out.push_back(none);
                continue;
            }
            seg = i;
            const P_M& lo = pts[i - 1];
            const P_M& hi = pts[i];
            const double span = hi.P - lo.P;
            // For P 100 and 140 a level of 110 gives f 0.25. Two equal forces would divide by
            // zero, so the upper point is taken.
            const double f = span != 0.0 ? (level - lo.P) / span : 1.0;
            P_M p;
            p.c = lo.c + (hi.c - lo.c) * f;
            p.et = lo.et + (hi.et - lo.et) * f;
            p.phi = lo.phi + (hi.phi - lo.phi) * f;
            p.P = level;
            p.Mx = lo.Mx + (hi.Mx - lo.Mx) * f;
            p.My = lo.My + (hi.My - lo.My) * f;
            out.push_back(p);
        }
        out.push_back(pts.back());
        std::stable_sort(out.begin(), out.end());
        curve.points = std::move(out);
    }
}

void CConcCol::ApplyPhi_ACI_1999(P_M& p, double limit) const
{
    const double phic = GetPhiCompression();
    if (p.P > 0.0) {
        double phi = phic;
        if (p.P < limit)
            phi = phic + (0.9 - phic) * (limit - p.P) / limit;
        p.Mx *= phi;
        p.My *= phi;
        // Only the axial force is capped; the moments keep their reduced values, so the capped
        // part of the curve is flat.
        p.P = std::min(phic * GetMaxAxialFactor() * GetP0(), phi * p.P);
        p.phi = phi;
    } else {
        p.Mx *= 0.9;
        p.My *= 0.9;
        p.P *= 0.9;
        p.phi = 0.9;
    }
}

void CConcCol::ApplyPhi_ACI_2002_2005_2008_2011(P_M& p, const P_M& balanced) const
{
    const double phic = GetPhiCompression();
    const double ety = balanced.et;
    double phi = phic;
    if (p.et >= 0.005)
        phi = 0.9;
    else if (p.et >= ety)
        phi = phic + (0.9 - phic) * (p.et - ety) / (0.005 - ety);
    p.Mx *= phi;
    p.My *= phi;
    p.P = std::min(phic * GetMaxAxialFactor() * GetP0(), phi * p.P);
    p.phi = phi;
}

// Scales the points in place, so a second call would reduce them twice. The cap uses Ag and As
// from the same object, which must still be those of this surface.
void CConcCol::ApplyPhi(std::vector<P_M_Int>& surface) const
{
    for (P_M_Int& curve : surface) {
        // A copy, because the loops below change the key points themselves, this one included.
        const P_M balanced = curve.keyPoints[kPM_Balanced];
        if (m_nCode == kAci318_99) {
            // The limit is compared with nominal forces, so 0.1 f'c Ag, which applies to the
            // reduced force, is divided by phi.
            const double limit = std::min(0.1 * m_dFc * m_dAg / GetPhiCompression(), balanced.P);
            for (P_M& p : curve.keyPoints)
                ApplyPhi_ACI_1999(p, limit);
            for (P_M& p : curve.points)
                ApplyPhi_ACI_1999(p, limit);
        } else if (m_nCode >= kAci318_02 && m_nCode <= kAci318_14) {
            for (P_M& p : curve.keyPoints)
                ApplyPhi_ACI_2002_2005_2008_2011(p, balanced);
            for (P_M& p : curve.points)
                ApplyPhi_ACI_2002_2005_2008_2011(p, balanced);
        }
    }
}
