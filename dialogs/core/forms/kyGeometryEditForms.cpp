/*
 * Supplies the fields, checks and small computations behind four geometry edit dialogs. The delete
 * list works on a caller's array of 21 flags, where HeadOf defines the groups and LineChosen keeps
 * heads and members consistent. The other three are forms whose Describe binds each control to a
 * member variable, with lengths labelled in the unit of m_pUnit. Only the rigid offset form adds a
 * Check across its fields, and only the origin form has a button that computes values, through
 * ModelCenter.
 */
#include "dialogs/core/forms/kyGeometryEditForms.h"

#include <algorithm>

#include "app/shell/kvsLabelTables.h"
#include "dialogs/core/forms/kySelectionForms.h"

namespace {

enum {
    IDC_PICK_POINT = 3,
    IDC_MERGE = 3136,
    IDC_BASE_X = 3232,
    IDC_BASE_Y = 3233,
    IDC_BASE_Z = 3235,
    IDC_MODEL_CENTER = 1001,
    IDC_ORIGIN_X = 3173,
    IDC_ORIGIN_Y = 3174,
    IDC_ORIGIN_Z = 3175,
    IDC_START_OFFSET = 3176,
    IDC_END_OFFSET = 3178,
};

// These must stay the same values that HeadOf returns, because LineChosen uses both to recognise a
// group.
constexpr int kHeads[] = {0, 5, 11, 15};

} // namespace

std::vector<std::string> kyDeleteListModel::Lines()
{
    return std::vector<std::string>(DependentGroupNames.begin(), DependentGroupNames.end());
}

int kyDeleteListModel::HeadOf(int line)
{
    if (line >= 1 && line <= 4)
        return 0;
    if (line >= 6 && line <= 10)
        return 5;
    if (line >= 12 && line <= 14)
        return 11;
    if (line == 16)
        return 15;
    return -1;
}

// Expects `checks` to hold the new state of `line` already. Unticking a head leaves its members as
// they are, and ticking the last member does not tick the head. Example: ticking 5 sets 6 to 10
// and stops at 11, whose HeadOf is -1; unticking 7 then clears 5 but keeps the other members.
void kyDeleteListModel::LineChosen(std::array<int, 21>& checks, int line)
{
    if (line < 0 || line >= static_cast<int>(checks.size()))
        return;
    const bool ticked = checks[static_cast<std::size_t>(line)] != 0;
    if (std::find(std::begin(kHeads), std::end(kHeads), line) != std::end(kHeads)) {
        if (ticked)
            for (int k = line + 1; k < static_cast<int>(checks.size()) && HeadOf(k) == line; ++k)
                checks[static_cast<std::size_t>(k)] = 1;
        return;
    }
    if (const int head = HeadOf(line); head >= 0 && !ticked)
        checks[static_cast<std::size_t>(head)] = 0;
}

kyFormDesc kyRigidOffsetForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Member Rigid Offsets";
    d.okLabel = "Apply to Selected Members";
    d.fields = {
        FlagField(IDC_MERGE, "Merge nodes and elements (recommended)", &m_bMerge),
        RealField(IDC_START_OFFSET, "Start offset length:", &m_dStartOffset, length),
        RealField(IDC_END_OFFSET, "End offset length:", &m_dEndOffset, length),
    };
    return d;
}

std::optional<kyFormFailure> kyRigidOffsetForm::Check()
{
    // Negative lengths are refused first, so the next test only has to find the case where neither
    // end has an offset. One end may stay 0.
    if (m_dStartOffset < 0.0 || m_dEndOffset < 0.0)
        return kyFormFailure{m_dStartOffset < 0.0 ? IDC_START_OFFSET : IDC_END_OFFSET,
                             "Offset lengths cannot be less than 0"};
    if (!(m_dStartOffset > 0.0) && !(m_dEndOffset > 0.0))
        return kyFormFailure{IDC_START_OFFSET,
                             "Either start offset length or end offset length must be greater than 0"};
    return std::nullopt;
}

kyFormDesc kyAlignShellLocalForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    const std::string axis(1, m_cAxis);
    kyFormDesc d;
    d.caption = "Align Shell Local " + axis + " with Reference Point";
    // The button has no handler of its own; it carries kPickPoint as end code, by which the caller
    // can tell picking from OK.
    kyFormField pick = ButtonField(IDC_PICK_POINT, "Pick Point...", nullptr);
    pick.endCode = kPickPoint;
    d.fields = {
        LabelField("Align the local " + axis +
                   " axes of the selected shells with directions formed by the reference point and the centers of "
                   "the selected shells"),
        RealField(IDC_BASE_X, "Reference Point X:", &m_dBaseX, length),
        RealField(IDC_BASE_Y, "Reference Point Y:", &m_dBaseY, length),
        RealField(IDC_BASE_Z, "Reference Point Z:", &m_dBaseZ, length),
        pick,
    };
    return d;
}

// The box starts at the first node, not at zero, so a model away from the origin is not stretched
// towards it. Extra nodes inside the box do not shift the result: x values 0, 0 and 10 give 5, not
// their mean.
kyPoint kyOriginForm::ModelCenter(const std::vector<kyNd>* nodes)
{
    if (!nodes || nodes->empty())
        return kyPoint(0.0, 0.0, 0.0);
    kyPoint lo((*nodes)[0].x, (*nodes)[0].y, (*nodes)[0].z), hi = lo;
    for (const kyNd& n : *nodes) {
        lo = kyPoint(std::min(lo.x, n.x), std::min(lo.y, n.y), std::min(lo.z, n.z));
        hi = kyPoint(std::max(hi.x, n.x), std::max(hi.y, n.y), std::max(hi.z, n.z));
    }
    return kyPoint((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
}

kyFormDesc kyOriginForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "New Origin";
    d.fields = {
        RealField(IDC_ORIGIN_X, "X:", &m_dX, length),
        RealField(IDC_ORIGIN_Y, "Y:", &m_dY, length),
        RealField(IDC_ORIGIN_Z, "Z:", &m_dZ, length),
        ButtonField(IDC_MODEL_CENTER, "Model Center",
                    [this](kyFormTexts& texts, kyDialogPort&) {
                        const kyPoint c = ModelCenter(m_pNodes);
                        // RealField takes the address of a double, so the const point is copied
                        // into locals. Only the dialog texts change here, not m_dX, m_dY or m_dZ.
                        double x = c.x, y = c.y, z = c.z;
                        texts[IDC_ORIGIN_X] = FieldText(RealField(IDC_ORIGIN_X, "", &x));
                        texts[IDC_ORIGIN_Y] = FieldText(RealField(IDC_ORIGIN_Y, "", &y));
                        texts[IDC_ORIGIN_Z] = FieldText(RealField(IDC_ORIGIN_Z, "", &z));
                    }),
    };
    return d;
}
