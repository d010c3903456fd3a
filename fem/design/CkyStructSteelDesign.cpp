// Steel members over the whole model: each member whose section is an AISC shape is checked at every
// station of every combination designed in steel, first in its own section and then in the candidates of
// its criteria that satisfy the largest ratio allowed.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsCheckTools.h"
#include "fem/model/kvsRecordLookup.h"
#include "steel/CAiscDesign.h"
#include "steel/CSteelDesignManager.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

// Text of only blanks and tabs comes back empty; blanks inside the text are kept.
std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Gives a check back to the library that made it, however the loop leaves.
struct kyCheckHolder {
    CSteelDesignManager& manager;
    CAiscDesign* design;
    ~kyCheckHolder()
    {
        // The test allows the holder to take the pointer before the loop has checked it for null.
        if (design)
            manager.DeleteAiscDesign(design);
    }
};

} // namespace

// Rebuilds m_SteelResults from the solved diagrams. The model must already be in the design units,
// as ExecuteSteelDesign arranges, because the modulus test and its message work in ksi.
void CkyStruct::MemberSteelDesign()
{
    CSteelDesignManager& manager = *CSteelDesignManager::Instance();
    m_SteelResults.clear();
    const std::size_t N = m_Members.size();
    int shown = 0;
    int skipped = 0;
    for (std::size_t index = 0; index < N; ++index) {
        const kyBm& member = m_Members[index];
        // Whole percent, so the window is updated at most 100 times however large the model is.
        // With 250 members the first two give 0 and the third gives 300 / 250 = 1.
        const int p = static_cast<int>((index + 1) * 100 / N);
        if (p != shown) {
            shown = p;
            peek_msg();
            if (m_bSolverWnds)
                GetHost().Progress(p);
        }

        kyMat mat;
        kySect sect;
        GetRecordById(mat, m_Materials, member.mat);
        GetRecordById(sect, m_Sections, member.sect);
        // A member excluded by the user gets no result, no warning and no place in the skipped
        // count.
        if (member.steelExcluded != 0)
            continue;
        const bool aisc = manager.IsValidAiscSection(sect.label);
        const bool steel = is_design_steel_modulus(mat.E);
        // Written as negated comparisons so that a strength that is not a number is refused along
        // with zero and negative ones.
        if (!aisc || !steel || !(mat.fy > 0.0) || !(mat.fys > 0.0)) {
            // A member of another material on a section of its own is no steel member; one that is steel by
            // its shape or its material and still cannot be designed is named, never dropped without a word.
            if (!aisc && !steel)
                continue;
            std::string why;
            if (!aisc)
                why = kyFormat("its section %s is not an AISC shape", sect.label.c_str());
            else if (!steel)
                why = kyFormat("E = %g ksi of its material %d is not about 29000 ksi", mat.E, mat.number);
            else if (!(mat.fy > 0.0))
                why = kyFormat("Fy of its material %d is not above 0", mat.number);
            else
                why = kyFormat("Fys of its material %d is not above 0", mat.number);
            const std::string text =
                kyFormat("MEMBER %d is left out of the steel design: %s", member.number, why.c_str());
            log_line(m_Log, text);
            list_msg(text, "WARNING");
            ++skipped;
            continue;
        }

        kyNd ends[2];
        GatherElementNodes(ends, m_Nodes, member);
        const double L =
            calc_distance(kyPoint(ends[0].x, ends[0].y, ends[0].z), kyPoint(ends[1].x, ends[1].y, ends[1].z));
        kySteelCrit crit;
        GetRecordById(crit, m_SteelCrits, member.steelCriteria);
        // An unbraced length of 0 in the criteria stands for the full member length.
        const double Lux = crit.Lu[0] == 0.0 ? L : crit.Lu[0];
        const double Luy = crit.Lu[1] == 0.0 ? L : crit.Lu[1];
        const double Luz = crit.Lu[2] == 0.0 ? L : crit.Lu[2];
        // A 0 here becomes the full length only when the member is not continuously braced;
        // otherwise the stored value is kept, and 0 stays 0.
        const double Lb = crit.continuouslyBraced == 0 && crit.Lb == 0.0 ? L : crit.Lb;

        kySteelResult result(member.number);
        result.length = L;
        result.node1 = member.node1;
        result.node2 = member.node2;
        result.Fy = mat.fy;
        result.directDesign = m_bDirectDesign == 1;
        result.considerB1 = m_bConsiderB1 == 1;
        result.Kx = crit.K[0];
        result.Ky = crit.K[1];
        result.Kz = crit.K[2];
        result.Lux = Lux;
        result.Luy = Luy;
        result.Luz = Luz;
        result.connectorDistance = m_dConnectorDistance;
        result.Lb = Lb;
        result.totalDeflectionDenominator = m_dTotalDeflectionRatio;
        result.liveDeflectionDenominator = m_dLiveDeflectionRatio;

        // An inactive member is still listed, with its section name but no check and no
        // candidates.
        if (member.inactive != 0) {
            kySteelSectionResult only;
            only.section = sect.label;
            result.sections.push_back(only);
            m_SteelResults.push_back(std::move(result));
            continue;
        }

        // The member's own section must stay first: the loop below recognises it by n == 0 and
        // exempts it from rejection and from deflection scaling.
        std::vector<std::string> names{sect.label};
        const std::string prefix = trimmed(crit.sectionPrefix);
        if (!EqualNoCase(prefix, "Default")) {
            std::vector<kySect_AISC> candidates;
            manager.GenerateSections(candidates, prefix);
            for (const kySect_AISC& c : candidates) {
                const std::string& name = c.AISC_Manual_Label;
                // Already in the list at position 0, so a second entry would report the same
                // section twice.
                if (EqualNoCase(name, sect.label))
                    continue;
                // An empty pool restricts nothing, even when the pool option is on.
                if (m_bPoolSectionsOnly && !m_SectionPool.empty() && m_SectionPool.count(name) == 0)
                    continue;
                names.push_back(name);
            }
        }

        for (std::size_t n = 0; n < names.size(); ++n) {
            const std::string& name = names[n];
            const bool own = n == 0;
            // Each section gets a check object of its own, released at the end of the pass,
            // including when a continue or break ends it early.
            kyCheckHolder held{manager, manager.CreateAiscDesign(name)};
            CAiscDesign* d = held.design;
            if (!d)
                continue;
            d->SetPrint(false);
            d->SetMaterial(mat.fy);
            d->SetGeneralParameters(result.directDesign, result.considerB1);
            d->SetColumnSlenderness(crit.K[0], crit.K[1], Lux, Luy);
            d->SetColumnSlenderness_Torsional(crit.K[2], Luz);
            d->SetDoubleAngleConnnectorDistance(m_dConnectorDistance);

            kySteelSectionResult sr;
            sr.section = name;
            double q = 1.0;
            if (m_bAdjustDeflectionRatios && !own) {
                kySect_AISC ownShape, shape;
                // The analysis was run with the member's own section, so a candidate's deflection
                // is estimated by the inverse ratio of Ix. Own 400 against candidate 800 gives q =
                // 0.5, halving the deflection checked. If either shape is not found, q stays 1.
                if (manager.GetAiscSection(ownShape, sect.label) && manager.GetAiscSection(shape, name) &&
                    shape.Ix > 0.0)
                    q = ownShape.Ix / shape.Ix;
            }

            // Largest ratio so far over all combinations and stations of this section.
            double R = 0.0;
            bool rejected = false;
            for (std::size_t w = 0; w < m_LoadCombs.size() && !rejected; ++w) {
                const kyLoadComb& comb = m_LoadCombs[w];
                if (!comb.steelDesign || w >= m_CombResults.size())
                    continue;
                const std::vector<kyBmVMD>& diagrams = m_CombResults[w].memberDiagrams;
                // Diagrams are read at the member's own index; the number check skips a
                // combination whose diagrams do not line up with the member list.
                if (index >= diagrams.size() || diagrams[index].number != member.number)
                    continue;
                const kyBmVMD& diagram = diagrams[index];
                double Cmx = 1.0, Cmy = 1.0;
                if (!m_bSteelCmOne && !diagram.stations.empty()) {
                    int transverse[2];
                    CheckTransverseLoad(transverse, member, static_cast<int>(w));
                    // Cm depends on the end moments and the loads, not on the station, so it is
                    // found once per combination. Load along local axis 1 bends the member about z
                    // and goes with Mz; axis 2 goes with My.
                    Cmx = CalcCm(diagram.stations.front().Mz, diagram.stations.back().Mz, transverse[0]);
                    Cmy = CalcCm(diagram.stations.front().My, diagram.stations.back().My, transverse[1]);
                }
                const std::size_t count = diagram.stations.size();
                for (std::size_t k = 0; k < count; ++k) {
                    if (m_bSteelColumnEndsOnly && k != 0 && k + 1 != count)
                        continue;
                    const kyVMD& s = diagram.stations[k];
                    // A Cb given in the criteria overrides the calculated one. Otherwise it is
                    // found per station, since the unbraced segment changes along the member.
                    const double Cb = crit.Cb != 0.0 ? crit.Cb : CalcCb(diagram, L, Lb, L * s.position);
                    d->SetLateralTorsionalProperty(Cb, Lb);
                    // The axial force changes sign between the diagram and the check, and the
                    // stored Pu follows the check's sign. Loads and the lateral-torsional values
                    // must both be set before Calculate, whose ratios are read below.
                    d->SetLoads(-s.Fx, s.Mz, s.My, Cmx, Cmy, s.Fy, s.Fz);
                    d->Calculate();
                    // Ratio of deflection to its limit. With L = 360 and a denominator of 240 the
                    // limit is 1.5, so a deflection of 0.75 gives 0.5. A combination not flagged
                    // for this check contributes 0.
                    const double total =
                        comb.checkTotalLoadDeflection ? std::fabs(q * s.Dy) / (L / m_dTotalDeflectionRatio) : 0.0;
                    const double live =
                        comb.checkLiveLoadDeflection ? std::fabs(q * s.Dy) / (L / m_dLiveDeflectionRatio) : 0.0;
                    const double M = std::max({total, live, d->GetCriticalRatio()});
                    // Equality counts, so the first station is recorded even when its ratios are
                    // all 0, and a tie goes to the later station. The fields below are replaced
                    // together and therefore describe one station.
                    if (M >= R) {
                        R = M;
                        sr.criticalRatio = R;
                        sr.axialBendingRatio = d->GetInteractionRatio();
                        sr.shearXRatio = d->GetVxRatio();
                        sr.shearYRatio = d->GetVyRatio();
                        sr.totalDeflectionRatio = total;
                        sr.liveDeflectionRatio = live;
                        sr.combination = static_cast<int>(w);
                        sr.position = s.position;
                        sr.Cmx = Cmx;
                        sr.Cmy = Cmy;
                        sr.Cb = Cb;
                        sr.Pu = -s.Fx;
                        sr.Mux = s.Mz;
                        sr.Muy = s.My;
                        sr.Vux = s.Fy;
                        sr.Vuy = s.Fz;
                        sr.totalDy = comb.checkTotalLoadDeflection ? s.Dy : 0.0;
                        sr.liveDy = comb.checkLiveLoadDeflection ? s.Dy : 0.0;
                        sr.phiPn = d->GetPhiPn();
                        sr.phiMnx = d->GetPhiMnx();
                        sr.phiMny = d->GetPhiMny();
                        sr.phiVnx = d->GetPhiVnx();
                        sr.phiVny = d->GetPhiVny();
                        sr.totalDeflectionLimit = L / m_dTotalDeflectionRatio;
                        sr.liveDeflectionLimit = L / m_dLiveDeflectionRatio;
                    }
                    // A candidate is reported only when it satisfies the criteria everywhere.
                    if (R > crit.maxRatio && !own) {
                        // The flag also ends the combination loop, so a failed candidate costs no
                        // further checks. The own section runs through every station to find its
                        // true worst ratio.
                        rejected = true;
                        break;
                    }
                }
            }
            if (rejected)
                continue;
            result.sections.push_back(sr);
            // The limit counts the own section too: 5 leaves room for it and four candidates.
            // Candidates are kept in the order they were generated, not ranked by ratio, so the
            // first ones that pass fill the list.
            if (static_cast<int>(result.sections.size()) >= m_nMaxCandidates)
                break;
        }
        m_SteelResults.push_back(std::move(result));
    }
    // The first number includes inactive members, and the second covers only those named in a
    // warning above.
    const std::string summary =
        kyFormat("STEEL DESIGN OF %d MEMBERS, %d LEFT OUT", static_cast<int>(m_SteelResults.size()), skipped);
    log_line(m_Log, summary);
    list_msg(summary, skipped > 0 ? "WARNING" : "OK");
}
