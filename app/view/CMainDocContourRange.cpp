/*
 * Finds the smallest and largest value a contour or plate design plot has to span, by scanning the
 * results held in the document. GetContourRange picks the result table from the item number and
 * lets kyExtremes collect the values, while GetPlateRcRange scans the plate design tables and
 * passes over plates excluded from design. Both set the outputs to 0 first, so a rejected argument
 * or an empty table still gives a defined range.
 */
#include <cmath>

#include "app/shell/CMainDoc.h"
#include "app/view/kyContourValues.h"
#include "fem/model/kvsRecordLookup.h"

namespace {

// Starts at the first value given; stays 0 when none is. A value that is no number (principal stresses that
// could not be found) would make the whole range meaningless and is left out.
struct kyExtremes {
    double min = 0.0, max = 0.0;
    bool started = false;
    void Add(double v)
    {
        if (!std::isfinite(v))
            return;
        // The first finite value sets both ends, so 5 and 7 give 5..7 and not 0..7.
        if (!started) {
            min = max = v;
            started = true;
        } else if (v < min) {
            min = v;
        } else if (v > max) {
            max = v;
        }
    }
};

} // namespace

void CMainDoc::GetContourRange(int item, int comb, int surface, double& min, double& max) const
{
    min = max = 0.0;
    if (comb < 0 || comb >= static_cast<int>(m_CombResults.size()) || item < 0 || item >= kContourItemCount)
        return;
    const kyCombResult& r = m_CombResults[comb];
    kyExtremes e;
    if (item <= 5) {
        for (const kyResult6Val& d : r.displacements)
            e.Add(d.values[item]);
    } else if (item >= 20 && item <= 22) {
        // The shell3 table is read only when the shell4 table is empty; items 20 to 22 map to
        // components 0 to 2.
        const auto& springs = r.shell4SpringReactions.empty() ? r.shell3SpringReactions : r.shell4SpringReactions;
        for (const kyResult6Val& s : springs)
            e.Add(s.values[item - 20]);
    } else {
        // Bricks and shells widen one common range, but bricks join only for items they have;
        // surface matters to the shell values alone.
        if (BrickHasContourItem(item))
            for (const kyBrickStress& b : r.brickStresses)
                for (int p = 0; p < 9; ++p)
                    e.Add(BrickContourValue(b, p, item));
        for (const kyShellStress& s : r.shell4Stresses)
            for (int p = 0; p < 5; ++p)
                e.Add(ShellContourValue(s, p, item, surface));
    }
    min = e.min;
    max = e.max;
}

void CMainDoc::GetPlateRcRange(int kind, int item, double& min, double& max) const
{
    min = max = 0.0;
    if (item < 0 || item > 3)
        return;
    auto excluded = [this](int number) {
        kyShell4 s;
        GetRecordById(s, m_Shell4s, number);
        return s.rcExcluded != 0;
    };
    auto widen = [&](double v) {
        min = std::fmin(min, v);
        max = std::fmax(max, v);
    };
    if (kind == 0) {
        for (const kyWoodArmerMoment& w : m_WoodArmerMoments) {
            if (excluded(w.number))
                continue;
            // While both ends are still 0, the range moves to this plate's first value, so moments
            // of 5 to 7 are not stretched down to 0.
            if (min == 0.0 && max == 0.0)
                min = max = w.moment[0][item];
            for (int p = 0; p < 5; ++p)
                widen(w.moment[p][item]);
        }
        return;
    }
    for (const kyPlateRcResult& r : m_PlateRcResults) {
        if (excluded(r.number))
            continue;
        // One negative value among the five points drops the whole plate for this item: 3, -1, 4
        // adds nothing, not even the 3 and 4.
        bool negative = false;
        for (int p = 0; p < 5; ++p)
            negative = negative || r.As[p][item] < 0.0;
        if (negative)
            continue;
        // There is no seeding here, so the range keeps 0 as its lower end: areas of 5 to 7 give
        // 0..7.
        for (int p = 0; p < 5; ++p)
            widen(r.As[p][item]);
    }
}
