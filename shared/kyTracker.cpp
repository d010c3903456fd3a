#include "shared/kyTracker.h"

#include <cstdlib>

kyTracker::kyTracker(Shape shape, bool traditional) : m_Shape(shape), m_bTraditional(traditional) {}

bool kyTracker::Begin(CPoint start, bool captureHeldElsewhere)
{
    m_Rect = {start.x, start.y, start.x, start.y};
    m_bMoved = false;
    m_bTracking = !captureHeldElsewhere;
    return m_bTracking;
}

bool kyTracker::Feed(kyTrackEvent event, int x, int y)
{
    if (!m_bTracking)
        return false;
    switch (event) {
    case kyTrackEvent::Move:
        m_Rect.right = x;
        m_Rect.bottom = y;
        m_bMoved = true;
        return true;
    case kyTrackEvent::LeftUp:
        m_Rect.right = x;
        m_Rect.bottom = y;
        break;
    case kyTrackEvent::OtherKey:
        return true;
    // The band ends where the pointer last was, as a release there would end it.
    case kyTrackEvent::Escape:
    case kyTrackEvent::RightDown:
    case kyTrackEvent::CaptureLost:
        break;
    }
    m_bTracking = false;
    return false;
}

int kyTracker::Result() const
{
    const int dx = std::abs(m_Rect.right - m_Rect.left), dy = std::abs(m_Rect.bottom - m_Rect.top);
    // A line along a screen axis is a line all the same.
    if (m_Shape == Shape::Line)
        return dx >= 1 || dy >= 1 ? 1 : 0;
    return dx >= 1 && dy >= 1 ? 1 : 0;
}

void kyTracker::GetLinePoint(CPoint& start, CPoint& end) const
{
    start = CPoint(m_Rect.left, m_Rect.top);
    end = CPoint(m_Rect.right, m_Rect.bottom);
}
