// Stirrup spacing of concrete beams along the shear envelope, with the shear inside a support taken a
// depth d from its face, and tie or spiral spacing of concrete columns; then the steps where shear
// reinforcement starts and stops.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "rc/CRcShear.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

constexpr double kPi = 3.141592654;

bool starts_no_case(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

// A station and whether it needs no shear reinforcement at all, kept apart from its spacing so that no
// real spacing can be mistaken for "none".
struct kyStation {
    kyShearReinf reinf;
    // Set only for beams. Column stations leave it false, so stepped returns their list unchanged.
    bool none = false;
};

// Inserts a zone boundary wherever the need for stirrups starts or stops, so that the list reads as steps.
std::vector<kyShearReinf> stepped(const std::vector<kyStation>& s)
{
    std::vector<kyShearReinf> zones;
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        zones.push_back(s[i].reinf);
        // Stirrups begin at the station that needs none: with none at 0.4 and spacing 6 at 0.5,
        // the list reads none at 0.4, 6 at 0.4, 6 at 0.5.
        if (s[i].none && !s[i + 1].none) {
            kyShearReinf z = s[i + 1].reinf;
            z.position = s[i].reinf.position;
            zones.push_back(z);
        } else if (!s[i].none && s[i + 1].none) {
            // The mirrored case carries the spacing on to the first station without need: 6 at
            // 0.5, 6 at 0.6, none at 0.6.
            kyShearReinf z = s[i].reinf;
            z.position = s[i + 1].reinf.position;
            zones.push_back(z);
        }
    }
    // The loop stores only the left station of each pair, so the last one, or a single one, is
    // added here.
    if (!s.empty())
        zones.push_back(s.back().reinf);
    return zones;
}

// Gives null for an index outside the database; the column branch turns that into an exception.
const kyBar* bar_at(const kyBarDatabase& db, int i)
{
    return i >= 0 && i < static_cast<int>(db.bars.size()) ? &db.bars[static_cast<std::size_t>(i)] : nullptr;
}

} // namespace

// Handles class "B" along the envelope and class "C" combination by combination, and ends both in
// the same list of steps. Any other class gets an entry without stations, while a "B" or "C"
// member of unsupported shape gets none.
void CkyStruct::ConcreteShearDesign()
{
    m_RcShearResults.clear();
    kyBarDatabase& bars = m_BarDatabases.at(static_cast<std::size_t>(m_nBarDatabase));
    for (const kyBm& member : m_Members) {
        kyMat mat;
        kySect sect;
        GetRecordById(mat, m_Materials, member.mat);
        GetRecordById(sect, m_Sections, member.sect);
        if (member.rcExcluded != 0 || !(mat.fc > 0.0))
            continue;
        kyNd ends[2];
        GatherElementNodes(ends, m_Nodes, member);
        const double L =
            calc_distance(kyPoint(ends[0].x, ends[0].y, ends[0].z), kyPoint(ends[1].x, ends[1].y, ends[1].z));
        double w1 = 0.0, w2 = 0.0;
        CalcBeamSupportWidth(w1, member, 0);
        CalcBeamSupportWidth(w2, member, 1);
        kyMaxBmVMD envelope;
        GetRecordById(envelope, m_RcEnvelopes, member.number);
        kyRcShearResult result(member.number);
        if (member.inactive != 0) {
            m_RcShearResults.push_back(std::move(result));
            continue;
        }

        CConcrete concrete(m_nAciEdition);
        concrete.SetBarDatabase(&bars);
        concrete.SetFc(mat.fc);
        concrete.SetFy(mat.fy);
        CRcShear shear(concrete);
        std::vector<kyStation> stations;

        if (EqualNoCase(member.rcClass, "B")) {
            const bool rect = starts_no_case(sect.label, "Rect");
            if (!rect && !starts_no_case(sect.label, "Tee"))
                continue;
            kyBmRcCrit crit;
            GetRecordById(crit, m_BmRcCrits, member.rcCriteria);
            shear.SetStirrup(crit.stirrupBarIndex, crit.stirrupLegs, mat.fys);
            shear.SetIgnoreCompression(1);
            const double H = sect.d;
            const double d = H - crit.bottomCover;
            // A tee resists shear with its web, so both the width and the gross area leave out the
            // flange overhangs.
            const double bw = rect ? sect.b : sect.tw;
            shear.SetDimension(bw, d);
            shear.SetAgross(bw * H);
            // Distance from the node to the critical section: half a support of 12 plus d = 20
            // gives 26, which is 0.1 of a beam with L = 260. The limit L keeps the fraction at 1
            // or below.
            const double e1 = std::min(0.5 * w1 + d, L);
            const double e2 = std::min(0.5 * w2 + d, L);

            // The shear at the critical section, with the combinations of the first station at or past it.
            const auto at = [&](double x) {
                kyMaxVMD v = GetMaxVMD_At(envelope.stations, x);
                for (const kyMaxVMD& s : envelope.stations)
                    if (s.position >= x) {
                        std::copy(std::begin(s.maxComb), std::end(s.maxComb), v.maxComb);
                        std::copy(std::begin(s.minComb), std::end(s.minComb), v.minComb);
                        break;
                    }
                return v;
            };
            for (const kyMaxVMD& station : envelope.stations) {
                const double x = station.position;
                kyMaxVMD v = station;
                if (L > 0.0 && x < e1 / L)
                    v = at(e1 / L);
                else if (L > 0.0 && x > 1.0 - e2 / L)
                    v = at(1.0 - e2 / L);
                const double Vmax = v.max[1];
                const double Vmin = v.min[1];
                // Stirrups work for either sign of shear, so the larger magnitude governs. On a
                // tie the combination of the minimum is reported.
                const double V = std::max(std::fabs(Vmax), std::fabs(Vmin));
                shear.SetForces(V, 0.0);
                double phiVc = 0.0;
                const double s = shear.CalcStirrupSpacing(phiVc);
                kyStation st;
                // Exactly zero means that no stirrups are needed. It is recorded here because a
                // negative spacing must stay distinct from it.
                st.none = s == 0.0;
                st.reinf.position = x;
                st.reinf.spacing = s;
                st.reinf.phiVc = phiVc;
                st.reinf.shear = V;
                st.reinf.combination = std::fabs(Vmax) > std::fabs(Vmin) ? v.maxComb[1] : v.minComb[1];
                result.status |= shear.GetDesignFlag();
                stations.push_back(st);
            }
        } else if (EqualNoCase(member.rcClass, "C")) {
            const bool rect = starts_no_case(sect.label, "Rect");
            if (!rect && !starts_no_case(sect.label, "Round"))
                continue;
            kyColRcCrit crit;
            GetRecordById(crit, m_ColRcCrits, member.rcCriteria);
            const kyBar* tie = bar_at(bars, crit.stirrupBarIndex);
            const kyBar* first = bar_at(bars, crit.colBarStartIndex);
            const kyBar* last = bar_at(bars, crit.colBarEndIndex);
            // All three bars are read through these pointers below. The exception ends the whole
            // run, with the entries of earlier members already stored.
            if (!tie || !first || !last)
                throw kyException(
                    kyFormat("error finding %s %ld", "rebar of column criteria", static_cast<long>(crit.number)));
            shear.SetStirrup(crit.stirrupBarIndex, crit.stirruplegs, mat.fys);
            shear.SetIgnoreCompression(m_bIgnoreShearCompression);
            const double B = sect.b;
            const double H = sect.d;
            if (rect) {
                // The end bar of the range sets the depth: H = 20, cover 1.5, tie 0.5 and a bar of
                // 1.0 leave 17.5. The spacing limit below uses the start bar instead.
                shear.SetDimension(B, H - (crit.cover + tie->diameter + 0.5 * last->diameter));
                shear.SetAgross(B * H);
            } else {
                // A round section is treated as a rectangle as wide as its diameter with a depth
                // of 0.8 of it; its gross area stays that of the circle.
                shear.SetDimension(B, 0.8 * B);
                shear.SetAgross(kPi * (B / 2.0) * (B / 2.0));
            }
            double limit = rect ? CRcShear::GetColumnMinimumTieSpacing(B, H, first->diameter, tie->diameter)
                                : CRcShear::GetColumnMinimumTieSpacing(B, B, first->diameter, tie->diameter);
            // A spiral can only tighten the limit found for ties.
            if (!rect && crit.confinement == 1) {
                const double spiral = CRcShear::GetSprialSpacing(tie->diameter, B, crit.cover, mat.fc, mat.fy);
                if (spiral <= limit)
                    limit = spiral;
            }
            for (const kyMaxVMD& station : envelope.stations) {
                kyStation st;
                st.reinf.position = station.position;
                // Starting from the largest double lets the first combination checked always fill
                // the station.
                double smallest = std::numeric_limits<double>::max();
                for (std::size_t w = 0; w < m_LoadCombs.size(); ++w) {
                    // The index is tested before m_CombResults is read, since there may be fewer
                    // results than combinations.
                    if (!m_LoadCombs[w].concreteDesign || w >= m_CombResults.size() || m_CombResults[w].unsolved)
                        continue;
                    kyBmVMD diagram;
                    GetRecordById(diagram, m_CombResults[w].memberDiagrams, member.number);
                    const kyVMD f = GetVMD_At(diagram.stations, station.position);
                    // The sign of Fx is turned so that compression is positive, as in the column
                    // design.
                    shear.SetForces(std::fabs(f.Fy), -f.Fx);
                    double phiVc = 0.0;
                    const double s = shear.CalcStirrupSpacing(phiVc);
                    // A column always gets ties, so a spacing of 0 falls back to the limit. With a
                    // limit of 12, results of 0, 8 and 16 give 12, 8 and 12, and a negative result
                    // passes through.
                    const double spacing = s != 0.0 && s < limit ? s : limit;
                    result.status |= shear.GetDesignFlag();
                    if (spacing < 0.0 || spacing < smallest) {
                        st.reinf.spacing = spacing;
                        st.reinf.phiVc = phiVc;
                        st.reinf.shear = f.Fy;
                        st.reinf.axial = f.Fx;
                        st.reinf.combination = static_cast<double>(w);
                        smallest = spacing;
                    }
                    // Stopping here keeps the first combination with a negative spacing as the one
                    // reported.
                    if (spacing < 0.0)
                        break;
                }
                // A station without any usable combination is still added, with only its position
                // set.
                stations.push_back(st);
            }
        } else {
            m_RcShearResults.push_back(std::move(result));
            continue;
        }
        result.stations = stepped(stations);
        m_RcShearResults.push_back(std::move(result));
    }
}
