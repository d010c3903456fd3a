// A view's window for drawing off screen: always there, never the active view, drawing into the sink it is
// given and answering the rest with nothing.
#pragma once

#include <string>

#include "app/view/CMainViewCore.h"

struct kySinkViewWindow : kyViewWindow {
    kyDrawSink* sink = nullptr;
    bool HasWindow() const override { return true; }
    void Repaint() override {}
    kyDrawSink* BeginDrawing() override { return sink; }
    void EndDrawing() override {}
    bool IsActiveView() const override { return false; }
    void FillLoadCombinationBox() override {}
    void AddHistoryLine(const std::string&) override {}
};
