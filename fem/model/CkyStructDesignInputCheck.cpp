// Checks of the design input before the concrete and steel design runs. Findings go to the log and the
// solver window; the checks go on after an error so that one run reports everything, and ask nothing.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsCheckTools.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsText.h"

namespace {

// The length test comes first, so a text shorter than the prefix never matches. Only the leading
// characters are compared: "Rect12x24" matches "Rect", "Rec" does not.
bool starts_with_no_case(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

// The section label alone decides the shape. A section whose label matches neither this test nor
// is_tee is passed over by the concrete section and member checks.
bool is_rect_or_round(const std::string& label)
{
    return starts_with_no_case(label, "Rect") || starts_with_no_case(label, "Round");
}

bool is_tee(const std::string& label)
{
    return starts_with_no_case(label, "Tee");
}

// Sway columns need K of at least 1 about that axis; braced ones at most 1. Only the first inconsistency
// about x is reported, as the y rule would repeat it.
bool sway_and_k_consistent(const int sway[2], const double K[])
{
    if (sway[0] == 1 && K[0] < 1.0)
        return false;
    // K of exactly 1 suits both kinds. With sway {1, 0}, K {1.2, 0.8} passes, while K {1.2, 1.1}
    // fails because the second axis is braced. A flag other than 0 or 1 puts no limit on K.
    return !((sway[1] == 1 && K[1] < 1.0) || (sway[0] == 0 && K[0] > 1.0) || (sway[1] == 0 && K[1] > 1.0));
}

} // namespace

// Runs the concrete checks block by block and returns 1, or 0 once any block has listed a "NOT OK"
// row. Each block gathers its findings in its own bInvalid, so the log gets a line per finding and
// the solver window one row per block. Warnings leave the result alone. The model is not left
// untouched: the current criteria indices and the slab minimum ratios are adjusted in place. A
// record missing for GetRecordById throws, which ends the checks early.
int CkyStruct::CheckRcDesignInputData()
{
    int result = 1;

    // The current criteria indices are adjusted to their lists without a finding, so a stale index
    // does not fail the run.
    m_nCurrentBmRcCrit = clamp_index(m_nCurrentBmRcCrit, m_BmRcCrits.size());
    m_nCurrentColRcCrit = clamp_index(m_nCurrentColRcCrit, m_ColRcCrits.size());
    m_nCurrentPlateRcCrit = clamp_index(m_nCurrentPlateRcCrit, m_PlateRcCrits.size());

    // -1 is the default and means that no combination is sustained.
    if (m_nSustainedComb < -1 || m_nSustainedComb >= static_cast<int>(m_LoadCombs.size())) {
        // With three combinations, -1 to 2 are accepted and 3 ends up here.
        const std::string text =
            "Invalid sustained load combination is specified in the Model Design Criteria for concrete design.";
        log_line(m_Log, text);
        // Without a row the run would stop with nothing in the solver window to say why.
        list_msg(text, "NOT OK");
        result = 0;
    }

    log_line(m_Log, "");
    log_line(m_Log, "CHECKING REBARS");
    // Bar indices mean something only within a database, so the criteria are looked at in the else
    // branch, where m_nBarDatabase is known to be a valid index.
    if (m_nBarDatabase < 0 || static_cast<std::size_t>(m_nBarDatabase) >= m_BarDatabases.size()) {
        log_line(m_Log, "Invalid current rebar database: index = " + std::to_string(m_nBarDatabase));
        list_msg("Invalid rebar specification found", "NOT OK");
        result = 0;
    } else {
        const int nBars = static_cast<int>(m_BarDatabases[m_nBarDatabase].bars.size());
        // Bar indices are zero-based positions in the current database: with 11 bars 0 to 10 pass.
        // An empty database rejects every index.
        const auto is_bar = [nBars](int index) { return index >= 0 && index < nBars; };
        bool bInvalid = false;
        for (const kyBmRcCrit& c : m_BmRcCrits)
            if (c.stirrupLegs < 1 || !is_bar(c.stirrupBarIndex)) {
                log_line(m_Log, "Beam RC criteria: " + std::to_string(c.number) + ": invalid stirrup size ");
                bInvalid = true;
            }
        // The three tests are independent, so one criterion can log several lines. With 11 bars, a
        // start of 12 and an end of 3 is reported both as an invalid size and as a reversed range.
        for (const kyColRcCrit& c : m_ColRcCrits) {
            const std::string head = "Column RC criteria: " + std::to_string(c.number);
            if (c.stirruplegs < 1 || !is_bar(c.stirrupBarIndex)) {
                log_line(m_Log, head + ": invalid stirrup size ");
                bInvalid = true;
            }
            if (!is_bar(c.colBarStartIndex) || !is_bar(c.colBarEndIndex)) {
                log_line(m_Log, head + ": invalid start or end bar size");
                bInvalid = true;
            }
            // The design tries the sizes from start up to end: a reversed range would try none.
            if (c.colBarStartIndex > c.colBarEndIndex) {
                // Equal start and end indices do not get here; they leave the design a single size
                // to try.
                log_line(m_Log, head + ": start bar size is larger than end bar size");
                bInvalid = true;
            }
        }
        if (bInvalid) {
            list_msg("Invalid rebar specification found", "NOT OK");
            result = 0;
        }
    }

    log_line(m_Log, "");
    log_line(m_Log, "CHECKING CONCRETE DESIGN PARAMETERS");
    {
        bool bInvalid = false;
        if (m_nAciEdition < 1 || m_nAciEdition > 5) {
            log_line(m_Log, "Invalid concrete design code: " + std::to_string(m_nAciEdition));
            bInvalid = true;
        }
        // The column solver refuses fewer steps than these and leaves every column unrated.
        if (m_nBiaxialSteps <= 0 || m_nNeutralAxisSteps < 20 || m_nAxialSteps < 5) {
            log_line(m_Log, "Invalid concrete column solver steps");
            bInvalid = true;
        }
        // Zero steps pass this test, since 0 % 4 is 0, and are caught by the test above. A count
        // of 6 is positive but fails here.
        if (m_nBiaxialSteps % 4 != 0) {
            log_line(m_Log, "Concrete column angle steps must be multiple of 4");
            bInvalid = true;
        }
        // Equal ratios are refused as well, and the negated form also catches a NaN in either one.
        if (!(m_dColumnMinRatio < m_dColumnMaxRatio)) {
            log_line(m_Log,
                     "Concrete column minimum reinforcement ratio must be less than maximum reinforcement ratio");
            bInvalid = true;
        }
        // Slab ratios are corrected in the model rather than reported, unlike the column ratios
        // above: -0.5 becomes 0 and 120 becomes 100, and bInvalid stays as it was.
        m_dSlabBottomMinRatio = clamp(m_dSlabBottomMinRatio, 0.0, 100.0);
        m_dSlabTopMinRatio = clamp(m_dSlabTopMinRatio, 0.0, 100.0);
        if (bInvalid) {
            list_msg("Invalid concrete design parameters", "NOT OK");
            result = 0;
        }
    }

    log_line(m_Log, "");
    // Only a heading here: the stirrups of the beam criteria are checked with the rebars, and
    // their covers further down per member, where the section depth is known.
    log_line(m_Log, "CHECKING BEAM DESIGN CRITERIA");
    log_line(m_Log, "");
    log_line(m_Log, "CHECKING COLUMN DESIGN CRITERIA");
    // Declared outside the block because the P-delta test after it reads the flag. One combination
    // with both concreteDesign and pDelta set is enough to keep the warning away.
    bool bSwayColumns = false;
    {
        // Sway criteria ask for P-delta only where a column the run designs uses them.
        std::set<int> columnCriteria;
        for (const kyBm& member : m_Members)
            if (member.rcExcluded == 0 && EqualNoCase(member.rcClass, "C"))
                columnCriteria.insert(member.rcCriteria);
        bool bInvalid = false;
        // Lengths and K-factors are checked for every criterion, used or not; use by a column
        // matters only for the sway flag. An unbraced length of 0 is accepted.
        for (const kyColRcCrit& c : m_ColRcCrits) {
            const std::string head = "Column design criteria " + std::to_string(c.number);
            if (c.Lu[0] < 0.0 || c.Lu[1] < 0.0) {
                log_line(m_Log, head + ": invalid unbraced length");
                bInvalid = true;
            }
            if ((c.sway[0] == 1 || c.sway[1] == 1) && columnCriteria.count(c.number) != 0)
                bSwayColumns = true;
            if (!sway_and_k_consistent(c.sway, c.K)) {
                log_line(m_Log, head + ": inconsistent sway flag and K-factor");
                bInvalid = true;
            }
        }
        if (bInvalid) {
            list_msg("Invalid RC column design criteria found", "NOT OK");
            result = 0;
        }
    }

    // A run with no combination flagged is refused before this check.
    if (bSwayColumns && std::none_of(m_LoadCombs.begin(), m_LoadCombs.end(),
                                     [](const kyLoadComb& c) { return c.concreteDesign && c.pDelta; }))
        list_msg("P-Delta analysis should be performed since sway column criteria are present in concrete design.",
                 "WARNING");

    log_line(m_Log, "");
    log_line(m_Log, "CHECKING PLATE DESIGN CRITERIA");
    log_line(m_Log, "");
    log_line(m_Log, "CHECKING MATERIAL PROPERTIES");
    {
        // The materials the run designs in concrete, and those of members, whose stirrups take fys. A record
        // that is missing is left to the checks below, which name it.
        std::set<int> designed, inMembers;
        // The order of the conditions matters: fc and the section label are read only after their
        // lookup has succeeded. Passing false makes a missing record end the chain here instead of
        // throwing.
        for (const kyBm& member : m_Members) {
            kyMat mat;
            kySect sect;
            if (member.rcExcluded == 0 && FindRecordById(mat, m_Materials, member.mat, false) && mat.fc > 0.0 &&
                FindRecordById(sect, m_Sections, member.sect, false) &&
                (is_rect_or_round(sect.label) || is_tee(sect.label))) {
                designed.insert(mat.number);
                // Two sets are kept because members ask for more than plates. A material used by
                // plates alone enters only the first, so its fys may be 0, while the same value
                // fails for a member's material.
                inMembers.insert(mat.number);
            }
        }
        // The material number goes in without a lookup. One that matches no material has no
        // effect, because the loop below walks the materials and merely asks whether each is in
        // the set.
        for (const kyShell4& shell : m_Shell4s)
            if (shell.rcExcluded == 0)
                designed.insert(shell.mat);

        bool bInvalid = false;
        // Each material logs at most one line, as the tests form one chain: positive strengths
        // first, then fc against E, then fy. With E = 3600 the limit is 360, so fc = 4 passes and
        // fc = 4000 is reported. The unit test applies only to materials in the designed set.
        for (const kyMat& m : m_Materials) {
            // Captures by reference, so a call both logs the current material and sets the flag of
            // this block.
            const auto finding = [&](const char* text) {
                log_line(m_Log, labelled(m.number, m.label, text));
                bInvalid = true;
            };
            // A stirrup of no strength would be designed as no stirrup at all.
            if (!(m.fc > 0.0) || !(m.fy > 0.0) || (inMembers.count(m.number) && !(m.fys > 0.0))) {
                finding(": invalid RC design properties");
            } else if (designed.count(m.number)) {
                // Strengths of a tenth of E or more are in other units than E (psi in a ksi model, say).
                if (!(m.fc < 0.1 * m.E))
                    finding(": invalid RC design properties (fc >= 0.1 * E)");
                else if (!(m.fy < 0.1 * m.E))
                    finding(": invalid RC design properties (fy >= 0.1 * E)");
            }
        }
        if (bInvalid) {
            list_msg("Invalid RC material properties found", "NOT OK");
            result = 0;
        }
    }

    log_line(m_Log, "");
    log_line(m_Log, "CHECKING SECTIONS");
    {
        bool bInvalid = false;
        // All sections are checked, including those no member uses. A label that is neither
        // rectangular, round nor tee leaves problem null, and nothing is logged.
        for (const kySect& s : m_Sections) {
            const char* problem = nullptr;
            if (is_rect_or_round(s.label)) {
                if (s.b <= 0.0 || s.d <= 0.0)
                    problem = ": invalid dimension properties";
            } else if (is_tee(s.label)) {
                // Positive sizes are settled before the proportions are compared, so a section
                // gets one message at most. With b = 10 and tw = 12 the second test reports it; b
                // equal to tw passes.
                if (s.b <= 0.0 || s.d <= 0.0 || s.tf <= 0.0 || s.tw <= 0.0)
                    problem = ": invalid dimension properties";
                else if (s.b < s.tw || s.d < s.tf)
                    problem = ": invalid Tee dimension properties";
            }
            if (problem) {
                log_line(m_Log, labelled(s.number, s.label, problem));
                bInvalid = true;
            }
        }
        if (bInvalid) {
            list_msg("Invalid RC section properties found", "NOT OK");
            result = 0;
        }
    }

    log_line(m_Log, "");
    log_line(m_Log, "CHECKING RC BEAMS & COLUMNS");
    {
        bool bInvalid = false;
        for (const kyBm& member : m_Members) {
            kyMat mat;
            kySect sect;
            // Both lookups come before the exclusion test, so a missing material or section throws
            // even for a member left out of the design. This is also where records skipped by the
            // material check above come to light.
            GetRecordById(mat, m_Materials, member.mat);
            GetRecordById(sect, m_Sections, member.sect);
            if (member.rcExcluded != 0 || !(mat.fc > 0.0) || !(is_rect_or_round(sect.label) || is_tee(sect.label)))
                continue;
            const std::string head = "Member " + std::to_string(member.number);
            if (EqualNoCase(member.rcClass, "B")) {
                kyBmRcCrit crit;
                GetRecordById(crit, m_BmRcCrits, member.rcCriteria);
                // Cover is judged against the depth of this member's section, so one criterion can
                // suit one member and fail another. For d = 24 the limit is 12: 11.5 passes, 12 is
                // refused.
                if (crit.topCover >= 0.5 * sect.d || crit.bottomCover >= 0.5 * sect.d) {
                    log_line(m_Log, head + ": invalid beam concrete cover (>= 0.5 * h)");
                    bInvalid = true;
                }
            } else if (EqualNoCase(member.rcClass, "C")) {
                kyColRcCrit crit;
                GetRecordById(crit, m_ColRcCrits, member.rcCriteria);
                // The smaller dimension governs: a 12 by 24 column refuses a cover of 6, although
                // half of its depth would allow it.
                if (crit.cover >= 0.5 * sect.b || crit.cover >= 0.5 * sect.d) {
                    log_line(m_Log, head + ": invalid column concrete cover (>= 0.5 * b or 0.5 * h)");
                    bInvalid = true;
                }
            } else {
                // Reached by concrete members only, since the others were skipped above. An empty
                // class ends up here too, as there is no default.
                log_line(m_Log, head + ": design type must be B(beam) or C(column)");
                bInvalid = true;
            }
        }
        if (bInvalid) {
            list_msg("Invalid RC member design criteria found", "NOT OK");
            result = 0;
        }
    }

    log_line(m_Log, "");
    log_line(m_Log, "CHECKING RC PLATES");
    {
        bool bInvalid = false;
        for (const kyShell4& shell : m_Shell4s) {
            // Unlike the member loop, this skips before the lookups, so records missing for an
            // excluded plate do not throw.
            if (shell.rcExcluded != 0)
                continue;
            kyMat mat;
            kyThick thick;
            kyPlateRcCrit crit;
            GetRecordById(mat, m_Materials, shell.mat);
            GetRecordById(thick, m_Thicknesses, shell.thickness);
            GetRecordById(crit, m_PlateRcCrits, shell.rcCriteria);
            // A thickness of 8 gives 4, and any of the four covers at 4 or more is refused. With a
            // thickness of 0 the limit is 0, so even zero covers fail and the plate is reported.
            const double half = 0.5 * thick.fThick;
            if (crit.cover_x_bottom >= half || crit.cover_y_bottom >= half || crit.cover_x_top >= half ||
                crit.cover_y_top >= half) {
                log_line(m_Log,
                         "Plate " + std::to_string(shell.number) + ": invalid plate concrete cover (>= 0.5 * t)");
                bInvalid = true;
            }
        }
        if (bInvalid) {
            list_msg("Invalid RC slab design criteria found", "NOT OK");
            result = 0;
        }
    }

    return result;
}

// Works like the concrete check: 1 unless a block lists a "NOT OK" row, one such row per block,
// and warnings without effect on the result. The closing member loop reports nothing itself; it
// relies on the lookups to throw. The current steel criteria index is adjusted in place.
int CkyStruct::CheckSteelDesignInputData()
{
    int result = 1;

    m_nCurrentSteelCrit = clamp_index(m_nCurrentSteelCrit, m_SteelCrits.size());

    log_line(m_Log, "");
    log_line(m_Log, "CHECKING STEEL DESIGN PARAMETERS");
    // Zero is the only code accepted. Any other value fails the run, but the remaining checks
    // still follow.
    if (m_nSteelCode != 0) {
        log_line(m_Log, "Invalid steel design code: " + std::to_string(m_nSteelCode));
        list_msg("Invalid steel design code", "NOT OK");
        result = 0;
    }

    log_line(m_Log, "");
    log_line(m_Log, "CHECKING STEEL DESIGN CRITERIA");
    // Raised in the block below and read after it, as in the concrete check, but here a
    // combination must have steelDesign and pDelta set together to keep the warning away.
    bool bSwayColumns = false;
    {
        std::set<int> memberCriteria;
        // No member class is asked for here, so any member not excluded from steel design brings
        // its criteria into the sway question.
        for (const kyBm& member : m_Members)
            if (member.steelExcluded == 0)
                memberCriteria.insert(member.steelCriteria);
        bool bInvalid = false;
        for (const kySteelCrit& c : m_SteelCrits) {
            const std::string head = "Steel design criteria " + std::to_string(c.number);
            // Shared by the independent tests below, so a criterion with several problems logs a
            // line for each.
            const auto finding = [&](const char* text) {
                log_line(m_Log, head + text);
                bInvalid = true;
            };
            if (c.Lb < 0.0 || (c.continuouslyBraced && c.Lb != 0.0))
                finding(": Lb must be greater than or equal to 0 (for continuously braced, Lb must be 0; for "
                        "non-continuously braced, Lb will be set to member length if Lb = 0).");
            // Zero is let through as the request for automatic calculation, which is why it is
            // tested apart from the range: 0 and 1.0 pass, 0.5 does not.
            if (c.Cb != 0.0 && !(c.Cb >= 1.0 && c.Cb <= 3.0))
                finding(": invalid Cb (Cb must be in the range [1.0, 3.0] or equal to 0 for automatic calculation)");
            if (c.Lu[0] < 0.0 || c.Lu[1] < 0.0 || c.Lu[2] < 0.0)
                finding(": invalid Lu (Use Lu = 0.0 to use member actual length)");
            // A ratio of exactly 1.0 passes and 0 fails; the negated form refuses NaN as well.
            if (!(c.maxRatio > 0.0 && c.maxRatio <= 1.0))
                finding(": invalid maximum unity check ratio (must be in the range (0, 1])");
            if (!sway_and_k_consistent(c.sway, c.K))
                finding(": inconsistent sway flag and K-factor");
            if ((c.sway[0] == 1 || c.sway[1] == 1) && memberCriteria.count(c.number) != 0)
                bSwayColumns = true;
        }
        if (bInvalid) {
            list_msg("Invalid steel design criteria found", "NOT OK");
            result = 0;
        }
    }

    // A run with no combination flagged is refused before this check.
    if (bSwayColumns && std::none_of(m_LoadCombs.begin(), m_LoadCombs.end(),
                                     [](const kyLoadComb& c) { return c.steelDesign && c.pDelta; }))
        list_msg("P-Delta analysis should be performed since sway column criteria are present in steel design.",
                 "WARNING");

    log_line(m_Log, "");
    log_line(m_Log, "CHECKING MATERIAL PROPERTIES");
    {
        bool bInvalid = false;
        // Positive fy and fys are required of every material, used or not. The comparison with E
        // follows only where is_design_steel_modulus accepts the modulus: if it accepts 29000, the
        // limit is 2900, so fy = 50 passes and 50000 is reported.
        for (const kyMat& m : m_Materials) {
            if (!(m.fy > 0.0) || !(m.fys > 0.0)) {
                log_line(m_Log, labelled(m.number, m.label, ": invalid steel material properties"));
                bInvalid = true;
            } else if (is_design_steel_modulus(m.E) && !(m.fy < 0.1 * m.E)) {
                // No steel yields at a tenth of its modulus: Fy is in other units (psi in a ksi model, say).
                log_line(m_Log, labelled(m.number, m.label, ": invalid steel material properties (Fy >= 0.1 * E)"));
                bInvalid = true;
            }
        }
        if (bInvalid) {
            list_msg("Invalid steel material properties found", "NOT OK");
            result = 0;
        }
    }

    log_line(m_Log, "");
    log_line(m_Log, "CHECKING STEEL MEMBERS");
    // Only that every record the design will look up exists; a missing one throws.
    for (const kyBm& member : m_Members) {
        kyMat mat;
        kySect sect;
        GetRecordById(mat, m_Materials, member.mat);
        GetRecordById(sect, m_Sections, member.sect);
        // Placed between the lookups on purpose: material and section must exist for every member,
        // end nodes and steel criteria only for those to be designed.
        if (member.steelExcluded != 0)
            continue;
        // The gathered nodes and the criterion are not used afterwards; the calls are made for the
        // exception that a missing record raises.
        kyNd ends[2];
        GatherElementNodes(ends, m_Nodes, member);
        kySteelCrit crit;
        GetRecordById(crit, m_SteelCrits, member.steelCriteria);
    }

    return result;
}
