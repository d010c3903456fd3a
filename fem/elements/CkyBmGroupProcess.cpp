// The beam group's passes over all members: stiffness assembly, member loads and end forces.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "fem/elements/CkyBmGroup.h"
#include "fem/elements/MemberFixedEndForces.h"
#include "fem/elements/kvsElementThreads.h"
#include "fem/elements/kyFrameTransformation.h"
#include "fem/model/CkyModelData.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/system/kyGlobalSystem.h"
#include "fem/system/kySolutionData.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

// Position of the node in the number-sorted node vector, counted from 1: its sequence index.
int node_index(const std::vector<kyNd>& nodes, int number)
{
    // Needs m_Nodes in ascending number order. With nodes 10, 20 and 30, number 20 is found at
    // offset 1 and returns 2, while 25 lands on node 30 and throws because the numbers differ.
    const auto it =
        std::lower_bound(nodes.begin(), nodes.end(), number, [](const kyNd& n, int v) { return n.number < v; });
    if (it == nodes.end() || it->number != number)
        throw kyException(kyFormat("error finding %s %ld", kyNd::name(), static_cast<long>(number)));
    return static_cast<int>(it - nodes.begin()) + 1;
}

// The run of loads that belong to one member, from a list that must be sorted by number; both ends
// are equal when the member has none. equal_range calls the comparison with the number on either
// side, so the generic lambda picks its branch by the type of its first argument.
template <typename T>
std::pair<typename std::vector<T>::const_iterator, typename std::vector<T>::const_iterator>
member_range(const std::vector<T>& loads, int number)
{
    return std::equal_range(loads.begin(), loads.end(), number, [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, int>)
            return a < b.number;
        else
            return a.number < b;
    });
}

// A projected load is given per unit of the member's length projected on the plane normal to its global
// direction: per unit of member length it is that much smaller.
void unproject(std::vector<kyLnLoad>& lines, std::vector<kyPtLoad>& points, const kyPoint& axis)
{
    const double c[3] = {axis.x, axis.y, axis.z};
    for (kyLnLoad& l : lines) {
        if (l.coordinate_type != 2)
            continue;
        // The double modulo brings any direction, also a negative one, into 0..2: 4 becomes 1 and
        // -1 becomes 2.
        const double cd = c[((l.direction % 3) + 3) % 3];
        // This is the sine of the angle between the member and the load direction. For an axis of
        // (0.6, 0.8, 0) and direction 1, cd is 0.8 and the factor 0.6, so 10 per projected length
        // becomes 6 per member length. The max keeps rounding in cd from putting a negative number
        // under the root.
        const double factor = std::sqrt(std::max(0.0, 1.0 - cd * cd));
        l.value1 *= factor;
        l.value2 *= factor;
        l.coordinate_type = 1;
    }
    // A concentrated load has no length to project.
    for (kyPtLoad& p : points)
        if (p.coordinate_type == 2)
            p.coordinate_type = 1;
}

} // namespace

// The first callback only reads the model and fills its own matrix. Changes to members, flags and
// the message list are kept in the second, which decides whether the matrix counts. Both test
// loses(), so a member skipped by the first is the one flagged by the second.
void CkyBmGroup::ProcessStiffness(kySolutionData& data, int comb)
{
    CkyModelData& s = *m_pStruct;
    // Stays false in the linear phase and until the combination has displacements, because
    // axialForce cannot be judged against a result before then.
    const bool previous = comb != -1 && comb >= 0 && comb < static_cast<int>(s.m_CombResults.size()) &&
                          !s.m_CombResults[static_cast<std::size_t>(comb)].displacements.empty();
    kyGlobalSystem& system = GlobalSystem(s, data);
    const int n = static_cast<int>(s.m_Members.size());
    // A tension- or compression-only member whose last force it cannot carry, once its state has been tried.
    auto loses = [previous](const kyBm& m) {
        // With nonlinear 2 and an axialForce of 5, the member stays while previous is false and is
        // dropped once it is true. Other values of nonlinear fail the second condition, so such
        // members are kept whatever their force.
        return (previous || (m.nonlinear != 1 && m.nonlinear != 2)) &&
               ((m.nonlinear == 2 && m.axialForce > 0.0) || (m.nonlinear == 1 && m.axialForce < 0.0));
    };
    AssembleElementsOnThreads<12>(
        s, system, data.memberLM, n, -1,
        [&](int e, kyElementMatrix<12>& out) {
            const kyBm& m = s.m_Members[static_cast<std::size_t>(e)];
            if (m.inactive || m.memberFlag || loses(m))
                return false;
            kyBmEx ex;
            GetBeamEx(ex, m, s, 1);
            if (ex.length == 0.0)
                throw kyException("zero member length encountered");
            const kyFrameTransformation frame = Transformation(ex, comb);
            double k[144];
            ElemStiffness(k, ex, frame);
            frame.StiffnessToGlobal(&out.K[0][0], k);
            return true;
        },
        [&](int e, kyElementMatrix<12>&, bool computed) {
            kyBm& m = s.m_Members[static_cast<std::size_t>(e)];
            if (m.inactive || m.memberFlag)
                return false;
            // Setting memberFlag takes the member out of later assembly and of ProcessStresses as
            // well, and since the test above then returns early, the message is given once for as
            // long as the flag stays set.
            if (loses(m)) {
                m.memberFlag = 1;
                s.m_bNonlinearFailed = 1;
                s.list_msg_and_log(
                    kyFormat("Member %d is ignored due to tension or compression only characteristics", m.number),
                    "...");
                return false;
            }
            // No member has been dropped here, but one with nonlinear 1 or 2 has gone in without
            // its force being checked, so the flag is raised for it too.
            if (!previous && (m.nonlinear == 1 || m.nonlinear == 2))
                s.m_bNonlinearFailed = 1;
            return computed;
        });
}

// Loads from all cases of the combination are scaled and collected per member first, so each
// loaded member ends up with a single record. The records are rebuilt on every call, but the load
// vector is added to, so a second call on the same vector would count the member loads twice.
void CkyBmGroup::ProcessElemLoads(int comb)
{
    CkyModelData& s = *m_pStruct;
    // A comb of -1 turns into a huge index here and makes at() throw, so this pass cannot run
    // outside a combination.
    kyCombResult& result = s.m_CombResults.at(static_cast<std::size_t>(comb));
    const kyLoadComb& combination = s.m_LoadCombs.at(static_cast<std::size_t>(comb));
    result.fixedEndForces.clear();
    // Without a load vector the fixed-end forces are still recorded and only the nodal loads are
    // left out.
    std::vector<CkyModelData::double128>* loadVector =
        comb < static_cast<int>(s.m_LoadVectors.size()) ? &s.m_LoadVectors[static_cast<std::size_t>(comb)] : nullptr;

    struct CaseTerm {
        const kyCaseLoad* loads;
        double factor;
        bool selfWeight;
    };
    std::vector<CaseTerm> terms;
    for (const kyLoadCombItem& item : combination.items) {
        // An item whose label matches no case contributes nothing and raises no error.
        const int index = FindCaseIndex(s.m_LoadCases, item.caseLabel);
        if (index < 0 || index >= static_cast<int>(s.m_CaseLoads.size()))
            continue;
        terms.push_back({&s.m_CaseLoads[static_cast<std::size_t>(index)], item.factor,
                         index == s.m_nSelfWeightCase && s.m_dSelfWeightFactor != 0.0});
    }

    std::vector<kyPtLoad> points;
    std::vector<kyLnLoad> lines;
    std::vector<kyThermalLoad> thermals;
    for (const kyBm& m : s.m_Members) {
        // Not part of the structure: neither its weight nor its loads may reach the nodes.
        if (m.inactive)
            continue;
        points.clear();
        lines.clear();
        thermals.clear();
        for (const CaseTerm& t : terms) {
            const auto [p0, p1] = member_range(t.loads->ptLoads, m.number);
            for (auto it = p0; it != p1; ++it) {
                // Scaling is done on a copy, since the case's own loads are shared by every
                // combination that names it.
                kyPtLoad q = *it;
                q.value *= t.factor;
                points.push_back(q);
            }
            const auto [l0, l1] = member_range(t.loads->lnLoads, m.number);
            for (auto it = l0; it != l1; ++it) {
                kyLnLoad q = *it;
                q.value1 *= t.factor;
                q.value2 *= t.factor;
                lines.push_back(q);
            }
            const auto [h0, h1] = member_range(t.loads->memberThermalLoads, m.number);
            for (auto it = h0; it != h1; ++it) {
                kyThermalLoad q = *it;
                q.temperature *= t.factor;
                thermals.push_back(q);
            }
            // Self-weight enters as one more uniform line load along the gravity axis, so it takes
            // the same path as the user's loads. With Density 78.5, A 0.01, m_dSelfWeightFactor -1
            // and a case factor of 1.35, the value is -1.05975; the sign comes from the factors.
            if (t.selfWeight && !m.selfWeightExcluded) {
                kySect section;
                GetRecordById(section, s.m_Sections, m.sect);
                kyMat material;
                GetRecordById(material, s.m_Materials, m.mat);
                kyLnLoad w(m.number);
                w.coordinate_type = 1;
                w.distance_type = 0;
                w.direction = s.m_nGravityAxis;
                w.distance1 = 0.0;
                w.distance2 = 1.0;
                // A rigid link gets a load of zero and not no load, so it still passes the test
                // for empty lists below and receives a record.
                const bool rigid = EqualNoCase(section.label, "RIGID_LINK");
                w.value1 = w.value2 = rigid ? 0.0 : material.Density * section.A * s.m_dSelfWeightFactor * t.factor;
                lines.push_back(w);
            }
        }
        // A member without loads gets no record; GetBeamEndForces relies on the failed lookup to
        // leave its forces unchanged.
        if (points.empty() && lines.empty() && thermals.empty())
            continue;

        kyBmEx ex;
        GetBeamEx(ex, m, s, 1);
        const kyFrameTransformation frame = Transformation(ex, comb);
        double block[6][6];
        frame.Rotation6(block);
        // This has to come before LocalizeLoads: the direction of a projected load refers to
        // global axes and is compared with the global components of the member's x axis.
        unproject(lines, points, ex.localAxes[0]);
        LocalizeLoads(points, lines, block);

        kyFEM record(m.number);
        double* fem = &record.fixedEndForces[0][0];
        const std::string& r1 = ex.releases.end1_Flag;
        const std::string& r2 = ex.releases.end2_Flag;
        FEM_POINT(points.cbegin(), points.cend(), ex.length, r1, r2, fem);
        FEM_LINE(lines.cbegin(), lines.cend(), ex.length, r1, r2, fem);
        for (const kyThermalLoad& h : thermals) {
            if (h.temperature == 0.0)
                continue;
            // For E 200e6, A 0.01, Alpha 1.2e-5 and a rise of 10, f is 240. The start gets -240
            // and the end +240 along local x, which pushes the ends apart. The record therefore
            // holds loads acting on the nodes, not the reactions of clamped ends, and
            // GetBeamEndForces subtracts it.
            const double f = ex.material.E * ex.section.A * ex.material.Alpha * h.temperature;
            fem[0] -= f;
            fem[6] += f;
        }
        // Must precede both the record and the nodal loads, so that the two carry the same
        // condensed forces.
        CondenseReleasedLoads(fem, ex, frame);
        // Records follow the order of m_Members, which has to be ascending by number for the
        // binary search in GetBeamEndForces.
        result.fixedEndForces.push_back(record);

        if (!loadVector || loadVector->empty() || s.m_ppEquationNumbers.empty())
            continue;
        for (int end = 0; end < 2; ++end) {
            const int node = node_index(s.m_Nodes, ex.nodes[end].number);
            const double* local = fem + 6 * end;
            double global[6];
            kyFrameTransformation::EndToGlobal(global, block, local);
            for (int d = 0; d < 6; ++d) {
                // Rows 1 to 6 are the freedoms and the column is the node's sequence index from 1.
                // A freedom without an equation has no positive number, so its share of the load
                // is dropped here, and entry 0 of the vector is not touched.
                const int eq = s.m_ppEquationNumbers[d + 1][node];
                if (eq > 0 && static_cast<std::size_t>(eq) < loadVector->size())
                    (*loadVector)[static_cast<std::size_t>(eq)] += global[d];
            }
        }
    }
}

// Computes k u minus the recorded member loads. The displacements come from m_LoadVectors, the
// same storage ProcessElemLoads adds loads to, so the system must have been solved in place before
// this call.
void CkyBmGroup::GetBeamEndForces(double f[12], kyBm member, int comb)
{
    CkyModelData& s = *m_pStruct;
    kyBmEx ex;
    GetBeamEx(ex, member, s, 1);
    const kyFrameTransformation frame = Transformation(ex, comb);
    double k[144];
    ElemStiffness(k, ex, frame);

    // Freedoms without an equation keep a displacement of zero.
    double u[12] = {};
    const std::vector<CkyModelData::double128>* v = comb >= 0 && comb < static_cast<int>(s.m_LoadVectors.size())
                                                        ? &s.m_LoadVectors[static_cast<std::size_t>(comb)]
                                                        : nullptr;
    if (v && !v->empty() && !s.m_ppEquationNumbers.empty()) {
        for (int end = 0; end < 2; ++end) {
            const int node = node_index(s.m_Nodes, ex.nodes[end].number);
            for (int d = 0; d < 6; ++d) {
                const int eq = s.m_ppEquationNumbers[d + 1][node];
                if (eq > 0 && static_cast<std::size_t>(eq) < v->size())
                    u[6 * end + d] = static_cast<double>((*v)[static_cast<std::size_t>(eq)]);
            }
        }
    }
    frame.EndForces(f, k, u);

    if (comb >= 0 && comb < static_cast<int>(s.m_CombResults.size())) {
        const std::vector<kyFEM>& fems = s.m_CombResults[static_cast<std::size_t>(comb)].fixedEndForces;
        // The loads were assembled as if they acted on the nodes, so they are taken off again to
        // get the true end forces. With no displacement, the thermal example of 240 gives +240 at
        // the start and -240 at the end, which is compression.
        const auto it = std::lower_bound(fems.begin(), fems.end(), kyFEM(member.number));
        if (it != fems.end() && it->number == member.number) {
            const double* r = &it->fixedEndForces[0][0];
            for (int i = 0; i < 12; ++i)
                f[i] -= r[i];
        }
    }
}

void CkyBmGroup::ProcessStresses(int comb)
{
    CkyModelData& s = *m_pStruct;
    // The vector must have one entry more than there are equations, as numbering starts at 1. The
    // message also counts from 1, so comb 0 is reported as combination 1.
    if (comb < 0 || comb >= static_cast<int>(s.m_LoadVectors.size()) ||
        s.m_LoadVectors[static_cast<std::size_t>(comb)].size() != static_cast<std::size_t>(s.m_nEquations) + 1 ||
        comb >= static_cast<int>(s.m_CombResults.size()))
        throw kyException(kyFormat("Load combination %d has not been solved", comb + 1));
    std::vector<kyBmEndVMD>& out = s.m_CombResults[static_cast<std::size_t>(comb)].memberEndForces;
    const std::size_t n = s.m_Members.size();
    // All slots exist before the loop, so each call writes to its own element and the vector does
    // not move underneath the others.
    out.assign(n, kyBmEndVMD());
    // Each member's end forces are its own; a failure leaves the members before it.
    RecoverElementsOnThreads(
        s, n, -1,
        [&](std::size_t k) {
            const kyBm& m = s.m_Members[k];
            kyBmEndVMD& r = out[k];
            r = kyBmEndVMD(m.number);
            // An inactive or dropped member keeps a record with its number and default forces, so
            // position k in the results still matches position k in m_Members.
            if (m.inactive || m.memberFlag)
                return;
            double f[12];
            GetBeamEndForces(f, m, comb);
            kyVMD* ends[2] = {&r.startForces, &r.endForces};
            for (int e = 0; e < 2; ++e) {
                const double* g = f + 6 * e;
                ends[e]->Fx = g[0];
                ends[e]->Fy = g[1];
                ends[e]->Fz = g[2];
                ends[e]->Mx = g[3];
                ends[e]->My = g[4];
                ends[e]->Mz = g[5];
            }
        },
        [&](std::size_t k) { out.resize(k); });
}
