/*
 * Carries out on a wx window what the dialog logic asks for: messages, choosers, changes to
 * controls, printing and sub-dialogs. The logic names controls by id, and an id works only once
 * Register() has bound it to a control. Texts arrive and leave as UTF-8 and are converted at the
 * wx calls. Messages and the file, colour and browser calls first look at a static hook, which
 * answers in place of the screen when set and is shared by all ports. A failed print is reported
 * through Message() and so reaches that hook too.
 */
#include "dialogs/wx/kyWxDialogPort.h"

#include <dlfcn.h>

#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/html/htmprint.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#ifdef __WXGTK__
#include <wx/gtk/print.h>
#endif

#include "dialogs/wx/CkvsFormDialog.h"
#include "dialogs/wx/CkvsGridDialog.h"

std::function<int(const std::string&, int)> kyWxDialogPort::s_TestMessages;
std::function<std::optional<std::string>(const kyFileRequest&)> kyWxDialogPort::s_TestFiles;
std::function<std::string()> kyWxDialogPort::s_StartFolder;
std::function<bool(const std::string&)> kyWxDialogPort::s_TestBrowser;
std::function<std::optional<std::uint32_t>(std::uint32_t)> kyWxDialogPort::s_TestColors;

int EndCodeOf(int wxCode)
{
    switch (wxCode) {
    case wxID_OK:
        return kyIDOK;
    case wxID_YES:
        return kyIDYES;
    case wxID_NO:
        return kyIDNO;
    case wxID_CANCEL:
        return kyIDCANCEL;
    default:
        // Other codes pass through unchanged, so a caller has to be ready for values outside the
        // four above.
        return wxCode;
    }
}

int WxMessageBox(wxWindow* owner, const std::string& text, int buttons, int icon)
{
    long style = 0;
    switch (buttons) {
    case kyMB_OKCANCEL:
        style = wxOK | wxCANCEL;
        break;
    case kyMB_YESNOCANCEL:
        style = wxYES_NO | wxCANCEL;
        break;
    case kyMB_YESNO:
        style = wxYES_NO;
        break;
    default:
        style = wxOK;
        break;
    }
    // Only these four bits choose the icon. Other bits are ignored, and a value that matches none
    // of the cases adds no icon style.
    switch (icon & 0xF0) {
    case kyMB_ICONERROR:
        style |= wxICON_ERROR;
        break;
    case kyMB_ICONQUESTION:
        style |= wxICON_QUESTION;
        break;
    case kyMB_ICONWARNING:
        style |= wxICON_WARNING;
        break;
    case kyMB_ICONINFORMATION:
        style |= wxICON_INFORMATION;
        break;
    default:
        break;
    }
    // Every box of the program bears its name.
    wxMessageDialog box(owner, wxString::FromUTF8(text), "Ostrel", style);
    const int answer = EndCodeOf(box.ShowModal());
    return answer == kyIDOK || answer == kyIDYES || answer == kyIDNO ? answer : kyIDCANCEL;
}

wxWindow* kyWxDialogPort::Control(int controlId) const
{
    // A lookup with find() adds no entry for an unknown id; the callers take the null as "no such
    // control".
    const auto it = m_Controls.find(controlId);
    return it == m_Controls.end() ? nullptr : it->second;
}

int kyWxDialogPort::Message(const std::string& text, int buttons, int icon)
{
    // The hook is given the text and the buttons, but not the icon.
    if (s_TestMessages)
        return s_TestMessages(text, buttons);
    return WxMessageBox(m_pDialog, text, buttons, icon);
}

std::optional<std::string> kyWxDialogPort::ChooseFile(const kyFileRequest& request)
{
    if (s_TestFiles)
        return s_TestFiles(request);
    if (request.chooseFolder) {
        // For a folder request the initial name is the folder to start in; s_StartFolder is not
        // consulted.
        wxDirDialog dialog(m_pDialog, wxString::FromUTF8(request.title), wxString::FromUTF8(request.initialName));
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return dialog.GetPath().utf8_string();
    }
    // wx takes the filters as one string of description and pattern pairs: "Text" with "*.txt" and
    // "All" with "*" become "Text|*.txt|All|*".
    wxString filters;
    for (const kyFileFilter& f : request.filters) {
        if (!filters.empty())
            filters += "|";
        filters += wxString::FromUTF8(f.description) + "|" + wxString::FromUTF8(f.pattern);
    }
    // Saving asks before it replaces a file, and opening accepts only a file that exists.
    const long style = request.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    const wxString folder = s_StartFolder ? wxString::FromUTF8(s_StartFolder()) : wxString();
    // An initial name with an asterisk is a pattern, not a name: "a.txt" is offered as it stands,
    // while "*.txt" leaves the name empty.
    wxFileDialog dialog(m_pDialog, wxString::FromUTF8(request.title), folder,
                        request.initialName.find('*') == std::string::npos ? wxString::FromUTF8(request.initialName)
                                                                           : wxString(),
                        filters, style);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetPath().utf8_string();
}

std::string kyWxDialogPort::Caption() const
{
    // The cast gives null for a missing window as well as for one without a title bar, and both
    // yield an empty caption.
    auto* top = dynamic_cast<wxTopLevelWindow*>(m_pDialog);
    return top ? top->GetTitle().utf8_string() : std::string();
}

void kyWxDialogPort::SetCaption(const std::string& caption)
{
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(m_pDialog))
        top->SetTitle(wxString::FromUTF8(caption));
}

bool kyWxDialogPort::SetItemText(int controlId, const std::string& text)
{
    wxWindow* control = Control(controlId);
    if (!control)
        return false;
    // ChangeValue() sends no text event, unlike SetValue(), so text set by the logic is not
    // handled as if the user had typed it.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
        edit->ChangeValue(wxString::FromUTF8(text));
    else
        control->SetLabel(wxString::FromUTF8(text));
    // The new text may need another width, so the sizers place the controls again.
    if (m_pDialog)
        m_pDialog->Layout();
    return true;
}

bool kyWxDialogPort::EnableItem(int controlId, bool enable)
{
    wxWindow* control = Control(controlId);
    if (!control)
        return false;
    control->Enable(enable);
    return true;
}

void kyWxDialogPort::FocusItem(int controlId)
{
    if (wxWindow* control = Control(controlId)) {
        control->SetFocus();
        // With the whole text selected, the user's next key replaces the old entry.
        if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
            edit->SelectAll();
    }
}

namespace {

// Asked before the print dialog, the page is not known yet and a table has no pages: it says so, and the
// dialog offers all of them. Counted from the first page alone, a long table would print one page only.
class kyTablePrintout : public wxHtmlPrintout {
public:
    using wxHtmlPrintout::wxHtmlPrintout;

    void OnPreparePrinting() override
    {
        // The base class splits the HTML into pages here, so the flag may be set only afterwards,
        // when GetPageInfo() has real numbers to give.
        wxHtmlPrintout::OnPreparePrinting();
        m_bPaginated = true;
    }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override
    {
        // Until the pages are counted, a maximum of 0 stands for an unknown length, and the from
        // and to values of 0 select no range.
        if (m_bPaginated) {
            wxHtmlPrintout::GetPageInfo(minPage, maxPage, pageFrom, pageTo);
            return;
        }
        *minPage = 1;
        *maxPage = *pageFrom = *pageTo = 0;
    }

private:
    bool m_bPaginated = false;
};

// The toolkit's error reports while it prints, kept for the program's own message instead of a box of theirs.
class kyPrintErrors : public wxLog {
public:
    // Takes over as the active log target for as long as the object lives. The destructor puts the
    // previous target back, so such objects must end in the reverse order of their creation; a
    // copy would restore it a second time.
    kyPrintErrors() : m_pPrevious(wxLog::SetActiveTarget(this)) {}
    ~kyPrintErrors() override { wxLog::SetActiveTarget(m_pPrevious); }
    kyPrintErrors(const kyPrintErrors&) = delete;
    kyPrintErrors& operator=(const kyPrintErrors&) = delete;

    std::string m_strText;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        // A report with nothing after its colon says nothing.
        const wxString text = msg.Strip(wxString::both);
        // Graver levels have smaller numbers, so errors and fatal errors are kept while warnings
        // and plain messages are dropped.
        if (level > wxLOG_Error || text.empty() || text.EndsWith(":"))
            return;
        if (!m_strText.empty())
            m_strText += '\n';
        m_strText += text.utf8_string();
    }

private:
    // Held only to be restored, not owned.
    wxLog* m_pPrevious;
};

} // namespace

#ifdef __WXGTK__
namespace {

// The toolkit's own print settings, reached through the symbols the toolkit has loaded (the program is
// not built against its headers).
GtkPrintSettings* SettingsOf(wxPrintData& data)
{
    // Null when the native data is not of the GTK kind; the callers then treat the settings as
    // holding nothing.
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    return native ? native->GetPrintConfig() : nullptr;
}

const char* GetSetting(GtkPrintSettings* settings, const char* key)
{
    using Get = const char* (*)(GtkPrintSettings*, const char*);
    // Looked up once and remembered, a failed lookup included. The pointer type must match the C
    // function's signature exactly, as no header checks it here.
    static const auto get = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_print_settings_get"));
    // The returned string belongs to the settings, so a caller that keeps it has to copy it, as
    // PrintToFileFolder() does.
    return get && settings ? get(settings, key) : nullptr;
}

} // namespace
#endif

void SetPrintToFileFolder(wxPrintData& data, const std::string& folder)
{
#ifdef __WXGTK__
    GtkPrintSettings* settings = SettingsOf(data);
    // An "output-uri" already present names the file of an earlier print, and the folder must not
    // override that choice.
    if (folder.empty() || !settings || GetSetting(settings, "output-uri"))
        return;
    using Set = void (*)(GtkPrintSettings*, const char*, const char*);
    static const auto set = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "gtk_print_settings_set"));
    // Without the toolkit's function the settings stay as they are, and the dialog offers its own
    // folder.
    if (!set)
        return;
    // A path, which the file printer joins with the file's name.
    set(settings, "output-dir", folder.c_str());
#else
    (void)data;
    (void)folder;
#endif
}

std::string PrintToFileFolder(wxPrintData& data)
{
#ifdef __WXGTK__
    const char* dir = GetSetting(SettingsOf(data), "output-dir");
    return dir ? std::string(dir) : std::string();
#else
    (void)data;
    return {};
#endif
}

void kyWxDialogPort::PrintHtml(const std::string& jobName, const std::string& html)
{
    // Through the print dialog, where the user picks a printer or "Print to File" (PDF): told to print at
    // once, the toolkit waits for a default printer, for ever where no print server answers.
    kyTablePrintout printout(wxString::FromUTF8(jobName));
    printout.SetHtmlText(wxString::FromUTF8(html));
    // Millimetres, in the order top, bottom, left, right: half an inch above and below, a quarter
    // of an inch at the sides.
    printout.SetMargins(12.7f, 12.7f, 6.35f, 6.35f);
    // Declared outside the block because it must outlive the error collector. The block ends
    // before Message() is called, so the previous log target is back when the box appears.
    std::string failure;
    {
        kyPrintErrors errors;
        wxPrintDialogData data;
        // "Print to File" writes beside the model, not into the program's folder.
        SetPrintToFileFolder(data.GetPrintData(), s_StartFolder ? s_StartFolder() : std::string());
        wxPrinter printer(&data);
        // Print() also returns false when the user cancels. Only wxPRINTER_ERROR counts as a
        // failure, so a cancelled dialog ends here without a message.
        if (printer.Print(m_pDialog, &printout, true) || wxPrinter::GetLastError() != wxPRINTER_ERROR)
            return;
        failure = errors.m_strText;
    }
    Message("The table could not be printed: check the printer, or the folder of the file, chosen in the print "
            "dialog." +
                (failure.empty() ? std::string() : "\n" + failure),
            kyMB_OK, kyMB_ICONWARNING);
}

int kyWxDialogPort::RunForm(kyFormModel& form)
{
    // Opened over this port's dialog; the call returns only when the form is closed, with its end
    // code.
    CkvsFormDialog dialog(m_pDialog, form);
    return dialog.DoModal();
}

int kyWxDialogPort::RunTable(kyTableBinding& table)
{
    // The dialog keeps a reference to the binding, so edits land in the caller's object, which
    // must live until DoModal() returns.
    CkvsBoundGridDialog dialog(m_pDialog, table);
    return dialog.DoModal();
}

void kyWxDialogPort::DebugOutput(const std::string& text)
{
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // is. Builds with wx debug logging turned off print nothing.
    wxLogDebug("%s", wxString::FromUTF8(text));
}

bool kyWxDialogPort::OpenInBrowser(const std::string& path)
{
    // The hook sees the plain path, before it is turned into a URL.
    if (s_TestBrowser)
        return s_TestBrowser(path);
    // A file URL: the path never passes through a shell. The caller says what failed, once.
    wxLogNull quiet;
    return wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(path))));
}

bool kyWxDialogPort::SetListItems(int controlId, const std::vector<std::string>& items)
{
    // A check list is filled without selecting or ticking an entry, unlike the drop-down list
    // below, which moves to its first one.
    if (auto* checks = dynamic_cast<wxCheckListBox*>(Control(controlId))) {
        checks->Clear();
        for (const std::string& item : items)
            checks->Append(wxString::FromUTF8(item));
        return true;
    }
    auto* list = dynamic_cast<wxChoice*>(Control(controlId));
    if (!list)
        return false;
    list->Clear();
    for (const std::string& item : items)
        list->Append(wxString::FromUTF8(item));
    // An empty list has no entry 0 to select. Otherwise the earlier choice is lost, and
    // SetSelection() sends no event to tell of the new one.
    if (!items.empty())
        list->SetSelection(0);
    return true;
}

std::optional<std::uint32_t> kyWxDialogPort::ChooseColor(std::uint32_t initial)
{
    if (s_TestColors)
        return s_TestColors(initial);
    wxColourData data;
    data.SetChooseFull(true);
    // The number has red in its lowest byte, the same order GetRGB() returns below, so 0x0000FF
    // goes in and comes back as red.
    data.SetColour(wxColour(static_cast<unsigned long>(initial)));
    wxColourDialog dialog(m_pDialog, &data);
    // Cancel gives no value at all, which keeps it apart from black, whose value is 0.
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return static_cast<std::uint32_t>(dialog.GetColourData().GetColour().GetRGB());
}
