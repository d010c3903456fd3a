// The command pane: the history of typed and echoed commands above a prompt and the line the user types in.
#pragma once

#include <string>

#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class CkvsCommandEdit : public wxTextCtrl {
public:
    explicit CkvsCommandEdit(wxWindow* parent);
};

class CkvsResizableDlgBar : public wxPanel {
public:
    enum { kHistoryListId = 1008, kEditId = 1000 };

    explicit CkvsResizableDlgBar(wxWindow* parent);

    void SetPrompt(const std::string& prompt);
    std::string GetPrompt() const;
    void AddHistoryLine(const std::string& line);
    void ClearHistory();
    wxListBox* History() { return m_pHistory; }
    CkvsCommandEdit* Edit() { return m_pEdit; }

private:
    wxListBox* m_pHistory;
    wxStaticText* m_pPrompt;
    CkvsCommandEdit* m_pEdit;
};
