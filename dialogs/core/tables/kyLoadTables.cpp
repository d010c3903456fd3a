/*
 * Edits the loads of a model one load case at a time. Prepare copies the document's case loads
 * into m_Working, the grid shows case m_nLoadCase of that copy, and SelectCase checks and stores
 * the shown rows before it fills in another case. Commit stores the case still on screen and
 * writes the working cases back. The entity template does the listing, checking and sorting for
 * loads keyed by one node or element, and leaves columns and values to FillRow, CheckValues and
 * MakeRecord of each table. Area loads name four corner nodes instead and bring their own versions
 * of these steps.
 */
#include "dialogs/core/tables/kyLoadTables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "dialogs/core/forms/kyLoadEntryForms.h"
#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

static const kyStringTableEntries s_Strings{{1168, "Nodal Load Data"},
                                            {1172, "Point Load Data"},
                                            {1154, "Line Load Data"},
                                            {1197, "Shell4 Surface Load Data"},
                                            {1549, "Area Load Data (for Members)"},
                                            {1155, "Load Case:"}};

namespace {

int Number(const kyGridModel& grid, int row, int col)
{
    return static_cast<int>(grid.IntValue(row, col));
}

// Binary search, so the records must be in ascending number order. A null list contains nothing,
// which makes each load that refers to it count as having no entity.
template <typename T> bool Contains(const std::vector<T>* records, int number)
{
    if (!records)
        return false;
    const auto it =
        std::lower_bound(records->begin(), records->end(), number, [](const T& r, int n) { return r.number < n; });
    return it != records->end() && it->number == number;
}

// A number without a record counts as not selected, so a load on a missing entity is not listed in
// show-selected mode.
template <typename T> bool IsSelected(const std::vector<T>* records, int number)
{
    if (!records)
        return false;
    const auto it =
        std::lower_bound(records->begin(), records->end(), number, [](const T& r, int n) { return r.number < n; });
    return it != records->end() && it->number == number && (it->status & 1);
}

// "Value [force: kip;  moment: kip-in]"; the bare header without a unit system.
std::string ForceMomentHeader(const char* header, const kyUnit* unit)
{
    // Nodal and point loads share one value column between forces and moments, so the header has
    // to name both units.
    if (!unit)
        return header;
    return kyFormat("%s [force: %s;  moment: %s]", header, UnitLabel(unit, UC_FORCE).c_str(),
                    UnitLabel(unit, UC_MOMENT).c_str());
}

std::string BracketHeader(const char* header, const kyUnit* unit, int category)
{
    return UnitHeader(header, unit, category);
}

// The item's index is stored as the load's direction, so the order is part of the data: Y is 1 and
// OX is 3. Items may not be reordered without changing what stored loads mean.
const kyChoiceList& Axes6()
{
    static const kyChoiceList list = MakeChoiceList("X\tY\tZ\tOX\tOY\tOZ");
    return list;
}
// The same first three indices as Axes6, for loads that have no moment directions.
const kyChoiceList& Axes3()
{
    static const kyChoiceList list = MakeChoiceList("X\tY\tZ");
    return list;
}
// Index 0 is Local and 1 is Global, stored as coordinate_type. The area load check compares with
// these indices directly.
const kyChoiceList& Systems()
{
    static const kyChoiceList list = MakeChoiceList("Local\tGlobal");
    return list;
}

// A number the whole text is, blanks around it allowed.
std::optional<double> WholeReal(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    // Cuts the blanks at both ends; the test above has made sure that at least one other character
    // remains.
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // std::from_chars does not accept a leading plus, so it is taken off here. A lone "+" leaves
    // an empty text, which then fails to parse.
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing characters, as in "12abc". std::from_chars also reads words
    // such as "inf" and "nan", so the value must be finite as well.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A position along a member in a cell: a fraction of the length (distance type 0) in per cent, as the headers
// say, and a distance from the start (type 1) as a length followed by the unit. The cell remembers the exact
// record value while its text stays as written.
void SetPosition(kyGridModel& grid, int row, int col, double distance, int type, const std::string& unit)
{
    // A fraction of 0.25 is written as "25", and a distance of 60 in inches as "60 in". The unit
    // at the end is what lets Position tell the two kinds apart later.
    if (type == 0)
        grid.SetText(row, col, kyFormat("%g", 100.0 * distance));
    else
        grid.SetText(row, col, kyFormat("%g %s", distance, unit.c_str()));
    // %g keeps six significant digits, so one third would show as 33.3333 and read back slightly
    // changed. The exact value, in the record's own form and not in per cent, prevents that drift.
    if (kyGridModel::Cell* cell = grid.CellAt(row, col)) {
        cell->hasExact = true;
        cell->exact = distance;
    }
}

// distance is a fraction from 0 to 1 for type 0 and a length for type 1. The defaults mean the
// start of the member.
struct kyPosition {
    double distance = 0.0;
    int type = 0;
};

// The position a cell holds; none when its text is neither a per cent nor a length in the unit.
std::optional<kyPosition> Position(const kyGridModel& grid, int row, int col, const std::string& unit)
{
    const kyGridModel::Cell* cell = grid.CellAt(row, col);
    if (!cell)
        return std::nullopt;
    std::string_view text = cell->text;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    kyPosition p;
    // A unit at the end, in any letter case, marks a length: with the unit "in", "60 IN" gives
    // type 1 and leaves "60 ". The text must be longer than the unit, so a cell with the unit
    // alone is not taken as a length.
    if (!unit.empty() && text.size() > unit.size() && EqualNoCase(text.substr(text.size() - unit.size()), unit)) {
        p.type = 1;
        text.remove_suffix(unit.size());
    }
    // The remembered value is already in record form, so it is returned without the division by
    // 100. The type still comes from the text.
    if (cell->hasExact) {
        p.distance = cell->exact;
        return p;
    }
    const std::optional<double> value = WholeReal(text);
    if (!value)
        return std::nullopt;
    // A typed "50" becomes the fraction 0.5, while a typed length is kept as it is.
    p.distance = p.type == 0 ? *value / 100.0 : *value;
    return p;
}

} // namespace

// The shared shape.

int kyCaseLoadTable::CaseCount() const
{
    return m_pLoadCases ? static_cast<int>(m_pLoadCases->size()) : 0;
}

// Sets up the working copy and a valid case index; Shown and the methods built on it depend on
// both.
void kyCaseLoadTable::Prepare()
{
    m_Working = m_pCaseLoads ? *m_pCaseLoads : std::vector<kyCaseLoad>();
    // Gives the copy one entry per load case: with five cases and three stored entries, two empty
    // ones are added. Entries beyond the last case are cut from the copy, not from the document.
    m_Working.resize(static_cast<std::size_t>(CaseCount()));
    // The caller's index may be stale or -1: the first case is shown then.
    if (m_nLoadCase < 0 || m_nLoadCase >= CaseCount())
        m_nLoadCase = CaseCount() > 0 ? 0 : -1;
}

// Null when there is no case to show, so callers test the result before using it.
const kyCaseLoad* kyCaseLoadTable::Shown() const
{
    if (m_nLoadCase < 0 || m_nLoadCase >= static_cast<int>(m_Working.size()))
        return nullptr;
    return &m_Working[static_cast<std::size_t>(m_nLoadCase)];
}

kyCaseLoad* kyCaseLoadTable::Shown()
{
    // Reuses the const version's range test. Casting const away is sound because this overload is
    // called on a non-const table, whose m_Working may be changed.
    return const_cast<kyCaseLoad*>(static_cast<const kyCaseLoadTable*>(this)->Shown());
}

kyTableDesc kyCaseLoadTable::Describe() const
{
    kyTableDesc d;
    d.canCutRows = true;
    // Column 1 holds the id of an existing entity, or a corner node, so a running number would be
    // no use there.
    d.numberNewRows = false;
    // The derived table adds its columns and texts here, after the shared settings, and can
    // therefore override them.
    DescribeLoads(d);
    kyTableSelector s;
    s.controlId = kyIDC_LOAD_CASE;
    s.labelId = kyIDC_LOAD_CASE_TEXT;
    s.label = "Load Case:";
    // Cases are listed in vector order with a number from 1, while the selected index counts from
    // 0: index 2 reads "3: " and the label.
    if (m_pLoadCases)
        for (std::size_t i = 0; i < m_pLoadCases->size(); ++i)
            s.items.push_back(kyFormat("%d: %s", static_cast<int>(i) + 1, (*m_pLoadCases)[i].label.c_str()));
    s.selected = m_nLoadCase;
    // The callback has to change the table although Describe is const. It keeps a plain pointer,
    // so the description must not be used after the table is gone.
    auto* self = const_cast<kyCaseLoadTable*>(this);
    s.choose = [self](kyDialogPort& port, int index) { return self->SelectCase(port, index); };
    d.selector = std::move(s);
    return d;
}

// Without this a new row's combos would hold no choice, and CheckCase would refuse the row until
// each one had been picked by hand.
void kyCaseLoadTable::RowsAdded(int first)
{
    // New rows open their choices on the first item, as the rows filled from the records do.
    for (int col = 1; col <= m_Grid.Cols(); ++col)
        if (m_Grid.Column(col).kind == kyCellKind::Combo)
            for (int row = first; row <= m_Grid.Rows(); ++row)
                m_Grid.SetChoiceIndex(row, col, 0);
}

// SetPosition writes this label after a length and Position looks for it again, so both must be
// given the same text.
std::string kyCaseLoadTable::LengthUnit() const
{
    return m_pUnit ? UnitLabel(m_pUnit, UC_LENGTH) : std::string();
}

// Sets just the colours, over the full width of the row. The loading methods use it for loads
// whose node or element does not exist.
void kyCaseLoadTable::MarkRow(int row)
{
    for (int col = 1; col <= m_Grid.Cols(); ++col)
        m_Grid.SetColors(row, col, kMissingEntityRow, kNoColor);
}

std::optional<kyTableFailure> kyCaseLoadTable::Validate()
{
    // Without a shown case there are no rows to check, and show-selected mode passes without a
    // check.
    if (!Shown() || m_bShowSelectedOnly)
        return std::nullopt;
    return CheckCase();
}

// Returns the index that is really shown, so a refused change gives the old one back to the
// selector.
int kyCaseLoadTable::SelectCase(kyDialogPort& port, int index)
{
    const int old = m_nLoadCase;
    if (index < 0 || index >= CaseCount())
        return old;
    if (index != old && Shown() && !ReadOnly()) {
        // Unreadable cells come first, since CheckCase works on the values read from them. The
        // first failure is the one shown, and the old case stays in the grid with its rows
        // untouched.
        auto failure = FindUnreadableRow();
        if (!failure)
            failure = CheckCase();
        if (!failure)
            failure = FindClearedRecordCell();
        if (failure) {
            ShowTableFailure(m_Grid, port, *failure);
            return old;
        }
        // Goes into m_Working alone. The document is not changed until Commit, so edits to several
        // cases are written together.
        StoreCase(*Shown());
    }
    // Must follow StoreCase, because Shown picks its case by this index; set earlier, it would put
    // the old rows into the new case. Refill then works on the new one.
    m_nLoadCase = index;
    Refill(port);
    Opened(port);
    return m_nLoadCase;
}

void kyCaseLoadTable::Commit()
{
    // The case on screen has not been stored by SelectCase yet, so its rows are taken over first.
    // The other cases are already up to date in m_Working.
    if (kyCaseLoad* shown = Shown())
        StoreCase(*shown);
    if (!m_pCaseLoads)
        return;
    // The document's vector grows when cases outnumber its entries and is not shortened here, so
    // entries past the last case stay as they are.
    if (m_pCaseLoads->size() < m_Working.size())
        m_pCaseLoads->resize(m_Working.size());
    // Each case goes through WriteBack rather than a plain assignment, so the derived table
    // decides what is copied into the document's entry.
    for (std::size_t i = 0; i < m_Working.size(); ++i)
        WriteBack(m_Working[i], (*m_pCaseLoads)[i]);
}

// Loads keyed by one entity.

template <typename Rec, typename Entity> kyTableDesc kyEntityLoadTable<Rec, Entity>::Describe() const
{
    kyTableDesc d = kyCaseLoadTable::Describe();
    // Gives the row wording for messages, the kind of load followed by the kind of entity it acts
    // on.
    d.entityWord = kyFormat("%s on %s", RecordWord(), EntityWord());
    return d;
}

template <typename Rec, typename Entity> bool kyEntityLoadTable<Rec, Entity>::Exists(int number) const
{
    return Contains(Entities(), number);
}

// RecordCount and LoadRows both ask this, which keeps the count and the filled rows in step.
template <typename Rec, typename Entity> bool kyEntityLoadTable<Rec, Entity>::Listed(const Rec& load) const
{
    return !this->m_bShowSelectedOnly || IsSelected(Entities(), load.number);
}

template <typename Rec, typename Entity> int kyEntityLoadTable<Rec, Entity>::RecordCount() const
{
    const kyCaseLoad* shown = this->Shown();
    if (!shown)
        return 0;
    // m_Field is a pointer to a member of kyCaseLoad and picks the vector this table edits, so one
    // body serves the different kinds of load.
    const std::vector<Rec>& loads = (*shown).*m_Field;
    return static_cast<int>(std::count_if(loads.begin(), loads.end(), [this](const Rec& l) { return Listed(l); }));
}

template <typename Rec, typename Entity> void kyEntityLoadTable<Rec, Entity>::LoadRows()
{
    const kyCaseLoad* shown = this->Shown();
    if (!shown)
        return;
    int row = 0;
    for (const Rec& load : (*shown).*m_Field) {
        if (!Listed(load))
            continue;
        FillRow(++row, load);
        // A load whose entity is gone is still listed, in the warning colour, so that the user can
        // correct or remove it. CheckCase refuses the table while it remains.
        if (!Exists(load.number))
            this->MarkRow(row);
    }
}

template <typename Rec, typename Entity> int kyEntityLoadTable<Rec, Entity>::DataRows() const
{
    // Takes the larger of two counts, by id and by the columns from FirstValueColumn on. With 3 by
    // id and 5 by value the result is 5, so rows that have a value but no id are checked too.
    return std::max(CountDataRows(this->m_Grid, 1, 1),
                    CountDataRows(this->m_Grid, FirstValueColumn(), this->m_Grid.Cols()));
}

template <typename Rec, typename Entity> std::optional<kyTableFailure> kyEntityLoadTable<Rec, Entity>::CheckCase()
{
    // Goes over the rows twice: all cells must be filled before any id is looked up. Row 0 of the
    // grid holds the headers, which is where the message gets the column's name.
    const kyGridModel& grid = this->m_Grid;
    const int n = std::min(DataRows(), grid.Rows());
    for (int row = 1; row <= n; ++row)
        for (int col = 1; col <= grid.Cols(); ++col)
            if (grid.Text(row, col).empty())
                return kyTableFailure{row, 1,
                                      kyFormat("Invalid empty input for %s on %s %d, %s", RecordWord(), EntityWord(),
                                               Number(grid, row, 1), grid.Text(0, col).c_str())};
    // The entity is checked before the values, so the messages of CheckValues name an id that
    // exists.
    for (int row = 1; row <= n; ++row) {
        const int id = Number(grid, row, 1);
        if (!Exists(id))
            return kyTableFailure{row, 1, kyFormat(LookupMessage(), id)};
        if (auto message = CheckValues(row, id))
            return kyTableFailure{row, 1, *message};
    }
    return std::nullopt;
}

// Expects rows that CheckCase accepted. With no rows the case's vector of this kind becomes empty.
template <typename Rec, typename Entity> void kyEntityLoadTable<Rec, Entity>::StoreCase(kyCaseLoad& target)
{
    const int n = std::min(DataRows(), this->m_Grid.Rows());
    std::vector<Rec> loads;
    loads.reserve(static_cast<std::size_t>(n));
    for (int row = 1; row <= n; ++row)
        loads.push_back(MakeRecord(row));
    // Stable, so several loads on the same entity keep the order in which they stand in the table.
    std::stable_sort(loads.begin(), loads.end(), [](const Rec& a, const Rec& b) { return a.number < b.number; });
    target.*m_Field = std::move(loads);
}

// The template's members are defined in this source file, so the instances have to be made here. A
// table for another pair of load and entity needs its own line, or its users will not link.
template class kyEntityLoadTable<kyNdLoad, kyNd>;
template class kyEntityLoadTable<kyPtLoad, kyBm>;
template class kyEntityLoadTable<kyLnLoad, kyBm>;
template class kyEntityLoadTable<kyShellLoad, kyShell4>;
template class kyEntityLoadTable<kyThermalLoad, kyBm>;
template class kyEntityLoadTable<kyThermalLoad, kyShell4>;
template class kyEntityLoadTable<kyThermalLoad, kyBrick>;

// Nodal loads.

void kyNodalLoadTable::DescribeLoads(kyTableDesc& d) const
{
    d.captionStringId = 1168;
    d.caption = "Nodal Load Data";
    // The column order here sets the numbers used by FillRow, CheckValues and MakeRecord: 1 node,
    // 2 direction, 3 value.
    d.columns = {IntColumn("Node Id", 12), ComboColumn("Global Direction", 12, Axes6()),
                 RealColumn(ForceMomentHeader("Value", m_pUnit), 15)};
    d.fillable = {1, 2, 3};
    d.printTitle = "Nodal Load Table";
    d.ignoreDeleteKey = true;
}

void kyNodalLoadTable::FillRow(int row, const kyNdLoad& load)
{
    m_Grid.SetInt(row, 1, load.number);
    m_Grid.SetChoiceIndex(row, 2, load.direction);
    m_Grid.SetNumber(row, 3, load.value);
}

std::optional<std::string> kyNodalLoadTable::CheckValues(int row, int id) const
{
    // A negative index means the cell's text matches no choice. The id and the value need no test
    // here, as CheckCase has dealt with empty cells and unknown ids.
    if (m_Grid.ChoiceIndex(row, 2) < 0)
        return kyFormat("Invalid load direction specified at node %d.", id);
    return std::nullopt;
}

// The reverse of FillRow, column by column; the two have to change together.
kyNdLoad kyNodalLoadTable::MakeRecord(int row) const
{
    kyNdLoad l(Number(m_Grid, row, 1));
    l.direction = m_Grid.ChoiceIndex(row, 2);
    l.value = m_Grid.RealValue(row, 3);
    return l;
}

// Point loads.

void kyPointLoadTable::DescribeLoads(kyTableDesc& d) const
{
    d.captionStringId = 1172;
    d.caption = "Point Load Data";
    d.columns = {IntColumn("Member Id", 10), ComboColumn("Coordinate System", 10, Systems()),
                 ComboColumn("Direction", 10, Axes6()), RealColumn(ForceMomentHeader("Value", m_pUnit), 12),
                 TextColumn("Distance [% Length from member start]", 12)};
    d.fillable = {1, 2, 3, 4, 5};
    d.printTitle = "Point Load Table";
}

void kyPointLoadTable::FillRow(int row, const kyPtLoad& load)
{
    m_Grid.SetInt(row, 1, load.number);
    m_Grid.SetChoiceIndex(row, 2, load.coordinate_type);
    m_Grid.SetChoiceIndex(row, 3, load.direction);
    m_Grid.SetNumber(row, 4, load.value);
    // Passes the stored type along, so that a load given as a length is shown with its unit and
    // one given as a fraction in per cent.
    SetPosition(m_Grid, row, 5, load.distance, load.distance_type, LengthUnit());
}

std::optional<std::string> kyPointLoadTable::CheckValues(int row, int id) const
{
    if (m_Grid.ChoiceIndex(row, 2) < 0)
        return kyFormat("Invalid load coordinate system specified at member %d.", id);
    if (m_Grid.ChoiceIndex(row, 3) < 0)
        return kyFormat("Invalid load direction specified at member %d.", id);
    const std::optional<kyPosition> p = Position(m_Grid, row, 5, LengthUnit());
    // A fraction must lie from 0 to 1, a length needs only to be non-negative: "150" reads as 1.5
    // and is refused, "150 in" passes. The member's own length is not compared. The negated form
    // also refuses a value that is not a number.
    if (!p || !(p->distance >= 0.0 && (p->type != 0 || p->distance <= 1.0)))
        return kyFormat("Invalid load distance specified at member %d.", id);
    return std::nullopt;
}

kyPtLoad kyPointLoadTable::MakeRecord(int row) const
{
    kyPtLoad l(Number(m_Grid, row, 1));
    l.coordinate_type = m_Grid.ChoiceIndex(row, 2);
    // CheckValues has refused cells that cannot be read, so the fallback to the start of the
    // member is there just to give a defined value.
    const kyPosition p = Position(m_Grid, row, 5, LengthUnit()).value_or(kyPosition());
    l.distance_type = p.type;
    l.direction = m_Grid.ChoiceIndex(row, 3);
    l.value = m_Grid.RealValue(row, 4);
    l.distance = p.distance;
    return l;
}

// Line loads.

void kyLineLoadTable::DescribeLoads(kyTableDesc& d) const
{
    d.captionStringId = 1154;
    d.caption = "Line Load Data";
    d.columns = {IntColumn("Member Id", 8),
                 ComboColumn("Coordinate System", 10, Systems()),
                 ComboColumn("Direction", 8, Axes3()),
                 RealColumn(BracketHeader("Start Value", m_pUnit, UC_LINEAR_FORCE), 10),
                 RealColumn(BracketHeader("End Value", m_pUnit, UC_LINEAR_FORCE), 10),
                 TextColumn("Start Dist [% Length from member start]", 10),
                 TextColumn("End Dist [% Length from member start]", 10)};
    d.fillable = {1, 2, 3, 4, 5, 6, 7};
    d.printTitle = "Line Load Table";
}

void kyLineLoadTable::FillRow(int row, const kyLnLoad& load)
{
    m_Grid.SetInt(row, 1, load.number);
    m_Grid.SetChoiceIndex(row, 2, load.coordinate_type);
    m_Grid.SetChoiceIndex(row, 3, load.direction);
    m_Grid.SetNumber(row, 4, load.value1);
    m_Grid.SetNumber(row, 5, load.value2);
    // One distance_type covers both ends of the load, so both cells are written in the same form.
    // CheckValues demands the same of typed text.
    SetPosition(m_Grid, row, 6, load.distance1, load.distance_type, LengthUnit());
    SetPosition(m_Grid, row, 7, load.distance2, load.distance_type, LengthUnit());
}

std::optional<std::string> kyLineLoadTable::CheckValues(int row, int id) const
{
    if (m_Grid.ChoiceIndex(row, 2) < 0)
        return kyFormat("Invalid load coordinate system specified at member %d.", id);
    if (m_Grid.ChoiceIndex(row, 3) < 0)
        return kyFormat("Invalid load direction specified at member %d.", id);
    const std::optional<kyPosition> p1 = Position(m_Grid, row, 6, LengthUnit()),
                                    p2 = Position(m_Grid, row, 7, LengthUnit());
    // Both ends are of one kind: fractions of the length, or distances.
    if (!p1 || !p2 || p1->type != p2->type)
        return kyFormat("Invalid load distance specified at member %d.", id);
    const double start = p1->distance, end = p2->distance;
    // Fractions end at 1, the far end of the member. Lengths get no upper limit, since the
    // member's length is not looked up here.
    const double most = p1->type == 0 ? 1.0 : HUGE_VAL;
    if (!(start >= 0.0 && start <= most && end >= 0.0 && end <= most))
        return kyFormat("Invalid load distance specified at member %d.", id);
    // Strictly less, so a load of no length is refused: 25 and 25 fails, 0 and 100 covers the
    // whole member.
    if (!(start < end))
        return kyFormat("Load start distance must be less than end distance at member %d.", id);
    return std::nullopt;
}

kyLnLoad kyLineLoadTable::MakeRecord(int row) const
{
    kyLnLoad l(Number(m_Grid, row, 1));
    l.coordinate_type = m_Grid.ChoiceIndex(row, 2);
    const kyPosition p1 = Position(m_Grid, row, 6, LengthUnit()).value_or(kyPosition()),
                     p2 = Position(m_Grid, row, 7, LengthUnit()).value_or(kyPosition());
    // The type of the first end stands for both, which holds because CheckValues refuses rows with
    // mixed kinds.
    l.distance_type = p1.type;
    l.direction = m_Grid.ChoiceIndex(row, 3);
    l.value1 = m_Grid.RealValue(row, 4);
    l.value2 = m_Grid.RealValue(row, 5);
    l.distance1 = p1.distance;
    l.distance2 = p2.distance;
    return l;
}

// Shell surface loads.

void kyShellLoadTable::DescribeLoads(kyTableDesc& d) const
{
    d.captionStringId = 1197;
    d.caption = "Shell4 Surface Load Data";
    d.columns = {IntColumn("Shell4 Id", 8), ComboColumn("Coordinate System", 10, Systems()),
                 ComboColumn("Direction", 8, Axes3()),
                 RealColumn(BracketHeader("Value", m_pUnit, UC_SURFACE_PRESSURE), 10)};
    d.fillable = {1, 2, 3, 4};
    d.printTitle = "Surface Load Table";
}

// SelectCase calls this again after each refill, so this caption is set once more whenever a case
// is chosen.
void kyShellLoadTable::Opened(kyDialogPort& port)
{
    port.SetCaption("Shell4 Surface Loads");
}

void kyShellLoadTable::FillRow(int row, const kyShellLoad& load)
{
    m_Grid.SetInt(row, 1, load.number);
    m_Grid.SetChoiceIndex(row, 2, load.coordinate_type);
    m_Grid.SetChoiceIndex(row, 3, load.direction);
    m_Grid.SetNumber(row, 4, load.value);
}

// Covers the two combos; an empty pressure cell has been caught by CheckCase before this runs.
std::optional<std::string> kyShellLoadTable::CheckValues(int row, int id) const
{
    if (m_Grid.ChoiceIndex(row, 2) < 0)
        return kyFormat("Invalid load coordinate system specified at shell %d.", id);
    if (m_Grid.ChoiceIndex(row, 3) < 0)
        return kyFormat("Invalid load direction specified at shell %d.", id);
    return std::nullopt;
}

kyShellLoad kyShellLoadTable::MakeRecord(int row) const
{
    kyShellLoad l(Number(m_Grid, row, 1));
    l.coordinate_type = m_Grid.ChoiceIndex(row, 2);
    l.direction = m_Grid.ChoiceIndex(row, 3);
    l.value = m_Grid.RealValue(row, 4);
    return l;
}

// Thermal loads.

template <typename Entity> void kyThermalLoadTable<Entity>::DescribeLoads(kyTableDesc& d) const
{
    // Caption and IdHeader come from the class for the entity kind, so the three thermal tables
    // differ in wording and share the columns.
    d.caption = Caption();
    d.columns = {IntColumn(IdHeader(), 8),
                 RealColumn(BracketHeader("Temperature Increase", this->m_pUnit, UC_TEMPERATURE), 10)};
    d.fillable = {1, 2};
    d.printTitle = Caption();
}

// A thermal load is an id and one temperature, so there are no combos to fill and no positions to
// convert.
template <typename Entity> void kyThermalLoadTable<Entity>::FillRow(int row, const kyThermalLoad& load)
{
    this->m_Grid.SetInt(row, 1, load.number);
    this->m_Grid.SetNumber(row, 2, load.temperature);
}

template <typename Entity> kyThermalLoad kyThermalLoadTable<Entity>::MakeRecord(int row) const
{
    kyThermalLoad l(Number(this->m_Grid, row, 1));
    l.temperature = this->m_Grid.RealValue(row, 2);
    return l;
}

// As with the entity template above, these lines create the code for the three element kinds; a
// further kind needs a line here and one there.
template class kyThermalLoadTable<kyBm>;
template class kyThermalLoadTable<kyShell4>;
template class kyThermalLoadTable<kyBrick>;

// Area loads.

const std::vector<std::string>& AreaLoadDistributions()
{
    // The index in this list is stored as the load's distribution, so new entries belong at the
    // end. The function-local static is built on the first call, and the returned reference stays
    // valid after that.
    static const std::vector<std::string> list = {"Two way (rectangular sub-areas)",
                                                  "Short sides (rectangular sub-areas)",
                                                  "Long sides (rectangular sub-areas)",
                                                  "AB and CD sides (rectangular sub-areas)",
                                                  "BC and AD sides (rectangular sub-areas)",
                                                  "Centroid-based",
                                                  "Circumference-based"};
    return list;
}

void kyAreaLoadTable::Prepare()
{
    // Areas are not entities that can be selected: every load of the case is listed and editable.
    m_bShowSelectedOnly = 0;
    // The flag is cleared for another reason too: Validate skips CheckCase in show-selected mode,
    // so area loads would pass unchecked.
    kyCaseLoadTable::Prepare();
}

void kyAreaLoadTable::DescribeLoads(kyTableDesc& d) const
{
    d.captionStringId = 1549;
    d.caption = "Area Load Data (for Members)";
    // Made once and shared by later calls, as the texts do not depend on the table.
    static const kyChoiceList distributions = MakeChoiceList(AreaLoadDistributions());
    d.columns = {IntColumn("Node-1", 8),
                 IntColumn("Node-2", 8),
                 IntColumn("Node-3", 8),
                 IntColumn("Node-4", 8),
                 ComboColumn("Coordinate System", 10, Systems()),
                 ComboColumn("Direction", 8, Axes3()),
                 ComboColumn("Distribution", 13, distributions),
                 RealColumn(BracketHeader("Value", m_pUnit, UC_SURFACE_PRESSURE), 10)};
    d.entityWord = "area load";
    d.rowsByPosition = true;
    d.fillable = {1, 2, 3, 4, 5, 6, 7, 8};
    d.printTitle = "Area Load Data (for Members)";
    // As with the selector, the button actions hold a pointer to this table and must not run after
    // it is gone.
    auto* self = const_cast<kyAreaLoadTable*>(this);
    kyTableButton current{kyIDC_CONVERT_CURRENT, "Convert Current Case to Line Loads", nullptr};
    current.finish = [self](kyDialogPort& port) { return self->ConvertCurrentCase(port); };
    kyTableButton all{kyIDC_CONVERT_ALL, "Convert All Cases to Line Loads", nullptr};
    all.finish = [self](kyDialogPort& port) { return self->ConvertAllCases(port); };
    d.buttons = {current, all};
}

void kyAreaLoadTable::Opened(kyDialogPort& port)
{
    // Both buttons are available only while the model is not locked. SelectCase calls this again,
    // so the state is renewed with each case.
    port.EnableItem(kyIDC_CONVERT_CURRENT, !m_bModelLocked);
    port.EnableItem(kyIDC_CONVERT_ALL, !m_bModelLocked);
}

int kyAreaLoadTable::RecordCount() const
{
    const kyCaseLoad* shown = Shown();
    return shown ? static_cast<int>(shown->areaLoads.size()) : 0;
}

void kyAreaLoadTable::LoadRows()
{
    const kyCaseLoad* shown = Shown();
    if (!shown)
        return;
    int row = 0;
    for (const kyAreaload& a : shown->areaLoads) {
        ++row;
        const int corners[4] = {a.node1, a.node2, a.node3, a.node4};
        // One missing corner out of four is enough to mark the row; the loop still fills all four
        // cells.
        bool missing = false;
        for (int k = 0; k < 4; ++k) {
            m_Grid.SetInt(row, k + 1, corners[k]);
            missing = missing || !Contains(m_pNodes, corners[k]);
        }
        m_Grid.SetChoiceIndex(row, 5, a.coordinate_type);
        m_Grid.SetChoiceIndex(row, 6, a.direction);
        m_Grid.SetChoiceIndex(row, 7, a.distribution);
        m_Grid.SetNumber(row, 8, a.value);
        if (missing)
            MarkRow(row);
    }
}

int kyAreaLoadTable::DataRows() const
{
    // Counts by corners and by value and leaves out the combos in 5 to 7, because RowsAdded gives
    // those a choice in rows that are otherwise blank. The result is capped at the grid's rows.
    return std::min(std::max(CountDataRows(m_Grid, 1, 4), CountDataRows(m_Grid, 8, 8)), m_Grid.Rows());
}

std::optional<kyTableFailure> kyAreaLoadTable::CheckCase()
{
    const int n = DataRows();
    for (int row = 1; row <= n; ++row) {
        // Each failure points at column 1 of its row, whichever cell is wrong, and the message
        // says what to correct.
        auto fail = [row](std::string message) { return kyTableFailure{row, 1, std::move(message)}; };
        for (int col = 1; col <= 4; ++col) {
            const int node = Number(m_Grid, row, col);
            // Corners are tested before the other columns, from left to right, so the first
            // unknown node is the one reported.
            if (!Contains(m_pNodes, node))
                return fail(kyFormat("error finding %s %ld", kyNd::name(), static_cast<long>(node)));
        }
        const int system = m_Grid.ChoiceIndex(row, 5), direction = m_Grid.ChoiceIndex(row, 6);
        if (system < 0)
            return fail("Invalid area load coordinate system specified.");
        if (direction < 0)
            return fail("Invalid area load direction specified.");
        // Index 0 is Local and direction 2 is Z, so a load in local axes may act along local Z
        // alone. With Global, X, Y and Z are all accepted.
        if (system == 0 && direction != 2)
            return fail("Local area load can only be in Z direction");
        if (m_Grid.ChoiceIndex(row, 7) < 0)
            return fail("Invalid area load distribution.");
        // A zero pressure would have no effect, so it is refused instead of stored.
        if (m_Grid.RealValue(row, 8) == 0.0)
            return fail("Area load must be non-zero.");
    }
    return std::nullopt;
}

void kyAreaLoadTable::StoreCase(kyCaseLoad& target)
{
    const int n = DataRows();
    std::vector<kyAreaload> loads;
    for (int row = 1; row <= n; ++row) {
        // The table has no id column for area loads, so each one is made with -1 where other loads
        // get their entity's number.
        kyAreaload a(-1);
        a.node1 = Number(m_Grid, row, 1);
        a.node2 = Number(m_Grid, row, 2);
        a.node3 = Number(m_Grid, row, 3);
        a.node4 = Number(m_Grid, row, 4);
        a.coordinate_type = m_Grid.ChoiceIndex(row, 5);
        a.direction = m_Grid.ChoiceIndex(row, 6);
        a.distribution = m_Grid.ChoiceIndex(row, 7);
        a.value = m_Grid.RealValue(row, 8);
        loads.push_back(a);
    }
    target.areaLoads = std::move(loads); // in the order typed
}

// Runs OK first and raises the flag if that succeeds. A refused table returns false and leaves the
// flag as it was. The conversion itself is not done here; the flag records the request.
bool kyAreaLoadTable::ConvertCurrentCase(kyDialogPort& port)
{
    if (!OK(port))
        return false;
    m_bConvertCurrentCase = true;
    return true;
}

// Follows the same order as the button for the current case and raises its own flag, so the two
// requests can be told apart.
bool kyAreaLoadTable::ConvertAllCases(kyDialogPort& port)
{
    if (!OK(port))
        return false;
    m_bConvertAllCases = true;
    return true;
}
