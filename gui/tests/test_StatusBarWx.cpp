// The main frame's status bar on a display of its own: the fixed fields hold their longest texts whole in the
// desktop's font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/statusbr.h>
#include <wx/utils.h>

#include "app/view/CMainViewCore.h"
#include "gui/CMainApp.h"
#include "gui/CMainFrame.h"
#include "gui/tests/kyWxProgramTest.h"

namespace {

struct StatusBarWx : kyWxProgramTest {
    static void settle()
    {
        for (int i = 0; i < 30; ++i) {
            wxYield();
            wxTheApp->ProcessIdle();
            wxMilliSleep(10);
        }
    }
    static std::string example(const char* name) { return kyExampleModel(name).string(); }
    // Room for text in a field: its rectangle less the borders, and less the size grip in the last field.
    static int room(wxStatusBar& status, int field)
    {
        wxRect rect;
        EXPECT_TRUE(status.GetFieldRect(field, rect));
        int width = rect.width - 2 * status.GetBorderX();
        if (field == status.GetFieldsCount() - 1)
            width -= status.GetSize().y;
        return width;
    }
};

TEST_F(StatusBarWx, ModelTypeAndSolutionFieldsHoldTheirLongestTexts)
{
    ASSERT_TRUE(app.StartUp({example("three-storey-frame.kxm")}, false));
    settle();
    wxStatusBar& status = *app.Frame()->GetStatusBar();
    ASSERT_EQ(status.GetFieldsCount(), 5);
    EXPECT_EQ(status.GetStatusText(4), "Not Solved");
    EXPECT_EQ(status.GetStatusText(1).utf8_string(), ModelTypeNames[0]);

    const struct {
        int field;
        std::string text;
    } cases[] = {
        {4, "Not Solved"},
        {4, "Solved"},
        {1, "2D Plate Bending (Z, OX, OY)"},
        {1, ModelTypeNames[0]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_LE(status.GetTextExtent(wxString::FromUTF8(c.text)).x, room(status, c.field));
    }
    // The stretching field keeps the rest of the bar for the prompts.
    wxRect first;
    ASSERT_TRUE(status.GetFieldRect(0, first));
    EXPECT_GE(first.width, 200);
}

} // namespace
