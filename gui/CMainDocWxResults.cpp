// The results grid and the envelope dialog of the document's result commands.
#include "dialogs/wx/CEnvelopeDlg.h"
#include "dialogs/wx/CResultsDlg.h"
#include "gui/CMainDocWx.h"
#include "gui/CReportView.h"

// The dialog points at the caller's model without copying it; the modal call ends before the
// dialog goes out of scope.
void CMainDocWx::ShowResultsDialog(int code, CkyStruct& model, COLORREF altRowColor)
{
    CResultsDlg dlg(nullptr);
    dlg.m_nResultType = code;
    dlg.m_pStruct = &model;
    dlg.m_crAltRowColor = altRowColor;
    dlg.DoModal();
}

bool CMainDocWx::ShowReport(const std::string& file)
{
    // Passing the document ties the report window to this model.
    return OpenReport(file, this);
}

int CMainDocWx::ShowEnvelopeDialog(kyEnvelopeReport& report, const std::vector<kyLoadComb>& combs)
{
    CEnvelopeDlg dlg(nullptr);
    // The dialog edits a copy, so any answer but OK leaves the caller's report as it was.
    dlg.m_EnvelopeReport = report;
    dlg.m_pLoadCombs = &combs;
    const int result = dlg.DoModal();
    if (result == kyIDOK)
        report = dlg.m_EnvelopeReport;
    return result;
}
