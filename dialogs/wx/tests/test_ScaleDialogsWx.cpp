// The graphic scale and render dialogs as the user meets them, and the chart drawn on a wx device context.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "dialogs/wx/CScaleDialogs.h"
#include "dialogs/wx/kyWxChartCanvas.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"
#include "tools/kyUnit.h"

using namespace kyWxDialogTesting;

// Starts from scales that all differ from the defaults, presses Reset, and then tries OK with one
// value out of range and again with it corrected. The members are checked after the dialog closes,
// since OK is what carries the edits into them.
TEST(ScaleDialogsWx, ResetFillsTheEditsAndARangeIsHeldOnOK)
{
    Answers answers;
    kyUnit english;
    english.SetEnglish();
    CScaleDlg dlg;
    dlg.m_pUnit = &english;
    // All 17 scales start at 2, so the 5 and the 4 that appear later can have come from Reset
    // alone.
    for (int i = 0; i < 17; ++i)
        dlg.Scale(i) = 2.0;
    const int result = RunModal(dlg, [&] {
        auto* pointForce = dynamic_cast<wxTextCtrl*>(dlg.Control(3068));
        auto* node = dynamic_cast<wxTextCtrl*>(dlg.Control(3243));
        ASSERT_TRUE(pointForce && node);
        EXPECT_EQ(pointForce->GetValue(), "2");
        // The search is limited to this dialog by the second argument, so a button with the same
        // label in another window is not found.
        Click(wxWindow::FindWindowByLabel("Reset", &dlg));
        EXPECT_EQ(pointForce->GetValue(), "5");
        EXPECT_EQ(node->GetValue(), "4");
        Screenshot("graphic-scales");
        // Half is below the lower limit of 1, so OK is refused with one message and the dialog
        // stays open for the correction.
        node->SetValue("0.5");
        EXPECT_FALSE(dlg.PressOK());
        node->SetValue("4");
        dlg.PressOK();
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(answers.texts, std::vector<std::string>{"Please enter a number between 1 and 100."});
    EXPECT_DOUBLE_EQ(dlg.m_dPointForceScale, 5.0);
    EXPECT_DOUBLE_EQ(dlg.m_dAreaForceScale, 60.0);
    // The same 0.5 that was refused for the node scale is accepted here: the limits belong to each
    // field and not to the dialog as a whole.
    EXPECT_DOUBLE_EQ(dlg.m_dReleaseSize, 0.5);
}

TEST(ScaleDialogsWx, TransparencyIsASliderFromZeroToAHundred)
{
    Answers answers;
    CRenderDlg dlg;
    dlg.m_nShellTransparency = 30;
    // Not touched in the dialog, so it shows that OK brings an unchanged field back with its
    // value.
    dlg.m_dMemberPercent = 80;
    const int result = RunModal(dlg, [&] {
        auto* shells = dynamic_cast<wxSlider*>(dlg.Control(1284));
        ASSERT_NE(shells, nullptr);
        EXPECT_EQ(shells->GetMin(), 0);
        EXPECT_EQ(shells->GetMax(), 100);
        EXPECT_EQ(shells->GetValue(), 30);
        shells->SetValue(65);
        Screenshot("render-options");
        dlg.PressOK();
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(dlg.m_nShellTransparency, 65);
    EXPECT_DOUBLE_EQ(dlg.m_dMemberPercent, 80);
}

// Draws a chart into a bitmap and checks single pixels, taking the positions from the chart's own
// Column and Row so that the check follows its scaling.
TEST(ChartCanvasWx, SeriesAndMarksLandWhereTheChartPutsThem)
{
    wxBitmap bitmap(400, 300, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The low byte of a colour is red: 0x0000FF is pure red, as the pixel check below expects. The
    // chart is given pointers to these pens and fonts, so they are declared before it and outlive
    // it.
    const kyChartPen grid{0xC0C0C0, 1, false}, red{0x0000FF, 3, false};
    const kyChartFont font{"", 12, false, 0}, upward{"", 12, false, 900};
    CKyChart chart(kyChartRect{60, 30, 360, 250});
    chart.m_pGridPen = &grid;
    chart.m_pLabelFont = chart.m_pXTitleFont = &font;
    chart.m_pYTitleFont = &upward;
    chart.m_bTicks = false;
    chart.AddChannel(&red, {{0, 0, 0}, {10, 10, 0}});
    // Called after the channel is added and before drawing, as the scale has to come from the
    // data.
    chart.Calculate();
    kyWxChartCanvas canvas(dc);
    chart.Draw(canvas);
    // A bitmap should not be read while it is selected into a device context, so it is released
    // before the conversion.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    // The middle of the series line, well inside its 3-pixel width.
    const int x = (chart.Column(0) + chart.Column(10)) / 2, y = (chart.Row(0) + chart.Row(10)) / 2;
    // Limits in place of exact values leave room for smoothing at the edges of the line.
    EXPECT_GT(image.GetRed(x, y), 200);
    EXPECT_LT(image.GetGreen(x, y), 80);
    EXPECT_LT(image.GetBlue(x, y), 80);
    // The x title below the plot is written in black.
    bool title = false;
    // Looks at the strip under the plot, which ends at row 250, around its middle column (60 +
    // 360) / 2 = 210. Neither the grey grid nor the red line is dark in both red and green, so a
    // hit means text.
    for (int yy = 250; yy < 300 && !title; ++yy)
        for (int xx = 180; xx < 240 && !title; ++xx)
            title = image.GetRed(xx, yy) < 100 && image.GetGreen(xx, yy) < 100;
    EXPECT_TRUE(title);
}
