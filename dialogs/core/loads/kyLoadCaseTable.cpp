/*
 * Moves load cases between the model's vector and an editable grid, then carries the edit over to
 * the loads and combinations. LoadRows fills the grid and notes in m_RowCase which old case each
 * row shows; NewRows and CutRows keep that list in step with the rows. Validate checks the labels,
 * and Commit rebuilds the cases and leaves the matching old indexes in m_Origins.
 * ApplyLoadCaseEdit needs those origins with both the old and the new cases, so the old ones must
 * be copied before Commit replaces them.
 */
#include "dialogs/core/loads/kyLoadCaseTable.h"

#include <algorithm>
#include <map>

#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsLabelRules.h"
#include "tools/kvsText.h"

static const kyStringTableEntries s_Strings{{8022, "Load Cases"}};

namespace {
// Changes only the letters a to z; other bytes pass through as they are. ApplyLoadCaseEdit uses
// the result as a map key, so the stored and the sought label must both go through here.
std::string Upper(std::string s)
{
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}
} // namespace

kyChoiceList LoadCaseTypeChoices()
{
    return MakeChoiceList("Dead-D\tLive-L\tRoofLive-Lr\tSnow-S\tWind-W\tEarthquake-E\tRain-R\tOther");
}

kyTableDesc kyLoadCaseTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 8022;
    d.caption = "Load Cases";
    d.columns = {IntColumn("Case No", 10), TextColumn("Label", 25), ComboColumn("Type", 12, LoadCaseTypeChoices())};
    d.entityWord = "Load Case";
    d.fillable = {3};
    d.printTitle = "Load Case Table";
    d.canCutRows = true;
    d.texts = {{kyIDC_LOADCASE_NOTE, "The optional load types are used in forming standard load combinations"}};
    return d;
}

int kyLoadCaseTable::RecordCount() const
{
    // An empty model shows its default case; the case itself is added only by OK.
    if (!m_pLoadCases || m_pLoadCases->empty())
        return 1;
    return static_cast<int>(m_pLoadCases->size());
}

void kyLoadCaseTable::LoadRows()
{
    std::vector<kyLoadCase> shown;
    if (m_pLoadCases)
        shown = *m_pLoadCases;
    m_RowCase.clear();
    if (shown.empty()) {
        shown.emplace_back(1);
        // The default case has no old case behind it, so Commit will report it as a new row.
        m_RowCase.push_back(-1);
    } else {
        for (std::size_t i = 0; i < shown.size(); ++i)
            m_RowCase.push_back(static_cast<int>(i));
    }
    for (int row = 1; row <= static_cast<int>(shown.size()); ++row) {
        const kyLoadCase& c = shown[row - 1];
        m_Grid.SetInt(row, 1, row);
        m_Grid.SetLocked(row, 1, true);
        m_Grid.SetText(row, 2, c.label);
        m_Grid.SetChoiceIndex(row, 3, GetLoadCaseTypeIndex(c.type));
    }
    m_Grid.SetLocked(1, 2, true);
}

std::optional<kyTableFailure> kyLoadCaseTable::Validate()
{
    // Rows are counted by the label column. Commit counts the same way, so it stores just the rows
    // checked here.
    const int n = CountDataRows(m_Grid, 2, 2);
    if (auto f = FindEmptyCell(m_Grid, n, 1, 1, "Load Case"))
        return f;
    if (auto f = FindDuplicateLabel(m_Grid, n))
        return f;
    for (int row = 1; row <= n; ++row) {
        const std::string reason = IsValidLabel(m_Grid.Text(row, 2));
        if (!reason.empty())
            return kyTableFailure{row, 1, LabelRefusal("Load case", reason)};
    }
    return std::nullopt;
}

void kyLoadCaseTable::Commit()
{
    const int n = CountDataRows(m_Grid, 2, 2);
    std::vector<kyLoadCase> cases;
    m_Origins.clear();
    for (int row = 1; row <= n; ++row) {
        kyLoadCase c(row);
        c.label = cut_text(m_Grid.Text(row, 2), kLabelChars);
        // The type is stored as the item's text, not its index; LoadRows finds the index again
        // from that text.
        c.type = cut_text(m_Grid.Text(row, 3), kLabelChars);
        cases.push_back(std::move(c));
        m_Origins.push_back(row <= static_cast<int>(m_RowCase.size()) ? m_RowCase[row - 1] : -1);
    }
    *m_pLoadCases = std::move(cases);
}

bool kyLoadCaseTable::NewRows(kyDialogPort& port)
{
    if (!kyTableBinding::NewRows(port))
        return false;
    m_RowCase.resize(m_Grid.Rows(), -1);
    return true;
}

void kyLoadCaseTable::CutRows(kyDialogPort& port)
{
    if (ReadOnly())
        return;
    if (m_Grid.IsCellSelected(1, 1)) {
        port.Message("You may not delete the first load case", kyMB_OK, kyMB_ICONWARNING);
        return;
    }
    // Brings the list to the grid's length first, so that the loop below can index it by row.
    m_RowCase.resize(m_Grid.Rows(), -1);
    // Collected before the deletion, while the selection still tells which rows go. With old cases
    // 0, 1, 2 shown and row 2 selected across all columns, kept becomes {0, 2}.
    std::vector<int> kept;
    for (int row = 1; row <= m_Grid.Rows(); ++row) {
        bool whole = m_Grid.Cols() > 0;
        for (int col = 1; col <= m_Grid.Cols() && whole; ++col)
            whole = m_Grid.IsCellSelected(row, col);
        if (!whole)
            kept.push_back(m_RowCase[row - 1]);
    }
    const int before = m_Grid.Rows();
    DeleteSelectedRows(m_Grid, port);
    // An unchanged row count means nothing was deleted, so m_RowCase has to stay as it is.
    if (m_Grid.Rows() == before)
        return;
    m_RowCase = std::move(kept);
    for (int row = 1; row <= m_Grid.Rows(); ++row)
        m_Grid.SetInt(row, 1, row);
}

void ApplyLoadCaseEdit(const std::vector<kyLoadCase>& oldCases, const std::vector<kyLoadCase>& newCases,
                       const std::vector<int>& origins, std::vector<kyCaseLoad>& caseLoads,
                       std::vector<kyLoadComb>& combs, int& currentCase)
{
    const int oldCount = static_cast<int>(oldCases.size());
    auto originOf = [&](std::size_t i) {
        const int o = i < origins.size() ? origins[i] : -1;
        return o >= 0 && o < oldCount ? o : -1;
    };
    // Cases that still have a row are claimed before any new row is matched; otherwise a new row
    // could take the loads of a case that lives on under another label.
    std::vector<bool> claimed(oldCases.size(), false);
    for (std::size_t i = 0; i < newCases.size(); ++i)
        if (const int o = originOf(i); o >= 0)
            claimed[o] = true;

    std::vector<kyCaseLoad> loads(newCases.size());
    std::map<std::string, std::string> renamed; // upper-case old label -> new label
    for (std::size_t i = 0; i < newCases.size(); ++i) {
        int from = originOf(i);
        if (from < 0) {
            // A new row takes the loads of a removed case of its label.
            for (int k = 0; k < oldCount && from < 0; ++k)
                if (!claimed[k] && EqualNoCase(oldCases[k].label, newCases[i].label)) {
                    // Claiming the removed case here keeps a second new row from taking the same
                    // loads.
                    from = k;
                    claimed[k] = true;
                }
        } else if (!EqualNoCase(oldCases[from].label, newCases[i].label)) {
            // A change of letter case alone is not recorded as a rename.
            renamed[Upper(oldCases[from].label)] = newCases[i].label;
        }
        // The load vector may be shorter than the case vector; a case without an entry gets empty
        // loads.
        if (from >= 0 && from < static_cast<int>(caseLoads.size()))
            loads[i] = caseLoads[from];
    }
    caseLoads = std::move(loads);

    // Every item is renamed at most once, so that swapping two labels swaps their items.
    for (kyLoadComb& comb : combs)
        for (kyLoadCombItem& item : comb.items)
            if (const auto it = renamed.find(Upper(item.caseLabel)); it != renamed.end())
                item.caseLabel = cut_text(it->second, kLabelChars);

    if (currentCase < 0 || currentCase >= static_cast<int>(newCases.size()))
        currentCase = 0;
}
