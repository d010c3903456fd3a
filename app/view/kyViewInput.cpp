/*
 * Turns mouse events and input commands into nodes, elements, loads, measurements, queries and
 * picked base points. OnLButtonDown chooses a handler by the mouse mode, and FindSnap resolves the
 * pixel to a model node or a computed point. Drawing and distance clicks then join the document's
 * m_EnteredNodes, and CompleteDrawStep makes the record once the mode has enough points. Typed
 * points use the same list and the same step, so clicks and typing can be mixed within one
 * element. Mouse moves keep the cursor and the current snap, from which Overlay builds the marker
 * and the rubber lines.
 */
#include "app/view/kyViewInput.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/shell/CMainDoc.h"
#include "app/shell/CkvsCommandPane.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kvsDisplayLayer.h"
#include "app/view/kyPicking.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsConstants.h"
#include "tools/kvsHost.h"
#include "tools/kvsPolygon.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

namespace M = ViewMouseMode;

// Throws instead of overflowing when the last number is INT_MAX. It is evaluated before push_back
// runs, so the element list is still unchanged when the exception leaves.
template <typename Record> int next_number(const std::vector<Record>& records)
{
    if (records.empty())
        return 1;
    if (records.back().number == INT_MAX)
        throw kyException(kyFormat("No %s can be added after %s %ld", Record::name(), Record::name(),
                                   static_cast<long>(records.back().number)));
    return records.back().number + 1;
}

bool is_drawing(int mode)
{
    // The range test relies on the mode constants from DrawNode to DrawBrick being consecutive.
    // Distance is left out because it has its own click handler.
    return (mode >= M::DrawNode && mode <= M::DrawBrick) || mode == M::DrawAreaLoad || mode == M::DrawDiaphragm;
}

// The modes in which a perpendicular foot can be a point: there is a line to be perpendicular to.
bool takes_perpendicular(int mode)
{
    return (mode >= M::DrawMember && mode <= M::DrawBrick) || mode == M::DrawAreaLoad || mode == M::DrawDiaphragm;
}

CPoint pixel(const kyWinPoint& w)
{
    // The casts drop the fraction, so 12.9 becomes pixel 12.
    return CPoint(static_cast<int>(w.x), static_cast<int>(w.y));
}

kyPoint at(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

std::string length_unit(const CMainDoc& doc)
{
    const int i = doc.m_Unit.unitIndex[UC_LENGTH];
    // An index outside the name table gives no unit text instead of reading past the table.
    return i >= 0 && i < kUnitCount ? UnitNames[i] : "";
}

} // namespace

// Needs at least two nodes. The document's current choices count from 0 and the record's
// references from 1, so current section 0 is stored as 1. The caller adds the member to the model.
kyBm DrawnMember(const CMainDoc& doc, int number, const std::vector<kyNd>& nodes)
{
    kyBm b(number);
    b.mat = doc.m_nCurrentMaterial + 1;
    b.sect = doc.m_nCurrentSection + 1;
    b.node1 = nodes[0].number;
    b.node2 = nodes[1].number;
    return b;
}

// Needs at least four nodes, and the order they were entered in becomes the corner order.
kyShell4 DrawnShell4(const CMainDoc& doc, int number, const std::vector<kyNd>& nodes)
{
    kyShell4 s(number);
    s.mat = doc.m_nCurrentMaterial + 1;
    s.thickness = doc.m_nCurrentThickness + 1;
    int* corners[4] = {&s.node1, &s.node2, &s.node3, &s.node4};
    for (std::size_t i = 0; i < 4; ++i)
        *corners[i] = nodes[i].number;
    return s;
}

kyBrick DrawnBrick(const CMainDoc& doc, int number, const std::vector<kyNd>& nodes)
{
    kyBrick b(number);
    b.mat = doc.m_nCurrentMaterial + 1;
    // The pointer table lets the loop fill eight separately named fields. Entry order is kept, so
    // nodes[0] becomes node1 and nodes[7] becomes node8; fewer than eight nodes would be read past
    // the end.
    int* corners[8] = {&b.node1, &b.node2, &b.node3, &b.node4, &b.node5, &b.node6, &b.node7, &b.node8};
    for (std::size_t i = 0; i < 8; ++i)
        *corners[i] = nodes[i].number;
    return b;
}

// Call it after each point has been added to m_EnteredNodes. It stores an element when the mode's
// count is reached and otherwise leaves the points waiting. Here created says that the last point
// made a new node, and status receives the text of a finished measurement and may be empty.
void CompleteDrawStep(CMainDoc& doc, int mode, bool created, const std::function<void(const std::string&)>& status)
{
    std::vector<kyNd>& e = doc.m_EnteredNodes;
    if (e.empty())
        return;
    if (!doc.m_strCurrentCommand.empty() && doc.m_strCurrentCommand != "select")
        doc.m_strLastCommand = doc.m_strCurrentCommand;
    int hint = created ? 0x4EA21 : 0;
    // A polygon being entered shows its path, so every point redraws it.
    const bool pathChanged =
        (mode == M::DrawShell4 || mode == M::DrawAreaLoad || mode == M::DrawDiaphragm || mode == M::DrawBrick) &&
        e.size() > 1;
    // pathChanged was settled before the switch, because completing an element empties the list
    // and its size would no longer tell that a path had been shown.
    if (pathChanged)
        hint = 0x5EA21;
    // Read before the switch, which may clear the list. This is the base for the next typed
    // coordinates.
    doc.m_ptLastPoint = {e.back().x, e.back().y, e.back().z};
    // Set only where a record was stored. A finished record or a new node is reported as an edit;
    // a point that only lengthens the path redraws the views.
    bool completed = false;
    switch (mode) {
    case M::DrawNode:
        e.clear();
        break;
    case M::DrawMember:
        if (e.size() == 2) {
            // A second end on the same node would give a member of no length. Only that point is
            // dropped, and the first end goes on waiting for another.
            if (e[0].number == e[1].number) {
                e.pop_back();
                break;
            }
            doc.m_Members.push_back(DrawnMember(doc, next_number(doc.m_Members), e));
            // Drawing goes on from the second end.
            e.erase(e.begin());
            hint = 0x44FEE3;
            completed = true;
        }
        break;
    case M::DrawShell4:
        if (e.size() == 4) {
            // A fourth corner on the first one is taken back, leaving three corners and room for
            // another fourth.
            if (e[0].number == e[3].number) {
                e.pop_back();
                break;
            }
            doc.m_Shell4s.push_back(DrawnShell4(doc, next_number(doc.m_Shell4s), e));
            e.clear();
            hint = 0x5EF2D;
            completed = true;
        }
        break;
    case M::DrawBrick:
        if (e.size() == 8) {
            doc.m_Bricks.push_back(DrawnBrick(doc, next_number(doc.m_Bricks), e));
            e.clear();
            hint = 0x5EE31;
            completed = true;
        }
        break;
    case M::DrawAreaLoad:
        if (e.size() == 4) {
            // The values given in the area load dialog serve as a template; only the number, the
            // status and the corners are replaced for each load drawn.
            kyAreaload a = doc.m_AreaLoadEntry;
            a.number = -1;
            a.status = 0;
            a.node1 = e[0].number;
            a.node2 = e[1].number;
            a.node3 = e[2].number;
            a.node4 = e[3].number;
            e.clear();
            // The case index has to be valid in both lists, since they are checked separately. If
            // it is not, no load is stored, but the four points are already used up and the path
            // is redrawn.
            const int c = doc.m_nCurrentLoadCase;
            if (c >= 0 && c < static_cast<int>(doc.m_LoadCases.size()) &&
                c < static_cast<int>(doc.m_CaseLoads.size())) {
                doc.m_CaseLoads[static_cast<std::size_t>(c)].areaLoads.push_back(a);
                hint = 0x5EA21;
                completed = true;
            }
        }
        break;
    case M::DrawDiaphragm:
        if (e.size() == 4) {
            kyDiaphragm d(-1);
            // Type 0 marks a diaphragm given by four corners; AddLevelDiaphragms is passed plane +
            // 1 instead.
            d.type = 0;
            d.node1 = e[0].number;
            d.node2 = e[1].number;
            d.node3 = e[2].number;
            d.node4 = e[3].number;
            doc.m_Diaphragms.push_back(d);
            e.clear();
            hint = 0x5EA21;
            completed = true;
        }
        break;
    case M::Distance:
        if (e.size() == 2) {
            const double dx = e[1].x - e[0].x, dy = e[1].y - e[0].y, dz = e[1].z - e[0].z;
            const double toDegrees = 180.0 / 3.141592654;
            if (status)
                status(kyFormat("Dist: %g, Angle in XY Plane: %g, Angle from XY Plane: %g; DX: %g, DY: %g, DZ: %g",
                                std::sqrt(dx * dx + dy * dy + dz * dz), std::atan2(dy, dx) * toDegrees,
                                std::atan2(dz, std::sqrt(dx * dx + dy * dy)) * toDegrees, dx, dy, dz));
            // Cleared so that the next point starts a new measurement.
            e.clear();
        }
        // Returns past the edit notice below, since a measurement changes no record.
        return;
    default:
        break;
    }
    // A new node is an edit even before its element is complete: it is undone and clears the results.
    if (completed || created)
        doc.NotifyModelEdited(hint);
    else if (pathChanged)
        doc.UpdateAllViews(hint);
}

// Adds one diaphragm for each node whose lowest status bit is set and returns how many. It does
// not report the edit; the caller does that when the count is above 0.
int AddLevelDiaphragms(CMainDoc& doc, int type)
{
    int added = 0;
    for (kyNd& n : doc.m_Nodes) {
        if ((n.status & 1) == 0)
            continue;
        kyDiaphragm d(-1);
        d.type = type;
        // The four corners all name the one node, so the record carries a level rather than an
        // outline.
        d.node1 = d.node2 = d.node3 = d.node4 = n.number;
        doc.m_Diaphragms.push_back(d);
        // Taking the bit off keeps a second run from adding the same diaphragms again. A status of
        // 5 becomes 4, so the other bits stay.
        n.status &= ~1;
        ++added;
    }
    return added;
}

kyViewInput::kyViewInput(CMainViewCore& view, kyViewInputWindow& window, int& mouseMode)
    : m_View(view), m_Window(window), m_Mode(mouseMode)
{
}

CMainDoc& kyViewInput::Doc()
{
    return m_View.Doc();
}

CkvsCommandPane* kyViewInput::Pane()
{
    return m_Window.Pane();
}

void kyViewInput::SetPrompt(const char* prompt)
{
    if (CkvsCommandPane* pane = Pane())
        pane->SetPrompt(prompt);
    else {
        // Without a pane the document holds the prompt, and a return to the command prompt has to
        // drop unfinished points here.
        Doc().m_strPrompt = prompt;
        if (std::string(prompt) == kCommandPrompt)
            Doc().m_EnteredNodes.clear();
    }
}

// Accepts the same ids that RunCommand handles, so a new input command must be added to both.
bool kyViewInput::IsInputCommand(int id)
{
    using namespace kvsCmd;
    switch (id) {
    case ID_node:
    case ID_member:
    case ID_shell:
    case ID_brick:
    case ID_query:
    case ID_select:
    case ID_lineselect:
    case ID_distance:
    case ID_areaload:
    case ID_diaphragm:
    case ID_command:
    case ID_perpendicular:
    case ID_clearsnap:
    case 33220:
        return true;
    default:
        // The fraction snaps are tested as a range, which needs their ids to be consecutive.
        return id >= ID_snap2 && id <= ID_snap9;
    }
}

// Returns true when the id belongs to this class, even if the user cancelled its dialog, and false
// for other ids. Most of the work is a change of mode; the clicks that follow do the drawing.
bool kyViewInput::RunCommand(int id)
{
    using namespace kvsCmd;
    CMainDoc& doc = Doc();
    // Starts a drawing command. Points left from an earlier command are dropped, or they would
    // become the first corners of the new element. The keyword is what CompleteDrawStep later
    // stores as the command to repeat.
    auto draw = [&](int mode, const char* keyword, const char* prompt) {
        m_Mode = mode;
        doc.m_EnteredNodes.clear();
        doc.m_strCurrentCommand = keyword;
        SetPrompt(prompt);
    };
    // Running the command a second time returns to Select.
    auto toggle = [&](int mode) { m_Mode = m_Mode == mode ? M::Select : mode; };
    if (id >= ID_snap2 && id <= ID_snap9) {
        // Slot 0 belongs to halves and slot 7 to ninths, so denominator n is found at n - 2, as
        // FindSnap reads it.
        bool& snap = m_bSnapFraction[static_cast<std::size_t>(id - ID_snap2)];
        snap = !snap;
        return true;
    }
    switch (id) {
    case ID_node:
        draw(M::DrawNode, "node", kNodePrompt);
        return true;
    case ID_member:
        draw(M::DrawMember, "member", kPointPrompt);
        return true;
    case ID_shell:
        draw(M::DrawShell4, "shell", kPointPrompt);
        return true;
    case ID_brick:
        draw(M::DrawBrick, "brick", kPointPrompt);
        return true;
    case ID_areaload: {
        // The dialog works on copies, so cancelling it leaves the template and the current load
        // case as they were.
        kyAreaload load = doc.m_AreaLoadEntry;
        int loadCase = doc.m_nCurrentLoadCase;
        if (!m_Window.AskAreaLoad(load, loadCase))
            return true;
        doc.m_AreaLoadEntry = load;
        doc.m_nCurrentLoadCase = loadCase;
        draw(M::DrawAreaLoad, "areaload", kPointPrompt);
        return true;
    }
    case ID_diaphragm: {
        bool picked = false;
        int plane = 0;
        if (!m_Window.AskDiaphragm(picked, plane))
            return true;
        // Either the corners are picked with the mouse, or the marked nodes get their diaphragms
        // at once. The dialog's plane counts from 0, so plane 0 gives type 1.
        if (picked)
            draw(M::DrawDiaphragm, "diaphragm", kPointPrompt);
        else if (AddLevelDiaphragms(doc, plane + 1) > 0)
            doc.NotifyModelEdited(0x4001);
        return true;
    }
    case ID_query:
        toggle(M::Query);
        return true;
    case ID_select:
        m_Mode = M::Select;
        doc.SetModifiedFlag(true);
        return true;
    case ID_lineselect:
        m_Mode = M::LineSelect;
        doc.SetModifiedFlag(true);
        return true;
    case ID_distance:
        m_Mode = M::Distance;
        doc.m_EnteredNodes.clear();
        return true;
    case ID_command:
        doc.SetModifiedFlag(true);
        m_Mode = M::Select;
        SetPrompt(kCommandPrompt);
        return true;
    case 33220:
        m_Mode = M::Select;
        m_Window.Repaint();
        return true;
    case ID_perpendicular:
        m_bSnapPerpendicular = !m_bSnapPerpendicular;
        return true;
    case ID_clearsnap:
        // Clears the eight fraction snaps only; the perpendicular snap keeps its setting.
        m_bSnapFraction.fill(false);
        return true;
    default:
        return false;
    }
}

// Gives 1 or 0 for a command that can show a check mark and -1 for one that has none, so -1 must
// not be read as unchecked.
int kyViewInput::CheckOf(int id) const
{
    using namespace kvsCmd;
    if (id >= ID_snap2 && id <= ID_snap9)
        return m_bSnapFraction[static_cast<std::size_t>(id - ID_snap2)] ? 1 : 0;
    switch (id) {
    case ID_perpendicular:
        return m_bSnapPerpendicular ? 1 : 0;
    case ID_query:
        return m_Mode == M::Query;
    case ID_select:
        return m_Mode == M::Select;
    case ID_lineselect:
        return m_Mode == M::LineSelect;
    case ID_distance:
        return m_Mode == M::Distance;
    case ID_node:
        return m_Mode == M::DrawNode;
    case ID_member:
        return m_Mode == M::DrawMember;
    case ID_shell:
        return m_Mode == M::DrawShell4;
    case ID_brick:
        return m_Mode == M::DrawBrick;
    default:
        return -1;
    }
}

// Tries the targets in a fixed order: nodes, shown grid points, fractions of a member, then the
// perpendicular foot. The first hit wins, so a node hides a grid point under the same cursor. It
// changes nothing, which lets every mouse move call it.
std::optional<kySnap> kyViewInput::FindSnap(int x, int y) const
{
    const CMainDoc& doc = m_View.Doc();
    // The projected list is used index for index with m_Nodes, so both must have the same order
    // and length.
    const std::vector<kyNd> projected = ProjectNodes(m_View);
    const kyPickRect box = PickBox(x, y);
    // The node nearest the viewer; frozen ones are not there to be hit.
    const kyNd* best = nullptr;
    for (std::size_t i = 0; i < projected.size(); ++i)
        if ((doc.m_Nodes[i].status & 2) == 0 && box.Contains(projected[i].x, projected[i].y) &&
            (!best || projected[i].z < best->z))
            best = &projected[i];
    if (best) {
        kySnap s;
        // The offset into the projected list finds the model's own record. The projected one holds
        // window coordinates and must not be entered as a node.
        s.node = doc.m_Nodes[static_cast<std::size_t>(best - projected.data())];
        s.win = CPoint(static_cast<int>(best->x), static_cast<int>(best->y));
        return s;
    }
    if (m_View.m_ViewSetting.m_bDrawingGrid) {
        const kyProjectedGridPoint* grid = nullptr;
        for (const kyProjectedGridPoint& g : m_View.m_ProjectedGridPoints)
            if (box.Contains(g.win.x, g.win.y) && (!grid || g.win.z < grid->win.z))
                grid = &g;
        if (grid) {
            kySnap s;
            s.kind = kySnap::Kind::Grid;
            s.node = grid->node;
            // A grid point is not yet a node of the model; -1 marks that, and EnterPoint makes the
            // node when it is clicked.
            s.node.number = -1;
            s.win = pixel(grid->win);
            return s;
        }
    }
    // One member through the pick box supplies the candidates for both of the snaps that follow.
    const int m = FindMemberInRectangle(projected, doc.m_Members, box);
    if (m < 0)
        return std::nullopt;
    const kyBm& member = doc.m_Members[static_cast<std::size_t>(m)];
    kyNd ends[2];
    GatherElementNodes(ends, doc.m_Nodes, member);
    const kyPoint a = at(ends[0]), b = at(ends[1]);
    // Being near the member is not enough: the computed point itself has to fall in the pick box
    // after projection.
    auto snap_at = [&](const kyPoint& p, kySnap::Kind kind) -> std::optional<kySnap> {
        const kyWinPoint w = m_View.Project(p);
        if (!box.Contains(w.x, w.y))
            return std::nullopt;
        kySnap s;
        s.kind = kind;
        s.node.x = p.x;
        s.node.y = p.y;
        s.node.z = p.z;
        s.win = pixel(w);
        return s;
    };
    // Smaller denominators first: a midpoint is 1/2, never 2/4.
    for (int n = 2; n <= 9; ++n) {
        if (!m_bSnapFraction[static_cast<std::size_t>(n - 2)])
            continue;
        for (int i = 1; i < n; ++i) {
            // The cast avoids integer division, which would give 0 for each i below n. With n = 4
            // on a member from x = 0 to x = 8 the points tried are 2, 4 and 6.
            const double t = static_cast<double>(i) / n;
            if (auto s = snap_at(a + (b - a) * t, kySnap::Kind::Fraction)) {
                s->numerator = i;
                s->denominator = n;
                return s;
            }
        }
    }
    // The foot is dropped from the last entered point onto the member, so at least one point must
    // have been entered.
    if (m_bSnapPerpendicular && takes_perpendicular(m_Mode) && !doc.m_EnteredNodes.empty()) {
        double t = 0.0;
        kyPoint foot;
        if (perperdicularPtPointSegment(at(doc.m_EnteredNodes.back()), a, b, t, foot))
            return snap_at(foot, kySnap::Kind::Perpendicular);
    }
    return std::nullopt;
}

kyNd kyViewInput::Entered(const kyNd& n)
{
    Doc().m_EnteredNodes.push_back(n);
    return n;
}

// Tells whether input must be refused because a deformed shape is shown, and offers to switch to
// the undeformed one. Modes up to 4 pass without a question.
bool kyViewInput::RefusedInDeformedShape()
{
    if (m_Mode <= 4)
        return false;
    CMainDoc& doc = Doc();
    CViewSetting& v = m_View.m_ViewSetting;
    // A mode shape counts only with a scale other than zero and an eigen solution; the static
    // shape below needs a valid combination that has displacements. Without results nothing is
    // deformed, whatever the scale says.
    const bool modes = v.m_bModeShape && v.m_dModeShapeScale != 0.0 && doc.EigenSolution();
    const int comb = v.m_nComb;
    const bool statics = !v.m_bModeShape && v.m_dDeflectionScale != 0.0 && comb >= 0 &&
                         comb < static_cast<int>(doc.m_CombResults.size()) &&
                         !doc.m_CombResults[static_cast<std::size_t>(comb)].displacements.empty();
    if (!modes && !statics)
        return false;
    if (GetHost().MessageBox("The model is in deformed shape.\nYou can only run Zoom, Pan or Rotate command with "
                             "left mouse button.\n\nDo you want to view undeformed shape instead?",
                             "Ostrel", kyMB_YESNO, kyMB_ICONQUESTION, kyIDNO) == kyIDYES) {
        // Both scales are cleared, so switching between mode shape and deflection does not bring a
        // deformed shape back.
        v.m_dDeflectionScale = 0.0;
        v.m_dModeShapeScale = 0.0;
        doc.SetModifiedFlag(true);
        m_View.BuildDisplayLists(DisplayLayer::All);
        m_Window.Repaint();
    }
    // True for either answer, even when the deformation has just been removed.
    return true;
}

// False means that the mode takes no points here, and the click is left to the caller.
bool kyViewInput::OnLButtonDown(int x, int y)
{
    if (is_drawing(m_Mode))
        EnterPoint(x, y);
    else if (m_Mode == M::Distance)
        Distance(x, y);
    else if (m_Mode == M::Query)
        Query(x, y);
    else if (m_Mode == M::PointPick)
        PointPick(x, y);
    else
        return false;
    return true;
}

void kyViewInput::EnterPoint(int x, int y)
{
    CMainDoc& doc = Doc();
    // The drawing mode outlives a lock taken while it is on.
    if (doc.IsLocked())
        return;
    const std::optional<kySnap> snap = FindSnap(x, y);
    if (!snap)
        return;
    bool created = false;
    if (snap->kind == kySnap::Kind::Node) {
        // A repeated click on the last node is ignored, as it would add an edge of no length.
        if (!doc.m_EnteredNodes.empty() && doc.m_EnteredNodes.back().number == snap->node.number)
            return;
        Entered(snap->node);
    } else {
        kyNd nd;
        // A point on a node within the tolerance takes the node, as a typed point does.
        if (doc.FindOrAddNode(nd, created, snap->node.x, snap->node.y, snap->node.z) == 0)
            return;
        Entered(nd);
    }
    // This reference points into the entered list, which CompleteDrawStep may clear or shorten, so
    // it must not be used after that call.
    const kyNd& e = doc.m_EnteredNodes.back();
    m_Window.AddHistoryLine(kyFormat("Nodal Coordinates: %g, %g, %g", e.x, e.y, e.z));
    ::CompleteDrawStep(doc, m_Mode, created, [this](const std::string& s) { m_Window.SetMessageText(s); });
    m_Window.Repaint();
}

// Accepts nodes of the model only, not grid or member points, so measuring never creates a node.
// It therefore needs no lock test.
void kyViewInput::Distance(int x, int y)
{
    CMainDoc& doc = Doc();
    const std::optional<kySnap> snap = FindSnap(x, y);
    if (!snap || snap->kind != kySnap::Kind::Node ||
        (!doc.m_EnteredNodes.empty() && doc.m_EnteredNodes.back().number == snap->node.number))
        return;
    Entered(snap->node);
    m_Window.AddHistoryLine(kyFormat("Nodal Coordinates: %g, %g, %g", snap->node.x, snap->node.y, snap->node.z));
    // The first node of a new measurement wipes the previous result from the status bar.
    if (doc.m_EnteredNodes.size() == 1)
        m_Window.SetMessageText("");
    ::CompleteDrawStep(doc, m_Mode, false, [this](const std::string& s) { m_Window.SetMessageText(s); });
    m_Window.Repaint();
}

void kyViewInput::Query(int x, int y)
{
    CMainDoc& doc = Doc();
    const std::vector<kyNd> projected = ProjectNodes(m_View);
    const kyPickRect box = PickBox(x, y);
    // The pick toggles the entity to show which it is; the second pick gives it its state back.
    auto pick = [&](int& code) {
        // The code is set before each attempt, so after a hit it names the kind that was found.
        // Nodes are tried first, then members, shells and bricks, which lets a node win over the
        // elements that meet at it.
        code = 29;
        if (int n = PickNearestNode(projected, doc.m_Nodes, box, SelectOp::Toggle); n >= 0)
            return std::pair{n, PickHint::Nodes};
        code = 30;
        if (int n = PickNearestMember(projected, doc.m_Members, box, SelectOp::Toggle); n >= 0)
            return std::pair{n, PickHint::Members};
        code = 31;
        if (int n = PickNearestShell4(projected, doc.m_Shell4s, box, SelectOp::Toggle); n >= 0)
            return std::pair{n, PickHint::Shell4s};
        code = 32;
        if (int n = PickNearestBrick(projected, doc.m_Bricks, box, SelectOp::Toggle); n >= 0)
            return std::pair{n, PickHint::Bricks};
        return std::pair{-1, 0};
    };
    int code = 0;
    const auto [entity, layer] = pick(code);
    if (entity < 0)
        return;
    // The views must be updated before the query is shown, or the toggled entity would not stand
    // out.
    doc.UpdateAllViews(layer);
    m_Window.ShowQuery(code, entity);
    int again = 0;
    const int layer2 = pick(again).second;
    // Both layers are redrawn, so the entity returns to its earlier look after the second toggle.
    doc.UpdateAllViews(layer | layer2);
}

// Takes one click as the base point for a waiting command. A node is preferred, then a grid point;
// other snaps are ignored.
void kyViewInput::PointPick(int x, int y)
{
    CMainDoc& doc = Doc();
    const std::vector<kyNd> projected = ProjectNodes(m_View);
    const kyPickRect box = PickBox(x, y);
    if (int n = PickNearestNode(projected, doc.m_Nodes, box, SelectOp::Toggle); n >= 0) {
        // The pick is wanted only for the node's number, so a second toggle undoes the change of
        // state made by the first.
        PickNearestNode(projected, doc.m_Nodes, box, SelectOp::Toggle);
        // The pick returns a node number, not an index, so the record has to be searched for.
        const auto it =
            std::find_if(doc.m_Nodes.begin(), doc.m_Nodes.end(), [n](const kyNd& k) { return k.number == n; });
        doc.m_ptBasePoint = {it->x, it->y, it->z};
    } else if (const std::optional<kySnap> s = FindSnap(x, y); s && s->kind == kySnap::Kind::Grid) {
        doc.m_ptBasePoint = {s->node.x, s->node.y, s->node.z};
    }
    // The mode ends even when the click hit nothing. The base point then keeps its old value, and
    // the waiting command is still called below.
    m_Mode = M::Select;
    m_Window.SetMessageText("");
    if (doc.m_fnPointPicked) {
        // The request is answered once; the command may ask again.
        auto picked = std::move(doc.m_fnPointPicked);
        // Cleared before the call, so that a new request made inside picked is not wiped out
        // afterwards.
        doc.m_fnPointPicked = nullptr;
        picked();
    }
}

void kyViewInput::OnMouseMove(int x, int y)
{
    m_ptCursor = CPoint(x, y);
    m_bCursorIn = true;
    const CMainDoc& doc = m_View.Doc();
    // Kept for Overlay, which marks the snap found here instead of searching again.
    m_Snap = FindSnap(x, y);
    std::string text;
    if (m_Snap) {
        text =
            kyFormat("%.3g, %.3g, %.3g %s", m_Snap->node.x, m_Snap->node.y, m_Snap->node.z, length_unit(doc).c_str());
        if (m_Snap->kind == kySnap::Kind::Fraction)
            text += kyFormat(" [%d/%d-Pt]", m_Snap->numerator, m_Snap->denominator);
        else if (m_Snap->kind == kySnap::Kind::Perpendicular)
            text += " [Perp]";
    }
    // Without a snap the text is empty, which removes the old coordinates. A snap at one third of
    // a member ends in " [1/3-Pt]".
    m_Window.SetCoordinateText(text);
}

kyInputOverlay kyViewInput::Overlay() const
{
    kyInputOverlay o;
    // Twice the node size, but at most 10: a size of 3 gives 6, a size of 8 gives 10.
    o.markerSize = std::min(2.0 * m_View.m_ViewSetting.m_dNodeSize, 10.0);
    const int mode = m_Mode;
    const bool marks = mode == M::DrawNode || mode == M::DrawMember || mode == M::DrawShell4 ||
                       mode == M::DrawAreaLoad || mode == M::DrawDiaphragm || mode == M::Distance;
    if (marks && m_Snap)
        o.snapMarker = m_Snap->win;
    const std::vector<kyNd>& e = m_View.Doc().m_EnteredNodes;
    if (!m_bCursorIn || e.empty())
        return o;
    // The points are projected again on each call, so the rubber lines stay on their nodes when
    // the view is turned or zoomed.
    const CPoint first = pixel(m_View.Project(at(e.front())));
    const CPoint last = pixel(m_View.Project(at(e.back())));
    if (mode == M::DrawMember) {
        o.lines.push_back({last, m_ptCursor});
    } else if (mode == M::DrawShell4 || mode == M::DrawAreaLoad || mode == M::DrawDiaphragm || mode == M::Distance) {
        // A polygon being entered closes at the pointer.
        o.lines.push_back({first, m_ptCursor});
        // With a single point, first and last are the same and one line is enough.
        if (e.size() > 1)
            o.lines.push_back({last, m_ptCursor});
    }
    return o;
}

// In Select mode it asks for everything to be unselected. In any other mode it only leaves that
// mode and drops the unfinished points, so clearing the selection takes a second Escape.
void kyViewInput::OnEscape()
{
    if (m_Mode == M::Select) {
        m_Window.PostCommand(kvsCmd::ID_unselectall);
    } else {
        if (m_Mode == M::PointPick)
            m_Window.SetMessageText("Ready");
        m_Mode = M::Select;
        Doc().m_EnteredNodes.clear();
        // The path's display list still holds the dropped points and has to be rebuilt before the
        // repaint.
        m_View.BuildDisplayLists(DisplayLayer::DrawPath);
    }
    SetPrompt(kCommandPrompt);
    m_Window.Repaint();
}

// Backs out one step at a time: the first click drops the points but keeps the mode, the next one
// returns to Select. True is returned only in the two selection modes, where the click is left to
// the caller.
bool kyViewInput::OnRButtonDown()
{
    CMainDoc& doc = Doc();
    const int mode = m_Mode;
    const bool chain = mode == M::DrawMember || mode == M::DrawShell4 || mode == M::DrawAreaLoad ||
                       mode == M::DrawDiaphragm || mode == M::Distance;
    if (chain && !doc.m_EnteredNodes.empty()) {
        doc.m_EnteredNodes.clear();
        m_View.BuildDisplayLists(DisplayLayer::DrawPath);
        m_Window.Repaint();
        return false;
    }
    if (mode == M::Select || mode == M::LineSelect)
        return true;
    if (mode == M::PointPick)
        m_Window.SetMessageText("Ready");
    m_Mode = M::Select;
    SetPrompt(kCommandPrompt);
    // Otherwise the marker of the abandoned mode could be drawn again before the mouse next moves.
    m_Snap.reset();
    m_Window.Repaint();
    return false;
}
