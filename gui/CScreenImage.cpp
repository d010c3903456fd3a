#include "gui/CScreenImage.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace {

bool screenReadable()
{
    return wxGetDisplayInfo().type != wxDisplayWayland;
}

bool findWindow(const wxWindow* parent, const wxWindow* window)
{
    if (parent == window)
        return !parent->IsBeingDeleted();
    for (const wxWindow* child : parent->GetChildren()) {
        if (findWindow(child, window))
            return true;
    }
    return false;
}

} // namespace

bool kyIsLiveWindow(const wxWindow* window)
{
    if (!window)
        return false;
    for (const wxWindow* top : wxTopLevelWindows) {
        if (findWindow(top, window))
            return true;
    }
    return false;
}

int CScreenImage::CaptureRect(const wxRect& rect)
{
    Destroy();
    if (rect.width <= 0 || rect.height <= 0 || !screenReadable())
        return 0;
    wxScreenDC screen;
    if (!screen.IsOk())
        return 0;
    wxBitmap bitmap(rect.width, rect.height, 24);
    if (!bitmap.IsOk())
        return 0;
    bool copied = false;
    {
        wxMemoryDC memory(bitmap);
        copied = memory.IsOk() && memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
        memory.SelectObject(wxNullBitmap);
    }
    if (!copied)
        return 0;
    const wxImage picture = bitmap.ConvertToImage();
    if (!picture.IsOk())
        return 0;
    width = picture.GetWidth();
    height = picture.GetHeight();
    pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    const unsigned char* rgb = picture.GetData();
    for (long i = 0; i < static_cast<long>(width) * height; ++i) {
        pixels[4 * i] = rgb[3 * i + 2];
        pixels[4 * i + 1] = rgb[3 * i + 1];
        pixels[4 * i + 2] = rgb[3 * i];
    }
    return 1;
}

int CScreenImage::CaptureScreen()
{
    int w = 0, h = 0;
    wxDisplaySize(&w, &h);
    return CaptureRect(wxRect(0, 0, w, h));
}

int CScreenImage::CaptureWindow(const wxWindow* window)
{
    if (!kyIsLiveWindow(window))
        return 0;
    return CaptureRect(window->GetScreenRect());
}
