// Printed pages: the frame arithmetic on both orientations, image placement, the title block texts, the
// report page lists and the interaction page of a designed column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/view/kyPrintPages.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyDesignModels.h"
#include "testsupport/fem/kyRunHarness.h"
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
