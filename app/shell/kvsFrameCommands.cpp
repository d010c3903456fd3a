/*
 * Carries out frame commands that need no window of their own: opening help files, switching
 * graphics acceleration, and listing and choosing load combinations. Messages, profile values and
 * the desktop's opener are all reached through kyHost. The acceleration state is not held here but
 * read from the profile at each call, so the menu text and the toggle agree.
 */
#include "app/shell/kvsFrameCommands.h"

#include <filesystem>

#include "app/shell/kvsCommandIds.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

std::string HelpFileName(int commandId)
{
    switch (commandId) {
    case kvsCmd::ID_manual:
        return "OstrelManual.pdf";
    case kvsCmd::ID_verification:
        return "OstrelVerifications.pdf";
    case kvsCmd::ID_commandlist:
        return "cmds.txt";
    default:
        return {};
    }
}

bool OpenHelpFile(kyHost& host, int commandId)
{
    // An empty name marks an identifier that is no help command; it gives false without a message.
    const std::string name = HelpFileName(commandId);
    if (name.empty())
        return false;
    const std::string path = (host.ProgramDataFolder() / name).string();
    // The desktop's opener starts even for a missing file and only then fails, where nobody sees it.
    std::error_code ec;
    // The error_code overload does not throw: a path that cannot be examined counts as missing and
    // gets the message.
    if (!std::filesystem::is_regular_file(path, ec)) {
        host.MessageBox("Error opening the file " + path + ".", "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
        return false;
    }
    if (host.OpenWithDefaultApplication(path))
        return true;
    // The file is there: what is missing is a program of the desktop for its kind.
    const char* kind = std::filesystem::path(name).extension() == ".pdf" ? "PDF files" : "text files";
    host.MessageBox(kyFormat("Cannot open %s: no program to open %s was found.", path.c_str(), kind), "Ostrel", kyMB_OK,
                    kyMB_ICONWARNING, kyIDOK);
    return false;
}

void RefuseWebPage(kyHost& host, const std::string& command)
{
    host.MessageBox(kyFormat("%s is not available in this version.", command.c_str()), "Ostrel", kyMB_OK,
                    kyMB_ICONINFORMATION, kyIDOK);
}

std::string CommandHistoryText(const std::vector<std::string>& lines)
{
    std::string text;
    // Every line ends in a newline, the last one too; an empty history gives an empty text.
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

bool IsAccelerationOn(kyHost& host)
{
    // The default equals the value for "on", so a profile without the entry counts as accelerated.
    // Any value other than -1 means off.
    return host.GetProfileInt("Display", "PixelIndex", -1) == -1;
}

void ToggleAcceleration(kyHost& host)
{
    // The two profile values are written as a pair, 1 and 1 for off or -1 and 0 for on, but only
    // PixelIndex is read back as the state. Keep both branches in step with IsAccelerationOn.
    if (IsAccelerationOn(host)) {
        host.WriteProfileInt("Display", "PixelIndex", 1);
        host.WriteProfileInt("Preferences", "UseTraditionalSelectionRectangle", 1);
        host.MessageBox("Graphics hardware acceleration is disabled.\nYou may experience some performance "
                        "degradation.\nPlease close all graphics windows for the change to take effect.",
                        "Ostrel", kyMB_OK, kyMB_ICONINFORMATION, kyIDOK);
    } else {
        host.WriteProfileInt("Display", "PixelIndex", -1);
        host.WriteProfileInt("Preferences", "UseTraditionalSelectionRectangle", 0);
        host.MessageBox("Graphics hardware acceleration is enabled.\nPlease close all graphics windows for the "
                        "change to take effect.",
                        "Ostrel", kyMB_OK, kyMB_ICONINFORMATION, kyIDOK);
    }
}

std::string AccelerationMenuText(kyHost& host)
{
    // The text names what a click will do, so it is the opposite of the current state.
    return IsAccelerationOn(host) ? "Disable Graphics Hardware Acceleration" : "Enable Graphics Hardware Acceleration";
}

std::vector<std::string> LoadCombinationItems(const std::vector<kyLoadComb>& combs)
{
    std::vector<std::string> items;
    items.reserve(combs.size());
    // Labels count from 1 while the position in the list counts from 0: the first item reads "LC
    // 1" and stands for index 0 in ChooseLoadCombination.
    for (std::size_t i = 0; i < combs.size(); ++i)
        items.push_back(kyFormat("LC %d: %s", static_cast<int>(i + 1), combs[i].label.c_str()));
    return items;
}

bool ChooseLoadCombination(CMainDoc& doc, int index)
{
    // The negative test comes before the cast to an unsigned type. With no combinations every
    // index is refused, and the document is neither changed nor marked as modified.
    if (index < 0 || static_cast<std::size_t>(index) >= doc.m_LoadCombs.size())
        return false;
    doc.m_ViewSetting.m_nComb = index;
    // The flag is set even when the index chosen is the one already in use.
    doc.SetModifiedFlag(true);
    return true;
}
