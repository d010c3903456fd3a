#include "gui/CSplashWnd.h"

#include <wx/dcmemory.h>

#include "app/shell/kvsVersion.h"

CSplashWnd* g_pSplashWnd = nullptr;

CSplashWnd::CSplashWnd(wxWindow* parent)
    : wxSplashScreen(MakeBitmap(), wxSPLASH_CENTRE_ON_PARENT | wxSPLASH_TIMEOUT, kTimeoutMs, parent, wxID_ANY,
                     wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP)
{
    g_pSplashWnd = this;
    // Above the frame, whose window may reach the screen after this one's.
    CallAfter([this] { Raise(); });
}

CSplashWnd::~CSplashWnd()
{
    g_pSplashWnd = nullptr;
}

wxBitmap CSplashWnd::MakeBitmap()
{
    const wxSize size(480, 260);
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(32, 56, 92)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(120, 170, 230), 3));
    // A portal frame: two columns and a beam.
    dc.DrawLine(60, 200, 60, 90);
    dc.DrawLine(160, 200, 160, 90);
    dc.DrawLine(60, 90, 160, 90);
    dc.DrawLine(40, 200, 180, 200);
    dc.SetTextForeground(*wxWHITE);
    wxFont title(wxFontInfo(36).Bold());
    dc.SetFont(title);
    dc.DrawText("Ostrel", 210, 70);
    dc.SetFont(wxFontInfo(11));
    dc.DrawText("3-D linear and P-delta analysis", 212, 135);
    dc.DrawText("and code design of structures", 212, 155);
    dc.SetTextForeground(wxColour(180, 200, 225));
    dc.DrawText(OstrelVersionText(), 212, 195);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
