// Live-load patterns on a continuous beam: the point and line loads of one case (the pattern case) put only on
// chosen spans of a chain of members, one member per span in span order. Each run adds the cases Odd, Even and
// S1 .. Sn-1 (a pair of adjacent spans with alternate spans beyond), their loads, and one copy per new case of
// every combination that uses the pattern case. Refusals leave the model as it was.
#pragma once

#include <vector>

#include "dialogs/core/loads/kyMemberChain.h"

// m_nLoadCase is the pattern case: the first live case when the dialog opens.
class kyPatternLoadTable : public kyMemberChainTable {
public:
    double m_dPatternRatio = 1.0;

    kyTableDesc Describe() const override;
    void Prepare() override;
    // The chain checks, then the generation; true when the cases were added.
    bool OK(kyDialogPort& port) override;

    bool Process(kyDialogPort& port, const std::vector<int>& chain);
    // The loads of one new case: the pattern case's, without the point and line loads of the chain except
    // those on the loaded members, which are scaled by the ratio.
    static void ProcessPattern(kyCaseLoad& result, const kyCaseLoad& pattern, const std::vector<int>& chain,
                               double ratio, const std::vector<int>& loaded);
};

// The loaded spans (positions along the chain from 1) of each new case of a chain of n: Odd, Even, then S1 to
// Sn-1 in ascending order.
std::vector<std::vector<int>> PatternSpans(int n);
