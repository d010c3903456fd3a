// Select All, Unselect All, Flip, Freeze, Freeze All Except Selected and Thaw through the document's commands
// on a two-member frame with one member frozen and a selected support.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/commands/kySelectionOps.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"

namespace {

using HintFrame = kyFakeFrame;

TEST(SelectionToggles, EachCommandChangesOnlyTheFlagsItNames)
{
    using namespace kvsCmd;
    struct Case {
        const char* name;
        std::vector<int> commands;
        std::vector<int> nodes, members; // status words afterwards (bit 0 selected, bit 1 frozen)
        int support;
    };
    // Before: nodes 1 selected, 2 and 3 not; member 1 not selected, member 2 frozen; the support selected.
    const Case cases[] = {
        {"select all leaves the frozen member and the support alone", {ID_selectall}, {1, 1, 1}, {1, 2}, 1},
        {"unselect all also unselects the support", {ID_unselectall}, {0, 0, 0}, {0, 2}, 0},
        {"flip reverses the unfrozen geometry", {ID_selectflip}, {0, 1, 1}, {1, 2}, 1},
        {"flip twice restores", {ID_selectflip, ID_selectflip}, {1, 0, 0}, {0, 2}, 1},
        {"freeze hides the selected node and unselects it", {ID_freeze}, {2, 0, 0}, {0, 2}, 1},
        {"freeze all except selected keeps node 1 editable", {ID_freezeexceptselected}, {0, 2, 2}, {2, 2}, 1},
        {"thaw unfreezes and keeps the selection", {ID_thaw}, {1, 0, 0}, {0, 0}, 1},
        {"freeze then thaw gives back every record, unselected", {ID_freeze, ID_thaw}, {0, 0, 0}, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMainDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        HintFrame frame;
        doc.SetFrame(&frame);
        doc.m_Nodes = {node(1, 0), node(2, 1), node(3, 2)};
        doc.m_Nodes[0].status = 1;
        doc.m_Members = {member(1, 1, 2), member(2, 2, 3)};
        doc.m_Members[1].status = 2;
        doc.m_Supports = {kySupt(1)};
        doc.m_Supports[0].status = 1;
        for (int id : c.commands)
            ASSERT_TRUE(doc.OnCmdMsg(id));
        std::vector<int> nodes, members;
        for (const kyNd& n : doc.m_Nodes)
            nodes.push_back(n.status);
        for (const kyBm& m : doc.m_Members)
            members.push_back(m.status);
        EXPECT_EQ(nodes, c.nodes);
        EXPECT_EQ(members, c.members);
        EXPECT_EQ(doc.m_Supports[0].status, c.support);
        // The flags are saved with the model. The views draw only the highlight again where only selection
        // flags changed, and everything where frozen ones did.
        EXPECT_TRUE(doc.IsModified());
        std::vector<int> hints;
        for (int id : c.commands)
            hints.push_back(
                id == ID_selectall || id == ID_unselectall || id == ID_selectflip ? kySelectHint::kWholeSelection : -1);
        EXPECT_EQ(frame.hints, hints);
    }
}

} // namespace
