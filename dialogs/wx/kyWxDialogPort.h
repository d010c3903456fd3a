// The dialog port over a wx dialog: message boxes, file choosers, the caption and the dialog's controls by
// the ids the dialog logic uses, printing through wxHtmlEasyPrinting's printout, and sub-dialogs.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "dialogs/core/kyDialogPort.h"

class wxWindow;

// kyIDOK, kyIDCANCEL or 4 of a wx end code.
int EndCodeOf(int wxCode);

// A message box over owner with the kyMB_ buttons and icon; the answer is kyIDOK, kyIDYES, kyIDNO or, for
// a box closed any other way, kyIDCANCEL.
int WxMessageBox(wxWindow* owner, const std::string& text, int buttons, int icon);

class wxPrintData;

// The folder the print dialog's "Print to File" offers, unless the data holds a file already (printed to
// one before); an empty folder changes nothing.
void SetPrintToFileFolder(wxPrintData& data, const std::string& folder);
// That folder as the print settings hold it, empty when they hold none.
std::string PrintToFileFolder(wxPrintData& data);

class kyWxDialogPort : public kyDialogPort {
public:
    explicit kyWxDialogPort(wxWindow* dialog) : m_pDialog(dialog) {}

    // The control that answers to a logic id (OK is 1, Cancel 2, ...).
    void Register(int controlId, wxWindow* control) { m_Controls[controlId] = control; }
    wxWindow* Control(int controlId) const;

    int Message(const std::string& text, int buttons, int icon) override;
    std::optional<std::string> ChooseFile(const kyFileRequest& request) override;
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    bool SetItemText(int controlId, const std::string& text) override;
    bool EnableItem(int controlId, bool enable) override;
    void FocusItem(int controlId) override;
    void PrintHtml(const std::string& jobName, const std::string& html) override;
    int RunForm(kyFormModel& form) override;
    int RunTable(kyTableBinding& table) override;
    void DebugOutput(const std::string& text) override;
    bool OpenInBrowser(const std::string& path) override;
    bool SetListItems(int controlId, const std::vector<std::string>& items) override;
    std::optional<std::uint32_t> ChooseColor(std::uint32_t initial) override;
    // Tests answer the colour chooser here instead of on the screen; empty: the real one.
    static std::function<std::optional<std::uint32_t>(std::uint32_t initial)> s_TestColors;
    // Tests see the file the browser would open instead; empty: the real browser.
    static std::function<bool(const std::string& path)> s_TestBrowser;

    // Tests answer message boxes and file choosers here instead of on the screen; empty: the real ones.
    static std::function<int(const std::string& text, int buttons)> s_TestMessages;
    static std::function<std::optional<std::string>(const kyFileRequest&)> s_TestFiles;
    // The folder the file dialogs start in, which the program sets (the model's folder, else the data
    // folder); unset, the toolkit's choice.
    static std::function<std::string()> s_StartFolder;

private:
    wxWindow* m_pDialog;
    std::map<int, wxWindow*> m_Controls;
};
