#include "gui/kvsWxCommandIds.h"

namespace {

struct kyStandardId {
    int command, wx;
};

// The framework's commands and the toolkit's ids that its document manager and dialogs answer.
constexpr kyStandardId kStandard[] = {
    {57600, wxID_NEW},
    {57601, wxID_OPEN},
    {57602, wxID_CLOSE},
    {57603, wxID_SAVE},
    {57604, wxID_SAVEAS},
    {57606, wxID_PRINT_SETUP},
    {57607, wxID_PRINT},
    {57609, wxID_PREVIEW},
    {57632, wxID_CLEAR},
    {57634, wxID_COPY},
    {57642, wxID_SELECTALL},
    {57643, wxID_UNDO},
    {57644, wxID_REDO},
    {57664, wxID_ABOUT},
    {57665, wxID_EXIT},
    // The window commands and the status bar toggle have no standard id of the toolkit.
    {57648, wxID_HIGHEST + 1},
    {57650, wxID_HIGHEST + 2},
    {57651, wxID_HIGHEST + 3},
    {57652, wxID_HIGHEST + 4},
    {59393, wxID_HIGHEST + 5},
};

constexpr int kFirstCommand = 32768;
constexpr int kLastShifted = 32767 + kCommandIdShift;

} // namespace

int WxIdOf(int commandId)
{
    for (const kyStandardId& s : kStandard)
        if (s.command == commandId)
            return s.wx;
    if (commandId >= kFirstCommand && commandId <= kLastShifted)
        return commandId - kCommandIdShift;
    return 0;
}

int CommandIdOf(int wxId)
{
    for (const kyStandardId& s : kStandard)
        if (s.wx == wxId)
            return s.command;
    if (wxId >= kFirstCommand - kCommandIdShift && wxId <= kLastShifted - kCommandIdShift)
        return wxId + kCommandIdShift;
    return 0;
}

bool IsCommandWxId(int wxId)
{
    return CommandIdOf(wxId) != 0 || (wxId >= wxID_LOWEST && wxId <= wxID_HIGHEST);
}
