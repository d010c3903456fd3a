/*
 * Gives supports, springs, properties, loads, masses, design settings or deletion to the selected
 * entities, from a set of form templates that keep their values between uses. A mode number picks
 * the template and the matching apply function. The command path fills in the template's lists,
 * shows the form and either applies it to the present selection or clears that selection for
 * picking; the pick path selects entities from the mouse and applies the stored template to them.
 * Both meet in ApplyPickAssign, which does nothing on a locked document. The selection bit, status
 * & 1, is what passes the targets from one step to the next.
 */
#include "dialogs/core/commands/kyPickAssignCommands.h"

#include <algorithm>

#include "app/commands/kyDeleteSelected.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace M = ViewMouseMode;

namespace {

// The rounded factor the records have always been made with.
constexpr double kDegree = 0.017453293;

// Forms hold positions in a list, while records refer to each other by number. This test comes
// before a position is turned into a number, and it refuses negative positions and any position in
// an empty list.
template <typename Record> bool ValidPosition(int position, const std::vector<Record>& records)
{
    return position >= 0 && position < static_cast<int>(records.size());
}

template <typename Record> void SortByNumber(std::vector<Record>& records)
{
    // The sort is stable, so loads on the same entity keep the order in which they were given: a
    // new load on 5 added after 5 and 7 ends up behind the old 5 and before 7.
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.number < b.number; });
}

// The case's loads, or null when the position names no load case; the case becomes the current one.
kyCaseLoad* LoadCase(CMainDoc& doc, int position)
{
    // The position is an index into the load cases, not a case number. A refused position changes
    // neither the loads nor the current case.
    if (!ValidPosition(position, doc.m_LoadCases))
        return nullptr;
    // The list of loads may be shorter than the list of cases, and is lengthened so that the two
    // can be indexed alike.
    if (doc.m_CaseLoads.size() < doc.m_LoadCases.size())
        doc.m_CaseLoads.resize(doc.m_LoadCases.size());
    doc.m_nCurrentLoadCase = position;
    // The pointer goes straight into m_CaseLoads, so it must not be kept across anything that
    // resizes that list.
    return &doc.m_CaseLoads[static_cast<std::size_t>(position)];
}

// Each selected entity loses its bit after `give` made its records.
template <typename Entity, typename Give> void ForSelected(std::vector<Entity>& entities, Give give)
{
    for (Entity& e : entities)
        if (e.status & 1) {
            // The records are made before the bit is cleared, and give must not add to or remove
            // from the list being walked.
            give(e);
            e.status &= ~1;
        }
}

bool Cracking(int use, double factor)
{
    // Accepts values above 0 up to and including 1: 0.35 and 1.0 pass, while 0 and 1.2 count as no
    // cracking factor, even when the box is ticked.
    return use && factor > 0.0 && factor <= 1.0;
}

template <typename Crit, typename Form>
void ConcreteMembers(const Form& dlg, CMainDoc& doc, const std::vector<Crit>& criteria, char rcClass)
{
    // Without a valid criteria position nothing is done at all: exclusion and cracking are not
    // applied either, and the selection stays as it was.
    if (!ValidPosition(dlg.m_nCriteria, criteria))
        return;
    const int number = criteria[static_cast<std::size_t>(dlg.m_nCriteria)].number;
    const bool cracking = Cracking(dlg.m_bUseCrackingFactor, dlg.m_dCrackingFactor);
    for (kyBm& b : doc.m_Members)
        if (b.status & 1) {
            // The class letter is set together with the criteria number, because beams and columns
            // draw their numbers from different lists and the number alone would not tell which.
            b.rcClass = std::string(1, rcClass);
            b.rcCriteria = number;
            // Only 0 and 1 are stored; any other choice leaves the member's setting alone.
            if (dlg.m_bUseExclusion && (dlg.m_nExclusion == 0 || dlg.m_nExclusion == 1))
                b.rcExcluded = dlg.m_nExclusion;
            if (cracking)
                b.cracking = dlg.m_dCrackingFactor;
        }
    doc.SelectAll(0, 0);
    // A cracking factor changes the stiffness, so every result goes; the criteria only the designs.
    if (cracking)
        doc.NotifyModelEdited(-1);
    else
        doc.NotifyConcreteInputEdited(0x2040002);
}

} // namespace

// Returns a pointer to the template itself, not a copy, so what the form changes is what later
// picks apply. The pointer lasts as long as this object. A new mode needs a case here and in
// AssignToSelected, AssignModeOfCommand and ApplyPickAssign.
kyFormModel* kyAssignTemplates::Form(int mode)
{
    switch (mode) {
    case M::AssignSupports:
        return &supports;
    case M::AssignSprings:
        return &springs;
    case M::AssignMemberProperties:
        return &members;
    case M::AssignShellProperties:
        return &shells;
    case M::AssignNodalLoads:
        return &nodalLoads;
    case M::AssignPointLoads:
        return &pointLoads;
    case M::AssignLineLoads:
        return &lineLoads;
    case M::AssignSurfaceLoads:
        return &surfaceLoads;
    case M::AssignNodalMasses:
        return &masses;
    case M::AssignDeletion:
        return &deletion;
    case M::AssignSteelDesign:
        return &steel;
    case M::AssignConcreteBeam:
        return &beam;
    case M::AssignConcreteColumn:
        return &column;
    case M::AssignConcretePlate:
        return &plate;
    default:
        return nullptr;
    }
}

// Nonzero asks for the template to be applied at once to what is selected; zero leaves it waiting
// for picks. A mode without a template gives zero.
int kyAssignTemplates::AssignToSelected(int mode)
{
    switch (mode) {
    case M::AssignSupports:
        return supports.m_bAssignToSelected;
    case M::AssignSprings:
        return springs.m_bAssignToSelected;
    case M::AssignMemberProperties:
        return members.m_bAssignToSelected;
    case M::AssignShellProperties:
        return shells.m_bAssignToSelected;
    case M::AssignNodalLoads:
        return nodalLoads.m_bAssignToSelected;
    case M::AssignPointLoads:
        return pointLoads.m_bAssignToSelected;
    case M::AssignLineLoads:
        return lineLoads.m_bAssignToSelected;
    case M::AssignSurfaceLoads:
        return surfaceLoads.m_bAssignToSelected;
    case M::AssignNodalMasses:
        return masses.m_bAssignToSelected;
    case M::AssignDeletion:
        return deletion.m_bAssignToSelected;
    case M::AssignSteelDesign:
        return steel.m_bAssignToSelected;
    case M::AssignConcreteBeam:
        return beam.m_bAssignToSelected;
    case M::AssignConcreteColumn:
        return column.m_bAssignToSelected;
    case M::AssignConcretePlate:
        return plate.m_bAssignToSelected;
    default:
        return 0;
    }
}

// Translates a menu command into the mode number the other functions take; a command that assigns
// nothing gives 0.
int AssignModeOfCommand(int id)
{
    using namespace kvsCmd;
    switch (id) {
    case ID_asupport:
        return M::AssignSupports;
    case ID_aspring:
        return M::AssignSprings;
    case ID_amember:
        return M::AssignMemberProperties;
    case ID_ashell:
        return M::AssignShellProperties;
    case ID_anodalload:
        return M::AssignNodalLoads;
    case ID_apointload:
        return M::AssignPointLoads;
    case ID_alineload:
        return M::AssignLineLoads;
    case ID_asurfaceload:
        return M::AssignSurfaceLoads;
    case ID_amass:
        return M::AssignNodalMasses;
    case ID_adelete:
        return M::AssignDeletion;
    case ID_asmember:
        return M::AssignSteelDesign;
    case ID_acbeam:
        return M::AssignConcreteBeam;
    case ID_accolumn:
        return M::AssignConcreteColumn;
    case ID_acplate:
        return M::AssignConcretePlate;
    default:
        return 0;
    }
}

// Prepares the templates, shows the one for the mode and acts on the answer. Returns false for a
// mode without a form or a cancelled form, and true once the form is accepted, whether the values
// were applied now or left for picking.
bool RunAssignCommand(int mode, kyAssignTemplates& t, CMainDoc& doc, const CViewSetting& view, kyPickAssignHost& host)
{
    kyFormModel* form = t.Form(mode);
    if (!form)
        return false;
    const kyUnit* unit = &doc.m_Unit;
    // The templates outlast a single command, so their pointers into the document are set again
    // each time, for the hidden forms as well as the one about to be shown.
    t.supports.m_pUnit = t.springs.m_pUnit = t.members.m_pUnit = t.shells.m_pUnit = unit;
    t.nodalLoads.m_pUnit = t.pointLoads.m_pUnit = t.lineLoads.m_pUnit = t.surfaceLoads.m_pUnit = unit;
    t.masses.m_pUnit = t.steel.m_pUnit = t.beam.m_pUnit = t.column.m_pUnit = t.plate.m_pUnit = unit;
    t.members.m_pMaterials = t.shells.m_pMaterials = &doc.m_Materials;
    t.members.m_pSections = &doc.m_Sections;
    t.shells.m_pThicknesses = &doc.m_Thicknesses;
    // A table may have become shorter since the last use, so a remembered position past its end
    // goes back to the first row. For an empty table 0 is still not valid, which is why the apply
    // functions test the position again.
    if (!ValidPosition(t.members.m_nMaterial, doc.m_Materials))
        t.members.m_nMaterial = 0;
    if (!ValidPosition(t.members.m_nSection, doc.m_Sections))
        t.members.m_nSection = 0;
    if (!ValidPosition(t.shells.m_nMaterial, doc.m_Materials))
        t.shells.m_nMaterial = 0;
    if (!ValidPosition(t.shells.m_nThickness, doc.m_Thicknesses))
        t.shells.m_nThickness = 0;
    kyLoadEntryForm* loads[] = {&t.nodalLoads, &t.pointLoads, &t.lineLoads, &t.surfaceLoads};
    for (kyLoadEntryForm* l : loads) {
        // The load forms open on the document's current case, not on the one each was last used
        // with.
        l->m_pLoadCases = &doc.m_LoadCases;
        l->m_nLoadCase = doc.m_nCurrentLoadCase;
    }
    t.masses.m_pMasses = &doc.m_Masses;
    t.steel.m_pCriteria = &doc.m_SteelCrits;
    t.beam.m_pCriteria = &doc.m_BmRcCrits;
    t.column.m_pCriteria = &doc.m_ColRcCrits;
    t.plate.m_pCriteria = &doc.m_PlateRcCrits;

    if (host.ShowAssignForm(mode, *form) != kyIDOK)
        return false;
    // Just the form that was shown hands its case back; the others still hold the value set above.
    // For a form that is not a load form nothing matches and the current case stays.
    for (kyLoadEntryForm* l : loads)
        if (form == l)
            doc.m_nCurrentLoadCase = l->m_nLoadCase;
    if (t.AssignToSelected(mode)) {
        ApplyPickAssign(mode, t, doc, view);
    } else {
        // Picking starts from an empty selection. Otherwise the first pick would also give the
        // template to whatever had been selected before.
        doc.SetModifiedFlag(true);
        doc.SelectAll(0, 0);
        doc.UpdateAllViews(-1);
    }
    return true;
}

// Hands the template of the mode to its apply function, which works on the entities selected at
// that moment. An unknown mode does nothing. The view is needed by deletion alone.
void ApplyPickAssign(int mode, kyAssignTemplates& t, CMainDoc& doc, const CViewSetting& view)
{
    // The pick mode outlives a lock taken while it is on.
    if (doc.IsLocked())
        return;
    switch (mode) {
    case M::AssignSupports:
        ApplySupportsToSelection(t.supports, doc);
        break;
    case M::AssignSprings:
        ApplySpringsToSelection(t.springs, doc);
        break;
    case M::AssignMemberProperties:
        ApplyMemberPropertiesToSelection(t.members, doc);
        break;
    case M::AssignShellProperties:
        ApplyShellPropertiesToSelection(t.shells, doc);
        break;
    case M::AssignNodalLoads:
        ApplyNodalLoadsToSelection(t.nodalLoads, doc);
        break;
    case M::AssignPointLoads:
        ApplyPointLoadsToSelection(t.pointLoads, doc);
        break;
    case M::AssignLineLoads:
        ApplyLineLoadsToSelection(t.lineLoads, doc);
        break;
    case M::AssignSurfaceLoads:
        ApplySurfaceLoadsToSelection(t.surfaceLoads, doc);
        break;
    case M::AssignNodalMasses:
        ApplyNodalMassesToSelection(t.masses, doc);
        break;
    case M::AssignDeletion:
        ApplyDeletionToSelection(t.deletion, doc, view);
        break;
    case M::AssignSteelDesign:
        ApplySteelDesignToSelection(t.steel, doc);
        break;
    case M::AssignConcreteBeam:
        ApplyConcreteBeamDesignToSelection(t.beam, doc);
        break;
    case M::AssignConcreteColumn:
        ApplyConcreteColumnDesignToSelection(t.column, doc);
        break;
    case M::AssignConcretePlate:
        ApplyConcretePlateDesignToSelection(t.plate, doc);
        break;
    default:
        break;
    }
}

// Turns one click or drag into a selection and applies the template to it straight away. Returns 0
// when the mode is not a pick mode or nothing was hit, otherwise the hint of the pick; that hint
// comes back even when a lock kept the template from being applied.
int DispatchPickAssign(int mode, kyAssignTemplates& t, CMainDoc& doc, const CViewSetting& view,
                       const std::vector<kyNd>& projected, bool dragged, const kyPickRect& rect)
{
    if (!IsPickAssignMode(mode))
        return 0;
    // The spring kind goes into the mask because one and the same mode can aim at nodes, members
    // or shells.
    const int hint = PickForAssign(doc, projected, dragged, rect, PickAssignMask(mode, t.springs.m_nSpringKind));
    if (hint != 0)
        ApplyPickAssign(mode, t, doc, view);
    return hint;
}

void ApplySupportsToSelection(const kyAssignSupportForm& f, CMainDoc& doc)
{
    kySupt s;
    const int fixed[6] = {f.m_bX, f.m_bY, f.m_bZ, f.m_bOX, f.m_bOY, f.m_bOZ};
    const double disp[6] = {f.m_dDispX, f.m_dDispY, f.m_dDispZ, f.m_dDispOX, f.m_dDispOY, f.m_dDispOZ};
    // Both arrays run in the order x, y, z, then the rotations about them, so ticking the three
    // translations alone gives the flags "111000". The displacements are copied whether or not
    // their direction is fixed.
    for (std::size_t k = 0; k < 6; ++k) {
        s.dofFlags[k] = fixed[k] ? '1' : '0';
        s.displacement[k] = disp[k];
    }
    AssignSupportToSelectedNodes(doc.m_Supports, doc.m_Nodes, s);
    doc.NotifyModelEdited(0x801);
}

void ApplySpringsToSelection(const kyAssignSpringForm& f, CMainDoc& doc)
{
    kySpring s;
    const int types[6] = {f.m_nTypeX, f.m_nTypeY, f.m_nTypeZ, f.m_nTypeOX, f.m_nTypeOY, f.m_nTypeOZ};
    const double k[6] = {f.m_dKX, f.m_dKY, f.m_dKZ, f.m_dKOX, f.m_dKOY, f.m_dKOZ};
    const bool rotations = f.m_nSpringKind == kySPRING_KIND_NODES;
    for (std::size_t i = 0; i < 6; ++i) {
        // The type is stored as a character: 0, 1 and 2 become '0', '1' and '2'. The clamp keeps
        // an odd value, such as 5, from writing any other character.
        s.dofFlags[i] = static_cast<char>('0' + std::clamp(types[i], 0, 2));
        // Line and surface springs have no rotational constants.
        s.K[i] = i < 3 || rotations ? k[i] : 0.0;
    }
    // One shell choice serves both three-node and four-node shells, each with its own spring list.
    // Any kind other than members and shells is taken as nodes, in agreement with the mask of the
    // pick only as long as the kinds match.
    switch (f.m_nSpringKind) {
    case kySPRING_KIND_MEMBERS:
        AssignSpringToSelectedMembers(doc.m_LineSprings, doc.m_Members, s);
        break;
    case kySPRING_KIND_SHELLS:
        AssignSpringToSelectedShell3s(doc.m_Shell3Springs, doc.m_Shell3s, s);
        AssignSpringToSelectedShell4s(doc.m_Shell4Springs, doc.m_Shell4s, s);
        break;
    default:
        AssignSpringToSelectedNodes(doc.m_NodalSprings, doc.m_Nodes, s);
        break;
    }
    doc.NotifyModelEdited(0x200F);
}

// Each ticked property is written on its own and the rest are left as they are. The selection has
// to last through all the steps, as each one finds its members by their bit, so it is cleared at
// the very end.
void ApplyMemberPropertiesToSelection(const kyAssignMemberPropertiesForm& f, CMainDoc& doc)
{
    // The list is walked afresh on each call, so no reference to a member is held while a later
    // step changes the table.
    auto each = [&](auto give) {
        for (kyBm& b : doc.m_Members)
            if (b.status & 1)
                give(b);
    };
    if (f.m_bUseMaterial && ValidPosition(f.m_nMaterial, doc.m_Materials)) {
        // Members store the material's number, not its place in the list, so the position from the
        // form is translated here; the section below works the same way.
        const int number = doc.m_Materials[static_cast<std::size_t>(f.m_nMaterial)].number;
        each([number](kyBm& b) { b.mat = number; });
    }
    if (f.m_bUseSection && ValidPosition(f.m_nSection, doc.m_Sections)) {
        const int number = doc.m_Sections[static_cast<std::size_t>(f.m_nSection)].number;
        each([number](kyBm& b) { b.sect = number; });
    }
    if (f.m_bUseAngle) {
        // The form gives degrees and the member keeps radians: 90 is stored as about 1.5707964.
        const double angle = f.m_dAngle * kDegree;
        each([angle](kyBm& b) { b.angle = angle; });
    }
    if (f.m_bUseMajorRelease || f.m_bUseMinorRelease || f.m_bUseTorsionRelease) {
        kyRels r;
        // Characters 3, 4, 5 of each end are Mx, My, Mz.
        auto release = [&r](int use, int choice, std::size_t dof) {
            if (!use)
                return;
            // Choice 1 frees the start, 2 the end and 3 both, while 0 frees neither. Major bending
            // with choice 3 therefore sets character 5 at both ends.
            if (choice == 1 || choice == 3)
                r.end1_Flag[dof] = '1';
            if (choice == 2 || choice == 3)
                r.end2_Flag[dof] = '1';
        };
        release(f.m_bUseMajorRelease, f.m_nMajorRelease, 5);
        release(f.m_bUseMinorRelease, f.m_nMinorRelease, 4);
        // Torsion released at both ends would leave the member free to spin about its own axis, so
        // choice 3 is treated as no release.
        release(f.m_bUseTorsionRelease, f.m_nTorsionRelease == 3 ? 0 : f.m_nTorsionRelease, 3);
        AssignReleaseToSelectedMembers(doc.m_Releases, doc.m_Members, r);
        // A choice of 0 for the ticked kinds can yield a record that frees nothing, and such
        // records are taken out again.
        RemoveEmptyReleases(doc.m_Releases);
    }
    if (f.m_bUseNonlinearity) {
        const int code = std::clamp(f.m_nNonlinearity, 0, 2);
        each([code](kyBm& b) { b.nonlinear = code; });
    }
    if (f.m_bUseStartOffset || f.m_bUseEndOffset) {
        // An offset that is not ticked goes in as 0, so one end can be treated without the other.
        const double start = f.m_bUseStartOffset ? f.m_dStartOffset : 0.0;
        const double end = f.m_bUseEndOffset ? f.m_dEndOffset : 0.0;
        try {
            if (doc.SafeCreateRigidLinkSection())
                GetHost().MessageBox("A new section called 'RIGID_LINK' will be created.\nYou should not modify its "
                                     "properties.\nThis section will then be assigned to the rigid offset members.",
                                     "Ostrel", kyMB_OK, kyMB_ICONINFORMATION, kyIDOK);
            // The section must exist before this call, since the link members are given its
            // number; that is why it is created first.
            doc.CreateBeamRigidOffset(start, end, doc.GetRigidLinkSection().number);
            if (f.m_bMerge)
                doc.Merge(0);
        } catch (const kyException& e) {
            GetHost().MessageBox(e.what(), "Ostrel", kyMB_OK, kyMB_ICONERROR, kyIDOK);
            // A failure here does not end the function. After the message and the repair,
            // activation and self-weight are still applied, the selection is cleared and the
            // document is notified.
            doc.RepairAfterTableError();
        }
    }
    if (f.m_bUseActivation) {
        // Choice 0 means active, anything else inactive. Self-weight below follows the same
        // pattern, with 0 meaning included.
        const int inactive = f.m_nActivation != 0;
        each([inactive](kyBm& b) { b.inactive = inactive; });
    }
    if (f.m_bUseSelfWeight) {
        const int excluded = f.m_nSelfWeight != 0;
        each([excluded](kyBm& b) { b.selfWeightExcluded = excluded; });
    }
    doc.SelectAll(0, 0);
    doc.NotifyModelEdited(0x4434C3);
}

void ApplyShellPropertiesToSelection(const kyAssignShellPropertiesForm& f, CMainDoc& doc)
{
    // The function given must take its shell as auto&, because it is called with two unrelated
    // record types.
    auto both = [&](auto give) {
        for (kyShell3& s : doc.m_Shell3s)
            if (s.status & 1)
                give(s);
        for (kyShell4& s : doc.m_Shell4s)
            if (s.status & 1)
                give(s);
    };
    if (f.m_bUseMaterial && ValidPosition(f.m_nMaterial, doc.m_Materials)) {
        const int number = doc.m_Materials[static_cast<std::size_t>(f.m_nMaterial)].number;
        both([number](auto& s) { s.mat = number; });
    }
    if (f.m_bUseThickness && ValidPosition(f.m_nThickness, doc.m_Thicknesses)) {
        const int number = doc.m_Thicknesses[static_cast<std::size_t>(f.m_nThickness)].number;
        both([number](auto& s) { s.thickness = number; });
    }
    if (f.m_bUseAngle) {
        const double angle = f.m_dAngle * kDegree;
        both([angle](auto& s) { s.angle = angle; });
    }
    // Activation and self-weight are written to four-node shells alone; selected three-node shells
    // take just the material, thickness and angle from this form.
    for (kyShell4& s : doc.m_Shell4s)
        if (s.status & 1) {
            if (f.m_bUseActivation)
                s.inactive = f.m_nActivation != 0;
            if (f.m_bUseSelfWeight)
                s.selfWeightExcluded = f.m_nSelfWeight != 0;
        }
    doc.SelectAll(0, 0);
    doc.NotifyModelEdited(0x4250C);
}

void ApplyNodalLoadsToSelection(const kyAssignNodalLoadForm& f, CMainDoc& doc)
{
    kyCaseLoad* c = LoadCase(doc, f.m_nLoadCase);
    // With no such case the function leaves before the selection is touched. The other load
    // functions do the same.
    if (!c)
        return;
    ForSelected(doc.m_Nodes, [&](const kyNd& n) {
        kyNdLoad l(n.number);
        l.direction = f.m_nDirection;
        l.value = f.m_dValue;
        // Loads are added, never replaced: applying the same form twice leaves two equal loads on
        // the node.
        c->ndLoads.push_back(l);
    });
    // New loads were put at the end, so the list has to be brought back into node order before the
    // document is notified.
    SortByNumber(c->ndLoads);
    doc.NotifyModelEdited(0x21);
}

void ApplyPointLoadsToSelection(const kyAssignPointLoadForm& f, CMainDoc& doc)
{
    kyCaseLoad* c = LoadCase(doc, f.m_nLoadCase);
    if (!c)
        return;
    ForSelected(doc.m_Members, [&](const kyBm& b) {
        // Each member gets one load per position: three members with positions 0.25 and 0.5 make
        // six loads. An empty list of positions makes none, yet the members are still deselected.
        for (double at : f.m_vPositions) {
            kyPtLoad l(b.number);
            l.coordinate_type = f.m_nSystem;
            l.direction = f.m_nDirection;
            l.value = f.m_dValue;
            l.distance = at;
            c->ptLoads.push_back(l);
        }
    });
    SortByNumber(c->ptLoads);
    doc.NotifyModelEdited(0x42);
}

void ApplyLineLoadsToSelection(const kyAssignLineLoadForm& f, CMainDoc& doc)
{
    kyCaseLoad* c = LoadCase(doc, f.m_nLoadCase);
    if (!c)
        return;
    ForSelected(doc.m_Members, [&](const kyBm& b) {
        // One record spans the stretch between the two distances, with a value at either end;
        // equal values describe a uniform load. The distances are stored as given, without
        // ordering or limiting them here.
        kyLnLoad l(b.number);
        l.coordinate_type = f.m_nSystem;
        l.direction = f.m_nDirection;
        l.distance1 = f.m_dStartDistance;
        l.distance2 = f.m_dEndDistance;
        l.value1 = f.m_dStartValue;
        l.value2 = f.m_dEndValue;
        c->lnLoads.push_back(l);
    });
    SortByNumber(c->lnLoads);
    doc.NotifyModelEdited(0x82);
}

void ApplySurfaceLoadsToSelection(const kyAssignSurfaceLoadForm& f, CMainDoc& doc)
{
    kyCaseLoad* c = LoadCase(doc, f.m_nLoadCase);
    if (!c)
        return;
    // Surface loads go to four-node shells; a selected three-node shell gets no load here and
    // keeps its selection bit.
    ForSelected(doc.m_Shell4s, [&](const kyShell4& s) {
        kyShellLoad l(s.number);
        l.coordinate_type = f.m_nSystem;
        l.direction = f.m_nDirection;
        l.value = f.m_dValue;
        c->shell4Loads.push_back(l);
    });
    SortByNumber(c->shell4Loads);
    doc.NotifyModelEdited(0x108);
}

void ApplyNodalMassesToSelection(const kyAssignNodalMassForm& f, CMainDoc& doc)
{
    const int ticked[6] = {f.m_bX, f.m_bY, f.m_bZ, f.m_bOX, f.m_bOY, f.m_bOZ};
    ForSelected(doc.m_Nodes, [&](const kyNd& n) {
        // Each ticked direction becomes a record of its own, with directions 0 to 2 taking the
        // mass and 3 to 5 the inertia. Ticking x, y and z with a mass of 2 makes three records of
        // value 2 on each node.
        for (int k = 0; k < 6; ++k)
            if (ticked[k]) {
                kyNdLoad m(n.number);
                m.direction = k;
                m.value = k < 3 ? f.m_dMass : f.m_dInertia;
                doc.m_Masses.push_back(m);
            }
    });
    SortByNumber(doc.m_Masses);
    // Masses belong to the model and not to a load case, and they are reported as input to the
    // frequency analysis instead of as a general model edit.
    doc.NotifyFrequencyInputEdited(0x21);
}

void ApplySteelDesignToSelection(const kyAssignSteelDesignForm& f, CMainDoc& doc)
{
    // Criteria and exclusion are judged apart, so an invalid criteria position still lets the
    // exclusion through, unlike in ConcreteMembers. The number 0 set for the invalid case is never
    // written to a member.
    const bool criteria = f.m_bUseCriteria && ValidPosition(f.m_nCriteria, doc.m_SteelCrits);
    const int number = criteria ? doc.m_SteelCrits[static_cast<std::size_t>(f.m_nCriteria)].number : 0;
    const bool exclusion = f.m_bUseExclusion && (f.m_nExclusion == 0 || f.m_nExclusion == 1);
    for (kyBm& b : doc.m_Members)
        if (b.status & 1) {
            if (criteria)
                b.steelCriteria = number;
            if (exclusion)
                b.steelExcluded = f.m_nExclusion == 1;
        }
    doc.SelectAll(0, 0);
    // Steel design settings leave the stiffness alone, so this is reported as a change to the
    // steel design input and not as a model edit.
    doc.NotifySteelInputEdited(0x440002);
}

void ApplyConcreteBeamDesignToSelection(const kyAssignConcreteBeamForm& f, CMainDoc& doc)
{
    // The letter has to match the list the criteria come from: 'B' for beams here, 'C' for columns
    // below.
    ConcreteMembers(f, doc, doc.m_BmRcCrits, 'B');
}

void ApplyConcreteColumnDesignToSelection(const kyAssignConcreteColumnForm& f, CMainDoc& doc)
{
    ConcreteMembers(f, doc, doc.m_ColRcCrits, 'C');
}

void ApplyConcretePlateDesignToSelection(const kyAssignConcretePlateForm& f, CMainDoc& doc)
{
    // As with steel, the plate's settings stand alone: criteria, exclusion and cracking are each
    // written when their own test passes, to selected four-node shells.
    const bool criteria = f.m_bUseCriteria && ValidPosition(f.m_nCriteria, doc.m_PlateRcCrits);
    const int number = criteria ? doc.m_PlateRcCrits[static_cast<std::size_t>(f.m_nCriteria)].number : 0;
    const bool cracking = Cracking(f.m_bUseCrackingFactor, f.m_dCrackingFactor);
    for (kyShell4& s : doc.m_Shell4s)
        if (s.status & 1) {
            if (criteria)
                s.rcCriteria = number;
            if (f.m_bUseExclusion && (f.m_nExclusion == 0 || f.m_nExclusion == 1))
                s.rcExcluded = f.m_nExclusion;
            if (cracking)
                s.cracking = f.m_dCrackingFactor;
        }
    doc.SelectAll(0, 0);
    // The same distinction as in ConcreteMembers: a cracking factor alters the stiffness and is a
    // full model edit, while the rest touches the concrete design alone.
    if (cracking)
        doc.NotifyModelEdited(-1);
    else
        doc.NotifyConcreteInputEdited(0x204000C);
}

void ApplyDeletionToSelection(const kyAssignDeleteForm& f, CMainDoc& doc, const CViewSetting& view)
{
    const kyDeleteItems items = f.m_bDelete;
    // The work is handed to RunDeletion as a function that refers to local variables, so it must
    // be run before this call returns and must not be stored.
    RunDeletion(doc, [&] { DeleteSelectedItems(doc, items, view); });
}
