/*
 * Lays out and draws the printed pages on a page canvas: captured images, column interaction
 * diagrams, member concrete design pages and member envelopes. DrawPageFrame comes first on a
 * page; it fills the page's style, draws the frame and header, and returns the layout from which
 * the page functions derive their areas. The report builders list which member and kind goes on
 * which page, and the member page functions take one such entry. Member pages look up their
 * records before the frame is drawn, then write text lines and place charts in the space left
 * below. Lengths on the page are in canvas pixels, with y growing downwards.
 */
#include "app/view/kyPrintPages.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "rc/CConcCol.h"
#include "rc/CkyRcManager.h"
#include "rc/RcGeometry.h"
#include "tools/kvsText.h"

namespace {

// Red sits in the lowest byte and blue in the highest of the three, hence 0x0000FF for red.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;

const char* UnitName(const CkyStruct& model, int category)
{
    const int k = model.m_Unit.unitIndex[category];
    // A unit index outside the table prints as an empty name.
    return k >= 0 && k < kUnitCount ? UnitNames[k] : "";
}

void Text(kyPageCanvas& dc, int x, int y, unsigned align, const std::string& text)
{
    // The alignment is a setting of the canvas and stays after the call, so it is set anew for
    // each text.
    dc.SetTextAlign(align);
    dc.TextOut(x, y, text);
}

// A font's own height (the point size on the page) for the title's header arithmetic.
int FontHeight(const kyChartFont& f)
{
    // The height may carry a sign, and the layout needs its size alone.
    return std::abs(f.height);
}

void MakeStyle(kyPageStyle& s, int ppi, int lineHeight)
{
    // Sizes are given in points and stored in pixels, so the fonts keep their printed size at any
    // resolution.
    auto font = [&](int i, const char* face, int points, bool bold, int angle) {
        s.fonts[i] = kyChartFont{face, PointsToPixels(points, ppi), bold, angle};
    };
    font(kyPageStyle::TitleFont, "Arial", 13, true, 0);
    font(kyPageStyle::NormalFont, "Arial", 10, false, 0);
    font(kyPageStyle::VerticalFont, "Arial", 10, false, 900);
    font(kyPageStyle::TableFont, "courier new", 8, false, 0);
    // Integer division, held at one pixel or more: a line height of 60 gives widths 6 and 3, and a
    // line height of 0 gives 1 and 1.
    const int w10 = std::max(1, lineHeight / 10), w20 = std::max(1, lineHeight / 20);
    // Pens are used by position. 0 draws outlines, 1 thin rules, 2 the chart grid and 3 the strain
    // rays; 4 and 5 are the red and blue curves; 4 and 7 also mark a column's moments when over
    // the limit or within it.
    s.pens = {kyChartPen{kBlack, w10, false}, kyChartPen{kBlack, w20, false}, kyChartPen{kBlack, 1, true},
              kyChartPen{kBlack, 1, true},    kyChartPen{kRed, w10, false},   kyChartPen{kBlue, w20, false},
              kyChartPen{kRed, w20, false},   kyChartPen{kBlue, w20, false}};
}

} // namespace

int PointsToPixels(int points, int pixelsPerInch)
{
    // A point is 1/72 inch: 13 points at 600 pixels per inch are 108.33, rounded to 108.
    return static_cast<int>(std::lround(static_cast<double>(points) * pixelsPerInch / 72.0));
}

kyPageHeader MakePageHeader(const CkyStruct& model)
{
    kyPageHeader h{model.m_strCompany, model.m_strModelName, model.m_strEngineers, {}};
    char buf[128];
    // The time is taken here and not while drawing, so pages printed with the same header show the
    // same time.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // strftime returns 0 when the text does not fit the buffer, whose contents are then unusable;
    // the date stays empty in that case.
    if (std::strftime(buf, sizeof buf, "%c", &local) > 0)
        h.dateTime = buf;
    return h;
}

PageLayout ComputePageLayout(int width, int height, int titleFontHeight, int titleLineHeight)
{
    PageLayout p;
    p.W = width;
    p.H = height;
    // The margin is 3% of the shorter side. A page of 5000 by 6000 has a margin of 150, so the
    // frame is 4700 by 5700; LW is then 3055 and RW 1645.
    p.m = static_cast<int>(0.03 * std::min(width, height));
    p.FW = width - 2 * p.m;
    p.FH = height - 2 * p.m;
    p.LW = static_cast<int>(0.65 * p.FW);
    // Taken as the remainder, so that the two widths add up to the frame width whatever the
    // truncation above cut off.
    p.RW = p.FW - p.LW;
    p.LH = titleLineHeight;
    // The header is three title font heights tall: 324 for a title font of 108 pixels.
    p.HH = 3 * std::abs(titleFontHeight);
    return p;
}

PageLayout DrawPageFrame(kyPageCanvas& dc, const kyPageHeader& header, int page, kyPageStyle& style)
{
    const int ppi = dc.PixelsPerInchY();
    // The style is made twice. The title font must exist before its line height can be measured,
    // and the pen widths need that line height, so the first pass uses 0 and the second sets the
    // real widths.
    MakeStyle(style, ppi, 0);
    dc.SelectFont(&style.fonts[kyPageStyle::TitleFont]);
    const int lh = dc.LineHeight();
    MakeStyle(style, ppi, lh); // pen widths follow the line height
    const PageLayout p =
        ComputePageLayout(dc.PageWidth(), dc.PageHeight(), FontHeight(style.fonts[kyPageStyle::TitleFont]), lh);
    const int m = p.m;
    // The caller's pen is put back at the end. The function leaves the title font selected, the
    // text black and the alignment at left and top.
    const kyChartPen* oldPen = dc.SelectPen(&style.pens[0]);
    dc.Rectangle(m, m, m + p.FW, m + p.FH);
    dc.SetTextColor(kBlack);

    dc.SelectPen(&style.pens[1]);
    // The header's left part has two rows, the lower one split in half for engineer and date; the
    // right part is one cell of full header height.
    dc.Line(m, m + p.HH / 2, m + p.LW, m + p.HH / 2);
    dc.Line(m + p.LW / 2, m + p.HH / 2, m + p.LW / 2, m + p.HH);
    dc.Line(m, m + p.HH, m + p.FW, m + p.HH);
    dc.Line(m + p.LW, m, m + p.LW, m + p.HH);

    const int pad = p.LH / 5;
    dc.SelectFont(&style.fonts[kyPageStyle::NormalFont]);
    // The texts in the left cells are anchored by their bottom, a fifth of a line height above the
    // rule beneath them.
    Text(dc, m + pad, m + p.HH / 2 - pad, kyTA_BOTTOM,
         kyFormat("Company/Project: %s / %s", header.company.c_str(), header.model.c_str()));
    Text(dc, m + pad, m + p.HH - pad, kyTA_BOTTOM, kyFormat("Engineer: %s", header.engineers.c_str()));
    Text(dc, m + p.LW / 2 + pad, m + p.HH - pad, kyTA_BOTTOM, kyFormat("Date/Time: %s", header.dateTime.c_str()));

    // Both title lines are anchored at the middle of the right cell, one by its bottom and the
    // other by its top, so they meet there without overlapping.
    const int cx = m + p.LW + p.RW / 2, cy = m + p.HH / 2;
    dc.SelectFont(&style.fonts[kyPageStyle::TitleFont]);
    Text(dc, cx, cy, kyTA_BOTTOM | kyTA_CENTER, kyFormat("Ostrel V%s (%s)", "18.0", "1800.0"));
    dc.SelectFont(&style.fonts[kyPageStyle::NormalFont]);
    Text(dc, cx, cy, kyTA_TOP | kyTA_CENTER, "3-D Structural Analysis and Design");

    // Pages count from 0 and print from 1; a negative page leaves the number out. It stands in the
    // margin above the frame.
    if (page >= 0)
        Text(dc, p.W - m, m / 5, kyTA_TOP | kyTA_RIGHT, kyFormat("Page %d", page + 1));
    dc.SelectPen(oldPen);
    dc.SelectFont(&style.fonts[kyPageStyle::TitleFont]);
    dc.SetTextAlign(kyTA_LEFT | kyTA_TOP);
    return p;
}

kyChartRect ImagePageRect(const PageLayout& p, int w, int h)
{
    // A band of header height is kept free at the bottom as well as at the top, matching the note
    // band that DrawImagePage rules off.
    const int avail = p.H - 2 * p.m - 2 * p.HH;
    // The smaller of the two ratios keeps the whole image inside and its proportions intact, with
    // 5% to spare. In a space of 4700 by 5052, an image of 1000 by 500 is limited by its width and
    // comes out at about 4465 by 2232. Neither image dimension may be zero.
    const double s = 0.95 * std::min(static_cast<double>(p.FW) / w, static_cast<double>(avail) / h);
    const int dw = static_cast<int>(w * s), dh = static_cast<int>(h * s);
    const int left = p.m + (p.FW - dw) / 2, top = p.m + p.HH + (avail - dh) / 2;
    return kyChartRect{left, top, left + dw, top + dh};
}

void DrawImagePage(kyPageCanvas& dc, const kyPageHeader& header, int page, int imageWidth, int imageHeight)
{
    // Leaves before the frame is drawn, and keeps a zero size from reaching the divisions in
    // ImagePageRect.
    if (imageWidth <= 0 || imageHeight <= 0)
        return;
    kyPageStyle style;
    const PageLayout p = DrawPageFrame(dc, header, page, style);
    const kyChartPen* old = dc.SelectPen(&style.pens[1]);
    const int band = p.m + p.FH - p.HH;
    dc.Line(p.m, band, p.m + p.FW, band);
    Text(dc, p.m + p.LH / 5, band + p.LH / 5, kyTA_LEFT | kyTA_TOP, "Note: ");
    const kyChartRect r = ImagePageRect(p, imageWidth, imageHeight);
    dc.DrawImage(r.left, r.top, r.Width(), r.Height());
    dc.SelectPen(old);
}

// ---- Interaction diagram pages

namespace {

const char* const kCodeNames[] = {"ACI 318-99", "ACI 318-02", "ACI 318-05", "ACI 318-08",
                                  "ACI 318-11", "ACI 318-14", "CSA",        "Chinese"};

const kyBarDatabase* CurrentBars(const CkyStruct& model)
{
    // Null when the model's database index is out of range. The pointer refers into the model, so
    // it holds as long as the databases are not changed.
    const int k = model.m_nBarDatabase;
    return k >= 0 && k < static_cast<int>(model.m_BarDatabases.size()) ? &model.m_BarDatabases[k] : nullptr;
}

const kyBar* BarOf(const CkyStruct& model, int index)
{
    // Null for a missing database and for a bad bar index alike; callers handle both the same way.
    const kyBarDatabase* db = CurrentBars(model);
    return db && index >= 0 && index < static_cast<int>(db->bars.size()) ? &db->bars[index] : nullptr;
}

// The rebar database is in inches; the section in the model's dimension unit.
double BarUnitFactor(const CkyStruct& model)
{
    // A default kyUnit stands for the units of the bar database, and the factor converts from
    // there to the model. With the same dimension unit on both sides the factor is exactly 1.
    double f[kUnitCategoryCount];
    GetConversionFactors(f, kyUnit(), model.m_Unit);
    return kyUnit().unitIndex[UC_DIMENSION] == model.m_Unit.unitIndex[UC_DIMENSION] ? 1.0 : f[UC_DIMENSION];
}

int TotalBars(const kyConcreteSection& s)
{
    // A rectangle's counts are bars along one side, corners included, so doubling them counts the
    // four corners twice. With 4 on the width side and 3 on the depth side the total is 8 + 6 - 4
    // = 10.
    return s.shape == kRcCircle ? s.barCount[0] : 2 * s.barCount[0] + 2 * s.barCount[2] - 4;
}

int BarNumber(const CkyStruct& model, int index)
{
    const kyBar* b = BarOf(model, index);
    // A bar that cannot be found reads as number 0.
    return b ? b->number : 0;
}

const P_M_Sect* ResultOf(const CkyStruct& model, int page)
{
    // Results are matched to column sections by position; a section without a result at its index
    // gives null.
    return page >= 0 && page < static_cast<int>(model.m_PMSections.size()) ? &model.m_PMSections[page] : nullptr;
}

void DrawColumnSection(kyPageCanvas& dc, const CkyStruct& model, const kyConcreteSection& s, int page,
                       const kyChartRect& sq, const PageLayout& p, kyPageStyle& style)
{
    const kyColumnDrawing d = GetColumnOutlineAndBars(model, s);
    // An empty drawing also stands for a shape that cannot be drawn, so the label is left out
    // along with the outline.
    if (d.outline.empty() || d.bars.empty())
        return;
    double xmin = d.outline[0].x, xmax = xmin, ymin = d.outline[0].y, ymax = ymin;
    for (const kyRcPoint& q : d.outline) {
        xmin = std::min(xmin, q.x), xmax = std::max(xmax, q.x);
        ymin = std::min(ymin, q.y), ymax = std::max(ymax, q.y);
    }
    // The larger extent fills the square and the smaller one is centred. A section 20 wide and 10
    // high in a square of 400 pixels has a scale of 20, no offset in x and one of 100 pixels in y.
    const double ext = std::max(xmax - xmin, ymax - ymin);
    if (ext <= 0.0)
        return;
    const double sc = sq.Width() / ext;
    const double ox = (ext - (xmax - xmin)) / 2 * sc, oy = (ext - (ymax - ymin)) / 2 * sc;
    auto col = [&](double x) { return static_cast<int>(sq.left + ox + (x - xmin) * sc); };
    // Section y grows upwards and page rows grow downwards, so rows are measured from ymax.
    auto row = [&](double y) { return static_cast<int>(sq.top + oy + (ymax - y) * sc); };
    const kyChartPen* old = dc.SelectPen(&style.pens[0]);
    for (std::size_t i = 0; i < d.outline.size(); ++i) {
        const kyRcPoint& a = d.outline[i];
        // The modulo joins the last outline point to the first.
        const kyRcPoint& b = d.outline[(i + 1) % d.outline.size()];
        dc.Line(col(a.x), row(a.y), col(b.x), row(b.y));
    }
    const double f = BarUnitFactor(model);
    for (const kySingleBar& b : d.bars) {
        const kyBar* bar = BarOf(model, b.barSize);
        // The database diameter goes through the unit factor before the drawing scale. A bar
        // missing from the database keeps its place with a radius of 0.
        const int r = bar ? static_cast<int>(bar->diameter / 2 * f * sc) : 0;
        dc.Ellipse(col(b.x) - r, row(b.y) - r, col(b.x) + r, row(b.y) + r);
    }
    dc.SelectFont(&style.fonts[kyPageStyle::TableFont]);
    const int lh = dc.LineHeight();
    Text(dc, sq.left, sq.top - (p.Landscape() ? lh / 2 : lh), kyTA_BOTTOM,
         kyFormat("%d: %s", page + 1, s.name.c_str()));
    dc.SelectPen(old);
}

int DataPitch(kyPageCanvas& dc, kyPageStyle& style)
{
    // Selects the title font to measure it and leaves it selected, so callers must select their
    // own font again before writing.
    dc.SelectFont(&style.fonts[kyPageStyle::TitleFont]);
    return static_cast<int>(1.3 * dc.LineHeight());
}

void DrawLines(kyPageCanvas& dc, int x, int y0, int pitch, const std::vector<std::string>& lines)
{
    // The row follows from the index, so an empty string leaves a blank row instead of moving up
    // the lines after it.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty())
            Text(dc, x, y0 + static_cast<int>(i) * pitch, kyTA_LEFT | kyTA_TOP, lines[i]);
}

kyPoint KeyPoint(const P_M_Int& curve, int k, bool my)
{
    const P_M& q = curve.keyPoints[k];
    return kyPoint(my ? q.My : q.Mx, q.P, 0.0);
}

// Which stored key point is printed as P0 to P5. Chart and table both go through this list; a
// change here keeps their labels in step, a change in one of them would not.
constexpr int kKeyOrder[6] = {7, 3, 1, 0, 5, 6};

void DrawInteractionChart(kyPageCanvas& dc, const CkyStruct& model, const P_M_Sect& pm, const kyChartRect& area,
                          kyPageStyle& style)
{
    const std::vector<P_M_Int>& curves = pm.surfaces[kPM_Coarse];
    const std::size_t n = curves.size();
    if (n == 0)
        return;
    // Joins two curves of the surface into one series, with the chosen moment across and the axial
    // force up.
    auto points = [&](std::size_t a, std::size_t b, bool my) {
        std::vector<kyPoint> pts;
        for (std::size_t c : {a, b})
            for (const P_M& q : curves[c % n].points)
                pts.emplace_back(my ? q.My : q.Mx, q.P, 0.0);
        return pts;
    };
    CKyChart chart(area);
    // The indices split the run of curves into quarters: with 8 curves, 2 and 6 form the blue Muy
    // series and 0 and 4 the red Mux series.
    chart.AddChannel(&style.pens[5], points(n / 4, 3 * n / 4, true));
    chart.AddChannel(&style.pens[4], points(0, n / 2, false));
    chart.m_strXTitle = kyFormat("Moment (%s)", UnitName(model, UC_MOMENT));
    chart.m_strYTitle = kyFormat("Axial Force (%s)", UnitName(model, UC_FORCE));
    chart.m_pGridPen = &style.pens[2];
    chart.m_pLabelFont = &style.fonts[kyPageStyle::TableFont];
    chart.m_pXTitleFont = &style.fonts[kyPageStyle::NormalFont];
    chart.m_pYTitleFont = &style.fonts[kyPageStyle::VerticalFont];
    // The rays and labels below are placed with the chart's own Column, Row and origin, so they
    // come after the chart has been calculated.
    chart.Calculate();
    chart.Draw(dc);

    static const char* const kStrain[4] = {"es=0", "es=0.5ey", "es=ey", "es=0.005"};
    const kyChartPen* old = dc.SelectPen(&style.pens[3]);
    dc.SelectFont(&style.fonts[kyPageStyle::TableFont]);
    for (int side = 0; side < 2; ++side) {
        // The labelled curves are the first for Mux and the one at three quarters for Muy, the
        // latter being index 6 of 8. The text colours match the series they belong to.
        const P_M_Int& curve = curves[side == 0 ? 0 : (3 * n / 4) % n];
        dc.SetTextColor(side == 0 ? kRed : kBlue);
        for (int k = 0; k < 6; ++k) {
            const kyPoint q = KeyPoint(curve, kKeyOrder[k], side == 1);
            const int x = chart.Column(q.x), y = chart.Row(q.y);
            // P1 to P4 get a ray from the origin, which is why the caption index is k - 1. The
            // captions are written on the Mux side alone, as both sides share the same strains; P0
            // and P5 get just their label.
            if (k >= 1 && k <= 4) {
                dc.Line(chart.m_nOriginX, chart.m_nOriginY, x, y);
                if (side == 0)
                    Text(dc, (chart.m_nOriginX + x) / 2, (chart.m_nOriginY + y) / 2, kyTA_BOTTOM | kyTA_CENTER,
                         kStrain[k - 1]);
            }
            Text(dc, x, y, side == 0 ? kyTA_BOTTOM : kyTA_BOTTOM | kyTA_RIGHT, kyFormat("P%d", k));
        }
    }
    dc.SetTextColor(kBlack);
    dc.SelectPen(old);
}

void DrawControlPointTable(kyPageCanvas& dc, const CkyStruct& model, const P_M_Sect& pm, const kyChartRect& t,
                           bool portrait, kyPageStyle& style)
{
    const int p = DataPitch(dc, style);
    dc.SelectFont(&style.fonts[kyPageStyle::TableFont]);
    dc.SetTextColor(kBlack);
    const int x = t.left + p / 3;
    Text(dc, x, t.top + p, kyTA_LEFT | kyTA_TOP,
         kyFormat("Control Points (%s, %s)", UnitName(model, UC_FORCE), UnitName(model, UC_MOMENT)));
    const std::vector<P_M_Int>& curves = pm.surfaces[kPM_Coarse];
    // The heading is already on the page here, so a section without curves shows the heading above
    // an empty area.
    if (curves.empty())
        return;
    // One table takes eight rows: the column heads, a dashed rule and six points.
    auto table = [&](int y, const P_M_Int& curve, const char* moment, bool my) {
        Text(dc, x, y, kyTA_LEFT | kyTA_TOP, kyFormat("%3s %11s %11s %8s", "PT", "Pu", moment, "max es"));
        Text(dc, x, y + p, kyTA_LEFT | kyTA_TOP,
             kyFormat("%3s %11s %11s %8s", "---", "-----------", "-----------", "--------"));
        for (int k = 0; k < 6; ++k) {
            const P_M& q = curve.keyPoints[kKeyOrder[k]];
            Text(dc, x, y + (k + 2) * p, kyTA_LEFT | kyTA_TOP,
                 kyFormat("%3s %11.2f %11.2f %8.5f", kyFormat("P%d", k).c_str(), q.P, my ? q.My : q.Mx, q.et));
        }
    };
    table(t.top + 3 * p, curves[0], "Mux(+)", false);
    // Starting ten rows further down leaves two blank rows after the first table. A landscape page
    // shows the Mux table alone.
    if (portrait)
        table(t.top + 3 * p + 10 * p, curves[(3 * curves.size() / 4) % curves.size()], "Muy(-)", true);
}

} // namespace

kyColumnDrawing GetColumnOutlineAndBars(const CkyStruct& model, const kyConcreteSection& s)
{
    // Stays empty for an unknown shape or a zero dimension, and callers take an empty outline or
    // bar list as nothing to draw.
    kyColumnDrawing d;
    std::vector<kyLineBar> rows;
    if (s.shape == kRcRectangle && s.width != 0.0 && s.height != 0.0) {
        CConcRectCol rect;
        rect.SetDim(s.width, s.height, s.cover);
        rect.GetRectPts(d.outline);
        rect.GetRectBars(rows, s.barSize, s.barCount[0], s.barCount[1], s.barCount[2], s.barCount[3]);
    } else if (s.shape == kRcCircle && s.width != 0.0) {
        CConcRoundCol round;
        // The section stores the diameter in `width`, while the round column is set up with the
        // radius.
        round.SetDim(s.width / 2, s.cover, s.barAngle);
        round.GetRoundPts(d.outline);
        round.GetRoundBars(rows, s.barSize, s.barCount[0]);
    } else {
        return d;
    }
    const kyBarDatabase* db = CurrentBars(model);
    // Half the diameter of the first bar in the database, brought to the model's unit; 0 when
    // there is no database or it holds no bars.
    const double tol = db && !db->bars.empty() ? db->bars[0].diameter / 2 * BarUnitFactor(model) : 0.0;
    rc_expand_line_bars(rows, tol, d.bars);
    return d;
}

std::vector<std::string> ColumnSectionDataLines(const CkyStruct& model, const kyConcreteSection& s, bool portrait)
{
    const char* dim = UnitName(model, UC_DIMENSION);
    const char* mod = UnitName(model, UC_MODULUS);
    const int code = model.m_nAciEdition;
    // Lines have fixed places and index 4 is never filled, which DrawLines shows as a blank row
    // between the analysis settings and the section data. The last three places exist in portrait
    // alone, so they may be written only there.
    std::vector<std::string> l(portrait ? 16 : 13);
    l[0] = kyFormat("Code: %s", code >= 0 && code < 8 ? kCodeNames[code] : "");
    l[1] = kyFormat("Neutral axis steps: %d", model.m_nNeutralAxisSteps);
    l[2] = kyFormat("Biaxial angle steps: %d", model.m_nBiaxialSteps);
    l[3] = kyFormat("Excl. displ'd concrete: %s", model.m_bExcludeDisplacedConcrete ? "Yes" : "No");
    // A circular section has one dimension, its diameter, kept in `width`.
    l[5] = s.shape == kRcCircle ? kyFormat("Diameter: %g %s", s.width, dim)
                                : kyFormat("Size: %g x %g %s", s.width, s.height, dim);
    l[6] = kyFormat("fc: %.2f %s", s.fc, mod);
    l[7] = kyFormat("fy: %.2f %s", s.fy, mod);
    l[8] = kyFormat("Bars: %d-#%d", TotalBars(s), BarNumber(model, s.barSize));
    l[9] = kyFormat("Cover(c.c): %g %s", s.cover, dim);
    l[10] = kyFormat("Ag: %.2f %s^2", s.grossArea, dim);
    l[11] = kyFormat("As: %.2f %s^2", s.steelArea, dim);
    // Steel area as a percentage of the gross area: 4 over 400 prints 1.00%. A zero gross area
    // prints 0 instead of dividing by it.
    l[12] = kyFormat("Roh: %.2f%%", s.grossArea != 0.0 ? s.steelArea / s.grossArea * 100.0 : 0.0);
    if (portrait) {
        l[13] = kyFormat("Ix: %.2f %s^4", s.inertia[0], dim);
        l[14] = kyFormat("Iy: %.2f %s^4", s.inertia[1], dim);
        l[15] = kyFormat("Clear spacing: %.2f %s", s.clearSpacing, dim);
    }
    return l;
}

void PrintInteractionDiagramPage(kyPageCanvas& dc, const CkyStruct& model, const kyPageHeader& header, int page)
{
    // A page without a column section prints nothing at all, not even the frame.
    if (page < 0 || page >= static_cast<int>(model.m_ColumnSections.size()))
        return;
    const kyConcreteSection& s = model.m_ColumnSections[page];
    kyPageStyle style;
    const PageLayout p = DrawPageFrame(dc, header, page, style);
    // The lower 60% of the frame belongs to the diagram: 3420 of a frame height of 5700. What
    // remains above, less the header, is shared by section, data and table.
    const int m = p.m, c = static_cast<int>(0.6 * p.FH);
    const kyChartPen* old = dc.SelectPen(&style.pens[1]);
    dc.Line(m, m + p.FH - c, m + p.FW, m + p.FH - c);
    dc.Line(m + p.LW, m, m + p.LW, m + p.FH - c);
    const int split = m + static_cast<int>(0.6 * p.LW);
    // S takes the section drawing, D the data lines, T the control points and C the chart. S and D
    // share the left part at 60 to 40, and T lies under the header's right cell.
    const kyChartRect S{m, m + p.HH, split, m + p.FH - c};
    const kyChartRect D{split, m + p.HH, m + p.LW, m + p.FH - c};
    const kyChartRect T{m + p.LW, m + p.HH, m + p.FW, m + p.FH - c};
    // C is set in from the frame, with more room at the left than at the right, as the vertical
    // title and the axis labels stand there.
    const kyChartRect C{m + static_cast<int>(0.075 * p.FW), m + p.FH - c + static_cast<int>(0.06 * p.FW),
                        m + p.FW - static_cast<int>(0.05 * p.FW), m + p.FH - static_cast<int>(0.06 * p.FW)};

    dc.SelectFont(&style.fonts[kyPageStyle::NormalFont]);
    const int lh = p.LH;
    // A small axis mark in the lower left corner of S: two strokes of two line heights from a
    // common point, X to the right and Y upwards.
    dc.Line(S.left + lh, S.bottom - lh, S.left + 3 * lh, S.bottom - lh);
    Text(dc, S.left + 3 * lh, S.bottom - lh, kyTA_LEFT | kyTA_BOTTOM, "X");
    dc.Line(S.left + lh, S.bottom - lh, S.left + lh, S.bottom - 3 * lh);
    Text(dc, S.left + lh, S.bottom - 3 * lh, kyTA_LEFT | kyTA_BOTTOM, "Y");

    // A tenth is kept free on each side and the smaller remainder gives the square. An area of
    // 1000 by 1800 leaves 800 by 1440, hence a square of 800.
    const int sw = S.Width() - 2 * (S.Width() / 10), sh = S.Height() - 2 * (S.Height() / 10);
    const int side = std::min(sw, sh);
    const int cx = (S.left + S.right) / 2, cy = (S.top + S.bottom) / 2;
    const kyChartRect square{cx - side / 2, cy - side / 2, cx - side / 2 + side, cy - side / 2 + side};
    DrawColumnSection(dc, model, s, page, square, p, style);

    dc.SelectFont(&style.fonts[kyPageStyle::NormalFont]);
    Text(dc, (C.left + C.right) / 2, C.top - lh / 2, kyTA_BOTTOM | kyTA_CENTER,
         "Pu-Mux and Pu-Muy Interaction Diagram");
    // Without a result the page still shows the section and its data; the curves and the control
    // point table are left out.
    const P_M_Sect* pm = ResultOf(model, page);
    if (pm)
        DrawInteractionChart(dc, model, *pm, C, style);

    const int pitch = DataPitch(dc, style);
    // DataPitch has just selected the title font, so the table font must be selected again here.
    dc.SelectFont(&style.fonts[kyPageStyle::TableFont]);
    dc.SetTextColor(kBlack);
    // The first line starts two pitches down in landscape, where height is scarce, and four in
    // portrait.
    DrawLines(dc, D.left + pitch / 3, D.top + (p.Landscape() ? 2 : 4) * pitch, pitch,
              ColumnSectionDataLines(model, s, !p.Landscape()));
    if (pm)
        DrawControlPointTable(dc, model, *pm, T, !p.Landscape(), style);
    dc.SelectPen(old);
}

// ---- Report page lists

namespace {

template <typename R> bool HasResult(const std::vector<R>& results, int member)
{
    return std::any_of(results.begin(), results.end(), [&](const R& r) { return r.number == member; });
}

std::vector<const kyBm*> ReportMembers(const CkyStruct& model, bool selectedOnly)
{
    // The list holds pointers into the model's members. It sorts the pointers and leaves the
    // model's order alone, and it must not be used after members are added or removed.
    std::vector<const kyBm*> members;
    for (const kyBm& b : model.m_Members)
        if (!b.inactive && (!selectedOnly || (b.status & 1)))
            members.push_back(&b);
    std::sort(members.begin(), members.end(), [](const kyBm* a, const kyBm* b) { return a->number < b->number; });
    return members;
}

void Add(kyReportPages& pages, int kind, int member)
{
    // The size is read before the new key is inserted, so pages are numbered 0, 1, 2 without gaps.
    const int index = static_cast<int>(pages.size());
    pages[index] = ReportPageEntry{kind, member};
}

} // namespace

kyReportPages BuildRcReportPages(const CkyStruct& model, const kyRcReportChoices& choices)
{
    kyReportPages pages;
    // A member's pages stay together, in the order flexure, column, shear. A member with beam and
    // shear results but no column result gets two pages, of kinds 0 and 2. A choice without a
    // result adds no page.
    for (const kyBm* b : ReportMembers(model, choices.selectedOnly)) {
        if (choices.beams && HasResult(model.m_BmRcResults, b->number))
            Add(pages, 0, b->number);
        if (choices.columns && HasResult(model.m_ColRcResults, b->number))
            Add(pages, 1, b->number);
        if (choices.shear && HasResult(model.m_RcShearResults, b->number))
            Add(pages, 2, b->number);
    }
    return pages;
}

kyReportPages BuildEnvelopePages(const CkyStruct& model, bool selectedOnly)
{
    kyReportPages pages;
    for (const kyBm* b : ReportMembers(model, selectedOnly))
        Add(pages, 3, b->number);
    return pages;
}

int PrintPageCount(int job, const CkyStruct& model, std::size_t capturedImages, const kyReportPages& pages)
{
    std::size_t n = 1;
    switch (job) {
    case kPrintCaptures:
        n = capturedImages;
        break;
    case kPrintInteraction:
        n = model.m_ColumnSections.size();
        break;
    case kPrintRcReport:
    case kPrintEnvelope:
        n = pages.size();
        break;
    default:
        break;
    }
    // An empty job still counts one page, and so does a job of another kind.
    return n == 0 ? 1 : static_cast<int>(n);
}

// ---- Member pages: the concrete design report and the envelope report

namespace {

// Indexed by force component, in the same order as the station values, so the two must change
// together.
const char* const kEnvelopeTitles[6] = {"Axial Force Envelope",         "Shear Force (Major) Envelope",
                                        "Shear Force (Minor) Envelope", "Torsion Envelope",
                                        "Moment (Minor) Envelope",      "Moment (Major) Envelope"};

// The components of a member force station: Fx, Fy, Fz, Mx, My, Mz.
constexpr int kMajorShear = 1, kMajorMoment = 5;

std::string Row3(const std::string& a, const std::string& b, const std::string& c)
{
    // The widths are minimums: a longer text pushes the next column to the right and is not cut.
    // The columns line up because the lines are printed in the fixed-pitch table font.
    return kyFormat("%-50s %-35s %s", a.c_str(), b.c_str(), c.c_str());
}

bool StartsNoCase(const std::string& text, std::string_view prefix)
{
    // The length is checked first, so a text shorter than the prefix simply does not match.
    return text.size() >= prefix.size() && EqualNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

struct kyMemberPage {
    kyBm member;
    kyMat mat;
    kySect sect;
    double length = 0.0;
};

// Throws kyException when the member or one of its nodes is missing; a missing material or section reads
// as the defaults.
kyMemberPage LookUpMember(const CkyStruct& model, int number)
{
    kyMemberPage d;
    GetRecordById(d.member, model.m_Members, number);
    kyNd n1(d.member.node1), n2(d.member.node2);
    GetRecordById(n1, model.m_Nodes, d.member.node1);
    GetRecordById(n2, model.m_Nodes, d.member.node2);
    // Given the member's material number beforehand, so the fallback record carries that number
    // when the search finds none.
    d.mat = kyMat(d.member.mat);
    FindRecordById(d.mat, model.m_Materials, d.member.mat, false);
    d.sect = kySect(d.member.sect);
    FindRecordById(d.sect, model.m_Sections, d.member.sect, false);
    d.length = std::sqrt((n2.x - n1.x) * (n2.x - n1.x) + (n2.y - n1.y) * (n2.y - n1.y) + (n2.z - n1.z) * (n2.z - n1.z));
    return d;
}

// Everything a concrete design page shows, looked up before anything is drawn.
struct kyRcPage {
    kyMemberPage m;
    int kind = 0;
    bool beam = false;
    kyBmRcCrit beamCrit;
    kyColRcCrit columnCrit;
    kyBmRcResult beamResult;
    kyColRcResult columnResult;
    bool hasColumnResult = false;
    kyRcShearResult shear;
    kyMaxBmVMD forces;
    const kyConcreteSection* section = nullptr; // the column's design section
    // Null when the section has no result at its index. Like `section`, it points into the model
    // and is good only while those lists stay unchanged.
    const P_M_Sect* pm = nullptr;
};

kyRcPage LookUpRcPage(const CkyStruct& model, const ReportPageEntry& entry)
{
    kyRcPage d;
    d.m = LookUpMember(model, entry.member);
    d.kind = entry.kind;
    // Any class other than "B" is handled as a column.
    d.beam = EqualNoCase(d.m.member.rcClass, "B");
    const int n = entry.member;
    if (d.beam) {
        // The last argument is true just for the result the page is about. The other records are
        // searched with false, and their fields keep the defaults when nothing is found.
        FindRecordById(d.beamCrit, model.m_BmRcCrits, d.m.member.rcCriteria, false);
        FindRecordById(d.beamResult, model.m_BmRcResults, n, entry.kind == 0);
    } else {
        FindRecordById(d.columnCrit, model.m_ColRcCrits, d.m.member.rcCriteria, false);
        d.hasColumnResult = FindRecordById(d.columnResult, model.m_ColRcResults, n, entry.kind == 1);
        // Finds the section by the name in the design result, ignoring case, and takes the first
        // match. Its index also leads to the interaction surface, since the two lists run in
        // parallel. Without a column result the loop does not start and both pointers stay null.
        for (std::size_t i = 0; d.hasColumnResult && i < model.m_ColumnSections.size(); ++i)
            if (EqualNoCase(model.m_ColumnSections[i].name, d.columnResult.section)) {
                d.section = &model.m_ColumnSections[i];
                d.pm = i < model.m_PMSections.size() ? &model.m_PMSections[i] : nullptr;
                break;
            }
    }
    FindRecordById(d.shear, model.m_RcShearResults, n, entry.kind == 2);
    // A column page shows no force envelope, so a missing one does not stop it; the beam and shear
    // pages do need theirs.
    if (entry.kind != 1)
        GetRecordById(d.forces, model.m_RcEnvelopes, n);
    return d;
}

std::vector<std::string> RcPageLines(const CkyStruct& model, const kyRcPage& d)
{
    const char* len = UnitName(model, UC_LENGTH);
    const char* dim = UnitName(model, UC_DIMENSION);
    const char* force = UnitName(model, UC_FORCE);
    const char* moment = UnitName(model, UC_MOMENT);
    const char* mod = UnitName(model, UC_MODULUS);
    const kyBm& b = d.m.member;
    const kySect& sect = d.m.sect;
    const kyMat& mat = d.m.mat;
    // Seven lines are common to all pages, for beams and columns alike; a column page adds eight
    // more. The charts start below the last line, so a change in the count moves them.
    std::vector<std::string> l;
    l.push_back(
        Row3(kyFormat("Member: %d", b.number), kyFormat("Node-1: %d", b.node1), kyFormat("Node-2: %d", b.node2)));
    l.push_back(Row3(kyFormat("Material: %s", mat.label.c_str()), kyFormat("Cracking Factor: %.3f", b.cracking),
                     kyFormat("Modulus: %.3g (%s)", mat.E, mod)));
    l.push_back(Row3(kyFormat("Fc: %.3f (%s)", mat.fc, mod), kyFormat("Fy: %.3f (%s)", mat.fy, mod),
                     kyFormat("Fys: %.3f (%s)", mat.fys, mod)));
    const std::string name = kyFormat("Section: %s", sect.label.c_str());
    if (d.beam)
        l.push_back(Row3(name, kyFormat("Bottom Cover: %.2f (%s)", d.beamCrit.bottomCover, dim),
                         kyFormat("Top Cover: %.2f (%s)", d.beamCrit.topCover, dim)));
    else
        l.push_back(Row3(name, kyFormat("Cover to tie: %.2f (%s)", d.columnCrit.cover, dim),
                         d.section ? kyFormat("c.c. Cover: %.2f (%s)", d.section->cover, dim) : ""));
    const std::string bh = kyFormat("b x h: %.2f x %.2f (%s)", sect.b, sect.d, dim);
    // The section type is read from the start of its label, ignoring case, and decides which
    // dimensions are shown. For "Round" the field `b` holds the diameter.
    if (StartsNoCase(sect.label, "Rect"))
        l.push_back(Row3("Section Type: Rectangular", bh, ""));
    else if (StartsNoCase(sect.label, "Tee"))
        l.push_back(Row3("Section Type: Tee", bh, kyFormat("hf x bw: %.2f x %.2f (%s)", sect.tf, sect.tw, dim)));
    else if (StartsNoCase(sect.label, "Round"))
        l.push_back(Row3("Section Type: Round", kyFormat("Diameter: %.2f (%s)", sect.b, dim), ""));
    else
        l.push_back(Row3("Section Type: Other", "", "")); // the design skips such a section
    const std::string length = kyFormat("Length: %.3f (%s)", d.m.length, len);
    if (d.beam) {
        l.push_back(Row3(length, kyFormat("Supt Face-1: %.3f (%s)", d.beamResult.supportFaceStart, len),
                         kyFormat("Supt Face-2: %.3f (%s)", d.beamResult.supportFaceEnd, len)));
        l.push_back(Row3(kyFormat("Stirrup legs: %d", d.beamCrit.stirrupLegs),
                         kyFormat("Stirrup size: #%d", BarNumber(model, d.beamCrit.stirrupBarIndex)), ""));
    } else {
        const kyColRcCrit& c = d.columnCrit;
        // The effective length K times Lu, or the member's own length when the product is not
        // positive. K = 1.2 with Lu = 10 gives 12; Lu = 0 gives the member length.
        const auto kl = [&](int k) { return c.K[k] * c.Lu[k] > 0.0 ? c.K[k] * c.Lu[k] : d.m.length; };
        l.push_back(Row3(length, kyFormat("KLx: %.3f (%s)", kl(0), len), kyFormat("KLy: %.3f (%s)", kl(1), len)));
        // Spiral confinement is reported for round sections alone; elsewhere the same setting
        // prints as tied.
        const bool spiral = c.confinement == 1 && StartsNoCase(sect.label, "Round");
        l.push_back(Row3(kyFormat("Tie legs: %d", c.stirruplegs),
                         kyFormat("Tie size: #%d", BarNumber(model, c.stirrupBarIndex)),
                         spiral ? "Confinement: Spiral" : "Confinement: Tied"));
    }
    if (d.kind != 1)
        return l;

    const kyColRcResult& r = d.columnResult;
    // The moment about the member's z axis is shown as Mux and the one about its y axis as Muy;
    // DrawColumnContour pairs them in the same way.
    l.push_back(Row3(kyFormat("Pu: %.3f (%s)", r.P, force), kyFormat("Mux: %.3f (%s)", r.Mz, moment),
                     kyFormat("Muy: %.3f (%s)", r.My, moment)));
    l.push_back(Row3(kyFormat("Cmx: %.3f", r.Cmx), kyFormat("Cmy: %.3f", r.Cmy), kyFormat("Beta_d: %.3f", r.BetaD)));
    l.push_back(
        Row3(kyFormat("Mux magnification: %.3f", r.MzFactor), kyFormat("Muy magnification: %.3f", r.MyFactor), ""));
    l.push_back(Row3(kyFormat("Neutral axis steps: %d", model.m_nNeutralAxisSteps),
                     kyFormat("Biaxial angle steps: %d", model.m_nBiaxialSteps),
                     kyFormat("Excl. displ'd concrete: %s", model.m_bExcludeDisplacedConcrete ? "Yes" : "No")));
    l.push_back(Row3(kyFormat("RC Design Section: %s", r.section.c_str()), "", ""));
    if (const kyConcreteSection* s = d.section) {
        const int bar = BarNumber(model, s->barSize);
        const std::string total = kyFormat("Total Bars: %d-#%d", TotalBars(*s), bar);
        if (s->shape == kRcCircle)
            l.push_back(Row3(total, "", ""));
        else
            l.push_back(Row3(total, kyFormat("Bars on width side: %d-#%d", s->barCount[0], bar),
                             kyFormat("Bars on depth side: %d-#%d", s->barCount[2], bar)));
        l.push_back(Row3(kyFormat("Ag: %.2f %s^2", s->grossArea, dim), kyFormat("As: %.2f %s^2", s->steelArea, dim),
                         kyFormat("Roh: %.2f%%", s->grossArea != 0.0 ? s->steelArea / s->grossArea * 100.0 : 0.0)));
    } else {
        // Two empty lines stand in for the two about bars and areas, which keeps the text at
        // fifteen lines and the chart in the same place.
        l.emplace_back(); // no solved section bears the name: nothing to say about its bars
        l.emplace_back();
    }
    // An index into the load combinations; one outside the list prints an empty name.
    const int comb = r.combination;
    const int code = model.m_nAciEdition;
    l.push_back(Row3(kyFormat("Load Comb: %s", comb >= 0 && comb < static_cast<int>(model.m_LoadCombs.size())
                                                   ? model.m_LoadCombs[static_cast<std::size_t>(comb)].label.c_str()
                                                   : ""),
                     kyFormat("Code: %s", code >= 0 && code < 8 ? kCodeNames[code] : ""),
                     kyFormat("Unit Check: %.3f", r.unityCheck)));
    return l;
}

// The member page's text lines and its two chart areas below them; `r` is the table font's line height.
struct kyMemberPageAreas {
    kyChartRect upper, lower, whole;
    int r = 0;
};

kyMemberPageAreas DrawMemberLines(kyPageCanvas& dc, const PageLayout& p, kyPageStyle& style,
                                  const std::vector<std::string>& lines)
{
    dc.SelectFont(&style.fonts[kyPageStyle::TableFont]);
    dc.SetTextColor(kBlack);
    kyMemberPageAreas a;
    a.r = dc.LineHeight();
    // Lines are set closer in landscape, where the charts need the height.
    const double q = a.r * (p.Landscape() ? 1.1 : 1.5);
    const int x = p.m + a.r, y0 = p.m + p.HH + a.r;
    for (std::size_t i = 0; i < lines.size(); ++i)
        Text(dc, x, y0 + static_cast<int>(i * q), kyTA_LEFT | kyTA_TOP, lines[i]);
    // The first free row, one pitch below the last line. With a line height of 50 in portrait the
    // pitch is 75, so 15 lines put it 1125 below y0. The list must not be empty, as its unsigned
    // size is reduced by one.
    const int top = y0 + static_cast<int>((lines.size() - 1) * q + q);
    // Midway between the text and the bottom of the frame, so the two charts get the same height.
    // `whole` covers both, for a page with a single chart.
    const int half = (top + p.H - p.m) / 2;
    a.upper = {p.m, top, p.m + p.FW, half};
    a.lower = {p.m, half, p.m + p.FW, p.m + p.FH};
    a.whole = {p.m, top, p.m + p.FW, p.H - p.m};
    return a;
}

// The area's title, and a chart in the area less its margins, in the page's pens and fonts.
CKyChart MemberChart(kyPageCanvas& dc, const PageLayout& p, kyPageStyle& style, const kyChartRect& area, int r,
                     const std::string& title)
{
    dc.SelectFont(&style.fonts[kyPageStyle::NormalFont]);
    dc.SetTextColor(kBlack);
    Text(dc, p.W / 2, area.top + static_cast<int>(1.5 * r), kyTA_TOP | kyTA_CENTER, title);
    // The chart is set in by a twelfth of the frame width at the sides and four line heights above
    // and below. The title is written in the upper gap, the axis texts need the others.
    CKyChart chart(kyChartRect{area.left + p.FW / 12, area.top + 4 * r, area.right - p.FW / 12, area.bottom - 4 * r});
    chart.m_pGridPen = &style.pens[2];
    chart.m_pLabelFont = &style.fonts[kyPageStyle::TableFont];
    chart.m_pXTitleFont = &style.fonts[kyPageStyle::NormalFont];
    chart.m_pYTitleFont = &style.fonts[kyPageStyle::VerticalFont];
    chart.m_strXTitle = "Distance (%L)";
    return chart;
}

void Finish(kyPageCanvas& dc, CKyChart& chart)
{
    chart.Calculate();
    chart.Draw(dc);
}

void AddError(CKyChart& chart)
{
    // Placed in the middle of the chart area. Callers add it before Finish, as that is where the
    // chart is drawn.
    chart.AddAnnoNormalized(0.5, 0.5, "Error", kyTA_BOTTOM | kyTA_CENTER, kRed);
}

// Series one the second (smaller) group, series two the first, of component c along the member.
template <typename Station>
void AddEnvelopeSeries(CKyChart& chart, kyPageStyle& style, const std::vector<Station>& stations, int c, double sign)
{
    std::vector<kyPoint> second, first;
    for (const Station& s : stations) {
        // Positions are fractions of the member length and are plotted as percentages: 0.25
        // becomes 25. A sign of -1 turns the diagram over, and callers then set m_bNegateYLabels
        // as well.
        second.emplace_back(s.position * 100.0, sign * s.min[c], 0.0);
        first.emplace_back(s.position * 100.0, sign * s.max[c], 0.0);
    }
    chart.AddChannel(&style.pens[5], std::move(second));
    chart.AddChannel(&style.pens[4], std::move(first));
}

// The Mux-Muy contour of the design section at the column's Pu, or at the nearest axial force the surface
// reaches when Pu lies outside it; the title says which.
void DrawColumnContour(kyPageCanvas& dc, const CkyStruct& model, const PageLayout& p, kyPageStyle& style,
                       const kyRcPage& d, const kyMemberPageAreas& a)
{
    const char* force = UnitName(model, UC_FORCE);
    const char* moment = UnitName(model, UC_MOMENT);
    const kyColRcResult& r = d.columnResult;
    std::vector<P_M> contour;
    // The title starts out as the failure text and is replaced once a contour has been found.
    std::string title = "Concrete Column Mux-Muy Interaction Diagram (NOT AVAILABLE)";
    const std::vector<P_M_Int>* surface = d.pm ? &d.pm->surfaces[0] : nullptr;
    if (surface && CkyRcManager::GetMxMy(contour, *surface, r.P)) {
        title = kyFormat("Concrete Column Mux-Muy Interaction Diagram (Pu = %.4g %s)", r.P, force);
    } else if (surface && !surface->empty() && surface->front().points.size() >= 2) {
        const std::vector<P_M>& first = surface->front().points;
        // The substitute force is the curve's point next to one end: the last but one for a
        // positive Pu, the second otherwise. The check for two points above makes both indices
        // valid.
        const double P = r.P > 0.0 ? first[first.size() - 2].P : first[1].P;
        if (CkyRcManager::GetMxMy(contour, *surface, P))
            title = kyFormat("Concrete Column Mux-Muy Interaction Diagram (Invalid Pu, use Pu = %.4g %s)", P, force);
    }
    // Creating the chart writes the title at once, so the page states that no diagram is available
    // even though the function returns just below.
    CKyChart chart = MemberChart(dc, p, style, a.whole, a.r, title);
    if (contour.empty())
        return;
    std::vector<kyPoint> points;
    for (const P_M& q : contour)
        points.emplace_back(q.Mx, q.My, 0.0);
    // The first point is repeated at the end to close the contour.
    points.push_back(points.front());
    chart.AddChannel(&style.pens[5], std::move(points));
    chart.m_strXTitle = kyFormat("Moment Mux (%s)", moment);
    chart.m_strYTitle = kyFormat("Moment Muy (%s)", moment);
    chart.m_bShowMinMax = 0;
    const bool over = r.unityCheck > 1.0;
    if (over)
        AddError(chart);
    // The mark shows the magnified moments, which are what the contour is compared with: Mz = 100
    // with a factor of 1.2 is marked at 120. Its pen is red when the unit check exceeds 1 and blue
    // otherwise.
    chart.AddMarkPoint(r.Mz * r.MzFactor, r.My * r.MyFactor, &style.pens[over ? 4 : 7]);
    Finish(dc, chart);
}

} // namespace

std::vector<std::string> MemberRcPageLines(const CkyStruct& model, const ReportPageEntry& entry)
{
    // Gives the same text as the printed page without needing a canvas; it throws in the same
    // cases as the page lookup.
    return RcPageLines(model, LookUpRcPage(model, entry));
}

void PrintMemberRcPage(kyPageCanvas& dc, const CkyStruct& model, const kyPageHeader& header, int page,
                       const ReportPageEntry& entry)
{
    // Done before the frame, so a record that cannot be found stops the page while it is still
    // untouched.
    const kyRcPage d = LookUpRcPage(model, entry);
    kyPageStyle style;
    const PageLayout p = DrawPageFrame(dc, header, page, style);
    const kyMemberPageAreas a = DrawMemberLines(dc, p, style, RcPageLines(model, d));
    const char* dim = UnitName(model, UC_DIMENSION);
    // A column page has one large contour in place of the two stacked charts.
    if (d.kind == 1) {
        DrawColumnContour(dc, model, p, style, d, a);
        return;
    }
    if (d.kind == 0) {
        CKyChart upper = MemberChart(dc, p, style, a.upper, a.r, "Concrete Design Moment Envelope");
        upper.m_strYTitle = kyFormat("Moment (%s)", UnitName(model, UC_MOMENT));
        // Moments are plotted with the opposite sign and the labels negated to match.
        AddEnvelopeSeries(upper, style, d.forces.stations, kMajorMoment, -1.0);
        upper.m_bNegateYLabels = 1;
        Finish(dc, upper);

        CKyChart lower = MemberChart(dc, p, style, a.lower, a.r, "Required Flexural Reinforcement");
        lower.m_strYTitle = kyFormat("Reinforcement (%s^2)", dim);
        std::vector<kyPoint> top, bottom;
        // Top steel is plotted above the axis and bottom steel below it: areas of 2.5 and 1.2
        // become 2.5 and -1.2.
        for (const kyBmReinf& s : d.beamResult.stations) {
            top.emplace_back(s.position * 100.0, s.topAs, 0.0);
            bottom.emplace_back(s.position * 100.0, -s.bottomAs, 0.0);
        }
        lower.AddChannel(&style.pens[5], std::move(top));
        lower.AddChannel(&style.pens[4], std::move(bottom));
        lower.m_bNegateYLabels = 1;
        // Either of bits 0 and 2 in the result's status puts the error mark on the chart; the
        // reinforcement curves are drawn all the same.
        if (d.beamResult.status & 5)
            AddError(lower);
        Finish(dc, lower);
        return;
    }
    // Kinds other than 0 and 1 end up here, for beams and columns alike; the class changes just
    // the wording of the lower chart.
    CKyChart upper = MemberChart(dc, p, style, a.upper, a.r, "Concrete Design Shear Envelope");
    upper.m_strYTitle = kyFormat("Shear (%s)", UnitName(model, UC_FORCE));
    AddEnvelopeSeries(upper, style, d.forces.stations, kMajorShear, 1.0);
    Finish(dc, upper);

    CKyChart lower =
        MemberChart(dc, p, style, a.lower, a.r, d.beam ? "Required Stirrup Spacing" : "Required Tie Spacing");
    lower.m_strYTitle = kyFormat(d.beam ? "Stirrup Spacing (%s)" : "Tie Spacing (%s)", dim);
    std::vector<kyPoint> spacing;
    // A spacing of 0 is handed over as kChartNoValue, so it is not plotted as a spacing of zero.
    for (const kyShearReinf& s : d.shear.stations)
        spacing.emplace_back(s.position * 100.0, s.spacing == 0.0 ? kChartNoValue : s.spacing, 0.0);
    lower.AddChannel(&style.pens[4], std::move(spacing));
    if (d.shear.status & 0x10000)
        AddError(lower);
    Finish(dc, lower);
}

void PrintMemberEnvelopePage(kyPageCanvas& dc, const CkyStruct& model, const kyPageHeader& header, int page,
                             const ReportPageEntry& entry)
{
    // The member and its envelope are both fetched before the frame, so a missing one throws
    // before anything of the page is drawn.
    const kyMemberPage d = LookUpMember(model, entry.member);
    kyEnvelopeBmVMD envelope;
    GetRecordById(envelope, model.m_EnvelopeDiagrams, entry.member);

    kyPageStyle style;
    const PageLayout p = DrawPageFrame(dc, header, page, style);
    const std::vector<std::string> lines = {
        Row3(kyFormat("Member: %d", d.member.number), kyFormat("Node-1: %d", d.member.node1),
             kyFormat("Node-2: %d", d.member.node2)),
        Row3(kyFormat("Material: %s", d.mat.label.c_str()), kyFormat("Section: %s", d.sect.label.c_str()),
             kyFormat("Length: %.3f (%s)", d.length, UnitName(model, UC_LENGTH))),
        kyFormat("Envelope Name: %s", model.m_EnvelopeReport.label.c_str())};
    const kyMemberPageAreas a = DrawMemberLines(dc, p, style, lines);
    const int components[2] = {model.m_EnvelopeReport.chartOne, model.m_EnvelopeReport.chartTwo};
    for (int k = 0; k < 2; ++k) {
        // Keeps the chosen component within the six titles and station values: a setting of 9 is
        // read as 5, a negative one as 0.
        const int c = std::clamp(components[k], 0, 5);
        CKyChart chart = MemberChart(dc, p, style, k == 0 ? a.upper : a.lower, a.r, kEnvelopeTitles[c]);
        // Components 3 to 5 are moments, torsion included. They are plotted upside down with
        // negated labels, while forces keep their sign.
        const bool moment = c >= 3;
        AddEnvelopeSeries(chart, style, envelope.stations, c, moment ? -1.0 : 1.0);
        chart.m_bNegateYLabels = moment ? 1 : 0;
        chart.m_strYTitle = moment ? kyFormat("Moment (%s)", UnitName(model, UC_MOMENT))
                                   : kyFormat("Force (%s)", UnitName(model, UC_FORCE));
        Finish(dc, chart);
    }
}
