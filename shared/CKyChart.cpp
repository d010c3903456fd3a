/*
 * Scales x-y data to a rectangle and draws it through an abstract canvas. The Add methods only
 * store data; Calculate derives ranges, divisions, scales and the origin from it, and Draw reads
 * those results without changing them, so Calculate has to follow the last change. Draw puts down
 * titles, grid, ticks, series, marks and annotations in that order, later items over earlier ones.
 * Column and Row map data to pixels for everything placed by value, while the grid counts
 * whole-pixel divisions. The recording canvas keeps each drawing call with the settings in force
 * at that moment.
 */
#include "shared/CKyChart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "tools/kvsGeneralTools.h"
#include "tools/kvsText.h"

void CKyChart::AddChannel(const kyChartPen* pen, std::vector<kyPoint> points)
{
    m_Channels.push_back(KyChannel{std::string(), pen, std::move(points)});
}

void CKyChart::AddMarkPoint(double x, double y, const kyChartPen* pen)
{
    m_Marks.push_back(KyMark{x, y, pen});
}

void CKyChart::AddAnno(double x, double y, std::string text, unsigned alignment, unsigned long colour)
{
    m_Annos.push_back(KyAnno{std::move(text), x, y, static_cast<std::uint32_t>(colour), alignment});
}

void CKyChart::AddAnnoNormalized(double x, double y, std::string text, unsigned alignment, unsigned long colour)
{
    // Kept apart from m_Annos because these are fractions of the rectangle: Calculate must not
    // widen the data range with them.
    m_NormalizedAnnos.push_back(KyAnno{std::move(text), x, y, static_cast<std::uint32_t>(colour), alignment});
}

void CKyChart::ClearAnno()
{
    m_Annos.clear();
    m_NormalizedAnnos.clear();
}

namespace {

// Doubles the divisions of an axis that has too few beside the other, then halves them back when they
// became too many.
void Balance(int& neg, int& pos, double& step, int otherTotal)
{
    // With 0 + 5 divisions of 10 beside an axis of 10 divisions, this gives 0 + 10 divisions of 5
    // over the same range.
    if (otherTotal >= 2 * (neg + pos)) {
        neg *= 2;
        pos *= 2;
        step /= 2;
    }
    // The added one makes up for what integer halving drops: 7 + 7 divisions of 5 become 4 + 4 of
    // 10, and 40 on each side still covers the earlier 35.
    if (neg + pos >= 14) {
        neg = neg / 2 + 1;
        pos = pos / 2 + 1;
        step *= 2;
    }
}

int DivisionPixels(double scale, double low, double high, int neg, int pos)
{
    // Truncation to whole pixels can leave the divisions short of the rectangle: 500 pixels over 7
    // divisions give 71 each, 497 in all.
    if (neg != 0)
        return static_cast<int>(scale * std::fabs(low) / neg);
    if (pos != 0)
        return static_cast<int>(scale * std::fabs(high) / pos);
    return 1;
}

} // namespace

void CKyChart::Calculate()
{
    const double big = std::numeric_limits<double>::max();
    // Starting from inverted extremes lets the first value set both ends.
    m_ptMin = kyPoint(big, big, big);
    m_ptMax = kyPoint(-big, -big, -big);
    auto widen = [this](double x, double y, bool withY) {
        m_ptMin.x = std::min(m_ptMin.x, x);
        m_ptMax.x = std::max(m_ptMax.x, x);
        if (withY) {
            m_ptMin.y = std::min(m_ptMin.y, y);
            m_ptMax.y = std::max(m_ptMax.y, y);
        }
    };
    // A point without a y still widens the x range, but its 9.99e20 must stay out of y or it would
    // flatten the real values.
    for (const KyChannel& c : m_Channels)
        for (const kyPoint& p : c.points)
            widen(p.x, p.y, p.y != kChartNoValue);
    for (const KyMark& m : m_Marks)
        widen(m.x, m.y, true);
    for (const KyAnno& a : m_Annos)
        widen(a.x, a.y, true);
    // An untouched extreme means that nothing supplied a y; the range becomes 0 to 0 before it
    // reaches GetNiceBound.
    if (m_ptMin.y == big || m_ptMax.y == -big)
        m_ptMin.y = m_ptMax.y = 0.0;

    double xStep = 0.0, yStep = 0.0;
    GetNiceBound(xStep, m_nXNegDivs, m_nXPosDivs, m_ptMin.x, m_ptMax.x);
    GetNiceBound(yStep, m_nYNegDivs, m_nYPosDivs, m_ptMin.y, m_ptMax.y);
    // Leaves the scales, division pixels and origin at their previous values.
    if (xStep == 0.0 || yStep == 0.0)
        return;
    // The x axis is balanced against the y divisions as GetNiceBound left them, the y axis against
    // x divisions already balanced, so swapping the two blocks can change the counts. Each range
    // is then rebuilt from whole steps: 2 negative and 3 positive divisions of 10 run from -20 to
    // 30.
    if (m_bNiceX) {
        Balance(m_nXNegDivs, m_nXPosDivs, xStep, m_nYNegDivs + m_nYPosDivs);
        m_ptMin.x = -m_nXNegDivs * xStep;
        m_ptMax.x = m_nXPosDivs * xStep;
    }
    if (m_bNiceY) {
        Balance(m_nYNegDivs, m_nYPosDivs, yStep, m_nXNegDivs + m_nXPosDivs);
        m_ptMin.y = -m_nYNegDivs * yStep;
        m_ptMax.y = m_nYPosDivs * yStep;
    }
    // A rebuilt range contains zero, so the two magnitudes add up to its span: -20 to 30 over 500
    // pixels gives 10 pixels per unit.
    m_dXScale = m_Rect.Width() / (std::fabs(m_ptMin.x) + std::fabs(m_ptMax.x));
    m_dYScale = m_Rect.Height() / (std::fabs(m_ptMin.y) + std::fabs(m_ptMax.y));
    m_nXDivPixels = DivisionPixels(m_dXScale, m_ptMin.x, m_ptMax.x, m_nXNegDivs, m_nXPosDivs);
    m_nYDivPixels = DivisionPixels(m_dYScale, m_ptMin.y, m_ptMax.y, m_nYNegDivs, m_nYPosDivs);
    // Zero is placed by counting whole-pixel divisions, as the grid does, so that it falls on a
    // grid line. Rows grow downward, hence the positive divisions lie above the y origin.
    m_nOriginX = m_Rect.left + m_nXNegDivs * m_nXDivPixels;
    m_nOriginY = m_Rect.top + m_nYPosDivs * m_nYDivPixels;
}

void CKyChart::Draw(kyChartCanvas& dc) const
{
    const kyChartRect& r = m_Rect;
    // LineHeight measures the selected font, so the label font must be selected first; the text
    // offsets below derive from it.
    const kyChartFont* oldFont = dc.SelectFont(m_pLabelFont);
    const int L = dc.LineHeight();

    dc.SelectFont(m_pXTitleFont);
    unsigned oldAlign = dc.SetTextAlign(kyTA_CENTER);
    dc.TextOut((r.left + r.right) / 2, static_cast<int>(r.bottom + 1.5 * L), m_strXTitle);
    dc.SetTextAlign(kyTA_CENTER);
    dc.SelectFont(m_pYTitleFont);
    dc.TextOut(r.right + L / 2, (r.top + r.bottom) / 2, m_strYTitle);

    const kyChartPen* oldPen = dc.SelectPen(m_pGridPen);
    dc.SelectFont(m_pLabelFont);
    const int e = L / 3;
    const int d = L / 2;
    DrawGrid(dc, e, d);
    if (m_bTicks)
        DrawTicks(dc);
    DrawSeries(dc, d);

    // Divisions of 50 and 30 pixels in a 500 by 300 rectangle give min(15, 10) = 10.
    const int radius = std::min(std::min(m_nXDivPixels, m_nYDivPixels) / 2, std::max(r.Height(), r.Width()) / 50);
    for (const KyMark& m : m_Marks) {
        const int col = Column(m.x);
        const int row = Row(m.y);
        dc.SelectPen(m.pen);
        dc.Ellipse(col - radius, row - radius, col + radius, row + radius);
        dc.Line(col, row - radius, col, row + radius);
        dc.Line(col - radius, row, col + radius, row);
        dc.SelectPen(oldPen);
    }
    // Restores alignment and colour after each text, so one annotation's settings do not reach the
    // next.
    auto write = [&dc](int x, int y, const KyAnno& a) {
        const unsigned align = dc.SetTextAlign(a.alignment);
        const std::uint32_t colour = dc.SetTextColor(a.colour);
        dc.TextOut(x, y, a.text);
        dc.SetTextAlign(align);
        dc.SetTextColor(colour);
    };
    // Half a line lower, bottom-aligned text has its middle near the data point instead of
    // standing on it.
    for (const KyAnno& a : m_Annos)
        write(Column(a.x), Row(a.y) + d, a);
    for (const KyAnno& a : m_NormalizedAnnos)
        write(static_cast<int>(r.left + a.x * r.Width()), static_cast<int>(r.top + a.y * r.Height()), a);

    // Hands the canvas back with the caller's own selections, which the steps above replaced
    // several times.
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
}

void CKyChart::DrawGrid(kyChartCanvas& dc, int e, int d) const
{
    const kyChartRect& r = m_Rect;
    // The label pointer only says whether to write; the text comes from value.
    auto vertical = [&](int x, const char* label, double value) {
        dc.Line(x, r.top, x, r.bottom);
        if (label) {
            dc.SetTextAlign(kyTA_CENTER);
            dc.TextOut(x, r.bottom + e, kyFormat("%g", value));
        }
    };
    // With 2 divisions and a minimum of -20 the labels read -20 and -10. The line at zero stays
    // unlabelled here, because the positive side starts with it.
    if (m_nXNegDivs != 0)
        for (int i = 0; i <= m_nXNegDivs; ++i)
            vertical(r.left + i * m_nXDivPixels, i == m_nXNegDivs ? nullptr : "",
                     (m_nXNegDivs - i) * m_ptMin.x / m_nXNegDivs);
    // The last line is pinned to the right edge, since whole-pixel divisions may end short of it.
    if (m_nXPosDivs != 0)
        for (int i = 0; i <= m_nXPosDivs; ++i)
            vertical(i == m_nXPosDivs ? r.right : (i + m_nXNegDivs) * m_nXDivPixels + r.left, "",
                     i * m_ptMax.x / m_nXPosDivs);

    // Flips the printed numbers only; lines and series keep their places.
    const double sign = m_bNegateYLabels ? -1.0 : 1.0;
    auto horizontal = [&](int y, bool labelled, double value) {
        dc.Line(r.left, y, r.right, y);
        if (labelled) {
            dc.SetTextAlign(kyTA_BOTTOM | kyTA_RIGHT);
            dc.TextOut(r.left - e, y + d, kyFormat("%g", sign * value));
        }
    };
    if (m_nYPosDivs != 0)
        for (int i = 0; i <= m_nYPosDivs; ++i)
            horizontal(r.top + i * m_nYDivPixels, true, (m_nYPosDivs - i) * m_ptMax.y / m_nYPosDivs);
    if (m_nYNegDivs != 0)
        for (int i = 0; i <= m_nYNegDivs; ++i)
            horizontal(i == m_nYNegDivs ? r.bottom : (i + m_nYPosDivs) * m_nYDivPixels + r.top, i != 0,
                       i * m_ptMin.y / m_nYNegDivs);
}

void CKyChart::DrawTicks(kyChartCanvas& dc) const
{
    const kyChartRect& r = m_Rect;
    // Capped by the smaller division; a value of 10 gives middle ticks of 5 pixels and minor ones
    // of 2.
    const int s = std::min(std::min(m_nXDivPixels, m_nYDivPixels), std::max(r.Height(), r.Width()) / 50);
    const int middle = s / 2;
    const int minor = s / 4;
    auto xDivision = [&](int start) {
        for (int j = 0; j < 10; ++j) {
            if (j != 5 && !m_bMinorTicks)
                continue;
            const int len = j == 5 ? middle : minor;
            // Multiplying before dividing keeps the rounding from adding up: in a 45-pixel
            // division the tick for j = 9 lies at 40, where 9 * (45 / 10) would give 36.
            const int x = start + j * m_nXDivPixels / 10;
            dc.Line(x, r.bottom, x, r.bottom - len);
            dc.Line(x, r.top, x, r.top + len);
        }
    };
    auto yDivision = [&](int start) {
        for (int j = 0; j < 10; ++j) {
            if (j != 5 && !m_bMinorTicks)
                continue;
            const int len = j == 5 ? middle : minor;
            const int y = start + j * m_nYDivPixels / 10;
            dc.Line(r.left, y, r.left + len, y);
            dc.Line(r.right, y, r.right - len, y);
        }
    };
    for (int k = 0; k < m_nXNegDivs; ++k)
        xDivision(r.left + k * m_nXDivPixels);
    for (int k = 0; k < m_nXPosDivs; ++k)
        xDivision(m_nOriginX + k * m_nXDivPixels);
    // Rows run downward, so negative divisions start at the origin and positive ones at the top
    // edge.
    for (int k = 0; k < m_nYNegDivs; ++k)
        yDivision(m_nOriginY + k * m_nYDivPixels);
    for (int k = 0; k < m_nYPosDivs; ++k)
        yDivision(r.top + k * m_nYDivPixels);
}

void CKyChart::DrawSeries(kyChartCanvas& dc, int d) const
{
    // The flag lets the first real value set both lo and hi; otherwise the initial 0 would pass
    // for the minimum of an all-positive series.
    bool any = false;
    double lo = 0.0, hi = 0.0;
    for (const KyChannel& c : m_Channels)
        for (const kyPoint& p : c.points) {
            if (p.y == kChartNoValue)
                continue;
            lo = any ? std::min(lo, p.y) : p.y;
            hi = any ? std::max(hi, p.y) : p.y;
            any = true;
        }
    // A missing value is drawn at the top of the range. For y values 5, none, none, 7 the line
    // rises to the top, breaks, and comes down to 7.
    auto row = [this](double y) { return Row(y == kChartNoValue ? m_ptMax.y : y); };
    for (const KyChannel& c : m_Channels) {
        dc.SelectPen(c.pen);
        for (std::size_t i = 1; i < c.points.size(); ++i) {
            const kyPoint& a = c.points[i - 1];
            const kyPoint& b = c.points[i];
            if (a.y == kChartNoValue && b.y == kChartNoValue)
                continue;
            dc.Line(Column(a.x), row(a.y), Column(b.x), row(b.y));
        }
    }
    dc.SelectPen(m_pGridPen);

    if (!m_bShowMinMax)
        return;
    const kyChartRect& r = m_Rect;
    // Negating swaps the ends: values from -30 to 10 are shown as min -10 and max 30.
    const double shownMin = m_bNegateYLabels ? -hi : lo;
    const double shownMax = m_bNegateYLabels ? -lo : hi;
    dc.SetTextAlign(kyTA_BOTTOM);
    dc.TextOut(r.left + d, r.top - d, "min = " + format_number(shownMin, 3));
    dc.SetTextAlign(kyTA_BOTTOM | kyTA_RIGHT);
    dc.TextOut(r.right - d, r.top - d, "max = " + format_number(shownMax, 3));
}

// Returns the replaced pen, as the other setters do with their values; Draw relies on this to
// restore the canvas.
const kyChartPen* kyRecordingChartCanvas::SelectPen(const kyChartPen* p)
{
    return std::exchange(pen, p);
}

const kyChartFont* kyRecordingChartCanvas::SelectFont(const kyChartFont* f)
{
    return std::exchange(font, f);
}

unsigned kyRecordingChartCanvas::SetTextAlign(unsigned flags)
{
    return std::exchange(align, flags);
}

std::uint32_t kyRecordingChartCanvas::SetTextColor(std::uint32_t c)
{
    return std::exchange(colour, c);
}

void kyRecordingChartCanvas::TextOut(int x, int y, const std::string& text)
{
    items.push_back(Item{Op::Text, x, y, x, y, text, align, colour, pen, font});
}

void kyRecordingChartCanvas::Line(int x0, int y0, int x1, int y1)
{
    items.push_back(Item{Op::Line, x0, y0, x1, y1, std::string(), align, colour, pen, font});
}

void kyRecordingChartCanvas::Ellipse(int left, int top, int right, int bottom)
{
    items.push_back(Item{Op::Ellipse, left, top, right, bottom, std::string(), align, colour, pen, font});
}

// Searching backward from position 0 can match only at the start of the text. The pointer refers
// into items, so further drawing may invalidate it.
const kyRecordingChartCanvas::Item* kyRecordingChartCanvas::FindText(const std::string& prefix) const
{
    for (const Item& i : items)
        if (i.op == Op::Text && i.text.rfind(prefix, 0) == 0)
            return &i;
    return nullptr;
}

// Matches the pen by address, so two pens with equal settings count as different.
std::vector<kyRecordingChartCanvas::Item> kyRecordingChartCanvas::LinesWith(const kyChartPen* p) const
{
    std::vector<Item> found;
    for (const Item& i : items)
        if (i.op == Op::Line && i.pen == p)
            found.push_back(i);
    return found;
}
