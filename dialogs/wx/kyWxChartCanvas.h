// The chart's canvas on a wx device context: the chart's pens and fonts become wx ones (kept while the
// canvas lives), and the text alignment of the chart is done on wx's top-left placed texts.
#pragma once

#include <map>

#include <wx/dc.h>

#include "shared/CKyChart.h"

class kyWxChartCanvas : public kyChartCanvas {
public:
    explicit kyWxChartCanvas(wxDC& dc) : m_DC(dc) {}

    const kyChartPen* SelectPen(const kyChartPen* pen) override;
    const kyChartFont* SelectFont(const kyChartFont* font) override;
    int LineHeight() override;
    unsigned SetTextAlign(unsigned flags) override;
    std::uint32_t SetTextColor(std::uint32_t colour) override;
    void TextOut(int x, int y, const std::string& text) override;
    void Line(int x0, int y0, int x1, int y1) override;
    void Ellipse(int left, int top, int right, int bottom) override;

private:
    wxDC& m_DC;
    const kyChartPen* m_pPen = nullptr;
    const kyChartFont* m_pFont = nullptr;
    unsigned m_nAlign = 0;
    std::uint32_t m_nColour = 0;
    std::map<const kyChartFont*, wxFont> m_Fonts;
};
