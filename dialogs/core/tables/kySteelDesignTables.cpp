/*
 * Backs two steel design grids: the editor of the criteria list, and the member sheet that gives a
 * member its criteria number and exclusion flag. Both copy records into m_Grid in LoadRows, check
 * the cells in Validate and write them back in Commit, which relies on those checks having passed.
 * The criteria table rebuilds its whole list and numbers the records by row, while the member
 * table changes two fields of existing members in place. The number ties the two together: a
 * member refers to a criteria by its position in the list, counted from 1.
 */
#include "dialogs/core/tables/kySteelDesignTables.h"

#include <algorithm>
#include <string>

#include "dialogs/core/kyDialogPort.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsLabelRules.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"
#include "tools/kyUnit.h"

namespace {

const char* const kCriteriaWord = "steel design criteria";

// Grid columns counted from 1, in the order Describe lists them. The three Lu columns and the
// three K columns must stay consecutive, because the loops reach them as kLux + k and kKx + k with
// k from 0 to 2.
enum kyCritCol : int {
    kId = 1,
    kLabel,
    kPrefix,
    kSwayX,
    kSwayY,
    kLb,
    kBraced,
    kCb,
    kLux,
    kLuy,
    kLuz,
    kKx,
    kKy,
    kKz,
    kMaxRatio
};

// Drops spaces and tabs anywhere in the text, so "W12, W14" becomes "W12,W14". Validate and Commit
// both pass the prefix through here, so the form that is checked is the form that is stored.
std::string WithoutBlanks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

// The prefix's refusal reads as the label's does, without the word "label".
std::string PrefixRefusal(const std::string& why)
{
    // rfind from position 0 tests whether the reason begins with "contain ". Such a reason says
    // what is allowed and needs "can only" before it; the others say what is forbidden and need
    // "cannot".
    const bool charRule = why.rfind("contain ", 0) == 0;
    return std::string("Steel design criteria section prefix ") + (charRule ? "can only " : "cannot ") + why;
}

} // namespace

// The criteria table.

kyTableDesc kySteelCriteriaTable::Describe() const
{
    kyTableDesc d;
    d.caption = "Steel Member Design Criteria";
    const kyChoiceList noYes = MakeChoiceList("No\tYes");
    const auto length = [this](const char* header) { return UnitHeader(header, m_pUnit, UC_LENGTH); };
    d.columns = {IntColumn("Steel Criteria Id", 6),
                 TextColumn("Label", 12),
                 TextColumn("Section Prefix\n(e.g. W12, W14)", 12),
                 ComboColumn("X-Sway?", 6, noYes),
                 ComboColumn("Y-Sway?", 6, noYes),
                 RealColumn(length("Lb"), 4),
                 ComboColumn("Continuously Braced?", 9, noYes),
                 RealColumn("Cb", 6),
                 RealColumn(length("Lux"), 6),
                 RealColumn(length("Luy"), 6),
                 RealColumn(length("Luz"), 6),
                 RealColumn("Kx", 4),
                 RealColumn("Ky", 4),
                 RealColumn("Kz", 4),
                 RealColumn("Max Unity Check Ratio", 9)};
    d.entityWord = kCriteriaWord;
    // Columns 3 to 15 can be filled; the id and the label stay out.
    for (int col = kPrefix; col <= kMaxRatio; ++col)
        d.fillable.insert(col);
    d.printTitle = "Steel Design Criteria Table";
    d.ownLocking = true;
    // The check box entry needs a writable pointer to m_bAssignToSelected, which a const method
    // cannot give without the cast. The table must outlive the description that holds this
    // pointer.
    auto* self = const_cast<kySteelCriteriaTable*>(this);
    d.checks = {{kyIDC_STEEL_ASSIGN, "Assign active criteria to selected members", &self->m_bAssignToSelected}};
    d.texts = {{kyIDC_STEEL_NOTE_LU, "Note: Enter 0 for Lux, Luy or Luz if you want to use the member length as any "
                                     "of them.  Enter 0 for Cb if you want the program to calculate it "
                                     "automatically. "},
               {kyIDC_STEEL_NOTE_LB, "Note: Enter 0 for Lb if the member is not continuously braced laterally and  "
                                     "you want to use the member length for Lb, or if the member is continuously "
                                     "braced laterally."}};
    return d;
}

int kySteelCriteriaTable::RecordCount() const
{
    return m_pCriteria ? static_cast<int>(m_pCriteria->size()) : 0;
}

void kySteelCriteriaTable::LoadRows()
{
    if (!m_pCriteria)
        return;
    int row = 0;
    for (const kySteelCrit& c : *m_pCriteria) {
        ++row;
        m_Grid.SetInt(row, kId, row);
        m_Grid.SetText(row, kLabel, c.label);
        m_Grid.SetText(row, kPrefix, c.sectionPrefix);
        m_Grid.SetChoiceIndex(row, kSwayX, c.sway[0]);
        m_Grid.SetChoiceIndex(row, kSwayY, c.sway[1]);
        m_Grid.SetNumber(row, kLb, c.Lb);
        m_Grid.SetChoiceIndex(row, kBraced, c.continuouslyBraced);
        m_Grid.SetNumber(row, kCb, c.Cb);
        for (int k = 0; k < 3; ++k) {
            m_Grid.SetNumber(row, kLux + k, c.Lu[k]);
            m_Grid.SetNumber(row, kKx + k, c.K[k]);
        }
        m_Grid.SetNumber(row, kMaxRatio, c.maxRatio);
    }
    // Runs over the rows of the grid, not the records, so blank rows past the last record get a
    // locked id too.
    for (int r = 1; r <= m_Grid.Rows(); ++r)
        m_Grid.SetLocked(r, kId, true);
    // The first criteria is every member's fallback: it keeps its label.
    m_Grid.SetLocked(1, kLabel, true);
    m_Grid.SetActiveCell(m_nActiveCriteria, kId);
}

void kySteelCriteriaTable::Opened(kyDialogPort& port)
{
    port.SetItemText(kyIDC_OK, "Apply");
    if (m_bModelLocked)
        ShowTableLocked(port, {kyIDC_OK, kyIDC_ROW_COUNT, kyIDC_NEW_ROWS, kyIDC_STEEL_ASSIGN});
}

void kySteelCriteriaTable::RowsAdded(int first)
{
    // New rows show "No" in the lists, whatever the record's own defaults.
    for (int row = first; row <= m_Grid.Rows(); ++row)
        for (int col : {kSwayX, kSwayY, kBraced})
            m_Grid.SetChoiceIndex(row, col, 0);
}

// Three separate ranges are counted because the sway and bracing lists lie between them, and
// RowsAdded sets those lists even in blank rows; counting them would turn untouched rows into
// records. A last label in row 3 and a last Cb in row 5 give 5, so row 4 becomes a record as well.
int kySteelCriteriaTable::DataRows() const
{
    return std::max({CountDataRows(m_Grid, kLabel, kLabel), CountDataRows(m_Grid, kLb, kLb),
                     CountDataRows(m_Grid, kCb, kMaxRatio)});
}

// Stops at the first failure, taking the rows from the top. The failures built in the loop point
// at the id cell whichever field is wrong, so the message has to name the field and the criteria.
std::optional<kyTableFailure> kySteelCriteriaTable::Validate()
{
    const int n = DataRows();
    if (auto f = FindEmptyCell(m_Grid, n, kLabel, kMaxRatio, kCriteriaWord))
        return f;
    for (int row = 1; row <= n; ++row) {
        const int id = static_cast<int>(m_Grid.IntValue(row, kId));
        const auto refuse = [&](const std::string& message) { return kyTableFailure{row, kId, message}; };
        const auto real = [&](int col) { return m_Grid.RealValue(row, col); };
        if (const std::string why = IsValidLabel(m_Grid.Text(row, kLabel)); !why.empty())
            return refuse(LabelRefusal("Steel design criteria", why));
        if (const std::string why = IsValidSectionPrefix(WithoutBlanks(m_Grid.Text(row, kPrefix))); !why.empty())
            return refuse(PrefixRefusal(why));
        if (m_Grid.ChoiceIndex(row, kSwayX) < 0)
            return refuse(kyFormat("Invalid X-Sway condition for steel design %d.", id));
        if (m_Grid.ChoiceIndex(row, kSwayY) < 0)
            return refuse(kyFormat("Invalid Y-Sway condition for steel design %d.", id));
        const double lb = real(kLb);
        // Lb of 0 passes with either answer, and Lb of 5 passes when the bracing list says "No"
        // but is refused when it says "Yes". An unset list gets past this test if Lb is not
        // negative and is caught by the next one.
        if (lb < 0.0 || (m_Grid.ChoiceIndex(row, kBraced) == 1 && lb != 0.0))
            return refuse(kyFormat("Invalid Lb for steel design %d.\nLb must be greater than or equal to 0 (for "
                                   "continuously braced, Lb must be 0; for non-continuously braced, Lb will be set "
                                   "to member length if Lb = 0).",
                                   id));
        if (m_Grid.ChoiceIndex(row, kBraced) < 0)
            return refuse(kyFormat("Invalid continuously braced flag for steel design %d.", id));
        const double cb = real(kCb);
        // Zero is let through first as the request for automatic calculation. Otherwise the limits
        // are inclusive: 1.0 and 3.0 pass, 0.5 and 3.5 do not.
        if (cb != 0.0 && (cb < 1.0 || cb > 3.0))
            return refuse(kyFormat("Invalid Cb for steel design %d.\nCb must be in the range [1.0, 3.0] or equal to 0 "
                                   "(Use Cb = 0.0 for automatic calculation)",
                                   id));
        static const char* const lengths[3] = {"Lux", "Luy", "Luz"};
        for (int k = 0; k < 3; ++k)
            if (real(kLux + k) < 0.0)
                return refuse(kyFormat("Invalid %s for steel design %d.\n%s must be greater than or equal to 0 (Use "
                                       "%s = 0.0 to use member length for %s)",
                                       lengths[k], id, lengths[k], lengths[k], lengths[k]));
        static const char* const factors[3] = {"Kx", "Ky", "Kz"};
        // Zero is refused here, unlike for the lengths above, where it stands for the member
        // length.
        for (int k = 0; k < 3; ++k)
            if (real(kKx + k) <= 0.0)
                return refuse(kyFormat("Invalid %s factor for steel design %d.", factors[k], id));
        const double ratio = real(kMaxRatio);
        // The upper limit is inclusive and the lower is not: 1.0 passes, 0 and 1.05 are refused.
        if (ratio <= 0.0 || ratio > 1.0)
            return refuse(kyFormat("Invalid max unity check ratio for steel design %d.\nMax unity check ratio must be "
                                   "in the range (0, 1].",
                                   id));
    }
    return std::nullopt;
}

// Needs m_pCriteria to be set; there is no null test here as there is in LoadRows.
void kySteelCriteriaTable::Commit()
{
    const int n = DataRows();
    // Built aside because the loop still reads the old records by row. The list may be replaced
    // only once the loop has ended.
    std::vector<kySteelCrit> criteria;
    for (int row = 1; row <= n; ++row) {
        // A row keeps what its record holds beyond the columns (the two Cm factors); rows follow the records.
        kySteelCrit c(row);
        if (row <= static_cast<int>(m_pCriteria->size()))
            c = (*m_pCriteria)[static_cast<std::size_t>(row - 1)];
        // Set after the copy above, which would otherwise bring in the number held by the old
        // record.
        c.number = row;
        c.label = cut_text(m_Grid.Text(row, kLabel), kLabelChars);
        c.sectionPrefix = cut_text(WithoutBlanks(m_Grid.Text(row, kPrefix)), kLabelChars);
        c.sway[0] = m_Grid.ChoiceIndex(row, kSwayX);
        c.sway[1] = m_Grid.ChoiceIndex(row, kSwayY);
        c.Lb = m_Grid.RealValue(row, kLb);
        c.continuouslyBraced = m_Grid.ChoiceIndex(row, kBraced);
        c.Cb = m_Grid.RealValue(row, kCb);
        for (int k = 0; k < 3; ++k) {
            c.Lu[k] = m_Grid.RealValue(row, kLux + k);
            c.K[k] = m_Grid.RealValue(row, kKx + k);
        }
        c.maxRatio = m_Grid.RealValue(row, kMaxRatio);
        criteria.push_back(c);
    }
    *m_pCriteria = std::move(criteria);
    m_nActiveCriteria = m_Grid.ActiveRow();
    // With 4 data rows and the active cell in row 6, a requested assignment is invalid and the
    // active criteria becomes -1. If no assignment was asked for, the row number 6 is kept as it
    // is. The flag is worked out anew at each Commit.
    m_bInvalidActive = m_bAssignToSelected && (m_nActiveCriteria < 1 || m_nActiveCriteria > n);
    if (m_bInvalidActive)
        m_nActiveCriteria = -1;
}

// Reads the flag set by Commit, so it must run after it. The edited criteria are already in the
// list by then; the warning concerns the assignment alone.
void kySteelCriteriaTable::Committed(kyDialogPort& port)
{
    if (m_bInvalidActive)
        port.Message("The current steel design criteria is not valid.\nNo design criteria assignment takes place.",
                     kyMB_OK, kyMB_ICONWARNING);
}

// The member input table.

namespace {

enum kyMemberCol : int { kMember = 1, kCriteria, kExclusion };

// Bit 0 of status marks a member as selected. RecordCount, LoadRows and Commit must share this
// filter, because a grid row finds its member by counting the listed ones: if the second of three
// members is left out, row 2 belongs to the third.
bool Listed(const kyBm& m, int showSelectedOnly)
{
    return !showSelectedOnly || (m.status & 1);
}

} // namespace

kyTableDesc kySteelMemberTable::Describe() const
{
    kyTableDesc d;
    d.caption = "Steel Member Input";
    d.columns = {IntColumn("Member Id", 8), IntColumn("Design Criteria", 10),
                 ComboColumn("Exclusion", 12, MakeChoiceList("Included\tExcluded"))};
    d.entityWord = "Member";
    d.fillable = {kCriteria, kExclusion};
    d.printTitle = "Steel Member Input";
    // Rows stand for members that already exist, so the grid cannot grow.
    d.canAddRows = false;
    auto* self = const_cast<kySteelMemberTable*>(this);
    d.buttons = {
        {kyIDC_STEEL_APPLY_CRITERIA, "Apply to Selected Rows", [self](kyDialogPort& p) { self->ApplyCriteria(p); }}};
    kyTableSelector s;
    s.controlId = kyIDC_STEEL_CRITERIA_LIST;
    s.labelId = kyIDC_STEEL_CRITERIA_LABEL;
    s.label = "Steel design criteria:";
    s.items = *RecordChoices(m_pCriteria);
    // Keeps the preselected entry inside the list: index 5 with three items shows item 2, and an
    // empty list shows none (-1).
    s.selected = s.items.empty() ? -1 : std::clamp(m_nListCriteria, 0, static_cast<int>(s.items.size()) - 1);
    // The list only says what Apply to Selected Rows writes; the grid stays as it is.
    s.choose = [self](kyDialogPort&, int index) { return self->m_nListCriteria = index; };
    d.selector = std::move(s);
    return d;
}

int kySteelMemberTable::RecordCount() const
{
    if (!m_pMembers)
        return 0;
    return static_cast<int>(std::count_if(m_pMembers->begin(), m_pMembers->end(),
                                          [this](const kyBm& m) { return Listed(m, m_bShowSelectedOnly); }));
}

void kySteelMemberTable::LoadRows()
{
    if (!m_pMembers)
        return;
    int row = 0;
    for (const kyBm& m : *m_pMembers) {
        if (!Listed(m, m_bShowSelectedOnly))
            continue;
        ++row;
        m_Grid.SetInt(row, kMember, m.number);
        m_Grid.SetLocked(row, kMember, true);
        m_Grid.SetInt(row, kCriteria, m.steelCriteria);
        m_Grid.SetChoiceIndex(row, kExclusion, m.steelExcluded);
    }
}

void kySteelMemberTable::Opened(kyDialogPort& port)
{
    if (ReadOnly())
        port.EnableItem(kyIDC_STEEL_APPLY_CRITERIA, false);
}

// Writes to the grid alone; the members change at Commit, after Validate has looked up the
// numbers.
void kySteelMemberTable::ApplyCriteria(kyDialogPort& port)
{
    if (ReadOnly())
        return;
    // A null list counts as empty, so the range test below then refuses any index.
    const int count = m_pCriteria ? static_cast<int>(m_pCriteria->size()) : 0;
    if (m_nListCriteria < 0 || m_nListCriteria >= count) {
        port.Message("Please select a valid steel design criteria first", kyMB_OK, kyMB_ICONWARNING);
        return;
    }
    // Criteria are numbered by their position in the list.
    const std::string number = kyFormat("%d", m_nListCriteria + 1);
    // The active cell counts even when it is not part of a selection, so placing the cursor in one
    // criteria cell is enough. Selected cells in other columns have no effect.
    for (int row = 1; row <= m_Grid.Rows(); ++row)
        if (m_Grid.IsCellSelected(row, kCriteria) || (row == m_Grid.ActiveRow() && m_Grid.ActiveCol() == kCriteria))
            m_Grid.SetText(row, kCriteria, number);
}

std::optional<kyTableFailure> kySteelMemberTable::Validate()
{
    // Grid rows beyond the listed members have no member to write to and are not checked.
    const int rows = std::min(m_Grid.Rows(), RecordCount());
    for (int row = 1; row <= rows; ++row) {
        const long number = m_Grid.IntValue(row, kCriteria);
        try {
            // The record found is not used; the lookup serves to prove that the number exists. A
            // kyException from it becomes the refusal, with its message as the second line. A null
            // list is looked up as an empty one.
            kySteelCrit found;
            GetRecordById(found, m_pCriteria ? *m_pCriteria : std::vector<kySteelCrit>(), static_cast<int>(number));
        } catch (const kyException& e) {
            return kyTableFailure{row, kMember,
                                  kyFormat("Invalid steel design criteria for bm %ld.\n%s",
                                           m_Grid.IntValue(row, kMember), e.message.c_str())};
        }
    }
    return std::nullopt;
}

// Walks the members in the same order and with the same filter as LoadRows, so neither the list,
// the selection bits nor the filter flag may change in between. Members that are not listed keep
// their values. m_pMembers must be set.
void kySteelMemberTable::Commit()
{
    int row = 0;
    for (kyBm& m : *m_pMembers) {
        if (!Listed(m, m_bShowSelectedOnly))
            continue;
        ++row;
        m.steelCriteria = static_cast<int>(m_Grid.IntValue(row, kCriteria));
        m.steelExcluded = m_Grid.ChoiceIndex(row, kExclusion);
    }
}
