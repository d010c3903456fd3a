/*
 * Draws a chart on a wx device context, with pen, font, alignment and colour selected first and
 * staying in force for the drawing that follows. Each selecting call returns the value before it,
 * so a caller can restore it afterwards. Pens and fonts are remembered by pointer, not copied, so
 * a selected font must stay alive while texts are drawn with it.
 */
#include "dialogs/wx/kyWxChartCanvas.h"

#include <utility>

#include <wx/brush.h>
#include <wx/pen.h>

namespace {

wxColour Colour(std::uint32_t bgr)
{
    return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

const kyChartPen* kyWxChartCanvas::SelectPen(const kyChartPen* pen)
{
    if (pen)
        m_DC.SetPen(wxPen(Colour(pen->colour), pen->width, pen->dashed ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID));
    else
        m_DC.SetPen(*wxBLACK_PEN);
    return std::exchange(m_pPen, pen);
}

const kyChartFont* kyWxChartCanvas::SelectFont(const kyChartFont* font)
{
    if (font) {
        // The key is the font's address, so its height, face and weight must not change after the
        // first selection: later ones reuse the wx font made then.
        auto it = m_Fonts.find(font);
        if (it == m_Fonts.end()) {
            // A width of 0 leaves the character width to the toolkit; the height is in pixels.
            wxFontInfo info(wxSize(0, font->height));
            if (!font->face.empty())
                info.FaceName(wxString::FromUTF8(font->face));
            info.Bold(font->bold);
            it = m_Fonts.emplace(font, wxFont(info)).first;
        }
        m_DC.SetFont(it->second);
    } else {
        m_DC.SetFont(*wxNORMAL_FONT);
    }
    return std::exchange(m_pFont, font);
}

int kyWxChartCanvas::LineHeight()
{
    wxCoord w = 0, h = 0, descent = 0, leading = 0;
    m_DC.GetTextExtent("Ay", &w, &h, &descent, &leading);
    return h + leading;
}

unsigned kyWxChartCanvas::SetTextAlign(unsigned flags)
{
    // Nothing is set on the device context; TextOut() works the alignment out for each text.
    return std::exchange(m_nAlign, flags);
}

std::uint32_t kyWxChartCanvas::SetTextColor(std::uint32_t colour)
{
    m_DC.SetTextForeground(Colour(colour));
    return std::exchange(m_nColour, colour);
}

void kyWxChartCanvas::TextOut(int x, int y, const std::string& text)
{
    const wxString s = wxString::FromUTF8(text);
    wxCoord w = 0, h = 0, descent = 0;
    m_DC.GetTextExtent(s, &w, &h, &descent);
    // The centre value doubles as the mask of the horizontal choice and must contain the bits of
    // kyTA_RIGHT for the comparison below to work. The baseline value does the same for
    // kyTA_BOTTOM.
    const unsigned horizontal = m_nAlign & kyTA_CENTER;
    const unsigned vertical = m_nAlign & kyTA_BASELINE;
    // A text 40 wide placed at x = 100 starts at 80 when centred and at 60 when right-aligned.
    const int along = horizontal == kyTA_CENTER ? w / 2 : horizontal == kyTA_RIGHT ? w : 0;
    // With a height of 16 and a descent of 4, baseline alignment puts the top 12 above y.
    const int across = vertical == kyTA_BASELINE ? h - descent : vertical == kyTA_BOTTOM ? h : 0;
    const int angle = m_pFont ? m_pFont->angle : 0;
    // Angles are in tenths of a degree. Only 900 is drawn rotated; any other angle gives level
    // text.
    if (angle == 900) {
        // Upward text: its top lies to the left, its start at the bottom.
        m_DC.DrawRotatedText(s, x - across, y + along, 90.0);
    } else {
        m_DC.DrawText(s, x - along, y - across);
    }
}

void kyWxChartCanvas::Line(int x0, int y0, int x1, int y1)
{
    m_DC.DrawLine(x0, y0, x1, y1);
}

void kyWxChartCanvas::Ellipse(int left, int top, int right, int bottom)
{
    // wx wants a size where the chart gives corners: left 10 and right 30 become a width of 20.
    m_DC.DrawEllipse(left, top, right - left, bottom - top);
}
