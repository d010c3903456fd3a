// The constraint and local-axis commands from the program's menus: the items are there, their dialogs open
// on the selection and OK changes the model.
#include <gtest/gtest.h>

#include <stdexcept>

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/forms/kyConstraintForms.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// Runs menu commands against a model built by hand. The test puts nodes and shells straight into
// the CMainDoc that model() finds, marks some as selected through status, and hands RunCommand a
// lambda that reads, fills and accepts the dialog before the model is checked. StartUp has to come
// first, because model() searches the document manager's open documents and throws when none holds
// a model.
struct ConstraintCommandsWx : kyWxProgramTest {
    CMainDoc& model()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        throw std::runtime_error("no model");
    }
};

} // namespace

TEST_F(ConstraintCommandsWx, MenusOpenTheDialogsOnTheSelectionAndOkChangesTheModel)
{
    ASSERT_TRUE(app.StartUp({}, false));
    wxMenuBar* bar = app.Frame()->GetMenuBar();
    for (int id :
         {kvsCmd::ID_inclinedroller, kvsCmd::ID_equalconstraint, kvsCmd::ID_genericconstraint, kvsCmd::ID_matchx,
          kvsCmd::ID_matchz, kvsCmd::ID_alignz, kvsCmd::ID_aligny, kvsCmd::ID_threepointorientation})
        EXPECT_NE(bar->FindItem(WxIdOf(id)), nullptr) << id;

    CMainDoc& m = model();
    m.m_Nodes = {node(1, 0), node(2, 10), node(3, 20, 0, 0), node(4, 20, 10, 0)};
    // Indices 1 and 2 hold nodes 2 and 3, the two numbers the dialog must show.
    m.m_Nodes[1].status = m.m_Nodes[2].status = 1;
    EXPECT_TRUE(RunCommand<CkvsFormDialog>(kvsCmd::ID_equalconstraint, [](CkvsFormDialog& dlg) {
        EXPECT_EQ(dlg.ReadControls().at(kyIDC_C_NODE1), "2");
        EXPECT_EQ(dlg.ReadControls().at(kyIDC_C_NODE2), "3");
        dynamic_cast<wxCheckBox*>(dlg.Control(kyIDC_C_DOF_Y))->SetValue(true);
        EXPECT_TRUE(dlg.PressOK());
    }));
    // Stops here when OK added nothing, since the next line reads the first element.
    ASSERT_EQ(m.m_MultiDofConstraints.size(), 1u);
    EXPECT_EQ(m.m_MultiDofConstraints[0].dof1, 1);
    EXPECT_TRUE(m.IsModified());

    // A shell facing -Z turned toward a point above it.
    m.m_Shell4s = {shell4(1, 4, 3, 2, 1)};
    m.m_Shell4s[0].status = 1;
    m.m_ptBasePoint = {0, 0, 10};
    EXPECT_TRUE(RunCommand<CkvsFormDialog>(kvsCmd::ID_alignz, [](CkvsFormDialog& dlg) { EXPECT_TRUE(dlg.PressOK()); }));
    // The shell was listed from node 4, so starting at node 1 shows that its node order was turned
    // round.
    EXPECT_EQ(m.m_Shell4s[0].node1, 1);
    EXPECT_EQ(m.m_ptBasePoint, (std::array<double, 3>{}));
    EXPECT_TRUE(messages.empty());
}
