// The annotation menus of the live program: the check marks of a model saved, closed and opened again are
// those of the labels it was saved with.
#include <gtest/gtest.h>

#include <set>

#include <wx/event.h>

#include "app/shell/kvsCommandIds.h"
#include "app/view/kyAnnotateCommands.h"
#include "gui/tests/kyModelWindowTest.h"

using namespace kvsCmd;

namespace {

struct AnnotateCommandsWx : kyModelWindowTest {
    void Run(int id)
    {
        wxCommandEvent menu(wxEVT_MENU, WxIdOf(id));
        app.Frame()->ProcessWindowEvent(menu);
    }
    bool Checked(int id)
    {
        wxUpdateUIEvent update(WxIdOf(id));
        app.Frame()->ProcessWindowEvent(update);
        return update.GetSetChecked() && update.GetChecked();
    }
};

TEST_F(AnnotateCommandsWx, CheckMarksAreThoseTheModelWasSavedWith)
{
    CMainView* view = OpenExample("portal-frame.kxm");
    ASSERT_NE(view, nullptr);
    const std::string path = view->Core()->Doc().GetPathName();
    for (int id : {ID_an3, ID_am3, ID_am6, ID_as4, ID_annotatemeshhole, ID_annotatemeshpoint})
        Run(id);
    EXPECT_TRUE(view->Core()->Doc().IsModified());
    Run(ID_save);
    ASSERT_FALSE(view->Core()->Doc().IsModified());
    app.ShutDown();

    ASSERT_TRUE(app.StartUp({path}, false));
    settle();
    // A plain click leaves one item of its menu on: am6 replaced am3. The mesh model's toggles started on for
    // regions, holes, internal points and trees.
    const std::set<int> checked = {ID_an3,
                                   ID_am6,
                                   ID_as4,
                                   ID_annotatemeshregion,
                                   ID_annotatemeshinternalpoint,
                                   ID_annotatemeshtree,
                                   ID_annotatemeshpoint};
    for (const kyAnnotateCommand& c : AnnotateCommands()) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(Checked(c.id), checked.count(c.id) == 1);
    }
}

} // namespace
