// Select All, Unselect All, Flip Selection, Freeze Selected, Freeze All Except Selected and Thaw: whole-model
// changes of the selected and frozen flags, which the model file keeps, so the document counts as edited.
#include "app/commands/kySelectionOps.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/shell/kyCommandRegistry.h"

namespace {

void toggle(kyCommandRegistry& commands, int id, void (*change)(CkyStruct&))
{
    commands.Add(id, {[change](CMainDoc& doc) {
                          change(doc);
                          doc.SetModifiedFlag();
                          doc.UpdateAllViews(-1);
                      },
                      {}});
}

} // namespace

void AddSelectionToggleCommands(kyCommandRegistry& commands)
{
    using namespace kvsCmd;
    toggle(commands, ID_selectall, [](CkyStruct& m) { m.SelectAll(1, 0); });
    // Unselecting also clears the supports, springs and other records that hang on the geometry.
    toggle(commands, ID_unselectall, [](CkyStruct& m) { m.SelectAll(0, 0); });
    toggle(commands, ID_selectflip, [](CkyStruct& m) { m.SelectAll(1, 1); });
    toggle(commands, ID_freeze, FreezeSelection);
    toggle(commands, ID_freezeexceptselected, [](CkyStruct& m) {
        m.SelectAll(1, 1);
        FreezeSelection(m);
    });
    toggle(commands, ID_thaw, ThawAll);
}
