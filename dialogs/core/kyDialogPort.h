// What the dialog logic needs of its window, as one interface: message boxes and questions, file choices,
// the caption and the texts and enabling of controls, printing, sub-dialogs and the debugger output. The wx
// dialogs implement it over their own window; tests use kyScriptedDialogPort, which records every call and
// answers from queues, so the logic of every dialog runs without a display.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/kvsHost.h"

class kyFormModel;
class kyTableBinding;

// Control ids the shared routines address in every dialog.
enum kyDialogControl : int {
    kyIDC_OK = 1,
    kyIDC_CANCEL = 2,
    kyIDC_PRINT = 8005,
    kyIDC_NEW_ROWS = 8006,
    kyIDC_SAVE = 8009,
    kyIDC_ROW_COUNT = 8050,
    kyIDC_CUT_ROWS = 8082,
};

// One filter of a file dialog: "HTML File (*.htm)" and its pattern "*.htm".
struct kyFileFilter {
    std::string description, pattern;
};

struct kyFileRequest {
    std::string title;
    std::string defaultExtension; // without the dot
    std::string initialName;
    std::vector<kyFileFilter> filters;
    bool save = true;
    bool chooseFolder = false;
};

class kyDialogPort {
public:
    virtual ~kyDialogPort() = default;

    // A message box with kyMsgButtons and kyMsgIcon; returns a kyMsgAnswer.
    virtual int Message(const std::string& text, int buttons = kyMB_OK, int icon = kyMB_ICONNONE) = 0;
    bool AskYesNo(const std::string& question, int icon = kyMB_ICONQUESTION)
    {
        return Message(question, kyMB_YESNO, icon) == kyIDYES;
    }
    // A file (or folder) chosen by the user; nothing when cancelled.
    virtual std::optional<std::string> ChooseFile(const kyFileRequest& request) = 0;

    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // False when the dialog has no such control.
    virtual bool SetItemText(int controlId, const std::string& text) = 0;
    virtual bool EnableItem(int controlId, bool enable) = 0;
    // Puts the keyboard focus on a control (a field that failed its check).
    virtual void FocusItem(int controlId) { (void)controlId; }

    // Prints an HTML page under a job name, on the printer (or into the file) the user chooses in the
    // print dialog; a failure is said, a cancel is not.
    virtual void PrintHtml(const std::string& jobName, const std::string& html) = 0;
    // Runs another dialog modally over this one; returns its end code (kyIDOK, kyIDCANCEL, 4).
    virtual int RunForm(kyFormModel& form) = 0;
    virtual int RunTable(kyTableBinding& table) = 0;

    // Text for the developer only: never shown to the user.
    virtual void DebugOutput(const std::string& text) = 0;
    // A local HTML file in the desktop's browser; false when none could be started.
    virtual bool OpenInBrowser(const std::string& path)
    {
        (void)path;
        return false;
    }
    // The items of a drop-down list replaced, its first one chosen (of a check list: none checked); false when
    // the dialog has no such list.
    virtual bool SetListItems(int controlId, const std::vector<std::string>& items)
    {
        (void)controlId, (void)items;
        return false;
    }
    // The system's colour chooser (full form) opened on a colour 0x00BBGGRR; nothing when cancelled.
    virtual std::optional<std::uint32_t> ChooseColor(std::uint32_t initial)
    {
        (void)initial;
        return std::nullopt;
    }
};

// Records everything; message answers and file choices come from queues (OK or yes, and cancel, when
// empty); sub-dialogs run the given script or end with cancel.
class kyScriptedDialogPort : public kyDialogPort {
public:
    struct Shown {
        std::string text;
        int buttons, icon, answer;
    };
    std::vector<Shown> messages;
    std::deque<int> answers;
    std::deque<std::optional<std::string>> files;
    std::vector<kyFileRequest> fileRequests;
    std::string caption;
    std::map<int, std::string> itemTexts; // only the controls listed here exist
    std::map<int, bool> enabled;
    std::vector<int> focused;
    std::vector<std::pair<std::string, std::string>> printed; // job name, page
    std::vector<std::string> debug;
    std::function<int(kyFormModel&)> formScript;
    std::function<int(kyTableBinding&)> tableScript;

    // The controls that the grid dialogs have.
    void AddGridControls();

    int Message(const std::string& text, int buttons, int icon) override;
    std::optional<std::string> ChooseFile(const kyFileRequest& request) override;
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& text) override { caption = text; }
    bool SetItemText(int controlId, const std::string& text) override;
    bool EnableItem(int controlId, bool enable) override;
    void FocusItem(int controlId) override { focused.push_back(controlId); }
    void PrintHtml(const std::string& jobName, const std::string& html) override
    {
        printed.emplace_back(jobName, html);
    }
    int RunForm(kyFormModel& form) override { return formScript ? formScript(form) : kyIDCANCEL; }
    int RunTable(kyTableBinding& table) override { return tableScript ? tableScript(table) : kyIDCANCEL; }
    void DebugOutput(const std::string& text) override { debug.push_back(text); }
    std::vector<std::string> browsed;
    bool OpenInBrowser(const std::string& path) override
    {
        browsed.push_back(path);
        return true;
    }

    std::map<int, std::vector<std::string>> listItems; // every list SetListItems filled, as it stands
    bool SetListItems(int controlId, const std::vector<std::string>& items) override
    {
        listItems[controlId] = items;
        return true;
    }
    std::deque<std::optional<std::uint32_t>> colors; // the chooser's answers; cancel when empty
    std::vector<std::uint32_t> colorRequests;        // the colour each chooser opened on
    std::optional<std::uint32_t> ChooseColor(std::uint32_t initial) override;

    // The text of the last message, empty when none.
    std::string LastMessage() const { return messages.empty() ? std::string() : messages.back().text; }
    bool IsEnabled(int controlId) const;
};
