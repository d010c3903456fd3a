// Printing of the model view: the current picture, the captured images, the concrete column interaction
// pages, the concrete design report and the member envelope report, through the toolkit's print dialog and preview.
#pragma once

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/print.h>

#include "app/view/kyPrintPages.h"
#include "dialogs/wx/kyWxChartCanvas.h"
#include "shared/gl/kyglImage.h"

class CMainDoc;

// A page canvas on a printer's (or a preview's) device context, in device pixels; texts and lines as the
// chart's wx canvas draws them.
class kyWxPageCanvas : public kyPageCanvas {
public:
    kyWxPageCanvas(wxDC& dc, int width, int height, int ppiY)
        : m_DC(dc), m_Chart(dc), m_W(width), m_H(height), m_Ppi(ppiY)
    {
    }

    const kyChartPen* SelectPen(const kyChartPen* pen) override
    {
        m_nPenColour = pen ? pen->colour : 0;
        return m_Chart.SelectPen(pen);
    }
    const kyChartFont* SelectFont(const kyChartFont* font) override { return m_Chart.SelectFont(font); }
    int LineHeight() override { return m_Chart.LineHeight(); }
    unsigned SetTextAlign(unsigned flags) override { return m_Chart.SetTextAlign(flags); }
    std::uint32_t SetTextColor(std::uint32_t colour) override { return m_Chart.SetTextColor(colour); }
    void TextOut(int x, int y, const std::string& text) override { m_Chart.TextOut(x, y, text); }
    void Line(int x0, int y0, int x1, int y1) override { m_Chart.Line(x0, y0, x1, y1); }
    // Filled with the pen's colour: the bars of a section, a chart's marked point.
    void Ellipse(int left, int top, int right, int bottom) override;
    int PageWidth() override { return m_W; }
    int PageHeight() override { return m_H; }
    int PixelsPerInchY() override { return m_Ppi; }
    void Rectangle(int left, int top, int right, int bottom) override;
    void DrawImage(int left, int top, int width, int height) override;

    const wxImage* m_pImage = nullptr;

private:
    wxDC& m_DC;
    kyWxChartCanvas m_Chart;
    int m_W, m_H, m_Ppi;
    std::uint32_t m_nPenColour = 0;
};

// What the view keeps between print jobs.
struct kyViewPrintState {
    int m_nPrintJob = kPrintView;
    kyReportPages m_PrintPages;
    kyImage m_PrintImage;
    wxPrintData m_PrintData;
};

// One job over the document: its pages as the kind says.
class CMainViewPrintout : public wxPrintout {
public:
    // The state is copied: a preview may outlive the command that opened it.
    CMainViewPrintout(CMainDoc& doc, const kyViewPrintState& state);

    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

private:
    CMainDoc& m_Doc;
    kyViewPrintState m_State;
};

// The picture as the toolkit's image; empty when it has no pixels.
wxImage ToWxImage(const kyImage& image);
