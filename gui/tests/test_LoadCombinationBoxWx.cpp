// The load-combination box of the Standard toolbar redraws the results of the view in front: after a
// static run of the portal, choosing another combination deepens the beam's moment lobe as the
// combination's midspan moment grows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <GL/gl.h>
#include <wx/choice.h>
#include <wx/utils.h>

#include "app/shell/kvsCommandIds.h"
#include "fem/model/kvsRecordLookup.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/CSolverDlg.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/kyWxHost.h"
#include "gui/tests/kyWxProgramTest.h"

namespace {

struct LoadCombinationBoxWx : kyWxProgramTest {
    CMainFrame& frame() { return *app.Frame(); }
    CMainView& view()
    {
        return *dynamic_cast<CMainView*>(app.DocManager()->GetDocumentsVector().front()->GetFirstView());
    }
    // Lets the toolkit map and paint the windows.
    void settle()
    {
        for (int i = 0; i < 30; ++i) {
            wxYield();
            app.ProcessIdle();
            wxMilliSleep(10);
        }
    }
};

TEST_F(LoadCombinationBoxWx, ChoosingACombinationRedrawsTheMomentDiagramOfTheViewInFront)
{
    const std::filesystem::path copy = folder.path() / "portal-frame.kxm";
    std::filesystem::copy_file(kyExampleModel("portal-frame.kxm"), copy);
    ASSERT_TRUE(app.StartUp({copy.string()}, false));
    settle();
    CMainViewCore& core = *view().Core();
    CMainDoc& doc = core.Doc();
    core.m_ViewSetting.m_nDiagramMode = 0; // all members
    core.m_ViewSetting.m_nDiagramItem = 5; // Mz
    core.m_ViewSetting.m_bDiagramValues = 0;
    wxCommandEvent run(wxEVT_MENU, WxIdOf(kvsCmd::ID_run));
    frame().ProcessWindowEvent(run);
    ASSERT_TRUE(doc.HasStaticSolution());
    if (CSolverDlg* dlg = dynamic_cast<kyWxHost&>(GetHost()).SolverWindow()) {
        wxCommandEvent close(wxEVT_BUTTON, wxID_OK);
        dlg->ProcessWindowEvent(close);
    }
    settle();

    wxChoice* box = frame().LoadCombinationCombo();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetCount(), 4u);
    EXPECT_EQ(box->GetString(0), "LC 1: 1.4D");
    EXPECT_EQ(box->GetString(2), "LC 3: 1.2D+1.0L+1.0W");
    EXPECT_EQ(box->GetSelection(), 0);

    // The beam is the member whose ends are level; its midspan moment in each combination.
    const kyBm* beam = nullptr;
    kyNd ends[2];
    for (const kyBm& b : doc.m_Members) {
        GatherElementNodes(ends, doc.m_Nodes, b);
        if (ends[0].y == ends[1].y) {
            beam = &b;
            break;
        }
    }
    ASSERT_NE(beam, nullptr);
    auto midspanMoment = [&](int comb) {
        kyBmVMD d;
        GetRecordById(d, doc.m_CombResults.at(comb).memberDiagrams, beam->number);
        const auto mid = std::min_element(d.stations.begin(), d.stations.end(), [](const kyVMD& a, const kyVMD& b) {
            return std::fabs(a.position - 0.5) < std::fabs(b.position - 0.5);
        });
        return mid->Mz;
    };
    // The depth in pixels of the drawing below the beam's middle, the sagging lobe, in the picture the view
    // last painted: its context stays current after a paint and Mesa keeps the back buffer after the swap. (A
    // copy of the screen made by this process is not refreshed after the first under Xvfb.)
    auto lobeDepth = [&] {
        view().Repaint();
        settle();
        GLint vp[4] = {};
        glGetIntegerv(GL_VIEWPORT, vp);
        const int w = vp[2], h = vp[3];
        std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        auto at = [&](int x, int y) { return px.data() + 4 * (static_cast<std::size_t>(h - 1 - y) * w + x); };
        core.SetupProjection();
        const kyWinPoint m = core.Project(
            kyPoint((ends[0].x + ends[1].x) / 2, (ends[0].y + ends[1].y) / 2, (ends[0].z + ends[1].z) / 2));
        const unsigned char* bg = at(w - 3, 3);
        const int x = static_cast<int>(m.x), axis = static_cast<int>(std::lround(m.y));
        int depth = 0;
        for (int y = axis + 2; y < h; ++y)
            if (!std::equal(bg, bg + 3, at(x, y)))
                depth = y - axis;
        return depth;
    };
    const double m1 = midspanMoment(0), m3 = midspanMoment(2);
    ASSERT_GT(m1, 0.0);
    ASSERT_GT(m3, 1.5 * m1);
    const int d1 = lobeDepth();
    ASSERT_GT(d1, 10);

    box->SetSelection(2);
    wxCommandEvent chosen(wxEVT_CHOICE, box->GetId());
    chosen.SetEventObject(box);
    chosen.SetInt(2);
    box->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(core.m_ViewSetting.m_nComb, 2);
    const int d3 = lobeDepth();
    EXPECT_NEAR(d3, d1 * m3 / m1, 3.0);
    EXPECT_EQ(box->GetSelection(), 2);
}

} // namespace
