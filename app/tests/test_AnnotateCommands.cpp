// The annotation commands of the view: which switches each one sets, with and without the Control key, the
// labels the annotation lists then hold, the check marks of a model saved and opened again, and the mesh
// model toggles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandRows.h"
#include "app/shell/kvsCommandTable.h"
#include "app/tests/kyViewTesting.h"
#include "app/view/kyAnnotateCommands.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"

using namespace kvsCmd;

namespace {

using S = DisplayListSlot;

// Collects the labels recorded for one display list in drawing order. Empty strings are dropped,
// so the expected lists hold visible labels alone.
std::vector<std::string> texts(const kyRecordingSink& sink, S slot)
{
    std::vector<std::string> out;
    for (const kyDrawOp& op : sink.Calls(slot, kyDrawOp::Text))
        if (!op.text.empty())
            out.push_back(op.text);
    return out;
}

// Turns the switch array into the set of indexes that are on, so a mismatch prints as a few
// numbers instead of a long array.
std::set<int> switchesOn(const CViewSetting& v)
{
    std::set<int> on;
    for (int i = 0; i < static_cast<int>(v.m_nAnnotate.size()); ++i)
        if (v.m_nAnnotate[i])
            on.insert(i);
    return on;
}

// Everything is switched off first, because a new view may start with some switches on. The
// indexes must lie inside the array, as they are not checked.
void setSwitches(CViewSetting& v, const std::set<int>& on)
{
    v.m_nAnnotate.fill(0);
    for (int i : on)
        v.m_nAnnotate[i] = 1;
}

// The bundled portal frame (columns 1-2 and 4-3 of 15 ft, beam 2-3 of 30 ft), opened into the view's
// document, the view taking the settings stored with it.
void openPortal(kyTestView& t)
{
    std::ifstream is(std::filesystem::path(OSTREL_SOURCE_DIR) / "examples" / "portal-frame.kxm", std::ios::binary);
    ASSERT_EQ(t.doc->ReadModelFile(is, "portal-frame.kxm"), 1);
    // The view settings are read from the document, so this has to follow ReadModelFile. The
    // modified flag is cleared afterwards so that a later IsModified is due to the command under
    // test.
    t.view->InitViewSetting(nullptr);
    t.doc->SetModifiedFlag(false);
}

TEST(AnnotateCommands, PortalFrameShowsLengthsAndCoordinatesAndClearsThem)
{
    kyTestView t;
    openPortal(t);
    // A failed ASSERT inside openPortal leaves that helper but not the test, so the member count
    // is asserted here before labels are compared.
    ASSERT_EQ(t.doc->m_Members.size(), 3u);

    // The labels come in member order, which puts the 30 ft beam between the two 15 ft columns.
    ASSERT_TRUE(RunAnnotateCommand(*t.view, ID_am3, false));
    EXPECT_EQ(texts(t.sink(), S::MemberLabels),
              (std::vector<std::string>{"(L = 15.00)", "(L = 30.00)", "(L = 15.00)"}));
    EXPECT_TRUE(t.doc->IsModified());
    EXPECT_EQ(t.window.repaints, 1);

    // "All" of the node menu: numbers and coordinates (no results, so no reactions or resultants).
    RunAnnotateCommand(*t.view, ID_an1, false);
    EXPECT_EQ(texts(t.sink(), S::NodeLabels),
              (std::vector<std::string>{"N1 (0, 0, 0)", "N2 (0, 15, 0)", "N3 (30, 15, 0)", "N4 (30, 0, 0)"}));
    // A plain click on one item replaces what "All" had switched on, so the node numbers
    // disappear.
    RunAnnotateCommand(*t.view, ID_an3, false);
    EXPECT_EQ(texts(t.sink(), S::NodeLabels),
              (std::vector<std::string>{"(0, 0, 0)", "(0, 15, 0)", "(30, 15, 0)", "(30, 0, 0)"}));
    // Control adds the node numbers to the coordinates.
    RunAnnotateCommand(*t.view, ID_an2, true);
    EXPECT_EQ(texts(t.sink(), S::NodeLabels).front(), "N1 (0, 0, 0)");

    RunAnnotateCommand(*t.view, ID_an0, false);
    EXPECT_TRUE(texts(t.sink(), S::NodeLabels).empty());
    // The members' labels are another menu's.
    EXPECT_EQ(texts(t.sink(), S::MemberLabels).size(), 3u);
    // Five commands have run by now, and each must have asked for exactly one repaint, "None"
    // included.
    EXPECT_EQ(t.window.repaints, 5);
}

TEST(AnnotateCommands, ItemsReplaceOrAddWithinTheirMenuOnly)
{
    // The sets hold the indexes of the switches that are on before and after the command.
    struct Case {
        const char* name;
        std::set<int> before;
        int id;
        bool control;
        std::set<int> after;
    };
    // In the first row ID_an3 clears the node switches 0 and 14, sets 1, and leaves 2 and 3
    // because they belong to the members. With Control it clears nothing, and it adds instead of
    // toggling: an item already on stays on. The mesh items do toggle, each flipping its own
    // switch whatever Control says, so 28 goes off while 29 remains.
    const Case cases[] = {
        {"node item replaces the node items", {0, 14, 2, 3}, ID_an3, false, {1, 2, 3}},
        {"control adds a node item", {0, 14}, ID_an3, true, {0, 1, 14}},
        {"control on an item already on keeps it", {0, 1}, ID_an2, true, {0, 1}},
        {"a plain click on the item shown keeps it alone", {0, 1}, ID_an2, false, {0}},
        {"section set", {0, 2, 3, 7}, ID_am5, false, {0, 4, 7}},
        {"material set", {2}, ID_am4, true, {2, 5}},
        {"steel criteria", {25}, ID_am8, false, {20}},
        {"shell thickness", {7, 9, 2}, ID_as4, false, {2, 8}},
        {"shell material with control", {7}, ID_as3, true, {7, 9}},
        {"shell activation", {}, ID_as8, false, {26}},
        {"none of the nodes keeps comments and members", {0, 1, 15, 2, 19}, ID_an0, false, {2, 19}},
        {"none with control is still none", {0, 1}, ID_an0, true, {}},
        {"all of the members", {0}, ID_am1, false, {0, 2, 3, 4, 5, 6, 17, 20, 21, 22, 25}},
        {"none of the shells keeps the axis labels and bricks", {7, 8, 10, 13, 11}, ID_as0, false, {11, 13}},
        {"all of the shells", {}, ID_as1, true, {7, 8, 9, 10, 18, 23, 26}},
        {"mesh toggle off", {28, 29}, ID_annotatemeshregion, false, {29}},
        {"mesh toggle on, control or not", {0}, ID_annotatemeshpointcoordinate, true, {0, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyTestView t;
        t.doc->m_Nodes = {node(1, 0, 0, 0)};
        setSwitches(t.view->m_ViewSetting, c.before);
        t.doc->SetModifiedFlag(false);
        // Forgets what was compiled while the view was set up, so the counts below belong to this
        // command.
        t.sink().Reset();
        ASSERT_TRUE(RunAnnotateCommand(*t.view, c.id, c.control));
        EXPECT_EQ(switchesOn(t.view->m_ViewSetting), c.after);
        // This holds even for the row whose switches end as they began: the command still marks
        // the document modified, rebuilds the labels and repaints.
        EXPECT_TRUE(t.doc->IsModified());
        EXPECT_EQ(t.sink().Compiles(S::NodeLabels), 1);
        EXPECT_EQ(t.sink().Compiles(S::MeshLabels), 1);
        EXPECT_EQ(t.sink().Compiles(S::MemberLines), 0); // only the annotation layer is rebuilt
        EXPECT_EQ(t.window.repaints, 1);
    }

    // An id of another command changes nothing.
    kyTestView t;
    t.doc->SetModifiedFlag(false);
    const auto before = t.view->m_ViewSetting.m_nAnnotate;
    // An unknown id must be turned down before any side effect, so the switches, the modified flag
    // and the repaint count are all compared.
    EXPECT_FALSE(RunAnnotateCommand(*t.view, ID_annotate, false));
    EXPECT_EQ(t.view->m_ViewSetting.m_nAnnotate, before);
    EXPECT_FALSE(t.doc->IsModified());
    EXPECT_EQ(t.window.repaints, 0);
}

TEST(AnnotateCommands, RowsAgreeWithTheCommandTableAndTheirMenusGroups)
{
    for (const kyAnnotateCommand& c : AnnotateCommands()) {
        SCOPED_TRACE(c.word);
        const CommandEntry* row = FindCommandRow(c.word);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->m_nID, c.id);
        EXPECT_EQ(row->m_strOwner, kOwnerView);
        // Comparing addresses requires the lookup to return the table's own entry, not a copy of
        // it.
        EXPECT_EQ(FindAnnotateCommand(c.id), &c);
    }
    // Each menu's items are exactly the switches its None and All set, each once.
    for (kyAnnotateMenu menu : {kyAnnotateMenu::Nodes, kyAnnotateMenu::Members, kyAnnotateMenu::Shells}) {
        SCOPED_TRACE(AnnotateMenuTitle(menu));
        // A multiset keeps duplicates, so two commands sharing one switch would fail the
        // comparison; a plain set would hide them.
        std::multiset<int> items;
        for (const kyAnnotateCommand& c : AnnotateCommands(menu))
            if (c.action == kyAnnotateAction::Item)
                items.insert(c.item);
        const auto group = AnnotateGroupItems(menu);
        EXPECT_EQ(items, std::multiset<int>(group.begin(), group.end()));
        // The two extra commands are the menu's None and All, which have no switch of their own.
        EXPECT_EQ(AnnotateCommands(menu).size(), group.size() + 2);
    }
    EXPECT_EQ(AnnotateCommands(kyAnnotateMenu::MeshModel).size(), 7u);
}

// Stands in for the main window's frame. Its purpose is to hand the document a view's settings
// when saving; the other calls do nothing.
struct kyViewFrame : CMainDocFrame {
    // Not owned: the view whose settings this points to must outlive its use by the document.
    const CViewSetting* first = nullptr;
    void SetTitle(const std::string&) override {}
    void UpdateAllViews(int) override {}
    const CViewSetting* FirstViewSetting() override { return first; }
    void OnLoadCasesChanged() override {}
};

TEST(AnnotateCommands, CheckMarksFollowTheSettingsOfTheModelOpenedAgain)
{
    kyTestFolder folder;
    const std::string path = (folder.path() / "frame.kxm").string();
    kyTestView t;
    t.doc->m_Nodes = {node(1, 0, 0, 0), node(2, 0, 3, 0)};
    t.doc->m_Members = {member(1, 1, 2)};
    kyViewFrame frame;
    frame.first = &t.view->m_ViewSetting;
    // The document gets the settings to store through its frame, so the frame must be in place
    // before the save.
    t.doc->SetFrame(&frame);
    RunAnnotateCommand(*t.view, ID_an3, false);
    RunAnnotateCommand(*t.view, ID_am3, false);
    RunAnnotateCommand(*t.view, ID_am5, true);
    RunAnnotateCommand(*t.view, ID_as6, false);
    RunAnnotateCommand(*t.view, ID_annotatemeshhole, false);
    RunAnnotateCommand(*t.view, ID_annotatemeshline, false);
    ASSERT_TRUE(t.doc->OnSaveDocument(path));
    // The frame is declared after the view and so is destroyed before it; detaching it keeps the
    // document from holding a pointer to a dead object.
    t.doc->SetFrame(nullptr);

    CMainDoc opened;
    ASSERT_TRUE(opened.OpenModelFile(path));
    CMainViewCore view(opened, nullptr);
    view.InitViewSetting(nullptr);
    // Region, internal point and tree were never clicked: they are on from the start. The hole
    // labels were on too and the one click turned them off, while the line labels went from off to
    // on. Both directions must survive saving and opening.
    const std::set<int> checked = {ID_an3,
                                   ID_am3,
                                   ID_am5,
                                   ID_as6,
                                   ID_annotatemeshregion,
                                   ID_annotatemeshinternalpoint,
                                   ID_annotatemeshtree,
                                   ID_annotatemeshline};
    for (const kyAnnotateCommand& c : AnnotateCommands()) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(AnnotateCommandChecked(view, c.id), checked.count(c.id) == 1);
        // None and All carry a negative item, which is how they are told from the commands that
        // can show a check mark.
        EXPECT_EQ(AnnotateCommandCheckable(c.id), c.item >= 0);
    }
    // "All" shows no check mark, even with every item of its menu on.
    RunAnnotateCommand(view, ID_an1, false);
    EXPECT_FALSE(AnnotateCommandChecked(view, ID_an1));
    EXPECT_TRUE(AnnotateCommandChecked(view, ID_an6));
}

// The command rows sit below the view and reach these commands through what the view gave them when made.
TEST(AnnotateCommands, TheCommandRowsRunThemOnTheView)
{
    kyTestView t;
    // Removes the switches that are on by default, so the length item is known to start unchecked.
    t.view->m_ViewSetting.m_nAnnotate.fill(0);
    const kyCommandRow* length = FindCommandDeclaration(ID_am3);
    const kyCommandRow* none = FindCommandDeclaration(ID_am0);
    // A row may lack a run or checked function, so both pointers and functions are tested before
    // they are called.
    ASSERT_TRUE(length && length->run && length->checked && none && none->run);
    EXPECT_FALSE(length->checked(*t.view, ID_am3));
    ASSERT_TRUE(length->run(*t.view, ID_am3, false));
    EXPECT_TRUE(length->checked(*t.view, ID_am3));
    EXPECT_EQ(t.window.repaints, 1);
    ASSERT_TRUE(none->run(*t.view, ID_am0, false));
    EXPECT_FALSE(length->checked(*t.view, ID_am3));
}

TEST(AnnotateCommands, MeshRegionToggleLabelsTheRegion)
{
    kyTestView t;
    FillTwoPointMesh(t.doc->m_Mesh); // region R1 bounded by curve C1 from P1 to P2
    // The region labels are on by default; without this the first toggle would switch them off.
    t.view->m_ViewSetting.m_nAnnotate.fill(0);
    ASSERT_TRUE(t.view->m_ViewSetting.m_bMeshModel);
    RunAnnotateCommand(*t.view, ID_annotatemeshregion, false);
    EXPECT_EQ(texts(t.sink(), S::MeshLabels), std::vector<std::string>{"R1 {R1}"});
    EXPECT_TRUE(AnnotateCommandChecked(*t.view, ID_annotatemeshregion));
    RunAnnotateCommand(*t.view, ID_annotatemeshpoint, false);
    // The points come first although the region was switched on earlier: the order follows the
    // drawing, not the clicks. The region label also stays, since mesh items do not replace one
    // another.
    EXPECT_EQ(texts(t.sink(), S::MeshLabels), (std::vector<std::string>{"P1", "P2", "R1 {R1}"}));
    RunAnnotateCommand(*t.view, ID_annotatemeshregion, false);
    EXPECT_EQ(texts(t.sink(), S::MeshLabels), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_FALSE(AnnotateCommandChecked(*t.view, ID_annotatemeshregion));
}

} // namespace
