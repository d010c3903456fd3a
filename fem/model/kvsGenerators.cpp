/*
 * Turns lists of spacings, or an arc or a shell to divide, into nodes and the elements that join
 * them, all appended to the caller's vectors. Spacings first become cumulative coordinates, then
 * nodes are made in a fixed loop order, then elements. The two frame generators work out node
 * numbers by a formula that must mirror their node loops, while the plate and the arc read the
 * numbers back from the nodes just appended. The subdivision keeps a table of numbers instead,
 * because it mixes existing corners with new nodes.
 */
#include "fem/model/kvsGenerators.h"

#include <cmath>
#include <cstddef>

#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kyRecordBase.h"

namespace {

// The degrees-to-radians factor the generators have always used; kept so that generated coordinates
// stay as they were.
constexpr double kDegree = 0.017453293;

// The stations 0, s[0], s[0] + s[1], ..., the sum of all.
std::vector<double> Stations(const std::vector<double>& spacing)
{
    // One more station than spacings: {3, 4} gives 0, 3, 7, and an empty list gives the single
    // station 0.
    std::vector<double> stations(spacing.size() + 1, 0.0);
    for (std::size_t i = 0; i < spacing.size(); ++i)
        stations[i + 1] = stations[i] + spacing[i];
    return stations;
}

// The running sums s[0], s[0] + s[1], ...
std::vector<double> RunningSums(const std::vector<double>& values)
{
    // There is no leading 0 here, so the first value is itself a position: {2, 3} gives 2, 5.
    std::vector<double> sums(values.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i)
        sums[i] = sum += values[i];
    return sums;
}

kyNd MakeNode(int number, double x, double y, double z)
{
    kyNd node(number);
    node.x = x;
    node.y = y;
    node.z = z;
    return node;
}

// The count is raised before use, so the first member is 1. It is passed by reference to keep the
// numbering continuous across the caller's separate loops.
void AddMember(std::vector<kyBm>& members, int& count, int node1, int node2)
{
    kyBm member(-1);
    member.number = member.newNumber = ++count;
    member.node1 = node1;
    member.node2 = node2;
    members.push_back(member);
}

void ShowTotals(const char* elements, std::size_t nodes, std::size_t made)
{
    GetHost().MessageBox(kyFormat("Total nodes generated = %ld\nTotal %s generated = %ld", static_cast<long>(nodes),
                                  elements, static_cast<long>(made)),
                         "Ostrel", kyMB_OK, kyMB_ICONINFORMATION, kyIDOK);
}

} // namespace

void GenerateFrame(std::vector<kyNd>& nodes, std::vector<kySupt>& supports, std::vector<kyBm>& members,
                   const std::vector<double>& dx, const std::vector<double>& dy, const std::vector<double>& dz,
                   bool makeMembers, bool makeSupports)
{
    const int nx = static_cast<int>(dx.size());
    const int ny = static_cast<int>(dy.size());
    const int nz = static_cast<int>(dz.size());
    // One or two empty directions are accepted and give a plane frame or a single line; all three
    // empty would leave one node at the origin.
    if (nx == 0 && ny == 0 && nz == 0)
        return;
    const std::vector<double> xs = Stations(dx), ys = Stations(dy), zs = Stations(dz);
    // The inverse of the node loops below: k runs fastest, then j, then i. With nx = 2 and ny = 1
    // a level has 6 nodes, so at(1, 0, 2) = 6 + 0 + 2 + 1 = 9. Changing the order of those loops
    // means changing this too.
    const auto at = [&](int i, int j, int k) { return i * (ny + 1) * (nx + 1) + j * (nx + 1) + k + 1; };

    int nodeCount = 0;
    for (int i = 0; i <= nz; ++i)
        for (int j = 0; j <= ny; ++j)
            for (int k = 0; k <= nx; ++k) {
                nodes.push_back(MakeNode(++nodeCount, xs[k], ys[j], zs[i]));
                // The exact comparison holds because the first station is set to 0.0, not
                // computed.
                if (makeSupports && ys[j] == 0.0)
                    supports.emplace_back(nodeCount);
            }
    if (!makeMembers)
        return;

    int memberCount = 0;
    // Each level gets its X members, then those up to the next level, then its Y members. For nx =
    // 2, ny = 1, nz = 1 that is 4 + 6 + 3 on the first level and 4 + 3 on the last, 20 in all.
    for (int i = 0; i <= nz; ++i) {
        for (int j = 0; j <= ny; ++j)
            for (int k = 0; k < nx; ++k)
                AddMember(members, memberCount, at(i, j, k), at(i, j, k + 1));
        // The last level has no level after it, so at(i + 1, j, k) would name nodes that do not
        // exist.
        if (i < nz)
            for (int j = 0; j <= ny; ++j)
                for (int k = 0; k <= nx; ++k)
                    AddMember(members, memberCount, at(i, j, k), at(i + 1, j, k));
        for (int j = 0; j < ny; ++j)
            for (int k = 0; k <= nx; ++k)
                AddMember(members, memberCount, at(i, j, k), at(i, j + 1, k));
    }
    ShowTotals("members", nodeCount, memberCount);
}

void GenerateShell(std::vector<kyNd>& nodes, std::vector<kyShell3>& shells3, std::vector<kyShell4>& shells4,
                   const std::vector<double>& dx, const std::vector<double>& dy, int nodesPerShell)
{
    const int nx = static_cast<int>(dx.size());
    const int ny = static_cast<int>(dy.size());
    const std::vector<double> xs = Stations(dx), ys = Stations(dy);
    const bool quads = nodesPerShell == 4;

    // Shell corners are this call's nodes, wherever the vector started.
    const std::size_t first = nodes.size();
    // Kept so that the totals count this call's shells alone; the shell numbers themselves start
    // from 1 whatever the vector held.
    const std::size_t firstShell = quads ? shells4.size() : shells3.size();
    // The cast comes before the product so that it is computed in std::size_t and not in int.
    nodes.reserve(first + static_cast<std::size_t>(nx + 1) * (ny + 1));
    if (quads)
        shells4.reserve(firstShell + static_cast<std::size_t>(nx) * ny);
    else
        shells3.reserve(firstShell + 2 * static_cast<std::size_t>(nx) * ny);

    int nodeCount = 0;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            nodes.push_back(MakeNode(++nodeCount, xs[i], ys[j], 0.0));

    // Takes the column first, then the row. With nx = 2, P(1, 1) reads the node at first + 4,
    // whose number is 5.
    const auto P = [&](int i, int r) { return nodes[first + r * (nx + 1) + i].number; };
    int cells = 0;
    for (int r = 0; r < ny; ++r)
        for (int i = 0; i < nx; ++i, ++cells) {
            if (quads) {
                // The corners go round the cell in order, not row by row: a single cell with nodes
                // 1, 2 below and 3, 4 above becomes 1, 2, 4, 3.
                kyShell4 s(-1);
                s.number = s.newNumber = cells + 1;
                s.node1 = P(i, r);
                s.node2 = P(i + 1, r);
                s.node3 = P(i + 1, r + 1);
                s.node4 = P(i, r + 1);
                shells4.push_back(s);
            } else {
                // Both triangles share the diagonal from P(i, r) to P(i + 1, r + 1) and run in the
                // same sense. A single cell gives 1, 2, 4 and 1, 4, 3; cell 0 makes shells 1 and
                // 2, cell 1 makes 3 and 4.
                kyShell3 a(-1), b(-1);
                a.number = a.newNumber = 2 * cells + 1;
                a.node1 = P(i, r);
                a.node2 = P(i + 1, r);
                a.node3 = P(i + 1, r + 1);
                b.number = b.newNumber = 2 * cells + 2;
                b.node1 = P(i, r);
                b.node2 = P(i + 1, r + 1);
                b.node3 = P(i, r + 1);
                shells3.push_back(a);
                shells3.push_back(b);
            }
        }
    ShowTotals("shells", nodes.size() - first, (quads ? shells4.size() : shells3.size()) - firstShell);
}

void GenerateArcBeam(std::vector<kyNd>& nodes, std::vector<kyBm>& members, double startAngle, double endAngle,
                     double radius, int segments)
{
    const bool closed = std::fabs(360.0 - (endAngle - startAngle)) < 0.001;
    // No segment, or a closed arc of one, would give no member or a member from a node to itself.
    if (segments < 1 || (closed && segments < 2))
        return;
    // On a closed arc the end point would coincide with the first node, so it is left out: 4
    // segments over 360 degrees give nodes at 0, 90, 180 and 270.
    const int nodeCount = closed ? segments : segments + 1;
    const std::size_t first = nodes.size();
    for (int i = 0; i < nodeCount; ++i) {
        // The product with the sweep makes the expression double before it is divided, so no
        // integer division occurs: from 0 to 90 in 3 segments, i = 1 gives 30 degrees.
        const double angle = (i * (endAngle - startAngle) / segments + startAngle) * kDegree;
        nodes.push_back(MakeNode(i + 1, radius * std::cos(angle), radius * std::sin(angle), 0.0));
    }
    // On a closed arc the last member returns to the first node; with 4 segments it joins 4 and 1.
    for (int i = 0; i < segments; ++i) {
        kyBm member(i + 1);
        member.node1 = nodes[first + i].number;
        member.node2 = nodes[first + (closed && i == segments - 1 ? 0 : i + 1)].number;
        members.push_back(member);
    }
    ShowTotals("members", nodeCount, segments);
}

void submesh_shell4(std::vector<kyNd>& nodes, std::vector<kyShell4>& shells, const kyNd corners[4], kyShell4& shell,
                    int m, int n, int firstNode, int firstShell)
{
    // m and n are divisors below.
    if (m < 1 || n < 1)
        return;
    // Node number at each grid position, row by row. Existing corner numbers and new ones follow
    // no common formula, so the cells look them up here.
    std::vector<int> grid(static_cast<std::size_t>(m + 1) * (n + 1));
    const auto g = [&](int i, int j) -> int& { return grid[static_cast<std::size_t>(j) * (m + 1) + i]; };

    int nextNode = firstNode;
    for (int j = 0; j <= n; ++j) {
        // Natural coordinates from -1 to 1 across the shell: with n = 4, j = 1 gives -0.5.
        const double eta = 2.0 * j / n - 1.0;
        for (int i = 0; i <= m; ++i) {
            const double xi = 2.0 * i / m - 1.0;
            const bool edgeI = i == 0 || i == m, edgeJ = j == 0 || j == n;
            if (edgeI && edgeJ) {
                // A corner keeps its existing node and uses up no new number, so (m + 1)(n + 1) -
                // 4 nodes are appended, 5 for a 2 by 2 division.
                g(i, j) = i == 0 ? (j == 0 ? shell.node1 : shell.node4) : (j == 0 ? shell.node2 : shell.node3);
                continue;
            }
            // Bilinear weights, in the order of node1 to node4, which corners must follow. They
            // sum to 1 and are 1/4 each at the centre.
            const double w[4] = {(1 - xi) * (1 - eta) / 4, (1 + xi) * (1 - eta) / 4, (1 + xi) * (1 + eta) / 4,
                                 (1 - xi) * (1 + eta) / 4};
            kyNd node(nextNode);
            node.x = node.y = node.z = 0.0;
            for (int c = 0; c < 4; ++c) {
                node.x += w[c] * corners[c].x;
                node.y += w[c] * corners[c].y;
                node.z += w[c] * corners[c].z;
            }
            nodes.push_back(node);
            g(i, j) = nextNode++;
        }
    }

    // Copied before the first cell overwrites the nodes of shell. Later cells start from this
    // copy, so they inherit its other fields, and push_back may move shell if it lies in shells.
    const kyShell4 original = shell;
    int nextShell = firstShell;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            kyShell4* cell = &shell;
            // The first cell reuses shell with its number and status; the other m * n - 1 cells
            // are new records.
            if (i != 0 || j != 0) {
                shells.push_back(original);
                cell = &shells.back();
                cell->number = cell->newNumber = nextShell++;
                cell->status = 0;
            }
            cell->node1 = g(i, j);
            cell->node2 = g(i + 1, j);
            cell->node3 = g(i + 1, j + 1);
            cell->node4 = g(i, j + 1);
        }
}

void GenerateCircularFrame(std::vector<kyNd>& nodes, std::vector<kySupt>& supports, std::vector<kyBm>& members,
                           const std::vector<double>& radial, const std::vector<double>& angles,
                           const std::vector<double>& heights, bool makeMembers, bool makeSupports)
{
    const int nr = static_cast<int>(radial.size());
    const int na = static_cast<int>(angles.size());
    const int nh = static_cast<int>(heights.size());
    if (na <= 1 || nr == 0)
        return;

    double total = 0.0;
    for (double a : angles)
        total += a;
    // The last running sum then falls on the first position and is dropped: {0, 90, 90, 90, 90}
    // gives 0, 90, 180, 270 and a 360 that is not made into nodes, so np is 4.
    const bool closed = is_equal(total, 360.0, 5e-7) && angles[0] == 0.0;
    const std::vector<double> positions = RunningSums(angles);
    const int np = closed ? na - 1 : na;
    const std::vector<double> radii = RunningSums(radial);
    const std::vector<double> levels = Stations(heights);
    const int f = nr * np;
    // Mirrors the node loops: f nodes to a level, nr to a position. With nr = 2 and np = 4, at(1,
    // 2, 1) = 8 + 4 + 1 + 1 = 14.
    const auto at = [&](int g, int p, int l) { return g * f + p * nr + l + 1; };

    int nodeCount = 0;
    for (int g = 0; g <= nh; ++g)
        for (int p = 0; p < np; ++p) {
            const double a = positions[p] * kDegree;
            for (int l = 0; l < nr; ++l) {
                nodes.push_back(MakeNode(++nodeCount, radii[l] * std::cos(a), levels[g], -radii[l] * std::sin(a)));
                if (makeSupports && g == 0)
                    supports.emplace_back(nodeCount);
            }
        }
    if (!makeMembers)
        return;

    // A closed ring with one position left would only join each node to itself.
    const bool rings = !(closed && np == 1);
    int memberCount = 0;
    for (int g = 0; g <= nh; ++g) {
        for (int p = 0; p < np; ++p)
            for (int l = 0; l + 1 < nr; ++l)
                AddMember(members, memberCount, at(g, p, l), at(g, p, l + 1));
        // The loop runs to na, not np: closed with na = 5 and np = 4 it makes 4 members, the last
        // going back to position 0. On an open ring na equals np and the wrap does not occur.
        if (rings)
            for (int l = 0; l < nr; ++l)
                for (int p = 0; p + 1 < na; ++p)
                    AddMember(members, memberCount, at(g, p, l), at(g, p + 1 < np ? p + 1 : 0, l));
        if (g < nh)
            for (int p = 0; p < np; ++p)
                for (int l = 0; l < nr; ++l)
                    AddMember(members, memberCount, at(g, p, l), at(g + 1, p, l));
    }
    ShowTotals("members", nodeCount, memberCount);
}
