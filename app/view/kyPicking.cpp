/*
 * Decides which nodes and elements a click, rectangle or line touches on the screen, and changes
 * their selected bits accordingly. ProjectNodes makes a copy of the nodes in window coordinates;
 * the tests look up an element's corners in that copy by node number and write the result to the
 * model's own records. The gestures choose between an area test and a click, run the kinds one
 * after the other and collect a hint of the kinds hit. That hint goes to the document's views at
 * the end, also when an exception cuts the gesture short.
 */
#include "app/view/kyPicking.h"

#include <algorithm>
#include <cmath>

#include "app/shell/CMainDoc.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kvsDisplayLayer.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsPolygon.h"
#include "tools/kvsText.h"

namespace {

// Bit 1 of the status freezes an entity; the tests below skip such an entity before looking at its
// geometry.
bool frozen(int status)
{
    return (status & 2) != 0;
}

// Changes bit 0 alone, so the frozen bit and any other flags stay as they were.
void apply(int& status, SelectOp op)
{
    if (op == SelectOp::Select)
        status |= 1;
    else if (op == SelectOp::Unselect)
        status &= ~1;
    else
        status ^= 1;
}

// A binary search, so `projected` must be sorted by node number. ProjectNodes keeps the order of
// the document's nodes, which therefore have to be sorted themselves.
const kyNd& projected_node(const std::vector<kyNd>& projected, int number)
{
    const auto it =
        std::lower_bound(projected.begin(), projected.end(), number, [](const kyNd& n, int k) { return n.number < k; });
    // lower_bound stops at the first number not below the one sought, which may be a higher one:
    // looking for 7 among 5 and 9 lands on 9. An element naming an absent node thus ends in an
    // exception instead of using the wrong corner.
    if (it == projected.end() || it->number != number)
        throw kyException(kyFormat("error finding node %ld", static_cast<long>(number)));
    return *it;
}

// The element's corners in its own order, projected.
std::vector<kyNd> corners(const std::vector<kyNd>& p, const kyBm& m)
{
    return {projected_node(p, m.node1), projected_node(p, m.node2)};
}
std::vector<kyNd> corners(const std::vector<kyNd>& p, const kyShell3& s)
{
    return {projected_node(p, s.node1), projected_node(p, s.node2), projected_node(p, s.node3)};
}
std::vector<kyNd> corners(const std::vector<kyNd>& p, const kyShell4& s)
{
    return {projected_node(p, s.node1), projected_node(p, s.node2), projected_node(p, s.node3),
            projected_node(p, s.node4)};
}
std::vector<kyNd> corners(const std::vector<kyNd>& p, const kyBrick& b)
{
    std::vector<kyNd> c;
    for (int n : {b.node1, b.node2, b.node3, b.node4, b.node5, b.node6, b.node7, b.node8})
        c.push_back(projected_node(p, n));
    return c;
}

using Edges = std::vector<std::pair<kyNd, kyNd>>;

// The outline edges of each kind: a member's one segment, a shell's sides, a brick's twelve edges.
Edges edges_of(const std::vector<kyNd>& c)
{
    Edges e;
    // The number of corners tells the kind: two are a member, eight a brick, and three or four a
    // shell, whose last corner joins back to the first.
    if (c.size() == 2) {
        e.push_back({c[0], c[1]});
    } else if (c.size() == 8) {
        kyNd b[8];
        std::copy(c.begin(), c.end(), b);
        std::array<std::pair<kyNd, kyNd>, 12> twelve;
        GetBrickEdges(b, twelve);
        e.assign(twelve.begin(), twelve.end());
    } else {
        for (std::size_t i = 0; i < c.size(); ++i)
            e.push_back({c[i], c[(i + 1) % c.size()]});
    }
    return e;
}

kyPoint xy(const kyNd& n)
{
    // Depth is dropped because the hit tests work in the plane of the window.
    return kyPoint(n.x, n.y, 0.0);
}

template <typename Element>
bool select_in_rect(const std::vector<kyNd>& projected, std::vector<Element>& elements, const kyPickRect& dragged,
                    SelectOp op)
{
    const kyPickRect r = dragged.Normalised();
    // The direction has to be read from the rectangle as dragged, since normalising swaps the
    // sides and loses it.
    const bool crossing = dragged.right < dragged.left;
    // Reports hits, not changed bits: Select on an element that was already selected still gives
    // true.
    bool any = false;
    for (Element& e : elements) {
        if (frozen(e.status))
            continue;
        const std::vector<kyNd> c = corners(projected, e);
        // Window rule: all corners must lie inside. It also serves as a quick accept for a
        // crossing drag.
        bool hit = std::all_of(c.begin(), c.end(), [&](const kyNd& n) { return r.Contains(n.x, n.y); });
        // A crossing drag also takes an element with one edge meeting the rectangle. A small
        // rectangle drawn wholly within the face of a shell meets no edge and does not select it.
        if (!hit && crossing)
            for (const auto& [a, b] : edges_of(c))
                if (clipLine(CPoint(r.left, r.top), CPoint(r.right, r.bottom), xy(a), xy(b))) {
                    hit = true;
                    break;
                }
        if (hit) {
            apply(e.status, op);
            any = true;
        }
    }
    return any;
}

// Whether the element is under the box, and its depth.
bool hit_by(const std::vector<kyNd>& c, const kyPickRect& box)
{
    if (c.size() == 2)
        return clipLine(CPoint(box.left, box.top), CPoint(box.right, box.bottom), xy(c[0]), xy(c[1]));
    // Faces are tested against the centre of the box alone, while a member's segment may touch the
    // box anywhere. For a click at x = 100 the box runs from 95 to 105 and the centre is 100
    // again.
    const kyPoint centre((box.left + box.right) / 2, (box.top + box.bottom) / 2, 0.0);
    auto inside = [&](std::initializer_list<int> corner) {
        std::vector<kyPoint> poly;
        for (int k : corner)
            poly.push_back(xy(c[static_cast<std::size_t>(k)]));
        return inpolygon(poly.data(), static_cast<int>(poly.size()), centre) != 0;
    };
    if (c.size() == 3)
        return inside({0, 1, 2});
    if (c.size() == 4)
        return inside({0, 1, 2, 3});
    // The six faces of a brick, with corners listed around the perimeter so that each polygon is
    // simple. They follow the same numbering as GetBrickEdges: 0 to 3 and 4 to 7 are opposite
    // faces, joined by 0-4, 1-5, 2-6 and 3-7.
    for (auto face :
         {std::initializer_list<int>{0, 1, 2, 3}, {4, 5, 6, 7}, {1, 2, 6, 5}, {0, 3, 7, 4}, {2, 3, 7, 6}, {0, 1, 5, 4}})
        if (inside(face))
            return true;
    return false;
}

template <typename Element>
int nearest_element(const std::vector<kyNd>& projected, const std::vector<Element>& elements, const kyPickRect& box)
{
    // A negative index means no hit yet, so bestDepth is not read before a first hit has set it.
    int best = -1;
    double bestDepth = 0.0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (frozen(elements[i].status))
            continue;
        const std::vector<kyNd> c = corners(projected, elements[i]);
        if (!hit_by(c, box))
            continue;
        // The depth is the mean over the element's corners, not the depth under the cursor. A
        // shell with corner depths 0.2, 0.2, 0.6 and 0.6 counts as 0.4 and loses to one at 0.3,
        // even where its near edge is in front.
        double depth = 0.0;
        for (const kyNd& n : c)
            depth += n.z / static_cast<double>(c.size());
        if (best < 0 || depth < bestDepth) {
            best = static_cast<int>(i);
            bestDepth = depth;
        }
    }
    return best;
}

template <typename Element>
int pick_nearest(const std::vector<kyNd>& projected, std::vector<Element>& elements, const kyPickRect& box, SelectOp op)
{
    // nearest_element gives a position in the vector, whereas the value returned here is the
    // element's number. Callers take a result of 0 or more as a hit.
    const int i = nearest_element(projected, elements, box);
    if (i < 0)
        return -1;
    Element& e = elements[static_cast<std::size_t>(i)];
    apply(e.status, op);
    return e.number;
}

template <typename Element>
bool select_along_line(const std::vector<kyNd>& projected, std::vector<Element>& elements, CPoint s, CPoint t,
                       SelectOp op)
{
    bool any = false;
    for (Element& e : elements) {
        if (frozen(e.status))
            continue;
        // The element is changed at its first crossed edge and the loop left. A line through a
        // shell usually crosses two sides, and toggling at both would put the bit back where it
        // was.
        for (const auto& [a, b] : edges_of(corners(projected, e))) {
            double x = 0.0, y = 0.0;
            if (line_intersect2d(s.x, s.y, t.x, t.y, a.x, a.y, b.x, b.y, &x, &y)) {
                apply(e.status, op);
                any = true;
                break;
            }
        }
    }
    return any;
}

// Sends the hint gathered so far when a damaged record stops the gesture, so that no view keeps showing
// the flags as they were before the part of the gesture that did run.
template <typename Body> int updating_views(CMainDoc& doc, Body body)
{
    // `hint` holds the kinds already found hit and `trying` the kind being worked on. When a throw
    // interrupts that kind, some of its bits may have changed already, so it is added to the
    // update.
    int hint = 0, trying = 0;
    try {
        body(hint, trying);
    } catch (...) {
        doc.UpdateAllViews(hint | trying);
        throw;
    }
    // A gesture that changed no flag (a click on the background) leaves every list and picture as it is.
    if (hint != 0)
        doc.UpdateAllViews(hint);
    return hint;
}

} // namespace

kyPickRect kyPickRect::Normalised() const
{
    // Contains finds nothing in a rectangle whose left is not below its right, so a drag up or to
    // the left has to pass through here first.
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

bool kyPickRect::Contains(double x, double y) const
{
    // The coordinates are cut to whole pixels before the comparison. In a box from 95 to 105,
    // 104.9 becomes 104 and is inside, while 105.0 is outside.
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    return left <= ix && ix < right && top <= iy && iy < bottom;
}

kyPickRect PickBox(int x, int y)
{
    return {x - 5, y - 5, x + 5, y + 5};
}

std::vector<kyNd> ProjectNodes(const CMainViewCore& view)
{
    // The copy keeps the numbers and their order, which projected_node needs. The selection
    // functions read the frozen bit from the model's records, not from the copy.
    std::vector<kyNd> projected = view.Doc().m_Nodes;
    for (kyNd& n : projected) {
        // All three coordinates go into the projection before one of them is overwritten.
        const kyWinPoint w = view.Project(kyPoint(n.x, n.y, n.z));
        n.x = w.x;
        n.y = w.y;
        n.z = w.z;
    }
    return projected;
}

bool SelectNodesInRect(const std::vector<kyNd>& projected, std::vector<kyNd>& nodes, const kyPickRect& rect,
                       SelectOp op)
{
    const kyPickRect r = rect.Normalised();
    bool any = false;
    for (kyNd& n : nodes) {
        if (frozen(n.status))
            continue;
        // Matched by number rather than by position, so the two vectors need not run in parallel.
        const kyNd& p = projected_node(projected, n.number);
        if (r.Contains(p.x, p.y)) {
            apply(n.status, op);
            any = true;
        }
    }
    return any;
}

bool SelectMembersInRect(const std::vector<kyNd>& projected, std::vector<kyBm>& members, const kyPickRect& rect,
                         SelectOp op)
{
    return select_in_rect(projected, members, rect, op);
}

bool SelectShell3sInRect(const std::vector<kyNd>& projected, std::vector<kyShell3>& shells, const kyPickRect& rect,
                         SelectOp op)
{
    return select_in_rect(projected, shells, rect, op);
}

bool SelectShell4sInRect(const std::vector<kyNd>& projected, std::vector<kyShell4>& shells, const kyPickRect& rect,
                         SelectOp op)
{
    return select_in_rect(projected, shells, rect, op);
}

bool SelectBricksInRect(const std::vector<kyNd>& projected, std::vector<kyBrick>& bricks, const kyPickRect& rect,
                        SelectOp op)
{
    return select_in_rect(projected, bricks, rect, op);
}

int PickNearestNode(const std::vector<kyNd>& projected, std::vector<kyNd>& nodes, const kyPickRect& box, SelectOp op)
{
    // Points into `nodes`, which must not grow or shrink before the operation is applied below.
    kyNd* best = nullptr;
    double bestDepth = 0.0;
    for (kyNd& n : nodes) {
        if (frozen(n.status))
            continue;
        const kyNd& p = projected_node(projected, n.number);
        // A node has to lie inside the box itself. The strict comparison keeps the earlier of two
        // nodes at the same depth.
        if (box.Contains(p.x, p.y) && (!best || p.z < bestDepth)) {
            best = &n;
            bestDepth = p.z;
        }
    }
    if (!best)
        return -1;
    apply(best->status, op);
    return best->number;
}

int PickNearestMember(const std::vector<kyNd>& projected, std::vector<kyBm>& members, const kyPickRect& box,
                      SelectOp op)
{
    return pick_nearest(projected, members, box, op);
}

int PickNearestShell3(const std::vector<kyNd>& projected, std::vector<kyShell3>& shells, const kyPickRect& box,
                      SelectOp op)
{
    return pick_nearest(projected, shells, box, op);
}

int PickNearestShell4(const std::vector<kyNd>& projected, std::vector<kyShell4>& shells, const kyPickRect& box,
                      SelectOp op)
{
    return pick_nearest(projected, shells, box, op);
}

int PickNearestBrick(const std::vector<kyNd>& projected, std::vector<kyBrick>& bricks, const kyPickRect& box,
                     SelectOp op)
{
    return pick_nearest(projected, bricks, box, op);
}

int GetBrickEdges(const kyNd (&c)[8], std::array<std::pair<kyNd, kyNd>, 12>& edges)
{
    // Four edges around the first face, four around the opposite one, then the four that join
    // them.
    static constexpr int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                         {6, 7}, {7, 4}, {1, 5}, {0, 4}, {3, 7}, {2, 6}};
    for (int i = 0; i < 12; ++i)
        edges[static_cast<std::size_t>(i)] = {c[pairs[i][0]], c[pairs[i][1]]};
    return 12;
}

int FindMemberInRectangle(const std::vector<kyNd>& projected, const std::vector<kyBm>& members, const kyPickRect& box)
{
    // The result is an index into `members`, not a member number, unlike the PickNearest
    // functions.
    return nearest_element(projected, members, box);
}

int PickAtPoint(CkyStruct& m, const std::vector<kyNd>& projected, int x, int y, SelectOp op, int mask)
{
    // Kind comes before depth: a node in the box wins even when a shell lies nearer to the viewer,
    // so nodes on a surface stay pickable.
    const kyPickRect box = PickBox(x, y);
    if ((mask & PickMask::Nodes) && PickNearestNode(projected, m.m_Nodes, box, op) >= 0)
        return PickHint::Nodes;
    if ((mask & PickMask::Members) && PickNearestMember(projected, m.m_Members, box, op) >= 0)
        return PickHint::Members;
    if ((mask & PickMask::Shell3s) && PickNearestShell3(projected, m.m_Shell3s, box, op) >= 0)
        return PickHint::Shell3s;
    if ((mask & PickMask::Shell4s) && PickNearestShell4(projected, m.m_Shell4s, box, op) >= 0)
        return PickHint::Shell4s;
    if ((mask & PickMask::Bricks) && PickNearestBrick(projected, m.m_Bricks, box, op) >= 0)
        return PickHint::Bricks;
    return 0;
}

namespace {

// A gesture over an area (a rectangle or a line) or, when too small for one, a click at its start.
// `kinds` runs the area test of each kind through `kind`.
template <typename Kinds>
int run_gesture(CMainDoc& doc, const std::vector<kyNd>& projected, bool overArea, CPoint start, SelectOp op,
                Kinds kinds)
{
    return updating_views(doc, [&](int& hint, int& trying) {
        if (!overArea) {
            // A click can stop on a damaged record in any of the kinds, so all of them are named
            // as possibly changed before the search begins.
            trying = PickHint::Nodes | PickHint::Members | PickHint::Shell3s | PickHint::Shell4s | PickHint::Bricks;
            hint = PickAtPoint(doc, projected, start.x, start.y, op);
            return;
        }
        // Passes `kinds` a callback that runs one area test. `trying` must be set before the test,
        // so that a throw inside it is charged to the right kind; the hints of finished kinds add
        // up in `hint`.
        kinds([&](int kindHint, auto select) {
            trying = kindHint;
            if (select())
                hint |= kindHint;
        });
    });
}

} // namespace

int SelectGesture(CMainDoc& doc, const std::vector<kyNd>& projected, bool dragged, const kyPickRect& rect, bool control)
{
    // With Control held the operation is Select, which can add to a selection but not take from
    // it.
    const SelectOp op = control ? SelectOp::Select : SelectOp::Toggle;
    const bool area = dragged && (std::abs(rect.right - rect.left) > 10 || std::abs(rect.bottom - rect.top) > 10);
    return run_gesture(doc, projected, area, CPoint(rect.left, rect.top), op, [&](auto kind) {
        kind(PickHint::Nodes, [&] { return SelectNodesInRect(projected, doc.m_Nodes, rect, op); });
        kind(PickHint::Members, [&] { return SelectMembersInRect(projected, doc.m_Members, rect, op); });
        kind(PickHint::Shell3s, [&] { return SelectShell3sInRect(projected, doc.m_Shell3s, rect, op); });
        kind(PickHint::Shell4s, [&] { return SelectShell4sInRect(projected, doc.m_Shell4s, rect, op); });
        kind(PickHint::Bricks, [&] { return SelectBricksInRect(projected, doc.m_Bricks, rect, op); });
    });
}

int LineSelectGesture(CMainDoc& doc, const std::vector<kyNd>& projected, bool dragged, CPoint start, CPoint end,
                      bool control)
{
    const SelectOp op = control ? SelectOp::Select : SelectOp::Toggle;
    // Measured along the line, not per axis: a drag of 3 by 4 pixels is exactly 5 long and remains
    // a click.
    const bool area = dragged && std::hypot(end.x - start.x, end.y - start.y) > 5.0;
    // Nodes have no edge to cross, so a line leaves them alone; a line short enough to be a click
    // can still pick one.
    return run_gesture(doc, projected, area, start, op, [&](auto kind) {
        kind(PickHint::Members, [&] { return select_along_line(projected, doc.m_Members, start, end, op); });
        kind(PickHint::Shell3s, [&] { return select_along_line(projected, doc.m_Shell3s, start, end, op); });
        kind(PickHint::Shell4s, [&] { return select_along_line(projected, doc.m_Shell4s, start, end, op); });
        kind(PickHint::Bricks, [&] { return select_along_line(projected, doc.m_Bricks, start, end, op); });
    });
}

std::string SelectionCountsText(const CkyStruct& m)
{
    auto selected = [](const auto& records) {
        return static_cast<int>(
            std::count_if(records.begin(), records.end(), [](const auto& r) { return (r.status & 1) != 0; }));
    };
    std::string line;
    struct Count {
        int count;
        const char *one, *many;
    };
    const Count counts[] = {{selected(m.m_Nodes), "%d node selected; ", "%d nodes selected; "},
                            {selected(m.m_Members), "%d beam selected; ", "%d beams selected; "},
                            {selected(m.m_Shell4s), "%d shell selected; ", "%d shells selected; "},
                            {selected(m.m_Bricks), "%d brick selected; ", "%d bricks selected; "}};
    // Kinds with a count of zero are left out. One node and three beams give "1 node selected; 3
    // beams selected; ", and the loop below strips the trailing separator.
    for (const Count& c : counts)
        if (c.count != 0)
            line += kyFormat(c.count == 1 ? c.one : c.many, c.count);
    if (line.empty())
        return "No relevant objects are selected.";
    while (!line.empty() && (line.back() == ' ' || line.back() == ';'))
        line.pop_back();
    return line;
}
