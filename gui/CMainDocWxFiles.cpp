// The file chooser of a model window's commands: the system's open dialog over the main frame, starting in
// the model's folder, else the data folder.
#include <wx/filedlg.h>

#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"

std::function<std::string(const std::string& title, const std::string& wildcard)> CMainDocWx::s_TestChooser;

std::string CMainDocWx::ChooseFileToOpen(const std::string& title, const std::string& wildcard)
{
    if (s_TestChooser)
        return s_TestChooser(title, wildcard);
    wxFileDialog dialog(wxGetApp().GetTopWindow(), wxString::FromUTF8(title),
                        wxString::FromUTF8(wxGetApp().FileDialogFolder(&m_Doc)), wxEmptyString,
                        wxString::FromUTF8(wildcard), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return {};
    return dialog.GetPath().utf8_string();
}
