/*
 * Holds the colour rows behind two lists and changes them through the colour chooser. Reads and
 * edits of a colour go through Color, which turns a list and a row counted from 1 into a pointer
 * to the stored value, or null when there is no such row. Rows sets the bounds for that lookup and
 * for the texts.
 */
#include "dialogs/core/forms/kyColorForms.h"

#include "app/shell/kvsLabelTables.h"
#include "dialogs/core/kyDialogPort.h"

int kyColorDataModel::Rows(int list) const
{
    if (list == kyIDC_COLORS_GENERAL)
        return static_cast<int>(m_crColors.size());
    if (list == kyIDC_COLORS_CASES)
        return static_cast<int>(m_vCaseColors.size());
    return 0;
}

std::string kyColorDataModel::RowText(int list, int row) const
{
    if (row < 1 || row > Rows(list))
        return {};
    if (list == kyIDC_COLORS_GENERAL)
        return ColorItemNames[row - 1];
    if (m_pLoadCases && static_cast<std::size_t>(row) <= m_pLoadCases->size())
        return (*m_pLoadCases)[row - 1].label;
    return {};
}

COLORREF* kyColorDataModel::Color(int list, int row)
{
    if (row < 1 || row > Rows(list))
        return nullptr;
    // An unknown list has zero rows and has already returned null, so the second branch is the
    // case list.
    return list == kyIDC_COLORS_GENERAL ? &m_crColors[row - 1] : &m_vCaseColors[row - 1];
}

COLORREF kyColorDataModel::RowColor(int list, int row) const
{
    const COLORREF* c = const_cast<kyColorDataModel*>(this)->Color(list, row);
    // A row that does not exist reads as 0, which is black.
    return c ? *c : 0;
}

void kyColorDataModel::Reset()
{
    CColorDataDlg::GetGeneralDefaults(m_bWhiteBackground, m_bMaterialColorCue, m_crColors.data());
    CColorDataDlg::GetCaseDefaults(m_vCaseColors);
}

bool kyColorDataModel::ModifySelected(kyDialogPort& port, int list, int activeRow, const std::vector<int>& selectedRows)
{
    COLORREF* active = Color(list, activeRow);
    if (!active)
        return false;
    const auto chosen = port.ChooseColor(*active);
    if (!chosen)
        return false;
    bool any = false;
    for (int row : selectedRows)
        if (COLORREF* c = Color(list, row)) {
            *c = *chosen;
            any = true;
        }
    if (!any)
        *active = *chosen;
    return true;
}

bool kyColorDataModel::ModifyRow(kyDialogPort& port, int list, int row)
{
    // With an empty selection, ModifySelected falls back to the active row, here the clicked one.
    return ModifySelected(port, list, row, {});
}
