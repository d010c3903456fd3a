// Moving loads as a series of load cases: the member point loads of one case (the moving case) on a chain of
// members are moved along the chain in equal steps, each step a new case; every combination that uses the
// moving case gets one copy per step. A series ends when its loads have left the chain.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dialogs/core/loads/kyMemberChain.h"

// m_nLoadCase is the moving case.
class kyMovingLoadTable : public kyMemberChainTable {
public:
    const std::vector<kyNd>* m_pNodes = nullptr;
    double m_dStep = 1.0; // length; negative runs the chain backwards ("Dir2")
    int m_bBidirectional = 0;
    // A model error (a member on a node that is missing) stopped the run: its text; the dialog has closed.
    std::string m_strModelError;

    kyTableDesc Describe() const override;
    // The checks and the generation; true when some step was generated, or after a model error.
    bool OK(kyDialogPort& port) override;

    // One direction over the chain in travel order: the number of steps added, nothing when refused (shown).
    std::optional<int> Process(kyDialogPort& port, const std::vector<int>& chain, double step,
                               const std::string& direction);
    // The loads of the step at `distance`: false when no load of the chain stays on it.
    static bool ProcessMoving(kyCaseLoad& result, const kyCaseLoad& moving, const std::vector<int>& chain,
                              const std::vector<bool>& forward, const std::vector<double>& lengths, double distance);
    // Moves one point load of a chain member by `distance` in travel direction; false when it leaves the chain.
    static bool MoveLoad(kyPtLoad& load, const std::vector<int>& chain, const std::vector<bool>& forward,
                         const std::vector<double>& lengths, double distance);
};
