/*
 * Builds the tables of envelopes, model counts and modal results. The envelope functions turn the
 * chosen combination names into flags, let the model compute the extremes under them, and list
 * these as pairs of max and min rows, limited to selected entities when the model asks for that.
 * Each table gets its headers from Start, then its row count, then its cells, counted from 1.
 * Envelope and modal tables without results return before Start.
 */
#include <cmath>

#include "dialogs/core/results/kyFrameResultTables.h"
#include "dialogs/core/results/kyResultFormat.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsText.h"

namespace {

using namespace kyResultFormat;
using Table = kyResultTable;

// Two rows per record: the maxima with their combinations, then the minima.
Table six_envelope(const CkyStruct& m, const std::vector<kyEnvelopeValue6>& records, bool reactions)
{
    Table t;
    if (records.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    // The same layout serves both tables; only the names and the unit categories of the two halves
    // differ.
    const int force = reactions ? UC_FORCE : UC_TRANSLATIONAL_DISPLACEMENT;
    const int moment = reactions ? UC_MOMENT : UC_ROTATIONAL_DISPLACEMENT;
    static const char* const displacementNames[6] = {"Dx", "Dy", "Dz", "Dox", "Doy", "Doz"};
    static const char* const reactionNames[6] = {"Rx", "Ry", "Rz", "Rox", "Roy", "Roz"};
    const char* const* names = reactions ? reactionNames : displacementNames;
    std::vector<std::string> headers{"Node Id", "max/min"};
    for (int k = 0; k < 6; ++k) {
        headers.push_back(WithUnit(names[k], u, k < 3 ? force : moment));
        headers.push_back("Comb#");
    }
    Start(t, headers, 6);
    std::vector<const kyEnvelopeValue6*> listed;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Reaction records exist for some nodes only, so the node is looked up by number.
        // Displacement records are matched to the nodes by position, which needs both lists in the
        // same order.
        bool shown = true;
        if (reactions) {
            kyNd nd;
            FindRecordById(nd, m.m_Nodes, records[i].number, true);
            shown = !m.m_bShowSelected || Selected(nd.status);
        } else if (m.m_bShowSelected) {
            shown = i < m.m_Nodes.size() && Selected(m.m_Nodes[i].status);
        }
        if (shown)
            listed.push_back(&records[i]);
    }
    t.rows = 2 * static_cast<int>(listed.size());
    int row = 1;
    for (const kyEnvelopeValue6* e : listed) {
        t.Set(row, 1, Integer(e->number));
        t.Set(row, 2, "max");
        t.Set(row + 1, 2, "min");
        for (int k = 0; k < 6; ++k) {
            const int category = k < 3 ? force : moment;
            // Each component takes two columns, the value and its combination, after the two
            // leading ones. For k = 4 the value goes to column 3 + 8 = 11 and the combination to
            // column 12.
            t.Set(row, 3 + 2 * k, Number(u, category, e->max[k]));
            // Combination indexes count from 0 and are shown counting from 1.
            t.Set(row, 4 + 2 * k, Integer(e->maxComb[k] + 1));
            t.Set(row + 1, 3 + 2 * k, Number(u, category, e->min[k]));
            t.Set(row + 1, 4 + 2 * k, Integer(e->minComb[k] + 1));
        }
        row += 2;
    }
    return t;
}

// Periods and frequencies exist only for a positive squared circular frequency.
bool has_period(double lambda)
{
    // Zero would lead to a division by zero and a negative value to the root of a negative number.
    // NaN fails the comparison, and isfinite stops infinity.
    return lambda > 0.0 && std::isfinite(lambda);
}

const double kTwoPi = 6.283185308;

} // namespace

std::vector<bool> GetEnvelopeLoadCombs(const CkyStruct& m)
{
    // One flag per combination, in model order, as the envelope calculations receive it. Names
    // that match no combination are ignored, and an empty list leaves every flag false.
    std::vector<bool> flags(m.m_LoadCombs.size(), false);
    for (std::size_t i = 0; i < m.m_LoadCombs.size(); ++i)
        for (const std::string& label : m.m_EnvelopeReport.combinations)
            if (EqualNoCase(m.m_LoadCombs[i].label, label))
                flags[i] = true;
    return flags;
}

kyResultTable Node_Displacements_Envelope(const CkyStruct& m)
{
    std::vector<kyEnvelopeValue6> records;
    m.CalcNodalDisplacementEnvelope(records, GetEnvelopeLoadCombs(m));
    return six_envelope(m, records, false);
}

kyResultTable Support_Reactions_Envelope(const CkyStruct& m)
{
    std::vector<kyEnvelopeValue6> records;
    m.CalcSupportReactionEnvelope(records, GetEnvelopeLoadCombs(m));
    return six_envelope(m, records, true);
}

kyResultTable Beam_VMD_Envelope(const CkyStruct& m)
{
    Table t;
    std::vector<kyEnvelopeBmVMD> records;
    m.CalcBeamEnvelopVMD(records, GetEnvelopeLoadCombs(m));
    if (records.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    static const char* const names[6] = {"Fx (Axial)",   "Fy (Major Shear)",  "Fz (Minor Shear)",
                                         "Mx (Torsion)", "My (Minor Moment)", "Mz (Major Moment)"};
    std::vector<std::string> headers{"Member Id", "Distance (%L)", "max/min"};
    for (int k = 0; k < 6; ++k) {
        headers.push_back(WithUnit(names[k], u, k < 3 ? UC_FORCE : UC_MOMENT));
        headers.push_back("Comb#");
    }
    Start(t, headers, 6);
    std::vector<const kyEnvelopeBmVMD*> listed;
    for (const kyEnvelopeBmVMD& e : records) {
        kyBm b;
        FindRecordById(b, m.m_Members, e.number, true);
        if (m.m_bShowSelected && !Selected(b.status))
            continue;
        listed.push_back(&e);
        // Two rows per station and one blank row after the member, so a member with 3 stations
        // takes 7 rows. Members filtered out above add none.
        t.rows += 2 * static_cast<int>(e.stations.size()) + 1;
    }
    int row = 1;
    for (const kyEnvelopeBmVMD* e : listed) {
        // The member number appears once, on the row of its first station.
        t.Set(row, 1, Integer(e->number));
        for (const kyEnvelopeVMD& s : e->stations) {
            t.Set(row, 2, kyFormat("%.3f", s.position));
            t.Set(row, 3, "max");
            t.Set(row + 1, 3, "min");
            for (int k = 0; k < 6; ++k) {
                const int category = k < 3 ? UC_FORCE : UC_MOMENT;
                t.Set(row, 4 + 2 * k, Number(u, category, s.max[k]));
                t.Set(row, 5 + 2 * k, Integer(s.maxComb[k] + 1));
                t.Set(row + 1, 4 + 2 * k, Number(u, category, s.min[k]));
                t.Set(row + 1, 5 + 2 * k, Integer(s.minComb[k] + 1));
            }
            row += 2;
        }
        // Leaves the blank row that the count above has allowed for after each member.
        ++row;
    }
    return t;
}

kyResultTable Statistics(const CkyStruct& m)
{
    Table t;
    std::vector<std::pair<std::string, std::string>> pairs;
    auto count = [&pairs](const char* item, std::size_t n) { pairs.emplace_back(item, Integer(static_cast<long>(n))); };
    // An empty pair stands for an empty row between groups.
    auto blank = [&pairs] { pairs.emplace_back(std::string(), std::string()); };
    count("Materials", m.m_Materials.size());
    count("Member Sections", m.m_Sections.size());
    count("Shell Thicknesses", m.m_Thicknesses.size());
    count("Beam RC Design Criteria", m.m_BmRcCrits.size());
    count("column RC design criteria", m.m_ColRcCrits.size());
    count("Plate RC design criteria", m.m_PlateRcCrits.size());
    count("Steel design criteria", m.m_SteelCrits.size());
    blank();
    count("Nodes", m.m_Nodes.size());
    count("Members", m.m_Members.size());
    count("Shells", m.m_Shell4s.size());
    count("Bricks", m.m_Bricks.size());
    blank();
    count("Supports", m.m_Supports.size());
    count("Nodal Springs", m.m_NodalSprings.size());
    count("Nodal Coupled Springs", m.m_CoupledSprings.size());
    count("Line Springs", m.m_LineSprings.size());
    count("Surface Springs", m.m_Shell4Springs.size());
    count("Beam Releases", m.m_Releases.size());
    blank();
    count("Load Cases", m.m_LoadCases.size());
    count("Load Combinations", m.m_LoadCombs.size());
    // Cases are taken from the load lists and named by index, so a list without a matching case
    // gets an empty name.
    for (std::size_t i = 0; i < m.m_CaseLoads.size(); ++i) {
        const kyCaseLoad& c = m.m_CaseLoads[i];
        blank();
        pairs.emplace_back("Loads in case - " + (i < m.m_LoadCases.size() ? m.m_LoadCases[i].label : std::string()),
                           std::string());
        count("Nodal Loads", c.ndLoads.size());
        count("Point Loads", c.ptLoads.size());
        count("Line Loads", c.lnLoads.size());
        count("Surface Loads", c.shell4Loads.size());
        count("Area Loads", c.areaLoads.size());
        count("Member Thermal Loads", c.memberThermalLoads.size());
        count("Shell4 Thermal Loads", c.shell4ThermalLoads.size());
        count("Brick Thermal Loads", c.brickThermalLoads.size());
    }
    blank();
    count("Additional Nodal Masses", m.m_Masses.size());

    Start(t, {"Item", "Value"}, 47);
    t.rows = static_cast<int>(pairs.size());
    for (int k = 0; k < t.rows; ++k) {
        const auto& p = pairs[static_cast<std::size_t>(k)];
        // Empty texts are not written, which leaves separator rows without cells and group titles
        // without a value.
        if (!p.first.empty())
            t.Set(k + 1, 1, p.first);
        if (!p.second.empty())
            t.Set(k + 1, 2, p.second);
    }
    return t;
}

kyResultTable Eigen_Values(const CkyStruct& m)
{
    Table t;
    if (m.m_EigenResults.empty())
        return t;
    Start(t,
          {"Mode", "Period (sec)", "Frequency (cycle/sec)", "Circular Frequency (rad/sec)", "Eigenvalue (rad/sec)^2",
           "Error Measure"},
          15);
    t.rows = static_cast<int>(m.m_EigenResults.size());
    for (int i = 0; i < t.rows; ++i) {
        const kyEigenResult& e = m.m_EigenResults[static_cast<std::size_t>(i)];
        const int row = i + 1;
        t.Set(row, 1, Integer(row));
        if (has_period(e.eigenvalue)) {
            // The eigenvalue is the square of the circular frequency w. An eigenvalue of 39.478
            // gives w = 6.2832, and so a period of 1 second and a frequency of 1 cycle per second.
            const double w = std::sqrt(e.eigenvalue);
            t.Set(row, 2, format_number(kTwoPi / w, 4));
            t.Set(row, 3, format_number(w / kTwoPi, 4));
            t.Set(row, 4, format_number(w, 4));
        }
        // Written even when the three cells before it stay blank, so a mode without a period still
        // shows its raw value.
        t.Set(row, 5, format_number(e.eigenvalue, 4));
        t.Set(row, 6, format_number(e.errorMeasure, 4));
    }
    return t;
}

kyResultTable Mode_Participation_Factors(const CkyStruct& m)
{
    Table t;
    if (m.m_SpectrumResults.empty())
        return t;
    Start(t, {"Mode", "Period (sec)", "SX Participation", "SY Participation", "SZ Participation"}, 19);
    t.rows = static_cast<int>(m.m_SpectrumResults.size());
    for (int i = 0; i < t.rows; ++i) {
        const kyResponseSpectrumResult& r = m.m_SpectrumResults[static_cast<std::size_t>(i)];
        const int row = i + 1;
        t.Set(row, 1, Integer(row));
        // The period is derived again from the eigenvalue kept with the spectrum result, so this
        // table does not read the eigenvalue results.
        if (has_period(r.eigenvalue))
            t.Set(row, 2, format_number(kTwoPi / std::sqrt(r.eigenvalue), 4));
        for (int k = 0; k < 3; ++k)
            t.Set(row, 3 + k, format_number(r.participation[k], 4));
    }
    return t;
}
