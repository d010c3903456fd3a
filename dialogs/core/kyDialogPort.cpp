/*
 * Implements the scripted port: each request is recorded, then answered from the front of its
 * queue or with a default when the queue is empty. The control functions work on the text map,
 * whose keys decide which controls exist.
 */
#include "dialogs/core/kyDialogPort.h"

void kyScriptedDialogPort::AddGridControls()
{
    // emplace keeps a text that was already set for a control, while the Cancel text below is
    // overwritten.
    for (int id : {kyIDC_OK, kyIDC_CANCEL, kyIDC_PRINT, kyIDC_NEW_ROWS, kyIDC_SAVE, kyIDC_ROW_COUNT})
        itemTexts.emplace(id, "");
    itemTexts[kyIDC_CANCEL] = "Cancel";
}

int kyScriptedDialogPort::Message(const std::string& text, int buttons, int icon)
{
    // An empty queue agrees: yes for the two yes/no button sets, OK for the others.
    int answer = buttons == kyMB_YESNO || buttons == kyMB_YESNOCANCEL ? kyIDYES : kyIDOK;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    messages.push_back({text, buttons, icon, answer});
    return answer;
}

std::optional<std::string> kyScriptedDialogPort::ChooseFile(const kyFileRequest& request)
{
    fileRequests.push_back(request);
    if (files.empty())
        return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
}

bool kyScriptedDialogPort::SetItemText(int controlId, const std::string& text)
{
    auto it = itemTexts.find(controlId);
    if (it == itemTexts.end())
        return false;
    it->second = text;
    return true;
}

bool kyScriptedDialogPort::EnableItem(int controlId, bool enable)
{
    if (!itemTexts.count(controlId))
        return false;
    enabled[controlId] = enable;
    return true;
}

bool kyScriptedDialogPort::IsEnabled(int controlId) const
{
    // A control that was never enabled or disabled counts as enabled.
    auto it = enabled.find(controlId);
    return it == enabled.end() || it->second;
}

std::optional<std::uint32_t> kyScriptedDialogPort::ChooseColor(std::uint32_t initial)
{
    colorRequests.push_back(initial);
    if (colors.empty())
        return std::nullopt;
    const auto c = colors.front();
    colors.pop_front();
    return c;
}
