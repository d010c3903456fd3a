/*
 * Records edits and passes them on to the views through m_pFrame, skipping the views while there
 * is no frame.
 */
#include "app/shell/CMainDoc.h"

void CMainDoc::NotifyEditKeepingResults(int hint)
{
    m_bEmptyDocument = false;
    SetModifiedFlag(true);
    CheckPoint();
    UpdateAllViews(hint);
}

void CMainDoc::UpdateAllViews(int hint)
{
    if (m_pFrame)
        m_pFrame->UpdateAllViews(hint);
}

void CMainDoc::RepairAfterTableError()
{
    RepaireData();
    UpdateAllViews(-1);
}
