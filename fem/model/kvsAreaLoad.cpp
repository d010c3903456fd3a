#include "fem/model/kvsAreaLoad.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsPolygon.h"
#include "tools/kyException.h"
#include "tools/kyPlane.h"

namespace {
constexpr double kTol = 5e-7;
constexpr int kMaxWalkSteps = 1024;

double length2d(const kyPoint& v)
{
    return std::hypot(v.x, v.y);
}

// By the sine of the angle between them, so that the rounding left by the transformation into the load plane
// (a component of 1e-17 where the exact one is 0) cannot make two parallel sides look skew.
bool parallel_either_way(const kyPoint& u, const kyPoint& v)
{
    const double lu = length2d(u), lv = length2d(v);
    if (lu == 0.0 || lv == 0.0)
        return false;
    return std::fabs(u.x * v.y - u.y * v.x) <= kTol * lu * lv;
}

// Convex when every turn that is not straight on goes the same way. A straight run (a node on a side) is judged
// against the side lengths, not against exact zero, for the same reason as above. No turn at all: not convex.
bool is_convex_loop(const std::vector<kyPoint>& p)
{
    const size_t n = p.size();
    bool left = false, right = false;
    for (size_t i = 0; i < n; ++i) {
        const kyPoint u = p[(i + 1) % n] - p[i];
        const kyPoint v = p[(i + 2) % n] - p[(i + 1) % n];
        const double z = u.x * v.y - u.y * v.x;
        if (std::fabs(z) <= kTol * length2d(u) * length2d(v))
            continue;
        (z > 0.0 ? left : right) = true;
    }
    return left != right;
}

int other_end(const kyBm& member, int node)
{
    return member.node1 == node ? member.node2 : member.node1;
}

template <typename T> const T* find_by_number(const std::vector<T>& records, int number)
{
    const auto it = kvsRecordLookupDetail::lower_bound_number(records, number);
    return it != records.end() && it->number == number ? &*it : nullptr;
}
} // namespace

bool kvsAreaLoad::Setup(CkyStruct* pModel, const kyAreaload& areaLoad)
{
    nodes.clear();
    members.clear();
    nodeMembers.clear();
    model = pModel;
    load = areaLoad;

    const auto invalid = [this](const std::string& reason) {
        return kyException(kyFormat("Invalid area load defined by node (%d, %d, %d, %d): %s", load.node1, load.node2,
                                    load.node3, load.node4, reason.c_str()));
    };
    // The direction picks one of three axes and the code one of seven rules; anything else would read past the
    // axes or turn the pressure into nothing while the area still counts as loaded.
    if (load.direction < 0 || load.direction > 2)
        throw invalid(kyFormat("unknown load direction %d", load.direction));
    if (load.distribution < 0 || load.distribution > 6)
        throw invalid(kyFormat("unknown distribution code %d", load.distribution));

    const int cornerNodes[4] = {load.node1, load.node2, load.node3, load.node4};
    kyPoint global[4];
    for (int i = 0; i < 4; ++i) {
        kyNd nd;
        GetRecordById(nd, model->m_Nodes, cornerNodes[i]);
        global[i] = kyPoint(nd.x, nd.y, nd.z);
        corners[i] = global[i];
    }

    const kyPlane plane(global[0], global[1], global[2], 0.0);
    // Written so that coordinates that are not numbers fail each test instead of passing it.
    if (!(calc_distance(global[0], global[1], global[2]) >= kTol * calc_distance(global[1], global[2])))
        throw invalid("first three nodes are colinear");

    double m[3][3];
    plane.calc_cos(m);
    for (kyPoint& c : corners) {
        transform_point(&c, m);
        c.z = 0.0;
    }
    footprintArea = std::fabs(area(corners, 4));
    if (!(footprintArea > 0.0))
        throw invalid("zero load area");
    if (!(plane.distance(global[3]) < kTol * std::sqrt(footprintArea)))
        throw invalid("load area not coplanar");

    axes[0] = plane.xAxis;
    axes[1] = plane.yAxis;
    axes[2] = plane.zAxis;

    const double tol = std::max(kTol * std::sqrt(footprintArea), model->m_dTolerance);
    for (const kyNd& nd : model->m_Nodes) {
        const kyPoint g(nd.x, nd.y, nd.z);
        kyPoint local = g;
        transform_point(&local, m);
        local.z = 0.0;
        if (plane.distance(g) <= tol && (inpolygon(corners, 4, local) != 0 || onpolygon(corners, 4, local, tol) != 0)) {
            kyNd copy = nd;
            copy.x = local.x;
            copy.y = local.y;
            copy.z = 0.0;
            nodes.push_back(copy);
        }
    }

    for (const kyBm& bm : model->m_Members)
        if (find_by_number(nodes, bm.node1) && find_by_number(nodes, bm.node2))
            members.push_back(bm);

    for (const kyBm& bm : members) {
        nodeMembers[bm.node1].push_back(bm.number);
        nodeMembers[bm.node2].push_back(bm.number);
    }
    openSubArea = 0;
    for (const auto& [node, list] : nodeMembers) {
        if (list.size() < 2) {
            openSubArea = 1;
            DebugTrace("*** Open sub-area(s) detected within the area load footprint ***");
            break;
        }
    }
    return true;
}

void kvsAreaLoad::BuildSubAreas(std::vector<SubArea>& subAreas)
{
    duplicateNode = 0;
    WalkMarks marks;
    std::vector<SubArea> found;
    for (const kyBm& bm : members) {
        if (!marks[bm.number].first)
            TraceSubArea(found, marks, bm, bm.node2, bm.node1);
        if (!marks[bm.number].second)
            TraceSubArea(found, marks, bm, bm.node1, bm.node2);
    }

    subAreas.clear();
    for (SubArea& s : found) {
        std::vector<int> reversed(s.nodes.size());
        reversed[0] = s.nodes[0];
        std::reverse_copy(s.nodes.begin() + 1, s.nodes.end(), reversed.begin() + 1);
        const bool repeat = std::any_of(subAreas.begin(), subAreas.end(), [&](const SubArea& kept) {
            return kept.nodes == s.nodes || kept.nodes == reversed;
        });
        if (!repeat)
            subAreas.push_back(std::move(s));
    }
}

void kvsAreaLoad::TraceSubArea(std::vector<SubArea>& subAreas, WalkMarks& marks, const kyBm& start, int startNode,
                               int targetNode)
{
    SubArea loop;
    loop.members.push_back(start.number);
    loop.nodes.push_back(startNode);
    const kyBm* current = &start;
    int currentNode = startNode;
    int step = 0;
    bool closed = false;
    for (;;) {
        ++step;
        const kyBm* next = FindNextMember(*current, currentNode);
        if (!next)
            break;
        auto& mark = marks[current->number];
        (currentNode == current->node2 ? mark.first : mark.second) = true;
        loop.members.push_back(next->number);
        const int far = other_end(*next, currentNode);
        if (far == targetNode) {
            loop.nodes.push_back(targetNode);
            closed = true;
            break;
        }
        loop.nodes.push_back(far);
        current = next;
        currentNode = far;
        if (step > kMaxWalkSteps)
            break;
    }
    if (step > kMaxWalkSteps)
        DebugTrace("*** Too many members for a sub-area at member %d, target node %d", start.number, targetNode);
    if (!closed || loop.nodes.size() < 3)
        return;

    // A loop walked clockwise is the outside of a group of faces (the footprint's own boundary, most often),
    // not a face that takes load.
    std::vector<kyPoint> p;
    for (int node : loop.nodes)
        p.push_back(LocalPoint(node));
    if (!(area(p.data(), static_cast<int>(p.size())) > 0.0))
        return;

    std::vector<int> sorted = loop.nodes;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        duplicateNode = 1;
        return;
    }
    const auto first = std::min_element(loop.nodes.begin(), loop.nodes.end()) - loop.nodes.begin();
    std::rotate(loop.nodes.begin(), loop.nodes.begin() + first, loop.nodes.end());
    std::rotate(loop.members.begin(), loop.members.begin() + first, loop.members.end());
    subAreas.push_back(std::move(loop));
}

const kyBm* kvsAreaLoad::FindNextMember(const kyBm& current, int currentNode) const
{
    const auto it = nodeMembers.find(currentNode);
    if (it == nodeMembers.end() || it->second.size() == 1)
        return nullptr;
    const kyPoint here = LocalPoint(currentNode);
    const kyPoint u = here - LocalPoint(other_end(current, currentNode));
    // Right turns are taken too when nothing turns left: a face with a re-entrant corner can only be walked
    // round that way. The loops this closes clockwise are dropped by TraceSubArea.
    const kyBm* best = nullptr;
    double bestAngle = -std::numeric_limits<double>::infinity();
    for (int number : it->second) {
        if (number == current.number)
            continue;
        const kyBm& candidate = FootprintMember(number);
        const kyPoint v = LocalPoint(other_end(candidate, currentNode)) - here;
        double a = CalcSignedAngle2D(u, v);
        if (a < 0.0 && std::fabs(a) < kTol)
            a = 0.0;
        if (a >= bestAngle) {
            bestAngle = a;
            best = &candidate;
        }
    }
    return best;
}

void kvsAreaLoad::DistributeSubArea(std::vector<kyLnLoad>& out, double& loaded, const SubArea& subArea) const
{
    if (load.value == 0.0)
        return;
    std::vector<kyPoint> p;
    for (int node : subArea.nodes)
        p.push_back(LocalPoint(node));
    const double a = std::fabs(area(p.data(), static_cast<int>(p.size())));
    loaded += a;
    const int code = load.distribution;

    if (p.size() == 4 && is_rectangle(p[0], p[1], p[2], p[3]) && code != 5 && code != 6) {
        const int side[4] = {subArea.members[0], subArea.members[1], subArea.members[2], subArea.members[3]};
        const double first = MemberLength(FootprintMember(side[0]));
        const double second = MemberLength(FootprintMember(side[1]));
        const double longSide = std::max(first, second), shortSide = std::min(first, second);
        const bool firstShort = first <= second;
        // The sides of each opposite pair, short pair first.
        const int short1 = firstShort ? side[0] : side[1], short2 = firstShort ? side[2] : side[3];
        const int long1 = firstShort ? side[1] : side[0], long2 = firstShort ? side[3] : side[2];
        switch (code) {
        case 0:
            if (std::fabs(longSide - shortSide) < 0.001 * longSide) {
                for (int s : side)
                    AddTriangularLoad(out, s, longSide);
            } else {
                AddTriangularLoad(out, short1, shortSide);
                AddTriangularLoad(out, short2, shortSide);
                AddTrapezoidalLoad(out, long1, longSide, shortSide);
                AddTrapezoidalLoad(out, long2, longSide, shortSide);
            }
            break;
        case 1:
            AddUniformLoad(out, short1, longSide);
            AddUniformLoad(out, short2, longSide);
            break;
        case 2:
            AddUniformLoad(out, long1, shortSide);
            AddUniformLoad(out, long2, shortSide);
            break;
        case 3:
        case 4: {
            const kyPoint reference = code == 3 ? corners[1] - corners[0] : corners[2] - corners[1];
            if (!DistributeToParallelSides(out, subArea, a, reference))
                DistributeByCircumference(out, subArea, a);
            break;
        }
        default:
            break;
        }
        return;
    }
    if (code == 6 || !is_convex_loop(p))
        DistributeByCircumference(out, subArea, a);
    else
        DistributeByCentroid(out, subArea);
}

void kvsAreaLoad::AddTriangularLoad(std::vector<kyLnLoad>& out, int member, double span) const
{
    AddRecords(out, member, 0.0, 0.5, 0.0, span / 2.0);
    AddRecords(out, member, 0.5, 1.0, span / 2.0, 0.0);
}

void kvsAreaLoad::AddTrapezoidalLoad(std::vector<kyLnLoad>& out, int member, double length, double width) const
{
    const double e = width / 2.0;
    AddRecords(out, member, 0.0, e / length, 0.0, width / 2.0);
    AddRecords(out, member, e / length, (length - e) / length, width / 2.0, width / 2.0);
    AddRecords(out, member, (length - e) / length, 1.0, width / 2.0, 0.0);
}

void kvsAreaLoad::AddUniformLoad(std::vector<kyLnLoad>& out, int member, double span) const
{
    AddRecords(out, member, 0.0, 1.0, span / 2.0, span / 2.0);
}

bool kvsAreaLoad::DistributeToParallelSides(std::vector<kyLnLoad>& out, const SubArea& subArea, double subAreaArea,
                                            const kyPoint& reference) const
{
    std::vector<const kyBm*> parallel;
    for (int number : subArea.members) {
        const kyBm& bm = FootprintMember(number);
        if (parallel_either_way(LocalPoint(bm.node2) - LocalPoint(bm.node1), reference))
            parallel.push_back(&bm);
    }
    if (parallel.size() != 2)
        return false;
    for (const kyBm* bm : parallel) {
        const double w = subAreaArea / 2.0 / MemberLength(*bm);
        AddRecords(out, bm->number, 0.0, 1.0, w, w);
    }
    return true;
}

void kvsAreaLoad::DistributeByCentroid(std::vector<kyLnLoad>& out, const SubArea& subArea) const
{
    std::vector<kyPoint> p;
    for (int node : subArea.nodes)
        p.push_back(LocalPoint(node));
    kyPoint c;
    centroid(c, p);
    for (int number : subArea.members) {
        const kyBm& bm = FootprintMember(number);
        const kyPoint n1 = LocalPoint(bm.node1), n2 = LocalPoint(bm.node2);
        const double len = calc_distance(n1, n2);
        if (len == 0.0)
            continue; // a side of no length carries nothing
        kyPoint foot;
        double t = 0.0;
        const double h = calc_distance2(foot, t, n1, n2, c);
        // A foot at a node (a right angle there, or a node on a straight side) must not turn on rounding: it would
        // change the shape of the load or leave a sliver piece that a member load cannot divide by.
        if (t >= -kTol && t <= 1.0 + kTol) {
            double s = calc_distance(n1, foot) / len;
            if (s < kTol)
                s = 0.0;
            else if (s > 1.0 - kTol)
                s = 1.0;
            if (s > 0.0)
                AddRecords(out, number, 0.0, s, 0.0, h);
            if (s < 1.0)
                AddRecords(out, number, s, 1.0, h, 0.0);
        } else {
            AddRecords(out, number, 0.0, 1.0, h / 2.0, h / 2.0);
        }
    }
}

void kvsAreaLoad::DistributeByCircumference(std::vector<kyLnLoad>& out, const SubArea& subArea,
                                            double subAreaArea) const
{
    double perimeter = 0.0;
    for (int number : subArea.members)
        perimeter += MemberLength(FootprintMember(number));
    if (!(perimeter > 0.0))
        return;
    const double w = subAreaArea / perimeter;
    for (int number : subArea.members)
        AddRecords(out, number, 0.0, 1.0, w, w);
}

kyPoint kvsAreaLoad::LocalPoint(int node) const
{
    kyNd nd;
    GetRecordById(nd, nodes, node);
    return kyPoint(nd.x, nd.y, 0.0);
}

double kvsAreaLoad::MemberLength(const kyBm& member) const
{
    return calc_distance(LocalPoint(member.node1), LocalPoint(member.node2));
}

const kyBm& kvsAreaLoad::FootprintMember(int number) const
{
    const kyBm* bm = find_by_number(members, number);
    if (!bm)
        kvsRecordLookupDetail::throw_missing<kyBm>(number);
    return *bm;
}

void kvsAreaLoad::AddRecords(std::vector<kyLnLoad>& out, int member, double start, double end, double w1,
                             double w2) const
{
    kyPoint g;
    if (load.coordinate_type == 1)
        g = kyPoint(load.direction == 0 ? 1.0 : 0.0, load.direction == 1 ? 1.0 : 0.0, load.direction == 2 ? 1.0 : 0.0);
    else
        g = axes[load.direction];
    const double components[3] = {g.x, g.y, g.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(components[i]) < 1e-100)
            continue;
        const double q = components[i] * load.value * loadFactor;
        kyLnLoad r(member);
        r.coordinate_type = 1;
        r.direction = i;
        r.distance1 = start;
        r.distance2 = end;
        r.value1 = w1 * q;
        r.value2 = w2 * q;
        out.push_back(r);
    }
}
