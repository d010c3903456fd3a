#include "kyWxDialogPort.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/html/htmprint.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "CkvsFormDialog.h"
#include "CkvsGridDialog.h"

std::function<int(const std::string&, int)> kyWxDialogPort::s_TestMessages;
std::function<std::optional<std::string>(const kyFileRequest&)> kyWxDialogPort::s_TestFiles;
std::function<std::string()> kyWxDialogPort::s_StartFolder;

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
        return wxCode;
    }
}

wxWindow* kyWxDialogPort::Control(int controlId) const
{
    const auto it = m_Controls.find(controlId);
    return it == m_Controls.end() ? nullptr : it->second;
}

int kyWxDialogPort::Message(const std::string& text, int buttons, int icon)
{
    if (s_TestMessages)
        return s_TestMessages(text, buttons);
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
    }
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
    wxMessageDialog box(m_pDialog, wxString::FromUTF8(text), "Ostrel", style);
    return EndCodeOf(box.ShowModal());
}

std::optional<std::string> kyWxDialogPort::ChooseFile(const kyFileRequest& request)
{
    if (s_TestFiles)
        return s_TestFiles(request);
    if (request.chooseFolder) {
        wxDirDialog dialog(m_pDialog, wxString::FromUTF8(request.title), wxString::FromUTF8(request.initialName));
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return dialog.GetPath().utf8_string();
    }
    wxString filters;
    for (const kyFileFilter& f : request.filters) {
        if (!filters.empty())
            filters += "|";
        filters += wxString::FromUTF8(f.description) + "|" + wxString::FromUTF8(f.pattern);
    }
    const long style = request.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    const wxString folder = s_StartFolder ? wxString::FromUTF8(s_StartFolder()) : wxString();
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
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
        edit->ChangeValue(wxString::FromUTF8(text));
    else
        control->SetLabel(wxString::FromUTF8(text));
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
        if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
            edit->SelectAll();
    }
}

void kyWxDialogPort::PrintHtml(const std::string& jobName, const std::string& html)
{
    // Straight to the default printer, as the question before it said.
    wxHtmlPrintout printout(wxString::FromUTF8(jobName));
    printout.SetHtmlText(wxString::FromUTF8(html));
    printout.SetMargins(12.7f, 12.7f, 6.35f, 6.35f);
    wxPrinter printer;
    if (!printer.Print(m_pDialog, &printout, false) && wxPrinter::GetLastError() == wxPRINTER_ERROR)
        Message("The table could not be printed: no printer is ready.", kyMB_OK, kyMB_ICONWARNING);
}

int kyWxDialogPort::RunForm(kyFormModel& form)
{
    CkvsFormDialog dialog(m_pDialog, form);
    return dialog.DoModal();
}

int kyWxDialogPort::RunTable(kyTableBinding& table)
{
    CkvsBoundGridDialog dialog(m_pDialog, table);
    return dialog.DoModal();
}

void kyWxDialogPort::DebugOutput(const std::string& text)
{
    wxLogDebug("%s", wxString::FromUTF8(text));
}
