// The live frame against the command rows it is made from: every menu item where its row puts it, with its
// text, key and enabling; every toolbar button in its bar's order with a picture, a tooltip and its command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/menu.h>

#include "app/shell/kvsCommandIds.h"
#include "app/shell/kvsCommandRows.h"
#include "gui/CMainView.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kyCommandMenus.h"
#include "gui/tests/kyModelWindowTest.h"

namespace {

// One line of a menu: "File > Batch Run | Batch &Static Analysis\t... | id", or a separator.
struct kyMenuLine {
    // The labels from the top menu down, joined by " > " and with their ampersands, which is how
    // the rows name a menu.
    std::string menu;
    std::string label;
    int id = 0; // 0: separator
    wxItemKind kind = wxITEM_NORMAL;
    // Compares all four members, so an item of the right text and id but the wrong kind still
    // differs.
    bool operator==(const kyMenuLine&) const = default;
};

// Lets gtest print the lines of a failed comparison. The kind is left out, so two lines that print
// alike differ in kind.
std::ostream& operator<<(std::ostream& out, const kyMenuLine& line)
{
    return out << line.menu << " | " << line.label << " | " << line.id;
}

// Walks depth first in menu order and appends to both lists without clearing them. A submenu adds
// no line for itself; its title shows up in the path of its items. Only real commands go into
// items, and those pointers stay owned by their menu.
void Walk(wxMenu* menu, const std::string& path, std::vector<kyMenuLine>& lines, std::vector<wxMenuItem*>& items)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) {
            // A separator keeps its menu's path, so one that has moved to another menu is noticed.
            lines.push_back({path, "", 0});
            continue;
        }
        if (wxMenu* sub = item->GetSubMenu()) {
            const std::string here = path + " > " + item->GetItemLabel().utf8_string();
            // The recent files are the history's, not the rows'.
            if (here.ends_with("Recent &Files"))
                lines.push_back({here, "recent files", 0});
            else
                Walk(sub, here, lines, items);
            continue;
        }
        // The wx id is turned back into the command id, the number the rows use.
        lines.push_back({path, item->GetItemLabel().utf8_string(), CommandIdOf(item->GetId()), item->GetKind()});
        items.push_back(item);
    }
}

// The expected side of the comparison, in the order of the rows. The flag chooses between the
// drop-down menus and the menu bar; a non-empty only keeps the rows under that one top menu. Rows
// without a menu are passed over.
std::vector<kyMenuLine> RowLines(bool dropDowns, std::string_view only = {})
{
    std::vector<kyMenuLine> lines;
    for (const kyCommandRow& row : CommandRows()) {
        if (!row.menu || IsDropDownMenu(row.menu) != dropDowns || (!only.empty() && TopMenuOf(row.menu) != only))
            continue;
        if (row.item == kyMenuItem::Separator) {
            lines.push_back({row.menu, "", 0});
        } else if (row.item == kyMenuItem::RecentFiles) {
            // The same words as Walk writes, so the recent files compare as one line however many
            // the history holds.
            lines.push_back({row.menu, "recent files", 0});
        } else {
            // The kind comes from the command's declaration and not from this row, so a menu row
            // needs a declaration for its id.
            const kyCommandRow* declared = FindCommandDeclaration(row.id);
            const wxItemKind kind = declared->item == kyMenuItem::Check   ? wxITEM_CHECK
                                    : declared->item == kyMenuItem::Radio ? wxITEM_RADIO
                                                                          : wxITEM_NORMAL;
            lines.push_back({row.menu, MenuLabel(row).utf8_string(), row.id, kind});
        }
    }
    return lines;
}

struct CommandRowsWx : kyModelWindowTest {
    std::vector<kyMenuLine> lines;
    std::vector<wxMenuItem*> items;
    // Starts from empty lists, so it can be called again. The item pointers are good only as long
    // as the frame's menu bar.
    void WalkMenuBar()
    {
        lines.clear();
        items.clear();
        wxMenuBar* bar = app.Frame()->GetMenuBar();
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
            Walk(bar->GetMenu(i), bar->GetMenuLabel(i).utf8_string(), lines, items);
    }
    // An update that no handler answers counts as enabled, because wx then leaves the item as it
    // is.
    bool Enabled(int id)
    {
        wxUpdateUIEvent update(WxIdOf(id));
        update.SetEventObject(app.Frame());
        app.Frame()->ProcessWindowEvent(update);
        return !update.GetSetEnabled() || update.GetEnabled();
    }
    // Null when there is no pane of this name or its window is no toolbar.
    wxAuiToolBar* Bar(const char* name)
    {
        return dynamic_cast<wxAuiToolBar*>(app.Frame()->Panes().GetPane(name).window);
    }
    // A click on the button, as the toolbar sends it.
    void Click(const char* bar, int id)
    {
        wxCommandEvent click(wxEVT_TOOL, WxIdOf(id));
        click.SetEventObject(Bar(bar));
        // Sent to the bar and not to the frame: a command event travels up through the parents, so
        // this covers the way from the button as well.
        Bar(bar)->ProcessWindowEvent(click);
    }
};

TEST_F(CommandRowsWx, EveryMenuItemIsWhereItsRowPutsItWithItsTextAndKey)
{
    CMainView* view = OpenExample("portal-frame.kxm");
    ASSERT_NE(view, nullptr);
    WalkMenuBar();
    const std::vector<kyMenuLine> rows = RowLines(false);
    // The counts must agree first, since the loop indexes both lists.
    ASSERT_EQ(lines.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(lines[i], rows[i]) << "line " << i;
    // The File menu carries the page setup.
    EXPECT_NE(app.Frame()->GetMenuBar()->FindItem(wxID_PRINT_SETUP), nullptr);
    // Each drop-down menu as its rows make it.
    for (const char* name : {"Annotate Nodes", "Annotate Members", "Annotate Shell4s"}) {
        // This menu is attached to no menu bar, so the test owns it and must free it.
        std::unique_ptr<wxMenu> menu(BuildMenuFromRows(name));
        std::vector<kyMenuLine> drop;
        std::vector<wxMenuItem*> ignored;
        Walk(menu.get(), name, drop, ignored);
        EXPECT_EQ(drop, RowLines(true, name)) << name;
        // Two empty lists would also be equal; the minimum shows that the rows were found.
        EXPECT_GE(drop.size(), 7u);
    }
}

// Enabled by its row's rule: with a model, without one, and with the model locked.
TEST_F(CommandRowsWx, EveryMenuItemIsEnabledByItsRowsRule)
{
    CMainView* view = OpenExample("portal-frame.kxm");
    ASSERT_NE(view, nullptr);
    WalkMenuBar();
    CMainDoc& doc = view->Core()->Doc();
    for (const kyMenuLine& line : lines) {
        if (!line.id)
            continue;
        const kyCommandRow* row = FindCommandDeclaration(line.id);
        ASSERT_NE(row, nullptr) << line;
        // A command with the Own rule decides for itself, so its row says nothing to check while a
        // model is open.
        if (row->enable != kyEnable::Own) {
            EXPECT_TRUE(Enabled(line.id)) << line;
        }
    }
    wxCommandEvent lock(wxEVT_MENU, WxIdOf(kvsCmd::ID_lock));
    app.Frame()->ProcessWindowEvent(lock);
    ASSERT_TRUE(doc.IsLocked());
    for (const kyMenuLine& line : lines)
        if (line.id && FindCommandDeclaration(line.id)->enable == kyEnable::Unlocked) {
            EXPECT_FALSE(Enabled(line.id)) << line;
        }
    // With the flag cleared, closing has no changes to ask about.
    doc.SetModifiedFlag(false);
    app.DocManager()->CloseDocuments(true);
    settle();
    ASSERT_TRUE(app.DocManager()->GetDocumentsVector().empty());
    // The lines are copies of texts and ids, so they serve on after the model is closed.
    for (const kyMenuLine& line : lines) {
        if (!line.id)
            continue;
        const kyEnable rule = FindCommandDeclaration(line.id)->enable;
        // Without a model only the Always commands stay enabled; those with the Own rule must be
        // greyed here too.
        if (rule == kyEnable::Always)
            EXPECT_TRUE(Enabled(line.id)) << line;
        else
            EXPECT_FALSE(Enabled(line.id)) << line;
    }
}

TEST_F(CommandRowsWx, EveryToolbarButtonIsInItsBarsOrderWithAPictureAndATooltip)
{
    CMainView* view = OpenExample("portal-frame.kxm");
    ASSERT_NE(view, nullptr);
    for (const kyToolbarLayout& layout : ToolbarLayouts()) {
        SCOPED_TRACE(layout.name);
        wxAuiToolBar* bar = Bar(layout.name);
        ASSERT_NE(bar, nullptr);
        // The layout counts its separators and the load combination box as buttons, so the numbers
        // match one to one and an index means the same in both.
        ASSERT_EQ(bar->GetToolCount(), layout.buttons.size());
        for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
            const int id = layout.buttons[i].id;
            wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
            ASSERT_NE(tool, nullptr);
            // Id 0 marks a separator in the layout.
            if (!id) {
                EXPECT_EQ(tool->GetKind(), wxITEM_SEPARATOR) << i;
                continue;
            }
            // This place holds the frame's combo box instead of a button, so it has no picture or
            // tooltip to check.
            if (id == kLoadCombinationPlaceholderId) {
                EXPECT_EQ(tool->GetWindow(), app.Frame()->LoadCombinationCombo());
                continue;
            }
            const kyCommandRow& row = *FindCommandDeclaration(id);
            EXPECT_EQ(CommandIdOf(tool->GetId()), id) << i;
            EXPECT_TRUE(tool->GetBitmapBundle().IsOk()) << id;
            EXPECT_FALSE(tool->GetShortHelp().empty()) << id;
            EXPECT_EQ(tool->GetShortHelp(), ToolTipOf(row)) << id;
            EXPECT_EQ(tool->HasDropDown(), layout.buttons[i].dropDown != nullptr) << id;
            // Not every command has a key; where there is one the tooltip must name it, as "(F10)"
            // does for the static analysis below.
            if (row.key) {
                EXPECT_TRUE(tool->GetShortHelp().Contains(row.key)) << id;
            }
        }
    }
    EXPECT_EQ(ToolTipOf(*FindCommandDeclaration(kvsCmd::ID_run)), "Static Analysis (F10)");
}

TEST_F(CommandRowsWx, TheButtonsRunTheirCommands)
{
    CMainView* view = OpenExample("portal-frame.kxm");
    ASSERT_NE(view, nullptr);
    CMainDoc& doc = view->Core()->Doc();
    auto& history = app.Frame()->CommandBar()->Model();

    Click("View", kvsCmd::ID_zoom);
    EXPECT_EQ(view->m_MouseMode, 0); // the zoom window's rubber band
    Click("View", kvsCmd::ID_select);
    EXPECT_EQ(view->m_MouseMode, 5);

    Click("Edit and Run", kvsCmd::ID_run);
    // The click returns after the analysis has finished, so the results can be read at once.
    EXPECT_TRUE(doc.HasStaticSolution());
    EXPECT_FALSE(doc.m_CombResults.front().displacements.empty());

    Click("Edit and Run", kvsCmd::ID_lock);
    EXPECT_TRUE(doc.IsLocked());

    // The front view button with Control would show the back; without it, the front, which the history names.
    Click("View", kvsCmd::ID_viewfrontback);
    EXPECT_EQ(history.GetHistoryList().back(), "vfront");

    // An item of a drop-down menu: the view's switches, and its check mark, follow.
    CViewSetting& settings = view->Core()->m_ViewSetting;
    wxCommandEvent an3(wxEVT_MENU, WxIdOf(kvsCmd::ID_an3));
    // The event goes to the View bar, which the menu drops from, and climbs to the frame like a
    // click.
    Bar("View")->ProcessWindowEvent(an3);
    EXPECT_EQ(settings.m_nAnnotate[1], 1);
    EXPECT_EQ(settings.m_nAnnotate[0], 0);
    EXPECT_EQ(history.GetHistoryList().back(), "an3");
    wxUpdateUIEvent check(WxIdOf(kvsCmd::ID_an3));
    app.Frame()->ProcessWindowEvent(check);
    EXPECT_TRUE(check.GetChecked());
    // A neighbour that was not chosen shows that the mark belongs to the one item.
    wxUpdateUIEvent unchecked(WxIdOf(kvsCmd::ID_an2));
    app.Frame()->ProcessWindowEvent(unchecked);
    EXPECT_FALSE(unchecked.GetChecked());
}

TEST_F(CommandRowsWx, AHiddenToolbarStaysHiddenAtTheNextStart)
{
    ASSERT_TRUE(app.StartUp({}, false));
    settle();
    wxCommandEvent toggle(wxEVT_MENU, WxIdOf(kvsCmd::ID_viewtoolbar));
    app.Frame()->ProcessWindowEvent(toggle);
    EXPECT_FALSE(app.Frame()->Panes().GetPane("View").IsShown());
    // The hidden state has to survive the shutdown and be found again by the second StartUp in the
    // same process.
    app.ShutDown();
    ASSERT_TRUE(app.StartUp({}, false));
    settle();
    EXPECT_FALSE(app.Frame()->Panes().GetPane("View").IsShown());
    // Another bar still showing proves that only the toggled one was remembered as hidden.
    EXPECT_TRUE(app.Frame()->Panes().GetPane("Standard").IsShown());
    // and its button count is the new bar's, not a saved one's
    EXPECT_EQ(Bar("View")->GetToolCount(), ToolbarLayouts()[1].buttons.size());
}

} // namespace
