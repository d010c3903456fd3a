// The load-combination list and the editor of one combination, without a window: the list's operations
// and the item grid of load factors, one row per load case.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/core/kvsGridRoutines.h"
#include "dialogs/core/kyGridModel.h"
#include "tools/kyLoadRecords.h"

class kyDialogPort;

// One combination: its fields and the factor grid ("Case", "Factor").
class kyLoadComboEditor {
public:
    int m_nComb = -1; // the combination edited; -1 for a new one
    const std::vector<kyLoadCase>* m_pLoadCases = nullptr;
    const std::vector<kyLoadComb>* m_pLoadCombs = nullptr;
    kyLoadComb m_comb;
    std::string m_strLabel = "Combination";
    int m_bPDelta = 0, m_bConcreteDesign = 0, m_bSteelDesign = 0, m_bTotalDeflection = 0, m_bLiveDeflection = 0;
    double m_dSustainedFactor = 0.0, m_dSpectrumFactor = 0.0;
    kyGridModel m_Grid;

    // Fields from a combination (the list's Modify).
    void SetFrom(const kyLoadComb& comb);
    // One row per case with factor 0, then the factors of the items whose case exists.
    void Open();
    // The checks; on success m_comb holds the result. A failure is shown and changes nothing.
    bool OK(kyDialogPort& port);
    std::optional<kyTableFailure> FindFactorFailure() const;
};

// The combination list's operations on the document's vector, edited in place; the caller keeps a copy
// for Cancel.
class kyLoadComboList {
public:
    const std::vector<kyLoadCase>* m_pLoadCases = nullptr;
    std::vector<kyLoadComb>* m_pLoadCombs = nullptr;

    // An empty list gets "Default" with the item Default x 1.0.
    void Open();
    // "Combinations", then "Yes" or "No" for P-Delta, Steel Design, Concrete Design, Total and Live Load Defl.
    std::vector<std::vector<std::string>> Rows() const;
    // "Combination_%d" with the smallest free i from 1 (at most 1000).
    std::string ProposeLabel() const;
    // Append or replace (index >= 0) with the editor's result, then the sustained-load reminder.
    void Store(kyDialogPort& port, const kyLoadComb& comb, int index);
    // False (with the message) when the copy's label is taken.
    bool Copy(kyDialogPort& port, int index);
    // The selected combinations except the first, which is kept with a message.
    void Delete(kyDialogPort& port, const std::set<int>& selected);
    // "Comb_" plus each case label, each added once.
    void UnitCases();
};
