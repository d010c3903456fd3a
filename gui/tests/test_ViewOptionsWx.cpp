// The model window's option commands from the menus, as the user meets them: a capture written beside the
// model, Quick Render, the animation started and stopped, the graphic scales reset, the OpenGL box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/utils.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "gui/CMainView.h"
#include "gui/CMainViewOptions.h"
#include "gui/tests/kyModelWindowTest.h"

namespace {

struct ViewOptionsWx : kyModelWindowTest {
    static void wait(int rounds)
    {
        for (int i = 0; i < rounds; ++i) {
            wxYield();
            wxTheApp->ProcessIdle();
            wxMilliSleep(10);
        }
    }
    void menu(int id)
    {
        wxCommandEvent e(wxEVT_MENU, WxIdOf(id));
        app.Frame()->ProcessWindowEvent(e);
        wait(5);
    }
};

TEST_F(ViewOptionsWx, CaptureRenderAnimationAndScalesFromTheMenus)
{
    CMainView* v = OpenExample("portal-frame.kxm");
    ASSERT_NE(v, nullptr);
    CMainDoc& doc = v->Core()->Doc();

    menu(kvsCmd::ID_capture);
    const std::filesystem::path image = folder.path() / "portal-frame_0.jpg";
    ASSERT_TRUE(std::filesystem::exists(image));
    std::ifstream in(image, std::ios::binary);
    EXPECT_EQ(in.get(), 0xFF);
    EXPECT_EQ(in.get(), 0xD8);
    ASSERT_EQ(doc.m_ViewImages.size(), 1u);
    EXPECT_EQ(doc.m_ViewImages[0].suffix, "_0.jpg");

    CViewSetting& s = v->Core()->m_ViewSetting;
    s.m_bRender = 0;
    menu(kvsCmd::ID_qrender);
    EXPECT_EQ(s.m_bRender, 1);

    menu(kvsCmd::ID_animate);
    EXPECT_TRUE(v->IsAnimating());
    wait(60); // a few ticks of 0.2 s
    EXPECT_GT(v->Core()->m_dAnimationFactor, 0.0);
    menu(kvsCmd::ID_animate);
    EXPECT_FALSE(v->IsAnimating());
    EXPECT_DOUBLE_EQ(v->Core()->m_dAnimationFactor, 1.0);

    s.m_dPointForceScale = 2.0;
    EXPECT_TRUE(RunCommand<CkvsFormDialog>(kvsCmd::ID_graphicscale, [](CkvsFormDialog& dlg) {
        wxWindow* reset = wxWindow::FindWindowByLabel("Reset", &dlg);
        ASSERT_NE(reset, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, reset->GetId());
        click.SetEventObject(reset);
        reset->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(dlg.PressOK());
    }));
    EXPECT_DOUBLE_EQ(s.m_dPointForceScale, 5.0); // the model is in kip and ft
    EXPECT_TRUE(messages.empty()) << messages.front();

    menu(kOpenGLInformationId);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Video card vendor: ", 0), 0u) << messages[0];
}

} // namespace
