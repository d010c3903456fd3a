// The Settings menu's units, colours and unit converter dialogs. The caller fills the model part, calls
// DoModal() and reads it back on kyIDOK.
#pragma once

#include <array>

#include <wx/dialog.h>

#include "dialogs/core/forms/kyColorForms.h"
#include "dialogs/core/forms/kyUnitForms.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "dialogs/wx/kyWxDialogPort.h"

class wxCheckBox;
class wxChoice;
class wxGrid;

class CUnitConversionDlg : public kyUnitConversionForm, public CkvsFormDialog {
public:
    explicit CUnitConversionDlg(wxWindow* parent = nullptr)
        : kyUnitConversionForm(), CkvsFormDialog(parent, static_cast<kyUnitConversionForm&>(*this))
    {
    }
};

// One row per quantity category: its unit, its number format and whether existing data follow the unit.
class CUnitsDlg : public wxDialog, public kyUnitsModel {
public:
    explicit CUnitsDlg(wxWindow* parent = nullptr);

    int DoModal();
    void Build();
    // The control of a logic id (the row lists and boxes, the buttons, OK).
    wxWindow* Control(int controlId) { return m_Port.Control(controlId); }
    // A button of the dialog pressed as the user does it (its id), and OK; true when the dialog ended.
    void PressButton(int controlId);
    bool PressOK();

private:
    void ShowRows();
    void ReadRows();

    kyWxDialogPort m_Port;
    struct RowControls {
        wxChoice* unit = nullptr;
        wxChoice* format = nullptr;
        wxCheckBox* convert = nullptr;
    };
    std::array<RowControls, kUnitCategoryCount> m_Controls{};
    wxCheckBox* m_pSave = nullptr;
    bool m_bBuilt = false;
};

// The entity colours and the load case colours in two lists; a double-click or "Modify Selected..." opens
// the system's colour chooser.
class CColorSettingsDlg : public wxDialog, public kyColorDataModel {
public:
    explicit CColorSettingsDlg(wxWindow* parent = nullptr);

    int DoModal();
    void Build();
    wxWindow* Control(int controlId) { return m_Port.Control(controlId); }
    wxGrid* Grid(int list);
    kyWxDialogPort& Port() { return m_Port; }
    // Both lists from the model.
    void RefreshLists();
    void PressButton(int controlId);
    // A double-click on row r (from 1) of a list.
    void DoubleClick(int list, int row);
    bool PressOK();

private:
    void ModifySelected(int list);

    kyWxDialogPort m_Port;
    wxGrid* m_pGeneral = nullptr;
    wxGrid* m_pCases = nullptr;
    wxCheckBox* m_pWhite = nullptr;
    wxCheckBox* m_pCue = nullptr;
    wxCheckBox* m_pSave = nullptr;
    bool m_bBuilt = false;
};
