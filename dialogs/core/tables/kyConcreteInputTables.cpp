/*
 * Binds two grids to the concrete design input of members and of shells, which are written back in
 * place. LoadRows copies the records into rows, ApplyCriteria changes only the grid, and nothing
 * reaches the records before Commit. Commit stores what it reads without checking it again, so
 * Validate has to have passed first. Both tables share the helpers below, which filter by the low
 * status bit, look up criteria by number and check the cracking value.
 */
#include "dialogs/core/tables/kyConcreteInputTables.h"

#include <algorithm>

#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsText.h"

static const kyStringTableEntries s_Strings{{1173, "Concrete Member Input"},
                                            {1174, "Beam design criteria:"},
                                            {1175, "Column design criteria:"},
                                            {1177, "Concrete Plate Input"},
                                            {1178, "Plate design criteria:"}};

namespace {

// Counts with the same test of the low status bit that LoadRows uses to skip elements; the two
// must stay equal, or the grid gets too many or too few rows. With five members, two of them
// carrying the bit, the result is 2 in the selected-only view and 5 otherwise.
template <typename T> int Shown(const std::vector<T>* elements, bool selectedOnly)
{
    if (!elements)
        return 0;
    return selectedOnly ? static_cast<int>(std::count_if(elements->begin(), elements->end(),
                                                         [](const T& e) { return (e.status & 1) != 0; }))
                        : static_cast<int>(elements->size());
}

template <typename T> std::vector<std::string> Lines(const std::vector<T>* criteria)
{
    // The strings are returned by value, so the table description owns its own copy of the lines.
    const kyChoiceList list = RecordChoices(criteria);
    return *list;
}

// The engine's lookup of a criteria by its number, with its refusal text.
template <typename T> std::string MissingCriteria(const std::vector<T>* criteria, long number)
{
    // An empty string means the number was found, which is what Validate tests for. A null vector
    // takes the same path as an absent number and gives the refusal text.
    if (criteria && std::any_of(criteria->begin(), criteria->end(), [&](const T& c) { return c.number == number; }))
        return {};
    return kyFormat("error finding %s %ld", T::name(), number);
}

// Whether Apply to Selected Rows reaches a row: one of its cells `cols` is selected or active.
bool Reached(const kyGridModel& grid, int row, std::initializer_list<int> cols)
{
    // The active cell counts even when nothing is selected, but only if its column is in `cols`. A
    // member row whose only selected cell is the cracking value is therefore not reached.
    for (int col : cols)
        if (grid.IsCellSelected(row, col) || (grid.ActiveRow() == row && grid.ActiveCol() == col))
            return true;
    return false;
}

// Zero is refused and 1.0 accepted, so 0.35 passes while 0 and 1.2 fail. A NaN fails too, because
// both comparisons are false for it.
bool CrackingValid(double cracking)
{
    return cracking > 0.0 && cracking <= 1.0;
}

// The position in this list is the stored value: LoadRows and Commit pass rcExcluded through
// unchanged, 0 for Included and 1 for Excluded. Reordering the items would change the meaning of
// existing records.
kyChoiceList Exclusions()
{
    return MakeChoiceList("Included\tExcluded");
}

// Only disables, and leaves the buttons alone in an editable table. The ApplyCriteria methods test
// ReadOnly themselves as well, so they do not depend on the button state.
void DisableApply(kyDialogPort& port, const kyTableBinding& table, std::initializer_list<int> buttons)
{
    if (table.ReadOnly())
        for (int id : buttons)
            port.EnableItem(id, false);
}

} // namespace

// Members.

kyTableDesc kyRcMemberInputTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1173;
    d.caption = "Concrete Member Input";
    d.columns = {IntColumn("Member Id", 8), ComboColumn("Member Class", 12, MakeChoiceList("Beam\tColumn")),
                 IntColumn("Design Criteria", 10), RealColumn("Cracking (1.0 for uncracked)", 10),
                 ComboColumn("Exclusion", 12, Exclusions())};
    d.entityWord = "Member";
    d.fillable = {2, 3, 4, 5};
    d.printTitle = "RC Member Table";
    // Commit pairs rows with members by position, so a row added here would have no member to go
    // to.
    d.canAddRows = false;
    // Describe is const, yet the lists below write the user's choice into this object and the
    // buttons call its non-const ApplyCriteria. They keep raw pointers to the table, so the
    // description must not be used after the table is gone.
    auto* self = const_cast<kyRcMemberInputTable*>(this);
    d.choices = {
        {kyIDC_RC_BEAM_CRITERIA,
         kyIDC_RC_BEAM_LABEL,
         "Beam design criteria:",
         Lines(m_pBeamCriteria),
         &self->m_nBeamChoice,
         {kyIDC_RC_APPLY_BEAM, "Apply to Selected Rows", [self](kyDialogPort& p) { self->ApplyCriteria(p, false); }}},
        {kyIDC_RC_COLUMN_CRITERIA,
         kyIDC_RC_COLUMN_LABEL,
         "Column design criteria:",
         Lines(m_pColumnCriteria),
         &self->m_nColumnChoice,
         {kyIDC_RC_APPLY_COLUMN, "Apply to Selected Rows", [self](kyDialogPort& p) { self->ApplyCriteria(p, true); }}}};
    return d;
}

int kyRcMemberInputTable::RecordCount() const
{
    return Shown(m_pMembers, m_bShowSelectedOnly != 0);
}

void kyRcMemberInputTable::LoadRows()
{
    if (!m_pMembers)
        return;
    int row = 0;
    for (const kyBm& m : *m_pMembers) {
        if (m_bShowSelectedOnly && !(m.status & 1))
            continue;
        // Counts only the members shown, so in the selected-only view the row differs from the
        // vector position: if only the second and fourth members are selected, they land in rows 1
        // and 2.
        ++row;
        m_Grid.SetInt(row, 1, m.number);
        m_Grid.SetLocked(row, 1, true);
        // Only the first letter counts, in either case. Whatever does not start with B, an empty
        // class included, shows as Column, and Commit then stores it as C.
        m_Grid.SetChoiceIndex(row, 2, EqualNoCase(m.rcClass.substr(0, 1), "B") ? 0 : 1);
        m_Grid.SetInt(row, 3, m.rcCriteria);
        m_Grid.SetNumber(row, 4, m.cracking);
        m_Grid.SetChoiceIndex(row, 5, m.rcExcluded);
    }
}

void kyRcMemberInputTable::Opened(kyDialogPort& port)
{
    LoadDlgItemText(port, kyIDC_RC_BEAM_LABEL, 1174);
    LoadDlgItemText(port, kyIDC_RC_COLUMN_LABEL, 1175);
    DisableApply(port, *this, {kyIDC_RC_APPLY_BEAM, kyIDC_RC_APPLY_COLUMN});
}

// Gives the criteria chosen in one of the two lists to the reached rows. It edits the grid only,
// so the members keep their old values until Commit.
void kyRcMemberInputTable::ApplyCriteria(kyDialogPort& port, bool column)
{
    if (ReadOnly())
        return;
    const int chosen = column ? m_nColumnChoice : m_nBeamChoice;
    const int count = column ? (m_pColumnCriteria ? static_cast<int>(m_pColumnCriteria->size()) : 0)
                             : (m_pBeamCriteria ? static_cast<int>(m_pBeamCriteria->size()) : 0);
    // A choice of -1, a null list and an empty list all end here, since count is 0 for the last
    // two.
    if (chosen < 0 || chosen >= count) {
        port.Message(column ? "Please select a valid RC column design criteria first"
                            : "Please select a valid RC member design criteria first",
                     kyMB_OK, kyMB_ICONWARNING);
        return;
    }
    for (int row = 1; row <= m_Grid.Rows(); ++row)
        if (Reached(m_Grid, row, {2, 3})) {
            // The class is set along with the number because Validate looks the number up in the
            // list that belongs to the row's class. Beam criteria 3 left on a Column row would be
            // searched among the column criteria.
            m_Grid.SetChoiceIndex(row, 2, column ? 1 : 0);
            // List positions start at 0 and criteria numbers at 1, so the third line (chosen = 2)
            // writes 3.
            m_Grid.SetInt(row, 3, chosen + 1);
        }
}

// Stops at the first failing row and reports it at column 1, whichever cell is wrong; the message
// names the member by its id.
std::optional<kyTableFailure> kyRcMemberInputTable::Validate()
{
    for (int row = 1; row <= m_Grid.Rows(); ++row) {
        const int id = static_cast<int>(m_Grid.IntValue(row, 1));
        const long number = m_Grid.IntValue(row, 3);
        std::string missing;
        switch (m_Grid.ChoiceIndex(row, 2)) {
        case 0:
            missing = MissingCriteria(m_pBeamCriteria, number);
            break;
        case 1:
            missing = MissingCriteria(m_pColumnCriteria, number);
            break;
        // Reached when the class cell matches neither item. Without this case `missing` would stay
        // empty and the row would pass with no criteria looked up.
        default:
            return kyTableFailure{row, 1, kyFormat("Invalid RC design type for bm %d", id)};
        }
        if (!missing.empty())
            return kyTableFailure{row, 1, kyFormat("Invalid RC design criteria for bm %d.\n%s", id, missing.c_str())};
        if (!CrackingValid(m_Grid.RealValue(row, 4)))
            return kyTableFailure{row, 1, kyFormat("Invalid cracking coefficient for member %d", id)};
        if (m_Grid.ChoiceIndex(row, 5) < 0)
            return kyTableFailure{row, 1, kyFormat("Invalid concrete design exclusion for member %d", id)};
    }
    return std::nullopt;
}

void kyRcMemberInputTable::Commit()
{
    // OK is refused in the selected-only view, so row r is member r.
    const int rows = std::min<int>(m_Grid.Rows(), static_cast<int>(m_pMembers->size()));
    // Limiting the loop to the smaller of the two counts keeps the index below inside the vector.
    // m_pMembers must be set by now, as it is used without the null test LoadRows has.
    for (int row = 1; row <= rows; ++row) {
        kyBm& m = (*m_pMembers)[static_cast<std::size_t>(row - 1)];
        const char type = m_Grid.ChoiceIndex(row, 2) == 0 ? 'B' : 'C';
        // Only the first letter carries the class, so text after it is kept: B1 turned into a
        // column becomes C1. An empty string has no letter to replace and gets a new one.
        if (m.rcClass.empty())
            m.rcClass = std::string(1, type);
        else
            m.rcClass[0] = type;
        m.rcCriteria = static_cast<int>(m_Grid.IntValue(row, 3));
        m.cracking = m_Grid.RealValue(row, 4);
        m.rcExcluded = m_Grid.ChoiceIndex(row, 5);
    }
}

// Shells.

kyTableDesc kyRcPlateInputTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1177;
    d.caption = "Concrete Plate Input";
    d.columns = {IntColumn("Shell4 Id", 8), IntColumn("Design Criteria", 12),
                 RealColumn("Cracking (1.0 for uncracked)", 10), ComboColumn("Exclusion", 12, Exclusions())};
    d.entityWord = "Shell4";
    d.fillable = {2, 3, 4};
    d.printTitle = "RC Plate Table";
    d.canAddRows = false;
    // As in the member table, the list and its button write back into this object from a const
    // method, through pointers that are valid only while the table lives.
    auto* self = const_cast<kyRcPlateInputTable*>(this);
    d.choices = {
        {kyIDC_RC_PLATE_CRITERIA,
         kyIDC_RC_PLATE_LABEL,
         "Plate design criteria:",
         Lines(m_pPlateCriteria),
         &self->m_nPlateChoice,
         {kyIDC_RC_APPLY_PLATE, "Apply to Selected Rows", [self](kyDialogPort& p) { self->ApplyCriteria(p); }}}};
    return d;
}

int kyRcPlateInputTable::RecordCount() const
{
    return Shown(m_pShells, m_bShowSelectedOnly != 0);
}

void kyRcPlateInputTable::LoadRows()
{
    if (!m_pShells)
        return;
    int row = 0;
    for (const kyShell4& s : *m_pShells) {
        // Must skip the same shells as Shown, which sized the grid through RecordCount.
        if (m_bShowSelectedOnly && !(s.status & 1))
            continue;
        ++row;
        m_Grid.SetInt(row, 1, s.number);
        m_Grid.SetLocked(row, 1, true);
        m_Grid.SetInt(row, 2, s.rcCriteria);
        m_Grid.SetNumber(row, 3, s.cracking);
        m_Grid.SetChoiceIndex(row, 4, s.rcExcluded);
    }
}

void kyRcPlateInputTable::Opened(kyDialogPort& port)
{
    LoadDlgItemText(port, kyIDC_RC_PLATE_LABEL, 1178);
    DisableApply(port, *this, {kyIDC_RC_APPLY_PLATE});
}

void kyRcPlateInputTable::ApplyCriteria(kyDialogPort& port)
{
    if (ReadOnly())
        return;
    const int count = m_pPlateCriteria ? static_cast<int>(m_pPlateCriteria->size()) : 0;
    // The choice can be -1 or lie past a list that is null or empty; the grid is then left
    // untouched.
    if (m_nPlateChoice < 0 || m_nPlateChoice >= count) {
        port.Message("Please select a valid RC design criteria first", kyMB_OK, kyMB_ICONWARNING);
        return;
    }
    // Shells have no class column, so only a selected or active Design Criteria cell marks a row.
    // Position 0 in the list is written as criteria 1.
    for (int row = 1; row <= m_Grid.Rows(); ++row)
        if (Reached(m_Grid, row, {2}))
            m_Grid.SetInt(row, 2, m_nPlateChoice + 1);
}

// Checks criteria, cracking and exclusion in that order and returns the first failure, so a row
// with several errors is reported one error at a time.
std::optional<kyTableFailure> kyRcPlateInputTable::Validate()
{
    for (int row = 1; row <= m_Grid.Rows(); ++row) {
        const int id = static_cast<int>(m_Grid.IntValue(row, 1));
        const std::string missing = MissingCriteria(m_pPlateCriteria, m_Grid.IntValue(row, 2));
        if (!missing.empty())
            return kyTableFailure{row, 1,
                                  kyFormat("Invalid RC design criteria for shell4 %d.\n%s", id, missing.c_str())};
        if (!CrackingValid(m_Grid.RealValue(row, 3)))
            return kyTableFailure{row, 1, kyFormat("Invalid cracking coefficient for shell4 %d", id)};
        if (m_Grid.ChoiceIndex(row, 4) < 0)
            return kyTableFailure{row, 1, kyFormat("Invalid concrete design exclusion for shell4 %d", id)};
    }
    return std::nullopt;
}

void kyRcPlateInputTable::Commit()
{
    // Rows and shells are matched by position, not by the id in column 1. This holds only while
    // every shell is shown, because in a filtered grid row 1 could be the fourth shell.
    const int rows = std::min<int>(m_Grid.Rows(), static_cast<int>(m_pShells->size()));
    for (int row = 1; row <= rows; ++row) {
        kyShell4& s = (*m_pShells)[static_cast<std::size_t>(row - 1)];
        s.rcCriteria = static_cast<int>(m_Grid.IntValue(row, 2));
        s.cracking = m_Grid.RealValue(row, 3);
        s.rcExcluded = m_Grid.ChoiceIndex(row, 4);
    }
}
