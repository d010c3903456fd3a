/*
 * Builds pattern load cases for a chain of members and adds them, with their loads and
 * combinations, to the model. OK reads the chain from the grid and passes it to Process, which
 * runs its checks and collects the new cases, combinations and loads in local vectors. Only when
 * nothing can refuse any more are the three vectors appended to the model, so a refusal half way
 * changes nothing. The order Odd, Even, S1 and so on links everything: the suffixes, the new
 * cases, the combination copies and the lists of PatternSpans are matched by index alone.
 */
#include "dialogs/core/loads/kyPatternLoadTable.h"

#include <algorithm>

#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/loads/kyMemberChain.h"
#include "tools/kvsText.h"

// Describe asks for these ids and dereferences the results for 1536 and 1537, so an id changed
// here has to change there too.
static const kyStringTableEntries s_Strings{
    {1535, "Pattern Load"},
    {1536, "Pattern ratio:"},
    {1537, "Note: Point and line loads of the pattern load case will be patterned on the members based on odd, even "
           "and adjacent spans.  New loads, load cases and load combinations are generated appropriately."}};

namespace {

enum { IDC_RATIO = 8051, IDC_RATIO_LABEL = 1067, IDC_NOTE = 1066 };

// Labels are at most 127 characters; the longest suffix is "S" and a span number.
constexpr std::size_t kMaxPrefix = 118;

// Always returns false, so that a check can show its text and leave Process in one statement.
bool Refuse(kyDialogPort& port, const std::string& text)
{
    port.Message(text, kyMB_OK, kyMB_ICONWARNING);
    return false;
}

// The point or line loads of the result: those off the chain as they were, then those of each loaded member
// scaled, sorted by member as the model keeps them.
template <typename Load, typename Scale>
std::vector<Load> Patterned(const std::vector<Load>& loads, const std::vector<int>& chain,
                            const std::vector<int>& loaded, Scale scale)
{
    // Loads on chain members that are not in `loaded` are picked up by neither loop and so
    // disappear. With chain 1, 2, 3 and loaded 1, 3, a load on member 2 is dropped, one on member
    // 8 is kept unscaled.
    std::vector<Load> out;
    for (const Load& l : loads)
        if (std::find(chain.begin(), chain.end(), l.number) == chain.end())
            out.push_back(l);
    // The inner loop takes each load by value, so scaling leaves the source list untouched. A
    // member listed twice in `loaded` would get its loads twice.
    for (int member : loaded)
        for (Load l : loads)
            if (l.number == member) {
                scale(l);
                out.push_back(l);
            }
    // Stable, so several loads on one member keep their order.
    std::stable_sort(out.begin(), out.end(), [](const Load& a, const Load& b) { return a.number < b.number; });
    return out;
}

} // namespace

// For n = 5 the result is Odd 1 3 5, Even 2 4, S1 1 2 4, S2 2 3 5, S3 1 3 4, S4 2 4 5: n + 1 lists
// in all. Process must build its suffixes in this same order.
std::vector<std::vector<int>> PatternSpans(int n)
{
    std::vector<std::vector<int>> spans(2);
    for (int p = 1; p <= n; ++p)
        spans[(p - 1) % 2].push_back(p);
    for (int s = 1; s < n; ++s) {
        std::vector<int> loaded = {s, s + 1};
        // The span next to the pair stays empty, hence s + 3 upwards and s - 2 downwards: for s =
        // 3 of 7 the pair 3 4 is joined by 6 and by 1.
        for (int p = s + 3; p <= n; p += 2)
            loaded.push_back(p);
        for (int p = s - 2; p >= 1; p -= 2)
            loaded.push_back(p);
        std::sort(loaded.begin(), loaded.end());
        spans.push_back(loaded);
    }
    return spans;
}

kyTableDesc kyPatternLoadTable::Describe() const
{
    kyTableDesc d = ChainDesc("Pattern Load", "pattern load", "Pattern Load", "Pattern load case:");
    d.captionStringId = 1535;
    // The edit is given the address of the member itself, so this object has to outlive the
    // description. The cast is needed because Describe is const.
    d.edits = {{IDC_RATIO, IDC_RATIO_LABEL, *LoadDlgString(1536), const_cast<double*>(&m_dPatternRatio), ""}};
    d.texts = {{IDC_NOTE, *LoadDlgString(1537)}};
    return d;
}

void kyPatternLoadTable::Prepare()
{
    // Case 0 stays chosen when no live case is found; for an empty list Process then refuses the
    // index.
    m_nLoadCase = 0;
    if (!m_pLoadCases)
        return;
    for (std::size_t i = 0; i < m_pLoadCases->size(); ++i)
        if (GetLoadCaseTypeIndex((*m_pLoadCases)[i].type) == 1) { // Live, L or Live-L
            m_nLoadCase = static_cast<int>(i);
            return;
        }
}

bool kyPatternLoadTable::OK(kyDialogPort& port)
{
    if (!m_pMembers)
        return false;
    const auto chain = ReadMemberChain(m_Grid, port, *m_pMembers, "pattern load",
                                       "The members you have selected are not connected in sequence, load patterns "
                                       "may not be appropriate.\nDo you want to continue?");
    return chain && Process(port, *chain);
}

bool kyPatternLoadTable::Process(kyDialogPort& port, const std::vector<int>& chain)
{
    // The index is tested against the list as it is now, before anything below uses it.
    if (!m_pLoadCases || !m_pCaseLoads || !m_pLoadCombs || m_nLoadCase < 0 ||
        m_nLoadCase >= static_cast<int>(m_pLoadCases->size()))
        return Refuse(port, "Invalid load case");
    const int n = static_cast<int>(chain.size());
    if (n < 2)
        return Refuse(port, "Number of members must be greater than or equal to 2");
    const kyLoadCase& patternCase = (*m_pLoadCases)[static_cast<std::size_t>(m_nLoadCase)];
    const std::string P = "Pattern_" + patternCase.label + "_";
    if (P.size() > kMaxPrefix)
        return Refuse(port, kyFormat("Pattern load case prefix (%s) too long", P.c_str()));
    // A second run on the same case is refused here: a case Live gives the prefix Pattern_Live_,
    // which the labels of the first run already carry, in whatever letter case.
    for (const kyLoadCase& c : *m_pLoadCases)
        if (StartsWithNoCase(c.label, P))
            return Refuse(port, kyFormat("Pattern load case prefix (%s) already exists", P.c_str()));

    std::vector<std::string> suffixes = {"Odd", "Even"};
    for (int s = 1; s < n; ++s)
        suffixes.push_back(kyFormat("S%d", s));
    std::vector<kyLoadCase> cases;
    for (const std::string& suffix : suffixes) {
        kyLoadCase c = patternCase;
        c.label = P + suffix;
        cases.push_back(c);
    }

    std::vector<kyLoadComb> combs;
    for (std::size_t k = 0; k < m_pLoadCombs->size(); ++k) {
        const kyLoadComb& comb = (*m_pLoadCombs)[k];
        // A combination that lists the pattern case with factor 0 counts as not using it and gets
        // no copies.
        const auto item = std::find_if(comb.items.begin(), comb.items.end(), [&](const kyLoadCombItem& i) {
            return EqualNoCase(i.caseLabel, patternCase.label) && i.factor != 0.0;
        });
        if (item == comb.items.end())
            continue;
        // The number is the combination's position from 1, which keeps the prefixes of equally
        // named combinations apart: the third one, named U1, gives Pattern3_U1_Odd.
        const std::string Q = kyFormat("Pattern%d_%s_", static_cast<int>(k) + 1, comb.label.c_str());
        if (Q.size() > kMaxPrefix)
            return Refuse(port, kyFormat("Pattern load combination prefix (%s) too long", Q.c_str()));
        for (const kyLoadComb& other : *m_pLoadCombs)
            if (StartsWithNoCase(other.label, Q))
                return Refuse(port, kyFormat("Pattern load combination prefix (%s) already exists", Q.c_str()));
        // A position rather than the iterator, since each copy has an item vector of its own. The
        // factor of the replaced item stays.
        const std::size_t at = static_cast<std::size_t>(item - comb.items.begin());
        for (std::size_t i = 0; i < suffixes.size(); ++i) {
            kyLoadComb copy = comb;
            copy.label = Q + suffixes[i];
            copy.items[at].caseLabel = cases[i].label;
            combs.push_back(copy);
        }
    }

    // The pattern case's loads, empty when the model holds fewer load vectors than cases.
    const std::size_t patternIndex = static_cast<std::size_t>(m_nLoadCase);
    const kyCaseLoad pattern = patternIndex < m_pCaseLoads->size() ? (*m_pCaseLoads)[patternIndex] : kyCaseLoad();
    std::vector<kyCaseLoad> loads;
    for (const std::vector<int>& spans : PatternSpans(n)) {
        std::vector<int> loaded;
        // Turns positions from 1 into member numbers: spans 1 3 on the chain 7, 4, 9 load members
        // 7 and 9.
        for (int p : spans)
            loaded.push_back(chain[static_cast<std::size_t>(p - 1)]);
        kyCaseLoad result;
        ProcessPattern(result, pattern, chain, m_dPatternRatio, loaded);
        loads.push_back(std::move(result));
    }

    // Loads of the cases before the cases themselves fall in line with them.
    m_pCaseLoads->resize(m_pLoadCases->size());
    // The resize must come before this insert, as it counts the old cases only: with 4 cases and 3
    // spans, the new cases and their loads both take indices 4 to 7. patternCase refers into this
    // vector and may dangle once it has grown.
    m_pLoadCases->insert(m_pLoadCases->end(), cases.begin(), cases.end());
    m_pLoadCombs->insert(m_pLoadCombs->end(), combs.begin(), combs.end());
    m_pCaseLoads->insert(m_pCaseLoads->end(), loads.begin(), loads.end());
    return true;
}

void kyPatternLoadTable::ProcessPattern(kyCaseLoad& result, const kyCaseLoad& pattern, const std::vector<int>& chain,
                                        double ratio, const std::vector<int>& loaded)
{
    // The full copy carries over whatever else the case holds; just the two lists below are
    // replaced. Both end values of a line load are scaled, so a trapezoid keeps its shape.
    result = pattern;
    result.ptLoads = Patterned(pattern.ptLoads, chain, loaded, [ratio](kyPtLoad& l) { l.value *= ratio; });
    result.lnLoads = Patterned(pattern.lnLoads, chain, loaded, [ratio](kyLnLoad& l) {
        l.value1 *= ratio;
        l.value2 *= ratio;
    });
}
