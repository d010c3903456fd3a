// One pass of the response spectrum combination: the static results of the inertia combinations
// ("INERTIA_LOADCOMB_<dir>_MODE_<k>") are combined over the modes of each excited direction, the directions
// are summed with their factors into the model's spectrum result, and that result is added, scaled, into the
// combinations that carry a response spectrum factor. Made on the stack for one call.
#pragma once

#include <string>
#include <vector>

#include "fem/model/kyCombResult.h"

class CkyStruct;

class CModalCombination {
public:
    explicit CModalCombination(CkyStruct* model) : m_pModel(model) {}

    // False when the model has no modal spectrum results; true with the cache standing or refilled.
    bool CalcResults();
    // Per direction the mode with the largest participation (first of equals), -1 with signage off or none.
    void FindDominantModes();

    void CombineDisplacements();
    void CombineSupportReactions();
    void CombineConstraintForces();
    void CombineBaseShear();
    void CombineNodalSpringReactions();
    void CombineCoupledSpringReactions();
    void CombineLineSpringReactions();
    void CombineSurfaceSpringReactions();
    void CombineMemberEndForces();
    void CombineMemberSegmentalResults();
    void CombineShell4Stresses();
    void CombineBrickStresses();

    void AddDisplacements();
    void AddSupportReactions();
    void AddNodalSpringReactions();
    void AddCoupledSpringReactions();
    void AddLineSpringReactions();
    void AddSurfaceSpringReactions();
    void AddMemberEndForces();
    void AddMemberSegmentalResults();
    void AddShell4Stresses();
    void AddBrickStresses();

    CkyStruct* m_pModel = nullptr;
    int m_nDominantMode[3] = {-1, -1, -1};

    // "INERTIA_LOADCOMB_X_MODE_1" and its case twin; mode counted from 1.
    static std::string InertiaCombLabel(int direction, int mode);
    static std::string InertiaCaseLabel(int direction, int mode);
    static bool IsInertiaCombLabel(const std::string& label);
    static bool IsInertiaCaseLabel(const std::string& label);

private:
    template <typename Record, typename Combine>
    void combine(std::vector<Record> kyCombResult::*vector, const std::vector<int>& entities, Combine sum);
    // Combination index of each excited direction and mode, -1 for a direction not excited or a missing one.
    std::vector<int> inertia_combs(int direction) const;
    std::vector<double> omegas() const;
};
