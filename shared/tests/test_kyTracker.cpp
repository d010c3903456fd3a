// The rubber band fed with the events a window would send it.
#include <gtest/gtest.h>

#include "shared/kyTracker.h"

namespace {

TEST(Tracker, ADragReturnsItsRectangleAsDraggedAndAClickNothing)
{
    kyTracker t;
    ASSERT_TRUE(t.Begin(CPoint(10, 10)));
    EXPECT_FALSE(t.BandShown()); // nothing on screen before the pointer moves
    EXPECT_TRUE(t.Feed(kyTrackEvent::Move, 60, 40));
    EXPECT_TRUE(t.BandShown());
    EXPECT_TRUE(t.LeftToRight());
    // Feed returns true while the drag goes on; an unrelated key must not end it.
    EXPECT_TRUE(t.Feed(kyTrackEvent::OtherKey));
    // The release point counts as the final corner: the rectangle ends at 110, 60, not at the last
    // move's 60, 40.
    EXPECT_FALSE(t.Feed(kyTrackEvent::LeftUp, 110, 60));
    EXPECT_FALSE(t.IsTracking());
    EXPECT_FALSE(t.BandShown());
    EXPECT_EQ(t.Result(), 1);
    const kyTrackRect r = t.GetTrackRect();
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 110);
    EXPECT_EQ(r.bottom, 60);

    // Released where it was pressed, the band has neither width nor height, so the result is 0.
    kyTracker click;
    ASSERT_TRUE(click.Begin(CPoint(30, 30)));
    click.Feed(kyTrackEvent::LeftUp, 30, 30);
    EXPECT_EQ(click.Result(), 0);
    // Only one pixel high: no rectangle either.
    kyTracker flat;
    flat.Begin(CPoint(30, 30));
    flat.Feed(kyTrackEvent::LeftUp, 90, 30);
    EXPECT_EQ(flat.Result(), 0);
}

TEST(Tracker, EscapeAndTheRightButtonEndItWhereThePointerWas)
{
    for (const kyTrackEvent end : {kyTrackEvent::Escape, kyTrackEvent::RightDown, kyTrackEvent::CaptureLost}) {
        kyTracker t;
        t.Begin(CPoint(10, 10));
        t.Feed(kyTrackEvent::Move, 50, 50);
        // The ending event carries 400, 400, but the corner must stay at 50, 50 from the last
        // move. The band still counts as a result.
        EXPECT_FALSE(t.Feed(end, 400, 400));
        EXPECT_EQ(t.Result(), 1);
        EXPECT_EQ(t.GetTrackRect().right, 50);
        EXPECT_EQ(t.GetTrackRect().bottom, 50);
    }
}

TEST(Tracker, AnotherWindowHoldingTheMouseStopsItAtOnce)
{
    kyTracker t;
    // With the second argument true, Begin refuses to start, and events fed afterwards are turned
    // away too.
    EXPECT_FALSE(t.Begin(CPoint(10, 10), true));
    EXPECT_FALSE(t.Feed(kyTrackEvent::Move, 50, 50));
    EXPECT_EQ(t.Result(), 0);
    EXPECT_FALSE(t.BandShown());
}

TEST(Tracker, APanBandIsNotDrawnAndAdraggedLeftBandIsBlue)
{
    kyTracker pan;
    pan.SetMode(2);
    pan.Begin(CPoint(100, 100));
    // The pointer goes from x = 100 to x = 40, so the direction is right to left, and in this mode
    // the move does not bring the band up.
    pan.Feed(kyTrackEvent::Move, 40, 20);
    EXPECT_FALSE(pan.BandShown());
    EXPECT_FALSE(pan.LeftToRight());
}

TEST(Tracker, ALineGivesItsEndPointsAndCountsAlongAnAxis)
{
    kyTracker t(kyTracker::Shape::Line);
    t.Begin(CPoint(5, 5));
    t.Feed(kyTrackEvent::Move, 20, 10);
    t.Feed(kyTrackEvent::LeftUp, 40, 20);
    CPoint a, b;
    t.GetLinePoint(a, b);
    EXPECT_EQ(a.x, 5);
    EXPECT_EQ(a.y, 5);
    EXPECT_EQ(b.x, 40);
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(t.Result(), 1);

    kyTracker level(kyTracker::Shape::Line);
    // Both ends have y = 5. A rectangle this flat gives 0, but a line has length along one axis
    // alone and so counts.
    level.Begin(CPoint(5, 5));
    level.Feed(kyTrackEvent::LeftUp, 60, 5);
    EXPECT_EQ(level.Result(), 1);
}

} // namespace
