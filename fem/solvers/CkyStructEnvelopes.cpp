/*
 * Finds the largest and smallest results over a chosen set of load combinations, and which
 * combination gave each. Nodal displacements and support reactions share one routine that compares
 * records by number; both member envelopes share another that first merges the stations of the
 * combinations and then reads each diagram at every merged position through GetVMD_At. The choice
 * comes in as a flag per combination index, and combinations marked unsolved are dropped before
 * comparing. The concrete design envelope builds its flags from the load combinations and stores
 * its result in the model.
 */
#include <algorithm>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

// An index past the end of the flags counts as not selected, so the flags may be shorter than the
// results.
bool is_selected(const std::vector<bool>& combs, size_t j)
{
    return j < combs.size() && combs[j];
}

// The selected combinations that have a solution: one the run gave up on has nothing to compare.
std::vector<size_t> selected_combs(const std::vector<kyCombResult>& results, const std::vector<bool>& combs)
{
    std::vector<size_t> v;
    for (size_t j = 0; j < results.size(); ++j)
        if (is_selected(combs, j) && !results[j].unsolved)
            v.push_back(j);
    return v;
}

// The record of the given number; records usually sit at the same position in every combination, so that
// is tried first. Lists are sorted by number.
template <class T>
const T& record_of(const std::vector<T>& list, size_t position, int number, size_t comb, const char* what)
{
    if (position < list.size() && list[position].number == number)
        return list[position];
    const auto it = std::lower_bound(list.begin(), list.end(), number, [](const T& r, int n) { return r.number < n; });
    if (it == list.end() || it->number != number)
        throw kyException(
            kyFormat("Load combination %d has no result for %s %d", static_cast<int>(comb) + 1, what, number));
    return *it;
}

// The first selected combination decides which numbers get a record. A number missing from a later
// one throws, while a number found only in a later one is left out.
void value_envelope(std::vector<kyEnvelopeValue6>& result, const std::vector<kyCombResult>& results,
                    const std::vector<bool>& combs, std::vector<kyResult6Val> kyCombResult::*list, const char* what)
{
    result.clear();
    // No combination selected gives no envelope, rather than records holding the starting values.
    const std::vector<size_t> selected = selected_combs(results, combs);
    if (selected.empty())
        return;
    const std::vector<kyResult6Val>& reference = results[selected.front()].*list;
    result.reserve(reference.size());
    for (size_t i = 0; i < reference.size(); ++i) {
        kyEnvelopeValue6 e(reference[i].number);
        for (size_t j : selected) {
            const kyResult6Val& r = record_of(results[j].*list, i, e.number, j, what);
            for (int c = 0; c < 6; ++c) {
                const double v = r.values[c];
                // The strict comparison keeps the earliest combination on a tie: values 5, 8, 8
                // from combinations 0, 2, 3 record 2 once they exceed the starting value. The
                // stored index is zero-based.
                if (v > e.max[c]) {
                    e.max[c] = v;
                    e.maxComb[c] = static_cast<int>(j);
                }
                if (v < e.min[c]) {
                    e.min[c] = v;
                    e.minComb[c] = static_cast<int>(j);
                }
            }
        }
        result.push_back(e);
    }
}

// Shared by both member envelopes; Station is kyEnvelopeVMD or kyMaxVMD, whose starting values differ.
template <class Record, class Station, class At>
void member_envelope(const CkyStruct& model, std::vector<Record>& result, const std::vector<bool>& combs, At at)
{
    // The result is emptied before any work, so an exception further down leaves it holding only
    // the members finished so far.
    result.clear();
    const std::vector<kyCombResult>& results = model.m_CombResults;
    const std::vector<size_t> selected = selected_combs(results, combs);
    if (selected.empty() || results[selected.front()].memberDiagrams.empty())
        return;
    result.reserve(model.m_Members.size());
    // Pointers into the combination results, refilled for each member so that its records are
    // looked up once rather than at every station.
    std::vector<const kyBmVMD*> diagrams(selected.size());
    std::vector<double> positions;
    for (size_t i = 0; i < model.m_Members.size(); ++i) {
        const kyBm& member = model.m_Members[i];
        positions.clear();
        for (size_t k = 0; k < selected.size(); ++k) {
            diagrams[k] = &record_of(results[selected[k]].memberDiagrams, i, member.number, selected[k], "member");
            for (const kyVMD& v : diagrams[k]->stations)
                if (v.position >= 0.0)
                    positions.push_back(v.position);
        }
        // Stations at 0, 2, 4 and 0, 3, 4 merge to 0, 2, 3, 4. Only exactly equal positions
        // collapse; ones that differ by rounding stay as separate stations.
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

        Record record(member.number);
        record.stations.reserve(positions.size());
        for (double x : positions) {
            Station s;
            s.position = x;
            // An inactive member keeps its stations, but their extremes stay at the starting
            // values of Station.
            if (!member.inactive) {
                for (size_t k = 0; k < selected.size(); ++k) {
                    // A merged position may lie outside one combination's own stations, and then
                    // the read throws, so the selected diagrams of a member must cover the same
                    // range.
                    const kyVMD v = at(diagrams[k]->stations, x);
                    // Only the six forces and moments are enveloped; the deflections Dy and Dz are
                    // not.
                    const double f[6] = {v.Fx, v.Fy, v.Fz, v.Mx, v.My, v.Mz};
                    const int j = static_cast<int>(selected[k]);
                    for (int c = 0; c < 6; ++c) {
                        if (f[c] > s.max[c]) {
                            s.max[c] = f[c];
                            s.maxComb[c] = j;
                        }
                        if (f[c] < s.min[c]) {
                            s.min[c] = f[c];
                            s.minComb[c] = j;
                        }
                    }
                }
            }
            record.stations.push_back(s);
        }
        result.push_back(std::move(record));
    }
}

} // namespace

void CkyStruct::CalcNodalDisplacementEnvelope(std::vector<kyEnvelopeValue6>& result,
                                              const std::vector<bool>& combs) const
{
    value_envelope(result, m_CombResults, combs, &kyCombResult::displacements, "node");
}

void CkyStruct::CalcSupportReactionEnvelope(std::vector<kyEnvelopeValue6>& result, const std::vector<bool>& combs) const
{
    value_envelope(result, m_CombResults, combs, &kyCombResult::reactions, "support at node");
}

void CkyStruct::CalcBeamEnvelopVMD(std::vector<kyEnvelopeBmVMD>& result, const std::vector<bool>& combs) const
{
    member_envelope<kyEnvelopeBmVMD, kyEnvelopeVMD>(
        *this, result, combs, [this](const std::vector<kyVMD>& d, double x) { return GetVMD_At(d, x); });
}

void CkyStruct::CalcMaxBeamVMD(std::vector<kyMaxBmVMD>& result, const std::vector<bool>& combs)
{
    member_envelope<kyMaxBmVMD, kyMaxVMD>(*this, result, combs,
                                          [this](const std::vector<kyVMD>& d, double x) { return GetVMD_At(d, x); });
}

void CkyStruct::CalcRcBeamEnvelop()
{
    // Sized for the longer list so that every index of either is valid; the extra entries stay
    // unselected. With no combination flagged for concrete design, m_RcEnvelopes ends up empty.
    std::vector<bool> combs(std::max(m_LoadCombs.size(), m_CombResults.size()), false);
    for (size_t j = 0; j < m_LoadCombs.size(); ++j)
        combs[j] = m_LoadCombs[j].concreteDesign != 0;
    CalcMaxBeamVMD(m_RcEnvelopes, combs);
}
