// wxGrid's view of a kyGridModel: texts, headers, locks, choice editors, alternate-row and cell colours.
// Edits go straight into the model; Sync() tells the grid when the model's rows changed under it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <wx/grid.h>

#include "dialogs/core/kyGridModel.h"

class CkvsGridTable : public wxGridTableBase {
public:
    explicit CkvsGridTable(kyGridModel& model) : m_Model(model) {}
    ~CkvsGridTable() override;

    int GetNumberRows() override { return m_nRows; }
    int GetNumberCols() override { return m_nCols; }
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    bool IsEmptyCell(int row, int col) override;
    wxString GetColLabelValue(int col) override;
    wxString GetRowLabelValue(int row) override;
    bool CanHaveAttributes() override { return true; }
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

    // Brings the grid to the model's rows and columns and repaints it.
    void Sync();
    kyGridModel& Model() { return m_Model; }

private:
    kyGridModel& m_Model;
    int m_nRows = 0, m_nCols = 0;
    std::map<std::vector<std::string>, wxGridCellChoiceEditor*> m_Editors; // one per choice list
};

wxColour ColourOf(kyColor color);
