/*
 * Builds the display lists of text labels and local axes for nodes, members, shells, bricks,
 * reactions, shell resultants and the mesh model. Each builder opens the scope of its own slot,
 * returns early when nothing it draws is asked for, and otherwise walks the records, composes the
 * text and sends it to the sink. Labels of the structure sit on the displaced nodes in
 * m_DeformedNodes, while lengths, coordinates and axis directions come from the model nodes in the
 * document, so a deflected view still states the model's data. Frozen records and those outside
 * the annotation scope are passed over, and the result lists also depend on ShownResult.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "app/shell/CMainDoc.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyListScope.h"
#include "fem/elements/CkyBmGroup.h"
#include "fem/elements/CkyShell4Group.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsConstants.h"

namespace {

using S = DisplayListSlot;

// The items of m_nAnnotate.
enum Item {
    // These values are what Annotated is asked with, so they must stay in step with the positions
    // in m_nAnnotate; no item here has the number 19.
    NodeNumber = 0,
    NodeCoordinates = 1,
    MemberNumber = 2,
    MemberLength = 3,
    MemberSection = 4,
    MemberMaterial = 5,
    MemberAxes = 6,
    ShellNumber = 7,
    ShellThickness = 8,
    ShellMaterial = 9,
    ShellAxes = 10,
    BrickNumber = 11,
    BrickMaterial = 12,
    AxesLabels = 13,
    Reactions = 14,
    MembraneResultants = 15,
    BendingResultants = 16,
    MemberRcCriteria = 17,
    PlateRcCriteria = 18,
    SteelCriteria = 20,
    Linearity = 21,
    MemberSelfWeight = 22,
    ShellSelfWeight = 23,
    BrickSelfWeight = 24,
    MemberActivation = 25,
    ShellActivation = 26,
    BrickActivation = 27,
    MeshRegions = 28,
    MeshHoles = 29,
    MeshInternalPoints = 30,
    MeshTrees = 31,
    MeshLines = 32,
    MeshPoints = 33,
    MeshPointCoordinates = 34,
};

bool frozen(int status)
{
    // Bit 2 marks a frozen record whatever the other bits say: status 3 is selected and frozen,
    // and the builders test this first, so it gets no label.
    return (status & 2) != 0;
}

kyPoint at(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

// Appends part after sep, the separator only when text already holds something.
void append(std::string& text, const char* sep, const std::string& part)
{
    if (!text.empty())
        text += sep;
    text += part;
}

std::string self_weight(int excluded)
{
    return excluded ? "Self weight excluded" : "Self weight included";
}

std::string activation(int inactive)
{
    return inactive ? "Inactive" : "Active";
}

template <class T> std::string numbered(const char* fmt, const std::vector<T>& records, int number)
{
    // fmt must take an integer and then a string, and T needs a number and a label. With
    // "Sec%d-%s", section 2 labelled RECT becomes "Sec2-RECT".
    T r;
    GetRecordById(r, records, number);
    return kyFormat(fmt, r.number, r.label.c_str());
}

// A value in the number format of a precision index: 0 to 5 fixed with 1 to 6 decimals, 6 to 11 the
// exponent form with as many.
std::string formatted(double value, int precision)
{
    // Indices outside 0 to 11 are clamped, so -1 acts as 0. For 1234.5, index 2 gives "1234.500"
    // and index 7 gives "1.23e+03".
    const int p = precision < 0 ? 0 : precision > 11 ? 11 : precision;
    return p < 6 ? kyFormat("%.*f", p + 1, value) : kyFormat("%.*e", p - 5, value);
}

std::string unit_label(const kyUnit& u, int category)
{
    // The range check keeps a bad unit index from reading outside UnitNames; the value is then
    // shown without a unit name.
    const int i = u.unitIndex[category];
    return i >= 0 && i < kUnitCount ? UnitNames[i] : "";
}

} // namespace

bool CMainViewCore::InAnnotateScope(int status) const
{
    // Scope 0 labels every record, scope 1 only the selected ones (bit 1 of the status), and any
    // other value none.
    switch (m_ViewSetting.m_nAnnotateScope) {
    case 0:
        return true;
    case 1:
        return (status & 1) != 0;
    default:
        return false;
    }
}

const kyCombResult* CMainViewCore::ShownResult() const
{
    // Returns null unless there are displaced nodes, a static solution and a valid combination
    // index, so callers must test the pointer before using it. It points into m_CombResults and is
    // good only while that vector is left unchanged.
    const int comb = m_ViewSetting.m_nComb;
    if (m_DeformedNodes.empty() || !m_Doc.HasStaticSolution() || comb < 0 ||
        comb >= static_cast<int>(m_Doc.m_CombResults.size()))
        return nullptr;
    return &m_Doc.m_CombResults[comb];
}

void CMainViewCore::DrawAxisLabels(kyDrawSink& sink, const std::array<kyPoint, 3>& tips)
{
    // The sink is left in the colour of the last axis, so a caller that goes on to draw text must
    // set its own colour again.
    const char* names[3] = {"X", "Y", "Z"};
    const kyRGB colours[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        sink.Color(colours[i]);
        sink.Text(9, tips[i], names[i]);
    }
}

void CMainViewCore::BuildNodeAnnotationList(kyDrawSink& sink)
{
    kyListScope list(sink, S::NodeLabels);
    if (!Annotated(NodeNumber) && !Annotated(NodeCoordinates))
        return;
    sink.Color(ColorOf(ColorIndex("Node-Annotation")));
    for (const kyNd& n : m_DeformedNodes) {
        if (frozen(n.status) || !InAnnotateScope(n.status))
            continue;
        // With both items on, node 3 reads "N3 (0, 3, 0)"; with coordinates alone append leaves
        // out the leading space.
        std::string text;
        if (Annotated(NodeNumber))
            text = kyFormat("N%d", n.number);
        if (Annotated(NodeCoordinates)) {
            // The model's coordinates, not the displaced ones.
            kyNd m;
            GetRecordById(m, m_Doc.m_Nodes, n.number);
            append(text, " ", kyFormat("(%g, %g, %g)", m.x, m.y, m.z));
        }
        if (!text.empty())
            sink.Text(17, at(n), text);
    }
}

void CMainViewCore::BuildMemberAnnotationList(kyDrawSink& sink)
{
    kyListScope list(sink, S::MemberLabels);
    bool any = false;
    // AxesLabels is not in this list because it draws nothing by itself: the letters go to the
    // tips that drawing the axes returns.
    for (int item : {MemberNumber, MemberLength, MemberSection, MemberMaterial, MemberAxes, MemberRcCriteria,
                     SteelCriteria, Linearity, MemberSelfWeight, MemberActivation})
        any = any || Annotated(item);
    if (!any)
        return;
    sink.Color(ColorOf(ColorIndex("Member-Annotation")));
    const char* linearity[3] = {"Linear", "Tension only", "Compression only"};
    for (const kyBm& b : m_Doc.m_Members) {
        if (frozen(b.status) || !InAnnotateScope(b.status))
            continue;
        // Each group of items has a fixed line: 0 for number, length, linearity, self weight and
        // activation, 1 for section and material, 2 for concrete criteria, 3 for steel criteria.
        // The array and the anchor live outside the lambda because the text is drawn after it.
        std::string lines[4];
        kyPoint anchor;
        kyNamingRecord("member", b.number, [&] {
            kyNd shown[2], model[2];
            GatherElementNodes(shown, m_DeformedNodes, b);
            GatherElementNodes(model, m_Doc.m_Nodes, b);
            anchor = (at(shown[0]) + at(shown[1])) / 2.0;
            std::string& l1 = lines[0];
            if (Annotated(MemberNumber))
                l1 = kyFormat("B%d", b.number);
            if (Annotated(MemberLength)) {
                // Measured between model nodes, so deflection does not alter it. Member 7 from (0,
                // 0, 0) to (3, 4, 0) reads "B7 (L = 5.00)".
                const kyPoint d = at(model[1]) - at(model[0]);
                append(l1, " ", kyFormat("(L = %.2f)", std::sqrt(dot(d, d))));
            }
            // The range test guards the index into the three names; any other value adds no text.
            if (Annotated(Linearity) && b.nonlinear >= 0 && b.nonlinear <= 2)
                append(l1, ", ", linearity[b.nonlinear]);
            if (Annotated(MemberSelfWeight))
                append(l1, ", ", self_weight(b.selfWeightExcluded));
            if (Annotated(MemberActivation))
                append(l1, ", ", activation(b.inactive));
            if (Annotated(MemberSection))
                lines[1] = numbered("Sec%d-%s", m_Doc.m_Sections, b.sect);
            if (Annotated(MemberMaterial))
                append(lines[1], ", ", numbered("Mat%d-%s", m_Doc.m_Materials, b.mat));
            if (Annotated(MemberRcCriteria)) {
                // The class decides which table rcCriteria refers to, since beams and columns
                // number their criteria separately: criterion 3 is "RcB3-" with its label for
                // class B, and "RcC3-" for any other class.
                lines[2] = CompareNoCase(b.rcClass, "B") == 0 ? numbered("RcB%d-%s", m_Doc.m_BmRcCrits, b.rcCriteria)
                                                              : numbered("RcC%d-%s", m_Doc.m_ColRcCrits, b.rcCriteria);
                if (b.rcExcluded)
                    lines[2] += ", Excluded";
            }
            if (Annotated(SteelCriteria)) {
                lines[3] = numbered("Sc%d-%s", m_Doc.m_SteelCrits, b.steelCriteria);
                if (b.steelExcluded)
                    lines[3] += ", Excluded";
            }
        });
        // All four lines share one anchor and are kept apart by their placement codes. The code
        // goes with the line index, so an empty line does not shift the others.
        const int placements[4] = {18, 10, 34, 258};
        for (int i = 0; i < 4; ++i)
            if (!lines[i].empty())
                sink.Text(placements[i], anchor, lines[i]);
    }
    if (!Annotated(MemberAxes))
        return;
    // The axes get a pass of their own after all the text, because drawing them and their letters
    // changes the colour that was set once for the member labels.
    for (const kyBm& b : m_Doc.m_Members) {
        if (frozen(b.status) || !InAnnotateScope(b.status))
            continue;
        kyNd shown[2], model[2];
        kyNamingRecord("member", b.number, [&] {
            GatherElementNodes(shown, m_DeformedNodes, b);
            GatherElementNodes(model, m_Doc.m_Nodes, b);
        });
        kyPoint axes[3];
        // Directions come from the model nodes and the member's angle, but the axes are drawn at
        // the midpoint of the displaced member.
        CkyBmGroup::GetLocalAxis(axes, at(model[0]), at(model[1]), b.angle);
        const auto tips = sink.LocalAxes((at(shown[0]) + at(shown[1])) / 2.0, axes, m_ViewSetting.m_dLocalAxesSize);
        if (Annotated(AxesLabels))
            DrawAxisLabels(sink, tips);
    }
}

void CMainViewCore::BuildShellAnnotationList(kyDrawSink& sink)
{
    kyListScope list(sink, S::ShellLabels);
    bool any = false;
    for (int item :
         {ShellNumber, ShellThickness, ShellMaterial, ShellAxes, PlateRcCriteria, ShellSelfWeight, ShellActivation})
        any = any || Annotated(item);
    if (!any)
        return;
    // Kept in a variable because it has to be set again for each shell: here axes and text
    // alternate within one loop.
    const kyRGB colour = ColorOf(ColorIndex("Shell-Annotation"));
    for (const kyShell4& s : m_Doc.m_Shell4s) {
        if (frozen(s.status) || !InAnnotateScope(s.status))
            continue;
        std::string lines[3];
        // Both sets of corners are needed after the lookups: the displaced ones place the labels,
        // the model ones give the axes their directions.
        kyNd shown[4], model[4];
        kyNamingRecord("shell", s.number, [&] {
            GatherElementNodes(shown, m_DeformedNodes, s);
            GatherElementNodes(model, m_Doc.m_Nodes, s);
            if (Annotated(ShellNumber))
                lines[0] = kyFormat("Q%d", s.number);
            if (Annotated(ShellThickness)) {
                kyThick t;
                GetRecordById(t, m_Doc.m_Thicknesses, s.thickness);
                // The separators build up one line: shell 5 of thickness 0.25 with material 1
                // reads "Q5 [0.25]; Mat1-" and the material's label.
                append(lines[0], " ", kyFormat("[%.2f]", t.fThick));
            }
            if (Annotated(ShellMaterial))
                append(lines[0], "; ", numbered("Mat%d-%s", m_Doc.m_Materials, s.mat));
            if (Annotated(PlateRcCriteria)) {
                lines[1] = numbered("RcP%d-%s", m_Doc.m_PlateRcCrits, s.rcCriteria);
                if (s.rcExcluded)
                    lines[1] += ", Excluded";
            }
            if (Annotated(ShellSelfWeight))
                lines[2] = self_weight(s.selfWeightExcluded);
            if (Annotated(ShellActivation))
                append(lines[2], ", ", activation(s.inactive));
        });
        const kyPoint centroid = (at(shown[0]) + at(shown[1]) + at(shown[2]) + at(shown[3])) / 4.0;
        // The axes draw in their own colours.
        sink.Color(colour);
        const int placements[3] = {2, 34, 258};
        for (int i = 0; i < 3; ++i)
            if (!lines[i].empty())
                sink.Text(placements[i], centroid, lines[i]);
        if (Annotated(ShellAxes)) {
            kyPoint axes[3];
            CkyShell4Group::GetLocalAxis(axes, at(model[0]), at(model[1]), at(model[2]), at(model[3]), s.angle);
            const auto tips = sink.LocalAxes(centroid, axes, m_ViewSetting.m_dLocalAxesSize);
            if (Annotated(AxesLabels))
                DrawAxisLabels(sink, tips);
        }
    }
}

void CMainViewCore::BuildBrickAnnotationList(kyDrawSink& sink)
{
    kyListScope list(sink, S::BrickLabels);
    if (!Annotated(BrickNumber) && !Annotated(BrickMaterial) && !Annotated(BrickSelfWeight) &&
        !Annotated(BrickActivation))
        return;
    sink.Color(ColorOf(ColorIndex("Brick-Annotation")));
    for (const kyBrick& b : m_Doc.m_Bricks) {
        if (frozen(b.status) || !InAnnotateScope(b.status))
            continue;
        std::string lines[2];
        kyNd shown[8];
        kyNamingRecord("brick", b.number, [&] {
            GatherElementNodes(shown, m_DeformedNodes, b);
            if (Annotated(BrickNumber))
                lines[0] = kyFormat("H%d", b.number);
            if (Annotated(BrickMaterial))
                append(lines[0], "; ", numbered("Mat%d-%s", m_Doc.m_Materials, b.mat));
        });
        if (Annotated(BrickSelfWeight))
            lines[1] = self_weight(b.selfWeightExcluded);
        if (Annotated(BrickActivation))
            append(lines[1], ", ", activation(b.inactive));
        kyPoint centroid;
        for (const kyNd& n : shown)
            centroid = centroid + at(n);
        // The mean of the eight displaced corners, so the label moves with the brick.
        centroid = centroid / 8.0;
        if (!lines[0].empty())
            sink.Text(2, centroid, lines[0]);
        if (!lines[1].empty())
            sink.Text(258, centroid, lines[1]);
    }
}

void CMainViewCore::BuildReactionList(kyDrawSink& sink)
{
    kyListScope list(sink, S::ReactionLabels);
    const kyCombResult* result = ShownResult();
    // The null test on result has to come before its reactions are read.
    if (!Annotated(Reactions) || !result || result->reactions.empty())
        return;
    sink.Color(ColorOf(ColorIndex("Nodal-Resultant-Annotation")));
    const kyUnit& u = m_Doc.m_Unit;
    // Joins three components in one number format and ends with the unit, as in "1.00, 2.00, 3.00
    // kN" for precision index 1 and a unit named kN.
    auto three = [](const double* v, int precision, const std::string& unit) {
        return formatted(v[0], precision) + ", " + formatted(v[1], precision) + ", " + formatted(v[2], precision) +
               " " + unit;
    };
    const std::string force = unit_label(u, UC_FORCE), moment = unit_label(u, UC_MOMENT);
    for (const kyResult6Val& r : result->reactions) {
        kyNd n;
        // A reaction carries only a node number, so both its position and its status are taken
        // from the displaced node.
        kyNamingRecord("reaction", r.number, [&] { GetRecordById(n, m_DeformedNodes, r.number); });
        if (frozen(n.status) || !InAnnotateScope(n.status))
            continue;
        // Components 0 to 2 are forces and 3 to 5 moments, each with the precision and unit of its
        // own category; two placement codes keep the texts apart at the node.
        sink.Text(66, at(n), three(r.values, u.precision[UC_FORCE], force));
        sink.Text(258, at(n), three(r.values + 3, u.precision[UC_MOMENT], moment));
    }
}

// Serves both resultant lists: bending chooses the annotation item to test and the stress table to
// read, and slot must be the list that goes with it.
void CMainViewCore::BuildShellResultantList(kyDrawSink& sink, DisplayListSlot slot, bool bending)
{
    kyListScope list(sink, slot);
    const kyCombResult* result = ShownResult();
    if (!Annotated(bending ? BendingResultants : MembraneResultants) || !result || result->shell4Stresses.empty())
        return;
    sink.Color(ColorOf(ColorIndex("Nodal-Resultant-Annotation")));
    const int fp = m_Doc.m_Unit.precision[UC_FORCE], mp = m_Doc.m_Unit.precision[UC_MOMENT];
    // The results are in model shell order; a shorter list than the shells has nothing for the rest.
    const std::size_t count = std::min(m_Doc.m_Shell4s.size(), result->shell4Stresses.size());
    // Results are matched by position and not by shell number, so a skipped shell must still use
    // up its index. With 10 shells and 6 results only the first 6 can be labelled.
    for (std::size_t i = 0; i < count; ++i) {
        const kyShell4& s = m_Doc.m_Shell4s[i];
        // Inactive shells get no resultants, although the shell annotation list does label them.
        if (s.inactive || frozen(s.status) || !InAnnotateScope(s.status))
            continue;
        kyNd c[4];
        kyNamingRecord("shell", s.number, [&] { GatherElementNodes(c, m_DeformedNodes, s); });
        const kyPoint centre = (at(c[0]) + at(c[1]) + at(c[2]) + at(c[3])) / 4.0;
        const kyShellStress& r = result->shell4Stresses[i];
        for (int k = 0; k < 4; ++k) {
            // Halfway from the corner toward the centre, so that the labels of neighbours do not meet.
            const kyPoint p = (at(c[k]) + centre) / 2.0;
            if (bending) {
                // The first plate value is written with the force precision and the other two with
                // the moment precision; the membrane values both use the force precision.
                sink.Text(34, p, formatted(r.plateNodal[k][0], fp));
                sink.Text(2, p, formatted(r.plateNodal[k][1], mp));
                sink.Text(66, p, formatted(r.plateNodal[k][2], mp));
            } else {
                sink.Text(18, p, formatted(r.membraneNodal[k][0], fp));
                sink.Text(10, p, formatted(r.membraneNodal[k][1], fp));
            }
        }
    }
}

void CMainViewCore::BuildMembraneResultantList(kyDrawSink& sink)
{
    BuildShellResultantList(sink, S::MembraneResultantLabels, false);
}

void CMainViewCore::BuildBendingResultantList(kyDrawSink& sink)
{
    BuildShellResultantList(sink, S::BendingResultantLabels, true);
}

namespace {

const kyMeshPoint* mesh_point(const kyMesh& mesh, int number)
{
    // Points are keyed by text, so number 12 is looked up as "P12". The pointer refers to the
    // entry in the mesh's own map; null means there is no such point.
    const auto p = mesh.points.find("P" + std::to_string(number));
    return p == mesh.points.end() ? nullptr : &p->second;
}

kyPoint at(const kyMeshPoint& p)
{
    return kyPoint(p.x, p.y, p.z);
}

// Where the name of a region, hole or tree goes: the mean of the distinct points of its curves; none when
// its curves name no point.
bool mean_of(const kyMesh& mesh, const std::vector<std::string>& curves, kyPoint& out)
{
    // A set, because neighbouring curves share end points. For curves 1-2 and 2-3 with x at 0, 3
    // and 9 the mean is 4; counting point 2 twice would give 3.75.
    std::set<int> numbers;
    for (const std::string& name : curves) {
        const auto c = mesh.curves.find(name);
        if (c != mesh.curves.end())
            numbers.insert(c->second.points.begin(), c->second.points.end());
    }
    kyPoint sum;
    int n = 0;
    for (int number : numbers)
        if (const kyMeshPoint* p = mesh_point(mesh, number)) {
            // Numbers without a point are left out of both the sum and the count, so they do not
            // pull the mean toward the origin.
            sum = sum + at(*p);
            ++n;
        }
    // Avoids dividing by zero and leaves out untouched, so callers may use it only after a true
    // return.
    if (n == 0)
        return false;
    out = sum / n;
    return true;
}

} // namespace

void CMainViewCore::AnnotateMeshCurve(kyDrawSink& sink, const std::string& curveName)
{
    const kyMesh& mesh = m_Doc.m_Mesh;
    const auto curve = mesh.curves.find(curveName);
    // A name that matches no curve, or a curve without points, is passed over silently, and the
    // points.front() and back() calls below rely on that.
    if (curve == mesh.curves.end() || curve->second.points.empty())
        return;
    const kyMeshCurve& c = curve->second;
    // Only the first and last points are labelled; points between them get no text.
    const int ends[2] = {c.points.front(), c.points.back()};
    const kyMeshPoint* p[2] = {mesh_point(mesh, ends[0]), mesh_point(mesh, ends[1])};
    // The line label needs both ends for its midpoint, while in the loop below an end that exists
    // is labelled even if the other is missing.
    if (Annotated(MeshLines) && p[0] && p[1])
        sink.Text(18, (at(*p[0]) + at(*p[1])) / 2.0, kyFormat("%s  (step=%g)", curveName.c_str(), c.step));
    for (int i = 0; i < 2; ++i) {
        if (!p[i])
            continue;
        const std::string name = kyFormat("P%d", ends[i]);
        const std::string xyz = kyFormat("(%g, %g, %g)", p[i]->x, p[i]->y, p[i]->z);
        // Name and coordinates go out as one text when both are wanted, because two texts with the
        // same placement at one point would overlap.
        if (Annotated(MeshPoints) && Annotated(MeshPointCoordinates))
            sink.Text(18, at(*p[i]), name + " " + xyz);
        else if (Annotated(MeshPoints))
            sink.Text(18, at(*p[i]), name);
        else if (Annotated(MeshPointCoordinates))
            sink.Text(18, at(*p[i]), xyz);
    }
}

void CMainViewCore::BuildMeshAnnotationList(kyDrawSink& sink)
{
    kyListScope list(sink, S::MeshLabels);
    // Unlike the other builders there is no test for any item being on: each text below checks its
    // own, and this setting alone switches the whole list off.
    if (!m_ViewSetting.m_bMeshModel)
        return;
    const kyMesh& mesh = m_Doc.m_Mesh;
    sink.Color(ColorOf(ColorIndex("Node-Annotation")));
    for (const auto& [number, region] : mesh.regions) {
        kyPoint mean;
        for (const std::string& name : region.curves)
            AnnotateMeshCurve(sink, name);
        // mean is shared by the region, its holes and its trees; it is read only after mean_of has
        // returned true and so has just written it.
        if (Annotated(MeshRegions) && mean_of(mesh, region.curves, mean))
            sink.Text(18, mean, kyFormat("%s {R%d}", region.label.c_str(), number));
        for (const auto& [holeNumber, hole] : region.holes) {
            for (const std::string& name : hole.curves)
                AnnotateMeshCurve(sink, name);
            // The braces hold the number of the region that owns the hole, not the hole's own: a
            // hole in region 5 reads as its label followed by "{R5}". Trees follow the same rule.
            if (Annotated(MeshHoles) && mean_of(mesh, hole.curves, mean))
                sink.Text(10, mean, kyFormat("%s {R%d}", hole.label.c_str(), number));
        }
        for (const auto& [treeNumber, tree] : region.trees) {
            for (const std::string& name : tree.curves)
                AnnotateMeshCurve(sink, name);
            if (Annotated(MeshTrees) && mean_of(mesh, tree.curves, mean))
                sink.Text(18, mean, kyFormat("%s  {R%d}", tree.label.c_str(), number));
        }
        for (const kyMeshInternalPoint& p : region.internalPoints) {
            // Internal points carry their own coordinates, so they need no lookup in the mesh's
            // point map.
            const kyPoint where(p.x, p.y, p.z);
            // With both items on, point 3 of region 5 reads "PINT3 (1, 2, 0) {R5}"; coordinates
            // alone are drawn without point or region number.
            if (Annotated(MeshInternalPoints) && Annotated(MeshPointCoordinates))
                sink.Text(18, where, kyFormat("PINT%d (%g, %g, %g) {R%d}", p.number, p.x, p.y, p.z, number));
            else if (Annotated(MeshInternalPoints))
                sink.Text(18, where, kyFormat("PINT%d {R%d}", p.number, number));
            else if (Annotated(MeshPointCoordinates))
                sink.Text(18, where, kyFormat("(%g, %g, %g)", p.x, p.y, p.z));
        }
    }
}
