/*
 * Describes the dialogs for supports, springs, coupled springs, member moment releases and
 * diaphragms, and keeps their controls consistent while the user edits. Describe ties the controls
 * to the members, while the handlers for clicks and choices work on the control texts and on what
 * the port shows or locks. Where a form has an Init, it applies the same locking rules to the
 * stored values, so the dialog opens as a click would have left it. The loops over six degrees of
 * freedom rely on id tables that share one order.
 */
#include "dialogs/core/forms/kyBoundaryEntryForms.h"

#include "dialogs/core/forms/kyLoadEntryForms.h"
#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/tables/kyBoundaryTables.h"
#include "tools/kyUnit.h"

// The numbers are the captionStringId values set in the Describe methods below, each with the same
// text as its caption; change them together.
static const kyStringTableEntries s_Strings{
    {3016, "Support"}, {3026, "Springs"}, {8164, "Coupled Springs"}, {3139, "Member Moment Releases"}};

namespace {

// The four tables run in parallel: 0 to 2 are X, Y, Z and 3 to 5 are OX, OY, OZ. The loops below
// tell the two groups apart by k < 3 or by adding 3, so the order must not change.
constexpr int kFixIds[6] = {kyIDC_FIX_X, kyIDC_FIX_Y, kyIDC_FIX_Z, kyIDC_FIX_OX, kyIDC_FIX_OY, kyIDC_FIX_OZ};
constexpr int kValueIds[6] = {kyIDC_K_X, kyIDC_K_Y, kyIDC_K_Z, kyIDC_K_OX, kyIDC_K_OY, kyIDC_K_OZ};
constexpr int kTypeIds[6] = {kyIDC_TYPE_X, kyIDC_TYPE_Y, kyIDC_TYPE_Z, kyIDC_TYPE_OX, kyIDC_TYPE_OY, kyIDC_TYPE_OZ};
const char* const kDofNames[6] = {"X", "Y", "Z", "OX", "OY", "OZ"};

// Takes and returns the field by value so that it can wrap another field call. The unit gets its
// own control id, through which its text can be replaced later.
kyFormField WithUnit(kyFormField field, int unitId, std::string unit)
{
    field.unitId = unitId;
    field.unit = std::move(unit);
    return field;
}

} // namespace

// Supports.

kyFormDesc kySupportForm::Describe()
{
    kyFormDesc d;
    d.caption = "Support";
    d.captionStringId = 3016;
    d.okLabel = "Apply to Selected Nodes";
    d.fields.push_back(GroupField("Global DOF"));
    // Same order as kFixIds, since one k picks both the control and the flag.
    int* flags[6] = {&m_bX, &m_bY, &m_bZ, &m_bOX, &m_bOY, &m_bOZ};
    for (int k = 0; k < 6; ++k)
        d.fields.push_back(FlagField(kFixIds[k], kDofNames[k], flags[k]));
    d.fields.push_back(EndGroupField());
    d.fields.push_back(ColumnField());
    d.fields.push_back(GroupField("Enforced displacement"));
    double* disps[6] = {&m_dDispX, &m_dDispY, &m_dDispZ, &m_dDispOX, &m_dDispOY, &m_dDispOZ};
    for (int k = 0; k < 6; ++k) {
        // The first three values are displacements and the last three rotations, which have a unit
        // category of their own. The unit control ids must be consecutive for the offset by k to
        // work.
        const int category = k < 3 ? UC_TRANSLATIONAL_DISPLACEMENT : UC_ROTATIONAL_DISPLACEMENT;
        d.fields.push_back(WithUnit(RealField(kValueIds[k], kDofNames[k], disps[k]), kyIDC_DISP_UNIT_X + k,
                                    UnitLabel(m_pUnit, category)));
    }
    d.fields.push_back(EndGroupField());
    d.fields.push_back(ColumnField());
    d.fields.push_back(RadioField(kyIDC_FIXITIES, "Fixities", &m_nFixity, {"Pinned", "Fixed", "Roller", "Others"}));
    d.exchangeOrder = {kyIDC_FIX_OX, kyIDC_FIX_OY, kyIDC_FIX_OZ, kyIDC_FIX_X, kyIDC_FIX_Y, kyIDC_FIX_Z,
                       kyIDC_K_OX,   kyIDC_K_OY,   kyIDC_K_OZ,   kyIDC_K_X,   kyIDC_K_Y,   kyIDC_K_Z};
    return d;
}

std::optional<kyFormFailure> kySupportForm::Check()
{
    // One fixed direction is enough. Enforced displacements do not count: without a fixed
    // direction they make no support.
    if (!m_bX && !m_bY && !m_bZ && !m_bOX && !m_bOY && !m_bOZ)
        return kyFormFailure{kyIDC_FIX_X, "Invalid support is specified"};
    return std::nullopt;
}

// The preset is the position in the Fixities list: 0 Pinned, 1 Fixed, 2 Roller. Reordering that
// list means reordering the preset strings.
void kySupportForm::FixityChosen(kyFormTexts& texts, kyDialogPort& port, int preset)
{
    // X Y Z OX OY OZ of Pinned, Fixed and Roller.
    static const char* const kPresets[3] = {"111000", "111111", "011000"};
    // Any other value counts as Others, which unlocks the boxes and keeps what they hold.
    const bool others = preset < 0 || preset > 2;
    // A preset's displacement boxes are locked: a settlement left in them from Others would still be applied
    // to every support, unseen.
    if (!others)
        for (int k = 0; k < 6; ++k) {
            // One character of the preset becomes the tick text. Roller, "011000", leaves X free,
            // fixes Y and Z and leaves the rotations free.
            texts[kFixIds[k]] = std::string(1, kPresets[preset][k]);
            texts[kValueIds[k]] = "0";
        }
    for (int k = 0; k < 6; ++k) {
        port.EnableItem(kFixIds[k], others);
        port.EnableItem(kValueIds[k], others);
    }
}

// Springs.

kyFormDesc kySpringForm::Describe()
{
    kyFormDesc d;
    d.caption = "Springs";
    d.captionStringId = 3026;
    d.okLabel = "Apply to Selected Nodes";
    const std::vector<std::string> types = {"Linear", "Compression only", "Tension only"};
    d.fields.push_back(RadioField(kyIDC_SPRING_KIND, "", &m_nSpringKind,
                                  {"Apply nodal springs to selected nodes", "Apply line springs to selected members",
                                   "Apply surface springs to selected shells"}));
    d.fields.push_back(GroupField("Spring constants"));
    double* constants[6] = {&m_dKX, &m_dKY, &m_dKZ, &m_dKOX, &m_dKOY, &m_dKOZ};
    // The unit texts stay empty here because they depend on the spring kind; KindChosen fills them
    // in. For k = 4 the unit control is kyIDC_UNIT_OX + 1. Constants are limited to 0 to 1e20, so
    // negative stiffness is out.
    for (int k = 0; k < 6; ++k)
        d.fields.push_back(WithUnit(Ranged(RealField(kValueIds[k], kDofNames[k], constants[k]), 0.0, 1e20),
                                    k < 3 ? kyIDC_UNIT_X + k : kyIDC_UNIT_OX + k - 3, std::string()));
    d.fields.push_back(EndGroupField());
    d.fields.push_back(ColumnField());
    d.fields.push_back(GroupField("Non-linearity"));
    int* kinds[6] = {&m_nTypeX, &m_nTypeY, &m_nTypeZ, &m_nTypeOX, &m_nTypeOY, &m_nTypeOZ};
    for (int k = 0; k < 6; ++k)
        d.fields.push_back(ChoiceField(kTypeIds[k], kDofNames[k], kinds[k], types));
    d.fields.push_back(EndGroupField());
    d.exchangeOrder = {kyIDC_K_OX,   kyIDC_K_OY,    kyIDC_K_OZ,       kyIDC_K_X,     kyIDC_K_Y,
                       kyIDC_K_Z,    kyIDC_TYPE_OX, kyIDC_TYPE_OY,    kyIDC_TYPE_OZ, kyIDC_TYPE_X,
                       kyIDC_TYPE_Y, kyIDC_TYPE_Z,  kyIDC_SPRING_KIND};
    return d;
}

void kySpringForm::Init(kyDialogPort& port)
{
    // KindChosen may write zeros for the rotations; here they go into a throwaway map, so only
    // labels, units and locking take effect.
    kyFormTexts unused;
    KindChosen(unused, port, m_nSpringKind);
}

void kySpringForm::KindChosen(kyFormTexts& texts, kyDialogPort& port, int kind) const
{
    static const char* const kOkLabels[3] = {"Apply to Selected Nodes", "Apply to Selected Members",
                                             "Apply to Selected Shells"};
    static const int kCategories[3] = {UC_NODAL_TRANSLATIONAL_SPRING, UC_LINE_TRANSLATIONAL_SPRING,
                                       UC_SURFACE_TRANSLATIONAL_SPRING};
    // Leaves before kind is used as an index into the three-entry tables above.
    if (kind < 0 || kind > 2)
        return;
    port.SetItemText(kyIDC_OK, kOkLabels[kind]);
    for (int k = 0; k < 3; ++k)
        port.SetItemText(kyIDC_UNIT_X + k, UnitLabel(m_pUnit, kCategories[kind]));
    // Rotational constants apply to nodal springs alone. For line and surface springs they are set
    // to 0 as well as locked, so a value typed for nodes does not remain in a locked box.
    const bool rotations = kind == kySPRING_KIND_NODES;
    for (int k = 0; k < 3; ++k) {
        if (rotations)
            port.SetItemText(kyIDC_UNIT_OX + k, UnitLabel(m_pUnit, UC_NODAL_ROTATIONAL_SPRING));
        else
            texts[kValueIds[3 + k]] = "0";
        port.EnableItem(kValueIds[3 + k], rotations);
        port.EnableItem(kTypeIds[3 + k], rotations);
        port.EnableItem(kyIDC_UNIT_OX + k, rotations);
    }
}

// Copies the X choice to the other five directions. It works one way: a direction changed
// afterwards keeps its own type until X is chosen again.
void kySpringForm::XTypeChosen(kyFormTexts& texts)
{
    for (int k = 1; k < 6; ++k)
        texts[kTypeIds[k]] = texts[kyIDC_TYPE_X];
}

// Coupled springs.

int kyCoupledSpringForm::EditId(int row, int col)
{
    // The first row's ids lie apart from the rest, so each row has its own start. Row 2, column 3
    // gives 1481 + 3 = 1484. Row and column must be 0 to 5.
    static constexpr int kRowStart[6] = {1433, 1475, 1481, 1487, 1493, 1499};
    return kRowStart[row] + col;
}

// Position of an upper-half term when the matrix is stored row by row, 21 terms in all. Row 2,
// column 4 gives 12 - 1 + 2 = 13: eleven terms in the two rows above, then two steps from the
// diagonal. It holds only for col >= row.
int kyCoupledSpringForm::TermIndex(int row, int col)
{
    // Rows before `row` hold 6, 5, ... terms.
    return row * 6 - row * (row - 1) / 2 + (col - row);
}

// Mirrors an upper-half entry into the lower half, as the matrix is symmetric. An edit of row 0,
// column 1 (id 1434) is copied to row 1, column 0 (id 1475). Diagonal and lower boxes match no
// pair and change nothing.
void kyCoupledSpringForm::Edited(kyFormTexts& texts, int editId)
{
    for (int r = 0; r < 6; ++r)
        for (int c = r + 1; c < 6; ++c)
            if (EditId(r, c) == editId)
                texts[EditId(c, r)] = texts[editId];
}

// Borrows the legend of the coupled spring table, so dialog and table show the same text.
std::string kyCoupledSpringForm::UnitLegend() const
{
    kyCoupledSpringTable table;
    table.m_pUnit = m_pUnit;
    return table.UnitLegend();
}

kyFormDesc kyCoupledSpringForm::Describe()
{
    kyFormDesc d;
    d.caption = "Coupled Springs";
    d.captionStringId = 8164;
    d.okLabel = "Apply to Selected Nodes";
    d.fields.push_back(LabelField("Please enter the upper half of the coupled spring stiffness matrix (6 x 6):"));
    d.fields.push_back(LabelField(UnitLegend(), kyIDC_COUPLED_LEGEND));
    static const char* const kNames[6] = {"Kx", "Ky", "Kz", "Kox", "Koy", "Koz"};
    // Only the diagonal and upper half become fields, with c starting at r, which is also what
    // TermIndex requires.
    for (int r = 0; r < 6; ++r)
        for (int c = r; c < 6; ++c)
            d.fields.push_back(
                RealField(EditId(r, c), std::string(kNames[r]) + "_" + kNames[c], &m_dK[TermIndex(r, c)]));
    return d;
}

std::optional<kyFormFailure> kyCoupledSpringForm::Check()
{
    // One non-zero term anywhere is enough, negative ones included; a matrix of zeros is refused.
    for (double k : m_dK)
        if (k != 0.0)
            return std::nullopt;
    return kyFormFailure{EditId(0, 0), "You must enter at least one non-zero field."};
}

// Member moment releases.

kyFormDesc kyMomentReleasesForm::Describe()
{
    kyFormDesc d;
    d.caption = "Member Moment Releases";
    d.captionStringId = 3139;
    d.okLabel = "Apply to Selected Members";
    // Major and minor releases can be ticked at both ends; only the torsion pair excludes each
    // other, through Init and TorsionClicked.
    d.fields = {GroupField("Major axis (Local oz):"),
                FlagField(kyIDC_MAJOR_START, "Start end", &m_bMajorStart),
                FlagField(kyIDC_MAJOR_END, "End end", &m_bMajorEnd),
                EndGroupField(),
                GroupField("Minor axis (Local oy):"),
                FlagField(kyIDC_MINOR_START, "Start end", &m_bMinorStart),
                FlagField(kyIDC_MINOR_END, "End end", &m_bMinorEnd),
                EndGroupField(),
                GroupField("Torsional (Local ox):"),
                FlagField(kyIDC_TORSION_START, "Start end", &m_bTorsionStart),
                FlagField(kyIDC_TORSION_END, "End end", &m_bTorsionEnd),
                EndGroupField()};
    return d;
}

void kyMomentReleasesForm::Init(kyDialogPort& port)
{
    // A member released at both ends in torsion would turn freely about its axis.
    if (m_bTorsionStart)
        port.EnableItem(kyIDC_TORSION_END, false);
    else if (m_bTorsionEnd)
        port.EnableItem(kyIDC_TORSION_START, false);
}

// Ticking one torsion end clears and locks the other; unticking it unlocks the other again but
// does not restore its tick.
void kyMomentReleasesForm::TorsionClicked(kyFormTexts& texts, kyDialogPort& port, int controlId)
{
    const int other = controlId == kyIDC_TORSION_START ? kyIDC_TORSION_END : kyIDC_TORSION_START;
    const bool ticked = texts[controlId] == "1";
    if (ticked)
        texts[other] = "0";
    port.EnableItem(other, !ticked);
}

// Diaphragms.

kyFormDesc kyDiaphragmForm::Describe()
{
    kyFormDesc d;
    d.caption = "Diaphragms";
    d.okLabel = "Apply";
    // The position in this list is the value of m_bGeneric: 0 for regular, 1 for generic.
    d.fields = {RadioField(kyIDC_DIAPHRAGM_KIND, "", &m_bGeneric,
                           {"Regular diaphragms  (Currently selected nodes will be used)",
                            "Generic diaphragms  (Graphically pick four nodes for each diaphragm)"}),
                ChoiceField(kyIDC_DIAPHRAGM_PLANE, "Plane:", &m_nPlane, {"XZ Plane", "YZ Plane", "XY Plane"})};
    return d;
}

void kyDiaphragmForm::Init(kyDialogPort& port)
{
    // The plane starts at XZ whenever Init runs, while the diaphragm kind keeps its stored value.
    m_nPlane = 0;
    KindChosen(port, m_bGeneric);
}

void kyDiaphragmForm::KindChosen(kyDialogPort& port, int generic)
{
    // A plane is chosen for regular diaphragms only; a generic one is given by its four picked
    // nodes.
    port.EnableItem(kyIDC_DIAPHRAGM_PLANE, generic == 0);
}
