// Settings > Colors: the 54 colours of the model view's entities and one colour per load case, in two
// lists of rows, with the system's colour chooser for the rows picked.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/shell/kvsColorDefaults.h"
#include "tools/kyLoadRecords.h"

class kyDialogPort;

enum kyColorsControl : int {
    kyIDC_COLORS_GENERAL = 1348,
    kyIDC_COLORS_CASES = 1349,
    kyIDC_COLORS_WHITE_BACKGROUND = 3417,
    kyIDC_COLORS_MATERIAL_CUE = 3418,
    kyIDC_COLORS_SAVE = 3350,
    kyIDC_COLORS_RESET = 8080,
    kyIDC_COLORS_MODIFY_GENERAL = 8081,
    kyIDC_COLORS_MODIFY_CASES = 8082,
};

class kyColorDataModel {
public:
    std::array<COLORREF, 54> m_crColors{};
    std::vector<COLORREF> m_vCaseColors;
    const std::vector<kyLoadCase>* m_pLoadCases = nullptr; // the row texts of the case list
    int m_bWhiteBackground = 0;
    int m_bMaterialColorCue = 0;
    int m_bSaveColors = 0;

    // Rows of a list (kyIDC_COLORS_GENERAL or kyIDC_COLORS_CASES), and row r's text and colour (from 1). A case
    // row beyond the load cases has no text.
    int Rows(int list) const;
    std::string RowText(int list, int row) const;
    COLORREF RowColor(int list, int row) const;

    // "Reset to defaults": both flags, the entity colours and every case colour.
    void Reset();
    // "Modify Selected...": the chooser opens on the active row's colour; its answer goes to every row in the
    // selection, else to the active row alone. False when nothing changed.
    bool ModifySelected(kyDialogPort& port, int list, int activeRow, const std::vector<int>& selectedRows);
    // A double-click on a row.
    bool ModifyRow(kyDialogPort& port, int list, int row);

private:
    COLORREF* Color(int list, int row);
};
