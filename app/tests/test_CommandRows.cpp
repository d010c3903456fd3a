// The command rows that the menus, toolbars, typed words and the manual are made from: what a slip in one
// row would break somewhere far from it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/commands/kvsDocCommandIds.h"
#include "app/shell/kvsCommandRows.h"
#include "app/view/kyAnnotateCommands.h"

namespace {

// Two passes over the rows: the first gathers the declared identifiers, the second checks the
// other rows against them. A further place may therefore stand before its declaration in the list.
TEST(CommandRows, EachCommandIsDeclaredOnceAndEveryFurtherPlaceNamesADeclaredOne)
{
    std::set<int> declared;
    for (const kyCommandRow& row : CommandRows())
        if (DeclaresCommand(row)) {
            // insert() reports false for an identifier already in the set, so a second declaration
            // of the same command fails here with its number.
            EXPECT_TRUE(declared.insert(row.id).second) << row.id;
            EXPECT_TRUE(row.word || row.name) << row.id << ": no word and no name for its identifier";
            // Compares presence with presence: a row may have both an owner and a typed word or
            // neither, but not one alone. The next check ties menu and text together in the same
            // way.
            EXPECT_EQ(row.owner != nullptr, row.word != nullptr) << row.id << ": a typed row names its owner";
            EXPECT_EQ(row.menu != nullptr, row.text != nullptr) << row.id;
        }
    for (const kyCommandRow& row : CommandRows()) {
        if (row.item == kyMenuItem::Again) {
            EXPECT_TRUE(declared.count(row.id)) << row.id << " has a further place but no declaration";
            EXPECT_TRUE(row.menu && row.text) << row.id;
        }
        if (row.item == kyMenuItem::Separator || row.item == kyMenuItem::RecentFiles) {
            // These two kinds have a place in a menu but run no command of their own, so their
            // identifier must be 0.
            EXPECT_TRUE(row.menu && !row.id);
        }
    }
}

// The same key may stand on several rows as long as they all carry one identifier, as when a
// command is listed in more than one place.
TEST(CommandRows, AKeyStartsOneCommandOnly)
{
    std::map<std::string, int> keys;
    for (const kyCommandRow& row : CommandRows())
        if (row.key) {
            // emplace() leaves an existing entry untouched, so on a clash "it" still points to the
            // earlier row and the message can name both commands.
            const auto [it, fresh] = keys.emplace(row.key, row.id);
            EXPECT_TRUE(fresh || it->second == row.id) << row.key << ": " << it->second << " and " << row.id;
        }
    // at() throws when the key is missing, so losing the shortcut fails the test just as moving it
    // to another command does.
    EXPECT_EQ(keys.at("F10"), 32783);
    EXPECT_EQ(keys.at("Ctrl+Shift+S"), 33179);
}

// The rows say which commands a locked model disables; the document's lock rule must agree.
TEST(CommandRows, EveryCommandThatTheLockDisablesSaysSo)
{
    // Checked in one direction: a command under the lock rule must be marked Unlocked, while a row
    // marked so without being under the rule passes.
    for (const kyCommandRow& row : CommandRows())
        if (DeclaresCommand(row) && IsDisabledWhileLocked(row.id)) {
            EXPECT_EQ(row.enable, kyEnable::Unlocked) << row.id;
        }
}

TEST(CommandRows, TheMenuTextsLoseOnlyTheirMnemonics)
{
    // A single & marks the mnemonic and is dropped; a doubled one stands for a real ampersand, so
    // "M&&V" becomes "M&V".
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {{"Save &As...", "Save As..."}, {"&File", "File"}, {"M&&V Diagrams", "M&V Diagrams"}, {"Redo", "Redo"}};
    for (const auto& c : cases)
        EXPECT_EQ(PlainMenuText(c.text), c.plain);
    // The top menu is the part of the path before " > ", with its mnemonic kept; a path of one
    // part comes back whole.
    EXPECT_EQ(TopMenuOf("&File > &Batch Run"), "&File");
    EXPECT_EQ(TopMenuOf("&Help"), "&Help");
}

// Every button: a declared command with a picture and something to show as its tooltip; the three bars
// hold 28, 36 and 19 buttons besides the load-combination box.
TEST(CommandRows, EveryToolbarButtonHasItsCommandAPictureAndATooltip)
{
    const std::map<std::string, std::size_t> counts = {{"Standard", 28}, {"View", 36}, {"Edit and Run", 19}};
    ASSERT_EQ(ToolbarLayouts().size(), 3u);
    for (const kyToolbarLayout& bar : ToolbarLayouts()) {
        SCOPED_TRACE(bar.name);
        std::size_t buttons = 0;
        for (const kyToolbarButton& button : bar.buttons) {
            // Entries with identifier 0 and the combination box are not buttons, so they are
            // neither counted nor looked up.
            if (!button.id || button.id == kLoadCombinationPlaceholderId)
                continue;
            ++buttons;
            const kyCommandRow* row = FindCommandDeclaration(button.id);
            // Must be an ASSERT: the following lines read through the pointer.
            ASSERT_NE(row, nullptr) << button.id;
            EXPECT_TRUE(row->picture) << button.id;
            EXPECT_TRUE(row->text || row->tip) << button.id;
            if (button.dropDown) {
                EXPECT_TRUE(IsDropDownMenu(button.dropDown));
                bool items = false;
                // A drop-down button needs at least one row whose path starts at its menu; items
                // in submenus count too, since the top part alone is compared.
                for (const kyCommandRow& r : CommandRows())
                    items = items || (r.menu && TopMenuOf(r.menu) == button.dropDown);
                EXPECT_TRUE(items) << button.dropDown << " has no items";
            }
        }
        EXPECT_EQ(buttons, counts.at(bar.name));
        // An entry without a command may stand between buttons but not at either end of a bar.
        EXPECT_NE(bar.buttons.front().id, 0);
        EXPECT_NE(bar.buttons.back().id, 0);
    }
    EXPECT_EQ(ToolbarLayouts()[0].buttons.back().id, kLoadCombinationPlaceholderId);
}

// The annotation rows run the view's annotation commands: each row's word, text and check mark are those
// of the command it runs, in the command's menu.
TEST(CommandRows, TheAnnotationRowsAreTheAnnotationCommands)
{
    std::size_t rows = 0;
    for (const kyAnnotateCommand& command : AnnotateCommands()) {
        SCOPED_TRACE(command.word);
        const kyCommandRow* row = FindCommandDeclaration(command.id);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->word && row->menu && row->text);
        EXPECT_STREQ(row->word, command.word);
        EXPECT_STREQ(row->text, command.menuText);
        // The row holds a whole menu path and the command just a title, so the end of the path is
        // compared, after its mnemonics are removed.
        EXPECT_EQ(PlainMenuText(row->menu).ends_with(AnnotateMenuTitle(command.menu)), true) << row->menu;
        // The check-mark kind and the function that reads the mark must come together, and exactly
        // for the checkable commands.
        EXPECT_EQ(row->item == kyMenuItem::Check, AnnotateCommandCheckable(command.id));
        EXPECT_EQ(row->checked != nullptr, AnnotateCommandCheckable(command.id));
        EXPECT_NE(row->run, nullptr);
        ++rows;
    }
    // Without this count an empty or shortened command list would pass the loop unnoticed.
    EXPECT_EQ(rows, 35u);
    EXPECT_STREQ(DropDownMenuOf(33392), "Annotate Nodes");
    EXPECT_STREQ(DropDownMenuOf(33393), "Annotate Members");
    EXPECT_STREQ(DropDownMenuOf(33394), "Annotate Shell4s");
    EXPECT_EQ(DropDownMenuOf(32787), nullptr);
}

// The second argument is the state of the Control key. The middle button runs the other way round
// from its neighbours: plain gives the higher number, 32876, and Control the lower, 32875. An
// identifier that is not one of the buttons, such as the view command 32873 itself, gives 0.
TEST(CommandRows, ThePresetViewButtonsTurnToTheOppositeSideWithControl)
{
    EXPECT_EQ(PresetViewCommand(33291, false), 32873);
    EXPECT_EQ(PresetViewCommand(33291, true), 32874);
    EXPECT_EQ(PresetViewCommand(33292, false), 32876);
    EXPECT_EQ(PresetViewCommand(33292, true), 32875);
    EXPECT_EQ(PresetViewCommand(33293, false), 32877);
    EXPECT_EQ(PresetViewCommand(33293, true), 32878);
    EXPECT_EQ(PresetViewCommand(32873, true), 0);
}

} // namespace
