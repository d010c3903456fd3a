// Select All, Unselect All, Flip Selection, Freeze Selected, Freeze All Except Selected and Thaw: whole-model
// changes of the selected and frozen flags, which the model file keeps, so the document counts as edited.
#include "app/commands/kySelectionOps.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/shell/kyCommandRegistry.h"

namespace {

// `hint` is what the views build again: the highlight alone where only selection flags change.
void toggle(kyCommandRegistry& commands, int id, void (*change)(CkyStruct&), int hint = kySelectHint::kAll)
{
    commands.Add(id, {[change, hint](CMainDoc& doc) {
                          change(doc);
                          doc.SetModifiedFlag();
                          doc.UpdateAllViews(hint);
                      },
                      {}});
}

} // namespace

void AddSelectionToggleCommands(kyCommandRegistry& commands)
{
    using namespace kvsCmd;
    using kySelectHint::kWholeSelection;
    toggle(
        commands, ID_selectall, [](CkyStruct& m) { m.SelectAll(1, 0); }, kWholeSelection);
    // Unselecting also clears the supports, springs and other records that hang on the geometry; the view
    // draws their selection nowhere.
    toggle(
        commands, ID_unselectall, [](CkyStruct& m) { m.SelectAll(0, 0); }, kWholeSelection);
    toggle(
        commands, ID_selectflip, [](CkyStruct& m) { m.SelectAll(1, 1); }, kWholeSelection);
    toggle(commands, ID_freeze, FreezeSelection);
    toggle(commands, ID_freezeexceptselected, [](CkyStruct& m) {
        m.SelectAll(1, 1);
        FreezeSelection(m);
    });
    toggle(commands, ID_thaw, ThawAll);
}
