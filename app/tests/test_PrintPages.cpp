// Printed pages: the frame arithmetic on both orientations, image placement, the title block texts, the
// report page lists, the interaction page of a designed column and the concrete design report pages of a
// designed beam and column checked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "app/view/kyPrintPages.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyDesignModels.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/fem/kyRunHarness.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

// A page of the size given that keeps what is drawn on it.
class RecordingPage : public kyPageCanvas {
public:
    RecordingPage(int w, int h, int ppi = 600) : m_W(w), m_H(h), m_Ppi(ppi) {}
    const kyChartPen* SelectPen(const kyChartPen* pen) override
    {
        m_nPenColour = pen ? pen->colour : 0;
        return rec.SelectPen(pen);
    }
    const kyChartFont* SelectFont(const kyChartFont* font) override
    {
        m_pFont = font;
        return rec.SelectFont(font);
    }
    // As a printer font: its height and a fifth of it as leading.
    int LineHeight() override { return m_pFont ? m_pFont->height * 6 / 5 : 12; }
    unsigned SetTextAlign(unsigned flags) override { return rec.SetTextAlign(flags); }
    std::uint32_t SetTextColor(std::uint32_t colour) override { return rec.SetTextColor(colour); }
    void TextOut(int x, int y, const std::string& text) override { rec.TextOut(x, y, text); }
    // With the pen's colour kept: the page's pens are gone once it is drawn.
    void Line(int x0, int y0, int x1, int y1) override
    {
        rec.Line(x0, y0, x1, y1);
        lines.push_back({kyChartRect{x0, y0, x1, y1}, m_nPenColour});
    }
    void Ellipse(int left, int top, int right, int bottom) override { rec.Ellipse(left, top, right, bottom); }
    int PageWidth() override { return m_W; }
    int PageHeight() override { return m_H; }
    int PixelsPerInchY() override { return m_Ppi; }
    void Rectangle(int left, int top, int right, int bottom) override { rects.push_back({left, top, right, bottom}); }
    void DrawImage(int left, int top, int width, int height) override
    {
        images.push_back({left, top, left + width, top + height});
    }

    kyRecordingChartCanvas rec;
    std::vector<kyChartRect> rects, images;
    std::vector<std::pair<kyChartRect, std::uint32_t>> lines;

private:
    int m_W, m_H, m_Ppi;
    const kyChartFont* m_pFont = nullptr;
    std::uint32_t m_nPenColour = 0;
};

const kyPageHeader kHeader{"Acme", "Bridge", "J. Doe", "Sun Dec 27 21:00:00 2026"};

} // namespace

TEST(PrintPages, MarginIsThreePercentOfTheShorterSideOnBothOrientations)
{
    // A4 at 600 dpi: 4961 x 7016 pixels.
    for (const auto& [w, h] : {std::pair{4961, 7016}, std::pair{7016, 4961}}) {
        SCOPED_TRACE(w);
        RecordingPage page(w, h);
        kyPageStyle style;
        const PageLayout p = DrawPageFrame(page, kHeader, 0, style);
        EXPECT_EQ(p.m, 148); // int(0.03 x 4961)
        EXPECT_EQ(p.FW, w - 296);
        EXPECT_EQ(p.FH, h - 296);
        ASSERT_EQ(page.rects.size(), 1u);
        const kyChartRect& f = page.rects[0];
        EXPECT_EQ(f.left, 148);
        EXPECT_EQ(f.top, 148);
        EXPECT_EQ(w - f.right, 148);
        EXPECT_EQ(h - f.bottom, 148);
        EXPECT_EQ(p.LW + p.RW, p.FW);
        EXPECT_EQ(p.LW, static_cast<int>(0.65 * p.FW));
        // 13 points at 600 dpi are 108 pixels; the header is three of them.
        EXPECT_EQ(p.HH, 3 * 108);
        EXPECT_EQ(p.Landscape(), w > h);
    }
}

TEST(PrintPages, TitleBlockNamesTheProjectAndNumbersThePageAboveTheFrame)
{
    RecordingPage page(4961, 7016);
    kyPageStyle style;
    const PageLayout p = DrawPageFrame(page, kHeader, 0, style);
    const auto* number = page.rec.FindText("Page ");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text, "Page 1");
    EXPECT_EQ(number->x0, p.W - p.m);
    EXPECT_LT(number->y0, p.m); // above the frame's top edge
    EXPECT_EQ(number->align, kyTA_TOP | kyTA_RIGHT);

    const auto* title = page.rec.FindText("Ostrel V");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Ostrel V18.0 (1800.0)");
    EXPECT_EQ(title->x0, p.m + p.LW + p.RW / 2);
    ASSERT_NE(page.rec.FindText("Company/Project: "), nullptr);
    EXPECT_EQ(page.rec.FindText("Company/Project: ")->text, "Company/Project: Acme / Bridge");
    EXPECT_EQ(page.rec.FindText("Engineer: ")->text, "Engineer: J. Doe");
    EXPECT_EQ(page.rec.FindText("Date/Time: ")->text, "Date/Time: Sun Dec 27 21:00:00 2026");

    // Without a page index there is no number.
    RecordingPage unnumbered(4961, 7016);
    DrawPageFrame(unnumbered, kHeader, -1, style);
    EXPECT_EQ(unnumbered.rec.FindText("Page "), nullptr);
}

TEST(PrintPages, AnImageFillsNinetyFivePercentOfItsLimitingSideCentred)
{
    struct Case {
        const char* name;
        int pageW, pageH, imageW, imageH;
        bool widthLimits;
    };
    const Case cases[] = {
        {"wide image, portrait page", 4961, 7016, 1600, 400, true},
        {"tall image, portrait page", 4961, 7016, 400, 1600, false},
        {"square image, landscape page", 7016, 4961, 800, 800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPage page(c.pageW, c.pageH);
        DrawImagePage(page, kHeader, 0, c.imageW, c.imageH);
        ASSERT_EQ(page.images.size(), 1u);
        const kyChartRect r = page.images[0];
        const int m = 148, hh = 324, fw = c.pageW - 2 * m, avail = c.pageH - 2 * m - 2 * hh;
        if (c.widthLimits)
            EXPECT_NEAR(r.Width(), 0.95 * fw, 1.0);
        else
            EXPECT_NEAR(r.Height(), 0.95 * avail, 1.0);
        EXPECT_NEAR(double(r.Width()) / r.Height(), double(c.imageW) / c.imageH, 0.01);
        EXPECT_NEAR(r.left - m, m + fw - r.right, 1);
        EXPECT_NEAR(r.top - (m + hh), (m + hh + avail) - r.bottom, 1);
        ASSERT_NE(page.rec.FindText("Note: "), nullptr);
    }
    // A page without a picture stays blank.
    RecordingPage blank(4961, 7016);
    DrawImagePage(blank, kHeader, 0, 0, 0);
    EXPECT_TRUE(blank.rects.empty());
    EXPECT_TRUE(blank.rec.items.empty());
}

TEST(PrintPages, ConcreteReportListsFlexureColumnAndShearPagesOfEachActiveMember)
{
    CkyStruct model;
    for (int n : {3, 1, 2, 4}) {
        kyBm b(n);
        b.inactive = n == 4;
        b.status = n == 2 ? 1 : 0;
        model.m_Members.push_back(b);
    }
    model.m_BmRcResults = {kyBmRcResult(1), kyBmRcResult(3), kyBmRcResult(4)};
    model.m_ColRcResults.resize(2);
    model.m_ColRcResults[0].number = 1;
    model.m_ColRcResults[1].number = 2;
    model.m_RcShearResults = {kyRcShearResult(2), kyRcShearResult(1), kyRcShearResult(4)};

    using E = ReportPageEntry;
    const kyReportPages all = BuildRcReportPages(model, {});
    const std::vector<E> want = {{0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}, {0, 3}};
    ASSERT_EQ(all.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(all.at(static_cast<int>(i)), want[i]) << i;

    const kyReportPages selected = BuildRcReportPages(model, {false, true, true, true});
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected.at(0), (E{1, 2}));
    EXPECT_EQ(selected.at(1), (E{2, 2}));

    const kyReportPages envelope = BuildEnvelopePages(model, false);
    ASSERT_EQ(envelope.size(), 3u);
    EXPECT_EQ(envelope.at(2), (E{3, 3}));

    EXPECT_EQ(PrintPageCount(kPrintRcReport, model, 0, all), 6);
    EXPECT_EQ(PrintPageCount(kPrintEnvelope, model, 0, {}), 1); // never less than one
    EXPECT_EQ(PrintPageCount(kPrintCaptures, model, 3, {}), 3);
    EXPECT_EQ(PrintPageCount(kPrintView, model, 5, all), 1);
}

TEST(PrintPages, ARectangularSectionWithThreeBarsASideHasEightBarsDrawnOnce)
{
    CkyStruct model;
    model.m_BarDatabases = {UsBars()};
    model.m_nBarDatabase = 0;
    kyConcreteSection s(1);
    s.name = "C16";
    s.width = s.height = 16.0;
    s.cover = 2.5;
    s.barSize = 5; // #8
    s.barCount = {3, 3, 3, 3};
    const auto lines = ColumnSectionDataLines(model, s, false);
    EXPECT_EQ(lines[8], "Bars: 8-#8");
    EXPECT_EQ(lines[5], "Size: 16 x 16 in");
    EXPECT_TRUE(lines[4].empty());
    EXPECT_EQ(lines.size(), 13u); // no Ix, Iy or spacing on a landscape page
    EXPECT_EQ(ColumnSectionDataLines(model, s, true)[15].rfind("Clear spacing: ", 0), 0u);

    const kyColumnDrawing d = GetColumnOutlineAndBars(model, s);
    EXPECT_EQ(d.outline.size(), 4u);
    ASSERT_EQ(d.bars.size(), 8u);
    for (double x : {-5.5, 0.0, 5.5})
        for (double y : {-5.5, 0.0, 5.5}) {
            const auto here = std::count_if(d.bars.begin(), d.bars.end(), [&](const kySingleBar& b) {
                return std::abs(b.x - x) < 1e-9 && std::abs(b.y - y) < 1e-9;
            });
            EXPECT_EQ(here, x == 0.0 && y == 0.0 ? 0 : 1) << x << ", " << y;
        }
}

class PrintPagesRun : public kyRunTest {};

TEST_F(PrintPagesRun, TheInteractionPageOfADesignedColumnShowsItsSectionCurvesAndControlPoints)
{
    auto model = ConcretePortal();
    ASSERT_EQ(runStatic(*model), 1);
    ASSERT_EQ(runLogged(*model, [](CkyStruct& s) { return s.ExecuteConcreteDesign(); }), 1);
    ASSERT_FALSE(model->m_ColumnSections.empty());
    ASSERT_EQ(model->m_ColumnSections.size(), model->m_PMSections.size());

    RecordingPage page(7016, 4961);
    PrintInteractionDiagramPage(page, *model, kHeader, 0);
    const auto& rec = page.rec;
    ASSERT_NE(rec.FindText("Pu-Mux and Pu-Muy"), nullptr);
    ASSERT_NE(rec.FindText("Control Points ("), nullptr);
    ASSERT_NE(rec.FindText("Bars: "), nullptr);
    ASSERT_NE(rec.FindText("1: "), nullptr);
    EXPECT_EQ(rec.FindText("Page ")->text, "Page 1");
    EXPECT_EQ(rec.FindText("Ix: "), nullptr); // landscape
    // Six control points on each of the two curves, and a bar circle for each bar of the section.
    const auto count = [&](const std::string& t) {
        return std::count_if(rec.items.begin(), rec.items.end(), [&](const auto& i) { return i.text == t; });
    };
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(count("P" + std::to_string(k)), 2) << k; // on curve 0 and on curve 3n/4
    const auto bars = GetColumnOutlineAndBars(*model, model->m_ColumnSections[0]).bars.size();
    EXPECT_GT(bars, 0u);
    EXPECT_GE(std::count_if(rec.items.begin(), rec.items.end(),
                            [](const auto& i) { return i.op == kyRecordingChartCanvas::Op::Ellipse; }),
              static_cast<long>(bars));
    // The table's first row is P0, the pure compression point, with its axial force as printed.
    const P_M& p0 = model->m_PMSections[0].surfaces[kPM_Coarse][0].keyPoints[7];
    char row[64];
    std::snprintf(row, sizeof row, "%3s %11.2f %11.2f %8.5f", "P0", p0.P, p0.Mx, p0.et);
    EXPECT_EQ(count(row), 1);
    EXPECT_GT(p0.P, 0.0);

    // A page past the solved sections draws nothing.
    RecordingPage past(7016, 4961);
    PrintInteractionDiagramPage(past, *model, kHeader, static_cast<int>(model->m_ColumnSections.size()));
    EXPECT_TRUE(past.rec.items.empty());
}

TEST(PrintPages, EnvelopePageNamesTheMemberAndPlotsMomentsWithReversedSign)
{
    CkyStruct model;
    kyNd a(1), b(2);
    b.x = 120.0, b.y = 160.0; // 200 long
    model.m_Nodes = {a, b};
    kyBm m(1);
    m.node1 = 1, m.node2 = 2;
    model.m_Members = {m};
    model.m_EnvelopeReport.label = "Gravity";
    model.m_EnvelopeReport.chartOne = 5; // major moment
    model.m_EnvelopeReport.chartTwo = 1; // major shear
    kyEnvelopeBmVMD e(1);
    for (double x : {0.0, 0.5, 1.0}) {
        kyEnvelopeVMD s;
        s.position = x;
        for (int c = 0; c < 6; ++c)
            s.max[c] = 10.0 * (c + 1) * (1.0 + x), s.min[c] = -s.max[c] / 2;
        e.stations.push_back(s);
    }
    model.m_EnvelopeDiagrams = {e};

    RecordingPage page(4961, 7016);
    PrintMemberEnvelopePage(page, model, kHeader, 0, ReportPageEntry{3, 1});
    const auto& rec = page.rec;
    ASSERT_NE(rec.FindText("Member: 1"), nullptr);
    EXPECT_NE(rec.FindText("Member: 1")->text.find("Node-2: 2"), std::string::npos);
    EXPECT_NE(rec.FindText("Material: ")->text.find("Length: 200.000 (in)"), std::string::npos);
    EXPECT_EQ(rec.FindText("Envelope Name: ")->text, "Envelope Name: Gravity");
    const auto* one = rec.FindText("Moment (Major) Envelope");
    const auto* two = rec.FindText("Shear Force (Major) Envelope");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_LT(one->y0, two->y0); // chart one above chart two
    EXPECT_EQ(one->x0, 4961 / 2);
    ASSERT_NE(rec.FindText("Moment ("), nullptr);
    ASSERT_NE(rec.FindText("Force ("), nullptr);
    // The positive moments are drawn below the axis: each polyline of the red series (first group) of chart
    // one runs down the page as the moment grows along the member.
    std::vector<kyChartRect> red;
    for (const auto& [l, colour] : page.lines)
        if (colour == 0x0000FF && l.top > one->y0 && l.top < two->y0)
            red.push_back(l);
    ASSERT_EQ(red.size(), 2u);
    for (const kyChartRect& l : red)
        EXPECT_GT(l.bottom, l.top);

    // A member without an envelope record says which.
    model.m_EnvelopeDiagrams.clear();
    RecordingPage missing(4961, 7016);
    try {
        PrintMemberEnvelopePage(missing, model, kHeader, 0, ReportPageEntry{3, 1});
        ADD_FAILURE() << "no exception";
    } catch (const kyException& ex) {
        EXPECT_STREQ(ex.what(), "error finding kyEnvelopeBmVMD 1");
    }
}

// ---- Concrete design report pages

namespace {

// Beam 1 (nodes 1-2, 240 in along X on pins) of "Rect12x20", class "B", under 100 lb/in downwards; column 2
// (nodes 3-4, 120 in up, fixed at its foot 3) of "Rect12x12", class "C", under 50 kips down and 1 kip across at
// its top. Pound-inch, 4000 psi concrete, 60000 psi steel, no self weight.
std::unique_ptr<kyDesignModel> BeamAndColumn()
{
    auto m = ConcretePortal();
    kySect column = m->m_Sections[0], beam = m->m_Sections[1];
    m->m_Nodes = {node(1, 0), node(2, 240), node(3, 600, 0), node(4, 600, 120)};
    kyBm b = member(1, 1, 2), c = member(2, 3, 4);
    b.sect = beam.number, b.rcClass = "B";
    c.sect = column.number, c.rcClass = "C";
    m->m_Members = {b, c};
    m->m_Shell4s.clear();
    m->m_Supports = {support(1, "111100"), support(2, "011000"), support(3, "111111")};
    SetOneCase(*m);
    m->m_LoadCombs[0].concreteDesign = 1;
    m->m_CaseLoads[0].lnLoads = {uniform(1, -100.0)};
    m->m_CaseLoads[0].ndLoads = {nodal(4, 1, -50000.0), nodal(4, 0, 1000.0)};
    return m;
}

const std::string& LineStarting(const std::vector<std::string>& lines, const std::string& prefix)
{
    static const std::string none;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0)
            return l;
    return none;
}

// The number after `label` in a line, as printed.
double ValueAfter(const std::string& line, const std::string& label)
{
    const std::size_t at = line.find(label);
    return at == std::string::npos ? std::nan("") : std::atof(line.c_str() + at + label.size());
}

class RcReportPages : public kyRunTest {
protected:
    void SetUp() override
    {
        model = BeamAndColumn();
        ASSERT_EQ(runStatic(*model), 1);
        ASSERT_EQ(runLogged(*model, [](CkyStruct& s) { return s.ExecuteConcreteDesign(); }), 1);
        ASSERT_EQ(model->m_BmRcResults.size(), 1u);
        ASSERT_EQ(model->m_ColRcResults.size(), 1u);
    }
    std::unique_ptr<kyDesignModel> model;
};

// The series of a pen drawn on the page between two heights, as device segments.
std::vector<kyChartRect> SegmentsIn(const RecordingPage& page, std::uint32_t colour, int top, int bottom)
{
    std::vector<kyChartRect> out;
    for (const auto& [l, c] : page.lines)
        if (c == colour && l.top > top && l.top < bottom && l.bottom > top && l.bottom < bottom)
            out.push_back(l);
    return out;
}

} // namespace

TEST_F(RcReportPages, TheBeamPageShowsTheSimpleSpanMomentAndTheSteelThatCarriesIt)
{
    const kyReportPages pages = BuildRcReportPages(*model, {});
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pages.at(0), (ReportPageEntry{0, 1}));
    const auto lines = MemberRcPageLines(*model, pages.at(0));
    ASSERT_EQ(lines.size(), 7u); // a beam page has no column lines
    EXPECT_EQ(lines[0].rfind("Member: 1", 0), 0u);
    EXPECT_NE(lines[0].find("Node-2: 2"), std::string::npos);
    EXPECT_NE(lines[1].find("Cracking Factor: 1.000"), std::string::npos);
    EXPECT_NE(lines[2].find("Fc: 4000.000 ("), std::string::npos);
    EXPECT_NE(lines[3].find("Bottom Cover: 2.50 ("), std::string::npos);
    EXPECT_EQ(lines[4].rfind("Section Type: Rectangular", 0), 0u);
    EXPECT_NE(lines[4].find("b x h: 12.00 x 20.00 (in)"), std::string::npos);
    EXPECT_EQ(lines[5].rfind("Length: 240.000 (in)", 0), 0u);
    EXPECT_NE(lines[6].find("Stirrup size: #3"), std::string::npos);
    // Three columns: the second starts at 51, the third at 87.
    EXPECT_EQ(lines[0].substr(50, 8), " Node-1:");
    EXPECT_EQ(lines[0].substr(86, 8), " Node-2:");

    RecordingPage page(4961, 7016);
    PrintMemberRcPage(page, *model, kHeader, 0, pages.at(0));
    const auto* moment = page.rec.FindText("Concrete Design Moment Envelope");
    const auto* steel = page.rec.FindText("Required Flexural Reinforcement");
    ASSERT_NE(moment, nullptr);
    ASSERT_NE(steel, nullptr);
    EXPECT_LT(moment->y0, steel->y0);
    EXPECT_EQ(page.rec.FindText("Error"), nullptr);

    // wL^2/8 = 100 x 240^2 / 8 at midspan, plotted below the axis (reversed sign) by the first group.
    const double Mu = 100.0 * 240.0 * 240.0 / 8.0;
    const kyMaxBmVMD& f = model->m_RcEnvelopes.at(0);
    const auto mid = std::min_element(f.stations.begin(), f.stations.end(), [](const auto& a, const auto& b) {
        return std::abs(a.position - 0.5) < std::abs(b.position - 0.5);
    });
    ASSERT_NEAR(mid->position, 0.5, 1e-9);
    EXPECT_NEAR(mid->max[5], Mu, 1e-6 * Mu);
    const auto red = SegmentsIn(page, 0x0000FF, moment->y0, steel->y0);
    ASSERT_EQ(red.size(), f.stations.size() - 1);
    EXPECT_GT(red[red.size() / 2].top, red[0].top); // sagging drawn downwards

    // The bottom steel at midspan gives phi Mn = Mu: 0.9 As fy (d - a/2), d = 20 - 2.5, a = As fy / (0.85 fc b).
    const kyBmRcResult& r = model->m_BmRcResults[0];
    const kyBmReinf& s = r.stations[static_cast<std::size_t>(mid - f.stations.begin())];
    const double As = s.bottomAs, a = As * 60000.0 / (0.85 * 4000.0 * 12.0);
    EXPECT_NEAR(0.9 * As * 60000.0 * (17.5 - a / 2), Mu, 1e-3 * Mu);
    EXPECT_NEAR(As, 0.788, 0.002); // rho = 0.85 fc/fy (1 - sqrt(1 - 2 Rn / 0.85 fc)), Rn = Mu / (0.9 b d^2)
}

TEST_F(RcReportPages, TheColumnPageCarriesItsLoadItsBarsAndItsContourAtPu)
{
    const kyReportPages pages = BuildRcReportPages(*model, {});
    const auto column = std::find_if(pages.begin(), pages.end(), [](const auto& e) { return e.second.kind == 1; });
    ASSERT_NE(column, pages.end());
    EXPECT_EQ(column->second.member, 2);
    const auto lines = MemberRcPageLines(*model, column->second);
    ASSERT_EQ(lines.size(), 15u);
    // 50 kips down, and 1 kip x 120 in at the fixed foot; the other axis takes the minimum moment
    // (0.6 + 0.03 h) Pu = 0.96 in x 50000 lb.
    const std::string& pu = LineStarting(lines, "Pu: ");
    EXPECT_NEAR(ValueAfter(pu, "Pu: "), 50000.0, 1e-6);
    const double mux = std::abs(ValueAfter(pu, "Mux: ")), muy = std::abs(ValueAfter(pu, "Muy: "));
    EXPECT_NEAR(std::max(mux, muy), 120000.0, 1e-3);
    EXPECT_NEAR(std::min(mux, muy), 48000.0, 1e-3);
    EXPECT_EQ(LineStarting(lines, "Length: ").find("KLx: 120.000 (in)") != std::string::npos, true);
    EXPECT_NE(LineStarting(lines, "Tie legs: 2").find("Confinement: Tied"), std::string::npos);

    const kyColRcResult& r = model->m_ColRcResults[0];
    const auto s = std::find_if(model->m_ColumnSections.begin(), model->m_ColumnSections.end(),
                                [&](const kyConcreteSection& c) { return c.name == r.section; });
    ASSERT_NE(s, model->m_ColumnSections.end());
    EXPECT_EQ(LineStarting(lines, "RC Design Section: "),
              kyFormat("%-50s %-35s %s", ("RC Design Section: " + r.section).c_str(), "", ""));
    // The count is the perimeter's bars, each corner once, and the area their sum.
    const int n = 2 * s->barCount[0] + 2 * s->barCount[2] - 4;
    const kyBar& bar = model->m_BarDatabases[0].bars[static_cast<std::size_t>(s->barSize)];
    const std::string& bars = LineStarting(lines, "Total Bars: ");
    EXPECT_EQ(bars.rfind(kyFormat("Total Bars: %d-#%d", n, bar.number), 0), 0u) << bars;
    const std::string& areas = LineStarting(lines, "Ag: ");
    EXPECT_NEAR(ValueAfter(areas, "Ag: "), 144.0, 0.005);
    EXPECT_NEAR(ValueAfter(areas, "As: "), n * bar.area, 0.005);
    EXPECT_NEAR(ValueAfter(areas, "Roh: "), n * bar.area / 144.0 * 100.0, 0.005);
    EXPECT_NE(LineStarting(lines, "Load Comb: C1").find("Unit Check: "), std::string::npos);
    EXPECT_LE(r.unityCheck, 1.0);

    RecordingPage page(7016, 4961);
    PrintMemberRcPage(page, *model, kHeader, column->first, column->second);
    const auto* title = page.rec.FindText("Concrete Column Mux-Muy Interaction Diagram (");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Concrete Column Mux-Muy Interaction Diagram (Pu = 5e+04 lb)");
    EXPECT_EQ(page.rec.FindText("Error"), nullptr);
    EXPECT_EQ(page.rec.FindText("Required "), nullptr); // one chart on a column page
    // The contour is one closed polyline, a segment from each curve's point to the next.
    const auto& surface = model->m_PMSections[static_cast<std::size_t>(s - model->m_ColumnSections.begin())];
    EXPECT_GE(SegmentsIn(page, 0xFF0000, title->y0, 4961).size(), surface.surfaces[0].size());
}

TEST_F(RcReportPages, APuOutsideTheSurfaceIsReplacedByTheNearestAxialForceItReaches)
{
    const kyColRcResult& r = model->m_ColRcResults[0];
    const auto s = std::find_if(model->m_ColumnSections.begin(), model->m_ColumnSections.end(),
                                [&](const kyConcreteSection& c) { return c.name == r.section; });
    ASSERT_NE(s, model->m_ColumnSections.end());
    const std::vector<P_M>& first =
        model->m_PMSections[static_cast<std::size_t>(s - model->m_ColumnSections.begin())].surfaces[0][0].points;
    ASSERT_GE(first.size(), 3u);
    struct Case {
        const char* name;
        double Pu;
        double use; // the axial force the contour is taken at
    };
    const Case cases[] = {
        {"crushing", 10.0 * first.back().P, first[first.size() - 2].P},
        {"pulled apart", 10.0 * first.front().P, first[1].P},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->m_ColRcResults[0].P = c.Pu;
        RecordingPage page(7016, 4961);
        PrintMemberRcPage(page, *model, kHeader, 0, ReportPageEntry{1, 2});
        const auto* title = page.rec.FindText("Concrete Column Mux-Muy Interaction Diagram (");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text,
                  kyFormat("Concrete Column Mux-Muy Interaction Diagram (Invalid Pu, use Pu = %.4g lb)", c.use));
    }
    // A design section that was not kept: the page says so and draws no contour.
    model->m_ColRcResults[0].section = "Rect_gone";
    RecordingPage page(7016, 4961);
    PrintMemberRcPage(page, *model, kHeader, 0, ReportPageEntry{1, 2});
    EXPECT_NE(page.rec.FindText("Concrete Column Mux-Muy Interaction Diagram (NOT AVAILABLE)"), nullptr);
    EXPECT_TRUE(LineStarting(MemberRcPageLines(*model, ReportPageEntry{1, 2}), "Total Bars: ").empty());
}

TEST_F(RcReportPages, FailuresAreMarkedErrorInRedAndUnneededStirrupsLeaveTheChart)
{
    struct Case {
        const char* name;
        ReportPageEntry entry;
        std::function<void(CkyStruct&)> change;
        bool error;
    };
    const Case cases[] = {
        {"beam sound", {0, 1}, [](CkyStruct&) {}, false},
        {"beam section too small", {0, 1}, [](CkyStruct& m) { m.m_BmRcResults[0].status = 1; }, true},
        {"beam minimum steel only", {0, 1}, [](CkyStruct& m) { m.m_BmRcResults[0].status = 2; }, false},
        {"beam flag 4", {0, 1}, [](CkyStruct& m) { m.m_BmRcResults[0].status = 4; }, true},
        {"column over capacity", {1, 2}, [](CkyStruct& m) { m.m_ColRcResults[0].unityCheck = 1.2; }, true},
        {"shear sound", {2, 1}, [](CkyStruct&) {}, false},
        {"shear section too small", {2, 1}, [](CkyStruct& m) { m.m_RcShearResults[0].status = 0x10000; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto copy = BeamAndColumn();
        copy->copy_input(*model);
        copy->m_RcEnvelopes = model->m_RcEnvelopes;
        copy->m_BmRcResults = model->m_BmRcResults;
        copy->m_ColRcResults = model->m_ColRcResults;
        copy->m_ColumnSections = model->m_ColumnSections;
        copy->m_PMSections = model->m_PMSections;
        copy->m_RcShearResults = model->m_RcShearResults;
        c.change(*copy);
        RecordingPage page(4961, 7016);
        PrintMemberRcPage(page, *copy, kHeader, 0, c.entry);
        const auto* error = page.rec.FindText("Error");
        ASSERT_EQ(error != nullptr, c.error);
        if (error) {
            EXPECT_EQ(error->text, "Error");
            EXPECT_EQ(error->colour, 0x0000FFu);
            EXPECT_EQ(error->align, kyTA_BOTTOM | kyTA_CENTER);
        }
    }

    // A station that needs no stirrup is sent past the top of the spacing chart, its neighbours are not.
    kyRcShearResult& shear = model->m_RcShearResults[0];
    ASSERT_GE(shear.stations.size(), 5u);
    for (kyShearReinf& st : shear.stations)
        st.spacing = 8.0;
    shear.stations[shear.stations.size() / 2].spacing = 0.0;
    RecordingPage page(4961, 7016);
    PrintMemberRcPage(page, *model, kHeader, 0, ReportPageEntry{2, 1});
    const auto* title = page.rec.FindText("Required Stirrup Spacing");
    ASSERT_NE(title, nullptr);
    const auto line = SegmentsIn(page, 0x0000FF, title->y0, 7016);
    ASSERT_EQ(line.size(), shear.stations.size() - 1);
    std::map<int, int> ends; // device row -> segment ends on it
    for (const kyChartRect& l : line)
        ++ends[l.top], ++ends[l.bottom];
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends.begin()->second, 2); // the one station, reached from both sides, at the top
}

TEST_F(RcReportPages, LinesAreSpacedByTheTableFontOneAndATenthOnLandscapeOneAndAHalfOnPortrait)
{
    for (const auto& [w, h, pitch] : {std::tuple{7016, 4961, 1.1}, std::tuple{4961, 7016, 1.5}}) {
        SCOPED_TRACE(pitch);
        RecordingPage page(w, h);
        PrintMemberRcPage(page, *model, kHeader, 0, ReportPageEntry{0, 1});
        const auto* first = page.rec.FindText("Member: 1");
        const auto* second = page.rec.FindText("Material: ");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        const int r = PointsToPixels(8, 600) * 6 / 5; // the recording page's line height of the table font
        EXPECT_EQ(first->x0, 148 + r);
        EXPECT_EQ(first->y0, 148 + 324 + r);
        EXPECT_EQ(second->y0 - first->y0, static_cast<int>(r * pitch));
    }
}

TEST_F(RcReportPages, AMemberWithoutItsForceRecordIsNamedAndNothingIsDrawn)
{
    model->m_RcEnvelopes.clear();
    RecordingPage page(4961, 7016);
    try {
        PrintMemberRcPage(page, *model, kHeader, 0, ReportPageEntry{0, 1});
        ADD_FAILURE() << "no exception";
    } catch (const kyException& ex) {
        EXPECT_STREQ(ex.what(), "error finding kyMaxBmVMD 1");
    }
    EXPECT_TRUE(page.rec.items.empty());
    EXPECT_TRUE(page.rects.empty());
}
