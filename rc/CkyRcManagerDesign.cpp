// The column design manager: input checks, section shapes and properties, surfaces, ratios.
#include <algorithm>
#include <cmath>
#include <memory>

#include "rc/CConcCol.h"
#include "rc/CkyRcManager.h"
#include "rc/RcGeometry.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

// The range test relies on the enumerators from kRcRectangle to kRcI being consecutive; a shape
// added outside that run must be named here, or the input check rejects it.
bool shape_known(int shape)
{
    return (shape >= kRcRectangle && shape <= kRcI) || shape == kRcRectangleLineBars || shape == kRcGeneric;
}

// These shapes take their bars from the lineBars rows; the others build rows from barSize and
// barCount.
bool uses_line_bars(int shape)
{
    return shape == kRcRectangleLineBars || shape == kRcGeneric;
}

} // namespace

// Values are stored unchecked. CheckInputData later demands an angle count of at least 4 that
// divides by 4, at least 20 fine steps and at least 5 coarse ones.
void CkyRcManager::SetSolverSteps(int angleCount, int fineSteps, int coarseSteps)
{
    m_nAngleCount = angleCount;
    m_nFineSteps = fineSteps;
    m_nCoarseSteps = coarseSteps;
}

// Keeps its own copy of the sets, so later edits to the caller's list have no effect until this is
// called again. The index is tested when it is used, not here.
void CkyRcManager::SetCurrentBarDatabase(int index, const std::vector<kyBarDatabase>& databases)
{
    m_nCurrentBarDatabase = index;
    m_BarDatabases = databases;
}

void CkyRcManager::rc_list_msg(const std::string& text, const std::string& status, const std::string& second) const
{
    kyHost& host = GetHost();
    if (!m_bMsgWnds || !host.HasSolverWindow())
        return;
    host.ListMessage(text, status);
    host.StatusMessage(second.empty() ? text : second);
}

// Must hold before m_BarDatabases is indexed with the current index; both the input check and
// Solve ask it first.
bool CkyRcManager::CurrentDatabaseValid() const
{
    return m_nCurrentBarDatabase >= 0 && m_nCurrentBarDatabase < static_cast<int>(m_BarDatabases.size());
}

// Runs check, clear, solve and rating in that order. The rating reads the surfaces that Solve
// stores, so it cannot come earlier.
int CkyRcManager::Execute()
{
    rc_list_msg("CHECKING INPUT", "");
    if (!CheckInputData()) {
        GetHost().MessageBox("Invalid input.", "", kyMB_OK, kyMB_ICONERROR, kyIDOK);
        return 0;
    }
    const std::string stars(111, '*');
    rc_list_msg("FINISHED INPUT CHECKS", "OK");
    rc_list_msg(stars, "");
    rc_list_msg("START SOLVING SECTIONS ...", "");
    rc_list_msg(stars, "");
    // Cleared only once the input has passed, so rejected input leaves the previous surfaces in
    // place. Solve itself clears only when the counts differ, which would keep old surfaces for an
    // unchanged number of sections.
    ClearResult();
    if (!Solve(false))
        return 0;
    if (!m_Loads.empty())
        CalcCapacityRatio();
    return 1;
}

// Collects findings instead of stopping at the first, so one run lists the problems of many
// sections. The closing dry run of Solve also writes areas, centroid and inertia into the
// sections, so this is not a read-only check.
int CkyRcManager::CheckInputData()
{
    // Negative counts are rejected too: a loop over them would build no surface at all.
    bool valid = m_nAngleCount >= 4 && m_nAngleCount % 4 == 0 && m_nFineSteps >= 20 && m_nCoarseSteps >= 5 &&
                 !m_Sections.empty();
    const bool databaseValid = CurrentDatabaseValid();
    if (!databaseValid) {
        rc_list_msg("Current bar database is not valid", "NOT OK");
        valid = false;
    }
    const int barCount = databaseValid ? static_cast<int>(m_BarDatabases[m_nCurrentBarDatabase].bars.size()) : 0;
    auto fail = [&](const std::string& text) {
        rc_list_msg(text, "NOT OK");
        valid = false;
    };
    // Keeps the steel's yield strain below the usable concrete strain: 29000 x 0.003 gives a limit
    // of 87 ksi, and fy equal to the limit is refused.
    const double fyLimit = 29000.0 * m_dMaxStrain;
    for (const kyConcreteSection& s : m_Sections) {
        const char* name = s.name.c_str();
        if (!shape_known(s.shape)) {
            fail(kyFormat("%s: invalid section shape %d", name, s.shape));
            // The remaining checks depend on the shape, so an unknown one gets this single
            // message.
            continue;
        }
        if (s.fc <= 0.0 || s.fy <= 0.0)
            fail(kyFormat("%s: invalid material properties (fc or fy)", name));
        if (s.fy >= fyLimit)
            fail(kyFormat("%s: fy must be less than %.2f (ksi) or equivalent", name, fyLimit));
        if (databaseValid) {
            bool badSize = false;
            // A row without bars may carry any size, since it places nothing.
            if (uses_line_bars(s.shape)) {
                for (const kyLineBar& row : s.lineBars)
                    if (row.count > 0 && (row.barSize < 0 || row.barSize >= barCount))
                        badSize = true;
            } else {
                badSize = s.barSize < 0 || s.barSize >= barCount;
            }
            if (badSize)
                fail(kyFormat("%s: invalid bar size", name));
        }
        // A circle keeps its diameter in width, so its height is not looked at. A generic section
        // is described by its outline and needs none of the three dimensions.
        if (s.shape == kRcCircle) {
            if (s.width <= 0.0 || s.cover <= 0.0)
                fail(kyFormat("%s: invalid section diameter or concrete cover", name));
        } else if (s.shape != kRcGeneric) {
            if (s.height <= 0.0 || s.width <= 0.0 || s.cover <= 0.0)
                fail(kyFormat("%s: invalid section width or height or concrete cover", name));
        }
        if ((s.shape == kRcTee || s.shape == kRcL || s.shape == kRcI) && (s.webWidth < 0.0 || s.flangeHeight < 0.0))
            fail(kyFormat("%s: invalid section web width or flange height", name));
        if (s.shape == kRcGeneric) {
            if (s.outline.size() < 3)
                fail(kyFormat("%s: geometry of generic section must have at least three points defined", name));
            // An empty opening is an unused slot and passes; one or two points enclose nothing and
            // fail.
            for (const auto& opening : s.openings)
                if (!opening.empty() && opening.size() < 3)
                    fail(kyFormat("%s: opening of generic section must have at least three points defined", name));
        }
        const bool noBars =
            uses_line_bars(s.shape)
                ? std::none_of(s.lineBars.begin(), s.lineBars.end(), [](const kyLineBar& r) { return r.count > 0; })
                : std::all_of(s.barCount.begin(), s.barCount.end(), [](int n) { return n == 0; });
        if (noBars)
            fail(kyFormat("%s: No rebar(s) is defined", name));
    }
    // The dry run happens even after earlier failures, so that geometry problems are reported in
    // the same pass. An empty database needs no run: with no valid bar size, each section has
    // already failed above.
    if (databaseValid && barCount > 0 && !Solve(true))
        valid = false;
    return valid ? 1 : 0;
}

// Leaves one empty result per section. Section i and result i belong together by index, and the
// rating and the filter rely on that.
void CkyRcManager::ClearResult()
{
    m_Results.clear();
    m_Results.resize(m_Sections.size());
}

// Needs a column that Solve has already given its outline, bars, database and materials. An early
// return leaves the properties not yet reached at their former values, while later geometry
// findings are gathered before returning.
bool CkyRcManager::CheckSection(kyConcreteSection& s, CConcCol& column, bool& stop)
{
    stop = false;
    const char* name = s.name.c_str();
    const kyBarDatabase& database = m_BarDatabases[m_nCurrentBarDatabase];
    const std::vector<kySingleBar>& bars = column.GetBars();

    // Starts from zero because a section is checked again on every run and the loop adds to the
    // field.
    s.steelArea = 0.0;
    double largest = 0.0;
    for (const kySingleBar& b : bars) {
        if (b.barSize < 0 || b.barSize >= static_cast<int>(database.bars.size())) {
            rc_list_msg(kyFormat("%s: rebar is not in the current database", name), "NOT OK");
            return false;
        }
        s.steelArea += database.bars[b.barSize].area;
        largest = std::max(largest, database.bars[b.barSize].diameter);
    }
    s.clearSpacing = rc_clear_spacing(bars, database);
    // Tight spacing is only a warning and does not fail the section. With bars of 1 in diameter, a
    // clear spacing of 0.9 in is reported.
    if (largest > s.clearSpacing)
        rc_list_msg(kyFormat("%s: clear bar spacing is less than the maximum bar diameter", name), "WARNING");

    // The outline that bars must lie in: the round section keeps its own only for this check.
    std::vector<kyRcPoint> outline = column.GetPts();
    kyRcPoint centroid;
    if (s.shape == kRcCircle) {
        // The cast holds because Solve creates a CConcRoundCol for this shape. Solve gives round
        // columns no outline, so the points are fetched here.
        static_cast<const CConcRoundCol&>(column).GetRoundPts(outline);
        // Uses the exact circle instead of the polygon's area: a width of 20 in gives 314.16 sq
        // in.
        s.grossArea = kRcPi * s.width * s.width / 4;
    } else if (s.shape == kRcGeneric) {
        s.grossArea = rc_section_area(s.outline, s.openings, centroid);
    } else {
        s.grossArea = rc_polygon_area(outline, centroid);
    }
    s.centroid = {centroid.x, centroid.y};
    // Leaves before the inertias are calculated for a section without area.
    if (s.grossArea == 0.0) {
        rc_list_msg(kyFormat("%s: zero section area", name), "NOT OK");
        return false;
    }
    s.inertia = column.CalcProperties();
    s.steelInertia = column.CalcPropertiesIs();

    for (int k = 0; k < kRcOpeningCount; ++k) {
        kyRcPoint c;
        if (!s.openings[k].empty() && rc_polygon_area(s.openings[k], c) == 0.0) {
            rc_list_msg(kyFormat("%s: zero area for opening %d.", name, k + 1), "NOT OK");
            // The one finding that ends the whole check: Solve returns at once and later sections
            // are not examined.
            stop = true;
            return false;
        }
    }
    bool ok = true;
    // A point on the outline's edge is accepted, so an opening may touch the boundary. Each
    // outlying point gives its own message.
    for (int k = 0; k < kRcOpeningCount; ++k)
        for (const kyRcPoint& p : s.openings[k])
            if (!rc_in_polygon(outline, p) && !rc_on_polygon_edge(outline, p)) {
                rc_list_msg(kyFormat("%s: opening %d is outside the section geometry", name, k + 1), "NOT OK");
                ok = false;
            }
    // Tests the bar's centre, not its full diameter, and reports once per section however many
    // bars lie outside.
    for (const kySingleBar& b : bars)
        if (!rc_in_polygon(outline, kyRcPoint(b.x, b.y))) {
            rc_list_msg(kyFormat("%s: rebar(s) outside the section geometry", name), "NOT OK");
            ok = false;
            break;
        }
    for (int k = 0; k < kRcOpeningCount; ++k) {
        // Unused openings have no interior to test.
        if (s.openings[k].size() < 3)
            continue;
        for (const kySingleBar& b : bars)
            if (rc_in_polygon(s.openings[k], kyRcPoint(b.x, b.y))) {
                rc_list_msg(kyFormat("%s: rebar(s) inside the section opening %d", name, k + 1), "NOT OK");
                ok = false;
                break;
            }
    }
    return ok;
}

// Builds one column per section and either checks it or computes its surfaces. Both modes share
// the construction, so what is checked is what gets solved. A failed section does not stop the
// loop unless CheckSection asks for it; the result then stays 0 to the end.
int CkyRcManager::Solve(bool checkOnly)
{
    // The emptiness test matters too, because bars[0] is read just below.
    if (!CurrentDatabaseValid() || m_BarDatabases[m_nCurrentBarDatabase].bars.empty())
        return 0;
    kyBarDatabase& database = m_BarDatabases[m_nCurrentBarDatabase];
    // Half the diameter of the set's first bar: 0.375 in gives a merge distance of 0.1875 in.
    const double mergeDistance = database.bars[0].diameter / 2;
    // Makes m_Results[i] exist for every section before the loop writes to it.
    if (!checkOnly && m_Results.size() != m_Sections.size())
        ClearResult();
    int result = 1;
    const int n = static_cast<int>(m_Sections.size());
    for (int i = 0; i < n; ++i) {
        kyConcreteSection& s = m_Sections[i];
        if (!checkOnly)
            rc_list_msg(kyFormat("Section %d of %d: %s", i + 1, n, s.name.c_str()), "");

        std::unique_ptr<CConcCol> column;
        // Does not own the column; it stays valid as long as column does, and being non-null marks
        // the round case further down.
        CConcRoundCol* round = nullptr;
        std::vector<kyLineBar> rows;
        std::vector<kyRcPoint> pts;
        switch (s.shape) {
        case kRcRectangle:
        case kRcRectangleLineBars: {
            auto rect = std::make_unique<CConcRectCol>(m_nCode);
            rect->SetDim(s.width, s.height, s.cover);
            // The plain rectangle derives its rows from four counts, while the line-bar variant
            // uses the section's rows as they are.
            if (s.shape == kRcRectangle)
                rect->GetRectBars(rows, s.barSize, s.barCount[0], s.barCount[1], s.barCount[2], s.barCount[3]);
            else
                rows = s.lineBars;
            rect->GetRectPts(pts);
            column = std::move(rect);
            break;
        }
        case kRcCircle: {
            auto circle = std::make_unique<CConcRoundCol>(m_nCode);
            // The section stores a diameter and this call takes half of it.
            circle->SetDim(s.width / 2, s.cover, s.barAngle);
            circle->GetRoundBars(rows, s.barSize, s.barCount[0]);
            round = circle.get();
            column = std::move(circle);
            break;
        }
        case kRcTee: {
            auto tee = std::make_unique<CConcTeeCol>(m_nCode);
            tee->SetDim(s.width, s.height, s.webWidth, s.flangeHeight, s.cover);
            tee->GetTeeBars(rows, s.barSize, s.barCount[0], s.barCount[1]);
            tee->GetTeePts(pts);
            column = std::move(tee);
            break;
        }
        case kRcL: {
            auto l = std::make_unique<CConcLCol>(m_nCode);
            l->SetDim(s.width, s.height, s.webWidth, s.flangeHeight, s.cover);
            l->GetLBars(rows, s.barSize, s.barCount[0], s.barCount[1]);
            l->GetLPts(pts);
            column = std::move(l);
            break;
        }
        case kRcI: {
            auto shapeI = std::make_unique<CConcICol>(m_nCode);
            shapeI->SetDim(s.width, s.height, s.webWidth, s.flangeHeight, s.cover);
            shapeI->GetIBars(rows, s.barSize, s.barCount[0], s.barCount[1]);
            shapeI->GetIPts(pts);
            column = std::move(shapeI);
            break;
        }
        case kRcGeneric:
            column = std::make_unique<CConcCol>(m_nCode);
            // The address points into the section, which stays in place in m_Sections for the
            // whole life of this column.
            column->SetOpenings(&s.openings);
            rows = s.lineBars;
            pts = s.outline;
            break;
        default:
            // Rejected by the input check; a direct caller gets a failed solve.
            result = 0;
            continue;
        }
        if (!round)
            column->SetPts(pts);

        std::vector<kySingleBar> bars;
        // Merging reduces the bars that are designed with, so the count is reported, but it does
        // not fail the section.
        const int merged = rc_expand_line_bars(rows, mergeDistance, bars);
        if (merged > 0)
            rc_list_msg(kyFormat("%s %d bars merged due to spacing incompatibility", s.name.c_str(), merged),
                        "WARNING");

        column->SetBarDatabase(&database);
        column->SetCode(m_nCode);
        column->SetMaxStrain(m_dMaxStrain);
        column->SetRuptureStrain(m_dRuptureStrain);
        column->SetFc(s.fc);
        column->SetFy(s.fy);
        column->SetExclude(m_nExcludeDisplaced);
        // Only a round column with a spiral gets 0; the spiral setting of other shapes is ignored.
        column->SetConfinement(round && s.spiral ? 0 : 1);
        column->SetBars(bars);
        column->SetSteps(m_nAngleCount, m_nFineSteps, m_nCoarseSteps);

        // The check ends here, before m_Results is touched, because CheckInputData runs before the
        // results are cleared and resized.
        if (checkOnly) {
            bool stop = false;
            if (!CheckSection(s, *column, stop))
                result = 0;
            if (stop)
                return 0;
            continue;
        }

        P_M_Sect& sect = m_Results[i];
        std::vector<P_M_Int>& design = sect.surfaces[kPM_FineWithKey];
        if (round)
            round->GetRoundPM(design);
        else
            column->GetGenericPM(design);
        // The factors are applied to curves already processed at the fine step count with key
        // points, so this call has to precede ApplyPhi.
        column->ProcessPM(design, m_nFineSteps, true);
        column->ApplyPhi(design);
        // Both coarse surfaces are copied after the factors are applied and before the fine
        // surface is processed again, so all three start from the same factored curves.
        sect.surfaces[kPM_Coarse] = design;
        sect.surfaces[kPM_CoarseWithKey] = design;
        // The rating interpolates every curve at the levels of the first one, so the fine surface
        // is processed once more after ApplyPhi has changed it.
        column->ProcessPM(design, m_nFineSteps, true);
        column->ProcessPM(sect.surfaces[kPM_Coarse], m_nCoarseSteps, false);
        column->ProcessPM(sect.surfaces[kPM_CoarseWithKey], m_nCoarseSteps, true);
        // Stands until the loads are rated; without loads it remains, and a filter with an upper
        // limit below 99.9 then drops the section.
        s.ratio = 99.9;
        s.governingLoad = 0;
    }
    return result;
}

void CkyRcManager::CalcCapacityRatio()
{
    // The first section's surface stands for the whole run: if it is empty, nothing counts as
    // solved and the ratios stay as they were.
    if (m_Results.empty() || m_Results[0].surfaces[kPM_FineWithKey].empty())
        return;
    rc_list_msg("CHECKING UNITY CHECK RATIOS...", "");
    for (std::size_t i = 0; i < m_Sections.size() && i < m_Results.size(); ++i) {
        double largest = 0.0;
        int governing = 0;
        for (std::size_t j = 0; j < m_Loads.size(); ++j) {
            // CheckCapacity leaves the ratio unwritten for an empty surface, so this starting
            // value is what such a section gets.
            double ratio = 1.0;
            // The returned verdict is not needed here, but the call also sets the load's own flag,
            // which ends up describing the section rated last.
            CheckCapacity(ratio, m_Results[i].surfaces[kPM_FineWithKey], m_Loads[j]);
            // The first load is taken whatever its ratio, and a tie keeps the earlier load: 0.8,
            // 1.2, 1.2 gives 1.2 with index 1.
            if (j == 0 || ratio > largest) {
                largest = ratio;
                governing = static_cast<int>(j);
            }
        }
        m_Sections[i].ratio = largest;
        m_Sections[i].governingLoad = governing;
    }
}

// Does nothing before a solve, so sections without surfaces are not thrown away. Both limits are
// inclusive: with 0.5 and 1.0, a ratio of exactly 1.0 stays.
void CkyRcManager::FilterDeleteSections(double low, double high)
{
    if (m_Results.empty() || m_Results[0].surfaces[kPM_FineWithKey].empty())
        return;
    std::vector<kyConcreteSection> sections;
    std::vector<P_M_Sect> results;
    for (std::size_t i = 0; i < m_Results.size() && i < m_Sections.size(); ++i)
        if (m_Sections[i].ratio >= low && m_Sections[i].ratio <= high) {
            // Section and result move together, which keeps their indexes matched. The ratio has
            // been read by then, and the emptied originals are replaced after the loop.
            sections.push_back(std::move(m_Sections[i]));
            results.push_back(std::move(m_Results[i]));
        }
    m_Sections = std::move(sections);
    m_Results = std::move(results);
}
