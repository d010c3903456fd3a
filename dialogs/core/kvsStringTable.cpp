/*
 * Keeps one process-wide map from string number to text. Registration objects fill it while they
 * are constructed, and the loaders look numbers up in it when a dialog needs a caption or control
 * text. Numbers registered twice are collected as text beside the map until a dialog port is there
 * to receive them.
 */
#include "dialogs/core/kvsStringTable.h"

#include <map>

#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsText.h"

namespace {

// A function-local static is built on first use, so a registration object in another source file
// can fill the map whatever order the files' static objects are constructed in.
std::map<int, std::string>& Table()
{
    static std::map<int, std::string> table;
    return table;
}

std::string& Duplicates()
{
    static std::string duplicates;
    return duplicates;
}

} // namespace

kyStringTableEntries::kyStringTableEntries(std::initializer_list<std::pair<int, const char*>> entries)
{
    for (const auto& [id, text] : entries)
        if (!Table().emplace(id, text).second)
            Duplicates() += kyFormat("string %d registered twice\n", id);
}

std::optional<std::string> LoadDlgString(int stringId)
{
    auto it = Table().find(stringId);
    if (it == Table().end())
        return std::nullopt;
    return it->second;
}

bool LoadDlgCaption(kyDialogPort& dialog, int stringId)
{
    // Registration has no port to write to, so its reports wait for the first caption load;
    // clearing them keeps later dialogs from repeating them.
    if (!Duplicates().empty()) {
        dialog.DebugOutput(Duplicates());
        Duplicates().clear();
    }
    const auto text = LoadDlgString(stringId);
    if (!text) {
        dialog.DebugOutput(
            kyFormat("Error loading string in dialog [%s]: stringID = %d", dialog.Caption().c_str(), stringId));
        return false;
    }
    dialog.SetCaption(*text);
    return true;
}

bool LoadDlgItemText(kyDialogPort& dialog, int controlId, int stringId)
{
    const auto text = LoadDlgString(stringId);
    if (!text) {
        dialog.DebugOutput(kyFormat("Error loading string in dialog [%s]: ctrlID = %d, stringID = %d",
                                    dialog.Caption().c_str(), controlId, stringId));
        return false;
    }
    if (!dialog.SetItemText(controlId, *text)) {
        dialog.DebugOutput(kyFormat("Error finding control in dialog [%s]: ctrlID = %d, stringID = %d",
                                    dialog.Caption().c_str(), controlId, stringId));
        return false;
    }
    return true;
}

static const kyStringTableEntries s_GridStrings{
    {kyIDS_NEW_ROWS, "New Rows"}, {kyIDS_PRINT, "Print..."}, {kyIDS_SAVE, "Save..."}, {kyIDS_OK, "OK"},
    {kyIDS_CANCEL, "Cancel"},
};
