/*
 * Holds a concrete column section as outline points, openings and placed bars, and works out its
 * geometry and second moments of area. The shape classes turn a few dimensions into corner points
 * and straight bar rows, which go back to the caller and are not stored in the section. The
 * outline, openings and bars therefore have to be set separately, while the shapes' concrete
 * formulas need only the dimensions from SetDim. Bar areas come from a rebar database by index,
 * and a failed lookup throws.
 */
#include "rc/CConcCol.h"

#include <algorithm>
#include <cmath>

#include "rc/RcGeometry.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

// angleCount is the number of curves in the full turn. cSteps is the number of equal neutral-axis
// depths over the section height, and cSteps / 5 more follow beyond it, so a value below 5 adds
// none there.
void CConcCol::SetSteps(int angleCount, int cSteps, int thirdCount)
{
    m_nAngleCount = angleCount;
    m_nCSteps = cSteps;
    m_nThirdCount = thirdCount;
}

void CConcCol::SetPts(const kyRcPoint* pts, int n)
{
    // A negative n counts as 0 and leaves the outline empty instead of forming a reversed range.
    m_Pts.assign(pts, pts + std::max(n, 0));
}

void CConcCol::SetOpenings(const std::array<std::vector<kyRcPoint>, kRcOpeningCount>* openings)
{
    // A null pointer keeps the openings already set; empty vectors are what removes them.
    if (openings)
        m_Openings = *openings;
}

// The bars stay relative to the centre and are not shifted back. A bar at (3, 0) with centre (1,
// 0) and a quarter turn ends at (0, 2).
void CConcCol::RotateBars(std::vector<kySingleBar>& bars, kyRcPoint centre, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    for (kySingleBar& b : bars) {
        // Both offsets are taken before either coordinate is overwritten, since each new one needs
        // both.
        const double x = b.x - centre.x, y = b.y - centre.y;
        b.x = x * c - y * s;
        b.y = y * c + x * s;
    }
}

// The first element seeds each extreme, because a seed of 0 would win when all values lie on one
// side of the origin. With no bars the depth is measured to y = 0.
double CConcCol::Calc_d(const kyRcPoint* pts, int n, const std::vector<kySingleBar>& bars)
{
    double top = 0.0, lowest = 0.0;
    for (int i = 0; i < n; ++i)
        top = i == 0 ? pts[i].y : std::max(top, pts[i].y);
    for (std::size_t i = 0; i < bars.size(); ++i)
        lowest = i == 0 ? bars[i].y : std::min(lowest, bars[i].y);
    return top - lowest;
}

// The surface builders call this once per neutral-axis angle, so an abort takes effect between
// curves. Any answer but Yes lets the run go on.
void CConcCol::peek_msg()
{
    kyHost& host = GetHost();
    if (!host.PollEscape())
        return;
    if (host.MessageBox("Do you want to abort the RC solution?", "", kyMB_YESNO, kyMB_ICONQUESTION, kyIDNO) == kyIDYES)
        throw kyException("RC solution aborted");
}

std::array<double, 3> CConcCol::CalcProperties() const
{
    return rc_grid_inertia(m_Pts, m_Openings);
}

// Bars count as points: area times squared distance from the concrete centroid, without their own
// inertia.
std::array<double, 2> CConcCol::CalcPropertiesIs()
{
    kyRcPoint c;
    m_dAg = rc_section_area(m_Pts, m_Openings, c);
    std::array<double, 2> is{};
    for (const kySingleBar& b : m_Bars) {
        const double a = BarArea(b);
        is[0] += a * (b.y - c.y) * (b.y - c.y);
        is[1] += a * (b.x - c.x) * (b.x - c.x);
    }
    return is;
}

// barSize is a zero-based index into the database list. Throwing on a bad index keeps a bar from
// silently dropping out of a sum.
double CConcCol::BarArea(const kySingleBar& bar) const
{
    if (!m_pBarDatabase || bar.barSize < 0 || bar.barSize >= static_cast<int>(m_pBarDatabase->bars.size()))
        throw kyException(kyFormat("bar size %d is not in the current rebar database", bar.barSize));
    return m_pBarDatabase->bars[bar.barSize].area;
}

// Rectangle, centred on the origin.

void CConcRectCol::SetDim(double B, double H, double cover)
{
    m_dB = B;
    m_dH = H;
    m_dCover = cover;
}

void CConcRectCol::GetRectPts(std::vector<kyRcPoint>& pts) const
{
    const double b = m_dB / 2, h = m_dH / 2;
    pts = {{-b, -h}, {b, -h}, {b, h}, {-b, h}};
}

// The cover runs from the face to the bar line itself. With B 20, H 30 and cover 2.5 the top row
// goes from (-7.5, 12.5) to (7.5, 12.5), and the side rows end at the same corner points.
void CConcRectCol::GetRectBars(std::vector<kyLineBar>& rows, int barSize, int top, int bottom, int left,
                               int right) const
{
    rows.clear();
    const double c = m_dCover, b = m_dB / 2, h = m_dH / 2;
    if (top > 0)
        rows.push_back({c - b, h - c, b - c, h - c, barSize, top});
    if (bottom > 0)
        rows.push_back({c - b, c - h, b - c, c - h, barSize, bottom});
    if (left > 0)
        rows.push_back({c - b, c - h, c - b, h - c, barSize, left});
    if (right > 0)
        rows.push_back({b - c, c - h, b - c, h - c, barSize, right});
}

std::array<double, 3> CConcRectCol::CalcProperties() const
{
    return {m_dB * std::pow(m_dH, 3) / 12, m_dH * std::pow(m_dB, 3) / 12, 0.0};
}

// Circle, centred on the origin.

void CConcRoundCol::SetDim(double R, double cover, double angle)
{
    m_dR = R;
    m_dCover = cover;
    m_dAngle = angle;
}

// The polygon is inscribed, so its area is about 0.6 % below that of the true circle.
void CConcRoundCol::GetRoundPts(std::vector<kyRcPoint>& pts) const
{
    pts.resize(32);
    for (int k = 0; k < 32; ++k) {
        const double t = k * kRcPi / 16;
        pts[k] = kyRcPoint(m_dR * std::cos(t), m_dR * std::sin(t));
    }
}

// Each bar is a row of zero length with a count of 1. The set angle is in degrees and is converted
// here.
void CConcRoundCol::GetRoundBars(std::vector<kyLineBar>& rows, int barSize, int n) const
{
    rows.resize(std::max(n, 0));
    const double r = m_dR - m_dCover;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kRcPi * i / n + m_dAngle * kRcPi / 180;
        const double x = r * std::cos(t), y = r * std::sin(t);
        rows[i] = {x, y, x, y, barSize, 1};
    }
}

// The top of a circle is at R for every angle, so only the bars are searched; they must be
// relative to the centre.
double CConcRoundCol::Calc_d(const std::vector<kySingleBar>& bars) const
{
    double lowest = 0.0;
    for (std::size_t i = 0; i < bars.size(); ++i)
        lowest = i == 0 ? bars[i].y : std::min(lowest, bars[i].y);
    return m_dR - lowest;
}

std::array<double, 3> CConcRoundCol::CalcProperties() const
{
    const double i = kRcPi * std::pow(m_dR, 4) / 4;
    return {i, i, 0.0};
}

std::array<double, 2> CConcRoundCol::CalcPropertiesIs()
{
    std::array<double, 2> is{};
    for (const kySingleBar& b : m_Bars) {
        const double a = BarArea(b);
        is[0] += a * b.y * b.y;
        is[1] += a * b.x * b.x;
    }
    return is;
}

// Tee, flange on top, origin at the lower left of the bounding box.

void CConcTeeCol::SetDim(double B, double H, double bw, double hf, double cover)
{
    m_dB = B;
    m_dH = H;
    m_dBw = bw;
    m_dHf = hf;
    m_dCover = cover;
}

void CConcTeeCol::GetTeePts(std::vector<kyRcPoint>& pts) const
{
    const double B = m_dB, H = m_dH, bw = m_dBw, hf = m_dHf, x0 = (B - bw) / 2;
    pts = {{x0, 0}, {x0 + bw, 0}, {x0 + bw, H - hf}, {B, H - hf}, {B, H}, {0, H}, {0, H - hf}, {x0, H - hf}};
}

void CConcTeeCol::GetTeeBars(std::vector<kyLineBar>& rows, int barSize, int top, int bottom) const
{
    rows.clear();
    const double c = m_dCover, B = m_dB, H = m_dH, bw = m_dBw;
    if (top > 0)
        rows.push_back({c, H - c, B - c, H - c, barSize, top});
    if (bottom > 0)
        rows.push_back({(B - bw) / 2 + c, c, (B + bw) / 2 - c, c, barSize, bottom});
}

std::array<double, 3> CConcTeeCol::CalcProperties() const
{
    const double B = m_dB, H = m_dH, bw = m_dBw, hf = m_dHf;
    // Centroid depth from the top face. B 20, H 20, bw 10 and hf 5 give (250 + 4000) / (2 * 250) =
    // 8.5.
    const double yt = (hf * hf * (B - bw) + H * H * bw) / (2 * (bw * (H - hf) + hf * B));
    // The last cube turns negative when the axis lies inside the flange, which then adds the
    // overhang below the axis, so one formula serves both cases.
    const double ix = (bw * std::pow(H - yt, 3) + B * std::pow(yt, 3) - (B - bw) * std::pow(yt - hf, 3)) / 3;
    const double iy = ((H - hf) * std::pow(bw, 3) + hf * std::pow(B, 3)) / 12;
    return {ix, iy, 0.0};
}

// L: vertical leg on the left, horizontal leg on top, origin at the lower left.

void CConcLCol::SetDim(double B, double H, double t1, double t2, double cover)
{
    m_dB = B;
    m_dH = H;
    m_dT1 = t1;
    m_dT2 = t2;
    m_dCover = cover;
}

void CConcLCol::GetLPts(std::vector<kyRcPoint>& pts) const
{
    const double B = m_dB, H = m_dH, t1 = m_dT1, t2 = m_dT2;
    pts = {{0, 0}, {t1, 0}, {t1, H - t2}, {B, H - t2}, {B, H}, {0, H}};
}

void CConcLCol::GetLBars(std::vector<kyLineBar>& rows, int barSize, int top, int bottom) const
{
    rows.clear();
    const double c = m_dCover, B = m_dB, H = m_dH;
    if (top > 0)
        rows.push_back({c, H - c, B - c, H - c, barSize, top});
    if (bottom > 0)
        rows.push_back({c, c, m_dT1 - c, c, barSize, bottom});
}

std::array<double, 3> CConcLCol::CalcProperties() const
{
    std::vector<kyRcPoint> pts;
    GetLPts(pts);
    // An L has no axis of symmetry along x or y, so Ixy is kept from the grid, while Ix and Iy are
    // replaced by closed forms below.
    std::array<double, 3> result = rc_grid_inertia(pts, {});
    const double B = m_dB, H = m_dH, t1 = m_dT1, t2 = m_dT2;
    const double yt = (t2 * t2 * (B - t1) + H * H * t1) / (2 * (t2 * B + (H - t2) * t1));
    result[0] = (std::pow(H - yt, 3) * t1 + std::pow(yt, 3) * B - std::pow(yt - t2, 3) * (B - t1)) / 3;
    // Same form as yt with the legs swapped, measured from the left face.
    const double xl = (t1 * t1 * (H - t2) + B * B * t2) / (2 * (t1 * H + (B - t1) * t2));
    result[1] = (std::pow(B - xl, 3) * t2 + std::pow(xl, 3) * H - std::pow(xl - t1, 3) * (H - t2)) / 3;
    return result;
}

// I, origin at the lower left.

void CConcICol::SetDim(double B, double H, double tw, double tf, double cover)
{
    m_dB = B;
    m_dH = H;
    m_dTw = tw;
    m_dTf = tf;
    m_dCover = cover;
}

void CConcICol::GetIPts(std::vector<kyRcPoint>& pts) const
{
    const double B = m_dB, H = m_dH, tw = m_dTw, tf = m_dTf;
    const double xr = (tw + B) / 2, xl = (B - tw) / 2;
    pts = {{0, 0}, {B, 0}, {B, tf},     {xr, tf},     {xr, H - tf}, {B, H - tf},
           {B, H}, {0, H}, {0, H - tf}, {xl, H - tf}, {xl, tf},     {0, tf}};
}

void CConcICol::GetIBars(std::vector<kyLineBar>& rows, int barSize, int top, int bottom) const
{
    rows.clear();
    const double c = m_dCover, B = m_dB, H = m_dH;
    if (top > 0)
        rows.push_back({c, H - c, B - c, H - c, barSize, top});
    if (bottom > 0)
        rows.push_back({c, c, B - c, c, barSize, bottom});
}

std::array<double, 3> CConcICol::CalcProperties() const
{
    const double B = m_dB, H = m_dH, tw = m_dTw, tf = m_dTf;
    // Ix is the outer rectangle less the voids beside the web: B 10, H 20, tw 2, tf 2 give (80000
    // - 32768) / 12 = 3936.
    return {(B * std::pow(H, 3) - (B - tw) * std::pow(H - 2 * tf, 3)) / 12,
            (2 * tf * std::pow(B, 3) + (H - 2 * tf) * std::pow(tw, 3)) / 12, 0.0};
}
