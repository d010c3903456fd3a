// Concrete beam flexure along the force envelope, with the moments inside a supporting column taken at its
// face, and the four layers of slab steel of every four-node shell from its Wood-Armer moments.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "rc/CConcRectBeam.h"
#include "tools/kvsText.h"

namespace {

// Angles here are in radians. With the tolerance below, a member counts as perpendicular between
// 85 and 95 degrees.
constexpr double kHalfPi = 1.570796327;
constexpr double kFiveDegrees = 0.08726646261111111;

// The length is compared first, so a label shorter than the prefix fails at once. "RECT 12x24"
// matches "Rect", while "Re" does not.
bool starts_no_case(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

kyPoint point_of(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

} // namespace

// Looks among the members at one end of the beam for one perpendicular to it, preferring one that
// runs from the joint along gravity, and returns its width. The width is 0 when automatic widths
// are off, the node has no listed members or none is perpendicular. The flexure and shear designs
// both take half of it as the distance from node to support face.
void CkyStruct::CalcBeamSupportWidth(double& width, const kyBm& beam, int end) const
{
    width = 0.0;
    if (!m_bAutoSupportWidths)
        return;
    kyNd ends[2];
    GatherElementNodes(ends, m_Nodes, beam);
    const double L = calc_distance(point_of(ends[0]), point_of(ends[1]));
    const kyPoint u = point_of(ends[1]) - point_of(ends[0]);
    kyPoint g;
    // An axis number outside 0 to 2 is pulled to the nearest valid one. The vector g then points
    // along that axis, to its negative side when the self weight factor is below zero.
    const int axis = std::clamp(m_nGravityAxis, 0, 2);
    (axis == 0 ? g.x : axis == 1 ? g.y : g.z) = m_dSelfWeightFactor < 0.0 ? -1.0 : 1.0;

    const int shared = end == 0 ? beam.node1 : beam.node2;
    const auto it = m_NodeMembers.find(shared);
    if (it == m_NodeMembers.end())
        return;
    bool found = false;
    kyBm support;
    for (int number : it->second) {
        kyBm other;
        GetRecordById(other, m_Members, number);
        kyNd nodes[2];
        GatherElementNodes(nodes, m_Nodes, other);
        // The nodes are ordered so that v leaves the shared joint. The beam itself is in this list
        // too, but its v is parallel to u and fails the perpendicular test.
        if (nodes[0].number != shared)
            std::swap(nodes[0], nodes[1]);
        const kyPoint v = point_of(nodes[1]) - point_of(nodes[0]);
        if (std::fabs(calc_angle(v, u) - kHalfPi) < kFiveDegrees) {
            support = other;
            found = true;
            // With gravity along -z, a column below the joint has v pointing down, at angle 0 to
            // g, and ends the search. A column above, at 180 degrees, or a crossing beam is kept
            // only until a later perpendicular member replaces it.
            if (calc_angle(g, v) < kFiveDegrees)
                break;
        }
    }
    if (!found)
        return;
    kySect sect;
    GetRecordById(sect, m_Sections, support.sect);
    // An unrotated rectangle gives its own b. A rotated or other shape is replaced by the square
    // of equal area, so A = 144 gives 12.
    width = support.angle == 0.0 && starts_no_case(sect.label, "Rect") ? sect.b : std::sqrt(sect.A);
    // The cap keeps the two half widths at the ends to 0.35 L together at most, so a middle part
    // of the beam always lies outside the supports.
    width = std::min(width, 0.35 * L);
}

// Designs every concrete beam station by station and rebuilds m_BmRcResults from scratch. Members
// skipped by the first test get no entry at all, while inactive ones get an entry with face
// distances and no stations. An invalid bar database index makes at() throw once the old results
// are gone.
void CkyStruct::BeamConcreteDesign()
{
    m_BmRcResults.clear();
    kyBarDatabase* bars = &m_BarDatabases.at(static_cast<std::size_t>(m_nBarDatabase));
    for (const kyBm& beam : m_Members) {
        kyMat mat;
        kySect sect;
        GetRecordById(mat, m_Materials, beam.mat);
        GetRecordById(sect, m_Sections, beam.sect);
        const bool rect = starts_no_case(sect.label, "Rect");
        const bool tee = starts_no_case(sect.label, "Tee");
        // Only class "C" is turned away here, so a member with some other class is still designed
        // as a beam. Writing !(fc > 0) instead of fc <= 0 also skips a NaN strength.
        if (beam.rcExcluded != 0 || !(mat.fc > 0.0) || EqualNoCase(beam.rcClass, "C") || !(rect || tee))
            continue;

        kyNd ends[2];
        GatherElementNodes(ends, m_Nodes, beam);
        const double L = calc_distance(point_of(ends[0]), point_of(ends[1]));
        double w1 = 0.0, w2 = 0.0;
        CalcBeamSupportWidth(w1, beam, 0);
        CalcBeamSupportWidth(w2, beam, 1);
        // Distance from the node to the support face, limited to L so that a1 / L stays a valid
        // position along the member.
        const double a1 = std::min(0.5 * w1, L);
        const double a2 = std::min(0.5 * w2, L);

        kyBmRcCrit crit;
        GetRecordById(crit, m_BmRcCrits, beam.rcCriteria);
        kyMaxBmVMD envelope;
        GetRecordById(envelope, m_RcEnvelopes, beam.number);

        kyBmRcResult result(beam.number);
        result.supportFaceStart = a1;
        result.supportFaceEnd = a2;
        if (beam.inactive != 0) {
            m_BmRcResults.push_back(std::move(result));
            continue;
        }

        const auto make = [&](auto& obj) {
            obj.SetCode(m_nAciEdition);
            obj.SetBarDatabase(bars);
            obj.SetFc(mat.fc);
            obj.SetFy(mat.fy);
        };
        CConcRectBeam rectBeam;
        CConcTeeBeam teeBeam;
        make(rectBeam);
        make(teeBeam);
        const double ct = crit.topCover;
        const double cb = crit.bottomCover;
        const double h = sect.d;
        // The tee is the same at every station and is set once. The rectangle is set again before
        // each use, because its effective depth and compression cover swap with the sign of the
        // moment.
        if (tee)
            teeBeam.SetDim(sect.b, sect.tf, sect.tw, h - cb, ct);

        for (const kyMaxVMD& station : envelope.stations) {
            const double x = station.position;
            // Entry 5 of the envelope arrays is the moment used for flexure; the shear design
            // reads entry 1.
            double Mpos = station.max[5];
            double Mneg = station.min[5];
            // Inside a support the moment at its face governs; L > 0 is assured by the input check.
            if (L > 0.0 && x < a1 / L) {
                // Station positions are fractions of L. With L = 240 and a1 = 12, every station
                // below 0.05 is designed for the moment at 0.05.
                const kyMaxVMD face = GetMaxVMD_At(envelope.stations, a1 / L);
                Mpos = face.max[5];
                Mneg = face.min[5];
            } else if (L > 0.0 && x > 1.0 - a2 / L) {
                const kyMaxVMD face = GetMaxVMD_At(envelope.stations, 1.0 - a2 / L);
                Mpos = face.max[5];
                Mneg = face.min[5];
            }

            double Asb = 0.0, AsbPrime = 0.0, Ast = 0.0, AstPrime = 0.0, a = 0.0;
            if (rect) {
                // Bottom steel: the depth runs from the top to the bottom bars, and the top cover
                // locates the compression steel. Minimum steel is switched on for this face and
                // off again for the top one, so the order of these calls matters.
                rectBeam.SetDim(sect.b, h - cb, ct);
                rectBeam.SetCalcMinAs(true);
                rectBeam.CalcAs(Asb, AsbPrime, a, Mpos, 0.0, false);
                result.status |= rectBeam.GetDesignFlag();
                rectBeam.SetDim(sect.b, h - ct, cb);
                rectBeam.SetCalcMinAs(false);
                rectBeam.CalcAs(Ast, AstPrime, a, std::fabs(Mneg), 0.0, false);
                result.status |= rectBeam.GetDesignFlag();
                // Compression steel that the other moment needs in a face is steel that face has anyway.
                if (Asb >= 0.0 && Asb <= AstPrime)
                    Asb = AstPrime;
                // For example, Ast = 0.3 with AsbPrime = 0.4 becomes 0.4. The test for >= 0 leaves
                // a negative area alone, so that it is not overwritten by the other face's steel.
                if (Ast >= 0.0 && Ast <= AsbPrime)
                    Ast = AsbPrime;
            } else {
                // The flange is on top: the positive moment has its compression there, the negative one in
                // the web, which is then designed as a rectangle of the web width.
                teeBeam.SetCalcMinAs(true);
                teeBeam.CalcAs(Asb, a, Mpos);
                rectBeam.SetDim(sect.tw, h - ct, cb);
                rectBeam.SetCalcMinAs(false);
                rectBeam.CalcAs(Ast, AstPrime, a, std::fabs(Mneg), 0.0, true);
                // The flags are collected over all stations, so status tells what happened
                // anywhere along the beam, not where.
                result.status |= teeBeam.GetDesignFlag() | rectBeam.GetDesignFlag();
            }
            kyBmReinf reinf;
            // The position stays the station's own even when the moments stored below were read at
            // the support face.
            reinf.position = x;
            reinf.topMoment = Mneg;
            reinf.bottomMoment = Mpos;
            reinf.topAs = Ast;
            reinf.bottomAs = Asb;
            result.stations.push_back(reinf);
        }
        m_BmRcResults.push_back(std::move(result));
    }
}

// Designs a strip for each of five points and four layers of a shell. Excluded shells or those
// without concrete strength get no entry; an inactive one gets an entry left at its initial
// values.
void CkyStruct::PlateConcreteDesign()
{
    m_PlateRcResults.clear();
    kyBarDatabase* bars = &m_BarDatabases.at(static_cast<std::size_t>(m_nBarDatabase));
    for (const kyShell4& shell : m_Shell4s) {
        kyMat mat;
        kyThick thick;
        GetRecordById(mat, m_Materials, shell.mat);
        GetRecordById(thick, m_Thicknesses, shell.thickness);
        if (shell.rcExcluded != 0 || !(mat.fc > 0.0))
            continue;
        kyPlateRcCrit crit;
        GetRecordById(crit, m_PlateRcCrits, shell.rcCriteria);
        kyWoodArmerMoment moments;
        GetRecordById(moments, m_WoodArmerMoments, shell.number);

        kyPlateRcResult result(shell.number);
        if (shell.inactive == 0) {
            const double t = thick.fThick;
            // This order fixes the layer index i: x bottom, y bottom, x top, y top. The moments,
            // areas, flags and the choice of minimum ratio by i < 2 all rely on it.
            const double cover[4] = {crit.cover_x_bottom, crit.cover_y_bottom, crit.cover_x_top, crit.cover_y_top};
            CConcRectBeam strip(m_nAciEdition);
            strip.SetBarDatabase(bars);
            strip.SetFc(mat.fc);
            strip.SetFy(mat.fy);
            // The strip's own minimum stays off because the slab ratios supply the minimum below.
            strip.SetCalcMinAs(false);
            for (int point = 0; point < 5; ++point)
                for (int i = 0; i < 4; ++i) {
                    strip.SetDim(12.0, t - cover[i], 0.0);
                    // The same strip object serves all twenty designs, so its flag is cleared to
                    // keep one layer's failure out of the next layer's status.
                    strip.ClearDesignFlag();
                    // Each layer starts from no steel: a zero moment returns without writing the area.
                    double As = 0.0, AsPrime = 0.0, a = 0.0;
                    strip.CalcAs(As, AsPrime, a, std::fabs(moments.moment[point][i]), 0.0, true);
                    // The ratio is in percent of the thickness and the strip is 12 wide. An As of
                    // 0.6 gives 0.05 per unit width; a ratio of 0.18 with t = 10 gives 0.018, so
                    // 0.05 is stored.
                    const double ratio = i < 2 ? m_dSlabBottomMinRatio : m_dSlabTopMinRatio;
                    // A strip that cannot be designed stays a failure instead of passing as the minimum.
                    result.As[point][i] = As < 0.0 ? -1.0 : std::max(As / 12.0, ratio / 100.0 * t);
                    result.status[point][i] = strip.GetDesignFlag();
                }
        }
        m_PlateRcResults.push_back(result);
    }
}
