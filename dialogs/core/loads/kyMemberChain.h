// The chain of members of the load generators: member ids typed one per row in span order, checked as the
// pattern and moving load dialogs check them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dialogs/core/kyGridModel.h"
#include "dialogs/core/kyTableBinding.h"
#include "tools/kyElementRecords.h"
#include "tools/kyLoadRecords.h"

class kyDialogPort;

// Rows 1 to the last filled one of column 1: every cell filled and an existing member, none twice; then, when two
// consecutive members share no node, `question` (Yes/No). Nothing when a check failed (shown, its cell active)
// or the user answered No.
std::optional<std::vector<int>> ReadMemberChain(kyGridModel& grid, kyDialogPort& port, const std::vector<kyBm>& members,
                                                const std::string& entityWord, const std::string& question);

// Whether `label` begins with `prefix`, letter case aside.
bool StartsWithNoCase(const std::string& label, const std::string& prefix);

// The table both generators share: one "Member Id" column, the selected members as its first rows, the chosen
// case above the grid; the model's vectors that the generator adds to.
class kyMemberChainTable : public kyTableBinding {
public:
    const std::vector<kyBm>* m_pMembers = nullptr;
    std::vector<kyLoadCase>* m_pLoadCases = nullptr;
    std::vector<kyCaseLoad>* m_pCaseLoads = nullptr;
    std::vector<kyLoadComb>* m_pLoadCombs = nullptr;
    int m_nLoadCase = 0;

    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override { return std::nullopt; }
    void Commit() override {}

protected:
    // The description with the grid, the rows' word, the print title and the case list labelled `caseLabel`.
    kyTableDesc ChainDesc(const std::string& caption, const std::string& entityWord, const std::string& printTitle,
                          const std::string& caseLabel) const;
};
