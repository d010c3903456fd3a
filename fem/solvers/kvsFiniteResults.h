// Whether a solution and the results recovered from it are numbers. A load, stiffness or mass too large for
// double precision overflows in the solution and spreads infinities and NaNs through everything after it;
// such results must never pass for an answer.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "fem/model/kyCombResult.h"
#include "qfloat128/double128.h"
#include "tools/kyResultRecords.h"

namespace kvsFiniteResults {

inline bool finite(std::span<const double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Entry 0 of a load vector is unused. Each entry must also survive its conversion to the double results.
inline bool finite(const std::vector<kvsDouble128NS::double128>& vector)
{
    for (std::size_t k = 1; k < vector.size(); ++k)
        if (!std::isfinite(static_cast<double>(vector[k])))
            return false;
    return true;
}

template <typename T, std::size_t N> std::span<const double> flat(const T (&a)[N])
{
    return {reinterpret_cast<const double*>(a), sizeof a / sizeof(double)};
}

inline bool finite(const kyVMD& p)
{
    const double v[] = {p.position, p.Fx, p.Fy, p.Fz, p.Mx, p.My, p.Mz, p.Dy, p.Dz};
    return finite(v);
}

inline bool finite(const std::vector<kyResult6Val>& list)
{
    for (const kyResult6Val& r : list)
        if (!finite(r.values))
            return false;
    return true;
}

inline bool finite(const kyCombResult& r)
{
    for (const auto* list : {&r.displacements, &r.reactions, &r.nodalSpringReactions, &r.coupledSpringReactions,
                             &r.lineSpringReactions, &r.shell3SpringReactions, &r.shell4SpringReactions})
        if (!finite(*list))
            return false;
    for (const kyMultiDofConstraintForce& f : r.constraintForces)
        if (!std::isfinite(f.value1) || !std::isfinite(f.value2))
            return false;
    for (const auto* list : {&r.shell3Stresses, &r.shell4Stresses})
        for (const kyShellStress& s : *list)
            if (!finite(flat(s.membrane)) || !finite(flat(s.plate)) || !finite(flat(s.stress)) ||
                !finite(flat(s.membraneNodal)) || !finite(flat(s.plateNodal)))
                return false;
    for (const kyBrickStress& s : r.brickStresses)
        if (!finite(flat(s.stress)))
            return false;
    for (const kyFEM& f : r.fixedEndForces)
        if (!finite(flat(f.fixedEndForces)))
            return false;
    for (const kyBmEndVMD& e : r.memberEndForces)
        if (!finite(e.startForces) || !finite(e.endForces))
            return false;
    for (const kyBmVMD& d : r.memberDiagrams)
        for (const kyVMD& p : d.stations)
            if (!finite(p))
                return false;
    return true;
}

inline bool finite(const std::vector<kyEigenResult>& modes)
{
    for (const kyEigenResult& m : modes)
        if (!std::isfinite(m.eigenvalue) || !std::isfinite(m.errorMeasure) || !finite(m.shape))
            return false;
    return true;
}

inline bool finite(const std::vector<kyResponseSpectrumResult>& modes)
{
    for (const kyResponseSpectrumResult& m : modes) {
        if (!std::isfinite(m.eigenvalue) || !finite(m.participation))
            return false;
        for (int d = 0; d < 3; ++d)
            if (!finite(m.modalDisplacements[d]) || !finite(m.inertialForces[d]))
                return false;
    }
    return true;
}

} // namespace kvsFiniteResults
