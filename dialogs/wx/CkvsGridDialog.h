// The table dialog of every spreadsheet: a wxGrid over the binding's grid model, New Rows with its count,
// the table's own buttons, Print..., Save..., OK and Cancel. Enter on a button or field presses OK, Escape
// is Cancel; inside the grid Enter moves down, as in a spreadsheet.
//
// A table dialog of the program derives from CkvsGridDialog and from its binding (CNodeDataDlg is the
// pattern): the caller sets the binding's members and calls DoModal(), which returns kyIDOK or kyIDCANCEL.
#pragma once

#include <memory>
#include <vector>

#include <wx/dialog.h>

#include "dialogs/core/kyTableBinding.h"
#include "dialogs/wx/kyWxDialogPort.h"

class CkvsGridTable;
class wxCheckBox;
class wxChoice;
class wxGrid;
class wxGridEvent;
class wxTextCtrl;

class CkvsGridDialog : public wxDialog {
public:
    explicit CkvsGridDialog(wxWindow* parent);
    ~CkvsGridDialog() override;

    // Builds the window and the rows on the first call, then shows it modally.
    int DoModal();
    // Builds the window and fills it, without showing it (DoModal does it first).
    void Build();

    wxGrid* Grid() { return m_pGrid; }
    kyWxDialogPort& Port() { return m_Port; }
    // What the buttons do, for the keyboard and for tests.
    void PressOK();
    void PressNewRows();
    // Picks entry `index` of the selector above the grid, as the user does (the load case of a load table).
    void ChooseSelector(int index);
    wxChoice* Selector() { return m_pSelector; }

protected:
    virtual kyTableBinding& Binding() = 0;

private:
    void OnButton(wxCommandEvent& event);
    void OnRightClick(wxGridEvent& event);
    void OnCellChanged(wxGridEvent& event);
    void OnGridSize(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // The grid's selection into the model, and the model's changes back into the grid.
    void PullSelection();
    void PushModel();
    void FitColumns();
    // The number fields into the binding; false (message shown, focus there) on a text that is no number.
    bool ReadEdits();

    kyWxDialogPort m_Port;
    wxGrid* m_pGrid = nullptr;
    CkvsGridTable* m_pTable = nullptr; // owned by the grid
    wxTextCtrl* m_pRowCount = nullptr;
    wxChoice* m_pSelector = nullptr;
    std::vector<std::pair<wxCheckBox*, int*>> m_Checks;   // the binding's flags, read before every button
    std::vector<std::pair<wxChoice*, int*>> m_Choices;    // the binding's list positions, likewise
    std::vector<std::pair<wxTextCtrl*, double*>> m_Edits; // the binding's numbers, likewise
    std::vector<int> m_DesignWidths;
    std::vector<int> m_HeaderWidths; // pixels a header needs
    kyTableDesc m_Desc;
    bool m_bBuilt = false;
};

// A dialog over a binding that lives elsewhere (sub-tables run through the port).
class CkvsBoundGridDialog : public CkvsGridDialog {
public:
    CkvsBoundGridDialog(wxWindow* parent, kyTableBinding& binding) : CkvsGridDialog(parent), m_Binding(binding) {}

protected:
    kyTableBinding& Binding() override { return m_Binding; }

private:
    kyTableBinding& m_Binding;
};
