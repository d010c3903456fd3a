/*
 * Combines the results of single vibration modes into one response spectrum result and adds that
 * to the ordinary load combinations. Each excited direction and mode has an inertia load
 * combination, found by its label. A Pass gathers their indices and the modal frequencies; for
 * each entity the modal values are combined per direction, and the directions are summed with
 * their factors into the model's m_WorkResult. CalcResults() has to run before the Add methods,
 * which read m_WorkResult and change the combinations in place. It returns early while the stored
 * result still belongs to the current settings.
 */
#include "fem/solvers/CModalCombination.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "fem/elements/CkyBmGroup.h"
#include "fem/elements/MemberDiagram.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsModalCombination.h"
#include "tools/kvsText.h"

namespace {

// Indexed by direction 0 to 2 and part of the labels, so the letters must stay the same wherever
// labels are written and searched.
const char* const kDirection[3] = {"X", "Y", "Z"};
// Must equal the start of the format in InertiaCombLabel(). Otherwise the inertia combinations
// would no longer be recognised, and add_to_combinations() could add the spectrum result to its
// own modal sources.
const char kCombPrefix[] = "INERTIA_LOADCOMB_";
const char kCasePrefix[] = "INERTIA_LOADCASE_";

// What one combine operation needs: the frequencies and, per direction, the inertia combination of each mode.
struct Pass {
    // The model and the dominant modes are only referred to, so a Pass must not outlive them; each
    // combine operation builds its own.
    const CkyStruct& m;
    const int* dominant;
    int n;
    std::vector<double> omega;
    // combs[d][k] is the position of the combination for direction d and zero-based mode k, or -1
    // in a direction that isn't excited. lookup() treats a negative position as no record.
    std::array<std::vector<int>, 3> combs;

    Pass(const CkyStruct& model, const int* dom)
        : m(model), dominant(dom), n(static_cast<int>(model.m_SpectrumResults.size()))
    {
        // Circular frequencies are the roots of the eigenvalues, so 400 gives 20. A slightly
        // negative eigenvalue is raised to zero first, since its root would be NaN and spread
        // through the combination.
        for (const kyResponseSpectrumResult& r : m.m_SpectrumResults)
            omega.push_back(std::sqrt(std::max(r.eigenvalue, 0.0)));
        // Labels count modes from 1 but the vectors from 0: the combination labelled X, mode 2,
        // lands in combs[0][1].
        for (int d = 0; d < 3; ++d)
            for (int k = 1; k <= n; ++k)
                combs[d].push_back(excited(d) ? FindCombIndex(m.m_LoadCombs, CModalCombination::InertiaCombLabel(d, k))
                                              : -1);
    }
    bool excited(int d) const { return m.m_dDirectionFactor[d] != 0.0; }
    double factor(int d) const { return m.m_dDirectionFactor[d]; }

    // Works for any record type the three functions accept. The modal vector must hold one entry
    // per mode in the order of omega, because the methods pair them by position. dominant[d] is -1
    // when no mode is to lend its sign.
    template <typename V> V combine(const std::vector<V>& modal, int d) const
    {
        switch (m.m_nModalCombination) {
        case 0:
            return calc_modal_cqc(modal, omega, m.m_dDamping, dominant[d]);
        case 1:
            return calc_modal_srss(modal, omega, m.m_dDamping, dominant[d]);
        case 2:
            return calc_modal_abssum(modal, omega, m.m_dDamping, dominant[d]);
        // An unknown method number yields an empty value instead of stopping the pass.
        default:
            return V{};
        }
    }
};

// Holds pointers into the model's combination results, so those lists must not grow or shrink
// while an index is in use. The combine operations write only to m_WorkResult and to locals, which
// leaves the pointers valid.
template <typename R> using Index = std::map<std::pair<int, int>, const R*>;

// (combination index, record number) -> record; a later record of the same key wins.
template <typename R> Index<R> make_index(const CkyStruct& m, std::vector<R> kyCombResult::*v)
{
    Index<R> index;
    for (std::size_t i = 0; i < m.m_CombResults.size(); ++i)
        for (const R& r : m.m_CombResults[i].*v)
            index[{static_cast<int>(i), r.number}] = &r;
    return index;
}

// Null stands for both "no such combination" and "no record of this number", and the callers treat
// the two alike.
template <typename R> const R* lookup(const Index<R>& index, int comb, int number)
{
    if (comb < 0)
        return nullptr;
    const auto it = index.find({comb, number});
    return it == index.end() ? nullptr : it->second;
}

// One value per mode of direction d. A mode without a record contributes a zero rather than dropping out,
// so that every value stays paired with its own mode's frequency and the dominant index with its mode.
template <typename V, typename R, typename Get>
std::vector<V> modal_values(const Pass& p, const Index<R>& index, int d, int number, Get get)
{
    std::vector<V> modal(static_cast<std::size_t>(p.n));
    // The index k runs over modes and not over the records found, which is what keeps the gaps in
    // place.
    for (int k = 0; k < p.n; ++k)
        if (const R* r = lookup(index, p.combs[d][static_cast<std::size_t>(k)], number))
            modal[static_cast<std::size_t>(k)] = get(*r);
    return modal;
}

// The model's own lists decide which records a combine operation produces, so an entity without
// modal results still gets one.
template <typename T> std::vector<int> numbers_of(const std::vector<T>& records)
{
    std::vector<int> v;
    v.reserve(records.size());
    for (const T& r : records)
        v.push_back(r.number);
    return v;
}

void add6(double* to, const double* from, double a)
{
    for (int k = 0; k < 6; ++k)
        to[k] += a * from[k];
}

// Scales and adds forces, moments and deflections but leaves the position alone, since the target
// keeps its own station.
void add_vmd(kyVMD& to, const kyVMD& from, double a)
{
    to.Fx += a * from.Fx;
    to.Fy += a * from.Fy;
    to.Fz += a * from.Fz;
    to.Mx += a * from.Mx;
    to.My += a * from.My;
    to.Mz += a * from.Mz;
    to.Dy += a * from.Dy;
    to.Dz += a * from.Dz;
}

// For each entity, the modes are combined within a direction first and the directions are then
// added linearly with their factors. Combined values of 10 in X and 20 in Y with factors 1.0 and
// 0.3 give 10 + 6 = 16.
void combine6(CModalCombination& mc, std::vector<kyResult6Val> kyCombResult::*v, const std::vector<int>& entities)
{
    CkyStruct& m = *mc.m_pModel;
    const Pass p(m, mc.m_nDominantMode);
    // Returns before the old list is cleared, so without modes the stored result stays as it was.
    if (p.n == 0)
        return;
    std::vector<kyResult6Val>& out = m.m_WorkResult.*v;
    out.clear();
    const Index<kyResult6Val> index = make_index(m, v);
    for (int e : entities) {
        kyResult6Val r(e);
        for (int d = 0; d < 3; ++d) {
            if (!p.excited(d))
                continue;
            const auto modal = modal_values<kyResult6Val>(p, index, d, e, [](const kyResult6Val& x) { return x; });
            add6(r.values, p.combine(modal, d).values, p.factor(d));
        }
        out.push_back(r);
    }
}

// The same steps as combine6() for stress records. Here the factor isn't multiplied in beforehand:
// addDirectionalStress() receives the whole factor array and the direction.
template <typename S>
void combine_stress(CModalCombination& mc, std::vector<S> kyCombResult::*v, const std::vector<int>& entities)
{
    CkyStruct& m = *mc.m_pModel;
    const Pass p(m, mc.m_nDominantMode);
    if (p.n == 0)
        return;
    std::vector<S>& out = m.m_WorkResult.*v;
    out.clear();
    const Index<S> index = make_index(m, v);
    for (int e : entities) {
        S r(e);
        for (int d = 0; d < 3; ++d)
            if (p.excited(d))
                addDirectionalStress(r, p.combine(modal_values<S>(p, index, d, e, [](const S& x) { return x; }), d),
                                     m.m_dDirectionFactor.data(), d);
        out.push_back(r);
    }
}

// The diagram at t; a t a rounding step outside the first or last station is read there.
kyVMD diagram_at(const CkyStruct& m, const std::vector<kyVMD>& diagram, double t,
                 kyVMD (CkyStruct::*at)(const std::vector<kyVMD>&, double) const)
{
    if (!diagram.empty()) {
        // Positions come from divisions such as x / L and may miss an end by a rounding step. With
        // a last station at 1.0, a t of 1.0000000005 is read at 1.0, while 1.1 is passed on
        // unchanged.
        constexpr double eps = 1e-9;
        if (t < diagram.front().position && t > diagram.front().position - eps)
            t = diagram.front().position;
        if (t > diagram.back().position && t < diagram.back().position + eps)
            t = diagram.back().position;
    }
    return (m.*at)(diagram, t);
}

// Adds a times the spectrum record of the same number to every record of every combination with a factor.
template <typename R, typename Add> void add_to_combinations(CkyStruct& m, std::vector<R> kyCombResult::*v, Add add)
{
    // The additions go into the combinations in place, so a second call for the same list adds the
    // spectrum result a second time.
    const std::vector<R>& spectrum = m.m_WorkResult.*v;
    for (std::size_t i = 0; i < m.m_CombResults.size() && i < m.m_LoadCombs.size(); ++i) {
        const kyLoadComb& c = m.m_LoadCombs[i];
        // The inertia combinations are the source of the modal values. Adding the combined result
        // to them would falsify the next combination.
        if (CModalCombination::IsInertiaCombLabel(c.label) || c.responseSpectrumFactor == 0.0)
            continue;
        for (R& q : m.m_CombResults[i].*v) {
            R s;
            GetRecordById(s, spectrum, q.number);
            add(q, s, c.responseSpectrumFactor);
        }
    }
}

void add6_to_combinations(CkyStruct& m, std::vector<kyResult6Val> kyCombResult::*v)
{
    add_to_combinations(m, v, [](kyResult6Val& q, const kyResult6Val& s, double a) { add6(q.values, s.values, a); });
}

} // namespace

// Mode counts from 1, and direction must lie within 0 to 2 because it indexes the letters
// directly. The Pass searches for exactly this text.
std::string CModalCombination::InertiaCombLabel(int direction, int mode)
{
    return kyFormat("INERTIA_LOADCOMB_%s_MODE_%d", kDirection[direction], mode);
}

std::string CModalCombination::InertiaCaseLabel(int direction, int mode)
{
    return kyFormat("INERTIA_LOADCASE_%s_MODE_%d", kDirection[direction], mode);
}

// Tests the prefix only, so any label that begins this way is taken for an inertia combination,
// whatever follows.
bool CModalCombination::IsInertiaCombLabel(const std::string& label)
{
    return label.starts_with(kCombPrefix);
}

bool CModalCombination::IsInertiaCaseLabel(const std::string& label)
{
    return label.starts_with(kCasePrefix);
}

// Finds, per direction, the mode with the largest participation as a zero-based index. -1 means
// none: either the option is off or no participation is above zero. The comparison is strict, so
// the first of equal modes wins: 0.2, 0.6, 0.6 gives index 1.
void CModalCombination::FindDominantModes()
{
    // Reset before the option is tested, so that switching it off also removes indices left from
    // an earlier call.
    for (int& d : m_nDominantMode)
        d = -1;
    const CkyStruct& m = *m_pModel;
    if (!m.m_bDominantModeSign)
        return;
    for (int d = 0; d < 3; ++d) {
        double largest = 0.0;
        for (std::size_t k = 0; k < m.m_SpectrumResults.size(); ++k)
            if (m.m_SpectrumResults[k].participation[d] > largest) {
                largest = m.m_SpectrumResults[k].participation[d];
                m_nDominantMode[d] = static_cast<int>(k);
            }
    }
}

// Returns false only when there are no spectrum results to combine. Otherwise m_WorkResult holds
// the combined set on return, either reused or newly calculated.
bool CModalCombination::CalcResults()
{
    CkyStruct& m = *m_pModel;
    if (m.m_SpectrumResults.empty())
        return false;
    // Done before the cache is tested, so m_nDominantMode is up to date even when the stored
    // result is reused.
    FindDominantModes();
    // These four values are all that the reuse test compares. After a change to the modal results
    // themselves, m_WorkResult has to be emptied, or the earlier set is returned.
    const CkyStruct::kySpectrumCombSettings settings{m.m_nModalCombination, m.m_dDamping, m.m_dDirectionFactor,
                                                     m.m_bDominantModeSign};
    // The cache stands only for the settings it was combined with.
    if (!m.m_WorkResult.displacements.empty() && m.m_SpectrumCombSettings == settings)
        return true;
    m.m_WorkResult.clear();

    for (int d = 0; d < 3; ++d) {
        if (m.m_dDirectionFactor[d] == 0.0)
            continue;
        // The participations of all modes are added per direction: 0.55 + 0.30 + 0.08 = 0.93 is
        // reported as OK, 0.85 as a warning. The message doesn't stop the calculation.
        double sum = 0.0;
        for (const kyResponseSpectrumResult& r : m.m_SpectrumResults)
            sum += r.participation[d];
        m.list_msg(kyFormat("Mass Participation Factor in %s direction = %.3f (must be greater than 0.90)",
                            kDirection[d], sum),
                   sum < 0.9 ? "WARNING" : "OK");
    }

    // Each step reads the modal records and fills its own part of the result, so none of them
    // needs the output of another.
    CombineDisplacements();
    CombineSupportReactions();
    CombineConstraintForces();
    CombineBaseShear();
    CombineNodalSpringReactions();
    CombineCoupledSpringReactions();
    CombineLineSpringReactions();
    CombineSurfaceSpringReactions();
    CombineMemberEndForces();
    CombineMemberSegmentalResults();
    CombineShell4Stresses();
    CombineBrickStresses();
    // Stored after the last step, so the settings describe a completed set.
    m.m_SpectrumCombSettings = settings;
    return true;
}

// Runs over every node of the model; a node without modal records gets zeros.
void CModalCombination::CombineDisplacements()
{
    combine6(*this, &kyCombResult::displacements, numbers_of(m_pModel->m_Nodes));
}

void CModalCombination::CombineSupportReactions()
{
    combine6(*this, &kyCombResult::reactions, numbers_of(m_pModel->m_Supports));
}

void CModalCombination::CombineNodalSpringReactions()
{
    combine6(*this, &kyCombResult::nodalSpringReactions, numbers_of(m_pModel->m_NodalSprings));
}

void CModalCombination::CombineCoupledSpringReactions()
{
    combine6(*this, &kyCombResult::coupledSpringReactions, numbers_of(m_pModel->m_CoupledSprings));
}

void CModalCombination::CombineLineSpringReactions()
{
    combine6(*this, &kyCombResult::lineSpringReactions, numbers_of(m_pModel->m_LineSprings));
}

void CModalCombination::CombineSurfaceSpringReactions()
{
    combine6(*this, &kyCombResult::shell4SpringReactions, numbers_of(m_pModel->m_Shell4Springs));
}

void CModalCombination::CombineShell4Stresses()
{
    combine_stress(*this, &kyCombResult::shell4Stresses, numbers_of(m_pModel->m_Shell4s));
}

void CModalCombination::CombineBrickStresses()
{
    combine_stress(*this, &kyCombResult::brickStresses, numbers_of(m_pModel->m_Bricks));
}

// Has its own loop because only the two values are combined. Nodes and degrees of freedom are
// copied from the model's constraint, since a modal combination of them would have no meaning.
void CModalCombination::CombineConstraintForces()
{
    CkyStruct& m = *m_pModel;
    const Pass p(m, m_nDominantMode);
    if (p.n == 0)
        return;
    std::vector<kyMultiDofConstraintForce>& out = m.m_WorkResult.constraintForces;
    out.clear();
    const auto index = make_index(m, &kyCombResult::constraintForces);
    for (const kyMultiDofConstraint& c : m.m_MultiDofConstraints) {
        kyMultiDofConstraintForce r(c.number);
        r.dof1 = c.dof1;
        r.dof2 = c.dof2;
        r.node1 = c.node1;
        r.node2 = c.node2;
        for (int d = 0; d < 3; ++d) {
            if (!p.excited(d))
                continue;
            const auto modal = modal_values<kyMultiDofConstraintForce>(
                p, index, d, c.number, [](const kyMultiDofConstraintForce& x) { return x; });
            const kyMultiDofConstraintForce s = p.combine(modal, d);
            r.value1 += p.factor(d) * s.value1;
            r.value2 += p.factor(d) * s.value2;
        }
        out.push_back(r);
    }
}

// The order of summing matters. Under SRSS, let one support react with 3 and 4 in two modes and
// another with 3 and -4. The modal totals are 6 and 0, giving 6, whereas adding the combined
// reactions 5 and 5 would give 10.
void CModalCombination::CombineBaseShear()
{
    CkyStruct& m = *m_pModel;
    const Pass p(m, m_nDominantMode);
    if (p.n == 0)
        return;
    // Cleared before the loop; the number -1 marks a record that belongs to no single support.
    m.m_SpectrumBaseShear = kyResult6Val(-1);
    const auto index = make_index(m, &kyCombResult::reactions);
    kyResult6Val total(-1);
    for (int d = 0; d < 3; ++d) {
        if (!p.excited(d))
            continue;
        // Each mode's total reaction, combined over the modes: not the sum of the combined reactions.
        std::vector<kyResult6Val> modal(static_cast<std::size_t>(p.n), kyResult6Val(-1));
        // Adds up the supports within each mode, with signs kept, so that opposite reactions
        // cancel before the modes are combined.
        for (const kySupt& s : m.m_Supports)
            for (int k = 0; k < p.n; ++k)
                if (const kyResult6Val* r = lookup(index, p.combs[d][static_cast<std::size_t>(k)], s.number))
                    add6(modal[static_cast<std::size_t>(k)].values, r->values, 1.0);
        add6(total.values, p.combine(modal, d).values, p.factor(d));
    }
    m.m_SpectrumBaseShear = total;
}

// The two ends are combined independently of each other, each from the same modal records. The end
// positions are set here, 0 by default at the start and 1.0 at the end, as the combination isn't
// meant to supply them.
void CModalCombination::CombineMemberEndForces()
{
    CkyStruct& m = *m_pModel;
    const Pass p(m, m_nDominantMode);
    if (p.n == 0)
        return;
    std::vector<kyBmEndVMD>& out = m.m_WorkResult.memberEndForces;
    out.clear();
    const auto index = make_index(m, &kyCombResult::memberEndForces);
    for (const kyBm& b : m.m_Members) {
        kyBmEndVMD r(b.number);
        r.startForces = kyVMD{};
        r.endForces = kyVMD{};
        r.endForces.position = 1.0;
        for (int d = 0; d < 3; ++d) {
            if (!p.excited(d))
                continue;
            const auto first =
                modal_values<kyVMD>(p, index, d, b.number, [](const kyBmEndVMD& x) { return x.startForces; });
            const auto second =
                modal_values<kyVMD>(p, index, d, b.number, [](const kyBmEndVMD& x) { return x.endForces; });
            addDirectionalStress(r.startForces, p.combine(first, d), m.m_dDirectionFactor.data(), d);
            addDirectionalStress(r.endForces, p.combine(second, d), m.m_dDirectionFactor.data(), d);
        }
        out.push_back(r);
    }
}

// Builds each member's diagram at fresh stations from BREAK_POINTS() and reads every modal diagram
// there, so the modal stations need not coincide with them.
void CModalCombination::CombineMemberSegmentalResults()
{
    CkyStruct& m = *m_pModel;
    const Pass p(m, m_nDominantMode);
    if (p.n == 0)
        return;
    std::vector<kyBmVMD>& out = m.m_WorkResult.memberDiagrams;
    out.clear();
    // clear() keeps the memory; this asks for its return before the diagrams, one entry per
    // station and member, are built again.
    out.shrink_to_fit();
    const auto index = make_index(m, &kyCombResult::memberDiagrams);
    for (const kyBm& b : m.m_Members) {
        kyBmEx ex;
        CkyBmGroup::GetBeamEx(ex, b, m, 0);
        const double L = ex.length;
        std::vector<double> stations;
        BREAK_POINTS(stations, {}, {}, L, static_cast<int>(m.m_nMemberSegments), nullptr);
        kyBmVMD r(b.number);
        for (double x : stations) {
            // Positions are fractions of the length: x = 1.5 on a member of 6 gives 0.25. A member
            // of no length uses 0, which avoids a division by zero.
            const double t = L > 0.0 ? x / L : 0.0;
            kyVMD acc;
            acc.position = t;
            for (int d = 0; d < 3; ++d) {
                if (!p.excited(d))
                    continue;
                // An element without a diagram (inactive) adds nothing rather than failing the pass.
                const auto modal = modal_values<kyVMD>(p, index, d, b.number, [&](const kyBmVMD& diagram) {
                    return diagram.stations.empty() ? kyVMD{}
                                                    : diagram_at(m, diagram.stations, t, &CkyStruct::GetVMD_At);
                });
                // All directions gather in the same station record, whose position was set before
                // the loop.
                addDirectionalStress(acc, p.combine(modal, d), m.m_dDirectionFactor.data(), d);
            }
            r.stations.push_back(acc);
        }
        out.push_back(std::move(r));
    }
}

void CModalCombination::AddDisplacements()
{
    add6_to_combinations(*m_pModel, &kyCombResult::displacements);
}

void CModalCombination::AddSupportReactions()
{
    add6_to_combinations(*m_pModel, &kyCombResult::reactions);
}

void CModalCombination::AddNodalSpringReactions()
{
    add6_to_combinations(*m_pModel, &kyCombResult::nodalSpringReactions);
}

void CModalCombination::AddCoupledSpringReactions()
{
    add6_to_combinations(*m_pModel, &kyCombResult::coupledSpringReactions);
}

void CModalCombination::AddLineSpringReactions()
{
    add6_to_combinations(*m_pModel, &kyCombResult::lineSpringReactions);
}

void CModalCombination::AddSurfaceSpringReactions()
{
    add6_to_combinations(*m_pModel, &kyCombResult::shell4SpringReactions);
}

// Both ends take the same factor, and add_vmd() leaves their positions untouched.
void CModalCombination::AddMemberEndForces()
{
    add_to_combinations(*m_pModel, &kyCombResult::memberEndForces, [](kyBmEndVMD& q, const kyBmEndVMD& s, double a) {
        add_vmd(q.startForces, s.startForces, a);
        add_vmd(q.endForces, s.endForces, a);
    });
}

// The stations of the target combination are kept, and the spectrum diagram is read at each of
// their positions, since the two diagrams may be divided differently. Without spectrum stations
// the member is left as it is.
void CModalCombination::AddMemberSegmentalResults()
{
    CkyStruct& m = *m_pModel;
    add_to_combinations(m, &kyCombResult::memberDiagrams, [&m](kyBmVMD& q, const kyBmVMD& s, double a) {
        if (s.stations.empty())
            return;
        for (kyVMD& v : q.stations)
            add_vmd(v, diagram_at(m, s.stations, v.position, &CkyStruct::GetVMD_At), a);
    });
}

void CModalCombination::AddShell4Stresses()
{
    add_to_combinations(*m_pModel, &kyCombResult::shell4Stresses,
                        [](kyShellStress& q, const kyShellStress& s, double a) {
                            // Places the combination's factor in slot 0 and names direction 0, so
                            // the helper for directional sums serves as a plain scaled addition.
                            // The already combined stresses must not be multiplied by the
                            // direction factors again.
                            const double f[3] = {a, 0.0, 0.0};
                            addDirectionalStress(q, s, f, 0);
                        });
}

void CModalCombination::AddBrickStresses()
{
    add_to_combinations(*m_pModel, &kyCombResult::brickStresses,
                        [](kyBrickStress& q, const kyBrickStress& s, double a) {
                            // The same arrangement as for shells: the only factor in play is that
                            // of the load combination, at index 0.
                            const double f[3] = {a, 0.0, 0.0};
                            addDirectionalStress(q, s, f, 0);
                        });
}
