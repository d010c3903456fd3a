// Concrete columns over the whole model: the candidate reinforced sections of every material, section and
// criteria in use, their interaction surfaces by the column design manager, and the check of each column
// against the factored axial force and magnified moments of every combination designed in concrete.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "rc/CkyRcManager.h"
#include "tools/kvsText.h"

namespace {

constexpr double kPi = 3.141592654;
constexpr double kPiSquared = 9.869604403666765;
// Limit for section names. store and the design result both cut to it, so a reported name matches
// its map key.
constexpr std::size_t kNameChars = 127;

bool starts_no_case(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

bool is_column_shape(const std::string& label)
{
    return starts_no_case(label, "Rect") || starts_no_case(label, "Round");
}

double node_distance(const std::vector<kyNd>& nodes, const kyBm& m)
{
    kyNd ends[2];
    GatherElementNodes(ends, nodes, m);
    return calc_distance(kyPoint(ends[0].x, ends[0].y, ends[0].z), kyPoint(ends[1].x, ends[1].y, ends[1].z));
}

// The section comes in by value, so the caller can keep changing its own copy from one bar count
// to the next. The cut name is the key, and a second section with the same name replaces the
// first.
void store(std::map<std::string, kyConcreteSection>& out, kyConcreteSection s, const std::string& name)
{
    s.name = name.substr(0, kNameChars);
    out[s.name] = std::move(s);
}

} // namespace

// Lists every bar arrangement the criteria allow for one material and section. It runs once to
// collect the sections to be solved and again for each member to list its candidates. The
// generated name is the only link between the two, so both runs must build it identically.
void CkyStruct::GenerateColumnSections(std::map<std::string, kyConcreteSection>& sections, const kyMat& mat,
                                       const kySect& sect, const kyColRcCrit& crit)
{
    kyConcreteSection tmpl(-1);
    tmpl.fc = mat.fc;
    tmpl.fy = mat.fy;
    tmpl.width = sect.b;
    tmpl.height = sect.d;
    const double B = sect.b;
    const double H = sect.d;

    // An invalid database index leaves this null; every bar lookup then gives null and the
    // function ends in the error message instead of throwing.
    const std::vector<kyBar>* bars = nullptr;
    if (m_nBarDatabase >= 0 && m_nBarDatabase < static_cast<int>(m_BarDatabases.size()))
        bars = &m_BarDatabases[static_cast<std::size_t>(m_nBarDatabase)].bars;
    const auto bar = [bars](int i) -> const kyBar* {
        return bars && i >= 0 && i < static_cast<int>(bars->size()) ? &(*bars)[static_cast<std::size_t>(i)] : nullptr;
    };
    const kyBar* tie = bar(crit.stirrupBarIndex);
    const bool rect = starts_no_case(sect.label, "Rect");
    const bool round = !rect && starts_no_case(sect.label, "Round");

    int kept = 0;
    // A missing tie bar or an unsupported shape stops the loop before its first pass, which leaves
    // kept at 0.
    for (int i = crit.colBarStartIndex; tie && (rect || round) && i <= crit.colBarEndIndex; ++i) {
        const kyBar* b = bar(i);
        if (!b || !(b->area > 0.0))
            continue;
        const double db = b->diameter;
        const double Ab = b->area;
        // Distance from the concrete face to the bar centre: cover 1.5, tie 0.5 and a bar of
        // diameter 1.0 give 2.5.
        const double cc = crit.cover + tie->diameter + 0.5 * db;
        kyConcreteSection s = tmpl;
        s.cover = cc;
        s.barSize = i;
        if (rect) {
            s.shape = kRcRectangle;
            s.spiral = 0;
            // The column ratios are plain fractions, unlike the slab ratios in percent. For 12 x
            // 12 with 0.01, 0.08 and Ab = 0.79, the quotients 1.8 and 14.6 are cut to 1 and 14,
            // and the minimum is then raised to 4 for the corners.
            int nMin = static_cast<int>(B * H * m_dColumnMinRatio / Ab);
            if (nMin < 4)
                nMin = 4;
            const int nMax = static_cast<int>(B * H * m_dColumnMaxRatio / Ab);
            // j counts the bars along each face of length H and k those along each face of length
            // B, corners included. Both start at 2 because a face has two corner bars.
            for (int j = 2; j <= nMax - 2; ++j) {
                // Layout 1 holds j at 2, layout 2 holds k at 2 and layout 3 wants both equal;
                // other values try every pair.
                if (crit.barLayout == 1 && j != 2)
                    continue;
                for (int k = 2; k <= nMax - 2; ++k) {
                    if ((crit.barLayout == 2 && k != 2) || (crit.barLayout == 3 && k != j))
                        continue;
                    // Each corner bar belongs to two faces and is taken off once: j = 3 and k = 4
                    // give 10 bars. With B = 12, cc = 2.5 and k = 3 the centres are 3.5 apart,
                    // which admits bars up to 1.75 in diameter.
                    const int m = 2 * (j + k) - 4;
                    // At least one bar diameter clear between the bars along both faces.
                    if (m < nMin || m > nMax || 2.0 * db > (B - 2.0 * cc) / (k - 1) ||
                        2.0 * db > (H - 2.0 * cc) / (j - 1))
                        continue;
                    // These are counts per face with the corners in each, so they add up to m + 4.
                    s.barCount = {k, k, j, j};
                    // The bar count is padded to three digits so that text order is number order:
                    // 004 sorts before 012. ColumnConcreteDesign walks its candidates in this
                    // order and so meets the lower bar counts first.
                    store(sections, s,
                          kyFormat("Rect_BH%gx%g_fc%g_fy%g_Bars%.3d#%d_NX%.3d_NY%.3d_cc%g", B, H, mat.fc, mat.fy, m,
                                   b->number, j, k, cc));
                    ++kept;
                }
            }
        } else {
            s.shape = kRcCircle;
            s.spiral = crit.confinement == 1 ? 1 : 0;
            // The most bars the gross circle can take: for B = 20, a ratio of 0.08 and Ab = 0.79
            // this gives 31.
            const int n = static_cast<int>(B * kPi * B * 0.25 * m_dColumnMaxRatio / Ab);
            for (int j = 6; j <= n; ++j) {
                // j bars on a circle leave j gaps, not j - 1.
                if (2.0 * db > (B - 2.0 * cc) * kPi / j)
                    continue;
                // A ring has no faces, so its whole count sits in the first slot.
                s.barCount = {j, 0, 0, 0};
                store(sections, s,
                      kyFormat("Round_D%g_fc%g_fy%g_Bars%.3d#%d_cc%g_%s", B, mat.fc, mat.fy, j, b->number, cc,
                               s.spiral ? "spiral" : "tied"));
                ++kept;
            }
        }
    }
    // The failure is shown and logged but not thrown. The caller goes on, and a member left
    // without candidates keeps its failing status.
    if (kept == 0) {
        const std::string text = kyFormat("Error generating sections for member section: %s, criteria: %s",
                                          sect.label.c_str(), crit.label.c_str());
        list_msg(text, "Error");
        m_Log << text << std::endl;
    }
}

// Collects the sections to be solved for all members not of class "B" and not excluded, sorted by
// name. It has to run before ColumnConcreteDesign, which finds no surfaces to rate against when
// m_ColumnSections is empty.
void CkyStruct::GenerateAllColumnSections()
{
    m_ColumnSections.clear();
    std::map<std::string, const kyBm*> keys;
    // emplace keeps the first member for each combination of material, section and criteria. The
    // stored pointers stay valid because m_Members is not changed here.
    for (const kyBm& m : m_Members)
        if (!EqualNoCase(m.rcClass, "B") && m.rcExcluded == 0)
            keys.emplace(kyFormat("%d_%d_%d", m.mat, m.sect, m.rcCriteria), &m);
    // One map for all keys: criteria with overlapping bar ranges produce the same names, and such
    // a section is solved only once.
    std::map<std::string, kyConcreteSection> common;
    for (const auto& [key, m] : keys) {
        kyMat mat;
        kySect sect;
        kyColRcCrit crit;
        GetRecordById(mat, m_Materials, m->mat);
        GetRecordById(sect, m_Sections, m->sect);
        GetRecordById(crit, m_ColRcCrits, m->rcCriteria);
        if (is_column_shape(sect.label) && mat.fc > 0.0 && mat.fy > 0.0)
            GenerateColumnSections(common, mat, sect, crit);
    }
    for (auto& [name, s] : common)
        m_ColumnSections.push_back(std::move(s));
}

// Solves the interaction surfaces for the collected sections, then gives each column the first
// candidate that carries all its combinations. Results go in member order, with no entry for
// members that are not concrete columns and a bare one for inactive members.
void CkyStruct::ColumnConcreteDesign()
{
    m_PMSections.clear();
    if (!m_ColumnSections.empty()) {
        CkyRcManager manager;
        manager.SetMsgWnds(m_bSolverWnds);
        manager.SetCode(m_nAciEdition);
        manager.SetSolverSteps(m_nBiaxialSteps, m_nNeutralAxisSteps, m_nAxialSteps);
        manager.SetExcludeDisplaced(m_bExcludeDisplacedConcrete);
        manager.SetCurrentBarDatabase(m_nBarDatabase, m_BarDatabases);
        for (const kyConcreteSection& s : m_ColumnSections)
            manager.AddSection(s);
        manager.Execute();
        // Sections and surfaces are both taken back from the manager, because they are paired by
        // index right after.
        std::swap(manager.GetSect(), m_ColumnSections);
        std::swap(manager.GetPM_Sect(), m_PMSections);
    }
    // The map holds pointers into m_PMSections, so that vector must not change until the last
    // member is checked.
    std::map<std::string, const P_M_Sect*> surfaces;
    for (std::size_t i = 0; i < m_ColumnSections.size() && i < m_PMSections.size(); ++i)
        surfaces[m_ColumnSections[i].name] = &m_PMSections[i];

    m_ColRcResults.clear();
    for (std::size_t index = 0; index < m_Members.size(); ++index) {
        const kyBm& member = m_Members[index];
        kyMat mat;
        kySect sect;
        GetRecordById(mat, m_Materials, member.mat);
        GetRecordById(sect, m_Sections, member.sect);
        if (member.rcExcluded != 0 || !(mat.fc > 0.0) || EqualNoCase(member.rcClass, "B") ||
            !is_column_shape(sect.label))
            continue;
        const double L = node_distance(m_Nodes, member);
        kyColRcCrit crit;
        GetRecordById(crit, m_ColRcCrits, member.rcCriteria);
        kyMaxBmVMD envelope;
        GetRecordById(envelope, m_RcEnvelopes, member.number);
        kyColRcResult result(member.number);
        if (member.inactive != 0) {
            m_ColRcResults.push_back(std::move(result));
            continue;
        }

        std::map<std::string, kyConcreteSection> candidates;
        GenerateColumnSections(candidates, mat, sect, crit);

        // Diagrams are looked up by the member's position in m_Members. The number is compared as
        // well, so a list that does not line up gives null and not another member's forces.
        const auto diagram_of = [&](std::size_t comb) -> const kyBmVMD* {
            if (comb >= m_CombResults.size())
                return nullptr;
            const std::vector<kyBmVMD>& list = m_CombResults[comb].memberDiagrams;
            if (index < list.size() && list[index].number == member.number && !list[index].stations.empty())
                return &list[index];
            return nullptr;
        };
        const auto mean_fx = [](const kyBmVMD& d) { return 0.5 * (d.stations.front().Fx + d.stations.back().Fx); };
        // Stays zero without a sustained combination, which makes betaD zero for every nonzero Pu.
        double g = 0.0;
        if (m_nSustainedComb >= 0)
            if (const kyBmVMD* d = diagram_of(static_cast<std::size_t>(m_nSustainedComb)))
                g = mean_fx(*d);
        // An unbraced length that is not set falls back to the distance between the nodes. Index 0
        // goes with Iz and index 1 with Iy.
        const double Lux = crit.Lu[0] > 0.0 ? crit.Lu[0] : L;
        const double Luy = crit.Lu[1] > 0.0 ? crit.Lu[1] : L;

        // A member without a single candidate cannot pass: it is reported as failing, never as passing.
        result.status = 1;
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            // Section and ratio start over with each candidate, so a member that fails throughout
            // reports the last one tried.
            result.section = it->first.substr(0, kNameChars);
            result.unityCheck = 0.0;
            const auto found = surfaces.find(it->first);
            if (found == surfaces.end() || found->second->surfaces[0].empty())
                continue; // no surface was made for it: it cannot be rated, so it does not pass
            const std::vector<P_M_Int>& surface = found->second->surfaces[0];
            if (m_CombResults.empty()) {
                result.status = 0;
                break;
            }
            bool failed = false;
            bool unstable = false;
            for (std::size_t w = 0; w < m_LoadCombs.size() && !failed && !unstable; ++w) {
                const kyLoadComb& comb = m_LoadCombs[w];
                const kyBmVMD* d = comb.concreteDesign ? diagram_of(w) : nullptr;
                if (!d)
                    continue;
                const double Pu = mean_fx(*d);
                double betaD = 1.0;
                if (Pu != 0.0) {
                    // With g = -60, a factor of 1.2 and Pu = -120, betaD is 0.6 and the stiffness
                    // below becomes 0.25 E I. A sustained force of opposite sign gives a negative
                    // share, which is set to 0.
                    betaD = g * comb.sustainedLoadFactor / Pu;
                    if (betaD >= 1.0)
                        betaD = 1.0;
                    else if (betaD <= 0.0)
                        betaD = 0.0;
                }
                const double EIz = 0.4 * mat.E * sect.Iz / (1.0 + betaD);
                const double EIy = 0.4 * mat.E * sect.Iy / (1.0 + betaD);
                // Euler buckling load for the effective length K times Lu.
                const double Pcz = kPiSquared * EIz / ((crit.K[0] * Lux) * (crit.K[0] * Lux));
                const double Pcy = kPiSquared * EIy / ((crit.K[1] * Luy) * (crit.K[1] * Luy));
                double Cmz = 1.0, Cmy = 1.0;
                if (!m_bRcCmOne) {
                    int transverse[2];
                    CheckTransverseLoad(transverse, member, static_cast<int>(w));
                    Cmz = CalcCm(d->stations.front().Mz, d->stations.back().Mz, transverse[0]);
                    Cmy = CalcCm(d->stations.front().My, d->stations.back().My, transverse[1]);
                }
                double dz = 1.0, dy = 1.0;
                // Compression is negative in Fx, so only compressed columns have their moments
                // magnified.
                if (Pu < 0.0) {
                    // With |Pu| = 300 and 0.75 Pcz = 600 the factor is 2 Cmz. Once |Pu| exceeds
                    // 0.75 Pcz the denominator turns negative, and with a positive Cmz so does the
                    // factor, which is how buckling is detected.
                    dz = Cmz / (1.0 - std::fabs(Pu) / (0.75 * Pcz));
                    dy = Cmy / (1.0 - std::fabs(Pu) / (0.75 * Pcy));
                    if (dz < 0.0 || dy < 0.0) {
                        result.combination = static_cast<int>(w);
                        result.position = 0.0;
                        result.P = -Pu;
                        result.Mz = d->stations.front().Mz;
                        result.My = d->stations.front().My;
                        result.MzFactor = dz > 0.0 ? dz : 1.0;
                        result.MyFactor = dy > 0.0 ? dy : 1.0;
                        result.Cmx = Cmz;
                        result.Cmy = Cmy;
                        // No capacity check is made for a buckled column, so this fixed large
                        // value takes the place of a ratio.
                        result.unityCheck = 999.9;
                        unstable = true;
                        break;
                    }
                    // Raised to 1 only after the sign test; doing it earlier would hide a negative
                    // factor.
                    dz = std::max(dz, 1.0);
                    dy = std::max(dy, 1.0);
                }
                const std::size_t n = d->stations.size();
                for (std::size_t k = 0; k < n; ++k) {
                    if (m_bRcColumnEndsOnly && k != 0 && k + 1 != n)
                        continue;
                    const kyVMD& s = d->stations[k];
                    const double P = -s.Fx;
                    double Mz = s.Mz, My = s.My;
                    if (P >= 0.0 && m_bMinimumMoment) {
                        // Smallest eccentricity times P, divided by 12 to turn inches into feet: d
                        // = 20 and P = 100 give 1.2 * 100 / 12 = 10. Each axis is raised on its
                        // own.
                        const double MminZ = (0.6 + 0.03 * sect.d) * P / 12.0;
                        const double MminY = (0.6 + 0.03 * sect.b) * P / 12.0;
                        if (MminZ > std::fabs(s.Mz))
                            Mz = MminZ;
                        if (MminY > std::fabs(s.My))
                            My = MminY;
                    }
                    kySectionLoad load(-1);
                    load.withinCapacity = false;
                    load.P = P;
                    // The surface's Mx takes the member's Mz. Only the load is magnified; the
                    // result keeps the plain moment and its factor apart.
                    load.Mx = Mz * dz;
                    load.My = My * dy;
                    double ratio = 0.0;
                    const bool ok = CkyRcManager::CheckCapacity(ratio, surface, load);
                    // With >= even a ratio of 0 fills in the result, since unityCheck starts at 0.
                    // Among equal ratios the last one is reported.
                    if (ratio >= result.unityCheck) {
                        result.combination = static_cast<int>(w);
                        result.position = s.position;
                        result.P = P;
                        result.Mz = Mz;
                        result.My = My;
                        result.MzFactor = dz;
                        result.MyFactor = dy;
                        result.BetaD = betaD;
                        result.Cmx = Cmz;
                        result.Cmy = Cmy;
                        result.unityCheck = ratio;
                    }
                    // Either sign of failure is enough. The remaining stations and combinations
                    // are skipped and the next candidate is tried.
                    if (!ok || ratio > 1.0) {
                        failed = true;
                        break;
                    }
                }
            }
            // An unstable column fails whatever its bars; more bars do not change its buckling load.
            if (unstable)
                break;
            if (!failed) {
                result.status = 0;
                break;
            }
        }
        m_ColRcResults.push_back(std::move(result));
    }
}
