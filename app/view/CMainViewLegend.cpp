/*
 * Writes the captions, colour bar and unity check key that lie over the picture of the results.
 * The two legend functions install a window overlay transform first, and all that follows is
 * placed in its coordinates, where pixel sizes are divided by the shorter side of the window.
 * Captions come from the current combination, diagram, mode and switches, and an empty caption
 * stands for a line not drawn. The colour bar is shared: each legend finds its own value range and
 * passes it on, or returns before the bar when there is nothing to show.
 */
#include <algorithm>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsLabelTables.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyContourValues.h"
#include "app/view/kyResultCaptions.h"
#include "tools/kvsText.h"

namespace {

// Replaces the transform in the sink and does not put the former one back, so what a legend draws
// afterwards is in overlay coordinates.
void set_overlay(kyDrawSink& sink, const kyOverlay& o)
{
    sink.SetTransform(o.projection, o.modelview, o.viewport);
}

} // namespace

// The position in the array is the position on the screen: entry 0 is the combination or envelope,
// 1 the diagram, 2 the mode and 3 the unity check. An unused entry stays empty, and the ones after
// it do not move up.
std::array<std::string, 4> CMainViewCore::ResultCaptionLines()
{
    CViewSetting& v = m_ViewSetting;
    std::array<std::string, 4> lines;
    const auto& results = m_Doc.m_CombResults;
    const int count = static_cast<int>(results.size());
    // The index is checked here because the results are indexed with it directly below; out of
    // range, four empty lines are returned.
    if (v.m_nComb < 0 || v.m_nComb >= count)
        return lines;
    // A model with modes but no displacements for this combination still gets its captions.
    if (results[v.m_nComb].displacements.empty() && m_Doc.m_EigenResults.empty())
        return lines;
    if (v.m_bRcEnvelopeShown) {
        if (v.m_nRcEnvelopeItem >= 0 && v.m_nRcEnvelopeItem < static_cast<int>(RcEnvelopeNames.size()))
            lines[0] = RcEnvelopeNames[v.m_nRcEnvelopeItem];
    } else if (v.m_nComb < static_cast<int>(m_Doc.m_LoadCombs.size())) {
        // Combinations are numbered from 1 for the user, so index 0 reads "LC 1". The index was
        // checked against the results, which is another vector, hence the separate test against
        // the combinations.
        lines[0] = kyFormat("LC %d: %s", v.m_nComb + 1, m_Doc.m_LoadCombs[v.m_nComb].label.c_str());
    }
    if (!v.m_bRcEnvelopeShown) {
        v.m_nComb = std::clamp(v.m_nComb, 0, count - 1);
        if (!results[v.m_nComb].memberDiagrams.empty() && v.m_nDiagramMode != 2)
            lines[1] = MemberDiagramCaption(v.m_nDiagramItem);
    }
    const int modes = static_cast<int>(m_Doc.m_EigenResults.size());
    if (v.m_bModeShape && v.m_nMode >= 0 && v.m_nMode < modes)
        lines[2] = ModeCaption(v.m_nMode, m_Doc.m_EigenResults[v.m_nMode].eigenvalue);
    if (v.m_bUnityCheck)
        lines[3] = "Member Design Unity Check";
    return lines;
}

// Expects the overlay transform to be set already. Draws a strip coloured from lower at the bottom
// to upper at the top, with the values beside it.
void CMainViewCore::DrawColourBar(kyDrawSink& sink, double lower, double upper)
{
    const CViewSetting& v = m_ViewSetting;
    sink.Lighting(false);
    sink.Color(kyRGB{0.9, 0.9, 0.9});
    const int bands = ContourBands(v.m_nContourColors);
    sink.ContourTexture(bands, v.m_nContourPalette == 1);
    // The bar starts above the axis triad of the lower left, which reaches some 120 pixels up, so that the
    // lowest value stays readable in a small window.
    const double m = std::max(1, std::min(m_nClientWidth, m_nClientHeight));
    // The clearance is in pixels and the bar in overlay units, hence the division. For a clearance
    // of 120 pixels, a shorter side of 400 starts the bar at 0.3, while one of 2000 gives 0.06 and
    // the floor of 0.1 applies.
    const double bottom = std::max(0.1, kLegendClearPixels / m), top = 0.9;
    const kyPoint bar[4] = {kyPoint(0, bottom, 0), kyPoint(0.04, bottom, 0), kyPoint(0.04, top, 0), kyPoint(0, top, 0)};
    // In the order of the corners above: the two bottom ones take lower, the two top ones upper.
    const double values[4] = {lower, lower, upper, upper};
    sink.Contour4(upper, lower, bar, values);
    sink.Texture1D(false);
    sink.Color(ColorOf(ColorIndex("Legend")));
    // Both ends are labelled, so there is one value more than there are bands. With 4 bands from 0
    // to 10 and the bar from 0.1 to 0.9, the values 0, 2.5, 5, 7.5 and 10 stand at 0.1, 0.3, 0.5,
    // 0.7 and 0.9.
    for (int b = 0; b <= bands; ++b)
        sink.Text(1, kyPoint(0.04, bottom + (top - bottom) * b / bands, 0),
                  kyFormat("%.3e", lower + b * (upper - lower) / bands));
}

void CMainViewCore::DrawUnityKey(kyDrawSink& sink, const kyOverlay& o)
{
    // In the lower right, which nothing else uses: a stroke of each colour the members are drawn in, with
    // what it means.
    const double m = std::max(1, std::min(m_nClientWidth, m_nClientHeight));
    // Sizes are given in pixels and divided by the shorter side, so the key keeps its size when
    // the window changes. At 600 pixels the stroke is 0.04 long and the gap 0.01.
    const double right = o.anchor.x, stroke = 24.0 / m, gap = 6.0 / m;
    struct Key {
        kyRGB colour;
        const char* text;
        double y;
    };
    const Key keys[2] = {{kyRGB{1, 0, 0}, "Unity check ratio > 1.0 (fails)", 40.0 / m},
                         {kyRGB{0, 0, 1}, "Unity check ratio <= 1.0 (passes)", 20.0 / m}};
    sink.PushLineWidth(4.0);
    for (const Key& k : keys) {
        sink.Color(k.colour);
        sink.Begin(kyPrimitive::Lines);
        sink.Vertex(kyPoint(right - stroke, k.y, 0));
        sink.Vertex(kyPoint(right, k.y, 0));
        sink.End();
    }
    sink.PopLineAttributes();
    sink.Color(ColorOf(ColorIndex("Legend")));
    // The texts end just left of the strokes. They are written in a second loop because they take
    // the legend colour, not that of the stroke.
    for (const Key& k : keys)
        sink.Text(4, kyPoint(right - stroke - gap, k.y, 0), k.text);
}

// Makes the same test as ResultCaptionLines before touching the transform, then draws captions,
// key and colour bar in turn. The later steps are optional and each depends on the overlay set
// here.
void CMainViewCore::DrawResultLegend(kyDrawSink& sink)
{
    const CViewSetting& v = m_ViewSetting;
    const auto& results = m_Doc.m_CombResults;
    if (v.m_nComb < 0 || v.m_nComb >= static_cast<int>(results.size()) ||
        (results[v.m_nComb].displacements.empty() && m_Doc.m_EigenResults.empty()))
        return;
    const std::array<std::string, 4> lines = ResultCaptionLines();
    const kyOverlay o = LegendOverlay(m_nClientWidth, m_nClientHeight);
    set_overlay(sink, o);
    sink.Color(ColorOf(ColorIndex("Legend")));
    for (int i = 0; i < 4; ++i)
        if (!lines[i].empty())
            sink.Text(CaptionLineFlags(i + 1), o.anchor, lines[i]);
    if (v.m_bUnityCheck && (!m_Doc.m_SteelResults.empty() || !m_Doc.m_RcShearResults.empty()))
        DrawUnityKey(sink, o);
    // Contour modes other than 0 and 1 have no colour bar; the captions and the key are already
    // drawn by then.
    if (v.m_nContourMode != 0 && v.m_nContourMode != 1)
        return;
    double min = 0.0, max = 0.0, lower = 0.0, upper = 0.0;
    m_Doc.GetContourRange(v.m_nContourItem, v.m_nComb, v.m_nContourSurface, min, max);
    if (!ContourBounds(min, max, v.m_nContourSign, lower, upper))
        return;
    DrawColourBar(sink, lower, upper);
    sink.Text(1, kyPoint(0, 0.95, 0),
              ContourCaption(m_Doc.m_Unit, v.m_nContourItem, v.m_nContourSurface, v.m_nContourSign));
}

// The counterpart of DrawResultLegend for plate reinforcement. It needs Wood-Armer moments, writes
// just the combination and mode lines, and takes its range from the plate results.
void CMainViewCore::DrawPlateRcLegend(kyDrawSink& sink)
{
    if (m_Doc.m_WoodArmerMoments.empty())
        return;
    const CViewSetting& v = m_ViewSetting;
    const kyOverlay o = LegendOverlay(m_nClientWidth, m_nClientHeight);
    set_overlay(sink, o);
    sink.Color(ColorOf(ColorIndex("Legend")));
    if (v.m_nComb >= 0 && v.m_nComb < static_cast<int>(m_Doc.m_LoadCombs.size()))
        sink.Text(CaptionLineFlags(1), o.anchor,
                  kyFormat("LC %d: %s", v.m_nComb + 1, m_Doc.m_LoadCombs[v.m_nComb].label.c_str()));
    if (v.m_bModeShape && v.m_nMode >= 0 && v.m_nMode < static_cast<int>(m_Doc.m_EigenResults.size())) {
        const std::string mode = ModeCaption(v.m_nMode, m_Doc.m_EigenResults[v.m_nMode].eigenvalue);
        if (!mode.empty())
            sink.Text(CaptionLineFlags(2), o.anchor, mode);
    }
    if (v.m_nContourMode != 0 && v.m_nContourMode != 1)
        return;
    const int kind = v.m_nPlateResult == 1 ? 1 : 0;
    double lower = 0.0, upper = 0.0;
    m_Doc.GetPlateRcRange(kind, v.m_nPlateItem, lower, upper);
    // A range of zero at both ends counts as no result. The test has to stand before
    // OpenNarrowRange, which is there to work on the bounds.
    if (lower == 0.0 && upper == 0.0)
        return;
    OpenNarrowRange(lower, upper);
    DrawColourBar(sink, lower, upper);
    sink.Text(1, kyPoint(0, 0.95, 0), PlateRcCaption(m_Doc.m_Unit, kind, v.m_nPlateItem));
}
