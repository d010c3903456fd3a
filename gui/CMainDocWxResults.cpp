// The results grid, the envelope dialog and the calculated masses of the document's result commands.
#include "CEnvelopeDlg.h"
#include "CLoadTableDialogs.h"
#include "CMainDocWx.h"
#include "CResultsDlg.h"

void CMainDocWx::ShowResultsDialog(int code, CkyStruct& model, COLORREF altRowColor)
{
    CResultsDlg dlg(nullptr);
    dlg.m_nResultType = code;
    dlg.m_pStruct = &model;
    dlg.m_crAltRowColor = altRowColor;
    dlg.DoModal();
}

int CMainDocWx::ShowEnvelopeDialog(kyEnvelopeReport& report, const std::vector<kyLoadComb>& combs)
{
    CEnvelopeDlg dlg(nullptr);
    dlg.m_EnvelopeReport = report;
    dlg.m_pLoadCombs = &combs;
    const int result = dlg.DoModal();
    if (result == kyIDOK)
        report = dlg.m_EnvelopeReport;
    return result;
}

int CMainDocWx::ShowCalculatedMasses()
{
    CMainDoc& d = m_Doc;
    CCombMassDataDlg dlg(nullptr);
    dlg.m_pUnit = &d.m_Unit;
    dlg.m_crAltRowColor = d.m_Colors[48]; // "Spreadsheet Alternate BackColor"
    dlg.m_bShowSelectedOnly = d.m_bShowSelected;
    dlg.m_bModelLocked = d.m_bLocked;
    dlg.m_pNodes = &d.m_Nodes;
    if (d.m_nFrequencyComb >= 0 && d.m_nFrequencyComb < static_cast<int>(d.m_LoadCombs.size()))
        dlg.m_strCombination = d.m_LoadCombs[static_cast<std::size_t>(d.m_nFrequencyComb)].label;
    dlg.m_pMasses = &d.m_LoadMasses;
    return dlg.DoModal();
}
