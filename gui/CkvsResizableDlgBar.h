// The command pane: the history of typed and echoed commands above the line the user types in, which starts
// with the prompt. What it shows and does is the toolkit-free pane model's.
#pragma once

#include <string>

#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "app/shell/CkvsCommandPane.h"
#include "app/shell/kyHeldKeyGuard.h"

class CkvsCommandEdit : public wxTextCtrl {
public:
    explicit CkvsCommandEdit(wxWindow* parent);
};

class CkvsResizableDlgBar : public wxPanel, public CkvsCommandPaneWindow {
public:
    enum { kHistoryListId = 1008, kEditId = 1000 };

    // `target` receives the commands that a typed line stands for.
    CkvsResizableDlgBar(wxWindow* parent, wxWindow* target);
    ~CkvsResizableDlgBar() override;

    CkvsCommandPane& Model() { return m_Pane; }
    std::string GetPrompt() const { return m_Pane.GetPrompt(); }
    wxListBox* History() { return m_pHistory; }
    CkvsCommandEdit* Edit() { return m_pEdit; }
    // Enter or Space on the line as it stands.
    void OnLineEnded();

    // CkvsCommandPaneWindow.
    void ClearHistoryList() override;
    void AppendHistoryLine(const std::string& line) override;
    void ScrollHistoryToEnd() override;
    void SetHistoryTopIndex(int index) override;
    void SetEditText(const std::string& text) override;

private:
    void OnKeyDown(wxKeyEvent& event);
    // A line ended by Enter or Space, unless the key is one still held from before the command ended.
    void EndLineByKey();

    kyHeldKeyGuard m_EnterGuard;
    // The modal boxes open now, and the guard told when the last one closes.
    struct kyModalWatch : wxModalDialogHook {
        int open = 0;
        kyHeldKeyGuard* guard = nullptr;
        int Enter(wxDialog* dialog) override;
        void Exit(wxDialog* dialog) override;
    } m_ModalWatch;

    CkvsCommandPane m_Pane;
    wxWindow* m_pTarget;
    wxListBox* m_pHistory;
    CkvsCommandEdit* m_pEdit;
};
