// Member point and line loads and 4-node shell loads rewritten in global axes.
#include <algorithm>
#include <array>
#include <cmath>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kyException.h"
#include "tools/kyLocalAxes.h"

namespace {

using Axes = std::array<kyPoint, 3>;

double component(const kyPoint& v, int i)
{
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

bool is_zero(const kyPoint& v)
{
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

template <typename Load> void check_direction(const Load& load, int highest, const char* element)
{
    if (load.direction < 0 || load.direction > highest)
        throw kyException(
            kyFormat("Invalid direction %d of a %s on %s %d", load.direction, Load::name(), element, load.number));
}

// Appends one global copy of the load per nonzero component of the unit vector g.
template <typename Load, typename Scale>
void append_components(std::vector<Load>& out, const Load& load, const kyPoint& g, int directionBase, Scale scale)
{
    for (int i = 0; i < 3; ++i) {
        const double gi = component(g, i);
        if (gi == 0.0)
            continue;
        Load copy = load;
        copy.coordinate_type = 1;
        copy.direction = directionBase + i;
        scale(copy, gi);
        out.push_back(copy);
    }
}

} // namespace

void CkyStruct::ConvertAllLocalLoadsToGlobalLoads()
{
    // Looks the member up as the beam group does, so that a member with a missing end, material or section
    // fails here rather than converting loads that the analysis would reject.
    auto memberAxes = [this](int number) {
        kyBm member;
        GetRecordById(member, m_Members, number);
        kyNd ends[2];
        GatherElementNodes(ends, m_Nodes, member);
        kyMat material;
        GetRecordById(material, m_Materials, member.mat);
        kySect section;
        GetRecordById(section, m_Sections, member.sect);
        Axes axes;
        MemberLocalAxes(axes.data(), kyPoint(ends[0].x, ends[0].y, ends[0].z), kyPoint(ends[1].x, ends[1].y, ends[1].z),
                        member.angle);
        // A member of no length has no axes: its loads would vanish instead of being converted.
        if (is_zero(axes[0]))
            throw kyException(kyFormat("Invalid member %d: zero length, its local loads have no direction", number));
        return axes;
    };
    auto scalePoint = [](kyPtLoad& l, double f) { l.value *= f; };
    auto scaleLine = [](kyLnLoad& l, double f) {
        l.value1 *= f;
        l.value2 *= f;
    };
    auto scaleShell = [](kyShellLoad& l, double f) { l.value *= f; };

    for (kyCaseLoad& caseLoad : m_CaseLoads) {
        std::vector<kyPtLoad> points;
        for (const kyPtLoad& load : caseLoad.ptLoads) {
            if (load.coordinate_type == 1) {
                points.push_back(load);
                continue;
            }
            check_direction(load, 5, "member");
            const Axes axes = memberAxes(load.number);
            const int base = load.direction >= 3 ? 3 : 0;
            if (load.coordinate_type == 2) {
                // A concentrated force or moment has no length to project: it is already a global one.
                kyPtLoad copy = load;
                copy.coordinate_type = 1;
                points.push_back(copy);
                continue;
            }
            append_components(points, load, axes[load.direction % 3], base, scalePoint);
        }
        std::stable_sort(points.begin(), points.end());
        caseLoad.ptLoads.swap(points);

        std::vector<kyLnLoad> lines;
        for (const kyLnLoad& load : caseLoad.lnLoads) {
            if (load.coordinate_type == 1) {
                lines.push_back(load);
                continue;
            }
            check_direction(load, 2, "member");
            const Axes axes = memberAxes(load.number);
            if (load.coordinate_type == 2) {
                // A global intensity per length of the member's projection normal to the load: per length of
                // the member it is smaller by the sine between the member and the load.
                const double along = component(axes[0], load.direction);
                const double ratio = std::sqrt(std::max(0.0, 1.0 - along * along));
                if (ratio != 0.0) {
                    kyLnLoad copy = load;
                    copy.coordinate_type = 1;
                    scaleLine(copy, ratio);
                    lines.push_back(copy);
                }
                continue;
            }
            append_components(lines, load, axes[load.direction], 0, scaleLine);
        }
        std::stable_sort(lines.begin(), lines.end());
        caseLoad.lnLoads.swap(lines);

        std::vector<kyShellLoad> shells;
        for (const kyShellLoad& load : caseLoad.shell4Loads) {
            if (load.coordinate_type == 1) {
                shells.push_back(load);
                continue;
            }
            check_direction(load, 2, "shell4");
            kyShell4 shell;
            GetRecordById(shell, m_Shell4s, load.number);
            kyNd corners[4];
            GatherElementNodes(corners, m_Nodes, shell);
            kyPoint p[4];
            for (int i = 0; i < 4; ++i)
                p[i] = kyPoint(corners[i].x, corners[i].y, corners[i].z);
            Axes axes;
            ShellLocalAxes(axes.data(), p[0], p[1], p[2], p[3], shell.angle);
            if (is_zero(axes[load.direction]))
                throw kyException(
                    kyFormat("Invalid shell4 %d: no area, its local loads have no direction", load.number));
            append_components(shells, load, axes[load.direction], 0, scaleShell);
        }
        std::stable_sort(shells.begin(), shells.end());
        caseLoad.shell4Loads.swap(shells);
    }
}
