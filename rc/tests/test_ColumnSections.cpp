/*
 * Checks how CkyRcManager turns column sections into properties and interaction surfaces, and how
 * it refuses bad input. Sections are added to a manager that already has a bar database;
 * CheckInputData validates them and fills in areas, centroids and inertias, and Execute goes on to
 * the surfaces. Expected properties come from an independent sum over rectangles. Warnings and
 * errors are read back as rows and messages from a recording host. The outline and bar-row helpers
 * are also tested directly, without a manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rc/CConcCol.h"
#include "rc/CkyRcManager.h"
#include "rc/RcGeometry.h"
#include "rc/tests/RcTestBars.h"
#include "tools/kvsHost.h"

namespace {

// Section properties summed from rectangles (x0, y0, x1, y1) by the parallel-axis rule, signed areas for holes.
struct Rect {
    // The sign comes last and defaults to a solid part, so four numbers describe material and a
    // fifth, -1.0, makes the rectangle a hole.
    double x0, y0, x1, y1, sign = 1.0;
};
// Inertias are about axes through the centroid: ix grows with the height cubed, iy with the width
// cubed.
struct Props {
    double area, xc, yc, ix, iy, ixy;
};
// Works in two passes, because the inertias need the centroid that the first pass finds. The 12 by
// 12 square gives area 144 and ix = 12 * 12^3 / 12 = 1728. The net area must not be zero, since
// the centroid is divided by it.
Props Composite(const std::vector<Rect>& parts)
{
    double a = 0, sx = 0, sy = 0;
    for (const Rect& r : parts) {
        const double ar = r.sign * (r.x1 - r.x0) * (r.y1 - r.y0);
        a += ar;
        sx += ar * (r.x0 + r.x1) / 2;
        sy += ar * (r.y0 + r.y1) / 2;
    }
    Props p{a, sx / a, sy / a, 0, 0, 0};
    for (const Rect& r : parts) {
        const double b = r.x1 - r.x0, h = r.y1 - r.y0, ar = r.sign * b * h;
        const double dx = (r.x0 + r.x1) / 2 - p.xc, dy = (r.y0 + r.y1) / 2 - p.yc;
        // A hole must take away both terms: r.sign does it for the rectangle's own inertia, and ar
        // already carries the sign for the shift.
        p.ix += r.sign * b * h * h * h / 12 + ar * dy * dy;
        p.iy += r.sign * h * b * b * b / 12 + ar * dx * dx;
        // A rectangle has no product of inertia about its own axes, so the shift is the whole
        // contribution.
        p.ixy += ar * dx * dy;
    }
    return p;
}

class Sections : public testing::Test {
protected:
    // The database is given as an index and a list of sets, and 0 selects the only one. Tests that
    // make their own manager have to repeat both calls.
    Sections()
    {
        m_manager.SetMsgWnds(true);
        m_manager.SetCurrentBarDatabase(0, {UsBars()});
    }

    // Both text and status must match exactly, but other rows may be present and their order does
    // not matter.
    bool HasRow(const std::string& text, const std::string& status) const
    {
        for (const auto& row : m_host.rows)
            if (row.message == text && row.status == status)
                return true;
        return false;
    }

    // The host comes first because m_scoped refers to it, and the manager last so that it is
    // destroyed while the host is still in place.
    kyRecordingHost m_host;
    kyScopedHost m_scoped{m_host};
    CkyRcManager m_manager;
};

// Starts from Square12 so that materials and other fields stay valid, then sets overall width B,
// height H, web width and flange thickness. Cover and bars are replaced too, since the thinner
// parts take smaller #4 bars.
kyConcreteSection Shaped(int shape, double B, double H, double web, double flange)
{
    kyConcreteSection s = Square12();
    s.shape = shape;
    s.width = B;
    s.height = H;
    s.webWidth = web;
    s.flangeHeight = flange;
    s.cover = 2.0;
    s.barSize = kBar4;
    s.barCount = {3, 2, 0, 0};
    return s;
}

} // namespace

TEST_F(Sections, PropertiesOfEveryShapeMatchClosedForms)
{
    // A 20 by 20 square with a 4 by 4 hole in its middle. Each bar row is given by its two end
    // points, a bar size and a number of bars.
    kyConcreteSection generic = Square12();
    generic.shape = kRcGeneric;
    generic.outline = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    generic.openings[0] = {{8, 8}, {12, 8}, {12, 12}, {8, 12}};
    generic.lineBars = {{2, 2, 18, 2, kBar4, 3}, {2, 18, 18, 18, kBar4, 3}};

    kyConcreteSection lineBars = Square12();
    lineBars.shape = kRcRectangleLineBars;
    lineBars.width = 16;
    lineBars.lineBars = {{-5.5, -3.5, 5.5, -3.5, kBar4, 2}};

    // Left edges of the centred webs: 10 for the tee and 7 for the I.
    const double teeX0 = (30 - 10) / 2.0, iX0 = (20 - 6) / 2.0;
    struct Case {
        const char* what;
        kyConcreteSection section;
        Props expected;
    };
    // Dimensions fall on the 100 x 100 integration grid, so its Ixy is exact for the L.
    const Case cases[] = {
        {"rectangle", Square12(), Composite({{-6, -6, 6, 6}})},
        {"rectangle of rows", lineBars, Composite({{-8, -6, 8, 6}})},
        {"tee", Shaped(kRcTee, 30, 24, 10, 6), Composite({{teeX0, 0, teeX0 + 10, 18}, {0, 18, 30, 24}})},
        {"L", Shaped(kRcL, 20, 30, 6, 6), Composite({{0, 0, 6, 24}, {0, 24, 20, 30}})},
        {"I", Shaped(kRcI, 20, 30, 6, 5), Composite({{0, 0, 20, 5}, {iX0, 5, iX0 + 6, 25}, {0, 25, 20, 30}})},
        {"generic with an opening", generic, Composite({{0, 0, 20, 20}, {8, 8, 12, 12, -1.0}})},
    };
    for (const Case& c : cases)
        m_manager.AddSection(c.section);
    // For a circle the width is the diameter, so 20 gives radius 10. It is added last and is
    // therefore read back with done.back().
    kyConcreteSection circle = Square12();
    circle.shape = kRcCircle;
    circle.width = 20;
    circle.barCount = {6, 0, 0, 0};
    m_manager.AddSection(circle);

    // This call also computes the properties, so they are read only after it has returned 1.
    ASSERT_EQ(m_manager.CheckInputData(), 1);
    const std::vector<kyConcreteSection>& done = m_manager.GetSect();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const kyConcreteSection& s = done[i];
        const Props& p = cases[i].expected;
        // Area and inertia errors are measured relative to their size. The centroid needs an
        // absolute limit because it is zero for the centred shapes.
        EXPECT_NEAR(s.grossArea, p.area, 1e-9 * p.area);
        EXPECT_NEAR(s.centroid[0], p.xc, 1e-9);
        EXPECT_NEAR(s.centroid[1], p.yc, 1e-9);
        EXPECT_NEAR(s.inertia[0], p.ix, 1e-9 * p.ix);
        EXPECT_NEAR(s.inertia[1], p.iy, 1e-9 * p.iy);
        // Scaled by ix, not ixy: the symmetric shapes have ixy = 0, which would leave no tolerance
        // at all.
        EXPECT_NEAR(s.inertia[2], p.ixy, 1e-9 * p.ix);
    }
    // Keeps the ixy check from comparing zeros alone. The two rectangles of the L, 144 and 120 in
    // area with centres 7 and 15 apart, give 144 * 120 / 264 * 7 * 15, about 6873.
    EXPECT_GT(cases[3].expected.ixy, 1000.0); // the L is symmetric about neither axis
    const kyConcreteSection& round = done.back();
    EXPECT_NEAR(round.grossArea, M_PI * 100, 1e-6);
    EXPECT_NEAR(round.inertia[0], M_PI * std::pow(10.0, 4) / 4, 1e-5);
    EXPECT_EQ(round.inertia[2], 0.0);
    // Six #8 on a circle of radius 7.5: Isx = Isy = 6 A r^2 / 2.
    EXPECT_NEAR(round.steelInertia[0], 3 * 0.79 * 7.5 * 7.5, 1e-6);
    EXPECT_NEAR(round.steelInertia[1], 3 * 0.79 * 7.5 * 7.5, 1e-6);
    EXPECT_NEAR(round.steelArea, 6 * 0.79, 1e-12);

    // Four corner #8 bars 3.5 in off both axes; clear spacing 7 in less one diameter.
    const kyConcreteSection& square = done[0];
    EXPECT_NEAR(square.steelArea, 3.16, 1e-12);
    EXPECT_NEAR(square.steelInertia[0], 3.16 * 3.5 * 3.5, 1e-9);
    EXPECT_NEAR(square.clearSpacing, 6.0, 1e-12);
    EXPECT_TRUE(m_host.rows.empty()) << m_host.rows[0].message;

    // Every shape gets its three surfaces; the curves of each share their axial levels, and the top of
    // the design surface is 0.65 times 0.8 P0 (318-14, tied) on every curve.
    m_manager.SetCode(kAci318_14);
    ASSERT_EQ(m_manager.Execute(), 1);
    for (std::size_t i = 0; i < done.size(); ++i) {
        SCOPED_TRACE(done[i].shape);
        // Squash load: 0.85 times the concrete strength of 4 on the net concrete, plus the steel
        // at 60. The plain square has 3.4 * 140.84 + 60 * 3.16 = 668.5, so its curves end at 0.52
        // times that, about 347.6.
        const double p0 = 0.85 * 4 * (done[i].grossArea - done[i].steelArea) + 60 * done[i].steelArea;
        for (const auto& surface : m_manager.GetPM_Sect()[i].surfaces) {
            ASSERT_EQ(surface.size(), 16u);
            for (const P_M_Int& curve : surface) {
                // Fatal, since the inner loop uses the same k on the first curve.
                ASSERT_EQ(curve.points.size(), surface[0].points.size());
                // Points run up to the highest axial load, so the last one is the cap.
                EXPECT_NEAR(curve.points.back().P, 0.65 * 0.8 * p0, 1e-6 * p0);
                for (std::size_t k = 0; k < curve.points.size(); ++k) {
                    // One test covers both moments: if either is infinite or not a number, so is
                    // the sum.
                    ASSERT_TRUE(std::isfinite(curve.points[k].Mx + curve.points[k].My));
                    // Compared exactly, because curves can be matched point by point only if their
                    // levels are the same numbers.
                    ASSERT_EQ(curve.points[k].P, surface[0].points[k].P);
                }
            }
        }
    }
}

TEST(SectionShapes, OutlinesAndRows)
{
    CConcRoundCol round;
    // Radius 10, cover 2, first bar at 45 degrees. The angle turns the bars but not the outline,
    // whose first point stays at (10, 0).
    round.SetDim(10, 2, 45);
    std::vector<kyRcPoint> pts;
    round.GetRoundPts(pts);
    ASSERT_EQ(pts.size(), 32u);
    EXPECT_EQ(pts[0].x, 10.0);
    EXPECT_EQ(pts[0].y, 0.0);
    std::vector<kyLineBar> rows;
    round.GetRoundBars(rows, 2, 4);
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Bars stand 90 degrees apart at radius 10 - 2 = 8; the first is at 45 degrees, about
        // (5.657, 5.657). Each is a row of its own with a count of 1.
        const double t = (45 + 90 * i) * M_PI / 180;
        EXPECT_NEAR(rows[i].x1, 8 * std::cos(t), 1e-8);
        EXPECT_NEAR(rows[i].y1, 8 * std::sin(t), 1e-8);
        EXPECT_EQ(rows[i].count, 1);
    }

    // 3 bars on each face: 12 positions, the 4 corner copies go without counting as merged.
    CConcRectCol rect;
    rect.SetDim(12, 16, 2);
    // rows still holds the four round bars, so a size of four afterwards shows that the list is
    // replaced and not added to.
    rect.GetRectBars(rows, 0, 3, 3, 3, 3);
    ASSERT_EQ(rows.size(), 4u);
    std::vector<kySingleBar> bars;
    // The return value counts bars merged for being too close. Each corner belongs to two faces,
    // and its exact copy is dropped without being counted: 12 - 4 = 8 bars remain.
    EXPECT_EQ(rc_expand_line_bars(rows, 0.25, bars), 0);
    EXPECT_EQ(bars.size(), 8u);
    kyBarDatabase db = UsBars();
    // Bar centres span 8 on the 12 in faces and 12 on the 16 in faces, giving steps of 4 and 6.
    // The smaller step less the #3 diameter is 3.625.
    EXPECT_NEAR(rc_clear_spacing(bars, db), 4.0 - 0.375, 1e-12); // the 12 in faces: 4 in apart
}

TEST_F(Sections, CloseBarsMergeWithAWarning)
{
    kyConcreteSection s = Square12();
    s.shape = kRcRectangleLineBars;
    // 0.15 in apart, less than half a #3 (database bar 0): the first of the two goes.
    s.lineBars = {
        {-3.5, -3.5, 3.5, -3.5, kBar8, 2}, {-3.35, -3.5, -3.35, -3.5, kBar8, 1}, {-3.5, 3.5, 3.5, 3.5, kBar8, 2}};
    m_manager.AddSection(s);
    // Merging is a warning, so the check still succeeds and the section can be solved.
    ASSERT_EQ(m_manager.CheckInputData(), 1);
    EXPECT_TRUE(HasRow("C1 1 bars merged due to spacing incompatibility", "WARNING"));
    // Five bars were entered and four are left, so the merged bar no longer counts in the steel
    // area.
    EXPECT_NEAR(m_manager.GetSect()[0].steelArea, 4 * 0.79, 1e-12);
}

TEST_F(Sections, BadInputIsNamedAndNothingIsSolved)
{
    // Applies one change to a fresh Square12, so a case cannot carry over an error from another.
    auto with = [](auto change) {
        kyConcreteSection s = Square12();
        change(s);
        return s;
    };
    // The row starts inside the 10 by 10 outline, but its second bar is at x = 12.
    kyConcreteSection outside = with([](kyConcreteSection& s) {
        s.shape = kRcGeneric;
        s.outline = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        s.lineBars = {{2, 2, 12, 2, kBar4, 2}};
    });
    // The first row passes below the hole and is valid; the single bar at (5, 5) is the fault. The
    // hole sits in openings[1], and the message counts from one, so it reports opening 2.
    kyConcreteSection inHole = with([](kyConcreteSection& s) {
        s.shape = kRcGeneric;
        s.outline = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        s.openings[1] = {{4, 4}, {6, 4}, {6, 6}, {4, 6}};
        s.lineBars = {{2, 2, 8, 2, kBar4, 2}, {5, 5, 5, 5, kBar4, 1}};
    });
    // The bars are valid here, but two corners of the opening lie at x = 12, beyond the outline's
    // edge at 10.
    kyConcreteSection holeOut = with([](kyConcreteSection& s) {
        s.shape = kRcGeneric;
        s.outline = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        s.openings[0] = {{8, 8}, {12, 8}, {12, 9}};
        s.lineBars = {{2, 2, 8, 2, kBar4, 2}};
    });
    struct Case {
        const char* what;
        kyConcreteSection section;
        const char* row; // nullptr: no row names it
    };
    // The wording depends on the shape: zero width in a circle is reported as a bad diameter. The
    // fy limit itself is refused, as the value must be below 87.
    const Case cases[] = {
        {"no bars", with([](auto& s) {
             s.barCount = {0, 0, 0, 0};
         }),
         "C1: No rebar(s) is defined"},
        {"fy at the limit", with([](auto& s) { s.fy = 87.0; }), "C1: fy must be less than 87.00 (ksi) or equivalent"},
        {"no fc", with([](auto& s) { s.fc = 0.0; }), "C1: invalid material properties (fc or fy)"},
        {"bar size", with([](auto& s) { s.barSize = 9; }), "C1: invalid bar size"},
        {"cover", with([](auto& s) { s.cover = 0.0; }), "C1: invalid section width or height or concrete cover"},
        {"diameter", with([](auto& s) {
             s.shape = kRcCircle;
             s.width = 0.0;
         }),
         "C1: invalid section diameter or concrete cover"},
        {"web", with([](auto& s) {
             s.shape = kRcTee;
             s.webWidth = -1.0;
         }),
         "C1: invalid section web width or flange height"},
        {"shape 5", with([](auto& s) { s.shape = 5; }), "C1: invalid section shape 5"},
        {"bar outside", outside, "C1: rebar(s) outside the section geometry"},
        {"bar in an opening", inHole, "C1: rebar(s) inside the section opening 2"},
        {"opening outside", holeOut, "C1: opening 1 is outside the section geometry"},
        {"two-point opening", with([](auto& s) {
             s.shape = kRcGeneric;
             s.outline = {{0, 0}, {10, 0}, {10, 10}};
             // Two points enclose no area. The slot is the third one, but this message does not
             // give its number.
             s.openings[2] = {{1, 1}, {2, 1}};
             s.lineBars = {{6, 2, 8, 2, kBar4, 2}};
         }),
         "C1: opening of generic section must have at least three points defined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.rows.clear();
        m_host.messages.clear();
        // A new manager for each case, so that sections from earlier cases are not checked again.
        CkyRcManager manager;
        manager.SetMsgWnds(true);
        manager.SetCurrentBarDatabase(0, {UsBars()});
        manager.AddSection(c.section);
        // Called without CheckInputData first: Execute does its own checking and returns 0 before
        // solving.
        EXPECT_EQ(manager.Execute(), 0);
        EXPECT_TRUE(HasRow(c.row, "NOT OK"));
        // The row names the fault, while the single message box says only that the input is
        // invalid.
        ASSERT_EQ(m_host.messages.size(), 1u);
        EXPECT_EQ(m_host.messages[0].text, "Invalid input.");
        EXPECT_TRUE(manager.GetPM_Sect().empty());
    }
}

// The section itself is valid in each case, and each set of steps differs from 16, 50, 20 in one
// value. The failure shows in the return value of 0 alone.
TEST_F(Sections, SettingsOutsideTheirRangeFailWithoutARow)
{
    struct Case {
        int angles, fine, coarse;
    };
    for (const Case& c : {Case{6, 50, 20}, Case{16, 19, 20}, Case{16, 50, 4}, Case{-4, 50, 20}}) {
        SCOPED_TRACE(testing::Message() << c.angles << " " << c.fine << " " << c.coarse);
        m_host.rows.clear();
        CkyRcManager manager;
        manager.SetMsgWnds(true);
        manager.SetCurrentBarDatabase(0, {UsBars()});
        manager.SetSolverSteps(c.angles, c.fine, c.coarse);
        manager.AddSection(Square12());
        EXPECT_EQ(manager.Execute(), 0);
        ASSERT_EQ(m_host.rows.size(), 1u);
        // The one row is the heading written as checking starts; no row names the setting at
        // fault.
        EXPECT_EQ(m_host.rows[0].message, "CHECKING INPUT");
    }
    CkyRcManager noDatabase;
    noDatabase.SetMsgWnds(true);
    // Index 1 is past the end of a list of one set. Unlike the solver steps, this error does get a
    // row of its own.
    noDatabase.SetCurrentBarDatabase(1, {UsBars()});
    noDatabase.AddSection(Square12());
    EXPECT_EQ(noDatabase.Execute(), 0);
    EXPECT_TRUE(HasRow("Current bar database is not valid", "NOT OK"));
}
