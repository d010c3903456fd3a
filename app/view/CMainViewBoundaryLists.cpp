/*
 * Fills one display list each for supports, constraints, springs, diaphragms, member releases and
 * mesh curves through a draw sink. Each builder opens a list scope for its slot, walks the
 * matching records of the document, finds where the geometry stands and sends marks, quads or
 * vertices to the sink. Nodes fetched by number come from the deformed set, so those marks follow
 * the displaced shape. Items whose status marks them frozen are passed over. View settings are
 * read while a list is being built, so a change to them shows only after the list is built again.
 */
#include <algorithm>
#include <limits>

#include "app/shell/CMainDoc.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyListScope.h"
#include "fem/elements/CkyBmGroup.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kyPlane.h"

namespace {

// Tests bit value 2 alone, so a status of 3 or 6 counts as frozen while 1 or 4 does not.
bool frozen(int status)
{
    return (status & 2) != 0;
}

kyPoint at(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

} // namespace

void CMainViewCore::BuildSupportList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::Supports);
    const kyRGB line = ColorOf(ColorIndex("Support"));
    const std::array<kyRGBA, 3> faces = {ColorOf(ColorIndex("Support Render Face-1"), 1.0f),
                                         ColorOf(ColorIndex("Support Render Face-2"), 1.0f),
                                         ColorOf(ColorIndex("Support Render Face-3"), 1.0f)};
    for (const kySupt& s : m_Doc.m_Supports) {
        kyNd n;
        // A support carries the number of its node, so the same number serves as the lookup key.
        // The status must be read after this lookup has filled the node.
        kyNamingRecord("support", s.number, [&] { GetRecordById(n, m_DeformedNodes, s.number); });
        if (!frozen(n.status))
            sink.Support(at(n), s.dofFlags, m_Doc.m_bSuppressedDof, m_ViewSetting.m_dSupportSize, faces, line);
    }
}

void CMainViewCore::BuildConstraintList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::Constraints);
    const kyRGB c = ColorOf(ColorIndex("Multi DOF Constraint"));
    for (const kyMultiDofConstraint& m : m_Doc.m_MultiDofConstraints)
        for (int node : {m.node1, m.node2}) {
            kyNd n;
            kyNamingRecord("multi_dof_constraint", m.number, [&] { GetRecordById(n, m_DeformedNodes, node); });
            if (!frozen(n.status))
                sink.MultiDofConstraint(at(n), m_ViewSetting.m_dSupportSize * 0.125, c);
        }
}

void CMainViewCore::BuildSpringList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::Springs);
    const double S = m_ViewSetting.m_dSupportSize;
    sink.Color(ColorOf(ColorIndex("Spring")));
    for (const kySpring& s : m_Doc.m_NodalSprings) {
        kyNd n;
        kyNamingRecord("nodal spring", s.number, [&] { GetRecordById(n, m_DeformedNodes, s.number); });
        if (!frozen(n.status))
            sink.Spring(s, at(n), S, S * 0.125);
    }
    for (const kyCoupledSpring& s : m_Doc.m_CoupledSprings) {
        kyNd n;
        kyNamingRecord("coupled spring", s.number, [&] { GetRecordById(n, m_DeformedNodes, s.number); });
        if (!frozen(n.status))
            sink.CoupledSpring(s, at(n), S, S * 0.125);
    }
    // A line spring shares its number with a member. The member gives the two end nodes, and its
    // own status, not that of the nodes, decides whether the spring is drawn.
    for (const kySpring& s : m_Doc.m_LineSprings) {
        kyBm b;
        kyNd e[2];
        kyNamingRecord("line spring", s.number, [&] {
            GetRecordById(b, m_Doc.m_Members, s.number);
            GatherElementNodes(e, m_DeformedNodes, b);
        });
        // The mark sits halfway between the displaced ends: ends at x = 0 and x = 6 put it at x =
        // 3.
        if (!frozen(b.status))
            sink.Spring(s, (at(e[0]) + at(e[1])) / 2.0, S, S / 6.0);
    }
    for (const kySpring& s : m_Doc.m_Shell4Springs) {
        kyShell4 sh;
        kyNd c[4];
        kyNamingRecord("shell spring", s.number, [&] {
            GetRecordById(sh, m_Doc.m_Shell4s, s.number);
            GatherElementNodes(c, m_DeformedNodes, sh);
        });
        // The mean of the four displaced corners places the mark at the middle of the shell.
        if (!frozen(sh.status))
            sink.Spring(s, (at(c[0]) + at(c[1]) + at(c[2]) + at(c[3])) / 4.0, S, S * 0.25);
    }
}

void CMainViewCore::BuildDiaphragmList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::Diaphragms);
    const CViewSetting& v = m_ViewSetting;
    // The scope above is already open here, so a hidden layer still goes through its slot and
    // draws nothing. Hiding the deformed shape matters only while the deflection scale is not
    // zero.
    if (!v.m_bDiaphragmRender || (v.m_bHideDeformed && v.m_dDeflectionScale != 0.0))
        return;
    const kyRGB c = ColorOf(ColorIndex("Diaphragm"));
    sink.Color(kyRGBA{static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), 0.5f});
    for (const kyDiaphragm& d : m_Doc.m_Diaphragms) {
        // A type other than 0 is drawn as a rectangle around its gathered nodes, while type 0
        // names its four corner nodes itself.
        if (d.type != 0) {
            std::vector<kyNd> nodes;
            kyNd reference;
            int e = -1;
            kyNamingRecord("diaphragm", d.number, [&] { m_Doc.GetRegularDiaphragmNodes(nodes, reference, e, d); });
            // One node that is not frozen is enough to keep the whole diaphragm.
            if (nodes.empty() ||
                std::all_of(nodes.begin(), nodes.end(), [](const kyNd& n) { return frozen(n.status); }))
                continue;
            // The axis index is used below to write into a three-element array, so anything
            // outside 0 to 2, including the initial -1, must stop here.
            if (e < 0 || e > 2)
                continue;
            // Picks the two axes that span the plane: e = 0 gives 1 and 2, e = 1 gives 0 and 2, e
            // = 2 gives 0 and 1.
            const int a = e == 0 ? 1 : 0, b = e == 2 ? 1 : 2;
            auto coord = [](const kyNd& n, int axis) { return axis == 0 ? n.x : axis == 1 ? n.y : n.z; };
            double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
            // lowest() is needed because min() of a double is the smallest positive value, which
            // would spoil the maximum when all coordinates are negative.
            double hi[2] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
            for (const kyNd& n : nodes) {
                lo[0] = std::min(lo[0], coord(n, a));
                hi[0] = std::max(hi[0], coord(n, a));
                lo[1] = std::min(lo[1], coord(n, b));
                hi[1] = std::max(hi[1], coord(n, b));
            }
            const double level = coord(reference, e);
            // The axes a, b and e are always different, so all three elements of p are set before
            // the point is built.
            auto corner = [&](double u, double w) {
                double p[3];
                p[a] = u;
                p[b] = w;
                p[e] = level;
                return kyPoint(p[0], p[1], p[2]);
            };
            // The corners run round the edge; swapping the last two would make the quad cross
            // itself.
            const kyPoint q[4] = {corner(lo[0], lo[1]), corner(hi[0], lo[1]), corner(hi[0], hi[1]),
                                  corner(lo[0], hi[1])};
            sink.Quad(q, 1.0);
        } else {
            kyNd n[4];
            const int numbers[4] = {d.node1, d.node2, d.node3, d.node4};
            kyNamingRecord("diaphragm", d.number, [&] {
                for (int i = 0; i < 4; ++i)
                    GetRecordById(n[i], m_DeformedNodes, numbers[i]);
            });
            if (std::all_of(n, n + 4, [](const kyNd& x) { return frozen(x.status); }))
                continue;
            const kyPoint q[4] = {at(n[0]), at(n[1]), at(n[2]), at(n[3])};
            sink.Quad(q, 1.0);
        }
    }
}

void CMainViewCore::BuildReleaseList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::Releases);
    const CViewSetting& v = m_ViewSetting;
    if (v.m_bHideDeformed && v.m_dDeflectionScale != 0.0)
        return;
    sink.Color(ColorOf(ColorIndex("Release")));
    for (const kyBm& b : m_Doc.m_Members) {
        // Frozen members are dropped before the extended record is worked out for them.
        if (frozen(b.status))
            continue;
        kyBmEx ex;
        kyPoint e1, e2;
        kyNamingRecord("member", b.number, [&] {
            CkyBmGroup::GetBeamEx(ex, b, m_Doc, 1);
            e1 = Displayed(b.node1);
            e2 = Displayed(b.node2);
        });
        // A member without a released freedom has no mark to draw.
        if (ex.releases.end1_Flag.find('1') == std::string::npos &&
            ex.releases.end2_Flag.find('1') == std::string::npos)
            continue;
        sink.Release(ex.releases, e1, e2, ex.localAxes, v.m_dReleaseSize);
    }
}

// Sends vertices in pairs, so the caller must already have begun a Lines primitive. An unknown
// curve name, a missing point or another curve type adds nothing.
void CMainViewCore::DrawMeshCurve(kyDrawSink& sink, const std::string& curveName)
{
    const auto curve = m_Doc.m_Mesh.curves.find(curveName);
    if (curve == m_Doc.m_Mesh.curves.end())
        return;
    const kyMeshCurve& c = curve->second;
    auto point = [&](std::size_t i, kyPoint& out) {
        if (i >= c.points.size())
            return false;
        // The point map is keyed by text: number 12 is looked up as "P12".
        const auto p = m_Doc.m_Mesh.points.find("P" + std::to_string(c.points[i]));
        if (p == m_Doc.m_Mesh.points.end())
            return false;
        out = kyPoint(p->second.x, p->second.y, p->second.z);
        return true;
    };
    kyPoint p1, p2, p3;
    if (c.type == 1 && point(0, p1) && point(1, p2)) {
        sink.Vertex(p1);
        sink.Vertex(p2);
    } else if (c.type == 2 && point(0, p1) && point(1, p2) && point(2, p3)) {
        std::vector<kyPoint> pts;
        kyArc(p1, p2, p3).calculateArcPoints(pts, 50);
        // Lines takes separate pairs, so inner points are sent twice: 4 points give 3 segments and
        // 6 vertices. Starting at 1 also lets an empty list pass.
        for (std::size_t i = 1; i < pts.size(); ++i) {
            sink.Vertex(pts[i - 1]);
            sink.Vertex(pts[i]);
        }
    }
}

void CMainViewCore::BuildMeshModelList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::MeshCurves);
    if (!m_ViewSetting.m_bMeshModel)
        return;
    const int colors[2] = {ColorIndex("Mesh"), ColorIndex("Inactive Mesh")};
    // The first pass draws active regions and the second inactive ones, so the colour is set once
    // per pass.
    for (int pass = 0; pass < 2; ++pass) {
        sink.Color(ColorOf(colors[pass]));
        for (const auto& [id, region] : m_Doc.m_Mesh.regions) {
            if (region.inactive != (pass == 1))
                continue;
            sink.Begin(kyPrimitive::Lines);
            for (const std::string& name : region.curves)
                DrawMeshCurve(sink, name);
            for (const auto& [treeId, tree] : region.trees)
                for (const std::string& name : tree.curves)
                    DrawMeshCurve(sink, name);
            for (const auto& [holeId, hole] : region.holes)
                for (const std::string& name : hole.curves)
                    DrawMeshCurve(sink, name);
            sink.End();
            // The primitive cannot change between Begin and End, so the internal points need a
            // batch of their own.
            sink.Begin(kyPrimitive::Points);
            for (const kyMeshInternalPoint& p : region.internalPoints)
                sink.Vertex(kyPoint(p.x, p.y, p.z));
            sink.End();
        }
    }
}
