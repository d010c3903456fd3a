/*
 * Turns one line from the command pane into a command id, new model records or a measurement,
 * chosen by the prompt the line begins with. ProcessTypedCommand cuts the prompt off and hands the
 * rest to one handler. Quick-drawn elements are appended to the document at once, while typed
 * points collect in m_EnteredNodes and CompleteDrawStep decides when they make an element. The
 * document also carries the last point, which is the base for typed coordinates, and the last
 * command, which an empty line repeats. A handled drawing or distance line sets its own prompt
 * again, so the next one can be typed straight away.
 */
#include "app/view/kyTypedCommand.h"

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/CkvsCommandPane.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/kyViewInput.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsListText.h"
#include "tools/kvsText.h"

namespace {

bool starts_no_case(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    // A blank string has to leave here, because substr with npos as its start would throw.
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Looks up a keyword or alias and returns its id without running it. An empty line stands for the
// last command. The command prompt is set before the lookup, so a refused word also leaves the
// pane ready for the next one.
int keyword(CkvsCommandPane& pane, CMainDoc& doc, const std::string& text, std::string input)
{
    if (input.empty())
        input = doc.m_strLastCommand;
    CommandEntry entry;
    pane.SetPrompt(kCommandPrompt);
    if (!pane.FindCommand(entry, input)) {
        pane.AddHistoryLine(text + " (Invalid)");
        return 0;
    }
    // The table's own name is stored rather than the alias typed. A "select" is not remembered, so
    // an empty line after it repeats the command used before it.
    if (entry.m_strName != "select")
        doc.m_strLastCommand = entry.m_strName;
    return entry.m_nID;
}

// The typed node numbers, all in the model and `count` of them, each once; the model's node records in
// the typed order, or a history line and false.
bool typed_nodes(CkvsCommandPane& pane, const CMainDoc& doc, const std::string& input, std::size_t count,
                 const char* missing, bool distinct, std::vector<kyNd>& nodes)
{
    // The checks run from syntax to count to existence, and the first failure writes its line and
    // stops. Nothing in the document is touched here, so callers can simply return on false.
    std::vector<int> ids;
    if (!read_nodes_from_string(ids, input)) {
        pane.AddHistoryLine("Invalid nodes: " + input);
        return false;
    }
    if (ids.size() != count) {
        pane.AddHistoryLine("Invalid number of nodes: " + input);
        return false;
    }
    nodes.clear();
    for (int id : ids) {
        kyNd nd;
        if (!FindRecordById(nd, doc.m_Nodes, id, false)) {
            pane.AddHistoryLine(missing + input);
            return false;
        }
        nodes.push_back(nd);
    }
    // The set drops repeats: "4,4" gives one entry against a count of 2 and is refused with the
    // same text as a missing node. Distance passes distinct as false, so measuring a node against
    // itself is accepted and gives 0.
    if (distinct && std::set<int>(ids.begin(), ids.end()).size() != count) {
        pane.AddHistoryLine(missing + input);
        return false;
    }
    return true;
}

// The number after the last of the kind; 0 when the last one already has the largest number there is.
template <typename Element> int next_number(const std::vector<Element>& elements)
{
    if (elements.empty())
        return 1;
    // Adding 1 to INT_MAX would overflow, so 0 is returned as the refusal. Only the last record is
    // looked at, which gives a free number as long as the records stay in ascending order.
    return elements.back().number == INT_MAX ? 0 : elements.back().number + 1;
}

// Makes one element from a typed node list, bypassing m_EnteredNodes and CompleteDrawStep. All
// refusals come before the first push_back, so a bad line leaves the model as it was.
void quick_draw(CkvsCommandPane& pane, CMainDoc& doc, const std::string& input, std::size_t count)
{
    std::vector<kyNd> n;
    if (!typed_nodes(pane, doc, input, count, "Invalid or nonexistent node(s) specified: ", true, n))
        return;
    // The count selects the element type as well as the list length: 2 is a member, 4 a shell, and
    // the remaining value the caller passes, 8, a brick.
    const int number = count == 2   ? next_number(doc.m_Members)
                       : count == 4 ? next_number(doc.m_Shell4s)
                                    : next_number(doc.m_Bricks);
    if (number == 0) {
        pane.AddHistoryLine("No element can be added after the largest element number: " + input);
        return;
    }
    if (count == 2) {
        doc.m_Members.push_back(DrawnMember(doc, number, n));
        doc.NotifyModelEdited(0x4434C2);
    } else if (count == 4) {
        doc.m_Shell4s.push_back(DrawnShell4(doc, number, n));
        doc.NotifyModelEdited(0x4250C);
    } else {
        doc.m_Bricks.push_back(DrawnBrick(doc, number, n));
        doc.NotifyModelEdited(0x40410);
    }
    // The last node typed becomes the base that read_point hands to the next typed coordinates.
    doc.m_ptLastPoint = {n.back().x, n.back().y, n.back().z};
    pane.AddHistoryLine("Nodes" + input);
    if (doc.m_strCurrentCommand != "select")
        doc.m_strLastCommand = doc.m_strCurrentCommand;
}

// Measures from the first typed node to the second, so swapping them flips the signs of the
// deltas. For deltas 3, 4, 0 the distance is 5.0000, the angle in the plane 53.1301 and the angle
// from it 0. It only reads the document.
void distance(CkvsCommandPane& pane, const CMainDoc& doc, const std::string& input)
{
    std::vector<kyNd> n;
    if (!typed_nodes(pane, doc, input, 2, "Nonexistent node(s) specified: ", false, n))
        return;
    pane.AddHistoryLine("Nodes" + input);
    const double dx = n[1].x - n[0].x, dy = n[1].y - n[0].y, dz = n[1].z - n[0].z;
    const double toDegrees = 180.0 / 3.141592654;
    pane.AddHistoryLine(kyFormat("Distance = %.4f, Angle in XY Plane = %.4f, Angle from XY Plane = %f",
                                 std::sqrt(dx * dx + dy * dy + dz * dz), std::atan2(dy, dx) * toDegrees,
                                 std::atan2(dz, std::sqrt(dx * dx + dy * dy)) * toDegrees));
    pane.AddHistoryLine(kyFormat("Delta X = %.4f, Delta Y = %.4f, Delta Z = %.4f", dx, dy, dz));
}

bool read_point(CkvsCommandPane& pane, const CMainDoc& doc, const std::string& input, double& x, double& y, double& z)
{
    const kyPoint base(doc.m_ptLastPoint[0], doc.m_ptLastPoint[1], doc.m_ptLastPoint[2]);
    if (read_xyz_from_string(x, y, z, input, base))
        return true;
    pane.AddHistoryLine("Invalid coordinates: " + input);
    return false;
}

// A new node at typed coordinates; one too near a node of the model is refused.
void new_node(CkvsCommandPane& pane, CMainDoc& doc, const std::string& input, const kyTypedDrawing& drawing)
{
    double x = 0.0, y = 0.0, z = 0.0;
    if (!read_point(pane, doc, input, x, y, z))
        return;
    // Checked before FindOrAddNode so that a point on an existing node is refused with a message
    // instead of quietly taking that node. A distance equal to the tolerance is already too near.
    for (const kyNd& n : doc.m_Nodes)
        if (calc_distance(kyPoint(n.x, n.y, n.z), kyPoint(x, y, z)) <= doc.m_dTolerance) {
            pane.AddHistoryLine("Invalid coordinates: " + input + " (too close to an existing node)");
            return;
        }
    kyNd nd;
    bool added = false;
    doc.FindOrAddNode(nd, added, x, y, z);
    // CompleteDrawStep returns at once on an empty list, so the node has to be entered first even
    // though DrawNode mode clears it again.
    doc.m_EnteredNodes.push_back(nd);
    pane.AddHistoryLine("Nodal Coordinates: " + input);
    CompleteDrawStep(doc, ViewMouseMode::DrawNode, true, drawing.status);
}

// One point of the element being drawn: a node number, or coordinates that find or make a node.
void element_point(CkvsCommandPane& pane, CMainDoc& doc, const std::string& input, const kyTypedDrawing& drawing)
{
    std::vector<int> ids;
    kyNd nd;
    // A single number that names a node wins. Any other text, including a number no node has, goes
    // on to be read as coordinates.
    if (read_nodes_from_string(ids, input) && ids.size() == 1 && FindRecordById(nd, doc.m_Nodes, ids[0], false)) {
        doc.m_EnteredNodes.push_back(nd);
        pane.AddHistoryLine("Node Number: " + input);
        CompleteDrawStep(doc, drawing.mouseMode, false, drawing.status);
        return;
    }
    double x = 0.0, y = 0.0, z = 0.0;
    if (!read_point(pane, doc, input, x, y, z))
        return;
    bool added = false;
    // A result of 0 means the point cannot be used, so nothing is entered and the points already
    // given stay.
    if (doc.FindOrAddNode(nd, added, x, y, z) == 0) {
        pane.AddHistoryLine("Invalid coordinates: " + input + " (duplicate element nodes)");
        return;
    }
    doc.m_EnteredNodes.push_back(nd);
    pane.AddHistoryLine("Nodal Coordinates: " + input);
    // The flag tells CompleteDrawStep whether the model gained a node, which counts as an edit
    // even while the element is unfinished.
    CompleteDrawStep(doc, drawing.mouseMode, added, drawing.status);
}

} // namespace

int ProcessTypedCommand(CkvsCommandPane& pane, CMainDoc& doc, const std::string& text, const kyTypedDrawing* drawing)
{
    const std::string& prompt = pane.GetPrompt();
    // Cutting starts at the prompt's last character, the space in "Enter 2 node IDs: ", and
    // trimmed then removes it. That prompt has 18 characters, so "Enter 2 node IDs: 3,7" is cut
    // from index 17 and gives "3,7". The copy is made before a handler changes the prompt.
    const std::string input = prompt.size() < text.size() ? trimmed(text.substr(prompt.size() - 1)) : std::string();
    if (starts_no_case(text, kCommandPrompt))
        return keyword(pane, doc, text, input);
    // A model locked since the prompt was set takes no new element.
    const bool locked = doc.IsLocked();
    struct Quick {
        const char* prompt;
        std::size_t nodes;
    };
    for (const Quick& q : {Quick{kQuickMemberPrompt, 2}, Quick{kQuickShellPrompt, 4}, Quick{kQuickBrickPrompt, 8}})
        if (starts_no_case(text, q.prompt)) {
            if (locked) {
                pane.SetPrompt(kCommandPrompt);
                return 0;
            }
            quick_draw(pane, doc, input, q.nodes);
            pane.SetPrompt(q.prompt);
            return 0;
        }
    for (const char* pointPrompt : {kNodePrompt, kPointPrompt})
        if (starts_no_case(text, pointPrompt)) {
            // The handlers below dereference drawing, so a call without a view must stop here.
            if (locked || !drawing) {
                pane.SetPrompt(kCommandPrompt);
                return 0;
            }
            // This compares pointers, not text, which works because pointPrompt was copied from
            // the same constant.
            if (pointPrompt == kNodePrompt)
                new_node(pane, doc, input, *drawing);
            else
                element_point(pane, doc, input, *drawing);
            pane.SetPrompt(pointPrompt);
            return 0;
        }
    // There is no lock test here because measuring changes no record.
    if (starts_no_case(text, kDistancePrompt)) {
        distance(pane, doc, input);
        pane.SetPrompt(kDistancePrompt);
    }
    return 0;
}

bool SpaceEndsLine(const std::string& prompt)
{
    for (const char* nodes : {kQuickMemberPrompt, kQuickShellPrompt, kQuickBrickPrompt, kDistancePrompt})
        if (EqualNoCase(prompt, nodes))
            return false;
    return true;
}

// Sets the prompt by which ProcessTypedCommand later recognises the line. The lock is tested
// there, when the line arrives, not here.
bool StartTypedInput(CkvsCommandPane& pane, CMainDoc& doc, int commandId)
{
    switch (commandId) {
    case kvsCmd::ID_qmember:
        doc.m_strCurrentCommand = "qmember";
        pane.SetPrompt(kQuickMemberPrompt);
        return true;
    case kvsCmd::ID_qshell:
        doc.m_strCurrentCommand = "qshell";
        pane.SetPrompt(kQuickShellPrompt);
        return true;
    case kvsCmd::ID_qbrick:
        doc.m_strCurrentCommand = "qbrick";
        pane.SetPrompt(kQuickBrickPrompt);
        return true;
    // The running command is left alone, so a measurement does not become the command to repeat.
    case kvsCmd::ID_DISTANCE_TWO_NODES:
        pane.SetPrompt(kDistancePrompt);
        return true;
    default:
        return false;
    }
}

int RepeatLastCommand(const CkvsCommandPane& pane, const CMainDoc& doc)
{
    CommandEntry entry;
    if (doc.m_strLastCommand.empty() || !pane.FindCommand(entry, doc.m_strLastCommand))
        return 0;
    return entry.m_nID;
}
