/*
 * Compiles four display lists that colour the displaced model by its results: contours over shells
 * and bricks, design contours over plates, and pass or fail lines along members for steel and for
 * concrete. Each builder opens its list, returns early when the settings or results give it
 * nothing to show, then walks the document's elements and places geometry by m_DeformedNodes. The
 * contour builders gather labels during that walk and hand them to DrawContourLabels once the
 * contour texture is off. The member builders first sort line ends into a passing and a failing
 * set, then draw each set in one colour.
 */
#include <map>
#include <type_traits>
#include <utility>

#include "app/shell/CMainDoc.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyContourValues.h"
#include "app/view/kyListScope.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

const char* const kZeroRange = "Zero range for contour";

kyPoint at(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

// Tests bit 1 alone: a status of 2 or 3 gives true, 0 or 1 gives false. Bit 0 is the selection
// flag that ContourSkips reads separately.
bool frozen(int status)
{
    return (status & 2) != 0;
}

} // namespace

bool CMainViewCore::ContourSkips(int inactive, int status) const
{
    // With selected only on, status 1 is drawn, 0 is skipped for lacking the selection bit, and 3
    // is skipped although selected, because the frozen test comes first.
    return inactive != 0 || frozen(status) || (m_ViewSetting.m_bContourSelectedOnly && !(status & 1));
}

void CMainViewCore::DrawContourLabels(kyDrawSink& sink, const std::vector<std::pair<kyPoint, double>>& labels,
                                      int category)
{
    if (labels.empty())
        return;
    sink.Color(ColorOf(ColorIndex("Legend")));
    // Surfaces would otherwise hide labels that lie at or behind them. The test is turned on again
    // after the loop so that later drawing is not affected.
    sink.DepthTest(false);
    for (const auto& [p, v] : labels)
        sink.Text(18, p, FormatContourValue(m_Doc.m_Unit, category, v, m_Doc.m_dRoundOff));
    sink.DepthTest(true);
}

void CMainViewCore::BuildContourList(kyDrawSink& sink)
{
    // The scope is opened ahead of the checks, so an early return leaves a list with nothing drawn
    // into it.
    kyListScope list(sink, DisplayListSlot::ResultContours);
    const CViewSetting& v = m_ViewSetting;
    const int comb = v.m_nComb, item = v.m_nContourItem, sign = v.m_nContourSign;
    // The bounds on comb must hold before it indexes m_CombResults below, and those on item before
    // it selects a result component.
    if (v.m_nContourMode < 0 || v.m_nContourMode > 2 || m_DeformedNodes.empty() || comb < 0 ||
        comb >= static_cast<int>(m_Doc.m_CombResults.size()) || item < 0 || item >= kContourItemCount)
        return;
    // A combination not solved (yet) has nothing to colour; that is no zero range.
    if (m_Doc.m_CombResults[comb].displacements.empty())
        return;
    double min = 0.0, max = 0.0, lower = 0.0, upper = 0.0;
    m_Doc.GetContourRange(item, comb, v.m_nContourSurface, min, max);
    // The raw minimum and maximum become the colour limits for the chosen sign; false means there
    // is no range to spread colours over.
    if (!ContourBounds(min, max, sign, lower, upper)) {
        if (m_pWindow)
            m_pWindow->SetMessageText(kZeroRange);
        return;
    }
    // Mode 0 gives colours and labels, mode 1 colours only, mode 2 labels only.
    const bool draw = v.m_nContourMode != 2, label = v.m_nContourMode != 1;
    const kyCombResult& r = m_Doc.m_CombResults[comb];
    sink.ContourTexture(ContourBands(v.m_nContourColors), v.m_nContourPalette == 1);
    sink.Color(kyRGB{0.9, 0.9, 0.9});
    std::vector<std::pair<kyPoint, double>> labels;
    // Shared last step for shells and bricks. It scales and signs the corner values in place, so
    // the surface and its label both work from the same adjusted numbers.
    auto finish = [&](const auto& p, auto& values) {
        // The reference has to be removed first, since std::extent of a reference to an array is
        // 0. The result, 4 or 8, picks the sink call at compile time, because each call takes its
        // own array size.
        constexpr int n = static_cast<int>(std::extent_v<std::remove_reference_t<decltype(values)>>);
        for (double& x : values)
            x = ContourSigned(x * m_dAnimationFactor, sign);
        if (draw) {
            if constexpr (n == 4)
                sink.Contour4(upper, lower, p, values);
            else
                sink.Contour8(upper, lower, p, values);
        }
        if (label) {
            std::pair<kyPoint, double> l;
            ElementCentroidAndValue(n, p, values, sign, l.first, l.second);
            labels.push_back(l);
        }
    };
    // Valid only for items 0 to 5, which index the six displacement components directly; both
    // callers check item <= 5 first.
    auto displacement = [&](int node) {
        kyResult6Val d;
        GetRecordById(d, r.displacements, node);
        return d.values[item];
    };
    // A missing record ends the elements; what was gathered is still labelled and the list stays whole.
    try {
        for (const kyShell4& s : m_Doc.m_Shell4s) {
            if (ContourSkips(s.inactive, s.status))
                continue;
            kyNd n[4];
            GatherElementNodes(n, m_DeformedNodes, s);
            kyPoint p[4];
            double values[4] = {};
            for (int i = 0; i < 4; ++i)
                p[i] = at(n[i]);
            if (item <= 5) {
                for (int i = 0; i < 4; ++i)
                    values[i] = displacement(n[i].number);
            } else if (item >= 20 && item <= 22) {
                // Items 20 to 22 map to components 0 to 2. The reaction is one value per element,
                // so all four corners get it and the plate has a uniform colour; without a record
                // the corners stay at 0.
                kyResult6Val sr;
                if (FindRecordById(sr, r.shell4SpringReactions, s.number, false))
                    for (double& x : values)
                        x = sr.values[item - 20];
            } else {
                kyShellStress st;
                GetRecordById(st, r.shell4Stresses, s.number);
                // Corners are numbered from 1 in the stress lookup but from 0 in the arrays, hence
                // i + 1.
                for (int i = 0; i < 4; ++i)
                    values[i] = ShellContourValue(st, i + 1, item, v.m_nContourSurface);
            }
            finish(p, values);
        }
        if (BrickHasContourItem(item))
            for (const kyBrick& b : m_Doc.m_Bricks) {
                if (ContourSkips(b.inactive, b.status))
                    continue;
                kyPoint p[8];
                double values[8] = {};
                if (item <= 5) {
                    kyNd n[8];
                    GatherElementNodes(n, m_DeformedNodes, b);
                    for (int i = 0; i < 8; ++i) {
                        p[i] = at(n[i]);
                        values[i] = displacement(n[i].number);
                    }
                } else if (item >= 28 && item <= 30) {
                    // Items 28 to 30 become principal stress index 0 to 2, so 29 asks for index 1.
                    // The corner points are passed along with the values instead of being gathered
                    // here.
                    BrickCornerPrincipalStresses(b, item - 28, m_DeformedNodes, r, values, p);
                } else if (item == 31) {
                    BrickCornerVonMises(b, m_DeformedNodes, r, values, p);
                } else {
                    kyNd n[8];
                    GatherElementNodes(n, m_DeformedNodes, b);
                    kyBrickStress st;
                    GetRecordById(st, r.brickStresses, b.number);
                    for (int i = 0; i < 8; ++i) {
                        p[i] = at(n[i]);
                        values[i] = BrickContourValue(st, i + 1, item);
                    }
                }
                finish(p, values);
            }
    } catch (const kyException&) {
    }
    // Reached after a caught exception as well, so the texture is switched off before the labels
    // are drawn on either path.
    sink.Texture1D(false);
    DrawContourLabels(sink, labels, ContourItemCategory(item));
}

void CMainViewCore::BuildPlateRcContourList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::RcPlateContours);
    const CViewSetting& v = m_ViewSetting;
    // Any plate result other than 1 is treated as kind 0, the Wood-Armer moments; kind 1 reads the
    // reinforcement results.
    const int kind = v.m_nPlateResult == 1 ? 1 : 0, item = v.m_nPlateItem, sign = v.m_nContourSign;
    if (m_Doc.m_WoodArmerMoments.empty() || item < 0 || item > 3 || v.m_nContourMode < 0 || v.m_nContourMode > 2)
        return;
    double lower = 0.0, upper = 0.0;
    m_Doc.GetPlateRcRange(kind, item, lower, upper);
    if (lower == 0.0 && upper == 0.0) {
        if (m_pWindow)
            m_pWindow->SetMessageText(kZeroRange);
        return;
    }
    // Has to follow the zero test, which looks for limits of exactly 0 and could miss them once
    // the range has been opened.
    OpenNarrowRange(lower, upper);
    const bool draw = v.m_nContourMode != 2, label = v.m_nContourMode != 1;
    sink.ContourTexture(ContourBands(v.m_nContourColors), v.m_nContourPalette == 1);
    sink.Color(kyRGB{0.9, 0.9, 0.9});
    std::vector<std::pair<kyPoint, double>> labels;
    try {
        for (const kyShell4& s : m_Doc.m_Shell4s) {
            if (ContourSkips(s.inactive, s.status) || s.rcExcluded)
                continue;
            kyNd n[4];
            GatherElementNodes(n, m_DeformedNodes, s);
            double values[4] = {};
            bool failed = false;
            if (kind == 0) {
                kyWoodArmerMoment w;
                GetRecordById(w, m_Doc.m_WoodArmerMoments, s.number);
                for (int i = 0; i < 4; ++i)
                    values[i] = w.moment[i + 1][item];
            } else {
                kyPlateRcResult pr;
                GetRecordById(pr, m_Doc.m_PlateRcResults, s.number);
                // A corner whose section could not be designed leaves the whole plate uncoloured.
                for (int i = 0; i < 4; ++i) {
                    // The mask 5 covers bits 0 and 2: status 4 marks the corner with -1, while
                    // status 2 keeps its As value.
                    values[i] = (pr.status[i + 1][item] & 5) ? -1.0 : pr.As[i + 1][item];
                    failed = failed || values[i] < 0.0;
                }
            }
            // Must come before the scaling below: with an animation factor of 0 the marker -1
            // would become -0, which no longer tests as negative.
            if (failed)
                continue;
            const kyPoint p[4] = {at(n[0]), at(n[1]), at(n[2]), at(n[3])};
            for (double& x : values)
                x = ContourSigned(x * m_dAnimationFactor, sign);
            // The sink takes the upper limit first, the reverse of the order used by
            // GetPlateRcRange.
            if (draw)
                sink.Contour4(upper, lower, p, values);
            if (label) {
                std::pair<kyPoint, double> l;
                ElementCentroidAndValue(4, p, values, 0, l.first, l.second);
                labels.push_back(l);
            }
        }
    } catch (const kyException&) {
    }
    sink.Texture1D(false);
    DrawContourLabels(sink, labels, UC_LINEAR_MOMENT);
}

void CMainViewCore::BuildUnityCheckList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::UnityCheck);
    const auto& results = m_Doc.m_CombResults;
    if (!m_ViewSetting.m_bUnityCheck || results.empty() || results[0].memberDiagrams.empty())
        return;
    // Keyed by member number; if a number occurs twice, the later result with sections replaces
    // the earlier one. Results without sections are left out, so their members stay uncoloured.
    std::map<int, double> ratio;
    for (const kySteelResult& s : m_Doc.m_SteelResults)
        if (!s.sections.empty())
            ratio[s.number] = s.sections.front().criticalRatio;
    if (ratio.empty())
        return;
    std::vector<kyPoint> lines[2]; // passing, failing
    for (const kyBm& b : m_Doc.m_Members) {
        const auto it = ratio.find(b.number);
        if (it == ratio.end() || b.inactive || frozen(b.status))
            continue;
        kyNd ends[2];
        // Nothing is caught in this builder, so an exception here leaves it before PushLineWidth
        // and the push and pop stay paired.
        kyNamingRecord("member", b.number, [&] { GatherElementNodes(ends, m_DeformedNodes, b); });
        // The comparison serves as the index: a ratio of 1.0 goes to set 0 and passes, 1.02 goes
        // to set 1 and fails.
        auto& out = lines[it->second > 1.0];
        out.push_back(at(ends[0]));
        out.push_back(at(ends[1]));
    }
    sink.PushLineWidth(4.0);
    for (int failing = 0; failing < 2; ++failing) {
        sink.Color(failing ? kyRGB{1, 0, 0} : kyRGB{0, 0, 1});
        sink.Begin(kyPrimitive::Lines);
        // Points were stored two per member, so each consecutive pair of vertices forms one
        // separate line.
        for (const kyPoint& p : lines[failing])
            sink.Vertex(p);
        sink.End();
    }
    sink.PopLineAttributes();
}

// Colours a member only when it has both a shear record and the beam or column record its class
// calls for. One failed check of the two is enough to make it red.
void CMainViewCore::BuildRcCheckList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::RcColouring);
    const auto& results = m_Doc.m_CombResults;
    if (!m_ViewSetting.m_bUnityCheck || results.empty() || results[0].memberDiagrams.empty())
        return;
    std::vector<kyPoint> lines[2];
    for (const kyBm& b : m_Doc.m_Members) {
        if (b.inactive || frozen(b.status) || b.rcExcluded)
            continue;
        kyRcShearResult shear;
        if (!FindRecordById(shear, m_Doc.m_RcShearResults, b.number, false))
            continue;
        // Only bit 16 of the shear status counts as failure here, so 65536 fails while 5 does not.
        bool failing = (shear.status & (1 << 16)) != 0;
        // The comparison ignores case, so "b" is a beam too; every other class is looked up among
        // the column results.
        if (CompareNoCase(b.rcClass, "B") == 0) {
            kyBmRcResult beam;
            if (!FindRecordById(beam, m_Doc.m_BmRcResults, b.number, false))
                continue;
            failing = failing || (beam.status & 5) != 0;
        } else {
            kyColRcResult column;
            if (!FindRecordById(column, m_Doc.m_ColRcResults, b.number, false))
                continue;
            // A column fails strictly above 1.0, the same limit as in the steel check, whereas a
            // beam is judged by status bits.
            failing = failing || column.unityCheck > 1.0;
        }
        kyNd ends[2];
        kyNamingRecord("member", b.number, [&] { GatherElementNodes(ends, m_DeformedNodes, b); });
        lines[failing].push_back(at(ends[0]));
        lines[failing].push_back(at(ends[1]));
    }
    sink.PushLineWidth(4.0);
    for (int failing = 0; failing < 2; ++failing) {
        sink.Color(failing ? kyRGB{1, 0, 0} : kyRGB{0, 0, 1});
        sink.Begin(kyPrimitive::Lines);
        for (const kyPoint& p : lines[failing])
            sink.Vertex(p);
        sink.End();
    }
    sink.PopLineAttributes();
}
