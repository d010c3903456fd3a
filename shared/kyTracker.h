// The rubber band of a drag in a window, fed with the window's mouse and key events: from the press point
// to the pointer, until the left button is released, Escape is pressed or the right button goes down. The
// window draws the band from BandShown over its picture (never into the front buffer).
#pragma once

#include "tools/CPoint.h"

// The rectangle as dragged: (left, top) the press point, (right, bottom) the last pointer position.
struct kyTrackRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

enum class kyTrackEvent { Move, LeftUp, Escape, OtherKey, RightDown, CaptureLost };

class kyTracker {
public:
    enum class Shape { Rectangle, Line };
    // `traditional`: the profile's plain selection outline instead of the coloured band.
    explicit kyTracker(Shape shape = Shape::Rectangle, bool traditional = false);

    // 0 selection, 1 zoom, 2 a band that is not drawn (pan).
    void SetMode(int mode) { m_nMode = mode; }
    // Starts at the press point; false, with nothing tracked, while another window holds the mouse.
    bool Begin(CPoint start, bool captureHeldElsewhere = false);
    // One event of the window: true while the tracking goes on. Moves and the release carry the pointer.
    bool Feed(kyTrackEvent event, int x = 0, int y = 0);
    bool IsTracking() const { return m_bTracking; }
    // 1 when the last rectangle is at least one pixel wide and one high (a line: one pixel long), else 0.
    int Result() const;
    kyTrackRect GetTrackRect() const { return m_Rect; }
    void GetLinePoint(CPoint& start, CPoint& end) const;

    Shape GetShape() const { return m_Shape; }
    bool Traditional() const { return m_bTraditional; }
    // Whether the band is to be drawn now: after the first move, until the tracking ends, and not in mode 2.
    bool BandShown() const { return m_bTracking && m_bMoved && m_nMode != 2; }
    // Red while dragged to the right, blue to the left.
    bool LeftToRight() const { return m_Rect.left < m_Rect.right; }

private:
    Shape m_Shape;
    bool m_bTraditional;
    int m_nMode = 0;
    bool m_bTracking = false;
    bool m_bMoved = false;
    kyTrackRect m_Rect;
};
