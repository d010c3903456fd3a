/*
 * Generates a series of load cases in which the point loads of one case travel along a chain of
 * members. OK reads the chain and calls Process once per direction; Process calls ProcessMoving
 * for each step, which calls MoveLoad for each point load on the chain. Process finishes its
 * checks and collects the new loads, cases and combinations before it appends them, so a refused
 * or empty run leaves the model's vectors unchanged.
 */
#include "dialogs/core/loads/kyMovingLoadTable.h"

#include <algorithm>
#include <cmath>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/loads/kyMemberChain.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"
#include "tools/kyPoint.h"
#include "tools/kyUnit.h"

namespace {

enum { IDC_STEP = 1281, IDC_STEP_LABEL = 1280, IDC_BIDIRECTIONAL = 1282, IDC_NOTE = 1279 };

// Longest prefix accepted for a generated label; the step number is appended after it.
constexpr std::size_t kMaxPrefix = 118;
// Far more steps than a member chain needs; beyond it a step typed too small would fill the memory with cases.
constexpr double kMaxSteps = 100000;

void Warn(kyDialogPort& port, const std::string& text)
{
    port.Message(text, kyMB_OK, kyMB_ICONWARNING);
}

} // namespace

kyTableDesc kyMovingLoadTable::Describe() const
{
    kyTableDesc d = ChainDesc("Moving Load", "moving load", "Point Load Table", "Load Case:");
    // The unit name is looked up only for an index inside the table; otherwise the step is shown
    // without a unit.
    const std::string length =
        m_pUnit && m_pUnit->unitIndex[UC_LENGTH] >= 0 && m_pUnit->unitIndex[UC_LENGTH] < kUnitCount
            ? UnitNames[m_pUnit->unitIndex[UC_LENGTH]]
            : "";
    d.edits = {{IDC_STEP, IDC_STEP_LABEL, "Moving step:", const_cast<double*>(&m_dStep), length}};
    d.checks = {{IDC_BIDIRECTIONAL, "Bi-Directional", const_cast<int*>(&m_bBidirectional)}};
    d.texts = {{IDC_NOTE, "Note: Point loads of the moving load case will be moved on the members.  New loads, load "
                          "cases and load combinations are generated appropriately."}};
    return d;
}

// Returns true when at least one direction generated steps, and also when a kyException was
// caught, in which case m_strModelError holds its text. After true the caller therefore has to
// look at m_strModelError.
bool kyMovingLoadTable::OK(kyDialogPort& port)
{
    m_strModelError.clear();
    if (!m_pMembers)
        return false;
    if (m_dStep == 0.0) {
        Warn(port, "Moving step may be positive or negative, but not zero");
        port.FocusItem(IDC_STEP);
        return false;
    }
    const auto chain = ReadMemberChain(m_Grid, port, *m_pMembers, "moving load",
                                       "The members you have selected are not connected in sequence, moving loads "
                                       "may not be appropriate.\nDo you want to continue?");
    if (!chain)
        return false;
    const std::vector<int> reversed(chain->rbegin(), chain->rend());
    std::vector<std::pair<std::string, std::optional<int>>> runs;
    try {
        // The sign of the step chooses the direction: positive follows the chain as typed,
        // negative follows it reversed. With both directions the sign is dropped. The second run
        // already sees what the first one added; a combination that named the moving case once has
        // a step case in its place in the new copies, so those are not copied again.
        if (m_bBidirectional) {
            runs.emplace_back("Dir1", Process(port, *chain, std::fabs(m_dStep), "Dir1"));
            runs.emplace_back("Dir2", Process(port, reversed, std::fabs(m_dStep), "Dir2"));
        } else if (m_dStep > 0.0) {
            runs.emplace_back("Dir1", Process(port, *chain, m_dStep, "Dir1"));
        } else {
            runs.emplace_back("Dir2", Process(port, reversed, -m_dStep, "Dir2"));
        }
    } catch (const kyException& e) {
        m_strModelError = e.what();
        return true;
    }
    for (const auto& [direction, steps] : runs)
        if (steps && *steps > 0)
            return true;
    // A series without a step adds nothing; saying so keeps the user from taking it for a generated one.
    for (const auto& [direction, steps] : runs)
        if (steps)
            Warn(port, kyFormat("No moving load step was generated (%s): the moving load case has no point load on "
                                "these members that stays on them after a step of %g.",
                                direction.c_str(), std::fabs(m_dStep)));
    return false;
}

// Returns the number of steps added, 0 when no load could be moved, or nothing when a check failed
// and was reported.
std::optional<int> kyMovingLoadTable::Process(kyDialogPort& port, const std::vector<int>& chain, double step,
                                              const std::string& direction)
{
    if (!m_pLoadCases || !m_pCaseLoads || !m_pLoadCombs || !m_pNodes || !m_pMembers || m_nLoadCase < 0 ||
        m_nLoadCase >= static_cast<int>(m_pLoadCases->size())) {
        Warn(port, "Invalid moving load case");
        return std::nullopt;
    }
    if (chain.empty()) {
        Warn(port, "Number of members must be greater than 0");
        return std::nullopt;
    }
    std::vector<double> lengths;
    double total = 0.0;
    for (int id : chain) {
        kyBm member;
        GetRecordById(member, *m_pMembers, id);
        kyNd ends[2];
        GatherElementNodes(ends, *m_pNodes, member);
        lengths.push_back(
            calc_distance(kyPoint(ends[0].x, ends[0].y, ends[0].z), kyPoint(ends[1].x, ends[1].y, ends[1].z)));
        total += lengths.back();
    }
    // An upper bound for the steps. Members 10 long in total with a step of 3 give floor(3.33) + 1
    // = 4, at distances 3, 6, 9 and 12; the last lies beyond the chain and ends the loop below.
    const double steps = std::floor(total / step) + 1.0;
    // The comparison is done in double and negated, so a NaN or a huge value is refused before the
    // conversion to int.
    if (!(steps <= kMaxSteps)) {
        Warn(port, kyFormat("A moving step of %g on members %g long gives %.0f steps; at most %.0f are allowed", step,
                            total, steps, kMaxSteps));
        return std::nullopt;
    }
    const int N = static_cast<int>(steps);

    const kyLoadCase& movingCase = (*m_pLoadCases)[static_cast<std::size_t>(m_nLoadCase)];
    const std::string P = "Moving_" + direction + "_" + movingCase.label + "_";
    if (P.size() >= kMaxPrefix + 1) {
        Warn(port, kyFormat("Moving load case prefix (%s) too long", P.c_str()));
        return std::nullopt;
    }
    // An existing label with this prefix means the series is already there, and new steps would
    // repeat its labels.
    for (const kyLoadCase& c : *m_pLoadCases)
        if (StartsWithNoCase(c.label, P)) {
            Warn(port, kyFormat("Moving load case prefix (%s) already exists", P.c_str()));
            return std::nullopt;
        }
    // Holds one prefix per combination, including those without the moving case, so that Q[k]
    // matches combination k further down. The second combination, labelled ULS, gives
    // "Moving2_ULS_Dir1_".
    std::vector<std::string> Q;
    for (std::size_t k = 0; k < m_pLoadCombs->size(); ++k) {
        Q.push_back(
            kyFormat("Moving%d_%s_%s_", static_cast<int>(k) + 1, (*m_pLoadCombs)[k].label.c_str(), direction.c_str()));
        if (Q.back().size() > kMaxPrefix) {
            Warn(port, kyFormat("Moving load combination prefix (%s) too long", Q.back().c_str()));
            return std::nullopt;
        }
        for (const kyLoadComb& other : *m_pLoadCombs)
            if (StartsWithNoCase(other.label, Q.back())) {
                Warn(port, kyFormat("Moving load combination prefix (%s) already exists", Q.back().c_str()));
                return std::nullopt;
            }
    }

    // Travel direction of each member: forward runs from its node 1 to its node 2.
    const std::size_t n = chain.size();
    std::vector<bool> forward(n, true);
    // A single member has no neighbour to tell its direction, so the name of the run decides. In a
    // longer chain a member runs forward if its node 2 lies on the next member, and the last one
    // if its node 1 lies on the previous. For members with nodes 1-2 and 3-2 the first runs
    // forward and the second backward.
    if (n == 1) {
        forward[0] = direction == "Dir1";
    } else {
        std::vector<kyBm> members(n);
        for (std::size_t i = 0; i < n; ++i)
            GetRecordById(members[i], *m_pMembers, chain[i]);
        for (std::size_t i = 0; i + 1 < n; ++i)
            forward[i] = members[i].node2 == members[i + 1].node1 || members[i].node2 == members[i + 1].node2;
        forward[n - 1] = members[n - 1].node1 == members[n - 2].node1 || members[n - 1].node1 == members[n - 2].node2;
    }

    const std::size_t movingIndex = static_cast<std::size_t>(m_nLoadCase);
    const kyCaseLoad moving = movingIndex < m_pCaseLoads->size() ? (*m_pCaseLoads)[movingIndex] : kyCaseLoad();
    std::vector<kyCaseLoad> loads;
    // Each step starts from the original positions with the full distance s * step, so rounding
    // does not build up. Once no load stays on the chain, larger distances cannot bring one back,
    // and the loop ends.
    for (int s = 1; s <= N; ++s) {
        kyCaseLoad result;
        if (!ProcessMoving(result, moving, chain, forward, lengths, s * step))
            break;
        loads.push_back(std::move(result));
    }
    const int M = static_cast<int>(loads.size());
    if (M == 0)
        return 0;

    std::vector<kyLoadCase> cases;
    for (int s = 1; s <= M; ++s) {
        kyLoadCase c = movingCase;
        c.label = kyFormat("%sStep%d", P.c_str(), s);
        cases.push_back(c);
    }
    std::vector<kyLoadComb> combs;
    for (std::size_t k = 0; k < m_pLoadCombs->size(); ++k) {
        const kyLoadComb& comb = (*m_pLoadCombs)[k];
        // Only combinations that use the moving case with a factor other than 0 are multiplied,
        // each into M copies. With 3 steps and 2 such combinations, 3 cases and 6 combinations are
        // added.
        const auto item = std::find_if(comb.items.begin(), comb.items.end(), [&](const kyLoadCombItem& i) {
            return EqualNoCase(i.caseLabel, movingCase.label) && i.factor != 0.0;
        });
        if (item == comb.items.end())
            continue;
        // The position is kept as an index because each copy has its own item vector. Only the
        // case label is replaced there; the factor stays.
        const std::size_t at = static_cast<std::size_t>(item - comb.items.begin());
        for (int s = 1; s <= M; ++s) {
            kyLoadComb copy = comb;
            copy.label = kyFormat("%sStep%d", Q[k].c_str(), s);
            copy.items[at].caseLabel = cases[static_cast<std::size_t>(s - 1)].label;
            combs.push_back(copy);
        }
    }
    // Loads and cases are matched by index, so missing load entries are filled up before the cases
    // grow. With 4 cases and 2 load entries, the vector is first padded to 4, and step 1 then
    // stands at index 4 in both. The reference movingCase points into m_pLoadCases and must not be
    // used after the insertion.
    m_pCaseLoads->resize(m_pLoadCases->size());
    m_pCaseLoads->insert(m_pCaseLoads->end(), loads.begin(), loads.end());
    m_pLoadCases->insert(m_pLoadCases->end(), cases.begin(), cases.end());
    m_pLoadCombs->insert(m_pLoadCombs->end(), combs.begin(), combs.end());
    return M;
}

// Builds the loads of one step: everything but the point loads on the chain is copied unchanged,
// and those are moved or, when they run off the end, left out. Returns whether at least one stayed
// on the chain.
bool kyMovingLoadTable::ProcessMoving(kyCaseLoad& result, const kyCaseLoad& moving, const std::vector<int>& chain,
                                      const std::vector<bool>& forward, const std::vector<double>& lengths,
                                      double distance)
{
    result = moving;
    result.ptLoads.clear();
    for (const kyPtLoad& l : moving.ptLoads)
        if (std::find(chain.begin(), chain.end(), l.number) == chain.end())
            result.ptLoads.push_back(l);
    bool moved = false;
    for (int member : chain)
        for (kyPtLoad l : moving.ptLoads)
            if (l.number == member && MoveLoad(l, chain, forward, lengths, distance)) {
                result.ptLoads.push_back(l);
                moved = true;
            }
    // Restores the order by member number; being stable, it keeps loads on the same member in the
    // order they were added.
    std::stable_sort(result.ptLoads.begin(), result.ptLoads.end(),
                     [](const kyPtLoad& a, const kyPtLoad& b) { return a.number < b.number; });
    return moved;
}

// Moves one load along the chain and changes it only on success; false means it is not on the
// chain or left its end. Here c is the fraction from node 1 and `left` the length still ahead on
// the member. From 0.8 on a forward member 10 long, a distance of 5 uses up 2, and the remaining 3
// puts the load at 0.3 of the next 10 long member, or at 0.7 if that one runs backward.
bool kyMovingLoadTable::MoveLoad(kyPtLoad& load, const std::vector<int>& chain, const std::vector<bool>& forward,
                                 const std::vector<double>& lengths, double distance)
{
    const auto at = std::find(chain.begin(), chain.end(), load.number);
    if (at == chain.end())
        return false;
    std::size_t i = static_cast<std::size_t>(at - chain.begin());
    // A load placed by its length from the start moves as the fraction it stands at, and keeps its kind.
    const bool byLength = load.distance_type != 0;
    double c = byLength ? (lengths[i] > 0.0 ? load.distance / lengths[i] : 0.0) : load.distance;
    for (;;) {
        const double L = lengths[i];
        const double left = forward[i] ? (1.0 - c) * L : c * L;
        // A step that ends on the last end of the chain stays on it, rounding aside.
        if (L > 0.0 && distance <= left + 1e-9 * L) {
            const double moved = forward[i] ? c + distance / L : c - distance / L;
            // Takes back the small overshoot that the tolerance lets through.
            const double position = std::clamp(moved, 0.0, 1.0);
            load.number = chain[i];
            load.distance = byLength ? position * L : position;
            return true;
        }
        // No member follows, so the load has left the chain.
        if (i + 1 == chain.size())
            return false;
        // A load placed beyond the end has a negative `left`, which must not lengthen the
        // distance. A member of zero length takes nothing and is passed through.
        distance -= std::max(left, 0.0);
        ++i;
        c = forward[i] ? 0.0 : 1.0;
    }
}
