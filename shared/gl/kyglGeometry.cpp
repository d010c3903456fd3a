/*
 * Turns members, supports, springs, loads and contour values into plain points, enumerators and
 * bytes, without an OpenGL call. Each member shape lists its section corners as (u, v) pairs and
 * hands them to one helper, which shortens the member and places the same corners at both ends.
 * The drawing code relies on that point order, so a reordered table changes which faces are drawn.
 * Nothing is kept between calls; the caller supplies the arrays, which must hold the full number
 * of points.
 */
#include "shared/gl/kyglGeometry.h"

#include <cmath>

#include "tools/kyLocalAxes.h"
#include "tools/kyRecordBase.h"

void kyglShrink(kyPoint pts[], int n, double shrink)
{
    // Leaving early on n <= 0 also keeps 1.0 / n below from dividing by zero.
    if (shrink == 1.0 || n <= 0)
        return;
    kyPoint m;
    for (int i = 0; i < n; ++i)
        m = m + pts[i];
    m = m * (1.0 / n);
    // With shrink 0.8 a point 10 units from the average moves 0.2 * 10 = 2 towards it and ends 8
    // away.
    for (int i = 0; i < n; ++i)
        pts[i] = pts[i] + (1.0 - shrink) * (m - pts[i]);
}

void kyglMemberEnds(kyPoint& e1, kyPoint& e2, kyPoint p1, kyPoint p2, double f)
{
    kyPoint d = p2 - p1;
    // The length is taken before normalize changes d. For a length of 10 and f = 0.8 the cut is
    // 0.2 * 10 / 2 = 1, so each end moves in by 1.
    const double length = std::sqrt(dot(d, d));
    normalize(d);
    const double cut = (1.0 - f) * length / 2.0;
    e1 = p1 + cut * d;
    e2 = p2 - cut * d;
}

namespace {

// Corners (u along local z, v along local y) at both ends of the solid.
void sectionCorners(kyPoint pts[], kyPoint p1, kyPoint p2, const kyPoint axes[3], double f, const double uv[][2], int k)
{
    kyPoint e1, e2;
    kyglMemberEnds(e1, e2, p1, p2, f);
    for (int i = 0; i < k; ++i) {
        const kyPoint offset = uv[i][0] * axes[2] + uv[i][1] * axes[1];
        // Corner i and corner i + k share one offset, so the edge between them runs parallel to
        // the member.
        pts[i] = e1 + offset;
        pts[i + k] = e2 + offset;
    }
}

} // namespace

void kyglRectBeamPts(kyPoint pts[8], kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double f)
{
    // The corners go round the outline, a measured along local z and b along local y; neighbours
    // in the list are neighbours on the section.
    const double uv[4][2] = {{a / 2, b / 2}, {-a / 2, b / 2}, {-a / 2, -b / 2}, {a / 2, -b / 2}};
    sectionCorners(pts, p1, p2, axes, f, uv, 4);
}

void kyglChannelBeamPts(kyPoint pts[8], kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c,
                        double f)
{
    // The rectangle's corners moved by c along local z: a = 4 and c = 1 put them at u = 3 and u =
    // -1.
    const double uv[4][2] = {{c + a / 2, b / 2}, {c - a / 2, b / 2}, {c - a / 2, -b / 2}, {c + a / 2, -b / 2}};
    sectionCorners(pts, p1, p2, axes, f, uv, 4);
}

void kyglWideFBeamPts(kyPoint pts[12], kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double f)
{
    // Corners 4 and 5 are the middles of the edges 0-1 and 2-3; the web is drawn between them.
    const double uv[6][2] = {{a / 2, b / 2},  {-a / 2, b / 2}, {-a / 2, -b / 2},
                             {a / 2, -b / 2}, {0, b / 2},      {0, -b / 2}};
    sectionCorners(pts, p1, p2, axes, f, uv, 6);
}

void kyglWideTBeamPts(kyPoint pts[12], kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c,
                      double f)
{
    // c is the height of the upper edge above the member line and b the full depth: b = 10 and c =
    // 3 give v = 3 and v = -7.
    const double uv[6][2] = {{a / 2, c}, {-a / 2, c}, {-a / 2, -(b - c)}, {a / 2, -(b - c)}, {0, c}, {0, -(b - c)}};
    sectionCorners(pts, p1, p2, axes, f, uv, 6);
}

void kyglLBeamPts(kyPoint pts[6], kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c, double d,
                  double f)
{
    // Corner 0 is the heel where the legs meet; corner 1 ends the leg b along local y, corner 2
    // the leg a along local z.
    const double uv[3][2] = {{-c, -d}, {-c, b - d}, {a - c, -d}};
    sectionCorners(pts, p1, p2, axes, f, uv, 3);
}

void kygl2LBeamPts(kyPoint pts[12], kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c,
                   double d, double f)
{
    // Corners 0-2 and 3-5 are mirror images with the gap c between them. Each set starts at its
    // heel, then gives the end of the leg a and the end of the leg b.
    const double uv[6][2] = {{-c / 2, d}, {-(c / 2 + a), d}, {-c / 2, -(b - d)},
                             {c / 2, d},  {c / 2 + a, d},    {c / 2, -(b - d)}};
    sectionCorners(pts, p1, p2, axes, f, uv, 6);
}

void kyglRoundBeamPts(kyPoint pts[32], kyPoint p1, kyPoint p2, double r, double f)
{
    kyPoint axes[3];
    MemberLocalAxes(axes, p1, p2, 0.0);
    kyPoint e1, e2;
    kyglMemberEnds(e1, e2, p1, p2, f);
    for (int i = 0; i < 16; ++i) {
        // The ring comes from turning the member's local axes in steps of 22.5 degrees and walking
        // r along local z; i = 4 is a quarter turn.
        MemberLocalAxes(axes, p1, p2, i * 6.283185308 / 16);
        pts[i] = e1 + r * axes[2];
        pts[i + 16] = e2 + r * axes[2];
    }
}

// Tests run from the most specific symbol to the plain lines, and the first match wins. A model
// with freedoms 2, 3 and 4 suppressed needs only character 5 free; otherwise character 2 must be
// held and 3 to 5 free. So "110000" is a Pin in such a plane model but Lines in space, while
// "111000" is a Pin in both.
kyglSupportKind kyglChooseSupport(const std::string& restraint, const int suppressed[6])
{
    // Characters past the end of a short string read as '0', that is, free.
    auto ch = [&](size_t i) { return i < restraint.size() ? restraint[i] : '0'; };
    // A string of nothing but ones makes the search return npos, which also passes >= 6.
    if (restraint.size() >= 6 && restraint.find_first_not_of('1') >= 6)
        return kyglSupportKind::Fixed;
    const bool plane = suppressed[2] != 0 && suppressed[3] != 0 && suppressed[4] != 0;
    const bool planeFree = plane && ch(5) == '0';
    const bool rotationsFree = ch(3) == '0' && ch(4) == '0' && ch(5) == '0';
    const bool spaceFree = ch(2) == '1' && rotationsFree;
    if (ch(0) == '1' && ch(1) == '1' && (planeFree || spaceFree))
        return kyglSupportKind::Pin;
    if (ch(0) == '0' && ch(1) == '1' && (planeFree || spaceFree))
        return kyglSupportKind::RollerCylinders;
    if (ch(0) == '0' && ch(1) == '1' && ch(2) == '0' && rotationsFree && !plane)
        return kyglSupportKind::RollerBalls;
    return kyglSupportKind::Lines;
}

// Ten points make a turn, so 60 points make six turns about z. The height is a * i / 60, which
// starts at 0 and stops one step short of a.
std::vector<kyPoint> kyglHelixPts(double a, double b)
{
    std::vector<kyPoint> pts;
    for (int i = 0; i < 60; ++i) {
        const double t = i * 2 * 3.141592654 / 10;
        pts.emplace_back(b * std::cos(t), b * std::sin(t), a * t / 37.699111848);
    }
    return pts;
}

// Four turns in the plane z = 0, the radius growing from 0 to 59 * a / 120, just under half of a.
std::vector<kyPoint> kyglSpiralPts(double a)
{
    std::vector<kyPoint> pts;
    for (int i = 0; i < 60; ++i) {
        const double t = i * 8 * 3.141592654 / 60;
        const double r = i * a / 120;
        pts.emplace_back(r * std::cos(t), r * std::sin(t), 0.0);
    }
    return pts;
}

void kyglReleaseMarks(kyPoint& m1, kyPoint& m2, kyPoint p1, kyPoint p2, double size)
{
    // With size 1 a member of length 10 gets t = 0.1, one unit from each end; one of length 4
    // fails the strict test and also gets a tenth, 0.4 units.
    const double length = calc_distance(p1, p2);
    // The ball stays one symbol from the end unless the member is too short for two of them.
    const double t = 4 * size < length ? size / length : 0.1;
    m1 = p1 + t * (p2 - p1);
    m2 = p2 + t * (p1 - p2);
}

void kyglMomentPts(kyPoint pts[16], kyPoint centre, kyPoint d, double radius)
{
    kyPoint axes[3];
    // The first point serves only to give the axes the direction d; the arc is then swept about
    // axes[0], starting from -axes[2].
    MemberLocalAxes(axes, centre - radius * d, centre, 0.0);
    for (int i = 0; i < 16; ++i)
        pts[i] = centre + arbitrary_rotate(-radius * axes[2], (i + 1) * 180 * 0.0625 * 0.017453293, axes[0]);
}

namespace {

const unsigned char kColourMap[16][3] = {{0, 0, 160},     {0, 0, 255},     {0, 160, 64},  {0, 255, 0},
                                         {0, 255, 255},   {160, 160, 255}, {0, 160, 255}, {204, 204, 204},
                                         {160, 160, 160}, {255, 255, 0},   {255, 160, 0}, {160, 160, 0},
                                         {255, 0, 255},   {160, 0, 160},   {255, 0, 0},   {160, 0, 0}};

} // namespace

std::vector<unsigned char> kyglContourTexels(int count, bool bGrey)
{
    // Any count other than 8 gives the 16-colour map. With 8 the step is 2, so entries 0, 2, ...
    // 14 are taken and the grey runs from 226 to 30 instead of 16.
    const int n = count == 8 ? 8 : 16;
    const int step = 16 / n;
    std::vector<unsigned char> texels;
    for (int i = 0; i < 16; i += step) {
        for (int k = 0; k < 3; ++k) {
            // The grey map runs from light at the lower bound to dark at the upper one.
            texels.push_back(bGrey ? static_cast<unsigned char>(226 - 14 * i) : kColourMap[i][k]);
        }
    }
    return texels;
}

double kyglContourCoord(double value, double upper, double lower)
{
    // A flat field has no range to spread: it takes the lowest band.
    if (upper == lower)
        return 0.0;
    // Values outside the bounds are not clamped: 15 between 0 and 10 gives 1.5.
    const double t = (value - lower) / (upper - lower);
    // Exactly 1 would wrap to the lowest band under nearest filtering.
    return is_equal(t, 1.0, 0.01) ? 0.99 : t;
}

bool kyglContourSplitsBD(const double values[4])
{
    int best = 0;
    for (int i = 1; i < 4; ++i) {
        // The strict comparison keeps the earlier corner on a tie: {3, -3, 0, 0} stays at corner 0
        // and splits along a-c.
        if (std::fabs(values[i]) > std::fabs(values[best]))
            best = i;
    }
    return best == 1 || best == 3;
}

// The lowest tested flag wins when several are set, and a direction without a flag is centred.
// With h = 12 and w = 40, flag 1 gives dx = 3, flag 4 gives -40 and neither gives -20.
void kyglLabelShift(int flags, int h, int w, int& dx, int& dy)
{
    if (flags & 1)
        dx = h / 4;
    else if (flags & 4)
        dx = -w;
    else
        dx = -(w / 2);

    // Flags 0x40 to 0x400 stack lines one height apart below the point: h = 12 gives -15, -27, -39
    // and -51.
    if (flags & 8)
        dy = -h;
    else if (flags & 0x10)
        dy = h / 4;
    else if (flags & 0x20)
        dy = 5 * h / 4;
    else if (flags & 0x40)
        dy = -5 * h / 4;
    else if (flags & 0x100)
        dy = -9 * h / 4;
    else if (flags & 0x200)
        dy = -13 * h / 4;
    else if (flags & 0x400)
        dy = -17 * h / 4;
    else
        dy = -(h / 2);
}

void kyglSwapToBGRA(unsigned char* pixels, long count, bool bReplace, unsigned background)
{
    // The background has red in its low byte: 0x00332211 means red 0x11, green 0x22, blue 0x33.
    const unsigned char red = background & 0xff, green = (background >> 8) & 0xff, blue = (background >> 16) & 0xff;
    for (long i = 0; i < count; ++i) {
        unsigned char* p = pixels + 4 * i;
        // The swap comes first, so the comparison below reads p[0] as blue and p[2] as red. The
        // fourth byte is left as it was.
        std::swap(p[0], p[2]);
        if (bReplace && p[0] == blue && p[1] == green && p[2] == red)
            p[0] = p[1] = p[2] = 255;
    }
}
