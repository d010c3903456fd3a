/*
 * Turns the user's selection into mesh regions, holes, trees and internal points, and edits them
 * afterwards. AddAutoMeshCommands registers the rows of kMeshCommands, and a handler checks the
 * open document, asks its question through the host, then makes its change in a lambda given to
 * EditOnCopy. What the lambda needs from before the dialog is carried as numbers, copied members
 * and form values; mesh objects are looked up again in the model it receives. Regions, holes and
 * trees hold curve names, and curves hold point numbers, so one curve can serve several loops.
 */
#include "dialogs/core/commands/kyAutoMeshCommands.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/commands/kyDeleteSelected.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyEditOnCopy.h"
#include "dialogs/core/forms/kyAutoMeshForms.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsHost.h"
#include "tools/kvsMemberChain.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

using namespace kvsCmd;

namespace {

// Applies to holes; trees take their limit from the document's m_nMaxCurvesPerTree.
constexpr int kMaxHoleCurves = 200;
// Counted over the internal points of all regions together, not per region.
constexpr int kMaxInternalPoints = 9999;

// Bit 0 of status marks a selected record. The members are returned as copies in model order, so
// the list outlives the later deletion or deselection of the originals, and that order becomes the
// order of the loop's curve names.
std::vector<kyBm> SelectedMembers(const CkyStruct& model)
{
    std::vector<kyBm> members;
    for (const kyBm& m : model.m_Members)
        if (m.status & 1)
            members.push_back(m);
    return members;
}

// The region number at a position of the region list (ascending numbers); -1 outside it.
int RegionIdAt(const kyMesh& mesh, int index)
{
    if (index < 0)
        return -1;
    // The index is counted down along the map. With regions 3, 7 and 9 and index 1, region 3 fails
    // the test and leaves 0, so region 7 is returned. An index past the end falls through to -1.
    for (const auto& [id, region] : mesh.regions)
        if (index-- == 0)
            return id;
    return -1;
}

// Shows the form and gives the number of the region chosen on it; -1 on Cancel or without a region.
template <typename Form> int ShowRegionForm(const CMainDoc& doc, kySelectionCommandHost& host, Form& form)
{
    if (host.ShowForm(form) != kyIDOK)
        return -1;
    // m_nRegion is a position in the form's list, not a region number, so it has to be translated
    // before it is used as a key of regions.
    return RegionIdAt(doc.m_Mesh, form.m_nRegion);
}

// Serves the hole and the tree maps alike. Names differing only in case count as the same name.
template <typename Map> bool HasLabel(const Map& items, const std::string& label)
{
    return std::any_of(items.begin(), items.end(),
                       [&label](const auto& item) { return EqualNoCase(item.second.label, label); });
}

// The number of what the mesh model has already, else the next free one; `full` when none is left.
template <typename Next> int FoundOrNext(int found, Next next, const char* full)
{
    // `next` is called only when nothing was found, so reusing a point or curve takes up no new
    // number. Zero counts as found.
    const int number = found >= 0 ? found : next();
    if (number < 0)
        throw kyException(full);
    return number;
}

// Points for the members' end nodes and one straight curve per member, shared with what the mesh model has;
// returns the curve names in member order.
std::vector<std::string> AddMemberCurves(CkyStruct& model, const std::vector<kyBm>& members, double step)
{
    kyMesh& mesh = model.m_Mesh;
    // A set, because neighbouring members share nodes: a closed square of four members names eight
    // ends but needs four points.
    std::set<int> ends;
    for (const kyBm& m : members)
        ends.insert(m.node1), ends.insert(m.node2);
    // Leads from a node number to its point number, which may differ when an existing point is
    // reused or the node's number is not the one given out.
    std::map<int, int> pointOfNode;
    for (int n : ends) {
        kyNd node;
        GetRecordById(node, model.m_Nodes, n);
        const kyPoint at(node.x, node.y, node.z);
        const int number = FoundOrNext(
            FindMeshPointAt(mesh, at), [&] { return mesh.getNextPointId(node.number); },
            "The mesh model has no free point number left.");
        // The point map is keyed by label, so point 12 is stored under "P12". A reused point is
        // written again under the label made from its number.
        kyMeshPoint point(number);
        point.label = kyFormat("P%d", number);
        point.x = at.x, point.y = at.y, point.z = at.z;
        mesh.points[point.label] = point;
        pointOfNode[n] = number;
    }
    std::vector<std::string> names;
    for (const kyBm& m : members) {
        const int p1 = pointOfNode.at(m.node1), p2 = pointOfNode.at(m.node2);
        // The search ignores direction, so two regions side by side share the curve on their
        // common edge instead of getting two curves on top of each other.
        const int number = FoundOrNext(
            FindStraightMeshCurve(mesh, p1, p2), [&] { return mesh.getNextCurveId(m.number); },
            "The mesh model has no free curve number left.");
        kyMeshCurve curve(number);
        curve.label = kyFormat("QL%d", number);
        curve.type = 1;
        // The ends follow the member's direction, also when an existing curve is rewritten. Later
        // searches still find it, as they compare the ends without regard to order.
        curve.points = {p1, p2};
        curve.step = step; // a curve shared with an earlier loop takes the newest step
        mesh.curves[curve.label] = curve;
        names.push_back(curve.label);
    }
    return names;
}

// What the dialog asked to do with the members the loop or tree was made from, then no selection is left.
void FinishMemberEdit(CkyStruct& model, const CViewSetting& view, int action)
{
    // Has to run after AddMemberCurves, which reads the end nodes from the same model, and a
    // deletion here may take them away. An action other than 1 or 2 leaves the members as they
    // are.
    if (action == 1) {
        for (kyBm& m : model.m_Members)
            if (m.status & 1)
                m.inactive = 1;
    } else if (action == 2) {
        // Delete All Selected: every kind ticked, so the view's load filter does not matter.
        kyDeleteItems all;
        all.fill(1);
        DeleteSelectedItems(model, all, view);
    }
    // Comes last because both branches above find their records by the selection bit.
    model.SelectAll(0, 0);
}

void AddRegion(CMainDoc& doc, kySelectionCommandHost& host)
{
    const std::vector<kyBm> members = SelectedMembers(doc);
    if (members.empty())
        return host.Message("No members are selected as the boundary of mesh region");
    if (!isClosed(members))
        return host.Message("Selected members do not form a closed polygon");
    // Taken before the form is shown, since the proposed name contains it: number 3 proposes
    // "REGION 3".
    const int id = doc.m_Mesh.getNextRegionId();
    if (id < 0)
        return host.Message("The mesh model has no free region number left.");
    kyMeshAddRegionForm form;
    form.m_pUnit = &doc.m_Unit;
    form.m_strName = kyFormat("REGION %d", id);
    if (host.ShowForm(form) != kyIDOK)
        return;
    // The user may have typed over the proposal, so the name can be tested only after OK. A clash
    // ends the command with the document unchanged.
    if (doc.m_Mesh.findRegionId(form.m_strName) >= 0)
        return host.Message("Region name already exists");
    EditOnCopy(
        doc, host,
        [&](CkyStruct& model) {
            kyMeshRegion region(id);
            region.label = form.m_strName;
            region.ref = form.m_dRef;
            // Adds the points and curves to the mesh model and returns the names by which the
            // region refers to them, in the order of the selected members.
            region.curves = AddMemberCurves(model, members, form.m_dCurveStep);
            model.m_Mesh.regions[id] = region;
            FinishMemberEdit(model, doc.m_ViewSetting, form.m_nMemberAction);
            return true;
        },
        -1);
}

// Add Hole and Add Tree.
void AddLoopInRegion(CMainDoc& doc, kySelectionCommandHost& host, bool tree)
{
    if (doc.m_Mesh.regions.empty())
        return host.Message(tree ? "There is no region to add tree" : "There is no region to add a hole");
    const std::vector<kyBm> members = SelectedMembers(doc);
    const int count = static_cast<int>(members.size());
    if (members.empty())
        return host.Message(tree ? "No members are selected as tree"
                                 : "No members are selected as the boundary of mesh hole");
    // A tree is an open, connected set of members, while a hole must close. The count is tested
    // first in both cases, before the shape.
    if (tree) {
        if (count > doc.m_nMaxCurvesPerTree)
            return host.Message(kyFormat("The number of selected members (%d) exceeds the maximum curves per tree (%d)",
                                         count, doc.m_nMaxCurvesPerTree));
        if (isClosed(members))
            return host.Message("Selected members form a closed polygon which is not permitted for tree");
        if (!isConnected(members))
            return host.Message("Selected members are not all connected");
    } else {
        if (count > kMaxHoleCurves)
            return host.Message(kyFormat("A hole cannot contain more than %d curves", kMaxHoleCurves));
        if (!isClosed(members))
            return host.Message("Selected members do not form a closed polygon");
    }
    // The tree form is handled through the hole form's type, so one path fills, shows and reads
    // either of them.
    const std::unique_ptr<kyMeshAddHoleForm> shown =
        tree ? std::make_unique<kyMeshAddTreeForm>() : std::make_unique<kyMeshAddHoleForm>();
    kyMeshAddHoleForm& form = *shown;
    form.m_arrRegionNames = RegionNames(doc.m_Mesh);
    form.m_pUnit = &doc.m_Unit;
    const int regionId = ShowRegionForm(doc, host, form);
    if (regionId < 0)
        return;
    // Refers to the document's own region and serves the checks before the edit. The lambda looks
    // the region up again by number in the model it is given.
    const kyMeshRegion& region = doc.m_Mesh.regions.at(regionId);
    // Holes and trees are numbered and named within their region, so two regions may each have a
    // hole with the same number or name.
    const int id = tree ? region.getNextTreeId() : region.getNextHoleId();
    if (tree ? HasLabel(region.trees, form.m_strName) : HasLabel(region.holes, form.m_strName))
        return host.Message(tree ? "tree name already exists" : "Hole name already exists");
    if (id < 0)
        return host.Message(tree ? "The region has no free tree number left."
                                 : "The region has no free hole number left.");
    EditOnCopy(
        doc, host,
        [&](CkyStruct& model) {
            const std::vector<std::string> curves = AddMemberCurves(model, members, form.m_dCurveStep);
            kyMeshRegion& r = model.m_Mesh.regions.at(regionId);
            if (tree) {
                kyMeshTree t(id);
                t.label = form.m_strName;
                t.curves = curves;
                r.trees[id] = t;
            } else {
                kyMeshHole h(id);
                h.label = form.m_strName;
                h.curves = curves;
                r.holes[id] = h;
            }
            FinishMemberEdit(model, doc.m_ViewSetting, form.m_nMemberAction);
            return true;
        },
        -1);
}

void AddInternalPoints(CMainDoc& doc, kySelectionCommandHost& host)
{
    if (doc.m_Mesh.regions.empty())
        return host.Message("There is no region to add internal points");
    // With 9990 points already in the regions, 9 more selected nodes are accepted and 10 are
    // refused, as 10000 exceeds the limit.
    int existing = 0;
    for (const auto& [id, region] : doc.m_Mesh.regions)
        existing += static_cast<int>(region.internalPoints.size());
    const int selected = static_cast<int>(
        std::count_if(doc.m_Nodes.begin(), doc.m_Nodes.end(), [](const kyNd& n) { return (n.status & 1) != 0; }));
    if (selected == 0)
        return host.Message("No nodes are selected as internal points");
    if (selected + existing > kMaxInternalPoints)
        return host.Message(
            kyFormat("The number of internal points (%d) cannnot exceed %d", selected + existing, kMaxInternalPoints));
    kyMeshAddInternalPointsForm form;
    form.m_arrRegionNames = RegionNames(doc.m_Mesh);
    form.m_pUnit = &doc.m_Unit;
    const int regionId = ShowRegionForm(doc, host, form);
    if (regionId < 0)
        return;
    EditOnCopy(
        doc, host,
        [&](CkyStruct& model) {
            kyMeshRegion& region = model.m_Mesh.regions.at(regionId);
            for (const kyNd& n : model.m_Nodes) {
                if (!(n.status & 1))
                    continue;
                // A point is stored before the next number is asked for, so the numbers given out
                // in this loop are already in the mesh when the next one is chosen. A node that
                // gets no number is passed over, and the loop goes on.
                const int number = model.m_Mesh.getNextInternalPointId(n.number);
                if (number < 0)
                    continue;
                kyMeshInternalPoint p(number);
                p.label = kyFormat("PINT%d", number);
                p.x = n.x, p.y = n.y, p.z = n.z;
                p.region = regionId;
                p.step = form.m_dStep;
                p.radius = form.m_dRadius;
                region.internalPoints.push_back(p);
            }
            // Must follow the loop, which picks its nodes by the selection bit.
            model.SelectAll(0, 0);
            return true;
        },
        -1);
}

// The step belongs to the curve, not to the loop, so a change here also reaches other regions,
// holes and trees that name the same curve. Names without a curve are skipped.
void SetCurveSteps(kyMesh& mesh, const std::vector<std::string>& curves, double step)
{
    for (const std::string& name : curves) {
        const auto it = mesh.curves.find(name);
        if (it != mesh.curves.end())
            it->second.step = step;
    }
}

// A form over a copy of the mesh model, then the edit on the chosen region of the document's.
template <typename Form, typename Apply>
void EditRegionPart(CMainDoc& doc, kySelectionCommandHost& host, Form& form, Apply apply)
{
    // The form gets its own copy to list from. The change itself goes to the region of the same
    // number in the edited model, and what `apply` returns is handed on to EditOnCopy.
    form.m_mesh = doc.m_Mesh;
    const int regionId = ShowRegionForm(doc, host, form);
    if (regionId < 0)
        return;
    EditOnCopy(
        doc, host, [&](CkyStruct& model) { return apply(model.m_Mesh, model.m_Mesh.regions.at(regionId)); }, -1);
}

void EditRegion(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyMeshEditRegionForm form;
    form.m_pUnit = &doc.m_Unit;
    // The first region's own values: an OK that only meant to change the step must not reset its REF.
    if (!doc.m_Mesh.regions.empty()) {
        const kyMeshRegion& first = doc.m_Mesh.regions.begin()->second;
        form.m_dRef = first.ref;
        // A missing, zero or negative step is not taken over, and the form then keeps the step it
        // was made with.
        if (const auto step = FirstCurveStep(doc.m_Mesh, first.curves); step && *step > 0.0)
            form.m_dCurveStep = *step;
    }
    EditRegionPart(doc, host, form, [&form](kyMesh& mesh, kyMeshRegion& region) {
        region.ref = form.m_dRef;
        // Reaches the curves of the region's boundary; holes and trees keep their steps unless
        // they share one of these curves.
        SetCurveSteps(mesh, region.curves, form.m_dCurveStep);
        return true;
    });
}

void EditHoleOrTree(CMainDoc& doc, kySelectionCommandHost& host, bool tree)
{
    const std::unique_ptr<kyMeshEditHoleForm> shown =
        tree ? std::make_unique<kyMeshEditTreeForm>() : std::make_unique<kyMeshEditHoleForm>();
    kyMeshEditHoleForm& form = *shown;
    form.m_pUnit = &doc.m_Unit;
    form.m_nItem = -1;
    EditRegionPart(doc, host, form, [&form, tree](kyMesh& mesh, kyMeshRegion& region) {
        // m_nItem is a position in m_arrItemIds. With three ids, 0 to 2 pass, while -1 or 3
        // changes nothing. The test comes before the indexing below and holds for "apply to all"
        // as well.
        if (form.m_nItem < 0 || form.m_nItem >= static_cast<int>(form.m_arrItemIds.size()))
            return false;
        const int id = form.m_arrItemIds[form.m_nItem];
        if (!tree) {
            const auto it = region.holes.find(id);
            if (it == region.holes.end())
                return false;
            SetCurveSteps(mesh, it->second.curves, form.m_dCurveStep);
            return true;
        }
        // "Apply to all" means the trees of the chosen region, not those of other regions. Holes
        // are edited one at a time above.
        for (auto& [number, t] : region.trees)
            if (form.m_bApplyToAll || number == id)
                SetCurveSteps(mesh, t.curves, form.m_dCurveStep);
        return true;
    });
}

void EditInternalPoints(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyMeshEditInternalPointsForm form;
    form.m_pUnit = &doc.m_Unit;
    form.m_nPoint = -1;
    EditRegionPart(doc, host, form, [&form](kyMesh&, kyMeshRegion& region) {
        auto& points = region.internalPoints;
        // Matched by position in the region's list, not by the point's number, so the form must
        // list the points in this same order.
        for (std::size_t i = 0; i < points.size(); ++i)
            if (form.m_bApplyToAll || static_cast<int>(i) == form.m_nPoint) {
                points[i].step = form.m_dStep;
                points[i].radius = form.m_dRadius;
            }
        return true;
    });
}

// Holes, trees and internal points are stored inside the region and go with it.
void DeleteRegion(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyMeshDeleteRegionForm form;
    form.m_mesh = doc.m_Mesh;
    const int regionId = ShowRegionForm(doc, host, form);
    if (regionId < 0)
        return;
    // Its points and curves stay: other regions may share them, and a later loop may take them up again.
    EditOnCopy(
        doc, host, [regionId](CkyStruct& model) { return model.m_Mesh.regions.erase(regionId) > 0; }, -1);
}

void DeleteItems(CMainDoc& doc, kySelectionCommandHost& host, kyMeshItemKind kind)
{
    std::unique_ptr<kyMeshDeleteItemsForm> shown = std::make_unique<kyMeshDeleteHoleForm>();
    if (kind == kyMeshItemKind::Tree)
        shown = std::make_unique<kyMeshDeleteTreeForm>();
    else if (kind == kyMeshItemKind::InternalPoint)
        shown = std::make_unique<kyMeshDeleteInternalPointsForm>();
    kyMeshDeleteItemsForm& form = *shown;
    form.m_mesh = doc.m_Mesh;
    const int regionId = ShowRegionForm(doc, host, form);
    if (regionId < 0 || form.m_arrDeleteIds.empty())
        return;
    // For internal points these are point numbers, for holes and trees the keys of the region's
    // maps. Repeated ids collapse, and an id that is not there erases nothing.
    const std::set<int> gone(form.m_arrDeleteIds.begin(), form.m_arrDeleteIds.end());
    EditOnCopy(
        doc, host,
        [&](CkyStruct& model) {
            kyMeshRegion& region = model.m_Mesh.regions.at(regionId);
            if (kind == kyMeshItemKind::InternalPoint) {
                std::erase_if(region.internalPoints,
                              [&gone](const kyMeshInternalPoint& p) { return gone.count(p.number); });
            } else {
                // Removes the loop but not its curves, which other loops may still name.
                for (int id : gone)
                    kind == kyMeshItemKind::Hole ? region.holes.erase(id) : region.trees.erase(id);
            }
            return true;
        },
        -1);
}

void ActivateRegions(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyMeshActivateRegionsForm form;
    form.m_mesh = doc.m_Mesh;
    if (host.ShowForm(form) != kyIDOK)
        return;
    EditOnCopy(
        doc, host,
        [&form](CkyStruct& model) {
            // Sets the flag of every region from the form's set, so a region missing from the set
            // becomes inactive even if it was active before.
            for (auto& [id, region] : model.m_Mesh.regions)
                region.inactive = form.m_setActiveIds.count(id) == 0;
            return true;
        },
        -1);
}

void ClearMesh(CMainDoc& doc, kySelectionCommandHost& host)
{
    // An answer other than Yes, including the No passed as the default, leaves the mesh model
    // alone.
    if (GetHost().MessageBox("Do you really want to clear the mesh model?", "Ostrel", kyMB_YESNO, kyMB_ICONQUESTION,
                             kyIDNO) != kyIDYES)
        return;
    EditOnCopy(
        doc, host,
        [](CkyStruct& model) {
            // The three go together: regions name curves and curves number points, so clearing one
            // alone would leave references to nothing.
            model.m_Mesh.points.clear();
            model.m_Mesh.curves.clear();
            model.m_Mesh.regions.clear();
            return true;
        },
        -1);
}

// Each command, and whether it needs a region to be enabled.
struct MeshCommand {
    int id;
    // A plain function pointer, so the lambdas in the table cannot capture. Those that serve two
    // or three commands pass the tree flag or item kind as a constant.
    void (*run)(CMainDoc&, kySelectionCommandHost&);
    // False for the commands that add: Add Region needs no region, and the others explain a
    // missing one with a message.
    bool onRegions;
};
const MeshCommand kMeshCommands[] = {
    {ID_meshaddregion, AddRegion, false},
    {ID_meshaddhole, [](CMainDoc& d, kySelectionCommandHost& h) { AddLoopInRegion(d, h, false); }, false},
    {ID_meshaddtree, [](CMainDoc& d, kySelectionCommandHost& h) { AddLoopInRegion(d, h, true); }, false},
    {ID_meshaddinternalpoints, AddInternalPoints, false},
    {ID_mesheditregion, EditRegion, true},
    {ID_meshedithole, [](CMainDoc& d, kySelectionCommandHost& h) { EditHoleOrTree(d, h, false); }, true},
    {ID_meshedittree, [](CMainDoc& d, kySelectionCommandHost& h) { EditHoleOrTree(d, h, true); }, true},
    {ID_mesheditinternalpoints, EditInternalPoints, true},
    {ID_meshdeleteregion, DeleteRegion, true},
    {ID_meshdeletehole, [](CMainDoc& d, kySelectionCommandHost& h) { DeleteItems(d, h, kyMeshItemKind::Hole); }, true},
    {ID_meshdeletetree, [](CMainDoc& d, kySelectionCommandHost& h) { DeleteItems(d, h, kyMeshItemKind::Tree); }, true},
    {ID_meshdeleteinternalpoints,
     [](CMainDoc& d, kySelectionCommandHost& h) { DeleteItems(d, h, kyMeshItemKind::InternalPoint); }, true},
    {ID_meshactivate, ActivateRegions, true},
    {ID_meshclear, ClearMesh, true},
};

} // namespace

int FindMeshPointAt(const kyMesh& mesh, const kyPoint& at)
{
    // The tolerance amounts to equal coordinates: nodes 1e-9 apart get separate points.
    for (const auto& [name, p] : mesh.points)
        if (calc_distance(kyPoint(p.x, p.y, p.z), at) < 1e-100)
            return p.number;
    return -1;
}

int FindStraightMeshCurve(const kyMesh& mesh, int point1, int point2)
{
    // Orders both pairs before comparing, so 7-3 and 3-7 both become 3-7. The pair refers to the
    // two parameters, which live as long as the search.
    const auto wanted = std::minmax(point1, point2);
    // The size is tested before the ends are read, so a curve with fewer than two points is passed
    // over.
    for (const auto& [name, c] : mesh.curves)
        if (c.type == 1 && c.points.size() >= 2 && std::minmax(c.points[0], c.points[1]) == wanted)
            return c.number;
    return -1;
}

kyCommandUI OnUpdateMeshRegionCommands(const CMainDoc& doc)
{
    kyCommandUI ui;
    ui.enabled = !doc.m_Mesh.regions.empty();
    return ui;
}

void AddAutoMeshCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host)
{
    for (const MeshCommand& c : kMeshCommands) {
        // `host` is a factory called when the command runs, not at registration. Each run gets its
        // own host, which is released when the handler returns.
        auto run = [run = c.run, host](CMainDoc& doc) {
            const std::unique_ptr<kySelectionCommandHost> h = host();
            run(doc, *h);
        };
        if (c.onRegions)
            commands.Add(c.id, {run, OnUpdateMeshRegionCommands});
        else
            commands.Add(c.id, {run, [](const CMainDoc&) { return kyCommandUI{}; }});
    }
}
