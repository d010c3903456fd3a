/*
 * Runs the modal combination of a response spectrum analysis and turns the modal inertia forces
 * into ordinary static load cases. The combination itself is done by CModalCombination, built
 * afresh on the model for each call; the methods here fix the order of its steps. The conversion
 * reads m_SpectrumResults and writes load cases, combinations and nodal loads, matching them by
 * generated labels so that a repeated run reuses them.
 */
#include <cmath>
#include <set>
#include <utility>

#include "fem/model/CkyStruct.h"
#include "fem/solvers/CModalCombination.h"
#include "tools/kvsGeneralTools.h"

bool CkyStruct::GetResponseSpectrumResults()
{
    CModalCombination mc(this);
    return mc.CalcResults();
}

void CkyStruct::ConvertInertiaForces()
{
    // Clears every inertia case, including those of modes or directions that the present run no
    // longer has; the loops below would not reach them and old forces would stay.
    for (std::size_t i = 0; i < m_LoadCases.size() && i < m_CaseLoads.size(); ++i)
        if (CModalCombination::IsInertiaCaseLabel(m_LoadCases[i].label))
            m_CaseLoads[i].ndLoads.clear();

    const int modes = static_cast<int>(m_SpectrumResults.size());
    for (int d = 0; d < 3; ++d) {
        if (m_dDirectionFactor[d] == 0.0)
            continue;
        // Modes count from 1 in the labels but from 0 in m_SpectrumResults: mode 3 reads entry 2.
        for (int k = 1; k <= modes; ++k) {
            const std::string caseLabel = CModalCombination::InertiaCaseLabel(d, k);
            if (FindCaseIndex(m_LoadCases, caseLabel) < 0) {
                kyLoadCase lc(static_cast<int>(m_LoadCases.size()) + 1);
                lc.label = cut_text(caseLabel, kLabelChars);
                lc.type = "Earthquake-E";
                m_LoadCases.push_back(lc);
            }
            const std::string combLabel = CModalCombination::InertiaCombLabel(d, k);
            int c = FindCombIndex(m_LoadCombs, combLabel);
            if (c < 0) {
                m_LoadCombs.emplace_back(combLabel);
                c = static_cast<int>(m_LoadCombs.size()) - 1;
            }
            // Assigned, not appended, so converting again leaves one item of factor 1.0.
            m_LoadCombs[static_cast<std::size_t>(c)].items = {kyLoadCombItem(caseLabel, 1.0)};
        }
    }
    OnAddMoreLoadCase();
    OnAddMoreLoadCombination();

    // Inertia acts only where there is mass.
    std::set<std::pair<int, int>> massDofs;
    // Keys are node and direction, so a mass listed in both tables counts once.
    for (const std::vector<kyNdLoad>* masses : {&m_LoadMasses, &m_Masses})
        for (const kyNdLoad& r : *masses)
            massDofs.insert({r.number, r.direction});

    for (int d = 0; d < 3; ++d) {
        if (m_dDirectionFactor[d] == 0.0)
            continue;
        for (int k = 1; k <= modes; ++k) {
            // Needs the first pass, which gave each direction and mode taken here its case; a
            // negative index would wrap in the cast.
            const int c = FindCaseIndex(m_LoadCases, CModalCombination::InertiaCaseLabel(d, k));
            std::vector<kyNdLoad>& loads = m_CaseLoads[static_cast<std::size_t>(c)].ndLoads;
            loads.clear();
            for (const kyResult6Val& f : m_SpectrumResults[static_cast<std::size_t>(k - 1)].inertialForces[d])
                for (int j = 0; j < 6; ++j)
                    if (massDofs.count({f.number, j}) && std::abs(f.values[j]) > m_dRoundOff) {
                        kyNdLoad load(f.number);
                        load.direction = j;
                        load.value = f.values[j];
                        loads.push_back(load);
                    }
        }
    }
}

namespace {

void add_all(CModalCombination& mc)
{
    mc.AddDisplacements();
    mc.AddSupportReactions();
    mc.AddNodalSpringReactions();
    mc.AddCoupledSpringReactions();
    mc.AddLineSpringReactions();
    mc.AddSurfaceSpringReactions();
    mc.AddMemberEndForces();
    mc.AddMemberSegmentalResults();
    mc.AddShell4Stresses();
    mc.AddBrickStresses();
}

} // namespace

void CkyStruct::CalcModalCombinationResult()
{
    m_WorkResult.clear();
    CModalCombination mc(this);
    mc.CalcResults();
    mc.FindDominantModes();
    add_all(mc);
}

// Unlike CalcModalCombinationResult, neither clears m_WorkResult nor calls CalcResults.
bool CkyStruct::AddResponseSpectrumResults()
{
    CModalCombination mc(this);
    mc.FindDominantModes();
    add_all(mc);
    return true;
}

bool CkyStruct::HasResponseSpectrumLoadCombination() const
{
    for (const kyLoadComb& c : m_LoadCombs)
        if (c.responseSpectrumFactor != 0.0)
            return true;
    return false;
}

// The index counts from 0; one out of range gives false.
bool CkyStruct::IsResponseSpectrumLoadCombination(int comb) const
{
    if (comb < 0 || comb >= static_cast<int>(m_LoadCombs.size()))
        return false;
    return m_LoadCombs[static_cast<std::size_t>(comb)].responseSpectrumFactor != 0.0;
}
