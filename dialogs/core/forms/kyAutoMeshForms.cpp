/*
 * Builds the auto-mesh dialogs, reacts to changes in them and checks what was entered. Describe
 * ties controls to member variables, Changed rewrites the control texts when another region or
 * object is picked, and Check returns the control at fault with a message, or nothing when the
 * input will do. Lists work by position: id vectors, filled from the mesh copy in the same order
 * as the labels, turn a chosen position back into a region or object number. Those vectors must
 * therefore be refreshed together with the lists, which Init, Describe and Changed do through
 * shared helpers.
 */
#include "dialogs/core/forms/kyAutoMeshForms.h"

#include "dialogs/core/forms/kySelectionForms.h"
#include "tools/kvsText.h"
#include "tools/kvsWholeNumber.h"

namespace {

// The forms share these ids, so one id can stand for different controls: IDC_ITEMS is a check list
// in the activate and delete forms but a single choice in the edit forms.
enum : int {
    IDC_NAME = 3501,
    IDC_STEP = 3502,
    IDC_REF = 3503,
    IDC_ACTION = 3504,
    IDC_REGION = 3505,
    IDC_ITEMS = 3506,
    IDC_RADIUS = 3507,
    IDC_APPLY_ALL = 3508,
    IDC_SELECT_ALL = 3509,
    IDC_CLEAR_ALL = 3510,
    IDC_MAX_SUBREGIONS = 3511,
    IDC_MAX_CURVES = 3512,
    IDC_MAX_POINTS = 3513,
    IDC_MAX_NODES = 3514,
    IDC_SELECTION_NAME = 3515,
    IDC_GENERATE = 3516,
    IDC_RESET = 3517,
};

constexpr std::size_t kMaxNameChars = 127;
// The limit is repeated in the text of kInvalidRef and in the hints beside the REF boxes; change
// them together.
constexpr double kMaxRef = 0.35;

const char* const kInvalidRegion = "Invalid region is selected";
const char* const kInvalidStep = "Invalid curve step.";
const char* const kInvalidRef = "REF value must be in the range of [0, 0.35]";

// An empty name is refused and so is one of length 128, while 127 still passes.
bool InvalidName(const std::string& name)
{
    const std::size_t n = utf8_length(name);
    return n == 0 || n > kMaxNameChars;
}

// Reads a list position from the control texts. A missing entry or a text that is no whole number
// gives the fallback, for which callers pass the current position, so unreadable text changes
// nothing. The result is not range-checked here; RegionAt and OutOfList do that.
int TextIndex(const kyFormTexts& texts, int id, int fallback)
{
    const auto it = texts.find(id);
    return it == texts.end() ? fallback : read_whole_int(it->second).value_or(fallback);
}

// The order is fixed: the position in this list is the value that m_nMemberAction holds.
std::vector<std::string> MemberActions()
{
    return {"None", "Inactivate the selected members", "Delete the selected members"};
}

// Walks the regions exactly as RegionNames does, so position i means the same region in both
// results. With regions 2, 5 and 9, position 1 is region 5. Filtering or sorting one of the two
// alone would make the forms act on the wrong region.
std::vector<int> RegionIds(const kyMesh& mesh)
{
    std::vector<int> ids;
    for (const auto& [id, region] : mesh.regions)
        ids.push_back(id);
    return ids;
}

// Turns a list position into a region by way of its number. The result is null for a negative
// position, one past the end, or a number that the mesh does not hold. The pointer leads into the
// mesh passed in and lasts no longer than that region does.
const kyMeshRegion* RegionAt(const kyMesh& mesh, const std::vector<int>& ids, int index)
{
    if (index < 0 || index >= static_cast<int>(ids.size()))
        return nullptr;
    const auto it = mesh.regions.find(ids[index]);
    return it == mesh.regions.end() ? nullptr : &it->second;
}

// Since the field may stay unchosen, the index behind it can be out of range; the Check methods of
// the forms that add to or edit a region refuse that case.
kyFormField RegionChoice(int* value, std::vector<std::string> names)
{
    kyFormField f = ChoiceField(IDC_REGION, "Region:", value, std::move(names));
    f.mayBeUnchosen = true; // an empty mesh model has no region to choose
    return f;
}

// No step gives an empty box, which differs from a step of 0, shown as "0". The %g format keeps
// six significant digits, so 0.1234567 is shown as 0.123457.
std::string StepText(std::optional<double> step)
{
    return step ? kyFormat("%g", *step) : std::string();
}

// With three entries, positions 0 to 2 are in the list; with none, even 0 is out.
bool OutOfList(int index, std::size_t size)
{
    return index < 0 || index >= static_cast<int>(size);
}

// The holes, trees or internal points of a region (none without one), in list order.
void ListObjects(const kyMeshRegion* region, kyMeshItemKind kind, std::vector<int>& ids,
                 std::vector<std::string>& names)
{
    // Cleared before the null test, so that a missing region leaves empty lists and not the
    // objects of the region listed before.
    ids.clear();
    names.clear();
    if (!region)
        return;
    // A generic lambda lets holes and trees share one loop; it needs pairs of an id and an item
    // with a label.
    const auto add = [&](const auto& items) {
        for (const auto& [id, item] : items)
            ids.push_back(id), names.push_back(item.label);
    };
    // Holes and trees take their id from the map key, internal points from their own number field,
    // so a point's id need not equal its position.
    if (kind == kyMeshItemKind::Hole)
        add(region->holes);
    else if (kind == kyMeshItemKind::Tree)
        add(region->trees);
    else
        for (const kyMeshInternalPoint& p : region->internalPoints)
            ids.push_back(p.number), names.push_back(p.label);
}

} // namespace

// Labels serve for display alone. A choice is resolved by position through RegionIds, so two
// regions with the same label remain distinct.
std::vector<std::string> RegionNames(const kyMesh& mesh)
{
    std::vector<std::string> names;
    for (const auto& [id, region] : mesh.regions)
        names.push_back(region.label);
    return names;
}

std::optional<double> FirstCurveStep(const kyMesh& mesh, const std::vector<std::string>& curves)
{
    // An empty list has no front(), so this case has to leave first.
    if (curves.empty())
        return std::nullopt;
    const auto it = mesh.curves.find(curves.front());
    // The 0 for a missing curve can be displayed but does not pass the edit forms' Check, so a
    // positive step has to be entered before the form is accepted.
    return it == mesh.curves.end() ? 0.0 : it->second.step;
}

// The text of a check list holds one mark per row, '1' for ticked. The handlers overwrite the
// marks and keep the length, so Select All turns "0110" into "1111" and an empty list stays empty.
void AddCheckAllButtons(std::vector<kyFormField>& fields, int selectAllId, int clearAllId, int listId)
{
    // Both lambdas capture by value because the handlers are stored in the fields and run after
    // this function has returned.
    auto all = [listId](char mark) {
        return [listId, mark](kyFormTexts& texts, kyDialogPort&) {
            std::string& checks = texts[listId];
            checks.assign(checks.size(), mark);
        };
    };
    fields.push_back(ButtonField(selectAllId, "Select All", all('1')));
    fields.push_back(ButtonField(clearAllId, "Clear All", all('0')));
}

// Activate Mesh Regions

kyFormDesc kyMeshActivateRegionsForm::Describe()
{
    // Rebuilt only when the sizes differ from the region count, so that calling Describe again
    // keeps the ticks already made.
    if (m_arrRegionIds.size() != m_mesh.regions.size() || m_bChecked.size() != m_mesh.regions.size()) {
        m_arrRegionIds = RegionIds(m_mesh);
        m_bChecked.clear();
        // A tick means active, the opposite of the stored flag, hence the swapped values.
        for (const auto& [id, region] : m_mesh.regions)
            m_bChecked.push_back(region.inactive ? 0 : 1);
    }
    kyFormDesc d;
    d.caption = "Activate Mesh Regions";
    // Fill m_bChecked before this line: the field gets a raw pointer to its first element, which a
    // later resize could leave dangling.
    d.fields = {CheckListField(IDC_ITEMS, "Activated Regions:", m_bChecked.data(), RegionNames(m_mesh))};
    AddCheckAllButtons(d.fields, IDC_SELECT_ALL, IDC_CLEAR_ALL, IDC_ITEMS);
    return d;
}

void kyMeshActivateRegionsForm::Init(kyDialogPort&)
{
    // Called for its side effect of filling the region numbers and ticks; the returned description
    // is dropped.
    Describe();
}

// Turns the ticks into region numbers and refuses nothing: with no row ticked, the result is an
// empty set.
std::optional<kyFormFailure> kyMeshActivateRegionsForm::Check()
{
    // Without this, a second call would still hold regions that have been unticked since the
    // first.
    m_setActiveIds.clear();
    for (std::size_t i = 0; i < m_arrRegionIds.size() && i < m_bChecked.size(); ++i)
        if (m_bChecked[i])
            m_setActiveIds.insert(m_arrRegionIds[i]);
    return std::nullopt;
}

// Add Mesh Region

kyFormDesc kyMeshAddRegionForm::Describe()
{
    kyFormDesc d;
    d.caption = "Add Mesh Region";
    d.fields = {
        TextField(IDC_NAME, "Region Name:", &m_strName),
        RealField(IDC_STEP, "Curve step:", &m_dCurveStep, LengthUnitLabel(m_pUnit)),
        RealField(IDC_REF, "REF value: ", &m_dRef, "between 0.0 to 0.35"),
        RadioField(IDC_ACTION, "What to do with the selected members after the region is created?", &m_nMemberAction,
                   MemberActions()),
    };
    return d;
}

// The tests run in the order of the fields and the first failure is the one reported.
std::optional<kyFormFailure> kyMeshAddRegionForm::Check()
{
    if (InvalidName(m_strName))
        return kyFormFailure{IDC_NAME, "Invalid region name length."};
    // Written as a negated comparison so that a NaN is refused along with zero and negative steps;
    // "<= 0.0" would let it through.
    if (!(m_dCurveStep > 0.0))
        return kyFormFailure{IDC_STEP, kInvalidStep};
    // Both ends are accepted, so REF may be exactly 0 or 0.35; a NaN fails here too.
    if (!(m_dRef >= 0.0 && m_dRef <= kMaxRef))
        return kyFormFailure{IDC_REF, kInvalidRef};
    return std::nullopt;
}

// Add Mesh Hole, Add Mesh Tree

kyFormDesc kyMeshAddHoleForm::Describe()
{
    const char* what = m_bTree ? "tree" : "hole";
    kyFormDesc d;
    d.caption = m_bTree ? "Add Mesh Tree" : "Add Mesh Hole";
    kyFormField name = TextField(IDC_NAME, m_bTree ? "Tree Name:" : "Hole Name:", &m_strName);
    kyFormField step =
        RealField(IDC_STEP, m_bTree ? "Curve Step:" : "Curve step:", &m_dCurveStep, LengthUnitLabel(m_pUnit));
    d.fields = {RegionChoice(&m_nRegion, m_arrRegionNames)};
    // Only the name and step boxes trade places; the region stays first and the member action last
    // in both forms.
    if (m_bTree)
        d.fields.insert(d.fields.end(), {step, name});
    else
        d.fields.insert(d.fields.end(), {name, step});
    d.fields.push_back(RadioField(IDC_ACTION,
                                  kyFormat("What to do with the selected members after the %s is created?", what),
                                  &m_nMemberAction, MemberActions()));
    return d;
}

std::optional<kyFormFailure> kyMeshAddHoleForm::Check()
{
    // The names come from the caller, as this form holds no mesh. While the list is empty no
    // position is valid, so the form cannot be accepted.
    if (OutOfList(m_nRegion, m_arrRegionNames.size()))
        return kyFormFailure{IDC_REGION, kInvalidRegion};
    if (InvalidName(m_strName))
        return kyFormFailure{IDC_NAME, m_bTree ? "Invalid tree name length." : "Invalid hole name length."};
    if (!(m_dCurveStep > 0.0))
        return kyFormFailure{IDC_STEP, m_bTree ? "Invalid step value." : kInvalidStep};
    return std::nullopt;
}

// Add Mesh Internal Points

kyFormDesc kyMeshAddInternalPointsForm::Describe()
{
    kyFormDesc d;
    d.caption = "Add Mesh Internal Points";
    d.fields = {
        LabelField("The currently selected nodes will be added as internal points."),
        RegionChoice(&m_nRegion, m_arrRegionNames),
        RealField(IDC_STEP, "Step:", &m_dStep),
        RealField(IDC_RADIUS, "Radius:", &m_dRadius, LengthUnitLabel(m_pUnit)),
    };
    return d;
}

// Zero is a valid step and radius here, unlike the curve steps of the other forms, so the defaults
// of 0 pass. Negative values and NaN are refused.
std::optional<kyFormFailure> kyMeshAddInternalPointsForm::Check()
{
    if (OutOfList(m_nRegion, m_arrRegionNames.size()))
        return kyFormFailure{IDC_REGION, kInvalidRegion};
    if (!(m_dStep >= 0.0))
        return kyFormFailure{IDC_STEP, "Invalid step value."};
    if (!(m_dRadius >= 0.0))
        return kyFormFailure{IDC_RADIUS, "Invalid radius value."};
    return std::nullopt;
}

// Delete Mesh Region

kyFormDesc kyMeshDeleteRegionForm::Describe()
{
    // Keeps the numbers in step with the names listed below, so that m_nRegion can be looked up in
    // m_arrRegionIds afterwards.
    if (m_arrRegionIds.size() != m_mesh.regions.size())
        m_arrRegionIds = RegionIds(m_mesh);
    kyFormDesc d;
    d.caption = "Delete Mesh Region";
    d.fields = {RegionChoice(&m_nRegion, RegionNames(m_mesh))};
    return d;
}

// Fills m_arrRegionIds through Describe. This form overrides no Check, so code that reads
// m_nRegion must allow for a position outside that list.
void kyMeshDeleteRegionForm::Init(kyDialogPort&)
{
    Describe();
}

// Delete Mesh Holes, Trees, Internal Points

std::vector<std::string> kyMeshDeleteItemsForm::RefreshCheckList(int index)
{
    // Refills the ids and labels together; with the ticks below they form three parallel vectors,
    // where row i is the same object in each.
    ListObjects(RegionAt(m_mesh, m_arrRegionIds, index), m_Kind, m_arrItemIds, m_Items);
    // The ticks start clear for each new list, or marks made for one region would fall on the
    // objects of another.
    m_bChecked.assign(m_Items.size(), 0);
    return m_Items;
}

kyFormDesc kyMeshDeleteItemsForm::Describe()
{
    // The refresh clears the ticks, so it runs only when the region count no longer fits; a plain
    // repeat of Describe leaves the user's ticks alone.
    if (m_arrRegionIds.size() != m_mesh.regions.size()) {
        m_arrRegionIds = RegionIds(m_mesh);
        RefreshCheckList(m_nRegion);
    }
    kyFormDesc d;
    // The hole texts are the default, which the tree and internal point kinds replace.
    const char* list = "Holes:";
    d.caption = "Delete Mesh Holes";
    if (m_Kind == kyMeshItemKind::Tree)
        d.caption = "Delete Mesh Trees", list = "Tree";
    else if (m_Kind == kyMeshItemKind::InternalPoint)
        d.caption = "Delete Mesh Internal Points", list = "Internal Points";
    d.fields = {RegionChoice(&m_nRegion, RegionNames(m_mesh)),
                CheckListField(IDC_ITEMS, list, m_bChecked.data(), m_Items)};
    AddCheckAllButtons(d.fields, IDC_SELECT_ALL, IDC_CLEAR_ALL, IDC_ITEMS);
    return d;
}

void kyMeshDeleteItemsForm::Init(kyDialogPort&)
{
    // Rebuilt without a size test, unlike in Describe, so the form starts from the present mesh
    // with no object ticked.
    m_arrRegionIds = RegionIds(m_mesh);
    RefreshCheckList(m_nRegion);
}

void kyMeshDeleteItemsForm::Changed(int controlId, kyFormTexts& texts, kyDialogPort& port)
{
    if (controlId != IDC_REGION)
        return;
    const int index = TextIndex(texts, IDC_REGION, m_nRegion);
    // Choosing the same region again must not reach the refresh below, which would wipe the ticks.
    if (index == m_nRegion)
        return;
    m_nRegion = index;
    // This call has to come before the next line, which takes the row count from the refreshed
    // m_Items: a region with three trees gives the text "000".
    port.SetListItems(IDC_ITEMS, RefreshCheckList(index));
    texts[IDC_ITEMS] = std::string(m_Items.size(), '0');
}

std::optional<kyFormFailure> kyMeshDeleteItemsForm::Check()
{
    // Collects object numbers, not rows. Objects 4, 7 and 9 with the first and last ticked give 4
    // and 9. No tick gives an empty result and is no failure.
    m_arrDeleteIds.clear();
    for (std::size_t i = 0; i < m_arrItemIds.size() && i < m_bChecked.size(); ++i)
        if (m_bChecked[i])
            m_arrDeleteIds.push_back(m_arrItemIds[i]);
    return std::nullopt;
}

// Edit Mesh Region

kyFormDesc kyMeshEditRegionForm::Describe()
{
    if (m_arrRegionIds.size() != m_mesh.regions.size())
        m_arrRegionIds = RegionIds(m_mesh);
    kyFormDesc d;
    d.caption = "Edit Mesh Region";
    kyFormField region = RegionChoice(&m_nRegion, RegionNames(m_mesh));
    d.fields = {
        region,
        RealField(IDC_STEP, "Curve step:", &m_dCurveStep, LengthUnitLabel(m_pUnit)),
        RealField(IDC_REF, "REF value: ", &m_dRef, "between 0.0 to 0.35"),
    };
    return d;
}

void kyMeshEditRegionForm::Init(kyDialogPort&)
{
    // Only the region numbers are filled; step and REF keep the values the caller put in until
    // another region is picked.
    m_arrRegionIds = RegionIds(m_mesh);
}

void kyMeshEditRegionForm::Changed(int controlId, kyFormTexts& texts, kyDialogPort&)
{
    if (controlId != IDC_REGION)
        return;
    m_nRegion = TextIndex(texts, IDC_REGION, m_nRegion);
    const kyMeshRegion* region = RegionAt(m_mesh, m_arrRegionIds, m_nRegion);
    // With no such region the step and REF boxes keep their text.
    if (!region)
        return;
    // A region without curves empties the step box, so the step of the region shown before does
    // not linger.
    texts[IDC_STEP] = StepText(FirstCurveStep(m_mesh, region->curves));
    texts[IDC_REF] = kyFormat("%g", region->ref);
}

std::optional<kyFormFailure> kyMeshEditRegionForm::Check()
{
    // Looks the region up and does not merely test the position, so a number absent from the mesh
    // is refused as well.
    if (!RegionAt(m_mesh, m_arrRegionIds, m_nRegion))
        return kyFormFailure{IDC_REGION, kInvalidRegion};
    if (!(m_dCurveStep > 0.0))
        return kyFormFailure{IDC_STEP, kInvalidStep};
    if (!(m_dRef >= 0.0 && m_dRef <= kMaxRef))
        return kyFormFailure{IDC_REF, kInvalidRef};
    return std::nullopt;
}

// Edit Mesh Hole, Edit Mesh Tree

std::vector<std::string> kyMeshEditHoleForm::ItemNames(int regionIndex)
{
    // Fills m_arrItemIds and m_Items for one region; ItemStep relies on this having run for the
    // same region.
    ListObjects(RegionAt(m_mesh, m_arrRegionIds, regionIndex), m_bTree ? kyMeshItemKind::Tree : kyMeshItemKind::Hole,
                m_arrItemIds, m_Items);
    return m_Items;
}

// Finds the first-curve step of a listed hole or tree. The item position is read through
// m_arrItemIds, which belongs to the region last given to ItemNames, so that call must come first.
// No region, no such item or an item without curves gives nothing.
std::optional<double> kyMeshEditHoleForm::ItemStep(int regionIndex, int item) const
{
    const kyMeshRegion* region = RegionAt(m_mesh, m_arrRegionIds, regionIndex);
    if (!region || OutOfList(item, m_arrItemIds.size()))
        return std::nullopt;
    const int id = m_arrItemIds[item];
    if (m_bTree) {
        const auto it = region->trees.find(id);
        return it == region->trees.end() ? std::nullopt : FirstCurveStep(m_mesh, it->second.curves);
    }
    const auto it = region->holes.find(id);
    return it == region->holes.end() ? std::nullopt : FirstCurveStep(m_mesh, it->second.curves);
}

kyFormDesc kyMeshEditHoleForm::Describe()
{
    if (m_arrRegionIds.size() != m_mesh.regions.size()) {
        m_arrRegionIds = RegionIds(m_mesh);
        ItemNames(m_nRegion);
    }
    kyFormDesc d;
    d.caption = m_bTree ? "Edit Mesh Tree" : "Edit Mesh Hole";
    kyFormField items = ChoiceField(IDC_ITEMS, m_bTree ? "Tree:" : "Hole:", &m_nItem, m_Items);
    // A region may have no holes or trees, and then there is nothing to choose.
    items.mayBeUnchosen = true;
    d.fields = {
        RegionChoice(&m_nRegion, RegionNames(m_mesh)),
        items,
        RealField(IDC_STEP, "Curve step:", &m_dCurveStep, LengthUnitLabel(m_pUnit)),
    };
    if (m_bTree)
        d.fields.push_back(FlagField(IDC_APPLY_ALL, "Apply to all trees", &m_bApplyToAll));
    return d;
}

void kyMeshEditHoleForm::Init(kyDialogPort& port)
{
    m_arrRegionIds = RegionIds(m_mesh);
    ItemNames(m_nRegion);
    // The single tree choice is locked while the step goes to all trees; the hole form has no such
    // flag.
    if (m_bTree)
        port.EnableItem(IDC_ITEMS, !m_bApplyToAll);
}

void kyMeshEditHoleForm::Changed(int controlId, kyFormTexts& texts, kyDialogPort& port)
{
    if (controlId == IDC_APPLY_ALL) {
        // The state comes from the text, since m_bApplyToAll is not updated here.
        port.EnableItem(IDC_ITEMS, texts[IDC_APPLY_ALL] != "1");
        return;
    }
    if (controlId == IDC_REGION) {
        const int index = TextIndex(texts, IDC_REGION, m_nRegion);
        m_nRegion = index;
        // The list is refilled before an item is picked, because the line below needs the new
        // m_Items and ItemStep needs the new ids.
        port.SetListItems(IDC_ITEMS, ItemNames(index));
        // The first item of the new region is chosen, or -1 when it has none; the old position
        // would point at an unrelated item.
        m_nItem = m_Items.empty() ? -1 : 0;
        texts[IDC_ITEMS] = kyFormat("%d", m_nItem);
    } else if (controlId == IDC_ITEMS) {
        m_nItem = TextIndex(texts, IDC_ITEMS, m_nItem);
    } else {
        // Other controls stop here. Otherwise a change in the step box itself would be overwritten
        // by the stored step.
        return;
    }
    // When no step is found the box keeps its text, whereas the region form empties it.
    if (const auto step = ItemStep(m_nRegion, m_nItem))
        texts[IDC_STEP] = StepText(step);
}

std::optional<kyFormFailure> kyMeshEditHoleForm::Check()
{
    if (!RegionAt(m_mesh, m_arrRegionIds, m_nRegion))
        return kyFormFailure{IDC_REGION, kInvalidRegion};
    // The tree form wants a tree chosen even when the step goes to all of them.
    if (OutOfList(m_nItem, m_arrItemIds.size()))
        return kyFormFailure{IDC_ITEMS, m_bTree ? "Invalid tree to edit" : "Invalid hole to edit"};
    if (!(m_dCurveStep > 0.0))
        return kyFormFailure{IDC_STEP, kInvalidStep};
    return std::nullopt;
}

// Edit Mesh Internal Points

std::vector<std::string> kyMeshEditInternalPointsForm::PointNames(int regionIndex)
{
    ListObjects(RegionAt(m_mesh, m_arrRegionIds, regionIndex), kyMeshItemKind::InternalPoint, m_arrItemIds, m_Items);
    return m_Items;
}

// Indexes the region's points by position, without m_arrItemIds. That fits the list because
// ListObjects adds the points in their stored order.
const kyMeshInternalPoint* kyMeshEditInternalPointsForm::Point(int regionIndex, int point) const
{
    const kyMeshRegion* region = RegionAt(m_mesh, m_arrRegionIds, regionIndex);
    if (!region || OutOfList(point, region->internalPoints.size()))
        return nullptr;
    return &region->internalPoints[point];
}

kyFormDesc kyMeshEditInternalPointsForm::Describe()
{
    if (m_arrRegionIds.size() != m_mesh.regions.size()) {
        m_arrRegionIds = RegionIds(m_mesh);
        PointNames(m_nRegion);
    }
    kyFormDesc d;
    d.caption = "Edit Mesh Internal Points";
    kyFormField points = ChoiceField(IDC_ITEMS, "Internal Point:", &m_nPoint, m_Items);
    points.mayBeUnchosen = true;
    d.fields = {
        RegionChoice(&m_nRegion, RegionNames(m_mesh)),
        points,
        RealField(IDC_STEP, "Step:", &m_dStep),
        RealField(IDC_RADIUS, "Radius:", &m_dRadius, LengthUnitLabel(m_pUnit)),
        FlagField(IDC_APPLY_ALL, "Apply to all internal points", &m_bApplyToAll),
    };
    return d;
}

void kyMeshEditInternalPointsForm::Init(kyDialogPort& port)
{
    m_arrRegionIds = RegionIds(m_mesh);
    PointNames(m_nRegion);
    // Brings the point list in line with the flag the form starts with, as Changed does on each
    // later click.
    port.EnableItem(IDC_ITEMS, !m_bApplyToAll);
}

void kyMeshEditInternalPointsForm::Changed(int controlId, kyFormTexts& texts, kyDialogPort& port)
{
    if (controlId == IDC_APPLY_ALL) {
        port.EnableItem(IDC_ITEMS, texts[IDC_APPLY_ALL] != "1");
        return;
    }
    if (controlId == IDC_REGION) {
        m_nRegion = TextIndex(texts, IDC_REGION, m_nRegion);
        port.SetListItems(IDC_ITEMS, PointNames(m_nRegion));
        // Falls back to the first point, or to -1 in a region without points, for which Point
        // returns null and the boxes below keep their text.
        m_nPoint = m_Items.empty() ? -1 : 0;
        texts[IDC_ITEMS] = kyFormat("%d", m_nPoint);
    } else if (controlId == IDC_ITEMS) {
        m_nPoint = TextIndex(texts, IDC_ITEMS, m_nPoint);
    } else {
        return;
    }
    if (const kyMeshInternalPoint* p = Point(m_nRegion, m_nPoint)) {
        texts[IDC_STEP] = kyFormat("%g", p->step);
        texts[IDC_RADIUS] = kyFormat("%g", p->radius);
    }
}

std::optional<kyFormFailure> kyMeshEditInternalPointsForm::Check()
{
    if (!RegionAt(m_mesh, m_arrRegionIds, m_nRegion))
        return kyFormFailure{IDC_REGION, kInvalidRegion};
    // With "Apply to all" no point needs to be chosen, so even a region without points passes; the
    // tree form is stricter.
    if (!m_bApplyToAll && OutOfList(m_nPoint, m_arrItemIds.size()))
        return kyFormFailure{IDC_ITEMS, "Invalid internal point to edit"};
    // Step and radius may be zero, as when the points are added.
    if (!(m_dStep >= 0.0))
        return kyFormFailure{IDC_STEP, "Invalid internal point step."};
    if (!(m_dRadius >= 0.0))
        return kyFormFailure{IDC_RADIUS, "Invalid internal point radius."};
    return std::nullopt;
}

// Mesh Generation

kyFormDesc kyMeshGenerationForm::Describe()
{
    kyFormDesc d;
    d.caption = "Mesh Generation";
    // There is no click handler; the end code set on the next line does the button's work.
    kyFormField generate = ButtonField(IDC_GENERATE, "Generate Mesh", nullptr);
    generate.endCode = 4;
    d.fields = {
        LabelField("The following parameters should use default values unless you run into size limitations during "
                   "mesh generation"),
        IntField(IDC_MAX_SUBREGIONS, "Maximum sub-regions:", &m_nMaxSubRegions),
        IntField(IDC_MAX_CURVES, "Maximum curves per tree:", &m_nMaxCurvesPerTree),
        IntField(IDC_MAX_POINTS, "Maximum points per tree:", &m_nMaxPointsPerTree),
        IntField(IDC_MAX_NODES, "Maximum mesh nodes:", &m_nMaxMeshNodes),
        TextField(IDC_SELECTION_NAME, "Save generated mesh to named selection:", &m_strNamedSelection),
        generate,
        ButtonField(IDC_RESET, "Reset to Default",
                    [](kyFormTexts& texts, kyDialogPort&) {
                        // Reset writes to the control texts, not the members, and leaves the
                        // selection name alone. The four values lie within the limits of Check,
                        // and should stay so if either side changes.
                        texts[IDC_MAX_SUBREGIONS] = "200";
                        texts[IDC_MAX_CURVES] = "150";
                        texts[IDC_MAX_POINTS] = "150";
                        texts[IDC_MAX_NODES] = "1000000";
                    }),
    };
    return d;
}

std::optional<kyFormFailure> kyMeshGenerationForm::Check()
{
    // 10 itself is taken, as the generator works with it, although the message asks for more.
    if (m_nMaxSubRegions < 10)
        return kyFormFailure{IDC_MAX_SUBREGIONS, "Maximum sub-regions must be greater than 10"};
    // Both ends are valid here and in the two tests below: 10 and 10000 pass, 9 and 10001 do not.
    // Sub-regions above have a lower limit only. The members start at 0, which fails, so the
    // caller has to set them first.
    if (m_nMaxCurvesPerTree < 10 || m_nMaxCurvesPerTree > 10000)
        return kyFormFailure{IDC_MAX_CURVES, "Maximum curves per tree must be between [10, 10000]"};
    if (m_nMaxPointsPerTree < 10 || m_nMaxPointsPerTree > 10000)
        return kyFormFailure{IDC_MAX_POINTS, "Maximum points per tree must be between [10, 10000]"};
    if (m_nMaxMeshNodes < 1000 || m_nMaxMeshNodes > 10000000)
        return kyFormFailure{IDC_MAX_NODES, "Maximum mesh nodes must be between [1000, 10000000]"};
    return std::nullopt;
}
