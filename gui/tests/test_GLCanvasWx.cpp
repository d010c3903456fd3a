// The wx side of the drawing library on a display of its own: a context on a wxGLCanvas, and screen captures.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <iostream>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "gui/CScreenImage.h"
#include "gui/kyglWxDevice.h"
#include "shared/gl/kyglContour.h"

namespace {

// Lets the toolkit map and paint the window; no clock is read.
void settle(wxWindow& w)
{
    // Waits at most 50 times 10 ms, half a second, for the window to appear, and goes on either
    // way.
    for (int i = 0; i < 50 && !w.IsShownOnScreen(); ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    // Ten rounds of repainting and event handling give the display time to show the window's
    // contents before they are read.
    for (int i = 0; i < 10; ++i) {
        w.Refresh();
        w.Update();
        wxYield();
        wxMilliSleep(10);
    }
}

} // namespace

TEST(GLCanvasWx, ContextIsMadeOnTheCanvasAndClearsIt)
{
    const kyglPixelFormat format = kyglWantedPixelFormat(-1);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "GL", wxPoint(20, 20), wxSize(160, 120));
    // The attributes go in at construction because wxGLCanvas takes its pixel format only then.
    auto* canvas = new wxGLCanvas(frame, kyglWxAttributes(format), wxID_ANY, wxDefaultPosition, wxSize(100, 80));
    frame->Show();
    // The window must be on screen before a context can be made current on it.
    settle(*canvas);
    kyglWxDevice dc(*canvas);
    std::string text;
    ASSERT_EQ(kyglSetPixelFormat(text, dc), 1);
    kyglRC rc = nullptr;
    ASSERT_EQ(kyglCreateRC(rc, dc, &text), 1);
    std::cout << "driver: " << text << " (" << glGetString(GL_RENDERER) << ")\n";
    EXPECT_NE(text.find("Pixel Format = "), std::string::npos);
    EXPECT_GT(dc.PixelFormatIndex(), 0);

    const wxSize size = canvas->GetClientSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    int w = 0, h = 0;
    const std::unique_ptr<unsigned char[]> px = ReadRGBAFromScreen(w, h, false, 0);
    ASSERT_TRUE(px);
    // The picture read back is two pixels narrower than the canvas's client area.
    EXPECT_EQ(w, size.x - 2);
    EXPECT_EQ(px[1], 255); // green, in blue-green-red order
    EXPECT_EQ(px[2], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The context goes while its canvas still exists, and the call also resets the handle to null.
    kyglDestroyRC(rc, dc);
    EXPECT_EQ(rc, nullptr);
    frame->Destroy();
    wxYield();
}

TEST(GLCanvasWx, CaptureReadsTheWindowsColourAndKeepsItWhenTheWindowIsGone)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Capture", wxPoint(40, 40), wxSize(200, 150));
    auto* panel = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(120, 90));
    panel->SetBackgroundColour(wxColour(200, 30, 60));
    frame->Show();
    settle(*panel);

    CScreenImage image;
    ASSERT_EQ(image.CaptureWindow(panel), 1);
    const wxSize size = panel->GetSize();
    EXPECT_EQ(image.width, size.x);
    EXPECT_EQ(image.height, size.y);
    // The middle of the panel is clear of its edges, so the background colour alone is expected
    // there.
    const unsigned char* centre = image.Pixel(image.width / 2, image.height / 2);
    EXPECT_EQ(centre[2], 200); // red
    EXPECT_EQ(centre[1], 30);
    EXPECT_EQ(centre[0], 60);

    // Copies hold pictures of their own.
    CScreenImage copy = image;
    copy.Pixel(0, 0)[0] = 1;
    // Byte 0 is blue, 60 in the panel's colour; a shared buffer would show the 1 written through
    // the copy.
    EXPECT_EQ(image.Pixel(0, 0)[0], 60);

    const std::vector<unsigned char> before = image.pixels;
    // Keeps the address after the delete, to show that a stale pointer is recognised and refused.
    const wxWindow* gone = panel;
    delete panel;
    EXPECT_FALSE(kyIsLiveWindow(gone));
    EXPECT_EQ(image.CaptureWindow(gone), 0);
    // A refused window leaves the earlier picture as it was, unlike the empty rectangle below,
    // which clears it.
    EXPECT_EQ(image.pixels, before);
    EXPECT_EQ(image.CaptureWindow(nullptr), 0);

    // An empty rectangle copies nothing and leaves the picture empty.
    EXPECT_EQ(image.CaptureRect(wxRect(0, 0, 0, 10)), 0);
    EXPECT_TRUE(image.IsNull());
    // A capture works again after the picture was emptied.
    EXPECT_EQ(image.CaptureScreen(), 1);
    EXPECT_GT(image.width, 0);
    frame->Destroy();
    wxYield();
}
