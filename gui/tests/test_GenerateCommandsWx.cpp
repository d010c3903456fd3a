// Geometry > Generate and Edit > Insert Nodes At Intersections from the program's menus: the items are there,
// the frame's dialog takes its lists and OK puts the frame into the model, and crossing members get their node.
#include <gtest/gtest.h>

#include <stdexcept>

#include <wx/menu.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/forms/kyGenerateForms.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// Sends menu commands to a started program and checks the model's vectors directly afterwards.
// model() returns the model of the first open document that is a CMainDocWx and throws if there is
// none, so it is called only after StartUp. The steps of the test depend on each other: the
// generated frame supplies the beam that a member added by hand then crosses.
struct GenerateCommandsWx : kyWxProgramTest {
    CMainDoc& model()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        throw std::runtime_error("no model");
    }
};

} // namespace

TEST_F(GenerateCommandsWx, MenusGenerateAFrameAndInsertCrossingNodes)
{
    ASSERT_TRUE(app.StartUp({}, false));
    using namespace kvsCmd;
    for (int id : {ID_genframe, ID_gencframe, ID_genarcmember, ID_genrectshell, ID_gennonprismatic, ID_gennodesfromgrid,
                   ID_genmembersbynodes, ID_genshellsbynodes, ID_genbricksbynodes, ID_intersection})
        EXPECT_NE(app.Frame()->GetMenuBar()->FindItem(WxIdOf(id)), nullptr) << id;

    CMainDoc& m = model();
    m.m_Nodes.clear();
    m.m_Members.clear();
    m.m_Supports.clear();
    EXPECT_TRUE(RunCommand<CkvsFormDialog>(ID_genframe, [](CkvsFormDialog& dlg) {
        EXPECT_EQ(dlg.GetTitle(), "Generate Rectangular Frame");
        kyGenerateFrameForm shape;
        int lists[3] = {}, supports = 0;
        for (const kyFormField& f : shape.Describe().fields) {
            // The first letter of the label gives the index: 'X' - 'X' is 0, 'Y' gives 1 and 'Z'
            // gives 2.
            if (f.label == "X Direction:" || f.label == "Y Direction:" || f.label == "Z Direction:")
                lists[f.label[0] - 'X'] = f.controlId;
            if (f.label == "Supports at bottom:")
                supports = f.controlId;
        }
        dlg.WriteControls({{lists[0], "2@10"}, {lists[1], "4"}, {lists[2], ""}, {supports, "2"}});
        EXPECT_TRUE(dlg.PressOK());
    }));
    // Two bays of 10 by one of 4 give 3 x 2 nodes. Three columns and two beams on each of two
    // levels make 7 members, and the 3 bottom nodes get supports.
    EXPECT_EQ(m.m_Nodes.size(), 6u);
    EXPECT_EQ(m.m_Members.size(), 7u);
    EXPECT_EQ(m.m_Supports.size(), 3u);
    EXPECT_TRUE(m.IsModified());

    // Two more members crossing the frame's bottom beam at x = 5, selected.
    m.m_Nodes.push_back(node(7, 5, -2));
    m.m_Nodes.push_back(node(8, 5, 2));
    m.m_Members.push_back(member(8, 7, 8));
    // Members left selected by the generator would take part too, so every status is set.
    for (kyBm& b : m.m_Members)
        b.status = b.number == 1 || b.number == 8 ? 1 : 0;
    messages.clear();
    wxCommandEvent e(wxEVT_MENU, WxIdOf(ID_intersection));
    app.Frame()->ProcessWindowEvent(e);
    // Six generated nodes, two added by hand and one inserted; the inserted one is last.
    ASSERT_EQ(m.m_Nodes.size(), 9u);
    EXPECT_EQ(m.m_Nodes.back().x, 5.0);
    EXPECT_EQ(m.m_Nodes.back().y, 0.0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "1 new nodes are inserted at member intersections");
    EXPECT_EQ(messages.back().rfind("You may want to explode members at nodes.", 0), 0u);
}
