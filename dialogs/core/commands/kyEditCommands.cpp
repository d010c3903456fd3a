/*
 * Moves, turns, scales, switches and renumbers nodes and elements after asking for the values in a
 * dialog; RunEdit picks the routine for a command id. Move, Rotate, Scale and the automatic
 * numbering go through EditOnCopy, while Switch and Renumber work on the document's own tables. A
 * record counts as selected when bit 1 of its status is set. Renumbering takes two steps in a
 * fixed order: newNumber is filled in on the records, then the model's own method applies it.
 */
#include "dialogs/core/commands/kyEditCommands.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>
#include <utility>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyEditOnCopy.h"
#include "dialogs/core/forms/kyEditForms.h"
#include "tools/kyException.h"

using namespace kvsCmd;

namespace {

// The base factor of the angle dialogs: the files and older runs were made with it, not with pi / 180.
constexpr double kDegree = 0.017453293;

// Handed to NotifyModelEdited after a numbering; the transforms and Switch pass -1 instead.
constexpr int kNodeHint = 0x4EA21;
constexpr int kMemberHint = 0x4434C2;
constexpr int kShellHint = 0x4250C;
constexpr int kBrickHint = 0x40410;

// The count is of selected nodes visited, not of nodes that ended up elsewhere: a move by zero
// still counts them. Transform relies on it to tell an edit from an empty selection.
template <typename Edit> int ForSelectedNodes(CkyStruct& model, Edit edit)
{
    int count = 0;
    for (kyNd& n : model.m_Nodes)
        if (n.status & 1) {
            edit(n);
            ++count;
        }
    return count;
}

// Fills in newNumber on a copy and throws before anything is handed back, so the caller's records
// stay whole when a target is refused.
template <typename Record>
std::vector<Record> RenumberSelected(const std::vector<Record>& records, int how, int increment, int start, int step)
{
    // Holds just the numbers that stay in use. A selected record may therefore take a number that
    // another selected one gives up: 3 and 4 shifted by 1 become 4 and 5, provided no unselected
    // record is 5.
    std::vector<int> others;
    for (const Record& r : records)
        if (!(r.status & 1))
            others.push_back(r.number);
    std::sort(others.begin(), others.end());
    std::vector<Record> out = records;
    long k = 0;
    for (Record& r : out) {
        if (!(r.status & 1)) {
            r.newNumber = r.number;
            continue;
        }
        // k advances for selected records alone, so start 10 and step 5 give them 10, 15, 20 in
        // table order whatever lies between. With how 0 and an increment of -2, record 5 becomes
        // 3.
        const long target = how == 1 ? start + k++ * static_cast<long>(step) : r.number + static_cast<long>(increment);
        // Zero is refused as well: record 3 shifted by -3 ends here.
        if (target <= 0)
            throw kyException("Negative numbers encountered.\nRenumbering undone.");
        // The range test stands first because the search casts the target to int, which is
        // meaningful only for a value that fits.
        if (target > INT32_MAX || std::binary_search(others.begin(), others.end(), static_cast<int>(target)))
            throw kyException("Duplicate numbers encountered.\nRenumbering undone.");
        r.newNumber = static_cast<int>(target);
    }
    return out;
}

double Coordinate(const kyNd& n, int axis)
{
    return axis == 0 ? n.x : axis == 1 ? n.y : n.z;
}

// Each node's rank along one axis. A coordinate within the tolerance of the first of its run shares that
// rank, so that nodes apart by rounding only sort as equal; one that is not a number ranks last.
std::vector<int> CoordinateRanks(const std::vector<kyNd>& nodes, int axis, double tolerance)
{
    std::vector<size_t> order(nodes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The flag sorts ahead of the value, and a coordinate that is not a number is replaced by 0.0.
    // Comparing NaN itself would break the strict ordering std::sort needs.
    const auto key = [&](size_t k) {
        const double v = Coordinate(nodes[k], axis);
        return std::pair(std::isnan(v), std::isnan(v) ? 0.0 : v);
    };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    std::vector<int> ranks(nodes.size());
    int rank = -1;
    std::pair<bool, double> start;
    for (size_t k : order) {
        const auto v = key(k);
        // The distance is measured from the start of the run, not from the neighbour, so close
        // values cannot chain into one long run. With tolerance 0.01, the values 0, 0.006 and
        // 0.012 get ranks 0, 0 and 1.
        if (rank < 0 || v.first != start.first || v.second - start.second > tolerance) {
            ++rank;
            start = v;
        }
        ranks[k] = rank;
    }
    return ranks;
}

// The selection is cleared and the nodes merged after the transform, all on a copy of the model: a failure
// is said and leaves the model as it was. False when it failed.
bool Transform(CMainDoc& doc, kySelectionCommandHost& host, const std::function<int(CkyStruct&)>& transform, bool merge)
{
    // An unchanged model also counts as success, so a caller goes on as usual when no node was
    // selected.
    return EditOnCopy(
               doc, host,
               [&](CkyStruct& model) {
                   // Ends the edit before the selection is touched; EditOnCopy then discards the
                   // copy and sends no notice.
                   if (transform(model) == 0)
                       return false;
                   model.SelectAll(0, 0);
                   // Runs on the same copy as the transform, so a merge that fails takes the
                   // transform back with it.
                   if (merge)
                       model.Merge(1);
                   return true;
               },
               -1) != kyEditOutcome::Failed;
}

void Move(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyMoveForm form;
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    const kyPoint delta(form.m_dX, form.m_dY, form.m_dZ);
    Transform(
        doc, host, [delta](CkyStruct& model) { return MoveSelectedNodes(model, delta); }, form.m_bMerge != 0);
}

// The form outlives the call. The base point is refilled from the document on each opening, which
// is how a picked point reaches the dialog, while angle and axis stay as last typed.
void Rotate(CMainDoc& doc, kySelectionCommandHost& host, kyRotateForm& form)
{
    form.m_pUnit = &doc.m_Unit;
    form.m_dX = doc.m_ptBasePoint[0], form.m_dY = doc.m_ptBasePoint[1], form.m_dZ = doc.m_ptBasePoint[2];
    const int answer = host.ShowForm(form);
    if (answer == kyIDCANCEL)
        return;
    // Nothing is edited on this path; the command starts over from the top once a point has been
    // picked.
    if (answer == kyRotateForm::kPickPoint) {
        StartCommandPointPick(doc, ID_rotate, host);
        return;
    }
    const kyPoint base(form.m_dX, form.m_dY, form.m_dZ);
    const int axis = form.m_nAxis;
    const double angle = form.m_dAngle;
    if (!Transform(
            doc, host, [&](CkyStruct& model) { return RotateSelectedNodes(model, base, axis, angle); },
            form.m_bMerge != 0))
        return;
    // Reached only without a failure: the shared form would otherwise offer the old angle and axis
    // again next time. After a failure they stay for another try.
    doc.m_ptBasePoint = {};
    form.m_dAngle = 0.0;
    form.m_nAxis = 2;
}

// Same flow as Rotate, but with a new form on each run, so only the base point is carried over a
// pick, by way of the document.
void Scale(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyScaleCoordinateForm form;
    form.m_pUnit = &doc.m_Unit;
    form.m_dX = doc.m_ptBasePoint[0], form.m_dY = doc.m_ptBasePoint[1], form.m_dZ = doc.m_ptBasePoint[2];
    const int answer = host.ShowForm(form);
    if (answer == kyIDCANCEL)
        return;
    if (answer == kyScaleCoordinateForm::kPickPoint) {
        StartCommandPointPick(doc, ID_scale, host);
        return;
    }
    const kyPoint base(form.m_dX, form.m_dY, form.m_dZ), scale(form.m_dScaleX, form.m_dScaleY, form.m_dScaleZ);
    // No merge is requested: nodes that a factor of 0 brings to one place remain separate records.
    if (!Transform(
            doc, host, [&](CkyStruct& model) { return ScaleSelectedNodes(model, base, scale); }, false))
        return;
    doc.m_ptBasePoint = {};
}

void Switch(CMainDoc& doc, kySelectionCommandHost& host)
{
    kySwitchCoordinatesForm form;
    if (host.ShowForm(form) != kyIDOK)
        return;
    SwitchSelectedNodes(doc, form.m_nSwitch);
    doc.NotifyModelEdited(-1);
}

void AutoNumber(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyAutoRenumberNodeForm form;
    if (host.ShowForm(form) != kyIDOK || doc.m_Nodes.empty())
        return;
    // The selection plays no part, and the edit reports a change even if every node keeps its
    // number.
    EditOnCopy(
        doc, host,
        [&form](CkyStruct& model) {
            AutoNumberNodes(model, form.m_nFirstAxis, form.m_nThenAxis, form.m_nLastAxis);
            return true;
        },
        kNodeHint);
}

// The table, entity, apply method and hint must all belong to the same kind of record; entity also
// indexes the messages below, so it has to lie in 0 to 3.
template <typename Record>
void Renumber(CMainDoc& doc, kySelectionCommandHost& host, std::vector<Record>& records, int entity,
              void (CkyStruct::*apply)(), int hint)
{
    static const char* const kNone[] = {"No nodes are selected.", "No members are selected.", "No shells are selected.",
                                        "No bricks are selected."};
    if (std::none_of(records.begin(), records.end(), [](const Record& r) { return (r.status & 1) != 0; })) {
        host.Message(kNone[entity]);
        return;
    }
    kyRenumberForm form;
    form.m_nEntity = entity;
    // A shift by 0 would change nothing, so it ends here like a cancel.
    if (host.ShowForm(form) != kyIDOK || (form.m_nMode == 0 && form.m_nBy == 0))
        return;
    // Kept for the refusal of a number, which may come from the computation or from the apply
    // step; other failures go to RepairAfterTableError instead.
    const std::vector<Record> before = records;
    try {
        records = RenumberSelected(records, form.m_nMode, form.m_nBy, form.m_nStart, form.m_nStep);
        (doc.*apply)();
    } catch (const kyException& e) {
        records = before;
        host.Message(e.message);
        return;
    } catch (...) {
        host.Message(EditFailureText(std::current_exception()));
        doc.RepairAfterTableError();
        return;
    }
    // Selected records lose their selection once renumbered, except those that also carry status
    // bit 2.
    for (Record& r : records)
        if (!(r.status & 2))
            r.status &= ~1;
    doc.NotifyModelEdited(hint);
}

// Each id here is registered by AddEditCommands and needs its case in RunEdit; without one the
// command would do nothing.
constexpr int kEditIds[] = {ID_move,         ID_rotate,         ID_scale,         ID_switch,       ID_autonumbernode,
                            ID_renumbernode, ID_renumbermember, ID_renumbershell, ID_renumberbrick};

void RunEdit(CMainDoc& doc, int id, kySelectionCommandHost& host, kyRotateForm& rotate)
{
    switch (id) {
    case ID_move:
        Move(doc, host);
        break;
    case ID_rotate:
        Rotate(doc, host, rotate);
        break;
    case ID_scale:
        Scale(doc, host);
        break;
    case ID_switch:
        Switch(doc, host);
        break;
    case ID_autonumbernode:
        AutoNumber(doc, host);
        break;
    case ID_renumbernode:
        Renumber(doc, host, doc.m_Nodes, 0, &CkyStruct::RenumberNodes, kNodeHint);
        break;
    case ID_renumbermember:
        Renumber(doc, host, doc.m_Members, 1, &CkyStruct::RenumberBeams, kMemberHint);
        break;
    case ID_renumbershell:
        Renumber(doc, host, doc.m_Shell4s, 2, &CkyStruct::RenumberShells, kShellHint);
        break;
    case ID_renumberbrick:
        Renumber(doc, host, doc.m_Bricks, 3, &CkyStruct::RenumberBricks, kBrickHint);
        break;
    default:
        break;
    }
}

} // namespace

// The picked point's command runs again through the document, so the lock rule still applies to it.
void StartCommandPointPick(CMainDoc& doc, int id, kySelectionCommandHost& host)
{
    // Set before the pick starts so that it is in place when the point arrives, and taken away if
    // the view cannot start one, or a later pick could run this command.
    doc.m_fnPointPicked = [&doc, id] { doc.OnCmdMsg(id); };
    if (!host.StartPointPick())
        doc.m_fnPointPicked = nullptr;
}

int MoveSelectedNodes(CkyStruct& model, kyPoint d)
{
    return ForSelectedNodes(model, [d](kyNd& n) { n.x += d.x, n.y += d.y, n.z += d.z; });
}

int RotateSelectedNodes(CkyStruct& model, kyPoint base, int axis, double degrees)
{
    return ForSelectedNodes(model, [&](kyNd& n) {
        // The turn is about an axis through the origin, so the node is first taken relative to the
        // base and put back afterwards. Base (1,0,0), node (2,0,0) and 90 degrees about Z give
        // (1,0,0), then (0,1,0), then (1,1,0), apart from rounding.
        kyPoint p(n.x - base.x, n.y - base.y, n.z - base.z);
        rotate(&p, 1, degrees * kDegree, axis);
        n.x = base.x + p.x, n.y = base.y + p.y, n.z = base.z + p.z;
    });
}

int ScaleSelectedNodes(CkyStruct& model, kyPoint b, kyPoint s)
{
    return ForSelectedNodes(model, [b, s](kyNd& n) {
        // The base point stays where it is: x 5 about base 2 with factor 3 gives 3 * 3 + 2 = 11.
        n.x = (n.x - b.x) * s.x + b.x;
        n.y = (n.y - b.y) * s.y + b.y;
        n.z = (n.z - b.z) * s.z + b.z;
    });
}

int SwitchSelectedNodes(CkyStruct& model, int index)
{
    return ForSelectedNodes(model, [index](kyNd& n) { kySwitchCoordinatesForm::Apply(index, n); });
}

// This and the three functions after it give callers outside the file a way to the local template,
// one per record type.
std::vector<kyNd> RenumberSelectedNodes(const std::vector<kyNd>& records, int how, int increment, int start, int step)
{
    return RenumberSelected(records, how, increment, start, step);
}

std::vector<kyBm> RenumberSelectedMembers(const std::vector<kyBm>& records, int how, int increment, int start, int step)
{
    return RenumberSelected(records, how, increment, start, step);
}

std::vector<kyShell4> RenumberSelectedShell4s(const std::vector<kyShell4>& records, int how, int increment, int start,
                                              int step)
{
    return RenumberSelected(records, how, increment, start, step);
}

std::vector<kyBrick> RenumberSelectedBricks(const std::vector<kyBrick>& records, int how, int increment, int start,
                                            int step)
{
    return RenumberSelected(records, how, increment, start, step);
}

void AutoNumberNodes(CkyStruct& model, int firstAxis, int thenAxis, int lastAxis)
{
    std::vector<kyNd>& nodes = model.m_Nodes;
    // A negative tolerance, or one that is not a number, becomes 0, so that only equal coordinates
    // share a rank.
    const double tolerance = model.m_dTolerance > 0.0 ? model.m_dTolerance : 0.0;
    // Ranks are compared instead of coordinates because closeness is not transitive: a near b and
    // b near c does not make a near c, and a sort on that would be undefined.
    const std::vector<int> first = CoordinateRanks(nodes, firstAxis, tolerance);
    const std::vector<int> then = CoordinateRanks(nodes, thenAxis, tolerance);
    const std::vector<int> last = CoordinateRanks(nodes, lastAxis, tolerance);
    std::vector<size_t> order(nodes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Ties keep the vector's order, which is by ascending number.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::tie(first[a], then[a], last[a]) < std::tie(first[b], then[b], last[b]);
    });
    // order lists table positions by rank: an order of 2, 0, 1 gives number 1 to the node at
    // position 2, number 2 to position 0 and number 3 to position 1.
    for (size_t k = 0; k < order.size(); ++k)
        nodes[order[k]].newNumber = static_cast<int>(k + 1);
    model.RenumberNodes();
}

void AddEditCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host)
{
    // The document keeps one Rotate dialog, so what was typed before a pick is there after it.
    auto rotate = std::make_shared<kyRotateForm>();
    // Every entry shares the one form through the pointer, but makes its own host on each run and
    // drops it when the command ends.
    for (int id : kEditIds)
        commands.Add(id, {[id, host, rotate](CMainDoc& doc) {
                              const std::unique_ptr<kySelectionCommandHost> h = host();
                              RunEdit(doc, id, *h, *rotate);
                          },
                          {}});
}
