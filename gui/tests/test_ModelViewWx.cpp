// The model window on a display of its own: each bundled example opens fitted and drawn, and a second
// window on a model starts with the first one's camera and keeps its own afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <wx/utils.h>

#include "app/shell/kvsCommandIds.h"
#include "fem/model/kvsRecordLookup.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/CScreenImage.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyTestFolder.h"

namespace {

struct ModelViewWx : testing::Test {
    kyTestFolder folder;
    CMainApp& app = wxGetApp();

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    }
    void TearDown() override { app.ShutDown(); }

    // Lets the toolkit map and paint the windows; no clock is read.
    static void settle()
    {
        for (int i = 0; i < 30; ++i) {
            wxYield();
            // Windows closed before are deleted at idle time; until then they may cover the new ones.
            wxTheApp->ProcessIdle();
            wxMilliSleep(10);
        }
    }
    std::vector<CMainView*> views()
    {
        std::vector<CMainView*> out;
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            for (wxView* v : d->GetViewsVector())
                if (auto* view = dynamic_cast<CMainView*>(v))
                    out.push_back(view);
        return out;
    }
    static std::string example(const char* name) { return kyExampleModel(name).string(); }
};

// Whether the picture shows something other than the background near a window point.
bool drawn_near(const CScreenImage& img, const unsigned char* background, double x, double y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
            if (px < 0 || py < 0 || px >= img.width || py >= img.height)
                continue;
            if (!std::equal(background, background + 3, img.Pixel(px, py)))
                return true;
        }
    return false;
}

struct ExampleViewWx : ModelViewWx, testing::WithParamInterface<const char*> {};

TEST_P(ExampleViewWx, OpensFittedWithItsElementsDrawn)
{
    {
        const char* name = GetParam();
        ASSERT_TRUE(app.StartUp({example(name)}, false));
        settle();
        ASSERT_EQ(views().size(), 1u);
        CMainView* view = views()[0];
        ASSERT_TRUE(view->IsInitialised());
        CMainViewCore& core = *view->Core();
        CMainDoc& doc = core.Doc();
        const wxSize size = view->Canvas()->GetClientSize();
        ASSERT_GT(size.x, 100);
        ASSERT_GT(size.y, 100);
        // Fitted: every node inside the window, the larger side of their rectangle 90 % of the shorter side.
        core.SetupProjection();
        double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
        for (const kyNd& n : doc.m_Nodes) {
            const kyWinPoint w = core.Project(kyPoint(n.x, n.y, n.z));
            left = std::min(left, w.x);
            right = std::max(right, w.x);
            top = std::min(top, w.y);
            bottom = std::max(bottom, w.y);
        }
        EXPECT_GE(left, 0.0);
        EXPECT_LE(right, size.x);
        EXPECT_GE(top, 0.0);
        EXPECT_LE(bottom, size.y);
        EXPECT_NEAR(std::max(right - left, bottom - top), 0.9 * std::min(size.x, size.y), 0.03 * size.y);
        // Drawn: the window, read back, shows the members' middles, the shells' and bricks' edges and the
        // supported nodes, on a background seen in the window's corner.
        view->Repaint();
        settle();
        CScreenImage img;
        ASSERT_NE(img.CaptureWindow(view->Canvas()), 0);
        ASSERT_EQ(img.width, size.x);
        const unsigned char* bg = img.Pixel(size.x - 3, 3);
        auto mid = [&](int a, int b) {
            kyNd na, nb;
            GetRecordById(na, doc.m_Nodes, a);
            GetRecordById(nb, doc.m_Nodes, b);
            return core.Project(kyPoint((na.x + nb.x) / 2, (na.y + nb.y) / 2, (na.z + nb.z) / 2));
        };
        int checked = 0;
        for (const kyBm& b : doc.m_Members) {
            const kyWinPoint w = mid(b.node1, b.node2);
            EXPECT_TRUE(drawn_near(img, bg, w.x, w.y)) << "member " << b.number;
            ++checked;
        }
        for (const kyShell4& s : doc.m_Shell4s) {
            const kyWinPoint w = mid(s.node1, s.node2);
            EXPECT_TRUE(drawn_near(img, bg, w.x, w.y)) << "shell " << s.number;
            ++checked;
        }
        for (const kyBrick& b : doc.m_Bricks) {
            const kyWinPoint w = mid(b.node1, b.node2);
            EXPECT_TRUE(drawn_near(img, bg, w.x, w.y)) << "brick " << b.number;
            ++checked;
        }
        for (const kySupt& s : doc.m_Supports) {
            const kyWinPoint w = mid(s.number, s.number);
            EXPECT_TRUE(drawn_near(img, bg, w.x, w.y)) << "support " << s.number;
        }
        EXPECT_GT(checked, 0);
    }
}

// One example per test: ctest runs each in a process of its own, and under Xvfb a main frame made after
// another was shut in the same process does not reach the screen that the picture is read from.
INSTANTIATE_TEST_SUITE_P(Examples, ExampleViewWx,
                         testing::Values("portal-frame.kxm", "three-storey-frame.kxm", "square-plate.kxm",
                                         "brick-pier.kxm"));

TEST_F(ModelViewWx, ASecondWindowStartsWithTheFirstCameraAndKeepsItsOwn)
{
    ASSERT_TRUE(app.StartUp({example("portal-frame.kxm")}, false));
    settle();
    ASSERT_EQ(views().size(), 1u);
    CMainView* first = views()[0];
    first->SendCommand(kvsCmd::ID_isometric);
    first->SendCommand(kvsCmd::ID_z2x);
    first->SendCommand(kvsCmd::ID_windownew);
    settle();
    ASSERT_EQ(views().size(), 2u);
    CMainView* second = views()[1] == first ? views()[0] : views()[1];
    ASSERT_TRUE(second->IsInitialised());
    EXPECT_EQ(second->Core()->m_ViewSetting, first->Core()->m_ViewSetting);
    const CViewSetting before = first->Core()->m_ViewSetting;
    second->SendCommand(kvsCmd::ID_plus_y);
    EXPECT_EQ(first->Core()->m_ViewSetting, before);
    EXPECT_DOUBLE_EQ(second->Core()->m_ViewSetting.m_dRotY, before.m_dRotY + 5.0);
    // The model saves the camera of its first window.
    auto* doc = dynamic_cast<CMainDocWx*>(first->GetDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FirstViewSetting(), &first->Core()->m_ViewSetting);
}

TEST_F(ModelViewWx, ArrowKeysAndTheWheelDrawQuickFramesUntilTheCameraRests)
{
    ASSERT_TRUE(app.StartUp({example("portal-frame.kxm")}, false));
    settle();
    ASSERT_EQ(views().size(), 1u);
    CMainView* v = views()[0];
    CMainViewCore& core = *v->Core();
    // A toolbar step is one change, drawn whole at once.
    v->SendCommand(kvsCmd::ID_left);
    EXPECT_FALSE(core.CameraMoving());
    auto rest = [&] {
        for (int i = 0; i < 300 && core.CameraMoving(); ++i) {
            wxYield();
            wxMilliSleep(10);
        }
    };
    const double pan = core.m_ViewSetting.m_dPanX;
    wxKeyEvent left(wxEVT_KEY_DOWN);
    left.m_keyCode = WXK_LEFT;
    v->OnKey(left);
    EXPECT_TRUE(core.CameraMoving());
    EXPECT_DOUBLE_EQ(core.m_ViewSetting.m_dPanX, pan - 0.05);
    rest();
    EXPECT_FALSE(core.CameraMoving()) << "whole again once the camera rests";
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    v->OnMouse(wheel);
    EXPECT_TRUE(core.CameraMoving());
    rest();
    EXPECT_FALSE(core.CameraMoving());
}

TEST_F(ModelViewWx, TileVerticalDrawsBothModelsSideBySide)
{
    ASSERT_TRUE(app.StartUp({example("portal-frame.kxm")}, false));
    ASSERT_NE(app.DocManager()->CreateDocument(wxString::FromUTF8(example("three-storey-frame.kxm")), 0), nullptr);
    settle();
    ASSERT_EQ(views().size(), 2u);
    wxCommandEvent tile(wxEVT_MENU, WxIdOf(kvsCmd::ID_windowvertical));
    app.Frame()->ProcessWindowEvent(tile);
    settle();
    const wxRect a = views()[0]->Canvas()->GetScreenRect(), b = views()[1]->Canvas()->GetScreenRect();
    EXPECT_FALSE(a.Intersects(b)) << "side by side";
    for (CMainView* view : views()) {
        SCOPED_TRACE(view->GetDocument()->GetUserReadableName().utf8_string());
        ASSERT_TRUE(view->Canvas()->IsShownOnScreen());
        // The examples' dark background, not the toolkit's white, fills the window.
        CScreenImage img;
        ASSERT_NE(img.CaptureWindow(view->Canvas()), 0);
        const unsigned char* corner = img.Pixel(img.width - 3, 3);
        EXPECT_LT(corner[0] + corner[1] + corner[2], 3 * 128);
    }
}

} // namespace
