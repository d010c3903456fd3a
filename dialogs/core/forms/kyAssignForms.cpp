/*
 * Builds the pick-assign dialogs from form descriptions and small actions that run on the control
 * texts. The seven entry forms take their base class's description, pass it through Assigning()
 * for the "Assign" button and the selection box, then hook actions onto single fields. The two
 * property forms pair each value with a "Use" box, which an edit of the value ticks and without
 * which Check() refuses the dialog. The deletion form compares its check string with the one last
 * stored to find the clicked line. Several actions hold a pointer to their form, so the form must
 * outlive the description.
 */
#include "dialogs/core/forms/kyAssignForms.h"

#include "app/shell/kvsLabelTables.h"
#include "tools/kvsConstants.h"
#include "tools/kyUnit.h"

// The position is the value stored in the release members, so the order is fixed: 1 is the start,
// 2 the end, and 3 both. The extern declaration in the header gives this const array external
// linkage.
const char* const kReleaseChoiceNames[4] = {"No Release", "Release at member start", "Release at member end",
                                            "Release at member start and end"};

namespace {

// Indexed by the kind that Assigning() and AssignText() receive: 0 for nodes, 1 for members, 2 for
// shells. The spring kinds follow the same order.
const char* const kKindNames[3] = {"nodes", "members", "shells"};

std::string AssignText(int kind)
{
    // The index is not tested here, so callers must pass 0 to 2; the spring form, whose kind
    // varies, tests its value first.
    return std::string("Assign entries to currently selected ") + kKindNames[kind];
}

// The twin's description with OK reading "Assign" and the box last, in the layout and in the exchange.
kyFormDesc Assigning(kyFormDesc d, int* flag, int kind, const char* caption = nullptr)
{
    // Without a caption the twin keeps its own. With one, the string id is cleared too, since it
    // belongs to the caption being replaced.
    if (caption) {
        d.caption = caption;
        d.captionStringId = 0;
    }
    d.okLabel = "Assign";
    d.fields.push_back(FlagField(kyIDC_ASSIGN_SELECTED, AssignText(kind), flag));
    // An empty order stays empty. Adding the box to it would turn it into an order that names the
    // box alone and leaves out every field of the twin.
    if (!d.exchangeOrder.empty())
        d.exchangeOrder.push_back(kyIDC_ASSIGN_SELECTED);
    return d;
}

// Returns the first field with the id, or null, which callers test before hooking an action. The
// pointer goes into d.fields, so look fields up only after the list is complete, that is after
// Assigning() has added the box.
kyFormField* FieldOf(kyFormDesc& d, int id)
{
    for (kyFormField& f : d.fields)
        if (f.controlId == id)
            return &f;
    return nullptr;
}

// Reads a choice position from its control text, so "2" gives 2. A missing id, an empty text and a
// text that is no number all give 0, the first entry.
int IndexOf(const kyFormTexts& texts, int id)
{
    const auto it = texts.find(id);
    return it == texts.end() || it->second.empty() ? 0 : std::atoi(it->second.c_str());
}

// Being a template, it calls the DirectionChosen of the concrete load form. The action keeps the
// raw form pointer and runs later, while the dialog is open. A description without a direction
// field is left unchanged.
template <typename Form> void FollowDirection(kyFormDesc& d, Form* form)
{
    if (kyFormField* f = FieldOf(d, kyIDC_DIRECTION))
        f->action = [form](kyFormTexts& texts, kyDialogPort& port) {
            form->DirectionChosen(port, IndexOf(texts, kyIDC_DIRECTION));
        };
}

// Keeps the order of the records, so a list position is also an index into the vector. A null
// vector gives an empty list.
template <typename Record> std::vector<std::string> Labels(const std::vector<Record>* records)
{
    std::vector<std::string> lines;
    if (records)
        for (const Record& r : *records)
            lines.push_back(r.label);
    return lines;
}

// With three records, 2 stays while -1 and 3 become 0. With no records the result is also 0, so a
// clamped index still must not be used on an empty vector.
void Clamp(int& index, std::size_t size)
{
    if (index < 0 || index >= static_cast<int>(size))
        index = 0;
}

// Changing a field ticks the box that assigns it.
kyFormField Ticking(kyFormField f, int useId)
{
    // Only the text of the box changes, so the user can still clear it afterwards. The action
    // replaces one the field may already have had.
    f.action = [useId](kyFormTexts& texts, kyDialogPort&) { texts[useId] = "1"; };
    return f;
}

// Only the exact text "1" counts as ticked; an id absent from the texts counts as clear.
bool AnyTicked(const kyFormTexts& texts, const std::vector<int>& ids)
{
    for (int id : ids)
        if (const auto it = texts.find(id); it != texts.end() && it->second == "1")
            return true;
    return false;
}

const char* const kUseMessage = "You must check at least one \"Use\" checkbox for property assignment.";

} // namespace

// The seven twins.

kyFormDesc kyAssignSupportForm::Describe()
{
    kyFormDesc d = Assigning(kySupportForm::Describe(), &m_bAssignToSelected, 0, "Assign Supports");
    // The lookup comes after Assigning(), when the field list no longer grows.
    if (kyFormField* f = FieldOf(d, kyIDC_FIXITIES))
        f->action = [](kyFormTexts& texts, kyDialogPort& port) {
            FixityChosen(texts, port, IndexOf(texts, kyIDC_FIXITIES));
        };
    return d;
}

void kyAssignSupportForm::Init(kyDialogPort& port)
{
    // A preset kept from the last opening keeps its boxes locked; the boxes themselves come from the members.
    kyFormTexts scratch;
    // Whatever is written to scratch is dropped; this call is made for its effect on the controls
    // through the port.
    FixityChosen(scratch, port, m_nFixity);
}

kyFormDesc kyAssignSpringForm::Describe()
{
    kyFormDesc d = Assigning(kySpringForm::Describe(), &m_bAssignToSelected, 0, "Assign Springs");
    // Captures the form because KindChosen is a const member function, while the fixity and X type
    // actions need no form and capture nothing.
    if (kyFormField* f = FieldOf(d, kyIDC_SPRING_KIND))
        f->action = [this](kyFormTexts& texts, kyDialogPort& port) {
            KindChosen(texts, port, IndexOf(texts, kyIDC_SPRING_KIND));
        };
    if (kyFormField* f = FieldOf(d, kyIDC_TYPE_X))
        f->action = [](kyFormTexts& texts, kyDialogPort&) { XTypeChosen(texts); };
    // Assigning() was given kind 0, so the label says nodes at this point. The form remembers its
    // last kind, and the label is corrected to it: 2 gives "shells". The range test keeps the
    // index inside kKindNames.
    if (kyFormField* f = FieldOf(d, kyIDC_ASSIGN_SELECTED); f && m_nSpringKind >= 0 && m_nSpringKind <= 2)
        f->label = AssignText(m_nSpringKind);
    return d;
}

void kyAssignSpringForm::Init(kyDialogPort& port)
{
    kyFormTexts unused;
    // Applies the remembered kind to the controls as if it had just been chosen, including the
    // button and box texts. Changes to the field texts go to a throwaway map, so the stored values
    // still show.
    KindChosen(unused, port, m_nSpringKind);
}

void kyAssignSpringForm::KindChosen(kyFormTexts& texts, kyDialogPort& port, int kind) const
{
    // The base runs first, so the texts set below are the last ones written to the OK button and
    // the box.
    kySpringForm::KindChosen(texts, port, kind);
    // The base has seen the kind by now; this guard only protects the lookup in kKindNames.
    if (kind < 0 || kind > 2)
        return;
    port.SetItemText(kyIDC_OK, "Assign");
    port.SetItemText(kyIDC_ASSIGN_SELECTED, AssignText(kind));
}

kyFormDesc kyAssignNodalLoadForm::Describe()
{
    // No caption is passed, so the dialog keeps the title of the plain entry form. The same holds
    // for the other load and mass forms below.
    kyFormDesc d = Assigning(kyNodalLoadForm::Describe(), &m_bAssignToSelected, 0);
    FollowDirection(d, this);
    return d;
}

kyFormDesc kyAssignPointLoadForm::Describe()
{
    kyFormDesc d = Assigning(kyPointLoadForm::Describe(), &m_bAssignToSelected, 1);
    FollowDirection(d, this);
    return d;
}

kyFormDesc kyAssignLineLoadForm::Describe()
{
    kyFormDesc d = Assigning(kyLineLoadForm::Describe(), &m_bAssignToSelected, 1);
    FollowDirection(d, this);
    // A second hook beside the direction: each edit of the start value passes the control texts
    // on, and no stored member takes part.
    if (kyFormField* f = FieldOf(d, kyIDC_LINE_START_VALUE))
        f->action = [](kyFormTexts& texts, kyDialogPort&) { StartValueEdited(texts); };
    return d;
}

kyFormDesc kyAssignSurfaceLoadForm::Describe()
{
    // Kind 2, shells. The surface load and nodal mass forms hook no extra actions here.
    return Assigning(kySurfaceLoadForm::Describe(), &m_bAssignToSelected, 2);
}

kyFormDesc kyAssignNodalMassForm::Describe()
{
    return Assigning(kyNodalMassForm::Describe(), &m_bAssignToSelected, 0);
}

// Member properties.

const std::vector<int>& kyAssignMemberPropertiesForm::UseIds()
{
    // The one list behind Check(), "Use All" and "Clear Use". A new "Use" box missing from it
    // would be skipped by both buttons and, ticked alone, would not satisfy the check.
    static const std::vector<int> ids = {kyIDC_USE_MATERIAL,     kyIDC_USE_SECTION,      kyIDC_USE_ANGLE,
                                         kyIDC_USE_MAJOR,        kyIDC_USE_MINOR,        kyIDC_USE_TORSION,
                                         kyIDC_USE_NONLINEARITY, kyIDC_USE_START_OFFSET, kyIDC_USE_END_OFFSET,
                                         kyIDC_USE_ACTIVATION,   kyIDC_USE_SELF_WEIGHT};
    return ids;
}

kyFormDesc kyAssignMemberPropertiesForm::Describe()
{
    kyFormDesc d;
    d.caption = "Assign Member Properties";
    d.okLabel = "Assign";
    const std::string length = UnitLabel(m_pUnit, UC_LENGTH);
    const std::vector<std::string> releases(kReleaseChoiceNames, kReleaseChoiceNames + 4);
    const std::vector<std::string> torsion(kReleaseChoiceNames, kReleaseChoiceNames + 3);
    // Every box reads "Use", so only its place after the value field, and the id given to
    // Ticking(), tie the two together. Both must name the same box.
    auto use = [](int id, int* flag) { return FlagField(id, "Use", flag); };
    // The two offsets are built before the list because each also needs a unitId, the control that
    // shows its length unit.
    kyFormField start =
        Ticking(RealField(kyIDC_AS_START_OFFSET, "Start Offset:", &m_dStartOffset, length), kyIDC_USE_START_OFFSET);
    start.unitId = kyIDC_AS_START_UNIT;
    kyFormField end =
        Ticking(RealField(kyIDC_AS_END_OFFSET, "End Offset:", &m_dEndOffset, length), kyIDC_USE_END_OFFSET);
    end.unitId = kyIDC_AS_END_UNIT;
    d.fields = {
        GroupField("Properties"),
        Ticking(ChoiceField(kyIDC_AS_MATERIAL, "Material:", &m_nMaterial, Labels(m_pMaterials)), kyIDC_USE_MATERIAL),
        use(kyIDC_USE_MATERIAL, &m_bUseMaterial),
        Ticking(ChoiceField(kyIDC_AS_SECTION, "Section:", &m_nSection, Labels(m_pSections)), kyIDC_USE_SECTION),
        use(kyIDC_USE_SECTION, &m_bUseSection),
        Ticking(RealField(kyIDC_AS_ANGLE, "Local Angle:", &m_dAngle, "deg"), kyIDC_USE_ANGLE),
        use(kyIDC_USE_ANGLE, &m_bUseAngle),
        Ticking(ChoiceField(kyIDC_AS_NONLINEARITY, "Nonlinearity:", &m_nNonlinearity,
                            {LinearityNames[0], LinearityNames[1], LinearityNames[2]}),
                kyIDC_USE_NONLINEARITY),
        use(kyIDC_USE_NONLINEARITY, &m_bUseNonlinearity),
        Ticking(ChoiceField(kyIDC_AS_ACTIVATION, "Activation", &m_nActivation, {"Active", "Inactive"}),
                kyIDC_USE_ACTIVATION),
        use(kyIDC_USE_ACTIVATION, &m_bUseActivation),
        Ticking(ChoiceField(kyIDC_AS_SELF_WEIGHT, "Self Weight", &m_nSelfWeight, {"Include", "Exclude"}),
                kyIDC_USE_SELF_WEIGHT),
        use(kyIDC_USE_SELF_WEIGHT, &m_bUseSelfWeight),
        EndGroupField(),
        ColumnField(),
        GroupField("Moment Releases"),
        Ticking(ChoiceField(kyIDC_AS_MAJOR, "Major Axis\n(Local oz)", &m_nMajorRelease, releases), kyIDC_USE_MAJOR),
        use(kyIDC_USE_MAJOR, &m_bUseMajorRelease),
        Ticking(ChoiceField(kyIDC_AS_MINOR, "Minor Axis\n(Local oy)", &m_nMinorRelease, releases), kyIDC_USE_MINOR),
        use(kyIDC_USE_MINOR, &m_bUseMinorRelease),
        Ticking(ChoiceField(kyIDC_AS_TORSION, "Torsional\n(Local ox)", &m_nTorsionRelease, torsion), kyIDC_USE_TORSION),
        use(kyIDC_USE_TORSION, &m_bUseTorsionRelease),
        EndGroupField(),
        GroupField("Rigid Offsets"),
        start,
        use(kyIDC_USE_START_OFFSET, &m_bUseStartOffset),
        end,
        use(kyIDC_USE_END_OFFSET, &m_bUseEndOffset),
        FlagField(kyIDC_AS_MERGE, "Merge nodes and elements (recommended)", &m_bMerge),
        EndGroupField(),
        ButtonField(kyIDC_USE_ALL, "Use All", [](kyFormTexts& texts, kyDialogPort&) { SetUses(texts, 1); }),
        ButtonField(kyIDC_CLEAR_USE, "Clear Use", [](kyFormTexts& texts, kyDialogPort&) { SetUses(texts, 0); }),
        FlagField(kyIDC_ASSIGN_SELECTED_PROPERTIES, "Assign entries to currently selected members",
                  &m_bAssignToSelected),
    };
    // Holds 24 ids: eleven values, their eleven "Use" boxes, the merge flag and the selection box.
    // That last box has an id of its own here because kyIDC_ASSIGN_SELECTED has the same number,
    // 1376, as kyIDC_USE_MATERIAL.
    d.exchangeOrder = {kyIDC_AS_MATERIAL,
                       kyIDC_AS_SECTION,
                       kyIDC_AS_ANGLE,
                       kyIDC_USE_MATERIAL,
                       kyIDC_USE_SECTION,
                       kyIDC_USE_ANGLE,
                       kyIDC_ASSIGN_SELECTED_PROPERTIES,
                       kyIDC_AS_MAJOR,
                       kyIDC_USE_MAJOR,
                       kyIDC_AS_MINOR,
                       kyIDC_USE_MINOR,
                       kyIDC_AS_TORSION,
                       kyIDC_USE_TORSION,
                       kyIDC_AS_NONLINEARITY,
                       kyIDC_USE_NONLINEARITY,
                       kyIDC_AS_START_OFFSET,
                       kyIDC_USE_START_OFFSET,
                       kyIDC_AS_END_OFFSET,
                       kyIDC_USE_END_OFFSET,
                       kyIDC_AS_MERGE,
                       kyIDC_AS_ACTIVATION,
                       kyIDC_USE_ACTIVATION,
                       kyIDC_AS_SELF_WEIGHT,
                       kyIDC_USE_SELF_WEIGHT};
    return d;
}

void kyAssignMemberPropertiesForm::Init(kyDialogPort&)
{
    // Only these two positions refer to lists that can shrink between openings; the other choices
    // offer fixed entries. A null vector counts as empty.
    Clamp(m_nMaterial, m_pMaterials ? m_pMaterials->size() : 0);
    Clamp(m_nSection, m_pSections ? m_pSections->size() : 0);
}

std::optional<kyFormFailure> kyAssignMemberPropertiesForm::Check()
{
    // Looks at the control texts, while the offset tests below read the members, so the members
    // must hold the entered values by the time this runs.
    if (!CheckSetUses(Texts()))
        return kyFormFailure{0, kUseMessage};
    // An offset matters only when its box is ticked. The negated comparison refuses zero, negative
    // numbers and NaN alike: 0.5 passes, and the initial 0.0 does not.
    if (m_bUseStartOffset && !(m_dStartOffset > 0.0))
        return kyFormFailure{kyIDC_AS_START_OFFSET, "Invalid start offset length is specified."};
    if (m_bUseEndOffset && !(m_dEndOffset > 0.0))
        return kyFormFailure{kyIDC_AS_END_OFFSET, "Invalid end offset length is specified."};
    return std::nullopt;
}

bool kyAssignMemberPropertiesForm::CheckSetUses(const kyFormTexts& texts)
{
    return AnyTicked(texts, UseIds());
}

void kyAssignMemberPropertiesForm::SetUses(kyFormTexts& texts, int state)
{
    // Values stay as they are; only the boxes change, so "Clear Use" does not lose what was
    // entered.
    for (int id : UseIds())
        SetUse(texts, id, state);
}

void kyAssignMemberPropertiesForm::SetUse(kyFormTexts& texts, int id, int state)
{
    // Any nonzero state ticks the box. Assigning through the map also creates an entry that was
    // absent.
    texts[id] = state ? "1" : "0";
}

// Shell properties.

const std::vector<int>& kyAssignShellPropertiesForm::UseIds()
{
    // Kept apart from the member list because ids repeat between the two dialogs: 1379 is the
    // thickness box here and the major release box there. An id is unique only within its own
    // form.
    static const std::vector<int> ids = {kyIDC_USE_MATERIAL, kyIDC_USE_THICKNESS, kyIDC_USE_ANGLE, kyIDC_USE_ACTIVATION,
                                         kyIDC_USE_SELF_WEIGHT};
    return ids;
}

kyFormDesc kyAssignShellPropertiesForm::Describe()
{
    kyFormDesc d;
    d.caption = "Assign Shell Properties";
    d.okLabel = "Assign";
    auto use = [](int id, int* flag) { return FlagField(id, "Use", flag); };
    d.fields = {
        Ticking(ChoiceField(kyIDC_AS_MATERIAL, "Material:", &m_nMaterial, Labels(m_pMaterials)), kyIDC_USE_MATERIAL),
        use(kyIDC_USE_MATERIAL, &m_bUseMaterial),
        Ticking(ChoiceField(kyIDC_AS_THICKNESS, "Thickness:", &m_nThickness, Labels(m_pThicknesses)),
                kyIDC_USE_THICKNESS),
        use(kyIDC_USE_THICKNESS, &m_bUseThickness),
        Ticking(RealField(kyIDC_AS_ANGLE, "Local Angle:", &m_dAngle, "deg"), kyIDC_USE_ANGLE),
        use(kyIDC_USE_ANGLE, &m_bUseAngle),
        Ticking(ChoiceField(kyIDC_AS_ACTIVATION, "Activation", &m_nActivation, {"Active", "Inactive"}),
                kyIDC_USE_ACTIVATION),
        use(kyIDC_USE_ACTIVATION, &m_bUseActivation),
        Ticking(ChoiceField(kyIDC_AS_SELF_WEIGHT, "Self Weight", &m_nSelfWeight, {"Include", "Exclude"}),
                kyIDC_USE_SELF_WEIGHT),
        use(kyIDC_USE_SELF_WEIGHT, &m_bUseSelfWeight),
        ButtonField(kyIDC_USE_ALL, "Use All", [](kyFormTexts& texts, kyDialogPort&) { SetUses(texts, 1); }),
        ButtonField(kyIDC_CLEAR_USE, "Clear Use", [](kyFormTexts& texts, kyDialogPort&) { SetUses(texts, 0); }),
        FlagField(kyIDC_ASSIGN_SELECTED_PROPERTIES, "Assign entries to currently selected shells",
                  &m_bAssignToSelected),
    };
    // Five values, their five "Use" boxes and the selection box, eleven ids in all; the two
    // buttons have none.
    d.exchangeOrder = {kyIDC_AS_MATERIAL,
                       kyIDC_AS_THICKNESS,
                       kyIDC_AS_ANGLE,
                       kyIDC_USE_MATERIAL,
                       kyIDC_USE_THICKNESS,
                       kyIDC_USE_ANGLE,
                       kyIDC_ASSIGN_SELECTED_PROPERTIES,
                       kyIDC_AS_ACTIVATION,
                       kyIDC_USE_ACTIVATION,
                       kyIDC_AS_SELF_WEIGHT,
                       kyIDC_USE_SELF_WEIGHT};
    return d;
}

void kyAssignShellPropertiesForm::Init(kyDialogPort&)
{
    // Shells choose a thickness where members choose a section, so that is the second position to
    // fit to its vector.
    Clamp(m_nMaterial, m_pMaterials ? m_pMaterials->size() : 0);
    Clamp(m_nThickness, m_pThicknesses ? m_pThicknesses->size() : 0);
}

std::optional<kyFormFailure> kyAssignShellPropertiesForm::Check()
{
    // The one condition for shells: with no offsets to enter, no single value can be refused here.
    if (!CheckSetUses(Texts()))
        return kyFormFailure{0, kUseMessage};
    return std::nullopt;
}

bool kyAssignShellPropertiesForm::CheckSetUses(const kyFormTexts& texts)
{
    return AnyTicked(texts, UseIds());
}

void kyAssignShellPropertiesForm::SetUses(kyFormTexts& texts, int state)
{
    for (int id : UseIds())
        texts[id] = state ? "1" : "0";
}

// Deletion.

kyFormDesc kyAssignDeleteForm::Describe()
{
    kyFormDesc d;
    d.caption = "Assign Deletion";
    d.okLabel = "Assign";
    // Makes a button action that replaces the whole check string with 21 equal characters, one for
    // each entry of m_bDelete. That count also appears in LineClicked and has to change with the
    // array.
    const auto all = [](char c) {
        return [c](kyFormTexts& texts, kyDialogPort&) { texts[kyIDC_DELETE_LIST] = std::string(21, c); };
    };
    d.fields = {CheckListField(kyIDC_DELETE_LIST, "Select types of items to delete:", m_bDelete.data(),
                               std::vector<std::string>(DependentGroupNames.begin(), DependentGroupNames.end())),
                ButtonField(kyIDC_DELETE_SELECT_ALL, "Select All", all('1')),
                ButtonField(kyIDC_DELETE_CLEAR_ALL, "Clear All", all('0')),
                FlagField(kyIDC_ASSIGN_SELECTED, "Delete currently selected items", &m_bAssignToSelected)};
    return d;
}

void kyAssignDeleteForm::Init(kyDialogPort&)
{
    // Takes the starting point for the first comparison in Changed(), so the control texts must
    // already be filled when Init() runs.
    m_strShown = Texts()[kyIDC_DELETE_LIST];
}

void kyAssignDeleteForm::Changed(int controlId, kyFormTexts& texts, kyDialogPort&)
{
    if (controlId != kyIDC_DELETE_LIST)
        return;
    std::string& checks = texts[kyIDC_DELETE_LIST];
    // Strings of different length cannot be compared line by line; the new one is then just stored
    // as the next starting point.
    if (checks.size() == m_strShown.size())
        for (std::size_t i = 0; i < checks.size(); ++i)
            if (checks[i] != m_strShown[i]) {
                // The first difference is taken as the clicked line. The loop must stop here,
                // because LineClicked may rewrite further characters of the same string, and those
                // would look like more clicks.
                LineClicked(checks, static_cast<int>(i));
                break;
            }
    // Stored after the group rule has run, so the lines it set do not count as differences at the
    // next click.
    m_strShown = checks;
}

void kyAssignDeleteForm::LineClicked(std::string& checks, int line)
{
    // The size test also protects the lambda below, which writes to fixed positions up to 14
    // without checking them.
    if (checks.size() != 21 || line < 0 || line >= 21)
        return;
    // The state after the click, so true means the line has just been ticked.
    const bool on = checks[static_cast<std::size_t>(line)] == '1';
    auto set = [&](std::initializer_list<int> lines, char c) {
        for (int l : lines)
            checks[static_cast<std::size_t>(l)] = c;
    };
    // A heading ticks its group (not the thermal loads); a member of the group cleared clears the heading.
    switch (line) {
    case 0:
        if (on)
            set({1, 2, 3, 4}, '1');
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        if (!on)
            set({0}, '0');
        break;
    case 5:
        if (on)
            set({6, 7, 9, 10}, '1');
        break;
    case 6:
    case 7:
    case 9:
    case 10:
        if (!on)
            set({5}, '0');
        break;
    case 11:
        if (on)
            set({12, 14}, '1');
        break;
    case 12:
    case 14:
        if (!on)
            set({11}, '0');
        break;
    default:
        break;
    }
}
