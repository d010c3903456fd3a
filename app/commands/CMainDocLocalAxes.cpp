// Local axes of shells and members set from a source shell or a point: corner orders and angles only.
// Every target is worked out before any record changes, so a missing corner node leaves the model as it was.
#include <cmath>
#include <utility>
#include <vector>

#include "app/commands/kySelectionOps.h"
#include "app/shell/CMainDoc.h"
#include "fem/elements/CkyBmGroup.h"
#include "fem/elements/CkyShell4Group.h"
#include "fem/model/kvsRecordLookup.h"

namespace {

// The program's own rounded multiples of pi: stored angles were always made with these.
constexpr double kQuarterPi = 0.7853981635;
constexpr double kHalfPi = 1.570796327;
constexpr double kPi = 3.141592654;
constexpr double kTwoPi = 6.283185308;

kyPoint At(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

struct ShellFrame {
    kyPoint axes[3];
    kyPoint centre;
};

ShellFrame FrameOf(const std::vector<kyNd>& nodes, const kyShell4& shell, double angle)
{
    kyNd c[4];
    GatherElementNodes(c, nodes, shell);
    ShellFrame f;
    CkyShell4Group::GetLocalAxis(f.axes, At(c[0]), At(c[1]), At(c[2]), At(c[3]), angle);
    f.centre = (At(c[0]) + At(c[1]) + At(c[2]) + At(c[3])) / 4.0;
    return f;
}

void Reverse(kyShell4& s)
{
    std::swap(s.node1, s.node4);
    std::swap(s.node2, s.node3);
}

bool IsZero(const kyPoint& v)
{
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

// Unit vectors within 5e-7 of each other, component by component: a rounding-sized tilt is no angle.
bool SameDirection(kyPoint a, kyPoint b)
{
    normalize(a);
    normalize(b);
    return std::fabs(a.x - b.x) <= 5e-7 && std::fabs(a.y - b.y) <= 5e-7 && std::fabs(a.z - b.z) <= 5e-7;
}

// The angle that turns x0 about the normal onto `target`, 0 to two pi; `normal` only decides the sense.
double AngleAbout(const kyPoint& x0, const kyPoint& target, const kyPoint& normal)
{
    if (SameDirection(x0, target))
        return 0.0;
    if (SameDirection(x0, -target))
        return kPi;
    const double angle = calc_angle(x0, target);
    kyPoint sense;
    cross(sense, x0, target);
    return calc_angle(sense, normal) < kQuarterPi ? angle : kTwoPi - angle;
}

// What a pass decided for one shell: its index and the new angle, or a reversal.
struct ShellChange {
    std::size_t index;
    bool reverse = false;
    bool setAngle = false;
    double angle = 0.0;
};

// The decided changes made; the number of shells whose corners or angle changed.
int Apply(std::vector<kyShell4>& shells, const std::vector<ShellChange>& changes, bool clearSelection)
{
    int changed = 0;
    for (const ShellChange& c : changes) {
        kyShell4& s = shells[c.index];
        if (c.reverse)
            Reverse(s);
        if (c.setAngle)
            s.angle = c.angle;
        changed += c.reverse || c.setAngle;
        if (clearSelection)
            s.status &= ~1;
    }
    return changed;
}

} // namespace

int CMainDoc::MatchShellZAxes(kyShell4 source, bool clearSelection, bool notify)
{
    const kyPoint zs = FrameOf(m_Nodes, source, source.angle).axes[2];
    std::vector<ShellChange> changes;
    for (std::size_t i = 0; i < m_Shell4s.size(); ++i) {
        const kyShell4& s = m_Shell4s[i];
        if (!(s.status & 1) || s.number == source.number)
            continue;
        const kyPoint z = FrameOf(m_Nodes, s, 0.0).axes[2];
        changes.push_back({i, calc_angle(z, zs) > kQuarterPi});
    }
    const int reversed = Apply(m_Shell4s, changes, clearSelection);
    if (!notify)
        return reversed;
    if (reversed > 0)
        NotifyModelEdited(-1);
    else if (clearSelection && !changes.empty())
        UpdateAllViews(kySelectHint::kShell4s);
    return reversed;
}

int CMainDoc::MatchShellXAxes(const kyShell4& source)
{
    const ShellFrame src = FrameOf(m_Nodes, source, source.angle);
    std::vector<ShellChange> changes;
    for (std::size_t i = 0; i < m_Shell4s.size(); ++i) {
        const kyShell4& s = m_Shell4s[i];
        if (!(s.status & 1) || s.number == source.number)
            continue;
        const kyPoint x0 = FrameOf(m_Nodes, s, 0.0).axes[0];
        changes.push_back({i, false, true, AngleAbout(x0, src.axes[0], src.axes[2])});
    }
    const int changed = Apply(m_Shell4s, changes, true);
    if (changed > 0)
        NotifyModelEdited(-1);
    return changed;
}

int CMainDoc::AlignShellZAxesWithPoint(kyPoint point)
{
    std::vector<ShellChange> changes;
    for (std::size_t i = 0; i < m_Shell4s.size(); ++i) {
        if (!(m_Shell4s[i].status & 1))
            continue;
        const ShellFrame f = FrameOf(m_Nodes, m_Shell4s[i], 0.0);
        changes.push_back({i, calc_angle(f.axes[2], point - f.centre) > kHalfPi});
    }
    const int reversed = Apply(m_Shell4s, changes, true);
    if (reversed > 0)
        NotifyModelEdited(-1);
    else if (!changes.empty())
        UpdateAllViews(kySelectHint::kShell4s);
    return reversed;
}

int CMainDoc::AlignShellYAxesWithPoint(kyPoint point)
{
    std::vector<ShellChange> changes;
    for (std::size_t i = 0; i < m_Shell4s.size(); ++i) {
        if (!(m_Shell4s[i].status & 1))
            continue;
        const ShellFrame f = FrameOf(m_Nodes, m_Shell4s[i], 0.0);
        const kyPoint& z = f.axes[2];
        kyPoint d = f.centre - point;
        if (IsZero(d))
            continue;
        normalize(d);
        kyPoint w;
        cross(w, d, z);
        // A point on the normal through the centre leaves the in-plane direction undecided.
        if (IsZero(w) || (d.x == z.x && d.y == z.y && d.z == z.z))
            continue;
        changes.push_back({i, false, true, AngleAbout(f.axes[0], w, z)});
    }
    const int changed = Apply(m_Shell4s, changes, true);
    if (changed > 0)
        NotifyModelEdited(-1);
    return changed;
}

int CMainDoc::OrientSelectedMembers(kyPoint third)
{
    std::vector<std::pair<std::size_t, double>> changes;
    for (std::size_t i = 0; i < m_Members.size(); ++i) {
        const kyBm& m = m_Members[i];
        if ((m.status & 3) != 1)
            continue;
        kyNd ends[2];
        GatherElementNodes(ends, m_Nodes, m);
        const kyPoint p1 = At(ends[0]), p2 = At(ends[1]);
        const double length = calc_distance(p1, p2);
        const kyPoint a = p2 - p1;
        kyPoint n, y;
        cross(n, third - p1, a);
        // No plane through the member and the point: a zero-length member or a point on its line. The
        // distance from the cross product: from the triangle's sides it is rounding for a point far along.
        if (length == 0.0 || std::sqrt(dot(n, n)) / length < length * 5e-7)
            continue;
        kyPoint axes[3];
        CkyBmGroup::GetLocalAxis(axes, p1, p2, 0.0);
        cross(y, n, a);
        double angle = calc_angle(y, axes[1]);
        kyPoint sense;
        cross(sense, axes[1], y);
        if (angle > 0.0 && calc_angle(sense, axes[0]) >= kHalfPi)
            angle = -angle;
        changes.emplace_back(i, angle);
    }
    for (const auto& [index, angle] : changes) {
        m_Members[index].angle = angle;
        m_Members[index].status &= ~1;
    }
    NotifyModelEdited(-1);
    return static_cast<int>(changes.size());
}
