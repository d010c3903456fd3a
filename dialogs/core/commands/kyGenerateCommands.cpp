/*
 * Makes new nodes, supports, members, shells and bricks from dialog input or grid points and adds
 * them to the document. The frame, arc and rectangle commands fill a local kyGenerated, which
 * Generate hands to AppendGenerated for numbering and placing before it notifies the document.
 * Non-prismatic members go through EditOnCopy instead, and the grid nodes and the copies by nodes
 * collect their records in a local vector first. New numbers continue from the last one in the
 * table, so existing records keep theirs.
 */
#include "dialogs/core/commands/kyGenerateCommands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyEditOnCopy.h"
#include "dialogs/core/forms/kyGenerateForms.h"
#include "fem/model/kvsGenerators.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsListText.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"
#include "tools/kyPoint.h"

using namespace kvsCmd;

namespace {

constexpr int kFrameHint = 0x44FEE3;
constexpr int kShellHint = 0x4EF2D;
constexpr int kGridNodeHint = 0x4EA21;
// The same rounded factor as in the edit commands, so an angle typed here turns by exactly as much
// as one typed in Rotate.
constexpr double kDegree = 0.017453293;
// Nodes one generation may make: far past any frame an engineer draws, short of exhausting memory.
constexpr double kMaxGeneratedNodes = 2.0e6;
// Likewise for the copies by nodes, whose zero deltas would otherwise stack a quantity's worth in one place.
constexpr std::size_t kMaxGeneratedElements = 1000000;

// The dialog in the document's units; true on OK.
template <typename Form> bool Ask(CMainDoc& doc, kySelectionCommandHost& host, Form& form)
{
    // Must be set before the dialog opens. It points into the document, so the form may not
    // outlive it.
    form.m_pUnit = &doc.m_Unit;
    return host.ShowForm(form) == kyIDOK;
}

// The frame, shell and section commands call this inside their edit step, so a failure while
// reading a list is reported like any other failed generation.
std::vector<double> Parsed(const std::string& text)
{
    std::vector<double> values;
    ParseList(values, text);
    return values;
}

// Called before the generator runs, so nothing large is allocated first. The count is a double
// because a product of list sizes could overflow an integer; 199, 99 and 99 spacings give 200 *
// 100 * 100 = 2000000 nodes, which still passes.
void CheckNodeCount(double nodes)
{
    if (nodes > kMaxGeneratedNodes)
        throw kyException(
            kyFormat("The lists give %.0f nodes; at most %.0f can be generated at once.", nodes, kMaxGeneratedNodes));
}

// What a generator made, numbered from 1 in its own coordinates.
struct kyGenerated {
    std::vector<kyNd> nodes;
    std::vector<kySupt> supports;
    std::vector<kyBm> members;
    std::vector<kyShell3> shells3;
    std::vector<kyShell4> shells4;
};

// Renumbers after the document's last numbers, turns and moves the nodes, and appends everything; the
// supports take the restraint of the chosen kind (1 pinned, 2 fixed).
void AppendGenerated(CMainDoc& doc, kyGenerated& g, const kyGeneratePlacement& place, int supportKind)
{
    // All offsets are read before anything is appended. If the last node is 40, generated node 1
    // becomes 41, and a generated member from 1 to 2 joins 41 and 42; supports, members and shells
    // must all use this same node offset.
    const int nodeOffset = LastRecordNumber(doc.m_Nodes);
    const int memberOffset = LastRecordNumber(doc.m_Members);
    const int shellOffset = LastRecordNumber(doc.m_Shell4s);
    const double angle = place.m_dAngle * kDegree;
    for (kyNd& n : g.nodes) {
        n.number = n.newNumber = n.number + nodeOffset;
        kyPoint p(n.x, n.y, n.z);
        // Turned about the origin first and moved second, so the typed offset is not turned along.
        // Node (1,0,0) turned 90 degrees about Z and moved by (5,0,0) ends at (5,1,0), apart from
        // rounding.
        rotate(&p, 1, angle, place.m_nAxis);
        n.x = p.x + place.m_dX;
        n.y = p.y + place.m_dY;
        n.z = p.z + place.m_dZ;
    }
    for (kySupt& s : g.supports) {
        s.number += nodeOffset;
        // Pinned holds the first three freedoms and releases the last three; any kind other than 1
        // is written as fixed.
        s.dofFlags = supportKind == 1 ? "111000" : "111111";
        std::fill(std::begin(s.displacement), std::end(s.displacement), 0.0);
    }
    for (kyBm& m : g.members) {
        m.number = m.newNumber = m.number + memberOffset;
        m.node1 += nodeOffset;
        m.node2 += nodeOffset;
    }
    for (kyShell4& s : g.shells4) {
        s.number = s.newNumber = s.number + shellOffset;
        s.node1 += nodeOffset;
        s.node2 += nodeOffset;
        s.node3 += nodeOffset;
        s.node4 += nodeOffset;
    }
    // Numbers above the last one, added at the end, keep the node table ascending as long as the
    // generator numbered in order. The search in ByNodes depends on that order.
    doc.m_Nodes.insert(doc.m_Nodes.end(), g.nodes.begin(), g.nodes.end());
    doc.m_Supports.insert(doc.m_Supports.end(), g.supports.begin(), g.supports.end());
    doc.m_Members.insert(doc.m_Members.end(), g.members.begin(), g.members.end());
    doc.m_Shell4s.insert(doc.m_Shell4s.end(), g.shells4.begin(), g.shells4.end());
}

// Generates into local records (nothing of the model changes when that fails), then appends and notifies.
void Generate(CMainDoc& doc, kySelectionCommandHost& host, const std::function<void(kyGenerated&)>& make,
              const kyGeneratePlacement& place, int supportKind, int hint)
{
    try {
        kyGenerated g;
        make(g);
        // A generation without nodes, such as a shell rectangle with a blank list, ends here with
        // neither message nor notice.
        if (g.nodes.empty())
            return;
        AppendGenerated(doc, g, place, supportKind);
    } catch (...) {
        host.Message(EditFailureText(std::current_exception()) + "\nThe model is left as it was.");
        return;
    }
    // Stands outside the try: by now the records are in the document, and the message about an
    // unchanged model would be untrue for a failure in the notice.
    doc.NotifyModelEdited(hint);
}

void RectangularFrame(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyGenerateFrameForm form;
    if (!Ask(doc, host, form))
        return;
    const bool zUp = doc.m_bZVertical != 0;
    Generate(
        doc, host,
        [&](kyGenerated& g) {
            const std::vector<double> dx = Parsed(form.m_strXList), dy = Parsed(form.m_strYList),
                                      dz = Parsed(form.m_strZList);
            // n spacings make n + 1 grid lines, and a blank list still makes one. Lists of 3, 2
            // and 1 spacings give 4 * 3 * 2 = 24 nodes.
            CheckNodeCount((dx.size() + 1.0) * (dy.size() + 1.0) * (dz.size() + 1.0));
            GenerateFrame(g.nodes, g.supports, g.members, dx, dy, dz, true, false);
            // The base is the first level of the model's vertical axis, before the frame is turned.
            if (form.m_nSupports != 0)
                for (const kyNd& n : g.nodes)
                    if ((zUp ? n.z : n.y) == 0.0)
                        g.supports.emplace_back(n.number);
        },
        form, form.m_nSupports, kFrameHint);
}

void CylindricalFrame(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyGenerateCylindricalFrameForm form;
    // Needed before the dialog opens, and read again below to decide whether the rings are stood
    // up.
    form.m_bZVertical = doc.m_bZVertical != 0;
    if (!Ask(doc, host, form))
        return;
    Generate(
        doc, host,
        [&](kyGenerated& g) {
            const std::vector<double> radial = Parsed(form.m_strRadialList), heights = Parsed(form.m_strYList);
            std::vector<double> angles = Parsed(form.m_strAngleList);
            // The rays have to begin at angle 0: a list of 90, 180 becomes 0, 90, 180. A blank
            // list is left blank, as there is no first entry to look at.
            if (!angles.empty() && angles[0] != 0.0)
                angles.insert(angles.begin(), 0.0);
            // Radii and angles count as listed, while the heights gain a base level: 2 radii, 4
            // angles and 3 heights give 2 * 4 * 4 = 32.
            CheckNodeCount(double(radial.size()) * double(angles.size()) * (heights.size() + 1.0));
            GenerateCircularFrame(g.nodes, g.supports, g.members, radial, angles, heights, form.m_bGenerateMembers != 0,
                                  form.m_nSupports != 0);
            // The generator stacks its rings along Y; with Z up they are stood on the XY plane, the angles
            // then running from X towards Y.
            if (form.m_bZVertical)
                for (kyNd& n : g.nodes) {
                    // Saved because n.y is overwritten before n.z needs it. The step is a quarter
                    // turn about X, not a mirroring: (0,3,2) becomes (0,-2,3).
                    const double y = n.y;
                    n.y = -n.z;
                    n.z = y;
                }
        },
        form, form.m_nSupports, kFrameHint);
}

// Makes no supports, so the support kind 0 handed to Generate has nothing to act on.
void ArcMembers(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyGenerateCircularBeamsForm form;
    if (!Ask(doc, host, form))
        return;
    Generate(
        doc, host,
        [&](kyGenerated& g) {
            GenerateArcBeam(g.nodes, g.members, form.m_dStartAngle, form.m_dEndAngle, form.m_dRadius,
                            static_cast<int>(form.m_nSegments));
        },
        form, 0, kFrameHint);
}

void RectangularShells(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyGenerateShellRectangleForm form;
    if (!Ask(doc, host, form))
        return;
    Generate(
        doc, host,
        [&](kyGenerated& g) {
            const std::vector<double> dx = Parsed(form.m_strXList), dy = Parsed(form.m_strYList);
            CheckNodeCount((dx.size() + 1.0) * (dy.size() + 1.0));
            // A list left blank would give a line of nodes and no shell.
            if (dx.empty() || dy.empty())
                return;
            GenerateShell(g.nodes, g.shells3, g.shells4, dx, dy, 4);
        },
        form, 0, kShellHint);
}

void NonPrismaticMembers(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyGenerateNonPrismaticForm form;
    if (!Ask(doc, host, form))
        return;
    // NonPrismaticBeam changes the model it is called on, so it is given the copy; a failure, or a
    // false return from below, then leaves the document alone.
    EditOnCopy(
        doc, host,
        [&form](CkyStruct& model) {
            std::vector<double> lengths = Parsed(form.m_strDistanceList);
            if (lengths.empty())
                return false;
            // One section for each length, numbered on from the last section of the model.
            const std::vector<kySect> sections =
                NonPrismaticSections(lengths, form.m_nType, form.m_dLeftDepth, form.m_dMiddleDepth, form.m_dRightDepth,
                                     form.m_dLeftLengthRatio, form.m_dRightLengthRatio, form.m_dWidth,
                                     LastRecordNumber(model.m_Sections) + 1);
            // Growth of the member table is the sign that members were made. Without it the copy
            // is dropped.
            const std::size_t before = model.m_Members.size();
            model.NonPrismaticBeam(lengths, sections);
            if (model.m_Members.size() <= before)
                return false;
            // Added only after the members exist, so a run that makes none leaves no unused
            // sections behind.
            model.m_Sections.insert(model.m_Sections.end(), sections.begin(), sections.end());
            model.SelectAll(0, 0);
            return true;
        },
        kFrameHint);
}

void NodesFromGrid(CMainDoc& doc, kySelectionCommandHost&)
{
    if (doc.m_GridPoints.empty())
        return;
    const int offset = LastRecordNumber(doc.m_Nodes);
    std::vector<kyNd> nodes;
    nodes.reserve(doc.m_GridPoints.size());
    for (std::size_t i = 0; i < doc.m_GridPoints.size(); ++i) {
        const kyNd& p = doc.m_GridPoints[i];
        // The grid points' own numbers are not used: with a last node of 12, three points become
        // 13, 14 and 15.
        kyNd n(offset + static_cast<int>(i) + 1);
        n.x = p.x;
        n.y = p.y;
        n.z = p.z;
        nodes.push_back(n);
    }
    doc.m_Nodes.insert(doc.m_Nodes.end(), nodes.begin(), nodes.end());
    doc.NotifyModelEdited(kGridNodeHint);
}

// The node fields of each element kind, in order.
constexpr std::array<int kyBm::*, 2> kMemberNodes = {&kyBm::node1, &kyBm::node2};
// Position k here is paired with node delta k of the dialog, so changing the order would shift the
// wrong corner.
constexpr std::array<int kyShell4::*, 4> kShellNodes = {&kyShell4::node1, &kyShell4::node2, &kyShell4::node3,
                                                        &kyShell4::node4};
constexpr std::array<int kyBrick::*, 8> kBrickNodes = {&kyBrick::node1, &kyBrick::node2, &kyBrick::node3,
                                                       &kyBrick::node4, &kyBrick::node5, &kyBrick::node6,
                                                       &kyBrick::node7, &kyBrick::node8};

// Copies each selected element up to m_nQuantities times, adding the node deltas once more for
// each copy. Member 1-2 with deltas 10 and 10 and quantity 3 tries 11-12, 21-22 and 31-32. Only
// node numbers that exist are used: if 21 is missing, that copy is left out and 31-32 is still
// tried.
template <typename T, std::size_t N>
void ByNodes(CMainDoc& doc, kySelectionCommandHost& host, std::vector<T>& elements,
             const std::array<int T::*, N>& nodeFields, const char* none, int hint)
{
    if (std::none_of(elements.begin(), elements.end(), [](const T& e) { return (e.status & 1) != 0; })) {
        host.Message(none);
        return;
    }
    kyGenerateByNodesForm form(static_cast<int>(N));
    if (host.ShowForm(form) != kyIDOK)
        return;
    // A binary search, correct only while the node table is in ascending order of number.
    const auto exists = [&doc](long number) {
        const auto it = std::lower_bound(doc.m_Nodes.begin(), doc.m_Nodes.end(), number,
                                         [](const kyNd& n, long k) { return n.number < k; });
        return it != doc.m_Nodes.end() && it->number == number;
    };
    // The ends of the ascending table are its lowest and highest numbers.
    const long firstNode = doc.m_Nodes.empty() ? 0 : doc.m_Nodes.front().number;
    const long lastNode = doc.m_Nodes.empty() ? 0 : doc.m_Nodes.back().number;
    int next = LastRecordNumber(elements) + 1;
    // Collected apart because growing the table inside the loop over it would invalidate the
    // loop's references.
    std::vector<T> copies;
    for (const T& base : elements) {
        if (!(base.status & 1))
            continue;
        // Accumulated in 64 bits: a large quantity of large deltas must not wrap onto real node numbers.
        std::array<long, N> shift{};
        for (int q = 0; q < form.m_nQuantities; ++q) {
            bool found = true;
            // Runs through all the nodes even after one is missing: only the search is skipped
            // then, never the addition. Leaving early would put the remaining shifts one delta
            // behind for the next copy.
            for (std::size_t k = 0; k < N; ++k) {
                shift[k] += form.m_nNodeDelta[k];
                found = found && exists(static_cast<long>(base.*nodeFields[k]) + shift[k]);
            }
            if (!found) {
                // Once a node runs past the model's numbers it never comes back: the rest of a large
                // quantity would only search in vain.
                bool beyond = false;
                // The sign of the delta decides which end matters. With last node 50, base node 41
                // and delta 10, the first try is 51 and later ones lie further out. A delta of 0
                // never ends the loop.
                for (std::size_t k = 0; k < N; ++k) {
                    const long candidate = static_cast<long>(base.*nodeFields[k]) + shift[k];
                    beyond = beyond || (form.m_nNodeDelta[k] > 0 && candidate > lastNode) ||
                             (form.m_nNodeDelta[k] < 0 && candidate < firstNode);
                }
                if (beyond)
                    break;
                continue;
            }
            // The limit covers the copies of all selected elements together. The return discards
            // them before the table has been touched.
            if (copies.size() >= kMaxGeneratedElements) {
                host.Message(kyFormat("At most %.0f elements can be generated at once.\nThe model is left as it was.",
                                      double(kMaxGeneratedElements)));
                return;
            }
            T copy = base;
            // The original stays selected and the copy does not. A number is drawn only for a copy
            // that is really made, so skipped ones leave no gaps.
            copy.status &= ~1;
            copy.number = copy.newNumber = next++;
            // Counted from the original, as shift already holds the sum of all deltas so far. The
            // cast loses nothing, because the search has found this number among the nodes.
            for (std::size_t k = 0; k < N; ++k)
                copy.*nodeFields[k] = static_cast<int>(base.*nodeFields[k] + shift[k]);
            copies.push_back(copy);
        }
    }
    elements.insert(elements.end(), copies.begin(), copies.end());
    doc.NotifyModelEdited(hint);
}

void Run(CMainDoc& doc, int id, kySelectionCommandHost& host)
{
    switch (id) {
    case ID_genframe:
        RectangularFrame(doc, host);
        break;
    case ID_gencframe:
        CylindricalFrame(doc, host);
        break;
    case ID_genarcmember:
        ArcMembers(doc, host);
        break;
    case ID_genrectshell:
        RectangularShells(doc, host);
        break;
    case ID_gennonprismatic:
        NonPrismaticMembers(doc, host);
        break;
    case ID_gennodesfromgrid:
        NodesFromGrid(doc, host);
        break;
    case ID_genmembersbynodes:
        ByNodes(doc, host, doc.m_Members, kMemberNodes, "No beams are selected", 0x2);
        break;
    case ID_genshellsbynodes:
        ByNodes(doc, host, doc.m_Shell4s, kShellNodes, "No shells are selected", 0x8);
        break;
    case ID_genbricksbynodes:
        ByNodes(doc, host, doc.m_Bricks, kBrickNodes, "No bricks are selected", 0x10);
        break;
    default:
        break;
    }
}

// Each id needs its case in Run, or its registered command would do nothing.
constexpr int kGenerateIds[] = {ID_genframe,          ID_gencframe,        ID_genarcmember,
                                ID_genrectshell,      ID_gennonprismatic,  ID_gennodesfromgrid,
                                ID_genmembersbynodes, ID_genshellsbynodes, ID_genbricksbynodes};

} // namespace

kySect SolidRectangleSection(int number, double b, double d)
{
    kySect s(number);
    s.label = kyFormat("NonPrismatic%d", number);
    s.A = b * d;
    // 1.2 is the shear shape factor of a solid rectangle: 0.3 by 0.5 has an area of 0.15 and shear
    // areas of 0.125.
    s.Ay = s.Az = s.A / 1.2;
    // Iz takes the cube of the depth d and Iy that of the width b, so swapping the arguments swaps
    // the strong and the weak axis.
    s.Iz = b * d * d * d / 12.0;
    s.Iy = d * b * b * b / 12.0;
    // Saint-Venant torsion of a solid rectangle (long side a, short side t), within 1 % of the exact series
    // at every aspect; a t^3 / 3 alone is the thin-strip limit and would make a square 2.4 times too stiff.
    const double a = std::max(b, d), t = std::min(b, d);
    // Lies between 0 for a thin strip and 1 for a square. At least one side must be above zero, or
    // this would be 0 / 0.
    const double r = t / a;
    // For a square of side 1 the bracket is 1/3 - 0.21 * 11/12, about 0.141.
    s.J = a * t * t * t * (1.0 / 3.0 - 0.21 * r * (1.0 - r * r * r * r / 12.0));
    s.Cw = 0.0;
    s.b = b;
    s.d = d;
    s.tf = s.tw = 0.0;
    return s;
}

// Gives each piece one constant depth, taken at its middle. dL and dR are the depths at the ends,
// dM the depth between the haunches, and rL and rR the haunch lengths as fractions of the total.
std::vector<kySect> NonPrismaticSections(const std::vector<double>& lengths, int type, double dL, double dM, double dR,
                                         double rL, double rR, double b, int firstNumber)
{
    double total = 0.0;
    for (double l : lengths)
        total += l;
    std::vector<kySect> sections;
    sections.reserve(lengths.size());
    double start = 0.0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const double t = start + lengths[i] / 2.0;
        start += lengths[i];
        double u = dM;
        // x runs from 1 at the member's end to 0 where the haunch stops. Type 2 keeps the end
        // depth throughout, type 1 follows a parabola and any other type a straight line.
        const auto haunch = [type, dM](double end, double x) {
            return type == 2 ? end : type == 1 ? dM + (end - dM) * x * x : dM + (end - dM) * x;
        };
        // Four lengths of 1 with rL 0.5, dL 0.8 and dM 0.4 put the first middle at 0.5, so x is
        // 0.75 and the straight depth 0.7; the parabola gives 0.625. With positive lengths a ratio
        // of 0 never passes its test, so there is no division by zero. Where the haunches overlap,
        // the left one wins.
        if (t < rL * total)
            u = haunch(dL, 1.0 - t / (rL * total));
        else if (t > (1.0 - rR) * total)
            u = haunch(dR, 1.0 - (total - t) / (rR * total));
        sections.push_back(SolidRectangleSection(firstNumber + static_cast<int>(i), b, u));
    }
    return sections;
}

void AddGenerateCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host)
{
    // The host factory is copied into each entry, and the host it makes lives for one run of the
    // command.
    for (int id : kGenerateIds)
        commands.Add(id, {[id, host](CMainDoc& doc) {
                              const std::unique_ptr<kySelectionCommandHost> h = host();
                              Run(doc, id, *h);
                          },
                          {}});
}
