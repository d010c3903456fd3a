// The results grid: one result table of the model in a read-only wxGrid, with the combination (or mode)
// list, "Show selected only", Print..., Save... and Close. The caller sets the members and calls DoModal();
// the dialog ends with Close (kyIDCANCEL), also when a table cannot be built.
#pragma once

#include <memory>
#include <vector>

#include <wx/dialog.h>

#include "app/shell/kvsColorDefaults.h"
#include "dialogs/core/results/kyResultsView.h"
#include "dialogs/wx/kyWxDialogPort.h"

class CkvsGridTable;
class CkyStruct;
class wxCheckBox;
class wxChoice;
class wxGrid;
class wxStaticText;

class CResultsDlg : public wxDialog {
public:
    explicit CResultsDlg(wxWindow* parent = nullptr);
    ~CResultsDlg() override;

    int m_nResultType = -1;
    CkyStruct* m_pStruct = nullptr;
    int m_nEntityId = 0;
    COLORREF m_crAltRowColor = 0xFFFFFF;

    int DoModal();
    // Builds the window and the first table without showing it (DoModal does it first).
    void Build();
    // Rebuilds the caption and the table from the current code, selection and setting.
    void Refresh();

    wxGrid* Grid() { return m_pGrid; }
    wxChoice* Combination() { return m_pCombo; }
    wxCheckBox* ShowSelectedBox() { return m_pShowSelected; }
    kyResultsView* View() { return m_pView.get(); }
    // What the controls do, for the keyboard and for tests.
    void SelectCombination(int index);
    void ToggleShowSelected(bool on);

private:
    void OnButton(wxCommandEvent& event);
    // What a saved table is named by: the table, its combination and the model.
    std::string SavedTitle() const;
    void OnGridSize(wxSizeEvent& event);
    void FitColumns();
    // A table that cannot be built is said, then the window closes.
    void Fail(const std::string& error);

    kyWxDialogPort m_Port;
    std::unique_ptr<kyResultsView> m_pView;
    wxGrid* m_pGrid = nullptr;
    CkvsGridTable* m_pTable = nullptr; // owned by the grid
    wxChoice* m_pCombo = nullptr;
    wxCheckBox* m_pShowSelected = nullptr;
    wxStaticText* m_pLabel = nullptr;
    bool m_bBuilt = false;
    bool m_bFailed = false;
};
