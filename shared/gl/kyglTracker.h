// What the model view draws over its finished picture before it shows it: the rubber band of a drag, the
// rubber lines of the element being drawn and the snap marker. Drawn into the back buffer, so that a
// compositing desktop shows them as they are and the next picture has none of them.
#pragma once

#include <array>
#include <vector>

struct kyglOverlay {
    // The band: a rectangle or a line from (x1, y1) to (x2, y2), client pixels with y down. Red tinted while
    // dragged to the right, blue to the left; `plain` draws the traditional dotted outline instead.
    bool band = false;
    bool bandIsLine = false;
    bool plain = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Red rubber lines, each x1, y1, x2, y2.
    std::vector<std::array<int, 4>> lines;
    // A yellow triangle of half-width markerSize about (markerX, markerY).
    bool marker = false;
    int markerX = 0, markerY = 0;
    double markerSize = 8.0;

    bool Empty() const { return !band && lines.empty() && !marker; }
};

// Into the current context over a client area of width x height; every state it changes is restored.
void kyglDrawOverlay(const kyglOverlay& overlay, int width, int height);
