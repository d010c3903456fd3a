/*
 * Edits one load combination through a grid of factors and manages the list of combinations. For
 * the editor, SetFrom copies a combination into the fields, Open lays out one grid row per load
 * case and fills in its factors, and OK checks everything before it rebuilds m_comb from the
 * fields and the grid. SetFrom has to come before Open, which reads the items from m_comb. The
 * list takes the finished m_comb through Store and works directly on the vector it points to.
 */
#include "dialogs/core/loads/kyLoadCombos.h"

#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsLabelRules.h"
#include "tools/kvsText.h"
#include "tools/kvsWholeNumber.h"

namespace {

// A number filling the cell, read whole; an empty cell is a factor of 0.
bool ReadFactor(const std::string& text, double& value)
{
    if (text.find_first_not_of(" \t") == std::string::npos) {
        value = 0.0;
        return true;
    }
    const auto factor = read_whole_real(text);
    value = factor.value_or(0.0);
    return factor.has_value();
}

// Compares without regard to letter case. `except` is the index of a combination to pass over, so
// that an edited one does not clash with itself; -1 passes over none.
bool LabelTaken(const std::vector<kyLoadComb>& combs, const std::string& label, int except)
{
    for (int i = 0; i < static_cast<int>(combs.size()); ++i)
        if (i != except && EqualNoCase(combs[i].label, label))
            return true;
    return false;
}

const char* YesNo(int flag)
{
    return flag ? "Yes" : "No";
}

} // namespace

void kyLoadComboEditor::SetFrom(const kyLoadComb& comb)
{
    m_comb = comb;
    m_strLabel = comb.label;
    m_bPDelta = comb.pDelta;
    m_bConcreteDesign = comb.concreteDesign;
    m_bSteelDesign = comb.steelDesign;
    m_bTotalDeflection = comb.checkTotalLoadDeflection;
    m_bLiveDeflection = comb.checkLiveLoadDeflection;
    m_dSustainedFactor = comb.sustainedLoadFactor;
    m_dSpectrumFactor = comb.responseSpectrumFactor;
}

void kyLoadComboEditor::Open()
{
    kyGridFreeze freeze(m_Grid);
    m_Grid.SetColumns({TextColumn("Case", 20), RealColumn("Factor", 10)});
    const int n = m_pLoadCases ? static_cast<int>(m_pLoadCases->size()) : 0;
    m_Grid.SetRowCount(n);
    for (int row = 1; row <= n; ++row) {
        m_Grid.SetText(row, 1, (*m_pLoadCases)[row - 1].label);
        m_Grid.SetLocked(row, 1, true);
        m_Grid.SetText(row, 2, "0");
    }
    if (!m_pLoadCases)
        return;
    // Row i + 1 belongs to case index i. Items whose case is not found get no row, and since OK
    // rebuilds the items from the grid, they are gone after a successful OK. If two items name the
    // same case, the later factor overwrites the earlier one.
    for (const kyLoadCombItem& item : m_comb.items) {
        const int i = FindCaseIndex(*m_pLoadCases, item.caseLabel);
        if (i >= 0)
            m_Grid.SetNumber(i + 1, 2, item.factor);
    }
}

// Returns the first row whose factor cell cannot be read as a whole number text, or nothing when
// all can. Blank cells pass, as ReadFactor takes them for 0.
std::optional<kyTableFailure> kyLoadComboEditor::FindFactorFailure() const
{
    for (int row = 1; row <= m_Grid.Rows(); ++row) {
        double f = 0.0;
        if (!ReadFactor(m_Grid.Text(row, 2), f))
            return kyTableFailure{row, 2,
                                  kyFormat("Invalid load factor [%s] for load case %s (row %d).",
                                           m_Grid.Text(row, 2).c_str(), m_Grid.Text(row, 1).c_str(), row)};
    }
    return std::nullopt;
}

bool kyLoadComboEditor::OK(kyDialogPort& port)
{
    // Written as a negated range test so that a NaN is refused too, since both comparisons are
    // false for it.
    if (!(m_dSustainedFactor >= 0.0 && m_dSustainedFactor <= 1e20)) {
        port.Message(RealRangeMessage(0.0, 1e20), kyMB_OK, kyMB_ICONWARNING);
        return false;
    }
    const std::string reason = IsValidLabel(m_strLabel);
    if (!reason.empty()) {
        port.Message(LabelRefusal("Load combination", reason), kyMB_OK, kyMB_ICONWARNING);
        return false;
    }
    if (m_pLoadCombs && LabelTaken(*m_pLoadCombs, m_strLabel, m_nComb)) {
        port.Message("Load combination label already used.", kyMB_OK, kyMB_ICONWARNING);
        return false;
    }
    // A factor that is not a number would silently drop its case.
    if (auto f = FindFactorFailure()) {
        port.Message(f->message, kyMB_OK, kyMB_ICONWARNING);
        m_Grid.SetActiveCell(f->row, f->col);
        return false;
    }
    m_comb.label = cut_text(m_strLabel, kLabelChars);
    m_comb.pDelta = m_bPDelta;
    m_comb.concreteDesign = m_bConcreteDesign;
    m_comb.steelDesign = m_bSteelDesign;
    m_comb.checkTotalLoadDeflection = m_bTotalDeflection;
    m_comb.checkLiveLoadDeflection = m_bLiveDeflection;
    m_comb.sustainedLoadFactor = m_dSustainedFactor;
    m_comb.responseSpectrumFactor = m_dSpectrumFactor;
    // The items are built anew in case order, and a factor of 0 leaves no item. Factors 1.2, 0 and
    // blank for three cases give a single item with 1.2.
    m_comb.items.clear();
    for (int row = 1; row <= m_Grid.Rows(); ++row) {
        const double f = m_Grid.RealValue(row, 2);
        if (f != 0.0)
            m_comb.items.emplace_back(m_Grid.Text(row, 1), f);
    }
    return true;
}

void kyLoadComboList::Open()
{
    if (m_pLoadCombs->empty()) {
        kyLoadComb def("Default");
        def.items.emplace_back("Default", 1.0);
        m_pLoadCombs->push_back(def);
    }
}

std::vector<std::vector<std::string>> kyLoadComboList::Rows() const
{
    std::vector<std::vector<std::string>> rows;
    // Steel stands before concrete here, the reverse of the field order in the editor; the cells
    // must follow the order of the list's columns.
    for (const kyLoadComb& c : *m_pLoadCombs)
        rows.push_back({c.label, YesNo(c.pDelta), YesNo(c.steelDesign), YesNo(c.concreteDesign),
                        YesNo(c.checkTotalLoadDeflection), YesNo(c.checkLiveLoadDeflection)});
    return rows;
}

// With Combination_1 and Combination_3 taken it gives Combination_2. The search stops at 1000, and
// that last label is returned without being tested.
std::string kyLoadComboList::ProposeLabel() const
{
    int i = 1;
    while (i < 1000 && LabelTaken(*m_pLoadCombs, kyFormat("Combination_%d", i), -1))
        ++i;
    return kyFormat("Combination_%d", i);
}

void kyLoadComboList::Store(kyDialogPort& port, const kyLoadComb& comb, int index)
{
    // An index outside the list, such as -1 for a new combination, appends instead of replacing.
    if (index >= 0 && index < static_cast<int>(m_pLoadCombs->size()))
        (*m_pLoadCombs)[index] = comb;
    else
        m_pLoadCombs->push_back(comb);
    int concrete = 0;
    for (const kyLoadComb& c : *m_pLoadCombs)
        concrete += c.concreteDesign ? 1 : 0;
    // The count runs over the whole list after the change, so the reminder appears when exactly
    // one combination is marked for concrete design, whichever one was just stored.
    if (concrete == 1)
        port.Message("You should create a unit load combination that contains only sustained (usually 1.0 x DEAD) "
                     "loads.\nThis load combination is needed to calculate Beta-d in the design for concrete "
                     "columns.",
                     kyMB_OK, kyMB_ICONINFORMATION);
}

bool kyLoadComboList::Copy(kyDialogPort& port, int index)
{
    if (index < 0 || index >= static_cast<int>(m_pLoadCombs->size()))
        return false;
    kyLoadComb copy = (*m_pLoadCombs)[index];
    // The limit may cut into the suffix, so the shortened label is the one tested. If nothing of
    // the suffix is left, it equals the source's label and the copy is refused.
    copy.label = cut_text(copy.label + "_Copy", kLabelChars);
    if (LabelTaken(*m_pLoadCombs, copy.label, -1)) {
        port.Message("Load combination label already used.", kyMB_OK, kyMB_ICONWARNING);
        return false;
    }
    m_pLoadCombs->push_back(std::move(copy));
    return true;
}

void kyLoadComboList::Delete(kyDialogPort& port, const std::set<int>& selected)
{
    if (selected.count(0))
        port.Message("The first load combination may not be deleted.", kyMB_OK, kyMB_ICONWARNING);
    std::vector<kyLoadComb> kept;
    // Indexes are tested against the old list, so earlier removals do not shift later ones.
    // Selecting {0, 2} of four combinations keeps 0, 1 and 3: the message about the first does not
    // stop the others from being deleted.
    for (int i = 0; i < static_cast<int>(m_pLoadCombs->size()); ++i)
        if (i == 0 || !selected.count(i))
            kept.push_back((*m_pLoadCombs)[i]);
    *m_pLoadCombs = std::move(kept);
}

void kyLoadComboList::UnitCases()
{
    if (m_pLoadCases)
        AddUnitCaseCombinations(*m_pLoadCombs, *m_pLoadCases);
}
