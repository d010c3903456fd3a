// An x-y line chart drawn into a rectangle of a canvas: a grid of divisions with numeric labels, two axis
// titles, series as polylines, marked points, text annotations and the smallest and largest series value.
// The caller fills the lists, calls Calculate and then Draw; pens and fonts are the caller's and must outlive
// Draw, the chart never makes one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kyPoint.h"

// A y of a series point that means "no value".
inline constexpr double kChartNoValue = 9.99e20;

// Text alignment flags, with the values of the usual device-context alignment.
inline constexpr unsigned kyTA_LEFT = 0;
inline constexpr unsigned kyTA_TOP = 0;
inline constexpr unsigned kyTA_RIGHT = 2;
inline constexpr unsigned kyTA_CENTER = 6;
inline constexpr unsigned kyTA_BOTTOM = 8;
inline constexpr unsigned kyTA_BASELINE = 24;

// What the canvas draws lines with; `colour` is 0x00BBGGRR.
struct kyChartPen {
    std::uint32_t colour = 0;
    int width = 1;
    bool dashed = false;
};

// What the canvas writes texts with; `angle` in tenths of a degree counter-clockwise (900: upward).
struct kyChartFont {
    std::string face;
    int height = 12; // pixels
    bool bold = false;
    int angle = 0;
};

struct kyChartRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The device the chart draws on, in device units (y down). Selections return what they replace.
class kyChartCanvas {
public:
    virtual ~kyChartCanvas() = default;
    virtual const kyChartPen* SelectPen(const kyChartPen* pen) = 0;
    virtual const kyChartFont* SelectFont(const kyChartFont* font) = 0;
    // The selected font's height plus its external leading.
    virtual int LineHeight() = 0;
    virtual unsigned SetTextAlign(unsigned flags) = 0;
    virtual std::uint32_t SetTextColor(std::uint32_t colour) = 0;
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    virtual void Line(int x0, int y0, int x1, int y1) = 0;
    // The ellipse in the box, filled with the canvas's current brush.
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
};

struct KyChannel {
    std::string label; // kept, not drawn
    const kyChartPen* pen = nullptr;
    std::vector<kyPoint> points;
};

struct KyMark {
    double x = 0.0;
    double y = 0.0;
    const kyChartPen* pen = nullptr;
};

struct KyAnno {
    std::string text;
    double x = 0.0;
    double y = 0.0;
    std::uint32_t colour = 0;
    unsigned alignment = kyTA_BOTTOM;
};

class CKyChart {
public:
    explicit CKyChart(const kyChartRect& rect) : m_Rect(rect) {}
    CKyChart(const CKyChart&) = default;
    CKyChart& operator=(const CKyChart&) = default;
    virtual ~CKyChart() = default;

    void AddChannel(const kyChartPen* pen, std::vector<kyPoint> points);
    void ClearChannel() { m_Channels.clear(); }
    void AddMarkPoint(double x, double y, const kyChartPen* pen);
    void ClearMarkPoint() { m_Marks.clear(); }
    // At the data point (x, y).
    void AddAnno(double x, double y, std::string text, unsigned alignment, unsigned long colour);
    // At the fraction x of the width from the left and y of the height from the top.
    void AddAnnoNormalized(double x, double y, std::string text, unsigned alignment, unsigned long colour);
    void ClearAnno();

    // Ranges, divisions, scales and origin from the data; run after the last change of data or rectangle.
    void Calculate();
    void Draw(kyChartCanvas& dc) const;

    // The device point of a data point, as the series are drawn.
    int Column(double x) const { return static_cast<int>(m_dXScale * x + m_nOriginX); }
    int Row(double y) const { return static_cast<int>(m_nOriginY - m_dYScale * y); }

    std::string m_strXTitle = "X-Axis";
    std::string m_strYTitle = "Y-Axis";
    int m_nXNegDivs = 0;
    int m_nYNegDivs = 10;
    int m_nXPosDivs = 5;
    int m_nYPosDivs = 5;
    bool m_bNiceX = true;
    bool m_bNiceY = true;
    bool m_bTicks = true;
    bool m_bMinorTicks = true;
    int m_bShowMinMax = 1;
    const kyChartPen* m_pGridPen = nullptr;
    const kyChartFont* m_pLabelFont = nullptr;
    const kyChartFont* m_pXTitleFont = nullptr;
    const kyChartFont* m_pYTitleFont = nullptr;
    std::vector<KyChannel> m_Channels;
    std::vector<KyMark> m_Marks;
    std::vector<KyAnno> m_Annos;
    std::vector<KyAnno> m_NormalizedAnnos;
    kyChartRect m_Rect;
    int m_nXDivPixels = 1;
    int m_nYDivPixels = 1;
    int m_nOriginX = 0;
    int m_nOriginY = 0;
    kyPoint m_ptMin;
    kyPoint m_ptMax;
    double m_dXScale = 1.0;
    double m_dYScale = 1.0;
    int m_bNegateYLabels = 0;

private:
    void DrawGrid(kyChartCanvas& dc, int e, int d) const;
    void DrawTicks(kyChartCanvas& dc) const;
    void DrawSeries(kyChartCanvas& dc, int d) const;
};

// A canvas that keeps what was drawn, for checking a chart without a display.
class kyRecordingChartCanvas : public kyChartCanvas {
public:
    enum class Op { Line, Ellipse, Text };
    struct Item {
        Op op;
        int x0, y0, x1, y1;
        std::string text;
        unsigned align;
        std::uint32_t colour;
        const kyChartPen* pen;
        const kyChartFont* font;
    };

    explicit kyRecordingChartCanvas(int lineHeight = 12) : m_nLineHeight(lineHeight) {}

    const kyChartPen* SelectPen(const kyChartPen* pen) override;
    const kyChartFont* SelectFont(const kyChartFont* font) override;
    int LineHeight() override { return m_nLineHeight; }
    unsigned SetTextAlign(unsigned flags) override;
    std::uint32_t SetTextColor(std::uint32_t colour) override;
    void TextOut(int x, int y, const std::string& text) override;
    void Line(int x0, int y0, int x1, int y1) override;
    void Ellipse(int left, int top, int right, int bottom) override;

    // The first text that starts with `prefix`, null when none.
    const Item* FindText(const std::string& prefix) const;
    std::vector<Item> LinesWith(const kyChartPen* pen) const;

    std::vector<Item> items;
    const kyChartPen* pen = nullptr;
    const kyChartFont* font = nullptr;
    unsigned align = 0;
    std::uint32_t colour = 0;

private:
    int m_nLineHeight;
};
